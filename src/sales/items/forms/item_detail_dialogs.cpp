/*
 * Builds the small dialogs that ask for the fiscal details of one sales item, from taxable unit
 * and CEST to import data and manufacturer. Each constructor lays out its controls, hangs its
 * rules on them as lambdas and calls Created() last, once everything is in place. Two hooks carry
 * the flow: AoMostrar refreshes the controls when the dialog is shown, and PodeConfirmar answers
 * whether its contents may be confirmed. Item figures come in through fields such as Quantidade or
 * QuantidadeAtual, which must be set beforehand, and the answers are left in the controls. The
 * fixed code lists are shared with callers by reference.
 */
#include "sales/items/forms/item_detail_dialogs.h"

#include <algorithm>

#include "core/system/globals.h"
#include "platform/base/decimal_number.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "sales/items/forms/dialog_prompter.h"
#include "sales/items/forms/tax_code_dialogs.h"
#include "sales/items/item_import.h"
#include "sales/items/item_split.h"
#include "sales/items/data/query_rows.h"
#include "dfe/validators/formatters.h"
#include "platform/base/convert.h"

namespace quinvo::sales {

using namespace quinvo::ui;

// The unit decides how the other two boxes are filled: for KG the price is derived from the
// quantity typed, for other units both come from the item's commercial figures. Quantidade,
// ValorUnitItem and ValorTotalItem must therefore be set before the user leaves a box.
TVendasUnidTribForm1::TVendasUnidTribForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasUnidTribForm1", "Unidade Tributável", 420, 140) {
  SetGlobal(VendasUnidTribForm1);
  CamposCaixa({{&Label1, "Label1", "Unid. Tributária", &Edit1, "Edit1", 16, 14, 110},
               {&Label2, "Label2", "Qtde. Tributária", &Edit2, "Edit2", 136, 14, 130},
               {&Label3, "Label3", "VL. Unit. Tributária", &Edit3, "Edit3", 276, 14, 130}});
  for (TEdit* e : {Edit2, Edit3}) {
    e->OnKeyPress = FiltroValorNumerico;
    e->OnKeyDown = EscapeComoCaractere;  // a key like any other: the warning, the window stays
  }
  // Only the exact text "KG" counts. Leaving this box with another unit overwrites whatever was
  // typed in the quantity and price boxes, even if the unit did not change.
  Edit1->OnExit = [this](TObject*) {
    UnidadeKG = Edit1->Text() == "KG";
    if (!UnidadeKG) {
      Edit2->SetText(DecimalNumber::FromDouble(Quantidade).ToString());
      // The commercial price whole: at least two decimals, none of its own dropped.
      const DecimalNumber preco = DecimalNumber::FromDouble(ValorUnitItem).Normalized();
      // A price of 12.5 has scale 1 and is shown with two decimals, as 12.50; 0.12345 has scale 5
      // and keeps all five.
      Edit3->SetText(preco.Format(std::max(2, preco.scale())));
    }
  };
  // Works only after the unit box was left with KG, since that handler sets UnidadeKG. An empty
  // quantity leaves the price alone, and text that is no number divides by 1, giving the item's
  // total as the price.
  Edit2->OnExit = [this](TObject*) {
    if (!UnidadeKG || Edit2->Text().empty()) return;
    auto q = DecimalNumber::TryParse(text::Trim(Edit2->Text()));
    // A quantity of 0 is divided like any other: "Divisão por zero" reaches the error box, Edit3 unchanged.
    const DecimalNumber divisor = q ? *q : DecimalNumber(1);
    // The price is the item's total over the taxable quantity, so the total still holds in the new
    // unit: 100 over 8 KG gives 12.500000. Six decimals keep the rounding loss small when the
    // division is not exact.
    Edit3->SetText(DecimalNumber::Divide(DecimalNumber::FromDouble(ValorTotalItem), divisor).Format(6));
  };
  Created();
}
TVendasUnidTribForm1::~TVendasUnidTribForm1() = default;

