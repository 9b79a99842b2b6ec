/*
 * Runs the list windows of quotes, orders and vouchers, which share one form class told apart by
 * its type, and the menu that hosts one of them at a time. A search walks the documents of a
 * period, sums them into a local SQLite work table and shows that table, or for orders the shared
 * sales query. The print button reads the work table back, while the function keys read the
 * documents again from the sales database. The windows use the program-wide queries of the data
 * modules, so showing and closing a window resets them, and one window must be closed before the
 * next is made.
 */
#include "sales/prints/forms/posicao_forms.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "sales/common/sale_slots.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/paths.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"
#include "sales/entry/forms/dialog_frame.h"
#include "sales/prints/data/status_data.h"
#include "sales/prints/sale_files.h"

namespace quinvo::sales::prints {

using namespace quinvo::ui;
using sales::entry::AdicionaColuna;

namespace {

constexpr TColor kAzul = RGB(52, 135, 255);
// What EditText gives for a date mask nobody has typed in. It must match the edit masks set in the
// constructor, with "_" as their blank character.
constexpr const char* kPeriodoVazio = "__/__/____";

// The list report of a list: company header, title, the work table's rows
// and the closing total line.
report::Document RelatorioLista(TipoPosicao tipo, const std::vector<LinhaPosicao>& linhas, const std::string& total) {
  // The painters below hold `tipo` and `linhas` by reference and `tipo` is a parameter of this
  // function, so they must not run after it has returned.
  report::BandReport r;
  r.margins = {10, 10, 10, 10};
  r.info.title = Membro(tipo).titulo_relatorio;
  // The detail band uses its row number as an index into `linhas`, so this count must equal the
  // vector's size.
  r.rows = static_cast<int>(linhas.size());
  const double w = r.ContentWidth();
  const std::string nome = CabecalhoEmpresaNome(TextoEmpresa), endereco = CabecalhoEmpresaEndereco(TextoEmpresa);
  // Carriage returns in the company texts become line feeds: "A\rB" is passed on as "A\nB".
  auto quebra = [](std::string s) {
    for (char& c : s)
      if (c == '\r') c = '\n';
    return s;
  };
  // QRLabel1 (company and registrations) 28 pt, QRLabel8 (address) 10 pt,
  // QRLabel2 (title) 14 pt, one under another.
  const report::Font f28{"Tahoma", 28, true}, f14{"Tahoma", 14, true}, f10{"Tahoma", 10}, fb{"Tahoma", 9, true};
  r.Add(report::BandKind::Title, "PageHeaderBand1", 70, [=, &tipo](report::BandPainter& p, report::BandCtx&) {
    // Memo gives back the height it used, and the next text starts below it: a name 20 high and an
    // address 10 high put the title at 31.
    double y = p.Memo({0, 0, w, 24}, f28, quebra(nome), report::Align::Center);
    y += p.Memo({0, y, w, 22}, f10, quebra(endereco), report::Align::Center) + 1;
    p.Text({0, y, w, 8}, f14, Membro(tipo).titulo_relatorio, report::Align::Center);
    p.HLine(0, 69, w);
  });
  r.Add(report::BandKind::ColumnHeader, "ColumnHeaderBand1", 7, [=](report::BandPainter& p, report::BandCtx&) {
    p.Text({0, 1, 90, 5}, fb, "Nome do Cliente");
    p.Text({92, 1, 30, 5}, fb, "1° Lançamento");
    p.Text({124, 1, 30, 5}, fb, "Último Lançamento");
    p.Text({w - 34, 1, 34, 5}, fb, "Valor Total", report::Align::Right);
    p.HLine(0, 6.5, w);
  });
  r.Add(report::BandKind::Detail, "DetailBand1", 5.5, [&linhas, f10, w](report::BandPainter& p, report::BandCtx& c) {
    // A date or value the work table holds as NULL is an empty optional and leaves its column
    // blank instead of printing a zero.
    const LinhaPosicao& l = linhas[static_cast<size_t>(c.row)];
    p.Text({0, 0.5, 90, 5}, f10, l.Nome);
    if (l.DataLanc1) p.Text({92, 0.5, 30, 5}, f10, convert::FormatDate(*l.DataLanc1));
    if (l.DataLanc2) p.Text({124, 0.5, 30, 5}, f10, convert::FormatDate(*l.DataLanc2));
    if (l.Valor) p.Text({w - 34, 0.5, 34, 5}, f10, report::FormatMask("###,##0.00", *l.Valor), report::Align::Right);
  });
  // The total is the text the caller took from the window's label, so paper and screen show the
  // same figure.
  r.Add(report::BandKind::Summary, "SummaryBand1", 10, [=](report::BandPainter& p, report::BandCtx&) {
    p.HLine(0, 1, w);
    p.Text({0, 3, w, 6}, fb, total, report::Align::Right);
  });
  return r.Build();
}

void Mostra(const report::Document& d, const std::string& legenda) {
  report::PreviewOptions o;
  o.caption = legenda;
  report::ShowPreview(d, o);
}

// Reads the work table back as the last search wrote it. The table name is joined into the SQL and
// comes from the form type's description, not from typed text.
std::vector<LinhaPosicao> LeTabela(db::Connection& local, const std::string& tabela) {
  std::vector<LinhaPosicao> out;
  db::Query q;
  q.SetConnection(&local);
  q.SQL.Add("SELECT * FROM " + tabela);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    LinhaPosicao l;
    l.NumeroCli = static_cast<int>(q.FieldByName("NumeroCli")->AsInteger());
    l.Nome = text::TrimRight(q.FieldByName("Nome")->AsString());
    if (!q.FieldByName("DataLanc1")->IsNull()) l.DataLanc1 = q.FieldByName("DataLanc1")->AsDate();
    if (!q.FieldByName("DataLanc2")->IsNull()) l.DataLanc2 = q.FieldByName("DataLanc2")->AsDate();
    if (!q.FieldByName("Valor")->IsNull()) l.Valor = q.FieldByName("Valor")->AsFloat();
    if (!q.FieldByName("ValorFat")->IsNull()) l.ValorFat = q.FieldByName("ValorFat")->AsFloat();
    out.push_back(std::move(l));
  }
  return out;
}

void GravaPlanilha(const Planilha& p, const std::string& arquivo, int colunas) {
  office::SpreadsheetWriter w;
  // Rows and columns are converted to an unsigned type, so a negative position in the sheet would
  // turn into a huge one.
  for (const Planilha::Celula& c : p.celulas)
    w.Text(static_cast<std::size_t>(c.linha), static_cast<std::size_t>(c.coluna), c.texto);
  (void)colunas;
  const std::filesystem::path destino = paths::Resolve(arquivo);
  // Missing folders are made first, so that the first export does not fail for want of its
  // directory.
  std::filesystem::create_directories(destino.parent_path());
  w.Save(destino);
}

// Joins fields 2 and 3 of the "|"-separated company text: with "A" and "B" there, EmpresaDaLista
// gets "A | B".
std::string NomeEmpresaJanela() {
  return EmpresaDaLista(ExtraiCampo(2, "|", TextoEmpresa) + " | " + ExtraiCampo(3, "|", TextoEmpresa));
}

}  // namespace

