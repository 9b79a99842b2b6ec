/*
 * Checks the connection settings, the sealed passwords and the ini file class against real files.
 * Each test works in a new temporary folder set as the program's root, so ArquivoConexao and the
 * mapped Windows paths all land inside it. The tests write through TIniFile, read through the
 * settings functions and, where the exact bytes matter, compare the raw file text.
 */
#include "core/settings/connection_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "core/settings/ini_file.h"
#include "core/settings/installation_settings.h"
#include "platform/crypto/secret_box.h"
#include "platform/os/paths.h"

namespace quinvo::core {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/quinvo-settings-XXXXXX";
    root_ = mkdtemp(tmpl);
    paths::SetRoot(root_);
    // A login left in the environment of whoever runs the tests would otherwise stand in for the
    // defaults.
    unsetenv("QUINVO_DB_PASSWORD");
    unsetenv("QUINVO_DB_USER");
  }
  void TearDown() override {
    paths::ResetRoot();
    fs::remove_all(root_);
  }
  std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path root_;
};

TEST_F(SettingsTest, MissingFileIsWrittenWithDefaults) {
  ASSERT_TRUE(GaranteArquivoConexao());
  fs::path file = root_ / "ConnectionDefs_Quinvo.ini";
  ASSERT_TRUE(fs::exists(file));
  std::string dados = (root_ / "Dados" / "DADOS_Quinvo.FDB").string();
  // The new root has no FireBird_5_0 folder, so the default falls to the older client path, which
  // is written without checking that it exists.
  std::string lib = (root_ / "FireBird" / "WOW64" / "fbclient.dll").string();
  // The whole text is compared, which pins the order of the keys: Database stays first although
  // its final value is written last.
  EXPECT_EQ(Read(file), "[Zeos]\r\nDatabase=" + dados + "\r\nServer=Localhost\r\nLibraryLocation=" + lib +
                            "\r\nPort=3050\r\nProtocol=firebird\r\n");
  ConfigConexao c = LeConfigConexao();
  EXPECT_EQ(c.database, dados);
  EXPECT_TRUE(c.Embedded());
  EXPECT_EQ(c.user, "SYSDBA");
  EXPECT_FALSE(c.password.empty());
  EXPECT_EQ(Read(file).find(c.password), std::string::npos);  // the login is not written
  EXPECT_FALSE(GaranteArquivoConexao());                    // an existing file is kept
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  TIniFile(file).WriteString("Zeos", "HostName", "");  // a rewrite keeps them
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SettingsTest, AdsIniFolderAndFirebird5Client) {
  TIniFile(root_ / "Ads.ini").WriteString("Databases", "QUINVO", "D:\\Dados;A;outro");
  fs::create_directories(root_ / "FireBird_5_0" / "WOW64");
  // Only the presence of the client library counts here, so any content will do.
  std::ofstream(root_ / "FireBird_5_0" / "WOW64" / "fbclient.dll") << "x";
  ASSERT_TRUE(GaranteArquivoConexao());
  TIniFile ini(ArquivoConexao());
  // Two things at once: section and key are found in another case, and drive D: is mapped to the
  // folder _D below the root.
  EXPECT_EQ(ini.ReadString("zeos", "DATABASE"), (root_ / "_D" / "Dados" / "DADOS_Quinvo.FDB").string());
  // The fixed Firebird 5.0 client wins over what the file names.
  ini.WriteString("Zeos", "LibraryLocation", "/outro/libfbclient.so");
  EXPECT_EQ(LeConfigConexao().library_location, (root_ / "FireBird_5_0" / "WOW64" / "fbclient.dll").string());
}

TEST_F(SettingsTest, OnlyHostNameChoosesTheServerAndLoginIsASetting) {
  TIniFile ini(ArquivoConexao());
  ini.WriteString("Zeos", "Database", "C:\\Quinvo\\Dados\\DADOS_Quinvo.FDB");
  // Server is written to the file but does not choose the engine; only HostName, set further down,
  // ends the embedded mode.
  ini.WriteString("Zeos", "Server", "servidor");
  ConfigConexao c = LeConfigConexao();
  EXPECT_TRUE(c.Embedded());
  EXPECT_EQ(c.DatabaseFile(), root_ / "Dados" / "DADOS_Quinvo.FDB");
  setenv("QUINVO_DB_PASSWORD", "segredo-env", 1);
  EXPECT_EQ(LeConfigConexao().password, "segredo-env");
  ini.WriteString("Zeos", "HostName", "192.168.0.10");
  ini.WriteString("Zeos", "Password", "segredo-ini");
  c = LeConfigConexao();
  EXPECT_FALSE(c.Embedded());
  EXPECT_EQ(c.host_name, "192.168.0.10");
  // The environment variable is still set at this point: for the database login, the file wins
  // over it.
  EXPECT_EQ(c.password, "segredo-ini");
}

