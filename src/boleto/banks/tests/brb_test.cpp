/*
 * Checks the boleto layout of bank 070: its ASBACE key, barcode, DCB remittance and return file.
 * The fixture fills one cedente and a clock time, Title adds a title of 150.00 to the same boleto,
 * and the tests compare what the layout builds or reads with fixed strings. Several tests change
 * the cedente or the title between assertions, so those assertions depend on their order. Amounts
 * are integers with four implied decimals: 1500000 is the 15000 cents in the barcode.
 */
#include "boleto/banks/brb.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "boleto/core/cnab_generic.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

class BRB : public testing::BankTest<TFiscBancoBRB> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBRB, EncodeDateTime(2024, 5, 2, 9, 30, 15));
    DefinirConta(c, "123", "0", "456789", "0");
    c.Modalidade = "2";
    boleto.DirArqRemessa = (OutputDir() / "declared").string();
    // Succeeds also when the directory already exists, so the setup can run again for each test.
    std::filesystem::create_directories(boleto.DirArqRemessa);
  }
  TFiscTitulo& Title(const std::string& nosso) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2024, 5, 10), DataBoleto(2024, 5, 2), 1500000, {.cep = "70000-000"});
    t.SetNossoNumero(nosso);
    return t;
  }
};

TEST_F(BRB, AsbaceKeyBarcodeAndFields) {
  TFiscTitulo& t = Title("1234");
  // The 25 digits read 000, agency 123, account with digit 4567890, modality 2, nosso número
  // 001234, bank 070 and the check digits 09.
  EXPECT_EQ(Layout().MontarChaveASBACE(t), "0001234567890200123407009");
  t.SetNossoNumero("15");
  EXPECT_EQ(Layout().MontarChaveASBACE(t).substr(23), "88") << "remainder 1 raises the first digit";
  t.SetNossoNumero("1234");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "200123407009");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "000-123.456.789-0");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(barras.substr(0, 4), "0709");
  EXPECT_EQ(barras.substr(19), "0001234567890200123407009");
  // In order: bank 070, currency 9, check digit 4, due-date factor 9712, 0000015000 cents, then
  // the 25-digit key as the free field.
  EXPECT_EQ(barras, "07094971200000150000001234567890200123407009");
  // Seven digits exceed the six the key has for the number, so the key is refused rather than cut.
  t.SetNossoNumero("1234567");
  EXPECT_NE(Message([&] { Layout().MontarChaveASBACE(t); }).find("Nosso Número"), std::string::npos);
  boleto.Cedente.Modalidade = " ";
  EXPECT_EQ(PlainMessage([&] { boleto.Banco().MontarCodigoBarras(t); }), "Campo Modalidade não informado, impossivel continuar.");
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(9), T::toRetornoLiquidado);
}

TEST_F(BRB, AsbaceCheckDigits) {
  struct Caso {
    const char* chave;
    const char* digitos;
  };
  // The first digit 0 (sum a multiple of 10); a remainder 1 raising 7 to 8;
  // a remainder 1 raising 9 to 0.
  for (const Caso& c : {Caso{"00012345678902001234070", "09"}, Caso{"00012345678902000015070", "88"},
                        Caso{"00012345678902000096070", "06"}})
    EXPECT_EQ(TFiscBancoBRB::CalculaDigitosChaveASBACE(c.chave), c.digitos) << c.chave;
  // Over the 23 digits followed by 7, weights 2 to 7 from the right sum to 265, remainder 1, which
  // yields no usable digit. Raising the 7 to 8 makes the sum 267, remainder 3, and 11 - 3 gives
  // the second digit 8.
  int primeiro = 7;
  EXPECT_EQ(CalculaSegundoDigitoASBACE("00012345678902000015070", primeiro), 8);
  // The first digit is passed by reference, so the caller must print this raised value and not its
  // original 7.
  EXPECT_EQ(primeiro, 8);
  // With true the function returns the remainder itself, here 265 mod 11, instead of a check
  // digit.
  EXPECT_EQ(CalculaModulo11("00012345678902000015070" "7", 7, true), "1");
  EXPECT_EQ(CalculaModulo11("0", 9, false), "1") << "a remainder 0 gives the check digit 1";
}

TEST_F(BRB, KeyRefusesWhatIsNoNumber) {
  TFiscTitulo& t = Title("1234");
  // Assigned to the field without the setter, so that the hyphen reaches the key as it is.
  t.NossoNumero = "12-34";
  EXPECT_NE(Message([&] { Layout().MontarChaveASBACE(t); }).find("não é um valor inteiro válido"), std::string::npos)
      << "the nosso número is not read from its digits alone";
  t.SetNossoNumero("1234");
  boleto.Cedente.Modalidade = "A";
  EXPECT_EQ(Message([&] { Layout().MontarChaveASBACE(t); }), "'A' não é um valor inteiro válido");
}

