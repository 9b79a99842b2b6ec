/*
 * Builds the main menu once as a constant tree of plain data and hands it out, whole or flattened
 * to its leaves. Small helpers shape the entries: one for a branch, one for an item that opens by
 * the common pattern, one for an item with a handler of its own. Nothing here opens a window or
 * calls a handler; the entries carry names that other code looks up. The flat list points into the
 * shared tree rather than copying it, so both views show the same items.
 */
#include "shell/main/menu_tree.h"

namespace quinvo::shell {

namespace {

// A branch keeps the default tipo, Padrao, so tipo alone does not tell it from a leaf: test filhos
// first, as Folhas does. Pass at least one child; with an empty list the entry would count as a
// leaf with no class to open.
ItemMenu Sub(std::string_view nome, std::string_view legenda, std::vector<ItemMenu> filhos) {
  return ItemMenu{nome, legenda, std::move(filhos)};
}

// The menu shows legenda, the window titulo, and modulo is what gets recorded; they can differ:
// CadastrodeCFOP1 reads "Cadastro de CFOP" in the menu but its window is titled "Natureza da
// Operação". An empty modulo records and counts nothing, as for CartadeCorreoEletrnicaCCe1.
// Apurao1 passes tipo to open without the overlay.
ItemMenu Modulo(std::string_view nome, std::string_view legenda, std::string_view classe, std::string_view titulo,
                std::string_view modulo, TipoItem tipo = TipoItem::Padrao) {
  // The values follow the field order of ItemMenu. As classe, titulo and modulo share one type,
  // reordering those fields would swap them without a compile error. The empty braces are filhos,
  // which makes this a leaf.
  return ItemMenu{nome, legenda, {}, tipo, classe, titulo, modulo};
}

// The last three texts are optional because the item's own handler decides what happens: Contbil1
// gives none, Backup1 gives class and title but no modulo, ContaCorrente1 gives all three. classe
// need not look like a form class: CarregarTabelaIBPT1 carries "AtualizaTabelaIBPT". The views do
// not own their text, so pass literals or text that outlives the tree.
ItemMenu Especial(std::string_view nome, std::string_view legenda, std::string_view classe = {},
                  std::string_view titulo = {}, std::string_view modulo = {}) {
  return ItemMenu{nome, legenda, {}, TipoItem::Especial, classe, titulo, modulo};
}

// Order is part of the data, because the menu rights find an item by its position. Under Manuteno1
// the separator N1 is child 8, counting from 0, and ForarAtualizao1 is child 9; without the
// separator it would become child 8. Adding, moving or dropping an entry shifts the siblings after
// it in the same way, so append where possible.
std::vector<ItemMenu> Monta() {
  // Keep each nome unique and spelled as it is, since the handler's name is built from it:
  // InclusoeManuteno1 gives InclusoeManuteno1Click. Captions may repeat, as "Importar Dados
  // Externos" does for customers and suppliers; modulo then holds a text that is clear without the
  // parent, such as "Importar Dados Externos Clientes".
  return {
      Sub("Arquivo1", "Arquivo", {Especial("Sair1", "Sair")}),
      Sub("Cadastros1", "Cadastros",
          {
              Sub("CadastrodeClientes1", "Cadastro de Clientes",
                  {
                      Modulo("InclusoeManuteno1", "Inclusão e Manutenção", "TCadClientesForm1",
                             "Cadastro de Clientes", "Cadastro de Clientes"),
                      Modulo("ImportarDadosExternos1", "Importar Dados Externos", "TCadClientesImportarForm1",
                             "Importar Clientes", "Importar Dados Externos Clientes"),
                  }),
              Modulo("CadastrodeCFOP1", "Cadastro de CFOP", "TCadNatOperacaoForm1", "Natureza da Operação",
                     "Cadastro de CFOP"),
              Modulo("CadastrodeEmail1", "Cadastro de E-mail", "TCadEmailForm1", "Cadastro de E-mail",
                     "Cadastro de E-mail"),
              Sub("CadastrodeFornecedores1", "Cadastro de Fornecedores",
                  {
                      Modulo("InclusoeManutenode3", "Inclusão e Manutenção", "TCadFornecedoresForm1",
                             "Cadastro de Fornecedores", "Cadastro de Fornecedores"),
                      Modulo("ImportarDadosExternos3", "Importar Dados Externos", "TCadFornecedoresImportarForm1",
                             "Importar Fornecedores", "Importar Dados Externos Fornecedores"),
                  }),
              Modulo("CadastrodeFuncionrios1", "Cadastro de Funcionários", "TCadFuncionarios1Form1",
                     "Cadastro de Funcionários", "Cadastro de Funcionários"),
              Modulo("CadastrodeMarketPlace1", "Cadastro de MarketPlace", "TMarketPlaceMenuForm1", "Menu MarketPlace",
                     "Cadastro de MarketPlace"),
              Modulo("CadastrodeNCM1", "Cadastro de NCM", "TCadNCMForm1",
                     "Tabela de NCM, CEST, IPI e IVA (Tabela TIPI)", "Cadastro de NCM"),
              Modulo("CadastrodeProdutoseEstoque1", "Cadastro de Produtos e Estoque", "TMenuCadProdutosForm1",
                     "Menu Cadastro de Produtos", "Cadastro de Produtos"),
              Modulo("CadastrodeTransportadoras1", "Cadastro de Transportadoras", "TMenuCadTransportadorasForm1",
                     "Menu Cadastro de Transportadoras", "Cadastro de Transportadoras"),
              Modulo("CadastrodeUnidades1", "Cadastro de Unidades", "TCadUnidadesForm1", "Cadastro de Unidades",
                     "Cadastro de Unidades"),
              Modulo("CadastrodeVendedores1", "Cadastro de Vendedores", "TCadVendedoresForm1",
                     "Cadastro de Vendedores", "Cadastro de Vendedores"),
          }),
      Sub("FinanceiroeFiscal1", "Financeiro e Fiscal",
          {
              Sub("GerarCobrana1", "Gerar Cobrança",
                  {
                      Modulo("Duplicatas1", "Duplicatas", "TCobDuplicataForm1", "Emissão de Duplicatas",
                             "Gerar Cobrança por Duplicatas"),
                      Modulo("Boletos1", "Boletos", "TCobBoletoMenuForm1", "Menu Boletos",
                             "Gerar Cobrança por Boletos"),
                  }),
              Especial("ContaCorrente1", "Conta Corrente", "TContaCorrenteForm1", "Conta Corrente", "Conta Corrente"),
              Especial("LanamentodeCompras1", "Escriturar Entradas (NF Compras)", "TNFEntradaForm1",
                       "Notas Fiscais de Entrada", "Escriturar Entradas (NF Compras)"),
              Especial("LanamentodeVendas1", "Lançamento de Vendas", "TMenuVendasForm1",
                       "Menu Acesso Rápido Faturamentos", "Lançamento para Vendas"),
              Sub("ManutenodeNotaFiscalSadas1", "Manutenção de Nota Fiscal (Saídas)",
                  {
                      Especial("NmerodaNotaFiscal1", "Número da Nota Fiscal", "TNumeroNFForm1", "Número NF",
                               "Número de Nota Fiscal"),
                      Modulo("Cancelarl2", "Cancelar Nota Fiscal", "TMenuCancelarNFForm1", "Menu Cancelar NF",
                             "Manutenção de Nota Fiscal (Cancelar)"),
                      Especial("Inutilizar1", "Inutilizar Número", "TInutilizarNumeroForm1", "Inutilizar Número",
                               "Manutenção de Nota Fiscal (Inutilizar)"),
                      Modulo("Reemisso2", "Visualizar/Reenviar Doc. Fiscal", "TReemissaoNFForm1",
                             "Visualizar/Reenviar Doc. Fiscal", "Visualizar/Reenviar Doc. Fiscal"),
                      Modulo("CartadeCorreoEletrnicaCCe1", "Carta de Correção Eletrônica (CCe)",
                             "TMenuCartaCorrecaoForm1", "Menu Carta de Correção", ""),
                      Modulo("ManifestodeCarga1", "Manifesto de Carga", "TMenuManifestoCargaForm1",
                             "Menu Manifesto de Carga", ""),
                      Modulo("ManifestoDesacordoCTe1", "Manifesto Desacordo CTe", "TManifestoDesacordoCTeForm1",
                             "Manifesto de Desacordo de CTe", ""),
                      Sub("EscrituraoFiscalDigitalEFD1", "Escrituração Fiscal Digital (EFD)",
                          {
                              Especial("Contbil1", "Contábil"),
                              Especial("FCont1", "FCont"),
                              Modulo("Fiscal1", "Fiscal", "TGerarSpedFiscalMenuForm1", "Menu Gerar Sped Fiscal",
                                     "SPED Fiscal"),
                              Modulo("PISCOFINS1", "PIS COFINS", "TGerarSpedPISCOFINSMenuForm1",
                                     "Menu Gerar Sped PIS COFINS", "SPED Pis Cofins"),
                          }),
                      Sub("Relatrios2", "Relatórios",
                          {
                              Especial("odasNFEmitidas1", "Todas NF Emitidas", "TNFSaidaForm1",
                                       "Nota Fiscal de Saída", "Relatórios (NF Saídas)"),
                              Especial("ApenasNFCanceladas1", "Apenas NF Canceladas", "RelatorioNFCanceladas",
                                     "Relatório de NF Canceladas",
                                     "Manutenção de Nota Fiscal - Relatórios (NF Canceladas)"),
                              Especial("ApenasNInutilizadas1", "Apenas N° Inutilizados", "RelatorioNumerosInutilizados",
                                     "Relatório de Números Inutilizados",
                                     "Manutenção de Nota Fiscal - Relatórios (N° Inutilizados)"),
                          }),
                  }),
              Modulo("Apurao1", "Apurações - ICMS | IPI | PIS | COFINS", "TApuracoesForm1", "Apurações", "Apurações",
                     TipoItem::SemTransparencia),
          }),
      Sub("Relatrios1", "Relatórios",
          {
              Sub("Posio1", "Posição",
                  {
                      Modulo("ORCPDVL3", "Posição dos ORÇ | PED | VALES", "TPosicao_ORC_PD_VL_MenuForm1",
                             "Posição de Orcamentos | Pedidos | Vales", "Posição dos ORÇ | PED | VALES"),
                      Sub("ProdutosVendidos1", "Produtos Vendidos",
                          {
                              Modulo("NotaFiscal2", "Nota Fiscal", "TListaProdVendidosForm1",
                                     "Lista de Produtos Vendidos", "Lista de Produtos Vendidos (Nota Fiscal)"),
                              Modulo("ListagemSintticadeProdutos1", "Listagem Sintética de Produtos",
                                     "ImprimeListagemSinteticaProdutos", "Listagem Sintética de Produtos",
                                     "Listagem Sintética de Produtos"),
                          }),
                  }),
              Sub("Estoque1", "Estoque",
                  {
                      Modulo("Movimentao1", "Movimentação", "ImprimeMovimentacaoEstoque",
                             "Movimentação de Estoque", "Movimentação (Estoque)"),
                      Especial("Inventrio1", "Inventário", "RelatorioInventario", "Inventário de Estoque",
                               "Inventário (Estoque)"),
                      Especial("ProdutosPendente1", "Produtos Pendente", "RelatorioProdutosPendentes",
                             "Produtos Pendentes", "Produtos Pendente (Estoque)"),
                      Especial("ProdutosemQuantidadeMnima1", "Produtos em Qtde. Mínima", "RelatorioProdutosQtdeMinima",
                             "Produtos em Quantidade Mínima", "Produtos Qtde. Mínima (Estoque)"),
                  }),
              Modulo("ClientesInativos1", "Clientes Inativos", "TClientesInativosForm1", "Clientes Inativos",
                     "Clientes Inativos"),
              Modulo("ComissodeVendedores1", "Comissão de Vendedores", "TComissaoVendedoresForm1",
                     "Comissão de Vendedores", "Comissão de Vendedores"),
              Modulo("CurvaABC1", "Curva A B C", "TCurvaABCForm1", "Curva A B C", "Curva A B C"),
          }),
      Sub("Compras1", "Compras",
          {
              Modulo("Emisso1", "Emissão", "TPedCompras1Form1", "Pedido de Compras", "Pedido de Compra (Emissão)"),
              Modulo("Resgates2", "Resgate", "TPedidoComprasResgateForm1", "Resgate do Pedido de Compra",
                     "Pedido de Compra (Resgate)"),
          }),
      Sub("Consultas1", "Consultas",
          {
              Modulo("CatlogoTelefnicodeClienteseFornecedores1", "Catálogo Telefônico de Clientes e Fornecedores",
                     "TCatalogoFoneForm1", "Catalogo Telefônico", "Catálogo Telefônico"),
              Modulo("abeladePreosAtacadoeVarejo1", "Tabela de Preços Atacado e Varejo", "TTabPrecosForm1",
                     "Tabela de Preços", "Tabela de Preços"),
          }),
      Sub("Manuteno1", "Manutenção",
          {
              Especial("Backup1", "Backup", "TBackupForm1", "Backup"),
              Modulo("ConfiguraodeImpresso1", "Configuração de Impressão", "TConfigurarImpressaoForm1",
                     "Configuração de Impressão", "Configuração de Impressão"),
              Modulo("LimpezadeArquivos1", "Limpeza de Arquivos", "TLimpezaArquivosForm1", "Limpeza de Arquivos",
                     "Limpeza de Arquivos"),
              Especial("Custumizao1", "Customização", "TCustomizacaoForm1", "Customização"),
              Modulo("BaixarPacoteNFe1", "Baixar Pacotes NFe", "TBaixarPacoteNFeForm1", "Baixar Pacote NFe",
                     "Baixar Pacote NFe"),
              Especial("CarregarTabelaIBPT1", "Baixar Tabela IBPT", "AtualizaTabelaIBPT", "Baixar Tabela IBPT"),
              Especial("ConexoRemota1", "Conexão Remota", "AbrirConexaoRemota", "Conexão Remota"),
              Especial("ConsultarNFe1", "Consultar NFe"),
              ItemMenu{"N1", "-", {}, TipoItem::Separador},
              Especial("ForarAtualizao1", "Forçar Atualização", "TForcarAtualizacaoForm1", "Forçar Atualização"),
          }),
      Sub("Sobre1", "Sobre", {Especial("SobreoSistema1", "Sobre o Sistema", "TSobreForm1", "Sobre o QUINV")}),
  };
}

// Walks depth first, so leaves come out as they read on the menu: Sair1, then InclusoeManuteno1
// and ImportarDadosExternos1 from inside CadastrodeClientes1, then CadastrodeCFOP1. The stored
// pointers refer to elements of itens, which must therefore outlive out and not be resized.
void Folhas(const std::vector<ItemMenu>& itens, std::vector<const ItemMenu*>& out) {
  // The reference matters: a copy as loop variable would leave out holding pointers to objects
  // that are gone after each pass.
  for (const ItemMenu& i : itens) {
    // Children are checked before tipo, since a branch carries Padrao too. Of the ten entries
    // under Manuteno1, nine are added and N1 is skipped.
    if (!i.filhos.empty()) Folhas(i.filhos, out);
    else if (i.tipo != TipoItem::Separador) out.push_back(&i);
  }
}

}  // namespace

const std::vector<ItemMenu>& ArvoreMenuPrincipal() {
  // Built on the first call, once even if several threads arrive together, and kept until the
  // program exits. Being const, the tree never moves its items, so addresses taken from it stay
  // valid.
  static const std::vector<ItemMenu> arvore = Monta();
  return arvore;
}

// Each call returns a new vector the caller may sort or filter, but the pointers lead into the one
// shared tree and must not be deleted. An index here is not a position in the tree:
// CadastrodeCFOP1 is child 1 of Cadastros1 but has index 3 in this list.
std::vector<const ItemMenu*> FolhasMenuPrincipal() {
  std::vector<const ItemMenu*> out;
  Folhas(ArvoreMenuPrincipal(), out);
  return out;
}

}  // namespace quinvo::shell
