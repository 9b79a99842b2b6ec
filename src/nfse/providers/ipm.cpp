// IPM 1.00 and 1.01: settings, requests, the two multipart transports, the
// answer normalisation and the return steps.
#include "nfse/providers/ipm.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/fisc_nfsex_conversao.h"
#include "nfse/national/danfse.h"
#include "nfse/providers/own_layout_answer_body.h"
#include "nfse/providers/own_layout_answer_root.h"
#include "nfse/providers/own_layout_json_text.h"
#include "nfse/providers/provider_dados.h"
#include "platform/base/datetime.h"
#include "platform/base/text.h"

namespace quinvo::nfse {

using namespace dfe;  // the text helpers, the XML nodes
using nlohmann::json;

namespace {

// The vendor's codes, in their order: the first row of a value is its text;
// reading takes either letter case (the first row's value when none matches).
constexpr TCodigo<TnfseSimNao> kIpmSimNao[] = {{snNao, "0"}, {snSim, "1"}, {snNao, "N"},
                                               {snSim, "S"}, {snNao, "n"}, {snSim, "s"}};
constexpr TCodigo<TnfseSimNaoOpc> kIpmSimNaoOpc[] = {{snoNao, "0"}, {snoSim, "1"}, {snoNao, "N"}, {snoSim, "S"},
                                                     {snoNenhum, ""}, {snoNao, "n"}, {snoSim, "s"}};
constexpr TCodigo<TnfseCondicaoPagamento> kCondicoes[] = {
    {cpAVista, "1"},       {cpAPrazo, "2"},        {cpDeposito, "3"}, {cpNaApresentacao, "4"},
    {cpCartaoDebito, "5"}, {cpCartaoCredito, "6"}, {cpCheque, "7"},   {cpPIX, "8"}};

// The settings a row can say; the signing switches come from the Params.
constexpr std::string_view kAjustesIpm[] = {
    "ModoEnvio=meUnitario",          "ConsultaNFSe=0",
    "DetalharServico=1",             "FormatoArqEnvioSoap=tfaTxt",
    "ImprimirOptanteSN=0",           "CancPreencherMotivo=1",
    "RequerLogin=1",                 "EnviarUnitario=1",
    "ConsultarLote=1",               "ConsultarRps=1",
    "CancelarNfse=1",                "PermiteTagOutrasInformacoes=1",
    "PermiteMaisDeUmServico=1",      "InfElemento.XmlRps=nfse",
    "DocElemento.XmlRps=nfse",       "InfElemento.CancelarNFSe=nfse",
    "DocElemento.CancelarNFSe=nfse", "Validar=0",
    "ConsultarNfse=1",               "ObterDANFSE=1",
};

}  // namespace

// ---- answer normalisation ------------------------------------------------------

namespace ipm {

std::string AjustarRetorno(const std::string& r) {
  if (const size_t p = r.find("<codigo_html>"); p != std::string::npos) return r.substr(0, p) + "</retorno>";
  if (r.find('<') != std::string::npos) return r;
  return "<retorno><mensagem><codigo>999</codigo><Mensagem>" + r + "</Mensagem></mensagem></retorno>";
}

bool TextoDaResposta(const std::string& resposta, std::string& t) {
  if (resposta.find("%PDF-") != std::string::npos) return t = resposta, false;
  t = texto::Utf8Valido(resposta) ? resposta : texto::Win1252ParaUtf8(resposta);
  // The declaration goes where it stands, also after blanks.
  const size_t p = t.find_first_not_of(" \t\r\n");
  if (p != std::string::npos && t.compare(p, 5, "<?xml") == 0)
    if (const size_t f = t.find("?>", p); f != std::string::npos) t.erase(p, f + 2 - p);
  return true;
}

bool RetornoJson(const std::string& t, std::string& codigo, std::string& mensagem) {
  const json j = json::parse(t, nullptr, false);
  if (!j.is_object() || !j.contains("retorno") || !j["retorno"].is_object()) return false;
  codigo = TextoJson(j["retorno"], "code"), mensagem = TextoJson(j["retorno"], "msg");
  return true;
}

std::string NormalizarResposta(const std::string& resposta) {
  std::string t, k, m;
  if (!TextoDaResposta(resposta, t)) return t;
  if (PareceJson(t)) {
    // A JSON "retorno" as one message; a JSON answer without one (the
    // national API's refusals of the DANFSE) passes as it came.
    // The texts' entities decoded before they are escaped for the document:
    // a message holding "&" or "<" stays the vendor's message.
    if (!RetornoJson(t, k, m)) return t;
    const auto texto = [](const std::string& s) { return texto::EscaparXml(TrocarEntidadesHtml(s, true)); };
    return "<retorno><mensagem><codigo>" + texto(ComZeros(texto::TrimFisc(k), 5)) + "</codigo><Mensagem>" + texto(m) +
           "</Mensagem><Correcao></Correcao></mensagem></retorno>";
  }
  std::string r = AjustarRetorno(t);
  if (r.find('<') == std::string::npos || r.find('>') == std::string::npos)
    r = "<retorno><mensagem><codigo></codigo><Mensagem>" + r + "</Mensagem><Correcao></Correcao></mensagem></retorno>";
  r = TextoDecodificado(r);
  r = dfe::RemoverQuebrasDeLinha(dfe::RemoverEspacosEntreTags(r));
  // The decoded text may hold a bare "&" again.
  return texto::TrimFisc(texto::Substituir(r, "&", "&amp;"));
}

}  // namespace ipm

// ---- provider: settings and converters -------------------------------------------

TOwnLayoutProvider::TCodigosProprios TFiscNFSeProviderIPM::CodigosProprios() const {
  return {.simNao = kIpmSimNao, .simNaoOpc = kIpmSimNaoOpc, .condicaoPag = kCondicoes};
}

void TFiscNFSeProviderIPM::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  FConfigAssinar.RpsGerarNFSe = FConfigGeral.Params.ParamTemValor("Assinar", "AssRpsGerarNfse");
  FConfigAssinar.CancelarNFSe = FConfigGeral.Params.ParamTemValor("Assinar", "AssCancelarNfse");
  // The certificate on the connection is chosen again by each call (CriarWebserviceIpm).
  FConfigGeral.UseCertificateHTTP = FConfigAssinar.RpsGerarNFSe || FConfigAssinar.CancelarNFSe;
  FConfigGeral.Autenticacao.RequerCertificado = FConfigGeral.UseCertificateHTTP;
  SetXmlNameSpace("");
  Ajustar(kAjustesIpm);
}

