/*
 * Builds the purchase entry window in code, wires its events and prepares the state that one
 * quotation or order needs. The constructor creates the menu, start panel, entry pages and item
 * grid in turn, then attaches the handlers. Two panels share the client area, and MostraEntrada
 * swaps between them. Showing the window runs Reset, which reloads the lookup lists, empties the
 * local work table PedCompras and clears the document globals. The entered lines live in that work
 * table until a command deals with them, and closing is refused while it holds rows.
 */
#include "purchases/orders/forms/ped_compras1_form.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <array>
#include <cwctype>
#include <memory>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/module_registry.h"
#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/sqlite/md_sqlite.h"
#include "core/tabledata/table_modules.h"
#include "products/forms/localizar_produtos_form.h"
#include "platform/report/sinks.h"
#include "purchases/orders/order_print.h"
#include "support/forms/enviar_email_form.h"
#include "core/text/number_text.h"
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

// A namespace-scope object, so its constructor runs during static initialisation and hands over
// the factory without a call from elsewhere. The factory passes the owner on to the new form.
const core::ModuleRegistration kRegistro{"TPedCompras1Form1",
                                         [](TComponent* o) -> TForm* { return new TPedCompras1Form1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);
// Added first to ComboBoxOrdem, so the SetItemIndex(0) in Reset means ordering by code.
// FiltrarProdutosPorGrupo compares with kOrdemDescricao alone, and any other text sorts by code.
constexpr const char* kOrdemCodigo = "CÓDIGO DO PRODUTO";

// Rewrites the key through its reference before the box takes it, so typing 12.5 leaves 12,5. Text
// set by code does not pass through here.
void VirgulaDecimal(TEdit* e) {
  e->OnKeyPress = [](TObject*, wchar_t& k) {
    if (k == L'.') k = L',';
  };
}

// The caption takes the 16 pixels from y and the box the 24 below it, so one call needs 40 pixels
// of height. The form owns both controls, while pai is the parent they are shown in.
TEdit* Caixa(TForm* f, TWinControl* pai, const std::string& nome, const std::string& rotulo, int x, int y, int w) {
  auto* l = new TLabel(f, "Label" + nome, pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(rotulo);
  auto* e = new TEdit(f, nome, pai);
  e->SetBounds(x, y + 16, w, 24);
  return e;
}

// The value boxes of an entry line, side by side: name (before the page's
// suffix), caption and width.
struct CaixaDaLinha {
  const char* nome;
  const char* rotulo;
  int largura;
};
// The order is a contract: CaixasDaLinha fills the caller's fields by position and treats the last
// row as the computed total. A new row needs a matching field pointer in both calls, since a
// shorter list still compiles and leaves a null pointer that the loop would write through.
constexpr CaixaDaLinha kCaixasDaLinha[] = {{"EditQtde", "Quantidade", 150},
                                           {"EditIPI", "Alíquota IPI", 120},
                                           {"EditICMS", "Alíquota ICMS", 120},
                                           {"EditUnit", "Valor Unitário", 150},
                                           {"EditTotal", "Valor Total", 150}};

// The boxes of an entry line into the form's fields given, in the table's
// order; the total is read-only, the others take a comma for the point.
void CaixasDaLinha(TForm* f, TWinControl* pai, const std::string& sufixo, int x, int y,
                   const std::array<TEdit**, std::size(kCaixasDaLinha)>& campos) {
  for (size_t i = 0; i < campos.size(); ++i) {
    const CaixaDaLinha& c = kCaixasDaLinha[i];
    *campos[i] = Caixa(f, pai, c.nome + sufixo, c.rotulo, x, y, c.largura);
    // Eight pixels separate the boxes: starting at 8, the quantity is 150 wide, so IPI begins at
    // 166 and ICMS at 294.
    x += c.largura + 8;
  }
  (*campos.back())->SetReadOnly(true);
  // Stops one short of the end, because the total is read-only and takes no typing.
  for (size_t i = 0; i + 1 < campos.size(); ++i) VirgulaDecimal(*campos[i]);
}

}  // namespace

// The order of the steps matters. CriaLancamentoLivre needs the TabSheet2 made by
// CriaLancamentoProdutos, CriaItens needs PanelEntrada and DBGrid1 from the same step, and the
// event steps dereference the controls of all the others.
TPedCompras1Form1::TPedCompras1Form1(TComponent* owner) : TForm(owner, "PedCompras1Form1", "Pedido de Compras") {
  SetGlobal(PedCompras1Form1);
  PedCompras1Form1 = this;
  SetBorderStyle(bsNone);
  SetClientSize(1180, 700);
  SetColor(clBlack);
  SetPadding(1);
  // Lets the form see a key before the focused control does, which the F2 to F6 handling depends
  // on while the cursor is in a box.
  SetKeyPreview(true);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Pedido de Compras", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;

  CriaMenu();
  CriaInicio();
  CriaLancamentoProdutos();
  CriaLancamentoLivre();
  CriaItens();
  LigaEventos();
  LigaEventosFormulario();
  // Comes after the event steps, so that OnCreate is already assigned by then.
  Created();
}

// The menu bar, the header line and the status line.
void TPedCompras1Form1::CriaMenu() {
  auto* barra_menu = new TPanel(this, "PanelMenuBar");
  barra_menu->SetAlign(alTop);
  barra_menu->SetHeight(24);
  MainMenu1 = new TMainMenu(this, "MainMenu1");
  Ferramentas1 = new TMenuItem(this, "Ferramentas1", MainMenu1->Items(), "Ferramentas");
  Reutilizar1 = new TMenuItem(this, "Reutilizar1", Ferramentas1, "Reutilizar Itens de um Pedido ou Cotação");
  Detalhes1 = new TMenuItem(this, "Detalhes1", Ferramentas1, "Detalhes do Pedido de Compras");
  Customizacoes1 = new TMenuItem(this, "Customizacoes1", Ferramentas1, "Customizações");
  // Without a host widget the menu items still exist, but no menu bar is built for them.
  if (QWidget* host = barra_menu->Container()) {
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    QMenuBar* menu = MainMenu1->BuildMenuBar(host);
    // Keeps the bar inside this panel on platforms where Qt would otherwise move it to the
    // system's own menu bar.
    menu->setNativeMenuBar(false);
    layout->addWidget(menu);
  }

  PanelCabecalho = new TPanel(this, "PanelCabecalho");
  PanelCabecalho->SetAlign(alTop);
  PanelCabecalho->SetHeight(28);
  LabelCabecalho = new TLabel(this, "LabelCabecalho", PanelCabecalho);
  LabelCabecalho->SetBounds(10, 5, 1150, 18);
  LabelCabecalho->Font().SetColor(clWhite);

  PanelStatus = new TPanel(this, "PanelStatus");
  PanelStatus->SetAlign(alBottom);
  PanelStatus->SetHeight(22);
  // The keys named here are the ones handled in LigaEventosFormulario; change both together.
  PanelStatus->SetCaption(
      "   F2 = Novo Pedido/Cotação   |   F3 = Localizar Pedido/Cotação   |   F5 = Excluir Pedido/Cotação   |   F6 = "
      "Relatórios   |");
}

// The start panel.
void TPedCompras1Form1::CriaInicio() {
  PanelInicio = new TPanel(this, "PanelInicio");
  PanelInicio->SetAlign(alClient);
  PanelInicio->SetColor(RGB(249, 249, 249));
  LabelNovo = new TLabel(this, "LabelNovo", PanelInicio);
  LabelNovo->SetBounds(300, 250, 600, 24);
  LabelNovo->SetCaption("Para iniciar um novo pedido de compras, pressione F2 ou clique aqui");
  LabelLocalizar = new TLabel(this, "LabelLocalizar", PanelInicio);
  LabelLocalizar->SetBounds(300, 300, 600, 24);
  LabelLocalizar->SetCaption("Para alterar um pedido de compras existente, pressione F3 ou clique aqui");
  for (TLabel* l : {LabelNovo, LabelLocalizar}) {
    // The label pointer is captured by copy, because the loop variable is gone when the mouse
    // event arrives.
    l->OnMouseEnter = [l](TObject*) {
      l->Font().SetStyle({fsBold});
      l->Invalidate();
    };
    l->OnMouseLeave = [l](TObject*) {
      l->Font().SetStyle({});
      l->Invalidate();
    };
  }
  // Unlike the F2 key, the label asks no question first. CancelarOperacoes has already emptied the
  // work table when it brings this panel back.
  LabelNovo->OnClick = [this](TObject*) { LimpaFormularioF2(); };
  LabelLocalizar->OnClick = [this](TObject*) { LimpaFormularioF3(); };
}

// The entry panel: its pages and the entry by products.
void TPedCompras1Form1::CriaLancamentoProdutos() {
  PanelEntrada = new TPanel(this, "PanelEntrada");
  // Fills the same client area as PanelInicio, so one of the two has to be hidden at a time;
  // MostraEntrada does this.
  PanelEntrada->SetAlign(alClient);
  PanelEntrada->SetColor(RGB(249, 249, 249));
  PageControl1 = new TPageControl(this, "PageControl1", PanelEntrada);
  PageControl1->SetBounds(8, 4, 1160, 232);
  TabSheet1 = new TTabSheet(this, "TabSheet1", PageControl1);
  TabSheet1->SetCaption("LANÇAMENTO POR PRODUTOS");
  TabSheet2 = new TTabSheet(this, "TabSheet2", PageControl1);
  TabSheet2->SetCaption("LANÇAMENTO LIVRE");

  auto* lg = new TLabel(this, "LabelGrupo", TabSheet1);
  lg->SetBounds(8, 4, 200, 16);
  lg->SetCaption("Grupo");
  fonte_grupos_ = new TDataSource(this, "DataSourceGrupos");
  ComboBoxGrupo = new TDBLookupComboBox(this, "ComboBoxGrupo", TabSheet1);
  ComboBoxGrupo->SetBounds(8, 20, 200, 24);
  ComboBoxGrupo->SetListSource(fonte_grupos_);
  // The list is keyed by IDPK but shows CodGrupo. LocalizarProduto selects through the key, while
  // FiltrarProdutosPorGrupo reads the shown text, because products refer to their group by
  // CodGrupo.
  ComboBoxGrupo->SetKeyField("IDPK");
  ComboBoxGrupo->SetListField("CodGrupo");
  auto* lo = new TLabel(this, "LabelOrdem", TabSheet1);
  lo->SetBounds(216, 4, 200, 16);
  lo->SetCaption("Ordenar por");
  ComboBoxOrdem = new TComboBox(this, "ComboBoxOrdem", TabSheet1);
  ComboBoxOrdem->SetBounds(216, 20, 200, 24);
  // A pure drop-down, so its text can be compared with the two constants without allowing for free
  // typing.
  ComboBoxOrdem->SetStyle(TComboBoxStyle::csDropDownList);
  ComboBoxOrdem->Items().Add(kOrdemCodigo);
  ComboBoxOrdem->Items().Add(kOrdemDescricao);
  EditCodProduto = Caixa(this, TabSheet1, "EditCodProduto", "Cód. Produto", 424, 4, 160);
  EditDescricao = Caixa(this, TabSheet1, "EditDescricao", "Descrição do Produto", 592, 4, 440);
  BitBtnLocalizar = new TBitBtn(this, "BitBtnLocalizar", TabSheet1);
  BitBtnLocalizar->SetCaption("Localizar");
  BitBtnLocalizar->SetBounds(1040, 18, 112, 28);
  // The searches in LigaEventos are case-sensitive, so typed text is raised to capitals first.
  for (TEdit* e : {EditCodProduto, EditDescricao}) e->SetCharCase(ecUpperCase);
  // Stays closed until FiltrarProdutosPorGrupo gives it its SQL and a group, which is why the
  // search boxes test Active before they call Locate.
  ZQyProdutos = new db::Query(this, "ZQyCadProdutos");
  ZQyProdutos->SetConnection(MD->ZConnection1);
  fonte_produtos_ = new TDataSource(this, "DataSource1");
  fonte_produtos_->SetDataSet(ZQyProdutos);
  DBGrid1 = new TDBGrid(this, "DBGrid1", TabSheet1);
  DBGrid1->SetBounds(8, 50, 1144, 116);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(fonte_produtos_);
  // The first entry spells out std::tuple and fixes the element type; the plain braces after it
  // are converted to that type.
  for (auto [campo, titulo, largura] :
       {std::tuple{"CODPRODUTO", "Código do Produto", 160}, {"DESCRICAO", "Descrição do Produto", 560},
        {"UNIDADE", "UN", 50}, {"VALORBRUTOUNIT", "Valor Bruto Unit.", 150}, {"PRECOCOMPRA", "Preço de Compra", 150}}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = largura;
  }
  // The empty suffix gives these boxes the bare names from the table. They span 8 to 730, which
  // leaves room for the button at 750.
  CaixasDaLinha(this, TabSheet1, "", 8, 170, {&EditQtde, &EditIPI, &EditICMS, &EditUnit, &EditTotal});
  BitBtnLancar = new TBitBtn(this, "BitBtnLancar", TabSheet1);
  BitBtnLancar->SetCaption("Lançar");
  BitBtnLancar->SetBounds(750, 184, 120, 30);
}

// The free entry page.
void TPedCompras1Form1::CriaLancamentoLivre() {
  EditDescLivre = Caixa(this, TabSheet2, "EditDescLivre", "Descrição", 8, 4, 1140);
  EditDescLivre->SetMaxLength(500);
  auto* lu = new TLabel(this, "LabelUnidade", TabSheet2);
  lu->SetBounds(8, 50, 100, 16);
  lu->SetCaption("Unidade");
  ComboBoxUnidade = new TComboBox(this, "ComboBoxUnidade", TabSheet2);
  ComboBoxUnidade->SetBounds(8, 66, 100, 24);
  ComboBoxUnidade->SetCharCase(ecUpperCase);
  // The suffix keeps the component names apart from those of the product page, since the form owns
  // both sets. The boxes end at 838, just before the button at 850.
  CaixasDaLinha(this, TabSheet2, "Livre", 116, 50,
                {&EditQtdeLivre, &EditIPILivre, &EditICMSLivre, &EditUnitLivre, &EditTotalLivre});
  EditDescLivre->SetCharCase(ecUpperCase);
  BitBtnLancarLivre = new TBitBtn(this, "BitBtnLancarLivre", TabSheet2);
  BitBtnLancarLivre->SetCaption("Lançar");
  BitBtnLancarLivre->SetBounds(850, 64, 120, 30);
}

// The grid of the items, its buttons and the totals.
void TPedCompras1Form1::CriaItens() {
  // Has no dataset yet; CriarTabelaTMP attaches the work table on the first Reset.
  fonte_itens_ = new TDataSource(this, "DataSource2");
  DBGrid2 = new TDBGrid(this, "DBGrid2", PanelEntrada);
  DBGrid2->SetBounds(8, 242, 1000, 230);
  DBGrid2->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid2->SetDataSource(fonte_itens_);
  for (auto [campo, titulo, largura] :
       {std::tuple{"Descricao", "Descrição", 430}, {"Unidade", "UN", 50}, {"Quantidade", "Qtde", 90},
        {"AliquotaIPI", "% IPI", 70}, {"AliquotaICMS", "% ICMS", 70}, {"ValorUnit", "Valor Unit.", 110},
        {"ValorTotal", "Valor Total", 120}}) {
    TColumn* c = DBGrid2->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = largura;
    // campo is a const char*, so it is wrapped in std::string to compare the letters and not the
    // addresses.
    c->ReadOnly = std::string(campo) == "ValorTotal";
  }
  DBGrid2->OnKeyPress = [](TObject*, wchar_t& key) { key = static_cast<wchar_t>(std::towupper(key)); };
  const TColor fundo = core::AjustaCorTema(RGB(238, 248, 249));
  ui::PaintLookupGrid(DBGrid1, fundo);
  ui::PaintLookupGrid(DBGrid2, fundo);
  BitBtnRecalcular = new TBitBtn(this, "BitBtnRecalcular", PanelEntrada);
  BitBtnExcluir = new TBitBtn(this, "BitBtnExcluir", PanelEntrada);
  BitBtnCancelar = new TBitBtn(this, "BitBtnCancelar", PanelEntrada);
  BitBtnGravar = new TBitBtn(this, "BitBtnGravar", PanelEntrada);
  // Four buttons at steps of 40 start at 242, 282, 322 and 362. The last ends at 394, just above
  // the group box at 402.
  int y = 242;
  for (auto [b, texto] : {std::pair{BitBtnRecalcular, "Recalcular"}, {BitBtnExcluir, "Excluir Produto"},
                          {BitBtnCancelar, "Cancelar Operações"}, {BitBtnGravar, "Gravar"}}) {
    b->SetCaption(texto);
    b->SetBounds(1016, y, 152, 32);
    y += 40;
  }
  auto* opcoes = new TGroupBox(this, "GroupBoxDetalhe", PanelEntrada);
  opcoes->SetBounds(1016, 402, 152, 70);
  opcoes->SetCaption("DETALHE DOS LANÇAMENTOS");
  opcoes->Font().SetSize(7);
  CheckBoxDescItem = new TCheckBox(this, "CheckBoxDescItem", opcoes);
  CheckBoxDescItem->SetBounds(6, 18, 144, 20);
  CheckBoxDescItem->SetCaption("Descontos e Despesas por Item(s)");
  CheckBoxDescGlobal = new TCheckBox(this, "CheckBoxDescGlobal", opcoes);
  CheckBoxDescGlobal->SetBounds(6, 42, 144, 20);
  CheckBoxDescGlobal->SetCaption("Desconto GLOBAL");
  GroupBoxTotais = new TGroupBox(this, "GroupBoxTotais", PanelEntrada);
  GroupBoxTotais->SetBounds(8, 478, 1160, 66);
  GroupBoxTotais->SetCaption("VALORES ACUMULADOS");
  int x = 8;
  // Collects the boxes in caption order, and the assignments after the loop pick them by index.
  // Reordering or inserting a caption means changing those indexes too, or amounts appear under
  // the wrong heading.
  std::vector<TEdit*> totais;
  for (const char* r : {"R$ IPI", "R$ ICMS", "R$ ICMS ST", "R$ Frete", "R$ Produtos", "R$ Total Geral"}) {
    TEdit* e = Caixa(this, GroupBoxTotais, "EditTotal" + std::to_string(totais.size() + 1), r, x, 16, 180);
    e->SetReadOnly(true);
    totais.push_back(e);
    x += 191;
  }
  EditRIPI = totais[0];
  EditRICMS = totais[1];
  EditRICMSST = totais[2];
  EditRFrete = totais[3];
  EditRProdutos = totais[4];
  EditRTotal = totais[5];
}

// The events of the controls.
void TPedCompras1Form1::LigaEventos() {
  // A choice clicked in the focused list runs the selection, also on the
  // group already shown.
  ComboBoxGrupo->OnClick = [this](TObject*) {
    // LocalizarProduto moves the focus to the quantity, sets the key and calls the filter itself,
    // so a selection made by code does not depend on this handler.
    if (ComboBoxGrupo->Focused()) FiltrarProdutosPorGrupo();
  };
  ComboBoxOrdem->OnChange = [this](TObject*) { FiltrarProdutosPorGrupo(); };
  EditCodProduto->OnChange = [this](TObject*) {
    // Reacts to typing alone. LocalizarProduto and Reset also write to this box, and without the
    // test their text would clear the description and move the product row.
    if (!EditCodProduto->Focused()) return;
    EditDescricao->Clear();
    const std::string t = text::Trim(EditCodProduto->Text());
    if (!t.empty() && ZQyProdutos->Active())
      ZQyProdutos->Locate("CodProduto", db::Value(t), db::LocateOptions{.case_insensitive = false, .partial_key = true});
  };
  EditDescricao->OnChange = [this](TObject*) {
    if (!EditDescricao->Focused()) return;
    const std::string t = text::Trim(EditDescricao->Text());
    if (!t.empty() && ZQyProdutos->Active())
      ZQyProdutos->Locate("Descricao", db::Value(t), db::LocateOptions{.case_insensitive = false, .partial_key = true});
  };
  // Each change of product row reads that product's purchase rates into the two boxes, so a rate
  // typed by hand is replaced when another row is chosen. A closed or empty query leaves the boxes
  // as they are.
  fonte_produtos_->OnDataChange = [this](db::DataSource*, db::Field*) {
    if (!ZQyProdutos->Active() || ZQyProdutos->IsEmpty()) return;
    const int id = static_cast<int>(ZQyProdutos->FieldByName("IdProduto")->AsInteger());
    auto r = sql::First(Conexao(), "SELECT AliquotaIPICompra, AliquotaICMSCompra FROM CadProdutosFiscalCompras WHERE IdProduto = ?", {id});
    // Both a product without a fiscal row and a null rate show as 0, so the box never stays on the
    // previous product's rate.
    EditIPI->SetText(r ? text::NumeroCurto(r->at(0).IsNull() ? 0 : r->at(0).ToDouble()) : "0");
    EditICMS->SetText(r ? text::NumeroCurto(r->at(1).IsNull() ? 0 : r->at(1).ToDouble()) : "0");
  };
  EditUnit->OnExit = [this](TObject*) { SaiValorUnitario(false); };
  EditUnitLivre->OnExit = [this](TObject*) { SaiValorUnitario(true); };
  EditQtde->OnExit = [this](TObject*) {
    // This path belongs to the per-item discounts. With the box unchecked the total comes from
    // SaiValorUnitario, and an empty quantity or IPI box skips the dialog.
    if (!CheckBoxDescItem->Checked() || text::Trim(EditQtde->Text()).empty() || text::Trim(EditIPI->Text()).empty())
      return;
    // The dialog is freed as soon as the handler ends. Its boxes are read after ShowModal returns,
    // so the object has to outlive that call.
    std::unique_ptr<TPedidoComprasDescDespForm1> d(new TPedidoComprasDescDespForm1(this));
    d->ShowModal();
    const double desc = Numero(d->Edit1, "(-) % de Descontos"), ipi = Numero(d->Edit2, "(+) % de IPI"),
                 outros = Numero(d->Edit3, "(+) % Outros");
    const double preco = ZQyProdutos->FieldByName("PrecoCompra")->AsFloat();
    // The percentages compound and start from the product's PrecoCompra, not from the unit value
    // box. With a price of 20, 10 % discount, 5 % IPI, 2 % others and quantity 3: 18, then 18.9,
    // then 19.278, and the total box shows 57,834.
    double a = (100 - desc) * preco / 100;
    a += a * ipi / 100;
    EditTotal->SetText(number::FixedDecimal((a + a * outros / 100) * Numero(EditQtde, "Quantidade"), 3, ','));
  };
  // A unit typed for the first time joins the list when the box is left, without waiting for the
  // line to be entered.
  ComboBoxUnidade->OnExit = [this](TObject*) { GravarUnidadePedidoCompra(); };
  BitBtnLancar->OnClick = [this](TObject*) { LancarProduto(); };
  BitBtnLocalizar->OnClick = [this](TObject*) { LocalizarProduto(); };
  // While the group list has the focus the wheel anywhere on the form moves
  // its choice, and the choice runs the group selection.
  WheelMovesFocusedChoice(ComboBoxGrupo);
  BitBtnLancarLivre->OnClick = [this](TObject*) { LancarLivre(); };
  BitBtnRecalcular->OnClick = [this](TObject*) { Recalcular(); };
  BitBtnExcluir->OnClick = [this](TObject*) { ExcluirProduto(); };
  BitBtnCancelar->OnClick = [this](TObject*) { CancelarOperacoes(); };
  BitBtnGravar->OnClick = [this](TObject*) { Gravar(); };
  Reutilizar1->OnClick = [this](TObject*) { ReutilizarItens(); };
  Detalhes1->OnClick = [this](TObject*) { ExibirDetalhesPedidoCompra(); };
  Customizacoes1->OnClick = [this](TObject*) {
    std::unique_ptr<TPedComprasCustomizacaoForm1> f(new TPedComprasCustomizacaoForm1(this));
    f->ShowModal();
  };
}

// The events of the form.
void TPedCompras1Form1::LigaEventosFormulario() {
  // DescartaAtual guards F2 and F3 because both replace the current document; it lets them through
  // at once when there are no rows. F5 and F6 go straight to their commands.
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    switch (key) {
      case VK_F2:
        if (DescartaAtual("A cotação/pedido atual será excluído. Confirma uma nova cotação/pedido?")) LimpaFormularioF2();
        break;
      case VK_F3:
        if (DescartaAtual("A busca de uma cotação/pedido existente excluirá a cotação/pedido atual. Confirma uma nova "
                          "busca?"))
          LimpaFormularioF3();
        break;
      case VK_F5: ExcluirPedidosCompra(); break;
      case VK_F6: Relatorios(); break;
      default: return;
    }
    // Consumes the handled key so that the focused control does not act on it as well. Other keys
    // returned above and pass through unchanged.
    key = 0;
  };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    // Placed here, so the show does not centre it again: across the middle
    // of the screen, 20 pixels above its vertical centre.
    SetPosition(poDesigned);
    SetLeft(Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - Width()) / 2);
    SetTop(Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - Height()) / 2 - 20);
    // The window opens on the start panel; the entry panel appears once a document is begun or
    // loaded.
    MostraEntrada(false);
  };
  // Runs at every show, not just the first, so a window shown again starts without an earlier
  // document.
  OnShow = [this](TObject*) { Reset(); };
  // Rows in the work table block the close until they are stored, cancelled or deleted. When there
  // are none, or no work table is available, pode keeps the value it came with.
  OnCloseQuery = [this](TObject*, bool& pode) {
    db::Table* t = Trabalho();
    if (t && t->Active() && !t->IsEmpty()) {
      Mensagem("É necessário dar um destino aos produtos lançados na grade!");
      pode = false;
    }
  };
  OnClose = [this](TObject*, TCloseAction&) { FecharTabelasPedidoCompra(); };
}

