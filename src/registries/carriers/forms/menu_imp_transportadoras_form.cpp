/*
 * Asks which carriers to print and in what order, then shows them as a report. The radio buttons
 * and the combo become one query for carrier codes; the report then reads each carrier and its
 * contact by code and draws one band for each. The order of the codes is the order of the bands,
 * so the report does no sorting of its own.
 */
#include "registries/carriers/forms/menu_imp_transportadoras_form.h"

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "platform/ui/dialogs.h"
#include "registries/common/form_boxes.h"
#include "registries/common/print_menu.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

// Label and column of each value. The order here is that of the SELECT list and of the places on
// the page. The 20 entries and the two contact values fill 22 of the 24 places in the band's four
// columns of six; past 24 a value would fall to the right of the page's content.
const std::vector<std::pair<const char*, const char*>> kCampos = {
    {"Razão Social:", "Nome"},   {"Nome de Fantasia:", "Fantasia"}, {"CNPJ:", "CNPJ"},
    {"CPF:", "CPF"},             {"Insc. Estadual:", "InscEstadual"}, {"Endereço:", "Endereco"},
    {"N°:", "Numero"},           {"Complemento:", "Complemento"},   {"Bairro:", "Bairro"},
    {"Município:", "Cidade"},    {"Estado:", "Estado"},             {"Cep:", "Cep"},
    {"DDD 1:", "DDD1"},          {"Fone 1:", "Fone1"},              {"Ramal 1:", "Ramal1"},
    {"DDD 2:", "DDD2"},          {"Fone 2:", "Fone2"},              {"Ramal 2:", "Ramal2"},
    {"DDD Fax:", "DDDFax"},      {"Fax:", "Fax"}};

}  // namespace

// Keeps the order of codigos. A code with no row is skipped, a repeated one prints again, and an
// empty list gives a report without carrier bands.
report::Document RelatTransportadoras(db::Connection& conn, const std::vector<int>& codigos) {
  std::string colunas;
  for (const auto& [rotulo, coluna] : kCampos) colunas += (colunas.empty() ? "" : ", ") + std::string(coluna);
  std::vector<std::vector<std::string>> linhas;
  for (int cod : codigos) {
    auto r = sql::First(conn, "SELECT " + colunas + " FROM CadTransportadora WHERE CodTransportadora = ?", {cod});
    if (!r) continue;
    std::vector<std::string> v;
    for (const auto& c : *r) v.push_back(sql::Text(c));
    // The first extra contact fills "E-mail:" and "Contato:".
    auto contato = sql::First(conn,
                              "SELECT FIRST 1 Email, Contato FROM CadTransportadorasContatosExt "
                              "WHERE CodTransportadora = ?",
                              {cod});
    // Both values are added even without a contact, as empty text, because the painter reads v[20]
    // and v[21] for every row.
    v.push_back(contato ? sql::Text((*contato)[0]) : "");
    v.push_back(contato ? sql::Text((*contato)[1]) : "");
    linhas.push_back(std::move(v));
  }
  report::BandReport r;
  // The two A4 sides are swapped to lay the page on its side, before ContentWidth is read for the
  // columns.
  r.pageWidth = report::kA4Height;
  r.pageHeight = report::kA4Width;
  r.info.title = "Relatório de Transportadoras";
  r.rows = static_cast<int>(linhas.size());
  const report::Font negrito{"Arial", 8, true}, normal{"Arial", 8};
  const double largura = r.ContentWidth();
  // The rows and fonts are captured by reference, so the bands have to be painted while this
  // function is still running; only largura is copied.
  r.Add(report::BandKind::Detail, "Transportadora", 34, [&, largura](report::BandPainter& p, report::BandCtx& ctx) {
    const auto& v = linhas.at(static_cast<std::size_t>(ctx.row));
    const double col = largura / 4;
    std::vector<std::pair<const char*, std::string>> campos;
    for (std::size_t i = 0; i < kCampos.size(); ++i) campos.emplace_back(kCampos[i].first, v[i]);
    campos.emplace_back("E-mail:", v[kCampos.size()]);
    campos.emplace_back("Contato:", v[kCampos.size() + 1]);
    for (std::size_t i = 0; i < campos.size(); ++i) {
      double x = col * static_cast<double>(i / 6), y = 1 + 5 * static_cast<double>(i % 6);
      p.Text({x, y, 28, 4}, negrito, campos[i].first);
      p.Text({x + 28, y, col - 30, 4}, normal, campos[i].second);
    }
    p.HLine(0, 33, largura, 0.1);
  });
  return r.Build();
}

