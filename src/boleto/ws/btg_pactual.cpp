#include "boleto/ws/btg_pactual.h"

#include <cmath>

#include "boleto/ws/bank_text.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "platform/base/session_date.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;

namespace {

constexpr const char* kApi = "https://api.empresas.btgpactual.com";
constexpr const char* kApiSandbox = "https://api.sandbox.empresas.btgpactual.com";
constexpr const char* kId = "https://id.btgpactual.com";
constexpr const char* kIdSandbox = "https://id.sandbox.btgpactual.com";

// A date the title does not hold goes out as zeros, not as 1899-12-30.
std::string Iso(TFiscData d) { return DateOrZeros(d, "yyyy-mm-dd"); }

// A filter date as the system's short date; one the filter does not hold as
// zeros in that form.
std::string DataCurta(TFiscData d) {
  if (std::floor(d) < 1) return ZeroDigits(convert::FormatSessionShortDate(Date::FromSerial(1)));
  return convert::FormatSessionShortDate(Date::FromSerial(static_cast<int64_t>(std::floor(d))));
}

struct TipoJuros {
  TFiscCodigoJuros codigo;
  const char* tipo;
};
constexpr TipoJuros kJuros[] = {{TFiscCodigoJuros::cjValorDia, "FIXED_VALUE"},
                                {TFiscCodigoJuros::cjValorMensal, "FIXED_VALUE"},
                                {TFiscCodigoJuros::cjIsento, "NOT_APPLICABLE"},
                                {TFiscCodigoJuros::cjTaxaMensal, "PERCENTAGE"},
                                {TFiscCodigoJuros::cjTaxaDiaria, "PERCENTAGE"}};

ojson Juros(const TFiscTitulo& t) {
  std::string tipo = "NOT_APPLICABLE";
  for (const TipoJuros& j : kJuros)
    if (j.codigo == t.CodigoMoraJuros) tipo = j.tipo;
  ojson j;
  j["arrears"] = {{"value", t.ValorMoraJuros}, {"type", tipo}};
  if (t.PercentualMulta > 0)
    j["value"] = t.PercentualMulta;
  else
    j["value"] = "0.00";
  j["type"] = t.MultaValorFixo ? "FIXED_VALUE" : "PERCENTAGE";
  return j;
}

ojson Descontos(const TFiscTitulo& t) {
  ojson d = ojson::array();
  const std::pair<TFiscData, TFiscMoeda> lista[] = {
      {t.DataDesconto, t.ValorDesconto}, {t.DataDesconto2, t.ValorDesconto2}, {t.DataDesconto3, t.ValorDesconto3}};
  for (const auto& [data, valor] : lista)
    if (data > 0) d.push_back({{"value", Valor(valor)}, {"type", "FIXED_VALUE"}, {"dueDate", Iso(data)}});
  return d;
}

}  // namespace

TBoletoW_BTGPactual::TBoletoW_BTGPactual(TBoletoWSDispatcher& ws) : TBoletoWSREST(ws) {
  FPAccept.clear();
  const TFiscWebService& c = Boleto().Configuracoes.WebService;
  FOAuth->URL().URLProducao() = wstexto::Host(c, "btg.id", kId) + "/oauth2/token";
  FOAuth->URL().URLHomologacao() = FOAuth->URL().URLSandBox() = wstexto::Host(c, "btg.id.sandbox", kIdSandbox) + "/oauth2/token";
  FOAuth->SetPayload(true);
  FOAuth->SetExigirClientSecret(false);
}

void TBoletoW_BTGPactual::MontarParamsOAuth() {
  FParamsOAuth = "grant_type=authorization_code&response_type=code&client_id=" +
                 PercentEncode(Boleto().Cedente.CedenteWS.ClientID) + "&prompt=login HTTP/1.1";
}

std::string TBoletoW_BTGPactual::ObterTokenAutenticacao() {
  FOAuth->SetPayload(true);
  return TBoletoWSREST::ObterTokenAutenticacao();
}

void TBoletoW_BTGPactual::DefinirAuthorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao(); }

void TBoletoW_BTGPactual::GerarHeader() {
  ClearHeaderParams();
  AddHeaderParam("Accept-Encoding", "gzip, deflate, compress");
  DefinirContentType();
}

std::string TBoletoW_BTGPactual::IdBoleto() const {
  const std::string id = FTitulo ? FTitulo->NossoNumeroCorrespondente : std::string();
  if (text::Trim(id).empty()) throw EFiscBoletoWSException(ClassName() + " Informe o id do boleto no banco em NossoNumeroCorrespondente.");
  return PercentEncode(id);
}

