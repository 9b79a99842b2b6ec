/*
 * Builds the print menu of the consumption control and turns its choices into a report. The
 * constructor creates one filter group for each kind from the table in Filtros, then MostraTipo
 * leaves a single group visible with its sort captions, and Limpa empties the choices on show and
 * on F7. SpeedButton1Click collects period, filters and sort number, has LeRelatorio fetch the
 * rows through md_->ZQuery1 and passes them to ComponheConsumo with RDprint2. The number behind
 * Consumo indexes GroupBox, kGrupos, Filtros and kOrdens alike, so these must stay in the same
 * order as the kinds.
 */
#include "editions/obrelta/forms/ctrl_consumo_menu_imp_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "editions/obrelta/consumption_report.h"
#include "editions/obrelta/data/consumption_data.h"
#include "editions/obrelta/forms/edition_boxes.h"
#include "platform/base/convert.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/ui/dialogs.h"

namespace quinvo::editions::obrelta {

using namespace quinvo::ui;

namespace {

// Built through the registry, the form starts on meals and with the default connection.
const core::ModuleRegistration kRegistro{"TCtrlConsumoMenuImpForm1", [](TComponent* o) {
                                           return new TCtrlConsumoMenuImpForm1(o, Consumo::Refeicoes);
                                         }};

// A filter of a kind: the lookup (or combo) number, caption, the edition
// module's list it offers (the consumption control's own), and the entry
// column it filters.
struct Filtro {
  char tipo;  // 'L' lookup, 'C' combo
  int numero;
  const char* rotulo;
  // A pointer to a member of the module, not to a data source: the constructor resolves it with
  // md_->*lista, so this static table needs no module to exist. Null for combos, whose items are
  // fixed.
  db::DataSource* system_tools::TMD_Obrelta::*lista;
  // The key field is what the filter compares; `mostra` is only what the list displays.
  const char* chave;
  const char* mostra;
  const char* coluna;
};
using M = system_tools::TMD_Obrelta;

// The outer index is the kind. `numero` runs on across the kinds because it is the index into
// DBLookupComboBox and the end of the control's name: an 11th lookup needs a larger array and a
// longer loop in Limpa.
const std::vector<std::vector<Filtro>>& Filtros() {
  static const std::vector<std::vector<Filtro>> f = {
      {{'L', 1, "Funcionário", &M::DS_TbCadFuncionarios_Ref, "CodFuncionario", "Nome", "CodFuncionario"},
       {'L', 2, "Restaurante", &M::DS_TbCadFornecedores_Ref, "CodFornecedor", "Nome", "CodFornecedor"},
       {'C', 1, "Refeição", nullptr, nullptr, nullptr, "Refeicao"}},
      {{'L', 3, "Placa Veículo", &M::DS_TbCadVeiculos, "Placa", "Placa", "PlacaVeiculo"},
       {'L', 4, "Funcionário - Condutor", &M::DS_TbCadFuncionarios_Comb, "CodFuncionario", "Nome", "CodFuncionario"},
       {'C', 2, "Tipo Combustível", nullptr, nullptr, nullptr, "TipoCombustivel"},
       {'L', 5, "Posto", &M::DS_TbCadFornecedores_Comb, "CodFornecedor", "Nome", "CodFornecedor"}},
      {{'L', 6, "Coordenador", &M::DS_TbCadFuncionarios_Tel, "CodFuncionario", "Nome", "CodFuncionario"}},
      {{'L', 7, "Placa Veículo", &M::DS_TbCadVeiculos, "Placa", "Placa", "PlacaVeiculo"},
       {'L', 8, "Funcionário - Condutor", &M::DS_QyCadFuncionarios_Manut, "CodFuncionario", "Nome", "CodFuncionario"},
       {'L', 9, "Oficina", &M::DS_QyCadFornecedores_Manut, "CodFornecedor", "Nome", "CodFornecedor"}},
      {{'L', 10, "Coordenador", &M::DS_QyCadFuncionarios_Desp, "CodFuncionario", "Nome", "CodFuncionario"}},
  };
  return f;
}

const char* const kGrupos[] = {"SELECIONE UMA OPÇÃO DE FILTRO - REFEIÇÕES", "SELECIONE UMA OPÇÃO DE FILTRO - COMBUSTÍVEIS",
                               "SELECIONE UMA OPÇÃO DE FILTRO - TELEFONES", "SELECIONE UMA OPÇÃO DE FILTRO - MANUTENÇÕES",
                               "SELECIONE UMA OPÇÃO DE FILTRO - DESPESAS GERAIS"};
// The position is the sort number: for meals "Restaurante" is entry 2, shown on RadioButton[3],
// and LeRelatorio receives 3. Reordering captions alone would label the sorts wrongly, and a sixth
// entry would have no button.
const std::vector<std::vector<const char*>> kOrdens = {
    {"Data", "Funcionário", "Restaurante", "Refeição"},
    {"Data", "Placa Veículo", "Funcionário - Condutor", "Tipo Combustível", "Posto"},
    {"Coordenador", "Data"},
    {"Data", "Placa Veículo", "Funcionário - Condutor", "Oficina"},
    {"Data", "Funcionário - Coordenador"}};

}  // namespace

// conn_ is declared before md_ and so is set first; a module created here, when no global one is
// loaded, already gets the right connection and belongs to the form.
TCtrlConsumoMenuImpForm1::TCtrlConsumoMenuImpForm1(TComponent* owner, Consumo tipo, db::Connection* conexao)
    : TForm(owner, "CtrlConsumoMenuImpForm1", "Menu Impressão"),
      tipo_(tipo),
      conn_(conexao ? conexao : (MD ? MD->ZConnection1 : nullptr)),
      md_(system_tools::MD_Obrelta ? system_tools::MD_Obrelta : new system_tools::TMD_Obrelta(this, conn_)) {
  CtrlConsumoMenuImpForm1 = this;
  SetGlobal(CtrlConsumoMenuImpForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(720, 300);
  // Lets the form see F7 before the box that has the focus.
  SetKeyPreview(true);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Imprimir", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1", this);
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  // Passed by reference through every Caixa call, so the label names stay unique across the
  // groups.
  int n = 1;
  MaskEdit1 = Caixa<TMaskEdit>(this, corpo, "MaskEdit1", "Período de", 8, 8, 90, n);
  MaskEdit2 = Caixa<TMaskEdit>(this, corpo, "MaskEdit2", "até", 106, 8, 90, n);
  // The 1 keeps the slashes in the text and "_" stands for a blank, which gives the "__/__/____"
  // that DataVazia looks for.
  for (TMaskEdit* m : {MaskEdit1, MaskEdit2}) m->SetEditMask("!99/99/0000;1;_");
  // The five groups lie on the same spot, as only one is visible at a time.
  for (size_t g = 0; g < 5; ++g) {
    GroupBox[g] = new TGroupBox(this, "GroupBox" + std::to_string(g + 1), corpo);
    GroupBox[g]->SetBounds(8, 56, 704, 70);
    GroupBox[g]->SetCaption(kGrupos[g]);
    int left = 8;
    for (const Filtro& f : Filtros()[g]) {
      const std::string num = std::to_string(f.numero);
      if (f.tipo == 'L') {
        auto* b = Caixa<TDBLookupComboBox>(this, GroupBox[g], "DBLookupComboBox" + num, f.rotulo, left, 18, 160, n);
        b->SetListSource(md_->*f.lista);
        b->SetKeyField(f.chave);
        b->SetListField(f.mostra);
        DBLookupComboBox[f.numero] = b;
      } else {
        auto* c = Caixa<TComboBox>(this, GroupBox[g], "ComboBox" + num, f.rotulo, left, 18, 160, n);
        c->SetCharCase(ecUpperCase);
        for (const char* i : f.numero == 1 ? std::vector<const char*>{"CAFÉ DA MANHÃ", "ALMOÇO", "CAFÉ DA TARDE", "JANTAR"}
                                           : std::vector<const char*>{"ÁLCOOL", "GASOLINA", "DIESEL", "ÓLEO"})
          c->Items().Add(i);
        (f.numero == 1 ? ComboBox1 : ComboBox2) = c;
      }
      // 160 for the box and 10 for the gap. The fullest row, fuels, has four boxes and ends at 8 +
      // 3 * 170 + 160 = 678, inside the 704 of the group.
      left += 170;
    }
  }
  GroupBox[5] = new TGroupBox(this, "GroupBox6", corpo);
  GroupBox[5]->SetBounds(8, 132, 704, 50);
  GroupBox[5]->SetCaption("ORDENAR POR");
  for (int i = 1; i <= 5; ++i) {
    auto* r = new TRadioButton(this, "RadioButton" + std::to_string(i), GroupBox[5]);
    r->SetBounds(8 + 138 * (i - 1), 20, 134, 22);
    RadioButton[i] = r;
  }
  // Needs the groups and the radio buttons to exist already.
  MostraTipo(tipo);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(612, 190, 100, 28);
  SpeedButton1->SetCaption("Imprimir");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  auto* status = new TPanel(this, "PanelStatus", this);
  status->SetAlign(alBottom);
  status->SetHeight(22);
  status->SetCaption("   F7 = Limpar Formulário   |");
  // The text reports' shared engine of the fiscal data module (one of the
  // form's own when that module is not loaded).
  RDprint2 = quinvo::MD_Comum && quinvo::MD_Comum->RDprint2 ? quinvo::MD_Comum->RDprint2
                                                             : new report::TRDprint(this, "RDprint2");
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F7) Limpa();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Limpa(); };
  // The query may belong to the shared module, which outlives this form, so its rows are released
  // here.
  OnClose = [this](TObject*, TCloseAction&) { md_->ZQuery1->Close(); };
  Created();
}

