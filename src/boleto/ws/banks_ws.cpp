// The bank table of the dispatcher: one row per bank API (and version).
#include "boleto/ws/asaas.h"
#include "boleto/ws/banco_brasil_api.h"
#include "boleto/ws/banco_brasil_soap.h"
#include "boleto/ws/banrisul.h"
#include "boleto/ws/bradesco.h"
#include "boleto/ws/btg_pactual.h"
#include "boleto/ws/c6.h"
#include "boleto/ws/caixa.h"
#include "boleto/ws/cora.h"
#include "boleto/ws/credisis.h"
#include "boleto/ws/cresol.h"
#include "boleto/ws/dispatcher.h"
#include "boleto/ws/inter.h"
#include "boleto/ws/pensebank.h"
#include "boleto/ws/santander_api.h"
#include "boleto/ws/santander_soap.h"
#include "boleto/ws/sicredi_api.h"
#include "boleto/ws/sisprime.h"
#include "boleto/ws/itau.h"
#include "boleto/ws/kobana.h"
#include "boleto/ws/safra.h"
#include "boleto/ws/sicoob.h"

namespace quinvo::boleto {

void RegistrarBancosWS() {
  RegistrarSicoob();
  RegistrarItau();
  RegistrarBradesco();
  RegistrarCora();
  RegistrarSafra();
  RegistrarAsaas();
  RegistrarBanrisul();
  RegistrarC6();
  RegistrarKobana();
  RegistrarBancoBrasilAPI();
  RegistrarCaixa();
  RegistrarBancoBrasilSOAP();
  RegistrarCredisis();
  RegistrarSantanderAPI();  // before the SOAP service: it takes versions 1
  RegistrarSantanderSOAP();
  RegistrarCresol();
  RegistrarSicredi();
  RegistrarPenseBank();
  RegistrarSisprime();
  RegistrarInter();
  RegistrarBTGPactual();
  // Itaú serves only its second API generation.
  RegistrarParBoletoWS({TFiscTipoCobranca::cobItau, {}, nullptr, nullptr,
                        "Versão não implementada ou descontinuada pelo banco, verifique qual utilizar."});
}

}  // namespace quinvo::boleto
