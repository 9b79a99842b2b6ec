/*
 * Builds the requests that create, change, delete and query charges at the Asaas API and reads the
 * answers into the return objects. GerarDados sets the address first and then the method and body.
 * The body of a new charge needs a customer id, so IdCliente sends requests of its own while that
 * body is being built. It uses the key header, which is why Enviar runs GerarHeader before the
 * shared send. On the way back LerRetorno takes a single answer and LerListaRetorno a page of
 * them, and both fill a queried charge through Cobranca.
 */
#include "boleto/ws/asaas.h"

#include <cmath>

#include "boleto/core/banco.h"
#include "boleto/ws/bank_text.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "boleto/ws/valores.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;

namespace {

// The sandbox base already ends in /api and the production one does not, so callers add just the
// part from /v3 on.
constexpr TEnderecosServico kApi{"asaas.api", "https://api.asaas.com", "https://sandbox.asaas.com/api",
                                 "https://sandbox.asaas.com/api"};
// Raised by DefinirURL as EFiscBoletoWSAsaasException and by GerarCobranca as std::runtime_error,
// so a handler has to expect both types.
constexpr const char* kSemId = "Id Asaas não informado na propriedade Nosso Número Correspondente";

std::string Iso(TFiscData d) { return Data(d, "yyyy-mm-dd"); }
// The whole days between two dates, whichever comes first.
long long Dias(TFiscData de, TFiscData ate) { return static_cast<long long>(std::trunc(std::fabs(ate - de))); }

// The same day one calendar month later (the month's last day when it has
// fewer days).
TFiscData UmMesDepois(TFiscData d) {
  // The floor drops a time of day. 31 January 2025 gives month 2, which has 28 days, so 28
  // February; 15 December 2025 gives month 13, which turns into 15 January 2026.
  const Date dia = Date::FromSerial(static_cast<int64_t>(std::floor(d)));
  int a = dia.year, m = dia.month + 1;
  if (m > 12) m = 1, ++a;
  const Date depois{a, m, std::min(dia.day, DaysInMonth(a, m))};
  return static_cast<TFiscData>(depois.Serial());
}

// Bytes that are not valid UTF-8 are taken as Windows-1252, because the JSON parser accepts UTF-8
// alone and would otherwise give up on the whole answer.
std::string Utf8(const std::string& s) { return codec::IsValidUtf8(s) ? s : codec::Decode(s, codec::CodePage::Win1252); }

}  // namespace

TBoletoW_Asaas::TBoletoW_Asaas(TBoletoWSDispatcher& ws) : TBoletoWSREST(ws) {
  FPAccept = "application/json";
  FOAuth->SetAuthorizationType(TpAuthorizationType::atApiKey);
  // The API key stands alone as the credential, so the demand for a client secret is switched off.
  FOAuth->SetExigirClientSecret(false);
}

void TBoletoW_Asaas::GerarHeader() {
  DefinirContentType();
  // Holds the complete header line, name included. DefinirAuthorization reuses it for the charge
  // and IdCliente for its own requests, so it must be set before either of them.
  FPKeyUser = "access_token: " + Boleto().Cedente.CedenteWS.KeyUser;
}

// The query string of one page, at most 100 charges, starting at the filter's offset when that is
// above zero.
std::string TBoletoW_Asaas::GerarConsultaLista() const {
  const TFiscBoletoWSFiltroConsulta& f = Boleto().Configuracoes.WebService.Filtro;
  std::string q = "billingType=BOLETO";
  if (f.indiceContinuidade > 0) q += "&offset=" + std::to_string(static_cast<long long>(f.indiceContinuidade));
  q += "&limit=100";
  const std::pair<const char*, const TFiscPeriodo*> periodos[] = {
      {"dueDate", &f.dataVencimento}, {"paymentDate", &f.dataMovimento}, {"dateCreated", &f.dataRegistro}};
  // The start date alone decides whether a period is sent. %5B and %5D are the encoded square
  // brackets, so a due date from 10 January 2025 goes as dueDate[ge]=2025-01-10.
  for (const auto& [nome, p] : periodos)
    if (p->DataInicio > 0)
      q += std::string("&") + nome + "%5Bge%5D=" + Iso(p->DataInicio) + "&" + nome + "%5Ble%5D=" + Iso(p->DataFinal);
  return q;
}

