#include "products/forms/cad_produtos_ajuste_est_form.h"

#include <algorithm>
#include <tuple>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/datetime.h"
#include "platform/base/text.h"
#include "products/data/ajuste_estoque.h"

namespace quinvo::products {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TCadProdutosAjusteEstForm1",
                                         [](TComponent* o) -> TForm* { return new TCadProdutosAjusteEstForm1(o); }};

TCadProdutosAjusteEstForm1& F() { return *CadProdutosAjusteEstForm1; }

// Amounts: "," or "." become the decimal comma; anything else that is not
// a digit or backspace (Enter and Escape included) is warned about and
// still typed. Tab moves the focus and is no typed key.
void SoNumeros(TObject*, wchar_t& key) {
  if (key == L'.' || key == L',') {
    key = L',';
    return;
  }
  if (key != L'\b' && key != L'\t' && !(key >= L'0' && key <= L'9'))
    ShowMessage("Não digite LETRAS e/ou ESPAÇOS nesse campo!");
}

// The first row whose `campo` begins with `prefixo`; none found leaves the
// grid where it was.
void Localiza(db::Query& q, const char* campo, const std::string& prefixo) {
  const int onde = q.RecNo();
  for (q.First(); !q.Eof(); q.Next())
    if (q.FieldByName(campo)->AsString().rfind(prefixo, 0) == 0) return;
  if (!q.IsEmpty()) q.SetRecNo(onde);
}

}  // namespace