// Built once, on the first call, and kept until the program ends, so the reference may be held.
// The code is the text before the first dash and not the position: 90 stands fifth.
const std::vector<std::string>& ListaAtividadesSN() {
  static const std::vector<std::string> l = {
      "01-REVENDA DE MERCADORIAS, VENDA DE MERCADORIAS INDUSTRIALIZADAS PELO CONTRIBUINTE - ANEXO I.",
      "02-OPERAÇÕES COM OS DEMAIS BENS MATERIAIS, SEM INCIDÊNCIA DE ICMS – ANEXO I.",
      "03-VENDA DE MERCADORIAS INDUSTRIALIZADAS PELO CONTRIBUINTE, COM INDUSTRIALIZAÇÃO INCENTIVADA NA ZONA FRANCA "
      "DE MANAUS - ANEXO II.",
      "04-OPERAÇÕES COM OS DEMAIS BENS MATERIAIS, COM INDUSTRIALIZAÇÃO INCENTIVADA NA ZONA FRANCA DE MANAUS, SEM "
      "INCIDÊNCIA DE ICMS - ANEXO II.",
      "90-OPERAÇÕES NÃO TRIBUTÁVEIS.",
  };
  return l;
}

TVendasItensCodigoAtividadeSNForm1::TVendasItensCodigoAtividadeSNForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasItensCodigoAtividadeSNForm1", "Atividade no Simples Nacional", 640, 140) {
  SetGlobal(VendasItensCodigoAtividadeSNForm1);
  CamposLista({{&Label1, "Label1", "Código de Atividade", &ComboBox1, "ComboBox1", 16, 14, 600, 604}});
  ComboBox1->SetCharCase(TEditCharCase::ecUpperCase);
  // Matches the five entries of ListaAtividadesSN, so the open list shows them without scrolling;
  // a new entry there calls for a new count here.
  ComboBox1->SetDropDownCount(5);
  for (const std::string& e : ListaAtividadesSN()) ComboBox1->Items().Add(e);
  CheckBox1->SetVisible(true);
  BitBtn_OK = BitBtn1;
  // Either a picked entry or typed text is enough; the text is not compared with the list. With
  // neither, the user is told and the focus goes back to the list.
  PodeConfirmar = [this] {
    if (ComboBox1->ItemIndex() >= 0 || !ComboBox1->Text().empty()) return true;
    ShowMessage(kInformeAtividadeSN);
    ComboBox1->SetFocus();
    return false;
  };
  Created();
}
TVendasItensCodigoAtividadeSNForm1::~TVendasItensCodigoAtividadeSNForm1() = default;

TVendascBenefForm1::TVendascBenefForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendascBenefForm1", "Código de Benefício Fiscal (cBenef)", 400, 140) {
  SetGlobal(VendascBenefForm1);
  CamposCaixa({{&Label1, "Label1", "Cód. Benef. Fiscal na UF", &Edit1, "Edit1", 16, 14, 180},
               {&Label2, "Label2", "Exceto p/ CST", &Edit2, "Edit2", 206, 14, 170, 100}});
  Edit1->SetMaxLength(8);
  Edit2->SetNumbersOnly(true);
  CheckBox1->SetVisible(true);
  // The caption is chosen at each showing, so it follows the current CRTEmpresa: 1 reads CSOSN,
  // other values CST. The exception box starts empty each time, while the benefit code is left as
  // it stands and can be preset before showing.
  AoMostrar = [this] {
    Label2->SetCaption(CRTEmpresa == 1 ? "Exceto p/ CSOSN" : "Exceto p/ CST");
    Edit2->SetText("");
  };
  Created();
}
TVendascBenefForm1::~TVendascBenefForm1() = default;

// The constructor adds no entries: the list has to be filled before the dialog is of use. Its
// drop-down style lets the user pick a code but not type one.
TVendasSelecCESTForm1::TVendasSelecCESTForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasSelecCESTForm1", "Seleciona CEST", 300, 140) {
  SetGlobal(VendasSelecCESTForm1);
  CamposLista({{&Label1, "Label1", "Código CEST", &DBLookupComboBox1, "DBLookupComboBox1", 16, 14, 260, 266}});
  DBLookupComboBox1->SetStyle(TComboBoxStyle::csDropDownList);
  Created();
}
TVendasSelecCESTForm1::~TVendasSelecCESTForm1() = default;

