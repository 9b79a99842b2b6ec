#pragma once
// The providers whose messages are of the vendor's own layout: the steps
// every one of them shares (the batch of RPS joined for the vendor's send
// message, one preparing and one answer step per service, the message-list
// hook), the web-service creation with its two missing-address errors, and
// the factory of the classes of this group.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "dfe/xml/fisc_group_table.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/provider/provider_base.h"
#include "nfse/provider/provider_proprio.h"

namespace quinvo::nfse {

// "Não informado a URL de Homologação/Produção, ..." raised when `url` is
// empty (the homologation text unless the provider is in production).
void ExigirUrl(const std::string& url, dfe::TFiscTipoAmbiente ambiente);

// An answer step's frame: "X201" for an empty answer, else the answer
// parsed and handed to `ler` with its root (null without one); any
// exception becomes "X999" "Erro de Conexão: " and its message.
void LerRespostaXml(TNFSeWebserviceResponse& r, const std::function<void(const dfe::TFiscXmlNode* raiz)>& ler);

// The rows of an own layout: a grupo::TCampo each (field id "#1", no
// description), its value read from TLinhaCtx. tcStrOrig marks a text
// written raw (without the writer's clean-up); a row with taxa takes the
// writer's rate format.
struct TLinhaCtx {
  const TNFSe& n;
  IFiscNFSeXProvider& p;
  // The component's line-break mark of free texts and the provider's.
  std::string marcador, quebra;
  std::string Livre(const std::string& s) const;
};
constexpr dfe::grupo::TCampo Linha(dfe::TFiscTipoCampo tipo, const char* tag, int min, int max, int oc,
                                   dfe::TFiscVariant (*valor)(const void*), bool taxa = false) {
  dfe::grupo::TCampo c{tipo, "#1", tag, static_cast<int16_t>(min), static_cast<int16_t>(max), static_cast<int8_t>(oc),
                       "", 0, valor, nullptr};
  c.taxa = taxa;
  return c;
}
#define QUINVO_LINHA(expr)                                  \
  [](const void* g) -> ::quinvo::dfe::TFiscVariant {        \
    const ::quinvo::nfse::TLinhaCtx& c = *static_cast<const ::quinvo::nfse::TLinhaCtx*>(g); \
    (void)c;                                                \
    return ::quinvo::dfe::TFiscVariant(expr);               \
  }
// The rows into pai through the writer's field operation.
void EscreverLinhas(TNFSeWClass& w, dfe::TFiscXmlNode* pai, std::span<const dfe::grupo::TCampo> linhas,
                    const TLinhaCtx& c, dfe::TFiscTipoCampo aliquota = dfe::tcDe2);

// Values of the vendors' answers and documents: a decimal with "." or ","
// (anything else 0), a whole number (else 0), a date "dd/mm/yyyy" with an
// optional time (else the zero date), a text with the provider's
// line-break mark turned into CR LF.
double DecimalLido(const dfe::TFiscXmlNode* n, std::string_view nome);
int InteiroLido(const dfe::TFiscXmlNode* n, std::string_view nome);
dfe::TDateTime DataDMALida(const std::string& texto);
std::string ComCRLF(const std::string& s, const std::string& quebra);
// Whether the note has data of the declaration's tax-reform group: its
// addressee, its property (registration or address) or a CST.
bool TemGrupoIBSCBS(const TIBSCBSDPS& ib);
// A code read by its converter (a function, or a member function of the
// object a); padrao when the text does not convert.
template <class E, class F, class... A>
E LidoOu(E padrao, std::string_view s, F converter, A&... a) {
  bool ok = false;
  const E v = std::invoke(converter, a..., ok, s);
  return ok ? v : padrao;
}
// An address's municipality named from the table by its IBGE code, and its
// state taken from there when the address has none.
void NomearMunicipio(const TNFSeRClass& r, TEndereco& e, int codigo);
// A party's document read: the text of the child CNPJ, else of the child CPF.
std::string CnpjOuCpfLido(const dfe::TFiscXmlNode* n);
// The digits of a telephone as its area code (the first three of eleven
// digits, the first two of ten; none for another count) and its last eight
// digits (all of them when fewer).
std::pair<std::string, std::string> DddETelefone(const std::string& telefone);
// The attribute declaring the namespace ns under prefixo (" xmlns:p=\"ns\""),
// or as the default namespace without a prefix (" xmlns=\"ns\""), for a
// message built as text.
std::string DeclaracaoXmlns(const std::string& prefixo, const std::string& ns);

// A code table of an enumeration: a row per value and its text.
template <class E>
struct TCodigo {
  E valor;
  const char* texto;
};

class TOwnLayoutProvider : public TFiscNFSeProviderProprio {
 public:
  using TFiscNFSeProviderProprio::TFiscNFSeProviderProprio;
  // The codes of the provider's own tables (see CodigosProprios), else the
  // component's.
  std::string SimNaoToStr(TnfseSimNao v) override;
  TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override;
  std::string SimNaoOpcToStr(TnfseSimNaoOpc v) override;
  TnfseSimNaoOpc StrToSimNaoOpc(bool& ok, std::string_view s) override;
  std::string CondicaoPagToStr(TnfseCondicaoPagamento v) override;
  TnfseCondicaoPagamento StrToCondicaoPag(bool& ok, std::string_view s) override;
  std::string TipoRPSToStr(TTipoRPS v) override;
  TTipoRPS StrToTipoRPS(bool& ok, std::string_view s) override;
  // The message list of an answer (root, response, list and item names);
  // nothing in the base.
  virtual void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                 const std::string& lista, const std::string& mensagem);

