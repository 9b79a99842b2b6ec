/*
 * Writes notes as the vendor's NOTA records, reads records and INI text back into notes, and
 * exchanges them through one SOAP operation that carries an escaped XML document. Constant tables
 * pair tags or INI keys with members of the note, and small loops run them. Values derived from
 * others, such as totals and the cancelled state, are computed after the tables have filled their
 * sources. The functions in the registro namespace take the record and the note as arguments, with
 * a switch for Smart4's variant of the layout. The provider wraps requests in an identification
 * block and sorts the answers.
 */
#include "nfse/providers/assessorPublico.h"

#include <algorithm>
#include <cctype>

#include "dfe/component/fisc_dfe.h"
#include "dfe/config/mem_ini.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/smart4.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

namespace {

using namespace dfe;  // the field kinds
// The row's expression is evaluated for each note written and reaches its context as c, with the
// note at c.n.
#define QV QUINVO_LINHA

// The zero date as the vendor knows it, 30/12/1899.
std::string DataDMA(TDateTime d) {
  return texto::EhDataZero(d) ? std::string("30/12/1899") : texto::FormatarDataHora(d, "dd/mm/yyyy");
}
// A zero time (midnight, or no date) is no time.
std::string Hora(TDateTime d) {
  const std::string h = texto::FormatarDataHora(d, "hh:nn:ss");
  return h == "00:00:00" ? std::string() : h;
}
// Outside means both that the two town codes differ and that the place is not lpMunicipio. The
// codes are compared as text, so "3550308" against 3304557 differs, and so does an empty code
// against 0. GerarXml and the LOCAL row must both use this test.
bool Fora(const TNFSe& n) {
  return n.Servico.CodigoMunicipio != std::to_string(n.Servico.MunicipioIncidencia) &&
         n.Servico.LocalPrestacao != lpMunicipio;
}

#define VAL(campo) QV(c.n.Servico.Valores.campo)
#define TOM(campo) QV(c.n.Tomador.campo)
// Ends at LOCAL because the rows of kFora, when written, must follow it directly.
const TCampo kInicio[] = {
    Linha(tcStr, "LOTE", 1, 15, 1, QV(c.n.NumeroLote)),
    Linha(tcStr, "SEQUENCIA", 1, 15, 1, QV(c.n.IdentificacaoRps.Numero)),
    Linha(tcStr, "DATAEMISSAO", 1, 10, 1, QV(DataDMA(c.n.DataEmissao))),
    Linha(tcStr, "HORAEMISSAO", 1, 10, 1, QV(Hora(c.n.DataEmissao))),
    Linha(tcStr, "LOCAL", 1, 1, 1, QV(std::string(Fora(c.n) ? "F" : "D"))),
};
// Written after an "F" in LOCAL; with a "D" the two tags are absent.
const TCampo kFora[] = {
    Linha(tcStr, "UFFORA", 1, 2, 1, QV(c.n.Servico.UFPrestacao)),
    Linha(tcStr, "MUNICIPIOFORA", 1, 7, 1, QV(std::to_string(c.n.Servico.MunicipioIncidencia))),
};
// Each federal retention and, when above zero, its "S" flag.
#define RETENCAO(tag, campo)                                                    \
  Linha(tcDe2, tag, 1, 15, 1, VAL(campo)),                                      \
      Linha(tcStr, "RET" tag, 1, 1, 0,                                          \
            QV(std::string(c.n.Servico.Valores.campo > 0 ? "S" : "")))
// Some tags mean something else than in an issued note: IMPOSTO holds valorOutrasRetencoes here
// and ValorIss there. kRpsLido reads these rows back, so change both together. DATAVENCIMENTO is
// given an empty text when there is no due date, because DataDMA would turn a zero date into
// 30/12/1899.
const TCampo kNota[] = {
    Linha(tcStr, "SITUACAO", 1, 4, 1, QV(std::to_string(c.n.Situacao))),
    Linha(tcStr, "RETIDO", 1, 1, 1, QV(std::string(c.n.Servico.Valores.IssRetido == stRetencao ? "S" : "N"))),
    Linha(tcStr, "ATIVIDADE", 1, 10, 1, QV(c.n.Servico.CodigoCnae)),
    Linha(tcDe2, "ALIQUOTAAPLICADA", 1, 5, 1, VAL(Aliquota)),
    Linha(tcDe2, "DEDUCAO", 1, 15, 1, VAL(ValorDeducoes)),
    Linha(tcDe2, "IMPOSTO", 1, 15, 1, VAL(valorOutrasRetencoes)),
    Linha(tcDe2, "RETENCAO", 1, 15, 1, VAL(ValorIssRetido)),
    Linha(tcStr, "OBSERVACAO", 1, 1000, 1, QV(c.n.Servico.Discriminacao)),
    Linha(tcStr, "CPFCNPJ", 1, 14, 1, TOM(IdentificacaoTomador.CpfCnpj)),
    Linha(tcStr, "RGIE", 1, 14, 1, TOM(IdentificacaoTomador.InscricaoEstadual)),
    Linha(tcStr, "NOMERAZAO", 1, 60, 1, TOM(RazaoSocial)),
    Linha(tcStr, "NOMEFANTASIA", 1, 60, 1, TOM(NomeFantasia)),
    Linha(tcStr, "MUNICIPIO", 1, 7, 1, TOM(Endereco.CodigoMunicipio)),
    Linha(tcStr, "BAIRRO", 1, 60, 1, TOM(Endereco.Bairro)),
    Linha(tcStr, "CEP", 1, 10, 1, TOM(Endereco.CEP)),
    Linha(tcStr, "PREFIXO", 1, 10, 1, TOM(Endereco.TipoLogradouro)),
    Linha(tcStr, "LOGRADOURO", 1, 60, 1, TOM(Endereco.Endereco)),
    Linha(tcStr, "COMPLEMENTO", 1, 60, 1, TOM(Endereco.Complemento)),
    Linha(tcStr, "NUMERO", 1, 10, 1, TOM(Endereco.Numero)),
    Linha(tcStr, "EMAIL", 1, 100, 1, TOM(Contato.Email)),
    Linha(tcStr, "DENTROPAIS", 1, 1, 1, QV(std::string("S"))),
    Linha(tcStr, "DATAVENCIMENTO", 1, 10, 0,
          QV(c.n.Vencimento > TDateTime{} ? DataDMA(c.n.Vencimento) : std::string())),
    RETENCAO("PIS", ValorPis), RETENCAO("COFINS", ValorCofins), RETENCAO("INSS", ValorInss),
    RETENCAO("IR", ValorIr),   RETENCAO("CSLL", ValorCsll),
};
#undef RETENCAO
#undef TOM
#undef VAL

// One "SERVICO", of an item.
#define ITEM(campo) QUINVO_LINHA_DE(TItemServicoCollectionItem, x.campo)
// These rows read an item, not the note's context. GerarItensServico must pass the address of an
// item along with them.
const TCampo kServico[] = {
    Linha(tcStr, "DESCRICAO", 1, 60, 1, ITEM(Descricao)),
    Linha(tcDe2, "VALORUNIT", 1, 15, 1, ITEM(ValorUnitario)),
    Linha(tcDe2, "QUANTIDADE", 1, 10, 1, ITEM(Quantidade)),
    Linha(tcDe2, "DESCONTO", 1, 10, 1, ITEM(DescontoIncondicionado)),
};
#undef ITEM

}  // namespace