// The form's name is its class name without the leading T. Created() is left to the derived
// constructors, which first set their own global pointer.
TPosicaoListaForm::TPosicaoListaForm(TComponent* owner, TipoPosicao tipo)
    : TForm(owner, std::string(Membro(tipo).classe).substr(1), Membro(tipo).legenda), tipo_(tipo) {
  const MembroPosicao& m = Membro(tipo);
  SetBorderStyle(bsNone);
  SetClientSize(900, 560);
  SetColor(clBlack);
  SetPadding(1);
  // Lets the form see the function keys whichever control has the focus.
  SetKeyPreview(true);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, text::Trim(m.titulo), 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelBotton = new TPanel(this, "PanelBotton", this);
  PanelBotton->SetAlign(alBottom);
  PanelBotton->SetHeight(3);
  PanelBotton->SetColor(kAzul);
  PanelStatusBar = new TPanel(this, "PanelStatusBar", this);
  PanelStatusBar->SetAlign(alBottom);
  PanelStatusBar->SetHeight(25);
  PanelStatusBar->SetColor(RGB(249, 249, 249));
  PanelStatusBar->SetAlignment(taLeftJustify);
  PanelStatusBar->SetCaption(m.status);
  Panel2 = new TPanel(this, "Panel2", this);
  Panel2->SetAlign(alClient);
  Panel2->SetColor(RGB(249, 249, 249));
  Panel2->SetBevelOuter(bvNone);

  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel2);
  GroupBox1->SetBounds(8, 6, 882, 70);
  GroupBox1->SetCaption("TIPO DE PESQUISA");
  CheckBox1 = new TCheckBox(this, "CheckBox1", GroupBox1);
  CheckBox1->SetBounds(12, 34, 170, 20);
  CheckBox1->SetCaption("Selecionar um cliente");
  auto rotulo = [&](int left, const char* texto) {
    auto* l = new TLabel(this, "", GroupBox1);
    l->SetBounds(left, 16, 160, 16);
    l->SetCaption(texto);
  };
  rotulo(200, "Ordenar pesquisa por");
  ComboBox1 = new TComboBox(this, "ComboBox1", GroupBox1);
  ComboBox1->SetBounds(200, 34, 180, 22);
  ComboBox1->SetCharCase(ecUpperCase);
  for (const std::string& o : m.ordens) ComboBox1->Items().Add(o);
  rotulo(400, "Período de");
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", GroupBox1);
  MaskEdit1->SetBounds(400, 34, 100, 22);
  // The 1 keeps the slashes in the text, as the date parsing and the file names need them, and "_"
  // stands for a digit not typed yet.
  MaskEdit1->SetEditMask("!99/99/0000;1;_");
  rotulo(520, "até");
  MaskEdit2 = new TMaskEdit(this, "MaskEdit2", GroupBox1);
  MaskEdit2->SetBounds(520, 34, 100, 22);
  MaskEdit2->SetEditMask("!99/99/0000;1;_");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", GroupBox1);
  SpeedButton1->SetBounds(650, 28, 120, 30);
  SpeedButton1->SetCaption("Pesquisar");

  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel2);
  DBGrid1->SetBounds(8, 84, 882, 360);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  // The orders grid names fields of the sales query, the other lists those of the work table. The
  // number column must stay first, because FormShow changes the field of column 0.
  if (tipo == TipoPosicao::Pedidos) {
    AdicionaColuna(DBGrid1, "NumeroPedOS", "N° Pedido", 80);
    AdicionaColuna(DBGrid1, "Nome", "Nome", 300);
    AdicionaColuna(DBGrid1, "DataEmissao", "Data Emissão", 90);
    AdicionaColuna(DBGrid1, "TotalICMS", "Total ICMS", 80);
    AdicionaColuna(DBGrid1, "TotalICMSSB", "Total ICMS ST", 90);
    AdicionaColuna(DBGrid1, "TotalIPI", "Total IPI", 70);
    AdicionaColuna(DBGrid1, "TotalProd", "Total Prod.", 80);
    AdicionaColuna(DBGrid1, "TotalGeral", "Total Geral", 80);
  } else {
    AdicionaColuna(DBGrid1, "Nome", "Nome", 410);
    AdicionaColuna(DBGrid1, "DataLanc1", "Data Prim. Lanç.", 100);
    AdicionaColuna(DBGrid1, "DataLanc2", "Data Últ. Lanç.", 100);
    AdicionaColuna(DBGrid1, "Valor", "Valor de Compra", 120);
    AdicionaColuna(DBGrid1, "ValorFat", "Valor p/ Faturar", 120);
  }
  DBGrid1->SetDataSource(DataSource1);
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& rect, int col, TColumn* column, TGridDrawState state) {
    DBGrid1DrawColumnCell(rect, col, column, state);
  };

  auto* baixo = new TPanel(this, "Panel1", Panel2);
  baixo->SetBounds(8, 450, 882, 72);
  baixo->SetBevelOuter(bvNone);
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", baixo);
  SpeedButton2->SetBounds(0, 8, 160, 32);
  SpeedButton2->SetCaption(tipo == TipoPosicao::Pedidos ? "Imp. Posição Pedidos" : "Imprimir");
  SpeedButton3 = new TSpeedButton(this, "SpeedButton3", baixo);
  SpeedButton3->SetBounds(170, 8, 160, 32);
  SpeedButton3->SetCaption("Imprimir Pedido");
  SpeedButton3->SetVisible(tipo == TipoPosicao::Pedidos);
  Label1 = new TLabel(this, "Label1", baixo);
  Label1->SetAlignment(taRightJustify);
  // Orders have two totals, at 8 and 40; a single total sits between them at 23. FormShow moves
  // the first one again once the numbering setting is known.
  Label1->SetBounds(400, tipo == TipoPosicao::Pedidos ? 8 : 23, 480, 18);
  Label2 = new TLabel(this, "Label2", baixo);
  Label2->SetAlignment(taRightJustify);
  Label2->SetBounds(400, 40, 480, 18);
  Label2->SetVisible(tipo == TipoPosicao::Pedidos);

  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  SpeedButton3->OnClick = [this](TObject*) { SpeedButton3Click(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) { FormKeyDown(key); };
  OnCreate = [this](TObject*) { FormCreate(); };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
}

