/*
 * Ties datasets to the generators that preview their keys and to the globals that receive them,
 * and creates the table modules.
 */
#include "core/data/md.h"
#include "core/tabledata/table_modules.h"

namespace quinvo {

const std::vector<PreviaChaveDef>& PreviasChave() {
  // Rows hold addresses, so an insert writes the live global. ContaCorrente has a second one: a
  // preview of 51 puts 51 into both. The query and the table on NFEntradas share one generator and
  // one global.
  static const std::vector<PreviaChaveDef> previas = {
      {"TMD_Tb_Cad", "ZQyCadClientes", "CadClientes", "gen_cadclientes_id", &CodClienteAtual},
      {"TMD_Tb_Cad", "ZTbCadFornecedores", "CadFornecedores", "gen_cadfornecedores_id", &CodFornecedorAtual},
      {"TMD_Tb_Cad", "ZTbCadProdutos", "CadProdutos", "gen_cadprodutos_id", &CodProdutoAtual},
      {"TMD_Tb_Cad", "ZTbCadTransportadoras", "CadTransportadora", "gen_cadtransportadora_id",
       &CodTransportadoraAtual},
      {"TMD_Tb_Vend", "ZQyVendas", "Vendas", "gen_vendas_id", &NumeroVendaAtual},
      {"TMD_Tb", "ZQyContaCorrente", "ContaCorrente", "gen_contacorrente_id", &IDContaCorrenteAtual,
       &NumLancamentoPrevisto},
      {"TMD_Tb", "ZQyMovEstoque", "MovEstoque", "gen_movestoque_id", &IDMovEstoqueAtual},
      {"TMD_Tb", "ZQyNFEntradas", "NFEntradas", "gen_nfentradas_id", &NumeroNFEntradaAtual},
      {"TMD_Tb", "ZTbNFEntradas", "NFEntradas", "gen_nfentradas_id", &NumeroNFEntradaAtual},
  };
  return previas;
}

// Modules that already exist are kept, so a repeated call creates no second one. The pointers are
// not assigned here: TMD_Tb's constructor sets MD_Tb itself.
void CriaModulosTabelas(TComponent* owner) {
  if (!MD_Tb) new TMD_Tb(owner);
  if (!MD_Tb_Cad) new TMD_Tb_Cad(owner);
  if (!MD_Tb_Vend) new TMD_Tb_Vend(owner);
}

}  // namespace quinvo
