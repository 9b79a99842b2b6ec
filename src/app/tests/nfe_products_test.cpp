// The NF-e reader the program hands to the reload of received products.
#include <gtest/gtest.h>

#include "app/nfe_products.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/documents/notas_fiscais.h"

#include <filesystem>
#include <string>

#include "fiscal_module/forms/md_comum.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"

namespace quinvo::app {
namespace {

// Builds a two-item NF-e as text, feeds it to ReadReceivedProducts and checks the amounts that
// come back, along with what the call leaves behind in the shared MD_Comum module and in the TMP
// folder. Item supplies the product lines that Document embeds, and the fixture points the path
// root at a temporary folder, so the reader's working file lands there. The tests cover a bare
// document, one wrapped in nfeProc and a broken one that must throw.
std::string Item(const char* cprod, const char* xprod, const char* qcom, const char* vuncom, const char* vprod,
                 const char* pipi, const char* vipi) {
  // The explicit std::string makes every + a string concatenation; two character pointers cannot
  // be added. The IPI base repeats vprod, so pipi and vipi should agree with it: 10.00 percent of
  // 3.00 is 0.30.
  return std::string("<det nItem=\"1\"><prod><cProd>") + cprod + "</cProd><cEAN>SEM GTIN</cEAN><xProd>" + xprod +
         "</xProd><NCM>73181500</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>" + qcom + "</qCom><vUnCom>" + vuncom +
         "</vUnCom><vProd>" + vprod +
         "</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>1</qTrib><vUnTrib>1</vUnTrib>"
         "<indTot>1</indTot></prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC>"
         "<vBC>0</vBC><pICMS>0</pICMS><vICMS>0</vICMS></ICMS00></ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST>"
         "<vBC>" + vprod + "</vBC><pIPI>" + pipi + "</pIPI><vIPI>" + vipi + "</vIPI></IPITrib></IPI></imposto></det>";
}

std::string Document() {
  return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" "
         "Id=\"NFe35240811222333000181550010000001001000001005\"><ide><cUF>35</cUF><cNF>00000100</cNF>"
         "<natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>100</nNF><dhEmi>2024-08-01T10:00:00-03:00</dhEmi>"
         "<tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>5</cDV>"
         "<tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
         "<verProc>1</verProc></ide><emit><CNPJ>11222333000181</CNPJ><xNome>Fornecedor</xNome><enderEmit>"
         "<xLgr>Rua</xLgr><nro>1</nro><xBairro>Centro</xBairro><cMun>3550308</cMun><xMun>Sao Paulo</xMun>"
         "<UF>SP</UF><CEP>01001000</CEP></enderEmit><IE>111111111111</IE><CRT>3</CRT></emit>" +
         Item("A1", "Parafuso", "2.0000", "1.5000000000", "3.00", "10.00", "0.30") +
         Item("B2", "Porca sextavada", "4.0000", "0.2500000000", "1.00", "5.00", "0.05") +
         "<total><ICMSTot><vBC>0</vBC><vICMS>0</vICMS><vProd>4.00</vProd><vNF>4.35</vNF></ICMSTot></total>"
         "<transp><modFrete>9</modFrete></transp><pag><detPag><tPag>01</tPag><vPag>4.35</vPag></detPag></pag>"
         "</infNFe></NFe>";
}

struct ReceivedProducts : ::testing::Test {
  db::testing::TempFolder raiz{"quinvo-received-products"};
  // Taken when the fixture is constructed, before the reader can create the module, so TearDown
  // deletes only a module that this test brought into being.
  bool havia_modulo = MD_Comum != nullptr;
  void SetUp() override {
    paths::SetRoot(raiz.Path());
    // The reader's working file goes into TMP, so the folder is made before any call.
    std::filesystem::create_directories(raiz.Path() / "TMP");
  }
  void TearDown() override {
    if (!havia_modulo) delete MD_Comum;
    paths::ResetRoot();
  }
  // Resolved at each call, because the result depends on the root that SetUp installs. The 100 in
  // the name is the number the tests pass as second argument.
  std::filesystem::path Arquivo() const { return paths::Resolve("C:\\Quinvo\\TMP\\100-nfe.XML"); }
};

TEST_F(ReceivedProducts, EveryItemOfTheDocumentWithItsAmounts) {
  auto items = ReadReceivedProducts(Document(), "100");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].cProd, "A1");
  EXPECT_EQ(items[0].xProd, "Parafuso");
  EXPECT_DOUBLE_EQ(items[0].qCom, 2);
  EXPECT_DOUBLE_EQ(items[0].vUnCom, 1.5);
  EXPECT_DOUBLE_EQ(items[0].vProd, 3);
  EXPECT_DOUBLE_EQ(items[0].pIPI, 10);
  EXPECT_DOUBLE_EQ(items[0].vIPI, 0.3);
  EXPECT_EQ(items[1].cProd, "B2");
  EXPECT_EQ(items[1].xProd, "Porca sextavada");
  EXPECT_DOUBLE_EQ(items[1].vUnCom, 0.25);
  EXPECT_DOUBLE_EQ(items[1].vProd, 1);
  EXPECT_DOUBLE_EQ(items[1].pIPI, 5);
  // The document carries no ICMSUFDest group, so the amount must come back as zero.
  EXPECT_DOUBLE_EQ(items[1].vICMSUFDest, 0);

  // Read from the file named after the document's number, which is gone
  // again; the fiscal module's NF-e component keeps the file options.
  ASSERT_NE(MD_Comum, nullptr);
  nfe::TFiscNFe& comp = *MD_Comum->FiscNFe1;
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais().Items(0).NomeArq, Arquivo().string());
  EXPECT_FALSE(std::filesystem::exists(Arquivo()));
  EXPECT_TRUE(comp.Configuracoes().Arquivos().Salvar);
  EXPECT_TRUE(comp.Configuracoes().Arquivos().SalvarEvento);
  // The option keeps the Windows form of the folder, whereas NomeArq above holds the resolved
  // path.
  EXPECT_EQ(comp.Configuracoes().Arquivos().PathNFe, "C:\\Quinvo\\TMP\\");
  EXPECT_EQ(comp.Configuracoes().Arquivos().PathEvento, "C:\\Quinvo\\TMP\\");
}

TEST_F(ReceivedProducts, AStoredProcessedDocumentIsReadAsWell) {
  auto items = ReadReceivedProducts("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" +
                                        Document() + "</nfeProc>",
                                    "100");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].cProd, "B2");
}

TEST_F(ReceivedProducts, ADamagedDocumentThrowsAndLeavesNoFile) {
  // The text breaks off inside a tag, so parsing fails after the module has been created; the
  // checks below cover cleanup on that path.
  EXPECT_ANY_THROW(ReadReceivedProducts("<NFe><quebrado", "100"));
  EXPECT_FALSE(std::filesystem::exists(Arquivo()));
  ASSERT_NE(MD_Comum, nullptr);
  EXPECT_EQ(MD_Comum->FiscNFe1->EventoNFe().Evento.Count(), 0);
}

}  // namespace
}  // namespace quinvo::app