TPedCompras1Form1::~TPedCompras1Form1() {
  // Clears the global pointer only if it still refers to this object, so destroying an older form
  // does not wipe the pointer to a newer one.
  if (PedCompras1Form1 == this) PedCompras1Form1 = nullptr;
}

// Null while the local database module is absent, so callers such as Linhas and GravaLinhas test
// the result before using it.
db::Table* TPedCompras1Form1::Trabalho() const { return MD_SQLite ? MD_SQLite->Tabela("PedCompras") : nullptr; }

// Both panels are aligned to the whole client area, so the other one is hidden and the wanted one
// is also raised.
void TPedCompras1Form1::MostraEntrada(bool entrada) {
  PanelEntrada->SetVisible(entrada);
  PanelInicio->SetVisible(!entrada);
  if (entrada) PanelEntrada->BringToFront(); else PanelInicio->BringToFront();
}

void TPedCompras1Form1::CarregaGrupos() {
  // The group table of the registry module, read afresh for the list.
  db::Dataset* grupos = MD_Tb_Cad ? MD_Tb_Cad->ZTbCadGrupos : nullptr;
  // Set even when null, so the list lets go of an earlier dataset if the registry module is gone.
  fonte_grupos_->SetDataSet(grupos);
  if (!grupos) return;
  grupos->Close();
  grupos->Open();
}

