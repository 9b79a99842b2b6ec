#pragma once
// Banco Inter's slip API v2 (plain slips by nosso número) and charge API
// v3 (slips with a PIX code, by the bank's request code), chosen by the
// beneficiary's PIX flag.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_Inter_API : public TBoletoWSREST {
 public:
  explicit TBoletoW_Inter_API(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Inter_API"; }
  bool Enviar() override;

 protected:
  QUINVO_WS_REST_JSON;
  QUINVO_WS_REST_OAUTH;

 private:
  bool Pix() const;
  std::string NossoNumero() const;
  std::string CodigoSolicitacao() const;
  std::string MontarInclusao() const;
  std::string MontarAlteracao() const;
  std::string MontarFiltroConsulta() const;
};

class TRetornoEnvio_Inter_API : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  using TRetornoEnvioREST::LerRetorno;
  std::string ClassName() const override { return "TRetornoEnvio_Inter_API"; }
  bool RetornoEnvio(int indice) override;
  bool LerRetorno(TFiscBoletoRetornoWS& retorno, int indice);
  bool LerRetornoPix(TFiscBoletoRetornoWS& retorno, int indice);
  bool LerListaRetorno() override;
  bool LerListaRetornoPix();
};

void RegistrarInter();

}  // namespace quinvo::boleto
