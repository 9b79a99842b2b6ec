// Reading of the NF-e XML back into the model.
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "platform/codec/codec.h"
#include "nfe/xml/nfe_reader.h"

#include <libxml/tree.h>

#include <array>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "dfe/codes/conversions.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfe/codes/conversions.h"
#include "nfe/xml/reader_parts.h"
#include "nfe/xml/frame_tables.h"
#include "nfe/xml/nfe_tables.h"

namespace quinvo::nfe {

using namespace quinvo::dfe;
namespace tx = quinvo::dfe::texto;

using reader_parts::Pair;

namespace reader_parts {

namespace {

struct TNamedReference {
  std::string_view name;
  char32_t character;
};

constexpr TNamedReference kNamedReferences[] = {
    {"amp", U'&'},      {"lt", U'<'},       {"gt", U'>'},       {"quot", U'"'},     {"cent", U'\u00A2'},
    {"pound", U'\u00A3'}, {"yen", U'\u00A5'},  {"euro", U'\u20AC'}, {"copy", U'\u00A9'}, {"reg", U'\u00AE'},
    {"nbsp", U' '},
    {"Agrave", U'\u00C0'}, {"Aacute", U'\u00C1'}, {"Acirc", U'\u00C2'}, {"Atilde", U'\u00C3'}, {"Auml", U'\u00C4'},
    {"Ccedil", U'\u00C7'}, {"Egrave", U'\u00C8'}, {"Eacute", U'\u00C9'}, {"Ecirc", U'\u00CA'}, {"Euml", U'\u00CB'},
    {"Igrave", U'\u00CC'}, {"Iacute", U'\u00CD'}, {"Icirc", U'\u00CE'}, {"Iuml", U'\u00CF'},  {"Ograve", U'\u00D2'},
    {"Oacute", U'\u00D3'}, {"Ocirc", U'\u00D4'},  {"Otilde", U'\u00D5'}, {"Ouml", U'\u00D6'},  {"Ugrave", U'\u00D9'},
    {"Uacute", U'\u00DA'}, {"Ucirc", U'\u00DB'},  {"Uuml", U'\u00DC'},
    {"agrave", U'\u00E0'}, {"aacute", U'\u00E1'}, {"acirc", U'\u00E2'}, {"atilde", U'\u00E3'}, {"auml", U'\u00E4'},
    {"ccedil", U'\u00E7'}, {"egrave", U'\u00E8'}, {"eacute", U'\u00E9'}, {"ecirc", U'\u00EA'}, {"euml", U'\u00EB'},
    {"igrave", U'\u00EC'}, {"iacute", U'\u00ED'}, {"icirc", U'\u00EE'}, {"iuml", U'\u00EF'},  {"ograve", U'\u00F2'},
    {"oacute", U'\u00F3'}, {"ocirc", U'\u00F4'},  {"otilde", U'\u00F5'}, {"ouml", U'\u00F6'},  {"ugrave", U'\u00F9'},
    {"uacute", U'\u00FA'}, {"ucirc", U'\u00FB'},  {"uuml", U'\u00FC'},
};

// The character of the reference named `name` (what lies between "&" and
// ";"), or nothing.
std::optional<char32_t> Reference(std::string_view name) {
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x';
    std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    uint32_t v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, hex ? 16 : 10);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(v);
  }
  for (const auto& r : kNamedReferences)
    if (r.name == name) return r.character;
  return std::nullopt;
}

}  // namespace

std::string DecodeNameReferences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t end = text[i] == '&' ? text.find(';', i + 1) : std::string_view::npos;
    const std::optional<char32_t> c =
        end == std::string_view::npos ? std::nullopt : Reference(text.substr(i + 1, end - i - 1));
    if (!c) {
      out += text[i];
      continue;
    }
    codec::AppendUtf8(out, *c);
    i = end;
  }
  return out;
}

}  // namespace reader_parts

