/*
 * Records one working day of an employee, from typed times to a stored entry, together with the
 * small dialogs this needs. Leaving the day box classifies the day into tipo_, and leaving the
 * lunch return box measures the times against the employee's schedule into calculo_. Lancar
 * repeats both steps on the current contents, asks for justifications and a fare where the result
 * calls for them, and passes the whole to the store. The dialogs are modal and are read through
 * Escolha or Tarifa after they close. The employee, company and connection are asked of the
 * registry form each time they are needed.
 */
#include "employees/forms/lan_horas_form.h"

#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/text/text_routines.h"
#include "employees/data/hours_store.h"
#include "employees/forms/cad_funcionarios_form.h"
#include "employees/forms/time_sheets.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"

namespace quinvo::employees {

using namespace quinvo::ui;

namespace {

// The light body panel shared by the forms here; alClient makes it take the space left by the
// title bar.
TPanel* Corpo(TForm* f) {
  auto* c = new TPanel(f, "Panel1");
  c->SetAlign(alClient);
  c->SetBevelOuter(bvNone);
  c->SetColor(RGB(249, 249, 249));
  return c;
}

// The four typed times (entry, exit, lunch out, lunch return) read in that
// order; one that cannot be read raises its conversion error.
BlocoHorario HorasDigitadas(const TMaskEdit* entrada, const TMaskEdit* saida, const TMaskEdit* saida_almoco,
                            const TMaskEdit* retorno_almoco) {
  // Braces evaluate their items from left to right, so with several bad times the first in this
  // order is the one reported. The order is also that of the BlocoHorario fields, and it differs
  // from the order of the boxes on screen.
  return {convert::ParseTime(entrada->Text(), "Horário de Entrada"), convert::ParseTime(saida->Text(), "Horário de Saída"),
          convert::ParseTime(saida_almoco->Text(), "Saída para Almoço"),
          convert::ParseTime(retorno_almoco->Text(), "Retorno do Almoço")};
}

}  // namespace

// The base of the justification dialogs. It does not call Created() itself: each derived
// constructor does so once this one has finished, and a new derived dialog must do the same.
TDialogoOpcoes::TDialogoOpcoes(TComponent* owner, std::string_view name, const std::string& titulo,
                               const std::vector<std::string>& opcoes, bool fechar)
    : TForm(owner, name, "Justificativa") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  // Each option adds 28 pixels: with three options the client height is 60 + 84 + 50 = 194, the
  // group is 108 high and the button starts at 118.
  SetClientSize(320, 60 + 28 * static_cast<int>(opcoes.size()) + 50);
  SetColor(clBlack);
  SetPadding(1);
  PanelClose = core::CriaBarraTitulo(this, this, "   " + titulo, 25, RGB(52, 135, 255)).PanelClose;
  if (PanelClose) PanelClose->SetVisible(fechar);
  auto* c = Corpo(this);
  auto* g = new TGroupBox(this, "GroupBox1", c);
  g->SetBounds(8, 4, 302, 24 + 28 * static_cast<int>(opcoes.size()));
  g->SetCaption("Tipo de Justificativa");
  for (std::size_t i = 0; i < opcoes.size(); ++i) {
    auto* r = new TRadioButton(this, "RadioButton" + std::to_string(i + 1), g);
    r->SetBounds(10, 20 + 28 * static_cast<int>(i), 280, 20);
    r->SetCaption(opcoes[i]);
    Opcoes.push_back(r);
  }
  BitBtn1 = new TButton(this, "BitBtn1", c);
  BitBtn1->SetBounds(210, 34 + 28 * static_cast<int>(opcoes.size()), 100, 30);
  BitBtn1->SetCaption("OK");
  // OK merely asks to close; OnCloseQuery decides whether the dialog may go.
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  OnShow = [this, g](TObject*) {
    // The choice is cleared on show, not on close, so the caller can still read Escolha after
    // ShowModal returns.
    for (auto* r : Opcoes) r->SetChecked(false);
    if (g->CanFocus()) g->SetFocus();
  };
  // Setting pode to false keeps the dialog open, so the rule holds for every way of closing that
  // passes through this query.
  OnCloseQuery = [this](TObject*, bool& pode) {
    pode = Escolha() >= 0;
    if (!pode) ShowMessage("É necessário selecionar uma justificativa!");
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
}

// The result is the position in the list given to the constructor, counted from 0, while the
// button names count from 1. Callers translate it by position, so reordering the options changes
// what gets stored.
int TDialogoOpcoes::Escolha() const {
  for (std::size_t i = 0; i < Opcoes.size(); ++i)
    if (Opcoes[i]->Checked()) return static_cast<int>(i);
  return -1;
}

// Lancar reads position 0 as justified and position 1 as unjustified.
TCadFuncionariosJustificativaAtrasoForm1::TCadFuncionariosJustificativaAtrasoForm1(TComponent* owner)
    : TDialogoOpcoes(owner, "CadFuncionariosJustificativaAtrasoForm1", "Justificativa",
                     {"Atraso Justificado", "Atraso Injustificado"}) {
  Created();
}

// The close box is hidden here. The order of the options must match the tipos array in Lancar.
TCadFuncionariosJustificativaForm1::TCadFuncionariosJustificativaForm1(TComponent* owner)
    : TDialogoOpcoes(owner, "CadFuncionariosJustificativaForm1", "Justificativa",
                     {"Falta Justificada", "Suspensão do Trabalho", "Falta Injustificada"}, false) {
  Created();
}

// The fares are copied into tarifas_, so the caller's list may be a temporary, as it is in Lancar.
TCadFuncionariosLancTarifasForm1::TCadFuncionariosLancTarifasForm1(
    TComponent* owner, const std::vector<std::pair<std::string, double>>& tarifas)
    : TForm(owner, "CadFuncionariosLancTarifasForm1", "Lançar Tarifas de Transporte"), tarifas_(tarifas) {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(340, 150);
  SetColor(clBlack);
  SetPadding(1);
  core::CriaBarraTitulo(this, this, "   Lançar Tarifas de Transporte", 25, RGB(52, 135, 255));
  auto* c = Corpo(this);
  auto* l = new TLabel(this, "Label1", c);
  l->SetBounds(10, 10, 300, 16);
  l->SetCaption("Selecione o valor de uma Tarifa");
  DBLookupComboBox1 = new TComboBox(this, "DBLookupComboBox1", c);
  DBLookupComboBox1->SetBounds(10, 30, 200, 22);
  // A fare is picked from the employee's list, never typed.
  DBLookupComboBox1->SetStyle(TComboBoxStyle::csDropDownList);
  // One item per fare in the same order, so the item index is also the index in tarifas_. This
  // requires the combo box to stay unsorted.
  for (const auto& [linha, valor] : tarifas_) DBLookupComboBox1->Items().Add(convert::FormatFloat(valor));
  BitBtn1 = new TButton(this, "BitBtn1", c);
  BitBtn1->SetBounds(220, 80, 100, 30);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    SetWindowState(wsNormal);
  };
  Created();
}

