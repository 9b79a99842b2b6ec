/*
 * Runs the product list and the menu window that can embed it. Both work on cursors shared through
 * MD: ZQyCadGrupos stands on the current group and ZQyCadProdutos holds the products shown.
 * CarregarLista() reopens the groups and starts at the first, MostraGrupo() copies the group under
 * the cursor into the boxes, and both end in PreencheLista(), which opens the products for the
 * code in Edit1 and the order in ComboBox1. The menu keeps one embedded form and lends its panel
 * to the edit form while a product is being edited.
 */
#include "products/forms/cad_produtos_form.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/text/text_routines.h"
#include "core/system/globals.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/refused_value.h"
#include "platform/base/text.h"
#include "platform/db/dataset.h"
#include "platform/os/paths.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "products/data/exclusao_produtos.h"
#include "products/data/sql_steps.h"
#include "products/forms/cad_grupos_form.h"
#include "products/forms/cad_produtos_exclusao_form.h"
#include "products/forms/cad_produtos_reajuste_form.h"
#include "products/forms/cad_produtos_menus_form.h"
#include "products/forms/cad_produtos_imp_form.h"
#include "products/forms/cad_produtos_customizacao_form.h"
#include "products/forms/localizar_produtos_form.h"
#include "products/data/exportacoes_produtos.h"
#include "products/forms/cad_produtos_manut_form.h"
#include "products/settings.h"

