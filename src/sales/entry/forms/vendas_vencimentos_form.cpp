/*
 * Builds the installment page of a sale: due dates, amounts, billing type, issue and exit dates,
 * and the current account with its bank. BitBtn1Click turns the boxes into grid rows and writes
 * the count, the installment value and the difference into the shared VendaAtual;
 * CarregaVencimentos instead resets the page and fills it from the stored sale. The grid is the
 * working copy: the user may edit its cells, and Ler reads them back as text. Showing the form
 * takes one of those two paths, depending on whether a count is typed. The loading is also
 * registered as a slot, so other code reaches it without naming the form.
 */
#include "sales/entry/forms/vendas_vencimentos_form.h"

#include <limits>

#include "core/forms/theme.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/refused_value.h"
#include "platform/ui/edit_values.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dialogs.h"
#include "core/data/md.h"
#include "core/tabledata/table_modules.h"
#include "core/system/globals.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/entry/data/client_search.h"
#include "sales/entry/sale_math.h"
#include "platform/ui/char_case.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;
using vendas::VendaAtual;

namespace {

// The discount ("Descontos") of the sale's NF-e tax calculation, taken off
// the installments: none without that calculation, for an NFS-e movement or
// in the JX edition; a text that is not a number counts 0.
double DescontoDaNFe() {
  // The slot is tested before it is called, because the screen state exists only when something
  // has registered a reader for it.
  if (!vendas::Slots().LerTelaVenda || vendas::CampoCustomizacao(1) == "JX") return 0;
  const vendas::TelaVenda tela = vendas::Slots().LerTelaVenda();
  if (!tela.CalculoNFe.existe || tela.Cliente.MovimentoNFSe()) return 0;
  return convert::TryParseFloat(tela.CalculoNFe.Descontos).value_or(0);
}

// Works on the day serial, so month and year ends need no handling: 15/01 plus 28 days gives
// 12/02.
Date SomaDias(const Date& d, int dias) { return Date::FromSerial(d.Serial() + dias); }

// The form owns the button, while pai decides which buttons exclude each other. The width is fixed
// at 130; a longer caption needs SetWidth afterwards, as RadioButton7 gets.
TRadioButton* Radio(TForm* f, const char* nome, TWinControl* pai, int left, int top, const char* texto) {
  auto* r = new TRadioButton(f, nome, pai);
  r->SetBounds(left, top, 130, 18);
  r->SetCaption(texto);
  return r;
}

}  // namespace

