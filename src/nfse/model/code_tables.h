#pragma once
// The NFS-e code tables read from the public reference tables: the BACEN
// countries with their ISO 3166 codes, the BACEN currencies with their ISO
// 4217 codes, and the service descriptions of the LC 116 subitems and of the
// national taxation codes. Without a table every lookup finds nothing (empty
// text, 0); nothing here raises for absent data.
#include <string>
#include <string_view>

namespace quinvo::nfse {

// By BACEN code, over every row of the country table (territories keep
// their country's ISO code: 3964 gives "US"). Empty when absent.
std::string CodigoPaisToSiglaISO(int codigo);
std::string CodigoPaisToNome(int codigo);

// The ISO side of the table: the rows that stand for a country of their own
// (territories carrying another country's ISO code and the older codes of a
// country that has a newer one are left out, so "US" gives 2496 and "PT"
// 6076). Letters compare exactly ("br" gives 0); 0 when absent.
int SiglaISOToCodigoPais(std::string_view sigla);
int CodigoPaisToISONumerico(int codigo);
int ISONumericoToCodigoPais(int iso);

// The ISO 4217 numeric code of a BACEN currency code (790 gives 986); 0 when
// absent or when the currency has no current ISO code.
int CodigoMoedaToISO4217(int codigo);

// The description of a service code reduced to its digits: four digits are
// an LC 116 subitem ("0101", "01.01"), six a national taxation code
// ("010101", "01.01.01"). Empty for any other code or without the table.
std::string DescricaoServicoReferencia(std::string_view codigo);

// The description of a service code from the optional "TabServicos.txt"
// next to the program: the first line holding the code (letter case
// counts) without that code, trimmed. Empty for an empty code, without the
// file or without such a line. The file is read on every call (a BOM names
// its encoding; without one it is Windows-1252); a file that exists and
// cannot be read raises std::runtime_error.
std::string DescricaoServicoTabExterna(std::string_view codigo);

// One element of a raw answer: with manter, the element from its "<" to
// the ">" of its closing tag; without, its content. The first "<" + tag in
// the text counts (a longer name that begins with the tag too). Not found
// and prefixo set: the element under the namespace prefix found before
// ":" + tag, sought without regard to letter case. Empty when absent.
std::string ExtrairTagXml(std::string_view xml, std::string_view tag, bool manter, bool prefixo);

}  // namespace quinvo::nfse