// Covers a form deleted without being closed. FormClose can run twice, since it only closes and
// empties, and its errors are swallowed because an exception leaving a destructor would end the
// program.
TPosicaoListaForm::~TPosicaoListaForm() {
  try {
    FormClose();
  } catch (...) {
  }
  // Only the form's own engine is held in this field, so the shared one is not deleted; deleting
  // null does nothing.
  delete rdprint_;
}

report::TRDprint& TPosicaoListaForm::Texto() {
  // The shared engine is preferred and not stored; the form's own one is made at the first call
  // that finds none.
  if (report::TRDprint* comum = vendas::Pede(vendas::Slots().RDprintComum)) return *comum;
  if (!rdprint_) rdprint_ = new report::TRDprint(nullptr, "RDprint1");
  return *rdprint_;
}

void TPosicaoListaForm::FormCreate() {
  core::AplicaTemaFormulario(this);
  // The orders list reads the sales settings as stored.
  if (tipo_ != TipoPosicao::Pedidos) return;
  vendas::AbrirECarregarCustomizacao();
  // The same setting value is what lets TeclaF9 run.
  if (vendas::CampoCustomizacao(1) == "JX") PanelStatusBar->SetCaption(kStatusPedidosJX);
}

// Also the F7 command: brings the window back to its state before a search, with the work table,
// totals, period, order and client box emptied.
void TPosicaoListaForm::FormShow() {
  const MembroPosicao& m = Membro(tipo_);
  db::Table* t = MD_SQLite ? MD_SQLite->Tabela(m.tabela) : nullptr;
  // The table component is closed before LimpaResumo empties the same table through the
  // connection.
  if (t) t->Close();
  // Blocks the print button, and F3 for quotes and vouchers, until a new search has ended.
  pesquisou_ = false;
  com_cliente_ = false;
  cliente_ = 0;
  if (tipo_ == TipoPosicao::Pedidos) {
    // The grid shows the shared sales query.
    if (MD_Tb_Vend) DataSource1->SetDataSet(MD_Tb_Vend->ZQyVendas);
    vendas::AbrirECarregarCustomizacao();
    // At "2" the orders go by NumeroVenda, otherwise by NumeroPedOS. The first column follows, and
    // at "2" the total of finished orders is hidden and the open total takes the middle place.
    contador_ = vendas::CampoCustomizacao(23);
    if (DBGrid1->Columns().Count() > 0)
      DBGrid1->Columns()[0]->FieldName = contador_ == "2" ? "NumeroVenda" : "NumeroPedOS";
    Label2->SetVisible(contador_ != "2");
    Label1->SetTop(contador_ == "2" ? 23 : 8);
  } else {
    contador_ = vendas::CampoCustomizacao(23);
    if (t) DataSource1->SetDataSet(t);
  }
  // What this user may see of the values; the lists and workbooks of the function keys get it as
  // well as the search.
  if (MD) visao_ = VisaoDoUsuario(*MD->ZConnection1, UsuarioLogado);
  if (MD_SQLite) LimpaResumo(*MD_SQLite->FDConnection1, m.tabela);
  Label1->SetCaption("");
  Label2->SetCaption("");
  ComboBox1->SetText("");
  MaskEdit1->SetText("");
  MaskEdit2->SetText("");
  CheckBox1->SetChecked(false);
}

