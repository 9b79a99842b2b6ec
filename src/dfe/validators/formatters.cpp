/*
 * Turns document numbers into their display form. The fixed layouts clean the input, fill it with
 * zeros on the left and cut it into pieces, so the positions they read exist even for short input.
 * State registrations and phones choose a star mask instead, by state or by length, and have it
 * filled from the right. TFiscValidador::Formatar normalizes the document and picks the formatter
 * by kind.
 */
#include "dfe/validators/formatters.h"

#include <algorithm>
#include <string>

#include "dfe/validators/text_util.h"
#include "dfe/validators/validator.h"

namespace quinvo::dfe::FiscValidador {

using namespace valtext;

namespace {

// Mask of the state registration per state; a function of the IE length for
// the states with two formats.
struct MascaraUF {
  const char* ufs;  // states separated by ","
  const char* mascara;
  // Alternative mask chosen by the IE length n: used when n < limite
  // (limite > 0) or n == igual (igual > 0).
  const char* alternativa;
  // With 10, as for PE and RN, an IE of up to nine characters takes the alternative mask; 0 turns
  // the test off.
  int abaixoDe;
  int igualA;
};

// clang-format off
constexpr MascaraUF kMascarasIE[] = {
    {"AC", "**.***.***/***-**", nullptr, 0, 0},
    {"AL,AP,ES,MA,PI", "*********", nullptr, 0, 0},
    {"AM,GO,MS,SE", "**.***.***-*", nullptr, 0, 0},
    {"BA", "*******-**", nullptr, 0, 0},
    {"CE,PB,RR", "********-*", nullptr, 0, 0},
    {"DF", "***********-**", nullptr, 0, 0},
    {"MT", "**********-*", nullptr, 0, 0},
    {"MG", "***.***.***/****", nullptr, 0, 0},
    {"PA", "**-******-*", nullptr, 0, 0},
    {"PR", "***.*****-**", nullptr, 0, 0},
    {"PE", "**.*.***.*******-*", "*******-**", 10, 0},
    {"RJ", "**.***.**-*", nullptr, 0, 0},
    {"RN", "**.*.***.***-*", "**.***.***-*", 10, 0},
    {"RS", "***/*******", nullptr, 0, 0},
    {"RO", "*************-*", nullptr, 0, 0},
    {"SC", "***.***.***", nullptr, 0, 0},
    {"TO", "**.***.***-*", "**.**.******-*", 0, 11},
};
// clang-format on

bool ContemUF(const char* lista, const std::string& uf) {
  // The commas around list and state make the match cover a whole entry; the length check keeps a
  // text such as "AL,AP" from passing as one state.
  std::string l = std::string(",") + lista + ",";
  return uf.size() == 2 && l.find("," + uf + ",") != std::string::npos;
}

}  // namespace

std::string AplicarMascaraNumerica(std::string_view ANumValue, std::string_view AMascara) {
  const std::string text = Trim(ANumValue);
  std::string out(AMascara.size(), ' ');
  size_t next = text.size();  // characters of the text not used yet, from the end
  // Going backwards puts the filling zeros on the left: "1234" in "**.***" gives 01.234. A text
  // longer than the stars loses its beginning.
  for (size_t i = AMascara.size(); i-- > 0;) {
    if (AMascara[i] == '*') {
      out[i] = next > 0 ? text[--next] : '0';
    } else {
      out[i] = AMascara[i];
    }
  }
  return out;
}

std::string FormatarCPF(std::string_view v) {
  std::string d = ZeroFill(OnlyDigits(v), 11);
  // Extra digits fall off the end here: 123456789012 becomes 123.456.789-01.
  return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
}

std::string FormatarCNPJ(std::string_view v) {
  std::string d = ZeroFill(OnlyAlnum(v), 14);
  return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) +
         "-" + d.substr(12, 2);
}

std::string FormatarCAEPF(std::string_view v) {
  std::string d = ZeroFill(OnlyDigits(v), 14);
  return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "/" + d.substr(9, 3) +
         "-" + d.substr(12, 2);
}

std::string FormatarCNPJouCPF(std::string_view v) {
  // The count ignores punctuation, but the fall-back returns the text as it came, so
  // 1.222.333/0001-81, with 13 digits, keeps its dots.
  const size_t n = OnlyAlnum(v).size();
  if (n == 11) return FormatarCPF(v);
  if (n == 14) return FormatarCNPJ(v);
  return std::string(v);
}

std::string FormatarPlaca(std::string_view v) {
  std::string p = Upper(Trim(v));
  std::string head = p.substr(0, std::min<size_t>(3, p.size()));
  // Characters from the eighth on are dropped. With three or fewer the tail is empty but the
  // hyphen is still added, so "AB" gives "AB-".
  std::string tail = p.size() > 3 ? p.substr(3, 4) : std::string();
  return head + "-" + tail;
}

std::string FormatarCheque(std::string_view v) {
  std::string c = ZeroFill(Trim(v), 7);
  return c.substr(0, 6) + "-" + c.substr(6, 1);
}

std::string FormatarPIS(std::string_view v) {
  std::string p = ZeroFill(Trim(v), 11);
  return p.substr(0, 2) + "." + p.substr(2, 5) + "." + p.substr(7, 3) + "." + p.substr(10, 1);
}

