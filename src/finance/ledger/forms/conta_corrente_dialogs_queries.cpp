/*
 * Two dialogs work on the current account form, which both reach through the global
 * ContaCorrenteForm1. The first sums that form's entries per due date in the Balanco work table,
 * shows them in a grid and prints them. Each choice there runs CriarTabela and then
 * CarregarTabela, because the second fills the table that the first has emptied and opened. The
 * texts kept in linhas_ feed both the grids and the report. The second dialog searches for
 * entries, and its Ok moves the account form to the month, ledger and row of the one picked.
 */
#include "finance/ledger/forms/conta_corrente_dialogs.h"

#include "core/data/md.h"
#include "core/forms/formatar_edit.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "finance/ledger/data/ledger_operations.h"
#include "finance/ledger/forms/conta_corrente_form.h"
#include "finance/ledger/ledger_rules.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"
#include "finance/ledger/forms/conta_corrente_dialogs_internal.h"
#include "platform/ui/char_case.h"

namespace quinvo::finance {

using namespace quinvo::ui;
namespace sql = registries::sql;

using namespace conta_corrente_dialogs_internal;

TContaCorrenteBalancoForm1::TContaCorrenteBalancoForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteBalancoForm1", "Lançamentos Acumulados em Conta Corrente",
                   "   Lançamentos Acumulados em Conta Corrente", 640, 520) {
  SetKeyPreview(true);
  auto* g = new TGroupBox(this, "GroupBox1", Panel1);
  g->SetCaption("LANÇAMENTOS");
  g->SetBounds(10, 6, 620, 70);
  RadioButtonCredito = Opcao(this, g, "RadioButtonCredito", "Lançamentos de Crédito", 10, 18, 200);
  RadioButtonDebito = Opcao(this, g, "RadioButtonDebito", "Lançamentos de Débito", 210, 18, 200);
  RadioButtonTodos = Opcao(this, g, "RadioButtonTodos", "Todos os Lançamentos", 410, 18, 200);
  CheckBoxSaldo = new TCheckBox(this, "CheckBoxSaldo", g);
  CheckBoxSaldo->SetCaption("Exibir Saldo");
  CheckBoxSaldo->SetBounds(10, 42, 200, 20);
  Label1 = Rotulo(this, Panel1, "", 10, 82, 600);
  // Two grids in one place: with the balance column and without it.
  const char* titulos[] = {"Data Vencto", "Débito", "Crédito", "Saldo"};
  // The loop runs over the addresses of the two members because it is what creates the grids.
  // Comparing g with &GradeSaldo therefore tells which one is being built: four columns for the
  // first, three for the second.
  for (TStringGrid** g : {&GradeSaldo, &Grade}) {
    const bool com_saldo = g == &GradeSaldo;
    *g = new TStringGrid(this, com_saldo ? "GradeSaldo" : "Grade", Panel1);
    (*g)->SetBounds(10, 100, 620, 300);
    (*g)->SetColCount(com_saldo ? 4 : 3);
    (*g)->SetRowCount(1);
    (*g)->SetFixedRows(1);
    for (int c = 0; c < (com_saldo ? 4 : 3); ++c) (*g)->SetCells(c, 0, titulos[c]);
  }
  Rotulo(this, Panel1, "Total Débitos", 10, 406);
  Edit1 = new TEdit(this, "Edit1", Panel1);
  Edit1->SetBounds(10, 422, 150, 24);
  Edit1->SetReadOnly(true);
  Rotulo(this, Panel1, "Total Créditos", 170, 406);
  Edit2 = new TEdit(this, "Edit2", Panel1);
  Edit2->SetBounds(170, 422, 150, 24);
  Edit2->SetReadOnly(true);
  ButtonImprimir = new TButton(this, "ButtonImprimir", Panel1);
  ButtonImprimir->SetCaption("Imprimir");
  ButtonImprimir->SetBounds(530, 420, 100, 28);
  auto* status = new TPanel(this, "PanelStatus", this);
  status->SetAlign(alBottom);
  status->SetHeight(22);
  status->SetAlignment(taLeftJustify);
  status->SetCaption("   F7 = Limpar Formulário   |");
  // Shared by the three radio buttons. tipo_ is stored first because CarregarTabela reads it to
  // pick the side, and CriarTabela must run between the two or the new sums would add to the old
  // rows.
  auto escolhe = [this](int tipo) {
    tipo_ = tipo;
    CriarTabela();
    CarregarTabela();
  };
  RadioButtonCredito->OnClick = [escolhe](TObject*) { escolhe(0); };
  RadioButtonDebito->OnClick = [escolhe](TObject*) { escolhe(1); };
  RadioButtonTodos->OnClick = [escolhe](TObject*) { escolhe(2); };
  // Switching the balance column rebuilds the table with the side already chosen. While tipo_ is
  // -1 nothing has been chosen and the box only changes its tick.
  CheckBoxSaldo->OnClick = [this, escolhe](TObject*) {
    if (tipo_ >= 0) escolhe(tipo_);
  };
  ButtonImprimir->OnClick = [this](TObject*) { Imprimir(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F7) Reinicia();
  };
  OnShow = [this](TObject*) { Reinicia(); };
  OnClose = [this](TObject*, TCloseAction&) { EsvaziaBalanco(); };
  Created();
}

