/*
 * Checks the audit routines against a real Firebird database, embedded and, where one is
 * configured, on a server. The fixture creates a database with the two audit tables for each test;
 * the tests call the routines, then read the rows back through Select on the same connection. They
 * cover the cutting of texts, the stored quantities, the caller's control of the transaction and
 * which queries do the writing.
 */
#include <gtest/gtest.h>

#include "core/audit/audit_log.h"
#include "core/tabledata/testing/test_database.h"
#include "core/text/utf8.h"
#include "platform/base/exception.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo {
namespace {

using db::testing::FbMode;

// The main data module and the table data modules on a fresh database, as
// the start-up leaves them: the routines write through MD_Tb's queries.
class AuditLogTest : public ::testing::TestWithParam<FbMode> {
 protected:
  void SetUp() override {
    // Without a server address the server variant is skipped, unless the environment demands one:
    // then it fails, so a missing server cannot pass unnoticed. Both macros return from SetUp
    // before the database is created.
    if (GetParam() == FbMode::Server && !db::testing::ServerFromEnv()) {
      if (db::testing::ServerRequired()) FAIL() << "QUINVO_TEST_FB_REQUIRED=1 but QUINVO_TEST_FB_HOST is not set";
      GTEST_SKIP() << "no Firebird server (QUINVO_TEST_FB_HOST unset)";
    }
    // Made anew for each test, which is why the tests can expect exact row counts.
    banco_ = std::make_unique<tabledata::BancoTeste>(
        std::initializer_list<std::string_view>{"TabOpSistema", "TabOpSistemaProd"}, GetParam());
  }
  db::FbConnection& Conn() { return banco_->Conexao(); }
  // Returns the query already open on its first row. It is created without an owner, so the
  // caller's pointer alone frees it.
  std::unique_ptr<db::Query> Select(const std::string& sql) {
    auto q = std::make_unique<db::Query>(nullptr);
    q->SetConnection(&Conn());
    q->SQL.Add(sql);
    q->Open();
    return q;
  }
  std::unique_ptr<tabledata::BancoTeste> banco_;
};

// Expected lengths are in characters: "Número NFe" counts 10 although it takes 11 bytes in UTF-8.
// The second case exceeds all four limits, by as little as one character for the computer name.
TEST_P(AuditLogTest, OperationTextsAreCutToTheirColumns) {
  struct Case {
    std::string modulo, operacao, usuario, pc;
    size_t modulo_len, operacao_len, usuario_len, pc_len;
  } cases[] = {
      {"Número NFe", "Alteração do número", "", "estacao1", 10, 19, 0, 8},
      {std::string(60, 'M'), std::string(200, 'O'), std::string(70, 'U'), std::string(55, 'P'), 54, 120, 54, 54},
      {"CONTA CORRENTE - MANUTENÇÃO (F6)" + std::string(40, 'x'), "", "", "", 54, 0, 0, 0},
  };
  // The third operation text is built from whole characters below.
  std::string acentos;
  // 130 letters of two bytes each make 260 bytes, over the limit by either count.
  for (int i = 0; i < 130; ++i) acentos += "ã";
  cases[2].operacao = acentos;
  cases[2].operacao_len = 120;

  for (const auto& c : cases) GravaLogOperacao(c.modulo, c.operacao, c.usuario, c.pc);
  // Ordering by the key brings the rows back in the order written, so the loop can pair each one
  // with its case.
  auto q = Select("select Modulo, Operacao, Usuario, NomePC, Data, Hora from TabOpSistema order by IDPK");
  ASSERT_EQ(q->RecordCount(), 3);
  for (const auto& c : cases) {
    EXPECT_EQ(utf8::Length(q->FieldByName("Modulo")->AsString()), c.modulo_len);
    EXPECT_EQ(utf8::Length(q->FieldByName("Operacao")->AsString()), c.operacao_len);
    EXPECT_EQ(utf8::Length(q->FieldByName("Usuario")->AsString()), c.usuario_len);
    EXPECT_EQ(utf8::Length(q->FieldByName("NomePC")->AsString()), c.pc_len);
    EXPECT_EQ(q->FieldByName("Data")->AsDate(), Date::Today());
    q->Next();
  }
  q->First();
  EXPECT_EQ(q->FieldByName("Modulo")->AsString(), "Número NFe");
  EXPECT_EQ(q->FieldByName("Operacao")->AsString(), "Alteração do número");
  q->Last();
  // 120 characters of two bytes are 240 bytes; a cut made by bytes would have kept only 60
  // letters.
  EXPECT_EQ(q->FieldByName("Operacao")->AsString(), acentos.substr(0, 240));
}

TEST_P(AuditLogTest, ProductLogKeepsQuantitiesAndEveryCallIsARow) {
  GravaLogOperacaoProduto("001", "ABC-1", "ESTOQUE", 10, 1.5, 11.5, "Ajuste", "ana", "pc1");
  // The same product again, starting from the quantity the first call ended with: it must add a
  // second row, not update the first, and keep the negative sign.
  GravaLogOperacaoProduto("001", "ABC-1", "ESTOQUE", 11.5, -0.25, 11.25, "Ajuste", "ana", "pc1");
  auto q = Select(
      "select CodGrupo, CodProduto, QtdeAnt, QtdeMov, QtdeAtual, Modulo, Operacao, Usuario, NomePC, Data "
      "from TabOpSistemaProd order by IDPK");
  ASSERT_EQ(q->RecordCount(), 2);
  EXPECT_EQ(q->FieldByName("CodProduto")->AsString(), "ABC-1");
  EXPECT_DOUBLE_EQ(q->FieldByName("QtdeMov")->AsFloat(), 1.5);
  EXPECT_DOUBLE_EQ(q->FieldByName("QtdeAtual")->AsFloat(), 11.5);
  EXPECT_EQ(q->FieldByName("Modulo")->AsString(), "ESTOQUE");
  EXPECT_EQ(q->FieldByName("NomePC")->AsString(), "pc1");
  EXPECT_EQ(q->FieldByName("Data")->AsDate(), Date::Today());
  q->Next();
  EXPECT_DOUBLE_EQ(q->FieldByName("QtdeMov")->AsFloat(), -0.25);
  // A text longer than its column is the database's error, reaching the caller.
  EXPECT_THROW(GravaLogOperacaoProduto(std::string(20, 'G'), "X", "M", 0, 0, 0, "O", "U", "P"), Exception);
}

TEST_P(AuditLogTest, RunsInTheCallersTransaction) {
  // The first row is undone and the second kept. If the routine committed by itself, "desfeita"
  // would survive the rollback and the count would be 2.
  Conn().StartTransaction();
  GravaLogOperacao("M", "desfeita", "u", "pc");
  Conn().Rollback();
  Conn().StartTransaction();
  GravaLogOperacao("M", "gravada", "u", "pc");
  Conn().Commit();
  auto q = Select("select Operacao from TabOpSistema");
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName("Operacao")->AsString(), "gravada");
}

