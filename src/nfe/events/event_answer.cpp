#include "nfe/events/event_answer.h"

#include "dfe/xml/fisc_xml_document.h"
#include "dfe/xml/fisc_xml_children.h"
#include "nfe/codes/conversions.h"
#include "nfe/events/event_tables.h"

namespace quinvo::nfe {

using namespace dfe;

namespace {

using filhos::Txt;
int Int(const TFiscXmlNode* n, const char* tag) { return ObterConteudoTag(n ? n->Childrens().FindAnyNs(tag) : nullptr, tcInt).AsInteger(); }
std::string Attr(const TFiscXmlNode* n, const char* a) { return n ? ObterConteudoAtributo(n->Attributes().Items(a)) : ""; }

// Integer attribute; `senao` when missing or not a number.
int AttrInt(const TFiscXmlNode* g, const char* a, int senao = 0) {
  std::string n = Attr(g, a);
  try {
    size_t fim = 0;
    int v = std::stoi(n, &fim);
    return fim == n.size() ? v : senao;
  } catch (...) {
    return senao;
  }
}

// nItem of an item element; its position (from 1) when missing or not a number.
int NumItem(const TFiscXmlNode* g, int pos) { return AttrInt(g, "nItem", pos); }

// The items of a list of the tax-reform events: nItem, the value fields and
// the stock group from the list's tables, then what `resto` reads by hand.
template <class Lista, class Resto>
void LerItens(const TFiscXmlNode* det, const eventos::TListaItens& l, Lista& lista, Resto resto) {
  int pos = 0;
  for (const TFiscXmlNode* g : det->Childrens().FindAllAnyNs(l.elemento)) {
    auto& c = lista.New();
    c.nItem = NumItem(g, ++pos);
    grupo::Ler(g, l.valores, c);
    if (const TFiscXmlNode* e = g->Childrens().FindAnyNs("gControleEstoque")) grupo::Ler(e, l.estoque, c.gControleEstoque);
    resto(g, c);
  }
}
template <class Lista>
void LerItens(const TFiscXmlNode* det, const eventos::TListaItens& l, Lista& lista) {
  LerItens(det, l, lista, [](const TFiscXmlNode*, auto&) {});
}

void LerEvento(const TFiscXmlNode* inf, TInfEvento& ev) {
  if (!inf) throw EFiscException("infEvento não encontrado");
  ev.id = Attr(inf, "Id");
  ev.SetcOrgao(Int(inf, "cOrgao"));
  ev.CNPJ = ObterCNPJCPF(inf);
  grupo::Ler(inf, eventos::LeituraInfEvento(), ev);
  const TFiscXmlNode* det = inf->Childrens().FindAnyNs("detEvento");
  if (!det) return;
  TDetEvento& d = ev.detEvento;
  d.versao = Attr(det, "versao");
  grupo::Ler(det, eventos::LeituraDetEvento(), d);
  d.SetxCondUso(Txt(det, "xCondUso"));
  if (det->Childrens().FindAnyNs("tpAutor")) {
    bool ok = false;
    d.tpAutor = StrToTipoAutor(ok, Txt(det, "tpAutor"));
  }
  if (det->Childrens().FindAnyNs("tpNF")) d.tpNF = StrToTipoNFe(Txt(det, "tpNF"));
  {
    bool ok = false;
    d.tpMotivo = StrTotpMotivo(ok, Txt(det, "tpMotivo"));
    if (!ok) d.tpMotivo = TtpMotivo::tmNaoEncontrado;
  }
  if (det->Childrens().FindAnyNs("tpAutorizacao")) {
    bool ok = false;
    d.tpAutorizacao = StrToAutorizacao(ok, Txt(det, "tpAutorizacao"));
  }
  if (const TFiscXmlNode* dest = det->Childrens().FindAnyNs("dest")) {
    d.dest.UF = Txt(dest, "UF");
    d.dest.CNPJCPF = ObterCNPJCPF(dest);
    d.dest.idEstrangeiro = Txt(dest, "idEstrangeiro");
    d.dest.IE = Txt(dest, "IE");
  }
  {
    // The totals sit inside dest for an NF-e and beside it for an NFC-e.
    const TFiscXmlNode* dest = det->Childrens().FindAnyNs("dest");
    auto total = [&](const char* tag) {
      const TFiscXmlNode* n = dest ? dest->Childrens().FindAnyNs(tag) : nullptr;
      if (!n) n = det->Childrens().FindAnyNs(tag);
      return Currency(ObterConteudoTag(n, tcDe2).AsDouble());
    };
    d.vNF = total("vNF");
    d.vICMS = total("vICMS");
    d.vST = total("vST");
  }
  if (const TFiscXmlNode* a = det->Childrens().FindAnyNs("autXML")) d.autXML.New().CNPJCPF = ObterCNPJCPF(a);
  for (const TFiscXmlNode* g : det->Childrens().FindAllAnyNs("itemPedido")) {
    auto& it = d.itemPedido.New();
    // The writer puts numItem in an attribute; an element is accepted too.
    it.numItem = g->Attributes().Items("numItem") ? AttrInt(g, "numItem") : Int(g, "numItem");
    grupo::Ler(g, eventos::CamposItemPedido(), it);
  }
  for (const TFiscXmlNode* g : det->Childrens().FindAllAnyNs("detPag")) {
    auto& p = d.detPag.New();
    p.indPag = StrToIndicadorPagamento(Txt(g, "indPag"));
    if (g->Childrens().FindAnyNs("tPag")) {
      bool ok = false;
      TTipoPagamento t = StrToTipoPagamento(ok, Txt(g, "tPag"));
      if (ok) p.tPag = t;
    }
    grupo::Ler(g, eventos::CamposDetPag(), p);
    grupo::Ler(g, eventos::CamposDetPagTransacao(), p);
    grupo::Ler(g, eventos::CamposDetPagRecebedor(), p);
    if (g->Childrens().FindAnyNs("tBand")) {
      bool ok = false;
      TBandeiraCartao b = StrToBandeiraCartao(ok, Txt(g, "tBand"));
      if (ok) p.tBand = b;
    }
  }
  switch (ev.tpEvento) {
    case teCancSubst: d.chNFeRef = Txt(det, "chNFeRef"); break;
    case teCancGenerico: d.tpEventoAut = Txt(det, "tpEventoAut"); break;
    case teAceiteDebitoApuracaoNotaCredito: case teManifPedTransfCredIBSSucessao:
    case teManifPedTransfCredCBSSucessao:
      d.indAceitacao = StrToIndAceitacao(Txt(det, "indAceitacao"));
      break;
    case teVinculoPgto:
      if (const TFiscXmlNode* g = det->Childrens().FindAnyNs("gPgto")) {
        d.pgto.tpMeioPgto = Txt(g, "tpMeioPgto");
        d.pgto.CNPJReceb = Txt(g, "CNPJReceb");
        d.pgto.CNPJBasePSP = Txt(g, "CNPJBasePSP");
        if (g->Attributes().Count() > 0) d.pgto.idTransacao = Attr(g, "idTransacao");
      }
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
      LerItens(det, eventos::ListaConsumo(), d.gConsumo, [](const TFiscXmlNode* g, TgConsumoCollectionItem& c) {
        if (const TFiscXmlNode* r = g->Childrens().FindAnyNs("DFeReferenciado"))
          grupo::Ler(r, eventos::CamposDFeReferenciado(), c.DFeReferenciado);
      });
      break;
    case teSolicApropCredPres: {
      int pos = 0;
      for (const TFiscXmlNode* g : det->Childrens().FindAllAnyNs("gCredPresOper")) {
        auto& c = d.gCredPres.New();
        c.nItem = NumItem(g, ++pos);
        grupo::Ler(g, eventos::CamposCredPresOper(), c);
        c.cCredPres = StrTocCredPres(Txt(g, "cCredPres"));
        for (auto [nome, v] : {std::pair{"gIBSCredPres", &c.gIBSCredPres}, std::pair{"gCBSCredPres", &c.gCBSCredPres}})
          if (const TFiscXmlNode* t = g->Childrens().FindAnyNs(nome)) grupo::Ler(t, eventos::CamposCredPres(), *v);
      }
      break;
    }
    case teSolicApropCredBensServicos: {
      int pos = 0;
      for (const TFiscXmlNode* g : det->Childrens().FindAllAnyNs("gCredito")) {
        auto& c = d.gCredito.New();
        c.nItem = NumItem(g, ++pos);
        grupo::Ler(g, eventos::CamposCredito(), c);
      }
      break;
    }
    default:
      break;
  }
}

void AssinaturaDoEvento(const TFiscXmlNode* evento, TSignature& s) {
  if (const TFiscXmlNode* n = evento->Childrens().FindAnyNs("Signature")) LerSignature(n, s);
}

void LerLote(const TFiscXmlNode* raiz, TRetEventoNFe& r) {
  if (r.versao.empty()) r.versao = Attr(raiz, "versao");
  grupo::Ler(raiz, eventos::LeituraRetEnvEvento(), r);
  if (raiz->Childrens().FindAnyNs("tpAmb")) r.tpAmb = StrToTipoAmbiente(Txt(raiz, "tpAmb"));
  for (const TFiscXmlNode* ret : raiz->Childrens().FindAllAnyNs("retEvento")) {
    const TFiscXmlNode* inf = ret->Childrens().FindAnyNs("infEvento");
    if (!inf) throw EFiscException("infEvento não encontrado");
    TRetInfEvento& x = r.retEvento.New().RetInfEvento;
    x.XML = inf->OuterXml();
    x.Id = Attr(inf, "Id");
    grupo::Ler(inf, eventos::LeituraRetInfEvento(), x);
    if (x.CNPJDest.empty()) x.CNPJDest = Txt(inf, "CPFDest");
    for (const TFiscXmlNode* p : inf->Childrens().FindAllAnyNs("chNFePend")) x.chNFePend.push_back(p->Content());
  }
}

}  // namespace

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
      const TFiscXmlNode* p = exigir(raiz, "procEventoNFe");
      const TFiscXmlNode* pp = p->Childrens().FindAnyNs("procEventoNFe");
      if (!pp) pp = p;
      versao = Attr(pp, "versao");
      evento(exigir(pp, "evento"));
      LerLote(raiz, *this);
    } else if (nome == "retEnvEvento") {
      LerLote(raiz, *this);
    } else if (nome == "evento") {
      evento(raiz);
    }
    if (const TFiscXmlNode* s = raiz->Childrens().FindAnyNs("Signature")) LerSignature(s, signature);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace quinvo::nfe
