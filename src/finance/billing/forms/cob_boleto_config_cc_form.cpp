#include "finance/billing/forms/cob_boleto_config_cc_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "finance/billing/data/batch_issue.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "prints/report_base/number_format.h"

namespace quinvo::billing {

using namespace quinvo::ui;

namespace {

constexpr const char* kLayouts[] = {
    "Padrao", "PadraoEnderecadoVerso", "PadraoHTML", "InvertidoEnderecadoVerso", "PadraoReciboPersonalizadoHTML",
    "PadraoEnderecadoVersoReciboPersonalizado", "Invertido", "InvertidoEnderecadoVersoReciboPersonalizado",
    "CarnetReciboLateralDireita", "PadraoVersoPersonalizado", "CarnetReciboLateralEsquerda",
    "InvertidoVersoPersonalizado", "PadraoReciboPersonalizado", "PadraoVersoPersonalizadoReciboPersonalizado",
    "InvertidoReciboPersonalizado", "InvertidoVersoPersonalizadoReciboPersonalizado",
    "CarnetReciboLateralDireitaPersonalizado", "CarnetReciboTopo", "CarnetReciboLateralEsquerdaPersonalizado",
    "CarnetReciboTopoPersonalizado", "ReciboLateralEsquerda", "ReciboLateralEsquerdaPersonalizado"};

// The folder "C:\Quinvo" stands for: the program's root, as this system
// names it (the account's remittance folder goes below it).
std::string PastaBaseRemessa() { return paths::Resolve("C:\\Quinvo").string(); }

}  // namespace

TCobBoletoConfigCCForm1::TCobBoletoConfigCCForm1(TComponent* owner)
    : TForm(owner, "CobBoletoConfigCCForm1", "Configura C/C para Gerar Boletos") {
  CobBoletoConfigCCForm1 = this;
  SetGlobal(CobBoletoConfigCCForm1);
  SetBorderStyle(bsNone);
  SetClientSize(900, 600);
  const core::TitleBar bar = core::CriaBarraTitulo(this, this, " Configura C/C para Gerar Boletos", 25, RGB(52, 135, 255));
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  auto* corpo = new TPanel(this, "Panel1", this);
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  int n = 0;
  auto caixa = [&](const char* nome, const char* rotulo, int x, int y, int w) {
    auto* l = new TLabel(this, "Label" + std::to_string(++n), corpo);
    l->SetBounds(x, y, w, 16);
    l->SetCaption(rotulo);
    auto* e = new TEdit(this, nome, corpo);
    e->SetBounds(x, y + 16, w, 22);
    e->SetCharCase(ecUpperCase);
    return e;
  };
  Edit1 = caixa("Edit1", "N° Banco", 10, 8, 70);
  Edit2 = caixa("Edit2", "Agência", 90, 8, 80);
  Edit3 = caixa("Edit3", "Dígito Ag", 180, 8, 60);
  Edit4 = caixa("Edit4", "Conta Corrente", 250, 8, 120);
  Edit5 = caixa("Edit5", "Dígito C/C", 380, 8, 60);
  Edit6 = caixa("Edit6", "Código Cedente/Convênio", 450, 8, 170);
  Edit8 = caixa("Edit8", "CPF/CNPJ", 630, 8, 160);
  Edit7 = caixa("Edit7", "Beneficiário", 10, 50, 360);
  Edit9 = caixa("Edit9", "Início Nosso Número (BLAV)", 380, 50, 160);
  Edit10 = caixa("Edit10", "Fim Nosso Número (BLAV)", 550, 50, 160);
  Edit11 = caixa("Edit11", "Próximo Nosso Número (BLAV)", 720, 50, 170);
  Edit13 = caixa("Edit13", "Layout Remessa / Retorno", 10, 92, 160);
  Edit14 = caixa("Edit14", "N° Sequêncial Remessa", 180, 92, 140);
  Edit15 = caixa("Edit15", "Número da Remessa", 330, 92, 120);
  Edit16 = caixa("Edit16", "Caminho da Remessa", 460, 92, 250);
  // A folder of this system keeps the case of its names.
  Edit16->SetCharCase(ecNormal);
  Edit18 = caixa("Edit18", "% Mora Mês", 720, 92, 80);
  Edit19 = caixa("Edit19", "Dias Protesto", 810, 92, 80);
  Edit19->SetNumbersOnly(true);
  Edit17 = caixa("Edit17", "Instruções de multa por atraso", 10, 134, 600);
  Edit18->OnKeyPress = [](TObject*, wchar_t& k) {
    if (k == L'.' || k == L',') {
      // Either key types the machine's decimal separator.
      k = static_cast<wchar_t>(prints::SeparadorDecimalMaquina().front());
      return;
    }
    // Every other key but backspace warns (Enter too); the key still goes in.
    if (k != L'\b' && !(k >= L'0' && k <= L'9')) ShowMessage("Não digite LETRAS e/ou ESPAÇOS nesse campo!");
  };
  auto lista = [&](const char* nome, const char* rotulo, int x, int y, int w) {
    auto* l = new TLabel(this, "Label" + std::to_string(++n), corpo);
    l->SetBounds(x, y, w, 16);
    l->SetCaption(rotulo);
    auto* c = new TComboBox(this, nome, corpo);
    c->SetBounds(x, y + 16, w, 22);
    c->SetStyle(csDropDownList);
    return c;
  };
  ComboBox1 = lista("ComboBox1", "Tipo de Carteira", 620, 134, 130);
  ComboBox1->Items().Add("COM REGISTRO");
  ComboBox1->Items().Add("SEM REGISTRO");
  ComboBox3 = lista("ComboBox3", "Gerar REMESSA após IMP", 760, 134, 130);
  ComboBox3->Items().Add("SIM");
  ComboBox3->Items().Add("NÃO");
  ComboBox2 = lista("ComboBox2", "Layout do Boleto para Impressão", 10, 176, 360);
  for (const char* l : kLayouts) ComboBox2->Items().Add(l);
  CheckBox1 = new TCheckBox(this, "CheckBox1", corpo);
  CheckBox1->SetBounds(380, 194, 300, 20);
  CheckBox1->SetCaption("Associar Nosso N° ao N° da NF (BLL)");
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", corpo);
  SpeedButton2->SetBounds(690, 186, 95, 32);
  SpeedButton2->SetCaption("Gravar");
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  SpeedButton21 = new TSpeedButton(this, "SpeedButton21", corpo);
  SpeedButton21->SetBounds(795, 186, 95, 32);
  SpeedButton21->SetCaption("Excluir");
  SpeedButton21->OnClick = [this](TObject*) { SpeedButton21Click(); };
  Contas = new db::Query(this, "ZQyConfigBoletos");
  if (MD) Contas->SetConnection(MD->ZConnection1);
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(Contas);
  DBGrid5 = new TDBGrid(this, "DBGrid5", corpo);
  DBGrid5->SetBounds(10, 228, 880, 330);
  DBGrid5->SetOptions({dgEditing, dgTitles, dgColumnResize, dgColLines, dgRowLines});
  DBGrid5->SetDataSource(DataSource1);
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    SetWindowState(wsNormal);
    Edit16->SetText(PastaBaseRemessa());
  };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) {
    if (Contas->Active() && !Contas->IsEmpty()) {
      Contas->Edit();
      Contas->Post();
    }
    Contas->Close();
  };
  Created();
}

