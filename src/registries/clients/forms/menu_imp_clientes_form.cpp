/*
 * Prints the client list: a menu picks which clients and in what order, and a landscape A4 report
 * shows each with its invoice, billing and delivery addresses. OK checks the choices, Escolhidos
 * turns them into one query that returns client codes, and RelatClientes reads each client again
 * by code and lays out the pages for the preview. The sort order does not travel through the
 * form's members: the combo box hands it to EscolheOrdem and Escolhidos takes it from OrdemDoMenu.
 */
#include "registries/clients/forms/menu_imp_clientes_form.h"

#include <QDate>

#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "platform/base/exception.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "platform/ui/dialogs.h"
#include "registries/common/form_boxes.h"
#include "registries/common/print_menu.h"
#include "registries/common/print_order.h"
#include "registries/common/registry_window.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

// The labels of an address block and the columns they show (the invoice
// block names them with "_NF").
const std::vector<std::pair<const char*, const char*>> kEndereco = {
    {"Endereço:", "Endereco"}, {"N°:", "Numero"},     {"Complemento:", "Complemento"}, {"Bairro:", "Bairro"},
    {"Município:", "Cidade"},  {"Estado:", "UF"},     {"Cep:", "Cep"},                 {"Fone (1):", "Fone1"},
    {"Ramal (1):", "Ramal1"},  {"Fone (2):", "Fone2"}, {"Ramal (2):", "Ramal2"},        {"Fax:", "Fax"}};

// One client with its texts already read, so that painting a row needs no database access.
struct Cliente {
  std::string Nome, Fantasia, Tipo, CPF_CNPJ, InscEstadual;
  std::vector<std::string> nf{}, cob{}, ent{};  // the kEndereco values of each block
};

// Reads one address block in the order of kEndereco; with suffix "_NF" the column list starts
// "Endereco_NF, Numero_NF". The result has one entry per label even when the client has no row in
// the table, because the painter indexes it without checking. Table and suffix become part of the
// SQL text, so pass only fixed names.
std::vector<std::string> Bloco(db::Connection& conn, const std::string& tabela, const std::string& sufixo, int cod) {
  std::string colunas;
  for (const auto& [rotulo, coluna] : kEndereco) colunas += (colunas.empty() ? "" : ", ") + std::string(coluna) + sufixo;
  auto r = sql::First(conn, "SELECT FIRST 1 " + colunas + " FROM " + tabela + " WHERE CodCliente = ?", {cod});
  std::vector<std::string> v(kEndereco.size());
  if (r)
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = sql::Text((*r)[i]);
  return v;
}

// Turns a typed date into a database date, and throws on one the calendar does not have, such as
// 31/02/2024, or on a half-filled mask.
quinvo::Date DataDoTexto(const std::string& t) {
  QDate d = QDate::fromString(QString::fromStdString(t), "dd/MM/yyyy");
  if (!d.isValid()) throw Exception("'" + t + "' não é uma data válida");
  return {d.year(), d.month(), d.day()};
}

}  // namespace

