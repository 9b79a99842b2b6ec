/*
 * Sends one request of a service invoice (NFS-e) provider over HTTP and returns the part of the
 * answer the caller asked for. Executar leads to ExecutarComCabecalho, which has DefinirMsgEnvio
 * build the body, saves copies with the credentials masked, checks the certificate, transmits, and
 * cuts the result out with ExtrairRetorno. The steps pass their data through fields such as
 * FEnvio, FMimeType, FRetorno and Prefixo, so their order matters. The derived transports differ
 * mainly in the body they build: a SOAP 1.1 or 1.2 envelope, the bare message, a multipart form or
 * JSON.
 */
#include "nfse/provider/webservice.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>

#include <nlohmann/json.hpp>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/xml_texto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;

namespace {

// Links an operation to the file name stems of its saved request and answer; SalvarCopia puts the
// prefix before the stem and the extension after it.
struct TStems {
  TMetodo metodo;
  const char* envio;
  const char* resposta;
};

// One row for an operation. Stems may repeat between rows: sending and querying an event both save
// the answer as "eve", so with the same prefix the later file has the name of the earlier one. An
// operation without a row keeps the constructor's "request" and "response".
constexpr TStems kStems[] = {
    {tmRecepcionar, "env-lot", "rec"},
    {tmConsultarSituacao, "con-sit", "sit"},
    {tmConsultarLote, "con-lot", "lista-nfse-con-lot"},
    {tmConsultarNFSePorRps, "con-nfse-rps", "comp-nfse"},
    {tmConsultarNFSe, "con-nfse", "lista-nfse-con"},
    {tmConsultarNFSePorFaixa, "con-nfse-fai", "lista-nfse-fai"},
    {tmConsultarNFSeServicoPrestado, "con-nfse-ser-pres", "lista-nfse-ser-pres"},
    {tmConsultarNFSeServicoTomado, "con-nfse-ser-tom", "lista-nfse-ser-tom"},
    {tmCancelarNFSe, "ped-can", "can"},
    {tmGerar, "ger-nfse", "lista-nfse-ger"},
    {tmRecepcionarSincrono, "env-lot-sinc", "lista-nfse-sinc"},
    {tmSubstituirNFSe, "ped-sub", "sub"},
    {tmAbrirSessao, "abr-ses", "ret-abr"},
    {tmFecharSessao, "fec-ses", "ret-fec"},
    {tmTeste, "env-lot-teste", "rec-teste"},
    {tmGerarToken, "ped-token", "ret-token"},
    {tmEnviarEvento, "env-eve", "eve"},
    {tmConsultarEvento, "con-eve", "eve"},
    {tmConsultarDFe, "con-dfe", "dfe"},
    {tmConsultarParam, "con-param", "param"},
    {tmConsultarSeqRps, "con-seqrps", "seqrps"},
    {tmConsultarLinkNFSe, "con-link", "link"},
    {tmConsultarNFSePorChave, "con-nfse-chv", "lista-nfse-chv"},
    {tmObterDANFSE, "con-nfse-chv", "lista-nfse-chv"},
};

// Works byte for byte, so the result has the length of the input and positions found in it are
// valid in the original, which Conteudo relies on. The unsigned char parameter matters:
// std::toupper is undefined for the negative values that accented bytes have where char is signed.
std::string Maiusculas(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

// Content of the first <name ...>...</name> (letter case ignored), or nullopt.
std::optional<std::string> Conteudo(const std::string& texto, const std::string& nome) {
  // The search runs on upper-case copies, the cut on the original, so the content keeps its own
  // letter case.
  const std::string t = Maiusculas(texto), n = Maiusculas(nome);
  for (size_t p = 0; (p = t.find("<" + n, p)) != std::string::npos; ++p) {
    // The name must end here, at a blank or ">", else a search for "Body" would stop at
    // "<BodyText>". At the very end of the text the zero character fails the test too.
    const char c = p + 1 + n.size() < t.size() ? t[p + 1 + n.size()] : '\0';
    if (c != ' ' && c != '>') continue;
    const size_t ini = t.find('>', p);
    // The closing tag is looked for without its "<"; when ini is npos this search gives npos as
    // well, so one test after both lines is enough.
    const size_t fim = t.find("/" + n + ">", ini);
    if (ini == std::string::npos || fim == std::string::npos) return std::nullopt;
    // Back to the "<" of the closing tag. In "<Body>ab</Body>" ini is 5, fim 9 and lt 8, so two
    // characters from position 6 are taken: "ab".
    const size_t lt = t.rfind('<', fim);
    return texto.substr(ini + 1, lt - ini - 1);
  }
  return std::nullopt;
}

// First direct child element with this local name, whatever its namespace prefix; letter case
// counts. A null parent gives null, so lookups can be chained without a test between them.
const dfe::TFiscXmlNode* FilhoLocal(const dfe::TFiscXmlNode* n, std::string_view nome) {
  if (!n) return nullptr;
  for (auto* c : n->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) return c;
  return nullptr;
}

// Between double quotation marks, an inner one doubled (the forms' names).
std::string Aspas(const std::string& v) {
  // A name such as a"b comes out as "a""b", with the outer quotation marks included.
  std::string q = "\"";
  for (char c : v) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// Whether a text opens with an XML declaration naming an encoding other
// than UTF-8 (a single-byte one, as "ISO-8859-1"): such a body has to go in
// the Windows code page, else its declaration would not match its bytes.
bool DeclaraOutraCodificacao(const std::string& t) {
  // Blanks before the declaration are tolerated; a text without a complete declaration counts as
  // UTF-8 and gives false.
  const size_t ini = t.find_first_not_of(" \t\r\n");
  if (ini == std::string::npos || t.compare(ini, 5, "<?xml") != 0) return false;
  const size_t fim = t.find("?>", ini);
  if (fim == std::string::npos) return false;
  // Cut down to the declaration itself, so that the word "encoding" somewhere in the document's
  // content cannot decide.
  const std::string decl = Maiusculas(t.substr(ini, fim - ini));
  size_t p = decl.find("ENCODING");
  if (p == std::string::npos) return false;
  // Either kind of quotation mark may open the value, and the same kind has to close it.
  p = decl.find_first_of("\"'", p);
  if (p == std::string::npos) return false;
  const size_t q = decl.find(decl[p], p + 1);
  if (q == std::string::npos) return false;
  const std::string enc = decl.substr(p + 1, q - p - 1);
  // With encoding='iso-8859-1' enc is "ISO-8859-1" and the result is true. An empty name and both
  // spellings of UTF-8 give false.
  return !enc.empty() && enc != "UTF-8" && enc != "UTF8";
}

// Whether a text's first character past a byte-order mark and blanks opens
// a tag.
bool ComecaComTag(std::string_view t) {
  // The UTF-8 byte-order mark takes three bytes and is no blank, so it has to go before the search
  // for the first character.
  if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
  const size_t p = t.find_first_not_of(" \t\r\n");
  return p != std::string_view::npos && t[p] == '<';
}

// The extension of a copy by the provider's format of that kind of file.
std::string Extensao(TFormatoArq f) {
  // Formats other than JSON and plain text fall back to the XML extension.
  if (f == tfaJson) return ".json";
  if (f == tfaTxt) return ".txt";
  return ".xml";
}

}  // namespace

// The two stems start with general names that remain when the operation has no row in kStems. An
// operation has at most one row there, so going on after a match changes nothing.
TFiscNFSeXWebservice::TFiscNFSeXWebservice(IFiscNFSeX& AOwner, TMetodo AMetodo, std::string AURL,
                                           std::string AMethod, std::string AMimeType)
    : FOwner(AOwner), FMetodo(AMetodo), FURL(std::move(AURL)), FMethod(std::move(AMethod)),
      FMimeType(std::move(AMimeType)) {
  FPArqEnv = "request";
  FPArqResp = "response";
  for (const auto& s : kStems)
    if (s.metodo == AMetodo) {
      FPArqEnv = s.envio;
      FPArqResp = s.resposta;
    }
}

std::string TFiscNFSeXWebservice::BaseURL() const {
  if (FURL.empty()) return {};
  const size_t esquema = FURL.find("//");
  // The search starts behind the scheme's two slashes, which would otherwise be taken for the end
  // of the host; an address without a scheme is searched from its start.
  const size_t barra = FURL.find('/', esquema == std::string::npos ? 0 : esquema + 2);
  return barra == std::string::npos ? FURL : FURL.substr(0, barra + 1);
}

// Never returns: it ends in the exception. The operations below depend on this, as they have no
// return statement of their own although they are declared to give a string.
void TFiscNFSeXWebservice::NaoImplementado(const char* nome) {
  throw dfe::EFiscDFeException(std::string("Serviço ") + nome + " não implementado para este provedor.");
}

// From here to ObterDANFSE, each operation of the base class does nothing but raise the exception
// above with its own display name. The parameters are unnamed because they are not used.
std::string TFiscNFSeXWebservice::Recepcionar(const std::string&, const std::string&) { NaoImplementado("Recepcionar"); }
std::string TFiscNFSeXWebservice::ConsultarLote(const std::string&, const std::string&) { NaoImplementado("Consultar Lote"); }
std::string TFiscNFSeXWebservice::ConsultarSituacao(const std::string&, const std::string&) {
  NaoImplementado("Consultar Situação");
}
std::string TFiscNFSeXWebservice::ConsultarNFSePorRps(const std::string&, const std::string&) {
  NaoImplementado("Consultar NFSe Por RPS");
}
std::string TFiscNFSeXWebservice::ConsultarNFSe(const std::string&, const std::string&) { NaoImplementado("Consultar NFSe"); }
std::string TFiscNFSeXWebservice::ConsultarNFSePorChave(const std::string&, const std::string&) {
  NaoImplementado("Consultar NFSe Por Chave");
}
std::string TFiscNFSeXWebservice::ConsultarNFSePorFaixa(const std::string&, const std::string&) {
  NaoImplementado("Consultar NFSe Por Faixa");
}
std::string TFiscNFSeXWebservice::ConsultarNFSeServicoPrestado(const std::string&, const std::string&) {
  NaoImplementado("Consultar Serviço Prestado NFSe");
}
std::string TFiscNFSeXWebservice::ConsultarNFSeServicoTomado(const std::string&, const std::string&) {
  NaoImplementado("Consultar Serviço Tomado NFSe");
}
std::string TFiscNFSeXWebservice::ConsultarLinkNFSe(const std::string&, const std::string&) {
  NaoImplementado("Consultar Link NFSe");
}
std::string TFiscNFSeXWebservice::Cancelar(const std::string&, const std::string&) { NaoImplementado("Cancelar"); }
std::string TFiscNFSeXWebservice::GerarNFSe(const std::string&, const std::string&) { NaoImplementado("Gerar NFSe"); }
std::string TFiscNFSeXWebservice::RecepcionarSincrono(const std::string&, const std::string&) {
  NaoImplementado("Recepcionar Síncrono");
}
std::string TFiscNFSeXWebservice::SubstituirNFSe(const std::string&, const std::string&) {
  NaoImplementado("Substituir NFSe");
}
std::string TFiscNFSeXWebservice::GerarToken(const std::string&, const std::string&) { NaoImplementado("Gerar Token"); }
std::string TFiscNFSeXWebservice::AbrirSessao(const std::string&, const std::string&) { NaoImplementado("Abrir Sessão"); }
std::string TFiscNFSeXWebservice::FecharSessao(const std::string&, const std::string&) {
  NaoImplementado("Fechar Sessão");
}
std::string TFiscNFSeXWebservice::TesteEnvio(const std::string&, const std::string&) { NaoImplementado("Teste Envio"); }
std::string TFiscNFSeXWebservice::EnviarEvento(const std::string&, const std::string&) { NaoImplementado("Enviar Evento"); }
std::string TFiscNFSeXWebservice::ConsultarEvento(const std::string&, const std::string&) {
  NaoImplementado("Consultar Evento");
}
std::string TFiscNFSeXWebservice::ConsultarDFe(const std::string&, const std::string&) { NaoImplementado("Consultar DFe"); }
std::string TFiscNFSeXWebservice::ConsultarParam(const std::string&, const std::string&) {
  NaoImplementado("Consultar Parâmetro");
}
std::string TFiscNFSeXWebservice::ConsultarSeqRps(const std::string&, const std::string&) {
  NaoImplementado("Consultar Sequencial RPS");
}
std::string TFiscNFSeXWebservice::ObterDANFSE(const std::string&, const std::string&) { NaoImplementado("Obter DANFSE"); }

// User and password are joined by a colon and turned into Windows-1252 before the Base64 step, so
// an accented letter counts as one byte. SetHeaders sends this value and SemCredenciais looks for
// it, so both must go on using this one function to match.
std::string AutorizacaoBasic(const TEmitenteConfNFSe& e) {
  return crypto::Base64Encode(texto::Utf8ParaWin1252(e.WSUser + ":" + e.WSSenha));
}

// Replaces the issuer's secrets with eight asterisks in every form listed here. SalvarCopia passes
// the copies through it and ConfigurarHttpClient the stored request headers; a transport that
// writes a secret in another way adds that form through FormasCredenciais.
std::string TFiscNFSeXWebservice::SemCredenciais(std::string texto_) const {
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  // Also as the messages carry them: escaped once as text, escaped again
  // inside an escaped message.
  for (const std::string* s : {&e.WSSenha, &e.WSChaveAcesso, &e.WSChaveAutoriz, &e.WSFraseSecr}) {
    // An unset secret has no text to look for and is passed over.
    if (s->empty()) continue;
    const std::string escapado = texto::EscaparXml(*s);
    // Both escaped forms are tried before the raw value, which could otherwise match inside an
    // escaped one and leave a piece of it behind.
    for (const std::string& forma : {escapado, dfe::EscaparTagsXml(escapado), *s})
      texto_ = texto::Substituir(texto_, forma, "********");
  }
  // Forms that depend on the transport, such as the password escaped for JSON. The Basic value
  // joins them just when this service authorizes that way.
  std::vector<std::string> formas = FormasCredenciais();
  if (BasicAuthorization()) formas.push_back(AutorizacaoBasic(e));
  for (const std::string& forma : formas)
    if (!forma.empty()) texto_ = texto::Substituir(texto_, forma, "********");
  return texto_;
}

// Tests the user first and then the password, and names the missing setting in the message. It can
// return with a value still empty when the handler takes the error, so a caller then goes on to
// build its body with that empty value.
void TFiscNFSeXWebservice::ExigirCredenciais(const std::string& usuario, const std::string& senha) {
  const auto& g = FOwner.ConfiguracoesNFSe().Geral();
  // Through the component's exception routine: logged, and raised unless
  // the program's log handler takes it.
  for (const auto& [valor, nome] : {std::pair{&usuario, "WSUser"}, {&senha, "WSSenha"}})
    if (valor->empty())
      FOwner.DFe().GerarException("O provedor " + g.xProvedor + " necessita que a propriedade: Configuracoes.Geral.Emitente." +
                                  nome + " seja informada.");
}

// Cleans the caller's prefix of blanks and punctuation that do not belong in the file name:
// "12.345/67-8" becomes "12345678". Without a prefix the local time to the second is used. The
// result is not stored here; SalvarCopia does that.
std::string TFiscNFSeXWebservice::GerarPrefixoArquivo() {
  if (!Prefixo.empty()) {
    std::string p;
    for (char c : Prefixo)
      if (std::string_view(" (),-./").find(c) == std::string_view::npos) p += c;
    return p;
  }
  return FormatDateTimePattern(NowLocal(), "yyyymmddhhnnss");
}

// Saves one of the four copies of a call. The kind of copy selects the stem and the "-soap" mark,
// formatoExtensao the extension, and formatoConteudo the way the text is treated; the last two can
// differ. Nothing is written when the stem is empty or saving is switched off.
void TFiscNFSeXWebservice::SalvarCopia(const std::string& conteudo, TCopia copia, bool habilitado,
                                       TFormatoArq formatoExtensao, TFormatoArq formatoConteudo) {
  const bool envio = copia == TCopia::Mensagem || copia == TCopia::Envelope;
  const std::string& stem = envio ? FPArqEnv : FPArqResp;
  if (stem.empty() || !habilitado) return;
  // Stored back in the field, so the copies that follow in the same call share the prefix even
  // when it came from the clock. Cleaning a prefix that is already clean changes nothing.
  Prefixo = GerarPrefixoArquivo();
  // Message and envelope share a stem, as do the two answers; the mark keeps their names apart.
  // With prefix "12" the batch request gives "12-env-lot.xml" and "12-env-lot-soap.xml".
  const bool soap = copia == TCopia::Envelope || copia == TCopia::RetornoSoap;
  const std::string nome = Prefixo + "-" + stem + (soap ? "-soap" : "") + Extensao(formatoExtensao);
  // The credentials never reach a copy on disk.
  std::string texto_ = FOwner.ConfiguracoesNFSe().Geral().Emitente.SemCredenciais(conteudo);
  texto_ = SemCredenciais(texto_);
  if (formatoConteudo == tfaXml) {
    std::string cab = texto_.substr(0, 50);
    std::transform(cab.begin(), cab.end(), cab.begin(), [](unsigned char ch) { return std::tolower(ch); });
    // The search covers the first 50 bytes, where a usual UTF-8 declaration fits whole. A
    // declaration of another encoding must not stay, since this copy is written as UTF-8.
    if (cab.find("utf-8") == std::string::npos) texto_ = RetirarDeclaracaoXml(texto_);
    // Marked as UTF-8, the copy gets the UTF-8 declaration in front of a text
    // without one, whatever the text holds (a JSON or plain-text answer too).
    if (!ComecaComTag(texto_) && !texto_.empty()) texto_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + texto_;
    FOwner.DFe().Gravar(nome, texto_, Path, true);
    return;
  }
  // From here on the format is JSON or plain text. manter tells whether the text is to stay whole
  // instead of passing through RetirarDeclaracaoXml.
  bool manter = false;
  if (copia == TCopia::Envelope) manter = true;
  // A query that asked for a PDF gets its answer stored untouched.
  if (copia == TCopia::RetornoSoap) manter = FOwner.WebService().ConsultaNFSe.InfConsultaNFSe().tpRetorno == trPDF;
  // The extracted data has no such setting to go by here; the signature of a PDF inside it
  // decides.
  if (copia == TCopia::RetornoDados) manter = texto_.find("%PDF-") != std::string::npos;
  if (!manter) texto_ = RetirarDeclaracaoXml(texto_);
  // The request's message is this program's text; the envelope and the
  // answers are the bytes as they went and came.
  if (copia == TCopia::Mensagem) texto_ = texto::Utf8ParaWin1252(texto_);
  // Uses the same conversion as ConfigurarHttpClient, so the copy is in the encoding of the
  // transmitted body.
  if (copia == TCopia::Envelope) texto_ = CorpoComoVai(texto_);
  GravarTexto(nome, texto_);
}

// The sequence "<-><->" is cut wherever it stands, as the last change before the text goes to the
// file.
void TFiscNFSeXWebservice::GravarTexto(const std::string& nome, std::string conteudo) {
  conteudo = texto::Substituir(conteudo, "<-><->", "");
  FOwner.DFe().WriteAsIs(nome, conteudo, Path);
}

// Same call with the SOAP header as the last argument. ExecutarComCabecalho takes it third, before
// the path and the namespaces.
std::string TFiscNFSeXWebservice::Executar(const std::string& SoapAction, const std::string& Message,
                                           const std::vector<std::string>& responsePath,
                                           const std::vector<std::string>& namespaces,
                                           const std::string& SoapHeader) {
  return ExecutarComCabecalho(SoapAction, Message, SoapHeader, responsePath, namespaces);
}

// Runs a whole exchange. The request copies are saved before the certificate check and the
// transmission, so they exist even when one of those fails; the raw answer is saved before it is
// examined, so an answer that holds a fault can still be read on disk.
std::string TFiscNFSeXWebservice::ExecutarComCabecalho(const std::string& SoapAction, const std::string& Message,
                                                       const std::string& SoapHeader,
                                                       const std::vector<std::string>& responsePath,
                                                       const std::vector<std::string>& namespaces) {
  auto& cfg = FOwner.ConfiguracoesNFSe();
  IFiscNFSeXProvider* p = FOwner.Provider();
  // May be null: without a provider the formats below fall back to XML.
  const TConfigGeral* g = p ? &p->ConfigGeral() : nullptr;
  // Has to come first, since building the body may also change FMimeType, which the client setup
  // reads later.
  FEnvio = DefinirMsgEnvio(Message, SoapAction, SoapHeader, namespaces);
  // FPMsgOrig, when filled, takes the place of the message in the saved copy; what is transmitted
  // is FEnvio in both cases.
  const std::string& mensagem = FPMsgOrig.empty() ? Message : FPMsgOrig;
  const TFormatoArq fEnvio = g ? g->FormatoArqEnvio : tfaXml;
  SalvarCopia(mensagem, TCopia::Mensagem, cfg.Geral().Salvar, fEnvio, fEnvio);
  // The extension follows the envelope's format and the treatment the message's. With XML for the
  // first and JSON for the second, the file ends in ".xml" but its text takes the non-XML branch
  // of SalvarCopia. Envelopes and raw answers obey the web service's save setting, message and
  // extracted data the general one.
  SalvarCopia(FEnvio, TCopia::Envelope, cfg.WebServices().Salvar, g ? g->FormatoArqEnvioSoap : tfaXml, fEnvio);
  ConfigurarCertificado();
  // Must be set before Transmitir, because LevantarExcecaoHttp reads it to decide how deep to look
  // for a fault.
  FSemCaminho = responsePath.empty();
  Transmitir(SoapAction);
  SalvarRetornoSoap(FRetorno);
  // Taken from the raw answer, as the extraction below may keep just one element of it.
  FHtmlRetorno = ExtrairHtmlRetorno(FRetorno);
  const std::string resposta = ExtrairRetorno(FRetorno, responsePath);
  SalvarRetornoDados(resposta);
  return resposta;
}

void TFiscNFSeXWebservice::SalvarRetornoSoap(const std::string& retorno) {
  IFiscNFSeXProvider* p = FOwner.Provider();
  const TFormatoArq f = p ? p->ConfigGeral().FormatoArqRetornoSoap : tfaXml;
  SalvarCopia(retorno, TCopia::RetornoSoap, FOwner.ConfiguracoesNFSe().WebServices().Salvar, f, f);
}

void TFiscNFSeXWebservice::SalvarRetornoDados(const std::string& resposta) {
  IFiscNFSeXProvider* p = FOwner.Provider();
  const TFormatoArq f = p ? p->ConfigGeral().FormatoArqRetorno : tfaXml;
  SalvarCopia(resposta, TCopia::RetornoDados, FOwner.ConfiguracoesNFSe().Geral().Salvar, f, f);
}

// When decoding, each "&" left after the entities were swapped is escaped again, so "A & B"
// becomes "A &amp; B" and the result can be read as XML.
std::string TFiscNFSeXWebservice::ConverterEntidadesHtml(const std::string& texto, bool decodificar) {
  if (!decodificar) return TrocarEntidadesHtml(texto, false);
  return texto::Substituir(TrocarEntidadesHtml(texto, true), "&", "&amp;");
}

// Returns the block with both of its tags and its markup unescaped, or an empty text when the
// answer has no such block.
std::string TFiscNFSeXWebservice::ExtrairHtmlRetorno(const std::string& retorno) {
  const size_t h = retorno.find("<codigo_html>");
  if (h == std::string::npos) return {};
  const size_t f = retorno.find("</codigo_html>", h);
  // The closing tag is 14 characters long, hence f + 14. If it is missing, the result is the
  // closing tag alone.
  std::string html = f == std::string::npos ? "</codigo_html>" : retorno.substr(h, f + 14 - h);
  for (auto [de, para] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}})
    html = texto::Substituir(html, de, para);
  return html;
}

