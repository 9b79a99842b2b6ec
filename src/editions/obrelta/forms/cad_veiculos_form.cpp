/*
 * Builds the vehicle form in code and connects it to the CadVeiculos table. New vehicles go from
 * the five edits through GravaVeiculo, outside the grid's dataset, which is then refreshed to show
 * them. Existing rows are edited in the grid and posted by ZTbCadVeiculos itself, so the duplicate
 * plate check is repeated in its BeforePost handler. The table is opened in FormShow and closed in
 * OnClose, not in the constructor.
 */
#include "editions/obrelta/forms/cad_veiculos_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "editions/obrelta/data/consumption_data.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "system_tools/main_timers.h"

namespace quinvo::editions::obrelta {

using namespace quinvo::ui;

namespace {
// A namespace-scope object, so the form is registered under its class name during static
// initialization, before anyone asks for it by that name.
const core::ModuleRegistration kRegistro{"TCadVeiculosForm1", [](TComponent* o) { return new TCadVeiculosForm1(o); }};
}  // namespace

// A connection passed in wins over the one of MD. With neither, `conn_` stays null: the controls
// are still built, but FormShow leaves the table closed.
TCadVeiculosForm1::TCadVeiculosForm1(TComponent* owner, db::Connection* conexao)
    : TForm(owner, "CadVeiculosForm1", "Cadastro de Veículos"),
      conn_(conexao ? conexao : (MD ? MD->ZConnection1 : nullptr)) {
  // The global points to the latest instance created; the destructor takes that into account.
  CadVeiculosForm1 = this;
  SetGlobal(CadVeiculosForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(720, 420);
  const core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Cadastro de Veículos", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1", this);
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  // One row per entry field. `edit` is the address of the form's member, so the loop can both
  // create the control and store it in Edit1 to Edit5.
  struct Campo {
    TEdit** edit;
    const char* nome;
    const char* rotulo;
    int left, width, tamanho;
  };
  // Left and width are chosen so that the fields stand 8 apart: the first ends at 8 + 220 = 228
  // and the second starts at 236. `tamanho` is the most characters the field takes.
  const Campo campos[] = {{&Edit1, "Edit1", "Veículo", 8, 220, 54},   {&Edit2, "Edit2", "Placa", 236, 90, 8},
                          {&Edit3, "Edit3", "Fabricante", 334, 130, 24}, {&Edit4, "Edit4", "Modelo", 472, 130, 24},
                          {&Edit5, "Edit5", "Ano", 610, 100, 8}};
  int n = 1;
  // `n` only numbers the labels, Label1 to Label5, so that each component has its own name.
  for (const Campo& c : campos) {
    auto* l = new TLabel(this, "Label" + std::to_string(n++), corpo);
    l->SetBounds(c.left, 8, c.width, 16);
    l->SetCaption(c.rotulo);
    *c.edit = new TEdit(this, c.nome, corpo);
    (*c.edit)->SetBounds(c.left, 24, c.width, 22);
    (*c.edit)->SetMaxLength(c.tamanho);
    (*c.edit)->SetCharCase(ecUpperCase);
  }
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(8, 54, 100, 28);
  BitBtn1->SetCaption("Gravar");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  // The table component is owned by the form and is only configured here; it needs its connection
  // and table name before FormShow opens it.
  ZTbCadVeiculos = new db::Table(this, "ZTbCadVeiculos");
  if (conn_) ZTbCadVeiculos->SetConnection(conn_);
  ZTbCadVeiculos->SetTableName("CadVeiculos");
  auto* fonte = new TDataSource(this, "DS_TbCadVeiculos");
  fonte->SetDataSet(ZTbCadVeiculos);
  DBGrid1 = new TDBGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(8, 90, 702, 260);
  // The cells are edited in place and posted to the registry.
  DBGrid1->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
  DBGrid1->SetDataSource(fonte);
  // The first pair spells out std::pair so that the type of the list can be deduced; the braces
  // after it follow that type.
  for (auto [campo, titulo] : {std::pair{"Veiculo", "Veículo"}, {"Placa", "PLACA"}, {"Fabricante", "FABRICANTE"},
                               {"Modelo", "MODELO"}, {"Ano", "ANO"}}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = 130;
    c->Alignment = taCenter;
  }
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", corpo);
  SpeedButton2->SetBounds(8, 358, 100, 28);
  SpeedButton2->SetCaption("Excluir");
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  // A plate typed in the grid that another vehicle has is refused too.
  ZTbCadVeiculos->BeforePost = [this](db::Dataset* d) {
    // Only changes to an existing row are checked here; for a row in another state the handler
    // does nothing.
    if (d->State() != db::DataSetState::Edit) return;
    // The row's own IDPK is excluded, otherwise saving a new Modelo for vehicle 7 would find
    // vehicle 7's own plate and be refused.
    auto st = conn_->Prepare("SELECT COUNT(*) FROM CadVeiculos WHERE Placa = ? AND IDPK <> ?");
    st->Bind(0, text::Trim(d->FieldByName("Placa")->AsString()));
    st->Bind(1, d->FieldByName("IDPK")->AsInteger());
    st->Execute();
    std::vector<db::Value> r;
    // The exception is how the handler refuses: it leaves BeforePost before the row is written and
    // carries the message for the user.
    if (st->Fetch(r) && r[0].ToInt64() > 0) throw Exception(kPlacaRepetida);
  };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { ZTbCadVeiculos->Close(); };
  // Comes last, once all controls and handlers are in place.
  Created();
}

TCadVeiculosForm1::~TCadVeiculosForm1() {
  // Clears the global only if it still points here, so destroying an older instance does not lose
  // a newer one.
  if (CadVeiculosForm1 == this) CadVeiculosForm1 = nullptr;
}

// Each showing starts from fresh rows and empty fields. The missing table has to be created before
// Open, which would otherwise have nothing to read.
void TCadVeiculosForm1::FormShow() {
  if (!conn_) return;
  // The table where missing, through the main data module's general query.
  system_tools::CriaTabelasObreltaQueFaltam(*conn_, {"CadVeiculos"});
  ZTbCadVeiculos->Close();
  ZTbCadVeiculos->Open();
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) e->SetText("");
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// The fields are cleared only after a successful insert; after a refusal the typed text stays for
// correction.
void TCadVeiculosForm1::BitBtn1Click() {
  // A field left empty: nothing is written and nothing is said.
  const VeiculoGravado r =
      GravaVeiculo(*conn_, {Edit1->Text(), Edit2->Text(), Edit3->Text(), Edit4->Text(), Edit5->Text()});
  if (r == VeiculoGravado::Incompleto) return;
  if (r == VeiculoGravado::PlacaRepetida) {
    ShowMessage(kPlacaRepetida);
    return;
  }
  // The insert went through its own statement, so the open table does not know the new row until
  // it is refreshed.
  ZTbCadVeiculos->Refresh();
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) e->SetText("");
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// Deletes the grid's current row after a confirmation. Without an open table or a row there is
// nothing to confirm, so it returns before asking.
void TCadVeiculosForm1::SpeedButton2Click() {
  if (!ZTbCadVeiculos->Active() || ZTbCadVeiculos->IsEmpty()) return;
  if (Dialogs().MessageBox("Confirma a exclusão do registro?", "Confirmação", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  ZTbCadVeiculos->Delete();
}

}  // namespace quinvo::editions::obrelta
