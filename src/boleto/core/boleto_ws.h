#pragma once
// The bank web-service dispatcher as an interface. This version carries no
// bank API: the component refuses to send without one, and tests drive it
// through a fake (boleto/testing/boleto_ws_fake.h).
#include <memory>
#include <string>

#include "boleto/core/retorno_ws.h"

namespace quinvo::boleto {

class TFiscBoleto;

// The reader's verdict on the last answer.
struct TFiscRetornoBanco {
  int CodRetorno = 0;
  std::string Msg;
};

class TBoletoWS {
 public:
  virtual ~TBoletoWS() = default;
  // Sends each title of the component in list order (or, without titles and
  // with a query operation, one list query) and stores each answer in the
  // title's RetornoWeb (or the component's ListaConsultaRetornoWeb). The
  // result of the last send.
  virtual bool Enviar(TFiscBoleto& boleto) = 0;
  // A new authentication token and its expiry.
  virtual bool NovoTokenAutenticacao(TFiscBoleto& boleto, std::string& token, TFiscData& validade) = 0;
  const TFiscRetornoBanco& RetornoBanco() const { return fRetornoBanco; }

 protected:
  TFiscRetornoBanco fRetornoBanco;
};

// The bank web services this build carries (boleto/ws installs them, as
// boleto/banks installs the layouts); a component without a dispatcher of
// its own asks this factory for one.
using TFiscFabricaBoletoWS = std::unique_ptr<TBoletoWS> (*)();
void DefinirFabricaBoletoWS(TFiscFabricaBoletoWS fabrica);
std::unique_ptr<TBoletoWS> CriarBoletoWSInstalado();

}  // namespace quinvo::boleto