// The document read group by group: the elements above the groups
// (envelope, NFe, infNFe) are met only, and each group is handed to its
// step as it closes. Every level names its elements in a table: the step
// that reads a group, or the level an element opens. An element of a level
// is read once (the first), but where its row says every one up to a
// layout version; whatever a level does not name is passed over.
// infNFe's groups, and after infNFe the groups beside it (infNFeSupl,
// infPAA, Signature), are read so while the text holds them in that order;
// infNFe is passed whole (its last rows read) before anything after it is
// met. A group met out of that order, or any failure of the document, reads
// the text again (Recomecar) with the document element as one group: infNFe
// first (Ler_InfNFe takes its groups in the model's order), then the groups
// beside it. So the groups are always read in that order, and a failure
// comes where that order meets it.
class TNFeXmlReader::TGrupos : public dfe::TLeitorPorGrupos {
 public:
  TGrupos(TNFeXmlReader& leitor, const TNFe& original) : FLeitor(leitor), FOriginal(original) {}

  TPasso Abrir(int profundidade, std::string_view nome, std::string_view, std::span<const TAtributo> atributos) override {
    if (profundidade == 0) {
      FNiveis.assign(1, nome == "nfeProc" || nome == "procNFe" ? TNivel::Envelope : TNivel::Documento);
      FEnvelope = FNiveis[0] == TNivel::Envelope;
      if (!FEnvelope) return AbrirDocumento();
      return TPasso::Descer;
    }
    const TNivel nivel = FNiveis[static_cast<std::size_t>(profundidade - 1)];
    // Once a group of the document has failed, only the protocol is left.
    if (FAdiado && nivel != TNivel::Envelope) return TPasso::Pular;
    // The first element after infNFe: infNFe's rows after the last group the
    // text holds are read before it.
    if (nivel != TNivel::InfNFe && FInfNFe && FEmOrdem) ChegarA(Elementos(TNivel::InfNFe).size());
    const std::span<const TElemento> elementos = Elementos(nivel);
    for (std::size_t i = 0; i < elementos.size(); ++i) {
      const TElemento& e = elementos[i];
      if (nome != e.tag) continue;
      // A group of infNFe before one already met: the text is read again,
      // in the model's order.
      if (nivel == TNivel::InfNFe && i < FLidosAte) throw TForaDeOrdem{};
      // The groups beside infNFe come after it, in their order.
      if (nivel == TNivel::Documento) {
        if (i < FLidosDoDocumento || (e.ler && !FInfNFe)) throw TForaDeOrdem{};
        FLidosDoDocumento = i;
      }
      uint64_t& vistos = FVistos[static_cast<std::size_t>(nivel)];
      const bool todos = FLeitor.Versao() < e.todosAte;
      if (!todos && (vistos & (uint64_t{1} << i))) return TPasso::Pular;
      if (nivel == TNivel::InfNFe) ChegarA(i);
      vistos |= uint64_t{1} << i;
      if (e.ler) {
        FLer = e.ler;
        return TPasso::Grupo;
      }
      if (e.abre == TNivel::Documento && AbrirDocumento() == TPasso::Grupo) return TPasso::Grupo;
      if (e.abre == TNivel::InfNFe) {
        FInfNFe = true;
        if (!Adiar([&] { FLeitor.Ler_InfNFeAtributos(Atributo(atributos, "Id"), Atributo(atributos, "versao")); }))
          return TPasso::Pular;
      }
      FNiveis.resize(static_cast<std::size_t>(profundidade));
      FNiveis.push_back(e.abre);
      return TPasso::Descer;
    }
    return TPasso::Pular;
  }

  // The protocol of a wrapper is read before its document, wherever the
  // text puts it: a failure of the document met first waits for the
  // protocol, and a failing protocol leaves the document unread.
  void Grupo(const dfe::TFiscXmlNode& grupo) override {
    if (FLerDocumento) {
      FLerDocumento = false;
      Adiar([&] { LerDocumento(grupo); });
      return;
    }
    if (FLer == &TNFeXmlReader::Ler_ProtNFe) {
      FProtocoloLido = true;
      try {
        (FLeitor.*FLer)(&grupo);
      } catch (...) {
        *FLeitor.FNFe = FOriginal;
        FAdiado = nullptr;
        throw;
      }
      return;
    }
    if (FLer == &TNFeXmlReader::Ler_CobrPag) return Guardar(grupo);
    Adiar([&] { (FLeitor.*FLer)(&grupo); });
  }

  void Recomecar() override {
    *FLeitor.FNFe = FOriginal;
    FNiveis.clear();
    FVistos = {};
    FDocumento = FInfNFe = FEnvelope = FProtocoloLido = false;
    FLidosAte = FLidosDoDocumento = 0;
    FLerDocumento = false;
    FCobrPag.clear();
    FDeclaracoes.clear();
    FAdiado = nullptr;
    FEmOrdem = false;
  }

