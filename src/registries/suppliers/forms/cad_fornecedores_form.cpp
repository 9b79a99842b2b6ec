#include "registries/suppliers/forms/cad_fornecedores_form.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/text/text_routines.h"
#include "core/system/globals.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "fiscal_module/forms/md_comum.h"
#include "registries/suppliers/data/cad_fornecedores_crud.h"
#include "registries/suppliers/forms/consulta_cpf_cnpj_form.h"
#include "registries/suppliers/forms/relat_fornecedores_form.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TCadFornecedoresForm1",
                                         [](TComponent* o) { return new TCadFornecedoresForm1(o); }};
const core::ModuleRegistration kRegistroImportar{"TCadFornecedoresImportarForm1",
                                                 [](TComponent* o) { return new TCadFornecedoresImportarForm1(o); }};
// The supplier lookup, which other subsystems open by class name.
const core::ModuleRegistration kRegistroLocalizar{"TLocalizarFornecedoresForm1",
                                                  [](TComponent* o) { return new TLocalizarFornecedoresForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);

// Whether the main menu's rights enable "Escriturar Entradas (NF Compras)".
bool EntradasLiberadas() {
  TForm* principal = Application ? Application->MainForm() : nullptr;
  auto* item = principal ? dynamic_cast<TMenuItem*>(principal->FindComponent("LanamentodeCompras1")) : nullptr;
  return item && item->Enabled();
}

}  // namespace

// The labelled boxes of the constructor's steps; the labels are numbered
// from 100 in the order they are made.
class TCadFornecedoresForm1::Caixas {
 public:
  explicit Caixas(TCadFornecedoresForm1* f) : f_(f) {}
  TLabel* Rotulo(TWinControl* pai, const std::string& texto, int lx, int ly) {
    auto* l = new TLabel(f_, "Label" + std::to_string(n_++), pai);
    l->SetBounds(lx, ly, 200, 16);
    l->SetCaption(texto);
    return l;
  }
  TEdit* Edit(TWinControl* pai, const char* nome, const std::string& texto, int ex, int ey, int w, int max) {
    Rotulo(pai, texto, ex, ey);
    auto* e = new TEdit(f_, nome, pai);
    e->SetBounds(ex, ey + 16, w, 24);
    e->SetCharCase(ecUpperCase);
    if (max) e->SetMaxLength(max);
    return e;
  }
  // A masked box on the line of the documents.
  TMaskEdit* Mascara(TWinControl* topo, const char* nome, const std::string& texto, int mx, int w, const char* m) {
    Rotulo(topo, texto, mx, 50);
    auto* e = new TMaskEdit(f_, nome, topo);
    e->SetBounds(mx, 66, w, 24);
    e->SetCharCase(ecUpperCase);
    if (*m) e->SetEditMask(m);
    return e;
  }

 private:
  TCadFornecedoresForm1* f_;
  int n_ = 100;
};