// Hands the shared queries back closed, and ZQuery1 and Query1 also without SQL text. The
// destructor calls this too, possibly late in the program's life, so each data module is tested
// before use.
void TPosicaoListaForm::FormClose() {
  const MembroPosicao& m = Membro(tipo_);
  if (MD_SQLite)
    if (db::Table* t = MD_SQLite->Tabela(m.tabela)) t->Close();
  if (MD_Tb_Cad) MD_Tb_Cad->ZQyCadClientes->Close();
  if (MD) {
    MD->ZQuery1->Close();
    MD->ZQuery1->SQL.Clear();
  }
  if (MD_Tb_Vend) {
    MD_Tb_Vend->ZQyVendas->Close();
    MD_Tb_Vend->ZQyVendasItens->Close();
  }
  if (MD_SQLite) {
    // Comes after the table was closed above, as in FormShow.
    LimpaResumo(*MD_SQLite->FDConnection1, m.tabela);
    MD_SQLite->Query1->Close();
    MD_SQLite->Query1->SQL.Clear();
  }
  pesquisou_ = false;
}

// F7 is simply FormShow again. The orders test on F9 keeps the key without effect in the other two
// lists.
void TPosicaoListaForm::FormKeyDown(WORD& key) {
  if (key == VK_F3) TeclaF3();
  else if (key == VK_F6) TeclaF6();
  else if (key == VK_F7) FormShow();
  else if (key == VK_F9 && tipo_ == TipoPosicao::Pedidos) TeclaF9();
}

void TPosicaoListaForm::SpeedButton3Click() {
  if (tipo_ != TipoPosicao::Pedidos) return;
  // The grid shows this query directly, so its current record is the selected order; without an
  // open, filled query there is nothing to reprint.
  if (!MD_Tb_Vend || !MD_Tb_Vend->ZQyVendas->Active() || MD_Tb_Vend->ZQyVendas->IsEmpty()) return;
  // The reprint is a hook set elsewhere, and the button does nothing while it is empty.
  if (ReimpressaoPedido) ReimpressaoPedido();
}

void TPosicaoListaForm::DBGrid1DrawColumnCell(const TRect& rect, int col, TColumn* column,
                                              const TGridDrawState& state) {
  TCanvas* cv = DBGrid1->Canvas();
  if (!cv) return;
  cv->Brush.Color = core::AjustaCorTema(RGB(0xEE, 0xF8, 0xF9));
  // Colours the orders by situation, "PD" red and "NFPD" green, when they go by NumeroPedOS.
  // DrawingText is asked for the row being painted, which need not be the selected one.
  if (tipo_ == TipoPosicao::Pedidos && contador_ != "2") {
    const std::string s = text::Trim(DBGrid1->DrawingText("Situacao"));
    if (s == "PD" || s == "NFPD") {
      cv->Font.SetColor(core::AjustaCorTemaPastel(s == "PD" ? clRed : clGreen));
      DBGrid1->DefaultDrawColumnCell(rect, col, column, state);
    }
  }
  // The selected row drops the situation colour for bold black. FillRect wipes what was drawn
  // before, so it must come ahead of the last draw of the cell.
  if (state.count(TGridDrawFlag::gdSelected)) {
    cv->Font.SetColor(clBlack);
    cv->Font.SetStyle({fsBold});
    cv->Font.SetSize(8);
    cv->FillRect(rect);
  }
  DBGrid1->DefaultDrawColumnCell(rect, col, column, state);
}

