/*
 * Builds six dialogs around received invoices: supplier search, import options, billing terms,
 * report choice, correction of one entry and its item list. The constructors lay out the controls,
 * wire the handlers and finish with Created(). Values such as Sequencial, Registro or the billing
 * totals have to be set before the work that reads them, and choices stay in the controls and
 * flags for reading afterwards. The connection and the shared queries come from MD, which the
 * handlers test for null before use. Corrections and new items go through store functions that
 * answer with an error text, while item deletion and edits in the grid act on the database from
 * here.
 */
#include "purchases/incoming/forms/nf_entrada_dialogs.h"

#include <cwctype>
#include <functional>

#include <QString>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "core/system/globals.h"
#include "purchases/incoming/data/incoming_store.h"
#include "purchases/incoming/forms/dialog_parts.h"
#include "purchases/incoming/incoming_rules.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using namespace dialog_parts;

namespace {

// Namespace-scope objects, so their constructors run during static initialisation and hand over
// the class name with a factory for it. The name is a plain string that the compiler does not
// check against the class, so a rename has to change both.
const core::ModuleRegistration kLocFornec{"TNFEntradaLocFornecForm1",
                                          [](TComponent* o) { return new TNFEntradaLocFornecForm1(o); }};
const core::ModuleRegistration kMenuImportar{"TNFEntradaMenuImportarForm1",
                                             [](TComponent* o) { return new TNFEntradaMenuImportarForm1(o); }};

// Base colour of the billing dialog's title bar; AjustaCorTema adapts it to the theme before it is
// applied.
constexpr TColor kAzul = RGB(52, 135, 255);

// Decides between a search by name and one by code in Busca. Bytes from 0x80 up count as letters,
// so accented text goes to the name search even without an ASCII letter: "12A" is a name, "123" a
// code. Digits, spaces and punctuation alone give false.
bool TemLetra(std::string_view t) {
  // The unsigned type matters: a negative char passed to isalpha is undefined behaviour, and the
  // 0x80 test would not hold for signed values.
  for (unsigned char c : t)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

}  // namespace

// Supplier search as you type. The grid shows MD->ZQuery1 itself, not a copy, so the row current
// in the grid is also the current row of that shared query.
TNFEntradaLocFornecForm1::TNFEntradaLocFornecForm1(TComponent* owner)
    : TForm(owner, "NFEntradaLocFornecForm1", "Localizar Fornecedores") {
  TPanel* fundo = Moldura(this, "Localizar Fornecedores", 640, 420, PanelBlue, PanelClose);
  auto* l = new TLabel(this, "Label1", fundo);
  l->SetCaption("Fornecedor");
  l->SetBounds(10, 8, 200, 16);
  Edit1 = new TEdit(this, "Edit1", fundo);
  Edit1->SetBounds(10, 26, 500, 24);
  Edit1->SetCharCase(TEditCharCase::ecUpperCase);
  SpeedButton1 = BotaoOK(this, fundo, 520, 24, 100, 28);
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", fundo);
  DBGrid1->SetBounds(10, 60, 610, 320);
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  for (const char* campo : {"Nome", "CPF", "CNPJ"}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = campo;
    // The string_view makes this a comparison of text; comparing the bare pointers would compare
    // addresses. The widths add up to 330 + 130 + 130 = 590, which leaves 20 of the grid's 610.
    c->Width = std::string_view(campo) == "Nome" ? 330 : 130;
  }
  // Key up rather than key down, so the box already holds the new character when the search reads
  // it.
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) { Busca(); };
  // The data set is bound at each showing, and the shared query is closed so that a result left by
  // another use of it does not appear under an empty search box.
  OnShow = [this](TObject*) {
    if (MD) {
      DataSource1->SetDataSet(MD->ZQuery1);
      MD->ZQuery1->Close();
    }
    Edit1->SetText("");
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

// The text as typed (the box keeps it in capitals): a name or trade name
// when it holds a letter, else a supplier code; a code that is no whole
// number stops with the conversion error and the list keeps its result.
void TNFEntradaLocFornecForm1::Busca() {
  const std::string texto = Edit1->Text();
  if (texto.empty() || !MD) return;
  db::Query* q = MD->ZQuery1;
  // Two steps for a name: first names that begin with the text ("SIL" becomes "SIL%"), then, only
  // if there are none, trade names that contain it anywhere ("%SIL%"). A supplier matching by
  // trade name alone therefore stays hidden while some name still matches.
  if (TemLetra(texto)) {
    q->Close();
    q->SQL = "SELECT * FROM CadFornecedores WHERE Nome Like :Par0";
    q->ParamByName("Par0")->SetValue(texto + "%");
    q->Open();
    if (q->IsEmpty()) {
      q->Close();
      q->SQL = "SELECT * FROM CadFornecedores WHERE Fantasia Like :Par0";
      q->ParamByName("Par0")->SetValue("%" + texto + "%");
      q->Open();
    }
    return;
  }
  // Parsed as 64 bits and then checked against the 32-bit range, because the cast below would
  // otherwise turn 2147483648 into a different code. Both checks stand before Close(), which is
  // why a refused code leaves the previous list on screen.
  const int64_t codigo = convert::ParseInteger(texto);
  if (codigo < -2147483648LL || codigo > 2147483647LL) convert::FailInvalid(texto, convert::Expected::Integer);
  q->Close();
  q->SQL = "SELECT * FROM CadFornecedores WHERE (CodFornecedor) = :Par0";
  q->ParamByName("Par0")->SetValue(static_cast<int>(codigo));
  q->Open();
}

// Import menu with two independent choices, one file or several and NFe or CTe, plus the ICMS
// credit option. The radio buttons sit in separate group boxes so that a choice in one pair does
// not clear the other.
TNFEntradaMenuImportarForm1::TNFEntradaMenuImportarForm1(TComponent* owner)
    : TForm(owner, "NFEntradaMenuImportarForm1", "Menu Importar") {
  TPanel* fundo = Moldura(this, "Menu Importar", 360, 260, PanelBlue, PanelClose);
  GroupBox1 = Grupo(this, fundo, "GroupBox1", "SELECIONE UM OPÇÃO", 10, 8, 338, 70);
  RadioButton1 = Opcao(this, GroupBox1, "RadioButton1", "Importar apenas 1 XML", 10, 20, 300);
  RadioButton2 = Opcao(this, GroupBox1, "RadioButton2", "Importar vários XMLs", 10, 42, 300);
  GroupBox2 = Grupo(this, fundo, "GroupBox2", "TIPO DE DOCUMENTO", 10, 84, 338, 70);
  RadioButton3 = Opcao(this, GroupBox2, "RadioButton3", "Importar NFe", 10, 20, 300);
  RadioButton4 = Opcao(this, GroupBox2, "RadioButton4", "Importar CTe", 10, 42, 300);
  CheckBox1 = new TCheckBox(this, "CheckBox1", fundo);
  CheckBox1->SetCaption("Não gerar crédito de ICMS para CST 010");
  CheckBox1->SetBounds(10, 162, 338, 20);
  SpeedButton1 = BotaoOK(this, fundo, 10, 192, 338, 30);
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  // The global points to the instance built last, which lets other code reach the chosen options
  // without being handed the form.
  NFEntradaMenuImportarForm1 = this;
  Created();
}

TNFEntradaMenuImportarForm1::~TNFEntradaMenuImportarForm1() {
  // Cleared only while it still points here: if a second instance has taken the global over,
  // destroying the first must not wipe the pointer to the living one.
  if (NFEntradaMenuImportarForm1 == this) NFEntradaMenuImportarForm1 = nullptr;
}

// Options start with nothing chosen, and this happens at creation only. FormShow just moves the
// focus, so showing the same instance again keeps the earlier choices.
void TNFEntradaMenuImportarForm1::FormCreate(TObject*) {
  core::AplicaTemaFormulario(this);
  CheckBox1->SetChecked(false);
  for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) r->SetChecked(false);
}

void TNFEntradaMenuImportarForm1::FormShow(TObject*) {
  if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
}

// Checks nothing and stores nothing: the result is the state of the buttons, and a group may be
// left without a choice, which whoever reads them has to handle.
void TNFEntradaMenuImportarForm1::SpeedButton1Click(TObject*) { Close(); }

namespace {

// Puts a label 16 high at y and the box 18 below it, so y = 8 gives a box at 26, level with the
// date boxes of CampoData. The label's name is made from the box's name, so that name has to be
// unique within the owner.
TEdit* CampoDialogo(TComponent* dono, TWinControl* pai, const std::string& nome, const std::string& legenda, int x,
                    int y, int w) {
  auto* l = new TLabel(dono, "Label" + nome, pai);
  l->SetCaption(legenda);
  l->SetBounds(x, y, w, 16);
  auto* e = new TEdit(dono, nome, pai);
  e->SetBounds(x, y + 18, w, 24);
  return e;
}

// A date box under its label, 90 wide.
TMaskEdit* CampoData(TComponent* dono, TWinControl* pai, const std::string& nome, const std::string& rotulo,
                     const std::string& legenda, int x, const std::string& mascara) {
  auto* l = new TLabel(dono, rotulo, pai);
  l->SetCaption(legenda);
  l->SetBounds(x, 8, 90, 16);
  auto* e = new TMaskEdit(dono, nome, pai);
  e->SetBounds(x, 26, 90, 24);
  e->SetEditMask(mascara);
  return e;
}

// Runs a store action that answers a refusal as its text or throws: either is
// shown and false returned.
bool Aceito(const std::function<std::string()>& acao) {
  // An empty text means success; a text or an exception ends in a message and false. Callers can
  // therefore return at once on false without showing anything themselves.
  try {
    const std::string erro = acao();
    if (erro.empty()) return true;
    ShowMessage(erro);
  } catch (const Exception& e) {
    ShowMessage(e.what());
  }
  return false;
}

// Null becomes "0,00" instead of an empty box; 12.5 becomes "12,50", with a comma whatever the
// system's settings.
std::string Valor00(const db::Value& v) {
  return number::FixedDecimal(v.IsNull() ? 0.0 : v.ToDouble(), 2, ',');
}

// A null date gives an empty text, so the date box is blank and not filled with a made-up day.
std::string DataTexto(const db::Value& v) { return v.IsNull() ? std::string() : convert::FormatDate(v.ToDate()); }

}  // namespace

// Collects how an invoice is to be billed: instalments, type of billing, account and chart of
// accounts entry. Nothing is written to the database here; Calcular fills the grid, the OK and
// back buttons set FaturamentoConfirmado, and Escolha copies the whole state into the options
// structure.
TNFEntradaFaturamentoForm1::TNFEntradaFaturamentoForm1(TComponent* owner)
    : TForm(owner, "NFEntradaFaturamentoForm1", "NF Entradas Faturamento") {
  SetBorderStyle(bsNone);
  SetClientSize(640, 600);
  SetColor(clBlack);
  SetPadding(1);
  PanelBlue = new TPanel(this, "PanelBlue", this);
  PanelBlue->SetAlign(alTop);
  PanelBlue->SetHeight(25);
  PanelBlue->SetCaption("   NF Entradas Faturamento");
  PanelBlue->SetAlignment(taLeftJustify);
  PanelBlue->SetColor(core::AjustaCorTema(kAzul));
  PanelBlue->Font().SetColor(clWhite);
  // No close mark: the title panel only drags the dialog.
  PanelBlue->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int) {
    if (b == mbLeft) StartMove();
  };
  PanelCalculo = new TPanel(this, "PanelCalculo", this);
  PanelCalculo->SetAlign(alTop);
  PanelCalculo->SetHeight(290);
  PanelCalculo->SetBevelOuter(bvNone);
  auto rotulo = [this](TWinControl* pai, const char* nome, const char* texto, int x, int y, int w) {
    auto* l = new TLabel(this, nome, pai);
    l->SetCaption(texto);
    l->SetBounds(x, y, w, 16);
  };
  rotulo(PanelCalculo, "LabelPrimeiro", "1° Vencimento", 10, 8, 100);
  ComboBox1 = new TComboBox(this, "ComboBox1", PanelCalculo);
  ComboBox1->SetBounds(10, 26, 90, 24);
  for (const char* d : {"1", "15", "21", "28", "30", "35", "40", "45", "60"}) ComboBox1->Items().Add(d);
  rotulo(PanelCalculo, "LabelIntervalo", "Intervalo de Dias", 110, 8, 110);
  ComboBox2 = new TComboBox(this, "ComboBox2", PanelCalculo);
  ComboBox2->SetBounds(110, 26, 90, 24);
  for (const char* d : {"0", "5", "7", "10", "15", "20", "30"}) ComboBox2->Items().Add(d);
  Edit1 = CampoDialogo(this, PanelCalculo, "Edit1", "Qtde. Parcelas", 210, 8, 90);
  Edit2 = CampoDialogo(this, PanelCalculo, "Edit2", "Entrada em R$", 310, 8, 100);
  Edit2->SetText("0");
  BitBtn2 = Botao(this, PanelCalculo, "BitBtn2", "Calcular", 420, 24, 100, 28);
  SpeedButton1 = Botao(this, PanelCalculo, "SpeedButton1", "X", 526, 24, 28, 28);
  rotulo(PanelCalculo, "LabelVencimentos", "VENCIMENTOS", 10, 58, 200);
  StringGrid1 = new TStringGrid(this, "StringGrid1", PanelCalculo);
  StringGrid1->SetBounds(10, 76, 480, 200);
  // Column 0 is the fixed margin, so the four instalment values live in columns 1 to 4.
  // LimpaCalculo, Calcular and Escolha all count on this offset.
  StringGrid1->SetColCount(5);
  StringGrid1->SetFixedCols(1);
  StringGrid1->SetFixedRows(1);
  auto* fundo = new TPanel(this, "PanelFundo", this);
  // Takes whatever height the panels above leave, so it moves up by itself when FormaCurta hides
  // PanelCalculo.
  fundo->SetAlign(alClient);
  fundo->SetBevelOuter(bvNone);
  TGroupBox* g1 = Grupo(this, fundo, "GroupBoxFaturamento", "TIPO DE FATURAMENTO", 10, 4, 616, 56);
  RadioButtonDuplicata = Opcao(this, g1, "RadioButtonDuplicata", "Por Duplicata", 10, 24, 120);
  RadioButtonBoleto = Opcao(this, g1, "RadioButtonBoleto", "Por Boleto", 140, 24, 110);
  RadioButtonVista = Opcao(this, g1, "RadioButtonVista", "A Vista", 260, 24, 100);
  RadioButtonDeposito = Opcao(this, g1, "RadioButtonDeposito", "Depósito", 370, 24, 100);
  BitBtn3 = Botao(this, g1, "BitBtn3", "X", 580, 20, 28, 28);
  TGroupBox* g2 = Grupo(this, fundo, "GroupBoxConta", "CONTA CORRENTE", 10, 64, 616, 110);
  RadioButtonBanco = Opcao(this, g2, "RadioButtonBanco", "Lançamento por Banco", 10, 24, 180);
  QyBancos = new db::Query(this, "QyBancos");
  DataSourceBancos = new db::DataSource(this, "DataSourceBancos");
  DataSourceBancos->SetDataSet(QyBancos);
  DataSourcePlano = new db::DataSource(this, "DataSourcePlano");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", g2);
  DBLookupComboBox1->SetBounds(200, 22, 360, 24);
  DBLookupComboBox1->SetListSource(DataSourceBancos);
  DBLookupComboBox1->SetKeyField("NumBanco");
  DBLookupComboBox1->SetListField("Banco");
  RadioButtonLivre = Opcao(this, g2, "RadioButtonLivre", "Lançamento Livre", 10, 52, 180);
  CheckBox1 = new TCheckBox(this, "CheckBox1", g2);
  CheckBox1->SetCaption("Faturar como Crédito");
  CheckBox1->SetBounds(10, 80, 200, 20);
  BitBtn4 = Botao(this, g2, "BitBtn4", "X", 580, 20, 28, 28);
  TGroupBox* g3 = Grupo(this, fundo, "GroupBoxPlano", "PLANO DE CONTAS", 10, 178, 616, 56);
  DBLookupComboBox2 = new TDBLookupComboBox(this, "DBLookupComboBox2", g3);
  DBLookupComboBox2->SetBounds(10, 22, 550, 24);
  DBLookupComboBox2->SetListSource(DataSourcePlano);
  DBLookupComboBox2->SetKeyField("IdPC");
  DBLookupComboBox2->SetListField("CODDESC");
  BitBtn5 = Botao(this, g3, "BitBtn5", "X", 580, 20, 28, 28);
  BitBtnVoltar = Botao(this, fundo, "BitBtnVoltar", "<< Voltar", 10, 242, 300, 30);
  BitBtnOK = Botao(this, fundo, "BitBtnOK", "OK", 326, 242, 300, 30);

