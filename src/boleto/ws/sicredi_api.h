#pragma once
// Sicredi's collection API (partner API, password grant and API key):
// registration, changes, write-off, the day's settlements or credit
// movements and the query of one slip, in the API's two generations.
#include <string>

#include <nlohmann/json.hpp>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

// The generation the settings' version names: "V2" or 2 (any case) the
// second, every other version the first.
bool SicrediSegundaGeracao(const std::string& versao);

class TBoletoW_Sicredi_APIV2 : public TBoletoWSREST {
 public:
  explicit TBoletoW_Sicredi_APIV2(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Sicredi_APIV2"; }

 protected:
  QUINVO_WS_REST_PASSOS;
  void DefinirContentType() override;
  QUINVO_WS_REST_OAUTH;

 private:
  bool V2() const;
  std::string MontarNossoNumero() const;
  void DefinirKeyUser();
  std::string GerarInclusao() const;
  void GerarMensagens(nlohmann::ordered_json& j) const;
  void GerarInformativos(nlohmann::ordered_json& j) const;
  std::string GerarBaixa() const;
  std::string GerarAlteracao();
  void AlterarAbatimento(nlohmann::ordered_json& j);
  void AlterarVencimento(nlohmann::ordered_json& j);
  void AlterarDesconto(nlohmann::ordered_json& j);
  void AlterarJuros(nlohmann::ordered_json& j);
  void AlterarDataDesconto(nlohmann::ordered_json& j);
  // The list query of the generation: settled on a day, or credit movements.
  std::string FiltroLista() const;
  std::string MontarFiltroLiquidados() const;
  std::string MontarFiltroMovimentacoes() const;
  std::string MontarFiltroDetalhe() const;
  std::string FComando;  // the command path of a change
};

class TRetornoEnvio_Sicredi_APIV2 : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_Sicredi_APIV2"; }
};

// The rows of both Sicredi APIs: this one for versions 1 and 2, the
// e-commerce API for every other version.
void RegistrarSicredi();

}  // namespace quinvo::boleto
