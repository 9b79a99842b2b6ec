/*
 * Shows and changes the current company's four document counters, and offers a separate prompt for
 * choosing a kind of document and typing its number. Static objects register both forms and fill
 * the slot through which the counters dialog is opened. On each show the counters are read into
 * the tabs; a tab's own OK sends the typed number to Grava, which stores it and displays the
 * number that came back. The prompt stores nothing itself: its answer stays in its controls.
 */
#include "sales/items/forms/numero_nf_form.h"

#include "sales/common/sale_slots.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "platform/ui/edit_values.h"

namespace quinvo::sales {

using namespace quinvo::ui;

namespace {

// Nothing here reads these constants; they exist for what their constructors do when the program
// starts.
const core::ModuleRegistration kRegistro{"TNumeroNFForm1", [](TComponent* o) { return new TNumeroNFForm1(o); }};
// The document-number prompt the sales entry's label print and item reuse open.
const core::ModuleRegistration kRegistroPrompt{"TVendasNumeroNFForm1",
                                               [](TComponent* o) { return new TVendasNumeroNFForm1(o); }};

// The counters dialog as the wizard's "Número de Nota Fiscal" opens it: the
// tabs asked for ("NFSe Nacional" always there), shown modally, freed.
const bool kContadores = [] {
  // The bool around this lambda only gives the assignment a place to run during static
  // initialisation.
  vendas::Slots().MostrarContadoresNF = [](bool sefaz, bool prefeitura, bool recibo) {
    // A local form without an owner: it is destroyed when the lambda returns, after the modal loop
    // has ended.
    TNumeroNFForm1 f(nullptr);
    f.TabSheet1->SetTabVisible(sefaz);
    f.TabSheet2->SetTabVisible(prefeitura);
    f.TabSheet3->SetTabVisible(recibo);
    // The constructor activates TabSheet1, which may now be hidden, so the first visible tab is
    // chosen instead. TabSheet4 is never hidden and comes last as the fallback: with only recibo
    // true, the dialog opens on TabSheet3 although TabSheet4 stands before it on screen.
    for (TTabSheet* t : {f.TabSheet1, f.TabSheet2, f.TabSheet3, f.TabSheet4})
      if (t->TabVisible()) {
        f.PageControl1->SetActivePage(t);
        break;
      }
    f.ShowModal();
  };
  return true;
}();

struct DesenhoAba {
  const char* aba;
  const char* legenda;
  const char* grupo;
  const char* sufixo;  // of Label/Edit/SpeedButton
};

// The row order is the order of the tabs on screen. The suffix is part of the control names and
// not a position: suffix 4 comes third and suffix 3 last.
constexpr DesenhoAba kAbas[] = {
    {"TabSheet1", "NF Sefaz", "Contador para nota fiscal (SEFAZ)", "1"},
    {"TabSheet2", "NF Prefeitura", "Contador para nota fiscal de serviço (PREFEITURA)", "2"},
    {"TabSheet4", "NFSe Nacional", "Contador para NFSe Nacional", "4"},
    {"TabSheet3", "Recibo", "Contador para recibos", "3"},
};

}  // namespace

// The connection passed in wins over the one in MD. With neither, conn_ stays null, and both the
// reading and the saving of counters test for that.
TNumeroNFForm1::TNumeroNFForm1(TComponent* owner, db::Connection* conn)
    : TDialogoVenda(owner, "NumeroNFForm1", "Número NF", 420, 300),
      conn_(conn ? conn : (MD ? MD->ZConnection1 : nullptr)) {
  SetGlobal(NumeroNFForm1);
  // Hides the frame's OK along with its panel: each tab saves with its own button, and the dialog
  // is left through the X.
  Panel2->SetVisible(false);
  LabelAviso = new TLabel(this, "LabelAviso", Panel1);
  LabelAviso->SetBounds(10, 8, 398, 48);
  LabelAviso->SetAlignment(taCenter);
  LabelAviso->SetWordWrap(true);
  LabelAviso->SetCaption("Não altere essa numeração sem autorização.\n\nALTO RISCO de falha na emissão da nota fiscal.");
  LabelAviso->Font().SetColor(clRed).SetStyle({fsBold});
  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetInterval(900);
  // Each tick flips the warning, so it blinks 900 ms on and 900 ms off.
  Timer1->OnTimer = [this](TObject*) { LabelAviso->SetVisible(!LabelAviso->Visible()); };
  PageControl1 = new TPageControl(this, "PageControl1", Panel1);
  PageControl1->SetBounds(10, 62, 398, 200);
  // These arrays and contadores run parallel to kAbas, so index 2 is the suffix 4 everywhere.
  // Reordering just one of them would make a tab show or save another tab's counter.
  TTabSheet** abas[] = {&TabSheet1, &TabSheet2, &TabSheet4, &TabSheet3};
  TLabel** atuais[] = {&Label1, &Label2, &Label4, &Label3};
  TEdit** edits[] = {&Edit1, &Edit2, &Edit4, &Edit3};
  TSpeedButton** botoes[] = {&SpeedButton1, &SpeedButton2, &SpeedButton4, &SpeedButton3};
  const ContadorNF contadores[] = {ContadorNF::kNFe, ContadorNF::kNFSe, ContadorNF::kNFSeNacional,
                                   ContadorNF::kRecibo};
  for (int i = 0; i < 4; ++i) {
    const DesenhoAba& d = kAbas[i];
    TTabSheet* aba = *abas[i] = new TTabSheet(this, d.aba, PageControl1);
    aba->SetCaption(d.legenda);
    auto* grupo = new TGroupBox(this, std::string("GroupBox") + d.sufixo, aba);
    grupo->SetBounds(8, 8, 376, 150);
    grupo->SetCaption(d.grupo);
    auto* r1 = new TLabel(this, std::string("LabelAtual") + d.sufixo, grupo);
    r1->SetBounds(16, 24, 160, 16);
    r1->SetCaption("NÚMERO ATUAL");
    TLabel* atual = *atuais[i] = new TLabel(this, std::string("Label") + d.sufixo, grupo);
    atual->SetBounds(16, 42, 160, 24);
    atual->Font().SetStyle({fsBold}).SetHeight(-16);
    auto* r2 = new TLabel(this, std::string("LabelDesejado") + d.sufixo, grupo);
    r2->SetBounds(16, 76, 160, 16);
    r2->SetCaption("NÚMERO DESEJADO");
    TEdit* edit = *edits[i] = new TEdit(this, std::string("Edit") + d.sufixo, grupo);
    edit->SetBounds(16, 94, 160, 24);
    // This stops typed letters but not pasted text, which is why Grava still checks the content.
    edit->SetNumbersOnly(true);
    TSpeedButton* ok = *botoes[i] = new TSpeedButton(this, std::string("SpeedButton") + d.sufixo, grupo);
    ok->SetBounds(190, 92, 80, 28);
    ok->SetCaption("OK");
    // Must follow the creation of the label and the box, whose pointers it copies. The handler
    // captures it by value because the loop variables are gone by the time the button is clicked.
    const Aba a{contadores[i], atual, edit};
    ok->OnClick = [this, a](TObject*) { Grava(a); };
  }
  PageControl1->SetActivePage(TabSheet1);
  // The counters are read again at each show, so a reused dialog does not display numbers from its
  // last use.
  AoMostrar = [this] {
    CarregaContadores();
    Timer1->SetEnabled(true);
  };
  OnClose = [this](TObject*, TCloseAction&) { Timer1->SetEnabled(false); };
  Created();
}

TNumeroNFForm1::~TNumeroNFForm1() = default;

void TNumeroNFForm1::CarregaContadores() {
  const ContadoresNF c = conn_ ? LeContadoresNF(*conn_, CodEmpresaAtual) : ContadoresNF{};
  const std::pair<ContadorNF, TLabel*> labels[] = {{ContadorNF::kNFe, Label1},
                                                   {ContadorNF::kNFSe, Label2},
                                                   {ContadorNF::kNFSeNacional, Label4},
                                                   {ContadorNF::kRecibo, Label3}};
  for (auto [contador, label] : labels) {
    // No record leaves the label blank, while a record whose counter has no value shows 0, so the
    // two cases can be told apart.
    const auto& v = c.Valor(contador);
    label->SetCaption(!c.existe ? std::string() : v ? std::to_string(*v) : std::string("0"));
  }
  // Drops a number typed but not saved in an earlier showing.
  for (TEdit* e : {Edit1, Edit2, Edit4, Edit3}) e->Clear();
}

// With an empty box or no connection nothing is written and the box just gets the focus back.
void TNumeroNFForm1::Grava(const Aba& aba) {
  const std::string texto = aba.desejado->Text();
  if (!texto.empty() && conn_) {
    // A pasted text that is not a whole number is refused with the box named.
    const int64_t numero = ui::RequiredInteger(aba.desejado);
    // The label then shows the number returned by this call, not the one typed. The logged-in user
    // and the machine name go along with the change.
    const int64_t gravado =
        GravaContadorNF(*conn_, CodEmpresaAtual, aba.contador, numero, UsuarioLogado, NomeComputador());
    aba.desejado->Clear();
    aba.atual->SetCaption(std::to_string(gravado));
  }
  aba.desejado->SetFocus();
}

// No check is set here, so OK also confirms with no option chosen or an empty box.
TVendasNumeroNFForm1::TVendasNumeroNFForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasNumeroNFForm1", "Selecione uma Opção", 300, 210) {
  SetGlobal(VendasNumeroNFForm1);
  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
  GroupBox1->SetBounds(12, 8, 274, 76);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(12, 20, 240, 20);
  RadioButton1->SetCaption("Ítens de Nota Fiscal");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(12, 46, 240, 20);
  RadioButton2->SetCaption("Ítens de Pedidos/Orçamentos");
  Edit1 = Caixa("Edit1", 12, 96, 274);
  AoMostrar = [this] {
    Edit1->Clear();
    // Starts each use without a preselected option and enables both again, in case one was
    // disabled during an earlier use.
    for (TRadioButton* r : {RadioButton1, RadioButton2}) {
      r->SetChecked(false);
      r->SetEnabled(true);
    }
    RadioButton1->SetFocus();  // the choice group
  };
  Created();
}

TVendasNumeroNFForm1::~TVendasNumeroNFForm1() = default;

}  // namespace quinvo::sales
