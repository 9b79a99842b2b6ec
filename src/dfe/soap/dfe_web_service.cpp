/*
 * Runs one SOAP call of a fiscal web service. Executar fixes the order of the steps, and a derived
 * service supplies those that here just report that they are not implemented. Data moves through
 * shared fields: DadosMsg is wrapped into EnvelopeSoap, EnviarDados sends that and puts the raw
 * reply in RetornoWS, and RetWS is left to the answer step. The exchange goes through a transmit
 * handler, the Integrador or the SSL layer, in that order of preference.
 */
#include "dfe/soap/dfe_web_service.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "dfe/dsig/signature_template.h"
#include "dfe/services/integrador.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/win1252.h"
#include "platform/base/text.h"
#include "platform/crypto/encoding.h"

namespace quinvo::dfe {

std::function<void(const std::string&)>& DFeExibirMensagem() {
  static std::function<void(const std::string&)> f;
  return f;
}

namespace {

std::string Lower(std::string s) { return text::LowerAscii(s); }

// Only the first 50 characters count. The usual declaration has 38, so it fits; utf-8 must come
// after the word encoding to be accepted.
bool DeclaraUTF8(const std::string& xml) {
  std::string head = Lower(xml.substr(0, 50));
  size_t p = head.find("encoding");
  return p != std::string::npos && head.find("utf-8", p) != std::string::npos;
}

TFiscIntegrador* IntegradorDe(TFiscDFe& dfe) { return dynamic_cast<TFiscIntegrador*>(dfe.Integrador()); }

}  // namespace

TDFeWebService::TDFeWebService(TFiscDFe& AOwner) : FPConfiguracoes(AOwner.Configuracoes()), FPDFeOwner(AOwner) {
  Clear();
}

void TDFeWebService::Clear() {
  DadosMsg.clear();
  RetornoWS.clear();
  RetWS.clear();
  Msg.clear();
  TransmissionStarted = false;
  if (TFiscIntegrador* i = IntegradorDe(FPDFeOwner)) i->Clear();
}

void TDFeWebService::GerarLog(const std::string& AMsg, bool Exibir) {
  if (AMsg.empty()) return;
  bool tratado = false;
  FPDFeOwner.FazerLog(AMsg, tratado);
  if (!tratado && Exibir && FPConfiguracoes.WebServices().Visualizar && DFeExibirMensagem())
    DFeExibirMensagem()(AMsg);
}

void TDFeWebService::GerarException(const std::string& AMsg, const std::exception* E) {
  FPDFeOwner.GerarException(AMsg, E);
}

void TDFeWebService::InicializarServico() {
  Clear();
  DefinirURL();
  if (URL.empty()) GerarException("URL não definida para: " + ClassName());
  DefinirServicoEAction();
  if (Servico.empty()) GerarException("Servico não definido para: " + ClassName());
  if (SoapAction.empty()) GerarException("SoapAction não definido para: " + ClassName());
  // An empty SoapAction is refused above as forgotten, so a service that really has none sets an
  // asterisk, which becomes empty once the check is passed.
  if (SoapAction == "*") SoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction() {
  Servico.clear();
  SoapAction.clear();
  GerarException("DefinirServicoEAction não implementado para: " + ClassName());
}

void TDFeWebService::DefinirURL() { GerarException("DefinirURL não implementado para: " + ClassName()); }

void TDFeWebService::DefinirDadosMsg() {
  DadosMsg.clear();
  GerarException("DefinirDadosMsg não implementado para: " + ClassName());
}

// Must come before EnviarDados, which adds the envelope to the same list as dados; the Clear here
// is for what an earlier call left.
void TDFeWebService::DefinirParamsIntegrador() {
  TFiscIntegrador* i = IntegradorDe(FPDFeOwner);
  if (!i) return;
  i->Clear();
  i->Parametros.SetValue("versaoDados", VersaoServico);
  i->Parametros.SetValue("cUF", std::to_string(FPConfiguracoes.WebServices().UFCodigo()));
}

void TDFeWebService::DefinirEnvelopeSoap() {
  const std::string& p = SoapVersion;
  std::string e = "<" + p + ":Envelope " + SoapEnvelopeAtributtes + ">";
  // Without a HeaderElement, GerarCabecalhoSoap is not called, so such a service needs no
  // GerarVersaoDadosSoap. DadosMsg is inserted below as it stands: it must be well-formed and
  // carry no XML declaration, which is not allowed inside an element.
  if (!HeaderElement.empty()) {
    std::string cab = GerarCabecalhoSoap();
    e += "<" + p + ":Header><" + HeaderElement + " xmlns=\"" + Servico + "\">" + cab + "</" + HeaderElement + "></" +
         p + ":Header>";
  }
  e += "<" + p + ":Body><" + BodyElement + " xmlns=\"" + Servico + "\">" + DadosMsg + "</" + BodyElement + "></" + p +
       ":Body>";
  e += "</" + p + ":Envelope>";
  EnvelopeSoap = e;
}

// Executar calls this before EnviarDados, so the -soap file holds the envelope without the
// declaration or re-encoding that the sending step may apply. An empty ArqEnv saves nothing.
void TDFeWebService::SalvarEnvio() {
  if (ArqEnv.empty()) return;
  std::string prefixo = GerarPrefixoArquivo();
  if (FPConfiguracoes.Geral().Salvar)
    FPDFeOwner.Gravar(prefixo + "-" + ArqEnv + ".xml", DadosMsg, {}, XmlEstaAssinado(DadosMsg));
  if (FPConfiguracoes.WebServices().Salvar)
    FPDFeOwner.Gravar(prefixo + "-" + ArqEnv + "-soap.xml", EnvelopeSoap, {}, XmlEstaAssinado(EnvelopeSoap));
}

void TDFeWebService::SalvarResposta() {
  if (ArqResp.empty()) return;
  std::string prefixo = GerarPrefixoArquivo();
  if (FPConfiguracoes.Geral().Salvar) FPDFeOwner.Gravar(prefixo + "-" + ArqResp + ".xml", RetWS, {}, true);
  if (FPConfiguracoes.WebServices().Salvar)
    FPDFeOwner.Gravar(prefixo + "-" + ArqResp + "-soap.xml", RetornoWS, {}, true);
}

void TDFeWebService::EnviarDados() {
  RetWS.clear();
  RetornoWS.clear();
  TCertificadosConf& cert = FPConfiguracoes.Certificados();
  TDFeSSL& ssl = FPDFeOwner.SSL();
  // The expiry test needs a configured certificate and the setting turned on. It comes ahead of
  // the exchange, so an expired certificate sends nothing and TransmissionStarted stays false.
  if ((!cert.NumeroSerie().empty() || !cert.DadosPFX().empty() || !cert.ArquivoPFX().empty()) &&
      cert.VerificarValidade) {
    TDateTime venc = ssl.CertDataVenc();
    if (NowLocal() > venc) {
      TDateTimeParts d = DecodeDateTime(venc);
      char buf[16];
      std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
      throw EFiscDFeException(std::string("Data de Validade do Certificado já expirou: ") + buf);
    }
  }
  // Signed text is left alone, since re-encoding could change what the signature covers. Otherwise
  // an old declaration is cut out, as a document may have just one, and the UTF-8 one is put in
  // front.
  if ((MimeType.empty() || Lower(MimeType).find("xml") != std::string::npos) && !EnvelopeSoap.empty() &&
      !XmlEstaAssinado(EnvelopeSoap) && !DeclaraUTF8(EnvelopeSoap)) {
    std::string env = EnvelopeSoap;
    size_t b = env.find("<?");
    if (b != std::string::npos) {
      size_t e = env.find("?>", b);
      if (e != std::string::npos) env.erase(b, e + 2 - b);
    }
    // Text that is already valid UTF-8, plain ASCII included, is not converted, or its accents
    // would be encoded twice. Other text is read as Windows-1252: ã as the single byte E3 becomes
    // C3 A3.
    if (!texto::Utf8Valido(env)) env = texto::Win1252ParaUtf8(env);
    EnvelopeSoap = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + env;
  }

  bool retentar;
  TransmissionStarted = true;
  do {
    retentar = false;
    RetWS.clear();
    RetornoWS.clear();
    bool tratado = false;
    int http = 0, interno = 0;
    try {
      if (FPDFeOwner.OnTransmit) {
        FPDFeOwner.OnTransmit(EnvelopeSoap, URL, SoapAction, MimeType, RetornoWS, http, interno);
        if (interno != 0) throw EFiscDFeException("Erro ao Transmitir");
      } else if (TFiscIntegrador* integ = IntegradorDe(FPDFeOwner)) {
        integ->Parametros.SetValue("dados", crypto::Base64Encode(EnvelopeSoap));
        integ->Enviar(true);
        const TStrings& r = integ->Respostas;
        if (r.Count() < 2) throw EFiscDFeException("Resposta do Integrador inválida");
        // Two to five lines are a refusal in the third line (two lines
        // carry none).
        if (r.Count() < 6) throw EFiscDFeException(r.Count() > 2 ? r[2] : "Resposta do Integrador inválida");
        // The answer is the seventh line; six lines bring none.
        std::string linha = r.Count() > 6 ? r[6] : std::string();
        if (crypto::IsBase64(linha)) {
          auto d = crypto::Base64Decode(linha);
          RetornoWS = d ? *d : linha;
        } else {
          RetornoWS = linha;
        }
      } else {
        try {
          RetornoWS = ssl.Enviar(EnvelopeSoap, URL, SoapAction, MimeType, AuthorizationHeader, ValidateReturnCode);
        } catch (...) {
          // The codes are copied before the exception leaves, because the outer handler passes
          // them to OnTransmitError and looks for the timeout code in interno.
          http = ssl.HTTPResultCode();
          interno = ssl.InternalErrorCode();
          throw;
        }
        http = ssl.HTTPResultCode();
        interno = ssl.InternalErrorCode();
      }
    } catch (const std::exception&) {
      if (FPDFeOwner.OnTransmitError)
        FPDFeOwner.OnTransmitError(http, interno, URL, EnvelopeSoap, SoapAction, retentar, tratado);
      // In a do-while, continue goes to the condition, so retentar starts another round, and it
      // wins over tratado. With tratado alone the loop ends without an exception, and Executar
      // goes on to TratarResposta with whatever RetornoWS holds.
      if (retentar) continue;
      if (tratado) break;
      if (interno == 10060) throw EFiscDFeExceptionTimeOut("Connection Time Out");
      throw;
    }
  } while (retentar);
}

bool TDFeWebService::TratarResposta() {
  GerarException("TratarResposta não implementado para: " + ClassName());
  return false;
}

void TDFeWebService::VerificarSemResposta() {
  if (!RetWS.empty()) return;
  std::string m = "Erro ao obter resposta do webservice.";
  // The answer follows the message; an outside answer can be megabytes, so
  // the message carries its start (the whole stays in RetornoWS).
  if (!RetornoWS.empty()) m += "\r\n" + texto::AnswerExcerpt(RetornoWS);
  throw EFiscDFeException(m);
}

std::string TDFeWebService::GetUrlWsdl() { return FPDFeOwner.GetNameSpaceURI() + "/wsdl/"; }

void TDFeWebService::AssinarXML(const std::string& ConteudoXML, const std::string& docElement,
                                const std::string& infElement, const std::string& MsgErro,
                                const std::string& SignatureNode, const std::string& SelectionNamespaces,
                                const std::string& IdSignature) {
  try {
    // DadosMsg changes only when signing succeeds; on failure it keeps its former content, and
    // MsgErro, if given, is put ahead of the signer's own message.
    DadosMsg = FPDFeOwner.SSL().Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces,
                                        IdSignature);
  } catch (const std::exception& e) {
    GerarException(MsgErro.empty() ? std::string(e.what()) : MsgErro + "\r\n" + e.what());
  }
}

std::string TDFeWebService::GerarCabecalhoSoap() {
  std::string versao = GerarVersaoDadosSoap();
  return GerarUFSoap() + versao;
}

std::string TDFeWebService::GerarVersaoDadosSoap() {
  GerarException("GerarVersaoDadosSoap não implementado para: " + ClassName());
  return {};
}

std::string TDFeWebService::GerarUFSoap() {
  return "<cUF>" + std::to_string(FPConfiguracoes.WebServices().UFCodigo()) + "</cUF>";
}

// Local time to the second, 14 digits. SalvarEnvio and SalvarResposta each ask for it, so the
// request and reply files of one call can carry different prefixes.
std::string TDFeWebService::GerarPrefixoArquivo() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[20];
  std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
  return buf;
}

