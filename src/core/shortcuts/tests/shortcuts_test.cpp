// The shortcut counts on a real embedded database: counting per user, the
// ranking for the ten buttons, the trimming towards 11 rows and the legacy
// names; and the table from a button's caption to its menu handler.
#include <gtest/gtest.h>

#include "core/shortcuts/shortcuts.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"

namespace quinvo {
namespace {

// One row of CadAtalhos as the tests compare it. A null Usuario reads back as an empty string.
struct Linha {
  std::string modulo, usuario;
  int cliques;
  bool operator==(const Linha&) const = default;
};

// Lets a failed comparison print the rows in readable form.
std::ostream& operator<<(std::ostream& os, const Linha& l) {
  return os << "{" << l.modulo << ", " << l.usuario << ", " << l.cliques << "}";
}

// Gives each test its own database object with the CadAtalhos table. The globals outlive a test,
// so they are cleared both before and after it. The hook has to be reset too, because one test
// installs a lambda that refers to its local variable.
struct Atalhos : ::testing::Test {
  tabledata::BancoTeste banco{{"CadAtalhos"}};
  void SetUp() override {
    ModuloAtual.clear();
    UsuarioLogado.clear();
  }
  void TearDown() override {
    ModuloAtual.clear();
    UsuarioLogado.clear();
    ProcessaMensagensAtalhos = nullptr;
  }
  // Writes to the table directly and past the counting code, so a test can choose its click
  // counts. An empty usuario is stored as null, the state of a row counted with nobody logged in.
  void Insere(const std::string& modulo, const std::string& usuario, int cliques) {
    banco.Executa("insert into CadAtalhos (Modulos, Usuario, Cliques, Data) values ('" + modulo + "', " +
                  (usuario.empty() ? std::string("null") : "'" + usuario + "'") + ", " + std::to_string(cliques) +
                  ", '2026-01-10')");
  }
  std::vector<Linha> Linhas() {
    // A query of its own leaves the shared ranking query, whose text and state are also under
    // test, alone.
    db::Query q;
    q.SetConnection(&banco.Conexao());
    q.SQL.Add("select Modulos, Usuario, Cliques from CadAtalhos order by Modulos, Usuario");
    q.Open();
    std::vector<Linha> out;
    for (; !q.Eof(); q.Next())
      out.push_back({q.FieldByName("Modulos")->AsString(), q.FieldByName("Usuario")->AsString(),
                     q.FieldByName("Cliques")->AsInteger()});
    return out;
  }
  // Without a user all rows are counted.
  int Contagem(const std::string& usuario = {}) {
    int n = 0;
    for (const Linha& l : Linhas())
      if (usuario.empty() || l.usuario == usuario) ++n;
    return n;
  }
};

TEST_F(Atalhos, CountsEachUseOfTheUser) {
  UsuarioLogado = "MARIA";
  ModuloAtual = "Cadastro de Clientes";
  AtalhosUsuario r = AtualizaAtalhos();
  EXPECT_EQ(Linhas(), (std::vector<Linha>{{"Cadastro de Clientes", "MARIA", 1}}));
  EXPECT_EQ(r.modulos, std::vector<std::string>{"Cadastro de Clientes"});
  EXPECT_TRUE(r.com_linhas);
  AtualizaAtalhos();
  EXPECT_EQ(Linhas(), (std::vector<Linha>{{"Cadastro de Clientes", "MARIA", 2}}));

  // Another user has a row of their own; nobody logged in counts on the
  // first row of the module, whoever it belongs to.
  UsuarioLogado = "JOAO";
  AtualizaAtalhos();
  UsuarioLogado.clear();
  AtualizaAtalhos();
  ModuloAtual = "Backup";
  AtualizaAtalhos();
  std::vector<Linha> linhas = Linhas();
  // One row for MARIA, one for JOAO and one for Backup, which sorts first. The call for Cadastro
  // de Clientes with nobody logged in added no row.
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0], (Linha{"Backup", "", 1}));
  // Which of the two rows took the click made without a user is not fixed, so the sum is checked:
  // 2 from MARIA, 1 from JOAO and 1 without a user make 4.
  int total = 0;
  for (const Linha& l : linhas)
    if (l.modulo == "Cadastro de Clientes") total += l.cliques;
  EXPECT_EQ(total, 4);

