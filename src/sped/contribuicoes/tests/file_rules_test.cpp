#include <gtest/gtest.h>

#include "sped/contribuicoes/file_rules.h"

namespace quinvo::sped::contribuicoes {
namespace {

// The blocks of a 2024 file around the lines under test.
std::vector<std::string> Issues(const std::vector<std::string>& body, bool with_block_i = true) {
  std::vector<std::string> text = {"|0000|006|0|0||01012024|31012024|Empresa|11222333000181|DF|5300108||00|2|",
                                   "|0001|0|"};
  text.insert(text.end(), body.begin(), body.end());
  for (const char* b : {"A", "C", "D", "F", "I", "M", "1"}) {
    if (std::string(b) == "I" && !with_block_i) continue;
    text.push_back(std::string("|") + b + "001|1|");
    text.push_back(std::string("|") + b + "990|2|");
  }
  text.push_back("|9001|0|");
  std::vector<SpedFileLine> lines;
  int n = 0;
  for (const auto& t : text) lines.push_back(SplitSpedLine(t, ++n));
  std::vector<std::string> out;
  for (const auto& i : CheckContribuicoesFile(lines)) out.push_back(i.Texto());
  return out;
}

TEST(ContribuicoesFileRules, LinesOfTheLayout) {
  // The access key holds model 55, series 001 and number 000000122, so the C100 naming 122 agrees
  // with it and the one naming 121 is reported.
  const std::string key = "53240111222333000181550010000001221000008675";
  struct Case {
    std::string line, want;  // want: after "campo ", empty when accepted
  } cases[] = {
      {"|0100|Contador|52998224725|DF012345||70000000|||||6199999888|||5300108|", ""},
      {"|0100|Contador|52998224725|DF012345||70000-00|||||6199999888|||5300108|",
       "CEP: o CEP deve ter 8 dígitos, sem pontuação (\"70000-00\")."},
      {"|0100|Contador|52998224725|||70000000|||||6199999888|||5300108|", "CRC: campo obrigatório não informado."},
      {"|0190|UN|Unidade|", ""},
      {"|0190|UN||", "DESCR: campo obrigatório não informado."},
      {"|C100|1|0||55|00|1|122|" + key + "|10012024|", ""},
      {"|C100|1|0||55|00|1|122||10012024|", "CHV_NFE: documento do modelo 55 sem a chave de acesso."},
      {"|C100|1|0||55|00|1|121|" + key + "|10012024|",
       "NUM_DOC: o número difere do número da chave de acesso (122)."},
      {"|D100|0|1|C1|57|00|1||555||09012024|", "CHV_CTE: documento do modelo 57 sem a chave de acesso."},
  };
  for (const auto& c : cases) {
    auto got = Issues({c.line});
    if (c.want.empty()) {
      EXPECT_TRUE(got.empty()) << c.line << "\n" << (got.empty() ? "" : got[0]);
    } else {
      // Exactly one finding is demanded: a line that trips a second rule fails here even if the
      // first message is right.
      ASSERT_EQ(got.size(), 1u) << c.line;
      EXPECT_EQ(got[0], "Registro " + c.line.substr(1, 4) + ", linha 3, campo " + c.want);
    }
  }
}

TEST(ContribuicoesFileRules, BlockIFrom2014) {
  EXPECT_TRUE(Issues({}).empty());
  EXPECT_EQ(Issues({}, false),
            (std::vector<std::string>{
                "Registro I001, linha 15, campo IND_MOV: o arquivo não tem o bloco I, obrigatório no leiaute."}));
}

}  // namespace
}  // namespace quinvo::sped::contribuicoes
