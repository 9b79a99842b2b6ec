/*
 * Page with the details of a sale, service order or voucher: terms, payment, carrier, seller, ISS
 * and INSS rates, a freight quote and an estimate of ICMS-ST. PreparaNovoLancamento proposes
 * values for a new sale, PreencheDeVenda loads those of a stored one, and Ler hands the boxes back
 * as plain texts. The rates and the estimate do not wait for Ler: they write their figures into
 * VendaAtual at once. DataSource2 switches between the client's own sellers and the full register,
 * and several methods ask it which list is showing. The estimate needs its rows built by ticking
 * CheckBox2 before SpeedButton2Click can calculate, and the SQLite table behind the grid is closed
 * while those rows are rewritten.
 */
#include "sales/entry/forms/vendas_detalhes_os_ped_vale_form.h"

#include "platform/ui/edit_values.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <algorithm>
#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "dfe/validators/validator.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/entry/forms/dialog_frame.h"
#include "sales/entry/data/st_estimate.h"
#include "sales/entry/jadlog_frete.h"
#include "sales/entry/sale_math.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;
using vendas::VendaAtual;
namespace sql = registries::sql;

namespace {

// Suggestions for a combo box that also accepts typed text. The longest entry has 21 characters,
// within the 24 that the box allows.
constexpr const char* kEspecies[] = {"A GRANEL",  "BALDE(S)",         "BIG BAG(S)",           "BOBINA(S)",
                                     "BOMBONA(S)", "CAIXA(S)",         "CONTAINER(S) IBC",     "CONTAINER(S) MARÍTIMO",
                                     "LATA(S)",    "PACOTE(S)",        "PALET(S)",             "ROLO(S)",
                                     "SACO(S)",    "TAMBOR(ES)",       "VOLUME(S)"};
// The freight responsibility items, the code stored and the older letter
// still read back.
struct FreteConta {
  const char* item;
  const char* codigo;
  const char* antigo;
};
// PreencheDeVenda accepts both spellings, so a stored "0" and a stored "E" select "0-REMETENTE".
// The codes jump from 4 to 9, so a code is not the position of its item and has to be looked up
// here.
constexpr FreteConta kFretes[] = {{"0-REMETENTE", "0", "E"},           {"1-DEST/REMET", "1", "D"},
                                  {"2-TERCEIROS", "2", "T"},           {"3-PRÓPRIO CONTA REMET", "3", "R"},
                                  {"4-PRÓPRIO CONTA DEST", "4", "P"},  {"9-SEM FRETE", "9", "S"}};
// Offered ahead of the registered carriers, even when there is no database to read those from.
constexpr const char* kTransportesFixos[] = {"RETIRA", "O PRÓPRIO", "NOSSO CARRO"};

// Text that is not a number counts as 0 instead of raising an error.
double Numero(const std::string& s) { return convert::TryParseFloat(s).value_or(0); }
std::string Duas(double v) { return number::FixedDecimal(v, 2, ','); }

// Returns a query already opened and owned by the caller, who has to free it. MD must exist, since
// it is used unchecked.
db::Query* Consulta(const std::string& sql) {
  auto* q = new db::Query(nullptr);
  q->SetConnection(MD->ZConnection1);
  q->SQL.Add(sql);
  q->Open();
  return q;
}

// Goes through QString because the text is UTF-8: a byte-wise conversion would leave accented
// letters such as "é" in lower case.
std::string Maiusculas(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

// Empty when the client query is closed or has no row; the callers that need a number turn that
// into 0.
std::string CodigoCliente() {
  db::Query& c = *MD->ZQyCadClientes;
  return c.Active() && !c.IsEmpty() ? c.FieldByName("CodCliente")->AsString() : std::string();
}

}  // namespace

TVendasDetalhesOSPedValeForm1::TVendasDetalhesOSPedValeForm1(TComponent* owner)
    : ui::TForm(owner, "VendasDetalhesOSPedValeForm1", "Detalhes OS/Pedidos/Vales") {
  VendasDetalhesOSPedValeForm1 = this;
  SetGlobal(VendasDetalhesOSPedValeForm1);
  SetBorderStyle(bsNone);
  SetClientSize(1275, 651);
  SetColor(RGB(249, 249, 249));

  GroupBox1 = new TGroupBox(this, "GroupBox1", this);
  GroupBox1->SetBounds(8, 4, 760, 640);
  GroupBox1->SetCaption("DETALHES DE VENDAS");
  auto rotulo = [&](TWinControl* pai, int l, int t, const char* texto) {
    auto* r = new TLabel(this, "", pai);
    r->SetBounds(l, t, 240, 16);
    r->SetCaption(texto);
  };
  // The title sits at `t` and the box 16 below it, so t = 20 puts the box at 36; controls placed
  // beside a box by hand use that second figure. Without `pai` the box goes into GroupBox1.
  auto caixa = [&](const char* nome, int l, int t, int w, const char* titulo, TWinControl* pai = nullptr) {
    if (!pai) pai = GroupBox1;
    if (titulo) rotulo(pai, l, t, titulo);
    auto* e = new TEdit(this, nome, pai);
    e->SetBounds(l, t + 16, w, 22);
    return e;
  };
  auto lista = [&](const char* nome, int l, int t, int w, const char* titulo) {
    rotulo(GroupBox1, l, t, titulo);
    auto* c = new TComboBox(this, nome, GroupBox1);
    c->SetBounds(l, t + 16, w, 22);
    return c;
  };
  Edit1 = caixa("Edit1", 10, 20, 230, "Prazo de Entrega TOTAL");
  Edit2 = caixa("Edit2", 250, 20, 230, "Faturamento Mínimo");
  ComboBox3 = lista("ComboBox3", 490, 20, 220, "Forma de Pagamento");
  SpeedButton3 = new TSpeedButton(this, "SpeedButton3", GroupBox1);
  SpeedButton3->SetBounds(714, 36, 36, 22);
  SpeedButton3->SetCaption("X");
  SpeedButton3->SetHint("Limpar todas as formas de pagamento");
  Edit4 = caixa("Edit4", 10, 64, 230, "Impostos");
  Edit5 = caixa("Edit5", 250, 64, 110, "Valor do Frete");
  Edit6 = caixa("Edit6", 370, 64, 110, "Validade da Proposta");
  Edit22 = caixa("Edit22", 490, 64, 120, "Número da Nota Fiscal");
  Edit22->SetNumbersOnly(true);
  rotulo(GroupBox1, 10, 108, "Observações");
  Memo1 = new TMemo(this, "Memo1", GroupBox1);
  Memo1->SetBounds(10, 124, 470, 80);
  Memo1->SetMaxLength(240);
  rotulo(GroupBox1, 490, 108, "Número do Pedido do Cliente");
  Memo2 = new TMemo(this, "Memo2", GroupBox1);
  Memo2->SetBounds(490, 124, 260, 80);
  ComboBox1 = lista("ComboBox1", 10, 212, 300, "Transportadora");
  rotulo(GroupBox1, 320, 212, "Vendedor");
  DataSource2 = new db::DataSource(this, "DataSource2");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", GroupBox1);
  DBLookupComboBox1->SetBounds(320, 228, 300, 22);
  // ApontaVendedores changes the dataset behind this list, so both seller sources must offer these
  // two columns.
  DBLookupComboBox1->SetKeyField("CODVENDEDOR");
  DBLookupComboBox1->SetListField("VENDEDOR");
  DBLookupComboBox1->SetListSource(DataSource2);
  SpeedButton4 = new TSpeedButton(this, "SpeedButton4", GroupBox1);
  SpeedButton4->SetBounds(624, 228, 60, 22);
  SpeedButton4->SetCaption("NOVO");
  SpeedButton4->SetHint("NOVO");
  SpeedButton5 = new TSpeedButton(this, "SpeedButton5", GroupBox1);
  SpeedButton5->SetBounds(688, 228, 60, 22);
  SpeedButton5->SetCaption("REMOVER");
  // Invisible copy of the seller's name, which can hold a name that is not in the list on show.
  Edit8 = new TEdit(this, "Edit8", GroupBox1);
  Edit8->SetVisible(false);
  Edit9 = caixa("Edit9", 10, 256, 300, "Contato (Cliente)");
  Edit10 = caixa("Edit10", 320, 256, 90, "% ISS");
  Edit11 = caixa("Edit11", 420, 256, 110, "Total de ISS");
  Edit12 = caixa("Edit12", 540, 256, 90, "% INSS");
  Edit13 = caixa("Edit13", 640, 256, 110, "Total de INSS");
  // Filled by Taxa or from the stored sale, not by typing.
  for (TEdit* e : {Edit11, Edit13}) e->SetReadOnly(true);
  Edit3 = caixa("Edit3", 10, 300, 110, "Quantidade");
  Edit3->SetMaxLength(24);
  ComboBox4 = lista("ComboBox4", 130, 300, 180, "Espécie");
  for (const char* e : kEspecies) ComboBox4->Items().Add(e);
  // The species is stored in 24 characters, as the quantity.
  if (QLineEdit* l = ComboBox4->Combo() ? ComboBox4->Combo()->lineEdit() : nullptr) l->setMaxLength(24);
  Edit14 = caixa("Edit14", 320, 300, 100, "Peso Bruto");
  Edit15 = caixa("Edit15", 430, 300, 100, "Peso Líquido");
  Edit16 = caixa("Edit16", 540, 300, 100, "Total Desconto");
  Edit16->SetReadOnly(true);
  Edit17 = caixa("Edit17", 650, 300, 100, "Despesas Acessórias");
  ComboBox2 = lista("ComboBox2", 10, 344, 220, "Frete por Conta");
  // Restricted to the listed items, so the text that Ler returns is one of kFretes or empty.
  ComboBox2->SetStyle(csDropDownList);
  for (const FreteConta& f : kFretes) ComboBox2->Items().Add(f.item);
  // Invisible mark, ticked by PreencheDeVenda when the stored sale's Situacao is "PDC".
  CheckBox4 = new TCheckBox(this, "CheckBox4", GroupBox1);
  CheckBox4->SetVisible(false);

  PanelJadlog = new TPanel(this, "PanelJadlog", GroupBox1);
  PanelJadlog->SetBounds(10, 392, 740, 90);
  PanelJadlog->SetAlignment(taLeftJustify);
  PanelJadlog->SetCaption("   Dados para Jadlog");
  PanelJadlog->SetVisible(false);
  RadioButton1 = new TRadioButton(this, "RadioButton1", PanelJadlog);
  RadioButton1->SetBounds(12, 28, 220, 18);
  RadioButton1->SetCaption("Utilizar endereço da NF");
  RadioButton2 = new TRadioButton(this, "RadioButton2", PanelJadlog);
  RadioButton2->SetBounds(12, 52, 220, 18);
  RadioButton2->SetCaption("Utilizar endereço de Entrega");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", PanelJadlog);
  SpeedButton1->SetBounds(260, 34, 140, 30);
  SpeedButton1->SetCaption("Cálcular Frete");

  GroupBox2 = new TGroupBox(this, "GroupBox2", this);
  GroupBox2->SetBounds(776, 4, 490, 640);
  GroupBox2->SetCaption("SUBSTITUTO TRIBUTÁRIO");
  CheckBox2 = new TCheckBox(this, "CheckBox2", GroupBox2);
  CheckBox2->SetBounds(10, 22, 240, 18);
  CheckBox2->SetCaption("Aplicar Substituição Tributária");
  CheckBox3 = new TCheckBox(this, "CheckBox3", GroupBox2);
  CheckBox3->SetBounds(250, 22, 230, 18);
  CheckBox3->SetCaption("Diferencial de Aliquota na ST");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", GroupBox2);
  DBGrid1->SetBounds(10, 46, 470, 420);
  // Editing is on so that the rates of a row can be corrected before calculating;
  // SpeedButton2Click posts a row still being edited.
  DBGrid1->SetOptions({dgEditing, dgTitles, dgColumnResize, dgColLines, dgRowLines});
  for (const auto& [campo, titulo] : {std::pair{"NCM", "NCM"},
                                      {"ALIQUOTAICMSVENDA", "% ICMS Venda"},
                                      {"ALIQUOTAICMSORIGEM", "% ICMS Origem"},
                                      {"REDUCAOICMS", "% Redução ICMS"},
                                      {"IVA", "% IVA"}}) {
    auto* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = 90;
  }
  DBGrid1->SetDataSource(DataSource1);
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", GroupBox2);
  SpeedButton2->SetBounds(10, 476, 120, 30);
  SpeedButton2->SetCaption("Cálcular");
  Edit19 = caixa("Edit19", 10, 516, 150, "Base Cálc. ICMS ST", GroupBox2);
  Edit20 = caixa("Edit20", 170, 516, 150, "Valor do ICMS ST", GroupBox2);
  Edit21 = caixa("Edit21", 330, 516, 150, "Valor Total", GroupBox2);
  for (TEdit* e : {Edit19, Edit20, Edit21}) e->SetReadOnly(true);

  // The rate boxes need both events: OnChange keeps the amount in step with the typing, and OnExit
  // settles it, including the case of a rate left empty.
  Edit10->OnChange = [this](TObject* s) { Edit10Change(s); };
  Edit10->OnExit = [this](TObject* s) { Edit10Exit(s); };
  Edit12->OnChange = [this](TObject* s) { Edit12Change(s); };
  Edit12->OnExit = [this](TObject* s) { Edit12Exit(s); };
  for (TEdit* e : {Edit5, Edit10, Edit12, Edit16, Edit17}) {
    FiltraValorDigitado(e);
    e->OnKeyPress = [this](TObject* s, wchar_t& key) { Edit5KeyPress(s, key); };
  }
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
  SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
  SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
  SpeedButton5->OnClick = [this](TObject* s) { SpeedButton5Click(s); };
  CheckBox2->OnClick = [this](TObject* s) { CheckBox2Click(s); };
  DataSource2->OnDataChange = [this](db::DataSource* s, db::Field* f) { DataSource2DataChange(s, f); };

  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    for (const char* t : kTransportesFixos) ComboBox1->Items().Add(t);
    if (CotacaoFreteJadLogAtiva()) ComboBox1->Items().Add("JADLOG");
    // Without the data module the page still opens, with just the fixed means of transport in the
    // list.
    if (!MD) return;
    std::unique_ptr<db::Query> t(Consulta("SELECT Nome FROM CadTransportadora"));
    for (t->First(); !t->Eof(); t->Next()) ComboBox1->Items().Add(text::TrimRight(t->Fields(0)->AsString()));
    std::unique_ptr<db::Query> f(Consulta("SELECT DISTINCT FormaPagto FROM CadFormaPagto"));
    for (f->First(); !f->Eof(); f->Next()) ComboBox3->Items().Add(text::TrimRight(f->Fields(0)->AsString()));
    // Connects the grid to the local table that holds the rows of the ST estimate.
    if (MD_SQLite) {
      if (db::Table* st = MD_SQLite->Tabela("VendasCalcSBTrib")) DataSource1->SetDataSet(st);
    }
  };
  OnShow = [this](TObject*) {
    if (CotacaoFreteJadLogAtiva()) {
      PanelJadlog->SetVisible(true);
      // Neither address is preselected: SpeedButton1Click insists on a choice, so each showing
      // asks for it anew.
      RadioButton1->SetChecked(false);
      RadioButton2->SetChecked(false);
    }
    SetWindowState(wsNormal);
  };
  // Comes after the handlers above are assigned, OnCreate among them.
  Created();
}

