// The fiscal models first: they name members "emit", a word Qt defines.
#include "cte/component/fisc_cte.h"

#include "purchases/incoming/forms/nf_entrada_form.h"

#include "core/data/md.h"
#include "core/forms/periodo_form.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/exception.h"
#include "invoicing/register/forms/nfsaida_form.h"
#include "purchases/incoming/data/nfe_entry_store.h"
#include "purchases/incoming/forms/nf_entrada_dialogs.h"
#include "purchases/incoming/data/manifestation.h"
#include "purchases/incoming/forms/manifestacao_form.h"
#include "purchases/incoming/forms/manifestacao_prod_form.h"
#include "purchases/incoming/forms/nf_entrada_importar_form.h"
#include "purchases/incoming/forms/nf_entrada_menus.h"
#include "fiscal_module/forms/md_comum.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"
#include "platform/os/atomic_file.h"
#include "support/forms/enviar_email_form.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "purchases/incoming/forms/nf_entrada_form_internal.h"
#include "registries/carriers/forms/localizar_transportadoras_form.h"
#include "registries/clients/forms/localizar_clientes_form.h"
#include "platform/ui/char_case.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using text::Trim;

using namespace nf_entrada_internal;

namespace {

// What EditText gives for a date box with nothing typed, the mask's blanks and slashes included;
// an emptiness test on that text would not catch it.
constexpr const char* kDataVazia = "__/__/____";

}  // namespace

// Returns the type word for the first checked button in the order supplier, client, carrier, or an
// empty string when none is checked, which callers take as no issuer chosen.
std::string TNFEntradaForm1::TipoEscolhido(TRadioButton* f, TRadioButton* c, TRadioButton* t) const {
  if (f->Checked()) return "FORNECEDOR";
  if (c->Checked()) return "CLIENTE";
  if (t->Checked()) return "TRANSPORTADORA";
  return {};
}

// Shows the search form that fits the type and destroys it on return; an unknown or empty type
// opens nothing. No result is returned: SpeedButton7Click reads the pick from the current row of
// MD->ZQuery1.
void TNFEntradaForm1::LocalizaParceiro(const std::string& tipo) {
  std::unique_ptr<TForm> busca;
  if (tipo == "FORNECEDOR")
    busca = std::make_unique<TNFEntradaLocFornecForm1>(this);
  else if (tipo == "CLIENTE")
    busca = std::make_unique<registries::TLocalizarClientesForm1>(this);
  else if (tipo == "TRANSPORTADORA")
    busca = std::make_unique<registries::TLocalizarTransportadorasForm1>(this);
  if (busca) busca->ShowModal();
}

void TNFEntradaForm1::SpeedButton7Click(TObject*) {
  const std::string tipo = TipoEscolhido(RadioButton10, RadioButton11, RadioButton12);
  if (tipo.empty()) {
    ShowMessage(kSemEmitente);
    // Abort raises a silent exception, so nothing after it runs and no second message follows the
    // one just shown.
    Abort();
  }
  LocalizaParceiro(tipo);
  // The code column differs with the type, while the name is read from "Nome" for all three.
  const char* campo = tipo == "FORNECEDOR" ? "CodFornecedor" : tipo == "CLIENTE" ? "CodCliente" : "CodTransportadora";
  if (MD && MD->ZQuery1->Active() && !MD->ZQuery1->IsEmpty()) {
    const db::Value v = MD->ZQuery1->FieldByName(campo)->AsVariant();
    // A null code becomes 0. With no open row, code and name are both reset, so the issuer of an
    // earlier search does not stay; the blank caption then makes SpeedButton_SeguinteClick refuse
    // to go on.
    CodEmitenteNFEntrada = v.IsNull() ? 0 : static_cast<int>(v.ToInt64());
    LabelEmitente->SetCaption(Trim(MD->ZQuery1->FieldByName("Nome")->AsString()));
  } else {
    CodEmitenteNFEntrada = 0;
    LabelEmitente->SetCaption("");
  }
}

