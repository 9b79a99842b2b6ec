#include "products/forms/cad_grupos_form.h"

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/text.h"
#include "products/data/sql_steps.h"
#include "products/forms/cad_produtos_form.h"

namespace quinvo::products {

using namespace quinvo::ui;
using text::Trim;

namespace {

constexpr TColor kAzul = RGB(52, 135, 255);
constexpr const char* kGrupoExiste = "Já existe um grupo cadastrado com este código!";

bool GrupoExiste(const std::string& codigo) {
  db::Query q(nullptr);
  q.SetConnection(MD->ZConnection1);
  q.SQL = "SELECT CodGrupo FROM CadGrupos WHERE CodGrupo = :Par0";
  q.ParamByName("Par0")->SetAsString(codigo);
  q.Open();
  return !q.IsEmpty();
}

}  // namespace

void RenomeiaGrupo(const std::string& antigo, const std::string& novo, const std::string& nome_atual,
                   const std::string& novo_nome) {
  sql::EmTransacao(*MD->ZConnection1, [&] {
    sql::Executa("UPDATE CadProdutosFiscal SET CodGrupo = :Par0 WHERE CodGrupo = :Par1 AND CodProduto IN (SELECT "
            "CodProduto FROM CadProdutos WHERE CodGrupo = :Par1)",
            {novo, antigo});
    sql::Executa("UPDATE CadProdutosComp SET CodGrupo = :Par0 WHERE CodGrupo = :Par1", {novo, antigo});
    sql::Executa("UPDATE CadProdutosItens SET CodGrupo = :Par0 WHERE CodGrupo = :Par1", {novo, antigo});
    sql::Executa("UPDATE CadProdutosBaixaExtra SET codgrupoextra = :Par0 WHERE codgrupoextra = :Par1", {novo, antigo});
    sql::Executa("UPDATE CadProdutosBaixaExtra SET CodGrupo = :Par0 WHERE CodGrupo = :Par1", {novo, antigo});
    if (ExtraiCampo(1, "|", TextoCustomizacaoMenu) == "Quelvix" && sql::TemTabela("CadProdutosCert_QW"))
      sql::Executa("UPDATE CadProdutosCert_QW SET CodGrupo = :Par0 WHERE CodGrupo = :Par1", {novo, antigo});
    sql::Executa("UPDATE CadProdutos SET codgrupo = :Par0 WHERE codgrupo = :Par1", {novo, antigo});
    sql::Executa("UPDATE CadGrupos SET CodGrupo = :Par0 WHERE CodGrupo = :Par1", {novo, antigo});
    if (!novo_nome.empty())
      sql::Executa("UPDATE CadGrupos SET Grupo = :Par0 WHERE Grupo = :Par1 and CodGrupo = :Par2",
              {novo_nome, nome_atual, novo});
  });
}

// ---------------------------------------------------------------- new group

TCadGruposForm1::TCadGruposForm1(TComponent* owner) : TForm(owner, "CadGruposForm1", "Cadastro de Grupos") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(480, 150);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Cadastro de Grupos", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* g = new TGroupBox(this, "GroupBox1", this);
  g->SetAlign(alClient);
  g->SetCaption("LANÇAR NOVO REGISTRO");
  Edit1 = CaixaComRotulo(this, g, "Edit1", "Código do Grupo", 10, 20, 130);
  Edit2 = CaixaComRotulo(this, g, "Edit2", "Descrição do Grupo", 150, 20, 310);
  Edit2->SetMaxLength(54);
  BitBtn1 = new TBitBtn(this, "BitBtn1", g);
  BitBtn1->SetCaption("OK");
  BitBtn1->SetBounds(370, 74, 90, 28);
  Edit1->OnExit = [this](TObject*) {
    if (Trim(Edit1->Text()).empty() || !CodigoExiste()) return;
    ShowMessage(kGrupoExiste);
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  BitBtn1->OnClick = [this](TObject*) {
    if (Trim(Edit1->Text()).empty() || Trim(Edit2->Text()).empty()) {
      ShowMessage("É necessário preencher todos os campos!");
      return;
    }
    RetornoDialogo = 1;
    Close();
  };
  OnCloseQuery = [this](TObject*, bool& pode) {
    if (!Trim(Edit1->Text()).empty() && CodigoExiste()) {
      ShowMessage(kGrupoExiste);
      pode = false;
    }
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    Edit1->Clear();
    Edit2->Clear();
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

bool TCadGruposForm1::CodigoExiste() const { return GrupoExiste(Trim(Edit1->Text())); }

// ---------------------------------------------------------------- renaming

TCadGruposManutForm1::TCadGruposManutForm1(TComponent* owner)
    : TForm(owner, "CadGruposManutForm1", "Manutenção de Grupos") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(720, 460);
  SetColor(clBlack);
  SetPadding(1);
  SetKeyPreview(true);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Manutenção de Grupos", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelStatusBar = new TPanel(this, "PanelStatusBar");
  PanelStatusBar->SetAlign(alBottom);
  PanelStatusBar->SetHeight(25);
  PanelStatusBar->SetAlignment(taLeftJustify);
  PanelStatusBar->SetCaption("   F7 = Limpar Formulário   |");
  ZTbCadGrupos = new db::Query(this, "ZTbCadGrupos");
  ZTbCadGrupos->SetConnection(MD->ZConnection1);
  ZTbCadGrupos->SQL = "SELECT * FROM CadGrupos ORDER BY CodGrupo";
  auto* g = new TGroupBox(this, "GroupBox1", this);
  g->SetAlign(alTop);
  g->SetHeight(80);
  g->SetCaption("RENOMEAR GRUPOS");
  auto* l = new TLabel(this, "Label1", g);
  l->SetBounds(10, 20, 120, 16);
  l->SetCaption("Cód. Grupo");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", g);
  DBLookupComboBox1->SetBounds(10, 36, 120, 24);
  auto* fonte = new TDataSource(this, "DataSource1");
  fonte->SetDataSet(ZTbCadGrupos);
  DBLookupComboBox1->SetListSource(fonte);
  DBLookupComboBox1->SetKeyField("CODGRUPO");
  DBLookupComboBox1->SetListField("CODGRUPO");
  Edit1 = CaixaComRotulo(this, g, "Edit1", "Grupo", 138, 20, 220);
  Edit1->SetReadOnly(true);
  Edit2 = CaixaComRotulo(this, g, "Edit2", "Código do Grupo", 366, 20, 110);
  Edit3 = CaixaComRotulo(this, g, "Edit3", "Novo Nome do Grupo", 484, 20, 150);
  BitBtn1 = new TBitBtn(this, "BitBtn1", g);
  BitBtn1->SetCaption("OK");
  BitBtn1->SetBounds(642, 34, 66, 28);
  auto* produtos = new TDataSource(this, "DataSource2");
  produtos->SetDataSet(MD->ZQyCadProdutos);
  DBGrid1 = new TDBGrid(this, "DBGrid1", this);
  DBGrid1->SetAlign(alClient);
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(produtos);
  for (auto [campo, titulo] : {std::pair{"CODGRUPO", "Cód. Grupo"}, {"CODPRODUTO", "Código do Produto"},
                               {"DESCRICAO", "Descrição do Produto"}}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = std::string(campo) == "DESCRICAO" ? 380 : 130;
  }

  DBLookupComboBox1->OnClick = [this](TObject*) {
    const bool escolhido = !DBLookupComboBox1->KeyValue().IsNull();
    TCadProdutosForm1* lista = CadProdutosForm1;
    if (!escolhido) {
      if (lista) {
        lista->Edit1->Clear();
        lista->Edit2->Clear();
      }
      return;
    }
    const std::string codigo = Trim(DBLookupComboBox1->KeyValue().ToText());
    db::Query& p = *MD->ZQyCadProdutos;
    p.Close();
    p.SQL = "SELECT * FROM CadProdutos WHERE (CodGrupo) = :Par0";
    p.ParamByName("Par0")->SetAsString(codigo);
    p.Open();
    Edit1->SetText(Trim(ZTbCadGrupos->FieldByName("Grupo")->AsString()));
    if (lista) {
      lista->Edit1->SetText(codigo);
      lista->Edit2->SetText(Edit1->Text());
    }
  };
  Edit2->OnExit = [this](TObject*) {
    if (Trim(Edit2->Text()).empty() || !GrupoExiste(Trim(Edit2->Text()))) return;
    ShowMessage("Já existe um grupo com este nome!");
    Edit2->Clear();
    if (Edit2->CanFocus()) Edit2->SetFocus();
  };
  BitBtn1->OnClick = [this](TObject*) { Renomeia(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key != VK_F7) return;
    key = 0;
    Limpa();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Limpa(); };
  OnClose = [this](TObject*, TCloseAction&) {
    MD->ZQuery1->Close();
    MD->ZQuery1->SQL = "";
    MD->ZQyCadGrupos->Close();
    MD->ZQyCadProdutos->Close();
    ZTbCadGrupos->Close();
  };
  Created();
}

void TCadGruposManutForm1::Limpa() {
  MD->ZQyCadProdutos->Close();
  ZTbCadGrupos->Close();
  ZTbCadGrupos->Open();
  for (TEdit* e : {Edit1, Edit2, Edit3}) e->Clear();
  if (CadProdutosForm1) {
    CadProdutosForm1->Edit1->Clear();
    CadProdutosForm1->Edit2->Clear();
  }
  DBLookupComboBox1->SetKeyValue(db::Value());
  if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
}

void TCadGruposManutForm1::Renomeia() {
  if (DBLookupComboBox1->KeyValue().IsNull() || Trim(Edit2->Text()).empty()) return;
  const std::string antigo = Trim(DBLookupComboBox1->KeyValue().ToText()), novo = Trim(Edit2->Text());
  // A code typed without leaving the box is checked here too: renaming onto
  // an existing group would merge the two.
  if (GrupoExiste(novo)) {
    ShowMessage("Já existe um grupo com este nome!");
    Edit2->Clear();
    if (Edit2->CanFocus()) Edit2->SetFocus();
    return;
  }
  ZTbCadGrupos->Close();
  MD->ZQyCadProdutos->Close();
  RenomeiaGrupo(antigo, novo, Trim(Edit1->Text()), Trim(Edit3->Text()));
  Limpa();
  ShowMessage("Correção do grupo realizada com sucesso!");
}

}  // namespace quinvo::products