// 1.01 authenticates by its Basic header, never by the certificate on the connection.
void TFiscNFSeProviderIPM101::Configuracao() {
  TFiscNFSeProviderIPM::Configuracao();
  FConfigGeral.UseCertificateHTTP = false;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderIPM101::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_IPM101>(nfse, *this);
}

std::unique_ptr<TNFSeRClass> TFiscNFSeProviderIPM101::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_IPM101>(nfse, *this);
}

// ---- provider: web-service choice ----------------------------------------------

template <class W>
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderIPM::CriarWebserviceIpm(TMetodo m) {
  std::string url = GetWebServiceURL(m);
  ExigirUrl(url, FConfigGeral.Ambiente);
  // The DANFSE is JSON by GET with the certificate on its path (a call made
  // only once its path was prepared); a form goes by POST as an XML
  // service (its copy of the wire is named by what it holds: a form is text).
  const bool danfse = m == tmObterDANFSE;
  FConfigGeral.UseCertificateHTTP = danfse;
  FConfigGeral.UseAuthorizationHeader = !danfse;
  FConfigGeral.FormatoArqEnvioSoap = danfse ? tfaJson : tfaXml;
  if (danfse) {
    url += FPath;
  } else {
    FMethod = "POST";
    if (url.find("?pg=rest") == std::string::npos) url += FpParametro;
  }
  return std::make_unique<W>(FAOwner, m, url, FMethod, danfse ? "application/json" : "text/xml");
}

std::string TFiscNFSeXWebserviceIPM::DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                                                     const std::string& SoapHeader,
                                                     const std::vector<std::string>& namespaces) {
  // The DANFSE's JSON call is no form and carries no body.
  const bool formulario = FMimeType != "application/json";
  std::string envio = TWebserviceIpm::DefinirMsgEnvio(Message, SoapAction, SoapHeader, namespaces);
  return formulario ? texto::Utf8ParaWin1252(envio) : envio;
}

void ipm::CabecalhoBasic(IFiscNFSeX& owner, std::vector<std::string>& headers) {
  IFiscNFSeXProvider* p = owner.Provider();
  if (p && p->ConfigGeral().UseAuthorizationHeader)
    headers.push_back("Authorization: Basic " + AutorizacaoBasic(owner.ConfiguracoesNFSe().Geral().Emitente));
}

void TFiscNFSeXWebserviceIPM101::SetHeaders(std::vector<std::string>& headers) { ipm::CabecalhoBasic(FOwner, headers); }

std::vector<std::string> TFiscNFSeXWebserviceIPM::FormasCredenciais() const {
  std::vector<std::string> formas = TWebserviceIpm::FormasCredenciais();
  const std::string senha = texto::TrimFisc(FOwner.ConfiguracoesNFSe().Geral().Emitente.WSSenha);
  for (std::string forma : {senha, texto::Utf8ParaWin1252(senha)})
    if (!forma.empty()) formas.push_back(std::move(forma));
  return formas;
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderIPM::CriarWebservice(TMetodo m) {
  return CriarWebserviceIpm<TFiscNFSeXWebserviceIPM>(m);
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderIPM101::CriarWebservice(TMetodo m) {
  return CriarWebserviceIpm<TFiscNFSeXWebserviceIPM101>(m);
}

// ---- provider: requests --------------------------------------------------------

// Every call but the DANFSE takes the suffix of its kind (send and cancel
// "?eletron=1", the queries "?formato_saida=2"), or "?eletron=1" or none as
// the Params say.
void TFiscNFSeProviderIPM::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::ObterDANFSE) {
    FpParametro = s == TServicoNFSe::Emitir || s == TServicoNFSe::CancelaNFSe ? "?eletron=1" : "?formato_saida=2";
    if (FConfigGeral.Params.ParamTemValor("ParametroExtra", "eletron=1")) FpParametro = "?eletron=1";
    if (FConfigGeral.Params.ParamTemValor("ParametroExtra", "nenhum")) FpParametro.clear();
    return TOwnLayoutProvider::Preparar(s, r);
  }
  PrepararObterDANFSE(FAOwner.WebService().ObterDANFSE);
}