// Checks the period, empties the work table, reads the documents, sums them up, stores the result
// and points the grid at it. The fields that mark a finished search are set at the very end, so an
// early return or an error leaves them as they were.
void TPosicaoListaForm::SpeedButton1Click() {
  // Catches an untouched date; one filled in part, such as "01/02/____", goes on to the parse
  // below.
  if (MaskEdit1->EditText() == kPeriodoVazio || MaskEdit2->EditText() == kPeriodoVazio) {
    Dialogs().MessageBox("É necessário preencher um período!", "Aviso", MB_OK | MB_ICONWARNING);
    return;
  }
  const std::optional<Date> de = convert::TryParseDate(MaskEdit1->Text());
  const std::optional<Date> ate = convert::TryParseDate(MaskEdit2->Text());
  if (!de || !ate) {
    Dialogs().MessageBox("É necessário preencher um período válido!", "Aviso", MB_OK | MB_ICONWARNING);
    return;
  }
  if (!MD || !MD_SQLite || !MD_Tb_Vend) return;
  const MembroPosicao& m = Membro(tipo_);
  contador_ = vendas::CampoCustomizacao(23);
  db::Connection& c = *MD->ZConnection1;
  db::Connection& local = *MD_SQLite->FDConnection1;
  // The quotes and vouchers lists keep the wait window up from here to the
  // end, away only while the client dialog is open.
  const bool com_espera = tipo_ != TipoPosicao::Pedidos;
  // Held as an optional so the wait window can be taken down for the client dialog and put up
  // again. Its destructor removes it on each way out, exceptions included.
  std::optional<core::TEsperaScope> espera;
  if (com_espera) espera.emplace();
  db::Table* t = MD_SQLite->Tabela(m.tabela);
  if (t) t->Close();
  // Emptied before the client dialog opens, so a search given up there leaves an empty work table
  // and not the rows of the last search.
  LimpaResumo(local, m.tabela);
  if (t) t->Open();
  int cliente = 0;
  if (CheckBox1->Checked()) {
    espera.reset();
    if (auto fabrica = core::FabricaDoModulo("TLocalizarClientesForm1")) {
      std::unique_ptr<TForm> f(fabrica(nullptr));
      f->ShowModal();
    }
    if (com_espera) espera.emplace();
    // The client dialog hands its choice over through this shared query: the record it stands on
    // after closing is the client.
    db::Query& r = *MD->ZQuery1;
    if (r.Active() && !r.IsEmpty())
      if (const db::Field* f = r.FindField("CodCliente")) cliente = static_cast<int>(f->AsInteger());
    // Without a client chosen the search ends there.
    if (cliente <= 0) return;
  }
  const std::string escolha = ComboBox1->Text();
  // The order the user picked applies to the grid. For orders the summing walk goes by number
  // whatever was picked, while the other lists use one order for both.
  const std::string ordem_grade = OrdemGrade(tipo_, escolha, cliente > 0, contador_);
  const std::string ordem_busca =
      tipo_ == TipoPosicao::Pedidos ? (contador_ == "2" ? "NumeroVenda" : "NumeroPedOS") : ordem_grade;
  db::Query busca;
  busca.SetConnection(&c);
  ProgramaVendas(busca, tipo_, CodEmpresaAtual, *de, *ate, cliente, ordem_busca);
  busca.Open();
  std::vector<DocumentoPosicao> docs;
  // The documents are copied out and the query closed before the walk, which runs further queries
  // and window events for each document.
  for (busca.First(); !busca.Eof(); busca.Next()) docs.push_back(LeDocumento(busca));
  busca.Close();
  // The orders list reads what the viewer sees of the values now.
  if (tipo_ == TipoPosicao::Pedidos) visao_ = VisaoDoUsuario(c, UsuarioLogado);
  // The quotes and vouchers lists find the client's voucher billing by the
  // registry's code: the client query stands on each document's client.
  db::Query* clientes = tipo_ != TipoPosicao::Pedidos && MD_Tb_Cad ? MD_Tb_Cad->ZQyCadClientes : nullptr;
  // Registry code by client number of the document. An empty value records a client looked up and
  // not found, or one without a code.
  std::map<int, std::optional<int>> codigo_cliente;
  auto abre_cliente = [clientes, &codigo_cliente](int numero_cli) {
    clientes->Close();
    clientes->SQL.Clear();
    clientes->SQL.Add("SELECT * FROM CadClientes WHERE CodCliente = :Par0");
    clientes->ParamByName("Par0")->SetAsInteger(numero_cli);
    clientes->Open();
    const db::Field* f = clientes->IsEmpty() ? nullptr : clientes->FindField("CodCliente");
    codigo_cliente[numero_cli] = f && !f->IsNull() ? std::optional<int>(static_cast<int>(f->AsInteger())) : std::nullopt;
  };
  // Orders, or a run without the registry module, use the document's own client number. Otherwise
  // a client with no known code gives no amount at all, which differs from an amount of zero.
  auto valor_fatura = [&](int numero_cli) -> std::optional<double> {
    if (!clientes) return ValorFatura(c, numero_cli);
    const auto it = codigo_cliente.find(numero_cli);
    if (it == codigo_cliente.end() || !it->second) return std::nullopt;
    return ValorFatura(c, *it->second);
  };
  // The walk, document by document: an error keeps the rows written
  // before it.
  ResumoPosicao r;
  try {
    // The first document's client is looked up even when it has no items. Later ones are looked up
    // only with items: if clients 5 and 7 both come without items, in that order, 5 has an entry
    // and 7 gets no billing value.
    if (clientes && !docs.empty()) abre_cliente(docs.front().NumeroCli);
    for (DocumentoPosicao& d : docs) {
      d.itens = LeItens(c, d.NumeroVenda);
      // Lets pending window events run once per item, so the window keeps painting during a long
      // walk; handlers can therefore run in the middle of it.
      for (size_t i = 0; i < d.itens.size(); ++i) Application->ProcessMessages();
      if (clientes && !d.itens.empty()) abre_cliente(d.NumeroCli);
      AcrescentaDocumento(r, tipo_, d, CodEmpresaAtual, visao_, valor_fatura);
      Application->ProcessMessages();
    }
  } catch (...) {
    // Stores the rows summed so far without the closing TotalizaResumo, shows them and passes the
    // error on. The captions stay as they were.
    if (t) t->Close();
    GravaResumo(local, m.tabela, r);
    if (t) t->Open();
    throw;
  }
  TotalizaResumo(r, tipo_);
  // The table is closed while the rows are written through the connection and opened again
  // afterwards, which brings the new rows into the grid.
  if (t) t->Close();
  GravaResumo(local, m.tabela, r);
  if (tipo_ == TipoPosicao::Pedidos) {
    db::Query& v = *MD_Tb_Vend->ZQyVendas;
    // Same filter as the walk above, so the grid and the two totals cover the same documents; only
    // the order differs.
    ProgramaVendas(v, tipo_, CodEmpresaAtual, *de, *ate, cliente, ordem_grade);
    v.Open();
    DataSource1->SetDataSet(&v);
    Label1->SetCaption(RotuloTotal(m.rotulo_total, r.aberto));
    Label2->SetCaption(RotuloTotal("Total de pedidos(s) finalizados: R$ ", r.finalizado));
    if (t) t->Open();
  } else {
    if (t) {
      t->Open();
      // The fields are looked up once the table is open, and a missing one is skipped.
      for (const char* campo : {"Valor", "ValorFat"})
        if (db::Field* f = t->FindField(campo)) f->DisplayFormat = "###,##0.00";
      t->First();
      DataSource1->SetDataSet(t);
    }
    Label1->SetCaption(RotuloTotal(m.rotulo_total, r.aberto));
  }
  com_cliente_ = cliente > 0;
  cliente_ = cliente;
  pesquisou_ = true;
}

// Tells three cases apart: no value without a selected row, 0 for a row with no client number,
// otherwise the number. The callers turn the first case into 0 as well.
std::optional<int> TPosicaoListaForm::ClienteSelecionado() const {
  db::Dataset* ds = DataSource1->DataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return std::nullopt;
  const db::Field* f = ds->FindField("NumeroCli");
  return f && !f->IsNull() ? static_cast<int>(f->AsInteger()) : 0;
}

