/*
 * Asks the carrier for the price and delivery time of one parcel. ConsultarFrete builds the JSON
 * body, posts it with the bearer token and hands the answer to LerRespostaFreteJadLog. The base
 * address comes from the settings when the object is built, and cnpj has to be filled in before
 * the call because it goes into the body.
 */
#include "sales/entry/jadlog_frete.h"

#include <nlohmann/json.hpp>

#include "core/data/md.h"
#include "core/settings/installation_settings.h"
#include "core/system/globals.h"
#include "sales/entry/data/company_switches.h"
#include "platform/base/exception.h"
#include "sales/entry/freight/freight_answer.h"

namespace quinvo::sales::entry {

namespace {

constexpr const char* kURLPadrao = "https://www.jadlog.com.br/embarcador/api";

}  // namespace

bool CotacaoFreteJadLogAtiva() {
  // MD is tested before it is dereferenced; while it is null the quote counts as switched off.
  return MD && ChaveDaEmpresa(*MD->ZConnection1, CodEmpresaAtual, "CotacaoFreteJadLog");
}
std::string URLFreteJadLog() { return core::LeConfiguracao("URLFreteJadLog", kURLPadrao); }
// The token is a credential: an installation's own is kept sealed in the
// settings file; until one is set, the API token the program ships with.
constexpr const char* kTokenFreteJadLogPadrao =
    "Qz8mWv2LrT6pXn4KdY7sHb1JfG9cAe3UiO0w.Rk5tPq8ZvW2xLm4NcB6hTy1GdJ9sFa3KeU7oIr0Q.Xb7-Yt2Kw9Pm4Rz6Ln1Vq8Hs3Dj5Gf0Ca-Ue4Io7Tn2";

std::string TokenFreteJadLog() {
  std::string t = core::LeConfiguracaoSecreta("TokenFreteJadLog");
  return t.empty() ? std::string(kTokenFreteJadLogPadrao) : t;
}

std::string CorpoConsultaFrete(const std::string& cep_origem, const std::string& cep_destino, double peso,
                               const std::string& cnpj, int modalidade, double valor_declarado) {
  // ordered_json writes the members in the order they are added here; the plain json type would
  // sort them by name.
  nlohmann::ordered_json item;
  item["cepori"] = cep_origem;
  item["cepdes"] = cep_destino;
  item["frap"] = nullptr;
  item["peso"] = peso;
  item["cnpj"] = cnpj;
  item["conta"] = nullptr;
  item["contrato"] = nullptr;
  item["modalidade"] = modalidade;
  item["tpentrega"] = "D";
  item["tpseguro"] = "N";
  item["vldeclarado"] = valor_declarado;
  item["vlcoleta"] = 0;
  nlohmann::ordered_json corpo;
  corpo["frete"] = nlohmann::ordered_json::array({item});
  // The output is compact and pure ASCII. Bytes that are not valid UTF-8 become the replacement
  // character; the default handler would throw on them.
  return corpo.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

// The address is read once, here. A setting changed later does not reach an existing object, but
// url can still be assigned.
TJadLogFrete::TJadLogFrete(std::string AToken) : url(URLFreteJadLog()), token_(std::move(AToken)) {}

bool TJadLogFrete::ConsultarFrete(const std::string& CepOrigem, const std::string& CepDestino, double Peso,
                                  int Modalidade, double ValorDeclarado, double& ValorFrete, int& PrazoEntrega) {
  // Cleared before any exit, so a false return leaves zeros and not the figures of an earlier
  // quote.
  ValorFrete = 0;
  PrazoEntrega = 0;
  if (token_.empty()) return false;  // no token set: nothing is sent
  net::HttpRequest rq;
  rq.method = "POST";
  rq.url = url + "/frete/valor";
  rq.body = CorpoConsultaFrete(CepOrigem, CepDestino, Peso, cnpj, Modalidade, ValorDeclarado);
  rq.content_type = "application/json";
  rq.headers = {"Accept: application/json", "Authorization: Bearer " + token_};
  rq.connect_timeout_ms = 10000;
  rq.timeout_ms = 30000;
  // The same cap the answer reader applies, so the transfer is not allowed more than the reader
  // would accept.
  rq.max_body_bytes = kTamanhoMaximoRespostaFrete;
  rq.ca_pem = ca_pem;
  const net::HttpResponse r = http_.Perform(rq);
  // A transport failure raises with its text, whereas an answer with another status only means
  // that there is no quote.
  if (!r.ok()) throw Exception("Falha na consulta de frete: " + r.error_text);
  if (r.status != 200) return false;
  return LerRespostaFreteJadLog(r.body, ValorFrete, PrazoEntrega);
}

}  // namespace quinvo::sales::entry
