#pragma once
// The Sisprime cooperative's slip web service: two JSON endpoints, the
// access token carried in every body.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_Sisprime_API : public TBoletoWSREST {
 public:
  explicit TBoletoW_Sisprime_API(TBoletoWSDispatcher& ws) : TBoletoWSREST(ws) {}
  std::string ClassName() const override { return "TBoletoW_Sisprime_API"; }
  std::string GerarRemessa() override;
  bool Enviar() override;
  // An HS256 token over {"iat", "exp" (iat + 600), "iss": "cobexpress"},
  // keyed with the beneficiary's client secret (which is not put in it).
  std::string GerarToken() const;

 protected:
  void DefinirAuthorization() override { FPAuthorization.clear(); }
  void DefinirContentType() override { FPContentType = "application/json"; }
  void DefinirURL() override;
  void GerarHeader() override { DefinirContentType(); }
  void GerarDados() override;
  std::string ObterTokenAutenticacao() override { return GerarToken(); }

 private:
  std::string GerarTitulo(const char* ocorrencia) const;
};

class TRetornoEnvio_Sisprime_API : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string ClassName() const override { return "TRetornoEnvio_Sisprime_API"; }
  bool RetornoEnvio(int indice) override;
  using TRetornoEnvioREST::LerRetorno;
  bool LerRetorno(TFiscBoletoRetornoWS& retorno, int indice);
  bool LerListaRetorno() override { return true; }
};

void RegistrarSisprime();

}  // namespace quinvo::boleto
