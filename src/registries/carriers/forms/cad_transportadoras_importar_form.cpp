/*
 * Builds the carrier import window in code and runs the import behind its button. A click opens
 * the file dialog, and only an accepted file starts the import. The spreadsheet work is done by
 * the free function that shares the method's name; it moves the progress bar through a callback,
 * and one message tells the result at the end.
 */
#include "registries/carriers/forms/cad_transportadoras_importar_form.h"

#include <string>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "platform/base/exception.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "registries/common/import_form.h"
#include "registries/carriers/data/carrier_spreadsheets.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TCadTransportadorasImportarForm1",
                                         [](TComponent* owner) { return new TCadTransportadorasImportarForm1(owner); }};

}  // namespace

// A connection passed in wins over the main module's. With neither, conn_ stays null and the form
// still opens; the import then ends in the failure message.
TCadTransportadorasImportarForm1::TCadTransportadorasImportarForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "CadTransportadorasImportarForm1", "Importar Transportadoras"),
      conn_(conn ? conn : (MD ? static_cast<db::Connection*>(MD->ZConnection1) : nullptr)) {
  CadTransportadorasImportarForm1 = this;
  SetGlobal(CadTransportadorasImportarForm1);
  Panel1 = MolduraImportacao(this, "Importar Dados Externos", 760, 420, PanelBlue, PanelClose);
  Memo1 = new TMemo(this, "Memo1", Panel1);
  Memo1->SetBounds(8, 8, 742, 290);
  Memo1->SetReadOnly(true);
  Memo1->SetText(PassosImportacao(
      "RazaoSocial     Fantasia     CNPJ/CPF     InscEstadual     CEP     Logradouro     Numero     "
      "Complemento     Bairro     Municipio     UF     DDD     Telefone     Fax     Contato     \n"
      "email \n",
      132));
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(8, 310, 160, 30);
  SpeedButton1->SetCaption("Importar Dados");
  ProgressBar1 = new TProgressBar(this, "ProgressBar1", Panel1);
  ProgressBar1->SetBounds(8, 352, 742, 20);
  ProgressBar1->SetMax(100);
  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  // The export writes .xlsx: both spreadsheet kinds are offered.
  OpenDialog1->Filter = "*.xls;*.xlsx|*.xls;*.xlsx";
  OpenDialog1->InitialDir = "C:\\Quinv";

  SpeedButton1->OnClick = [this](TObject*) {
    if (OpenDialog1->Execute()) ImportaTransportadoras();
  };
  OnShow = [this](TObject*) { ProgressBar1->SetPosition(0); };
  Created();
}

void TCadTransportadorasImportarForm1::ImportaTransportadoras() {
  bool feito = true;
  {
    // The inner block destroys this scope before ShowMessage, so the wait is over when the user
    // has to answer the message.
    core::TEsperaScope espera;
    try {
      // Thrown inside the try, so a missing connection takes the same path as a failed row.
      if (!conn_) throw Exception("Sem conexão com o banco de dados.");
      // The namespace is needed here: the bare name would find the member itself, which takes no
      // arguments.
      registries::ImportaTransportadoras(*conn_, OpenDialog1->FileName, AvancoNaBarra(ProgressBar1));
    } catch (const std::exception&) {
      feito = false;
    }
  }
  ProgressBar1->SetPosition(0);
  ShowMessage(feito ? "Fim da importação!" : "Não foi possível fazer a importação!");
}

}  // namespace quinvo::registries
