// The product list and the product menu on a real database: moving between
// groups with the notices at both ends, a typed group code, the order the
// edit form and the lookup share, the quantity format and the cost columns.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QString>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/company/testing/company_row.h"
#include "core/data/md.h"
#include "platform/os/paths.h"
#include "core/data/testing/md_test_database.h"
#include "core/forms/module_registry.h"
#include "core/system/globals.h"
#include "platform/base/text.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "products/forms/cad_produtos_form.h"
#include "products/forms/cad_produtos_manut_form.h"
#include "products/forms/cad_produtos_menus_form.h"
#include "products/forms/localizar_produtos_form.h"
#include "products/groups/localizar_grupos_form.h"
#include "products/forms/cad_grupos_form.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::products {
namespace {

using namespace quinvo::ui;
using text::Trim;
using ui::testing::ScriptedDialogs;

class Lista : public md_testing::BancoDoModulo {
 protected:
  static void SetUpTestSuite() {
    BancoDoModulo::SetUpTestSuite();
    for (const char* sql :
         {"INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G1', 'UM')",
          "INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G2', ' DOIS')",  // a name stored with a leading blank
          "INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, ValorBrutoUnit, PrecoCompra) "
          "VALUES ('G1', 'A1', 'ZINCO', 10, 9)",
          "INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao) VALUES ('G1', 'B2', 'ARAME')",
          "INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao) VALUES ('G2', 'C3', 'PREGO')",
          "INSERT INTO Permissoes (Usuario, Senha, Administrador) VALUES ('ANA', 'x', 'Não')",
          "INSERT INTO Permissoes (Usuario, Senha, Administrador) VALUES ('BIA', 'y', 'Sim')"})
      Executa(sql);
  }
  void TearDown() override {
    UsuarioLogado.clear();
    Executa("DELETE FROM Customizacao");
  }
  static std::vector<std::string> Codigos() {
    std::vector<std::string> out;
    db::Query& d = *MD->ZQyCadProdutos;
    if (!d.Active()) return out;
    for (d.First(); !d.Eof(); d.Next()) out.push_back(Trim(d.FieldByName("CodProduto")->AsString()));
    return out;
  }
  // The bulk-change menu answered with option `opcao` and "OK".
  static void EscolheAjuste(ScriptedDialogs& s, size_t opcao) {
    s.Modal<TCadProdutosMenuAjusteForm1>([opcao](TCadProdutosMenuAjusteForm1& m) {
      testing::Click(m.Opcoes[opcao]);
      testing::Click(m.BitBtn1);
    });
  }
  // A form registered for one test: the registration it replaced (the
  // program's own, or none) comes back when the test ends.
  class RegistroDoTeste {
   public:
    RegistroDoTeste(std::string classe, core::FabricaModulo fabrica)
        : classe_(std::move(classe)), anterior_(core::FabricaDoModulo(classe_)) {
      core::RegistraModulo(classe_, std::move(fabrica));
    }
    RegistroDoTeste(const RegistroDoTeste&) = delete;
    RegistroDoTeste& operator=(const RegistroDoTeste&) = delete;
    ~RegistroDoTeste() {
      if (anterior_)
        core::RegistraModulo(classe_, anterior_);
      else
        core::RemoveRegistroModulo(classe_);
    }

