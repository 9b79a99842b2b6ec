/*
 * Builds in code the wizard page that computes the tax totals of an NF-e and handles its controls.
 * Choosing a calculation recomputes the sale, clears the results of the previous choice and
 * enables the calculate button. That button copies controls, work lines and running totals into
 * one input structure, hands it to CalcularNFe, then writes the result back to the work tables,
 * the boxes and the shared VendaAtual. The page itself therefore holds little arithmetic; its care
 * is the order of reading, storing and showing. The wizard's advance button opens after a run that
 * went to its end, and the handlers that reset the page close it again.
 */
#include "sales/items/forms/vendas_calcular_nfe_form.h"

#include <algorithm>
#include <iterator>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/common/customization.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/items/data/calc_page_data.h"
#include "sales/items/forms/dialog_prompter.h"
#include "sales/items/forms/item_commands.h"
#include "sales/items/forms/item_dialog.h"
#include "sales/posting/data/icms_lookup.h"
#include "sales/taxes/difal.h"
#include "sales/taxes/tax_codes.h"

namespace quinvo::sales {

using namespace quinvo::ui;
using N = DecimalNumber;

namespace {

// The sales wizard creates its pages by class name.
const core::ModuleRegistration kRegistro{"TVendasCalcularNFeForm1", [](TComponent* o) {
                                           auto* f = new TVendasCalcularNFeForm1(o);
                                           VendasCalcularNFeForm1 = f;
                                           return static_cast<ui::TForm*>(f);
                                         }};

// The wizard's page area in the invoicing hub on a 1366 x 768 screen.
constexpr int kLarguraPagina = 998, kAlturaPagina = 530;

N D(double v) { return N::FromDouble(v); }
std::string Caixa(double v) { return N::FromDouble(v).Format(2); }

// LerTelaVenda is a slot another module fills. While it is empty the page works with a default
// TelaVenda instead of calling an empty function.
vendas::TelaVenda Tela() {
  const auto& ler = vendas::Slots().LerTelaVenda;
  return ler ? ler() : vendas::TelaVenda{};
}

db::Connection* Work() { return MD_SQLite ? MD_SQLite->FDConnection1 : nullptr; }
// Gives the main database only while it is connected, so a caller needs a single null test.
// MemorizaTaxas relies on this to skip its writes when offline.
db::Connection* Banco() {
  return MD && MD->ZConnection1 && MD->ZConnection1->Connected() ? MD->ZConnection1 : nullptr;
}

// The owner and the visual parent are separate arguments: the form owns the button under `nome`,
// while `pai` decides where it is drawn and what x and y are relative to.
TRadioButton* Radio(TComponent* o, std::string_view nome, TWinControl* pai, const std::string& legenda, int x, int y,
                    int w) {
  auto* r = new TRadioButton(o, nome, pai);
  r->SetBounds(x, y, w, 20);
  r->SetCaption(legenda);
  return r;
}

TCheckBox* Caixinha(TComponent* o, std::string_view nome, TWinControl* pai, const std::string& legenda, int x, int y) {
  auto* c = new TCheckBox(o, nome, pai);
  c->SetBounds(x, y, 600, 20);
  c->SetCaption(legenda);
  return c;
}

}  // namespace

// Creates the controls parent first, since each child takes its parent in the constructor, and
// hooks the events once the controls exist. OnCreate and OnShow are set before the closing
// Created() call.
TVendasCalcularNFeForm1::TVendasCalcularNFeForm1(TComponent* owner) : TForm(owner, "VendasCalcularNFeForm1", "Calcular NFe") {
  SetGlobal(VendasCalcularNFeForm1);
  SetBorderStyle(bsNone);
  // Whole inside the wizard's page area in the invoicing hub on a
  // 1366 x 768 screen: "Cálcular" and every option without scrolling.
  SetClientSize(kLarguraPagina, kAlturaPagina);
  const TColor fundo = RGB(249, 249, 249);  // 16382457
  Panel3 = new TPanel(this, "Panel3", this);
  Panel3->SetAlign(alBottom);
  Panel3->SetHeight(20);
  Panel3->SetBevelOuter(bvNone);
  Panel1 = new TPanel(this, "Panel1", this);
  Panel1->SetAlign(alTop);
  Panel1->SetHeight(180);
  Panel1->SetBevelOuter(bvNone);
  Panel2 = new TPanel(this, "Panel2", this);
  // Takes what the top and bottom panels leave: 530 - 180 - 20 = 330 pixels. The boxes and the
  // warning label placed in this panel have to fit that height.
  Panel2->SetAlign(alClient);
  Panel2->SetBevelOuter(bvNone);

  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
  GroupBox1->SetBounds(8, 2, 300, 176);
  GroupBox1->SetCaption("CÁLCULOS");
  GroupBox1->SetColor(fundo);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", GroupBox1);
  SpeedButton1->SetBounds(222, 58, 70, 24);
  core::FiguraDeBotao(SpeedButton1, "Limpar");
  RadioButton1 = Radio(this, "RadioButton1", GroupBox1, "Uso e Consumo ou CONSUMIDOR FINAL", 10, 16, 280);
  RadioButton4 = Radio(this, "RadioButton4", GroupBox1, "Industrialização e Revenda", 10, 36, 280);
  RadioButton5 = Radio(this, "RadioButton5", GroupBox1, "Substituição Tributária", 10, 56, 200);
  RadioButton6 = Radio(this, "RadioButton6", GroupBox1, "IVA Ajustado", 10, 76, 200);
  PageControl1 = new TPageControl(this, "PageControl1", GroupBox1);
  PageControl1->SetBounds(10, 98, 280, 76);
  TabSheet1 = new TTabSheet(this, "TabSheet1", PageControl1);
  TabSheet1->SetCaption("ST Destinada para");
  TabSheet2 = new TTabSheet(this, "TabSheet2", PageControl1);
  TabSheet2->SetCaption("Benefícios Fiscais");
  RadioButton7 = Radio(this, "RadioButton7", TabSheet1, "Uso e Consumo ou CONSUMIDOR FINAL", 4, 2, 266);
  RadioButton8 = Radio(this, "RadioButton8", TabSheet1, "Industrialização e Revenda", 4, 22, 266);
  RadioButton2 = Radio(this, "RadioButton2", TabSheet2, "Difal COM benefício fiscal", 4, 2, 266);
  RadioButton3 = Radio(this, "RadioButton3", TabSheet2, "Difal SEM benefício fiscal", 4, 22, 266);

  GroupBox3 = new TGroupBox(this, "GroupBox3", Panel1);
  GroupBox3->SetBounds(314, 2, 676, 176);
  GroupBox3->SetCaption("SUBSTITUTO TRIBUTÁRIO");
  GroupBox3->SetColor(fundo);
  Label1 = new TLabel(this, "Label1", GroupBox3);
  Label1->SetBounds(10, 16, 656, 16);
  Label1->SetCaption("A atualização da alíquota de IVA é de interia responsabilidade do emitente da NFe");
  Label1->Font().SetColor(clRed);
  DataSource1 = new TDataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", GroupBox3);
  DBGrid1->SetBounds(10, 34, 656, 88);
  const std::pair<const char*, const char*> colunas[] = {{"NCM", "NCM"},
                                                         {"AliquotaICMSVenda", "% ICMS Venda"},
                                                         {"AliquotaICMSOrigem", "% ICMS Origem"},
                                                         {"ReducaoICMS", "% Redução ICMS"},
                                                         {"IVA", "% IVA"}};
  // FieldName has to match a column of VendasCalcSBTrib. The five columns of 126 pixels take 630
  // of the grid's 656, which leaves room for the indicator and a scroll bar.
  for (auto [campo, titulo] : colunas) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = 126;
  }
  // Without the work database the data source stays without a dataset. That is why the handlers
  // test DataSource1->DataSet() for null before they use it.
  if (MD_SQLite) {
    if (db::Table* t = MD_SQLite->Tabela("VendasCalcSBTrib")) DataSource1->SetDataSet(t);
  }
  DBGrid1->SetDataSource(DataSource1);
  // These four buttons choose the substitution's mode in OpcoesDoCalculo. Leaving them all
  // unchecked is a valid choice too and means the ordinary calculation.
  RadioButton9 = Radio(this, "RadioButton9", GroupBox3, "Diferencial de Aliquota na ST", 10, 126, 220);
  RadioButton10 = Radio(this, "RadioButton10", GroupBox3, "Utilizar Regime de Estimativa Simplificada (Sefaz/MT)",
                        10, 148, 420);
  RadioButton11 = Radio(this, "RadioButton11", GroupBox3,
                        "Cálculo p/ Recolhimento ST Venda Outro Estado (GO) - Revenda Simples", 236, 126, 430);
  RadioButton12 = Radio(this, "RadioButton12", GroupBox3, "Difal - Cálculo com Base Dupla", 436, 148, 230);