void TBoletoW_Asaas::DefinirURL() {
  DefinirEnderecos(*FPURL, Boleto().Configuracoes.WebService, kApi, "/v3");
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  // A list query has no title, so the id may be empty here without being an error.
  const std::string id = FTitulo ? text::Trim(FTitulo->NossoNumeroCorrespondente) : std::string();
  const bool porId = op == TOperacao::tpBaixa || op == TOperacao::tpCancelar || op == TOperacao::tpConsultaDetalhe ||
                     op == TOperacao::tpPIXConsultar;
  // These operations name the charge in the path, and an empty id would address the whole
  // /payments collection instead. A change is left out of this check because GerarCobranca makes
  // its own.
  if (porId && FTitulo && id.empty()) throw EFiscBoletoWSAsaasException(kSemId);
  switch (op) {
    case TOperacao::tpInclui: FPURL->SetPathURI("/payments"); break;
    // A change addresses the charge it changes.
    case TOperacao::tpAltera: FPURL->SetPathURI(id.empty() || id == "0" ? "" : "/payments/" + PercentEncode(id)); break;
    // Deleting and reading share one address; the HTTP method chosen in GerarDados tells them
    // apart.
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar:
    case TOperacao::tpConsultaDetalhe: FPURL->SetPathURI("/payments/" + PercentEncode(id)); break;
    case TOperacao::tpPIXConsultar: FPURL->SetPathURI("/payments/" + PercentEncode(id) + "/billingInfo"); break;
    case TOperacao::tpConsulta: FPURL->SetPathURI("/payments?" + GerarConsultaLista()); break;
    default: break;
  }
}

// The payer as a customer of the API: found by CPF/CNPJ or created, over
// the builder's own client (proxy and identity included).
std::string TBoletoW_Asaas::IdCliente() {
  const TFiscSacado& s = FTitulo->Sacado;
  TFiscBoletoWebServiceURL url(Boleto().Configuracoes.WebService);
  DefinirEnderecos(url, Boleto().Configuracoes.WebService, kApi, "/v3/customers");
  const std::string base = url.GetURL();
  DefinirProxy();
  // FHTTPSend is one client reused for the lookup and the creation, so it is cleared before each
  // request; otherwise the key header would be added a second time and the old body could remain.
  auto preparar = [&](const std::string& corpo) {
    FHTTPSend.Clear();
    FHTTPSend.TimeOut = Boleto().Configuracoes.WebService.TimeOut;
    FHTTPSend.Headers.push_back(FPKeyUser);
    FHTTPSend.MimeType = "application/json";
    FHTTPSend.Body = corpo;
  };
  std::string id;
  // The lookup sends the document as the title holds it, percent-encoded, while the creation below
  // reduces it to letters and digits.
  const std::string consulta = base + "?cpfCnpj=" + PercentEncode(s.CNPJCPF);
  preparar("");
  FBoletoWS.DoLog("Comando Enviar: " + ClassName(), TNivelLog::logSimples);
  FBoletoWS.DoLog("Comando Enviar: " + consulta, TNivelLog::logSimples);
  FHTTPSend.HTTPMethod("GET", consulta);
  if (FHTTPSend.ResultCode() == 200 && !FHTTPSend.Resposta.body.empty()) {
    const std::string texto = Utf8(FHTTPSend.Resposta.body);
    FBoletoWS.DoLog("Retorno Envio: " + texto, TNivelLog::logParanoico);
    // With exceptions turned off a malformed text becomes a discarded value instead of throwing,
    // so a bad answer to the lookup does not stop the charge here.
    const json j = json::parse(texto, nullptr, false);
    const json& dados = Lista(j, "data");
    // When several customers share the document, the first one is used.
    if (!dados.empty()) id = Texto(dados[0], "id");
  }
  // Reached when the lookup failed, found nobody or gave no id; in each case a new customer is
  // created.
  if (id.empty()) {
    const ojson novo{{"name", s.NomeSacado},
                     {"cpfCnpj", text::UpperAscii(text::LettersAndDigits(s.CNPJCPF))},
                     {"email", s.Email},
                     {"phone", s.Fone},
                     {"address", s.Logradouro},
                     {"addressNumber", s.Numero},
                     {"complement", s.Complemento},
                     {"province", s.Bairro},
                     {"postalCode", text::OnlyDigits(s.CEP)}};
    preparar(novo.dump());
    FBoletoWS.DoLog("Comando Enviar: " + FHTTPSend.Body, TNivelLog::logSimples);
    FHTTPSend.HTTPMethod("POST", base);
    if (FHTTPSend.ResultCode() == 200 && !FHTTPSend.Resposta.body.empty()) {
      const std::string texto = Utf8(FHTTPSend.Resposta.body);
      FBoletoWS.DoLog("Retorno Envio: " + texto, TNivelLog::logParanoico);
      id = Texto(json::parse(texto, nullptr, false), "id");
    }
  }
  // Without an id the charge still goes, its customer empty: the provider
  // answers why, and its errors come back as rejections.
  return id;
}

