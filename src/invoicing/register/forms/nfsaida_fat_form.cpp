#include "invoicing/register/forms/nfsaida_fat_form.h"

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "platform/ui/dialogs.h"

namespace quinvo::invoicing::registro {

using namespace quinvo::ui;

TNFSaidaFatForm1::TNFSaidaFatForm1(TComponent* owner)
    : TForm(owner, "NFSaidaFatForm1", "Menu NF Saída Faturamento") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(440, 330);
  SetColor(clBlack);
  SetPadding(1);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "NF Saída Faturamento", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  auto* corpo = new TPanel(this, "Panel1", this);
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  corpo->SetColor(RGB(249, 249, 249));
  GroupBox1 = new TGroupBox(this, "GroupBox1", corpo);
  GroupBox1->SetBounds(8, 6, 424, 250);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(12, 20, 190, 20);
  RadioButton1->SetCaption("Faturar por duplicata");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(212, 20, 190, 20);
  RadioButton2->SetCaption("Faturar por boleto");
  GroupBox2 = new TGroupBox(this, "GroupBox2", GroupBox1);
  GroupBox2->SetBounds(8, 46, 408, 196);
  GroupBox2->SetCaption("Enviar para Conta Corrente");
  RadioButton3 = new TRadioButton(this, "RadioButton3", GroupBox2);
  RadioButton3->SetBounds(10, 20, 180, 20);
  RadioButton3->SetCaption("Lançamento por Banco");
  QyBancos = new db::Query(this, "QyBancos");
  QyPlanoContas = new db::Query(this, "QyPlanoContas");
  if (MD) {
    QyBancos->SetConnection(MD->ZConnection1);
    QyPlanoContas->SetConnection(MD->ZConnection1);
  }
  QyBancos->SQL.Add("SELECT NumBanco, CodBanco, Banco FROM CadBancos ORDER BY Banco");
  QyPlanoContas->SQL.Add("SELECT IdPC, Descricao, Codigo FROM CadCodPlanoContas WHERE Tipo = 'C' ORDER BY Codigo");
  DsBancos = new db::DataSource(this, "DsBancos");
  DsBancos->SetDataSet(QyBancos);
  DsPlanoContas = new db::DataSource(this, "DsPlanoContas");
  DsPlanoContas->SetDataSet(QyPlanoContas);
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", GroupBox2);
  DBLookupComboBox1->SetBounds(10, 44, 388, 24);
  DBLookupComboBox1->SetKeyField("NumBanco");
  DBLookupComboBox1->SetListField("Banco");
  DBLookupComboBox1->SetListSource(DsBancos);
  RadioButton4 = new TRadioButton(this, "RadioButton4", GroupBox2);
  RadioButton4->SetBounds(10, 76, 180, 20);
  RadioButton4->SetCaption("Lançamento Livre");
  GroupBox3 = new TGroupBox(this, "GroupBox3", GroupBox2);
  GroupBox3->SetBounds(8, 104, 392, 80);
  GroupBox3->SetCaption("Plano de Contas");
  DBLookupComboBox2 = new TDBLookupComboBox(this, "DBLookupComboBox2", GroupBox3);
  DBLookupComboBox2->SetBounds(10, 26, 330, 24);
  DBLookupComboBox2->SetKeyField("IdPC");
  DBLookupComboBox2->SetListField("Descricao");
  DBLookupComboBox2->SetListSource(DsPlanoContas);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", GroupBox3);
  SpeedButton1->SetBounds(348, 24, 30, 28);
  SpeedButton1->SetCaption("L");
  SpeedButton1->OnClick = [this](TObject*) { DBLookupComboBox2->SetKeyValue(db::Value()); };
  CheckBox1 = new TCheckBox(this, "CheckBox1", corpo);
  CheckBox1->SetBounds(8, 268, 220, 20);
  CheckBox1->SetCaption("Enviar todas as faturas");
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(322, 264, 110, 28);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) {
    SetModalResult(mrOk);
    Close();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) r->SetChecked(false);
    CheckBox1->SetChecked(false);
    if (MD) {
      QyBancos->Close();
      QyBancos->Open();
      QyPlanoContas->Close();
      QyPlanoContas->Open();
    }
    DBLookupComboBox1->ReloadList();
    DBLookupComboBox2->ReloadList();
    DBLookupComboBox1->SetKeyValue(db::Value());
    DBLookupComboBox2->SetKeyValue(db::Value());
    if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
  };
  OnCloseQuery = [this](TObject*, bool& pode) {
    if (RadioButton3->Checked() && DBLookupComboBox1->KeyValue().IsNull()) {
      pode = false;
      ShowMessage("É necessário selecionar um banco!");
    }
  };
  OnClose = [this](TObject*, TCloseAction&) {
    QyPlanoContas->Close();
    QyBancos->Close();
  };
  Created();
}

EscolhaFaturamento TNFSaidaFatForm1::Escolha() const {
  EscolhaFaturamento e;
  e.cobranca = RadioButton1->Checked() ? TipoCobranca::Duplicata
               : RadioButton2->Checked() ? TipoCobranca::Boleto
                                         : TipoCobranca::Nenhum;
  e.conta = RadioButton3->Checked() ? TipoContaCorrente::Banco
            : RadioButton4->Checked() ? TipoContaCorrente::Livre
                                      : TipoContaCorrente::Nenhum;
  if (!DBLookupComboBox1->KeyValue().IsNull()) {
    e.num_banco = static_cast<int>(DBLookupComboBox1->KeyValue().ToInt64());
    e.banco = DBLookupComboBox1->Text();
  }
  if (!DBLookupComboBox2->KeyValue().IsNull()) e.id_pc = static_cast<int>(DBLookupComboBox2->KeyValue().ToInt64());
  return e;
}

}  // namespace quinvo::invoicing::registro