// Keeps the order of the codes given, which is how the menu's sort order reaches the paper. A code
// with no client row is skipped, and a repeated code would print twice.
report::Document RelatClientes(db::Connection& conn, const std::vector<int>& codigos) {
  std::vector<Cliente> clientes;
  for (int cod : codigos) {
    auto r = sql::First(conn, "SELECT Nome, Fantasia, Tipo, CPF_CNPJ, InscEstadual FROM CadClientes WHERE CodCliente = ?",
                        {cod});
    if (!r) continue;
    Cliente c{sql::Text((*r)[0]), sql::Text((*r)[1]), sql::Text((*r)[2]), sql::Text((*r)[3]), sql::Text((*r)[4])};
    c.nf = Bloco(conn, "CadClientes", "_NF", cod);
    c.cob = Bloco(conn, "CadClientesCob", "", cod);
    c.ent = Bloco(conn, "CadClientesEnt", "", cod);
    clientes.push_back(std::move(c));
  }
  report::BandReport r;
  // Height and width are swapped to lay the A4 page on its side, which gives room for three
  // address columns.
  r.pageWidth = report::kA4Height;
  r.pageHeight = report::kA4Width;
  r.info.title = "Relatório de Clientes";
  r.rows = static_cast<int>(clientes.size());
  const report::Font negrito{"Arial", 8, true}, normal{"Arial", 8};
  const double largura = r.ContentWidth();
  // The painter holds references to the client list and the fonts, which are locals of this
  // function, so it must not run after the function returns.
  r.Add(report::BandKind::Detail, "Cliente", 62, [&, largura](report::BandPainter& p, report::BandCtx& ctx) {
    const Cliente& c = clientes.at(static_cast<std::size_t>(ctx.row));
    const double col = largura / 3;
    // The label takes 28 units and the value the rest of the column less 4, which keeps a gap
    // before the next column.
    auto linha = [&](double x, double y, const std::string& rotulo, const std::string& valor) {
      p.Text({x, y, 28, 4}, negrito, rotulo);
      p.Text({x + 28, y, col - 32, 4}, normal, valor);
    };
    // Only exactly "F" counts as a natural person; any other type, an empty one included, is
    // labelled CNPJ.
    bool fisica = c.Tipo == "F";
    p.Text({0, 1, col, 5}, negrito, "Endereço para Nota Fiscal");
    linha(0, 6, "Razão Social:", c.Nome);
    linha(0, 10, fisica ? "CPF:" : "CNPJ:", c.CPF_CNPJ);
    linha(0, 14, "Nome de Fantasia:", c.Fantasia);
    linha(0, 18, fisica ? "" : "Insc. Est.:", c.InscEstadual);
    // The invoice column starts lower, under the name and document lines, so its rows are packed
    // at 3.2: the twelfth starts at 22 + 3.2 * 11 = 57.2, above the closing line at 61. At the
    // step of 4 used by the other two columns it would start at 66, outside the band of 62.
    for (std::size_t i = 0; i < kEndereco.size(); ++i) linha(0, 22 + 3.2 * i, kEndereco[i].first, c.nf[i]);
    const std::pair<const char*, const std::vector<std::string>*> outros[] = {{"Endereço de Cobrança", &c.cob},
                                                                              {"Endereço de Entrega", &c.ent}};
    for (int b = 0; b < 2; ++b) {
      double x = col * (b + 1);
      p.Text({x, 1, col, 5}, negrito, outros[b].first);
      for (std::size_t i = 0; i < kEndereco.size(); ++i) linha(x, 6 + 4 * i, kEndereco[i].first, (*outros[b].second)[i]);
    }
    p.HLine(0, 61, largura, 0.1);
  });
  return r.Build();
}

// Each pair is the text shown in the combo box and the CadClientes column it sorts by; UF and CEP
// are those of the invoice address.
const std::vector<std::pair<std::string, std::string>>& TCadClientesMenuImpForm1::Ordens() {
  static const std::vector<std::pair<std::string, std::string>> o = {
      {"CÓD. CLIENTE", "CodCliente"},  {"RAZÃO SOCIAL", "Nome"},   {"NOME DE FANTASIA", "Fantasia"},
      {"CPF_CNPJ", "CPF_CNPJ"},        {"INSC. ESTADUAL", "InscEstadual"}, {"UF", "UF_NF"},
      {"CEP", "Cep_NF"}};
  return o;
}

