/*
 * Points a minimal REST bank at the addresses a test chooses and wires it into a component. A test
 * fills the record shared through Enderecos(), then calls PrepararBoleto, which registers one
 * factory for the sender and one for the answer reader under the same bank value. The sender
 * copies the token address when it is built and the service address when its URL is defined, so
 * both must be set before a send.
 */
#pragma once
// A REST and a SOAP bank of the tests, registered for one bank value, and
// the component set up to reach them on the double.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "boleto/ws/oauth.h"
#include "boleto/ws/rest.h"
#include "boleto/ws/soap.h"
#include "boleto/ws/testing/bank_double.h"

namespace quinvo::boleto::testing {

struct EnderecosTeste {
  std::string base;       // production and homologation
  std::string sandbox;    // empty: none
  std::string token;      // token endpoint base
  bool payload = true;
};
// An inline function's static is one object for the whole program, so what one test sets stays for
// the next until it is overwritten.
inline EnderecosTeste& Enderecos() {
  static EnderecosTeste e;
  return e;
}

class TBoletoW_Teste : public TBoletoWSREST {
 public:
  explicit TBoletoW_Teste(TBoletoWSDispatcher& ws) : TBoletoWSREST(ws) {
    FOAuth->URL().URLProducao() = FOAuth->URL().URLHomologacao() = Enderecos().token;
    // Filled only when a sandbox base exists, so a test without one leaves both sandbox addresses
    // empty.
    FOAuth->URL().URLSandBox() = Enderecos().sandbox.empty() ? "" : Enderecos().token;
    FOAuth->URL().SetPathURI("/oauth/token");
    FOAuth->SetPayload(Enderecos().payload);
  }
  std::string ClassName() const override { return "TBoletoW_Teste"; }

 protected:
  void DefinirAuthorization() override { FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao(); }
  void DefinirURL() override {
    FPURL->URLProducao() = FPURL->URLHomologacao() = Enderecos().base;
    FPURL->URLSandBox() = Enderecos().sandbox;
    // The presence of a title tells a registration from a list query; GerarDados picks the method
    // and body by the same test, so the two must change together.
    FPURL->SetPathURI(FTitulo ? "/v1/boletos" : "/v1/boletos/lista");
  }
  void DefinirContentType() override { FPContentType = "application/json"; }
  void GerarHeader() override { ClearHeaderParams().AddHeaderParam("x-correlation", "1"); }
  void GerarDados() override {
    FMetodoHTTP = FTitulo ? TMetodoHTTP::htPOST : TMetodoHTTP::htGET;
    FPDadosMsg = FTitulo ? nlohmann::json{{"seuNumero", FTitulo->NumeroDocumento}, {"nome", FTitulo->Sacado.NomeSacado}}.dump()
                         : "";
  }
};

class TRetornoEnvio_Teste : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string ClassName() const override { return "TRetornoEnvio_Teste"; }
  bool LerRetorno(TFiscBoletoRetornoWS& r) override {
    r.HTTPResultCode = FHTTPResultCode;
    r.JSON = FRetWS;
    r.JSONEnvio = FEnvWS;
    // With exceptions off, a body that is not JSON parses to a discarded value that is_object()
    // rejects; the raw text is still returned and the reading still succeeds.
    const auto j = nlohmann::json::parse(FRetWS, nullptr, false);
    if (j.is_object() && j.contains("linhaDigitavel")) r.DadosRet.TituloRet.LinhaDig = j["linhaDigitavel"].get<std::string>();
    return true;
  }
  bool LerListaRetorno() override {
    auto r = std::make_unique<TFiscBoletoRetornoWS>();
    r->HTTPResultCode = FHTTPResultCode;
    r->JSON = FRetWS;
    // The list takes ownership, so r must not be used after this.
    FFiscBoleto->ListaConsultaRetornoWeb.Add(std::move(r));
    return true;
  }
};

// A component on a bank value the tests own (Banestes here: no API of its own), the pair
// registered for it, credentials holding the secret marker.
inline void PrepararBoleto(TFiscBoleto& b, const std::filesystem::path& pasta, int nivel = 4) {
  InstalarBoletoWS();
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBanestes, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Teste>(d); },
                        [](TFiscBoleto& bo) { return std::make_unique<TRetornoEnvio_Teste>(bo); }, ""});
  b.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBanestes);
  b.Cedente.CedenteWS.ClientID = "cliente-1";
  b.Cedente.CedenteWS.ClientSecret = std::string("segredo-") + kSegredo;
  b.Cedente.CedenteWS.Scope = "boletos.write boletos.read";
  b.Configuracoes.Arquivos.LogNivel = nivel;
  b.Configuracoes.Arquivos.PathGravarRegistro = pasta.string();
  b.Configuracoes.WebService.UseCertificateHTTP = false;
  b.Configuracoes.WebService.TimeOut = 10000;
}

// The expiry is in seconds, so the default token lasts one hour.
inline nlohmann::json TokenOk(int expira = 3600) {
  return {{"status", 200}, {"body", {{"access_token", std::string("tk-") + kSegredo}, {"expires_in", expira}}}};
}

}  // namespace quinvo::boleto::testing
