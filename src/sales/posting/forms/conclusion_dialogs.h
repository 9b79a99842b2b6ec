#pragma once
// The questions the sale asks through the wizard's small dialogs: the freed
// order numbers before a quote, order or voucher is numbered, the seller who
// earns the commission, and the client's open launch to continue.
#include <optional>
#include <vector>

#include "platform/base/component.h"
#include "sales/posting/data/commission.h"
#include "sales/posting/data/open_launches.h"

namespace quinvo::vendas {

// "Números Disponíveis" over the freed numbers: the number under the cursor
// after "Selecionar"; nothing after "Ignorar", the close box, or once
// "Inutilizar" deleted the last one.
std::optional<int> EscolherNumeroLivre();

// "Selecione um Vendedor" listing `vendedores` (the client's links, or the
// registry): the index of the seller chosen; nothing when none was.
std::optional<size_t> EscolherVendedor(const std::vector<VendedorCliente>& vendedores, int cod_cliente);

// "Lançamento(s) em Aberto" over `abertos` (the client's open launches of
// the statuses `situacoes`, searched in that order): the one chosen with
// "Selecione"; nothing after "Novo" or the close box. The dialog may delete
// launches meanwhile; its list is the client's launches of those statuses.
std::optional<LancamentoAberto> EscolherLancamentoAberto(const std::vector<LancamentoAberto>& abertos,
                                                         const std::vector<std::string>& situacoes, int cod_cliente,
                                                         int cod_empresa, const std::string& contador_indep);

// The items page set-up's call while the work lines are empty: the client's
// open launch of the launch type is offered (a voucher is continued without
// asking) and the one chosen is loaded into the work lines.
void CarregarLancamentoEmAberto(TObject* sender);

// The re-use dialog's "OK": the items of the earlier document come into the
// work lines under the options of the sale in progress; the outcome's
// message is shown, the items left out for short stock are listed on the
// text report (with its preview), and a document launched before ends in a
// silent abort.
void ReutilizarItensDoDocumento(bool itens_nota_fiscal, const std::string& numero);

}  // namespace quinvo::vendas
