/*
 * Creates a payment link for a sale at the gateway, stores it in VendasURLPagto and prepares the
 * message for the client. The gateway is asked first because the row needs the id and address it
 * returns.
 */
#include "finance/billing/data/sale_payment_link.h"

#include <nlohmann/json.hpp>

#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/sql_record.h"
#include "finance/billing/payment_link.h"
#include "platform/base/number.h"
#include "sales/entry/forms/vendas_configurar_pagarme_form.h"

namespace quinvo::billing {

LinkGerado GerarLinkVenda(db::Connection& c, int cod_empresa, const VendaLink& v, const std::function<void()>& lido) {
  const auto gateway = sales::entry::LerGatewayPagamento(c, cod_empresa);
  if (!gateway) throw AvisoCobranca("É necessário configurar a conta do Pagar.me nas customizações!");
  // The active environment's key (APIKeyProd for production, APIKeyHomolog
  // otherwise) and the environment, whose address the client takes from the row.
  const TPagarMeEnvironment ambiente =
      gateway->ambiente == 1 ? TPagarMeEnvironment::peProduction : TPagarMeEnvironment::peTest;
  TPagarMeIntegration cliente(gateway->api_key, ambiente, {gateway->url_homolog, gateway->url_prod});
  if (lido) lido();
  // Situacao "PEDIDO" and sale 1234 give "PEDIDO Numero: 1234".
  const std::string descricao = v.Situacao + " Numero: " + std::to_string(v.NumeroVenda);
  // A reply that is not JSON raises here, before any row is written.
  const auto j = nlohmann::json::parse(cliente.CreateLink(descricao, number::RoundHalfEven(v.TotalGeral, 4), v.NumeroVenda));
  LinkGerado l;
  l.id = j["id"].get<std::string>();
  l.url = j["url"].get<std::string>();
  // Opened after the gateway has answered, so no transaction stays open during the network call.
  Transacao tr(c);
  Executa(c, "INSERT INTO VendasURLPagto (NumeroVenda, URL, IDURL, Enviado, Pago) VALUES (?, ?, ?, 'N', 'N')",
          {v.NumeroVenda, l.url, l.id});
  tr.Commit();
  l.mensagem = MensagemLink(v.Nome, v.Situacao, v.NumeroVenda, l.url);
  return l;
}

}  // namespace quinvo::billing
