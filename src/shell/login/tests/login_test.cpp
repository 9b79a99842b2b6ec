// The users, the menu rights, the login and the function keys on the main
// form over a real database.
#include <algorithm>
#include <gtest/gtest.h>

#include <QDir>
#include <fstream>

#include "access/forms/access_forms.h"
#include "access/senha.h"
#include "access/senhas_antigas.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "core/tabledata/table_modules.h"
#include "platform/ui/testing/helpers.h"
#include "shell/login/login.h"
#include "shell/login/menu_rights.h"
#include "shell/main/inicializa_sistema.h"
#include "shell/main/module_registry.h"
#include "shell/main/testing/shell_fixture.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::shell {
namespace {

using namespace quinvo::ui;
using access::TSenhaAcessoForm1;
using access::TUsuarioForm1;
using access::TUsuarioPermissoesAcesForm1;
using access::TUsuarioPermissoesAcesLibModulosForm1;
using ui::testing::Click;
using ui::testing::ScriptedDialogs;
using ui::testing::Type;

std::string SaidaTestes() {
  quinvo::test_output::Folder("screens");
  quinvo::test_output::Folder("login");
  return quinvo::test_output::Folder().string();
}

void Tela(TForm* f, const std::string& nome) {
  EXPECT_TRUE(ui::testing::Grab(f, SaidaTestes() + "/screens/" + nome + ".png")) << nome;
}

class Login : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    access::DefineIteracoesSenha(1000);
    RegistraLogin();
    ConsultaRestritaUsuario = 0;
    SenhaUsuarioLogado.clear();
    CriaEmpresa(1, "EMPRESA UM LTDA", "UM");
  }
  void TearDown() override {
    AtalhoFormulario = nullptr;
    for (TeclaFuncao& t : TeclasFuncao()) t.acao = nullptr;
    access::DefineIteracoesSenha(access::kIteracoesSenha);
    ShellTest::TearDown();
  }

  // A user stored as the users form stores it; returns the stored value.
  std::string Usuario(const std::string& nome, const std::string& senha, std::vector<std::string> direitos = {}) {
    const std::string v = access::GeraHashSenha(senha);
    Executa("insert into Permissoes (Usuario, Senha, Administrador) values ('" + nome + "', '" + v + "', 'Não')");
    for (const std::string& d : direitos)
      Executa("insert into PermissoesMod (Senha, Modulos) values ('" + v + "', '" + d + "')");
    return v;
  }
  void SenhaAcesso(const std::string& senha) {
    Executa("insert into SenhaAcesso (Senha) values ('" + access::GeraHashSenha(senha) + "')");
  }
  // The login form answered: both fields typed, closed by OK or by "X".
  void Responde(ScriptedDialogs& s, const std::string& nome, const std::string& senha, bool pelo_x = false) {
    s.Modal<TUsuarioForm1>([=](TUsuarioForm1& f) {
      Type(f.Edit1, nome);
      Type(f.Edit2, senha);
      Click(pelo_x ? static_cast<TControl*>(f.PanelClose) : f.BitBtn1);
    });
  }
  std::vector<std::string> Habilitados() {
    std::vector<std::string> r;
    for (const ItemGated& g : kItensGated)
      if (ItemNaPosicao(g.posicao)->Enabled()) r.emplace_back(g.nome);
    return r;
  }
  TMenuItem* Item(std::string_view nome) { return MenuPrincipalForm1->Find<TMenuItem>(nome); }
};

TEST_F(Login, EveryGatedPositionHoldsItsNamedItem) {
  ScriptedDialogs s;
  CriaEMostra();
  for (const ItemGated& g : kItensGated) {
    TMenuItem* i = ItemNaPosicao(g.posicao);
    ASSERT_NE(i, nullptr) << g.posicao;
    EXPECT_EQ(i->Name(), g.nome) << g.posicao;
  }
  EXPECT_EQ(ItemNaPosicao("7.11"), nullptr);
  EXPECT_EQ(ItemNaPosicao("x"), nullptr);
}