// Assembles the record in the fixed order of the tables, with the items last.
bool TNFSeW_AssessorPublico::GerarXml() {
  ListaDeAlertas().Clear();
  Document().Clear();
  // Set before any row is written, since the decimal rows are formatted as they are added.
  Opcoes().SetDecimalChar('.');
  const TLinhaCtx c{NFSe, FpAOwner, {}, {}};
  auto raiz = CreateElement("NOTA");
  EscreverLinhas(*this, raiz.get(), kInicio, c);
  if (Fora(NFSe)) EscreverLinhas(*this, raiz.get(), kFora, c);
  EscreverLinhas(*this, raiz.get(), kNota, c);
  raiz->AppendChild(GerarServicos());
  // The root is handed over once complete; raiz is empty after the move.
  Document().SetRoot(std::move(raiz));
  return true;
}

// Every item, with the alert of more than ten.
TFiscXmlNodePtr TNFSeW_AssessorPublico::GerarServicos() {
  auto e = CreateElement("SERVICOS");
  for (TFiscXmlNodePtr& s : GerarItensServico()) e->AppendChild(std::move(s));
  // Only an alert is raised: items beyond the tenth are in the record all the same.
  AlertarOcorrencias(NFSe.Servico.ItemServico.Count(), 10, "#54", "SERVICO");
  return e;
}

// Returns the nodes without a parent, in the order of the note's items. The caller takes ownership
// by moving them into its element. A note without items gives an empty list and so an empty
// SERVICOS.
std::vector<TFiscXmlNodePtr> TNFSeW_AssessorPublico::GerarItensServico() {
  std::vector<TFiscXmlNodePtr> r;
  const auto& itens = NFSe.Servico.ItemServico;
  for (int k = 0; k < itens.Count(); ++k) {
    auto s = CreateElement("SERVICO");
    dfe::grupo::EscreverCampos(*this, s.get(), kServico, &itens[k], 0);
    r.push_back(std::move(s));
  }
  return r;
}

// ---- reader ------------------------------------------------------------------

