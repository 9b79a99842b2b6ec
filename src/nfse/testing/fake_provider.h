/*
 * Stands in for a real provider, so a test can drive the component and decide what its services
 * do. The test sets the static hooks and flags, lets a component build its provider through Criar,
 * then reads chamadas for the services asked for and their order. That state belongs to the class
 * and not to one provider: it can be set before a provider exists and it outlives it, so Reiniciar
 * has to run between tests.
 */
#pragma once
// A provider that records the calls it gets and answers as the test says.
#include <functional>
#include <string>
#include <vector>

#include "nfse/component/fisc_nfsex.h"
#include "nfse/component/provider_manager.h"
#include "nfse/testing/test_component.h"

namespace quinvo::nfse::testing {

class TProvedorFalso : public IFiscNFSeXProvider {
 public:
  explicit TProvedorFalso(IFiscNFSeX& o) : owner(o) {}
  static inline std::vector<std::string> chamadas;
  // An empty hook is skipped: the call is recorded and nothing else happens. A hook gets the
  // owning component, not this provider.
  static inline std::function<void(IFiscNFSeX&)> aoEmitir, aoConsultarSituacao, aoCancelar, aoConsultarRps;
  static inline bool consultaSitLote = false, consultaLote = false, leituraOk = true;

  std::string NomeClasse() const override { return "falso"; }
  bool GerarXml(TNFSe& n, std::string& xml, std::string& alertas) override {
    xml = "<Rps>" + n.IdentificacaoRps.Numero + "</Rps>";
    return true;
  }
  // Takes the text of the first Numero element. The opening tag has 8 characters, so with it at 5
  // and the closing tag at 15, the number is the 2 characters from 13. Without both tags n.Numero
  // keeps its value. leituraOk decides only the result: tipo is set even when it is false.
  bool LerXML(const std::string& xml, TNFSe& n, TtpXML& tipo, std::string& usado) override {
    tipo = txmlNFSe;
    const auto a = xml.find("<Numero>"), b = xml.find("</Numero>");
    if (a != std::string::npos && b != std::string::npos) n.Numero = xml.substr(a + 8, b - a - 8);
    return leituraOk;
  }
  std::string GerarIni(TNFSe&) override { return {}; }
  bool LerIni(const std::string&, TNFSe&) override { return false; }
  void GeraLote() override { chamadas.push_back("GeraLote"); }
  void Emite() override {
    // Recorded before the hook runs, so the entry is there even when the hook throws, and calls
    // made inside the hook come after it.
    chamadas.push_back("Emite");
    if (aoEmitir) aoEmitir(owner);
  }
  void ConsultaSituacao() override {
    chamadas.push_back("ConsultaSituacao");
    if (aoConsultarSituacao) aoConsultarSituacao(owner);
  }
  void ConsultaLoteRps() override { chamadas.push_back("ConsultaLoteRps"); }
  void ConsultaNFSeporRps() override {
    chamadas.push_back("ConsultaNFSeporRps");
    if (aoConsultarRps) aoConsultarRps(owner);
  }
  void ConsultaNFSe() override { chamadas.push_back("ConsultaNFSe"); }
  // Leaves no entry in chamadas, as with GerarToken, ConsultarSeqRps and ObterDANFSE.
  void ConsultaLinkNFSe() override {}
  void CancelaNFSe() override {
    chamadas.push_back("CancelaNFSe");
    if (aoCancelar) aoCancelar(owner);
  }
  void SubstituiNFSe() override { chamadas.push_back("SubstituiNFSe"); }
  void GerarToken() override {}
  void EnviarEvento() override { chamadas.push_back("EnviarEvento"); }
  void ConsultarEvento() override { chamadas.push_back("ConsultarEvento"); }
  void ConsultarDFe() override { chamadas.push_back("ConsultarDFe"); }
  void ConsultarParam() override { chamadas.push_back("ConsultarParam"); }
  void ConsultarSeqRps() override {}
  void ObterDANFSE() override {}
  // Copies the static flags in on each call, so a flag the test changes counts from the next call,
  // even for a provider already built.
  TConfigGeral& GetConfigGeral() override {
    geral.ConsultaSitLote = consultaSitLote;
    geral.ConsultaLote = consultaLote;
    return geral;
  }
  TConfigWebServices& GetConfigWebServices() override { return ws; }
  TConfigMsgDados& GetConfigMsgDados() override { return msg; }
  TConfigAssinar& GetConfigAssinar() override { return assinar; }
  TConfigSchemas& GetConfigSchemas() override { return schemas; }
  std::string GetSchemaPath() override { return {}; }
  void AlteraVersao(TVersaoNFSe) override {}
  bool SuportaVersao(TVersaoNFSe v) override { return v <= ve101; }
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao) override { return {}; }

  // Has the signature of TComponenteDeTeste::TCriar, so it can be passed there as it is.
  static IFiscNFSeXProviderPtr Criar(IFiscNFSeX& o) { return std::make_shared<TProvedorFalso>(o); }
  static void Reiniciar() {
    chamadas.clear();
    aoEmitir = nullptr;
    aoConsultarSituacao = nullptr;
    aoCancelar = nullptr;
    aoConsultarRps = nullptr;
    consultaSitLote = consultaLote = false;
    leituraOk = true;
  }

  // Held by reference, so the component must outlive the provider.
  IFiscNFSeX& owner;
  TConfigGeral geral;
  TConfigWebServices ws;
  TConfigMsgDados msg;
  TConfigAssinar assinar;
  TConfigSchemas schemas;
};

// A small services table: a municipality of each kind the settings meet.
inline constexpr const char* kServicosTeste =
    "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=Ginfes\n"
    "[3304557]\nNome=Rio de Janeiro\nUF=RJ\nProvedor=\n"
    "[4106902]\nNome=Curitiba\nUF=PR\nProvedor= ginfes \nVersao=***\n"
    "[4205407]\nNome=Florianópolis\nUF=SC\nProvedor=Betha\nParams=*\n"
    "[4314902]\nNome=Porto Alegre\nUF=RS\nProvedor=Betha\n"
    "[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Betha\nVersao=2.02\n"
    "[Ginfes]\nVersao=1.01\n"
    "[Betha]\nVersao=1.00\nParams=APIPropria:\n";

}  // namespace quinvo::nfse::testing
