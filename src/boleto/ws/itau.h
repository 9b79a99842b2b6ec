#pragma once
// Itaú's boleto API (cash management v2) and its bolecode (slip with a PIX
// QR code): registration, changes, write-off, slip and movement lists and
// the detailed query, with a client-credentials token.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_Itau_API : public TBoletoWSREST {
 public:
  explicit TBoletoW_Itau_API(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Itau_API"; }

 protected:
  QUINVO_WS_REST_JSON;
  std::string ObterTokenAutenticacao() override;

 private:
  std::string MontarParametros() const;
  std::string CampoAlteracao() const;
  std::string IdBeneficiario(bool exigir) const;
  std::string FormatarValor(double v) const;
  std::string FormatarPercentual(double v) const;
  std::string Inclusao();
  std::string Alteracao();
};

class TRetornoEnvio_Itau_API : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_Itau_API"; }
};

void RegistrarItau();

}  // namespace quinvo::boleto
