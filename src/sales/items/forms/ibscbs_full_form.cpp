/*
 * Builds and runs the step-by-step dialog that edits the IS, IBS and CBS data of one sale item.
 * The constructor creates the pages and wires the handlers; showing the dialog runs Carrega, which
 * fills the boxes from the item's rows in the work database or from defaults, and OK runs Grava,
 * which writes the groups back. The boxes sit in the vector Edit under fixed numbers, and the
 * Campo tables tie a number to its caption and column, so loading, clearing and storing share one
 * numbering. NavegarEtapa moves through steps 0 to 6 and enables OK on the last one.
 */
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "sales/items/forms/ibscbs_full_form.h"

#include <algorithm>
#include <span>
#include <utility>

#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "platform/ui/application.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/items/forms/ibscbs_short_form.h"
#include "sales/items/forms/tax_code_dialogs.h"
#include "sales/taxes/discount_spread.h"

namespace quinvo::sales {

using namespace quinvo::ui;
using N = DecimalNumber;

namespace {

// Text that does not read as a number counts as zero, so the calculations run with blank boxes
// instead of throwing. Where bad input has to be reported, N::TryParse is called directly.
N Valor(const std::string& t) {
  auto v = N::TryParse(TextoNumericoRT(t));
  return v ? *v : N();
}
// True exactly when ValorArmazenadoRT finds a value to store. Grava asks this to decide whether an
// optional group is written.
bool AcimaDeZero(const std::string& t) { return ValorArmazenadoRT(t).has_value(); }

struct Campo {
  // Index into the form's Edit vector and also the suffix of the control's name: 8 is Edit[8],
  // named "Edit8".
  int edit;
  const char* legenda;
  const char* coluna;  // of the group's table; nullptr: not stored
};

// Step 0: VendasItensIS.
const Campo kIS[] = {{1, "Valor BC do IS ", "vBCIS"},
                     {2, "Alíquota do IS", "pIS"},
                     {3, "Alíq. Espec. por unid. de medida apropriada", "pISEspec"},
                     {4, "Unid. de Med. Tributável", "uTrib"},
                     {5, "Qtde. Tributável", "qTrib"},
                     {6, "Valor do IS", "vIS"}};
// Steps 1 and 2: VendasItensIBSCBS. The seventh field of a group is its
// effective rate, shown hidden and never read back.
const Campo kIBSUF[] = {{8, "Alíquota IBS UF", "gIBSUF_pIBSUF"},
                        {9, "% do Diferimento", "gIBSUF_gDif_pDif"},
                        {10, "Valor do Diferimento", "gIBSUF_gDif_vDif"},
                        {11, "Valor Trib. Devolvido", "gIBSUF_gDevTrib_vDevTrib"},
                        {12, "Percentual da redução de alíquota do cClassTrib", "gIBSUF_gRed_pRedAliq"},
                        {13, "", "gIBSUF_gRed_pAliqEfet"},
                        {14, "Valor do IBS de competência da UF", "gIBSUF_vIBSUF"}};
// Same order as kIBSUF, and kCBS follows it too. Grava relies on the positions: 0 is the rate, 4
// the reduction and 5 the effective rate, so a field may not be moved or inserted in one table
// alone.
const Campo kIBSMun[] = {{15, "Alíquota IBS Município", "gIBSMun_pIBSMun"},
                         {16, "% do Diferimento", "gIBSMun_gDif_pDif"},
                         {17, "Valor do Diferimento", "gIBSMun_gDif_vDif"},
                         {18, "Valor Trib. Devolvido", "gIBSMun_gDevTrib_vDevTrib"},
                         {19, "Percentual da redução de alíquota do cClassTrib", "gIBSMun_gRed_pRedAliq"},
                         {20, "", "gIBSMun_gRed_pAliqEfet"},
                         {21, "Valor do IBS de competência do Município", "gIBSMun_vIBSMun"}};
const Campo kCBS[] = {{22, "Alíquota CBS", "gCBS_pCBS"},
                      {23, "% do Diferimento", "gCBS_pDif"},
                      {24, "Valor do Diferimento", "gCBS_vDif"},
                      {25, "Valor Trib. Devolvido", "gCBS_vDevTrib"},
                      {26, "Percentual da redução de alíquota do cClassTrib", "gCBS_pRedAliq"},
                      {27, "", "gCBS_pAliqEfet"},
                      {28, "Valor da CBS", "gCBS_vCBS"}};
// The first two entries are codes, not amounts. Carrega and Grava treat them as text and start
// their numeric loops at position 2.
const Campo kTribReg[] = {{29, "CST IBS/CBS Regular", "CSTReg"},
                          {30, "CST cClassTrib IBS/CBS Regular", "cClassTribReg"},
                          {31, "Valor da alíquota do IBS da UF", "pAliqEfetRegIBSUF"},
                          {32, "Valor do Tributo do IBS da UF ", "vTribRegIBSUF"},
                          {33, "Valor da alíquota do IBS do Município", "pAliqEfetRegIBSMun"},
                          {34, "Valor do Tributo do IBS do Município", "vTribRegIBSMun"},
                          {35, "Valor da alíquota da CBS", "pAliqEfetRegCBS"},
                          {36, "Valor do Tributo da CBS", "vTribRegCBS"}};
// The columns have the same names as those of kCredCBS; what separates the two groups is the table
// they are stored in.
const Campo kCredIBS[] = {{37, "% Crédito Presumido", "pCredPres"},
                          {38, "Valor Crédito Presumido", "vCredPres"},
                          {39, "Valor do Crédito Presumido em condição suspensiva", "vCredPresCondSus"}};
const Campo kCredCBS[] = {{40, "% Crédito Presumido", "pCredPres"},
                          {41, "Valor Crédito Presumido", "vCredPres"},
                          {42, "Valor do Crédito Presumido em condição suspensiva", "vCredPresCondSus"}};
const Campo kCompraGov[] = {{43, "Alíquota do IBS de competência do Estado", "pIBSUF"},
                            {44, "Valor do Tributo do IBS da UF calculado", "vIBSUF"},
                            {45, "Alíquota do IBS de competência do Município", "pIBSMun"},
                            {46, "Valor do Tributo do IBS do Município calculado", "vIBSMun"},
                            {47, "Alíquota da CBS", "pCBS"},
                            {48, "Valor do Tributo da CBS calculado", "vCBS"}};
const Campo kTransf[] = {{49, "Valor do IBS a ser transferido", "vIBS"}, {50, "Valor da CBS a ser transferida", "vCBS"}};

// The fields that take the "," / "." filter (all but these).
bool SemFiltro(int n) { return n == 4 || n == 10 || n == 24 || n == 39 || n == 42; }

// Returns a pointer into `linha`, valid only while that row lives, or nullptr when the column is
// absent. Callers test for both nullptr and a NULL value.
const db::Value* Coluna(const CamposRT& linha, const char* coluna) {
  for (const auto& [c, v] : linha)
    if (c == coluna) return &v;
  return nullptr;
}

}  // namespace

// The position in the list equals the digit that starts the text. Carrega uses the stored type as
// an index and Grava reads the first character back, so a new entry has to keep the two equal.
const std::vector<std::string>& ListaTipoCredPresZFM() {
  static const std::vector<std::string> l = {"0 - SEM CRÉDITO PRESUMIDO", "1 - BENS DE CONSUMO FINAL (55%)",
                                             "2 - BENS DE CAPITAL (75%)", "3 - BENS INTERMEDIÁRIOS (90,25%)",
                                             "4 - BENS DE INFORMÁTICA E OUTROS DEFINIDOS EM LEGISLAÇÃO (100%)"};
  return l;
}

namespace {

TLabel* NovoRotulo(TComponent* o, TWinControl* pai, const std::string& texto, int x, int y, int w) {
  auto* l = new TLabel(o, "", pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(texto);
  return l;
}
// A field with its caption above, kept in `edits` by its number.
TEdit* NovaCaixa(TComponent* o, std::vector<TEdit*>& edits, TWinControl* pai, const Campo& c, int x, int y, int w) {
  NovoRotulo(o, pai, c.legenda, x, y, w);
  auto* e = new TEdit(o, "Edit" + std::to_string(c.edit), pai);
  e->SetBounds(x, y + 18, w, 24);
  if (!SemFiltro(c.edit)) {
    // The cast holds only because the owner passed in is the dialog itself; calling this helper
    // with another owner would break it.
    e->OnKeyPress = [f = static_cast<TVendasCSTIBSCBSISForm1*>(o)](TObject* s, wchar_t& k) { f->Edit1KeyPress(s, k); };
    e->OnKeyDown = EscapeComoCaractere;
  } else {
    e->OnKeyDown = EscapeSemEfeito;
  }
  // The vector must already have a slot for this number, which is why the constructor sizes it
  // before any page is built.
  edits[c.edit] = e;
  return e;
}
TComboBox* NovaLista(TComponent* o, TWinControl* pai, std::string_view nome, const std::string& texto, int x, int y,
                 int w) {
  NovoRotulo(o, pai, texto, x, y, w);
  auto* c = new TComboBox(o, nome, pai);
  c->SetBounds(x, y + 18, w, 24);
  c->SetStyle(TComboBoxStyle::csDropDownList);
  return c;
}
TSpeedButton* NovoBotao(TComponent* o, TWinControl* pai, std::string_view nome, const char* texto, int x, int y) {
  auto* b = new TSpeedButton(o, nome, pai);
  b->SetBounds(x, y, 90, 26);
  b->SetCaption(texto);
  return b;
}
TGroupBox* NovoGrupo(TComponent* o, TWinControl* pai, std::string_view nome, const char* titulo, int x, int y, int w,
                 int h) {
  auto* g = new TGroupBox(o, nome, pai);
  g->SetBounds(x, y, w, h);
  g->SetCaption(titulo);
  return g;
}

// A group of fields laid out in `colunas` columns of width `w`, 52 apart.
void NovasCaixas(TComponent* o, std::vector<TEdit*>& edits, TWinControl* g, std::span<const Campo> campos, int colunas,
            int passo, int w) {
  // Fills row by row. With the 3 columns and step 285 of the IS group, the fifth field (i = 4)
  // lands in column 1, row 1, at x = 8 + 285 = 293 and y = 20 + 52 = 72.
  for (size_t i = 0; i < campos.size(); ++i)
    NovaCaixa(o, edits, g, campos[i], 8 + static_cast<int>(i % colunas) * passo, 20 + static_cast<int>(i / colunas) * 52, w);
}

using Form = TVendasCSTIBSCBSISForm1;

// The "Limpar" buttons of one group: the question, the group's table, the
// columns emptied (none named: the row goes when `apaga_linha`) and the
// fields cleared.
struct Limpeza {
  // A pointer to member rather than a button, so that one static table serves any instance of the
  // dialog. It is also the key LimpaGrupo searches by.
  TSpeedButton* Form::*botao;
  const char* pergunta;
  const char* tabela;
  std::span<const Campo> colunas;
  // First and last Edit number to blank, both included. The first also gets the focus afterwards.
  int de, ate;
  bool apaga_linha;
};
// Entries with `apaga_linha` name no columns, since the whole row goes. The others share a row
// with other groups or keep theirs, so their columns are set to NULL instead.
const Limpeza kLimpezas[] = {
    {&Form::SpeedButton_LimparIS, "Confirma a Exclusão do Registro?", "VendasItensIS", {}, 1, 6, true},
    {&Form::SpeedButton_LimparIBSUF, "Confirma a limpeza do dados do IBS para UF?", "VendasItensIBSCBS", kIBSUF, 8, 14,
     false},
    {&Form::SpeedButton_LimparIBSMun, "Confirma a limpeza do dados do IBS para o Município?", "VendasItensIBSCBS",
     kIBSMun, 15, 21, false},
    {&Form::SpeedButton_LimparGrupoCBS, "Confirma a limpeza do Grupo de informações da CBS?", "VendasItensIBSCBS", kCBS,
     22, 28, false},
    {&Form::SpeedButton_LimparGrupoTribReg, "Confirma a limpeza do Grupo de informações da Tributação Regular?",
     "VendasItensIBSCBS", kTribReg, 29, 36, false},
    {&Form::SpeedButton_LimparCredPresIBS, "Confirma a limpeza do Crédito Presumido IBS?", "VendasItensCredPresIBS", {},
     37, 39, true},
    {&Form::SpeedButton_LimparCredPresCBS, "Confirma a limpeza do Crédito Presumido CBS?", "VendasItensCredPresCBS", {},
     40, 42, true},
    {&Form::SpeedButton1, "Confirma a limpeza do Grupo Compra Governamental?", "VendasItensCompraGov", kCompraGov, 43,
     48, false},
    {&Form::SpeedButton_LimparTransfCredito, "Confirma a limpeza do Grupo de informações da Transferências de Crédito?",
     "VendasItensTransfCred", kTransf, 49, 50, false},
};

}  // namespace

// The order of the calls matters: the pages create the controls, CriaNavegacao gives BitBtn_OK its
// value, and the Liga methods then attach handlers to controls that must exist by that time.
TVendasCSTIBSCBSISForm1::TVendasCSTIBSCBSISForm1(TComponent* owner, const vendas::ItemVendaTMP& item,
                                                 db::Connection& work, db::Connection* banco, Relogio hoje)
    : TDialogoVenda(owner, "VendasCSTIBSCBSISForm1", "Código Sit. Trib. IS/IBS/CBS", 900, 560),
      item_(item),
      work_(work),
      banco_(banco),
      hoje_(std::move(hoje)) {
  SetGlobal(VendasCSTIBSCBSISForm1);
  // Slots 1 to 6 and 8 to 51 get a box; 0 and 7 stay null. Loops over the numbers therefore run
  // within a group, or from 8 upwards, and must not cross 7.
  Edit.assign(52, nullptr);
  CriaEtapaIS();
  CriaCabecalhoIBSCBS();
  CriaEtapasIBSCBS();
  CriaEtapasCreditos();
  CriaEtapaZFM();
  CriaNavegacao();
  LigaEscolhas();
  LigaCalculos();
  LigaLimpezas();
  LigaConfirmacao();
  // Assigned before Created() so that the handler is in place when that call is made.
  OnCreate = [this](TObject*) { FormCreate(); };
  Created();
}

// The theme, the value mask (field 24 of the customization, one zero below
// two decimals), the IBS/CBS tab with the IS tab hidden, and OK disabled.
void TVendasCSTIBSCBSISForm1::FormCreate() {
  core::AplicaTemaFormulario(this);
  const int n = vendas::CasasDecimais(vendas::CampoCustomizacao(24), 2);
  // 0 or 1 decimals both give 1, while 2 and above are kept. Mascara formats with this number, so
  // it has to be set before Carrega runs.
  casas_ = n < 2 ? 1 : n;
  // Together with the hidden IS tab this makes Etapa() report step 1, which is where FormShow
  // starts.
  PageControl1->SetActivePage(TabSheet_IBSCBS);
  TabSheet_IS->SetTabVisible(false);
  TabSheet_IBSCBS->SetTabVisible(true);
  PageControl2->SetActivePage(TabSheet_IBS);
  BitBtn_OK->SetEnabled(false);
}

// Step 0: the selective tax.
void TVendasCSTIBSCBSISForm1::CriaEtapaIS() {
  PageControl1 = new TPageControl(this, "PageControl1", Panel1);
  PageControl1->SetBounds(4, 4, 890, 450);
  TabSheet_IS = new TTabSheet(this, "TabSheet_IS", PageControl1);
  TabSheet_IS->SetCaption("Imposto Seletivo (IS)");
  TabSheet_IBSCBS = new TTabSheet(this, "TabSheet_IBSCBS", PageControl1);
  TabSheet_IBSCBS->SetCaption("Imposto (IBS) e Contribuição (CBS) de Bens e Serviços");
  DBLookupComboBox_CSTIS = NovaLista(this, TabSheet_IS, "DBLookupComboBox_CSTIS", "CST IS", 8, 4, 300);
  DBLookupComboBox_CSTcClassTribIS =
      NovaLista(this, TabSheet_IS, "DBLookupComboBox_CSTcClassTribIS", "CST cClassTrib IS", 318, 4, 300);
  SpeedButton_LimparCSTIS = NovoBotao(this, TabSheet_IS, "SpeedButton_LimparCSTIS", "Limpar", 628, 22);
  TGroupBox* g1 = NovoGrupo(this, TabSheet_IS, "GroupBox1", "Informações do Imposto Seletivo", 8, 54, 860, 150);
  NovasCaixas(this, Edit, g1, kIS, 3, 285, 270);
  // The base comes from the item's total in Carrega and is not typed here.
  Edit[1]->SetReadOnly(true);
  SpeedButton_LimparIS = NovoBotao(this, g1, "SpeedButton_LimparIS", "Limpar", 760, 118);
}

// The header of steps 1 to 6 and their tabs.
void TVendasCSTIBSCBSISForm1::CriaCabecalhoIBSCBS() {
  DBLookupComboBox_CTSIBSCBS = NovaLista(this, TabSheet_IBSCBS, "DBLookupComboBox_CTSIBSCBS", "CST IBS/CBS", 8, 4, 300);
  DBLookupComboBox_CSTcClassTrib =
      NovaLista(this, TabSheet_IBSCBS, "DBLookupComboBox_CSTcClassTrib", "CST cClassTrib IBS/CBS", 318, 4, 330);
  NovoRotulo(this, TabSheet_IBSCBS, "Valor BC do IBS/CBS", 658, 4, 120);
  Edit_vlBCIBSCBS = new TEdit(this, "Edit_vlBCIBSCBS", TabSheet_IBSCBS);
  Edit_vlBCIBSCBS->SetBounds(658, 22, 120, 24);
  Edit_vlBCIBSCBS->SetReadOnly(true);
  Edit_vlBCIBSCBS->OnKeyPress = [this](TObject* s, wchar_t& k) { Edit1KeyPress(s, k); };
  Edit_vlBCIBSCBS->OnKeyDown = EscapeComoCaractere;
  SpeedButton_LimparCSTIBSCBS = NovoBotao(this, TabSheet_IBSCBS, "SpeedButton_LimparCSTIBSCBS", "Limpar", 786, 22);
  PageControl2 = new TPageControl(this, "PageControl2", TabSheet_IBSCBS);
  PageControl2->SetBounds(4, 54, 874, 360);
  auto aba = [&](std::string_view nome, const char* titulo) {
    auto* t = new TTabSheet(this, nome, PageControl2);
    t->SetCaption(titulo);
    return t;
  };
  // The order of creation fixes the page index, and a step is that index plus one: TabSheet_IBS is
  // step 1, TabSheet_CredPresZFM step 6. Reordering these lines would reorder the steps.
  TabSheet_IBS = aba("TabSheet_IBS", "Imposto (IBS)");
  TabSheet_CBS = aba("TabSheet_CBS", "Contribuição (CBS)");
  TabSheet_CredPresum = aba("TabSheet_CredPresum", "Crédito Presumido");
  TabSheet_CompraGov = aba("TabSheet_CompraGov", "Compra Governamental");
  TabSheet_TransfCredito = aba("TabSheet_TransfCredito", "Transferências de Crédito");
  TabSheet_CredPresZFM = aba("TabSheet_CredPresZFM", "Crédito Presumido IBS para ZFM");
}

// Steps 1 and 2: the IBS of the state and of the city, the CBS and the
// regular taxation.
void TVendasCSTIBSCBSISForm1::CriaEtapasIBSCBS() {
  // A group of seven fields in two columns; its hidden effective rate.
  auto sete = [&](TWinControl* pai, std::string_view nome, const char* titulo, int x, const Campo (&c)[7]) {
    TGroupBox* g = NovoGrupo(this, pai, nome, titulo, x, 4, 424, 320);
    NovasCaixas(this, Edit, g, c, 2, 206, 198);
    // The box stays as the target for the stored value while loading, but Grava works the
    // effective rate out again and does not read it. Hiding it also keeps it out of the page
    // measurement in Extremos.
    Edit[c[5].edit]->SetVisible(false);
    return g;
  };
  TGroupBox* g2 = sete(TabSheet_IBS, "GroupBox2", "IBS para a UF", 4, kIBSUF);
  TGroupBox* g3 = sete(TabSheet_IBS, "GroupBox3", "IBS para o Município", 436, kIBSMun);
  SpeedButton_CalcIBSUF = NovoBotao(this, g2, "SpeedButton_CalcIBSUF", "Calcular", 220, 284);
  SpeedButton_LimparIBSUF = NovoBotao(this, g2, "SpeedButton_LimparIBSUF", "Limpar", 320, 284);
  SpeedButton_CalcIBSMun = NovoBotao(this, g3, "SpeedButton_CalcIBSMun", "Calcular", 220, 284);
  SpeedButton_LimparIBSMun = NovoBotao(this, g3, "SpeedButton_LimparIBSMun", "Limpar", 320, 284);
  TGroupBox* g4 = sete(TabSheet_CBS, "GroupBox4", "Grupo de informações da CBS", 4, kCBS);
  SpeedButton_CalcCBS = NovoBotao(this, g4, "SpeedButton_CalcCBS", "Calcular", 220, 284);
  SpeedButton_LimparGrupoCBS = NovoBotao(this, g4, "SpeedButton_LimparGrupoCBS", "Limpar", 320, 284);
  TGroupBox* g5 =
      NovoGrupo(this, TabSheet_CBS, "GroupBox5", "Grupo de informações da Tributação Regular", 436, 4, 424, 320);
  NovasCaixas(this, Edit, g5, kTribReg, 2, 206, 198);
  // The regular codes take digits only: the value boxes' warning for any
  // other character, which then does not go in.
  for (int e : {29, 30}) Edit[e]->OnKeyPress = [this](TObject* s, wchar_t& k) {
      Edit1KeyPress(s, k);
      // Codes below the blank, such as backspace, pass so that editing still works. A comma is
      // turned into 0 and does not go in; a 7 does.
      if (k >= L' ' && (k < L'0' || k > L'9')) k = 0;
    };
  SpeedButton_CalcTribReg = NovoBotao(this, g5, "SpeedButton_CalcTribReg", "Calcular", 220, 284);
  SpeedButton_LimparGrupoTribReg = NovoBotao(this, g5, "SpeedButton_LimparGrupoTribReg", "Limpar", 320, 284);
}

// Steps 3 to 5: the presumed credits, the government purchase and the credit
// transfer.
void TVendasCSTIBSCBSISForm1::CriaEtapasCreditos() {
  DBLookupComboBox_CSTcClassTribCredPres =
      NovaLista(this, TabSheet_CredPresum, "DBLookupComboBox_CSTcClassTribCredPres", "CST Crédito Presumido", 8, 4, 600);
  SpeedButton_LimparCredPres = NovoBotao(this, TabSheet_CredPresum, "SpeedButton_LimparCredPres", "Limpar", 618, 22);
  TGroupBox* g6 = NovoGrupo(this, TabSheet_CredPresum, "GroupBox6", "Crédito Presumido IBS", 4, 54, 424, 220);
  TGroupBox* g7 = NovoGrupo(this, TabSheet_CredPresum, "GroupBox7", "Crédito Presumido CBS", 436, 54, 424, 220);
  for (int i = 0; i < 3; ++i) {
    NovaCaixa(this, Edit, g6, kCredIBS[i], 8, 20 + i * 52, 400);
    NovaCaixa(this, Edit, g7, kCredCBS[i], 8, 20 + i * 52, 400);
  }
  SpeedButton_LimparCredPresIBS = NovoBotao(this, g6, "SpeedButton_LimparCredPresIBS", "Limpar", 318, 184);
  SpeedButton_LimparCredPresCBS = NovoBotao(this, g7, "SpeedButton_LimparCredPresCBS", "Limpar", 318, 184);

  TGroupBox* g8 = NovoGrupo(this, TabSheet_CompraGov, "GroupBox8", "Grupo Compra Governamental", 4, 4, 856, 200);
  NovasCaixas(this, Edit, g8, kCompraGov, 2, 420, 400);
  SpeedButton1 = NovoBotao(this, g8, "SpeedButton1", "Limpar", 750, 168);

  TGroupBox* g9 = NovoGrupo(this, TabSheet_TransfCredito, "GroupBox9",
                        "Grupo de informações da Transferências de Crédito", 4, 4, 856, 110);
  NovasCaixas(this, Edit, g9, kTransf, 2, 420, 400);
  SpeedButton_LimparTransfCredito = NovoBotao(this, g9, "SpeedButton_LimparTransfCredito", "Limpar", 750, 76);
}

// Step 6: the ZFM presumed credit.
void TVendasCSTIBSCBSISForm1::CriaEtapaZFM() {
  TGroupBox* g10 =
      NovoGrupo(this, TabSheet_CredPresZFM, "GroupBox10", "IBS para fornecimentos a partir da ZFM", 4, 4, 856, 200);
  NovoRotulo(this, g10, "Ano e mês referência do período de apuração (AAAA-MM)", 8, 20, 400);
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", g10);
  MaskEdit1->SetBounds(8, 38, 120, 24);
  MaskEdit1->OnKeyDown = EscapeSemEfeito;
  // The mask keeps the hyphen in the text and shows blanks as "_", so an untouched box is not an
  // empty string. Grava compares with the blank forms for that reason.
  MaskEdit1->SetEditMask("!9999-99;1;_");
  NovoRotulo(this, g10,
         "Tipo de classificação de acordo com o art. 450, § 1º, da LC 214/25 para o cálculo do crédito presumido na ZFM",
         8, 72, 840);
  // Unlike the boxes made by NovaLista, this one is not set to the list-only style, which is why
  // Grava checks its first character.
  ComboBox3 = new TComboBox(this, "ComboBox3", g10);
  ComboBox3->SetBounds(8, 90, 600, 24);
  ComboBox3->SetCharCase(TEditCharCase::ecUpperCase);
  for (const std::string& t : ListaTipoCredPresZFM()) ComboBox3->Items().Add(t + " ");
  // This field belongs to no Campo table; its column is named again where the ZFM row is loaded,
  // cleared and stored.
  NovaCaixa(this, Edit, g10, {51, "Valor do crédito presumido calculado sobre o saldo devedor apurado", "vCredPresIBSZFM"},
        8, 124, 400);
  SpeedButton_LimparIBSZFM = NovoBotao(this, g10, "SpeedButton_LimparIBSZFM", "Limpar", 750, 168);
}

// "VOLTAR", "AVANÇAR" and OK, the first step shown.
void TVendasCSTIBSCBSISForm1::CriaNavegacao() {
  SpeedButton_Voltar = new TSpeedButton(this, "SpeedButton_Voltar", Panel2);
  SpeedButton_Voltar->SetBounds(10, 8, 100, 28);
  SpeedButton_Voltar->SetCaption("VOLTAR");
  SpeedButton_Voltar->SetEnabled(false);
  SpeedButton_Avancar = new TSpeedButton(this, "SpeedButton_Avancar", Panel2);
  SpeedButton_Avancar->SetBounds(120, 8, 100, 28);
  SpeedButton_Avancar->SetCaption("AVANÇAR");
  // The same button object, not a second one: LigaConfirmacao replaces its OnClick, and FormCreate
  // and NavegarEtapa switch it on and off.
  BitBtn_OK = BitBtn1;  // the frame's OK button, under this dialog's own name
  BitBtn_OK->SetName("BitBtn_OK");
  SpeedButton_Avancar->OnClick = [this](TObject*) { SpeedButton_AvancarClick(); };
  SpeedButton_Voltar->OnClick = [this](TObject*) { SpeedButton_VoltarClick(); };
}

// The code lists: a CST loads its classifications, a classification its
// reductions, a presumed-credit code its rates.
void TVendasCSTIBSCBSISForm1::LigaEscolhas() {
  DBLookupComboBox_CTSIBSCBS->OnSelect = [this](TObject*) { DBLookupComboBox_CTSIBSCBSClick(); };
  DBLookupComboBox_CSTcClassTrib->OnSelect = [this](TObject*) { DBLookupComboBox_CSTcClassTribClick(); };
  DBLookupComboBox_CSTcClassTribCredPres->OnSelect = [this](TObject*) {
    DBLookupComboBox_CSTcClassTribCredPresClick();
  };
}

void TVendasCSTIBSCBSISForm1::SpeedButton_AvancarClick() { NavegarEtapa(1); }
void TVendasCSTIBSCBSISForm1::SpeedButton_VoltarClick() { NavegarEtapa(-1); }

void TVendasCSTIBSCBSISForm1::DBLookupComboBox_CTSIBSCBSClick() {
  // Reloads the classification list, so the classification is to be chosen after the CST. The tax
  // values calculated for the former choice are then blanked and have to be calculated again.
  CarregaClassificacoes();
  for (int e : {14, 21, 28, 36}) Edit[e]->SetText("");
}

void TVendasCSTIBSCBSISForm1::DBLookupComboBox_CSTcClassTribClick() {
  const int i = DBLookupComboBox_CSTcClassTrib->ItemIndex();
  // The items of the box and the records in ZQuery_CSTcClassTrib run in parallel, so the item
  // index is also the record index. Outside that range, as with no selection (-1), nothing
  // changes.
  if (i < 0 || i >= static_cast<int>(ZQuery_CSTcClassTrib.size())) return;
  Edit[12]->SetText(ZQuery_CSTcClassTrib[i].pRedIBS);
  // One IBS reduction serves both the state and the city; the CBS has its own.
  Edit[19]->SetText(ZQuery_CSTcClassTrib[i].pRedIBS);
  Edit[26]->SetText(ZQuery_CSTcClassTrib[i].pRedCBS);
  for (int e : {14, 21, 28, 36}) Edit[e]->SetText("");
}

void TVendasCSTIBSCBSISForm1::DBLookupComboBox_CSTcClassTribCredPresClick() {
  const int i = DBLookupComboBox_CSTcClassTribCredPres->ItemIndex();
  if (i < 0 || i >= static_cast<int>(ZQuery_CSTCredPres.size())) return;
  // Keeps digits, commas and minus signs, so a stored text such as "87,5%" goes into the box as
  // "87,5".
  auto limpo = [](const std::string& s) {
    std::string r;
    for (char c : s)
      if ((c >= '0' && c <= '9') || c == ',' || c == '-') r += c;
    return r;
  };
  Edit[37]->SetText(limpo(ZQuery_CSTCredPres[i].AliquotaIBS));
  Edit[40]->SetText(limpo(ZQuery_CSTCredPres[i].AliquotaCBS));
}

// The deferral of the CBS and the "Calcular" buttons.
void TVendasCSTIBSCBSISForm1::LigaCalculos() {
  // Runs on any change of the text, also when code fills or clears the box, so the handler has to
  // cope with an empty field.
  Edit[23]->OnChange = [this](TObject*) { Edit23Change(); };
  SpeedButton_CalcIBSUF->OnClick = [this](TObject*) { SpeedButton_CalcIBSUFClick(); };
  SpeedButton_CalcIBSMun->OnClick = [this](TObject*) { SpeedButton_CalcIBSMunClick(); };
  SpeedButton_CalcCBS->OnClick = [this](TObject*) { SpeedButton_CalcCBSClick(); };
  SpeedButton_CalcTribReg->OnClick = [this](TObject*) { SpeedButton_CalcTribRegClick(); };
}

void TVendasCSTIBSCBSISForm1::Edit23Change() {
  const std::string bruto = Edit[23]->Text();
  // The clearing buttons empty this box too; without this return they would end in the exception
  // below.
  if (text::Trim(bruto).empty()) return;
  // A blank kept beside the digits is no number: the box warns until it is gone.
  const bool brancos = bruto.find_first_of(" \t") != std::string::npos;
  const std::string t = brancos ? bruto : TextoNumericoRT(bruto);
  const auto p = brancos ? std::nullopt : N::TryParse(t);
  // The exception leaves field 24 with its former value.
  if (!p) throw Exception(convert::InvalidValueMessage(t, convert::Expected::Number));
  // Deferred amount = base * percentage / 100: a base of 200 with 10 % gives 20, shown with two
  // decimals. Zero or a negative percentage leaves field 24 as it is.
  if (*p > N()) Edit[24]->SetText(N::Divide(Valor(Edit_vlBCIBSCBS->Text()) * *p, N(100)).Format(2));
}

// The numbers are the rate, the box for the result, the box for the deferred amount and the
// reduction. Calcula takes the deferral percentage from the box right after the rate, here 9.
void TVendasCSTIBSCBSISForm1::SpeedButton_CalcIBSUFClick() { Calcula(8, 14, 10, 12, false, &CalculaValorIBSUF); }
void TVendasCSTIBSCBSISForm1::SpeedButton_CalcIBSMunClick() { Calcula(15, 21, 17, 19, false, &CalculaValorIBSMun); }
void TVendasCSTIBSCBSISForm1::SpeedButton_CalcCBSClick() { Calcula(22, 28, 24, 26, true, &CalculaValorCBS); }

void TVendasCSTIBSCBSISForm1::SpeedButton_CalcTribRegClick() {
  if (text::Trim(Edit[29]->Text()).empty() || text::Trim(Edit[30]->Text()).empty()) {
    ShowMessage(kCodigosTribRegCalculo);
    Edit[29]->SetFocus();
    return;
  }
  // The regular taxation takes over the rates and values now shown for the state, the city and the
  // CBS, for example box 8 into 31 and 14 into 32. Nothing is calculated here, so a value not yet
  // calculated is copied as a blank.
  const std::pair<int, int> copia[] = {{8, 31}, {14, 32}, {15, 33}, {21, 34}, {22, 35}, {28, 36}};
  for (auto [de, para] : copia) Edit[para]->SetText(Edit[de]->Text());
}

// The "Limpar" buttons: one group each (from the table), the IS codes, the
// ZFM credit, and the clear-all buttons of the IBS/CBS and of the presumed
// credit.
void TVendasCSTIBSCBSISForm1::LigaLimpezas() {
  const std::pair<TSpeedButton* Form::*, void (Form::*)()> botoes[] = {
      {&Form::SpeedButton_LimparCSTIS, &Form::SpeedButton_LimparCSTISClick},
      {&Form::SpeedButton_LimparIS, &Form::SpeedButton_LimparISClick},
      {&Form::SpeedButton_LimparCSTIBSCBS, &Form::SpeedButton_LimparCSTIBSCBSClick},
      {&Form::SpeedButton_LimparIBSUF, &Form::SpeedButton_LimparIBSUFClick},
      {&Form::SpeedButton_LimparIBSMun, &Form::SpeedButton_LimparIBSMunClick},
      {&Form::SpeedButton_LimparGrupoCBS, &Form::SpeedButton_LimparGrupoCBSClick},
      {&Form::SpeedButton_LimparGrupoTribReg, &Form::SpeedButton_LimparGrupoTribRegClick},
      {&Form::SpeedButton_LimparCredPres, &Form::SpeedButton_LimparCredPresClick},
      {&Form::SpeedButton_LimparCredPresIBS, &Form::SpeedButton_LimparCredPresIBSClick},
      {&Form::SpeedButton_LimparCredPresCBS, &Form::SpeedButton_LimparCredPresCBSClick},
      {&Form::SpeedButton1, &Form::SpeedButton1Click},
      {&Form::SpeedButton_LimparTransfCredito, &Form::SpeedButton_LimparTransfCreditoClick},
      {&Form::SpeedButton_LimparIBSZFM, &Form::SpeedButton_LimparIBSZFMClick},
  };
  for (const auto& [botao, clique] : botoes) {
    // Copied into a local for the closure to hold by value, as the table of pairs is gone once
    // this method returns.
    void (Form::*handler)() = clique;
    (this->*botao)->OnClick = [this, handler](TObject*) { (this->*handler)(); };
  }
}

// Looks up the button's entry in kLimpezas and passes it on to Limpa. A button without an entry
// does nothing, so a new group button needs both a row there and a pair in LigaLimpezas.
void TVendasCSTIBSCBSISForm1::LimpaGrupo(TSpeedButton* Form::*botao) {
  for (const Limpeza& l : kLimpezas) {
    if (l.botao != botao) continue;
    std::vector<const char*> colunas;
    for (const Campo& x : l.colunas) colunas.push_back(x.coluna);
    Limpa(l.pergunta, l.tabela, colunas, l.de, l.ate, l.apaga_linha);
  }
}

void TVendasCSTIBSCBSISForm1::SpeedButton_LimparISClick() { LimpaGrupo(&Form::SpeedButton_LimparIS); }
void TVendasCSTIBSCBSISForm1::SpeedButton_LimparIBSUFClick() { LimpaGrupo(&Form::SpeedButton_LimparIBSUF); }
void TVendasCSTIBSCBSISForm1::SpeedButton_LimparIBSMunClick() { LimpaGrupo(&Form::SpeedButton_LimparIBSMun); }
void TVendasCSTIBSCBSISForm1::SpeedButton_LimparGrupoCBSClick() { LimpaGrupo(&Form::SpeedButton_LimparGrupoCBS); }
void TVendasCSTIBSCBSISForm1::SpeedButton_LimparGrupoTribRegClick() {
  LimpaGrupo(&Form::SpeedButton_LimparGrupoTribReg);
}
void TVendasCSTIBSCBSISForm1::SpeedButton_LimparCredPresIBSClick() {
  LimpaGrupo(&Form::SpeedButton_LimparCredPresIBS);
}
void TVendasCSTIBSCBSISForm1::SpeedButton_LimparCredPresCBSClick() {
  LimpaGrupo(&Form::SpeedButton_LimparCredPresCBS);
}
void TVendasCSTIBSCBSISForm1::SpeedButton1Click() { LimpaGrupo(&Form::SpeedButton1); }
void TVendasCSTIBSCBSISForm1::SpeedButton_LimparTransfCreditoClick() {
  LimpaGrupo(&Form::SpeedButton_LimparTransfCredito);
}

// Works without a question, unlike the other clearing buttons. The IS row is deleted in the work
// database and, when the main one is connected, also under the number of the open sale.
void TVendasCSTIBSCBSISForm1::SpeedButton_LimparCSTISClick() {
  ApagaGrupoRT(work_, GrupoRTDe("VendasItensIS"), Chave());
  if (banco_)
    ExcluiGrupoRTGravado(*banco_, GrupoRTDe("VendasItensIS"), Chave(), vendas::VendaAtual.NumeroVendaEmAberto);
  for (int e = 1; e <= 6; ++e) Edit[e]->SetText("");
  DBLookupComboBox_CSTIS->SetItemIndex(-1);
  DBLookupComboBox_CSTcClassTribIS->SetItemIndex(-1);
  TabSheet_IS->SetTabVisible(false);
}

void TVendasCSTIBSCBSISForm1::SpeedButton_LimparIBSZFMClick() {
  if (!Confirmacao("Confirma a limpeza do IBS para fornecimentos a partir da ZFM?")) return;
  const GrupoRT& g = GrupoRTDe("VendasItensCredPresIBSZFM");
  // The row stays and its three columns become NULL. When there is no row none is written, so
  // clearing does not create an empty one.
  if (!LeGrupoRT(work_, g, Chave()).empty())
    GravaGrupoRT(work_, nullptr, g, Chave(),
                 {{"competApur", db::Value()}, {"tpCredPresIBSZFM", db::Value()}, {"vCredPresIBSZFM", db::Value()}});
  MaskEdit1->SetText("");
  ComboBox3->SetText("");
  Edit[51]->SetText("");
  ComboBox3->SetFocus();
}

// The clear-all buttons delete the item's rows of their groups here and,
// for an item of a stored sale, its stored rows at once: storing the sale
// again writes only the rows that still exist.
void TVendasCSTIBSCBSISForm1::ApagaGrupos(std::initializer_list<const char*> tabelas) {
  for (const char* t : tabelas) {
    ApagaGrupoRT(work_, GrupoRTDe(t), Chave());
    if (banco_) ExcluiGrupoRTGravado(*banco_, GrupoRTDe(t), Chave(), vendas::VendaAtual.NumeroVendaEmAberto);
  }
}

void TVendasCSTIBSCBSISForm1::SpeedButton_LimparCSTIBSCBSClick() {
  if (!Confirmacao("Confirma a limpeza de todos os dados do IBS e CBS?")) return;
  // The IS row is not in this list; it has its own button.
  ApagaGrupos({"VendasItensIBSCBS", "VendasItensCredPresOper", "VendasItensCredPresIBS", "VendasItensCredPresCBS",
               "VendasItensCompraGov", "VendasItensTransfCred", "VendasItensCredPresIBSZFM"});
  // Starts at 8 because slot 7 has no box, and ends at the ZFM value. The base in Edit_vlBCIBSCBS
  // is kept.
  for (int e = 8; e <= 51; ++e) Edit[e]->SetText("");
  ComboBox3->SetText("");
  MaskEdit1->SetText("");
  for (TComboBox* c :
       {DBLookupComboBox_CTSIBSCBS, DBLookupComboBox_CSTcClassTrib, DBLookupComboBox_CSTcClassTribCredPres})
    c->SetItemIndex(-1);
  DBLookupComboBox_CTSIBSCBS->SetFocus();
}

void TVendasCSTIBSCBSISForm1::SpeedButton_LimparCredPresClick() {
  if (!Confirmacao("Confirma a limpeza de todos os dados do Crédito Presumido?")) return;
  ApagaGrupos({"VendasItensCredPresOper", "VendasItensCredPresIBS", "VendasItensCredPresCBS"});
  for (int e = 37; e <= 42; ++e) Edit[e]->SetText("");
  DBLookupComboBox_CSTcClassTribCredPres->SetItemIndex(-1);
  DBLookupComboBox_CSTcClassTribCredPres->SetFocus();
}

// OK stores the groups once both codes are chosen; the dialog loads the
// item's groups when it shows.
void TVendasCSTIBSCBSISForm1::LigaConfirmacao() {
  // Also called by BitBtn_OKClick before anything is stored, because Grava uses both selections as
  // indexes without testing them.
  PodeConfirmar = [this] {
    if (CodigosEscolhidos()) return true;
    ShowMessage(kCodigosIBSCBSOk);
    DBLookupComboBox_CTSIBSCBS->SetFocus();
    return false;
  };
  BitBtn_OK->OnClick = [this](TObject*) { BitBtn_OKClick(); };
  LigaRodaDoMouse(*this, [this](bool& h) { FormMouseWheelDown(h); }, [this](bool& h) { FormMouseWheelUp(h); });
  AoMostrar = [this] { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
}

void TVendasCSTIBSCBSISForm1::FormShow() {
  // The values go in before the first step is laid out. NavegarEtapa(0) moves nowhere: it applies
  // the tabs, the buttons and the size for the current step.
  Carrega();
  if (DBLookupComboBox_CTSIBSCBS->CanFocus()) DBLookupComboBox_CTSIBSCBS->SetFocus();
  NavegarEtapa(0);
}

// The lists go with the dialog; a new showing reads them again.
void TVendasCSTIBSCBSISForm1::FormClose() {
  ZQuery_CTSIBSCBS.clear();
  ZQuery_CSTcClassTrib.clear();
  ZQuery_CSTCredPres.clear();
}

void TVendasCSTIBSCBSISForm1::Edit1KeyPress(TObject* sender, wchar_t& key) { FiltroValorNumericoComEnter(sender, key); }

// The wheel moves the focused list as the arrow keys do.
bool TVendasCSTIBSCBSISForm1::RodaLista(int passo) {
  // All the selection boxes of the dialog are named here. A new one has to be added for the wheel
  // to reach it.
  return RodaListaFocada({DBLookupComboBox_CSTIS, DBLookupComboBox_CSTcClassTribIS, DBLookupComboBox_CTSIBSCBS,
                          DBLookupComboBox_CSTcClassTrib, DBLookupComboBox_CSTcClassTribCredPres, ComboBox3},
                         passo);
}

void TVendasCSTIBSCBSISForm1::FormMouseWheelDown(bool& handled) {
  // Set only to true, so a value some other handler left in `handled` is not undone.
  if (RodaLista(1)) handled = true;
}

void TVendasCSTIBSCBSISForm1::FormMouseWheelUp(bool& handled) {
  if (RodaLista(-1)) handled = true;
}

void TVendasCSTIBSCBSISForm1::BitBtn_OKClick() {
  // Grava runs before Confirma: if storing throws, the dialog is not confirmed and the user can
  // correct the input.
  if (!PodeConfirmar()) return;
  Grava();
  Confirma();
}

TVendasCSTIBSCBSISForm1::~TVendasCSTIBSCBSISForm1() {
  // Cleared only if it still points here, so the global of another instance opened since is left
  // alone.
  if (VendasCSTIBSCBSISForm1 == this) VendasCSTIBSCBSISForm1 = nullptr;
}

// These four values identify the item in each group table; every read, write and delete of this
// dialog goes through this key.
ChaveItemRT TVendasCSTIBSCBSISForm1::Chave() const {
  return {item_.NumeroLanc, item_.CodGrupo, item_.CodProduto, item_.NumVendaItem};
}

std::string TVendasCSTIBSCBSISForm1::Mascara(double v) const { return N::FromDouble(v).Format(casas_); }

void TVendasCSTIBSCBSISForm1::CarregaClassificacoes() {
  // Without the main database the list stays empty. The codes then cannot be chosen, and
  // CodigosEscolhidos keeps OK and the calculations from going on.
  if (banco_) ZQuery_CSTcClassTrib = LeListaClassTrib(*banco_);
  // The box is rebuilt from the records in the same order, which keeps item index and record index
  // equal.
  DBLookupComboBox_CSTcClassTrib->Items().Clear();
  for (const auto& c : ZQuery_CSTcClassTrib) DBLookupComboBox_CSTcClassTrib->Items().Add(c.texto);
}

bool TVendasCSTIBSCBSISForm1::CodigosEscolhidos() const {
  return DBLookupComboBox_CTSIBSCBS->ItemIndex() >= 0 && DBLookupComboBox_CSTcClassTrib->ItemIndex() >= 0;
}

// Fills the boxes in layers: first the item's total and the default rates for the date, then the
// stored rows, or the defaults of the NCM where the IBS/CBS or the presumed-credit row is missing.
// Later layers overwrite earlier ones, so the order has to stay.
void TVendasCSTIBSCBSISForm1::Carrega() {
  const std::string base = Mascara(item_.ValorTotalItem);
  Edit[1]->SetText(base);
  Edit_vlBCIBSCBS->SetText(base);
  const AliquotasPadraoRT padrao = AliquotasPadrao(hoje_);
  Edit[8]->SetText(padrao.ibs_uf);
  Edit[15]->SetText(padrao.ibs_mun);
  Edit[22]->SetText(padrao.cbs);
  if (banco_) {
    ZQuery_CTSIBSCBS = LeListaCSTIBSCBS(*banco_);
    ZQuery_CSTCredPres = LeListaCredPres(*banco_);
  }
  DBLookupComboBox_CTSIBSCBS->Items().Clear();
  for (const auto& c : ZQuery_CTSIBSCBS) DBLookupComboBox_CTSIBSCBS->Items().Add(c.texto);
  DBLookupComboBox_CSTcClassTribCredPres->Items().Clear();
  for (const auto& c : ZQuery_CSTCredPres) DBLookupComboBox_CSTcClassTribCredPres->Items().Add(c.texto);
  auto numero = [this](const CamposRT& linha, const char* coluna) {
    const db::Value* v = Coluna(linha, coluna);
    // A NULL column is shown as the mask's zero, like any stored number.
    return Mascara(v && !v->IsNull() ? v->ToDouble() : 0.0);
  };
  auto texto = [](const CamposRT& linha, const char* coluna) {
    const db::Value* v = Coluna(linha, coluna);
    return v && !v->IsNull() ? text::Trim(v->ToText()) : std::string();
  };
  auto preenche = [&](const CamposRT& linha, const Campo* campos, size_t n) {
    // Formats each field as a number. Fields that hold text have to be set again after this call
    // or left out of it.
    for (size_t i = 0; i < n; ++i) Edit[campos[i].edit]->SetText(numero(linha, campos[i].coluna));
  };

  const CamposRT is = LeGrupoRT(work_, GrupoRTDe("VendasItensIS"), Chave());
  if (!is.empty()) {
    preenche(is, kIS, std::size(kIS));
    // The unit is text, so it replaces what the numeric pass put into the same box.
    Edit[4]->SetText(texto(is, "uTrib"));
  }
  const CamposRT ibscbs = LeGrupoRT(work_, GrupoRTDe("VendasItensIBSCBS"), Chave());
  // No row yet means the item has not been edited here, and the defaults of its NCM are offered.
  // They receive the three rate boxes and a callback to load the classifications.
  if (ibscbs.empty()) {
    if (banco_)
      MostraPadraoIBSCBSNCM(*banco_, item_.NCM,
                            {DBLookupComboBox_CTSIBSCBS, ZQuery_CTSIBSCBS, DBLookupComboBox_CSTcClassTrib, ZQuery_CSTcClassTrib,
                             Edit[8], Edit[15], Edit[22]},
                            [this] { CarregaClassificacoes(); });
  } else {
    if (const db::Value* id = Coluna(ibscbs, "ID_CST"); id && !id->IsNull())
      EscolhePorID(DBLookupComboBox_CTSIBSCBS, ZQuery_CTSIBSCBS, static_cast<int>(id->ToDouble()));
    // The list has to be loaded before the stored classification is looked up in it. This happens
    // even when ID_CST is NULL, so that the user can still choose.
    CarregaClassificacoes();
    if (const db::Value* id = Coluna(ibscbs, "ID_cClassTrib"); id && !id->IsNull())
      EscolhePorID(DBLookupComboBox_CSTcClassTrib, ZQuery_CSTcClassTrib, static_cast<int>(id->ToDouble()));
    // Goes in before the CBS group, because a change of field 23 calculates field 24 from this
    // base. Field 24 then gets its stored value, as it follows 23 in kCBS.
    Edit_vlBCIBSCBS->SetText(numero(ibscbs, "gIBSCBS_vBC"));  // the stored base, NULL as zero
    preenche(ibscbs, kIBSUF, 7);
    preenche(ibscbs, kIBSMun, 7);
    preenche(ibscbs, kCBS, 7);
    // Skips the two codes at the front and loads the remaining six fields, 31 to 36.
    preenche(ibscbs, kTribReg + 2, 6);
    Edit[29]->SetText(texto(ibscbs, "CSTReg"));
    Edit[30]->SetText(texto(ibscbs, "cClassTribReg"));
  }
  const CamposRT oper = LeGrupoRT(work_, GrupoRTDe("VendasItensCredPresOper"), Chave());
  if (oper.empty()) {
    if (banco_) {
      // The NCM's presumed credit is offered only while the item has no row of its own, so stored
      // data is not replaced by defaults.
      if (auto p = LePadraoCredPresNCM(*banco_, item_.NCM)) {
        EscolhePorID(DBLookupComboBox_CSTcClassTribCredPres, ZQuery_CSTCredPres, p->IDTabCredPres);
        Edit[37]->SetText(N::FromDouble(p->PerCredPresIBS).Normalized().ToString());
        Edit[40]->SetText(N::FromDouble(p->PerCredPresCBS).Normalized().ToString());
      }
    }
  } else if (const db::Value* id = Coluna(oper, "IDCredPres"); id && !id->IsNull()) {
    EscolhePorID(DBLookupComboBox_CSTcClassTribCredPres, ZQuery_CSTCredPres, static_cast<int>(id->ToDouble()));
  }
  if (auto l = LeGrupoRT(work_, GrupoRTDe("VendasItensCredPresIBS"), Chave()); !l.empty()) preenche(l, kCredIBS, 3);
  if (auto l = LeGrupoRT(work_, GrupoRTDe("VendasItensCredPresCBS"), Chave()); !l.empty()) preenche(l, kCredCBS, 3);
  if (auto l = LeGrupoRT(work_, GrupoRTDe("VendasItensCompraGov"), Chave()); !l.empty()) preenche(l, kCompraGov, 6);
  if (auto l = LeGrupoRT(work_, GrupoRTDe("VendasItensTransfCred"), Chave()); !l.empty()) preenche(l, kTransf, 2);
  if (auto l = LeGrupoRT(work_, GrupoRTDe("VendasItensCredPresIBSZFM"), Chave()); !l.empty()) {
    if (const db::Value* t = Coluna(l, "tpCredPresIBSZFM"); t && !t->IsNull()) {
      const int k = static_cast<int>(t->ToDouble());
      // Only the types 0 to 4 have a text; any other stored number leaves the box as it is.
      if (k >= 0 && k < static_cast<int>(ListaTipoCredPresZFM().size())) ComboBox3->SetText(ListaTipoCredPresZFM()[k]);
    }
    Edit[51]->SetText(numero(l, "vCredPresIBSZFM"));
    if (const db::Value* d = Coluna(l, "competApur"); d && !d->IsNull()) {
      const Date data = d->ToDate();
      char buf[16];
      // The day is dropped to fit the mask: 1 March 2026 is shown as 2026-03. Grava turns it back
      // into the first of the month.
      std::snprintf(buf, sizeof buf, "%04d-%02d", data.year, data.month);
      MaskEdit1->SetText(buf);
    }
  }
}

// The step is not stored but read from the tabs. Page indexes 0 to 4 give steps 1 to 5, and
// anything else gives 6, including no active page.
int TVendasCSTIBSCBSISForm1::Etapa() const {
  if (TabSheet_IS->TabVisible() && PageControl1->ActivePage() == TabSheet_IS) return 0;
  const int i = PageControl2->ActivePageIndex();
  return i >= 0 && i <= 4 ? i + 1 : 6;
}

void TVendasCSTIBSCBSISForm1::NavegarEtapa(int passos) {
  // Must come first, since Etapa() looks at the very tabs the next lines hide. The clamp makes a
  // step beyond either end stay put: 6 + 1 is 6 and 0 - 1 is 0.
  const int etapa = std::clamp(Etapa() + passos, 0, 6);
  TabSheet_IS->SetTabVisible(false);
  TabSheet_IBSCBS->SetTabVisible(false);
  if (etapa == 0) {
    TabSheet_IS->SetTabVisible(true);
    PageControl1->SetActivePage(TabSheet_IS);
  } else {
    TabSheet_IBSCBS->SetTabVisible(true);
    PageControl1->SetActivePage(TabSheet_IBSCBS);
    // Only the tab of the current step is left visible, so the inner pages are reached through the
    // two navigation buttons.
    for (int i = 0; i < PageControl2->PageCount(); ++i) PageControl2->Pages(i)->SetTabVisible(i == etapa - 1);
    PageControl2->SetActivePageIndex(etapa - 1);
  }
  SpeedButton_Voltar->SetEnabled(etapa > 0);
  SpeedButton_Avancar->SetEnabled(etapa < 6);
  // Makes the user pass through to the ZFM page before storing.
  BitBtn_OK->SetEnabled(etapa == 6);
  DimensionarPagina();
}

// The lowest and rightmost edges of a page's visible controls; `fora` is left out.
static std::pair<int, int> Extremos(const TWinControl* pagina, const TControl* fora = nullptr) {
  int baixo = 0, direita = 0;
  for (int i = 0; i < pagina->ControlCount(); ++i) {
    const TControl* c = pagina->Controls(i);
    if (c == fora || !c->Visible()) continue;
    baixo = std::max(baixo, c->Top() + c->Height());
    direita = std::max(direita, c->Left() + c->Width());
  }
  return {baixo, direita};
}

// Sizes from the inside out: the controls of the current page, the inner tab control, the outer
// one, then the window. Each size is computed from the one before, so the order cannot change.
void TVendasCSTIBSCBSISForm1::DimensionarPagina() {
  constexpr int kMargem = 10;  // around the controls of a page
  constexpr int kAbas = 30;    // a tab strip with the page's border
  const bool is = Etapa() == 0;
  const TWinControl* pagina = is ? static_cast<TWinControl*>(TabSheet_IS) : PageControl2->ActivePage();
  auto [baixo, direita] = Extremos(pagina);
  int largura = direita + kMargem, altura = baixo + kMargem;
  if (!is) {
    // The codes and the base above the inner tabs.
    const auto [cab_baixo, cab_direita] = Extremos(TabSheet_IBSCBS, PageControl2);
    // With the bounds set in CriaCabecalhoIBSCBS the lowest header control is the "Limpar" button,
    // ending at 22 + 26 = 48, so the inner tabs start at 56. PageControl2 is left out of that
    // measurement because its old size would otherwise count as header.
    PageControl2->SetBounds(4, cab_baixo + 8, largura, altura + kAbas);
    // The header may be wider than the page below it, so the larger of the two edges sets the
    // width.
    largura = std::max(cab_direita, PageControl2->Left() + PageControl2->Width()) + kMargem;
    altura = PageControl2->Top() + PageControl2->Height() + kMargem;
  }
  PageControl1->SetBounds(4, 4, largura, altura + kAbas);
  const int cliente = PageControl1->Width() + 8;
  SetClientSize(cliente + 2, PanelBlue->Height() + PageControl1->Height() + 8 + Panel2->Height() +
                                 PanelBotton->Height() + 2);
  BitBtn_OK->SetLeft(cliente - BitBtn_OK->Width() - 12);
  // Centring needs the final width and height, so it comes last.
  AjustarForm();
}

// Centred in the work area, raised 14 pixels.
void TVendasCSTIBSCBSISForm1::AjustarForm() {
  if (!Screen) return;
  SetPosition(poDesigned);  // placed here, not centred again by the show
  // In a work area 1920 wide starting at 0, a window 900 wide goes to (1920 - 900) / 2 = 510.
  SetLeft(Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - Width()) / 2);
  SetTop(Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - Height()) / 2 - 14);
}

// Shared by the three "Calcular" buttons. It reads the boxes by number, lets `f` do the tax
// calculation and shows the tax and the deferred amount; nothing is stored until OK.
void TVendasCSTIBSCBSISForm1::Calcula(int primeiro, int resultado, int diferimento, int reducao, bool cbs,
                                      TValoresTributoRT (*f)(const N&, const N&, const N&, const N&, const N&)) {
  if (!CodigosEscolhidos()) {
    ShowMessage(kCodigosIBSCBSCalculo);
    // The CBS button sits on step 2, so the dialog goes back one step before the focus moves to
    // the CST list.
    if (cbs) NavegarEtapa(-1);
    DBLookupComboBox_CTSIBSCBS->SetFocus();
    return;
  }
  // For the state's IBS the arguments come from the base and boxes 8 (rate), 9 (deferral
  // percentage) and 12 (reduction). Unreadable boxes count as zero through Valor.
  const TValoresTributoRT r = f(Valor(Edit_vlBCIBSCBS->Text()), Valor(Edit[primeiro]->Text()),
                                Valor(Edit[primeiro + 1]->Text()), Valor(Edit[reducao]->Text()), N());
  // Written without the value mask, so the number of decimals can differ from that of loaded
  // values.
  Edit[resultado]->SetText(r.Valor.Normalized().ToString());
  Edit[diferimento]->SetText(r.ValorDiferimento.Normalized().ToString());
}

void TVendasCSTIBSCBSISForm1::Limpa(const char* pergunta, const char* tabela, std::vector<const char*> colunas, int de,
                                     int ate, bool apaga_linha) {
  // A refusal leaves both the row and the boxes untouched.
  if (!Confirmacao(pergunta)) return;
  const GrupoRT& g = GrupoRTDe(tabela);
  if (apaga_linha) {
    ApagaGrupoRT(work_, g, Chave());
  } else if (!LeGrupoRT(work_, g, Chave()).empty()) {
    // Only the columns of this group are named, so the other groups of the same VendasItensIBSCBS
    // row are not part of the write. Without a row there is nothing to empty and none is created.
    CamposRT nulos;
    for (const char* c : colunas) nulos.emplace_back(c, db::Value());
    GravaGrupoRT(work_, nullptr, g, Chave(), nulos);
  }
  for (int e = de; e <= ate; ++e) Edit[e]->SetText("");
  Edit[de]->SetFocus();
}

// Writes the groups one after another: the IBS/CBS row unconditionally, the others only if they
// hold something. Both codes must be chosen before the call. An exception on the way stops the
// remaining groups, while those already written stay.
void TVendasCSTIBSCBSISForm1::Grava() {
  // The references point into the lists Carrega and CarregaClassificacoes filled; a selection of
  // -1 would index outside them.
  const OpcaoCSTIBSCBS& cst = ZQuery_CTSIBSCBS[DBLookupComboBox_CTSIBSCBS->ItemIndex()];
  const OpcaoClassTrib& cl = ZQuery_CSTcClassTrib[DBLookupComboBox_CSTcClassTrib->ItemIndex()];
  const std::string base = Edit_vlBCIBSCBS->Text();
  CamposRT campos{{"ID_CST", db::Value(cst.ID)},
                  {"CST", TextoRT(cst.CST)},
                  {"ID_cClassTrib", db::Value(cl.ID)},
                  {"cClassTrib", TextoRT(cl.cClassTrib)},
                  {"IndEstornoCred", TextoRT(cl.indEstornoCred)},
                  {"gIBSCBS_vBC", NumeroRT(base)}};
  // Works for these three tables because they have seven fields each, in the same order.
  for (const Campo* g : {kIBSUF, kIBSMun, kCBS}) {
    for (int i = 0; i < 7; ++i) {
      if (i == 5) continue;  // the effective rate, from the rate and the reduction
      campos.emplace_back(g[i].coluna, NumeroRT(Edit[g[i].edit]->Text()));
    }
    // Worked out from the typed rate and reduction at the moment of storing, so it follows any
    // edit made since loading.
    const auto efetiva = AliquotaEfetivaGrupo(Valor(Edit[g[0].edit]->Text()), Valor(Edit[g[4].edit]->Text()));
    if (efetiva) {
      campos.emplace_back(g[5].coluna, db::Value(efetiva->ToDouble()));
    } else {
      // Without an effective rate the reduction is given as NULL too, further down the list than
      // the value the loop above took from the box.
      campos.emplace_back(g[4].coluna, db::Value());
      campos.emplace_back(g[5].coluna, db::Value());
    }
  }
  campos.emplace_back("CSTReg", TextoRT(Edit[29]->Text()));
  campos.emplace_back("cClassTribReg", TextoRT(Edit[30]->Text()));
  // Starts at 2 because the two codes were added as text just above.
  for (size_t i = 2; i < std::size(kTribReg); ++i)
    campos.emplace_back(kTribReg[i].coluna, NumeroRT(Edit[kTribReg[i].edit]->Text()));
  GravaGrupoRT(work_, banco_, GrupoRTDe("VendasItensIBSCBS"), Chave(), campos);

  auto grupo = [&](const char* tabela, const Campo* c, size_t n) {
    CamposRT v;
    for (size_t i = 0; i < n; ++i) v.emplace_back(c[i].coluna, NumeroRT(Edit[c[i].edit]->Text()));
    GravaGrupoRT(work_, banco_, GrupoRTDe(tabela), Chave(), v);
  };
  // The percentages and values of the presumed credits, boxes 37 to 42, are stored only together
  // with a chosen code. Without one the three credit groups are not touched here.
  if (const int i = DBLookupComboBox_CSTcClassTribCredPres->ItemIndex(); i >= 0) {
    const OpcaoCredPres& cp = ZQuery_CSTCredPres[i];
    GravaGrupoRT(work_, banco_, GrupoRTDe("VendasItensCredPresOper"), Chave(),
                 {{"IDCredPres", db::Value(cp.ID)}, {"vBCCredPres", NumeroRT(base)}, {"cCredPres", TextoRT(cp.cCredPres)}});
    grupo("VendasItensCredPresIBS", kCredIBS, 3);
    grupo("VendasItensCredPresCBS", kCredCBS, 3);
  }
  bool compra = false;
  // One field with a value is enough to make the whole group count. With none, the group is
  // skipped and a row stored earlier stays as it is; its "Limpar" button is what empties it.
  for (const Campo& c : kCompraGov) compra = compra || AcimaDeZero(Edit[c.edit]->Text());
  if (compra) {
    // Every field of the group must read as a number (the groups above stay written).
    for (const Campo& c : kCompraGov) {
      const std::string t = TextoNumericoRT(Edit[c.edit]->Text());
      // Checked for the whole group before its row is built, so the group is written complete or
      // not at all.
      if (!N::TryParse(t)) throw Exception(convert::InvalidValueMessage(t, convert::Expected::Number));
    }
    CamposRT v;
    for (const Campo& c : kCompraGov) v.emplace_back(c.coluna, NumeroRT(Edit[c.edit]->Text()));
    GravaGrupoRT(work_, banco_, GrupoRTDe("VendasItensCompraGov"), Chave(), v,
                 vendas::VendaAtual.NumeroVendaEmAberto);
  }
  if (AcimaDeZero(Edit[49]->Text()) || AcimaDeZero(Edit[50]->Text())) grupo("VendasItensTransfCred", kTransf, 2);
  // A chosen type or a value triggers the row; a month alone does not.
  if (!text::Trim(ComboBox3->Text()).empty() || AcimaDeZero(Edit[51]->Text())) {
    db::Value mes;
    const std::string m = MaskEdit1->Text();
    // Both comparisons mean an untouched mask, with "_" or with blanks in the free places. The
    // month is then stored as NULL.
    if (!m.empty() && m != "____-__" && m != "    -  ") {
      int ano = 0, mm = 0;
      // Both parts must be read and the month must lie in 1 to 12: 2026-13 is refused with the
      // date message.
      if (std::sscanf(m.c_str(), "%4d-%2d", &ano, &mm) != 2 || mm < 1 || mm > 12)
        throw Exception(convert::InvalidValueMessage(m, convert::Expected::Date));
      // The first day stands for the month: 2026-03 is stored as 1 March 2026.
      mes = db::Value(Date{ano, mm, 1});
    }
    // The type is the first character of the list's text; one that is no
    // digit is refused as a number would be.
    const std::string tipo = ComboBox3->Text();
    db::Value t;
    if (!tipo.empty()) {
      if (tipo[0] < '0' || tipo[0] > '9')
        throw Exception(convert::InvalidValueMessage(tipo.substr(0, 1), convert::Expected::Integer));
      // Subtracting '0' turns the character into its number: "3 - BENS INTERMEDIÁRIOS (90,25%)"
      // gives 3. With an empty box the type stays NULL.
      t = db::Value(tipo[0] - '0');
    }
    GravaGrupoRT(work_, banco_, GrupoRTDe("VendasItensCredPresIBSZFM"), Chave(),
                 {{"competApur", mes}, {"tpCredPresIBSZFM", t}, {"vCredPresIBSZFM", NumeroRT(Edit[51]->Text())}});
  }
}

// Entry point for the item grid. AbreDialogoIBSCBS supplies the item, and the dialog does its own
// loading and storing, so the result of ShowModal is not needed here.
void EditarIncluirCSTIBSCBSIS(db::Dataset* itens, db::Connection& work, db::Connection* banco, Relogio hoje) {
  AbreDialogoIBSCBS(itens, [&](const vendas::ItemVendaTMP& item) {
    // A local object without an owner: it is destroyed when the callback ends, and its destructor
    // resets the global pointer.
    TVendasCSTIBSCBSISForm1 f(nullptr, item, work, banco, hoje);
    f.ShowModal();
  });
}

}  // namespace quinvo::sales
