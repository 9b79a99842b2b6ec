#pragma once
// Value kinds of the fields of a fiscal XML: how a writer formats a value and
// how a reader converts a content.
#include <cstdint>

namespace quinvo::dfe {

enum TFiscTipoCampo : uint8_t {
  tcStr,        // text, trimmed
  tcInt,        // 32-bit integer, left-filled with zeros up to min
  tcDat,        // date yyyy-mm-dd
  tcDatHor,     // date-time yyyy-mm-ddThh:nn:ss
  tcEsp,        // digits only
  tcDe2,        // decimals with 2 places
  tcDe3,
  tcDe4,
  tcDe6,
  tcDe10,
  tcHor,        // time hh:nn:ss
  tcDe5,
  tcStrOrig,    // text, not trimmed
  tcNumStr,     // text of digits, left-filled with zeros up to min
  tcInt64,      // 64-bit integer
  tcDe7,
  tcDe8,
  tcDe1,
  tcDatCFe,     // date yyyymmdd
  tcHorCFe,     // time hhnnss
  tcDatVcto,    // date dd/mm/yyyy
  tcDatHorCFe,  // date-time yyyymmddhhnnss
  tcBool,       // true / false
  tcDatUSA,     // date month, day, year
  tcBoolStr,    // "true" / "false" text
  tcDatBol,     // date ddmmyyyy
};

// Decimal places of the decimal kinds; 0 for the others.
constexpr int CasasDecimais(TFiscTipoCampo t) {
  switch (t) {
    case tcDe1: return 1;
    case tcDe2: return 2;
    case tcDe3: return 3;
    case tcDe4: return 4;
    case tcDe5: return 5;
    case tcDe6: return 6;
    case tcDe7: return 7;
    case tcDe8: return 8;
    case tcDe10: return 10;
    default: return 0;
  }
}

}  // namespace quinvo::dfe
