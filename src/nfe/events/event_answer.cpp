/*
 * Turns stored event XML, or the answer to an event batch, into the fields of a TRetEventoNFe.
 * LerXml parses XmlRetorno and picks a path by the root's local name: the event itself goes
 * through LerEvento into InfEvento, the batch header and its answers through LerLote. Many fields
 * come from tables of the eventos namespace applied by grupo::Ler; the rest is read by hand where
 * it depends on the event type or may sit in more than one place. Helpers signal a missing
 * required element by throwing, and LerXml turns that into false.
 */
#include "nfe/events/event_answer.h"

#include "dfe/xml/fisc_xml_document.h"
#include "dfe/xml/fisc_xml_children.h"
#include "nfe/codes/conversions.h"
#include "nfe/events/event_tables.h"

namespace quinvo::nfe {

using namespace dfe;

namespace {

using filhos::Txt;
// Without the node or the tag a null goes to ObterConteudoTag, so that function decides what a
// missing number reads as.
int Int(const TFiscXmlNode* n, const char* tag) { return ObterConteudoTag(n ? n->Childrens().FindAnyNs(tag) : nullptr, tcInt).AsInteger(); }
std::string Attr(const TFiscXmlNode* n, const char* a) { return n ? ObterConteudoAtributo(n->Attributes().Items(a)) : ""; }

// The items of a list: each starts with its position (from 1) as its number,
// which the table's nItem attribute replaces when it holds one; then its
// table, then what `resto` reads by hand.
template <class Lista, class Resto>
void LerLista(const TFiscXmlNode* det, const char* elemento, eventos::Campos campos, Lista& lista, Resto resto) {
  // Counts every match, whether or not nItem replaced the number: of three elements where only the
  // second holds nItem 7, the entries get 1, 7 and 3.
  int pos = 0;
  for (const TFiscXmlNode* g : det->Childrens().FindAllAnyNs(elemento)) {
    auto& c = lista.New();
    c.nItem = ++pos;
    grupo::Ler(g, campos, c);
    resto(g, c);
  }
}

// The items of a list of the tax-reform events: the value fields (with the
// number) and the stock group from the list's tables, then `resto`.
template <class Lista, class Resto>
void LerItens(const TFiscXmlNode* det, const eventos::TListaItens& l, Lista& lista, Resto resto) {
  // The stock group is optional; without it the entry's gControleEstoque stays as it was.
  LerLista(det, l.elemento, l.valores, lista, [&](const TFiscXmlNode* g, auto& c) {
    if (const TFiscXmlNode* e = g->Childrens().FindAnyNs("gControleEstoque")) grupo::Ler(e, l.estoque, c.gControleEstoque);
    resto(g, c);
  });
}
template <class Lista>
void LerItens(const TFiscXmlNode* det, const eventos::TListaItens& l, Lista& lista) {
  LerItens(det, l, lista, [](const TFiscXmlNode*, auto&) {});
}

// Fills ev directly, so whatever was read before an exception stays in it. Without detEvento the
// header alone is read and the detail is left untouched.
void LerEvento(const TFiscXmlNode* inf, TInfEvento& ev) {
  if (!inf) throw EFiscException("infEvento não encontrado");
  ev.id = Attr(inf, "Id");
  // A stored 0 is not final: TInfEvento::cOrgao() then takes the code from the first two digits of
  // chNFe.
  ev.SetcOrgao(Int(inf, "cOrgao"));
  // The environment before the author: a refused code leaves the author unread.
  ev.tpAmb = StrToTipoAmbiente(Txt(inf, "tpAmb"));
  ev.CNPJ = ObterCNPJCPF(inf);
  // No other step here sets ev.tpEvento, so the switch below depends on this read coming first.
  grupo::Ler(inf, eventos::LeituraInfEvento(), ev);
  const TFiscXmlNode* det = inf->Childrens().FindAnyNs("detEvento");
  if (!det) return;
  TDetEvento& d = ev.detEvento;
  // The conditions of use come third among the detail's fields: their
  // standard text stands until the document's own is read, also when a later
  // field fails the reading.
  d.SetxCondUso({});
  grupo::Ler(det, eventos::LeituraDetEvento(), d);
  if (const TFiscXmlNode* dest = det->Childrens().FindAnyNs("dest")) {
    d.dest.UF = Txt(dest, "UF");
    d.dest.CNPJCPF = ObterCNPJCPF(dest);
    d.dest.idEstrangeiro = Txt(dest, "idEstrangeiro");
    d.dest.IE = Txt(dest, "IE");
  }
  {
    // The totals sit inside dest for an NF-e and beside it for an NFC-e.
    const TFiscXmlNode* dest = det->Childrens().FindAnyNs("dest");
    // Looks up each total on its own, dest first: with vNF inside dest and vST beside it both are
    // found, and a tag present in both places is taken from dest.
    auto total = [&](const char* tag) {
      const TFiscXmlNode* n = dest ? dest->Childrens().FindAnyNs(tag) : nullptr;
      if (!n) n = det->Childrens().FindAnyNs(tag);
      return Currency(ObterConteudoTag(n, tcDe2).AsDouble());
    };
    d.vNF = total("vNF");
    d.vICMS = total("vICMS");
    d.vST = total("vST");
  }
  // A single lookup, so at most one autXML entry is added, unlike the loops for itemPedido and
  // detPag.
  if (const TFiscXmlNode* a = det->Childrens().FindAnyNs("autXML")) d.autXML.New().CNPJCPF = ObterCNPJCPF(a);
  for (const TFiscXmlNode* g : det->Childrens().FindAllAnyNs("itemPedido"))
    grupo::Ler(g, eventos::CamposItemPedido(), d.itemPedido.New());
  for (const TFiscXmlNode* g : det->Childrens().FindAllAnyNs("detPag")) {
    auto& p = d.detPag.New();
    grupo::Ler(g, eventos::CamposDetPag(), p);
    grupo::Ler(g, eventos::CamposDetPagTransacao(), p);
    grupo::Ler(g, eventos::CamposDetPagRecebedor(), p);
  }
  // Type-specific parts of the detail, chosen by the type read from the document. A type without a
  // case ends with what the common reads above gave it.
  switch (ev.tpEvento) {
    case teCancSubst: d.chNFeRef = Txt(det, "chNFeRef"); break;
    case teCancGenerico: d.tpEventoAut = Txt(det, "tpEventoAut"); break;
    case teAceiteDebitoApuracaoNotaCredito: case teManifPedTransfCredIBSSucessao:
    case teManifPedTransfCredCBSSucessao:
      grupo::Ler(det, eventos::DetalheDoEvento(ev.tpEvento).campos, d);
      break;
    case teVinculoPgto:
      if (const TFiscXmlNode* g = det->Childrens().FindAnyNs("gPgto")) grupo::Ler(g, eventos::CamposPgto(), d.pgto);
      break;
    case teAtualizacaoDataPrevisaoEntrega:
      d.dPrevEntrega = ObterConteudoTag(det->Childrens().FindAnyNs("dPrevEntrega"), tcDat).AsDateTime();
      break;
    case teImporALCZFM: LerItens(det, eventos::ListaConsumoZFM(), d.gConsumoZFM); break;
    case tePerecPerdaRouboFurtoTranspContratFornec:
      LerItens(det, eventos::ListaPerecimentoForn(), d.gPerecimentoForn);
      break;
    case teFornecNaoRealizPagAntec: LerItens(det, eventos::ListaItemNaoFornecido(), d.gItemNaoFornecido); break;
    case tePerecPerdaRouboFurtoTranspContratAqu: LerItens(det, eventos::ListaPerecimento(), d.gPerecimento); break;
    case teImobilizacaoItem: LerItens(det, eventos::ListaImobilizacao(), d.gImobilizacao); break;
    case teSolicApropCredCombustivel: LerItens(det, eventos::ListaConsumoComb(), d.gConsumoComb); break;
    case teDestItemConsPessoal:
      // DFeReferenciado is nested in the item and outside the list's two tables, so the callback
      // reads it after the values and the stock group.
      LerItens(det, eventos::ListaConsumo(), d.gConsumo, [](const TFiscXmlNode* g, TgConsumoCollectionItem& c) {
        if (const TFiscXmlNode* r = g->Childrens().FindAnyNs("DFeReferenciado"))
          grupo::Ler(r, eventos::CamposDFeReferenciado(), c.DFeReferenciado);
      });
      break;
    case teSolicApropCredPres:
      // One table serves both the IBS and the CBS group; the pointer paired with each tag name
      // picks the member that receives the fields. Either group may be absent.
      LerLista(det, "gCredPresOper", eventos::CamposCredPresOper(), d.gCredPres,
               [](const TFiscXmlNode* g, TgCredPresCollectionItem& c) {
                 for (auto [nome, v] :
                      {std::pair{"gIBSCredPres", &c.gIBSCredPres}, std::pair{"gCBSCredPres", &c.gCBSCredPres}})
                   if (const TFiscXmlNode* t = g->Childrens().FindAnyNs(nome)) grupo::Ler(t, eventos::CamposCredPres(), *v);
               });
      break;
    case teSolicApropCredBensServicos:
      LerLista(det, "gCredito", eventos::CamposCredito(), d.gCredito, [](const TFiscXmlNode*, auto&) {});
      break;
    default:
      break;
  }
}

void AssinaturaDoEvento(const TFiscXmlNode* evento, TSignature& s) {
  if (const TFiscXmlNode* n = evento->Childrens().FindAnyNs("Signature")) LerSignature(n, s);
}

// The batch header's version attribute is read over whatever the object
// held; an NFeDFe wrapper keeps the version of the event it wraps.
void LerLote(const TFiscXmlNode* raiz, TRetEventoNFe& r, bool lerVersao = true) {
  if (lerVersao) r.versao = Attr(raiz, "versao");
  grupo::Ler(raiz, eventos::LeituraRetEnvEvento(), r);
  for (const TFiscXmlNode* ret : raiz->Childrens().FindAllAnyNs("retEvento")) {
    const TFiscXmlNode* inf = ret->Childrens().FindAnyNs("infEvento");
    // One answer without infEvento fails the whole reading; entries already added to retEvento
    // stay there.
    if (!inf) throw EFiscException("infEvento não encontrado");
    TRetInfEvento& x = r.retEvento.New().RetInfEvento;
    x.XML = inf->OuterXml();
    x.Id = Attr(inf, "Id");
    grupo::Ler(inf, eventos::LeituraRetInfEvento(), x);
    for (const TFiscXmlNode* p : inf->Childrens().FindAllAnyNs("chNFePend")) x.chNFePend.New().ChavePend = p->Content();
  }
}

}  // namespace

// Members are written as the reading goes, so after false some may hold new values and others old
// ones. An empty XmlRetorno returns before anything changes.
bool TRetEventoNFe::LerXml() {
  if (XmlRetorno.empty()) return false;
  try {
    TFiscXmlDocument doc;
    doc.LoadFromXml(XmlRetorno);
    const TFiscXmlNode* raiz = doc.Root();
    if (!raiz) return false;
    std::string nome = raiz->LocalName();
    // An element the root calls for that is missing fails the reading.
    struct Faltando {};
    auto exigir = [](const TFiscXmlNode* n, const char* tag) {
      const TFiscXmlNode* f = n ? n->Childrens().FindAnyNs(tag) : nullptr;
      if (!f) throw Faltando{};
      return f;
    };
    auto evento = [&](const TFiscXmlNode* ev) {
      LerEvento(exigir(ev, "infEvento"), InfEvento);
      AssinaturaDoEvento(ev, signatureEvento);
    };
    if (nome == "procEventoNFe" || nome == "envEvento") {
      versao = Attr(raiz, "versao");
      evento(exigir(raiz, "evento"));
      LerLote(raiz, *this);
    } else if (nome == "NFeDFe") {
      // The event lies two levels down, in a procEventoNFe inside another. The version comes from
      // the inner one, and the false argument keeps LerLote from replacing it with the root's
      // attribute.
      const TFiscXmlNode* p = exigir(raiz, "procEventoNFe");
      const TFiscXmlNode* pp = exigir(p, "procEventoNFe");
      versao = Attr(pp, "versao");
      evento(exigir(pp, "evento"));
      LerLote(raiz, *this, false);
    } else if (nome == "retEnvEvento") {
      // This branch reads answers only: InfEvento and signatureEvento keep what they held.
      LerLote(raiz, *this);
    } else if (nome == "evento") {
      evento(raiz);
    }
    // When the root is evento itself, this is the element already read into signatureEvento, so
    // both members receive it.
    if (const TFiscXmlNode* s = raiz->Childrens().FindAnyNs("Signature")) LerSignature(s, signature);
    return true;
  } catch (...) {
    // Parser errors, EFiscException and Faltando all end here; the caller learns that the reading
    // failed, not why.
    return false;
  }
}

}  // namespace quinvo::nfe
