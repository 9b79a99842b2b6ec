/*
 * Runs the entry of service contracts and the dialog that edits one of them. The entry form opens
 * companies, clients and the contract list in FormShow, and BitBtn1Click checks the fields, saves
 * through LancaContrato and reopens the list on the new row. The dialog has no list of its own: it
 * reads the current row of the entry form's ZQyLancContratos, saves over the same connection and
 * calls back ReabreLista. Both read their common fields with LeCampos, so a rule changed there
 * applies to entry and edit.
 */
#include "editions/obrelta/forms/lancamento_contratos_form.h"

#include <QDate>
#include <QString>
#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "editions/obrelta/consumption.h"
#include "editions/obrelta/data/contracts_data.h"
#include "editions/obrelta/forms/contract_entry_layout.h"
#include "editions/obrelta/forms/edition_boxes.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/report/text_grid.h"
#include "platform/ui/dialogs.h"

namespace quinvo::editions::obrelta {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TLancamentoContratosForm1",
                                         [](TComponent* o) { return new TLancamentoContratosForm1(o); }};

// The inner joins leave out a contract whose company or client row is gone. The order by start
// date is what makes the search in FormShow stop on the first contract of the day.
constexpr const char* kListaSql =
    "SELECT LC.ID, LC.CODEMPRESA, CE.NOMEFANTASIA, CE.RAZAOSOCIAL, LC.CODCLIENTE, CC.NOME, CC.CPF_CNPJ, "
    "LC.TIPOCONTRATO, LC.ANO, LC.DATAINICIO, LC.DATAFIM, LC.NUMCONTRATO, LC.VALORCONTRATO FROM LancContratos LC "
    "JOIN CadEmpresas CE ON CE.CodEmpresa = LC.CodEmpresa JOIN CadClientes CC ON CC.CodCliente = LC.CodCliente "
    "ORDER BY LC.DataInicio";

// The dialog's and the entry form's common fields read into a contract.
bool LeCampos(Contrato& c, TComboBox* tipo, TEdit* ano, TMaskEdit* inicio, TMaskEdit* fim, TEdit* numero, TEdit* valor) {
  // Nothing is converted until all the fields are filled. Company, client and ID are not read
  // here; those are up to the caller.
  if (text::Trim(ano->Text()).empty() || text::Trim(numero->Text()).empty() || text::Trim(valor->Text()).empty() ||
      text::Trim(tipo->Text()).empty() || DataVazia(inicio) || DataVazia(fim)) {
    ShowMessage(kCamposObrigatorios);
    return false;
  }
  // The first field that fails to convert ends the reading with its message. `c` may then be half
  // filled, so a caller must drop it when the result is false.
  try {
    c.tipo = tipo->Text();  // an editable drop-down: any text as typed
    c.ano = static_cast<int>(convert::ParseInteger(text::Trim(ano->Text()), "Ano"));
    c.inicio = convert::ParseDate(inicio->Text(), "Data Início");
    c.fim = convert::ParseDate(fim->Text(), "Data Fim");
    // Upper case here matches the upper-casing in Localiza, so a number typed in small letters is
    // still found.
    c.numero = Maiusculas(text::Trim(numero->Text()));
    c.valor = LeNumero(valor->Text(), "Valor Contrato");
  } catch (const ConversionError& e) {
    ShowMessage(e.what());
    return false;
  }
  return true;
}

}  // namespace

