/*
 * Writes an RPS in the vendor's own layout, reads that RPS or a note back, and carries the batch,
 * the query by RPS and the cancellation to the SOAP service. Tables pair tags with expressions;
 * the reader runs its rows in order, so totals come after the amounts they need. Each request
 * opens with the same identification block and travels as escaped text in one parameter. The
 * answer is unwrapped before the provider reads it: a plain text arrives under a root named "a",
 * which the web service class adds and the return handlers test for first.
 */
#include "nfse/providers/governa.h"
#include "nfse/providers/own_layout_labelled.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

namespace {

using namespace dfe;  // the field kinds
// The expressions in the rows name c, the writing context, so a row can use the note, the provider
// and the line-break helper. TOM and VAL only shorten the path to the taker and to the service's
// values.
#define QV QUINVO_LINHA
#define TOM(campo) QV(c.n.Tomador.campo)
#define VAL(campo) QV(c.n.Servico.Valores.campo)

// The zero date is written as the date it is ("18991230", "12", "1899").
std::string Formatado(TDateTime d, const char* formato) {
  return texto::FormatarDataHora(texto::EhDataZero(d) ? texto::DataZero() : d, formato);
}

const TCampo kInicio[] = {
    LinhaRotulada(tcStr, "tsNumRps", 1, 10, 1, QV(c.n.IdentificacaoRps.Numero), "Numero do RPS"),
    Linha(tcStr, "tsCodVer", 1, 10, 1, QV(c.n.CodigoVerificacao)),
    Linha(tcStr, "tsVrsImp", 1, 1, 1, QV(c.p.ConfigGeral().Params.ValorParametro("VersaoImpressao"))),
    Linha(tcStr, "tsNumDocTmd", 11, 14, 1, TOM(IdentificacaoTomador.CpfCnpj)),
    Linha(tcStr, "tsInsEstTmd", 1, 20, 1, TOM(IdentificacaoTomador.InscricaoEstadual)),
    Linha(tcStr, "tsTlfTmd", 1, 11, 1, TOM(Contato.Telefone)),
    Linha(tcStr, "tsInsMunTmd", 1, 20, 1, TOM(IdentificacaoTomador.InscricaoMunicipal)),
    Linha(tcStr, "tsNomTmd", 5, 100, 1, TOM(RazaoSocial)),
    Linha(tcStr, "tsDesEndTmd", 5, 100, 1, TOM(Endereco.Endereco)),
    Linha(tcStr, "tsNomBaiTmd", 1, 60, 1, TOM(Endereco.Bairro)),
    Linha(tcStr, "tsNomCidTmd", 1, 60, 1, TOM(Endereco.xMunicipio)),
    Linha(tcStr, "tsCodEstTmd", 2, 2, 1, TOM(Endereco.UF)),
    Linha(tcStr, "tsCEPTmd", 8, 8, 1, TOM(Endereco.CEP)),
    Linha(tcStr, "tsEmlTmd", 1, 50, 1, TOM(Contato.Email)),
    Linha(tcStr, "tsCodAti", 4, 10, 1, QV(c.n.Servico.CodigoTributacaoMunicipio)),
    Linha(tcDe2, "tsPerAlq", 1, 15, 1, VAL(Aliquota)),
};
const TCampo kRecolhimento[] = {
    Linha(tcStr, "tsRegRec", 1, 2, 1, QV(RegRecToStr(c.n.RegRec))),
    Linha(tcStr, "tsFrmRec", 1, 2, 1, QV(FrmRecToStr(c.n.FrmRec))),
};
// Holds the same dates as kDatas100 under other tags (Cmp here, Cpt there) and in another order,
// so the two tables cannot be merged. A competence of 5 March 2024 gives "03" and "2024"; as the
// emission date it gives "20240305".
const TCampo kDatas101[] = {
    Linha(tcStr, "tsMesCmp", 1, 4, 1, QV(Formatado(c.n.Competencia, "mm"))),
    Linha(tcStr, "tsAnoCmp", 1, 4, 1, QV(Formatado(c.n.Competencia, "yyyy"))),
    Linha(tcStr, "tsDatEmsRps", 8, 8, 1, QV(Formatado(c.n.DataEmissao, "yyyymmdd"))),
};
const TCampo kDatas100[] = {
    Linha(tcStr, "tsDatEmsRps", 8, 8, 1, QV(Formatado(c.n.DataEmissao, "yyyymmdd"))),
    Linha(tcStr, "tsAnoCpt", 1, 4, 1, QV(Formatado(c.n.Competencia, "yyyy"))),
    Linha(tcStr, "tsMesCpt", 1, 4, 1, QV(Formatado(c.n.Competencia, "mm"))),
};
// Takes the place of kRecolhimento and the date rows when RegRec is regNenhum, so such an RPS
// carries neither emission date nor competence.
const TCampo kSemRegime[] = {
    Linha(tcStr, "tsFrmTrb", 1, 2, 1, QV(std::string("11"))),
    Linha(tcStr, "tsTipRec", 1, 1, 1, QV(c.n.TipoRecolhimento)),
};
const TCampo kValores[] = {
    Linha(tcDe2, "tsVlrRep", 1, 16, 1, VAL(ValorRepasse)),      Linha(tcDe2, "tsVlrDed", 1, 16, 1, VAL(ValorDeducoes)),
    Linha(tcDe2, "tsVlrDsc", 1, 16, 1, VAL(DescontoIncondicionado)),
    Linha(tcDe2, "tsVlrPIS", 1, 16, 1, VAL(ValorPis)),          Linha(tcDe2, "tsVlrCOFINS", 1, 16, 1, VAL(ValorCofins)),
    Linha(tcDe2, "tsVlrINSS", 1, 16, 1, VAL(ValorInss)),        Linha(tcDe2, "tsVlrIR", 1, 16, 1, VAL(ValorIr)),
    Linha(tcDe2, "tsVlrCSLL", 1, 16, 1, VAL(ValorCsll)),        Linha(tcDe2, "tsVlrOtrRtn", 1, 16, 1, VAL(valorOutrasRetencoes)),
};
// The two fallbacks are independent: with UFPrestacao "SP" and no municipality code, tsEstServ is
// "SP" and tsMunSvc is the taker's code.
const TCampo kLocal[] = {
    Linha(tcStr, "tsEstServ", 2, 2, 1,
          QV(c.n.Servico.UFPrestacao.empty() ? c.n.Tomador.Endereco.UF : c.n.Servico.UFPrestacao)),
    Linha(tcStr, "tsMunSvc", 1, 7, 1,
          QV(c.n.Servico.CodigoMunicipio.empty() ? c.n.Tomador.Endereco.CodigoMunicipio : c.n.Servico.CodigoMunicipio)),
    Linha(tcStr, "tsDesOtrRtn", 1, 1000, 1, VAL(DescricaoOutrasRetencoes)),
};
const TCampo kObs[] = {Linha(tcStr, "tsObs", 1, 1000, 1, QV(c.Livre(c.n.OutrasInformacoes)))};
#undef VAL
#undef TOM
#undef QV

// "yyyymmdd" (or a date the own layouts read), else the zero date.
TDateTime DataLida(const std::string& t) {
  // "20240305" is rearranged to "05/03/2024" and read as day, month, year; a text with "-" goes to
  // LerTextoDataHora. An exception from either becomes the zero date, so one bad date does not
  // stop the reading of the whole document.
  try {
    if (t.size() == 8 && texto::SomenteDigitos(t))
      return texto::TextoParaDataHora(t.substr(6, 2) + "/" + t.substr(4, 2) + "/" + t.substr(0, 4), texto::odDiaMesAno);
    if (t.find('-') != std::string::npos) return LerTextoDataHora(t);
  } catch (const std::exception&) {
    return {};
  }
  return DataDMALida(t);
}

}  // namespace