TCadProdutosAjusteEstForm1::TCadProdutosAjusteEstForm1(TComponent* owner)
    : TForm(owner, "CadProdutosAjusteEstForm1", "Ajuste de Estoque") {
  SetGlobal(CadProdutosAjusteEstForm1);
  CadProdutosAjusteEstForm1 = this;
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(900, 560);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Ajuste de Estoque", 25, RGB(52, 135, 255), true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  ZTbCadGrupos = new db::Query(this, "ZTbCadGrupos");
  ZTbCadGrupos->SetConnection(MD->ZConnection1);
  ZTbCadGrupos->SQL = "SELECT * FROM CadGrupos ORDER BY CodGrupo";

  auto* busca = new TPanel(this, "Panel1");
  busca->SetAlign(alTop);
  busca->SetHeight(60);
  int n = 10;
  auto rotulo = [&](TWinControl* pai, const char* texto, int x, int y) {
    auto* l = new TLabel(this, "Label" + std::to_string(n++), pai);
    l->SetBounds(x, y, 200, 16);
    l->SetCaption(texto);
    return l;
  };
  Label1 = rotulo(busca, "Cód. do Grupo", 8, 6);
  Label1->SetName("Label1");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", busca);
  DBLookupComboBox1->SetBounds(8, 24, 110, 24);
  auto* fonte_grupos = new TDataSource(this, "DataSource1");
  DBLookupComboBox1->SetListSource(fonte_grupos);
  DBLookupComboBox1->SetKeyField("CODGRUPO");
  DBLookupComboBox1->SetListField("CODGRUPO");
  // While the group lookup has the focus the wheel moves its choice, over
  // the lookup or anywhere on the form.
  WheelMovesFocusedChoice(DBLookupComboBox1);
  OnMouseWheel = [this](TObject*, TShiftState, int delta, int, int, bool& handled) {
    if (MoveFocusedChoice(DBLookupComboBox1, delta)) handled = true;
  };
  rotulo(busca, "Ordenar busca do produtos por", 126, 6);
  ComboBox1 = new TComboBox(this, "ComboBox1", busca);
  ComboBox1->SetBounds(126, 24, 200, 24);
  ComboBox1->SetStyle(csDropDownList);
  ComboBox1->Items().Add("CÓDIGO DO PRODUTO");
  ComboBox1->Items().Add("DESCRIÇÃO DO PRODUTO");
  rotulo(busca, "Código do Produto", 334, 6);
  Edit1 = new TEdit(this, "Edit1", busca);
  Edit1->SetBounds(334, 24, 150, 24);
  Edit1->SetCharCase(ecUpperCase);
  Label4 = rotulo(busca, "Descrição do Produto", 492, 6);
  Label4->SetName("Label4");
  Edit2 = new TEdit(this, "Edit2", busca);
  Edit2->SetBounds(492, 24, 250, 24);
  Edit2->SetCharCase(ecUpperCase);
  CheckBox1 = new TCheckBox(this, "CheckBox1", busca);
  CheckBox1->SetCaption("Usar código de barras");
  CheckBox1->SetBounds(750, 26, 150, 20);

  auto* registro = new TGroupBox(this, "GroupBox1", this);
  registro->SetAlign(alBottom);
  registro->SetHeight(80);
  registro->SetCaption("REGISTRAR OPERAÇÃO");
  auto edit = [&](const char* nome, const char* texto, int x, int w) {
    rotulo(registro, texto, x, 18);
    auto* e = new TEdit(this, nome, registro);
    e->SetBounds(x, 36, w, 24);
    e->SetCharCase(ecUpperCase);
    return e;
  };
  Edit3 = edit("Edit3", "Quantidade", 8, 90);
  rotulo(registro, "Operação", 106, 18);
  ComboBox2 = new TComboBox(this, "ComboBox2", registro);
  ComboBox2->SetBounds(106, 36, 120, 24);
  ComboBox2->SetStyle(csDropDownList);
  ComboBox2->Items().Add("ADIÇÃO");
  ComboBox2->Items().Add("SUBTRAÇÃO");
  Edit4 = edit("Edit4", "Observações", 234, 280);
  Edit5 = edit("Edit5", "R$ Compra", 522, 100);
  CheckBox2 = new TCheckBox(this, "CheckBox2", registro);
  CheckBox2->SetCaption("Movimentar Qtde dos SubItens");
  CheckBox2->SetBounds(630, 38, 170, 20);
  BitBtn1 = new TBitBtn(this, "BitBtn1", registro);
  BitBtn1->SetCaption("OK");
  BitBtn1->SetBounds(806, 34, 80, 28);

  auto* fonte = new TDataSource(this, "DataSource2");
  DBGrid2 = new TDBGrid(this, "DBGrid2", this);
  DBGrid2->SetAlign(alClient);
  DBGrid2->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid2->SetDataSource(fonte);
  for (auto [campo, titulo, w] : {std::tuple{"CODGRUPO", "Cód. Grupo", 90}, {"CODPRODUTO", "Código do Produto", 130},
                                  {"DESCRICAO", "Descrição do Produto", 330}, {"QTDEATUAL", "Qtde Atual", 90},
                                  {"PRECOCOMPRA", "Preço Compra", 90}, {"CODBARRAS", "Cód. Barras", 120}}) {
    TColumn* c = DBGrid2->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = w;
  }

  DBLookupComboBox1->OnClick = [this](TObject*) {
    if (DBLookupComboBox1->KeyValue().IsNull()) return;
    CheckBox1->SetChecked(false);
    std::string sql = "SELECT * FROM CadProdutos WHERE (CodGrupo) = :Par0";
    if (ComboBox1->Text() == "CÓDIGO DO PRODUTO") sql += " Order By CodProduto";
    if (ComboBox1->Text() == "DESCRIÇÃO DO PRODUTO") sql += " Order By Descricao";
    db::Query& p = *MD->ZQyCadProdutos;
    p.Close();
    p.SQL = sql;
    p.ParamByName("Par0")->SetAsString(DBLookupComboBox1->KeyValue().ToText());
    p.Open();
    Edit1->Clear();
    Edit2->Clear();
  };
  CheckBox1->OnClick = [this](TObject*) {
    const bool barras = CheckBox1->Checked();
    Edit2->SetEnabled(!barras);
    Label1->SetEnabled(!barras);
    Label4->SetEnabled(!barras);
    if (barras) DBLookupComboBox1->SetKeyValue(db::Value());
    DBLookupComboBox1->SetEnabled(!barras);
  };
  Edit1->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key != VK_RETURN || !CheckBox1->Checked()) return;
    db::Query& p = *MD->ZQyCadProdutos;
    for (const char* campo : {"CodProduto", "CodBarras"}) {
      p.Close();
      p.SQL = std::string("SELECT * FROM CadProdutos WHERE (") + campo + ") = :Par0";
      p.ParamByName("Par0")->SetAsString(Edit1->Text());
      p.Open();
      if (!p.IsEmpty()) break;
    }
  };
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) {
    db::Query& p = *MD->ZQyCadProdutos;
    if (CheckBox1->Checked() || Edit1->Text().empty() || !p.Active()) return;
    Edit2->Clear();
    Localiza(p, "CodProduto", Edit1->Text());
  };
  Edit2->OnKeyUp = [this](TObject*, WORD&, TShiftState) {
    db::Query& p = *MD->ZQyCadProdutos;
    if (Edit2->Text().empty() || !p.Active()) return;
    Edit1->Clear();
    Localiza(p, "Descricao", Edit2->Text());
  };
  Edit3->OnKeyPress = SoNumeros;
  Edit5->OnKeyPress = SoNumeros;
  BitBtn1->OnClick = [this](TObject*) {
    if (Edit3->Text().empty() || Edit4->Text().empty() || Edit5->Text().empty() || ComboBox2->Text().empty()) {
      ShowMessage("É necessário preencher todos os campos do registro da operação!");
      return;
    }
    CadProdutosAjusteEstCrud::GravarAjuste();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this, fonte_grupos, fonte](TObject*) {
    fonte_grupos->SetDataSet(ZTbCadGrupos);
    fonte->SetDataSet(MD->ZQyCadProdutos);
    CadProdutosAjusteEstCrud::AbrirTabelas();
    for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) e->Clear();
    ComboBox1->SetItemIndex(-1);
    ComboBox2->SetItemIndex(-1);
    DBLookupComboBox1->SetKeyValue(db::Value());
    if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
  };
  OnClose = [](TObject*, TCloseAction&) { CadProdutosAjusteEstCrud::FecharTabelas(); };
  Created();
}

