/*
 * Checks the settings groups on their own, their forwarding to a facade, and their trips through
 * INI text and files. Most tests build a small owner around a real TDFeSSL and read the facade
 * back after a setter; those without an owner check that values are stored all the same. Tests
 * that touch disk work in a folder of their own, and those that move the program root or change
 * the environment put it back at the end, since both are shared by the whole process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "dfe/config/configuracoes.h"
#include "dfe/codes/legacy_conversions.h"
#include "dfe/dsig/xml_sign_libxml2.h"
#include "platform/crypto/cert_store.h"
#include "platform/crypto/encoding.h"
#include "platform/crypto/secret_box.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/os/paths.h"
#include "platform/base/testing/test_output.h"

namespace fs = std::filesystem;
using namespace quinvo::dfe;
namespace pki_t = quinvo::crypto::testing;

namespace {

// The process number keeps runs at the same time apart, and removing the folder first clears what
// an earlier call left. Two tests using the same name would delete each other's files.
fs::path TestDir(const std::string& name) {
  fs::path d = quinvo::test_output::Folder() / ("dfe_config-" + std::to_string(getpid())) / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Returns the message so that a test can compare it; the fixed text for success lets a missing
// exception show up as a mismatch.
std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

// A minimal owner: a facade (signing through the libxml2 driver, as the
// components do) and a model name.
struct Owner : TDFeConfigOwner {
  Owner() { RegisterLibXml2Signer(); }
  TDFeSSL ssl;
  std::string modelo = "NFe";
  TDFeSSL& SSL() override { return ssl; }
  std::string GetNomeModeloDFe() override { return modelo; }
};

// One call to SetSSLLib sets the three single libraries, and each single setter works the bundle
// out again from the three.
TEST(GeralConf, LibraryBundleAndRecompute) {
  Owner o;
  TConfiguracoes c(&o);
  c.Geral().SetSSLLib(libWinCrypt);
  EXPECT_EQ(c.Geral().SSLCryptLib(), cryWinCrypt);
  EXPECT_EQ(c.Geral().SSLHttpLib(), httpWinHttp);
  EXPECT_EQ(c.Geral().SSLXmlSignLib(), xsLibXml2);
  EXPECT_EQ(o.ssl.SSLCryptLib(), cryWinCrypt);  // forwarded
  EXPECT_EQ(o.ssl.SSLHttpClass().ClassName(), "TDFeHttpWinHttp");
  c.Geral().SetSSLHttpLib(httpWinINet);
  // WinCrypt together with WinINet matches no bundle, hence libCustom; putting WinHttp back
  // restores the match.
  EXPECT_EQ(c.Geral().SSLLib(), libCustom);
  c.Geral().SetSSLHttpLib(httpWinHttp);
  EXPECT_EQ(c.Geral().SSLLib(), libWinCrypt);
  c.Geral().SetSSLCryptLib(cryCNGCrypt);
  EXPECT_EQ(c.Geral().SSLLib(), libCustom);
  EXPECT_THROW(c.Geral().SetSSLLib(libCapicom), EFiscDFeException);
  // The recompute flag comes back after the failure.
  c.Geral().SetSSLCryptLib(cryWinCrypt);
  // The bundle was last custom, so only a fresh computation from the single libraries can give
  // libWinCrypt here.
  EXPECT_EQ(c.Geral().SSLLib(), libWinCrypt);
}

// The setter stores any text and the getter decides: one marker such as %MSG% or %ID% is enough to
// keep the text, and none at all gives the default.
TEST(GeralConf, FormatoAlertaFallsBackToDefault) {
  TConfiguracoes c;
  const std::string def = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  struct Case {
    std::string set, get;
  } cases[] = {{"", def}, {"sem marcadores", def}, {"%MSG%", "%MSG%"}, {"x %ID% y", "x %ID% y"}};
  for (const auto& k : cases) {
    c.Geral().SetFormatoAlerta(k.set);
    EXPECT_EQ(c.Geral().FormatoAlerta(), k.get) << k.set;
  }
}

TEST(WebServicesConf, UfTentativasAndForwarding) {
  Owner o;
  TConfiguracoes c(&o);
  auto& ws = c.WebServices();
  EXPECT_EQ(ws.UF(), "SP");
  EXPECT_EQ(ws.UFCodigo(), 35);
  struct Case {
    const char* uf;
    const char* want;
    int code;
  } cases[] = {{"RS", "RS", 43}, {"rs", "RS", 43}, {"XX", "RS", 43}, {"", "RS", 43}, {"AC", "AC", 12}};
  // The cases share one object and their order matters: "XX" and the empty text are ignored, so
  // they show the RS and 43 left by the row before.
  for (const auto& k : cases) {
    ws.SetUF(k.uf);
    EXPECT_EQ(ws.UF(), k.want) << k.uf;
    EXPECT_EQ(ws.UFCodigo(), k.code) << k.uf;
  }
  // 999 is below the minimum and becomes 1000, while 2500 is kept.
  ws.SetIntervaloTentativas(999);
  EXPECT_EQ(ws.IntervaloTentativas(), 1000u);
  ws.SetIntervaloTentativas(2500);
  EXPECT_EQ(ws.IntervaloTentativas(), 2500u);
  // Anything below 1 gives the default of 5 attempts, not the nearest allowed value.
  for (int t : {0, -3}) {
    ws.SetTentativas(t);
    EXPECT_EQ(ws.Tentativas(), 5);
  }
  ws.SetTimeOut(15000);
  ws.SetTimeOutPorThread(true);
  ws.SetProxyHost("proxy.local");
  ws.SetProxyPass("segredo");
  ws.SetSSLType(LT_TLSv1_3);
  EXPECT_EQ(o.ssl.TimeOut, 15000);
  EXPECT_TRUE(o.ssl.TimeOutPorThread);
  EXPECT_EQ(o.ssl.ProxyHost, "proxy.local");
  EXPECT_EQ(o.ssl.ProxyPass, "segredo");
  EXPECT_EQ(o.ssl.SSLType, LT_TLSv1_3);
  // The environment starts as homologation, code 2. The field is public and has no setter, so the
  // code is worked out when asked for.
  EXPECT_EQ(ws.AmbienteCodigo(), 2);
  ws.Ambiente = taProducao;
  EXPECT_EQ(ws.AmbienteCodigo(), 1);
}

TEST(GeralConf, FormaEmissaoCodigoIsTheTpEmisCode) {
  TConfiguracoes c;
  for (auto [forma, codigo] : {std::pair{teNormal, 1}, {teSCAN, 3}, {teSVCAN, 6}, {teOffLine, 9}}) {
    c.Geral().FormaEmissao = forma;
    EXPECT_EQ(c.Geral().FormaEmissaoCodigo(), codigo);
  }
}

TEST(CertificadosConf, SerialAndPasswordForwarded) {
  Owner o;
  TConfiguracoes c(&o);
  auto& cc = c.Certificados();
  // Blanks go and letters become capitals, in the settings and in the facade alike.
  cc.SetNumeroSerie(" 00 9a bc ");
  EXPECT_EQ(cc.NumeroSerie(), "009ABC");
  EXPECT_EQ(o.ssl.NumeroSerie(), "009ABC");
  cc.SetSenha("abc");
  // Setting the same password again must leave it readable, although it is held in scrambled form.
  cc.SetSenha("abc");
  EXPECT_EQ(cc.Senha(), "abc");
  EXPECT_EQ(o.ssl.Senha(), "abc");
  cc.SetSenha("");
  EXPECT_EQ(cc.Senha(), "");
  cc.SetArquivoPFX("x.pfx");
  EXPECT_EQ(o.ssl.ArquivoPFX(), "x.pfx");
  // Naming a PFX file empties the serial number in the facade; this looks at the facade, not at
  // the settings object.
  EXPECT_TRUE(o.ssl.NumeroSerie().empty());
  // A text other than the stored one is forwarded, even when it normalises to it.
  cc.SetNumeroSerie("009a bc");
  EXPECT_EQ(o.ssl.NumeroSerie(), "009ABC");
}

TEST(ArquivosConf, FolderFlagsAndPath) {
  Owner o;
  TConfiguracoes c(&o);
  auto& a = c.Arquivos();
  // A day folder needs a month folder, so turning the day on turns the month on, and turning the
  // month off turns the day off. The year has no such effect on the month.
  a.SetSepararPorDia(true);
  EXPECT_TRUE(a.SepararPorMes());
  a.SetSepararPorMes(false);
  EXPECT_FALSE(a.SepararPorDia());
  a.SetSepararPorAno(true);
  EXPECT_FALSE(a.SepararPorMes());

  fs::path base = TestDir("paths");
  // For 15 March 2024 the month flag alone gives one folder, 202403; with the year flag it becomes
  // two, 2024/03.
  TDateTime marco = EncodeDateTime(2024, 3, 15);
  struct Case {
    bool ano, mes;
    std::string want;
  } cases[] = {{false, true, "/11222333000181/202403"}, {true, true, "/11222333000181/2024/03"}};
  for (const auto& k : cases) {
    // New settings for each case, because the folder order is filled by the first GetPath and
    // would carry over.
    TConfiguracoes cfg(&o);
    auto& arq = cfg.Arquivos();
    arq.SetPathSalvar(base.string());
    arq.SepararPorCNPJ = true;
    arq.SetSepararPorAno(k.ano);
    arq.SetSepararPorMes(k.mes);
    // The CNPJ is given with its punctuation and the folder has the digits alone.
    std::string dir = arq.GetPath("", "", "11.222.333/0001-81", "", marco);
    EXPECT_EQ(dir, base.string() + k.want);
    EXPECT_TRUE(fs::is_directory(dir));
  }
  // The order stays once filled, and a literal already at the end is not repeated.
  TConfiguracoes cfg(&o);
  auto& arq = cfg.Arquivos();
  arq.SetPathSalvar((base / "x").string());
  arq.SepararPorCNPJ = true;
  arq.AdicionarLiteral = true;
  EXPECT_EQ(arq.GetPath("", "Evento", "11222333000181"), (base / "x").string() + "/11222333000181/Evento");
  // The flag is off now, yet the CNPJ folder still appears, because the order filled by the call
  // above decides. Evento is added after it, since by then the path ends in the CNPJ.
  arq.SepararPorCNPJ = false;
  EXPECT_EQ(arq.GetPath((base / "y" / "Evento").string(), "Evento", "11222333000181"),
            (base / "y" / "Evento").string() + "/11222333000181/Evento");
  // No CNPJ given: the owner's certificate is asked for one, and this owner has none.
  EXPECT_EQ(Erro([&] { arq.GetPath((base / "z").string(), "Evento", "", "", {}, ""); }),
            "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
  // The CNPJ is found before any folder is made, so the failure leaves nothing on disk.
  EXPECT_FALSE(fs::exists(base / "z"));
  // Event downloads: the event's short name is the last folder; a type
  // without one leaves only the trailing delimiter.
  {
    TConfiguracoes ev(&o);
    auto& e = ev.Arquivos();
    e.SetPathSalvar((base / "ev").string());
    e.AdicionarLiteral = true;
    // No download folder is set, so the path starts at PathSalvar, followed by the literal and the
    // event's name.
    const std::string pasta = e.GetPathDownloadEvento(teCancelamento);
    const std::string nome = FiscConversao::TipoEventoToNome(teCancelamento);
    // With an empty name the next check would expect the same path as the nameless event below, so
    // it would no longer tell the two apart.
    ASSERT_FALSE(nome.empty());
    EXPECT_EQ(pasta, (base / "ev").string() + "/Evento/" + nome);
    EXPECT_TRUE(fs::is_directory(pasta));
    EXPECT_EQ(e.GetPathDownloadEvento(teComprEntrega), (base / "ev").string() + "/Evento/");
  }
  // Modelo comes from the owner when not given.
  TConfiguracoes m(&o);
  m.Arquivos().SetPathSalvar(base.string());
  m.Arquivos().SepararPorModelo = true;
  EXPECT_EQ(m.Arquivos().GetPath("", ""), base.string() + "/NFe");
  // Windows-style paths keep their delimiter and resolve under the root.
  quinvo::paths::SetRoot(base / "root");
  TConfiguracoes w(&o);
  w.Arquivos().SetPathSalvar("C:\\Quinvo\\XML");
  w.Arquivos().SepararPorCNPJ = true;
  EXPECT_EQ(w.Arquivos().PathSalvar(), "C:\\Quinvo\\XML\\");
  // The returned text stays in Windows form, while on disk "C:\Quinvo" stands for the root, so the
  // folder is XML/11222333000181 under it.
  EXPECT_EQ(w.Arquivos().GetPath("", "", "11222333000181"), "C:\\Quinvo\\XML\\11222333000181");
  EXPECT_TRUE(fs::is_directory(base / "root" / "XML" / "11222333000181"));
  quinvo::paths::ResetRoot();
}

// Without a CNPJ the folder takes the one of the certificate the facade
// loads; a certificate that cannot be loaded, or a folder that cannot be
// made, stops the caller instead of storing the document somewhere else.
TEST(ArquivosConf, AnEmptyCnpjTakesTheCertificatesAndFolderErrorsReachTheCaller) {
  const auto& pki = pki_t::TestPki::Shared();
  // The file is protected with "1234", so the first case opens it and the second, "errada", does
  // not.
  const auto pfx = pki.Pfx(pki.company(), "1234");
  fs::path base = TestDir("cnpj-certificado");
  struct Case {
    const char* senha;
    bool carrega;
  } cases[] = {{"1234", true}, {"errada", false}};
  for (const auto& k : cases) {
    Owner o;
    TConfiguracoes cfg(&o);
    o.ssl.SetSSLCryptLib(cryWinCrypt);
    // The certificate goes straight to the facade, not through Certificados, so GetPath can only
    // get its CNPJ by asking the owner.
    o.ssl.SetDadosPFX(std::string(pfx.begin(), pfx.end()));
    o.ssl.SetSenha(k.senha);
    auto& arq = cfg.Arquivos();
    // The password doubles as the folder name, giving each case a folder whose absence can be
    // checked.
    arq.SetPathSalvar((base / k.senha).string());
    arq.SepararPorCNPJ = true;
    if (k.carrega) {
      EXPECT_EQ(arq.GetPath("", "", ""), (base / k.senha).string() + "/11222333000181");
      // A CNPJ passed by the caller wins over the certificate's.
      EXPECT_EQ(arq.GetPath("", "", "44.555.666/0001-77"), (base / k.senha).string() + "/44555666000177");
    } else {
      // A second owner with the same bytes and the same wrong password supplies the facade's own
      // message, which GetPath has to pass on unchanged.
      Owner outro;
      outro.ssl.SetSSLCryptLib(cryWinCrypt);
      outro.ssl.SetDadosPFX(std::string(pfx.begin(), pfx.end()));
      outro.ssl.SetSenha(k.senha);
      const std::string esperado = Erro([&] { outro.ssl.CertCNPJ(); });
      // Without this, two calls that both succeeded would compare equal and the case would pass.
      ASSERT_NE(esperado, "(no error)");
      EXPECT_EQ(Erro([&] { arq.GetPath("", "", ""); }), esperado);
      EXPECT_FALSE(fs::exists(base / k.senha));
    }
  }

  // A plain file in the place of a parent folder makes creating "docs" fail whatever rights the
  // user has.
  pki_t::WriteFile(base / "arquivo", "a file where the documents' folder should be");
  Owner o;
  TConfiguracoes cfg(&o);
  auto& arq = cfg.Arquivos();
  arq.SetPathSalvar((base / "arquivo" / "docs").string());
  arq.AdicionarLiteral = true;
  EXPECT_NE(Erro([&] { arq.GetPath("", "NFe"); }).find("Não foi possível criar a pasta"), std::string::npos);
  EXPECT_NE(Erro([&] { arq.GetPathDownloadEvento(teCancelamento); }).find("Não foi possível criar a pasta"),
            std::string::npos);
}

TEST(Configuracoes, IniRoundTripWithoutClearPasswords) {
  fs::path dir = TestDir("ini");
  quinvo::paths::SetRoot(dir / "root");  // the secret box's key goes there
  Owner o;
  TConfiguracoes c(&o, "NFe");
  c.Geral().SetSSLLib(libWinCrypt);
  c.WebServices().SetUF("MG");
  c.WebServices().Ambiente = taProducao;
  c.WebServices().SetTimeOut(12000);
  c.WebServices().SetProxyHost("proxy");
  c.WebServices().SetProxyPass("p@ss");
  c.Certificados().SetNumeroSerie("ABCD");
  c.Certificados().SetSenha("1234");
  c.Arquivos().SetPathSalvar(dir.string());
  c.Arquivos().SetSepararPorMes(true);
  c.RespTec().IdCSRT = 7;
  c.RespTec().CSRT = "TOKEN";
  TMemIniFile ini;
  c.GravarIni(ini);
  std::string text = ini.Text();
  // The secrets must not appear in clear anywhere in the text, whichever section they are written
  // to.
  EXPECT_EQ(text.find("p@ss"), std::string::npos);
  EXPECT_EQ(text.find("1234"), std::string::npos);
  EXPECT_EQ(text.find("TOKEN"), std::string::npos);
  EXPECT_EQ(ini.ReadString("NFe", "Timeout"), "12000");

  // A second owner starts with a facade of its own, so the timeout seen in it below can only come
  // from LerIni.
  Owner o2;
  TConfiguracoes d(&o2, "NFe");
  d.LerIni(ini, true);
  EXPECT_EQ(d.Geral().SSLLib(), libWinCrypt);
  EXPECT_EQ(d.WebServices().UF(), "MG");
  EXPECT_EQ(d.WebServices().Ambiente, taProducao);
  EXPECT_EQ(o2.ssl.TimeOut, 12000);
  EXPECT_EQ(d.Certificados().NumeroSerie(), "ABCD");
  // Without an INI key the passwords are still kept, sealed in the secret box.
  EXPECT_TRUE(quinvo::crypto::SecretBox::IsSealed(ini.ReadString("DFe", "Senha")));
  EXPECT_TRUE(quinvo::crypto::SecretBox::IsSealed(ini.ReadString("Proxy", "Senha")));
  EXPECT_EQ(d.Certificados().Senha(), "1234");
  EXPECT_EQ(d.WebServices().ProxyPass(), "p@ss");
  EXPECT_TRUE(d.Arquivos().SepararPorMes());
  EXPECT_EQ(d.RespTec().IdCSRT, 7);

  // With an INI key the same.
  c.ChaveCryptINI = "chave";
  TMemIniFile ini2;
  c.GravarIni(ini2);
  EXPECT_EQ(ini2.Text().find("p@ss"), std::string::npos);
  // There is no owner here, so reading has to work with values that are only stored.
  TConfiguracoes e(nullptr, "NFe");
  e.ChaveCryptINI = "chave";
  e.LerIni(ini2);
  EXPECT_EQ(e.WebServices().ProxyPass(), "p@ss");
  EXPECT_EQ(e.Certificados().Senha(), "1234");

  // Without a family section only DFe and Proxy are written.
  TConfiguracoes semsecao(nullptr);
  TMemIniFile ini3;
  semsecao.GravarIni(ini3);
  auto secs = ini3.Sections();
  // Comparing the whole list also fixes the order of the sections, DFe before Proxy.
  EXPECT_EQ(secs, (std::vector<std::string>{"DFe", "Proxy"}));

  // The valid codes are 1 and 2. Since LerIni is called with validation on, 5 raises an error
  // naming the value and the type.
  ini.WriteInteger("NFe", "Ambiente", 5);
  TConfiguracoes f(nullptr, "NFe");
  try {
    f.LerIni(ini, true);
    ADD_FAILURE();
  } catch (const EFiscConversaoEnumeradoException& ex) {
    EXPECT_STREQ(ex.what(), "5 não é valor válido para TFiscTipoAmbiente");
  }
  quinvo::paths::ResetRoot();
}

TEST(Configuracoes, SecretsReachIniFilesOnlySealedAndOlderFormsAreResealed) {
  fs::path dir = TestDir("secrets");
  quinvo::paths::SetRoot(dir / "root");
  // The PFX sample contains control characters, so it checks that bytes which are not plain text
  // survive the trip.
  const std::string pfx = "PFX-BYTES-\x01\x02-PRIVATE-KEY", senha = "s3nh@Forte", proxy = "pr0xy!";
  TConfiguracoes c(nullptr, "NFe");
  c.ChaveCryptINI = "chave";
  c.Certificados().SetDadosPFX(pfx);
  c.Certificados().SetSenha(senha);
  c.WebServices().SetProxyHost("proxy");
  c.WebServices().SetProxyPass(proxy);
  TMemIniFile ini;
  c.GravarIni(ini);
  fs::path file = dir / "NFe.ini";
  ini.SaveToFile(file);
  // The bytes on disk are examined, not the text in memory, because the file is what others could
  // open.
  std::string written = quinvo::crypto::ReadFileBytes(file).value_or("");
  // Each secret is searched for in three forms: in clear, in Base64, and scrambled with the key
  // and then put in Base64, as the older files below hold passwords.
  for (const std::string& secret : {pfx, senha, proxy}) {
    EXPECT_EQ(written.find(secret), std::string::npos) << secret;
    EXPECT_EQ(written.find(quinvo::crypto::Base64Encode(secret)), std::string::npos) << secret;
    EXPECT_EQ(written.find(quinvo::crypto::Base64Encode(EmbaralharTexto(secret, "chave"))), std::string::npos);
  }
  EXPECT_TRUE(quinvo::crypto::SecretBox::IsSealed(ini.ReadString("DFe", "DadosPFX")));
  EXPECT_TRUE(quinvo::crypto::SecretBox::IsSealed(ini.ReadString("DFe", "Senha")));
  EXPECT_TRUE(quinvo::crypto::SecretBox::IsSealed(ini.ReadString("Proxy", "Senha")));
  EXPECT_TRUE(fs::exists(quinvo::crypto::SecretBox::Default().KeyFile()));

  TMemIniFile lido;
  ASSERT_TRUE(lido.LoadFromFile(file));
  TConfiguracoes d(nullptr, "NFe");
  d.ChaveCryptINI = "chave";
  d.LerIni(lido);
  EXPECT_EQ(d.Certificados().DadosPFX(), pfx);
  EXPECT_EQ(d.Certificados().Senha(), senha);
  EXPECT_EQ(d.WebServices().ProxyPass(), proxy);

  // Files of older versions: the PFX in Base64, passwords scrambled. Read, then written sealed.
  TMemIniFile antigo;
  antigo.WriteString("DFe", "DadosPFX", quinvo::crypto::Base64Encode(pfx));
  antigo.WriteString("DFe", "Senha", quinvo::crypto::Base64Encode(EmbaralharTexto(senha, "chave")));
  antigo.WriteString("Proxy", "Servidor", "proxy");
  // The two passwords use different keys: the certificate's is scrambled with "chave", the proxy's
  // with the host name "proxy". That is why the first is checked on e, which has a key, and the
  // second on g, which has none.
  antigo.WriteString("Proxy", "Senha", quinvo::crypto::Base64Encode(EmbaralharTexto(proxy, "proxy")));
  TConfiguracoes e(nullptr, "NFe");
  e.ChaveCryptINI = "chave";
  e.LerIni(antigo);
  EXPECT_EQ(e.Certificados().DadosPFX(), pfx);
  EXPECT_EQ(e.Certificados().Senha(), senha);
  TConfiguracoes g(nullptr, "NFe");  // without a key, proxy passwords were scrambled with the host
  g.LerIni(antigo);
  EXPECT_EQ(g.WebServices().ProxyPass(), proxy);
  // The proxy password read by e is not checked, as e has a key and the stored text was scrambled
  // with the host. Setting it here gives the save a known value.
  e.WebServices().SetProxyPass(proxy);
  // Saving into the same INI replaces the old values under their own keys, so none of the older
  // forms is left in these three.
  e.GravarIni(antigo);
  for (const char* key : {"DadosPFX", "Senha"})
    EXPECT_TRUE(quinvo::crypto::SecretBox::IsSealed(antigo.ReadString("DFe", key))) << key;
  EXPECT_TRUE(quinvo::crypto::SecretBox::IsSealed(antigo.ReadString("Proxy", "Senha")));

  // A sealed value that does not open (changed, or another installation's key) loads nothing.
  std::string outro = quinvo::crypto::SecretBox(dir / "outra.key").Seal(senha);
  antigo.WriteString("DFe", "Senha", outro);
  TConfiguracoes h(nullptr, "NFe");
  h.LerIni(antigo);
  EXPECT_EQ(h.Certificados().Senha(), "");

  // A manual time zone read empty is the system's.
  TMemIniFile fuso;
  fuso.WriteInteger("DFe", "TimeZone.Modo", 2);
  fuso.WriteString("DFe", "TimeZone.Str", "");
  d.WebServices().TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  // Starting from another zone shows that the empty value replaces what was held instead of being
  // skipped.
  d.WebServices().TimeZoneConf.SetTimeZoneStr("+05:00");
  d.LerIni(fuso);
  EXPECT_EQ(d.WebServices().TimeZoneConf.TimeZoneStr(), FiscUtil::DateTime::FusoHorarioDoSistema());

  // An empty stored password clears the one held.
  TMemIniFile vazio;
  vazio.WriteString("DFe", "Senha", "");
  vazio.WriteString("Proxy", "Senha", "");
  d.LerIni(vazio);
  EXPECT_EQ(d.Certificados().Senha(), "");
  EXPECT_EQ(d.WebServices().ProxyPass(), "");
  quinvo::paths::ResetRoot();
}

TEST(Configuracoes, ParamsFromFileOrResource) {
  fs::path dir = TestDir("params");
  TConfiguracoes c;
  EXPECT_THROW(c.LerParams((dir / "nao.ini").string()), EFiscDFeException);
  pki_t::WriteFile(dir / "tabela.ini", std::string("[NFe_SP_H]\r\nNfeStatusServico_4.00=https://x\r\n"));
  c.LerParams((dir / "tabela.ini").string());
  // Params holds one entry per line of the file, so the header and the key make 2.
  EXPECT_EQ(c.WebServices().Params.Count(), 2);

  Owner o;
  TConfiguracoes r(&o);
  r.WebServices().ResourceName = "TesteServicos";
  // The file does not exist, so LerParams turns to the resource, and with none registered under
  // that name it throws.
  r.Arquivos().SetIniServicos((dir / "ausente.ini").string());
  EXPECT_THROW(r.WebServices().LerParams(), EFiscDFeException);
  // Registered in capitals and after the failed attempt: the lookup ignores case and happens anew
  // at each LerParams.
  RegistrarRecursoServicos("TESTESERVICOS", "[A]\nx=1\n");
  r.WebServices().LerParams();
  EXPECT_EQ(r.WebServices().Params.Count(), 2);
  r.Arquivos().SetIniServicos((dir / "tabela.ini").string());  // a file replaces the resource
  r.WebServices().LerParams();
  // The first line is the file's header and not "[A]", so the new table replaced the old one and
  // was not added to it.
  EXPECT_EQ(r.WebServices().Params[0], "[NFe_SP_H]");
}

// The NF-e's built-in table takes the NFC-e consultation addresses from the
// reference folder's nfce-consulta.tsv as it is read: each row's key goes
// into its state's section, a section the table lacks is added, and without
// the file the table is as built.
TEST(Configuracoes, TheBuiltInTableTakesTheConsultationAddressesOfTheReferenceFolder) {
  const fs::path dir = TestDir("consulta");
  const char* antes = std::getenv("QUINVO_DATA");
  // The text is copied because setenv may invalidate the pointer getenv returned; afterwards the
  // pointer only tells whether the variable was set.
  const std::string guardado = antes ? antes : "";
  // Each call points the reference folder elsewhere and builds new settings, then parses the
  // resulting lines as an INI so that the checks can ask by section and key.
  auto params = [&](const fs::path& dados) {
    setenv("QUINVO_DATA", dados.c_str(), 1);
    Owner o;
    TConfiguracoes c(&o);
    c.WebServices().ResourceName = "DEZoDIzEzavozud";  // as the NF-e settings name it
    // The named file does not exist, which makes LerParams take the built-in table.
    c.Arquivos().SetIniServicos((dir / "sem-arquivo.ini").string());
    c.WebServices().LerParams();
    TMemIniFile ini("");
    ini.SetText(c.WebServices().Params.Text());
    return ini;
  };
  // Environment 1 goes to the section ending in _P and 2 to the one ending in _H, so "AC 2" lands
  // in NFCe_AC_H. XX has no section and gets one; the row with environment 9 must change neither
  // SP section.
  pki_t::WriteFile(dir / "com" / "nfce-consulta.tsv",
                   "uf\tambiente\turl\nAC\t2\twww.sefaznet.ac.gov.br/nfce/consulta\n"
                   "SP\t1\thttps://www.nfce.fazenda.sp.gov.br/consulta\nXX\t1\thttps://consulta.xx/nfce\n"
                   "SP\t9\thttps://outro\n");
  TMemIniFile com = params(dir / "com");
  EXPECT_EQ(com.ReadString("NFCe_AC_H", "URL-ConsultaNFCe", ""), "www.sefaznet.ac.gov.br/nfce/consulta");
  EXPECT_EQ(com.ReadString("NFCe_SP_P", "URL-ConsultaNFCe", ""), "https://www.nfce.fazenda.sp.gov.br/consulta");
  EXPECT_EQ(com.ReadString("NFCe_XX_P", "URL-ConsultaNFCe", ""), "https://consulta.xx/nfce");
  // The section keeps what it had: the state served by another authority still says which.
  EXPECT_EQ(com.ReadString("NFCe_AC_H", "Usar", ""), "NFCe_SVRS_H");
  // A service address still present shows that the new line was added to the section and did not
  // replace its body.
  EXPECT_FALSE(com.ReadString("NFCe_SP_P", "NfeAutorizacao_4.00", "").empty());
  // The file has no row for SP in environment 2, so that section stays without the address.
  EXPECT_EQ(com.ReadString("NFCe_SP_H", "URL-ConsultaNFCe", ""), "");

  // The folder exists but has no table in it, which must count as no addresses and not as an
  // error.
  fs::create_directories(dir / "sem");
  TMemIniFile sem = params(dir / "sem");
  EXPECT_EQ(sem.ReadString("NFCe_AC_H", "URL-ConsultaNFCe", ""), "");
  EXPECT_EQ(sem.ReadString("NFCe_AC_H", "Usar", ""), "NFCe_SVRS_H");

  // The address column has another name here; that has to raise an error, unlike a missing file,
  // which is accepted.
  pki_t::WriteFile(dir / "ruim" / "nfce-consulta.tsv", "uf\tambiente\tendereco\nAC\t2\tx\n");
  try {
    params(dir / "ruim");
    ADD_FAILURE() << "a table without its address column was read";
  } catch (const EFiscDFeException& e) {
    EXPECT_STREQ(e.what(), "Tabela nfce-consulta.tsv: sem a coluna url.");
  }
  // An unset variable is removed again and not left empty, since later tests in the process could
  // tell the difference.
  if (antes)
    setenv("QUINVO_DATA", guardado.c_str(), 1);
  else
    unsetenv("QUINVO_DATA");
}

}  // namespace
