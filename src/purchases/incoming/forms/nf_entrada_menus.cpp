/*
 * Builds four dialogs for incoming invoices: an export choice, a search choice, an invoice search
 * and a change of the working month. Each constructor makes its controls, attaches its handlers
 * and ends with Created(), and showing a dialog clears what its last use left. The two choice
 * menus do no work themselves: the selection stays in their radio buttons after closing. In the
 * invoice search, typing runs the query and OK turns its current row into Escolhida. That OK and
 * the one of the month dialog both write the shared MesReferencia and AnoReferencia.
 */
#include "purchases/incoming/forms/nf_entrada_menus.h"

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "purchases/incoming/forms/dialog_parts.h"
#include "platform/ui/char_case.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using text::Trim;
using namespace dialog_parts;

// ---------------------------------------------------------------- export menu

TNFEntradaMenuExportarForm1::TNFEntradaMenuExportarForm1(TComponent* owner)
    : TForm(owner, "NFEntradaMenuExportarForm1", "Menu Exportar") {
  auto* fundo = Moldura(this, "Exportar", 440, 190, PanelBlue, PanelClose);
  GroupBox1 = Grupo(this, fundo, "GroupBox1", "SELECIONE UM OPÇÃO", 10, 6, 418, 118);
  RadioButton1 = Opcao(this, GroupBox1, "RadioButton1", "Exportar para CSV", 10, 20, 380);
  RadioButton2 = Opcao(this, GroupBox1, "RadioButton2", "Exportar XML para Contabilidade", 10, 42, 380);
  RadioButton3 =
      Opcao(this, GroupBox1, "RadioButton3", "Exportar Lançamentos para Conta Corrente - Lançamento Livre", 10, 64, 380);
  CheckBox1 = new TCheckBox(this, "CheckBox1", GroupBox1);
  CheckBox1->SetCaption("Enviar todos os lançamentos");
  CheckBox1->SetBounds(30, 88, 300, 20);
  SpeedButton1 = BotaoOK(this, fundo, 10, 130, 418, 30);
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
  // Shares the handler of the first button, since both options hide the extra box; only the third
  // one offers it.
  RadioButton2->OnClick = [this](TObject* s) { RadioButton1Click(s); };
  RadioButton3->OnClick = [this](TObject* s) { RadioButton3Click(s); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  Created();
}

void TNFEntradaMenuExportarForm1::FormCreate(TObject*) { core::AplicaTemaFormulario(this); }

// Starts with no option checked and the extra box both unticked and hidden, so a tick from an
// earlier use cannot survive unseen.
void TNFEntradaMenuExportarForm1::FormShow(TObject*) {
  CheckBox1->SetChecked(false);
  CheckBox1->SetVisible(false);
  for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) r->SetChecked(false);
  if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
}

void TNFEntradaMenuExportarForm1::RadioButton1Click(TObject*) {
  CheckBox1->SetVisible(false);
  // Unticked as well as hidden, because a hidden box would still report its tick to whoever reads
  // it.
  CheckBox1->SetChecked(false);
}

void TNFEntradaMenuExportarForm1::RadioButton3Click(TObject*) {
  // Only the user's choice shows the box: checking the button by code
  // (while another control holds the focus) leaves it hidden.
  if (RadioButton3->Focused() && RadioButton3->Checked()) CheckBox1->SetVisible(true);
}

// Closes without asking for a selection, so all three buttons may be unchecked afterwards. The
// selection can be read until the next FormShow clears it.
void TNFEntradaMenuExportarForm1::SpeedButton1Click(TObject*) { Close(); }

// ---------------------------------------------------------------- search menu

