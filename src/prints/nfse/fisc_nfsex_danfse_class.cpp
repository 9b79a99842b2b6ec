/*
 * Turns NFS-e notes into DANFSe pages and sends them to the preview or printer, to PDF files or to
 * a byte string. The printer and the NFS-e component point at each other, and the code keeps both
 * links in step when either changes or dies. A print call first fills the provider data and the
 * configured provider, then builds each note's pages with the national or a municipal generator,
 * and last sets the document information. The national layout works in two stages, first texts and
 * then bands measured and painted from them. Generators may write defaults into the note they
 * print.
 */
#include "prints/nfse/fisc_nfsex_danfse_class.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <QImage>

#include "dfe/base/access_key.h"
#include "dfe/codes/conversions.h"
#include "dfe/validators/formatters.h"
#include "nfse/model/code_tables.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/report/text_engine.h"
#include "prints/nfse/danfse_municipal.h"
#include "prints/report_base/band_names.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/fisc_dfe_danfe_report.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using namespace nfse;
namespace fv = dfe::FiscValidador;

// ---- Print base ----

TFiscNFSeXDANFSeClass::TFiscNFSeXDANFSeClass(TComponent* AOwner)
    : TFiscDFeReport(AOwner), FPrestador(new TPrestadorConfig(this)), FTomador(new TTomadorConfig(this)) {
  // The component may be destroyed before this printer. The notification then clears the raw
  // pointer, so that neither the destructor nor a later print call follows it into freed memory.
  FAviso = TComponent::AddFreeNotification([this](TComponent* c) {
    if (FFiscNFSe && c == static_cast<TComponent*>(FFiscNFSe)) FFiscNFSe = nullptr;
  });
}

// The notification is removed first because its lambda captures this object. The component's link
// back is cleared only if it still points here, since another printer may have taken the place in
// the meantime.
TFiscNFSeXDANFSeClass::~TFiscNFSeXDANFSeClass() {
  TComponent::RemoveFreeNotification(FAviso);
  if (FFiscNFSe && FFiscNFSe->DANFSE() == this) FFiscNFSe->SetDANFSE(nullptr);
}

// A null value unlinks; a component of another type throws before any state changes. The new
// pointer is stored before SetDANFSE is called on either side, so a call that comes back here with
// the same component stops at the equality test instead of going round again.
void TFiscNFSeXDANFSeClass::SetFiscNFSe(TComponent* Value) {
  auto* c = dynamic_cast<TFiscNFSeX*>(Value);
  if (Value == FFiscNFSe) return;
  if (Value && !c) throw Exception("FiscDANFSeX.FiscNFSe deve ser do tipo TFiscNFSeX");
  TFiscNFSeX* antigo = FFiscNFSe;
  FFiscNFSe = c;
  if (antigo && antigo->DANFSE() == this) antigo->SetDANFSE(nullptr);
  if (c) c->SetDANFSE(this);
}

nfse::IFiscNFSeX* TFiscNFSeXDANFSeClass::ComponenteLigado() const { return FFiscNFSe; }

// An interface that is not a TFiscNFSeX becomes null in the cast, so this path unlinks where
// SetFiscNFSe would throw for a wrong type.
void TFiscNFSeXDANFSeClass::LigarComponente(nfse::IFiscNFSeX* c) { SetFiscNFSe(dynamic_cast<TFiscNFSeX*>(c)); }

// Builds the PDF folder from the provider of the first note and the component's file settings.
// With no component or no notes there is nothing to derive it from, and the path comes back
// unchanged.
std::string TFiscNFSeXDANFSeClass::SepararPathPDF(const std::string& aPath) {
  if (!FFiscNFSe || FFiscNFSe->NotasFiscais().Count() == 0) return aPath;
  const TNFSe& n = FFiscNFSe->NotasFiscais().Items(0).NFSe();
  auto& arq = FFiscNFSe->Configuracoes().Arquivos();
  std::string cnpj, ie;
  // Letters are kept along with digits and made upper case, because a CNPJ may be alphanumeric:
  // "12.abc.345/01de-35" becomes "12ABC34501DE35". The cast to unsigned char is required, as
  // isalnum and toupper are undefined for negative char values.
  for (char ch : n.Prestador.IdentificacaoPrestador.CpfCnpj)
    if (std::isalnum(static_cast<unsigned char>(ch))) cnpj += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // Here digits alone survive, so a textual registration such as "ISENTO" gives an empty string.
  for (char ch : n.Prestador.IdentificacaoPrestador.InscricaoEstadual)
    if (std::isdigit(static_cast<unsigned char>(ch))) ie += ch;
  // The date handed to GetPath is the note's emission date or the current time, depending on
  // EmissaoPathNFSe, so the same note can be filed under another date when it is printed again
  // later.
  return arq.GetPath(aPath, arq.AdicionarLiteral ? FFiscNFSe->GetNomeModeloDFe() : "", cnpj, ie,
                     arq.EmissaoPathNFSe ? n.DataEmissao : NowLocal());
}

// The base class has no output of its own: each of these four throws its own name until a derived
// printer overrides it.
void TFiscNFSeXDANFSeClass::VisualizarDANFSe(const TNFSe*) { throw Exception("VisualizarDANFSe"); }
void TFiscNFSeXDANFSeClass::ImprimirDANFSe(const TNFSe*) { throw Exception("ImprimirDANFSe"); }
void TFiscNFSeXDANFSeClass::ImprimirDANFSePDF(const TNFSe*) { throw Exception("ImprimirDANFSePDF"); }
void TFiscNFSeXDANFSeClass::ImprimirDANFSePDF(std::string&, const TNFSe*) { throw Exception("ImprimirDANFSePDF"); }

// Runs at the start of each print method and acts as its guard as well: without a component it
// throws here, so the code after it can use FiscNFSe() directly. The operation text only completes
// that message.
void TFiscNFSeXDANFSeClass::SetDadosPrestador(const std::string& operacao) {
  // Without a component there is no note list to read; an empty list gives
  // its own index error.
  if (!FFiscNFSe) throw Exception("Nenhuma NFS-e carregada para " + operacao + ".");
  // The provider is read from the first note even when several are printed in one call.
  const TDadosPrestador& p = FFiscNFSe->NotasFiscais().Items(0).NFSe().Prestador;
  const auto& e = FFiscNFSe->Configuracoes().Geral().Emitente;
  const auto& d = e.DadosEmitente;
  // The choice is made field by field: the note's value wins and the configured issuer fills a
  // blank. A note with a name but no telephone keeps its name and gets the configured telephone.
  // If both are empty the field is cleared, so nothing remains from an earlier print.
  auto ou = [](const std::string& a, const std::string& b) { return a.empty() ? b : a; };
  auto& t = *FPrestador;
  t.RazaoSocial = ou(p.RazaoSocial, e.RazSocial);
  t.CNPJ = ou(p.IdentificacaoPrestador.CpfCnpj, e.CNPJ);
  t.InscricaoMunicipal = ou(p.IdentificacaoPrestador.InscricaoMunicipal, e.InscMun);
  t.InscricaoEstadual = ou(p.IdentificacaoPrestador.InscricaoEstadual, d.InscricaoEstadual);
  t.NomeFantasia = ou(p.NomeFantasia, d.NomeFantasia);
  t.Endereco = ou(p.Endereco.Endereco, d.Endereco);
  t.Numero = ou(p.Endereco.Numero, d.Numero);
  t.Complemento = ou(p.Endereco.Complemento, d.Complemento);
  t.Bairro = ou(p.Endereco.Bairro, d.Bairro);
  t.CEP = ou(p.Endereco.CEP, d.CEP);
  t.UF = ou(p.Endereco.UF, d.UF);
  t.Municipio = ou(p.Endereco.xMunicipio, d.Municipio);
  t.CodigoMunicipio = ou(p.Endereco.CodigoMunicipio, d.CodigoMunicipio);
  t.Fone = ou(p.Contato.Telefone, d.Telefone);
  t.EMail = ou(p.Contato.Email, d.Email);
}

