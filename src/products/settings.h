#pragma once
// The product registry's settings of the Customizacao row.
#include <string>
#include <string_view>

#include "platform/ui/vcl.h"

namespace quinvo::products {

// The text of one Customizacao column ("" when the row or value is missing).
// Only a plain column name is accepted.
std::string Configuracao(std::string_view coluna);
// CadProdCasasDecQTDE: decimal places of quantities (0 when empty).
int CasasDecimaisQuantidade();

// With AutoPreencheCodProduto "Sim" and products in the list: the digits of
// the last code in the list's order plus one, written into `edit`. A last
// code without a digit raises the conversion error.
void ProporProximoCodigo(ui::TEdit* edit);

}  // namespace quinvo::products