 protected:
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  // The settings as "Configuracao" deltas ("key=value", in order), as the
  // providers built from rows take them; raises std::logic_error for a key
  // it does not know.
  void Ajustar(std::span<const std::string_view> ajustes);
  // The provider's own code tables, where it has them: a value's text is
  // its first row's, a text read in the rows' order (the first row's value,
  // with ok false, for a text of none); an empty table leaves the codes to
  // the component.
  struct TCodigosProprios {
    std::span<const TCodigo<TnfseSimNao>> simNao;
    std::span<const TCodigo<TnfseSimNaoOpc>> simNaoOpc;
    std::span<const TCodigo<TnfseCondicaoPagamento>> condicaoPag;
    std::span<const TCodigo<TTipoRPS>> tipoRps;
  };
  virtual TCodigosProprios CodigosProprios() const { return {}; }

  // The batch checks (X111, X002, X003, X005), then each RPS written,
  // signed when asked, stored and wrapped (the base's EnvolverRps: its first
  // start tag made the RPS element, unless the layout keeps it), and the
  // joined text handed to GerarMsgDadosEmitir.
  virtual void PrepararEmitir(TNFSeEmiteResponse& r);
  virtual void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p);
  virtual void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r);
  virtual void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r);
  virtual void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r);
  // The NFS-e query by its kind: the kind's method, then its slot below
  // (by number; by range, a period being one); the other kinds refused.
  virtual void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r);
  // The slots a layout overrides to offer those kinds; refused here.
  virtual void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r);
  virtual void PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r);
  virtual void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r);
  virtual void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r);

  virtual void TratarRetornoEmitir(TNFSeEmiteResponse&) {}
  virtual void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse&) {}
  virtual void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) {}
  virtual void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse&) {}
  // The answer of the query by its kind, to the slot of the kind; nothing
  // for the others.
  virtual void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r);
  virtual void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse&) {}
  virtual void TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse&) {}
  virtual void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {}
  virtual void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse&) {}
  virtual void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse&) {}


  // The web service W of a call on the method's address (see ExigirUrl).
  template <class W>
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebserviceDe(TMetodo m, const char* mime, const char* metodo = "POST") {
    const std::string url = GetWebServiceURL(m);
    ExigirUrl(url, FConfigGeral.Ambiente);
    return std::make_unique<W>(FAOwner, m, url, metodo, mime);
  }
  // The web service of the services' row of `classe` on the method's address
  // (see ExigirUrl).
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebserviceDaClasse(TMetodo m, std::string_view classe);
  // The batch checks: X111 without a batch number (when asked), X002, X003
  // and, outside the unitary mode, X005 (when asked); true when none failed.
  bool ConferirLote(TNFSeEmiteResponse& r, bool numeroLote = true, bool minimo = true);
};

