/*
 * Answers yes or no to the field checks of a SPED file: state, postal code, tax numbers,
 * municipality, item genre and consumption class. Document checks are handed to the shared fiscal
 * validator through Accepts, which takes an empty answer as a pass. Municipality codes are looked
 * up in a list read from disk on first use and kept for the life of the process; when that list
 * yields no code, the arithmetic of the code itself decides.
 */
#include "sped/txt/sped_base.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_set>

#include "dfe/validators/validator.h"
#include "platform/os/paths.h"

namespace quinvo::sped {

namespace {

using dfe::TFiscValTipoDocto;

bool Accepts(TFiscValTipoDocto kind, std::string_view value, std::string_view complement = {}) {
  return dfe::FiscValidador::ValidarDocumento(kind, value, complement).empty();
}

// State prefixes of the IBGE municipality codes.
constexpr std::array<int, 27> kUfCodes = {11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27,
                                          28, 29, 31, 32, 33, 35, 41, 42, 43, 50, 51, 52, 53};

// Weights 1 and 2 alternate over the first six digits, and a two-digit product counts as the sum
// of its digits. For 3550308 that gives 3+1+5+0+3+0 = 12, so the check digit is 10 - 2 = 8. The
// outer % 10 turns a result of 10 into 0.
bool IbgeStructure(int64_t code) {
  if (code < 1000000 || code > 9999999) return false;
  int digits[7];
  int64_t c = code;
  for (int i = 6; i >= 0; --i) {
    digits[i] = static_cast<int>(c % 10);
    c /= 10;
  }
  int uf = digits[0] * 10 + digits[1];
  if (std::find(kUfCodes.begin(), kUfCodes.end(), uf) == kUfCodes.end()) return false;
  int sum = 0;
  for (int i = 0; i < 6; ++i) {
    int p = digits[i] * (i % 2 == 0 ? 1 : 2);
    sum += p / 10 + p % 10;
  }
  return (10 - sum % 10) % 10 == digits[6];
}

struct MunicipalityList {
  bool loaded = false;
  std::unordered_set<int64_t> codes;
  MunicipalityList() {
    std::ifstream in(MunicipalityListPath());
    std::string line;
    while (in && std::getline(in, line)) {
      // Keeping digits only drops a trailing CR or a separator. A line left with other than seven
      // digits is skipped, so stoll gets a short, purely numeric text.
      line.erase(std::remove_if(line.begin(), line.end(), [](char ch) { return ch < '0' || ch > '9'; }), line.end());
      if (line.size() == 7) codes.insert(std::stoll(line));
    }
    // Must be set before the foreign code goes in: that insert makes the set non-empty even
    // without a file, and the structural check would never be reached.
    loaded = !codes.empty();
    codes.insert(9999999);
  }
};

const MunicipalityList& Municipalities() {
  static const MunicipalityList list;  // read once
  return list;
}

}  // namespace

std::string MunicipalityListPath() { return paths::ReferenceTable("ibge-municipios.txt").string(); }

bool SpedValidarUF(std::string_view UF) { return Accepts(TFiscValTipoDocto::docUF, UF); }
bool SpedValidarCEP(std::string_view CEP, std::string_view UF) { return Accepts(TFiscValTipoDocto::docCEP, CEP, UF); }
// An empty CNPJ or CPF passes here without reaching the validator; UF, CEP and IE have no such
// shortcut.
bool SpedValidarCNPJ(std::string_view CNPJ) { return CNPJ.empty() || Accepts(TFiscValTipoDocto::docCNPJ, CNPJ); }
bool SpedValidarCPF(std::string_view CPF) { return CPF.empty() || Accepts(TFiscValTipoDocto::docCPF, CPF); }
bool SpedValidarIE(std::string_view IE, std::string_view UF) {
  return dfe::FiscValidador::ValidarIE(IE, UF).empty();
}

bool SpedValidarCodMunicipio(int64_t Codigo) {
  // Tested first because the structural check would refuse it: 99 is not a state prefix.
  if (Codigo == 9999999) return true;
  const auto& list = Municipalities();
  if (list.loaded) return list.codes.count(Codigo) > 0;
  return IbgeStructure(Codigo);
}

bool SpedValidarCodGenero(std::string_view g) {
  return g.size() == 2 && g[0] >= '0' && g[0] <= '9' && g[1] >= '0' && g[1] <= '9';
}

// Models other than 06, 28 and 29 have no table here, so whatever class they carry passes.
bool SpedValidarClasseConsumo(std::string_view COD_MOD, std::string_view COD_CONS) {
  static const std::unordered_set<std::string_view> k0628 = {"01", "02", "03", "04", "05", "06", "07", "08"};
  static const std::unordered_set<std::string_view> k29 = {"00", "01", "02", "03", "04", "05", "06", "07", "20",
                                                           "21", "22", "23", "24", "25", "26", "27", "80", "90",
                                                           "91", "92", "93", "94", "95", "96", "97", "99"};
  if (COD_MOD == "06" || COD_MOD == "28") return k0628.count(COD_CONS) > 0;
  if (COD_MOD == "29") return k29.count(COD_CONS) > 0;
  return true;
}

// Fills on the left and never cuts: "7" to 2 gives "07", while a text already at or over Tamanho
// comes back as it is.
std::string SpedPreencherZeros(std::string_view Texto, int Tamanho) {
  std::string s(Texto);
  if (static_cast<int>(s.size()) < Tamanho) s.insert(0, static_cast<size_t>(Tamanho) - s.size(), '0');
  return s;
}

}  // namespace quinvo::sped
