#pragma once
// Fixed-width records as data (bank CNAB files, municipal record files,
// signature texts): each record is a table of fields (start, width,
// picture, fixed text), filled in table order from the values given. The
// same table checks a line read back or written (length, numeric fields,
// fixed texts).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/exception.h"

namespace quinvo::dfe {

// The pictures of the FEBRABAN layouts, which the municipal ones share.
enum class TFiscPictureCNAB : char {
  Numerico = '9',  // digits only, right-aligned, "0" on the left
  Texto = 'X',     // upper case without accents, left-aligned, blanks on the right
  // Alphanumeric whose case is its meaning (a PIX key, a TxId): left-aligned,
  // blanks on the right, accents folded, case kept.
  TextoLiteral = 'L',
  // The municipal layouts' own fills, the value taken as given (case,
  // accents and punctuation kept; widths and cuts in characters):
  TextoLivre = 'A',       // left-aligned, blanks on the right
  BrancosEsquerda = 'B',  // right-aligned, blanks on the left
  ZerosEsquerda = 'Z',    // right-aligned, "0" on the left, nothing refused
  // Neither filled nor cut: the record grows or shrinks with the value and
  // the fields after it move with it (signature texts, codes written as they
  // come). The table's positions are those of a value of `Tamanho`.
  SemAjuste = 'S',
  ZerosDireita = 'D',  // left-aligned, "0" on the right, the value as given
  // A CNPJ or CPF: its letters and digits (a CNPJ may carry letters), upper
  // case, right-aligned, "0" on the left; the dots, dashes, slashes and
  // blanks of a keyed document dropped, any other character refused.
  Documento = 'C',
};

// A record that does not fit its table, or a value its field refuses.
class EFiscRegistroFixo : public quinvo::Exception {
 public:
  using quinvo::Exception::Exception;
};

struct TFiscCampoCNAB {
  int Inicio;   // 1-based
  int Tamanho;
  TFiscPictureCNAB Picture;
  const char* Fixo = nullptr;  // a fixed text; the field takes no value
  const char* Nome = "";
};

// One value per field without a fixed text, in table order, filled by the
// field's picture. A value longer than its field keeps its leftmost
// characters; a numeric field given anything but digits (and the dots,
// dashes, slashes and blanks of a keyed document) raises EFiscRegistroFixo. The fields must cover the
// record from 1 to `tamanho` without gaps (`tamanho` and the positions are
// those of the table; SemAjuste fields move what follows them).
std::string MontarRegistroFixo(int tamanho, std::span<const TFiscCampoCNAB> campos,
                               std::span<const std::string> valores);

// One value filled as a field of `largura` with that picture would be (a
// field whose fill depends on the record: "zeros left, else blanks").
std::string AjustarCampoFixo(std::string_view valor, int largura, TFiscPictureCNAB picture);

// The characters of a field in a line read back, positions counted in
// characters (a line decoded to UTF-8 keeps its positions); shorter, or
// empty, past the line's end.
std::string_view TrechoCampoFixo(std::string_view linha, const TFiscCampoCNAB& campo);

// The faults of a line against its table, positions counted in characters
// (the line as written, one byte a character, or decoded to UTF-8): wrong
// length, a numeric field
// holding anything but digits, a document field holding anything but upper
// case letters and digits, an alphanumeric field with lower case or accented
// letters, a fixed field with other text, fields that leave gaps. Empty when the line is sound.
std::vector<std::string> ConferirRegistroFixo(std::string_view linha, int tamanho,
                                              std::span<const TFiscCampoCNAB> campos);

}  // namespace quinvo::dfe