void TFiscNFSeProviderIPM::PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) {
  if (ipm::PrepararDanfse(r, FPath)) FMethod = "GET";
}

void TFiscNFSeProviderIPM::AssinarConsultaNFSe(TNFSeWebserviceResponse& r) {
  if (ConsultaNFSeResponse().InfConsultaNFSe().tpConsulta != tcPorCodigoVerificacao)
    TOwnLayoutProvider::AssinarConsultaNFSe(r);
}

void TFiscNFSeProviderIPM::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = p.Xml;
}

namespace {

using TPorRps = TNFSeConsultaNFSeporRpsResponse;
constexpr TExigencia<TPorRps> kExigeRps[] = {
    {"X102", "Número do RPS/DPS não informado.", [](const TPorRps& r) { return r.NumeroRps.empty(); }},
    {"X103", "Série do Rps não informada.", [](const TPorRps& r) { return r.SerieRps.empty(); }},
};
// A request's data x with the issuer's CNPJ and the municipality's TOM
// code; a query of notes has its kind, its checks and the elements of its
// "pesquisa" (the series' element named by the layout).
template <class T>
struct TPedidoIpm {
  const T& i;
  const std::string& cnpj;
  std::string tom;
};
using TPesquisa = TPedidoIpm<TInfConsultaNFSe>;
using TCancela = TPedidoIpm<TInfCancelamento>;
constexpr TExigencia<TPesquisa> kExigeNumero[] = {
    {"X108", "Número da NFSe não informado.", [](const TPesquisa& p) { return p.i.NumeroIniNFSe.empty(); }},
    {"X112", "Série da NFSe não informada.", [](const TPesquisa& p) { return p.i.SerieNFSe.empty(); }},
    {"X121", "Cadastro Econômico não informado.", [](const TPesquisa& p) { return p.i.CadEconomico.empty(); }},
};
constexpr TExigencia<TPesquisa> kExigePeriodo[] = {
    {"X115", "Data Inicial não informada.", [](const TPesquisa& p) { return DataNaoInformada(p.i.DataInicial); }},
    {"X116", "Data Final não informada.", [](const TPesquisa& p) { return DataNaoInformada(p.i.DataFinal); }},
    {"X130", "Emitente.CNPJ não informado.", [](const TPesquisa& p) { return p.cnpj.empty(); }},
};
constexpr TExigencia<TPesquisa> kExigeVerificacao[] = {
    {"X117", "Código de Verificação/Validação não informado.",
     [](const TPesquisa& p) { return p.i.CodVerificacao.empty(); }},
};
using TPedidoRps = TPedidoIpm<TPorRps>;
constexpr TElementoMsg<TPedidoRps> kPorRps[] = {
    {"cidade", [](const TPedidoRps& p) -> std::string { return p.tom; }},
    {"serie_rps", [](const TPedidoRps& p) -> std::string { return texto::SomenteNumeros(p.i.SerieRps); }},
    {"numero_rps", [](const TPedidoRps& p) -> std::string { return texto::SomenteNumeros(p.i.NumeroRps); }},
};
// 1.00 asks in its own "consulta_rps"; 1.01 in the "pesquisa" of an "nfse".
constexpr TElementoMsg<TPedidoRps> kPesquisaRps[] = {{"pesquisa", nullptr, kPorRps}};
constexpr TElementoMsg<TPedidoRps> kConsultaRps100[] = {{"consulta_rps", nullptr, kPorRps}};
constexpr TElementoMsg<TPedidoRps> kConsultaRps101[] = {{"nfse", nullptr, kPesquisaRps}};
constexpr TElementoMsg<TPesquisa> kPorNumero100[] = {
    {"numero", [](const TPesquisa& p) -> std::string { return texto::SomenteNumeros(p.i.NumeroIniNFSe); }},
    {"serie", [](const TPesquisa& p) -> std::string { return texto::SomenteNumeros(p.i.SerieNFSe); }},
    {"cadastro", [](const TPesquisa& p) -> std::string { return texto::SomenteNumeros(p.i.CadEconomico); }},
};
constexpr TElementoMsg<TPesquisa> kPorNumero101[] = {
    {"numero", [](const TPesquisa& p) -> std::string { return texto::SomenteNumeros(p.i.NumeroIniNFSe); }},
    {"serie_nfse", [](const TPesquisa& p) -> std::string { return texto::SomenteNumeros(p.i.SerieNFSe); }},
    {"cadastro", [](const TPesquisa& p) -> std::string { return texto::SomenteNumeros(p.i.CadEconomico); }},
};
constexpr TElementoMsg<TPesquisa> kPorPeriodo[] = {
    {"data_fato_gerador_inicial",
     [](const TPesquisa& p) -> std::string { return texto::FormatarDataHora(p.i.DataInicial, "dd/mm/yyyy"); }},
    {"data_fato_gerador_final",
     [](const TPesquisa& p) -> std::string { return texto::FormatarDataHora(p.i.DataFinal, "dd/mm/yyyy"); }},
    {"cpfcnpj", [](const TPesquisa& p) -> std::string { return p.cnpj; }},
    {"tipo_servico", [](const TPesquisa&) -> std::string { return "1"; }},
};
constexpr TElementoMsg<TPesquisa> kPorCodigo[] = {
    {"codigo_autenticidade", [](const TPesquisa& p) -> std::string { return p.i.CodVerificacao; }},
};
struct TTipoPesquisaIpm {
  TtpConsulta tipo;
  std::span<const TExigencia<TPesquisa>> exige;
  std::span<const TElementoMsg<TPesquisa>> v100, v101;
};
constexpr TTipoPesquisaIpm kPesquisas[] = {
    {tcPorNumero, kExigeNumero, kPorNumero100, kPorNumero101},
    {tcPorPeriodo, kExigePeriodo, kPorPeriodo, kPorPeriodo},
    {tcPorCodigoVerificacao, kExigeVerificacao, kPorCodigo, kPorCodigo},
};
constexpr TExigencia<TInfCancelamento> kExigeCancelamento[] = {
    {"X108", "Número da NFSe não informado.", [](const TInfCancelamento& i) { return i.NumeroNFSe.empty(); }},
    {"X112", "Série da NFSe não informada.", [](const TInfCancelamento& i) { return i.SerieNFSe.empty(); }},
    {"X110", "Motivo do Cancelamento não informado.", [](const TInfCancelamento& i) { return i.MotCancelamento.empty(); }},
};
// The cancellation's issuer (the letters and digits of its CNPJ); the request
// of the note (and of its substitute) of the "solicitacao_cancelamento"; the
// "nf" of a direct cancellation.
constexpr TElementoMsg<TCancela> kPrestadorCancela[] = {
    {"cpfcnpj", [](const TCancela& p) -> std::string { return texto::LetrasENumerosMaiusculas(p.cnpj); }},
    {"cidade", [](const TCancela& p) -> std::string { return p.tom; }},
};
constexpr TElementoMsg<TCancela> kSubstituta[] = {
    {"numero", [](const TCancela& p) -> std::string { return p.i.NumeroNFSeSubst; }},
    {"serie", [](const TCancela& p) -> std::string { return p.i.SerieNFSeSubst; }},
};
constexpr TElementoMsg<TCancela> kSolicitacao[] = {
    {"numero", [](const TCancela& p) -> std::string { return p.i.NumeroNFSe; }},
    {"serie", [](const TCancela& p) -> std::string { return p.i.SerieNFSe; }},
    {"observacao", [](const TCancela& p) -> std::string { return p.i.MotCancelamento; }},
    {"substituta", nullptr, kSubstituta, [](const TCancela& p) { return !p.i.NumeroNFSeSubst.empty(); }},
};
constexpr TElementoMsg<TCancela> kDocumentosCancela[] = {{"nfse", nullptr, kSolicitacao}};
constexpr TElementoMsg<TCancela> kSolicitacaoCancela[] = {
    {"prestador", nullptr, kPrestadorCancela},
    {"documentos", nullptr, kDocumentosCancela},
};
constexpr TElementoMsg<TCancela> kPedidoSolicitacao[] = {{"solicitacao_cancelamento", nullptr, kSolicitacaoCancela}};
constexpr TElementoMsg<TCancela> kNfCancela100[] = {
    {"numero", [](const TCancela& p) -> std::string { return p.i.NumeroNFSe; }},
    {"situacao", [](const TCancela&) -> std::string { return "C"; }},
    {"observacao", [](const TCancela& p) -> std::string { return p.i.MotCancelamento; }},
};
constexpr TElementoMsg<TCancela> kNfCancela101[] = {
    {"numero", [](const TCancela& p) -> std::string { return p.i.NumeroNFSe; }},
    {"serie_nfse", [](const TCancela& p) -> std::string { return p.i.SerieNFSe; }},
    {"situacao", [](const TCancela&) -> std::string { return "C"; }},
    {"observacao", [](const TCancela& p) -> std::string { return p.i.MotCancelamento; }},
};
// The content of a direct cancellation's "nfse": its "nf", then the issuer.
constexpr TElementoMsg<TCancela> kCancela100[] = {{"nf", nullptr, kNfCancela100}, {"prestador", nullptr, kPrestadorCancela}};
constexpr TElementoMsg<TCancela> kCancela101[] = {{"nf", nullptr, kNfCancela101}, {"prestador", nullptr, kPrestadorCancela}};

}  // namespace

