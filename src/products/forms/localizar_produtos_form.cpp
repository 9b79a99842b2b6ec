/*
 * Builds the product search window and runs a search each time a key is released in one of its
 * three boxes. OrigemChamada, a global read on show and again on each key, decides which dataset
 * the grid displays and what a search does: run a Like query on MD->ZQuery3, move an already open
 * list by prefix, or, for "TP", both. The outcome is the row the shared dataset is left on, so the
 * mode must be set before the form is shown and must not change while it is open.
 */
#include "products/forms/localizar_produtos_form.h"

#include <string_view>

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "products/data/sql_steps.h"
#include "products/forms/cad_produtos_manut_form.h"

namespace quinvo::products {

using namespace quinvo::ui;

namespace {

// The search of "CPLG" and "TP" by the box's column; the typed text goes
// only into :Par0.
std::string TextoBusca(const std::string& modo, const char* coluna) {
  struct Busca {
    const char* coluna;
    const char* cplg;
    const char* tp;
  };
  static constexpr Busca kBuscas[] = {
      {"CodProduto",
       "SELECT idproduto, codgrupo, codproduto, codespecial, descricao, unidade, qtdeatual, precocompra, precoatacado "
       "FROM cadprodutos WHERE codproduto Like :Par0",
       "SELECT idproduto, codgrupo, codproduto, codespecial, descricao, unidade, qtdeatual FROM CadProdutos WHERE "
       "CodProduto Like :Par0"},
      {"CodEspecial",
       "SELECT idproduto, codgrupo, codproduto, codespecial, descricao, unidade, qtdeatual, precocompra, precoatacado "
       "FROM cadprodutos WHERE codespecial Like :Par0",
       "SELECT idproduto, codgrupo, codproduto, codespecial, descricao, unidade, qtdeatual FROM CadProdutos WHERE "
       "codespecial Like :Par0"},
      {"Descricao",
       "SELECT idproduto, codgrupo, codproduto, codespecial, descricao, unidade, qtdeatual, precocompra, precoatacado "
       "FROM cadprodutos WHERE descricao Like :Par0",
       "SELECT idproduto, codgrupo, codproduto, codespecial, descricao, unidade, qtdeatual FROM CadProdutos WHERE "
       "Descricao Like :Par0"},
  };
  // The column is matched by exact spelling, so the names passed by the OnKeyUp handlers must
  // equal those in kBuscas; an unknown one gives an empty text. Any mode but "TP" gets the cplg
  // text, which also selects the two prices.
  for (const Busca& b : kBuscas)
    if (std::string_view(b.coluna) == coluna) return modo == "TP" ? b.tp : b.cplg;
  return {};
}

// Moves `lista` to the first row whose column starts with `texto` (exact
// case); a miss leaves it where it was.
bool MovePorPrefixo(db::Dataset* lista, const char* coluna, const std::string& texto) {
  // A list that is unset or closed counts as a miss, so ListaItensVendidos may still be null here.
  if (!lista || !lista->Active()) return false;
  db::LocateOptions prefixo;
  prefixo.partial_key = true;
  return lista->Locate(coluna, db::Value(texto), prefixo);
}

}  // namespace

TLocalizarProdutosForm1::TLocalizarProdutosForm1(TComponent* owner)
    : TForm(owner, "LocalizarProdutosForm1", "Localizar Produtos") {
  SetGlobal(LocalizarProdutosForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(720, 420);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Localizar Produtos", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Panel1 = new TPanel(this, "Panel1");
  Panel1->SetAlign(alClient);
  Panel1->SetColor(RGB(249, 249, 249));
  // Makes a label with its edit directly below (8 + 16 = 24) and hands the label back through `l`.
  auto caixa = [this](const char* rotulo, const char* nome, const std::string& texto, int x, int w, TLabel*& l) {
    l = new TLabel(this, rotulo, Panel1);
    l->SetBounds(x, 8, w, 16);
    l->SetCaption(texto);
    auto* e = new TEdit(this, nome, Panel1);
    e->SetBounds(x, 24, w, 24);
    e->SetCharCase(ecUpperCase);
    return e;
  };
  Edit1 = caixa("Label1", "Edit1", "Código do Produto", 8, 160, Label1);
  Edit2 = caixa("Label2", "Edit2", "Código do Especial", 176, 160, Label2);
  Edit3 = caixa("Label3", "Edit3", "Descrição do Produto", 344, 366, Label3);
  DataSource1 = new TDataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(8, 56, 702, 290);
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  struct Coluna {
    const char* campo;
    const char* titulo;
    int largura;
    TAlignment alinhamento;
  } colunas[] = {{"CodGrupo", "Cód. Grupo", 90, taLeftJustify},
                 {"CodProduto", "Cód. Produto", 120, taLeftJustify},
                 {"CodEspecial", "Cód. Especial", 110, taCenter},
                 {"Descricao", "Descrição", 320, taLeftJustify},
                 {"Unidade", "UN", 40, taCenter}};
  for (const Coluna& c : colunas) {
    TColumn* col = DBGrid1->Columns().Add();
    col->FieldName = c.campo;
    col->Title.Caption = c.titulo;
    col->Width = c.largura;
    col->Alignment = c.alinhamento;
  }
  ui::PaintLookupGrid(DBGrid1, core::AjustaCorTema(RGB(238, 248, 249)));
  BitBtn1 = new TBitBtn(this, "BitBtn1", Panel1);
  BitBtn1->SetBounds(620, 354, 90, 28);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) {
    // Stored before Close(), so a caller that reads it once the window has closed finds 0.
    RetornoDialogo = 0;
    Close();
  };

  // One criterion at a time: typing into a box empties the other two.
  for (TEdit* e : {Edit1, Edit2, Edit3})
    e->OnChange = [this, e](TObject*) {
      // The focus and empty tests stop a change made by code, such as the Clear() below, from
      // emptying the box the user is typing in.
      if (!e->Focused() || e->Text().empty()) return;
      for (TEdit* outra : {Edit1, Edit2, Edit3})
        if (outra != e) outra->Clear();
    };
  // Only while the box has the focus.
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) {
    if (Edit1->Focused()) Busca(Edit1, "CodProduto");
  };
  Edit2->OnKeyUp = [this](TObject*, WORD&, TShiftState) {
    if (Edit2->Focused()) Busca(Edit2, "CodEspecial");
  };
  Edit3->OnKeyUp = [this](TObject*, WORD&, TShiftState) {
    if (Edit3->Focused()) Busca(Edit3, "Descricao");
  };

  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    CentraAcimaDoMeio(this);
  };
  OnShow = [this](TObject*) {
    if (OrigemChamada == "CPLG" || OrigemChamada == "TP") {
      // The query is closed and its text dropped, so the grid starts without the rows of an
      // earlier search. The other modes attach a list as it stands, with its current row.
      MD->ZQuery3->Close();
      MD->ZQuery3->SQL = "";
      DataSource1->SetDataSet(MD->ZQuery3);
    } else if (OrigemChamada == "CP") {
      DataSource1->SetDataSet(MD->ZQyCadProdutos);
    } else if (OrigemChamada == "LPV") {
      DataSource1->SetDataSet(ListaItensVendidos);
    }
    Edit1->Clear();
    Edit3->Clear();
    Edit1->SetFocus();
  };
  Created();
}

