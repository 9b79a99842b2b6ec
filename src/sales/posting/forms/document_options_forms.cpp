/*
 * Builds the two windows of a finished document control by control, with their behaviour wired as
 * handlers in the constructors. The options window only collects choices, which stay in its
 * controls, and OK sets the modal result. The link form opens collapsed to the link and two
 * channel buttons; MostraPagina expands it to the page of the chosen channel. Both heights derive
 * from AlturaProjetada, and AjustaForm recentres the form after each change.
 */
#include "sales/posting/forms/document_options_forms.h"

#include "core/forms/theme.h"
#include "sales/entry/forms/dialog_frame.h"

namespace quinvo::vendas {

using namespace quinvo::ui;
using sales::entry::MontaDialogo;

TMenuVendasORVLPDForm1::TMenuVendasORVLPDForm1(TComponent* owner, bool com_link)
    : TForm(owner, "MenuVendasORVLPDForm1", "Orçamentos | Vales | Pedidos") {
  MenuVendasORVLPDForm1 = this;
  SetGlobal(MenuVendasORVLPDForm1);
  const auto moldura = MontaDialogo(this, "Orçamentos | Vales | Pedidos", 420, 210);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  GroupBox1 = new TGroupBox(this, "GroupBox1", moldura.Corpo);
  GroupBox1->SetBounds(8, 8, 404, 130);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(10, 22, 380, 20);
  RadioButton2->SetCaption("Visualizar para impressão");
  RadioButton3 = new TRadioButton(this, "RadioButton3", GroupBox1);
  RadioButton3->SetBounds(10, 46, 380, 20);
  RadioButton3->SetCaption("Visualizar, GERAR PDF e enviar por e-mail");
  CheckBox1 = new TCheckBox(this, "CheckBox1", GroupBox1);
  CheckBox1->SetBounds(10, 70, 380, 20);
  CheckBox1->SetCaption("Visualizar para impressão Simplificada");
  CheckBox2 = new TCheckBox(this, "CheckBox2", GroupBox1);
  CheckBox2->SetBounds(10, 94, 380, 20);
  CheckBox2->SetCaption("Gerar Link de Pagamento");
  // Hidden instead of left out, so CheckBox2 is a valid pointer in either case for the handlers
  // and for whoever reads the choices.
  CheckBox2->SetVisible(com_link);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", moldura.Corpo);
  SpeedButton1->SetBounds(312, 146, 100, 28);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->OnClick = [this](TObject*) {
    SetModalResult(mrOk);
    Close();
  };
  // Sets no mrOk, so the close box is not taken for a confirmation.
  PanelClose->OnClick = [this](TObject*) { Close(); };
  // While shown, the payment-link offer blinks: bold when it had no style,
  // regular otherwise.
  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetInterval(500);
  // Runs only when the offer is visible. At 500 ms a tick, one bold and regular cycle lasts about
  // a second.
  Timer1->SetEnabled(com_link);
  Timer1->OnTimer = [this](TObject*) {
    // Stopped during the handler so ticks cannot overlap; the next interval counts from the moment
    // it is enabled again.
    Timer1->SetEnabled(false);
    const bool sem_estilo = CheckBox2->Font().Style().empty();
    CheckBox2->Font().SetStyle(sem_estilo ? TFontStyles{fsBold} : TFontStyles{});
    Timer1->SetEnabled(true);
  };
  // Every stored document starts with no option chosen.
  OnShow = [this](TObject*) {
    CheckBox1->SetChecked(false);
    RadioButton2->SetChecked(false);
    RadioButton3->SetChecked(false);
    // Focus goes to the group and not to one of the options. CanFocus is asked first because
    // focusing a control that cannot take it is an error in the VCL.
    if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // Called last, when the controls exist and OnCreate and OnShow are assigned.
  Created();
}

TVendasEnviarLinkPagtoForm1::TVendasEnviarLinkPagtoForm1(TComponent* owner)
    : TForm(owner, "VendasEnviarLinkPagtoForm1", "Enviar E-mail") {
  VendasEnviarLinkPagtoForm1 = this;
  SetGlobal(VendasEnviarLinkPagtoForm1);
  const auto moldura = MontaDialogo(this, "   Enviar Link Pagto", 520, 330);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  // Taken once the frame has its full size and before OnCreate shrinks the form; both later
  // heights are computed from it.
  AlturaProjetada = Height();
  Edit1 = new TEdit(this, "Edit1", moldura.Corpo);
  Edit1->SetBounds(8, 12, 470, 24);
  Edit1->SetReadOnly(true);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", moldura.Corpo);
  SpeedButton1->SetBounds(482, 12, 30, 24);
  SpeedButton1->SetHint("Copiar o link");
  BitBtn1 = new TBitBtn(this, "BitBtn1", moldura.Corpo);
  BitBtn1->SetBounds(8, 44, 250, 28);
  BitBtn1->SetCaption("Enviar por E-mail");
  BitBtn2 = new TBitBtn(this, "BitBtn2", moldura.Corpo);
  BitBtn2->SetBounds(262, 44, 250, 28);
  BitBtn2->SetCaption("Enviar por WhatsApp");
  PageControl1 = new TPageControl(this, "PageControl1", moldura.Corpo);
  PageControl1->SetBounds(8, 80, 504, 160);
  TabSheet1 = new TTabSheet(this, "TabSheet1", PageControl1);
  TabSheet1->SetCaption("Enviar por E-mail");
  TabSheet2 = new TTabSheet(this, "TabSheet2", PageControl1);
  TabSheet2->SetCaption("Enviar por WhatsApp");
  // Makes one row of the e-mail page, a label and its combo box. For "ComboBox2" at y 40 the label
  // is named "LabelComboBox2" and sits at 44, four pixels lower to line up with the text of the
  // box.
  auto lista = [&](const char* nome, const char* rotulo, int y) {
    auto* l = new TLabel(this, std::string("Label") + nome, TabSheet1);
    l->SetBounds(8, y + 4, 110, 16);
    l->SetCaption(rotulo);
    auto* c = new TComboBox(this, nome, TabSheet1);
    c->SetBounds(120, y, 370, 22);
    return c;
  };
  ComboBox1 = lista("ComboBox1", "De", 8);
  ComboBox2 = lista("ComboBox2", "Para", 40);
  ComboBox3 = lista("ComboBox3", "Com cópia para", 72);
  auto* l = new TLabel(this, "LabelFone", TabSheet2);
  l->SetBounds(8, 12, 200, 16);
  l->SetCaption("Telefone Celular com DDD");
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", TabSheet2);
  MaskEdit1->SetBounds(8, 30, 160, 22);
  // In this mask 9 is an optional digit and 0 a required one. The "1" keeps the literals in the
  // text, so a complete number reads as 14 characters with parentheses and hyphen, not as 11
  // digits.
  MaskEdit1->SetEditMask("!\\(99\\)00000-0000;1;_");
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", moldura.Corpo);
  SpeedButton2->SetBounds(412, 246, 100, 30);
  SpeedButton2->SetCaption("Enviar");
  // Stays disabled until MostraPagina has opened a channel, as there is no recipient to fill in
  // before that.
  SpeedButton2->SetEnabled(false);
  BitBtn1->OnClick = [this](TObject*) { MostraPagina(TabSheet1); };
  BitBtn2->OnClick = [this](TObject*) { MostraPagina(TabSheet2); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    // Only the link and the two channel buttons until a channel is chosen.
    TabSheet1->SetTabVisible(false);
    TabSheet2->SetTabVisible(false);
    PageControl1->SetVisible(false);
    // Takes away the room of the hidden pages: a designed height of 330 opens at 150, and
    // MostraPagina later brings it to 331.
    SetHeight(AlturaProjetada - 180);
    AjustaForm();
  };
  Created();
}

void TVendasEnviarLinkPagtoForm1::MostraPagina(ui::TTabSheet* pagina) {
  // A second click on the channel already open changes nothing, neither size, position nor focus.
  // Visibility is tested too, because a page may already be the active one while the control is
  // still hidden.
  if (PageControl1->Visible() && PageControl1->ActivePage() == pagina) return;
  SetHeight(AlturaProjetada + 1);
  PageControl1->SetVisible(true);
  // Exactly one tab is left visible, so the user cannot switch channel by the tabs, only by the
  // two buttons.
  TabSheet1->SetTabVisible(pagina == TabSheet1);
  TabSheet2->SetTabVisible(pagina == TabSheet2);
  PageControl1->SetActivePage(pagina);
  AjustaForm();
  SpeedButton2->SetEnabled(true);
  if (pagina == TabSheet2 && MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
}

void TVendasEnviarLinkPagtoForm1::AjustaForm() {
  // The work area's own origin is added so the form stays centred when that area does not start at
  // 0. With an area 1920 wide from 0 and a form 520 wide, the left edge is (1920 - 520) / 2 = 700.
  SetLeft(Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - Width()) / 2);
  SetTop(Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - Height()) / 2 - 14);
}

TVendasEnviarLinkPagtoForm1::~TVendasEnviarLinkPagtoForm1() = default;

}  // namespace quinvo::vendas