void TNFEntradaForm1::DBLookupComboBox2Click(TObject*) {
  db::Query* lista = MD ? MD->ZQuery2 : nullptr;
  // The text comes from the current row of ZQuery2, not from the combo box, so the query must be
  // open and have rows. In any other case the box is emptied rather than left with the old text.
  if (!DBLookupComboBox2->KeyValue().IsNull() && lista && lista->Active() && !lista->IsEmpty())
    Edit5->SetText(lista->FieldByName("NatOperacao")->AsString());
  else
    Edit5->SetText("");
}

// Control characters pass untouched. Otherwise FiltraTeclaValor either gives the key to use, which
// may replace the typed one, or nothing. A refused key is set to 0 to drop it, and the whole box
// is emptied, not just that character.
void TNFEntradaForm1::TeclaValor(TEdit* e, wchar_t& key) {
  if (ui::CtrlChar(key)) return;
  if (auto k = FiltraTeclaValor(key)) {
    key = *k;
    return;
  }
  key = 0;
  ShowMessage(kSomenteNumeros);
  e->SetText("");
}

void TNFEntradaForm1::Edit2KeyPress(TObject*, wchar_t& key) { TeclaValor(Edit2, key); }
void TNFEntradaForm1::Edit3KeyPress(TObject*, wchar_t& key) { TeclaValor(Edit3, key); }
void TNFEntradaForm1::Edit4KeyPress(TObject*, wchar_t& key) { TeclaValor(Edit4, key); }
void TNFEntradaForm1::Edit7KeyPress(TObject*, wchar_t& key) { TeclaValor(Edit7, key); }

// Moves one step along TabDigitar, TabVencimentos, TabFaturar. The issuer, number, date and value
// are checked again at each step, since the user can go back and change them.
void TNFEntradaForm1::SpeedButton_SeguinteClick(TObject*) {
  if (TipoEscolhido(RadioButton10, RadioButton11, RadioButton12).empty() || Trim(LabelEmitente->Caption()).empty()) {
    ShowMessage(kSemEmitente);
    Abort();
  }
  if (Trim(Edit1->Text()).empty() || MaskEdit1->EditText() == kDataVazia || Trim(Edit4->Text()).empty()) {
    ShowMessage("É necessário preencher o número, data da entrada e o valor da NF!");
    Abort();
  }
  if (PageControl2->ActivePage() == TabVencimentos) {
    // The bank table and the chart of accounts of kind "D".
    if (MD_Tb_Cad && !MD_Tb_Cad->ZTbCadBancos->Active()) MD_Tb_Cad->ZTbCadBancos->Open();
    if (MD) {
      // ZQuery4 is shared, so it is closed and its SQL emptied before the new lines are added; Add
      // would otherwise append to the statement of an earlier use.
      db::Query* q = MD->ZQuery4;
      q->Close();
      q->SQL.Clear();
      for (const char* l : {"SELECT *", "FROM cadcodplanocontas", "WHERE", "(tipo) = :Par0", "order by codigo"})
        q->SQL.Add(l);
      q->ParamByName("Par0")->SetValue("D");
      q->Open();
    }
    // The next tab is made visible and active before the current one is hidden, so the page being
    // hidden is never the active one. The other moves keep the same order.
    TabFaturar->SetTabVisible(true);
    PageControl2->SetActivePage(TabFaturar);
    TabVencimentos->SetTabVisible(false);
    SpeedButton_Seguinte->SetEnabled(false);
  } else if (PageControl2->ActivePage() == TabDigitar) {
    TabVencimentos->SetTabVisible(true);
    PageControl2->SetActivePage(TabVencimentos);
    TabDigitar->SetTabVisible(false);
    SpeedButton_Voltar->SetEnabled(true);
  }
}

// The mirror of the step forward, with nothing typed being cleared. Leaving TabFaturar enables the
// forward button again, and reaching TabDigitar disables the back button.
void TNFEntradaForm1::SpeedButton_VoltarClick(TObject*) {
  if (PageControl2->ActivePage() == TabVencimentos) {
    TabDigitar->SetTabVisible(true);
    PageControl2->SetActivePage(TabDigitar);
    TabVencimentos->SetTabVisible(false);
    SpeedButton_Voltar->SetEnabled(false);
  } else if (PageControl2->ActivePage() == TabFaturar) {
    TabVencimentos->SetTabVisible(true);
    PageControl2->SetActivePage(TabVencimentos);
    TabFaturar->SetTabVisible(false);
    SpeedButton_Seguinte->SetEnabled(true);
  }
}