void TCtrlConsumoMenuImpForm1::MostraTipo(Consumo tipo) {
  tipo_ = tipo;
  for (size_t g = 0; g < 5; ++g) GroupBox[g]->SetVisible(g == static_cast<size_t>(tipo));
  const auto& ordens = kOrdens[static_cast<size_t>(tipo)];
  for (int i = 1; i <= 5; ++i) {
    // Telephones have two sort options, so buttons 3 to 5 go blank and disabled.
    const bool ha = i <= static_cast<int>(ordens.size());
    RadioButton[i]->SetCaption(ha ? ordens[static_cast<size_t>(i - 1)] : "");
    RadioButton[i]->SetEnabled(ha);
  }
}

TCtrlConsumoMenuImpForm1::~TCtrlConsumoMenuImpForm1() {
  // A newer instance may have taken over the global pointer; that one is left alone.
  if (CtrlConsumoMenuImpForm1 == this) CtrlConsumoMenuImpForm1 = nullptr;
}

void TCtrlConsumoMenuImpForm1::Limpa() {
  MaskEdit1->SetText("");
  MaskEdit2->SetText("");
  ComboBox1->SetText("");
  ComboBox2->SetText("");
  // A null key is what SpeedButton1Click takes as "no filter". The hidden groups are cleared too.
  for (int i = 1; i <= 10; ++i) DBLookupComboBox[i]->SetKeyValue(db::Value());
  for (int i = 1; i <= 5; ++i) RadioButton[i]->SetChecked(false);
  if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
}

