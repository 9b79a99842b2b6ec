#include "invoicing/register/forms/register_dialogs.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "platform/ui/dialogs.h"
#include "core/forms/title_bar.h"
#include "core/tabledata/table_modules.h"

namespace quinvo::invoicing::registro {

using namespace quinvo::ui;

namespace {

// The incoming invoices' folder import opens the choice by its class name.
const core::ModuleRegistration kContaCorrente{"TNFSaidaContaCorrenteForm1",
                                              [](TComponent* o) { return new TNFSaidaContaCorrenteForm1(o); }};

TPanel* Moldura(TForm* f, const std::string& titulo, int largura, int altura, TPanel** blue, TPanel** close) {
  f->SetBorderStyle(bsNone);
  f->SetPosition(poScreenCenter);
  f->SetClientSize(largura, altura);
  f->SetColor(clBlack);
  f->SetPadding(1);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(f, f, titulo, 25, RGB(52, 135, 255), false);
  *blue = bar.PanelBlue;
  *close = bar.PanelClose;
  (*close)->OnClick = [f](TObject*) { f->Close(); };
  auto* corpo = new TPanel(f, "Panel1", f);
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  corpo->SetColor(RGB(249, 249, 249));
  f->OnCreate = [f](TObject*) { core::AplicaTemaFormulario(f); };
  return corpo;
}

}  // namespace

TOpcoesRegistroForm::TOpcoesRegistroForm(TComponent* owner, std::string_view nome, const std::string& caption,
                                         const std::string& titulo, const std::vector<std::string>& opcoes)
    : TForm(owner, nome, caption) {
  const int altura = 24 + static_cast<int>(opcoes.size()) * 24;
  Corpo = Moldura(this, titulo, 380, altura + 70, &PanelBlue, &PanelClose);
  GroupBox1 = new TGroupBox(this, "GroupBox1", Corpo);
  GroupBox1->SetBounds(8, 6, 364, altura);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  for (std::size_t i = 0; i < opcoes.size(); ++i) {
    auto* r = new TRadioButton(this, "RadioButton" + std::to_string(i + 1), GroupBox1);
    r->SetBounds(12, 20 + static_cast<int>(i) * 24, 340, 20);
    r->SetCaption(opcoes[i]);
    Opcoes.push_back(r);
  }
  BitBtn1 = new TBitBtn(this, "BitBtn1", Corpo);
  BitBtn1->SetBounds(262, altura + 12, 110, 28);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) {
    SetModalResult(mrOk);
    Close();
  };
  OnShow = [this](TObject*) {
    for (TRadioButton* r : Opcoes) r->SetChecked(false);
    if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
  };
}

int TOpcoesRegistroForm::Escolha() const {
  for (std::size_t i = 0; i < Opcoes.size(); ++i)
    if (Opcoes[i]->Checked()) return static_cast<int>(i) + 1;
  return 0;
}

void TOpcoesRegistroForm::Escolhe(int n) {
  if (n >= 1 && n <= static_cast<int>(Opcoes.size())) Opcoes[static_cast<std::size_t>(n - 1)]->SetChecked(true);
}

TNFSaidaMenuRelatForm1::TNFSaidaMenuRelatForm1(TComponent* owner)
    : TOpcoesRegistroForm(owner, "NFSaidaMenuRelatForm1", "Menu Relatórios", "Nota Fiscal de Saída",
                          {"Relatório de NF", "Relatório do Total PIS/COFINS por CFOP",
                           "Relatório do Total de Grupos por CFOP"}) {
  CheckBox1 = new TCheckBox(this, "CheckBox1", Corpo);
  CheckBox1->SetBounds(8, BitBtn1->Top() + 4, 200, 20);
  CheckBox1->SetCaption("Imp. Apenas Vendas");
  const auto base = OnShow;
  OnShow = [this, base](TObject* s) {
    base(s);
    CheckBox1->SetChecked(false);
    CheckBox1->SetEnabled(false);
  };
  for (std::size_t i = 0; i < Opcoes.size(); ++i)
    Opcoes[i]->OnClick = [this, i](TObject*) {
      CheckBox1->SetChecked(false);
      CheckBox1->SetEnabled(i == 0);
    };
  Created();
}

TNFSaidaExportarForm1::TNFSaidaExportarForm1(TComponent* owner)
    : TOpcoesRegistroForm(owner, "NFSaidaExportarForm1", "Menu Exportar", "Exportar",
                          {"Exportar NF para Excel", "Exportar NF por NCM para CSV",
                           "Arquivo TXT para Balanço (Contimatic)", "Exportar para Excel acumulando CFOP",
                           "Exportar XML e PDF para Contabilidade"}) {
  Created();
}

