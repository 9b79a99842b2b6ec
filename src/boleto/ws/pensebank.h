/*
 * Declares a builder that fills the base class's address, header and body hooks for one bank, and
 * a reader for the answers. The hooks are protected because the base drives them; the private
 * Gerar and Alterar methods each write a part of the body into the JSON object they are given or
 * return the finished text.
 */
#pragma once
// Pense Bank's slip API (Banco do Brasil's slips of the arrangement): the
// beneficiary's client id is the bearer credential, the software house
// goes in the body.
#include <string>

#include <nlohmann/json.hpp>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_PenseBank_API : public TBoletoWSREST {
 public:
  explicit TBoletoW_PenseBank_API(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_PenseBank_API"; }

 protected:
  void DefinirAuthorization() override;
  void DefinirContentType() override { FPContentType = "application/json"; }
  void DefinirURL() override;
  // Sets nothing but the content type: the accept type comes from the constructor and the
  // credential from DefinirAuthorization.
  void GerarHeader() override { DefinirContentType(); }
  void GerarDados() override;
  std::string ObterTokenAutenticacao() override;

 private:
  std::string NumeroTituloCliente() const;
  std::string GerarInclusao() const;
  std::string GerarAlteracao() const;
  void AlterarVencimento(nlohmann::ordered_json& j) const;
  void AlterarProtesto(nlohmann::ordered_json& j) const;
  void AlterarNegativacao(nlohmann::ordered_json& j, int tipoNegativacao) const;
  std::string GerarBaixa() const;
  std::string GerarCancelamento() const;
  void GerarDesconto(nlohmann::ordered_json& j) const;
  void GerarJuros(nlohmann::ordered_json& j) const;
  void GerarMulta(nlohmann::ordered_json& j) const;
  void GerarPagador(nlohmann::ordered_json& j) const;
  void GerarBeneficiarioFinal(nlohmann::ordered_json& j) const;
  std::string GerarConsulta();
  std::string CaminhoAlteracao() const;
};

class TRetornoEnvio_PenseBank_API : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_PenseBank_API"; }
  // The index counts within the component's title list and is ignored when that list is empty.
  bool RetornoEnvio(int indice) override;
};

void RegistrarPenseBank();

}  // namespace quinvo::boleto
