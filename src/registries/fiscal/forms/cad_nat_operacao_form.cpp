/*
 * Lists the natures of operation in an editable grid and adds, deletes and imports them. The grid
 * works on ZQyNatOperacao, a query owned by the main data module, while new and imported rows are
 * written by the functions of fiscal_tables through the connection. The query therefore has to be
 * reopened after such a write before the grid shows the rows. Showing the form sets the query's
 * SQL and opens it; closing the form posts the current row and closes it.
 */
#include "registries/fiscal/forms/cad_nat_operacao_form.h"

#include <cwctype>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "registries/fiscal/data/fiscal_tables.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TCadNatOperacaoForm1",
                                         [](TComponent* owner) { return new TCadNatOperacaoForm1(owner); }};

}  // namespace

TCadNatOperacaoForm1::TCadNatOperacaoForm1(TComponent* owner)
    : TForm(owner, "CadNatOperacaoForm1", "Natureza da Operação") {
  CadNatOperacaoForm1 = this;
  SetGlobal(CadNatOperacaoForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(700, 470);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Natureza da Operação", 25, RGB(52, 135, 255), true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  Panel1 = core::CriaPainelCorpo(this);
  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
  GroupBox1->SetBounds(8, 6, 682, 70);
  GroupBox1->SetCaption("LANÇAR NOVO REGISTRO");
  Label1 = new TLabel(this, "Label1", GroupBox1);
  Label1->SetBounds(10, 18, 80, 16);
  Label1->SetCaption("CFOP");
  Edit1 = new TEdit(this, "Edit1", GroupBox1);
  Edit1->SetBounds(10, 36, 80, 22);
  Edit1->SetCharCase(ecUpperCase);
  Label2 = new TLabel(this, "Label2", GroupBox1);
  Label2->SetBounds(100, 18, 300, 16);
  Label2->SetCaption("Descrição da Natureza da Operação");
  Edit2 = new TEdit(this, "Edit2", GroupBox1);
  Edit2->SetBounds(100, 36, 470, 22);
  Edit2->SetCharCase(ecUpperCase);
  BitBtn1 = new TButton(this, "BitBtn1", GroupBox1);
  BitBtn1->SetBounds(580, 32, 90, 28);
  BitBtn1->SetCaption("Gravar");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(8, 84, 682, 300);
  // The rows are edited in place, in capitals like the boxes above.
  DBGrid1->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                       dgConfirmDelete});
  // The key is passed by reference, so the grid receives the changed character. This gives the
  // cells what SetCharCase does for the two edit boxes.
  DBGrid1->OnKeyPress = [](TObject*, wchar_t& k) { k = static_cast<wchar_t>(std::towupper(k)); };
  auto* cfop = DBGrid1->Columns().Add();
  cfop->FieldName = "CODFISCALOP";
  cfop->Title.Caption = "CFOP";
  cfop->Width = 80;
  auto* descricao = DBGrid1->Columns().Add();
  descricao->FieldName = "NATOPERACAO";
  descricao->Title.Caption = "Descrição da Natureza da Operação";
  descricao->Width = 560;
  BitBtn2 = new TButton(this, "BitBtn2", Panel1);
  BitBtn2->SetBounds(600, 392, 90, 28);
  BitBtn2->SetCaption("Excluir");
  ProgressBar1 = new TProgressBar(this, "ProgressBar1", Panel1);
  ProgressBar1->SetBounds(8, 396, 400, 20);
  Label3 = new TLabel(this, "Label3", Panel1);
  Label3->SetBounds(8, 424, 400, 16);
  Label3->SetCaption("   F2 = Importar CFOP   |");
  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  OpenDialog1->Filter = "*.xls;*.xlsx|*.xls;*.xlsx";
  OpenDialog1->InitialDir = "C:\\Quinv";

  BitBtn1->OnClick = [this](TObject*) { Gravar(); };
  BitBtn2->OnClick = [this](TObject*) { Excluir(); };
  SetKeyPreview(true);
  // Key preview lets the form see F2 before the control that has the focus. Setting key to 0 marks
  // it as used, so that control does not act on it as well.
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key != VK_F2) return;
    key = 0;
    Importar();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Recarrega(); };
  OnClose = [this](TObject*, TCloseAction&) {
    // A change typed in the grid and not yet left is kept.
    db::Query& q = Query();
    // Edit needs a current row, so a closed or empty query is left alone. Post has to come before
    // Close, which would otherwise drop the pending change.
    if (q.Active() && !q.IsEmpty()) {
      q.Edit();
      q.Post();
    }
    q.Close();
  };
  Created();
}

// The query belongs to MD and not to this form, so it is looked up at each use. The exception
// replaces a null dereference when the module was not created.
db::Query& TCadNatOperacaoForm1::Query() const {
  if (!MD) throw Exception("Módulo de dados principal não criado.");
  return *MD->ZQyNatOperacao;
}

// Binds the grid and runs the query again. It also empties both boxes and puts the focus on the
// CFOP, ready for the next entry.
void TCadNatOperacaoForm1::Recarrega() {
  db::Query& q = Query();
  DataSource1->SetDataSet(&q);
  DBGrid1->SetDataSource(DataSource1);
  q.Close();
  // Add appends a line. Without Clear a second call would leave two SELECTs in the text.
  q.SQL.Clear();
  q.SQL.Add("SELECT * FROM NatOperacao Order By CodFiscalOP");
  q.Open();
  Edit1->SetText("");
  Edit2->SetText("");
  Edit1->SetFocus();
}

void TCadNatOperacaoForm1::Gravar() {
  try {
    // The nature is inserted by its own statement and not through the grid's query, which is why
    // Recarrega follows. A refusal returns earlier and leaves both boxes as typed.
    GravaNatOperacao(*MD->ZConnection1, Edit1->Text(), Edit2->Text());
  } catch (const RegistroFiscalRecusado& e) {
    ShowMessage(e.Message());
    return;
  }
  core::TToastMsg::GravacaoSucesso();
  Recarrega();
}

void TCadNatOperacaoForm1::Excluir() {
  if (!Confirmacao("Confirma a Exclusão do Registro?")) return;
  db::Query& q = Query();
  // Tested after the question: without an open query holding a row there is nothing to delete.
  if (!q.Active() || q.IsEmpty()) return;
  // Deletes through the query, so the row removed is its current one.
  q.Delete();
}

void TCadNatOperacaoForm1::Importar() {
  if (!OpenDialog1->Execute()) return;
  ProgressBar1->SetPosition(0);
  // The total is known once the sheet has been read, so the maximum is set in the callback. For a
  // sheet of 11 rows the bar goes from 1 to 10 of 11 and is then put back to 0.
  ImportaNatOperacao(*MD->ZConnection1, OpenDialog1->FileName, [this](int feitas, int linhas) {
    ProgressBar1->SetMax(linhas);
    ProgressBar1->SetPosition(feitas);
    // The import runs inside this event handler, so waiting messages have to be processed here for
    // the bar to be repainted.
    Application->ProcessMessages();
  });
  ProgressBar1->SetPosition(0);
  // The grid shows the rows added; the boxes keep what was typed.
  db::Query& q = Query();
  // Close and Open run the SQL that Recarrega set when the form was shown. Calling Recarrega
  // itself would empty the boxes.
  q.Close();
  q.Open();
}

}  // namespace quinvo::registries
