/*
 * Handles the lines of the open document: finding products, entering lines, recalculating,
 * deleting and reusing them. The commands that change lines share one pattern: Linhas copies the
 * work table into a vector, the command changes the copy, GravaLinhas writes it back whole, and
 * MostraTotais refreshes the totals. Entering a line requires a supplier, recognised by the filled
 * header caption. Apart from units, which are handled elsewhere, these commands leave the main
 * database as it is; deleted stored lines are merely remembered in Excluidas.
 */
#include "purchases/orders/forms/ped_compras1_form.h"

#include <algorithm>
#include <cwctype>
#include <memory>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/module_registry.h"
#include "core/forms/periodo_form.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "products/forms/localizar_produtos_form.h"
#include "platform/report/sinks.h"
#include "purchases/orders/order_print.h"
#include "support/forms/enviar_email_form.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "purchases/orders/data/order_store.h"
#include "purchases/orders/forms/order_state.h"
#include "purchases/orders/forms/lista_prod_fornec_form.h"
#include "purchases/orders/forms/pedido_compra_cons_form.h"
#include "purchases/orders/forms/pedido_compra_dialogs.h"
#include "registries/common/sql_rows.h"
#include "purchases/orders/forms/ped_compras1_internal.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
namespace sql = registries::sql;

using namespace ped_compras1_internal;

namespace {

// A product occurs once in a document: the store and the receipt find a
// line by its group and product.
constexpr const char* kProdutoRepetido = "Este produto já foi lançado neste pedido!";

// Both parts of the key must match, so the same product code under another group is a different
// product. Descriptions and values play no part.
bool JaLancado(const std::vector<LinhaPedido>& linhas, const LinhaPedido& l) {
  return std::any_of(linhas.begin(), linhas.end(), [&](const LinhaPedido& o) {
    return o.CodGrupo == l.CodGrupo && o.CodProduto == l.CodProduto;
  });
}

}  // namespace

// Reads the whole work table in its own order, which lets ExcluirProduto use the grid position as
// an index. Null numbers become 0 and texts are trimmed. A missing or closed table gives an empty
// vector, the same as a table without rows.
std::vector<LinhaPedido> TPedCompras1Form1::Linhas() const {
  std::vector<LinhaPedido> out;
  db::Table* t = Trabalho();
  if (!t || !t->Active()) return out;
  const auto txt = [&](const char* c) { return text::Trim(t->FieldByName(c)->AsString()); };
  const auto num = [&](const char* c) { return t->FieldByName(c)->IsNull() ? 0.0 : t->FieldByName(c)->AsFloat(); };
  const auto inteiro = [&](const char* c) {
    return t->FieldByName(c)->IsNull() ? 0 : static_cast<int>(t->FieldByName(c)->AsInteger());
  };
  // The walk moves the table's cursor, so the current row is marked here and restored afterwards.
  // Disabling the controls keeps the grid from scrolling along with it.
  const db::Bookmark marca = t->GetBookmark();
  t->DisableControls();
  for (t->First(); !t->Eof(); t->Next()) {
    LinhaPedido l;
    l.CodEmpresa = inteiro("CodEmpresa");
    l.NumPedido = inteiro("NumPedido");
    l.CodFornecedor = inteiro("CodFornecedor");
    l.CodGrupo = txt("CodGrupo");
    l.CodProduto = txt("CodProduto");
    l.Descricao = txt("Descricao");
    l.Unidade = txt("Unidade");
    l.Quantidade = num("Quantidade");
    l.AliquotaIPI = num("AliquotaIPI");
    l.ValorIPI = num("ValorIPI");
    l.AliquotaICMS = num("AliquotaICMS");
    l.ValorICMS = num("ValorICMS");
    l.ValorUnit = num("ValorUnit");
    l.ValorTotal = num("ValorTotal");
    l.NumeroOP = inteiro("NumeroOP");
    l.NumeroOPTodas = txt("NumeroOPTodas");
    l.TipoProd = txt("TipoProd");
    l.infAdProd = txt("infAdProd");
    l.IDProduto = inteiro("IDProduto");
    l.Origem = txt("Origem");
    // QtdeOP stays unset when the column is null, and GravaLinhas writes it back as null, so a
    // missing quantity is not turned into 0 by a read and a write.
    if (!t->FieldByName("QtdeOP")->IsNull()) l.QtdeOP = inteiro("QtdeOP");
    out.push_back(std::move(l));
  }
  if (t->BookmarkValid(marca)) t->GotoBookmark(marca);
  t->EnableControls();
  return out;
}

