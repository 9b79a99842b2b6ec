/*
 * Two modal sale dialogs, with the adapters that let the rest of the program open them through
 * vendas::Slots(). The discount dialog learns on showing whether the product's limit restricts it
 * to reais or percent, notes which kind the user types, and checks the amount when OK is pressed.
 * The retained-ST calculator refuses to close until a result has been worked out, and its OK marks
 * that result as accepted. The outcomes travel in shared globals (DescontoTipo, DescontoModo,
 * DescontoConfirmado, RetornoDialogo, ICMSRetidoAnterior), which the adapters read after ShowModal
 * together with the texts of the boxes.
 */
#include "sales/entry/forms/vendas_desconto_form.h"

#include <optional>

#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "platform/base/text.h"
#include "core/forms/theme.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/ui/dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/entry/forms/dialog_frame.h"
#include "sales/entry/sale_dialog_globals.h"
#include "sales/entry/sale_math.h"
#include "core/system/globals.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;

namespace {

// The key filter of the boxes: a comma or a point is the decimal separator.
void SeparadorDecimal(wchar_t& key) {
  // The key is changed in place through the reference, so "1.5" arrives in the box as "1,5"; other
  // keys pass untouched.
  if (key == L'.' || key == L',') key = L',';
}

// An empty box counts as 0 and is not handed to ParseFloat.
double Numero(const std::string& texto) { return texto.empty() ? 0 : convert::ParseFloat(texto); }
std::string Duas(double v) { return number::FixedDecimal(v, 2, ','); }

// permitir 1 restricts the discount to reais and 2 to percent, with valor in that same unit; 0
// restricts nothing.
struct Limite {
  int permitir = 0;
  double valor = 0;
};

// The discount limit of the product, when it has a companion row.
std::optional<Limite> LimiteDoProduto(const std::string& grupo, const std::string& produto) {
  // No connection module and no companion row both give nullopt, which the callers take as "no
  // limit for this product".
  if (!MD) return std::nullopt;
  db::Query q;
  q.SetConnection(MD->ZConnection1);
  q.SQL.Add(
      "SELECT LimiteDescPermitir, LimiteDesc FROM CadProdutosComp WHERE "
      "CodGrupo = :Par0 AND CodProduto = :Par1");
  q.ParamByName("Par0")->SetAsString(grupo);
  q.ParamByName("Par1")->SetAsString(produto);
  q.Open();
  if (q.IsEmpty()) return std::nullopt;
  // Fields are read by position, so they must keep the order of the SELECT list.
  return Limite{static_cast<int>(q.Fields(0)->AsInteger()), q.Fields(1)->AsFloat()};
}

// The product of the item the work table's cursor stands on (the item being
// discounted); none without a staged item.
std::pair<std::string, std::string> ProdutoDoItemAtual() {
  db::Table* t = MD_SQLite ? MD_SQLite->TbVendasItensTMP : nullptr;
  if (!t || !t->Active() || t->IsEmpty()) return {};
  return {text::Trim(t->FieldByName("CodGrupo")->AsString()), text::Trim(t->FieldByName("CodProduto")->AsString())};
}

// Puts the label at `top` and the box 18 below it, so top 8 gives a box at 26. The label is named
// "Label_" plus the box's name, and the discount form relies on that to find its labels again.
TEdit* Caixa(TForm* f, const char* nome, TWinControl* pai, int left, int top, const char* rotulo) {
  auto* l = new TLabel(f, std::string("Label_") + nome, pai);
  l->SetBounds(left, top, 150, 16);
  l->SetCaption(rotulo);
  auto* e = new TEdit(f, nome, pai);
  e->SetBounds(left, top + 18, 150, 22);
  return e;
}

}  // namespace

// ---- discount
// ------------------------------------------------------------------