TEST_F(BRB, DetailKeepsAccentedLettersInUpperCase) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("1234");
  a.Sacado.NomeSacado = "João da Conceição";
  a.Sacado.Cidade = "Brasília";
  const auto lines = Write("brb-acentos.rem", 1);
  ASSERT_EQ(lines.size(), 3u);
  // Accented letters take two bytes in UTF-8, so the record width holds in characters while size()
  // would give more than 400.
  EXPECT_EQ(text::Utf8Length(lines[1]), 400u);
  EXPECT_EQ(text::FirstChars(lines[1].substr(26), 35), text::FitRight("JOÃO DA CONCEIÇÃO", 35, ' '));
  EXPECT_NE(lines[1].find("BRASÍLIA"), std::string::npos);
}

TEST_F(BRB, DcbRemittance) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("1234");
  a.ValorMoraJuros = 1.5;
  a.PercentualMulta = 2;
  a.DataLimitePagto = a.Vencimento;
  a.DataProtesto = a.Vencimento + 5;
  TFiscTitulo& b = Title("1235");
  b.DataLimitePagto = b.Vencimento + 3;
  boleto.Cedente.Convenio = "12";
  const auto lines = Write("brb-400.rem", 1);
  ASSERT_EQ(lines.size(), 4u);
  // The closing 000003 stands in a file of two titles and four lines, so it is neither the title
  // count nor the full line count.
  EXPECT_EQ(lines[0], "DCB001075123456789020240502093015000003");
  EXPECT_TRUE(ConferirRegistroCNAB(lines[0], 39, BRBRegistro('H')).empty());
  for (size_t i = 1; i <= 2; ++i) {
    const auto faults = ConferirRegistroCNAB(lines[i], 400, BRBRegistro('1'));
    EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
  }
  EXPECT_TRUE(ConferirRegistroCNAB(lines[3], 400, kTrailler400).empty());
  const std::string& d = lines[1];
  EXPECT_EQ(At(d, 154, 4), "0012") << "a short agreement is zero-filled, the line keeps 400";
  EXPECT_EQ(At(d, 210, 12), "200123407009");
  // Protest five days after the due date gives 09 with 05; the 2 % fine closes the field as 00200.
  EXPECT_EQ(At(d, 276, 13), "09" "05" "01" "00" "00200");
  // Writing the remittance stores the chosen instruction in the title, so it changes its input.
  EXPECT_EQ(a.Instrucao1, "09");
  EXPECT_EQ(At(lines[2], 276, 8), "94" "03" "00" "00");
  boleto.Cedente.Modalidade = "3";
  boleto.DirArqRemessa = ::testing::TempDir();
  // Under modality 3 the field that held 200123407009 is twelve zeros.
  EXPECT_EQ(At(testing::ReadCnabLines(boleto.GerarRemessa(2))[1], 210, 12), std::string(12, '0'));
}

TEST_F(BRB, Return) {
  const std::string header = CnabLine(400, {{1, "02RETORNO"}, {77, "070"}, {95, "02052024"}});
  const std::string d1 = CnabLine(400, {{1, "1"}, {71, "200123407009"}, {93, "SEU1"}, {109, "06"}, {111, "03052024"},
                                        {149, "10052024"}, {157, "0000000015000"}, {258, "0000000015000"}});
  // A zero date and letters inside the amount must not stop the reading; this title still has to
  // appear in the list.
  const std::string d2 = CnabLine(400, {{1, "1"}, {71, "000000000000"}, {109, "02"}, {149, "00000000"},
                                        {258, "00000ABC15000"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("brb-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2024, 5, 2));
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(a.NossoNumero, "200123407009");
  EXPECT_EQ(a.ValorRecebido, 1500000);
  EXPECT_EQ(boleto.ListadeBoletos()[1]->Vencimento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[1]->ValorRecebido, 0) << "an amount that is no number reads 0";
  std::string outro = header;
  // Both words have seven letters, so the record keeps its width and just the file kind is wrong.
  outro.replace(2, 7, "REMESSA");
  EXPECT_EQ(PlainMessage([&] { Layout().LerRetorno400({outro, d1, trailer}); }),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do BRB");
}

}  // namespace
}  // namespace quinvo::boleto