namespace {

// Tells a filled date or time from an empty mask such as "  /  /    ", which is not blank but
// holds no digit.
bool TemDigito(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}
// A date "dd/mm/yyyy" and a time "hh:nn:ss" (the time only with digits);
// zero when the date holds none or does not read.
TDateTime DataEHora(const std::string& data, const std::string& hora) {
  // With "05/03/2024" and an empty hour the date is read alone; with "10:30:00" both are joined by
  // a space and read as one text.
  return TemDigito(data) ? DataDMALida(TemDigito(hora) ? data + " " + hora : data) : TDateTime{};
}

// A note with a cancellation date, motive or justification is cancelled.
void Cancelada(TNFSe& n) {
  // Recomputed from the three fields at each call, so call it after they are read.
  n.NfseCancelamento.Sucesso = n.NfseCancelamento.DataHora > TDateTime{} || !texto::EhBranco(n.MotivoCancelamento) ||
                               !texto::EhBranco(n.JustificativaCancelamento);
  // The state is set but not taken back: a note without any of the three signs keeps the state it
  // had.
  if (n.NfseCancelamento.Sucesso) n.SituacaoNfse = snCancelado;
}

// The federal retentions of an issued note.
void Retencoes(TValores& v) { v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll; }
// What an issued note's values give: the net and the total value.
void LiquidoETotal(TValores& v) {
  v.ValorLiquidoNfse =
      v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
  // Services of 1000 with discounts of 30 and 20 give a total of 950. Deductions and retentions do
  // not lower this figure.
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

// "N" and "S" of the record's withholding; anything else keeps it.
TnfseSituacaoTributaria Retido(const std::string& s, TnfseSituacaoTributaria atual) {
  // The current value comes in as atual because the table assigns the result in any case;
  // returning it is what leaves the member as it was.
  return s == "N" ? stNormal : s == "S" ? stRetencao : atual;
}

// A field of the record read into G: a text, a decimal ("." or ","; else
// 0) or a whole number (else 0) by the member's type, or by a rule of its
// own (free texts, dates, codes).
template <class G>
struct TLido {
  // The function pointer lets rows of different member types sit in one constant array, which
  // works because the lambdas behind them capture nothing.
  const char* tag;
  void (*ler)(G& g, const TFiscXmlNode* r, const char* tag, const std::string& quebra);
};
// A is a captureless lambda that returns a reference to the member, and the member's type picks
// the conversion at compile time. An enum cannot be read this way, since a whole number does not
// convert to it implicitly; give it a REGRA row.
template <class G, auto A>
constexpr TLido<G> Lido(const char* tag) {
  return {tag, [](G& g, const TFiscXmlNode* r, const char* t, const std::string&) {
            auto& v = A(g);
            using T = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) v = Texto(r, t);
            else if constexpr (std::is_floating_point_v<T>) v = DecimalLido(r, t);
            else v = InteiroLido(r, t);
          }};
}
template <class G>
void Ler(const TFiscXmlNode* r, std::span<const TLido<G>> campos, G& g, const std::string& quebra) {
  // Runs the rows in table order without testing whether a tag is there. Two rows may share a tag,
  // and a rule may read further tags of the same record.
  for (const auto& c : campos) c.ler(g, r, c.tag, quebra);
}

// The "auto&" return type matters: it hands Lido the member itself to write to, not a copy.
#define N(tag, expr) Lido<TNFSe, [](TNFSe& n) -> auto& { return expr; }>(tag)
#define I(tag, campo) Lido<TItemServicoCollectionItem, [](TItemServicoCollectionItem& i) -> auto& { return i.campo; }>(tag)
// A field read by a rule of its own (r the record, t the tag, q the
// provider's line-break mark).
#define REGRA(G, g, tag, regra) \
  TLido<G>{tag, [](G & g, const TFiscXmlNode* r, const char* t, [[maybe_unused]] const std::string& q) { regra; }}
// For free texts: ComCRLF receives the provider's line-break mark, q, which the plain rows ignore.
#define NL(tag, campo) REGRA(TNFSe, n, tag, n.campo = ComCRLF(Texto(r, t), q))
#define IL(tag, campo) REGRA(TItemServicoCollectionItem, i, tag, i.campo = ComCRLF(Texto(r, t), q))
#define V(tag, campo) N(tag, n.Servico.Valores.campo)
#define R(tag, regra) REGRA(TNFSe, n, tag, regra)
#define P(tag, campo) N(tag, n.Prestador.campo)
#define T(tag, campo) N(tag, n.Tomador.campo)
// The issued note.
// Its cancellation.
const TLido<TNFSe> kCancelamentoLido[] = {
    R("DATACANCEL", n.NfseCancelamento.DataHora = DataEHora(Texto(r, t), Texto(r, "HORACANCEL"))),
    N("MOTIVOCANCEL", n.MotivoCancelamento),
    N("JUSTCANCEL", n.JustificativaCancelamento),
};
// One tag may feed several members: RETENCAO gives both valorOutrasRetencoes and ValorIssRetido,
// and TOMMUNICIPIOCOD gives the town of the service, of the incidence and of the taker. The tag
// RPS holds the verification code, while the number of the RPS comes from SEQUENCIA. Street names
// are put together from a prefix tag and a name tag.
const TLido<TNFSe> kNfseLida[] = {
    N("LOTE", n.NumeroLote),
    N("COD", n.Numero),
    N("SITCOD", n.Situacao),
    N("SEQUENCIA", n.IdentificacaoRps.Numero),
    N("RPS", n.CodigoVerificacao),
    NL("OBSSERVICO", OutrasInformacoes),
    N("ATIVCOD", n.Servico.ItemListaServico),
    N("ATIVDESC", n.Servico.xItemListaServico),
    N("TOMMUNICIPIOCOD", n.Servico.CodigoMunicipio),
    N("TOMMUNICIPIOCOD", n.Servico.MunicipioIncidencia),
    V("BASECALC", BaseCalculo),
    V("VALORTOTALSERVICOS", ValorServicos),
    V("IMPOSTO", ValorIss),
    V("DEDUCAO", ValorDeducoes),
    V("RETENCAO", valorOutrasRetencoes),
    V("RETENCAO", ValorIssRetido),
    V("PIS", ValorPis),
    V("COFINS", ValorCofins),
    V("INSS", ValorInss),
    V("IR", ValorIr),
    V("CSLL", ValorCsll),
    V("ALIQUOTA", Aliquota),
    P("PRESTNOMERAZAO", RazaoSocial),
    P("PRESTNOMERAZAO", NomeFantasia),
    P("PRESTCPFCNPJ", IdentificacaoPrestador.CpfCnpj),
    P("PRESTNUMERO", Endereco.Numero),
    P("PRESTBAIRRODESC", Endereco.Bairro),
    P("PRESTMUNICIPIOCOD", Endereco.CodigoMunicipio),
    P("PRESTMUNICIPIODESC", Endereco.xMunicipio),
    P("PRESTMUNICIPIOUF", Endereco.UF),
    P("PRESTCEP", Endereco.CEP),
    T("TOMNOMERAZAO", RazaoSocial),
    T("TOMCPFCNPJ", IdentificacaoTomador.CpfCnpj),
    T("TOMINSCRICAOMUN", IdentificacaoTomador.InscricaoMunicipal),
    T("TOMNUMERO", Endereco.Numero),
    T("TOMBAIRRODESC", Endereco.Bairro),
    T("TOMMUNICIPIOCOD", Endereco.CodigoMunicipio),
    T("TOMMUNICIPIODESC", Endereco.xMunicipio),
    T("TOMMUNICIPIOUF", Endereco.UF),
    T("TOMCEP", Endereco.CEP),
    R("LINK", n.Link = texto::Substituir(Texto(r, t), "&amp;", "&")),
    R("DATA", n.DataEmissao = DataEHora(Texto(r, t), Texto(r, "HORA"))),
    R("PRESTSUPERSIMP", n.OptanteSimplesNacional = Texto(r, t) == "S" ? snSim : snNao),
    R("RETIDO", n.Servico.Valores.IssRetido = Retido(Texto(r, t), n.Servico.Valores.IssRetido)),
    R("PRESTLOGDESC", n.Prestador.Endereco.Endereco = Texto(r, "PRESTPREFIXODESC") + " " + Texto(r, t)),
    R("TOMLOGDESC", n.Tomador.Endereco.Endereco = Texto(r, "TOMPREFIXODESC") + " " + Texto(r, t)),
};
// An issued note names the unit value VALOR and carries a code per item. The RPS form in
// kServicoRps has VALORUNIT and no code, so the two tables are not interchangeable.
const TLido<TItemServicoCollectionItem> kServicoNfse[] = {
    I("CODIGO", CodServ),
    IL("DESCRICAO", Descricao),
    I("QUANTIDADE", Quantidade),
    I("VALOR", ValorUnitario),
    I("DESCONTO", DescontoIncondicionado),
};
// The RPS record, the writer's read back.
const TLido<TNFSe> kRpsLido[] = {
    N("LOTE", n.NumeroLote),
    N("SEQUENCIA", n.IdentificacaoRps.Numero),
    N("SITUACAO", n.Situacao),
    NL("OBSERVACAO", Servico.Discriminacao),
    V("ALIQUOTAAPLICADA", Aliquota),
    V("DEDUCAO", ValorDeducoes),
    V("IMPOSTO", valorOutrasRetencoes),
    V("RETENCAO", ValorIssRetido),
    V("PIS", ValorPis),
    V("COFINS", ValorCofins),
    V("INSS", ValorInss),
    V("IR", ValorIr),
    V("CSLL", ValorCsll),
    T("CPFCNPJ", IdentificacaoTomador.CpfCnpj),
    T("RGIE", IdentificacaoTomador.InscricaoEstadual),
    T("NOMERAZAO", RazaoSocial),
    T("NOMEFANTASIA", NomeFantasia),
    T("MUNICIPIO", Endereco.CodigoMunicipio),
    T("BAIRRO", Endereco.Bairro),
    T("CEP", Endereco.CEP),
    T("PREFIXO", Endereco.TipoLogradouro),
    T("LOGRADOURO", Endereco.Endereco),
    T("COMPLEMENTO", Endereco.Complemento),
    T("NUMERO", Endereco.Numero),
    T("EMAIL", Contato.Email),
    R("DATAEMISSAO", n.DataEmissao = DataEHora(Texto(r, t), Texto(r, "HORAEMISSAO"))),
    R("RETIDO", n.Servico.Valores.IssRetido = Texto(r, t) == "S" ? stRetencao : stNormal),
    R("DATAVENCIMENTO", n.Vencimento = DataEHora(Texto(r, t), {})),
};
// AssessorPublico's RPS: its activity is the CNAE, with the place of the
// service.
const TLido<TNFSe> kRpsAssessorLido[] = {
    N("UFFORA", n.Servico.UFPrestacao),
    N("MUNICIPIOFORA", n.Servico.MunicipioIncidencia),
    N("ATIVIDADE", n.Servico.CodigoCnae),
    R("LOCAL", n.Servico.LocalPrestacao = Texto(r, t) == "D" ? lpMunicipio : lpForaMunicipio),
};
// Smart4's: its activity is the service item.
const TLido<TNFSe> kRpsSmart4Lido[] = {
    N("ATIVIDADE", n.Servico.ItemListaServico),
};
// Counterpart of the rows in kServico: the same four tags, which must stay the same on both sides.
const TLido<TItemServicoCollectionItem> kServicoRps[] = {
    IL("DESCRICAO", Descricao),
    I("VALORUNIT", ValorUnitario),
    I("QUANTIDADE", Quantidade),
    I("DESCONTO", DescontoIncondicionado),
};
#undef R
#undef REGRA
#undef T
#undef P
#undef V
#undef I
#undef NL
#undef IL
#undef N

// The items of "SERVICOS", when the record has it, in place of the note's;
// each item's total is its quantity times its unit value.
void LerServicos(const TFiscXmlNode* r, std::span<const TLido<TItemServicoCollectionItem>> campos, TNFSe& n,
                 const std::string& quebra, bool tributavel) {
  const TFiscXmlNode* ss = Filho(r, "SERVICOS");
  // Without the element the items already in the note are kept; an empty element clears them.
  if (!ss) return;
  n.Servico.ItemServico.Clear();
  for (const TFiscXmlNode* s : ss->Childrens()) {
    // Skips white space and comments between the elements. The local name is compared, so a
    // namespace prefix does not matter.
    if (s->NodeType() != dfe::ntElement || s->LocalName() != "SERVICO") continue;
    auto& i = n.Servico.ItemServico.New();
    Ler(s, campos, i, quebra);
    // A quantity of 3 at 12.50 gives 37.50; the discount stays apart in its own member. It must
    // follow Ler, which fills both factors.
    i.ValorTotal = i.Quantidade * i.ValorUnitario;
    if (tributavel) i.Tributavel = snSim;
  }
}

}  // namespace

