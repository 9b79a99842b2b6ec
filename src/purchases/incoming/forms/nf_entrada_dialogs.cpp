#include "purchases/incoming/forms/nf_entrada_dialogs.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"

namespace quinvo::purchases {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kLocFornec{"TNFEntradaLocFornecForm1",
                                          [](TComponent* o) { return new TNFEntradaLocFornecForm1(o); }};
const core::ModuleRegistration kMenuImportar{"TNFEntradaMenuImportarForm1",
                                             [](TComponent* o) { return new TNFEntradaMenuImportarForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);

bool TemLetra(std::string_view t) {
  for (unsigned char c : t)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

}  // namespace

TNFEntradaLocFornecForm1::TNFEntradaLocFornecForm1(TComponent* owner)
    : TForm(owner, "NFEntradaLocFornecForm1", "Localizar Fornecedores") {
  SetBorderStyle(bsNone);
  SetClientSize(640, 420);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Localizar Fornecedores", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* fundo = new TPanel(this, "PanelFundo", this);
  fundo->SetAlign(alClient);
  fundo->SetBevelOuter(bvNone);
  auto* l = new TLabel(this, "Label1", fundo);
  l->SetCaption("Fornecedor");
  l->SetBounds(10, 8, 200, 16);
  Edit1 = new TEdit(this, "Edit1", fundo);
  Edit1->SetBounds(10, 26, 500, 24);
  Edit1->SetCharCase(TEditCharCase::ecUpperCase);
  SpeedButton1 = new TButton(this, "SpeedButton1", fundo);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->SetBounds(520, 24, 100, 28);
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", fundo);
  DBGrid1->SetBounds(10, 60, 610, 320);
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  for (const char* campo : {"Nome", "CPF", "CNPJ"}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = campo;
    c->Width = std::string_view(campo) == "Nome" ? 330 : 130;
  }
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) { Busca(); };
  SpeedButton1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    if (MD) {
      DataSource1->SetDataSet(MD->ZQuery1);
      MD->ZQuery1->Close();
    }
    Edit1->SetText("");
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

void TNFEntradaLocFornecForm1::Busca() {
  const std::string texto = text::Trim(Edit1->Text());
  if (texto.empty() || !MD) return;
  db::Query* q = MD->ZQuery1;
  try {
    if (TemLetra(texto)) {
      q->Close();
      q->SQL = "SELECT * FROM CadFornecedores WHERE Nome Like :Par0";
      q->ParamByName("Par0")->SetValue(texto + "%");
      q->Open();
      if (q->IsEmpty()) {
        q->Close();
        q->SQL = "SELECT * FROM CadFornecedores WHERE Fantasia Like :Par0";
        q->ParamByName("Par0")->SetValue("%" + texto + "%");
        q->Open();
      }
      return;
    }
    auto codigo = convert::TryParseInteger(texto);
    if (!codigo) {
      ShowMessage("'" + texto + "' não é um código de fornecedor válido!");
      return;
    }
    q->Close();
    q->SQL = "SELECT * FROM CadFornecedores WHERE (CodFornecedor) = :Par0";
    q->ParamByName("Par0")->SetValue(static_cast<int>(*codigo));
    q->Open();
  } catch (const db::DbError& e) {
    ShowMessage(e.what());
  }
}

TNFEntradaMenuImportarForm1::TNFEntradaMenuImportarForm1(TComponent* owner)
    : TForm(owner, "NFEntradaMenuImportarForm1", "Menu Importar") {
  SetBorderStyle(bsNone);
  SetClientSize(360, 260);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Menu Importar", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* fundo = new TPanel(this, "PanelFundo", this);
  fundo->SetAlign(alClient);
  fundo->SetBevelOuter(bvNone);
  GroupBox1 = new TGroupBox(this, "GroupBox1", fundo);
  GroupBox1->SetCaption("SELECIONE UM OPÇÃO");
  GroupBox1->SetBounds(10, 8, 338, 70);
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetCaption("Importar apenas 1 XML");
  RadioButton1->SetBounds(10, 20, 300, 20);
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetCaption("Importar vários XMLs");
  RadioButton2->SetBounds(10, 42, 300, 20);
  GroupBox2 = new TGroupBox(this, "GroupBox2", fundo);
  GroupBox2->SetCaption("TIPO DE DOCUMENTO");
  GroupBox2->SetBounds(10, 84, 338, 70);
  RadioButton3 = new TRadioButton(this, "RadioButton3", GroupBox2);
  RadioButton3->SetCaption("Importar NFe");
  RadioButton3->SetBounds(10, 20, 300, 20);
  RadioButton4 = new TRadioButton(this, "RadioButton4", GroupBox2);
  RadioButton4->SetCaption("Importar CTe");
  RadioButton4->SetBounds(10, 42, 300, 20);
  CheckBox1 = new TCheckBox(this, "CheckBox1", fundo);
  CheckBox1->SetCaption("Não gerar crédito de ICMS para CST 010");
  CheckBox1->SetBounds(10, 162, 338, 20);
  SpeedButton1 = new TButton(this, "SpeedButton1", fundo);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->SetBounds(10, 192, 338, 30);
  SpeedButton1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

}  // namespace quinvo::purchases