  GroupBox4 = new TGroupBox(this, "GroupBox4", Panel2);
  GroupBox4->SetBounds(8, 2, 600, 324);
  GroupBox4->SetCaption("TOTALIZAÇÃO DA NOTA FISCAL");
  GroupBox4->SetColor(fundo);
  // `opcao` captures y by reference and moves it down 18 pixels per call, so the order of the
  // calls below is the order on screen: the first option sits at 16, the second at 34.
  int y = 16;
  auto opcao = [&](std::string_view nome, const std::string& legenda) {
    TCheckBox* c = Caixinha(this, nome, GroupBox4, legenda, 8, y);
    // Replaces the 600 x 20 size Caixinha gave. At 20 pixels high the rows would overlap, because
    // they are only 18 apart.
    c->SetBounds(8, y, 584, 18);
    y += 18;
    return c;
  };
  CheckBox1 = opcao("CheckBox1", "Usar Frete do Produto");
  CheckBox4 = opcao("CheckBox4", "Redução de ICMS na Importação");
  CheckBox5 = opcao("CheckBox5", "Suspensão de ICMS");
  CheckBox6 = opcao("CheckBox6", "Incluir Valor do Frete e Despesas Acessórias na totalização do PIS e COFINS");
  CheckBox7 = opcao("CheckBox7",
                    "Incluir Valor do Frete na totalização da BC do ICMS/ICMS ST e TOTAL DO IPI (Uso e Consumo)");
  CheckBox8 = opcao("CheckBox8", "Incluir Impostos do Frete na totalização da BC do ICMS/ICMS ST e TOTAL DO IPI");
  CheckBox9 = opcao("CheckBox9", "Incluir Valor de Despesas Acessórias na totalização da BC do ICMS");
  CheckBox10 = opcao("CheckBox10", "Incluir Valor do frete no repasse de crédito de ICMS (Simples Nacional)");
  CheckBox11 = opcao("CheckBox11", "Incluir Valor do Frete na totalização da BC do ICMS/ICMS ST");
  CheckBox12 = opcao("CheckBox12", "Usar valor do CIF para BC do ICMS na importação");
  CheckBox13 = opcao("CheckBox13", "Usar CIF + II na BC do IPI");
  CheckBox14 = opcao("CheckBox14", "Incluir Valor do Frete na totalização da BC do ICMS/ICMS ST debitando o DESCONTO");
  CheckBox15 = opcao("CheckBox15", "ICMS Nacional - Difal para NÃO contribuinte (CST 00)");
  CheckBox16 = opcao("CheckBox16", "Incluir Valor de Despesas Acessórias na totalização da BC do ICMS ST");
  CheckBoxImportacaoExpressa = opcao("CheckBoxImportacaoExpressa", "Imp. Expressa (UPS/DHL/FedEx/Correios)");
  // Fifteen options leave y at 16 + 15 * 18 = 286, so the group is 292 high. The warning label
  // below then starts at 2 + 292 + 2 = 296 and ends at 328, just inside the panel's 330. One more
  // option would push the label out of view.
  GroupBox4->SetHeight(y + 6);
  // Under the options: the destination state's rate the DIFAL lacks.
  LabelAvisoDifal = new TLabel(this, "LabelAvisoDifal", Panel2);
  LabelAvisoDifal->SetBounds(8, GroupBox4->Top() + GroupBox4->Height() + 2, 600, 32);
  LabelAvisoDifal->SetWordWrap(true);
  LabelAvisoDifal->Font().SetColor(clRed);

  GroupBox5 = new TGroupBox(this, "GroupBox5", Panel2);
  GroupBox5->SetBounds(614, 2, 376, 324);
  GroupBox5->SetColor(fundo);
  const char* rotulos[] = {"Valor SISCOMEX",     "Valor COFINS Imp",   "Valor PIS Imp",        "Valor Imp. Import.",
                           "Desp. Aduaneiras",   "Valor IOF Imp",      "Base Cálc. ICMS",      "Valor do ICMS",
                           "Base Cálc. ICMS ST", "Valor do ICMS ST",   "Valor Total Produtos", "Valor Total Serviços",
                           "Valor do Frete",     "Valor do Seguro",    "Descontos",            "Despesas Acessórias",
                           "Valor do IPI",       "Valor Total FCP",    "Valor Total da NF"};
  // Holds the addresses of the members, so the loop can create each box and store it in its field
  // at once. The order must match `rotulos`, because label and box are paired by index alone; the
  // loop's 19 must match both arrays.
  TEdit** caixas[] = {&Edit1,  &Edit2,  &Edit3,  &Edit4,  &Edit5,  &Edit6,  &Edit7,  &Edit8,  &Edit9, &Edit10,
                      &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17, &Edit18, &Edit19};
  for (int i = 0; i < 19; ++i) {
    // Three boxes to a row, filled from left to right. Index 7 (Edit8) gives column 1, row 2: x =
    // 8 + 122 = 130, label at 14 + 88 = 102, box at 118. Index 18 (Edit19) is alone in row 6,
    // which leaves the space beside it for the button.
    const int col = i % 3, lin = i / 3;
    auto* l = new TLabel(this, "LabelEdit" + std::to_string(i + 1), GroupBox5);
    l->SetBounds(8 + col * 122, 14 + lin * 44, 118, 16);
    l->SetCaption(rotulos[i]);
    TEdit* e = *caixas[i] = new TEdit(this, "Edit" + std::to_string(i + 1), GroupBox5);
    e->SetBounds(8 + col * 122, 30 + lin * 44, 118, 24);
    e->OnKeyPress = [this](TObject* s, wchar_t& k) { Edit1KeyPress(s, k); };
    e->OnKeyDown = EscapeComoCaractere;
  }
  // These boxes show computed results. RadioButton5Click lifts the lock for a sale that
  // complements ICMS or IPI, where the user types the amounts.
  for (TEdit* e : {Edit7, Edit8, Edit9, Edit10, Edit11, Edit17, Edit19}) e->SetReadOnly(true);
  // The discount is the items' own: shown here, never typed.
  Edit15->SetEnabled(false);
  SpeedButton3 = new TSpeedButton(this, "SpeedButton3", GroupBox5);
  SpeedButton3->SetBounds(130, 30 + 6 * 44 - 3, 232, 30);  // beside the last box
  SpeedButton3->SetCaption("Cálcular");
  // Stays off until a calculation is chosen. FormShow turns it on at once for an import, where the
  // group with the choices is disabled.
  SpeedButton3->SetEnabled(false);