// Returns the stored number instead of reading the formatted text back, so rounding for display
// does not reach the debit. With nothing picked the index is negative and the result is empty; an
// empty list ends the same way.
std::optional<double> TCadFuncionariosLancTarifasForm1::Tarifa() const {
  int i = DBLookupComboBox1->ItemIndex();
  if (i < 0 || i >= static_cast<int>(tarifas_.size())) return std::nullopt;
  return tarifas_[static_cast<std::size_t>(i)].second;
}

// Builds the page and wires its events. registro is kept as a plain pointer and used by nearly
// every handler, so it must outlive this form.
TCadFuncionariosLanHorasForm1::TCadFuncionariosLanHorasForm1(TComponent* owner, TCadFuncionarios1Form1* registro)
    : TForm(owner, "CadFuncionariosLanHorasForm1", "Lançamento de Horas"), registro_(registro) {
  SetBorderStyle(bsNone);
  SetClientSize(1100, 576);  // the page area of the employee registry
  PanelBlue = new TPanel(this, "PanelBlue");
  PanelBlue->SetAlign(alTop);
  PanelBlue->SetHeight(22);
  PanelBlue->SetCaption("   Lançamento de Horas");
  PanelBlue->SetColor(RGB(52, 135, 255));
  auto* c = Corpo(this);
  // Shared by reference with rotulo to number the labels. It hands out Label1 to Label6; Label10
  // and Label11 are created by name, so the counter must stay clear of them.
  int n = 1;
  auto rotulo = [&](const std::string& t, int left, int top, int w = 160) {
    auto* l = new TLabel(this, "Label" + std::to_string(n++), c);
    l->SetBounds(left, top, w, 16);
    l->SetCaption(t);
    return l;
  };
  auto mask = [&](const char* nome, const char* t, int left, const char* m) {
    rotulo(t, left, 8);
    auto* e = new TMaskEdit(this, nome, c);
    e->SetBounds(left, 24, 110, 22);
    e->SetEditMask(m);
    return e;
  };
  // The box numbers do not follow the screen: MaskEdit3 is the exit time and stands last, while
  // MaskEdit4 and MaskEdit5 are the lunch out and return.
  MaskEdit1 = mask("MaskEdit1", "Dia de Trabalho:", 8, "!99/99/0000;1;_");
  MaskEdit2 = mask("MaskEdit2", "Horário de Entrada:", 130, "!90:00;1;_");
  MaskEdit4 = mask("MaskEdit4", "Saída para Almoço:", 252, "!90:00;1;_");
  MaskEdit5 = mask("MaskEdit5", "Retorno do Almoço:", 374, "!90:00;1;_");
  MaskEdit3 = mask("MaskEdit3", "Horário de Saída:", 496, "!90:00;1;_");
  Label10 = new TLabel(this, "Label10", c);
  Label10->SetBounds(8, 54, 400, 16);
  Label11 = new TLabel(this, "Label11", c);
  Label11->SetBounds(8, 74, 400, 16);
  Memo1 = new TMemo(this, "Memo1", c);
  Memo1->SetBounds(620, 8, 460, 80);
  Memo1->SetReadOnly(true);
  CheckBox1 = new TCheckBox(this, "CheckBox1", c);
  CheckBox1->SetBounds(8, 96, 400, 20);
  CheckBox1->SetCaption("NÃO Computar como HORA EXTRA nem ATRASO");
  rotulo("Observações", 8, 122);
  Edit1 = new TEdit(this, "Edit1", c);
  Edit1->SetBounds(8, 138, 600, 22);
  Edit1->SetCharCase(ecUpperCase);
  Edit1->SetMaxLength(255);
  BitBtn1 = new TButton(this, "BitBtn1", c);
  BitBtn1->SetBounds(620, 132, 120, 30);
  BitBtn1->SetCaption("Lançar");
  ZQyCadFuncionariosLancHoras = new db::Query(this, "ZQyCadFuncionariosLancHoras");
  auto* ds = new TDataSource(this, "DataSource1");
  ds->SetDataSet(ZQyCadFuncionariosLancHoras);
  DBGrid1 = new TDBGrid(this, "DBGrid1", c);
  DBGrid1->SetBounds(8, 172, 1080, 340);
  DBGrid1->SetDataSource(ds);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  // The first names must match columns returned by the SELECT in Reabre. Only the first item
  // spells out std::pair; the loop deduces the type of the others from it.
  for (auto [campo, titulo] :
       {std::pair{"DIATRABALHO", "Dia Trabalhado"}, {"HORAENTRADA", "Hora Entrada"}, {"HORASAIDA", "Hora Saída"},
        {"SAIDAALMOCO", "Saída Almoço"}, {"RETORNOALMOCO", "Retorno Almoço"}, {"HORASTRABALHADA", "Total Trab."},
        {"HORASALMOCO", "Total Almoço"}, {"HORASEXTRA", "Total Extra"}, {"TOTALATRASOS", "Total Atrasos"},
        {"CODEVENTO", "Cód. Evento"}, {"TIPO", "Tipo"}, {"OBSERVACOES", "Observações"}}) {
    TColumn* col = DBGrid1->Columns().Add();
    col->FieldName = campo;
    col->Title.Caption = titulo;
    col->Width = 88;
  }
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", c);
  SpeedButton1->SetBounds(8, 520, 120, 30);
  SpeedButton1->SetCaption("Excluir");
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", c);
  SpeedButton2->SetBounds(136, 520, 120, 30);
  SpeedButton2->SetCaption("Imprimir");

  // These two handlers give the user a preview; Lancar runs both methods again, so a stored day
  // does not depend on the boxes having been left in order.
  MaskEdit1->OnExit = [this](TObject*) { ClassificaDia(); };
  MaskEdit5->OnExit = [this](TObject*) { CalculaDia(); };
  BitBtn1->OnClick = [this](TObject*) { Lancar(); };
  SpeedButton1->OnClick = [this](TObject*) {
    db::Query& q = *ZQyCadFuncionariosLancHoras;
    // With the query closed or without rows there is no current entry whose IDPK could be read.
    if (!q.Active() || q.IsEmpty()) return;
    ExcluiLancamento(registro_->Conexao(), q.FieldByName("IDPK")->AsInteger());
    Reabre();
  };
  SpeedButton2->OnClick = [this](TObject*) {
    // After a report the form starts over as on show; a menu or period
    // closed without one leaves what was typed.
    if (!ImprimeLancamentos(*this, registro_->Conexao(), registro_->CodFuncionarioAtual(), registro_->Empresa()))
      return;
    Limpa();
    Reabre();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    // Limpa comes last because it ends by moving the focus to the day box.
    SetWindowState(wsNormal);
    Reabre();
    Limpa();
  };
  OnClose = [this](TObject*, TCloseAction&) {
    ZQyCadFuncionariosLancHoras->Close();
    EsvaziaRelatFunc();
  };
  Created();
}

