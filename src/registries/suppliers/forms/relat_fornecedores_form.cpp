/*
 * Prints the supplier list from a small menu of order and filter options. The OK handler turns the
 * options into one query on the shared MD->ZQuery1, LeLinhas copies the rows into memory, Monta
 * lays them out as a landscape document, and the preview shows it. CamposRelatFornecedores ties
 * reading and layout together: both go through its pairs by position. The chosen order lives in
 * the shared setting OrdemRelatFornecedores, while Reinicia puts the controls back to their
 * starting state on showing and after a report.
 */
#include "registries/suppliers/forms/relat_fornecedores_form.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "registries/suppliers/forms/cad_fornecedores_form.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

constexpr TColor kAzul = RGB(52, 135, 255);

// Menu entry and the column it orders by.
const std::pair<const char*, const char*> kOrdens[] = {
    {"RAZÃO SOCIAL", "Nome"}, {"NOME DE FANTASIA", "Fantasia"}, {"CPF", "CPF"},         {"CNPJ", "CNPJ"},
    {"INSC. ESTADUAL", "InscEstadual"}, {"ESTADO", "Estado"},   {"CEP", "Cep"}};

// Reads from the first row to the end, whatever the cursor position, and leaves the query at its
// end. Values are pushed in the order of CamposRelatFornecedores, so valores[i] belongs to caption
// i. An empty result gives an empty vector.
std::vector<LinhaRelatFornecedor> LeLinhas(db::Query& q) {
  std::vector<LinhaRelatFornecedor> out;
  for (q.First(); !q.Eof(); q.Next()) {
    LinhaRelatFornecedor l;
    for (const auto& [rotulo, campo] : CamposRelatFornecedores())
      l.valores.push_back(text::Trim(q.FieldByName(campo)->AsString()));
    out.push_back(std::move(l));
  }
  return out;
}

}  // namespace

// Pairs of printed caption and column of CadFornecedores. The position matters: Monta looks up the
// print line and the value width by index, so a pair added, removed or moved here needs the same
// change in kLinhaDoCampo and in the wide indexes. The list is static, so the reference stays
// valid.
const std::vector<std::pair<std::string, std::string>>& CamposRelatFornecedores() {
  static const std::vector<std::pair<std::string, std::string>> k = {
      {"Razão Social:", "Nome"},     {"Nome de Fantasia:", "Fantasia"}, {"CNPJ:", "CNPJ"},
      {"CPF:", "CPF"},               {"Insc. Estadual:", "InscEstadual"}, {"Endereço:", "Endereco"},
      {"N°:", "Numero"},             {"Complemento:", "Complemento"},   {"Bairro:", "Bairro"},
      {"Município:", "Cidade"},      {"Estado:", "Estado"},             {"Cep:", "Cep"},
      {"DDD 1:", "DDD1"},            {"Fone 1:", "Fone1"},              {"Ramal 1:", "Ramal1"},
      {"DDD 2:", "DDD2"},            {"Fone 2:", "Fone2"},              {"Ramal 2:", "Ramal2"},
      {"DDD Fax:", "DDDFax"},        {"Fax:", "Fax"}};
  return k;
}

