/*
 * Checks the defaults of the manifest settings, the copying done by Assign and the folder paths
 * built from the switches. The fixture gives the settings a save folder of its own under the
 * system's temporary directory and removes it afterwards, so the path tests may create real
 * folders. The current month in a path comes from a pinned clock.
 */
#include "mdfe/config/configuracoes_mdfe.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/clock.h"

namespace quinvo::mdfe {
namespace {

namespace fs = std::filesystem;

class MDFeSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test binaries running at the same time out of each other's folder; the
    // removal that follows clears what an earlier run with the same id left.
    raiz = fs::temp_directory_path() / ("mdfe-settings-" + std::to_string(::getpid()));
    fs::remove_all(raiz);
    conf.Arquivos().SetPathSalvar(raiz.string() + "/");
  }
  void TearDown() override { fs::remove_all(raiz); }
  fs::path raiz;
  TConfiguracoesMDFe conf{nullptr};
};

TEST_F(MDFeSettings, DefaultsNameTheManifestSettings) {
  EXPECT_EQ(conf.Geral().VersaoDF, ve300);
  EXPECT_EQ(conf.SessaoIni(), "MDFe");
  EXPECT_EQ(conf.WebServices().ResourceName, "FiscMDFeServicos");
  EXPECT_FALSE(conf.Arquivos().EmissaoPathMDFe);
  EXPECT_FALSE(conf.Arquivos().SalvarEvento);
  EXPECT_FALSE(conf.Arquivos().SalvarApenasMDFeProcessados);
  EXPECT_FALSE(conf.Arquivos().NormatizarMunicipios);

  TConfiguracoesMDFe outra{nullptr};
  outra.Geral().VersaoDF = ve100;
  outra.Arquivos().PathMDFe = "x";
  outra.Arquivos().SalvarApenasMDFeProcessados = true;
  conf.Assign(outra);
  EXPECT_EQ(conf.Geral().VersaoDF, ve100);
  EXPECT_EQ(conf.Arquivos().PathMDFe, "x");
  EXPECT_TRUE(conf.Arquivos().SalvarApenasMDFeProcessados);
}

TEST_F(MDFeSettings, FoldersFollowTheSwitchesAndTheEventType) {
  // With the clock held at 10 March 2025, the month folder expected further down is 202503.
  ScopedClock relogio(EncodeDateTime(2025, 3, 10));
  auto& a = conf.Arquivos();
  // Every switch off: the save folder itself, for every event type.
  EXPECT_EQ(fs::path(a.GetPathMDFe("12345678000195")), fs::path(raiz.string() + "/"));
  EXPECT_EQ(a.GetPathEvento(dfe::teEncerramento), a.GetPathEvento(dfe::teCancelamento));

  TConfiguracoesMDFe c2{nullptr};
  c2.Arquivos().SetPathSalvar(raiz.string() + "/");
  auto& b = c2.Arquivos();
  b.SepararPorCNPJ = b.SepararPorModelo = b.AdicionarLiteral = true;
  b.SetSepararPorMes(true);
  // The punctuated CNPJ passed to GetPathMDFe has to land in the same folder as its bare 14
  // digits.
  const std::string base = (raiz / "12345678000195" / "MDFe" / "202503").string();
  // A date of 0 takes the current month.
  EXPECT_EQ(fs::path(b.GetPathMDFe("12.345.678/0001-95")), fs::path(base) / "MDFe");
  const std::string enc = b.GetPathEvento(dfe::teEncerramento, "12345678000195");
  EXPECT_EQ(fs::path(enc), fs::path(base) / "Evento" / "Encerramento");
  // Nothing in the test creates this folder, so the getter itself must have made it.
  EXPECT_TRUE(fs::is_directory(enc));
  EXPECT_NE(enc, b.GetPathEvento(dfe::teCancelamento, "12345678000195"));
}

}  // namespace
}  // namespace quinvo::mdfe
