#pragma once
// Asaas's payments API: charges of a customer (looked up, or created, by
// the payer's CPF/CNPJ before the charge), changed, deleted and queried by
// the charge id, with an API key.
#include <stdexcept>
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class EFiscBoletoWSAsaasException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised by the answers' reader on a text it cannot read.
class EFiscBoletoWSRetAsaasException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TBoletoW_Asaas : public TBoletoWSREST {
 public:
  explicit TBoletoW_Asaas(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Asaas"; }
  bool Enviar() override {
    GerarHeader();
    return TBoletoWSREST::Enviar();
  }

 protected:
  void DefinirAuthorization() override { FPAuthorization = FPKeyUser; }
  void DefinirContentType() override { FPContentType = "application/json"; }
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;

 private:
  std::string IdCliente();
  std::string GerarCobranca(bool alteracao);
  std::string GerarConsultaLista() const;
};

class TRetornoEnvio_Asaas : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_Asaas"; }
  // The code of a charge's situation.
  static std::string RetornaCodigoOcorrencia(const std::string& situacao);
};

void RegistrarAsaas();

}  // namespace quinvo::boleto
