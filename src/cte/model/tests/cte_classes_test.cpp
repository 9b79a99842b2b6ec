/*
 * Pins the starting values of a fresh document and the independence of its lists and repeated
 * groups. A change to a default or a group shared by mistake shows up here first.
 */
#include "cte/model/cte_classes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quinvo::cte {
namespace {

TEST(CTeModel, AFreshDocumentHasEveryGroupWithItsStartingValues) {
  TCTe c;
  EXPECT_EQ(c.ide.indGlobalizado, dfe::tiNao);
  EXPECT_EQ(c.ide.tpCTe, tcNormal);
  // The default is the production environment, which a caller must override for tests.
  EXPECT_EQ(c.ide.tpAmb, dfe::taProducao);
  EXPECT_EQ(c.infCTeNorm.infCteSub.indAlteraToma, dfe::tiNao);
  EXPECT_EQ(c.imp.ICMS.ICMS90.CST, dfe::cstVazio);
  EXPECT_EQ(c.compl_.Entrega.TipoData, tdSemData);
  EXPECT_TRUE(c.ide.toma4.enderToma.xLgr.empty());
  EXPECT_EQ(c.detGTV.infEspecie.Count(), 0);
  EXPECT_EQ(c.det.Count(), 0);
}

TEST(CTeModel, ListsHandOutItemsWithTheirOwnGroupsAndCheckIndexes) {
  TCTe c;
  // An empty list has no valid index, so even 0 throws.
  EXPECT_THROW(c.vPrest.Comp.GetItem(0), std::out_of_range);
  auto& comp = c.vPrest.Comp.New();
  comp.xNome = "FRETE";
  EXPECT_EQ(c.vPrest.Comp.GetItem(0).xNome, "FRETE");
  EXPECT_THROW(c.vPrest.Comp.GetItem(1), std::out_of_range);

  auto& nf = c.infCTeNorm.infDoc.infNF.New();
  nf.infUnidTransp.New().infUnidCarga.New().lacUnidCarga.New().nLacre = "L1";
  // The cargo unit went under the transport unit, so the invoice's direct list must stay empty.
  EXPECT_EQ(nf.infUnidCarga.Count(), 0);
  EXPECT_EQ(nf.infUnidTransp.GetItem(0).infUnidCarga.GetItem(0).lacUnidCarga.GetItem(0).nLacre, "L1");

  // The simplified CT-e's root groups are not those of infCTeNorm.
  c.infCarga.vCarga = 10;
  c.infModal.rodo.RNTRC = "12345678";
  EXPECT_EQ(static_cast<double>(c.infCTeNorm.infCarga.vCarga), 0.0);
  EXPECT_EQ(c.infCTeNorm.rodo.RNTRC, "");
  c.compl_.ObsCont.New();
  EXPECT_EQ(c.compl_.ObsFisco.Count(), 0);
}

}  // namespace
}  // namespace quinvo::cte