void TFiscNFSeXDANFSeClass::SetDadosTomador(const TNFSe& n) {
  auto& t = *FTomador;
  // Unlike the provider data, an empty value in the note leaves the field as it stands, so texts
  // set on the taker configuration beforehand still count when the note lacks them.
  auto se = [](std::string& alvo, const std::string& v) {
    if (!v.empty()) alvo = v;
  };
  se(t.InscricaoEstadual, n.Tomador.IdentificacaoTomador.InscricaoEstadual);
  se(t.InscricaoMunicipal, n.Tomador.IdentificacaoTomador.InscricaoMunicipal);
  se(t.Endereco, n.Tomador.Endereco.Endereco);
  se(t.Complemento, n.Tomador.Endereco.Complemento);
  se(t.Fone, n.Tomador.Contato.Telefone);
  se(t.Email, n.Tomador.Contato.Email);
}

// Needs a linked component and a valid index. The print methods call it after SetDadosPrestador,
// which has already thrown if there is no component.
void TFiscNFSeXDANFSeClass::SetDadosTomador(int Index) {
  SetDadosTomador(FFiscNFSe->NotasFiscais().Items(Index).NFSe());
}

// ---- National layout: the texts ----

namespace {

std::string Dinheiro(double v) { return "R$ " + FormatarComMascara(v, ",0.00"); }
// Zero and negative amounts both become a dash; use Dinheiro where a zero has to be shown as
// money.
std::string DinheiroOuTraco(double v) { return v > 0 ? Dinheiro(v) : "-"; }
std::string Perc(double v) { return FormatarComMascara(v, ",0.00") + "%"; }
std::string PercOuTraco(double v) { return v > 0 ? Perc(v) : "-"; }

// Counted in characters of the UTF-8 text.
std::string Cortar(const std::string& s, size_t n) {
  // The size comparison is in bytes but only tells whether something was cut off. The dots come on
  // top of the limit, so a limit of 65 can give 68 characters. The view refers to the argument's
  // text and is therefore copied before the dots are added.
  const std::string_view corte = text::FirstChars(s, n);
  return corte.size() < s.size() ? std::string(corte) + "..." : s;
}

// An empty complement drops out together with its comma: "Rua A", "10", "" and "Centro" give "Rua
// A, 10, Centro". The cut at 77 leaves room for the three dots within 80 characters.
std::string Endereco(const std::string& l, const std::string& n, const std::string& c, const std::string& b) {
  return Cortar(l + ", " + n + ", " + (c.empty() ? "" : c + ", ") + b, 77);
}

// A NIF takes precedence and is printed as it stands; the CNPJ/CPF mask is applied only when there
// is none.
std::string Documento(const std::string& nif, const std::string& doc) {
  return !nif.empty() ? nif : fv::FormatarCNPJouCPF(doc);
}

std::string Troca(std::string s, const std::string& de, const std::string& para) {
  // An empty search text matches at each position, and the loop would keep inserting without end.
  // This is an ordinary case, because the line-break marker is empty when no provider is linked.
  if (de.empty()) return s;
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not replaced again.
  for (size_t at = s.find(de); at != std::string::npos; at = s.find(de, at + para.size())) s.replace(at, de.size(), para);
  return s;
}

const char* TextoOptante(TOptanteSN o) {
  return o == osnNaoOptante ? "Não Optante" : o == osnOptanteMEI ? "Optante - Microempreendedor Individual (MEI)"
                                                                 : "Optante - MicroEmpresa EPP";
}

// The assessment regime applies to the ME/EPP option alone; the other options print a dash
// whatever RegimeApuracaoSN holds.
std::string Regime(const TNFSe& n) {
  if (n.OptanteSN != osnOptanteMEEPP) return "-";
  return n.RegimeApuracaoSN == raFederaisMunicipalpeloSN ? "Federais e Municipal pelo SN"
         : n.RegimeApuracaoSN == raFederaisSN            ? "Federais pelo SN"
                                                         : "Federais e Municipal fora SN";
}

std::string RegimeEspecial(TnfseRegimeEspecialTributacao r) {
  static const std::pair<TnfseRegimeEspecialTributacao, const char*> k[] = {
      {retMicroempresaMunicipal, "Microempresa Municipal"}, {retEstimativa, "Estimativa"},
      {retSociedadeProfissionais, "Sociedade Profissionais"}, {retCooperativa, "Cooperativa"},
      {retOutros, "Outros"}, {retISSQNAutonomos, "Autonomos"}, {retNotarioRegistrador, "Notario Registrador"}};
  // A regime missing from the table falls through to "Nenhum", so a new enum value needs an entry
  // here to be printed.
  for (const auto& [v, t] : k)
    if (v == r) return t;
  return "Nenhum";
}


// An amount wins over a percentage, and the zero text appears when neither is positive. With v =
// 120 and p = 13 the amount is printed; with v = 0 and p = 13 the percentage is.
std::string Tributo(double v, double p) {
  if (v > 0) return Dinheiro(v);
  if (p > 0) return FormatarComMascara(p, ",0.00") + " %";
  return "R$ 0,00";
}

}  // namespace

