// The certificate record: once locally per serial number, and centrally when
// the company is a customer of the maker.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/company/testing/company_row.h"
#include "core/data/testing/md_test_database.h"
#include "core/ktw/md_ktw.h"
#include "core/system/globals.h"
#include "invoicing/nfe_issue/data/validade_certificado.h"
#include "platform/db/fb_connection.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::invoicing {
namespace {

// Runs RegistrarValidadeCertificado against the module's database and a temporary central one,
// then counts the rows in each. The function is given only a serial number and a date, so the
// company and both connections reach it through shared state that the fixture prepares and clears.
// A test that needs the central database must set its path in the environment before CriaMD_KTW,
// because the module connects when it is created.
struct Certificado : md_testing::BancoDoModulo {
  void SetUp() override {
    Executa("DELETE FROM CtrlValidadeCertificado");
    company_testing::GravaECarregaEmpresa(*MD->ZConnection1,
                                          "RazaoSocial = 'Empresa', NomeFantasia = 'Fantasia', CNPJ = '11.222.333/0001-81'");
    unsetenv("QUINVO_CFG_BANCOCENTRAL");
  }
  void TearDown() override {
    delete MD_KTW;
    // The environment belongs to the whole process, so a path left here would reach later tests.
    unsetenv("QUINVO_CFG_BANCOCENTRAL");
    TextoEmpresa.clear();
  }
  // Meant for COUNT(*) queries, which return one row even on an empty table, so the first field
  // can be read without a check.
  static int Central(db::FbConnection* c, const std::string& sql) {
    db::Query q(nullptr);
    q.SetConnection(c);
    q.SQL = sql;
    q.Open();
    return q.Fields(0)->AsInteger();
  }
  static void ExecutaCentral(db::FbConnection* c, const std::string& sql) {
    db::Query q(nullptr);
    q.SetConnection(c);
    q.SQL = sql;
    q.ExecSQL();
  }
};

TEST_F(Certificado, LocalRowOncePerSerialAndNothingForAnEmptyOne) {
  db::testing::FbTestDatabase central;
  setenv("QUINVO_CFG_BANCOCENTRAL", central.DatabasePath().c_str(), 1);
  TMD_KTW* ktw = CriaMD_KTW(nullptr);
  ASSERT_TRUE(ktw->ZFB_CRM_KTW->Connected());
  // The registry stays empty, so the company is no customer and only the local row is expected.
  ExecutaCentral(ktw->ZFB_CRM_KTW, "CREATE TABLE cadclientes (CodCliente INTEGER, CPFCNPJ VARCHAR(20))");
  // A serial number of blanks alone counts as empty.
  RegistrarValidadeCertificado("  ", Date{2027, 1, 31});
  EXPECT_EQ(Conta("CtrlValidadeCertificado"), 0);
  RegistrarValidadeCertificado("ABC123", Date{2027, 1, 31});
  RegistrarValidadeCertificado("ABC123", Date{2027, 1, 31});
  EXPECT_EQ(Conta("CtrlValidadeCertificado"), 1);
  auto q = Le("SELECT DataCert, Renovado FROM CtrlValidadeCertificado");
  EXPECT_EQ(q->Fields(0)->AsDate(), (Date{2027, 1, 31}));
  EXPECT_FALSE(q->Fields(1)->AsBoolean());
}

TEST_F(Certificado, CentralRecordForACustomerOnly) {
  db::testing::FbTestDatabase central;
  setenv("QUINVO_CFG_BANCOCENTRAL", central.DatabasePath().c_str(), 1);
  TMD_KTW* ktw = CriaMD_KTW(nullptr);
  ASSERT_TRUE(ktw->ZFB_CRM_KTW->Connected());
  ExecutaCentral(ktw->ZFB_CRM_KTW, "CREATE TABLE cadclientes (CodCliente INTEGER, CPFCNPJ VARCHAR(20))");
  ExecutaCentral(ktw->ZFB_CRM_KTW,
                 "CREATE TABLE CtrlValidadeCertificado (codcliente INTEGER, numseriecert CHAR(40), datacert DATE, "
                 "Renovado BOOLEAN)");
  // The registry holds bare digits while the company row has 11.222.333/0001-81, so customer 42 is
  // found only if the punctuation is ignored.
  ExecutaCentral(ktw->ZFB_CRM_KTW, "INSERT INTO cadclientes VALUES (42, '11222333000181')");

  RegistrarValidadeCertificado("S2", Date{2027, 6, 1});
  EXPECT_EQ(Central(ktw->ZFB_CRM_KTW, "SELECT COUNT(*) FROM CtrlValidadeCertificado WHERE codcliente = 42 AND "
                                      "numseriecert = 'S2'"),
            1);
  // A company that is not a customer: local row, no central row.
  company_testing::GravaECarregaEmpresa(*MD->ZConnection1,
                                        "RazaoSocial = 'Outra', NomeFantasia = 'Outra', CNPJ = '99.888.777/0001-66'");
  RegistrarValidadeCertificado("S3", Date{2027, 7, 1});
  // S2 and S3 make two local rows, while the central count stays at the one written for S2.
  EXPECT_EQ(Conta("CtrlValidadeCertificado"), 2);
  EXPECT_EQ(Central(ktw->ZFB_CRM_KTW, "SELECT COUNT(*) FROM CtrlValidadeCertificado"), 1);
}

TEST_F(Certificado, WithTheCentralDatabaseUnreachableTheLocalRowGoesAgain) {
  CriaMD_KTW(nullptr);  // not configured: disconnected
  RegistrarValidadeCertificado("S9", Date{2027, 1, 1});
  // Unlike S3, whose central database answered without knowing the company, S9 had no connection
  // at all, and no local row remains.
  EXPECT_EQ(Conta("CtrlValidadeCertificado"), 0);
}

}  // namespace
}  // namespace quinvo::invoicing
