#pragma once
// Sicredi's older e-commerce slip API: a transaction key asked with the
// beneficiary's access code before every command, commands posted as JSON,
// queries as URL parameters.
#include <string>

#include <nlohmann/json.hpp>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_Sicredi_APIECOMM : public TBoletoWSREST {
 public:
  explicit TBoletoW_Sicredi_APIECOMM(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Sicredi_APIECOMM"; }

 protected:
  QUINVO_WS_REST_JSON;
  std::string ObterTokenAutenticacao() override;

 private:
  std::string NossoNumero() const;
  std::string GerarInclusao() const;
  // "agencia", "posto", "cedente" and "nossoNumero", the start of every command.
  void GerarIdentificacao(nlohmann::ordered_json& j) const;
  // No key line while a title is current.
  void DefinirKeyUser();
  void GerarDesconto(nlohmann::ordered_json& j) const;
  void GerarJuros(nlohmann::ordered_json& j) const;
  void GerarMulta(nlohmann::ordered_json& j) const;
  void GerarPagador(nlohmann::ordered_json& j) const;
  void GerarBeneficiarioFinal(nlohmann::ordered_json& j) const;
  std::string GerarBaixa() const;
  std::string GerarAlteracao() const;
  std::string GerarFiltroConsulta() const;
  std::string Host() const;
};

class TRetornoEnvio_Sicredi_APIECOMM : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_Sicredi_APIECOMM"; }
};

void RegistrarSicrediECOMM();

}  // namespace quinvo::boleto