TEST_F(Login, RightsEnableExactlyTheirItems) {
  Usuario("Ana", "a1", {"Backup"});
  Usuario("Bia", "b1", {"backup", "Backup "});  // "Backup " is stored without its blank in CHAR
  Usuario("Caio", "c1");
  Usuario("Davi", "d1", {"Relatórios (NF Saídas)", "Posição dos Orç | Ped | Vales"});
  ScriptedDialogs s;
  TMenuPrincipalForm1* f = CriaEMostra();
  EXPECT_TRUE(Habilitados().empty()) << "users exist: the start locks every gated item";
  const struct {
    const char* nome;
    const char* senha;
    std::vector<std::string> itens;
  } casos[] = {
      {"Ana", "a1", {"Backup1"}},
      {"Bia", "b1", {"Backup1"}},
      {"Caio", "c1", {}},
      {"Davi", "d1", {"odasNFEmitidas1", "ORCPDVL3"}},
  };
  for (const auto& c : casos) {
    Responde(s, c.nome, c.senha);
    ui::testing::Key(f, VK_F3);
    EXPECT_EQ(UsuarioLogado, c.nome);
    EXPECT_EQ(Habilitados(), c.itens) << c.nome;
    EXPECT_TRUE(Item("ConexoRemota1") == nullptr || Item("ConexoRemota1")->Enabled());
    EXPECT_TRUE(ItemNaPosicao("7.7")->Enabled()) << "Conexão Remota is not gated";
  }
  Executa("delete from PermissoesMod where Modulos = 'Backup'");
  Responde(s, "Bia", "b1");
  ui::testing::Key(f, VK_F3);
  EXPECT_TRUE(Habilitados().empty()) << "\"backup\" enables nothing";
  s.ExpectAllUsed();
}

// "Baixar Tabela IBPT" hides the main window while the table loads and
// shows it again without a new start-up: the user stays logged in, and a
// notice says whether the table came (the refresh itself shows nothing).
TEST_F(Login, BaixarTabelaIBPTKeepsTheUserLoggedInAndSaysHowItWent) {
  Usuario("Ana", "a1", {"Baixar Tabela IBPT"});
  ScriptedDialogs s;
  TMenuPrincipalForm1* f = CriaEMostra();
  Responde(s, "Ana", "a1");
  ui::testing::Key(f, VK_F3);
  ASSERT_EQ(UsuarioLogado, "Ana");
  ASSERT_TRUE(Item("CarregarTabelaIBPT1")->Enabled());
  // The maker's table store stands in: it loads a version, or it is not
  // reached and loads nothing.
  bool alcancado = true;
  bool visivel_durante = true;
  const auto antes = Etapas().AtualizaTabelaIBPT;
  Etapas().AtualizaTabelaIBPT = [&](TObject*) {
    visivel_durante = f->Visible();
    if (alcancado) Executa("insert into VersaoTabelaIBPT (Versao) values ('25.2.A')");
  };
  Executa("insert into VersaoTabelaIBPT (Versao) values ('24.1.B')");
  ui::testing::Click(Item("CarregarTabelaIBPT1"));
  EXPECT_FALSE(visivel_durante);
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(UsuarioLogado, "Ana");
  EXPECT_TRUE(Item("CarregarTabelaIBPT1")->Enabled());
  EXPECT_TRUE(s.Shown("Tabela IBPT carregada: versão 25.2.A."));
  alcancado = false;
  ui::testing::Click(Item("CarregarTabelaIBPT1"));
  EXPECT_EQ(UsuarioLogado, "Ana");
  EXPECT_TRUE(s.Shown("A Tabela IBPT não pôde ser baixada agora. O sistema tenta de novo na próxima inicialização."));
  Etapas().AtualizaTabelaIBPT = antes;
  s.ExpectAllUsed();
}