TEST_P(AuditLogTest, TheTableModulesQueriesWriteTheRows) {
  GravaLogOperacao("Número NFe", "Alteração do número", "ana", "pc1");
  GravaLogOperacaoProduto("001", "ABC-1", "ESTOQUE", 1, 1, 2, "Ajuste", "ana", "pc1");
  ASSERT_NE(MD_Tb, nullptr);
  // The insert text left in the module's queries shows that they did the writing, not the fallback
  // ones of the main module.
  EXPECT_NE(MD_Tb->ZQyTabOpSistema->SQL.Text().find("Insert Into TabOpSistema"), std::string::npos);
  EXPECT_NE(MD_Tb->ZQyTabOpSistemaProd->SQL.Text().find("Insert Into TabOpSistemaProd"), std::string::npos);
  EXPECT_FALSE(MD_Tb->ZQyTabOpSistema->Active());
  // The temporary query lives until the end of the full expression, so its field can still be read
  // here.
  EXPECT_EQ(Select("select count(*) from TabOpSistema")->Fields(0)->AsInteger(), 1);
  EXPECT_EQ(Select("select count(*) from TabOpSistemaProd")->Fields(0)->AsInteger(), 1);
}

INSTANTIATE_TEST_SUITE_P(Fb, AuditLogTest, ::testing::Values(FbMode::Embedded, FbMode::Server),
                         db::testing::FbModeName);

}  // namespace
}  // namespace quinvo