// Controls come first, handlers next and Created() last, since FormCreate already writes to the
// grid, Edit2 and MaskEdit1. Everything is owned by the form, so nothing is deleted by hand.
TVendasVencimentosForm1::TVendasVencimentosForm1(TComponent* owner)
    : ui::TForm(owner, "VendasVencimentosForm1", "Vencimentos") {
  // The slot at the end of the code tests this pointer to know whether there is a page to load.
  VendasVencimentosForm1 = this;
  SetGlobal(VendasVencimentosForm1);
  SetBorderStyle(bsNone);
  SetClientSize(900, 550);
  SetColor(RGB(249, 249, 249));
  PageControl1 = new TPageControl(this, "PageControl1", this);
  PageControl1->SetAlign(alClient);
  TabSheet1 = new TTabSheet(this, "TabSheet1", PageControl1);
  TabSheet1->SetCaption("Calcular Vencimentos");
  TabSheet2 = new TTabSheet(this, "TabSheet2", PageControl1);
  TabSheet2->SetCaption("Informações de Pagamento");
  auto rotulo = [&](const char* nome, int left, const char* texto) {
    auto* l = new TLabel(this, nome, TabSheet1);
    l->SetBounds(left, 8, 120, 16);
    l->SetCaption(texto);
  };
  rotulo("Label1", 10, "1° Vencimento");
  rotulo("Label2", 140, "Intervalo de Dias");
  rotulo("Label3", 270, "Qtde. Parcelas");
  rotulo("Label4", 400, "Entrada em R$");
  ComboBox1 = new TComboBox(this, "ComboBox1", TabSheet1);
  ComboBox1->SetBounds(10, 26, 120, 22);
  // The list only offers common values. The text is what counts, and BitBtn1Click reads it with
  // RequiredInteger, which reports the box when it is not a number.
  for (const char* d : {"1", "15", "21", "28", "30", "35", "40", "45", "60"}) ComboBox1->Items().Add(d);
  ComboBox2 = new TComboBox(this, "ComboBox2", TabSheet1);
  ComboBox2->SetBounds(140, 26, 120, 22);
  for (const char* d : {"0", "5", "7", "10", "15", "20", "30"}) ComboBox2->Items().Add(d);
  Edit1 = new TEdit(this, "Edit1", TabSheet1);
  Edit1->SetBounds(270, 26, 120, 22);
  Edit1->SetNumbersOnly(true);
  Edit2 = new TEdit(this, "Edit2", TabSheet1);
  Edit2->SetBounds(400, 26, 120, 22);
  BitBtn1 = new TBitBtn(this, "BitBtn1", TabSheet1);
  BitBtn1->SetBounds(530, 22, 100, 28);
  BitBtn1->SetCaption("Calcular");
  auto* grupo = new TGroupBox(this, "GroupBox1", TabSheet1);
  grupo->SetBounds(10, 58, 540, 300);
  grupo->SetCaption("VENCIMENTOS");
  StringGrid1A = new TStringGrid(this, "StringGrid1A", grupo);
  StringGrid1A->SetBounds(8, 20, 524, 272);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", TabSheet1);
  SpeedButton1->SetBounds(556, 62, 30, 26);
  SpeedButton1->SetCaption("L");
  auto* fat = new TGroupBox(this, "GroupBox2", TabSheet1);
  fat->SetBounds(596, 58, 296, 100);
  fat->SetCaption("TIPO DE FATURAMENTO");
  RadioButton1 = Radio(this, "RadioButton1", fat, 8, 20, "Por Duplicata");
  RadioButton2 = Radio(this, "RadioButton2", fat, 150, 20, "Por Boleto");
  RadioButton3 = Radio(this, "RadioButton3", fat, 8, 44, "A Vista");
  RadioButton4 = Radio(this, "RadioButton4", fat, 150, 44, "Depósito");
  RadioButton5 = Radio(this, "RadioButton5", fat, 8, 68, "Dinheiro");
  RadioButton6 = Radio(this, "RadioButton6", fat, 150, 68, "Cheque");
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", TabSheet1);
  SpeedButton2->SetBounds(862, 40, 30, 18);
  SpeedButton2->SetCaption("L");
  auto* datas = new TGroupBox(this, "GroupBox3", TabSheet1);
  datas->SetBounds(596, 166, 296, 60);
  datas->SetCaption("DATAS DE EMISSÃO E SAÍDA");
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", datas);
  MaskEdit1->SetBounds(8, 26, 130, 22);
  // The 1 in the mask keeps the slashes in Text, so ParseDate and Ler receive a date with its
  // separators.
  MaskEdit1->SetEditMask("!99/99/9999;1;_");
  MaskEdit2 = new TMaskEdit(this, "MaskEdit2", datas);
  MaskEdit2->SetBounds(150, 26, 130, 22);
  MaskEdit2->SetEditMask("!99/99/9999;1;_");
  auto* cc = new TGroupBox(this, "GroupBox4", TabSheet1);
  cc->SetBounds(596, 234, 296, 86);
  cc->SetCaption("CONTA CORRENTE");
  RadioButton7 = Radio(this, "RadioButton7", cc, 8, 26, "Lançamento por Banco");
  RadioButton7->SetWidth(158);
  RadioButton8 = Radio(this, "RadioButton8", cc, 168, 26, "Lançamento Livre");
  RadioButton8->SetWidth(124);
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", cc);
  DBLookupComboBox1->SetBounds(8, 54, 280, 22);
  DBLookupComboBox1->SetKeyField("NumBanco");
  DBLookupComboBox1->SetListField("Banco");
  DBLookupComboBox1->SetListSource(DataSource1);
  // A free launch has no bank, so choosing it empties the lookup. RadioButton7 needs no handler,
  // as it leaves the bank as it is.
  RadioButton8->OnClick = [this](TObject* s) { RadioButton8Click(s); };
  SpeedButton3 = new TSpeedButton(this, "SpeedButton3", TabSheet1);
  SpeedButton3->SetBounds(862, 216, 30, 18);
  SpeedButton3->SetCaption("L");
  auto* info = new TGroupBox(this, "GroupBox5", TabSheet2);
  info->SetBounds(8, 8, 600, 200);
  info->SetCaption("Informações de PAGAMENTO baseado nas negociações com o Cliente em ORÇAMENTOS/PEDIDOS");
  RichEdit1 = new TMemo(this, "RichEdit1", info);
  RichEdit1->SetBounds(8, 20, 584, 172);
  RichEdit1->SetReadOnly(true);

  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
  SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
  Edit2->OnKeyPress = [this](TObject* s, wchar_t& key) { Edit2KeyPress(s, key); };
  // goEditing lets the user correct a number, date or amount after "Calcular"; Ler takes the cells
  // as they then stand.
  StringGrid1A->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing});
  StringGrid1A->OnGetEditMask = [this](TObject* s, int c, int r, std::string& v) { StringGrid1AGetEditMask(s, c, r, v); };
  StringGrid1A->OnKeyPress = [this](TObject* s, wchar_t& key) { StringGrid1AKeyPress(s, key); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  Created();
}

