/*
 * Implements the two dialogs that turn screen choices into ledger reports: one for the chart of
 * accounts, one for the current account. Each checks its choices in Ok, copies them into option
 * and selection structures, and hands these to report routines together with callbacks that fetch
 * or store rows when the routine asks for them. The printing engines, several queries and the bank
 * table are shared through data modules, so statements are set again before use and a failed job
 * is abandoned. The chart dialog also keeps temporary work rows inside a transaction that lasts
 * for one run. The account dialog publishes its running report through relatorio_, which the
 * selection methods need and which is valid only while Ok runs.
 */
#include <exception>
#include <optional>
#include <set>
#include <tuple>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "finance/ledger/account_reports.h"
#include "finance/ledger/chart_reports.h"
#include "finance/ledger/data/account_report_data.h"
#include "finance/ledger/data/chart_report_data.h"
#include "finance/ledger/forms/conta_corrente_dialogs.h"
#include "finance/ledger/forms/conta_corrente_form.h"
#include "core/tabledata/table_modules.h"
#include "finance/ledger/ledger_rules.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/convert.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"

namespace quinvo::finance {

using namespace quinvo::ui;

namespace {

// Buttons of one question share a group box as their parent, while the form passed as `dono` owns
// them all.
TRadioButton* Opcao(TComponent* dono, TWinControl* pai, const char* nome, const char* texto, int x, int y, int w) {
  auto* r = new TRadioButton(dono, nome, pai);
  r->SetCaption(texto);
  r->SetBounds(x, y, w, 20);
  return r;
}

// Groups have a fixed left edge and width, so a caller gives only the vertical position and height
// and has to keep the boxes from overlapping.
TGroupBox* Grupo(TComponent* dono, TWinControl* pai, const char* texto, int y, int h) {
  auto* g = new TGroupBox(dono, "", pai);
  g->SetCaption(texto);
  g->SetBounds(10, y, 480, h);
  return g;
}

}  // namespace

TContaCorrenteMenuImpPCForm1::TContaCorrenteMenuImpPCForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteMenuImpPCForm1", "Menu Relat. Plano de Contas",
                   "   Relatório de Plano de Contas", 500, 430) {
  auto* periodo = Grupo(this, Panel1, "PERÍODO", 6, 70);
  auto rotulo = [this](TWinControl* pai, const char* texto, int x, int y) {
    auto* l = new TLabel(this, "", pai);
    l->SetBounds(x, y, 100, 16);
    l->SetCaption(texto);
  };
  rotulo(periodo, "Período de", 10, 16);
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", periodo);
  // The second part of the mask keeps the slashes in the text, so the date converter receives day,
  // month and year already separated.
  MaskEdit1->SetEditMask("!99/99/0000;1;_");
  MaskEdit1->SetBounds(10, 34, 100, 24);
  rotulo(periodo, "até", 120, 16);
  MaskEdit2 = new TMaskEdit(this, "MaskEdit2", periodo);
  MaskEdit2->SetEditMask("!99/99/0000;1;_");
  MaskEdit2->SetBounds(120, 34, 100, 24);
  CheckBoxDataPagto = new TCheckBox(this, "CheckBoxDataPagto", periodo);
  CheckBoxDataPagto->SetCaption("Utilizar Data Pagto");
  CheckBoxDataPagto->SetBounds(240, 36, 200, 20);
  auto* tipo = Grupo(this, Panel1, "TIPO DE LANÇAMENTO", 80, 46);
  RadioButtonDebitos = Opcao(this, tipo, "RadioButtonDebitos", "Débitos", 10, 18, 100);
  RadioButtonCreditos = Opcao(this, tipo, "RadioButtonCreditos", "Créditos", 120, 18, 100);
  CheckBoxTodosLanc = new TCheckBox(this, "CheckBoxTodosLanc", tipo);
  CheckBoxTodosLanc->SetCaption("Todos os lançamentos");
  CheckBoxTodosLanc->SetBounds(240, 18, 220, 20);
  auto* mov = Grupo(this, Panel1, "TIPO DE MOVIMENTO", 130, 76);
  RadioButtonTodosMov = Opcao(this, mov, "RadioButtonTodosMov", "Todos", 10, 18, 100);
  RadioButtonSelecionado = Opcao(this, mov, "RadioButtonSelecionado", "Selecionado", 120, 18, 120);
  ZQyPlano = new db::Query(this, "ZQyPlano");
  DataSourcePlano = new db::DataSource(this, "DataSourcePlano");
  DataSourcePlano->SetDataSet(ZQyPlano);
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", mov);
  DBLookupComboBox1->SetBounds(10, 44, 460, 24);
  DBLookupComboBox1->SetListSource(DataSourcePlano);
  // The value behind a choice is IdPC, which Ok stores as the selected movement; the description
  // is only what the user sees.
  DBLookupComboBox1->SetKeyField("IdPC");
  DBLookupComboBox1->SetListField("Descricao");
  auto* rel = Grupo(this, Panel1, "TIPO DE RELATÓRIO", 210, 46);
  RadioButtonTipoMov = Opcao(this, rel, "RadioButtonTipoMov", "Por Tipo de Movimento", 10, 18, 170);
  RadioButtonPorDia = Opcao(this, rel, "RadioButtonPorDia", "Por Dia", 190, 18, 100);
  RadioButtonSemanal = Opcao(this, rel, "RadioButtonSemanal", "Resumo Semanal", 300, 18, 160);
  auto* hist = Grupo(this, Panel1, "HISTÓRICO", 260, 46);
  RadioButtonPagos = Opcao(this, hist, "RadioButtonPagos", "Pagos", 10, 18, 100);
  RadioButtonNaoPagos = Opcao(this, hist, "RadioButtonNaoPagos", "Não Pagos", 120, 18, 120);
  RadioButtonTodosPag = Opcao(this, hist, "RadioButtonTodosPag", "Todos", 250, 18, 100);
  ButtonOk = new TButton(this, "ButtonOk", Panel1);
  ButtonOk->SetCaption("OK");
  ButtonOk->SetBounds(390, 316, 100, 30);
  CheckBoxSimples = new TCheckBox(this, "CheckBoxSimples", Panel1);
  CheckBoxSimples->SetCaption("Exibir relatório simples");
  CheckBoxSimples->SetBounds(10, 320, 250, 20);
  // The simple layout belongs to the report by movement type, so the box starts disabled and
  // follows that radio button through the handlers below.
  CheckBoxSimples->SetEnabled(false);

  // The list depends on two answers, the side and whether one movement is wanted, so a click on
  // any of these four buttons rebuilds it.
  for (TRadioButton* r : {RadioButtonSelecionado, RadioButtonTodosMov, RadioButtonDebitos, RadioButtonCreditos})
    r->OnClick = [this](TObject*) { CarregaLista(); };
  for (TRadioButton* r : {RadioButtonTipoMov, RadioButtonPorDia, RadioButtonSemanal})
    r->OnClick = [this](TObject*) { CheckBoxSimples->SetEnabled(RadioButtonTipoMov->Checked()); };
  ButtonOk->OnClick = [this](TObject*) { Ok(); };
  OnClose = [this](TObject*, TCloseAction&) { ZQyPlano->Close(); };
  Created();
}

