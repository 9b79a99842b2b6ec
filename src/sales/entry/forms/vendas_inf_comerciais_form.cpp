/*
 * Three look-up dialogs that show client and product data in a grid and write nothing to the
 * database. Each one fills a query owned by MD when it is shown and closes it again on close, so
 * whatever that query held before is lost. The first searches clients as the user types and,
 * through Mostra, shows the purchase figures of the client on the current row. The other two run
 * one fixed query: the contacts of the client ZQyCadClientes stands on, and the invoiced sales of
 * the product given to the constructor.
 */
#include "sales/entry/forms/vendas_inf_comerciais_form.h"

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "sales/entry/forms/dialog_frame.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;

namespace {

// A null amount reads as zero, the same text Zera writes, so a client with an empty figure looks
// like one with no figures row.
std::string Reais(const db::Field* f) { return f->IsNull() ? "R$ 0,00" : "R$ " + convert::FormatMoney(f->AsFloat()); }

// The caller supplies the text for a null date, so AsDate is not asked of a null field.
std::string DataOu(const db::Field* f, const char* vazio) {
  return f->IsNull() ? std::string(vazio) : convert::FormatDate(f->AsDate());
}

// Builds a title label and, 18 pixels below it, the value label, and returns the value label alone
// because the title never changes. With top 296 the value lands at 314, level with MaskEdit1.
TLabel* Caixa(TForm* f, const char* nome, TWinControl* pai, int left, int top, const char* rotulo) {
  auto* r = new TLabel(f, std::string("Rotulo") + nome, pai);
  r->SetBounds(left, top, 170, 16);
  r->SetCaption(rotulo);
  auto* l = new TLabel(f, nome, pai);
  l->SetBounds(left, top + 18, 170, 18);
  return l;
}

}  // namespace

// ---- commercial information --------------------------------------------------

