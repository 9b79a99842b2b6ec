#pragma once
// Banco Inter (077-9): only what its slip API needs of a layout (the
// interest codes it accepts); remittance files and prints are refused as
// for any bank this build does not carry.
#include "boleto/core/banco_class.h"

namespace quinvo::boleto {

class TFiscBancoInter : public TFiscBancoNaoSuportado {
 public:
  explicit TFiscBancoInter(TFiscBanco* owner);
};

}  // namespace quinvo::boleto