// Replaces all work rows with the given ones. A new member of LinhaPedido has to be added both
// here and in Linhas; otherwise its value is lost as soon as any command rewrites the table.
void TPedCompras1Form1::GravaLinhas(const std::vector<LinhaPedido>& linhas) {
  db::Table* t = Trabalho();
  if (!t) return;
  // Read before the close, which loses the cursor; 0 means there is no position to restore.
  const int posicao = t->Active() ? t->RecNo() : 0;
  t->Close();
  db::Connection& c = *MD_SQLite->FDConnection1;
  sql::Transaction tx(c);
  sql::Run(c, "DELETE FROM PedCompras");
  for (const LinhaPedido& l : linhas)
    sql::Insert(c, "PedCompras",
                {{"CodEmpresa", l.CodEmpresa}, {"NumPedido", l.NumPedido}, {"CodFornecedor", l.CodFornecedor},
                 {"CodGrupo", l.CodGrupo}, {"CodProduto", l.CodProduto}, {"Descricao", l.Descricao},
                 {"Unidade", l.Unidade}, {"Quantidade", l.Quantidade}, {"AliquotaIPI", l.AliquotaIPI},
                 {"ValorIPI", l.ValorIPI}, {"AliquotaICMS", l.AliquotaICMS}, {"ValorICMS", l.ValorICMS},
                 {"ValorUnit", l.ValorUnit}, {"ValorTotal", l.ValorTotal}, {"NumeroOP", l.NumeroOP},
                 {"NumeroOPTodas", l.NumeroOPTodas}, {"TipoProd", l.TipoProd}, {"infAdProd", l.infAdProd},
                 {"IDProduto", l.IDProduto}, {"Origem", sql::OrNull(l.Origem)},
                 {"QtdeOP", l.QtdeOP ? db::Value(*l.QtdeOP) : db::Value()}});
  // The delete and all the inserts are committed together, before the table is reopened to read
  // them.
  tx.Commit();
  // The columns keep the decimals the last reset gave them.
  t->Open();
  fonte_itens_->SetDataSet(t);
  // Returns to the same row number if it still exists. After deleting row 2 of 3 the cursor is on
  // the former row 3; after deleting row 3 the number exceeds the count and the cursor stays where
  // Open put it.
  if (posicao > 0 && posicao <= t->RecordCount()) t->SetRecNo(posicao);
}

// ICMS ST is kept in the stored header, not in the lines, so it is read from the database again at
// each call. A new document, or one whose header is not found, counts as 0.
double TPedCompras1Form1::ValorST() const {
  if (NumPedidoAtual <= 0 || PedidoNovo != "N") return 0;
  auto h = LerCabecalho(Conexao(), NumPedidoAtual);
  return h ? h->detalhes.ValorICMSST : 0;
}

// Sums the lines and publishes the result both in the boxes and in the shared order globals. The
// item sum is taken as including IPI: with 110 of items, 10 of IPI and 5 of ST, products show
// 100,00 and the grand total 115,00. ICMS is displayed but not added.
void TPedCompras1Form1::MostraTotais(bool zera_st) {
  // The window's messages are processed between rows.
  const TotaisPedido s = Soma(Linhas(), [] { Application->ProcessMessages(); });
  TotalItensPedido = s.itens;
  TotalIPIPedido = s.ipi;
  TotalICMSPedido = s.icms;
  EditRIPI->SetText(Dinheiro(s.ipi));
  EditRICMS->SetText(Dinheiro(s.icms));
  EditRProdutos->SetText(Dinheiro(s.itens - s.ipi));
  EditRTotal->SetText(Dinheiro(s.itens + ValorST()));
  if (zera_st) EditRICMSST->SetText("0,00");
}

