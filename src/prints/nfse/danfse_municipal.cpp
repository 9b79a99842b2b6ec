// The municipal DANFSe layouts: the general portrait one and its SimplISS
// and ISSnet variants.
#include "prints/nfse/danfse_municipal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <QImage>

#include "dfe/validators/formatters.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/report/text_engine.h"
#include "prints/report_base/band_names.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/fisc_dfe_danfe_report.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using namespace nfse;
namespace fv = dfe::FiscValidador;

// Picks the layout in a fixed order: national first, then the two provider layouts, else the
// portrait one. One sign of the national standard is enough, so an ISSnet component whose Layout
// is loPadraoNacional gets PadraoNacional, not ISSnet.
TLeiauteDANFSe LeiauteDANFSe(const TFiscNFSeXDANFSeClass& p) {
  // The print's own Provedor counts only when no component is linked; a linked one overrides it.
  const TnfseProvedor prov = p.FiscNFSe() ? p.FiscNFSe()->Configuracoes().Geral().Provedor : p.Provedor;
  const bool layoutNacional = p.FiscNFSe() && p.FiscNFSe()->Configuracoes().Geral().Layout == loPadraoNacional;
  if (prov == proPadraoNacional || p.TipoDANFSE == tpPadraoNacional || layoutNacional)
    return TLeiauteDANFSe::PadraoNacional;
  if (prov == proISSNet) return TLeiauteDANFSe::ISSnet;
  if (prov == proSimplISS) return TLeiauteDANFSe::SimplISS;
  return TLeiauteDANFSe::Retrato;
}

namespace {

// A value ",0.00" with the machine's separators; the service items print
// Brazilian values ("." thousands, "," decimals) whatever the machine.
std::string V(double v) { return FormatarComMascaraMaquina(v, ",0.00"); }
std::string VB(double v) { return FormatarComMascara(v, ",0.00"); }
std::string RS(double v) { return "R$ " + FormatarComMascaraMaquina(v, ",0.00"); }

// Pads the number with zeros to at least eleven digits: "123" gives "00000000123", while a
// fifteen-digit number keeps all its digits. Empty text, a non-digit character or more than 18
// digits gives eleven zeros.
std::string Numero11(const std::string& numero) {
  long long n = 0;
  bool ok = !numero.empty();
  for (char c : numero) ok = ok && std::isdigit(static_cast<unsigned char>(c));
  // Eighteen digits fit in a long long, whose maximum has nineteen, so stoll cannot throw
  // out_of_range; the digit check above rules out invalid_argument.
  if (ok && numero.size() <= 18) n = std::stoll(numero);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%011lld", n);
  return buf;
}

// Compares formato with four exact patterns; any other text prints as dd/mm/yyyy. A
// default-constructed date gives empty text, so a field without a date stays blank instead of
// showing the epoch. 5 March 2024 under "dd/mm/yy" gives "05/03/24".
std::string Data(dfe::TDateTime d, const char* formato) {
  if (d == dfe::TDateTime{}) return "";
  auto p = dfe::DecodeDateTime(d);
  char buf[40];
  const std::string f = formato;
  if (f == "dd/mm/yyyy hh:nn:ss")
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month, p.year, p.hour, p.minute, p.second);
  else if (f == "dd/mm/yyyy hh:nn")
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", p.day, p.month, p.year, p.hour, p.minute);
  else if (f == "mm/yyyy")
    std::snprintf(buf, sizeof buf, "%02d/%04d", p.month, p.year);
  else if (f == "dd/mm/yy")
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", p.day, p.month, p.year % 100);
  else
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.day, p.month, p.year);
  return buf;
}

// A date at or before the default TDateTime counts as absent and gives empty text. 5 March 2024
// prints as "03/2024", or as "05/03/2024" when completa is set.
std::string Competencia(const TNFSe& n, bool completa) {
  if (!(n.Competencia > dfe::TDateTime{})) return "";
  return Data(n.Competencia, completa ? "dd/mm/yyyy" : "mm/yyyy");
}

// Turns each occurrence of the marker de into a line break: "a|b" with the marker "|" becomes two
// lines.
std::string Troca(std::string s, const std::string& de) {
  // find matches empty text at every position, so without this exit the loop would insert line
  // breaks without end. An empty marker is a normal case: GerarDANFSeMunicipal passes one when
  // there is no provider.
  if (de.empty()) return s;
  // The search resumes just after the inserted break, so a marker that is itself a line break does
  // not make the loop run forever.
  for (size_t at = s.find(de); at != std::string::npos; at = s.find(de, at + 1)) s.replace(at, de.size(), "\n");
  return s;
}

std::string Cortar(const std::string& s, size_t n) { return std::string(text::FirstChars(s, n)); }

// The parts of a ";"-separated text; double quotes protect a ";".
std::vector<std::string> Partes(const std::string& s) {
  // Starting with one empty part means the result is never empty: "" gives a single empty part.
  // The quotes themselves are dropped, so A;"B;C";D gives the three parts A, B;C and D.
  std::vector<std::string> r(1);
  bool aspas = false;
  for (char c : s) {
    if (c == '"') aspas = !aspas;
    else if (c == ';' && !aspas) r.emplace_back();
    else r.back() += c;
  }
  return r;
}

// Gives the text stamped across the print, or empty text for a normal production note. The
// cancellation test runs last on purpose of precedence: a cancelled note in homologation shows
// only the cancellation. Any one of the four cancellation signs is enough.
std::string MarcaMunicipal(const TFiscNFSeXDANFSeClass& p, const TNFSe& n) {
  std::string m;
  if (p.Producao == snNao) m = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  if (p.Cancelada || n.NfseCancelamento.DataHora != dfe::TDateTime{} || n.SituacaoNfse == snCancelado ||
      n.StatusRps == srCancelado)
    m = "NFS-e CANCELADA";
  return m;
}

// SimplISS gets one line, since its block prints complement, municipality and UF in fields of
// their own. The other layouts get exactly three lines: street with number and complement, then
// district, municipality, UF and CEP, then phone and e-mail. An absent CEP, phone or e-mail drops
// out together with its caption, but the line breaks stay.
std::string EnderecoPrestador(const TPrestadorConfig& pr, bool simpliss) {
  auto a = [](const std::string& s) { return Aparar(s); };
  std::string l1 = a(pr.Endereco) + (a(pr.Numero).empty() ? "" : ", " + a(pr.Numero));
  const std::string cep = a(pr.CEP).empty() ? "" : " CEP: " + fv::FormatarCEP(a(pr.CEP));
  if (simpliss) return Aparar(l1 + " " + a(pr.Bairro) + " - " + cep);
  l1 += " " + a(pr.Complemento);
  std::string l2 = a(pr.Bairro) + " - " + a(pr.Municipio) + " - " + a(pr.UF) + cep;
  std::string l3 = (a(pr.Fone).empty() ? "" : "Fone: " + fv::FormatarFone(a(pr.Fone))) + " " +
                   (a(pr.EMail).empty() ? "" : "e-mail: " + a(pr.EMail));
  return l1 + "\n" + l2 + "\n" + l3;
}

// Takes the address from the note and falls back to the street in the taker settings only when the
// note has none; the CEP comes from the note even then. That test comes first, so a taker abroad
// without a street also gets the fallback form. With exterior set and UF "EX" the line is street
// and country, without number, district or CEP.
std::string EnderecoTomador(const TTomadorConfig& tc, const TNFSe& n, bool exterior) {
  const auto& e = n.Tomador.Endereco;
  if (e.Endereco.empty()) return (exterior ? Aparar(tc.Endereco) : tc.Endereco) + " - CEP: " + fv::FormatarCEP(e.CEP);
  // The SimplISS layout (no abroad branch) joins the parts as they are held, untrimmed.
  if (!exterior) return e.Endereco + ", " + e.Numero + " - " + e.Bairro + " - CEP: " + fv::FormatarCEP(e.CEP);
  if (!exterior || e.UF != "EX")
    return Aparar(e.Endereco) + ", " + Aparar(e.Numero) + " - " + Aparar(e.Bairro) + " - CEP: " +
           fv::FormatarCEP(Aparar(e.CEP));
  return e.Endereco + ", Pais: " + e.xPais;
}

