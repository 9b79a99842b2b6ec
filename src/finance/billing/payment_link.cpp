/*
 * Creates payment links at the gateway, asks whether a charge was paid, and composes and sends the
 * WhatsApp message that carries the link. CreateLink joins the pieces: CorpoLink builds the JSON
 * body, Cabecalhos the authentication, and LerRespostaLink checks the answer before the id and
 * address go back to the caller. Both gateway calls report failure by raising, while the WhatsApp
 * sender turns exceptions into a false result with a text. Request bodies pass through CorpoAscii,
 * and answers are capped at the same size.
 */
#include "finance/billing/payment_link.h"

#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/settings/installation_settings.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/base/utc_time.h"
#include "platform/crypto/encoding.h"
#include "platform/net/http_client.h"

namespace quinvo::billing {

using nlohmann::json;

namespace {

// Caps the body of the three requests here; LerRespostaLink tests it again because it can be
// called with text from elsewhere.
constexpr size_t kMaxResposta = 64u * 1024;

// The gateway's published API address, unless the installation names another.
constexpr const char* kPagarMeURLAPI = "https://api.pagar.me";

// A line break inside a value would end the header and begin another one, so such a value raises.
// The message names the header but leaves the value out, since it may hold the key.
std::string Cabecalho(const std::string& nome, const std::string& valor) {
  if (valor.find_first_of("\r\n") != std::string::npos)
    throw std::runtime_error("Cabeçalho \"" + nome + "\" com quebra de linha recusado.");
  return nome + ": " + valor;
}

// The request body as ASCII: every character below 32 and above 127 as a
// \u escape (line breaks and tabs too, never their short forms).
std::string CorpoAscii(const nlohmann::ordered_json& j) {
  // With the replace handler, a byte sequence that is not valid UTF-8 becomes the replacement
  // character; the default handler would raise instead.
  const std::string d = j.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
  std::string out;
  out.reserve(d.size());
  for (size_t i = 0; i < d.size(); ++i) {
    if (d[i] != '\\' || i + 1 == d.size()) {
      out += d[i];
      continue;
    }
    const char e = d[++i];
    const char* u = e == 'b' ? "\\u0008" : e == 't' ? "\\u0009" : e == 'n' ? "\\u000a" : e == 'f' ? "\\u000c"
                  : e == 'r' ? "\\u000d" : nullptr;
    if (u) {
      out += u;
    } else {
      out += '\\';
      out += e;
    }
  }
  return out;
}

std::string Texto(const json& j, const char* n) {
  // The presence test comes first because operator[] on a const object requires the key to exist.
  if (!j.contains(n) || !j[n].is_string()) throw std::runtime_error(std::string("Resposta sem \"") + n + "\".");
  return j[n].get<std::string>();
}

}  // namespace

LinkPagamento LerRespostaLink(std::string_view corpo) {
  if (corpo.size() > kMaxResposta)
    throw std::runtime_error("Resposta do gateway excede " + std::to_string(kMaxResposta) + " bytes.");
  // Parsing without exceptions yields a discarded value for malformed text, so broken JSON and a
  // non-object end in the same error.
  const json j = json::parse(corpo, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw std::runtime_error("Resposta do gateway não é um objeto JSON.");
  return {Texto(j, "id"), Texto(j, "url")};
}

// Cutting 19.99 * 100 directly would give 1998, because the product is 1998.9999... in binary.
// Here it becomes 199900 ten-thousandths, and the integer division gives 1999.
long long Centavos(double valor) {
  // The total as a currency value (four decimals, half to even), then cut to
  // whole centavos; counted in ten-thousandths so the cut is exact.
  const long long dez_milesimos = std::llround(number::RoundHalfEven(valor, 4) * 10000.0);
  return dez_milesimos / 100;
}

std::string InstanteUTC(DateTime local) {
  const DateTimeParts p = DecodeDateTime(local);
  // time_t carries whole seconds, so the milliseconds are taken from the local parts, which the
  // change of zone does not alter.
  const std::time_t t = static_cast<std::time_t>(UtcSecondsOf(local));
  std::tm utc{};
  gmtime_r(&t, &utc);
  DateTimeParts u{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, p.msec};
  return FormatDateTimePattern(u, "yyyy-mm-ddThh:nn:ss.zzzZ");
}

TPagarMeIntegration::TPagarMeIntegration(std::string ApiKey, TPagarMeEnvironment Environment,
                                         const TConfigPagarme& Config)
    : FApiKey(std::move(ApiKey)),
      FBaseUrl(Environment == TPagarMeEnvironment::peProduction ? Config.URLProd : Config.URLHomolog) {
  // Rows may hold the address with or without the final segment. Dropping its 12 letters here lets
  // CreateLink append them exactly once.
  constexpr std::string_view kFim = "/paymentlinks";
  if (FBaseUrl.size() >= kFim.size() && FBaseUrl.compare(FBaseUrl.size() - kFim.size(), kFim.size(), kFim) == 0)
    FBaseUrl.erase(FBaseUrl.size() - 12);
}

std::vector<std::string> TPagarMeIntegration::Cabecalhos() const {
  // The key is the user name and the password is empty, hence the colon after it.
  return {"Accept: application/json", Cabecalho("Authorization", "Basic " + crypto::Base64Encode(FApiKey + ":"))};
}

std::string TPagarMeIntegration::CorpoLink(const std::string& Description, double Amount, int OrderNumber,
                                           DateTime agora) const {
  // The one amount serves both as the total of the single installment and as the price of the
  // single item with quantity 1, so the two agree. ordered_json is needed for the order of the
  // pairs; plain json would sort the keys.
  const long long cents = Centavos(Amount);
  // The gateway gets the pairs in this order.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["is_building"] = false;
  j["type"] = "order";
  j["expires_at"] = InstanteUTC(agora + std::chrono::hours(24));
  j["payment_settings"] = {
      {"accepted_payment_methods", {"CREDIT_CARD", "PIX"}},
      {"credit_card_settings", {{"operation_type", "auth_and_capture"}, {"installments", {{{"number", 1}, {"total", cents}}}}}},
      {"pix_settings", {{"expires_in", 1440}}}};
  j["cart_settings"] = {
      {"items", {{{"name", std::to_string(OrderNumber)}, {"description", Description}, {"amount", cents}, {"default_quantity", 1}}}}};
  return CorpoAscii(j);
}

std::string TPagarMeIntegration::CreateLink(const std::string& Description, double Amount, int OrderNumber) {
  net::HttpRequest req;
  req.method = "POST";
  std::string base = FBaseUrl;
  if (!base.empty() && base.back() != '/') base += '/';
  req.url = base + "paymentlinks";
  // The local clock is passed because InstanteUTC does the conversion to UTC; a time already in
  // UTC would be shifted twice.
  req.body = CorpoLink(Description, Amount, OrderNumber, NowLocal());
  req.content_type = "application/json";
  req.headers = Cabecalhos();
  req.timeout_ms = 30000;
  req.connect_timeout_ms = 10000;
  req.max_body_bytes = kMaxResposta;
  net::HttpClient http;
  const net::HttpResponse resp = http.Perform(req);
  if (!resp.ok()) throw std::runtime_error("Erro ao criar link: " + resp.error_text + " (Status Code: 0)");
  // Only 201 counts as created; even a 200 raises. The body is cut to 500 characters to keep the
  // message short.
  if (resp.status != 201)
    throw std::runtime_error("Erro ao criar link: " + std::string(text::FirstChars(resp.body, 500)) + " (Status Code: " +
                             std::to_string(resp.status) + ")");
  const LinkPagamento l = LerRespostaLink(resp.body);
  return json{{"id", l.id}, {"url", l.url}}.dump();
}

bool TPagarMeIntegration::CheckPaymentStatus(const std::string& LinkId) {
  // The whole query runs inside the try, so a refused id, a failed request and malformed JSON all
  // reach the caller with the same prefix. A false result therefore means that the gateway
  // answered and showed no payment.
  try {
    net::HttpRequest req;
    // The charges live at the gateway's production API address (a setting of
    // the installation), whatever environment the links are made in.
    std::string api = text::Trim(core::LeConfiguracao("PagarMeURLAPI"));
    if (api.empty()) api = kPagarMeURLAPI;
    while (!api.empty() && api.back() == '/') api.pop_back();
    req.url = api + "/core/v5/charges/" + text::Trim(LinkId, " \t");
    // The id becomes part of the path, so anything other than ASCII letters, digits, "_" and "-"
    // is refused before the request goes out; a slash or "?" would change the address asked.
    for (char ch : LinkId)
      if (!text::IsAsciiAlnum(ch) && ch != '_' && ch != '-') throw std::runtime_error("Identificador de link inválido.");
    req.headers = Cabecalhos();
    req.timeout_ms = 30000;
    req.max_body_bytes = kMaxResposta;
    net::HttpClient http;
    const net::HttpResponse resp = http.Perform(req);
    if (resp.status != 200)
      throw std::runtime_error("Erro ao verificar transações: " + std::string(text::FirstChars(resp.body, 500)) + " (Status Code: " +
                               std::to_string(resp.status) + ")");
    // An answer that is no JSON object is a failure, not a "not paid".
    const json j = json::parse(resp.body);
    if (!j.is_object()) throw std::runtime_error("a resposta não é um objeto JSON");
    // A charge with no transactions yet is simply unpaid. Past this point just the first
    // transaction counts, and its status is compared without regard to case.
    if (!j.contains("transactions") || !j["transactions"].is_array() || j["transactions"].empty()) return false;
    const json& t = j["transactions"][0];
    return t.is_object() && t.contains("status") && t["status"].is_string() &&
           text::LowerAscii(t["status"].get<std::string>()) == "paid";
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Falha ao consultar status do pagamento: ") + e.what());
  }
}

std::vector<std::string> MensagemLink(const std::string& nome, const std::string& situacao, int numero,
                                      const std::string& url) {
  std::vector<std::string> l = {"Prezado cliente " + nome + ",", ""};
  // Any situation other than "PD" or "OS" gets no reference line; the rest of the message is
  // unchanged.
  if (situacao == "PD") l.push_back("Segue o link para pagamento referente ao Pedido Nº " + std::to_string(numero));
  if (situacao == "OS") l.push_back("Segue o link para pagamento referente ao Orçamento Nº " + std::to_string(numero));
  for (const char* s : {"", "Clique no link abaixo ou copie e cole no seu navegador preferido:", ""}) l.push_back(s);
  l.push_back(url);
  for (const char* s : {"", "", "A T E N Ç Ã O", "", "Este link de pagamento ficará disponível por 24h.",
                        "Caso não faça o pagamento dentro deste período, a reserva do seu produto será "
                        "automaticamente cancelada."})
    l.push_back(s);
  return l;
}

TBootCompWhatsApp::TBootCompWhatsApp(std::string token, std::string base_url)
    : FToken(std::move(token)), FBaseUrl(std::move(base_url)) {}

std::string TBootCompWhatsApp::NormalizarNumero(std::string_view numero) {
  std::string d = text::OnlyDigits(numero);
  // "(11) 98765-4321" becomes "5511987654321". Fewer than 10 digits are returned without the
  // prefix.
  if (d.size() >= 10 && d.rfind("55", 0) != 0) d = "55" + d;
  return d;
}

// `retorno` holds the service's answer whenever one arrived, also for a status outside 200-299,
// which returns false. After an exception it holds "Erro: " and the reason.
bool TBootCompWhatsApp::EnviarMensagemTexto(const std::string& numero, const std::string& mensagem, std::string& retorno) {
  retorno.clear();
  try {
    const nlohmann::ordered_json j = {
        {"type", "0"}, {"token", FToken}, {"numero", NormalizarNumero(numero)}, {"text", mensagem}};
    std::string base = FBaseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    net::HttpRequest req;
    req.method = "POST";
    req.url = base + "/sendmsg/";
    req.body = CorpoAscii(j);
    req.content_type = "application/json";
    req.headers = {"Accept: application/json"};
    req.timeout_ms = 30000;
    req.max_body_bytes = kMaxResposta;
    net::HttpClient http;
    const net::HttpResponse resp = http.Perform(req);
    if (!resp.ok()) throw std::runtime_error(resp.error_text);
    retorno = resp.body;
    return resp.status >= 200 && resp.status <= 299;
  } catch (const std::exception& e) {
    retorno = std::string("Erro: ") + e.what();
    return false;
  }
}

}  // namespace quinvo::billing