std::string TPosicaoListaForm::NomeSelecionado() const {
  db::Dataset* ds = DataSource1->DataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return {};
  const db::Field* f = ds->FindField("Nome");
  return f ? text::TrimRight(f->AsString()) : std::string();
}

// Prints the work table and not the grid, so it needs a finished search. For orders the same
// document is also written as a PDF after the preview call returns.
void TPosicaoListaForm::SpeedButton2Click() {
  if (!pesquisou_ || !MD_SQLite) return;
  const MembroPosicao& m = Membro(tipo_);
  const std::vector<LinhaPosicao> linhas = LeTabela(*MD_SQLite->FDConnection1, m.tabela);
  const report::Document d = RelatorioLista(tipo_, linhas, Label1->Caption());
  Mostra(d, m.titulo_relatorio);
  if (tipo_ == TipoPosicao::Pedidos) GerarPDFPosicaoPedidos(d);
}

void TPosicaoListaForm::GerarPDFPosicaoPedidos(const report::Document& relatorio) {
  // The file name uses the dates as they stand in the boxes now, which may have been changed since
  // the search.
  GravaPDF(relatorio, ArquivoPDFPosicaoPedidos(MaskEdit1->Text(), MaskEdit2->Text()));
}

// Walks the query the grid shows and leaves it past the last order, so a caller that needs the
// selected order must read it first. With `com_itens` MD must exist; the key handlers check that.
std::vector<DocumentoPosicao> TPosicaoListaForm::PedidosListados(bool com_itens) {
  std::vector<DocumentoPosicao> out;
  if (!MD_Tb_Vend) return out;
  db::Query& v = *MD_Tb_Vend->ZQyVendas;
  if (!v.Active()) return out;
  for (v.First(); !v.Eof(); v.Next()) {
    out.push_back(LeDocumento(v));
    if (com_itens) out.back().itens = LeItens(*MD->ZConnection1, out.back().NumeroVenda);
  }
  return out;
}

std::vector<PedidoPlanejamento> TPosicaoListaForm::PlanoDosPedidos() {
  std::vector<PedidoPlanejamento> plano;
  for (DocumentoPosicao& d : PedidosListados(false)) {
    PedidoPlanejamento p;
    // The lines are read while `d` is still whole; it is moved into the plan right after.
    p.os = LinhasOSJX(*MD->ZConnection1, d.NumeroVenda);
    p.pedido = std::move(d);
    plano.push_back(std::move(p));
    Application->ProcessMessages();
  }
  return plano;
}

// Prints the product list of the window's type: the selected order, the vouchers of the selected
// client, or the quotes of one client or without a client filter. Vouchers and quotes abort the
// engine on an error and raise it again with a common opening text.
void TPosicaoListaForm::TeclaF3() {
  if (!MD) return;
  db::Connection& c = *MD->ZConnection1;
  report::TRDprint& rd = Texto();
  auto fecha = [&rd] { rd.Fechar(); };
  switch (tipo_) {
    case TipoPosicao::Pedidos: {
      db::Query* v = MD_Tb_Vend ? MD_Tb_Vend->ZQyVendas : nullptr;
      if (!v || !v->Active()) return;
      {
        // The wait window goes before the preview opens.
        core::TEsperaScope espera;
        // An open but empty query gives a blank document, so no field is read without a record.
        DocumentoPosicao d = v->IsEmpty() ? DocumentoPosicao{} : LeDocumento(*v);
        d.itens = LeItens(c, d.NumeroVenda);
        ListaProdutosPedido(rd, NomeEmpresaJanela(), d, contador_, CheckBox1->Checked(), visao_);
      }
      fecha();
      return;
    }
    case TipoPosicao::Vales: {
      try {
        // Thrown inside the try on purpose of reaching the catch: the user sees "Não foi possível
        // gerar o relatório", a blank line and then this text.
        if (!pesquisou_) throw Exception("A pesquisa ainda não foi feita.");
        const std::vector<DocumentoPosicao> vales =
            DocumentosDoCliente(c, "VL", CodEmpresaAtual, ClienteSelecionado().value_or(0));
        ListaProdutosVales(rd, NomeEmpresaJanela(), NomeSelecionado(), vales, visao_);
      } catch (const std::exception& e) {
        rd.Abortar();
        throw Exception(std::string("Não foi possível gerar o relatório\r\r") + e.what());
      }
      fecha();
      return;
    }
    case TipoPosicao::Orcamentos: {
      if (!pesquisou_ || !MD_SQLite) return;
      // Unlike the vouchers, quotes without a search or without rows end without a message.
      if (db::Table* t = MD_SQLite->Tabela("PosicaoOrcamentos"); !t || !t->Active() || t->IsEmpty()) return;
      try {
        // Belongs to the try block, so the wait window is gone before fecha() runs and also before
        // the error is raised again.
        core::TEsperaScope espera;
        const bool com = CheckBox1->Checked();
        const std::string nome = NomeSelecionado();
        // With the client box off, neither a client number nor a name is passed on.
        const std::vector<DocumentoPosicao> orc = DocumentosDoCliente(
            c, "OS", CodEmpresaAtual, com ? std::optional<int>(ClienteSelecionado().value_or(0)) : std::nullopt);
        // The stock is read through this callback with the form's connection, so the list routine
        // needs no database access of its own.
        ListaProdutosOrcamentos(rd, NomeEmpresaJanela(), com ? &nome : nullptr, orc,
                                [&c](const ItemPosicao& i) { return EstoqueDoItem(c, i); });
      } catch (const std::exception& e) {
        rd.Abortar();
        throw Exception(std::string("Não foi possível gerar o relatório\r\r") + e.what());
      }
      fecha();
      return;
    }
  }
}

