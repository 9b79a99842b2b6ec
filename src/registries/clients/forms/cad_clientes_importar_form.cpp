/*
 * Builds the window that imports clients from a spreadsheet or a semicolon-separated text file,
 * and starts that import. The constructor lays out the controls and wires the events. The import
 * button opens the file dialog, and a confirmed file leads to the ImportaClientes method. That
 * method turns the checked radio button into an import type and passes it on with the connection,
 * the file name and a progress callback.
 */
#include "registries/clients/forms/cad_clientes_importar_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include <optional>
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "registries/common/import_form.h"
#include "registries/clients/data/client_spreadsheets.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

// The lambda defers construction: registering at program start creates no window, and the form is
// built when the lambda is called with an owner.
const core::ModuleRegistration kRegistro{"TCadClientesImportarForm1",
                                         [](TComponent* owner) { return new TCadClientesImportarForm1(owner); }};

}  // namespace

TCadClientesImportarForm1::TCadClientesImportarForm1(TComponent* owner)
    : TForm(owner, "CadClientesImportarForm1", "Importar Clientes") {
  // The global holds one form, so building a second one makes it point to the newer.
  CadClientesImportarForm1 = this;
  SetGlobal(CadClientesImportarForm1);
  Panel1 = MolduraImportacao(this, "Importar Clientes", 640, 360, PanelBlue, PanelClose, true);
  Memo1 = new TMemo(this, "Memo1", Panel1);
  Memo1->SetBounds(8, 8, 622, 200);
  Memo1->SetReadOnly(true);
  Memo1->SetText(PassosImportacao(
      "RazaoSocial     Fantasia     CNPJ/CPF     InscEstadual     CEP     Logradouro     Numero     "
      "Complemento     Bairro     Municipio     UF     DDD1     Telefone1\n"
      "DDD2     Telefone2     Data Cadastro\n",
      118));
  RadioButton1 = new TRadioButton(this, "RadioButton1", Panel1);
  RadioButton1->SetBounds(8, 218, 240, 20);
  RadioButton1->SetCaption("Importar arquivo XLS");
  RadioButton2 = new TRadioButton(this, "RadioButton2", Panel1);
  RadioButton2->SetBounds(260, 218, 240, 20);
  RadioButton2->SetCaption("Importar arquivo CSV (;)");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(8, 250, 160, 30);
  SpeedButton1->SetCaption("Importar Dados");
  ProgressBar1 = new TProgressBar(this, "ProgressBar1", Panel1);
  ProgressBar1->SetBounds(8, 292, 622, 20);
  ProgressBar1->SetMax(100);
  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  OpenDialog1->Filter = "*.xls;*.xlsx|*.xls;*.xlsx";
  OpenDialog1->InitialDir = "C:\\Quinv";

  SpeedButton1->OnClick = [this](TObject*) {
    if (OpenDialog1->Execute()) ImportaClientes();
  };
  // A failed import leaves the bar where it stopped, so showing the form again starts it from
  // zero.
  OnShow = [this](TObject*) { ProgressBar1->SetPosition(0); };
  Created();
}

void TCadClientesImportarForm1::ImportaClientes() {
  std::optional<TipoImportacao> tipo;
  if (RadioButton1->Checked()) tipo = TipoImportacao::Planilha;
  else if (RadioButton2->Checked()) tipo = TipoImportacao::Texto;
  try {
    if (tipo) {
      // The text pass runs behind the wait window; the spreadsheet pass
      // shows its progress only.
      std::optional<core::TEsperaScope> espera;
      // The optional dies with the try block, also when the import throws, so the wait scope has
      // ended before a message is shown.
      if (*tipo == TipoImportacao::Texto) espera.emplace();
      // The namespace qualifier is needed: inside this method the plain name finds the member,
      // which takes no arguments.
      registries::ImportaClientes(*MD->ZConnection1, OpenDialog1->FileName, *tipo, AvancoNaBarra(ProgressBar1));
    }
  } catch (const std::exception& e) {
    // The import ends at the failing row: options and bar stay as they are.
    ShowMessage(e.what());
    return;
  }
  // Each run needs a new choice.
  ProgressBar1->SetPosition(0);
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  ShowMessage("Fim da importação!");
}

}  // namespace quinvo::registries