TVendasDescontoForm1::TVendasDescontoForm1(TComponent* owner) : TForm(owner, "VendasDescontoForm1", "Desconto(s)") {
  VendasDescontoForm1 = this;
  SetGlobal(VendasDescontoForm1);
  const DialogFrame moldura = MontaDialogo(this, "Desconto(s)", 340, 150);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  auto* corpo = moldura.Corpo;
  Edit2 = Caixa(this, "Edit2", corpo, 10, 8, "Desconto em R$");
  Edit3 = Caixa(this, "Edit3", corpo, 176, 8, "Desconto em %");
  // Caixa returns the box alone, so its label is fetched by the name built there.
  Label1 = Find<TLabel>("Label_Edit2");
  Label2 = Find<TLabel>("Label_Edit3");
  CheckBox1 = new TCheckBox(this, "CheckBox1", corpo);
  CheckBox1->SetBounds(10, 62, 200, 18);
  CheckBox1->SetCaption("Aplicar em todos os itens");
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(236, 84, 90, 28);
  BitBtn1->SetCaption("OK");

  Edit2->OnChange = [this](TObject* s) { Edit2Change(s); };
  Edit3->OnChange = [this](TObject* s) { Edit3Change(s); };
  Edit2->OnKeyPress = [this](TObject* s, wchar_t& key) { Edit2KeyPress(s, key); };
  Edit3->OnKeyPress = [this](TObject* s, wchar_t& key) { Edit2KeyPress(s, key); };
  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
  PanelClose->OnClick = [this](TObject* s) { PanelCloseClick(s); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnCloseQuery = [this](TObject* s, bool& pode) { FormCloseQuery(s, pode); };
  // Stays last, when the controls exist and the handlers are assigned.
  Created();
}

void TVendasDescontoForm1::Edit2Change(TObject*) {
  // Reacts to typing alone: Zera raises por_codigo_, and a box emptied by the other handler has no
  // focus and no text. Without these tests the two handlers would answer each other and
  // DescontoTipo could change without the user typing.
  if (por_codigo_ || !Edit2->Focused() || Edit2->Text().empty()) return;
  Edit3->SetText("");
  DescontoTipo = "$";
}

void TVendasDescontoForm1::Edit3Change(TObject*) {
  if (por_codigo_ || !Edit3->Focused() || Edit3->Text().empty()) return;
  Edit2->SetText("");
  DescontoTipo = "%";
}

void TVendasDescontoForm1::Edit2KeyPress(TObject*, wchar_t& key) { SeparadorDecimal(key); }

// Clearing DescontoTipo is what tells the adapters that nothing was chosen, and dropping
// fechando_por_ok_ lets FormCloseQuery pass even with both boxes empty.
void TVendasDescontoForm1::PanelCloseClick(TObject*) {
  DescontoConfirmado = 0;
  DescontoTipo.clear();
  fechando_por_ok_ = false;
  Close();
}

void TVendasDescontoForm1::FormCreate(TObject*) { core::AplicaTemaFormulario(this); }

// Both boxes are enabled again before the limit is looked up, so a restriction from an earlier
// showing does not linger. DescontoTipo is left alone here and keeps its last value until the user
// types or closes by "X".
void TVendasDescontoForm1::FormShow(TObject*) {
  Zera();
  DescontoModo = 0;
  Edit2->SetEnabled(true);
  Edit3->SetEnabled(true);
  TEdit* foco = Edit2;
  if (auto limite = LimiteDoProduto(CodGrupoConsulta, CodProdutoConsulta)) {
    if (limite->permitir == 1) {
      Edit3->SetEnabled(false);
      DescontoModo = 1;
    } else if (limite->permitir == 2) {
      // The focus target moves along with the restriction, because the disabled reais box cannot
      // take it.
      Edit2->SetEnabled(false);
      DescontoModo = 2;
      foco = Edit3;
    }
  }
  if (foco->CanFocus()) foco->SetFocus();
}

// Refuses an OK that finds both boxes empty, for instance after typing in one (which empties the
// other) and then erasing it. The "0" written by Zera is text and passes. The flag is dropped on
// refusal, so that a later close is not mistaken for an OK.
void TVendasDescontoForm1::FormCloseQuery(TObject*, bool& pode) {
  if (!fechando_por_ok_ || !Edit2->Text().empty() || !Edit3->Text().empty()) return;
  pode = false;
  fechando_por_ok_ = false;
  Zera();
  ShowMessage("É necessário preencher um valor para o desconto!");
  if (Edit2->CanFocus()) Edit2->SetFocus();
}

void TVendasDescontoForm1::Zera() {
  // The flag must surround both SetText calls; otherwise a focused box receiving "0" would count
  // as typed, empty its neighbour and change DescontoTipo.
  por_codigo_ = true;
  Edit2->SetText("0");
  Edit3->SetText("0");
  por_codigo_ = false;
}

void TVendasDescontoForm1::BitBtn1Click(TObject*) {
  // The limit matters only when the kind typed is the one the mode allows. It is read again here,
  // for the item under the work table's cursor.
  if ((DescontoTipo == "$" && DescontoModo == 1) || (DescontoTipo == "%" && DescontoModo == 2)) {
    const auto [grupo, produto] = ProdutoDoItemAtual();
    const auto limite = LimiteDoProduto(grupo, produto);
    if (limite && limite->permitir > 0) {
      // The limit itself is still accepted: with 10,00 allowed, 10 passes and 10,01 is refused and
      // erased.
      if (DescontoTipo == "$" && limite->valor < Numero(Edit2->Text())) {
        ShowMessage("O valor máximo limitada para desconto é de: R$ " + Duas(limite->valor));
        Edit2->SetText("");
        return;
      }
      // Both sides are rounded to two places before comparing, so with a limit of 5 a typed 5,004
      // passes as 5,00 while 5,006 becomes 5,01 and is refused. The text stays in the box for
      // correction.
      if (DescontoTipo == "%" && number::RoundAbnt(Numero(Edit3->Text()), 2) > number::RoundAbnt(limite->valor, 2)) {
        ShowMessage("O percentual máximo limitado para desconto para o produto " + produto +
                    " é de: " + Duas(limite->valor) + "%");
        return;
      }
    }
  }
  DescontoConfirmado = 1;
  // Has to be set before Close, since FormCloseQuery reads it to tell an OK from the "X".
  fechando_por_ok_ = true;
  Close();
}

// ---- retained-ST calculator -------------------------------------------------

TCalculoSBTributarioForm1::TCalculoSBTributarioForm1(TComponent* owner)
    : TForm(owner, "CalculoSBTributarioForm1", "Cálculo da Tributação Substituto Tributário") {
  CalculoSBTributarioForm1 = this;
  SetGlobal(CalculoSBTributarioForm1);
  const DialogFrame moldura = MontaDialogo(this, "Cálculo da Tributação Substituto Tributário", 520, 260);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  auto* corpo = moldura.Corpo;
  Edit1 = Caixa(this, "Edit1", corpo, 10, 6, "Preço de Compra");
  Edit2 = Caixa(this, "Edit2", corpo, 176, 6, "% ICMS Compra");
  Edit3 = Caixa(this, "Edit3", corpo, 342, 6, "% IPI Compra");
  Edit4 = Caixa(this, "Edit4", corpo, 10, 52, "% IVA Compra");
  Edit5 = Caixa(this, "Edit5", corpo, 176, 52, "% ICMS + % FCP");
  GroupBox1 = new TGroupBox(this, "GroupBox1", corpo);
  GroupBox1->SetBounds(10, 100, 496, 56);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(8, 20, 240, 18);
  RadioButton1->SetCaption("Produtos adquiridos DENTRO do estado");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(250, 20, 240, 18);
  RadioButton2->SetCaption("Produtos adquiridos FORA do estado");
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(10, 164, 100, 28);
  BitBtn1->SetCaption("Cálcular");
  Label5 = new TLabel(this, "Label5", corpo);
  Label5->SetBounds(120, 170, 380, 16);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(406, 196, 100, 28);
  SpeedButton1->SetCaption("OK");

  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
    e->OnKeyPress = [this](TObject* s, wchar_t& key) { Edit1KeyPress(s, key); };
  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  // "X" leaves RetornoDialogo as it is, so a close this way is not a confirmation; it still has to
  // pass FormCloseQuery.
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnCloseQuery = [this](TObject* s, bool& pode) { FormCloseQuery(s, pode); };
  Created();
}

void TCalculoSBTributarioForm1::Edit1KeyPress(TObject*, wchar_t& key) { SeparadorDecimal(key); }

void TCalculoSBTributarioForm1::SpeedButton1Click(TObject*) {
  // Set before Close so that FormCloseQuery can take it back when there is no result yet.
  RetornoDialogo = 1;
  Close();
}

void TCalculoSBTributarioForm1::FormCreate(TObject*) { core::AplicaTemaFormulario(this); }

void TCalculoSBTributarioForm1::FormShow(TObject*) {
  RetornoDialogo = 0;
  // The caption doubles as the "calculated" mark, so it is emptied on showing and a result from
  // before does not count. The five boxes are not touched, which lets the adapter fill them before
  // ShowModal.
  Label5->SetCaption("");
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TCalculoSBTributarioForm1::FormCloseQuery(TObject*, bool& pode) {
  // Applies to "X" as well as to "OK": until BitBtn1Click has written the caption, the dialog
  // stays open.
  if (!Label5->Caption().empty()) return;
  pode = false;
  // An "OK" refused for want of a result does not count: a later close by
  // "X" is no confirmation.
  RetornoDialogo = 0;
  ShowMessage("É necessário fazer o cálculo!");
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TCalculoSBTributarioForm1::BitBtn1Click(TObject*) {
  // Missing input ends the calculation without a message and leaves Label5 as it was. The fifth
  // box is neither required here nor passed to the calculation.
  for (auto* e : {Edit1, Edit2, Edit3, Edit4})
    if (e->Text().empty()) return;
  if (!RadioButton1->Checked() && !RadioButton2->Checked()) return;
  const IcmsRetido r = CalculaIcmsRetido(convert::ParseFloat(Edit1->Text()), convert::ParseFloat(Edit2->Text()),
                                         convert::ParseFloat(Edit3->Text()), convert::ParseFloat(Edit4->Text()),
                                         RadioButton1->Checked());
  // The global receives the figure as calculated; the four decimals belong to the caption alone.
  ICMSRetidoAnterior = r.retido;
  Label5->SetCaption("Valor ICMS Retido anteriomente por ST: R$ " + number::FixedDecimal(r.retido, 4, ','));
}

}  // namespace quinvo::sales::entry

namespace quinvo::sales::entry {

namespace {
// The items page's discount command asks through this dialog.
vendas::SlotsVenda::RespostaDesconto PerguntarDescontoItem(const std::string& cod_grupo,
                                                            const std::string& cod_produto) {
  // The codes go into the globals before the dialog opens, because FormShow uses them to look up
  // the limit.
  CodGrupoConsulta = cod_grupo;
  CodProdutoConsulta = cod_produto;
  TVendasDescontoForm1 dialogo(nullptr);
  dialogo.ShowModal();
  return {DescontoTipo, dialogo.Edit2->Text(), dialogo.Edit3->Text(), dialogo.CheckBox1->Checked()};
}

// The launch of an item with "Aplicar desconto" ticked asks through this
// dialog; the mode is the one last typed since the program started.
std::optional<std::pair<char, std::string>> PerguntarDescontoLancamento() {
  TVendasDescontoForm1 dialogo(nullptr);
  dialogo.CheckBox1->SetChecked(false);
  dialogo.CheckBox1->SetVisible(false);
  dialogo.ShowModal();
  // The kind decides which box is returned: "10" typed as a percentage gives {'%', "10"}. After
  // "X" the kind is empty and the result is nullopt.
  if (DescontoTipo == "$") return std::pair<char, std::string>{'$', dialogo.Edit2->Text()};
  if (DescontoTipo == "%") return std::pair<char, std::string>{'%', dialogo.Edit3->Text()};
  return std::nullopt;
}

// The item entry and its per-item command ask the retained-ST calculator.
void CalcularICMSRetidoAnterior(vendas::SlotsVenda::CalculoICMSRetido& c) {
  TCalculoSBTributarioForm1 dialogo(nullptr);
  dialogo.Edit1->SetText(c.PrecoCompra);
  dialogo.Edit2->SetText(c.AliquotaICMS);
  dialogo.Edit3->SetText(c.AliquotaIPI);
  dialogo.Edit4->SetText(c.AliquotaIVA);
  dialogo.Edit5->SetText(c.AliquotaICMSFCP);
  // Any value other than "D" or "F" leaves both options unticked, and BitBtn1Click then calculates
  // nothing until one is chosen.
  dialogo.RadioButton1->SetChecked(c.Aquisicao == "D");
  dialogo.RadioButton2->SetChecked(c.Aquisicao == "F");
  dialogo.ShowModal();
  // The boxes are copied back whether or not the user confirmed, so the caller has to look at
  // confirmado before using them.
  c.PrecoCompra = dialogo.Edit1->Text();
  c.AliquotaICMS = dialogo.Edit2->Text();
  c.AliquotaIPI = dialogo.Edit3->Text();
  c.AliquotaIVA = dialogo.Edit4->Text();
  c.AliquotaICMSFCP = dialogo.Edit5->Text();
  c.Aquisicao = dialogo.RadioButton1->Checked() ? "D" : dialogo.RadioButton2->Checked() ? "F" : "";
  c.confirmado = RetornoDialogo == 1;
  c.ValorICMSRetidoAnterior = ICMSRetidoAnterior;
}

// The comma expression assigns the three slots while this constant is initialised at program
// start; the closing `true` merely gives it a value.
const bool kRegistrado = (vendas::Slots().PerguntarDescontoItem = PerguntarDescontoItem,
                          vendas::Slots().PerguntarDescontoLancamento = PerguntarDescontoLancamento,
                          vendas::Slots().CalcularICMSRetidoAnterior = CalcularICMSRetidoAnterior, true);
}  // namespace

}  // namespace quinvo::sales::entry