  // After the text: what a missing group means.
  void Concluir() {
    if (FAdiado) std::rethrow_exception(FAdiado);
    if (!FDocumento) return;
    if (!FInfNFe) {
      // Nothing of a document without infNFe is kept; a wrapper's protocol,
      // read before it, stays.
      auto protocolo = std::move(FLeitor.FNFe->procNFe);
      *FLeitor.FNFe = FOriginal;
      if (FProtocoloLido) FLeitor.FNFe->procNFe = std::move(protocolo);
      throw Exception("Arquivo xml incorreto.");
    }
    if (FEmOrdem) {
      ChegarA(Elementos(TNivel::InfNFe).size());
    }
  }

 private:
  enum class TNivel : unsigned char { Envelope, Documento, InfNFe };
  using TPassoDeLeitura = void (TNFeXmlReader::*)(const XNode*);
  struct TElemento {
    const char* tag;
    TPassoDeLeitura ler;  // nullptr: the element opens the level abre
    TNivel abre;
    double todosAte;  // below this layout version every one is read
  };

  static const std::string_view* Atributo(std::span<const TAtributo> atributos, std::string_view nome) {
    for (const auto& a : atributos)
      if (a.nome == nome) return &a.valor;
    return nullptr;
  }

  static std::span<const TElemento> Elementos(TNivel nivel) {
    using R = TNFeXmlReader;
    constexpr TNivel x = TNivel::Envelope;  // the level of a group's row: unused
    static constexpr TElemento kEnvelope[] = {
        {"protNFe", &R::Ler_ProtNFe, x, 0},
        {"NFe", nullptr, TNivel::Documento, 0},
    };
    static constexpr TElemento kDocumento[] = {
        {"infNFe", nullptr, TNivel::InfNFe, 0},
        {"infNFeSupl", &R::Ler_InfNFeSupl, x, 0},
        {"infPAA", &R::Ler_InfPAA, x, 0},
        {"Signature", &R::Ler_Signature, x, 0},
    };
    static_assert(std::size(kDocumento) == kLinhasDoDocumento && std::string_view(kDocumento[0].tag) == "infNFe");
    // infNFe's groups in the document model's order.
    static constexpr TElemento kInfNFe[] = {
        {"ide", &R::Ler_Ide, x, 0},
        {"emit", &R::Ler_Emit, x, 0},
        {"avulsa", &R::Ler_Avulsa, x, 0},
        {"dest", &R::Ler_Dest, x, 0},
        {"retirada", &R::Ler_Retirada, x, 0},
        {"entrega", &R::Ler_Entrega, x, 0},
        {"autXML", &R::Ler_AutXML, x, 1e9},
        {"det", &R::Ler_Det, x, 1e9},
        {"total", &R::Ler_Total, x, 0},
        {"transp", &R::Ler_Transp, x, 0},
        // The billing and the payments: kept until Ler_CobrPag reads them
        // at their place.
        {"cobr", &R::Ler_CobrPag, x, 1e9},
        {"pag", &R::Ler_CobrPag, x, 1e9},
        {"infIntermed", &R::Ler_InfIntermed, x, 0},
        {"gPgtoVinc", &R::Ler_gPgtoVinc, x, 0},
        {"infAdic", &R::Ler_InfAdic, x, 0},
        {"exporta", &R::Ler_Exporta, x, 0},
        {"compra", &R::Ler_Compra, x, 0},
        {"cana", &R::Ler_Cana, x, 0},
        {"infRespTec", &R::Ler_InfRespTec, x, 0},
        {"agropecuario", &R::Ler_Agropecuario, x, 0},
    };
    static_assert(std::string_view(kInfNFe[kCobr].tag) == "cobr" && std::string_view(kInfNFe[kPag].tag) == "pag");
    switch (nivel) {
      case TNivel::Envelope: return kEnvelope;
      case TNivel::Documento: return kDocumento;
      case TNivel::InfNFe: return kInfNFe;
    }
    return {};
  }

  // The NFe element (or the root standing for it): its groups met one by
  // one while reading in order; else read as one group (LerDocumento).
  TPasso AbrirDocumento() {
    FDocumento = true;
    if (FEmOrdem) return TPasso::Descer;
    FLerDocumento = true;
    return TPasso::Grupo;
  }