// Null when the work file's module is absent, so callers test the result before using it.
db::Table* TContaCorrenteBalancoForm1::TbBalanco() const { return MD_SQLite ? MD_SQLite->Tabela("Balanco") : nullptr; }

// The work table closed and emptied through the work file's scratch query,
// whose text goes after use.
void TContaCorrenteBalancoForm1::EsvaziaBalanco() {
  // The delete has no condition, so rows of every company go, not just those of the current one.
  // Without the table there is nothing to do, and MD_SQLite is known to exist past this test.
  db::Table* tb = TbBalanco();
  if (!tb) return;
  tb->Close();
  db::Query& q = *MD_SQLite->Query1;
  q.Close();
  q.SQL = "DELETE FROM Balanco";
  q.ExecSQL();
  q.SQL.Clear();
}

// Puts the dialog back to its state before any choice, on opening and on F7. tipo_ drops to -1
// before the box is unticked, so if that fires the box's click handler, the handler does nothing.
// A row count of 1 leaves the grids with their heading only.
void TContaCorrenteBalancoForm1::Reinicia() {
  EsvaziaBalanco();
  linhas_.clear();
  tipo_ = -1;
  for (TStringGrid* g : {GradeSaldo, Grade}) g->SetRowCount(1);
  PoeNaFrente(GradeSaldo);
  Edit1->Clear();
  Edit2->Clear();
  Label1->SetCaption("");
  CheckBoxSaldo->SetChecked(false);
  for (TRadioButton* r : {RadioButtonCredito, RadioButtonDebito, RadioButtonTodos}) r->SetChecked(false);
  if (RadioButtonCredito->CanFocus()) RadioButtonCredito->SetFocus();
}

// The grid in front is the one shown; the other one hides behind it.
void TContaCorrenteBalancoForm1::PoeNaFrente(TStringGrid* g) {
  g->SetVisible(true);
  g->BringToFront();
  (g == GradeSaldo ? Grade : GradeSaldo)->SetVisible(false);
}

// Relies on PoeNaFrente, which leaves one grid visible and the other hidden. Testing GradeSaldo
// alone is then enough.
TStringGrid* TContaCorrenteBalancoForm1::GradeNaFrente() const { return GradeSaldo->Visible() ? GradeSaldo : Grade; }

// Clears the totals, texts, lines and grids of the previous choice and leaves the work table empty
// and open. CarregarTabela returns at once if the table is not open.
void TContaCorrenteBalancoForm1::CriarTabela() {
  Edit1->Clear();
  Edit2->Clear();
  total_debitos_ = total_creditos_ = 0;
  TContaCorrenteForm1* cc = ContaCorrenteForm1;
  const bool saldo = CheckBoxSaldo->Checked();
  // The heading is filled in only with the balance shown and the account form present. For March
  // 2024 it starts "Vigência 3/2024 - ", the month without a leading zero, and ends with the
  // account form's own balance caption.
  Label1->SetCaption(saldo && cc ? "Vigência " + std::to_string(cc->MesTrabalho().mes) + "/" +
                                       std::to_string(cc->MesTrabalho().ano) + " - " + cc->LabelSaldo->Caption()
                                 : "");
  PoeNaFrente(saldo ? GradeSaldo : Grade);
  linhas_.clear();
  for (TStringGrid* g : {GradeSaldo, Grade}) g->SetRowCount(1);
  EsvaziaBalanco();
  if (db::Table* tb = TbBalanco()) tb->Open();
}