// The body of a new or changed charge. It needs FTitulo and also writes to it: an empty number
// becomes "0" and a missing DataBaixa is filled in, and both stay on the title after the call.
std::string TBoletoW_Asaas::GerarCobranca(bool alteracao) {
  TFiscTitulo& t = *FTitulo;
  ojson j;
  if (alteracao) {
    if (text::Trim(t.NossoNumeroCorrespondente).empty()) t.NossoNumeroCorrespondente = "0";
    // "0" marks a charge without an id, so there is nothing to change.
    if (t.NossoNumeroCorrespondente == "0") throw std::runtime_error(kSemId);
    j["id"] = t.NossoNumeroCorrespondente;
  } else {
    if (text::Trim(t.NossoNumero).empty()) t.SetNossoNumero("0");
    const int largura = Boleto().Banco().BancoClass().TamanhoMaximoNossoNum;
    const std::string nn = t.LerNossoNumero();
    // A new charge must carry no number of its own. Zero passes either as "0" or padded to the
    // bank's width: for a width of 11, "00000000000" is accepted and "00000000001" is refused.
    if (nn != "0" && nn != std::string(static_cast<size_t>(std::max(largura, 0)), '0'))
      throw std::runtime_error("Campo NossoNumero é inválido obrigatoriamente deve ser informado valor 0!");
  }
  // The cancellation term further down needs this date. With a due date of 10 January 2025 and no
  // DataBaixa it becomes 10 February, and 31 days are sent.
  if (t.DataBaixa <= 0) t.DataBaixa = UmMesDepois(t.Vencimento);
  // Sends requests and may create a customer, so it waits until the number has passed its check.
  if (!alteracao) j["customer"] = IdCliente();
  j["billingType"] = "BOLETO";
  j["value"] = Valor(t.ValorDocumento);
  j["dueDate"] = Iso(t.Vencimento);
  std::string descricao;
  for (const std::string& l : t.Mensagem) descricao += (descricao.empty() ? "" : "\r\n") + l;
  // Trimmed before the cut, so blanks at the start do not use up the 500 characters.
  descricao = text::Trim(descricao);
  j["description"] = wstexto::Esquerda(descricao, 500);
  j["daysAfterDueDateToRegistrationCancellation"] = Dias(t.Vencimento, t.DataBaixa);
  j["externalReference"] = text::Trim(t.SeuNumero);
  if (t.TipoDesconto != TFiscTipoDesconto::tdNaoConcederDesconto) {
    // Other kinds of discount have no counterpart in this request and leave a null, which raises
    // the error below instead of dropping the discount silently.
    const char* tipo = t.TipoDesconto == TFiscTipoDesconto::tdValorFixoAteDataInformada    ? "FIXED"
                       : t.TipoDesconto == TFiscTipoDesconto::tdPercentualAteDataInformada ? "PERCENTAGE"
                                                                                           : nullptr;
    if (!tipo) throw EFiscBoletoWSAsaasException("Tipo de Desconto não permitido");
    // The limit is counted in days between the discount date and the due date: discount until 5
    // January with the slip due on the 10th gives 5.
    j["discount"] = ojson{{"value", Valor(t.ValorDesconto)}, {"dueDateLimitDays", Dias(t.DataDesconto, t.Vencimento)},
                          {"type", tipo}};
  }
  // PercentualMulta carries both meanings: with MultaValorFixo set it is an amount, otherwise a
  // percentage.
  if (t.PercentualMulta > 0)
    j["fine"] = ojson{{"value", t.PercentualMulta}, {"type", t.MultaValorFixo ? "FIXED" : "PERCENTAGE"}};
  if (t.ValorMoraJuros > 0) j["interest"] = ojson{{"value", t.ValorMoraJuros}};
  return j.dump();
}

