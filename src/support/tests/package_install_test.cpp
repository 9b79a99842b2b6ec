// The schema, slip-picture and application packages from the file store:
// each installed whole and checked, or refused leaving what was there.
#include "support/tests/file_store_fixture.h"

#include "core/system/technical_log.h"
#include "platform/net/http_client.h"

namespace quinvo::support {
namespace {

// What the technical log holds so far.
std::string LogTecnico() {
  std::ifstream f(ArquivoLogTecnico());
  return std::string((std::istreambuf_iterator<char>(f)), {});
}

namespace fs = std::filesystem;
using namespace store_testing;

TEST_F(Tabelas, SchemaPackageInstallsOnceIntoItsExistingVersionFolder) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  Central("create table VersaoSchemasNFe (Versao varchar(32), NomeTabela varchar(80))");
  Central("insert into VersaoSchemasNFe values ('v400', 'PL_010.zip')");
  fs::path zip = raiz.Path() / "pacote.zip";
  {
    os::ZipWriter w(zip);
    w.AddData("nfe_v4.00.xsd", "<xs:schema/>");
    w.Close();
  }
  Publica("Schemas_PL_010.zip", Read(zip), "PL_010.zip");
  BaixaSchemasNFe();  // no Schemas folder: nothing
  EXPECT_FALSE(fs::exists(q("Schemas")));
  fs::create_directories(q("Schemas\\v400\\sub"));
  std::ofstream(q("Schemas\\v400\\antigo.xsd")) << "x";
  BaixaSchemasNFe();
  EXPECT_FALSE(fs::exists(q("Schemas\\v400\\antigo.xsd")));
  EXPECT_TRUE(fs::is_directory(q("Schemas\\v400\\sub")));
  EXPECT_EQ(Read(q("Schemas\\v400\\nfe_v4.00.xsd")), "<xs:schema/>");
  EXPECT_TRUE(fs::exists(q("Schemas\\v400\\PL_010.zip")));
  // Installed: left untouched.
  std::ofstream(q("Schemas\\v400\\local.xsd")) << "x";
  const size_t pedidos = Pedidos();
  BaixaSchemasNFe();
  EXPECT_EQ(Pedidos(), pedidos);
  EXPECT_TRUE(fs::exists(q("Schemas\\v400\\local.xsd")));
  // A package missing in the store is reported with its name.
  listados["PL_011.zip"] = Sha256("listado");
  AplicaDigestos();
  Central("update VersaoSchemasNFe set NomeTabela = 'PL_011.zip'");
  BaixaSchemasNFe();
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Falha ao baixar pacote Schemas: PL_011.zip"}));
  // A version naming another folder is no version folder.
  Central("update VersaoSchemasNFe set Versao = '..', NomeTabela = 'PL_010.zip'");
  BaixaSchemasNFe();
  EXPECT_EQ(Pedidos(), pedidos + 1);
}

// A data archive is checked against its listed digest before it lands: a
// changed package is refused by name and nothing of it is unpacked; the
// store is reached over HTTPS only.
TEST_F(Tabelas, ADataArchiveWhoseDigestDiffersIsRefusedAndNothingIsUnpacked) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  Central("create table VersaoSchemasNFe (Versao varchar(32), NomeTabela varchar(80))");
  Central("insert into VersaoSchemasNFe values ('v400', 'PL_010.zip')");
  auto pacote = [&](const std::string& xsd) {
    fs::path zip = raiz.Path() / "pacote.zip";
    os::ZipWriter w(zip);
    w.AddData("nfe_v4.00.xsd", xsd);
    w.Close();
    return Read(zip);
  };
  const std::string listado = pacote("<xs:schema/>");
  Publica("Schemas_PL_010.zip", pacote("<xs:schema>alterado</xs:schema>"));
  listados["PL_010.zip"] = Sha256(listado);
  AplicaDigestos();
  fs::create_directories(q("Schemas\\v400"));
  BaixaSchemasNFe();
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Falha ao baixar pacote Schemas: PL_010.zip"}));
  EXPECT_TRUE(fs::is_empty(q("Schemas\\v400")));
  // BaixaArquivo names the file it refused.
  const fs::path alvo = q("Schemas\\v400\\PL_010.zip");
  EXPECT_EQ(Erro([&] { BaixaArquivo(UrlRepositorio("/Complementos/Schemas/PL_010.zip"), alvo); }),
            "Arquivo baixado não confere com o resumo SHA-256 esperado: PL_010.zip");
  EXPECT_FALSE(fs::exists(alvo));
  // A library without a listed digest is not even asked for.
  const size_t pedidos = Pedidos();
  EXPECT_EQ(Erro([&] { BaixaArquivo(UrlRepositorio("/Complementos/DLL/libxml2.dll"), q("libxml2.dll")); }),
            "Arquivo sem resumo SHA-256 conhecido em DigestosEsperados: libxml2.dll");
  EXPECT_EQ(Pedidos(), pedidos);
  EXPECT_FALSE(fs::exists(q("libxml2.dll")));