void TNFEntradaForm1::BitBtn2Click(TObject*) {
  EntradaParcelas e;
  e.numero_nf = Trim(Edit1->Text());
  e.valor_nf = Edit4->Text();
  e.entrada = Edit7->Text();
  e.qtde = Edit6->Text();
  e.segundo_dias = ComboBox2->Text();
  e.intervalo_dias = ComboBox3->Text();
  e.primeiro = MaskEdit2->Text();
  // The boxes go in as text and CalculaParcelas does the converting. It reports in two ways: erro
  // stops here with the grid untouched, while falha is thrown only after the rows it did produce
  // are shown.
  const ResultadoParcelas r = CalculaParcelas(e);
  if (!r.erro.empty()) {
    ShowMessage(r.erro);
    Abort();
  }
  // Blanks the rows below the header. The loop reaches only rows the grid counts at that moment,
  // so it has to run before the row count is lowered.
  auto esvazia = [this] {
    for (int row = 1; row < StringGrid1->RowCount(); ++row)
      for (int col = 0; col < StringGrid1->ColCount(); ++col) StringGrid1->SetCells(col, row, "");
  };
  esvazia();
  CabecalhoGrade();
  StringGrid1->SetRowCount(2);
  // One row more than the installments, for the header: 3 installments give 4 rows. A negative
  // count means none was worked out, and the grid keeps its header and one blank row.
  if (r.parcelas >= 0) {
    esvazia();
    CabecalhoGrade();
    StringGrid1->SetRowCount(r.parcelas + 1);
  }
  for (size_t i = 0; i < r.linhas.size(); ++i) {
    // Row 0 is the header, so the installment at index 0 goes to row 1. Column 0 is not filled.
    const int row = static_cast<int>(i) + 1;
    StringGrid1->SetCells(1, row, r.linhas[i].parcela);
    StringGrid1->SetCells(2, row, r.linhas[i].numero);
    StringGrid1->SetCells(3, row, r.linhas[i].vencimento);
    StringGrid1->SetCells(4, row, r.linhas[i].valor);
  }
  // A box that does not convert stops the calculation where it stood.
  if (!r.falha.empty()) throw ConversionError(r.falha);
}

// Empties the installment grid and the boxes behind it, with the down payment set to "0".
// MaskEdit2, the first due date, keeps its value.
void TNFEntradaForm1::SpeedButton1Click(TObject*) {
  for (int row = 1; row < StringGrid1->RowCount(); ++row)
    for (int col = 0; col < StringGrid1->ColCount(); ++col) StringGrid1->SetCells(col, row, "");
  Edit6->SetText("");
  ComboBox2->SetText("");
  ComboBox3->SetText("");
  Edit7->SetText("0");
  StringGrid1->SetRowCount(2);
  CabecalhoGrade();
}