TCadFornecedoresForm1::TCadFornecedoresForm1(TComponent* owner)
    : TForm(owner, "CadFornecedoresForm1", "Cadastro de Fornecedores") {
  CadFornecedoresForm1 = this;
  SetGlobal(CadFornecedoresForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(860, 600);
  SetColor(clBlack);
  SetPadding(1);
  SetKeyPreview(true);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Cadastro de Fornecedores", 25, kAzul, true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;

  CriaBotoes();
  Caixas c(this);
  CriaTopo(c);
  CriaDadosCadastrais(c);
  CriaContatos(c);
  CriaDadosBancarios(c);

  ZTbCadFornecedores = new db::Query(this, "ZTbCadFornecedores");
  ZTbCadFornecedores->SetConnection(MD->ZConnection1);
  ZTbCadFornecedores->SQL = "SELECT * FROM CadFornecedores ORDER BY Nome";

  LigaEventos();
  Created();
}

// The status line and the buttons.
void TCadFornecedoresForm1::CriaBotoes() {
  PanelStatusBar = new TPanel(this, "PanelStatusBar");
  PanelStatusBar->SetAlign(alBottom);
  PanelStatusBar->SetHeight(25);
  PanelStatusBar->SetAlignment(taLeftJustify);
  PanelStatusBar->SetCaption("   F3 = Consultar CNPJ   |");
  auto* barra = new TPanel(this, "Panel3");
  barra->SetAlign(alBottom);
  barra->SetHeight(40);
  int x = 6;
  auto botao = [&](const char* nome, const char* texto, TWinControl* pai) {
    auto* b = new TSpeedButton(this, nome, pai);
    b->SetBounds(x, 6, 90, 28);
    b->SetCaption(texto);
    x += 94;
    return b;
  };
  SpeedButton1 = botao("SpeedButton1", "Novo", barra);
  SpeedButton2 = botao("SpeedButton2", "Gravar", barra);
  SpeedButton3 = botao("SpeedButton3", "Imprimir", barra);
  SpeedButton4 = botao("SpeedButton4", "Excluir", barra);
  SpeedButton5 = botao("SpeedButton5", "Localizar", barra);
  SpeedButton8 = botao("SpeedButton8", "Voltar", barra);
  SpeedButton7 = botao("SpeedButton7", "Avançar", barra);
  SpeedButton6 = botao("SpeedButton6", "NF. Entradas", barra);
  SpeedButton17 = botao("SpeedButton17", "Exp. p/ Excel", barra);
}

// The names and documents above the pages.
void TCadFornecedoresForm1::CriaTopo(Caixas& c) {
  auto* topo = new TPanel(this, "Panel1");
  topo->SetAlign(alTop);
  topo->SetHeight(100);
  topo->SetColor(RGB(249, 249, 249));
  Edit1 = c.Edit(topo, "Edit1", "Razão Social", 8, 4, 400, 40);
  Edit2 = c.Edit(topo, "Edit2", "Nome Fantasia", 416, 4, 300, 40);
  Panel4 = new TPanel(this, "Panel4", topo);
  Panel4->SetBounds(724, 20, 126, 24);
  MaskEdit1 = c.Mascara(topo, "MaskEdit1", "CPF", 8, 140, "!999.999.999-99;1;_");
  MaskEdit2 = c.Mascara(topo, "MaskEdit2", "CNPJ", 156, 170, "!>AA.AAA.AAA/AAAA-00;1;_");
  MaskEdit3 = c.Mascara(topo, "MaskEdit3", "Insc. Estadual", 334, 150, "");
  Label32 = c.Rotulo(topo, "Tipo de Fornecedor", 492, 50);
  Label32->SetName("Label32");
  ComboBox1 = new TComboBox(this, "ComboBox1", topo);
  ComboBox1->SetBounds(492, 66, 180, 24);
  for (const char* t : {"HOTEL", "OFICINA", "POSTO", "RESTAURANTE"}) ComboBox1->Items().Add(t);
}

// The pages and the address, notes and complement of the first one.
void TCadFornecedoresForm1::CriaDadosCadastrais(Caixas& c) {
  PageControl1 = new TPageControl(this, "PageControl1", this);
  PageControl1->SetAlign(alClient);
  TabSheet1 = new TTabSheet(this, "TabSheet1", PageControl1);
  TabSheet1->SetCaption("DADOS CADASTRAIS");
  TabSheet2 = new TTabSheet(this, "TabSheet2", PageControl1);
  TabSheet2->SetCaption("COMPLEMENTO CADASTRAL");
  TabSheet3 = new TTabSheet(this, "TabSheet3", PageControl1);
  TabSheet3->SetCaption("DADOS BANCÁRIOS");

  auto grupo = [&](const char* nome, const char* titulo, int gy, int gh) {
    auto* g = new TGroupBox(this, nome, TabSheet1);
    g->SetBounds(2, gy, 846, gh);
    g->SetCaption(titulo);
    return g;
  };
  TWinControl* t = grupo("GroupBoxEndereco", "ENDEREÇO", 0, 156);
  Edit3 = c.Edit(t, "Edit3", "UF", 8, 18, 40, 2);
  Edit4 = c.Edit(t, "Edit4", "CEP", 56, 18, 90, 8);
  SpeedButton10 = new TSpeedButton(this, "SpeedButton10", t);
  SpeedButton10->SetBounds(150, 34, 24, 24);
  SpeedButton10->SetHint("Buscar endereço pelo CEP");
  Edit5 = c.Edit(t, "Edit5", "Endereço", 180, 18, 354, 50);
  Edit6 = c.Edit(t, "Edit6", "Número", 542, 18, 80, 24);
  Edit7 = c.Edit(t, "Edit7", "Complemento", 630, 18, 200, 20);
  Edit8 = c.Edit(t, "Edit8", "Bairro", 8, 62, 250, 24);
  Edit9 = c.Edit(t, "Edit9", "Município", 266, 62, 250, 24);
  const char* fones[9][2] = {{"Edit10", "DDD (1)"}, {"Edit11", "Telefone (1)"}, {"Edit12", "Ramal (1)"},
                             {"Edit13", "DDD (2)"}, {"Edit14", "Telefone (2)"}, {"Edit15", "Ramal (2)"},
                             {"Edit16", "DDD Fax"}, {"Edit17", "Fax"},          {"Edit18", "Ramal Fax"}};
  TEdit** caixas_fone[9] = {&Edit10, &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17, &Edit18};
  for (int i = 0; i < 9; ++i) {
    const int largura = i % 3 == 1 ? 110 : 56;
    const int fx = 8 + (i / 3) * 280 + (i % 3 == 0 ? 0 : i % 3 == 1 ? 64 : 182);
    *caixas_fone[i] = c.Edit(t, fones[i][0], fones[i][1], fx, 106, largura, i % 3 == 1 ? 10 : 5);
  }
  t = grupo("GroupBoxObservacoes", "OBSERVAÇÕES", 158, 110);
  Memo1 = new TMemo(this, "Memo1", t);
  Memo1->SetBounds(8, 18, 830, 84);
  t = grupo("GroupBoxComplemento", "COMPLEMENTO DOS DADOS CADASTRAIS", 270, 76);
  c.Rotulo(t, "Cód. Plano Contas", 8, 18);
  ComboBox2 = new TComboBox(this, "ComboBox2", t);
  ComboBox2->SetBounds(8, 34, 300, 24);
  ComboBox2->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    key = 0;
    ComboBox2->SetItemIndex(-1);
    ComboBox2->SetText("");
  };
  CheckBox1 = new TCheckBox(this, "CheckBox1", t);
  CheckBox1->SetBounds(320, 34, 420, 22);
  CheckBox1->SetCaption("Entrada em CENTO no Estoque pela Manifestação");
}

