/*
 * Builds a record through the fixed-width layer and turns that layer's error into EFiscBoleto;
 * exceptions of other types pass through as they are.
 */
#include "boleto/core/cnab_record.h"

#include "boleto/core/titulo.h"

namespace quinvo::boleto {

std::string MontarRegistroCNAB(int tamanho, std::span<const TFiscCampoCNAB> campos,
                               std::span<const std::string> valores) {
  try {
    return dfe::MontarRegistroFixo(tamanho, campos, valores);
  } catch (const dfe::EFiscRegistroFixo& e) {
    // The bank files keep their messages: "Registro CNAB …".
    std::string m = e.what();
    // The prefix is nine characters long, so "Registro X" becomes "Registro CNAB X"; other
    // messages stay unchanged.
    if (m.rfind("Registro ", 0) == 0) m.insert(9, "CNAB ");
    throw EFiscBoleto(m);
  }
}

}  // namespace quinvo::boleto