// Clears the alerts and the document first, so nothing of an earlier run is left in the result. It
// returns true whatever the fields hold.
bool TNFSeW_Governa::GerarXml() {
  Configuracao();
  ListaDeAlertas().Clear();
  // Set before any row is written, since the amounts of this layout carry a decimal comma.
  Opcoes().SetDecimalChar(',');
  Document().Clear();
  auto raiz = CreateElement("tcRps");
  const std::string& ns = FpAOwner.ConfigMsgDados().XmlRps.xmlns;
  if (!ns.empty()) raiz->SetNamespace(ns, PrefixoPadrao());
  // The plain pointer is taken before the move: SetRoot receives the ownership and leaves raiz
  // empty, and the content is then appended through r.
  TFiscXmlNode* r = raiz.get();
  Document().SetRoot(std::move(raiz));
  r->AppendChild(GerarInfRps());
  return true;
}

// The order of the calls fixes the order of the elements. A regime adds the collection rows, the
// dates of the version and, after the amounts, the place of service; without one kSemRegime stands
// alone before the amounts. With a regime, a version other than ve101 or ve100 gets no date rows.
TFiscXmlNodePtr TNFSeW_Governa::GerarInfRps() {
  const TLinhaCtx c{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha};
  auto inf = CreateElement("tcInfRps");
  EscreverLinhas(*this, inf.get(), kInicio, c);
  const bool regime = NFSe.RegRec != regNenhum;
  if (regime) {
    EscreverLinhas(*this, inf.get(), kRecolhimento, c);
    if (VersaoNFSe == ve101) EscreverLinhas(*this, inf.get(), kDatas101, c);
    else if (VersaoNFSe == ve100) EscreverLinhas(*this, inf.get(), kDatas100, c);
  } else {
    EscreverLinhas(*this, inf.get(), kSemRegime, c);
  }
  EscreverLinhas(*this, inf.get(), kValores, c);
  if (regime) EscreverLinhas(*this, inf.get(), kLocal, c);
  EscreverLinhas(*this, inf.get(), kObs, c);
  inf->AppendChild(GerarItensRps());
  return inf;
}