  // The listed package installs.
  Publica("Schemas_PL_010.zip", listado, "PL_010.zip");
  BaixaSchemasNFe();
  EXPECT_EQ(Read(q("Schemas\\v400\\nfe_v4.00.xsd")), "<xs:schema/>");

  // Plain HTTP is refused unless the installation allows it; nothing is asked.
  std::string http = store->Url("/path");
  http.replace(0, http.find("://"), "http");
  setenv("QUINVO_CFG_ENDERECOREPOSITORIO", http.c_str(), 1);
  const std::string url = UrlRepositorio("/Complementos/Schemas/PL_010.zip");
  const size_t antes = Pedidos();
  EXPECT_EQ(Erro([&] { BaixaArquivo(url, q("PL_010.zip")); }), "Endereço sem HTTPS recusado: " + url);
  EXPECT_EQ(Erro([&] { BaixaAplicativo("atualizador"); }),
            "Endereço sem HTTPS recusado: " + UrlRepositorio("/Complementos/Aplicativos/atualizador"));
  EXPECT_EQ(Pedidos(), antes);
  setenv("QUINVO_CFG_PERMITEHTTPREPOSITORIO", "S", 1);
  EXPECT_NE(Erro([&] { BaixaArquivo(url, q("PL_010.zip")); }), "Endereço sem HTTPS recusado: " + url);
  unsetenv("QUINVO_CFG_PERMITEHTTPREPOSITORIO");
}

// Requests the store got for paths holding `trecho`.
size_t PedidosDe(net::testing::MockServer& store, const std::string& trecho) {
  size_t n = 0;
  for (const std::string& l : store.LogLines()) n += l.find(trecho) != std::string::npos;
  return n;
}

// The files below a folder, with their contents; links shown as such.
std::map<std::string, std::string> Conteudo(const fs::path& pasta) {
  std::map<std::string, std::string> out;
  for (fs::recursive_directory_iterator it(pasta), fim; it != fim; ++it) {
    const std::string nome = it->path().lexically_relative(pasta).generic_string();
    if (it->is_symlink()) out[nome] = "-> link";
    else if (it->is_regular_file()) out[nome] = Read(it->path());
  }
  return out;
}

std::string Pacote(const fs::path& arquivo, const std::vector<std::pair<std::string, std::string>>& entradas) {
  os::ZipWriter w(arquivo);
  for (const auto& [n, c] : entradas) w.AddData(n, c);
  w.Close();
  return Read(arquivo);
}

