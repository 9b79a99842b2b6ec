/*
 * Common ground for the banks' SOAP services: it builds the XML body, exchanges the envelope over
 * HTTP and offers text-based readers for the answer. GerarRemessa assembles FPDadosMsg from steps
 * a subclass supplies; Enviar then has the subclass define the URL and envelope, calls
 * EnviarRequisicao and records the outcome whether it succeeded or threw. The content of
 * FPAuthorization decides which of two transport paths is taken, and the two treat HTTP error
 * statuses differently. TRetornoEnvioSOAP decodes the entities of the answer once and passes on to
 * the bank's own reader.
 */
#include "boleto/ws/soap.h"

#include "boleto/core/conversao.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::boleto {

namespace {

// Appends one code point as one to four bytes: 0xE7 gives C3 A7 and 0x20AC gives E2 82 AC. A value
// of 0x110000 or more appends nothing.
void Utf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x110000) {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// Makes a single pass and never rescans its output, so "&amp;lt;" becomes "&lt;" and not "<". What
// is not a recognized entity is copied unchanged.
std::string DecodificarEntidadesXML(const std::string& xml) {
  static const std::pair<const char*, char> nomeados[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  out.reserve(xml.size());
  for (size_t i = 0; i < xml.size(); ++i) {
    if (xml[i] != '&') {
      out += xml[i];
      continue;
    }
    const size_t fim = xml.find(';', i);
    // A semicolon farther off belongs to later text, so the ampersand is literal. The limit still
    // admits "&#x10FFFF;" and leaves at most eight digits, which keeps std::stoul below from
    // overflowing.
    if (fim == std::string::npos || fim - i > 10) {
      out += xml[i];
      continue;
    }
    const std::string ent = xml.substr(i, fim - i + 1);
    bool feito = false;
    for (const auto& [n, c] : nomeados)
      if (ent == n) {
        out += c;
        feito = true;
      }
    if (!feito && ent.size() > 3 && ent[1] == '#') {
      const bool hexa = ent[2] == 'x' || ent[2] == 'X';
      // Cuts the prefix and the semicolon: "&#xE7;" leaves "E7" and "&#231;" leaves "231". "&#x;"
      // leaves nothing and is copied as it stands.
      const std::string num = ent.substr(hexa ? 3 : 2, ent.size() - (hexa ? 4 : 3));
      // Checked beforehand because std::stoul throws when it finds no digits and silently stops at
      // the first foreign character.
      const bool valido = !num.empty() && num.find_first_not_of(hexa ? "0123456789abcdefABCDEF" : "0123456789") ==
                                              std::string::npos;
      if (valido) {
        Utf8(out, std::stoul(num, nullptr, hexa ? 16 : 10));
        feito = true;
      }
    }
    // A decoded entity moves the index to its semicolon; otherwise just the ampersand is copied
    // and the loop goes on with the next character.
    if (feito)
      i = fim;
    else
      out += xml[i];
  }
  return out;
}

namespace {

// The content of the item-th element `nome` of `busca` (the text as
// searched; the content is taken from `xml`, of the same length), a start
// tag being the name followed by one of `seguintes`; nothing when absent.
std::optional<std::string> Elemento(const std::string& xml, const std::string& busca, const std::string& nome, int item,
                                    std::string_view seguintes) {
  const std::string abre = "<" + nome;
  const std::string fecha = "</" + nome + ">";
  size_t pos = 0;
  // Items count from 1, and elements without content count too.
  for (int n = 1;; ++n) {
    size_t i = busca.find(abre, pos);
    while (i != std::string::npos) {
      const size_t seguinte = i + abre.size();
      // The name must end here: a search for "valor" also hits "<valorPago>", which is passed over
      // because 'P' is not among the accepted characters.
      if (seguinte < busca.size() && seguintes.find(busca[seguinte]) != std::string_view::npos) break;
      i = busca.find(abre, i + 1);
    }
    if (i == std::string::npos) return std::nullopt;
    const size_t gt = busca.find('>', i);
    if (gt == std::string::npos) return std::nullopt;
    if (busca[gt - 1] == '/') {
      // "<name/>": an element without content.
      if (n == item) return std::string();
      pos = gt + 1;
      continue;
    }
    // Takes the first closing tag after the start tag, so it relies on the element not containing
    // another of its own name.
    const size_t f = busca.find(fecha, gt);
    if (f == std::string::npos) return std::nullopt;
    if (n == item) return xml.substr(gt + 1, f - gt - 1);
    pos = f + fecha.size();
  }
}

}  // namespace

// The content of the n-th element of that name (any case, no prefix), or "".
std::string ExtrairXML(const std::string& xml, std::string_view tag, int item) {
  // Upper-casing changes ASCII letters in place and keeps the length, so positions found in the
  // upper-case copy are valid in the original. Absent and empty elements both give "".
  return Elemento(xml, text::UpperAscii(xml), text::UpperAscii(tag), item, std::string_view(">/ \t\r\n"))
      .value_or(std::string());
}

// Unlike ExtrairXML, it matches case exactly and tells an absent element (no value) from an empty
// one (an empty string).
std::optional<std::string> ExtrairGrupo(const std::string& xml, std::string_view tag, int item) {
  return Elemento(xml, xml, std::string(tag), item, std::string_view(">: "));
}

TBoletoWSSOAP::TBoletoWSSOAP(TBoletoWSDispatcher& ws) : TBoletoWSClass(ws) {
  FTipoRegistro = "xml";
  // EnviarRequisicao sends this text as the SOAP action unless a subclass replaces it, whatever
  // the configured operation.
  FPSoapAction = conversao::OperacaoToStr(TOperacao::tpInclui);
}

// The steps that throw here have no sensible default, so a subclass must override those its flow
// reaches. GerarRemessa needs the root element, header and data; Enviar needs the URL and the
// envelope.
std::string TBoletoWSSOAP::DefinirAtributosEnvelope() {
  throw EFiscBoletoWSSOAPException(NaoImplementado(ClassName(), "DefinirAtributosEnvelope"));
}
void TBoletoWSSOAP::DefinirEnvelopeSoap() {
  throw EFiscBoletoWSSOAPException(NaoImplementado(ClassName(), "DefinirEnvelopeSoap"));
}
void TBoletoWSSOAP::DefinirURL() { throw EFiscBoletoWSSOAPException(NaoImplementado(ClassName(), "DefinirURL")); }
void TBoletoWSSOAP::DefinirServicoEAction() {
  throw EFiscBoletoWSSOAPException(NaoImplementado(ClassName(), "DefinirServicoEAction"));
}
// Fills in a type just when none is set, so a bank's own choice survives. EnviarRequisicao uses
// this one on the path with authorization and FPMimeType on the other.
void TBoletoWSSOAP::DefinirContentType() {
  if (FPContentType.empty()) FPContentType = "text/xml; charset=utf-8";
}
void TBoletoWSSOAP::DefinirMimeType() {
  if (FPMimeType.empty()) FPMimeType = "text/xml";
}
void TBoletoWSSOAP::DefinirRootElement() { throw EFiscBoletoWSSOAPException(NaoImplementado(ClassName(), "RootElement")); }
void TBoletoWSSOAP::DefinirAuthorization() {
  throw EFiscBoletoWSSOAPException(NaoImplementado(ClassName(), "Authorization"));
}
void TBoletoWSSOAP::GerarHeader() { throw EFiscBoletoWSSOAPException(NaoImplementado(ClassName(), "GerarHeader")); }
void TBoletoWSSOAP::GerarDados() { throw EFiscBoletoWSSOAPException(NaoImplementado(ClassName(), "GerarDados")); }

namespace {

// The transport's digests by their settings value.
constexpr struct {
  dfe::TSSLDgst dgst;
  crypto::DigestAlg alg;
} kDigests[] = {{dfe::dgstMD2, crypto::DigestAlg::MD2},       {dfe::dgstMD4, crypto::DigestAlg::MD4},
                {dfe::dgstMD5, crypto::DigestAlg::MD5},       {dfe::dgstRMD160, crypto::DigestAlg::RMD160},
                {dfe::dgstSHA, crypto::DigestAlg::SHA1},      {dfe::dgstSHA1, crypto::DigestAlg::SHA1},
                {dfe::dgstSHA256, crypto::DigestAlg::SHA256}, {dfe::dgstSHA512, crypto::DigestAlg::SHA512}};

}  // namespace

std::string TBoletoWSSOAP::CalcularHash(const std::string& texto) {
  // Stays in force when the configured digest is not in the table.
  crypto::DigestAlg alg = crypto::DigestAlg::SHA256;
  for (const auto& d : kDigests)
    if (d.dgst == FSSLDigest) alg = d.alg;
  // A character the code page lacks is replaced, as the envelope's are.
  const std::string ansi = AnsiSubstituindo(texto);
  // The transport digests no empty text.
  if (ansi.empty()) throw dfe::EFiscDFeException("Stream vazio");
  const std::string hash = crypto::Digest(alg, ansi);
  // With SHA-256 the result is 64 hexadecimal characters, 32 raw bytes or 44 Base64 characters.
  switch (FSSLHashOutput) {
    case dfe::outHexa: return crypto::HexUpper(hash);
    case dfe::outBinary: return hash;
    case dfe::outBase64: break;
  }
  return crypto::Base64Encode(hash);
}

std::string TBoletoWSSOAP::GerarRemessa() {
  // The generator is shared between calls, so its alerts and text are emptied first; otherwise the
  // new body would follow the previous one.
  FGerador.ListaDeAlertas().Clear();
  FGerador.SetArquivoFormatoXML("");
  DefinirRootElement();
  if (!FPRootElement.empty()) FGerador.wGrupo(FPRootElement);
  GerarHeader();
  GerarDados();
  // The closing name is a separate field, so a subclass that sets FPRootElement has to set
  // FPCloseRootElement as well.
  if (!FPCloseRootElement.empty()) FGerador.wGrupo("/" + FPCloseRootElement);
  FPDadosMsg = FGerador.ArquivoFormatoXML();
  return FPDadosMsg;
}

bool TBoletoWSSOAP::Enviar() {
  TRetornoEnvioClass& ret = *FBoletoWS.RetornoBancoWS();
  ret.FCodRetorno = 0;
  // Runs after success and failure alike, and reads FRetornoWS and the status at that moment. An
  // empty answer with status 500 leaves the message "HTTP_Code=500".
  auto fechar = [&] {
    const int status = FSSLTransporte.ResultCode();
    ret.FHTTPResultCode = status;
    ret.FMsg = text::Trim("HTTP_Code=" + std::to_string(status) + " " + FRetornoWS);
    FBoletoWS.DoLog("Retorno Envio: " + ClassName(), TNivelLog::logSimples);
    FBoletoWS.DoLog("Código do Envio: " + std::to_string(status), TNivelLog::logSimples);
    if (status < 200 || status > 202)
      FBoletoWS.DoLog("Retorno Envio: " +
                          (ret.FCodRetorno > 0 ? "\r\nErrorCode=" + std::to_string(ret.FCodRetorno) : std::string()) +
                          "\r\nResult=" + FRetornoWS,
                      TNivelLog::logParanoico);
    else
      FBoletoWS.DoLog("Retorno Envio: " + FRetornoWS, TNivelLog::logParanoico);
    FPURL->Clear();
  };
  try {
    ret.FMsg.clear();
    // Must come before the subclass steps, which may set it again. A value left from an earlier
    // send would switch EnviarRequisicao to the other path.
    FPAuthorization.clear();
    DefinirURL();
    DefinirEnvelopeSoap();
    FBoletoWS.DoLog("Comando Enviar: " + ClassName(), TNivelLog::logSimples);
    FBoletoWS.DoLog("Envelope Enviar: " + FPEnvelopeSoap, TNivelLog::logParanoico);
    EnviarRequisicao();
  } catch (...) {
    fechar();
    throw;
  }
  fechar();
  const int status = FSSLTransporte.ResultCode();
  // False comes from the path with authorization, where EnviarRequisicao lets an HTTP error status
  // through; the other path has already thrown.
  return status >= 200 && status <= 202;
}

namespace {
// The answer as text: a bank that answers in the ANSI code page (ISO-8859-1
// or WIN1252) has its letters decoded; UTF-8 stays as it came.
std::string TextoDaResposta(const std::string& bruto) {
  return codec::IsValidUtf8(bruto) ? bruto : codec::Decode(bruto, codec::CodePage::Win1252);
}
}  // namespace

void TBoletoWSSOAP::EnviarRequisicao() {
  TRetornoEnvioClass& ret = *FBoletoWS.RetornoBancoWS();
  const TFiscWebService& ws = *FDFeSSL;
  // Comes before the settings below, which belong to this one exchange.
  FSSLTransporte.Clear();
  FSSLTransporte.TimeOut = ws.TimeOut;
  CarregarProxy(FSSLTransporte, ws);
  if (ws.UseCertificateHTTP) CarregarIdentidadeTLS(FSSLTransporte, ws);
  FSSLTransporte.SoapAction = FPSoapAction;
  // The envelope goes in the ANSI code page on both paths.
  FSSLTransporte.Body = AnsiSubstituindo(FPEnvelopeSoap);
  struct Fim {
    TRetornoEnvioClass& r;
    THTTPSend& h;
    // The destructor hands over the transport's error code on every way out, so Enviar can log it
    // even after an exception.
    ~Fim() { r.FCodRetorno = h.LastError(); }
  } fim{ret, FSSLTransporte};
  if (!FPAuthorization.empty()) {
    // Whatever happens, the answer is what the transport holds.
    struct Resposta {
      // Filled in as the block is left, before an exception reaches Enviar, whose closing step
      // logs this text.
      std::string& r;
      THTTPSend& h;
      ~Resposta() { r = TextoDaResposta(h.Resposta.body); }
    } resposta{FRetornoWS, FSSLTransporte};
    // Added as a complete header line, so the subclass must include the header's name in the text.
    FSSLTransporte.Headers.push_back(FPAuthorization);
    FSSLTransporte.MimeType = FPContentType;
    FSSLTransporte.HTTPMethod("POST", FPURL->GetURL());
    // A connection that never got an answer (refused, name, TLS, time-out,
    // an answer too large) is the transport's error; any status is not.
    const net::HttpResponse& r = FSSLTransporte.Resposta;
    if (!r.ok()) throw Exception(r.error_text.empty() ? net::HttpClient::ErrorText(r.internal_error) : r.error_text);
    return;
  }
  const std::string url = FPURL->GetURL();
  // The transport's own type when the bank leaves none.
  FSSLTransporte.MimeType = FPMimeType.empty() ? "application/soap+xml; charset=utf-8" : FPMimeType;
  // The transport's send: a body is posted, no body is a GET; a status
  // outside 200 to 202 (no answer at all included) is its error. The
  // client certificate is loaded before the exchange and refuses with its
  // own message.
  FSSLTransporte.HTTPMethod(FSSLTransporte.Body.empty() ? "GET" : "POST", url);
  // Stored before the status is checked, so that the body of an error answer still reaches the log
  // and the return message.
  FRetornoWS = TextoDaResposta(FSSLTransporte.Resposta.body);
  const int status = FSSLTransporte.ResultCode();
  if (status < 200 || status > 202) throw ErroDoTransporte(url);
}

dfe::EFiscDFeException TBoletoWSSOAP::ErroDoTransporte(const std::string& url) const {
  return dfe::EFiscDFeException("Erro Interno: " + std::to_string(FSSLTransporte.LastError()) + "\r\nErro HTTP: " +
                                std::to_string(FSSLTransporte.ResultCode()) + "\r\nURL: " + url + "\r\n" +
                                FSSLTransporte.LastErrorDesc() + "\r\n" + FSSLTransporte.Resposta.body);
}

bool TRetornoEnvioSOAP::RetornoEnvio(int indice) {
  // Some answers carry their XML as escaped text; decoding turns "&lt;cod&gt;" into a tag that the
  // readers can find.
  FXml = DecodificarEntidadesXML(FRetWS);
  auto& lista = FFiscBoleto->ListadeBoletos();
  if (lista.empty()) return LerListaRetorno();
  // An index outside the list, a negative one included, makes at() throw std::out_of_range.
  return LerRetorno(lista.at(static_cast<size_t>(indice))->RetornoWeb());
}

}  // namespace quinvo::boleto