void TLocalizarProdutosForm1::Busca(TEdit* caixa, const char* coluna) {
  const std::string texto = caixa->Text();
  const std::string& modo = OrigemChamada;
  // An emptied box runs no search, since a pattern of wildcards alone would match every non-null
  // value. In "TP" the last result stays open.
  if (texto.empty()) {
    if (modo == "CPLG" || modo == "CP" || modo == "LPV") MD->ZQuery3->Close();
    return;
  }
  if (modo == "CPLG" || modo == "TP") {
    db::Query& q = *MD->ZQuery3;
    q.Close();
    q.SQL = TextoBusca(modo, coluna);
    // The text matches anywhere in the column: typing AB sends %%AB%%, which selects the same rows
    // as %AB%. A % or _ typed by the user also acts as a wildcard.
    q.ParamByName("Par0")->SetAsString("%%" + texto + "%%");
    q.Open();
    // The product list follows by prefix only: for AB the query also finds XAB1, but this moves
    // only to a value that starts with AB. A miss is ignored.
    if (modo == "TP") MovePorPrefixo(MD->ZQyCadProdutos, coluna, texto);
  } else if (modo == "LPV") {
    MovePorPrefixo(ListaItensVendidos, coluna, texto);
  } else if (modo == "CP") {
    // The edit form is reloaded only after a hit and only if it exists; on a miss both the row and
    // the form stay as they were.
    if (MovePorPrefixo(MD->ZQyCadProdutos, coluna, texto) && CadProdutosManutForm1)
      CadProdutosManutCrud::CarregarProduto();
  }
}

}  // namespace quinvo::products