TVendasInfComerciaisForm1::TVendasInfComerciaisForm1(TComponent* owner)
    : ui::TForm(owner, "VendasInfComerciaisForm1", "Informações Comercias | Clientes") {
  VendasInfComerciaisForm1 = this;
  SetGlobal(VendasInfComerciaisForm1);
  const DialogFrame moldura = MontaDialogo(this, "Informações Comercias | Clientes", 760, 430);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  auto* corpo = moldura.Corpo;
  auto* rotulo = new TLabel(this, "Label1", corpo);
  rotulo->SetBounds(8, 4, 300, 14);
  rotulo->SetCaption("Nome / Razão Social");
  Edit1 = new TEdit(this, "Edit1", corpo);
  Edit1->SetBounds(8, 18, 744, 22);
  Edit1->SetCharCase(ecUpperCase);
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(8, 46, 744, 242);
  // Focus stays in Edit1 while the user types; dgAlwaysShowSelection keeps the row whose figures
  // are shown highlighted meanwhile.
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  AdicionaColunas(DBGrid1, {{"CodCliente", "Cód. Cliente"},
                            {"CPF_CNPJ", "CPF_CNPJ"},  // no caption of its own: the field name
                            {"Nome", "Nome / Razão Social"},
                            {"UF_NF", "UF"},
                            {"Cidade_NF", "Município"},
                            {"Bairro_NF", "Bairro"}});
  auto* r = new TLabel(this, "RotuloMaskEdit1", corpo);
  r->SetBounds(8, 296, 170, 16);
  r->SetCaption("Data da Primeira Compra");
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", corpo);
  MaskEdit1->SetBounds(8, 314, 120, 22);
  MaskEdit1->SetEditMask("!99/99/9999;1;_");
  Label2 = Caixa(this, "Label2", corpo, 200, 296, "Data da Última Compra");
  Label3 = Caixa(this, "Label3", corpo, 390, 296, "Valor da Última Compra");
  Label4 = Caixa(this, "Label4", corpo, 580, 296, "Valor da Maior Compra");
  Label5 = Caixa(this, "Label5", corpo, 8, 346, "Data da Maior Compra");
  Label6 = Caixa(this, "Label6", corpo, 200, 346, "Maior Valor Acumulado");

  // Searches again on each key release. An empty box returns at once and leaves the last result as
  // it is.
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) {
    const std::string t = Edit1->Text();
    if (t.empty()) return;
    db::Query& q = *MD->ZQuery4;
    // The typed text travels as a parameter value, wildcards included, and never becomes part of
    // the SQL. The statement has to be added before ParamByName, since Par0 exists only once the
    // SQL names it.
    auto busca = [&q](const char* sql, const db::Value& v) {
      q.Close();
      q.SQL.Clear();
      q.SQL.Add(sql);
      q.ParamByName("Par0")->SetValue(v);
      q.Open();
    };
    try {
      // Typing ANA looks for names starting with it (ANA%) and, when none is found, for trade
      // names containing it anywhere (%ANA%). Typing 12 looks for client code 12 exactly.
      if (!NaoContemLetras(t)) {
        busca("SELECT * FROM CadClientes WHERE Nome Like :Par0", t + "%");
        if (q.IsEmpty()) busca("SELECT * FROM CadClientes WHERE Fantasia Like :Par0", "%" + t + "%");
      } else {
        busca("SELECT * FROM CadClientes WHERE (CodCliente) = :Par0",
              static_cast<int>(convert::ParseInteger(t, "CodCliente")));
      }
    } catch (...) {
      // If the conversion or the query throws, the list is left closed and the error goes on;
      // Mostra then returns early on the inactive query.
      q.Close();
      throw;
    }
    Mostra();
  };
  // Moving to another row in the grid reaches Mostra through this event, without a new search.
  DataSource1->OnDataChange = [this](db::DataSource*, db::Field*) { Mostra(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    // While Edit1 is empty, a change event raised by attaching the query ends at Mostra's first
    // test, so rows ZQuery4 still holds fill no label.
    DataSource1->SetDataSet(MD->ZQuery4);
    DBGrid1->SetDataSource(DataSource1);
    MD_Tb_Cad->ZTbCadClientesInfCom->Open();
    Zera();
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  OnClose = [](TObject*, TCloseAction&) {
    // ZQuery4 outlives the form, so it is handed back closed and without SQL.
    MD->ZQuery4->Close();
    MD->ZQuery4->SQL.Clear();
    MD_Tb_Cad->ZTbCadClientesInfCom->Close();
  };
  Created();
}

// Mostra repeats these placeholder texts for single null fields, so a change to one of them has to
// be made in both methods.
void TVendasInfComerciaisForm1::Zera() {
  MaskEdit1->SetText("");
  Label2->SetCaption("00/00/0000");
  Label3->SetCaption("R$ 0,00");
  Label4->SetCaption("R$ 0,00");
  Label5->SetCaption("00/00/000");
  Label6->SetCaption("R$ 0,00");
}

// Shows the figures of the client on ZQuery4's current row. Both the search and the row change
// call it, so it checks for itself that there is text, an open query and a row to read.
void TVendasInfComerciaisForm1::Mostra() {
  db::Query& q = *MD->ZQuery4;
  if (Edit1->Text().empty() || !q.Active() || q.IsEmpty()) return;
  db::Table& t = *MD_Tb_Cad->ZTbCadClientesInfCom;
  // OnShow attaches the query before it opens this table, so a change event can arrive while the
  // table is still closed.
  if (!t.Active()) t.Open();
  // A client without a row here gets the placeholders; otherwise the previous client's figures
  // would stay on screen under the new name.
  if (!t.Locate("CodCliente", db::Value(static_cast<int>(q.FieldByName("CodCliente")->AsInteger())))) {
    Zera();
    return;
  }
  // The first purchase sits in a masked edit, so a null date becomes empty text and the mask shows
  // its own blanks.
  const db::Field* prim = t.FieldByName("DataPrimCompra");
  MaskEdit1->SetText(prim->IsNull() ? std::string() : convert::FormatDate(prim->AsDate()));
  Label2->SetCaption(DataOu(t.FieldByName("DataUltCompra"), "00/00/0000"));
  Label3->SetCaption(Reais(t.FieldByName("ValorUltCompra")));
  Label4->SetCaption(Reais(t.FieldByName("ValorMaiorCompra")));
  Label5->SetCaption(DataOu(t.FieldByName("DataMaiorCompra"), "00/00/000"));
  Label6->SetCaption(Reais(t.FieldByName("ValorMaiorAcum")));
}

// ---- client contacts --------------------------------------------------------------

TVendasComplCadastralClienteForm1::TVendasComplCadastralClienteForm1(TComponent* owner)
    : ui::TForm(owner, "VendasComplCadastralClienteForm1", "Complemento Cadastral") {
  VendasComplCadastralClienteForm1 = this;
  SetGlobal(VendasComplCadastralClienteForm1);
  const DialogFrame moldura = MontaDialogo(this, "Complemento Cadastral", 720, 300);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", moldura.Corpo);
  DBGrid1->SetBounds(8, 8, 704, 250);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect});
  AdicionaColunas(DBGrid1, {{"CONTATO", "CONTATO"},
                            {"SETOR", "Setor/Departamento"},
                            {"DDD", "DDD"},
                            {"FONE", "Telefone"},
                            {"RAMAL", "RAMAL"},
                            {"EMAIL", "E-mail"}});
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    // The client is read at show time from the row ZQyCadClientes stands on, so that query has to
    // be open on the right client before the dialog appears.
    db::Query& q = *MD->ZQyCadClientesExt;
    q.Close();
    q.SQL.Clear();
    q.SQL.Add("SELECT * FROM CadClientesContatosExt WHERE (CodCliente) = :Par0");
    q.ParamByName("Par0")->SetAsInteger(MD->ZQyCadClientes->FieldByName("CodCliente")->AsInteger());
    q.Open();
    DataSource1->SetDataSet(&q);
    DBGrid1->SetDataSource(DataSource1);
  };
  // The SQL may stay behind, because the next show clears and rebuilds it.
  OnClose = [](TObject*, TCloseAction&) { MD->ZQyCadClientesExt->Close(); };
  Created();
}

