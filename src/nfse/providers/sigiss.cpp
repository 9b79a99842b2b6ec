#include "nfse/providers/sigiss.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;
using dfe::grupo::TCampo;

namespace {

using namespace dfe;  // the field kinds

// The rows' context: the note, the provider and the writer's credentials.
struct TSigCtx : TLinhaCtx {
  std::string usuario, senha;
};
#define QV(expr)                                                       \
  [](const void* g) -> TFiscVariant {                                  \
    const TSigCtx& c = static_cast<const TSigCtx&>(*static_cast<const TLinhaCtx*>(g)); \
    (void)c;                                                           \
    return TFiscVariant(expr);                                         \
  }

constexpr const char* kNameSpace = "urn:sigiss_ws";

// A row with an alert identifier and label of its own.
constexpr TCampo Rotulo(TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max, int oc,
                        TFiscVariant (*valor)(const void*), const char* descricao = "") {
  return TCampo{tipo, id, tag, static_cast<int16_t>(min), static_cast<int16_t>(max), static_cast<int8_t>(oc),
                descricao, 0, valor, nullptr};
}
std::string Digitos(const std::string& s) { return texto::SomenteNumeros(s); }
std::string Dois(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
DateTimeParts Partes(TDateTime d) { return DecodeDateTime(d); }
#define IP(x) c.n.Prestador.IdentificacaoPrestador.x
#define VAL(x) c.n.Servico.Valores.x
#define TOM(x) c.n.Tomador.x
#define COMEXT(f) c.n.Servico.comExt.f

const TCampo kInicio[] = {
    Rotulo(tcStr, "#1", "ccm", 1, 15, 0, QV(Digitos(IP(InscricaoMunicipal)))),
    Rotulo(tcStr, "#2", "cnpj", 1, 14, 1, QV(texto::LetrasENumerosMaiusculas(IP(CpfCnpj)))),
};
const TCampo kCpf103[] = {Rotulo(tcStr, "#2", "cpf", 1, 14, 1, QV(texto::LetrasENumerosMaiusculas(c.usuario)))};
const TCampo kSenha[] = {Rotulo(tcStr, "#2", "senha", 1, 10, 1, QV(c.senha), "Senha")};
const TCampo kCrc[] = {
    Rotulo(tcStr, "#2", "crc", 1, 10, 1, QV(c.n.Prestador.crc)),
    Rotulo(tcStr, "#2", "crc_estado", 1, 2, 1, QV(c.n.Prestador.crc_estado)),
    Rotulo(tcDe4, "#2", "aliquota_simples", 1, 15, 0, QV(VAL(AliquotaSN))),
    Rotulo(tcInt, "#1", "id_sis_legado", 1, 15, 0, QV(static_cast<long long>(c.n.id_sis_legado))),
};
const TCampo kAliquota103[] = {Rotulo(tcDe2, "#2", "aliquota", 1, 15, 1, QV(VAL(Aliquota)))};
const TCampo kServico[] = {
    Rotulo(tcStr, "#1", "servico", 1, 15, 1, QV(Digitos(c.n.Servico.ItemListaServico))),
    Rotulo(tcStr, "#1", "codigo_obra", 1, 15, 0, QV(c.n.ConstrucaoCivil.CodigoObra), "Código da Obra"),
    Rotulo(tcStr, "#1", "obra_art", 1, 15, 0, QV(c.n.ConstrucaoCivil.Art), "Arte"),
    Rotulo(tcStr, "#1", "situacao", 1, 2, 1, QV(c.p.SituacaoTribToStr(c.n.SituacaoTrib))),
    Rotulo(tcDe4, "#1", "valor", 1, 15, 1, QV(VAL(ValorServicos))),
    Rotulo(tcDe4, "#1", "base", 1, 15, 1, QV(VAL(BaseCalculo))),
};
const TCampo kImpostos103[] = {
    Rotulo(tcDe4, "#1", "ir", 1, 15, 0, QV(VAL(ValorIr))),
    Rotulo(tcDe4, "#1", "pis", 1, 15, 0, QV(VAL(ValorPis))),
    Rotulo(tcDe4, "#1", "cofins", 1, 15, 0, QV(VAL(ValorCofins))),
    Rotulo(tcDe4, "#1", "csll", 1, 15, 0, QV(VAL(ValorCsll))),
    Rotulo(tcDe4, "#1", "inss", 1, 15, 0, QV(VAL(ValorInss))),
    Rotulo(tcDe4, "#1", "retencao_iss", 1, 15, 0, QV(VAL(ValorIssRetido))),
};
const TCampo kRetidos[] = {
    Rotulo(tcStr, "#1", "retencao_pis", 1, 1, 0, QV(c.p.SimNaoToStr(VAL(RetidoPis))), "Valor do PIS"),
    Rotulo(tcStr, "#1", "retencao_cofins", 1, 1, 0, QV(c.p.SimNaoToStr(VAL(RetidoCofins))), "Valor do COFINS"),
    Rotulo(tcStr, "#1", "retencao_csll", 1, 1, 0, QV(c.p.SimNaoToStr(VAL(RetidoCsll))), "Valor do CSLL"),
};
const TCampo kLocal103[] = {
    Rotulo(tcStr, "#1", "cod_municipio_prestacao_servico", 1, 7, 0, QV(Digitos(c.n.Servico.CodigoMunicipio)),
           "Código IBGE do município"),
    Rotulo(tcInt, "#1", "cod_pais_prestacao_servico", 4, 4, 0,
           QV(static_cast<long long>(c.n.Servico.CodigoPais)), "Código do País"),
    Rotulo(tcInt, "#1", "cod_municipio_incidencia", 7, 7, 0,
           QV(static_cast<long long>(c.n.Servico.MunicipioIncidencia)), "Municipio de Incidencia"),
};
const TCampo kDescricao[] = {
    Rotulo(tcStr, "#1", "descricaoNF", 1, 150, 1, QV(c.Livre(c.n.Servico.Discriminacao))),
    Rotulo(tcStr, "#1", "tomador_tipo", 1, 1, 1, QV(c.p.TipoPessoaToStr(TOM(IdentificacaoTomador.Tipo)))),
    Rotulo(tcStr, "#1", "tomador_cnpj", 1, 15, 1,
           QV(texto::LetrasENumerosMaiusculas(TOM(IdentificacaoTomador.CpfCnpj)))),
    Rotulo(tcStr, "#1", "tomador_email", 1, 100, 0, QV(TOM(Contato.Email))),
    Rotulo(tcStr, "#1", "tomador_ie", 1, 15, 0, QV(TOM(IdentificacaoTomador.InscricaoEstadual))),
    Rotulo(tcStr, "#1", "tomador_im", 1, 15, 0, QV(TOM(IdentificacaoTomador.InscricaoMunicipal))),
    Rotulo(tcStr, "#1", "tomador_razao", 1, 100, 1, QV(TOM(RazaoSocial))),
};
const TCampo kFantasia[] = {Rotulo(tcStr, "#1", "tomador_fantasia", 1, 100, 1, QV(TOM(NomeFantasia)))};
const TCampo kEndereco[] = {
    Rotulo(tcStr, "#1", "tomador_endereco", 1, 100, 1, QV(TOM(Endereco.Endereco))),
    Rotulo(tcStr, "#1", "tomador_numero", 1, 100, 1, QV(TOM(Endereco.Numero))),
    Rotulo(tcStr, "#1", "tomador_complemento", 1, 50, 0, QV(TOM(Endereco.Complemento))),
    Rotulo(tcStr, "#1", "tomador_bairro", 1, 100, 1, QV(TOM(Endereco.Bairro))),
    Rotulo(tcStr, "#1", "tomador_CEP", 1, 8, 1, QV(Digitos(TOM(Endereco.CEP)))),
    Rotulo(tcStr, "#1", "tomador_cod_cidade", 1, 7, 1, QV(Digitos(TOM(Endereco.CodigoMunicipio)))),
    Rotulo(tcStr, "#1", "tomador_fone", 1, 15, 0, QV(TOM(Contato.Telefone))),
};
const TCampo kRps[] = {
    Rotulo(tcStr, "#1", "rps_num", 1, 15, 0, QV(Digitos(c.n.IdentificacaoRps.Numero))),
    Rotulo(tcStr, "#1", "rps_serie", 1, 3, 0, QV(c.n.IdentificacaoRps.Serie)),
    Rotulo(tcStr, "#1", "rps_tipo", 1, 1, 0, QV(c.p.TipoRPSToStr(c.n.IdentificacaoRps.Tipo))),
    Rotulo(tcStr, "#1", "rps_dia", 1, 2, 0, QV(Dois(Partes(c.n.DataEmissaoRps).day))),
    Rotulo(tcStr, "#1", "rps_mes", 1, 2, 0, QV(Dois(Partes(c.n.DataEmissaoRps).month))),
    Rotulo(tcStr, "#1", "rps_ano", 1, 4, 0, QV(std::to_string(Partes(c.n.DataEmissaoRps).year))),
};
const TCampo kSubstituido[] = {Rotulo(tcStr, "#1", "rps_substituido", 1, 15, 1,
                                      QV(Digitos(c.n.RpsSubstituido.Numero)), "Numero do RPS Substituido")};
const TCampo kOutroMunicipio[] = {
    Rotulo(tcStr, "#1", "outro_municipio", 1, 60, 0, QV(c.n.Servico.xMunicipioIncidencia)),
    Rotulo(tcStr, "#1", "cod_outro_municipio", 1, 7, 0, QV(Digitos(c.n.Servico.CodigoMunicipio))),
    Rotulo(tcDe4, "#1", "retencao_iss", 1, 15, 1, QV(VAL(ValorIssRetido))),
};
const TCampo kImpostos[] = {
    Rotulo(tcDe4, "#1", "pis", 1, 15, 1, QV(VAL(ValorPis))),       Rotulo(tcDe4, "#1", "cofins", 1, 15, 1, QV(VAL(ValorCofins))),
    Rotulo(tcDe4, "#1", "inss", 1, 15, 1, QV(VAL(ValorInss))),     Rotulo(tcDe4, "#1", "irrf", 1, 15, 1, QV(VAL(ValorIr))),
    Rotulo(tcDe4, "#1", "csll", 1, 15, 1, QV(VAL(ValorCsll))),
};
const TCampo kPrestacao[] = {
    Rotulo(tcStr, "#1", "dia_prest_servico", 1, 2, 0, QV(Dois(Partes(c.n.DataEmissaoRps).day))),
    Rotulo(tcStr, "#1", "mes_prest_servico", 1, 2, 0, QV(Dois(Partes(c.n.DataEmissaoRps).month))),
    Rotulo(tcStr, "#1", "ano_prest_servico", 1, 4, 0, QV(std::to_string(Partes(c.n.DataEmissaoRps).year))),
};
const TCampo kExterior[] = {
    Rotulo(tcStr, "#1", "xnbs", 1, 200, 0, QV(c.n.infNFSe.xNBS)),
    Rotulo(tcStr, "#1", "dps_serv_cnbs", 9, 9, 0, QV(c.n.Servico.CodigoNBS)),
    Rotulo(tcStr, "#1", "dps_serv_mdprestacao", 1, 1, 0, QV(mdPrestacaoToStr(COMEXT(mdPrestacao)))),
    Rotulo(tcStr, "#1", "dps_serv_mecafcomexp", 2, 2, 0, QV(mecAFComexPToStr(COMEXT(mecAFComexP)))),
    Rotulo(tcStr, "#1", "dps_serv_mecafcomext", 2, 2, 0, QV(mecAFComexTToStr(COMEXT(mecAFComexT)))),
    Rotulo(tcStr, "#1", "dps_serv_vincprest", 1, 1, 0, QV(vincPrestToStr(COMEXT(vincPrest)))),
    Rotulo(tcInt, "#1", "dps_serv_tpmoeda", 1, 1, 0, QV(static_cast<long long>(COMEXT(tpMoeda)))),
    Rotulo(tcDe2, "#1", "dps_serv_vservmoeda", 1, 15, 0, QV(COMEXT(vServMoeda))),
    Rotulo(tcStr, "#1", "dps_serv_movtempbens", 1, 1, 0, QV(MovTempBensToStr(COMEXT(movTempBens)))),
    Rotulo(tcInt, "#1", "dps_serv_mdic", 1, 1, 0, QV(static_cast<long long>(COMEXT(mdic)))),
};
#undef COMEXT
#undef TOM
#undef VAL
#undef IP

}  // namespace

bool TNFSeW_SigISS::GerarXml() {
  Opcoes().DecimalChar = ',';
  ListaDeAlertas().Clear();
  Document().Clear();
  auto raiz = CreateElement("GerarNota");
  raiz->SetNamespace(FpAOwner.ConfigMsgDados().XmlRps.xmlns);
  const std::string id = "000000000000000" + texto::SomenteNumeros(NFSe.IdentificacaoRps.Numero) +
                         NFSe.IdentificacaoRps.Serie;
  NFSe.InfID.ID = id.substr(id.size() - 15);
  raiz->AppendChild(GerarDescricaoRps());
  Document().SetRoot(std::move(raiz));
  // The field writer quotes a value it finds too long: never the password.
  if (!Senha.empty())
    for (int i = 0; i < ListaDeAlertas().Count(); ++i)
      ListaDeAlertas()[i] = texto::Substituir(ListaDeAlertas()[i], Senha, "********");
  return true;
}

TFiscXmlNodePtr TNFSeW_SigISS::GerarDescricaoRps() {
  auto d = CreateElement("DescricaoRps");
  const TSigCtx c{{NFSe, FpAOwner, Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha}, Usuario, Senha};
  auto linhas = [&](const auto& t) { EscreverLinhas(*this, d.get(), t, c); };
  const bool conjugada = NFSe.IdentificacaoRps.Tipo == trNFConjugada;
  linhas(kInicio);
  if (Layout103()) {
    linhas(kCpf103);
    linhas(kSenha);
    linhas(kAliquota103);
    linhas(kServico);
    linhas(kImpostos103);
    linhas(kRetidos);
    linhas(kLocal103);
    linhas(kDescricao);
    linhas(kEndereco);
    linhas(kRps);
    linhas(kSubstituido);
  } else {
    linhas(kSenha);
    linhas(kCrc);
    linhas(kServico);
    linhas(kDescricao);
    linhas(kFantasia);
    linhas(kEndereco);
    if (!conjugada) linhas(kRps);
    linhas(kSubstituido);
    linhas(kOutroMunicipio);
    linhas(kRetidos);
    linhas(kImpostos);
    if (conjugada) linhas(kPrestacao);
  }
  linhas(kExterior);
  return d;
}

// ---- reader ------------------------------------------------------------------

namespace {

// A decimal of the answers: "1.500,00" and "1500.00" alike; what does not
// read is zero.
double Numero(const std::string& t0) {
  std::string t = t0;
  if (t.find(',') != std::string::npos) {
    t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
    std::replace(t.begin(), t.end(), ',', '.');
  }
  if (t.empty()) return 0;
  char* fim = nullptr;
  const double v = std::strtod(t.c_str(), &fim);
  return fim && *fim == '\0' ? v : 0;
}
double Num(const TFiscXmlNode* n, std::string_view nome) { return Numero(Texto(n, nome)); }
int Inteiro(const std::string& t) {
  const std::string d = texto::SomenteNumeros(t);
  return d.size() == t.size() && !d.empty() && d.size() < 10 ? std::atoi(d.c_str()) : 0;
}
bool DataValida(int a, int m, int d) {
  static constexpr std::array<int, 12> kDias{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (a < 1 || m < 1 || m > 12 || d < 1 || d > kDias[static_cast<size_t>(m - 1)]) return false;
  return !(m == 2 && d == 29 && (a % 4 != 0 || (a % 100 == 0 && a % 400 != 0)));
}
TDateTime Data(int a, int m, int d, int h = 0, int mi = 0, int s = 0) {
  if (!DataValida(a, m, d) || h > 23 || mi > 59 || s > 59) return {};
  return EncodeDateTime(a, m, d, h, mi, s);
}
// "YYYYMMDDhhnnss" of the digits of the text.
TDateTime DataConversao(const std::string& t) {
  const std::string d = texto::SomenteNumeros(t);
  if (d.size() < 8) return {};
  auto n = [&](size_t p, size_t l) { return p + l <= d.size() ? std::atoi(d.substr(p, l).c_str()) : 0; };
  return Data(n(0, 4), n(4, 2), n(6, 2), n(8, 2), n(10, 2), n(12, 2));
}
// A day, a month (number or name) and a year, as mail headers write them;
// a two-digit year below 32 is 20xx, else 19xx.
TDateTime DataCorreio(const std::string& t) {
  static constexpr const char* kMeses[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                           "jul", "aug", "sep", "oct", "nov", "dec"};
  static constexpr const char* kMesesPt[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                             "jul", "ago", "set", "out", "nov", "dez"};
  std::vector<std::string> p(1);
  for (char ch : t.substr(0, 11)) {
    if (ch == '/' || ch == '-' || ch == ' ' || ch == '.') {
      if (!p.back().empty()) p.emplace_back();
    } else {
      p.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
  }
  if (p.size() < 3) return {};
  const int dia = Inteiro(p[0]);
  int mes = Inteiro(p[1]);
  for (int k = 0; mes == 0 && k < 12; ++k)
    if (p[1].rfind(kMeses[k], 0) == 0 || p[1].rfind(kMesesPt[k], 0) == 0) mes = k + 1;
  int ano = Inteiro(p[2]);
  if (p[2].size() <= 2) ano += ano < 32 ? 2000 : 1900;
  return Data(ano, mes, dia);
}
std::string SemAmp(const std::string& s) { return texto::Substituir(s, "&amp;", "&"); }

}  // namespace

std::string TNFSeR_SigISS::ComCRLF(const std::string& s) const {
  return FpQuebradeLinha.empty() ? s : texto::Substituir(s, FpQuebradeLinha, "\r\n");
}

void TNFSeR_SigISS::Municipio(TEndereco& e) {
  std::string uf;
  e.xMunicipio = ObterNomeMunicipio(Inteiro(e.CodigoMunicipio), uf);
  if (e.UF.empty()) e.UF = uf;
}

bool TNFSeR_SigISS::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  const TFiscXmlNode* raiz = Carregar();
  if (Arquivo.find("GerarNota") != std::string::npos) tpXML = txmlRPS;
  else if (Arquivo.find("Nota") != std::string::npos) tpXML = txmlNFSe;
  else if (Arquivo.find("EspelhoNfse") != std::string::npos) tpXML = txmlEspelho;
  else tpXML = txmlRPS;
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  NFSe.tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : tpXML == txmlEspelho ? LerXmlEspelho(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

bool TNFSeR_SigISS::LerXmlRps(const TFiscXmlNode* raiz) {
  LerDadosPrestador(raiz);
  LerDescricaoRps(raiz);
  return true;
}

void TNFSeR_SigISS::LerDadosPrestador(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* d = Filho(raiz, "DadosPrestador");
  if (!d) return;
  NFSe.Prestador.crc = Texto(d, "crc");
  NFSe.Prestador.crc_estado = Texto(d, "crc_estado");
  NFSe.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(d, "cnpj");
  NFSe.Servico.Valores.AliquotaSN = Num(d, "aliquota_simples");
}

void TNFSeR_SigISS::LerDescricaoRps(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* d = Filho(raiz, "DescricaoRps");
  if (!d) return;
  TNFSe& n = NFSe;
  auto& v = n.Servico.Valores;
  n.Prestador.crc = Texto(d, "crc");
  n.Prestador.crc_estado = Texto(d, "crc_estado");
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(d, "cnpj");
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(d, "ccm");
  v.AliquotaSN = Num(d, "aliquota_simples");
  n.id_sis_legado = Inteiro(Texto(d, "id_sis_legado"));
  bool ok = true;
  n.SituacaoTrib = FpAOwner.StrToSituacaoTrib(ok, Texto(d, "situacao"));
  n.Servico.Discriminacao = ComCRLF(Texto(d, "descricaoNF"));
  n.infNFSe.xNBS = Texto(d, "xnbs");
  const std::string servico = texto::SomenteNumeros(Texto(d, "servico"));
  n.Servico.ItemListaServico = servico.empty() ? "0" : std::to_string(std::atoll(servico.substr(0, 18).c_str()));
  n.Servico.MunicipioIncidencia = Inteiro(Texto(d, "codigo_cidade_local_servico"));
  n.Servico.CodigoMunicipio = Texto(d, "cod_outro_municipio");
  v.ValorServicos = Num(d, "valor");
  v.BaseCalculo = Num(d, "base");
  v.ValorInss = Num(d, "valor_inss");
  v.ValorIr = Num(d, "valor_ir");
  v.ValorPis = Num(d, "valor_pis");
  v.ValorCofins = Num(d, "valor_cofins");
  v.ValorCsll = Num(d, "valor_csll");
  auto& t = n.Tomador;
  t.IdentificacaoTomador.Tipo = FpAOwner.StrToTipoPessoa(ok, Texto(d, "tomador_tipo"));
  t.IdentificacaoTomador.CpfCnpj = Texto(d, "tomador_cnpj");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(d, "tomador_ie");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(d, "tomador_im");
  t.Contato.Email = Texto(d, "tomador_email");
  t.Contato.Telefone = Texto(d, "tomador_fone");
  t.RazaoSocial = Texto(d, "tomador_razao");
  t.NomeFantasia = Texto(d, "tomador_fantasia");
  t.Endereco.Endereco = Texto(d, "tomador_endereco");
  t.Endereco.Numero = Texto(d, "tomador_numero");
  t.Endereco.Complemento = Texto(d, "tomador_complemento");
  t.Endereco.Bairro = Texto(d, "tomador_bairro");
  t.Endereco.CEP = Texto(d, "tomador_CEP");
  t.Endereco.CodigoMunicipio = Texto(d, "tomador_cod_cidade");
  Municipio(t.Endereco);
  n.IdentificacaoRps.Numero = Texto(d, "rps_num");
  n.IdentificacaoRps.Serie = Texto(d, "rps_serie");
  const TDateTime data =
      Data(Inteiro(Texto(d, "rps_ano")), Inteiro(Texto(d, "rps_mes")), Inteiro(Texto(d, "rps_dia")));
  n.DataEmissaoRps = data > TDateTime{} ? data : DateOf(NowLocal());
  n.Servico.CodigoNBS = Texto(d, "dps_serv_cnbs");
}

bool TNFSeR_SigISS::LerXmlNfse(const TFiscXmlNode* raiz) {
  if (!raiz) return true;
  const TFiscXmlNode* d = Filho(raiz, "DadosNota");
  if (!d) d = raiz;
  TNFSe& n = NFSe;
  auto& v = n.Servico.Valores;
  n.SituacaoNfse = snNormal;
  n.dhRecebimento = NowLocal();
  n.id_sis_legado = Inteiro(Texto(d, "id_sis_legado"));
  n.CodigoVerificacao = Texto(d, "autenticidade");
  n.Numero = Texto(d, "nota");
  n.DataEmissao = DataConversao(Texto(d, "dt_conversao"));
  n.DataEmissaoRps = DataCorreio(Texto(d, "emissao_rps"));
  n.Link = SemAmp(Texto(d, "LinkImpressao"));
  const std::string status = Texto(d, "StatusNFe");
  if (status == "Cancelada" || status == "2") n.SituacaoNfse = snCancelado;
  n.OptanteSimplesNacional = Texto(d, "OpcaoSimples") == "NAO" ? snNao : snSim;
  n.ValoresNfse.ValorLiquidoNfse = Num(d, "valor");
  n.ValoresNfse.BaseCalculo = Num(d, "base");
  n.ValoresNfse.Aliquota = Num(d, "aliquota_atividade");
  n.ValoresNfse.ValorIss = Num(d, "iss");
  n.Servico.ItemListaServico = Texto(d, "servico");
  n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
  n.Servico.Discriminacao = ComCRLF(Texto(d, "descricao"));
  v.ValorServicos = v.BaseCalculo = n.ValoresNfse.ValorLiquidoNfse;
  v.Aliquota = n.ValoresNfse.Aliquota;
  v.ValorIss = n.ValoresNfse.ValorIss;
  const std::string retido = Texto(d, "ISSRetido");
  if (retido == "NAO") {
    v.IssRetido = stNormal;
  } else {
    v.IssRetido = stRetencao;
    // A fixed comma or point, never the locale's: "12,50" is 12.5, "SIM" 0.
    v.ValorIssRetido = Numero(retido);
  }
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorLiquidoNfse = v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes + v.ValorIssRetido +
                                          v.DescontoCondicionado + v.DescontoIncondicionado);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  auto& p = n.Prestador;
  p.RazaoSocial = Texto(d, "prestador_razao");
  p.Endereco.Endereco = Texto(d, "prestador_endereco");
  p.Endereco.Numero = Texto(d, "prestador_numero");
  p.Endereco.Complemento = Texto(d, "prestador_complemento");
  p.Endereco.Bairro = Texto(d, "prestador_bairro");
  p.Endereco.xMunicipio = Texto(d, "prestador_cidade");
  p.Endereco.UF = Texto(d, "prestador_estado");
  p.Endereco.CEP = Texto(d, "prestador_cep");
  p.Contato.Email = Texto(d, "prestador_email");
  auto& t = n.Tomador;
  t.RazaoSocial = Texto(d, "razao_tomador");
  t.IdentificacaoTomador.CpfCnpj = Texto(d, "cnpj_tomador");
  t.Endereco.Endereco = Texto(d, "endereco_tomador");
  t.Endereco.Numero = Texto(d, "numero_tomador");
  t.Endereco.Complemento = Texto(d, "complemento_tomador");
  t.Endereco.Bairro = Texto(d, "bairro_tomador");
  t.Endereco.xMunicipio = Texto(d, "cidade_tomador");
  t.Endereco.UF = Texto(d, "estado_tomador");
  t.Endereco.CEP = Texto(d, "cep_tomador");
  t.Contato.Email = Texto(d, "email_tomador");
  return true;
}

bool TNFSeR_SigISS::LerXmlEspelho(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* nf = raiz ? Filho(raiz, "Nfse") : nullptr;
  if (!nf) return true;
  TNFSe& n = NFSe;
  auto& v = n.Servico.Valores;
  if (const TFiscXmlNode* i = Filho(nf, "IdentificacaoNfse")) {
    n.dhRecebimento = n.DataEmissao = DataHora(i, "DataEmissao");
    n.Numero = Texto(i, "Numero");
    n.CodigoVerificacao = Texto(i, "CodigoVerificacao");
    n.Link = SemAmp(Texto(i, "LinkImpressao"));
    n.SituacaoNfse = Texto(i, "StatusNfse") == "1" ? snNormal : snCancelado;
  }
  const TFiscXmlNode* d = Filho(nf, "DadosNfse");
  if (!d) return true;
  auto& p = n.Prestador;
  p.RazaoSocial = Texto(d, "PrestadorRazaoSocial");
  p.NomeFantasia = Texto(d, "PrestadorNomeFantasia");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(d, "PrestadorInscricaoMunicipal");
  p.IdentificacaoPrestador.CpfCnpj = Texto(d, "PrestadorCnpj");
  p.IdentificacaoPrestador.InscricaoEstadual = Texto(d, "PrestadorInscricaoEstadual");
  p.Endereco.Endereco = Texto(d, "PrestadorEndereco");
  p.Endereco.Numero = Texto(d, "PrestadorNumero");
  p.Endereco.Complemento = Texto(d, "PrestadorComplemento");
  p.Endereco.Bairro = Texto(d, "PrestadorBairro");
  p.Endereco.CodigoMunicipio = Texto(d, "PrestadorCodigoMunicipio");
  p.Endereco.UF = Texto(d, "PrestadorUf");
  p.Endereco.CEP = Texto(d, "PrestadorCep");
  Municipio(p.Endereco);
  n.ValoresNfse.ValorLiquidoNfse = Num(d, "ValorLiquidoNfse");
  n.ValoresNfse.BaseCalculo = Num(d, "BaseCalculo");
  n.ValoresNfse.Aliquota = Num(d, "Aliquota");
  n.ValoresNfse.ValorIss = Num(d, "ValorIss");
  n.Servico.Discriminacao = ComCRLF(Texto(d, "Discriminacao"));
  v.ValorServicos = Num(d, "ValorServicos");
  v.BaseCalculo = n.ValoresNfse.BaseCalculo;
  v.Aliquota = n.ValoresNfse.Aliquota;
  v.ValorIss = n.ValoresNfse.ValorIss;
  v.ValorIr = Num(d, "ValorIr");
  v.ValorPis = Num(d, "ValorPis");
  v.ValorCofins = Num(d, "ValorCofins");
  v.ValorCsll = Num(d, "ValorCsll");
  v.ValorInss = Num(d, "ValorInss");
  v.IssRetido = Texto(d, "IssRetido") == "false" ? stNormal : stRetencao;
  v.ValorLiquidoNfse = Num(d, "ValorLiquidoNfse");
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  auto& t = n.Tomador;
  t.RazaoSocial = t.NomeFantasia = Texto(d, "TomadorRazaoSocial");
  t.IdentificacaoTomador.CpfCnpj = Texto(d, "TomadorCpfCnpj");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(d, "TomadorInscricaoEstadual");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(d, "TomadorInscricaoMunicipal");
  t.Endereco.Endereco = Texto(d, "TomadorEndereco");
  t.Endereco.Numero = Texto(d, "TomadorNumero");
  t.Endereco.Complemento = Texto(d, "TomadorComplemento");
  t.Endereco.Bairro = Texto(d, "TomadorBairro");
  t.Endereco.CEP = Texto(d, "TomadorCep");
  t.Endereco.CodigoMunicipio = Texto(d, "TomadorCodigoMunicipio");
  t.Endereco.UF = Texto(d, "TomadorUf");
  Municipio(t.Endereco);
  n.OutrasInformacoes = ComCRLF(Texto(d, "Observacoes"));
  n.OptanteSimplesNacional = Texto(d, "OptanteSimplesNacional") == "true" ? snSim : snNao;
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string SenhaComoTexto(const std::string& senha) {
  std::string s = texto::Substituir(senha, "&", "&amp;");
  s = texto::Substituir(s, "<", "&lt;");
  return texto::Substituir(s, ">", "&gt;");
}

std::vector<std::string> TFiscNFSeXWebserviceSigISS::FormasCredenciais() const {
  const std::string& senha = FOwner.ConfiguracoesNFSe().Geral().Emitente.WSSenha;
  if (senha.empty()) return {};
  return {SenhaComoTexto(senha)};
}

std::string TFiscNFSeXWebserviceSigISS::ObterSoapAction() const {
  IFiscNFSeXProvider* p = FOwner.Provider();
  if (!p) return {};
  const bool homologacao = FOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 2;
  return homologacao ? p->ConfigWebServices().Homologacao.SoapAction : p->ConfigWebServices().Producao.SoapAction;
}

std::string TFiscNFSeXWebserviceSigISS::Chamar(const char* operacao, const std::string& m) {
  MsgOrig = m;
  const std::string ns = ObterSoapAction();
  return Executar(ns + operacao, m, {},
                  {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"", "xmlns:urn=\"" + ns + "\""});
}

std::string TFiscNFSeXWebserviceSigISS::TratarXmlRetornado(const std::string& aXML) {
  std::string s = texto::Utf8Valido(aXML) ? aXML : texto::Win1252ParaUtf8(aXML);
  s = SemDeclaracao(s);
  // A fault in the body is an error whatever the HTTP status said.
  if (s.find("Fault") != std::string::npos) {
    dfe::TFiscXmlDocument d;
    bool lido = true;
    try {
      d.LoadFromXml(s);
    } catch (const std::exception&) {
      lido = false;
    }
    if (const TFiscXmlNode* f = lido ? Descendente(d.Root(), "Fault") : nullptr) {
      const std::string codigo = Texto(f, "faultcode"), msg = Texto(f, "faultstring");
      throw dfe::EFiscDFeException((codigo.empty() ? "999" : codigo) + " - " +
                                   (msg.empty() ? "Erro Desconhecido." : msg));
    }
  }
  s = ExtrairBody(s);
  s = provedores::DecodificarEntidades(s);
  s = dfe::RemoverPrefixosPadrao(s);
  s = SemDeclaracao(s);
  // Cleaned here rather than in each answer step, so that the answer's copy
  // is the document the steps read.
  return TFiscNFSeProviderSigISS::LimparRetorno(texto::TrimFisc(dfe::RemoverEspacosEntreTags(s)));
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProviderSigISS::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.QuebradeLinha = "|";
  g.ModoEnvio = meUnitario;
  g.UseCertificateHTTP = false;
  g.Autenticacao.RequerLogin = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarUnitario = s.ConsultarNfse = s.CancelarNfse = true;
  SetXmlNameSpace(kNameSpace);
  FConfigSchemas.Validar = false;
}

std::string TFiscNFSeProviderSigISS::LimparRetorno(const std::string& s0) {
  std::string s = s0;
  for (const char* t : {" xmlns:ns1=\"urn:sigiss_ws\"", " xsi:type=\"tns:tcDadosNota\"", " xsi:type=\"tns:tcRetornoNota\"",
                        " xsi:type=\"xsd:int\"", " xsi:type=\"xsd:string\"",
                        " xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"tns:tcEstruturaDescricaoErros[1]\"",
                        " xsi:type=\"tns:tcEstruturaDescricaoErros\""})
    s = texto::Substituir(s, t, "");
  return texto::Substituir(s, "&", "&amp;");
}

void TFiscNFSeProviderSigISS::LerListaMensagens(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                const std::string& lista, const std::string& mensagem) {
  if (!raiz) return;
  const TFiscXmlNode* l = Filho(raiz, lista);
  if (!l) l = Filho(raiz, "Mensagens");
  if (!l) l = raiz;
  auto vazioOuSucesso = [](const std::string& t) {
    return t.empty() || t == "Sem erros" || t.find("sucesso") != std::string::npos;
  };
  for (const TFiscXmlNode* i : l->Childrens()) {
    if (i->NodeType() != dfe::ntElement || i->LocalName() != mensagem) continue;
    const std::string codigo = Texto(i, "id"), erro = Texto(i, "DescricaoErro"),
                      processo = Texto(i, "DescricaoProcesso");
    const bool alerta = vazioOuSucesso(erro) || codigo.rfind('A', 0) == 0 || vazioOuSucesso(processo);
    if (!alerta) r.AdicionarErro(codigo, processo, erro);
    else if (!processo.empty()) r.AdicionarAlerta(codigo, processo, erro);
  }
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderSigISS::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_SigISS>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderSigISS::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_SigISS>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderSigISS::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceSigISS>(m, "text/xml");
}

void TFiscNFSeProviderSigISS::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = p.Xml;
  const std::string& senha = FAOwner.ConfiguracoesNFSe().Geral().Emitente.WSSenha;
  if (senha.empty() || !FAOwner.ConfiguracoesNFSe().Arquivos().Salvar) return;
  auto& notas = FAOwner.NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i) {
    const TNotaFiscal& n = notas.Items(i);
    if (n.NomeArqRps.empty()) continue;
    std::string x = n.XmlRps;
    for (const std::string& forma : {SenhaComoTexto(senha), texto::EscaparXml(senha), senha})
      x = texto::Substituir(x, forma, "********");
    FAOwner.DFe().Gravar(n.NomeArqRps, x, {}, true);
  }
}

std::string TFiscNFSeProviderSigISS::Credencial(const std::string& v) const {
  return texto::EscaparXml(texto::TrimFisc(v));
}

std::string TFiscNFSeProviderSigISS::DadosPrestador() const {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  return "<ccm>" + Credencial(e.InscMun) + "</ccm><cnpj>" + Credencial(e.CNPJ) + "</cnpj><senha>" +
         Credencial(e.WSSenha) + "</senha>";
}

void TFiscNFSeProviderSigISS::TratarRetornoNota(TNFSeWebserviceResponse& r, bool emissao) {
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerListaMensagens(raiz, r, "DescricaoErros", "item");
    const TFiscXmlNode* rn = raiz ? Filho(raiz, "RetornoNota") : nullptr;
    if (!rn) return;
    r.Situacao = Texto(rn, "Resultado");
    if (emissao) r.Protocolo = Texto(rn, "autenticidade");
    r.NumeroNota = Texto(rn, "Nota");
    r.Link = SemAmp(Texto(rn, "LinkImpressao"));
  });
}

