#include "products/forms/cad_produtos_form.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "platform/base/text.h"
#include "platform/db/dataset.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "products/forms/cad_produtos_manut_form.h"
#include "products/settings.h"

namespace quinvo::products {

using namespace quinvo::ui;
using text::Trim;

namespace {

const core::ModuleRegistration kMenu{"TMenuCadProdutosForm1",
                                     [](TComponent* o) { return new TMenuCadProdutosForm1(o); }};
const core::ModuleRegistration kLista{"TCadProdutosForm1", [](TComponent* o) { return new TCadProdutosForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);
const char* const kPorCodigo = "CÓDIGO DO PRODUTO";
const char* const kPorDescricao = "DESCRIÇÃO DO PRODUTO";

struct Coluna {
  const char* campo;
  const char* titulo;
  int largura;
  TAlignment alinhamento;
};
constexpr Coluna kColunas[] = {{"CODPRODUTO", "Código do Produto", 110, taCenter},
                               {"DESCRICAO", "Descrição do Produto", 280, taLeftJustify},
                               {"UNIDADE", "Un", 36, taCenter},
                               {"QTDEMINIMA", "Qtde Minima", 80, taRightJustify},
                               {"QTDEATUAL", "Qtde Atual", 80, taRightJustify},
                               {"VALORBRUTOUNIT", "Valor Bruto", 86, taRightJustify},
                               {"PRECOATACADO", "Preço Atacado", 86, taRightJustify},
                               {"PRECOVAREJO", "Preço Varejo", 86, taRightJustify},
                               {"PRECOCOMPRA", "Preço Compra", 86, taRightJustify},
                               {"CODBARRAS", "Cód. Barras", 110, taCenter}};

void FormatoQuantidade(db::Dataset& d) {
  const int casas = CasasDecimaisQuantidade();
  const std::string formato = casas < 1 ? std::string() : "0." + std::string(static_cast<size_t>(casas), '0');
  for (const char* campo : {"QtdeMinima", "QtdeAtual"})
    if (db::Field* f = d.FindField(campo)) f->DisplayFormat = formato;
}

}  // namespace

TCadProdutosForm1::TCadProdutosForm1(TComponent* owner) : TForm(owner, "CadProdutosForm1", "Cadastro de Produtos") {
  SetGlobal(CadProdutosForm1);
  CadProdutosForm1 = this;
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(1080, 560);
  SetColor(clBlack);
  SetPadding(1);
  SetKeyPreview(true);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Cadastro de Produtos", 25, kAzul, true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  // Embedded in the product menu, the list shows no title bar of its own.
  PanelBlue->SetVisible(owner == nullptr || dynamic_cast<TMenuCadProdutosForm1*>(owner) == nullptr);

  PanelStatusBar = new TPanel(this, "PanelStatusBar");
  PanelStatusBar->SetAlign(alBottom);
  PanelStatusBar->SetHeight(25);
  PanelStatusBar->SetAlignment(taLeftJustify);
  PanelStatusBar->SetCaption("    F6 = Exportar p/ Arquivo   |");
  auto* barra = new TPanel(this, "Panel3");
  barra->SetAlign(alBottom);
  barra->SetHeight(40);
  int x = 6;
  auto botao = [&](const char* nome, const char* texto) {
    auto* b = new TSpeedButton(this, nome, barra);
    b->SetBounds(x, 6, 110, 28);
    b->SetCaption(texto);
    x += 114;
    return b;
  };
  SpeedButton3 = botao("SpeedButton3", "Manut. Produtos");
  SpeedButton11 = botao("SpeedButton11", "Voltar");
  SpeedButton10 = botao("SpeedButton10", "Avançar");

  auto* topo = new TPanel(this, "Panel1");
  topo->SetAlign(alTop);
  topo->SetHeight(56);
  topo->SetColor(RGB(249, 249, 249));
  auto caixa = [&](const char* rotulo, const char* nome, const char* texto, int lx, int w) {
    auto* l = new TLabel(this, rotulo, topo);
    l->SetBounds(lx, 4, w, 16);
    l->SetCaption(texto);
    auto* e = new TEdit(this, nome, topo);
    e->SetBounds(lx, 22, w, 24);
    e->SetCharCase(ecUpperCase);
    return e;
  };
  Edit1 = caixa("Label1", "Edit1", "Código do Grupo", 8, 120);
  Edit2 = caixa("Label2", "Edit2", "Descrição do Grupo", 136, 420);
  Edit2->SetMaxLength(54);
  auto* l3 = new TLabel(this, "Label3", topo);
  l3->SetBounds(570, 4, 240, 16);
  l3->SetCaption("Ordenar produtos por");
  ComboBox1 = new TComboBox(this, "ComboBox1", topo);
  ComboBox1->SetBounds(570, 22, 240, 24);
  ComboBox1->SetCharCase(ecUpperCase);
  ComboBox1->SetStyle(csDropDownList);  // only the two orders
  ComboBox1->Items().Add(kPorCodigo);
  ComboBox1->Items().Add(kPorDescricao);

  DataSource1 = new TDataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", this);
  DBGrid1->SetAlign(alClient);
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection,
                       dgMultiSelect});
  DBGrid1->SetDataSource(DataSource1);
  for (const Coluna& c : kColunas) {
    TColumn* col = DBGrid1->Columns().Add();
    col->FieldName = c.campo;
    col->Title.Caption = c.titulo;
    col->Width = c.largura;
    col->Alignment = c.alinhamento;
  }