// Produces the texts without drawing anything or changing the note. The order of the pairs is part
// of the layout, because Bloco fills its rows from left to right in that order; inserting a pair
// shifts those after it. The parameter quebra is the provider's line-break marker and may be
// empty.
TDadosDANFSeNacional DadosDANFSeNacional(const TFiscNFSeXDANFSeRL& p, const TNFSe& n, const std::string& quebra) {
  TDadosDANFSeNacional d;
  const auto& inf = n.infNFSe;
  const auto& val = n.Servico.Valores;
  d.municipio = "Município: " + inf.xLocEmi + "/" + inf.UFLocEmi;
  d.ambienteGerador = "Ambiente Gerador: " + ambGerToDesc(inf.ambGer);
  // Only an explicit snNao reads as homologação; any other value prints as production.
  d.tipoAmbiente = std::string("Tipo Ambiente: ") + (n.Producao == snNao ? "Homologação" : "Produção");
  d.qrCode = n.Link;
  // The access key is printed only when it has exactly 50 characters, otherwise the verification
  // code takes its place. A competence date that was not set gives a blank instead of the zero
  // date.
  d.ide = {{"NÚMERO DA NFS-E", n.Numero},
           {"COMPETÊNCIA DA NFS-E", n.Competencia > dfe::TDateTime{} ? TextoData(n.Competencia) : ""},
           {"DATA E HORA DA EMISSÃO DA NFS-E", TextoDataHora(n.DataEmissao)},
           {"NÚMERO DA DPS", n.IdentificacaoRps.Numero},
           {"SÉRIE DA DPS", n.IdentificacaoRps.Serie},
           {"DATA E HORA DA EMISSÃO DA DPS", TextoDataHora(n.DataEmissaoRps)},
           {"CHAVE DE ACESSO DA NFS-E", n.ChaveAcesso.size() == 50 ? n.ChaveAcesso : n.CodigoVerificacao},
           {"EMITENTE DA NFS-E", n.tpEmit == tePrestador  ? "Prestador do Serviço"
                                 : n.tpEmit == teTomador ? "Tomador do Serviço"
                                                         : "Intermediário do Serviço"},
           {"SITUAÇÃO DA NFS-E", cStatToDesc(inf.cStat)},
           {"FINALIDADE", finNFSeToDesc(n.IBSCBS.finNFSe)}};
  const auto& e = inf.emit;
  // The issuer comes from the infNFSe group, except for the municipality code and the Simples
  // Nacional texts, which come from the note itself.
  d.emitente = {{"CNPJ / CPF / NIF", Documento(e.Identificacao.Nif, e.Identificacao.CpfCnpj)},
                {"Inscrição Municipal", e.Identificacao.InscricaoMunicipal},
                {"Telefone", fv::FormatarFone(e.Contato.Telefone)},
                {"Nome / Nome Empresarial", Cortar(e.RazaoSocial, 65)},
                {"Endereço", Endereco(e.Endereco.Endereco, e.Endereco.Numero, e.Endereco.Complemento, e.Endereco.Bairro)},
                {"E-mail", e.Contato.Email},
                {"Município / Sigla UF", e.Endereco.xMunicipio + "/" + e.Endereco.UF},
                {"Código IBGE / CEP", n.Prestador.Endereco.CodigoMunicipio + " / " + fv::FormatarCEP(e.Endereco.CEP)},
                {"Simples Nacional na Data de Competência", TextoOptante(n.OptanteSN)},
                {"Regime de Apuração Tributária pelo SN", Regime(n)}};
  const auto& t = n.Tomador;
  // A blank municipality code is taken as an address abroad. The postal code is then printed
  // without the CEP mask and marked, for example "10115 (ext)".
  d.tomador = {{"CNPJ / CPF / NIF", Documento(t.IdentificacaoTomador.Nif, t.IdentificacaoTomador.CpfCnpj)},
               {"Inscrição Municipal", t.IdentificacaoTomador.InscricaoMunicipal},
               {"Telefone", fv::FormatarFone(t.Contato.Telefone)},
               {"Nome / Nome Empresarial", Cortar(t.RazaoSocial, 65)},
               {"Endereço", Endereco(t.Endereco.Endereco, t.Endereco.Numero, t.Endereco.Complemento, t.Endereco.Bairro)},
               {"E-mail", t.Contato.Email},
               {"Município / Sigla UF", t.Endereco.xMunicipio + "/" + t.Endereco.UF},
               {"Código IBGE / CEP", !Aparar(t.Endereco.CodigoMunicipio).empty()
                                         ? t.Endereco.CodigoMunicipio + " / " + fv::FormatarCEP(t.Endereco.CEP)
                                         : t.Endereco.CEP + " (ext)"}};
  const auto& ds = n.IBSCBS.dest;
  // The name alone decides whether this party counts as identified. Without it the list stays
  // empty and the page shows a one-line notice; the intermediary below follows the same rule.
  d.destinatarioIdentificado = !ds.xNome.empty();
  if (d.destinatarioIdentificado)
    d.destinatario = {{"CNPJ / CPF / NIF", Documento(ds.NIF, ds.CNPJCPF)},
                      {"Inscrição Municipal", ds.IM},
                      {"Telefone", fv::FormatarFone(ds.fone)},
                      {"Nome / Nome Empresarial", Cortar(ds.xNome, 65)},
                      {"Endereço", Endereco(ds.ender.xLgr, ds.ender.nro, ds.ender.xCpl, ds.ender.xBairro)},
                      {"E-mail", ds.email},
                      {"Município / Sigla UF", ds.ender.DescricaoMunicipio + "/" + ds.ender.endNac.UF},
                      {"Código IBGE / CEP",
                       std::to_string(ds.ender.endNac.cMun) + " / " + fv::FormatarCEP(ds.ender.endNac.CEP)}};
  const auto& im = n.Intermediario;
  d.intermediarioIdentificado = !im.RazaoSocial.empty();
  if (d.intermediarioIdentificado)
    d.intermediario = {{"CNPJ / CPF / NIF", Documento(im.Identificacao.Nif, im.Identificacao.CpfCnpj)},
                       {"Inscrição Municipal", im.Identificacao.InscricaoMunicipal},
                       {"Telefone", fv::FormatarFone(im.Contato.Telefone)},
                       {"Nome / Nome Empresarial", Cortar(im.RazaoSocial, 65)},
                       {"Endereço", Endereco(im.Endereco.Endereco, im.Endereco.Numero, im.Endereco.Complemento,
                                             im.Endereco.Bairro)},
                       {"E-mail", im.Contato.Email},
                       {"Município / Sigla UF", im.Endereco.xMunicipio + "/" + im.Endereco.UF},
                       {"Código IBGE / CEP", im.Endereco.CodigoMunicipio + " / " + fv::FormatarCEP(im.Endereco.CEP)}};
  // Service.
  const std::string& item = n.Servico.ItemListaServico;
  // Characters 1-2, 3-4 and 5-6 joined by dots, whatever the code's length.
  auto pedaco = [&item](size_t de) { return de < item.size() ? item.substr(de, 2) : std::string(); };
  // Code "010701" becomes "01.07.01", and with municipal code "123" it ends up as "01.07.01/123".
  // The length check in pedaco matters because substr throws when it starts beyond the end of a
  // short code.
  std::string codigo = pedaco(0) + "." + pedaco(2) + "." + pedaco(4);
  if (!n.Servico.CodigoTributacaoMunicipio.empty()) codigo += "/" + n.Servico.CodigoTributacaoMunicipio;
  // A zero country gets the same default that GerarDANFSeNacional writes into the note. It is
  // repeated here so that the texts come out the same when this function is called on its own with
  // a const note.
  const int pais = n.Servico.CodigoPais == 0 ? 1058 : n.Servico.CodigoPais;
  // The second pair has no caption because the block is laid out two to a row: it sits beside the
  // tax code as its description. The municipal text is preferred over the national one.
  d.servico = {{"Código de Tributação Nacional / Municípal", codigo},
               {"", !inf.xTribMun.empty() ? inf.xTribMun : inf.xTribNac},
               {"Código NBS", n.Servico.CodigoNBS},
               {"Local da Prestação / Sigla UF / País",
                n.Servico.MunicipioPrestacaoServico + " / " + CodigoPaisToSiglaISO(pais)}};
  IFiscNFSeXProvider* prov = p.FiscNFSe() ? p.FiscNFSe()->Provider() : nullptr;
  // Itemised output needs a provider that asks for it. Without a component or a provider the
  // service is printed as a single description.
  d.detalhar = prov && prov->ConfigGeral().DetalharServico;
  if (!d.detalhar) {
    d.servico.emplace_back("Descrição do Serviço", n.Servico.Discriminacao);
  } else {
    auto v = [](double x) { return FormatarComMascara(x, ",0.00"); };
    // These headings and the cells of each row below must agree in number and order, since the
    // column widths are computed from each list's own size. The page code also relies on the
    // description being at index 1, the cell it lets grow.
    d.colunasItens = {"Qtde", "Descrição", "Valor Unitário", "Valor do Serviço", "Base Cálc. (%)", "Valor ISS"};
    for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
      const auto& it = n.Servico.ItemServico[i];
      d.itens.push_back({v(it.Quantidade), it.Descricao, v(it.ValorUnitario), v(it.ValorTotal), v(it.BaseCalculo),
                         v(it.ValorISS)});
    }
  }
  // Municipal taxation.
  const auto& tm = val.tribMun;
  // Indexed by the immunity type, which the lookup below caps at 6, the last entry, so a larger
  // value cannot read past the table.
  static const char* const kImun[] = {"-", "Imunidade", "Patrimonio", "Templos", "Patrimonio Partidos", "Livros",
                                      "Fonogramas"};
  double deducoes = 0;
  for (int i = 0; i < val.DocDeducao.Count(); ++i) deducoes += val.DocDeducao[i].vDeducaoReducao;
  // The declared total is used only when the documents add up to zero. Documents of 100 and 50
  // give 150 even if ValorDeducoes says 200; without documents the result is 200.
  if (deducoes == 0) deducoes = val.ValorDeducoes;
  std::string incid = "Nenhum";
  if (!inf.xLocIncid.empty()) {
    incid = inf.xLocIncid + " / " + inf.UFLocIncid;
    // The country is added only when a result country is given, and only after a named place of
    // incidence; otherwise the text stays "Nenhum".
    if (tm.cPaisResult > 0) incid += " / " + CodigoPaisToSiglaISO(tm.cPaisResult);
  }
  static const char* const kBM[] = {"Isenção", "Redução da BC (em porcentagem)", "Redução da BC (em valor)",
                                    "Alíquota Diferenciada"};
  // The benefit type from infNFSe has priority, and the one in the note's own taxation group fills
  // in when it is blank.
  std::string bm = Aparar(inf.valores.tpBM);
  if (bm.empty()) bm = tpBMToStr(tm.tpBM);
  // Type "2" selects index 1, the reduction by percentage. The test for one character between '1'
  // and '4' keeps the index inside the four entries; anything else prints a dash.
  const std::string beneficio = bm.size() == 1 && bm[0] >= '1' && bm[0] <= '4' ? kBM[bm[0] - '1'] : "-";
  d.municipal = {
      {"Tipo de Tributação do ISSQN", tm.tribISSQN == tiOperacaoTributavel ? "Operação Tributável"
                                      : tm.tribISSQN == tiImunidade        ? "Imunidade"
                                      : tm.tribISSQN == tiExportacao       ? "Exportação"
                                                                           : "Não Incidência"},
      {"Tipo de Imunidade do ISSQN", kImun[std::min<size_t>(tm.tpImunidade, 6)]},
      {"BC ISSQN", DinheiroOuTraco(inf.valores.BaseCalculo)},
      {"Suspensão da Exigibilidade do ISSQN", tm.tpSusp == tsDecisaoJudicial ? "Decisão Judicial"
                                              : tm.tpSusp == tsProcessoAdm   ? "Processo Administrativo"
                                                                             : "Não"},
      {"Desconto Incondicionando", DinheiroOuTraco(val.DescontoIncondicionado)},
      {"Alíquota Aplicada", PercOuTraco(inf.valores.Aliquota)},
      {"Município / Sigla UF / Pais de Incidência do ISSQN", incid},
      {"Núm. do Processo Suspensão", tm.nProcesso.empty() ? "-" : tm.nProcesso},
      {"Total Deduções/Reduções", DinheiroOuTraco(deducoes)},
      {"Retenção do ISSQN", tm.tpRetISSQN == trRetidoPeloTomador         ? "Retido Pelo Tomador"
                            : tm.tpRetISSQN == trRetidoPeloIntermediario ? "Retido Pelo Intermediário"
                                                                         : "Não Retido"},
      {"Regime Especial de Tributação", RegimeEspecial(n.RegimeEspecialTributacao)},
      {"Beneficio Municipal", beneficio},
      {"Cálculo do BM", DinheiroOuTraco(inf.valores.vCalcBM)},
      {"ISSQN Apurado", DinheiroOuTraco(inf.valores.ValorIss)}};
  // Federal taxation.
  const auto& tf = val.tribFed;
  // Withheld PIS and COFINS are shown inside the social contributions and their own lines get
  // dashes, so the same amount does not appear twice. With CSLL 10, PIS 6.50 and COFINS 30, the
  // withheld case shows 46.50 and two dashes; otherwise the three amounts appear separately.
  const bool retido = tf.tpRetPisCofins == trpcRetido;
  d.federal = {{"IRRF", DinheiroOuTraco(tf.vRetIRRF)},
               {"Contribuição Previdenciária-Retida", DinheiroOuTraco(tf.vRetCP)},
               {"Contribuições Sociais-Retidas", DinheiroOuTraco(retido ? tf.vRetCSLL + tf.vPis + tf.vCofins : tf.vRetCSLL)},
               {"Descrição Contrib. Sociais-Retidas", tpRetPisCofinsToDesc(tf.tpRetPisCofins)},
               {"PIS - Débito Apuração Própria", retido ? "-" : DinheiroOuTraco(tf.vPis)},
               {"COFINS-Débito Apuração Própria", retido ? "-" : DinheiroOuTraco(tf.vCofins)}};
  // IBS / CBS.
  const auto& g = n.IBSCBS.valores.trib.gIBSCBS;
  // The classification comes from the note's own IBSCBS group, while the bases, rates and totals
  // below are read from this one, inside infNFSe.
  const auto& ri = inf.IBSCBS;
  const auto& uf = ri.valores.uf;
  const auto& mun = ri.valores.mun;
  const auto& fed = ri.valores.fed;
  const auto& tot = ri.totCIBS;
  auto num = [](double v) { return FormatarComMascara(v, ",0.00") + "%"; };
  // Where several rates share one field, their sum only tests whether there is something to print.
  // If just the CBS reduction is 60, all three rates are shown, the two zeros included, so the
  // position still tells which rate is which.
  d.ibscbs = {
      {"CST / cClassTrib", g.CST != dfe::cstNenhum ? dfe::CSTIBSCBSToStr(g.CST) + " / " + g.cClassTrib : "-"},
      {"Indicador de Operação / Código IBGE Incidência / Município Incidência / Sigla UF",
       !n.IBSCBS.cIndOp.empty() ? n.IBSCBS.cIndOp + " / " + std::to_string(ri.cLocalidadeIncid) + " / " +
                                      ri.xLocalidadeIncid + "/" + ri.UFLocalidadeIncid
                                : "-"},
      {"Exclusões e Reduções da BC", DinheiroOuTraco(val.DescontoIncondicionado + ri.valores.vCalcReeRepRes +
                                                     inf.valores.ValorIss + tf.vPis + tf.vCofins)},
      {"BC após Exclusões e Reduções", DinheiroOuTraco(ri.valores.vBC)},
      {"Red. Alíquota IBS / Red. Alíquota CBS", uf.pRedAliqUF + mun.pRedAliqMun + fed.pRedAliqCBS > 0
                                                    ? num(uf.pRedAliqUF) + " " + num(mun.pRedAliqMun) + " " +
                                                          num(fed.pRedAliqCBS)
                                                    : "-"},
      {"Alíq. - IBS UF / IBS Mun", uf.pIBSUF + mun.pIBSMun > 0 ? num(uf.pIBSUF) + " " + num(mun.pIBSMun) : "-"},
      {"Alíq. Efetiva Estadual - IBS", PercOuTraco(uf.pAliqEfetUF)},
      {"Alíq. Efetiva Municípal - IBS", PercOuTraco(mun.pAliqEfetMun)},
      {"Valor Apurado Estadual - IBS", DinheiroOuTraco(tot.gIBS.gIBSUFTot.vIBSUF)},
      {"Valor Apurado Municipal - IBS", DinheiroOuTraco(tot.gIBS.gIBSMunTot.vIBSMun)},
      {"Valor Total Apurado - IBS", DinheiroOuTraco(tot.gIBS.vIBSTot)},
      {"Alíquota - CBS", PercOuTraco(fed.pCBS)},
      {"Alíq. Efetiva - CBS", PercOuTraco(fed.pAliqEfetCBS)},
      {"Valor Total Apurado - CBS", DinheiroOuTraco(tot.gCBS.vCBS)}};
  // The last line uses Dinheiro, so unlike its neighbours it shows a zero as an amount. A vTotNF
  // of zero counts as absent and the net value of the service is used in its place.
  d.total = {{"Valor da Operação / Serviço", DinheiroOuTraco(val.ValorServicos)},
             {"Desconto Condicionado", DinheiroOuTraco(val.DescontoCondicionado)},
             {"Desconto Incondicionado", DinheiroOuTraco(val.DescontoIncondicionado)},
             {"Total das Retenções (ISSQN / Federais)", DinheiroOuTraco(inf.valores.vTotalRet)},
             {"Valor Líquido da NFS-e", DinheiroOuTraco(inf.valores.ValorLiquidoNfse)},
             {"Total do IBS/CBS", DinheiroOuTraco(tot.gIBS.vIBSTot + tot.gCBS.vCBS)},
             {"Valor Líquido da NFS-e + IBS/CBS", Dinheiro(tot.vTotNF != 0 ? tot.vTotNF : val.ValorLiquidoNfse)}};
  // Complementary information.
  std::vector<std::string> l;
  // The marker is replaced in each whole line, so it also works inside free text from the note.
  // Troca leaves the text alone when the marker is empty.
  auto linha = [&](const std::string& s) { l.push_back(Troca(s, quebra, "\n")); };
  if (!n.Servico.CodigoNBS.empty()) linha("NBS: " + n.Servico.CodigoNBS);
  if (!n.IBSCBS.imovel.cCIB.empty() || !n.IBSCBS.imovel.inscImobFisc.empty())
    linha("Cod. CIB: " + n.IBSCBS.imovel.cCIB + "\nInsc. Imob.: " + n.IBSCBS.imovel.inscImobFisc);
  if (!n.ConstrucaoCivil.CodigoObra.empty() || !n.ConstrucaoCivil.inscImobFisc.empty())
    linha("Cod. Obra: " + n.ConstrucaoCivil.CodigoObra + "\nInsc. Imob.: " + n.ConstrucaoCivil.inscImobFisc);
  if (!n.Servico.Evento.idAtvEvt.empty()) linha("Cod. Evt.: " + n.Servico.Evento.idAtvEvt);
  std::string inf2;
  // The printer's own text comes first, then the two from the note. Blank ones are skipped along
  // with their separator: "A", "" and "B" give two lines with no gap.
  for (const std::string* s : {&p.OutrasInformacaoesImp, &n.OutrasInformacoes, &n.InformacoesComplementares})
    if (!s->empty()) inf2 += (inf2.empty() ? "" : "\n") + *s;
  if (!inf2.empty()) linha("Inf. Compl.: " + inf2);
  const auto& tt = val.totTrib;
  // This line is added without a condition, so the complementary text is not empty even for a note
  // with nothing else to say.
  linha("Totais Aproximados dos Tributos cfe. Lei n. 12.741/2012: Federais: " + Tributo(tt.vTotTribFed, tt.pTotTribFed) +
        " Estaduais: " + Tributo(tt.vTotTribEst, tt.pTotTribEst) + " Municipais: " + Tributo(tt.vTotTribMun, tt.pTotTribMun));
  for (size_t i = 0; i < l.size(); ++i) d.complementares += (i ? "\n" : "") + l[i];
  // The mark.
  if (p.Producao == snNao) d.marca = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  // Later assignments win, so substitution outranks cancellation, and cancellation outranks the
  // homologação mark. Any one of the four signs of cancellation is enough: the printer's flag, a
  // cancellation date, the note's status or the RPS status.
  if (p.Cancelada || n.NfseCancelamento.DataHora != dfe::TDateTime{} || n.SituacaoNfse == snCancelado ||
      n.StatusRps == srCancelado)
    d.marca = "NFS-e CANCELADA";
  if (!n.subst.chSubstda.empty()) d.marca = "NFS-e SUBSTITUÍDA";
  return d;
}