  BitBtn2->OnClick = [this](TObject*) { Calcular(); };
  SpeedButton1->OnClick = [this](TObject*) { LimpaCalculo(); };
  // The "X" buttons exist because a radio button cannot be unticked by clicking it again; this one
  // returns the billing type to no choice.
  BitBtn3->OnClick = [this](TObject*) {
    for (TRadioButton* r : {RadioButtonDuplicata, RadioButtonBoleto, RadioButtonVista, RadioButtonDeposito})
      r->SetChecked(false);
  };
  // Clears the way of posting and the bank together, since a bank key without its radio button
  // would be ignored by Escolha. The credit tick is left alone.
  BitBtn4->OnClick = [this](TObject*) {
    RadioButtonBanco->SetChecked(false);
    RadioButtonLivre->SetChecked(false);
    DBLookupComboBox1->SetKeyValue(db::Value());
  };
  BitBtn5->OnClick = [this](TObject*) { DBLookupComboBox2->SetKeyValue(db::Value()); };
  // The bank list is read anew at each click, and the old key is dropped so that a bank has to be
  // picked from the fresh rows.
  RadioButtonBanco->OnClick = [this](TObject*) {
    if (!MD) return;
    QyBancos->Close();
    QyBancos->SetConnection(MD->ZConnection1);
    QyBancos->SQL = "SELECT * FROM CadBancos";
    QyBancos->Open();
    DBLookupComboBox1->SetKeyValue(db::Value());
    if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
  };
  // A free entry has no bank, so the list is closed and the key emptied.
  RadioButtonLivre->OnClick = [this](TObject*) {
    QyBancos->Close();
    DBLookupComboBox1->SetKeyValue(db::Value());
  };
  // The flag is set before Close() because it is the only thing that tells OK from the back button
  // once the dialog is gone; Escolha treats just the value 1 as confirmed.
  BitBtnOK->OnClick = [this](TObject*) {
    FaturamentoConfirmado = 1;
    Close();
  };
  BitBtnVoltar->OnClick = [this](TObject*) {
    FaturamentoConfirmado = 0;
    Close();
  };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    // The accounts the caller selected.
    if (MD) DataSourcePlano->SetDataSet(MD->ZQuery4);
  };
  LimpaCalculo();
  Created();
}

