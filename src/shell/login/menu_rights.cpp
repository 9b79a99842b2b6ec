/*
 * Switches the gated items of the main menu on and off, all together or by the rights of a user.
 * Each table entry ties a right's name to a position, which ItemNaPosicao walks down to the live
 * menu item. The routines that change items then have the form rebuild its menu bar once, after
 * the last item. AplicaPermissoesUsuario works on a query its caller has already opened for the
 * user.
 */
#include "shell/login/menu_rights.h"

#include <charconv>
#include <set>
#include <string>

#include "core/tabledata/table_modules.h"
#include "platform/base/text.h"
#include "shell/main/menu_principal_form.h"

namespace quinvo::shell {

// The first text is compared with the names stored in PermissoesMod, so changing one here cuts off
// rights already granted unless the stored rows are renamed too, as the login does for two older
// names. Inserting or moving a menu item shifts the positions after it on its level. Gaps are
// intended: 7.7 is left out because that item is not gated.
const std::array<ItemGated, 55> kItensGated = {{
    {"Cadastro de Clientes", "2.1.1", "InclusoeManuteno1"},
    {"Importar Dados Externos Clientes", "2.1.2", "ImportarDadosExternos1"},
    {"Cadastro de CFOP", "2.2", "CadastrodeCFOP1"},
    {"Cadastro de E-mail", "2.3", "CadastrodeEmail1"},
    {"Cadastro de Fornecedores", "2.4.1", "InclusoeManutenode3"},
    {"Importar Dados Externos Fornecedores", "2.4.2", "ImportarDadosExternos3"},
    {"Cadastro de Funcionários", "2.5", "CadastrodeFuncionrios1"},
    {"Cadastro de MarketPlace", "2.6", "CadastrodeMarketPlace1"},
    {"Cadastro de NCM", "2.7", "CadastrodeNCM1"},
    {"Cadastro de Produtos", "2.8", "CadastrodeProdutoseEstoque1"},
    {"Cadastro de Transportadoras", "2.9", "CadastrodeTransportadoras1"},
    {"Cadastro de Unidades", "2.10", "CadastrodeUnidades1"},
    {"Cadastro de Vendedores", "2.11", "CadastrodeVendedores1"},
    {"Gerar Cobrança por Duplicatas", "3.1.1", "Duplicatas1"},
    {"Gerar Cobrança por Boletos", "3.1.2", "Boletos1"},
    {"Conta Corrente", "3.2", "ContaCorrente1"},
    {"Escriturar Entradas (NF Compras)", "3.3", "LanamentodeCompras1"},
    {"Lançamento para Vendas", "3.4", "LanamentodeVendas1"},
    {"Número de Nota Fiscal", "3.5.1", "NmerodaNotaFiscal1"},
    {"Manutenção de Nota Fiscal (Cancelar)", "3.5.2", "Cancelarl2"},
    {"Manutenção de Nota Fiscal (Inutilizar)", "3.5.3", "Inutilizar1"},
    {"Visualizar/Reenviar Doc. Fiscal", "3.5.4", "Reemisso2"},
    {"Carta de Correção Eletrônica", "3.5.5", "CartadeCorreoEletrnicaCCe1"},
    {"Manifesto de Carga", "3.5.6", "ManifestodeCarga1"},
    {"Manifesto Desacordo CTe", "3.5.7", "ManifestoDesacordoCTe1"},
    {"SPED Contábil", "3.5.8.1", "Contbil1"},
    {"SPED FCont", "3.5.8.2", "FCont1"},
    {"SPED Fiscal", "3.5.8.3", "Fiscal1"},
    {"SPED Pis Cofins", "3.5.8.4", "PISCOFINS1"},
    {"Relatórios (NF Saídas)", "3.5.9.1", "odasNFEmitidas1"},
    {"Manutenção de Nota Fiscal - Relatórios (NF Canceladas)", "3.5.9.2", "ApenasNFCanceladas1"},
    {"Manutenção de Nota Fiscal - Relatórios (N° Inutilizados)", "3.5.9.3", "ApenasNInutilizadas1"},
    {"Apurações", "3.6", "Apurao1"},
    {"Posição dos Orç | Ped | Vales", "4.1.1", "ORCPDVL3"},
    {"Posição Prod. Vend. NF", "4.1.2.1", "NotaFiscal2"},
    {"Posição Prod. Vend Lista Sintética", "4.1.2.2", "ListagemSintticadeProdutos1"},
    {"Movimentação (Estoque)", "4.2.1", "Movimentao1"},
    {"Inventário (Estoque)", "4.2.2", "Inventrio1"},
    {"Produtos Pendente (Estoque)", "4.2.3", "ProdutosPendente1"},
    {"Produtos Qtde. Mínima (Estoque)", "4.2.4", "ProdutosemQuantidadeMnima1"},
    {"Clientes Inativos", "4.3", "ClientesInativos1"},
    {"Comissão de Vendedores", "4.4", "ComissodeVendedores1"},
    {"Curva A B C", "4.5", "CurvaABC1"},
    {"Pedido de Compra (Emissão)", "5.1", "Emisso1"},
    {"Pedido de Compra (Resgate)", "5.2", "Resgates2"},
    {"Catálogo Telefônico", "6.1", "CatlogoTelefnicodeClienteseFornecedores1"},
    {"Tabela de Preços", "6.2", "abeladePreosAtacadoeVarejo1"},
    {"Backup", "7.1", "Backup1"},
    {"Configuração de Impressão", "7.2", "ConfiguraodeImpresso1"},
    {"Limpeza de Arquivos", "7.3", "LimpezadeArquivos1"},
    {"Customização", "7.4", "Custumizao1"},
    {"Baixar Pacote NFe", "7.5", "BaixarPacoteNFe1"},
    {"Baixar Tabela IBPT", "7.6", "CarregarTabelaIBPT1"},
    {"Consultar NFe", "7.8", "ConsultarNFe1"},
    {"Forçar Atualização", "7.10", "ForarAtualizao1"},
}};

ui::TMenuItem* ItemNaPosicao(std::string_view posicao) {
  if (!MenuPrincipalForm1 || !MenuPrincipalForm1->MainMenu1) return nullptr;
  ui::TMenuItem* item = MenuPrincipalForm1->MainMenu1->Items();
  size_t ini = 0;
  // The comparison includes the end of the text so that a trailing dot yields one more, empty
  // part. That part fails to parse, and "3." gives nullptr instead of item 3.
  while (ini <= posicao.size()) {
    size_t fim = posicao.find('.', ini);
    std::string_view parte = posicao.substr(ini, fim == std::string_view::npos ? std::string_view::npos : fim - ini);
    int n = 0;
    auto [p, ec] = std::from_chars(parte.data(), parte.data() + parte.size(), n);
    // Positions count from 1, so 0 and numbers beyond the items of this level are refused before
    // Items is indexed with n - 1.
    if (ec != std::errc() || n < 1 || n > item->Count()) return nullptr;
    item = item->Items(n - 1);
    if (fim == std::string_view::npos) break;
    ini = fim + 1;
  }
  return item;
}

namespace {

// A position that leads to no item is skipped, so the rest of the table is still applied.
void DefineTodos(bool ligado) {
  for (const ItemGated& g : kItensGated)
    if (ui::TMenuItem* i = ItemNaPosicao(g.posicao)) i->SetEnabled(ligado);
  if (MenuPrincipalForm1) MenuPrincipalForm1->ReconstroiBarraMenu();
}

}  // namespace

void BloqueiaMenus(TObject*) { DefineTodos(false); }

void LiberaTodosMenus() { DefineTodos(true); }

void AplicaPermissoesUsuario(TObject*) {
  if (!MD_Tb) return;
  db::Query& q = *MD_Tb->ZQyPermissoesMod;
  // The query is not opened here; EfetuaLogin opens it with the user's stored password as the key.
  if (!q.Active()) return;
  q.First();
  // Leaves the items as they were. After the lock that precedes a login, a user without rights
  // therefore has every gated item disabled.
  if (q.IsEmpty()) return;
  // CHAR columns come back without their trailing blanks; nothing else is
  // folded: a right matches its item's name exactly.
  std::set<std::string, std::less<>> direitos;
  // Repeated rights collapse into one entry of the set.
  for (; !q.Eof(); q.Next()) direitos.insert(text::TrimRight(q.FieldByName("Modulos")->AsString()));
  q.First();
  // Sets each item both ways, so rights left from an earlier state do not survive: with "Backup"
  // alone, 7.1 is enabled and the other 54 are disabled. The set's transparent comparison lets the
  // string_view be looked up without building a string.
  for (const ItemGated& g : kItensGated)
    if (ui::TMenuItem* i = ItemNaPosicao(g.posicao)) i->SetEnabled(direitos.count(g.modulo) > 0);
  if (MenuPrincipalForm1) MenuPrincipalForm1->ReconstroiBarraMenu();
}

}  // namespace quinvo::shell