  SpeedButton3->OnClick = [this](TObject*) { EditarProduto(); };
  DBGrid1->OnDblClick = [this](TObject*) { EditarProduto(); };
  SpeedButton10->OnClick = [this](TObject*) { AvancarGrupo(); };
  SpeedButton11->OnClick = [this](TObject*) { VoltarGrupo(); };
  Edit1->OnExit = [this](TObject*) { SaiCodigoGrupo(); };
  ComboBox1->OnChange = [this](TObject*) {
    if (ComboBox1->Focused() && !ComboBox1->Text().empty()) PreencheLista();
  };
  OnShow = [this](TObject*) { CarregarLista(); };
  core::AplicaTemaFormulario(this);
}

TCadProdutosForm1::~TCadProdutosForm1() {
  delete CadProdutosManutForm1;
  MD->ZQyCadGrupos->Close();
  MD->ZQyCadProdutos->Close();
}

void TCadProdutosForm1::CarregarLista() {
  DataSource1->SetDataSet(MD->ZQyCadProdutos);
  db::Query& g = *MD->ZQyCadGrupos;
  g.Close();
  g.SQL = "SELECT * FROM CadGrupos Order By CodGrupo";
  g.Open();
  // The cursor stands before the first group: the first "Voltar" only
  // tells so.
  g.First();
  Edit1->SetText(g.IsEmpty() ? std::string() : Trim(g.FieldByName("CodGrupo")->AsString()));
  Edit2->SetText(g.IsEmpty() ? std::string() : Trim(g.FieldByName("Grupo")->AsString()));
  ComboBox1->SetItemIndex(0);
  PreencheLista();
  if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
}

void TCadProdutosForm1::PreencheLista() {
  ListaProdutosAtiva = {Edit1->Text(), ComboBox1->Text()};
  AbreListaProdutos();
  AjustarCasasDecimais();
  AplicaColunasPreco();
}

void TCadProdutosForm1::AjustarCasasDecimais() { FormatoQuantidade(*MD->ZQyCadProdutos); }

void TCadProdutosForm1::AplicaColunasPreco() {
  const bool mostra = UsuarioVeCustos();
  DBGrid1->Columns()[5]->FieldName = mostra ? kColunas[5].campo : "";
  DBGrid1->Columns()[8]->FieldName = mostra ? kColunas[8].campo : "";
  DBGrid1->Refresh();
}

void TCadProdutosForm1::MostraGrupo() {
  db::Query& g = *MD->ZQyCadGrupos;
  if (!g.IsEmpty()) {
    Edit1->SetText(Trim(g.FieldByName("CodGrupo")->AsString()));
    Edit2->SetText(Trim(g.FieldByName("Grupo")->AsString()));
  }
  PreencheLista();
}

void TCadProdutosForm1::AvancarGrupo() {
  db::Query& g = *MD->ZQyCadGrupos;
  if (g.Eof())
    core::TToastMsg::AvisoAvancarVoltar("Fim do Arquivo...");
  else
    g.Next();
  MostraGrupo();
}

void TCadProdutosForm1::VoltarGrupo() {
  db::Query& g = *MD->ZQyCadGrupos;
  if (g.Bof())
    core::TToastMsg::AvisoAvancarVoltar("Início do Arquivo...");
  else
    g.Prior();
  MostraGrupo();
}

void TCadProdutosForm1::SaiCodigoGrupo() {
  const std::string codigo = Trim(Edit1->Text());
  if (codigo.empty()) return;
  db::Query& g = *MD->ZQyCadGrupos;
  if (!g.Active() || !g.Locate("CodGrupo", db::Value(codigo))) {
    Edit1->Clear();
    Edit2->Clear();
    MD->ZQyCadProdutos->Close();
    ShowMessage("Não existe nenhum grupo com este código!");
    Edit1->SetFocus();
    return;
  }
  Edit2->SetText(Trim(g.FieldByName("Grupo")->AsString()));
  PreencheLista();
}