TVendasDFeReferenciadoForm1::TVendasDFeReferenciadoForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasDFeReferenciadoForm1", "Nº NFe e CHAVE DE ACESSO referenciada | NF DEVOLUÇÃO", 560,
                    140) {
  SetGlobal(VendasDFeReferenciadoForm1);
  CamposCaixa({{&Label1, "Label1", "Chave da NFe Original", &Edit1, "Edit1", 16, 14, 380},
               {&Label2, "Label2", "Número do Item do Pedido", &Edit2, "Edit2", 406, 14, 140}});
  Edit1->SetNumbersOnly(true);
  // An NF-e access key has 44 digits; this caps the length and, with the digits-only setting,
  // keeps out the blanks of a key printed in groups.
  Edit1->SetMaxLength(44);
  Edit2->SetNumbersOnly(true);
  Created();
}
TVendasDFeReferenciadoForm1::~TVendasDFeReferenciadoForm1() = default;

// The three boxes are plain text under one cap of 500 characters, with no check on confirming and
// nothing reset when the dialog is shown.
TVendasInfAdProdForm1::TVendasInfAdProdForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasInfAdProdForm1", "Informações Adicionais do Produto", 620, 190) {
  SetGlobal(VendasInfAdProdForm1);
  CamposCaixa({{&Label1, "Label1", "N° Pedido de Compra", &Edit1, "Edit1", 16, 14, 180},
               {&Label2, "Label2", "Item do Pedido de Compra", &Edit2, "Edit2", 206, 14, 180},
               {&Label3, "Label3", "Inf. Adicionais do Produto", &Edit3, "Edit3", 16, 66, 590}});
  for (TEdit* e : {Edit1, Edit2, Edit3}) e->SetMaxLength(500);
  Created();
}
TVendasInfAdProdForm1::~TVendasInfAdProdForm1() = default;

TVendasDivItemForm1::TVendasDivItemForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasDivItemForm1", "Dividir Item", 320, 140) {
  SetGlobal(VendasDivItemForm1);
  CamposCaixa({{&Label1, "Label1", "Quantidade Atual", &Edit1, "Edit1", 16, 14, 140},
               {&Label2, "Label2", "Quantidade à Dividir", &Edit2, "Edit2", 166, 14, 140}});
  Edit1->SetReadOnly(true);
  Edit2->OnKeyPress = SeparadorDecimal;
  // Text that does not parse counts as zero, so the comparison below has a number on both sides.
  auto numero = [](const std::string& t) {
    auto v = DecimalNumber::TryParse(text::Trim(t));
    return v ? *v : DecimalNumber();
  };
  // The part to split off must be strictly smaller than the current quantity, or nothing would
  // stay on the original item. With 10 on the item, 4 is accepted while 10 and 12 are refused, and
  // a refusal clears the box for a new try.
  PodeConfirmar = [this, numero] {
    if (numero(Edit1->Text()) > numero(Edit2->Text())) return true;
    Edit2->SetText("");
    ShowMessage(kQuantidadeDividirInvalida);
    return false;
  };
  // QuantidadeAtual is read here, at showing time, so it must be set before the dialog opens; the
  // quantity of an earlier split is wiped.
  AoMostrar = [this] {
    Edit1->SetText(DecimalNumber::FromDouble(QuantidadeAtual).ToString());
    Edit2->SetText("");
    Edit2->SetFocus();
  };
  Created();
}
TVendasDivItemForm1::~TVendasDivItemForm1() = default;

// Codes run from 1 without gaps, so code 4 sits at index 3; the import dialog's fallback index
// relies on that order. Codes from 10 on have two digits, so a code must be read up to the dash.
const std::vector<std::string>& ListaViasTransporte() {
  static const std::vector<std::string> l = {"1-MARÍTIMA",  "2-FLUVIAL",           "3-LACUSTRE",        "4-AÉREA",
                                             "5-POSTAL",    "6-FERROVIÁRIA",       "7-RODOVIÁRIA",      "8-CONDUTO",
                                             "9-MEIOS PRÓPRIOS", "10-ENTRADA/SAÍDA FICTA", "11-COURIER", "12-EM MÃOS",
                                             "13-POR REBOQUE"};
  return l;
}

// The first entry doubles as the import dialog's default, by its index 0, so it has to stay first.
const std::vector<std::string>& ListaFormasImportacao() {
  static const std::vector<std::string> l = {"1-POR CONTA PRÓPRIO", "2-POR CONTA E ORDEM", "3-POR ENCOMENDA"};
  return l;
}