// Sets up the use of the client certificate and stops the call before anything is sent when the
// certificate has expired.
void TFiscNFSeXWebservice::ConfigurarCertificado() {
  IFiscNFSeXProvider* p = FOwner.Provider();
  const bool usa = p && p->ConfigGeral().UseCertificateHTTP;
  dfe::TFiscDFe& d = FOwner.DFe();
  // Written on every call, false included, because the component's SSL object outlives this call
  // and would otherwise keep the choice of an earlier one.
  d.SSL().UseCertificateHTTP = usa;
  if (!usa) return;
  const auto& cert = FOwner.ConfiguracoesNFSe().Certificados();
  // No expiry test when no certificate is configured by serial number, data or file, or when the
  // settings turn the test off.
  if ((cert.NumeroSerie().empty() && cert.DadosPFX().empty() && cert.ArquivoPFX().empty()) || !cert.VerificarValidade)
    return;
  const dfe::TDateTime venc = d.SSL().CertDataVenc();
  // The moment of expiry itself still counts as valid.
  if (NowLocal() <= venc) return;
  const DateTimeParts v = DecodeDateTime(venc);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", v.day, v.month, v.year);
  throw dfe::EFiscDFeException(std::string("Data de Validade do Certificado já expirou: ") + buf);
}

// Fills FRetorno, through the program's OnTransmit when one is set and through EnviarDados
// otherwise. Errors go to OnTransmitError, which can ask for a retry or declare the failure
// handled; without it, or with neither answer, the error is raised to the caller.
void TFiscNFSeXWebservice::Transmitir(const std::string& SoapAction) {
  dfe::TFiscDFe& dfe = FOwner.DFe();
  // The program may ask for the call again, or take a failure as handled
  // and go on with what the response holds.
  bool retentar = false;
  do {
    retentar = false;
    bool tratado = false;
    // Emptied on each attempt, so a retry cannot end up with the answer of the attempt before. The
    // codes start again at zero for the same reason.
    FRetorno.clear();
    int http = 0, interno = 0;
    try {
      if (dfe.OnTransmit) {
        dfe.OnTransmit(FEnvio, FURL, SoapAction, FMimeType, FRetorno, http, interno);
        // For the program's own transport the internal code alone tells failure; its HTTP status
        // is not judged here, and the checks of EnviarDados do not run.
        if (interno != 0) throw dfe::EFiscDFeException("Erro ao Transmitir");
      } else {
        EnviarDados(SoapAction, http, interno);
      }
    } catch (const std::exception&) {
      if (dfe.OnTransmitError) dfe.OnTransmitError(http, interno, FURL, FEnvio, SoapAction, retentar, tratado);
      // In a do-while loop, continue goes to the condition, which is true here, so the attempt is
      // repeated. Retry is tested first and therefore wins when both flags are set.
      if (retentar) continue;
      // Leaves with FRetorno as it stands, perhaps empty, and ExecutarComCabecalho goes on to save
      // and extract it.
      if (tratado) break;
      throw;
    }
  } while (retentar);
}

