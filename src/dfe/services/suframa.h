#pragma once
// SUFRAMA registration query (SOAP 1.1): is a registration, optionally with
// the firm's CNPJ, enabled?
#include <functional>
#include <string>

#include "platform/base/exception.h"
#include "platform/net/http_client.h"

namespace quinvo::dfe {

class EFiscSuframa : public quinvo::Exception {
 public:
  using quinvo::Exception::Exception;
};

class TFiscSuframaSituacao {
 public:
  int Codigo = 0;
  std::string Descricao() const;
  void Clear() { Codigo = 0; }
};

class TFiscSuframa {
 public:
  // Endpoint and service namespace (settings).
  std::string URL = "https://servicos.suframa.gov.br/cadastroWS/services/CadastroWebService";
  std::string NameSpace = "http://consultar.cadastro.web.suframa.gov.br";
  net::Proxy Proxy;
  long TimeOut = 15000;
  std::function<void(TFiscSuframa&)> OnBuscaEfetuada;

  const TFiscSuframaSituacao& Situacao() const { return FSituacao; }
  void ConsultarSituacao(const std::string& ASuframa, const std::string& ACnpj = {});
  // Reads the service's answer (as text) into Situacao; a SOAP fault, an
  // echo of the request or a return that is no integer raises.
  void LerResposta(const std::string& Resposta, const std::string& Requisicao, bool ComCnpj);
  // The request text (tests, logs).
  std::string MontarRequisicao(const std::string& suframa_digits, const std::string& cnpj_digits) const;

 private:
  TFiscSuframaSituacao FSituacao;
};

}  // namespace quinvo::dfe