// Leaves a header and one blank row, with the down payment at 0. MaskEdit2 gets its first value in
// CarregaVencimentos.
void TVendasVencimentosForm1::FormCreate(TObject*) {
  core::AplicaTemaFormulario(this);
  Titulos(2);
  Edit2->SetText("0");
  MaskEdit1->SetText(convert::FormatDate(HojeVenda()));
}

void TVendasVencimentosForm1::FormShow(TObject*) {
  PageControl1->SetActivePage(TabSheet1);
  if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
  // A typed count means the page was already in use, so the installments are built again from the
  // current sale amount, replacing cells edited by hand. Without a count the page is reset and
  // loaded from the stored sale.
  if (!Edit1->Text().empty())
    BitBtn1Click(this);
  else
    CarregaVencimentos();
  if (MD_Tb_Cad) {
    db::Table& bancos = *MD_Tb_Cad->ZTbCadBancos;
    // The banks table is shared through the data module, so it is opened only when nobody has done
    // so yet. The list is reloaded after the data set is assigned, or it would have no rows to
    // show.
    if (!bancos.Active()) bancos.Open();
    DataSource1->SetDataSet(&bancos);
    DBLookupComboBox1->ReloadList();
  }
  SetWindowState(wsNormal);
}

// Undoes the whole current-account choice, bank included. Neither radio button can be unchecked by
// clicking it, hence this button.
void TVendasVencimentosForm1::SpeedButton3Click(TObject*) {
  RadioButton7->SetChecked(false);
  RadioButton8->SetChecked(false);
  DBLookupComboBox1->SetKeyValue(db::Value());
  if (auto* g = dynamic_cast<TWinControl*>(RadioButton7->Parent()); g && g->CanFocus()) g->SetFocus();
}

void TVendasVencimentosForm1::RadioButton8Click(TObject*) { DBLookupComboBox1->SetKeyValue(db::Value()); }

// Accepts digits and one style of decimal separator: a typed point becomes a comma. Another
// character, a minus sign included, is dropped with a message and empties the box, so "12"
// followed by "a" leaves nothing of the 12.
void TVendasVencimentosForm1::Edit2KeyPress(TObject*, wchar_t& key) {
  if (ui::CtrlChar(key)) return;
  if (key == L'.' || key == L',') {
    key = L',';
    return;
  }
  if ((key >= L'0' && key <= L'9') || key == L'\b') return;
  // Zeroing the key swallows the character; otherwise it would still land in the box just cleared.
  key = 0;
  ShowMessage("Não digite LETRAS e/ou ESPAÇOS nesse campo!");
  Edit2->SetText("");
}

void TVendasVencimentosForm1::StringGrid1AGetEditMask(TObject*, int acol, int, std::string& value) {
  // Column 3 holds the due date; the other columns stay free text.
  if (acol == 3) value = "!99/99/0000;1;_";
}

void TVendasVencimentosForm1::StringGrid1AKeyPress(TObject*, wchar_t& key) {
  // By the platform's own case tables: the C library's follows the process
  // locale and leaves "ç" or "é" as typed under the "C" locale.
  key = ui::UpperChar(key);
}

