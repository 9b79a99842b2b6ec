/*
 * Builds the dialogs that work on existing current-account entries: picking a new due date,
 * handling future entries, correcting one entry, and transferring entries to a bank or the free
 * ledger. The constructors create the controls and wire the handlers, while the data is loaded on
 * show, because the account, period or entry comes from the global `ContaCorrenteForm1` at that
 * moment. Handlers check the input first, then pass entry numbers or a filled structure to the
 * ledger operations over the connection of `MD`. Confirmation travels between dialogs in the
 * shared `ResultadoDialogo`, so a dialog has to reset it when it opens and its caller has to read
 * it before another dialog changes it.
 */
#include "finance/ledger/forms/conta_corrente_dialogs.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/formatar_edit.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "finance/ledger/data/ledger_operations.h"
#include "finance/ledger/forms/conta_corrente_form.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"
#include "finance/ledger/forms/conta_corrente_dialogs_internal.h"

namespace quinvo::finance {

using namespace quinvo::ui;
namespace sql = registries::sql;

using namespace conta_corrente_dialogs_internal;

namespace {

// The program's outcome of the last dialog (1 confirmed).
int& ResultadoDialogo = TMD_Comum::ResultadoDialogo;

}  // namespace

// The caller must keep this object alive after `ShowModal` returns, because the chosen date is
// handed over only as the text of `MaskEdit1`; `ResultadoDialogo` merely says whether OK was
// pressed.
TContaCorrenteProrrogarVenctosForm1::TContaCorrenteProrrogarVenctosForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteProrrogarVenctosForm1", "Prorrogar Vencimentos", "   Prorrogar Vencimentos",
                   260, 130) {
  Rotulo(this, Panel1, "Dt próx. vencto", 20, 10);
  MaskEdit1 = CaixaData(this, Panel1, "MaskEdit1", 20, 26);
  BitBtn1 = BotaoOk(this, Panel1, 150, 60);
  // Leaving the field reads its text as a date (one that cannot be read,
  // a blank one included, raises the converter's error).
  MaskEdit1->OnExit = [this](TObject*) {
    const Date d = convert::ParseDate(MaskEdit1->Text());
    // The comparison is strict, so today's date brings the message too; tomorrow is the earliest
    // date that passes.
    if (!(d > Date::Today())) {
      ShowMessage("A data do vencimento deverá ser maior que a data atual!");
      if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
    }
  };
  BitBtn1->OnClick = [this](TObject*) {
    // With a blank date OK does nothing and the dialog stays open. The result is set before
    // `Close` because the close query below reads it.
    if (DataEmBranco(MaskEdit1->EditText())) return;
    ResultadoDialogo = 1;
    Close();
  };
  OnCloseQuery = [this](TObject*, bool& pode) {
    // Only a confirmed close needs a date. Closing by other means leaves the result at 0, so the
    // user can give up with the field blank.
    if (ResultadoDialogo == 1 && DataEmBranco(MaskEdit1->EditText())) {
      ShowMessage("É necessário preencher uma data para a prorrogação!");
      pode = false;
    }
  };
  OnShow = [this](TObject*) {
    // The result is shared with other dialogs and may still hold 1 from an earlier one; without
    // this reset, closing the form without OK would look like a confirmation to the caller.
    ResultadoDialogo = 0;
    MaskEdit1->SetText("");
    if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
  };
  Created();
}

TContaCorrenteFuturosForm1::TContaCorrenteFuturosForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteFuturosForm1", "Lançamentos Futuros em Conta Corrente",
                   "   Lançamentos Futuros em Conta Corrente", 820, 460) {
  // Key preview lets the form receive F2 even while the grid has the focus.
  SetKeyPreview(true);
  ZQuery1 = new db::Query(this, "ZQuery1");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(10, 10, 800, 360);
  // Multiple selection matters here: redeeming and postponing work on the numbers gathered from
  // the selected rows.
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgEditing, dgMultiSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  ColunasGrade(DBGrid1, {{"DATALANC", "Data Lanç."}, {"DATAVENCTO", "Data Vencto"}, {"NUMDOCUMENTO", "N° Documento"},
                         {"DESCRICAO", "Descrição"}, {"DEBITO", "Débito"}, {"CREDITO", "Crédito"}});
  ButtonResgatar = new TButton(this, "ButtonResgatar", Panel1);
  ButtonResgatar->SetCaption("Resgatar Lançamentos");
  ButtonResgatar->SetBounds(10, 380, 180, 30);
  ButtonExcluir = new TButton(this, "ButtonExcluir", Panel1);
  ButtonExcluir->SetCaption("Excluir");
  ButtonExcluir->SetBounds(200, 380, 100, 30);
  PanelStatus = new TPanel(this, "PanelStatus", this);
  PanelStatus->SetAlign(alBottom);
  PanelStatus->SetHeight(22);
  PanelStatus->SetAlignment(taLeftJustify);
  PanelStatus->SetCaption("   F2 = Prorrogar Data de Vencimento   |");
  ButtonResgatar->OnClick = [this](TObject*) { Resgatar(); };
  ButtonExcluir->OnClick = [this](TObject*) { Excluir(); };
  // F2 is the way into postponement, which has no button; the status panel is where the user
  // learns of it.
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F2) Prorrogar();
  };
  OnShow = [this](TObject*) { Lista(); };
  OnClose = [this](TObject*, TCloseAction&) { ZQuery1->Close(); };
  Created();
}

