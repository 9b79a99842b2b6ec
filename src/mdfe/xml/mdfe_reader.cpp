/*
 * Walks the parsed XML tree and copies it into the TMDFe the reader points to. LerXml finds the
 * document, checks the attributes it cannot do without and hands each group to a Ler_ method, or
 * straight to a field table when the group is flat. The small helpers above it look up children,
 * and the tables name the tag and field of each plain value; what a table cannot express, such as
 * a CNPJ or CPF choice or a date with its offset, is read by hand between table parts. Order
 * matters: the version is needed by ide, and the modal read in ide selects the transport group.
 */
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "mdfe/xml/mdfe_reader.h"

#include <limits>

#include <libxml/tree.h>

#include "dfe/base/exception.h"
#include "dfe/codes/conversions.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "mdfe/xml/mdfe_tables.h"

namespace quinvo::mdfe {

using namespace quinvo::dfe;
namespace tx = quinvo::dfe::texto;
namespace tb = quinvo::mdfe::tabelas;

namespace {

using XNode = TFiscXmlNode;

// Names are matched as written, prefix included: an element carrying a
// namespace prefix is not the one looked for.
bool ComPrefixo(const XNode* n) {
  // A default namespace has no prefix, so the usual <MDFe xmlns="..."> counts as unprefixed. A
  // null node also answers false.
  const xmlNode* x = n ? n->XmlNode() : nullptr;
  return x && x->ns && x->ns->prefix && *x->ns->prefix;
}

// The children of n named tag (qualified name), in document order.
dfe::TFiscXmlNodeArray Filhos(const XNode* n, std::string_view tag) {
  // n must not be null here, unlike in Filho. Elements that match but carry a prefix are dropped
  // afterwards.
  dfe::TFiscXmlNodeArray r = n->Childrens().FindAll(tag);
  std::erase_if(r, [](const XNode* c) { return ComPrefixo(c); });
  return r;
}
// Accepts a null parent and passes the null on, so lookups can be chained without a test at every
// level.
const XNode* Filho(const XNode* n, std::string_view tag) {
  if (!n) return nullptr;
  const XNode* c = n->Childrens().Find(tag);
  // Usual case: the first hit, or none at all, is the answer. Only when that hit carries a prefix
  // are all the matches gathered, to see whether an unprefixed one stands further on.
  if (!c || !ComPrefixo(c)) return c;
  const dfe::TFiscXmlNodeArray todos = Filhos(n, tag);
  return todos.empty() ? nullptr : todos.front();
}
std::string Str(const XNode* n, std::string_view tag) { return ObterConteudoTag(Filho(n, tag), tcStr).AsString(); }
int Int(const XNode* n, std::string_view tag) { return ObterConteudoTag(Filho(n, tag), tcInt).AsInteger(); }
TDateTime DataHora(const XNode* n, std::string_view tag) {
  return ObterConteudoTag(Filho(n, tag), tcDatHor).AsDateTime();
}
// The UTC offset the date-time was written with.
std::string Fuso(const XNode* n, std::string_view tag) {
  // Taken from the raw text, as the offset is stored in a field separate from the date-time.
  // Without the element it stays empty.
  const XNode* c = Filho(n, tag);
  return c ? FiscUtil::DateTime::FusoDoTexto(c->Content()) : std::string();
}
// The CNPJ child, or the CPF child when the CNPJ's trimmed content is empty.
std::string CNPJCPF(const XNode* n) {
  std::string r = Str(n, "CNPJ");
  if (r.empty()) r = Str(n, "CPF");
  return r;
}
// A group's table, its fields matched by qualified name too.
template <class G>
void LerTabela(const XNode* n, tb::Tabela campos, G& g) {
  grupo::LerQualificado(n, campos, g);
}

// The returned pointer only says whether the attribute exists. This lets the caller tell a missing
// attribute from an empty one; when it is missing, valor keeps what it had.
const XNode* Atributo(const XNode* n, std::string_view nome, std::string& valor) {
  const TFiscXmlAttribute* a = n->Attributes().Items(nome);
  if (a) valor = a->Content();
  return a ? n : nullptr;
}

// Clears the list and appends one item per child `tag` of n, read by ler.
template <class L, class F>
void Lista(const XNode* n, std::string_view tag, L& lista, F&& ler) {
  // Clearing first keeps a second reading into the same manifest from doubling the items. No
  // matching child means an empty list. A list inside an optional group is reached only when that
  // group is present; otherwise it keeps its old items.
  lista.Clear();
  for (const XNode* c : Filhos(n, tag)) ler(c, lista.New());
}
// The same for a list whose items are one table.
template <class L>
void ListaTabela(const XNode* n, std::string_view tag, L& lista, tb::Tabela campos) {
  // The generic lambda lets the one helper serve every item type, but the table passed must be the
  // one whose rows point into that type.
  Lista(n, tag, lista, [&](const XNode* c, auto& item) { LerTabela(c, campos, item); });
}

}  // namespace

// Fields are stored as they are read, so an exception halfway leaves the manifest partly filled.
// Absent optional groups are skipped and their fields keep the values they had.
bool TMDFeXmlReader::LerXml() {
  if (!FMDFe) throw Exception("Destino não informado, informe a classe [TMDFe] de destino.");
  if (FArquivo.empty()) throw Exception("Arquivo xml da MDFe não carregado.");
  Document().Clear();
  Document().LoadFromXml(FArquivo);
  const XNode* raiz = Document().Root();
  if (!raiz) throw Exception("Arquivo xml incorreto.");
  const XNode* doc = raiz;
  const std::string nome = raiz->Name();
  // Both spellings of the wrapper are accepted. The protocol is read first, and may be missing:
  // Ler_protMDFe gets a null then and returns. With any other root, the root itself is taken as
  // the document and the search for infMDFe decides whether it is one.
  if ((nome == "MDFeProc" || nome == "mdfeProc") && !ComPrefixo(raiz)) {
    Ler_protMDFe(Filho(raiz, "protMDFe"));
    doc = Filho(raiz, "MDFe");
  }
  // A wrapper that holds no MDFe still counts as read; only its protocol has been stored.
  if (!doc) return true;
  const XNode* inf = Filho(doc, "infMDFe");
  if (!inf) throw Exception("Arquivo xml incorreto.");
  std::string id, versao;
  if (!Atributo(inf, "Id", id)) throw Exception("Não encontrei o atributo: Id");
  FMDFe->infMDFe.Id = id;
  if (!Atributo(inf, "versao", versao)) throw Exception("Não encontrei o atributo: versao");
  // A decimal comma is turned into a point on a copy: "3,00" becomes "3.00" and is stored as 3.
  // The error message quotes the attribute as it was written.
  std::string v = tx::TrimFisc(versao);
  for (char& c : v)
    if (c == ',') c = '.';
  double numero = 0;
  if (!tx::LerNumero(v, numero)) throw EConvertError(convert::InvalidValueMessage(versao, convert::Expected::Number));
  FMDFe->infMDFe.versao = numero;

  // Must come after versao is stored, because Ler_ide compares it with 3, and before infModal,
  // whose switch depends on the modal read here.
  if (const XNode* n = Filho(inf, "ide")) Ler_ide(n);
  if (const XNode* n = Filho(inf, "emit")) Ler_emit(n);
  if (const XNode* modal = Filho(inf, "infModal")) {
    // Only the group that belongs to the declared modal is read. If ide says road and infModal
    // holds aereo, nothing is taken from it.
    switch (FMDFe->Ide.modal) {
      case moRodoviario:
        if (const XNode* n = Filho(modal, "rodo")) Ler_rodo(n);
        break;
      case moAereo:
        if (const XNode* n = Filho(modal, "aereo")) LerTabela(n, tb::kAereo, FMDFe->aereo);
        break;
      case moAquaviario:
        if (const XNode* n = Filho(modal, "aquav")) Ler_aquav(n);
        break;
      case moFerroviario:
        if (const XNode* n = Filho(modal, "ferrov")) Ler_ferrov(n);
        break;
    }
  }
  if (const XNode* n = Filho(inf, "infDoc")) Ler_infDoc(n);
  // Gets infMDFe itself, since the seg elements repeat directly under it without a group around
  // them. It is called without a test, so a document without insurance empties the list.
  Ler_seg(inf);
  if (const XNode* n = Filho(inf, "prodPred")) Ler_prodPred(n);
  if (const XNode* n = Filho(inf, "tot")) LerTabela(n, tb::kTot, FMDFe->tot);
  ListaTabela(inf, "lacres", FMDFe->lacres, tb::kLacre);
  Lista(inf, "autXML", FMDFe->autXML, [&](const XNode* c, auto& a) { a.CNPJCPF = CNPJCPF(c); });
  if (const XNode* n = Filho(inf, "infAdic")) LerTabela(n, tb::kInfAdic, FMDFe->infAdic);
  if (const XNode* n = Filho(inf, "infRespTec")) {
    // The CNPJ is read by hand and the two tables then fill the same object, first the contact,
    // then the CSRT pair.
    FMDFe->infRespTec.CNPJ = Str(n, "CNPJ");
    LerTabela(n, tb::kRespTecContato, FMDFe->infRespTec);
    LerTabela(n, tb::kRespTecCSRT, FMDFe->infRespTec);
  }
  // infMDFeSupl and Signature are siblings of infMDFe, so both are looked up under doc and not
  // under inf.
  if (const XNode* n = Filho(doc, "infMDFeSupl")) {
    std::string qr = Str(n, "qrCodMDFe");
    // Removes CDATA marks that reached the content as plain text; 9 and 3 are the lengths of the
    // two marks. Each is removed once, at its first occurrence.
    if (auto p = qr.find("<![CDATA["); p != std::string::npos) qr.erase(p, 9);
    if (auto p = qr.find("]]>"); p != std::string::npos) qr.erase(p, 3);
    FMDFe->infMDFeSupl.qrCodMDFe = qr;
  }
  LerSignature(Filho(doc, "Signature"), FMDFe->signature);
  return true;
}

// n may be null. Without infProt the method returns and leaves procMDFe as it was.
void TMDFeXmlReader::Ler_protMDFe(const XNode* n) {
  const XNode* inf = Filho(n, "infProt");
  if (!inf) return;
  auto& p = FMDFe->procMDFe;
  p.tpAmb = StrToTipoAmbiente(Str(inf, "tpAmb"));
  p.verAplic = Str(inf, "verAplic");
  p.chDFe = Str(inf, "chMDFe");
  p.dhRecbto = DataHora(inf, "dhRecbto");
  p.nProt = Str(inf, "nProt");
  p.digVal = Str(inf, "digVal");
  p.cStat = Int(inf, "cStat");
  p.xMotivo = Str(inf, "xMotivo");
  p.cMsg = Int(inf, "cMsg");
  p.xMsg = Str(inf, "xMsg");
}

void TMDFeXmlReader::Ler_ide(const XNode* n) {
  // In the group's order, so that a code refused leaves what follows it
  // unread: cUF to tpEmit, tpTransp and mod, serie to modal, dhEmi, tpEmis
  // to UFFim, dhIniViagem.
  auto& ide = FMDFe->Ide;
  LerTabela(n, tb::kIde.first(tb::kIdeAteTpEmit), ide);
  bool ok = false;
  ide.tpTransp = StrToTransportadorMDFe(ok, Str(n, "tpTransp"));
  // Passes through a number, so the model keeps plain digits: "058" would be stored as "58".
  ide.modelo = std::to_string(Int(n, "mod"));
  LerTabela(n, tb::kIde.subspan(tb::kIdeAteTpEmit, tb::kIdeAteModal - tb::kIdeAteTpEmit), ide);
  ide.dhEmi = DataHora(n, "dhEmi");
  ide.dhEmiFuso = Fuso(n, "dhEmi");
  LerTabela(n, tb::kIde.subspan(tb::kIdeAteModal), ide);
  ide.dhIniViagem = DataHora(n, "dhIniViagem");
  ide.dhIniViagemFuso = Fuso(n, "dhIniViagem");
  // Both indicators are tiSim for "1" and tiNao for anything else, a missing tag included. Below
  // version 3 they are left alone.
  if (FMDFe->infMDFe.versao >= 3) {
    ide.indCanalVerde = Str(n, "indCanalVerde") == "1" ? tiSim : tiNao;
    ide.indCarregaPosterior = Str(n, "indCarregaPosterior") == "1" ? tiSim : tiNao;
  }
  ListaTabela(n, "infMunCarrega", ide.infMunCarrega, tb::kInfMunCarrega);
  ListaTabela(n, "infPercurso", ide.infPercurso, tb::kInfPercurso);
}

void TMDFeXmlReader::Ler_emit(const XNode* n) {
  auto& e = FMDFe->emit;
  // Read outside the table because one field is filled from either of two tags, while a table row
  // ties a field to a single tag.
  e.CNPJCPF = CNPJCPF(n);
  LerTabela(n, tb::kEmit, e);
  if (const XNode* a = Filho(n, "enderEmit")) LerTabela(a, tb::kEnderEmit, e.enderEmit);
}

void TMDFeXmlReader::Ler_rodo(const XNode* n) {
  auto& r = FMDFe->rodo;
  r.RNTRC = Str(n, "RNTRC");
  r.CIOT = Str(n, "CIOT");
  if (const XNode* a = Filho(n, "infANTT")) Ler_infANTT(a);
  // Shared by veicTracao and veicPrincipal, which fill the same vehicle. If a document has both,
  // the second is read over the first and replaces its drivers.
  auto veiculo = [&](const XNode* v) {
    auto& t = r.veicTracao;
    LerTabela(v, tb::kVeicTracao, t);
    if (const XNode* p = Filho(v, "prop")) {
      t.prop.CNPJCPF = CNPJCPF(p);
      LerTabela(p, tb::kProp, t.prop);
    }
    ListaTabela(v, "condutor", t.condutor, tb::kCondutor);
    // The type codes stand in a table of their own and are read last, so a refused code finds the
    // owner and the drivers already stored.
    LerTabela(v, tb::kVeicTracaoTipo, t);
  };
  if (const XNode* v = Filho(n, "veicTracao")) veiculo(v);
  if (const XNode* v = Filho(n, "veicPrincipal")) veiculo(v);
  // The same split as for the tractor: plain fields, owner, then body type and state. A trailer
  // has no drivers.
  Lista(n, "veicReboque", r.veicReboque, [&](const XNode* c, TveicReboqueCollectionItem& rb) {
    LerTabela(c, tb::kReboque, rb);
    if (const XNode* p = Filho(c, "prop")) {
      rb.prop.CNPJCPF = CNPJCPF(p);
      LerTabela(p, tb::kProp, rb.prop);
    }
    LerTabela(c, tb::kReboqueTipo, rb);
  });
  r.codAgPorto = Str(n, "codAgPorto");
  // This valePed sits directly under rodo and fills r.valePed with three texts. The one inside
  // infANTT is separate and goes to infANTT.valePed.
  if (const XNode* v = Filho(n, "valePed"))
    Lista(v, "disp", r.valePed.disp, [&](const XNode* c, TdispCollectionItem& d) {
      d.CNPJForn = Str(c, "CNPJForn");
      d.CNPJPg = Str(c, "CNPJPg");
      d.nCompra = Str(c, "nCompra");
    });
  ListaTabela(n, "lacRodo", r.lacRodo, tb::kLacRodo);
}

void TMDFeXmlReader::Ler_infANTT(const XNode* n) {
  auto& a = FMDFe->rodo.infANTT;
  a.RNTRC = Str(n, "RNTRC");
  Lista(n, "infCIOT", a.infCIOT, [&](const XNode* c, TinfCIOTCollectionItem& i) {
    LerTabela(c, tb::kInfCIOT, i);
    i.CNPJCPF = CNPJCPF(c);
  });
  if (const XNode* v = Filho(n, "valePed")) {
    bool ok = false;
    a.valePed.categCombVeic = StrTocategCombVeic(ok, Str(v, "categCombVeic"));
    Lista(v, "disp", a.valePed.disp, [&](const XNode* c, TdispCollectionItem& d) {
      LerTabela(c, tb::kDisp, d);
      d.CNPJPg = Str(c, "CNPJPg");
      // CNPJCPF() cannot be used because the payer's tags are CNPJPg and CPFPg. Either number ends
      // up in the CNPJPg field.
      if (d.CNPJPg.empty()) d.CNPJPg = Str(c, "CPFPg");
    });
  }
  Lista(n, "infContratante", a.infContratante, [&](const XNode* c, TinfContratanteCollectionItem& i) {
    LerTabela(c, tb::kInfContratanteNome, i);
    // The identification is read between the name table and the foreigner table, which is why
    // these two single-row tables are not merged.
    i.CNPJCPF = CNPJCPF(c);
    LerTabela(c, tb::kEstrangeiro, i);
    if (const XNode* k = Filho(c, "infContrato")) LerTabela(k, tb::kInfContrato, i.infContrato);
  });
  // One payment is read in pieces: payer, components, contract values, advance indicator,
  // instalments, anticipation type and bank data. The tables are cut at each nested list or
  // hand-read value, so a refused code leaves the later pieces unread.
  Lista(n, "infPag", a.infPag, [&](const XNode* c, TinfPagCollectionItem& p) {
    LerTabela(c, tb::kInfPagNome, p);
    p.CNPJCPF = CNPJCPF(c);
    LerTabela(c, tb::kInfPagEstrangeiro, p);
    ListaTabela(c, "Comp", p.Comp, tb::kComp);
    LerTabela(c, tb::kInfPagContrato, p);
    const std::string antecipa = Str(c, "indAntecipaAdiant");
    // Converted only when there is text, so a payment without the tag keeps the value the new item
    // started with.
    if (!antecipa.empty()) p.indAntecipaAdiant = StrToIndicador(antecipa);
    ListaTabela(c, "infPrazo", p.infPrazo, tb::kInfPrazo);
    LerTabela(c, tb::kInfPagAntecip, p);
    if (const XNode* b = Filho(c, "infBanc")) LerTabela(b, tb::kInfBanc, p.infBanc);
  });
}

void TMDFeXmlReader::Ler_aquav(const XNode* n) {
  auto& a = FMDFe->aquav;
  a.CNPJAgeNav = Str(n, "CNPJAgeNav");
  a.irin = Str(n, "irin");
  LerTabela(n, tb::kAquavEmbarcacao, a);
  // A manifest without tpNav keeps the kind it had as "none", so written
  // again it carries no navigation kind the document did not have.
  LerTabela(n, tb::kAquavNavegacao, a);
  LerTabela(n, tb::kAquavMMSI, a);
  ListaTabela(n, "infTermCarreg", a.infTermCarreg, tb::kTermCarreg);
  ListaTabela(n, "infTermDescarreg", a.infTermDescarreg, tb::kTermDescarreg);
  ListaTabela(n, "infEmbComb", a.infEmbComb, tb::kEmbComb);
  ListaTabela(n, "infUnidCargaVazia", a.infUnidCargaVazia, tb::kUnidCargaVazia);
  ListaTabela(n, "infUnidTranspVazia", a.infUnidTranspVazia, tb::kUnidTranspVazia);
}

void TMDFeXmlReader::Ler_ferrov(const XNode* n) {
  auto& f = FMDFe->ferrov;
  if (const XNode* t = Filho(n, "trem")) {
    LerTabela(t, tb::kTremPrefixo, f);
    // The departure stands between the prefix and the origin in the reading order, which splits
    // the train's fields into two tables. The wagons are children of ferrov and not of trem.
    f.dhTrem = DataHora(t, "dhTrem");
    f.dhTremFuso = Fuso(t, "dhTrem");
    LerTabela(t, tb::kTremOrigem, f);
  }
  ListaTabela(n, "vag", f.vag, tb::kVag);
}

// Shared by the four document kinds that carry transport units: infCTe, infCT, infNFe and
// infMDFeTransp. It reads two levels, transport units and the cargo units inside them, each with
// its own seals, and takes the apportioned quantity of a unit after its nested lists.
void TMDFeXmlReader::Ler_unidades(const XNode* n, TinfUnidTranspCTeCollection& unidades) {
  Lista(n, "infUnidTransp", unidades, [&](const XNode* c, TinfUnidTranspCollectionItem& u) {
    LerTabela(c, tb::kUnidTransp, u);
    ListaTabela(c, "lacUnidTransp", u.lacUnidTransp, tb::kLacUnidTransp);
    Lista(c, "infUnidCarga", u.infUnidCarga, [&](const XNode* k, TinfUnidCargaCollectionItem& uc) {
      LerTabela(k, tb::kUnidCarga, uc);
      ListaTabela(k, "lacUnidCarga", uc.lacUnidCarga, tb::kLacre);
      LerTabela(k, tb::kUnidCargaRateio, uc);
    });
    LerTabela(c, tb::kUnidTranspRateio, u);
  });
}

void TMDFeXmlReader::Ler_peri(const XNode* n, TPeriCTeCollection& peri) { ListaTabela(n, "peri", peri, tb::kPeri); }

// Each municipality holds five independent lists, one per document kind. Keys are read by hand,
// the remaining plain fields by table, and the nested units and dangerous goods by the shared
// methods.
void TMDFeXmlReader::Ler_infDoc(const XNode* n) {
  Lista(n, "infMunDescarga", FMDFe->infDoc.infMunDescarga, [&](const XNode* m, TinfMunDescargaCollectionItem& mun) {
    mun.cMunDescarga = Int(m, "cMunDescarga");
    mun.xMunDescarga = Str(m, "xMunDescarga");
    Lista(m, "infCTe", mun.infCTe, [&](const XNode* c, TinfCTeCollectionItem& i) {
      i.chCTe = Str(c, "chCTe");
      LerTabela(c, tb::kInfCTe, i);
      Ler_unidades(c, i.infUnidTransp);
      Ler_peri(c, i.peri);
      if (const XNode* p = Filho(c, "infEntregaParcial")) LerTabela(p, tb::kEntregaParcial, i.infEntregaParcial);
      i.indPrestacaoParcial = StrToIndicadorEx(Str(c, "indPrestacaoParcial"));
      ListaTabela(c, "infNFePrestParcial", i.infNFePrestParcial, tb::kNFePrestParcial);
    });
    Lista(m, "infCT", mun.infCT, [&](const XNode* c, TinfCTCollectionItem& i) {
      LerTabela(c, tb::kInfCT, i);
      Ler_unidades(c, i.infUnidTransp);
    });
    Lista(m, "infNFe", mun.infNFe, [&](const XNode* c, TinfNFeCollectionItem& i) {
      i.chNFe = Str(c, "chNFe");
      LerTabela(c, tb::kInfNFe, i);
      Ler_unidades(c, i.infUnidTransp);
      Ler_peri(c, i.peri);
    });
    Lista(m, "infNF", mun.infNF, [&](const XNode* c, TinfNFCollectionItem& i) {
      // CNPJ and UF, the number (a text that is no number fails the
      // reading), then serie to PIN.
      LerTabela(c, tb::kInfNF.first(tb::kInfNFAteNNF), i);
      const std::string nNF = Str(c, "nNF");
      long long numero = 0;
      // Parsed as long long first so that a value too large is caught and not cut: 2147483647 is
      // stored, 2147483648 throws.
      if (!tx::LerInteiro(nNF, numero) || numero < std::numeric_limits<int>::min() ||
          numero > std::numeric_limits<int>::max())
        throw EConvertError(convert::InvalidValueMessage(nNF, convert::Expected::Integer));
      i.nNF = static_cast<int>(numero);
      // The + 1 steps over the nNF row, whose value has just been stored by the checked path.
      LerTabela(c, tb::kInfNF.subspan(tb::kInfNFAteNNF + 1), i);
      Ler_unidades(c, i.infUnidTransp);
    });
    Lista(m, "infMDFeTransp", mun.infMDFeTransp, [&](const XNode* c, TinfMDFeTranspCollectionItem& i) {
      i.chMDFe = Str(c, "chMDFe");
      LerTabela(c, tb::kInfMDFeTransp, i);
      Ler_unidades(c, i.infUnidTransp);
      Ler_peri(c, i.peri);
    });
  });
}

void TMDFeXmlReader::Ler_seg(const XNode* inf) {
  Lista(inf, "seg", FMDFe->seg, [&](const XNode* s, TSegCollectionItem& item) {
    // infResp and infSeg both carry a CNPJ. The responsible party's goes to CNPJCPF, the insurer's
    // to CNPJ, so the two must not be swapped.
    if (const XNode* r = Filho(s, "infResp")) {
      LerTabela(r, tb::kSegResp, item);
      item.CNPJCPF = CNPJCPF(r);
    }
    if (const XNode* i = Filho(s, "infSeg")) {
      LerTabela(i, tb::kSegInfSeg, item);
      item.CNPJ = Str(i, "CNPJ");
    }
    LerTabela(s, tb::kSegApolice, item);
    item.aver.Clear();
    // The value is the content of nAver itself and not of a child of it, so no table is used here.
    // Several nAver elements give one item each.
    for (const XNode* a : Filhos(s, "nAver")) item.aver.New().nAver = a->Content();
  });
}

void TMDFeXmlReader::Ler_prodPred(const XNode* n) {
  auto& p = FMDFe->prodPred;
  LerTabela(n, tb::kProdPred, p);
  // infLotacao exists only in the XML. In the model both places hang directly from prodPred, and
  // each is skipped on its own when absent.
  if (const XNode* l = Filho(n, "infLotacao")) {
    if (const XNode* c = Filho(l, "infLocalCarrega")) LerTabela(c, tb::kInfLocal, p.infLocalCarrega);
    if (const XNode* d = Filho(l, "infLocalDescarrega")) LerTabela(d, tb::kInfLocal, p.infLocalDescarrega);
  }
}

}  // namespace quinvo::mdfe
