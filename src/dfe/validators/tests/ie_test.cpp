#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/validators/validator.h"

namespace quinvo::dfe {
namespace {

struct IECase {
  std::string uf;
  std::string valid;
  std::string wrongDigit;  // same IE with a wrong check digit
};

// Samples computed from each state's weights, moduli and patterns; the wrong
// one changes the digit that is checked first (or the only one wrong).
const std::vector<IECase> kSamples = {
    {"AC", "015260186", "015260187"},
    {"AC", "01.159.083/016-98", "0115908301699"},
    {"AL", "246131861", "246131862"},
    {"AP", "030009133", "030009134"},      // below 030170010: C adds 5
    {"AP", "030010050", "030010051"},      // ... and a computed 11 becomes 0
    {"AP", "030180092", "030180093"},      // 030170010-030190229: C adds 9
    {"AP", "030180301", "030180300"},      // ... and a computed 11 becomes 1
    {"AP", "030209960", "030209961"},      // from 030190230: nothing added
    {"AM", "03.082.462-1", "030824622"},
    {"BA", "128194861", "128194862"},      // modulus 10 (second digit 2)
    {"BA", "162199367", "162199368"},      // modulus 11 (second digit 6)
    {"BA", "79378605", "79378606"},        // 8 digits: tested as 079378605
    {"CE", "057975434", "057975435"},
    {"DF", "0723194875796", "0723194875797"},
    {"ES", "491186258", "491186259"},
    {"GO", "101100061", "101100060"},      // computed 10 becomes 1 in 101031050-101199979
    {"GO", "200000080", "200000081"},      // computed 10 becomes 0 elsewhere
    {"GO", "209555971", "209555972"},
    {"MA", "129711470", "129711471"},
    {"MT", "10497465075", "10497465076"},
    {"MT", "529170345", "529170346"},      // 9 digits: tested as 00529170345
    {"MS", "282366717", "282366718"},
    {"MG", "276.842.684/6531", "2768426846541"},
    {"PA", "15-632122-0", "156321221"},
    {"PB", "163307920", "163307921"},
    {"PR", "440.26859-51", "4402685952"},
    {"PE", "18595289078662", "18595289078663"},
    {"PE", "18510000000061", "18510000000060"},  // computed 11 becomes 1
    {"PE", "661760340", "661760341"},
    {"PI", "191372153", "191372154"},
    {"RJ", "79.010.92-8", "79010929"},
    {"RN", "208159010", "208159011"},
    {"RN", "2039624597", "2039624598"},
    {"RS", "571/1777749", "5711777740"},
    {"RO", "112154725", "112154726"},
    {"RO", "80385280841480", "80385280841481"},
    {"RR", "245253887", "245253888"},
    {"SC", "853.933.634", "853933635"},
    {"SE", "387500472", "387500473"},
    {"SP", "P-57551313.4/439", "P575513135439"},  // rural producer
    {"SP", "735.379.908.750", "735379908751"},
    {"TO", "29011163726", "29011163727"},
    {"TO", "651676126", "651676127"},
};

TEST(ValidarIE, ValidAndWrongDigitPerState) {
  for (const auto& c : kSamples) {
    EXPECT_EQ(FiscValidador::ValidarIE(c.valid, c.uf), "") << c.uf << " " << c.valid;
    EXPECT_EQ(FiscValidador::ValidarIE(c.wrongDigit, c.uf),
              "Insc.Estadual inválida para " + c.uf + " Dígito verificador inválido.")
        << c.uf << " " << c.wrongDigit;
  }
}

struct IEMessage {
  std::string ie;
  std::string uf;
  std::string msg;
};

TEST(ValidarIE, EngineMessages) {
  const std::string p = "Insc.Estadual inválida para ";
  const std::vector<IEMessage> cases = {
      {" isento ", "", ""},
      {"ISENTO", "SP", ""},
      {"123456789", "", "Informe a UF no campo Complemento"},
      {"123456789", "sp", "UF inválido: sp"},
      {"123456789", "XX", "UF inválido: XX"},
      {"12A456789", "SC", "Caracteres inválidos na Inscrição Estadual"},
      {"A23456789", "SC", "Caracteres inválidos na Inscrição Estadual"},
      {"1", "SC", "Caracteres inválidos na Inscrição Estadual"},
      {"123456789", "EX",
       p + "EX Tamanho inválido: Esperado 0 caracteres, mas foram digitados somente 9 "
           "caracteres."},
      {"01234567890", "AC",
       p + "AC Tamanho inválido: Esperado 13 caracteres, mas foram digitados somente 11 "
           "caracteres."},
      {"0123456789", "AC",
       p + "AC Tamanho inválido: Esperado 13 caracteres, mas foram digitados somente 10 "
           "caracteres."},
      {"12345678", "SC",
       p + "SC Tamanho inválido: Esperado 9 caracteres, mas foram digitados somente 8 "
           "caracteres."},
      // "P" outside SP passes the character test and fails its position
      {"P1234567", "RJ", p + "RJ Dígito 1 deveria ser 1,7,8,9 "},
      {"309555971", "GO", p + "GO Dígito 1 deveria ser 1,2 "},
      {"251260186", "AC", p + "AC Dígito 1 deveria ser 0 "},
      {"2a4131861", "AL", "Caracteres inválidos na Inscrição Estadual"},
      {"186000000000061", "PE",
       p + "PE Tamanho inválido: Esperado 9 caracteres, mas foram digitados somente 15 "
           "caracteres."},
      {"18095289078662", "PE", p + "PE Dígito 3 deveria ser 1-9 "},
      {"29811163726", "TO", p + "TO Dígito 3 deveria ser 0,9 "},
      // a prefix outside 10, 11, 20-29 with right digits keeps the prefix message
      {"152760180", "GO", p + "GO Prefixo IE Inválido 10 ou 11 / 20 a 29"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FiscValidador::ValidarIE(c.ie, c.uf), c.msg) << c.ie << " / " << c.uf;
}

TEST(ValidarIE, ComponentFillsAndShowsTheDigit) {
  TFiscValidador v;
  v.SetTipoDocto(TFiscValTipoDocto::docInscEst);

  v.SetComplemento("BA");
  v.SetDocumento("79378605");
  EXPECT_TRUE(v.Validar());
  EXPECT_EQ(v.DoctoValidado(), "079378605");

  v.SetComplemento("MT");
  v.SetDocumento("529170345");
  EXPECT_TRUE(v.Validar());
  EXPECT_EQ(v.DoctoValidado(), "00529170345");

  v.SetComplemento("SC");
  v.SetDocumento("22029729");
  EXPECT_FALSE(v.Validar());
  v.SetAjustarTamanho(true);
  EXPECT_TRUE(v.Validar());
  EXPECT_EQ(v.DoctoValidado(), "022029729");

  v.SetAjustarTamanho(false);
  v.SetExibeDigitoCorreto(true);
  v.SetComplemento("SC");
  v.SetDocumento("853933635");
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(v.DigitoCalculado(), "4");
  EXPECT_EQ(v.MsgErro(),
            "Insc.Estadual inválida para SC Dígito verificador inválido... Calculado: 4");

  // MG: the first digit (position 12) is wrong, Y is not computed
  v.SetComplemento("MG");
  v.SetDocumento("2768426846541");
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(v.DigitoCalculado(), "3");
  // PR: X right, Y wrong: the message carries the Y digit
  v.SetComplemento("PR");
  v.SetDocumento("4402685952");
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(v.DigitoCalculado(), "1");
}

}  // namespace
}  // namespace quinvo::dfe