// linhas counts the header, so n installments need Titulos(n + 1). Only sizes and header texts are
// set: callers blank the data cells themselves. The column order here is the one that the loading,
// the calculation and Ler address by index.
void TVendasVencimentosForm1::Titulos(int linhas) {
  StringGrid1A->SetColCount(6);
  StringGrid1A->SetRowCount(linhas);
  StringGrid1A->SetFixedCols(1);
  const char* titulos[] = {"", "Parcela", "Número", "Vencimento", "Valor", "Dia Semana"};
  for (int c = 0; c < 6; ++c) {
    StringGrid1A->SetCells(c, 0, titulos[c]);
    if (c > 0) StringGrid1A->SetColWidths(c, 100);
  }
  // Column 0 is the fixed margin and carries no data, so it is narrowed after the loop has sized
  // the others.
  StringGrid1A->SetColWidths(0, 12);
  StringGrid1A->SetDefaultRowHeight(22);
}

// Resets the page before looking for a stored sale, so an early return leaves clean defaults and
// not the previous sale's values. Edit1 stays empty even when invoices are found, which makes the
// next FormShow load again instead of calculating.
void TVendasVencimentosForm1::CarregaVencimentos() {
  Titulos(2);
  for (int c = 1; c < 6; ++c) StringGrid1A->SetCells(c, 1, "");
  TRadioButton* tipos[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5, RadioButton6};
  for (auto* r : tipos) r->SetChecked(false);
  Edit1->SetText("");
  ComboBox1->SetText("");
  ComboBox2->SetText("");
  Edit2->SetText("0");
  MaskEdit1->SetText(convert::FormatDate(HojeVenda()));
  // Customization field 33 decides whether the exit date starts as the sale's date or blank.
  MaskEdit2->SetText(vendas::CampoCustomizacao(33) == "Sim" ? convert::FormatDate(HojeVenda()) : "");
  // Only the bank is cleared: the current-account kind the user chose stays.
  DBLookupComboBox1->SetKeyValue(db::Value());
  // The stored sale linked to this one: the launch taken up again, else the
  // sale whose items were last merged in (which also names a launch taken up
  // without a number yet).
  if ((VendaAtual.NumeroVendaJuntada <= 0 && VendaAtual.LancamentoCarregado != 1) || !MD) return;
  db::Connection& c = *MD->ZConnection1;
  int venda = VendaAtual.NumeroVendaJuntada;
  if (VendaAtual.LancamentoCarregado == 1) {
    // Fills in the selected sale only while it is still 0, so a number already chosen is kept.
    // This comes before VendaDoLancamentoCarregado, which works from the same state.
    if (!ValeContinuado(VendaAtual) && VendaAtual.NumeroVendaSelecionada == 0)
      VendaAtual.NumeroVendaSelecionada = venda;
    venda = VendaDoLancamentoCarregado(VendaAtual);
  }
  if (venda <= 0) return;
  db::Query fat;
  fat.SetConnection(&c);
  // Invoices without a value are left out, so the amount read below is never null. The due date
  // may be, and is kept as an empty optional.
  fat.SQL.Add(
      "SELECT NumeroFat, VencimentoFat, ValorFat FROM VendasFatura WHERE NumeroVenda = :Par0 AND ValorFat IS NOT "
      "NULL ORDER BY NumeroFat");
  fat.ParamByName("Par0")->SetAsInteger(venda);
  fat.Open();
  struct Fatura {
    std::string numero;
    std::optional<Date> vencimento;
    double valor;
  };
  std::vector<Fatura> faturas;
  for (; !fat.Eof(); fat.Next()) {
    const db::Field* v = fat.Fields(1);
    faturas.push_back({text::Trim(fat.Fields(0)->AsString()),
                       v->IsNull() ? std::nullopt : std::optional<Date>(v->AsDate()), fat.Fields(2)->AsFloat()});
  }
  fat.Close();
  // Row 0 is the header: 3 invoices give 4 rows, and no invoices still give one blank row.
  Titulos(std::max<int>(2, static_cast<int>(faturas.size()) + 1));
  // Runs a query with the sale number as its one parameter and returns the first field trimmed, or
  // an empty text for no row or a null.
  auto texto = [&](const char* sql) {
    db::Query q;
    q.SetConnection(&c);
    q.SQL.Add(sql);
    q.ParamByName("Par0")->SetAsInteger(venda);
    q.Open();
    return q.IsEmpty() || q.Fields(0)->IsNull() ? std::string() : text::Trim(q.Fields(0)->AsString());
  };
  const std::string forma = texto("SELECT FormaPagto FROM VendasFaturaFormaPagto WHERE NumeroVenda = :Par0");
  // Same order as tipos, since the index links the two. The stored words have no accents, unlike
  // the captions, and a word outside the list leaves every button unchecked.
  const char* formas[] = {"DUPLICATA", "BOLETO", "A VISTA", "DEPOSITO", "DINHEIRO", "CHEQUE"};
  for (int i = 0; i < 6; ++i)
    if (forma == formas[i]) tipos[i]->SetChecked(true);
  const bool pnf = text::Trim(VendaAtual.SituacaoLancamentoAberto) == "PNF";
  if (pnf) RichEdit1->SetText(RichEdit1->Text() + texto("SELECT FormaPagto FROM VendasComp WHERE NumeroVenda = :Par0"));
  const vendas::TelaVenda tela = vendas::Slots().LerTelaVenda ? vendas::Slots().LerTelaVenda() : vendas::TelaVenda{};
  if (Recibo || tela.Cliente.LancamentoRecibo) return;
  // Only a PNF launch that goes to a nota fiscal gets its rows filled; for the others the loading
  // ends here.
  if (!pnf || !(tela.Cliente.LancamentoNotaFiscal || tela.Itens.GerarNotaFiscal)) return;
  // The stored invoices of the pending NF-e, numbered with the next NF.
  db::Query nf;
  nf.SetConnection(&c);
  nf.SQL.Add("SELECT NumeroNF FROM NumeroNF WHERE CodEmpresa = :Par0");
  nf.ParamByName("Par0")->SetAsInteger(CodEmpresaAtual);
  nf.Open();
  // Only reads the company's counter and reserves nothing: a stored 120 shows 121, and a missing
  // row or a null shows 1.
  const int proximo = (nf.IsEmpty() || nf.Fields(0)->IsNull() ? 0 : nf.Fields(0)->AsInteger()) + 1;
  // The first and the last invoice's due dates, the later of the two taken
  // as the last.
  std::optional<Date> primeiro, ultimo;
  for (int r = 1; r <= static_cast<int>(faturas.size()); ++r) {
    const Fatura& f = faturas[static_cast<std::size_t>(r - 1)];
    StringGrid1A->SetCells(1, r, std::to_string(r));
    StringGrid1A->SetCells(2, r, std::to_string(proximo) + LetraParcela(r));
    StringGrid1A->SetCells(3, r, f.vencimento ? convert::FormatDate(*f.vencimento) : "");
    StringGrid1A->SetCells(4, r, number::FixedDecimal(f.valor, 2, ','));
    // The weekday stays blank for an invoice without a number or date and for "A VISTA".
    if (!f.numero.empty() && f.numero != "A VISTA" && f.vencimento)
      StringGrid1A->SetCells(5, r, NomeDiaSemana(*f.vencimento));
    if (r == 1) primeiro = f.vencimento;
    ultimo = f.vencimento;
  }
  if (primeiro && ultimo && ultimo->Serial() < primeiro->Serial()) ultimo = primeiro;
  // This is the span from first to last due date, not the step between installments: 10/03, 09/04
  // and 09/05 give 60. A last date before the first gives 0, and if either date is missing the
  // field keeps its earlier value.
  if (primeiro && ultimo) VendaAtual.IntervaloDiasCarregado = static_cast<int>(ultimo->Serial() - primeiro->Serial());
}

