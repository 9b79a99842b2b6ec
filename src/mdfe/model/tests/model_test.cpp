/*
 * Pins what other code may rely on when it fills a manifest in memory: the values a new one starts
 * with, the wrapper text its constructor prepares, and the behaviour of the lists. The lists are
 * exercised through real groups, from adding nested items to replacing one by index, with
 * out-of-range positions expected to throw.
 */
#include "mdfe/model/mdfe_classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace quinvo::mdfe {
namespace {

TEST(MDFeModel, ANewManifestHasItsDefaultsAndTheProcessedWrapper) {
  TMDFe m;
  EXPECT_EQ(m.Ide.indCanalVerde, dfe::tiNao);
  EXPECT_EQ(m.Ide.indCarregaPosterior, dfe::tiNao);
  EXPECT_EQ(m.Ide.modal, moRodoviario);
  EXPECT_EQ(m.Ide.tpAmb, dfe::taProducao);
  // A real unit and not a none value, so a forgotten assignment goes out as cubic metres.
  EXPECT_EQ(m.tot.cUnid, dfe::uM3);
  EXPECT_EQ(m.infDoc.infMunDescarga.Count(), 0);
  // The wrapper of an authorised manifest: mdfeProc around MDFe.
  m.procMDFe.XML_DFe = "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe/></MDFe>";
  m.procMDFe.XML_prot = "<protMDFe versao=\"3.00\"/>";
  const std::string proc = m.procMDFe.GerarXML();
  // A result of 0 from rfind started at 0 means that the text begins with this prefix, XML
  // declaration included.
  EXPECT_EQ(proc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" "
                       "versao=\"3.00\"><MDFe",
                       0),
            0u)
      << proc;
  EXPECT_NE(proc.find("</MDFe><protMDFe versao=\"3.00\"/></mdfeProc>"), std::string::npos) << proc;
}

TEST(MDFeModel, ListItemsGetTheirDefaultsAndIndexesAreChecked) {
  TMDFe m;
  auto& pag = m.rodo.infANTT.infPag.New();
  EXPECT_EQ(pag.Comp.Count(), 0);
  EXPECT_EQ(pag.indAltoDesemp, dfe::tiNao);
  EXPECT_EQ(pag.indAntecipaAdiant, dfe::tiNao);
  auto& mun = m.infDoc.infMunDescarga.New();
  auto& cte = mun.infCTe.New();
  EXPECT_EQ(cte.indPrestacaoParcial, dfe::tieNenhum);
  EXPECT_EQ(cte.infEntregaParcial.qtdTotal, 0);
  // New and Add both append and return the new item, which allows a seal to be reached through
  // four nested lists in one chain.
  mun.infNFe.Add().infUnidTransp.New().infUnidCarga.New().lacUnidCarga.New().nLacre = "L1";
  EXPECT_EQ(mun.infNFe.Count(), 1);
  // One item exists, so 1 is the first index past the end; -1 checks the lower side.
  EXPECT_THROW(m.infDoc.infMunDescarga.Items(1), std::out_of_range);
  EXPECT_THROW(m.infDoc.infMunDescarga.Items(-1), std::out_of_range);
  m.infDoc.infMunDescarga.Clear();
  EXPECT_EQ(m.infDoc.infMunDescarga.Count(), 0);
  // The two toll-voucher places are distinct.
  m.rodo.valePed.disp.New().CNPJForn = "1";
  EXPECT_EQ(m.rodo.infANTT.valePed.disp.Count(), 0);
}

TEST(MDFeModel, SetItemReplacesInPlaceUnderTheIndexCheck) {
  TMDFe m;
  TSegCollection& seg = m.seg;
  seg.New().nApol = "A";
  seg.Add().nApol = "B";
  // The list takes over the replacement through a unique_ptr, so novo is empty after the move and
  // must not be used again.
  auto novo = std::make_unique<TSegCollectionItem>();
  novo->nApol = "C";
  novo->aver.New().nAver = "1";
  seg.SetItem(0, std::move(novo));
  ASSERT_EQ(seg.Count(), 2);
  EXPECT_EQ(seg.Items(0).nApol, "C");
  EXPECT_EQ(seg.Items(0).aver.Items(0).nAver, "1");
  EXPECT_EQ(seg.Items(1).nApol, "B");
  // With two items, index 2 is refused: SetItem replaces but never appends.
  EXPECT_THROW(seg.SetItem(2, std::make_unique<TSegCollectionItem>()), std::out_of_range);
  EXPECT_THROW(seg.SetItem(-1, std::make_unique<TSegCollectionItem>()), std::out_of_range);
  // The named lists of the waterway, rail and document groups.
  TinfTermCarregCollection& term = m.aquav.infTermCarreg;
  TvagCollection& vag = m.ferrov.vag;
  TinfNFePrestParcialCollection& parcial = m.infDoc.infMunDescarga.New().infCTe.New().infNFePrestParcial;
  EXPECT_EQ(term.Count() + vag.Count() + parcial.Count(), 0);
}

}  // namespace
}  // namespace quinvo::mdfe