// Prepares the component's HTTP client anew for each attempt. The body is set for POST alone; for
// other methods none is given.
void TFiscNFSeXWebservice::ConfigurarHttpClient(const std::string& SoapAction) {
  auto& c = FOwner.DFe().SSL().SSLHttpClass();
  // The client is shared through the component, so what an earlier request left in it has to go
  // before this one's headers are added.
  c.Clear();
  c.SetURL(FURL);
  c.SetMethod(FMethod);
  c.SetMimeType(FMimeType);
  // The action goes as the published SOAP 1.1 header form writes it: a
  // quoted URI, or "" when there is none; a line of the header list, so the
  // request's headers kept for the response show it.
  if (EnviaSoapAction()) c.HeaderReq().push_back("SOAPAction: \"" + SoapAction + "\"");
  // The authorization and extra headers must be in the list before it is joined into FReqHeaders,
  // or the text kept for the response would lack them.
  SetHeaders(c.HeaderReq());
  FReqHeaders.clear();
  for (const auto& hd : c.HeaderReq()) FReqHeaders += hd + "\r\n";
  // The headers the response keeps for the logs hold no credential.
  FReqHeaders = SemCredenciais(std::move(FReqHeaders));
  // A transport of the Windows code page sends a body declared in another
  // encoding than UTF-8 in that code page; JSON and XML declared UTF-8 (or
  // undeclared, which is UTF-8) go as UTF-8.
  if (FMethod == "POST") c.DataReq() = CorpoComoVai(FEnvio);
}

