#include "boleto/ws/bradesco.h"

#include <chrono>

#include "boleto/core/banco.h"
#include "boleto/core/conversao.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "boleto/ws/valores.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/crypto/crypto.h"
#include "boleto/ws/bradesco_internal.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;
using O = TFiscTipoOcorrencia;

using namespace bradesco_internal;

namespace {

// Production API host (certificate and JWT modes), the sandbox host
// (homologation, certificate mode) and the homologation proxy (JWT mode).
constexpr TEnderecosServico kProducao{"bradesco.api", "https://openapi.bradesco.com.br", "", ""};
constexpr TEnderecosServico kSandbox{"bradesco.sandbox", "", "https://openapisandbox.prebanco.com.br", ""};
constexpr TEnderecosServico kProxy{"bradesco.proxy", "", "https://proxy.api.prebanco.com.br", ""};
constexpr const char* kTokenMtls = "/auth/server-mtls/v2/token";

std::string Endereco(const TFiscWebService& ws, const TEnderecosServico& e) {
  TFiscBoletoWebServiceURL u(ws);
  DefinirEnderecos(u, ws, e);
  return ws.Ambiente == TTipoAmbienteWS::tawsProducao ? u.URLProducao() : u.URLHomologacao();
}

// The paths of the operations, by mode and slip form.
struct TCaminhoBradesco {
  TOperacao operacao;
  bool certificado;
  bool pix;
  const char* caminho;
};
constexpr TCaminhoBradesco kCaminhos[] = {
    {TOperacao::tpInclui, true, true, "/boleto-hibrido/cobranca-registro/v1/gerarBoleto"},
    {TOperacao::tpInclui, true, false, "/boleto/cobranca-registro/v1/cobranca"},
    {TOperacao::tpInclui, false, true, "/v1/boleto-hibrido/registrar-boleto"},
    {TOperacao::tpInclui, false, false, "/v1/boleto-hibrido/registrar-boleto"},
    {TOperacao::tpBaixa, true, true, "/boleto/cobranca-baixa/v1/baixar"},
    {TOperacao::tpBaixa, true, false, "/boleto/cobranca-baixa/v1/baixar"},
    {TOperacao::tpBaixa, false, true, "/v1/boleto/titulo-baixar"},
    {TOperacao::tpBaixa, false, false, "/v1/boleto/titulo-baixar"},
    {TOperacao::tpCancelar, true, true, "/boleto/cobranca-baixa/v1/baixar"},
    {TOperacao::tpCancelar, true, false, "/boleto/cobranca-baixa/v1/baixar"},
    {TOperacao::tpCancelar, false, true, "/v1/boleto/titulo-baixar"},
    {TOperacao::tpCancelar, false, false, "/v1/boleto/titulo-baixar"},
    {TOperacao::tpConsulta, true, true, "/boleto-hibrido/cobranca-lista/v1/listar"},
    {TOperacao::tpConsultaDetalhe, true, true, "/boleto-hibrido/cobranca-consulta-titulo/v1/consultar"},
    {TOperacao::tpConsultaDetalhe, true, false, "/boleto/cobranca-consulta/v1/consultar"},
    {TOperacao::tpConsultaDetalhe, false, true, "/v1/boleto/titulo-consultar"},
    {TOperacao::tpConsultaDetalhe, false, false, "/v1/boleto/titulo-consultar"},
};

// The changes each mode accepts: the kind of path.
enum class Alteracao { Recusada, Baixa, Alterar, Desconto };
Alteracao TipoAlteracao(O oc) {
  switch (oc) {
    case O::toRemessaBaixar: return Alteracao::Baixa;
    case O::toRemessaConcederAbatimento:
    case O::toRemessaCancelarAbatimento:
    case O::toRemessaAlterarVencimento:
    case O::toRemessaProtestar:
    case O::toRemessaCancelarInstrucaoProtesto: return Alteracao::Alterar;
    case O::toRemessaConcederDesconto:
    case O::toRemessaAlterarDesconto: return Alteracao::Desconto;
    default: return Alteracao::Recusada;
  }
}

// A line of the signed text: trimmed, with a line feed when asked.
std::string LinhaAssinatura(const std::string& linha, bool quebra) { return text::Trim(linha) + (quebra ? "\n" : ""); }

}  // namespace