bool TNFSeR_AssessorPublico::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // A returned note carries its code ("RPS") and the issuer's document.
  const bool nota = Arquivo.find("RPS") != std::string::npos || Arquivo.find("PRESTCPFCNPJ") != std::string::npos;
  // The kind is kept in the reader and in the note alike, and decides which of the two record
  // forms is read.
  tpXML = nota ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  if (tpXML == txmlNFSe) LerXmlNfse(raiz);
  else LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

// Reads an issued note whose record is either a child NOTA or the root itself.
void TNFSeR_AssessorPublico::LerXmlNfse(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* r = Filho(raiz, "NOTA");
  // The case of a NOTA standing alone, the form in which TratarNotas cuts each note out of an
  // answer.
  if (!r) r = raiz;
  LerCancelamento(r);
  registro::LerNfse(r, NFSe, FpQuebradeLinha, "PRESTINSCRICAOMUN");
}

void TNFSeR_AssessorPublico::LerCancelamento(const TFiscXmlNode* r) { registro::LerCancelamento(r, NFSe, FpQuebradeLinha); }

// Accepts the whole request, where the record sits in NOTAS and NOTA, or a bare record as the
// root. Of several records the first is read.
void TNFSeR_AssessorPublico::LerXmlRps(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* r = raiz;
  if (const TFiscXmlNode* ns = Filho(raiz, "NOTAS"))
    if (const TFiscXmlNode* nota = Filho(ns, "NOTA")) r = nota;
  registro::LerRps(r, NFSe, FpQuebradeLinha, false);
}

namespace registro {

// The three fields are read before Cancelada derives the state from them.
void LerCancelamento(const TFiscXmlNode* r, TNFSe& n, const std::string& quebra) {
  Ler<TNFSe>(r, kCancelamentoLido, n, quebra);
  Cancelada(n);
}

// The caller names the tag of the provider's municipal registration, the one tag here that is not
// fixed.
void LerNfse(const TFiscXmlNode* r, TNFSe& n, const std::string& quebra, const char* tagInscricao) {
  Ler<TNFSe>(r, kNfseLida, n, quebra);
  n.InfID.ID = n.Numero;
  // The month of the note becomes the first day of that month: 7 and 2024 give 01/07/2024. A month
  // outside 1 to 12, or a year of 0 or less, leaves Competencia untouched.
  const int mes = InteiroLido(r, "MESCOMP"), ano = InteiroLido(r, "ANOCOMP");
  if (mes >= 1 && mes <= 12 && ano > 0) n.Competencia = dfe::EncodeDateTime(ano, mes, 1);
  auto& v = n.Servico.Valores;
  // Adds to what the member already holds, so n is expected to be fresh. OutrasRetencoes is not
  // the valorOutrasRetencoes that the table fills from RETENCAO.
  for (const char* t : {"ICMS", "IOF", "CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES", "IPI"}) v.OutrasRetencoes += DecimalLido(r, t);
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(r, tagInscricao);
  LerServicos(r, kServicoNfse, n, quebra, true);
  // This and the next call compute from values the table has just read, so they must come after
  // it.
  Retencoes(v);
  LiquidoETotal(v);
}

// The common rows come first, then those of the variant, because ATIVIDADE is the service item for
// Smart4 and the CNAE otherwise.
void LerRps(const TFiscXmlNode* r, TNFSe& n, const std::string& quebra, bool smart4) {
  Ler<TNFSe>(r, kRpsLido, n, quebra);
  if (smart4) Ler<TNFSe>(r, kRpsSmart4Lido, n, quebra);
  else Ler<TNFSe>(r, kRpsAssessorLido, n, quebra);
  LerServicos(r, kServicoRps, n, quebra, false);
}

}  // namespace registro