// The combo is filled from this table and EscolheOrdem gets the same one, so each caption stays
// tied to its column.
const OrdensMenu& TCadTransportadorasMenuImpForm1::Ordens() {
  static const OrdensMenu o = {{"CÓD. TRANSPORTADORA", "CodTransportadora"},
                               {"RAZÃO SOCIAL", "Nome"},
                               {"NOME DE FANTASIA", "Fantasia"},
                               {"CPF", "CPF"},
                               {"CNPJ", "CNPJ"},
                               {"INSC. ESTADUAL", "InscEstadual"},
                               {"UF", "Estado"},
                               {"CEP", "Cep"}};
  return o;
}

// The form keeps a reference to conn, which has to outlive it.
TCadTransportadorasMenuImpForm1::TCadTransportadorasMenuImpForm1(TComponent* owner, db::Connection& conn,
                                                                 int cod_atual)
    : TForm(owner, "CadTransportadorasMenuImpForm1", "Menu Impressão"), conn_(conn), cod_atual_(cod_atual) {
  CadTransportadorasMenuImpForm1 = this;
  SetGlobal(CadTransportadorasMenuImpForm1);
  // The options come back in the order of these captions, and Escolhidos depends on it: index 1 is
  // the carrier shown, 2 persons, 3 firms.
  MoldeMenuImpressao molde = CriaMenuImpressao(
      this, 250, {"Todos as Transportadoras", "Somente Selecionado", "Somente P.F.", "Somente P.J."});
  PanelBlue = molde.bar.PanelBlue;
  PanelClose = molde.bar.PanelClose;
  TPanel* corpo = molde.corpo;
  GroupBox1 = molde.grupo;
  RadioButton1 = molde.opcoes[0];
  RadioButton2 = molde.opcoes[1];
  RadioButton3 = molde.opcoes[2];
  RadioButton4 = molde.opcoes[3];
  CaixasFormulario c(this, "LabelImp");
  ComboBox1 = c.Combo("ComboBox1", corpo, "Ordenado por", 8, 124, 340, {});
  for (const auto& [item, coluna] : Ordens()) ComboBox1->Items().Add(item);
  SpeedButton1 = c.Botao("SpeedButton1", corpo, "OK", 248, 178, 100);
  ComboBox1->OnChange = [this](TObject*) { EscolheOrdem(Ordens(), ComboBox1->Text()); };
  SpeedButton1->OnClick = [this](TObject*) { OK(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Limpa(); };
  // The carrier the lookup left in the scratch query goes with the menu.
  OnClose = [](TObject*, TCloseAction&) {
    if (!MD) return;
    MD->ZQuery1->Close();
    MD->ZQuery1->SQL = "";
  };
  Created();
}

// Leaves no option checked and no order, so each print starts from a fresh choice.
void TCadTransportadorasMenuImpForm1::Limpa() {
  for (auto* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) r->SetChecked(false);
  ComboBox1->SetText("");
  FocaGrupoOpcoes({{}, nullptr, GroupBox1, {RadioButton1, RadioButton2, RadioButton3, RadioButton4}});
}

// The filter values are bound as parameters; the order is joined to the text, because a column
// name cannot be a parameter.
std::vector<int> TCadTransportadorasMenuImpForm1::Escolhidos() const {
  std::string ordem = OrdemDoMenu();
  std::string sql = "SELECT CodTransportadora FROM CadTransportadora";
  std::vector<db::Value> valores;
  if (RadioButton2->Checked()) {
    sql += " WHERE CodTransportadora = ?";
    valores.emplace_back(cod_atual_);
  } else if (RadioButton3->Checked() || RadioButton4->Checked()) {
    sql += " WHERE Tipo = ?";
    valores.emplace_back(std::string(RadioButton3->Checked() ? "F" : "J"));
  } else if (!RadioButton1->Checked()) {
    // No option chosen: an empty list, without a query.
    return {};
  }
  return Chaves(conn_, sql + " Order By " + ordem, valores);
}

void TCadTransportadorasMenuImpForm1::OK() {
  // Only the order is required; the options may all be off.
  if (ComboBox1->Text().empty()) {
    ShowMessage("É necessário preencher a ordem do filtro!");
    return;
  }
  // With no option chosen no carrier is read: the preview shows an empty
  // report and the menu starts over as after any print.
  report::PreviewOptions o;
  o.caption = "Relatório de Transportadoras";
  o.pdfFile = "RelatTransportadoras.pdf";
  report::ShowPreview(RelatTransportadoras(conn_, Escolhidos()), o);
  Limpa();
}

}  // namespace quinvo::registries
