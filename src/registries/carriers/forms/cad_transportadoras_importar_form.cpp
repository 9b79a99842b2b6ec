#include "registries/carriers/forms/cad_transportadoras_importar_form.h"

#include <string>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "platform/base/exception.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "registries/carriers/data/carrier_spreadsheets.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TCadTransportadorasImportarForm1",
                                         [](TComponent* owner) { return new TCadTransportadorasImportarForm1(owner); }};

}  // namespace

TCadTransportadorasImportarForm1::TCadTransportadorasImportarForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "CadTransportadorasImportarForm1", "Importar Transportadoras"),
      conn_(conn ? conn : (MD ? static_cast<db::Connection*>(MD->ZConnection1) : nullptr)) {
  CadTransportadorasImportarForm1 = this;
  SetGlobal(CadTransportadorasImportarForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(760, 420);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTitulo(this, this, "Importar Dados Externos", 25, RGB(52, 135, 255));
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Panel1 = new TPanel(this, "Panel1");
  Panel1->SetAlign(alClient);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetColor(RGB(249, 249, 249));
  Memo1 = new TMemo(this, "Memo1", Panel1);
  Memo1->SetBounds(8, 8, 742, 290);
  Memo1->SetReadOnly(true);
  const std::string traco(132, '_');
  Memo1->SetText("A importação de dados deverá seguir os seguintes passos:\n\n"
                 "1° - O arquivo de origem (dados externos), deverá estar em formato XLS (Excel);\n\n"
                 "2° - Manter apenas uma planilha ativa; e\n\n"
                 "3° - Os campos do arquivo de origem deverão seguir na integra a seguinte ordem:\n" +
                 traco +
                 "\nCÉLULAS\n"
                 "RazaoSocial     Fantasia     CNPJ/CPF     InscEstadual     CEP     Logradouro     Numero     "
                 "Complemento     Bairro     Municipio     UF     DDD     Telefone     Fax     Contato     \n"
                 "email \n" +
                 traco +
                 "\n\n4° - Faça o tratamento desses campos no programa Excel, salve em uma pasta qualquer e feche a "
                 "planilha no Excel.\n\n"
                 "5° - Após concluir esses passos, clique no botão IMPORTAR DADOS.\n\n"
                 "ATENÇÃO!      Dependendo da quantidade de itens contido no seu banco de dados, o processo poderá "
                 "ser demorado.");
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
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { ProgressBar1->SetPosition(0); };
  Created();
}

void TCadTransportadorasImportarForm1::ImportaTransportadoras() {
  bool feito = true;
  {
    core::TEsperaScope espera;
    try {
      if (!conn_) throw Exception("Sem conexão com o banco de dados.");
      registries::ImportaTransportadoras(*conn_, OpenDialog1->FileName, [this](int posicao, int maximo) {
        ProgressBar1->SetMax(maximo);
        ProgressBar1->SetPosition(posicao);
        Application->ProcessMessages();
      });
    } catch (const std::exception&) {
      feito = false;
    }
  }
  ProgressBar1->SetPosition(0);
  ShowMessage(feito ? "Fim da importação!" : "Não foi possível fazer a importação!");
}

}  // namespace quinvo::registries