   private:
    std::string classe_;
    core::FabricaModulo anterior_;
  };
  // The group lookup of the product groups, as the program registers it.
  static RegistroDoTeste BuscaDeGrupos() {
    return {"TLocalizarGruposForm1", [](TComponent* o) { return new TLocalizarGruposForm1(o); }};
  }
  static std::string Saida() { return quinvo::test_output::Folder("screens").string() + "/"; }
};

TEST_F(Lista, GroupsMoveWithNoticesAtBothEndsAndTheOrderIsShared) {
  ScriptedDialogs s;
  std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
  f->Show();
  EXPECT_EQ(f->Edit1->Text(), "G1");
  EXPECT_EQ(f->Edit2->Text(), "UM");
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"A1", "B2"}));
  EXPECT_EQ(ListaProdutosAtiva.grupo, "G1");
  EXPECT_EQ(ListaProdutosAtiva.ordem, "CÓDIGO DO PRODUTO");
  EXPECT_TRUE(testing::Grab(f.get(), Saida() + "CadProdutosForm1.png"));
  // The buttons of the bar stand side by side, each caption whole in its
  // button (the room the theme leaves a caption: the width less 12).
  EXPECT_EQ(testing::CrowdedChildren(f->SpeedButton1->Parent()), std::vector<std::string>{});
  for (ui::TControl* c : f->SpeedButton1->Parent()->ControlList()) {
    auto* b = dynamic_cast<ui::TSpeedButton*>(c);
    if (!b) continue;
    EXPECT_LE(b->Handle()->fontMetrics().horizontalAdvance(QString::fromStdString(b->Caption())), b->Width() - 12)
        << b->Caption();
  }

  EXPECT_TRUE(testing::Click(f->SpeedButton11));  // before the first group: only the notice
  EXPECT_TRUE(s.Shown("Início do Arquivo..."));
  EXPECT_EQ(f->Edit1->Text(), "G1");
  EXPECT_TRUE(testing::Click(f->SpeedButton10));
  EXPECT_EQ(f->Edit1->Text(), "G2");
  EXPECT_EQ(f->Edit2->Text(), " DOIS");  // as stored, its leading blank too
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"C3"}));
  EXPECT_TRUE(testing::Click(f->SpeedButton10));  // finds no next group: no notice yet
  EXPECT_FALSE(s.Shown("Fim do Arquivo..."));
  EXPECT_TRUE(testing::Click(f->SpeedButton10));
  EXPECT_TRUE(s.Shown("Fim do Arquivo..."));
  EXPECT_EQ(f->Edit1->Text(), "G2");

  EXPECT_TRUE(testing::Click(f->SpeedButton11));
  EXPECT_EQ(f->Edit1->Text(), "G1");
  testing::FocusTo(f->ComboBox1);
  EXPECT_TRUE(testing::Pick(f->ComboBox1, "DESCRIÇÃO DO PRODUTO"));
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"B2", "A1"}));  // ARAME before ZINCO
  EXPECT_EQ(ListaProdutosAtiva.ordem, "DESCRIÇÃO DO PRODUTO");
}

TEST_F(Lista, ATypedGroupCodeJumpsThereAndAnUnknownOneEmptiesTheList) {
  ScriptedDialogs s;
  std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
  f->Show();
  testing::FocusTo(f->Edit1);
  f->Edit1->SetText("G2");
  testing::FocusTo(f->ComboBox1);
  EXPECT_EQ(f->Edit2->Text(), " DOIS");
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"C3"}));

  testing::FocusTo(f->Edit1);
  f->Edit1->SetText("G9");
  testing::FocusTo(f->ComboBox1);
  EXPECT_EQ(s.LastText(), "Não existe nenhum grupo com este código!");
  EXPECT_EQ(f->Edit1->Text(), "");
  EXPECT_EQ(f->Edit2->Text(), "");
  EXPECT_FALSE(MD->ZQyCadProdutos->Active());
}

// A code stored with a leading blank is that group's or product's own: typed
// in the code box, found by the group lookup and located again after editing.
TEST_F(Lista, CodesWithALeadingBlankAreTypedLookedUpAndEditedAsStored) {
  struct Limpa {
    ~Limpa() {
      Executa("DELETE FROM CadProdutos WHERE CodGrupo = ' G3'");
      Executa("DELETE FROM CadGrupos WHERE CodGrupo = ' G3'");
    }
  } limpa;
  Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES (' G3', 'TRES')");
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao) VALUES (' G3', ' D4', 'PARAFUSO')");
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao) VALUES (' G3', 'D5', 'PORCA')");
  ScriptedDialogs s;
  const RegistroDoTeste busca = BuscaDeGrupos();
  std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
  f->Show();
  testing::FocusTo(f->Edit1);
  f->Edit1->SetText("G2");
  testing::FocusTo(f->ComboBox1);
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"C3"}));
  testing::FocusTo(f->Edit1);
  f->Edit1->SetText(" G3");
  testing::FocusTo(f->ComboBox1);
  EXPECT_FALSE(s.Shown("Não existe nenhum grupo com este código!"));
  EXPECT_EQ(f->Edit2->Text(), "TRES");
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"D4", "D5"}));

  // The lookup narrows to " G3"; the list goes back there from another group.
  testing::Click(f->SpeedButton10);
  EXPECT_NE(f->Edit1->Text(), " G3");
  s.Modal<TCadProdutosMenuLocForm1>([](TCadProdutosMenuLocForm1& m) {
    testing::Click(m.Opcoes[0]);
    testing::Click(m.BitBtn1);
  });
  s.Modal("LocalizarGruposForm1", [](TForm& busca) {
    testing::Type(dynamic_cast<TEdit*>(busca.FindComponent("Edit1")), " G");
    busca.Close();
  });
  testing::Click(f->SpeedButton9);
  EXPECT_FALSE(s.Shown("Grupo não encontrado!"));
  EXPECT_EQ(f->Edit1->Text(), " G3");
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"D4", "D5"}));

  // Editing " D4": the edit form gets its code and the list comes back on it.
  MD->ZQyCadProdutos->Locate("CodProduto", db::Value(" D4"));
  EXPECT_TRUE(testing::Click(f->SpeedButton3));
  ASSERT_NE(CadProdutosManutForm1, nullptr);
  EXPECT_EQ(CodProdutoAtual, " D4");
  EXPECT_EQ(MD->ZQyCadProdutos->FieldByName("CodProduto")->AsString(), " D4");
  ASSERT_TRUE(testing::Click(CadProdutosManutForm1->PanelClose));
  testing::Drain();
  s.ExpectAllUsed();
}