  Label20 = new TLabel(this, "Label20", Panel3);
  Label20->SetBounds(0, 4, 400, 16);
  Label20->Font().SetColor(clRed).SetStyle({fsBold});
  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetInterval(1);
  Timer1->SetEnabled(false);
  Timer1->OnTimer = [this](TObject*) { Timer1Timer(); };

  for (TRadioButton* r : {RadioButton1, RadioButton4, RadioButton6}) {
    // The button is captured by value because `r` is the loop variable and the handler runs long
    // after the loop has ended.
    r->OnClick = [this, r](TObject*) {
      // RadioButton1Click resets the page and recomputes the sale. Without this test a SetChecked
      // from code that raises OnClick could do the same behind the user's back. With no Screen the
      // click counts as the user's.
      if (Screen && Screen->ActiveControl() != r) return;  // a user click only
      RadioButton1Click(r);
    };
  }
  RadioButton5->OnClick = [this](TObject*) { RadioButton5Click(); };
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  SpeedButton3->OnClick = [this](TObject*) { SpeedButton3Click(); };
  for (TCheckBox* c : {CheckBox7, CheckBox11, CheckBox14}) c->OnClick = [this](TObject*) { CheckBox7Click(); };
  CheckBox8->OnClick = [this](TObject*) { CheckBox8Click(); };
  CheckBox10->OnClick = [this](TObject*) { CheckBox10Click(); };
  OnCreate = [this](TObject*) { FormCreate(); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

TVendasCalcularNFeForm1::~TVendasCalcularNFeForm1() = default;

// The selected client: the current row of the main data module's client
// query, where the client page left it.
ClienteCalculoNFe TVendasCalcularNFeForm1::Cliente() const {
  // Returns an empty record when the query is missing or closed, and an empty text for a field it
  // lacks, so callers need no error path. The values are trimmed because they are compared whole,
  // as with "MG" or "S".
  ClienteCalculoNFe c;
  if (!MD || !MD->ZQyCadClientes || !MD->ZQyCadClientes->Active()) return c;
  auto campo = [](const char* nome) {
    db::Field* f = MD->ZQyCadClientes->FindField(nome);
    return f ? text::Trim(f->AsString()) : std::string();
  };
  c.UF_NF = campo("UF_NF");
  c.ObrigatorioCalcularST = campo("ObrigatorioCalcularST");
  c.IndInscEstadual = campo("IndInscEstadual");
  c.DesonerarICMS = campo("DesonerarICMS");
  c.AliquotaICMS = campo("AliquotaICMS");
  return c;
}

// Records whether the shown totals are valid and mirrors it on the wizard's button. SpeedButton4
// is looked up in the owner, not in this page; with no owner or no such button only the flag
// changes. Handlers that make the totals stale pass false, and a complete calculation passes true.
void TVendasCalcularNFeForm1::Avancar(bool on) {
  calculado_ = on;
  if (TComponent* assistente = Owner())
    if (auto* avancar = assistente->Find<TControl>("SpeedButton4")) avancar->SetEnabled(on);
}

void TVendasCalcularNFeForm1::FormShow() {
  CheckBoxImportacaoExpressa->SetChecked(false);
  CheckBox1->SetChecked(false);
  CheckBox15->SetChecked(false);
  // CheckBox15 is available only when CRTEmpresa is 3, and CheckBox10 further down only when it is
  // not, so the two are never both enabled here.
  CheckBox15->SetEnabled(CRTEmpresa == 3);
  Label20->SetCaption("");
  LabelAvisoDifal->SetCaption("");
  Timer1->SetEnabled(false);
  const ClienteCalculoNFe c = Cliente();
  const bool mg = c.UF_NF == "MG";
  RadioButton2->SetEnabled(mg);
  RadioButton3->SetEnabled(mg);
  RadioButton2->SetEnabled(c.UF_NF == "RJ" || c.UF_NF == "SC");
  // An import needs no choice of calculation: the choices are disabled, the six import boxes
  // opened and the calculate button enabled directly. For any other sale the import boxes are
  // closed.
  const bool importacao = Tela().Cliente.Importacao;
  GroupBox1->SetEnabled(!importacao);
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) e->SetEnabled(importacao);
  // The labels have no member of their own. They are found by the name the constructor built, so
  // "LabelEdit1" to "LabelEdit6" must keep that form.
  for (int i = 1; i <= 6; ++i)  // the import boxes' labels with them
    if (auto* l = Find<TLabel>("LabelEdit" + std::to_string(i))) l->SetEnabled(importacao);
  if (importacao) SpeedButton3->SetEnabled(true);
  CheckBox10->SetEnabled(CRTEmpresa != 3);
  CheckBox12->SetEnabled(importacao);
  if (c.ObrigatorioCalcularST == "S") {
    Label20->SetCaption(kCalcularSTCliente);
    // Just left of the strip: the first tick sends it round to the right
    // edge, from where it scrolls in.
    Label20->SetLeft(-Label20->Width());
    // The timer runs only for a client marked "S". It was stopped above, so the notice of a client
    // shown earlier does not go on scrolling.
    Timer1->SetEnabled(true);
  }
  PageControl1->SetActivePage(TabSheet1);
  SetWindowState(wsNormal);
}

// CheckBox7 and CheckBox8 exclude each other, but both may be off. Clearing the other box cannot
// start a loop: its handler finds it unchecked and does nothing.
void TVendasCalcularNFeForm1::CheckBox7Click() {
  if (CheckBox7->Checked()) CheckBox8->SetChecked(false);
}

void TVendasCalcularNFeForm1::CheckBox8Click() {
  if (CheckBox8->Checked()) CheckBox7->SetChecked(false);
}

void TVendasCalcularNFeForm1::CheckBox10Click() {
  // Only a click by the user makes the totals stale. A change made by code, while the focus is
  // elsewhere, leaves the advance button as it is.
  if (Screen && Screen->ActiveControl() == CheckBox10) Avancar(false);
}

void TVendasCalcularNFeForm1::FormCreate() { core::AplicaTemaFormulario(this); }

void TVendasCalcularNFeForm1::Edit1KeyPress(TObject* sender, wchar_t& key) { FiltroValorNumericoComEnter(sender, key); }

// Moves the notice one pixel to the left per tick and wraps it once it is wholly out of sight.
// With a label 300 wide on the 998 page, it starts at -300, the first tick gives -301, and it
// jumps to 998; the next jump comes 1299 ticks later.
void TVendasCalcularNFeForm1::Timer1Timer() {
  Label20->SetLeft(Label20->Left() - 1);
  if (Label20->Left() < -Label20->Width()) Label20->SetLeft(ClientWidth());
}

// The recomputation belongs to another module and is reached through a slot. It has to run before
// anything here reads VendaAtual.Totais or the work lines.
void TVendasCalcularNFeForm1::Recalcula() {
  vendas::Chama(vendas::Slots().RecalcularValoresItem, static_cast<TObject*>(this));
}

// Shows the totals as they stand before the calculation. `frete_zerado` shows zero freight instead
// of FretePorItem, as the substitution asks for.
void TVendasCalcularNFeForm1::PreencheCaixas(bool frete_zerado) {
  const vendas::TotaisVenda& t = vendas::VendaAtual.Totais;
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) e->SetText("");
  Edit7->SetText(Caixa(t.TotalBaseICMSVenda));
  Edit8->SetText(Caixa(t.TotalICMSVenda));
  Edit9->SetText("0,00");
  Edit10->SetText("0,00");
  Edit11->SetText(Caixa(t.TotalProdutosVenda));
  Edit12->SetText(Caixa(t.TotalServicosVenda));
  Edit13->SetText(frete_zerado ? "0,00" : FretePorItem.Format(2));
  Edit13->SetEnabled(true);
  Edit14->SetText("0,00");
  Edit15->SetText(Caixa(t.TotalDescontoItensVenda));
  Edit16->SetText("0,00");
  Edit17->SetText(Caixa(t.TotalIPIVenda));
  Edit18->SetText("0,00");
  // Until the calculation runs, the note's total is simply the product total. Freight, IPI and the
  // other additions are not in it yet.
  Edit19->SetText(Caixa(t.TotalProdutosVenda));
}