// ---- the note as INI text --------------------------------------------------------

namespace {

namespace k = ini;
// Reaches nested members, which a pointer to member cannot name. Direct members of the note are
// given as pointers instead.
#define N(expr) [](TNFSe& n) -> auto& { return expr; }
#define ITN(expr) [](TItemServicoCollectionItem& i) -> auto& { return expr; }

const k::TChave kIdentificacaoRps[] = {
    k::Chave<&TNFSe::NumeroLote>("NumeroLote"),
};
// A second table for the same section: LerIniIdentificacaoNFSe applies it after kIdentificacaoRps
// and for issued notes only. The other tables with NFSe at the end of their names follow the same
// pattern.
const k::TChave kIdentificacaoNFSe[] = {
    k::Chave<&TNFSe::Link>("Link"),
    k::Chave<&TNFSe::Numero>("Numero"),
    k::ChaveCodigo<&TNFSe::SituacaoNfse, StatusNFSeToStr, StrToStatusNFSe>("StatusNFSe"),
    k::Chave<&TNFSe::CodigoVerificacao>("CodigoVerificacao"),
};
const k::TChave kRps[] = {
    k::Chave<N(n.IdentificacaoRps.Numero)>("Numero", "0"),
    k::ChaveDataHora<&TNFSe::DataEmissao>("DataEmissao"),
    k::Chave<&TNFSe::Situacao>("Situacao", "0"),
    k::ChaveDataHora<&TNFSe::Vencimento>("Vencimento"),
};
const k::TChave kRpsNFSe[] = {
    k::ChaveQuebra<&TNFSe::OutrasInformacoes>("OutrasInformacoes"),
    k::ChaveDataHora<&TNFSe::Competencia>("Competencia"),
};
const k::TChave kServicoIni[] = {
    k::Chave<N(n.Servico.CodigoMunicipio)>("CodigoMunicipio"),
    k::Chave<N(n.Servico.MunicipioIncidencia)>("MunicipioIncidencia", "0"),
    k::ChaveCodigo<N(n.Servico.LocalPrestacao), LocalPrestacaoToStr, StrToLocalPrestacao>("LocalPrestacao", "1"),
    k::Chave<N(n.Servico.UFPrestacao)>("UFPrestacao"),
    k::Chave<N(n.Servico.CodigoCnae)>("CodigoCnae"),
    k::ChaveQuebra<N(n.Servico.Discriminacao)>("Discriminacao"),
};
const k::TChave kServicoNFSe[] = {
    k::Chave<N(n.Servico.ItemListaServico)>("ItemListaServico"),
    k::Chave<N(n.Servico.xItemListaServico)>("xItemListaServico"),
};
// The key is the member's name as spelled in the code, so renaming a member of Valores would
// change the INI format.
#define V(campo) k::Chave<N(n.Servico.Valores.campo)>(#campo)
const k::TChave kValores[] = {
    k::ChaveProv<N(n.Servico.Valores.IssRetido), &IFiscNFSeXProvider::SituacaoTributariaToStr,
                 &IFiscNFSeXProvider::StrToSituacaoTributaria>("ISSRetido", "0"),
    V(Aliquota), V(ValorDeducoes), V(valorOutrasRetencoes), V(ValorIssRetido), V(ValorPis), V(ValorCofins),
    V(ValorInss), V(ValorIr), V(ValorCsll),
};
// OutrasRetencoes here and valorOutrasRetencoes in kValores are two keys for two different
// members.
const k::TChave kValoresNFSe[] = {V(BaseCalculo), V(ValorServicos), V(ValorIss), V(OutrasRetencoes)};
#undef V
const k::TChave kTomador[] = {
    k::Chave<N(n.Tomador.IdentificacaoTomador.CpfCnpj)>("CNPJCPF"),
    k::Chave<N(n.Tomador.IdentificacaoTomador.InscricaoEstadual)>("InscricaoEstadual"),
    k::Chave<N(n.Tomador.RazaoSocial)>("RazaoSocial"),
    k::Chave<N(n.Tomador.NomeFantasia)>("NomeFantasia"),
    k::Chave<N(n.Tomador.Endereco.CodigoMunicipio)>("CodigoMunicipio"),
    k::Chave<N(n.Tomador.Endereco.Bairro)>("Bairro"),
    k::Chave<N(n.Tomador.Endereco.CEP)>("CEP"),
    k::Chave<N(n.Tomador.Endereco.TipoLogradouro)>("TipoLogradouro"),
    k::Chave<N(n.Tomador.Endereco.Endereco)>("Logradouro"),
    k::Chave<N(n.Tomador.Endereco.Complemento)>("Complemento"),
    k::Chave<N(n.Tomador.Endereco.Numero)>("Numero"),
    k::Chave<N(n.Tomador.Contato.Email)>("Email"),
};
const k::TChave kTomadorNFSe[] = {
    k::Chave<N(n.Tomador.IdentificacaoTomador.InscricaoMunicipal)>("InscricaoMunicipal"),
    k::Chave<N(n.Tomador.Endereco.xMunicipio)>("xMunicipio"),
    k::Chave<N(n.Tomador.Endereco.UF)>("UF"),
};
// Bound to an item, unlike the tables above. LerIniItens passes the item and not the note.
const k::TChave kItem[] = {
    k::ChaveQuebra<&TItemServicoCollectionItem::Descricao>("Descricao"),
    k::Chave<&TItemServicoCollectionItem::ValorUnitario>("ValorUnitario"),
    k::Chave<&TItemServicoCollectionItem::Quantidade>("Quantidade"),
    k::Chave<&TItemServicoCollectionItem::DescontoIncondicionado>("DescontoIncondicionado"),
};
const k::TChave kItemNFSe[] = {k::Chave<&TItemServicoCollectionItem::CodServ>("CodServico")};
const k::TChave kCancelamento[] = {
    k::ChaveDataHora<N(n.NfseCancelamento.DataHora)>("DataHora", false, "0"),
    k::Chave<&TNFSe::MotivoCancelamento>("MotivoCancelamento"),
    k::Chave<&TNFSe::JustificativaCancelamento>("JustificativaCancelamento"),
};
const k::TChave kPrestador[] = {
    k::ChaveProv<&TNFSe::OptanteSimplesNacional, &IFiscNFSeXProvider::SimNaoToStr, &IFiscNFSeXProvider::StrToSimNao>(
        "OptanteSN", "1"),
    k::Chave<N(n.Prestador.RazaoSocial)>("RazaoSocial"),
    k::Chave<N(n.Prestador.NomeFantasia)>("NomeFantasia"),
    k::Chave<N(n.Prestador.IdentificacaoPrestador.CpfCnpj)>("CNPJ"),
    k::Chave<N(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)>("InscricaoMunicipal"),
    k::Chave<N(n.Prestador.Endereco.Endereco)>("Logradouro"),
    k::Chave<N(n.Prestador.Endereco.Numero)>("Numero"),
    k::Chave<N(n.Prestador.Endereco.Bairro)>("Bairro"),
    k::Chave<N(n.Prestador.Endereco.CodigoMunicipio)>("CodigoMunicipio"),
    k::Chave<N(n.Prestador.Endereco.xMunicipio)>("xMunicipio"),
    k::Chave<N(n.Prestador.Endereco.UF)>("UF"),
    k::Chave<N(n.Prestador.Endereco.CEP)>("CEP"),
};
#undef ITN
#undef N

// The object goes in as an untyped pointer, so the compiler cannot notice a table applied to the
// wrong type: the tables used here must be the note's. The result tells whether the section
// exists, and callers use it to skip the work that depends on it.
bool LerSecao(const dfe::TMemIniFile& ini, const char* secao, std::span<const k::TChave> chaves, void* g,
              const k::TContexto& ctx) {
  if (!ini.SectionExists(secao)) return false;
  k::LerChaves(ini, secao, chaves, g, &ctx);
  return true;
}

}  // namespace