// Walks the account form's query as it is listed there, groups it in the work table, then copies
// the table into linhas_ and both grids. With no open query the table stays empty, the grids keep
// their heading and the totals show zero.
void TContaCorrenteBalancoForm1::CarregarTabela() {
  TContaCorrenteForm1* cc = ContaCorrenteForm1;
  db::Table* tb = TbBalanco();
  if (!tb || !tb->Active()) return;
  const bool credito = tipo_ != 1, debito = tipo_ != 0;  // 0 credits, 1 debits, 2 both
  // Amounts are added through the ten-thousandths helpers rather than as plain doubles, in which
  // 0.1 + 0.2 does not come to exactly 0.3.
  auto soma = [](double x, double y) { return DeDezMilesimos(SomaMoeda(DezMilesimos(x), DezMilesimos(y))); };
  // A line per (company, due date): only the chosen side is summed into it, the other stays empty.
  auto acumula = [&](const char* campo, double valor) {
    // A null side counts as zero, which starts the sum of a fresh row. Two entries due the same
    // day with credits of 100 and 50 go from null to 100 and then to 150.
    db::Field* f = tb->FieldByName(campo);
    f->SetAsFloat(soma(f->IsNull() ? 0 : f->AsFloat(), valor));
  };
  if (cc && cc->ZQuery1->Active()) {
    db::Query& q = *cc->ZQuery1;
    // This is the account form's own query, so the loop drags the cursor behind its list. The
    // bookmark lets the selected row be restored afterwards.
    const db::Bookmark marca = q.GetBookmark();
    for (q.First(); !q.Eof(); q.Next()) {
      Application->ProcessMessages();  // the window stays responsive on long months
      const db::Value vencimento = q.FieldByName("DataVencto")->AsVariant();
      // Company and due date together are the key of a line. A match is edited, otherwise a row is
      // appended with both key fields set, so that the next entry of the same date finds it.
      if (tb->Locate("CodEmpresa;DataVencto", {db::Value(static_cast<long long>(CodEmpresaAtual)), vencimento})) {
        tb->Edit();
      } else {
        tb->Append();
        tb->FieldByName("CodEmpresa")->SetAsInteger(CodEmpresaAtual);
        tb->FieldByName("DataVencto")->SetValue(vencimento);
      }
      if (credito) {
        acumula("Credito", q.FieldByName("Credito")->AsFloat());
        total_creditos_ = soma(total_creditos_, q.FieldByName("Credito")->AsFloat());
      }
      if (debito) {
        acumula("Debito", q.FieldByName("Debito")->AsFloat());
        total_debitos_ = soma(total_debitos_, q.FieldByName("Debito")->AsFloat());
      }
      // The balance is replaced, not summed: it is already a running figure. A date whose entries
      // show 900 and then 850 ends with 850, that of its last entry in list order.
      tb->FieldByName("Saldo")->SetAsFloat(q.FieldByName("Saldo")->AsFloat());
      tb->Post();
    }
    if (q.BookmarkValid(marca)) q.GotoBookmark(marca);
  }
  // The grids show the work table ("0.00" display: nothing for an empty side).
  auto texto = [](db::Field* f) { return f->IsNull() ? std::string() : number::FixedDecimal(f->AsFloat(), 2, ','); };
  for (tb->First(); !tb->Eof(); tb->Next())
    linhas_.push_back({convert::FormatDate(tb->FieldByName("DataVencto")->AsVariant().ToDate()),
                       texto(tb->FieldByName("Debito")), texto(tb->FieldByName("Credito")),
                       texto(tb->FieldByName("Saldo"))});
  for (TStringGrid* g : {GradeSaldo, Grade}) {
    const int colunas = g == GradeSaldo ? 4 : 3;
    g->SetRowCount(static_cast<int>(linhas_.size()) + 1);
    for (size_t r = 0; r < linhas_.size(); ++r)
      for (int c = 0; c < colunas; ++c)
        g->SetCells(c, static_cast<int>(r) + 1, linhas_[r][static_cast<size_t>(c)]);
  }
  // Drops the balance cell so that the report gets three cells a line. It has to follow the
  // filling of the grids, because GradeSaldo reads the fourth cell.
  if (!CheckBoxSaldo->Checked())
    for (auto& l : linhas_) l.pop_back();
  // Only the chosen side gets a total. The other box stays blank, as CriarTabela left it, which
  // tells "not asked for" apart from a total of zero.
  if (credito) Edit2->SetText(FormataValor(total_creditos_));
  if (debito) Edit1->SetText(FormataValor(total_debitos_));
}