// Short form without the instalment part, for when only type and account matter. The 290 must
// equal the height given to PanelCalculo in the constructor: 600 - 290 leaves 310, enough for the
// title bar and the OK button that ends at 272 in the lower panel. The back button goes too,
// leaving OK.
void TNFEntradaFaturamentoForm1::FormaCurta(bool curta) {
  const int altura = 290;
  PanelCalculo->SetVisible(!curta);
  SetClientSize(ClientWidth(), curta ? 600 - altura : 600);
  BitBtnVoltar->SetVisible(!curta);
}

// Resets inputs and grid, and also writes the column titles, which is why the constructor calls
// it. It empties the instalment fields as well, so a caller that wants them kept has to save them
// first, as Calcular does.
void TNFEntradaFaturamentoForm1::LimpaCalculo() {
  // Cells are blanked while the rows still exist; after the count drops to 2, the heading and one
  // blank row, the others are out of reach and could bring old text back when the grid grows.
  for (int row = 1; row < StringGrid1->RowCount(); ++row)
    for (int col = 0; col < StringGrid1->ColCount(); ++col) StringGrid1->SetCells(col, row, "");
  Edit1->SetText("");
  ComboBox1->SetText("");
  ComboBox2->SetText("");
  Edit2->SetText("0");
  StringGrid1->SetRowCount(2);
  const char* titulos[] = {"Parcela", "Número", "Vencimento", "Valor"};
  const int larguras[] = {90, 90, 100, 90};
  for (int i = 0; i < 4; ++i) {
    StringGrid1->SetCells(i + 1, 0, titulos[i]);
    StringGrid1->SetColWidths(i + 1, larguras[i]);
  }
  StringGrid1->SetDefaultRowHeight(22);
}

