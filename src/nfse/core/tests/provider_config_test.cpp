#include "nfse/core/provider_config.h"

#include <gtest/gtest.h>

namespace quinvo::nfse {
namespace {

TEST(NFSeProviderParams, EntriesFlagsAndValues) {
  TFiscNFSeXConfigParams p;
  p.SetAsString("APIPropria:|ServicosPadraoNacional:ObterDANFSE,ConsultarNFSePorChave");
  EXPECT_EQ(p.Entradas().size(), 2u);
  EXPECT_TRUE(p.TemParametro("APIPropria"));
  EXPECT_TRUE(p.TemParametro("  apipropria "));
  EXPECT_EQ(p.ValorParametro(" APIPropria"), "");
  EXPECT_EQ(p.ValorParametro("ServicosPadraoNacional"), "ObterDANFSE,ConsultarNFSePorChave");
  EXPECT_TRUE(p.ParamTemValor("ServicosPadraoNacional", "consultarnfse"));  // a substring test
  EXPECT_FALSE(p.ParamTemValor("ServicosPadraoNacional", "EnviarEvento"));

  // The same text again adds nothing; another text adds and the first wins.
  p.SetAsString("APIPropria:|ServicosPadraoNacional:ObterDANFSE,ConsultarNFSePorChave");
  EXPECT_EQ(p.Entradas().size(), 2u);
  p.SetAsString(
      "ServicosPadraoNacional:EnviarEvento|ParametroExtra:eletron=1|Hora:10:30|Flag|"
      "URLProducao:https://nfse.exemplo.gov.br:8443/ws");
  EXPECT_EQ(p.ValorParametro("ServicosPadraoNacional"), "ObterDANFSE,ConsultarNFSePorChave");
  EXPECT_EQ(p.ValorParametro("ParametroExtra"), "eletron=1");
  // Every colon is stored as "=": one inside a value reads back as "=".
  EXPECT_EQ(p.ValorParametro("Hora"), "10=30");
  EXPECT_EQ(p.ValorParametro("URLProducao"), "https=//nfse.exemplo.gov.br=8443/ws");
  EXPECT_TRUE(p.TemParametro("URLProducao"));
  EXPECT_FALSE(p.TemParametro("Flag"));  // written without its colon
}

TEST(NFSeProviderParams, ServiceAddressesDefaultToTheReception) {
  dfe::TMemIniFile ini;
  ini.SetText("[1]\nProRecepcionar=https://a/r\nProGerarNFSe=https://a/g\nHomRecepcionar=https://h/r\n"
              "[PadraoNacional]\nProObterDANFSE=https://n/danfse\n");
  TWebserviceInfo w;
  TConfigWebServices::LoadUrl(w, ini, "1", "Pro");
  EXPECT_EQ(w.GerarNFSe, "https://a/g");
  EXPECT_EQ(w.CancelarNFSe, "https://a/r");
  TConfigWebServices::LoadUrlAPIPadraoNacional(w, ini, "ObterDANFSE", "Pro");
  EXPECT_EQ(w.ObterDANFSE, "https://n/danfse");
  EXPECT_THROW(TConfigWebServices::LoadUrlAPIPadraoNacional(w, ini, "Outro", "Pro"), EFiscException);
}

}  // namespace
}  // namespace quinvo::nfse
