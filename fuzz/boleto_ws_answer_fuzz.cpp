// The bank web-service readers: any bytes, as the answer of every operation
// and of a list query with any status, become web returns, rejections or a
// false result, never an error (Banco do Brasil's, Pense Bank's, Sisprime's and the Sicredi e-commerce
// single answer's: or the JSON reader's); XML character references decode to text.
// The same bytes as the token endpoint's answer of every REST bank, through
// the answer entry of the dispatcher's and the REST base's readers, and as
// each step of Sicoob's movement list (the request, its files, a file).
// fuzz-link: quinvo_boleto_ws
// fuzz-seeds: boleto-ws/*/answers/*.txt
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "boleto/core/boleto.h"
#include "boleto/ws/banco_brasil_api.h"
#include "boleto/ws/banco_brasil_soap.h"
#include "boleto/ws/btg_pactual.h"
#include "boleto/ws/caixa.h"
#include "boleto/ws/credisis.h"
#include "boleto/ws/cresol.h"
#include "boleto/ws/inter.h"
#include "boleto/ws/pensebank.h"
#include "boleto/ws/santander_api.h"
#include "boleto/ws/santander_soap.h"
#include "boleto/ws/sicredi_api.h"
#include "boleto/ws/sicredi_ecomm.h"
#include "boleto/ws/sisprime.h"
#include "boleto/ws/asaas.h"
#include "boleto/ws/banrisul.h"
#include "boleto/ws/bradesco.h"
#include "boleto/ws/c6.h"
#include "boleto/ws/cora.h"
#include "boleto/ws/itau.h"
#include "boleto/ws/kobana.h"
#include "boleto/ws/safra.h"
#include "boleto/ws/sicoob.h"
#include "boleto/ws/oauth.h"
#include "boleto/ws/rest.h"
#include "boleto/ws/soap.h"

