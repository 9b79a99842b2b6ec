#pragma once
// The confirmation flag of the product registry's small dialogs: the caller
// sets it to 0 before showing one, the dialog's "OK" sets it to 1.
namespace quinvo::products {

inline int RetornoDialogo = 0;

}  // namespace quinvo::products