// Refills the movement lookup for the ticked side. The list is closed and the chosen key cleared
// before anything is decided, so a debit movement cannot remain chosen after the side changes to
// credits.
void TContaCorrenteMenuImpPCForm1::CarregaLista() {
  if (!MD) return;
  ZQyPlano->Close();
  DBLookupComboBox1->SetKeyValue(db::Value());
  // For all movements, or before a side is ticked, the lookup stays closed and empty. The null key
  // is what Ok later recognises as no choice.
  if (!RadioButtonSelecionado->Checked() || (!RadioButtonDebitos->Checked() && !RadioButtonCreditos->Checked()))
    return;
  ZQyPlano->SetConnection(MD->ZConnection1);
  // The kind is one of two fixed letters taken from the radio buttons, so nothing typed by the
  // user enters this statement.
  ZQyPlano->SQL = std::string("SELECT IdPC, Codigo, Descricao FROM CadCodPlanoContas WHERE Tipo = '") +
                  (RadioButtonDebitos->Checked() ? "D" : "C") + "' ORDER BY Codigo";
  ZQyPlano->Open();
}

// Checks the choices one by one, builds the selection and the report options, then runs one of
// three reports. The checks come first so that nothing is queried and no print job is touched
// while an answer is missing. Everything the callbacks capture by reference lives in this method,
// so the options must not be kept after it returns.
void TContaCorrenteMenuImpPCForm1::Ok() {
  if (!RadioButtonDebitos->Checked() && !RadioButtonCreditos->Checked()) return;
  if (!RadioButtonTodosMov->Checked() && !RadioButtonSelecionado->Checked()) {
    ShowMessage("É necessário selecionar um movimento!");
    return;
  }
  if (RadioButtonSelecionado->Checked() && DBLookupComboBox1->KeyValue().IsNull()) {
    ShowMessage("É necessário selecionar o tipo de movimento!");
    return;
  }
  if (!RadioButtonTipoMov->Checked() && !RadioButtonPorDia->Checked() && !RadioButtonSemanal->Checked()) {
    ShowMessage("É necessário selecionar o tipo de relatório!");
    return;
  }
  if (!RadioButtonPagos->Checked() && !RadioButtonNaoPagos->Checked() && !RadioButtonTodosPag->Checked()) {
    ShowMessage("É necessário selecionar o histórico!");
    return;
  }
  TContaCorrenteForm1* cc = ContaCorrenteForm1;
  // The ledger is the one chosen on the current account form behind this dialog. Without that
  // form, or without a choice on it, the value is empty.
  const auto razao = cc ? cc->RazaoEscolhida() : std::nullopt;
  // A missing ledger is accepted when every entry is wanted, since the report is then not tied to
  // one bank.
  if (!CheckBoxTodosLanc->Checked() && !razao) {
    ShowMessage("Na tela anterior, é necessário selecionar o tipo de lançamento!");
    return;
  }
  // A date that is no date fails in the converter; its error reaches the error box.
  const std::optional<Date> de = convert::ParseDate(MaskEdit1->Text()), ate = convert::ParseDate(MaskEdit2->Text());
  // The check answers with an empty text when the period is accepted and with the message to show
  // when it is not.
  if (const std::string erro = ChecaPeriodoMesmoMes(*de, *ate); !erro.empty()) {
    ShowMessage(erro);
    return;
  }
  SelecaoPlano s;
  s.empresa = CodEmpresaAtual;
  s.debitos = RadioButtonDebitos->Checked();
  s.todos_lancamentos = CheckBoxTodosLanc->Checked();
  s.num_banco = razao ? razao->NumBanco : 0;
  s.de = *de;
  s.ate = *ate;
  s.data_pagto = CheckBoxDataPagto->Checked();
  // The last case needs no test of its own: one of the three buttons is known to be ticked by now.
  s.pago = RadioButtonPagos->Checked()    ? EstadoPago::Pagos
           : RadioButtonNaoPagos->Checked() ? EstadoPago::NaoPagos
                                            : EstadoPago::Todos;
  // The field keeps its default when all movements are wanted. The key cannot be null here, as
  // that case was refused earlier.
  if (RadioButtonSelecionado->Checked()) s.idpc = static_cast<int>(DBLookupComboBox1->KeyValue().ToInt64());
  db::Connection& conn = *MD->ZConnection1;
  // Finding the movement types first lets an empty period end with a message before the print
  // engine, the wait window or the work tables come into play.
  const auto tipos = ListaTiposMovimento(conn, s);
  if (tipos.empty()) {
    ShowMessage("Não existem dados no período informado!");
    return;
  }
  OpcoesRelPlano o;
  o.empresa = ExtraiCampo(2, "|", TextoEmpresa);
  o.debitos = s.debitos;
  o.data_pagto = s.data_pagto;
  o.todos_movimentos = RadioButtonTodosMov->Checked();
  o.simples = CheckBoxSimples->Checked();
  o.pago = s.pago;
  // Each report selects a type's entries when it reaches the type.
  o.seleciona = [&conn, &s](const TipoMovimentoRel& t) { return SelecionaLancamentosTipo(conn, s, t.IdPC); };
  // The text-report engine of the fiscal data module.
  report::TRDprint& rd = *CriaMD_Comum(nullptr)->RDprint1;
  rd.Titulo = "Relatório de Plano de Contas";
  // Empty until a report asks for the wait window. Being local, it also goes when the method is
  // left early or by an exception.
  std::optional<core::TEsperaScope> espera;
  // A report may ask more than once; while a window is up, a further request changes nothing.
  o.mostra_espera = [&espera] {
    if (!espera) espera.emplace();
  };
  o.libera_espera = [&espera] { espera.reset(); };
  // The day report's work rows are the run's own: written inside the run's
  // transaction, so no other station sees them, and removed before the
  // preview; a failing run rolls them back.
  namespace sql = registries::sql;
  // Holds no transaction until one of the two writing callbacks starts it, so the report by
  // movement type runs without one. Its clean end is the commit in the matching removal callback.
  std::optional<sql::Transaction> corrida;
  // The work tables' statements run on their query components of MD_Tb.
  auto prepara = [&conn](db::Query& q, const std::string& texto, const std::vector<db::Value>& valores) {
    // Prepares a shared query component for one statement. It is closed before its connection and
    // text change, and the values are bound by generated names, so valores[0] fills :Par0 and
    // valores[2] fills :Par2. The placeholders must be numbered from zero in the order of the
    // list.
    q.Close();
    q.SetConnection(&conn);
    q.SQL = texto;
    for (size_t i = 0; i < valores.size(); ++i) q.ParamByName("Par" + std::to_string(i))->SetValue(valores[i]);
  };
  auto inclui = [&prepara](db::Query& q, const std::string& texto, const std::vector<db::Value>& valores) {
    prepara(q, texto, valores);
    // The insert is opened like a select because its RETURNING clause yields a row. That row
    // carries the generated key, which must be read before the query is closed.
    q.Open();
    const int64_t id = q.FieldByName("IDPK")->AsVariant().ToInt64();
    q.Close();
    return id;
  };
  // A null amount counts as zero, so rows without a value can still be added up.
  auto numero = [](db::Query& q, const char* campo) {
    const db::Value& v = q.FieldByName(campo)->AsVariant();
    return v.IsNull() ? 0.0 : v.ToDouble();
  };
  // Keys of the rows this run inserted. They pick out its rows when the table is read back and
  // name exactly what has to be deleted afterwards.
  std::vector<int64_t> linhas_corrida;
  o.grava_movimento_dia = [&](const std::vector<LinhaMovDia>& linhas) {
    db::Query& q = *MD_Tb->ZQyContaCorrenteMovDia;
    // The transaction has to start before the first insert; otherwise the rows would not be
    // covered by the rollback.
    corrida.emplace(conn);
    for (const auto& x : linhas)
      linhas_corrida.push_back(
          inclui(q,
                 "INSERT INTO ContaCorrenteMovDia (NumLancamento, CodEmpresa, DataVencto, DataPagto, Valor, "
                 "NumDocumento, Descricao, IdPC, DescricaoIdPC, ValorOriginal, Pago) VALUES (:Par0, :Par1, :Par2, "
                 ":Par3, :Par4, :Par5, :Par6, :Par7, :Par8, :Par9, :Par10) RETURNING IDPK",
                 {x.NumLancamento, CodEmpresaAtual, x.DataVencto, x.DataPagto ? db::Value(*x.DataPagto) : db::Value(),
                  x.Valor, x.NumDocumento, x.Descricao, x.IdPC, x.DescricaoIdPC, x.ValorOriginal, x.Pago}));
    // The table may hold rows that this run did not write, so the reading below is limited to
    // these keys. A set keeps that test quick for each row.
    const std::set<int64_t> nossas(linhas_corrida.begin(), linhas_corrida.end());
    std::vector<LinhaMovDia> lidas;
    // Ordering by the key gives the report a fixed sequence, whatever order the database would
    // return by itself.
    prepara(q, "SELECT * FROM ContaCorrenteMovDia ORDER BY IDPK", {});
    for (q.Open(); !q.Eof(); q.Next()) {
      if (!nossas.count(q.FieldByName("IDPK")->AsVariant().ToInt64())) continue;
      LinhaMovDia x;
      x.NumLancamento = q.FieldByName("NumLancamento")->AsInteger();
      x.DataVencto = q.FieldByName("DataVencto")->AsVariant().ToDate();
      // An unpaid entry has no payment date. The optional field is then left empty, mirroring the
      // null written by the insert.
      if (!q.FieldByName("DataPagto")->IsNull()) x.DataPagto = q.FieldByName("DataPagto")->AsVariant().ToDate();
      x.Valor = numero(q, "Valor");
      x.NumDocumento = sql::Text(q.FieldByName("NumDocumento")->AsVariant());
      x.Descricao = sql::Text(q.FieldByName("Descricao")->AsVariant());
      x.IdPC = q.FieldByName("IdPC")->AsInteger();
      x.DescricaoIdPC = sql::Text(q.FieldByName("DescricaoIdPC")->AsVariant());
      x.ValorOriginal = numero(q, "ValorOriginal");
      x.Pago = sql::Text(q.FieldByName("Pago")->AsVariant());
      lidas.push_back(std::move(x));
    }
    q.Close();
    return lidas;
  };
  o.remove_movimento_dia = [&] {
    // With no transaction there are no work rows, so the call is harmless when nothing was
    // written.
    if (!corrida) return;
    db::Query& q = *MD_Tb->ZQyContaCorrenteMovDia;
    for (int64_t id : linhas_corrida) {
      // Rows are deleted by their own keys, never by emptying the table, so rows of other runs
      // stay.
      prepara(q, "DELETE FROM ContaCorrenteMovDia WHERE IDPK = :Par0", {id});
      q.ExecSQL();
    }
    linhas_corrida.clear();
    // Inserts and deletes are committed together, so the run leaves no row of its own in the
    // table. The keys and the transaction are dropped as well, which makes a second call do
    // nothing.
    corrida->Commit();
    corrida.reset();
  };
  // The weekly summary: the run's rows in ContaCorrenteMovSem (inside the
  // run's transaction, as above) and their totals per date in the station's
  // SemanasPorMes.
  std::vector<int64_t> linhas_semana;
  // Empties the local table of weekly totals. The open table component is closed first, and the
  // delete has no condition, because the table serves only as working space for one summary at a
  // time.
  auto esvazia_semanas = [] {
    if (!MD_SQLite) return;
    if (db::Table* t = MD_SQLite->Tabela("SemanasPorMes")) t->Close();
    db::Query& q = *MD_SQLite->Query1;
    q.Close();
    q.SQL = "DELETE FROM SemanasPorMes";
    q.ExecSQL();
    q.SQL.Clear();
  };
  o.grava_movimento_semana = [&](const std::vector<LinhaMovSem>& linhas) {
    // The totals below are added to what the table already holds, so leftovers of an earlier run
    // would be counted again without this.
    esvazia_semanas();
    db::Query& mov = *MD_Tb->ZQyContaCorrenteMovSem;
    corrida.emplace(conn);
    for (const auto& x : linhas)
      linhas_semana.push_back(
          inclui(mov,
                 "INSERT INTO ContaCorrenteMovSem (NumLancamento, DataVencto, DataPagto, Debito, Credito, "
                 "ValorBaixado, DiaSemana) VALUES (:Par0, :Par1, :Par2, :Par3, :Par4, :Par5, :Par6) RETURNING IDPK",
                 {x.NumLancamento, x.DataVencto, x.DataPagto ? db::Value(*x.DataPagto) : db::Value(), x.Debito,
                  x.Credito, x.ValorBaixado, x.DiaSemana}));
    std::vector<DiaSemanaRel> dias;
    db::Table* semanas = MD_SQLite ? MD_SQLite->Tabela("SemanasPorMes") : nullptr;
    // Without the local table there is nowhere to add up the dates, and the report receives an
    // empty list.
    if (!semanas) return dias;
    // The run's rows as the table holds them: the date of the basis, the day of the week, the values.
    struct Lida {
      Date data;
      int dia_semana = 0;
      double debito = 0, credito = 0, baixado = 0;
    };
    std::vector<Lida> lidas;
    const std::set<int64_t> nossas(linhas_semana.begin(), linhas_semana.end());
    prepara(mov, "SELECT * FROM ContaCorrenteMovSem ORDER BY IDPK", {});
    for (mov.Open(); !mov.Eof(); mov.Next()) {
      if (!nossas.count(mov.FieldByName("IDPK")->AsVariant().ToInt64())) continue;
      // The date that groups the totals follows the same choice as the report. On the payment
      // basis, an entry that has not been paid has no such date and is left out of the summary.
      const db::Value& base = mov.FieldByName(o.data_pagto ? "DataPagto" : "DataVencto")->AsVariant();
      if (base.IsNull()) continue;
      lidas.push_back({base.ToDate(), mov.FieldByName("DiaSemana")->AsInteger(), numero(mov, "Debito"),
                       numero(mov, "Credito"), numero(mov, "ValorBaixado")});
    }
    mov.Close();
    semanas->Open();
    for (const Lida& l : lidas) {
      const Date& d = l.data;
      // One total row stands for one calendar day. An entry of 15 March is looked up with day 15,
      // month 3, its stored day of the week and the week number computed from the date.
      const std::vector<db::Value> chave = {d.day, d.month, l.dia_semana, SemanaIso(d)};
      if (semanas->Locate("Dia;Mes;DiaSemana;SemanaMes", chave)) {
        // A date met before is edited so that its totals grow. A new date gets a row with its
        // identifying columns filled first, or the next entry of that date would not find it.
        semanas->Edit();
      } else {
        semanas->Append();
        semanas->FieldByName("Dia")->SetAsInteger(d.day);
        semanas->FieldByName("Mes")->SetAsInteger(d.month);
        semanas->FieldByName("DiaSemana")->SetAsInteger(l.dia_semana);
        semanas->FieldByName("SemanaMes")->SetAsInteger(SemanaIso(d));
        semanas->FieldByName("DataVencto")->SetAsDate(d);
      }
      // The same addition is applied to the three amount columns, so debits, credits and settled
      // values cannot be treated differently.
      for (const auto& [campo, valor] : {std::pair<const char*, double>{"Debito", l.debito},
                                         {"Credito", l.credito}, {"ValorBaixado", l.baixado}}) {
        db::Field* f = semanas->FieldByName(campo);
        // The addition is done by SomaMoeda on converted amounts and turned back for storage,
        // instead of adding the doubles directly. A null total counts as zero: two debits of 100
        // and 50 on one date leave 100 after the first and 150 after the second.
        f->SetAsFloat(DeDezMilesimos(SomaMoeda(DezMilesimos(f->IsNull() ? 0 : f->AsFloat()), DezMilesimos(valor))));
      }
      semanas->Post();
    }
    db::Query& q = *MD_SQLite->Query1;
    q.Close();
    // Reads the finished totals in date order, one row per day, which is the order in which the
    // report receives them. MD_SQLite is known to exist here because its table was found above.
    q.SQL = "SELECT DataVencto, SemanaMes, Debito, Credito, ValorBaixado FROM SemanasPorMes ORDER BY DataVencto";
    for (q.Open(); !q.Eof(); q.Next())
      dias.push_back({q.FieldByName("DataVencto")->AsVariant().ToDate(), q.FieldByName("SemanaMes")->AsInteger(),
                      q.FieldByName("Debito")->AsFloat(), q.FieldByName("Credito")->AsFloat(),
                      q.FieldByName("ValorBaixado")->AsFloat()});
    q.Close();
    q.SQL.Clear();
    return dias;
  };
  o.remove_movimento_semana = [&] {
    // The local totals are emptied even when no transaction is open, since the two stores are
    // independent of each other.
    esvazia_semanas();
    if (!corrida) return;
    db::Query& mov = *MD_Tb->ZQyContaCorrenteMovSem;
    for (int64_t id : linhas_semana) {
      // As with the day report, the run's own rows are deleted by key and the whole exchange is
      // committed at once.
      prepara(mov, "DELETE FROM ContaCorrenteMovSem WHERE IDPK = :Par0", {id});
      mov.ExecSQL();
    }
    linhas_semana.clear();
    corrida->Commit();
    corrida.reset();
  };
  try {
    if (RadioButtonTipoMov->Checked()) {
      RelatTipoMovimento(o, tipos);
    } else if (RadioButtonPorDia->Checked()) {
      // A false result means the report found nothing to print. The user is told so, and the
      // locals declared above are released on return.
      if (!RelatPorDia(o, tipos)) {
        ShowMessage("Não existem dados no período informado!");
        return;
      }
    } else {
      RelatResumoSemanal(o, tipos);
    }
  } catch (const std::exception&) {
    // Before the job is open the report is still gathering its rows: that
    // error goes to the application's error box; once open, the job is
    // abandoned with the report's own message.
    const bool aberto = rd.Aberto();
    // The state is read into a variable before the abort, because the decision to rethrow further
    // down still needs to know how things stood when the error came.
    if (aberto) rd.Abortar();
    // Dropping the transaction without a commit undoes the work rows. The local totals lie in
    // another database, outside that transaction, so they need the separate clean-up that follows.
    corrida.reset();  // the run's work rows roll back
    esvazia_semanas();
    // The wait window is removed before any message, so that it does not stay up beside it.
    espera.reset();
    // The original exception goes on to the caller unchanged; the clean-up above has already been
    // done by then.
    if (!aberto) throw;
    ZQyPlano->Close();
    ZQyPlano->SQL.Clear();
    ShowMessage("Não foi possível gerar o relatório!");
  }
}

