/*
 * Builds the detail pages of a product (cost items, supplier links, extra stock lowering, long
 * description, marketplace listings) and a dialog with its latest changes. CriaAbasDetalhes has to
 * run first: it makes the queries, then the controls bound to them, then the event handlers, and
 * the other ProductDetailTabs methods use those pointers unchecked. The handlers change rows by
 * SQL or through an open dataset, then mostly read the query again so that the grids show what is
 * stored. Rows belong to the current product either by the IdProduto of the shared list
 * MD->ZQyCadProdutos or by ListaProdutosAtiva.grupo plus the code in the form's box.
 */
#include "products/forms/cad_produtos_detalhes.h"

#include <QString>
#include <memory>
#include <optional>

#include "core/data/md.h"
#include "core/data/row_stamp.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "prints/report_base/number_format.h"
#include "products/data/sql_steps.h"
#include "platform/ui/edit_values.h"

namespace quinvo::products {

using namespace quinvo::ui;
using text::Trim;

namespace {

// With a component as dono the query belongs to it. UltimasAlteracoes passes nullptr and keeps the
// query in a unique_ptr instead, so exactly one side frees it. The query comes back closed and
// without SQL.
db::Query* NovaConsulta(TComponent* dono, const char* nome) {
  auto* q = new db::Query(dono, nome);
  q->SetConnection(MD->ZConnection1);
  return q;
}

// Makes a new source on each call and hands it to dono. Nobody keeps the pointer, since grids and
// lookups only need it for binding.
TDataSource* Fonte(TComponent* dono, db::Dataset* ds) {
  auto* f = new TDataSource(dono);
  f->SetDataSet(ds);
  return f;
}

struct Caixa {
  int x, y, w, h;
};

// Holds bare pointers, so the texts must outlive the call to Grade; the callers pass literals.
struct Coluna {
  const char* campo;
  const char* titulo;
  int largura;
};

// Columns come out in the order of the list, and callers address them later by that index. The
// dataset may still be closed here, as only the binding is made.
TDBGrid* Grade(TComponent* dono, const char* nome, TWinControl* pai, Caixa r, db::Dataset* ds,
               std::initializer_list<Coluna> colunas, bool editavel = false) {
  auto* g = new TDBGrid(dono, nome, pai);
  g->SetBounds(r.x, r.y, r.w, r.h);
  TDBGridOptions o = {dgTitles, dgColumnResize, dgColLines, dgRowLines, dgAlwaysShowSelection};
  // Row selection and cell editing exclude each other in a grid, so exactly one of the two options
  // goes in.
  if (editavel) o.insert(dgEditing); else o.insert(dgRowSelect);
  g->SetOptions(o);
  g->SetDataSource(Fonte(dono, ds));
  for (const Coluna& c : colunas) {
    TColumn* col = g->Columns().Add();
    col->FieldName = c.campo;
    col->Title.Caption = c.titulo;
    col->Width = c.largura;
  }
  return g;
}

// Gives 0 when the product list is closed or empty. The callers do not test for it and bind the 0
// as it is, so it must not be a real product's id.
int IdProduto() {
  db::Query& p = *MD->ZQyCadProdutos;
  return p.Active() && !p.IsEmpty() ? p.FieldByName("IdProduto")->AsInteger() : 0;
}

// Trimmed, so fit for labels and description boxes only. Codes used as keys are read without it,
// because a leading blank is part of a code.
std::string Texto(const db::Dataset& d, const char* campo) { return Trim(d.FieldByName(campo)->AsString()); }

// Also the fixed start of the caption that Memo1's OnChange extends with the count. The 500 in the
// text repeats the SetMaxLength of Memo1, so the two have to change together.
constexpr const char* kRotuloDescricao = "Descrição Detalhada do Produto (Máximo de 500 caracteres)";

}  // namespace

// The labelled boxes of the detail pages; the labels are numbered from 300
// in the order they are made.
class ProductDetailTabs::CaixasDetalhe {
 public:
  explicit CaixasDetalhe(ProductDetailTabs* f) : f_(f) {}
  TLabel* Rotulo(TWinControl* pai, const std::string& texto, int x, int y) {
    auto* l = new TLabel(f_, "LabelD" + std::to_string(n_++), pai);
    l->SetBounds(x, y, 260, 16);
    l->SetCaption(texto);
    return l;
  }
  // The label sits at y and the box 16 below it, 24 high: with y = 18 the box covers 34 to 58.
  // Upper case is the default here, so the number boxes set ecNormal afterwards.
  TEdit* Edit(TWinControl* pai, const char* nome, const std::string& texto, int x, int y, int w) {
    Rotulo(pai, texto, x, y);
    auto* e = new TEdit(f_, nome, pai);
    e->SetBounds(x, y + 16, w, 24);
    e->SetCharCase(ecUpperCase);
    return e;
  }
  // Here y is the top of the button itself, with no label above it. To end level with a box made
  // by Edit at y = 18 (bottom 58), a 26 high button goes at 32.
  TSpeedButton* Botao(TWinControl* pai, const char* nome, const char* texto, int x, int y) {
    auto* b = new TSpeedButton(f_, nome, pai);
    b->SetBounds(x, y, 80, 26);
    b->SetCaption(texto);
    return b;
  }
  // chave is the field KeyValue() returns and lista the one the user sees; for suppliers these are
  // CODFORNECEDOR and NOME. The choices come from ds, so there are none to pick while it is
  // closed.
  TDBLookupComboBox* Lookup(TWinControl* pai, const char* nome, const std::string& texto, int x, int y, int w,
                            db::Dataset* ds, const char* chave, const char* lista) {
    Rotulo(pai, texto, x, y);
    auto* c = new TDBLookupComboBox(f_, nome, pai);
    c->SetBounds(x, y + 16, w, 24);
    c->SetListSource(Fonte(f_, ds));
    c->SetKeyField(chave);
    c->SetListField(lista);
    return c;
  }