// The program restarted over a database with users: nobody is logged in and
// every gated item stays locked, whether or not a default company exists;
// the administrator, like any user, gets the items of its module rights.
TEST_F(Login, ARestartWithUsersLocksTheMenuUntilALogin) {
  for (bool com_empresa : {true, false}) {
    SCOPED_TRACE(com_empresa ? "with a company" : "without a default company");
    if (!com_empresa) Executa("update CadEmpresas set Padrao = 'N'");
    Executa("delete from Permissoes");
    Executa("delete from PermissoesMod");
    const std::string v = access::GeraHashSenha("adm1");
    Executa("insert into Permissoes (Usuario, Senha, Administrador) values ('Admin', '" + v + "', 'Sim')");
    Executa("insert into PermissoesMod (Senha, Modulos) values ('" + v + "', 'Customização')");
    ScriptedDialogs s;
    TMenuPrincipalForm1* f = CriaEMostra();
    EXPECT_TRUE(Habilitados().empty());
    EXPECT_TRUE(UsuarioLogado.empty());
    EXPECT_EQ(f->Label3->Caption(), "");
    // The menu bar the user clicks shows the same state.
    int ligados = 0;
    for (const ItemGated& g : kItensGated) ligados += ItemNaPosicao(g.posicao)->Action()->isEnabled() ? 1 : 0;
    EXPECT_EQ(ligados, 0);

    Responde(s, "Admin", "adm1");
    ui::testing::Key(f, VK_F3);
    EXPECT_EQ(UsuarioLogado, "Admin");
    EXPECT_EQ(Habilitados(), std::vector<std::string>{"Custumizao1"});
    ui::testing::Key(f, VK_F4);
    EXPECT_TRUE(Habilitados().empty());
    s.ExpectAllUsed();
    delete MenuPrincipalForm1;
    ui::testing::Drain();
  }
}

TEST_F(Login, NameMustMatchExactlyAndEachUserOfOneNameHasItsOwnRights) {
  const std::string v1 = Usuario("Ana", "um", {"Backup"});
  const std::string v2 = Usuario("Ana", "dois", {"Customização"});
  Executa("insert into CadVendedores (CodVendedor, Vendedor, IDPKPermissoes, ConsultaCliRestrita) "
          "select 1, 'V', IDPK, 'S' from Permissoes where Senha = '" + v2 + "'");
  ScriptedDialogs s;
  TMenuPrincipalForm1* f = CriaEMostra();

  Responde(s, "ANA", "um");
  ui::testing::Key(f, VK_F3);
  EXPECT_EQ(s.LastText(), kMsgLoginInvalido);
  EXPECT_TRUE(UsuarioLogado.empty());
  EXPECT_FALSE(f->Panel2->Enabled());

  Responde(s, "Ana", "um");
  ui::testing::Key(f, VK_F3);
  EXPECT_EQ(SenhaUsuarioLogado, v1);
  EXPECT_EQ(Habilitados(), std::vector<std::string>{"Backup1"});
  EXPECT_EQ(f->Label3->Caption(), "Usuário Ana conectado");
  EXPECT_FALSE(ConsultaRestritaUsuario);

  // Closed by "X" after both fields were typed: the login still happens.
  Responde(s, "Ana", "dois", true);
  ui::testing::Key(f, VK_F3);
  EXPECT_EQ(SenhaUsuarioLogado, v2);
  EXPECT_EQ(Habilitados(), std::vector<std::string>{"Custumizao1"});
  EXPECT_TRUE(ConsultaRestritaUsuario);

  // An empty password: no message, logged out, all locked.
  s.ClearLog();
  Responde(s, "Ana", "", true);
  ui::testing::Key(f, VK_F3);
  EXPECT_TRUE(s.Texts("message").empty());
  EXPECT_TRUE(UsuarioLogado.empty());
  EXPECT_TRUE(Habilitados().empty());

  // F4 locks; the logout also forgets the restricted client search.
  Responde(s, "Ana", "dois");
  ui::testing::Key(f, VK_F3);
  ui::testing::Key(f, VK_F4);
  EXPECT_TRUE(UsuarioLogado.empty());
  EXPECT_TRUE(SenhaUsuarioLogado.empty());
  EXPECT_FALSE(ConsultaRestritaUsuario);
  EXPECT_TRUE(Habilitados().empty());
  EXPECT_EQ(f->Label3->Caption(), "");
  s.ExpectAllUsed();
}