void TContaCorrenteMenuImpPCForm1::RelatTipoMovimento(const OpcoesRelPlano& o,
                                                      const std::vector<TipoMovimentoRel>& tipos) {
  // The namespace prefix is needed: inside this method the bare name would mean the method itself.
  // The engine must be the same one that Ok watches, since Ok decides from its state whether a
  // failed job has to be aborted.
  finance::RelatTipoMovimento(*CriaMD_Comum(nullptr)->RDprint1, o, tipos);
}

bool TContaCorrenteMenuImpPCForm1::RelatPorDia(const OpcoesRelPlano& o, const std::vector<TipoMovimentoRel>& tipos) {
  // The result goes back to Ok, which turns false into the message about an empty period.
  return finance::RelatPorDia(*CriaMD_Comum(nullptr)->RDprint1, o, tipos);
}

bool TContaCorrenteMenuImpPCForm1::RelatResumoSemanal(const OpcoesRelPlano& o,
                                                      const std::vector<TipoMovimentoRel>& tipos) {
  return finance::RelatResumoSemanal(*CriaMD_Comum(nullptr)->RDprint1, o, tipos);
}

TContaCorrenteMenuImpForm1::TContaCorrenteMenuImpForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteMenuImpForm1", "Menu Relatório de Conta Corrente",
                   "   Relatório de Conta Corrente", 500, 440) {
  auto* g1 = Grupo(this, Panel1, "TIPO DE LANÇAMENTO", 6, 96);
  RadioButton1 = Opcao(this, g1, "RadioButton1", "Lançamento por Banco", 10, 18, 200);
  DataSourceBancos = new db::DataSource(this, "DataSourceBancos");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", g1);
  DBLookupComboBox1->SetBounds(220, 16, 250, 24);
  DBLookupComboBox1->SetListSource(DataSourceBancos);
  // Choosing a bank also moves the bank table to its row, and the selection code later reads the
  // bank number from that row.
  DBLookupComboBox1->SetKeyField("NumBanco");
  DBLookupComboBox1->SetListField("Banco");
  RadioButton2 = Opcao(this, g1, "RadioButton2", "Todos os Bancos", 10, 42, 200);
  RadioButton3 = Opcao(this, g1, "RadioButton3", "Lançamento Livre", 10, 66, 200);
  RadioButton6 = Opcao(this, g1, "RadioButton6", "Consolidado", 220, 66, 200);
  auto* g2 = Grupo(this, Panel1, "PERÍODO", 106, 56);
  auto rotulo = [this](TWinControl* pai, const char* texto, int x, int y) {
    auto* l = new TLabel(this, "", pai);
    l->SetBounds(x, y, 80, 16);
    l->SetCaption(texto);
  };
  rotulo(g2, "Período de", 10, 22);
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", g2);
  MaskEdit1->SetEditMask("!99/99/0000;1;_");
  MaskEdit1->SetBounds(90, 20, 100, 24);
  rotulo(g2, "até", 210, 22);
  MaskEdit2 = new TMaskEdit(this, "MaskEdit2", g2);
  MaskEdit2->SetEditMask("!99/99/0000;1;_");
  MaskEdit2->SetBounds(250, 20, 100, 24);
  auto* g3 = Grupo(this, Panel1, "DETALHE DO RELATÓRIO", 166, 46);
  RadioButton8 = Opcao(this, g3, "RadioButton8", "Relatório Simples", 10, 18, 200);
  RadioButton9 = Opcao(this, g3, "RadioButton9", "Relatório Detalhado", 220, 18, 200);
  auto* g4 = Grupo(this, Panel1, "ORDENAR POR", 216, 50);
  RadioButton10_1 = Opcao(this, g4, "RadioButton10_1", "Data do Vencimento", 10, 20, 140);
  RadioButton11_1 = Opcao(this, g4, "RadioButton11_1", "Data do Lançamento", 150, 20, 140);
  ComboBox1 = new TComboBox(this, "ComboBox1", g4);
  ComboBox1->SetBounds(295, 18, 175, 24);
  // The position of an item is what the reports receive as the sort order, so the sequence of
  // these texts carries meaning and not just their wording.
  for (auto item : kItensOrdem) ComboBox1->Items().Add(std::string(item));
  auto* g5 = Grupo(this, Panel1, "HISTÓRICO", 270, 46);
  RadioButton12 = Opcao(this, g5, "RadioButton12", "Pagos", 10, 18, 100);
  RadioButton13 = Opcao(this, g5, "RadioButton13", "Não Pagos", 120, 18, 120);
  RadioButton14 = Opcao(this, g5, "RadioButton14", "Todos", 250, 18, 100);
  auto* g6 = Grupo(this, Panel1, "TIPO", 320, 46);
  RadioButton15 = Opcao(this, g6, "RadioButton15", "Débitos", 10, 18, 100);
  RadioButton16 = Opcao(this, g6, "RadioButton16", "Créditos", 120, 18, 120);
  RadioButton17 = Opcao(this, g6, "RadioButton17", "Todos", 250, 18, 100);
  SpeedButton1 = new TButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->SetBounds(390, 376, 100, 30);
  CheckBox3 = new TCheckBox(this, "CheckBox3", Panel1);
  CheckBox3->SetCaption("Criar arquivo TXT do Relatório");
  CheckBox3->SetBounds(10, 382, 260, 20);
  SpeedButtonDetalhes = new TSpeedButton(this, "SpeedButtonDetalhes", Panel1);
  SpeedButtonDetalhes->SetCaption("Detalhes");
  SpeedButtonDetalhes->SetHint("Filtros por despesa, receita, fornecedor e cliente");
  SpeedButtonDetalhes->SetBounds(280, 376, 100, 30);
  // Creates the filter controls that OnShow and the handlers below refer to, so it has to run
  // before the form can be shown or clicked.
  CriaDetalhes();

  // Switches the choice between simple and detailed. When it is switched off, both buttons are
  // unticked as well, so a level chosen earlier does not reach Ok through a disabled button.
  auto niveis = [this](bool ativos) {
    for (TRadioButton* r : {RadioButton8, RadioButton9}) {
      if (!ativos) r->SetChecked(false);
      r->SetEnabled(ativos);
    }
  };
  // The registry filters follow the side ticked when the ledger type is
  // chosen: expenses for "Débitos", revenues for "Créditos".
  auto filtros = [this](bool ativos) {
    CheckBox1->SetChecked(false);
    CheckBox1->SetEnabled(ativos && RadioButton15->Checked());
    CheckBox2->SetChecked(false);
    CheckBox2->SetEnabled(ativos && RadioButton16->Checked());
  };
  RadioButton1->OnClick = [this, niveis, filtros](TObject*) {
    // The lookup shows nothing while its table is closed, so the table is opened when the user
    // turns to bank reports. The earlier choice is dropped, which forces a new one.
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadBancos->Open();
    DBLookupComboBox1->SetKeyValue(db::Value());
    if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
    filtros(true);
    niveis(true);
  };
  RadioButton2->OnClick = [this, niveis, filtros](TObject*) {
    // No bank has to be picked here, but the table must be open because the report walks through
    // its rows.
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadBancos->Open();
    DBLookupComboBox1->SetKeyValue(db::Value());
    filtros(true);
    niveis(true);
  };
  RadioButton3->OnClick = [this, niveis, filtros](TObject*) {
    // The free ledger has no bank, so the list is closed and Ok passes no bank table to the
    // report.
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadBancos->Close();
    DBLookupComboBox1->SetKeyValue(db::Value());
    filtros(true);
    niveis(true);
  };
  // The consolidated report has neither a level of detail nor registry filters, so both sets of
  // controls are switched off.
  RadioButton6->OnClick = [this, niveis, filtros](TObject*) {
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadBancos->Close();
    DBLookupComboBox1->SetKeyValue(db::Value());
    filtros(false);
    niveis(false);
  };
  SpeedButton1->OnClick = [this](TObject*) { Ok(); };
  // Puts the dialog back to its starting state on every showing, as the same form object can be
  // shown again with old answers still in it. It also reloads the lists, so records added
  // meanwhile appear.
  OnShow = [this](TObject*) {
    if (MD_Tb_Cad) {
      DataSourceBancos->SetDataSet(MD_Tb_Cad->ZTbCadBancos);
      MD_Tb_Cad->ZTbCadBancos->Close();
    }
    MaskEdit1->SetText("");
    MaskEdit2->SetText("");
    ComboBox1->SetText("");
    CheckBox3->SetChecked(false);
    for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton6, RadioButton8, RadioButton9,
                            RadioButton10_1, RadioButton11_1, RadioButton12, RadioButton13, RadioButton14, RadioButton15, RadioButton16, RadioButton17})
      r->SetChecked(false);
    DBLookupComboBox1->SetKeyValue(db::Value());
    if (MD) {
      // These queries are shared, and the statements cannot be assumed to be still there: closing
      // this form clears two of them, and the expense and revenue registries place their own text
      // on the others.
      const std::pair<db::Query*, const char*> listas[] = {
          {ZQuery4, "SELECT CodFornecedor, Nome FROM CadFornecedores ORDER BY Nome"},
          {ZQuery5, "SELECT CodCliente, Nome FROM CadClientes ORDER BY Nome"},
          {ZQyCadDespesas, "SELECT CodDespesa, Despesa FROM CadDespesas ORDER BY Despesa"},
          {ZQyCadReceitas, "SELECT CodReceita, Receita FROM CadReceitas ORDER BY Receita"}};
      for (const auto& [q, texto] : listas) {
        q->Close();
        q->SetConnection(MD->ZConnection1);
        q->SQL = texto;
        q->Open();
      }
    }
    // The filters wait until a ledger type is chosen. Clearing a box and disabling it go together,
    // so that a disabled control never carries an old answer.
    for (TCheckBox* c : {CheckBox1, CheckBox2}) {
      c->SetChecked(false);
      c->SetEnabled(false);
    }
    for (TRadioButton* r : {RadioButton18, RadioButton19, RadioButton20, RadioButton21, RadioButton22, RadioButton23,
                            RadioButton24, RadioButton25}) {
      r->SetChecked(false);
      r->SetEnabled(false);
    }
    for (TDBLookupComboBox* l : {DBLookupComboBox2, DBLookupComboBox3, DBLookupComboBox4, DBLookupComboBox5}) {
      l->SetKeyValue(db::Value());
      l->SetEnabled(false);
    }
    // The focus into the group of the ledger type.
    if (RadioButton1->CanFocus()) RadioButton1->SetFocus();
  };
  // The revenue list stays open; the other lists and the scratch query close, and all but the
  // expense list lose their statements.
  OnClose = [this](TObject*, TCloseAction&) {
    // The scratch query is null without a data module, and for that reason each pointer is tested
    // in the loops below.
    db::Query* rascunho = MD ? MD->ZQuery1 : nullptr;
    for (db::Query* q : {ZQyCadDespesas, rascunho, ZQuery4, ZQuery5})
      if (q) q->Close();
    for (db::Query* q : {rascunho, ZQuery4, ZQuery5})
      if (q) q->SQL.Clear();
  };
  AjustaForm();
  Created();
}

