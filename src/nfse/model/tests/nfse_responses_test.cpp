#include "nfse/model/nfse_responses.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "nfse/model/nfse_classes.h"

namespace quinvo::nfse {
namespace {

TEST(NFSeResponses, ClearEmptiesTheExchangeAndKeepsWhatItDoesNotOwn) {
  TNFSeEmiteResponse r;
  EXPECT_EQ(r.ModoEnvio, meAutomatico);
  r.XmlRetorno() = "<a/>";
  EXPECT_EQ(r.ArquivoRetorno, "<a/>");
  r.AdicionarErro("X999", "falha");
  r.Resumos().New().NumeroNota = "1";
  r.CodigoVerificacao = "ABC";
  r.TNFSeWebserviceResponse::CodigoVerificacao = "BASE";
  r.Status = 7;
  r.PathNome = "p";
  r.Sucesso = true;
  r.Clear();
  EXPECT_TRUE(r.XmlRetorno().empty());
  EXPECT_EQ(r.Erros().Count(), 0);
  EXPECT_EQ(r.Resumos().Count(), 0);
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(r.ModoEnvio, meLoteAssincrono);
  EXPECT_TRUE(r.CodigoVerificacao.empty());
  EXPECT_EQ(r.TNFSeWebserviceResponse::CodigoVerificacao, "BASE");
  EXPECT_EQ(r.Status, 7);
  EXPECT_EQ(r.PathNome, "p");
}

TEST(NFSeResponses, DefaultsAtCreationAndAfterClear) {
  TNFSeConsultarDFeResponse d;
  EXPECT_EQ(d.NSU, 0);
  d.Clear();
  EXPECT_EQ(d.NSU, -1);

  TNFSeConsultaNFSeporRpsResponse r;
  EXPECT_EQ(r.InfConsultaNFSe(), nullptr);
  r.Clear();
  ASSERT_NE(r.InfConsultaNFSe(), nullptr);

  TNFSeCancelamento c;
  c.Motivo = "erro";
  EXPECT_FALSE(c.Cancelada());
  c.Motivo = "  ";
  c.DataHora = dfe::EncodeDateTime(2026, 1, 2);
  EXPECT_FALSE(c.Cancelada());
  c.Motivo = "erro";
  EXPECT_TRUE(c.Cancelada());

  TNFSeEventoCollection l;
  l.New();
  EXPECT_THROW(l.Items(-1), std::out_of_range);
  EXPECT_THROW(l.Items(1), std::out_of_range);
}

TEST(NFSeModel, LinkFillsThePlaceholders) {
  TNFSe n;
  n.Numero = "123";
  n.CodigoVerificacao = "AB-12";
  TLinkNFSeParam p;
  p.ProLinkURL = "https://x/?n=%NumeroNFSe%&v=%CodVerif%&s=%CodVerifSoAlfanum%&c=%CnpjComMascara%&m=%xMunicipio%";
  p.CNPJ = "11222333000181";
  p.xMunicipio = "São Paulo";
  EXPECT_EQ(n.LinkNFSe(p), "https://x/?n=123&v=AB-12&s=AB12&c=11.222.333/0001-81&m=saopaulo");
  p.Ambiente = 1;
  EXPECT_EQ(n.LinkNFSe(p), "");
}

}  // namespace
}  // namespace quinvo::nfse
