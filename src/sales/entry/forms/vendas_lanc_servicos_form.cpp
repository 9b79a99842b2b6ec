/*
 * Builds the services page in code and turns what is typed there into the totals of the sale in
 * progress, VendaAtual. FormShow resets the boxes, loads the default rate and activities from the
 * company's text and table, and reads the next document number. From then on typing in the rate or
 * the total runs Calcula, and leaving the total works out PIS and COFINS. Movimento and OnTitulo
 * have to be set before the form is shown, because FormShow reads them.
 */
#include "sales/entry/forms/vendas_lanc_servicos_form.h"

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "sales/common/sale_state.h"
#include "sales/entry/data/client_search.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;
using vendas::VendaAtual;

namespace {

// The position is the month minus one, which FormShow relies on when it selects MesTrabalho - 1:
// March (3) selects index 2.
constexpr const char* kMeses[] = {"1-JANEIRO", "2-FEVEREIRO", "3-MARÇO",    "4-ABRIL",    "5-MAIO",      "6-JUNHO",
                                  "7-JULHO",   "8-AGOSTO",    "9-SETEMBRO", "10-OUTUBRO", "11-NOVEMBRO", "12-DEZEMBRO"};

// Text that does not parse gives nullopt rather than 0, so each caller picks its own fallback.
std::optional<double> Numero(const std::string& t) { return convert::TryParseFloat(text::Trim(t)); }

// The last number of a counter column of the company's NumeroNF row + 1.
std::string Proximo(const char* sql) {
  // Reads the counter without advancing it; the number shown is reserved by nothing in this
  // function.
  db::Query q;
  q.SetConnection(MD->ZConnection1);
  q.SQL.Add(sql);
  q.ParamByName("Par0")->SetAsInteger(CodEmpresaAtual);
  q.Open();
  // A missing row or a null counter counts as 0, so the first number is "1"; a stored 41 gives
  // "42".
  const int64_t n = q.IsEmpty() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger();
  return std::to_string(n + 1);
}

}  // namespace