// Converts when two things hold: the transport uses the Windows code page, and the text itself
// declares an encoding other than UTF-8. A body declared ISO-8859-1 then carries "ç" as one byte
// instead of two.
std::string TFiscNFSeXWebservice::CorpoComoVai(const std::string& corpo) const {
  return CorpoEmCp1252() && DeclaraOutraCodificacao(corpo) ? texto::Utf8ParaWin1252(corpo) : corpo;
}

// Performs one request and hands back both codes on success and on failure, as OnTransmitError
// needs them. Every standard exception, those for an empty answer or a SOAP fault included, leaves
// with the codes and the address put before its own message.
void TFiscNFSeXWebservice::EnviarDados(const std::string& SoapAction, int& http, int& interno) {
  ConfigurarHttpClient(SoapAction);
  auto& c = FOwner.DFe().SSL().SSLHttpClass();
  try {
    // The inner block exists to copy the codes out before the exception moves on; it catches
    // everything, so a failure that is not a standard exception reports them too.
    try {
      c.Execute();
    } catch (...) {
      http = c.HTTPResultCode();
      interno = c.InternalErrorCode();
      throw;
    }
    http = c.HTTPResultCode();
    interno = c.InternalErrorCode();
    // What the server answered: its own refusals go out as they are.
    FRetorno = c.DataResp();
    // An empty answer is a failure whatever the status, 200 included.
    if (FRetorno.empty()) throw dfe::EFiscDFeException("WebService retornou um XML vazio.");
    LevantarExcecaoHttp(c.HTTPResultCode());
  } catch (const std::exception& ex) {
    // The exchange's failure names the codes and the address it met.
    char cab[96];
    // The fixed text and two integers of up to 11 characters need less than 60 bytes, so the
    // buffer holds them.
    std::snprintf(cab, sizeof cab, "Erro Interno: %d\r\nErro HTTP: %d\r\nURL: ", c.InternalErrorCode(),
                  c.HTTPResultCode());
    // The query may carry a key (tokenAuth): the address alone in the text.
    throw dfe::EFiscDFeException(cab + FURL.substr(0, FURL.find('?')) + "\r\n" + c.LastErrorDesc() + "\r\n" +
                                 ex.what());
  }
}

