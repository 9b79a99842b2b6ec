// The CT-e disagreement screen against the loopback CT-e SEFAZ (the event's
// authority and fields, the answers shown) and the schema download against
// a loopback file store (a failure leaves the folder as it was).
// The CT-e component's header goes before any Qt header (see md_comum.h).
#include "cte/component/fisc_cte.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/system/globals.h"
#include "cte/testing/cte_fixture.h"
#include "cte/testing/mock_cte.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/nfe_issue/testing/venda_fixture.h"
#include "invoicing/operations/cte/forms/manifesto_desacordo_cte_form.h"
#include "invoicing/operations/cte/schemas_download.h"
#include "invoicing/operations/testing/file_store.h"
#include "nfe/component/fisc_nfe.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/net/testing/mock_server.h"
#include "platform/os/paths.h"
#include "platform/os/zip_archive.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::operations {
namespace {

namespace fs = std::filesystem;
namespace pki_t = quinvo::crypto::testing;
using ui::testing::ScriptedDialogs;

// Output of these tests goes under one area folder, so the root of each test and the messages kept
// for inspection stay together.
fs::path Saida(const std::string& area) { return quinvo::test_output::Folder("fiscal-ops/" + area); }

// Binary mode keeps the bytes as they are on disk, which the digests computed from this text
// depend on. A file that cannot be opened reads as an empty string.
std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// A text field of a JSON line of the double's log.
std::string Campo(const std::string& linha, const std::string& nome) {
  // The search expects exactly one space after the colon and takes the first match in the line; a
  // field that is absent or not a text gives an empty string.
  const std::string k = "\"" + nome + "\": \"";
  auto p = linha.find(k);
  if (p == std::string::npos) return {};
  std::string out;
  for (p += k.size(); p < linha.size() && linha[p] != '"'; ++p) {
    // A backslash is dropped and the character after it kept, so an escaped quote neither ends the
    // value nor leaves its backslash in it: \"4.00\" comes out as "4.00".
    if (linha[p] == '\\' && p + 1 < linha.size()) ++p;
    out += linha[p];
  }
  return out;
}

// A CT-e key with its check digit.
std::string ChaveCTe(const std::string& base43) {
  // Weights run from 2 to 9 and start again, from the last digit to the first. base43 must hold at
  // least 43 digits, since index 42 is read without a check.
  int peso = 2, soma = 0;
  for (int i = 42; i >= 0; --i) {
    soma += (base43[static_cast<size_t>(i)] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  // For kChave the weighted sum is 431; 431 % 11 is 2, so the digit is 11 - 2 = 9. Remainders 0
  // and 1 would give 11 and 10, which both become 0.
  const int dv = 11 - soma % 11;
  return base43 + std::to_string(dv >= 10 ? 0 : dv);
}
const std::string kChave = ChaveCTe("3526031122233300018157001000000456100000456");

// Each test gets its own root folder, a loopback SEFAZ, a service list that points at it and the
// shared MD_Comum. The steps build on each other: the certificate files come before the server,
// the server before the service list that holds its address, and MD_Comum before its settings.
class DesacordoCTe : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp passes over the test body but not TearDown, so TearDown must cope with a
    // mock that was never created.
    if (!schema_sets::Present()) GTEST_SKIP() << "published schemas missing";
    cte::test::FusosDosEstados();
    // The test's name makes the folder its own; what an earlier run left there is removed first,
    // the request log included.
    raiz_ = Saida("root") / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(raiz_);
    fs::create_directories(raiz_ / "TMP");
    fs::create_directories(raiz_ / "Schemas");
    paths::SetRoot(raiz_);
    const auto& pki = pki_t::TestPki::Shared();
    pki_t::WriteFile(raiz_ / "server.pem", pki.server().cert_pem);
    pki_t::WriteFile(raiz_ / "server.key", pki.server().key_pem);
    pki_t::WriteFile(raiz_ / "ca.pem", pki.ca_pem());
    fs::create_directories(raiz_ / "answers");
    pki_t::WriteFile(raiz_ / "answers" / "scenario.json", "{}");
    mock_ = std::make_unique<cte::test::MockCTe>((raiz_ / "server.pem").string(), (raiz_ / "server.key").string(),
                                                 (raiz_ / "ca.pem").string(), (raiz_ / "answers").string(),
                                                 (raiz_ / "log.jsonl").string());
    std::string ini;
    // Both states are served by the same double under different paths, so the section of a log
    // line tells which state's address the screen used.
    for (const char* uf : {"SP", "MG"}) {
      const std::string base = mock_->Url(std::string("/") + uf);
      ini += std::string("[CTe_") + uf + "_H]\nRecepcaoEvento_4.00=" + base + "/evento\nCTeConsultaProtocolo_4.00=" +
             base + "/consulta\n";
    }
    pki_t::WriteFile(raiz_ / "servicos.ini", ini);
    CriaMD_Comum(nullptr);
    auto& cfg = MD_Comum->FiscCTe1->Configuracoes();
    cfg.WebServices().SetArquivoCA((raiz_ / "ca.pem").string());
    // MG differs from the 35 at the head of kChave on purpose of the checks: a request that
    // reaches SP can only come from the key, and a key of no state must leave MG in place.
    cfg.WebServices().SetUF("MG");
    cfg.Arquivos().SetIniServicos((raiz_ / "servicos.ini").string());
    // The company's certificate in the store of the root folder.
    nfe::TFiscNFe loja;
    invoicing::test::PreparaCertificado(loja);
    // The published schemas are linked, not copied, into the place under the root where the
    // component's schema folder is expected.
    fs::create_directory_symlink(schema_sets::File("cte/v4_0"), raiz_ / "Schemas" / "CTe");
    invoicing::test::Empresa e;
    TextoEmpresa = e.Texto();
  }
  void TearDown() override {
    // The pointer is cleared after the delete because it is a global that the next test's SetUp
    // fills again.
    delete MD_Comum;
    MD_Comum = nullptr;
    mock_.reset();
    TextoEmpresa.clear();
    paths::ResetRoot();
  }
  std::unique_ptr<cte::test::MockCTe> mock_;
  fs::path raiz_;
};

TEST_F(DesacordoCTe, TheEventGoesToTheKeysStateWithItsOrgan) {
  ScriptedDialogs s;
  TManifestoDesacordoCTeForm1 f(nullptr);
  f.Show();
  f.Edit1->SetText(kChave);
  f.Edit2->SetText("SERVICO NAO CONTRATADO NESTES TERMOS");
  f.SpeedButton1Click();
  EXPECT_TRUE(s.Log().empty()) << s.LastText();
  const auto linhas = mock_->Linhas();
  // A fatal check, since the lines below index both entries: first the event, then the query that
  // follows it.
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(Campo(linhas[0], "section"), "SP");
  EXPECT_EQ(Campo(linhas[0], "service"), "evento");
  const std::string msg = Campo(linhas[0], "message");
  EXPECT_NE(msg.find("<cOrgao>35</cOrgao>"), std::string::npos) << msg;
  EXPECT_NE(msg.find("<tpEvento>610110</tpEvento>"), std::string::npos);
  EXPECT_NE(msg.find("<CNPJ>11222333000181</CNPJ>"), std::string::npos);
  EXPECT_NE(msg.find("<xObs>SERVICO NAO CONTRATADO NESTES TERMOS</xObs>"), std::string::npos);
  // The message is checked against the schema as it arrived at the server, not as the form holds
  // it.
  EXPECT_EQ(cte::test::Validar(msg, "eventoCTe_v4.00.xsd"), "");
  std::ofstream(Saida("cte") / "desacordo-eventoCTe.xml", std::ios::binary) << msg;
  std::ofstream(Saida("cte") / "ca.pem") << Ler(raiz_ / "ca.pem");
  EXPECT_EQ(Campo(linhas[1], "service"), "consulta");
  // The memo ends up with the answer to the query, the second request, and not with the event's.
  EXPECT_NE(f.MemoResp->Text().find("retConsSitCTe"), std::string::npos);
  EXPECT_EQ(f.WBResposta->Text(), f.MemoResp->Text());
  EXPECT_TRUE(fs::exists(raiz_ / "TMP" / "XMLCTeTemp.xml"));
  const fs::path telas = quinvo::test_output::Folder("screens");
  EXPECT_TRUE(ui::testing::Grab(&f, (telas / "ManifestoDesacordoCTeForm1.png").string()));
}

TEST_F(DesacordoCTe, AKeyOfNoStateKeepsTheComponentsState) {
  ScriptedDialogs s;
  // The empty handler lets a dialog pass unnoticed; this test looks only at the state and the
  // organ left in the component.
  s.OnUnexpected = [](const std::string&) {};
  TManifestoDesacordoCTeForm1 f(nullptr);
  f.Show();
  std::string chave = kChave;
  // Only the state digits change. The last digit stays 9 although the new sum, 431 - 27 + 63 =
  // 467, would call for 6, so this key does not fit its check digit either.
  chave.replace(0, 2, "99");
  f.Edit1->SetText(chave);
  f.Edit2->SetText("SERVICO NAO CONTRATADO NESTES TERMOS");
  f.SpeedButton1Click();
  EXPECT_EQ(MD_Comum->FiscCTe1->Configuracoes().WebServices().UF(), "MG");
  // The organ is still taken from the key's first two digits, even when they name no state.
  EXPECT_EQ(MD_Comum->FiscCTe1->EventoCTe().Evento.Items(0).InfEvento.cOrgao(), 99);
}

// Lower-case hexadecimal, two characters a byte, so 32 bytes give 64 characters; the third place
// in b is for the terminator.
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

// The folder starts with one loose file and one file in a subfolder. Together they tell a replaced
// folder from an untouched one, and show that a replacement spares subfolders.
class SchemasCTe : public ::testing::Test {
 protected:
  void SetUp() override {
    raiz_ = Saida("root") / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(raiz_);
    paths::SetRoot(raiz_);
    loja_ = std::make_unique<test::LojaDeTeste>(raiz_);
    pasta_ = raiz_ / "Schemas" / "CTe";
    fs::create_directories(pasta_ / "sub");
    std::ofstream(pasta_ / "velho_v3.00.xsd") << "velho";
    std::ofstream(pasta_ / "sub" / "fica.txt") << "fica";
  }
  void TearDown() override {
    loja_.reset();
    paths::ResetRoot();
  }
  // The store's file name is the address path with its slashes turned into underscores. The digest
  // is taken from the same bytes, so a refusal after this call is never due to a digest mismatch.
  // A second call replaces both file and digest.
  void Publica(const std::string& conteudo) {
    std::ofstream(raiz_ / "loja" / "Complementos_SchemasCTe_SchemasCTe.zip", std::ios::binary) << conteudo;
    setenv("QUINVO_CFG_DIGESTOSESPERADOS", ("SchemasCTe.zip=" + Sha256(conteudo)).c_str(), 1);
  }
  std::string Baixa() {
    // Declared before the form, so the script is still there while the form is destroyed.
    ScriptedDialogs s;
    TManifestoDesacordoCTeForm1 f(nullptr);
    f.Show();
    // Through the tool bar's menu.
    EXPECT_EQ(f.MainMenu1->Items()->Items(0)->Caption(), "Ferramentas");
    EXPECT_EQ(f.MainMenu1->Items()->Items(0)->Items(0), f.BaixarSchemas1);
    EXPECT_EQ(f.BaixarSchemas1->Caption(), "Baixar Schemas");
    f.BaixarSchemas1->Click();
    return s.LastText();
  }
  fs::path raiz_, pasta_;
  std::unique_ptr<test::LojaDeTeste> loja_;
};

TEST_F(SchemasCTe, ANotFoundPackageLeavesTheFolderAsItWas) {
  // Without the digest the program holds, nothing is asked of the store.
  EXPECT_EQ(Baixa(), "Não foi possível baixar os Schemas para Desacordo de CTe!\r\rArquivo sem resumo SHA-256 "
                     "conhecido em DigestosEsperados: SchemasCTe.zip");
  // The digest of "x" only gets the run past the missing-digest check; no file is published, so
  // the 404 comes before anything could be compared.
  setenv("QUINVO_CFG_DIGESTOSESPERADOS", ("SchemasCTe.zip=" + Sha256("x")).c_str(), 1);
  const std::string m = Baixa();
  // rfind with position 0 tests for a prefix, leaving the server's own wording after the code
  // open.
  EXPECT_EQ(m.rfind("Não foi possível baixar os Schemas para Desacordo de CTe!\r\rErro HTTP 404: ", 0), 0u) << m;
  EXPECT_TRUE(fs::exists(pasta_ / "velho_v3.00.xsd"));
  EXPECT_FALSE(fs::exists(pasta_ / "SchemasCTe.zip.download"));
}

TEST_F(SchemasCTe, AnEmptyArchiveIsRefusedAndAGoodOneReplacesTheLooseFiles) {
  // An archive with a folder and no file.
  const fs::path z = raiz_ / "vazio.zip";
  const std::string cmd = "/usr/bin/python3 -c \"import zipfile; z = zipfile.ZipFile('" + z.string() +
                          "', 'w'); z.writestr('pasta/', ''); z.close()\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Published with its right digest, the archive passes the checksum and is refused for its
  // contents alone.
  Publica(Ler(z));
  EXPECT_EQ(Baixa(), "Não foi possível baixar os Schemas para Desacordo de CTe!\r\rO arquivo ZIP não contém schemas.");
  EXPECT_TRUE(fs::exists(pasta_ / "velho_v3.00.xsd"));
  {
    os::ZipWriter w(z);
    w.AddData("evPrestDesacordo_v4.00.xsd", "<xs:schema/>");
    w.Close();
  }
  Publica(Ler(z));
  EXPECT_EQ(Baixa(), "Schemas para Desacordo de CTe baixados com sucesso!");
  EXPECT_FALSE(fs::exists(pasta_ / "velho_v3.00.xsd"));
  EXPECT_TRUE(fs::exists(pasta_ / "sub" / "fica.txt"));
  EXPECT_EQ(Ler(pasta_ / "evPrestDesacordo_v4.00.xsd"), "<xs:schema/>");
  EXPECT_TRUE(fs::exists(pasta_ / "SchemasCTe.zip"));
  EXPECT_FALSE(fs::exists(pasta_ / "SchemasCTe.zip.download"));
}

// A link in the folder (or on its way) is never followed: the package is
// refused before anything of the folder changes, and nothing lands where the
// link points.
TEST_F(SchemasCTe, ALinkInTheFolderRefusesThePackageAndNothingLandsOutside) {
  const fs::path fora = raiz_ / "fora";
  fs::create_directories(fora);
  // The real subfolder has to go before a link can take its name.
  fs::remove_all(pasta_ / "sub");
  fs::create_symlink(fora, pasta_ / "sub");
  const fs::path z = raiz_ / "pacote.zip";
  {
    os::ZipWriter w(z);
    // The harmless entry stands first in the archive, so its absence afterwards shows that all
    // entries are checked before any is written.
    w.AddData("evPrestDesacordo_v4.00.xsd", "<xs:schema/>");
    w.AddData("sub/evil.txt", "fora");
    w.Close();
  }
  Publica(Ler(z));
  EXPECT_EQ(Baixa(), "Não foi possível baixar os Schemas para Desacordo de CTe!\r\rArquivo ZIP "
                     "recusado, entrada \"sub/evil.txt\": o destino contém um link");
  EXPECT_TRUE(fs::is_empty(fora));
  EXPECT_TRUE(fs::exists(pasta_ / "velho_v3.00.xsd"));
  EXPECT_FALSE(fs::exists(pasta_ / "evPrestDesacordo_v4.00.xsd"));
  EXPECT_FALSE(fs::exists(pasta_ / "SchemasCTe.zip"));
  // CTe being the only name here shows that no working folder is left beside it.
  for (const auto& e : fs::directory_iterator(raiz_ / "Schemas")) EXPECT_EQ(e.path().filename(), "CTe");

  // The folder itself reached through a link.
  fs::remove(pasta_ / "sub");
  fs::rename(raiz_ / "Schemas", raiz_ / "Schemas.real");
  fs::create_symlink(raiz_ / "Schemas.real", raiz_ / "Schemas");
  const std::string m = Baixa();
  const std::string inicio = "Não foi possível baixar os Schemas para Desacordo de CTe!\r\rO destino do pacote passa "
                             "por um link: ";
  EXPECT_EQ(m.rfind(inicio, 0), 0u) << m;
  // Compared as paths after normalising, so the spelling of the separators does not matter; the
  // message names the link, not the folder below it.
  EXPECT_EQ(fs::path(m.substr(inicio.size())), fs::path(raiz_ / "Schemas").lexically_normal()) << m;
  EXPECT_FALSE(fs::exists(raiz_ / "Schemas.real" / "CTe" / "evPrestDesacordo_v4.00.xsd"));
  EXPECT_TRUE(fs::exists(raiz_ / "Schemas.real" / "CTe" / "velho_v3.00.xsd"));
}

// The store over plain HTTP is refused unless the installation allows it.
TEST_F(SchemasCTe, PlainHttpIsRefusedUnlessAllowed) {
  Publica("qualquer");  // nothing is asked of the store
  std::string base = std::getenv("QUINVO_CFG_ENDERECOREPOSITORIO");
  // Only the scheme before "://" is replaced, so host and port stay the same. The variable must be
  // set by now, as a string cannot be built from a null pointer.
  base.replace(0, base.find("://"), "http");
  setenv("QUINVO_CFG_ENDERECOREPOSITORIO", base.c_str(), 1);
  EXPECT_EQ(Baixa(), "Não foi possível baixar os Schemas para Desacordo de CTe!\r\rEndereço sem HTTPS recusado: " +
                         base + "/Complementos/SchemasCTe/SchemasCTe.zip");
  EXPECT_TRUE(fs::exists(pasta_ / "velho_v3.00.xsd"));
  setenv("QUINVO_CFG_PERMITEHTTPREPOSITORIO", "S", 1);
  // Only the refusal's absence is checked: the run may still fail later, "qualquer" being no
  // archive.
  EXPECT_EQ(Baixa().find("Endereço sem HTTPS recusado"), std::string::npos);
  // Environment variables outlive the test, so the permission is withdrawn for those that follow
  // in the same process.
  unsetenv("QUINVO_CFG_PERMITEHTTPREPOSITORIO");
}

}  // namespace
}  // namespace quinvo::invoicing::operations