  // The document element as one tree: its first infNFe (none: nothing is
  // read, see Concluir) with Ler_InfNFe, then the first of each group beside
  // it, in the table's order.
  void LerDocumento(const dfe::TFiscXmlNode& documento) {
    const std::span<const TElemento> elementos = Elementos(TNivel::Documento);
    const XNode* achados[kLinhasDoDocumento]{};
    const dfe::TFiscXMLNodeList& filhos = documento.Childrens();
    for (int k = 0; k < filhos.Count(); ++k) {
      const XNode* c = filhos.Items(k);
      const xmlNode* x = c ? c->XmlNode() : nullptr;
      if (!x || x->type != XML_ELEMENT_NODE) continue;
      const std::string_view nome = reinterpret_cast<const char*>(x->name);
      for (std::size_t i = 0; i < elementos.size(); ++i)
        if (!achados[i] && nome == elementos[i].tag) achados[i] = c;
    }
    if (!achados[0]) return;
    FInfNFe = true;
    FLeitor.Ler_InfNFe(achados[0]);
    for (std::size_t i = 1; i < elementos.size(); ++i) (FLeitor.*elementos[i].ler)(achados[i]);
  }

  // Reading has reached the group of row i of infNFe: the single groups
  // before it that the text does not hold are read with none, and the
  // rest as Ler_InfNFe takes them.
  void ChegarA(std::size_t i) {
    const std::span<const TElemento> elementos = Elementos(TNivel::InfNFe);
    uint64_t& vistos = FVistos[static_cast<std::size_t>(TNivel::InfNFe)];
    for (; FLidosAte < i; ++FLidosAte) {
      const std::size_t j = FLidosAte;
      if (j == kPag) {
        LerCobrPag();
      } else if (elementos[j].ler && elementos[j].todosAte == 0 && !(vistos & (uint64_t{1} << j))) {
        vistos |= uint64_t{1} << j;
        (FLeitor.*elementos[j].ler)(nullptr);
      }
    }
  }

  // A cobr or pag element, kept as text until Ler_CobrPag's place, with the
  // namespace its tag is in (read group by group, the elements inside a
  // group are in namespaces declared in it or in that one).
  void Guardar(const dfe::TFiscXmlNode& grupo) {
    const xmlNode* x = grupo.XmlNode();
    if (x->ns && x->ns->href) {
      const std::string prefixo = x->ns->prefix ? reinterpret_cast<const char*>(x->ns->prefix) : "";
      const std::string href = reinterpret_cast<const char*>(x->ns->href);
      bool achado = false;
      for (const auto& [p, h] : FDeclaracoes)
        if (p == prefixo) {
          if (h != href) throw TForaDeOrdem{};  // one prefix, two namespaces: read as one tree
          achado = true;
        }
      if (!achado) FDeclaracoes.emplace_back(prefixo, href);
    }
    FCobrPag += grupo.OuterXml();
  }

  // Ler_CobrPag with an infNFe holding the cobr and pag elements of the text.
  void LerCobrPag() {
    std::string texto = "<infNFe";
    for (const auto& [p, h] : FDeclaracoes) {
      texto += p.empty() ? " xmlns=\"" : " xmlns:" + p + "=\"";
      for (const char c : h) {
        if (c == '&') texto += "&amp;";
        else if (c == '<') texto += "&lt;";
        else if (c == '"') texto += "&quot;";
        else texto += c;
      }
      texto += '"';
    }
    texto += '>';
    texto += FCobrPag;
    texto += "</infNFe>";
    dfe::TFiscXmlDocument doc;
    doc.CarregarParaLeitura(texto);
    FLeitor.Ler_CobrPag(doc.Root());
  }

  // Runs a step of the document; in a wrapper whose protocol is still
  // ahead, its failure is kept for after the protocol (false).
  // Read group by group, a failure reads the text again (see above).
  template <class F>
  bool Adiar(F passo) {
    if (FEmOrdem || !FEnvelope || FProtocoloLido) {
      passo();
      return true;
    }
    try {
      passo();
      return true;
    } catch (...) {
      FAdiado = std::current_exception();
      return false;
    }
  }

  struct TForaDeOrdem {};
  // Rows of the billing and of the payments in the infNFe table.
  static constexpr std::size_t kCobr = 10;
  static constexpr std::size_t kPag = 11;
  static constexpr std::size_t kLinhasDoDocumento = 4;  // rows of the document level