// Works out the instalments from the typed texts and the document number, base date and total,
// which must be set beforehand. On an error the message appears over an empty grid, with the
// inputs still there to be corrected.
void TNFEntradaFaturamentoForm1::Calcular() {
  const ResultadoParcelas r = CalculaFaturamento(NumeroDocFaturamento, DataBaseFaturamento, ValorTotalFaturamento,
                                                 Edit2->Text(), Edit1->Text(), ComboBox1->Text(), ComboBox2->Text());
  // Saved and put back around LimpaCalculo, which would otherwise wipe what the user typed.
  const std::string qtde = Edit1->Text(), primeiro = ComboBox1->Text(), intervalo = ComboBox2->Text(),
                    entrada = Edit2->Text();
  LimpaCalculo();
  Edit1->SetText(qtde);
  ComboBox1->SetText(primeiro);
  ComboBox2->SetText(intervalo);
  Edit2->SetText(entrada);
  if (!r.erro.empty()) {
    ShowMessage(r.erro);
    return;
  }
  // One row more than the instalments, for the heading: three instalments need 4 rows and fill
  // rows 1 to 3.
  StringGrid1->SetRowCount(static_cast<int>(r.linhas.size()) + 1);
  for (size_t i = 0; i < r.linhas.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    StringGrid1->SetCells(1, row, r.linhas[i].parcela);
    StringGrid1->SetCells(2, row, r.linhas[i].numero);
    StringGrid1->SetCells(3, row, r.linhas[i].vencimento);
    StringGrid1->SetCells(4, row, r.linhas[i].valor);
  }
}