void TPedCompras1Form1::CarregaUnidades() {
  ComboBoxUnidade->Items().Clear();
  for (const sql::Row& r : sql::All(Conexao(), "SELECT Unidade FROM CadUnidades"))
    ComboBoxUnidade->Items().Add(sql::Text(r[0]));
}

// The lookup and the insert use the same shortened form, so a longer text whose shortened unit is
// already stored adds no second row. An empty box adds nothing.
void TPedCompras1Form1::GravarUnidadePedidoCompra() {
  const std::string u = text::Trim(ComboBoxUnidade->Text());
  if (u.empty()) return;
  if (!sql::First(Conexao(), "SELECT 1 FROM CadUnidades WHERE Unidade = ?", {Corta(u, 2)}))
    sql::Run(Conexao(), "INSERT INTO CadUnidades (Unidade) VALUES (?)", {Corta(u, 2)});
  CarregaUnidades();
  // Reloading has cleared the list, so the user's text is put back, in its full length.
  ComboBoxUnidade->SetText(u);
}

// The rows are deleted directly on the connection, behind the table's back. It is therefore closed
// first and reopened afterwards, so that the grid shows the empty set.
void TPedCompras1Form1::CriarTabelaTMP() {
  db::Table* t = Trabalho();
  if (!t) return;
  t->Close();
  sql::Run(*MD_SQLite->FDConnection1, "DELETE FROM PedCompras");
  t->Open();
  fonte_itens_->SetDataSet(t);
  // Field formats are set on the open table and read from the settings at every Reset, so a
  // changed number of decimals shows from the next reset on. They govern the display, not the
  // stored value.
  t->FieldByName("Quantidade")->DisplayFormat = FormatoCasas(Casas("QtdeCasasDecQTDE_PDComp"));
  t->FieldByName("ValorUnit")->DisplayFormat = FormatoCasas(Casas("QtdeCasasDecVLUNIT_PDComp"));
  t->FieldByName("ValorTotal")->DisplayFormat = FormatoCasas(Casas("QtdeCasasDecVLTOT_PDComp"));
}