// The search window returns its choice through the shared ZQuery3: an open query with rows means a
// product was chosen. The group is then selected and filtered, and the product located in the
// grid.
void TPedCompras1Form1::LocalizarProduto() {
  // Takes the focus away from the group and search boxes, so the texts set below are not treated
  // as typing by their handlers.
  if (EditQtde->CanFocus()) EditQtde->SetFocus();
  OrigemChamada = "CPLG";
  {
    std::unique_ptr<products::TLocalizarProdutosForm1> busca(new products::TLocalizarProdutosForm1(nullptr));
    busca->ShowModal();
  }
  db::Query* q = MD->ZQuery3;
  // Nothing was chosen; the query is closed so it cannot be mistaken for a choice next time.
  if (!q->Active() || q->IsEmpty()) {
    q->Close();
    return;
  }
  // Group and code are copied out before the query is closed, as its fields hold no row
  // afterwards.
  const std::string grupo = std::string(db::TrimRight(q->FieldByName("CodGrupo")->AsString()));
  const std::string codigo = std::string(db::TrimRight(q->FieldByName("CodProduto")->AsString()));
  q->Close();
  // The product's group, found by its code and selected by its key.
  auto g = sql::First(Conexao(), "SELECT IDPK FROM CadGrupos WHERE CodGrupo = ?", {grupo});
  if (!g) return;
  ComboBoxGrupo->SetKeyValue((*g)[0]);
  // Called directly because the list's click handler filters only while the list has the focus,
  // which is in the quantity box here.
  FiltrarProdutosPorGrupo();
  if (ZQyProdutos->Active() && ZQyProdutos->Locate("CodProduto", db::Value(codigo), db::LocateOptions{})) {
    EditCodProduto->SetText(codigo);
    EditDescricao->SetText(std::string(db::TrimRight(ZQyProdutos->FieldByName("Descricao")->AsString())));
  }
  if (EditQtde->CanFocus()) EditQtde->SetFocus();
}

// Loads the products of the group shown in the list. An empty group leaves the query closed and
// clears the product boxes, so no values of an earlier product remain.
void TPedCompras1Form1::FiltrarProdutosPorGrupo() {
  const std::string grupo = text::Trim(ComboBoxGrupo->Text());
  ZQyProdutos->Close();
  if (grupo.empty()) {
    for (TEdit* e : {EditCodProduto, EditDescricao, EditQtde, EditIPI, EditICMS, EditUnit, EditTotal}) e->Clear();
    return;
  }
  // A column name cannot be bound as a parameter, so it is picked from two fixed names. The group
  // is data and goes in through Par0.
  const bool por_descricao = ComboBoxOrdem->Text() == kOrdemDescricao;
  ZQyProdutos->SQL = std::string("SELECT * FROM CadProdutos WHERE CodGrupo = :Par0 ORDER BY ") +
                     (por_descricao ? "Descricao" : "CodProduto");
  ZQyProdutos->ParamByName("Par0")->SetAsString(grupo);
  ZQyProdutos->Open();
}

