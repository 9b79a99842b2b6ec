// The NFS-e component's header goes before any Qt header (see md_comum.h).
#include "nfse/component/fisc_nfsex.h"

#include "invoicing/operations/nfse/nfse_nacional.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "invoicing/operations/nfse/dps_checks.h"
#include "platform/base/exception.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"

namespace quinvo::invoicing::operations {

namespace fs = std::filesystem;
using namespace quinvo::nfse;

namespace {

// A text of blanks alone comes back empty, so the checks below written as Trim(x).empty() treat
// blank and missing fields alike.
std::string Trim(const std::string& s) {
  const auto ini = s.find_first_not_of(" \t\r\n");
  if (ini == std::string::npos) return {};
  return s.substr(ini, s.find_last_not_of(" \t\r\n") - ini + 1);
}

// The unsigned char parameter matters: toupper on a negative char is undefined, and accented bytes
// can be negative.
std::string Maiusculo(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Accepts digits only: " 0042 " gives 42, while "", "-5" and "12-3" give 0. The limit of 18 digits
// keeps stoll within long long, so it can't throw.
long long NumeroOuZero(const std::string& s) {
  const std::string t = Trim(s);
  if (t.empty() || t.size() > 18 || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
    return 0;
  return std::stoll(t);
}

// A folder of the fiscal layout ("C:\Quinvo\...") or a path of this system.
fs::path Pasta(const std::string& p) { return paths::Resolve(p); }

// Registered regime codes against the component's values. 7 and 8 have no entry, and
// RegimeEspecialTributacaoNacional turns what is not found here into retNenhum.
const std::map<int, TnfseRegimeEspecialTributacao> kRegimeEspecial = {
    {1, retCooperativa},           {2, retEstimativa},         {3, retMicroempresaMunicipal},
    {4, retNotarioRegistrador},    {5, retISSQNAutonomos},     {6, retSociedadeProfissionais},
    {9, retSimplesNacional}};

// One registered code seen two ways: exigibilidade fills the service group in both modes,
// tributacao the municipal group of the national layout. Keeping them in one row stops the two
// from drifting apart.
struct Exigibilidade {
  TnfseExigibilidadeISS exigibilidade;
  TtribISSQN tributacao;
};
// The two columns don't mirror each other: 2 and 4 change both, while 3, 5 and 6 change the
// exigibility but keep tiOperacaoTributavel.
const std::map<int, Exigibilidade> kExigibilidade = {
    {1, {exiExigivel, tiOperacaoTributavel}},
    {2, {exiNaoIncidencia, tiNaoIncidencia}},
    {3, {exiIsencao, tiOperacaoTributavel}},
    {4, {exiImunidade, tiImunidade}},
    {5, {exiSuspensaDecisaoJudicial, tiOperacaoTributavel}},
    {6, {exiSuspensaProcessoAdministrativo, tiOperacaoTributavel}}};

// Keys are upper case, so a lookup has to go through CodigoUFNacional, which trims and raises the
// text first.
const std::map<std::string, int> kCodigosUF = {
    {"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17}, {"MA", 21}, {"PI", 22},
    {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27}, {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32},
    {"RJ", 33}, {"SP", 35}, {"PR", 41}, {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53}};

TCST CSTPisCofinsNacional(int codigo) {
  // The two-digit code names the value; codes outside the table give none.
  if (codigo < 0 || codigo > 99) return cstVazio;
  // Pads to two digits: 1 is looked up as "01", 49 as "49". The range check above guarantees no
  // third digit.
  const std::string t = (codigo < 10 ? "0" : "") + std::to_string(codigo);
  bool ok = false;
  const TCST v = StrToCST(ok, t);
  return ok ? v : cstVazio;
}

// Two filters in a row: the code must be in the list, then the component must know it. Failing
// either gives cst000 with no error, so an unexpected 999 is indistinguishable from a real 0 for
// the caller.
dfe::TCSTIBSCBS CSTIBSCBSNacional(int codigo) {
  static const int kAceitos[] = {10, 11, 200, 220, 221, 222, 400, 410, 510, 550, 620, 800, 810, 820, 830};
  if (std::find(std::begin(kAceitos), std::end(kAceitos), codigo) == std::end(kAceitos)) return dfe::cst000;
  // Room for three digits and the terminator, enough because the list ends at 830; 10 becomes
  // "010". A longer code added to the list would be cut short.
  char t[4];
  std::snprintf(t, sizeof t, "%03d", codigo);
  dfe::TCSTIBSCBS v = dfe::cst000;
  return dfe::TryStrToCSTIBSCBS(t, v) ? v : dfe::cst000;
}

// Walks both trees and keeps the newest non-empty regular file that aceita approves; an empty
// string means none was found. Blank or absent folders are skipped. On equal times the first one
// met stays, so pasta1 wins over pasta2.
std::string Ultimo(const std::string& pasta1, const std::string& pasta2,
                   const std::function<bool(const fs::path&)>& aceita) {
  fs::path melhor;
  fs::file_time_type quando{};
  for (const std::string& p : {pasta1, pasta2}) {
    if (Trim(p).empty()) continue;
    std::error_code ec;
    const fs::path raiz = Pasta(p);
    if (!fs::is_directory(raiz, ec)) continue;
    // The error_code forms keep a file system failure from throwing. A failure to open or advance
    // the walk ends this folder only, and the other is still searched.
    for (fs::recursive_directory_iterator it(raiz, fs::directory_options::skip_permission_denied, ec), fim;
         !ec && it != fim; it.increment(ec)) {
      // An error on a single file just skips it: increment(ec) resets ec before the loop condition
      // looks at it again.
      if (!it->is_regular_file(ec) || it->file_size(ec) == 0 || ec) continue;
      const auto t = it->last_write_time(ec);
      // aceita comes last because it may open and read the file; older candidates are discarded by
      // date without that cost.
      if (ec || (!melhor.empty() && t <= quando) || !aceita(it->path())) continue;
      melhor = it->path();
      quando = t;
    }
  }
  return melhor.string();
}

// Ignores case, so "X-ENV-LOT.XML" matches "-env-lot.xml". The size test must come first, or the
// unsigned subtraction would wrap for names shorter than the ending.
bool TerminaCom(const std::string& nome, const std::string& fim) {
  const std::string n = Maiusculo(nome), f = Maiusculo(fim);
  return n.size() >= f.size() && n.compare(n.size() - f.size(), f.size(), f) == 0;
}

}  // namespace

// A blank lot becomes "1". GerarDPSNacional and PreencherIdentificacaoDPS both ask here, so the
// component, the note and the result carry the same lot.
std::string LoteDPSNacional(const TNFSeNacionalDadosEmpresa& e) {
  const std::string l = Trim(e.NumeroLoteDPS);
  return l.empty() ? "1" : l;
}

// Reduces a registered schema path to its root by removing a version folder and then a
// PadraoNacional folder, in that order since the version is the inner one.
// "C:\Schemas\PadraoNacional\1.01\" loses the bar, then "1.01", then "PadraoNacional", and gives
// "C:\Schemas". A path with neither only loses its trailing bars.
std::string PastaRaizSchemasNacional(const std::string& caminho) {
  std::string p = Trim(caminho);
  // Stops at one character, so a lone "/" survives as the root.
  auto sem_barra = [&] {
    while (p.size() > 1 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  };
  auto ultimo = [&] {
    const auto i = p.find_last_of("\\/");
    return Maiusculo(i == std::string::npos ? p : p.substr(i + 1));
  };
  // With no separator there is no parent, so the path becomes empty: "1.01" alone gives an empty
  // root.
  auto sobe = [&] {
    const auto i = p.find_last_of("\\/");
    p = i == std::string::npos ? std::string() : p.substr(0, i);
  };
  sem_barra();
  if (ultimo() == "1.00" || ultimo() == "1.01") sobe();
  sem_barra();
  if (ultimo() == "PADRAONACIONAL") sobe();
  sem_barra();
  return p;
}

// " sp " gives 35; a text outside the table gives 0, which the caller has to take as unknown.
int CodigoUFNacional(const std::string& uf) {
  const auto it = kCodigosUF.find(Maiusculo(Trim(uf)));
  return it == kCodigosUF.end() ? 0 : it->second;
}

// The limit date itself counts: for regimes 1 and 2 a competence of 31/10/2026 gives false and
// 01/11/2026 gives true. Other regimes are never forced.
bool LayoutNacionalForcado(int crt, dfe::TDateTime competencia) {
  return (crt == 1 || crt == 2) && competencia >= dfe::EncodeDateTime(2026, 11, 1);
}

// For regimes 1 and 2 before 2027 inicio_reforma is ignored: December 2026 with only that flag on
// gives false, and January 2027 with the same flags gives true. For the other regimes either flag
// is enough at any date.
bool GerarGrupoIBSCBS(int crt, dfe::TDateTime competencia, bool emitir_reforma, bool inicio_reforma) {
  if ((crt == 1 || crt == 2) && competencia < dfe::EncodeDateTime(2027, 1, 1)) return emitir_reforma;
  return emitir_reforma || inicio_reforma;
}

// Prepares the component for one company: folders, layout and provider by mode, file paths, issuer
// and web service. A mode other than the two tested leaves the component's layout and provider as
// they were. Failing to create a folder raises nothing here; for the temporary one, national mode
// finds out when GerarDPSNacional writes the DPS.
void ConfigurarFiscNFSeXNacional(TFiscNFSeX& comp, const TNFSeNacionalDadosEmpresa& e) {
  std::error_code ec;
  if (!Trim(e.PathXML).empty()) fs::create_directories(Pasta(e.PathXML), ec);
  if (!Trim(e.PathTemporario).empty()) fs::create_directories(Pasta(e.PathTemporario), ec);
  auto& cfg = comp.Configuracoes();
  auto& geral = cfg.Geral();
  // Layout and provider version come from the same test so that they always pair: v101 with ve101,
  // and any other layout value with v1 and ve100.
  if (e.ModoEmissao == kModoPadraoNacional) {
    geral.LayoutNFSe = e.LayoutNFSe == nflPadraoNacionalv101 ? lnfsPadraoNacionalv101 : lnfsPadraoNacionalv1;
    comp.SetProvedor(proPadraoNacional, e.LayoutNFSe == nflPadraoNacionalv101 ? ve101 : ve100);
  } else if (e.ModoEmissao == kModoProvedorAdaptado) {
    DefinirProvedorMunicipal(comp, e.ProvedorMunicipal);
    geral.LayoutNFSe = lnfsProvedor;
    comp.SetProvider();
  }
  auto& arq = cfg.Arquivos();
  arq.AdicionarLiteral = false;
  arq.EmissaoPathNFSe = false;
  arq.SetSepararPorMes(false);
  arq.PathCan = Pasta(e.PathTemporario).string();
  arq.PathNFSe = Pasta(e.PathXML).string();
  arq.Salvar = true;
  arq.SetPathSalvar(Pasta(e.PathTemporario).string());
  // The registered path may point inside the national folders, so it is cut back to the root. A
  // blank one is passed on empty, without going through Pasta.
  const std::string schemas = PastaRaizSchemasNacional(e.PathSchemas);
  arq.SetPathSchemas(schemas.empty() ? std::string() : Pasta(schemas).string());
  // The municipality after the mode: with the national layout already set
  // its choice gives the national provider, also for a municipality that has
  // no provider of its own.
  geral.SetCodigoMunicipio(static_cast<int>(NumeroOuZero(e.CodigoMunicipio)));
  geral.Salvar = true;
  geral.Emitente.CNPJ = e.CNPJ;
  geral.Emitente.InscMun = e.InscricaoMunicipal;
  geral.Emitente.RazSocial = e.RazaoSocial;
  geral.SetSSLLib(dfe::libWinCrypt);
  // Only nfaProducao selects production; any other value falls to homologation.
  // PreencherIdentificacaoDPS applies the same test to the note's Producao, and the two must stay
  // in agreement.
  cfg.WebServices().Ambiente = e.Ambiente == nfaProducao ? dfe::taProducao : dfe::taHomologacao;
  cfg.WebServices().SetUF(e.UF);
  cfg.WebServices().Visualizar = true;
}

namespace {
// The note being filled is always the first one, so the Preencher functions need
// NotasFiscais().New() to have run after the Clear.
TNFSe& Nota(TFiscNFSeX& comp) { return comp.NotasFiscais().Items(0).NFSe(); }
bool Simples(const TNFSeNacionalDadosEmpresa& e) { return e.RegimeTributario == 1 || e.RegimeTributario == 2; }
}  // namespace

// The component isn't consulted; the answer comes from the table alone, and an unlisted code gives
// retNenhum.
TnfseRegimeEspecialTributacao RegimeEspecialTributacaoNacional(TFiscNFSeX&, int codigo) {
  const auto re = kRegimeEspecial.find(codigo);
  return re == kRegimeEspecial.end() ? retNenhum : re->second;
}

// An unlisted code, 0 included, counts as exiExigivel, which matches the tiOperacaoTributavel that
// PreencherTributacaoMunicipalDPS assumes for it.
TnfseExigibilidadeISS ExigibilidadeISSNacional(TFiscNFSeX&, int codigo) {
  const auto ex = kExigibilidade.find(codigo);
  return ex == kExigibilidade.end() ? exiExigivel : ex->second.exigibilidade;
}

// The two ways exclude each other: when the certificate is to be selected, the registered password
// and serial number are not applied.
void ConfigurarCertificadoNacional(TFiscNFSeX& comp, const TNFSeNacionalDadosEmpresa& e) {
  if (e.SelecionarCertificado) {
    comp.SSL().SelecionarCertificado();
  } else {
    comp.Configuracoes().Certificados().SetSenha(e.CertificadoSenha);
    comp.Configuracoes().Certificados().SetNumeroSerie(e.CertificadoNumeroSerie);
  }
}

// Fills number, series, dates and environment of the note. The RPS fields are filled along with
// the DPS ones from the same data, so a change to one side usually needs the other.
void PreencherIdentificacaoDPS(TFiscNFSeX& comp, const TNFSeNacionalDadosEmpresa& e,
                               const TNFSeNacionalDadosServico& s) {
  TNFSe& n = Nota(comp);
  comp.NotasFiscais().NumeroLote = LoteDPSNacional(e);
  n.NumeroLote = comp.NotasFiscais().NumeroLote;
  n.Numero = e.NumeroDPS;
  n.verAplic = Trim(e.VersaoAplicativo).empty() ? "QUINVO" : e.VersaoAplicativo;
  // The RPS number is normalised while Numero keeps the registered text: "000123" stays so there
  // and becomes "123" here. A number with letters becomes "0".
  n.IdentificacaoRps.Numero = std::to_string(NumeroOuZero(e.NumeroDPS));
  n.IdentificacaoRps.Serie = e.SerieDPS;
  n.IdentificacaoRps.Tipo = trRPS;
  n.DataEmissao = s.DataEmissao;
  n.DataEmissaoRps = s.DataEmissao;
  n.StatusRps = srNormal;
  n.tpEmit = tePrestador;
  // Without a competence of its own the service takes the issue date.
  n.Competencia = s.UsarCompetencia ? s.Competencia : s.DataEmissao;
  n.Producao = e.Ambiente == nfaProducao ? snSim : snNao;
}

// Postal code and telephone are reduced to digits; the remaining texts go as registered. An
// unknown state leaves cUF at 0.
void PreencherPrestadorDPS(TFiscNFSeX& comp, const TNFSeNacionalDadosEmpresa& e) {
  auto& p = Nota(comp).Prestador;
  p.IdentificacaoPrestador.CpfCnpj = e.CNPJ;
  p.IdentificacaoPrestador.InscricaoMunicipal = e.InscricaoMunicipal;
  p.RazaoSocial = e.RazaoSocial;
  p.cUF = CodigoUFNacional(e.UF);
  p.Endereco.CodigoMunicipio = e.CodigoMunicipio;
  p.Endereco.TipoLogradouro = e.TipoLogradouro;
  p.Endereco.Endereco = e.Endereco;
  p.Endereco.Numero = e.Numero;
  p.Endereco.Complemento = e.Complemento;
  p.Endereco.TipoBairro = e.TipoBairro;
  p.Endereco.Bairro = e.Bairro;
  p.Endereco.xMunicipio = e.Cidade;
  p.Endereco.UF = e.UF;
  p.Endereco.CodigoPais = 1058;
  p.Endereco.CEP = SomenteNumeros(e.CEP);
  p.Endereco.xPais = "BRASIL";
  p.Contato.Telefone = SomenteNumeros(e.Telefone);
  p.Contato.Email = e.Email;
}

// Copies the customer as gathered, reducing only postal code and telephone to digits.
// GerarDPSNacional has already refused a blank CPF/CNPJ.
void PreencherTomadorDPS(TFiscNFSeX& comp, const TNFSeNacionalDadosTomador& t) {
  auto& to = Nota(comp).Tomador;
  to.AtualizaTomador = t.AtualizaTomador ? snSim : snNao;
  to.TomadorExterior = t.TomadorExterior ? snSim : snNao;
  to.IdentificacaoTomador.CpfCnpj = t.CpfCnpj;
  to.IdentificacaoTomador.InscricaoMunicipal = t.InscricaoMunicipal;
  to.IdentificacaoTomador.InscricaoEstadual = t.InscricaoEstadual;
  to.IdentificacaoTomador.CAEPF = t.CAEPF;
  to.RazaoSocial = t.RazaoSocial;
  to.Endereco.TipoLogradouro = t.TipoLogradouro;
  to.Endereco.Endereco = t.Endereco;
  to.Endereco.Numero = t.Numero;
  to.Endereco.Complemento = t.Complemento;
  to.Endereco.TipoBairro = t.TipoBairro;
  to.Endereco.Bairro = t.Bairro;
  to.Endereco.xMunicipio = t.Cidade;
  to.Endereco.CodigoMunicipio = t.CodigoMunicipio;
  to.Endereco.UF = t.UF;
  to.Endereco.CEP = SomenteNumeros(t.CEP);
  to.Endereco.CodigoPais = 1058;
  to.Endereco.xPais = "BRASIL";
  to.Contato.Telefone = SomenteNumeros(t.Telefone);
  to.Contato.Email = t.Email;
}

// Regimes 1 and 2 mark the company as Simples in both fields, taken from one flag so that they
// can't contradict each other.
void PreencherRegimeTributacaoDPS(TFiscNFSeX& comp, const TNFSeNacionalDadosEmpresa& e) {
  TNFSe& n = Nota(comp);
  const bool simples = Simples(e);
  n.RegimeEspecialTributacao = RegimeEspecialTributacaoNacional(comp, e.RegimeEspecialTributacao);
  n.OptanteSimplesNacional = simples ? snSim : snNao;
  n.OptanteSN = simples ? osnOptanteMEEPP : osnNaoOptante;
  n.IncentivadorCultural = snNao;
}

// Amounts arrive calculated: the ISS value and rate are copied, not checked against each other, so
// the caller must keep them consistent. Codes follow the mode: the national layout gets them
// validated or reduced to digits, the other modes get them as registered, with NBS and NCM
// emptied.
void PreencherServicoDPS(TFiscNFSeX& comp, const TNFSeNacionalDadosEmpresa& e, const TNFSeNacionalDadosServico& s) {
  const bool nacional = e.ModoEmissao == kModoPadraoNacional;
  auto& sv = Nota(comp).Servico;
  sv.CodigoMunicipio = s.CodigoMunicipioPrestacao;
  sv.MunicipioIncidencia = s.MunicipioIncidencia;
  sv.CodigoPais = s.CodigoPais;
  if (nacional) {
    sv.ItemListaServico = ValidarCodigoServicoNacional(s.ItemListaServico);
    sv.CodigoTributacaoMunicipio = ValidarCodigoTributacaoMunicipal(s.CodigoTributacaoMunicipio);
    sv.CodigoNBS = SomenteNumeros(s.CodigoNBS);
    sv.CodigoNCM = SomenteNumeros(s.CodigoNCM);
  } else {
    sv.ItemListaServico = s.ItemListaServico;
    sv.CodigoTributacaoMunicipio = s.CodigoTributacaoMunicipio;
    sv.CodigoNBS.clear();
    sv.CodigoNCM.clear();
  }
  sv.Discriminacao = s.Discriminacao;
  sv.ExigibilidadeISS = ExigibilidadeISSNacional(comp, s.ExigibilidadeISS);
  auto& v = sv.Valores;
  v.ValorServicos = s.ValorServico;
  v.ValorDeducoes = s.ValorDeducoes;
  // Deductions lower the tax base only: a service of 1000 with 200 deducted has a base of 800, and
  // the net and final values still start from 1000.
  v.BaseCalculo = s.ValorServico - s.ValorDeducoes;
  v.Aliquota = s.AliquotaISS;
  v.ValorIss = s.ValorISS;
  v.ValorLiquidoNfse = s.ValorServico;
  v.ValorFinalCobrado = s.ValorServico;
  v.DescontoIncondicionado = 0;
  v.DescontoCondicionado = 0;
  // Withheld ISS leaves the net value, set to the full service value above: 1000 with 50 of ISS
  // gives a net of 950. ValorFinalCobrado stays at 1000.
  if (s.ReterISS) {
    v.IssRetido = stRetencao;
    sv.ResponsavelRetencao = rtTomador;
    v.ValorIssRetido = s.ValorISS;
    v.ValorLiquidoNfse = s.ValorServico - s.ValorISS;
  } else {
    v.IssRetido = stNormal;
    sv.ResponsavelRetencao = rtNenhum;
    v.ValorIssRetido = 0;
  }
  // The whole service goes as a single item of quantity 1, so unit value and total are equal. New
  // adds an item, so this must run once per note.
  auto& item = sv.ItemServico.New();
  item.Descricao = s.Discriminacao;
  item.Quantidade = 1;
  item.ValorUnitario = s.ValorServico;
  item.ValorTotal = s.ValorServico;
}

// Works in two steps whose order counts: the first sets the informed withholdings or zeros them,
// the second may then replace PIS and COFINS with calculated values.
void PreencherTributosFederaisDPS(TFiscNFSeX& comp, const TNFSeNacionalDadosServico& s) {
  auto& v = Nota(comp).Servico.Valores;
  if (s.InformarRetencoesFederais) {
    v.ValorPis = s.ValorPis;
    v.ValorCofins = s.ValorCofins;
    v.ValorInss = s.ValorINSS;
    v.ValorIr = s.ValorIR;
    v.ValorCsll = s.ValorCSLL;
    v.OutrasRetencoes = s.OutrasRetencoes;
  } else {
    v.ValorPis = v.ValorCofins = v.ValorInss = v.ValorIr = v.ValorCsll = v.OutrasRetencoes = 0;
  }
  if (!s.InformarTributacaoFederal) {
    v.tribFed.CST = cstVazio;
    v.BaseCalculoPisCofins = 0;
    v.AliquotaPis = 0;
    v.AliquotaCofins = 0;
  } else {
    v.tribFed.CST = CSTPisCofinsNacional(s.CSTPisCofins);
    v.BaseCalculoPisCofins = s.ValorServico - s.ValorDeducoes;
    v.AliquotaPis = s.AliquotaPis;
    v.AliquotaCofins = s.AliquotaCofins;
    // Rates are percentages over the service less deductions: 1000 less 200 gives a base of 800,
    // so 0.65 gives a PIS of 5.20 and 3 a COFINS of 24.00. These overwrite what the withholdings
    // step wrote, even when that step zeroed them.
    v.ValorPis = v.BaseCalculoPisCofins * s.AliquotaPis / 100;
    v.ValorCofins = v.BaseCalculoPisCofins * s.AliquotaCofins / 100;
  }
}

// Reads the same table row as ExigibilidadeISSNacional, so code 4 gives exiImunidade in the
// service group and tiImunidade here.
void PreencherTributacaoMunicipalDPS(TFiscNFSeX& comp, const TNFSeNacionalDadosServico& s) {
  auto& v = Nota(comp).Servico.Valores;
  const auto ex = kExigibilidade.find(s.ExigibilidadeISS);
  v.tribMun.cPaisResult = 0;
  v.tribMun.tpImunidade = timNenhum;
  v.tribMun.tribISSQN = ex == kExigibilidade.end() ? tiOperacaoTributavel : ex->second.tributacao;
  v.tribMun.tpRetISSQN = trNaoRetido;
}

// Applies to regimes 1 and 2 only; for the others the total taxes group stays as the new note
// brought it.
void PreencherTotalTributosDPS(TFiscNFSeX& comp, const TNFSeNacionalDadosEmpresa& e) {
  if (!Simples(e)) return;
  auto& v = Nota(comp).Servico.Valores;
  v.totTrib.indTotTrib = indNao;
  v.totTrib.pTotTribSN = e.PercentualTributoSN;
}

// When the group isn't asked for, the note's IBSCBS is left untouched. A CST that
// CSTIBSCBSNacional doesn't accept goes out as cst000.
void PreencherIBSCBSDPS(TFiscNFSeX& comp, const TNFSeNacionalDadosIBSCBS& g) {
  if (!g.GerarGrupo) return;
  auto& r = Nota(comp).IBSCBS;
  r.finNFSe = fnfsRegular;
  r.indFinal = ifSim;
  r.cIndOp = g.CodigoIndicadorOperacao;
  r.indDest = idTomadorAdquirenteDestinatarioIguais;
  r.dest.CNPJCPF = g.DestinatarioCpfCnpj;
  r.dest.NIF.clear();
  r.dest.cNaoNIF = tnnNaoInformado;
  r.dest.ender.endNac.cMun = g.DestinatarioCodigoMunicipio;
  r.valores.trib.gIBSCBS.CST = CSTIBSCBSNacional(g.CST);
  r.valores.trib.gIBSCBS.cClassTrib = g.ClassTrib;
  r.valores.trib.gIBSCBS.gTribRegular.cClassTribReg.clear();
}

// Finds the file by its name ending alone; the content isn't opened.
std::string UltimoArquivoEnvioLote(const std::string& pasta1, const std::string& pasta2) {
  return Ultimo(pasta1, pasta2, [](const fs::path& p) { return TerminaCom(p.filename().string(), "-env-lot.xml"); });
}

// Names don't tell a DPS apart, so the content decides: it must have a DPS tag, with or without a
// prefix, and the national namespace. Reading stops at kTamanhoMaximoXMLNFSe, so marks beyond that
// size go unseen.
std::string UltimoArquivoDPS(const std::string& pasta1, const std::string& pasta2) {
  return Ultimo(pasta1, pasta2, [](const fs::path& p) {
    if (!TerminaCom(p.filename().string(), ".xml")) return false;
    std::ifstream f(p, std::ios::binary);
    if (!f) return false;
    std::string t(kTamanhoMaximoXMLNFSe, '\0');
    f.read(t.data(), static_cast<std::streamsize>(t.size()));
    // Cuts the buffer to the bytes read, so that the searches don't run over the zero filling of a
    // shorter file.
    t.resize(static_cast<size_t>(f.gcount()));
    return (t.find("<DPS") != std::string::npos || t.find(":DPS") != std::string::npos) &&
           t.find(kNamespaceNFSeNacional) != std::string::npos;
  });
}

// Generates the DPS and reports where its XML lies; nothing is sent here. The required data is
// checked before the component is touched, so a refusal leaves its previous notes and settings
// intact. The result is emptied first, so after an exception the caller doesn't see the data of an
// earlier DPS.
void GerarDPSNacional(TFiscNFSeX* comp, const TNFSeNacionalDadosEmpresa& e, const TNFSeNacionalDadosTomador& t,
                      const TNFSeNacionalDadosServico& s, const TNFSeNacionalDadosIBSCBS& g,
                      TNFSeNacionalResultado& r) {
  r = {};
  if (!comp) throw Exception("Componente FiscNFSeX não informado.");
  if (Trim(e.CNPJ).empty()) throw Exception("CNPJ do prestador não informado.");
  if (Trim(e.InscricaoMunicipal).empty()) throw Exception("Inscrição Municipal do prestador não informada.");
  if (Trim(e.SerieDPS).empty()) throw Exception("Série da DPS não informada.");
  if (Trim(e.NumeroDPS).empty()) throw Exception("Número da DPS não informado.");
  if (Trim(t.CpfCnpj).empty()) throw Exception("CPF/CNPJ do tomador não informado.");
  if (!(s.ValorServico > 0)) throw Exception("Valor do serviço deve ser maior que zero.");
  const std::string lote = LoteDPSNacional(e);
  // Drops the notes of an earlier generation, so that the New below lands at index 0, where Nota
  // and the saving steps look.
  comp->NotasFiscais().Clear();
  ConfigurarFiscNFSeXNacional(*comp, e);
  ConfigurarCertificadoNacional(*comp, e);
  comp->NotasFiscais().NumeroLote = lote;
  comp->NotasFiscais().New();
  PreencherIdentificacaoDPS(*comp, e, s);
  PreencherPrestadorDPS(*comp, e);
  PreencherTomadorDPS(*comp, t);
  PreencherRegimeTributacaoDPS(*comp, e);
  PreencherServicoDPS(*comp, e, s);
  PreencherTributosFederaisDPS(*comp, s);
  // These three groups belong to the national layout; in the other modes they are not filled.
  if (e.ModoEmissao == kModoPadraoNacional) {
    PreencherTributacaoMunicipalDPS(*comp, s);
    PreencherTotalTributosDPS(*comp, e);
    PreencherIBSCBSDPS(*comp, g);
  }
  if (comp->NotasFiscais().Count() > 0) comp->NotasFiscais().Items(0).GravarXML({}, {}, txmlNFSe);
  TNotaFiscal& n0 = comp->NotasFiscais().Items(0);
  if (e.ModoEmissao == kModoPadraoNacional) {
    if (Trim(n0.XmlRps).empty()) throw Exception("XML da DPS não gerado.");
    // The name is fixed, so each generation replaces the file of the one before; whoever needs the
    // XML later must keep a copy. The content starts with the UTF-8 byte order mark.
    const fs::path arquivo = Pasta(e.PathTemporario) / "XMLTemp.XML";
    if (!os::WriteFileAtomic(arquivo, "\xEF\xBB\xBF" + n0.XmlRps))
      throw Exception("Não foi possível gravar " + arquivo.string() + ": " + std::generic_category().message(errno));
    r.ArquivoXMLDPS = arquivo.string();
  } else {
    n0.GravarXML({}, {}, txmlNFSe);
    std::error_code ec;
    r.ArquivoXMLDPS = n0.NomeArq;
    // If the file named by the component is missing or empty, the newest matching one in the
    // temporary and XML folders is taken: by the lot ending in adapted mode, by content in the
    // others. The result may still be empty, and no exception says so.
    if (Trim(r.ArquivoXMLDPS).empty() || !fs::exists(r.ArquivoXMLDPS, ec) || fs::file_size(r.ArquivoXMLDPS, ec) == 0)
      r.ArquivoXMLDPS = e.ModoEmissao == kModoProvedorAdaptado ? UltimoArquivoEnvioLote(e.PathTemporario, e.PathXML)
                                                              : UltimoArquivoDPS(e.PathTemporario, e.PathXML);
  }
  // Number, series and lot are filled only after the steps above have finished without an
  // exception.
  r.NumeroDPS = e.NumeroDPS;
  r.SerieDPS = e.SerieDPS;
  r.NumeroLoteDPS = lote;
}

}  // namespace quinvo::invoicing::operations