// What the steps of the municipal data read: the print, the note, the line
// break of its texts and the layout with the provider's print settings.
struct Municipal {
  // These are references to the caller's objects, so a const Municipal still lets a step change
  // the print or the note. TomadorMunicipal passes the note to SetDadosTomador, and
  // ServicosMunicipal fills in item totals.
  TFiscNFSeXDANFSeRL& p;
  TNFSe& n;
  const std::string& quebra;
  bool simpliss, issnet;
  // detalhar lists the service items, localPrest adds the place of service to the portrait header,
  // and optanteSN adds the Simples Nacional option to the portrait summary.
  bool detalhar, localPrest, optanteSN;
  // The linked component's provider: its texts are the ones printed (each
  // provider may word them its own way); without one, the common texts.
  IFiscNFSeXProvider* prov = nullptr;

  std::string Natureza(TnfseNaturezaOperacao v) const {
    return prov ? prov->NaturezaOperacaoDescricao(v) : NaturezaOperacaoDescricao(v);
  }
  std::string Regime(TnfseRegimeEspecialTributacao v) const {
    return prov ? prov->RegimeEspecialTributacaoDescricao(v) : RegimeEspecialTributacaoDescricao(v);
  }
  std::string SimNao(TnfseSimNao v) const { return prov ? prov->SimNaoDescricao(v) : SimNaoDescricao(v); }
  std::string Situacao(TnfseSituacaoTributaria v) const {
    return prov ? prov->SituacaoTributariaDescricao(v) : SituacaoTributariaDescricao(v);
  }
  std::string Exigibilidade(TnfseExigibilidadeISS v) const {
    return prov ? prov->ExigibilidadeISSDescricao(v) : ExigibilidadeISSDescricao(v);
  }
  std::string Responsavel(TnfseResponsavelRetencao v) const {
    return prov ? prov->ResponsavelRetencaoDescricao(v) : ResponsavelRetencaoDescricao(v);
  }
};

// The city hall lines.
void PrefeituraMunicipal(const Municipal& m, TDadosDANFSeMunicipal& d) {
  const TFiscNFSeXDANFSeRL& p = m.p;
  const std::string& quebra = m.quebra;
  if (m.issnet) {
    auto partes = Partes(p.Prefeitura);
    // The min matters: resize(3) alone would pad a shorter text with empty lines, and the header's
    // height grows with the number of entries. A fourth part and those after it are dropped.
    partes.resize(std::min<size_t>(partes.size(), 3));
    d.prefeitura = partes;
  } else if (!p.Prefeitura.empty()) {
    // The whole text stays one entry even when Troca puts line breaks in it. An empty text adds no
    // entry, and the header then still reserves the height of one line.
    d.prefeitura.push_back(Troca(p.Prefeitura, quebra));
  }
}

// The note's number and the header block of the layout.
void CabecalhoMunicipal(const Municipal& m, TDadosDANFSeMunicipal& d) {
  const TFiscNFSeXDANFSeRL& p = m.p;
  const TNFSe& n = m.n;
  const bool simpliss = m.simpliss, issnet = m.issnet;
  const bool localPrest = m.localPrest;
  const std::string numero11 = Numero11(n.Numero);
  // Set for all three layouts, because both forms of the stub print this padded number, even
  // though the ISSnet header shows n.Numero as it is held.
  d.numeroCanhoto = numero11;
  if (simpliss) {
    d.cabecalho.push_back({"NOTA FISCAL DE SERVIÇOS ELETRÔNICA - NFS-E",
                           {{"Número da Nota Fiscal", numero11},
                            {"Série:", "E"},
                            {"Data Emissão:", Data(n.DataEmissao, "dd/mm/yyyy hh:nn")},
                            {"Certificação:", n.CodigoVerificacao}},
                           4});
  } else if (issnet) {
    d.cabecalho.push_back({"Nota FIscal de Serviço\nEletrônica - NFS-e",
                           {{"Série do Documento", n.SeriePrestacao}, {"Número do Documento", n.Numero}},
                           2});
  } else {
    // The hour decides the format of the issue date below: 14:05:09 prints with its time, while
    // hour 0 prints the date alone. The RPS number takes "/" and its series only when there is
    // one, so number 15 with series A prints "15/A".
    const auto h = dfe::DecodeDateTime(n.DataEmissao);
    std::vector<std::pair<std::string, std::string>> c = {
        {"Número da Nota", numero11},
        {"Data e Hora de Emissão", Data(n.DataEmissao, h.hour != 0 ? "dd/mm/yyyy hh:nn:ss" : "dd/mm/yyyy")},
        {"Código de Verificação:", n.CodigoVerificacao},
        {"Competência:", Competencia(n, p.DataCompetenciaCompleta)},
        {"Num. RPS/Ser.:", n.IdentificacaoRps.Numero + (n.IdentificacaoRps.Serie.empty() ? "" : "/" + n.IdentificacaoRps.Serie)},
        {"Número NFSe substituída:", n.NfseSubstituida}};
    // The six fields above fill one row of four and half of the next, so this seventh one takes a
    // free cell in the second row and does not start a new row.
    if (localPrest) c.emplace_back("Município de Prestação do Serviço:", n.Servico.MunicipioPrestacaoServico);
    d.cabecalho.push_back({"Nota Fiscal de Serviço Eletrônica - NFS-e", c, 4});
  }
}

// The provider's blocks (ISSnet: with the note's identification, the logo and QR code).
void PrestadorMunicipal(const Municipal& m, TDadosDANFSeMunicipal& d) {
  TFiscNFSeXDANFSeRL& p = m.p;
  const TNFSe& n = m.n;
  const auto& pr = p.Prestador();
  const bool simpliss = m.simpliss, issnet = m.issnet;
  // Only the portrait branch prints this name, with the trade name standing in for an empty
  // RazaoSocial. The other two layouts print the fields directly.
  const std::string nome = simpliss || issnet || !pr.RazaoSocial.empty() ? pr.RazaoSocial : pr.NomeFantasia;
  if (simpliss) {
    d.blocos.push_back({"DADOS DO PRESTADOR",
                        {{"Nome/Razão Social:", pr.RazaoSocial},
                         {"Nome Fantasia:", pr.NomeFantasia},
                         {"CPF/CNPJ:", fv::FormatarCNPJouCPF(pr.CNPJ)},
                         {"Endereço:", EnderecoPrestador(pr, true)},
                         {"Município:", pr.Municipio},
                         {"UF:", pr.UF},
                         {"Compl.:", pr.Complemento},
                         {"Telefone:", fv::FormatarFone(pr.Fone)},
                         {"E-mail:", pr.EMail},
                         {"Insc. Municipal:", pr.InscricaoMunicipal},
                         {"Insc. Estadual:", pr.InscricaoEstadual}},
                        3});
  } else if (issnet) {
    std::error_code ec;
    // The overload taking ec reports a file-system error as false instead of throwing, so an
    // unreadable path just prints without a logo. Text of 4096 bytes or more is not tried as a
    // path at all.
    const bool logo = !pr.Logo.empty() && pr.Logo.size() < 4096 && std::filesystem::is_regular_file(pr.Logo, ec);
    if (logo) d.logoPrestador = pr.Logo;
    d.qrPrestador = n.Link;
    // The logo takes width from the block, so names are cut shorter beside it: 44 instead of 58
    // for the name, 50 instead of 65 for the trade name. The same cut name goes to the stub, and
    // FechamentoMunicipal leaves it untouched for ISSnet.
    d.nomeCanhoto = Cortar(logo ? pr.RazaoSocial : Aparar(pr.RazaoSocial), logo ? 44 : 58);
    d.blocos.push_back({"Dados do Prestador de Serviço",
                        // The names and the address print without captions.
                        {{"", d.nomeCanhoto},
                         {"", Cortar(logo ? pr.NomeFantasia : Aparar(pr.NomeFantasia), logo ? 50 : 65)},
                         {"CPF/CNPJ:", fv::FormatarCNPJouCPF(pr.CNPJ)},
                         {"I.M.:", pr.InscricaoMunicipal},
                         {"I.E.:", pr.InscricaoEstadual},
                         {"", EnderecoPrestador(pr, false)},
                         {"Data de Geração da NFS-e", Data(n.DataEmissao, "dd/mm/yyyy hh:nn:ss")},
                         {"Data de Competência/Emissão", Competencia(n, true)},
                         {"Cód de Autenticidade", n.CodigoVerificacao},
                         {"Responsável pela Retenção", m.Responsavel(n.Servico.ResponsavelRetencao)}},
                        3});
    // The two empty fields fill the first row of three, so that the RPS number starts the second
    // row under the heading text. Removing them would shift the fields after them across the grid.
    // The nature caption here shows the ISS enforceability text, not NaturezaOperacao.
    d.blocos.push_back({"Identificação da Nota Fiscal Eletrônica",
                        {{"", "RPS - Recibo Provisórios de Serviço"},
                         {"", ""},
                         {"", ""},
                         {"Número do RPS", n.IdentificacaoRps.Numero},
                         {"Série do RPS", ""},
                         {"Data de Emissão do RPS", Data(n.DataEmissaoRps, "dd/mm/yyyy")},
                         {"Natureza da Operação", m.Exigibilidade(n.Servico.ExigibilidadeISS)},
                         {"Local dos Serviços", n.Servico.MunicipioPrestacaoServico},
                         {"Município Incidência", n.Servico.xMunicipioIncidencia}},
                        3});
  } else {
    d.blocos.push_back({"PRESTADOR DE SERVIÇOS",
                        {{"Nome/Razão Social:", nome},
                         {"CPF/CNPJ:", fv::FormatarCNPJouCPF(pr.CNPJ)},
                         {"IM:", pr.InscricaoMunicipal},
                         {"IE:", pr.InscricaoEstadual},
                         {"", EnderecoPrestador(pr, false)}},  // the address memo has no caption
                        4});
  }
}