// ---- National layout: the pages ----

namespace {

const Font kLeg{"Arial", 5};
const Font kVal{"Arial", 6.5};
const Font kTit{"Arial", 7, true};

// A titled block of fields, `porLinha` a row, framed; returns its height.
double Bloco(BandPainter* b, double y, const std::string& titulo,
             const std::vector<std::pair<std::string, std::string>>& campos, int porLinha, double w) {
  // The function is called twice for a block: with a null painter to measure it and with a real
  // one to draw it. Both passes share the same arithmetic, so a change in spacing here reaches the
  // reserved height as well as the drawing.
  const double lh = TextEngine::LineHeight(kVal);
  double yy = y + 3.2;
  const double cw = w / porLinha;
  for (size_t i = 0; i < campos.size(); i += porLinha) {
    double altura = 0;
    // The tallest wrapped value sets the height of the whole row. The wrap width must stay equal
    // to the width given to Memo below, or the measured line count would no longer match the drawn
    // text. The std::min handles a last row with fewer fields.
    for (size_t k = i; k < std::min(campos.size(), i + porLinha); ++k)
      altura = std::max(altura, static_cast<double>(TextEngine::Wrap(campos[k].second, kVal, cw - 1.2).size()));
    // Caption height, then the value lines, then a small gap. A row of blank values still counts
    // as one line. Ten one-line fields, three to a row, make four rows, so the block measures 3.2
    // + 4 * (2.8 + lh).
    const double h = 2.4 + std::max(1.0, altura) * lh + 0.4;
    if (b)
      for (size_t k = i; k < std::min(campos.size(), i + porLinha); ++k) {
        const double x = cw * static_cast<double>(k - i);
        b->Text({x + 0.6, yy, cw - 1.2, 2.4}, kLeg, campos[k].first);
        b->Memo({x + 0.6, yy + 2.3, cw - 1.2, lh}, kVal, campos[k].second);
      }
    yy += h;
  }
  // The frame can only be drawn now, because its height is known once the rows have been placed.
  if (b) {
    b->Text({0.6, y + 0.3, w, 3}, kTit, titulo);
    b->Box({0, y, w, yy - y});
  }
  return yy - y;
}

}  // namespace