void TPedCompras1Form1::PrepararPedidoCompra() {
  ZQyProdutos->Close();
  // The supplier and lookup queries of the data module start over too.
  MD->ZQuery1->Close();
  // LocalizarProduto takes an open ZQuery3 with rows as the product chosen, so a result left from
  // earlier must not survive into a new document.
  MD->ZQuery3->Close();
  CarregaGrupos();
  CarregaUnidades();
}

// The five queries belong to the shared data module, so their SQL is cleared along with the rows.
// Deleting the work rows keeps them from reappearing when the form is next opened.
void TPedCompras1Form1::FecharTabelasPedidoCompra() {
  ZQyProdutos->Close();
  if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadGrupos->Close();
  for (db::Query* q : {MD->ZQuery1, MD->ZQuery2, MD->ZQuery3, MD->ZQuery4, MD->ZQuery5}) {
    q->Close();
    q->SQL.Clear();
  }
  if (db::Table* t = Trabalho()) {
    t->Close();
    sql::Run(*MD_SQLite->FDConnection1, "DELETE FROM PedCompras");
  }
}

// Returns the form to having no document. The queries are closed and the work table emptied before
// the boxes are cleared, so no product row is left to refill the rates.
void TPedCompras1Form1::Reset() {
  PrepararPedidoCompra();
  CriarTabelaTMP();
  // With an empty PedidoNovo and a NumPedidoAtual of 0, ValorST gives 0 and ExcluirProduto records
  // no stored lines for deletion.
  PedidoNovo.clear();
  Excluidas.clear();
  TotalItensPedido = TotalIPIPedido = TotalICMSPedido = 0;
  NumPedidoAtual = 0;
  for (TEdit* e : {EditCodProduto, EditDescricao, EditQtde, EditIPI, EditICMS, EditUnit, EditTotal, EditDescLivre,
                   EditQtdeLivre, EditIPILivre, EditICMSLivre, EditUnitLivre, EditTotalLivre, EditRIPI, EditRICMS,
                   EditRICMSST, EditRFrete, EditRProdutos, EditRTotal})
    e->Clear();
  ComboBoxOrdem->SetItemIndex(0);
  ComboBoxUnidade->SetText("");
  // The empty caption is what CabecalhoVazio tests, so from here on entering lines is refused
  // until a supplier is chosen. CodFornecedor and NomeFornecedor keep their last values and are no
  // sign of an open document.
  LabelCabecalho->SetCaption("");
  PanelCabecalho->SetColor(core::AjustaCorTema(clBtnFace));
  CheckBoxDescItem->SetChecked(false);
  CheckBoxDescGlobal->SetChecked(false);
  // The product page is brought up first because the group list receiving the focus below sits on
  // it.
  PageControl1->SetActivePageIndex(0);
  ComboBoxGrupo->SetKeyValue(db::Value());
  // While the entry panel is hidden the list cannot take the focus, so this is tested first.
  if (ComboBoxGrupo->CanFocus()) ComboBoxGrupo->SetFocus();
}

// Writing the caption also opens the form for entry, since CabecalhoVazio turns false. Green marks
// an order and blue a quotation.
void TPedCompras1Form1::Cabecalho(bool pedido) {
  LabelCabecalho->SetCaption(TextoCabecalho(pedido, NomeFornecedor));
  PanelCabecalho->SetColor(core::AjustaCorTema(pedido ? clGreen : clBlue));
}

}  // namespace quinvo::purchases
