#include "nfse/model/nfse_params.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quinvo::nfse {
namespace {

TEST(NFSeRequestIni, DefaultsAndConversions) {
  TInfConsultaNFSe q;
  q.LerFromIni("[ConsultarNFSe]\n");
  EXPECT_EQ(q.tpRetorno, trXml);
  EXPECT_EQ(q.Pagina, 1);
  EXPECT_EQ(q.DataInicial, dfe::TDateTime{});

  q.LerFromIni("[ConsultarNFSe]\ntpConsulta=2\nNumeroIniNFSe=10\nDataInicial=15/03/2026\nPagina=3\n");
  EXPECT_EQ(q.tpConsulta, tcPorFaixa);
  EXPECT_EQ(q.NumeroIniNFSe, "10");
  EXPECT_EQ(q.DataInicial, dfe::EncodeDateTime(2026, 3, 15));
  EXPECT_EQ(q.Pagina, 3);

  TInfCancelamento c;
  for (const char* v : {"1.234,56", "1,234.56"}) {
    c.LerFromIni(std::string("[CancelarNFSe]\nValorNFSe=") + v + "\nCodMunicipio=3550308\n");
    EXPECT_DOUBLE_EQ(c.ValorNFSe, 1234.56) << v;
    EXPECT_EQ(c.CodMunicipio, 3550308);
  }

  TInfEvento e;
  e.LerFromIni("[Outra]\nx=1\n");
  EXPECT_EQ(e.pedRegEvento.tpEvento, teCancelamento);
  EXPECT_EQ(e.pedRegEvento.cMotivo, 0);

  TInfConsultaLinkNFSe l;
  l.LerFromIni("[ConsultarLinkNFSe]\nNumeroNFSe=7\n");
  EXPECT_EQ(l.Pagina, 0);
  EXPECT_EQ(l.NumeroNFSe, "7");
}

TEST(NFSeRequestIni, FileOrTextAndTheirErrors) {
  const auto arq = std::filesystem::path(QUINVO_BINARY_DIR) / "test-output" / "nfse" / "cancelar.ini";
  std::filesystem::create_directories(arq.parent_path());
  std::ofstream(arq) << "[CancelarNFSe]\nNumeroNFSe=55\n";
  TInfCancelamento c;
  c.LerFromIni(arq.string());
  EXPECT_EQ(c.NumeroNFSe, "55");
  EXPECT_THROW(c.LerFromIni((arq.parent_path() / "falta.ini").string()), EFiscException);
  EXPECT_THROW(c.LerFromIni("isto"), EFiscException);
}

}  // namespace
}  // namespace quinvo::nfse