TCadClientesMenuImpForm1::TCadClientesMenuImpForm1(TComponent* owner, db::Connection& conn, int cod_atual)
    : TForm(owner, "CadClientesMenuImpForm1", "Menu Impressão"), conn_(conn), cod_atual_(cod_atual) {
  CadClientesMenuImpForm1 = this;
  SetGlobal(CadClientesMenuImpForm1);
  MoldeMenuImpressao molde =
      CriaMenuImpressao(this, 300, {"Todos os Clientes", "Somente Selecionado", "Somente P.F.", "Somente P.J."});
  PanelBlue = molde.bar.PanelBlue;
  PanelClose = molde.bar.PanelClose;
  TPanel* corpo = molde.corpo;
  GroupBox1 = molde.grupo;
  RadioButton1 = molde.opcoes[0];
  RadioButton2 = molde.opcoes[1];
  RadioButton3 = molde.opcoes[2];
  RadioButton4 = molde.opcoes[3];
  CheckBox1 = new TCheckBox(this, "CheckBox1", corpo);
  CheckBox1->SetBounds(8, 128, 150, 20);
  CheckBox1->SetCaption("Por Dt. Cadastro de");
  CaixasFormulario c(this, "LabelImp");
  MaskEdit1 = c.Mask("MaskEdit1", corpo, "", 160, 112, 90, "!99/99/0000;1;_");
  MaskEdit2 = c.Mask("MaskEdit2", corpo, "Até", 258, 112, 90, "!99/99/0000;1;_");
  ComboBox1 = c.Combo("ComboBox1", corpo, "Ordenado por", 8, 156, 340, {});
  for (const auto& [item, coluna] : Ordens()) ComboBox1->Items().Add(item);
  SpeedButton1 = c.Botao("SpeedButton1", corpo, "OK", 248, 210, 100);
  // The dates can be typed only while the box is ticked, and unticking it discards them.
  CheckBox1->OnClick = [this](TObject*) {
    bool on = CheckBox1->Checked();
    MaskEdit1->SetEnabled(on);
    MaskEdit2->SetEnabled(on);
    if (!on) {
      MaskEdit1->SetText("");
      MaskEdit2->SetText("");
    }
  };
  ComboBox1->OnChange = [this](TObject*) { EscolheOrdem(Ordens(), ComboBox1->Text()); };
  SpeedButton1->OnClick = [this](TObject*) { OK(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    for (auto* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) r->SetChecked(false);
    CheckBox1->SetChecked(false);
    MaskEdit1->SetText("");
    MaskEdit2->SetText("");
    ComboBox1->SetText("");
    MaskEdit1->SetEnabled(false);
    MaskEdit2->SetEnabled(false);
    FocaGrupoOpcoes({{}, nullptr, GroupBox1, {RadioButton1, RadioButton2, RadioButton3, RadioButton4}});
  };
  Created();
}

void TCadClientesMenuImpForm1::OK() {
  if (ComboBox1->Text().empty()) {
    ShowMessage("É necessário preencher a ordem do filtro!");
    return;
  }
  // The period matters only to the options that filter by it; "Somente Selecionado" prints its
  // client whatever the dates say. With no option marked this check passes and ImprimeClientes
  // returns without printing.
  bool com_periodo = RadioButton1->Checked() || RadioButton3->Checked() || RadioButton4->Checked();
  if (com_periodo && CheckBox1->Checked() && (MaskEdit1->IsEmpty() || MaskEdit2->IsEmpty())) {
    ShowMessage("É necessário selecionar um período!");
    return;
  }
  ImprimeClientes();
}

// The values must be added in the order of the question marks. "Somente P.J." with a period gives
// "WHERE Tipo = ? and CodCliente IN (...)" with "J", the first date and the last date.
std::vector<int> TCadClientesMenuImpForm1::Escolhidos() const {
  std::string ordem = OrdemDoMenu();
  std::string sql = "SELECT CodCliente FROM CadClientes";
  std::vector<db::Value> valores;
  std::string periodo;
  if (CheckBox1->Checked()) {
    // Both ends of the period are included, and a first date later than the last one finds no
    // client.
    periodo = "CodCliente IN (SELECT CodCliente FROM CadClientesDtCad WHERE DtCadastro >= ? and DtCadastro <= ?)";
  }
  // Called only where the period joins the query, so the value count matches the placeholders and
  // an invalid date cannot stop an option that ignores it.
  auto datas = [&] {
    valores.emplace_back(DataDoTexto(MaskEdit1->Text()));
    valores.emplace_back(DataDoTexto(MaskEdit2->Text()));
  };
  if (RadioButton1->Checked()) {
    if (!periodo.empty()) {
      sql += " WHERE " + periodo;
      datas();
    }
  } else if (RadioButton2->Checked()) {
    sql += " WHERE CodCliente = ?";
    valores.emplace_back(cod_atual_);
  } else if (RadioButton3->Checked() || RadioButton4->Checked()) {
    sql += " WHERE Tipo = ?";
    valores.emplace_back(std::string(RadioButton3->Checked() ? "F" : "J"));
    if (!periodo.empty()) {
      sql += " and " + periodo;
      datas();
    }
  } else {
    return {};
  }
  return Chaves(conn_, sql + " Order By " + ordem, valores);
}

void TCadClientesMenuImpForm1::ImprimeClientes() {
  if (!(RadioButton1->Checked() || RadioButton2->Checked() || RadioButton3->Checked() || RadioButton4->Checked()))
    return;
  report::PreviewOptions o;
  o.caption = "Relatório de Clientes";
  o.pdfFile = "RelatClientes.pdf";
  // An invalid date throws inside Escolhidos, before the preview opens.
  report::ShowPreview(RelatClientes(conn_, Escolhidos()), o);
}

}  // namespace quinvo::registries