// Raises "Credenciais do emitente não são enviadas sem TLS (http://): <url>"
// for a plain-HTTP address unless the municipality's Params allow it
// ("PermitirHttp"): the calls that carry the issuer's credentials.
void ExigirTls(const std::string& url, IFiscNFSeX& owner);
// Each note's RPS file written anew with the secret (as typed, as the XML
// writer and as text-built messages escape it) masked: for layouts whose RPS
// carries a credential of the issuer.
void GravarRpsMascarados(IFiscNFSeX& owner, const std::string& segredo);
// A note's RPS written anew and stored when the settings keep the files: the
// text the note now holds.
const std::string& GerarRpsGravado(IFiscNFSeX& owner, TNotaFiscal& nota);

// The accessors of a note's text and amount members, for the read rows
// (TCampoLido, below).
#define QUINVO_TEXTO(campo) [](::quinvo::nfse::TNFSe& d) -> std::string& { return d.campo; }
#define QUINVO_NUMERO(campo) [](::quinvo::nfse::TNFSe& d) -> double& { return d.campo; }

namespace provedores {
// A provider of a class of the own-layout group, configured; null for
// another class.
IFiscNFSeXProviderPtr CriarProvedorProprio(std::string_view classe, IFiscNFSeX& owner);
}  // namespace provedores

// ---- Rows with a condition and groups of rows, the elements and checks of
// text-built requests, and the fields of a vendor's document read into the
// note: the pieces of the own layouts described as rows.

// A row of a record: a field, or (with rows of its own) the group element
// campo.tag holding them; written only when `se` holds for the context.
struct TLinhaSe {
  dfe::grupo::TCampo campo;
  bool (*se)(const TLinhaCtx& c) = nullptr;
  std::span<const TLinhaSe> grupo = {};
};
// The element tag of a group of rows.
constexpr dfe::grupo::TCampo LinhaGrupo(const char* tag) { return Linha(dfe::tcStr, tag, 0, 0, 0, nullptr); }
// The rows into pai, in table order (the fields as EscreverLinhas writes them).
void EscreverLinhasSe(TNFSeWClass& w, dfe::TFiscXmlNode* pai, std::span<const TLinhaSe> linhas, const TLinhaCtx& c);

// An element of a request built as text: "<tag>" + the value, XML-escaped,
// + "</tag>"; without a value, the group element tag holding the rows of
// grupo. Written only when `se` holds for x (always without it).
template <class T>
struct TElementoMsg {
  const char* tag;
  std::string (*valor)(const T& x) = nullptr;
  std::span<const TElementoMsg> grupo = {};
  bool (*se)(const T& x) = nullptr;
};
// "<tag>" + conteudo + "</tag>", the content as it is.
std::string TagMsg(const std::string& tag, const std::string& conteudo);
std::string ElementoMsg(const char* tag, const std::string& valor);
template <class T>
std::string ElementosMsg(std::span<const TElementoMsg<T>> elementos, const T& x) {
  std::string s;
  for (const TElementoMsg<T>& e : elementos)
    if (!e.se || e.se(x)) s += e.valor ? ElementoMsg(e.tag, e.valor(x)) : TagMsg(e.tag, ElementosMsg(e.grupo, x));
  return s;
}
// A check of a request: the error codigo, texto when `falta` holds for x.
template <class T>
struct TExigencia {
  const char* codigo;
  const char* texto;
  bool (*falta)(const T& x);
};
// A date a request leaves out: the zero date, or none at all.
bool DataNaoInformada(dfe::TDateTime d);
// The first failing check's error into r; true when none failed.
template <class T>
bool Conferir(TNFSeWebserviceResponse& r, std::span<const TExigencia<T>> exigencias, const T& x) {
  for (const TExigencia<T>& e : exigencias)
    if (e.falta(x)) return r.AdicionarErro(e.codigo, e.texto), false;
  return true;
}
// A data element of an answer read into a member of the response (of type T)
// and the same member of its summary; with alternativos, an empty element
// is read from its other name (when the row has one).
template <class T>
struct TDadoResposta {
  const char* tag;
  std::string T::*resposta;
  std::string TNFSeResumoCollectionItem::*resumo;
  const char* outro = nullptr;
};
template <class T>
void LerDadosResposta(const dfe::TFiscXmlNode* n, std::span<const TDadoResposta<T>> linhas, T& r,
                      TNFSeResumoCollectionItem& s, bool alternativos = false) {
  for (const TDadoResposta<T>& d : linhas) {
    std::string v = Texto(n, d.tag);
    if (v.empty() && alternativos && d.outro) v = Texto(n, d.outro);
    s.*d.resumo = r.*d.resposta = std::move(v);
  }
}

