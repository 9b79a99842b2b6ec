#pragma once
// The Sisprime cooperative's slip web service: two JSON endpoints, the
// access token carried in every body.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_Sisprime_API : public TBoletoWSREST {
 public:
  explicit TBoletoW_Sisprime_API(TBoletoWSDispatcher& ws) : TBoletoWSREST(ws) {}
  std::string ClassName() const override { return "TBoletoW_Sisprime_API"; }
  std::string GerarRemessa() override;
  bool Enviar() override;
  // An HS256 token over {"iat", "exp" (iat + 600), "iss": "cobexpress",
  // "hash": the beneficiary's client secret}, keyed with that secret. The
  // log masks the "token" member that carries it. Issued at the time
  // GerarRemessa took for the title, else now.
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
  std::string GerarConsulta() const;
  // The token's issue time, taken once by GerarRemessa so that the body
  // Enviar builds again (and sends) is the one the answer records.
  std::optional<long long> FEmissaoToken;
};

class TRetornoEnvio_Sisprime_API : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string ClassName() const override { return "TRetornoEnvio_Sisprime_API"; }
  bool RetornoEnvio(int indice) override;
  using TRetornoEnvioREST::LerRetorno;
  bool LerRetorno(TFiscBoletoRetornoWS& ARetornoWS, int indice);
  bool LerListaRetorno() override { return true; }

 private:
  // The identifiers of "dados_titulo".
  static void LerDadosTitulo(TFiscBoletoRetornoWS& r, const nlohmann::json& d);
  // The detail of a query: the title's data and its first credit entry.
  static void LerDetalheTitulo(TFiscBoletoRetornoWS& r, const nlohmann::json& j, const nlohmann::json& d);
};

void RegistrarSisprime();

}  // namespace quinvo::boleto