TVendasLancServicosForm1::TVendasLancServicosForm1(TComponent* owner)
    : ui::TForm(owner, "VendasLancServicosForm1", "Lança Serviços") {
  VendasLancServicosForm1 = this;
  SetGlobal(VendasLancServicosForm1);
  SetBorderStyle(bsNone);
  SetClientSize(900, 520);
  SetColor(RGB(249, 249, 249));
  auto rotulo = [&](const char* nome, int left, int top, const char* texto) {
    auto* l = new TLabel(this, nome, this);
    l->SetBounds(left, top, 220, 16);
    l->SetCaption(texto);
  };
  rotulo("Label1", 10, 8, "Descrição dos Serviços");
  Memo1 = new TMemo(this, "Memo1", this);
  Memo1->SetBounds(10, 26, 880, 260);
  Memo1->SetMaxLength(2000);
  rotulo("Label2", 10, 296, "CNAE");
  ComboBox1 = new TComboBox(this, "ComboBox1", this);
  ComboBox1->SetBounds(10, 314, 420, 22);
  ComboBox1->SetStyle(csDropDownList);
  rotulo("Label3", 440, 296, "Alíquota (%)");
  Edit1 = new TEdit(this, "Edit1", this);
  Edit1->SetBounds(440, 314, 140, 22);
  Edit1->SetMaxLength(120);
  rotulo("Label4", 590, 296, "Valor Total da Nota (R$)");
  Edit2 = new TEdit(this, "Edit2", this);
  Edit2->SetBounds(590, 314, 140, 22);
  Edit2->SetMaxLength(120);
  rotulo("Label5", 740, 296, "Valor Total de ISS (R$)");
  Edit3 = new TEdit(this, "Edit3", this);
  Edit3->SetBounds(740, 314, 150, 22);
  // Read-only because the ISS is derived: Calcula writes it from the rate and the total.
  Edit3->SetReadOnly(true);
  rotulo("Label6", 10, 346, "Competência/Mês");
  ComboBox2 = new TComboBox(this, "ComboBox2", this);
  ComboBox2->SetBounds(10, 364, 200, 22);
  ComboBox2->SetStyle(csDropDownList);
  for (const char* m : kMeses) ComboBox2->Items().Add(m);
  rotulo("Label7", 220, 346, "Competência/Ano");
  Edit4 = new TEdit(this, "Edit4", this);
  Edit4->SetBounds(220, 364, 100, 22);
  Edit4->SetNumbersOnly(true);

  ComboBox1->OnClick = [this](TObject* s) { ComboBox1Click(s); };
  Edit1->OnChange = [this](TObject* s) { Edit1Change(s); };
  Edit2->OnChange = [this](TObject* s) { Edit2Change(s); };
  Edit2->OnExit = [this](TObject* s) { Edit2Exit(s); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  Created();
}

void TVendasLancServicosForm1::ComboBox1Click(TObject*) {
  const std::string item = ComboBox1->Text();
  // Items have the form kind|CNAE|service code, so the kind is tested as a prefix; the main
  // activity has no row to look up here.
  if (item.rfind("CNAE SECUNDÁRIO", 0) != 0 || !MD) return;
  db::Query q;
  q.SetConnection(MD->ZConnection1);
  q.SQL.Add("SELECT AliquotaCodServNFSe FROM CadEmpresasCNAESecundario WHERE CodEmpresa = :Par0 AND CNAE = :Par1");
  q.ParamByName("Par0")->SetAsInteger(CodEmpresaAtual);
  // Fields count from 1: "CNAE SECUNDÁRIO|123|45" gives "123", which must match the CNAE as stored
  // in the table.
  q.ParamByName("Par1")->SetAsString(ExtraiCampo(2, "|", item));
  q.Open();
  if (!q.IsEmpty()) Edit1->SetText(q.Fields(0)->AsString());
}

void TVendasLancServicosForm1::Edit1Change(TObject*) {
  // The focus test separates typing from texts set by code: when FormShow fills the box without
  // focus, the sale's totals are not recalculated.
  if (Edit1->Focused()) Calcula(true);
}

void TVendasLancServicosForm1::Edit2Change(TObject*) {
  if (Edit2->Focused()) Calcula(false);
}

void TVendasLancServicosForm1::Edit2Exit(TObject*) {
  if (Edit2->Text().empty()) return;
  const double t = Numero(Edit2->Text()).value_or(0);
  // A filled rate that is not a number stops with the converter's error.
  auto taxa = [](int campo) {
    // Fields 63 and 64 of the company's text are the PIS and COFINS percentages; a blank or
    // negative rate counts as 0.
    const std::string v = text::Trim(ExtraiCampo(campo, "|", TextoEmpresa));
    const double r = v.empty() ? 0 : convert::ParseFloat(v, "Alíquota");
    return r > 0 ? r : 0;
  };
  // The sale's own PIS and COFINS totals: the NFS-e header stores them.
  VendaAtual.Totais.TotalPISVenda = t * taxa(63) / 100;
  // The rates are percentages of the note total: 3 on a total of 1000 gives 30.
  VendaAtual.Totais.TotalCOFINSVenda = t * taxa(64) / 100;
}

void TVendasLancServicosForm1::FormCreate(TObject*) {
  core::AplicaTemaFormulario(this);
}

void TVendasLancServicosForm1::FormShow(TObject*) {
  const Date hoje = HojeVenda();
  // The working year and month are stored in the sale first, and the two competence boxes are then
  // filled from them.
  VendaAtual.AnoTrabalho = hoje.year;
  VendaAtual.MesTrabalho = hoje.month;
  Memo1->SetText("");
  Edit2->SetText("");
  Edit3->SetText("");
  Edit1->SetText(ExtraiCampo(61, "|", TextoEmpresa));
  Edit4->SetText(std::to_string(VendaAtual.AnoTrabalho));
  ComboBox2->SetItemIndex(VendaAtual.MesTrabalho - 1);
  // The list is rebuilt on each show; without the clear the activities would pile up as
  // duplicates.
  ComboBox1->Items().Clear();
  // The main activity goes in first, so index 0 selects it below.
  ComboBox1->Items().Add("CNAE PRINCIPAL|" + ExtraiCampo(7, "|", TextoEmpresa) + "|" +
                         ExtraiCampo(60, "|", TextoEmpresa));
  if (MD) {
    db::Query q;
    q.SetConnection(MD->ZConnection1);
    q.SQL.Add("SELECT CNAE, CodigoServico FROM CadEmpresasCNAESecundario WHERE CodEmpresa = :Par0");
    q.ParamByName("Par0")->SetAsInteger(CodEmpresaAtual);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      ComboBox1->Items().Add("CNAE SECUNDÁRIO|" + text::Trim(q.Fields(0)->AsString()) + "|" +
                             text::Trim(q.Fields(1)->AsString()));
    ComboBox1->SetItemIndex(0);
    std::string rotulo;
    if (Movimento == "NFSe Nacional") {
      VendaAtual.NumeroDocumentoVenda = Proximo("SELECT NumeroNFSeNacional FROM NumeroNF WHERE CodEmpresa = :Par0");
      rotulo = " | N° NF: " + VendaAtual.NumeroDocumentoVenda +
               " | N° DPS: " + Proximo("SELECT NumeroDPS FROM CadEmpresasNFSeNacional WHERE CodEmpresa = :Par0");
    } else {
      VendaAtual.NumeroDocumentoVenda = Proximo("SELECT NumeroNFSe FROM NumeroNF WHERE CodEmpresa = :Par0");
      // The company's text holds the last RPS number; one that cannot be read counts as 0, and the
      // label then shows 1.
      const auto rps = convert::TryParseInteger(text::Trim(ExtraiCampo(57, "|", TextoEmpresa))).value_or(0);
      rotulo = " | N° NF: " + VendaAtual.NumeroDocumentoVenda + " | N° RPS: " + std::to_string(rps + 1);
    }
    if (OnTitulo) OnTitulo(rotulo);
  }
  SetWindowState(wsNormal);
  if (Memo1->CanFocus()) Memo1->SetFocus();
}

// Recomputes the ISS and stores both sale totals from the total box. The flag tells which box was
// typed in, and it decides the fallback for an unreadable rate (1 from the rate box, 0 from the
// total box) and how the ISS is written out.
void TVendasLancServicosForm1::Calcula(bool pela_aliquota) {
  const double t = Numero(Edit2->Text()).value_or(0);
  const double taxa = Numero(Edit1->Text()).value_or(pela_aliquota ? 1 : 0);
  VendaAtual.TotalGeralVenda = t;
  VendaAtual.ValorFaturarVenda = t;
  // A rate of 5 on a total of 200 gives an ISS of 10.
  const double iss = taxa * t / 100;
  VendaAtual.Totais.TotalISSQNVenda = iss;
  // Rounding touches the displayed text alone; TotalISSQNVenda keeps the unrounded value.
  Edit3->SetText(pela_aliquota ? convert::FormatFloat(iss) : ArredondaTexto(convert::FormatFloat(iss)));
}

}  // namespace quinvo::sales::entry