// A field of a vendor's document read into the note: a text (the
// provider's line-break mark as CR LF when asked), a decimal (DecimalLido),
// or a rule over the element's text.
struct TCampoLido {
  const char* tag;
  std::string& (*texto)(TNFSe& n) = nullptr;
  double& (*decimal)(TNFSe& n) = nullptr;
  bool quebra = false;
  void (*regra)(TNFSe& n, const std::string& texto) = nullptr;
};
// Each field from the children of r, in table order (a missing element
// reads as "" or 0).
void LerCamposLidos(const dfe::TFiscXmlNode* r, std::span<const TCampoLido> campos, TNFSe& n,
                    const std::string& quebra);
// Read rows of an own layout: a member of the note set from the child tag
// of the element by a one-line expression (QUINVO_LIDO: the element is r,
// the tag t), read in table order.
struct TLido {
  const char* tag;
  void (*ler)(TNFSe& n, const dfe::TFiscXmlNode* r, const char* t);
};
#define QUINVO_LIDO(membro, expr)                                                  \
  [](::quinvo::nfse::TNFSe& n, const ::quinvo::dfe::TFiscXmlNode* r, const char* t) { \
    (void)r, (void)t;                                                              \
    n.membro = expr;                                                               \
  }
void LerLidos(TNFSe& n, const dfe::TFiscXmlNode* r, std::span<const TLido> lidos);

// A member of a family of providers built from rows: the leader P over the
// row of class Nome (P::Membro gives it), for code that names a member's
// class (the factory rows, the harnesses).
template <class P, const char* Nome>
class TProvedorMembro : public P {
 public:
  explicit TProvedorMembro(IFiscNFSeX& o) : P(o, P::Membro(Nome)) {}
};
// ---- rows over a context of their own -------------------------------------------
// The value function of a row whose context is a T (an item, a party, an
// address) instead of TLinhaCtx; the expression reads it as x.
#define QUINVO_LINHA_DE(T, expr)                                  \
  [](const void* g) -> ::quinvo::dfe::TFiscVariant {              \
    const T& x = *static_cast<const T*>(g);                       \
    (void)x;                                                      \
    return ::quinvo::dfe::TFiscVariant(expr);                     \
  }
// Reading rows of the vendors' documents: a row reads its child tag of an
// element into the note. The context gives the reader (its service and
// municipality tables), the note, the provider's code converters and the
// line-break mark; a row is QUINVO_LIDO_CTX(tag, statement) over c (the
// context), n (the element) and t (the tag).
struct TLeituraCtx {
  TNFSeRClass& r;
  TNFSe& nf;
  IFiscNFSeXProvider& p;
  const std::string& quebra;
  bool ok = false;
};
struct TLinhaLida {
  const char* tag;
  void (*ler)(TLeituraCtx& c, const dfe::TFiscXmlNode* n, const char* tag);
};
#define QUINVO_LIDO_CTX(tag, expr)                                                                 \
  ::quinvo::nfse::TLinhaLida {                                                                   \
    tag, [](::quinvo::nfse::TLeituraCtx& c, const ::quinvo::dfe::TFiscXmlNode* n, const char* t) { \
      (void)c, (void)n, (void)t;                                                                 \
      expr;                                                                                      \
    }                                                                                            \
  }
// The rows of the element n in table order; nothing without the element.
void LerLinhas(TLeituraCtx& c, const dfe::TFiscXmlNode* n, std::span<const TLinhaLida> linhas);


