/*
 * Implements the small sale dialogs that collect tax codes and rates: PIS/COFINS, IPI, ICMS base
 * modalities, ICMS relief and deferral, IVA and ISSQN. Each constructor creates its controls,
 * attaches input handlers where needed and ends with Created(). Where an entry needs checking, the
 * constructor sets PodeFechar or PodeConfirmar, hooks that answer false to refuse; AoMostrar holds
 * work repeated at each showing. The dialogs write no sale data here: the entries stay in the
 * controls for the opener to read.
 */
#include "sales/items/forms/tax_code_dialogs.h"

#include <memory>

#include "core/system/globals.h"
#include "registries/companies/forms/cad_empresas_form.h"
#include "sales/items/forms/vendas_lanc_produtos_form.h"
#include "platform/base/text.h"

namespace quinvo::sales {

using namespace quinvo::ui;

namespace {

// Text made only of blanks counts as empty.
bool Vazio(const std::string& t) { return text::Trim(t).empty(); }

// The company registry's automatic PIS/COFINS CST is chosen in this dialog.
const bool kCSTDaEmpresa = (registries::TCadEmpresasForm1::EscolheCSTPISCOFINS =
                                [](int cst) {
                                  // The assignment runs during static initialisation, and the
                                  // comma operator then gives the constant its true. The dialog
                                  // has no owner, so the unique_ptr frees it, after the combo's
                                  // text has been copied into the result.
                                  std::unique_ptr<TVendasCSTPISCOFINSForm1> dialogo(
                                      new TVendasCSTPISCOFINSForm1(nullptr));
                                  dialogo->CheckBox1->SetVisible(false);
                                  PreencheLista(dialogo->ComboBox1, ListaCSTPISCOFINS());
                                  // Zero means the company has no CST yet, so nothing is
                                  // preselected.
                                  if (cst) SelecionaCodigo(dialogo->ComboBox1, ListaCSTPISCOFINS(), std::to_string(cst));
                                  dialogo->ShowModal();
                                  return dialogo->ComboBox1->Text();
                                },
                            true);

}  // namespace

// Appends without clearing, so filling the same combo twice would duplicate its entries.
// TVendasModBCForm1 clears its combos first for this reason.
void PreencheLista(TComboBox* combo, const ListaCodigos& lista) {
  for (const std::string& e : lista) combo->Items().Add(e);
}

// Selects the entry whose code equals `codigo` as a number, so "1" and "01" find the same one. A
// text without a number, or a code absent from the list, leaves the selection unchanged.
void SelecionaCodigo(TComboBox* combo, const ListaCodigos& lista, std::string_view codigo) {
  auto n = NumeroInteiro(CodigoDaEntrada(codigo));
  if (!n) return;
  const int i = IndiceDoCodigo(lista, *n);
  if (i < 0) return;
  // The entry is looked up again by its text because the combo may not hold the full list in the
  // same order. If it holds only entries 0 and 3 of `lista`, a match at 3 is index 1 in the combo.
  const int no_combo = combo->Items().IndexOf(lista[i]);
  if (no_combo >= 0) combo->SetItemIndex(no_combo);
}

// --- PIS/COFINS ---------------------------------------------------------

namespace {
constexpr int kListaEstreita = 330;
constexpr int kCaixaAliquota = 100;
// 330 + 2 * 100 + 10 = 540, so the wide list runs from 16 to 556 and takes over the space of the
// hidden rate boxes.
constexpr int kListaLarga = kListaEstreita + 2 * kCaixaAliquota + 10;
}  // namespace

TVendasCSTPISCOFINSForm1::TVendasCSTPISCOFINSForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasCSTPISCOFINSForm1", "Código Sit. Trib. PIS e COFINS", 580, 150) {
  SetGlobal(VendasCSTPISCOFINSForm1);
  CamposLista({{&Label1, "Label1", "Código da Situação Tributária do PIS e COFINS", &ComboBox1, "ComboBox1", 16, 14,
                kListaEstreita}});
  // Placed to the right of the narrow list: Edit1 starts at 16 + 330 + 10 = 356 and Edit2 at 16 +
  // 330 + 100 + 20 = 466.
  CamposCaixa({{&Label2, "Label2", "Alíquota PIS", &Edit1, "Edit1", 16 + kListaEstreita + 10, 14, kCaixaAliquota},
               {&Label3, "Label3", "Alíquota COFINS", &Edit2, "Edit2", 16 + kListaEstreita + kCaixaAliquota + 20, 14,
                kCaixaAliquota}});
  Edit1->OnKeyPress = SeparadorDecimal;
  Edit2->OnKeyPress = SeparadorDecimal;
  CheckBox1->SetVisible(true);
  // Needs the labels and boxes created above. The dialog starts with the wide list, and choosing
  // code 02 brings in the rates.
  MostraAliquotas(false);
  ComboBox1->OnSelect = [this](TObject*) { MostraAliquotas(CorteColuna(ComboBox1->Text(), 2) == "02"); };
  PodeFechar = [this] {
    // Only code 02 requires both rates; for other codes the boxes are hidden and not checked.
    // Focus moves to Edit1 only when it is visible.
    if (CorteColuna(ComboBox1->Text(), 2) == "02" && (Vazio(Edit1->Text()) || Vazio(Edit2->Text()))) {
      Dialogs().MessageBox(kAliquotasPISCOFINSVazias, "Informação", MB_OK | MB_ICONINFORMATION);
      if (Edit1->Visible()) Edit1->SetFocus();
      return false;
    }
    return true;
  };
  PodeConfirmar = [this] {
    // Only whether packing succeeds matters here; the packed text itself is discarded and built
    // again when Empacotado is next called.
    if (Empacotado()) return true;
    ShowMessage(kCSTPISCOFINSLongo);
    return false;
  };
  Created();
}

