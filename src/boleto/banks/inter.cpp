#include "boleto/banks/inter.h"

namespace quinvo::boleto {

TFiscBancoInter::TFiscBancoInter(TFiscBanco* owner) : TFiscBancoNaoSuportado(owner, 77, 9, 0) {
  Nome = "Banco Inter";
  CodigosMoraAceitos = "012";
}

}  // namespace quinvo::boleto