// ---- shared by the own layouts: documents written as parts of rows, reading rows, elements found in a text ----
// A part of a document: the rows of a table (grupo::Escrever's fields over
// the writing's context) into the element of its level (0: the element the
// parts are written into), inside a new element `grupo` when one is named,
// whose own parts follow at the next level. A part whose condition does not
// hold is left out, a group with all its parts.
struct TParteLinhas {
  int nivel;
  const char* grupo;
  std::span<const dfe::grupo::TCampo> linhas;
  bool (*se)(const void* ctx) = nullptr;
};
void EscreverPartes(dfe::TFiscXmlWriter& w, dfe::TFiscXmlNode* base, std::span<const TParteLinhas> partes,
                    const void* ctx);
// The position just past the start tag of the first element named `nome`
// (lower case) in x, whatever the letter case of x and the element's prefix,
// and in `fim` the position of its own end tag (npos when it has none);
// npos when there is none.
size_t ConteudoDoElemento(const std::string& x, std::string_view nome, size_t* fim = nullptr);
// The reading rows of a layout: each sets one member of T from one element
// of the node read (QUINVO_LIDO_DE(tag, member, reading), the reading being
// Texto, DecimalLido or the like), run in table order by LerLinhasDe.
template <class T>
using TLeituraLinha = void (*)(T&, const dfe::TFiscXmlNode*);
#define QUINVO_LIDO_DE(tag, membro, ler) [](auto& x, const ::quinvo::dfe::TFiscXmlNode* n) { x.membro = ler(n, tag); }
// The child elements of n named `nome` (or `outro`), in order; none for a null n.
std::vector<const dfe::TFiscXmlNode*> FilhosNomeados(const dfe::TFiscXmlNode* n, std::string_view nome,
                                                     std::string_view outro = {});
// A child's date-time as LerTextoDataHora reads it; zero when absent or unreadable.
dfe::TDateTime DataHoraIsoLida(const dfe::TFiscXmlNode* n, std::string_view nome);
// A child's date, date-time or time as the field reader converts the kind
// tipo (tcDat, tcDatHor, tcHor...): the zero date when the element is absent
// or empty; a text it does not read raises.
dfe::TDateTime DataDoCampo(const dfe::TFiscXmlNode* n, std::string_view nome, dfe::TFiscTipoCampo tipo);
// The same reading with the empty date for a missing, empty or zero date:
// the screens and prints leave only the empty date blank (the zero date
// would show as 30/12/1899); a text the field reader does not read raises.
dfe::TDateTime DataDoCampoOuVazia(const dfe::TFiscXmlNode* n, std::string_view nome, dfe::TFiscTipoCampo tipo);
template <class T, size_t N>
void LerLinhasDe(const dfe::TFiscXmlNode* n, const TLeituraLinha<T> (&linhas)[N], T& x) {
  for (TLeituraLinha<T> l : linhas) l(x, n);
}
// Decimals of the answers of vendors that write a decimal comma (its points
// then the thousands' separators) or a decimal point: "1.500,00" and
// "1500.00" are 1500; a text that does not read whole is 0.
double DecimalVirgulaOuPonto(const std::string& texto);
// The SOAPAction setting of the services table for the environment in use
// (homologation's when the component's environment code is 2); empty
// without a provider.
std::string SoapActionDoAmbiente(IFiscNFSeX& owner);
// A secret (as given) masked in the writer's alerts, which quote a value
// the field writer finds too long; nothing for an empty secret.
void MascararAlertas(dfe::TFiscXmlWriter& w, const std::string& segredo);
// A value as the XML writer leaves it in text ("&", "<" and ">" only).
std::string FormaXml(const std::string& s);
// The secret masked in the alerts as typed, as the writer leaves it and as
// text-built messages escape it.
void MascararAlertasDoSegredo(dfe::TFiscXmlWriter& w, const std::string& segredo);