// ---- sold-product history -------------------------------------------------------

TListaProdSelecionadoForm1::TListaProdSelecionadoForm1(TComponent* owner, std::string grupo, std::string produto)
    : ui::TForm(owner, "ListaProdSelecionadoForm1", "Lista Produto Selecionado"),
      grupo_(std::move(grupo)),
      produto_(std::move(produto)) {
  ListaProdSelecionadoForm1 = this;
  SetGlobal(ListaProdSelecionadoForm1);
  const DialogFrame moldura = MontaDialogo(this, "Lista Produto Selecionado", 760, 300);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", moldura.Corpo);
  DBGrid1->SetBounds(8, 8, 744, 250);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  AdicionaColunas(DBGrid1, {{"NumeroVenda", "Nº Venda"},
                            {"Emissao", "Emissão"},
                            {"CodProduto", "Cód. Produto"},
                            {"Descricao", "Descrição"},
                            {"Quantidade", "Qtde"},
                            {"ValorUnitItem", "R$ Unit. Item"},
                            {"ValorTotalItem", "R$ Total Item"}});
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    // The query runs on show, not in the constructor, which is why group and product are kept in
    // members until then.
    db::Query& q = *MD->ZQuery3;
    q.Close();
    q.SQL.Clear();
    // The status belongs to the sale and not to its items, hence the subselect: an item counts
    // when its sale has status NF.
    q.SQL.Add(
        "SELECT * from vendasitens where numerovenda in (select numerovenda from vendas where situacao = :Par0) and "
        "codgrupo = :Par1 and codproduto = :Par2 order by emissao");
    q.ParamByName("Par0")->SetAsString("NF");
    q.ParamByName("Par1")->SetAsString(grupo_);
    q.ParamByName("Par2")->SetAsString(produto_);
    q.Open();
    // Rows come oldest first, so the last one is the most recent sale. Moving there before the
    // grid is attached makes it open on that row.
    q.Last();
    DataSource1->SetDataSet(&q);
    DBGrid1->SetDataSource(DataSource1);
  };
  OnClose = [](TObject*, TCloseAction&) {
    MD->ZQuery3->Close();
    MD->ZQuery3->SQL.Clear();
  };
  Created();
}

}  // namespace quinvo::sales::entry