report::Document GerarDANFSeNacional(TFiscNFSeXDANFSeRL& p, TNFSe& n) {
  // This default is written into the caller's note and stays there after printing, which is why
  // the note is taken by non-const reference.
  if (n.Servico.CodigoPais == 0) n.Servico.CodigoPais = 1058;
  std::string quebra;
  if (p.FiscNFSe() && p.FiscNFSe()->Provider()) quebra = p.FiscNFSe()->Provider()->ConfigGeral().QuebradeLinha;
  const TDadosDANFSeNacional d = DadosDANFSeNacional(p, n, quebra);
  report::BandReport r;
  TDFeReportFortes::AjustarMargem(r, p);
  TDFeReportFortes::AjustarEscala(r, p);
  r.info.title = "NFS-e: " + n.Numero;
  // Read after the margins and scale are set, because the block heights are measured against this
  // width while the painters draw with b.Width(). If the two differed, text could wrap into more
  // lines than the band has room for.
  const double W = r.ContentWidth();
  auto logo = std::make_shared<QImage>();
  // When no logo can be loaded the left part of the header stays blank and the other texts keep
  // their places.
  const bool comLogo = TDFeReportFortes::CarregarLogo(*logo, p.LogoNFSe);
  const bool homolog = n.Producao == snNao;
  r.Add(BandKind::Header, "rlbBanda01_Logos", 16, [d, logo, comLogo, homolog](BandPainter& b, BandCtx& ctx) {
    const double w = b.Width();
    if (comLogo) b.Image({0, 0.5, 40, 14}, logo);
    b.Text({42, 1, 70, 4}, Font{"Arial", 10, true}, "DANFSe v2.0", Align::Center);
    b.Text({42, 5.5, 70, 3}, kVal, "Documento Auxiliar da NFS-e", Align::Center);
    if (homolog) b.Text({42, 9, 70, 3}, Font{"Arial", 6.5, true}, "NFS-e emitida em Homologação", Align::Center, report::VAlign::Top, 0xC00000);
    // The larger of the two numbers is shown as the total, so the header cannot read "3/2" while
    // the page count is still behind the current page.
    b.Text({42, 12.5, 70, 3}, kLeg, "Página: " + std::to_string(ctx.page) + "/" + std::to_string(std::max(ctx.pages, ctx.page)), Align::Center);
    b.Text({w - 75, 2, 75, 3}, kVal, d.municipio, Align::Right);
    b.Text({w - 75, 5.5, 75, 3}, kVal, d.ambienteGerador, Align::Right);
    b.Text({w - 75, 9, 75, 3}, kVal, d.tipoAmbiente, Align::Right);
  });
  // The QR column takes 32 of the width, so the fields are measured in what is left, and the
  // painter must subtract the same amount. The band is at least 32 high because the code ends at 1
  // + 20 = 21 and the note under it at 22 + 9 = 31.
  const double hIde = Bloco(nullptr, 0, "", d.ide, 3, W - 32) + 2;
  r.Add(BandKind::Header, "rlbBanda02_Ide_NFSe", std::max(hIde, 32.0), [d](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    Bloco(&b, 0, "", d.ide, 3, w - 32);
    b.Box({w - 32, 0, 32, b.Height()});
    if (!d.qrCode.empty()) b.Qr({w - 29, 1, 26, 20}, d.qrCode);
    b.Memo({w - 31.5, 22, 31, 9}, Font{"Arial", 4.5},
           "A autenticidade desta NFS-e pode ser verificada\npela leitura deste código QR ou pela consulta da\nchave de acesso no portal nacional da NFS-e",
           Align::Center);
  });
  auto bloco = [&](BandKind k, const std::string& nome, const std::string& titulo,
                   const std::vector<std::pair<std::string, std::string>>& campos, int porLinha,
                   double minimo = 0) {
    const double h = std::max(minimo, Bloco(nullptr, 0, titulo, campos, porLinha, W));
    // The painter captures copies because the parameters are references, often to temporaries made
    // from string literals that are gone once this helper returns. Capturing by reference would
    // leave the stored painter with dangling texts.
    r.Add(k, nome, h, [titulo, campos, porLinha](BandPainter& b, BandCtx&) { Bloco(&b, 0, titulo, campos, porLinha, b.Width()); });
  };
  bloco(BandKind::Title, "rlbBanda03_Emitente", "PRESTADOR / FORNECEDOR", d.emitente, 3);
  bloco(BandKind::Title, "rlbBanda04_Tomador", "TOMADOR / ADQUIRENTE", d.tomador, 3);
  auto parteOpcional = [&](const std::string& nome, const std::string& titulo, const std::string& vazio, bool tem,
                           const std::vector<std::pair<std::string, std::string>>& campos, double altura) {
    // An identified party gets a full block with altura as its minimum height, growing if its
    // texts need more. Otherwise a low band with just the notice saves the space.
    if (tem) {
      bloco(BandKind::Title, nome, titulo, campos, 3, report::px96(altura));
      return;
    }
    r.Add(BandKind::Title, nome, report::px96(20), [vazio](BandPainter& b, BandCtx&) {
      b.Box({0, 0, b.Width(), b.Height()});
      b.Text({0, 0.4, b.Width(), b.Height() - 0.8}, kTit, vazio, Align::Center, report::VAlign::Middle);
    });
  };
  parteOpcional("rlbBanda05_Destinatario", "DESTINATÁRIO DA OPERAÇÃO", "DESTINATÁRIO DO SERVIÇO NÃO IDENTIFICADO NA NFS-e",
                d.destinatarioIdentificado, d.destinatario, 102);
  parteOpcional("rlbBanda06_Intermediario", "INTERMEDIÁRIO DA OPERAÇÃO", "INTERMEDIÁRIO DO SERVIÇO NÃO IDENTIFICADO NA NFS-e",
                d.intermediarioIdentificado, d.intermediario, 120);
  bloco(BandKind::Title, "rlbBanda07_ServicoPrestado", "SERVIÇO PRESTADO", d.servico, 2,
        d.detalhar ? report::px96(76) : 0);
  if (d.detalhar) {
    const std::vector<std::string> colunas = d.colunasItens;
    r.Add(BandKind::ColumnHeader, "rlbBanda08_ItensDetalhado", 3.4, [colunas](BandPainter& b, BandCtx&) {
      const double cw = b.Width() / static_cast<double>(colunas.size());
      b.Box({0, 0, b.Width(), b.Height()});
      for (size_t k = 0; k < colunas.size(); ++k) b.Text({cw * k + 0.6, 0.4, cw - 1.2, 2.6}, kLeg, colunas[k]);
    });
    // Without items the column headings still appear but there is no detail band. When there are
    // some, r.rows sets how many times the detail painter runs, and ctx.row is then the index into
    // the copied list.
    if (!d.itens.empty()) {
      r.rows = static_cast<int>(d.itens.size());
      const auto itens = d.itens;
      // The description grows: the rows take the height of the longest one.
      size_t linhas = 1;
      // The width is that of one column less its padding, as in the painter: with W at 180 and six
      // columns, 180 / 6 - 1.2 = 28.8.
      for (const auto& l : itens)
        linhas = std::max(linhas, TextEngine::Wrap(l[1], kVal, W / static_cast<double>(l.size()) - 1.2).size());
      const double lh = TextEngine::LineHeight(kVal);
      r.Add(BandKind::Detail, "rlbBanda08_ItensServico", static_cast<double>(linhas) * lh + 0.4,
            [itens, lh](BandPainter& b, BandCtx& ctx) {
              const auto& l = itens[static_cast<size_t>(ctx.row)];
              const double cw = b.Width() / static_cast<double>(l.size());
              // The description, at index 1, may use the full height of the row; the other cells
              // get a single line.
              for (size_t k = 0; k < l.size(); ++k)
                b.Memo({cw * k + 0.6, 0.2, cw - 1.2, k == 1 ? b.Height() - 0.4 : lh}, kVal, l[k]);
            });
    }
  }
  bloco(BandKind::Summary, "rlbBanda10_TributacaoMunicipal", "TRIBUTAÇÃO MUNICIPAL (ISSQN)", d.municipal, 4);
  bloco(BandKind::Summary, "rlbBanda11_TributacaoFederal", "TRIBUTAÇÃO FEDERAL (EXCETO CBS)", d.federal, 3);
  bloco(BandKind::Summary, "rlbBanda12_TributacaoFederalIBSCBS", "TRIBUTAÇÃO IBS / CBS", d.ibscbs, 4);
  bloco(BandKind::Summary, "rlbBanda13_ValorTotaNFSe", "VALOR TOTAL DA NFS-E", d.total, 4);
  {
    // Title space, then the text or the mark, whichever is taller, then a margin. With a mark and
    // text 5 high this gives 4 + 8 + 1 = 13, and the mark runs from 3.5 to 10.5, inside the frame.
    const double h = 4 + std::max(TextEngine::Wrap(d.complementares, kVal, W - 2).size() * TextEngine::LineHeight(kVal),
                                  d.marca.empty() ? 0.0 : 8.0) + 1;
    r.Add(BandKind::Summary, "rlbBanda14_InformacoesComplementares", h, [d, h](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Box({0, 0, w, h});
      b.Text({0.6, 0.3, w, 3}, kTit, "INFORMAÇÕES COMPLEMENTARES");
      b.Memo({1, 3.5, w - 2, h - 4}, kVal, d.complementares);
      // Drawn after the text so that the mark lies over it, in grey.
      if (!d.marca.empty())
        b.Text({0, h / 2 - 3, w, 7}, Font{"Arial", 13, true}, d.marca, Align::Center, report::VAlign::Middle, 0x909090);
    });
  }
  const std::string usuario = p.Usuario, sistema = p.Sistema;
  r.Add(BandKind::Summary, "rlbBanda16_Sistema", 4, [usuario, sistema](BandPainter& b, BandCtx&) {
    // The print time depends on a user name being set; without one the left side stays blank,
    // though the band keeps its height.
    if (!usuario.empty())
      b.Text({0, 0.5, b.Width() / 2, 3}, kLeg, "DATA / HORA DA IMPRESSÃO: " + TextoDataHora(NowLocal()) + " - " + usuario);
    if (!sistema.empty()) b.Text({b.Width() / 2, 0.5, b.Width() / 2, 3}, kLeg, sistema, Align::Right);
  });
  if (p.ImprimeCanhoto) {
    const std::string numero = n.Numero, codigo = n.CodigoVerificacao;
    r.Add(BandKind::Summary, "rlbCanhoto", 14, [numero, codigo](BandPainter& b, BandCtx&) {
      // The three boxes divide the width as 0.3, 0.45 and 0.25, which must add up to 1 for the
      // stub to line up with the blocks above. At a width of 200 they are 60, 90 and 50 wide.
      const double w = b.Width();
      b.Line(0, 1, w, 1, 0.2, report::Dash::Dashed);
      b.Box({0, 2, w * 0.3, 12});
      b.Text({0.6, 2.3, w * 0.3, 2.4}, kLeg, "N. NFS-e / Chave NFS-e");
      b.Text({0.6, 5, w * 0.3 - 1.2, 3}, kVal, numero);
      b.Text({0.6, 8.5, w * 0.3 - 1.2, 3}, kLeg, codigo);
      b.Box({w * 0.3, 2, w * 0.45, 12});
      b.Text({w * 0.3 + 0.6, 2.3, w * 0.45, 2.4}, kLeg, "Identificação e Assinatura do Recebedor");
      b.HLine(w * 0.32, 11, w * 0.41);
      b.Box({w * 0.75, 2, w * 0.25, 12});
      b.Text({w * 0.75 + 0.6, 2.3, w * 0.25, 2.4}, kLeg, "DATA");
      b.Text({w * 0.75 + 0.6, 7, w * 0.25 - 1.2, 3}, kVal, "_______ / _______ / __________", Align::Center);
    });
  }
  report::Document doc = r.Build();
  doc.info = r.info;
  return doc;
}

