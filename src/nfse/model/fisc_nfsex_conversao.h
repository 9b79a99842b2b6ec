#pragma once
// The two numbers of a Brazilian municipality: the IBGE code the NFS-e model
// holds and the four-digit TOM (SIAFI) code some municipal layouts write.
// The pairs come from the reference table "municipios-ibge.tsv" (column
// "siafi"), read where the reference folder is; a few rows the layouts rely
// on are built in and win over the table where the two differ. Without the
// table only the built-in rows answer. Nothing here raises.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/datetime.h"

namespace quinvo::nfse::FiscNFSeXConversao {

// The TOM code of an IBGE code, four digits with leading zeros ("0033");
// a code without a row gives its own decimal text when 1..9999 ("33"),
// else the empty text.
std::string IBGEToTOM(int32_t code);

// The IBGE code of a TOM code given as text ("0033", "33", " 33", "+33",
// "$21", "0x21"), seven digits; "-1" for a number that names no row
// (negative, empty slot, above 9997 however large). Text that does not
// read as a number counts as TOM code 0 ("5101837").
std::string TOMToIBGE(std::string_view tom);

// How many pairs answer (5,571 with the reference table).
std::size_t QuantidadeMunicipios();
// Whether the pairs come from the reference table (false: built-in rows only).
bool TabelaCompleta();

// The long file name of an NFS-e: the state code (2 digits), the issue
// date's year and month (2 digits each), the CNPJ as given, the model
// (2 digits) and the number (15 digits), joined without separators. Each
// number is padded on the left with "0"; one longer than its width keeps its
// first characters.
std::string GerarNomeLongoNFSe(int uf, DateTime emissao, const std::string& cnpj, int modelo, int64_t numero);

}  // namespace quinvo::nfse::FiscNFSeXConversao