// Sets the two benefit options from the client's state. Any state but GO, MG, RJ and SC clears and
// disables both. In those four they open only under RadioButton1: for GO or SC just RadioButton2,
// for MG or RJ both.
void TVendasCalcularNFeForm1::BotoesDifal(const std::string& uf) {
  const bool com_beneficio = uf == "GO" || uf == "MG" || uf == "RJ" || uf == "SC";
  if (!com_beneficio) {
    for (TRadioButton* r : {RadioButton2, RadioButton3}) {
      r->SetChecked(false);
      r->SetEnabled(false);
    }
    return;
  }
  // The options are disabled here but not unchecked, unlike in the branch above.
  if (!RadioButton1->Checked()) {
    RadioButton2->SetEnabled(false);
    RadioButton3->SetEnabled(false);
    return;
  }
  PageControl1->SetActivePage(TabSheet2);
  RadioButton2->SetEnabled(true);
  RadioButton3->SetEnabled(uf == "MG" || uf == "RJ");
}

void TVendasCalcularNFeForm1::RadioButton1Click(TRadioButton*) {
  // Set before the recomputation, as SpeedButton3Click also does, so that the slot's code finds
  // this origin when it runs.
  OrigemChamada = "VLP";
  Recalcula();
  // The substitution grid closes; the substitution opens it again.
  if (db::Dataset* t = DataSource1->DataSet()) t->Close();
  // Takes the freight of the open entry only when no freight per item is set. It must come before
  // PreencheCaixas(false), which shows FretePorItem in Edit13.
  if (FretePorItem.IsZero() && vendas::VendaAtual.FreteLancamentoAberto > 0) {
    FretePorItem = D(vendas::VendaAtual.FreteLancamentoAberto);
  }
  if (db::Connection* w = Work()) LimpaLinhasST(*w);
  // These totals live outside VendaAtual.Totais. They are cleared so that the amounts of an
  // earlier substitution do not stay with a sale that now has none.
  vendas::VendaAtual.TotalICMSSTVenda = 0;
  vendas::VendaAtual.TotalBaseICMSSTVenda = 0;
  vendas::VendaAtual.ValorFaturarVenda = 0;
  PreencheCaixas(false);
  for (TCheckBox* c : {CheckBox4, CheckBox6, CheckBox7, CheckBox8, CheckBox9}) c->SetChecked(false);
  CheckBox15->SetEnabled(CRTEmpresa == 3);
  GroupBox3->SetEnabled(false);
  SpeedButton3->SetEnabled(true);
  // The destination of the goods only matters under substitution. RadioButton5Click enables these
  // two again.
  for (TRadioButton* r : {RadioButton7, RadioButton8}) {
    r->SetChecked(false);
    r->SetEnabled(false);
  }
  Avancar(false);
  BotoesDifal(Cliente().UF_NF);
}

void TVendasCalcularNFeForm1::RadioButton5Click() {
  // Goes on only for a button that is checked and was clicked by the user, because the block below
  // discards the totals and rewrites the substitution lines.
  if (RadioButton5->Checked() && (!Screen || Screen->ActiveControl() == RadioButton5)) {
    Recalcula();
    vendas::VendaAtual.TotalICMSSTVenda = 0;
    vendas::VendaAtual.TotalBaseICMSSTVenda = 0;
    vendas::VendaAtual.ValorFaturarVenda = 0;
    PreencheCaixas(true);
    GroupBox3->SetEnabled(true);
    CheckBox4->SetChecked(false);
    // The CST 00 DIFAL is not offered with substitution, so it is both unchecked and disabled.
    // RadioButton1Click or the clear button can enable it again.
    CheckBox15->SetChecked(false);
    CheckBox15->SetEnabled(false);
    SpeedButton3->SetEnabled(true);
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
    RadioButton2->SetEnabled(false);
    RadioButton3->SetEnabled(false);
    RadioButton7->SetEnabled(true);
    RadioButton8->SetEnabled(true);
    Avancar(false);
    if (db::Connection* w = Work()) {
      // Rebuilds the substitution lines from the work items. The fields are given by position,
      // several of them of the same type, so a swapped pair would compile and give wrong taxes.
      std::vector<ItemLinhaST> itens;
      for (const vendas::ItemVendaTMP& i : vendas::LerItensTMP(*w)) {
        itens.push_back({i.NumeroLanc, i.CodGrupo, i.CodProduto, i.NCM, i.CodSitTrib, D(i.AliquotaICMSVenda),
                         D(i.AliquotaICMSRedVenda), D(i.BaseICMSRedVenda), D(i.ValorICMSRedVenda), D(i.ValorTotalItem),
                         D(i.ValorICMSVenda), D(i.ValorIPIVenda)});
      }
      const std::string uf = Cliente().UF_NF;
      // The callback supplies the IVA remembered for an NCM towards the client's state. Offline it
      // returns an empty text, so the lines can still be built and the rate is left for the user
      // to type in the grid.
      auto linhas = ConstroiLinhasST(itens, [&](const std::string& ncm) {
        return MD && MD->ZConnection1 && MD->ZConnection1->Connected() ? IVAMemorizado(*MD->ZConnection1, ncm, uf)
                                                                       : std::string();
      });
      GravaLinhasST(*w, linhas);
      if (db::Dataset* t = DataSource1->DataSet()) {
        // The lines were written through the connection, past this dataset, so it must be read
        // anew. Opening also restores the grid that RadioButton1Click closed.
        t->Close();
        t->Open();
      }
      // With no line for substitution the choice makes no sense: the user is told and the page
      // returns to its cleared state. The focus leaves the radio button first.
      if (linhas.empty()) {
        ShowMessage(kSemItemST);
        if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
        SpeedButton1Click();
      }
    }
    // Tested again because SpeedButton1Click above may have unchecked the button in the meantime.
    if (RadioButton5->Checked()) PageControl1->SetActivePage(TabSheet1);
  }
  // Runs on every click event, outside the test above. For a complement the computed boxes can be
  // typed in, and PaginaDaTela passes the text of Edit7, Edit8, Edit11, Edit17 and Edit19 on to
  // the calculation.
  const bool complemento = Tela().Cliente.ComplementoICMSIPI;
  for (TEdit* e : {Edit7, Edit8, Edit9, Edit10, Edit11, Edit17, Edit19}) e->SetReadOnly(!complemento);
}

