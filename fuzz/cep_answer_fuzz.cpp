// The CEP providers' answers (JSON, XML, SOAP, text and CSV): any bytes as
// the answer of every provider to a lookup by CEP and by street fill
// addresses or raise; the length of the input picks the provider (the seeds
// stay whole).
// fuzz-link: quinvo_dfe_services
// fuzz-seeds: dfe_services-*/lookups/answers/*
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "dfe/services/cep.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quinvo::dfe;
  static const TFiscCEPWebService kProvedores[] = {
      wsBuscarCep, wsCepLivre, wsRepublicaVirtual, wsBases4you, wsRNSolucoes, wsKingHost, wsByJG,
      wsCorreios,  wsDevMedia, wsViaCep,          wsCorreiosSIGEP, wsCepAberto, wsWSCep, wsOpenCep,
      wsBrasilAPI, wsCepAwesomeAPI};
  const std::string corpo(reinterpret_cast<const char*>(data), size);
  TFiscCEP cep;
  cep.SetWebService(kProvedores[size % (sizeof kProvedores / sizeof kProvedores[0])]);
  cep.ChaveAcesso = "K1";
  cep.Usuario = "u";
  cep.Senha = "s";
  cep.PesquisarIBGE = false;
  cep.Transporte = [&](const quinvo::net::HttpRequest&) {
    quinvo::net::HttpResponse r;
    r.status = 200;
    r.body = corpo;
    return r;
  };
  try {
    cep.BuscarPorCEP("01001000");
  } catch (const std::exception&) {
  }
  try {
    cep.BuscarPorLogradouro("Sao Paulo", "Praca", "da Se", "SP", "Se");
  } catch (const std::exception&) {
  }
  return 0;
}
