#pragma once
// SUFRAMA registration query (SOAP 1.1): is a registration, optionally with
// the firm's CNPJ, enabled?
#include <cstddef>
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
  int Codigo() const { return FCodigo; }
  void SetCodigo(int value) { FCodigo = value; }
  std::string Descricao() const;
  void Clear() { FCodigo = 0; }

 private:
  int FCodigo = 0;
};

class TFiscSuframa {
 public:
  // Endpoint and service namespace (settings).
  std::string URL = "https://servicos.suframa.gov.br/cadastroWS/services/CadastroWebService";
  std::string NameSpace = "http://consultar.cadastro.web.suframa.gov.br";
  net::Proxy Proxy;
  long TimeOut = 15000;
  using TBuscaEfetuada = std::function<void(TFiscSuframa&)>;
  const TBuscaEfetuada& OnBuscaEfetuada() const { return fOnBuscaEfetuada; }
  void SetOnBuscaEfetuada(TBuscaEfetuada value) { fOnBuscaEfetuada = std::move(value); }

  const TFiscSuframaSituacao& Situacao() const { return FSituacao; }
  void ConsultarSituacao(const std::string& ASuframa, const std::string& ACnpj = {});
  // The request text (tests, logs).
  std::string MontarRequisicao(const std::string& suframa_digits, const std::string& cnpj_digits) const;
  // Reads the service's answer to `requisicao` (by registration, or with the
  // firm's CNPJ) into Situacao(); raises with the fault or what is wrong.
  // `content_type` is the answer's header (it says whether the text is UTF-8).
  // Answers above kMaxRespostaSuframa bytes are refused.
  static constexpr size_t kMaxRespostaSuframa = size_t{1} << 20;
  void LerResposta(const std::string& resposta, const std::string& content_type, bool por_cnpj,
                   const std::string& requisicao);

 private:
  TBuscaEfetuada fOnBuscaEfetuada;
  TFiscSuframaSituacao FSituacao;
};

}  // namespace quinvo::dfe