// Puts the page back to where no calculation is chosen. It serves the clear button and also
// RadioButton5Click, when no item has substitution.
void TVendasCalcularNFeForm1::SpeedButton1Click() {
  if (db::Connection* w = Work()) LimpaLinhasST(*w);
  // A closed dataset is left closed. Only an open one needs a refresh to show that its rows are
  // gone.
  if (db::Dataset* t = DataSource1->DataSet(); t && t->Active()) t->Refresh();
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13,
                   Edit14, Edit15, Edit16, Edit17, Edit18, Edit19})
    e->SetText("");
  for (TCheckBox* c : {CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox15})
    c->SetChecked(false);
  CheckBox15->SetEnabled(CRTEmpresa == 3);
  GroupBox3->SetEnabled(false);
  for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5, RadioButton6,
                          RadioButton7, RadioButton8, RadioButton9, RadioButton10, RadioButton11, RadioButton12})
    r->SetChecked(false);
  for (TRadioButton* r : {RadioButton2, RadioButton3, RadioButton7, RadioButton8}) r->SetEnabled(false);
  // With no choice left there is nothing to calculate. Picking RadioButton1, 4, 5 or 6 enables the
  // button again.
  SpeedButton3->SetEnabled(false);
  LabelAvisoDifal->SetCaption("");
  Avancar(false);
}