  TNFeXmlReader& FLeitor;
  const TNFe& FOriginal;
  bool FEmOrdem = true;  // infNFe's groups read one by one, in the text's order
  std::string FCobrPag;  // the cobr and pag elements met, as text
  std::vector<std::pair<std::string, std::string>> FDeclaracoes;  // their namespaces: prefix, href
  std::size_t FLidosAte = 0;  // rows of infNFe the reading has passed
  std::size_t FLidosDoDocumento = 0;  // row of the document level last met
  bool FLerDocumento = false;  // the group being built is the document element
  std::vector<TNivel> FNiveis;  // of the elements open above the groups, by depth
  std::array<uint64_t, 3> FVistos{};  // elements met, by level, as bits of the level's table
  bool FDocumento = false;  // the NFe element (or the root standing for it) was met
  bool FInfNFe = false;
  bool FEnvelope = false;       // the root is the wrapper of an authorised document
  bool FProtocoloLido = false;  // its protNFe was read
  std::exception_ptr FAdiado;   // the failure of the document, waiting for the protocol
  TPassoDeLeitura FLer = nullptr;  // the step of the group being built
};

bool TNFeXmlReader::LerXml() {
  if (!FNFe) throw Exception("Destino não informado, informe a classe [TNFe] de destino.");
  if (FArquivo.empty()) throw Exception("Arquivo xml da Nfe não carregado.");
  // Read into a copy, so that a text read again from its start (see
  // LerPorGrupos) starts from the object as it was; the copy takes the
  // object's place when the read ends, a failure included: what was read
  // before the failure stays in the object, as the caller gets the error.
  TNFe* alvo = FNFe;
  TNFe lido(*alvo);
  FNFe = &lido;
  struct TVoltar {
    TNFeXmlReader& r;
    TNFe* alvo;
    TNFe& lido;
    ~TVoltar() {
      r.FNFe = alvo;
      *alvo = std::move(lido);
    }
  } voltar{*this, alvo, lido};
  TGrupos grupos(*this, *alvo);
  Document().LerPorGrupos(FArquivo, grupos);
  grupos.Concluir();
  return true;
}

void TNFeXmlReader::Ler_InfNFeAtributos(const std::string_view* id, const std::string_view* versao) {
  if (!id) throw Exception("Não encontrei o atributo: Id");
  FNFe->infNFe.ID = std::string(*id);
  if (!versao) throw Exception("Não encontrei o atributo: versao");
  double v = 0;
  // Either decimal separator; of several, the last one counts.
  if (!tx::LerNumeroFlexivel(std::string(*versao), v))
    throw EConvertError(convert::InvalidValueMessage(std::string(*versao), convert::Expected::Number));
  FNFe->infNFe.Versao = v;
}

void TNFeXmlReader::Ler_InfNFe(const XNode* n) {
  if (!n) return;
  const std::optional<std::string> id = Attr(n, "Id");
  const std::optional<std::string> versao = Attr(n, "versao");
  const std::string_view vid = id ? std::string_view(*id) : std::string_view();
  const std::string_view vversao = versao ? std::string_view(*versao) : std::string_view();
  Ler_InfNFeAtributos(id ? &vid : nullptr, versao ? &vversao : nullptr);

  // The groups in the document model's order, whatever order the text
  // holds them in (the item taxes read Ide.tpNF); each found in one pass
  // over infNFe's children.
  enum {
    gide, gemit, gavulsa, gdest, gretirada, gentrega, gautXML, gdet, gtotal, gtransp,
    ginfIntermed, ggPgtoVinc, ginfAdic, gexporta, gcompra, gcana, ginfRespTec, gagropecuario, gTotal
  };
  static const char* const kGrupos[gTotal] = {
      "ide",    "emit",        "avulsa",    "dest",    "retirada", "entrega", "autXML", "det",        "total",
      "transp", "infIntermed", "gPgtoVinc", "infAdic", "exporta",  "compra",  "cana",   "infRespTec", "agropecuario"};
  TFiscXmlNodeArray grupos[gTotal];
  n->Childrens().FindAllEach(kGrupos, grupos);
  auto primeiro = [&](int k) -> const XNode* { return grupos[k].empty() ? nullptr : grupos[k].front(); };
  Ler_Ide(primeiro(gide));
  Ler_Emit(primeiro(gemit));
  Ler_Avulsa(primeiro(gavulsa));
  Ler_Dest(primeiro(gdest));
  Ler_Retirada(primeiro(gretirada));
  Ler_Entrega(primeiro(gentrega));
  for (const XNode* a : grupos[gautXML]) Ler_AutXML(a);
  for (const XNode* d : grupos[gdet]) Ler_Det(d);
  Ler_Total(primeiro(gtotal));
  Ler_Transp(primeiro(gtransp));
  Ler_CobrPag(n);
  Ler_InfIntermed(primeiro(ginfIntermed));
  Ler_gPgtoVinc(primeiro(ggPgtoVinc));
  Ler_InfAdic(primeiro(ginfAdic));
  Ler_Exporta(primeiro(gexporta));
  Ler_Compra(primeiro(gcompra));
  Ler_Cana(primeiro(gcana));
  Ler_InfRespTec(primeiro(ginfRespTec));
  Ler_Agropecuario(primeiro(gagropecuario));
}

