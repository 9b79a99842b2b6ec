/*
 * Checks the parts of the Sicoob layout that do not depend on a file: the bank's identity, the
 * nosso número with its check digit, and the barcode. The fixture selects the bank on a component
 * and fills in the few company fields the digit and the free field are made of. Version and
 * carteira decide the widths, so the tests switch them on the way and the order of the steps
 * matters.
 */
#include "boleto/banks/sicoob.h"

#include <gtest/gtest.h>

#include <functional>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"
#include "boleto/testing/message.h"

namespace quinvo::boleto {
namespace {

std::string Message(const std::function<void()>& f) { return testing::MessageOf<EFiscBoleto>(f); }

class Sicoob : public ::testing::Test {
 protected:
  void SetUp() override {
    InstalarBancos();
    boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoSicoob);
    boleto.Cedente.Agencia = "3069";
    boleto.Cedente.CodigoCedente = "123456";
    boleto.Cedente.Modalidade = "1";
  }
  TFiscBancoSicoob& Layout() { return dynamic_cast<TFiscBancoSicoob&>(boleto.Banco().BancoClass()); }
  // The due date is one day after the day the barcode's due-date factor started again at 1000,
  // hence the 1001 expected in the barcode.
  TFiscTitulo& Title(const std::string& carteira, const std::string& nosso) {
    TFiscTitulo& t = boleto.CriarTituloNaLista();
    t.NumeroDocumento = "42";
    t.Carteira = carteira;
    t.NossoNumero = nosso;
    t.Vencimento = DataBoleto(2025, 2, 23);
    t.ValorDocumento = 12345600;
    return t;
  }
  TFiscBoleto boleto;
};

TEST_F(Sicoob, IdentityThroughTheSelector) {
  EXPECT_EQ(boleto.Banco().Numero(), 756);
  EXPECT_EQ(boleto.Banco().Nome(), "SICOOB");
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoob);
  EXPECT_NE(dynamic_cast<TFiscBancoSicoob*>(&boleto.Banco().BancoClass()), nullptr);
}

TEST_F(Sicoob, NossoNumeroDigitAndDisplay) {
  TFiscTitulo& t = Title("1", "2");
  EXPECT_EQ(Layout().CalcularTamMaximoNossoNumero(t.Carteira), 7);
  // The digits of 3069, 0000123456 and 0000002 under the repeating weights 3, 1, 9, 7 add up to
  // 213; 213 mod 11 is 4 and 11 - 4 gives 7.
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "7");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "0000002-7");
  t.NossoNumero = "0000002";  // leading zeros do not change the digit
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "7");

  // Carteira 9 takes nine digits and carteira 5 eight under version 810; an unknown carteira stays
  // at seven even under 810.
  struct Case {
    const char* carteira;
    int versao;
    int width;
  } widths[] = {{"1", 81, 7}, {"5", 810, 8}, {"9", 81, 9}, {"6", 81, 7}, {"x", 810, 7}};
  for (const Case& c : widths) {
    Layout().LayoutVersaoArquivo = c.versao;
    EXPECT_EQ(Layout().CalcularTamMaximoNossoNumero(c.carteira), c.width) << c.carteira;
  }
  Layout().LayoutVersaoArquivo = 810;
  t.NossoNumero = "00000002";
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "00000002");

  // The last character of the code is shown as its digit, after a dash.
  boleto.Cedente.CodigoCedente = "1234567";
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "3069/123456-7");

  // A character that is no digit stops the digit with the conversion error
  // of that character, the barcode with it.
  Layout().LayoutVersaoArquivo = 81;
  boleto.Cedente.CodigoCedente = "12A456";
  EXPECT_EQ(Message([&] { Layout().CalcularDigitoVerificador(t); }), "'A' não é um valor inteiro válido");
  EXPECT_EQ(Message([&] { boleto.Banco().MontarCodigoBarras(t); }), "'A' não é um valor inteiro válido");
}

TEST_F(Sicoob, BarcodeFreeField) {
  TFiscTitulo& t = Title("1", "2");
  // Installment 0 counts as the first and closes the free field as 001.
  t.Parcela = 0;
  const std::string code = boleto.Banco().MontarCodigoBarras(t);
  ASSERT_EQ(code.size(), 44u);
  EXPECT_EQ(code.substr(0, 4), "7569");
  // Character 4, the general check digit, is left out of the comparison; the due-date factor
  // follows it, then the amount in ten digits of cents.
  EXPECT_EQ(code.substr(5, 4), "1001");
  EXPECT_EQ(code.substr(9, 10), "0000123456");
  // carteira, agency, modality, company code, nosso número + digit, installment
  EXPECT_EQ(code.substr(19), "1" "3069" "01" "0123456" "00000027" "001");
  // 47 digits with three dots and four blanks between them.
  EXPECT_EQ(boleto.Banco().MontarLinhaDigitavel(code, &t).size(), 54u);

  t.Carteira = "9";
  boleto.Cedente.CodigoTransmissao = "55";
  // Carteira 9 has a free field of its own: the transmission code in nine digits takes the place
  // of modality and company code, and the total stays 25 characters.
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(19), "9" "3069" "000000055" "000000027" "01");

  t.Carteira = "2";
  EXPECT_EQ(Message([&] { boleto.Banco().MontarCodigoBarras(t); }),
            "Carteira Inválida.\r\nUtilize \"1\" ou \"3\" ou \"9\".");
}

}  // namespace
}  // namespace quinvo::boleto