// The extra contacts.
void TCadFornecedoresForm1::CriaContatos(Caixas& c) {
  auto* contatos = new TGroupBox(this, "GroupBoxContatos", TabSheet2);
  contatos->SetBounds(2, 0, 846, 352);
  contatos->SetCaption("CONTATOS EXTRAS");
  TWinControl* t = contatos;
  Edit19 = c.Edit(t, "Edit19", "Contato", 8, 20, 200, 0);
  Edit20 = c.Edit(t, "Edit20", "Setor/Departamento", 216, 20, 170, 0);
  Edit21 = c.Edit(t, "Edit21", "DDD", 394, 20, 50, 0);
  Edit22 = c.Edit(t, "Edit22", "Telefone", 452, 20, 110, 0);
  Edit23 = c.Edit(t, "Edit23", "Ramal", 570, 20, 60, 0);
  Edit24 = c.Edit(t, "Edit24", "E-mail", 638, 20, 200, 0);
  Edit24->SetCharCase(ecLowerCase);
  BitBtn2 = new TBitBtn(this, "BitBtn2", t);
  BitBtn2->SetBounds(8, 66, 170, 28);
  BitBtn2->SetCaption("Gravar Contato Extra");
  SpeedButton9 = new TSpeedButton(this, "SpeedButton9", t);
  SpeedButton9->SetBounds(186, 66, 170, 28);
  SpeedButton9->SetCaption("Excluir Contato Extra");
  DataSource1 = new TDataSource(this, "DataSource1");
  DataSource1->SetDataSet(MD->ZQyCadFornecedoresExt);
  DBGrid1 = new TDBGrid(this, "DBGrid1", t);
  DBGrid1->SetBounds(8, 102, 830, 244);
  DBGrid1->SetDataSource(DataSource1);
  for (auto [campo, titulo] : {std::pair{"Contato", "Contato"}, {"Setor", "Setor/Departamento"}, {"DDD", "DDD"},
                               {"Fone", "Telefone"}, {"Ramal", "Ramal"}, {"Email", "E-mail"}}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
  }
}

