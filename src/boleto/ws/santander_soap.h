#pragma once
// Banco Santander's older SOAP collection service: a ticket asked of the
// ticket service, then the registration that carries it.
#include <string>

#include "boleto/ws/soap.h"

namespace quinvo::boleto {

class TBoletoW_Santander : public TBoletoWSSOAP {
 public:
  explicit TBoletoW_Santander(TBoletoWSDispatcher& ws) : TBoletoWSSOAP(ws) {}
  std::string ClassName() const override { return "TBoletoW_Santander"; }

 protected:
  std::string DefinirAtributosEnvelope() override { return {}; }
  void DefinirEnvelopeSoap() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirRootElement() override { FPRootElement.clear(), FPCloseRootElement.clear(); }
  void GerarHeader() override {}
  void GerarDados() override;

 private:
  // "T" outside production, else "P".
  std::string TipoAmbiente() const;
  // The ticket: the lines of the title's message.
  void GerarTicket();
  void Campo(const char* tag, int min, int max, const std::string& valor);
};

class TRetornoEnvio_Santander : public TRetornoEnvioSOAP {
 public:
  using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
  std::string ClassName() const override { return "TRetornoEnvio_Santander"; }
  bool RetornoEnvio(int indice) override;
  bool LerRetorno(TFiscBoletoRetornoWS& retorno) override;
};

void RegistrarSantanderSOAP();

}  // namespace quinvo::boleto