// A schema update that fails, whatever the reason, leaves the installed
// schemas as they were (the former package's mark included), leaves nothing
// of its own behind and shows the package's failure message.
TEST_F(Tabelas, AFailedSchemaUpdateKeepsTheInstalledSchemasAndShowsItsMessage) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  Central("create table VersaoSchemasNFe (Versao varchar(32), NomeTabela varchar(80))");
  Central("insert into VersaoSchemasNFe values ('v400', 'PL_010.zip')");
  fs::create_directories(q("Schemas\\v400\\sub"));
  std::ofstream(q("Schemas\\v400\\PL_009.zip")) << "pacote anterior";
  std::ofstream(q("Schemas\\v400\\nfe_v4.00.xsd")) << "instalado";
  std::ofstream(q("Schemas\\v400\\sub\\tipos.xsd")) << "instalado";
  const auto instalado = Conteudo(q("Schemas"));
  const std::string bom = Pacote(raiz.Path() / "bom.zip", {{"nfe_v4.00.xsd", "<xs:schema/>"}});
  const std::string url = UrlRepositorio("/Complementos/Schemas/PL_010.zip");
  struct Caso {
    const char* nome;
    std::string publicado;  // empty: not in the store
    std::string listado;    // the bytes whose digest the installation lists
    std::string motivo;
  };
  const std::vector<Caso> casos = {
      {"missing in the store", "", bom, "HTTP 404 ao baixar " + url},
      {"tampered", Pacote(raiz.Path() / "x.zip", {{"nfe_v4.00.xsd", "<xs:schema>alterado</xs:schema>"}}), bom,
       "Arquivo baixado não confere com o resumo SHA-256 esperado: PL_010.zip"},
      {"no archive", "isto não é um zip", "isto não é um zip", "Arquivo ZIP inválido: "},
      {"no file in it", Pacote(raiz.Path() / "y.zip", {{"pasta/", ""}}), Read(raiz.Path() / "y.zip"),
       "O pacote ZIP não contém arquivos."},
      {"an entry out of the folder", Pacote(raiz.Path() / "z.zip", {{"nfe_v4.00.xsd", "x"}}), "",
       "Arquivo ZIP recusado, entrada \"../fora.xsd\""},
  };
  for (Caso c : casos) {
    SCOPED_TRACE(c.nome);
    dialogs.ClearLog();
    fs::remove(respostas / "Complementos_Schemas_PL_010.zip");
    if (std::string(c.nome) == "an entry out of the folder") {
      // libzip writes what the program's writer refuses.
      int err = 0;
      zip_t* za = zip_open((raiz.Path() / "z.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
      ASSERT_NE(za, nullptr);
      static const char kDados[] = "fora";
      zip_file_add(za, "../fora.xsd", zip_source_buffer(za, kDados, 4, 0), 0);
      zip_file_add(za, "nfe_v4.00.xsd", zip_source_buffer(za, kDados, 4, 0), 0);
      ASSERT_EQ(zip_close(za), 0);
      c.publicado = c.listado = Read(raiz.Path() / "z.zip");
    }
    if (!c.publicado.empty()) Publica("Schemas_PL_010.zip", c.publicado);
    listados["PL_010.zip"] = Sha256(c.listado);
    AplicaDigestos();
    BaixaSchemasNFe();
    EXPECT_EQ(Conteudo(q("Schemas")), instalado);
    EXPECT_FALSE(fs::exists(q("fora.xsd")));
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    // The message names the package, nothing more; the reason is in what
    // the installation of the package raises.
    EXPECT_EQ(dialogs.Texts()[0], "Falha ao baixar pacote Schemas: PL_010.zip");
    const std::string erro = Erro([&] { InstalaPacote(url, q("Schemas\\v400"), "PL_010.zip"); });
    EXPECT_EQ(erro.rfind(c.motivo, 0), 0u) << erro;
    EXPECT_EQ(Conteudo(q("Schemas")), instalado);
  }
  // The listed package then replaces the loose schemas; the sub-folder stays.
  Publica("Schemas_PL_010.zip", bom, "PL_010.zip");
  BaixaSchemasNFe();
  EXPECT_EQ(Conteudo(q("Schemas")), (std::map<std::string, std::string>{{"v400/PL_010.zip", bom},
                                                                        {"v400/nfe_v4.00.xsd", "<xs:schema/>"},
                                                                        {"v400/sub/tipos.xsd", "instalado"}}));
}

// A link planted as the schema folder, or as a file in it, pointing at
// another folder's files: the update writes and removes nothing there.
TEST_F(Tabelas, TheSchemaUpdateWritesNothingThroughALink) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  Central("create table VersaoSchemasNFe (Versao varchar(32), NomeTabela varchar(80))");
  Central("insert into VersaoSchemasNFe values ('v400', 'PL_010.zip')");
  Publica("Schemas_PL_010.zip", Pacote(raiz.Path() / "p.zip", {{"nfe_v4.00.xsd", "<xs:schema/>"}}), "PL_010.zip");
  const fs::path outra = raiz.Path() / "outra";
  fs::create_directories(outra);
  std::ofstream(outra / "nfe_v4.00.xsd") << "alheio";
  std::ofstream(outra / "proprio.txt") << "alheio";
  fs::create_directories(q("Schemas"));
  fs::create_directory_symlink(outra, q("Schemas\\v400"));
  BaixaSchemasNFe();
  EXPECT_EQ(Conteudo(outra), (std::map<std::string, std::string>{{"nfe_v4.00.xsd", "alheio"}, {"proprio.txt", "alheio"}}));
  EXPECT_EQ(dialogs.LastText(), "Falha ao baixar pacote Schemas: PL_010.zip");
  EXPECT_EQ(PedidosDe(*store, "PL_010"), 0u);

  // The folder is real, one of its schemas a link to the other folder's file.
  fs::remove(q("Schemas\\v400"));
  fs::create_directories(q("Schemas\\v400"));
  std::ofstream(q("Schemas\\v400\\antigo.xsd")) << "instalado";
  fs::create_symlink(outra / "nfe_v4.00.xsd", q("Schemas\\v400\\nfe_v4.00.xsd"));
  BaixaSchemasNFe();
  EXPECT_EQ(Read(outra / "nfe_v4.00.xsd"), "alheio");
  EXPECT_EQ(Read(q("Schemas\\v400\\antigo.xsd")), "instalado");
  EXPECT_FALSE(fs::exists(q("Schemas\\v400\\PL_010.zip")));
  EXPECT_EQ(dialogs.LastText(), "Falha ao baixar pacote Schemas: PL_010.zip");
}


