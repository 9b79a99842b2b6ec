#pragma once
// A bank layout of the tests: a fixed check digit and nosso-número width,
// so paths and bodies built from them are known in advance (for banks whose
// layout this build lacks, too).
#include <memory>
#include <string>

#include "boleto/core/banco.h"
#include "boleto/core/banco_class.h"
#include "boleto/core/boleto.h"
#include "platform/base/text.h"

namespace quinvo::boleto::testing {

class LayoutTeste : public TFiscBancoClass {
 public:
  LayoutTeste(TFiscBanco* owner, int numero, int largura, std::string digito, std::string mora)
      : TFiscBancoClass(owner), fDigito(std::move(digito)) {
    Numero = numero;
    TamanhoMaximoNossoNum = largura;
    CodigosMoraAceitos = std::move(mora);
  }
  std::string CalcularDigitoVerificador(const TFiscTitulo&) override { return fDigito; }
  std::string MontarCampoNossoNumero(const TFiscTitulo& t) override { return t.NossoNumero + "-" + fDigito; }
  // A free field of the nosso número's digits, so the barcode can be built.
  std::string DefineCampoLivreCodigoBarras(const TFiscTitulo& t) override {
    return text::PadLeft(text::OnlyDigits(t.NossoNumero), 25, '0');
  }
  int CalcularTamMaximoNossoNumero(const std::string&, const std::string&, const std::string&) override {
    return TamanhoMaximoNossoNum;
  }

 private:
  std::string fDigito;
};

// The component on `banco` with the stand-in layout in place of its own.
inline void UsarLayoutTeste(TFiscBoleto& b, TFiscTipoCobranca banco, int numero, int largura,
                            const std::string& digito, const std::string& mora) {
  b.Banco().SetTipoCobranca(banco);
  b.Banco().DefinirBancoClass(std::make_unique<LayoutTeste>(&b.Banco(), numero, largura, digito, mora));
}

}  // namespace quinvo::boleto::testing