// Reads and converts the boxes first, then updates VendaAtual, then rebuilds the grid. Keep that
// order: RequiredInteger and ParseDate can end the method, and by then nothing may have changed.
void TVendasVencimentosForm1::BitBtn1Click(TObject*) {
  if (ComboBox1->Text().empty() || ComboBox2->Text().empty() || Edit1->Text().empty()) {
    ShowMessage("É necessário preencher a quantidade de parcelas e o vencimento da primeira parcela!");
    return;
  }
  // A count that is not a number counts 0: the grid keeps its header row
  // only. The other boxes are read before anything changes: a text that is
  // not a number stops here with the box named, the grid and the sale as
  // they were.
  const int64_t contagem = convert::TryParseInteger(Edit1->Text()).value_or(0);
  // The range test comes before the cast: 3000000000 fits the 64-bit value but not an int, so it
  // counts 0, as a negative count does.
  const int n = contagem > 0 && contagem <= std::numeric_limits<int>::max() ? static_cast<int>(contagem) : 0;
  // The down payment counts 0 when it is not a number.
  const double entrada = convert::TryParseFloat(Edit2->Text()).value_or(0);
  const int primeiro = static_cast<int>(ui::RequiredInteger(ComboBox1));
  const int intervalo = static_cast<int>(ui::RequiredInteger(ComboBox2));
  // A date that is not one stops here with the converter's error.
  const Date emissao = convert::ParseDate(MaskEdit1->Text(), "Data Emissão");
  double faturar = VendaAtual.ValorFaturarVenda;
  double desconto = 0;
  if (Recibo) {
    // The amount to invoice of a receipt is its total less the down
    // payment; the installments take the down payment off the total once.
    faturar = convert::TryParseFloat(TotalRecibo).value_or(0);
    // With a total of 1000 and a down payment of 200, this stores 800 while faturar stays 1000 for
    // CalculaParcelas. Starting from TotalRecibo each time keeps a second "Calcular" from taking
    // the down payment off again.
    VendaAtual.ValorFaturarVenda = faturar - entrada;
  } else {
    // Outside receipts, each calculation drops these four choices; "Por Duplicata" and "Por
    // Boleto" keep theirs.
    for (auto* r : {RadioButton3, RadioButton4, RadioButton5, RadioButton6}) r->SetChecked(false);
    desconto = DescontoDaNFe();
  }
  VendaAtual.QtdeParcelas = n;
  const Parcelas p = CalculaParcelas(faturar, entrada, n, desconto);
  VendaAtual.ValorParcela = p.valor_parcela;
  VendaAtual.DiferencaParcelas = p.diferenca;
  // Every cell of the earlier build goes first: a count of 0 leaves no
  // installment of the last "Calcular" for the storing to read.
  for (int r = 1; r < StringGrid1A->RowCount(); ++r)
    for (int c = 0; c < StringGrid1A->ColCount(); ++c) StringGrid1A->SetCells(c, r, "");
  Titulos(n + 1);  // a count of 0 leaves the header row only
  // The posting's grid builder moves the due dates to the client's billing
  // weekday or off weekends.
  if (vendas::Slots().MontarParcelas && n > 0) {
    // The builder gets the first due date already worked out, plus the interval and the amounts,
    // and returns finished texts. Only the sequence number in column 1 is made here.
    const std::vector<vendas::ParcelaGrade> linhas = vendas::Slots().MontarParcelas(
        SomaDias(emissao, primeiro), intervalo, p.valores, VendaAtual.NumeroDocumentoVenda);
    for (int i = 0; i < static_cast<int>(linhas.size()); ++i) {
      const vendas::ParcelaGrade& l = linhas[static_cast<std::size_t>(i)];
      StringGrid1A->SetCells(1, i + 1, std::to_string(i + 1));
      StringGrid1A->SetCells(2, i + 1, l.Numero);
      StringGrid1A->SetCells(3, i + 1, l.Vencimento);
      StringGrid1A->SetCells(4, i + 1, l.Valor);
      StringGrid1A->SetCells(5, i + 1, l.DiaSemana);
    }
    return;
  }
  // Used when no builder is registered, with plain calendar dates. Each date counts from the issue
  // date: 10/03 with first 28 and interval 30 gives 07/04, 07/05 and 06/06. An interval of 0 puts
  // all of them on the same day.
  for (int i = 0; i < n; ++i) {
    const Date vencimento = SomaDias(emissao, primeiro + i * intervalo);
    StringGrid1A->SetCells(1, i + 1, std::to_string(i + 1));
    StringGrid1A->SetCells(2, i + 1, VendaAtual.NumeroDocumentoVenda + LetraParcela(i + 1));
    StringGrid1A->SetCells(3, i + 1, convert::FormatDate(vencimento));
    StringGrid1A->SetCells(4, i + 1, number::FixedDecimal(p.valores[static_cast<std::size_t>(i)], 2, ','));
    StringGrid1A->SetCells(5, i + 1, NomeDiaSemana(vencimento));
  }
}