TEST_F(Repositorio, SupportFilesFetchWhatIsMissingAndOnlyCheckedPrograms) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  setenv("QUINVO_CFG_PROGRAMABACKUPQUINVO", "backup-quinvo", 1);
  setenv("QUINVO_CFG_PROGRAMAFTPQUINVO", "ftp-quinvo", 1);
  setenv("QUINVO_CFG_PROGRAMARUSTDESK", "rustdesk", 1);
  setenv("QUINVO_CFG_PROGRAMASUPREMO", "supremo", 1);
  fs::path zip = raiz.Path() / "boletos.zip";
  {
    os::ZipWriter w(zip);
    w.AddData("001.bmp", "BM1");
    w.Close();
  }
  Publica("ImagensBoletosBMP.zip", Read(zip), "ImagensBoletosBMP.zip");
  Publica("Aplicativos_backup-quinvo", "backup");
  Publica("Aplicativos_ftp-quinvo", "ftp adulterado");
  Publica("Aplicativos_rustdesk", "rustdesk");
  // Programs are checked whatever their names; the FTP program's digest is
  // another file's, so it must not land.
  Digestos(("backup-quinvo=" + Sha256("backup") + ";ftp-quinvo=" + Sha256("ftp") + ";rustdesk=" + Sha256("rustdesk"))
             );
  fs::create_directories(q("EXE"));
  std::ofstream(q("EXE\\rustdesk")).close();  // empty: fetched again
  std::ofstream(q("EXE\\supremo")) << "instalado";  // present: kept

  // The fiscal module is freed before and created afresh after.
  new TComponent(CriaMD_Comum(nullptr), "Marca");
  BaixaArquivosSuporte(false);
  ASSERT_NE(MD_Comum, nullptr);
  EXPECT_EQ(MD_Comum->FindComponent("Marca"), nullptr);

  EXPECT_EQ(Read(q("Imagens Boletos\\001.bmp")), "BM1");
  EXPECT_TRUE(fs::exists(q("Imagens Boletos\\ImagensBoletosBMP.zip")));
  EXPECT_EQ(Read(q("backup-quinvo")), "backup");
  EXPECT_FALSE(fs::exists(q("ftp-quinvo")));
  EXPECT_EQ(Read(q("EXE\\rustdesk")), "rustdesk");
  EXPECT_EQ(Read(q("EXE\\supremo")), "instalado");
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Falha ao baixar FTPQuinvo.exe"}));
  // On this platform the Windows client libraries are no rows.
  for (const char* w : {"Firebird", "SQLite", "DLL", "MDFe"}) EXPECT_EQ(PedidosDe(*store, w), 0u) << w;

  // Only the failed row is tried again; once all is there nothing is asked.
  Publica("Aplicativos_ftp-quinvo", "ftp");
  size_t pedidos = Pedidos();
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Pedidos(), pedidos + 1);
  EXPECT_EQ(Read(q("ftp-quinvo")), "ftp");
  pedidos = Pedidos();
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Pedidos(), pedidos);
  EXPECT_EQ(dialogs.Texts().size(), 1u);

  // A program name from the setting is one plain name or nothing.
  setenv("QUINVO_CFG_PROGRAMAFTPQUINVO", "../fora", 1);
  fs::remove(q("ftp-quinvo"));
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Pedidos(), pedidos);
  delete MD_Comum;
}