// A code typed over the code box without leaving it is no group yet: the
// bulk screens bring the list back to the group the cursor stands on.
TEST_F(Lista, TheBulkScreensComeBackToTheCursorsGroupNotToATypedCode) {
  ScriptedDialogs s;
  std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
  f->Show();
  testing::FocusTo(f->Edit1);
  f->Edit1->SetText("g2");
  EscolheAjuste(s, 2);
  s.Modal<TCadProdutosAjusteForm1>([](TCadProdutosAjusteForm1& d) { d.Close(); });
  testing::Click(f->Ajustes1);
  EXPECT_EQ(f->Edit1->Text(), "G1");
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"A1", "B2"}));
  s.ExpectAllUsed();
}

TEST_F(Lista, CostColumnsAreEmptyForALoggedUserWhoIsNoAdministrator) {
  struct Caso {
    const char* usuario;
    bool custos;
  } casos[] = {{"", true}, {"BIA", true}, {"ANA", false}, {"ZECA", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.usuario);
    UsuarioLogado = c.usuario;
    std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
    f->Show();
    EXPECT_EQ(f->DBGrid1->Columns()[5]->FieldName, c.custos ? "VALORBRUTOUNIT" : "");
    EXPECT_EQ(f->DBGrid1->Columns()[8]->FieldName, c.custos ? "PRECOCOMPRA" : "");
    EXPECT_EQ(f->DBGrid1->Columns()[7]->FieldName, "PRECOVAREJO");
  }
}

TEST_F(Lista, QuantitiesTakeTheConfiguredDecimalPlaces) {
  for (auto [casas, formato] : {std::pair{"0", ""}, std::pair{"2", "0.00"}, std::pair{"3", "0.000"}}) {
    SCOPED_TRACE(casas);
    Executa("DELETE FROM Customizacao");
    Executa(std::string("INSERT INTO Customizacao (CadProdCasasDecQTDE) VALUES (") + casas + ")");
    std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
    f->Show();
    EXPECT_EQ(MD->ZQyCadProdutos->FieldByName("QtdeAtual")->DisplayFormat, formato);
    EXPECT_EQ(MD->ZQyCadProdutos->FieldByName("QtdeMinima")->DisplayFormat, formato);
  }
}

TEST_F(Lista, ClosingTheListRemovesItsWorkFiles) {
  const std::filesystem::path pasta = paths::Ensure(paths::Resolve("C:\\Quinvo"));
  for (const char* nome : {"InconsistenciaProd.tmp", "ListaReajuste.tmp"}) std::ofstream(pasta / nome) << "x";
  {
    std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
    f->Show();
  }
  EXPECT_FALSE(std::filesystem::exists(pasta / "InconsistenciaProd.tmp"));
  EXPECT_FALSE(std::filesystem::exists(pasta / "ListaReajuste.tmp"));
}

// Outside the product menu the edit form is a window of its own over the
// list, shown without a modal loop: the list is filled and stands on the
// product while the form shows it, and the form goes when it is closed.
TEST_F(Lista, EditingOpensTheCurrentProductAndTheListComesBackOnIt) {
  ScriptedDialogs s;
  std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
  f->Show();
  MD->ZQyCadProdutos->Locate("CodProduto", db::Value("B2"));
  const int altura = f->Height();
  EXPECT_TRUE(testing::Click(f->SpeedButton3));
  TCadProdutosManutForm1* e = CadProdutosManutForm1;
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->Visible());
  EXPECT_FALSE(e->Modal());
  EXPECT_EQ(e->Edit1->Text(), "B2");
  EXPECT_EQ(CodProdutoAtual, "B2");
  EXPECT_EQ(Trim(MD->ZQyCadProdutos->FieldByName("CodProduto")->AsString()), "B2");
  EXPECT_EQ(f->Height(), 0);
  ASSERT_TRUE(testing::Click(e->PanelClose));
  testing::Drain();
  EXPECT_EQ(CadProdutosManutForm1, nullptr);
  EXPECT_EQ(f->Height(), altura);
  s.ExpectAllUsed();
}