vendas::PaginaDetalhesDocumento TVendasDetalhesOSPedValeForm1::Ler() const {
  vendas::PaginaDetalhesDocumento d;
  // Marks the record as coming from an existing page. The fields below are the texts as displayed;
  // converting them to numbers is left to the reader of the record.
  d.existe = true;
  d.PrazoEntrega = Edit1->Text();
  d.FatMinimo = Edit2->Text();
  d.FormaPagto = ComboBox3->Text();
  d.Impostos = Edit4->Text();
  d.ValorFrete = Edit5->Text();
  d.Validade = Edit6->Text();
  d.NumeroNF = Edit22->Text();
  d.Contato = Edit9->Text();
  // The key decides, not the displayed text: once SpeedButton5Click has set it to null, the seller
  // is returned empty.
  d.Vendedor = DBLookupComboBox1->KeyValue().IsNull() ? std::string() : DBLookupComboBox1->Text();
  d.AliquotaISS = Edit10->Text();
  d.TotalISS = Edit11->Text();
  d.AliquotaINSS = Edit12->Text();
  d.TotalINSS = Edit13->Text();
  d.TotalDesconto = Edit16->Text();
  d.Observacoes = Memo1->Text();
  d.NumPedidoCli = Memo2->Text();
  d.Transportadora = ComboBox1->Text();
  d.Quantidade = Edit3->Text();
  d.Especie = ComboBox4->Text();
  d.PesoBruto = Edit14->Text();
  d.PesoLiquido = Edit15->Text();
  d.FretePorConta = ComboBox2->Text();
  return d;
}

