// The code an invoiced sale is stored with, from its answer and finality.
#include <gtest/gtest.h>

#include "sales/common/status_codes.h"

namespace quinvo::vendas {
namespace {

// The order flag adds "PD" to "NF" and "PNF" but not to "NFDB" or "NFD". A denial answer outweighs
// the finality: 301 with Credito gives "NFIFE", not "NFCR". PreNFe gives its code with status -1
// as well as with 100, while 204 and a Normal sale with -1 have no code.
TEST(StatusCodes, InvoiceCodeFromAnswerFinalityAndOrder) {
  using F = FinalidadeNFe;
  struct Caso {
    int status;
    F finalidade;
    bool pedido;
    std::optional<std::string_view> codigo;
  } casos[] = {
      {100, F::Normal, false, "NF"},       {100, F::Normal, true, "NFPD"},
      {100, F::Ajuste, false, "NF"},       {100, F::Devolucao, true, "NFPD"},
      {100, F::Credito, false, "NFCR"},    {100, F::Debito, true, "NFDB"},
      {100, F::Complementar, false, "NFC"}, {110, F::Normal, true, "NFD"},
      {301, F::Credito, false, "NFIFE"},   {302, F::Normal, false, "NFIFD"},
      {-1, F::PreNFe, false, "PNF"},       {100, F::PreNFe, true, "PNFPD"},
      {204, F::Normal, false, std::nullopt}, {-1, F::Normal, false, std::nullopt},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(SituacaoNFe(c.status, c.finalidade, c.pedido), c.codigo)
        << c.status << " " << static_cast<int>(c.finalidade) << " " << c.pedido;
  }
}

TEST(StatusCodes, TableAndFinalityTexts) {
  for (std::string_view codigo : {"OS", "PD", "VL", "RC", "NF", "NFD", "PNF", "NFSE", "C", "EXC"})
    EXPECT_NE(BuscaSituacao(codigo), nullptr) << codigo;
  // The lookup is case-sensitive, and an unknown code gives a null pointer, so a caller has to
  // test the result before using it.
  EXPECT_EQ(BuscaSituacao("nf"), nullptr);
  EXPECT_TRUE(BuscaSituacao("NF")->gera_receber);
  EXPECT_FALSE(BuscaSituacao("NFD")->gera_receber);
  EXPECT_FALSE(BuscaSituacao("NFCR")->gera_receber);
  EXPECT_EQ(LerFinalidadeNFe("2-PRÉ NFE"), FinalidadeNFe::PreNFe);
  EXPECT_EQ(LerFinalidadeNFe("7-NFE COMPLEMENTAR"), FinalidadeNFe::Complementar);
  // An empty text and an unlisted finality both give nullopt instead of falling back to Normal.
  EXPECT_EQ(LerFinalidadeNFe(""), std::nullopt);
  EXPECT_EQ(LerFinalidadeNFe("8-X"), std::nullopt);
}

}  // namespace
}  // namespace quinvo::vendas
