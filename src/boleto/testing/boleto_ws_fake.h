#pragma once
// A bank web service for tests: answers every title from a script, keeps
// what was sent, calls nobody.
#include <functional>
#include <string>
#include <vector>

#include "boleto/core/boleto.h"

namespace quinvo::boleto::testing {

class TBoletoWSFake : public TBoletoWS {
 public:
  // Fills the answer of one title (null for a list query); false fails it.
  std::function<bool(const TFiscTitulo* titulo, TFiscBoletoRetornoWS& retorno)> Responder =
      [](const TFiscTitulo*, TFiscBoletoRetornoWS& r) {
        r.HTTPResultCode = 200;
        return true;
      };
  std::vector<std::string> Enviados;  // document numbers, "(consulta)" for a list query

  bool Enviar(TFiscBoleto& boleto) override {
    bool ok = true;
    if (boleto.ListadeBoletos().empty()) {
      Enviados.push_back("(consulta)");
      auto r = std::make_unique<TFiscBoletoRetornoWS>();
      ok = Responder(nullptr, *r);
      boleto.ListaConsultaRetornoWeb.Add(std::move(r));
    }
    for (const auto& t : boleto.ListadeBoletos()) {
      Enviados.push_back(t->NumeroDocumento);
      ok = Responder(t.get(), t->RetornoWeb());
      fRetornoBanco.CodRetorno = t->RetornoWeb().HTTPResultCode;
      fRetornoBanco.Msg = t->RetornoWeb().MsgRetorno;
    }
    return ok;
  }
  bool NovoTokenAutenticacao(TFiscBoleto&, std::string& token, TFiscData& validade) override {
    token = "token-de-teste";
    validade = 1;
    return true;
  }
};

}  // namespace quinvo::boleto::testing