std::string FormatarCEP(std::string_view v) {
  std::string d = OnlyDigits(v);
  // Up to five digits count as the first part of a CEP and are completed with 000: "123" gives
  // 00123-000. Six or seven are taken as a full CEP that lost leading zeros: "1234567" gives
  // 01234-567.
  if (d.size() < 5) d = ZeroFill(d, 5);
  if (d.size() == 5) {
    d += "000";
  } else {
    d = ZeroFill(d, 8);
  }
  return d.substr(0, 5) + "-" + d.substr(5, 3);
}

// A number cannot carry leading zeros; the filling restores them, so 1310100 gives 01310-100.
std::string FormatarCEPInt(int v) { return FormatarCEP(std::to_string(v)); }

std::string FormatarSUFRAMA(std::string_view v) { return std::string(v); }

std::string MascaraIE(std::string_view AIE, std::string_view AUF) {
  const std::string uf = Upper(AUF);
  const int n = static_cast<int>(AIE.size());
  if (uf == "SP") {
    if (n >= 2 && AIE[0] == 'P') return "*-********.*/***";
    return "***.***.***.***";
  }
  for (const auto& m : kMascarasIE) {
    if (!ContemUF(m.ufs, uf)) continue;
    if (m.alternativa != nullptr &&
        ((m.abaixoDe > 0 && n < m.abaixoDe) || (m.igualA > 0 && n == m.igualA)))
      return m.alternativa;
    return m.mascara;
  }
  // A state outside the table, such as EX, gets one star per character, so "12345" comes out as it
  // went in.
  return std::string(static_cast<size_t>(n), '*');
}

std::string FormatarIE(std::string_view AIE, std::string_view AUF) {
  if (Upper(Trim(AIE)) == "ISENTO") return std::string(AIE);
  return AplicarMascaraNumerica(OnlyAlnum(AIE), MascaraIE(AIE, AUF));
}

// The order matters: leading zeros go first, then a missing area code is added, and only the
// resulting length chooses the mask.
std::string FormatarFone(std::string_view AFone, std::string_view ADDDPadrao) {
  std::string d = OnlyDigits(AFone);
  // Noted before the zeros are removed, because the 0800 mask below depends on it.
  const bool comecaComZero = !d.empty() && d[0] == '0';
  size_t z = d.find_first_not_of('0');
  if (z == std::string::npos) {
    d = d.empty() ? std::string() : std::string("0");
  } else {
    d = d.substr(z);
  }
  if (d.empty() || d == "0") return {};

  // Nine digits or fewer have no area code; only the first two characters of the default are used.
  if (d.size() <= 9 && !ADDDPadrao.empty()) d = std::string(ADDDPadrao.substr(0, 2)) + d;
  // The first two digits are then the country code, and zeros between it and the area code are
  // removed: 55011987654321 becomes 5511987654321.
  if (d.size() > 12) {
    std::string resto = d.substr(2);
    size_t nz = resto.find_first_not_of('0');
    resto = nz == std::string::npos ? std::string() : resto.substr(nz);
    d = d.substr(0, 2) + resto;
  }

  std::string mascara;
  const size_t n = d.size();
  if (n == 9) {
    mascara = "*****-****";
  } else if (n == 10) {
    // 08001234567 arrives here as 8001234567. The mask has eleven stars for these ten digits, so
    // the filling puts the removed zero back: 0800-123-4567.
    mascara = (comecaComZero && d.substr(1, 2) == "00") ? "****-***-****" : "(**)****-****";
  } else if (n == 11) {
    mascara = "(**)*****-****";
  } else if (n == 12) {
    mascara = "+**(**)****-****";
  } else if (n >= 13) {
    mascara = "+**(**)*****-****";
  } else {
    mascara = "****-****";
  }
  return AplicarMascaraNumerica(d, mascara);
}

}  // namespace quinvo::dfe::FiscValidador

namespace quinvo::dfe {

std::string TFiscValidador::Formatar() {
  // The masks work on the normalized text. Kinds without a case, such as docGTIN, return it
  // without a mask.
  std::string doc = Normalizar();
  switch (fsTipoDocto) {
    case TFiscValTipoDocto::docCPF: return FiscValidador::FormatarCPF(doc);
    case TFiscValTipoDocto::docCNPJ: return FiscValidador::FormatarCNPJ(doc);
    case TFiscValTipoDocto::docInscEst: return FiscValidador::FormatarIE(doc, fsComplemento);
    case TFiscValTipoDocto::docNumCheque: return FiscValidador::FormatarCheque(doc);
    case TFiscValTipoDocto::docPIS: return FiscValidador::FormatarPIS(doc);
    case TFiscValTipoDocto::docCEP: return FiscValidador::FormatarCEP(doc);
    case TFiscValTipoDocto::docSuframa: return FiscValidador::FormatarSUFRAMA(doc);
    case TFiscValTipoDocto::docCAEPF: return FiscValidador::FormatarCAEPF(doc);
    case TFiscValTipoDocto::docPlacaMercosul: return FiscValidador::FormatarPlaca(doc);
    default: return doc;
  }
}

}  // namespace quinvo::dfe
