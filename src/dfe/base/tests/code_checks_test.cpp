/*
 * Tests run each field check on accepted values and on near misses that differ in one respect,
 * such as a digit, a length or a neighbouring code. Checks that compare a year with today run
 * under a fixed clock, and their inputs are built from that same year. Where a check digit depends
 * on the year, the test computes it with the validators' own routine instead of writing it out.
 */
#include "dfe/base/code_checks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dfe/validators/validator.h"
#include "platform/base/clock.h"

namespace quinvo::dfe {
namespace {

// The checks compare with the year of the program's clock, set here to 2031
// (far from the machine's year, so a check reading the machine's clock fails).
constexpr int kAnoDoRelogio = 2031;
// The remainder keeps two digits across a century: a year of 2099 plus 1 would give 0, which
// DoisDigitos writes as "00".
int AnoDoisDigitos(int delta) { return (kAnoDoRelogio + delta) % 100; }

std::string DoisDigitos(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

TEST(CodeChecks, StatesAndYearMonth) {
  for (int c : {12, 35, 53, 90, 91}) EXPECT_TRUE(ValidarCodigoUF(c)) << c;
  for (int c : {0, 10, 18, 54, 99}) EXPECT_FALSE(ValidarCodigoUF(c)) << c;
  EXPECT_TRUE(EhUFValida("SP"));
  EXPECT_TRUE(EhUFValida("EX"));
  EXPECT_FALSE(EhUFValida("sp"));
  EXPECT_FALSE(EhUFValida("S"));
  // A piece of a joined list of states must not pass as a state, nor may a single letter such as
  // "S".
  EXPECT_FALSE(EhUFValida("AC,AL"));
  EXPECT_FALSE(EhUFValida(""));
  EXPECT_TRUE(ValidarAnoMesChave("2401"));
  EXPECT_TRUE(ValidarAnoMesChave("9912"));
  EXPECT_FALSE(ValidarAnoMesChave("2400"));
  EXPECT_FALSE(ValidarAnoMesChave("2413"));
  EXPECT_FALSE(ValidarAnoMesChave("241"));
  EXPECT_FALSE(ValidarAnoMesChave("24A1"));
}

// The digit for 355030 weighs the digits 1, 2, 1, 2, 1, 2 and adds the digits of each product:
// 3+1+5+0+3+0 = 12, so 8 completes the ten. 2201919, 2202251 and 5203962 don't follow this sum and
// are accepted as exceptions; 220191 would give 1, not 9.
TEST(CodeChecks, Municipality) {
  struct Case {
    int codigo;
    bool valido;
  };
  const std::vector<Case> cases = {
      {3550308, true},  {3550307, false}, {3304557, true},  {3304550, false},
      {2201919, true},  {2201910, false}, {2202251, true},  {5203962, true},
      {9999999, true},  {1000007, false},  // state 10
      {3500003, false},                    // 0000 after the state
      {355030, false},  {35503080, false}, {-3550308, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidarCodigoMunicipio(c.codigo), c.valido) << c.codigo;

  EXPECT_EQ(CalcularCodigoMunicipioComDV("355030"), "3550308");
  // A seventh digit in the input is ignored and computed again, so the wrong 1 becomes 8.
  EXPECT_EQ(CalcularCodigoMunicipioComDV("3550301"), "3550308");
  EXPECT_EQ(CalcularCodigoMunicipioComDV("220191"), "2201919");
  EXPECT_EQ(CalcularCodigoMunicipioComDV("9999999"), "9999999");
  EXPECT_EQ(CalcularCodigoMunicipioComDV("35503"), "Codigo Invalido");
  EXPECT_EQ(CalcularCodigoMunicipioComDV("100030"), "Codigo Invalido");
  EXPECT_EQ(CalcularCodigoMunicipioComDV("350000"), "Codigo Invalido");
  EXPECT_EQ(CalcularCodigoMunicipioComDV("35AB30"), "Codigo Invalido");
}

TEST(CodeChecks, CountryAndServiceList) {
  EXPECT_TRUE(ValidarCodigoPais(1058));   // listed
  EXPECT_TRUE(ValidarCodigoPais(132));    // listed as 0132
  EXPECT_TRUE(ValidarCodigoPais(1007));   // unlisted, right fourth digit
  EXPECT_FALSE(ValidarCodigoPais(1008));  // unlisted, wrong fourth digit
  EXPECT_TRUE(ValidarCodigoPais(0));
  EXPECT_TRUE(ValidarCodigoPais(51058));  // the last four digits count

  // A code is item times 100 plus subitem, so 1708 stands for 17.08. The refused values include
  // gaps beside valid codes, such as 715 before 716, which a plain range check would let through.
  for (int c : {101, 108, 201, 423, 716, 1217, 1708, 1724, 2504, 4001})
    EXPECT_TRUE(ValidarCodigoListaServico(c)) << c;
  for (int c : {100, 109, 301, 714, 715, 1301, 1707, 4002, 1401 * 10})
    EXPECT_FALSE(ValidarCodigoListaServico(c)) << c;

  EXPECT_TRUE(ValidarModeloNFReferenciada(1, 3.10));
  EXPECT_FALSE(ValidarModeloNFReferenciada(2, 3.10));
  EXPECT_TRUE(ValidarModeloNFReferenciada(2, 4.00));
  EXPECT_FALSE(ValidarModeloNFReferenciada(55, 4.00));
}

TEST(CodeChecks, ExportDrawbackRecopi) {
  // The clock must be set before the checks below run, because they compare the number's year with
  // it.
  ScopedClock relogio(EncodeDateTime(kAnoDoRelogio, 6, 1, 10, 0, 0));
  const std::string ano = DoisDigitos(AnoDoisDigitos(0));
  EXPECT_TRUE(ValidarNumeroRE(""));
  EXPECT_TRUE(ValidarNumeroRE("000000000000"));
  // The first two digits are the year, and next year is the limit: 31 and 32 pass under this
  // clock, 33 doesn't. An all-zero number passes as a whole, but a year followed by zeros doesn't.
  EXPECT_TRUE(ValidarNumeroRE(ano + "0000000001"));
  EXPECT_TRUE(ValidarNumeroRE(DoisDigitos(AnoDoisDigitos(1)) + "1234567999"));
  EXPECT_FALSE(ValidarNumeroRE(DoisDigitos(AnoDoisDigitos(2)) + "0000000001"));
  EXPECT_FALSE(ValidarNumeroRE(ano + "0000000000"));
  EXPECT_FALSE(ValidarNumeroRE(ano + "000000001"));

  const std::string corpo = ano + "123456";
  const std::string drawback = corpo + FiscValidador::Modulo11(corpo);
  EXPECT_TRUE(ValidarNumeroDrawback(drawback));
  EXPECT_TRUE(ValidarNumeroDrawback("20" + drawback));  // 11 digits: the last 9
  EXPECT_TRUE(ValidarNumeroDrawback(drawback.substr(0, 4) + "-" + drawback.substr(4)));
  // Adding 1 modulo 10 always gives a different single digit, with 9 turning into 0, so only the
  // check digit is wrong.
  EXPECT_FALSE(ValidarNumeroDrawback(corpo + std::to_string((drawback[8] - '0' + 1) % 10)));
  // The check digit is right here, so the refusal comes from the year, three ahead of the clock.
  const std::string longe = DoisDigitos(AnoDoisDigitos(3)) + "123456";
  EXPECT_FALSE(ValidarNumeroDrawback(longe + FiscValidador::Modulo11(longe)));

  // Punctuation is ignored and 20 digits are required. The two refused 20-digit numbers each
  // change one of the last two digits, so both are checked.
  EXPECT_TRUE(ValidarNumeroRECOPI("20101234567890123408"));
  EXPECT_TRUE(ValidarNumeroRECOPI("2010.1234.5678.9012.3408"));
  EXPECT_FALSE(ValidarNumeroRECOPI("20101234567890123418"));
  EXPECT_FALSE(ValidarNumeroRECOPI("20101234567890123409"));
  EXPECT_FALSE(ValidarNumeroRECOPI("2010123456789012340"));
}

TEST(CodeChecks, SmallFormats) {
  EXPECT_TRUE(ValidarNVE("AB1234"));
  EXPECT_TRUE(ValidarNVE("ab1234"));
  EXPECT_FALSE(ValidarNVE("AB123"));
  EXPECT_FALSE(ValidarNVE("1B1234"));
  EXPECT_FALSE(ValidarNVE("AB12345"));
  EXPECT_TRUE(ValidarInscricaoSuframa("100123457"));
  // Eleven characters pass when the first nine hold a valid number.
  EXPECT_TRUE(ValidarInscricaoSuframa("10012345799"));
  EXPECT_FALSE(ValidarInscricaoSuframa("100123458"));
  EXPECT_FALSE(ValidarInscricaoSuframa("10012345"));
  EXPECT_TRUE(EhNumerico("0123"));
  EXPECT_FALSE(EhNumerico(""));
  EXPECT_FALSE(EhNumerico("12.3"));
  EXPECT_EQ(AjustarNumeroLogradouro(true, "7"), "007");
  EXPECT_EQ(AjustarNumeroLogradouro(true, " 12 "), "012");
  EXPECT_EQ(AjustarNumeroLogradouro(true, "123"), "123");
  EXPECT_EQ(AjustarNumeroLogradouro(true, "S/N"), "S/N");
  EXPECT_EQ(AjustarNumeroLogradouro(false, "7"), "7");
}

TEST(CodeChecks, DocumentWrappers) {
  EXPECT_TRUE(EhCNPJValido("12.ABC.345/01DE-35"));
  EXPECT_FALSE(EhCNPJValido("12.ABC.345/01DE-36"));
  EXPECT_TRUE(EhCPFValido("123.456.789-09"));
  // Repeated ones satisfy the CPF check-digit sums, so this number has to be refused by a separate
  // rule.
  EXPECT_FALSE(EhCPFValido("111.111.111-11"));
  EXPECT_TRUE(EhCNPJouCPFValido("11.222.333/0001-81"));
  EXPECT_TRUE(EhCNPJouCPFValido("123.456.789-09"));
  EXPECT_FALSE(EhCNPJouCPFValido("123.456.789-0"));
  EXPECT_TRUE(EhIEValida("853.933.634", "SC"));
  EXPECT_TRUE(EhIEValida("ISENTO", ""));
  EXPECT_FALSE(EhIEValida("853.933.635", "SC"));
  EXPECT_TRUE(EhGTINValido("17891000315504"));
  EXPECT_FALSE(EhGTINValido("17891000315505"));
  EXPECT_TRUE(EhPrefixoGTINValido("036000291452"));
  // The check digit 2 is correct for this number, so only the prefix can cause the refusal.
  EXPECT_FALSE(EhPrefixoGTINValido("1401234567892"));
}

}  // namespace
}  // namespace quinvo::dfe