void TDFeWebService::ConfigurarOpcoesXmlWriter(TFiscXmlWriterOptions& o) {
  TGeralConf& g = FPConfiguracoes.Geral();
  o.SetFormatoAlerta(g.FormatoAlerta());
  o.SetRetirarAcentos(g.RetirarAcentos);
  o.SetRetirarEspacos(g.RetirarEspacos);
  o.SetIdentarXML(g.IdentarXML);
  o.SetQuebraLinha(FPConfiguracoes.WebServices().QuebradeLinha);
  // This one is not part of o: it changes the shared time zone setting, which stays in force for
  // later code too.
  FiscUtil::DateTime::TimeZoneConfGlobal() = FPConfiguracoes.WebServices().TimeZoneConf;
}

bool TDFeWebService::Executar() {
  GerarLog("Inicio " + ClassName(), false);
  InicializarServico();
  bool result = false;
  // Declared after InicializarServico, so a failure there skips FinalizarServico, while later
  // exits, by return or by exception, run it. As this is a destructor, an exception let out of
  // FinalizarServico would end the program.
  struct Finaliza {
    TDFeWebService* s;
    ~Finaliza() { s->FinalizarServico(); }
  } finaliza{this};
  DefinirDadosMsg();
  if (IntegradorDe(FPDFeOwner)) DefinirParamsIntegrador();
  DefinirEnvelopeSoap();
  SalvarEnvio();
  try {
    EnviarDados();
    // The inner try covers the steps after the exchange: if reading the reply fails, the log and
    // the reply are still saved before the exception goes on. A failure in EnviarDados skips this
    // saving.
    try {
      result = TratarResposta();
      if (FPDFeOwner.OnTransmitted) FPDFeOwner.OnTransmitted(EnvelopeSoap, FPDFeOwner.SSL().HTTPResultCode());
    } catch (...) {
      GerarLog(GerarMsgLog());
      SalvarResposta();
      throw;
    }
    GerarLog(GerarMsgLog());
    SalvarResposta();
  } catch (const EFiscDFeException& e) {
    // A log handler that marks the error as handled turns it into a plain false; otherwise the
    // same exception goes on to the caller. Other exceptions go to the owner's GerarException with
    // the text of GerarMsgErro.
    bool tratado = false;
    FPDFeOwner.FazerLog(std::string("ERRO: ") + e.what(), tratado);
    if (!tratado) throw;
    return false;
  } catch (const std::exception& e) {
    result = false;
    FPDFeOwner.GerarException(GerarMsgErro(e), &e);
  }
  return result;
}

}  // namespace quinvo::dfe