namespace {

using Form = TVendasCalcularNFeForm1;

// The page's options and boxes as the calculation reads them.
PaginaCalculoNFe PaginaDaTela(const Form& f) {
  // A snapshot: the texts go as typed, unparsed, and the calculation never touches the controls.
  // SpeedButton3Click keeps it to compare with the page the run returns. Edit9 and Edit10 are
  // absent because they are results of the substitution.
  PaginaCalculoNFe p;
  p.RadioButton1 = f.RadioButton1->Checked();
  p.RadioButton4 = f.RadioButton4->Checked();
  p.RadioButton5 = f.RadioButton5->Checked();
  p.RadioButton6 = f.RadioButton6->Checked();
  p.RadioButton7 = f.RadioButton7->Checked();
  p.RadioButton8 = f.RadioButton8->Checked();
  p.CheckBox1 = f.CheckBox1->Checked();
  p.CheckBox5 = f.CheckBox5->Checked();
  p.CheckBox7 = f.CheckBox7->Checked();
  p.CheckBox8 = f.CheckBox8->Checked();
  p.CheckBox9 = f.CheckBox9->Checked();
  p.CheckBox10 = f.CheckBox10->Checked();
  p.CheckBox11 = f.CheckBox11->Checked();
  p.CheckBox14 = f.CheckBox14->Checked();
  p.Edit7 = f.Edit7->Text();
  p.Edit8 = f.Edit8->Text();
  p.Edit11 = f.Edit11->Text();
  p.Edit13 = f.Edit13->Text();
  p.Edit14 = f.Edit14->Text();
  p.Edit15 = f.Edit15->Text();
  p.Edit16 = f.Edit16->Text();
  p.Edit17 = f.Edit17->Text();
  p.Edit18 = f.Edit18->Text();
  p.Edit19 = f.Edit19->Text();
  return p;
}

// The totals of the recomputation the calculation only rounds, in the order
// of `TotaisCalculoNFe::OutrosTotais`.
constexpr double vendas::TotaisVenda::* kSoArredondados[] = {
    &vendas::TotaisVenda::TotalBaseIPIVenda,           &vendas::TotaisVenda::TotalBaseICMSRedLiquidaVenda,
    &vendas::TotaisVenda::TotalBaseICMSRedArtigosVenda, &vendas::TotaisVenda::TotalPISVenda,
    &vendas::TotaisVenda::TotalCOFINSVenda,            &vendas::TotaisVenda::TotalPISISSQNVenda,
    &vendas::TotaisVenda::TotalCOFINSISSQNVenda,       &vendas::TotaisVenda::TotalServicosISSQNVenda,
    &vendas::TotaisVenda::TotalISSQNVenda,
};

// The running totals of the sale in progress.
TotaisCalculoNFe TotaisDaVenda(const vendas::TotaisVenda& tv) {
  // MostraTotais writes these same pairs back, and some names differ on the two sides, such as
  // TotalIPIBaseRedVenda and TotalIPINaBaseReduzidaVenda. A total added here needs its counterpart
  // there.
  TotaisCalculoNFe t;
  t.TotalProdutosVenda = D(tv.TotalProdutosVenda);
  t.TotalServicosVenda = D(tv.TotalServicosVenda);
  t.TotalBaseICMSVenda = D(tv.TotalBaseICMSVenda);
  t.TotalICMSVenda = D(tv.TotalICMSVenda);
  t.TotalIPIVenda = D(tv.TotalIPIVenda);
  t.TotalIPIBaseRedVenda = D(tv.TotalIPINaBaseReduzidaVenda);
  t.TotalDescontoVenda = D(tv.TotalDescontoItensVenda);
  t.TotalSemFaturamentoVenda = D(tv.TotalCFOPSemFinanceiroVenda);
  t.ValorItensCSOSN101 = D(tv.TotalBaseCSOSN101Venda);
  t.ValorItensCSOSN201 = D(tv.TotalBaseCSOSN201Venda);
  t.TotalNFVenda = D(tv.TotalNotaVenda);
  t.MaiorValorItem = D(tv.MaiorValorItemVenda);
  // The position in the table is the only key: OutrosTotais[0] is TotalBaseIPIVenda and the last
  // is TotalISSQNVenda. MostraTotais walks the same table, so a new entry is carried both ways.
  for (double vendas::TotaisVenda::* m : kSoArredondados) t.OutrosTotais.push_back(D(tv.*m));
  return t;
}

ItemST ItemSTDaLinha(const vendas::ItemVendaTMP& i) {
  ItemST st;
  st.NumeroLanc = i.NumeroLanc;
  st.NCM = i.NCM;
  st.CodSitTrib = i.CodSitTrib;
  st.ValorTotalItem = D(i.ValorTotalItem);
  st.AliquotaDescVenda = D(i.AliquotaDescVenda);
  st.ValorUnitItem = D(i.ValorUnitItem);
  st.Quantidade = D(i.Quantidade);
  st.ValorIPIVenda = D(i.ValorIPIVenda);
  st.AliquotaIPIVenda = D(i.AliquotaIPIVenda);
  st.AliquotaICMSVenda = D(i.AliquotaICMSVenda);
  st.ValorICMSVenda = D(i.ValorICMSVenda);
  st.AliquotaICMSRedVenda = D(i.AliquotaICMSRedVenda);
  st.ValorICMSRedVenda = D(i.ValorICMSRedVenda);
  st.AliquotaFCP = D(i.AliquotaFCP);
  return st;
}

// Each work line as the plain, the import and the substitution steps read it.
void ItensDoCalculo(EntradaCalculoNFe& e, const std::vector<vendas::ItemVendaTMP>& linhas) {
  // Each work line adds exactly one element to each of the three lists, without filtering. Index k
  // therefore means the same line everywhere, and DevolveLinhas depends on it.
  for (const vendas::ItemVendaTMP& i : linhas) {
    e.itens.push_back({D(i.ValorTotalItem), D(i.AliquotaDescVenda), D(i.ValorIPIVenda), D(i.AliquotaIPIVenda),
                       D(i.AliquotaICMSVenda), D(i.AliquotaICMSRedVenda), D(i.ValorFreteItem)});
    ImportItem ii;
    ii.ValorTotalItem = D(i.ValorTotalItem);
    ii.AliquotaIPIVenda = D(i.AliquotaIPIVenda);
    ii.ValorIPIVenda = D(i.ValorIPIVenda);
    ii.ValorII_Imp = D(i.ValorII_Imp);
    ii.ValorPIS_Imp = D(i.ValorPIS_Imp);
    ii.ValorCofins_Imp = D(i.ValorCofins_Imp);
    ii.ValorSiscomex_Imp = D(i.ValorSiscomex_Imp);
    ii.ValorTransporte_Imp = D(i.ValorTransporte_Imp);
    e.itens_importacao.push_back(ii);
    e.itens_st.push_back(ItemSTDaLinha(i));
  }
}

// The import options and the substitution's mode and options.
void OpcoesDoCalculo(const Form& f, const vendas::TelaVenda& tela, EntradaCalculoNFe& e) {
  e.opcoes_importacao.ReducaoICMS = f.CheckBox4->Checked();
  e.opcoes_importacao.SuspensaoICMS = f.CheckBox5->Checked();
  e.opcoes_importacao.UsarCIF = f.CheckBox12->Checked();
  e.opcoes_importacao.UsarCIFMaisIIBaseIPI = f.CheckBox13->Checked();
  e.opcoes_importacao.ImportacaoExpressa = f.CheckBoxImportacaoExpressa->Checked();
  OpcoesST& o = e.opcoes_st;
  // The first checked button from the top wins, and none means the ordinary mode.
  o.modo = f.RadioButton9->Checked()    ? ModoST::kDiferencialAliquota
           : f.RadioButton10->Checked() ? ModoST::kEstimativaSimplificada
           : f.RadioButton11->Checked() ? ModoST::kOutroEstadoRevenda
           : f.RadioButton12->Checked() ? ModoST::kDifalBaseDupla
                                        : ModoST::kOrdinaria;
  o.NotaInteira = f.CheckBox14->Checked();
  o.IncluirDespesas = f.CheckBox16->Checked();
  o.Complemento = tela.Cliente.ComplementoICMSIPI;
  // RecNo counts from 1 and LinhaCursor from 0, so record 3 becomes 2. With a closed or empty grid
  // the option keeps its default; the test for > 0 also stops the subtraction from wrapping in an
  // unsigned size_t.
  if (db::Dataset* ds = f.DataSource1->DataSet(); ds && ds->Active() && ds->RecNo() > 0) {
    o.LinhaCursor = static_cast<size_t>(ds->RecNo() - 1);
  }
  o.AliquotaCredSN = CampoEmpresaPorColuna("AliquotaCredSN");
}

// What the run computed goes back to the work table, whatever its end.
void DevolveLinhas(db::Connection& w, std::vector<vendas::ItemVendaTMP>& linhas, const ResultadoCalculoNFe& r,
                   bool nota_inteira) {
  // Results are matched to lines by index, so `linhas` must not be sorted or filtered between
  // ItensDoCalculo and this loop. It is changed in place, and the later DIFAL steps read the
  // updated values.
  for (size_t k = 0; k < linhas.size(); ++k) {
    vendas::ItemVendaTMP& i = linhas[k];
    if (r.importacao) {
      i.BaseCalcICMS_Imp = r.itens_importacao[k].BaseCalcICMS_Imp.ToDouble();
      i.ValorICMS_Imp = r.itens_importacao[k].ValorICMS_Imp.ToDouble();
      i.ValorIPIVenda = r.itens_importacao[k].ValorIPIVenda.ToDouble();
    }
    if (r.st) {
      i.AliquotaICMSST = r.itens_st[k].AliquotaICMSST.ToDouble();
      i.BaseICMSST = r.itens_st[k].BaseICMSST.ToDouble();
      i.ValorICMSST = r.itens_st[k].ValorICMSST.ToDouble();
      // Only the whole-note option (CheckBox14) lets the substitution replace the item's own ICMS;
      // otherwise the line keeps the value it had.
      if (nota_inteira) i.ValorICMSVenda = r.itens_st[k].ValorICMSVenda.ToDouble();
    }
  }
  // A run with neither import nor substitution changed no line, so there is no need to write the
  // table.
  if (!r.importacao && !r.st) return;
  // All lines are stored together or not at all. On failure the rollback runs only if a
  // transaction is still open, and the exception goes on, so SpeedButton3Click stops before it
  // remembers rates or shows totals.
  w.StartTransaction();
  try {
    vendas::GravarItensTMP(w, linhas);
    w.Commit();
  } catch (...) {
    if (w.InTransaction()) w.Rollback();
    throw;
  }
  // The rows were written through the connection. An open dataset would go on showing the old
  // values without this refresh.
  if (MD_SQLite && MD_SQLite->TbVendasItensTMP->Active()) MD_SQLite->TbVendasItensTMP->Refresh();
}

// What the run remembers for the next sales: the IVA of each NCM towards
// the client's state that the row pass reached, and, when the run went to
// its end, each item's IPI rate under its NCM.
void MemorizaTaxas(const Form& f, const ResultadoCalculoNFe& r, const ClienteCalculoNFe& cliente) {
  // Rates are remembered only from a substitution that really ran and only with the main database
  // connected. Being offline is no error here; the rates are simply not kept.
  if (!f.RadioButton5->Checked() || !Banco() || !r.st) return;
  std::vector<std::pair<std::string, std::string>> ivas;
  for (const MemoriaTaxa& m : r.st->ivas) ivas.emplace_back(m.NCM, m.Aliquota);
  MemorizaIVA(*Banco(), ivas, cliente.UF_NF);
  // The IVA rates above are stored even when the run stopped halfway, because the user has already
  // supplied them. The IPI rates need a run that reached its end.
  if (!r.st->concluido) return;
  std::vector<std::pair<std::string, double>> ipis;
  for (const MemoriaTaxa& m : r.st->ipis) ipis.emplace_back(text::TrimRight(m.NCM), DecimalNumber::Parse(m.Aliquota).ToDouble());
  MemorizaIPI(*Banco(), ipis);
}

// The substitution's lines and boxes, and the import's boxes.
void MostraSTEImportacao(Form& f, db::Connection& w, std::vector<LinhaSTTabela>& linhas_st,
                         const ResultadoCalculoNFe& r) {
  if (r.st) {
    // Only the inner `linha` is replaced, so the other fields of each table row stay as read. The
    // double limit covers a run that returned fewer lines than it was given.
    for (size_t k = 0; k < linhas_st.size() && k < r.linhas_st.size(); ++k) linhas_st[k].linha = r.linhas_st[k];
    GravaLinhasST(w, linhas_st);
    if (db::Dataset* ds = f.DataSource1->DataSet(); ds && ds->Active()) ds->Refresh();
    // A run the substitution ended (a missing rate) changes no total: the ST
    // boxes keep what they showed.
    if (r.st->concluido) {
      f.Edit9->SetText(r.st->Edit9);
      f.Edit10->SetText(r.st->Edit10);
    }
  }
  if (r.importacao) {
    f.Edit1->SetText(r.importacao->Edit1);
    f.Edit2->SetText(r.importacao->Edit2);
    f.Edit3->SetText(r.importacao->Edit3);
    f.Edit4->SetText(r.importacao->Edit4);
    f.Edit5->SetText(r.importacao->Edit5);
    f.Edit6->SetText(r.importacao->Edit6);
    f.Edit16->SetText(r.importacao->Edit16);
  }
}

// The boxes a run stopped by an error had written: those whose text it
// changed.
void MostraCaixasEscritas(Form& f, const PaginaCalculoNFe& antes, const PaginaCalculoNFe& depois) {
  // Pairs each box with its field in the page structure, so that one loop can compare the page
  // before and after the run.
  const std::pair<TEdit*, std::string PaginaCalculoNFe::*> caixas[] = {
      {f.Edit7, &PaginaCalculoNFe::Edit7},   {f.Edit8, &PaginaCalculoNFe::Edit8},
      {f.Edit11, &PaginaCalculoNFe::Edit11}, {f.Edit13, &PaginaCalculoNFe::Edit13},
      {f.Edit16, &PaginaCalculoNFe::Edit16}, {f.Edit17, &PaginaCalculoNFe::Edit17},
  };
  for (const auto& [caixa, campo] : caixas) {
    // A box is rewritten only if the run changed its text. If Edit7 held 100,00 before and after,
    // it is left alone, while an Edit8 that went from 80,00 to 90,00 shows 90,00.
    if (depois.*campo != antes.*campo) caixa->SetText(depois.*campo);
  }
}

// The boxes and the sale's totals of a complete run.
void MostraTotais(Form& f, const ResultadoCalculoNFe& r) {
  const PaginaCalculoNFe& s = r.pagina;
  f.Edit7->SetText(s.Edit7);
  f.Edit8->SetText(s.Edit8);
  f.Edit11->SetText(s.Edit11);
  f.Edit13->SetText(s.Edit13);
  f.Edit17->SetText(s.Edit17);
  f.Edit18->SetText(s.Edit18);
  f.Edit19->SetText(s.Edit19);
  vendas::TotaisVenda& tw = vendas::VendaAtual.Totais;
  tw.TotalProdutosVenda = r.totais.TotalProdutosVenda.ToDouble();
  tw.TotalServicosVenda = r.totais.TotalServicosVenda.ToDouble();
  tw.TotalBaseICMSVenda = r.totais.TotalBaseICMSVenda.ToDouble();
  tw.TotalICMSVenda = r.totais.TotalICMSVenda.ToDouble();
  tw.TotalIPIVenda = r.totais.TotalIPIVenda.ToDouble();
  tw.TotalDescontoItensVenda = r.totais.TotalDescontoVenda.ToDouble();
  tw.TotalBaseCSOSN101Venda = r.totais.ValorItensCSOSN101.ToDouble();
  tw.TotalBaseCSOSN201Venda = r.totais.ValorItensCSOSN201.ToDouble();
  tw.TotalNotaVenda = r.totais.TotalNFVenda.ToDouble();
  tw.TotalIPINaBaseReduzidaVenda = r.totais.TotalIPIBaseRedVenda.ToDouble();
  tw.TotalCFOPSemFinanceiroVenda = r.totais.TotalSemFaturamentoVenda.ToDouble();
  tw.MaiorValorItemVenda = r.totais.MaiorValorItem.ToDouble();
  // Stops at the shorter of the two lists, so a result with fewer totals leaves the remaining ones
  // of the sale as they were.
  for (size_t k = 0; k < std::size(kSoArredondados) && k < r.totais.OutrosTotais.size(); ++k) {
    tw.*kSoArredondados[k] = r.totais.OutrosTotais[k].ToDouble();
  }
  // The substitution's totals and the amount to invoice are fields of VendaAtual itself, not of
  // its Totais. The reset handlers clear these same three.
  vendas::VendaAtual.TotalICMSSTVenda = r.totais.TotalICMSSTVenda.ToDouble();
  vendas::VendaAtual.TotalBaseICMSSTVenda = r.totais.TotalBaseICMSSTVenda.ToDouble();
  vendas::VendaAtual.ValorFaturarVenda = r.totais.ValorBrutoFaturar.ToDouble();
  // The run can return another freight per item than the one it started with. It is kept because
  // PreencheCaixas shows it the next time a calculation is chosen.
  f.FretePorItem = r.FretePorItem;
  f.TextoAliquotaICMS = r.TextoAliquotaICMS;
  // Comes after the results are written, so it fills only the boxes that neither the user nor the
  // run gave a value.
  for (TEdit* b : {f.Edit10, f.Edit13, f.Edit14, f.Edit15, f.Edit16}) {
    if (b->Text().empty()) b->SetText("0,00");
  }
}

// The DIFAL of the CST 00 lines for a final consumer without a state
// registration (CheckBox15). The rows of the last run go first, so that an
// error of this run (an internal rate of 100) leaves none of them behind for
// the NF-e.
void CalculaDifal(Form& f, db::Connection& w, const std::vector<vendas::ItemVendaTMP>& linhas,
                  const ClienteCalculoNFe& cliente) {
  // Looks only at the first character of the indicator, so "9-NÃO CONTRIBUINTE" passes and a text
  // starting with 1 does not. The empty test must stand before the [0].
  if (!f.CheckBox15->Checked() || cliente.IndInscEstadual.empty() || cliente.IndInscEstadual[0] != '9') return;
  try {
    GravaLinhasDifal(w, {});
    // Has to run before the calculation below, which reads AliquotaInternaDestino from the sale in
    // progress.
    vendas::Chama(vendas::Slots().AliquotaICMSPorUFOrigem);
    std::vector<DifalItem> itens;
    for (const vendas::ItemVendaTMP& i : linhas) {
      itens.push_back({i.NumeroLanc, i.CodGrupo, i.CodProduto, i.CodSitTrib, D(i.AliquotaICMSVenda),
                       D(i.ValorTotalItem)});
    }
    DifalResult d = CalcularDifalCST00(itens, D(vendas::VendaAtual.Aliquotas.AliquotaInternaDestino));
    GravaLinhasDifal(w, d.rows);
    // Replaces the ICMS base and amount that MostraTotais has just shown and stored, so this step
    // must follow it; in the other order the DIFAL totals would be lost.
    f.Edit7->SetText(d.Edit7);
    f.Edit8->SetText(d.Edit8);
    vendas::TotaisVenda& tw = vendas::VendaAtual.Totais;
    tw.TotalBaseICMSVenda = d.TotalBaseICMSVenda.ToDouble();
    tw.TotalICMSVenda = d.TotalICMSVenda.ToDouble();
  } catch (const std::exception& ex) {
    // Turns any standard exception into the application's own type with the same text. It leaves
    // SpeedButton3Click before Avancar(true), so a failed DIFAL does not open the next page.
    throw Exception(ex.what());
  }
}

}  // namespace