// The taker's block, its settings first taken from the note.
void TomadorMunicipal(const Municipal& m, TDadosDANFSeMunicipal& d) {
  TFiscNFSeXDANFSeRL& p = m.p;
  TNFSe& n = m.n;
  const bool simpliss = m.simpliss, issnet = m.issnet;
  // Has to run before the fields of p.Tomador() are read below, since the registrations,
  // complement, phone and e-mail printed here come from those settings. It leaves the print object
  // changed after the call.
  p.SetDadosTomador(n);
  const auto& tc = p.Tomador();
  const auto& t = n.Tomador;
  // A foreign tax number replaces both the caption and the value of the CPF/CNPJ field, and prints
  // as held, without the CPF/CNPJ mask.
  const bool nif = !t.IdentificacaoTomador.Nif.empty();
  std::vector<std::pair<std::string, std::string>> tom = {
      {"Nome/Razão Social:", t.RazaoSocial},
      {nif ? "NIF:" : "CPF/CNPJ:", nif ? t.IdentificacaoTomador.Nif : fv::FormatarCNPJouCPF(t.IdentificacaoTomador.CpfCnpj)},
      {issnet ? "I.M.:" : simpliss ? "Insc. Municipal:" : "Inscrição Municipal:", tc.InscricaoMunicipal},
      {issnet ? "I.E.:" : simpliss ? "Insc. Estadual:" : "Inscrição Estadual:", tc.InscricaoEstadual},
      {"Endereço:", EnderecoTomador(tc, n, !simpliss)},
      {simpliss ? "Compl.:" : "Complemento:", tc.Complemento},
      {"Município:", t.Endereco.xMunicipio},
      {"UF:", t.Endereco.UF},
      {"Telefone:", fv::FormatarFone(tc.Fone)},
      {simpliss || issnet ? "E-mail:" : "e-mail:", tc.Email}};
  // With three fields per row the ten above leave the fourth row with one field, so the CEP fits
  // beside it.
  if (issnet) tom.emplace_back("CEP:", fv::FormatarCEP(t.Endereco.CEP));
  d.blocos.push_back({simpliss ? "DADOS DO TOMADOR" : issnet ? "Dados do Tomador de Serviço" : "TOMADOR DE SERVIÇOS", tom,
                      3});
}

// The discrimination, and the service items when the layout details them.
void ServicosMunicipal(const Municipal& m, TDadosDANFSeMunicipal& d) {
  TNFSe& n = m.n;
  const bool simpliss = m.simpliss, issnet = m.issnet;
  const bool detalhar = m.detalhar;
  d.tituloItens = simpliss ? "DISCRIMINAÇÃO DO SERVIÇO" : issnet ? "Descrição dos Serviços" : "DISCRIMINAÇÃO DOS SERVIÇOS";
  // The discrimination prints as the note holds it (its reader already made
  // line breaks of the provider's marker).
  if (!detalhar || simpliss) d.discriminacao = n.Servico.Discriminacao;
  if (detalhar) {
    for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
      auto& it = n.Servico.ItemServico[i];
      // A zero total is worked out from quantity and unit price, for example 3 x 50.00 = 150.00,
      // and written back into the caller's note, so code that reads the note after printing sees
      // it. The portrait layout prints the held total, zero included.
      if ((simpliss || issnet) && it.ValorTotal == 0) it.ValorTotal = it.Quantidade * it.ValorUnitario;
      if (simpliss) {
        // The headings are set inside the loop, so a note without items leaves colunasItens empty
        // and the heading row takes no space. Headings and row cells are spaced separately, each
        // by its own count, so both lists need the same length to line up; the same goes for the
        // two branches below.
        d.colunasItens = {"Item", "Tributável", "Qtde", "Vl.Unitário R$", "Total R$"};
        // Anything other than snNao, an unset value included, prints as taxable.
        d.itens.push_back({it.Descricao, it.Tributavel == snNao ? "Não" : "Sim", VB(it.Quantidade),
                           VB(it.ValorUnitario), VB(it.ValorTotal)});
      } else if (issnet) {
        d.colunasItens = {"Qtde", "Descrição", "Valor", "Total"};
        d.itens.push_back({VB(it.Quantidade), it.Descricao, VB(it.ValorUnitario), VB(it.ValorTotal)});
      } else {
        d.colunasItens = {"Qtde", "Descrição", "Valor Unitário", "Valor do Serviço", "Base Cálc. (%)", "Valor ISS"};
        d.itens.push_back({VB(it.Quantidade), it.Descricao, VB(it.ValorUnitario), VB(it.ValorTotal),
                           VB(it.BaseCalculo), VB(it.ValorISS)});
      }
    }
  }
}

