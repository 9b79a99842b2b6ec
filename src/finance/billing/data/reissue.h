#pragma once
// The reissue of a CNAB remittance the batch issue wrote: its slips printed
// again, their PDFs and the remittance file written again from the stored
// receivables; nothing is written to the database.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "boleto/core/boleto.h"
#include "finance/billing/slip_setup.h"
#include "platform/db/connection.h"

namespace quinvo::prints::boleto {
class TFiscBoletoFCClass;
}

namespace quinvo::billing {

// The list of the form: remittances of the last 90 days marked generated
// and not paid, one line per installment and an empty line after each, and
// the remittance number of each listed installment.
struct ListaDeRemessas {
  std::vector<std::string> linhas;
  std::vector<int> numeros;
};
ListaDeRemessas ListaRemessas(db::Connection& c, int cod_empresa, const Date& hoje);

struct PedidoReemissao {
  int CodEmpresa = 0;
  std::string NumeroRemessa;  // as typed ("057")
  std::string NumBancoCaixa;  // the account box's text
  std::optional<double> Taxa;
  std::string CamposEmpresa;
  bool ImprimirComPreview = false;
  Date Hoje;
  // The remittance numbers of the list the form showed: the typed number is
  // looked up there, not in a list read again at the click.
  std::vector<int> Listadas;
  // Called between the receivables (the screen lets its windows repaint).
  std::function<void()> EntreLinhas;
};

struct ResultadoReemissao {
  std::vector<std::string> Remessas, PDFs;
};

// AvisoCobranca "Não existe nenhuma remessa igual ao número digitado!" for
// a number that is not among `Listadas` (or not a number).
ResultadoReemissao Reemitir(db::Connection& c, const ContaBoleto& conta, const PedidoReemissao& p,
                            boleto::TFiscBoleto& boleto, prints::boleto::TFiscBoletoFCClass* impressao);

}  // namespace quinvo::billing