// Lays the lines out as a band report with a title, headings, one detail row per line and the
// totals. The painters copy the fonts and widths but reach linhas and the other members through
// this, so the object must live for as long as they run.
report::Document TRelatBalancoLancForm1::Documento() const {
  std::vector<double> saldos;
  // Only lines with a fourth cell give a balance, and a text that cannot be read counts as zero.
  // The colours are later indexed by row number, so with the balance on, each line needs its four
  // cells.
  for (const auto& l : linhas)
    if (l.size() > 3) saldos.push_back(convert::TryParseFloat(l[3]).value_or(0));
  const auto cores = CoresSaldo(saldos);
  report::BandReport r;
  r.info.title = "Relatório de Lançamentos Acumulados";
  r.rows = static_cast<int>(linhas.size());
  const report::Font titulo{"Arial", 12, true}, normal{"Arial", 9}, negrito{"Arial", 9, true};
  const double w = r.ContentWidth();
  // With the balance the title has a fourth text at height 21, so the band grows from 24 to 30.
  // The period and the kind of entry also swap places between the two layouts.
  r.Add(report::BandKind::Title, "Titulo", saldo ? 30 : 24, [=](report::BandPainter& p, report::BandCtx&) {
    p.Text({0, 0, w, 7}, titulo, "Relatório de Lançamentos Acumulados", report::Align::Center);
    p.Text({0, 9, w, 5}, normal, saldo ? periodo : tipo);
    p.Text({0, 15, w, 5}, normal, saldo ? tipo : periodo);
    if (saldo) p.Text({0, 21, w, 5}, normal, cabecalho);
  });
  const int colunas = saldo ? 4 : 3;
  // The page width is shared equally, so column c starts at c * largura. Cells are 2 narrower than
  // their column, which keeps right-aligned figures off the next one.
  const double largura = w / colunas;
  r.Add(report::BandKind::ColumnHeader, "Colunas", 7, [=](report::BandPainter& p, report::BandCtx&) {
    const char* t[] = {"Data Vencto", "Débito", "Crédito", "Saldo"};
    for (int c = 0; c < colunas; ++c) p.Text({c * largura, 1, largura - 2, 5}, negrito, t[c], report::Align::Right);
    p.HLine(0, 6.5, w);
  });
  r.Add(report::BandKind::Detail, "Linha", 5.5, [=](report::BandPainter& p, report::BandCtx& ctx) {
    const auto& l = linhas[static_cast<size_t>(ctx.row)];
    for (int c = 0; c < colunas; ++c) {
      report::Rgb cor = report::kBlack;
      // Only the fourth column is coloured. The test on c also guards the lookup in cores, which
      // has no entries when the lines carry three cells.
      if (c == 3) cor = cores[static_cast<size_t>(ctx.row)] == CorSaldo::Vermelho ? 0xFF0000
                       : cores[static_cast<size_t>(ctx.row)] == CorSaldo::Verde    ? 0x008000
                                                                                   : report::kBlack;
      p.Text({c * largura, 0.5, largura - 2, 5}, normal, l[static_cast<size_t>(c)], report::Align::Right,
             report::VAlign::Top, cor);
    }
  });
  r.Add(report::BandKind::Summary, "Totais", 10, [=](report::BandPainter& p, report::BandCtx&) {
    p.HLine(0, 1, w);
    // The totals sit under columns 1 and 2, debits and credits, at the same offsets as the detail
    // cells. The balance has no total, since adding running figures would mean nothing.
    p.Text({largura, 3, largura - 2, 5}, negrito, total_debitos, report::Align::Right);
    p.Text({2 * largura, 3, largura - 2, 5}, negrito, total_creditos, report::Align::Right);
  });
  return r.Build();
}