// Loads the future entries of the account chosen in the main window. It also runs after a deletion
// or a postponement, and its first step puts the shared result back to 0, so a date confirmed in
// the postponement dialog is not mistaken for a redemption by this one.
void TContaCorrenteFuturosForm1::Lista() {
  ResultadoDialogo = 0;
  TContaCorrenteForm1* cc = ContaCorrenteForm1;
  auto r = cc ? cc->RazaoEscolhida() : std::nullopt;
  if (!r || !MD) return;
  Abre(ZQuery1, SqlFuturos(cc->EmpresaAtual(), *r));
}

void TContaCorrenteFuturosForm1::Resgatar() {
  // A query that never opened, for instance because no account was chosen, counts as an empty
  // selection and ends in the message below instead of a read from a closed query.
  const auto numeros = ZQuery1->Active() ? Selecionados(DBGrid1, ZQuery1) : std::vector<int>{};
  if (numeros.empty()) {
    ShowMessage("É necessário selecionar um lançamento para ser resgatado!");
    return;
  }
  TContaCorrenteForm1* cc = ContaCorrenteForm1;
  auto r = cc ? cc->RazaoEscolhida() : std::nullopt;
  if (!r) return;
  // The window's listing on the first entry of the company due when the
  // future entry under the cursor is, else on its first entry.
  const db::Value vencimento = ZQuery1->FieldByName("DataVencto")->AsVariant();
  if (cc->ZQuery1->Active() &&
      !cc->ZQuery1->Locate("CodEmpresa;DataVencto", std::vector<db::Value>{cc->EmpresaAtual(), vencimento}))
    cc->ZQuery1->First();
  // The due date has to be read and the main listing positioned before this call and the close,
  // while the future list is still open on the row under the cursor.
  ResgatarFuturos(*MD->ZConnection1, cc->EmpresaAtual(), *r, numeros);
  // Redemption is the step here that leaves 1 behind when the form closes, and closing the query
  // on the way out does not alter it.
  ResultadoDialogo = 1;
  Close();
}

// Deletes the single entry under the cursor, whatever other rows are selected, unlike `Resgatar`
// and `Prorrogar`, which take the whole selection.
void TContaCorrenteFuturosForm1::Excluir() {
  // The question comes first; with no row under the cursor there is nothing
  // to delete and the list is reloaded all the same.
  if (!Confirmacao("Confirma a exclusão do lançamento selecionado?")) return;
  // A row can be here only if `Lista` got past its own check of `MD`, which is why `MD` is used
  // without another test.
  if (ZQuery1->Active() && !ZQuery1->IsEmpty())
    ExcluirFuturo(*MD->ZConnection1, CodEmpresaAtual, ZQuery1->FieldByName("NumLancamento")->AsInteger());
  Lista();
}

void TContaCorrenteFuturosForm1::Prorrogar() {
  // With nothing listed, F2 ends here and the date dialog is not shown.
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  // The dialog has no owner, so this pointer alone frees it, at the end of the method and after
  // its date has been read.
  std::unique_ptr<TContaCorrenteProrrogarVenctosForm1> d(new TContaCorrenteProrrogarVenctosForm1(nullptr));
  d->ShowModal();
  if (ResultadoDialogo != 1) return;
  // The selection is read after the date is confirmed; the dialog does not touch this form's grid
  // or query, so the marked rows are still the ones the user chose.
  const auto numeros = Selecionados(DBGrid1, ZQuery1);
  if (numeros.empty()) {
    ShowMessage("É necessário selecionar um ou mais lançamentos para serem resgatados!");
    return;
  }
  // The date is converted again from the text, since the dialog keeps no converted value.
  ProrrogarFuturos(*MD->ZConnection1, CodEmpresaAtual, numeros, convert::ParseDate(d->MaskEdit1->Text()));
  Lista();
}

