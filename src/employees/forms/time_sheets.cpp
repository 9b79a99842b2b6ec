/*
 * Previews the hours stored in CadFuncionariosLancHoras, for one employee or for the whole
 * company. ImprimeLancamentos drives it: the option menu comes first, then the period dialog, and
 * either can end the printing with false. The period goes to MontaFolha or MontaFolhaEmpresa,
 * which read the entries through Lancamentos and add the times into TotalHoras fields. The filled
 * structure then goes to a Documento method, which lays it out in bands. The company report also
 * stages its rows in RelatFunc, filled before the preview and emptied after it.
 */
#include "employees/forms/time_sheets.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include <QImage>

#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "employees/data/employee_store.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "platform/ui/dialogs.h"

namespace quinvo::employees {

using namespace quinvo::ui;

namespace {

using Row = std::vector<db::Value>;

// Both sheets read their entries here, so they cover the same days. The callers pick values by
// position, 0 for DiaTrabalho up to 7 for TotalHoras, so a change to the SELECT list must be
// carried into their indexes. Without entries the result is an empty vector.
std::vector<Row> Lancamentos(db::Connection& conn, int cod, int empresa, const Date& de, const Date& ate) {
  auto st = conn.Prepare(
      "SELECT DiaTrabalho, HoraEntrada, HoraSaida, SaidaAlmoco, RetornoAlmoco, TotalAtrasos, HorasExtra, TotalHoras "
      "FROM CadFuncionariosLancHoras WHERE CodFuncionario = ? AND CodEmpresa = ? AND DiaTrabalho BETWEEN ? AND ? "
      "ORDER BY DiaTrabalho");
  st->Bind(0, db::Value(cod));
  st->Bind(1, db::Value(empresa));
  st->Bind(2, db::Value(de));
  st->Bind(3, db::Value(ate));
  st->Execute();
  std::vector<Row> out;
  Row r;
  while (st->Fetch(r)) out.push_back(r);
  return out;
}

// With the comma as decimal separator, erasing the dots removes only the thousands marks:
// "1.234,50" becomes "1234,50".
std::string Valor2(double v) {
  std::string s = convert::FormatMoney(v, 2);
  std::erase(s, '.');
  return s;
}

}  // namespace

// Turns each entry into a printed line while adding its times to the three totals. The overtime
// value comes last because it needs the finished overtime total.
FolhaFuncionario MontaFolha(db::Connection& conn, int cod, int empresa, const Date& de, const Date& ate) {
  FolhaFuncionario f;
  f.de = convert::FormatDate(de);
  f.ate = convert::FormatDate(ate);
  // An employee that is not found yields two empty strings, so both indexes below stay valid; the
  // sheet then has no name and no overtime value.
  auto dados = LeFuncionario(conn, cod, empresa, {"Nome", "Extra"}).value_or(std::vector<std::string>(2));
  f.nome = dados[0];
  for (const auto& r : Lancamentos(conn, cod, empresa, de, ate)) {
    // The braces fill LinhaFolha in its declared field order, which matches the first seven
    // columns of the query. The eighth, TotalHoras, is not printed per day, only summed.
    LinhaFolha l{TextoValor(r[0]), TextoValor(r[1]), TextoValor(r[2]), TextoValor(r[3]),
                 TextoValor(r[4]), TextoValor(r[5]), TextoValor(r[6])};
    f.atrasos.SomaTexto(l.atrasos, "TotalAtrasos");
    f.extras.SomaTexto(l.extras, "HorasExtra");
    f.trabalhadas.SomaTexto(TextoValor(r[7]), "TotalHoras");
    f.linhas.push_back(l);
  }
  // A blank or unreadable rate counts as zero, and valor_extra then keeps its initial 0.
  const double taxa = convert::TryParseFloat(dados[1]).value_or(0);
  if (taxa > 0) f.valor_extra = convert::ParseFloat(f.extras.Virgula()) * taxa;
  return f;
}

// Runs one entries query per employee and sums in two levels: the entries into the employee's
// line, then that line into the company totals. An employee without entries keeps a line of zeros.
FolhaEmpresa MontaFolhaEmpresa(db::Connection& conn, int empresa, const Date& de, const Date& ate) {
  FolhaEmpresa f;
  f.de = convert::FormatDate(de);
  f.ate = convert::FormatDate(ate);
  for (int cod : CodigosFuncionarios(conn, empresa)) {
    LinhaTodos l;
    l.cod = std::to_string(cod);
    l.nome = LeFuncionario(conn, cod, empresa, {"Nome"}).value_or(std::vector<std::string>(1))[0];
    for (const auto& r : Lancamentos(conn, cod, empresa, de, ate)) {
      l.atrasos.SomaTexto(TextoValor(r[5]), "TotalAtrasos");
      l.extras.SomaTexto(TextoValor(r[6]), "HorasExtra");
      l.trabalhadas.SomaTexto(TextoValor(r[7]), "TotalHoras");
    }
    // The line's minutes are already below 60, as Soma requires. For example, 3h45 plus 2h30 gives
    // 75 minutes, which carry to 6h15.
    f.atrasos.Soma(l.atrasos.horas, l.atrasos.minutos);
    f.extras.Soma(l.extras.horas, l.extras.minutos);
    f.trabalhadas.Soma(l.trabalhadas.horas, l.trabalhadas.minutos);
    f.ultimo = l.nome;
    f.linhas.push_back(l);
  }
  return f;
}

// Works out the texts, logo and column positions first, then hands the bands painters that copy
// those values. Only the detail painter refers back to f. `emp` is the company text, a list of
// fields separated by "|" and picked by number.
report::Document TRelatLancHorasForm1::Documento(const FolhaFuncionario& f, const std::string& emp) {
  report::BandReport r;
  r.margins = {10, 10, 10, 10};
  r.info.title = "Relatório de Lançamento de Horas";
  // The detail band takes c.row as an index into f.linhas, so this count must equal the vector's
  // size.
  r.rows = static_cast<int>(f.linhas.size());
  const double w = r.ContentWidth();
  const report::Font f8{"Tahoma", 8}, fb{"Tahoma", 8, true}, f10b{"Tahoma", 10, true};
  auto campo = [&emp](int n) { return ExtraiCampo(n, "|", emp); };
  std::string empresa = campo(2) + "\nCNPJ: " + campo(4) + " - Insc. Estadual: " + campo(5);
  std::string endereco = campo(12) + ", " + campo(13) + "\n";
  // An empty field 14 would leave a blank line in the address block, so its line break is added
  // only together with the text.
  if (!campo(14).empty()) endereco += campo(14) + "\n";
  endereco += campo(15) + " - " + campo(10) + " - " + campo(8) + "\nCEP: " + campo(16);
  if (!campo(18).empty()) endereco += " - FONE: (" + campo(17) + ") " + campo(18);
  // The logo: the file named in the settings when it exists; the expanded
  // box lies over the company block.
  std::shared_ptr<const QImage> logo;
  // The logo stays null when no file is named, the file does not exist or the image cannot be
  // loaded; the header is then painted without it. The shared pointer lets the painter's copy keep
  // the image alive after this method returns.
  if (const std::string arquivo = text::Trim(campo(25)); !arquivo.empty()) {
    const std::string caminho = paths::Resolve(arquivo).string();
    if (std::filesystem::exists(caminho)) {
      auto img = std::make_shared<QImage>(QString::fromStdString(caminho));
      if (!img->isNull()) logo = img;
    }
  }
  // Any value but "Não", even an empty field, selects the expanded box.
  const bool expandido = campo(51) != "Não";
  const std::string titulo =
      "Lançamento de Horas do funcionário " + f.nome + " do período de: " + f.de + " até " + f.ate;
  const char* cab[] = {"Data Lanç.", "Hora Entrada", "Hora Saída", "Saída Almoço", "Ret. Almoço", "Total Atr.",
                       "Total Extras"};
  // Layout units of 898 to the band's width; the columns at their lefts and widths in those units.
  const double u = w / 898;
  struct Coluna {
    double left, width;
  };
  // Neighbouring columns leave a gap for the vertical rule: the first ends at 18 + 113 = 131 units
  // and the second starts at 136, so the rule, 3 units to the left, falls at 133.
  const Coluna cols[] = {{18 * u, 113 * u},  {136 * u, 119 * u}, {261 * u, 119 * u}, {386 * u, 119 * u},
                         {511 * u, 119 * u}, {636 * u, 119 * u}, {761 * u, 119 * u}};
  auto titulos = [=](report::BandPainter& p, double top) {
    for (int i = 0; i < 7; ++i) p.Text({cols[i].left, top + 0.5, cols[i].width, 5}, fb, cab[i], report::Align::Center);
    p.HLine(0, top + 5.8, w);
  };
  // The report engine heads columns only over detail lines: a period without
  // entries gets its headings under the page header.
  const bool sem_linhas = f.linhas.empty();
  // The 6 extra units of height hold the headings, which start at 46 and close with a line at
  // 51.8. They equal the height of the column header band they replace.
  r.Add(report::BandKind::Header, "PageHeaderBand1", sem_linhas ? 52 : 46, [=](report::BandPainter& p, report::BandCtx&) {
    p.Memo({243 * u, 0, 413 * u, 10}, f10b, empresa, report::Align::Center);
    p.Memo({243 * u, 12, 413 * u, 20}, f8, endereco, report::Align::Center);
    p.Text({6 * u, 142 * u, w - 6 * u, 6}, fb, titulo);
    if (logo)
      p.Image(expandido ? report::RectMm{194 * u, 5 * u, 330 * u, 100 * u} : report::RectMm{20 * u, 12 * u, 194 * u, 100 * u},
              logo, true, true);
    if (sem_linhas) titulos(p, 46);
  });
  r.Add(report::BandKind::ColumnHeader, "ColumnHeaderBand1", 6,
        [=](report::BandPainter& p, report::BandCtx&) { titulos(p, 0); });
  // f is held by reference here, so it must stay alive as long as this band can be painted.
  r.Add(report::BandKind::Detail, "DetailBand1", 5, [&f, f8, cols, u](report::BandPainter& p, report::BandCtx& c) {
    const LinhaFolha& l = f.linhas[static_cast<std::size_t>(c.row)];
    // The order must follow the headings in `cab` and the positions in `cols`, since one index
    // serves all three.
    const std::string* v[] = {&l.dia, &l.entrada, &l.saida, &l.saida_almoco, &l.retorno_almoco, &l.atrasos, &l.extras};
    for (int i = 0; i < 7; ++i) {
      p.Text({cols[i].left, 0.5, cols[i].width, 4.5}, f8, *v[i], report::Align::Center);
      if (i > 0) p.VLine(cols[i].left - 3 * u, 0, 5);
    }
  });
  // The summary texts are built up front so that its painter owns copies and does not depend on f.
  const std::string valor = Valor2(f.valor_extra), nome = f.nome;
  const std::string t1 = "Total de Horas Extra: " + f.extras.Texto(), t2 = "Total de Atrasos: " + f.atrasos.Texto(),
                    t3 = "Total de Horas no Mês: " + f.trabalhadas.Texto();
  r.Add(report::BandKind::Summary, "SummaryBand1", 60, [=](report::BandPainter& p, report::BandCtx&) {
    p.HLine(0, 0.5, w);
    p.Text({0, 2, w, 5}, fb, t1, report::Align::Right);
    p.Text({0, 7, w, 5}, fb, t2, report::Align::Right);
    p.Text({0, 12, w, 5}, fb, t3, report::Align::Right);
    p.Text({0, 17, w, 5}, fb, "Valor Total de Extra: R$ " + valor, report::Align::Right);
    p.Text({0, 32, w, 5}, f8, "____________________________________________", report::Align::Right);
    p.Text({0, 37, w, 5}, f8, nome, report::Align::Right);
    p.Text({0, 46, w, 5}, f8, "*Todo atraso será debitado da hora extra");
    p.Text({0, 51, w, 5}, f8,
           "**Não havendo hora extra, o atraso será computado e debitado do total de horas trabalhadas");
  });
  return r.Build();
}

report::Document TRelatLancFuncForm1::Documento(const FolhaEmpresa& f) {
  report::BandReport r;
  r.margins = {10, 10, 10, 10};
  r.info.title = "Relatório de Funcionário por Empresa";
  r.rows = static_cast<int>(f.linhas.size());
  // The name takes 494 of 851 parts of the width; the remaining 357 are split into three total
  // columns of 119 parts each.
  const double w = r.ContentWidth(), nome_w = w * 494 / 851, col = (w - nome_w) / 3;
  const report::Font f8{"Tahoma", 8}, fb{"Tahoma", 8, true};
  const std::string titulo =
      "Lanç. Horas de funcionários " + f.ultimo + " do período de: " + f.de + " até " + f.ate;
  r.Add(report::BandKind::Header, "PageHeaderBand1", 16, [=](report::BandPainter& p, report::BandCtx&) {
    p.Text({0, 0, w, 6}, fb, titulo);
    p.Text({0, 9, nome_w, 5}, fb, "Funcionário");
    const char* cab[] = {"Total Atr.", "Total Extras", "Total Trab."};
    for (int i = 0; i < 3; ++i) p.Text({nome_w + i * col, 9, col, 5}, fb, cab[i], report::Align::Center);
    p.HLine(0, 15, w);
  });
  // Here too f is referenced, not copied, and must outlive the painting.
  r.Add(report::BandKind::Detail, "DetailBand1", 5, [&f, f8, nome_w, col](report::BandPainter& p, report::BandCtx& c) {
    const LinhaTodos& l = f.linhas[static_cast<std::size_t>(c.row)];
    p.Text({0, 0.5, nome_w, 4.5}, f8, l.nome);
    const std::string v[] = {l.atrasos.Texto(), l.extras.Texto(), l.trabalhadas.Texto()};
    for (int i = 0; i < 3; ++i) p.Text({nome_w + i * col, 0.5, col, 4.5}, f8, v[i], report::Align::Center);
  });
  const std::string t1 = "Total de Horas Extra: " + f.extras.Virgula(), t2 = "Total de Atrasos: " + f.atrasos.Virgula(),
                    t3 = "Total de Horas no Mês: " + f.trabalhadas.Virgula();
  r.Add(report::BandKind::Summary, "SummaryBand1", 20, [=](report::BandPainter& p, report::BandCtx&) {
    p.HLine(0, 0.5, w);
    p.Text({0, 2, w, 5}, fb, t1, report::Align::Right);
    p.Text({0, 7, w, 5}, fb, t2, report::Align::Right);
    p.Text({0, 12, w, 5}, fb, t3, report::Align::Right);
  });
  return r.Build();
}

// The menu only collects a choice: it returns nothing itself, and the caller reads the two radio
// buttons once the form has closed.
TMenuImpressaoLancHorasForm1::TMenuImpressaoLancHorasForm1(TComponent* owner)
    : TForm(owner, "MenuImpressaoLancHorasForm1", "Menu Impressão") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(340, 160);
  SetColor(clBlack);
  SetPadding(1);
  core::CriaBarraTitulo(this, this, "   Imprimir", 25, RGB(52, 135, 255));
  auto* c = new TPanel(this, "Panel1");
  c->SetAlign(alClient);
  c->SetBevelOuter(bvNone);
  auto* g = new TGroupBox(this, "GroupBox1", c);
  g->SetBounds(8, 4, 322, 80);
  g->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", g);
  RadioButton1->SetBounds(10, 20, 300, 20);
  RadioButton1->SetCaption("Relatório de um Funcionário");
  RadioButton2 = new TRadioButton(this, "RadioButton2", g);
  RadioButton2->SetBounds(10, 48, 300, 20);
  RadioButton2->SetCaption("Relatório de Todos os Funcionários");
  BitBtn1 = new TButton(this, "BitBtn1", c);
  BitBtn1->SetBounds(230, 92, 100, 30);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  // Both options start cleared, so closing the form without choosing can be told apart from a
  // choice.
  OnShow = [this, g](TObject*) {
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
    if (g->CanFocus()) g->SetFocus();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

namespace {

void Mostra(const report::Document& d, const std::string& legenda) {
  report::PreviewOptions o;
  o.caption = legenda;
  report::ShowPreview(d, o);
}

// The all-employees rows staged in the work table RelatFunc (emptied
// first; the caller empties it after the report).
void EncenaRelatFunc(FolhaEmpresa& f) {
  // RelatFunc lives in the work database; when that is not open, staging is skipped and the
  // preview still works, because it is built from `f`.
  if (!MD_SQLite) return;
  db::Connection& c = *MD_SQLite->FDConnection1;
  c.ExecuteDirect("DELETE FROM RelatFunc");
  for (const auto& l : f.linhas) {
    auto st = c.Prepare(
        "INSERT INTO RelatFunc (CodFuncionario, Funcionario, TotalAtraso, HoraExtra, TotalHoras) VALUES (?, ?, ?, ?, ?)");
    // The totals are stored as display text such as "16h15min", not as numbers. The order must
    // match the column list of the INSERT.
    const std::string v[] = {l.cod, l.nome, l.atrasos.Texto(), l.extras.Texto(), l.trabalhadas.Texto()};
    for (int i = 0; i < 5; ++i) st->Bind(i, db::Value(v[i]));
    st->Execute();
  }
}

}  // namespace

// Nothing is read from the database until both dialogs have given an answer, so each early return
// leaves the data and RelatFunc untouched.
bool ImprimeLancamentos(TForm& owner, db::Connection& conn, int cod, int empresa) {
  TMenuImpressaoLancHorasForm1 menu(&owner);
  menu.ShowModal();
  const bool um = menu.RadioButton1->Checked(), todos = menu.RadioButton2->Checked();
  if (!um && !todos) return false;
  core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
  periodo->ShowModal();
  // The values are taken out while the form still exists; it is released right after, before any
  // of the early returns below.
  core::PeriodoLido p = core::LePeriodo(*periodo);
  core::LiberaPeriodoForm1();
  if (!p.erro.empty()) {
    ShowMessage(p.erro);
    return false;
  }
  if (!p.informado) return false;
  const Date de{p.inicio.year(), p.inicio.month(), p.inicio.day()}, ate{p.fim.year(), p.fim.month(), p.fim.day()};
  // An entry whose hours cannot be read ends the printing with the
  // converter's error, shown by the application's error box.
  if (um) {
    // The temporary sheet lives until the end of this statement, so the reference kept by the
    // detail painter stays valid while the preview is shown.
    Mostra(TRelatLancHorasForm1::Documento(MontaFolha(conn, cod, empresa, de, ate), TextoEmpresa),
           "Relatório de Lançamento de Horas");
  } else {
    // A named variable is needed because both the staging and the document use the same sheet, and
    // the document's detail painter refers to it.
    FolhaEmpresa f = MontaFolhaEmpresa(conn, empresa, de, ate);
    EncenaRelatFunc(f);
    Mostra(TRelatLancFuncForm1::Documento(f), "Relatório de Funcionário por Empresa");
    EsvaziaRelatFunc();
  }
  return true;
}

// Deletes the rows but keeps the table, so the next staging can insert again.
void EsvaziaRelatFunc() {
  if (MD_SQLite) MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM RelatFunc");
}

}  // namespace quinvo::employees