namespace CadProdutosAjusteEstCrud {

void AbrirTabelas() {
  MD->ZQyCadProdutos->Close();
  F().ZTbCadGrupos->Close();
  F().ZTbCadGrupos->Open();
}

void FecharTabelas() {
  for (db::Query* q : {MD->ZQuery1, MD->ZQuery2}) {
    q->Close();
    q->SQL = "";
  }
  MD->ZQyCadProdutos->Close();
  if (CadProdutosAjusteEstForm1) F().ZTbCadGrupos->Close();
}

void GravarAjuste() {
  TCadProdutosAjusteEstForm1& f = F();
  db::Query& p = *MD->ZQyCadProdutos;
  if (!p.Active() || p.IsEmpty()) return;
  if (f.Edit3->Text().empty() || f.ComboBox2->Text().empty()) {
    ShowMessage("É necessário selecionar uma quantidade e o tipo de operação!");
    return;
  }
  PedidoAjuste pedido;
  // The row's own codes (a leading blank is part of the code).
  pedido.grupo = p.FieldByName("CodGrupo")->AsString();
  pedido.produto = p.FieldByName("CodProduto")->AsString();
  // The quantity as typed: its text goes into the movement line.
  pedido.quantidade = f.Edit3->Text();
  pedido.adicao = f.ComboBox2->Text() == "ADIÇÃO";
  pedido.observacao = f.Edit4->Text();
  pedido.preco_compra = f.Edit5->Text();
  pedido.subitens = f.CheckBox2->Checked();
  pedido.hoje = Date::Today();
  switch (GravaAjusteEstoque(*MD->ZConnection1, pedido)) {
    case ResultadoAjuste::EstoqueNegativo:
      if (f.Edit3->CanFocus()) f.Edit3->SetFocus();
      ShowMessage(
          "O sistema não está configurado para permitir estoque negativo! Consulte o suporte técnico do Sistema QUINV.");
      return;
    case ResultadoAjuste::SemControle:
      ShowMessage("Este produto não está configurado para movimentação em estoque.");
      return;
    case ResultadoAjuste::SemProduto:
      return;
    case ResultadoAjuste::Gravado:
      break;
  }
  // The grid shows the stored stock and keeps its position.
  const int linha = p.RecNo();
  p.Close();
  p.Open();
  if (!p.IsEmpty()) p.SetRecNo(std::min(linha, p.RecordCount()));
  for (TEdit* e : {f.Edit3, f.Edit4, f.Edit5}) e->Clear();
  f.ComboBox2->SetItemIndex(-1);
  f.CheckBox2->SetChecked(false);
  if (f.ComboBox1->CanFocus()) f.ComboBox1->SetFocus();
  core::TToastMsg::GravacaoSucesso();
}

}  // namespace CadProdutosAjusteEstCrud
}  // namespace quinvo::products