// ---------------------------------------------------------------- maintenance

TContaCorrenteManutForm1::TContaCorrenteManutForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteManutForm1", "Manutenção de Lançamentos", "   Manutenção de Lançamentos", 640,
                   420) {
  // Puts a label at `y` and its box 16 pixels lower. The document number, given y = 8, therefore
  // has its box at 24, level with the date boxes placed directly at 24.
  auto caixa = [this](const char* nome, const char* rotulo, int x, int y, int w) {
    Rotulo(this, Panel1, rotulo, x, y, w);
    auto* e = new TEdit(this, nome, Panel1);
    e->SetBounds(x, y + 16, w, 24);
    e->SetCharCase(ecUpperCase);
    return e;
  };
  Rotulo(this, Panel1, "Data Lanç.", 12, 8);
  MaskEdit1 = CaixaData(this, Panel1, "MaskEdit1", 12, 24);
  Rotulo(this, Panel1, "Data Vencto", 122, 8);
  MaskEdit2 = CaixaData(this, Panel1, "MaskEdit2", 122, 24);
  Edit1 = caixa("Edit1", "Nro. Documento", 232, 8, 180);
  Edit2 = caixa("Edit2", "Descrição", 12, 54, 400);
  Rotulo(this, Panel1, "Histórico", 420, 54);
  ComboBox1 = new TComboBox(this, "ComboBox1", Panel1);
  ComboBox1->SetBounds(420, 70, 200, 24);
  ComboBox1->SetCharCase(ecUpperCase);
  for (auto h : kHistoricos) ComboBox1->Items().Add(std::string(h));
  Edit3 = caixa("Edit3", "Valor", 12, 100, 120);
  Rotulo(this, Panel1, "Data Pagto", 142, 100);
  MaskEdit3 = CaixaData(this, Panel1, "MaskEdit3", 142, 116);
  // This date is optional, unlike the other two: `Corrigir` reads a blank one as no payment date.
  MaskEdit3->SetEditMask("!99/99/9999;1;_");
  Edit4 = caixa("Edit4", "Valor Pagto", 252, 100, 120);
  Edit5 = caixa("Edit5", "Acréscimos", 382, 100, 120);
  CheckBox1 = new TCheckBox(this, "CheckBox1", Panel1);
  CheckBox1->SetCaption("Pagto Confirmado?");
  CheckBox1->SetBounds(12, 150, 200, 20);
  CheckBox2 = new TCheckBox(this, "CheckBox2", Panel1);
  CheckBox2->SetCaption("Lançamento PAGO?");
  CheckBox2->SetBounds(220, 150, 200, 20);
  ZQyPlano = new db::Query(this, "ZQyPlano");
  DataSourcePlano = new db::DataSource(this, "DataSourcePlano");
  DataSourcePlano->SetDataSet(ZQyPlano);
  DataSourceClientes = new db::DataSource(this, "DataSourceClientes");
  DataSourceFornecedores = new db::DataSource(this, "DataSourceFornecedores");
  // Builds a lookup box whose key goes to the entry and whose list field is what the user sees,
  // with an "X" button beside it to remove the link.
  auto busca = [this](const char* nome, const char* rotulo, int y, db::DataSource* fonte, const char* chave,
                      const char* campo, int largura) {
    Rotulo(this, Panel1, rotulo, 12, y, 300);
    auto* l = new TDBLookupComboBox(this, nome, Panel1);
    l->SetBounds(12, y + 16, largura, 24);
    l->SetListSource(fonte);
    l->SetKeyField(chave);
    l->SetListField(campo);
    // The wheel over the focused box moves its choice as the arrow keys do.
    WheelMovesFocusedChoice(l);
    auto* limpa = new TSpeedButton(this, std::string("Limpa") + nome, Panel1);
    limpa->SetCaption("X");
    limpa->SetBounds(16 + largura, y + 16, 26, 24);
    // The test against `DBLookupComboBox1` runs at click time, when that member has been assigned;
    // while `busca` is still building the box it has not. The chart code in `Edit6` belongs to the
    // first box alone, so clearing a client or supplier leaves it in place.
    limpa->OnClick = [this, l](TObject*) {
      l->SetKeyValue(db::Value());
      if (l == DBLookupComboBox1) Edit6->Clear();
    };
    return l;
  };
  DBLookupComboBox1 = busca("DBLookupComboBox1", "Plano de Contas", 176, DataSourcePlano, "IDPC", "DESCRICAO", 380);
  Edit6 = new TEdit(this, "Edit6", Panel1);
  Edit6->SetBounds(430, 192, 160, 24);
  Edit6->SetReadOnly(true);
  DBLookupComboBox2 =
      busca("DBLookupComboBox2", "Associar um Cliente", 222, DataSourceClientes, "CodCliente", "Nome", 560);
  DBLookupComboBox3 = busca("DBLookupComboBox3", "Associar um Fornecedor", 268, DataSourceFornecedores,
                            "CodFornecedor", "Nome", 560);
  BitBtn1 = BotaoOk(this, Panel1, 530, 330, "Corrigir");

  // Every change, typed or filled, is shown as money; the texts set here
  // change the box again, which must not format it a second time.
  auto formatando = std::make_shared<bool>(false);
  // The three boxes share one flag, held by a shared pointer because the handlers outlive the
  // constructor. While one box is being formatted, a change in another is not formatted either.
  for (TEdit* e : {Edit3, Edit4, Edit5})
    e->OnChange = [this, e, formatando](TObject*) {
      if (*formatando) return;
      *formatando = true;
      // The destructor lowers the flag on every way out, an exception included; a flag left raised
      // would stop the formatting of all three boxes for as long as the form lives.
      struct Fim {
        bool& f;
        ~Fim() { f = false; }
      } fim{*formatando};
      core::FormatarEdit(e, core::tfDinheiro);
      // An emptied paid amount turns into "0,00". The other two boxes may stay empty: `Corrigir`
      // then reads the additions as 0 and refuses the value.
      if (e == Edit4 && e->Text().empty()) e->SetText("0,00");
    };
  ComboBox1->OnExit = [this](TObject*) {
    // The history as typed: a text with blanks around it is no listed history.
    const std::string h = ComboBox1->Text();
    if (h == "PAGO NO VENCTO" || h == "PAGO À VISTA") {
      MaskEdit3->SetText(MaskEdit2->Text());
      Edit4->SetText(Edit5->Text());
      Edit5->SetText("0,00");
    }
    if (h == "PAGTO ANTECIPADO") CheckBox2->SetChecked(true);
    // `HistoricoMarcaPago` may give no answer, and the tick then stays as it is. Coming last, an
    // answer overrides the tick set just above.
    if (auto marca = HistoricoMarcaPago(h)) CheckBox2->SetChecked(*marca);
  };
  CheckBox2->OnClick = [this](TObject*) {
    // Only a tick the user gives with no history asks for one.
    if (!CheckBox2->Focused() || !CheckBox2->Checked() || !ComboBox1->Text().empty()) return;
    ShowMessage("É necessário justificar um histórico!");
    if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
  };
  // Shows the chart code of the picked row. A null key or a closed chart query gives an empty
  // text, so no code of an earlier pick remains.
  DBLookupComboBox1->OnClick = [this](TObject*) {
    const db::Value k = DBLookupComboBox1->KeyValue();
    Edit6->SetText(k.IsNull() || !ZQyPlano->Active() ? std::string()
                                                      : sql::Text(ZQyPlano->Lookup("IDPC", k, "CODIGO")));
  };
  // A pick by the user links the entry to a client or a supplier, not both, so choosing here
  // empties the other box. The null test matters: without it, a click that leaves this box empty
  // would wipe the supplier as well.
  DBLookupComboBox2->OnClick = [this](TObject*) {
    if (!DBLookupComboBox2->KeyValue().IsNull()) DBLookupComboBox3->SetKeyValue(db::Value());
  };
  DBLookupComboBox3->OnClick = [this](TObject*) {
    if (!DBLookupComboBox3->KeyValue().IsNull()) DBLookupComboBox2->SetKeyValue(db::Value());
  };
  BitBtn1->OnClick = [this](TObject*) { Corrigir(); };
  OnShow = [this](TObject*) { Preenche(); };
  // Only the chart query belongs to this form. The client and supplier lists come from queries of
  // `MD`, so they are left open.
  OnClose = [this](TObject*, TCloseAction&) { ZQyPlano->Close(); };
  Created();
}