// ---- ISS and INSS
// ----------------------------------------------------------------

void TVendasDetalhesOSPedValeForm1::Taxa(TEdit* aliquota, TEdit* total, double& figura, bool saindo) {
  // An empty rate clears the amount only on leaving the box, so the old amount stays visible while
  // the user erases and retypes.
  if (aliquota->Text().empty()) {
    if (saindo) total->SetText("");
    return;
  }
  // A change without focus comes from code, such as PreencheDeVenda loading a sale. The amount is
  // cleared instead of calculated, and the loader writes the stored one afterwards.
  if (!saindo && !aliquota->Focused()) {
    total->SetText("");
    return;
  }
  // `figura` refers to a total inside VendaAtual, so the sale changes at once. A rate of 5 on
  // products worth 200 gives 200 * 5 / 100 = 10, shown as "10,0000".
  figura = Numero(aliquota->Text()) * VendaAtual.Totais.TotalProdutosVenda / 100;
  total->SetText(number::FixedDecimal(figura, 4, ','));
}

// The amounts become the sale's ISS and INSS figures.
void TVendasDetalhesOSPedValeForm1::Edit5KeyPress(TObject*, wchar_t& key) { FiltraTeclaValor(key); }

void TVendasDetalhesOSPedValeForm1::DataSource2DataChange(db::DataSource*, db::Field*) {
  db::Dataset* ds = DataSource2->DataSet();
  // With no sellers to choose from, the name copy is emptied too.
  if (!ds || !ds->Active() || ds->IsEmpty()) {
    Edit8->SetText("");
    return;
  }
  // With no seller chosen, the cursor still stands on some row. Leaving here keeps that row's name
  // from replacing the one PreencheDeVenda put into Edit8.
  if (DBLookupComboBox1->KeyValue().IsNull()) return;
  Edit8->SetText(text::TrimRight(ds->FieldByName("Vendedor")->AsString()));
}