// Adds the base's Authorization header first and then the extra ones in their order. An extra
// header replaces the base's when it begins exactly with "Authorization:"; letter case counts.
void TFiscNFSeXWebservice::SetHeaders(std::vector<std::string>& headers) {
  IFiscNFSeXProvider* p = FOwner.Provider();
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  // A vendor's own Authorization header (among the extra ones) takes the place of the base's.
  const bool propria = std::any_of(CabecalhosExtras.begin(), CabecalhosExtras.end(),
                                   [](const std::string& hd) { return hd.rfind("Authorization:", 0) == 0; });
  // Without Basic, the authorization key goes as configured, with no scheme word put before it.
  if (p && p->ConfigGeral().UseAuthorizationHeader && !propria)
    headers.push_back("Authorization: " + (BasicAuthorization() ? "Basic " + AutorizacaoBasic(e) : e.WSChaveAutoriz));
  for (const auto& hd : CabecalhosExtras) headers.push_back(hd);
}

// Looks for an error inside an answer that came with a failure status. It can return without
// raising: a status 500 with plain text, for instance, passes through and is then treated as the
// service's answer.
void TFiscNFSeXWebservice::LevantarExcecaoHttp(int st) {
  if (st != 200 && st != 201 && st != 202 && FRetorno.find('<') != std::string::npos &&
      FRetorno.find('>') != std::string::npos) {
    // The fault check runs when a declaration within the first 50 bytes names UTF-8 after the word
    // "encoding"; other answers go straight to the HTML test.
    std::string cab = FRetorno.substr(0, 50);
    std::transform(cab.begin(), cab.end(), cab.begin(), [](unsigned char ch) { return std::tolower(ch); });
    const size_t enc = cab.find("encoding");
    // A fault inside the envelope's body is left to the answer's own check
    // when the call has an answer path (raised there as the fault itself);
    // without one the answer is never checked, and the fault would read as
    // an answer without errors.
    if (enc != std::string::npos && cab.find("utf-8", enc) != std::string::npos)
      VerificarFalhaSoap(FRetorno, FSemCaminho);
    // A page is recognized by its opening within the first 512 bytes, in any letter case, and
    // refused for services whose RecusaPaginaHtml says so.
    std::string inicio = FRetorno.substr(0, 512);
    std::transform(inicio.begin(), inicio.end(), inicio.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (RecusaPaginaHtml() && (inicio.find("<html") != std::string::npos || inicio.find("<!doctype html") != std::string::npos))
      throw dfe::EFiscDFeException("O servidor respondeu com uma página HTML (HTTP " + std::to_string(st) + ").");
  }
}

// Tries an unprefixed Body first, then one with the prefix found in the text, and gives the whole
// answer back when neither can be cut. In "<s:Body>x</s:Body>" the colon is at 2 and the "<" at 0,
// so the prefix is "s" and the result "x".
std::string TFiscNFSeXWebservice::ExtrairBody(const std::string& resposta) {
  if (auto c = Conteudo(resposta, "Body")) return *c;
  const size_t p = resposta.find(":Body");
  if (p != std::string::npos) {
    const size_t lt = resposta.rfind('<', p);
    if (lt != std::string::npos) {
      // Back to the preceding "<", as written: a first ":Body" in a closing
      // tag gives "/" + prefix, which opens no element.
      const std::string prefixo = resposta.substr(lt + 1, p - lt - 1);
      if (auto c = Conteudo(resposta, prefixo + ":Body")) return *c;
    }
  }
  return resposta;
}

// Raises the SOAP fault found at the root or directly below it and returns quietly when there is
// none. noCorpo extends the search to the envelope's Body.
void TFiscNFSeXWebservice::VerificarFalhaSoap(const std::string& xml, bool noCorpo) {
  dfe::TFiscXmlDocument d;
  d.LoadFromXml(xml);
  const dfe::TFiscXmlNode* raiz = d.Root();
  if (!raiz) return;
  // The root or one of its own children; and, kept for a whole envelope,
  // the fault in its body: a fault answered with an HTTP failure is the
  // exchange's failure even where the service reads the body's content
  // without a path (else the fault would be read as the service's answer).
  const dfe::TFiscXmlNode* f = raiz->LocalName() == "Fault" ? raiz : FilhoLocal(raiz, "Fault");
  if (const dfe::TFiscXmlNode* corpo = f || !noCorpo ? nullptr : FilhoLocal(raiz, "Body"))
    f = FilhoLocal(corpo, "Fault");
  if (!f) return;
  // A missing child gives an empty text, so the messages below need no null tests.
  auto txt = [&](const char* n) {
    const dfe::TFiscXmlNode* c = FilhoLocal(f, n);
    return c ? texto::TrimFisc(c->Content()) : std::string();
  };
  // These are the SOAP 1.1 names. One of them is enough: a lone faultstring "X" gives "999 - X", a
  // lone faultcode gets "Erro Desconhecido.".
  const std::string code = txt("faultcode"), msg = txt("faultstring");
  if (!code.empty() || !msg.empty())
    throw dfe::EFiscDFeException((code.empty() ? "999" : code) + " - " + (msg.empty() ? "Erro Desconhecido." : msg));
  // Neither was found, so the message is made of the SOAP 1.2 children; those missing leave their
  // place between the dashes empty.
  throw dfe::EFiscDFeException(txt("Code") + " - " + txt("Reason") + " - " + txt("Detail"));
}

// Cuts the element named by responsePath out of the answer. TratarXmlRetornado prepares the text
// first, so the path has to fit its result and not the raw answer.
std::string TFiscNFSeXWebservice::ExtrairRetorno(const std::string& resposta,
                                                 const std::vector<std::string>& responsePath) {
  const std::string t = TratarXmlRetornado(resposta);
  if (t.empty()) return {};
  // Text without tags, or a call without a path, comes back whole, and no fault is looked for
  // here.
  if (t.find('<') == std::string::npos || t.find('>') == std::string::npos || responsePath.empty()) return t;
  // The root or its own children only: a fault deeper in a whole envelope
  // is not this check's.
  VerificarFalhaSoap(t, false);
  dfe::TFiscXmlDocument d;
  d.LoadFromXml(t);
  const dfe::TFiscXmlNode* raiz = d.Root();
  if (!raiz) return t;
  const dfe::TFiscXmlNode* el = raiz;
  // A root named "a" is taken itself, without walking the path.
  if (raiz->Name() != "a") {
    // Each name of the path selects a child from the root down; when the
    // walk ends without an element, the root's first child named like the
    // path's first entry, or else the root.
    const dfe::TFiscXmlNode* n = raiz;
    for (const auto& nome : responsePath)
      if (!(n = FilhoLocal(n, nome))) break;
    // With the path X, Y and a root that has X but no Y in it, the walk ends in null and X is
    // used; without X the root is.
    if (!n) {
      n = FilhoLocal(raiz, responsePath.front());
      if (!n) n = raiz;
    }
    el = n;
  }
  // The outer form includes the element's own tags, the content what stands between them.
  return UseOuterXml ? el->OuterXml() : el->Content();
}

// ---- transports ------------------------------------------------------------

namespace {

// Message and header are inserted unescaped, so they must already be well-formed XML. Each entry
// of namespaces is a complete attribute, since just a blank is put before it.
std::string Envelope(const char* ns, const std::string& Message, const std::string& SoapHeader,
                     const std::vector<std::string>& namespaces) {
  std::string s = std::string("<soapenv:Envelope xmlns:soapenv=\"") + ns + "\"";
  for (const auto& n : namespaces) s += " " + n;
  s += ">";
  s += SoapHeader.empty() ? "<soapenv:Header/>" : "<soapenv:Header>" + SoapHeader + "</soapenv:Header>";
  return s + "<soapenv:Body>" + Message + "</soapenv:Body></soapenv:Envelope>";
}

}  // namespace

std::string TFiscNFSeXWebserviceSoap11::DefinirMsgEnvio(const std::string& Message, const std::string&,
                                                        const std::string& SoapHeader,
                                                        const std::vector<std::string>& namespaces) {
  return EnvelopeSoap11(Message, SoapHeader, namespaces);
}

// Builds the 1.1 envelope without touching any field, so it can be called apart from
// DefinirMsgEnvio.
std::string TFiscNFSeXWebserviceSoap11::EnvelopeSoap11(const std::string& Message, const std::string& SoapHeader,
                                                       const std::vector<std::string>& namespaces) const {
  return Envelope("http://schemas.xmlsoap.org/soap/envelope/", Message, SoapHeader, namespaces);
}

std::string TFiscNFSeXWebserviceMisto1::DefinirMsgEnvio(const std::string& Message, const std::string&,
                                                        const std::string& SoapHeader,
                                                        const std::vector<std::string>& namespaces) {
  // An exact comparison: a JSON type with a parameter after it, such as a charset, would still get
  // the envelope.
  if (FMimeType == "application/json") return Message;
  return Envelope("http://schemas.xmlsoap.org/soap/envelope/", Message, SoapHeader, namespaces);
}

std::string TFiscNFSeXWebserviceSoap12::DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                                                        const std::string& SoapHeader,
                                                        const std::vector<std::string>& namespaces) {
  // SOAP 1.2 carries the action as a parameter of the content type. It is appended when the body
  // is built, before Transmitir sets up the client; a retry there does not build the body again,
  // so the parameter is not repeated.
  FMimeType += ";action=\"" + SoapAction + "\"";
  return Envelope("http://www.w3.org/2003/05/soap-envelope", Message, SoapHeader, namespaces);
}