// The database and central passwords live sealed in their files; the clear
// values of older files are read once and sealed in place.
TEST_F(SettingsTest, PasswordsAreSealedAndOlderClearValuesAreReadAndSealed) {
  const fs::path cfg = root_ / "ConfiguracoesQuinvo.ini";
  // SetUp does not clear this variable, and its value would hide the one stored in the file.
  unsetenv("QUINVO_CFG_SENHABANCOCENTRAL");
  struct Case {
    const char* what;
    fs::path file;
    const char* section;
    const char* key;
    // A function, so that each use reads the file again and sees what the previous read wrote into
    // it.
    std::function<std::string()> read;
  };
  const std::vector<Case> cases = {
      {"database", ArquivoConexao(), "Zeos", "Password", [] { return LeConfigConexao().password; }},
      {"central", cfg, "Configuracoes", "SenhaBancoCentral",
       [] { return LeConfiguracaoSecreta("SenhaBancoCentral"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TIniFile ini(c.file);
    ini.WriteString(c.section, c.key, "antiga-em-claro");
    // The first read returns the clear text and, as a side effect, replaces it in the file with
    // the sealed form checked below.
    EXPECT_EQ(c.read(), "antiga-em-claro");
    const std::string stored = ini.ReadString(c.section, c.key);
    EXPECT_TRUE(crypto::SecretBox::IsSealed(stored)) << stored;
    EXPECT_EQ(Read(c.file).find("antiga-em-claro"), std::string::npos);
    EXPECT_EQ(c.read(), "antiga-em-claro");                 // the sealed value opens
    EXPECT_EQ(ini.ReadString(c.section, c.key), stored);  // and is not sealed again
    // Sealed by another installation's key: nothing opens.
    ini.WriteString(c.section, c.key, crypto::SecretBox(root_ / "outra.key").Seal("de-outro"));
    EXPECT_NE(c.read(), "de-outro");
  }
  GravaConfiguracaoSecreta("SenhaBancoCentral", "nova-senha");
  EXPECT_TRUE(crypto::SecretBox::IsSealed(TIniFile(cfg).ReadString("Configuracoes", "SenhaBancoCentral")));
  EXPECT_EQ(LeConfiguracaoSecreta("SenhaBancoCentral"), "nova-senha");
  // A value from the environment is taken as it is and written nowhere.
  setenv("QUINVO_CFG_SENHABANCOCENTRAL", "do-ambiente", 1);
  // The order is the reverse of the database login: the environment wins although the file still
  // holds "nova-senha".
  EXPECT_EQ(LeConfiguracaoSecreta("SenhaBancoCentral"), "do-ambiente");
  unsetenv("QUINVO_CFG_SENHABANCOCENTRAL");
  EXPECT_EQ(Read(cfg).find("do-ambiente"), std::string::npos);
  EXPECT_EQ(fs::status(cfg).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SettingsTest, TheLockWaitIsASettingOfAFewSeconds) {
  TIniFile ini(ArquivoConexao());
  EXPECT_EQ(LeConfigConexao().lock_timeout, 5);
  // " 3 " is trimmed before parsing, "0" and "900" are brought to the limits 1 and 60, and "muito"
  // is no number and leaves 5.
  for (const auto& [texto, segundos] : std::vector<std::pair<const char*, int>>{
           {"12", 12}, {" 3 ", 3}, {"0", 1}, {"900", 60}, {"muito", 5}}) {
    ini.WriteString("Zeos", "LockTimeout", texto);
    EXPECT_EQ(LeConfigConexao().lock_timeout, segundos) << texto;
  }
}

TEST_F(SettingsTest, IniFileKeepsOtherLinesAndIgnoresCase) {
  fs::path f = root_ / "x.ini";
  std::ofstream(f) << "; comentario\r\n[A]\r\nk1=v1\r\n\r\n[B]\r\nk=vb\r\n";
  TIniFile ini(f);
  ini.WriteString("a", "K2", "v2");
  ini.WriteString("A", "k1", "novo");
  ini.WriteString("C", "x", "y");
  // K2 goes right after the last key of [A], before the blank line that closes the section, and
  // the new section gets a blank line ahead of it. The comment and [B] stay untouched, and "a"
  // finds [A] without changing its spelling.
  EXPECT_EQ(Read(f), "; comentario\r\n[A]\r\nk1=novo\r\nK2=v2\r\n\r\n[B]\r\nk=vb\r\n\r\n[C]\r\nx=y\r\n");
  EXPECT_EQ(ini.ReadString("b", "K"), "vb");
  EXPECT_EQ(ini.ReadString("b", "none", "def"), "def");
  // "y" is not a number, so the default comes back although the key exists.
  EXPECT_EQ(ini.ReadInteger("C", "x", 7), 7);
  EXPECT_TRUE(ini.ValueExists("A", "k2"));
  ini.DeleteKey("A", "k2");
  EXPECT_FALSE(ini.ValueExists("A", "k2"));
}

}  // namespace
}  // namespace quinvo::core