// Fills the form from the current row of the main window's listing. Links and the paid tick are
// cleared first, so that those of the entry shown before do not carry over when the new one has
// none.
void TContaCorrenteManutForm1::Preenche() {
  Edit6->Clear();
  for (TDBLookupComboBox* l : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3}) l->SetKeyValue(db::Value());
  CheckBox2->SetChecked(false);
  TContaCorrenteForm1* cc = ContaCorrenteForm1;
  if (!cc || !MD) return;
  DataSourceClientes->SetDataSet(MD->ZQuery6);
  DataSourceFornecedores->SetDataSet(MD->ZQuery7);
  // With an empty listing there is no entry to show, but the three lists are
  // loaded and bound all the same.
  db::Query& q = *cc->ZQuery1;
  const bool ha_lancamento = q.Active() && !q.IsEmpty();
  auto v = [&](const char* campo) { return ha_lancamento ? q.FieldByName(campo)->AsVariant() : db::Value(); };
  // A null amount counts as 0, so the comparisons below need no null test of their own.
  auto valor = [&](const char* campo) { return v(campo).IsNull() ? 0.0 : v(campo).ToDouble(); };
  auto dinheiro = [](double x) { return number::FixedDecimal(x, 2, ','); };
  if (ha_lancamento) {
    num_lancamento_ = q.FieldByName("NumLancamento")->AsInteger();
    Edit1->SetText(q.FieldByName("NumDocumento")->AsString());
    Edit2->SetText(q.FieldByName("Descricao")->AsString());
    // The single value box serves both sides: a debit of 0 and a credit of 150.5 show "150,50". If
    // both were positive the credit would stay, being written last. The 0.001 margin treats tiny
    // floating-point remainders as zero.
    if (valor("Debito") > 0.001) Edit3->SetText(dinheiro(valor("Debito")));
    if (valor("Credito") > 0.001) Edit3->SetText(dinheiro(valor("Credito")));
    Edit4->SetText(valor("ValorPagto") > 0.001 ? dinheiro(valor("ValorPagto")) : "0,00");
    Edit5->SetText(valor("Acrescimos") > 0.001 ? dinheiro(valor("Acrescimos")) : "0,00");
    const std::string confirmado = q.FieldByName("Confirmado")->AsString(), pago = q.FieldByName("Pago")->AsString();
    if (confirmado == "S" || confirmado == "N") CheckBox1->SetChecked(confirmado == "S");
    // Only "S" and "N" are taken as answers; with anything else the paid tick keeps the unticked
    // state set at the start.
    if (pago == "S" || pago == "N") CheckBox2->SetChecked(pago == "S");
    MaskEdit1->SetText(q.FieldByName("DataLanc")->AsString());
    MaskEdit2->SetText(q.FieldByName("DataVencto")->AsString());
    MaskEdit3->SetText(q.FieldByName("DataPagto")->AsString());
    ComboBox1->SetText(q.FieldByName("Historico")->AsString());
  }
  std::string s = "SELECT IDPC, CODIGO, DESCRICAO, TIPO FROM CadCodPlanoContas";
  // In the expense and revenue modes the chart is narrowed to rows of type D or C. In other modes
  // it is loaded whole and without a set order.
  if (cc->Modo() == ModoExibicao::Despesas) s += " WHERE Tipo = 'D' ORDER BY Codigo";
  if (cc->Modo() == ModoExibicao::Receitas) s += " WHERE Tipo = 'C' ORDER BY Codigo";
  Abre(ZQyPlano, {s, {}});
  // The chart must be open before this point, because both the code and the name shown for the key
  // come from its rows.
  if (!ZQyPlano->IsEmpty() && !v("IdPC").IsNull()) {
    Edit6->SetText(sql::Text(ZQyPlano->Lookup("IDPC", v("IdPC"), "CODIGO")));
    DBLookupComboBox1->SetKeyValue(v("IdPC"));
  }
  // Both links are set exactly as stored. With no entry, `v` gives null and the boxes are emptied.
  DBLookupComboBox2->SetKeyValue(v("NumeroCli"));
  DBLookupComboBox3->SetKeyValue(v("CodFornecedor"));
  if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
}