// ---- Banded printer ----

namespace {

// Has to run after the pages are built, because it replaces the title and other details that came
// with them.
void InfoPDF(report::DocInfo& info, const TNFSe& n) {
  info.title = "NFSe - " + n.Numero;
  info.keywords = "Número:" + n.Numero + "; Data de emissão: " + TextoData(n.DataEmissao) + "; Tomador: " +
                  n.Tomador.RazaoSocial + "; CNPJ: " + n.Tomador.IdentificacaoTomador.CpfCnpj +
                  "; Valor total: " + TextoMoeda(n.Servico.Valores.ValorServicos);
  info.author = info.creator = "Quinvo";
}

}  // namespace

// Copies the configured provider into the printer and must precede Gerar, which picks the layout
// from the printer's settings. It uses the component unchecked, so it belongs after
// SetDadosPrestador.
void TFiscNFSeXDANFSeRL::ExigirLeiaute() { Provedor = FiscNFSe()->Configuracoes().Geral().Provedor; }

namespace {

// The pages of the note in the layout the printer's settings choose. The
// municipal layouts complete item totals in the note (quantity x value).
report::Document Gerar(TFiscNFSeXDANFSeRL& p, const TNFSe& n) {
  const TLeiauteDANFSe l = LeiauteDANFSe(p);
  // The const is cast away because both generators write to the note: the national one sets a
  // missing country, the municipal one completes item totals. The note passed in must therefore
  // not be an object declared const.
  if (l == TLeiauteDANFSe::PadraoNacional) return GerarDANFSeNacional(p, const_cast<TNFSe&>(n));
  report::Document doc = GerarDANFSeMunicipal(p, l, const_cast<TNFSe&>(n));
  return doc;
}

}  // namespace