report::Document TRelatFornecedoresForm1::Monta(const std::vector<LinhaRelatFornecedor>& linhas) {
  report::BandReport r;
  // Height and width are swapped to turn the A4 page to landscape.
  r.pageWidth = report::kA4Height;
  r.pageHeight = report::kA4Width;
  r.margins = {10, 10, 10, 10};
  r.info.title = "Relatório de Fornecedores";
  r.rows = static_cast<int>(linhas.size());
  const report::Font rotulo{"Arial", 8, true}, valor{"Arial", 8};
  const double w = r.ContentWidth();
  // Four lines of pairs: names and documents; address; city and telephones;
  // the second telephone and the fax.
  static const int kLinhaDoCampo[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3};
  // The band is painted once for a supplier, with c.row as the index into linhas. That vector is
  // captured by reference and must outlive the painting; the fonts and the width are copied.
  r.Add(report::BandKind::Detail, "DetailBand1", 24, [&linhas, rotulo, valor, w](report::BandPainter& p,
                                                                                   report::BandCtx& c) {
    const LinhaRelatFornecedor& l = linhas[static_cast<size_t>(c.row)];
    const auto& campos = CamposRelatFornecedores();
    // The next free horizontal position of each of the four print lines.
    double x[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < campos.size() && i < l.valores.size(); ++i) {
      // Lines start at 1, 6.5, 12 and 17.5; the last text ends at 22.5, just above the rule at
      // 23.5 in a band 24 high. The caption width grows with its length in bytes: "DDD 2:" has 6,
      // giving 4 + 6 * 1.45 = 12.7.
      const int li = kLinhaDoCampo[i];
      const double y = 1 + li * 5.5, wr = 4 + campos[i].first.size() * 1.45;
      // The name, the trade name and the address get the wide value box.
      const double wv = i == 0 || i == 1 || i == 5 ? 70 : 34;
      p.Text({x[li], y, wr, 5}, rotulo, campos[i].first);
      p.Text({x[li] + wr, y, wv, 5}, valor, l.valores[i]);
      // Moves past caption, value and a gap of 2. After "DDD 2:" the fourth line continues at 12.7
      // + 34 + 2 = 48.7.
      x[li] += wr + wv + 2;
    }
    p.HLine(0, 23.5, w);
  });
  return r.Build();
}