void TContaCorrenteManutForm1::Corrigir() {
  // A blank date, an empty description or a value whose text does not sort
  // after "0,001" (a text comparison: "0,00" and "-..." fail) is refused; a
  // filled date that is no date raises the converter's error.
  if (DataEmBranco(MaskEdit1->EditText()) || DataEmBranco(MaskEdit2->EditText()) || Edit2->Text().empty() ||
      !(Edit3->Text() > std::string("0,001"))) {
    ShowMessage("É necessário preencher todos os campos!");
    return;
  }
  // The entry is re-read by its number alone into the shared ledger query,
  // which stays on the corrected entry; the receivable query is left closed.
  // An entry gone is told before any field is read as a date or an amount.
  db::Query* lancamento = MD_Tb ? MD_Tb->ZQyContaCorrente : nullptr;
  // Without the shared data module there is nothing to re-read, so the answer is true and the
  // correction goes ahead; `CorrigirLancamento` then has to report a missing entry itself.
  auto rele = [&] {
    if (!lancamento) return true;
    lancamento->Close();
    lancamento->SQL = "SELECT * FROM ContaCorrente WHERE NumLancamento = :NumLancamento";
    lancamento->ParamByName("NumLancamento")->SetValue(num_lancamento_);
    lancamento->Open();
    return !lancamento->IsEmpty();
  };
  const char* kNaoEncontrado =
      "O sistema não foi capaz de encontrar o lançamento correspondente para fazer a correção!";
  if (!rele()) {
    ShowMessage(kNaoEncontrado);
    return;
  }
  Correcao k;
  k.empresa = CodEmpresaAtual;
  k.num_lancamento = num_lancamento_;
  k.DataLanc = convert::ParseDate(MaskEdit1->Text());
  k.DataVencto = convert::ParseDate(MaskEdit2->Text());
  // A blank payment date leaves the field of `k` unset instead of reaching the converter, which
  // would raise an error.
  if (!DataEmBranco(MaskEdit3->EditText())) k.DataPagto = convert::ParseDate(MaskEdit3->Text());
  k.NumDocumento = Edit1->Text();
  k.Descricao = Edit2->Text();
  k.Historico = ComboBox1->Text();
  k.Valor = TextoParaDecimal(Edit3->Text(), 2);
  // An empty box is read as "0" because the conversion is given a number in every case; the 2 asks
  // for two decimal places.
  k.ValorPagto = TextoParaDecimal(Edit4->Text().empty() ? "0" : Edit4->Text(), 2);
  k.Acrescimos = TextoParaDecimal(Edit5->Text().empty() ? "0" : Edit5->Text(), 2);
  k.Confirmado = CheckBox1->Checked();
  k.Pago = CheckBox2->Checked();
  // The key of the row the box shows; a box showing nothing (its key not in
  // the list: a chart row of the other kind, a client or supplier deleted)
  // clears the link.
  auto chave = [](TDBLookupComboBox* b) -> std::optional<int> {
    // Both tests are needed: a key can be set while no row of the list matches it, and the index
    // is negative then.
    if (b->ItemIndex() < 0 || b->KeyValue().IsNull()) return std::nullopt;
    return static_cast<int>(b->KeyValue().ToInt64());
  };
  k.IdPC = chave(DBLookupComboBox1);
  k.NumeroCli = chave(DBLookupComboBox2);
  k.CodFornecedor = chave(DBLookupComboBox3);
  k.usuario = UsuarioLogado;
  k.computador = NomeComputador();
  // The entry may have been deleted between the re-read above and this write, so a failure here
  // gives the same message and keeps the form open with what was typed.
  if (!CorrigirLancamento(*MD->ZConnection1, k)) {
    ShowMessage(kNaoEncontrado);
    return;
  }
  // Read a second time so that the shared query holds the values just saved, not those from before
  // the correction.
  rele();
  if (MD_Tb) MD_Tb->ZQyCtrlFaturamento->Close();
  Close();
}