TLancamentoContratosForm1::TLancamentoContratosForm1(TComponent* owner, db::Connection* conexao)
    : TForm(owner, "LancamentoContratosForm1", "Lançamento de Contratos"),
      conn_(conexao ? conexao : (MD ? MD->ZConnection1 : nullptr)) {
  LancamentoContratosForm1 = this;
  SetGlobal(LancamentoContratosForm1);
  TPanel* corpo = MontaTopoLancamento(this, "   Lançamento de Contratos", 960, 520);
  ZQyLancContratos = ModuloObrelta(this, conn_).ZQyLancContratos;
  int n = 1;
  // Sets both look-ups and their datasets, which the handlers and the source list below use.
  CriaPrestadorTomador(this, corpo, 220, n, ZTbCadEmpresas, ZQyCadClientes, DBLookupComboBox1, DBLookupComboBox2);
  Label3 = new TLabel(this, "Label3", corpo);
  Label3->SetBounds(236, 48, 220, 16);
  DBLookupComboBox2->OnClick = [this](TObject*) {
    // The document number comes from the current client row, so it is read only with a client
    // chosen and the dataset open.
    const bool escolhido = !DBLookupComboBox2->KeyValue().IsNull() && ZQyCadClientes->Active();
    Label3->SetCaption(escolhido ? text::Trim(ZQyCadClientes->FieldByName("CPF_CNPJ")->AsString()) : "");
  };
  // While "Tomador" has the focus the wheel steps through its clients, over
  // the box or anywhere on the form.
  WheelMovesFocusedChoice(DBLookupComboBox2);
  // `handled` is set only when the choice moved; otherwise the wheel keeps its usual effect.
  OnMouseWheel = [this](TObject*, TShiftState, int delta, int, int, bool& handled) {
    if (MoveFocusedChoice(DBLookupComboBox2, delta)) handled = true;
  };
  ComboBox1 = Caixa<TComboBox>(this, corpo, "ComboBox1", "Tipo Contrato", 464, 8, 110, n);
  ComboBox1->Items().Add("ATIVO");
  ComboBox1->Items().Add("FINALIZADO");
  Edit1 = Caixa<TEdit>(this, corpo, "Edit1", "Ano", 582, 8, 60, n);
  // Letters are dropped as they are typed; LeCampos still converts the text, since a box can be
  // filled in other ways.
  SoDigitos(Edit1);
  MaskEdit1 = Caixa<TMaskEdit>(this, corpo, "MaskEdit1", "Data Início", 650, 8, 90, n);
  MaskEdit2 = Caixa<TMaskEdit>(this, corpo, "MaskEdit2", "Data Fim", 748, 8, 90, n);
  for (TMaskEdit* m : {MaskEdit1, MaskEdit2}) m->SetEditMask("!99/99/0000;1;_");
  Edit2 = Caixa<TEdit>(this, corpo, "Edit2", "Nº Contrato", 8, 66, 160, n);
  Edit2->SetCharCase(ecUpperCase);
  Edit3 = Caixa<TEdit>(this, corpo, "Edit3", "Valor Contrato", 176, 66, 120, n);
  BitBtn1 = CriaBotao(this, corpo, "Lançar", 304, 80);
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  DBGrid1 = CriaGradeLista(this, corpo, 118, 300, "DS_QyLancContratos", ZQyLancContratos);
  SpeedButton1 = CriaExcluir(this, corpo, 426);
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F2) Localiza();
    if (key == VK_F6) Manutencao();
  };
  // Nothing shows in the look-ups or the grid until the form is shown.
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    for (TDataSource* f : {DBLookupComboBox1->ListSource(), DBLookupComboBox2->ListSource(), DBGrid1->DataSource()})
      f->SetDataSet(nullptr);
  };
  OnShow = [this](TObject*) { FormShow(); };
  FechaAoSair(this, {ZTbCadEmpresas, ZQyCadClientes, ZQyLancContratos});
  Created();
}

TLancamentoContratosForm1::~TLancamentoContratosForm1() {
  // Cleared only while it still points here, so that destroying an older form does not lose a
  // newer one.
  if (LancamentoContratosForm1 == this) LancamentoContratosForm1 = nullptr;
}

void TLancamentoContratosForm1::FormShow() {
  for (TEdit* e : {Edit1, Edit2, Edit3}) e->SetText("");
  ComboBox1->SetText("");
  Label3->SetCaption("");
  // Without a connection the form still shows, with empty lists; everything below dereferences
  // conn_.
  if (!conn_) return;
  // The wait window while the lists load, freed on every path.
  core::TEsperaScope espera;
  AbreCadastros(*conn_, ZTbCadEmpresas, ZQyCadClientes);
  ReabreLista();
  // The first contract starting today, when there is one.
  const Date hoje = Date::Today();
  // With starts on 01/03, 10/03, 10/03 and 20/03, on 10/03 the loop stops at the second row. On
  // 15/03 it runs off the end and the next step goes back to the first row.
  for (ZQyLancContratos->First(); !ZQyLancContratos->Eof(); ZQyLancContratos->Next())
    if (ZQyLancContratos->FieldByName("DATAINICIO")->AsDate() == hoje) break;
  if (ZQyLancContratos->Eof()) ZQyLancContratos->First();
  // Companies, clients, contracts bound now that they are read.
  DBLookupComboBox1->ListSource()->SetDataSet(ZTbCadEmpresas);
  // Bound last, so the walk through the rows above is not followed by the grid.
  DBLookupComboBox2->ListSource()->SetDataSet(ZQyCadClientes);
  DBGrid1->DataSource()->SetDataSet(ZQyLancContratos);
}