// Written, empty, also without items.
TFiscXmlNodePtr TNFSeW_Governa::GerarItensRps() {
  auto itens = CreateElement("tcItensRps");
  for (auto& item : GerarListaItens()) itens->AppendChild(std::move(item));
  return itens;
}

// Numbers the items from 1 in list order. An item carries only its description and unit value; the
// quantity is not in the document, and LerItensRps accordingly takes it as 1.
std::vector<TFiscXmlNodePtr> TNFSeW_Governa::GerarListaItens() {
  std::vector<TFiscXmlNodePtr> v;
  const auto& lista = NFSe.Servico.ItemServico;
  for (int i = 0; i < lista.Count(); ++i) {
    auto item = CreateElement("tcItemRps");
    item->AppendChild(AddNode(tcInt, "#1", "tsSeqItem", 1, 2, 1, static_cast<long long>(i + 1)));
    item->AppendChild(AddNode(tcStr, "#1", "tsDesSvc", 1, 100, 1, lista.Items(i).Descricao));
    item->AppendChild(AddNode(tcDe2, "#1", "tsVlrUnt", 1, 16, 1, lista.Items(i).ValorUnitario));
    v.push_back(std::move(item));
  }
  // Runs after the loop, so an item past the twentieth is still written; the count cuts nothing
  // from the list.
  AlertarOcorrencias(lista.Count(), 20, "#54", "tcItemRps");
  return v;
}

// ---- reader ------------------------------------------------------------------