// SimplISS: the values, the classification and the other data of the service.
void ResumoSimpliss(const Municipal& m, const std::string& aliquota, TDadosDANFSeMunicipal& d) {
  const TFiscNFSeXDANFSeRL& p = m.p;
  const TNFSe& n = m.n;
  const auto& val = n.Servico.Valores;
  // A retention value outside these three leaves the collection field empty.
  const char* rec = val.IssRetido == stRetencao ? "Com Retenção" : val.IssRetido == stNormal ? "Sem Retenção"
                    : val.IssRetido == stSubstituicao ? "Substituição" : "";
  // The print time comes from the clock, so two prints of one note can differ here. The user's
  // name goes on the same field when one is set.
  std::string impresso = Data(NowLocal(), "dd/mm/yyyy hh:nn");
  if (!p.Usuario.empty()) impresso += "   USUÁRIO: " + p.Usuario;
  // The taxable amount and the calculation base both print BaseCalculo, and the non-taxable amount
  // is fixed text. The amounts are printed as the note holds them; no total is recalculated here.
  d.resumo.push_back({"VALOR BRUTO DA NOTA",
                      {{"VALOR BRUTO DA NOTA", V(val.ValorServicos)},
                       {"Valor Tributável", V(val.BaseCalculo)},
                       {"Valor não Tributável", "0,00"},
                       {"Valor Total Deduções", V(val.ValorDeducoes)},
                       {"Desconto Incondicionado", V(val.DescontoIncondicionado)},
                       {"Desconto Condicionado", V(val.DescontoCondicionado)},
                       {"Base de Cálculo", V(val.BaseCalculo)},
                       {"Alíquota", aliquota},
                       {"Valor do ISS", V(val.ValorIss)},
                       {"PIS (R$)", V(val.ValorPis)},
                       {"COFINS (R$)", V(val.ValorCofins)},
                       {"INSS (R$)", V(val.ValorInss)},
                       {"IR (R$)", V(val.ValorIr)},
                       {"CSLL (R$)", V(val.ValorCsll)},
                       {"Outras Retenções", V(val.OutrasRetencoes)},
                       {"VALOR LÍQUIDO DA NOTA", V(val.ValorLiquidoNfse)}},
                      4});
  std::vector<std::pair<std::string, std::string>> outras = {
      {"Mês de Competência:", Competencia(n, p.DataCompetenciaCompleta)},
      {"Recolhimento:", rec},
      {"Incentivador Cultural:", m.SimNao(n.IncentivadorCultural)},
      {"CNAE:", n.Servico.CodigoCnae},
      {"Local Recolhimento:", n.Servico.MunicipioPrestacaoServico},
      {"Tributação:", m.Regime(n.RegimeEspecialTributacao)},
      {"Opção Simples Nacional:", m.SimNao(n.OptanteSimplesNacional)}};
  // The nature caption shows only with a nature text.
  if (const std::string natureza = m.Natureza(n.NaturezaOperacao); !natureza.empty())
    outras.emplace_back("Nat.Operação:", natureza);
  // These go after the optional nature field; fields flow four to a row, so its presence moves the
  // ones after it by one cell.
  outras.insert(outras.end(), {{"NFSe Substituída:", n.NfseSubstituida},
                               {"Série RPS:", ""},
                               {"Nº RPS:", n.IdentificacaoRps.Numero},
                               {"Data Geração:", Data(n.DataEmissao, "dd/mm/yyyy hh:nn")},
                               {"Impresso em", impresso}});
  // The developer line closes this band; the layout has no footer band of its own.
  if (!p.Sistema.empty()) outras.emplace_back("", "Desenvolvido por " + p.Sistema + " " + p.Site);
  // GerarDANFSeMunicipal compares this title to decide where the page number goes, so a change to
  // the wording must be made in both places or the number disappears from the print.
  d.resumo.push_back({"ENQUADRAMENTO DO SERVIÇO", outras, 4});
  // The service classification under "OUTRAS INFORMAÇÕES", or the activity alone under "Atividade:".
  if (!n.Servico.xItemListaServico.empty())
    d.resumo.push_back({"OUTRAS INFORMAÇÕES",
                        {{"", (p.Atividade.empty() ? "" : "Atividade: " + p.Atividade + "\n") +
                                  n.Servico.ItemListaServico + " - " + n.Servico.xItemListaServico}},
                        1});
  else if (!p.Atividade.empty())
    d.resumo.push_back({"Atividade:", {{"", p.Atividade}}, 1});
  // Stops GerarDANFSeMunicipal from adding the band RLBand1, which would otherwise print user,
  // time and developer a second time.
  d.rodapeImpressao = false;
  // Printed only on the SimplISS stub, in the box under the note's number.
  d.certificacao = n.CodigoVerificacao;
}

// ISSnet: the construction band and the tax details.
void ResumoISSnet(const Municipal& m, const std::string& aliquota, TDadosDANFSeMunicipal& d) {
  const TNFSe& n = m.n;
  const auto& val = n.Servico.Valores;
  // The construction band carries the homologation/cancellation mark and
  // prints only with a code, an ART or the mark.
  const bool obra = !n.ConstrucaoCivil.CodigoObra.empty() || !n.ConstrucaoCivil.Art.empty();
  // The first summary block carries the mark, so a marked note without construction data gets an
  // empty block to hold it. That block measures only 0.5 and GerarDANFSeMunicipal raises its band
  // to 9. This reads d.marca, which must already be set.
  if (obra)
    d.resumo.push_back({"Construção Civil",
                        {{"Código da Obra:", n.ConstrucaoCivil.CodigoObra}, {"Código ART:", n.ConstrucaoCivil.Art}},
                        2});
  else if (!d.marca.empty())
    d.resumo.push_back({"", {}, 1});
  // The amounts carry "R$ " and use the machine's separators. Retention shows twice: as the text
  // of IssRetido and, near the end, as the amount ValorIssRetido.
  d.resumo.push_back({"Detalhamento dos Tributos",
                      {{"Atividade do Município", n.DescricaoCodigoTributacaoMunicipio},
                       {"Alíquota", aliquota},
                       {"Item da LC116/2003", n.Servico.ItemListaServico},
                       {"Cód. NBS", n.Servico.CodigoNBS},
                       {"Cód. CNAE", n.Servico.CodigoCnae},
                       {"Valor Total dos Serviços", RS(val.ValorServicos)},
                       {"Desconto Incondicionado", RS(val.DescontoIncondicionado)},
                       {"Desconto Condicionado", RS(val.DescontoCondicionado)},
                       {"Deduções Base Cáculo", RS(val.ValorDeducoes)},
                       {"Base de Cáculo", RS(val.BaseCalculo)},
                       {"Total do ISSQN", RS(val.ValorIss)},
                       {"ISSQN Retido", m.Situacao(val.IssRetido)},
                       {"PIS", RS(val.ValorPis)},
                       {"COFINS", RS(val.ValorCofins)},
                       {"INSS", RS(val.ValorInss)},
                       {"IRRF", RS(val.ValorIr)},
                       {"CSLL", RS(val.ValorCsll)},
                       {"Outras Retenções", RS(val.OutrasRetencoes)},
                       {"Valor ISSQN Retido", RS(val.ValorIssRetido)},
                       {"Valor Líquido da Nota Fiscal", RS(val.ValorLiquidoNfse)}},
                      5});
}

// The service codes, each listed once (a code contained in those listed is
// skipped), the NBS, activity, municipal taxation and CNAE lines.
std::string CodigosServico(const Municipal& m) {
  const TFiscNFSeXDANFSeRL& p = m.p;
  const TNFSe& n = m.n;
  std::vector<std::string> codigos;
  // One item with a code or a description is enough for the items to take over from the code held
  // on the service itself.
  bool algum = false;
  for (int i = 0; i < n.Servico.ItemServico.Count(); ++i)
    algum = algum || !Aparar(n.Servico.ItemServico[i].ItemListaServico).empty() ||
            !Aparar(n.Servico.ItemServico[i].xItemListaServico).empty();
  if (algum) {
    codigos.push_back("Código Serviço:");
    std::string listados;
    for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
      const auto& it = n.Servico.ItemServico[i];
      // listados joins the codes already printed with "/". Items 1.07, 14.01 and 1.07 give two
      // lines: the third is found in "1.07/14.01" and skipped, so the description of the first
      // item with a code is the one that prints.
      if (Aparar(it.ItemListaServico).empty() || listados.find(it.ItemListaServico) != std::string::npos) continue;
      codigos.push_back("   " + it.ItemListaServico + " - " + it.xItemListaServico);
      listados += (listados.empty() ? "" : "/") + it.ItemListaServico;
    }
  } else if (!n.Servico.xItemListaServico.empty()) {
    codigos.push_back("Código Serviço:");
    codigos.push_back("   " + n.Servico.ItemListaServico + " - " + n.Servico.xItemListaServico);
  }
  if (!n.Servico.CodigoNBS.empty()) codigos.push_back("Código NBS: " + n.Servico.CodigoNBS);
  if (!p.Atividade.empty()) codigos.push_back("Atividade: " + p.Atividade);
  if (!n.Servico.xCodigoTributacaoMunicipio.empty())
    codigos.push_back("Cód. Tributação Município: " + n.Servico.xCodigoTributacaoMunicipio);
  if (!n.Servico.CodigoCnae.empty()) codigos.push_back("Código CNAE: " + n.Servico.CodigoCnae);
  std::string texto;
  // The break goes before every line but the first, so the text has no trailing empty line to add
  // height to the band. With no codes the result is empty text.
  for (size_t i = 0; i < codigos.size(); ++i) texto += (i ? "\n" : "") + codigos[i];
  return texto;
}