// Chooses the form by TipoXML. Exactly "NFSE" means an issued note; a missing key or any other
// text means an RPS.
bool TNFSeR_AssessorPublico::LerIni() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  dfe::TMemIniFile ini;
  ini.SetText(Arquivo);
  tpXML = ini.ReadString("IdentificacaoNFSe", "TipoXML", "") == "NFSE" ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  return tpXML == txmlNFSe ? LerIniNfse(ini) : LerIniRps(ini);
}

// Each section is read on its own and may be missing. The step after the sections needs the values
// in place.
bool TNFSeR_AssessorPublico::LerIniNfse(const dfe::TMemIniFile& ini) {
  LerIniNFSeCancelamento(ini);
  LerIniIdentificacaoNFSe(ini);
  LerIniIdentificacaoRps(ini);
  LerIniDadosPrestador(ini);
  LerIniTomador(ini);
  LerIniServico(ini);
  LerIniValores(ini);
  LerIniItens(ini);
  auto& v = NFSe.Servico.Valores;
  // The withholding flag outranks the stored amount: with an ISS of 50, a withheld note gets 50
  // and a normal one 0, whatever ValorIssRetido the file had. Any other situation keeps the amount
  // read.
  if (v.IssRetido == stRetencao) v.ValorIssRetido = v.ValorIss;
  else if (v.IssRetido == stNormal) v.ValorIssRetido = 0;
  // Comes after the correction above because the net value takes off ValorIssRetido.
  LiquidoETotal(v);
  return true;
}

// An RPS has no cancellation and no section of the provider here, and no totals are derived.
bool TNFSeR_AssessorPublico::LerIniRps(const dfe::TMemIniFile& ini) {
  LerIniIdentificacaoNFSe(ini);
  LerIniIdentificacaoRps(ini);
  LerIniServico(ini);
  LerIniValores(ini);
  LerIniTomador(ini);
  LerIniItens(ini);
  return true;
}

// The sections: the keys of every note, then the ones of an issued note.
void TNFSeR_AssessorPublico::LerIniIdentificacaoNFSe(const dfe::TMemIniFile& ini) {
  const k::TContexto ctx{&FpAOwner, FpQuebradeLinha};
  if (LerSecao(ini, "IdentificacaoNFSe", kIdentificacaoRps, &NFSe, ctx) && tpXML == txmlNFSe) {
    LerSecao(ini, "IdentificacaoNFSe", kIdentificacaoNFSe, &NFSe, ctx);
    // Same rule as in registro::LerNfse: the note's number serves as its identifier too.
    NFSe.InfID.ID = NFSe.Numero;
  }
}

void TNFSeR_AssessorPublico::LerIniIdentificacaoRps(const dfe::TMemIniFile& ini) {
  const k::TContexto ctx{&FpAOwner, FpQuebradeLinha};
  if (LerSecao(ini, "IdentificacaoRps", kRps, &NFSe, ctx) && tpXML == txmlNFSe)
    LerSecao(ini, "IdentificacaoRps", kRpsNFSe, &NFSe, ctx);
}

void TNFSeR_AssessorPublico::LerIniServico(const dfe::TMemIniFile& ini) {
  const k::TContexto ctx{&FpAOwner, FpQuebradeLinha};
  if (LerSecao(ini, "Servico", kServicoIni, &NFSe, ctx) && tpXML == txmlNFSe)
    LerSecao(ini, "Servico", kServicoNFSe, &NFSe, ctx);
}

void TNFSeR_AssessorPublico::LerIniValores(const dfe::TMemIniFile& ini) {
  const k::TContexto ctx{&FpAOwner, FpQuebradeLinha};
  // For an issued note the sum of the federal retentions is computed here, right after the table
  // that fills its parts. An RPS keeps the sum it had.
  if (LerSecao(ini, "Valores", kValores, &NFSe, ctx) && tpXML == txmlNFSe) {
    LerSecao(ini, "Valores", kValoresNFSe, &NFSe, ctx);
    Retencoes(NFSe.Servico.Valores);
  }
}

void TNFSeR_AssessorPublico::LerIniTomador(const dfe::TMemIniFile& ini) {
  const k::TContexto ctx{&FpAOwner, FpQuebradeLinha};
  if (LerSecao(ini, "Tomador", kTomador, &NFSe, ctx) && tpXML == txmlNFSe)
    LerSecao(ini, "Tomador", kTomadorNFSe, &NFSe, ctx);
}