// Computes the line total on leaving the unit value, for either page. Without per-item discounts
// TotalDaLinha does it; with them, the free page asks for the percentages and the product page
// leaves its total alone.
void TPedCompras1Form1::SaiValorUnitario(bool livre) {
  TEdit* qtde = livre ? EditQtdeLivre : EditQtde;
  TEdit* unit = livre ? EditUnitLivre : EditUnit;
  TEdit* ipi = livre ? EditIPILivre : EditIPI;
  TEdit* total = livre ? EditTotalLivre : EditTotal;
  // Valor turns empty or unreadable text into 0, so leaving a half-filled line raises no error.
  // The strict reading happens later, when the line is entered.
  const double q = Valor(qtde), u = Valor(unit);
  if (CheckBoxDescItem->Checked() && livre) {
    std::unique_ptr<TPedidoComprasDescDespForm1> d(new TPedidoComprasDescDespForm1(this));
    d->ShowModal();
    const double desc = Numero(d->Edit1, "(-) % de Descontos"), i = Numero(d->Edit2, "(+) % de IPI"),
                 o = Numero(d->Edit3, "(+) % Outros");
    // The percentages compound on the quantity, and the unit value is multiplied in last. With
    // quantity 10, 10 % discount, 5 % IPI, 2 % others and a unit value of 2: 9, then 9.45, then
    // 9.639, and the total is 19,278.
    double c = (100 - desc) * q / 100;
    c += c * i / 100;
    c += c * o / 100;
    total->SetText(number::FixedDecimal(u * c, 3, ','));
  } else if (!CheckBoxDescItem->Checked()) {
    // With the per-item discounts the product page's total comes from leaving the quantity.
    total->SetText(number::FixedDecimal(TotalDaLinha(q, u, Valor(ipi)), 3, ','));
  }
  // Text that could not be read as a number is replaced too, so the box shows the 0 that was used
  // in the calculation.
  if (q == 0) qtde->SetText("0");
  if (u == 0) unit->SetText("0");
}

// Every check and conversion comes before GravaLinhas, so a refused line or a conversion error
// leaves the work table and the typed boxes unchanged.
void TPedCompras1Form1::LancarProduto() {
  if (CabecalhoVazio()) {
    Mensagem(kSemFornecedor);
    return;
  }
  if (text::Trim(EditQtde->Text()).empty() || text::Trim(EditUnit->Text()).empty() ||
      text::Trim(EditTotal->Text()).empty()) {
    ShowMessage("É necessário selecionar um fornecedor (tecla F2), produto, quantidade e valor!");
    return;
  }
  LinhaPedido l;
  l.CodEmpresa = CodEmpresaAtual;
  l.NumPedido = NumPedidoAtual;
  l.CodFornecedor = CodFornecedor;
  // The product comes from the current row of the grid, not from the code and description boxes,
  // which serve to find that row.
  l.CodGrupo = text::Trim(ZQyProdutos->FieldByName("CodGrupo")->AsString());
  l.CodProduto = text::Trim(ZQyProdutos->FieldByName("CodProduto")->AsString());
  l.Descricao = text::Trim(ZQyProdutos->FieldByName("Descricao")->AsString());
  l.Unidade = text::Trim(ZQyProdutos->FieldByName("Unidade")->AsString());
  l.Quantidade = Numero(EditQtde, "Quantidade");
  l.ValorUnit = Numero(EditUnit, "Valor Unitário");
  l.ValorTotal = Numero(EditTotal, "Valor Total");
  l.AliquotaIPI = Numero(EditIPI, "Alíquota IPI");
  l.ValorIPI = l.AliquotaIPI * l.ValorTotal / 100;
  l.AliquotaICMS = Numero(EditICMS, "Alíquota ICMS");
  l.ValorICMS = l.AliquotaICMS * l.ValorTotal / 100;
  l.IDProduto = static_cast<int>(ZQyProdutos->FieldByName("IdProduto")->AsInteger());
  // The detailed description is copied to the line only if the product's own flag asks for it; a
  // null flag counts as no.
  if (auto d = sql::First(Conexao(), "SELECT DescricaoDet, IncluirInfAdProd FROM CadProdutosDescrDet WHERE IdProduto = ?",
                          {l.IDProduto});
      d && !(*d)[1].IsNull() && (*d)[1].ToBool())
    l.infAdProd = sql::Text((*d)[0]);
  std::vector<LinhaPedido> linhas = Linhas();
  if (JaLancado(linhas, l)) {
    ShowMessage(kProdutoRepetido);
    return;
  }
  linhas.push_back(l);
  GravaLinhas(linhas);
  // The code and description stay and the focus returns to the code, ready for the next product of
  // the same group.
  for (TEdit* e : {EditQtde, EditIPI, EditICMS, EditUnit, EditTotal}) e->Clear();
  MostraTotais(true);
  if (EditCodProduto->CanFocus()) EditCodProduto->SetFocus();
}