namespace {

// In a row's expression c is the reading context, n the parent node and t the row's own tag, which
// spares writing the tag twice. TXT stores text, NUM a decimal and LIVRE free text with its line
// breaks restored. P, T and V complete the path inside the note, and being such short names they
// are undefined right after the tables.
#define LIDO QUINVO_LIDO_CTX
#define TXT(tag, m) LIDO(tag, c.nf.m = Texto(n, t))
#define NUM(tag, m) LIDO(tag, c.nf.m = DecimalLido(n, t))
#define LIVRE(tag, m) LIDO(tag, c.nf.m = ComCRLF(Texto(n, t), c.quebra))
#define P(m) Prestador.m
#define T(m) Tomador.m
#define V(m) Servico.Valores.m

// The vendor's note: its items (quantity times unit value) summed as the
// net value.
void ItensDaNota(TLeituraCtx& c, const TFiscXmlNode* n) {
  auto& v = c.nf.Servico.Valores;
  // Needs the amounts that earlier rows of kNota store, which is why this step sits near the end
  // of that table; run sooner, it would sum values not yet read.
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  // Restarted at zero because each item adds to it: 2 at 50.00 and 1 at 30.00 give 130.00.
  // Retentions and discounts are not taken off here, and a note without items ends at zero.
  v.ValorLiquidoNfse = 0;
  for (const TFiscXmlNode* i : n->Childrens()) {
    if (i->NodeType() != dfe::ntElement || i->LocalName() != "ItemNfse") continue;
    auto& item = c.nf.Servico.ItemServico.New();
    item.Descricao = ComCRLF(Texto(i, "DesSvc"), c.quebra);
    item.Quantidade = DecimalLido(i, "QdeSvc");
    item.ValorUnitario = DecimalLido(i, "VlrUnt");
    item.ValorTotal = item.ValorUnitario * item.Quantidade;
    v.ValorLiquidoNfse += item.ValorTotal;
  }
}

// The rows run from top to bottom. The two with an empty tag are steps, not fields: they come last
// because the totals depend on the amounts above. DtemiNfse fills both the emission date and the
// competence.
const TLinhaLida kNota[] = {
    TXT("NumNot", Numero),
    TXT("CodVer", CodigoVerificacao),
    LIDO("DtemiNfse", c.nf.DataEmissao = c.nf.Competencia = DataLida(Texto(n, t))),
    TXT("TipRec", TipoRecolhimento),
    LIVRE("Obs", OutrasInformacoes),
    TXT("NumRps", IdentificacaoRps.Numero),
    TXT("RzSocialPr", P(RazaoSocial)),
    TXT("CNPJPr", P(IdentificacaoPrestador.CpfCnpj)),
    TXT("IEPr", P(IdentificacaoPrestador.InscricaoEstadual)),
    TXT("CodCadBic", P(IdentificacaoPrestador.InscricaoMunicipal)),
    TXT("EndLogradouroPr", P(Endereco.Endereco)),   TXT("EndNumeroPr", P(Endereco.Numero)),
    TXT("EndBairroPr", P(Endereco.Bairro)),         TXT("EndComplPr", P(Endereco.Complemento)),
    TXT("EndCidadePr", P(Endereco.xMunicipio)),     TXT("EndCEPPr", P(Endereco.CEP)),
    TXT("EndUFPr", P(Endereco.UF)),
    TXT("NomTmd", T(RazaoSocial)),
    TXT("NumDocTmd", T(IdentificacaoTomador.CpfCnpj)),
    TXT("InscricaoEstadual", T(IdentificacaoTomador.InscricaoEstadual)),
    TXT("DesEndTmd", T(Endereco.Endereco)),         TXT("NomBaiTmd", T(Endereco.Bairro)),
    TXT("NomCidTmd", T(Endereco.xMunicipio)),       TXT("CEPTmd", T(Endereco.CEP)),
    TXT("CodEstTmd", T(Endereco.UF)),
    TXT("CodAti", Servico.CodigoCnae),
    LIVRE("DesSvc", Servico.Discriminacao),
    LIVRE("DescricaoServ", Servico.Descricao),
    NUM("VlrUnt", V(ValorServicos)),                NUM("VlrPIS", V(ValorPis)),
    NUM("VlrCofins", V(ValorCofins)),               NUM("VlrINSS", V(ValorInss)),
    NUM("VlrIR", V(ValorIr)),
    LIDO("", ItensDaNota(c, n)),
    LIDO("", c.r.LerCampoLink()),
};
// The tags are those the writer produces. The competence month and year have no row, so
// Competencia keeps the value it had before the reading.
const TLinhaLida kRps[] = {
    TXT("tsNumRps", IdentificacaoRps.Numero),
    TXT("tsCodVer", CodigoVerificacao),
    TXT("tsNumDocTmd", T(IdentificacaoTomador.CpfCnpj)),
    TXT("tsInsEstTmd", T(IdentificacaoTomador.InscricaoEstadual)),
    TXT("tsInsMunTmd", T(IdentificacaoTomador.InscricaoMunicipal)),
    TXT("tsNomTmd", T(RazaoSocial)),
    TXT("tsDesEndTmd", T(Endereco.Endereco)),       TXT("tsNomBaiTmd", T(Endereco.Bairro)),
    TXT("tsNomCidTmd", T(Endereco.xMunicipio)),     TXT("tsCodEstTmd", T(Endereco.UF)),
    TXT("tsCEPTmd", T(Endereco.CEP)),
    TXT("tsEmlTmd", T(Contato.Email)),
    TXT("tsCodAti", Servico.CodigoTributacaoMunicipio),
    NUM("tsPerAlq", V(Aliquota)),                   NUM("tsVlrRep", V(ValorRepasse)),
    NUM("tsVlrDed", V(ValorDeducoes)),              NUM("tsVlrDsc", V(DescontoIncondicionado)),
    NUM("tsVlrPIS", V(ValorPis)),                   NUM("tsVlrCOFINS", V(ValorCofins)),
    NUM("tsVlrINSS", V(ValorInss)),                 NUM("tsVlrIR", V(ValorIr)),
    NUM("tsVlrCSLL", V(ValorCsll)),                 NUM("tsVlrOtrRtn", V(valorOutrasRetencoes)),
    TXT("tsDesOtrRtn", V(DescricaoOutrasRetencoes)),
    TXT("tsEstServ", Servico.UFPrestacao),
    TXT("tsMunSvc", Servico.CodigoMunicipio),
    LIDO("tsRegRec", c.nf.RegRec = StrToRegRec(c.ok, Texto(n, t))),
    LIDO("tsFrmRec", c.nf.FrmRec = StrToFrmRec(c.ok, Texto(n, t))),
    LIDO("tsDatEmsRps", c.nf.DataEmissao = DataLida(Texto(n, t))),
    TXT("tsTipRec", TipoRecolhimento),
    LIVRE("tsObs", OutrasInformacoes),
};

#undef V
#undef T
#undef P
#undef LIVRE
#undef NUM
#undef TXT
#undef LIDO

// The rows of n whose element is there (and those of no element): an
// element the document lacks leaves the note's value as it was.
void ReadPresentRows(TLeituraCtx& c, const TFiscXmlNode* n, std::span<const TLinhaLida> linhas) {
  // A null node also skips the steps with an empty tag, so a note without "Nfse" gets neither
  // items nor link.
  if (!n) return;
  // The empty tag is tested first, which lets a step run without a search for an element.
  for (const auto& l : linhas)
    if (!*l.tag || Filho(n, l.tag)) l.ler(c, n, l.tag);
}

}  // namespace