// ---- Rows in nested groups, written and read through one table ----------------
// A group row made by GrupoLinhas: the element tag holding the rows of
// Linhas (an empty tag: the rows go straight into the parent), written when
// its condition (a row value giving a bool; none: always) holds and read
// when its element is there. Its rows get the object Mapa gives of the
// parent's (the same object by default).
namespace linhas_detalhe {
inline const void* Mesmo(const void* g) { return g; }
template <const auto& Linhas, auto Mapa>
inline constexpr dfe::grupo::TSubgrupo kGrupo{
    std::data(Linhas), std::size(Linhas), [](const void* g) -> const void* { return Mapa(g); },
    [](void* g) -> void* { return const_cast<void*>(Mapa(g)); }};
}  // namespace linhas_detalhe
template <const auto& Linhas, auto Mapa = &linhas_detalhe::Mesmo>
constexpr dfe::grupo::TCampo GrupoLinhas(const char* tag, dfe::TFiscVariant (*condicao)(const void*) = nullptr) {
  dfe::grupo::TCampo c{dfe::tcStr, "#1", tag, 0, 0, 0, "", 0, condicao, nullptr};
  c.subgrupo = &linhas_detalhe::kGrupo<Linhas, Mapa>;
  return c;
}
// A list row made by ListaLinhas: the element tag holding an element item
// with the rows of Linhas for each entry. Writing, Entrada(g, k) gives the
// object of entry k (null past the last) and more entries than maximo record
// the occurrence alert (of field id Id, "#1" unless given); reading, Nova(g)
// gives the object of a new entry for each element item of tag, when tag is
// there.
struct TListaLinhas : dfe::grupo::TSubgrupo {
  const void* (*entrada)(const void* g, int k);
  void* (*nova)(void* g);
  const char* id;
};
namespace linhas_detalhe {
inline constexpr char kLista[] = "#1";
// The field id of the lists whose alert has no number of its own.
inline constexpr char kIdGeral[] = "#";
inline const void* SemEntrada(const void*, int) { return nullptr; }
inline void* SemNova(void*) { return nullptr; }
template <const auto& Linhas, auto Entrada, auto Nova, const char* Id>
inline constexpr TListaLinhas kListaLinhas{
    {std::data(Linhas), std::size(Linhas), &Mesmo, [](void* g) -> void* { return g; }},
    [](const void* g, int k) -> const void* { return Entrada(g, k); },
    [](void* g) -> void* { return Nova(g); },
    Id};
}  // namespace linhas_detalhe
template <const auto& Linhas, auto Entrada, auto Nova = &linhas_detalhe::SemNova,
          const char* Id = linhas_detalhe::kLista>
constexpr dfe::grupo::TCampo ListaLinhas(const char* tag, const char* item, int maximo) {
  dfe::grupo::TCampo c{dfe::tcStr, linhas_detalhe::kLista, tag, 0, static_cast<int16_t>(maximo), 0, item, 0,
                       nullptr, nullptr};
  c.subgrupo = &linhas_detalhe::kListaLinhas<Linhas, Entrada, Nova, Id>;
  return c;
}
// The entries of a list whose rows read the writing's context x itself: as
// many as Total(x) gives, the entry being written in x.k.
template <class Ctx, auto Total>
const void* EntradaDoContexto(const void* g, int k) {
  const Ctx& x = *static_cast<const Ctx*>(g);
  if (k >= Total(x)) return nullptr;
  x.k = k;
  return g;
}
// A list row (see ListaLinhas) over the entries of the context Ctx.
template <class Ctx, const auto& Linhas, auto Total, const char* Id = linhas_detalhe::kLista>
constexpr dfe::grupo::TCampo ListaDoContexto(const char* tag, const char* item, int maximo) {
  return ListaLinhas<Linhas, EntradaDoContexto<Ctx, Total>, &linhas_detalhe::SemNova, Id>(tag, item, maximo);
}
// A row only read: ler gets the trimmed text of the child tag (a path
// "a/b" reaches into a child; empty when any step is absent). A row with an
// empty tag gets an empty text: a step run after the rows before it.
constexpr dfe::grupo::TCampo Lida(const char* tag, void (*ler)(void*, std::string_view, dfe::TFiscTipoCampo)) {
  return dfe::grupo::TCampo{dfe::tcStr, "#1", tag, 0, 0, 0, "", 0, nullptr, ler};
}
// The rows into pai: field rows as EscreverLinhas writes them (a row without
// a value is left out; a row's description names it in the alerts), group
// rows as GrupoLinhas says; g is the object the rows' values read.
void EscreverGrupos(TNFSeWClass& w, dfe::TFiscXmlNode* pai, std::span<const dfe::grupo::TCampo> linhas,
                    const void* g, dfe::TFiscTipoCampo aliquota = dfe::tcDe2);