// Opened from a sale, the list is modal; the edit form shown over it takes
// the user's mouse while the sale behind stays out of reach, and the list
// waits behind it until it is closed.
TEST_F(Lista, FromASaleTheEditFormIsAWindowOverTheModalListThatTakesTheMouse) {
  ScriptedDialogs s;
  std::unique_ptr<TForm> vendas(new TForm(nullptr, "Vendas1Form1", "Vendas"));
  auto* da_venda = new TCheckBox(vendas.get(), "CheckBox1", vendas.get());
  da_venda->SetBounds(10, 10, 120, 22);
  vendas->Show();
  // A click through the window, as the windowing system delivers it.
  auto clica = [](TCheckBox* caixa) {
    QWidget* w = caixa->Handle();
    QWidget* janela = w->window();
    janela->activateWindow();
    QCoreApplication::processEvents();
    const bool antes = caixa->Checked();
    QTest::mouseClick(janela->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(janela, QPoint(8, w->height() / 2)));
    return caixa->Checked() != antes;
  };
  std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
  s.Modal<TCadProdutosForm1>([&](TCadProdutosForm1& l) {
    MD->ZQyCadProdutos->Locate("CodProduto", db::Value("B2"));
    const int altura = l.Height();
    EXPECT_TRUE(testing::Click(l.SpeedButton3));
    TCadProdutosManutForm1* e = CadProdutosManutForm1;
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->Visible());
    EXPECT_FALSE(e->Embedded());
    EXPECT_EQ(e->Edit1->Text(), "B2");
    EXPECT_EQ(Trim(MD->ZQyCadProdutos->FieldByName("CodProduto")->AsString()), "B2");
    EXPECT_EQ(l.Height(), 0);
    EXPECT_TRUE(clica(e->CheckBox2));  // "Dar Baixa do Estoque"
    EXPECT_FALSE(clica(da_venda));
    ASSERT_TRUE(testing::Click(e->PanelClose));
    testing::Drain();
    EXPECT_EQ(CadProdutosManutForm1, nullptr);
    EXPECT_EQ(l.Height(), altura);
    testing::CloseForm(&l);
  });
  f->ShowModal();
  s.ExpectAllUsed();
}

// A new database has no group: "Manut. Produtos" says what is missing
// instead of doing nothing.
TEST_F(Lista, EditingWithoutAnyGroupTellsToCreateOneFirst) {
  Executa("DELETE FROM CadGrupos");
  struct Volta {
    ~Volta() {
      Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G1', 'UM')");
      Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G2', ' DOIS')");
    }
  } volta;
  ScriptedDialogs s;
  std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
  f->Show();
  ASSERT_EQ(Trim(f->Edit1->Text()), "");
  EXPECT_TRUE(testing::Click(f->SpeedButton3));
  EXPECT_EQ(s.LastText(), "É necessário abrir ou cadastrar um grupo (\"Novo Grupo\") antes de lançar um produto!");
  EXPECT_EQ(CadProdutosManutForm1, nullptr);
  s.ExpectAllUsed();
}

TEST_F(Lista, TheMenuEmbedsTheListAndReplacesTheProductPlaceholder) {
  ScriptedDialogs s;
  EXPECT_TRUE(core::ModuloRegistrado("TMenuCadProdutosForm1"));
  std::unique_ptr<TMenuCadProdutosForm1> m(new TMenuCadProdutosForm1(nullptr));
  m->Show();
  ASSERT_NE(CadProdutosForm1, nullptr);
  EXPECT_EQ(CadProdutosForm1->Parent(), m->Panel2);
  // Inside the menu the list keeps its title but not its own "X", blank and
  // "-" panels; on its own it shows them, "-" to the left of the blank and
  // the blank to the left of "X".
  EXPECT_TRUE(CadProdutosForm1->PanelBlue->Visible());
  for (TPanel* p : {CadProdutosForm1->PanelClose, CadProdutosForm1->PanelSpace, CadProdutosForm1->PanelMinimize})
    EXPECT_FALSE(p->Visible()) << p->Name();
  EXPECT_FALSE(m->SpeedButton1->Flat());
  EXPECT_TRUE(m->SpeedButton2->Flat());
  EXPECT_EQ(CadProdutosForm1->Edit1->Text(), "G1");
  EXPECT_TRUE(testing::Grab(m.get(), Saida() + "MenuCadProdutosForm1.png"));
  testing::Click(CadProdutosForm1->SpeedButton10);
  EXPECT_EQ(CadProdutosForm1->Edit1->Text(), "G2");
  EXPECT_TRUE(testing::Click(m->SpeedButton1));  // a fresh list starts again at the first group
  ASSERT_NE(CadProdutosForm1, nullptr);
  EXPECT_EQ(CadProdutosForm1->Edit1->Text(), "G1");
  m.reset();
  EXPECT_EQ(CadProdutosForm1, nullptr);
  std::unique_ptr<TCadProdutosForm1> so(new TCadProdutosForm1(nullptr));
  so->Show();
  for (TPanel* p : {so->PanelBlue, so->PanelClose, so->PanelSpace, so->PanelMinimize})
    EXPECT_TRUE(p->Visible()) << p->Name();
  EXPECT_GT(so->PanelClose->Left(), so->PanelSpace->Left());
  EXPECT_GT(so->PanelSpace->Left(), so->PanelMinimize->Left());
}