// The kind is settled before the reading, as it picks the table, and is copied to the note.
// LerDiscriminacao comes last because a note's rows fill the text it is given. The result is true
// even when the expected elements are absent.
bool TNFSeR_Governa::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // Told by the text: one holding "tcRps" anywhere is an RPS, any other a
  // note.
  tpXML = Arquivo.find("tcRps") != std::string::npos ? txmlRPS : txmlNFSe;
  NFSe.tpXML = tpXML;
  if (tpXML == txmlRPS)
    LerXmlRps(raiz);
  else
    LerXmlNfse(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

// The note from the root's "Nfse" (nothing without it).
bool TNFSeR_Governa::LerXmlNfse(const TFiscXmlNode* raiz) {
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  ReadPresentRows(c, Filho(raiz, "Nfse"), kNota);
  return true;
}

// The RPS from "tcInfRps" of the root's "tcRps" (else of the root):
// its values, the federal retentions, the items, the ISS withheld when so
// paid and the totals.
bool TNFSeR_Governa::LerXmlRps(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* rps = Filho(raiz, "tcRps");
  const TFiscXmlNode* inf = Filho(rps ? rps : raiz, "tcInfRps");
  if (!inf) return true;
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  // The order matters: the rows bring the rate, the discount and the retentions, LerItensRps turns
  // the rate and the discount into the ISS, and only then can the withheld ISS and the net value
  // be worked out.
  ReadPresentRows(c, inf, kRps);
  auto& v = NFSe.Servico.Valores;
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  LerItensRps(inf);
  // With another form of payment ValorIssRetido is not set here, and the net value below takes off
  // whatever the note already held.
  if (NFSe.FrmRec == frmRetidoNaFonte) {
    v.IssRetido = stRetencao;
    v.ValorIssRetido = v.ValorIss;
  }
  // Replaces the plain sum that LerItensRps left in this field. Services of 1000 with a discount
  // of 100, federal retentions of 30, no other retentions and a withheld ISS of 45 leave 825; the
  // note's total below is 900.
  v.ValorLiquidoNfse =
      v.ValorServicos - v.DescontoIncondicionado - v.RetencoesFederais - v.valorOutrasRetencoes - v.ValorIssRetido;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoIncondicionado;
  return true;
}

// The items (one of each) as the service value and the ISS of the rate
// over it; nothing without "tcItensRps".
void TNFSeR_Governa::LerItensRps(const TFiscXmlNode* inf) {
  const TFiscXmlNode* itens = Filho(inf, "tcItensRps");
  if (!itens) return;
  auto& v = NFSe.Servico.Valores;
  double soma = 0;
  for (const TFiscXmlNode* i : itens->Childrens()) {
    if (i->NodeType() != dfe::ntElement || i->LocalName() != "tcItemRps") continue;
    auto& item = NFSe.Servico.ItemServico.New();
    item.Descricao = ComCRLF(Texto(i, "tsDesSvc"), FpQuebradeLinha);
    // The document has a single amount per item, so the unit value and the total are the same.
    item.ValorUnitario = item.ValorTotal = DecimalLido(i, "tsVlrUnt");
    item.Quantidade = 1;
    soma += item.ValorTotal;
  }
  // An empty "tcItensRps" sets both to zero, whereas a missing one returns above and leaves them
  // as they were.
  v.ValorServicos = v.ValorLiquidoNfse = soma;
  // Only the unconditional discount is taken off. The rate is a percentage: a sum of 1000 less 100
  // gives a base of 900, and a rate of 5 an ISS of 45.
  v.BaseCalculo = soma - v.DescontoIncondicionado;
  v.ValorIss = v.Aliquota / 100 * v.BaseCalculo;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceGoverna::Chamar(const std::string& operacao, const char* resposta,
                                                const std::string& m) {
  // Keeps the message as built, before the escaping below.
  FPMsgOrig = m;
  // Comes before Executar because the message carries the issuer's access key.
  ExigirTls(FURL, FOwner);
  // The cast is unchecked: this class works only for an owner whose provider is
  // TFiscNFSeProviderGoverna, the one whose CriarWebservice makes it.
  const std::string ns =
      static_cast<TFiscNFSeProviderGoverna*>(FOwner.Provider())->NameSpaceServico();
  // The whole message as the parameter's text: markup and its own
  // entities escaped, so the service reads back exactly the message.
  const std::string corpo = "<tem:" + operacao + "><tem:pArquivoXML>" + texto::EscaparXml(m) + "</tem:pArquivoXML></tem:" +
                            operacao + ">";
  // NameSpaceServico ends in "/", so the action is simply the namespace followed by the operation.
  // The declared prefix must stay "tem", as the body above is written with it.
  return Executar(ns + operacao, corpo, {operacao + "Result", resposta}, {"xmlns:tem=\"" + ns + "\""});
}

// The key is escaped twice because it is nested twice in what is sent: as the text of tsChvAcs,
// then again with the whole message in Chamar. Without a key the list is empty.
std::vector<std::string> TFiscNFSeXWebserviceGoverna::FormasCredenciais() const {
  const std::string& k = FOwner.ConfiguracoesNFSe().Geral().Emitente.WSChaveAcesso;
  if (k.empty()) return {};
  return {texto::EscaparXml(texto::EscaparXml(k))};
}

// Reduces the SOAP answer to the vendor's document. A body without markup is returned as trimmed
// text, and one that cannot be parsed, or has no result element, is returned as the base class
// left it.
std::string TFiscNFSeXWebserviceGoverna::TratarXmlRetornado(const std::string& aXML) {
  const std::string corpo = TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
  if (corpo.find('<') == std::string::npos) return texto::TrimFisc(corpo);
  // The result element's text is the vendor's document: the body's
  // character entities (the accented letters' included) decoded turn it into
  // markup. A body that no longer parses once decoded (a plain text with a
  // "&" of its own) is read as sent, the parser decoding its entities once.
  // The document's own declaration, now inside the result, goes.
  std::string decodificado = TrocarEntidadesHtml(corpo, true);
  // Searching again from p is enough, since the erase brings the following text to that position.
  // A declaration that never closes takes the rest of the text with it, which also ends the loop.
  for (size_t p = decodificado.find("<?xml"); p != std::string::npos; p = decodificado.find("<?xml", p)) {
    const size_t fim = decodificado.find("?>", p);
    decodificado.erase(p, fim == std::string::npos ? std::string::npos : fim + 2 - p);
  }
  dfe::TFiscXmlDocument d;
  try {
    d.LoadFromXml(decodificado);
  } catch (const std::exception&) {
    try {
      d.LoadFromXml(corpo);
    } catch (const std::exception&) {
      return corpo;
    }
  }
  const TFiscXmlNode* raiz = d.Root();
  if (!raiz) return corpo;
  const TFiscXmlNode* res = nullptr;
  // Only direct children of the root are looked at, and the last match wins. The name must be
  // longer than the ending: "EnviarResult" qualifies, "Result" alone does not.
  for (const TFiscXmlNode* c : raiz->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName().size() > 6 &&
        c->LocalName().compare(c->LocalName().size() - 6, 6, "Result") == 0)
      res = c;
  if (!res) return corpo;
  bool filhos = false;
  // Element children mean the document was already markup, so it is taken with its tags; otherwise
  // the text content is used, with its entities decoded by the parser.
  for (const TFiscXmlNode* c : res->Childrens()) filhos = filhos || c->NodeType() == dfe::ntElement;
  std::string interno = texto::TrimFisc(filhos ? res->InnerXml() : res->Content());
  // Still needed after the loop above: when the undecoded body was parsed, a declaration written
  // as entities turns into markup only in the content read here.
  interno = RetirarDeclaracaoXml(interno);
  // A plain text is put under "a" so that it can be parsed like a document and be recognised by
  // Texto_a. It is escaped again because the content was decoded. An empty result stays an empty
  // string and gets no "a".
  if (interno.find('<') == std::string::npos)
    return interno.empty() ? std::string() : "<a>" + texto::EscaparXml(interno) + "</a>";
  return texto::TrimFisc(interno);
}

// ---- provider ------------------------------------------------------------------

std::string TFiscNFSeProviderGoverna::NameSpaceServico() const {
  const auto& w = FConfigWebServices;
  std::string h = FConfigGeral.Ambiente == dfe::taProducao ? w.Producao.NameSpace : w.Homologacao.NameSpace;
  // The default comes before the test of the last character, which needs a text that is not empty.
  // The closing "/" is guaranteed here because Chamar appends the operation name directly.
  if (h.empty()) h = "http://tempuri.org/";
  if (h.back() != '/') h += '/';
  return h;
}

// The inherited settings are loaded first and then overridden, so the order of these two parts
// must stay. Access is by the issuer's key and no certificate is required.
void TFiscNFSeProviderGoverna::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaLote = g.ConsultaNFSe = false;
  g.DetalharServico = true;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  // Resets the whole set before switching on three services: the asynchronous batch, the query by
  // RPS and the cancellation. A service added to the provider must be switched on after this line.
  g.ServicosDisponibilizados = {};
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarRps = s.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
  // Goes out as tsVrsArq in the identification block of each request.
  FpVersaoArquivo = g.Params.ValorParametro("VersaoArquivo");
  SetXmlNameSpace(NameSpaceServico());
  // These names must match the root and inner elements that TNFSeW_Governa creates.
  FConfigMsgDados.XmlRps.DocElemento = "tcRps";
  FConfigMsgDados.XmlRps.InfElemento = "tcInfRps";
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderGoverna::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceGoverna>(m, "text/xml");
}

std::string TFiscNFSeProviderGoverna::EnvolverRps(const std::string& rps) {
  // The content of the first tcRps element (any case), up to its own end
  // tag, its namespace left out; a text without one is wrapped whole.
  return "<tcRps>" + ConteudoDoElementoOu(rps, "tcrps", rps) + "</tcRps>";
}

// Heads the batch, the query and the cancellation alike, so a change here alters the three
// requests. The registration keeps its digits only: "12.345-6" becomes "123456".
std::string TFiscNFSeProviderGoverna::Identificacao() {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  return ElementoMsg("tsCodCadBic", texto::SomenteNumeros(e.InscMun)) + ElementoMsg("tsVrsArq", FpVersaoArquivo) +
         ElementoMsg("tsChvAcs", e.WSChaveAcesso);
}

// The RPS text goes in as it is, being markup already; Chamar escapes the complete message later.
void TFiscNFSeProviderGoverna::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = "<tcLoteRps>" + Identificacao() + p.Xml + "</tcLoteRps>";
}