// Builds the folding panel of filters, one half for expenses and suppliers and the other for
// revenues and clients, and wires how they enable each other. The panel starts with height zero,
// which is also how DetalhesAbertos recognises that it is closed.
void TContaCorrenteMenuImpForm1::CriaDetalhes() {
  Panel2 = new TPanel(this, "Panel2", this);
  Panel2->SetAlign(alBottom);
  Panel2->SetBevelOuter(bvNone);
  Panel2->SetColor(RGB(249, 249, 249));
  Panel2->SetHeight(0);
  Panel2->SetVisible(false);
  auto grupo = [this](const char* nome, const char* texto, int x) {
    auto* g = new TGroupBox(this, nome, Panel2);
    g->SetCaption(texto);
    g->SetBounds(x, 2, 235, 190);
    return g;
  };
  auto lista = [this](const char* nome, TWinControl* pai, db::DataSource* fonte, const char* chave, const char* texto,
                      int y) {
    auto* l = new TDBLookupComboBox(this, nome, pai);
    l->SetBounds(24, y, 200, 24);
    l->SetListSource(fonte);
    l->SetKeyField(chave);
    l->SetListField(texto);
    return l;
  };
  // The lists are the data module's shared queries.
  auto consulta = [this](const char* nome, const char* fonte, db::Query* compartilhada, db::Query*& q,
                         db::DataSource*& ds) {
    // Without a data module the form makes a query of its own, so every data source still has a
    // dataset and no later code meets a null pointer. The references hand both objects back to the
    // form's fields.
    q = compartilhada ? compartilhada : new db::Query(this, nome);
    ds = new db::DataSource(this, fonte);
    ds->SetDataSet(q);
  };
  consulta("ZQyCadDespesas", "DataSourceDespesas", MD ? MD->ZQyCadDespesas : nullptr, ZQyCadDespesas,
           DataSourceDespesas);
  consulta("ZQuery4", "DataSourceFornecedores", MD ? MD->ZQuery4 : nullptr, ZQuery4, DataSourceFornecedores);
  consulta("ZQyCadReceitas", "DataSourceReceitas", MD ? MD->ZQyCadReceitas : nullptr, ZQyCadReceitas,
           DataSourceReceitas);
  consulta("ZQuery5", "DataSourceClientes", MD ? MD->ZQuery5 : nullptr, ZQuery5, DataSourceClientes);

  GroupBox7 = grupo("GroupBox7", "DETALHES DA DESPESA", 10);
  CheckBox1 = new TCheckBox(this, "CheckBox1", GroupBox7);
  CheckBox1->SetCaption("Exibir Relat. baseado no Cad. de Despesas");
  CheckBox1->SetBounds(8, 18, 222, 20);
  RadioButton18 = Opcao(this, GroupBox7, "RadioButton18", "Despesa por seleção", 8, 40, 220);
  DBLookupComboBox2 = lista("DBLookupComboBox2", GroupBox7, DataSourceDespesas, "CodDespesa", "Despesa", 60);
  RadioButton19 = Opcao(this, GroupBox7, "RadioButton19", "Todos as Despesas", 8, 86, 220);
  RadioButton20 = Opcao(this, GroupBox7, "RadioButton20", "Despesa Selecionada por Fornecedor", 8, 110, 220);
  DBLookupComboBox3 = lista("DBLookupComboBox3", GroupBox7, DataSourceFornecedores, "CodFornecedor", "Nome", 130);
  RadioButton21 = Opcao(this, GroupBox7, "RadioButton21", "Todos as Despesas", 8, 158, 220);

  GroupBox10 = grupo("GroupBox10", "DETALHES DA RECEITA", 255);
  CheckBox2 = new TCheckBox(this, "CheckBox2", GroupBox10);
  CheckBox2->SetCaption("Exibir Relat. baseado no Cad. de Receitas");
  CheckBox2->SetBounds(8, 18, 222, 20);
  RadioButton22 = Opcao(this, GroupBox10, "RadioButton22", "Receitas por seleção", 8, 40, 220);
  DBLookupComboBox4 = lista("DBLookupComboBox4", GroupBox10, DataSourceReceitas, "CodReceita", "Receita", 60);
  RadioButton23 = Opcao(this, GroupBox10, "RadioButton23", "Todos as Receitas", 8, 86, 220);
  RadioButton24 = Opcao(this, GroupBox10, "RadioButton24", "Receita Selecionada por Cliente", 8, 110, 220);
  DBLookupComboBox5 = lista("DBLookupComboBox5", GroupBox10, DataSourceClientes, "CodCliente", "Nome", 130);
  RadioButton25 = Opcao(this, GroupBox10, "RadioButton25", "Todos as Receitas", 8, 158, 220);

  // The long captions in a smaller type, to fit their half of the panel.
  for (TButtonControl* b : std::initializer_list<TButtonControl*>{CheckBox1, CheckBox2, RadioButton20, RadioButton24})
    b->Font().SetSize(7);

  // The key is cleared whether the list is being enabled or disabled, so changing a filter always
  // asks for a new choice.
  auto limpa = [](TDBLookupComboBox* l, bool ativo) {
    l->SetKeyValue(db::Value());
    l->SetEnabled(ativo);
  };
  auto par = [](TRadioButton* a, TRadioButton* b, bool ativos) {
    for (TRadioButton* r : {a, b}) {
      r->SetChecked(false);
      r->SetEnabled(ativos);
    }
  };
  // Ticked: the registry pair; unticked: the partner pair.
  auto registro = [limpa, par](TCheckBox* c, TRadioButton* sel, TRadioButton* todos, TDBLookupComboBox* lista_reg,
                               TRadioButton* sel_parc, TRadioButton* todos_parc, TDBLookupComboBox* lista_parc) {
    // Ticking CheckBox1 frees RadioButton18 and RadioButton19 and blocks the supplier pair; the
    // expense list itself stays disabled until RadioButton18 is clicked. Unticking it frees the
    // supplier pair and enables the supplier list straight away. Both directions clear every
    // earlier choice, so the two kinds of filter are not combined.
    const bool marcado = c->Checked();
    par(sel, todos, marcado);
    par(sel_parc, todos_parc, !marcado);
    limpa(lista_reg, false);
    limpa(lista_parc, !marcado);
  };
  CheckBox1->OnClick = [this, registro](TObject*) {
    registro(CheckBox1, RadioButton18, RadioButton19, DBLookupComboBox2, RadioButton20, RadioButton21,
             DBLookupComboBox3);
  };
  CheckBox2->OnClick = [this, registro](TObject*) {
    registro(CheckBox2, RadioButton22, RadioButton23, DBLookupComboBox4, RadioButton24, RadioButton25,
             DBLookupComboBox5);
  };
  // A choice "por seleção" opens its list; "Todos" beside it closes and
  // clears it.
  const std::pair<TRadioButton*, TDBLookupComboBox*> escolhas[] = {{RadioButton18, DBLookupComboBox2},
                                                                    {RadioButton20, DBLookupComboBox3},
                                                                    {RadioButton22, DBLookupComboBox4},
                                                                    {RadioButton24, DBLookupComboBox5}};
  // The pointers are copied into each handler, because the loop variable is gone by the time the
  // button is clicked.
  for (const auto& e : escolhas)
    e.first->OnClick = [r = e.first, l = e.second](TObject*) {
      if (r->Checked()) l->SetEnabled(true);
    };
  const std::tuple<TRadioButton*, TRadioButton*, TDBLookupComboBox*> todos[] = {
      {RadioButton19, RadioButton18, DBLookupComboBox2},
      {RadioButton21, nullptr, DBLookupComboBox3},
      {RadioButton23, RadioButton22, DBLookupComboBox4},
      {RadioButton25, nullptr, DBLookupComboBox5}};
  for (const auto& e : todos)
    std::get<0>(e)->OnClick = [t = std::get<0>(e), sel = std::get<1>(e), l = std::get<2>(e), limpa](TObject*) {
      // Only a click that leaves the button ticked may clear the list.
      if (!t->Checked()) return;
      if (sel) sel->SetChecked(false);
      limpa(l, false);
    };
  SpeedButtonDetalhes->OnClick = [this](TObject*) { MostraDetalhes(!DetalhesAbertos()); };
}