TMenuLocalizarNFEntradasForm1::TMenuLocalizarNFEntradasForm1(TComponent* owner)
    : TForm(owner, "MenuLocalizarNFEntradasForm1", "Menu Localizar") {
  auto* fundo = Moldura(this, "Localizar NF de Entradas", 420, 150, PanelBlue, PanelClose);
  GroupBox1 = Grupo(this, fundo, "GroupBox1", "", 10, 6, 398, 70);
  RadioButton1 = Opcao(this, GroupBox1, "RadioButton1", "Localizar FORNECEDOR para um novo lançamento", 10, 20, 380);
  RadioButton2 = Opcao(this, GroupBox1, "RadioButton2", "Localizar Nota Fiscal já lançada", 10, 42, 380);
  SpeedButton1 = BotaoOK(this, fundo, 10, 84, 398, 30);
  SpeedButton1->OnClick = [this](TObject*) {
    // Without a selection the dialog stays open, so leaving through OK means that one of the two
    // buttons is checked.
    if (!RadioButton1->Checked() && !RadioButton2->Checked()) {
      ShowMessage("É necessário selecionar uma opção!");
      return;
    }
    Close();
  };
    OnShow = [this](TObject*) {
    // The caption is chosen at each showing, because the global Cliente may have changed since the
    // form was built; the text set in the constructor is only the starting one.
    RadioButton1->SetCaption(Cliente ? "Localizar CLIENTE para um novo lançamento"
                                     : "Localizar FORNECEDOR para um novo lançamento");
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
  };
  Created();
}

// ---------------------------------------------------------------- invoice search

TLocalizarNFEntradasForm1::TLocalizarNFEntradasForm1(TComponent* owner)
    : TForm(owner, "LocalizarNFEntradasForm1", "Localizar Nota Fiscal de Entrada") {
  auto* fundo = Moldura(this, "Localizar Nota Fiscal de Entrada", 900, 430, PanelBlue, PanelClose);
  Edit1 = new TEdit(this, "Edit1", fundo);
  Edit1->SetBounds(10, 26, 420, 24);
  // Typed letters become capitals, so the name search sends its pattern in capitals too.
  Edit1->SetCharCase(TEditCharCase::ecUpperCase);
  GroupBox1 = Grupo(this, fundo, "GroupBox1", "LOCALIZAR POR", 440, 4, 450, 50);
  RadioButton1 = Opcao(this, GroupBox1, "RadioButton1", "Nro. Nota Fiscal", 10, 20, 140);
  RadioButton2 = Opcao(this, GroupBox1, "RadioButton2", "Fornecedor/Cliente", 150, 20, 160);
  RadioButton3 = Opcao(this, GroupBox1, "RadioButton3", "Valor", 320, 20, 100);
  ZQuery1 = new db::Query(this, "ZQuery1");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DBGrid1 = new TDBGrid(this, "DBGrid1", fundo);
  DBGrid1->SetBounds(10, 60, 880, 320);
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  struct Col {
    const char* campo;
    const char* titulo;
    int w;
  };
  // One entry per grid column, in display order: the field, its heading and its width. Another
  // column needs only a new entry, provided that NFEntradas has the field, as the query selects
  // all of them.
  static constexpr Col kCols[] = {{"Fornecedor", "Fornecedor/Cliente", 220}, {"NumeroNF", "Número NF", 70},
                                  {"CodFiscalOP", "CFOP", 50},              {"DataEntrada", "Data Entrada", 76},
                                  {"ValorICMS", "Valor ICMS", 76},          {"ValorIPI", "Valor IPI", 76},
                                  {"DataVencto", "Data Vencto", 76},        {"ValorVencto", "R$ Vencto", 76},
                                  {"ValorNF", "Valor NF", 80}};
  for (const auto& c : kCols) {
    TColumn* col = DBGrid1->Columns().Add();
    col->FieldName = c.campo;
    col->Title.Caption = c.titulo;
    col->Width = c.w;
  }
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int, TColumn* c, TGridDrawState st) {
    TCanvas* cv = DBGrid1->Canvas();
    // The selected row gets its font and background before the default drawing puts the text on
    // top; filling after it would cover the text.
    if (st.count(TGridDrawFlag::gdSelected) > 0) {
      cv->Font.SetStyle({fsBold});
      cv->Font.SetSize(8);
      cv->FillRect(r);
    }
    DBGrid1->DefaultDrawColumnCell(r, 0, c, st);
  };
  SpeedButton1 = BotaoOK(this, fundo, 10, 388, 880, 30);
  // The search runs again at each key release, so the list follows the typing without a search
  // button.
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) { Busca(); };
  for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
    r->OnClick = [this](TObject*) {
      // Choosing another criterion runs no search; it only returns the focus to the text box, and
      // the next key released there searches by the new criterion.
      if (Edit1->CanFocus()) Edit1->SetFocus();
    };
  SpeedButton1->OnClick = [this](TObject*) { OK(); };
    OnShow = [this](TObject*) {
    // The connection is set at showing and not in the constructor, as MD may not exist yet when
    // the form is built. Without MD, Busca returns at once.
    if (MD) ZQuery1->SetConnection(MD->ZConnection1);
    Edit1->SetText("");
    ZQuery1->Close();
    for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) r->SetChecked(false);
    // Emptied at each showing, so a dialog closed without a successful OK leaves no choice, and an
    // old one cannot be taken for new.
    Escolhida.reset();
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  OnClose = [this](TObject*, TCloseAction&) { ZQuery1->Close(); };
  Created();
}

