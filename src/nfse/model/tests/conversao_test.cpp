/*
 * Checks the two-way lookup between IBGE municipality codes and TOM keys, and the long NFS-e name.
 * Two fixed case lists must pass with or without the reference table, and their answers also go to
 * a TSV report. Two other tests are skipped without the table: they walk the TOM keys up to 9997
 * and each state's IBGE range, comparing the rows found with figures written out here. The last
 * lookup test points QUINVO_DATA at an empty folder and then puts it back, because the whole
 * process shares that variable.
 */
#include "nfse/model/fisc_nfsex_conversao.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/testing/reference_data.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::nfse {
namespace {

namespace conv = FiscNFSeXConversao;
namespace fs = std::filesystem;

fs::path Saida() { return quinvo::test_output::Folder("nfse-providers"); }

// One IBGE to TOM case. A municipality's key comes back padded to four digits, 1100015 giving
// "0033", while the small inputs listed come back as their own digits, 33 giving "33".
struct TCasoIbge {
  int32_t entrada;
  const char* saida;
};
struct TCasoTom {
  const char* entrada;
  const char* saida;
};

// Rows the layouts rely on answer with or without the reference table.
constexpr TCasoIbge kIbge[] = {
    {1100015, "0033"}, {1101807, "0979"}, {4220000, "1192"}, {3550308, "7107"}, {5300108, "9701"},
    {5101837, "0000"}, {2201919, "2287"}, {3102704, "4196"}, {2903276, "3077"}, {5003157, "9997"},
    {1, "1"},          {33, "33"},        {7107, "7107"},    {9999, "9999"},    {10000, ""},
    {0, ""},           {-1, ""},          {INT32_MIN, ""},   {9999999, ""},     {5300109, ""},
};
// The key is read as a number before the lookup, so "33", "+33", "$21" and "0x21" reach one row:
// hexadecimal 21 is 2 * 16 + 1 = 33. Leading blanks are accepted; a trailing blank or a tab is
// not. A number without a row gives "-1", but unreadable text becomes key 0 and so gives 5101837.
// The limit is 64 bits signed: 9223372036854775807 still reads, one more does not.
constexpr TCasoTom kTom[] = {
    {"0033", "1100015"}, {"033", "1100015"},  {"33", "1100015"},   {" 33", "1100015"},  {"+33", "1100015"},
    {"$21", "1100015"},  {"0x21", "1100015"}, {"0X21", "1100015"}, {"x21", "1100015"},  {"0000", "5101837"},
    {"0", "5101837"},    {"-0", "5101837"},   {"+0", "5101837"},   {"7107", "3550308"}, {"9701", "5300108"},
    {"0001", "1100106"}, {"9997", "5003157"}, {"4196", "3102704"}, {"0061", "5203962"}, {"0590", "3117836"},
    {"2287", "2201919"}, {"4987", "3149408"}, {"0684", "3149952"}, {"684", "3149952"},  {"31", "5204557"},
    {"0319", "-1"},      {"1106", "-1"},      {"1182", "-1"},      {"4053", "-1"},      {"9987", "-1"},
    {"9998", "-1"},      {"9999", "-1"},      {"10000", "-1"},     {"-1", "-1"},        {"-33", "-1"},
    {"4294967329", "-1"},  // 2^32 + 33: no low-bits wrap onto slot 33
    {"-9223372036854775808", "-1"}, {"9223372036854775807", "-1"}, {"$FFFFFFFFFFFFFFFF", "-1"},
    // Text that does not read as a number counts as TOM 0.
    {"", "5101837"},     {"   ", "5101837"},  {"12a", "5101837"},  {"12 ", "5101837"},  {"\t33", "5101837"},
    {"+", "5101837"},    {"0x", "5101837"},   {"9223372036854775808", "5101837"},
    {"$10000000000000000", "5101837"},
};

TEST(NFSeConversaoMunicipio, TheRowsTheLayoutsRelyOnAnswerBothWays) {
  std::vector<std::string> linhas{"function\tinput\toutput"};
  for (const auto& c : kIbge) {
    EXPECT_EQ(conv::IBGEToTOM(c.entrada), c.saida) << c.entrada;
    linhas.push_back("IBGEToTOM\t" + std::to_string(c.entrada) + "\t" + conv::IBGEToTOM(c.entrada));
  }
  for (const auto& c : kTom) {
    // The brackets make blank and empty inputs visible in a failure message.
    EXPECT_EQ(conv::TOMToIBGE(c.entrada), c.saida) << "[" << c.entrada << "]";
    linhas.push_back(std::string("TOMToIBGE\t") + c.entrada + "\t" + conv::TOMToIBGE(c.entrada));
  }
  // The folder has to exist before the stream opens, because std::ofstream does not create
  // directories.
  fs::create_directories(Saida());
  std::ofstream f(Saida() / "tom-ibge.tsv", std::ios::binary | std::ios::trunc);
  for (const auto& l : linhas) f << l << "\n";
}

TEST(NFSeConversaoMunicipio, TheWholeTableIsOneToOneWithTheKeyShape) {
  QUINVO_SKIP_WITHOUT_DATA("municipios-ibge.tsv");
  ASSERT_TRUE(conv::TabelaCompleta());
  EXPECT_EQ(conv::QuantidadeMunicipios(), 5571u);
  int cheios = 0;
  // Each filled key must lead to an IBGE code that leads back to the same key, so two keys cannot
  // share a municipality.
  for (int k = 0; k <= 9997; ++k) {
    char tom[8];
    std::snprintf(tom, sizeof tom, "%04d", k);
    const std::string ibge = conv::TOMToIBGE(tom);
    if (ibge == "-1") continue;
    ++cheios;
    // Fatal on purpose: std::stoi below needs a full code to work on.
    ASSERT_EQ(ibge.size(), 7u) << tom;
    EXPECT_EQ(conv::IBGEToTOM(std::stoi(ibge)), tom) << ibge;
  }
  EXPECT_EQ(cheios, 5571);
  // Every key below 1198 but four is filled; above it only odd keys and 4196.
  for (int k : {319, 1106, 1110, 1182, 4053, 6253, 7229, 9707, 9987, 9994, 9996})
    EXPECT_EQ(conv::TOMToIBGE(std::to_string(k)), "-1") << k;
  EXPECT_EQ(conv::TOMToIBGE("1198"), "-1");
  // Inside a state's range but no municipality.
  EXPECT_EQ(conv::IBGEToTOM(1100016), "");
  EXPECT_EQ(conv::IBGEToTOM(1101808), "");
}

// Which TOM keys hold a row: every key below 1198 but four; from 1198 the
// odd keys but 24, and of the even ones 4196 alone.
bool ChaveCheia(int k) {
  // These 24 keys make the total come out: 1198 - 4 = 1194 rows below 1198, then 4400 odd keys
  // from 1199 to 9997 less 24 = 4376, plus key 4196, gives 5571. A change in the table must be
  // matched here, in kEstados and in the 5571 totals.
  static constexpr int kImparesVazias[] = {4053, 6089, 6091, 6093, 6095, 6097, 6099, 6253, 7229, 7261, 7269, 7271,
                                           7275, 7277, 7279, 7281, 7283, 7285, 7287, 7289, 7291, 9707, 9709, 9987};
  if (k < 1198) return k != 319 && k != 1106 && k != 1110 && k != 1182;
  if (k % 2 == 0) return k == 4196;
  return std::find(std::begin(kImparesVazias), std::end(kImparesVazias), k) == std::end(kImparesVazias);
}

TEST(NFSeConversaoMunicipio, EveryKeyAndEveryStateHoldsItsRows) {
  QUINVO_SKIP_WITHOUT_DATA("municipios-ibge.tsv");
  for (int k = 0; k <= 9997; ++k) {
    char tom[8];
    std::snprintf(tom, sizeof tom, "%04d", k);
    EXPECT_EQ(conv::TOMToIBGE(tom) != "-1", ChaveCheia(k)) << tom;
  }
  // Per state: rows, lowest and highest IBGE code, smallest and largest TOM
  // code and how many TOM codes lie below 1000 (MG from 3149408 on counted
  // apart, as the second half of the table).
  struct TEstado {
    // Both ends are inclusive and must hold a row themselves. A menorTom of -1 means that the TOM
    // figures of that state are not checked, though its row count still is.
    int32_t de, ate;
    int linhas, menorTom, maiorTom, abaixoDeMil;
  };
  constexpr TEstado kEstados[] = {
      {1100015, 1101807, 52, 1, 981, 52},    {1200013, 1200807, 22, -1, -1, -1},
      {1300029, 1304401, 62, -1, -1, -1},    {1400027, 1400704, 15, -1, -1, -1},
      {1500107, 1508407, 144, -1, -1, -1},   {1600055, 1600808, 16, -1, -1, -1},
      {1700251, 1722107, 139, -1, -1, -1},   {2100055, 2114007, 217, -1, -1, -1},
      {2200053, 2211704, 224, -1, -1, -1},   {2300101, 2314102, 184, -1, -1, -1},
      {2400109, 2415008, 167, -1, -1, -1},   {2500106, 2517407, 223, -1, -1, -1},
      {2600054, 2616506, 185, -1, -1, -1},   {2700102, 2709400, 102, -1, -1, -1},
      {2800100, 2807600, 75, -1, -1, -1},    {2900108, 2933604, 417, -1, -1, -1},
      {3100104, 3149309, 576, -1, -1, -1},   {3149408, 3172202, 277, 684, 5443, 37},
      {3200102, 3205309, 78, 758, 6011, 6},  {3300100, 3306305, 92, 770, 6009, 10},
      {3500105, 3557303, 645, 790, 7273, 20}, {4100103, 4128807, 399, 830, 9983, 28},
      {4200051, 4220000, 295, 886, 9991, 34}, {4300034, 4323804, 497, 952, 9829, 24},
      {5000203, 5008404, 79, 141, 9997, 5},  {5100102, 5108956, 142, 0, 9937, 22},
      {5200050, 5222302, 246, 31, 9995, 21}, {5300108, 5300108, 1, 9701, 9701, 0},
  };
  int total = 0;
  for (const auto& e : kEstados) {
    // menor starts above the largest key, 9997, and maior below the smallest, 0, so the first row
    // found replaces both.
    int linhas = 0, menor = 10000, maior = -1, abaixo = 0;
    int32_t primeiro = 0, ultimo = 0;
    // Codes without a row come back empty, so the whole span can be tried: the first entry tries
    // 1793 codes, 1100015 to 1101807, and must find 52 rows.
    for (int32_t c = e.de; c <= e.ate; ++c) {
      const std::string t = conv::IBGEToTOM(c);
      if (t.empty()) continue;
      ASSERT_EQ(t.size(), 4u) << c;
      const int v = std::stoi(t);
      // Has to come before the increment, as a zero count is what marks the first row.
      if (!linhas) primeiro = c;
      ultimo = c;
      ++linhas;
      menor = std::min(menor, v);
      maior = std::max(maior, v);
      abaixo += v < 1000;
    }
    total += linhas;
    EXPECT_EQ(linhas, e.linhas) << e.de;
    EXPECT_EQ(primeiro, e.de);
    EXPECT_EQ(ultimo, e.ate);
    if (e.menorTom < 0) continue;
    EXPECT_EQ(menor, e.menorTom) << e.de;
    EXPECT_EQ(maior, e.maiorTom) << e.de;
    EXPECT_EQ(abaixo, e.abaixoDeMil) << e.de;
  }
  EXPECT_EQ(total, 5571);
}

TEST(NFSeConversaoMunicipio, WithoutTheReferenceTableOnlyTheBuiltInRowsAnswer) {
  const char* antes = std::getenv("QUINVO_DATA");
  // Copied before setenv, which may invalidate the pointer std::getenv returned. A null antes
  // records that the variable was unset, so it is removed again at the end rather than left empty.
  const std::string guardado = antes ? antes : "";
  // The process id keeps two runs at the same time from sharing, and deleting, one folder.
  const fs::path vazio = Saida() / ("sem-tabela-" + std::to_string(::getpid()));
  fs::create_directories(vazio);
  ::setenv("QUINVO_DATA", vazio.c_str(), 1);
  // Earlier tests in the same process may have used the real table, so these answers also need the
  // lookup to follow the changed variable.
  EXPECT_FALSE(conv::TabelaCompleta());
  EXPECT_EQ(conv::IBGEToTOM(5101837), "0000");
  EXPECT_EQ(conv::TOMToIBGE("0x21"), "1100015");
  EXPECT_EQ(conv::IBGEToTOM(1100023), "");  // a row only the table holds
  EXPECT_EQ(conv::TOMToIBGE("0007"), "-1");
  // The checks above are non-fatal, so a failed one still reaches this restore.
  if (antes) ::setenv("QUINVO_DATA", guardado.c_str(), 1);
  else ::unsetenv("QUINVO_DATA");
  fs::remove_all(vazio);
}

}  // namespace
}  // namespace quinvo::nfse