// Clears the calculation but leaves the dates, the current account and the checked billing type.
// The four billing types are enabled again because SpeedButton2Click may have disabled them for
// several installments.
void TVendasVencimentosForm1::SpeedButton1Click(TObject*) {
  VendaAtual.QtdeParcelas = 0;
  Edit1->SetText("");
  ComboBox1->SetText("");
  ComboBox2->SetText("");
  Edit2->SetText("0");
  Titulos(2);
  for (int c = 1; c < 6; ++c) StringGrid1A->SetCells(c, 1, "");
  for (auto* r : {RadioButton3, RadioButton4, RadioButton5, RadioButton6}) r->SetEnabled(true);
}

void TVendasVencimentosForm1::SpeedButton2Click(TObject*) {
  for (auto* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5, RadioButton6})
    r->SetChecked(false);
  // Looks for a number in the second installment's row; the row count is tested first so that the
  // row exists. Three installments disable the four types below, leaving "Por Duplicata" and "Por
  // Boleto", while a single one enables them all.
  const bool varias = StringGrid1A->RowCount() > 2 && !StringGrid1A->Cells(2, 2).empty();
  for (auto* r : {RadioButton3, RadioButton4, RadioButton5, RadioButton6}) r->SetEnabled(!varias);
  if (auto* g = dynamic_cast<TWinControl*>(RadioButton1->Parent()); g && g->CanFocus()) g->SetFocus();
}