bool TContaCorrenteMenuImpForm1::DetalhesAbertos() const { return Panel2->Height() > 0; }

// Opens or folds the filter panel and resizes the window by the same amount. The early return
// matters because the height is changed relatively: a window 440 high becomes 636 when opened and
// 440 again when closed, and opening twice would otherwise add 196 twice.
void TContaCorrenteMenuImpForm1::MostraDetalhes(bool abrir) {
  constexpr int kAltura = 196;
  if (abrir == DetalhesAbertos()) return;
  Panel2->SetVisible(abrir);
  Panel2->SetHeight(abrir ? kAltura : 0);
  SetClientHeight(ClientHeight() + (abrir ? kAltura : -kAltura));
}

// Validates the answers, picks the print engine and runs the consolidated report or one of four
// ledger reports, then optionally writes the text file. The ledger reports call back into this
// form for their rows, so relatorio_ is set for the length of that run.
void TContaCorrenteMenuImpForm1::Ok() {
  // The registry filter needs one of its two buttons, and the single choice also needs an expense
  // in the list. Asking for all expenses passes without one.
  if (CheckBox1->Checked() && ((!RadioButton18->Checked() && !RadioButton19->Checked()) ||
                               (RadioButton18->Checked() && DBLookupComboBox2->Text().empty()))) {
    ShowMessage("É necessário selecionar uma despesa!");
    return;
  }
  // A client is demanded only when credits are the ticked side; the same leftover choice under
  // another side does not stop the report.
  if (RadioButton16->Checked() && RadioButton24->Checked() && DBLookupComboBox5->Text().empty()) {
    ShowMessage("É necessário selecionar um cliente!");
    return;
  }
  // The edit text is tested, not the plain text, because it is what the box displays, including
  // the mask of an untouched field.
  if (DataEmBranco(MaskEdit1->EditText()) || DataEmBranco(MaskEdit2->EditText())) {
    ShowMessage("É necessário preencher o período!");
    return;
  }
  const int ordem = ComboBox1->ItemIndex();
  const bool tem_ordem = !ComboBox1->Text().empty();
  const bool tem_lado = RadioButton15->Checked() || RadioButton16->Checked() || RadioButton17->Checked();
  const bool tem_pago = RadioButton12->Checked() || RadioButton13->Checked() || RadioButton14->Checked();
  // An incomplete choice of order, side or payment state ends the method without a message, as
  // does a missing data module.
  if (!tem_ordem || !tem_lado || !tem_pago || !MD) return;
  const bool simples = RadioButton8->Checked(), detalhado = RadioButton9->Checked();
  // The radio button alone is not enough; a bank must have been picked from the list as well.
  const bool um_banco = RadioButton1->Checked() && !DBLookupComboBox1->KeyValue().IsNull();
  const bool livre = RadioButton3->Checked();
  if (!RadioButton6->Checked() && !((livre || um_banco || RadioButton2->Checked()) && (simples || detalhado))) return;
  OpcoesRelConta o;
  o.empresa = ExtraiCampo(2, "|", TextoEmpresa);
  o.de = MaskEdit1->Text();
  o.ate = MaskEdit2->Text();
  o.pago = RadioButton12->Checked() ? EstadoPago::Pagos : RadioButton13->Checked() ? EstadoPago::NaoPagos
                                                                                  : EstadoPago::Todos;
  o.lado = RadioButton15->Checked() ? LadoRelatorio::Debitos : RadioButton16->Checked() ? LadoRelatorio::Creditos
                                                                                       : LadoRelatorio::Todos;
  o.ordem = ordem;
  // Lets the report process pending window messages, so that the screen keeps repainting during a
  // long run.
  o.repintar = [] { Application->ProcessMessages(); };
  db::Connection& c = *MD->ZConnection1;
  // Which side selects the rows: the simple one-bank report by the revenue
  // registry tick, the simple free one by the client choice, the others by
  // the side ticked.
  const bool lado_credito = simples && RadioButton1->Checked()   ? CheckBox2->Checked()
                            : simples && RadioButton3->Checked() ? RadioButton24->Checked()
                                                                 : RadioButton16->Checked();
  // The text-report engines of the fiscal data module: the simple reports on
  // the portrait one, the detailed and consolidated ones (119/120 columns) on
  // the landscape one.
  TMD_Comum& comum = *CriaMD_Comum(nullptr);
  // The whole condition before the question mark chooses the engine, so either the consolidated or
  // the detailed report is enough for the second one.
  report::TRDprint& rd = RadioButton6->Checked() || detalhado ? *comum.RDprint2 : *comum.RDprint1;
  rd.Titulo = "Relatório de Conta Corrente";
  // A report that fails leaves the shared engine with no job open.
  struct AbandonaSeFalhar {
    report::TRDprint& rd;
    // Remembers how many exceptions were under way when the guard was made. A higher number at
    // destruction means this scope is being left by a new exception, whereas a normal exit leaves
    // the job open for the steps at the end.
    int excecoes = std::uncaught_exceptions();
    ~AbandonaSeFalhar() {
      if (std::uncaught_exceptions() > excecoes && rd.Aberto()) rd.Abortar();
    }
  } guarda{rd};
  // The consolidated report's period: a date that is no date fails in the
  // converter before anything is shown; its error reaches the error box.
  SelecaoConta s;
  if (RadioButton6->Checked()) {
    // Only the consolidated report takes its period from here. The ledger reports convert the
    // dates in SelecaoGeral, once their run has begun.
    s.de = convert::ParseDate(MaskEdit1->Text());
    s.ate = convert::ParseDate(MaskEdit2->Text());
  }
  // Built at once, so the wait window is up before the first query. If a report throws, it
  // disappears with the scope.
  std::optional<core::TEsperaScope> espera(std::in_place);
  std::string base;
  if (RadioButton6->Checked()) {
    s.empresa = CodEmpresaAtual;
    s.pago = o.pago;
    s.lado = o.lado;
    s.ordem = ordem;
    // The two functions capture local variables by reference, which holds because the report uses
    // them before this call returns. The second asks for future entries with no bank given, in
    // keeping with a report that covers every ledger.
    GerarRelatConsolidado(
        rd, o,
        ConsultaConsolidado{[&] { return SelecionaLancamentos(c, s); },
                            [&] { return FuturosDoPeriodo(c, CodEmpresaAtual, std::nullopt, s.de, s.ate, false); }});
    base = "RelatContaCorrenteConsolidado";
  } else {
    // The run shared by the report routine, the selection and the row
    // printer: the blocks and their future entries go through the data
    // module's general query; the bank is the bank table's current row.
    RelatorioConta r{rd, o};
    r.ZQuery1 = MD->ZQuery1;
    r.ZQuery1->Close();
    // The general query may have served another connection or statement, so it is closed and tied
    // to this connection before the report opens its blocks on it.
    r.ZQuery1->SetConnection(&c);
    // A null table tells the run that there is no bank to read, as for the free ledger.
    // SelecaoGeral then takes the ledger number from a constant.
    r.Bancos = livre || !MD_Tb_Cad ? nullptr : MD_Tb_Cad->ZTbCadBancos;
    r.CodEmpresa = CodEmpresaAtual;
    r.TodosBancos = RadioButton2->Checked();
    // From here the selection methods can reach the run. The object is local, so the pointer must
    // not outlive it; the guard below sets it back to null on every way out, exceptions included.
    relatorio_ = &r;
    struct Termina {
      RelatorioConta*& r;
      ~Termina() { r = nullptr; }
    } termina{relatorio_};
    // The side is settled before the run starts, and the report simply calls this whenever it
    // needs its rows, for every bank in turn if it loops over them.
    const std::function<void()> seleciona = [this, lado_credito] {
      if (lado_credito)
        SelecionaLancamentosCredito();
      else
        SelecionaLancamentosDebito();
    };
    // Each branch pairs a report routine with the base name of its text file, so the two have to
    // be changed together.
    if (livre) {
      if (simples) {
        GerarRelatLancLivreSimples(r, seleciona);
        base = "RelatLancLivreAnalitico";
      } else {
        GerarRelatLancLivreDetalhado(r, seleciona);
        base = "RelatLancLivreSintetico";
      }
    } else if (simples) {
      GerarRelatBancoSimples(r, DBLookupComboBox1->Text(), seleciona);
      base = "RelatBancoAnalitico";
    } else {
      GerarRelatBancoDetalhado(r, DBLookupComboBox1->Text(), seleciona);
      base = "RelatBancoSintetico";
    }
  }
  espera.reset();  // the wait window goes before the text file and the preview
  // The field tells which file the last run wrote; clearing it first leaves it empty when no text
  // file was asked for.
  UltimoTXT.clear();
  if (CheckBox3->Checked()) {
    // The folder is created if needed before the engine writes to it, and the current time goes
    // into the name together with the report's base name.
    UltimoTXT = (paths::Ensure(paths::Sub("Conta Corrente")) / NomeArquivoRelatorio(base, NowLocal())).string();
    rd.gerarTXT(UltimoTXT);
  }
  // The job is closed last, since the text file is produced from the job while it is still open.
  rd.Fechar();
}