// Gathers the controls into one record without checking them; most boxes are passed as typed, and
// judging them is left to the storing function.
LancamentoManual TNFEntradaForm1::LancamentoDigitado() const {
  LancamentoManual l;
  l.empresa = EmpresaAtual();
  l.tipo_emitente = TipoEmitenteNFEntrada;
  l.cod_emitente = CodEmitenteNFEntrada;
  l.nome = Trim(LabelEmitente->Caption());
  l.numero_nf = Edit1->Text();
  l.data_entrada = MaskEdit1->Text();
  l.icms = Edit2->Text();
  l.ipi = Edit3->Text();
  l.valor_nf = Edit4->Text();
  l.vencimento1 = MaskEdit2->Text();
  l.cfop = DBLookupComboBox2->KeyValue().IsNull() ? std::string() : Trim(DBLookupComboBox2->KeyValue().ToText());
  l.natureza = Edit5->Text();
  l.qtde_parcelas = Edit6->Text();
  // Takes each row below the header, blank ones included, so a grid that was never calculated
  // still gives one row of four empty texts.
  for (int row = 1; row < StringGrid1->RowCount(); ++row)
    l.grade.push_back({StringGrid1->Cells(1, row), StringGrid1->Cells(2, row), StringGrid1->Cells(3, row),
                       StringGrid1->Cells(4, row)});
  // A bank chosen in the list, else the free entry when it is selected.
  db::Table* bancos = MD_Tb_Cad ? MD_Tb_Cad->ZTbCadBancos : nullptr;
  // A bank found in the table wins over the free entry, even with RadioButtonLivre checked. With
  // no bank chosen, or one that Locate does not find, the free entry gives an account with default
  // values. With neither, l.conta stays unset.
  if (!DBLookupComboBox1->KeyValue().IsNull() && bancos && bancos->Active() &&
      bancos->Locate("NumBanco", DBLookupComboBox1->KeyValue())) {
    ContaPagaveis c;
    c.NumBanco = static_cast<int>(DBLookupComboBox1->KeyValue().ToInt64());
    c.CodBanco = Trim(bancos->FieldByName("CodBanco")->AsString());
    c.Banco = Trim(bancos->FieldByName("Banco")->AsString());
    l.conta = c;
  } else if (RadioButtonLivre->Checked()) {
    l.conta = ContaPagaveis{};
  }
  if (!DBLookupComboBox3->KeyValue().IsNull()) l.idpc = static_cast<int>(DBLookupComboBox3->KeyValue().ToInt64());
  l.hoje = Date::Today();
  return l;
}

void TNFEntradaForm1::GravarNFEntradaManual() {
  if (!MD) return;
  // The purchases:: prefix is needed: inside this method the plain name would find the member
  // itself and not the function that stores the record.
  const ResultadoManual r = purchases::GravarNFEntradaManual(*MD->ZConnection1, LancamentoDigitado());
  if (!r.erro.empty()) {
    ShowMessage(r.erro);
    // The exception also leaves BitBtn1Click, so its reset does not run and the typed entry stays
    // on screen to be corrected.
    Abort();
  }
}

// Storing comes first because it reads the controls that ResetaLancamento empties. The queries are
// then closed and FormShow sets the form up for the next entry.
void TNFEntradaForm1::BitBtn1Click(TObject*) {
  GravarNFEntradaManual();
  ResetaLancamento(false);
  if (MD)
    for (db::Query* q : {MD->ZQuery1, MD->ZQuery4}) {
      q->Close();
      q->SQL.Clear();
    }
  FormShow(this);
}

// Returns the form to its first step with empty controls. manter_plano true keeps the selection in
// DBLookupComboBox3 for the next entry; BitBtn1Click passes false.
void TNFEntradaForm1::ResetaLancamento(bool manter_plano) {
  TabDigitar->SetTabVisible(true);
  PageControl2->SetActivePage(TabDigitar);
  TabVencimentos->SetTabVisible(false);
  TabFaturar->SetTabVisible(false);
  SpeedButton_Voltar->SetEnabled(false);
  SpeedButton_Seguinte->SetEnabled(true);
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7}) e->SetText("");
  ComboBox2->SetText("");
  ComboBox3->SetText("");
  LabelEmitente->SetCaption("");
  MaskEdit1->Clear();
  MaskEdit2->Clear();
  for (TRadioButton* r : {RadioButton10, RadioButton11, RadioButton12, RadioButtonDuplicata, RadioButtonBoleto,
                          RadioButtonVista, RadioButtonDeposito, RadioButtonBanco, RadioButtonLivre})
    r->SetChecked(false);
  // A default db::Value is null, which LancamentoDigitado and DBLookupComboBox2Click test for as
  // nothing selected.
  DBLookupComboBox1->SetKeyValue(db::Value());
  DBLookupComboBox2->SetKeyValue(db::Value());
  if (!manter_plano) DBLookupComboBox3->SetKeyValue(db::Value());
  // The installments of the entry before do not belong to the next one.
  for (int row = 1; row < StringGrid1->RowCount(); ++row)
    for (int col = 0; col < StringGrid1->ColCount(); ++col) StringGrid1->SetCells(col, row, "");
  StringGrid1->SetRowCount(2);
  CabecalhoGrade();
}

}  // namespace quinvo::purchases
