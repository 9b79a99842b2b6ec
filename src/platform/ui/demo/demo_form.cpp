/*
 * Builds a client entry form in its constructor and records through one method. A title strip and
 * a status strip enclose a body that holds the tabbed fields and the buttons, and the handlers are
 * wired as the controls are made. The Gravar button and F2 both end in BitBtn1Click, which checks
 * the fields before it counts and reports a record; Esc and the close panel go to Close.
 * Containers come before their contents, since a child is handed its parent on construction.
 */
#include "platform/ui/demo/demo_form.h"

namespace quinvo::ui::demo {

namespace {
// The close panel takes this colour too, so it blends into the title strip until the mouse enters;
// OnMouseLeave puts it back.
constexpr TColor kTitle = RGB(55, 126, 184);
constexpr TColor kBack = RGB(245, 246, 248);

// The form is the owner, while parent is the container the label sits in, so left and top count
// from that container's corner.
TLabel* MakeLabel(TForm* f, const char* name, TWinControl* parent, const char* text, int left, int top) {
  auto* l = new TLabel(f, name, parent);
  l->SetCaption(text);
  l->SetLeft(left);
  l->SetTop(top);
  l->Font().SetHeight(-12).SetColor(RGB(45, 55, 72));
  return l;
}
}  // namespace

TDemoForm1::TDemoForm1(TComponent* owner) : TForm(owner, "DemoForm1", "Cadastro de Clientes") {
  SetGlobal(DemoForm1);
  // main.cpp reaches the form through this pointer, which follows the last form constructed.
  DemoForm1 = this;
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(640, 470);
  // With no system border, the black shows through the padding of 1 as a thin frame around the
  // panels.
  SetColor(clBlack);
  SetPadding(1);
  // Lets the form see keys before the focused control; F2 and Esc depend on it while the user
  // types in a field.
  SetKeyPreview(true);

  PanelBlue = new TPanel(this, "PanelBlue");
  PanelBlue->SetHeight(30);
  PanelBlue->SetAlign(alTop);
  PanelBlue->SetBevelOuter(bvNone);
  PanelBlue->SetAlignment(taLeftJustify);
  PanelBlue->SetColor(kTitle);
  PanelBlue->SetCaption("   Cadastro de Clientes");
  PanelBlue->Font().SetHeight(-15).SetStyle({fsBold}).SetColor(clWhite);
  PanelBlue->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { StartMove(); };
  PanelClose = new TPanel(this, "PanelClose", PanelBlue);
  PanelClose->SetWidth(40);
  PanelClose->SetAlign(alRight);
  PanelClose->SetBevelOuter(bvNone);
  PanelClose->SetColor(kTitle);
  PanelClose->SetCaption("X");
  PanelClose->Font().SetHeight(-17).SetStyle({fsBold}).SetColor(clWhite);
  PanelClose->OnClick = [this](TObject*) { Close(); };
  PanelClose->OnMouseEnter = [this](TObject*) { PanelClose->SetColor(RGB(185, 28, 28)); };
  PanelClose->OnMouseLeave = [this](TObject*) { PanelClose->SetColor(kTitle); };

  PanelStatusBar = new TPanel(this, "PanelStatusBar");
  PanelStatusBar->SetHeight(24);
  PanelStatusBar->SetAlign(alBottom);
  PanelStatusBar->SetBevelOuter(bvNone);
  PanelStatusBar->SetAlignment(taLeftJustify);
  PanelStatusBar->SetColor(RGB(221, 235, 249));
  PanelStatusBar->SetCaption("   F2 = Gravar   |   Esc = Fechar   |");
  PanelStatusBar->Font().SetHeight(-12);

  auto* body = new TPanel(this, "PanelBody");
  body->SetAlign(alClient);
  body->SetBevelOuter(bvNone);
  body->SetColor(kBack);
  body->SetPadding(8);

  PageControl1 = new TPageControl(this, "PageControl1", body);
  PageControl1->SetBounds(8, 8, 622, 330);
  TabSheet1 = new TTabSheet(this, "TabSheet1", PageControl1);
  TabSheet1->SetCaption("Dados");
  TabSheet2 = new TTabSheet(this, "TabSheet2", PageControl1);
  TabSheet2->SetCaption("Observações");

  Label1 = MakeLabel(this, "Label1", TabSheet1, "Nome", 12, 10);
  Edit1 = new TEdit(this, "Edit1", TabSheet1);
  Edit1->SetBounds(12, 28, 340, 24);
  Edit1->SetCharCase(ecUpperCase);
  Edit1->SetMaxLength(60);
  Label2 = MakeLabel(this, "Label2", TabSheet1, "CPF", 364, 10);
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", TabSheet1);
  MaskEdit1->SetBounds(364, 28, 130, 24);
  // The 1 between the semicolons keeps the literals in the text: typing 12345678901 gives
  // 123.456.789-01.
  MaskEdit1->SetEditMask("!999.999.999-99;1;_");
  Label3 = MakeLabel(this, "Label3", TabSheet1, "Nascimento", 504, 10);
  MaskEdit2 = new TMaskEdit(this, "MaskEdit2", TabSheet1);
  MaskEdit2->SetBounds(504, 28, 100, 24);
  MaskEdit2->SetEditMask("!99/99/0000;1;_");
  Label4 = MakeLabel(this, "Label4", TabSheet1, "Celular", 12, 60);
  MaskEdit3 = new TMaskEdit(this, "MaskEdit3", TabSheet1);
  MaskEdit3->SetBounds(12, 78, 140, 24);
  MaskEdit3->SetEditMask("!\\(99\\)99999-9999;1;_");
  Label5 = MakeLabel(this, "Label5", TabSheet1, "Tipo", 164, 60);
  ComboBox1 = new TComboBox(this, "ComboBox1", TabSheet1);
  ComboBox1->SetBounds(164, 78, 188, 24);
  ComboBox1->SetStyle(csDropDownList);
  ComboBox1->Items().Add("Pessoa Física");
  ComboBox1->Items().Add("Pessoa Jurídica");
  ComboBox1->SetItemIndex(0);
  CheckBox1 = new TCheckBox(this, "CheckBox1", TabSheet1);
  CheckBox1->SetBounds(364, 80, 120, 22);
  CheckBox1->SetCaption("Cliente ativo");
  CheckBox1->SetChecked(true);
  RadioGroup1 = new TRadioGroup(this, "RadioGroup1", TabSheet1);
  RadioGroup1->SetBounds(12, 112, 340, 56);
  RadioGroup1->SetCaption("Contribuinte");
  RadioGroup1->SetColumns(3);
  RadioGroup1->Items().Add("Sim");
  RadioGroup1->Items().Add("Não");
  RadioGroup1->Items().Add("Isento");
  RadioGroup1->SetItemIndex(1);
  GroupBox1 = new TGroupBox(this, "GroupBox1", TabSheet1);
  GroupBox1->SetBounds(12, 176, 592, 118);
  GroupBox1->SetCaption("Últimas compras");
  StringGrid1 = new TStringGrid(this, "StringGrid1", GroupBox1);
  StringGrid1->SetBounds(8, 20, 576, 90);
  StringGrid1->SetColCount(3);
  StringGrid1->SetRowCount(4);
  StringGrid1->SetColWidths(0, 120);
  StringGrid1->SetColWidths(1, 300);
  StringGrid1->SetColWidths(2, 140);
  // Rows come first in this table but SetCells takes the column first, so cells[1][2], 1.234,50,
  // goes to column 2, row 1. Row 0 holds the headings. Another row or column means changing the
  // array bounds, the loop limits and the grid's counts together.
  const char* cells[4][3] = {{"Data", "Produto", "Valor"},
                             {"05/11/2024", "CAFÉ TORRADO 500G", "1.234,50"},
                             {"12/11/2024", "AÇÚCAR CRISTAL 5KG", "87,90"},
                             {"20/11/2024", "ÓLEO DE SOJA 900ML", "45,00"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) StringGrid1->SetCells(c, r, cells[r][c]);

  Memo1 = new TMemo(this, "Memo1", TabSheet2);
  Memo1->SetAlign(alClient);
  Memo1->Lines().Add("Cliente desde 2019.");
  Memo1->Lines().Add("Entregar no período da manhã.");

  ProgressBar1 = new TProgressBar(this, "ProgressBar1", body);
  ProgressBar1->SetBounds(8, 348, 380, 18);
  ProgressBar1->SetMax(10);
  ProgressBar1->SetPosition(6);
  LabelResultado = MakeLabel(this, "LabelResultado", body, "", 8, 372);

  BitBtn1 = new TBitBtn(this, "BitBtn1", body);
  BitBtn1->SetBounds(400, 344, 110, 30);
  BitBtn1->SetCaption("&Gravar");
  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
  BitBtn2 = new TBitBtn(this, "BitBtn2", body);
  BitBtn2->SetBounds(520, 344, 110, 30);
  BitBtn2->SetCaption("Cancelar");
  BitBtn2->SetModalResult(mrCancel);
  // In a modal run the mrCancel result ends ShowModal; shown otherwise, the form needs this
  // explicit Close.
  BitBtn2->OnClick = [this](TObject*) {
    if (!Modal()) Close();
  };

  // key is a reference, zeroed before the action so that it stays consumed even when BitBtn1Click
  // leaves by an exception.
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F2) {
      key = 0;
      BitBtn1Click(this);
    } else if (key == VK_ESCAPE) {
      key = 0;
      Close();
    }
  };
  Created();
}

// Both checks leave before anything is recorded, so a refusal keeps Gravados, the progress bar and
// the label as they were. An empty name throws; an empty MaskEdit1 only asks, and answering no
// aborts.
void TDemoForm1::BitBtn1Click(TObject*) {
  if (Edit1->Text().empty()) {
    Edit1->SetFocus();
    throw Exception("Informe o nome do cliente");
  }
  if (MaskEdit1->IsEmpty() && !Confirmacao("CPF não informado. Deseja gravar assim mesmo?")) Abort();
  ++Gravados;
  ProgressBar1->SetPosition(ProgressBar1->Max());
  LabelResultado->SetCaption("Gravado: " + Edit1->Text());
  ShowMessage("Cliente gravado com sucesso!");
}

}  // namespace quinvo::ui::demo