namespace {
// The code on the current row of a lookup's list, which is where choosing an
// item leaves it (0 when the list has no row).
int CodigoAtual(const db::Dataset* lista, const char* campo) {
  // An absent, closed or empty list gives 0 instead of an attempt to read a row that is not there.
  if (!lista || !lista->Active() || lista->IsEmpty()) return 0;
  return lista->FieldByName(campo)->AsInteger();
}

// One selection per row of a registry list, in the list's order.
template <typename Ajusta>
void CadaLinha(db::Dataset* lista, const char* campo, const SelecaoConta& base, std::vector<SelecaoConta>& selecoes,
               Ajusta&& ajusta) {
  if (!lista || !lista->Active()) return;
  // Walks the whole list and so leaves its cursor at the end. Each row gets its own copy of the
  // common selection, which means a filter set for one code does not leak into the next. A closed
  // list adds nothing.
  for (lista->First(); !lista->Eof(); lista->Next()) {
    SelecaoConta s = base;
    ajusta(s, lista->FieldByName(campo)->AsInteger());
    selecoes.push_back(std::move(s));
  }
}
}  // namespace

SelecaoConta TContaCorrenteMenuImpForm1::SelecaoGeral() const {
  // The pointer is set only while Ok is running a ledger report, so this method must not be called
  // at any other time.
  RelatorioConta& r = *relatorio_;
  SelecaoConta s;
  s.empresa = CodEmpresaAtual;
  // The chosen bank (or the one the every-bank loop has reached) is the bank
  // table's current row; the free ledger has its own number.
  s.num_banco = RadioButton3->Checked() ? BANCO_LANCAMENTO_LIVRE : CodigoAtual(r.Bancos, "NumBanco");
  // A date that is no date fails in the converter; its error reaches the error box.
  s.de = convert::ParseDate(MaskEdit1->Text());
  s.ate = convert::ParseDate(MaskEdit2->Text());
  // The period is also written into the run, where the report can read it. This is possible in a
  // const method because the run is reached through a pointer and is not part of the form.
  r.de = s.de;
  r.ate = s.ate;
  // Payment state, side and order come from the options Ok has already settled, not from the
  // buttons again. The callers may still narrow the side on their copy.
  s.pago = r.o.pago;
  s.lado = r.o.lado;
  s.ordem = r.o.ordem;
  return s;
}