// Only "OK" submits: Enter in the password box of the login or of the
// access password of F5 leaves the form open, and Escape on the login
// closes it as its "X" does, a half-typed login logging nobody in.
TEST_F(Login, OnlyOKSubmitsTheLoginAndTheAccessPasswordAndEscapeCloses) {
  const std::string v = Usuario("Ana", "um", {"Backup"});
  SenhaAcesso("mestre");
  ScriptedDialogs s;
  TMenuPrincipalForm1* f = CriaEMostra();

  s.Modal<TUsuarioForm1>([](TUsuarioForm1& u) {
    Type(u.Edit1, "Ana");
    Type(u.Edit2, "um\r");
    EXPECT_TRUE(u.Visible());
    Click(u.BitBtn1);
  });
  ui::testing::Key(f, VK_F3);
  EXPECT_EQ(SenhaUsuarioLogado, v);
  EXPECT_EQ(Habilitados(), std::vector<std::string>{"Backup1"});

  // Escape with a field empty: nobody logged in.
  s.Modal<TUsuarioForm1>([&](TUsuarioForm1& u) {
    Type(u.Edit1, "Ana\r");
    EXPECT_TRUE(u.Visible());
    ui::testing::Key(&u, VK_ESCAPE);
  });
  ui::testing::Key(f, VK_F3);
  EXPECT_TRUE(UsuarioLogado.empty());

  bool usuarios = false;
  s.Modal<TSenhaAcessoForm1>([](TSenhaAcessoForm1& p) {
    Type(p.Edit1, "mestre\r");
    EXPECT_TRUE(p.Visible());
    Click(p.BitBtn1);
  });
  s.Modal<TUsuarioPermissoesAcesForm1>([&](TUsuarioPermissoesAcesForm1& u) {
    usuarios = true;
    ui::testing::Key(&u, VK_ESCAPE);
  });
  ui::testing::Key(f, VK_F5);
  EXPECT_TRUE(usuarios);
  s.ExpectAllUsed();
}

TEST_F(Login, TheLoginRewritesOlderRightNames) {
  const std::string v = Usuario("Ana", "um",
                                {"Manutenção de Nota Fiscal (Reemissão)",
                                 "Manutenção de Nota Fiscal - Relatórios (NF Saídas)"});
  ScriptedDialogs s;
  TMenuPrincipalForm1* f = CriaEMostra();
  Responde(s, "Ana", "um");
  ui::testing::Key(f, VK_F3);
  EXPECT_EQ(Habilitados(), (std::vector<std::string>{"Reemisso2", "odasNFEmitidas1"}));
  EXPECT_EQ(Contagem("select count(*) from PermissoesMod where Modulos in ('Visualizar/Reenviar Doc. Fiscal', "
                     "'Relatórios (NF Saídas)')"),
            2);
}

TEST_F(Login, OlderClearPasswordsAreHashedAndTheirUsersStillLogIn) {
  Executa("insert into Permissoes (Usuario, Senha, Administrador) values ('Ana', 'velha', 'Sim')");
  Executa("insert into PermissoesMod (Senha, Modulos) values ('velha', 'Backup')");
  Executa("insert into SenhaAcesso (Senha) values ('mestre')");
  EXPECT_EQ(access::ConverteSenhasAntigas(*md_->ZConnection1), 2);
  EXPECT_EQ(access::ConverteSenhasAntigas(*md_->ZConnection1), 0) << "hashed values are left alone";
  const std::string v = Texto("select Senha from Permissoes");
  EXPECT_TRUE(access::ConfereSenha("velha", v));
  EXPECT_EQ(Texto("select Senha from PermissoesMod"), v);
  EXPECT_TRUE(access::ConfereSenha("mestre", Texto("select Senha from SenhaAcesso")));
  ScriptedDialogs s;
  TMenuPrincipalForm1* f = CriaEMostra();
  Responde(s, "Ana", "velha");
  ui::testing::Key(f, VK_F3);
  EXPECT_EQ(Habilitados(), std::vector<std::string>{"Backup1"});
}

TEST_F(Login, OtherKeysOnTheMainFormDoNothing) {
  ScriptedDialogs s;
  TMenuPrincipalForm1* f = CriaEMostra();
  bool handled = false;
  FormShortCut(f, VK_F2, {}, handled);
  EXPECT_TRUE(handled);
  handled = false;
  FormShortCut(f, VK_F4, {TShiftFlag::ssAlt}, handled);
  EXPECT_TRUE(handled);
  ui::testing::Key(f, VK_F4, {TShiftFlag::ssAlt});
  ui::testing::Key(f, VK_F2);
  EXPECT_EQ(terminou_, 0);
  EXPECT_EQ(MenuPrincipalForm1, f);
  EXPECT_TRUE(s.Log().empty());
}