// The bank accounts.
void TCadFornecedoresForm1::CriaDadosBancarios(Caixas& c) {
  TWinControl* t = TabSheet3;
  Edit25 = c.Edit(t, "Edit25", "Nome do Banco", 8, 4, 260, 0);
  Edit26 = c.Edit(t, "Edit26", "N° do Banco", 276, 4, 100, 0);
  Edit27 = c.Edit(t, "Edit27", "Cód. da Agência e Dígito", 384, 4, 160, 0);
  Edit28 = c.Edit(t, "Edit28", "Número da Conta e Dígito", 552, 4, 160, 0);
  BitBtn1 = new TBitBtn(this, "BitBtn1", t);
  BitBtn1->SetBounds(8, 50, 190, 28);
  BitBtn1->SetCaption("Gravar Dados Bancários");
  SpeedButton13 = new TSpeedButton(this, "SpeedButton13", t);
  SpeedButton13->SetBounds(206, 50, 190, 28);
  SpeedButton13->SetCaption("Excluir Dados Bancários");
  DataSource2 = new TDataSource(this, "DataSource2");
  DataSource2->SetDataSet(MD->ZQyCadFornecedoresCB);
  DBGrid2 = new TDBGrid(this, "DBGrid2", t);
  DBGrid2->SetBounds(8, 86, 830, 260);
  DBGrid2->SetDataSource(DataSource2);
  DBGrid2->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  for (auto [campo, titulo] : {std::pair{"Banco", "Banco"}, {"NumBanco", "Número do Banco"},
                               {"Agencia", "Agência"}, {"ContaCorrente", "N° Conta e Dígito"}}) {
    TColumn* c = DBGrid2->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
  }
}

