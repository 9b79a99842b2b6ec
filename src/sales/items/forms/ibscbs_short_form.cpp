/*
 * Edits the IBS/CBS row of one sale item in a modal dialog whose boxes hold plain text until OK.
 * The constructor builds the controls and wires them, FormShow fills them from the item's row or
 * from defaults, Calcula turns a base and a rate into a value, and Grava turns the boxes back into
 * columns. The two option vectors run parallel to the combo entries, so a combo's index is also
 * the vector's index and both have to be refilled together. The clear buttons do not wait for OK:
 * they change the database as soon as the user confirms. AbreDialogoIBSCBS prepares the item and
 * wraps failures, and the NCM helpers work on controls passed in, so they do not depend on this
 * form.
 */
#include "sales/items/forms/ibscbs_short_form.h"

#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/items/forms/item_detail_dialogs.h"
#include "sales/items/forms/tax_code_dialogs.h"
#include "sales/taxes/discount_spread.h"

namespace quinvo::sales {

using namespace quinvo::ui;
using N = DecimalNumber;

namespace {

// Text that does not parse counts as zero, so a calculation on a half-typed rate goes ahead with 0
// instead of raising an error.
N Valor(const std::string& t) {
  auto v = N::TryParse(TextoNumericoRT(t));
  return v ? *v : N();
}

}  // namespace

// The item is copied into the form, but the two connections are only borrowed and have to outlive
// it. `banco` may be null; `work` is a reference and may not.
TVendasCSTIBSCBSISResumidoForm1::TVendasCSTIBSCBSISResumidoForm1(TComponent* owner, const vendas::ItemVendaTMP& item,
                                                                 db::Connection& work, db::Connection* banco,
                                                                 Relogio hoje)
    : TDialogoVenda(owner, "VendasCSTIBSCBSISResumidoForm1", "Código Sit. Trib. IS/IBS/CBS", 700, 420),
      item_(item),
      work_(work),
      banco_(banco),
      hoje_(std::move(hoje)) {
  SetGlobal(VendasCSTIBSCBSISResumidoForm1);
  // The header bevel frames the codes, the base and the activity code.
  cabecalho_ = new TBevel(this, "Bevel1", Panel1);
  cabecalho_->SetBounds(4, 2, 690, 104);
  Rotulo("LabelCST", "CST IBS/CBS", 12, 8, 300);
  DBLookupComboBox_CTSIBSCBS = Lista("DBLookupComboBox_CTSIBSCBS", 12, 26, 300);
  // With the drop-down-list style the user can pick but not type, so the index tells whether a
  // code was chosen. CodigosEscolhidos and Grava look at the index, not at the text.
  DBLookupComboBox_CTSIBSCBS->SetStyle(TComboBoxStyle::csDropDownList);
  Rotulo("LabelClass", "CST cClassTrib IBS/CBS", 322, 8, 300);
  DBLookupComboBox_CSTcClassTrib = Lista("DBLookupComboBox_CSTcClassTrib", 322, 26, 300);
  DBLookupComboBox_CSTcClassTrib->SetStyle(TComboBoxStyle::csDropDownList);
  SpeedButton_LimparCSTIBSCBS = new TSpeedButton(this, "SpeedButton_LimparCSTIBSCBS", Panel1);
  SpeedButton_LimparCSTIBSCBS->SetBounds(632, 26, 56, 24);
  SpeedButton_LimparCSTIBSCBS->SetCaption("Limpar");
  rotulo_base_ = Rotulo("LabelBC", "Valor BC do IBS/CBS", 12, 58, 160);
  Edit_vlBCIBSCBS = Caixa("Edit_vlBCIBSCBS", 12, 76, 160);
  // The base is not typed here: it comes from the item's total or from the stored row, and Calcula
  // reads it back from this box.
  Edit_vlBCIBSCBS->SetReadOnly(true);
  Edit_vlBCIBSCBS->OnKeyDown = EscapeSemEfeito;
  Panel_CodigoAtividadeSN = new TPanel(this, "Panel_CodigoAtividadeSN", Panel1);
  Panel_CodigoAtividadeSN->SetBounds(182, 56, 506, 48);
  Panel_CodigoAtividadeSN->SetBevelOuter(bvNone);
  auto* la = new TLabel(this, "LabelAtiv", Panel_CodigoAtividadeSN);
  la->SetBounds(0, 2, 300, 16);
  la->SetCaption("Código de Atividade");
  ComboBox_cAtivSN = new TComboBox(this, "ComboBox_cAtivSN", Panel_CodigoAtividadeSN);
  ComboBox_cAtivSN->SetBounds(0, 20, 500, 24);
  // Unlike the two code lists, this box is not given the drop-down-list style, and Grava reads its
  // text rather than its index.
  ComboBox_cAtivSN->SetCharCase(TEditCharCase::ecUpperCase);
  ComboBox_cAtivSN->SetDropDownCount(5);
  PreencheLista(ComboBox_cAtivSN, ListaAtividadesSN());
  Panel_IBSCBS = new TPanel(this, "Panel_IBSCBS", Panel1);
  Panel_IBSCBS->SetBounds(12, 110, 676, 200);
  Panel_IBSCBS->SetBevelOuter(bvNone);
  // Builds one tax column and hands its boxes back through the reference parameters, which are the
  // form's own members. Child names are derived from `nome`: "GroupBox2" gives "GroupBox2Taxa",
  // "GroupBox2Valor" and "GroupBox2Limpar". The boxes are 218 wide and start at 0, 228 and 456,
  // which leaves gaps of 10 and ends at 674 inside the panel's 676.
  auto grupo = [&](std::string_view nome, const std::string& legenda, int x, const std::string& taxa,
                   const std::string& valor, TEdit*& e_taxa, TEdit*& e_valor, TSpeedButton*& limpar) {
    auto* g = new TGroupBox(this, nome, Panel_IBSCBS);
    g->SetBounds(x, 0, 218, 196);
    g->SetCaption(legenda);
    auto* l1 = new TLabel(this, "", g);
    l1->SetBounds(8, 18, 200, 16);
    l1->SetCaption(taxa);
    e_taxa = new TEdit(this, std::string(nome) + "Taxa", g);
    e_taxa->SetBounds(8, 36, 200, 24);
    e_taxa->OnKeyDown = EscapeSemEfeito;
    auto* l2 = new TLabel(this, "", g);
    l2->SetBounds(8, 70, 200, 32);
    l2->SetWordWrap(true);
    l2->SetCaption(valor);
    e_valor = new TEdit(this, std::string(nome) + "Valor", g);
    e_valor->SetBounds(8, 104, 200, 24);
    // The value is a result: it is filled by Calcula or from the stored row, not by typing.
    e_valor->SetReadOnly(true);
    e_valor->OnKeyDown = EscapeSemEfeito;
    limpar = new TSpeedButton(this, std::string(nome) + "Limpar", g);
    limpar->SetBounds(8, 140, 90, 26);
    limpar->SetCaption("Limpar");
    return g;
  };
  GroupBox2 = grupo("GroupBox2", "IBS para a UF", 0, "Alíquota IBS UF", "Valor do IBS de competência da UF",
                    Edit_aliqIBSUF, Edit_vlIBSUF, SpeedButton_LimparIBSUF);
  GroupBox3 = grupo("GroupBox3", "IBS para o Município", 228, "Alíquota IBS Município",
                    "Valor do IBS de competência do Município", Edit_aliqIBSMun, Edit_vlIBSMun,
                    SpeedButton_LimparIBSMun);
  GroupBox4 = grupo("GroupBox4", "Grupo de informações da CBS", 456, "Alíquota CBS", "Valor da CBS", Edit_aliqCBS,
                    Edit_vlCBS, SpeedButton_LimparGrupoCBS);
  SpeedButton_CalcCBS = new TSpeedButton(this, "SpeedButton_CalcCBS", GroupBox4);
  SpeedButton_CalcCBS->SetBounds(108, 140, 100, 26);
  SpeedButton_CalcCBS->SetCaption("Calcular");
  SpeedButton_CalcIBSMun = new TSpeedButton(this, "SpeedButton_CalcIBSMun", Panel2);
  SpeedButton_CalcIBSMun->SetBounds(10, 8, 150, 28);
  core::FiguraDeBotao(SpeedButton_CalcIBSMun, "Calcular Todos");
  BitBtn_OK = BitBtn1;  // the frame's OK button, under this dialog's own name
  BitBtn_OK->SetName("BitBtn_OK");


  DBLookupComboBox_CTSIBSCBS->OnSelect = [this](TObject*) { DBLookupComboBox_CTSIBSCBSClick(); };
  DBLookupComboBox_CSTcClassTrib->OnSelect = [this](TObject*) { DBLookupComboBox_CSTcClassTribClick(); };
  // Leaving a rate box recalculates its tax, whether or not the text was changed.
  Edit_aliqIBSUF->OnExit = [this](TObject*) { Edit_aliqIBSUFExit(); };
  Edit_aliqIBSMun->OnExit = [this](TObject*) { Edit_aliqIBSMunExit(); };
  Edit_aliqCBS->OnExit = [this](TObject*) { Edit_aliqCBSExit(); };
  SpeedButton_CalcCBS->OnClick = [this](TObject*) { SpeedButton_CalcCBSClick(); };
  SpeedButton_CalcIBSMun->OnClick = [this](TObject*) { SpeedButton_CalcIBSMunClick(); };
  SpeedButton_LimparIBSUF->OnClick = [this](TObject*) { SpeedButton_LimparIBSUFClick(); };
  SpeedButton_LimparIBSMun->OnClick = [this](TObject*) { SpeedButton_LimparIBSMunClick(); };
  SpeedButton_LimparGrupoCBS->OnClick = [this](TObject*) { SpeedButton_LimparGrupoCBSClick(); };
  SpeedButton_LimparCSTIBSCBS->OnClick = [this](TObject*) { SpeedButton_LimparCSTIBSCBSClick(); };
  // The check is asked quietly (false) because OK has a message of its own; with true the user
  // would get the calculation's message as well.
  PodeConfirmar = [this] {
    if (CodigosEscolhidos(false)) return true;
    ShowMessage(kCodigosIBSCBSOk);
    DBLookupComboBox_CTSIBSCBS->SetFocus();
    return false;
  };
  BitBtn_OK->OnClick = [this](TObject*) { BitBtn_OKClick(); };

  LigaRodaDoMouse(*this, [this](bool& h) { FormMouseWheelDown(h); }, [this](bool& h) { FormMouseWheelUp(h); });
  AoMostrar = [this] { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
  OnCreate = [this](TObject*) { FormCreate(); };
  // Stays last, so that whatever it triggers finds the controls built and the handlers above
  // assigned.
  Created();
}

// The theme and the amounts' mask (as the full dialog's: a single zero below
// two decimals); the activity code for the Simples Nacional regimes; within
// the Simples Nacional no amounts are shown and OK is enabled at once.
void TVendasCSTIBSCBSISResumidoForm1::FormCreate() {
  core::AplicaTemaFormulario(this);
  const int n = vendas::CasasDecimais(vendas::CampoCustomizacao(24), 2);
  // Zero or one decimal gives 1, 2 stays 2 and 4 stays 4. Mascara formats amounts with this
  // number.
  casas_ = n < 2 ? 1 : n;
  const vendas::VendaEmCurso& v = vendas::VendaAtual;
  Panel_CodigoAtividadeSN->SetVisible(v.RegimeSNDentroCRT1 || v.RegimeSNDentroCRT2 || v.RegimeSNRegular);
  const bool dentro = v.RegimeSNDentroCRT1;
  for (TControl* c : std::initializer_list<TControl*>{rotulo_base_, Edit_vlBCIBSCBS, SpeedButton_CalcIBSMun,
                                                      Panel_IBSCBS})
    c->SetVisible(!dentro);
  // The base box is hidden in this regime, so the frame gives up its width: 690 - 160 = 530.
  if (dentro) cabecalho_->SetWidth(cabecalho_->Width() - Edit_vlBCIBSCBS->Width());
  // In the other regimes OK starts disabled and is enabled by the calculate-all button, so that
  // button has to be pressed once before saving.
  BitBtn_OK->SetEnabled(dentro);
}

namespace {

// Compares positions, so `lista` must be in the order in which the combo was filled. With IDs 7, 9
// and 12, id 9 selects index 1. An unknown id leaves the selection as it was, and with a repeated
// id the last row wins.
template <class Lista>
void EscolheLinha(TComboBox* combo, const Lista& lista, int id) {
  for (size_t i = 0; i < lista.size(); ++i)
    if (lista[i].ID == id) combo->SetItemIndex(static_cast<int>(i));
}

}  // namespace

// The template is local to this source, so each option type that other dialogs use gets an
// overload here; a new list type needs one too.
void EscolhePorID(TComboBox* combo, const std::vector<OpcaoCSTIBSCBS>& lista, int id) {
  EscolheLinha(combo, lista, id);
}
void EscolhePorID(TComboBox* combo, const std::vector<OpcaoClassTrib>& lista, int id) {
  EscolheLinha(combo, lista, id);
}
void EscolhePorID(TComboBox* combo, const std::vector<OpcaoCredPres>& lista, int id) {
  EscolheLinha(combo, lista, id);
}

// `c` refers to the caller's vectors and does not copy them. That is what lets `carrega_classes`
// refill the classification vector in the middle and have the second selection see the new rows.
void MostraPadraoIBSCBSNCM(db::Connection& banco, const std::string& ncm, const CaixasPadraoNCM& c,
                           const std::function<void()>& carrega_classes) {
  const auto p = LePadraoIBSCBSNCM(banco, ncm);
  if (!p) return;
  // The order matters: the classification can only be selected once its list is loaded, and
  // loading empties the combo, so a selection made earlier would be lost.
  EscolhePorID(c.cst, c.csts, p->IDTabIBSCBS);
  carrega_classes();
  EscolhePorID(c.classificacao, c.classes, p->IDTabcClassTrib);
  // The rates replace whatever the boxes held, in FormShow the standard rates of the day. They
  // take two decimals whatever the dialog's own mask is.
  c.ibs_uf->SetText(N::FromDouble(p->AliquotaIBSUF).Format(2));
  c.ibs_mun->SetText(N::FromDouble(p->AliquotaIBSMun).Format(2));
  c.cbs->SetText(N::FromDouble(p->AliquotaCBS).Format(2));
}

// Fills in layers: first the item's total and the standard rates, then, over them, either the
// stored row or the NCM defaults. The stored row wins, so the defaults are looked up only for an
// item that has no row yet.
void TVendasCSTIBSCBSISResumidoForm1::FormShow() {
  Edit_vlBCIBSCBS->SetText(Mascara(item_.ValorTotalItem));
  const AliquotasPadraoRT padrao = AliquotasPadrao(hoje_);
  Edit_aliqIBSUF->SetText(padrao.ibs_uf);
  Edit_aliqIBSMun->SetText(padrao.ibs_mun);
  Edit_aliqCBS->SetText(padrao.cbs);
  // Without a reference connection the vector stays empty, and so does the combo filled from it.
  if (banco_) ZQuery_CTSIBSCBS = LeListaCSTIBSCBS(*banco_);
  DBLookupComboBox_CTSIBSCBS->Items().Clear();
  for (const auto& c : ZQuery_CTSIBSCBS) DBLookupComboBox_CTSIBSCBS->Items().Add(c.texto);
  // An empty result means that the item has no IBS/CBS row yet, which is different from a row
  // whose columns are NULL.
  const CamposRT linha = LeGrupoRT(work_, GrupoRTDe("VendasItensIBSCBS"), Chave());
  if (linha.empty()) {
    if (banco_)
      MostraPadraoIBSCBSNCM(*banco_, item_.NCM,
                            {DBLookupComboBox_CTSIBSCBS, ZQuery_CTSIBSCBS, DBLookupComboBox_CSTcClassTrib, ZQuery_CSTcClassTrib,
                             Edit_aliqIBSUF, Edit_aliqIBSMun, Edit_aliqCBS},
                            [this] { CarregaClassificacoes(); });
  } else {
    // Searches the row by column name and returns a pointer into `linha`, or null when the column
    // is not there. Callers therefore test both the pointer and IsNull.
    auto valor = [&](const char* coluna) -> const db::Value* {
      for (const auto& [c, v] : linha)
        if (c == coluna) return &v;
      return nullptr;
    };
    auto numero = [&](const char* coluna) {
      const db::Value* v = valor(coluna);
      return Mascara(v && !v->IsNull() ? v->ToDouble() : 0.0);  // NULL: the mask's zero
    };
    if (const db::Value* id = valor("ID_CST"); id && !id->IsNull()) {
      EscolhePorID(DBLookupComboBox_CTSIBSCBS, ZQuery_CTSIBSCBS, static_cast<int>(id->ToDouble()));
    }
    // The classification list is reloaded before its stored ID is looked up, since the lookup
    // searches the vector this call fills.
    CarregaClassificacoes();
    if (const db::Value* id = valor("ID_cClassTrib"); id && !id->IsNull()) {
      EscolhePorID(DBLookupComboBox_CSTcClassTrib, ZQuery_CSTcClassTrib, static_cast<int>(id->ToDouble()));
    }
    Edit_vlBCIBSCBS->SetText(numero("gIBSCBS_vBC"));  // the stored base, NULL as zero
    Edit_aliqIBSUF->SetText(numero("gIBSUF_pIBSUF"));
    Edit_vlIBSUF->SetText(numero("gIBSUF_vIBSUF"));
    Edit_aliqIBSMun->SetText(numero("gIBSMun_pIBSMun"));
    Edit_vlIBSMun->SetText(numero("gIBSMun_vIBSMun"));
    Edit_aliqCBS->SetText(numero("gCBS_pCBS"));
    Edit_vlCBS->SetText(numero("gCBS_vCBS"));
    // A NULL or blank code selects nothing and leaves the activity box as it is.
    if (const db::Value* a = valor("cAtivSN"); a && !a->IsNull() && !text::Trim(a->ToText()).empty()) {
      SelecionaCodigo(ComboBox_cAtivSN, ListaAtividadesSN(), a->ToText());
    }
  }
  DBLookupComboBox_CTSIBSCBS->SetFocus();
}

// The lists go with the dialog; a new showing reads them again.
void TVendasCSTIBSCBSISResumidoForm1::FormClose() {
  ZQuery_CTSIBSCBS.clear();
  ZQuery_CSTcClassTrib.clear();
}

void TVendasCSTIBSCBSISResumidoForm1::FormMouseWheelDown(bool& handled) {
  // The flag is raised only when one of the two lists had the focus and took the turn; otherwise
  // it keeps its value, so the wheel is not claimed for other controls. Down moves by 1 and up by
  // -1.
  if (RodaListaFocada({DBLookupComboBox_CTSIBSCBS, DBLookupComboBox_CSTcClassTrib}, 1)) handled = true;
}

void TVendasCSTIBSCBSISResumidoForm1::FormMouseWheelUp(bool& handled) {
  if (RodaListaFocada({DBLookupComboBox_CTSIBSCBS, DBLookupComboBox_CSTcClassTrib}, -1)) handled = true;
}

TVendasCSTIBSCBSISResumidoForm1::~TVendasCSTIBSCBSISResumidoForm1() = default;

// The three values belonged to the previous code, so they are blanked and have to be calculated
// again; the rates stay. The classification list is emptied and refilled as well, so its choice
// has to be made anew.
void TVendasCSTIBSCBSISResumidoForm1::DBLookupComboBox_CTSIBSCBSClick() {
  CarregaClassificacoes();
  for (TEdit* e : {Edit_vlIBSUF, Edit_vlIBSMun, Edit_vlCBS}) e->SetText("");
}

// A new classification also makes the calculated values stale. The rates stay, so calculate-all
// can refill them straight away.
void TVendasCSTIBSCBSISResumidoForm1::DBLookupComboBox_CSTcClassTribClick() {
  for (TEdit* e : {Edit_vlIBSUF, Edit_vlIBSMun, Edit_vlCBS}) e->SetText("");
}

void TVendasCSTIBSCBSISResumidoForm1::Edit_aliqIBSUFExit() { Calcula(Tributo::kIBSUF); }
void TVendasCSTIBSCBSISResumidoForm1::Edit_aliqIBSMunExit() { Calcula(Tributo::kIBSMun); }
void TVendasCSTIBSCBSISResumidoForm1::Edit_aliqCBSExit() { Calcula(Tributo::kCBS); }
void TVendasCSTIBSCBSISResumidoForm1::SpeedButton_CalcCBSClick() { Calcula(Tributo::kCBS); }

void TVendasCSTIBSCBSISResumidoForm1::SpeedButton_LimparIBSUFClick() {
  // The columns are those set to NULL in the work row and the boxes those emptied on screen. The
  // rate box comes first because Limpa puts the focus on the first box.
  Limpa("Confirma a limpeza do dados do IBS para UF?", {"gIBSUF_pIBSUF", "gIBSUF_vIBSUF"},
        {Edit_aliqIBSUF, Edit_vlIBSUF});
}

void TVendasCSTIBSCBSISResumidoForm1::SpeedButton_LimparIBSMunClick() {
  Limpa("Confirma a limpeza do dados do IBS para o Município?", {"gIBSMun_pIBSMun", "gIBSMun_vIBSMun"},
        {Edit_aliqIBSMun, Edit_vlIBSMun});
}

void TVendasCSTIBSCBSISResumidoForm1::SpeedButton_LimparGrupoCBSClick() {
  Limpa("Confirma a limpeza do Grupo de informações da CBS?", {"gCBS_pCBS", "gCBS_vCBS"}, {Edit_aliqCBS, Edit_vlCBS});
}

void TVendasCSTIBSCBSISResumidoForm1::SpeedButton_LimparCSTIBSCBSClick() {
  if (!Confirmacao("Confirma a limpeza de todos os dados do IBS e CBS?")) return;
  // The work row and, for an item of a stored sale, its stored row go at
  // once; the item's other groups stay.
  ApagaGrupoRT(work_, GrupoRTDe("VendasItensIBSCBS"), Chave());
  // The open sale's number is needed besides the item's key to find the row already stored for
  // that sale.
  if (banco_) ExcluiGrupoRTGravado(*banco_, GrupoRTDe("VendasItensIBSCBS"), Chave(),
                                     vendas::VendaAtual.NumeroVendaEmAberto);
  // The base is left out: it is read-only, so the user could not type it in again.
  for (TEdit* e : {Edit_aliqIBSUF, Edit_vlIBSUF, Edit_aliqIBSMun, Edit_vlIBSMun, Edit_aliqCBS, Edit_vlCBS})
    e->SetText("");
  // With index -1 CodigosEscolhidos answers false, so neither a calculation nor OK goes through
  // until a CST is chosen again.
  DBLookupComboBox_CTSIBSCBS->SetItemIndex(-1);
  DBLookupComboBox_CTSIBSCBS->SetFocus();
}

void TVendasCSTIBSCBSISResumidoForm1::BitBtn_OKClick() {
  // Has to come before Grava, which uses both combo indexes on the vectors without testing them;
  // an index of -1 would read outside them.
  if (!PodeConfirmar()) return;
  Grava();
  Confirma();
}

// The four parts identify the item's row in the work tables. Reading, saving and deleting all go
// through this key, so they meet on the same row.
ChaveItemRT TVendasCSTIBSCBSISResumidoForm1::Chave() const {
  return {item_.NumeroLanc, item_.CodGrupo, item_.CodProduto, item_.NumVendaItem};
}

std::string TVendasCSTIBSCBSISResumidoForm1::Mascara(double v) const { return N::FromDouble(v).Format(casas_); }

// Reads the whole classification list; the chosen CST is not passed, so the list is the same for
// each CST. Without a reference connection the vector is kept as it is and only the combo is
// refilled from it.
void TVendasCSTIBSCBSISResumidoForm1::CarregaClassificacoes() {
  if (banco_) ZQuery_CSTcClassTrib = LeListaClassTrib(*banco_);
  DBLookupComboBox_CSTcClassTrib->Items().Clear();
  for (const auto& c : ZQuery_CSTcClassTrib) DBLookupComboBox_CSTcClassTrib->Items().Add(c.texto);
}

bool TVendasCSTIBSCBSISResumidoForm1::CodigosEscolhidos(bool avisar) {
  if (DBLookupComboBox_CTSIBSCBS->ItemIndex() >= 0 && DBLookupComboBox_CSTcClassTrib->ItemIndex() >= 0) return true;
  // Leaving a rate box without codes runs Calcula, which comes here; the message and SetFocus move
  // the focus and can raise that exit event again. The flag makes the nested call return false
  // silently, where a second message would otherwise open over the first.
  if (avisar && !avisando_) {
    avisando_ = true;
    ShowMessage(kCodigosIBSCBSCalculo);
    DBLookupComboBox_CTSIBSCBS->SetFocus();
    avisando_ = false;
  }
  return false;
}

// Picks the rate box, the value box and the routine for one tax. Without both codes nothing is
// computed and the value box keeps its text.
void TVendasCSTIBSCBSISResumidoForm1::Calcula(Tributo t) {
  if (!CodigosEscolhidos(true)) return;
  const N base = Valor(Edit_vlBCIBSCBS->Text());
  TEdit* taxa = t == Tributo::kIBSUF ? Edit_aliqIBSUF : t == Tributo::kIBSMun ? Edit_aliqIBSMun : Edit_aliqCBS;
  TEdit* valor = t == Tributo::kIBSUF ? Edit_vlIBSUF : t == Tributo::kIBSMun ? Edit_vlIBSMun : Edit_vlCBS;
  const N a = Valor(taxa->Text());
  // The form offers only a base and a rate, so the three remaining amounts go in as zero.
  const TValoresTributoRT r = t == Tributo::kIBSUF   ? CalculaValorIBSUF(base, a, 0, 0, 0)
                              : t == Tributo::kIBSMun ? CalculaValorIBSMun(base, a, 0, 0, 0)
                                                      : CalculaValorCBS(base, a, 0, 0, 0);
  // The result is written without Mascara, so a fresh value may show a different number of
  // decimals from one read from the row.
  valor->SetText(r.Valor.Normalized().ToString());
}

void TVendasCSTIBSCBSISResumidoForm1::SpeedButton_CalcIBSMunClick() {
  // Each computation refuses on its own without both codes; OK is enabled
  // after the three all the same.
  Calcula(Tributo::kIBSUF);
  Calcula(Tributo::kIBSMun);
  Calcula(Tributo::kCBS);
  // OK stays enabled from here on, even if a code is changed later; PodeConfirmar still checks the
  // codes when it is pressed.
  BitBtn_OK->SetEnabled(true);
}

// `caixas` must hold at least one box, because its first one takes the focus at the end. The
// change is written at once, so closing the dialog without OK does not bring the values back.
void TVendasCSTIBSCBSISResumidoForm1::Limpa(const char* pergunta, std::vector<const char*> colunas,
                                             std::vector<TEdit*> caixas) {
  if (!Confirmacao(pergunta)) return;
  const GrupoRT& g = GrupoRTDe("VendasItensIBSCBS");
  // Only an existing row is updated; for an item without one, clearing just empties the boxes.
  if (!LeGrupoRT(work_, g, Chave()).empty()) {
    CamposRT nulos;
    for (const char* c : colunas) nulos.emplace_back(c, db::Value());
    GravaGrupoRT(work_, nullptr, g, Chave(), nulos);
  }
  for (TEdit* e : caixas) e->SetText("");
  caixas.front()->SetFocus();
}

// Both combos must have a selection, which BitBtn_OKClick checks beforehand. The row keeps the
// list ID next to the code's text: FormShow finds the choice again by the ID.
void TVendasCSTIBSCBSISResumidoForm1::Grava() {
  const OpcaoCSTIBSCBS& cst = ZQuery_CTSIBSCBS[DBLookupComboBox_CTSIBSCBS->ItemIndex()];
  const OpcaoClassTrib& cl = ZQuery_CSTcClassTrib[DBLookupComboBox_CSTcClassTrib->ItemIndex()];
  CamposRT campos{{"ID_CST", db::Value(cst.ID)},
                  {"CST", TextoRT(cst.CST)},
                  {"ID_cClassTrib", db::Value(cl.ID)},
                  {"cClassTrib", TextoRT(cl.cClassTrib)},
                  {"IndEstornoCred", TextoRT(cl.indEstornoCred)},
                  {"gIBSCBS_vBC", NumeroRT(Edit_vlBCIBSCBS->Text())},
                  {"gIBSUF_pIBSUF", NumeroRT(Edit_aliqIBSUF->Text())},
                  {"gIBSUF_vIBSUF", NumeroRT(Edit_vlIBSUF->Text())},
                  {"gIBSMun_pIBSMun", NumeroRT(Edit_aliqIBSMun->Text())},
                  {"gIBSMun_vIBSMun", NumeroRT(Edit_vlIBSMun->Text())},
                  {"gCBS_pCBS", NumeroRT(Edit_aliqCBS->Text())},
                  {"gCBS_vCBS", NumeroRT(Edit_vlCBS->Text())}};
  // An empty box leaves the column out of the write altogether instead of sending a NULL.
  if (!ComboBox_cAtivSN->Text().empty()) campos.emplace_back("cAtivSN", TextoRT(CorteColuna(ComboBox_cAtivSN->Text(), 2)));
  GravaGrupoRT(work_, nullptr, GrupoRTDe("VendasItensIBSCBS"), Chave(), campos);
}

void AbreDialogoIBSCBS(db::Dataset* itens, const std::function<void(const vendas::ItemVendaTMP&)>& mostra) {
  if (!itens || !itens->Active() || itens->IsEmpty()) {
    ShowMessage(kSemProduto);
    return;
  }
  try {
    OrigemChamada = "VLP";
    // Read before the recalculation, because that may move the cursor or change the rows. These
    // keys are what leads back to the same item.
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
    vendas::Chama(vendas::Slots().RecalcularValoresItem, static_cast<TObject*>(nullptr));
    // If the item cannot be found again, the dialog works on the copy taken before the
    // recalculation.
    vendas::ItemVendaTMP item = atual;
    if (itens->Locate("NumeroLanc;CodGrupo;CodProduto",
                      std::vector<db::Value>{db::Value(atual.NumeroLanc), db::Value(atual.CodGrupo),
                                             db::Value(atual.CodProduto)}))
      item = vendas::LerItemTMP(*itens);
    mostra(item);
  } catch (const std::exception& e) {
    // Covers the dialog as well as the recalculation, since `mostra` runs inside the try block.
    throw Exception(std::string("Falha no módulo CST IBS/CBS!\r\r") + e.what());
  }
}

// The form lives exactly as long as the callback, and ShowModal returns before it is freed, so the
// item and connections it borrows need to last only for this call.
void EditarIncluirCSTIBSCBSISResumido(db::Dataset* itens, db::Connection& work, db::Connection* banco, Relogio hoje) {
  AbreDialogoIBSCBS(itens, [&](const vendas::ItemVendaTMP& item) {
    auto f = std::make_unique<TVendasCSTIBSCBSISResumidoForm1>(nullptr, item, work, banco, hoje);
    VendasCSTIBSCBSISResumidoForm1 = f.get();
    f->ShowModal();
  });
}

}  // namespace quinvo::sales