TCadFornecedoresMenuImpForm1::TCadFornecedoresMenuImpForm1(TComponent* owner)
    : TForm(owner, "CadFornecedoresMenuImpForm1", "Menu Impressão") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(380, 250);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Imprimir", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel2");
  corpo->SetAlign(alClient);
  auto* grupo = new TGroupBox(this, "GroupBox1", corpo);
  grupo->SetCaption("SELECIONE UMA OPÇÃO");
  grupo->SetBounds(8, 6, 362, 170);
  auto* l = new TLabel(this, "Label1", grupo);
  l->SetCaption("Ordenado por");
  l->SetBounds(12, 22, 100, 16);
  ComboBox1 = new TComboBox(this, "ComboBox1", grupo);
  ComboBox1->SetBounds(12, 40, 200, 24);
  ComboBox1->SetStyle(csDropDownList);
  for (const auto& [texto, coluna] : kOrdens) ComboBox1->Items().Add(texto);
  RadioButton1 = new TRadioButton(this, "RadioButton1", grupo);
  RadioButton1->SetCaption("Todos os Fornecedores");
  RadioButton1->SetBounds(12, 74, 180, 20);
  RadioButton2 = new TRadioButton(this, "RadioButton2", grupo);
  RadioButton2->SetCaption("Fornecedor Selecionado");
  RadioButton2->SetBounds(12, 98, 180, 20);
  Panel1 = new TPanel(this, "Panel1", grupo);
  Panel1->SetBounds(200, 70, 150, 80);
  RadioButton3 = new TRadioButton(this, "RadioButton3", Panel1);
  RadioButton3->SetCaption("Somente P.F.");
  RadioButton3->SetBounds(6, 4, 110, 20);
  RadioButton4 = new TRadioButton(this, "RadioButton4", Panel1);
  RadioButton4->SetCaption("Somente P.J.");
  RadioButton4->SetBounds(6, 28, 110, 20);
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", Panel1);
  // A radio button cannot be unchecked by clicking it again, so this button clears the person type
  // and brings back the list of both types.
  SpeedButton2->SetBounds(120, 14, 24, 24);
  SpeedButton2->SetHint("Desmarcar");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->SetBounds(140, 184, 100, 30);

  // Translates the menu text into its column. With no entry chosen nothing matches and the setting
  // keeps its earlier value.
  ComboBox1->OnClick = [this](TObject*) {
    for (const auto& [texto, coluna] : kOrdens)
      if (ComboBox1->Text() == texto) OrdemRelatFornecedores = coluna;
  };
  RadioButton1->OnClick = [this](TObject*) { Panel1->SetEnabled(RadioButton1->Checked()); };
  // The person type filters only the full list, so it is cleared and locked for a single supplier.
  RadioButton2->OnClick = [this](TObject*) {
    Panel1->SetEnabled(false);
    RadioButton3->SetChecked(false);
    RadioButton4->SetChecked(false);
  };
  SpeedButton2->OnClick = [this](TObject*) {
    RadioButton3->SetChecked(false);
    RadioButton4->SetChecked(false);
  };
  SpeedButton1->OnClick = [this](TObject*) {
    // The order column is written into the query: only a column of the
    // menu's own list, whatever else was left in the shared setting.
    bool conhecida = false;
    for (const auto& [texto, coluna] : kOrdens) conhecida = conhecida || OrdemRelatFornecedores == coluna;
    if (!conhecida) OrdemRelatFornecedores = "Nome";
    // With neither choice made, the report falls back to the selected supplier.
    if (!RadioButton1->Checked() && !RadioButton2->Checked()) RadioButton2->SetChecked(true);
    db::Query& q = *MD->ZQuery1;
    q.Close();
    // The order column comes only from the menu's own list.
    if (RadioButton1->Checked()) {
      // Tested on the box and not on the setting, because the setting survives Reinicia and may
      // still hold the column of an earlier report.
      if (ComboBox1->Text().empty()) {
        ShowMessage("É necessário preencher a ordem do filtro!");
        return;
      }
      if (!RadioButton3->Checked() && !RadioButton4->Checked()) {
        q.SQL = "SELECT * FROM CadFornecedores Order By " + OrdemRelatFornecedores;
      } else {
        // A column name cannot be bound as a parameter, so it is joined to the text, while the
        // type is bound. "Somente P.F." ordered by CEP gives Par0 = "F" and Order By Cep.
        q.SQL = "SELECT * FROM CadFornecedores WHERE (Tipo) = :Par0\nOrder By " + OrdemRelatFornecedores;
        q.ParamByName("Par0")->SetAsString(RadioButton3->Checked() ? "F" : "J");
      }
    } else {
      q.SQL = "SELECT * FROM CadFornecedores WHERE (CodFornecedor) = :Par0\nOrder By " + OrdemRelatFornecedores;
      const db::Query* t = CadFornecedoresForm1 ? CadFornecedoresForm1->ZTbCadFornecedores : nullptr;
      // The supplier comes from the current row of the registry screen. With no screen, a closed
      // query or no rows, code 0 is asked for instead.
      q.ParamByName("Par0")->SetAsInteger(t && t->Active() && !t->IsEmpty()
                                              ? t->FieldByName("CodFornecedor")->AsInteger()
                                              : 0);
    }
    q.Open();
    // The rows are copied out of the query first, so the layout works on plain strings and not on
    // the cursor.
    const report::Document d = TRelatFornecedoresForm1::Monta(LeLinhas(q));
    report::PreviewOptions o;
    o.caption = "Relatório de Fornecedores";
    o.pdfFile = "RelatFornecedores.pdf";
    o.zoom = report::PreviewZoom::ActualSize;
    report::ShowPreview(d, o);
    Reinicia();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Reinicia(); };
  // MD->ZQuery1 is shared with other screens, such as the supplier lookup, so it is not left open
  // with the report's statement. Opening a report also replaces whatever result it held before.
  OnClose = [](TObject*, TCloseAction&) {
    MD->ZQuery1->Close();
    MD->ZQuery1->SQL = "";
  };
  Created();
}

// Clearing the combo box makes the user choose an order again before the next full list;
// OrdemRelatFornecedores itself is not touched.
void TCadFornecedoresMenuImpForm1::Reinicia() {
  for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) r->SetChecked(false);
  ComboBox1->SetItemIndex(-1);
  Panel1->SetEnabled(true);
  // Focus is set only when the control can take it, since SetFocus on a hidden or disabled control
  // is an error in the VCL.
  if (RadioButton1->CanFocus()) RadioButton1->SetFocus();
}

}  // namespace quinvo::registries
