/*
 * Checks the in-memory document model: the values a new TNFe starts with, how copies behave, how
 * its lists guard their indexes, how a fuel code is described and how TProcDFe wraps a document
 * with its protocol. The copy tests share one pattern: fill a source, put leftover items in the
 * target, call Assign, then destroy or change the source before reading the copy. A shared item or
 * an appended list would show up there as a wrong value or a wrong count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "nfe/model/nfe_classes.h"

namespace quinvo::nfe {
namespace {

// Each list starts empty, while the country of both addresses is already filled in, so code that
// builds a document has to overwrite it for a foreign address.
TEST(NFeModel, NewDocumentDefaults) {
  TNFe nfe;
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");
  EXPECT_EQ(nfe.Emit.CRT, TCRT::crtRegimeNormal);
  EXPECT_EQ(nfe.infNFe.Versao, 0);
  EXPECT_EQ(nfe.Det.Count(), 0);
  EXPECT_EQ(nfe.pag.Count(), 0);
  EXPECT_EQ(nfe.autXML.Count(), 0);
  EXPECT_EQ(nfe.Ide.NFref.Count(), 0);
  EXPECT_EQ(double(nfe.Total.ICMSTot.vNF), 0);

  // New() appends an item and returns a reference to it. The enums of a new item start at values
  // meaning "not given", so a field nobody set can be told from a real code.
  auto& item = nfe.Det.New();
  EXPECT_EQ(item.Imposto.ICMS.CST, dfe::cstVazio);
  EXPECT_EQ(item.Imposto.PIS.CST, dfe::pisVazio);
  EXPECT_EQ(item.Imposto.COFINS.CST, dfe::cofVazio);
  EXPECT_EQ(item.Prod.indEscala, TIndEscala::ieNenhum);
  EXPECT_EQ(item.Imposto.IBSCBS.CST, dfe::cstNenhum);
  EXPECT_EQ(item.Imposto.IBSCBS.gIBSCBS.gCBS.gALCZFMCBS.tpALCZFMCBS, dfe::tpALCZFMCBSnOpInd);

  auto& pag = nfe.pag.New();
  EXPECT_EQ(pag.indPag, TIndicadorPagamento::ipNenhum);
  // An unset card brand is the raw value 255, compared through a cast to int; the next line makes
  // sure it cannot be read as Visa.
  EXPECT_EQ(static_cast<int>(pag.tBand), 255);
  EXPECT_NE(pag.tBand, TBandeiraCartao::bcVisa);
}

TEST(NFeModel, AssignIsDeepAndListsOwnTheirItems) {
  auto source = std::make_unique<TNFe>();
  source->Ide.dPrevEntrega = dfe::EncodeDateTime(2026, 3, 1);
  source->pgtoVinc.pgto.New().idTransacao = "T1";
  for (const char* key : {"A", "B", "C"}) source->Ide.gCompraGov.refDFeAnt.New().refDFeChave = key;
  auto& item = source->Det.New();
  item.Prod.tpCredPresIBSZFM = dfe::tcpBensCapital;
  item.Prod.qCom = 1.23456;  // four decimals are kept
  source->pag.vTroco = 5;
  source->pag.New().vPag = 10;

  TNFe copy;
  // Two stale payments go into the target first. The source has one, so the final count of 1 shows
  // that Assign replaces the list; appending would give 3.
  copy.pag.New();
  copy.pag.New();
  copy.Assign(*source);
  // With the source destroyed, the checks below read what the copy itself owns.
  source.reset();

  EXPECT_EQ(copy.Ide.dPrevEntrega, dfe::EncodeDateTime(2026, 3, 1));
  EXPECT_EQ(copy.pgtoVinc.pgto[0].idTransacao, "T1");
  ASSERT_EQ(copy.Ide.gCompraGov.refDFeAnt.Count(), 3);
  EXPECT_EQ(copy.Ide.gCompraGov.refDFeAnt[2].refDFeChave, "C");
  EXPECT_EQ(copy.Det[0].Prod.tpCredPresIBSZFM, dfe::tcpBensCapital);
  // 1.23456 is rounded at the fourth decimal to 1.2346; cutting it off would give 1.2345.
  EXPECT_DOUBLE_EQ(copy.Det[0].Prod.qCom, 1.2346);
  EXPECT_EQ(double(copy.pag.vTroco), 5);
  EXPECT_EQ(copy.pag.Count(), 1);

  // Writing a group copies its content; writing the held object changes nothing.
  TautXMLCollection other;
  other.New().CNPJCPF = "1";
  copy.autXML = other;
  other[0].CNPJCPF = "2";
  EXPECT_EQ(copy.autXML[0].CNPJCPF, "1");
  auto& self = copy.Det[0].gPagAntecipado.gRefNFe;
  self.New().refNFe = "K";
  // A list that emptied itself before copying would lose its item here, so Assign has to cope with
  // its own object as the source.
  self.Assign(self);
  EXPECT_EQ(self.Count(), 1);

  // A group's own Assign copies its sub-groups and lists the same way.
  auto ide = std::make_unique<TIde>();
  ide->NFref.New().RefNF.nNF = 7;
  ide->cIndOp = "123456";
  TIde ideCopy;
  ideCopy.NFref.New();
  ideCopy.NFref.New();
  ideCopy.Assign(*ide);
  ide.reset();
  ASSERT_EQ(ideCopy.NFref.Count(), 1);
  EXPECT_EQ(ideCopy.NFref[0].RefNF.nNF, 7);
  EXPECT_EQ(ideCopy.cIndOp, "123456");
  // So do the tax-reform groups: a government purchase's keys are copies.
  auto compra = std::make_unique<TgCompraGov>();
  compra->pRedutor = 10;
  for (const char* key : {"K1", "K2", "K3"}) compra->refDFeAnt.New().refDFeChave = key;
  TgCompraGov compraCopy;
  // This stale key must disappear: the count below is 3, not 4, and index 2 holds K3.
  compraCopy.refDFeAnt.New();
  compraCopy.Assign(*compra);
  compra.reset();
  ASSERT_EQ(compraCopy.refDFeAnt.Count(), 3);
  EXPECT_EQ(compraCopy.refDFeAnt[2].refDFeChave, "K3");
  EXPECT_DOUBLE_EQ(compraCopy.pRedutor, 10);
  TEmit emit;
  emit.EnderEmit.xMun = "SAO PAULO";
  TEmit emitCopy;
  emitCopy.Assign(emit);
  emit.EnderEmit.xMun.clear();
  EXPECT_EQ(emitCopy.EnderEmit.xMun, "SAO PAULO");
  emitCopy.Assign(emitCopy);
  EXPECT_EQ(emitCopy.EnderEmit.xMun, "SAO PAULO");
}

TEST(NFeModel, ListIndexOutOfRange) {
  TNFe nfe;
  EXPECT_THROW(nfe.Det.Items(0), std::out_of_range);
  // Add() and New() both append, so the valid indexes are now 0 and 1. Index 2 is the first one
  // past the end, and -1 must be refused too.
  nfe.Det.Add();
  nfe.Det.New();
  EXPECT_EQ(nfe.Det.Count(), 2);
  EXPECT_THROW(nfe.Det[2], std::out_of_range);
  EXPECT_THROW(nfe.Det[-1], std::out_of_range);
  // The list is empty, so even index 0 is refused: SetItem replaces an existing position and does
  // not grow the list.
  EXPECT_THROW(nfe.Ide.gCompraGov.refDFeAnt.SetItem(0, nullptr), std::out_of_range);
}

// A known code gives "code - text"; a code without a description comes back unchanged, as 99 and
// GN do.
TEST(NFeModel, FuelDescription) {
  TveicProd v;
  struct {
    const char* code;
    const char* text;
  } cases[] = {{"02", "02 - GASOLINA"}, {"18", "18 - GASOLINA/ELETRICO"}, {"99", "99"}, {"GN", "GN"}};
  for (const auto& c : cases) {
    v.tpComb = c.code;
    EXPECT_EQ(v.CombDescricao(), c.text);
  }
}

TEST(NFeModel, WrapperJoinsDocumentAndProtocol) {
  // The arguments are the version, the namespace attribute, the name of the wrapper element and
  // the name of the document element.
  TProcDFe proc("4.00", "xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "nfeProc", "NFe");
  proc.XML_DFe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                 "<infNFe Id=\"NFe1\"/></NFe>";
  EXPECT_EQ(proc.GerarXML(), "");  // no protocol yet
  proc.XML_prot = "<protNFe versao=\"4.00\"><infProt/></protNFe>";
  // The document's XML declaration moves in front of nfeProc, since XML allows one only at the
  // very start; document and protocol follow unchanged.
  EXPECT_EQ(proc.GerarXML(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
            "versao=\"4.00\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\"/></NFe>"
            "<protNFe versao=\"4.00\"><infProt/></protNFe></nfeProc>");

  // A missing file raises, unlike the missing protocol above, which gives an empty text.
  TProcDFe missing("4.00", "", "nfeProc", "NFe");
  missing.PathDFe = "/nonexistent/doc.xml";
  EXPECT_THROW(missing.GerarXML(), Exception);
}

}  // namespace
}  // namespace quinvo::nfe