void TCadProdutosForm1::EditarProduto() {
  db::Query& p = *MD->ZQyCadProdutos;
  if (!p.Active() || p.IsEmpty()) return;
  CodProdutoAtual = Trim(p.FieldByName("CodProduto")->AsString());
  // The edit form runs as a window of its own over the list; the list is
  // filled again on the edited product when it closes.
  {
    std::unique_ptr<TCadProdutosManutForm1> edicao(new TCadProdutosManutForm1(nullptr));
    CadProdutosManutForm1 = edicao.get();
    edicao->SetPosition(poScreenCenter);
    edicao->ShowModal();
  }
  const std::string codigo = CodProdutoAtual;
  PreencheLista();
  MD->ZQyCadProdutos->Locate("CodProduto", db::Value(codigo));
}

TMenuCadProdutosForm1::TMenuCadProdutosForm1(TComponent* owner)
    : TForm(owner, "MenuCadProdutosForm1", "Menu Cadastro de Produtos") {
  SetGlobal(MenuCadProdutosForm1);
  MenuCadProdutosForm1 = this;
  SetBorderStyle(bsNone);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "   Cadastro de Produtos", 25, kAzul, true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  PanelMenu = new TPanel(this, "PanelMenu");
  PanelMenu->SetAlign(alLeft);
  PanelMenu->SetWidth(170);
  Panel2 = new TPanel(this, "Panel2");
  Panel2->SetAlign(alClient);
  auto botao = [&](const char* nome, const char* texto, int y) {
    auto* b = new TSpeedButton(this, nome, PanelMenu);
    b->SetBounds(6, y, 158, 34);
    b->SetCaption(texto);
    return b;
  };
  SpeedButton1 = botao("SpeedButton1", "Cadastro de Produtos", 8);
  SpeedButton2 = botao("SpeedButton2", "Imp. Dados Externos", 46);
  SpeedButton3 = botao("SpeedButton3", "Ajuste de Estoque", 84);
  // The import and the stock adjustment come with their own screens; until
  // they are registered their buttons stay disabled.
  SpeedButton2->SetEnabled(core::ModuloRegistrado("TCadProdutosImportarForm1"));
  SpeedButton3->SetEnabled(core::ModuloRegistrado("TCadProdutosAjusteEstForm1"));
  auto abre = [this](TSpeedButton* b, std::function<TForm*()> cria) {
    b->OnClick = [this, b, cria](TObject*) {
      Ativa(b);
      FechaForm();
      TForm* f = cria();
      PanelClose->SetEnabled(true);
      PanelClose->SetCaption("X");
      Embute(f);
    };
  };
  abre(SpeedButton1, [this] { return new TCadProdutosForm1(this); });
  abre(SpeedButton2, [this] { return core::FabricaDoModulo("TCadProdutosImportarForm1")(this); });
  abre(SpeedButton3, [this] { return core::FabricaDoModulo("TCadProdutosAjusteEstForm1")(this); });
  OnClose = [this](TObject*, TCloseAction&) { FechaForm(); };
  core::AplicaTemaFormulario(this);
  Ativa(SpeedButton1);
  Embute(new TCadProdutosForm1(this));
}

TMenuCadProdutosForm1::~TMenuCadProdutosForm1() { FechaForm(); }

void TMenuCadProdutosForm1::Ativa(TSpeedButton* botao) {
  for (TSpeedButton* b : {SpeedButton1, SpeedButton2, SpeedButton3}) {
    b->SetFlat(b != botao);
    b->Font().SetStyle(b == botao ? TFontStyles{fsBold} : TFontStyles{});
  }
}

void TMenuCadProdutosForm1::FechaForm() {
  delete embutido_;
  embutido_ = nullptr;
}

void TMenuCadProdutosForm1::Embute(TForm* form) {
  embutido_ = form;
  SetClientSize(PanelMenu->Width() + form->Width() + 10, PanelBlue->Height() + form->Height() + 10);
  form->SetParent(Panel2);
  form->SetTop(Panel2->Height() / 2 - form->Height() / 2);
  form->SetLeft(Panel2->Width() / 2 - form->Width() / 2);
  form->Show();
  AjustaForm();
}

void TMenuCadProdutosForm1::AjustaForm() {
  SetLeft((Screen->Width() - Width()) / 2);
  SetTop((Screen->Height() - Height()) / 2 - 14);
}

}  // namespace quinvo::products