TBoletoW_Bradesco::TBoletoW_Bradesco(TBoletoWSDispatcher& ws, TFiscBoleto& /*AFiscBoleto*/) : TBoletoWSREST(ws) {
  FPAccept = "*/*";
  FOAuth->SetPayload(true);
  FOAuth->SetContentType("application/x-www-form-urlencoded");
  FOAuth->SetAuthorizationType(TpAuthorizationType::atJWT);
}

bool TBoletoW_Bradesco::ModoCertificado() const { return Boleto().Configuracoes.WebService.UseCertificateHTTP; }

void TBoletoW_Bradesco::CarregarCertificados() {
  if (ModoCertificado()) {
    TBoletoWSREST::CarregarCertificados();
    return;
  }
  // JWT mode: no client certificate; the key file signs instead.
  FHTTPSend.CertData.clear(), FHTTPSend.KeyData.clear(), FHTTPSend.CertFile.clear(), FHTTPSend.KeyFile.clear();
  FHTTPSend.PfxData.clear(), FHTTPSend.PfxFile.clear();
}

std::string TBoletoW_Bradesco::BaseAPI() const {
  const TFiscWebService& ws = Boleto().Configuracoes.WebService;
  switch (ws.Ambiente) {
    case TTipoAmbienteWS::tawsProducao: return Endereco(ws, kProducao);
    case TTipoAmbienteWS::tawsHomologacao: return Endereco(ws, ModoCertificado() ? kSandbox : kProxy);
    default: return {};
  }
}

void TBoletoW_Bradesco::MontarParamsOAuth() {
  const TFiscCedenteWS& c = Boleto().Cedente.CedenteWS;
  FParamsOAuth = "grant_type=client_credentials&client_id=" + PercentEncode(c.ClientID) +
                 "&client_secret=" + PercentEncode(c.ClientSecret);
}

std::string TBoletoW_Bradesco::ObterTokenAutenticacao() {
  if (!FOAuth) return {};
  const TFiscWebService& ws = Boleto().Configuracoes.WebService;
  const std::string base = BaseAPI();
  FOAuth->SetPayload(true);
  FOAuth->URL().Clear();
  if (ModoCertificado()) {
    if (!base.empty()) FOAuth->URL().URLProducao() = FOAuth->URL().URLHomologacao() = base + kTokenMtls;
    FOAuth->SetAuthorizationType(TpAuthorizationType::atBearer);
    // The base logs a failed token request and gives an empty token: the
    // request then goes with "Bearer " alone and the bank's refusal is read.
    return TBoletoWSREST::ObterTokenAutenticacao();
  }
  // Now in UTC seconds: the component's clock is local time.
  const DateTime agora = Boleto().Relogio();
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  FUnixTime = std::chrono::duration_cast<std::chrono::seconds>(agora.time_since_epoch()).count() - local.tm_gmtoff;
  const std::string versao =
      ws.Ambiente == TTipoAmbienteWS::tawsHomologacao && Boleto().Cedente.CedenteWS.IndicadorPix ? "1.2" : "1.1";
  const std::string aud = base.empty() ? std::string() : base + "/auth/server/v" + versao + "/token";
  if (!aud.empty()) FOAuth->URL().URLProducao() = FOAuth->URL().URLHomologacao() = aud;
  FOAuth->SetAuthorizationType(TpAuthorizationType::atJWT);
  FOAuth->SetGrantType("urn:ietf:params:oauth:grant-type:jwt-bearer");
  ojson claims;
  claims["aud"] = aud;
  claims["sub"] = text::Trim(Boleto().Cedente.CedenteWS.ClientID);
  claims["iat"] = FUnixTime - 3600;
  claims["exp"] = FUnixTime + 3600;
  claims["jti"] = FUnixTime * 1000;
  claims["ver"] = versao;
  FOAuth->ParamsOAuth = claims.dump();
  FOAuth->ClearHeaderParams()
      .AddHeaderParam("Accept-Encoding", "gzip, deflate, br")
      .AddHeaderParam("Accept-Charset", "UTF-8")
      .AddHeaderParam("Accept", "*/*");
  // A failure goes to the dispatcher, which logs it. A success answer
  // without a token gives an empty one: the request goes with "Bearer "
  // alone and the bank's refusal is read.
  if (FOAuth->GerarToken()) return FOAuth->Token;
  throw EFiscBoletoWSException(ClassName() + "Erro ao gerar token de Autenticação: " + FOAuth->ErroComunicacao());
}

void TBoletoW_Bradesco::DefinirAuthorization() {
  FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao();
}