std::string TFiscNFSeXDANFSeRL::NomeArquivo(const std::string& NomePadrao) { return NomeArquivoPDF(*this, NomePadrao); }

void TFiscNFSeXDANFSeRL::ImprimirDANFSe(const TNFSe* ANFSe) {
  // An empty note list fails here with an index error, before anything is built, which is what
  // makes notas.back() valid further down.
  SetDadosPrestador("a impressão do DANFSe");
  ExigirLeiaute();
  std::vector<const TNFSe*> notas;
  if (ANFSe) {
    SetDadosTomador(0);
    notas.push_back(ANFSe);
  } else {
    // Pointers to the component's own notes are collected, so the list must not change until the
    // pages are done.
    for (int i = 0; i < FiscNFSe()->NotasFiscais().Count(); ++i) notas.push_back(&FiscNFSe()->NotasFiscais().Items(i).NFSe());
  }
  report::Document doc;
  for (const TNFSe* n : notas) {
    report::Document parte = Gerar(*this, *n);
    // The information of the first part starts off the joined document; it has to be copied before
    // the part is moved away by Append.
    if (doc.pages.empty()) doc.info = parte.info;
    doc.Append(std::move(parte));
  }
  report::DocInfo info = doc.info;
  // One document has one set of details, so when several notes are printed the title, the keywords
  // and the suggested file name are those of the last one.
  InfoPDF(info, *notas.back());
  TDFeReportFortes::Exibir(doc, *this, "DANFSe",
                           NomeArquivo(ParteNomeArquivo(FiscNFSe()->GetNumID(notas.back())) + "-nfse.pdf"), info);
}

