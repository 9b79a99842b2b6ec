/*
 * Builds the small registry pages embedded in the MDF-e menu and writes their entries to the
 * shared tables of the data modules. Each page attaches or reads its table when shown, through a
 * helper that opens it on demand and throws if it does not exist. In the driver, trailer and
 * vehicle pages, saving checks the entry, looks for a duplicate with a separate query, appends a
 * row and empties the boxes for the next one. Trailers and vehicles run the same base class and
 * differ only in table and texts. The number page instead keeps a single value for the current
 * company, which the issuing code counts on from.
 */
#include "invoicing/operations/mdfe/forms/registros_mdfe_forms.h"

#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "invoicing/operations/nfe/forms/operation_form_parts.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/db/query.h"
#include "registries/common/sql_rows.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;

namespace {
const core::ModuleRegistration kCondutor{"TCadCondutorMDFeForm1",
                                         [](TComponent* o) { return new TCadCondutorMDFeForm1(o); }};
const core::ModuleRegistration kReboques{"TCadReboquesMDFeForm1",
                                         [](TComponent* o) { return new TCadReboquesMDFeForm1(o); }};
const core::ModuleRegistration kVeiculos{"TCadVeiculosMDFeForm1",
                                         [](TComponent* o) { return new TCadVeiculosMDFeForm1(o); }};
const core::ModuleRegistration kNumero{"TNumeroMDFeForm1", [](TComponent* o) { return new TNumeroMDFeForm1(o); }};

constexpr const char* kMascaraCPF = "!999.999.999-99;1;_";
// What the mask shows while nothing has been typed. It follows from the mask's layout and its
// blank character "_", so a change to kMascaraCPF must be repeated here or the empty-box test in
// BitBtn1Click stops matching.
constexpr const char* kCPFVazio = "___.___.___-__";

void Aviso(const std::string& texto) { ShowMessage(texto); }

// Gives callers a table that is non-null and open. Callers pass nullptr when the data module is
// missing, which turns a null dereference into a readable message. An open table is returned as it
// stands, keeping its current row.
db::Table* Aberta(db::Table* t) {
  if (!t) throw Exception("Tabela do MDF-e não disponível.");
  if (!t->Active()) t->Open();
  return t;
}

// Deletes the grid's current row after the question.
void ExcluiAtual(db::Table* t) {
  // An empty registry asks nothing.
  if (!t->Active() || t->IsEmpty()) return;
  // Anything but OK, including closing the box, leaves the row alone. The row deleted is the
  // table's current one, which the grid's selection moves.
  if (Dialogs().MessageBox("Confirma a Exclusão do Registro?", "Confirmação", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  t->Delete();
}

// The form owns the grid and so frees it, while pai only decides where it appears. The columns are
// defined before the source is attached, so the grid shows these fields and titles instead of one
// column per field of the table. dgEditing is what permits changes in place.
TDBGrid* Grade(TForm* form, TWinControl* pai, db::DataSource* fonte, int x, int y, int w, int h,
               std::initializer_list<std::pair<const char*, const char*>> colunas) {
  auto* g = new TDBGrid(form, "DBGrid1", pai);
  g->SetBounds(x, y, w, h);
  g->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
  for (const auto& [campo, titulo] : colunas) {
    auto* c = g->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
  }
  g->SetDataSource(fonte);
  return g;
}
}  // namespace

// ---- drivers ----

TCadCondutorMDFeForm1::TCadCondutorMDFeForm1(TComponent* owner)
    : TForm(owner, "CadCondutorMDFeForm1", "Cadastro de Condutor") {
  // The global pointer is set before anything else, and Created() runs after the last handler is
  // assigned. No table is touched here; that waits for OnShow.
  CadCondutorMDFeForm1 = this;
  SetGlobal(CadCondutorMDFeForm1);
  SetBorderStyle(bsNone);
  SetClientSize(520, 330);
  Edit1 = CaixaRotulada(this, this, "Edit1", "Nome Condutor", 12, 8, 330);
  auto* l = new TLabel(this, "LabelMaskEdit1", this);
  l->SetBounds(354, 8, 150, 16);
  l->SetCaption("CPF");
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", this);
  MaskEdit1->SetBounds(354, 26, 150, 24);
  MaskEdit1->SetEditMask(kMascaraCPF);
  // Matches the masked text: 11 digits, two dots and a hyphen make 14 characters.
  MaskEdit1->SetMaxLength(14);
  BitBtn1 = new TButton(this, "BitBtn1", this);
  BitBtn1->SetBounds(12, 58, 100, 28);
  BitBtn1->SetCaption("Gravar");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", this);
  SpeedButton1->SetBounds(118, 58, 100, 28);
  SpeedButton1->SetCaption("Excluir");
  fonte_ = new db::DataSource(this, "DataSource1");
  DBGrid1 = Grade(this, this, fonte_, 12, 94, 496, 224, {{"Nome", "Nome"}, {"CPF", "CPF"}});
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    SetWindowState(wsNormal);
  };
  // The table is attached on showing, not on construction, so a missing data module raises its
  // error at that point and the form itself can still be built.
  OnShow = [this](TObject*) { fonte_->SetDataSet(Aberta(MD_Tb_Cad ? MD_Tb_Cad->ZTbCadCondutorMDFe : nullptr)); };
  Created();
}

// Both boxes must have been filled before anything is read or written. The boxes are emptied only
// after Post, so a duplicate or a failed write leaves the typed text in place for correction.
void TCadCondutorMDFeForm1::BitBtn1Click() {
  if (Edit1->Text().empty() || MaskEdit1->EditText() == kCPFVazio) {
    Aviso("É necessário preencher todos os campos!");
    return;
  }
  db::Table* t = Aberta(MD_Tb_Cad->ZTbCadCondutorMDFe);
  // The same stripped form is compared and stored. Saving the masked text instead would make later
  // duplicate checks miss the row.
  const std::string cpf = RemoveCaracteresEspeciais(MaskEdit1->EditText());
  // A separate query on the table's own connection, so the search does not move the row selected
  // in the grid.
  for (const auto& row : registries::sql::All(*t->GetConnection(), "SELECT CPF FROM CadCondutorMDFe"))
    if (registries::sql::Text(row[0]) == cpf) {
      Aviso("Já existe um condutor cadastrado com este CPF!");
      return;
    }
  t->Append();
  t->FieldByName("Nome")->SetAsString(Edit1->Text());
  t->FieldByName("CPF")->SetAsString(cpf);
  t->Post();
  Edit1->Clear();
  MaskEdit1->Clear();
  Foca(Edit1);
}

void TCadCondutorMDFeForm1::SpeedButton1Click() { ExcluiAtual(Aberta(MD_Tb_Cad->ZTbCadCondutorMDFe)); }

// ---- trailers and vehicles ----

RegistroVeiculosMDFe::RegistroVeiculosMDFe(TComponent* owner, db::Table* tabela, const Textos& t)
    : TForm(owner, t.nome, t.legenda), tabela_(tabela), textos_(t) {
  // Leaves Created() to the derived constructors, which call it after setting their own global
  // pointer; a new derived class must do the same. tabela_ may be null here, which is why OnClose
  // tests it and the other users go through Aberta.
  SetBorderStyle(bsNone);
  SetClientSize(640, 340);
  Edit1 = CaixaRotulada(this, this, "Edit1", t.rotulo_placa, 12, 8, 110);
  Edit2 = CaixaRotulada(this, this, "Edit2", "UF", 128, 8, 40);
  Edit3 = CaixaRotulada(this, this, "Edit3", "Renavam", 174, 8, 140);
  Edit4 = CaixaRotulada(this, this, "Edit4", "Tara em KG", 320, 8, 96);
  Edit5 = CaixaRotulada(this, this, "Edit5", "Capacit. em KG", 422, 8, 100);
  Edit6 = CaixaRotulada(this, this, "Edit6", "Capacit. em M3", 528, 8, 100);
  BitBtn1 = new TButton(this, "BitBtn1", this);
  BitBtn1->SetBounds(12, 58, 100, 28);
  BitBtn1->SetCaption("Gravar");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", this);
  SpeedButton1->SetBounds(118, 58, 100, 28);
  SpeedButton1->SetCaption("Excluir");
  fonte_ = new db::DataSource(this, "DataSource1");
  DBGrid1 = Grade(this, this, fonte_, 12, 94, 616, 234,
                  {{"Placa", "Placa"}, {"UF", "UF"}, {"Renavam", "Renavam"}, {"TaraKG", "Tara em KG"},
                   {"CapacidadeKG", "Capacit. em KG"}, {"CapacidadeM3", "Capacit. em M3"}});
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    SetWindowState(wsNormal);
  };
  OnShow = [this](TObject*) { fonte_->SetDataSet(Aberta(tabela_)); };
  // The issue form's lookup lists see the new rows.
  OnClose = [this](TObject*, TCloseAction&) {
    if (tabela_ && tabela_->Active()) tabela_->Refresh();
  };
}