void TNFeXmlReader::Ler_ProtNFe(const XNode* n) {
  if (!n) return;
  const XNode* inf = n->Childrens().FindAnyNs("infProt");
  if (!inf) return;
  if (!inf->Childrens().Find("tpAmb")) throw Exception("A tag <tpAmb> está ausente no grupo <infProt> do XML carregado.");
  auto& p = FNFe->procNFe;
  p.tpAmb = StrToTipoAmbiente(Str(inf, "tpAmb"));
  p.verAplic = Str(inf, "verAplic");
  p.chDFe = Str(inf, "chNFe");
  p.dhRecbto = DatHor(inf, "dhRecbto");
  p.dhRecbtoFuso = OffsetOf(Str(inf, "dhRecbto"));
  if (auto id = Attr(inf, "Id")) p.Id = *id;
  p.nProt = Str(inf, "nProt");
  p.digVal = Str(inf, "digVal");
  p.cStat = Int(inf, "cStat");
  p.xMotivo = Str(inf, "xMotivo");
  p.cMsg = Int(inf, "cMsg");
  p.xMsg = Str(inf, "xMsg");
}

void TNFeXmlReader::Ler_Retirada(const XNode* n) {
  if (n) Ler_Local(n, FNFe->Retirada);
}

void TNFeXmlReader::Ler_Entrega(const XNode* n) {
  if (n) Ler_Local(n, FNFe->Entrega);
}

void TNFeXmlReader::Ler_AutXML(const XNode* n) {
  if (n) FNFe->autXML.New().CNPJCPF = ObterCNPJCPF(n);
}

void TNFeXmlReader::Ler_InfIntermed(const XNode* n) {
  if (n) grupo::Ler(n, tables::kInfIntermed, FNFe->infIntermed);
}

void TNFeXmlReader::Ler_gPgtoVinc(const XNode* n) { Ler_pgtoVinc(n, FNFe->pgtoVinc); }

void TNFeXmlReader::Ler_Exporta(const XNode* n) {
  if (!n) return;
  // Either layout's fields, whichever the document has.
  grupo::Ler(n, tables::kExportaAnterior, FNFe->exporta);
  grupo::Ler(n, tables::kExporta, FNFe->exporta);
}

void TNFeXmlReader::Ler_Compra(const XNode* n) {
  if (n) grupo::Ler(n, tables::kCompra, FNFe->compra);
}

void TNFeXmlReader::Ler_InfRespTec(const XNode* n) {
  if (!n) return;
  auto& r = FNFe->infRespTec;
  r.CNPJ = Str(n, "CNPJ");
  grupo::Ler(n, tables::kRespTecContato, r);
  r.idCSRT = Int(n, "idCSRT");
  r.hashCSRT = Str(n, "hashCSRT");
}