// Copies the dialog's state into o and resets the optional parts first, so nothing from an earlier
// use of the same structure survives. It only reads the controls, so it can be called after the
// dialog has closed, as long as the form exists.
void TNFEntradaFaturamentoForm1::Escolha(OpcoesEntradaXML& o) const {
  o.confirmado = FaturamentoConfirmado == 1;
  o.credito = CheckBox1->Checked();
  o.qtde_parcelas = Edit1->Text();
  o.grade.clear();
  // Rows are taken as they stand, including the single blank one of a grid that was never
  // calculated; that one arrives as four empty texts.
  for (int row = 1; row < StringGrid1->RowCount(); ++row)
    o.grade.push_back({StringGrid1->Cells(1, row), StringGrid1->Cells(2, row), StringGrid1->Cells(3, row),
                       StringGrid1->Cells(4, row)});
  // Three outcomes: no value when nothing was chosen or the bank option has no bank picked, a
  // default ContaPagaveis for a free entry, and one filled with the bank's data otherwise.
  o.conta.reset();
  if (RadioButtonLivre->Checked()) {
    o.conta = ContaPagaveis{};
  } else if (RadioButtonBanco->Checked() && !DBLookupComboBox1->KeyValue().IsNull()) {
    ContaPagaveis c;
    c.NumBanco = static_cast<int>(DBLookupComboBox1->KeyValue().ToInt64());
    // The key alone is enough for NumBanco; the code and name need the row itself, so they keep
    // their defaults if the list is closed or the bank is not found in it.
    if (QyBancos->Active() && QyBancos->Locate("NumBanco", DBLookupComboBox1->KeyValue())) {
      c.CodBanco = text::Trim(QyBancos->FieldByName("CodBanco")->AsString());
      c.Banco = text::Trim(QyBancos->FieldByName("Banco")->AsString());
    }
    o.conta = c;
  }
  o.idpc.reset();
  if (!DBLookupComboBox2->KeyValue().IsNull()) o.idpc = static_cast<int>(DBLookupComboBox2->KeyValue().ToInt64());
}