void TBoletoW_BTGPactual::DefinirURL() {
  const TFiscWebService& c = Boleto().Configuracoes.WebService;
  FPURL->URLProducao() = wstexto::Host(c, "btg.api", kApi) + "/v1/bank-slips";
  FPURL->URLHomologacao() = FPURL->URLSandBox() = wstexto::Host(c, "btg.api.sandbox", kApiSandbox) + "/v1/bank-slips";
  const std::string conta = "?accountId=" + PercentEncode(Boleto().Cedente.Convenio);
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpInclui: FPURL->SetPathURI("/" + conta); break;
    case TOperacao::tpAltera:
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar: FPURL->SetPathURI("/" + IdBoleto() + "/" + conta); break;
    case TOperacao::tpConsulta: FPURL->SetPathURI("/" + conta + "&" + ConsultaLista()); break;
    default: OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  }
}

std::string TBoletoW_BTGPactual::Registro() const {
  TFiscTitulo& t = *FTitulo;
  ojson j;
  j["amount"] = Valor(t.ValorDocumento);
  j["dueDate"] = Iso(t.Vencimento);
  if (t.DataLimitePagto > 0) j["overDueDate"] = Iso(t.DataLimitePagto);
  j["referenceNumber"] = t.SeuNumero;
  std::string descricao;
  for (const std::string& l : t.Mensagem) descricao += (descricao.empty() ? "" : "\r\n") + l;
  descricao = text::Trim(descricao);
  if (!descricao.empty()) j["description"] = descricao;
  const std::string cep = text::FitLeft(text::OnlyDigits(t.Sacado.CEP), 8);
  j["payer"] = {{"name", text::Trim(t.Sacado.NomeSacado)},
                {"taxId", wstexto::Documento(t.Sacado.CNPJCPF)},
                {"address",
                 {{"zipCode", cep.substr(0, 5) + "-" + cep.substr(5)},
                  {"city", t.Sacado.Cidade},
                  {"state", t.Sacado.UF},
                  {"street", t.Sacado.Logradouro},
                  {"number", t.Sacado.Numero}}}};
  if (t.Parcela < 1) t.Parcela = 1;
  j["installments"] = t.Parcela;
  j["interests"] = Juros(t);
  const ojson d = Descontos(t);
  if (t.ValorDesconto > 0 && !d.empty()) j["discounts"] = d;
  j["ourNumber"] = t.SeuNumero;
  j["pixInfo"] = {{"generateEmbeddedQrCode", Boleto().Cedente.CedenteWS.IndicadorPix}};
  return j.dump();
}

std::string TBoletoW_BTGPactual::Alteracao() const {
  const TFiscTitulo& t = *FTitulo;
  // A change that carries neither an amount nor a due date is no change.
  if (t.ValorDocumento <= 0 && t.Vencimento <= 0)
    throw EFiscBoletoWSException(ClassName() + " Alteração sem valor nem vencimento do título.");
  ojson j;
  j["amount"] = Valor(t.ValorDocumento);
  j["dueDate"] = Iso(t.Vencimento);
  j["interests"] = Juros(t);
  j["discounts"] = Descontos(t);
  return j.dump();
}

// The list filter: page size, page, situation and the periods set, the
// dates in the system's short date form.
std::string TBoletoW_BTGPactual::ConsultaLista() const {
  const TFiscBoletoWSFiltroConsulta& f = Boleto().Configuracoes.WebService.Filtro;
  std::vector<std::string> itens = {"limit=1000"};
  if (f.indiceContinuidade > 0) itens.push_back("limit=" + std::to_string(f.indiceContinuidade));
  switch (f.indicadorSituacao) {
    case TFiscIndicadorSituacaoBoleto::isbAberto: itens.push_back("status=CREATED"); break;
    case TFiscIndicadorSituacaoBoleto::isbBaixado: itens.push_back("status=PAID"); break;
    case TFiscIndicadorSituacaoBoleto::isbCancelado: itens.push_back("status=CANCELED"); break;
    default: break;
  }
  const struct {
    const char* inicio;
    const char* fim;
    const TFiscPeriodo& periodo;
  } periodos[] = {{"startDueDate=", "endDueDate=", f.dataVencimento},
                  {"startDate=", "endDate=", f.dataRegistro},
                  {"startPaymentDate=", "endPaymentDate=", f.dataMovimento}};
  for (const auto& p : periodos) {
    if (p.periodo.DataInicio <= 0) continue;
    itens.push_back(p.inicio + PercentEncode(DataCurta(p.periodo.DataInicio)));
    itens.push_back(p.fim + PercentEncode(DataCurta(p.periodo.DataFinal)));
  }
  std::string q;
  for (const std::string& i : itens) q += (q.empty() ? "" : "&") + i;
  return q;
}

