#pragma once
// Aspec: a JSON REST service offering the issue only. Its request carries
// the vendor's numeric identifiers of the service subitem, the NBS code, the
// operation indicator and the tax classification, which the writer looks up
// by plain GET requests on the vendor's lookup paths while it builds the
// request. The answers follow Bauhaus's layout.
#include <functional>
#include <memory>
#include <string>

#include "nfse/providers/bauhaus.h"

namespace quinvo::nfse {

class TNFSeW_Aspec : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  // The note in the layout's INI form (bauhaus_ini.cpp).
  std::string GerarIni() override;
  // The body of a GET of the URL (the provider gives it).
  std::function<std::string(const std::string& url)> Consultar;

 private:
  std::string ObterUrlBase() const;
  long long ConsultarId(const std::string& caminho, const char* membro, const std::string& codigo,
                        const char* id = "id");
  long long IdNBS();
  long long IdIndOp();
  long long FIdNBS = 0, FIdIndOp = 0;
};

// Bauhaus's layout with the kind found kept in the reader, the RPS's date
// as the RPS's only and the line-break mark in any letter case; the INI
// form the writer's.
class TNFSeR_Aspec : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerIni() override;
};

class TFiscNFSeXWebserviceAspec : public TFiscNFSeXWebserviceRest {
 public:
  using TFiscNFSeXWebserviceRest::TFiscNFSeXWebserviceRest;
  std::string GerarNFSe(const std::string&, const std::string& m) override { return Executar({}, m, {}, {}); }

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override {
    return TFiscNFSeXWebserviceBauhaus::Reparar(TFiscNFSeXWebserviceRest::TratarXmlRetornado(aXML));
  }
};

class TFiscNFSeProviderAspec : public TJsonLayoutProvider {
 public:
  using TJsonLayoutProvider::TJsonLayoutProvider;
  std::string NomeClasse() const override { return "TFiscNFSeProviderAspec"; }
  void Configuracao() override;
  // The largest lookup answer read, and its time limit.
  static constexpr size_t kMaxConsulta = 4u << 20;
  static constexpr long kTempoConsultaMs = 30000;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;

 private:
  // The HTTP method and the path after the service URL of the next call.
  std::string FpMethod, FpPath;
};

}  // namespace quinvo::nfse
