/*
 * Checks a finished file line by line and does the ICMS arithmetic of E110. Line tests what one
 * line can show and gathers the rest as it goes: the situation of the current document, the debits
 * and credits, the E116 amounts and the E110 line. Finish then compares those sums with E110, so
 * it must come after the last line, and the lines must come in file order.
 */
#include "sped/fiscal/file_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "sped/fiscal/registers.h"

namespace quinvo::sped::fiscal {

namespace {

using V = TFiscVersaoLeiauteSPEDFiscal;

// First day of each layout version, in the order of the enumeration.
struct VersionStart {
  V versao;
  Date inicio;
};
// Must stay in ascending order of date: VersaoDoPeriodo keeps the last entry whose start is not
// after the period.
constexpr std::array<VersionStart, 21> kVersionStarts = {{
    {V::vlVersao100, {2008, 1, 1}}, {V::vlVersao101, {2009, 1, 1}}, {V::vlVersao102, {2010, 1, 1}},
    {V::vlVersao103, {2011, 1, 1}}, {V::vlVersao104, {2012, 1, 1}}, {V::vlVersao105, {2012, 7, 1}},
    {V::vlVersao106, {2013, 1, 1}}, {V::vlVersao107, {2014, 1, 1}}, {V::vlVersao108, {2015, 1, 1}},
    {V::vlVersao109, {2016, 1, 1}}, {V::vlVersao110, {2017, 1, 1}}, {V::vlVersao111, {2018, 1, 1}},
    {V::vlVersao112, {2019, 1, 1}}, {V::vlVersao113, {2020, 1, 1}}, {V::vlVersao114, {2021, 1, 1}},
    {V::vlVersao115, {2022, 1, 1}}, {V::vlVersao116, {2023, 1, 1}}, {V::vlVersao117, {2024, 1, 1}},
    {V::vlVersao118, {2025, 1, 1}}, {V::vlVersao119, {2026, 1, 1}}, {V::vlVersao120, {2027, 1, 1}},
}};

// Registers with an ICMS amount per CFOP (the analytical summaries that make
// up the debits and credits of E110): CFOP and VL_ICMS indices.
struct Analytic {
  const char* registro;
  // Field 1 is the first after the register code, so in C190 field 2 is CFOP and field 6 is
  // VL_ICMS. A change in a register's field order must be repeated here.
  size_t cfop, icms;
};
constexpr std::array<Analytic, 18> kAnalytics = {{
    {"C190", 2, 6}, {"C320", 2, 6}, {"C390", 2, 6}, {"C490", 2, 6}, {"C590", 2, 6}, {"C690", 2, 6},
    {"C790", 2, 6}, {"C850", 2, 6}, {"C890", 2, 6}, {"D190", 2, 6}, {"D300", 7, 16}, {"D390", 2, 9},
    {"D410", 8, 14}, {"D590", 2, 6}, {"D690", 2, 6}, {"D696", 2, 6}, {"D730", 2, 6}, {"D760", 2, 6},
}};

// Documents whose situation (COD_SIT, field 5) their analytical lines follow.
constexpr std::array<const char*, 6> kDocuments = {"C100", "C500", "D100", "D500", "D700", "D750"};

constexpr std::array<SpedRequiredField, 6> kRequired = {{
    {"0190", 1, "UNID"}, {"0190", 2, "DESCR"}, {"0400", 1, "COD_NAT"}, {"0400", 2, "DESCR_NAT"},
    {"0450", 1, "COD_INF"}, {"0450", 2, "TXT"},
}};

struct KeyRule {
  SpedKeyFields campos;
  std::array<const char*, 3> modelos;  // models whose documents must carry the key
};
// For C100 the numbers are the positions of CHV_NFE (8), COD_MOD (4), SER (6) and NUM_DOC (7).
// Null entries fill the models a register does not need.
const std::array<KeyRule, 3> kKeys = {{
    {{"C100", 8, 4, 6, 7, "CHV_NFE"}, {"55", "65", nullptr}},
    {{"D100", 9, 4, 6, 8, "CHV_CTE"}, {"57", "63", "67"}},
    {{"D700", 21, 4, 6, 7, "CHV_DOCe"}, {"62", nullptr, nullptr}},
}};

// Two decimals with a comma and no thousands separator: 1234.5 becomes 1234,50.
std::string Money(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// Half a cent of tolerance absorbs the binary residue of long sums, while a difference of one cent
// still counts.
bool Same(double a, double b) { return std::fabs(a - b) < 0.005; }

// Reads day, month and year: 01072012 is 1 July 2012. Another length, or a part that is not a
// number, gives the default date, and Line tests Valid() before using the result.
Date ParseDate(const std::string& ddmmyyyy) {
  if (ddmmyyyy.size() != 8) return {};
  try {
    return Date{std::stoi(ddmmyyyy.substr(4, 4)), std::stoi(ddmmyyyy.substr(2, 2)), std::stoi(ddmmyyyy.substr(0, 2))};
  } catch (...) {
    return {};
  }
}

// Debits: exits (CFOP 5, 6, 7) but 5605, and 1605; credits: entries (1, 2,
// 3) but 1605, and 5605. Late documents (situations 01 and 07) stay out.
int Side(const std::string& cfop) {
  if (cfop.size() != 4) return 0;
  // The two exceptions come before the first digit is looked at, or 1605 would count as a credit
  // and 5605 as a debit.
  if (cfop == "1605") return 1;
  if (cfop == "5605") return -1;
  if (cfop[0] >= '5' && cfop[0] <= '7') return 1;
  if (cfop[0] >= '1' && cfop[0] <= '3') return -1;
  return 0;
}

}  // namespace

// 30 June 2012 gives vlVersao104 and 1 July gives vlVersao105. A date before 2008 keeps the first
// version, and one after the last start keeps the last.
TFiscVersaoLeiauteSPEDFiscal VersaoDoPeriodo(const Date& dt_ini) {
  V v = kVersionStarts.front().versao;
  for (const auto& s : kVersionStarts)
    if (!(dt_ini < s.inicio)) v = s.versao;
  return v;
}

void ApuraE110(TRegistroE110& r) {
  const double saldo = (r.VL_TOT_DEBITOS + r.VL_AJ_DEBITOS + r.VL_TOT_AJ_DEBITOS + r.VL_ESTORNOS_CRED) -
                       (r.VL_TOT_CREDITOS + r.VL_AJ_CREDITOS + r.VL_TOT_AJ_CREDITOS + r.VL_ESTORNOS_DEB +
                        r.VL_SLD_CREDOR_ANT);
  // Rounded before the sign is tested, so that a residue far below a cent yields neither a balance
  // nor a credit. Debits of 1000 and credits of 1200 give 0 assessed and 200 carried over.
  const double cents = std::round(saldo * 100) / 100;
  r.VL_SLD_APURADO = cents > 0 ? cents : 0;
  r.VL_SLD_CREDOR_TRANSPORTAR = cents < 0 ? -cents : 0;
  const double recolher = std::round((r.VL_SLD_APURADO - r.VL_TOT_DED) * 100) / 100;
  // Deductions above the assessed balance leave zero to pay, not a negative amount.
  r.VL_ICMS_RECOLHER = recolher > 0 ? recolher : 0;
}

void FiscalFileCheck::Fail(const SpedFileLine& l, const char* campo, std::string why) {
  issues_.push_back({l.Registro(), l.Numero, campo, std::move(why)});
}

void FiscalFileCheck::Line(const SpedFileLine& l) {
  CheckRequiredFields(l, kRequired, issues_);
  const std::string& reg = l.Registro();
  if (reg == "0000") {
    const Date ini = ParseDate(l.Campo(3));
    // An unreadable start date leaves no period to compare with, so the version test is skipped.
    if (ini.Valid()) {
      const std::string want = CodVerToStr(VersaoDoPeriodo(ini));
      if (l.Campo(1) != want) {
        char period[16];
        std::snprintf(period, sizeof period, "%02d/%04d", ini.month, ini.year);
        Fail(l, "COD_VER", "a versão do leiaute do período " + std::string(period) + " é " + want + ", não " +
                               l.Campo(1) + ".");
      }
    }
  }
  for (const auto& k : kKeys) {
    if (reg != k.campos.Registro) continue;
    const std::string& mod = l.Campo(k.campos.Modelo);
    bool needs = false;
    for (const char* m : k.modelos) needs = needs || (m && mod == m);
    // A voided number (situation 05) has no document and so no key.
    if (needs && l.Campo(k.campos.Chave).empty() && l.Campo(5) != "05")
      Fail(l, k.campos.NomeChave, "documento do modelo " + mod + " sem a chave de acesso.");
    // Runs whether or not the model requires a key, so a key given on another model is passed on
    // too.
    CheckAccessKey(l, k.campos, issues_);
  }
  // Kept until the next document register, because the analytical lines below it do not carry the
  // situation themselves.
  for (const char* d : kDocuments)
    if (reg == d) situacao_ = l.Campo(5);
  for (const auto& a : kAnalytics) {
    if (reg != a.registro) continue;
    // Only these lines belong to a register in kDocuments. For the others, such as C490, situacao_
    // may still be that of an unrelated earlier document and must not be looked at.
    const bool follows = reg == "C190" || reg == "C590" || reg == "D190" || reg == "D590" || reg == "D730" ||
                         reg == "D760";
    if (follows && (situacao_ == "01" || situacao_ == "07")) break;
    const int side = Side(l.Campo(a.cfop));
    if (side > 0) debitos_ += SpedValor(l.Campo(a.icms));
    if (side < 0) creditos_ += SpedValor(l.Campo(a.icms));
    break;
  }
  if (reg == "E100") ++e100_;
  if (reg == "E110") {
    e110_ = l;
    has_e110_ = true;
  }
  // VL_OR is summed for the first E100 period only; Finish uses the sum when there is no other.
  if (reg == "E116" && e100_ == 1) vl_or_ += SpedValor(l.Campo(2));
}

std::vector<SpedFileIssue> FiscalFileCheck::Finish() {
  if (has_e110_) {
    const auto& l = e110_;
    auto v = [&](size_t i) { return SpedValor(l.Campo(i)); };
    const double saldo = v(1) + v(2) + v(3) + v(4) - (v(5) + v(6) + v(7) + v(8) + v(9));
    const double apurado = saldo > 0 ? saldo : 0, transportar = saldo < 0 ? -saldo : 0;
    // The analytical sums run over the whole file, so they can be held against E110 only when the
    // file has a single E100 period.
    if (e100_ == 1 && !Same(v(1), debitos_))
      Fail(l, "VL_TOT_DEBITOS", "difere da soma do ICMS das saídas dos registros analíticos (" + Money(debitos_) + ").");
    if (e100_ == 1 && !Same(v(5), creditos_))
      Fail(l, "VL_TOT_CREDITOS",
           "difere da soma do ICMS das entradas dos registros analíticos (" + Money(creditos_) + ").");
    if (!Same(v(10), apurado)) Fail(l, "VL_SLD_APURADO", "o saldo apurado calculado é " + Money(apurado) + ".");
    if (!Same(v(13), transportar))
      Fail(l, "VL_SLD_CREDOR_TRANSPORTAR", "o saldo credor a transportar calculado é " + Money(transportar) + ".");
    const double recolher = apurado - v(11);
    // Excess deductions are reported once, on VL_TOT_DED; the amount to pay is then not compared,
    // as the expected value would be negative.
    if (recolher < -0.005) Fail(l, "VL_TOT_DED", "as deduções excedem o saldo apurado.");
    else if (!Same(v(12), recolher))
      Fail(l, "VL_ICMS_RECOLHER", "o ICMS a recolher calculado é " + Money(recolher) + ".");
    if (e100_ == 1 && !Same(vl_or_, v(12) + v(14)))
      Fail(l, "VL_ICMS_RECOLHER", "a soma de VL_OR dos registros E116 (" + Money(vl_or_) +
                                      ") difere de VL_ICMS_RECOLHER mais DEB_ESP.");
  }
  // The assessment issues were added last but carry the E110 line, which may come before lines
  // already reported.
  SortIssues(issues_);
  // Hands the list over and leaves the object without it, so call Finish once.
  return std::move(issues_);
}

std::vector<SpedFileIssue> CheckFiscalFile(const std::vector<SpedFileLine>& lines) {
  FiscalFileCheck check;
  for (const auto& l : lines) check.Line(l);
  return check.Finish();
}

// Feeds the same checker straight from the reader, without holding the lines in memory as the
// other overload needs.
std::vector<SpedFileIssue> CheckFiscalFile(const std::filesystem::path& file) {
  FiscalFileCheck check;
  ForEachSpedLine(file, [&](const SpedFileLine& l) { check.Line(l); });
  return check.Finish();
}

}  // namespace quinvo::sped::fiscal