// The general layout: the service codes, the values, the other information,
// the municipal ISSQN and the federal taxes, and the footer.
void ResumoRetrato(const Municipal& m, const std::string& aliquota, TDadosDANFSeMunicipal& d) {
  const TFiscNFSeXDANFSeRL& p = m.p;
  const TNFSe& n = m.n;
  const auto& val = n.Servico.Valores;
  const bool optanteSN = m.optanteSN;
  // The service codes' band prints even with no code line: it carries the homologation/cancellation mark.
  d.resumo.push_back({"", {{"", CodigosServico(m)}}, 1});
  // The tourism tax is only named, not added here: with a tax of 5 and a ValorTotalNotaFiscal of
  // 105 the line names the tax as 5.00 and ends in R$ 105.00, in the machine's separators. It is
  // built here but printed last, after the federal taxes.
  const std::string total = val.ValorTaxaTurismo > 0
                                ? "VALOR TOTAL DA NOTA + (Taxa Turismo " + V(val.ValorTaxaTurismo) + ") = R$ " +
                                      V(val.ValorTotalNotaFiscal)
                                : "VALOR TOTAL DA NOTA = R$ " + V(val.ValorTotalNotaFiscal);
  d.resumo.push_back({"Detalhamento de Valores - Prestador dos Serviços",
                      {{"Valor dos Serviços", V(val.ValorServicos)},
                       {"(-) Desconto Incondicionado", V(val.DescontoIncondicionado)},
                       {"(-) Desconto Condicionado", V(val.DescontoCondicionado)},
                       {"(-) Retenções Federais", V(val.RetencoesFederais)},
                       {"(-) Outras Retenções", V(val.OutrasRetencoes)},
                       {"(-) ISS Retido", V(val.ValorIssRetido)},
                       {"(=) Valor Líquido", V(val.ValorLiquidoNfse)}},
                      4});
  // The nature and the special regime show with their captions only when they have a text.
  std::vector<std::pair<std::string, std::string>> det;
  if (const std::string natureza = m.Natureza(n.NaturezaOperacao); !natureza.empty())
    det.emplace_back("Natureza da Operação", natureza);
  if (const std::string regime = m.Regime(n.RegimeEspecialTributacao); !regime.empty())
    det.emplace_back("Regime Especial de Tributação", regime);
  // Any OptanteSN other than osnNaoOptante prints "Sim" without looking further; only
  // osnNaoOptante falls back to the text of OptanteSimplesNacional.
  if (optanteSN)
    det.emplace_back("Opção Simples Nacional",
                     n.OptanteSN != osnNaoOptante ? "Sim" : m.SimNao(n.OptanteSimplesNacional));
  det.insert(det.end(), {{"Incentivador Cultural", m.SimNao(n.IncentivadorCultural)},
                         {"ISS a reter:", m.Situacao(val.IssRetido)}});
  d.resumo.push_back({"Outras Informações", det, 4});
  d.resumo.push_back({"Cálculo do ISSQN devido no Município",
                      {{"Valor dos Serviços", V(val.ValorServicos)},
                       {"(-) Deduções permitidas em Lei", V(val.ValorDeducoes)},
                       {"(-) Desconto Incondicionado", V(val.DescontoIncondicionado)},
                       {"(=) Base de Cálculo", V(val.BaseCalculo)},
                       {"(x) Alíquota (%)", aliquota},
                       {"(=) Valor ISS", V(val.ValorIss)}},
                      4});
  d.resumo.push_back({"TRIBUTOS FEDERAIS",
                      {{"PIS (R$)", V(val.ValorPis)},
                       {"COFINS (R$)", V(val.ValorCofins)},
                       {"IR (R$)", V(val.ValorIr)},
                       {"INSS (R$)", V(val.ValorInss)},
                       {"CSLL (R$)", V(val.ValorCsll)}},
                      5});
  d.resumo.push_back({"", {{"", total}}, 1});
  d.rodape = p.Sistema.empty() ? "" : "Desenvolvido por " + p.Sistema;
}

// The construction details, the footer and the stub's name.
void FechamentoMunicipal(const Municipal& m, TDadosDANFSeMunicipal& d) {
  const TFiscNFSeXDANFSeRL& p = m.p;
  const TNFSe& n = m.n;
  const auto& pr = m.p.Prestador();
  const bool issnet = m.issnet;
  // ISSnet is left out because ResumoISSnet has already added its construction block at the top of
  // the summary. GerarDANFSeMunicipal looks for this exact title to choose the height of the
  // SimplISS band, so both texts must change together.
  if (!issnet && (!n.ConstrucaoCivil.CodigoObra.empty() || !n.ConstrucaoCivil.Art.empty()))
    d.resumo.push_back({"DETALHAMENTO ESPECIFICO DA CONSTRUÇÃO CIVIL",
                        {{"Código da Obra:", n.ConstrucaoCivil.CodigoObra}, {"Código ART:", n.ConstrucaoCivil.Art}},
                        2});
  // ISSnet alone gets a separate site line. The portrait footer was set in ResumoRetrato, and
  // SimplISS has its developer line inside the summary. The ISSnet stub name is already set, cut
  // to length, by PrestadorMunicipal.
  if (issnet) {
    d.rodape = p.Sistema.empty() ? "" : "Desenvolvido por " + p.Sistema;
    d.site = p.Site;
  } else {
    d.nomeCanhoto = pr.RazaoSocial.empty() ? pr.NomeFantasia : pr.RazaoSocial;
  }
}

// The other information, the QR code and the stub's line.
void OutrasMunicipal(const Municipal& m, TDadosDANFSeMunicipal& d) {
  const TFiscNFSeXDANFSeRL& p = m.p;
  const TNFSe& n = m.n;
  const auto& val = n.Servico.Valores;
  const auto& t = n.Tomador;
  const bool simpliss = m.simpliss, issnet = m.issnet;
  const std::string& quebra = m.quebra;
  std::vector<std::string> outras;
  // Code 0 means the note names no municipality of incidence. ISSnet shows that municipality in
  // its identification block instead.
  if (!simpliss && !issnet && n.Servico.MunicipioIncidencia != 0)
    outras.push_back("Cod/Municipio da incidencia do ISSQN: " + std::to_string(n.Servico.MunicipioIncidencia) + " / " +
                     n.Servico.xMunicipioIncidencia);
  // Only one of the two texts prints, the second just when the first is empty. SimplISS prefers
  // the note's text over the one set on the print; the other layouts prefer the print's.
  // InformacoesComplementares is added whichever was chosen.
  const std::string& primeiro = simpliss ? n.OutrasInformacoes : p.OutrasInformacaoesImp;
  const std::string& segundo = simpliss ? p.OutrasInformacaoesImp : n.OutrasInformacoes;
  if (!primeiro.empty()) outras.push_back(Troca(primeiro, quebra));
  else if (!segundo.empty()) outras.push_back(Troca(segundo, quebra));
  if (!n.InformacoesComplementares.empty()) outras.push_back(Troca(n.InformacoesComplementares, quebra));
  for (size_t i = 0; i < outras.size(); ++i) d.outrasInformacoes += (i ? "\n" : "") + outras[i];
  d.tituloOutras = simpliss ? "Observações:" : issnet ? "Informações Adicionais" : "OUTRAS INFORMAÇÕES";
  // ISSnet has its code in the provider band through qrPrestador, so an empty qrCode here gives
  // its last text the full width.
  if (!issnet) d.qrCode = n.Link;
  // The stub line of the portrait and ISSnet layouts; the SimplISS stub does not print it. The
  // total is the net value, not the gross one.
  d.canhoto = "Emissão:" + Data(n.DataEmissao, "dd/mm/yy") + "-Tomador:" + t.RazaoSocial + "-Total:" +
              V(val.ValorLiquidoNfse);
}

}  // namespace

