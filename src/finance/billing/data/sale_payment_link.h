#pragma once
// The payment link of a stored quote or order: created at the company's
// gateway, recorded in VendasURLPagto and its message prepared.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::billing {

struct VendaLink {
  int NumeroVenda = 0;
  int NumeroCli = 0;
  std::string Nome, Situacao;
  double TotalGeral = 0;
};

struct LinkGerado {
  std::string id, url;
  std::vector<std::string> mensagem;
};

// Raises AvisoCobranca "É necessário configurar a conta do Pagar.me nas
// customizações!" without a gateway row; any failure of the gateway or of
// the recording raises and records nothing.
// `lido` runs once the gateway row is read, before the gateway is asked (the
// screen shows its wait window there).
LinkGerado GerarLinkVenda(db::Connection& c, int cod_empresa, const VendaLink& venda,
                          const std::function<void()>& lido = {});

}  // namespace quinvo::billing
