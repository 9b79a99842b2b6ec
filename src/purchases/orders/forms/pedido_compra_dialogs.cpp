/*
 * Builds the dialogs of the purchase order screen: the order details with freight and substituição
 * tributária (ST), the discounts, the list of existing documents, and small choice and settings
 * boxes. Each constructor lays out its controls, attaches the handlers and calls Created() last;
 * what the user chose is then read from the form's boxes, radio buttons or result fields. In the
 * details form the vector grupos is the working copy, GravaGrupos mirrors it into a local table,
 * and Calcular turns it into BaseCalcSTPedido and ValorSTPedido, which feed the totals shown. The
 * percentage dialog is the other way to fill those two values. In the document list, grid row r
 * stands for pedidos[r - 1], and the selected row decides which lines are shown below.
 */
#include "purchases/orders/forms/pedido_compra_dialogs.h"

#include <QPalette>
#include <QTableWidget>

#include "platform/ui/qt_util.h"

#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "registries/common/sql_rows.h"
#include "core/forms/title_bar.h"
#include "core/text/number_text.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "purchases/orders/forms/form_parts.h"
#include "purchases/orders/forms/order_state.h"
#include "platform/ui/char_case.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using namespace form_parts;
namespace sql = registries::sql;

namespace {

constexpr TColor kAzul = RGB(52, 135, 255);

// Two decimals and a decimal comma: 12.5 becomes "12,50".
std::string Dinheiro(double v) { return number::FixedDecimal(v, 2, ','); }

// The rate groups kept in the local work table ComprasCalcSBTrib: emptied,
// then one row per group as the dialog holds it.
void GravaGrupos(const std::vector<GrupoST>& grupos) {
  // Without the local database nothing is stored and the groups live only in the form's memory;
  // callers need no check of their own.
  if (!MD_SQLite) return;
  db::Connection& c = *MD_SQLite->FDConnection1;
  // The delete and the inserts share one transaction, so the table passes from the old groups to
  // the new ones in a single step. An empty vector simply leaves it empty.
  sql::Transaction tx(c);
  sql::Run(c, "DELETE FROM ComprasCalcSBTrib");
  // A rate that was never filled in is stored as a default db::Value, not as 0, so "not informed"
  // stays distinct from a typed zero.
  const auto opcional = [](const std::optional<double>& v) { return v ? db::Value(*v) : db::Value(); };
  for (const GrupoST& g : grupos)
    sql::Insert(c, "ComprasCalcSBTrib",
                {{"AliquotaICMSCompra", g.AliquotaICMSCompra},
                 {"AliquotaICMSOrigem", opcional(g.AliquotaICMSOrigem)},
                 {"IVA", opcional(g.IVA)},
                 {"BaseCalcICMSSB", g.BaseCalcICMSSB},
                 {"TotalICMSSB", g.TotalICMSSB},
                 {"TotalProdutos", g.TotalProdutos},
                 {"TotalICMS", g.TotalICMS},
                 {"TotalIPI", g.TotalIPI}});
  tx.Commit();
}

// A number box: 0 when it holds no number.
double Valor(const TEdit* e) {
  // The result of the parse decides, not v, so a failed parse gives 0 whatever it left in v. Text
  // that is still half typed therefore counts as zero in the totals instead of raising an error.
  double v = 0;
  return text::ParseNumero(text::Trim(e->Text()), v) ? v : 0;
}
// A number box that must hold a number: the conversion error names the field.
std::optional<double> ValorObrigatorio(const TEdit* e, const std::string& campo) {
  // A blank box is no error here: it gives nullopt, so the caller can wait until the user has
  // filled it. Only text that is present but not a number reaches the conversion error.
  const std::string t = text::Trim(e->Text());
  if (t.empty()) return std::nullopt;
  return convert::ParseFloat(t, campo);
}

// "," or "." typed becomes the decimal comma.
void VirgulaDecimal(TEdit* e) {
  // The key arrives by reference and is changed before the box takes it, so typing 2.5 leaves
  // "2,5".
  e->OnKeyPress = [](TObject*, wchar_t& k) {
    if (k == L'.') k = L',';
  };
}

// A label with its box right below it, 40 units high in all, which is why stacked fields are
// placed 44 apart. The label is named "Label" plus the box's name; LigaFrete and the global
// discount dialog look it up by that name, so the pattern must not change alone.
TEdit* Caixa(TForm* f, TWinControl* pai, const std::string& nome, const std::string& rotulo, int x, int y, int w) {
  auto* l = new TLabel(f, "Label" + nome, pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(rotulo);
  auto* e = new TEdit(f, nome, pai);
  e->SetBounds(x, y + 16, w, 24);
  return e;
}

// "OK" (BitBtn1, 120 x 28) at (x, y) of the body; it closes the dialog.
TBitBtn* BotaoOK(TForm* f, TPanel* c, int x, int y) {
  auto* b = new TBitBtn(f, "BitBtn1", c);
  b->SetCaption("OK");
  b->SetBounds(x, y, 120, 28);
  // Close() still goes through OnCloseQuery, which the two discount dialogs use to refuse closing.
  // A form that needs more work on "OK" assigns its own OnClick over this one, as the
  // customization dialog does, and must then close itself.
  b->OnClick = [f](TObject*) { f->Close(); };
  return b;
}

}  // namespace

// ---- details ---------------------------------------------------------------

TPedidoCompraDetalhesForm1::TPedidoCompraDetalhesForm1(TComponent* owner)
    : TForm(owner, "PedidoCompraDetalhesForm1", "Detalhes do Pedido de Compra") {
  TPanel* c = Moldura(this, "Detalhes do Pedido de Compra", 760, 600, PanelBlue, PanelClose);
  Edit1 = Caixa(this, c, "Edit1", "Comprador", 10, 8, 360);
  Edit2 = Caixa(this, c, "Edit2", "Prazo de Entrega", 380, 8, 360);
  Edit3 = Caixa(this, c, "Edit3", "Faturamento Mínimo", 10, 52, 360);
  Edit4 = Caixa(this, c, "Edit4", "Forma de Pagamento", 380, 52, 360);
  Edit5 = Caixa(this, c, "Edit5", "Impostos", 10, 96, 360);
  Edit5->SetMaxLength(80);
  Edit6 = Caixa(this, c, "Edit6", "Validade da Proposta", 380, 96, 360);
  auto* lc = new TLabel(this, "LabelContato", c);
  lc->SetBounds(10, 140, 360, 16);
  lc->SetCaption("Contato");
  ComboBox1 = new TComboBox(this, "ComboBox1", c);
  ComboBox1->SetBounds(10, 156, 360, 24);
  ComboBox1->SetCharCase(ecUpperCase);
  Edit7 = Caixa(this, c, "Edit7", "Observações", 380, 140, 360);
  Edit7->SetMaxLength(90);
  Edit8 = Caixa(this, c, "Edit8", "Detalhes do Frete", 10, 184, 360);
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8}) e->SetCharCase(ecUpperCase);
  CheckBox1 = new TCheckBox(this, "CheckBox1", c);
  CheckBox1->SetBounds(380, 200, 360, 20);
  CheckBox1->SetCaption("Somar Valor do Frete ao Total do Pedido");
  Edit9 = Caixa(this, c, "Edit9", "Valor do Frete", 10, 228, 170);
  // Anything but digits, the separators and backspace is warned about and
  // still typed.
  Edit9->OnKeyPress = [](TObject*, wchar_t& k) {
    // The point is turned into a comma before the test below, which accepts only the comma as
    // separator; in the other order a typed point would bring up the warning.
    if (k == L'.') k = L',';
    if (k != L'\b' && k != L',' && !ui::CtrlChar(k) && (k < L'0' || k > L'9')) ShowMessage("Não digite LETRAS e/ou ESPAÇOS nesse campo!");
  };
  Edit10 = Caixa(this, c, "Edit10", "Total do Pedido", 200, 228, 170);
  Edit10->SetReadOnly(true);
  auto* opcao = new TGroupBox(this, "GroupBox1", c);
  opcao->SetBounds(380, 228, 360, 44);
  opcao->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", opcao);
  RadioButton1->SetBounds(10, 18, 160, 20);
  RadioButton1->SetCaption("Gravar como Cotação");
  RadioButton2 = new TRadioButton(this, "RadioButton2", opcao);
  RadioButton2->SetBounds(190, 18, 160, 20);
  RadioButton2->SetCaption("Gravar como Pedido");
  auto* st = new TGroupBox(this, "GroupBox2", c);
  st->SetBounds(10, 280, 730, 250);
  st->SetCaption("SUBSTITUTO TRIBUTÁRIO");
  CheckBox2 = new TCheckBox(this, "CheckBox2", st);
  CheckBox2->SetBounds(10, 18, 250, 20);
  CheckBox2->SetCaption("Aplicar Substituição Tributária");
  CheckBox3 = new TCheckBox(this, "CheckBox3", st);
  CheckBox3->SetBounds(280, 18, 200, 20);
  CheckBox3->SetCaption("Utilizar % da ST");
  StringGrid1 = new TStringGrid(this, "StringGrid1", st);
  StringGrid1->SetBounds(10, 42, 420, 196);
  StringGrid1->SetColCount(3);
  // The header plus one blank row. One row is fixed, so the grid needs at least one more;
  // AplicarST and OnShow keep the same minimum of two.
  StringGrid1->SetRowCount(2);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing});
  const char* titulos[] = {"% ICMS Compra", "% ICMS Origem", "% IVA"};
  for (int i = 0; i < 3; ++i) {
    StringGrid1->SetCells(i, 0, titulos[i]);
    StringGrid1->SetColWidths(i, 130);
  }
  Edit11 = Caixa(this, st, "Edit11", "Base Cálc. ICMS ST", 450, 42, 260);
  Edit12 = Caixa(this, st, "Edit12", "Valor do ICMS ST", 450, 86, 260);
  Edit13 = Caixa(this, st, "Edit13", "Valor Total c/ ST", 450, 130, 260);
  for (TEdit* e : {Edit11, Edit12, Edit13}) e->SetReadOnly(true);
  BitBtn1 = new TBitBtn(this, "BitBtn1", st);
  BitBtn1->SetCaption("Cálcular");
  BitBtn1->SetBounds(450, 190, 120, 30);
  BitBtn2 = new TBitBtn(this, "BitBtn2", c);
  BitBtn2->SetCaption("OK");
  BitBtn2->SetBounds(620, 540, 120, 30);

  // Ticking builds the rate groups from the order lines, unticking throws them away; both go
  // through AplicarST, so the table and the boxes are reset either way.
  CheckBox2->OnClick = [this](TObject*) { AplicarST(CheckBox2->Checked()); };
  // ST by percentage, the alternative to the calculation by groups. Each of the two modes unticks
  // the other's box, because both write the same base and tax values.
  CheckBox3->OnClick = [this](TObject*) {
    if (!CheckBox3->Checked()) {
      for (TEdit* e : {Edit11, Edit12, Edit13}) e->Clear();
      BaseCalcSTPedido = ValorSTPedido = 0;
      BitBtn1->SetEnabled(true);
      return;
    }
    if (CheckBox2->Checked()) CheckBox2->SetChecked(false);
    // Groups left from the other mode are dropped from memory and from the work table, so that no
    // old rows stay beside a value worked out by percentage.
    grupos.clear();
    GravaGrupos(grupos);
    for (TEdit* e : {Edit11, Edit12, Edit13}) e->Clear();
    // "Cálcular" works on the groups, and this mode has none; unticking this box or ticking
    // CheckBox2 enables it again.
    BitBtn1->SetEnabled(false);
    // The dialog must outlive ShowModal, since its boxes are read afterwards; the unique_ptr frees
    // it when the handler ends.
    std::unique_ptr<TPedidoCompraSTForm1> d(new TPedidoCompraSTForm1(this));
    d->ShowModal();
    const std::string total = text::Trim(d->Edit3->Text());
    // The filled total decides whether the values are taken, not the way the dialog was closed.
    // With a blank total, the boxes cleared above stay blank.
    if (!total.empty()) {
      // "Valor IPI" must hold a number: its conversion error reaches the error box.
      BaseCalcSTPedido = convert::ParseFloat(text::Trim(d->Edit1->Text()), "Valor IPI") + TotalItensPedido;
      ValorSTPedido = Valor(d->Edit3);
      Edit11->SetText(Dinheiro(BaseCalcSTPedido));
      Edit12->SetText(Dinheiro(ValorSTPedido));
      Edit13->SetText(Dinheiro(ValorPedido() + ValorSTPedido));
    }
  };
  BitBtn1->OnClick = [this](TObject*) { Calcular(); };
  StringGrid1->OnSetEditText = [this](TObject*, int col, int row, const std::string& v) {
    // Row 0 is the header and row r edits grupos[r - 1]. The blank row shown when there are no
    // groups has nothing behind it, so typing there is ignored.
    if (row < 1 || row > static_cast<int>(grupos.size())) return;
    GrupoST& g = grupos[static_cast<size_t>(row - 1)];
    const std::string t = text::Trim(v);
    std::optional<double> n;
    // Converted before the group is touched: when the text is not a number, the error names the
    // column and the group keeps its former value.
    if (!t.empty()) n = convert::ParseFloat(t, col == 0 ? "% ICMS Compra" : col == 1 ? "% ICMS Origem" : "% IVA");
    // A blank purchase rate becomes 0, while a blank origin rate or IVA stays unset, which
    // GravaGrupos stores as an empty value.
    if (col == 0) g.AliquotaICMSCompra = n.value_or(0);
    if (col == 1) g.AliquotaICMSOrigem = n;
    if (col == 2) g.IVA = n;
    GravaGrupos(grupos);
  };
  // The freight boxes open only with the box ticked by the user.
  LigaFrete(false);
  // Reacts to the user's click only; Preenche raises preenchendo_ while it sets the tick itself. A
  // click starts the freight over: the value is cleared and the total is shown without it.
  CheckBox1->OnClick = [this](TObject*) {
    if (preenchendo_) return;
    LigaFrete(CheckBox1->Checked());
    Edit9->Clear();
    Edit10->SetText(Dinheiro(ValorPedido() + ValorSTPedido));
  };
  Edit9->OnChange = [this](TObject*) {
    // Counts only what is typed in the box. Text set by code while the focus is elsewhere, as when
    // CheckBox1 clears the box, must neither turn into "0,00" nor recompute the totals.
    if (!Edit9->Focused()) return;
    if (text::Trim(Edit9->Text()).empty()) {
      Edit9->SetText("0,00");
      return;
    }
    // Freight, items, IPI and ST together: with 20 of freight, 1000 of items, 50 of IPI and 105 of
    // ST the box shows "1175,00".
    Edit10->SetText(Dinheiro(Frete() + ValorPedido() + ValorSTPedido));
    // Edit13 also includes the freight, so it is refreshed too; Calcular returns at once unless
    // the calculation by groups is ticked.
    Calcular();
  };
  BitBtn2->OnClick = [this](TObject*) {
    ResultadoDialogo = 1;
    // Neither option is preselected by this form, so the user has to say which kind of document is
    // saved; until then the dialog stays open.
    if (!RadioButton1->Checked() && !RadioButton2->Checked()) {
      ShowMessage("É necessário informar se é PEDIDO ou COTAÇÃO!");
      return;
    }
    Close();
  };
  PanelClose->OnClick = [this](TObject*) {
    // Writes the 0 back, because an "OK" refused for the missing option has already set it to 1.
    ResultadoDialogo = 0;
    SetModalResult(mrCancel);
    Close();
  };
  // Each showing begins without groups, with zero ST and with the result at 0. The text boxes of
  // the order are not touched, so what Preenche wrote into them before the form is shown remains.
  OnShow = [this](TObject*) {
    grupos.clear();
    GravaGrupos(grupos);
    StringGrid1->SetRowCount(2);
    for (int i = 0; i < 3; ++i) StringGrid1->SetCells(i, 1, "");
    for (TEdit* e : {Edit11, Edit12, Edit13}) e->Clear();
    BaseCalcSTPedido = ValorSTPedido = 0;
    CheckBox2->SetChecked(false);
    ResultadoDialogo = 0;
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

// Items plus IPI only, for instance 1000 + 50 = 1050. Freight and ST are left out because the
// callers add them where they apply; including them here would count them twice.
double TPedidoCompraDetalhesForm1::ValorPedido() const { return TotalItensPedido + TotalIPIPedido; }

// Enables or disables the freight boxes together with their labels, which are found through the
// names Caixa gave them.
void TPedidoCompraDetalhesForm1::LigaFrete(bool ligado) {
  for (TEdit* e : {Edit9, Edit10}) {
    e->SetEnabled(ligado);
    if (auto* l = Find<TLabel>("Label" + e->Name())) l->SetEnabled(ligado);
  }
}
double TPedidoCompraDetalhesForm1::Frete() const { return Valor(Edit9); }

// Everything of an earlier calculation is cleared first, for ticking and unticking alike, so old
// ST values cannot remain next to new groups.
void TPedidoCompraDetalhesForm1::AplicarST(bool ligado) {
  for (TEdit* e : {Edit11, Edit12, Edit13}) e->Clear();
  grupos.clear();
  BaseCalcSTPedido = ValorSTPedido = 0;
  if (ligado) {
    if (CheckBox3->Checked()) CheckBox3->SetChecked(false);
    // The percentage mode disables this button, and the calculation by groups depends on it.
    BitBtn1->SetEnabled(true);
    // The callback lets pending window messages run while the lines are being grouped, so the
    // window keeps responding. Other handlers may therefore run before this returns, and grupos
    // gets its new content only at the end.
    grupos = GruposST(linhas, [] { Application->ProcessMessages(); });
  }
  // Outside the if on purpose: with the box unticked, grupos is empty and this call empties the
  // work table.
  GravaGrupos(grupos);
  // One row per group plus the header, never fewer than two: three groups give 4 rows, none gives
  // 2.
  StringGrid1->SetRowCount(std::max<int>(2, static_cast<int>(grupos.size()) + 1));
  for (int r = 1; r < StringGrid1->RowCount(); ++r) {
    // False only for the blank row that stands in when there are no groups. Otherwise row r shows
    // grupos[r - 1], the same mapping the edit handler relies on.
    const bool tem = r <= static_cast<int>(grupos.size());
    StringGrid1->SetCells(0, r, tem ? text::NumeroCurto(grupos[static_cast<size_t>(r - 1)].AliquotaICMSCompra) : "");
    StringGrid1->SetCells(1, r, tem ? "18" : "");
    StringGrid1->SetCells(2, r, "");
  }
}

// Recomputes base and tax from the groups, including the rates edited in the grid. It does nothing
// in percentage mode, whose values come from the dialog and would otherwise be overwritten each
// time the freight is typed.
void TPedidoCompraDetalhesForm1::Calcular() {
  if (!CheckBox2->Checked()) return;
  const ResultadoST r = CalculaST(grupos);
  GravaGrupos(grupos);
  BaseCalcSTPedido = r.base;
  ValorSTPedido = r.valor;
  Edit11->SetText(Dinheiro(r.base));
  Edit12->SetText(Dinheiro(r.valor));
  // For example, 20 of freight + 1050 of items and IPI + 105 of ST shows "1175,00".
  Edit13->SetText(Dinheiro(Frete() + ValorPedido() + r.valor));
}

// Collects the form's state into one record, trimmed; Preenche is the way back for the text boxes,
// the kind and the freight, but not for the ST fields.
DetalhesPedido TPedidoCompraDetalhesForm1::Detalhes() const {
  DetalhesPedido d;
  d.Comprador = text::Trim(Edit1->Text());
  d.PrazoEntrega = text::Trim(Edit2->Text());
  d.FatMinimo = text::Trim(Edit3->Text());
  d.FormaPagto = text::Trim(Edit4->Text());
  d.Impostos = text::Trim(Edit5->Text());
  d.Validade = text::Trim(Edit6->Text());
  d.Contato = text::Trim(ComboBox1->Text());
  d.Observacao = text::Trim(Edit7->Text());
  d.Frete = text::Trim(Edit8->Text());
  // Anything but a ticked "Gravar como Pedido" counts as a quotation, even with neither option
  // ticked; the check behind BitBtn2 keeps that last case from being accepted.
  d.Tipo = RadioButton2->Checked() ? 'P' : 'C';
  d.SomarFrete = CheckBox1->Checked();
  d.ValorFrete = Frete();
  // Either mode means that ST applies; PercentualST tells the two apart.
  d.AplicarST = CheckBox2->Checked() || CheckBox3->Checked();
  d.PercentualST = CheckBox3->Checked();
  // Without ST the three amounts keep the defaults of DetalhesPedido. With it they carry the two
  // decimals displayed, not the full precision held in BaseCalcSTPedido and ValorSTPedido.
  if (d.AplicarST) {
    // What the boxes show, as the clerk saw it.
    d.BCICMSST = Valor(Edit11);
    d.ValorICMSST = Valor(Edit12);
    d.ValorTotalComST = Valor(Edit13);
  }
  return d;
}

void TPedidoCompraDetalhesForm1::Preenche(const DetalhesPedido& d, bool com_frete) {
  Edit1->SetText(d.Comprador);
  Edit2->SetText(d.PrazoEntrega);
  Edit3->SetText(d.FatMinimo);
  Edit4->SetText(d.FormaPagto);
  Edit5->SetText(d.Impostos);
  Edit6->SetText(d.Validade);
  Edit7->SetText(d.Observacao);
  ComboBox1->SetText(d.Contato);
  // Each option is compared with its own letter, so a kind such as 'R' leaves both unticked and
  // the user must choose before "OK" is accepted.
  RadioButton1->SetChecked(d.Tipo == 'C');
  RadioButton2->SetChecked(d.Tipo == 'P');
  Edit8->SetText(d.Frete);
  // When false, the freight tick, its value and the total stay exactly as they were.
  if (com_frete) {
    // The flag makes CheckBox1's handler return at once. Without it, loading a document could open
    // the freight boxes and recompute the total as if the user had clicked.
    preenchendo_ = true;
    CheckBox1->SetChecked(d.SomarFrete);
    preenchendo_ = false;
    Edit9->SetText(Dinheiro(d.ValorFrete));
    Edit10->SetText(Dinheiro(TotalItensPedido + (d.SomarFrete ? d.ValorFrete : 0)));
  }
}

// ---- % of the ST -----------------------------------------------------------

TPedidoCompraSTForm1::TPedidoCompraSTForm1(TComponent* owner) : TForm(owner, "PedidoCompraSTForm1", "Cálcular ST") {
  TPanel* c = Moldura(this, "Cálcular ST", 300, 210, PanelBlue, PanelClose);
  Edit1 = Caixa(this, c, "Edit1", "Valor IPI", 10, 8, 270);
  Edit2 = Caixa(this, c, "Edit2", "Alíquota ST", 10, 52, 270);
  Edit3 = Caixa(this, c, "Edit3", "Valor Total", 10, 96, 270);
  Edit3->SetReadOnly(true);
  VirgulaDecimal(Edit1);
  VirgulaDecimal(Edit2);
  BitBtn1 = BotaoOK(this, c, 160, 145);
  // Changing the rate drives the calculation, using the IPI typed by then. As long as either box
  // is blank no total is written, and the details form takes a blank total as "nothing to apply".
  Edit2->OnChange = [this](TObject*) {
    const auto ipi = ValorObrigatorio(Edit1, "Valor IPI");
    const auto aliq = ValorObrigatorio(Edit2, "Alíquota ST");
    // The rate applies to items plus IPI: with an IPI of 50, items of 1000 and a rate of 10, (50 +
    // 1000) * 10 / 100 gives 105.
    if (ipi && aliq) Edit3->SetText(text::NumeroCurto((*ipi + TotalItensPedido) * *aliq / 100));
  };
  Created();
}

// ---- discounts and expenses of one item --------------------------------------

TPedidoComprasDescDespForm1::TPedidoComprasDescDespForm1(TComponent* owner)
    : TForm(owner, "PedidoComprasDescDespForm1", "Descontos e Despesas") {
  Quadro(this, 420, 130);
  core::TitleBar bar = core::CriaBarraTitulo(this, this, "Descontos e Despesas", 25, kAzul);
  PanelBlue = bar.PanelBlue;
  // The title bar's close panel is hidden, which leaves "OK" as the visible way out; the bar may
  // also come without one, hence the test.
  if (bar.PanelClose) bar.PanelClose->SetVisible(false);
  TPanel* c = Corpo(this);
  Edit1 = Caixa(this, c, "Edit1", "(-) % de Descontos", 10, 8, 125);
  Edit2 = Caixa(this, c, "Edit2", "(+) % de IPI", 145, 8, 125);
  Edit3 = Caixa(this, c, "Edit3", "(+) % Outros", 280, 8, 125);
  for (TEdit* e : {Edit1, Edit2, Edit3}) VirgulaDecimal(e);
  BitBtn1 = BotaoOK(this, c, 285, 60);
  // Blank is refused, but 0 is accepted. As OnShow puts "0" in all three boxes, pressing "OK"
  // straight away means no discount and no charges.
  OnCloseQuery = [this](TObject*, bool& pode) {
    for (TEdit* e : {Edit1, Edit2, Edit3})
      if (text::Trim(e->Text()).empty()) {
        ShowMessage("Os campos de DESCONTO, IPI e OUTROS não devem estar vazios!");
        pode = false;
        return;
      }
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    for (TEdit* e : {Edit1, Edit2, Edit3}) e->SetText("0");
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

// ---- global discount ---------------------------------------------------------

TPedidoComprasDescForm1::TPedidoComprasDescForm1(TComponent* owner)
    : TForm(owner, "PedidoComprasDescForm1", "Desconto(s)") {
  TPanel* c = Moldura(this, "Desconto(s)", 300, 250, PanelBlue, PanelClose);
  Edit1 = Caixa(this, c, "Edit1", "Valor Unit. sem Desconto:", 10, 8, 270);
  // The cast is unchecked: it holds because Caixa has just created a TLabel under exactly this
  // name.
  Label1 = static_cast<TLabel*>(FindComponent("LabelEdit1"));
  Edit2 = Caixa(this, c, "Edit2", "Desconto em R$:", 10, 52, 270);
  Label2 = static_cast<TLabel*>(FindComponent("LabelEdit2"));
  Edit3 = Caixa(this, c, "Edit3", "Desconto em %:", 10, 96, 270);
  Edit4 = Caixa(this, c, "Edit4", "Valor Unit. com Desconto:", 10, 140, 270);
  Label4 = static_cast<TLabel*>(FindComponent("LabelEdit4"));
  Edit1->SetReadOnly(true);
  Edit4->SetReadOnly(true);
  VirgulaDecimal(Edit2);
  VirgulaDecimal(Edit3);
  BitBtn1 = BotaoOK(this, c, 160, 190);
  // The amount and the percentage exclude each other: typing in one clears the other, and
  // Percentual relies on that. Clearing sets off no second calculation, since the other handler
  // leaves when its box is blank or not focused.
  Edit2->OnChange = [this](TObject*) {
    if (!Edit2->Focused() || text::Trim(Edit2->Text()).empty()) return;
    const double base = convert::ParseFloat(text::Trim(Edit1->Text()), "Valor sem Desconto");
    const double reais = convert::ParseFloat(text::Trim(Edit2->Text()), "Desconto em R$");
    Edit3->Clear();
    // Four decimals, as for unit prices: 10 less a discount of 1,5 shows "8,5000".
    Edit4->SetText(number::FixedDecimal(base - reais, 4, ','));
  };
  Edit3->OnChange = [this](TObject*) {
    if (!Edit3->Focused() || text::Trim(Edit3->Text()).empty()) return;
    const double base = convert::ParseFloat(text::Trim(Edit1->Text()), "Valor sem Desconto");
    const double p = convert::ParseFloat(text::Trim(Edit3->Text()), "Desconto em %");
    Edit2->Clear();
    // The same result from a percentage: 10 with 15 % off is 10 - 10 * 15 / 100, shown as
    // "8,5000".
    Edit4->SetText(number::FixedDecimal(base - base * p / 100, 4, ','));
  };
  // One of the two discounts is enough, since typing one blanks the other. With both blank, the
  // boxes are set to "0" and the dialog stays open; a second "OK" then passes as no discount.
  OnCloseQuery = [this](TObject*, bool& pode) {
    if (text::Trim(Edit2->Text()).empty() && text::Trim(Edit3->Text()).empty()) {
      Edit2->SetText("0");
      Edit3->SetText("0");
      ShowMessage("É necessário preencher um valor para o desconto!");
      if (Edit1->CanFocus()) Edit1->SetFocus();
      pode = false;
    }
  };
  OnShow = [this](TObject*) {
    // Edit1 is left out because it holds the price on which the discount is worked out; it must
    // contain a number, or the calculations end in a conversion error.
    for (TEdit* e : {Edit2, Edit3, Edit4}) e->SetText("0");
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

// Gives the discount as a percentage, whichever box was used. A percentage other than zero wins; a
// blank or zero one falls through to the amount in R$, which PercentualDoDesconto converts using
// the undiscounted price. With both boxes blank the result is 0.
double TPedidoComprasDescForm1::Percentual() const {
  const std::string p = text::Trim(Edit3->Text());
  if (!p.empty() && convert::ParseFloat(p, "Desconto em %") != 0) return convert::ParseFloat(p, "Desconto em %");
  const std::string r = text::Trim(Edit2->Text());
  if (r.empty()) return 0;
  return PercentualDoDesconto(convert::ParseFloat(text::Trim(Edit1->Text()), "Valor sem Desconto"),
                              convert::ParseFloat(r, "Desconto em R$"));
}

// ---- existing documents ------------------------------------------------------

namespace {

// The pastel of a document kind: blue a quotation, green an order, purple
// a received order.
TColor CorDoTipo(char tipo) {
  return core::AjustaCorTemaPastel(tipo == 'C' ? clBlue : tipo == 'R' ? clPurple : tipo == 'P' ? clGreen : clBlack);
}

}  // namespace

TPedidoCompraExistForm1::TPedidoCompraExistForm1(TComponent* owner)
    : TForm(owner, "PedidoCompraExistForm1", "Cotação/Pedidos em Aberto") {
  TPanel* c = Moldura(this, "Cotação/Pedidos em Aberto", 731, 775, PanelBlue, PanelClose);
  auto* legenda = new TGroupBox(this, "GroupBox1", c);
  legenda->SetBounds(420, 4, 300, 40);
  legenda->SetCaption("LEGENDA");
  int x = 10;
  // The same base colours that CorDoTipo gives to the kinds 'P', 'C' and 'R'; a change there has
  // to be made here too, or the legend no longer matches the rows.
  for (auto [texto, cor] : {std::pair{"PEDIDOS", clGreen}, {"COTAÇÕES", clBlue}, {"RESGATADOS", clPurple}}) {
    Legenda(this, legenda, std::string("Legenda") + texto, texto, x, 18, 90, cor);
    x += 95;
  }
  StringGrid1 = new TStringGrid(this, "StringGrid1", c);
  StringGrid1->SetBounds(10, 50, 710, 380);
  // No goEditing: the list is for choosing whole rows only.
  StringGrid1->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect});
  const char* titulos[] = {"Número", "Fornecedor", "Emissão", "Total Geral", "Prazo Entrega", "Fat. Mínimo",
                           "Forma Pagto", "Impostos", "Frete", "Validade", "Observações", "Contato", "Tipo"};
  // The 13 columns must agree with titulos above and with the cells array in Carrega, which are
  // all read by the same index.
  StringGrid1->SetColCount(13);
  StringGrid1->SetRowCount(2);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetFixedCols(0);
  for (int i = 0; i < 13; ++i) StringGrid1->SetCells(i, 0, titulos[i]);
  StringGrid2 = Grade(this, c, "StringGrid2", 10, 436, 710, 250,
                      {{"Cód. Produto", 120}, {"Descrição", 380}, {"Qtde", 90}, {"Valor Unit.", 100}});
  // While this event runs the grid still stands on the old row, and Escolhido would return the
  // previous document. The queued call runs once the move is done, and Qt drops it if the grid's
  // widget is destroyed first.
  StringGrid1->OnSelectCell = [this](TObject*, int, int, bool&) {
    // After the move: the new row's lines and colour.
    if (QWidget* h = StringGrid1->Handle())
      QMetaObject::invokeMethod(h, [this] { MostraLinhas(); }, Qt::QueuedConnection);
  };
  // The source of the lines is a replaceable function, this being the default. Company, number and
  // supplier together identify the document; without the data module the list is empty.
  LinhasDe = [](const CabecalhoPedido& p) {
    return MD ? LinhasDoPedido(*MD->ZConnection1, p.CodEmpresa, p.NumPedido, p.CodFornecedor) : std::vector<LinhaPedido>{};
  };
  BitBtn1 = new TBitBtn(this, "BitBtn1", c);
  BitBtn1->SetCaption("Selecione");
  BitBtn1->SetBounds(600, 700, 120, 30);
  BitBtn2 = new TBitBtn(this, "BitBtn2", c);
  BitBtn2->SetCaption("Novo");
  BitBtn2->SetBounds(470, 700, 120, 30);
  BitBtn3 = new TBitBtn(this, "BitBtn3", c);
  BitBtn3->SetCaption("Imprimir");
  BitBtn3->SetBounds(10, 700, 120, 30);
  // Printing leaves the dialog open and does nothing without a selected document or an assigned
  // Imprimir.
  BitBtn3->OnClick = [this](TObject*) {
    if (const CabecalhoPedido* p = Escolhido(); p && Imprimir) Imprimir(*p);
  };
  BitBtn1->OnClick = [this](TObject*) {
    const CabecalhoPedido* p = Escolhido();
    if (!p) return;
    // Resultado tells how the dialog ended: "1" an open quotation or order was chosen, "3" a
    // received one, "2" a new document. Carrega empties it, so an empty text means it was closed
    // without any of these.
    Resultado = p->detalhes.Tipo == 'R' ? "3" : "1";
    Close();
  };
  BitBtn2->OnClick = [this](TObject*) {
    Resultado = "2";
    Close();
  };
  Created();
}

// Takes over the list and fills the grid in its order. Escolhido finds the document by row
// position, so pedidos must not be sorted or changed afterwards without filling the grid again.
void TPedidoCompraExistForm1::Carrega(std::vector<CabecalhoPedido> lista) {
  pedidos = std::move(lista);
  Resultado.clear();
  StringGrid1->SetRowCount(std::max<int>(2, static_cast<int>(pedidos.size()) + 1));
  for (size_t i = 0; i < pedidos.size(); ++i) {
    const CabecalhoPedido& p = pedidos[i];
    const int r = static_cast<int>(i) + 1;
    const std::string cells[] = {std::to_string(p.NumPedido), p.Fornecedor, convert::FormatDate(p.Emissao),
                                 Dinheiro(p.TotalGeral), p.detalhes.PrazoEntrega, p.detalhes.FatMinimo,
                                 p.detalhes.FormaPagto, p.detalhes.Impostos, p.detalhes.Frete, p.detalhes.Validade,
                                 p.detalhes.Observacao, p.detalhes.Contato, std::string(1, p.detalhes.Tipo)};
    for (int col = 0; col < 13; ++col) StringGrid1->SetCells(col, r, cells[col]);
  }
  // Every cell on the light colour, written in the pastel of its kind.
  QTableWidget* t = StringGrid1->Table();
  // The same light background for all rows; only the letters carry the colour of the kind.
  const QColor fundo = ToQColor(core::AjustaCorTema(RGB(238, 248, 249)));
  for (int r = 1; t && r < StringGrid1->RowCount(); ++r) {
    const bool tem = r <= static_cast<int>(pedidos.size());
    const QColor letra = tem ? ToQColor(CorDoTipo(pedidos[static_cast<size_t>(r - 1)].detalhes.Tipo)) : QColor(Qt::black);
    for (int col = 0; col < StringGrid1->ColCount(); ++col)
      if (QTableWidgetItem* it = t->item(r, col)) {
        it->setBackground(fundo);
        it->setForeground(letra);
        // "Número" and "Emissão" centred, "Total Geral" to the right.
        if (col == 0 || col == 2) it->setTextAlignment(Qt::AlignCenter);
        if (col == 3) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
  }
  // Opens on the highest number.
  if (!pedidos.empty()) StringGrid1->SetRow(static_cast<int>(pedidos.size()));
  // Called directly as well, because with an empty list no row is selected and the lines grid
  // still has to be emptied. The list must arrive in ascending order of number, as the last row is
  // taken for the highest.
  MostraLinhas();
}

void TPedidoCompraExistForm1::MostraLinhas() {
  const CabecalhoPedido* p = Escolhido();
  // Without a selected document or a line source the lower grid is filled with an empty list, so
  // lines of another document do not stay on screen.
  const std::vector<LinhaPedido> linhas = p && LinhasDe ? LinhasDe(*p) : std::vector<LinhaPedido>{};
  std::vector<std::vector<std::string>> celulas;
  for (const LinhaPedido& l : linhas)
    celulas.push_back({l.CodProduto, l.Descricao, text::NumeroCurto(l.Quantidade), Dinheiro(l.ValorUnit)});
  // The qualifier is needed: inside the class, this method's own name hides the helper in
  // form_parts, and the call would not compile.
  form_parts::MostraLinhas(StringGrid2, celulas);
  // The selected row filled with its kind's pastel and written in white;
  // of another kind, black on the light colour.
  if (QTableWidget* t = StringGrid1->Table()) {
    // The highlight of a selected row comes from the table's palette, not from the cell colours
    // set in Carrega, so it is set again for each selected document.
    QPalette pal = t->palette();
    const char tipo = p ? p->detalhes.Tipo : ' ';
    const bool conhecido = tipo == 'C' || tipo == 'P' || tipo == 'R';
    pal.setColor(QPalette::Highlight, conhecido ? ToQColor(CorDoTipo(tipo)) : ToQColor(core::AjustaCorTema(RGB(238, 248, 249))));
    pal.setColor(QPalette::HighlightedText, conhecido ? QColor(Qt::white) : QColor(Qt::black));
    t->setPalette(pal);
  }
}

// Null when no document stands behind the row, which the callers test for. The pointer must not be
// kept across Carrega, which replaces the vector.
const CabecalhoPedido* TPedidoCompraExistForm1::Escolhido() const { return LinhaAtual(StringGrid1, pedidos); }

namespace {
// A choice dialog: radio buttons in "SELECIONE UMA OPÇÃO", none ticked, "OK" closes.
std::vector<TRadioButton*> Opcoes(TForm* f, TPanel* c, const std::string& caixa, std::initializer_list<const char*> textos) {
  auto* g = new TGroupBox(f, "GroupBox1", c);
  // 28 units per option plus 24 for the frame: two options give a box 80 high, three give 108. The
  // callers place "OK" below that, at 90 and 118.
  g->SetBounds(10, 6, 360, 28 * static_cast<int>(textos.size()) + 24);
  g->SetCaption(caixa);
  std::vector<TRadioButton*> out;
  int y = 20;
  for (const char* t : textos) {
    // The buttons are numbered from 1 in the order of the texts and returned in that order;
    // callers pick them by index, so reordering the captions changes what each RadioButton field
    // means.
    auto* r = new TRadioButton(f, "RadioButton" + std::to_string(out.size() + 1), g);
    r->SetBounds(10, y, 340, 20);
    r->SetCaption(t);
    out.push_back(r);
    y += 28;
  }
  return out;
}
}  // namespace

// ---- deletion choice ---------------------------------------------------------

TPedidoComprasExcluirForm1::TPedidoComprasExcluirForm1(TComponent* owner)
    : TForm(owner, "PedidoComprasExcluirForm1", "Menu Pedido de Compras") {
  TPanel* c = Moldura(this, "Pedido de Compras", 380, 150, PanelBlue, PanelClose);
  // The dialog only records the choice and deletes nothing. It can be closed with neither option
  // ticked, so whoever reads the buttons has to allow for that.
  auto r = Opcoes(this, c, "SELECIONE UMA OPÇÃO",
                  {"Excluir VÁRIOS pedidos por período", "Excluir apenas o pedido selecionado"});
  RadioButton1 = r[0];
  RadioButton2 = r[1];
  BitBtn1 = BotaoOK(this, c, 250, 90);
  Created();
}

// ---- print choice ------------------------------------------------------------

TMenuRelatPedComprasForm1::TMenuRelatPedComprasForm1(TComponent* owner)
    : TForm(owner, "MenuRelatPedComprasForm1", "Menu Impressão") {
  TPanel* c = Moldura(this, "Imprimir", 380, 150, PanelBlue, PanelClose);
  auto r = Opcoes(this, c, "SELECIONE UMA OPÇÃO", {"Visualizar impressão", "Visualizar, GERAR PDF e enviar por e-mail"});
  RadioButton1 = r[0];
  RadioButton2 = r[1];
  BitBtn1 = BotaoOK(this, c, 250, 90);
  // Both options are cleared at each showing, so a form shown again does not offer the last choice
  // as the current one.
  OnShow = [this](TObject*) {
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
    // The focus goes to the group box so that it does not start on one of the options.
    if (TWinControl* caixa = RadioButton1->Parent(); caixa && caixa->CanFocus()) caixa->SetFocus();
  };
  Created();
}

TPedCompraMenuRelatForm1::TPedCompraMenuRelatForm1(TComponent* owner)
    : TForm(owner, "PedCompraMenuRelatForm1", "Menu Relatórios") {
  TPanel* c = Moldura(this, "Relatórios", 380, 180, PanelBlue, PanelClose);
  auto r = Opcoes(this, c, "Selecione uma Opção",
                  {"Consultar Pedido/Cotação", "Lista Prod. Vend. por Fornec.", "Lista de Produtos por Fornecedor (Resgatados)"});
  RadioButton1 = r[0];
  RadioButton2 = r[1];
  RadioButton3 = r[2];
  BitBtn1 = BotaoOK(this, c, 250, 118);
  Created();
}

TPedComprasCustomizacaoForm1::TPedComprasCustomizacaoForm1(TComponent* owner)
    : TForm(owner, "PedComprasCustomizacaoForm1", "Customização") {
  TPanel* c = Moldura(this, "Customização", 380, 250, PanelBlue, PanelClose);
  auto* l = new TLabel(this, "Label1", c);
  l->SetBounds(10, 8, 360, 16);
  l->SetCaption("Utilizar o Cód. Prod. Fornec p/ Imp. o Pedido");
  ComboBox1 = new TComboBox(this, "ComboBox1", c);
  ComboBox1->SetBounds(10, 24, 120, 24);
  // A pure drop-down list: the stored text can only be one of the two items, with no free typing.
  ComboBox1->SetStyle(TComboBoxStyle::csDropDownList);
  ComboBox1->Items().Add("Sim");
  ComboBox1->Items().Add("Não");
  Edit1 = Caixa(this, c, "Edit1", "Qtde. de casas decimais na QUANTIDADE", 10, 52, 300);
  Edit2 = Caixa(this, c, "Edit2", "Qtde. de casas decimais no VALOR UNIT", 10, 96, 300);
  Edit3 = Caixa(this, c, "Edit3", "Qtde. de casas decimais no VALOR TOTAL", 10, 140, 300);
  for (TEdit* e : {Edit1, Edit2, Edit3}) {
    e->SetMaxLength(2);
    // Setting the key to 0 discards it, so only digits get through; with the length limit of 2 the
    // typed values run from 0 to 99.
    e->OnKeyPress = [](TObject*, wchar_t& k) {
      if (k != L'\b' && !ui::CtrlChar(k) && (k < L'0' || k > L'9')) k = 0;
    };
  }
  // "OK" stores the settings before it closes.
  BitBtn1 = BotaoOK(this, c, 250, 190);
  // Replaces the handler set by BotaoOK, so it has to call Close() itself. A conversion error in
  // one of the numbers arises before the statement runs, leaving the settings unchanged and the
  // dialog open.
  BitBtn1->OnClick = [this](TObject*) {
    const auto inteiro = [](TEdit* e) {
      const std::string t = text::Trim(e->Text());
      // A blank box is stored as an empty value, not as 0 decimals; OnShow turns a null back into
      // a blank box, so an unset option survives opening and saving.
      return t.empty() ? db::Value() : db::Value(static_cast<int>(convert::ParseInteger(t, "casas decimais")));
    };
    // There is no WHERE, so the update reaches every row of Customizacao; OnShow likewise reads
    // just its first row as the one set of settings.
    sql::Run(*MD->ZConnection1,
             "UPDATE Customizacao SET UtilCodProdFornecImpPed = ?, QtdeCasasDecQTDE_PDComp = ?, "
             "QtdeCasasDecVLUNIT_PDComp = ?, QtdeCasasDecVLTOT_PDComp = ?",
             {ComboBox1->Text(), inteiro(Edit1), inteiro(Edit2), inteiro(Edit3)});
    core::TToastMsg::GravacaoSucesso();
    Close();
  };
  OnShow = [this](TObject*) {
    auto r = sql::First(*MD->ZConnection1,
                        "SELECT UtilCodProdFornecImpPed, QtdeCasasDecQTDE_PDComp, QtdeCasasDecVLUNIT_PDComp, "
                        "QtdeCasasDecVLTOT_PDComp FROM Customizacao");
    // With no settings row the boxes stay as they are.
    if (!r) return;
    ComboBox1->SetText(sql::Text((*r)[0]));
    Edit1->SetText((*r)[1].IsNull() ? "" : std::to_string(sql::Int((*r)[1])));
    Edit2->SetText((*r)[2].IsNull() ? "" : std::to_string(sql::Int((*r)[2])));
    Edit3->SetText((*r)[3].IsNull() ? "" : std::to_string(sql::Int((*r)[3])));
  };
  Created();
}

}  // namespace quinvo::purchases