void TVendasDetalhesOSPedValeForm1::Edit10Change(TObject*) {
  Taxa(Edit10, Edit11, VendaAtual.Totais.TotalISSQNVenda, false);
}
// Leaving the box recalculates even if nothing was typed, so an amount loaded from a stored sale
// is replaced by one based on the current product total.
void TVendasDetalhesOSPedValeForm1::Edit10Exit(TObject*) { Taxa(Edit10, Edit11, VendaAtual.Totais.TotalISSQNVenda, true); }
void TVendasDetalhesOSPedValeForm1::Edit12Change(TObject*) {
  Taxa(Edit12, Edit13, VendaAtual.Totais.TotalINSSVenda, false);
}
void TVendasDetalhesOSPedValeForm1::Edit12Exit(TObject*) { Taxa(Edit12, Edit13, VendaAtual.Totais.TotalINSSVenda, true); }

// ---- payment forms and sellers
// ---------------------------------------------------

void TVendasDetalhesOSPedValeForm1::SpeedButton3Click(TObject*) {
  if (!Confirmacao("Confirma a exclusão das formas de pagamento?")) return;
  // Empties the whole table of payment forms, not just what this sale uses, hence the
  // confirmation.
  sql::Run(*MD->ZConnection1, "DELETE FROM CadFormaPagto");
  // Kept aside because clearing the items may also clear the text of the combo box, and the form
  // chosen for this sale should survive.
  const std::string digitado = ComboBox3->Text();
  ComboBox3->Items().Clear();
  ComboBox3->SetText(digitado);
  ShowMessage("Exclusão realizada com sucesso!");
}

// Also serves as the test of which list is showing, by comparing the pointer with the client's
// query.
db::Dataset* TVendasDetalhesOSPedValeForm1::ListaVendedores() const { return DataSource2->DataSet(); }