void TBoletoW_Asaas::GerarDados() {
  DefinirURL();
  FPDadosMsg.clear();
  // The bodies are passed as lambdas, so IdCliente sends nothing while this table is being built.
  DefinirPedido({
      {TOperacao::tpInclui, TMetodoHTTP::htPOST, [this] { return GerarCobranca(false); }},
      {TOperacao::tpAltera, TMetodoHTTP::htPUT, [this] { return GerarCobranca(true); }},
      {TOperacao::tpBaixa, TMetodoHTTP::htDELETE},
      {TOperacao::tpCancelar, TMetodoHTTP::htDELETE},
      {TOperacao::tpConsulta, TMetodoHTTP::htGET},
      {TOperacao::tpConsultaDetalhe, TMetodoHTTP::htGET},
      {TOperacao::tpPIXConsultar, TMetodoHTTP::htGET},
  });
  if (Boleto().Configuracoes.WebService.Operacao == TOperacao::tpAltera) DefinirURL();
}

// ---- answers

namespace {

// A date of the answer, "YYYY-MM-DD"; an empty text gives no date and any
// other text stops the reading.
TFiscData DataDaResposta(const std::string& s) {
  if (s.empty()) return 0;
  // The length must be exactly 10, so a date followed by a time is refused too. The exception ends
  // in the catch of the calling reader, which then returns false.
  const TFiscData d = s.size() == 10 ? ReadIsoDate(s) : 0;
  if (d == 0) throw EFiscBoletoWSRetAsaasException("Data inválida na resposta: " + s);
  return d;
}

// Fills one return from a charge object, for the detail query and for each item of a list.
// Identifiers are written twice, to IDBoleto and to TituloRet, and the two copies must stay equal.
void Cobranca(TFiscBoletoRetornoWS& w, const json& e) {
  TFiscBoletoIDBoleto& id = w.DadosRet.IDBoleto;
  TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
  id.IDBoleto = t.NossoNumeroCorrespondente = Texto(e, "id");
  t.DataDocumento = DataDaResposta(Texto(e, "dateCreated"));
  t.CodigoCliente = Texto(e, "customer");
  id.NossoNum = t.NossoNumero = Texto(e, "nossoNumero");
  id.URLPDF = t.URL = Texto(e, "bankSlipUrl");
  t.SeuNumero = Texto(e, "externalReference");
  t.Vencimento = DataDaResposta(Texto(e, "dueDate"));
  // originalValue wins when it is not zero. With originalValue 100 and value 95, ValorDocumento is
  // 100 and ValorAtual 95; without the original both are 95.
  t.ValorDocumento = Numero(e, "originalValue") != 0 ? Moeda(e, "originalValue") : Moeda(e, "value");
  t.ValorAtual = Numero(e, "value");
  t.ValorPago = Moeda(e, "value");
  t.ValorRecebido = Moeda(e, "netValue");
  const json& multa = Objeto(e, "fine");
  if (Numero(multa, "value") > 0) {
    t.ValorMulta = Moeda(multa, "value");
  } else {
    t.PercentualMulta = 0;
    t.ValorMulta = 0;
  }
  const json& juros = Objeto(e, "interest");
  if (Numero(juros, "value") > 0) {
    t.ValorMoraJuros = Moeda(juros, "value");
    t.CodigoMoraJuros = TFiscCodigoJuros::cjValorDia;
  } else {
    t.ValorMoraJuros = 0;
    t.CodigoMoraJuros = TFiscCodigoJuros::cjIsento;
  }
  const json& desconto = Objeto(e, "discount");
  const std::string tipo = Texto(desconto, "type");
  // A missing or unknown type counts as no discount, whatever value came with it.
  if (tipo == "FIXED" || tipo == "PERCENTAGE") {
    t.ValorDesconto = Moeda(desconto, "value");
    t.CodigoDesconto = tipo == "FIXED" ? TFiscCodigoDesconto::cdValorFixo : TFiscCodigoDesconto::cdPercentual;
  } else {
    t.ValorDesconto = 0;
    t.CodigoDesconto = TFiscCodigoDesconto::cdSemDesconto;
  }
  // The type is tested before get<bool>, which throws on anything but a boolean. A deleted charge
  // is reported as "REFUNDED", so its code is "09" even if status says PENDING.
  const bool apagado = e.is_object() && e.contains("deleted") && e["deleted"].is_boolean() && e["deleted"].get<bool>();
  t.EstadoTituloCobranca = apagado ? "REFUNDED" : Texto(e, "status");
  t.CodigoEstadoTituloCobranca = TRetornoEnvio_Asaas::RetornaCodigoOcorrencia(t.EstadoTituloCobranca);
  t.DataCredito = DataDaResposta(Texto(e, "clientPaymentDate"));
}

}  // namespace

