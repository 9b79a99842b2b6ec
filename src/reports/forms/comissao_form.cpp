/*
 * Runs the salesperson commission screen: it selects commissions by salesperson, period, type and
 * payment, recalculates them, and shows, prints or deletes them. Localizar is the centre: it fills
 * linhas_ and totais_ and copies the lines to the ComissaoVend work table, which feeds the grid
 * through the shared MD_SQLite query. Imprimir prints from linhas_ and totais_, while Excluir
 * takes the sale from the grid's current row and then searches again. Reinicia clears everything
 * on each show, and Libera empties the work table on close and on destruction.
 */
#include "reports/forms/comissao_form.h"

#include <QChar>

#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/clock.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/report/preview.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "reports/data/commissions_data.h"
#include "reports/forms/report_form_parts.h"
#include "reports/report_files.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {

using namespace quinvo::ui;

namespace {

// Also the fixed start of the status text, to which Localizar adds the number of lines found.
constexpr const char* kStatus = "   F2 = Listagem de Clientes por Vendedor   |";
// What a date box with the mask below holds while nothing is typed; Localizar compares EditText
// with it to find an unfilled date.
constexpr const char* kVazia = "__/__/____";

void Aviso(const std::string& t) { Dialogs().MessageBox(t, "Aviso", MB_OK | MB_ICONWARNING); }

}  // namespace

// Works from the public fields alone, so the form has to fill them before Preview is called.
report::Document TRelatComisVendForm1::Documento() const {
  return RelatorioComissoes(LinhaVendedor, Linhas, NumeroNFe, Totais);
}

void TRelatComisVendForm1::Preview() const {
  const report::Document d = Documento();
  report::PreviewOptions o;
  o.caption = "Relatório de Comissão de Vendedores";
  report::ShowPreview(d, o);
}

TComissaoVendedoresForm1::TComissaoVendedoresForm1(TComponent* owner)
    : TForm(owner, "ComissaoVendedoresForm1", "Comissão de Vendedores") {
  // The global pointer follows the newest instance; the destructor resets it only if it still
  // points to the form being destroyed.
  ComissaoVendedoresForm1 = this;
  Panel1 = MolduraRelatorio(this, "Comissão de Vendedores", 1100, 600, kStatus, PanelBlue, PanelClose,
                            PanelStatusBar);
  // Returns the label because Label5 is kept for enabling and disabling; the other captions are
  // not needed again.
  auto rotulo = [this](int x, const char* t) {
    auto* l = new TLabel(this, "", Panel1);
    l->SetBounds(x, 8, 140, 16);
    l->SetCaption(t);
    return l;
  };
  rotulo(8, "Vendedor");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", Panel1);
  DBLookupComboBox1->SetBounds(8, 26, 250, 22);
  DBLookupComboBox1->SetKeyField("CodVendedor");
  DBLookupComboBox1->SetListField("Vendedor");
  DBLookupComboBox1->SetListSource(DataSource1);
  rotulo(268, "Período de");
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", Panel1);
  MaskEdit1->SetBounds(268, 26, 90, 22);
  MaskEdit1->SetEditMask("!99/99/0000;1;_");
  rotulo(364, "até");
  MaskEdit2 = new TMaskEdit(this, "MaskEdit2", Panel1);
  MaskEdit2->SetBounds(364, 26, 90, 22);
  MaskEdit2->SetEditMask("!99/99/0000;1;_");
  rotulo(462, "Tipo");
  ComboBox1 = new TComboBox(this, "ComboBox1", Panel1);
  ComboBox1->SetBounds(462, 26, 70, 22);
  // ComboBox1Click, Localizar and Imprimir compare these texts literally, so a changed item has to
  // change there as well.
  for (const char* t : {"OS", "PD", "NF"}) ComboBox1->Items().Add(t);
  Label5 = rotulo(540, "Comissões");
  ComboBox2 = new TComboBox(this, "ComboBox2", Panel1);
  ComboBox2->SetBounds(540, 26, 110, 22);
  // The chosen text goes as it is into the search filter and into the heading of the printed list.
  for (const char* t : {"PAGAS", "NÃO PAGAS", "TODAS"}) ComboBox2->Items().Add(t);
  CheckBox1 = new TCheckBox(this, "CheckBox1", Panel1);
  CheckBox1->SetBounds(660, 16, 180, 20);
  CheckBox1->SetCaption("Digitar % de Comissão");
  CheckBox2 = new TCheckBox(this, "CheckBox2", Panel1);
  CheckBox2->SetBounds(660, 36, 200, 20);
  CheckBox2->SetCaption("Unificar todas as empresas");
  BitBtn1 = new TBitBtn(this, "BitBtn1", Panel1);
  BitBtn1->SetBounds(970, 18, 120, 32);
  BitBtn1->SetCaption("Localizar");
  DataSource2 = new db::DataSource(this, "DataSource2");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(8, 58, 1082, 440);
  DBGrid1->OnKeyPress = [this](TObject*, wchar_t& c) { DBGrid1KeyPress(c); };
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  // Has to stay the first column: Localizar switches Columns()[0] between the sale number and the
  // NFe number.
  Coluna(DBGrid1, "NumeroVenda", "Nº Venda", 70);
  Coluna(DBGrid1, "Nome", "Cliente", 280);
  Coluna(DBGrid1, "DataVenda", "Data Venda", 80);
  Coluna(DBGrid1, "ValorComissao", "Valor Comissão", 100);
  Coluna(DBGrid1, "DataPagto", "Data Pagto", 80);
  Coluna(DBGrid1, "Pago", " Pago ", 40);
  Coluna(DBGrid1, "Descricao", "Descrição", 250);
  Coluna(DBGrid1, "ValorUnitItem", "Valor Unitário", 90);
  Coluna(DBGrid1, "PesoBruto", "Peso Bruto", 80);
  DBGrid1->SetDataSource(DataSource2);
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& rect, int col, TColumn* column, TGridDrawState state) {
    TCanvas* cv = DBGrid1->Canvas();
    if (!cv) return;
    cv->Brush.Color = core::AjustaCorTema(RGB(238, 248, 249));
    // An unpaid commission ("N") is drawn in red, any other value of Pago in green. The colours
    // are set before DefaultDrawColumnCell, which draws the cell after them.
    cv->Font.SetColor(core::AjustaCorTemaPastel(text::Trim(DBGrid1->DrawingText("Pago")) == "N" ? RGB(255, 0, 0)
                                                                                               : RGB(0, 128, 0)));
    DestacaSelecao(cv, rect, state);
    DBGrid1->DefaultDrawColumnCell(rect, col, column, state);
  };
  Label6 = new TLabel(this, "Label6", Panel1);
  Label6->SetBounds(600, 510, 490, 18);
  Label6->SetAlignment(taRightJustify);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(8, 506, 120, 30);
  SpeedButton1->SetCaption("Imprimir");
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", Panel1);
  SpeedButton2->SetBounds(136, 506, 120, 30);
  SpeedButton2->SetCaption("Excluir");

  ComboBox1->OnClick = [this](TObject*) { ComboBox1Click(); };
  BitBtn1->OnClick = [this](TObject*) { Localizar(); };
  SpeedButton1->OnClick = [this](TObject*) { Imprimir(); };
  SpeedButton2->OnClick = [this](TObject*) { Excluir(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F2) TeclaF2();
  };
  OnShow = [this](TObject*) { Reinicia(); };
  OnClose = [this](TObject*, TCloseAction&) { Libera(); };
  Created();
}