// Shows the sellers tied to the current client, or the full register when the client has none. The
// query is rebuilt on each call, so it follows a change of client.
void TVendasDetalhesOSPedValeForm1::ApontaVendedores() {
  db::Query& cv = *MD->ZQyCadClientesVendedores;
  cv.Close();
  cv.SQL.Clear();
  cv.SQL.Add("SELECT * FROM CadClientesVendedores WHERE CodCliente = :Par0 ORDER BY Vendedor");
  // Without a client the code becomes 0, which normally matches no row and so leads to the full
  // register.
  cv.ParamByName("Par0")->SetAsInteger(convert::TryParseInteger(CodigoCliente()).value_or(0));
  cv.Open();
  if (!cv.IsEmpty() || !MD_Tb_Cad) {
    DataSource2->SetDataSet(&cv);
    return;
  }
  db::Table& registro = *MD_Tb_Cad->ZTbCadVendedores;
  // An open table is refreshed so that sellers stored since it was opened appear.
  if (registro.Active())
    registro.Refresh();
  else
    registro.Open();
  DataSource2->SetDataSet(&registro);
}

void TVendasDetalhesOSPedValeForm1::SpeedButton4Click(TObject*) {
  if (!Confirmacao("Deseja cadastrar NOVO(A) VENDEDOR(A)?")) return;
  // Trimmed and upper-cased before any lookup, so that "ana " and "ANA" end up as one seller.
  // Cancelling gives an empty name and stops here.
  const std::string nome = text::Trim(Maiusculas(InputBox("NOVO(A) Vendedor(a)", "Vendedor(a): ", "")));
  if (nome.empty()) return;
  db::Connection& c = *MD->ZConnection1;
  // Returns 0 while the name is not registered. It is called once to decide on the insert and
  // again afterwards to learn the code given to the new row.
  auto codigo = [&] {
    auto r = sql::First(c, "SELECT CodVendedor FROM CadVendedores WHERE Vendedor = ?", {nome});
    return r ? sql::Int((*r)[0]) : 0;
  };
  {
    // The register entry and the link to the client are committed together, so a failure at the
    // second insert does not leave half of the work confirmed.
    sql::Transaction tx(c);
    if (codigo() == 0)
      sql::Run(c, "INSERT INTO CadVendedores (Vendedor, ConsultaCliRestrita) VALUES (?, 'S')", {nome});
    const int cod = codigo();
    const int cliente = static_cast<int>(convert::TryParseInteger(CodigoCliente()).value_or(0));
    // The link is added only for a real client that does not have this seller yet, so repeating a
    // name creates no duplicate.
    if (cliente > 0 &&
        !sql::First(c, "SELECT 1 FROM CadClientesVendedores WHERE CodCliente = ? AND Vendedor = ?", {cliente, nome}))
      sql::Run(c, "INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor) VALUES (?, ?, ?)",
               {cliente, cod, nome});
    tx.Commit();
  }
  // The list on show decides the refresh. The client's query is run again to pick up the new link,
  // while the full register stays on show and is just reread.
  const bool do_cliente = ListaVendedores() == MD->ZQyCadClientesVendedores;
  if (do_cliente || !MD_Tb_Cad) {
    ApontaVendedores();
  } else {
    MD_Tb_Cad->ZTbCadVendedores->Refresh();
  }
  // Must precede the selection below, so that the list already contains the new seller when its
  // key is set.
  DBLookupComboBox1->ReloadList();
  db::Dataset* ds = ListaVendedores();
  if (ds && ds->Locate("Vendedor", db::Value(nome))) {
    DBLookupComboBox1->SetKeyValue(ds->FieldByName("CodVendedor")->AsVariant());
    Edit8->SetText(nome);
  }
}

void TVendasDetalhesOSPedValeForm1::SpeedButton5Click(TObject*) {
  if (!Confirmacao("Deseja remover VENDEDOR(A)?")) return;
  // Takes the seller off this sale alone; nothing is deleted from the register or from the
  // client's links.
  DBLookupComboBox1->SetKeyValue(db::Value());
  Edit8->SetText("");
}

// ---- the wizard's set-up
// ---------------------------------------------------------

void TVendasDetalhesOSPedValeForm1::PreparaNovoLancamento() {
  if (!MD) return;
  db::Query& cli = *MD->ZQyCadClientes;
  // The client's usual carrier is merely a proposal: a carrier already in the box is kept, and a
  // null code proposes nothing.
  if (ComboBox1->Text().empty() && cli.Active() && !cli.IsEmpty()) {
    if (db::Field* f = cli.FindField("CodTransportadora"); f && !f->IsNull()) {
      auto r = sql::First(*MD->ZConnection1, "SELECT Nome FROM CadTransportadora WHERE CodTransportadora = ?",
                          {f->AsVariant()});
      if (r) ComboBox1->SetText(sql::Text((*r)[0]));
    }
  }
  ApontaVendedores();
  Edit16->SetText(convert::FormatFloat(VendaAtual.TotalDescontoVenda));
}