// Collects everything the print shows, without drawing, so that layout and content can be handled
// apart. It is not read-only: the taker settings of p and zero item totals in n may change. The
// steps depend on order, as the provider's block must come first in blocos and the layout's
// summary first in resumo.
TDadosDANFSeMunicipal DadosDANFSeMunicipal(TFiscNFSeXDANFSeRL& p, TLeiauteDANFSe leiaute, TNFSe& n,
                                           const std::string& quebra) {
  TDadosDANFSeMunicipal d;
  const bool simpliss = leiaute == TLeiauteDANFSe::SimplISS, issnet = leiaute == TLeiauteDANFSe::ISSnet;
  IFiscNFSeXProvider* prov = p.FiscNFSe() ? p.FiscNFSe()->Provider() : nullptr;
  // SimplISS follows the setting on the print; the others follow the provider's configuration and
  // list no items without a provider.
  const bool detalhar = simpliss ? p.DetalharServico : prov ? prov->ConfigGeral().DetalharServico : false;
  const bool localPrest = prov ? prov->ConfigGeral().ImprimirLocalPrestServ : true;
  const bool optanteSN = prov ? prov->ConfigGeral().ImprimirOptanteSN : true;
  // Aggregate initialisation goes by position and five of the values are bool, so swapping two of
  // them or reordering the fields of Municipal would still compile and silently print the wrong
  // layout.
  const Municipal m{p, n, quebra, simpliss, issnet, detalhar, localPrest, optanteSN, prov};
  PrefeituraMunicipal(m, d);
  CabecalhoMunicipal(m, d);
  PrestadorMunicipal(m, d);
  TomadorMunicipal(m, d);
  // Set before the summary steps because ResumoISSnet adds an empty block only when there is a
  // mark.
  d.marca = MarcaMunicipal(p, n);
  ServicosMunicipal(m, d);
  const std::string aliquota = p.FormatarAliquota(n.Servico.Valores.Aliquota);
  if (simpliss)
    ResumoSimpliss(m, aliquota, d);
  else if (issnet)
    ResumoISSnet(m, aliquota, d);
  else
    ResumoRetrato(m, aliquota, d);
  FechamentoMunicipal(m, d);
  OutrasMunicipal(m, d);
  return d;
}

namespace {

// Captions, values and titles. Wrapping and row heights are measured with kVal, while the room for
// captions and titles is fixed in DesenharBloco, so larger kLeg or kTit sizes need those numbers
// changed too.
const Font kLeg{"Arial", 5};
const Font kVal{"Arial", 6.5};
const Font kTit{"Arial", 7, true};

// A titled block of captioned values; with `x0` its fields start that far right
// (room for a picture on the left) while its frame keeps the whole width.
double DesenharBloco(BandPainter* b, double y, const TBlocoDANFSe& bl, double w, double x0 = 0) {
  const double lh = TextEngine::LineHeight(kVal);
  // A title takes 3.5 above the first row, an untitled block only 0.5.
  double yy = y + (bl.titulo.empty() ? 0.5 : 3.5);
  // The width is split by porLinha, not by the fields present, so a short last row keeps the
  // column positions of the rows above it.
  const double cw = (w - x0) / bl.porLinha;
  for (size_t i = 0; i < bl.campos.size(); i += bl.porLinha) {
    double linhas = 1;
    bool legendas = false;  // a row with any caption leaves room for it
    for (size_t k = i; k < std::min(bl.campos.size(), i + bl.porLinha); ++k) {
      // The tallest value sets the height of its row. The wrap width has to equal the Memo width
      // below, cw - 1.2, or the measured lines would differ from the drawn ones.
      linhas = std::max(linhas, static_cast<double>(TextEngine::Wrap(bl.campos[k].second, kVal, cw - 1.2).size()));
      legendas = legendas || !bl.campos[k].first.empty();
    }
    // A captioned row whose longest value wraps to two lines takes 2.4 + 2 x lh + 0.4; a row with
    // no captions starts from 0.4 instead.
    const double h = (legendas ? 2.4 : 0.4) + linhas * lh + 0.4;
    if (b)
      for (size_t k = i; k < std::min(bl.campos.size(), i + bl.porLinha); ++k) {
        const double x = x0 + cw * static_cast<double>(k - i);
        const bool leg = !bl.campos[k].first.empty();
        if (leg) b->Text({x + 0.6, yy, cw - 1.2, 2.4}, kLeg, bl.campos[k].first);
        // In a row that mixes both kinds, a value without a caption starts at the top, in the
        // space the others use for their captions.
        b->Memo({x + 0.6, yy + (leg ? 2.3 : 0.2), cw - 1.2, lh}, kVal, bl.campos[k].second);
      }
    yy += h;
  }
  if (b) {
    if (!bl.titulo.empty()) b->Memo({x0 + 0.6, y + 0.3, w - x0 - 1.2, 3}, kTit, bl.titulo);
    // Drawn last, because the height is known only after the rows have been laid out.
    b->Box({0, y, w, yy - y});
  }
  return yy - y;
}

std::string Pagina(const report::BandCtx& ctx) {
  // The total never falls below the current page: on page 2, a count still at 0 prints 2/2, not
  // 2/0.
  return "Página " + std::to_string(ctx.page) + "/" + std::to_string(std::max(ctx.pages, ctx.page));
}

// Fills the document properties, not the page. The taker's CpfCnpj goes under the CNPJ keyword
// even when it is a CPF, and the value is ValorServicos, the gross amount.
void InfoPDF(report::DocInfo& info, const TNFSe& n) {
  info.title = "NFSe - " + n.Numero;
  info.keywords = "Número:" + n.Numero + "; Data de emissão: " + TextoData(n.DataEmissao) + "; Tomador: " +
                  n.Tomador.RazaoSocial + "; CNPJ: " + n.Tomador.IdentificacaoTomador.CpfCnpj +
                  "; Valor total: " + TextoMoeda(n.Servico.Valores.ValorServicos);
}

}  // namespace

