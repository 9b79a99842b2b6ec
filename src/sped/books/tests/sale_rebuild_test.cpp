// The rebuild's rules on their own: the ICMS situation kept per regime, the
// file a key names, the bounds of the XML read.
// The NF-e component's headers go before any Qt header.
#include "nfe/component/fisc_nfe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/exception.h"
#include "platform/os/paths.h"
#include "sped/books/sale_rebuild.h"

namespace quinvo::sped::books {
namespace {

namespace fs = std::filesystem;

TEST(Recomposicao, SituationPerRegime) {
  const struct {
    // The columns are the regime, origin, CST, CSOSN and the expected situation. Regime 3 joins
    // origin and CST, so 1 and 60 give "160"; regimes 1 and 2 join origin and CSOSN. CST 45,
    // origin 3, an empty CSOSN and regime 4 all give an empty result.
    const char *crt, *orig, *cst, *csosn, *sit;
  } casos[] = {{"3", "1", "60", "", "160"},   {"3", "0", "00", "", "000"},  {"3", "2", "90", "", "290"},
               {"3", "0", "45", "", ""},      {"3", "3", "00", "", ""},     {"1", "0", "", "102", "0102"},
               {"2", "1", "", "900", "1900"}, {"1", "0", "", "", ""},       {"4", "0", "00", "102", ""}};
  for (const auto& c : casos) EXPECT_EQ(SitTributariaRecomposta(c.crt, c.orig, c.cst, c.csosn), c.sit) << c.cst << c.csosn;
  // The accented letters take more than one byte in UTF-8, so a plain byte-wise conversion would
  // leave them in lower case.
  EXPECT_EQ(Maiusculas("retira açúcar ção"), "RETIRA AÇÚCAR ÇÃO");
}

TEST(Recomposicao, OnlyAKeyNamesAFileInsideTheRoot) {
  const fs::path raiz = fs::temp_directory_path() / "books-rebuild-root";
  fs::remove_all(raiz);
  // From here the stored Windows paths resolve below the temporary root; ResetRoot at the end puts
  // the root back for later tests.
  paths::SetRoot(raiz);
  const std::string chave = "35240311222333000181550010000012341561607314";
  // The month folder is named "3", without a leading zero, and the call also creates it.
  const fs::path mensal = PastaXmlVenda(1, true, Date{2024, 3, 5});
  EXPECT_EQ(mensal, paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\2024\\3"));
  EXPECT_TRUE(fs::is_directory(mensal));
  auto p = ArquivoNFeVenda(mensal, chave);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->parent_path(), mensal);
  EXPECT_EQ(p->filename(), chave + "-NFe.XML");
  // The stream is a temporary, so the file is closed before the next line looks for it. An
  // existing "-nfe.xml" is preferred to the default spelling.
  std::ofstream(mensal / (chave + "-nfe.xml")) << "<x/>";
  EXPECT_EQ(ArquivoNFeVenda(mensal, chave)->filename(), chave + "-nfe.xml");
  EXPECT_EQ(PastaXmlVenda(1, false, Date{2024, 3, 5}), paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe"));
  // The second value has 43 digits instead of 44. The last one starts with a complete key, so
  // matching the beginning alone would not be enough.
  for (const char* ruim : {"../../../../etc/passwd", "3524031122233300018155001000001234156160731", "",
                           "35240311222333000181550010000012341561607314/../x"})
    EXPECT_FALSE(ArquivoNFeVenda(mensal, ruim)) << ruim;
  paths::ResetRoot();
  fs::remove_all(raiz);
}

TEST(Recomposicao, TheXmlReadIsBounded) {
  nfe::TFiscNFe componente;
  const fs::path pasta = fs::temp_directory_path();
  auto carrega = [&](const std::string& xml) { return CarregaNFeRecomposta(componente, xml, pasta / "x.xml", pasta); };
  // One byte over the limit is already refused.
  EXPECT_THROW(carrega(std::string(kMaxXmlRecomposicao + 1, ' ')), Exception);
  EXPECT_THROW(carrega("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]><NFe/>"), Exception);
  // Text that does not parse gives an empty result and no exception, unlike the two cases above.
  EXPECT_TRUE(carrega("isto não é XML").empty());
}

}  // namespace
}  // namespace quinvo::sped::books