// The rows read from n in table order (rows without a reader are skipped).
void LerGrupos(const dfe::TFiscXmlNode* n, std::span<const dfe::grupo::TCampo> linhas, void* g);
// The values of DecimalLido, InteiroLido and DataHora (year first) from a text.
double DecimalDeTexto(std::string_view t);
int InteiroDeTexto(std::string_view t);
dfe::TDateTime DataHoraDeTexto(std::string_view t);
// The text of v ("" without a row) and the value of s (the first row's with
// ok false, without one).
template <class T, class E>
std::string CodigoDe(const T& tabela, E v) {
  for (const auto& c : tabela)
    if (c.valor == v) return c.texto;
  return {};
}
template <class T>
auto ValorDe(const T& tabela, bool& ok, std::string_view s) {
  for (const auto& c : tabela)
    if (s == c.texto) return ok = true, c.valor;
  ok = false;
  return std::begin(tabela)->valor;
}
// The same for a reading that falls back on the first row unreported.
template <class T>
auto ValorDe(const T& tabela, std::string_view s) {
  bool ok = false;
  return ValorDe(tabela, ok, s);
}

// ---- child groups among the rows, reader rows, elements cut from a text ---------
// The part p.expr of the parent's model p (of type T) that a child group's
// rows read (the rows' values over a model of their own: QUINVO_LINHA_DE).
#define QUINVO_PARTE(T, expr) [](const void* g) -> const void* { return &(static_cast<const T*>(g)->expr); }
// The parent's model itself as a child group's part.
inline const void* MesmaParte(const void* g) { return g; }
template <const auto& Linhas, auto Parte>
inline constexpr dfe::grupo::TSubgrupo kParteLinhas{std::data(Linhas), std::size(Linhas), Parte, nullptr};
// A child group among the rows: its element tag, its rows Linhas over the
// part of the model that Parte gives; written when se gives true (always
// without se), its element even when no row of it is written.
template <const auto& Linhas, auto Parte>
constexpr dfe::grupo::TCampo LinhaSubgrupo(const char* tag, dfe::TFiscVariant (*se)(const void*) = nullptr) {
  dfe::grupo::TCampo c = Linha(dfe::tcStr, tag, 0, 0, 0, se);
  c.subgrupo = &kParteLinhas<Linhas, Parte>;
  return c;
}
// The rows over the model x into pai through the writer's field operation,
// each child group as its element; rates take taxa when given.
void EscreverArvore(TNFSeWClass& w, dfe::TFiscXmlNode* pai, std::span<const dfe::grupo::TCampo> linhas,
                    const void* x, const dfe::grupo::TTaxa* taxa = nullptr);

