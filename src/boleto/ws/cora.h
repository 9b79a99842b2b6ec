#pragma once
// Cora's invoice API: registration (with an idempotency key per invoice),
// write-off and cancellation, paged list and detailed query, over mutual
// TLS with a client-credentials token.
#include <string>

#include <nlohmann/json.hpp>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_Cora : public TBoletoWSRESTTLS {
 public:
  explicit TBoletoW_Cora(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Cora"; }

 protected:
  QUINVO_WS_REST_JSON;
  QUINVO_WS_REST_OAUTH;

 private:
  static std::string FormatarData(TFiscData d);
  std::string GerarInclusao();
  nlohmann::ordered_json GerarCliente() const;
  nlohmann::ordered_json GerarCondicoesPagamento();
  void GerarJuros(nlohmann::ordered_json& termos);
  void GerarMulta(nlohmann::ordered_json& termos) const;
  void GerarDesconto(nlohmann::ordered_json& termos) const;
  nlohmann::ordered_json GerarServicos() const;
  nlohmann::ordered_json GerarFormasPagamento() const;
  static std::string GerarIdempotencia();
  std::string GerarConsultaLista() const;
};

class TRetornoEnvio_Cora : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_Cora"; }

 private:
  static TFiscData LerData(const std::string& s);
};

void RegistrarCora();

}  // namespace quinvo::boleto