 private:
  ProductDetailTabs* f_;
  // Edit and Lookup draw from this counter too, through Rotulo. Edit29 gets LabelD300, Edit30
  // LabelD301 and DBLookupComboBox1 LabelD302, so a box added in between shifts the names of all
  // later labels.
  int n_ = 300;
};

void ProductDetailTabs::CriaAbasDetalhes(TTabSheet* detalhes, TTabSheet* sku, const CaixasDoProduto& produto) {
  aba_sku_ = sku;
  produto_ = produto;
  // All queries exist before the first control, because Grade and Lookup bind the pointer at once.
  ZQyItens = NovaConsulta(this, "ZQyItens");
  ZQyFornecVinculos = NovaConsulta(this, "ZQyFornecVinculos");
  ZQyFornecedores = NovaConsulta(this, "ZQyFornecedores");
  ZQyGruposExtra = NovaConsulta(this, "ZQyGruposExtra");
  ZQyProdutosExtra = NovaConsulta(this, "ZQyProdutosExtra");
  ZQyBaixaExtra = NovaConsulta(this, "ZQyBaixaExtra");
  ZQyDescrDet = NovaConsulta(this, "ZQyDescrDet");
  ZQyMarketPlaces = NovaConsulta(this, "ZQyMarketPlaces");
  ZQyEmitentes = NovaConsulta(this, "ZQyEmitentes");
  ZQySKUPendentes = NovaConsulta(this, "ZQySKUPendentes");
  ZQySKUVinculados = NovaConsulta(this, "ZQySKUVinculados");

  PageControl2 = new TPageControl(this, "PageControl2", detalhes);
  PageControl2->SetBounds(4, 32, 880, 440);
  TabSheet3 = new TTabSheet(this, "TabSheet3", PageControl2);
  TabSheet3->SetCaption("Detalhamento");
  TabSheet7 = new TTabSheet(this, "TabSheet7", PageControl2);
  TabSheet7->SetCaption("Baixa Extra no Estoque");
  TabSheet4 = new TTabSheet(this, "TabSheet4", PageControl2);
  TabSheet4->SetCaption("Detalhe da Descrição");

  // One helper serves all four pages, so the label numbers run on and no name repeats within the
  // form. The pages also depend on this order: CriaAbaBaixaExtra takes a key handler from Edit30,
  // which CriaAbaDetalhamento makes.
  CaixasDetalhe c(this);
  CriaAbaDetalhamento(c);
  CriaAbaBaixaExtra(c);
  CriaAbaDescricao(c);
  CriaAbaSKU(c);

  // Only the visible inner page is loaded, so each change of page has to load again.
  PageControl2->OnChange = [this](TObject*) { CarregaAbaDetalhes(); };

  LigaEventosDetalhamento();
  LigaEventosBaixaExtra();
  LigaEventosDescricao();
  LigaEventosSKU();
}

// Detalhamento: the items of the gross cost and the supplier links.
void ProductDetailTabs::CriaAbaDetalhamento(CaixasDetalhe& c) {
  auto* itens = new TGroupBox(this, "GroupBox8", TabSheet3);
  itens->SetCaption("Itens que compões o preço bruto unitário");
  itens->SetBounds(4, 4, 430, 400);
  Edit29 = c.Edit(itens, "Edit29", "Descrição", 8, 18, 220);
  Edit30 = c.Edit(itens, "Edit30", "Valor", 236, 18, 90);
  // Undoes the upper case that the helper sets on every box.
  Edit30->SetCharCase(ecNormal);
  Edit30->OnKeyPress = SeparadorDecimalDaMaquina;
  SpeedButton6 = c.Botao(itens, "SpeedButton6", "OK", 334, 32);
  SpeedButton7 = c.Botao(itens, "SpeedButton7", "Excluir", 334, 364);
  // VALOR has to stay the second column: CarregaAbaDetalhes reaches it as index 1 when it shows or
  // hides costs.
  DBGrid2 = Grade(this, "DBGrid2", itens, {8, 64, 414, 294}, ZQyItens, {{"DESCRICAO", "Descrição", 280},
                                                                        {"VALOR", "Valor", 100}});
  auto* fornec = new TGroupBox(this, "GroupBox9", TabSheet3);
  fornec->SetCaption("Associar seu Produto ao Fornecedor");
  fornec->SetBounds(440, 4, 430, 400);
  DBLookupComboBox1 = c.Lookup(fornec, "DBLookupComboBox1", "Fornecedor", 8, 18, 300, ZQyFornecedores,
                             "CODFORNECEDOR", "NOME");
  // Made directly and left without a caption, because its text is the chosen supplier's Fantasia
  // and not a fixed label.
  Label43 = new TLabel(this, "Label43", fornec);
  Label43->SetBounds(8, 62, 300, 16);
  Edit33 = c.Edit(fornec, "Edit33", "Cód. Produto Fornecedor", 8, 80, 200);
  SpeedButton9 = c.Botao(fornec, "SpeedButton9", "OK", 216, 94);
  SpeedButton10 = c.Botao(fornec, "SpeedButton10", "Excluir", 8, 364);
  DBGrid3 = Grade(this, "DBGrid3", fornec, {8, 126, 414, 232}, ZQyFornecVinculos,
                  {{"NOME", "Nome ", 170}, {"FANTASIA", "Fantasia ", 120}, {"CODPRODUTOFORNEC",
                                                                             "Cód. Produto Fornec.", 110}});
}

// Baixa Extra no Estoque.
void ProductDetailTabs::CriaAbaBaixaExtra(CaixasDetalhe& c) {
  TWinControl* t = TabSheet7;
  // The code is both key and shown text, so the name of the group goes to the read-only Edit26
  // beside it, filled by the click handler.
  DBLookupComboBox2 = c.Lookup(t, "DBLookupComboBox2", "Cód. do Grupo", 8, 4, 140, ZQyGruposExtra, "CODGRUPO",
                             "CODGRUPO");
  Edit26 = c.Edit(t, "Edit26", "Descrição do Grupo", 156, 4, 300);
  Edit26->SetReadOnly(true);
  DBLookupComboBox3 = c.Lookup(t, "DBLookupComboBox3", "Cód. do Produto", 8, 48, 140, ZQyProdutosExtra, "CODPRODUTO",
                             "CODPRODUTO");
  Edit27 = c.Edit(t, "Edit27", "Descrição do Produto", 156, 48, 300);
  Edit27->SetReadOnly(true);
  Edit28 = c.Edit(t, "Edit28", "Qtde à Baixar", 464, 48, 90);
  Edit28->SetCharCase(ecNormal);
  // Shares the handler set on Edit30, which must exist by now.
  Edit28->OnKeyPress = Edit30->OnKeyPress;
  SpeedButton2 = c.Botao(t, "SpeedButton2", "OK", 562, 62);
  SpeedButton3 = c.Botao(t, "SpeedButton3", "Excluir", 8, 370);
  DBGrid1 = Grade(this, "DBGrid1", t, {8, 100, 860, 264}, ZQyBaixaExtra,
                  {{"CODGRUPOEXTRA", "Cód. Grupo", 110}, {"CODPRODUTOEXTRA", "Cód. Produto", 140},
                   {"QTDEBAIXAR", "Qtde Baixar", 100}, {"DESCRICAOEXTRA", "Descrição", 400}},
                  true);
  // Only the quantity is typed in the grid; the rest comes from the boxes.
  for (int i = 0; i < DBGrid1->Columns().Count(); ++i)
    DBGrid1->Columns()[i]->ReadOnly = DBGrid1->Columns()[i]->FieldName != "QTDEBAIXAR";
}

// Detalhe da Descrição.
void ProductDetailTabs::CriaAbaDescricao(CaixasDetalhe& c) {
  // Rotulo names it LabelD309 at first, so the proper name is set afterwards. It is also widened
  // from 260 to 700, as the character count is added to a text that is long already.
  Label41 = c.Rotulo(TabSheet4, kRotuloDescricao, 8, 4);
  Label41->SetName("Label41");
  Label41->SetWidth(700);
  Memo1 = new TMemo(this, "Memo1", TabSheet4);
  Memo1->SetBounds(8, 24, 860, 300);
  Memo1->SetMaxLength(500);
  Memo1->SetCharCase(ecUpperCase);
  CheckBox1 = new TCheckBox(this, "CheckBox1", TabSheet4);
  CheckBox1->SetCaption("Incluir nas Inf. Adicionais do Produto");
  CheckBox1->SetBounds(8, 334, 300, 20);
  BitBtn2 = new TBitBtn(this, "BitBtn2", TabSheet4);
  BitBtn2->SetCaption("Gravar");
  BitBtn2->SetBounds(680, 334, 90, 28);
  SpeedButton12 = c.Botao(TabSheet4, "SpeedButton12", "Excluir", 778, 334);
}

// SKU MarketPlace.
void ProductDetailTabs::CriaAbaSKU(CaixasDetalhe& c) {
  // This page hangs on the sheet given by the caller and not on PageControl2, so
  // CarregaAbaDetalhes never fills it; CarregaAbaSKU does.
  TWinControl* t = aba_sku_;
  // Below the header strip the tab shares with the details.
  DBLookupComboBox4 = c.Lookup(t, "DBLookupComboBox4", "Nome do MarketPlace", 8, 36, 200, ZQyMarketPlaces, "ID",
                             "MARKETPLACE");
  DBLookupComboBox5 = c.Lookup(t, "DBLookupComboBox5", "Nome do Emitente", 216, 36, 300, ZQyEmitentes, "CODEMPRESA",
                             "RAZAOSOCIAL");
  // PRODUTO_EXIBICAO is no table column but an alias in the SELECT run by the click on
  // DBLookupComboBox5. Renaming one means renaming the other.
  DBLookupComboBox6 = c.Lookup(t, "DBLookupComboBox6", "SKU Plataforma", 8, 80, 508, ZQySKUPendentes, "ID",
                             "PRODUTO_EXIBICAO");
  SpeedButton8 = c.Botao(t, "SpeedButton8", "Vincular", 524, 94);
  SpeedButton13 = c.Botao(t, "SpeedButton13", "Desvincular", 612, 94);
  DBGrid4 = Grade(this, "DBGrid4", t, {8, 132, 860, 328}, ZQySKUVinculados,
                  {{"MARKETPLACE", "MarketPlace", 120}, {"RAZAOSOCIAL", "Emitente", 220}, {"SKU", "SKU", 160},
                   {"DESCRICAO", "Descrição", 340}});
}

// The items of the gross cost and the supplier links.
void ProductDetailTabs::LigaEventosDetalhamento() {
  // Adds one cost item to the current product. The item is tied to its product by group and code,
  // so a stored product must be in the list first.
  SpeedButton6->OnClick = [this](TObject*) {
    if (!MD->ZQyCadProdutos->Active() || MD->ZQyCadProdutos->IsEmpty()) {
      ShowMessage("É necessário gravar um produto antes de lançar os itens que compõe seu preço bruto unitário!");
      return;
    }
    if (produto_.codigo->Text().empty() || Edit29->Text().empty() || Edit30->Text().empty()) {
      ShowMessage("É necessário preencher o código do produto, descrição do item e valor do item!");
      return;
    }
    // The typed value is trimmed, passed through TextoNumeroDaMaquina and parsed, so Valor is
    // bound as a number and not as text.
    sql::Executa("INSERT INTO CadProdutosItens (CodGrupo, CodProduto, Descricao, Valor) VALUES (:Par0, :Par1, :Par2, :Par3)",
            {ListaProdutosAtiva.grupo, produto_.codigo->Text(), Edit29->Text(),
             convert::ParseFloat(prints::TextoNumeroDaMaquina(Trim(Edit30->Text())))});
    // true empties the two boxes and puts the focus back on the description, ready for the next
    // item.
    SomaItens(true);
  };
  SpeedButton7->OnClick = [this](TObject*) {
    // The tests run from left to right, so the question appears only when there is a row to
    // delete.
    if (!ZQyItens->Active() || ZQyItens->IsEmpty() || !Confirmacao("Confirma a Exclusão do Item?")) return;
    ZQyItens->Delete();
    // false leaves alone whatever is being typed in Edit29 and Edit30.
    SomaItens(false);
  };
  // Shows the Fantasia of the supplier the dataset stands on, or nothing while no supplier is
  // chosen.
  ZQyFornecedores->AfterScroll = [this](db::Dataset*) {
    Label43->SetCaption(DBLookupComboBox1->KeyValue().IsNull() || ZQyFornecedores->IsEmpty()
                            ? std::string()
                            : Texto(*ZQyFornecedores, "Fantasia"));
  };
  // Runs the same handler by hand, so the label follows the choice even when the click did not
  // move the dataset.
  DBLookupComboBox1->OnClick = [this](TObject*) { ZQyFornecedores->AfterScroll(ZQyFornecedores); };
  // Links the chosen supplier under the code it uses for this product, then empties the boxes and
  // loads the whole page again to show the new link.
  SpeedButton9->OnClick = [this](TObject*) {
    if (DBLookupComboBox1->KeyValue().IsNull() || Edit33->Text().empty()) {
      ShowMessage("É necessário selecionar o fornecedor e preencher seu código!");
      return;
    }
    CadProdutosManutCrud::GravarFornecedorProduto(static_cast<int>(DBLookupComboBox1->KeyValue().ToInt64()),
                                                   Edit33->Text());
    Edit33->Clear();
    DBLookupComboBox1->SetKeyValue(db::Value());
    Label43->SetCaption("");
    if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
    CarregaAbaDetalhes();
  };
  SpeedButton10->OnClick = [this](TObject*) {
    if (!ZQyFornecVinculos->Active() || ZQyFornecVinculos->IsEmpty() || !Confirmacao("Confirma a Exclusão do Item?"))
      return;
    sql::Executa("DELETE FROM CadProdutosFornec WHERE IdProduto = :Par0 and CodProdutoFornec = :Par1",
            {IdProduto(), ZQyFornecVinculos->FieldByName("CodProdutoFornec")->AsString()});
    CarregaAbaDetalhes();
  };
}

// The products lowered with this one.
void ProductDetailTabs::LigaEventosBaixaExtra() {
  // The choice of group decides which products the second box offers; with no group its list is
  // closed. Edit26 is read from the current row of ZQyGruposExtra, so it relies on the box having
  // moved that dataset to the chosen group.
  DBLookupComboBox2->OnClick = [this](TObject*) {
    if (DBLookupComboBox2->KeyValue().IsNull()) {
      ZQyProdutosExtra->Close();
      Edit26->Clear();
    } else {
      const std::string grupo = DBLookupComboBox2->KeyValue().ToText();
      sql::Reabre(*ZQyProdutosExtra,
           "SELECT * FROM CadProdutos WHERE CodGrupo = :Par0 and (TipoProd = :Par1 or TipoProd = :Par2) "
           "order by codgrupo,codproduto",
           {grupo, 1, 3});
      Edit26->SetText(Texto(*ZQyGruposExtra, "Grupo"));
    }
    // The product picked before belongs to the former group, so key and description are dropped on
    // every change of group.
    DBLookupComboBox3->SetKeyValue(db::Value());
    Edit27->Clear();
  };
  DBLookupComboBox3->OnClick = [this](TObject*) {
    Edit27->SetText(DBLookupComboBox3->KeyValue().IsNull() ? std::string() : Texto(*ZQyProdutosExtra, "Descricao"));
  };
  // Ties a second product and a quantity to the current one. The checks go from empty fields to
  // the product itself to duplicates, and nothing is written until all three have passed.
  SpeedButton2->OnClick = [this](TObject*) {
    // Only an empty quantity is refused here: one of blanks or letters
    // meets the number conversion below.
    if (DBLookupComboBox2->KeyValue().IsNull() || DBLookupComboBox3->KeyValue().IsNull() || Edit28->Text().empty()) {
      ShowMessage("É necessário preencher todos os campos para integrar os produtos!");
      return;
    }
    // The chosen group and product as stored: a leading blank is part of the
    // code (" M1" and "M1" are two products).
    const std::string grupo = DBLookupComboBox2->KeyValue().ToText(),
                      produto = DBLookupComboBox3->KeyValue().ToText(), codigo = produto_.codigo->Text();
    // Both parts must match for it to be the same product: code M1 in group 2 may be tied to code
    // M1 in group 1.
    if (produto == codigo && grupo == ListaProdutosAtiva.grupo) {
      ShowMessage("O produto que será dado baixa não poderá ser o mesmo que o produto principal!");
      return;
    }
    // Looks for the pair of group and product among the rows loaded in the grid, so the query has
    // to be read again after each insert, as is done below.
    if (ZQyBaixaExtra->Active() && ZQyBaixaExtra->Locate("CodGrupoExtra;CodProdutoExtra", {grupo, produto})) {
      ShowMessage("Já existe um produto lançado com este código!");
      return;
    }
    sql::Executa("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, DescricaoExtra, "
            "QtdeBaixar) VALUES (:Par0, :Par1, :Par2, :Par3, :Par4, :Par5)",
            {ListaProdutosAtiva.grupo, codigo, grupo, produto, Edit27->Text(),
             convert::ParseFloat(prints::TextoNumeroDaMaquina(Trim(Edit28->Text())))});
    // Reading again brings in the new row, for the grid as well as for the duplicate check of the
    // next insert.
    sql::Reabre(*ZQyBaixaExtra, "SELECT * FROM CadProdutosBaixaExtra WHERE (CodGrupo) = :Par0 and (CodProduto) = :Par1",
         {ListaProdutosAtiva.grupo, codigo});
    for (TEdit* e : {Edit26, Edit27, Edit28}) e->Clear();
    DBLookupComboBox2->SetKeyValue(db::Value());
    DBLookupComboBox3->SetKeyValue(db::Value());
    // Leaves the product box without choices until a group is picked again.
    ZQyProdutosExtra->Close();
    if (DBLookupComboBox2->CanFocus()) DBLookupComboBox2->SetFocus();
  };
  SpeedButton3->OnClick = [this](TObject*) {
    // Deletes the row the grid stands on, through the dataset, which drops it from the grid
    // without a new SELECT.
    if (ZQyBaixaExtra->Active() && !ZQyBaixaExtra->IsEmpty()) ZQyBaixaExtra->Delete();
  };
}

// The detailed description.
void ProductDetailTabs::LigaEventosDescricao() {
  // Counts characters and not bytes: "ção" takes 5 bytes in UTF-8, but the QString has size 3. The
  // size of the std::string would run ahead of what the user typed.
  Memo1->OnChange = [this](TObject*) {
    const std::string texto = Memo1->Text();
    Label41->SetCaption(texto.empty() ? std::string(kRotuloDescricao)
                                      : std::string(kRotuloDescricao) + " - Qtde caracteres: " +
                                            std::to_string(QString::fromStdString(texto).size()));
  };
  // Whether to update or insert is decided by the loaded ZQyDescrDet, not by a fresh look at the
  // table. An empty text stores nothing; removing a description is left to SpeedButton12.
  BitBtn2->OnClick = [this](TObject*) {
    if (Memo1->Text().empty()) return;
    if (ZQyDescrDet->Active() && !ZQyDescrDet->IsEmpty())
      sql::Executa("UPDATE CadProdutosDescrDet SET DescricaoDet = :Par0, IncluirInfAdProd = :Par1 WHERE IdProduto = :Par2",
              {Memo1->Text(), CheckBox1->Checked(), IdProduto()});
    else
      sql::Executa("INSERT INTO CadProdutosDescrDet (IdProduto, DescricaoDet, IncluirInfAdProd) VALUES (:Par0, :Par1, "
              ":Par2)",
              {IdProduto(), Memo1->Text(), CheckBox1->Checked()});
    // Needed for the next press of the button: with the row now loaded it takes the UPDATE branch.
    // Without this a second press would insert another row.
    sql::Reabre(*ZQyDescrDet, "SELECT * FROM CadProdutosDescrDet WHERE IdProduto = :Par0", {IdProduto()});
  };
  SpeedButton12->OnClick = [this](TObject*) {
    sql::Executa("DELETE FROM CadProdutosDescrDet WHERE IdProduto = :Par0", {IdProduto()});
    // Leaves the dataset open and empty, so that the next "Gravar" inserts again.
    sql::Reabre(*ZQyDescrDet, "SELECT * FROM CadProdutosDescrDet WHERE IdProduto = :Par0", {IdProduto()});
    Memo1->Clear();
    Label41->SetCaption(kRotuloDescricao);
    CheckBox1->SetChecked(false);
  };
}

// The marketplace listings.
void ProductDetailTabs::LigaEventosSKU() {
  // The pending listings depend on marketplace and issuer together. A new marketplace therefore
  // closes them and clears both later choices, which have to be made again in order.
  ZQyMarketPlaces->AfterScroll = [this](db::Dataset*) {
    ZQySKUPendentes->Close();
    DBLookupComboBox5->SetKeyValue(db::Value());
    DBLookupComboBox6->SetKeyValue(db::Value());
  };
  DBLookupComboBox4->OnClick = [this](TObject*) { ZQyMarketPlaces->AfterScroll(ZQyMarketPlaces); };
  // Loads the pending listings once marketplace and issuer are both chosen. The shown text joins
  // the trimmed SKU and description, so SKU AB1 with description CAMISA reads "AB1|CAMISA".
  DBLookupComboBox5->OnClick = [this](TObject*) {
    if (DBLookupComboBox4->KeyValue().IsNull() || DBLookupComboBox5->KeyValue().IsNull()) return;
    sql::Reabre(*ZQySKUPendentes,
         "SELECT ID, CODEMPRESA, IDMARKETPLACE, SKU, DESCRICAO, IDPRODUTO, STATUS, DTIMPORTACAO, TRIM(SKU) || '|' || "
         "TRIM(DESCRICAO) AS PRODUTO_EXIBICAO FROM CadProdutosSKUMP WHERE CodEmpresa = :Par0 and IDMarketPlace = "
         ":Par1 and Status = :Par2",
         {DBLookupComboBox5->KeyValue(), DBLookupComboBox4->KeyValue(), "PENDENTE"});
    DBLookupComboBox6->SetKeyValue(db::Value());
  };
  SpeedButton8->OnClick = [this](TObject*) {
    // The keys are not text, so each one is turned into an empty string when missing or "x" when
    // chosen. An empty result means that nothing is missing.
    if (const std::string faltam = FaltaPreencher("É necessário preencher todos os campos!",
                                                   {{DBLookupComboBox4->KeyValue().IsNull() ? "" : "x", "Nome do MarketPlace"},
                                                    {DBLookupComboBox5->KeyValue().IsNull() ? "" : "x", "Nome do Emitente"},
                                                    {DBLookupComboBox6->KeyValue().IsNull() ? "" : "x", "SKU Plataforma"}});
        !faltam.empty()) {
      ShowMessage(faltam);
      return;
    }
    // Product and status are written together, because CarregaAbaSKU shows a listing only when
    // both match.
    sql::Executa("UPDATE CadProdutosSKUMP SET IDProduto = :Par0, Status = :Par1 WHERE ID = :Par2",
            {IdProduto(), "VINCULADO", DBLookupComboBox6->KeyValue()});
    // The pending listings read again: the one just linked leaves them.
    if (ZQySKUPendentes->Active()) ZQySKUPendentes->Refresh();
    for (TDBLookupComboBox* c : {DBLookupComboBox4, DBLookupComboBox5, DBLookupComboBox6})
      c->SetKeyValue(db::Value());
    if (DBLookupComboBox4->CanFocus()) DBLookupComboBox4->SetFocus();
    // Loaded before the message appears, so the grid behind it already shows the new link.
    CarregaAbaSKU();
    ShowMessage("Vinculação realizada com sucesso!");
  };
  SpeedButton13->OnClick = [this](TObject*) {
    if (!ZQySKUVinculados->Active() || ZQySKUVinculados->IsEmpty()) return;
    // Works on all listings linked to this product in one statement, whatever row the grid stands
    // on. IDProduto stays in the rows; the change of Status alone takes them out of the linked
    // list.
    sql::Executa("UPDATE CadProdutosSKUMP SET Status = :Par0 WHERE Status = :Par1 and IDProduto = :Par2",
            {"PENDENTE", "VINCULADO", IdProduto()});
    // Both lists read again: the listings unlinked are pending once more.
    if (ZQySKUPendentes->Active()) ZQySKUPendentes->Refresh();
    CarregaAbaSKU();
    ShowMessage("Desvinculação realizada com sucesso!");
  };
}

// Reads the items again, adds them up and carries the sum into the gross value box, the purchase
// price and the product's row in the list. Items of 10.50 and 2.25 give 12.75. With no items it
// returns before touching any price, so the gross value box keeps its content.
void ProductDetailTabs::SomaItens(bool limpa) {
  sql::Reabre(*ZQyItens, "SELECT * FROM CadProdutosItens WHERE (CodGrupo) = :Par0 and (CodProduto) = :Par1",
       {ListaProdutosAtiva.grupo, produto_.codigo->Text()});
  if (ZQyItens->IsEmpty()) return;
  double soma = 0;
  for (ZQyItens->First(); !ZQyItens->Eof(); ZQyItens->Next()) soma += ZQyItens->FieldByName("Valor")->AsFloat();
  // The loop ran to the end of the rows; this puts the grid back on the first item.
  ZQyItens->First();
  produto_.valor_bruto->SetText(prints::FormatarComMascaraMaquina(soma, "0.00"));
  if (limpa) {
    Edit29->Clear();
    Edit30->Clear();
    if (Edit29->CanFocus()) Edit29->SetFocus();
  }
  // Has to come after the gross value box is filled and before both boxes are read below.
  CalculaPrecoCompra();
  // The two values go into the list's current product row, posted there, so
  // the list shows them. The posting raises the row's change stamp; when it
  // raised it by one (only this write since the list read the row) the list
  // takes the new stamp, so the next "Gravar" does not take the form's own
  // write for another station's. A change by another station meanwhile
  // leaves the old stamp and that "Gravar" is refused as it should be.
  db::Query& lista = *MD->ZQyCadProdutos;
  db::Connection& conn = *MD->ZConnection1;
  const int id = IdProduto();
  std::optional<int64_t> antes;
  // A null stamp counts as 0, so a first write that sets 1 still passes as one step. When the list
  // has no such column antes stays empty and the Refresh at the end is skipped.
  if (db::Field* v = lista.FindField(core::kColunaVersao)) antes = v->IsNull() ? 0 : v->AsLargeInt();
  // Read back from the box and not taken from soma, so the row stores what the user sees: a sum of
  // 3.333 is shown and stored as 3.33.
  const double bruto = NumeroDigitadoOuZero(produto_.valor_bruto);
  const double compra = NumeroDigitadoOuZero(produto_.preco_compra);
  // When a transaction is already open this write joins it and leaves commit and rollback to
  // whoever started it.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  std::optional<core::CarimboRegistro> depois;
  try {
    lista.Edit();
    lista.FieldByName("ValorBrutoUnit")->SetAsFloat(bruto);
    lista.FieldByName("PrecoCompra")->SetAsFloat(compra);
    lista.Post();
    // Read after the Post and before the commit, within the same transaction as the write it
    // belongs to.
    depois = core::LeCarimbo(conn, {"CadProdutos", "IdProduto", id});
    if (propria) conn.Commit();
  } catch (...) {
    // Only a row still in edit state has something to cancel; after a completed Post there is
    // nothing left. The exception goes on to the caller either way.
    if (lista.State() == db::DataSetState::Edit) lista.Cancel();
    if (propria) conn.Rollback();
    throw;
  }
  // With 7 before, a stamp of 8 means only this write happened and the list row is refreshed. A 9
  // means someone else wrote too, so the list keeps its 7.
  if (antes && depois && depois->versao == *antes + 1) lista.Refresh();
}

// Also closes the queries of the SKU page, which CarregaAbaSKU has to open again. ZQyFornecedores
// is not among them and keeps its state across page changes.
void ProductDetailTabs::FechaAbasDetalhes() {
  for (db::Query* q : {ZQyGruposExtra, ZQyProdutosExtra, ZQyFornecVinculos, ZQyItens, ZQyBaixaExtra, ZQyDescrDet,
                       ZQyMarketPlaces, ZQyEmitentes, ZQySKUPendentes, ZQySKUVinculados})
    q->Close();
}

// Closes everything first, so no page keeps rows of the product shown before. While correcao is
// unticked it stops there and the pages stay empty.
void ProductDetailTabs::CarregaAbaDetalhes() {
  FechaAbasDetalhes();
  if (!produto_.correcao->Checked()) return;
  const std::string codigo = produto_.codigo->Text();
  TTabSheet* aba = PageControl2->ActivePage();
  if (aba == TabSheet3) {
    sql::Reabre(*ZQyItens, "SELECT * FROM CadProdutosItens WHERE (CodGrupo) = :Par0 and (CodProduto) = :Par1",
         {ListaProdutosAtiva.grupo, codigo});
    sql::Reabre(*ZQyFornecVinculos,
         "SELECT P.*,F.CodFornecedor,F.Nome,F.Fantasia FROM CadProdutosFornec P, CadFornecedores F WHERE "
         "P.IdProduto = :Par0 and F.CodFornecedor = P.CodFornecedor",
         {IdProduto()});
    // Costs hidden from the user hide the item values too.
    DBGrid2->Columns()[1]->FieldName = UsuarioVeCustos() ? "VALOR" : "";
  } else if (aba == TabSheet7) {
    // Only the groups are opened here; ZQyProdutosExtra stays closed until a group is chosen.
    sql::Reabre(*ZQyGruposExtra, "SELECT * FROM CadGrupos Order By CodGrupo", {});
    sql::Reabre(*ZQyBaixaExtra, "SELECT * FROM CadProdutosBaixaExtra WHERE (CodGrupo) = :Par0 and (CodProduto) = :Par1",
         {ListaProdutosAtiva.grupo, codigo});
  } else if (aba == TabSheet4) {
    sql::Reabre(*ZQyDescrDet, "SELECT * FROM CadProdutosDescrDet WHERE IdProduto = :Par0", {IdProduto()});
    Memo1->SetText(ZQyDescrDet->IsEmpty() ? std::string() : ZQyDescrDet->FieldByName("DescricaoDet")->AsString());
    // The row is tested before the field, since an empty result has no value to read. A null flag
    // shows as unticked.
    CheckBox1->SetChecked(!ZQyDescrDet->IsEmpty() && !ZQyDescrDet->FieldByName("IncluirInfAdProd")->IsNull() &&
                          ZQyDescrDet->FieldByName("IncluirInfAdProd")->AsBoolean());
  }
}

// The marketplaces and issuers are opened only when closed, so loading again after a link or
// unlink leaves both lists as they are. The linked listings depend on the product and are read
// every time.
void ProductDetailTabs::CarregaAbaSKU() {
  if (!ZQyMarketPlaces->Active()) sql::Reabre(*ZQyMarketPlaces, "SELECT * FROM CADMARKETPLACE", {});
  if (!ZQyEmitentes->Active()) sql::Reabre(*ZQyEmitentes, "SELECT * FROM CADEMPRESAS", {});
  // The inner joins drop a listing whose marketplace or company has no row of its own.
  sql::Reabre(*ZQySKUVinculados,
       "SELECT SK.ID, SK.CODEMPRESA, SK.IDMARKETPLACE, SK.SKU, SK.DESCRICAO, SK.IDPRODUTO, SK.STATUS, SK.DTIMPORTACAO, "
       "M.MARKETPLACE, E.RAZAOSOCIAL FROM CadProdutosSKUMP SK INNER JOIN CADMARKETPLACE M ON M.ID = "
       "SK.IDMARKETPLACE INNER JOIN CadEmpresas E ON E.CodEmpresa = SK.CODEMPRESA WHERE SK.IDProduto = :Par0 AND "
       "SK.Status = :Par1",
       {IdProduto(), "VINCULADO"});
}

void ProductDetailTabs::UltimasAlteracoes() {
  // Neither query has an owner, so the unique_ptrs free them. They are declared before the dialog
  // and are thus destroyed after it, which matters because its grids are bound to them.
  std::unique_ptr<db::Query> auditoria(NovaConsulta(nullptr, "ZQyTabOpSistemaProd"));
  std::unique_ptr<db::Query> movimentos(NovaConsulta(nullptr, "ZQyMovEstoque"));
  const std::string codigo = produto_.codigo->Text();
  try {
    {
      // The inner braces end espera as soon as both queries are read, before a message or the
      // dialog comes up.
      core::TEsperaScope espera;
      sql::Reabre(*auditoria, "SELECT * FROM TABOPSISTEMAPROD p1 WHERE CodGrupo = :Par0 and CodProduto = :Par1",
           {ListaProdutosAtiva.grupo, codigo});
      sql::Reabre(*movimentos,
           "SELECT CodMovimento, CodGrupo, CodProduto, Tipo, Observacao FROM MovEstoque WHERE CodGrupo = :Par0 and "
           "CodProduto = :Par1",
           {ListaProdutosAtiva.grupo, codigo});
    }
    if (auditoria->IsEmpty() && movimentos->IsEmpty()) {
      ShowMessage("Nenhuma movimentação registrada para este produto!");
      return;
    }
    std::unique_ptr<TCadProdutosManutUltAltForm1> d(
        new TCadProdutosManutUltAltForm1(nullptr, auditoria.get(), movimentos.get()));
    d->ShowModal();
  } catch (const std::exception&) {
    // A failure here shows nothing: the dialog is only a view.
  }
}

// Shows the operations above and the stock movements below, with the items of the selected
// movement beside them. Both queries arrive open and stay the caller's; only ZQyItensMov belongs
// to the dialog.
TCadProdutosManutUltAltForm1::TCadProdutosManutUltAltForm1(TComponent* owner, db::Query* auditoria,
                                                           db::Query* movimentos)
    : TForm(owner, "CadProdutosManutUltAltForm1", "Últimas Alterações no Produto") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(820, 560);
  // With no system border, the black showing through the padding of 1 serves as a thin frame.
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Últimas Alterações no Produto", 25,
                                                     RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  ZQyItensMov = NovaConsulta(this, "ZQyMovEstoqueItens");
  auto* cima = new TPanel(this, "Panel1");
  cima->SetAlign(alTop);
  cima->SetHeight(250);
  auto* t1 = new TLabel(this, "Label1", cima);
  t1->SetBounds(0, 2, 400, 18);
  t1->SetCaption("   Operações no Produto");
  DBGrid1 = Grade(this, "DBGrid1", cima, {4, 22, 810, 224}, auditoria,
                  {{"DATA", "Data ", 80}, {"HORA", "Hora ", 70}, {"QTDEANT", "Qtde. Ant.", 80},
                   {"QTDEMOV", "Qtde. Mov.", 80}, {"QTDEATUAL", "Saldo", 80}, {"MODULO", "Módulo", 160},
                   {"OPERACAO", "Operação", 240}});
  auto* baixo = new TPanel(this, "Panel2");
  baixo->SetAlign(alClient);
  auto* t2 = new TLabel(this, "Label2", baixo);
  t2->SetBounds(0, 2, 400, 18);
  t2->SetCaption("   Movimentação de Estoque");
  DBGrid2 = Grade(this, "DBGrid2", baixo, {4, 22, 250, 250}, movimentos,
                  {{"Tipo", " Tipo ", 50}, {"OBSERVACAO", "Observação", 180}});
  DBGrid3 = Grade(this, "DBGrid3", baixo, {260, 22, 554, 250}, ZQyItensMov,
                  {{"NUMEROVENDA", "Número Venda", 80}, {"DATAMOV", "Data Mov.", 80},
                   {"ValorUnitItem", "Valor Unit. Item", 90}, {"QTDEMOV", "Qtde. Mov.", 80},
                   {"QTDEATUAL", "Saldo", 80}, {"OBSERVACAO", "Observação", 130}});
  // Keeps the item grid in step with the selected movement. With no movements there is no
  // CodMovimento to read, so the items are closed instead.
  auto linhas = [this, movimentos](db::Dataset*) {
    if (movimentos->IsEmpty()) {
      ZQyItensMov->Close();
      return;
    }
    sql::Reabre(*ZQyItensMov,
         "SELECT CodMovimento, NumeroVenda, DataMov, QtdeMov, QtdeAtual, ValorUnitItem, Observacao FROM "
         "MovEstoqueItens WHERE CodMovimento = :Par0",
         {movimentos->FieldByName("CodMovimento")->AsInteger()});
  };
  movimentos->AfterScroll = linhas;
  // The movements were opened before the handler was set, so the items of the first row are loaded
  // by hand.
  linhas(movimentos);
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // The handler captures the dialog, while movimentos lives on after it. Taking it off here keeps
  // a later scroll from calling into a destroyed form.
  OnClose = [movimentos](TObject*, TCloseAction&) { movimentos->AfterScroll = nullptr; };
  // Comes last, so that the controls and both form handlers are in place by then.
  Created();
}

}  // namespace quinvo::products
