/*
 * Supplies the two members of the document model that need a body: the starting values of a new
 * document and the printed text of a vehicle fuel code.
 */
#include "nfe/model/nfe_classes.h"

#include <charconv>

namespace quinvo::nfe {

TNFe::TNFe() {
  infNFe.Versao = 0;
  // The country is preset here and not in the shared address struct, whose own default stays 0.
  Emit.EnderEmit.cPais = 1058;
  Emit.EnderEmit.xPais = "BRASIL";
  Dest.EnderDest.cPais = 1058;
  Dest.EnderDest.xPais = "BRASIL";
}

std::string TveicProd::CombDescricao() const {
  static const char* const kText[] = {"01 - ALCOOL",
                                      "02 - GASOLINA",
                                      "03 - DIESEL",
                                      "04 - GASOGENIO",
                                      "05 - GAS METANO",
                                      "06 - ELETRICO/FONTE INTERNA",
                                      "07 - ELETRICO/FONTE EXTERNA",
                                      "08 - GASOL/GAS NATURAL COMBUSTIVEL",
                                      "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
                                      "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
                                      "11 - VIDE/CAMPO/OBSERVACAO",
                                      "12 - ALCOOL/GAS NATURAL VEICULAR",
                                      "13 - GASOLINA/GAS NATURAL VEICULAR",
                                      "14 - DIESEL/GAS NATURAL VEICULAR",
                                      "15 - GAS NATURAL VEICULAR",
                                      "16 - ALCOOL/GASOLINA",
                                      "17 - GASOLINA/ALCOOL/GAS NATURAL",
                                      "18 - GASOLINA/ELETRICO"};
  int code = 0;
  // from_chars skips no blanks and stops at the first non-digit, so the end check rejects a text
  // such as "16x". Both "3" and "03" give 3 and select "03 - DIESEL".
  auto [p, ec] = std::from_chars(tpComb.data(), tpComb.data() + tpComb.size(), code);
  if (ec != std::errc() || p != tpComb.data() + tpComb.size()) code = 0;
  // Code 0, left by an empty or unreadable text, falls outside the range, so the original text is
  // returned. The table starts at index 0, hence code - 1.
  if (code >= 1 && code <= 18) return kText[code - 1];
  return tpComb;
}

}  // namespace quinvo::nfe