TVendasCSTPISCOFINSForm1::~TVendasCSTPISCOFINSForm1() = default;

// Switches between the list alone and the list with both rates. Hiding the boxes does not clear
// them, so Empacotado still passes on their text.
void TVendasCSTPISCOFINSForm1::MostraAliquotas(bool mostrar) {
  for (TControl* c : std::initializer_list<TControl*>{Label2, Edit1, Label3, Edit2}) c->SetVisible(mostrar);
  Label1->SetWidth(mostrar ? kListaEstreita : kListaLarga);
  ComboBox1->SetWidth(mostrar ? kListaEstreita : kListaLarga);
}

std::optional<std::string> TVendasCSTPISCOFINSForm1::Empacotado() const {
  return EmpacotaCSTPISCOFINS(ComboBox1->Text(), Edit1->Text(), Edit2->Text());
}

// --- IPI ----------------------------------------------------------------

TVendasCSTIPIForm1::TVendasCSTIPIForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasCSTIPIForm1", "Código Sit. Trib. IPI e Código do Enquadramento do IPI", 480, 190) {
  SetGlobal(VendasCSTIPIForm1);
  CamposLista({{&Label1, "Label1", "Código da Situação Tributária do IPI", &ComboBox1, "ComboBox1", 16, 14, 440},
               {&Label2, "Label2", "Código do Enquadramento do IPI", &ComboBox2, "ComboBox2", 16, 66, 200, 120}});
  // Only the second list is filled here; ComboBox1 gets no entries in this constructor.
  PreencheLista(ComboBox2, ListaEnquadramentoIPI());
  PodeFechar = [this] {
    if (ComboBox1->Text().empty() || ComboBox2->Text().empty()) {
      ShowMessage(kPreenchaTodosCampos);
      return false;
    }
    return true;
  };
  Created();
}

TVendasCSTIPIForm1::~TVendasCSTIPIForm1() = default;

// --- Base modalities ----------------------------------------------------

TVendasModBCForm1::TVendasModBCForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasModBCForm1", "Modalidade da Base de Cálculo do ICMS", 420, 190) {
  SetGlobal(VendasModBCForm1);
  CamposLista({{&Label1, "Label1", "Modalidade BC do ICMS", &ComboBox1, "ComboBox1", 16, 14, 380},
               {&Label2, "Label2", "Modalidade BC do ICMS ST", &ComboBox2, "ComboBox2", 16, 66, 380}});
  // No opener reads the repeat box: the command writes the current item
  // only, so the box stays hidden.
  AoMostrar = [this] {
    const std::pair<TComboBox*, const ListaCodigos*> listas[] = {{ComboBox1, &ListaModBC()},
                                                                 {ComboBox2, &ListaModBCST()}};
    for (auto [combo, lista] : listas) {
      // The lists are rebuilt at each showing, so the text set by the opener or left from before
      // is saved ahead of Clear and put back once the entries are in.
      const std::string texto = combo->Text();
      combo->Items().Clear();
      PreencheLista(combo, *lista);
      combo->SetText(texto);
    }
    // During item entry the lists follow the ICMS code typed on the items
    // page.
    if (OrigemChamada == "VLP" && VendasLancProdutosForm1)
      AbreListas(ListasAbertasModBC(VendasLancProdutosForm1->Edit9->Text()));
  };
  Created();
}

TVendasModBCForm1::~TVendasModBCForm1() = default;

// Sets both combos on each call, so a list closed for one ICMS code opens again when the next code
// allows it.
void TVendasModBCForm1::AbreListas(const ListasModBC& listas) {
  ComboBox1->SetEnabled(listas.modbc);
  ComboBox2->SetEnabled(listas.modbcst);
}

// --- ICMS relief --------------------------------------------------------

TVendasMotDesICMSForm1::TVendasMotDesICMSForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasMotDesICMSForm1", "Mot. Desoneração ICMS", 480, 140) {
  SetGlobal(VendasMotDesICMSForm1);
  CamposLista({{&Label1, "Label1", "Motivo da Desoneração do ICMS (Redução de ICMS | Exportação)", &ComboBox1,
                "ComboBox1", 16, 14, 440}});
  CheckBox1->SetVisible(true);
  PodeFechar = [this] {
    // A reason is required before the dialog may close.
    if (!ComboBox1->Text().empty()) return true;
    ShowMessage(kSelecioneOpcao);
    return false;
  };
  Created();
}