void TFiscNFSeProviderIPM::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) return void(r.AdicionarErro("X101", "Número do Protocolo não informado."));
  r.ArquivoEnvio = TagMsg("nfse", TagMsg("pesquisa", ElementoMsg("codigo_autenticidade", r.Protocolo)));
}

void TFiscNFSeProviderIPM::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (!Conferir<TPorRps>(r, kExigeRps, r)) return;
  r.ArquivoEnvio = ElementosMsg<TPedidoRps>(kConsultaRps100, {r, {}, TomDoMunicipio(FAOwner)});
}

void TFiscNFSeProviderIPM101::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (!Conferir<TPorRps>(r, kExigeRps, r)) return;
  r.ArquivoEnvio = ElementosMsg<TPedidoRps>(kConsultaRps101, {r, {}, TomDoMunicipio(FAOwner)});
}

void TFiscNFSeProviderIPM::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const TPesquisa p{r.InfConsultaNFSe(), FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ, {}};
  const auto* k = std::ranges::find(kPesquisas, p.i.tpConsulta, &TTipoPesquisaIpm::tipo);
  // The vendor has no message for another kind: the request goes as it stands.
  if (k == std::end(kPesquisas)) return;
  if (!Conferir<TPesquisa>(r, k->exige, p)) return;
  const auto elementos = FConfigGeral.Versao == ve101 ? k->v101 : k->v100;
  r.ArquivoEnvio = TagMsg("nfse", TagMsg("pesquisa", ElementosMsg<TPesquisa>(elementos, p)));
}