TEST_F(Repositorio, WindowsLibrariesFollowTheirSizeAndTheOpenSslGroup) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  auto escreve = [&](const std::string& rel, const std::string& conteudo) {
    fs::create_directories(q(rel).parent_path());
    std::ofstream(q(rel), std::ios::binary) << conteudo;
  };
  escreve("msvcr120.dll", "");
  escreve("libeay32.dll", "antigo");
  escreve("ssleay32.dll", "antigo");
  escreve("libxml2.dll", std::string(1141248, 'x'));  // the listed size: kept
  escreve("libxslt.dll", "curto");                     // another size: replaced
  Publica("DLL_msvcr120.dll", "crt");
  Publica("DLL_libeay32.dll", "eay");
  Publica("DLL_ssleay32.dll", "ssl");
  Publica("DLL_libxslt.dll", "xslt");
  Digestos(("msvcr120.dll=" + Sha256("crt") + ";libeay32.dll=" + Sha256("eay") + ";ssleay32.dll=" + Sha256("ssl") +
          ";libxslt.dll=" + Sha256("xslt") + ";libiconv.dll=" + Sha256("iconv"))
             );
  BaixaArquivosSuporte(true);
  EXPECT_EQ(Read(q("msvcr120.dll")), "crt");
  EXPECT_EQ(Read(q("libeay32.dll")), "eay");
  EXPECT_EQ(Read(q("ssleay32.dll")), "ssl");
  EXPECT_EQ(Read(q("libxslt.dll")), "xslt");
  EXPECT_EQ(PedidosDe(*store, "libxml2"), 0u);
  // A 404 shows the row's message; these rows add the error's text.
  const std::string url = UrlRepositorio("/Complementos/DLL/libiconv.dll");
  EXPECT_TRUE(dialogs.Shown("Falha ao baixar libiconv.dll\r\rHTTP 404 ao baixar " + url));
  EXPECT_TRUE(dialogs.Shown("Falha ao baixar DLL_MinGW.zip"));  // no digest listed: not even asked for
  EXPECT_EQ(PedidosDe(*store, "DLL_MinGW.zip"), 0u);
  // A healthy msvcr120.dll leaves its companions alone, even a missing one.
  fs::remove(q("libeay32.dll"));
  const size_t antes = PedidosDe(*store, "eay32");
  BaixaArquivosSuporte(true);
  EXPECT_EQ(PedidosDe(*store, "eay32"), antes);
  EXPECT_FALSE(fs::exists(q("libeay32.dll")));
  // A missing msvcr120.dll brings back only the companions that are missing.
  fs::remove(q("msvcr120.dll"));
  BaixaArquivosSuporte(true);
  EXPECT_EQ(Read(q("msvcr120.dll")), "crt");
  EXPECT_EQ(Read(q("libeay32.dll")), "eay");
  EXPECT_EQ(PedidosDe(*store, "ssleay32"), 1u);
  delete MD_Comum;
}

TEST_F(Repositorio, MdfeSchemasInstallOnlyIntoTheirExistingFolder) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  PublicaSchemasMDFe();
  BaixaArquivosSuporte(false);
  EXPECT_EQ(PedidosDe(*store, "SchemasMDFe"), 0u);
  fs::create_directories(q("Schemas\\MDFe\\v300\\sub"));
  std::ofstream(q("Schemas\\MDFe\\v300\\SchemasMDSet300.zip")) << "velho";
  std::ofstream(q("Schemas\\MDFe\\v300\\antigo.xsd")) << "velho";
  BaixaArquivosSuporte(false);
  EXPECT_FALSE(fs::exists(q("Schemas\\MDFe\\v300\\antigo.xsd")));
  EXPECT_FALSE(fs::exists(q("Schemas\\MDFe\\v300\\SchemasMDSet300.zip")));
  EXPECT_TRUE(fs::is_directory(q("Schemas\\MDFe\\v300\\sub")));
  EXPECT_EQ(Read(q("Schemas\\MDFe\\v300\\mdfe_v3.00.xsd")), "<xs:schema/>");
  const size_t pedidos = PedidosDe(*store, "SchemasMDFe");
  BaixaArquivosSuporte(false);
  EXPECT_EQ(PedidosDe(*store, "SchemasMDFe"), pedidos);
  for (const std::string& t : dialogs.Texts()) EXPECT_EQ(t.find("SchemasMDFev301.zip"), std::string::npos) << t;
  delete MD_Comum;
}