// Runs the query for the checked criterion. Empty text, no criterion or text that does not convert
// returns before ZQuery1 is closed, so the list shown before stays. A database error is shown as a
// message and does not leave the method.
void TLocalizarNFEntradasForm1::Busca() {
  // The text as typed: a name is matched from its start, blanks included.
  const std::string texto = Edit1->Text();
  if (texto.empty() || !MD) return;
  // Each branch adds its own condition to this start, so all searches are limited to the current
  // company.
  const std::string base = "SELECT * FROM NFEntradas WHERE (CodEmpresa) = :Par0 and ";
  try {
    if (RadioButton1->Checked()) {
      auto n = convert::TryParseInteger(texto);
      if (!n) {
        ShowMessage("'" + texto + "' não é um número de nota fiscal válido!");
        return;
      }
      ZQuery1->Close();
      ZQuery1->SQL = base + "NumeroNF >= :Par1 and NumeroNF <= :Par2 Order By NumeroNF";
      ZQuery1->ParamByName("Par1")->SetValue(static_cast<int>(*n));
      // Both ends are included: typing 100 lists the numbers 100 to 150 of the company.
      ZQuery1->ParamByName("Par2")->SetValue(static_cast<int>(*n) + 50);
    } else if (RadioButton2->Checked()) {
      ZQuery1->Close();
      ZQuery1->SQL = base + "Fornecedor Like :Par1 Order By NumeroNF";
      // Typing SIL gives the pattern SIL%, which finds names that begin with it but not those that
      // hold it further on.
      ZQuery1->ParamByName("Par1")->SetValue(texto + "%");
    } else if (RadioButton3->Checked()) {
      auto v = convert::TryParseFloat(texto);
      if (!v) {
        ShowMessage("'" + texto + "' não é um valor válido!");
        return;
      }
      ZQuery1->Close();
      ZQuery1->SQL = base + "ValorNF >= :Par1 and ValorNF <= :Par2 Order By NumeroNF";
      ZQuery1->ParamByName("Par1")->SetValue(*v);
      // The typed value is the lower end: 250 lists invoices from 250 to 350, both included.
      ZQuery1->ParamByName("Par2")->SetValue(*v + 100);
    } else {
      return;
    }
    // Set after the branches because each of them assigns a new SQL text, and Par0 belongs to that
    // text. All parameters must have their value before Open.
    ZQuery1->ParamByName("Par0")->SetValue(CodEmpresaAtual);
    ZQuery1->Open();
  } catch (const db::DbError& e) {
    ShowMessage(e.what());
  }
}

