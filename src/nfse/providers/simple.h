#pragma once
// Simple: five document-style SOAP 1.1 operations under "tem:" (issue,
// query by RPS, query by number, listing by period, cancellation), the
// document and the issuer's registration, login and password side by side
// in the operation element; the answers are the operations' results.
#include <memory>
#include <string>

#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

// The RPS's taxation code as Simple writes it ("" for a value without one)
// and back (ttTribnoMun for an unknown code).
std::string TipoTributacaoRPSToStrSimple(TTipoTributacaoRPS v);
TTipoTributacaoRPS StrToTipoTributacaoRPSSimple(bool& ok, std::string_view s);

class TNFSeW_Simple : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 private:
  dfe::TFiscXmlNodePtr GerarTomador(const TLinhaCtx& c);
  dfe::TFiscXmlNodePtr GerarItens();
  dfe::TFiscXmlNodePtr GerarItem(const TItemServicoCollectionItem& i, int sequencia);
};

class TNFSeR_Simple : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode*) { return true; }

 private:
  void LerTomador(const dfe::TFiscXmlNode* r);
  void LerItens(const dfe::TFiscXmlNode* r);
  void LerItem(const dfe::TFiscXmlNode* s);
};

class TFiscNFSeXWebserviceSimple : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string RecepcionarSincrono(const std::string&, const std::string& m) override {
    return Chamar("LeRPSeGravaNota", m + DadosUsuario(), m);
  }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override {
    return Chamar("ConsultaNotaporRPS", DadosUsuario() + m, m);
  }
  std::string ConsultarNFSe(const std::string&, const std::string& m) override {
    return Chamar("ConsultaNota", DadosUsuario() + m, m);
  }
  std::string ConsultarNFSePorFaixa(const std::string&, const std::string& m) override {
    return Chamar("ListarNotas", DadosUsuario() + m, m);
  }
  std::string Cancelar(const std::string&, const std::string& m) override {
    return Chamar("CancelarNota", m + DadosUsuario(), m);
  }
  // The issuer's registration, login and password (as text).
  std::string DadosUsuario() const;

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

 private:
  std::string Chamar(const std::string& operacao, const std::string& conteudo, const std::string& m);
};

class TFiscNFSeProviderSimple : public TOwnLayoutProviderDe<TNFSeW_Simple, TNFSeR_Simple> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderSimple"; }
  // Each RPS goes into the batch as the writer made it (no RPS element around it).
  std::string EnvolverRps(const std::string& rps) override { return rps; }
  void Configuracao() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;
  // The taxation codes of Simple's table for every caller of the provider.
  std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS v) override { return TipoTributacaoRPSToStrSimple(v); }
  TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, std::string_view s) override {
    return StrToTipoTributacaoRPSSimple(ok, s);
  }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override { TratarNotas(r); }
  void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override { TratarNotas(r); }
  void TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r) override { TratarNotas(r); }
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  void TratarNotas(TNFSeWebserviceResponse& r);
  std::string Cnpj() const;
};

}  // namespace quinvo::nfse