namespace quinvo::products {

using namespace quinvo::ui;
using text::Trim;

namespace {

// Both forms are registered under their class names, so they can be created through the module
// registry by name. A list created with an owner other than the menu keeps its own title bar
// buttons.
const core::ModuleRegistration kMenu{"TMenuCadProdutosForm1",
                                     [](TComponent* o) { return new TMenuCadProdutosForm1(o); }};
const core::ModuleRegistration kLista{"TCadProdutosForm1", [](TComponent* o) { return new TCadProdutosForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);
const char* const kPorCodigo = "CÓDIGO DO PRODUTO";
const char* const kPorDescricao = "DESCRIÇÃO DO PRODUTO";

// One grid column: the field it reads, its heading, its width and its alignment.
struct Coluna {
  const char* campo;
  const char* titulo;
  int largura;
  TAlignment alinhamento;
};
// The order matters beyond the look of the grid: AplicaColunasPreco() addresses VALORBRUTOUNIT as
// column 5 and PRECOCOMPRA as column 8, counted from 0. A column inserted before them shifts those
// indexes.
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

// Three decimal places give the format "0.000"; zero or fewer give an empty format. A field absent
// from the data set is skipped, so the call needs no check of what is open.
void FormatoQuantidade(db::Dataset& d) {
  const int casas = CasasDecimaisQuantidade();
  const std::string formato = casas < 1 ? std::string() : "0." + std::string(static_cast<size_t>(casas), '0');
  for (const char* campo : {"QtdeMinima", "QtdeAtual"})
    if (db::Field* f = d.FindField(campo)) f->DisplayFormat = formato;
}

}  // namespace

// Creates the controls and connects their events without reading any product. The data comes with
// OnShow, which calls CarregarLista().
TCadProdutosForm1::TCadProdutosForm1(TComponent* owner) : TForm(owner, "CadProdutosForm1", "Cadastro de Produtos") {
  SetGlobal(CadProdutosForm1);
  CadProdutosForm1 = this;
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(1080, 560);
  SetColor(clBlack);
  SetPadding(1);
  // With key preview the form receives F6 whichever control has the focus.
  SetKeyPreview(true);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Cadastro de Produtos", 25, kAzul, true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  PanelSpace = new TPanel(this, "PanelSpace", PanelBlue);
  PanelSpace->SetAlign(alRight);
  PanelSpace->SetWidth(25);
  PanelSpace->SetBevelOuter(bvNone);
  PanelSpace->SetColor(kAzul);
  // From the right: "X", the blank panel, then "-".
  PanelMinimize->SetParent(nullptr);
  // Attaching the panel again makes it the last child of PanelBlue, behind PanelSpace, which was
  // created after the title bar.
  PanelMinimize->SetParent(PanelBlue);
  // Embedded in the product menu, the list keeps its title but not its own
  // "X", blank and "-" panels: the menu's title bar closes and minimises.
  const bool embutida = owner != nullptr && dynamic_cast<TMenuCadProdutosForm1*>(owner) != nullptr;
  for (TPanel* p : {PanelClose, PanelSpace, PanelMinimize}) p->SetVisible(!embutida);

  PanelStatusBar = new TPanel(this, "PanelStatusBar");
  PanelStatusBar->SetAlign(alBottom);
  PanelStatusBar->SetHeight(25);
  PanelStatusBar->SetAlignment(taLeftJustify);
  PanelStatusBar->SetCaption("    F6 = Exportar p/ Arquivo   |");
  auto* barra = new TPanel(this, "Panel3");
  barra->SetAlign(alBottom);
  barra->SetHeight(40);
  int x = 6;
  // Each button as wide as its caption needs, at least 84.
  auto botao = [&](const char* nome, const char* texto) {
    auto* b = new TSpeedButton(this, nome, barra);
    // A caption 50 pixels wide needs 66 and gets the minimum of 84; one of 100 gets 116. The next
    // button starts 2 pixels further on, so after a first button of 84 at x = 6 the second stands
    // at 92.
    const int largura = std::max(84, b->Handle()->fontMetrics().horizontalAdvance(QString::fromUtf8(texto)) + 16);
    b->SetBounds(x, 6, largura, 28);
    b->SetCaption(texto);
    x += largura + 2;
    return b;
  };
  SpeedButton1 = botao("SpeedButton1", "Novo Grupo");
  SpeedButton2 = botao("SpeedButton2", "Renomear Grupo");
  SpeedButton3 = botao("SpeedButton3", "Manut. Produtos");
  SpeedButton4 = botao("SpeedButton4", "Excluir Produto");
  SpeedButton5 = botao("SpeedButton5", "Excluir Grupo");
  SpeedButton6 = botao("SpeedButton6", "Impressão");
  SpeedButton7 = botao("SpeedButton7", "Reajuste");
  SpeedButton8 = botao("SpeedButton8", "Transferência");
  SpeedButton9 = botao("SpeedButton9", "Localizar");
  // Buttons are placed in the order they are created, so "Voltar" comes before number 10 to stand
  // at the left of "Avançar".
  SpeedButton11 = botao("SpeedButton11", "Voltar");
  SpeedButton10 = botao("SpeedButton10", "Avançar");

  auto* barra_menu = new TPanel(this, "PanelMenuBar");
  barra_menu->SetAlign(alTop);
  barra_menu->SetHeight(24);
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
  // Edit1 is both display and input: PreencheLista() takes the group to open from its text, so
  // whoever moves the group cursor must also update this box.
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
  // Several rows can be marked at once; Transferir() moves the marked ones, while editing and
  // deletion use the row under the cursor.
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
  ui::PaintLookupGrid(DBGrid1, core::AjustaCorTema(RGB(238, 248, 249)));

  SpeedButton3->OnClick = [this](TObject*) { EditarProduto(); };
  SpeedButton1->OnClick = [this](TObject*) { NovoGrupo(); };
  SpeedButton4->OnClick = [this](TObject*) { ExcluirProduto(); };
  SpeedButton5->OnClick = [this](TObject*) { ExcluirGrupo(); };
  SpeedButton8->OnClick = [this](TObject*) { Transferir(); };
  SpeedButton9->OnClick = [this](TObject*) { Localizar(); };
  // The inner block destroys the dialog before CarregarLista() reopens the shared cursors. The
  // handlers for "Reajuste" and "Renomear Grupo" follow the same order.
  SpeedButton6->OnClick = [this](TObject*) {
    {
      std::unique_ptr<TCadProdutosImpForm1> d(new TCadProdutosImpForm1(this));
      d->ShowModal();
    }
    CarregarLista();
  };
  MainMenu1 = new TMainMenu(this, "MainMenu1");
  Manutencao1 = new TMenuItem(this, "Manutencao1", MainMenu1->Items(), "Manutenção");
  Ajustes1 = new TMenuItem(this, "Ajustes1", Manutencao1, "Ajustes");
  Customizacao1 = new TMenuItem(this, "Customizacao1", Manutencao1, "Customização");
  Ajustes1->OnClick = [this](TObject*) { Ajustes(); };
  // The number of decimal places may have changed in the dialog, so only the display format is
  // applied again; the rows are not reloaded and the cursor keeps its place.
  Customizacao1->OnClick = [this](TObject*) {
    {
      std::unique_ptr<TCadProdutosCustomizacaoForm1> d(new TCadProdutosCustomizacaoForm1(this));
      d->ShowModal();
    }
    AjustarCasasDecimais();
  };
  if (QWidget* host = barra_menu->Container()) {
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    QMenuBar* menu = MainMenu1->BuildMenuBar(host);
    // Keeps the menu bar inside its panel even on platforms where Qt would hand it to the
    // desktop's own menu bar.
    menu->setNativeMenuBar(false);
    layout->addWidget(menu);
  }
  SpeedButton7->OnClick = [this](TObject*) {
    {
      std::unique_ptr<TCadProdutosReajusteForm1> d(new TCadProdutosReajusteForm1(this));
      d->ShowModal();
    }
    CarregarLista();
  };
  SpeedButton2->OnClick = [this](TObject*) {
    {
      std::unique_ptr<TCadGruposManutForm1> d(new TCadGruposManutForm1(this));
      d->ShowModal();
    }
    CarregarLista();
  };
  DBGrid1->OnDblClick = [this](TObject*) { EditarProduto(); };
  SpeedButton10->OnClick = [this](TObject*) { AvancarGrupo(); };
  SpeedButton11->OnClick = [this](TObject*) { VoltarGrupo(); };
  Edit1->OnExit = [this](TObject*) { SaiCodigoGrupo(); };
  // Reacts only while the combo has the focus, so an index set by the program while the focus is
  // elsewhere does not open the product list a second time.
  ComboBox1->OnChange = [this](TObject*) {
    if (ComboBox1->Focused() && !ComboBox1->Text().empty()) PreencheLista();
  };
  OnShow = [this](TObject*) { CarregarLista(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key != VK_F6) return;
    // Clearing the key marks F6 as handled.
    key = 0;
    Exportar();
  };
  core::AplicaTemaFormulario(this);
}

TCadProdutosForm1::~TCadProdutosForm1() {
  // EditarProduto() creates the edit form without an owner, so an edit form still open has to be
  // deleted here. It goes before the cursors it works with are closed; deleting a null pointer
  // does nothing.
  delete CadProdutosManutForm1;
  MD->ZQyCadGrupos->Close();
  MD->ZQyCadProdutos->Close();
  // The list's work files go with it.
  for (const char* arquivo : {"C:\\Quinvo\\InconsistenciaProd.tmp", "C:\\Quinvo\\ListaReajuste.tmp"}) {
    // The overload with an error code does not throw for a missing or locked file, and an
    // exception leaving a destructor would end the program.
    std::error_code erro;
    std::filesystem::remove(paths::Resolve(arquivo), erro);
  }
}

// The dialog reports through RetornoDialogo, cleared first so that an earlier dialog's 1 is not
// taken for this one's. The form object lives to the end of the method because its boxes are read
// after it closes.
void TCadProdutosForm1::NovoGrupo() {
  RetornoDialogo = 0;
  std::unique_ptr<TCadGruposForm1> d(new TCadGruposForm1(this));
  d->ShowModal();
  if (RetornoDialogo == 1) {
    const std::string codigo = d->Edit1->Text(), nome = d->Edit2->Text();
    // The new group joins the group cursor at its end and the cursor stands
    // on it: "Avançar" and "Voltar" move on from there.
    db::Query& g = *MD->ZQyCadGrupos;
    g.Append();
    g.FieldByName("CodGrupo")->SetAsString(codigo);
    g.FieldByName("Grupo")->SetAsString(nome);
    g.Post();
    Edit1->SetText(codigo);
    Edit2->SetText(nome);
    // Runs after the boxes are filled, since the code in Edit1 decides which products are opened.
    PreencheLista();
  }
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// Deletes the row under the cursor, after a confirmation, and keeps the user near the same place
// in the list.
void TCadProdutosForm1::ExcluirProduto() {
  db::Query& p = *MD->ZQyCadProdutos;
  if (!p.Active() || p.IsEmpty() || !Confirmacao("Confirma a Exclusão do Produto?")) return;
  // The row's own codes (a leading blank is part of the code).
  products::ExcluiProduto({p.FieldByName("CodGrupo")->AsString(), p.FieldByName("CodProduto")->AsString(),
                           p.FieldByName("IdProduto")->AsInteger()});
  // The row number is taken before the list is reopened. Deleting row 3 of 7 leaves the cursor on
  // the new row 3; deleting row 7 of 7 leaves six rows, so it goes to row 6.
  const int linha = p.RecNo();
  PreencheLista();
  if (!p.IsEmpty()) p.SetRecNo(std::min(linha, p.RecordCount()));
}

// After the first confirmation there are two ways: deletion at once, or, when the configuration
// asks for it, a mailed code, the user's answer and a second confirmation. Any step that fails or
// is cancelled leaves the group as it was.
void TCadProdutosForm1::ExcluirGrupo() {
  if (!Confirmacao("Confirma a Exclusão do Grupo?")) return;
  db::Query& g = *MD->ZQyCadGrupos;
  // The deletion shared by both ways. It takes the group under the cursor and does nothing when no
  // group is open. The wait scope ends before CarregarLista(), which returns to the first group
  // because the deleted one can no longer be shown.
  auto exclui = [this, &g] {
    if (!g.Active() || g.IsEmpty()) return;
    {
      core::TEsperaScope espera;
      ExcluiGrupo(g.FieldByName("CodGrupo")->AsString());
    }
    CarregarLista();
  };
  // Only the exact value "Sim" demands the code; a different value goes straight to the deletion.
  if (Configuracao("ExigirValidacaoExcluirGrupo") != "Sim") {
    exclui();
    return;
  }
  // One code per try, kept only until this deletion ends.
  const int codigo = NovoCodigoExclusao();
  ShowMessage("Para excluir o GRUPO, será necessário validar o código de exclusão por e-mail.");
  // The mail dialog sets this to 1 only after sending, so closing it without sending ends the
  // method below without a further message.
  RetornoDialogo = 0;
  {
    std::unique_ptr<TValidarCodigoForm1> d(new TValidarCodigoForm1(this, codigo));
    d->ShowModal();
  }
  if (RetornoDialogo != 1) return;
  // The answer is judged in three steps. One with letters, such as "12a4", gets the mismatch
  // message; an empty one, "-5" or "1 2" is a conversion error; only digits are compared with the
  // code.
  const std::string resposta = InputBox("Código Validador", "Digite o código enviado por e-mail:", "");
  // Accented letters are letters too.
  if (!NaoContemLetras(resposta)) {
    ShowMessage("Código digitado não confere com o código enviado por e-mail!\r\rRepita a operação.");
    return;
  }
  // A whole number as typed: digits only; a sign, a blank or a separator is
  // the conversion error, as an empty answer is.
  if (resposta.empty() || resposta.find_first_not_of("0123456789") != std::string::npos)
    convert::FailInvalid(resposta, convert::Expected::Integer, "código");
  if (convert::ParseInteger(resposta, "código") != codigo) {
    ShowMessage("Código digitado não confere com o código enviado por e-mail!");
    return;
  }
  // Even a matching code is not enough: the group is named once more and the user must confirm
  // again.
  if (Confirmacao("O Grupo " + Edit1->Text() + " será excluído.\r\rTem certeza que deseja continuar?")) exclui();
}

// The dialog supplies only the target code. The products are the rows marked in the grid, so with
// none marked the list handed to TransfereProdutos() is empty.
void TCadProdutosForm1::Transferir() {
  std::string destino;
  {
    std::unique_ptr<TCadProdutosTransfForm1> d(new TCadProdutosTransfForm1(this));
    d->ShowModal();
    // The box is copied before the block destroys the dialog.
    destino = d->Edit1->Text();
  }
  db::Query& p = *MD->ZQyCadProdutos;
  if (!destino.empty() && p.Active() &&
      !sql::Abre("SELECT 1 FROM CadGrupos WHERE CodGrupo = :Par0", {destino})->IsEmpty()) {
    // The marked rows in the list's order, whatever order they were marked in.
    std::vector<std::pair<int, ProdutoChave>> linhas;
    // GotoBookmark() moves the product cursor itself, which is how each marked row's keys are
    // read. The position is lost, but PreencheLista() reopens the list at the end anyway.
    for (const db::Bookmark& b : DBGrid1->SelectedRows().List()) {
      p.GotoBookmark(b);
      linhas.push_back({p.RecNo(),
                        {p.FieldByName("CodGrupo")->AsString(), p.FieldByName("CodProduto")->AsString(),
                         p.FieldByName("IdProduto")->AsInteger()}});
    }
    // Rows marked in the order 5, 2, 9 are transferred as 2, 5, 9.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ProdutoChave> marcados;
    for (auto& l : linhas) marcados.push_back(std::move(l.second));
    // The keys were copied beforehand, so the transfer does not depend on the grid's bookmarks.
    // The callback receives the code of a product that was refused and tells the user, naming the
    // target group too.
    TransfereProdutos(marcados, destino,
                      [&destino](const std::string& recusado) { ShowMessage(MensagemProdutoExistente(recusado, destino)); });
  }
  // Also runs when nothing was transferred. The group cursor returns to the group shown in Edit1,
  // so that the cursor and the reopened product list agree.
  MD->ZQyCadGrupos->Locate("CodGrupo", db::Value(Edit1->Text()));
  PreencheLista();
}

// The choice from the menu selects the import text file (0), the price adjustment list of the
// group shown (1) or the stock balance list with today's date (2). Another value creates nothing
// and only reloads the list.
void TCadProdutosForm1::Exportar() {
  int opcao = -1;
  {
    std::unique_ptr<TCadProdutosMenuExpArqForm1> m(new TCadProdutosMenuExpArqForm1(this));
    m->ShowModal();
    opcao = m->Escolha();
  }
  if (opcao == 0) {
    // A code typed as "g1" is passed on as "G1". A cancelled box gives an empty code, which is
    // passed on as well.
    const std::string g = text::UpperAscii(InputBox("Código do Grupo", "Cód. Grupo", ""));
    try {
      core::TEsperaScope espera;
      GerarArquivoImportacao(g);
    } catch (const std::exception&) {
      ShowMessage("Não foi possível criar o arquivo TXT!");
      CarregarLista();
      return;
    }
    ShowMessage("Arquivo criado com sucesso em C:\\Quinvo\\TXT!");
  } else if (opcao == 1) {
    try {
      core::TEsperaScope espera;
      GerarListaReajuste(Edit1->Text(), Edit2->Text());
    } catch (const std::exception&) {
      ShowMessage("Não foi possível criar o arquivo XLS!");
      CarregarLista();
      return;
    }
    ShowMessage("Arquivo criado com sucesso em C:\\Quinvo\\XLS!");
  } else if (opcao == 2) {
    try {
      core::TEsperaScope espera;
      GerarListaBalanco(Date::Today());
    } catch (const std::exception& e) {
      // Unlike the two exports above, this one passes the failure on as an exception that carries
      // the cause in its text; the reload at the end is then not reached.
      throw Exception(std::string("Não foi possível criar o arquivo TXT!\r\r") + e.what());
    }
    ShowMessage("Arquivo criado com sucesso em C:\\Quinvo\\TXT!");
  }
  CarregarLista();
}

// Choice 0 searches for a group and moves this list to it. Choices 1 and 2 open the product
// search, and only 2 brings the list to the product found.
void TCadProdutosForm1::Localizar() {
  int opcao = -1;
  {
    std::unique_ptr<TCadProdutosMenuLocForm1> m(new TCadProdutosMenuLocForm1(this));
    m->ShowModal();
    opcao = m->Escolha();
  }
  db::Query& g = *MD->ZQyCadGrupos;
  if (opcao == 0) {
    std::string codigo;
    // The group search is built by its registered name; when no such module is registered the
    // command simply ends.
    core::FabricaModulo fabrica = core::FabricaDoModulo("TLocalizarGruposForm1");
    if (!fabrica) return;
    {
      std::unique_ptr<TForm> busca(fabrica(this));
      auto* edit = dynamic_cast<TEdit*>(busca->FindComponent("Edit1"));
      // While typing, the group cursor narrows to the codes that begin so
      // and the list shows the first of them with its products; no match
      // empties both boxes and the products.
      if (edit)
        edit->OnKeyUp = [this, edit](TObject*, WORD&, TShiftState) {
          db::Query& grupos = *MD->ZQyCadGrupos;
          // Typing "A1" leaves for example A1, A10 and A12 in the cursor, and the boxes show A1.
          // The query narrows the shared group cursor, so the full one has to be restored after
          // the search.
          sql::Reabre(grupos, "SELECT * FROM CadGrupos WHERE CodGrupo Like :Par0", {edit->Text() + "%"});
          const bool achou = !grupos.IsEmpty();
          Edit1->SetText(achou ? grupos.FieldByName("CodGrupo")->AsString() : std::string());
          Edit2->SetText(achou ? grupos.FieldByName("Grupo")->AsString() : std::string());
          sql::Reabre(*MD->ZQyCadProdutos, "SELECT * FROM CadProdutos WHERE (CodGrupo) = :Par0", {Edit1->Text()});
        };
      busca->ShowModal();
      codigo = edit ? edit->Text() : "";
    }
    if (codigo.empty()) return;
    // The code is remembered before the full cursor is reopened, because reopening loses the
    // position. Without the full query "Avançar" and "Voltar" would move only among the matches;
    // without the remembered code the list could not return to the group found.
    const std::string achado = g.Active() && !g.IsEmpty() ? g.FieldByName("CodGrupo")->AsString() : "";
    sql::Reabre(g, "SELECT * FROM CadGrupos Order By CodGrupo");
    if (achado.empty() || !g.Locate("CodGrupo", db::Value(achado))) {
      ShowMessage("Grupo não encontrado!");
      return;
    }
    MostraGrupo();
  } else if (opcao == 1 || opcao == 2) {
    // Tells the search form, before it is created, which command called it.
    OrigemChamada = opcao == 1 ? "CP" : "CPLG";
    {
      std::unique_ptr<TLocalizarProdutosForm1> busca(new TLocalizarProdutosForm1(nullptr));
      LocalizarProdutosForm1 = busca.get();
      busca->ShowModal();
    }
    // The result is read from this shared query after the search form is gone. For choice 2 it is
    // closed at the end, whether or not a product was found.
    db::Query& r = *MD->ZQuery3;
    if (opcao == 2 && r.Active() && !r.IsEmpty()) {
      // The codes as stored: a leading blank is part of the code.
      const std::string grupo = r.FieldByName("CodGrupo")->AsString(),
                        produto = r.FieldByName("CodProduto")->AsString();
      // The group comes first: MostraGrupo() opens its products, and only then can the product be
      // located among them. Locating it earlier would search the products of the group shown
      // before.
      g.Locate("CodGrupo", db::Value(grupo));
      MostraGrupo();
      MD->ZQyCadProdutos->Locate("CodProduto", db::Value(produto));
    }
    if (opcao == 2) r.Close();
  }
}

// Nothing happens unless the menu both confirmed with RetornoDialogo 1 and returned a choice.
// Choices 0 and 1 change the stock flag directly; the others open a dialog of their own and then
// reload the products.
void TCadProdutosForm1::Ajustes() {
  RetornoDialogo = 0;
  int opcao = -1;
  bool por_grupo = false;
  {
    std::unique_ptr<TCadProdutosMenuAjusteForm1> m(new TCadProdutosMenuAjusteForm1(this));
    m->ShowModal();
    opcao = m->Escolha();
    por_grupo = m->CheckBox1->Checked();
  }
  if (RetornoDialogo != 1 || opcao < 0) return;
  if (opcao < 2) {
    // A cancelled group box gives an empty code, which matches no product.
    const std::string grupo =
        por_grupo ? text::UpperAscii(InputBox("Informe o grupo que deseja alterar", "Cód. Grupo: ", "")) : "";
    try {
      core::TEsperaScope espera;
      // Choice 0 writes "S" and choice 1 writes "N". A null pointer means that no group was asked
      // for, which is different from an empty group code.
      MarcaBaixaEstoque(opcao == 0 ? "S" : "N", por_grupo ? &grupo : nullptr);
    } catch (const std::exception&) {
      ShowMessage("Operação não realizada!");
      return;
    }
    ShowMessage("Operação realizada com sucesso!");
    return;
  }
  // The group the cursor stands on, not what may have been typed over the
  // code box without leaving it.
  db::Query& g = *MD->ZQyCadGrupos;
  // A copy is taken before the dialog opens, so the group to show afterwards does not depend on
  // what the dialog does with the shared cursor.
  const std::string grupo = g.Active() && !g.IsEmpty() ? g.FieldByName("CodGrupo")->AsString() : std::string();
  {
    // The casts give both branches the common base type that the conditional operator needs.
    std::unique_ptr<TForm> d(opcao == 2 ? static_cast<TForm*>(new TCadProdutosAjusteForm1(this))
                                        : static_cast<TForm*>(new TCadProdutosAjusteCST_ICMSForm1(this)));
    d->ShowModal();
  }
  Edit1->SetText(text::UpperAscii(grupo));
  PreencheLista();
}

// The full reload: it discards the current group, order and position and starts again from the
// first group in code order. Commands that should keep the group call PreencheLista() instead.
void TCadProdutosForm1::CarregarLista() {
  DataSource1->SetDataSet(MD->ZQyCadProdutos);
  db::Query& g = *MD->ZQyCadGrupos;
  // The query is set anew each time because the group search may have left this cursor narrowed to
  // a few codes.
  g.Close();
  g.SQL = "SELECT * FROM CadGrupos Order By CodGrupo";
  g.Open();
  // The cursor stands before the first group: the first "Voltar" only
  // tells so.
  g.First();
  Edit1->SetText(g.IsEmpty() ? std::string() : g.FieldByName("CodGrupo")->AsString());
  Edit2->SetText(g.IsEmpty() ? std::string() : g.FieldByName("Grupo")->AsString());
  // Index 0 is the order by product code. It is set before PreencheLista(), which reads the
  // combo's text.
  ComboBox1->SetItemIndex(0);
  PreencheLista();
  if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
}

// The group and the order are handed over through the shared ListaProdutosAtiva, so it must be
// filled before AbreListaProdutos(), which takes no arguments. The quantity format and the cost
// columns are applied after the opening, to the data set just opened.
void TCadProdutosForm1::PreencheLista() {
  ListaProdutosAtiva = {Edit1->Text(), ComboBox1->Text()};
  AbreListaProdutos();
  AjustarCasasDecimais();
  AplicaColunasPreco();
}

void TCadProdutosForm1::AjustarCasasDecimais() { FormatoQuantidade(*MD->ZQyCadProdutos); }

// For a user who may not see costs, the gross value and purchase price columns lose their field
// but stay in the grid with their headings. The column indexes therefore stay the same, and the
// fields can be put back on a later call.
void TCadProdutosForm1::AplicaColunasPreco() {
  const bool mostra = UsuarioVeCustos();
  DBGrid1->Columns()[5]->FieldName = mostra ? kColunas[5].campo : "";
  DBGrid1->Columns()[8]->FieldName = mostra ? kColunas[8].campo : "";
  DBGrid1->Refresh();
}

// To be called after the group cursor has moved. With no groups the boxes keep their text, and the
// products are still opened for that text.
void TCadProdutosForm1::MostraGrupo() {
  db::Query& g = *MD->ZQyCadGrupos;
  if (!g.IsEmpty()) {
    // The group's code and name as stored (a leading blank is theirs).
    Edit1->SetText(g.FieldByName("CodGrupo")->AsString());
    Edit2->SetText(g.FieldByName("Grupo")->AsString());
  }
  PreencheLista();
}

// The end is tested before the move, so the notice comes when the cursor has already reached the
// end and the button is pressed again. The group is shown anew in both cases.
void TCadProdutosForm1::AvancarGrupo() {
  db::Query& g = *MD->ZQyCadGrupos;
  if (g.Eof())
    core::TToastMsg::AvisoAvancarVoltar("Fim do Arquivo...");
  else
    g.Next();
  MostraGrupo();
}

// Right after CarregarLista() the cursor counts as being at the beginning, so this gives the
// notice and stays on the first group.
void TCadProdutosForm1::VoltarGrupo() {
  db::Query& g = *MD->ZQyCadGrupos;
  if (g.Bof())
    core::TToastMsg::AvisoAvancarVoltar("Início do Arquivo...");
  else
    g.Prior();
  MostraGrupo();
}

// Locate() moves the group cursor as well as checking the code, so "Avançar" and "Voltar" continue
// from the group typed. An empty box changes nothing.
void TCadProdutosForm1::SaiCodigoGrupo() {
  // The code as typed: a leading blank belongs to the code it locates.
  const std::string codigo = Edit1->Text();
  if (codigo.empty()) return;
  db::Query& g = *MD->ZQyCadGrupos;
  if (!g.Active() || !g.Locate("CodGrupo", db::Value(codigo))) {
    // An unknown code empties both boxes and closes the products; otherwise the grid would still
    // show another group's products beside a code that does not exist.
    Edit1->Clear();
    Edit2->Clear();
    MD->ZQyCadProdutos->Close();
    ShowMessage("Não existe nenhum grupo com este código!");
    Edit1->SetFocus();
    return;
  }
  Edit2->SetText(g.FieldByName("Grupo")->AsString());
  PreencheLista();
}

// Opens the edit form without waiting for it: the method goes on and ends while the form is still
// on the screen. What has to happen when the form closes must therefore be done from its own side.
void TCadProdutosForm1::EditarProduto() {
  db::Query& p = *MD->ZQyCadProdutos;
  // An open group without products still opens the form: its first product
  // is entered there in new mode.
  const bool tem_produto = p.Active() && !p.IsEmpty();
  // A product belongs to a group: without one open there is nothing to edit.
  if (!tem_produto && Trim(Edit1->Text()).empty()) {
    ShowMessage("É necessário abrir ou cadastrar um grupo (\"Novo Grupo\") antes de lançar um produto!");
    return;
  }
  // The starting product reaches the edit form through this shared variable, so it is set before
  // the form is created. An empty code stands for a group that has no product yet.
  CodProdutoAtual = tem_produto ? p.FieldByName("CodProduto")->AsString() : std::string();
  // The list gives its place to the edit form; the edit form gives the
  // height back when it closes.
  Tag = Height();
  // The full height was just saved in Tag, from which DevolveAltura() restores it.
  SetHeight(0);
  auto* edicao = new TCadProdutosManutForm1(nullptr);
  CadProdutosManutForm1 = edicao;
  TMenuCadProdutosForm1* menu = MenuCadProdutosForm1;
  // When the sales form exists, the edit form gets a window of its own even if the product menu is
  // open too.
  const bool assistente = Screen->FindForm("Vendas1Form1") != nullptr;
  // Shown without a modal loop, the form goes when it is closed.
  edicao->OnClose = [fecha = edicao->OnClose](TObject* sender, TCloseAction& action) {
    // The form's own handler was captured before being replaced and still runs first; whatever
    // action it chose is then overridden, so that closing frees the form.
    if (fecha) fecha(sender, action);
    action = caFree;
  };
  if (menu && !assistente) {
    // Inside the product menu, which cannot be closed while a product is
    // being edited.
    menu->PanelClose->SetCaption("");
    menu->PanelClose->SetEnabled(false);
    // MostraNoPainel() is used and not Embute(), because embutido_ must keep pointing to the list.
    // Recording the edit form there would lose the list that is waiting beneath it.
    menu->MostraNoPainel(edicao);
  } else {
    // A window of its own at the centre of the screen, over the list: the
    // list opened from a sale is modal, and a window shown over it is not
    // blocked by it.
    edicao->SetPosition(poScreenCenter);
    edicao->SetPopupParent(this);
    edicao->Show();
  }
  // Read again after the edit form was created and shown, then used to put the reopened list back
  // on that product. With an empty code no product is expected to be found.
  const std::string codigo = CodProdutoAtual;
  PreencheLista();
  MD->ZQyCadProdutos->Locate("CodProduto", db::Value(codigo));
}

// Tag is above 0 only after EditarProduto() has saved a height there; until then the call changes
// nothing.
void TCadProdutosForm1::DevolveAltura() {
  if (Tag > 0) SetHeight(Tag);
}

// Builds the side menu and embeds the product list at once, so the window never starts with an
// empty panel. The user's rights are applied later, when it is shown.
TMenuCadProdutosForm1::TMenuCadProdutosForm1(TComponent* owner)
    : TForm(owner, "MenuCadProdutosForm1", "Menu Cadastro de Produtos") {
  SetGlobal(MenuCadProdutosForm1);
  MenuCadProdutosForm1 = this;
  SetBorderStyle(bsNone);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Cadastro de Produtos", 25, kAzul, true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  PanelMenu = new TPanel(this, "PanelMenu");
  PanelMenu->SetAlign(alLeft);
  PanelMenu->SetWidth(170);
  Panel2 = new TPanel(this, "Panel2");
  Panel2->SetAlign(alClient);
  // The callers place the buttons 38 pixels apart, at 8, 46 and 84; with a height of 34 this
  // leaves a gap of 4.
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
  // The old form is deleted before the new one is created. The list's destructor closes the shared
  // cursors, so in the opposite order an old list would close what a new one had just opened. The
  // close panel is enabled again because a product edit may have disabled it.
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
  // Passing the menu as owner is what tells the list that it is embedded and must hide its own
  // title bar buttons.
  abre(SpeedButton1, [this] { return new TCadProdutosForm1(this); });
  // The factory is looked up only when the button is clicked; with the module unregistered the
  // button is disabled and this is not reached.
  abre(SpeedButton2, [this] { return core::FabricaDoModulo("TCadProdutosImportarForm1")(this); });
  abre(SpeedButton3, [this] { return core::FabricaDoModulo("TCadProdutosAjusteEstForm1")(this); });
  // The embedded form goes when the menu closes. The destructor calls FechaForm() again, which
  // then finds a null pointer and does nothing.
  OnClose = [this](TObject*, TCloseAction&) { FechaForm(); };
  OnShow = [this](TObject*) { AplicaDireitos(); };
  core::AplicaTemaFormulario(this);
  Ativa(SpeedButton1);
  Embute(new TCadProdutosForm1(this));
}

TMenuCadProdutosForm1::~TMenuCadProdutosForm1() { FechaForm(); }

// Rights only take away: a button without its module in the user's rows is disabled, and none is
// enabled here. One already disabled for lack of its module therefore stays so.
void TMenuCadProdutosForm1::AplicaDireitos() {
  // The rights bind every logged user, whether or not the user has opened a
  // module before.
  if (UsuarioLogado.empty()) return;
  std::set<std::string> modulos;
  db::Query q(nullptr);
  q.SetConnection(MD->ZConnection1);
  q.SQL = "SELECT Modulos FROM PermissoesMod WHERE Senha = :Par0 Order By Modulos";
  q.ParamByName("Par0")->SetAsString(SenhaUsuarioLogado);
  q.Open();
  // The names are trimmed on reading, so padding in the column does not hide a right.
  for (q.First(); !q.Eof(); q.Next()) modulos.insert(text::Trim(q.Fields(0)->AsString()));
  q.Close();
  // These are the names stored in PermissoesMod, not the captions: the second button shows "Imp.
  // Dados Externos" but needs "Importar Dados Externos Produtos". A difference in spelling would
  // disable the button.
  const std::pair<TSpeedButton*, const char*> botoes[] = {{SpeedButton1, "Cadastro de Produtos"},
                                                          {SpeedButton2, "Importar Dados Externos Produtos"},
                                                          {SpeedButton3, "Ajuste de Estoque"}};
  for (auto [b, modulo] : botoes)
    if (!modulos.count(modulo)) b->SetEnabled(false);
}

// The chosen button is raised and bold, the others flat and normal. All three are set each time,
// so the previous choice needs no memory.
void TMenuCadProdutosForm1::Ativa(TSpeedButton* botao) {
  for (TSpeedButton* b : {SpeedButton1, SpeedButton2, SpeedButton3}) {
    b->SetFlat(b != botao);
    b->Font().SetStyle(b == botao ? TFontStyles{fsBold} : TFontStyles{});
  }
}

// Deleting the list also deletes an edit form still open, through the list's destructor. The
// pointer is cleared so that a second call has nothing to delete.
void TMenuCadProdutosForm1::FechaForm() {
  delete embutido_;
  embutido_ = nullptr;
}

// Takes over the form: FechaForm() will delete it. An earlier embedded form must already have been
// closed, since the pointer is simply replaced.
void TMenuCadProdutosForm1::Embute(TForm* form) {
  embutido_ = form;
  MostraNoPainel(form);
}

// Shows a form in the panel without taking it over. The window is sized first because the centring
// reads the panel's new size: a list 1080 wide beside the menu of 170 asks for 1260, and a form
// 560 high in a panel of 600 gets Top 300 - 280 = 20.
void TMenuCadProdutosForm1::MostraNoPainel(TForm* form) {
  SetClientSize(PanelMenu->Width() + form->Width() + 10, PanelBlue->Height() + form->Height() + 10);
  form->SetParent(Panel2);
  form->SetTop(Panel2->Height() / 2 - form->Height() / 2);
  form->SetLeft(Panel2->Width() / 2 - form->Width() / 2);
  form->Show();
  AjustaForm();
}

// Gives the window back to the list after an edit: the close panel works again and the window fits
// the list once more. The list must have its full height back before this call, because the size
// is computed from it.
void TMenuCadProdutosForm1::DevolveLista(TForm* lista) {
  PanelClose->SetEnabled(true);
  PanelClose->SetCaption("X");
  SetClientSize(PanelMenu->Width() + lista->Width() + 10, PanelBlue->Height() + lista->Height() + 10);
  lista->SetTop(Panel2->Height() / 2 - lista->Height() / 2);
  lista->SetLeft(Panel2->Width() / 2 - lista->Width() / 2);
  AjustaForm();
}

// Centres the window on the screen, 14 pixels above the middle: with a screen height of 1080 and a
// window of 600, Top is 240 - 14 = 226.
void TMenuCadProdutosForm1::AjustaForm() {
  SetLeft((Screen->Width() - Width()) / 2);
  SetTop((Screen->Height() - Height()) / 2 - 14);
}

}  // namespace quinvo::products
