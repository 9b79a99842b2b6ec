#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "sped/fiscal/file_rules.h"
#include "sped/fiscal/registers.h"
#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::fiscal {
namespace {

namespace fs = std::filesystem;
using V = TFiscVersaoLeiauteSPEDFiscal;

// Lines are numbered from 1 by their place in the vector, since n is raised before use. The
// "linha" in an expected message is therefore the position of the record in the list given to
// Issues.
std::vector<SpedFileLine> Parse(const std::vector<std::string>& text) {
  std::vector<SpedFileLine> out;
  int n = 0;
  for (const auto& t : text) out.push_back(SplitSpedLine(t, ++n));
  return out;
}

std::vector<std::string> Issues(const std::vector<std::string>& text) {
  std::vector<std::string> out;
  for (const auto& i : CheckFiscalFile(Parse(text))) out.push_back(i.Texto());
  return out;
}

// Layout 018 is the one due for January 2024, so this line raises no message by itself and any
// message in a test comes from the records put after it.
const char* kHeader2024 = "|0000|018|0|01012024|31012024|Empresa|11222333000181||DF|0734567890103|5300108|||A|1|";
// A valid NF-e key: model 55, series 1, number 122.
const char* kKey122 = "53240111222333000181550010000001221000008675";

// The dates sit on both sides of a change where it matters: June 2012 still takes version 104 and
// July 2012 already 105, so a rule that changed layouts only in January would fail here.
TEST(FiscalFileRules, LayoutVersionFollowsThePeriod) {
  struct Case {
    Date ini;
    V want;
  } cases[] = {
      {{2008, 1, 1}, V::vlVersao100}, {{2012, 6, 1}, V::vlVersao104}, {{2012, 7, 1}, V::vlVersao105},
      {{2016, 3, 1}, V::vlVersao109}, {{2023, 12, 1}, V::vlVersao116}, {{2024, 1, 1}, V::vlVersao117},
      {{2025, 5, 1}, V::vlVersao118}, {{2026, 1, 1}, V::vlVersao119},
  };
  for (const auto& c : cases) EXPECT_EQ(CodVerToStr(VersaoDoPeriodo(c.ini)), CodVerToStr(c.want)) << c.ini.year;
  EXPECT_EQ(CodVerToStr(VersaoDoPeriodo({2024, 1, 1})), "018");
  EXPECT_TRUE(Issues({kHeader2024}).empty());
  // Only COD_VER is wrong in this header: 019 declared for a period that asks for 018. The whole
  // list is compared, so a second message would fail the test as well.
  EXPECT_EQ(Issues({"|0000|019|0|01012024|31012024|E|11222333000181||DF|1|5300108|||A|1|"}),
            (std::vector<std::string>{
                "Registro 0000, linha 1, campo COD_VER: a versão do leiaute do período 01/2024 é 018, não 019."}));
}

TEST(FiscalFileRules, RequiredFieldsOfBlockZero) {
  struct Case {
    std::string line, field;  // field empty: accepted
  } cases[] = {
      {"|0190|UN|Unidade|", ""},
      {"|0190|UN||", "DESCR"},
      {"|0190||Unidade|", "UNID"},
      {"|0400|5102|Venda|", ""},
      {"|0400|5102||", "DESCR_NAT"},
      {"|0450|1|Texto|", ""},
      {"|0450|1||", "TXT"},
  };
  for (const auto& c : cases) {
    auto got = Issues({kHeader2024, c.line});
    if (c.field.empty()) {
      EXPECT_TRUE(got.empty()) << c.line;
    } else {
      // The assertion ends the test when the count is not one, which keeps got[0] below from
      // reading an empty vector.
      ASSERT_EQ(got.size(), 1u) << c.line;
      EXPECT_EQ(got[0], "Registro " + c.line.substr(1, 4) + ", linha 2, campo " + c.field +
                            ": campo obrigatório não informado.");
    }
  }
}

TEST(FiscalFileRules, AccessKeysOfDocuments) {
  const std::string ok = kKey122;
  std::string bad_digit = ok;
  // The check digit is moved to another digit: 5 becomes 6, and a 9 would wrap to 0 so that the
  // key keeps 44 digits. Only the digit check can then complain, and its message names the right
  // digit, the one at index 43 of the good key.
  bad_digit.back() = bad_digit.back() == '9' ? '0' : static_cast<char>(bad_digit.back() + 1);
  // Series 001 and number 000000122 are accepted against the key's 1 and 122, so leading zeros do
  // not count as a difference. Each refused line expects a single message: the short key, for one,
  // is reported for its length and not also for the number or series that no longer match.
  struct Case {
    std::string line, want;  // want: the message after "campo ", empty when accepted
  } cases[] = {
      {"|C100|1|0|C1|55|00|1|122|" + ok + "|10012024|", ""},
      {"|C100|1|0|C1|55|00|001|000000122|" + ok + "|10012024|", ""},
      {"|C100|1|0|C1|55|00|1|122|" + bad_digit + "|10012024|",
       "CHV_NFE: dígito verificador da chave de acesso inválido (o correto é " + ok.substr(43) + ")."},
      {"|C100|1|0|C1|55|00|1|123|" + ok + "|10012024|", "NUM_DOC: o número difere do número da chave de acesso (122)."},
      {"|C100|1|0|C1|55|00|2|122|" + ok + "|10012024|", "SER: a série difere da série da chave de acesso (1)."},
      {"|C100|1|0|C1|65|00|1|122|" + ok + "|10012024|", "COD_MOD: o modelo difere do modelo da chave de acesso (55)."},
      {"|C100|1|0|C1|55|00|1|122|5324011122233300018155001|10012024|",
       "CHV_NFE: a chave de acesso deve ter 44 dígitos."},
      {"|C100|1|0|C1|55|00|1|122||10012024|", "CHV_NFE: documento do modelo 55 sem a chave de acesso."},
      {"|C100|1|0|C1|55|05|1|122|||", ""},  // a voided number has no key
      {"|C100|0|1|C1|01|00|1|122||10012024|", ""},  // paper model 1: no key
      {"|D100|0|1|T1|57|00|1||5|||", "CHV_CTE: documento do modelo 57 sem a chave de acesso."},
      {"|D700|0|1|T1|62|00|1|000003120||||||||||||||||", "CHV_DOCe: documento do modelo 62 sem a chave de acesso."},
  };
  for (const auto& c : cases) {
    auto got = Issues({kHeader2024, c.line});
    if (c.want.empty()) {
      EXPECT_TRUE(got.empty()) << c.line << "\n" << (got.empty() ? "" : got[0]);
    } else {
      ASSERT_EQ(got.size(), 1u) << c.line;
      EXPECT_EQ(got[0], "Registro " + c.line.substr(1, 4) + ", linha 2, campo " + c.want);
    }
  }
}

// The balance is debits less credits less the earlier credit balance. A positive result is the
// assessed balance, and the deduction then lowers what is to be paid: 100 - 30 = 70, less 20
// leaves 50. A negative one is carried forward as a positive amount: 100 - 60 - 50 = -10 gives 0
// assessed, 0 to pay and 10 to carry.
TEST(FiscalFileRules, AssessmentArithmetic) {
  struct Case {
    double deb, cred, ant, ded;
    double apurado, recolher, transportar;
  } cases[] = {
      {4, 0, 0, 0, 4, 4, 0},
      {304.08, 73.5, 0, 0, 230.58, 230.58, 0},
      {100, 30, 0, 20, 70, 50, 0},
      {100, 130, 0, 0, 0, 0, 30},
      {100, 60, 50, 0, 0, 0, 10},
  };
  for (const auto& c : cases) {
    TRegistroE110 r;
    r.VL_TOT_DEBITOS = c.deb;
    r.VL_TOT_CREDITOS = c.cred;
    r.VL_SLD_CREDOR_ANT = c.ant;
    r.VL_TOT_DED = c.ded;
    // ApuraE110 works in place: it reads the amounts set above and leaves its three results in the
    // same register.
    ApuraE110(r);
    EXPECT_DOUBLE_EQ(r.VL_SLD_APURADO, c.apurado) << c.deb << " " << c.cred;
    EXPECT_DOUBLE_EQ(r.VL_ICMS_RECOLHER, c.recolher);
    EXPECT_DOUBLE_EQ(r.VL_SLD_CREDOR_TRANSPORTAR, c.transportar);
  }
}

TEST(FiscalFileRules, AssessmentAgainstTheDocuments) {
  const std::vector<std::string> base = {kHeader2024, "|C490|000|5102|20,00|1520,40|1520,40|304,08||",
                                         "|C590|000|1253|21,00|350,00|350,00|73,50|0,00|0,00|0,00||",
                                         "|E100|01012024|31012024|"};
  // The base is copied for each call, so the records of one case do not reach the next.
  auto with = [&](std::vector<std::string> extra) {
    auto all = base;
    all.insert(all.end(), extra.begin(), extra.end());
    return Issues(all);
  };
  EXPECT_TRUE(with({"|E110|304,08|0,00|0,00|0,00|73,50|0,00|0,00|0,00|0,00|230,58|0,00|230,58|0,00|0,00|",
                    "|E116|000|230,58|10022024|1317|||||012024|"})
                  .empty());
  // The fault the fixture once had: debits of 4,00 against 304,08 of output
  // ICMS, no balance and the whole amount to pay.
  EXPECT_EQ(with({"|E110|4,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|4,00|0,00|0,00|",
                  "|E116|000|4,00|10022024|1317|||||012024|"}),
            (std::vector<std::string>{
                "Registro E110, linha 5, campo VL_TOT_DEBITOS: difere da soma do ICMS das saídas dos registros "
                "analíticos (304,08).",
                "Registro E110, linha 5, campo VL_TOT_CREDITOS: difere da soma do ICMS das entradas dos registros "
                "analíticos (73,50).",
                "Registro E110, linha 5, campo VL_SLD_APURADO: o saldo apurado calculado é 4,00.",
            }));
  // E110 agrees with the documents here, 304,08 - 73,50 = 230,58, so the only difference left is
  // the 200,00 of E116 against the amount to be paid.
  EXPECT_EQ(with({"|E110|304,08|0,00|0,00|0,00|73,50|0,00|0,00|0,00|0,00|230,58|0,00|230,58|0,00|0,00|",
                  "|E116|000|200,00|10022024|1317|||||012024|"}),
            (std::vector<std::string>{"Registro E110, linha 5, campo VL_ICMS_RECOLHER: a soma de VL_OR dos "
                                      "registros E116 (200,00) difere de VL_ICMS_RECOLHER mais DEB_ESP."}));
  // Late documents (situation 01) stay out of the assessment.
  EXPECT_TRUE(Issues({kHeader2024, std::string("|C100|1|0|C1|55|01|1|122|") + kKey122 + "|10012024|",
                      "|C190|000|5102|20,00|100,00|100,00|20,00|0,00|0,00|0,00|0,00||", "|E100|01012024|31012024|",
                      "|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"})
                  .empty());
}

// Without a handler the writer refuses the file and leaves the target as it
// was; with one, each failure is heard.
// The writer itself writes what it was given: a file these rules would
// refuse is written as filled, whether or not a handler listens, and the
// handler hears only the writer's own checks, none of these rules.
TEST(FiscalFileRules, TheWriterWritesAFileAsFilled) {
  // The process id keeps test runs going on at the same time out of each other's directory, and
  // the removal clears what an earlier run with the same id may have left.
  const fs::path dir = fs::temp_directory_path() / ("sped-rules-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  { std::ofstream(dir / "efd.txt") << "anterior"; }
  // Two faults are put in on purpose: version 118, written as 019, for a period of 2024, and a
  // unit 0190 whose DESCR is not filled.
  auto fill = [&](TFiscSPEDFiscal& s) {
    s.SetPath(dir.string());
    s.SetArquivo("efd.txt");
    s.SetDT_INI(Date{2024, 1, 1});
    s.SetDT_FIN(Date{2024, 1, 31});
    auto* r = s.Bloco_0.Registro0000New();
    r->COD_VER = V::vlVersao118;
    r->NOME = "Empresa";
    r->CNPJ = "11222333000181";
    r->UF = "DF";
    r->IE = "0734567890103";
    r->COD_MUN = 5300108;
    s.Bloco_0.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
    s.Bloco_0.Registro0100New()->NOME = "Contador";
    s.Bloco_0.Registro0100New()->COD_MUN = 5300108;
    s.Bloco_0.Registro0190New()->UNID = "UN";
  };
  auto read = [&] {
    std::ifstream in(dir / "efd.txt", std::ios::binary);
    std::vector<std::string> lines;
    // getline drops the line feed and the last character cut here is the carriage return before
    // it. The stream is opened as binary so that the pair arrives as it was written.
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - 1));
    return lines;
  };
  for (bool listen : {false, true}) {
    SCOPED_TRACE(listen ? "with a handler" : "without a handler");
    TFiscSPEDFiscal s;
    fill(s);
    std::vector<std::string> heard;
    if (listen) s.SetOnError([&](const std::string& m) { heard.push_back(m); });
    EXPECT_NO_THROW(s.SaveFileTXT());
    const auto lines = read();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 10), "|0000|019|");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "|0190|UN||"), lines.end());
    // The 9999 record gives the number of lines in the whole file and counts itself.
    EXPECT_EQ(lines.back(), "|9999|" + std::to_string(lines.size()) + "|");
    // The rules above would refuse it: version 019 for 2024 and 0190 without DESCR.
    const auto issues = CheckFiscalFile(dir / "efd.txt");
    EXPECT_EQ(issues.size(), 2u);
    // Messages of the file rules carry ", linha " with a line number, as the tests above show, so
    // this text tells them apart from the writer's own.
    for (const auto& m : heard) EXPECT_EQ(m.find(", linha "), std::string::npos) << m;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quinvo::sped::fiscal
