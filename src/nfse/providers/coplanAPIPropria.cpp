// Coplan's own API: the national DPS and NFS-e inside ABRASF-style
// envelopes (the unitary send, batches, DPS, range and services queries,
// the cancellation, the substitution), each header and message in CDATA
// inside the vendor's procedure of the "Tributario" service; the services
// of the national environment go through the national steps.
#include <algorithm>
#include <cctype>
#include <charconv>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/providers/national_api.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "nfse/providers/webservice_one_call.h"

namespace quinvo::nfse::provedores {

namespace {

// The leading blank lets the result be appended straight after a tag name or another attribute.
// The value goes in as given, so text from outside must already be escaped by the caller.
std::string Attr(const std::string& n, const std::string& v) { return " " + n + "=\"" + v + "\""; }
std::string Esc(const std::string& s) { return texto::EscaparXml(s); }

// A text read as a whole number: 0 when it is not one (or does not fit).
long long InteiroOuZero(const std::string& s) {
  // from_chars takes a minus sign but not a plus, so a leading "+" is stepped over by hand. The
  // whole trimmed text must be consumed: "+12" gives 12, while "12a", an empty text and a value
  // too large for long long all give 0. LerNfse relies on this to tell a usable RPS number from a
  // blank or zero one.
  const std::string t = texto::TrimFisc(s);
  const char* ini = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
  long long v = 0;
  const auto [fim, erro] = std::from_chars(ini, t.data() + t.size(), v);
  return t.empty() || erro != std::errc() || fim != t.data() + t.size() ? 0 : v;
}

// One vendor operation: the procedure, the request element, the action
// and the answer path.
struct TOperacaoCoplan {
  // Vendor writes this name as the outer "trib:" element of the body and nests the request element
  // directly inside it.
  const char* operacao;
  const char* requisicao;
  // Appended to "Tributarioaction/" to form the SOAP action, so it carries no prefix of its own.
  const char* acao;
  const char* resposta;
  // The last step of the path Vendor asks for, under "outputXML"; it has to match the element the
  // service answers with, or the answer's content is not found.
  const char* elemento;
};
constexpr TOperacaoCoplan kRecepcionar{"nfse_web.RECEPCIONARLOTEDPS", "Recepcionarlotedpsrequest",
                                       "ANFSE_WEB.RECEPCIONARLOTEDPS", "Recepcionarlotedpsresponse",
                                       "EnviarLoteDpsResposta"};
constexpr TOperacaoCoplan kSincrono{"nfse_web.RECEPCIONARLOTEDPSSINCRONO", "Recepcionarlotedpssincronorequest",
                                    "ANFSE_WEB.RECEPCIONARLOTEDPSSINCRONO", "Recepcionarlotedpssincronoresponse",
                                    "EnviarLoteDpsSincronoResposta"};
constexpr TOperacaoCoplan kGerar{"nfse_web.GERARNFSE", "Gerarnfserequest", "ANFSE_WEB.GERARNFSE", "Gerarnfseresponse",
                                 "GerarNfseResposta"};
constexpr TOperacaoCoplan kLote{"nfse_ws.CONSULTARLOTEDPS", "Consultarlotedpsrequest", "ANFSE_WS.CONSULTARLOTEDPS",
                                "Consultarlotedpsresponse", "ConsultarLoteDpsResposta"};
constexpr TOperacaoCoplan kPorDps{"nfse_ws.CONSULTARNFSEPORDPS", "Consultarnfsepordpsrequest",
                                  "ANFSE_WS.CONSULTARNFSEPORDPS", "Consultarnfsepordpsresponse",
                                  "ConsultarNfseRpsResposta"};
constexpr TOperacaoCoplan kFaixa{"nfse_ws.CONSULTARNFSEFAIXA", "Consultarnfseporfaixarequest",
                                 "ANFSE_WS.CONSULTARNFSEFAIXA", "Consultarnfseporfaixaresponse",
                                 "ConsultarNfseProFaixaResposta"};
constexpr TOperacaoCoplan kPrestado{"nfse_ws.CONSULTARNFSESERVICOPRESTADO", "Consultarnfseservicoprestadorequest",
                                    "ANFSE_WS.CONSULTARNFSESERVICOPRESTADO", "Consultarnfseservicoprestadoresponse",
                                    "ConsultarNfseServicoPrestadoResposta"};
constexpr TOperacaoCoplan kTomado{"nfse_ws.CONSULTARNFSESERVICOTOMADO", "Consultarnfseservicotomadorequest",
                                  "ANFSE_WS.CONSULTARNFSESERVICOTOMADO", "Consultarnfseservicotomadoresponse",
                                  "ConsultarNfseServicoTomadoResposta"};
constexpr TOperacaoCoplan kCancelar{"nfse_ws.CANCELARNFSE", "Cancelarnfserequest", "ANFSE_WEB.CANCELARNFSE",
                                    "Cancelarnfseresponse", "CancelarNfseResposta"};
constexpr TOperacaoCoplan kSubstituir{"nfse_ws.SUBSTITUIRNFSE", "Substituirnfserequest", "ANFSE_WEB.SUBSTITUIRNFSE",
                                      "Substituirnfseresponse", "SubstituirNfseResposta"};

// The services the vendor offers as the national API takes them, each
// posted as it is.
inline constexpr uint32_t kServicosCoplanAPIPropria = servico_ws::ConsultarNFSePorChave | servico_ws::ConsultarDFe |
    servico_ws::ConsultarEvento | servico_ws::ConsultarParam | servico_ws::ObterDANFSE;
// The vendor's operations are overridden here and differ only in the row they hand to Vendor. The
// services in the mask are left to the base class, which makes them as single calls without this
// envelope.
class TFiscNFSeXWebserviceCoplanAPIPropria
    : public TWebserviceDeUmaChamada<TFiscNFSeXWebserviceSoap11, kServicosCoplanAPIPropria> {
 public:
  using TWebserviceDeUmaChamada::TWebserviceDeUmaChamada;
  std::string Recepcionar(const std::string& c, const std::string& m) override { return Vendor(kRecepcionar, c, m); }
  std::string RecepcionarSincrono(const std::string& c, const std::string& m) override { return Vendor(kSincrono, c, m); }
  std::string GerarNFSe(const std::string& c, const std::string& m) override { return Vendor(kGerar, c, m); }
  std::string ConsultarLote(const std::string& c, const std::string& m) override { return Vendor(kLote, c, m); }
  std::string ConsultarNFSePorRps(const std::string& c, const std::string& m) override { return Vendor(kPorDps, c, m); }
  std::string ConsultarNFSePorFaixa(const std::string& c, const std::string& m) override { return Vendor(kFaixa, c, m); }
  std::string ConsultarNFSeServicoPrestado(const std::string& c, const std::string& m) override {
    return Vendor(kPrestado, c, m);
  }
  std::string ConsultarNFSeServicoTomado(const std::string& c, const std::string& m) override {
    return Vendor(kTomado, c, m);
  }
  std::string Cancelar(const std::string& c, const std::string& m) override { return Vendor(kCancelar, c, m); }
  std::string SubstituirNFSe(const std::string& c, const std::string& m) override { return Vendor(kSubstituir, c, m); }

  // xmlns:trib1 of the environment's service.
  std::string MontarNamespace() const {
    // Only environment code 1 selects the production namespace; every other value falls to the
    // homologation one. Vendor declares the result beside "trib", since the header and message
    // elements are written with the "trib1" prefix.
    return std::string("xmlns:trib1=\"") +
           (FOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 1 ? "Tributario_PRODUCAO_FULL"
                                                                          : "Tributario_HOMOLOGACAO_FULL") +
           "\"";
  }

 protected:
  std::string TratarXmlRetornado(const std::string& x) override {
    return Limpar("Body,Declarations,Uncdata,Spaces,Replace:GX_KB_Tributario_Tributario=>", x,
                  [this](const std::string& s) { return ExtrairBody(s); });
  }

 private:
  // The CDATA sections keep their text whole; a "]]>" inside one is split.
  static std::string CData(const std::string& s) {
    // A CDATA section ends at the first "]]>", so that sequence is spread over two sections. For
    // "a]]>b" the output is "<![CDATA[a]]]]><![CDATA[>b]]>": the first section holds "a]]", the
    // second ">b", and a parser joins them back into the original text.
    return "<![CDATA[" + texto::Substituir(s, "]]>", "]]]]><![CDATA[>") + "]]>";
  }
  std::string Vendor(const TOperacaoCoplan& o, const std::string& cabecalho, const std::string& m) {
    // The message is kept as it was before the envelope goes round it. Header and message then
    // travel as text in CDATA, so their own declarations and prefixes do not mix with those of the
    // SOAP body.
    FPMsgOrig = m;
    const std::string corpo = std::string("<trib:") + o.operacao + "><trib:" + o.requisicao +
                              "><trib1:nfseCabecMsg>" + CData(cabecalho) + "</trib1:nfseCabecMsg><trib1:nfseDadosMsg>" +
                              CData(m) + "</trib1:nfseDadosMsg></trib:" + o.requisicao + "></trib:" + o.operacao + ">";
    // The answer's root is the procedure's response: the path starts below it.
    return Executar(std::string("Tributarioaction/") + o.acao, corpo, {"outputXML", o.elemento},
                    {"xmlns:trib=\"Tributario\"", MontarNamespace()});
  }
};

// Each vendor operation runs in two halves. A Preparar method checks the input, writes
// ArquivoEnvio and sets FPath and FMethod, which CriarWebservice then reads; a TratarRetorno
// method reads the parsed answer into the response and the notes. The unitary send and the query
// by DPS read national "NFSe" elements, while the batch and the other queries read ABRASF "Nfse"
// ones, hence the two ways of loading a note.
class TFiscNFSeProviderCoplanAPIPropria : public TApiNacional<TFiscNFSeProviderPadraoNacional> {
 public:
  using TApiNacional::TApiNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderCoplanAPIPropria"; }
  void LerMensagensRetornoABRASF(const TFiscXmlNode* n, TNFSeWebserviceResponse& r) override {
    // Drops to the local reader with its default list and message names, so messages met through
    // the inherited route follow the same "L000" rule as those of the vendor's own answers.
    LerMensagensErro(n, r);
  }