// A failed MDF-e schema update keeps the schemas in place and says why.
TEST_F(Repositorio, AFailedMdfeSchemaUpdateKeepsTheInstalledSchemas) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  fs::create_directories(q("Schemas\\MDFe\\v300"));
  std::ofstream(q("Schemas\\MDFe\\v300\\mdfe_v3.00.xsd")) << "instalado";
  listados["SchemasMDFev301.zip"] = Sha256("listado");
  AplicaDigestos();
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Read(q("Schemas\\MDFe\\v300\\mdfe_v3.00.xsd")), "instalado");
  // The message alone; the reason is in the technical log.
  EXPECT_EQ(dialogs.LastText(), "Falha ao baixar SchemasMDFev301.zip");
  EXPECT_NE(LogTecnico().find("Falha ao baixar SchemasMDFev301.zip: HTTP 404"), std::string::npos) << LogTecnico();
  // Downloaded and checked, but no archive: it fails unpacking.
  Publica("SchemasMDFe_SchemasMDFev301.zip", "listado");
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Conteudo(q("Schemas")), (std::map<std::string, std::string>{{"MDFe/v300/mdfe_v3.00.xsd", "instalado"}}));
  EXPECT_EQ(dialogs.LastText(), "Falha ao descompactar SchemasMDFev301.zip");
  EXPECT_NE(LogTecnico().find("Falha ao descompactar SchemasMDFev301.zip: Arquivo ZIP inválido"), std::string::npos)
      << LogTecnico();
  delete MD_Comum;
}

// The bank slip pictures' folder, or a picture in it, planted as a link to
// another folder: nothing is written nor removed there.
TEST_F(Repositorio, TheSlipPicturesPackageWritesNothingThroughALink) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  Publica("ImagensBoletosBMP.zip", Pacote(raiz.Path() / "b.zip", {{"001.bmp", "BM1"}}), "ImagensBoletosBMP.zip");
  const fs::path outra = raiz.Path() / "outra";
  fs::create_directories(outra);
  std::ofstream(outra / "001.bmp") << "alheio";
  fs::create_directories(q(""));
  fs::create_directory_symlink(outra, q("Imagens Boletos"));
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Conteudo(outra), (std::map<std::string, std::string>{{"001.bmp", "alheio"}}));
  EXPECT_TRUE(dialogs.Shown("Falha ao baixar ImagensBoletosBMP.zip")) << dialogs.LastText();
  EXPECT_NE(LogTecnico().find("Falha ao baixar ImagensBoletosBMP.zip: O destino do pacote passa por um link: " +
                              q("Imagens Boletos").string()),
            std::string::npos)
      << LogTecnico();
  EXPECT_EQ(PedidosDe(*store, "ImagensBoletosBMP"), 0u);

  fs::remove(q("Imagens Boletos"));
  fs::create_directories(q("Imagens Boletos"));
  fs::create_symlink(outra / "001.bmp", q("Imagens Boletos\\001.bmp"));
  dialogs.ClearLog();
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Read(outra / "001.bmp"), "alheio");
  bool avisou = false;
  for (const std::string& t : dialogs.Texts())
    avisou |= t == "Falha ao descompactar ImagensBoletosBMP.zip";
  EXPECT_TRUE(avisou) << dialogs.LastText();
  delete MD_Comum;
}

