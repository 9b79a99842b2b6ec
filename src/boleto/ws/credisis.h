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
  // One element with the kind and the sizes the service declares.
  void Campo(dfe::TFiscTipoCampo tipo, const std::string& tag, int min, int max, const dfe::TFiscVariant& valor);
  void GerarBoleto();
  void GerarAvalista();
  void GerarPagador();
  void GerarProtesto();
  void GerarMulta();
  void GerarJuros();
  void GerarDescontos();
  void GerarEncargo(const char* grupo, double valor, TFiscData data, int tipo);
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
