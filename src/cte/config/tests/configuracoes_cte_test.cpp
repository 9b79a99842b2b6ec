/*
 * Checks the CT-e settings from the outside: their defaults, the trip through an in-memory INI,
 * copying, and the folders built from them. The INI test chains four objects, where the first is
 * saved, the second reloads it, the third reads a nearly empty INI and the fourth is a copy. The
 * folder test works on real directories under the test output folder.
 */
#include "cte/config/configuracoes_cte.h"
#include "platform/base/testing/test_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace quinvo::cte {
namespace {

namespace fs = std::filesystem;

// Empties the folder before creating it again, so directories left by an earlier run cannot
// satisfy the is_directory checks.
std::string PastaTeste(const std::string& nome) {
  fs::path p = quinvo::test_output::Folder("cte/config") / nome;
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

TEST(ConfiguracoesCTe, StartsWithTheCTeDefaults) {
  TConfiguracoesCTe c;
  EXPECT_EQ(c.SessaoIni(), "CTe");
  EXPECT_EQ(c.WebServices().ResourceName, "FiscCTeServicos");
  EXPECT_EQ(c.Geral().ModeloDF(), moCTe);
  EXPECT_EQ(c.Geral().ModeloDFCodigo(), 57);
  EXPECT_EQ(c.Geral().VersaoDF, ve400);
  EXPECT_EQ(c.Geral().GerargIBSCBSEgTribSN, dfe::fggSomentegIBSCBS);
  EXPECT_FALSE(c.Arquivos().SalvarEvento || c.Arquivos().EmissaoPathCTe || c.Arquivos().NormatizarMunicipios ||
               c.Arquivos().SalvarApenasCTeProcessados);
  EXPECT_EQ(c.Arquivos().PathCTe, "");

  // Two models share the code 57, so the code alone cannot be turned back into a model.
  for (auto [m, codigo] : {std::pair{moCTeOS, 67}, {moCTeSimp, 57}, {moGTVe, 64}}) {
    c.Geral().SetModeloDF(m);
    EXPECT_EQ(c.Geral().ModeloDFCodigo(), codigo);
  }
}

TEST(ConfiguracoesCTe, IniRoundTripAndMissingKeysKeepValues) {
  TConfiguracoesCTe a;
  a.Geral().SetModeloDF(moCTeOS);
  a.Geral().VersaoDF = ve300;
  a.Geral().GerargIBSCBSEgTribSN = dfe::fggSempre;
  a.Arquivos().SalvarEvento = true;
  a.Arquivos().SalvarApenasCTeProcessados = true;
  a.Arquivos().EmissaoPathCTe = true;
  a.Arquivos().NormatizarMunicipios = true;
  a.Arquivos().PathCTe = "/dados/cte";
  a.Arquivos().PathInu = "/dados/inu";
  a.Arquivos().PathEvento = "/dados/evento";
  a.Arquivos().PathArquivoMunicipios = "/dados/mun";
  dfe::TMemIniFile ini;
  a.GravarIni(ini);
  // The default of -1 is no ordinal in use, so a key that was never written would show up here.
  EXPECT_EQ(ini.ReadInteger("CTe", "ModeloDF", -1), 2);  // ordinal of moCTeOS

  // Each value set in a differs from the default b starts with, so a key dropped on saving or
  // loading makes one of these checks fail.
  TConfiguracoesCTe b;
  b.LerIni(ini);
  EXPECT_EQ(b.Geral().ModeloDF(), moCTeOS);
  EXPECT_EQ(b.Geral().ModeloDFCodigo(), 67);
  EXPECT_EQ(b.Geral().VersaoDF, ve300);
  EXPECT_EQ(b.Geral().GerargIBSCBSEgTribSN, dfe::fggSempre);
  EXPECT_TRUE(b.Arquivos().SalvarEvento && b.Arquivos().SalvarApenasCTeProcessados && b.Arquivos().EmissaoPathCTe &&
              b.Arquivos().NormatizarMunicipios);
  EXPECT_EQ(b.Arquivos().PathCTe, "/dados/cte");
  EXPECT_EQ(b.Arquivos().PathInu, "/dados/inu");
  EXPECT_EQ(b.Arquivos().PathEvento, "/dados/evento");
  EXPECT_EQ(b.Arquivos().PathArquivoMunicipios, "/dados/mun");

  TConfiguracoesCTe c;
  c.Geral().SetModeloDF(moGTVe);
  c.Arquivos().PathCTe = "/x";
  // Only one key is stored here, so the other reads fall back to what c already holds, including
  // the model and path set just above.
  dfe::TMemIniFile vazio;
  vazio.WriteInteger("CTe", "VersaoDF", 9);  // not a version: ignored
  c.LerIni(vazio);
  EXPECT_EQ(c.Geral().ModeloDF(), moGTVe);
  EXPECT_EQ(c.Geral().VersaoDF, ve400);
  EXPECT_EQ(c.Arquivos().PathCTe, "/x");

  TConfiguracoesCTe d;
  d.Assign(a);
  // The code 67 arrives with the copied model, because Assign goes through SetModeloDF.
  EXPECT_EQ(d.Geral().ModeloDFCodigo(), 67);
  EXPECT_EQ(d.Arquivos().PathEvento, "/dados/evento");
}

TEST(ConfiguracoesCTe, FoldersOfEventsAndDocuments) {
  TConfiguracoesCTe c;
  const std::string base = PastaTeste("pastas");
  c.Arquivos().PathEvento = base;
  c.Arquivos().AdicionarLiteral = true;
  const std::string ev = c.Arquivos().GetPathEvento(dfe::tePrestDesacordo);
  EXPECT_EQ(fs::path(ev).filename(), "PrestDesacordo");
  EXPECT_EQ(fs::path(ev).parent_path().filename(), "Evento");
  EXPECT_TRUE(fs::is_directory(ev));

  // This object leaves the literal off, so neither "Evento" nor the type's name is added and the
  // result is the base folder itself.
  TConfiguracoesCTe sem;
  sem.Arquivos().PathEvento = base;
  EXPECT_EQ(fs::path(sem.Arquivos().GetPathEvento(dfe::tePrestDesacordo)).lexically_normal(),
            fs::path(base).lexically_normal());

  c.Arquivos().PathCTe = base;
  c.Arquivos().SepararPorModelo = true;
  c.Arquivos().OrdenacaoPath.Clear();
  // The component's own model is still the default CT-e, so "GTVe" has to come from the argument
  // 64.
  const std::string gtve = c.Arquivos().GetPathCTe({}, "", "", 64);
  EXPECT_NE(gtve.find("GTVe"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(gtve));

  // The voiding folder takes the date first, then the company.
  TConfiguracoesCTe inu;
  inu.Arquivos().PathInu = base;
  inu.Arquivos().SepararPorCNPJ = true;
  inu.Arquivos().SetSepararPorMes(true);
  const std::string pasta = inu.Arquivos().GetPathInu(dfe::EncodeDateTime(2026, 3, 10, 0, 0, 0), "11.222.333/0001-81");
  // The company number is passed with punctuation but appears in the path as bare digits.
  EXPECT_NE(pasta.find("11222333000181"), std::string::npos) << pasta;
  EXPECT_NE(pasta.find("202603"), std::string::npos) << pasta;
}

}  // namespace
}  // namespace quinvo::cte