void TFiscNFSeProviderIPM::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& i = r.InfCancelamento();
  if (!Conferir<TInfCancelamento>(r, kExigeCancelamento, i)) return;
  const TCancela c{i, FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ, TomDoMunicipio(FAOwner)};
  if (FConfigGeral.Params.TemParametro("SolicitarCancelamento"))
    return void(r.ArquivoEnvio = ElementosMsg<TCancela>(kPedidoSolicitacao, c));
  const std::string id = FConfigAssinar.CancelarNFSe ? " Id=\"nota\"" : "";
  const auto nfse = FConfigGeral.Versao == ve101 ? std::span(kCancela101) : std::span(kCancela100);
  r.ArquivoEnvio = "<nfse" + id + ">" + ElementosMsg<TCancela>(nfse, c) + "</nfse>";
}

namespace {
constexpr TExigencia<TNFSeObterDANFSEResponse> kExigeChave[] = {
    {"X118", "Chave da NFSe não informada.", [](const TNFSeObterDANFSEResponse& r) { return r.ChaveNFSe.empty(); }},
};
}  // namespace

bool ipm::PrepararDanfse(TNFSeObterDANFSEResponse& r, std::string& path) {
  if (!Conferir<TNFSeObterDANFSEResponse>(r, kExigeChave, r)) return false;
  // The key is a path segment: only its letters and digits.
  path = "/danfse/" + texto::LetrasENumerosMaiusculas(r.ChaveNFSe);
  r.Metodo = tmObterDANFSE;
  r.ArquivoEnvio = path;
  return true;
}

// ---- provider: answers ---------------------------------------------------------

namespace {

// The code and the text of a message that only has its code element, taken
// from that text t: "XSD Error " + its code + the text, either of them
// possibly missing; a code of five digits + " - " + the text, whatever blanks
// stand there; else the first five letters are its code ("00000" when the
// answer's note was issued) and the text is whole, as is a text of up to
// five letters, which is its own code too.
// Characters, not bytes, of a UTF-8 text: `n` characters from the one at
// `de` (0-based), or all from there.
std::string Caracteres(const std::string& t, size_t de, size_t n = std::string::npos) {
  auto byte = [&t](size_t c) {
    size_t k = 0;
    for (size_t i = 0; i < t.size(); ++i)
      if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80 && k++ == c) return i;
    return t.size();
  };
  const size_t b = byte(de);
  const size_t e = n == std::string::npos ? t.size() : byte(de + n);
  return b < e ? t.substr(b, e - b) : std::string();
}