// The boxes are filled from the current item only when OrigemChamada is "VLP" and ItemAtual is
// set; otherwise showing the dialog leaves their contents alone. The same condition decides
// whether a rate typed behind a "%" button is turned into an amount.
TVendasImpExpForm1::TVendasImpExpForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasImpExpForm1", "Detalhes de Importação Exportação", 760, 300) {
  SetGlobal(VendasImpExpForm1);
  // Puts a caption at the given position and its box 18 units below, so the coordinates passed in
  // are those of the caption.
  auto caixa = [&](std::string_view nome, const std::string& rotulo, int x, int y, int w) {
    Rotulo(std::string("Label") + std::string(nome), rotulo, x, y, w);
    return Caixa(nome, x, y + 18, w);
  };
  auto data = [&](std::string_view nome, const std::string& rotulo, int x, int y) {
    Rotulo(std::string("Label") + std::string(nome), rotulo, x, y, 100);
    auto* m = new TMaskEdit(this, nome, Panel1);
    m->SetBounds(x, y + 18, 100, 24);
    // In this mask the day and month digits are optional and the year's four are required; the 1
    // keeps the slashes in the text, and the underscore marks the places still blank.
    m->SetEditMask("!99/99/0000;1;_");
    return m;
  };
  Edit1 = caixa("Edit1", "EX da TIPI", 12, 8, 90);
  Edit2 = caixa("Edit2", "N° DI/DSI/DA", 112, 8, 150);
  MaskEdit1 = data("MaskEdit1", "Dt DI/DSI/DA", 272, 8);
  Edit3 = caixa("Edit3", "Local de Desembaraço", 382, 8, 240);
  Edit4 = caixa("Edit4", "UF Desemb.", 632, 8, 110);
  MaskEdit2 = data("MaskEdit2", "Data Desemb.", 12, 58);
  Edit10 = caixa("Edit10", "Cód. Exportador", 122, 58, 150);
  Edit5 = caixa("Edit5", "Nº da Adição", 282, 58, 100);
  Edit5->SetNumbersOnly(true);
  Edit6 = caixa("Edit6", "Cód. Fabricante", 392, 58, 150);
  Rotulo("LabelComboBox1", "Via de Transporte", 12, 108, 230);
  ComboBox1 = Lista("ComboBox1", 12, 126, 230);
  PreencheLista(ComboBox1, ListaViasTransporte());
  Rotulo("LabelComboBox2", "Forma de Importação", 252, 108, 230);
  ComboBox2 = Lista("ComboBox2", 252, 126, 230);
  PreencheLista(ComboBox2, ListaFormasImportacao());
  Rotulo("LabelComboBox3", "Alíquota (Índice)", 492, 108, 120);
  ComboBox3 = Lista("ComboBox3", 492, 126, 120);
  ComboBox3->Items().Add("0,88");
  ComboBox3->Items().Add("0,82");
  Edit11 = caixa("Edit11", "Valor PIS", 12, 158, 110);
  Edit12 = caixa("Edit12", "Valor COFINS", 162, 158, 110);
  Edit13 = caixa("Edit13", "Valor Siscomex", 312, 158, 110);
  Edit14 = caixa("Edit14", "Valor do II", 432, 158, 110);
  Edit15 = caixa("Edit15", "Valor Transporte", 552, 158, 110);
  for (TEdit* e : {Edit11, Edit12, Edit13, Edit14, Edit15}) e->OnKeyPress = SeparadorDecimal;
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(124, 176, 30, 24);
  SpeedButton1->SetCaption("%");
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", Panel1);
  SpeedButton2->SetBounds(274, 176, 30, 24);
  SpeedButton2->SetCaption("%");
  CheckBox1->SetVisible(true);
  // Asks for a rate and keeps the answer in the text it was handed, whatever the origin of the
  // call. Perguntas, when set, replaces the real dialogs, which are created once and shared by
  // both buttons. The amount is then worked out on the item's total value and put in the box
  // beside the button.
  auto taxa = [](const char* legenda, const char* prompt, std::string& texto, TEdit* caixa) {
    static DialogPrompter dialogos;
    Prompter& p = Perguntas ? *Perguntas : dialogos;
    texto = p.Ask({legenda, prompt, ""});
    if (OrigemChamada == "VLP" && ItemAtual) {
      caixa->SetText(ValorImpostoImportacao(texto, DecimalNumber::FromDouble(ItemAtual().ValorTotalItem)));
    }
  };
  SpeedButton1->OnClick = [this, taxa](TObject*) {
    taxa("Informe a alíquota do PIS", "Alíquota PIS: ", TextoAliquotaPISImp, Edit11);
  };
  SpeedButton2->OnClick = [this, taxa](TObject*) {
    taxa("Informe a alíquota da COFINS", "Alíquota COFINS: ", TextoAliquotaCOFINSImp, Edit12);
  };
  AoMostrar = [this] {
    // Cleared at each showing, so that a rate typed for one item is not taken as the rate of the
    // next.
    TextoAliquotaPISImp.clear();
    TextoAliquotaCOFINSImp.clear();
    if (OrigemChamada == "VLP" && ItemAtual) {
      // One copy of the item fills every box, so they all show the same state of the row.
      const vendas::ItemVendaTMP i = ItemAtual();
      auto valor = [](double v) { return DecimalNumber::FromDouble(v).Format(2); };
      auto dia = [](const Date& d) { return d.Valid() ? convert::FormatDate(d) : std::string(); };
      Edit1->SetText(i.EXTIPI_Imp);
      Edit2->SetText(i.NumDoc_Imp);
      MaskEdit1->SetText(dia(i.DataDoc_Imp));
      Edit3->SetText(i.LocalDesemb_Imp);
      Edit4->SetText(i.UFDesemb_Imp);
      MaskEdit2->SetText(dia(i.DataDesemb_Imp));
      Edit10->SetText(i.CodExportador_Imp);
      // An addition number of 0 means none was given and shows as an empty box, not as "0".
      Edit5->SetText(i.nAdicao_Imp ? std::to_string(i.nAdicao_Imp) : std::string());
      Edit6->SetText(i.cFabricante_Imp);
      // A transport code that is not a number is taken as 4, and one missing from the list falls
      // to index 3, which is the same entry, "4-AÉREA". The lookup goes by code, so "7" selects
      // "7-RODOVIÁRIA".
      const int via = IndiceDoCodigo(ListaViasTransporte(), NumeroInteiro(i.ViaTransporte_Imp).value_or(4));
      ComboBox1->SetText(ListaViasTransporte()[via >= 0 ? via : 3]);
      // Same scheme as for the transport: an unreadable or unknown code ends on the first entry,
      // "1-POR CONTA PRÓPRIO".
      const int forma = IndiceDoCodigo(ListaFormasImportacao(), NumeroInteiro(i.FormaImportacao_Imp).value_or(1));
      ComboBox2->SetText(ListaFormasImportacao()[forma >= 0 ? forma : 0]);
      Edit11->SetText(valor(i.ValorPIS_Imp));
      Edit12->SetText(valor(i.ValorCofins_Imp));
      Edit13->SetText(valor(i.ValorSiscomex_Imp));
      Edit14->SetText(valor(i.ValorII_Imp));
      Edit15->SetText(valor(i.ValorTransporte_Imp));
      ComboBox3->SetText(valor(i.Indice_Imp));
    }
    Edit1->SetFocus();
  };
  Created();
}
TVendasImpExpForm1::~TVendasImpExpForm1() = default;