// Inside the product menu the edit form takes the list's place in the menu's
// panel without blocking it, and closing it gives the list and the menu back.
TEST_F(Lista, EditingInsideTheMenuEmbedsTheEditFormAndClosingItGivesTheListBack) {
  ScriptedDialogs s;
  std::unique_ptr<TMenuCadProdutosForm1> m(new TMenuCadProdutosForm1(nullptr));
  m->Show();
  TCadProdutosForm1* lista = CadProdutosForm1;
  ASSERT_NE(lista, nullptr);
  const int altura = lista->Height();
  const int largura_menu = m->ClientWidth(), altura_menu = m->ClientHeight();
  const int topo = lista->Top(), esquerda = lista->Left();
  ASSERT_GT(altura, 0);
  MD->ZQyCadProdutos->Locate("CodProduto", db::Value("B2"));
  ASSERT_TRUE(testing::Click(lista->SpeedButton3));  // no modal window: the click returns at once
  TCadProdutosManutForm1* e = CadProdutosManutForm1;
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Parent(), m->Panel2);
  EXPECT_TRUE(e->Visible());
  EXPECT_EQ(e->Edit1->Text(), "B2");
  EXPECT_EQ(lista->Height(), 0);
  EXPECT_EQ(lista->Tag, altura);
  EXPECT_FALSE(m->PanelClose->Enabled());
  EXPECT_EQ(m->PanelClose->Caption(), "");
  EXPECT_EQ(m->ClientWidth(), m->PanelMenu->Width() + e->Width() + 10);
  EXPECT_EQ(m->ClientHeight(), m->PanelBlue->Height() + e->Height() + 10);
  EXPECT_EQ(Trim(MD->ZQyCadProdutos->FieldByName("CodProduto")->AsString()), "B2");
  // The edit form works while it is shown: it moves the shared list.
  ASSERT_TRUE(testing::Click(e->SpeedButton4));
  EXPECT_EQ(e->Edit1->Text(), "A1");
  ASSERT_TRUE(testing::Click(e->PanelClose));
  Application->ProcessMessages();
  EXPECT_EQ(CadProdutosManutForm1, nullptr);  // freed on closing
  EXPECT_EQ(lista->Height(), altura);
  EXPECT_TRUE(m->PanelClose->Enabled());
  EXPECT_EQ(m->PanelClose->Caption(), "X");
  EXPECT_EQ(m->ClientWidth(), largura_menu);
  EXPECT_EQ(m->ClientHeight(), altura_menu);
  EXPECT_EQ(lista->Top(), topo);
  EXPECT_EQ(lista->Left(), esquerda);
  s.ExpectAllUsed();
}