// The users form through F5: the first access password, users, rights, the
// deletion and the change of the access password. Leaves the database and
// the users' passwords in test-output/login.
TEST_F(Login, PermissionsKeyKeepsUsersAndRights) {
  Executa("insert into CadAtalhos (Modulos, Cliques, Usuario) values ('Backup', 3, 'Ana')");
  Executa("insert into CadAtalhos (Modulos, Cliques, Usuario) values ('Backup', 2, 'Bia')");
  ScriptedDialogs s;
  TMenuPrincipalForm1* f = CriaEMostra();
  EXPECT_EQ(Habilitados().size(), 55u) << "nobody registered: all open";

  // No access password yet: it is asked twice, masked, and stored hashed.
  s.Input(kTituloNovaSenhaAcesso).Return("mestre");
  s.Input(kTituloNovaSenhaAcesso).Return("mestrx");
  ui::testing::Key(f, VK_F5);
  EXPECT_TRUE(s.Shown(kMsgSenhasDiferentes));
  EXPECT_EQ(Contagem("select count(*) from SenhaAcesso"), 0);
  int caixas = 0;
  for (const auto& e : s.Log())
    if (e.kind == "input") {
      ++caixas;
      EXPECT_TRUE(e.masked) << e.text;
    }
  EXPECT_EQ(caixas, 2);
  s.Input(kTituloNovaSenhaAcesso).Return("mestre");
  s.Input(kTituloNovaSenhaAcesso).Return("mestre");
  s.Modal<TUsuarioPermissoesAcesForm1>([&](TUsuarioPermissoesAcesForm1& u) {
    EXPECT_FALSE(u.BitBtn2->Enabled());
    Type(u.Edit1, "Ana");
    Type(u.Edit2, "ana1");
    EXPECT_TRUE(u.BitBtn2->Enabled());
    Click(u.BitBtn2);
    EXPECT_TRUE(s.Shown(access::kMsgPreencherCampos)) << "no administrator flag";
    ui::testing::Pick(u.ComboBox1, "Sim");
    Click(u.BitBtn2);
    Tela(&u, "UsuarioPermissoesAcesForm1");
    // Same name, another password: a second user. A password in use is refused.
    for (auto [nome, senha] : {std::pair{"Ana", "ana2"}, std::pair{"Bia", "ana1"}, std::pair{"Bia", "bia1"}}) {
      Type(u.Edit1, nome);
      Type(u.Edit2, senha);
      ui::testing::Pick(u.ComboBox1, "Não");
      Click(u.BitBtn2);
    }
    EXPECT_TRUE(s.Shown(access::kMsgSenhaEmUso));
    EXPECT_EQ(u.DBGrid1->DataSet()->RecordCount(), 3);
    // Rights of the first Ana: one typed, one twice, then all.
    u.DBGrid1->DataSet()->First();
    s.Modal<TUsuarioPermissoesAcesLibModulosForm1>([&](TUsuarioPermissoesAcesLibModulosForm1& g) {
      Click(g.BitBtn1);
      EXPECT_EQ(s.LastText(), access::kMsgPreencherCampos);
      for (int i = 0; i < 10; ++i) {
        ui::testing::Pick(g.ComboBox1, i * 7);
        Click(g.BitBtn1);
      }
      ui::testing::Pick(g.ComboBox1, 0);
      Click(g.BitBtn1);
      EXPECT_EQ(s.LastText(), access::kMsgModuloLancado);
      EXPECT_EQ(g.DBGrid1->DataSet()->RecordCount(), 10);
      Click(g.SpeedButton2);
      EXPECT_EQ(g.DBGrid1->DataSet()->RecordCount(), 72);
      // "Excluir" asks with OK and Cancel and no icon; Cancel keeps the right.
      s.Question("Confirma a Exclusão do Registro?").Cancel();
      Click(g.SpeedButton1);
      EXPECT_EQ(g.DBGrid1->DataSet()->RecordCount(), 72);
      EXPECT_EQ(s.Log().back().title, "Confirmação");
      EXPECT_EQ(s.Log().back().flags, MB_OKCANCEL);
      Tela(&g, "UsuarioPermissoesAcesLibModulosForm1");
      Click(g.PanelClose);
    });
    Click(u.SpeedButton2);
    // The second Ana gets "Backup".
    u.DBGrid1->DataSet()->Next();
    s.Modal<TUsuarioPermissoesAcesLibModulosForm1>([&](TUsuarioPermissoesAcesLibModulosForm1& g) {
      ui::testing::Pick(g.ComboBox1, "Backup");
      Click(g.BitBtn1);
      Click(g.PanelClose);
    });
    Click(u.SpeedButton2);
    Click(u.PanelClose);
  });
  ui::testing::Key(f, VK_F5);
  EXPECT_EQ(Contagem("select count(*) from Permissoes"), 3);
  EXPECT_EQ(Contagem("select count(*) from PermissoesMod"), 73);
  EXPECT_EQ(Contagem("select count(distinct Modulos) from PermissoesMod"), 72);
  // No clear password: each user's value is the stored form (a salted hash
  // may hold any letters, so no search for the clear text inside it).
  EXPECT_EQ(Contagem("select count(*) from Permissoes where Senha in ('ana1', 'ana2', 'bia1')"), 0);
  for (int i = 1; i <= 3; ++i)
    EXPECT_TRUE(access::EhSenhaArmazenada(
        Texto("select Senha from Permissoes order by Senha rows " + std::to_string(i) + " to " + std::to_string(i))))
        << i;
  EXPECT_TRUE(access::EhSenhaArmazenada(Texto("select Senha from SenhaAcesso")));
  EXPECT_TRUE(UsuarioLogado.empty()) << "the start-up ran again";
  EXPECT_TRUE(Habilitados().empty()) << "users exist now";

  // The second Ana logs in with her own right only.
  Responde(s, "Ana", "ana2");
  ui::testing::Key(f, VK_F3);
  EXPECT_EQ(Habilitados(), std::vector<std::string>{"Backup1"});

  // Keep what the tests made for a person to try.
  {
    std::ofstream txt(SaidaTestes() + "/login/usuarios.txt");
    txt << "Ana\nana1\nAna\nana2\nBia\nbia1\n";
  }

  // A wrong access password: refused, and the start-up still runs.
  ui::testing::Key(f, VK_F3 + 1);  // F4
  s.Modal<TSenhaAcessoForm1>([&](TSenhaAcessoForm1& p) {
    Tela(&p, "SenhaAcessoForm1");
    Type(p.Edit1, "errada");
    Click(p.BitBtn1);
  });
  ui::testing::Key(f, VK_F5);
  EXPECT_EQ(s.LastText(), access::kMsgAcessoNegado);

  // Deleting the first Ana: her rights and the counts under her name go;
  // the other Ana keeps hers. Then the access password changes.
  s.Modal<TSenhaAcessoForm1>([&](TSenhaAcessoForm1& p) {
    Type(p.Edit1, "  mestre ");
    Click(p.BitBtn1);
  });
  s.Modal<TUsuarioPermissoesAcesForm1>([&](TUsuarioPermissoesAcesForm1& u) {
    u.DBGrid1->DataSet()->First();
    s.Question("Confirma a Exclusão do Registro?").Answer(mrOk);
    Click(u.SpeedButton3);
    s.Modal<access::TSenhaAcessoAlterarForm1>([&](access::TSenhaAcessoAlterarForm1& a) {
      EXPECT_EQ(a.Edit1->Text(), "");
      EXPECT_EQ(a.Edit2->Text(), "") << "the stored access password is never shown";
      Click(a.BitBtn1);
      EXPECT_EQ(s.LastText(), access::kMsgPreencherSenha);
      Type(a.Edit1, "qualquer");
      Type(a.Edit2, "novo");
      Click(a.BitBtn1);
      EXPECT_EQ(a.Edit1->Text(), "");
      EXPECT_EQ(a.Edit2->Text(), "");
      EXPECT_EQ(Contagem("select count(*) from SenhaAcesso"), 1) << "the row is replaced, not added";
      Tela(&a, "SenhaAcessoAlterarForm1");
      Click(a.PanelClose);
    });
    Click(u.AlterarSenha1);
    Click(u.PanelClose);
  });
  ui::testing::Key(f, VK_F5);
  EXPECT_EQ(Contagem("select count(*) from Permissoes"), 2);
  EXPECT_EQ(Contagem("select count(*) from PermissoesMod"), 1);
  EXPECT_EQ(Contagem("select count(*) from CadAtalhos"), 1);
  EXPECT_EQ(Texto("select Usuario from CadAtalhos"), "Bia");

  s.Modal<TSenhaAcessoForm1>([&](TSenhaAcessoForm1& p) {
    Type(p.Edit1, "mestre");
    Click(p.BitBtn1);
  });
  ui::testing::Key(f, VK_F5);
  EXPECT_EQ(s.LastText(), access::kMsgAcessoNegado) << "the old access password is refused";
  db_->CopyTo(SaidaTestes() + "/login/usuarios.fdb");

  // Every user deleted through F5: all 55 items open again.
  s.Modal<TSenhaAcessoForm1>([&](TSenhaAcessoForm1& p) {
    Type(p.Edit1, "novo");
    Click(p.BitBtn1);
  });
  s.Modal<TUsuarioPermissoesAcesForm1>([&](TUsuarioPermissoesAcesForm1& u) {
    for (int i = 0; i < 2; ++i) {
      s.Question("Confirma a Exclusão do Registro?").Answer(mrOk);
      Click(u.SpeedButton3);
    }
    // The user's deletion asks with the question icon.
    EXPECT_EQ(s.Log().back().flags, MB_OKCANCEL | MB_ICONQUESTION);
    s.Question("Confirma a Exclusão dos Atalhos?").Answer(mrOk);
    Click(u.LimparAtalhos1);
    // The shortcuts' question has no icon.
    const auto atalhos = std::find_if(s.Log().rbegin(), s.Log().rend(), [](const ui::testing::LogEntry& e) {
      return e.text == "Confirma a Exclusão dos Atalhos?";
    });
    EXPECT_TRUE(atalhos != s.Log().rend() && atalhos->title == "Confirmação" && atalhos->flags == MB_OKCANCEL);
    Click(u.PanelClose);
  });
  ui::testing::Key(f, VK_F5);
  EXPECT_TRUE(s.Shown("Atalhos limpos com sucesso!"));
  EXPECT_EQ(Contagem("select count(*) from Permissoes"), 0);
  EXPECT_EQ(Contagem("select count(*) from CadAtalhos"), 0);
  EXPECT_EQ(Habilitados().size(), 55u);
  EXPECT_TRUE(Item("CadastrodeVendedores1")->Enabled());
  s.ExpectAllUsed();
}

