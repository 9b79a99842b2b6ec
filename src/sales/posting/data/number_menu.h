#pragma once
// The wizard's menu entry "Número de Nota Fiscal": the counters dialog on the
// tab that fits the sale, then the sale in progress brought up to date with
// the counters (document number, header line, counter check).
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/component.h"
#include "platform/db/connection.h"
#include "sales/common/sale_screen.h"
#include "sales/posting/installments.h"

namespace quinvo::vendas {

// The tabs of the counters dialog shown for the sale ("NFSe Nacional" keeps
// its own visibility).
struct AbasNumeroNF {
  bool sefaz = false, prefeitura = false, recibo = false;
  bool operator==(const AbasNumeroNF&) const = default;
};
AbasNumeroNF AbasDoMenuNumeroNF(const PaginaClienteVenda& cliente, bool gerar_nota_fiscal);

// The company's counter of the movement plus 1 ("ENTRADA"/"SAÍDA" NumeroNF,
// "NFSe" NumeroNFSe, "NFSe Nacional" NumeroNFSeNacional); nothing for
// another movement.
std::optional<int> ProximoNumeroDocumento(db::Connection& c, int cod_empresa, const std::string& movimento);

// The wizard's header line with the next number.
std::string CabecalhoAssistente(int numero_venda_em_aberto, int cod_cliente, const std::string& nome, int numero);

// The installments of the sale made again from the NF total after the
// counter changed: `base` carries the first due date, the interval, the
// document number and the client's billing day; n installments of
// (T - down payment) / n at 2 decimals (halves up), the last one taking what
// is left so that they add up to that amount.
GradeParcelas ParcelasDoTotalNF(std::string_view total_nf, int n, EntradaGradeParcelas base);

// The menu entry: "Usuário não autorizado!" and a silent abort for a logged
// user without the module "Número de Nota Fiscal".
void AbrirNumeroNotaFiscal(TObject* sender);

// Reopens the client chosen on the client page in MD's client query; does
// nothing while none is chosen.
void LocalizarCliente();

}  // namespace quinvo::vendas