// Ignores action, header and namespaces; the message is the whole body.
std::string TFiscNFSeXWebserviceNoSoap::DefinirMsgEnvio(const std::string& Message, const std::string&,
                                                        const std::string&, const std::vector<std::string>&) {
  return Message;
}

// ---- the multipart form ------------------------------------------------------

namespace {

// Protects gAleatorio, the replaceable source of numbers set through DefinirAleatorio.
std::mutex gAleatorioMutex;
std::function<uint32_t()> gAleatorio;

uint32_t Aleatorio() {
  {
    std::lock_guard<std::mutex> l(gAleatorioMutex);
    // The source runs with the lock held and the mutex is not recursive, so it must not call
    // DefinirAleatorio or draw a boundary itself.
    if (gAleatorio) return gAleatorio();
  }
  // A number below 2147483647.
  static thread_local std::mt19937 gerador{std::random_device{}()};
  // The generator belongs to the thread and needs no lock. The remainder lies between 0 and
  // 2147483646.
  return static_cast<uint32_t>(gerador() % 2147483647u);
}

// A call of a multipart transport that is no form.
constexpr std::string_view kJson = "application/json";

}  // namespace

// The given content type is not used: SortearBoundary sets one that names the boundary.
TFiscNFSeXWebserviceMulti1::TFiscNFSeXWebserviceMulti1(IFiscNFSeX& AOwner, TMetodo AMetodo, std::string AURL,
                                                       std::string AMethod, std::string AMimeType)
    : TFiscNFSeXWebserviceNoSoap(AOwner, AMetodo, std::move(AURL), std::move(AMethod), "multipart/form-data") {
  (void)AMimeType;
  SortearBoundary();
}