// ---------------------------------------------------------------- transfer

TContaCorrenteTransfLancForm1::TContaCorrenteTransfLancForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteTransfLancForm1", "Transferir Lançamentos de Conta Corrente",
                   "   Transferir Lançamentos de Conta Corrente", 900, 560) {
  SetKeyPreview(true);
  ZQuery1 = new db::Query(this, "ZQuery1");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DataSourceBancos = new db::DataSource(this, "DataSourceBancos");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(10, 10, 880, 300);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgMultiSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  ColunasGrade(DBGrid1, {{"DATALANC", "Data Lanç."}, {"DATAVENCTO", "Data Vencto"}, {"DATAPAGTO", "Data Pagto"},
                         {"NUMDOCUMENTO", "N° Documento"}, {"DESCRICAO", "Descrição"}, {"DEBITO", "Débito"},
                         {"CREDITO", "Crédito"}});
  Label1 = Rotulo(this, Panel1, "", 10, 316, 400);
  Label2 = Rotulo(this, Panel1, "", 10, 334, 300);
  Label3 = Rotulo(this, Panel1, "", 320, 334, 300);
  Label4 = Rotulo(this, Panel1, "SALDO INICIAL + CRÉDITO - DÉBITO = SALDO FINAL", 10, 352, 400);
  Label5 = Rotulo(this, Panel1, "", 420, 352, 200);
  auto* tipo = GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
  tipo->SetCaption("TIPO DE LANÇAMENTO");
  tipo->SetBounds(10, 376, 300, 110);
  RadioButtonBanco = Opcao(this, tipo, "RadioButtonBanco", "Lançamento por Banco", 10, 18, 280);
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", tipo);
  DBLookupComboBox1->SetBounds(10, 42, 280, 24);
  DBLookupComboBox1->SetListSource(DataSourceBancos);
  DBLookupComboBox1->SetKeyField("NumBanco");
  DBLookupComboBox1->SetListField("Banco");
  RadioButtonLivre = Opcao(this, tipo, "RadioButtonLivre", "Lançamento Livre", 10, 74, 280);
  auto* para = new TGroupBox(this, "GroupBox2", Panel1);
  para->SetCaption("TRANSFERIR PARA");
  para->SetBounds(320, 376, 260, 70);
  Rotulo(this, para, "Mês desejado", 10, 16, 110);
  ComboBoxMes = new TComboBox(this, "ComboBoxMes", para);
  ComboBoxMes->SetBounds(10, 34, 100, 24);
  // Months are listed with two digits, "01" to "12", and the chosen text itself is passed on to
  // the transfer.
  for (int m = 1; m <= 12; ++m) ComboBoxMes->Items().Add((m < 10 ? "0" : "") + std::to_string(m));
  Rotulo(this, para, "Ano desejado", 130, 16, 110);
  ComboBoxAno = new TComboBox(this, "ComboBoxAno", para);
  ComboBoxAno->SetBounds(130, 34, 110, 24);
  for (int a = 2018; a <= 2030; ++a) ComboBoxAno->Items().Add(std::to_string(a));
  auto* antec = new TGroupBox(this, "GroupBox3", Panel1);
  antec->SetCaption("ANTECIPAÇÃO CRÉDITO");
  antec->SetBounds(590, 376, 300, 70);
  Rotulo(this, antec, "% para Antecipação", 10, 16);
  EditPercentual = new TEdit(this, "EditPercentual", antec);
  EditPercentual->SetBounds(10, 34, 120, 24);
  CheckBoxFuturo = new TCheckBox(this, "CheckBoxFuturo", Panel1);
  CheckBoxFuturo->SetCaption("Lançar para lançamentos futuros");
  CheckBoxFuturo->SetBounds(320, 456, 280, 20);
  CheckBoxPago = new TCheckBox(this, "CheckBoxPago", Panel1);
  CheckBoxPago->SetCaption("Transferir Lançamento(s) PAGO?");
  CheckBoxPago->SetBounds(320, 478, 280, 20);
  BitBtn1 = BotaoOk(this, Panel1, 800, 470);
  auto* status = new TPanel(this, "PanelStatus", this);
  status->SetAlign(alBottom);
  status->SetHeight(22);
  status->SetAlignment(taLeftJustify);
  status->SetCaption("   F7 = Limpar Formulário   |");
  // Choosing a kind of destination drops any bank picked before. The bank table is opened for this
  // kind and closed for the free ledger, which leaves the lookup box without rows to pick from.
  RadioButtonBanco->OnClick = [this](TObject*) {
    DBLookupComboBox1->SetKeyValue(db::Value());
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadBancos->Open();
  };
  RadioButtonLivre->OnClick = [this](TObject*) {
    DBLookupComboBox1->SetKeyValue(db::Value());
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadBancos->Close();
  };
  BitBtn1->OnClick = [this](TObject*) { Ok(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F7) Prepara();
  };
  OnShow = [this](TObject*) {
    if (MD_Tb_Cad) DataSourceBancos->SetDataSet(MD_Tb_Cad->ZTbCadBancos);
    Prepara();
  };
  OnClose = [this](TObject*, TCloseAction&) {
    ZQuery1->Close();
    // The bank table belongs to the shared data module, and choosing the free ledger closes it, so
    // it is opened again before the dialog goes away.
    if (MD_Tb_Cad && !MD_Tb_Cad->ZTbCadBancos->Active()) MD_Tb_Cad->ZTbCadBancos->Open();
  };
  Created();
  // Centred on the screen, 14 pixels above the vertical centre.
  SetPosition(poDesigned);
  // On a work area of 1920 by 1040 starting at 0, a form of 900 by 560 gets left (1920 - 900) / 2
  // = 510 and top (1040 - 560) / 2 - 14 = 226.
  SetLeft(Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - Width()) / 2);
  SetTop(Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - Height()) / 2 - 14);
}