TMenuRelatNFEntradasForm1::TMenuRelatNFEntradasForm1(TComponent* owner)
    : TForm(owner, "MenuRelatNFEntradasForm1", "Menu Relatórios") {
  TPanel* fundo = Moldura(this, "Relatórios", 320, 150, PanelBlue, PanelClose);
  GroupBox1 = Grupo(this, fundo, "GroupBox1", "SELECIONE UMA OPÇÃO", 10, 6, 298, 70);
  RadioButton1 = Opcao(this, GroupBox1, "RadioButton1", "Relatório Completo", 10, 20, 270);
  RadioButton2 = Opcao(this, GroupBox1, "RadioButton2", "Relatório por Fornecedor", 10, 42, 270);
  SpeedButton1 = BotaoOK(this, fundo, 10, 84, 298, 30);
  // Clears the choice at every showing, unlike the import menu, so an earlier report choice is not
  // taken over unnoticed.
  OnShow = [this](TObject*) {
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
    if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
  };
  Created();
}

// Corrects the main fields of one entry. Registro supplies the current values when the dialog is
// shown, Corrigir sends the edited texts to the store, and Corrigido tells afterwards whether
// something was written.
TNFEntradaCorrecaoForm1::TNFEntradaCorrecaoForm1(TComponent* owner)
    : TForm(owner, "NFEntradaCorrecaoForm1", "Notas Fiscais de Entrada - Correções") {
  TPanel* fundo = Moldura(this, "Notas Fiscais de Entrada - Correções", 900, 130, PanelBlue, PanelClose);
  Edit1 = CampoDialogo(this, fundo, "Edit1", "Fornecedor", 8, 8, 200);
  Edit1->SetCharCase(TEditCharCase::ecUpperCase);
  Edit2 = CampoDialogo(this, fundo, "Edit2", "N° NF", 214, 8, 70);
  Edit3 = CampoDialogo(this, fundo, "Edit3", "CFOP", 290, 8, 60);
  Edit3->SetCharCase(TEditCharCase::ecUpperCase);
  MaskEdit1 = CampoData(this, fundo, "MaskEdit1", "LabelDataEntrada", "Data Entrada", 356, "!99/99/0000;1;_");
  Edit4 = CampoDialogo(this, fundo, "Edit4", "Valor ICMS", 452, 8, 70);
  Edit5 = CampoDialogo(this, fundo, "Edit5", "Valor IPI", 528, 8, 70);
  Edit6 = CampoDialogo(this, fundo, "Edit6", "Valor Vencto", 604, 8, 80);
  MaskEdit2 = CampoData(this, fundo, "MaskEdit2", "LabelDataVencto", "Data Vencto", 690, "!99/99/9999;1;_");
  Edit7 = CampoDialogo(this, fundo, "Edit7", "Valor NF", 786, 8, 100);
  BitBtn1 = Botao(this, fundo, "BitBtn1", "Corrigir", 786, 60, 100, 28);
  BitBtn1->OnClick = [this](TObject*) { Corrigir(); };
  for (TEdit* e : {Edit4, Edit5, Edit6, Edit7})
    e->OnChange = [e](TObject*) {
      // An amount box emptied by the user turns into "0,00" at once. Setting the text may raise
      // the event again, but the box is no longer empty then, so it stops there. The focus test
      // leaves changes made by code alone.
      if (e->Focused() && e->Text().empty()) e->SetText("0,00");
    };
  OnShow = [this](TObject*) {
    if (Registro) Preenche(*Registro);
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

// Loads the boxes from the record's current row and keeps its Sequencial, which Corrigir later
// uses to name the entry to change; a null one becomes 0.
void TNFEntradaCorrecaoForm1::Preenche(db::Dataset& r) {
  auto campo = [&r](const char* nome) { return r.FieldByName(nome)->AsVariant(); };
  Sequencial = campo("Sequencial").IsNull() ? 0 : static_cast<int>(campo("Sequencial").ToInt64());
  Edit1->SetText(text::Trim(r.FieldByName("Fornecedor")->AsString()));
  Edit2->SetText(text::Trim(r.FieldByName("NumeroNF")->AsString()));
  Edit3->SetText(text::Trim(r.FieldByName("CodFiscalOP")->AsString()));
  MaskEdit1->SetText(DataTexto(campo("DataEntrada")));
  Edit4->SetText(Valor00(campo("ValorICMS")));
  Edit5->SetText(Valor00(campo("ValorIPI")));
  Edit6->SetText(Valor00(campo("ValorVencto")));
  MaskEdit2->SetText(DataTexto(campo("DataVencto")));
  Edit7->SetText(Valor00(campo("ValorNF")));
}

void TNFEntradaCorrecaoForm1::Corrigir() {
  // A blank supplier ends the action without a message and leaves the dialog open.
  if (text::Trim(Edit1->Text()).empty() || !MD) return;
  // The values are matched by position, so their order has to follow the fields of CorrecaoNota;
  // as they are all texts, the compiler would not notice two of them swapped.
  CorrecaoNota v{Edit1->Text(), Edit2->Text(),      Edit3->Text(),        MaskEdit1->EditText(), Edit4->Text(),
                 Edit5->Text(), Edit6->Text(),      MaskEdit2->EditText(), Edit7->Text()};
  const ResultadoCorrecao r = CorrigirNFEntrada(*MD->ZConnection1, Sequencial, v);
  // Message and outcome are judged separately: a result can carry a text and still be written, in
  // which case the text is shown and the dialog closes. Without a write it stays open with the
  // typed values.
  if (!r.erro.empty()) ShowMessage(r.erro);
  if (!r.gravado) return;
  Corrigido = true;
  Close();
}

// Items of the entry named by Sequencial, which must be set before showing because OnShow lists
// them at once. New items are typed in the boxes above and go through the store, while existing
// ones are edited directly in the grid through ZQuery1.
TNFEntradaItensForm1::TNFEntradaItensForm1(TComponent* owner)
    : TForm(owner, "NFEntradaItensForm1", "Itens da NF de Entrada") {
  TPanel* fundo = Moldura(this, "Itens da NF de Entrada", 820, 420, PanelBlue, PanelClose);
  Edit1 = CampoDialogo(this, fundo, "Edit1", "Cód. Produto", 8, 8, 110);
  Edit2 = CampoDialogo(this, fundo, "Edit2", "Produto", 124, 8, 260);
  Edit3 = CampoDialogo(this, fundo, "Edit3", "Quantidade", 390, 8, 80);
  Edit4 = CampoDialogo(this, fundo, "Edit4", "Unidade", 476, 8, 50);
  Edit5 = CampoDialogo(this, fundo, "Edit5", "Valor Unit", 532, 8, 80);
  Edit6 = CampoDialogo(this, fundo, "Edit6", "% Aliq. IPI", 618, 8, 70);
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) e->SetCharCase(TEditCharCase::ecUpperCase);
  BitBtn1 = Botao(this, fundo, "BitBtn1", "Lançar", 700, 24, 100, 28);
  ZQuery1 = new db::Query(this, "ZQuery1");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DBGrid1 = new TDBGrid(this, "DBGrid1", fundo);
  DBGrid1->SetBounds(8, 60, 800, 300);
  DBGrid1->SetDataSource(DataSource1);
  const std::pair<const char*, const char*> colunas[] = {{"CodProduto", "Cód. Produto"}, {"Produto", "Produto"},
                                                          {"Quantidade", "Quantidade"},   {"Unidade", "UN"},
                                                          {"ValorUnit", "Valor Unit"},    {"AliquotaIPI", "% Alíquota IPI"}};
  for (const auto& [campo, titulo] : colunas) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    // The product gets 300 and the other five columns 90 each, 750 in all, which fits the grid's
    // 800.
    c->Width = std::string_view(campo) == "Produto" ? 300 : 90;
  }
  // The cells are edited in place; every character typed there becomes a
  // capital.
  DBGrid1->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
  DBGrid1->OnKeyPress = [](TObject*, wchar_t& k) { k = static_cast<wchar_t>(std::towupper(k)); };
  BitBtn2 = Botao(this, fundo, "BitBtn2", "Excluir", 8, 368, 100, 28);
  BitBtn1->OnClick = [this](TObject*) { Lancar(); };
  BitBtn2->OnClick = [this](TObject*) { Excluir(); };
  OnShow = [this](TObject*) {
    Lista();
    for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit6}) e->SetText("");
    Edit5->SetText("0,00");
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  // A change still pending on an edited item is stored first.
  OnClose = [this](TObject*, TCloseAction&) {
    try {
      if (ZQuery1->Active() && ZQuery1->State() != db::DataSetState::Browse) ZQuery1->Post();
    } catch (const Exception& e) {
      ShowMessage(e.what());
    }
    // Stands outside the try, so the query is closed even when the pending change was refused and
    // its message shown.
    ZQuery1->Close();
  };
  Created();
}