size_t ContaCaracteres(const std::string& t) {
  return static_cast<size_t>(
      std::count_if(t.begin(), t.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::pair<std::string, std::string> CodigoETexto(const std::string& t, bool emitida) {
  const size_t n = ContaCaracteres(t);
  if (n <= 5) return {t, t};
  if (t.rfind("XSD Error", 0) == 0)
    return {n > 10 ? texto::SomenteNumeros(Caracteres(t, 10, 5)) : std::string(),
            texto::TrimFisc(n > 15 ? Caracteres(t, 15) : std::string())};
  const std::string c = texto::TrimFisc(Caracteres(t, 0, 5));
  if (c.empty() || !texto::SomenteDigitos(c)) return {emitida ? "00000" : c, t};
  const std::string m = texto::TrimFisc(Caracteres(t, 5));
  return {c, !m.empty() && m[0] == '-' ? texto::TrimFisc(m.substr(1)) : m};
}

}  // namespace

void TFiscNFSeProviderIPM::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                               const std::string& lista, const std::string& item) {
  // No element is named "": an empty list name reads the messages of raiz itself.
  const TFiscXmlNode* l = Filho(raiz, lista) ? Filho(raiz, lista) : raiz;
  for (const TFiscXmlNode* m : FilhosNomeados(l, item)) {
    const std::string t = Texto(m, "Mensagem");
    const auto [C, M] = t.empty() ? CodigoETexto(Texto(m, "codigo"), Texto(l, "situacao_codigo_nfse") == "1")
                                  : std::pair(Texto(m, "codigo"), t);
    C == "00000" || C == "00001" ? r.AdicionarAlerta(C, M) : r.AdicionarErro(C, M);
  }
}

namespace {

// The data elements of an answer (and the other names the 1.00 query by RPS
// reads) into the response and its summary; the verification code is the
// protocol read again.
using TResposta = TNFSeWebserviceResponse;
using TResumo = TNFSeResumoCollectionItem;
constexpr TDadoResposta<TResposta> kDados[] = {
    {"numero_nfse", &TResposta::NumeroNota, &TResumo::NumeroNota, "numero_nfe"},
    {"serie_nfse", &TResposta::SerieNota, &TResumo::SerieNota, "serie_nfe"},
    {"situacao_codigo_nfse", &TResposta::Situacao, &TResumo::Situacao},
    {"situacao_descricao_nfse", &TResposta::DescSituacao, &TResumo::DescSituacao, "situacao"},
    {"cod_verificador_autenticidade", &TResposta::Protocolo, &TResumo::Protocolo, "codigo_autenticidade"},
    {"cod_verificador_autenticidade", &TResposta::CodigoVerificacao, &TResumo::CodigoVerificacao,
     "codigo_autenticidade"},
};

// The answer's data added to the "nf" of the note's own document.
constexpr TElementoMsg<TResposta> kDadosNf[] = {
    {"cod_verificador_autenticidade", [](const TResposta& r) { return r.Protocolo; }},
    {"link_nfse", [](const TResposta& r) { return r.Link; }},
    {"numero_nfse", [](const TResposta& r) { return r.NumeroNota; }},
    {"serie_nfse", [](const TResposta& r) { return r.SerieNota; }},
    {"data_nfse", [](const TResposta& r) { return texto::FormatarDataHora(r.Data, "dd/mm/yyyy"); }},
    {"hora_nfse", [](const TResposta& r) { return texto::FormatarDataHora(r.Data, "hh:nn:ss"); }},
};

std::string NumeroRps(const TFiscXmlNode* n) { return Texto(Filho(n, "rps"), "nro_recibo_provisorio"); }

}  // namespace

void TFiscNFSeProviderIPM::LerDados(const TFiscXmlNode* n, TNFSeWebserviceResponse& r, const ipm::TRetornoIpm& k,
                                    bool alt) {
  // The data group in its order: number and series, then the date and time
  // (a time whose hours or minutes are no number stops the reading there,
  // seconds that are not count 0), then the rest and the summary.
  TResumo lidos;
  const std::span<const TDadoResposta<TResposta>> dados(kDados);
  LerDadosResposta<TResposta>(n, dados.first(2), r, lidos, alt);
  // An empty date counts as day zero, so a time alone still gives its hours;
  // the conversion's moment stands in only when date and time give nothing.
  const TDateTime d = DataDMALida(Texto(n, "data_nfse"));
  const std::string hora = Texto(n, "hora_nfse");
  auto digitos = [&hora](size_t i) {
    return hora.size() >= i + 2 && std::isdigit(static_cast<unsigned char>(hora[i])) &&
           std::isdigit(static_cast<unsigned char>(hora[i + 1]));
  };
  if (!hora.empty() && !(digitos(0) && digitos(3)))
    throw EConvertError("'" + hora + "' não é uma data e hora válida");
  auto& s = r.Resumos().New();
  LerDadosResposta<TResposta>(n, dados, r, s, alt);
  const TDateTime soma = ComHoraLida(DataNaoInformada(d) ? texto::DataZero() : d, hora);
  r.Data = soma == texto::DataZero() ? TDateTime{} : soma;
  if (alt && r.Data == TDateTime{}) r.Data = DataHora(n, "data_hora_conversao");
  s.Link = r.Link = texto::Substituir(Texto(n, "link_nfse"), "&amp;", "&");
  if (k.chave) r.idNota = Texto(n, "chave_acesso_nfse_nacional");
  if (k.codigo) *k.codigo(r) = r.Protocolo;
  s.Data = r.Data;
}

std::string TFiscNFSeProviderIPM::AdicionarDadosNFSe(const std::string& xml, const TNFSeWebserviceResponse& r) {
  if (xml.empty()) return {};
  dfe::TFiscXmlDocument d;
  d.LoadFromXml(xml);
  TFiscXmlNode* nf = d.Root() ? const_cast<TFiscXmlNode*>(Filho(d.Root(), "nf")) : nullptr;
  if (!nf) return {};
  for (const TElementoMsg<TResposta>& e : kDadosNf) nf->AppendTextElement(e.tag, e.valor(r));
  return d.Root()->OuterXml();
}

void TFiscNFSeProviderIPM::AtualizarNota(const TFiscXmlNode* n, TNFSeWebserviceResponse& r) {
  const std::string rps = NumeroRps(n);
  TNotaFiscal* nota = rps.empty() ? FAOwner.NotasFiscais().FindByNFSe(r.NumeroNota) : NotaDoRps(FAOwner, rps);
  if (!nota && FAOwner.NotasFiscais().Count() > 0) nota = &FAOwner.NotasFiscais().Items(0);
  if (!nota) return;
  // The note's own document with the answer's data in its "nf".
  const std::string x = AdicionarDadosNFSe(!nota->XmlRps.empty() ? nota->XmlRps : nota->XmlNfse(), r);
  if (x.empty()) return;
  TNotaFiscal& n2 = CarregarXmlNfse(nota, x);
  SalvarXmlNfse(n2);
  if (r.Resumos().Count() > 0) r.Resumos()[r.Resumos().Count() - 1].NomeArq = n2.NomeArq;
}

void TFiscNFSeProviderIPM::LerNota(const TFiscXmlNode* n, TNFSeWebserviceResponse& r, const ipm::TRetornoIpm& k) {
  const TFiscXmlNode* nf = Filho(n, "nf");
  // Without "nf": stored without its data, or read as empty, where a list
  // holds it; the answer's one note must have it.
  if (!nf && !k.varias) throw dfe::EFiscDFeException("Elemento nf não encontrado na resposta.");
  if (nf || !k.dataOnlyWithNf) LerDados(nf, r, k, false);
  // Stored in the note of its RPS number, or (without one, unless soRps) of
  // its NFS-e number; else in a new note.
  const std::string rps = NumeroRps(n);
  TNotaFiscal* nota = !rps.empty() || k.soRps ? NotaDoRps(FAOwner, rps) : NotaDaNfse(FAOwner, r.NumeroNota);
  SalvarXmlNfse(CarregarXmlNfse(nota, n->OuterXml()));
}

void TFiscNFSeProviderIPM::LerElementoIpm(const TFiscXmlNode* raiz, const std::string& texto,
                                          TNFSeWebserviceResponse& r, const ipm::TRetornoIpm& k) {
  const TFiscXmlNode* base = Filho(raiz, k.base) ? Filho(raiz, k.base) : raiz;
  LerMensagensRetorno(base, r, "", "mensagem");
  if (k.listaRetorno) LerMensagensRetorno(base, r, "ListaMensagemRetorno", "MensagemRetorno");
  if (texto.find("<nfse>") == std::string::npos) {
    // A flat answer: its data elements (1.00's query by RPS: inside "rps").
    const TFiscXmlNode* rps = k.alternativos ? Filho(raiz, "rps") : nullptr;
    LerDados(rps ? rps : base, r, k, k.alternativos);
    return AtualizarNota(base, r);
  }
  // One note: the root itself.
  if (!k.varias) return LerNota(raiz, r, k);
  const auto nfses = FilhosNomeados(base, "nfse");
  if (k.mensagensDaNota && !nfses.empty()) LerMensagensRetorno(nfses[0], r, "", "mensagem");
  // (The answer's success is the frame's: no error once the step ends.)
  if (nfses.empty() && r.Erros().Count() == 0) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  for (const TFiscXmlNode* n : nfses) LerNota(n, r, k);
}

namespace {

// A service's own verification code, beside the response's.
template <class R>
std::string* CodigoDe(TNFSeWebserviceResponse& r) { return &static_cast<R&>(r).CodigoVerificacao; }

// How each service's answer is read (see ipm::TRetornoIpm): 1.01's query by
// RPS reads as the lot query.
constexpr ipm::TRetornoIpm kRetornoEmitir{.varias = true, .codigo = CodigoDe<TNFSeEmiteResponse>};
constexpr ipm::TRetornoIpm kRetornoLote{.listaRetorno = true, .codigo = CodigoDe<TNFSeConsultaLoteRpsResponse>};
constexpr ipm::TRetornoIpm kRetornoPorRps101{.listaRetorno = true, .codigo = CodigoDe<TNFSeConsultaNFSeporRpsResponse>};
constexpr ipm::TRetornoIpm kRetornoPorRps{
    .alternativos = true, .soRps = true, .codigo = CodigoDe<TNFSeConsultaNFSeporRpsResponse>};
constexpr ipm::TRetornoIpm kRetornoConsulta{.soRps = true, .chave = true};
constexpr ipm::TRetornoIpm kRetornoConsultaResumida{.soRps = true};
constexpr ipm::TRetornoIpm kRetornoCancela{.base = "documentos",
                                           .varias = true,
                                           .mensagensDaNota = true,
                                           .dataOnlyWithNf = true,
                                           .codigo = CodigoDe<TNFSeCancelaNFSeResponse>};

}  // namespace

void TFiscNFSeProviderIPM::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::ObterDANFSE) return TratarRetornoObterDANFSE(FAOwner.WebService().ObterDANFSE);
  TOwnLayoutProvider::TratarRetorno(s, r);
}