void TFiscNFSeProviderSigISS::TratarRetornoEmitir(TNFSeEmiteResponse& r) { TratarRetornoNota(r, true); }
void TFiscNFSeProviderSigISS::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) { TratarRetornoNota(r, false); }

void TFiscNFSeProviderSigISS::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  if (r.InfConsultaNFSe().tpConsulta != tcPorNumero)
    return (void)r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
  PrepararConsultaNFSeporNumero(r);
}
void TFiscNFSeProviderSigISS::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  if (r.InfConsultaNFSe().tpConsulta == tcPorNumero) TratarRetornoConsultaNFSeporNumero(r);
}

void TFiscNFSeProviderSigISS::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  if (i.NumeroIniNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = std::string("<ConsultarNotaPrestador xmlns=\"") + kNameSpace + "\"><DadosPrestador>" +
                   DadosPrestador() + "</DadosPrestador><Nota>" + Credencial(i.NumeroIniNFSe) +
                   "</Nota></ConsultarNotaPrestador>";
}

void TFiscNFSeProviderSigISS::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerListaMensagens(raiz, r, "DescricaoErros", "item");
    if (!raiz) return;
    std::string rps;
    if (const TFiscXmlNode* d = Filho(raiz, "DadosNota")) {
      rps = Texto(d, "num_rps");
      r.Situacao = Texto(d, "StatusNFe");
      r.NumeroNota = Texto(d, "nota");
      r.CodigoVerificacao = r.Protocolo = Texto(d, "autenticidade");
      r.Link = SemAmp(Texto(d, "LinkImpressao"));
      r.NumeroRps = rps;
    }
    TNotaFiscal& n = CarregarXmlNfse(rps.empty() ? nullptr : FAOwner.NotasFiscais().FindByRps(rps), raiz->OuterXml());
    SalvarXmlNfse(n);
  });
}

