/*
 * Runs the shared municipality lookup against a fake fetch and a temporary root folder, with no
 * network. The steps build on one another, because the lookup object and its loaded data carry
 * over from call to call. The fake counts its calls and can be made to fail, which shows when a
 * lookup goes out and how its errors surface.
 */
#include "dfe/base/municipality.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dfe/base/exception.h"
#include "dfe/states/ibge.h"
#include "platform/os/paths.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::dfe {
namespace {

namespace fs = std::filesystem;

const char* kEstados =
    R"([{"id":35,"sigla":"SP","nome":"São Paulo","regiao":{"sigla":"SE","nome":"Sudeste"}}])";
const char* kSP =
    R"([{"id":3550308,"nome":"São Paulo","microrregiao":{"mesorregiao":{"UF":{"id":35,"sigla":"SP"}}}},
        {"id":3548500,"nome":"Santos","microrregiao":{"mesorregiao":{"UF":{"id":35,"sigla":"SP"}}}}])";

TEST(SharedIBGE, MunicipalityLookups) {
  // The folder is emptied first so that no cache file from an earlier run is there to answer in
  // place of the fake.
  const fs::path root = quinvo::test_output::Folder() / "dfe_base_ibge";
  fs::remove_all(root);
  paths::SetRoot(root);

  bool falhar = false;
  int chamadas = 0;
  TFiscIBGE& ibge = ObterFiscIBGECompartilhado("");
  EXPECT_EQ(fs::path(ibge.CacheArquivo()), paths::ExeDir() / "FiscIBGE.txt");
  ibge.SetFetch([&](const std::string& url, const std::vector<std::string>&) {
    ++chamadas;
    if (falhar) throw quinvo::Exception("sem rede");
    if (url.find("/estados/35/municipios") != std::string::npos) return TFiscIBGEResposta{200, kSP, "application/json;charset=UTF-8"};
    return TFiscIBGEResposta{200, kEstados, "application/json;charset=UTF-8"};
  });

  // the folder of the call decides where the cache lives
  EXPECT_EQ(&ObterFiscIBGECompartilhado("C:\\Quinvo\\TMP"), &ibge);
  EXPECT_EQ(fs::path(ibge.CacheArquivo()), paths::Sub("TMP") / "FiscIBGE.txt");

  // The outputs start with junk, so a call that left them untouched would be noticed.
  std::string uf = "x", nome = "y";
  ObterMunicipioPorCodigo(3550308, "C:\\Quinvo\\TMP", true, uf, nome);
  EXPECT_EQ(uf, "SP");
  EXPECT_EQ(nome, "São Paulo");
  EXPECT_TRUE(fs::exists(paths::Sub("TMP") / "FiscIBGE.txt"));
  EXPECT_EQ(ObterCodigoMunicipioPorNome("Santos", "SP", "C:\\Quinvo\\TMP"), 3548500);
  EXPECT_EQ(ObterCodigoMunicipioPorNome("Campinas", "SP", "C:\\Quinvo\\TMP"), 0);

  // The unchanged call count proves that the state check stops the lookup before any fetch.
  const int antes = chamadas;
  ObterMunicipioPorCodigo(1000001, "", true, uf, nome);  // state 10: not looked up
  EXPECT_EQ(uf, "");
  EXPECT_EQ(nome, "");
  EXPECT_EQ(chamadas, antes);

  // a failing lookup: raised again as the framework's error, or swallowed
  falhar = true;
  // No municipality of state 33 has been loaded so far, so this lookup needs the fetch, which now
  // fails.
  EXPECT_THROW(ObterMunicipioPorCodigo(3304557, "", true, uf, nome), EFiscDFeException);
  uf = "x";
  EXPECT_NO_THROW(ObterMunicipioPorCodigo(3304557, "", false, uf, nome));
  EXPECT_EQ(uf, "");

  // The fake refers to local variables of this test while the shared object outlives it, so it
  // must be removed before returning.
  ibge.SetFetch(nullptr);
  paths::ResetRoot();
  fs::remove_all(root);
}

}  // namespace
}  // namespace quinvo::dfe