TEST_F(Login, AUserThatCannotBeDeletedKeepsItsRightsAndShortcutCounts) {
  Usuario("Ana", "um", {"Backup", "Customização"});
  SenhaAcesso("mestre");
  Executa("insert into CadAtalhos (Modulos, Cliques, Usuario) values ('Backup', 3, 'Ana')");
  Executa("CREATE EXCEPTION PERMISSOES_TESTE 'falha de teste'");
  Executa("CREATE TRIGGER PERMISSOES_TESTE FOR Permissoes BEFORE DELETE AS BEGIN EXCEPTION PERMISSOES_TESTE; END");
  ScriptedDialogs s;
  TMenuPrincipalForm1* f = CriaEMostra();
  s.Modal<TSenhaAcessoForm1>([&](TSenhaAcessoForm1& p) {
    Type(p.Edit1, "mestre");
    Click(p.BitBtn1);
  });
  s.Modal<TUsuarioPermissoesAcesForm1>([&](TUsuarioPermissoesAcesForm1& u) {
    u.DBGrid1->DataSet()->First();
    s.Question("Confirma a Exclusão do Registro?").Answer(mrOk);
    EXPECT_ANY_THROW(u.SpeedButton3Click(u.SpeedButton3));
    Click(u.PanelClose);
  });
  ui::testing::Key(f, VK_F5);
  Executa("DROP TRIGGER PERMISSOES_TESTE");
  Executa("DROP EXCEPTION PERMISSOES_TESTE");
  EXPECT_EQ(Contagem("select count(*) from Permissoes"), 1);
  EXPECT_EQ(Contagem("select count(*) from PermissoesMod"), 2);
  EXPECT_EQ(Contagem("select count(*) from CadAtalhos"), 1);
}