// Brings the form to its starting state on show, on F7 and after a transfer. The listing is loaded
// only when the main window has both an account and a period chosen.
void TContaCorrenteTransfLancForm1::Prepara() {
  EditPercentual->Clear();
  ComboBoxMes->SetText("");
  ComboBoxAno->SetText("");
  for (TLabel* l : {Label1, Label2, Label3, Label5}) l->SetCaption("");
  CheckBoxFuturo->SetChecked(false);
  CheckBoxPago->SetChecked(false);
  RadioButtonBanco->SetChecked(false);
  RadioButtonLivre->SetChecked(false);
  DBLookupComboBox1->SetKeyValue(db::Value());
  TContaCorrenteForm1* cc = ContaCorrenteForm1;
  auto r = cc ? cc->RazaoEscolhida() : std::nullopt;
  auto p = cc ? cc->PeriodoAtual() : std::nullopt;
  if (r && p) ListaTransferiveis(*cc, *r, *p);
  // The focus on the group of the destination's kind.
  if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
}

void TContaCorrenteTransfLancForm1::ListaTransferiveis(TContaCorrenteForm1& cc, const Razao& r,
                                                       const std::pair<Date, Date>& periodo) {
  // The rows follow the order chosen in the main window, whose list index is passed along, so both
  // listings can be compared line by line.
  Abre(ZQuery1, SqlTransferiveis(cc.EmpresaAtual(), r.NumBanco, periodo.first, periodo.second, cc.ComboBoxOrdem->ItemIndex()));
  Label1->SetCaption(cc.LabelSaldo->Caption());
  double debitos = 0, creditos = 0, saldo = 0;
  for (ZQuery1->First(); !ZQuery1->Eof(); ZQuery1->Next()) {
    debitos = AplicaLancamento(debitos, 0, ZQuery1->FieldByName("Debito")->AsFloat());
    creditos = AplicaLancamento(creditos, 0, ZQuery1->FieldByName("Credito")->AsFloat());
    // Overwritten on each row, so the final balance shown is the `Saldo` of the last one and is
    // not worked out from the two totals. With no rows it stays 0.
    saldo = ZQuery1->FieldByName("Saldo")->AsFloat();
    // Lets the window handle its pending messages between rows, so it keeps repainting during a
    // long list.
    Application->ProcessMessages();
  }
  Label2->SetCaption("Total de Débitos R$ " + FormataValor(debitos));
  Label3->SetCaption("Total de Créditos R$ " + FormataValor(creditos));
  Label5->SetCaption("R$ " + FormataValor(saldo));
}

