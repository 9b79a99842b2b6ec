// The passwords of an older database: its short clear columns are widened by
// the creation step and the clear values hashed, and the users still log in
// with the passwords they typed before.
#include <gtest/gtest.h>

#include <string>

#include "access/senha.h"
#include "access/senhas_antigas.h"
#include "core/schema/create_tables.h"
#include "core/schema/table_def.h"
#include "core/schema/upgrade.h"
#include "platform/base/component.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::access {
namespace {

using db::testing::FbTest;

// Runs each case with 1000 hash iterations; the count is set outside the fixture, so TearDown has
// to restore kIteracoesSenha for whatever runs next.
class SenhasAntigasTest : public FbTest {
 protected:
  void SetUp() override {
    FbTest::SetUp();
    DefineIteracoesSenha(1000);
  }
  void TearDown() override {
    DefineIteracoesSenha(kIteracoesSenha);
    FbTest::TearDown();
  }
  // Gives the first column of the first row; no row at all also reads as an empty string.
  std::string Texto(const std::string& sql) {
    db::Query q(nullptr);
    q.SetConnection(&Conn());
    q.SQL.Add(sql);
    q.Open();
    std::string v = q.Eof() ? std::string() : q.Fields(0)->AsString();
    q.Close();
    return v;
  }
};

TEST_P(SenhasAntigasTest, AnOlderDatabasesClearPasswordsAreWidenedHashedAndStillAccepted) {
  // The three tables as an older database has them: clear passwords in Char(24).
  Exec({
      "create table Permissoes (Usuario Char(24), Senha Char(24), Administrador Char(3), "
      "IDPK Integer Not Null Constraint PK_PERMISSOES Primary Key)",
      "create table PermissoesMod (Senha Char(24), Modulos Char(120), "
      "IDPK Integer Not Null Constraint PK_PERMISSOESMOD Primary Key)",
      "create table SenhaAcesso (Senha Char(24), IDPK Integer Not Null Constraint PK_SENHAACESSO Primary Key)",
      "insert into Permissoes (Usuario, Senha, Administrador, IDPK) values ('Ana', 'velha', 'Sim', 1)",
      "insert into PermissoesMod (Senha, Modulos, IDPK) values ('velha', 'Backup', 1)",
      "insert into SenhaAcesso (Senha, IDPK) values ('mestre', 1)",
  });
  schema::TableList model;
  // Narrows the full schema to the three password tables, so that the creation step works on this
  // model alone.
  for (const schema::TableDef& t : schema::AllTables())
    if (SameText(t.name, "Permissoes") || SameText(t.name, "PermissoesMod") || SameText(t.name, "SenhaAcesso"))
      model.push_back(t);
  // Stops here if a definition is missing, before the later checks fail for a less obvious reason.
  ASSERT_EQ(model.size(), 3u);
  schema::OpcoesCriacao op;
  op.tabelas = &model;
  // Has to precede the conversion: the columns made above are Char(24), and the hashes are written
  // into the widened ones.
  schema::CriaTabelas(Conn(), op);

  // One row of Permissoes plus one of SenhaAcesso; the PermissoesMod row is rewritten too but
  // stays out of the count.
  EXPECT_EQ(ConverteSenhasAntigas(Conn()), 2);
  const std::string ana = Texto("select Senha from Permissoes");
  EXPECT_TRUE(EhSenhaArmazenada(ana)) << ana;
  EXPECT_TRUE(ConfereSenha("velha", ana)) << "the blanks of the old column are not part of the password";
  // Trimming applies to the stored column only, so a blank typed at login still makes a different
  // password.
  EXPECT_FALSE(ConfereSenha("velha ", ana));
  EXPECT_EQ(Texto("select Senha from PermissoesMod"), ana) << "the user keeps the rights";
  EXPECT_TRUE(ConfereSenha("mestre", Texto("select Senha from SenhaAcesso")));
  // The stored values are now recognised as hashed, so the second call finds no rows and returns
  // before opening a transaction.
  EXPECT_EQ(ConverteSenhasAntigas(Conn()), 0);

  // A second start changes nothing.
  schema::ResultadoCriacao again = schema::CriaTabelas(Conn(), op);
  EXPECT_EQ(again.statements, 0);
  EXPECT_TRUE(again.changed.empty());
}

// The upgrade's progress form as the procedure drives it: the main bar only.
struct Barra : schema::ProgressoAtualizacao {
  // Starts at zero, is overwritten by DefinePrincipal and then grows by one for each advance.
  int posicao = 0, maximo = 0;
  void Mostra() override {}
  void DefinePrincipal(int p, int m) override {
    posicao = p;
    maximo = m;
  }
  void AvancaPrincipal() override { ++posicao; }
  void Fecha() override {}
};

TEST_P(SenhasAntigasTest, TheUpgradeHashesThemWithoutAnAdvanceOfTheBarOfItsOwn) {
  // PermissoesMod and SenhaAcesso are left out on purpose: the conversion returns 0 without
  // SenhaAcesso, so the password check below also shows that the upgrade created the tables before
  // this step ran.
  Exec({
      "create table CadEmpresas (CodEmpresa integer)",
      "create table Permissoes (Usuario Char(24), Senha Char(24), Administrador Char(3), "
      "IDPK Integer Not Null Constraint PK_PERMISSOES Primary Key)",
      "insert into Permissoes (Usuario, Senha, Administrador, IDPK) values ('Ana', 'velha', 'Sim', 1)",
  });
  schema::TableList model;
  for (const schema::TableDef& t : schema::AllTables())
    if (SameText(t.name, "Permissoes") || SameText(t.name, "PermissoesMod") || SameText(t.name, "SenhaAcesso"))
      model.push_back(t);
  // The step must be in the sequence before AtualizaBancoDados runs it.
  RegistraEtapaSenhas();
  Barra barra;
  db::testing::TempFolder pasta{"quinvo-senhas"};
  schema::OpcoesAtualizacao op;
  op.contexto.conexao = &Conn();
  // The options hold plain pointers to the bar, the model and the connection, which therefore have
  // to outlive the upgrade call.
  op.contexto.progresso = &barra;
  op.contexto.criacao.tabelas = &model;
  op.pasta_xml = (pasta.Path() / "XMLNFe").string() + "/";
  schema::AtualizaBancoDados(op);

  EXPECT_TRUE(ConfereSenha("velha", Texto("select Senha from Permissoes")));
  // One advance before the steps and one after each step of the sequence,
  // the conversion's own excepted.
  int passos = 0;
  // Adds 1 for each step with another name and 0 for the conversion. With five other steps the bar
  // must stand at 6.
  for (const schema::EtapaAtualizacao& e : schema::EtapasAtualizacao()) passos += !SameText(e.nome, kEtapaSenhas);
  EXPECT_EQ(barra.posicao, 1 + passos);
  EXPECT_EQ(barra.maximo, schema::kMaximoProgresso);
}

QUINVO_FB_TEST_SUITE(SenhasAntigasTest);

}  // namespace
}  // namespace quinvo::access
