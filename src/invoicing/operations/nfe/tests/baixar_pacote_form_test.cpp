// The support-package download against a loopback file store: the schema
// package checked against its digest and unpacked beside its folder, the
// failures listed by package name, and nothing kept of a bad package.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "invoicing/operations/nfe/forms/baixar_pacote_nfe_form.h"
#include "invoicing/operations/nfe/tests/ops_fixture.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/net/testing/mock_server.h"
#include "platform/os/zip_archive.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::operations::test {
namespace {

using ui::testing::ScriptedDialogs;

std::string Sha256(const std::string& d) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  EVP_Digest(d.data(), d.size(), md, &n, EVP_sha256(), nullptr);
  std::string out;
  for (unsigned i = 0; i < n; ++i) {
    char b[3];
    std::snprintf(b, sizeof b, "%02x", md[i]);
    out += b;
  }
  return out;
}

std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class PacotesNFe : public ::testing::Test {
 protected:
  void SetUp() override {
    raiz_ = Saida("root") / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(raiz_);
    fs::create_directories(raiz_);
    paths::SetRoot(raiz_);
    respostas_ = raiz_ / "loja";
    fs::create_directories(respostas_);
    auto [cert, key] = net::testing::WriteServerCertificate(raiz_ / "tls");
    const fs::path ca = raiz_ / "tls" / "ca.pem";
    crypto::testing::WriteFile(ca, crypto::testing::TestPki::Shared().ca_pem());
    net::testing::MockOptions o;
    o.cert_file = cert;
    o.key_file = key;
    o.answers_dir = respostas_.string();
    loja_ = std::make_unique<net::testing::MockServer>(o);
    setenv("QUINVO_CFG_ENDERECOREPOSITORIO", loja_->Url("/path").c_str(), 1);
    setenv("QUINVO_CFG_CAREPOSITORIO", ca.c_str(), 1);
    url_ = loja_->Url("/path") + "/Complementos/Schemas/SchemasV400J.zip";
  }
  void TearDown() override {
    loja_.reset();
    for (const char* n : {"QUINVO_CFG_ENDERECOREPOSITORIO", "QUINVO_CFG_CAREPOSITORIO", "QUINVO_CFG_DIGESTOSESPERADOS"})
      unsetenv(n);
    paths::ResetRoot();
  }
  // The package on the store and, when `listado`, its digest in the settings.
  void Publica(const std::string& conteudo, bool listado = true) {
    std::ofstream(respostas_ / "Complementos_Schemas_SchemasV400J.zip", std::ios::binary) << conteudo;
    setenv("QUINVO_CFG_DIGESTOSESPERADOS", ("SchemasV400J.zip=" + (listado ? Sha256(conteudo) : Sha256("outro"))).c_str(),
           1);
  }
  // Made in the test's own root: the tests run side by side.
  std::string Zip(const std::vector<std::pair<std::string, std::string>>& entradas) const {
    const fs::path p = raiz_ / "pacote.zip";
    {
      os::ZipWriter w(p);
      for (const auto& [n, d] : entradas) w.AddData(n, d);
      w.Close();
    }
    return Ler(p);
  }
  // A run of "Download" with the boxes given; the message shown.
  std::string Baixa(bool dlls, bool mingw, bool schemas) {
    ScriptedDialogs s;
    TBaixarPacoteNFeForm1 f(nullptr);
    f.Show();
    f.CheckBox1->SetChecked(dlls);
    f.CheckBox2->SetChecked(mingw);
    f.CheckBox3->SetChecked(schemas);
    f.SpeedButton1Click();
    EXPECT_TRUE(f.SpeedButton1->Enabled());
    EXPECT_EQ(f.Label1->Caption(), "");
    return s.LastText();
  }
  fs::path V400() const { return raiz_ / "Schemas" / "V400"; }

  fs::path raiz_, respostas_;
  std::string url_;
  std::unique_ptr<net::testing::MockServer> loja_;
};