TNFSaidaMenuOpForm1::TNFSaidaMenuOpForm1(TComponent* owner)
    : TOpcoesRegistroForm(owner, "NFSaidaMenuOpForm1", "Menu Opções", "Opções", {"Excluir NF", "Gerar OS e Excluir"}) {
  Created();
}

TNFSaidaSelecGruposCFOPForm1::TNFSaidaSelecGruposCFOPForm1(TComponent* owner)
    : TForm(owner, "NFSaidaSelecGruposCFOPForm1", "Grupos e CFOP") {
  TPanel* corpo = Moldura(this, "Grupos e CFOP", 420, 110, &PanelBlue, &PanelClose);
  auto* l1 = new TLabel(this, "Label1", corpo);
  l1->SetBounds(8, 6, 200, 18);
  l1->SetCaption("Código do Grupo");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", corpo);
  DBLookupComboBox1->SetBounds(8, 26, 200, 24);
  DBLookupComboBox1->SetKeyField("CodGrupo");
  DBLookupComboBox1->SetListField("CodGrupo");
  DBLookupComboBox1->SetListSource(DataSource1);
  auto* l2 = new TLabel(this, "Label2", corpo);
  l2->SetBounds(216, 6, 100, 18);
  l2->SetCaption("CFOP");
  Edit1 = new TEdit(this, "Edit1", corpo);
  Edit1->SetBounds(216, 26, 196, 24);
  Edit1->SetCharCase(ecUpperCase);
  Edit1->SetMaxLength(54);
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(302, 58, 110, 28);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) {
    SetModalResult(mrOk);
    Close();
  };
  OnShow = [this](TObject*) {
    if (MD_Tb_Cad && MD_Tb_Cad->ZTbCadGrupos) DataSource1->SetDataSet(MD_Tb_Cad->ZTbCadGrupos);
    DBLookupComboBox1->ReloadList();
    DBLookupComboBox1->SetKeyValue(db::Value());
    Edit1->SetText("");
    if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
  };
  Created();
}

TNFSaidaContaCorrenteForm1::TNFSaidaContaCorrenteForm1(TComponent* owner)
    : TForm(owner, "NFSaidaContaCorrenteForm1", "Conta Corrente") {
  TPanel* corpo = Moldura(this, "Conta Corrente", 400, 150, &PanelBlue, &PanelClose);
  GroupBox1 = new TGroupBox(this, "GroupBox1", corpo);
  GroupBox1->SetBounds(8, 6, 384, 100);
  GroupBox1->SetCaption("CONTA CORRENTE");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(10, 20, 180, 20);
  RadioButton1->SetCaption("Lançamento por Banco");
  DsBancos = new db::DataSource(this, "DsBancos");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", GroupBox1);
  DBLookupComboBox1->SetBounds(10, 44, 364, 24);
  DBLookupComboBox1->SetKeyField("NumBanco");
  DBLookupComboBox1->SetListField("Banco");
  DBLookupComboBox1->SetListSource(DsBancos);
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(10, 74, 180, 20);
  RadioButton2->SetCaption("Lançamento Livre");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", GroupBox1);
  SpeedButton1->SetBounds(350, 12, 26, 22);
  SpeedButton1->SetCaption("L");
  SpeedButton1->OnClick = [this](TObject*) { Reinicia(); };
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(282, 112, 110, 28);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) {
    SetModalResult(mrOk);
    Close();
  };
  OnShow = [this](TObject*) { Reinicia(); };
  OnCloseQuery = [this](TObject*, bool& pode) {
    if (RadioButton1->Checked() && DBLookupComboBox1->KeyValue().IsNull()) {
      pode = false;
      ShowMessage("É necessário selecionar um banco!");
    }
  };
  Created();
}

db::Table* TNFSaidaContaCorrenteForm1::Bancos() { return MD_Tb_Cad ? MD_Tb_Cad->ZTbCadBancos : nullptr; }

void TNFSaidaContaCorrenteForm1::Reinicia() {
  if (db::Table* bancos = Bancos()) {
    DsBancos->SetDataSet(bancos);
    bancos->Open();
  }
  DBLookupComboBox1->ReloadList();
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  DBLookupComboBox1->SetKeyValue(db::Value());
}

}  // namespace quinvo::invoicing::registro
