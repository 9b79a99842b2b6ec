// The Quelvix edition's certificate rows: taken over from a merged sale,
// stored with the kept items and taken back, the empty date as no date.
#include <gtest/gtest.h>

#include "core/quelvix/md_qw.h"
#include "registries/common/sql_rows.h"
#include "sales/entry/data/certificate_rows.h"
#include "sales/entry/testing/entry_fixture.h"

namespace quinvo::sales::entry {
namespace {

class Certificados : public testing::VendasTrabalhoTest {
 protected:
  void SetUp() override {
    VendasTrabalhoTest::SetUp();
    // The module lives inside the lifetime of the work database: made after the base SetUp opens
    // it and released before the base TearDown destroys it.
    qw_ = std::make_unique<TMD_QW>(nullptr);
    // This table is not in the suite's table list, so the emptying before each test does not reach
    // it.
    Exec("DELETE FROM VendasItensCert_QW");
  }
  void TearDown() override {
    qw_.reset();
    VendasTrabalhoTest::TearDown();
  }
  db::Connection& Local() { return *sqlite_->FDConnection1; }
  // Gives each row as "lanc|product|lot|made|validity". A null date becomes "-", which tells it
  // from an empty text, and rowid keeps duplicates of one NumeroLanc in a stable order.
  std::vector<std::string> Linhas(const char* tabela) {
    std::vector<std::string> r;
    for (const auto& l : registries::sql::All(
             Local(), std::string("SELECT NumeroLanc, CodProduto, NumLote, DtFabricacao, Validade FROM ") + tabela +
                          " ORDER BY NumeroLanc, rowid"))
      r.push_back(registries::sql::Text(l[0]) + "|" + registries::sql::Text(l[1]) + "|" + registries::sql::Text(l[2]) +
                  "|" + (l[3].IsNull() ? std::string("-") : registries::sql::Text(l[3])) + "|" +
                  registries::sql::Text(l[4]));
    return r;
  }
  std::unique_ptr<TMD_QW> qw_;
};

TEST_F(Certificados, MergeStoreAndRetrieve) {
  Exec("INSERT INTO VendasItensCert_QW (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumLote, DtFabricacao, "
       "Validade) VALUES (40, 2, 'G', 'P2', 'L2', '2024-01-10', '12 MESES')");
  Exec("INSERT INTO VendasItensCert_QW (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumLote, DtFabricacao) "
       "VALUES (40, 1, 'G', 'P1', 'L1', '1899-12-30')");
  Exec("INSERT INTO VendasItensCert_QW (NumeroVenda, NumeroLanc, CodProduto, NumLote) VALUES (41, 1, 'X', 'OUTRA')");
  EXPECT_EQ(CopiarCertificadosDaVenda(Conn(), Local(), 40), 2);
  const std::vector<std::string> juntadas = {"1|P1|L1|-|", "2|P2|L2|10/01/2024|12 MESES"};
  EXPECT_EQ(Linhas("VendasItensCert_QW"), juntadas);

  // Stored twice: the copy is appended to; the retrieve replaces the rows
  // by the whole copy.
  EXPECT_EQ(SalvarCertificadosCopia(Local()), 2);
  registries::sql::Run(Local(), "DELETE FROM VendasItensCert_QW WHERE NumeroLanc = 2");
  EXPECT_EQ(SalvarCertificadosCopia(Local()), 1);
  EXPECT_EQ(Linhas("VendasItensCert_QW_Copia").size(), 3u);
  registries::sql::Run(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodProduto) VALUES (9, 'DESCARTADA')");
  EXPECT_EQ(ResgatarCertificadosCopia(Local()), 3);
  EXPECT_EQ(Linhas("VendasItensCert_QW"),
            (std::vector<std::string>{"1|P1|L1|-|", "1|P1|L1|-|", "2|P2|L2|10/01/2024|12 MESES"}));
}

}  // namespace
}  // namespace quinvo::sales::entry