void TFiscNFSeProviderIPM::LerRetornoIpm(TNFSeWebserviceResponse& r, const ipm::TRetornoIpm& k) {
  LerRaizDaResposta(r, [&](const TFiscXmlNode* raiz) { LerElementoIpm(raiz, r.ArquivoRetorno, r, k); });
}

void TFiscNFSeProviderIPM::TratarRetornoEmitir(TNFSeEmiteResponse& r) { LerRetornoIpm(r, kRetornoEmitir); }
void TFiscNFSeProviderIPM::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerRetornoIpm(r, kRetornoLote);
}
void TFiscNFSeProviderIPM::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerRetornoIpm(r, kRetornoPorRps);
}
void TFiscNFSeProviderIPM101::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerRetornoIpm(r, kRetornoPorRps101);
}
void TFiscNFSeProviderIPM::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) { LerRetornoIpm(r, kRetornoCancela); }

void TFiscNFSeProviderIPM::LerNFSeCompleta(TNFSeConsultaNFSeResponse& r, const TFiscXmlNode* n) {
  LerNota(n, r, kRetornoConsulta);
}

void TFiscNFSeProviderIPM::LerNFSeResumida(TNFSeConsultaNFSeResponse& r, const TFiscXmlNode* n) {
  LerDados(n, r, kRetornoConsultaResumida, false);
  AtualizarNota(n, r);
}

