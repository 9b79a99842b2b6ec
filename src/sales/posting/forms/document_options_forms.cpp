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
  CheckBox2->SetVisible(com_link);
  BitBtn1 = new TBitBtn(this, "BitBtn1", moldura.Corpo);
  BitBtn1->SetBounds(312, 146, 100, 28);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) {
    SetModalResult(mrOk);
    Close();
  };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  // While shown, the payment-link offer blinks between bold and normal.
  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetInterval(500);
  Timer1->SetEnabled(com_link);
  Timer1->OnTimer = [this](TObject*) {
    const bool negrito = CheckBox2->Font().Style().count(fsBold) > 0;
    CheckBox2->Font().SetStyle(negrito ? TFontStyles{} : TFontStyles{fsBold});
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

TVendasEnviarLinkPagtoForm1::TVendasEnviarLinkPagtoForm1(TComponent* owner)
    : TForm(owner, "VendasEnviarLinkPagtoForm1", "Link de Pagamento") {
  VendasEnviarLinkPagtoForm1 = this;
  SetGlobal(VendasEnviarLinkPagtoForm1);
  const auto moldura = MontaDialogo(this, "Link de Pagamento", 520, 130);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  Edit1 = new TEdit(this, "Edit1", moldura.Corpo);
  Edit1->SetBounds(8, 12, 504, 24);
  Edit1->SetReadOnly(true);
  BitBtn1 = new TBitBtn(this, "BitBtn1", moldura.Corpo);
  BitBtn1->SetBounds(412, 48, 100, 28);
  BitBtn1->SetCaption("Fechar");
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

TVendasEnviarLinkPagtoForm1::~TVendasEnviarLinkPagtoForm1() = default;

}  // namespace quinvo::vendas