// A picture package that does not unpack is not taken as installed: the
// next start fetches it again, and a good one then lands.
TEST_F(Repositorio, ASlipPicturesPackageThatFailsToUnpackIsFetchedAgainNextTime) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  Publica("ImagensBoletosBMP.zip", "isto nao e um zip", "ImagensBoletosBMP.zip");
  BaixaArquivosSuporte(false);
  EXPECT_TRUE(dialogs.Shown("Falha ao descompactar ImagensBoletosBMP.zip")) << dialogs.LastText();
  EXPECT_FALSE(fs::exists(q("Imagens Boletos\\ImagensBoletosBMP.zip")));
  const size_t pedidos = PedidosDe(*store, "ImagensBoletosBMP");
  EXPECT_GT(pedidos, 0u);
  Publica("ImagensBoletosBMP.zip", Pacote(raiz.Path() / "b.zip", {{"001.bmp", "BM1"}}), "ImagensBoletosBMP.zip");
  BaixaArquivosSuporte(false);
  EXPECT_GT(PedidosDe(*store, "ImagensBoletosBMP"), pedidos);
  EXPECT_EQ(Read(q("Imagens Boletos\\001.bmp")), "BM1");
  EXPECT_TRUE(fs::exists(q("Imagens Boletos\\ImagensBoletosBMP.zip")));
  delete MD_Comum;
}

// The folders of the report models, the pictures and the support programs
// planted as links to another folder: nothing is written nor deleted there,
// nothing is asked of the store, and the user is told why.
struct CasoLinkEscritor {
  const char* nome;
  const char* link;          // below C:\Quinvo\, made a link to the other folder
  const char* alheio;        // the other folder's own file
  void (*escreve)();
  const char* aviso;         // the start of the message
  const char* pedido;        // what the writer would fetch into the folder
  bool razao_no_log = false; // the message alone, the reason in the technical log
};

class WriterFolderLink : public Repositorio, public ::testing::WithParamInterface<CasoLinkEscritor> {};

TEST_P(WriterFolderLink, NothingIsWrittenNorDeletedThroughIt) {
  const CasoLinkEscritor caso = GetParam();
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  Publica("FastReport_DANFeRetrato_Basic.fr3", "modelo", "DANFeRetrato_Basic.fr3");
  Publica("InicioQuinv3.png", "png", "InicioQuinv3.png");
  Publica("Aplicativos_BackupQuinvo.exe", "programa", "BackupQuinvo.exe");
  Publica("Aplicativos_rustdesk_13.8.exe", "programa", "rustdesk_13.8.exe");
  const fs::path outra = raiz.Path() / "outra";
  fs::create_directories(outra);
  std::ofstream(outra / caso.alheio) << "alheio";
  const fs::path link = q(caso.link);
  fs::create_directories(link.parent_path());
  fs::create_directory_symlink(outra, link);
  caso.escreve();
  EXPECT_EQ(Conteudo(outra), (std::map<std::string, std::string>{{caso.alheio, "alheio"}}));
  EXPECT_EQ(PedidosDe(*store, caso.pedido), 0u);
  bool avisou = false;
  for (const std::string& t : dialogs.Texts())
    avisou |= caso.razao_no_log ? t == caso.aviso
                                : t.rfind(std::string(caso.aviso) + "\r\rO destino do pacote passa por um link: ", 0) == 0;
  EXPECT_TRUE(avisou) << dialogs.LastText();
  if (caso.razao_no_log)
    EXPECT_NE(LogTecnico().find(std::string(caso.aviso) + ": O destino do pacote passa por um link: "), std::string::npos)
        << LogTecnico();
  delete MD_Comum;
  MD_Comum = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Links, WriterFolderLink,
    ::testing::Values(
        CasoLinkEscritor{"ReportModels", "NFe", "outro.fr3", [] { BaixaModelosFastReport(); },
                         "Falha ao baixar arquivos do FastReport!", "FastReport"},
        // The start picture would replace (delete) the older one.
        CasoLinkEscritor{"Pictures", "Imagens", "InicioQuinv2.jpg", [] { BaixaImagens(); },
                         "Falha ao baixar as imagens!", "InicioQuinv3"},
        CasoLinkEscritor{"SupportPrograms", "EXE", "outro.txt", [] { BaixaArquivosSuporte(false); },
                         "Falha ao baixar rustdesk_13.8.exe", "rustdesk", true}),
    [](const ::testing::TestParamInfo<CasoLinkEscritor>& i) { return std::string(i.param.nome); });

// A link planted on the way to the MDF-e schema folder (the folder itself or
// the one above it) pointing at another folder: the start-up neither empties
// nor fills that folder, asks nothing of the store and says why.
struct CasoLinkMDFe {
  const char* nome;
  const char* link;     // below C:\Quinvo\, made a link to the other folder
  const char* alheio;   // the other folder's own file (that the start-up would delete)
};

class MdfeSchemaLink : public Repositorio, public ::testing::WithParamInterface<CasoLinkMDFe> {};