// Sets boundary and content type together, because the receiver splits the body by the one the
// header names. The number is padded to eight digits, 255 giving "000000FF"; even the largest
// 32-bit value fits the nine bytes with its terminator.
void TFiscNFSeXWebserviceMulti1::SortearBoundary() {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(Aleatorio()));
  FPBound = std::string(hex) + "_Synapse_boundary";
  FMimeType = "multipart/form-data; boundary=\"" + FPBound + "\"";
}

// Replaces the source for the whole process; an empty function brings back the built-in generator.
void TFiscNFSeXWebserviceMulti1::DefinirAleatorio(std::function<uint32_t()> fonte) {
  std::lock_guard<std::mutex> l(gAleatorioMutex);
  gAleatorio = std::move(fonte);
}

// Writes the parts in the given order. A new draw also changes FMimeType, so the form must be
// complete before the headers are set, as it is in ExecutarComCabecalho.
std::string TFiscNFSeXWebserviceMulti1::MontarFormulario(const std::vector<TParte>& partes) {
  // The boundary drawn at creation; one that stands inside a part would cut
  // it short: drawn again.
  for (int tentativa = 0;; ++tentativa) {
    // The first round tests the boundary in place, rounds 1 to 16 a new one each. After 16 failed
    // draws it gives up, which stops a source that keeps returning the same number from looping
    // forever.
    if (tentativa > 0) SortearBoundary();
    bool livre = true;
    for (const TParte& p : partes)
      if (p.conteudo.find(FPBound) != std::string::npos || p.arquivo.find(FPBound) != std::string::npos) livre = false;
    if (livre) break;
    if (tentativa == 16) throw dfe::EFiscDFeException("Não foi possível montar o formulário do envio (separador repetido).");
  }
  std::string s;
  for (const TParte& p : partes) {
    s += "--" + FPBound + "\r\nContent-Disposition: form-data; name=" + Aspas(p.nome);
    // File name and type appear just for parts that have them; login and password go as plain
    // fields. The empty line after the headers separates them from the content.
    if (!p.arquivo.empty()) s += "; filename=" + Aspas(p.arquivo);
    s += "\r\n";
    if (!p.tipo.empty()) s += "Content-Type: " + p.tipo + "\r\n";
    s += "\r\n" + p.conteudo + "\r\n";
  }
  // The two dashes after the boundary close the form. The finished body begins with "--" and not
  // with an XML declaration, so CorpoComoVai does not convert it a second time.
  s += "--" + FPBound + "--\r\n";
  // A form goes in the Windows code page, as the second form's header names it.
  return texto::Utf8ParaWin1252(s);
}