  // The date of the last use is today's.
  db::Query q;
  q.SetConnection(&banco.Conexao());
  q.SQL.Add("select Data from CadAtalhos where Modulos = 'Backup'");
  q.Open();
  EXPECT_EQ(q.FieldByName("Data")->AsDate(), Date::Today());
}

TEST_F(Atalhos, RankingFillsTheButtonsInOrder) {
  UsuarioLogado = "ANA";
  Insere("Conta Corrente", "ANA", 3);
  Insere("Backup", "ANA", 9);
  Insere("Curva A B C", "ANA", 5);
  Insere("Cadastro de NCM", "PEDRO", 50);  // another user's
  // ModuloAtual is empty, so this call counts nothing and the inserted clicks alone decide the
  // ranking.
  AtalhosUsuario r = AtualizaAtalhos();
  EXPECT_EQ(r.modulos, (std::vector<std::string>{"Backup", "Curva A B C", "Conta Corrente"}));
  EXPECT_TRUE(r.com_linhas);

  // Nobody logged in: everybody's rows.
  UsuarioLogado.clear();
  r = AtualizaAtalhos();
  EXPECT_EQ(r.modulos.front(), "Cadastro de NCM");
  EXPECT_EQ(r.modulos.size(), 4u);

  // At most ten buttons.
  for (int i = 0; i < 8; ++i) Insere("Modulo " + std::to_string(i), "ANA", 1);
  UsuarioLogado = "ANA";
  r = AtualizaAtalhos();
  // ANA now has 3 + 8 = 11 rows. That is not above the number kept, so none is deleted, and it is
  // the button limit that cuts the list to ten.
  EXPECT_EQ(r.modulos.size(), 10u);
  EXPECT_EQ(r.modulos[0], "Backup");
}

TEST_F(Atalhos, NoRowsLeaveThePanelAsItWas) {
  UsuarioLogado = "ANA";
  // With no module to count, the call adds no row and the ranking stays empty.
  AtalhosUsuario r = AtualizaAtalhos();
  EXPECT_TRUE(r.modulos.empty());
  EXPECT_FALSE(r.com_linhas);
}

TEST_F(Atalhos, TrimsTowardsElevenRowsOneCallAtATime) {
  struct Caso {
    // Each call deletes at most one row, so the number of calls is the surplus over 11: 15 - 11 =
    // 4.
    int linhas, chamadas_ate_11;
  } casos[] = {{12, 1}, {15, 4}, {11, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linhas);
    banco.Executa("delete from CadAtalhos");
    // Counts fall by one from 100, so the last row inserted is the least used. Fifteen rows run
    // from 100 to 86 and the 11 kept from 100 to 90, which is where the bound of 90 below comes
    // from.
    for (int i = 0; i < c.linhas; ++i) Insere("Modulo " + std::to_string(i), "ANA", 100 - i);
    Insere("Outro", "PEDRO", 1);  // not in ANA's ranking
    UsuarioLogado = "ANA";
    for (int k = 0; k < c.chamadas_ate_11; ++k) {
      // Still being above 11 before every call shows that no call removes more than one row.
      EXPECT_GT(Contagem("ANA"), 11);
      AtualizaAtalhos();
    }
    EXPECT_EQ(Contagem("ANA"), 11);
    // One more call at exactly 11 rows must delete nothing.
    AtualizaAtalhos();
    EXPECT_EQ(Contagem("ANA"), 11);
    // PEDRO's single click is the lowest count in the table, but the ranking of a logged-in user
    // selects that user's rows only, so it is never the one trimmed.
    EXPECT_EQ(Contagem("PEDRO"), 1);
    // The least used went first.
    for (const Linha& l : Linhas()) {
      if (l.usuario == "ANA") {
        EXPECT_GE(l.cliques, 90);
      }
    }
  }
}