TEST_F(Lista, TheMenuButtonsFollowTheLoggedUsersRightsWithOrWithoutUsageRows) {
  ScriptedDialogs s;
  Executa("DELETE FROM PermissoesMod");
  Executa("DELETE FROM CadAtalhos");
  Executa("INSERT INTO PermissoesMod (Senha, Modulos) VALUES ('h-ana', 'Cadastro de Produtos')");
  Executa("INSERT INTO PermissoesMod (Senha, Modulos) VALUES ('h-bia', 'Cadastro de Produtos')");
  Executa("INSERT INTO PermissoesMod (Senha, Modulos) VALUES ('h-bia', 'Ajuste de Estoque')");
  const RegistroDoTeste ajuste("TCadProdutosAjusteEstForm1", [](TComponent* o) { return new TForm(o, "Ajuste", "Ajuste"); });
  const RegistroDoTeste importar("TCadProdutosImportarForm1", [](TComponent* o) { return new TForm(o, "Imp", "Imp"); });
  struct Caso {
    const char *usuario, *senha;
    bool lista, importar, ajuste;
  } casos[] = {{"", "", true, true, true},                 // nobody logged in: no rule
               {"ANA", "h-ana", true, false, false},       // never opened a module: the rights still bind
               {"BIA", "h-bia", true, false, true},
               {"CAIO", "h-caio", false, false, false}};  // no right at all
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.usuario);
    UsuarioLogado = c.usuario;
    SenhaUsuarioLogado = c.senha;
    std::unique_ptr<TMenuCadProdutosForm1> m(new TMenuCadProdutosForm1(nullptr));
    m->Show();
    EXPECT_EQ(m->SpeedButton1->Enabled(), c.lista);
    EXPECT_EQ(m->SpeedButton2->Enabled(), c.importar);
    EXPECT_EQ(m->SpeedButton3->Enabled(), c.ajuste);
  }
  SenhaUsuarioLogado.clear();
}

TEST_F(Lista, TheSearchMenuMovesTheListToAGroupOrToAProductOfAnyGroup) {
  ScriptedDialogs s;
  const RegistroDoTeste busca = BuscaDeGrupos();
  std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
  f->Show();
  // The list opened from a sale's items page: the group search leaves the
  // page's origin tag alone.
  OrigemChamada = "VLP";
  s.Modal<TCadProdutosMenuLocForm1>([](TCadProdutosMenuLocForm1& m) {
    testing::Click(m.Opcoes[0]);
    EXPECT_TRUE(testing::Grab(&m, Saida() + "CadProdutosMenuLocForm1.png"));
    testing::Click(m.BitBtn1);
  });
  s.Modal("LocalizarGruposForm1", [&f](TForm& busca) {
    auto* e = dynamic_cast<TEdit*>(busca.FindComponent("Edit1"));
    // Each key moves the list to the first group whose code begins so;
    // a code no group begins with empties the list.
    testing::Type(e, "GX");
    EXPECT_EQ(f->Edit1->Text(), "");
    EXPECT_EQ(f->Edit2->Text(), "");
    EXPECT_TRUE(Codigos().empty());
    e->SetText("");
    testing::Type(e, "G2");
    EXPECT_EQ(f->Edit1->Text(), "G2");
    EXPECT_EQ(Codigos(), std::vector<std::string>{"C3"});
    busca.Close();
  });
  testing::Click(f->SpeedButton9);
  EXPECT_EQ(f->Edit1->Text(), "G2");
  EXPECT_EQ(Codigos(), std::vector<std::string>{"C3"});
  EXPECT_EQ(OrigemChamada, "VLP");
  // A product in any group: the list goes to its group and row.
  s.Modal<TCadProdutosMenuLocForm1>([](TCadProdutosMenuLocForm1& m) {
    testing::Click(m.Opcoes[2]);
    testing::Click(m.BitBtn1);
  });
  s.Modal<TLocalizarProdutosForm1>([](TLocalizarProdutosForm1& l) {
    testing::Type(l.Edit1, "B2");
    l.Close();
  });
  testing::Click(f->SpeedButton9);
  EXPECT_EQ(f->Edit1->Text(), "G1");
  EXPECT_EQ(Trim(MD->ZQyCadProdutos->FieldByName("CodProduto")->AsString()), "B2");
  EXPECT_FALSE(MD->ZQuery3->Active());
  // "X" on the menu, even after an option was ticked: nothing happens.
  s.Modal<TCadProdutosMenuLocForm1>([](TCadProdutosMenuLocForm1& m) {
    testing::Click(m.Opcoes[0]);
    testing::Click(m.PanelClose);
  });
  testing::Click(f->SpeedButton9);
  EXPECT_EQ(f->Edit1->Text(), "G1");
  s.ExpectAllUsed();
}