void TFiscNFSeProviderSigISS::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.CodCancelamento.empty()) return (void)r.AdicionarErro("X109", "Código de Cancelamento não informado.");
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  r.ArquivoEnvio = std::string("<CancelarNota xmlns=\"") + kNameSpace + "\"><DadosCancelaNota>" + DadosPrestador() +
                   "<nota>" + Credencial(i.NumeroNFSe) + "</nota><cMotivo>" + Credencial(i.CodCancelamento) +
                   "</cMotivo><xMotivo>" + Credencial(i.MotCancelamento) + "</xMotivo><email>" +
                   Credencial(i.email) + "</email></DadosCancelaNota></CancelarNota>";
}

// ---- 1.01 ----------------------------------------------------------------------

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderSigISS101::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_SigISS101>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderSigISS101::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_SigISS>(nfse, *this);
}

void TFiscNFSeProviderSigISS101::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.CodCancelamento.empty()) return (void)r.AdicionarErro("X109", "Código de Cancelamento não informado.");
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  r.ArquivoEnvio = std::string("<CancelarNota xmlns=\"") + kNameSpace + "\"><DadosPrestador>" + DadosPrestador() +
                   "</DadosPrestador><DescricaoCancelaNota><nota>" + Credencial(i.NumeroNFSe) + "</nota><cMotivo>" +
                   Credencial(i.CodCancelamento) + "</cMotivo><xMotivo>" + Credencial(i.MotCancelamento) +
                   "</xMotivo><email>" + Credencial(i.email) + "</email></DescricaoCancelaNota></CancelarNota>";
}