// The sale's own figures are replaced even when the sale is missing, whereas the complement, notes
// and transport change only if a row is found for them.
void TVendasDetalhesOSPedValeForm1::PreencheDeVenda(int numero) {
  if (!MD) return;
  db::Connection& c = *MD->ZConnection1;
  // Comes first because the seller is located further down in the list chosen here.
  ApontaVendedores();
  {
    // A sale no longer stored gives empty values: the page shows them as
    // such, not what an earlier showing left in the boxes.
    const std::optional<sql::Row> v = sql::First(c,
                                                 "SELECT ValorFrete, AliquotaISS, TotalServ, AliquotaINSS, TotalINSS, "
                                                 "TotalDesc, ValorODA, Situacao FROM Vendas WHERE NumeroVenda = ?",
                                                 {numero});
    // Eight null values stand in for a missing sale, one per selected column. Adding a column to
    // the SELECT means raising this number, or the indexing below runs past the end.
    const sql::Row r = v ? *v : sql::Row(8);
    Edit5->SetText(Duas(r[0].IsNull() ? 0 : r[0].ToDouble()));
    // The rate has to be set before its amount: the change made by code triggers Taxa, which
    // clears the amount box, and the next line then fills it. The INSS pair follows the same
    // order.
    Edit10->SetText(r[1].IsNull() ? std::string() : convert::FormatFloat(r[1].ToDouble()));
    if (!Edit10->Text().empty()) Edit11->SetText(Duas(r[2].IsNull() ? 0 : r[2].ToDouble()));
    Edit12->SetText(r[3].IsNull() ? std::string() : convert::FormatFloat(r[3].ToDouble()));
    if (!Edit12->Text().empty()) Edit13->SetText(Duas(r[4].IsNull() ? 0 : r[4].ToDouble()));
    const double desconto = r[5].IsNull() ? 0 : r[5].ToDouble();
    // A stored discount of zero counts as none, and the discount of the sale in progress is shown
    // instead.
    Edit16->SetText(Duas(desconto > 0 ? desconto : VendaAtual.TotalDescontoVenda));
    Edit17->SetText(Duas(r[6].IsNull() ? 0 : r[6].ToDouble()));
    CheckBox4->SetChecked(text::Trim(sql::Text(r[7])) == "PDC");
  }
  // The complement, notes and transport of that sale when it exists, else
  // of the sale whose items were merged in.
  auto existe = [&c](int n) {
    return n > 0 && sql::First(c, "SELECT NumeroVenda FROM Vendas WHERE NumeroVenda = ?", {n}).has_value();
  };
  // With sale 120 stored, 120 is used; if it is not stored but merged sale 80 is, 80 is used.
  // Otherwise -1 is meant to match nothing, and the boxes below keep their contents.
  const int fonte = existe(numero) ? numero : existe(VendaAtual.NumeroVendaJuntada) ? VendaAtual.NumeroVendaJuntada : -1;
  if (auto d = sql::First(c,
                          "SELECT PrazoEntrega, FatMinimo, FormaPagto, Impostos, Validade, Vendedor, NumeroNF, "
                          "Contato, NumPedidoCli FROM VendasComp WHERE NumeroVenda = ?",
                          {fonte})) {
    const sql::Row& r = *d;
    Edit1->SetText(sql::Text(r[0]));
    Edit2->SetText(sql::Text(r[1]));
    ComboBox3->SetText(sql::Text(r[2]));
    Edit4->SetText(sql::Text(r[3]));
    Edit6->SetText(sql::Text(r[4]));
    const std::string vendedor = sql::Text(r[5]);
    // Written even if the name is no longer in the list, so the stored seller is not lost from
    // view.
    Edit8->SetText(vendedor);
    Edit22->SetText(sql::Text(r[6]));
    Edit9->SetText(sql::Text(r[7]));
    Memo2->SetText(sql::Text(r[8]));
    // A sale without a seller offers the full register with nothing selected, even if the client
    // has sellers of its own.
    if (vendedor.empty() && MD_Tb_Cad) {
      if (!MD_Tb_Cad->ZTbCadVendedores->Active()) MD_Tb_Cad->ZTbCadVendedores->Open();
      DataSource2->SetDataSet(MD_Tb_Cad->ZTbCadVendedores);
      DBLookupComboBox1->SetKeyValue(db::Value());
    } else if (db::Dataset* ds = ListaVendedores(); ds && ds->Locate("Vendedor", db::Value(vendedor))) {
      DBLookupComboBox1->SetKeyValue(ds->FieldByName("CodVendedor")->AsVariant());
    }
  }
  if (auto o = sql::First(c, "SELECT Observacao FROM VendasObs WHERE NumeroVenda = ?", {fonte}))
    Memo1->SetText(sql::Text((*o)[0]));
  if (auto t = sql::First(c,
                          "SELECT Transporte, QuantidadeTransp, PesoBruto, PesoLiquido, FreteConta, EspecieTransp "
                          "FROM VendasTransp WHERE NumeroVenda = ?",
                          {fonte})) {
    const sql::Row& r = *t;
    const std::string transporte = sql::Text(r[0]);
    std::string nome = transporte;
    // The column holds either a carrier's code or free text. "12" is looked up and shown by name,
    // "RETIRA" is not a number and stays, and a code without a register entry is shown as the
    // number itself.
    if (auto cod = convert::TryParseInteger(transporte)) {
      if (auto n = sql::First(c, "SELECT Nome FROM CadTransportadora WHERE CodTransportadora = ?",
                              {static_cast<int>(*cod)}))
        nome = sql::Text((*n)[0]);
    }
    ComboBox1->SetText(nome);
    Edit3->SetText(sql::Text(r[1]));
    Edit14->SetText(sql::Text(r[2]));
    Edit15->SetText(sql::Text(r[3]));
    // An unknown or empty code matches no entry and leaves the selection as it was.
    const std::string conta = text::Trim(sql::Text(r[4]));
    for (const FreteConta& f : kFretes)
      if (conta == f.codigo || conta == f.antigo) ComboBox2->SetItemIndex(ComboBox2->Items().IndexOf(f.item));
    ComboBox4->SetText(sql::Text(r[5]));
  }
}