// Exports the products to a workbook: the orders from the grid's query with their items, the other
// lists from the selected client's documents. The early returns skip the closing message, and an
// error replaces it.
void TPosicaoListaForm::TeclaF6() {
  if (!MD) return;
  db::Connection& c = *MD->ZConnection1;
  try {
    if (tipo_ == TipoPosicao::Pedidos) {
      if (!MD_Tb_Vend || !MD_Tb_Vend->ZQyVendas->Active()) return;
      // The client line names the order selected in the grid, read before
      // the walk moves the grid to the last order.
      std::optional<DocumentoPosicao> sel;
      if (CheckBox1->Checked()) sel = MD_Tb_Vend->ZQyVendas->IsEmpty() ? DocumentoPosicao{} : LeDocumento(*MD_Tb_Vend->ZQyVendas);
      const std::vector<DocumentoPosicao> pedidos = PedidosListados(true);
      const Planilha p = PlanilhaProdutosPedidos(pedidos, contador_, sel ? &*sel : nullptr, visao_);
      // The file takes the name of the client of the last order listed, or an empty name when
      // there are no orders.
      GravaPlanilha(p, ArquivoExcelPosicao(tipo_, pedidos.empty() ? std::string() : pedidos.back().Nome), 4);
    } else {
      db::Table* t = MD_SQLite ? MD_SQLite->Tabela(Membro(tipo_).tabela) : nullptr;
      // An empty table stops the quotes here; the vouchers go on with an empty name and client 0.
      if (!t || !t->Active() || (tipo_ == TipoPosicao::Orcamentos && t->IsEmpty())) return;
      const std::string nome = NomeSelecionado();
      const std::vector<DocumentoPosicao> docs = DocumentosDoCliente(c, Membro(tipo_).situacoes.front(),
                                                                     CodEmpresaAtual, ClienteSelecionado().value_or(0));
      GravaPlanilha(PlanilhaProdutosCliente(tipo_, nome, docs, visao_), ArquivoExcelPosicao(tipo_, nome), 4);
    }
  } catch (const std::exception& e) {
    throw Exception(std::string("Não foi possível exportar para Excel\r\r") + e.what());
  }
  ShowMessage("Arquivo criado com sucesso em C:\\Quinvo\\XLS!");
}

// Writes the planning workbook of the listed orders, in the "JX" edition only.
void TPosicaoListaForm::TeclaF9() {
  if (!MD || vendas::CampoCustomizacao(1) != "JX") return;
  if (!MD_Tb_Vend || !MD_Tb_Vend->ZQyVendas->Active()) return;
  const std::string de = MaskEdit1->Text(), ate = MaskEdit2->Text();
  // Kept without an extension because the workbook adds ".xlsx" and the text file ".csv" to the
  // same name.
  const std::string base = ArquivoPlanejamento(de, ate);
  try {
    // The plan is built inside the try, so a failed read also leads to the text file. An error in
    // that second attempt is not caught here and reaches the caller.
    GravaPlanilha(PlanilhaPlanejamento(de, ate, PlanoDosPedidos()), base + ".xlsx", 9);
  } catch (const std::exception&) {
    // Any failure of the workbook writes the text file instead, read again
    // from the first order.
    GravaArquivoTexto(base + ".csv", CSVPlanejamento(de, ate, PlanoDosPedidos()));
  }
  ShowMessage("Arquivo criado com sucesso em C:\\Quinvo\\XLS");
}

TPosicaoOrcamentosForm1::TPosicaoOrcamentosForm1(TComponent* owner)
    : TPosicaoListaForm(owner, TipoPosicao::Orcamentos) {
  // The global pointer is set before Created(), so code started from there can already find the
  // window; the other two lists do the same.
  PosicaoOrcamentosForm1 = this;
  SetGlobal(PosicaoOrcamentosForm1);
  Created();
}
TPosicaoOrcamentosForm1::~TPosicaoOrcamentosForm1() = default;

TPosicaoPedidosForm1::TPosicaoPedidosForm1(TComponent* owner) : TPosicaoListaForm(owner, TipoPosicao::Pedidos) {
  PosicaoPedidosForm1 = this;
  SetGlobal(PosicaoPedidosForm1);
  Created();
}
TPosicaoPedidosForm1::~TPosicaoPedidosForm1() = default;

TPosicaoValesForm1::TPosicaoValesForm1(TComponent* owner) : TPosicaoListaForm(owner, TipoPosicao::Vales) {
  PosicaoValesForm1 = this;
  SetGlobal(PosicaoValesForm1);
  Created();
}
TPosicaoValesForm1::~TPosicaoValesForm1() = default;

// ---- the position menu -----------------------------------------------------

