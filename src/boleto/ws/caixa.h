#pragma once
// Caixa's registered-slip service (SIGCB) on the bank's SOAP service bus:
// registration, change, write-off and detailed query, each request with a
// digest of the title in its header.
#include <string>

#include "boleto/ws/soap.h"
#include "dfe/xml/fisc_gerador.h"

namespace quinvo::boleto {

class TBoletoW_Caixa : public TBoletoWSSOAP {
 public:
  explicit TBoletoW_Caixa(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Caixa"; }
  // The text the digest is made of (61 characters for the four operations).
  std::string TextoAutenticacao() const;

 protected:
  std::string DefinirAtributosEnvelope() override;
  void DefinirEnvelopeSoap() override;
  void DefinirURL() override { DefinirServicoEAction(); }
  void DefinirServicoEAction() override;
  void DefinirRootElement() override;
  void GerarHeader() override;
  void GerarDados() override;

 private:
  // Fields without a declared size.
  static constexpr int kSemTamanho = 100;
  void Campo(const std::string& tag, const std::string& valor, int min, int max, bool sempre = true);
  // dec2 / dec4 fields of 1 to 15 characters.
  void Quantia(dfe::TFiscTipoCampo tipo, const std::string& tag, double valor, bool sempre = true);
  // The digest of the title for the header.
  std::string CalcularAutenticacao();
  void GerarTitulo();
  void GerarJuros();
  void GerarPosVencimento();
  void GerarSacadorAvalista();
  void GerarMulta();
  void GerarFichaCompensacao();
  void GerarReciboPagador();
  void GerarPagador(bool documento);
  void CampoDocumento(const std::string& cnpjcpf);
  void GerarDescontos();
  void GerarPagamento();
};

class TRetornoEnvio_Caixa : public TRetornoEnvioSOAP {
 public:
  using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
  std::string ClassName() const override { return "TRetornoEnvio_Caixa"; }
  bool RetornoEnvio(int indice) override;
  bool LerRetorno(TFiscBoletoRetornoWS& retorno) override;
  // The status code of a situation text ("01", "07", ...; "" for others).
  static std::string CodigoEstadoTitulo(const std::string& situacao);
};

void RegistrarCaixa();

}  // namespace quinvo::boleto