// Only the plate is required; the other five boxes may be empty and are passed on as text. A
// repeated plate ends the method before Append, so no half-filled row is left in the table.
void RegistroVeiculosMDFe::BitBtn1Click() {
  if (Edit1->Text().empty()) {
    Aviso(textos_.sem_placa);
    return;
  }
  db::Table* t = Aberta(tabela_);
  // Taking the name from the table lets one query serve trailers and vehicles. It is joined into
  // the SQL because a table name cannot be a bound parameter.
  const std::string tabela = t->TableName();
  for (const auto& row : registries::sql::All(*t->GetConnection(), "SELECT Placa FROM " + tabela))
    if (registries::sql::Text(row[0]) == Edit1->Text()) {
      Aviso(textos_.repetida);
      return;
    }
  t->Append();
  // One list drives both the writing and the clearing, so a field added here takes part in both.
  const std::pair<const char*, TEdit*> campos[] = {{"Placa", Edit1},  {"UF", Edit2},           {"Renavam", Edit3},
                                                   {"TaraKG", Edit4}, {"CapacidadeKG", Edit5}, {"CapacidadeM3", Edit6}};
  for (const auto& [campo, caixa] : campos) t->FieldByName(campo)->SetAsString(caixa->Text());
  t->Post();
  for (const auto& [campo, caixa] : campos) caixa->Clear();
  Foca(Edit1);
}