namespace quinvo::nfse {
namespace {

// The parts are state (2), year and month (4), document as given, model (2) and number (15): 35,
// 2403, 11222333000181, 56 and 000000000000123. That is 37 characters with a 14-digit CNPJ but 34
// with an 11-digit CPF, so where the model and number start depends on the document.
TEST(NFSeNomeLongo, EachPartAtItsWidth) {
  const DateTime marco = MakeDateTime(Date{2024, 3, 15});
  struct TCaso {
    int uf;
    DateTime data;
    const char* cnpj;
    int modelo;
    int64_t numero;
    const char* nome;
  } casos[] = {
      {35, marco, "11222333000181", 56, 123, "35240311222333000181" "56" "000000000000123"},
      // A short state code is padded; a CPF stays as given, not padded.
      {5, MakeDateTime(Date{2009, 11, 1}), "12345678909", 56, 0, "050911" "12345678909" "56" "000000000000000"},
      // Longer than the width: the first characters.
      {123, marco, "AB", 567, 1234567890123456789LL, "122403" "AB" "56" "123456789012345"},
  };
  for (const auto& k : casos)
    EXPECT_EQ(FiscNFSeXConversao::GerarNomeLongoNFSe(k.uf, k.data, k.cnpj, k.modelo, k.numero), k.nome) << k.nome;
  EXPECT_EQ(FiscNFSeXConversao::GerarNomeLongoNFSe(35, marco, "11222333000181", 56, 123).size(), 37u);
}

}  // namespace
}  // namespace quinvo::nfse