void TFiscNFSeXDANFSeRL::ImprimirDANFSePDF(const TNFSe* ANFSe) {
  SetDadosPrestador("a geração do PDF do DANFSe");
  ExigirLeiaute();
  // The name is stored before the note is written; with NomeDocumento set
  // every note goes to that one name and the last one remains.
  auto escrever = [this](const TNFSe& n) {
    const std::string nome = NomeArquivo(ParteNomeArquivo(FiscNFSe()->GetNumID(&n)) + "-nfse.pdf");
    SetArquivoPDF(nome);
    report::Document doc = Gerar(*this, n);
    InfoPDF(doc.info, n);
    // The path filter is applied to the written path only; the name stored through SetArquivoPDF
    // is the one before it.
    TDFeReportFortes::GravarPDF(doc, TDFeReportFortes::AjustarFiltroPDF(nome));
  };
  if (ANFSe) {
    SetDadosTomador(0);
    escrever(*ANFSe);
    return;
  }
  for (int i = 0; i < FiscNFSe()->NotasFiscais().Count(); ++i) {
    // The taker data is refreshed before each note, since the pages are built from the printer's
    // state as well as from the note.
    SetDadosTomador(i);
    escrever(FiscNFSe()->NotasFiscais().Items(i).NFSe());
  }
}

void TFiscNFSeXDANFSeRL::ImprimirDANFSePDF(std::string& AStream, const TNFSe* ANFSe) {
  SetDadosPrestador("a geração do PDF do DANFSe");
  ExigirLeiaute();
  auto escrever = [&](const TNFSe& n) {
    report::Document doc = Gerar(*this, n);
    InfoPDF(doc.info, n);
    // The bytes are appended, so whatever the caller already holds in AStream stays in front.
    // Unlike the file version, nothing is written to disk and the stored PDF name does not change.
    AStream += report::PdfBytes(doc);
  };
  if (ANFSe) {
    SetDadosTomador(0);
    escrever(*ANFSe);
    return;
  }
  for (int i = 0; i < FiscNFSe()->NotasFiscais().Count(); ++i) {
    SetDadosTomador(i);
    escrever(FiscNFSe()->NotasFiscais().Items(i).NFSe());
  }
}

// ---- Plain entry point ----

std::string GerarPDFDANFSe(TFiscNFSeX& componente, const std::string& arquivoXML, const std::string& pasta,
                           const TOpcoesDANFSe& o) {
  // The error_code overload keeps the filesystem library from throwing its own exception type, so
  // a failed size query reaches the caller as this module's Exception with the path in it.
  std::error_code ec;
  const auto tamanho = std::filesystem::file_size(arquivoXML, ec);
  if (ec) throw Exception("Arquivo não encontrado: " + arquivoXML);
  // The limit is 16 * 1024 * 1024 = 16777216 bytes, and a file of exactly that size still passes.
  // Both checks come before Clear, so a missing or oversized file leaves the component's notes as
  // they were.
  if (tamanho > 16u * 1024 * 1024) throw Exception("Arquivo grande demais: " + arquivoXML);
  componente.NotasFiscais().Clear();
  // From here on the old notes are gone, even if loading fails. A file that loads without yielding
  // a note is rejected too, because the first note is needed below.
  if (!componente.NotasFiscais().LoadFromFile(arquivoXML) || componente.NotasFiscais().Count() == 0)
    throw Exception("Arquivo de NFS-e inválido: " + arquivoXML);
  // Linking the temporary printer replaces the component's current one, so that one is remembered
  // here and put back on both the normal and the failing path.
  nfse::IFiscNFSeXDANFSe* anterior = componente.DANFSE();
  std::string pdf;
  {
    TFiscNFSeXDANFSeRL danfse;
    danfse.SetFiscNFSe(&componente);
    danfse.MostraPreview = false;
    // An empty folder means the caller has no preference, and the printer keeps its own path
    // setting.
    if (!pasta.empty()) danfse.SetPathPDF(pasta);
    danfse.Cancelada = o.cancelada;
    danfse.ExpandeLogoMarca = o.expandeLogoMarca;
    danfse.MostraStatus = o.mostraStatus;
    danfse.Logo = o.logo;
    danfse.LogoNFSe = o.logoNFSe;
    danfse.Prefeitura = o.prefeitura;
    danfse.Sistema = o.sistema;
    danfse.Usuario = o.usuario;
    try {
      // Just the first note is printed, even if the file holds several.
      danfse.ImprimirDANFSePDF(&componente.NotasFiscais().Items(0).NFSe());
    } catch (...) {
      // The temporary printer is unlinked first, which clears the component's pointer to it, and
      // then the earlier printer is restored. Otherwise the component would keep pointing at a
      // local object that is destroyed as the exception leaves this block.
      danfse.SetFiscNFSe(nullptr);
      componente.SetDANFSE(anterior);
      throw;
    }
    // The name was stored while printing and must be copied out before the printer goes out of
    // scope.
    pdf = danfse.ArquivoPDF();
    danfse.SetFiscNFSe(nullptr);
  }
  componente.SetDANFSE(anterior);
  return pdf;
}

}  // namespace quinvo::prints