void RegistroVeiculosMDFe::SpeedButton1Click() { ExcluiAtual(Aberta(tabela_)); }

// The base is constructed first, so the table pointer is fixed at this moment. Without the data
// module it stays null for the life of the form, and the error appears when the page is shown.
TCadReboquesMDFeForm1::TCadReboquesMDFeForm1(TComponent* owner)
    : RegistroVeiculosMDFe(owner, MD_Tb_Cad ? MD_Tb_Cad->ZTbCadReboquesMDFe : nullptr,
                           {"CadReboquesMDFeForm1", "Cadastro de Reboques", "Placa Reboque",
                            "É necessário preencher a placa do reboque!",
                            "Já existe um reboque cadastrado com esta placa!"}) {
  CadReboquesMDFeForm1 = this;
  SetGlobal(CadReboquesMDFeForm1);
  Created();
}

TCadVeiculosMDFeForm1::TCadVeiculosMDFeForm1(TComponent* owner)
    : RegistroVeiculosMDFe(owner, MD_Tb_Cad ? MD_Tb_Cad->ZTbCadVeiculosMDFe : nullptr,
                           {"CadVeiculosMDFeForm1", "Cadastro de Veículos", "Placa Veículo",
                            "É necessário preencher a placa do veículo!",
                            "Já existe um veículo cadastrado com esta placa!"}) {
  CadVeiculosMDFeForm1 = this;
  SetGlobal(CadVeiculosMDFeForm1);
  Created();
}

// ---- the company's number ----

TNumeroMDFeForm1::TNumeroMDFeForm1(TComponent* owner) : TForm(owner, "NumeroMDFeForm1", "Número MDFe") {
  NumeroMDFeForm1 = this;
  SetGlobal(NumeroMDFeForm1);
  SetBorderStyle(bsNone);
  SetClientSize(360, 150);
  auto* atual = new TGroupBox(this, "GroupBox1", this);
  atual->SetBounds(12, 8, 160, 80);
  atual->SetCaption("NÚMERO ATUAL");
  Label1 = new TLabel(this, "Label1", atual);
  Label1->SetBounds(12, 32, 136, 24);
  auto* desejado = new TGroupBox(this, "GroupBox2", this);
  desejado->SetBounds(184, 8, 160, 80);
  desejado->SetCaption("NÚMERO DESEJADO");
  Edit1 = new TEdit(this, "Edit1", desejado);
  Edit1->SetBounds(12, 32, 136, 24);
  Edit1->SetCharCase(ecUpperCase);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", this);
  SpeedButton1->SetBounds(244, 100, 100, 30);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

// Three outcomes: a row with a value shows it, a row whose value is null shows "0", and a company
// without a row shows an empty label.
void TNumeroMDFeForm1::FormShow() {
  db::Table* t = Aberta(MD_Tb ? MD_Tb->ZTbNumeroMDFe : nullptr);
  // Locate does more than test: it makes the company's row current, and FieldValue then reads from
  // that row.
  if (t->Locate("CodEmpresa", db::Value(CodEmpresaAtual))) {
    const db::Value& v = t->FieldValue("NumeroMDFe");
    Label1->SetCaption(v.IsNull() ? "0" : std::to_string(v.ToInt64()));
  } else {
    Label1->SetCaption("");
  }
}

// Stores the last number used, not the next one: after entering 41, ProximoNumeroMDFe gives 42.
// With an empty box the click only returns the focus.
void TNumeroMDFeForm1::SpeedButton1Click() {
  if (!Edit1->Text().empty()) {
    // Parsed before the table is touched, so text that is not a number raises its error without
    // leaving the table in edit or append mode.
    const int64_t numero = convert::ParseInteger(Edit1->Text(), "Número MDFe");
    db::Table* t = Aberta(MD_Tb->ZTbNumeroMDFe);
    // Edits the company's row if there is one and adds it otherwise, which keeps to one row per
    // company. The lookups in manifesto.cpp read just the first row found.
    if (t->Locate("CodEmpresa", db::Value(CodEmpresaAtual))) {
      t->Edit();
    } else {
      t->Append();
      t->FieldByName("CodEmpresa")->SetAsInteger(CodEmpresaAtual);
    }
    t->FieldByName("NumeroMDFe")->SetAsInteger(numero);
    t->Post();
    Edit1->Clear();
    Label1->SetCaption(std::to_string(numero));
  }
  Foca(Edit1);
}

}  // namespace quinvo::invoicing::operations