// Runs the calculation in a fixed order: recompute, read, calculate, store, show. Each early
// return leaves before Avancar(true).
void TVendasCalcularNFeForm1::SpeedButton3Click() {
  db::Connection* w = Work();
  // Nothing to calculate while the item work table is closed.
  if (!w || !MD_SQLite->TbVendasItensTMP || !MD_SQLite->TbVendasItensTMP->Active()) return;
  // The substitution depends on whether the goods go to final use or to resale, so one of the two
  // must be chosen before anything is recomputed or written.
  if (RadioButton5->Checked() && !RadioButton7->Checked() && !RadioButton8->Checked()) {
    ShowMessage(kSelecioneDestinoST);
    return;
  }
  OrigemChamada = "VLP";
  // Static, so one prompter serves all runs and the reference below stays valid. A function set in
  // Perguntas takes its place and can answer the questions without dialogs.
  static DialogPrompter dialogos;
  Prompter& perguntas = Perguntas ? Perguntas() : dialogos;
  const vendas::TelaVenda tela = Tela();
  const ClienteCalculoNFe cliente = Cliente();

  Recalcula();  // step 1 of the calculation
  // Ends an edit still open in the grid, posting a changed row. Without it a rate just typed would
  // not be in the table LeLinhasST reads two lines below.
  if (db::Dataset* t = DataSource1->DataSet(); t && t->Active()) t->CheckBrowseMode();
  // Read after Recalcula, so the lines carry the recomputed values that also went into the totals.
  std::vector<vendas::ItemVendaTMP> linhas = vendas::LerItensTMP(*w);
  std::vector<LinhaSTTabela> linhas_st = LeLinhasST(*w);

  EntradaCalculoNFe e;
  e.pagina = PaginaDaTela(*this);
  e.venda.Importacao = tela.Cliente.Importacao;
  e.venda.Exportacao = tela.Cliente.Exportacao;
  e.venda.DesonerarICMS = cliente.DesonerarICMS;
  e.venda.AliquotaICMSCliente = cliente.AliquotaICMS;
  e.totais = TotaisDaVenda(vendas::VendaAtual.Totais);
  ItensDoCalculo(e, linhas);
  for (const LinhaSTTabela& l : linhas_st) e.linhas_st.push_back(l.linha);
  OpcoesDoCalculo(*this, tela, e);

  // An error inside the run comes back in r.erro instead of being thrown. That lets the three
  // calls below store and show what was computed before the stop.
  const ResultadoCalculoNFe r = CalcularNFe(e, perguntas);
  DevolveLinhas(*w, linhas, r, e.opcoes_st.NotaInteira);
  MemorizaTaxas(*this, r, cliente);
  MostraSTEImportacao(*this, *w, linhas_st, r);
  if (r.erro) {
    // The boxes the run had written before the error keep what it wrote; the
    // error box tells the rest.
    MostraCaixasEscritas(*this, e.pagina, r.pagina);
    // Throws the original exception again, but only after the partial results are in place.
    std::rethrow_exception(r.erro);
  }
  if (!r.concluido) return;  // the sub-calculation told the user why
  MostraTotais(*this, r);
  // The DIFAL comes after MostraTotais, whose boxes and totals it overwrites, and the notice after
  // both. The advance button opens last, so an exception in any of these steps leaves it unopened
  // by this run.
  CalculaDifal(*this, *w, linhas, cliente);
  AvisoDifal(linhas, cliente);
  Avancar(true);
}

