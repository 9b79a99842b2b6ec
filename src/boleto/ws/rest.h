#pragma once
// The REST/JSON bases of the bank builders and readers: the sending
// sequence (proxy, authorization, endpoint, content type, client
// certificate, one exchange) and the routing of answers to the title or
// list reader.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "boleto/ws/dispatcher.h"

namespace quinvo::boleto {

class TBoletoWSREST : public TBoletoWSClass {
 public:
  explicit TBoletoWSREST(TBoletoWSDispatcher& ABoletoWS);
  std::string ClassName() const override { return "TBoletoWSREST"; }
  std::string GerarRemessa() override;
  bool Enviar() override;
  bool NovoTokenAutenticacao(std::string& AToken, TFiscData& AValidadeToken, bool ANewForceToken) override;

  TBoletoWSREST& AddHeaderParam(const std::string& AParamName, const std::string& AParamValue) {
    FHeaderParamsList.push_back({AParamName, AParamValue});
    return *this;
  }
  TBoletoWSREST& ClearHeaderParams() {
    FHeaderParamsList.clear();
    return *this;
  }

  std::vector<std::string> FPHeaders;
  std::string FPContentType, FPKeyUser, FPIdentificador, FPAccept, FPAuthorization;
  TMetodoHTTP FMetodoHTTP = TMetodoHTTP::htPOST;
  std::string FParamsOAuth;
  std::vector<TParams> FHeaderParamsList;

 protected:
  virtual void DefinirAuthorization();
  virtual void DefinirContentType();
  virtual void DefinirURL();
  virtual void GerarHeader();
  virtual void GerarDados();
  // The token; empty (and "Erro ao gerar token de Autenticação: %s" logged)
  // when the token client did not give one.
  virtual std::string ObterTokenAutenticacao();
  virtual void MontarParamsOAuth();
  virtual void CarregarCertificados();
  void DefinirProxy();
  void EnviarRequisicao();

  // What a builder sends for one operation: the HTTP method and the body
  // (FPDadosMsg), built only for a title unless `semTitulo`; no body leaves
  // FPDadosMsg as it is.
  struct TPedidoOperacao {
    TOperacao operacao;
    TMetodoHTTP metodo;
    std::function<std::string()> corpo{};
    bool semTitulo = false;
  };
  // The method and body of the slip's operation from the builder's list;
  // an operation outside the list is refused.
  void DefinirPedido(std::initializer_list<TPedidoOperacao> pedidos);
};

class TRetornoEnvioREST : public TRetornoEnvioClass {
 public:
  using TRetornoEnvioClass::TRetornoEnvioClass;
  std::string ClassName() const override { return "TRetornoEnvioREST"; }
  bool RetornoEnvio(int indice) override;
};

// A REST builder whose client certificate is loaded before the request is
// built and again before it is sent.
class TBoletoWSRESTTLS : public TBoletoWSREST {
 public:
  using TBoletoWSREST::TBoletoWSREST;
  std::string GerarRemessa() override {
    CarregarCertificados();
    return TBoletoWSREST::GerarRemessa();
  }
  bool Enviar() override {
    CarregarCertificados();
    return TBoletoWSREST::Enviar();
  }
};

// The overrides most bank REST classes declare together, each group a line
// in the class (written `QUINVO_WS_REST_PASSOS;`): the request steps of a
// builder, its token, and the answer readers of a REST reader.
#define QUINVO_WS_REST_PASSOS                                                \
  void DefinirAuthorization() override;                                      \
  void DefinirURL() override;                                                \
  void GerarHeader() override;                                               \
  void GerarDados() override
// The same steps of a builder whose bodies are JSON.
#define QUINVO_WS_REST_JSON                                                  \
  void DefinirContentType() override { FPContentType = "application/json"; } \
  QUINVO_WS_REST_PASSOS
#define QUINVO_WS_REST_OAUTH                                                 \
  std::string ObterTokenAutenticacao() override;                             \
  void MontarParamsOAuth() override
#define QUINVO_WS_RETORNO_REST                                               \
  using TRetornoEnvioREST::TRetornoEnvioREST;                                \
  bool LerRetorno(TFiscBoletoRetornoWS& ARetornoWS) override;                \
  bool LerListaRetorno() override

}  // namespace quinvo::boleto