// A product found in any group whose group the cursor no longer holds (a
// lookup's narrowing left behind by a box emptied without a key): the list
// still shows the cursor's group and its products.
TEST_F(Lista, AProductOfAGroupOutsideANarrowedCursorStillRefillsTheList) {
  ScriptedDialogs s;
  const RegistroDoTeste busca = BuscaDeGrupos();
  std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
  f->Show();
  s.Modal<TCadProdutosMenuLocForm1>([](TCadProdutosMenuLocForm1& m) {
    testing::Click(m.Opcoes[0]);
    testing::Click(m.BitBtn1);
  });
  s.Modal("LocalizarGruposForm1", [](TForm& busca) {
    auto* e = dynamic_cast<TEdit*>(busca.FindComponent("Edit1"));
    testing::Type(e, "G1");
    e->SetText("");
    busca.Close();
  });
  testing::Click(f->SpeedButton9);
  testing::FocusTo(f->Edit1);
  f->Edit1->SetText("ZZ");
  testing::FocusTo(f->ComboBox1);
  EXPECT_TRUE(s.Shown("Não existe nenhum grupo com este código!"));
  s.Modal<TCadProdutosMenuLocForm1>([](TCadProdutosMenuLocForm1& m) {
    testing::Click(m.Opcoes[2]);
    testing::Click(m.BitBtn1);
  });
  s.Modal<TLocalizarProdutosForm1>([](TLocalizarProdutosForm1& l) {
    testing::Type(l.Edit1, "C3");
    l.Close();
  });
  testing::Click(f->SpeedButton9);
  EXPECT_EQ(f->Edit1->Text(), "G1");
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"A1", "B2"}));
  EXPECT_FALSE(MD->ZQuery3->Active());
  s.ExpectAllUsed();
}

// "Novo Grupo" adds the group to the group cursor where it stands: at its end,
// so "Voltar" goes to the group listed last before it.
TEST_F(Lista, ANewGroupJoinsTheGroupCursorAtItsEnd) {
  ScriptedDialogs s;
  const std::string ultimo = Le("SELECT MAX(CodGrupo) FROM CadGrupos")->Fields(0)->AsString();
  std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
  f->Show();
  s.Modal<TCadGruposForm1>([](TCadGruposForm1& d) {
    d.Edit1->SetText("A0");
    d.Edit2->SetText("NOVO");
    testing::Click(d.BitBtn1);
  });
  testing::Click(f->SpeedButton1);
  EXPECT_EQ(Conta("CadGrupos WHERE CodGrupo = 'A0'"), 1);
  EXPECT_EQ(f->Edit1->Text(), "A0");
  EXPECT_EQ(MD->ZQyCadGrupos->FieldByName("CodGrupo")->AsString(), "A0");
  testing::Click(f->SpeedButton11);
  EXPECT_EQ(f->Edit1->Text(), ultimo);
  s.ExpectAllUsed();
  f.reset();
  Executa("DELETE FROM CadGrupos WHERE CodGrupo = 'A0'");
}

TEST_F(Lista, TheAdjustMenuOpensTheTwoBulkChangeScreensEmpty) {
  ScriptedDialogs s;
  TextoEmpresa.clear();  // no tax regime: the second box asks for a CSOSN
  std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
  f->Show();
  auto escolhe = [&](size_t opcao) { EscolheAjuste(s, opcao); };
  escolhe(2);
  s.Modal<TCadProdutosAjusteForm1>([](TCadProdutosAjusteForm1& d) {
    ASSERT_NE(d.Label2, nullptr);
    EXPECT_EQ(d.Label2->Caption(), "Nova CSOSN");
    EXPECT_TRUE(testing::Grab(&d, Saida() + "CadProdutosAjusteForm1.png"));
    d.Close();
  });
  testing::Click(f->Ajustes1);
  escolhe(3);
  s.Modal<TCadProdutosAjusteCST_ICMSForm1>([](TCadProdutosAjusteCST_ICMSForm1& d) {
    EXPECT_EQ(d.Edit1->Text(), "");
    EXPECT_TRUE(testing::Grab(&d, Saida() + "CadProdutosAjusteCST_ICMSForm1.png"));
    d.Close();
  });
  testing::Click(f->Ajustes1);
  s.ExpectAllUsed();
}

