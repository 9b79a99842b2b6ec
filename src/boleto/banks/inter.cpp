/*
 * The constructor fills inherited fields; the base class does the rest.
 */
#include "boleto/banks/inter.h"

namespace quinvo::boleto {

TFiscBancoInter::TFiscBancoInter(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Numero = 77;
  Digito = 9;
  Nome = "INTER";
  CodigosMoraAceitos = "012";
}

}  // namespace quinvo::boleto
