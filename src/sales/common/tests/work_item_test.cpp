// The work lines: every column goes to the work table and comes back, the
// line numbers and the link of a line to a stored item.
#include <gtest/gtest.h>

#include "core/sqlite/md_sqlite.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "sales/common/work_item.h"

namespace quinvo::vendas {
namespace {

class WorkItemTest : public ::testing::Test {
 protected:
  // The root and its TMP folder are in place before TMD_SQLite is built, so the paths it takes
  // from the root fall inside this test's own folder.
  void SetUp() override {
    paths::SetRoot(pasta_.Path());
    std::filesystem::create_directories(pasta_.Path() / "TMP");
    md_ = std::make_unique<TMD_SQLite>();
  }
  // The module goes first, while its folder still exists and the root still points there. pasta_
  // is destroyed later, with the fixture.
  void TearDown() override {
    md_.reset();
    paths::ResetRoot();
  }
  db::testing::TempFolder pasta_{"quinvo-sales-common"};
  std::unique_ptr<TMD_SQLite> md_;
};

// Holds a value of each plain member type, with a quote, a comma and a semicolon in the text and
// six decimals in the unit value (3 x 0.123456 = 0.370368). The line number is part of CodProduto,
// so mixed-up lines do not compare equal.
ItemVendaTMP Exemplo(int lanc) {
  ItemVendaTMP i;
  i.NumeroLanc = lanc;
  i.DataEmissao = Date{2026, 3, 5};
  i.CodGrupo = "01";
  i.CodProduto = "PARAFUSO-" + std::to_string(lanc);
  i.Descricao = "Parafuso sextavado, aço; 3/8\" x 2";
  i.CodSitTrib = "0102";
  i.CFOP = "5.102";
  i.Quantidade = 3;
  i.ValorUnitItem = 0.123456;
  i.ValorTotalItem = 0.370368;
  i.AliquotaDescVenda = 5;
  i.NumVendaItem = "120|3|N|PD";
  i.NumeroOS_JX = 77;
  i.DataDesemb_Imp = Date{2025, 12, 31};
  i.ItemDFeRef = 2;
  return i;
}

// Compares through the column list, so a new column is covered as soon as it is listed. A member
// missing from the list is not compared.
void EsperaIgual(const ItemVendaTMP& a, const ItemVendaTMP& b) {
  for (const ColunaItemTMP& c : ColunasItemTMP()) {
    std::visit([&](auto m) { EXPECT_EQ(a.*m, b.*m) << c.nome; }, c.membro);
  }
}

TEST_F(WorkItemTest, EveryColumnOfTheWorkTableIsBoundInItsOrder) {
  const auto colunas = md_->FDConnection1->GetColumnNames("VendasItensTMP");
  // The sizes must match before the loop, which indexes both lists with the same i.
  ASSERT_EQ(colunas.size(), ColunasItemTMP().size());
  for (size_t i = 0; i < colunas.size(); ++i) EXPECT_EQ(colunas[i], ColunasItemTMP()[i].nome);
}

TEST_F(WorkItemTest, ALineWrittenThroughTheTableComesBackUnchanged) {
  db::Table& t = *md_->TbVendasItensTMP;
  t.Open();
  EXPECT_EQ(ProximoNumeroLanc(t), 1);
  for (int n = 1; n <= 3; ++n) AcrescentarItemTMP(t, Exemplo(ProximoNumeroLanc(t)));
  EXPECT_EQ(ProximoNumeroLanc(t), 4);

  // The unit value keeps its six decimals; the unfilled columns read empty.
  t.Locate("NumeroLanc", db::Value(2));
  ItemVendaTMP lido = LerItemTMP(t);
  EsperaIgual(lido, Exemplo(2));
  EXPECT_TRUE(t.FieldByName("CEST")->IsNull());
  EXPECT_TRUE(t.FieldByName("DataDoc_Imp")->IsNull());

  lido.Quantidade = 4;
  lido.NumVendaItem.clear();
  AtualizarItemTMP(t, lido);
  t.Close();

  const auto itens = LerItensTMP(*md_->FDConnection1);
  ASSERT_EQ(itens.size(), 3u);
  EXPECT_EQ(itens[1].Quantidade, 4);
  EXPECT_EQ(itens[1].NumVendaItem, "");
  EsperaIgual(itens[2], Exemplo(3));
}

TEST_F(WorkItemTest, ReplacingTheLinesKeepsTheCallersTransaction) {
  // Given in reverse on purpose: the first line read back must be number 1.
  std::vector<ItemVendaTMP> itens = {Exemplo(2), Exemplo(1)};
  GravarItensTMP(*md_->FDConnection1, itens);
  auto lidos = LerItensTMP(*md_->FDConnection1);
  ASSERT_EQ(lidos.size(), 2u);
  EXPECT_EQ(lidos[0].NumeroLanc, 1);

  // Rolled back with the caller's transaction: the earlier lines stay.
  md_->FDConnection1->StartTransaction();
  GravarItensTMP(*md_->FDConnection1, {Exemplo(9)});
  md_->FDConnection1->Rollback();
  EXPECT_EQ(LerItensTMP(*md_->FDConnection1).size(), 2u);

  // The kept copy has the same columns, the freight ones last.
  GravarItensTMP(*md_->FDConnection1, {Exemplo(1)}, "VendasItensTMP_Copia");
  EsperaIgual(LerItensTMP(*md_->FDConnection1, "VendasItensTMP_Copia").at(0), Exemplo(1));
  // The name check throws on anything that is not a plain identifier, so this text never becomes
  // part of a statement.
  EXPECT_THROW(LerItensTMP(*md_->FDConnection1, "VendasItensTMP; DROP TABLE x"), std::exception);
}

TEST(WorkItemLink, MarkersOfStoredItems) {
  struct Caso {
    std::string_view texto;
    bool valido;
    int venda, lanc;
    bool juntado;
    std::string_view etiqueta;
  } casos[] = {
      {"120|3|N|PD", true, 120, 3, false, "PD"},
      {"120|3|N|RI", true, 120, 3, false, "RI"},
      {"120|3|S", true, 120, 3, true, ""},
      {"", false, 0, 0, false, ""},
      {"abc|3|S", false, 0, 0, false, ""},
  };
  for (const Caso& c : casos) {
    const auto v = LerVinculoItem(c.texto);
    ASSERT_EQ(v.has_value(), c.valido) << c.texto;
    if (!v) continue;
    EXPECT_EQ(v->NumeroVenda, c.venda);
    EXPECT_EQ(v->NumeroLanc, c.lanc);
    EXPECT_EQ(v->Juntado, c.juntado);
    EXPECT_EQ(v->Etiqueta, c.etiqueta);
    // Writing the parsed link again must give the same marker, for tagged and merged lines alike.
    EXPECT_EQ(v->Texto(), c.texto);
  }
}

}  // namespace
}  // namespace quinvo::vendas