  void Configuracao() override {
    // The national configuration has to run first: the lines below replace part of what it sets
    // and leave the rest standing.
    TFiscNFSeProviderPadraoNacional::Configuracao();
    // This one text feeds the data version, the version attribute of the batch and the schema file
    // names, so all of them move together when the configured version changes.
    const std::string v = VersaoNFSeToStr(FAOwner.ConfiguracoesNFSe().Geral().Versao());
    auto& g = FConfigGeral;
    g.Layout = loPadraoNacional;
    g.ModoEnvio = meUnitario;
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = tfaXml;
    auto& s = g.ServicosDisponibilizados;
    s.EnviarUnitario = s.EnviarLoteSincrono = s.ConsultarRps = true;
    g.Particularidades.AtendeReformaTributaria = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = v;
    FConfigWebServices.AtribVerLote = "versao";
    SetXmlNameSpace(kNameSpaceNFSeNacional);
    auto& m = FConfigMsgDados;
    // These two switches shape the messages built below. The first leaves "NumeroLote" out of the
    // batch query, which then goes by protocol alone; the second wraps the issuer's identification
    // in a "Prestador" element inside the batch.
    m.UsarNumLoteConsLote = false;
    m.GerarPrestadorLoteRps = true;
    m.XmlRps.InfElemento = "infDPS";
    m.XmlRps.DocElemento = "DPS";
    m.ConsultarLote.DocElemento = "ConsultarLoteDpsEnvio";
    m.ConsultarNFSeRps.DocElemento = "ConsultarNfseDpsEnvio";
    m.EnviarEvento.InfElemento = "infPedReg";
    m.EnviarEvento.DocElemento = "pedRegEvento";
    m.LoteRpsSincrono.InfElemento = "LoteDps";
    m.LoteRpsSincrono.DocElemento = "EnviarLoteDpsSincronoEnvio";
    m.DadosCabecalho = GerarCabecalho("");
    auto& a = FConfigAssinar;
    // The choices below apply only while signing is left to the provider's configuration; any
    // other setting keeps the flags as they were. With them, a DPS sent alone is signed, and one
    // inside a batch or a substitution is not, because Rps and RpsSubstituirNFSe are off.
    if (a.Assinaturas == taConfigProvedor) {
      a.Rps = a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = false;
      a.LoteGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = false;
      a.RpsGerarNFSe = a.EnviarEvento = a.CancelarNFSe = true;
    }
    SetNomeXSD("***");
    FConfigSchemas.GerarNFSe = FConfigSchemas.ConsultarNFSe = FConfigSchemas.ConsultarNFSeRps =
        FConfigSchemas.ConsultarEvento = "DPS_v" + v + ".xsd";
    FConfigSchemas.EnviarEvento = "pedRegEvento_v" + v + ".xsd";
    FConfigSchemas.Validar = false;
  }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    // FPath and FMethod are read at this moment, so the Preparar step of the same operation must
    // already have set them. A path left from a national query would otherwise end up in the URL
    // of a vendor call, which is why the vendor requests clear it.
    const std::string url = UrlDoServico(*this, m);
    // The services listed here are the ones posted as the national API takes them, hence JSON;
    // everything else goes in the vendor's SOAP envelope as XML. The list has the same five
    // services as kServicosCoplanAPIPropria and should change with it.
    const bool json = m == tmConsultarEvento || m == tmConsultarDFe || m == tmConsultarParam ||
                      m == tmConsultarNFSePorChave || m == tmObterDANFSE;
    return std::make_unique<TFiscNFSeXWebserviceCoplanAPIPropria>(FAOwner, m, url + FPath, FMethod,
                                                                   json ? "application/json" : "text/xml");
  }
  // The vendor's own operations take the message as it is.
  std::string AjustarArquivoEnvio(const std::string& xml, TMetodo) override { return xml; }

  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    // The send and the queries take their typed response from the web service object, while the
    // cancellation and the substitution use the one passed in, since the same service can arrive
    // with different response types.
    auto& w = FAOwner.WebService();
    switch (s) {
      case TServicoNFSe::Emitir: return PrepararEmitir(w.Emite);
      case TServicoNFSe::ConsultaLoteRps: return PrepararConsultaLoteRps(w.ConsultaLoteRps);
      case TServicoNFSe::ConsultaNFSeporRps: return PrepararConsultaNFSeporRps(w.ConsultaNFSeporRps);
      case TServicoNFSe::ConsultaNFSe:
        // A query by access key is the one note query that belongs to the national API. It becomes
        // a GET and the base class builds its path; the other kinds are XML messages to the
        // vendor.
        if (w.ConsultaNFSe.InfConsultaNFSe().tpConsulta == tcPorChave) {
          w.ConsultaNFSe.Metodo = tmConsultarNFSePorChave;
          FMethod = "GET";
          return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
        }
        return PrepararConsultaNFSe(w.ConsultaNFSe);
      case TServicoNFSe::CancelaNFSe:
        if (auto* c = dynamic_cast<TNFSeCancelaNFSeResponse*>(&r)) return PrepararCancelaNFSe(*c);
        return;
      case TServicoNFSe::SubstituiNFSe:
        // A substitution may be prepared with either response type. With a substitution response
        // the full message is built; with a cancellation response only the cancellation request
        // is, under the same service. Another type leaves the request untouched.
        if (auto* sub = dynamic_cast<TNFSeSubstituiNFSeResponse*>(&r)) return PrepararSubstituiNFSe(*sub);
        if (auto* c = dynamic_cast<TNFSeCancelaNFSeResponse*>(&r)) return PrepararCancelaNFSe(*c);
        return;
      case TServicoNFSe::ConsultaSituacao:
        return (void)r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
      default: return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    }
  }

  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    auto& w = FAOwner.WebService();
    // This must mirror the split made in Preparar: an operation whose request was built here gets
    // an XML answer read here, and the rest, including the query by key, goes back to the national
    // reader. A service moved in one place has to be moved in the other.
    const bool proprio = s == TServicoNFSe::Emitir || s == TServicoNFSe::ConsultaLoteRps ||
                         s == TServicoNFSe::ConsultaNFSeporRps || s == TServicoNFSe::CancelaNFSe ||
                         s == TServicoNFSe::SubstituiNFSe ||
                         (s == TServicoNFSe::ConsultaNFSe && w.ConsultaNFSe.InfConsultaNFSe().tpConsulta != tcPorChave);
    if (!proprio) return TFiscNFSeProviderPadraoNacional::TratarRetorno(s, r);
    LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
      // The handlers below are called with a root that is present, so they do not test it again.
      if (!raiz) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
      switch (s) {
        case TServicoNFSe::Emitir: return TratarRetornoEmitir(raiz, w.Emite);
        case TServicoNFSe::ConsultaLoteRps: return TratarRetornoConsultaLoteRps(raiz, w.ConsultaLoteRps);
        case TServicoNFSe::ConsultaNFSeporRps: return TratarRetornoConsultaNFSeporRps(raiz, w.ConsultaNFSeporRps);
        case TServicoNFSe::ConsultaNFSe: return TratarRetornoConsultaNFSe(raiz, w.ConsultaNFSe);
        case TServicoNFSe::CancelaNFSe: return TratarRetornoCancelaNFSe(raiz, w.CancelaNFSe);
        case TServicoNFSe::SubstituiNFSe: return TratarRetornoSubstituiNFSe(raiz, w.SubstituiNFSe);
        default: return;
      }
    });
  }

 public:
  static bool MensagemEhAlerta(const std::string& cod, const std::string& msg, const std::string& corr) {
    // A code containing "L000" marks a notice rather than a failure. With some text, "L000"
    // becomes an alert and "E10" an error; a code with neither message nor correction satisfies
    // neither this test nor the next, and is dropped.
    return (!msg.empty() || !corr.empty()) && cod.find("L000") != std::string::npos;
  }
  static bool MensagemEhErro(const std::string& cod, const std::string& msg, const std::string& corr) {
    return (!msg.empty() || !corr.empty()) && cod.find("L000") == std::string::npos;
  }

 private:
  // ---- requests ----------------------------------------------------------------

  std::string CpfCnpjBlock(const TNFSeParamsResponse& p, const std::string& doc, const std::string& im) {
    // The identification fields take Prefixo2, while the element a caller puts around them usually
    // takes Prefixo. The two prefixes can differ, so they are not interchangeable here.
    return "<" + p.Prefixo2 + "CpfCnpj>" + GetCpfCnpj(doc, p.Prefixo2) + "</" + p.Prefixo2 + "CpfCnpj>" +
           GetInscMunic(Esc(im), p.Prefixo2);
  }
  std::string EmissorBlock(const TNFSeParamsResponse& p) {
    const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
    return CpfCnpjBlock(p, e.CNPJ, e.InscMun);
  }
  std::string PrestadorBlock(const TNFSeParamsResponse& p) {
    return "<" + p.Prefixo + "Prestador>" + EmissorBlock(p) + "</" + p.Prefixo + "Prestador>";
  }
  // The first start tag becomes a bare DPS tag.
  std::string EnvolverRps(const std::string& x) const {
    // Everything up to the first ">" is replaced, which drops the attributes of the original tag:
    // <DPS versao="1"><infDPS> becomes <DPS><infDPS>. The closing tag is kept from the text, so
    // its name and prefix must agree with the tag written here. An XML declaration has to be gone
    // beforehand, or it would be the part replaced instead.
    const size_t q = x.find('>');
    const std::string ts = FConfigMsgDados.PrefixoTS.empty() ? std::string() : FConfigMsgDados.PrefixoTS + ":";
    return "<" + ts + "DPS>" + (q == std::string::npos ? x : x.substr(q + 1));
  }
  // The note's DPS converted, signed when asked, stored and wrapped.
  std::string PrepararDps(TNotaFiscal& nota, bool assinar, const TNFSeParamsResponse& p, TNFSeWebserviceResponse& r) {
    // The order matters: the XML is generated, stripped of line breaks and given its declaration
    // before it is signed, because a change to signed content would invalidate the signature.
    nota.GerarXML();
    std::string x = TrocarQuebrasDeLinha(nota.XmlRps, "");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text already begins with a declaration.
    if (x.rfind("<?xml", 0) != 0) x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + x;
    if (assinar) {
      // Names the attribute that identifies the signed element: the configured identifier when
      // references are to be included, "ID" otherwise. TratarRetornoCancelaNFSe picks the
      // attribute by the same rule.
      const std::string id = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : std::string("ID");
      // A DPS that cannot be signed ends the operation with the signer's exception.
      x = FAOwner.DFe().SSL().Assinar(x, p.Prefixo2 + "DPS", "infDPS", {}, {}, {}, id);
    }
    // The note and its file keep the full document, with declaration and original attributes. Only
    // the copy returned for the envelope is reduced to a bare tag.
    nota.XmlRps = x;
    SalvarXmlRps(nota);
    return EnvolverRps(RetirarDeclaracaoXml(x));
  }

  void PrepararEmitir(TNFSeEmiteResponse& r) {
    auto& notas = FAOwner.NotasFiscais();
    const int n = notas.Count();
    if (!ConferirLoteRps(r, n)) return;
    const auto& m = FConfigMsgDados;
    // The mode picks the configured element, which in turn gives the tag and namespace of the
    // outer envelope.
    const TDocElement& el = r.ModoEnvio == meLoteSincrono ? m.LoteRpsSincrono
                            : r.ModoEnvio == meUnitario   ? m.GerarNFSe
                                                          : m.LoteRps;
    TNFSeParamsResponse p = Espacos(el);
    const bool lote = r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meLoteSincrono || r.ModoEnvio == meTeste;
    // Batches and single sends have separate flags. Under the provider's own signing settings Rps
    // is false and RpsGerarNFSe true, so a unitary send is signed and a synchronous batch is not.
    const bool assinar = (FConfigAssinar.Rps && lote) || (FConfigAssinar.RpsGerarNFSe && r.ModoEnvio == meUnitario);
    std::string lista;
    for (int i = 0; i < n; ++i) {
      lista += PrepararDps(notas.Items(i), assinar, p, r);
      // One note with an error stops the whole send before ArquivoEnvio is written, so no partial
      // batch is built. It also means that "QuantidadeDps" below, taken from the note count,
      // equals the number of entries in the list.
      if (r.Erros().Count() > 0) return;
    }
    FPath.clear();
    FMethod = "POST";
    // Outside a batch the DPS goes directly inside the envelope, with no batch number, count or
    // issuer block.
    if (!lote) {
      r.ArquivoEnvio = "<" + p.Prefixo + p.TagEnvio + p.NameSpace + ">" + lista + "</" + p.Prefixo + p.TagEnvio + ">";
      return;
    }
    const std::string prestador = m.GerarPrestadorLoteRps
                                      ? "<" + p.Prefixo2 + "Prestador>" + EmissorBlock(p) + "</" + p.Prefixo2 + "Prestador>"
                                      : EmissorBlock(p);
    const std::string versao = FConfigWebServices.AtribVerLote.empty()
                                   ? std::string()
                                   : Attr(FConfigWebServices.AtribVerLote, FConfigWebServices.VersaoDados);
    // The envelope already declares the namespace; it is repeated on "LoteDps" only when the
    // configuration asks for it.
    const std::string ns2 = m.GerarNSLoteRps ? p.NameSpace : std::string();
    r.ArquivoEnvio = "<" + p.Prefixo + p.TagEnvio + p.NameSpace + Attr("xmlns:ns2", "http://www.w3.org/2000/09/xmldsig#") +
                     "><" + p.Prefixo + "LoteDps" + ns2 + GetIdLote(Esc(r.NumeroLote)) + versao + "><" + p.Prefixo2 +
                     "NumeroLote>" + Esc(r.NumeroLote) + "</" + p.Prefixo2 + "NumeroLote>" + prestador + "<" +
                     p.Prefixo2 + "QuantidadeDps>" + std::to_string(n) + "</" + p.Prefixo2 + "QuantidadeDps><" +
                     p.Prefixo2 + "ListaDps>" + lista + "</" + p.Prefixo2 + "ListaDps></" + p.Prefixo + "LoteDps></" +
                     p.Prefixo + p.TagEnvio + ">";
  }

  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    // The protocol is the key of this query, so the request is not built without it.
    if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
    TNFSeParamsResponse p = Espacos(FConfigMsgDados.ConsultarLote);
    const std::string tag = FConfigMsgDados.ConsultarLote.DocElemento;
    r.ArquivoEnvio = "<" + p.Prefixo + tag + p.NameSpace + ">" + PrestadorBlock(p) + "<" + p.Prefixo + "Protocolo>" +
                     Esc(r.Protocolo) + "</" + p.Prefixo + "Protocolo>" +
                     (FConfigMsgDados.UsarNumLoteConsLote
                          ? "<" + p.Prefixo + "NumeroLote>" + Esc(r.NumeroLote) + "</" + p.Prefixo + "NumeroLote>"
                          : std::string()) +
                     "</" + p.Prefixo + tag + ">";
    FPath.clear();
    FMethod = "POST";
  }

  static std::string Ajustado(std::string s, size_t n) {
    // Trimmed text is brought to exactly n characters: longer text keeps its first n, shorter text
    // is filled with zeros on the left. With n = 5, "12" gives "00012" and "1234567" gives
    // "12345". An empty text becomes all zeros.
    s = texto::TrimFisc(s);
    if (s.size() > n) return s.substr(0, n);
    return std::string(n - s.size(), '0') + s;
  }

 public:
  // "DPS" + municipality (7) + "1" for a CPF else "2" + document (14) +
  // series (5) + number (15): 45 characters.
  std::string IdentificadorDps(const std::string& serie, const std::string& numero) {
    // Series "1" and number "25" end the identifier with "00001" and "000000000000025". An
    // 11-character document is marked "1" and gets three zeros in front to fill its 14 places. The
    // fixed widths let the parts be told apart without separators, so a change to one moves all
    // that follow.
    const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
    const std::string doc = texto::LetrasENumerosMaiusculas(e.CNPJ);
    return "DPS" + Ajustado(e.DadosEmitente.CodigoMunicipio, 7) + (doc.size() == 11 ? "1" : "2") + Ajustado(doc, 14) +
           Ajustado(serie, 5) + Ajustado(numero, 15);
  }

 private:
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    if (r.NumeroRps.empty()) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
    TNFSeParamsResponse p = Espacos(FConfigMsgDados.ConsultarNFSeRps);
    // The note is asked for by the full DPS identifier, not by number and series as separate
    // fields; the issuer follows it.
    r.ArquivoEnvio = "<" + p.Prefixo + "ConsultarNfseDpsEnvio" + p.NameSpace + "><" + p.Prefixo + "IdentificacaoDPS>" +
                     Esc(IdentificadorDps(r.SerieRps, r.NumeroRps)) + "</" + p.Prefixo + "IdentificacaoDPS>" +
                     PrestadorBlock(p) + "</" + p.Prefixo + "ConsultarNfseDpsEnvio>";
    FPath.clear();
    FMethod = "POST";
  }

  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
    auto& i = r.InfConsultaNFSe();
    const auto& m = FConfigMsgDados;
    // Path and method are set before the switch so that they also hold for the branches that
    // return early.
    FPath.clear();
    FMethod = "POST";
    std::string corpo, primeiro;
    TNFSeParamsResponse p;
    switch (i.tpConsulta) {
      case tcPorNumero:
      case tcPorFaixa:
      case tcPorPeriodo: {
        // The method is narrowed here because it was not known until the kind of query was read;
        // it decides which vendor operation carries the message.
        r.Metodo = tmConsultarNFSePorFaixa;
        p = Espacos(m.ConsultarNFSePorFaixa);
        const std::string ini = texto::SomenteNumeros(i.NumeroIniNFSe), fin = texto::SomenteNumeros(i.NumeroFinNFSe);
        // A single note is asked for by the initial number alone: 10 to 10 writes only
        // "NumeroNfseInicial", 10 to 20 writes both. The configuration flag forces the final
        // number even when the two are equal.
        const std::string final = ini != fin || FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal
                                      ? "<" + p.Prefixo2 + "NumeroNfseFinal>" + fin + "</" + p.Prefixo2 + "NumeroNfseFinal>"
                                      : std::string();
        corpo = "<" + p.Prefixo + "Faixa><" + p.Prefixo2 + "NumeroNfseInicial>" + ini + "</" + p.Prefixo2 +
                "NumeroNfseInicial>" + final + "</" + p.Prefixo + "Faixa>";
        primeiro = PrestadorBlock(p);
        break;
      }
      case tcServicoPrestado:
      case tcServicoTomado: {
        const bool tomado = i.tpConsulta == tcServicoTomado;
        r.Metodo = tomado ? tmConsultarNFSeServicoTomado : tmConsultarNFSeServicoPrestado;
        p = Espacos(tomado ? m.ConsultarNFSeServicoTomado : m.ConsultarNFSeServicoPrestado);
        const std::string P = p.Prefixo;
        auto tag = [&](const std::string& n, const std::string& v) { return "<" + P + n + ">" + v + "</" + P + n + ">"; };
        if (const std::string num = texto::SomenteNumeros(i.NumeroIniNFSe); !num.empty()) corpo += tag("NumeroNfse", num);
        // The period is written only when both dates are present; one date alone is ignored. The
        // same pair of dates counts as competence or as issue period according to tpPeriodo.
        if (!texto::EhDataZero(i.DataInicial) && !texto::EhDataZero(i.DataFinal))
          corpo += tag(i.tpPeriodo == tpCompetencia ? "PeriodoCompetencia" : "PeriodoEmissao",
                       tag("DataInicial", texto::FormatarDataHora(i.DataInicial, "yyyy-mm-dd")) +
                           tag("DataFinal", texto::FormatarDataHora(i.DataFinal, "yyyy-mm-dd")));
        // For services taken, the issuer is the one asking and goes first as "Consulente", so a
        // provider can be added as a filter. For services provided, the issuer is itself the
        // "Prestador" at the head of the message, and a second one is not written.
        if (tomado && !i.CNPJPrestador.empty()) corpo += tag("Prestador", CpfCnpjBlock(p, i.CNPJPrestador, i.IMPrestador));
        if (!i.CNPJTomador.empty()) corpo += tag("Tomador", CpfCnpjBlock(p, i.CNPJTomador, i.IMTomador));
        if (!i.CNPJInter.empty()) corpo += tag("Intermediario", CpfCnpjBlock(p, i.CNPJInter, i.IMInter));
        primeiro = tomado ? tag("Consulente", EmissorBlock(p)) : PrestadorBlock(p);
        break;
      }
      case tcPorCodigoVerificacao:
        r.Metodo = tmConsultarNFSe;
        // No vendor operation covers this kind of query, so it ends with an error before any
        // message is written.
        return (void)r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
      default: r.Metodo = tmConsultarNFSe; return;
    }
    // The issuer's block comes first, then the filters, then the page. The two texts are gathered
    // separately because the prefixes, and whether the issuer is "Prestador" or "Consulente",
    // depend on the branch taken.
    r.ArquivoEnvio = "<" + p.Prefixo + "ConsultarNfseEnvio" + p.NameSpace + ">" + primeiro + corpo + "<" + p.Prefixo +
                     "Pagina>" + std::to_string(i.Pagina) + "</" + p.Prefixo + "Pagina></" + p.Prefixo +
                     "ConsultarNfseEnvio>";
  }

  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    const auto& i = r.InfCancelamento();
    // Number and code are both required, and the first one missing ends the preparation, so a
    // single error is reported at a time.
    if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
    if (i.CodCancelamento.empty()) return (void)r.AdicionarErro("X109", "Código de Cancelamento não informado.");
    const TDocElement& el = FConfigMsgDados.CancelarNFSe;
    TNFSeParamsResponse p = Espacos(el);
    // The namespace declaration repeated on "InfPedidoCancelamento": none when the element has no
    // namespace, a default "xmlns" when no prefix is configured, otherwise one bound to that
    // prefix.
    const std::string ns2 = el.xmlns.empty() ? std::string()
                            : FConfigMsgDados.Prefixo.empty() ? Attr("xmlns", el.xmlns)
                                                              : Attr("xmlns:" + FConfigMsgDados.Prefixo, el.xmlns);
    const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
    const std::string id = GetIdCancelamento(texto::LetrasENumerosMaiusculas(e.CNPJ), texto::SomenteNumeros(e.InscMun),
                                             Esc(i.NumeroNFSe));
    const std::string& P2 = p.Prefixo2;
    r.ArquivoEnvio = "<" + p.Prefixo + "CancelarNfseEnvio" + p.NameSpace + "><" + P2 + "Pedido><" + P2 +
                     "InfPedidoCancelamento" + id + ns2 + "><" + P2 + "IdentificacaoNfse><" + P2 + "Numero>" +
                     Esc(i.NumeroNFSe) + "</" + P2 + "Numero>" + EmissorBlock(p) + "<" + P2 + "CodigoMunicipio>" +
                     std::to_string(i.CodMunicipio) + "</" + P2 + "CodigoMunicipio></" + P2 + "IdentificacaoNfse><" + P2 +
                     "CodigoCancelamento>" + Esc(i.CodCancelamento) + "</" + P2 + "CodigoCancelamento></" + P2 +
                     "InfPedidoCancelamento></" + P2 + "Pedido></" + p.Prefixo + "CancelarNfseEnvio>";
    FPath.clear();
    FMethod = "POST";
  }

  void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
    // The substitution carries a ready cancellation request, so the cancellation has to be
    // prepared before this method runs.
    if (r.PedCanc.empty()) return (void)r.AdicionarErro("X107", "Pedido de Cancelamento não informado.");
    auto& notas = FAOwner.NotasFiscais();
    // Exactly one note is accepted, as the new DPS replaces a single one. Both counts are tested
    // before leaving: none gives X002, two give X003.
    if (notas.Count() < 1) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
    if (notas.Count() > 1)
      r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: " +
                                  std::to_string(notas.Count()));
    if (r.Erros().Count() > 0) return;
    TNFSeParamsResponse p = Espacos(FConfigMsgDados.SubstituirNFSe);
    // Signing follows the flag for substitutions, not the one for single sends, so the same note
    // can be signed in one operation and unsigned in the other.
    const std::string dps = PrepararDps(notas.Items(0), FConfigAssinar.RpsSubstituirNFSe, p, r);
    if (r.Erros().Count() > 0) return;
    // The identifier attribute is "Sub_" plus the digits of the RPS number, as in "Sub_25" for
    // number 25. Without a configured attribute name it is left out altogether.
    const std::string id =
        FConfigGeral.Identificador.empty()
            ? std::string()
            : Attr(FConfigGeral.Identificador,
                   "Sub_" + texto::SomenteNumeros(notas.Items(0).NFSe().IdentificacaoRps.Numero));
    const std::string tag = FConfigMsgDados.SubstituirNFSe.DocElemento;
    // PedCanc is already XML and goes in unescaped, ahead of the DPS. It must therefore be a
    // complete element whose prefixes are declared within it or by this envelope.
    r.ArquivoEnvio = "<" + p.Prefixo + tag + p.NameSpace + "><" + p.Prefixo + "SubstituicaoNfse" + id + ">" + r.PedCanc +
                     dps + "</" + p.Prefixo + "SubstituicaoNfse></" + p.Prefixo + tag + ">";
    FPath.clear();
    FMethod = "POST";
  }

  // ---- answers -----------------------------------------------------------------

  void LerMensagensErro(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                        const std::string& lista = "ListaMensagemRetorno",
                        const std::string& mensagem = "MensagemRetorno") {
    if (!raiz) return;
    auto uma = [&](const TFiscXmlNode* m) {
      const std::string cod = Texto(m, "Codigo"), msg = Texto(m, "Mensagem"), corr = Texto(m, "Correcao");
      // An entry with neither code nor message is skipped even if it has a correction. What
      // remains is sorted by the two rules above, and a code without any text falls through both.
      if (cod.empty() && msg.empty()) return;
      if (MensagemEhAlerta(cod, msg, corr)) r.AdicionarAlerta(cod, msg, corr);
      else if (MensagemEhErro(cod, msg, corr)) r.AdicionarErro(cod, msg, corr);
    };
    // A list can hold message entries or be a message itself. When no child has the entry name,
    // the element's own code and text are read, which is also how a "MensagemRetorno" placed
    // straight under the root is handled.
    auto ler = [&](const TFiscXmlNode* l) {
      if (!l) return;
      bool algum = false;
      for (const TFiscXmlNode* c : l->Childrens())
        if (c->NodeType() == dfe::ntElement && c->LocalName() == mensagem) algum = true, uma(c);
      if (!algum) uma(l);
    };
    const TFiscXmlNode* l = Filho(raiz, lista);
    // The direct "MensagemRetorno" is a fallback for a missing list, not an addition to it; the
    // batch's own list on the next line is read in either case.
    ler(l ? l : Filho(raiz, "MensagemRetorno"));
    ler(Filho(raiz, "ListaMensagemRetornoLote"));
    // Everything in this list is an alert, whatever its code, so the "L000" rule is not applied.
    // An entry counts only if it has a message text.
    if (const TFiscXmlNode* a = Filho(raiz, "ListaMensagemAlertaRetorno")) {
      bool algum = false;
      for (const TFiscXmlNode* c : a->Childrens())
        if (c->NodeType() == dfe::ntElement && c->LocalName() == mensagem) {
          algum = true;
          if (!Texto(c, "Mensagem").empty()) r.AdicionarAlerta(Texto(c, "Codigo"), Texto(c, "Mensagem"), Texto(c, "Correcao"));
        }
      if (!algum && !Texto(a, "Mensagem").empty())
        r.AdicionarAlerta(Texto(a, "Codigo"), Texto(a, "Mensagem"), Texto(a, "Correcao"));
    }
  }

  std::vector<const TFiscXmlNode*> Todos(const TFiscXmlNode* n, const char* nome) {
    // Only direct children are taken, in document order, and names are compared without their
    // prefix. A null node gives an empty list. The pointers belong to the parsed tree and are good
    // only while it exists.
    std::vector<const TFiscXmlNode*> v;
    if (n)
      for (const TFiscXmlNode* c : n->Childrens())
        if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) v.push_back(c);
    return v;
  }

  // ListaNfse and its CompNfse entries (X202, X203); false when missing.
  bool ListaComp(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, std::vector<const TFiscXmlNode*>& comps,
                 bool raizSemLista = false) {
    const TFiscXmlNode* l = Filho(raiz, "ListaNfse");
    // Only the query of services taken allows this: its "CompNfse" entries may sit directly under
    // the root, which then stands in for the list.
    if (!l && raizSemLista) l = raiz;
    if (!l) return r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)"), false;
    // The callers have already read the root's messages, so when the root plays the list they are
    // not read again, which would report each one twice.
    if (l != raiz) LerMensagensErro(l, r);
    comps = Todos(l, "CompNfse");
    if (comps.empty()) return r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."), false;
    return true;
  }

  void TratarRetornoEmitir(const TFiscXmlNode* raiz, TNFSeEmiteResponse& r) {
    // Messages are read first and do not end the method, so the protocol and any notes returned
    // along with them are still taken.
    LerMensagensErro(raiz, r);
    r.Data = dfe::DateOf(DataHora(raiz, "DataRecebimento"));
    r.Protocolo = Texto(raiz, "Protocolo");
    // Any mode other than the synchronous batch and the unitary send stops at the protocol; the
    // notes are obtained later through the batch query.
    if (r.ModoEnvio != meLoteSincrono && r.ModoEnvio != meUnitario) return;
    std::vector<const TFiscXmlNode*> comps;
    if (!ListaComp(raiz, r, comps)) return;
    for (const TFiscXmlNode* comp : comps) {
      const TFiscXmlNode* nfse = Filho(comp, "NFSe");
      if (!nfse) return;
      const TFiscXmlNode* inf = Filho(nfse, "infNFSe");
      // The access key comes from the "Id" attribute without its prefix and serves as the
      // verification code in the summary.
      const std::string chave = RemoverPrefixoChave(Atributo(inf, "Id"));
      const std::string dps = Texto(Filho(Filho(inf, "DPS"), "infDPS"), "nDPS");
      r.NumeroNota = Texto(inf, "nNFSe");
      r.Data = DataHora(inf, "dhProc");
      r.XmlRetorno() = nfse->OuterXml();
      auto& res = r.Resumos().New();
      // Each note gets its own summary, while the fields of the response itself are overwritten on
      // every turn and end up describing the last note.
      res.NumeroNota = r.NumeroNota, res.CodigoVerificacao = chave, res.NumeroRps = dps;
      TNotaFiscal& n = CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(dps), nfse->OuterXml());
      SalvarXmlNfse(n);
      // The file name is read back after saving, as the save is what precedes a valid name to
      // report.
      res.NomeArq = n.NomeArq;
    }
  }

  void LerSituacaoCancelamento(const TFiscXmlNode* comp, TNFSeWebserviceResponse& r) {
    const TFiscXmlNode* canc = Filho(comp, "NfseCancelamento");
    if (!canc) return;
    // The confirmation is accepted under either of two names. Success is derived from its date
    // alone: a confirmation without a usable date counts as not cancelled.
    const TFiscXmlNode* k = Filho(canc, "Confirmacao");
    if (!k) k = Filho(canc, "ConfirmacaoCancelamento");
    if (k) {
      r.DataCanc = DataHora(k, "DataHora");
      r.SucessoCanc = !texto::EhDataZero(r.DataCanc);
    }
    r.DescSituacao.clear();
    if (!texto::EhDataZero(r.DataCanc) && r.SucessoCanc) r.DescSituacao = "Nota Cancelada";
  }

  void LerSubstituicaoNFSe(const TFiscXmlNode* comp, TNFSeWebserviceResponse& r) {
    const TFiscXmlNode* sub = Filho(comp, "NfseSubstituicao");
    if (!sub) return;
    // This runs after LerSituacaoCancelamento, which may clear or set the description. A note both
    // cancelled and replaced therefore ends as "Nota Substituida"; swapping the calls would lose
    // that.
    if (const TFiscXmlNode* s = Filho(sub, "SubstituicaoNfse")) r.NumNotaSubstituidora = Texto(s, "NfseSubstituidora");
    if (!r.NumNotaSubstituidora.empty()) r.DescSituacao = "Nota Substituida";
  }

  // One ABRASF Nfse of a CompNfse into its note; false without its groups.
  bool LerNfse(const TFiscXmlNode* nfse, const TFiscXmlNode* comp, TNFSeWebserviceResponse& r, std::string& codigo) {
    const TFiscXmlNode* inf = Filho(nfse, "InfNfse");
    if (!inf) return false;
    const std::string numero = Texto(inf, "Numero");
    codigo = Texto(inf, "CodigoVerificacao");
    const dfe::TDateTime data = DataHora(inf, "DataEmissao");
    // The declaration may be under its own element or under "Rps"; both lead to the same inner
    // group. Without that group the method returns false before a summary is added, so a rejected
    // entry leaves no half-filled one.
    const TFiscXmlNode* dec = Filho(inf, "DeclaracaoPrestacaoServico");
    if (!dec) dec = Filho(inf, "Rps");
    const TFiscXmlNode* idec = Filho(dec, "InfDeclaracaoPrestacaoServico");
    if (!idec) return false;
    const TFiscXmlNode* id = Filho(Filho(idec, "Rps"), "IdentificacaoRps");
    const std::string rps = Texto(id, "Numero"), serie = Texto(id, "Serie");
    auto& res = r.Resumos().New();
    res.NumeroNota = numero, res.Data = data, res.CodigoVerificacao = codigo, res.NumeroRps = rps, res.SerieRps = serie;
    r.NumeroNota = numero, r.NumeroRps = rps, r.SerieRps = serie;
    // An RPS number above zero identifies the note by RPS; a blank, "0" or non-numeric one falls
    // back to the note number. "12" searches by RPS, "0" by note.
    const bool porRps = InteiroOuZero(rps) > 0;
    auto& notas = FAOwner.NotasFiscais();
    // The whole "CompNfse" is loaded rather than just "Nfse", so the cancellation and substitution
    // groups beside it stay with the note.
    TNotaFiscal& n = CarregarXmlNfse(porRps ? notas.FindByRps(rps) : notas.FindByNFSe(numero), comp->OuterXml());
    SalvarXmlNfse(n);
    res.NomeArq = n.NomeArq;
    // The link comes from the loaded note, so it can be read only after the XML has been loaded.
    res.Link = r.Link = n.NFSe().Link;
    return true;
  }

  void TratarRetornoConsultaLoteRps(const TFiscXmlNode* raiz, TNFSeConsultaLoteRpsResponse& r) {
    // "3" while the answer is being read; then the situation the answer gives.
    r.Situacao = "3";
    LerMensagensErro(raiz, r);
    r.Situacao = Texto(raiz, "Situacao");
    // The situation may come under either name; the second is tried only when the first is empty.
    if (r.Situacao.empty()) r.Situacao = Texto(raiz, "SituacaoLoteRps");
    std::vector<const TFiscXmlNode*> comps;
    if (!ListaComp(raiz, r, comps)) return;
    for (const TFiscXmlNode* comp : comps) {
      LerSituacaoCancelamento(comp, r);
      LerSubstituicaoNFSe(comp, r);
      const TFiscXmlNode* nfse = Filho(comp, "Nfse");
      std::string codigo;
      if (!nfse || !LerNfse(nfse, comp, r, codigo)) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      r.CodigoVerificacao = codigo;
      // Once a note has been read, "4" replaces whatever situation the answer gave. If the list is
      // missing or empty, the answer's own value stays.
      r.Situacao = "4";
    }
  }

  void TratarRetornoConsultaNFSeporRps(const TFiscXmlNode* raiz, TNFSeConsultaNFSeporRpsResponse& r) {
    LerMensagensErro(raiz, r);
    const TFiscXmlNode* comp = Filho(raiz, "CompNfse");
    if (!comp) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    const TFiscXmlNode* nfse = Filho(comp, "NFSe");
    const TFiscXmlNode* inf = Filho(nfse, "infNFSe");
    // This test has to stay ahead of the use of nfse further down, which is dereferenced without
    // another check.
    if (!inf) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    r.CodigoVerificacao = RemoverPrefixoChave(Atributo(inf, "Id"));
    r.NumeroNota = Texto(inf, "nNFSe");
    r.Data = DataHora(inf, "dhProc");
    r.NumeroRps = Texto(Filho(Filho(inf, "DPS"), "infDPS"), "nDPS");
    // The note is matched by the DPS number found in the answer, not by the one asked for, and is
    // saved as soon as it is loaded.
    SalvarXmlNfse(CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(r.NumeroRps), nfse->OuterXml()));
  }

  void TratarRetornoConsultaNFSe(const TFiscXmlNode* raiz, TNFSeConsultaNFSeResponse& r) {
    const TtpConsulta t = r.InfConsultaNFSe().tpConsulta;
    if (t == tcPorCodigoVerificacao) return (void)r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
    // Notes from earlier operations are dropped so that the collection holds only what this query
    // returns. The send and the other queries keep them, since they match answers to notes already
    // there.
    FAOwner.NotasFiscais().Clear();
    LerMensagensErro(raiz, r);
    std::vector<const TFiscXmlNode*> comps;
    if (!ListaComp(raiz, r, comps, t == tcServicoTomado)) return;
    for (const TFiscXmlNode* comp : comps) {
      LerSituacaoCancelamento(comp, r);
      LerSubstituicaoNFSe(comp, r);
      const TFiscXmlNode* nfse = Filho(comp, "Nfse");
      if (!nfse) return;
      std::string codigo;
      if (!LerNfse(nfse, comp, r, codigo)) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      r.CodigoVerificacao = codigo;
    }
  }

  void TratarRetornoCancelaNFSe(const TFiscXmlNode* raiz, TNFSeCancelaNFSeResponse& c) {
    // Cleared before anything can return, so a failed cancellation does not show the file of an
    // earlier one.
    c.PathNome.clear();
    LerMensagensErro(raiz, c);
    const TFiscXmlNode* ret = Filho(raiz, "RetCancelamento");
    if (!ret) ret = Filho(raiz, "RetornoCancelamento");
    if (!ret) return (void)c.AdicionarErro("X209", "Retorno do Cancelamento não encontrado.");
    LerMensagensErro(ret, c);
    const TFiscXmlNode* canc = Filho(ret, "NfseCancelamento");
    if (!canc) return (void)c.AdicionarErro("X210", "Nfse do Cancelamento não encontrada.");
    const TFiscXmlNode* k = Filho(canc, "Confirmacao");
    if (!k) k = Filho(canc, "ConfirmacaoCancelamento");
    // Each missing level falls back to the one above it: the confirmation to the cancellation, and
    // the request to the confirmation. An answer that leaves out a wrapper is still read.
    if (!k) k = canc;
    auto& rc = c.RetCancelamento();
    rc.DataHora = DataHora(k, "DataHora");
    const TFiscXmlNode* q = Filho(k, "Pedido");
    if (!q) q = Filho(k, "PedidoCancelamento");
    if (!q) q = k;
    const TFiscXmlNode* inf = Filho(q, "InfPedidoCancelamento");
    // The date is already stored by now, but success is declared only further down, so an answer
    // without the echoed request keeps its date and sets no success.
    if (!inf) return;
    auto& ped = rc.Pedido();
    ped.InfID.ID = Atributo(inf, FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : std::string("ID"));
    ped.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
    const TFiscXmlNode* id = Filho(inf, "IdentificacaoNfse");
    if (!id) return;
    ped.IdentificacaoNfse.Numero = Texto(id, "Numero");
    const TFiscXmlNode* cc = Filho(id, "CpfCnpj");
    // The document is looked for as a CNPJ, inside "CpfCnpj" when that group exists and directly
    // under the identification otherwise; a CPF is tried last and only inside the group.
    std::string doc = cc ? Texto(cc, "Cnpj") : Texto(id, "Cnpj");
    if (doc.empty() && cc) doc = Texto(cc, "Cpf");
    ped.IdentificacaoNfse.Cnpj = doc;
    ped.IdentificacaoNfse.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    ped.IdentificacaoNfse.CodigoMunicipio = Texto(id, "CodigoMunicipio");
    // Without a usable date the cancellation is not confirmed: the echoed request remains
    // available, but success and situation are emptied and no file is saved.
    if (texto::EhDataZero(rc.DataHora)) {
      rc.Sucesso.clear();
      rc.Situacao.clear();
      return;
    }
    rc.Sucesso = "Sim";
    rc.Situacao = "Cancelado";
    // The saved document joins the request sent and the answer received, so both texts must still
    // be in the response at this point. Its name starts with the request's identifier.
    c.PathNome =
        SalvarXmlCancelamento(ped.InfID.ID + "-procCancNFSe", DocumentoCancelamento(c.ArquivoEnvio, c.ArquivoRetorno));
  }

  // "<Cancelamento <the request's declarations>>" + the request's Pedido +
  // the answer's DataHora + "</Cancelamento>".
  static std::string DocumentoCancelamento(const std::string& pedido, const std::string& resposta) {
    std::string attrs;
    // The 17 skipped characters are the length of "CancelarNfseEnvio". From <CancelarNfseEnvio
    // xmlns="u"> this keeps xmlns="u"; the declarations are carried over because the copied
    // "Pedido" may depend on them.
    if (const size_t a = pedido.find("CancelarNfseEnvio"); a != std::string::npos)
      if (const size_t b = pedido.find('>', a); b != std::string::npos)
        attrs = texto::TrimFisc(pedido.substr(a + 17, b - a - 17));
    // The first element of that name (blank or ">" after it), unprefixed
    // first, then under the prefix the text gives it; `semCaixa` compares
    // the name without regard to case.
    auto elemento = [](const std::string& s, const std::string& nome, bool semCaixa) -> std::string {
      auto igual = [semCaixa](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
          const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
          if (semCaixa ? std::tolower(x) != std::tolower(y) : x != y) return false;
        }
        return true;
      };
      // The first pass looks at names without a colon and the second at prefixed ones, so an
      // unprefixed element wins even if a prefixed one comes earlier in the text.
      for (const bool prefixado : {false, true})
        for (size_t p = 0; (p = s.find('<', p)) != std::string::npos; ++p) {
          const size_t fim = s.find_first_of(" >", p + 1);
          if (fim == std::string::npos) break;
          const std::string qn = s.substr(p + 1, fim - p - 1);
          const size_t dp = qn.find(':');
          if ((dp != std::string::npos) != prefixado) continue;
          if (!igual(prefixado ? std::string_view(qn).substr(dp + 1) : std::string_view(qn), nome)) continue;
          // The end is the first closing tag with the same qualified name, prefix included. The
          // slice compared is cut to what is left of the text, so one near the end cannot match by
          // accident. With no closing tag the pass is abandoned.
          const std::string fecho = "</" + qn + ">";
          for (size_t e = s.find("</", fim); e != std::string::npos; e = s.find("</", e + 2))
            if (igual(std::string_view(s).substr(e, std::min(fecho.size(), s.size() - e)), fecho))
              return s.substr(p, e + fecho.size() - p);
          break;
        }
      return {};
    };
    // "Pedido" is matched in any letter case and "DataHora" exactly. A part that is not found
    // contributes nothing, and the wrapper is still written.
    return "<Cancelamento" + (attrs.empty() ? std::string() : " " + attrs) + ">" + elemento(pedido, "Pedido", true) +
           elemento(resposta, "DataHora", false) + "</Cancelamento>";
  }

  // The note of a substitution part (its number, or "" with X203).
  std::string LerNotaSubstituicao(const TFiscXmlNode* parte, TNFSeWebserviceResponse& r) {
    const TFiscXmlNode* comp = Filho(parte, "CompNfse");
    if (!comp) return r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."), std::string();
    const std::string numero = Texto(Filho(Filho(comp, "Nfse"), "InfNfse"), "Numero");
    // An empty number is returned without loading anything, as there would be nothing to find the
    // note by.
    if (!numero.empty())
      SalvarXmlNfse(CarregarXmlNfse(FAOwner.NotasFiscais().FindByNFSe(numero), comp->OuterXml()));
    return numero;
  }

  void TratarRetornoSubstituiNFSe(const TFiscXmlNode* raiz, TNFSeSubstituiNFSeResponse& r) {
    LerMensagensErro(raiz, r);
    const TFiscXmlNode* ret = Filho(raiz, "RetSubstituicao");
    if (!ret) return (void)r.AdicionarErro("X205", "Retorno da Substituição não encontrado.");
    LerMensagensErro(ret, r);
    const TFiscXmlNode* s = Filho(ret, "NfseSubstituida");
    if (!s) return (void)r.AdicionarErro("X206", "Nfse Substituida não encontrada.");
    // The replaced note is handled before its replacement, and a missing group there ends the
    // method, so the replacement is loaded only after the first part has been read.
    r.NumNotaSubstituida = LerNotaSubstituicao(s, r);
    const TFiscXmlNode* comp = Filho(s, "CompNfse");
    if (!comp) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    const TFiscXmlNode* inf = Filho(Filho(comp, "Nfse"), "InfNfse");
    if (!inf) return;
    r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    r.Data = DataHora(inf, "DataEmissao");
    const TFiscXmlNode* t = Filho(ret, "NfseSubstituidora");
    if (!t) return (void)r.AdicionarErro("X207", "Nfse Substituidora não encontrada.");
    r.NumNotaSubstituidora = LerNotaSubstituicao(t, r);
  }
};

}  // namespace

IFiscNFSeXProviderPtr CriarCoplanAPIPropria(IFiscNFSeX& owner) {
  // Configuracao runs here, once the object is complete, because a virtual call from a base
  // constructor would not reach this class's version. The provider is not ready for use before it.
  auto p = std::make_shared<TFiscNFSeProviderCoplanAPIPropria>(owner);
  p->Configuracao();
  return p;
}

}  // namespace quinvo::nfse::provedores
