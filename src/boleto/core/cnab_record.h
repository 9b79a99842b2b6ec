#pragma once
// CNAB records as data: the fixed-width field tables of the fiscal text
// layer, with the bank's own error type and messages.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/text/fixed_record.h"

namespace quinvo::boleto {

using dfe::TFiscCampoCNAB;
using dfe::TFiscPictureCNAB;

// One value per field without a fixed text, in table order (see
// dfe::MontarRegistroFixo); a record that does not fit its table or a value
// its field refuses raises EFiscBoleto.
std::string MontarRegistroCNAB(int tamanho, std::span<const TFiscCampoCNAB> campos,
                               std::span<const std::string> valores);

// The faults of a line against its table; empty when the line is sound.
inline std::vector<std::string> ConferirRegistroCNAB(std::string_view linha, int tamanho,
                                                     std::span<const TFiscCampoCNAB> campos) {
  return dfe::ConferirRegistroFixo(linha, tamanho, campos);
}

// A layout's record tables by letter ('0', '1', ... in CNAB 400; 'A', 'L',
// the segment letters, '5' and '9' in CNAB 240), the bank's list of them.
struct LetterRecord {
  char letter;
  std::span<const TFiscCampoCNAB> table;
};
// The table beside `letter` in the list, empty when the layout has no such
// record.
inline std::span<const TFiscCampoCNAB> RecordForLetter(char letter, std::initializer_list<LetterRecord> tables) {
  for (const LetterRecord& r : tables)
    if (r.letter == letter) return r.table;
  return {};
}

}  // namespace quinvo::boleto