// The events of the controls and of the form.
void TCadFornecedoresForm1::LigaEventos() {
  SpeedButton1->OnClick = [this](TObject*) {
    NovoFornecedor = "S";
    for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13,
                     Edit14, Edit15, Edit16, Edit17, Edit18})
      e->Clear();
    for (TMaskEdit* m : {MaskEdit1, MaskEdit2, MaskEdit3}) m->Clear();
    ComboBox1->SetItemIndex(-1);
    ComboBox1->SetText("");
    Memo1->Clear();
    Edit1->SetReadOnly(false);
    Edit2->SetReadOnly(false);
    MaskEdit1->SetEnabled(true);
    MaskEdit2->SetEnabled(true);
    MD->ZQyCadFornecedoresCB->Close();
    MD->ZQyCadFornecedoresExt->Close();
    Panel4->SetCaption("");
    TabSheet2->SetTabVisible(false);
    TabSheet3->SetTabVisible(false);
    SpeedButton2->SetEnabled(true);
    SpeedButton4->SetEnabled(true);
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  SpeedButton2->OnClick = [](TObject*) {
    TCadFornecedoresForm1& f = *CadFornecedoresForm1;
    if (f.Edit1->Text().empty() || f.Edit2->Text().empty()) {
      ShowMessage("É necessário preencher a razão social e o nome de fantasia do fornecedor!");
      return;
    }
    if (CadFornecedoresCrud::GravarFornecedor()) core::TToastMsg::GravacaoSucesso();
  };
  SpeedButton4->OnClick = [](TObject*) {
    if (Confirmacao("Confirma a Exclusão do Registro?")) CadFornecedoresCrud::ExcluirFornecedor();
  };
  SpeedButton5->OnClick = [this](TObject*) {
    {
      std::unique_ptr<TLocalizarFornecedoresForm1> busca(new TLocalizarFornecedoresForm1(nullptr));
      LocalizarFornecedoresForm1 = busca.get();
      busca->ShowModal();
    }
    db::Query& r = *MD->ZQuery1;
    if (r.Active() && !r.IsEmpty() &&
        ZTbCadFornecedores->Locate("CodFornecedor", db::Value(r.FieldByName("CodFornecedor")->AsInteger())))
      CadFornecedoresCrud::ExibirFornecedor();
    r.Close();
  };
  SpeedButton7->OnClick = [](TObject*) { CadFornecedoresCrud::Avancar(); };
  SpeedButton8->OnClick = [](TObject*) { CadFornecedoresCrud::Voltar(); };
  SpeedButton17->OnClick = [](TObject*) { CadFornecedoresCrud::ExportarExcel(); };
  SpeedButton3->OnClick = [this](TObject*) {
    std::unique_ptr<TCadFornecedoresMenuImpForm1> menu(new TCadFornecedoresMenuImpForm1(this));
    menu->ShowModal();
  };
  SpeedButton6->OnClick = [this](TObject*) {
    // The incoming-invoice module registers its form when it is built in.
    if (core::FabricaModulo fabrica = core::FabricaDoModulo("TNFEntradaForm1")) {
      std::unique_ptr<TForm> entradas(fabrica(this));
      entradas->ShowModal();
    }
    ZTbCadFornecedores->Close();
    ZTbCadFornecedores->Open();
    CadFornecedoresCrud::ExibirFornecedor();
  };
  SpeedButton10->OnClick = [](TObject*) { CadFornecedoresCrud::BuscarEnderecoCEP(); };
  BitBtn2->OnClick = [this](TObject*) {
    if (Edit19->Text().empty() || Edit24->Text().empty()) {
      ShowMessage("É necessário preencher o contato e o e-mail!");
      return;
    }
    if (MD->ZQyCadFornecedoresExt->Active()) CadFornecedoresCrud::GravarContatoExtra();
    for (TEdit* e : {Edit19, Edit20, Edit21, Edit22, Edit23, Edit24}) e->Clear();
    if (Edit19->CanFocus()) Edit19->SetFocus();
  };
  SpeedButton9->OnClick = [](TObject*) { CadFornecedoresCrud::ExcluirContatoExtra(); };
  BitBtn1->OnClick = [](TObject*) { CadFornecedoresCrud::GravarDadosBancarios(); };
  SpeedButton13->OnClick = [](TObject*) {
    if (Confirmacao("Confirma a Exclusão da Conta Bancária?")) CadFornecedoresCrud::ExcluirDadosBancarios();
  };
  MaskEdit1->OnChange = [this](TObject*) {
    if (!MaskEdit1->Focused()) return;
    MaskEdit2->Clear();
    MaskEdit3->Clear();
  };
  MaskEdit2->OnChange = [this](TObject*) {
    if (MaskEdit2->Focused()) MaskEdit1->Clear();
  };
  MaskEdit1->OnExit = [](TObject*) { CadFornecedoresCrud::VerificaCPF(); };
  MaskEdit2->OnExit = [](TObject*) { CadFornecedoresCrud::VerificaCNPJ(); };
  MaskEdit3->OnExit = [](TObject*) { CadFornecedoresCrud::VerificaInscricao(); };
  Edit3->OnExit = [](TObject*) { CadFornecedoresCrud::VerificaUF(); };
  Edit2->OnChange = [this](TObject*) {
    if (ZTbCadFornecedores->Active() && ZTbCadFornecedores->IsEmpty())
      SpeedButton2->SetEnabled(!Edit1->Text().empty() && !Edit2->Text().empty());
  };
  PageControl1->OnChange = [this](TObject*) {
    const bool cadastro = PageControl1->ActivePage() == TabSheet1;
    SpeedButton2->SetEnabled(cadastro);
    SpeedButton4->SetEnabled(cadastro);
  };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key != VK_F3) return;
    key = 0;
    if (MaskEdit2->EditText() == "__.___.___/____-__") {
      ShowMessage("É necessário preencher o campo de CNPJ!");
      return;
    }
    if (!MD_Comum || !MD_Comum->verificarinternet()) return;
    std::unique_ptr<TCadFornecedoresConsultaCPFCNPJForm1> consulta(new TCadFornecedoresConsultaCPFCNPJForm1(this));
    consulta->ShowModal();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    const bool obrelta = CadFornecedoresCrud::EdicaoObrelta();
    Label32->SetVisible(obrelta);
    ComboBox1->SetVisible(obrelta);
    SpeedButton6->SetEnabled(EntradasLiberadas());
    CadFornecedoresCrud::AbrirTabelas();
  };
  OnClose = [](TObject*, TCloseAction&) { CadFornecedoresCrud::FecharTabelas(); };
}

