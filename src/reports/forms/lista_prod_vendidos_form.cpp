/*
 * Lists the invoiced sales of a period in an upper grid and the current sale's items in a lower
 * one, and prints or exports them. Pesquisar fills ZQyVendas; each data change on DataSource1 then
 * leads to Itens, which loads ZQyVendasItens unless that sale's items are already there. F3, F4
 * and F6 work on those two shared queries, and VendasListadas moves through them, so callers must
 * put the cursor back. F5 stands apart: it closes both queries and totals the items of a period by
 * group or product through a work table. Visao decides whether totals are shown.
 */
#include "reports/forms/lista_prod_vendidos_form.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "products/forms/localizar_produtos_form.h"
#include "reports/data/price_list_data.h"
#include "sales/entry/sale_dialog_globals.h"
#include "reports/data/sold_products_data.h"
#include "reports/forms/report_form_parts.h"
#include "reports/report_files.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/prints/data/status_data.h"

namespace quinvo::reports {

using namespace quinvo::ui;

namespace {

constexpr const char* kStatus =
    "   F2 = Localizar Produto   |   F3 = Listagem Geral   |   F4 = Listagem Individual   |   F5 Listagem Prod. "
    "Vendidos   |   F6 = Exportar p/ Excel   |   F7 = Limpar Formulário   |";

// The list's messages go in the plain message box.
void Mensagem(const std::string& texto) { ShowMessage(texto); }

}  // namespace

TMenuListaProdutosVendidosForm1::TMenuListaProdutosVendidosForm1(TComponent* owner)
    : TMenuOpcoesRelatorio(owner, "MenuListaProdutosVendidosForm1", "Menu Lista", "Menu Lista",
                           {"Listagem Geral", "Lista Produto Selecionado"}) {
  // The list's F5 keeps one menu for the application: a menu made while
  // that one lives (the wizard's own, freed before its list opens) never
  // takes its place, or the F5 menu would be left behind under its name.
  if (!MenuListaProdutosVendidosForm1) MenuListaProdutosVendidosForm1 = this;
  // Neither option is chosen when the menu is made; showing it again keeps the
  // option chosen before.
  OnShow = [this](TObject*) {
    if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
  };
  Created();
}
TMenuListaProdutosVendidosForm1::~TMenuListaProdutosVendidosForm1() {
  // A second menu that did not take the global leaves it untouched when freed.
  if (MenuListaProdutosVendidosForm1 == this) MenuListaProdutosVendidosForm1 = nullptr;
}

// Unlike the menu above, this one takes its global each time it is made; TeclaF6 makes and frees
// one per export.
TMenuListaProdVendidosExportarForm1::TMenuListaProdVendidosExportarForm1(TComponent* owner)
    : TMenuOpcoesRelatorio(owner, "MenuListaProdVendidosExportarForm1", "Exportar para Excel", "Exportar para Excel",
                           {"Exportação Completa", "Exportação Agrupar Produtos"}) {
  MenuListaProdVendidosExportarForm1 = this;
  Created();
}
TMenuListaProdVendidosExportarForm1::~TMenuListaProdVendidosExportarForm1() {
  if (MenuListaProdVendidosExportarForm1 == this) MenuListaProdVendidosExportarForm1 = nullptr;
}

// ---- the list -----------------------------------------------------------------

TListaProdVendidosForm1::TListaProdVendidosForm1(TComponent* owner)
    : TForm(owner, "ListaProdVendidosForm1", "Lista de Produtos Vendidos") {
  ListaProdVendidosForm1 = this;
  // The call also receives the three panel pointers; PanelClose must be set by it, because its
  // click handler is assigned further down.
  Panel1 = MolduraRelatorio(this, "Lista de Produtos Vendidos", 1000, 620, kStatus, PanelBlue, PanelClose,
                            PanelStatusBar);

  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
  GroupBox1->SetBounds(8, 6, 982, 60);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(12, 26, 150, 20);
  RadioButton1->SetCaption("Todos os Clientes");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(170, 26, 170, 20);
  RadioButton2->SetCaption("Clientes Selecionados");
  CheckBox1 = new TCheckBox(this, "CheckBox1", GroupBox1);
  CheckBox1->SetBounds(350, 26, 150, 20);
  CheckBox1->SetCaption("Selecionar Período");
  CheckBox3 = new TCheckBox(this, "CheckBox3", GroupBox1);
  CheckBox3->SetBounds(510, 26, 250, 20);
  CheckBox3->SetCaption("Gerar arquivo TXT - Pressione F3");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", GroupBox1);
  SpeedButton1->SetBounds(850, 18, 120, 32);
  SpeedButton1->SetCaption("Pesquisar");

  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource2 = new db::DataSource(this, "DataSource2");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(8, 72, 982, 250);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetHint("Clique aqui para exibir na grade abaixo a lista de produtos");
  Coluna(DBGrid1, "NumeroVenda", "N° Venda", 80);
  Coluna(DBGrid1, "Nome", "Nome ", 475);
  Coluna(DBGrid1, "NumeroNFe", "Número NF", 81);
  Coluna(DBGrid1, "DataEmissao", "Emissão", 81);
  // Keep this column fifth: AplicaVisao and AplicaVisaoNaPintura hide the total by index 4.
  Coluna(DBGrid1, "TotalGeral", "Total Geral", 81);
  DBGrid1->SetDataSource(DataSource1);
  DBGrid2 = new TDBGrid(this, "DBGrid2", Panel1);
  DBGrid2->SetBounds(8, 328, 982, 240);
  DBGrid2->SetOptions({dgTitles, dgColLines, dgRowLines, dgAlwaysShowSelection});
  Coluna(DBGrid2, "NumeroLanc", "Num.", 80);
  Coluna(DBGrid2, "CodProduto", "Cód. Produto", 125);
  Coluna(DBGrid2, "Descricao", "Descrição", 330);
  Coluna(DBGrid2, "Unidade", "UN", 25);
  Coluna(DBGrid2, "SitTributaria", "CST", 50);
  Coluna(DBGrid2, "ValorICMSRet", "R$ ICMS Ret", 81);
  Coluna(DBGrid2, "ClasFiscal", "NCM/SH", 63);
  Coluna(DBGrid2, "CFOP", "CFOP", 40)->Alignment = taCenter;
  Coluna(DBGrid2, "AliquotaIPI", "% IPI", 38);
  Coluna(DBGrid2, "AliquotaICMS", "% ICMS", 50);
  Coluna(DBGrid2, "ReducaoICMS", "% Red", 39);
  Coluna(DBGrid2, "Quantidade", "Qtde", 63);
  Coluna(DBGrid2, "ValorUnitItem", "Valor Unitário", 81);
  Coluna(DBGrid2, "Desconto", "Desc.", 44);
  // Keep this column fifteenth, as the same two methods reach it by index 14.
  Coluna(DBGrid2, "ValorTotalItem", "Valor Total", 83);
  DBGrid2->SetDataSource(DataSource2);
  // Carries the grid reload out of the paint handler: AplicaVisaoNaPintura only enables the timer,
  // and the reload runs about a millisecond later from the message loop.
  LayoutTimer = new TTimer(this, "LayoutTimer");
  LayoutTimer->SetEnabled(false);
  LayoutTimer->SetInterval(1);
  LayoutTimer->OnTimer = [this](TObject*) {
    // Switched off first, so each request gives one reload and not a repeating one.
    LayoutTimer->SetEnabled(false);
    DBGrid1->Reload();
    DBGrid2->Reload();
  };
  // Gives both grids the same drawing. The grid pointer is captured by value, because the
  // parameter is gone by the time a cell is drawn.
  auto pinta = [this](TDBGrid* g) {
    g->OnDrawColumnCell = [this, g](TObject*, const TRect& rect, int col, TColumn* column, TGridDrawState state) {
      TCanvas* cv = g->Canvas();
      if (!cv) return;
      // The totals rule is evaluated on every cell drawn: a change of the
      // user's profile or of the company's setting shows at the next paint.
      AplicaVisaoNaPintura();
      cv->Brush.Color = core::AjustaCorTema(TColor(16382190));
      // A selected cell is filled with the list's own background and gets black text before the
      // default drawing.
      if (state.count(TGridDrawFlag::gdSelected)) {
        cv->Font.SetColor(clBlack);
        cv->FillRect(rect);
      }
      g->DefaultDrawColumnCell(rect, col, column, state);
    };
  };
  pinta(DBGrid1);
  pinta(DBGrid2);
  // The items follow the current sale: a notice that leaves the list on the
  // sale whose items are loaded (a move past the last sale, a search
  // positioned again on its first) keeps them as they were loaded.
  DataSource1->OnDataChange = [this](db::DataSource*, db::Field*) {
    // ListaComVendas is tested first because NumeroDaVendaAtual needs a current row. With an empty
    // list the test fails and Itens is called, which then returns by itself.
    if (ListaComVendas() && MD_Tb_Vend->ZQyVendasItens->Active() && NumeroDaVendaAtual() == venda_dos_itens_) return;
    Itens();
  };

  SpeedButton1->OnClick = [this](TObject*) { Pesquisar(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    switch (key) {
      case VK_F2: TeclaF2(); break;
      case VK_F3: TeclaF3(); break;
      case VK_F4: TeclaF4(); break;
      case VK_F5: TeclaF5(); break;
      case VK_F6: TeclaF6(); break;
      case VK_F7: Reinicia(); break;
      default: break;
    }
  };
  OnShow = [this](TObject*) { Reinicia(); };
  OnClose = [this](TObject*, TCloseAction&) { Libera(); };
  Created();
}

// Libera may already have run on close; running it again does no harm, as periodo_ is null by
// then. Exceptions are dropped because none may leave a destructor.
TListaProdVendidosForm1::~TListaProdVendidosForm1() {
  try {
    Libera();
  } catch (...) {
  }
  // The option menu is the application's: an F5 that ended in an abort
  // leaves it, with its choice, for the next list's F5.
  for (report::TRDprint* r : proprio_) delete r;
  if (ListaProdVendidosForm1 == this) ListaProdVendidosForm1 = nullptr;
}

// Picks the print object for listing 1 or 2. The one in MD_Comum is preferred and stays owned
// there; otherwise one is made on first use and kept in proprio_, where the destructor frees it.
// The slot is taken by reference, so the new pointer is stored in the array.
report::TRDprint& TListaProdVendidosForm1::Texto(int n) {
  if (MD_Comum) {
    if (n == 1 && MD_Comum->RDprint1) return *MD_Comum->RDprint1;
    if (n == 2 && MD_Comum->RDprint2) return *MD_Comum->RDprint2;
  }
  report::TRDprint*& r = proprio_[n == 1 ? 0 : 1];
  if (!r) r = new report::TRDprint(nullptr, n == 1 ? "RDprint1" : "RDprint2");
  return *r;
}

void TListaProdVendidosForm1::Reinicia() {
  // The current month and year are fixed here, each time the form shows or F7 is pressed, and
  // serve as the period when no other is selected.
  const Date hoje = Date::Today();
  mes_ = hoje.month;
  ano_ = hoje.year;
  if (MD_Tb_Vend) {
    MD_Tb_Vend->ZQyVendas->Close();
    MD_Tb_Vend->ZQyVendasItens->Close();
    // The sources are bound again because TeclaF6 detaches the upper one while it exports.
    DataSource1->SetDataSet(MD_Tb_Vend->ZQyVendas);
    DataSource2->SetDataSet(MD_Tb_Vend->ZQyVendasItens);
  }
  // A fresh period dialog: dates typed earlier are forgotten.
  delete periodo_;
  // Made without an owner, so this form must delete it, here or in Libera.
  periodo_ = new core::TPeriodoForm1(nullptr);
  CheckBox1->SetChecked(false);
  CheckBox3->SetChecked(false);
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  AplicaVisao();
  if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
}

// Runs on close and on destruction. The period dialog and the totals go in both cases; the shared
// queries are left open when the origin is "V".
void TListaProdVendidosForm1::Libera() {
  delete periodo_;
  // Set to null so that a second run deletes nothing, and so that Pesquisar and MostraPeriodo can
  // see the dialog is gone.
  periodo_ = nullptr;
  EsvaziaTotalProdutos();
  // Opened from elsewhere than "V", the list closes the queries and the
  // settings table it used.
  if (sales::entry::OrigemListaProdVendidos == "V") return;
  if (MD_Tb) MD_Tb->ZTbCustomizacao->Close();
  if (MD) {
    MD->ZQuery1->Close();
    MD->ZQuery1->SQL.Clear();
  }
  if (MD_Tb_Vend) {
    MD_Tb_Vend->ZQyVendas->Close();
    MD_Tb_Vend->ZQyVendasItens->Close();
  }
}

// The table and the query that may be reading it are closed before the rows are deleted.
void TListaProdVendidosForm1::EsvaziaTotalProdutos() {
  if (!MD_SQLite) return;
  if (db::Table* t = MD_SQLite->Tabela("TotalProdutos")) t->Close();
  MD_SQLite->Query1->Close();
  LimpaTotalProdutos(*MD_SQLite->FDConnection1);
}

// The menu's destructor sets the global back to null, so the next F5 makes a new one. With no
// menu, deleting null does nothing.
void TListaProdVendidosForm1::LiberaMenu() { delete MenuListaProdutosVendidosForm1; }

// Asked afresh at each call and not cached, which is how a changed setting reaches the next paint
// or print. Without MD the values are shown.
VisaoValores TListaProdVendidosForm1::Visao() const {
  if (!MD) return VisaoValores::Valores;
  return sales::prints::VisaoDoUsuario(*MD->ZConnection1, UsuarioLogado);
}

void TListaProdVendidosForm1::AplicaVisao() {
  const VisaoValores v = Visao();
  // Nada leaves the columns as they were, neither shown nor hidden.
  if (v == VisaoValores::Nada) return;
  DBGrid1->Columns()[4]->Visible = v == VisaoValores::Valores;
  DBGrid2->Columns()[14]->Visible = v == VisaoValores::Valores;
  DBGrid1->Invalidate();
  DBGrid2->Invalidate();
}

// The paint-time version of AplicaVisao. It must not invalidate the grids on each call, as every
// paint would then ask for another.
void TListaProdVendidosForm1::AplicaVisaoNaPintura() {
  const VisaoValores v = Visao();
  if (v == VisaoValores::Nada) return;
  const bool mostra = v == VisaoValores::Valores;
  TColumn* total1 = DBGrid1->Columns()[4];
  TColumn* total2 = DBGrid2->Columns()[14];
  // When both columns already agree, nothing is touched; this is the usual way out and ends the
  // cycle after a reload.
  if (total1->Visible == mostra && total2->Visible == mostra) return;
  total1->Visible = mostra;
  total2->Visible = mostra;
  LayoutTimer->SetEnabled(true);
}

// The checks run left to right, so the query is touched only if its module exists, and tested for
// rows only if it is open.
bool TListaProdVendidosForm1::ListaComVendas() const {
  return MD_Tb_Vend && MD_Tb_Vend->ZQyVendas->Active() && !MD_Tb_Vend->ZQyVendas->IsEmpty();
}

// Call it only when ListaComVendas is true: it uses the query without checking it.
int TListaProdVendidosForm1::NumeroDaVendaAtual() const {
  return static_cast<int>(MD_Tb_Vend->ZQyVendas->FieldByName("NumeroVenda")->AsInteger());
}

void TListaProdVendidosForm1::Itens() {
  // The second test stops any loading while the upper grid is detached from the sales.
  if (!ListaComVendas() || DataSource1->DataSet() != MD_Tb_Vend->ZQyVendas) return;
  db::Query& itens = *MD_Tb_Vend->ZQyVendasItens;
  const int numero = NumeroDaVendaAtual();
  ProgramaItens(itens, numero);
  itens.Open();
  // Recorded only after Open succeeds, so a failed load is not taken for loaded items at the next
  // data change.
  venda_dos_itens_ = numero;
}

void TListaProdVendidosForm1::MostraPeriodo() {
  if (periodo_) periodo_->ShowModal();
}

// Both queries are closed before the dates and the client are asked for, so a search given up
// midway leaves empty grids and not the earlier result.
void TListaProdVendidosForm1::Pesquisar() {
  if (!RadioButton1->Checked() && !RadioButton2->Checked()) {
    Mensagem("É necessário selecionar uma opção!");
    return;
  }
  if (!MD || !MD_Tb_Vend || !periodo_) return;
  db::Query& vendas = *MD_Tb_Vend->ZQyVendas;
  vendas.Close();
  MD_Tb_Vend->ZQyVendasItens->Close();
  if (CheckBox1->Checked()) MostraPeriodo();
  const core::PeriodoLido p = core::LePeriodo(*periodo_);
  if (!p.erro.empty()) {
    Mensagem(p.erro);
    return;
  }
  Date de, ate;
  if (CheckBox1->Checked()) {
    // With the period box checked but no dates typed, the search covers today alone.
    de = ate = Date::Today();
    if (p.informado) {
      de = {p.inicio.year(), p.inicio.month(), p.inicio.day()};
      ate = {p.fim.year(), p.fim.month(), p.fim.day()};
    }
  } else {
    de = {ano_, mes_, 1};
    // The last day is found as the day before the first of the next month, which handles leap
    // years and December. For month 12 of 2024 it is 1 January 2025 less one, 31 December 2024;
    // for month 2 it is 29 February.
    ate = Date::FromSerial(Date{mes_ == 12 ? ano_ + 1 : ano_, mes_ == 12 ? 1 : mes_ + 1, 1}.Serial() - 1);
  }
  int cliente = 0;
  if (RadioButton2->Checked()) {
    // The search form is made by name through the registry and freed at the end of this block. Its
    // choice is read afterwards from the current row of ZQuery1.
    if (auto fabrica = core::FabricaDoModulo("TLocalizarClientesForm1")) {
      std::unique_ptr<TForm> f(fabrica(nullptr));
      f->ShowModal();
    }
    db::Query& r = *MD->ZQuery1;
    if (r.Active() && !r.IsEmpty())
      if (const db::Field* f = r.FindField("CodCliente")) cliente = static_cast<int>(f->AsInteger());
    // No client chosen ends the search without a message.
    if (cliente <= 0) return;
  }
  core::TEsperaScope espera;
  Application->ProcessMessages();
  ProgramaVendasNF(vendas, CodEmpresaAtual, de, ate, cliente);
  vendas.Open();
  vendas.First();
  // Loads the first sale's items directly, without relying on a data change notice to do it.
  Itens();
  AplicaVisao();
}

CabecalhoVendidos TListaProdVendidosForm1::Cabecalho() const {
  CabecalhoVendidos c;
  // The main window's company label, as it reads there.
  c.empresa = ExtraiCampo(2, "|", TextoEmpresa) + " | " + ExtraiCampo(3, "|", TextoEmpresa);
  c.periodo = CheckBox1->Checked();
  // The edits' text: the dates, or blanks and slashes when a box is empty.
  c.de = periodo_ ? periodo_->MaskEdit1->Text() : "  /  /    ";
  // Libera may have removed the dialog, in which case the blank mask text stands in.
  c.ate = periodo_ ? periodo_->MaskEdit2->Text() : "  /  /    ";
  c.mes = mes_;
  c.ano = ano_;
  // Without MD the user counts as no administrator.
  c.administrador = MD && UsuarioAdministrador(*MD->ZConnection1, UsuarioLogado);
  return c;
}

// Reads the listed sales into memory by moving the cursor of the same query the grid shows, and
// leaves it past the last row. With items, the lower query ends up holding the last sale's items
// by group.
std::vector<VendaVendida> TListaProdVendidosForm1::VendasListadas(bool com_itens) {
  std::vector<VendaVendida> out;
  if (!ListaComVendas()) return out;
  db::Query& q = *MD_Tb_Vend->ZQyVendas;
  for (q.First(); !q.Eof(); q.Next()) {
    out.push_back(LeVenda(q));
    if (com_itens) {
      // The sale's items go into the list's items query, by group.
      db::Query& itens = *MD_Tb_Vend->ZQyVendasItens;
      ProgramaItens(itens, out.back().NumeroVenda, "CodGrupo");
      itens.Open();
      // Marks these items as the loaded ones, so that a later notice on the same sale does not
      // replace them with the usual order.
      venda_dos_itens_ = out.back().NumeroVenda;
      for (itens.First(); !itens.Eof(); itens.Next()) out.back().itens.push_back(LeItem(itens));
    }
    Application->ProcessMessages();
  }
  return out;
}

// The origin mark and the items query are set before the search form is made, so it can find them
// from its start.
void TListaProdVendidosForm1::TeclaF2() {
  if (!ListaComVendas()) return;
  OrigemChamada = "LPV";
  products::ListaItensVendidos = MD_Tb_Vend->ZQyVendasItens;
  // If the registry has no such form, nothing opens.
  if (auto fabrica = core::FabricaDoModulo("TLocalizarProdutosForm1")) {
    std::unique_ptr<TForm> f(fabrica(nullptr));
    f->ShowModal();
  }
}

void TListaProdVendidosForm1::TeclaF3() {
  if (!ListaComVendas()) return;
  // The sales are read in full before the report starts; the header and the view are worked out
  // once for the whole listing.
  const std::vector<VendaVendida> vendas = VendasListadas(true);
  const CabecalhoVendidos c = Cabecalho();
  report::TRDprint& r = Texto(1);
  ListagemGeral(r, c, vendas, Visao());
  // Brings the cursor back from past the end to the last sale, whose items are the ones just
  // loaded, so F4 pressed now prints that sale by group.
  MD_Tb_Vend->ZQyVendas->Last();
  if (CheckBox3->Checked())
    GravaTXT(r, ArquivoListagemGeral(c, RadioButton2->Checked(), vendas.empty() ? "" : vendas.back().Nome));
  // Closing comes after the text file is written, because GravaTXT takes its content from the same
  // report object.
  r.Fechar();
}

void TListaProdVendidosForm1::TeclaF4() {
  if (!ListaComVendas()) return;
  // Only the current sale is printed; its items are added from the lower query.
  VendaVendida v = LeVenda(*MD_Tb_Vend->ZQyVendas);
  // The items query as it stands: by issue for a chosen sale, by group
  // right after the general listing.
  db::Query& itens = *MD_Tb_Vend->ZQyVendasItens;
  // With the items query closed, the sale is printed without items.
  if (itens.Active())
    for (itens.First(); !itens.Eof(); itens.Next()) v.itens.push_back(LeItem(itens));
  const CabecalhoVendidos c = Cabecalho();
  report::TRDprint& r = Texto(2);
  ListagemIndividual(r, c, v, Visao(), [] { Application->ProcessMessages(); });
  if (CheckBox3->Checked()) GravaTXT(r, ArquivoListagemIndividual(c, RadioButton2->Checked(), v.Nome));
  r.Fechar();
}

// Asks for group or product, then a code, then a period; totals the items found, stores the totals
// in the work table and prints them from memory.
void TListaProdVendidosForm1::TeclaF5() {
  if (!MD || !MD_Tb_Vend) return;
  MD_Tb_Vend->ZQyVendas->Close();
  MD_Tb_Vend->ZQyVendasItens->Close();
  db::Connection* local = MD_SQLite ? MD_SQLite->FDConnection1 : nullptr;
  // The common ending for a cancelled, empty or finished run: queries closed, totals emptied, menu
  // freed.
  auto limpa = [&]() {
    MD->ZQuery1->Close();
    EsvaziaTotalProdutos();
    MD_Tb_Vend->ZQyVendas->Close();
    MD_Tb_Vend->ZQyVendasItens->Close();
    LiberaMenu();
  };
  // Rows left from an earlier run are removed before the table is opened for this one.
  EsvaziaTotalProdutos();
  if (local)
    if (db::Table* t = MD_SQLite->Tabela("TotalProdutos")) t->Open();
  // The options belong to the sales list, which was just closed; clearing the period box also
  // makes Cabecalho report no selected period.
  CheckBox1->SetChecked(false);
  CheckBox3->SetChecked(false);
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);

  // The result of new is not kept because the constructor stores itself in the global when that is
  // null. Application owns it.
  if (!MenuListaProdutosVendidosForm1) new TMenuListaProdutosVendidosForm1(Application);
  TMenuListaProdutosVendidosForm1* menu = MenuListaProdutosVendidosForm1;
  // The menu was built with other captions, so both are set again at each F5.
  menu->RadioButton1->SetCaption("Listagem por Grupo");
  menu->RadioButton2->SetCaption("Listagem por Produto");
  menu->ShowModal();
  const int escolha = menu->Escolha();
  std::string codigo;
  if (escolha == 1) {
    // Cancelling counts as an empty code, whatever text was typed, and leads to the common ending
    // below.
    if (!InputQuery("Código do Grupo", "Cód. Grupo: ", codigo)) codigo.clear();
  } else if (escolha == 2) {
    if (!InputQuery("Código do Produto", "Cód. Produto: ", codigo)) codigo.clear();
  }
  if (escolha == 0 || codigo.empty()) {
    limpa();
    return;
  }
  MostraPeriodo();
  const core::PeriodoLido p = core::LePeriodo(*periodo_);
  if (!p.erro.empty()) {
    Mensagem(p.erro);
    return;
  }
  // This listing needs typed dates; it does not fall back to today or to the current month as
  // Pesquisar does.
  if (!p.informado) {
    Mensagem("É necessário digitar um período!");
    limpa();
    return;
  }
  const Date de{p.inicio.year(), p.inicio.month(), p.inicio.day()};
  const Date ate{p.fim.year(), p.fim.month(), p.fim.day()};
  // One wait window from the search until the preview (or the "nothing
  // found" message); freed on every path.
  std::optional<core::TEsperaScope> espera;
  espera.emplace();
  Application->ProcessMessages();
  // The code goes to the query as typed, in upper case.
  const std::vector<ItemPeriodo> itens =
      ItensDoPeriodo(*MD->ZConnection1, CodEmpresaAtual, de, ate, escolha == 1, codigo);
  if (itens.empty()) {
    // The wait window is ended before the message, which needs the user's answer.
    espera.reset();
    Mensagem("Nenhum registro encontrado!");
    limpa();
    return;
  }
  report::TRDprint& r = Texto(2);
  // A failure aggregating or writing the work table reaches the caller as it is;
  // only building and finishing (preview or print) the report is wrapped.
  const std::vector<TotalProduto> totais = AgregaTotalProdutos(itens);
  // Without the local database the totals are not stored, but the listing still prints, as it
  // reads them from memory.
  if (local) GravaTotalProdutos(*local, totais);
  try {
    ListagemProdVendidos(r, Cabecalho(), totais, Visao());
    espera.reset();  // the wait window goes before the preview shows
    r.Fechar();
  } catch (const std::exception& e) {
    // The unfinished report is dropped before anything else, then the query, the wait window and
    // the menu go. The caller gets a new exception with the original text appended.
    r.Abortar();
    MD->ZQuery1->Close();
    espera.reset();
    LiberaMenu();
    throw Exception(std::string("Não foi possível gerar o relatório\r\r") + e.what());
  }
  limpa();
}

void TListaProdVendidosForm1::TeclaF6() {
  if (!ListaComVendas()) return;
  int escolha = 0;
  {
    // The block frees the menu before the export starts, with only the choice kept.
    std::unique_ptr<TMenuListaProdVendidosExportarForm1> menu(new TMenuListaProdVendidosExportarForm1(nullptr));
    menu->ShowModal();
    escolha = menu->Escolha();
  }
  // The upper grid is detached so that moving through the sales neither scrolls it nor reloads the
  // items for each row.
  DataSource1->SetDataSet(nullptr);
  if (escolha == 1) ExportaListaProdVendidosCompleta();
  else if (escolha == 2) ExportaListaProdVendidosAgrupada();
  DataSource1->SetDataSet(MD_Tb_Vend->ZQyVendas);
  // The export left the cursor past the end, so the list returns to its first sale. This also
  // happens when no option was chosen.
  MD_Tb_Vend->ZQyVendas->First();
}

// Exports one sale after another, each with its own items. They are read by ItensDaVenda in
// "Emissao" order, so the lower query is not used.
void TListaProdVendidosForm1::ExportaListaProdVendidosCompleta() {
  try {
    std::unique_ptr<core::TEsperaScope> espera = std::make_unique<core::TEsperaScope>();
    std::vector<VendaVendida> vendas = VendasListadas(false);
    for (VendaVendida& v : vendas) {
      v.itens = ItensDaVenda(*MD->ZConnection1, v.NumeroVenda, "Emissao");
      CompletaExportacao(*MD->ZConnection1, v);
      Application->ProcessMessages();
    }
    GravaPlanilha(ExportacaoCompleta(vendas), ArquivoExportacao(vendas, false));
    // Ends the wait window before the message box, which would otherwise open while it still
    // shows.
    espera.reset();
    Dialogs().MessageBox("Arquivo criado com sucesso em C:\\Quinvo\\XLS", "Informação", MB_OK | MB_ICONINFORMATION);
  } catch (const std::exception&) {
    Mensagem("Não foi possível exportar para Excel!");
  }
}

void TListaProdVendidosForm1::ExportaListaProdVendidosAgrupada() {
  try {
    std::unique_ptr<core::TEsperaScope> espera = std::make_unique<core::TEsperaScope>();
    // Items are needed here, so the sales are read with them, by group, through the lower query.
    std::vector<VendaVendida> vendas = VendasListadas(true);
    // An empty list stops here, before a file name is worked out from the sales.
    if (vendas.empty()) {
      espera.reset();
      Mensagem("Nenhuma venda localizada para exportar!");
      return;
    }
    GravaPlanilha(ExportacaoAgrupada(vendas), ArquivoExportacao(vendas, true));
    espera.reset();
    Dialogs().MessageBox("Arquivo criado com sucesso em C:\\Quinvo\\XLS", "Informação", MB_OK | MB_ICONINFORMATION);
  } catch (const std::exception&) {
    Mensagem("Não foi possível exportar para Excel!");
  }
}

namespace {
const core::ModuleRegistration kRegistro{"TListaProdVendidosForm1",
                                         [](TComponent* o) { return new TListaProdVendidosForm1(o); }};
// The options menu is registered too, so other code can open it by name; the export menu is not,
// as TeclaF6 makes it directly.
const core::ModuleRegistration kRegistroMenu{"TMenuListaProdutosVendidosForm1",
                                             [](TComponent* o) { return new TMenuListaProdutosVendidosForm1(o); }};
}  // namespace

}  // namespace quinvo::reports
