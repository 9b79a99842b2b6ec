#pragma once
// The answers the small sale dialogs leave for their callers (the item
// routines read them after ShowModal returns).
#include <string>

namespace quinvo::sales::entry {

// The product a caller names before opening a product dialog.
inline std::string CodGrupoConsulta;
inline std::string CodProdutoConsulta;

// Discount dialog: "$" or "%" after the last value typed, empty after the
// close button; 0 no limit, 1 reais only, 2 percent only; 1 after "OK".
inline std::string DescontoTipo;
inline int DescontoModo = 0;
inline int DescontoConfirmado = 0;

// ICMS retained earlier by tax substitution, from the calculator (whose
// "OK" sets RetornoDialogo).
inline double ICMSRetidoAnterior = 0;

// Who opened the general sold-products list ("VLP": the sales wizard); the
// list, when closed, closes the sales queries and the settings table unless
// it is "V".
inline std::string OrigemListaProdVendidos;

}  // namespace quinvo::sales::entry
