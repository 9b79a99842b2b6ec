// The MDF-e schema package of the menu from the loopback file store: every
// failure in one message with the folder left as it was, a checked package
// laid over the folder's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/forms/overlay.h"
#include "invoicing/operations/testing/file_store.h"
#include "invoicing/operations/mdfe/forms/menu_manifesto_carga_form.h"
#include "platform/os/paths.h"
#include "platform/os/zip_archive.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "support/backup_job.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::operations {
namespace {

namespace fs = std::filesystem;

class SchemasMDFe : public ::testing::Test {
 protected:
  void SetUp() override {
    raiz_ = quinvo::test_output::Folder("fiscal-ops/root") /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(raiz_);
    fs::create_directories(raiz_ / "TMP");
    paths::SetRoot(raiz_);
    loja_ = std::make_unique<test::LojaDeTeste>(raiz_);
    pasta_ = paths::Resolve(kPastaSchemasMDFe);
    fs::create_directories(pasta_);
    std::ofstream(pasta_ / "velho_v3.00.xsd") << "velho";
  }
  void TearDown() override {
    loja_.reset();
    paths::ResetRoot();
  }
  // Notes, at each message box, whether the wait window is still up.
  // and the menu panel's caption then.
  struct DialogosComEspera : ui::testing::ScriptedDialogs {
    std::vector<bool> espera;
    std::vector<std::string> painel;
    TMenuManifestoCargaForm1* menu = nullptr;
    int MessageBox(const std::string& t, const std::string& c, int f) override {
      espera.push_back(core::MensagemEsperaForm1 != nullptr && core::MensagemEsperaForm1->Visible());
      if (menu) painel.push_back(menu->Panel2->Caption());
      return ScriptedDialogs::MessageBox(t, c, f);
    }
  };
  std::string Baixa(std::string* painel = nullptr) {
    DialogosComEspera s;
    TMenuManifestoCargaForm1 m(nullptr);
    s.menu = &m;
    m.SpeedButton4Click();
    if (painel && !s.painel.empty()) *painel = s.painel.back();
    // The outcome is told over the wait window, which goes afterwards.
    EXPECT_EQ(s.espera, std::vector<bool>{true});
    EXPECT_FALSE(core::MensagemEsperaForm1 != nullptr && core::MensagemEsperaForm1->Visible());
    EXPECT_EQ(m.Panel2->Caption(), "");
    EXPECT_EQ(m.Hospedado(), nullptr);
    return s.LastText();
  }
  fs::path raiz_, pasta_;
  std::unique_ptr<test::LojaDeTeste> loja_;
};

TEST_F(SchemasMDFe, ANotFoundOrUncheckedPackageLeavesTheFolderAndAGoodOneIsLaidOverIt) {
  // Without the digest the program holds, nothing is asked of the store.
  EXPECT_EQ(Baixa(), "Não foi possível baixar os Schemas para MDFe!\r\rArquivo sem resumo SHA-256 conhecido em "
                     "DigestosEsperados: SchemasMDFev301.zip");
  setenv("QUINVO_CFG_DIGESTOSESPERADOS", "SchemasMDFev301.zip=00", 1);
  const std::string m = Baixa();
  EXPECT_EQ(m.rfind("Não foi possível baixar os Schemas para MDFe!\r\rErro HTTP 404: ", 0), 0u) << m;
  EXPECT_TRUE(fs::exists(pasta_ / "velho_v3.00.xsd"));
  EXPECT_FALSE(fs::exists(pasta_ / "SchemasMDFev301.zip.download"));

  const fs::path z = raiz_ / "SchemasMDFev301.zip";
  {
    os::ZipWriter w(z);
    w.AddData("mdfe_v3.00.xsd", "<xs:schema/>");
    w.Close();
  }
  fs::copy_file(z, raiz_ / "loja" / "Complementos_SchemasMDFe_SchemasMDFev301.zip");
  // Published without its expected digest: nothing kept.
  setenv("QUINVO_CFG_DIGESTOSESPERADOS", "SchemasMDFev301.zip=00", 1);
  EXPECT_EQ(Baixa().rfind("Não foi possível baixar os Schemas para MDFe!\r\r", 0), 0u);
  EXPECT_FALSE(fs::exists(pasta_ / "mdfe_v3.00.xsd"));
  setenv("QUINVO_CFG_DIGESTOSESPERADOS", ("SchemasMDFev301.zip=" + support::Sha256DoArquivo(z)).c_str(), 1);
  // A left-over download that cannot be removed (here a folder of that name)
  // stops the run before anything is asked of the store.
  fs::create_directories(pasta_ / "SchemasMDFev301.zip.download" / "dentro");
  EXPECT_EQ(Baixa(), "Não foi possível baixar os Schemas para MDFe!\r\rNão foi possível remover o download "
                     "temporário anterior.");
  EXPECT_FALSE(fs::exists(pasta_ / "mdfe_v3.00.xsd"));
  EXPECT_FALSE(fs::exists(pasta_ / "SchemasMDFev301.zip.download"));
  EXPECT_EQ(Baixa(), "Schemas para MDFe baixados com sucesso!");
  EXPECT_TRUE(fs::exists(pasta_ / "mdfe_v3.00.xsd"));
  // The package's files are laid over the folder's: the others stay.
  EXPECT_TRUE(fs::exists(pasta_ / "velho_v3.00.xsd"));
  EXPECT_TRUE(fs::exists(pasta_ / "SchemasMDFev301.zip"));
  EXPECT_FALSE(fs::exists(pasta_ / "SchemasMDFev301.zip.download"));
}

TEST_F(SchemasMDFe, TheUnpackingIsToldOnlyOnceThePackageHasItsName) {
  const fs::path z = raiz_ / "SchemasMDFev301.zip";
  {
    // Folders only: no file to lay in.
    os::ZipWriter w(z);
    w.AddData("so_pastas/", "");
    w.Close();
  }
  fs::copy_file(z, raiz_ / "loja" / "Complementos_SchemasMDFe_SchemasMDFev301.zip");
  setenv("QUINVO_CFG_DIGESTOSESPERADOS", ("SchemasMDFev301.zip=" + support::Sha256DoArquivo(z)).c_str(), 1);
  std::string painel;
  EXPECT_EQ(Baixa(&painel), "Não foi possível baixar os Schemas para MDFe!\r\rO pacote ZIP não contém arquivos.");
  EXPECT_EQ(painel, "Baixando pacote SchemasMDFev301.zip...");
  EXPECT_FALSE(fs::exists(pasta_ / "SchemasMDFev301.zip"));

  fs::remove(z);
  {
    os::ZipWriter w(z);
    w.AddData("mdfe_v3.00.xsd", "<xs:schema/>");
    w.Close();
  }
  fs::copy_file(z, raiz_ / "loja" / "Complementos_SchemasMDFe_SchemasMDFev301.zip",
                fs::copy_options::overwrite_existing);
  setenv("QUINVO_CFG_DIGESTOSESPERADOS", ("SchemasMDFev301.zip=" + support::Sha256DoArquivo(z)).c_str(), 1);
  EXPECT_EQ(Baixa(&painel), "Schemas para MDFe baixados com sucesso!");
  EXPECT_EQ(painel, "Descompactando Schemas MDF-e...");
}

}  // namespace
}  // namespace quinvo::invoicing::operations