// ---- 1.03 ----------------------------------------------------------------------

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderSigISS103::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_SigISS103>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderSigISS103::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_SigISS>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderSigISS103::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceSigISS103>(m, "text/xml");
}

void TFiscNFSeProviderSigISS103::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.CodCancelamento.empty()) return (void)r.AdicionarErro("X109", "Código de Cancelamento não informado.");
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  r.ArquivoEnvio = std::string("<CancelarNota xmlns=\"") + kNameSpace103 + "\"><DescricaoCancelaNota><ccm>" +
                   Credencial(e.InscMun) + "</ccm><cnpj>" + Credencial(e.CNPJ) + "</cnpj><cpf>" +
                   Credencial(e.WSUser) + "</cpf><senha>" + Credencial(e.WSSenha) + "</senha><nota>" +
                   Credencial(i.NumeroNFSe) + "</nota><cod_cancelamento>" + Credencial(i.CodCancelamento) +
                   "</cod_cancelamento><email>" + Credencial(i.email) + "</email></DescricaoCancelaNota></CancelarNota>";
}

void TFiscNFSeProviderSigISS103::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  if (i.NumeroIniNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  if (texto::TrimFisc(e.WSUser).empty()) return (void)r.AdicionarErro("X119", "Emitente.WSUser não informado.");
  if (texto::TrimFisc(e.WSSenha).empty()) return (void)r.AdicionarErro("X120", "Emitente.WSSenha não informada.");
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = std::string("<ConsultarNfseServicoPrestado xmlns=\"") + kNameSpace103 +
                   "\"><ConsultarNfseServicoPrestadoEnvio><ccm>" + Credencial(e.InscMun) + "</ccm><cnpj>" +
                   Credencial(e.CNPJ) + "</cnpj><cpf>" + Credencial(e.WSUser) + "</cpf><senha>" +
                   Credencial(e.WSSenha) + "</senha><numero_nfse>" + Credencial(i.NumeroIniNFSe) +
                   "</numero_nfse></ConsultarNfseServicoPrestadoEnvio></ConsultarNfseServicoPrestado>";
}

void TFiscNFSeProviderSigISS103::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerListaMensagens(raiz, r, "DescricaoErros", "item");
    const TFiscXmlNode* rn = raiz ? (raiz->LocalName() == "RetornoNota" ? raiz : Filho(raiz, "RetornoNota")) : nullptr;
    const TFiscXmlNode* es = rn ? Filho(rn, "EspelhoNfse") : nullptr;
    const TFiscXmlNode* nf = es ? Filho(es, "Nfse") : nullptr;
    if (!nf) return;
    if (const TFiscXmlNode* i = Filho(nf, "IdentificacaoNfse")) {
      r.NumeroNota = Texto(i, "Numero");
      r.CodigoVerificacao = r.Protocolo = Texto(i, "CodigoVerificacao");
      r.Link = SemAmp(Texto(i, "LinkImpressao"));
      r.Situacao = Texto(i, "StatusNfse");
    }
    const TFiscXmlNode* d = Filho(nf, "DadosNfse");
    if (!d) return;
    r.NumeroRps = Texto(d, "RpsNumero");
    TNotaFiscal& n = CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(r.NumeroRps), rn->InnerXml());
    SalvarXmlNfse(n);
  });
}

}  // namespace quinvo::nfse