// An `id` of 0 means no particular row. The query is closed first because its text is about to
// change.
void TLancamentoContratosForm1::ReabreLista(int id) {
  ZQyLancContratos->Close();
  // The text is set on every call: the detail entry form loads its own SQL into the
  // ZQyLancContratos it gets from ModuloObrelta.
  ZQyLancContratos->SQL.Clear();
  ZQyLancContratos->SQL.Add(kListaSql);
  ReabreNoId(ZQyLancContratos, id);
}

void TLancamentoContratosForm1::BitBtn1Click() {
  // Company and client are checked here because LeCampos does not know the look-ups.
  if (DBLookupComboBox1->KeyValue().IsNull() || DBLookupComboBox2->KeyValue().IsNull()) {
    ShowMessage(kCamposObrigatorios);
    return;
  }
  Contrato c;
  if (!LeCampos(c, ComboBox1, Edit1, MaskEdit1, MaskEdit2, Edit2, Edit3)) return;
  c.cod_empresa = static_cast<int>(DBLookupComboBox1->KeyValue().ToInt64());
  c.cod_cliente = static_cast<int>(DBLookupComboBox2->KeyValue().ToInt64());
  // An empty text means the contract was saved. On a refusal the fields keep what was typed, so
  // the user can correct it and try again.
  const std::string erro = LancaContrato(*conn_, c);
  if (!erro.empty()) {
    ShowMessage(erro);
    return;
  }
  // The ID is read after the save, as the new contract has none before it; the list reopens on
  // that row.
  ReabreLista(c.id);
  for (TEdit* e : {Edit1, Edit2, Edit3}) e->SetText("");
  for (TMaskEdit* m : {MaskEdit1, MaskEdit2}) m->SetText("");
  ComboBox1->SetText("");
  Label3->SetCaption("");
  DBLookupComboBox1->SetKeyValue(db::Value());
  DBLookupComboBox2->SetKeyValue(db::Value());
  if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
}