// Accepts the current grid row. Empty text, a closed or empty query, or a row without an entry
// date gives a message and keeps the dialog open; Escolhida is set only after these checks.
void TLocalizarNFEntradasForm1::OK() {
  if (Edit1->Text().empty()) {
    ShowMessage("É necessário digitar o número da nota fiscal ou um fornecedor!");
    return;
  }
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) {
    ShowMessage("Não existe nenhuma nota fiscal com este número!");
    return;
  }
  // Checked before anything is written, because the working month and year are taken from this
  // date.
  const db::Value data = ZQuery1->FieldByName("DataEntrada")->AsVariant();
  if (data.IsNull()) {
    ShowMessage("Não existe nenhuma nota fiscal com este número!");
    return;
  }
  Escolha e;
  const db::Value cod = ZQuery1->FieldByName("CodFornecedor")->AsVariant();
  // A null supplier code becomes 0, while the name is copied from the row in either case.
  e.CodFornecedor = cod.IsNull() ? 0 : static_cast<int>(cod.ToInt64());
  e.NumeroNF = static_cast<int>(ZQuery1->FieldByName("NumeroNF")->AsVariant().ToInt64());
  e.Fornecedor = ZQuery1->FieldByName("Fornecedor")->AsString();
  e.DataVencto = ZQuery1->FieldByName("DataVencto")->AsVariant();
  // Tells that the search was by name and not by number or value.
  e.so_fornecedor = RadioButton2->Checked();
  const Date d = data.ToDate();
  // The working month follows the chosen invoice: an entry date of 15 March 2024 sets 3 and 2024.
  MesReferencia = d.month;
  AnoReferencia = d.year;
  Escolhida = e;
  Close();
}

// ---------------------------------------------------------------- month dialog

TAlterarDataForm1::TAlterarDataForm1(TComponent* owner) : TForm(owner, "AlterarDataForm1", "Alterar a Data") {
  auto* fundo = Moldura(this, "Trocar Mês", 300, 130, PanelBlue, PanelClose);
  auto rotulo = [this, fundo](const char* nome, const char* texto, int x) {
    auto* l = new TLabel(this, nome, fundo);
    l->SetCaption(texto);
    l->SetBounds(x, 8, 130, 16);
  };
  rotulo("Label1", "Mês desejado", 10);
  rotulo("Label2", "Ano desejado", 150);
  Edit1 = new TEdit(this, "Edit1", fundo);
  Edit1->SetBounds(10, 26, 130, 24);
  Edit2 = new TEdit(this, "Edit2", fundo);
  Edit2->SetBounds(150, 26, 138, 24);
  for (TEdit* e : {Edit1, Edit2})
    e->OnKeyPress = [](TObject*, wchar_t& key) {
      // A key set to 0 is dropped. Digits, backspace (8) and control characters pass, so a sign or
      // a decimal separator cannot be typed.
      if (key != 8 && !ui::CtrlChar(key) && (key < L'0' || key > L'9')) key = 0;
    };
  SpeedButton1 = BotaoOK(this, fundo, 10, 62, 278, 30);
  SpeedButton1->OnClick = [this](TObject*) { OK(); };
    OnShow = [this](TObject*) {
    Edit1->SetText("");
    Edit2->SetText("");
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

// Both boxes must hold a valid number or neither value is taken: month 3 with an empty year
// changes nothing. The dialog closes in either case, without a message.
void TAlterarDataForm1::OK() {
  // Two whole numbers above 0 are taken as typed (a month above 12 lists
  // nothing); the working date holds 16-bit numbers.
  auto mes = convert::TryParseInteger(Trim(Edit1->Text()));
  auto ano = convert::TryParseInteger(Trim(Edit2->Text()));
  if (mes && ano && *mes > 0 && *mes <= 65535 && *ano > 0 && *ano <= 65535) {
    // The cast cannot cut the number off, as the test above limits both values to 65535, the
    // largest a uint16_t holds.
    MesReferencia = static_cast<uint16_t>(*mes);
    AnoReferencia = static_cast<uint16_t>(*ano);
  }
  Close();
}

}  // namespace quinvo::purchases