TPosicao_ORC_PD_VL_MenuForm1::TPosicao_ORC_PD_VL_MenuForm1(TComponent* owner)
    : TForm(owner, "Posicao_ORC_PD_VL_MenuForm1", "Posição de Orcamentos | Pedidos | Vales") {
  Posicao_ORC_PD_VL_MenuForm1 = this;
  SetGlobal(Posicao_ORC_PD_VL_MenuForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  // The size with no list open; Abre enlarges the window to fit the list it hosts.
  SetClientSize(480, 305);
  SetColor(clBlack);
  SetPadding(1);
  const core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Posição de Orçamentos | Pedidos | Vales", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelBotton = new TPanel(this, "PanelBotton", this);
  PanelBotton->SetAlign(alBottom);
  PanelBotton->SetHeight(3);
  PanelBotton->SetColor(kAzul);
  // The 1-pixel margins below the title bar and on the left of Panel3 show
  // the form's own colour.
  auto margem = [this](TAlign lado) {
    TPanel* m = new TPanel(this, "", this);
    m->SetAlign(lado);
    m->SetBevelOuter(bvNone);
    m->SetColor(Color());
    if (lado == alTop) m->SetHeight(1);
    else m->SetWidth(1);
  };
  // The order of creation sets the layout: the line under the title bar, then the button panel,
  // then the line to its right, and Panel3 takes the rest.
  margem(alTop);
  PanelMenu = new TPanel(this, "PanelMenu", this);
  PanelMenu->SetAlign(alLeft);
  PanelMenu->SetWidth(250);
  margem(alLeft);
  Panel3 = new TPanel(this, "Panel3", this);
  Panel3->SetAlign(alClient);
  Panel3->SetBevelOuter(bvNone);
  const char* legendas[] = {"Posição dos Orçamentos", "Posição dos Pedidos", "Posição dos Vales"};
  TSpeedButton** botoes[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3};
  // The tops fall at 4, 49 and 94. Each handler keeps its own copy of `i` and passes i + 1, the
  // number Abre expects.
  for (int i = 0; i < 3; ++i) {
    *botoes[i] = new TSpeedButton(this, "SpeedButton" + std::to_string(i + 1), PanelMenu);
    // 37 px high with a 4-px margin on every side: 8 px between two buttons.
    (*botoes[i])->SetBounds(4, 4 + i * (37 + 4 + 4), 242, 37);
    (*botoes[i])->SetCaption(legendas[i]);
    (*botoes[i])->SetMargin(5);
    (*botoes[i])->OnClick = [this, i](TObject*) { Abre(i + 1); };
  }
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    // Done after the theme, so that the flat, plain look is what remains: no button is marked
    // until a list opens.
    for (TSpeedButton* b : {SpeedButton1, SpeedButton2, SpeedButton3}) {
      b->SetFlat(true);
      b->Font().SetStyle({});
    }
  };
  OnClose = [this](TObject*, TCloseAction&) { FechaForm(); };
  Created();
}

TPosicao_ORC_PD_VL_MenuForm1::~TPosicao_ORC_PD_VL_MenuForm1() {
  try {
    FechaForm();
  } catch (...) {
  }
  // Cleared only while it still points here, so a menu made later keeps its own pointer.
  if (Posicao_ORC_PD_VL_MenuForm1 == this) Posicao_ORC_PD_VL_MenuForm1 = nullptr;
}

// Works on the lists' global pointers, so it also closes one that was opened without this menu.
// Close() comes first, and the pointer is cleared before the delete so that it does not name a
// dead window; a second call finds nothing to do.
void TPosicao_ORC_PD_VL_MenuForm1::FechaForm() {
  auto fecha = [](auto*& global) {
    if (!global) return;
    auto* f = global;
    f->Close();
    global = nullptr;
    delete f;
  };
  fecha(PosicaoOrcamentosForm1);
  fecha(PosicaoPedidosForm1);
  fecha(PosicaoValesForm1);
}

// Centres the window in the work area and lifts it by 14 px: in an area of 1920 by 1040 starting
// at 0, a window of 1160 by 600 goes to left 380 and top 206.
void TPosicao_ORC_PD_VL_MenuForm1::AjustaForm() {
  SetLeft(Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - Width()) / 2);
  SetTop(Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - Height()) / 2 - 14);
}

void TPosicao_ORC_PD_VL_MenuForm1::Abre(int botao) {
  TSpeedButton* botoes[] = {SpeedButton1, SpeedButton2, SpeedButton3};
  for (int i = 0; i < 3; ++i) {
    // The chosen button stands out raised and in bold; the other two go back to flat and plain.
    botoes[i]->SetFlat(i + 1 != botao);
    botoes[i]->Font().SetStyle(i + 1 == botao ? TFontStyles{fsBold} : TFontStyles{});
  }
  // Must come before the new list is made. Its constructor sets the same global pointers, so a
  // later call would delete the new window, and the old one's closing would shut the shared
  // queries under it.
  FechaForm();
  TForm* f = nullptr;
  if (botao == 1) f = new TPosicaoOrcamentosForm1(this);
  else if (botao == 2) f = new TPosicaoPedidosForm1(this);
  else f = new TPosicaoValesForm1(this);
  // The menu grows first because the centring below uses the resulting size of Panel3. A list of
  // 900 by 560 with a 25-px title bar and the 250-px button panel needs a client area of 1160 by
  // 595.
  SetClientHeight(PanelBlue->Height() + f->Height() + 10);
  SetClientWidth(PanelMenu->Width() + f->Width() + 10);
  f->SetTop(Panel3->Height() / 2 - f->Height() / 2);
  f->SetLeft(Panel3->Width() / 2 - f->Width() / 2);
  f->SetParent(Panel3);
  f->Show();
  // Comes last, as the position depends on the new size.
  AjustaForm();
}

namespace {
// These constants register the four windows at program start under their class names, so other
// code can create them by text. The strings must match the names asked for, and the owner passed
// in is handed on to the window.
const core::ModuleRegistration kRegistroOrc{"TPosicaoOrcamentosForm1",
                                            [](TComponent* o) { return new TPosicaoOrcamentosForm1(o); }};
const core::ModuleRegistration kRegistroPed{"TPosicaoPedidosForm1",
                                            [](TComponent* o) { return new TPosicaoPedidosForm1(o); }};
const core::ModuleRegistration kRegistroVal{"TPosicaoValesForm1",
                                            [](TComponent* o) { return new TPosicaoValesForm1(o); }};
const core::ModuleRegistration kRegistroMenu{"TPosicao_ORC_PD_VL_MenuForm1",
                                             [](TComponent* o) { return new TPosicao_ORC_PD_VL_MenuForm1(o); }};
}  // namespace

}  // namespace quinvo::sales::prints