void TLancamentoContratosForm1::SpeedButton1Click() {
  if (!ZQyLancContratos->Active() || ZQyLancContratos->IsEmpty()) return;
  if (Dialogs().MessageBox("Confirma a Exclusão do Registro?", "Confirmação", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  db::Query* lista = ZQyLancContratos;
  const int id = lista->FieldByName("ID")->AsInteger();
  // A refusal comes back as text and leaves the list as it was.
  const std::string erro = ExcluiContrato(*conn_, id);
  if (!erro.empty()) {
    ShowMessage(erro);
    return;
  }
  // The row deleted from the list leaves the cursor on the row after it, or
  // on the one before when it was the last.
  int seguinte = 0;
  // The open list still holds the deleted row, so the neighbour's ID is read before reopening.
  // With IDs 4, 7 and 9, deleting 7 reopens on 9 and deleting 9 reopens on 7. A single row meets
  // both Eof and Bof and leaves 0.
  lista->Next();
  if (!lista->Eof()) {
    seguinte = lista->FieldByName("ID")->AsInteger();
  } else {
    lista->Prior();
    if (!lista->Bof()) seguinte = lista->FieldByName("ID")->AsInteger();
  }
  ReabreLista(seguinte);
}

void TLancamentoContratosForm1::Localiza() {
  const std::string numero = Maiusculas(text::Trim(InputBox("Localizar Contrato", "Contrato Nº: ", "")));
  // Cancelling gives the empty default, so it ends here without a message.
  if (numero.empty()) return;
  // A closed list counts as not found; the first test keeps Locate from being called on it.
  if (!ZQyLancContratos->Active() || !ZQyLancContratos->Locate("NUMCONTRATO", numero))
    ShowMessage("Contrato não localizado!");
}

void TLancamentoContratosForm1::Manutencao() {
  if (!ZQyLancContratos->Active() || ZQyLancContratos->IsEmpty()) return;
  // With no owner, the dialog is freed by the unique_ptr. It holds a raw pointer to this form,
  // which is fine because ShowModal returns before this method does.
  std::unique_ptr<TLancamentoContratosManutForm1> f(new TLancamentoContratosManutForm1(nullptr, this));
  f->ShowModal();
}

// ---------------------------------------------------------------- the edit dialog

TLancamentoContratosManutForm1::TLancamentoContratosManutForm1(TComponent* owner, TLancamentoContratosForm1* lista)
    : TForm(owner, "LancamentoContratosManutForm1", "Manutenção de Contratos"), lista_(lista) {
  LancamentoContratosManutForm1 = this;
  SetGlobal(LancamentoContratosManutForm1);
  // Must come before PanelClose gets its handler further down.
  TPanel* corpo = MontaTopoManutencao(this, "   Manutenção de Contratos", 560, 170);
  int n = 1;
  ComboBox1 = Caixa<TComboBox>(this, corpo, "ComboBox1", "Tipo Contrato", 8, 8, 110, n);
  ComboBox1->Items().Add("ATIVO");
  ComboBox1->Items().Add("FINALIZADO");
  Edit1 = Caixa<TEdit>(this, corpo, "Edit1", "Ano", 126, 8, 60, n);
  SoDigitos(Edit1);
  MaskEdit1 = Caixa<TMaskEdit>(this, corpo, "MaskEdit1", "Data Início", 194, 8, 90, n);
  MaskEdit2 = Caixa<TMaskEdit>(this, corpo, "MaskEdit2", "Data Fim", 292, 8, 90, n);
  for (TMaskEdit* m : {MaskEdit1, MaskEdit2}) m->SetEditMask("!99/99/0000;1;_");
  // Built by hand because FormShow needs the label's pointer and Caixa returns only the box. The
  // positions follow Caixa: label at 56, box 16 lower at 72.
  Label5 = new TLabel(this, "Label5", corpo);
  Label5->SetBounds(8, 56, 160, 16);
  Label5->SetCaption("Nº Contrato");
  Edit2 = new TEdit(this, "Edit2", corpo);
  Edit2->SetBounds(8, 72, 160, 22);
  Edit2->SetCharCase(ecUpperCase);
  Edit3 = Caixa<TEdit>(this, corpo, "Edit3", "Valor Contrato", 176, 56, 120, n);
  BitBtn1 = CriaBotao(this, corpo, "Alterar", 304, 68);
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

TLancamentoContratosManutForm1::~TLancamentoContratosManutForm1() {
  if (LancamentoContratosManutForm1 == this) LancamentoContratosManutForm1 = nullptr;
}

void TLancamentoContratosManutForm1::FormShow() {
  // Without a current row the boxes stay blank and id_ keeps its value.
  if (!lista_ || !lista_->ZQyLancContratos->Active() || lista_->ZQyLancContratos->IsEmpty()) return;
  db::Query* q = lista_->ZQyLancContratos;
  id_ = q->FieldByName("ID")->AsInteger();
  Edit1->SetText(q->FieldByName("ANO")->AsString());
  Edit2->SetText(text::Trim(q->FieldByName("NUMCONTRATO")->AsString()));
  // Shown with grouped thousands; if left untouched, this same text goes back through LeNumero on
  // saving.
  Edit3->SetText(report::FormatMask("###,##0.00", q->FieldByName("VALORCONTRATO")->AsFloat()));
  ComboBox1->SetText(text::Trim(q->FieldByName("TIPOCONTRATO")->AsString()));
  MaskEdit1->SetText(convert::FormatDate(q->FieldByName("DATAINICIO")->AsDate()));
  MaskEdit2->SetText(convert::FormatDate(q->FieldByName("DATAFIM")->AsDate()));
  // Detail lines keep their own copy of the contract number, so a contract that has any may not be
  // renumbered. The disabled box still holds its text, which LeCampos needs.
  const bool detalhado = TemDetalhamento(*lista_->Conexao(), id_);
  Edit2->SetEnabled(!detalhado);
  Label5->SetEnabled(!detalhado);
  if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
}

void TLancamentoContratosManutForm1::BitBtn1Click() {
  Contrato c;
  if (!LeCampos(c, ComboBox1, Edit1, MaskEdit1, MaskEdit2, Edit2, Edit3)) return;
  // Only the ID and the common fields are filled; company and client stay at the defaults of
  // Contrato.
  c.id = id_;
  AlteraContrato(*lista_->Conexao(), c);
  // A changed start date can move the row within the list, so it is looked up again by ID.
  lista_->ReabreLista(id_);
  Close();
}

}  // namespace quinvo::editions::obrelta