void TBoletoW_Bradesco::DefinirContentType() {
  FPContentType = FOAuth && !FOAuth->Token.empty() ? "application/json" : "application/x-www-form-urlencoded";
}

void TBoletoW_Bradesco::DefinirURL() {
  const std::string base = BaseAPI();
  FPURL->Clear();
  const TTipoAmbienteWS amb = Boleto().Configuracoes.WebService.Ambiente;
  if (amb == TTipoAmbienteWS::tawsProducao) FPURL->URLProducao() = base;
  if (amb == TTipoAmbienteWS::tawsHomologacao) FPURL->URLHomologacao() = base;
  const bool cert = ModoCertificado();
  const bool pix = Boleto().Cedente.CedenteWS.IndicadorPix;
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  std::string caminho;
  if (op == TOperacao::tpAltera) {
    const Alteracao a = FTitulo ? TipoAlteracao(FTitulo->OcorrenciaOriginal.Tipo) : Alteracao::Recusada;
    if (a == Alteracao::Recusada || (a == Alteracao::Desconto && !(cert && pix)))
      throw std::runtime_error("Tipo de ocorrência não suportado para alteração.");
    if (a == Alteracao::Baixa)
      caminho = cert ? "/boleto/cobranca-baixa/v1/baixar" : "/v1/boleto/titulo-baixar";
    else if (!cert)
      caminho = "/v1/boleto/alterar-titulo";
    else
      caminho = pix ? "/boleto-hibrido/cobranca-alteracao/v1/alteraBoletoConsulta" : "/boleto/cobranca-altera/v1/alterar";
  } else {
    if (op == TOperacao::tpConsulta && !(cert && pix))
      throw std::runtime_error("TpConsulta implementada para Boletos com QrCode, credenciais do Portal Desenv.");
    for (const TCaminhoBradesco& c : kCaminhos)
      if (c.operacao == op && c.certificado == cert && c.pix == pix) caminho = c.caminho;
  }
  FPURL->SetPathURI(caminho);
}

void TBoletoW_Bradesco::GerarHeader() {
  if (ModoCertificado()) {
    ClearHeaderParams();
    AddHeaderParam("Accept-Encoding", "gzip, deflate, compress");
    DefinirContentType();
    return;
  }
  if (FOAuth->Token.empty()) ObterTokenAutenticacao();
  // The time stamp: the token's time in local time with its offset.
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const DateTime hora{std::chrono::milliseconds((FUnixTime + local.tm_gmtoff) * 1000)};
  const std::string carimbo = FormatDateTimePattern(hora, "yyyy-mm-dd") + "T" +
                              FormatDateTimePattern(hora, "hh:nn:ss") + FusoLocal();
  ClearHeaderParams();
  DefinirContentType();
  if (FTitulo) FPKeyUser.clear();
  if (FPDadosMsg.empty()) return;
  const std::string nonce = std::to_string(FUnixTime * 1000);
  const std::string base = BaseAPI();
  std::string caminho = base + FPURL->PathURI();
  if (!base.empty()) {
    const std::string u = text::UpperAscii(caminho), b = text::UpperAscii(base);
    for (size_t p = u.find(b); p != std::string::npos; p = text::UpperAscii(caminho).find(b)) caminho.erase(p, b.size());
  }
  const std::string linhas[] = {conversao::MetodoHTTPToStr(FMetodoHTTP), caminho, "", FPDadosMsg, FOAuth->Token,
                                nonce, carimbo, "SHA256"};
  std::string texto;
  for (size_t i = 0; i < std::size(linhas); ++i) texto += LinhaAssinatura(linhas[i], i + 1 < std::size(linhas));
  fTextoAssinado = texto;
  const std::string chave = LerArquivoLimitado(Boleto().Configuracoes.WebService.ArquivoKEY, 1u << 20);
  AddHeaderParam("X-Brad-Signature", TFiscJWTAuth(chave).Signature(texto));
  AddHeaderParam("X-Brad-Nonce", nonce);
  AddHeaderParam("X-Brad-Timestamp", carimbo);
  AddHeaderParam("X-Brad-Algorithm", "SHA256");
  AddHeaderParam("acess-token", Boleto().Cedente.CedenteWS.ClientID);
  AddHeaderParam("cpf-cnpj", Documento(Boleto().Cedente.CNPJCPF));
}

void RegistrarBradesco() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBradesco, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Bradesco>(d, d.Boleto()); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Bradesco>(b); }, ""});
}

}  // namespace quinvo::boleto
