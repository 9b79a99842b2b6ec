#include "sales/entry/data/nfe_xml_aside.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"

namespace quinvo::sales::entry {
namespace {

namespace fs = std::filesystem;

TEST(AfastaXML, TheGeneratedFileGoesAsideByItsKeyOnly) {
  db::testing::TempFolder pasta("quinvo-xml-aside");
  paths::SetRoot(pasta.Path());
  const std::string chave(44, '3');
  const fs::path mensal = paths::Resolve("C:\\Quinvo\\XMLNFe\\2_XML_PDF_NFe\\2024\\2\\" + chave + "-nfe.xml");
  fs::create_directories(mensal.parent_path());
  std::ofstream(mensal) << "<NFe/>";
  EXPECT_TRUE(AfastaXMLNFe(chave, "C:\\Quinvo\\XMLNFe\\", 2, true, Date{2024, 2, 15}));
  EXPECT_FALSE(fs::exists(mensal));
  EXPECT_TRUE(fs::exists(mensal.parent_path() / "NaoConcluidas" / mensal.filename()));
  // Without monthly folders, the company folder itself; a key that is not
  // 44 digits names nothing, however it is written.
  const fs::path plano = paths::Resolve("C:\\Quinvo\\XMLNFe\\2_XML_PDF_NFe\\" + chave + "-nfe.xml");
  std::ofstream(plano) << "<NFe/>";
  for (const std::string& k : {std::string("..\\..\\") + chave.substr(6), chave.substr(1), std::string()})
    EXPECT_FALSE(AfastaXMLNFe(k, "C:\\Quinvo\\XMLNFe\\", 2, false, Date{2024, 2, 15}));
  EXPECT_TRUE(fs::exists(plano));
  EXPECT_TRUE(AfastaXMLNFe(" " + chave, "C:\\Quinvo\\XMLNFe\\", 2, false, Date{2024, 2, 15}));
  EXPECT_FALSE(fs::exists(plano));
  // No file: nothing to move; the month's folders are made all the same.
  EXPECT_FALSE(AfastaXMLNFe(std::string(44, '4'), "C:\\Quinvo\\XMLNFe\\", 2, true, Date{2024, 3, 1}));
  EXPECT_TRUE(fs::is_directory(paths::Resolve("C:\\Quinvo\\XMLNFe\\2_XML_PDF_NFe\\2024\\3\\")));
  paths::ResetRoot();
}

}  // namespace
}  // namespace quinvo::sales::entry