// Sends the trimmed login and password as the first two fields and the message as a file, named
// like the saved copies: prefix, request stem and ".xml".
std::string TFiscNFSeXWebserviceMulti1::DefinirMsgEnvio(const std::string& Message, const std::string&,
                                                        const std::string&, const std::vector<std::string>&) {
  const auto& g = FOwner.ConfiguracoesNFSe().Geral();
  const std::string login = texto::TrimFisc(g.Emitente.WSUser), senha = texto::TrimFisc(g.Emitente.WSSenha);
  ExigirCredenciais(login, senha);
  const std::string arquivo = GerarPrefixoArquivo() + "-" + FPArqEnv + ".xml";
  return MontarFormulario({{"login", "", "", login}, {"senha", "", "", senha}, {FCampoArquivo, arquivo, FTipoArquivo, Message}});
}

// Wraps the message and the trimmed credentials in a JSON object, after the same credentials check
// as the login form.
std::string TFiscNFSeXWebserviceRest2::DefinirMsgEnvio(const std::string& Message, const std::string&,
                                                       const std::string&, const std::vector<std::string>&) {
  const auto& g = FOwner.ConfiguracoesNFSe().Geral();
  ExigirCredenciais(texto::TrimFisc(g.Emitente.WSUser), texto::TrimFisc(g.Emitente.WSSenha));
  std::string xml;
  // Line breaks are removed, not escaped, so a value broken across lines is joined without a
  // blank.
  for (char c : Message)
    if (c != '\r' && c != '\n') xml += c;
  // One line, a blank after each colon and comma; the JSON writer escapes
  // what each value holds (quotes, backslashes).
  auto valor = [](const std::string& t) { return nlohmann::json(t).dump(); };
  // dump adds the quotation marks itself, so none are written around the values; it throws when a
  // text is not valid UTF-8.
  return "{\"xml\": " + valor(xml) + ", \"usuario\": " + valor(texto::TrimFisc(g.Emitente.WSUser)) +
         ", \"senha\": " + valor(texto::TrimFisc(g.Emitente.WSSenha)) + "}";
}

// Must trim and write the password exactly as DefinirMsgEnvio does, or SemCredenciais would not
// find it in the saved body.
std::vector<std::string> TFiscNFSeXWebserviceRest2::FormasCredenciais() const {
  // As the JSON writer puts them: quotes and backslashes escaped.
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  std::vector<std::string> r;
  for (const std::string* s : {&e.WSSenha}) {
    const std::string j = nlohmann::json(texto::TrimFisc(*s)).dump();
    // dump puts the text in quotation marks, which are cut off again: the password a"b gives a\"b.
    // An empty password gives the two marks alone, length 2, and adds no form.
    if (j.size() > 2) r.push_back(j.substr(1, j.size() - 2));
  }
  return r;
}

// Ignores the given content type like the login form, but draws its boundary from its own random
// device, so DefinirAleatorio has no influence here. The largest number, 2147483646, is 7FFFFFFE
// and fits eight digits.
TFiscNFSeXWebserviceMulti2::TFiscNFSeXWebserviceMulti2(IFiscNFSeX& AOwner, TMetodo AMetodo, std::string AURL,
                                                       std::string AMethod, std::string AMimeType)
    : TFiscNFSeXWebserviceNoSoap(AOwner, AMetodo, std::move(AURL), std::move(AMethod)) {
  (void)AMimeType;
  std::random_device rd;
  std::uniform_int_distribution<long> d(0, 2147483646L);
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08lX", d(rd));
  FPBound = std::string("----=_Part_3_") + hex;
  FMimeType = "multipart/form-data; boundary=\"" + FPBound + "\"";
}

// A form with a single part, the message as a file, and no credentials in it.
std::string TFiscNFSeXWebserviceMulti2::DefinirMsgEnvio(const std::string& Message, const std::string&,
                                                        const std::string&, const std::vector<std::string>&) {
  const std::string arquivo = GerarPrefixoArquivo() + "-" + FPArqEnv + ".xml";
  const char* crlf = "\r\n";
  // The message is converted here to match the Cp1252 its part header declares. The body opens
  // with the boundary, so CorpoComoVai leaves it as it is.
  return "--" + FPBound + crlf + "Content-Type: text/xml; charset=Cp1252; name=" + arquivo + crlf +
         "Content-Transfer-Encoding: binary" + crlf + "Content-Disposition: form-data; name=" + Aspas(arquivo) +
         "; filename=" + Aspas(arquivo) + crlf + crlf + texto::Utf8ParaWin1252(Message) + crlf + "--" + FPBound + "--" + crlf;
}

TFiscNFSeXWebserviceMisto3::TFiscNFSeXWebserviceMisto3(IFiscNFSeX& AOwner, TMetodo AMetodo, std::string AURL,
                                                       std::string AMethod, std::string AMimeType)
    : TFiscNFSeXWebserviceMulti1(AOwner, AMetodo, std::move(AURL), std::move(AMethod)) {
  // The base constructor has already set the multipart type with its boundary; exactly
  // "application/json" replaces it, and other types are ignored.
  if (AMimeType == kJson) FMimeType = std::move(AMimeType);
}

std::string TFiscNFSeXWebserviceMisto3::DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                                                        const std::string& SoapHeader,
                                                        const std::vector<std::string>& namespaces) {
  // FMimeType decides, as the constructor left it: a JSON call sends the bare message, without
  // login fields or a check of the credentials.
  if (FMimeType == kJson) return Message;
  return TFiscNFSeXWebserviceMulti1::DefinirMsgEnvio(Message, SoapAction, SoapHeader, namespaces);
}

TFiscNFSeXWebserviceMisto4::TFiscNFSeXWebserviceMisto4(IFiscNFSeX& AOwner, TMetodo AMetodo, std::string AURL,
                                                       std::string AMethod, std::string AMimeType)
    : TFiscNFSeXWebserviceMulti2(AOwner, AMetodo, std::move(AURL), std::move(AMethod)) {
  // Same choice as in the login variant, here over the single-part form.
  if (AMimeType == kJson) FMimeType = std::move(AMimeType);
}

// JSON passes unchanged in UTF-8; otherwise the message becomes the single file part, converted to
// Windows-1252.
std::string TFiscNFSeXWebserviceMisto4::DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                                                        const std::string& SoapHeader,
                                                        const std::vector<std::string>& namespaces) {
  if (FMimeType == kJson) return Message;
  return TFiscNFSeXWebserviceMulti2::DefinirMsgEnvio(Message, SoapAction, SoapHeader, namespaces);
}

}  // namespace quinvo::nfse