// A reader's row: the child tag's trimmed text into a text member, its
// decimal (DecimalLido) into a number member, its date (DataHora) into a
// date member (a missing child gives the empty value); or what the row sets
// itself from the group's element g and the tag t (see QUINVO_LEITURA); or a
// child group (see LeituraGrupo).
template <class T>
struct TLeituraDe {
  const char* tag;
  std::string T::*texto = nullptr;
  double T::*numero = nullptr;
  dfe::TDateTime T::*data = nullptr;
  void (*ler)(T& x, const dfe::TFiscXmlNode* g, const char* t) = nullptr;
  void (*grupo)(T& x, const dfe::TFiscXmlNode* e) = nullptr;
  bool limpar = false;
  constexpr TLeituraDe(const char* t, std::string T::*m) : tag(t), texto(m) {}
  constexpr TLeituraDe(const char* t, double T::*m) : tag(t), numero(m) {}
  constexpr TLeituraDe(const char* t, dfe::TDateTime T::*m) : tag(t), data(m) {}
  constexpr TLeituraDe(const char* t, void (*f)(T&, const dfe::TFiscXmlNode*, const char*)) : tag(t), ler(f) {}
  constexpr TLeituraDe(const char* t, void (*f)(T&, const dfe::TFiscXmlNode*), bool l) : tag(t), grupo(f), limpar(l) {}
};
#define QUINVO_LEITURA(T, stmt) [](T& x, const ::quinvo::dfe::TFiscXmlNode* g, const char* t) { (void)g, (void)t; stmt; }
// The rows from the children of n into x, in table order.
template <class T, std::size_t N>
void LerLeituras(const dfe::TFiscXmlNode* n, const TLeituraDe<T> (&linhas)[N], std::type_identity_t<T>& x) {
  for (const TLeituraDe<T>& l : linhas) {
    if (l.texto) x.*l.texto = Texto(n, l.tag);
    else if (l.numero) x.*l.numero = DecimalLido(n, l.tag);
    else if (l.data) x.*l.data = DataHora(n, l.tag);
    else if (l.ler) l.ler(x, n, l.tag);
    else if (const dfe::TFiscXmlNode* e = Filho(n, l.tag); e || l.limpar) l.grupo(x, e);
  }
}
// The model itself as a child group's part.
template <class T>
T& MesmaLeitura(T& x) {
  return x;
}
// A child group of the model T: its element tag, read by the rows Linhas
// into the part Parte(x) gives when the element is there; with Limpar a
// missing element reads as empty values, else it leaves the part as it is.
template <class T, auto Parte, const auto& Linhas, bool Limpar = false>
constexpr TLeituraDe<T> LeituraGrupo(const char* tag) {
  return TLeituraDe<T>(tag, [](T& x, const dfe::TFiscXmlNode* e) { LerLeituras(e, Linhas, Parte(x)); }, Limpar);
}
// The federal retentions of v (PIS, COFINS, INSS, IR, CSLL) and the note's
// total (the services less the conditional and unconditional discounts).
void SomarRetencoesETotal(TValores& v);
// The component's status idle again when the object ends (a call made
// outside the services' frame).
struct TOciosoAoFim {
  IFiscNFSeX& owner;
  ~TOciosoAoFim() { owner.SetStatus(stNFSeIdle); }
};
// The first element nome of the text x (any prefix, any letter case), found
// by cutting the text: whole with its tags, or its content; "" when absent
// or not closed (the first closing tag of that name ends it).
std::string RecortarElemento(const std::string& x, const std::string& nome, bool inteiro);

// The content of the first element named tag of a text (any letter case
// or prefix, attributes dropped) up to its last end tag, inside a plain
// <tag>: the RPS of a layout whose signed document is not its root.
std::string EnvolverPrimeiro(const std::string& xml, std::string_view tag);
// The settings of a JSON service: the given send mode, no certificate on the
// connection, no query of notes by the general call, and every file of the
// service (sent, answered, kept) JSON.
void ConfigurarServicoJson(TConfigGeral& g, TmodoEnvio modo);

// ---- read from the vendors' answers and texts ----------------------------------
// The message list of an answer as errors: the children `mensagem` of the
// child `lista` of n (of n itself without one), each the error of the texts
// of its children codigo and texto, with the text of correcao when one is
// named; nothing for a null n.
void AdicionarMensagensDaLista(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r, const std::string& lista,
                               const std::string& mensagem, const char* codigo, const char* texto,
                               const char* correcao = nullptr);

// The content of the first element named `nome` (lower case) of x, as
// ConteudoDoElemento finds it, up to its own end tag; semElemento when there
// is none or it has no end tag.
std::string ConteudoDoElementoOu(const std::string& x, std::string_view nome, const std::string& semElemento = {});

// ---- municipality codes, zero padding, a time read by position ------------------
// An IBGE code text as a number, trimmed (0 when it is not one of up to 9 digits).
int CodigoIbge(const std::string& ibge);
// The TOM code of an IBGE code text ("" when it is no number or names no municipality).
std::string TomDoIbge(const std::string& ibge);
// The TOM code of the component's municipality.
std::string TomDoMunicipio(IFiscNFSeX& owner);
// Left-padded with "0" to n characters; a longer text keeps its first n.
std::string ComZeros(const std::string& s, size_t n);
// The day of d at the time of a "hh:nn:ss" text read by position (a part
// that is missing or no number counts 0; the seconds 0 unless asked).
dfe::TDateTime ComHoraLida(dfe::TDateTime d, const std::string& hora, bool segundos = true);

}  // namespace quinvo::nfse