void TNFeXmlReader::Ler_Ide(const XNode* n) {
  if (!n) return;
  auto& ide = FNFe->Ide;
  bool v3 = Versao() >= 3, v4 = Versao() >= 4;
  grupo::Ler(n, tables::kIdeUF, ide);
  grupo::Ler(n, tables::kIdeCodigo, ide);
  if (ide.cNF == 0) ide.cNF = -2;  // keeps the code 00000000 when written again
  grupo::Ler(n, tables::kIdeIndPag, ide);
  grupo::Ler(n, tables::kIdeNumero, ide);
  if (v3) {
    ide.dEmi = DatHor(n, "dhEmi");
    ide.dSaiEnt = DatHor(n, "dhSaiEnt");
    ide.dhEmiFuso = OffsetOf(Str(n, "dhEmi"));
    ide.dhSaiEntFuso = OffsetOf(Str(n, "dhSaiEnt"));
  } else {
    grupo::Ler(n, tables::kIdeDatasAnteriores, ide);
  }
  // dPrevEntrega and tpNF, idDest (read only from layout 3.00 on: an older
  // document keeps the model's), cMunFG.
  const auto tipo = tables::kIdeTipo;
  grupo::Ler(n, tipo.first(2), ide);
  if (v3) grupo::Ler(n, tipo.subspan(2, 1), ide);
  grupo::Ler(n, tipo.subspan(3), ide);
  grupo::Ler(n, tables::kIdeMunicipioIBS, ide);
  grupo::Ler(n, tables::kIdeEmissao, ide);
  if (v4) {
    grupo::Ler(n, tables::kIdeNotaDebito, ide);
    grupo::Ler(n, tables::kIdeNotaCredito, ide);
  }
  if (v3) {
    ide.indFinal = Pair(StrToConsumidorFinal, Str(n, "indFinal"));
    ide.indPres = Pair(StrToPresencaComprador, Str(n, "indPres"));
  }
  if (v4) ide.indIntermed = Pair(StrToindIntermed, Str(n, "indIntermed"));
  grupo::Ler(n, tables::kIdeProcesso, ide);
  grupo::Ler(n, tables::kIdeJustificativa, ide);
  grupo::Ler(n, tables::kIdeConsumidor.subspan(3), ide);  // cIndOp
  ide.dhCont = DatHor(n, "dhCont");
  ide.dhContFuso = OffsetOf(Str(n, "dhCont"));
  for (const XNode* r : n->Childrens().FindAll("NFref")) Ler_NFref(r);
  Ler_gCompraGov(n->Childrens().Find("gCompraGov"), ide.gCompraGov);
  Ler_gPagAntecipado(n->Childrens().Find("gPagAntecipado"));
}

void TNFeXmlReader::Ler_gPagAntecipado(const XNode* n) {
  if (!n) return;
  for (const XNode* r : n->Childrens().FindAll("refNFe"))
    FNFe->Ide.gPagAntecipado.refNFe.New().refDFEChave = tx::TrimFisc(r->Content());
}

void TNFeXmlReader::Ler_NFref(const XNode* n) {
  auto& r = FNFe->Ide.NFref.New();
  r.refNFe = Str(n, "refNFe");
  r.refNFeSig = Str(n, "refNFeSig");
  r.refCTe = Str(n, "refCTe");
  if (const XNode* g = n->Childrens().Find("refNF")) {
    grupo::Ler(g, tables::kRefNF, r.RefNF);
    r.RefNF.CNPJ = Str(g, "CNPJ");
  }
  if (const XNode* g = n->Childrens().Find("refNFP")) {
    // The model is kept as the number it is ("04" reads "4").
    const auto t = tables::kRefNFP;
    grupo::Ler(g, t.first(3), r.RefNFP);
    r.RefNFP.CNPJCPF = ObterCNPJCPF(g);
    r.RefNFP.modelo = std::to_string(Int(g, "mod"));
    grupo::Ler(g, t.subspan(4), r.RefNFP);
  }
  if (const XNode* g = n->Childrens().Find("refECF")) {
    grupo::Ler(g, tables::kRefECF, r.RefECF);
  }
}

// Both addresses have the same tags, and the country of Brazil when none.
void TNFeXmlReader::Ler_Endereco(const XNode* n, TEndereco& a) {
  if (!n) return;
  grupo::Ler(n, tables::kEnderDest, a);
  if (a.cPais == 0) a.cPais = 1058;
  if (a.xPais.empty()) a.xPais = "BRASIL";
}

void TNFeXmlReader::Ler_EnderEmit(const XNode* n) { Ler_Endereco(n, FNFe->Emit.EnderEmit); }

void TNFeXmlReader::Ler_EnderDest(const XNode* n) { Ler_Endereco(n, FNFe->Dest.EnderDest); }

void TNFeXmlReader::Ler_gContranotaPR(const XNode* n) {
  if (n) grupo::Ler(n, tables::kContranotaPR, FNFe->Emit.gContranotaPR);
}