std::string TRetornoEnvio_Asaas::RetornaCodigoOcorrencia(const std::string& situacao) {
  // Upper case first, so "pending" and "PENDING" both give "02". An empty or unlisted situation
  // falls through to "99".
  const std::string u = text::UpperAscii(situacao);
  if (u == "PENDING" || u == "OVERDUE") return "02";
  if (u == "CONFIRMED") return "06";
  if (u == "REFUNDED") return "09";
  return "99";
}

// Reads the answer to an operation on one title. True means the answer was read, not that the
// provider accepted the request: rejections are returned as true as well.
bool TRetornoEnvio_Asaas::LerRetorno(TFiscBoletoRetornoWS& w) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  AnotarEnvioEOperacao(w);
  if (FRetWS.empty()) return true;
  // An answer that is no JSON object leaves the reader: the send reports it.
  const json j = ObjetoOuErro(FRetWS);
  // From here on an exception becomes a false result; one raised by the parse above reaches the
  // caller.
  try {
    w.JSON = j.dump();
    // The error list is read for failing statuses only. A message is preferred whenever its key is
    // present; otherwise the description is used.
    if (FHTTPResultCode >= 400)
      for (const json& e : Lista(j, "errors"))
        Rejeicao(w, Texto(e, "code"), e.is_object() && e.contains("message") ? Texto(e, "message") : Texto(e, "description"));
    if (w.ListaRejeicao().Count() > 0) return true;
    TFiscBoletoIDBoleto& id = w.DadosRet.IDBoleto;
    TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
    switch (op) {
      case TOperacao::tpInclui:
      case TOperacao::tpAltera: {
        t.SeuNumero = Texto(j, "externalReference");
        id.IDBoleto = t.NossoNumeroCorrespondente = Texto(j, "id");
        t.DataDocumento = DataDaResposta(Texto(j, "dateCreated"));
        t.CodigoCliente = Texto(j, "customer");
        t.ValorDocumento = Moeda(j, "value");
        // Undoes the CR LF join of GerarCobranca. Dropping CR and splitting at LF also handles
        // plain LF, so "A\r\nB" and "A\nB" both give two lines.
        t.Mensagem = text::Split(text::ReplaceAll(Texto(j, "description"), "\r", ""), '\n');
        t.Vencimento = DataDaResposta(Texto(j, "dueDate"));
        id.NossoNum = t.NossoNumero = Texto(j, "nossoNumero");
        id.URLPDF = t.URL = Texto(j, "bankSlipUrl");
        if (FFiscTitulo) {
          // The barcode and typed line by the layout, from the number the
          // provider just returned.
          FFiscTitulo->LerNossoNumero();
          TFiscBanco& banco = FFiscBoleto->Banco();
          id.CodBarras = t.CodBarras = banco.BancoClass().MontarCodigoBarras(*FFiscTitulo);
          // Derived from the barcode, so the barcode has to be built first.
          id.LinhaDig = t.LinhaDig = banco.ConverterCodigoBarrasITF25ParaLinhaDigitavel(t.CodBarras);
        }
        break;
      }
      case TOperacao::tpBaixa:
      case TOperacao::tpCancelar: {
        const bool apagado = j.is_object() && j.contains("deleted") && j["deleted"].is_boolean() && j["deleted"].get<bool>();
        // "-1" stands for a confirmed deletion and "0" for every other answer.
        w.DadosRet.ControleNegocial.Retorno = apagado ? "-1" : "0";
        w.DadosRet.ControleNegocial.CodRetorno = std::to_string(FHTTPResultCode);
        id.IDBoleto = t.NossoNumeroCorrespondente = Texto(j, "id");
        break;
      }
      case TOperacao::tpConsultaDetalhe: Cobranca(w, j); break;
      case TOperacao::tpPIXConsultar: {
        const json& pix = Objeto(j, "pix");
        if (pix.is_object()) t.UrlPix = t.EMV = Texto(pix, "payload");
        const json& slip = Objeto(j, "bankSlip");
        if (slip.is_object()) {
          // Each key is tested first, so a part the provider leaves out does not overwrite a value
          // with an empty text.
          if (slip.contains("nossoNumero")) id.NossoNum = t.NossoNumero = Texto(slip, "nossoNumero");
          if (slip.contains("barCode")) id.CodBarras = t.CodBarras = Texto(slip, "barCode");
          if (slip.contains("identificationField")) id.LinhaDig = t.LinhaDig = Texto(slip, "identificationField");
          if (slip.contains("bankSlipUrl")) id.URLPDF = t.URL = Texto(slip, "bankSlipUrl");
        }
        break;
      }
      default: break;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Reads a page of charges. A return is created before the body is looked at, so even an empty
// answer adds an entry that holds the operation.
bool TRetornoEnvio_Asaas::LerListaRetorno() {
  TFiscBoletoRetornoWS* w = &NovoRetornoDaLista();
  w->Header.Operacao = FFiscBoleto->Configuracoes.WebService.Operacao;
  if (FRetWS.empty()) return true;
  json j;
  if (!ParseAnswer(*w, FRetWS, FHTTPResultCode, j)) return false;
  try {
    w->JSON = j.dump();
    if (FHTTPResultCode >= 400) {
      const std::string mensagem = Texto(j, "message");
      // Without a message or a description no rejection is made, and the reading goes on to the
      // items.
      if (!(mensagem.empty() ? Texto(j, "description") : mensagem).empty())
        Rejeicao(*w, Texto(j, "codigo"), j.contains("message") ? mensagem : Texto(j, "description")).Versao =
            Texto(j, "parametro");
    }
    if (w->ListaRejeicao().Count() > 0) return true;
    w->indicadorContinuidade = j.is_object() && j.contains("hasMore") && j["hasMore"].is_boolean() && j["hasMore"].get<bool>();
    if (w->indicadorContinuidade)
      w->proximoIndice = static_cast<int>((Inteiro(j, "offset") + 1) * Inteiro(j, "limit"));
    bool primeiroItem = true;
    // primeiroItem is not changed in this loop; RetornoDoItem receives it for each charge and
    // picks the return to fill. A bad date in one charge ends the loop with false, and the returns
    // filled before it keep their values.
    for (const json& e : Lista(j, "data")) {
      TFiscBoletoRetornoWS* r = &RetornoDoItem(*w, primeiroItem);
      Cobranca(*r, e);
      r->DadosRet.TituloRet.DataRegistro = DataDaResposta(Texto(e, "dateCreated"));
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Registers builder and reader as a pair under one charge type, so both must be changed together
// when the type changes.
void RegistrarAsaas() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBancoAsaas, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Asaas>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Asaas>(b); }, ""});
}

}  // namespace quinvo::boleto
