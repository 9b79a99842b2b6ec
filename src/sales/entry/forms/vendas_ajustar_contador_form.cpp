/*
 * Lets the user see the stored counter and replace it in a small modal dialog. Showing the form
 * reads the number into the read-only box, the save button writes the desired number into the
 * table's row and shows it back, and closing the form closes the table. The free function at the
 * end is the way in and decides from a setting whether the dialog runs.
 */
#include "sales/entry/forms/vendas_ajustar_contador_form.h"

#include <memory>

#include "core/forms/theme.h"
#include "core/tabledata/table_modules.h"
#include "platform/ui/dialogs.h"
#include "sales/entry/forms/dialog_frame.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;

TVendasAjustarContadorIndPedOSForm1::TVendasAjustarContadorIndPedOSForm1(TComponent* owner)
    : TForm(owner, "VendasAjustarContadorIndPedOSForm1", "Ajustar Contador") {
  VendasAjustarContadorIndPedOSForm1 = this;
  SetGlobal(VendasAjustarContadorIndPedOSForm1);
  const DialogFrame moldura = MontaDialogo(this, "Ajustar Contador", 300, 130);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  auto* corpo = moldura.Corpo;
  Label1 = new TLabel(this, "Label1", corpo);
  Label1->SetBounds(10, 8, 120, 16);
  Label1->SetCaption("Nº Atual");
  Edit1 = new TEdit(this, "Edit1", corpo);
  Edit1->SetBounds(10, 26, 130, 22);
  Edit1->SetReadOnly(true);
  Edit1->SetNumbersOnly(true);
  Label2 = new TLabel(this, "Label2", corpo);
  Label2->SetBounds(150, 8, 120, 16);
  Label2->SetCaption("Nº Desejado");
  Edit2 = new TEdit(this, "Edit2", corpo);
  Edit2->SetBounds(150, 26, 130, 22);
  Edit2->SetNumbersOnly(true);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(190, 62, 90, 28);
  SpeedButton1->SetCaption("Gravar");
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    db::Table& t = *MD_Tb->ZTbNumeroPedOSVendas;
    // Closed and opened again so that the box shows the row as the database has it now, not rows
    // kept from an earlier opening.
    t.Close();
    t.Open();
    Edit1->SetText(t.IsEmpty() ? std::string() : t.FieldByName("NumeroPedOS")->AsString());
  };
  OnClose = [](TObject*, TCloseAction&) {
    if (MD_Tb) MD_Tb->ZTbNumeroPedOSVendas->Close();
  };
  Created();
}

void TVendasAjustarContadorIndPedOSForm1::SpeedButton1Click(TObject*) {
  db::Table& t = *MD_Tb->ZTbNumeroPedOSVendas;
  if (!t.Active()) t.Open();
  // The first save creates the row; later ones change the row the cursor stands on.
  if (t.IsEmpty())
    t.Append();
  else
    t.Edit();
  // An empty box stores null, not an empty text.
  if (Edit2->Text().empty())
    t.FieldByName("NumeroPedOS")->Clear();
  else
    t.FieldByName("NumeroPedOS")->SetAsString(Edit2->Text());
  t.Post();
  // Read back from the field after the post, so the box shows what the row holds.
  Edit1->SetText(t.FieldByName("NumeroPedOS")->AsString());
  Edit2->SetText("");
}

void AjustarContadorIndependentePedOS(const std::string& contador_indep) {
  if (contador_indep == "2") {
    ShowMessage("Não é possível acessar essa opção sem antes ajustar a customização!");
    return;
  }
  auto f = std::make_unique<TVendasAjustarContadorIndPedOSForm1>(nullptr);
  f->ShowModal();
}

}  // namespace quinvo::sales::entry