TEST_F(Atalhos, LegacyNamesAreRenamed) {
  Insere("Manutenção de Nota Fiscal (Reemissão)", "ANA", 4);
  Insere("Manutenção de Nota Fiscal - Relatórios (NF Saídas)", "", 2);
  Insere("Backup", "ANA", 1);
  int linhas_vistas = 0;
  // The hook runs for every row walked, renamed or not, so the three rows inserted give 3.
  ProcessaMensagensAtalhos = [&] { ++linhas_vistas; };
  UsuarioLogado = "ANA";
  AtalhosUsuario r = AtualizaAtalhos();
  EXPECT_EQ(linhas_vistas, 3);
  // The row without a user is renamed too, although ANA is logged in, because the walk has no user
  // filter. Clicks and users stay as they were.
  EXPECT_EQ(Linhas(), (std::vector<Linha>{{"Backup", "ANA", 1},
                                         {"Relatórios (NF Saídas)", "", 2},
                                         {"Visualizar/Reenviar Doc. Fiscal", "ANA", 4}}));
  ASSERT_FALSE(r.modulos.empty());
  // The renamed row leads with 4 clicks against 1 for Backup, so the ranking already carries the
  // new caption in the same call.
  EXPECT_EQ(r.modulos[0], "Visualizar/Reenviar Doc. Fiscal");
  EXPECT_EQ(HandlerDoAtalho(r.modulos[0]), "Reemisso2Click");
  // The ranking query keeps its own text.
  EXPECT_EQ(MD->ZQyCadAtalhos->SQL.Text(), "select * from cadatalhos\n");
  // The guard that restores the text also closes the query.
  EXPECT_FALSE(MD->ZQyCadAtalhos->Active());
}

// Needs no database and so does without the fixture, which is why it clears ModuloAtual itself at
// the end.
TEST(AtalhosTabela, AButtonOpensItsModuleOnce) {
  struct Caso {
    const char* legenda;
    std::vector<std::string> chamados;
  } casos[] = {
      {"Posição dos Vales", {"ORCPDVL3Click"}},
      {"Visualizar/Reenviar Doc. Fiscal", {"Reemisso2Click"}},
      {"Manutenção de Nota Fiscal (Reemissão)", {}},  // legacy name: renamed before it shows
      {"Botão sem módulo", {}},
  };
  for (const Caso& c : casos) {
    ModuloAtual = c.legenda;
    std::vector<std::string> chamados;
    // Each name is copied into a string, and the list shows both which handler was called and how
    // often.
    bool abriu = AbreAtalhoModulo([&](std::string_view h) { chamados.emplace_back(h); });
    EXPECT_EQ(chamados, c.chamados) << c.legenda;
    EXPECT_EQ(abriu, !c.chamados.empty()) << c.legenda;
  }
  ModuloAtual.clear();
}

// Covers captions that share a handler and near misses: another case or a trailing blank finds
// nothing, since the lookup does not normalise the name.
TEST(AtalhosTabela, CaptionToHandler) {
  struct Caso {
    const char* nome;
    const char* handler;
  } casos[] = {
      {"Cadastro de Clientes", "InclusoeManuteno1Click"},
      {"Posição dos Vales", "ORCPDVL3Click"},
      {"Posição dos ORÇ | PED | VALES", "ORCPDVL3Click"},
      {"Gerar Guia GNRE", "CartadeCorreoEletrnicaCCe1Click"},
      {"Comissão de Vendedores Loja", "ComissodeVendedores1Click"},
      {"Manutenção de Nota Fiscal - Relatórios (N° Inutilizados)", "ApenasNInutilizadas1Click"},
      {"Baixar Pacote NFe", "BaixarPacoteNFe1Click"},
      {"cadastro de clientes", ""},  // exact, case included
      {"Cadastro de Clientes ", ""},
      {"Módulo desconhecido", ""},
      {"", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(HandlerDoAtalho(c.nome), c.handler) << c.nome;
  // Every name appears once.
  const auto& t = TabelaAtalhos();
  // Compares each pair once. A repeated name would hide its second row, as the lookup returns the
  // first match.
  for (size_t i = 0; i < t.size(); ++i)
    for (size_t j = i + 1; j < t.size(); ++j) EXPECT_NE(t[i].nome, t[j].nome);
}

}  // namespace
}  // namespace quinvo