TVendasMotDesICMSForm1::~TVendasMotDesICMSForm1() = default;

TVendasMotDesonICMSSTForm1::TVendasMotDesonICMSSTForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasMotDesonICMSSTForm1", "Desoneração do ICMS ST", 480, 140) {
  SetGlobal(VendasMotDesonICMSSTForm1);
  CamposCaixa({{&Label1, "Label1", "R$ Deson. ICMS ST", &Edit1, "Edit1", 16, 14, 120}});
  // Attached only after CamposCaixa, which creates Edit1.
  Edit1->OnKeyPress = SeparadorDecimal;
  CamposLista({{&Label2, "Label2", "Motivo Deson. ICMS ST", &ComboBox1, "ComboBox1", 150, 14, 310}});
  PreencheLista(ComboBox1, ListaMotDesICMSST());
  CheckBox1->SetVisible(true);
  Created();
}

TVendasMotDesonICMSSTForm1::~TVendasMotDesonICMSSTForm1() = default;

TVendasDiferimentoFCPICMSForm1::TVendasDiferimentoFCPICMSForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasDiferimentoFCPICMSForm1", "Diferimento FCP ICMS", 400, 140) {
  SetGlobal(VendasDiferimentoFCPICMSForm1);
  // Three boxes 115 wide with gaps of 11: 16 + 115 + 11 = 142 and 142 + 115 + 11 = 268, ending at
  // 383 in a form 400 wide.
  CamposCaixa({{&Label1, "Label1", "% FCP Dif. ICMS", &Edit1, "Edit1", 16, 14, 115},
               {&Label2, "Label2", "R$ FCP Dif. ICMS", &Edit2, "Edit2", 142, 14, 115},
               {&Label3, "Label3", "R$ FCP Efet.", &Edit3, "Edit3", 268, 14, 115}});
  for (TEdit* e : {Edit1, Edit2, Edit3}) e->OnKeyPress = SeparadorDecimal;
  Created();
}

TVendasDiferimentoFCPICMSForm1::~TVendasDiferimentoFCPICMSForm1() = default;

// --- IVA ----------------------------------------------------------------

TVendasAplicarIVAForm1::TVendasAplicarIVAForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasAplicarIVAForm1", "Aplicar IVA no Produto", 300, 150) {
  SetGlobal(VendasAplicarIVAForm1);
  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
  GroupBox1->SetBounds(12, 8, 274, 62);
  GroupBox1->SetCaption("Detalhes do IVA");
  Label1 = new TLabel(this, "Label1", GroupBox1);
  Label1->SetBounds(12, 18, 120, 16);
  Label1->SetCaption("Alíquota de IVA");
  Edit1 = new TEdit(this, "Edit1", GroupBox1);
  Edit1->SetBounds(12, 34, 120, 24);
  Edit1->SetCharCase(TEditCharCase::ecUpperCase);
  Edit1->OnKeyPress = SeparadorDecimal;
  // A rate that is not a number is refused before anything is written.
  PodeConfirmar = [this] {
    // A blank rate is accepted; other text must parse as a decimal once trimmed, so "abc" is
    // refused and the focus returns to the box.
    if (Vazio(Edit1->Text()) || DecimalNumber::TryParse(text::Trim(Edit1->Text()))) return true;
    ShowMessage(kIVAInvalido);
    Edit1->SetFocus();
    return false;
  };
  AoMostrar = [this] {
    // Cleared at each showing so that the rate typed for one product is not applied to the next by
    // accident.
    Edit1->SetText("");
    Edit1->SetFocus();
  };
  Created();
}

TVendasAplicarIVAForm1::~TVendasAplicarIVAForm1() = default;

// --- ISSQN --------------------------------------------------------------

TVendasISSQNForm1::TVendasISSQNForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasISSQNForm1", "Vendas ISSQN", 470, 140) {
  SetGlobal(VendasISSQNForm1);
  CamposLista({{&Label1, "Label1", "Lista de Serviços", &ComboBox1, "ComboBox1", 16, 14, 110},
               {&Label2, "Label2", "Cód. Mun. Trib. do ISSQN", &ComboBox2, "ComboBox2", 136, 14, 140},
               {&Label3, "Label3", "Ind. de Exigibilidade do ISS", &ComboBox3, "ComboBox3", 286, 14, 170}});
  for (TComboBox* c : {ComboBox1, ComboBox2, ComboBox3}) c->SetCharCase(TEditCharCase::ecUpperCase);
  // Filled once in the constructor; since PreencheLista appends, doing this in AoMostrar would
  // repeat the entries each time the dialog is shown.
  PreencheLista(ComboBox1, ListaServicosISSQN());
  PreencheLista(ComboBox2, ListaCodServicoISS());
  PreencheLista(ComboBox3, ListaIndExigISS());
  Created();
}

TVendasISSQNForm1::~TVendasISSQNForm1() = default;

}  // namespace quinvo::sales