// Asks the registry for the employee and company on each call, so the grid follows the employee
// current there. The query is closed before its connection and SQL change.
void TCadFuncionariosLanHorasForm1::Reabre() {
  db::Query& q = *ZQyCadFuncionariosLancHoras;
  q.Close();
  q.SetConnection(&registro_->Conexao());
  q.SQL = "SELECT * FROM CadFuncionariosLancHoras WHERE CodFuncionario = :Par0 AND CodEmpresa = :Par1 ORDER BY DiaTrabalho";
  q.ParamByName("Par0")->SetAsInteger(registro_->CodFuncionarioAtual());
  q.ParamByName("Par1")->SetAsInteger(registro_->Empresa());
  q.Open();
}

// Puts today in the day box but leaves tipo_ at Nenhum: the day counts as unclassified until the
// user leaves the box, which is where the focus goes, or until Lancar classifies it.
void TCadFuncionariosLanHorasForm1::Limpa() {
  Edit1->SetText("");
  MaskEdit1->SetText(convert::FormatDate(Date::Today()));
  for (auto* m : {MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5}) m->SetText("");
  Label10->SetCaption("");
  Label11->SetCaption("");
  CheckBox1->SetChecked(false);
  CheckBox1->SetVisible(false);
  Memo1->SetText("");
  tipo_ = TipoDia::Nenhum;
  calculo_ = {};
  if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
}