// The items up to the first without a description ("FIM" ends them too).
void TNFSeR_AssessorPublico::LerIniItens(const dfe::TMemIniFile& ini) {
  const k::TContexto ctx{&FpAOwner, FpQuebradeLinha};
  for (int i = 1;; ++i) {
    const std::string s = k::SecaoNumerada("Itens", i, 3);
    // The numbering must run without gaps, since the first missing section ends the loop and hides
    // those after it. The items are added to the list the note already has.
    if (ini.ReadString(s, "Descricao", "FIM") == "FIM") break;
    auto& item = NFSe.Servico.ItemServico.New();
    k::LerChaves(ini, s, kItem, &item, &ctx);
    // The code, the total and the taxable flag belong to issued notes, as in LerServicos.
    if (tpXML == txmlNFSe) {
      k::LerChaves(ini, s, kItemNFSe, &item, &ctx);
      item.ValorTotal = item.Quantidade * item.ValorUnitario;
      item.Tributavel = snSim;
    }
  }
}

void TNFSeR_AssessorPublico::LerIniNFSeCancelamento(const dfe::TMemIniFile& ini) {
  const k::TContexto ctx{&FpAOwner, FpQuebradeLinha};
  // Without the section Cancelada does not run, so the note's state is left as it was.
  if (LerSecao(ini, "NFSeCancelamento", kCancelamento, &NFSe, ctx)) Cancelada(NFSe);
}

void TNFSeR_AssessorPublico::LerIniDadosPrestador(const dfe::TMemIniFile& ini) {
  const k::TContexto ctx{&FpAOwner, FpQuebradeLinha};
  if (!LerSecao(ini, "DadosPrestador", kPrestador, &NFSe, ctx)) return;
  // The district as the file holds it: UTF-8, else the Windows code page.
  std::string& b = NFSe.Prestador.Endereco.Bairro;
  // The reference changes the note's own text. A text that is already valid UTF-8 must be left
  // alone, or its accents would be encoded twice.
  if (!texto::Utf8Valido(b)) b = texto::Win1252ParaUtf8(b);
}

// ---- web service ---------------------------------------------------------------

// The same digest as Smart4's.
std::string TFiscNFSeXWebserviceAssessorPublico::SenhaMd5() const {
  return SenhaMd5Smart4(FOwner.ConfiguracoesNFSe().Geral().Emitente.WSSenha);
}

// The credentials: the user as text of the message (escaped), the password
// as its digest.
std::string TFiscNFSeXWebserviceAssessorPublico::GerarAutenticacao() const {
  // The user may hold characters that have a meaning in XML, hence the escaping; the digest is
  // inserted as it is.
  return "<nfse:Usuario>" + texto::EscaparXml(FOwner.ConfiguracoesNFSe().Geral().Emitente.WSUser) +
         "</nfse:Usuario><nfse:Senha>" + SenhaMd5() + "</nfse:Senha>";
}

// The single SOAP call behind the operations, told apart by the number in Operacao.
std::string TFiscNFSeXWebserviceAssessorPublico::Chamar(int operacao, const std::string& m) {
  // Keeps the message as it was before the credentials and the escaping are added.
  FPMsgOrig = m;
  // The message's "&" escaped too, so that a value's own entities survive
  // the vendor's unescaping.
  const std::string corpo = "<nfse:Nfse.Execute><nfse:Operacao>" + std::to_string(operacao) + "</nfse:Operacao>" +
                            GerarAutenticacao() + "<nfse:Webxml>" +
                            dfe::EscaparTagsXml(texto::Substituir(m, "&", "&amp;")) + "</nfse:Webxml></nfse:Nfse.Execute>";
  // The "&" is replaced before the tags are escaped. The other way round, the entities made from
  // the tags would be escaped a second time and the service would not get the document back.
  return Executar("nfseaction/ANFSE.Execute", corpo, {}, {"xmlns:nfse=\"nfse\""});
}

std::string TFiscNFSeXWebserviceAssessorPublico::TratarXmlRetornado(const std::string& aXML) {
  const std::string s = TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
  // The text is made UTF-8 before the inner document is taken out, so that what follows can rely
  // on one encoding. Text already valid is not converted again.
  return DocumentoWebxml(texto::Utf8Valido(s) ? s : texto::Win1252ParaUtf8(s));
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProviderAssessorPublico::Configuracao() {
  // The base goes first so that its defaults do not overwrite the choices below.
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.DetalharServico = true;
  g.QuebradeLinha = "\r\n";
  g.Autenticacao.RequerCertificado = false;
  // Login takes the place of the certificate; GerarAutenticacao puts the user and password digest
  // into the message.
  g.Autenticacao.RequerLogin = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarNfse = s.CancelarNfse = true;
  // Matches the writer and the readers, which handle a list of items per note.
  g.Particularidades.PermiteMaisDeUmServico = true;
  // The lot query is made by the lot's number, the one thing PrepararConsultaLoteRps asks for.
  FConfigMsgDados.UsarNumLoteConsLote = true;
  SetXmlNameSpace("");
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderAssessorPublico::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceAssessorPublico>(m, "text/xml");
}

// The envelope shared by the requests: fields, registration, more fields, then fim. The two lists
// exist because some fields must stand before INSCRICAO and others after it.
std::string TFiscNFSeProviderAssessorPublico::Identificacao(TCampos antes, TCampos depois, const std::string& fim) {
  auto campos = [](TCampos l) {
    std::string s;
    // The values are escaped here, so callers pass plain text. The tags are not, and neither is
    // fim, which must already be XML.
    for (const auto& [tag, v] : l) s += std::string("<") + tag + ">" + texto::EscaparXml(v) + "</" + tag + ">";
    return s;
  };
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  // The property code, when configured, takes the place of the municipal registration.
  return "<NFSE><IDENTIFICACAO>" + campos(antes) + "<INSCRICAO>" +
         texto::EscaparXml(e.CodigoImobiliario.empty() ? e.InscMun : e.CodigoImobiliario) + "</INSCRICAO>" +
         campos(depois) + "</IDENTIFICACAO>" + fim + "</NFSE>";
}

std::string TFiscNFSeProviderAssessorPublico::EnvolverRps(const std::string& rps) {
  // The content of the first NOTA, whatever its prefix or letter case.
  return "<NOTA>" + LerConteudoElemento(rps, "nota") + "</NOTA>";
}

void TFiscNFSeProviderAssessorPublico::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  // The month and year of the first emission date found in the batch's
  // records, as the record has it (day/month/year).
  const std::string data = LerConteudoElemento(p.Xml, "DATAEMISSAO");
  // The size test keeps substr from throwing when the date is missing or short. From "15/07/2024"
  // the calls below take "07" at position 3 and "2024" at position 6; a missing date gives two
  // empty fields.
  auto parte = [&](size_t de, size_t n) { return data.size() > de ? data.substr(de, n) : std::string(); };
  r.ArquivoEnvio = Identificacao({{"MESCOMP", parte(3, 2)}, {"ANOCOMP", parte(6, 4)}},
                                 {{"VERSAO", "1.00"}}, "<NOTAS>" + p.Xml + "</NOTAS>");
}

