#include "nfse/model/fisc_nfsex_conversao.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/testing/test_output.h"

namespace quinvo::nfse {
namespace {

namespace conv = FiscNFSeXConversao;
namespace fs = std::filesystem;

fs::path Saida() { return quinvo::test_output::Folder("nfse-providers"); }

struct TCasoIbge {
  int32_t entrada;
  const char* saida;
};
struct TCasoTom {
  const char* entrada;
  const char* saida;
};

constexpr TCasoIbge kIbge[] = {
    {1100015, "0033"}, {1101807, "0979"}, {4220000, "1192"}, {3550308, "7107"}, {5300108, "9701"},
    {5101837, "0000"}, {2201919, "2287"}, {3102704, "4196"}, {2903276, "3077"}, {5003157, "9997"},
    {1, "1"},          {33, "33"},        {7107, "7107"},    {9999, "9999"},    {10000, ""},
    {0, ""},           {-1, ""},          {INT32_MIN, ""},   {9999999, ""},     {5300109, ""},
};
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
    EXPECT_EQ(conv::TOMToIBGE(c.entrada), c.saida) << "[" << c.entrada << "]";
    linhas.push_back(std::string("TOMToIBGE\t") + c.entrada + "\t" + conv::TOMToIBGE(c.entrada));
  }
  fs::create_directories(Saida());
  std::ofstream f(Saida() / "tom-ibge.tsv", std::ios::binary | std::ios::trunc);
  for (const auto& l : linhas) f << l << "\n";
}

TEST(NFSeConversaoMunicipio, TheWholeTableIsOneToOneWithTheKeyShape) {
  EXPECT_EQ(conv::QuantidadeMunicipios(), 5571u);
  int cheios = 0;
  for (int k = 0; k <= 9997; ++k) {
    char tom[8];
    std::snprintf(tom, sizeof tom, "%04d", k);
    const std::string ibge = conv::TOMToIBGE(tom);
    if (ibge == "-1") continue;
    ++cheios;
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

TEST(NFSeConversaoMunicipio, EveryStateHoldsItsRowsWithinItsRange) {
  struct TUf {
    const char* uf;
    int linhas, menor, maior;
  };
  constexpr TUf kUfs[] = {
      {"RO", 52, 1100015, 1101807},  {"AC", 22, 1200013, 1200807},  {"AM", 62, 1300029, 1304401},
      {"RR", 15, 1400027, 1400704},  {"PA", 144, 1500107, 1508407}, {"AP", 16, 1600055, 1600808},
      {"TO", 139, 1700251, 1722107}, {"MA", 217, 2100055, 2114007}, {"PI", 224, 2200053, 2211704},
      {"CE", 184, 2300101, 2314102}, {"RN", 167, 2400109, 2415008}, {"PB", 223, 2500106, 2517407},
      {"PE", 185, 2600054, 2616506}, {"AL", 102, 2700102, 2709400}, {"SE", 75, 2800100, 2807600},
      {"BA", 417, 2900108, 2933604}, {"MG", 853, 3100104, 3172202}, {"ES", 78, 3200102, 3205309},
      {"RJ", 92, 3300100, 3306305},  {"SP", 645, 3500105, 3557303}, {"PR", 399, 4100103, 4128807},
      {"SC", 295, 4200051, 4220000}, {"RS", 497, 4300034, 4323804}, {"MS", 79, 5000203, 5008404},
      {"MT", 142, 5100102, 5108956}, {"GO", 246, 5200050, 5222302}, {"DF", 1, 5300108, 5300108},
  };
  int total = 0;
  for (const TUf& u : kUfs) {
    EXPECT_NE(conv::IBGEToTOM(u.menor), "") << u.uf;
    EXPECT_NE(conv::IBGEToTOM(u.maior), "") << u.uf;
    EXPECT_EQ(conv::IBGEToTOM(u.menor - 1), "") << u.uf;
    EXPECT_EQ(conv::IBGEToTOM(u.maior + 1), "") << u.uf;
    int linhas = 0;
    for (int32_t c = u.menor; c <= u.maior; ++c) linhas += !conv::IBGEToTOM(c).empty();
    EXPECT_EQ(linhas, u.linhas) << u.uf;
    total += linhas;
  }
  EXPECT_EQ(total, 5571);
  // The rows whose check digit breaks the IBGE rule are found like any other.
  for (auto [ibge, tom] : {std::pair{2201988, "0284"}, {2202251, "2247"}, {2611533, "2637"}, {3117836, "0590"},
                           {3152131, "0692"}, {4305871, "6055"}, {5203939, "0063"}, {5203962, "0061"}})
    EXPECT_EQ(conv::IBGEToTOM(ibge), tom) << ibge;
}

TEST(NFSeConversaoMunicipio, EveryRowAnswersWithoutTheReferenceFolder) {
  const char* antes = std::getenv("QUINVO_DATA");
  const std::string guardado = antes ? antes : "";
  const fs::path vazio = Saida() / ("sem-tabela-" + std::to_string(::getpid()));
  fs::create_directories(vazio);
  ::setenv("QUINVO_DATA", vazio.c_str(), 1);
  EXPECT_EQ(conv::QuantidadeMunicipios(), 5571u);
  EXPECT_EQ(conv::IBGEToTOM(1100023), "0007");
  EXPECT_EQ(conv::TOMToIBGE("0007"), "1100023");
  EXPECT_EQ(conv::IBGEToTOM(5101837), "0000");
  if (antes) ::setenv("QUINVO_DATA", guardado.c_str(), 1);
  else ::unsetenv("QUINVO_DATA");
  fs::remove_all(vazio);
}

}  // namespace
}  // namespace quinvo::nfse

namespace quinvo::nfse {
namespace {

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
