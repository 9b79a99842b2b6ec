/*
 * Compile-time name and caption pairs for the item commands, held as one ordered table plus a
 * separate entry for the tables command.
 */
#pragma once
// The per-item commands of the sales wizard's "Ferramentas" menu and the
// tables entry of its "Manutenção" menu, in menu order: the menu item's name
// and caption. The wizard shows them; the items page does them.
#include <array>

namespace quinvo::vendas {

// Both members point to string literals, so nothing here owns or frees memory. Comparing them with
// == compares addresses, so a lookup by name has to compare the characters.
struct ComandoItem {
  // Some names drop the accented letters their captions keep: "EditarIncluirItensdeImportao1" goes
  // with "Importação". The two texts can't be derived from each other.
  const char* nome;
  const char* legenda;
};

// The size is explicit: a 22nd entry would not compile, while a removed one would leave a last
// element with null pointers unless 21 is lowered too.
inline constexpr std::array<ComandoItem, 21> kComandosItem = {{
    {"AplicarDescontonoValorUnitdoProduto1", "Aplicar Desconto no Valor Unit. do Produto"},
    {"AplicarIVAnoProduto1", "Aplicar IVA no Produto"},
    {"DividirItem1", "Dividir Item"},
    {"EditarIncluirCodigodeAtividadenoSN1", "Editar/Incluir Código de Atividade no SN"},
    {"EditarIncluirCSTIBSCBSIS1", "Editar/Incluir CST IBS/CBS/IS"},
    {"EditarIncluirCSTIBSCBSISResumido1", "Editar/Incluir CST IBS/CBS/IS (Resumido)"},
    {"EditarIncluirCalcICMSSTRetAntCompra1", "Editar/Incluir Calc. ICMS ST Ret. Ant. Compra"},
    {"EditarIncluirCEST1", "Editar/Incluir CEST"},
    {"EditarIncluirCSTIPI1", "Editar/Incluir CST IPI"},
    {"EditarIncluirCSTPISeCOFINS1", "Editar/Incluir CST PIS e COFINS"},
    {"EditarIncluirDetalhesdoISSQN1", "Editar/Incluir Detalhes do ISSQN"},
    {"EditarIncluirIndEscalaRelevante1", "Editar/Incluir Ind. de Escala Relevante"},
    {"EditarIncluirInfAdicProdutos1", "Editar/Incluir Inf. Adic. Produtos"},
    {"EditarIncluirItensdeImportao1", "Editar/Incluir Itens de Importação"},
    {"EditarIncluirDiferimentoFCPICMS1", "Editar/Incluir Diferimento FCP ICMS"},
    {"EditarIncluirModBCICMSeICMSST1", "Editar/Incluir Mod. BC ICMS e ICMS ST"},
    {"EditarIncluirMotDesICMSReduo1", "Editar/Incluir Mot. Des. ICMS (Redução | Exportação)"},
    {"EditarIncluirMotDesICMSST1", "Editar/Incluir Mot. Des. ICMS ST"},
    {"EditarIncluirUnidadeTributvelExportao1", "Editar/Incluir Unidade Tributável (Exportação)"},
    {"EditarIncluirCdigocBenef1", "Editar/Incluir Código cBenef"},
    {"EditarIncluirDocumentoFiscalRefernciadodoItemNFDevoluo1",
     "Editar/Incluir Documento Fiscal Referênciado do Item (NF Devolução)"},
}};

// Kept out of kComandosItem, so a loop over that array does not reach it.
inline constexpr ComandoItem kComandoTabelasReforma = {"abelasCSTIBSCBSeCrdPres1",
                                                       "Tabelas CST, IBS, CBS e Créd. Pres."};

}  // namespace quinvo::vendas