void TContaCorrenteTransfLancForm1::Ok() {
  // A picked bank is enough by itself, even with neither radio button ticked. A missing
  // destination, month or year ends the method without a message; only an empty selection is
  // explained to the user.
  const bool destino = RadioButtonLivre->Checked() || !DBLookupComboBox1->KeyValue().IsNull();
  if (!destino || text::Trim(ComboBoxMes->Text()).empty() || text::Trim(ComboBoxAno->Text()).empty()) return;
  const auto numeros = ZQuery1->Active() ? Selecionados(DBGrid1, ZQuery1) : std::vector<int>{};
  if (numeros.empty()) {
    ShowMessage("É necessário selecionar um lançamento para ser transferido!");
    return;
  }
  Transferencia t;
  t.empresa = CodEmpresaAtual;
  // The free ledger is tested first and so wins over any key in the bank box. A bank is looked up
  // again by its number, and one no longer registered stops the transfer before anything is moved.
  if (RadioButtonLivre->Checked()) {
    t.destino = Razao::Livre();
  } else if (auto b = BancoCadastrado(*MD->ZConnection1, static_cast<int>(DBLookupComboBox1->KeyValue().ToInt64()))) {
    t.destino = *b;
  } else {
    return;
  }
  t.mes_texto = ComboBoxMes->Text();
  t.ano_texto = ComboBoxAno->Text();
  t.futuro = CheckBoxFuturo->Checked();
  t.pago = CheckBoxPago->Checked();
  // An unreadable percentage raises the converter's error (nothing moved:
  // the transfer is one transaction).
  if (!EditPercentual->Text().empty()) t.percentual = convert::ParseFloat(EditPercentual->Text());
  t.hoje = Date::Today();
  TransferirLancamentos(*MD->ZConnection1, t, numeros);
  // The dialog stays open: the choices are cleared and the list and totals reloaded, ready for
  // another transfer.
  Prepara();
}

// ---------------------------------------------------------------- accumulated

}  // namespace quinvo::finance