// ---- the carrier's freight quote
// -------------------------------------------------

void TVendasDetalhesOSPedValeForm1::SpeedButton1Click(TObject*) {
  // The choice of address decides which postal code becomes the destination, so the quote cannot
  // start without it.
  if (!RadioButton1->Checked() && !RadioButton2->Checked()) {
    ShowMessage("É necessário selecionar o endereço que será utilizado!");
    return;
  }
  db::Connection& c = *MD->ZConnection1;
  std::string destino;
  if (RadioButton2->Checked()) {
    db::Query e;
    e.SetConnection(&c);
    e.SQL.Add("SELECT * FROM");
    e.SQL.Add("CadClientesEnt");
    e.SQL.Add("WHERE");
    e.SQL.Add("CodCliente = :Par0");
    e.ParamByName("Par0")->SetAsInteger(static_cast<int>(convert::TryParseInteger(CodigoCliente()).value_or(0)));
    e.Open();
    if (e.IsEmpty()) {
      ShowMessage("Para este cliente, não tem endereço de entrega cadastrado!");
      return;
    }
    // Reduced to digits, so "12345-678" is validated and sent as "12345678".
    destino = text::OnlyDigits(e.FieldByName("CEP")->AsString());
    e.Close();
    dfe::TFiscValidador v;
    v.SetTipoDocto(dfe::TFiscValTipoDocto::docCEP);
    v.SetDocumento(destino);
    // Checked before the weight is asked for, so the user does not fill in data for a quote that
    // cannot be made.
    if (!v.Validar()) {
      ShowMessage("O CEP para o endereço de entrega é inválido!");
      return;
    }
  } else {
    db::Query& cli = *MD->ZQyCadClientes;
    if (cli.Active() && !cli.IsEmpty()) destino = text::OnlyDigits(cli.FieldByName("CEP_NF")->AsString());
  }
  double peso = 0, declarado = 0;
  // The piece weights belong to the web-order edition's table.
  const bool com_pesos = !c.GetColumnNames("CadProdutosPesoPeca").empty();
  for (const auto& i : vendas::LerItensTMP(*MD_SQLite->FDConnection1)) {
    declarado += i.ValorTotalItem;
    // Without the weight table the join below would fail, so only the declared value is added up
    // and the proposed weight stays 0.
    if (!com_pesos) continue;
    auto p = sql::First(c,
                        "SELECT W.PesoPeca FROM CadProdutos P JOIN CadProdutosPesoPeca W ON W.IdProduto = P.IdProduto "
                        "WHERE P.CodGrupo = ? AND P.CodProduto = ?",
                        {i.CodGrupo, i.CodProduto});
    if (p && !(*p)[0].IsNull()) peso += (*p)[0].ToDouble();
  }
  // The sum is a proposal that the user may overwrite. Text that is not a number becomes 0 and is
  // refused by the next test.
  peso = Numero(InputBox("Peso Total da Encomenda", "Peso: ", convert::FormatFloat(peso)));
  if (peso <= 0) {
    ShowMessage("O peso da encomenda não pode ser zero ou menor!");
    return;
  }
  if (declarado <= 0) {
    ShowMessage("O valor dos produtos não pode ser zero ou menor!");
    return;
  }
  bool cotado = false;
  double valor = 0;
  int prazo = 0;
  try {
    core::TEsperaScope espera;
    // Added after the test above, so that the packing alone cannot make a weight of zero
    // acceptable: 3 is quoted as 3.2, while 0 has already been refused.
    peso += 0.2;  // the packing
    TJadLogFrete frete(TokenFreteJadLog());
    // The company data is one text split by "|" and read by position, so moving a field in
    // TextoEmpresa would change what is sent here and in the call below.
    frete.cnpj = text::OnlyDigits(ExtraiCampo(4, "|", TextoEmpresa));
    frete.ca_pem = CaFrete;
    cotado = frete.ConsultarFrete(text::OnlyDigits(ExtraiCampo(16, "|", TextoEmpresa)), destino, peso, 3, declarado,
                                  valor, prazo);
  } catch (const std::exception&) {
    return;  // a broken link or answer ends the quote silently
  }
  if (!cotado) {
    ShowMessage("Erro ao consultar frete.");
    return;
  }
  // The quote changes the freight box and adds a line to the notes without removing the line of an
  // earlier quote.
  Edit5->SetText(Duas(valor));
  Memo1->Lines().Add("Prazo de Entrega Jadlog: " + std::to_string(prazo) + " dias");
}

// ---- the ST estimate
// -------------------------------------------------------------

namespace {
// Empty when no client is current.
std::string UFCliente() {
  db::Query& cli = *MD->ZQyCadClientes;
  return cli.Active() && !cli.IsEmpty() ? text::Trim(cli.FieldByName("UF_NF")->AsString()) : std::string();
}
db::Table* TabelaST() { return MD_SQLite ? MD_SQLite->Tabela("VendasCalcSBTrib") : nullptr; }
// The rows are written through the connection, behind the table's back; closing and opening makes
// the table, and with it the grid, read them afresh.
void ReabreST() {
  if (db::Table* t = TabelaST()) {
    t->Close();
    t->Open();
  }
}
}  // namespace