// Takes a snapshot of what the dialog shows, with the totals as the texts in the boxes. The dates
// come from the period form when it exists.
TRelatBalancoLancForm1 TContaCorrenteBalancoForm1::Relatorio() const {
  std::string periodo = "Despesas e Receitas baseada no período de ";
  if (core::PeriodoForm1)
    periodo += core::PeriodoForm1->MaskEdit1->Text() + " até " + core::PeriodoForm1->MaskEdit2->Text();
  const char* kTipos[] = {"Lançamentos de Crédito", "Lançamentos de Débito", "Todos os Lançamentos"};
  // The values fill the report's members in their declared order, so the two must change together.
  // With tipo_ at -1 the kind is left empty instead of indexing before the array.
  return {CheckBoxSaldo->Checked(), periodo, tipo_ >= 0 ? kTipos[tipo_] : "", Label1->Caption(), Edit1->Text(),
          Edit2->Text(), linhas_};
}

// Prints nothing until a side has been chosen and the work table is open. A path writes the PDF
// without opening a window, while an empty one brings up the preview.
void TContaCorrenteBalancoForm1::Imprimir(const std::string& pdf) {
  db::Table* tb = TbBalanco();
  if (tipo_ < 0 || !tb || !tb->Active()) return;
  const report::Document doc = Relatorio().Documento();
  if (!pdf.empty()) {
    report::WritePdfFile(doc, pdf);
    return;
  }
  report::PreviewOptions o;
  o.caption = "Relatório de Lançamentos Acumulados";
  report::ShowPreview(doc, o);
}

// ---------------------------------------------------------------- locate

TContaCorrenteLocalizarForm1::TContaCorrenteLocalizarForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteLocalizarForm1", "Localizar Conta Corrente", "   Localizar Conta Corrente", 860,
                   500) {
  auto* g = new TGroupBox(this, "GroupBox1", Panel1);
  g->SetCaption("LOCALIZAR POR");
  g->SetBounds(10, 6, 840, 50);
  RadioButtonDescricao = Opcao(this, g, "RadioButtonDescricao", "Descrição", 10, 20, 140);
  RadioButtonDocumento = Opcao(this, g, "RadioButtonDocumento", "Nro. Documento", 160, 20, 140);
  RadioButtonDespesa = Opcao(this, g, "RadioButtonDespesa", "Valor (Desp.)", 320, 20, 140);
  RadioButtonReceita = Opcao(this, g, "RadioButtonReceita", "Valor (Rec.)", 480, 20, 140);
  RadioButtonNumero = Opcao(this, g, "RadioButtonNumero", "Nº Lançamento", 640, 20, 140);
  Edit1 = new TEdit(this, "Edit1", Panel1);
  Edit1->SetBounds(10, 64, 600, 24);
  Edit1->SetCharCase(ecUpperCase);
  ButtonPesquisar = new TButton(this, "ButtonPesquisar", Panel1);
  ButtonPesquisar->SetCaption("Pesquisar");
  ButtonPesquisar->SetBounds(620, 62, 110, 28);
  ZQuery1 = new db::Query(this, "ZQuery1");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(10, 96, 840, 330);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  ColunasGrade(DBGrid1, {{"NumLancamento", "Nº Lançamento"}, {"Banco", "Banco"}, {"DataVencto", "Data Vencto"},
                         {"NumDocumento", "N° Documento"}, {"Descricao", "Descrição"}, {"Debito", "Débito"},
                         {"Credito", "Crédito"}});
  // The grid leaves the cells to the handler below, which sets the brush and font and then calls
  // DefaultDrawColumnCell. That order matters, because the default drawing uses the canvas as it
  // finds it. Without the call the cells would have no text.
  DBGrid1->DefaultDrawing = false;
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    TCanvas* cv = DBGrid1->Canvas();
    cv->Brush.Color = core::AjustaCorTema(16382190);
    if (st.count(TGridDrawFlag::gdSelected)) {
      cv->Font.SetStyle({fsBold});
      cv->Font.SetSize(8);
    }
    DBGrid1->DefaultDrawColumnCell(r, col, c, st);
  };
  BitBtn1 = BotaoOk(this, Panel1, 760, 436);
  // Filters typing only while one of the two amount searches is chosen, letting through digits,
  // backspace (8) and whatever CtrlChar accepts. Setting key to 0 drops the character before it
  // reaches the box.
  Edit1->OnKeyPress = [this](TObject*, wchar_t& key) {
    if (!RadioButtonDespesa->Checked() && !RadioButtonReceita->Checked()) return;
    if ((key >= L'0' && key <= L'9') || key == 8 || ui::CtrlChar(key)) return;
    key = 0;
    ShowMessage("Digite apenas números!");
  };
  ButtonPesquisar->OnClick = [this](TObject*) { Pesquisar(); };
  BitBtn1->OnClick = [this](TObject*) { Ok(); };
  OnShow = [this](TObject*) {
    ZQuery1->Close();
    Edit1->Clear();
    for (TRadioButton* r : {RadioButtonDocumento, RadioButtonDescricao, RadioButtonDespesa, RadioButtonReceita})
      r->SetChecked(false);
    if (RadioButtonDescricao->CanFocus()) RadioButtonDescricao->SetFocus();
  };
  OnClose = [this](TObject*, TCloseAction&) { ZQuery1->Close(); };
  Created();
}