// Multiplies metres by the price per metre while the user types and hands the total to CaixaPreco,
// a box outside this dialog that the caller sets.
TVendasCalcularMetrosForm1::TVendasCalcularMetrosForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasCalcularMetrosForm1", "Cálculo de Metros", 330, 160) {
  SetGlobal(VendasCalcularMetrosForm1);
  // The window's own caption (task bar); the title bar reads "Cálculo de Metros".
  SetCaption("Vendas Calcular Metros");
  SetKeyPreview(true);
  CamposCaixa({{&Label1, "Label1", "Metros", &Edit1, "Edit1", 16, 14, 140},
               {&Label2, "Label2", "Valor p/ Metro", &Edit2, "Edit2", 170, 14, 140}});
  Label3 = Rotulo("Label3", "", 16, 66, 290);
  Label3->Font().SetStyle({fsBold});
  for (TEdit* e : {Edit1, Edit2}) {
    e->OnKeyPress = FiltroValorNumerico;
    e->OnChange = [this](TObject*) { Calcula(); };
  }
  // The price box is written only for a total above zero and when one was given; the dialog closes
  // in either case.
  BitBtn1->OnClick = [this](TObject*) {
    if (resultado_ > DecimalNumber() && CaixaPreco) CaixaPreco->SetText(resultado_.Format(2));
    Close();
  };
  // The result is zeroed first, so that "OK" without a new entry cannot hand over the total of an
  // earlier use. The price per metre is not cleared and can serve again.
  AoMostrar = [this] {
    resultado_ = DecimalNumber();
    Edit1->SetText("");
    Label3->SetCaption("");
    Edit1->SetFocus();
  };
  Created();
}
TVendasCalcularMetrosForm1::~TVendasCalcularMetrosForm1() = default;