// Sets tipo_, which CalculaDia needs. It always clears the tick on CheckBox1, so a caller that
// wants to keep it must save it first.
void TCadFuncionariosLanHorasForm1::ClassificaDia() {
  if (MaskEdit1->IsEmpty()) {
    CheckBox1->SetChecked(false);
    CheckBox1->SetVisible(false);
    return;
  }
  // A day that cannot be read raises its conversion error; Label10 keeps
  // its text.
  const Date d = convert::ParseDate(MaskEdit1->Text(), "Dia de Trabalho");
  // The namespace is spelled out because the member of the same name would otherwise hide the
  // function that does the classifying.
  tipo_ = employees::ClassificaDia(d);
  Label10->SetCaption(TextoTipoDia(tipo_));
  CheckBox1->SetChecked(false);
  CheckBox1->SetVisible(tipo_ == TipoDia::Sabado || tipo_ == TipoDia::Domingo);
}

// Measures the typed times and shows the totals. The old result is dropped first, so an early
// return or a conversion error leaves calculo_ blank, not holding the figures of another day.
void TCadFuncionariosLanHorasForm1::CalculaDia() {
  Memo1->SetText("");
  calculo_ = {};
  if (tipo_ == TipoDia::Nenhum) return;
  for (auto* m : {MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5})
    if (m->IsEmpty()) return;
  // The four times are read in the order entry, exit, lunch out, lunch
  // return; one that cannot be read stops the computation with its error.
  const BlocoHorario dia = HorasDigitadas(MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5);
  // The order fixes the indexes used below: 0 to 3 are the Di1 columns and 4 to 7 the Sa columns,
  // each group as entry, exit, lunch out, lunch return.
  const std::vector<std::string> colunas{"HorarioEntradaDi1", "HorarioSaidaDi1", "SaidaAlmocoDi1", "RetornoAlmocoDi1",
                                         "HorarioEntradaSa",  "HorarioSaidaSa",  "SaidaAlmocoSa",  "RetornoAlmocoSa"};
  // When no employee row is found, eight empty strings stand in, so the indexes 0 to 7 remain
  // valid.
  auto v = LeFuncionario(registro_->Conexao(), registro_->CodFuncionarioAtual(), registro_->Empresa(), colunas)
               .value_or(std::vector<std::string>(8));
  auto h = [&](int i) { return convert::TryParseTime(v[static_cast<std::size_t>(i)]); };
  calculo_ = employees::CalculaDia(tipo_, dia, {h(0), h(1), h(2), h(3)}, {h(4), h(5), h(6), h(7)});
  Memo1->Lines().Add("Total de " + HorasMinutos(calculo_.trabalhado) + " horas de trabalho");
  Memo1->Lines().Add("Total de " + HorasMinutos(calculo_.almoco) + " horas de almoço");
  Memo1->Lines().Add("Total de " + HorasMinutos(calculo_.extra) + " horas de extras");
  // From here the delay decides whether CheckBox1 is shown, replacing what ClassificaDia set from
  // the day of the week.
  if (calculo_.atraso > 0) {
    Label11->SetCaption("Total de Horas em Atraso: " + HorasMinutos(calculo_.atraso));
    CheckBox1->SetVisible(true);
  } else {
    Label11->SetCaption("");
    CheckBox1->SetVisible(false);
  }
}