// Libera works on the database and may throw; an exception that left a destructor would end the
// program, so it is dropped here. proprio_ was created without an owner and has to be deleted by
// hand.
TComissaoVendedoresForm1::~TComissaoVendedoresForm1() {
  try {
    Libera();
  } catch (...) {
  }
  delete proprio_;
  if (ComissaoVendedoresForm1 == this) ComissaoVendedoresForm1 = nullptr;
}

// Runs on close and again on destruction, so it has to bear a second call. The data modules are
// tested because either may be absent by then.
void TComissaoVendedoresForm1::Libera() {
  if (MD_SQLite) {
    LimpaComissoesTrabalho(*MD_SQLite->FDConnection1);
    MD_SQLite->Query1->Close();
    MD_SQLite->Query1->SQL.Clear();
  }
  if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadVendedores->Close();
}

// Brings the form to its starting state each time it is shown, since the same instance can be
// closed and shown again.
void TComissaoVendedoresForm1::Reinicia() {
  if (MD_SQLite) {
    MD_SQLite->Query1->Close();
    LimpaComissoesTrabalho(*MD_SQLite->FDConnection1);
  }
  // Detaches the grid, so no rows of an earlier search show before the next one.
  DataSource2->SetDataSet(nullptr);
  if (MD_Tb_Cad) {
    DataSource1->SetDataSet(MD_Tb_Cad->ZTbCadVendedores);
    MD_Tb_Cad->ZTbCadVendedores->Open();
    DBLookupComboBox1->ReloadList();
  }
  if (MD) {
    const auto empresas = vendas::sql::Primeira(*MD->ZConnection1, "SELECT COUNT(*) FROM CadEmpresas");
    // With exactly one company registered there is nothing to unify, so the box is disabled.
    CheckBox2->SetEnabled(!(empresas && (*empresas)[0].ToInt64() == 1));
  }
  ComboBox1->SetItemIndex(-1);
  ComboBox2->SetItemIndex(-1);
  MaskEdit1->SetText("");
  MaskEdit2->SetText("");
  Label6->SetCaption("");
  PanelStatusBar->SetCaption(kStatus);
  CheckBox1->SetChecked(false);
  CheckBox1->SetEnabled(false);
  // A null key means no salesperson, which Vendedor() reports as 0.
  DBLookupComboBox1->SetKeyValue(db::Value());
  linhas_.clear();
  totais_ = {};
  // Makes ComLinhas false, so printing and deleting do nothing until a search has finished.
  pesquisou_ = false;
  if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
}