// Reads the items again from the database; it runs on showing, after an insert and after a delete.
// The connection is set here because MD may not exist yet when the form is built.
void TNFEntradaItensForm1::Lista() {
  if (!MD) return;
  ZQuery1->Close();
  ZQuery1->SetConnection(MD->ZConnection1);
  ZQuery1->SQL.Clear();
  for (const char* l : {"SELECT *", "FROM NFEntradasItens", "WHERE", "(Sequencial) = :Par0"}) ZQuery1->SQL.Add(l);
  ZQuery1->ParamByName("Par0")->SetValue(Sequencial);
  ZQuery1->Open();
  // Set after Open() because the field has to exist first, and repeated at each listing since
  // reopening may build the fields anew.
  if (auto* f = ZQuery1->FindField("ValorUnit")) f->DisplayFormat = "###,##0.00";
}

// Hands the typed texts to the store unconverted. If the item is refused, the boxes keep their
// content for correction; if accepted, they are emptied, the list is read again and the focus
// returns to the code for the next item.
void TNFEntradaItensForm1::Lancar() {
  if (!MD) return;
  ItemDigitado i{Edit1->Text(), Edit2->Text(), Edit3->Text(), Edit4->Text(), Edit5->Text(), Edit6->Text()};
  if (!Aceito([&] { return LancarItemNFEntrada(*MD->ZConnection1, Sequencial, CodEmpresaAtual, NumeroNF, i); }))
    return;
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit6}) e->SetText("");
  Edit5->SetText("0,00");
  Lista();
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// Deletes the grid's current item by its IDPK, so other rows with the same product are not
// touched. With the list closed or empty there is no current row, and nothing happens.
void TNFEntradaItensForm1::Excluir() {
  if (!MD || !ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  const db::Value idpk = ZQuery1->FieldByName("IDPK")->AsVariant();
  try {
    auto st = MD->ZConnection1->Prepare("DELETE FROM NFEntradasItens WHERE IDPK = ?");
    st->Bind(0, idpk);
    st->Execute();
  } catch (const Exception& e) {
    ShowMessage(e.what());
  }
  // Runs after a failure as well, so the grid shows what the table really holds.
  Lista();
}

}  // namespace quinvo::purchases