void TVendasDetalhesOSPedValeForm1::CheckBox2Click(TObject*) {
  if (!MD || !MD_SQLite) return;
  // Unticking discards the estimate: its rows are deleted and the three result boxes emptied. The
  // table is closed before the deletion and reopened after it.
  if (!CheckBox2->Checked()) {
    if (db::Table* t = TabelaST()) t->Close();
    sql::Run(*MD_SQLite->FDConnection1, "DELETE FROM VendasCalcSBTrib");
    ReabreST();
    for (TEdit* e : {Edit19, Edit20, Edit21}) e->SetText("");
    return;
  }
  if (db::Table* t = TabelaST()) t->Close();
  TotaisEstimativaST tot;
  const int linhas = MontaLinhasEstimativaST(*MD_SQLite->FDConnection1, *MD->ZConnection1, UFCliente(), tot);
  // The rows are ready but ST has not been calculated yet, so its totals start at zero. The ICMS
  // base and amount found while building the rows are kept, as SpeedButton2Click starts from them.
  VendaAtual.TotalICMSSTVenda = 0;
  VendaAtual.TotalBaseICMSSTVenda = 0;
  VendaAtual.Totais.TotalBaseICMSVenda = tot.base_icms;
  VendaAtual.Totais.TotalICMSVenda = tot.icms;
  ReabreST();
  if (linhas == 0) {
    ShowMessage(kSemItemEstimativaST);
    // Without rows there is nothing to estimate, and unticking makes SpeedButton2Click return at
    // once.
    CheckBox2->SetChecked(false);
  }
}

void TVendasDetalhesOSPedValeForm1::SpeedButton2Click(TObject*) {
  if (!CheckBox2->Checked() || !MD || !MD_SQLite) return;
  // A rate still being edited in the grid is not stored yet. It must be posted before the table is
  // closed below, or the calculation would work with the old value.
  if (db::Table* t = TabelaST(); t && t->Active() && t->State() != db::DataSetState::Browse) t->Post();
  EntradaEstimativaST e;
  e.uf = UFCliente();
  e.frete = VendaAtual.Totais.TotalFreteItensVenda;
  // "Total Desconto" (0 when empty; a text that is not a number is refused)
  // is read only when an item of the sale falls under the item list: with
  // none, the rows are not computed and the sale's discount stays as it was.
  const std::vector<vendas::ItemVendaTMP> itens = vendas::LerItensTMP(*MD_SQLite->FDConnection1);
  const bool com_st = std::any_of(itens.begin(), itens.end(), [](const vendas::ItemVendaTMP& i) {
    return SituacaoItemST(text::Trim(i.CodSitTrib));
  });
  if (com_st) e.desconto = ui::NumberOrZero(Edit16);
  e.produtos = VendaAtual.Totais.TotalProdutosVenda;
  e.ipi = VendaAtual.Totais.TotalIPIVenda;
  e.diferencial = CheckBox3->Checked();
  e.credito_sn = ExtraiCampo(43, "|", TextoEmpresa);
  // Handed over as a callback so that the calculation can ask for a missing IVA rate while it
  // runs. Cancelling gives nullopt, which stays distinct from confirming an empty text.
  e.pede_iva = []() -> std::optional<std::string> {
    std::string v;
    if (!InputQuery("Alíquota de IVA", "% IVA: ", v)) return std::nullopt;
    return v;
  };
  if (com_st) VendaAtual.Totais.TotalDescontoItensVenda = e.desconto;
  TotaisEstimativaST tot;
  // `tot` goes in with the sale's current figures and is passed on for updating; of its four
  // values, just the two ST ones are copied back below.
  tot.base_icms = VendaAtual.Totais.TotalBaseICMSVenda;
  tot.icms = VendaAtual.Totais.TotalICMSVenda;
  tot.base_st = VendaAtual.TotalBaseICMSSTVenda;
  tot.valor_st = VendaAtual.TotalICMSSTVenda;
  if (db::Table* t = TabelaST()) t->Close();
  const ResultadoEstimativaST r = CalculaEstimativaST(*MD_SQLite->FDConnection1, *MD->ZConnection1, e, tot);
  // Both tables are brought up to date before the result is examined, so the grid is open again
  // even when the calculation stops for want of the credit rate.
  ReabreST();
  if (MD_SQLite->TbVendasItensTMP->Active()) MD_SQLite->TbVendasItensTMP->Refresh();
  if (r.falta_credito_sn) {
    ShowMessage(kSemCreditoSN);
    // Leaves before the copy below, so the sale's ST totals and the three result boxes keep what
    // they had.
    return;
  }
  VendaAtual.TotalBaseICMSSTVenda = tot.base_st;
  VendaAtual.TotalICMSSTVenda = tot.valor_st;
  // The boxes show two decimals, while VendaAtual has received the unrounded totals.
  Edit19->SetText(Duas(tot.base_st));
  Edit20->SetText(Duas(tot.valor_st));
  Edit21->SetText(Duas(r.valor_total));
}

namespace {
// Registers a factory under the class name at program start, so the form can be created by that
// name. The new form gets `o` as its owner.
const core::ModuleRegistration kRegistro{"TVendasDetalhesOSPedValeForm1",
                                         [](TComponent* o) { return new TVendasDetalhesOSPedValeForm1(o); }};
}  // namespace

}  // namespace quinvo::sales::entry