void TComissaoVendedoresForm1::DBGrid1KeyPress(wchar_t& key) {
  // QChar also converts accented letters, so "ç" becomes "Ç".
  key = static_cast<wchar_t>(QChar(static_cast<char16_t>(key)).toUpper().unicode());
}

// For OS and PD the percentage is asked for in any case, so the payment filter and the box for
// typing it are disabled. The tick is removed on each click, so it does not carry over from one
// type to another.
void TComissaoVendedoresForm1::ComboBox1Click() {
  const std::string t = ComboBox1->Text();
  const bool nf = t != "OS" && t != "PD";
  Label5->SetEnabled(nf);
  ComboBox2->SetEnabled(nf);
  CheckBox1->SetEnabled(nf);
  CheckBox1->SetChecked(false);
}

// Gives 0 when nothing is selected; callers treat 0 or less as no salesperson.
int TComissaoVendedoresForm1::Vendedor() const {
  const db::Value& v = DBLookupComboBox1->KeyValue();
  return v.IsNull() ? 0 : static_cast<int>(v.ToInt64());
}

// Reads the name from CadVendedores by the selected code. The result is empty without a selection,
// without a row or with a null name.
std::string TComissaoVendedoresForm1::NomeVendedor() const {
  if (!MD || Vendedor() <= 0) return {};
  const auto l =
      vendas::sql::Primeira(*MD->ZConnection1, "SELECT Vendedor FROM CadVendedores WHERE CodVendedor = ?", {Vendedor()});
  return l && !(*l)[0].IsNull() ? text::Trim((*l)[0].ToText()) : std::string();
}

// The order matters: the fields are checked and the percentage read before any query runs, and the
// lines are recalculated before they are stored, because the grid shows the stored copy.
void TComissaoVendedoresForm1::Localizar() {
  if (!MD || !MD_SQLite) return;
  const std::string tipo = ComboBox1->Text();
  const bool tipo_valido = tipo == "OS" || tipo == "PD" || tipo == "NF";
  if (tipo_valido && (Vendedor() <= 0 || MaskEdit1->EditText() == kVazia || MaskEdit2->EditText() == kVazia)) {
    Aviso("É necessário selecionar preencher todos os campos!");
    return;
  }
  // Stays empty when no percentage is asked for. OS and PD ask each time, NF only when CheckBox1
  // is ticked.
  std::optional<double> percentual;
  if (tipo == "OS" || tipo == "PD" || CheckBox1->Checked()) {
    std::string texto = "0";
    // Cancelling the box counts as 0 and the search goes on; text that is no number stops it.
    if (!InputQuery("Informe o percentual de comissão", "Percentual de Comissão: ", texto)) texto = "0";
    percentual = convert::TryParseFloat(text::Trim(texto));
    if (!percentual) {
      Aviso("Percentual de comissão inválido.");
      return;
    }
  }
  FiltroComissoes f;
  f.tipo = tipo;
  f.vendedor = Vendedor();
  // Left unset when all companies are to be unified.
  if (!CheckBox2->Checked()) f.empresa = CodEmpresaAtual;
  if (tipo_valido) {
    // A date that cannot be read stops the search with the conversion error.
    f.de = convert::ParseDate(MaskEdit1->Text());
    f.ate = convert::ParseDate(MaskEdit2->Text());
  }
  f.pagamento = ComboBox2->Text();
  // The search shows no wait window; the window messages run per row.
  const auto passo = [] { Application->ProcessMessages(); };
  linhas_ = SelecionaComissoes(*MD->ZConnection1, f);
  // NF without the tick recalculates with no given percentage. With the tick and 5 typed, the
  // second branch passes 5. With neither a type nor a percentage, the lines stay as selected.
  if (tipo == "NF" && !CheckBox1->Checked()) RecalculaComissoes(*MD->ZConnection1, linhas_, std::nullopt, passo);
  else if (percentual) RecalculaComissoes(*MD->ZConnection1, linhas_, percentual, passo);
  db::Connection& local = *MD_SQLite->FDConnection1;
  // The work table and linhas_ now hold the same lines: the first feeds the grid, the second the
  // totals and the printed list.
  GravaComissoesTrabalho(local, linhas_, passo);
  db::Query& q = *MD_SQLite->Query1;
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("SELECT * FROM ComissaoVend Order By DataVenda");
  q.Open();
  // The formats are set after each Open, on the fields of the result just opened.
  for (const char* c : {"ValorComissao", "ValorUnitItem"})
    if (db::Field* fld = q.FindField(c)) fld->DisplayFormat = "###,##0.00";
  // The first column shows the NFe number only for NF without a typed percentage. Both FieldName
  // and caption are set on each search, as the one before may have left the other pair.
  const bool nfe = tipo == "NF" && !CheckBox1->Checked();
  DBGrid1->Columns()[0]->FieldName = nfe ? "NumeroNFe" : "NumeroVenda";
  DBGrid1->Columns()[0]->Title.Caption = nfe ? "Nº NFe" : "Nº Venda";
  DataSource2->SetDataSet(&q);
  totais_ = SomaComissoes(linhas_);
  Label6->SetCaption(RotuloAPagar(totais_.a_pagar));
  PanelStatusBar->SetCaption(std::string(kStatus) + "   Total em " + tipo + " = " + std::to_string(linhas_.size()));
  q.First();
  // Set at the end, so a first search that throws half way leaves ComLinhas false.
  pesquisou_ = true;
}

