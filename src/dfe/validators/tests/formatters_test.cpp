/*
 * Compares formatted texts with the expected ones, in tables for the fixed masks, the state
 * registrations and the phones, and then through TFiscValidador::Formatar. The formatters run
 * while a table is being built and the loop only compares, so one wrong row does not hide the
 * others.
 */
#include "dfe/validators/formatters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/validators/validator.h"

namespace quinvo::dfe {
namespace {

using namespace FiscValidador;

// Holds the finished result, not the input, so a failure shows the two texts and the row must be
// found by its expected value.
struct FmtCase {
  std::string got;
  std::string want;
};

// Besides complete numbers, the rows cover short, long and already punctuated ones. "191" shows a
// CNPJ filled on the left, and the 12-digit CPF loses its last digit, whereas the general star
// mask drops characters from the beginning.
TEST(Formatters, DocumentMasks) {
  const std::vector<FmtCase> cases = {
      {FormatarCPF("1234567890"), "012.345.678-90"},
      {FormatarCPF("123.456.789-09"), "123.456.789-09"},
      {FormatarCPF("123456789012"), "123.456.789-01"},
      {FormatarCNPJ("11222333000181"), "11.222.333/0001-81"},
      {FormatarCNPJ("12ABC34501DE35"), "12.ABC.345/01DE-35"},
      {FormatarCNPJ("191"), "00.000.000/0001-91"},
      {FormatarCAEPF("12345678901242"), "123.456.789/012-42"},
      {FormatarCNPJouCPF("12345678909"), "123.456.789-09"},
      {FormatarCNPJouCPF("11.222.333/0001-81"), "11.222.333/0001-81"},
      {FormatarCNPJouCPF("12.ABC.345/01DE-35"), "12.ABC.345/01DE-35"},
      {FormatarCNPJouCPF("1.222.333/0001-81"), "1.222.333/0001-81"},  // 13: unchanged
      {FormatarPlaca(" abc1d23 "), "ABC-1D23"},
      {FormatarCheque("123455"), "012345-5"},
      {FormatarPIS("12012345672"), "12.01234.567.2"},
      {FormatarCEP("01310"), "01310-000"},
      {FormatarCEP("123"), "00123-000"},
      {FormatarCEP("1234567"), "01234-567"},
      {FormatarCEP("01310-100"), "01310-100"},
      {FormatarCEPInt(1310100), "01310-100"},
      {FormatarSUFRAMA("100123457"), "100123457"},
      {AplicarMascaraNumerica("1234", "**.***"), "01.234"},
      {AplicarMascaraNumerica(" 12 ", "***-**"), "000-12"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
  // more characters than stars: the first ones are dropped
  EXPECT_EQ(AplicarMascaraNumerica("9876543", "***-**"), "765-43");
}

// States with two masks appear once per length: PE with 9 and 14 characters, RN with 9 and 10, TO
// with 9 and 11. "mg" shows that the case of the state does not matter. The ZZ row counts the dots
// too, hence eleven stars for nine digits.
TEST(Formatters, StateRegistration) {
  const std::vector<FmtCase> cases = {
      {FormatarIE("ISENTO", "SP"), "ISENTO"},
      {FormatarIE(" isento ", "SP"), " isento "},
      {FormatarIE("015260186", "AC"), "00.000.152/601-86"},  // 13-star mask, 4 zeros
      {FormatarIE("0115908301698", "AC"), "01.159.083/016-98"},
      {FormatarIE("246131861", "AL"), "246131861"},
      {FormatarIE("030824621", "AM"), "03.082.462-1"},
      {FormatarIE("128194861", "BA"), "1281948-61"},
      {FormatarIE("057975434", "CE"), "05797543-4"},
      {FormatarIE("0723194875796", "DF"), "07231948757-96"},
      {FormatarIE("10497465075", "MT"), "1049746507-5"},
      {FormatarIE("2768426846531", "mg"), "276.842.684/6531"},
      {FormatarIE("156321220", "PA"), "15-632122-0"},
      {FormatarIE("4402685951", "PR"), "440.26859-51"},
      {FormatarIE("661760340", "PE"), "6617603-40"},
      {FormatarIE("18595289078662", "PE"), "18.5.952.8907866-2"},
      {FormatarIE("79010928", "RJ"), "79.010.92-8"},
      {FormatarIE("208159010", "RN"), "20.815.901-0"},
      {FormatarIE("2039624597", "RN"), "20.3.962.459-7"},
      {FormatarIE("5711777749", "RS"), "571/1777749"},
      {FormatarIE("80385280841480", "RO"), "8038528084148-0"},
      {FormatarIE("853933634", "SC"), "853.933.634"},
      {FormatarIE("P575513134439", "SP"), "P-57551313.4/439"},
      {FormatarIE("735379908750", "SP"), "735.379.908.750"},
      {FormatarIE("29011163726", "TO"), "29.01.116372-6"},
      {FormatarIE("651676126", "TO"), "65.167.612-6"},
      {FormatarIE("12345", "EX"), "12345"},
      {MascaraIE("853.933.634", "ZZ"), "***********"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// The rows follow the length after zeros are removed: 8 digits with and without a default area
// code, 9 to 13 digits, and 14 that shrink to 13 when the zero after 55 goes. Input of zeros alone
// gives an empty text.
TEST(Formatters, Phone) {
  const std::vector<FmtCase> cases = {
      {FormatarFone("11987654321"), "(11)98765-4321"},
      {FormatarFone("(011) 98765-4321"), "(11)98765-4321"},
      {FormatarFone("08001234567"), "0800-123-4567"},
      {FormatarFone("33334444", "11"), "(11)3333-4444"},
      {FormatarFone("33334444"), "3333-4444"},
      {FormatarFone("987654321"), "98765-4321"},
      {FormatarFone("1133334444"), "(11)3333-4444"},
      {FormatarFone("551133334444"), "+55(11)3333-4444"},
      {FormatarFone("5511987654321"), "+55(11)98765-4321"},
      {FormatarFone("55011987654321"), "+55(11)98765-4321"},
      {FormatarFone("0"), ""},
      {FormatarFone("000"), ""},
      {FormatarFone(""), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// One object serves all kinds, so each step sets the kind and the document again. The complement
// "SP" stays set after the IE step, but Formatar passes it on only for docInscEst.
TEST(Formatters, ComponentFormatsByKind) {
  TFiscValidador v;
  v.SetTipoDocto(TFiscValTipoDocto::docCNPJ);
  v.SetDocumento("12.abc.345/01de-35");
  // Lower-case letters come out as capitals, and the punctuation of the input is not doubled.
  EXPECT_EQ(v.Formatar(), "12.ABC.345/01DE-35");
  v.SetTipoDocto(TFiscValTipoDocto::docInscEst);
  v.SetComplemento("SP");
  v.SetDocumento("735379908750");
  EXPECT_EQ(v.Formatar(), "735.379.908.750");
  v.SetTipoDocto(TFiscValTipoDocto::docCEP);
  v.SetDocumento("1310100");
  // Seven digits regain the leading zero.
  EXPECT_EQ(v.Formatar(), "01310-100");
  v.SetTipoDocto(TFiscValTipoDocto::docGTIN);
  v.SetDocumento("7891000053");
  // docGTIN has no mask, so the ten digits return without filling or separators.
  EXPECT_EQ(v.Formatar(), "7891000053");
}

}  // namespace
}  // namespace quinvo::dfe