// Turns the chosen button into a Busca and opens the matching query. An amount search needs some
// text, otherwise tipo stays empty and nothing runs. The other kinds go ahead even with the box
// empty.
void TContaCorrenteLocalizarForm1::Pesquisar() {
  const std::string texto = Edit1->Text();
  std::optional<Busca> tipo;
  if (RadioButtonDocumento->Checked())
    tipo = Busca::Documento;
  else if (RadioButtonDescricao->Checked())
    tipo = Busca::Descricao;
  else if (RadioButtonDespesa->Checked() && !texto.empty())
    tipo = Busca::ValorDespesa;
  else if (RadioButtonReceita->Checked() && !texto.empty())
    tipo = Busca::ValorReceita;
  else if (RadioButtonNumero->Checked())
    tipo = Busca::Numero;
  if (!tipo || !MD) return;
  // An amount that is not a number fails in the converter and its error reaches the error box.
  Abre(ZQuery1, SqlLocalizar(CodEmpresaAtual, *tipo, texto));
}

// Leaves the dialog open when there is no result to go to or no account form to show it in.
void TContaCorrenteLocalizarForm1::Ok() {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  TContaCorrenteForm1* cc = ContaCorrenteForm1;
  if (!cc) return;
  // The month to show comes from the entry's due date, not its entry date. An entry due on
  // 15/02/2024 opens February 2024.
  const Date venc = ZQuery1->FieldByName("DataVencto")->AsVariant().ToDate();
  const int numero = ZQuery1->FieldByName("NumLancamento")->AsInteger();
  const int banco = ZQuery1->FieldByName("NumBanco")->AsInteger();
  const Periodo p = PeriodoDoMes({venc.month, venc.year});
  core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
  periodo->MaskEdit1->SetText(p.inicio);
  periodo->MaskEdit2->SetText(p.fim);
  cc->AlteraMesTrabalho(p.inicio);
  cc->MostraTitulo("RECEITAS E DESPESAS BASEADO NO PERÍODO DE " + p.inicio + " À " + p.fim);
  // The bank number kept in the row decides which ledger is shown, with one reserved number
  // standing for free entries. The period has been set by now, so the refresh works on the entry's
  // own month.
  if (banco == BANCO_LANCAMENTO_LIVRE) {
    cc->RadioButtonLivre->SetChecked(true);
    cc->AtualizaLivre();
  } else {
    if (!cc->RadioButtonBanco->Checked()) cc->RadioButtonBanco->SetChecked(true);
    cc->AtualizaBanco();
  }
  // Comes last because the entry can only be sought once the list of its month and ledger has been
  // loaded.
  cc->Reposiciona(numero);
  Close();
}

// ---------------------------------------------------------------- expense or revenue

}  // namespace quinvo::finance