// Opens each selection on the shared query and prints its rows as a block, except where the report
// prints them itself.
void TContaCorrenteMenuImpForm1::ImprimeSelecoes(const std::vector<SelecaoConta>& selecoes) {
  RelatorioConta& r = *relatorio_;
  db::Query& q = *r.ZQuery1;
  const bool detalhado = RadioButton9->Checked();
  // Picks one of four printers from two questions, free ledger or bank and detailed or simple. The
  // choice is the same for every selection in the list.
  void (*imprime)(RelatorioConta&) = RadioButton3->Checked()
                                          ? (detalhado ? &ImprimeLancLivreDetalhado : &ImprimeLancLivreSimples)
                                          : (detalhado ? &ImprimeBancoDetalhado : &ImprimeBancoSimples);
  // For every bank a single selection is left on `ZQuery1`, on its first
  // row, for the report's bank loop to print; each selection of a registry
  // loop is printed as its own block as it comes, so that none is lost.
  const bool deixa = RadioButton2->Checked() && selecoes.size() == 1;
  // If the list of selections is empty, the loop never opens the query, and this close keeps rows
  // of an earlier bank from being taken for the present one.
  q.Close();
  for (const SelecaoConta& x : selecoes) {
    // Every selection replaces the previous one on the same query, so its rows must be printed
    // before the next turn. A selection without rows prints no block.
    AbreSelecao(q, x);
    if (!deixa && !q.IsEmpty()) imprime(r);
    // With several selections the run can take long, so waiting window messages are handled
    // between blocks.
    if (selecoes.size() > 1) Application->ProcessMessages();
  }
}