// Enters a line without a registered product. It goes under the group kGrupoLivre with a code
// worked out from the lines already present, so the repeated-product test is not needed here.
void TPedCompras1Form1::LancarLivre() {
  if (CabecalhoVazio()) {
    Mensagem(kSemFornecedor);
    return;
  }
  for (const TEdit* e : {EditDescLivre, EditQtdeLivre, EditUnitLivre, EditTotalLivre})
    if (text::Trim(e->Text()).empty()) {
      ShowMessage("É necessário preencher todos os campos!");
      return;
    }
  std::vector<LinhaPedido> linhas = Linhas();
  LinhaPedido l;
  l.CodEmpresa = CodEmpresaAtual;
  l.NumPedido = NumPedidoAtual;
  l.CodFornecedor = CodFornecedor;
  l.CodGrupo = kGrupoLivre;
  // Computed from the lines before this one is added, so it must see the current contents of the
  // work table.
  l.CodProduto = ProximoCodigoLivre(linhas);
  l.Descricao = text::Trim(EditDescLivre->Text());
  l.Unidade = text::Trim(ComboBoxUnidade->Text());
  l.Quantidade = Numero(EditQtdeLivre, "Quantidade");
  l.ValorUnit = Numero(EditUnitLivre, "Valor Unitário");
  l.ValorTotal = Numero(EditTotalLivre, "Valor Total");
  // The rates are not among the boxes tested above; an empty one is read as 0.
  l.AliquotaIPI = Numero(EditIPILivre, "Alíquota IPI");
  l.ValorIPI = l.AliquotaIPI * l.ValorTotal / 100;
  l.AliquotaICMS = Numero(EditICMSLivre, "Alíquota ICMS");
  l.ValorICMS = l.AliquotaICMS * l.ValorTotal / 100;
  linhas.push_back(l);
  GravaLinhas(linhas);
  for (TEdit* e : {EditDescLivre, EditQtdeLivre, EditIPILivre, EditICMSLivre}) e->Clear();
  EditUnitLivre->SetText("0,0000");
  EditTotalLivre->SetText("0,0000");
  ComboBoxUnidade->SetText("");
  PageControl1->SetActivePage(TabSheet2);
  MostraTotais(true);
  if (EditDescLivre->CanFocus()) EditDescLivre->SetFocus();
}

// Recomputes every line on a copy and stores them all at once, so message handling between rows
// does not move the table's cursor under the loop.
void TPedCompras1Form1::Recalcular() {
  std::vector<LinhaPedido> linhas = Linhas();
  for (size_t i = 0; i < linhas.size(); ++i) {
    if (i > 0) Application->ProcessMessages();  // the window repaints between rows
    Recalcula(linhas[i]);
  }
  GravaLinhas(linhas);
  MostraTotais(false);
}

void TPedCompras1Form1::ExcluirProduto() {
  db::Table* t = Trabalho();
  if (!t || !t->Active() || t->IsEmpty()) return;
  if (!Confirmacao("Confirma a exclusão do Produto?")) return;
  std::vector<LinhaPedido> linhas = Linhas();
  // RecNo counts from 1 and the vector from 0: grid row 3 is linhas[2]. The range test below
  // covers a cursor that is on no row.
  const int i = t->RecNo() - 1;
  if (i < 0 || i >= static_cast<int>(linhas.size())) return;
  // The stored line goes with the store ("Cancelar Operações" keeps it).
  if (PedidoNovo == "N") Excluidas.push_back(linhas[static_cast<size_t>(i)]);
  // The line was copied into Excluidas before this, because erase destroys the element and shifts
  // those after it.
  linhas.erase(linhas.begin() + i);
  GravaLinhas(linhas);
  MostraTotais(false);
}