TCadFornecedoresForm1::~TCadFornecedoresForm1() = default;

// ---------------------------------------------------------------- import

TCadFornecedoresImportarForm1::TCadFornecedoresImportarForm1(TComponent* owner)
    : TForm(owner, "CadFornecedoresImportarForm1", "Importar Fornecedores") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(760, 520);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Importar Fornecedores", 25, kAzul, true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  auto* fundo = new TPanel(this, "Panel1");
  fundo->SetAlign(alClient);
  fundo->SetColor(RGB(249, 249, 249));
  Memo1 = new TMemo(this, "Memo1", fundo);
  Memo1->SetBounds(8, 8, 742, 360);
  Memo1->SetReadOnly(true);
  const std::string sublinhado(133, '_');
  for (const std::string& l :
       {std::string("A importação de dados deverá seguir os seguintes passos:"), std::string(),
        std::string("1° - O arquivo de origem (dados externos), deverá estar em formato XLS (Excel);"), std::string(),
        std::string("2° - Manter apenas uma planilha ativa; e"), std::string(),
        std::string("3° - Os campos do arquivo de origem deverão seguir na integra a seguinte ordem:"), sublinhado,
        std::string(), std::string("CÉLULAS"), std::string(),
        std::string("RazaoSocial     Fantasia     CNPJ/CPF     InscEstadual     CEP     Logradouro     Numero     "
                    "Complemento     Bairro     Municipio     UF     DDD     Telefone     Fax     Contato     "),
        std::string("email "), std::string("\t"), sublinhado, std::string(),
        std::string("4° - Faça o tratamento desses campos no programa Excel, salve em uma pasta qualquer e feche a "
                    "planilha no Excel."),
        std::string(), std::string("5° - Após concluir esses passos, clique no botão IMPORTAR DADOS."), std::string(),
        std::string("ATENÇÃO!      Dependendo da quantidade de itens contido no seu banco de dados, o processo poderá "
                    "ser demorado.")})
    Memo1->Lines().Add(l);
  RadioButton1 = new TRadioButton(this, "RadioButton1", fundo);
  RadioButton1->SetBounds(8, 378, 240, 22);
  RadioButton1->SetCaption("Importar arquivo XLS");
  RadioButton2 = new TRadioButton(this, "RadioButton2", fundo);
  RadioButton2->SetBounds(260, 378, 240, 22);
  RadioButton2->SetCaption("Importar arquivo CSV (;)");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", fundo);
  SpeedButton1->SetBounds(600, 374, 150, 30);
  SpeedButton1->SetCaption("Importar Dados");
  ProgressBar1 = new TProgressBar(this, "ProgressBar1", fundo);
  ProgressBar1->SetBounds(8, 414, 742, 20);
  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  OpenDialog1->Filter = "*.xls";
  OpenDialog1->InitialDir = "C:\\Quinv";
  SpeedButton1->OnClick = [this](TObject*) {
    if (!OpenDialog1->Execute()) return;
    // With neither kind chosen the file is read by neither branch.
    if (!RadioButton1->Checked() && !RadioButton2->Checked()) return;
    CadFornecedoresCrud::ImportarDados(OpenDialog1->FileName, RadioButton1->Checked(), ProgressBar1);
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { ProgressBar1->SetPosition(0); };
  Created();
}