// pesquisou_ is needed besides the query's own state, since Query1 belongs to the shared module
// and other forms open it too.
bool TComissaoVendedoresForm1::ComLinhas() const {
  return pesquisou_ && MD_SQLite && MD_SQLite->Query1->Active() && !MD_SQLite->Query1->IsEmpty();
}

// Hands copies of the last search's lines and totals to the report, so the work table is not read
// again.
void TComissaoVendedoresForm1::Imprimir() {
  if (!ComLinhas()) return;
  TRelatComisVendForm1 r;
  const std::string tipo = ComboBox1->Text();
  r.LinhaVendedor = "Vendedor: " + NomeVendedor() +
                    (tipo == "NF" ? "     -     Comissões " + ComboBox2->Text() : std::string());
  r.NumeroNFe = tipo == "NF";
  r.Linhas = linhas_;
  r.Totais = totais_;
  r.Preview();
}

void TComissaoVendedoresForm1::Excluir() {
  if (!ComLinhas() || !MD) return;
  if (Dialogs().MessageBox("Confirma a exclusão da comissão selecionada?", "Confirmação",
                           MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  // Takes the sale number, which the row has even while the grid shows the NFe number in its
  // place.
  const int venda = static_cast<int>(MD_SQLite->Query1->FieldByName("NumeroVenda")->AsInteger());
  ExcluiComissao(*MD->ZConnection1, venda);
  // A complete new search follows, so for OS, PD or a ticked CheckBox1 the percentage is asked for
  // again.
  Localizar();
}

// Needs just a selected salesperson, no earlier search; period and type play no part in it.
void TComissaoVendedoresForm1::TeclaF2() {
  if (Vendedor() <= 0) {
    Aviso("É necessário selecionar um vendedor!");
    return;
  }
  if (!MD) return;
  const std::vector<std::string> clientes = ClientesDoVendedor(*MD->ZConnection1, Vendedor());
  if (clientes.empty()) {
    Aviso("Não existem dados suficientes para exibir a listagem");
    return;
  }
  // The shared printer is preferred. Without it the form creates one of its own at the first use
  // and keeps it until the destructor.
  report::TRDprint* r = MD_Comum && MD_Comum->RDprint1 ? MD_Comum->RDprint1 : nullptr;
  if (!r) {
    if (!proprio_) proprio_ = new report::TRDprint(nullptr, "RDprint1");
    r = proprio_;
  }
  {
    // Lives as long as this block, so the wait is over before Fechar runs below.
    core::TEsperaScope espera;
    const std::string empresa =
        text::Trim(ExtraiCampo(2, "|", TextoEmpresa)) + " | " + text::Trim(ExtraiCampo(3, "|", TextoEmpresa));
    ListagemClientesVendedor(*r, empresa, NomeVendedor(), clientes);
    // The text file is written from the filled report, before Fechar ends it.
    GravaTXT(*r, ArquivoClientesVendedor(NowLocal()));
  }
  r->Fechar();
}

namespace {
// Built when the program loads, so the registry can create the form from its class name with no
// direct call to it.
const core::ModuleRegistration kRegistro{"TComissaoVendedoresForm1",
                                         [](TComponent* o) { return new TComissaoVendedoresForm1(o); }};
}  // namespace

}  // namespace quinvo::reports