void TVendasCalcularMetrosForm1::Calcula() {
  if (Edit1->Text().empty() || Edit2->Text().empty()) return;
  auto m = DecimalNumber::TryParse(text::Trim(Edit1->Text()));
  auto p = DecimalNumber::TryParse(text::Trim(Edit2->Text()));
  // Metres that do not parse count as 0, which gives no total, and a price that does not parse
  // counts as 1. For 2.5 metres at 4 the result is 10, shown with two decimals.
  resultado_ = (m ? *m : DecimalNumber()) * (p ? *p : DecimalNumber(1));
  Label3->SetCaption(resultado_ > DecimalNumber() ? "Valor Total: " + resultado_.Format(2) : std::string());
}

// The manufacturer is asked only for goods not made in relevant scale ("N"). The dialog keeps the
// people read from the database in lista_, in step with the entries of the combo box, and the two
// radio buttons switch between suppliers and clients.
TVendasIndEscRelevanteForm1::TVendasIndEscRelevanteForm1(TComponent* owner, db::Connection* banco)
    : TDialogoVenda(owner, "VendasIndEscRelevanteForm1", "Ind. de Escala Relevante", 740, 200), banco_(banco) {
  SetGlobal(VendasIndEscRelevanteForm1);
  CamposLista({{&Label1, "Label1", "Ind. de Escala Relevante", &ComboBox1, "ComboBox1", 16, 10, 320}});
  ComboBox1->Items().Add("S-PRODUZ. EM ESCALA RELEVANTE");
  ComboBox1->Items().Add("N-PRODUZ. EM ESCALA NÃO RELEVANTE");
  RadioButton1 = new TRadioButton(this, "RadioButton1", Panel1);
  RadioButton1->SetBounds(350, 30, 110, 20);
  RadioButton1->SetCaption("Fornecedor");
  RadioButton2 = new TRadioButton(this, "RadioButton2", Panel1);
  RadioButton2->SetBounds(470, 30, 110, 20);
  RadioButton2->SetCaption("Cliente");
  CamposLista({{&Label2, "Label2", "Fab. da Mercadoria", &DBLookupComboBox1, "DBLookupComboBox1", 16, 60, 700}});
  DBLookupComboBox1->SetStyle(TComboBoxStyle::csDropDownList);
  CheckBox1->SetVisible(false);
  CheckBox11 = new TCheckBox(this, "CheckBox11", Panel1);
  CheckBox11->SetBounds(590, 30, 140, 20);
  CheckBox11->SetCaption("Selecionar um Cliente");
  CheckBox11->SetVisible(false);
  CheckBox2 = new TCheckBox(this, "CheckBox2", Panel2);
  CheckBox2->SetBounds(10, 12, 400, 20);
  CheckBox2->SetCaption("Repetir esta informação em todas os produtos");
  RadioButton1->OnClick = [this](TObject*) { Modo(true); };
  RadioButton2->OnClick = [this](TObject*) { Modo(false); };
  ComboBox1->OnSelect = [this](TObject*) {
    // Goods made in relevant scale carry no manufacturer here, so one chosen earlier is dropped
    // before the list is disabled.
    if (CorteColuna(ComboBox1->Text(), 1) == "S") DBLookupComboBox1->SetItemIndex(-1);
    Habilita();
  };
  // An indicator set by code need not pass through OnSelect, so the enabled state is worked out
  // again at showing.
  AoMostrar = [this] { Habilita(); };
  // Has to come after the radio buttons and the list exist, since it writes to them; it also runs
  // the supplier query, so opening the dialog already reads the database.
  Modo(true);
  Created();
}
TVendasIndEscRelevanteForm1::~TVendasIndEscRelevanteForm1() = default;

// Anything other than "N", an empty indicator included, leaves the manufacturer disabled.
void TVendasIndEscRelevanteForm1::Habilita() {
  const bool n = CorteColuna(ComboBox1->Text(), 1) == "N";
  DBLookupComboBox1->SetEnabled(n);
  Label2->SetEnabled(n);
}