// Reset also clears Excluidas, so stored lines removed from the grid remain in the database after
// a cancel.
void TPedCompras1Form1::CancelarOperacoes() {
  if (!Confirmacao("Confirma o cancelamento da operação?")) return;
  Reset();
  MostraEntrada(false);
}

// Copies the lines of another order or quotation into the current one, added after those already
// present. The source document is only read.
void TPedCompras1Form1::ReutilizarItens() {
  if (CabecalhoVazio()) {
    ShowMessage("É necessário selecionar um fornecedor!\r\n\r\nPressione a tecla F2 ou F3");
    return;
  }
  // Cancel answers the box's empty default.
  const std::string valor = text::Trim(InputBox("Informe o N° Pedido ou Cotação", "Número: ", ""));
  if (valor.empty()) {
    ShowMessage("É necessário digitar um número de pedido ou cotação de compras!");
    return;
  }
  // Text that is no whole number stops here with the conversion error.
  std::vector<LinhaPedido> achadas = LinhasDoNumero(Conexao(), NumeroDePedido(convert::ParseInteger(valor)));
  // A number outside the tables' range, such as 3000000000, was turned into 0 by NumeroDePedido
  // and so is looked up as no order's number.
  if (achadas.empty()) {
    Recalcular();
    ShowMessage("Não existe nenhum pedido ou cotação com o número informado!");
    return;
  }
  std::vector<LinhaPedido> linhas = Linhas();
  bool repetido = false;
  // Taken by value, so the line can be changed freely. The repeat test runs against the growing
  // list and thus also catches a product that occurs twice in the source.
  for (LinhaPedido l : achadas) {
    // A product the grid already holds is not taken again.
    if (l.CodGrupo != kGrupoLivre && JaLancado(linhas, l)) {
      repetido = true;
      continue;
    }
    // The line now belongs to the current document: company, number and supplier are replaced, and
    // the links it had in the source are cleared.
    l.CodEmpresa = CodEmpresaAtual;
    l.NumPedido = NumPedidoAtual;
    l.CodFornecedor = CodFornecedor;
    l.NumeroOP = 0;
    l.NumeroOPTodas.clear();
    l.TipoProd.clear();
    l.IDProduto = 0;
    l.infAdProd.clear();
    // Free lines get a new code, since the source's code may already be in use here. The list
    // includes the lines just added, so several free lines can be taken in one go.
    if (l.CodGrupo == kGrupoLivre) l.CodProduto = ProximoCodigoLivre(linhas);
    linhas.push_back(l);
  }
  GravaLinhas(linhas);
  // Reads the stored rows back, recomputes them and refreshes the totals, so GravaLinhas has to
  // come first.
  Recalcular();
  // Reported once after the loop, however many lines were skipped; the others have been added.
  if (repetido) ShowMessage(kProdutoRepetido);
}

// Needs a header stored in the database, so a document without a number, or whose number is not
// found there, gets the message. Nothing is written here after the dialog closes.
void TPedCompras1Form1::ExibirDetalhesPedidoCompra() {
  auto h = NumPedidoAtual > 0 ? LerCabecalho(Conexao(), NumPedidoAtual) : std::nullopt;
  if (!h) {
    ShowMessage("É necessário selecionar um pedido de compras!");
    return;
  }
  std::unique_ptr<TPedidoCompraDetalhesForm1> d(new TPedidoCompraDetalhesForm1(this));
  d->Preenche(DetalhesParaDialogo(Conexao(), CodEmpresaAtual, h->detalhes), false);
  d->linhas = Linhas();  // the ST groups come from the work rows here too
  d->ShowModal();
}

}  // namespace quinvo::purchases