using namespace quinvo::boleto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxRespostaBoletoWS) return 0;
  const std::string corpo(reinterpret_cast<const char*>(data), size);
  (void)DecodificarEntidadesXML(corpo);
  TFiscBoleto boleto;
  // The token client every REST bank shares.
  {
    TOAuth oauth(nullptr, boleto);
    for (int status : {200, 201, 206, 400, 401, 503}) oauth.LerResposta(corpo, status);
  }
  // The answer entry of the dispatcher's and the REST base's readers, with
  // no title (a list) and with one: the base readers refuse with the slip
  // layer's error.
  for (int titulos = 0; titulos < 2; ++titulos) {
    if (titulos == 1) boleto.CriarTituloNaLista();
    for (TOperacao op : {TOperacao::tpInclui, TOperacao::tpConsulta}) {
      boleto.Configuracoes.WebService.Operacao = op;
      TRetornoEnvioClass base(boleto);
      TRetornoEnvioREST rest(boleto);
      TRetornoEnvio_PenseBank_API pense(boleto);
      TRetornoEnvio_Sicoob_V3 sicoob3(boleto);
      for (TRetornoEnvioClass* r : std::initializer_list<TRetornoEnvioClass*>{&base, &rest, &pense, &sicoob3}) {
        r->FRetWS = corpo;
        r->FHTTPResultCode = 200;
        try {
          (void)r->RetornoEnvio(0);
        } catch (const EFiscBoletoWSException&) {
        } catch (const nlohmann::json::exception&) {
          // The parser's own error reaches the caller.
        }
      }
    }
  }
  boleto.ListaConsultaRetornoWeb.Clear();
  // Sicoob's movement list, step by step: the request's code, its files'
  // ids, then one file (Base64 of a packed JSON list).
  boleto.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  for (int passo = 1; passo <= 3; ++passo) {
    boleto.Configuracoes.WebService.Filtro.NumeroProtocolo = passo == 1 ? 0 : 77;
    boleto.Configuracoes.WebService.Filtro.Identificador = passo == 3 ? "5" : "";
    TRetornoEnvio_Sicoob_V3 sicoob3(boleto);
    sicoob3.FRetWS = corpo;
    sicoob3.FHTTPResultCode = 200;
    try {
      (void)sicoob3.LerListaRetorno();
    } catch (const nlohmann::json::exception&) {
    }
  }
  boleto.Configuracoes.WebService.Filtro.Clear();
  boleto.ListaConsultaRetornoWeb.Clear();
  auto& retorno = boleto.ListadeBoletos()[0]->RetornoWeb();
  for (int status : {200, 201, 400, 503}) {
    for (int op = 0; op <= 9; ++op) {
      boleto.Configuracoes.WebService.Operacao = static_cast<TOperacao>(op);
      TRetornoEnvio_BancoBrasil_API bb(boleto);
      TRetornoEnvio_Cresol cresol(boleto);
      for (TRetornoEnvioREST* r : {static_cast<TRetornoEnvioREST*>(&bb), static_cast<TRetornoEnvioREST*>(&cresol)}) {
        r->FRetWS = corpo;
        r->FHTTPResultCode = status;
        r->FFiscTitulo = boleto.ListadeBoletos()[0].get();
        // Banco do Brasil's reader lets an answer that is no JSON object fail
        // with the JSON reader's own error; nothing else escapes.
        try {
          (void)r->LerRetorno(retorno);
        } catch (const nlohmann::json::exception&) {
        }
        try {
          (void)r->LerListaRetorno();
        } catch (const nlohmann::json::exception&) {
        }
      }
    }
  }
  // The readers of the partner, e-commerce and charge APIs, in each of
  // their generations or modes.
  for (const char* versao : {"V1", "V2"}) {
    for (bool pix : {false, true}) {
      boleto.Configuracoes.WebService.VersaoDF = versao;
      boleto.Cedente.CedenteWS.IndicadorPix = pix;
      for (int status : {200, 202, 400, 404, 503}) {
        for (int op = 0; op <= 9; ++op) {
          boleto.Configuracoes.WebService.Operacao = static_cast<TOperacao>(op);
          TRetornoEnvio_Sicredi_APIV2 sicredi(boleto);
          TRetornoEnvio_Sicredi_APIECOMM ecomm(boleto);
          TRetornoEnvio_PenseBank_API pense(boleto);
          TRetornoEnvio_Santander_API santanderApi(boleto);
          TRetornoEnvio_BTGPactual btg(boleto);
          TRetornoEnvio_Inter_API inter(boleto);
          TRetornoEnvio_Sisprime_API sisprime(boleto);
          for (TRetornoEnvioREST* r : {static_cast<TRetornoEnvioREST*>(&sicredi), static_cast<TRetornoEnvioREST*>(&ecomm),
                                       static_cast<TRetornoEnvioREST*>(&pense), static_cast<TRetornoEnvioREST*>(&santanderApi),
                                       static_cast<TRetornoEnvioREST*>(&btg)}) {
            r->FRetWS = corpo;
            r->FHTTPResultCode = status;
            // A reader lets an answer that is no JSON fail with the JSON
            // reader's own error, and a list the bank has none of with the
            // not-implemented error; nothing else escapes.
            try {
              (void)r->LerRetorno(retorno);
            } catch (const nlohmann::json::exception&) {
            }
            try {
              (void)r->LerListaRetorno();
            } catch (const nlohmann::json::exception&) {
            } catch (const EFiscBoletoWSException&) {
              if (r != &btg) throw;
            }
          }
          for (TRetornoEnvioREST* r : {static_cast<TRetornoEnvioREST*>(&inter), static_cast<TRetornoEnvioREST*>(&sisprime)}) {
            r->FRetWS = corpo;
            r->FHTTPResultCode = status;
            try {
              (void)r->RetornoEnvio(0);
            } catch (const nlohmann::json::exception&) {
            }
          }
          try {
            (void)inter.LerListaRetorno();
          } catch (const nlohmann::json::exception&) {
          }
          sisprime.FRetWS = corpo;
          (void)sisprime.LerListaRetorno();
        }
      }
      boleto.ListaConsultaRetornoWeb.Clear();
    }
  }
  // The REST readers of the other banks and of the integrator, in both modes
  // where the reader follows the settings.
  for (bool modo : {false, true}) {
    boleto.Configuracoes.WebService.UseCertificateHTTP = modo;
    boleto.Cedente.CedenteWS.IndicadorPix = modo;
    for (int status : {200, 204, 400, 422, 503}) {
      for (int op = 0; op <= 9; ++op) {
        boleto.Configuracoes.WebService.Operacao = static_cast<TOperacao>(op);
        TRetornoEnvio_Sicoob_V3 sicoob3(boleto);
        TRetornoEnvio_Sicoob sicoob2(boleto);
        TRetornoEnvio_Itau_API itau(boleto);
        TRetornoEnvio_Bradesco bradesco(boleto);
        TRetornoEnvio_Cora cora(boleto);
        TRetornoEnvio_Safra safra(boleto);
        TRetornoEnvio_Asaas asaas(boleto);
        TRetornoEnvio_Banrisul banrisul(boleto);
        TRetornoEnvio_C6_V2 c6v2(boleto);
        TRetornoEnvio_C6 c6(boleto);
        TRetornoEnvio_Kobana kobana(boleto);
        for (TRetornoEnvioREST* r : std::initializer_list<TRetornoEnvioREST*>{
                 &sicoob3, &sicoob2, &itau, &bradesco, &cora, &safra, &asaas, &banrisul, &c6v2, &c6, &kobana}) {
          r->FRetWS = corpo;
          r->FHTTPResultCode = status;
          r->FFiscTitulo = boleto.ListadeBoletos()[0].get();
          // A reader may let the parser's own error through.
          try {
            (void)r->LerRetorno(retorno);
            // Sicoob's second version has no list (its builder refuses one).
            if (r != &sicoob2) (void)r->LerListaRetorno();
          } catch (const nlohmann::json::exception&) {
          }
        }
      }
    }
  }
  boleto.Configuracoes.WebService.UseCertificateHTTP = false;
  // The SOAP readers through their entry point: the Body cut out, entities
  // decoded, the title's web return read.
  boleto.Cedente.CedenteWS.IndicadorPix = true;
  TRetornoEnvio_Caixa caixa(boleto);
  TRetornoEnvio_BancoBrasil bbSoap(boleto);
  TRetornoEnvio_Credisis credisis(boleto);
  TRetornoEnvio_Santander santander(boleto);
  for (TRetornoEnvioSOAP* r : {static_cast<TRetornoEnvioSOAP*>(&caixa), static_cast<TRetornoEnvioSOAP*>(&bbSoap),
                               static_cast<TRetornoEnvioSOAP*>(&credisis), static_cast<TRetornoEnvioSOAP*>(&santander)}) {
    r->FRetWS = corpo;
    r->FHTTPResultCode = 200;
    (void)r->RetornoEnvio(0);
  }
  return 0;
}