// ---------------------------------------------------------------- lookup

TLocalizarFornecedoresForm1::TLocalizarFornecedoresForm1(TComponent* owner)
    : TForm(owner, "LocalizarFornecedoresForm1", "Localizar Fornecedores") {
  SetGlobal(LocalizarFornecedoresForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(560, 380);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Localizar Fornecedores", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Panel1 = new TPanel(this, "Panel1");
  Panel1->SetAlign(alClient);
  Panel1->SetColor(RGB(249, 249, 249));
  Label1 = new TLabel(this, "Label1", Panel1);
  Label1->SetBounds(8, 8, 200, 16);
  Label1->SetCaption("Fornecedor");
  Edit1 = new TEdit(this, "Edit1", Panel1);
  Edit1->SetBounds(8, 24, 540, 24);
  Edit1->SetCharCase(ecUpperCase);
  DataSource1 = new TDataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(8, 56, 540, 250);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  for (auto [campo, titulo] : {std::pair{"NOME", " Nome "}, {"CPF", "CPF"}, {"CNPJ", "CNPJ"}}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = campo[0] == 'N' ? 300 : 110;
  }
  ui::PaintLookupGrid(DBGrid1, core::AjustaCorTema(RGB(238, 248, 249)));
  BitBtn2 = new TBitBtn(this, "BitBtn2", Panel1);
  BitBtn2->SetBounds(458, 314, 90, 28);
  BitBtn2->SetCaption("OK");
  BitBtn2->OnClick = [this](TObject*) { Close(); };
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) { Busca(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    DataSource1->SetDataSet(MD->ZQuery1);
    MD->ZQuery1->Close();
    Edit1->Clear();
    Edit1->SetFocus();
  };
  Created();
}

void TLocalizarFornecedoresForm1::Busca() {
  const std::string t = Edit1->Text();
  if (t.empty()) return;
  db::Query& q = *MD->ZQuery1;
  // Errors of the search are not shown: the grid just stays as it is.
  try {
    q.Close();
    if (!NaoContemLetras(t)) {
      q.SQL =
          "SELECT * FROM CadFornecedores WHERE       Nome     LIKE :P1    OR Nome     LIKE :P2    OR Fantasia LIKE :P2 ";
      q.ParamByName("P1")->SetAsString(t + "%");
      q.ParamByName("P2")->SetAsString("%" + t + "%");
      q.Open();
    } else {
      q.SQL = "SELECT * FROM CadFornecedores WHERE (CodFornecedor) = :Par0";
      // A whole number: an optional sign and digits only ("1.000" or "12,0"
      // is none).
      const size_t inicio = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
      if (t.size() == inicio || t.find_first_not_of("0123456789", inicio) != std::string::npos) return;
      std::optional<int64_t> codigo = convert::TryParseInteger(t);
      if (!codigo || *codigo < INT32_MIN || *codigo > INT32_MAX) return;
      q.ParamByName("Par0")->SetAsInteger(*codigo);
      q.Open();
    }
  } catch (const std::exception&) {
  }
}

}  // namespace quinvo::registries
