/*
 * Turns the caption held in the global ModuloAtual into a handler name and passes that name to a
 * callback. AbreAtalhoModulo drives this: HandlerDoAtalho walks the fixed table in order and gives
 * the handler of the matching row, or an empty view that ends the call before the callback runs.
 * Only names are handled here, so the caller has to map them to its own methods. Captions also
 * come back from the usage ranking in CadAtalhos, and one stored there needs a row in this table
 * to open anything.
 */
#include "core/shortcuts/shortcuts.h"

#include "core/system/globals.h"

namespace quinvo {

// Several captions may share a handler, as the four that start with "Posição dos" do, but a
// caption may appear only once, because the lookup stops at the first match. A caption changed
// here no longer matches rows already stored in CadAtalhos unless RenomeiaLegados gets the old and
// new names as well.
const std::vector<AtalhoModulo>& TabelaAtalhos() {
  // Built on the first call and kept until the program ends, so references to it stay valid.
  static const std::vector<AtalhoModulo> tabela = {
      {"Cadastro de Clientes", "InclusoeManuteno1Click"},
      {"Importar Dados Externos Clientes", "ImportarDadosExternos1Click"},
      {"Cadastro de Produtos", "CadastrodeProdutoseEstoque1Click"},
      {"Cadastro de Fornecedores", "InclusoeManutenode3Click"},
      {"Importar Dados Externos Fornecedores", "ImportarDadosExternos3Click"},
      {"Cadastro de Transportadoras", "CadastrodeTransportadoras1Click"},
      {"Cadastro de CFOP", "CadastrodeCFOP1Click"},
      {"Cadastro de Unidades", "CadastrodeUnidades1Click"},
      {"Cadastro de MarketPlace", "CadastrodeMarketPlace1Click"},
      {"Cadastro de NCM", "CadastrodeNCM1Click"},
      {"Cadastro de Vendedores", "CadastrodeVendedores1Click"},
      {"Cadastro de Funcionários", "CadastrodeFuncionrios1Click"},
      {"Cadastro de E-mail", "CadastrodeEmail1Click"},
      {"Número de Nota Fiscal", "NmerodaNotaFiscal1Click"},
      {"Gerar Cobrança por Duplicatas", "Duplicatas1Click"},
      {"Gerar Cobrança por Boletos", "Boletos1Click"},
      {"Conta Corrente", "ContaCorrente1Click"},
      {"Escriturar Entradas (NF Compras)", "LanamentodeCompras1Click"},
      {"Lançamento para Vendas", "LanamentodeVendas1Click"},
      {"Manutenção de Nota Fiscal (Cancelar)", "Cancelarl2Click"},
      {"Manutenção de Nota Fiscal (Inutilizar)", "Inutilizar1Click"},
      {"Visualizar/Reenviar Doc. Fiscal", "Reemisso2Click"},
      {"Carta de Correção Eletrônica", "CartadeCorreoEletrnicaCCe1Click"},
      {"Gerar Guia GNRE", "CartadeCorreoEletrnicaCCe1Click"},
      {"SPED Contábil", "Contbil1Click"},
      {"SPED FCont", "FCont1Click"},
      {"SPED Fiscal", "Fiscal1Click"},
      {"SPED Pis Cofins", "PISCOFINS1Click"},
      {"Relatórios (NF Saídas)", "odasNFEmitidas1Click"},
      {"Relatórios (NF Canceladas)", "ApenasNFCanceladas1Click"},
      {"Manutenção de Nota Fiscal - Relatórios (NF Canceladas)", "ApenasNFCanceladas1Click"},
      {"Relatórios (N° Inutilizados)", "ApenasNInutilizadas1Click"},
      {"Manutenção de Nota Fiscal - Relatórios (N° Inutilizados)", "ApenasNInutilizadas1Click"},
      {"Apurações", "Apurao1Click"},
      {"Posição dos Vales", "ORCPDVL3Click"},
      {"Posição dos Pedidos", "ORCPDVL3Click"},
      {"Posição dos Orçamentos", "ORCPDVL3Click"},
      {"Posição dos ORÇ | PED | VALES", "ORCPDVL3Click"},
      {"Lista de Produtos (Nota Fiscal)", "NotaFiscal2Click"},
      {"Lista de Produtos Vendidos (Nota Fiscal)", "NotaFiscal2Click"},
      {"Listagem Sintética de Produtos", "ListagemSintticadeProdutos1Click"},
      {"Movimentação (Estoque)", "Movimentao1Click"},
      {"Inventário (Estoque)", "Inventrio1Click"},
      {"Produtos Pendente (Estoque)", "ProdutosPendente1Click"},
      {"Produtos Qtde. Mínima (Estoque)", "ProdutosemQuantidadeMnima1Click"},
      {"Clientes Inativos", "ClientesInativos1Click"},
      {"Comissão de Vendedores", "ComissodeVendedores1Click"},
      {"Comissão de Vendedores Loja", "ComissodeVendedores1Click"},
      {"Curva A B C", "CurvaABC1Click"},
      {"Pedido de Compra (Emissão)", "Emisso1Click"},
      {"Pedido de Compra (Resgate)", "Resgates2Click"},
      {"Catálogo Telefônico", "CatlogoTelefnicodeClienteseFornecedores1Click"},
      {"Tabela de Preços", "abeladePreosAtacadoeVarejo1Click"},
      {"Backup", "Backup1Click"},
      {"Configuração de Impressão", "ConfiguraodeImpresso1Click"},
      {"Limpeza de Arquivos", "LimpezadeArquivos1Click"},
      {"Customização", "Custumizao1Click"},
      {"Baixar Pacote NFe", "BaixarPacoteNFe1Click"},
  };
  return tabela;
}

// The result points at a string literal of the table and outlives the call. "Backup" gives
// "Backup1Click"; "backup" gives an empty view.
std::string_view HandlerDoAtalho(std::string_view nome) {
  for (const AtalhoModulo& a : TabelaAtalhos())
    if (a.nome == nome) return a.handler;
  return {};
}

bool AbreAtalhoModulo(const std::function<void(std::string_view handler)>& chama) {
  // The view refers to the table and not to ModuloAtual, so the callback may change that global
  // without affecting the name it was given.
  std::string_view handler = HandlerDoAtalho(ModuloAtual);
  if (handler.empty()) return false;
  // chama must hold a function, since calling an empty std::function throws. Exceptions from the
  // callback reach the caller.
  chama(handler);
  return true;
}

}  // namespace quinvo
