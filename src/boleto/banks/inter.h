#pragma once
// Banco Inter (077-9): the base layout with the interest codes its slip API
// accepts.
#include "boleto/core/banco_class.h"

namespace quinvo::boleto {

class TFiscBancoInter : public TFiscBancoClass {
 public:
  explicit TFiscBancoInter(TFiscBanco* owner);
};

}  // namespace quinvo::boleto