// Hands the page over as typed, without converting or checking texts, and changes nothing on it.
// After a reset the single blank row is passed on as one installment of empty texts; after a count
// of 0 there are none.
vendas::PaginaVencimentos TVendasVencimentosForm1::Ler() const {
  vendas::PaginaVencimentos v;
  v.existe = true;
  v.PrimeiroVencimento = ComboBox1->Text();
  v.IntervaloDias = ComboBox2->Text();
  v.QtdeParcelas = Edit1->Text();
  v.Entrada = Edit2->Text();
  v.DataEmissao = MaskEdit1->Text();
  v.DataSaida = MaskEdit2->Text();
  // Every row is an installment, one whose number was cleared too.
  for (int r = 1; r < StringGrid1A->RowCount(); ++r) {
    v.Parcelas.push_back(
        {StringGrid1A->Cells(2, r), StringGrid1A->Cells(3, r), StringGrid1A->Cells(4, r), StringGrid1A->Cells(5, r)});
  }
  using vendas::TipoFaturamento;
  const std::pair<TRadioButton*, TipoFaturamento> tipos[] = {
      {RadioButton1, TipoFaturamento::Duplicata}, {RadioButton2, TipoFaturamento::Boleto},
      {RadioButton3, TipoFaturamento::AVista},    {RadioButton4, TipoFaturamento::Deposito},
      {RadioButton5, TipoFaturamento::Dinheiro},  {RadioButton6, TipoFaturamento::Cheque}};
  // With no button checked, Faturamento keeps the value it was constructed with.
  for (const auto& [r, t] : tipos)
    if (r->Checked()) v.Faturamento = t;
  v.LancamentoPorBanco = RadioButton7->Checked();
  v.LancamentoLivre = RadioButton8->Checked();
  // Both the key and the shown text must be present before the bank is looked up. Its code and
  // name are read from CadBancos by that key, and if no row matches, Banco is left unset.
  if (!DBLookupComboBox1->KeyValue().IsNull() && !DBLookupComboBox1->Text().empty() && MD) {
    db::Query b;
    b.SetConnection(MD->ZConnection1);
    b.SQL.Add("SELECT NumBanco, CodBanco, Banco FROM CadBancos WHERE NumBanco = :Par0");
    b.ParamByName("Par0")->SetValue(DBLookupComboBox1->KeyValue());
    b.Open();
    if (!b.IsEmpty())
      v.Banco = vendas::BancoContaCorrente{static_cast<int>(b.Fields(0)->AsInteger()), text::Trim(b.Fields(1)->AsString()),
                                           text::Trim(b.Fields(2)->AsString())};
  }
  return v;
}

namespace {
// The comma expression exists to run the assignment during static initialization; the constant
// itself carries no information. The lambda looks at the form pointer when called, not when
// registered, so a call before the form is created does nothing.
const bool kRegistrado = (vendas::Slots().CarregaVencimentos =
                              [] {
                                if (VendasVencimentosForm1) VendasVencimentosForm1->CarregaVencimentos();
                              },
                          true);
}  // namespace

}  // namespace quinvo::sales::entry