void TBoletoW_BTGPactual::GerarDados() {
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  FPDadosMsg.clear();
  if (!FTitulo) {
    // Only the list query goes without a title.
    if (op != TOperacao::tpConsulta) OperacaoNaoImplementada(ClassName(), op);
    FMetodoHTTP = TMetodoHTTP::htGET;
    return;
  }
  const auto semCorpo = [this] {
    (void)IdBoleto();
    return std::string();
  };
  DefinirPedido({
      {TOperacao::tpInclui, TMetodoHTTP::htPOST, [this] { return Registro(); }},
      {TOperacao::tpAltera, TMetodoHTTP::htPUT,
       [this] {
         (void)IdBoleto();
         return Alteracao();
       }},
      {TOperacao::tpBaixa, TMetodoHTTP::htDELETE, semCorpo},
      {TOperacao::tpCancelar, TMetodoHTTP::htDELETE, semCorpo},
      {TOperacao::tpConsulta, TMetodoHTTP::htGET},
  });
}

// ---- answers

namespace {

struct Vazia {
  int status;
  const char* mensagem;
  const char* ocorrencia;
};
constexpr Vazia kVazias[] = {
    {401, "Não autorizado/Autenticado", "401 - Não autorizado/Autenticado"},
    {403, "Não Autorizado", "403 - Não Autorizado"},
    {404, "Informação não encontrada", "404 - Informação não encontrada"},
    {406, "O recurso de destino não possui uma representação atual que seria aceitável",
     "406 - O recurso de destino não possui uma representação atual que seria aceitável"},
    {500, "Erro de Servidor, Aplicação está fora", "500 - Erro de Servidor, Aplicação está fora"},
    {501, "Erro de Servidor, Aplicação está fora",
     "501 - O servidor não oferece suporte à funcionalidade necessária para atender à solicitação"},
};

}  // namespace

bool TRetornoEnvio_BTGPactual::LerRetorno(TFiscBoletoRetornoWS& r) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  AnotarEnvioEOperacao(r);
  const int s = FHTTPResultCode;
  if (FRetWS.empty()) {
    for (const Vazia& v : kVazias)
      if (v.status == s) Rejeicao(r, std::to_string(s), v.mensagem).Ocorrencia = v.ocorrencia;
    return true;
  }
  // An answer that is no JSON leaves the reader with the parser's error.
  json j = json::parse(FRetWS);
  if (!j.is_object()) (void)j.get_ref<const json::array_t&>();
  try {
    // A single object is read as a list of one answer.
    r.JSON = CompactJsonKeepingOrder(FRetWS);
    if (!j.is_array()) j = json::array({j});
    const json& i0 = j.empty() ? Objeto(json::object(), "") : j[0];
    if (s >= 300) {
      const json& erros = Lista(i0, "_errors");
      if (!erros.empty()) {
        r.CodRetorno = Texto(i0, "_errorCode");
        r.MsgRetorno = Texto(i0, "_message");
        for (const json& e : erros) Rejeicao(r, Texto(e, "_code"), Texto(e, "_message")).Campo = Texto(e, "_field");
      }
    }
    if (op == TOperacao::tpInclui && s == 202) {
      TFiscBoletoTituloRet& t = r.DadosRet.TituloRet;
      t.NossoNumero = Texto(i0, "ourNumber") + Texto(i0, "ourNumberDigit");
      t.SeuNumero = Texto(i0, "bankSlipId");
      t.Vencimento = ReadIsoDate(Texto(i0, "dueDate"));
      t.DataDocumento = ReadIsoDate(Texto(i0, "createdAt"));
      t.ValorDocumento = Moeda(i0, "amount");
      t.EstadoTituloCobranca = Texto(i0, "status");
      t.LinhaDig = Texto(i0, "digitableLine");
      t.CodBarras = Texto(i0, "barCode");
      if (!Texto(i0, "correlationId").empty()) t.NossoNumeroCorrespondente = Texto(i0, "correlationId");
      t.EMV = Texto(i0, "pixInfo");
      TFiscBoletoIDBoleto& id = r.DadosRet.IDBoleto;
      id.IDBoleto = t.NossoNumeroCorrespondente;
      id.CodBarras = t.CodBarras;
      id.LinhaDig = t.LinhaDig;
      id.NossoNum = t.NossoNumero;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegistrarBTGPactual() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBTGPactual, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_BTGPactual>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_BTGPactual>(b); }, ""});
}

}  // namespace quinvo::boleto