void TNFeXmlReader::Ler_gIdentificacaoAdicional(const XNode* n, TgIdentificacaoAdicional& g) {
  if (!n) return;
  g.CPFAdicional = Str(n, "CPFAdicional");
  g.CNPJAdicional = Str(n, "CNPJAdicional");
}

void TNFeXmlReader::Ler_Emit(const XNode* n) {
  if (!n) return;
  auto& e = FNFe->Emit;
  e.CNPJCPF = ObterCNPJCPF(n);
  grupo::Ler(n, tables::kEmitNome, e);
  e.IE = Str(n, "IE");
  grupo::Ler(n, tables::kEmitInscricoes, e);
  grupo::Ler(n, tables::kEmitCNAE, e);
  grupo::Ler(n, tables::kEmitRegime, e);
  Ler_EnderEmit(n->Childrens().Find("enderEmit"));
  Ler_gIdentificacaoAdicional(n->Childrens().Find("gIdentificacaoAdicional"), e.gIdentificacaoAdicional);
  Ler_gContranotaPR(n->Childrens().Find("gContranotaPR"));
}

void TNFeXmlReader::Ler_Avulsa(const XNode* n) {
  if (!n) return;
  grupo::Ler(n, tables::kAvulsa, FNFe->Avulsa);
}

void TNFeXmlReader::Ler_Dest(const XNode* n) {
  auto& d = FNFe->Dest;
  if (!n) {
    d.indIEDest = inNaoContribuinte;
    return;
  }
  bool v3 = Versao() >= 3;
  d.CNPJCPF = ObterCNPJCPF(n);
  if (v3) d.idEstrangeiro = Str(n, "idEstrangeiro");
  d.xNome = reader_parts::DecodeNameReferences(Str(n, "xNome"));
  if (v3) grupo::Ler(n, tables::kDestIndIEDest, d);
  d.IE = Str(n, "IE");
  // ISUF, IM (a field of layout 3.00 on), email and cCIBObra.
  const auto contato = tables::kDestContato;
  grupo::Ler(n, contato.first(1), d);
  if (v3) grupo::Ler(n, contato.subspan(1, 1), d);
  grupo::Ler(n, contato.subspan(2), d);
  Ler_EnderDest(n->Childrens().Find("enderDest"));
  Ler_gIdentificacaoAdicional(n->Childrens().Find("gIdentificacaoAdicional"), d.gIdentificacaoAdicional);
}

void TNFeXmlReader::Ler_Local(const XNode* n, TLocal& l) {
  l.CNPJCPF = ObterCNPJCPF(n);
  grupo::Ler(n, tables::kRetirada, l);  // the places share their tags
  l.xNome = reader_parts::DecodeNameReferences(l.xNome);
}

void TNFeXmlReader::Ler_Agropecuario(const XNode* n) {
  if (!n) return;
  auto& a = FNFe->agropecuario;
  for (const XNode* d : n->Childrens().FindAllAnyNs("defensivo")) grupo::Ler(d, tables::kDefensivo, a.defensivo.New());
  if (const XNode* g = n->Childrens().FindAnyNs("guiaTransito")) grupo::Ler(g, tables::kGuiaTransito, a.guiaTransito);
}

void TNFeXmlReader::Ler_InfNFeSupl(const XNode* n) {
  if (!n) return;
  std::string qr = Str(n, "qrCode");
  auto a = qr.find("<![CDATA[");
  if (a != std::string::npos) qr.erase(a, 9);
  auto b = qr.find("]]>");
  if (b != std::string::npos) qr.erase(b, 3);
  FNFe->infNFeSupl.qrCode = qr;
  FNFe->infNFeSupl.urlChave = Str(n, "urlChave");
}

void TNFeXmlReader::Ler_InfPAA(const XNode* n) {
  if (!n) return;
  FNFe->infPAA.CNPJPAA = Str(n, "CNPJPAA");
  if (const XNode* s = n->Childrens().Find("PAASignature")) {
    FNFe->infPAA.SignatureValue = Str(s, "SignatureValue");
    if (const XNode* k = s->Childrens().Find("RSAKeyValue")) {
      FNFe->infPAA.Modulus = Str(k, "Modulus");
      FNFe->infPAA.Exponent = Str(k, "Exponent");
    }
  }
}

void TNFeXmlReader::Ler_Signature(const XNode* n) {
  if (n) dfe::LerSignature(n, FNFe->signature);
}

}  // namespace quinvo::nfe
