#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dfe/config/mem_ini.h"
#include "nfse/testing/fake_provider.h"
#include "platform/crypto/secret_box.h"
#include "platform/base/testing/reference_data.h"
#include "platform/base/testing/test_output.h"
#include "dfe/config/mem_ini.h"

namespace quinvo::nfse {
namespace {

using testing::kServicosTeste;

class NFSeSettings : public ::testing::Test {
 protected:
  void SetUp() override { c.Configuracoes().WebServices().Params.SetText(kServicosTeste); }
  TGeralConfNFSe& g() { return c.Configuracoes().Geral(); }
  TFiscNFSeX c;
};

TEST_F(NFSeSettings, MunicipalityPicksProviderVersionAndSwitch) {
  g().SetCodigoMunicipio(3550308);
  EXPECT_EQ(g().xMunicipio, "São Paulo");
  EXPECT_EQ(g().xUF, "SP");
  EXPECT_EQ(g().Provedor, proGinfes);
  EXPECT_EQ(g().Versao(), ve101);  // from the provider section
  EXPECT_FALSE(g().APIPropria());
  ASSERT_NE(c.Provider(), nullptr);

  // A name in other case and with blanks selects the same family; "***"
  // keeps the version set before.
  g().SetVersao(ve100);
  g().SetCodigoMunicipio(4106902);
  EXPECT_EQ(g().Provedor, proGinfes);
  EXPECT_EQ(g().Versao(), ve100);

  // The provider section's "APIPropria:" counts unless the municipality
  // says "*" or its version is above 1.01.
  g().SetCodigoMunicipio(4314902);
  EXPECT_TRUE(g().APIPropria());
  g().SetCodigoMunicipio(4205407);
  EXPECT_FALSE(g().APIPropria());
  g().SetCodigoMunicipio(3106200);
  EXPECT_EQ(g().Versao(), ve202);
  EXPECT_FALSE(g().APIPropria());
}

TEST_F(NFSeSettings, AFailedChangeKeepsTheOldSettingsAndProvider) {
  g().SetCodigoMunicipio(3550308);
  IFiscNFSeXProvider* antes = c.Provider();
  try {
    g().SetCodigoMunicipio(9999999);
    FAIL() << "no exception";
  } catch (const EFiscNFSeException& e) {
    EXPECT_STREQ(e.what(), "Código do Município [9999999] não Encontrado.");
  }
  try {
    g().SetCodigoMunicipio(3304557);
    FAIL() << "no exception";
  } catch (const EFiscNFSeException& e) {
    EXPECT_STREQ(e.what(), "CodIBGE/Município: [3304557/Rio de Janeiro] não está associado a nenhum Provedor.");
  }
  EXPECT_EQ(g().CodigoMunicipio(), 3550308);
  EXPECT_EQ(g().xMunicipio, "São Paulo");
  EXPECT_EQ(g().Provedor, proGinfes);
  EXPECT_EQ(c.Provider(), antes);
  // Zero reads nothing.
  g().SetCodigoMunicipio(0);
  EXPECT_EQ(c.Provider(), antes);
}

TEST_F(NFSeSettings, NationalLayoutOverridesTheTable) {
  g().LayoutNFSe = lnfsPadraoNacionalv101;
  g().SetCodigoMunicipio(9999999);
  EXPECT_EQ(g().Provedor, proPadraoNacional);
  EXPECT_EQ(g().xProvedor, "PadraoNacional");
  EXPECT_EQ(g().Versao(), ve101);
  EXPECT_NE(c.Provider(), nullptr);
}

TEST_F(NFSeSettings, CredentialsAreSealedInTheSettingsFile) {
  g().Emitente.WSUser = "usuario";
  g().Emitente.WSSenha = "s3nh@";
  g().Emitente.WSChaveAcesso = "token";
  dfe::TMemIniFile ini;
  c.Configuracoes().GravarIni(ini);
  const std::string texto = ini.Text();
  EXPECT_EQ(texto.find("s3nh@"), std::string::npos);
  EXPECT_EQ(texto.find("token"), std::string::npos);
  EXPECT_TRUE(crypto::SecretBox::IsSealed(ini.ReadString("NFSe", "Emitente.WSSenha", "")));

  TFiscNFSeX outro;
  outro.Configuracoes().LerIni(ini);
  EXPECT_EQ(outro.Configuracoes().Geral().Emitente.WSSenha, "s3nh@");
  EXPECT_EQ(outro.Configuracoes().Geral().Emitente.WSChaveAcesso, "token");
  EXPECT_EQ(outro.Configuracoes().Geral().Emitente.WSUser, "usuario");

  // An older file with the value in the clear is still read.
  ini.WriteString("NFSe", "Emitente.WSSenha", "antiga");
  outro.Configuracoes().LerIni(ini);
  EXPECT_EQ(outro.Configuracoes().Geral().Emitente.WSSenha, "antiga");
}

TEST_F(NFSeSettings, EventFolderFollowsTheNotesFolder) {
  const auto raiz = quinvo::test_output::Folder("nfse") / "pastas";
  auto& a = c.Configuracoes().Arquivos();
  a.PathNFSe = (raiz / "notas").string();
  a.PathGer = (raiz / "ger").string();
  EXPECT_EQ(a.GetPathEvento().rfind((raiz / "notas").string(), 0), 0u);
  a.PathNFSe.clear();
  const std::string rps = a.GetPathRPS();
  EXPECT_EQ(rps.rfind((raiz / "ger").string(), 0), 0u);
  EXPECT_NE(rps.find("Recibos"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(rps));
}

// The program's own table: a section for every municipality of the IBGE
// reference table, the provider rows of the families it builds.
TEST(NFSeBuiltInTable, EveryMunicipalityOfTheReferenceTableHasItsSection) {
  QUINVO_SKIP_WITHOUT_DATA("municipios-ibge.tsv");
  TFiscNFSeX c;
  auto& g = c.Configuracoes().Geral();
  try {
    g.SetCodigoMunicipio(3106200);
    FAIL() << "no exception";
  } catch (const EFiscNFSeException& e) {
    EXPECT_STREQ(e.what(), "CodIBGE/Município: [3106200/Belo Horizonte] não está associado a nenhum Provedor.");
  }
  try {
    g.SetCodigoMunicipio(9999999);
    FAIL() << "no exception";
  } catch (const EFiscNFSeException& e) {
    EXPECT_STREQ(e.what(), "Código do Município [9999999] não Encontrado.");
  }
  // São Paulo keeps its own provider row and takes its name from the table.
  g.SetCodigoMunicipio(3550308);
  ASSERT_NE(c.Provider(), nullptr);
  EXPECT_EQ(c.Provider()->NomeClasse(), "TFiscNFSeProviderISSSaoPaulo");
  EXPECT_EQ(g.xMunicipio, "São Paulo");
  EXPECT_EQ(g.xUF, "SP");
  EXPECT_EQ(c.Provider()->ConfigWebServices().Producao.Recepcionar, "https://nfe.prefeitura.sp.gov.br/ws/lotenfe.asmx");
  // The ISSNet section a municipality naming that provider takes: its own
  // API, five services and the link on the national system.
  dfe::TMemIniFile ini;
  ini.SetText(c.Configuracoes().WebServices().Params.Text());
  EXPECT_EQ(ini.ReadString("ISSNet", "Versao", ""), "1.01");
  EXPECT_EQ(ini.ReadString("ISSNet", "Params", ""),
            "APIPropria:|ServicosPadraoNacional:ConsultarNFSePorChave,ConsultarEvento,ConsultarDFe,ConsultarParam,"
            "ObterDANFSE,LinkNFSe");
}

TEST(NFSeBuiltInTable, NationalStandardForAMunicipalityWithoutProvider) {
  QUINVO_SKIP_WITHOUT_DATA("municipios-ibge.tsv");
  TFiscNFSeX c;
  auto& g = c.Configuracoes().Geral();
  g.LayoutNFSe = lnfsPadraoNacionalv101;
  g.SetCodigoMunicipio(1100015);
  ASSERT_NE(c.Provider(), nullptr);
  EXPECT_EQ(c.Provider()->NomeClasse(), "TFiscNFSeProviderPadraoNacional");
  EXPECT_EQ(g.xMunicipio, "Alta Floresta D'Oeste");
  EXPECT_EQ(g.xUF, "RO");
  EXPECT_EQ(g.Versao(), ve101);
  EXPECT_EQ(c.Provider()->ConfigWebServices().Homologacao.Recepcionar,
            "https://sefin.producaorestrita.nfse.gov.br/SefinNacional");
  EXPECT_EQ(c.Provider()->ConfigWebServices().Homologacao.ConsultarDFe,
            "https://adn.producaorestrita.nfse.gov.br/contribuintes");
}

// The sections of the own APIs over the national DPS: version 1.01, the
// switch on and the services the national system serves; SpeedGov and
// SimplISS without a technical note.
TEST(NFSeBuiltInTable, TheOwnApiSectionsOverTheNationalDps) {
  QUINVO_SKIP_WITHOUT_DATA("municipios-ibge.tsv");
  TFiscNFSeX c;
  c.Configuracoes().Geral().SetCodigoMunicipio(3550308);
  dfe::TMemIniFile ini;
  ini.SetText(c.Configuracoes().WebServices().Params.Text());
  const struct {
    const char* secao;
    const char* params;
    bool semNota;
  } casos[] = {
      {"SpeedGov", "APIPropria:|ServicosPadraoNacional:ConsultarNFSeRps,ConsultarNFSePorChave,ConsultarEvento,"
                   "ConsultarDFe,ConsultarParam,ObterDANFSE,LinkNFSe", true},
      {"SimplISS", "APIPropria:|ServicosPadraoNacional:ConsultarNFSeRps,ConsultarEvento,ConsultarDFe,ConsultarParam,"
                   "ObterDANFSE,LinkNFSe", true},
      {"ABase", "APIPropria:|ServicosPadraoNacional:ConsultarNFSePorChave,ConsultarEvento,ConsultarDFe,ConsultarParam,"
                "ObterDANFSE,LinkNFSe", false},
      {"Betha", "APIPropria:|ServicosPadraoNacional:ConsultarNFSeRps,ConsultarNFSePorChave,ConsultarEvento,"
                "ConsultarDFe,ConsultarParam,ObterDANFSE,LinkNFSe", false},
  };
  for (const auto& k : casos) {
    EXPECT_EQ(ini.ReadString(k.secao, "Versao", ""), "1.01") << k.secao;
    EXPECT_EQ(ini.ReadString(k.secao, "ProVersaoNT", ""), k.semNota ? "0" : "") << k.secao;
    EXPECT_EQ(ini.ReadString(k.secao, "HomVersaoNT", ""), k.semNota ? "0" : "") << k.secao;
    EXPECT_EQ(ini.ReadString(k.secao, "Params", ""), k.params) << k.secao;
  }
}

// The installation's own file, named by IniServicos, replaces the table.
TEST(NFSeBuiltInTable, TheInstallationsFileReplacesTheTable) {
  QUINVO_SKIP_WITHOUT_DATA("municipios-ibge.tsv");
  const auto dir = quinvo::test_output::Folder("nfse") / "servicos-ini";
  std::filesystem::create_directories(dir);
  const auto arq = dir / "FiscNFSeXServicos.ini";
  {
    std::ofstream f(arq, std::ios::binary);
    f << "[PadraoNacional]\nVersao=1.00\nParams=Geral:2\nProRecepcionar=https://proprio.example/sefin\n"
         "[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=PadraoNacional\nParams=*|Local:1\n";
  }
  TFiscNFSeX c;
  c.Configuracoes().Arquivos().SetIniServicos(arq.string());
  auto& g = c.Configuracoes().Geral();
  g.SetCodigoMunicipio(3106200);
  ASSERT_NE(c.Provider(), nullptr);
  EXPECT_EQ(c.Provider()->NomeClasse(), "TFiscNFSeProviderPadraoNacional");
  EXPECT_EQ(c.Provider()->ConfigWebServices().Producao.Recepcionar, "https://proprio.example/sefin");
  // "*" keeps the provider's parameters out of the API decision only: the
  // parameter list has both sections' entries.
  EXPECT_EQ(c.Provider()->ConfigGeral().Params.ValorParametro("Local"), "1");
  EXPECT_EQ(c.Provider()->ConfigGeral().Params.ValorParametro("Geral"), "2");
  EXPECT_FALSE(g.APIPropria());
  EXPECT_THROW(g.SetCodigoMunicipio(3550308), EFiscNFSeException);  // not in that file
}

// A municipality whose provider takes the national query by RPS: its
// address comes from the national section.
TEST(NFSeBuiltInTable, TheNationalQueryByRpsOfAnInstallationsFile) {
  QUINVO_SKIP_WITHOUT_DATA("municipios-ibge.tsv");
  const auto dir = quinvo::test_output::Folder("nfse") / "servicos-ini-rps";
  std::filesystem::create_directories(dir);
  const auto arq = dir / "FiscNFSeXServicos.ini";
  {
    std::ofstream f(arq, std::ios::binary);
    f << "[PadraoNacional]\nVersao=1.00\nProConsultarNFSeRPS=https://nacional.example/rps\n"
         "[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Betha\nVersao=2.02\n"
         "Params=ServicosPadraoNacional:ConsultarNFSeRPS\nProRecepcionar=https://betha.example/ws\n";
  }
  TFiscNFSeX c;
  c.Configuracoes().Arquivos().SetIniServicos(arq.string());
  c.Configuracoes().Geral().SetCodigoMunicipio(3106200);
  ASSERT_NE(c.Provider(), nullptr);
  EXPECT_EQ(c.Provider()->ConfigWebServices().Producao.ConsultarNFSeRps, "https://nacional.example/rps");
}

// A municipality or provider section written twice counts with its first
// body only: what the later header adds is ignored.
TEST(NFSeServicesIni, ARepeatedSectionKeepsItsFirstBody) {
  TFiscNFSeX c;
  c.Configuracoes().WebServices().Params.SetText(
      "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=Ginfes\nProRecepcionar=https://primeiro.example/ws\n"
      "[Ginfes]\nVersao=1.00\n"
      "[3550308]\nVersao=2.04\nParams=APIPropria:\nProRecepcionar=https://segundo.example/ws\n"
      "HomRecepcionar=https://segundo.example/hom\n"
      "[ginfes]\nVersao=2.04\n");
  auto& g = c.Configuracoes().Geral();
  g.SetCodigoMunicipio(3550308);
  ASSERT_NE(c.Provider(), nullptr);
  EXPECT_EQ(c.Provider()->NomeClasse(), "TFiscNFSeProviderGinfes");
  EXPECT_EQ(g.Versao(), ve100);
  EXPECT_FALSE(g.APIPropria());
  EXPECT_EQ(c.Provider()->ConfigWebServices().Producao.Recepcionar, "https://primeiro.example/ws");
  EXPECT_EQ(c.Provider()->ConfigWebServices().Homologacao.Recepcionar, "");
}

}  // namespace
}  // namespace quinvo::nfse