TEST_P(MdfeSchemaLink, TheStartUpWritesAndRemovesNothingThroughIt) {
  const CasoLinkMDFe caso = GetParam();
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  PublicaSchemasMDFe();
  const fs::path outra = raiz.Path() / "outra";
  fs::create_directories(outra / "v300");
  std::ofstream(outra / caso.alheio) << "alheio";
  const fs::path link = q(caso.link);
  fs::create_directories(link.parent_path());
  fs::create_directory_symlink(std::string(caso.link).find("v300") != std::string::npos ? outra / "v300" : outra, link);
  ASSERT_TRUE(fs::is_directory(q("Schemas\\MDFe\\v300")));
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Read(outra / caso.alheio), "alheio") << "a file of the other folder was removed";
  EXPECT_FALSE(fs::exists(outra / "v300" / "mdfe_v3.00.xsd"));
  EXPECT_FALSE(fs::exists(outra / "v300" / "SchemasMDFev301.zip"));
  EXPECT_EQ(PedidosDe(*store, "SchemasMDFe"), 0u);
  bool avisou = false;
  for (const std::string& t : dialogs.Texts()) avisou |= t == "Falha ao baixar SchemasMDFev301.zip";
  EXPECT_TRUE(avisou) << dialogs.LastText();
  EXPECT_NE(LogTecnico().find("Falha ao baixar SchemasMDFev301.zip: O destino do pacote passa por um link: "),
            std::string::npos)
      << LogTecnico();
  delete MD_Comum;
}

INSTANTIATE_TEST_SUITE_P(
    Links, MdfeSchemaLink,
    ::testing::Values(CasoLinkMDFe{"TheFolderItself", "Schemas\\MDFe\\v300", "v300/alheio.xsd"},
                      CasoLinkMDFe{"TheFolderAbove", "Schemas\\MDFe", "v300/alheio.xsd"}),
    [](const ::testing::TestParamInfo<CasoLinkMDFe>& i) { return std::string(i.param.nome); });

TEST_F(Repositorio, ApplicationDownloadRaisesItsOwnMessagesAndAlwaysChecks) {
  const fs::path alvo = paths::Resolve("C:\\Quinvo\\atualizador");
  fs::create_directories(alvo.parent_path());
  auto arquivos = [&] {
    std::set<fs::path> a;
    for (const auto& e : fs::directory_iterator(alvo.parent_path()))
      if (e.is_regular_file() && e.path() != alvo && e.path() != log) a.insert(e.path());
    return a;
  };
  const auto antes = arquivos();
  EXPECT_EQ(Erro([] { BaixaAplicativo("atualizador"); }), "HTTP 404 - Not Found");
  Publica("Aplicativos_atualizador", "");
  EXPECT_EQ(Erro([] { BaixaAplicativo("atualizador"); }), "O arquivo recebido esta vazio: atualizador");
  Publica("Aplicativos_atualizador", "novo");
  // No extension and no digest listed: still checked, nothing lands.
  fs::create_directories(alvo.parent_path());
  std::ofstream(alvo) << "velho";
  EXPECT_NE(Erro([] { BaixaAplicativo("atualizador"); }), "");
  EXPECT_EQ(Read(alvo), "velho");
  Digestos(("atualizador=" + Sha256("novo")));
  BaixaAplicativo("atualizador");
  EXPECT_EQ(Read(alvo), "novo");
  EXPECT_NE(Erro([] { BaixaAplicativo("../atualizador"); }), "");
  EXPECT_EQ(arquivos(), antes);  // no temporary file left

  // No server at the address: the HTTP client's own error, nothing added.
  setenv("QUINVO_CFG_ENDERECOREPOSITORIO", "https://127.0.0.1:9", 1);
  net::HttpRequest pedido;
  pedido.url = UrlRepositorio("/Complementos/Aplicativos/atualizador");
  pedido.connect_timeout_ms = 15000;
  pedido.timeout_ms = 120000;
  const net::HttpResponse resposta = net::HttpClient().Perform(pedido);
  ASSERT_FALSE(resposta.ok());
  EXPECT_EQ(Erro([] { BaixaAplicativo("atualizador"); }), resposta.error_text);
  EXPECT_EQ(Read(alvo), "novo");
}

}  // namespace
}  // namespace quinvo::support