void TVendasCalcularNFeForm1::AvisoDifal(const std::vector<vendas::ItemVendaTMP>& linhas,
                                         const ClienteCalculoNFe& cliente) {
  // Cleared first because several returns follow; the notice of an earlier run must not stay under
  // a sale it does not fit.
  LabelAvisoDifal->SetCaption("");
  // The NF-e writes the group of the destination state for a final consumer
  // who pays no ICMS, on the lines leaving the state: with the Simples when
  // the company taxes its DIFAL, otherwise on the lines with ICMS.
  if (!(RadioButton1->Checked() || RadioButton7->Checked()) || cliente.IndInscEstadual != "9-NÃO CONTRIBUINTE" ||
      !MD || !MD->ZConnection1)
    return;
  // With CRTEmpresa 1 the line's ICMS value is not looked at below. Instead, field 82 of the
  // company's pipe-separated text must be exactly "True" for the notice to be considered.
  const bool simples = CRTEmpresa == 1;
  if (simples && ExtraiCampo(82, "|", TextoEmpresa) != "True") return;
  // One matching line is enough. The CFOP must start with 6: "6102" counts, "5102" does not, and
  // an empty code fails without an error. Outside the Simples the line must also have ICMS above
  // zero, using the values the run just returned.
  const bool difal = std::any_of(linhas.begin(), linhas.end(), [simples](const vendas::ItemVendaTMP& i) {
    return i.CFOP.rfind('6', 0) == 0 && (simples || i.ValorICMSVenda > 0);
  });
  if (!difal) return;
  // Only the state and the registration indicator are filled in; the other fields of this
  // temporary client keep their defaults.
  vendas::ClienteVenda c;
  c.UF_NF = cliente.UF_NF;
  c.IndInscEstadual = cliente.IndInscEstadual;
  LabelAvisoDifal->SetCaption(vendas::AvisoAliquotaUFDestino(*MD->ZConnection1, c, ExtraiCampo(8, "|", TextoEmpresa),
                                                             vendas::CampoCustomizacao(21)));
}

}  // namespace quinvo::sales
