#pragma once
#include "sped/contribuicoes/codes.h"
#include "sped/txt/block.h"

namespace quinvo::sped::contribuicoes {

// A block that this writer only opens and closes (x001 and x990): the blocks
// whose registers are not built here.
class TBlocoAberturaFechamento : public TBlocoSped {
 public:
  explicit TBlocoAberturaFechamento(char letra) : letra_(letra) {}
  TFiscIndMov IND_MOV = TFiscIndMov::imComDados;
  char Letra() const { return letra_; }

  // Written once per generation: a second call adds nothing.
  void WriteAbertura();
  void WriteFechamento();
  void LimpaRegistros() override {
    Conteudo.clear();
    ResetCounts();
  }

 private:
  char letra_;
};

}  // namespace quinvo::sped::contribuicoes
