#pragma once
// The CrediSIS cooperative system's SOAP registration service: registration
// only, the caller named by a token and its agreement in a SOAP header.
#include <string>

#include "boleto/ws/soap.h"

namespace quinvo::boleto {

class TBoletoW_Credisis : public TBoletoWSSOAP {
 public:
  explicit TBoletoW_Credisis(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Credisis"; }
  // "097", the check digit, agency, agreement and the title's number.
  std::string NossoNumeroBanco() const;
  static std::string CalcularDigitoNossoNumero(const std::string& nossoNumero);

 protected:
  std::string DefinirAtributosEnvelope() override;
  void DefinirEnvelopeSoap() override;
  void DefinirURL() override { DefinirServicoEAction(); }
  void DefinirServicoEAction() override;
  void DefinirRootElement() override { FPRootElement.clear(), FPCloseRootElement.clear(); }
  void GerarHeader() override {}
  void GerarDados() override;

 private:
  void Campo(const std::string& tag, const std::string& valor);
  void GerarBoleto();
};

class TRetornoEnvio_Credisis : public TRetornoEnvioSOAP {
 public:
  using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
  std::string ClassName() const override { return "TRetornoEnvio_Credisis"; }
  bool RetornoEnvio(int indice) override;
  bool LerRetorno(TFiscBoletoRetornoWS& retorno) override;
};

void RegistrarCredisis();

}  // namespace quinvo::boleto