TEST_F(PacotesNFe, TheSchemaPackageIsUnpackedAndOldPackagesGo) {
  fs::create_directories(V400());
  std::ofstream(V400() / "SchemasV400F.zip") << "antigo";
  std::ofstream(V400() / "SchemasV400J.zip.download") << "resto de uma falha";
  std::ofstream(V400() / "nfe_v4.00.xsd") << "velho";
  Publica(Zip({{"nfe_v4.00.xsd", "<xs:schema/>"}, {"tipos/tiposBasico_v4.00.xsd", "<tipos/>"}}));
  EXPECT_EQ(Baixa(false, false, true), "Pacote(s) baixado(s) e descompactado(s) com sucesso!");
  EXPECT_EQ(Ler(V400() / "nfe_v4.00.xsd"), "<xs:schema/>");
  EXPECT_EQ(Ler(V400() / "tipos" / "tiposBasico_v4.00.xsd"), "<tipos/>");
  EXPECT_TRUE(fs::exists(V400() / "SchemasV400J.zip"));
  EXPECT_FALSE(fs::exists(V400() / "SchemasV400F.zip"));
  EXPECT_FALSE(fs::exists(V400() / "SchemasV400J.zip.download"));
  // Nothing is left beside the folder.
  for (const auto& e : fs::directory_iterator(raiz_ / "Schemas")) EXPECT_EQ(e.path().filename(), "V400");
}

TEST_F(PacotesNFe, FailuresAreListedByPackageAndKeepNothing) {
  const std::string zip_valido = Zip({{"nfe_v4.00.xsd", "<xs:schema/>"}});
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::string falha;
  } casos[] = {
      {"404",
       [&] { setenv("QUINVO_CFG_DIGESTOSESPERADOS", ("SchemasV400J.zip=" + Sha256(zip_valido)).c_str(), 1); },
       "Schemas NF-e 4.0: HTTP 404 ao baixar " + url_},
      {"vazio", [&] { Publica(""); }, "Schemas NF-e 4.0: Arquivo recebido vazio: " + url_},
      {"resumo", [&] { Publica(zip_valido, false); },
       "Schemas NF-e 4.0: Arquivo baixado não confere com o resumo SHA-256 esperado: SchemasV400J.zip"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove(respostas_ / "Complementos_Schemas_SchemasV400J.zip");
    c.prepara();
    EXPECT_EQ(Baixa(false, false, true), "Pacotes concluídos: 0\r\nFalhas encontradas:\r\n" + c.falha);
    EXPECT_FALSE(fs::exists(V400() / "SchemasV400J.zip"));
    EXPECT_FALSE(fs::exists(V400() / "SchemasV400J.zip.download"));
    EXPECT_FALSE(fs::exists(V400() / "nfe_v4.00.xsd"));
  }
}

TEST_F(PacotesNFe, AnEntryOutsideTheFolderRefusesThePackageWhole) {
  // An archive with "../x" beside a good entry, as another tool writes it.
  const fs::path z = raiz_ / "fora.zip";
  const std::string cmd = "/usr/bin/python3 -c \"import zipfile; z = zipfile.ZipFile('" + z.string() +
                          "', 'w'); z.writestr('nfe_v4.00.xsd', '<xs:schema/>'); z.writestr('../x', 'fora'); "
                          "z.close()\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Publica(Ler(z));
  const std::string m = Baixa(false, false, true);
  EXPECT_EQ(m.rfind("Pacotes concluídos: 0\r\nFalhas encontradas:\r\nSchemas NF-e 4.0: Arquivo ZIP recusado, entrada ", 0), 0u) << m;
  EXPECT_FALSE(fs::exists(raiz_ / "Schemas" / "x"));
  EXPECT_FALSE(fs::exists(V400() / "nfe_v4.00.xsd"));
}