// Turns the expense and supplier filters into one or more selections and has them printed. The
// checks go from the registry filter to the supplier filter, and when none applies a single
// general selection remains.
void TContaCorrenteMenuImpForm1::SelecionaLancamentosDebito() {
  std::vector<SelecaoConta> selecoes;
  SelecaoConta s = SelecaoGeral();
  const bool filtra = CheckBox1->Checked() || RadioButton20->Checked() || RadioButton21->Checked();
  if (filtra) s.lado = LadoRelatorio::Debitos;
  if (CheckBox1->Checked() && RadioButton19->Checked()) {
    // Every expense becomes a selection of its own, matched through the document field as text.
    // Expenses with codes 3 and 7 give two selections, with documents "3" and "7", and therefore
    // two separate blocks.
    CadaLinha(ZQyCadDespesas, "CodDespesa", s, selecoes,
              [](SelecaoConta& x, int k) { x.documento = std::to_string(k); });
  } else if (CheckBox1->Checked() && RadioButton18->Checked()) {
    s.documento = std::to_string(CodigoAtual(ZQyCadDespesas, "CodDespesa"));
    selecoes.push_back(s);
  } else if (RadioButton20->Checked()) {
    // The code is taken from the supplier list's current row, not from the key of the lookup. It
    // is 0 when that list is closed or empty.
    s.fornecedor = CodigoAtual(ZQuery4, "CodFornecedor");
    selecoes.push_back(s);
  } else {
    // RadioButton21 also ends here: it adds no supplier condition and merely keeps the side fixed
    // to debits, so all suppliers appear in one block.
    selecoes.push_back(s);
  }
  ImprimeSelecoes(selecoes);
}

// The counterpart for revenues and clients. It differs from the debit method in that the side is
// fixed even without a filter, and in that choosing all clients makes one block per client.
void TContaCorrenteMenuImpForm1::SelecionaLancamentosCredito() {
  std::vector<SelecaoConta> selecoes;
  SelecaoConta s = SelecaoGeral();
  // The credit side keeps credits whatever side is ticked.
  s.lado = LadoRelatorio::Creditos;
  if (CheckBox2->Checked() && RadioButton23->Checked()) {
    // Revenue codes use the same document field as expense codes on the debit side; the fixed side
    // keeps the two registries apart.
    CadaLinha(ZQyCadReceitas, "CodReceita", s, selecoes,
              [](SelecaoConta& x, int k) { x.documento = std::to_string(k); });
  } else if (CheckBox2->Checked() && RadioButton22->Checked()) {
    s.documento = std::to_string(CodigoAtual(ZQyCadReceitas, "CodReceita"));
    selecoes.push_back(s);
  } else if (RadioButton25->Checked()) {
    // Each client of the list gets its own selection, so entries without a matching client are not
    // part of this report. A client with no rows in the period leaves no block.
    CadaLinha(ZQuery5, "CodCliente", s, selecoes, [](SelecaoConta& x, int k) { x.cliente = k; });
  } else if (RadioButton24->Checked()) {
    s.cliente = CodigoAtual(ZQuery5, "CodCliente");
    selecoes.push_back(s);
  } else {
    // With no filter ticked, one selection covers all credits of the ledger in the period.
    selecoes.push_back(s);
  }
  ImprimeSelecoes(selecoes);
}

ui::TForm* CriaMenuRelatorios(TComponent* owner) { return new TContaCorrenteMenuImpForm1(owner); }

ui::TForm* CriaMenuRelatoriosPlano(TComponent* owner) { return new TContaCorrenteMenuImpPCForm1(owner); }

}  // namespace quinvo::finance