// Prepares the data, then adds the bands from top to bottom and builds the document. Heights are
// measured here from the content width, while the lambdas draw with b.Width(); both must agree.
// The lambdas capture their data by value, with images held by shared pointers, so they depend on
// no local of this function.
report::Document GerarDANFSeMunicipal(TFiscNFSeXDANFSeRL& p, TLeiauteDANFSe leiaute, TNFSe& n) {
  std::string quebra;
  // Without a provider the marker stays empty and Troca leaves the texts as they are.
  if (p.FiscNFSe() && p.FiscNFSe()->Provider()) quebra = p.FiscNFSe()->Provider()->ConfigGeral().QuebradeLinha;
  const TDadosDANFSeMunicipal d = DadosDANFSeMunicipal(p, leiaute, n, quebra);
  report::BandReport r;
  TDFeReportFortes::AjustarMargem(r, p);
  TDFeReportFortes::AjustarEscala(r, p);
  r.info.title = "NFS-e: " + n.Numero;
  // Read after the margin and scale have been set, because every wrap and band height below is
  // measured from it.
  const double W = r.ContentWidth();
  auto logo = std::make_shared<QImage>();
  const bool comLogo = TDFeReportFortes::CarregarLogo(*logo, p.Logo);
  // These two layouts share the provider-logo code further down; ISSnet places that logo itself.
  const bool proprios = leiaute == TLeiauteDANFSe::Retrato || leiaute == TLeiauteDANFSe::SimplISS;
  // The expanded logo takes the city-hall area (the city-hall text gives way) when no logo size is set.
  // ISSnet's expanded logo sits at left 7, top 4, 580 x 62 over the city-hall lines.
  const bool issnet = leiaute == TLeiauteDANFSe::ISSnet;
  // The setting decides, whether or not a logo loaded: the city-hall text gives way all the same.
  const bool expandir =
      (proprios || issnet) && p.ExpandeLogoMarca && p.TamanhoLogoHeight == 0 && p.TamanhoLogoWidth == 0;
  report::RectMm areaLogo{0, 0, 30, 13};
  bool logoProporcional = true, logoNatural = false;
  if (expandir) {
    const report::RectMm padrao = issnet ? report::Px96Rect(7, 4, 580, 62)
                                  : leiaute == TLeiauteDANFSe::SimplISS ? report::Px96Rect(9, 15, 580, 60)
                                                                        : report::Px96Rect(9, 9, 580, 130);
    areaLogo = TDFeReportFortes::AjustarLogo(p.ExpandeLogoMarcaConfig(), padrao, logoProporcional, logoNatural);
  }
  // An expanded logo sets this height by its lower edge, except in ISSnet. Otherwise it follows
  // the text: three lines give 3.2 x 3 + 1 = 10.6, which the minimum of 14 below then raises to
  // make room for the 13 high logo.
  const double hPref = expandir && !issnet ? areaLogo.y + areaLogo.h + 1
                                           : 3.2 * static_cast<double>(std::max<size_t>(d.prefeitura.size(), 1)) + 1;
  double hCab = std::max(hPref, 14.0);
  // The drawing lambda starts the header blocks at the same max(hPref, 14.0); if one side changes,
  // the blocks run out of the band or leave a gap.
  for (const auto& b : d.cabecalho) hCab += DesenharBloco(nullptr, 0, b, W);
  // The portrait layout numbers its pages in the header, SimplISS in its summary band; ISSnet prints none.
  const bool paginaNoCabecalho = leiaute == TLeiauteDANFSe::Retrato;
  r.Add(BandKind::Header, "rlbCabecalho", hCab,
        [d, logo, comLogo, hPref, expandir, areaLogo, logoProporcional, logoNatural, paginaNoCabecalho](BandPainter& b,
                                                                                            BandCtx& ctx) {
          const double w = b.Width();
          if (expandir) {
            if (comLogo) b.Image(areaLogo, logo, logoProporcional, true, logoNatural);
          } else {
            if (comLogo) b.Image({0, 0, 30, 13}, logo);
            // The text keeps 32 free on each side, which clears the 30 wide logo on the left and
            // the 30 wide page number on the right.
            for (size_t i = 0; i < d.prefeitura.size(); ++i)
              b.Memo({32, 0.5 + 3.2 * static_cast<double>(i), w - 64, 3}, i == 0 ? kTit : kVal, d.prefeitura[i],
                     Align::Center);
          }
          if (paginaNoCabecalho) b.Text({w - 30, 0.5, 30, 3}, kLeg, Pagina(ctx), Align::Right);
          double y = std::max(hPref, 14.0);
          for (const auto& bl : d.cabecalho) y += DesenharBloco(&b, y, bl, w);
        });
  // The provider's own logo on the left of its block, sized by the printer's logo size when one is set.
  auto logoPrestador = std::make_shared<QImage>();
  const bool comLogoPrestador = proprios && TDFeReportFortes::CarregarLogo(*logoPrestador, p.Prestador().Logo);
  // Both size settings must be above zero to count; with only one set, the default area of 24 x 16
  // applies.
  const report::RectMm areaPrestador =
      p.TamanhoLogoHeight > 0 && p.TamanhoLogoWidth > 0
          ? report::Px96Rect(2, 2, p.TamanhoLogoWidth, p.TamanhoLogoHeight)
          : report::RectMm{0.6, 0.6, 24, 16};
  for (size_t i = 0; i < d.blocos.size(); ++i) {
    const TBlocoDANFSe bl = d.blocos[i];
    if (i == 0 && leiaute == TLeiauteDANFSe::ISSnet) {
      // The provider band: its logo at the left, the QR code of the link at the right.
      auto logoPr = std::make_shared<QImage>();
      const bool comLogoPr = !d.logoPrestador.empty() && TDFeReportFortes::CarregarLogo(*logoPr, d.logoPrestador);
      const std::string qr = d.qrPrestador;
      // Each picture reserves a 26 wide strip and is drawn 24 x 24 with a margin of 1. A missing
      // one gives its strip back to the text.
      const double esq = comLogoPr ? 26 : 0, dir = qr.empty() ? 0 : 26;
      // Measured with the narrowed width and the left offset that the lambda uses. If either
      // picture is present, the band is at least 26 high so that it fits.
      const double h = std::max(DesenharBloco(nullptr, 0, bl, W - dir, esq), comLogoPr || !qr.empty() ? 26.0 : 0.0);
      r.Add(BandKind::Title, "rlbPrestador", h, [bl, logoPr, comLogoPr, qr, esq, dir](BandPainter& b, BandCtx&) {
        const double w = b.Width();
        // The block's own frame ends before the QR code, so this one encloses the whole band.
        b.Box({0, 0, w, b.Height()});
        if (comLogoPr) b.Image({1, 1, esq - 2, esq - 2}, logoPr);
        if (!qr.empty()) b.Qr({w - dir + 1, 1, dir - 2, dir - 2}, qr);
        DesenharBloco(&b, 0, bl, w - dir, esq);
      });
      continue;
    }
    if (i == 0 && comLogoPrestador) {
      const double x0 = areaPrestador.x + areaPrestador.w + 1;
      // With the default area the fields start at 0.6 + 24 + 1 = 25.6 and the band is at least 0.6
      // + 16 + 0.6 = 17.2 high, so a short block cannot cut the logo off.
      const double h = std::max(DesenharBloco(nullptr, 0, bl, W, x0), areaPrestador.y + areaPrestador.h + 0.6);
      r.Add(BandKind::Title, "rlbBloco0", h, [bl, x0, h, logoPrestador, areaPrestador](BandPainter& b, BandCtx&) {
        DesenharBloco(&b, 0, bl, b.Width(), x0);
        // The block's frame ends with its text; this one reaches the full height when the logo
        // made the band taller.
        b.Box({0, 0, b.Width(), h});
        b.Image(areaPrestador, logoPrestador);
      });
      continue;
    }
    r.Add(BandKind::Title, "rlbBloco" + std::to_string(i), DesenharBloco(nullptr, 0, bl, W),
          [bl](BandPainter& b, BandCtx&) { DesenharBloco(&b, 0, bl, b.Width()); });
  }
  // Services: the description, or one row per item.
  const double hDesc = 4 + (d.discriminacao.empty() ? 0 : TextEngine::Wrap(d.discriminacao, kVal, W - 2).size() *
                                                              TextEngine::LineHeight(kVal)) + 1;
  // The SimplISS print shows the homologation or cancellation mark over the service description;
  // the others over their first summary band.
  const bool marcaNosItens = leiaute == TLeiauteDANFSe::SimplISS && !d.marca.empty();
  // The mark is drawn from 4 to 11, hence the minimum of 12 when it stands here.
  const double hItens = std::max(hDesc, marcaNosItens ? 12.0 : 0.0);
  r.Add(BandKind::Title, "rlbItens", hItens + (d.colunasItens.empty() ? 0 : 3),
        [d, hItens, marcaNosItens](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    // Uses the raised height, so the column headings stay below the mark even when the description
    // is short.
    const double hDesc = hItens;
    b.Box({0, 0, w, b.Height()});
    b.Text({0, 0.4, w, 3}, kTit, d.tituloItens, Align::Center);
    b.Memo({1, 4, w - 2, hDesc - 4}, kVal, d.discriminacao);
    if (marcaNosItens)
      b.Text({0, 4, w, 7}, Font{"Arial", 13, true}, d.marca, Align::Center, report::VAlign::Middle, 0x909090);
    if (!d.colunasItens.empty())
      for (size_t k = 0; k < d.colunasItens.size(); ++k)
        b.Text({w / d.colunasItens.size() * k + 0.6, hDesc, w / d.colunasItens.size(), 3}, kLeg, d.colunasItens[k]);
  });
  if (!d.itens.empty()) {
    // One detail row per item; ctx.row then indexes d.itens, so rows must not exceed its size.
    r.rows = static_cast<int>(d.itens.size());
    // The height is that of a single value line and is the same for each row, however long the
    // description.
    r.Add(BandKind::Detail, "rlbItensServico", TextEngine::LineHeight(kVal) + 0.4, [d](BandPainter& b, BandCtx& ctx) {
      const auto& l = d.itens[static_cast<size_t>(ctx.row)];
      // The width is split by the row's own cell count, which matches the headings only while both
      // have the same number of columns.
      const double cw = b.Width() / static_cast<double>(l.size());
      for (size_t k = 0; k < l.size(); ++k) b.Text({cw * k + 0.6, 0.2, cw - 1.2, 3}, kVal, l[k]);
    });
  }
  if (leiaute == TLeiauteDANFSe::SimplISS && !d.resumo.empty()) {
    // SimplISS: values, classification, other data and construction in one
    // band, 240 units high, 272 with the construction block; the page number
    // beside the classification's title.
    const std::vector<TBlocoDANFSe> blocos = d.resumo;
    bool obra = false;
    double soma = 0;
    for (const auto& bl : blocos) {
      soma += DesenharBloco(nullptr, 0, bl, W);
      obra = obra || bl.titulo == "DETALHAMENTO ESPECIFICO DA CONSTRUÇÃO CIVIL";
    }
    // The height is a minimum, not a fixed size: blocks that need more room stretch the band.
    const double h = std::max(soma, report::px96(obra ? 272 : 240));
    r.Add(BandKind::Summary, "rlbISSQN", h, [blocos, h](BandPainter& b, BandCtx& ctx) {
      double y = 0;
      for (size_t i = 0; i < blocos.size(); ++i) {
        // Measured before drawing so that the next block's position is known; the height does not
        // depend on y.
        const double alto = DesenharBloco(nullptr, y, blocos[i], b.Width());
        if (blocos[i].titulo == "ENQUADRAMENTO DO SERVIÇO")
          b.Text({b.Width() - 30.6, y + 0.3, 30, 3}, kLeg, Pagina(ctx), Align::Right);
        DesenharBloco(&b, y, blocos[i], b.Width());
        y += alto;
      }
      // Frames the full band, since the blocks may end above the minimum height.
      b.Box({0, 0, b.Width(), h});
    });
  } else {
    for (size_t i = 0; i < d.resumo.size(); ++i) {
      const TBlocoDANFSe bl = d.resumo[i];
      // Only the first summary band is stamped. At least 9 of height leaves room for the mark,
      // which is drawn from 1 to 8.
      const bool marca = i == 0 && !d.marca.empty() && !marcaNosItens;
      const std::string m = d.marca;
      const double h = std::max(DesenharBloco(nullptr, 0, bl, W), marca ? 9.0 : 0.0);
      r.Add(BandKind::Summary, "rlbResumo" + std::to_string(i), h, [bl, marca, m](BandPainter& b, BandCtx&) {
        DesenharBloco(&b, 0, bl, b.Width());
        if (marca)
          b.Text({0, 1, b.Width(), 7}, Font{"Arial", 13, true}, m, Align::Center, report::VAlign::Middle, 0x909090);
      });
    }
  }
  if (d.resumo.empty() && !d.marca.empty() && !marcaNosItens)
    r.Add(BandKind::Summary, "rbMarca", 9, [m = d.marca](BandPainter& b, BandCtx&) {
      b.Text({0, 1, b.Width(), 7}, Font{"Arial", 13, true}, m, Align::Center, report::VAlign::Middle, 0x909090);
    });
  {
    // With a QR code the memo narrows to 610 form pixels (643 in the SimplISS layout) and the code stands
    // 90 x 90 at left 648, top 3.
    const double wm = d.qrCode.empty()                          ? W - 2
                      : leiaute == TLeiauteDANFSe::SimplISS ? report::px96(643)
                                                                : report::px96(610);
    // The memo starts under a title of about 4 and wraps at the same wm it is drawn with. The QR
    // code ends at 93 form pixels, about 24.6 mm at 96 per inch, so the minimum of 28 keeps it
    // inside the frame; without it 8 is enough.
    const double h = std::max(4 + TextEngine::Wrap(d.outrasInformacoes, kVal, wm).size() * TextEngine::LineHeight(kVal) + 1,
                              d.qrCode.empty() ? 8.0 : 28.0);
    r.Add(BandKind::Summary, "rbOutrasInformacoes", h, [d, wm, h](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Box({0, 0, w, h});
      b.Text({0.6, 0.3, w, 3}, kTit, d.tituloOutras);
      b.Memo({1, 3.8, wm, h - 4}, kVal, d.outrasInformacoes);
      if (!d.qrCode.empty()) b.Qr(report::Px96Rect(648, 3, 90, 90), d.qrCode);
    });
  }
  const std::string usuario = p.Usuario, rodape = d.rodape, site = d.site;
  if (d.rodapeImpressao)
    r.Add(BandKind::Summary, "RLBand1", site.empty() ? 4 : 7, [usuario, rodape, site](BandPainter& b, BandCtx&) {
      if (!site.empty()) b.Text({0, 3.8, b.Width(), 3}, kLeg, site, Align::Center);
      if (!usuario.empty())
        b.Text({0, 0.5, b.Width() / 2, 3}, kLeg,
               "DATA / HORA DA IMPRESSÃO: " + TextoDataHora(NowLocal()) + " - " + usuario);
      if (!rodape.empty()) b.Text({b.Width() / 2, 0.5, b.Width() / 2, 3}, kLeg, rodape, Align::Right);
    });
  if (p.ImprimeCanhoto && leiaute == TLeiauteDANFSe::SimplISS) {
    // Its stub names the provider as printed in its provider band (no fantasy-name fallback).
    const std::string nome = p.Prestador().RazaoSocial;
    // The frames start at 2 and are 14 high, filling the 16 exactly, under a dashed line at 1.
    // Three quarters of the width hold the receipt, the last quarter the number and the
    // verification code.
    r.Add(BandKind::Summary, "rlbCanhoto", 16, [d, nome](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Line(0, 1, w, 1, 0.2, report::Dash::Dashed);
      b.Box({0, 2, w * 0.75, 14});
      b.Text({0.6, 2.5, w * 0.75 - 1.2, 3}, kLeg,
             "Recebi(emos) de " + nome + " os serviços constantes da Nota Fiscal de Serviço Eletrônica.");
      b.Text({0.6, 7, w * 0.3, 3}, kLeg, "Data");
      b.Text({0.6, 11, w * 0.3, 3}, kVal, "_______ / _______ / __________");
      b.Text({w * 0.35, 11, w * 0.4, 3}, kLeg, "Assinatura do Recebedor");
      b.Box({w * 0.75, 2, w * 0.25, 14});
      b.Text({w * 0.75 + 0.6, 2.5, w * 0.25 - 1.2, 3}, kLeg, "NÚMERO DA NOTA FISCAL");
      b.Text({w * 0.75 + 0.6, 5.5, w * 0.25 - 1.2, 4}, kTit, d.numeroCanhoto, Align::Center);
      b.Text({w * 0.75 + 0.6, 9.5, w * 0.25 - 1.2, 3}, kLeg, "Certificação");
      b.Text({w * 0.75 + 0.6, 12, w * 0.25 - 1.2, 3}, kVal, d.certificacao, Align::Center);
    });
  } else if (p.ImprimeCanhoto) {
    // For ISSnet this is the name cut by PrestadorMunicipal; for the portrait layout it is the
    // company name, or the trade name when that is empty.
    const std::string nome = d.nomeCanhoto;
    r.Add(BandKind::Summary, "rlbCanhoto", 16, [d, nome](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Line(0, 1, w, 1, 0.2, report::Dash::Dashed);
      b.Box({0, 2, w * 0.75, 14});
      b.Text({0.6, 2.5, w * 0.75, 3}, kLeg,
             "Recebi(emos) de " + nome + " os serviços constantes da Nota Fiscal Eletronica de Serviço  (NFSe) ao lado.");
      b.Text({0.6, 6, w * 0.75, 3}, kLeg, d.canhoto);
      b.Text({0.6, 9.5, w * 0.3, 3}, kLeg, "DATA");
      b.Text({0.6, 12, w * 0.3, 3}, kVal, "_______ / _______ / __________");
      b.Text({w * 0.35, 12, w * 0.4, 3}, kLeg, "Identificação e Assinatura do Recebedor");
      b.Box({w * 0.75, 2, w * 0.25, 14});
      b.Text({w * 0.75 + 0.6, 2.5, w * 0.25, 3}, kLeg, "Número da Nota");
      b.Text({w * 0.75 + 0.6, 7, w * 0.25 - 1.2, 4}, kTit, d.numeroCanhoto, Align::Center);
    });
  }
  report::Document doc = r.Build();
  // InfoPDF must come after this copy: it replaces the title "NFS-e: ..." set on the report and
  // adds the keywords, which the assignment would otherwise overwrite.
  doc.info = r.info;
  InfoPDF(doc.info, n);
  return doc;
}

}  // namespace quinvo::prints