void TCobBoletoConfigCCForm1::FormShow() {
  if (!MD) return;
  Contas->Close();
  Contas->SQL.Clear();
  Contas->SQL.Add("SELECT *");
  Contas->SQL.Add("FROM ConfigBoletos");
  Contas->SQL.Add("WHERE");
  Contas->SQL.Add("(CodEmpresa) = :Par0");
  Contas->ParamByName("Par0")->SetAsInteger(CodEmpresaAtual);
  Contas->Open();
}

NovaConta TCobBoletoConfigCCForm1::Controles() const {
  NovaConta n;
  n.NumBanco = Edit1->Text();
  n.Agencia = Edit2->Text();
  n.DigitoAg = Edit3->Text();
  n.ContaCorrente = Edit4->Text();
  n.DigitoCC = Edit5->Text();
  n.CodigoCedente = Edit6->Text();
  n.Cedente = Edit7->Text();
  n.CPF_CNPJ = Edit8->Text();
  n.AssociarNNNF = CheckBox1->Checked();
  n.NossoNumeroInicio = Edit9->Text();
  n.NossoNumeroFim = Edit10->Text();
  n.NossoNumeroProximo = Edit11->Text();
  n.Layout = Edit13->Text();
  n.NumSequencial = Edit14->Text();
  n.NumRemessa = Edit15->Text();
  n.TipoCarteira = ComboBox1->Text();
  n.LayOutImpressao = ComboBox2->Text();
  n.RemessaAposImpressao = ComboBox3->Text();
  n.CaminhoBase = Edit16->Text();
  n.InstrucoesMultaAtraso = Edit17->Text();
  n.AliquotaMultaAtraso = prints::TextoNumeroDaMaquina(Edit18->Text());
  n.DiasProtesto = Edit19->Text();
  return n;
}

void TCobBoletoConfigCCForm1::SpeedButton2Click() {
  if (!MD) return;
  // A cell changed in the grid and not yet left is stored first.
  if (Contas->Active()) Contas->CheckBrowseMode();
  int id = 0;
  try {
    id = GravarNovaConta(*MD->ZConnection1, CodEmpresaAtual, Controles());
  } catch (const AvisoCobranca& a) {
    ShowMessage(a.what());
    return;
  }
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit13, Edit14, Edit15,
                   Edit17, Edit18, Edit19})
    e->Clear();
  for (TComboBox* c : {ComboBox1, ComboBox2, ComboBox3}) c->SetItemIndex(-1);
  Edit16->SetText(PastaBaseRemessa());
  CheckBox1->SetChecked(false);
  FormShow();
  // The account just stored is the grid's current row, as a row appended
  // to the loaded ones.
  Contas->Locate("IDPK", db::Value(id));
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TCobBoletoConfigCCForm1::SpeedButton21Click() {
  if (Dialogs().MessageBox("Confirma a Exclusão do Registro?", "Confirmação", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  Contas->Delete();
}

namespace {
const core::ModuleRegistration kRegistro{"TCobBoletoConfigCCForm1",
                                         [](TComponent* o) { return new TCobBoletoConfigCCForm1(o); }};
}  // namespace

}  // namespace quinvo::billing