// A link already in the destination, or on its way, is never followed; an
// archive whose file "x" is also the folder of "x/evil.txt" is refused for
// what it is; and a refused package writes nothing.
TEST_F(PacotesNFe, LinksInTheDestinationAndAFileThatIsAlsoAFolderRefuseThePackageWhole) {
  const std::string prefixo = "Pacotes concluídos: 0\r\nFalhas encontradas:\r\nSchemas NF-e 4.0: ";
  const fs::path fora = raiz_ / "fora";
  fs::create_directories(fora);
  fs::create_directories(V400());
  std::ofstream(V400() / "nfe_v4.00.xsd") << "velho";
  auto so_o_velho = [&] {
    EXPECT_TRUE(fs::is_empty(fora));
    EXPECT_EQ(Ler(V400() / "nfe_v4.00.xsd"), "velho");
    EXPECT_FALSE(fs::exists(V400() / "x"));
    for (const auto& e : fs::directory_iterator(raiz_ / "Schemas")) EXPECT_EQ(e.path().filename(), "V400");
  };

  // "x" and then "x/evil.txt": refused before anything is written.
  Publica(Zip({{"nfe_v4.00.xsd", "<xs:schema/>"}, {"x", "arquivo"}, {"x/evil.txt", "fora"}}));
  EXPECT_EQ(Baixa(false, false, true),
            prefixo + "Arquivo ZIP recusado, entrada \"x/evil.txt\": \"x\" é um arquivo do próprio "
                      "pacote e não pode ser uma pasta");
  so_o_velho();

  // A folder of the destination that is a link.
  fs::create_symlink(fora, V400() / "tipos");
  Publica(Zip({{"nfe_v4.00.xsd", "<xs:schema/>"}, {"tipos/tiposBasico_v4.00.xsd", "<tipos/>"}}));
  EXPECT_EQ(Baixa(false, false, true), prefixo + "Arquivo ZIP recusado, entrada "
                                                 "\"tipos/tiposBasico_v4.00.xsd\": o destino contém um link");
  so_o_velho();
  fs::remove(V400() / "tipos");

  // The destination itself reached through a link: not even the zip lands.
  fs::remove(V400() / "SchemasV400J.zip");
  fs::rename(V400(), raiz_ / "V400.real");
  fs::create_symlink(raiz_ / "V400.real", V400());
  const std::string m = Baixa(false, false, true);
  EXPECT_EQ(m.rfind(prefixo + "O destino do pacote passa por um link: ", 0), 0u) << m;
  EXPECT_EQ(Ler(raiz_ / "V400.real" / "nfe_v4.00.xsd"), "velho");
  EXPECT_FALSE(fs::exists(raiz_ / "V400.real" / "SchemasV400J.zip"));
}

// The store over plain HTTP is refused unless the installation allows it,
// and a package whose digest the program does not hold is not even asked for.
TEST_F(PacotesNFe, PlainHttpAndAnUnlistedPackageAreRefusedBeforeAnyRequest) {
  const std::string prefixo = "Pacotes concluídos: 0\r\nFalhas encontradas:\r\nSchemas NF-e 4.0: ";
  Publica(Zip({{"nfe_v4.00.xsd", "<xs:schema/>"}}));
  unsetenv("QUINVO_CFG_DIGESTOSESPERADOS");
  EXPECT_EQ(Baixa(false, false, true),
            prefixo + "Arquivo sem resumo SHA-256 conhecido em DigestosEsperados: SchemasV400J.zip");
  Publica(Zip({{"nfe_v4.00.xsd", "<xs:schema/>"}}));
  std::string http = url_;
  http.replace(0, http.find("://"), "http");
  std::string base = loja_->Url("/path");
  base.replace(0, base.find("://"), "http");
  setenv("QUINVO_CFG_ENDERECOREPOSITORIO", base.c_str(), 1);
  EXPECT_EQ(Baixa(false, false, true), prefixo + "Endereço sem HTTPS recusado: " + http);
  EXPECT_FALSE(fs::exists(V400() / "nfe_v4.00.xsd"));
  setenv("QUINVO_CFG_PERMITEHTTPREPOSITORIO", "S", 1);
  EXPECT_EQ(Baixa(false, false, true).find("Endereço sem HTTPS recusado"), std::string::npos);
  unsetenv("QUINVO_CFG_PERMITEHTTPREPOSITORIO");
}

TEST_F(PacotesNFe, WindowsLibrariesAreNotOnThisPlatformAndNoBoxAsksForOne) {
  Publica(Zip({{"nfe_v4.00.xsd", "<xs:schema/>"}}));
  EXPECT_EQ(Baixa(true, false, true),
            "Pacotes concluídos: 1\r\nFalhas encontradas:\r\nDLLs Fisc: Recurso não disponível nesta plataforma.");
  EXPECT_EQ(Baixa(false, false, false), "É necessário selecionar um (1) pacote para baixar!");
  ScriptedDialogs s;
  TBaixarPacoteNFeForm1 f(nullptr);
  f.Show();
  // Only the schemas are offered here, at the top of the list.
  EXPECT_FALSE(f.CheckBox1->Visible());
  EXPECT_FALSE(f.CheckBox2->Visible());
  EXPECT_TRUE(ui::testing::CanInteract(f.CheckBox3));
  EXPECT_EQ(f.CheckBox3->Top(), 40);
  const fs::path telas = quinvo::test_output::Folder("screens");
  EXPECT_TRUE(ui::testing::Grab(&f, (telas / "BaixarPacoteNFeForm1.png").string()));
}

}  // namespace
}  // namespace quinvo::invoicing::operations::test
