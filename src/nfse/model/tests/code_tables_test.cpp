/*
 * Checks the code-table lookups, the XML tag cutter and the external service table against fixed
 * expected values. The lookup tests name the data file they depend on before they start, while the
 * one that points QUINVO_DATA at a missing folder needs no data. Two tests change process-wide
 * state, the environment variable and the program root, and put it back at their end. A lookup
 * that finds nothing is expected to give 0 or an empty string.
 */
#include "nfse/model/code_tables.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/testing/reference_data.h"
#include "platform/os/paths.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::nfse {
namespace {

TEST(NFSeCountryCodes, ForwardOverEveryRowBackOverTheCountriesOfTheirOwn) {
  QUINVO_SKIP_WITHOUT_DATA("paises-bacen.tsv");
  EXPECT_EQ(CodigoPaisToSiglaISO(1058), "BR");
  EXPECT_EQ(CodigoPaisToNome(1058), "BRASIL");
  EXPECT_EQ(SiglaISOToCodigoPais("BR"), 1058);
  // The match is case-sensitive: lower case is not folded to "BR".
  EXPECT_EQ(SiglaISOToCodigoPais("br"), 0);
  EXPECT_EQ(SiglaISOToCodigoPais(""), 0);
  // Numeric codes are plain ints, so ISO 076 is written 76; a literal 076 would be octal, that is
  // 62.
  EXPECT_EQ(CodigoPaisToISONumerico(1058), 76);
  EXPECT_EQ(ISONumericoToCodigoPais(76), 1058);
  // Territories carry their country's code one way only.
  EXPECT_EQ(CodigoPaisToSiglaISO(3964), "US");
  EXPECT_EQ(SiglaISOToCodigoPais("US"), 2496);
  // The numeric lookup does not fall back on the parent country: 3964 gives "US" as letters but 0
  // here, and 840 leads back to 2496 alone.
  EXPECT_EQ(CodigoPaisToISONumerico(3964), 0);
  EXPECT_EQ(ISONumericoToCodigoPais(840), 2496);
  EXPECT_EQ(CodigoPaisToSiglaISO(4525), "PT");
  EXPECT_EQ(SiglaISOToCodigoPais("PT"), 6076);
  EXPECT_EQ(ISONumericoToCodigoPais(620), 6076);
  // Older codes of a country with a newer one: the newer one comes back.
  EXPECT_EQ(CodigoPaisToSiglaISO(1504), "GG");
  EXPECT_EQ(SiglaISOToCodigoPais("GG"), 3212);
  EXPECT_EQ(SiglaISOToCodigoPais("YT"), 4898);
  EXPECT_EQ(SiglaISOToCodigoPais("ES"), 2453);
  EXPECT_EQ(SiglaISOToCodigoPais("NL"), 5738);
  EXPECT_EQ(SiglaISOToCodigoPais("MY"), 4553);
  // The table's Curaçao is 2003; the two halves of Saint Martin each keep
  // their own code both ways.
  EXPECT_EQ(CodigoPaisToSiglaISO(2003), "CW");
  EXPECT_EQ(SiglaISOToCodigoPais("CW"), 2003);
  EXPECT_EQ(CodigoPaisToSiglaISO(6980), "MF");
  EXPECT_EQ(SiglaISOToCodigoPais("MF"), 6980);
  EXPECT_EQ(SiglaISOToCodigoPais("SX"), 6998);
  for (int codigo : {0, 9999, -1}) {
    EXPECT_EQ(CodigoPaisToNome(codigo), "") << codigo;
    EXPECT_EQ(CodigoPaisToSiglaISO(codigo), "") << codigo;
  }
}

TEST(NFSeCurrencyCodes, IsoCodeOfABacenCurrency) {
  QUINVO_SKIP_WITHOUT_DATA("moedas-bacen.tsv");
  struct Caso {
    int bacen, iso;
  };
  // Codes with leading zeros lose them as ints (064 is 64). The last two pairs cover an unlisted
  // code and zero, both giving 0.
  for (const Caso& c : {Caso{790, 986}, Caso{470, 392}, Caso{665, 64}, Caso{20, 590}, Caso{715, 152},
                        Caso{220, 840}, Caso{978, 978}, Caso{999, 0}, Caso{0, 0}})
    EXPECT_EQ(CodigoMoedaToISO4217(c.bacen), c.iso) << c.bacen;
}

TEST(NFSeServiceDescriptions, LC116SubitemsAndNationalCodes) {
  QUINVO_SKIP_WITHOUT_DATA("servicos-lc116.tsv");
  QUINVO_SKIP_WITHOUT_DATA("servicos-nacional.tsv");
  EXPECT_EQ(DescricaoServicoReferencia("0101"), "Análise e desenvolvimento de sistemas.");
  EXPECT_EQ(DescricaoServicoReferencia("01.02"), "Programação.");
  EXPECT_EQ(DescricaoServicoReferencia("01.01.01"), "Análise e desenvolvimento de sistemas.");
  EXPECT_EQ(DescricaoServicoReferencia("990101"), "Serviços sem a incidência de ISSQN e ICMS");
  // Length matters: "101" is not padded to "0101", nor is "0101011" cut to "010101", though both
  // of those have a description.
  for (const char* nada : {"", "1", "101", "99999", "9999", "999999", "0101011"})
    EXPECT_EQ(DescricaoServicoReferencia(nada), "") << nada;
}

// Without the tables every lookup finds nothing and nothing raises.
TEST(NFSeCodeTables, WithoutTheTablesNothingIsFound) {
  const char* antes = std::getenv("QUINVO_DATA");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string guardado = antes ? antes : "";
  setenv("QUINVO_DATA", "/nonexistent/quinvo-data", 1);
  EXPECT_EQ(CodigoPaisToSiglaISO(1058), "");
  EXPECT_EQ(SiglaISOToCodigoPais("BR"), 0);
  EXPECT_EQ(CodigoMoedaToISO4217(790), 0);
  EXPECT_EQ(DescricaoServicoReferencia("0101"), "");
  // A variable that was unset must be removed again, not left empty. EXPECT checks let the test
  // run on to this point even after a failure.
  if (antes) setenv("QUINVO_DATA", guardado.c_str(), 1);
  else unsetenv("QUINVO_DATA");
}

TEST(NFSeXmlCutter, ElementOrContentWithOrWithoutPrefix) {
  // NumeroLote begins with Numero, so a cutter matching only the start of a name would confuse the
  // two.
  const std::string plano = "<a><Numero>12</Numero><NumeroLote>3</NumeroLote></a>";
  const std::string prefixado = "<ns2:a><ns2:Numero>12</ns2:Numero></ns2:a>";
  const struct {
    const std::string* xml;
    const char* tag;
    bool manter, prefixo;
    const char* esperado;
  } casos[] = {
      {&plano, "Numero", false, false, "12"},
      {&plano, "Numero", true, false, "<Numero>12</Numero>"},
      {&plano, "NumeroLote", false, true, "3"},
      {&plano, "Ausente", true, true, ""},
      {&prefixado, "Numero", false, true, "12"},
      {&prefixado, "Numero", true, true, "<ns2:Numero>12</ns2:Numero>"},
      {&prefixado, "Numero", false, false, ""},
  };
  // With prefixo true, both prefixed and plain tags match; with false, ns2:Numero is not found as
  // Numero. manter decides whether the enclosing tags stay in the result.
  for (const auto& c : casos)
    EXPECT_EQ(ExtrairTagXml(*c.xml, c.tag, c.manter, c.prefixo), c.esperado) << *c.xml << " " << c.tag;
}

// "TabServicos.txt" next to the program: the first line holding the code
// anywhere (a longer code too), without the code; nothing without the file.
TEST(NFSeExternalServiceTable, FirstLineHoldingTheCode) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto pasta = quinvo::test_output::Folder("nfse_model/tab-" + std::to_string(::getpid()));
  // A file left by an earlier run with the same id would break the first check, which expects
  // none.
  std::filesystem::remove(pasta / "TabServicos.txt");
  paths::SetRoot(pasta);
  EXPECT_EQ(DescricaoServicoTabExterna("0107"), "");
  {
    std::ofstream f(pasta / "TabServicos.txt", std::ios::binary);
    // The literal is split after the byte-order mark because a hex escape takes every hex digit
    // that follows, and would swallow 140101.
    f << "\xEF\xBB\xBF" "140101 Lubrificação\n0107  Suporte técnico \n0107 outra\n";
  }
  EXPECT_EQ(DescricaoServicoTabExterna("0107"), "Suporte técnico");
  // "1401" is found inside "140101", and only those four characters are removed, leaving the "01".
  EXPECT_EQ(DescricaoServicoTabExterna("1401"), "01 Lubrificação");
  EXPECT_EQ(DescricaoServicoTabExterna("9999"), "");
  EXPECT_EQ(DescricaoServicoTabExterna(""), "");
  {
    // Without a byte-order mark the file is Windows-1252.
    std::ofstream f(pasta / "TabServicos.txt", std::ios::binary);
    // Opening the stream again truncates the old content. Byte E1 is á in Windows-1252, and the
    // result must come back as UTF-8 without the carriage return.
    f << "0107 Inform\xe1tica\r\n";
  }
  EXPECT_EQ(DescricaoServicoTabExterna("0107"), "Informática");
  paths::ResetRoot();
}

}  // namespace
}  // namespace quinvo::nfse
