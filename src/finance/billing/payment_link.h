#pragma once
// Payment links of a sale at the payment-link gateway (credit card in one
// installment and PIX, 24 hours) and the WhatsApp bot that sends the
// message. The API key and the bot token are never logged or shown.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/datetime.h"

namespace quinvo::billing {

enum class TPagarMeEnvironment { peTest, peProduction };

// What CreateLink reads of the gateway's answer (outside input, at most
// 64 KiB): the link id and address; a missing one raises.
struct LinkPagamento {
  std::string id;
  std::string url;
};
LinkPagamento LerRespostaLink(std::string_view corpo);

// The company's gateway row (ConfigPagarme) the caller has located: the
// address of each environment.
struct TConfigPagarme {
  std::string URLHomolog;
  std::string URLProd;
};

class TPagarMeIntegration {
 public:
  // Keeps the key; the address is the row's URLHomolog for peTest or URLProd
  // for peProduction, and a final "/paymentlinks" loses "paymentlinks" (the
  // slash stays).
  TPagarMeIntegration(std::string ApiKey, TPagarMeEnvironment Environment, const TConfigPagarme& Config);
  // The request body of a link (pairs in the gateway's order); the amount
  // in whole centavos (see Centavos).
  std::string CorpoLink(const std::string& Description, double Amount, int OrderNumber, DateTime agora_local) const;
  // POSTs it to <base>paymentlinks with Basic authentication of "<key>:";
  // answers {"id", "url"} as JSON text, or raises "Erro ao criar link: <body>
  // (Status Code: <n>)".
  std::string CreateLink(const std::string& Description, double Amount, int OrderNumber);
  // True when the charge's first transaction is paid, asked at the gateway's
  // production API address (the setting PagarMeURLAPI): /core/v5/charges/<id>.
  bool CheckPaymentStatus(const std::string& LinkId);
  const std::string& BaseUrl() const { return FBaseUrl; }
  // The header lines of a request (the key in Basic authentication).
  std::vector<std::string> Cabecalhos() const;

 private:
  std::string FApiKey;
  std::string FBaseUrl;
};

// The amount in centavos: the total to four decimals (half to even), then
// cut to whole centavos (10.999 -> 1099).
long long Centavos(double valor);
// "yyyy-mm-ddThh:nn:ss.zzzZ" of a local time taken to UTC.
std::string InstanteUTC(DateTime local);

// The message of a link: greeting, the order or quote line, the link and
// the 24-hour warning.
std::vector<std::string> MensagemLink(const std::string& nome, const std::string& situacao, int numero_venda,
                                      const std::string& url);

class TBootCompWhatsApp {
 public:
  // `base_url`: the bot service's address (a setting).
  TBootCompWhatsApp(std::string token, std::string base_url);
  // Digits only; 55 before 10 or more digits that do not start with it.
  static std::string NormalizarNumero(std::string_view numero);
  bool EnviarMensagemTexto(const std::string& numero, const std::string& mensagem, std::string& retorno);

 private:
  std::string FToken;
  std::string FBaseUrl;
};

}  // namespace quinvo::billing