// Adds an error for each child named mensagem, with an empty code and the text of its ERRO.
void TFiscNFSeProviderAssessorPublico::LerMensagensRetorno(const TFiscXmlNode* n, TNFSeWebserviceResponse& r,
                                                         const std::string& lista, const std::string& mensagem) {
  if (!n) return;
  const TFiscXmlNode* l = lista.empty() ? nullptr : Filho(n, lista);
  // The errors may hang directly under n: with an empty lista, or when no such child exists, n
  // itself is searched. Only direct children are looked at.
  if (!l) l = n;
  for (const TFiscXmlNode* m : l->Childrens())
    if (m->NodeType() == dfe::ntElement && m->LocalName() == mensagem) r.AdicionarErro({}, Texto(m, "ERRO"));
}

// Calls ler with a Mensagem that exists, so the callbacks need no null test. Its absence is
// reported as X999.
void TFiscNFSeProviderAssessorPublico::LerMensagem(TNFSeWebserviceResponse& r,
                                                   const std::function<void(const TFiscXmlNode* m)>& ler) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* m = raiz ? Filho(raiz, "Mensagem") : nullptr;
    if (!m) return (void)r.AdicionarErro("X999", "Erro de Conexão: resposta sem o elemento Mensagem.");
    ler(m);
  });
}

// Both refusal and acceptance come inside Mensagem, so the raw text is searched for an
// inconsistency first. Without that test the text of a refusal would end up as the protocol.
void TFiscNFSeProviderAssessorPublico::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  // Inconsistencies need their "Mensagem"; otherwise its text (empty when
  // there is none) is the protocol.
  if (r.ArquivoRetorno.find("<INCONSISTENCIA>") != std::string::npos)
    return LerMensagem(r, [&](const TFiscXmlNode* m) { LerMensagensRetorno(m, r, "NFSE", "INCONSISTENCIA"); });
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* m = raiz ? Filho(raiz, "Mensagem") : nullptr;
    r.Protocolo = m ? texto::TrimFisc(m->Content()) : std::string();
  });
}

// Common treatment of the lot query and the query by number: errors first, then the notes.
void TFiscNFSeProviderAssessorPublico::TratarNotas(TNFSeWebserviceResponse& r) {
  LerMensagem(r, [&](const TFiscXmlNode* m) {
    LerMensagensRetorno(m, r, "NFSE", "INCONSISTENCIA");
    const TFiscXmlNode* nf = Filho(m, "NFSE");
    bool alguma = false;
    if (nf)
      for (const TFiscXmlNode* nota : nf->Childrens()) {
        // NFSE may hold inconsistencies beside the notes, so other elements are passed over.
        if (nota->NodeType() != dfe::ntElement || nota->LocalName() != "NOTA") continue;
        alguma = true;
        // The note is looked up among the loaded ones by its code, and its record is passed on as
        // a document of its own, which LerXmlNfse accepts as a root NOTA.
        SalvarXmlNfse(CarregarXmlNfse(FAOwner.NotasFiscais().FindByNFSe(Texto(nota, "COD")), nota->OuterXml()));
      }
    // Added whenever no NOTA came, also beside inconsistencies already listed.
    if (!alguma) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  });
}

void TFiscNFSeProviderAssessorPublico::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  // On a missing field the method returns before ArquivoEnvio is set; the other Preparar methods
  // do the same.
  if (r.NumeroLote.empty()) return (void)r.AdicionarErro("X111", "Número do Lote não informado.");
  r.ArquivoEnvio = Identificacao({}, {{"LOTE", r.NumeroLote}});
}
void TFiscNFSeProviderAssessorPublico::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) { TratarNotas(r); }

// The vendor queries notes by their number only.
void TFiscNFSeProviderAssessorPublico::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  // Any other kind of query is refused here, before its parameters are looked at.
  if (r.InfConsultaNFSe().tpConsulta != tcPorNumero) return RecusarConsultaNFSe(r);
  PrepararConsultaNFSeporNumero(r);
}
void TFiscNFSeProviderAssessorPublico::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  // The lot is required besides the number. The checks stop at the first missing field, so one
  // error is reported at a time.
  if (i.NumeroLote.empty()) return (void)r.AdicionarErro("X111", "Número do Lote não informado.");
  if (i.NumeroIniNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = Identificacao({}, {{"LOTE", i.NumeroLote}, {"SEQUENCIA", i.NumeroIniNFSe}});
}
void TFiscNFSeProviderAssessorPublico::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  TratarRetornoConsultaNFSeporNumero(r);
}
void TFiscNFSeProviderAssessorPublico::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  TratarNotas(r);
}

void TFiscNFSeProviderAssessorPublico::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  // The RPS number is numeric, so 0 stands for missing; the other two fields are texts and are
  // tested for being empty.
  if (i.NumeroRps == 0) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
  if (i.NumeroLote.empty()) return (void)r.AdicionarErro("X111", "Número do Lote não informado.");
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  // SEQUENCIA carries the RPS number, the same tag the writer fills with it in the record, and the
  // reason goes in OBSERVACAO.
  r.ArquivoEnvio = Identificacao(
      {}, {{"LOTE", i.NumeroLote}, {"SEQUENCIA", std::to_string(i.NumeroRps)}, {"OBSERVACAO", i.MotCancelamento}});
}

void TFiscNFSeProviderAssessorPublico::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    const TFiscXmlNode* m = Filho(raiz, "Mensagem");
    // NFSE is looked for under Mensagem, or under the root when there is none. The list name is
    // left empty because nf already is the list. An answer without NFSE adds no error here.
    if (const TFiscXmlNode* nf = Filho(m ? m : raiz, "NFSE")) LerMensagensRetorno(nf, r, {}, "INCONSISTENCIA");
  });
}

}  // namespace quinvo::nfse