// Reloads the list from the database and drops the current choice. Entry i of the combo box must
// stay lista_[i], because Escolhido and Preseleciona go by that index: both are emptied together
// and filled in the same order. Without a connection both stay empty.
void TVendasIndEscRelevanteForm1::Modo(bool fornecedores) {
  RadioButton1->SetChecked(fornecedores);
  RadioButton2->SetChecked(!fornecedores);
  lista_.clear();
  DBLookupComboBox1->Items().Clear();
  DBLookupComboBox1->SetItemIndex(-1);
  if (!banco_) return;
  auto texto = [](const db::Value& v) { return v.IsNull() ? std::string() : text::Trim(v.ToText()); };
  if (fornecedores) {
    for (const auto& l :
         LinhasConsulta(*banco_, "SELECT CodFornecedor, Nome, CNPJ, CPF, Tipo FROM CadFornecedores ORDER BY Nome")) {
      const std::string cnpj = texto(l[2]), cpf = texto(l[3]);
      // The supplier's document follows Tipo: "J" takes the CNPJ, other values the CPF. Both
      // numbers are kept as well, for the searches of Preseleciona.
      lista_.push_back({static_cast<int>(l[0].ToDouble()), texto(l[1]), texto(l[4]) == "J" ? cnpj : cpf, cnpj, cpf});
    }
  } else {
    for (const auto& l : LinhasConsulta(*banco_, "SELECT CodCliente, Nome, CPF_CNPJ FROM CadClientes ORDER BY Nome")) {
      // Clients have a single column for both kinds of number; it goes into documento and CNPJ
      // alike, and CPF stays empty.
      lista_.push_back({static_cast<int>(l[0].ToDouble()), texto(l[1]), texto(l[2]), texto(l[2]), ""});
    }
  }
  // The list shows the name and the CNPJ of a supplier ("Nome;CNPJ"), the
  // name and the CPF_CNPJ of a client ("Nome;CPF_CNPJ").
  for (const FabricanteMercadoria& f : lista_) {
    const std::string& coluna = fornecedores ? f.CNPJ : f.documento;
    // Someone without a number in that column, such as a supplier with only a CPF, is listed by
    // name alone, with no trailing dash.
    DBLookupComboBox1->Items().Add(coluna.empty() ? f.Nome : f.Nome + " - " + coluna);
  }
}

// Null when nothing is chosen. The pointer leads into lista_, so it holds only until the next
// Modo, which rebuilds the list; copy what is needed before switching.
const FabricanteMercadoria* TVendasIndEscRelevanteForm1::Escolhido() const {
  const int i = DBLookupComboBox1->ItemIndex();
  return i >= 0 && i < static_cast<int>(lista_.size()) ? &lista_[i] : nullptr;
}

// Looks for the stored document first among suppliers by CNPJ, then among suppliers by CPF, then
// among clients, and stops at the first match with the dialog in that mode. An empty document
// changes nothing.
void TVendasIndEscRelevanteForm1::Preseleciona(const std::string& cnpj_fab) {
  if (cnpj_fab.empty()) return;
  namespace V = dfe::FiscValidador;
  // The comparison is on exact text, so the document is put in its formatted shape first, as both
  // a CNPJ and a CPF, since its kind is not known here.
  const std::string como_cnpj = V::FormatarCNPJ(cnpj_fab), como_cpf = V::FormatarCPF(cnpj_fab);
  auto procura = [&](bool fornecedores, auto igual) {
    // The mode is switched before searching because that loads the list to search and clears the
    // choice; each attempt therefore runs its query again.
    Modo(fornecedores);
    for (size_t i = 0; i < lista_.size(); ++i) {
      if (igual(lista_[i])) {
        DBLookupComboBox1->SetItemIndex(static_cast<int>(i));
        return true;
      }
    }
    return false;
  };
  if (procura(true, [&](const FabricanteMercadoria& f) { return f.CNPJ == como_cnpj; })) return;
  if (procura(true, [&](const FabricanteMercadoria& f) { return f.CPF == como_cpf; })) return;
  if (procura(false, [&](const FabricanteMercadoria& f) { return f.CNPJ == como_cnpj; })) return;
  // No match: back to the suppliers, the mode the dialog starts in, with nobody chosen.
  Modo(true);
}

}  // namespace quinvo::sales