void TFiscNFSeProviderGoverna::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                 const std::string& lista, const std::string& mensagem) {
  if (!raiz) return;
  const TFiscXmlNode* l = lista.empty() ? nullptr : Filho(raiz, lista);
  // Without a list name, or when that list is absent, the entries are looked for directly under
  // the root, which is how the handlers below call it.
  if (!l) l = raiz;
  for (const TFiscXmlNode* m : l->Childrens()) {
    if (m->NodeType() != dfe::ntElement || m->LocalName() != mensagem) continue;
    const std::string flag = Texto(m, "tsFlgEtt");
    // "V" marks an entry that is no error. For the others the flag itself serves as the error
    // code, and an entry without tsDesOco gives its whole text as the message.
    if (flag == "V") continue;
    std::string d = Texto(m, "tsDesOco");
    if (d.empty()) d = texto::TrimFisc(m->Content());
    r.AdicionarErro(flag, d);
  }
}

namespace {
// A plain-text answer (the root "a") is the vendor's refusal as it stands.
bool Texto_a(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r) {
  // The callers test for a null root first. True tells them that the answer is used up and must
  // not be read as a document.
  if (raiz->LocalName() != "a") return false;
  r.AdicionarErro("", texto::TrimFisc(raiz->Content()));
  return true;
}

// The entries `item` of an answer's list (X203 without one), each into a
// summary and the response (whose types carry their own verification
// code); a sending answer's entries also give their RPS, and a flag other
// than "V" is the entry's error.
template <class R>
void LerRetornos(R& r, const TFiscXmlNode* lista, const char* item, bool envio) {
  bool algum = false;
  for (const TFiscXmlNode* e : lista->Childrens()) {
    if (e->NodeType() != dfe::ntElement || e->LocalName() != item) continue;
    algum = true;
    const std::string flag = Texto(e, "tsFlgRet"), d = Texto(e, "tsDesOco");
    // Done only for a sending: in a cancellation's answer the flag is stored as the situation
    // without adding an error.
    if (envio && flag != "V") r.AdicionarErro(flag, d.empty() ? texto::TrimFisc(e->Content()) : d);
    // Each entry keeps its own summary, while the response's single fields are overwritten each
    // time and end up holding the last entry.
    auto& res = r.Resumos().New();
    if (envio) res.NumeroRps = r.NumeroRps = Texto(e, "tsNumRps");
    res.NumeroNota = r.NumeroNota = Texto(e, "tsNumNot");
    res.CodigoVerificacao = r.CodigoVerificacao = Texto(e, "tsCodVer");
    res.Situacao = r.Situacao = flag;
    res.DescSituacao = r.DescSituacao = d;
  }
  if (!algum) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
}
}  // namespace

