/*
 * Carries one REST exchange for the bank builders, from prepared body to decoded answer.
 * GerarRemessa runs first and leaves the HTTP method and FPDadosMsg behind; Enviar then fills
 * proxy, authorization, URL, content type and certificate, and EnviarRequisicao copies those
 * members into FHTTPSend. The answer text ends in FRetornoWS and the status in the dispatcher's
 * return object, which decides Enviar's result. Bank classes supply the steps by overriding them,
 * and four of the base versions just throw. On the way back, TRetornoEnvioREST picks the title
 * reader or the list reader.
 */
#include "boleto/ws/rest.h"

#include "boleto/core/conversao.h"
#include "boleto/ws/oauth.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"

namespace quinvo::boleto {

TBoletoWSREST::TBoletoWSREST(TBoletoWSDispatcher& ABoletoWS) : TBoletoWSClass(ABoletoWS) { FTipoRegistro = "json"; }

// The base does not empty FPDadosMsg, so a GerarDados override has to clear or replace it, or the
// body of an earlier call is returned and sent again.
std::string TBoletoWSREST::GerarRemessa() {
  FHTTPSend.Headers.clear();
  GerarHeader();
  GerarDados();
  return FPDadosMsg;
}

void TBoletoWSREST::DefinirAuthorization() { throw EFiscBoletoWSException(NaoImplementado(ClassName(), "Authorization")); }
void TBoletoWSREST::DefinirContentType() {
  // A content type already set is kept, so the XML default reaches just those builders that
  // neither set nor override it.
  if (FPContentType.empty()) FPContentType = "text/xml; charset=utf-8";
}
void TBoletoWSREST::DefinirURL() { throw EFiscBoletoWSException(NaoImplementado(ClassName(), "DefinirURL")); }
void TBoletoWSREST::GerarHeader() { throw EFiscBoletoWSException(NaoImplementado(ClassName(), "GerarHeader")); }
void TBoletoWSREST::GerarDados() { throw EFiscBoletoWSException(NaoImplementado(ClassName(), "GerarDados")); }

void TBoletoWSREST::DefinirPedido(std::initializer_list<TPedidoOperacao> pedidos) {
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  for (const TPedidoOperacao& p : pedidos) {
    if (p.operacao != op) continue;
    FMetodoHTTP = p.metodo;
    // Without a title the body function is skipped unless semTitulo is set. FPDadosMsg then keeps
    // its old text, which is why builders clear it before calling here.
    if (p.corpo && (FTitulo || p.semTitulo)) FPDadosMsg = p.corpo();
    return;
  }
  OperacaoNaoImplementada(ClassName(), op);
}

void TBoletoWSREST::MontarParamsOAuth() {
  CarregarCertificados();
  FParamsOAuth = "grant_type=" + FOAuth->GrantType() + "&scope=" + FOAuth->Scope();
}

std::string TBoletoWSREST::ObterTokenAutenticacao() {
  if (!FOAuth) return {};
  FBoletoWS.DoLog("Autenticando Token... ", TNivelLog::logSimples);
  MontarParamsOAuth();
  // The token client works from its own ParamsOAuth, so the string has to be handed over before
  // GerarToken.
  FOAuth->ParamsOAuth = FParamsOAuth;
  // The token client's own errors pass through; a refusal without one is
  // logged and the request goes on without a token.
  if (FOAuth->GerarToken()) return FOAuth->Token;
  FBoletoWS.DoLog("Erro ao gerar token de Autenticação: " + FOAuth->ErroComunicacao(), TNivelLog::logSimples);
  return {};
}

// The unnamed flag has no effect: each call forces a new token. Both output parameters are written
// even when no token came, so callers go by the return value.
bool TBoletoWSREST::NovoTokenAutenticacao(std::string& token, TFiscData& validade, bool) {
  FOAuth->ForceNewToken();
  const std::string obtido = ObterTokenAutenticacao();
  token = FOAuth->Token;
  validade = FOAuth->Expire();
  return !obtido.empty();
}

void TBoletoWSREST::DefinirProxy() {
  CarregarProxy(FHTTPSend, Boleto().Configuracoes.WebService);
}

// Copies the configured certificate fields, empty ones included, into the dispatcher's own
// settings and loads the TLS identity from there. A field emptied in the configuration is
// therefore emptied here on the next call.
void TBoletoWSREST::CarregarCertificados() {
  const TFiscWebService& componente = Boleto().Configuracoes.WebService;
  TFiscWebService& proprias = FBoletoWS;
  proprias.Senha = componente.Senha;
  proprias.DadosPFX = componente.DadosPFX;
  proprias.ChavePrivada = componente.ChavePrivada;
  proprias.Certificado = componente.Certificado;
  proprias.ArquivoPFX = componente.ArquivoPFX;
  proprias.ArquivoKEY = componente.ArquivoKEY;
  proprias.ArquivoCRT = componente.ArquivoCRT;
  CarregarIdentidadeTLS(FHTTPSend, proprias);
}

bool TBoletoWSREST::Enviar() {
  TRetornoEnvioClass& ret = *FBoletoWS.RetornoBancoWS();
  // Runs on success and on failure alike. It empties FPURL, so a second Enviar depends on
  // DefinirURL building the address again.
  auto fechar = [&] {
    FBoletoWS.DoLog("Retorno Envio: " + ClassName(), TNivelLog::logSimples);
    FBoletoWS.DoLog("Código do Envio: " + std::to_string(ret.FHTTPResultCode) + " " + FHTTPSend.Protocol + " " +
                        FHTTPSend.ResultString(),
                    TNivelLog::logSimples);
    // The same 200 to 207 range decides the return value below; the two tests have to change
    // together.
    if (ret.FHTTPResultCode < 200 || ret.FHTTPResultCode > 207)
      FBoletoWS.DoLog("Retorno Envio: " +
                          (ret.FCodRetorno > 0 ? "\r\nErrorCode=" + std::to_string(ret.FCodRetorno) : std::string()) +
                          "\r\nResult=" + FRetornoWS,
                      TNivelLog::logParanoico);
    else
      FBoletoWS.DoLog("Retorno Envio: " + FRetornoWS, TNivelLog::logParanoico);
    FBoletoWS.DoLog("Cookies:", TNivelLog::logParanoico);
    FBoletoWS.DoLog(FHTTPSend.Cookies(), TNivelLog::logParanoico);
    FBoletoWS.DoLog(FHTTPSend.CertFile, TNivelLog::logParanoico);
    FBoletoWS.DoLog(FHTTPSend.KeyFile, TNivelLog::logParanoico);
    FBoletoWS.DoLog("Header:", TNivelLog::logParanoico);
    FBoletoWS.DoLog(FHTTPSend.HeadersText(), TNivelLog::logParanoico);
    FPURL->Clear();
  };
  try {
    // Cleared before a step can throw, because fechar logs this object's status on the failure
    // path too.
    ret.Clear();
    DefinirProxy();
    DefinirAuthorization();
    DefinirURL();
    DefinirContentType();
    CarregarCertificados();
    FBoletoWS.DoLog("Comando Enviar: " + ClassName(), TNivelLog::logSimples);
    FBoletoWS.DoLog("Comando Enviar: " + FPDadosMsg, TNivelLog::logSimples);
    EnviarRequisicao();
  } catch (...) {
    fechar();
    throw;
  }
  fechar();
  return ret.FHTTPResultCode >= 200 && ret.FHTTPResultCode <= 207;
}

void TBoletoWSREST::EnviarRequisicao() {
  TRetornoEnvioClass& ret = *FBoletoWS.RetornoBancoWS();
  FHTTPSend.Clear();
  FHTTPSend.TimeOut = Boleto().Configuracoes.WebService.TimeOut;
  if (!FPAccept.empty()) FHTTPSend.Headers.push_back("Accept: " + FPAccept);
  // These three hold whole header lines, name included, such as "Authorization: Bearer ...".
  // FPAccept holds just the value and gets its name above.
  for (const std::string* h : {&FPAuthorization, &FPKeyUser, &FPIdentificador})
    if (!h->empty()) FHTTPSend.Headers.push_back(*h);
  for (const std::string& h : FPHeaders) FHTTPSend.Headers.push_back(h);
  for (const auto& [n, v] : FHeaderParamsList) FHTTPSend.Headers.push_back(n + ": " + v);
  FHTTPSend.MimeType = FPContentType;
  FHTTPSend.Body = FPDadosMsg;
  const std::string metodo = conversao::MetodoHTTPToStr(FMetodoHTTP);
  const std::string url = FPURL->GetURL();
  FBoletoWS.DoLog("URL: [" + metodo + "] " + url, TNivelLog::logSimples);
  FBoletoWS.DoLog("Header:\r\n" + FHTTPSend.HeadersText(), TNivelLog::logParanoico);
  FHTTPSend.HTTPMethod(metodo, url);
  const std::string& bruto = FHTTPSend.Resposta.body;
  std::string resposta;
  if (!bruto.empty()) {
    // Compression is recognised from the body's bytes, not from a response header. If unpacking
    // fails or passes the size limit, the raw bytes are kept and the exchange goes on.
    if (codec::DetectPacking(bruto) != codec::Packed::None) {
      try {
        resposta = codec::InflateAuto(bruto, kMaxRespostaBoletoWS);
      } catch (const std::exception&) {
        resposta = bruto;
      }
    } else {
      resposta = bruto;
    }
  }
  FRetornoWS = text::Trim(resposta);
  // The answer read as UTF-8; one that is not (a bank answering in the
  // Windows code page) is taken as its 8-bit text, that code page.
  if (!codec::IsValidUtf8(FRetornoWS)) FRetornoWS = codec::Decode(FRetornoWS, codec::CodePage::Win1252);
  const int status = FHTTPSend.ResultCode();
  // Without an HTTP status the transport error takes its place: status 404 gives 404, while status
  // 0 with LastError 7 gives 7. FHTTPResultCode stays 0 then, so Enviar returns false.
  ret.FCodRetorno = status != 0 ? status : FHTTPSend.LastError();
  ret.FMsg = text::Trim("HTTP_Code=" + std::to_string(status) + " " + FHTTPSend.ResultString() + " " + FRetornoWS) +
             text::Trim("LastError=" + std::to_string(FHTTPSend.LastError()) + " " + FHTTPSend.LastErrorDesc() + " " +
                        FRetornoWS);
  ret.FHTTPResultCode = status;
}

bool TRetornoEnvioREST::RetornoEnvio(int indice) {
  auto& lista = FFiscBoleto->ListadeBoletos();
  // A query can bring back many titles and an empty list has none to fill, so both go to the list
  // reader and indice is ignored.
  if (lista.empty() || FFiscBoleto->Configuracoes.WebService.Operacao == TOperacao::tpConsulta) return LerListaRetorno();
  FFiscTitulo = lista.at(static_cast<size_t>(indice)).get();
  const bool r = LerRetorno(FFiscTitulo->RetornoWeb());
  // Runs after the reader has filled the title, whatever the reader returned.
  FFiscTitulo->LerQrCode();
  return r;
}

}  // namespace quinvo::boleto