// The two bulk screens change every product of the group on the list: the
// unit alone never touches the fiscal rows, the code alone creates the
// missing fiscal row, and the code/NCM/ICMS screen never creates one.
TEST_F(Lista, TheBulkScreensChangeEveryProductOfTheListedGroup) {
  ScriptedDialogs s;
  company_testing::MantemReforma([] {
    company_testing::GravaECarregaEmpresa(*MD->ZConnection1, "RegimeTributario = '3 - REGIME NORMAL'");
  });
  Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib, NCM) VALUES ('G1', 'A1', '000', '111')");
  std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
  f->Show();
  auto escolhe = [&](size_t opcao) { EscolheAjuste(s, opcao); };
  auto fiscal = [&](const std::string& produto, const std::string& coluna) {
    auto q = Le("SELECT " + coluna + " FROM CadProdutosFiscal WHERE CodGrupo = 'G1' AND CodProduto = '" + produto + "'");
    return q->IsEmpty() ? std::string("<none>") : Trim(q->Fields(0)->AsString());
  };
  escolhe(2);
  s.Modal<TCadProdutosAjusteForm1>([](TCadProdutosAjusteForm1& d) {
    ASSERT_NE(d.Label2, nullptr);
    EXPECT_EQ(d.Label2->Caption(), "Nova CST");
    testing::Type(d.Edit1, "un");
    testing::Click(d.BitBtn1);
  });
  testing::Click(f->Ajustes1);
  EXPECT_EQ(Conta("CadProdutos WHERE Unidade = 'UN'"), 2);  // A1 and B2, not C3 of the other group
  EXPECT_EQ(fiscal("B2", "CodSitTrib"), "<none>");
  escolhe(2);
  s.Modal<TCadProdutosAjusteForm1>([](TCadProdutosAjusteForm1& d) {
    EXPECT_EQ(d.Edit1->Text(), "");
    testing::Type(d.Edit2, "060");
    testing::Click(d.BitBtn1);
  });
  testing::Click(f->Ajustes1);
  EXPECT_EQ(fiscal("A1", "CodSitTrib"), "060");
  EXPECT_EQ(fiscal("A1", "NCM"), "111");
  EXPECT_EQ(fiscal("B2", "CodSitTrib"), "060");
  EXPECT_EQ(fiscal("B2", "NCM"), "");
  Executa("DELETE FROM CadProdutosFiscal WHERE CodProduto = 'B2'");
  escolhe(3);
  s.Modal<TCadProdutosAjusteCST_ICMSForm1>([](TCadProdutosAjusteCST_ICMSForm1& d) {
    testing::Type(d.Edit2, "7318");
    testing::Type(d.Edit3, "1.5");  // digits only: the point never reaches the box
    EXPECT_EQ(d.Edit3->Text(), "15");
    testing::Click(d.BitBtn1);
  });
  testing::Click(f->Ajustes1);
  EXPECT_EQ(fiscal("A1", "CodSitTrib"), "060");
  EXPECT_EQ(fiscal("A1", "NCM"), "7318");
  EXPECT_EQ(Le("SELECT AliquotaICMSVenda FROM CadProdutosFiscal WHERE CodProduto = 'A1'")->Fields(0)->AsFloat(), 15.0);
  EXPECT_EQ(fiscal("B2", "NCM"), "<none>");
  s.ExpectAllUsed();
  Executa("DELETE FROM CadProdutosFiscal");
  Executa("UPDATE CadProdutos SET Unidade = NULL");
  TextoEmpresa.clear();
}

// A code stored with a leading blank is that product's own: the bulk screens
// change it, and never the product whose code lacks the blank.
TEST_F(Lista, TheBulkScreensChangeTheProductWhoseCodeBeginsWithABlank) {
  struct Limpa {
    ~Limpa() {
      Executa("DELETE FROM CadProdutos WHERE CodProduto = ' A1'");
      Executa("DELETE FROM CadProdutosFiscal");
      Executa("UPDATE CadProdutos SET Unidade = NULL");
    }
  } limpa;
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao) VALUES ('G1', ' A1', 'OUTRO')");
  Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib) VALUES ('G1', ' A1', '000')");
  ScriptedDialogs s;
  std::unique_ptr<TCadProdutosForm1> f(new TCadProdutosForm1(nullptr));
  f->Show();
  EscolheAjuste(s, 2);
  s.Modal<TCadProdutosAjusteForm1>([](TCadProdutosAjusteForm1& d) {
    testing::Type(d.Edit1, "cx");
    testing::Type(d.Edit2, "060");
    testing::Click(d.BitBtn1);
  });
  testing::Click(f->Ajustes1);
  EXPECT_EQ(Conta("CadProdutos WHERE CodProduto = ' A1' AND Unidade = 'CX'"), 1);
  EXPECT_EQ(Conta("CadProdutosFiscal WHERE CodProduto = ' A1' AND CodSitTrib = '060'"), 1);
  // A1 and B2 had no fiscal row: each gets its own, none is changed twice.
  EXPECT_EQ(Conta("CadProdutosFiscal"), 3);
  EscolheAjuste(s, 3);
  s.Modal<TCadProdutosAjusteCST_ICMSForm1>([](TCadProdutosAjusteCST_ICMSForm1& d) {
    testing::Type(d.Edit2, "7318");
    testing::Click(d.BitBtn1);
  });
  testing::Click(f->Ajustes1);
  EXPECT_EQ(Conta("CadProdutosFiscal WHERE CodProduto = ' A1' AND NCM = '7318'"), 1);
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::products