// The validation entries and the returned RPS are both read, so one answer can yield errors and
// summaries together. X203 arises only when tcRetRps is present without entries; an answer lacking
// it adds nothing of its own.
void TFiscNFSeProviderGoverna::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz || Texto_a(raiz, r)) return;
    LerMensagensRetorno(raiz, r, {}, "tcValidaLoteRps");
    if (const TFiscXmlNode* ret = Filho(raiz, "tcRetRps")) LerRetornos(r, ret, "tcInfRetRps", true);
  });
}

// Both the number and the verification code are required; the first one missing ends the
// preparation before ArquivoEnvio is written. The tag is tsNumRPS here but tsNumRps in the answer,
// and the difference in case must be kept.
void TFiscNFSeProviderGoverna::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
  if (r.CodigoVerificacao.empty())
    return (void)r.AdicionarErro("X117", "Código de Verificação/Validação não informado.");
  r.ArquivoEnvio = "<tcConsultaRPS>" + Identificacao() + "<tcInfConsultaRPS>" + ElementoMsg("tsNumRPS", r.NumeroRps) +
                   ElementoMsg("tsCodVer", r.CodigoVerificacao) + "</tcInfConsultaRPS></tcConsultaRPS>";
}

void TFiscNFSeProviderGoverna::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  // A query that finds nothing leaves the response's RPS and code as asked.
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz || Texto_a(raiz, r)) return;
    LerMensagensRetorno(raiz, r, {}, "tcValidaConsultaRPS");
    const TFiscXmlNode* inf = Filho(Filho(raiz, "tcRetConsultaRPS"), "tcInfRetConsultaRPS");
    if (!inf) return;
    // Once the entry exists, an element missing from it replaces the value asked for with an empty
    // text. A flag other than "V" is kept in Situacao and adds no error here.
    r.NumeroRps = Texto(inf, "tsNumRps");
    r.NumeroNota = Texto(inf, "tsNumNot");
    r.CodigoVerificacao = Texto(inf, "tsCodVer");
    r.Situacao = Texto(inf, "tsFlgRet");
    r.DescSituacao = Texto(inf, "tsDesOco");
  });
}

// The three fields checked are those the request carries, and a call stops at the first one
// missing. The cancellation code is not asked for, as this layout sends only the reason's text.
void TFiscNFSeProviderGoverna::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.CodVerificacao.empty()) return (void)r.AdicionarErro("X117", "Código de Verificação/Validação não informado.");
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  r.ArquivoEnvio = "<tcLoteCancelamento>" + Identificacao() + "<tcNotCan><tcInfNotCan>" +
                   ElementoMsg("tsNumNot", i.NumeroNFSe) + ElementoMsg("tsCodVer", i.CodVerificacao) +
                   ElementoMsg("tsDesMotCan", i.MotCancelamento) + "</tcInfNotCan></tcNotCan></tcLoteCancelamento>";
}

void TFiscNFSeProviderGoverna::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz || Texto_a(raiz, r)) return;
    LerMensagensRetorno(raiz, r, {}, "tcValidaLoteCancelamento");
    // False keeps NumeroRps untouched and leaves errors to the validation entries read above,
    // apart from X203 for a list without entries.
    if (const TFiscXmlNode* ret = Filho(raiz, "tcRetNotCan")) LerRetornos(r, ret, "tcInfRetNotCan", false);
  });
}

}  // namespace quinvo::nfse