// What the company menu and the choice of the company in use leave behind,
// as the company forms do (they register under these class names).
struct MenuEmpresa : TForm {
  explicit MenuEmpresa(TComponent* o) : TForm(o, "MenuEmpresaForm1", "Menu Empresa") {
    RadioButton1 = new TRadioButton(this, "RadioButton1", this);
    RadioButton2 = new TRadioButton(this, "RadioButton2", this);
    Created();
  }
  TRadioButton *RadioButton1, *RadioButton2;
};

TEST_F(Login, IssuingCompanyKeyChangesTheCompanyNotTheUser) {
  CriaEmpresa(2, "EMPRESA DOIS SA", "DOIS", "1 - SIMPLES NACIONAL", false);
  Usuario("Ana", "um", {"Backup"});
  ScriptedDialogs s;
  TMenuPrincipalForm1* f = CriaEMostra();
  // Without the company forms registered F6 shows their placeholder and changes nothing.
  s.Modal<TModuloIndisponivelForm1>([&](TModuloIndisponivelForm1& p) {
    Tela(&p, "MenuEmpresaForm1");
    p.SetModalResult(mrCancel);
  });
  ui::testing::Key(f, VK_F6);
  EXPECT_EQ(CodEmpresaAtual, 1);
  EXPECT_TRUE(f->Timer1->Enabled());

  Responde(s, "Ana", "um");
  ui::testing::Key(f, VK_F3);
  RegistraModulo("TMenuEmpresaForm1", [](TComponent* o) { return new MenuEmpresa(o); });
  RegistraModulo("TCadEmpresasUsoForm1", [](TComponent* o) { return new TForm(o, "CadEmpresasUsoForm1"); });
  struct Remove {
    ~Remove() {
      RemoveRegistroModulo("TMenuEmpresaForm1");
      RemoveRegistroModulo("TCadEmpresasUsoForm1");
    }
  } remove;
  s.Modal<MenuEmpresa>([](MenuEmpresa& m) {
    m.RadioButton2->SetChecked(true);
    m.SetModalResult(mrOk);
  });
  s.Modal("CadEmpresasUsoForm1", [](TForm& u) {
    MD_Tb_Cad->ZTbCadEmpresas1->Locate("CodEmpresa", db::Value(2));
    u.SetModalResult(mrOk);
  });
  // A table the database lacks is created with the company switched to.
  Executa("drop table CadProdutosItens");
  ui::testing::Key(f, VK_F6);
  EXPECT_EQ(Contagem("select count(*) from CadProdutosItens"), 0);
  EXPECT_EQ(OrigemChamada, "MP");
  EXPECT_EQ(CodEmpresaAtual, 2);
  EXPECT_EQ(CRTEmpresa, 1);
  EXPECT_EQ(ExtraiCampo(2, "|", TextoEmpresa), "EMPRESA DOIS SA");
  EXPECT_EQ(f->Label2->Caption(), "EMPRESA DOIS SA | DOIS");
  EXPECT_EQ(Origem, "MP");
  EXPECT_EQ(UsuarioLogado, "Ana");
  EXPECT_EQ(Habilitados(), std::vector<std::string>{"Backup1"});
  EXPECT_TRUE(f->Timer1->Enabled());
  s.ExpectAllUsed();
}

TEST_F(Login, LoginFormScreenAndItsChecks) {
  ScriptedDialogs s;
  TUsuarioForm1 f(nullptr);
  f.Show();
  EXPECT_EQ(f.Width(), 485);
  EXPECT_EQ(f.PanelBlue->Caption(), "   Usuário");
  Type(f.Edit1, "Ana");
  Click(f.BitBtn1);
  EXPECT_EQ(s.LastText(), access::kMsgPreencherCampos);
  EXPECT_EQ(f.Edit2->PasswordChar(), L'*');
  // The "X": red under the mouse, the title's blue when it leaves.
  f.PanelClose->OnMouseMove(f.PanelClose, {}, 1, 1);
  EXPECT_EQ(f.PanelClose->Color(), ui::RGB(255, 0, 0));
  f.PanelClose->OnMouseLeave(f.PanelClose);
  EXPECT_EQ(f.PanelClose->Color(), ui::RGB(52, 135, 255));
  Tela(&f, "UsuarioForm1");
}

}  // namespace
}  // namespace quinvo::shell