void TCtrlConsumoMenuImpForm1::SpeedButton1Click() {
  // Only untouched dates stop here; a half-typed one goes on to ParseDate.
  if (DataVazia(MaskEdit1) || DataVazia(MaskEdit2)) {
    ShowMessage("É necessário preencher o período!");
    return;
  }
  // The kind printed is the one the print button named in TipoConsumo (the
  // kind the menu was shown for when that text names none).
  Consumo tipo = tipo_;
  // The filters below come from the row of this kind, so the visible group must be the one of the
  // kind named in TipoConsumo for the user's choices to count.
  for (Consumo c : {Consumo::Refeicoes, Consumo::Combustiveis, Consumo::Telefones, Consumo::ManutVeic, Consumo::Despesas})
    if (TipoConsumo == TipoConsumoTexto(c)) tipo = c;
  RelatorioConsumo r;
  r.tipo = tipo;
  r.de = MaskEdit1->Text();
  r.ate = MaskEdit2->Text();
  // Bad dates and query errors end in the same message. The wait window is local to the block, so
  // it is gone before the message shows.
  try {
    // The wait window stays while the query runs.
    core::TEsperaScope espera;
    const Date inicio = convert::ParseDate(r.de, "Período de");
    const Date fim = convert::ParseDate(r.ate, "até");
    std::vector<FiltroConsumo> filtros;
    // With "DIESEL" and station 12 chosen for fuels, this gives TipoCombustivel = "DIESEL" and
    // CodFornecedor = 12, joined in table order.
    for (const Filtro& f : Filtros()[static_cast<size_t>(tipo)]) {
      if (f.tipo == 'L' && !DBLookupComboBox[f.numero]->KeyValue().IsNull())
        filtros.push_back({f.coluna, DBLookupComboBox[f.numero]->KeyValue()});
      // Also picked on lookup rows, but read only when the row is a combo.
      TComboBox* c = f.numero == 1 ? ComboBox1 : ComboBox2;
      if (f.tipo == 'C' && !c->Text().empty()) filtros.push_back({f.coluna, Maiusculas(c->Text())});
    }
    // Stays 0 when no sort button is checked.
    int ordem = 0;
    for (int i = 1; i <= 5; ++i)
      if (RadioButton[i]->Checked()) ordem = i;
    r.linhas = LeRelatorio(*md_->ZQuery1, tipo, inicio, fim, filtros, ordem);
    // Only the fuel report carries odometer figures; they use the period alone, not the filters.
    if (tipo == Consumo::Combustiveis) {
      std::tie(r.km_menor, r.km_maior) = FaixaKm(*conn_, inicio, fim);
      r.km_referencia = KmReferencia(*conn_, inicio);
    }
  } catch (const std::exception&) {
    ShowMessage("Falha ao gerar o relatório!");
    return;
  }
  if (r.linhas.empty()) {
    ShowMessage("Não existem dados para exibir o relatório!");
    return;
  }
  {
    // The wait window again while the pages are composed, gone before the
    // preview opens.
    core::TEsperaScope espera;
    ComponheConsumo(*RDprint2, r);
  }
  RDprint2->Fechar();
}

}  // namespace quinvo::editions::obrelta
