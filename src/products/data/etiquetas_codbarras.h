#pragma once
// The barcode label sheet of the product print menu: which products get a
// label, the layout row of ConfigEtiquetasCodBarras and the sheet itself.
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/report/document.h"

namespace quinvo::products {

// The row of ConfigEtiquetasCodBarras as the print applies it (the image
// and the two "Entre" lengths are only stored). Lengths in millimetres.
struct LayoutEtiquetas {
  int NumColunas = 3;
  double MargemEsquerda = 0;  // the right margin of the grid
  double MargemSuperior = 0;  // the top margin of the grid
  double Largura = 0;         // the space between columns
  double Altura = 0;          // the width of a column; 0: the page width shared by the columns
};

// The stored row (the defaults above when the table is empty; a column left
// empty or 0 keeps its default).
LayoutEtiquetas LeLayoutEtiquetas(db::Connection& conn);

// The codes to print, in the order of the labels: the products of every
// group (`todos_grupos`) or of `grupo`, in group and description order,
// leaving out those without a bar code; the product code instead of the bar
// code when `usar_cod_produto`.
std::vector<std::string> CodigosEtiquetas(db::Connection& conn, bool todos_grupos, const std::string& grupo,
                                          bool usar_cod_produto);

// The A4 sheet: the labels left to right, top to bottom, each an empty
// image box over the bars with the code below them. The bars are
// Interleaved 2 of 5 for an even count of digits; a code that symbology
// cannot give back as stored (an odd count of digits, other characters) is
// EAN-13 when a valid GTIN and Code 128 otherwise; a code Code 128 cannot
// hold prints as its text alone.
report::Document MontaEtiquetas(const std::vector<std::string>& codigos, const LayoutEtiquetas& layout);

}  // namespace quinvo::products