void TFiscNFSeProviderIPM::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  // A note complete when its text holds "<nfse>", else its data only.
  const auto lerNota = [&](const TFiscXmlNode* n, const std::string& texto) {
    LerMensagensRetorno(n, r, "", "mensagem");
    if (texto.find("<nfse>") != std::string::npos) LerNFSeCompleta(r, n);
    else LerNFSeResumida(r, n);
  };
  if (text::CountOf(r.ArquivoRetorno, "<nfse>") < 2)
    return LerRaizDaResposta(r, [&](const TFiscXmlNode* raiz) { lerNota(raiz, r.ArquivoRetorno); });
  // Notes one after another: read as one list, each note as the answer
  // of one. A failure to read it reaches the caller of the query.
  r.ArquivoRetorno = "<lista_nfse>" + r.ArquivoRetorno + "</lista_nfse>";
  dfe::TFiscXmlDocument d;
  d.LoadFromXml(r.ArquivoRetorno);
  const auto nfses = FilhosNomeados(d.Root(), "nfse");
  if (nfses.empty()) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
  for (const TFiscXmlNode* n : nfses) lerNota(n, n->OuterXml());
}

namespace {

// The keys of a message of a JSON answer of the DANFSE: the capitalised
// ones, else the lower-case ones, each by its code.
constexpr TChavesMensagemJson kChavesDanfse[] = {{"Codigo", "Descricao", "Complemento"},
                                                 {"codigo", "descricao", "complemento"}};

}  // namespace

void ipm::LerErrosJson(const json& j, TNFSeWebserviceResponse& r, const std::string& lista) {
  if (!j.is_object()) return;
  const std::pair<std::string, bool> listas[] = {
      {lista, true}, {"erros", true}, {"erro", true}, {"Alertas", false}, {"alertas", false}};
  for (const auto& [nome, erro] : listas) {
    const auto it = j.find(nome);
    if (it == j.end() || !(it->is_array() || it->is_object())) continue;
    for (const json& o : it->is_array() ? *it : json::array({*it})) {
      if (!o.is_object()) continue;
      std::string codigo, descricao, complemento;
      LerChavesMensagemJson(o, kChavesDanfse, codigo, descricao, complemento);
      if (codigo.empty()) continue;
      erro ? r.AdicionarErro(codigo, descricao, complemento) : r.AdicionarAlerta(codigo, descricao, complemento);
    }
  }
}

void ipm::TratarRetornoDanfse(IFiscNFSeX& owner, TNFSeObterDANFSEResponse& r, bool pdfEmQualquerPonto,
                              const std::function<void(const json&)>& lerErros) {
  if (r.ArquivoRetorno.find("\"title\":\"Not Found\",\"status\":404") != std::string::npos)
    return void(r.AdicionarErro("X214", kSemDanfse));
  // A text that holds a PDF is the printed form, stored as it came.
  if (pdfEmQualquerPonto && r.ArquivoRetorno.find("%PDF-") != std::string::npos)
    return GravarDanfseNFSe(owner, r, r.ChaveNFSe, r.ArquivoRetorno);
  if (lerErros) return LerRespostaDanfse(owner, r, lerErros, true);
  LerRespostaDanfse(owner, r, [&r](const json& j) { LerListasMensagensJson(j, r, kChavesDanfse); }, true);
}

void TFiscNFSeProviderIPM::LerErrosJson(const json& j, TNFSeWebserviceResponse& r, const std::string& lista) {
  ipm::LerErrosJson(j, r, lista);
}

void TFiscNFSeProviderIPM::TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r) {
  ipm::TratarRetornoDanfse(FAOwner, r, true, [&](const json& j) { LerErrosJson(j, r, "Erros"); });
}

}  // namespace quinvo::nfse