// Checks, measures, asks and then writes. The calls to the database before GravaLancamento just
// read or verify, and the inputs are cleared only after a successful store, so a refused entry can
// be corrected without typing it again.
void TCadFuncionariosLanHorasForm1::Lancar() {
  // Edit1 is not in the list: the remarks may stay empty.
  for (auto* m : {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5})
    if (m->IsEmpty()) {
      ShowMessage("É necessário preencher todos os campos!");
      return;
    }
  // The day decides the duplicate and balance checks; the four times are
  // read only after them. A conversion error stops the store with nothing
  // written and goes on to the application's error box.
  DiaLancado d;
  d.dia = convert::ParseDate(MaskEdit1->Text(), "Dia de Trabalho");
  db::Connection& conn = registro_->Conexao();
  const int cod = registro_->CodFuncionarioAtual(), empresa = registro_->Empresa();
  // Gravado here means that nothing stands against the entry; nothing has been stored yet.
  if (auto r = VerificaLancamento(conn, cod, empresa, d.dia); r != ResultadoLancamento::Gravado) {
    ShowMessage(MensagemLancamento(r));
    return;
  }
  d.horas = HorasDigitadas(MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5);
  // The day is measured on what the boxes hold now; measuring again must
  // not drop the user's "NÃO Computar" tick.
  const bool marcado = CheckBox1->Checked();
  // The order matters: CalculaDia returns without a result unless tipo_ is set, and ClassificaDia
  // clears the tick that is put back afterwards.
  ClassificaDia();
  CalculaDia();
  CheckBox1->SetChecked(marcado);
  d.calculo = calculo_;
  std::optional<JustificativaAtraso> atraso;
  std::optional<JustificativaFalta> falta;
  // The delay and absence questions are independent of each other; an answer not asked for stays
  // empty and is passed on like that.
  if (calculo_.atraso > 0) {
    TCadFuncionariosJustificativaAtrasoForm1 dlg(this);
    dlg.ShowModal();
    if (dlg.Escolha() >= 0)
      atraso = dlg.Escolha() == 0 ? JustificativaAtraso::Justificado : JustificativaAtraso::Injustificado;
  }
  if (calculo_.trabalhado == 0) {
    TCadFuncionariosJustificativaForm1 dlg(this);
    dlg.ShowModal();
    // Indexed by the position chosen in the dialog: the second option, "Suspensão do Trabalho",
    // gives 1 and so Suspensao.
    const JustificativaFalta tipos[] = {JustificativaFalta::Justificada, JustificativaFalta::Suspensao,
                                        JustificativaFalta::Injustificada};
    if (dlg.Escolha() >= 0) falta = tipos[dlg.Escolha()];
  }
  d.decisao = DecideDia(tipo_, calculo_, CheckBox1->Checked(), atraso, falta, LeEventos(conn));
  d.observacoes = Edit1->Text();
  // Stays empty when LeTotalPago returns false, and also when the fare dialog is closed without a
  // pick; the store receives it in either case.
  std::optional<double> tarifa;
  if (LeTotalPago(conn, cod, empresa)) {
    TCadFuncionariosLancTarifasForm1 dlg(this, TarifasFuncionario(conn, cod, empresa));
    dlg.ShowModal();
    tarifa = dlg.Tarifa();
  }
  // The store can still refuse the entry after the earlier check, so its result is tested again.
  const ResultadoLancamento r = GravaLancamento(conn, cod, empresa, d, tarifa);
  if (r != ResultadoLancamento::Gravado) {
    ShowMessage(MensagemLancamento(r));
    return;
  }
  Limpa();
  Reabre();
}

}  // namespace quinvo::employees
