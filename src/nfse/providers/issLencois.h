#pragma once
// ISSLencois: one RPS "Nota" document per call, escaped inside a SOAP 1.2
// operation with the issuer's registration and password; the cancellation
// a "Nota" of its own; the answers carry the NFS-e as another "Nota".
#include <functional>
#include <string>

#include "nfse/provider/provider_base.h"
#include "nfse/provider/webservice.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/own_layout_answer_body.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

// The web-service namespace when the services table names none.
inline constexpr const char* kNameSpaceISSLencois = "http://tempuri.org/";

class TFiscNFSeXWebserviceISSLencois : public TCorpoDecodificado<TFiscNFSeXWebserviceSoap12> {
 public:
  using TCorpoDecodificado::TCorpoDecodificado;
  std::string NameSpace = kNameSpaceISSLencois;
  std::string GerarNFSe(const std::string& c, const std::string& m) override;
  std::string Cancelar(const std::string& c, const std::string& m) override;

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

 private:
  std::string Operar(const char* operacao, const char* inscricao, const std::string& msg);
};

class TNFSeW_ISSLencois : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 protected:
  dfe::TFiscXmlNodePtr GerarPASNF();
  // Empty when the taker has no document, name, street, telephone or e-mail.
  dfe::TFiscXmlNodePtr GerarTomador();
  dfe::TFiscXmlNodePtr GerarEnderecoTomador();
  // Null unless the service's tax is due in another municipality.
  dfe::TFiscXmlNodePtr GerarRecolhimentoFora();
};

class TNFSeR_ISSLencois : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  // The root "Nota" of an NFS-e or of an RPS into the note.
  bool LerXmlNfse(const dfe::TFiscXmlNode* n);
  bool LerXmlRps(const dfe::TFiscXmlNode* n);

 protected:
  // The groups of the RPS and the NFS-e's "Informacoes"; a null group reads nothing.
  void LerPASNF(const dfe::TFiscXmlNode* n);
  void LerTomador(const dfe::TFiscXmlNode* n);
  void LerEnderecoTomador(const dfe::TFiscXmlNode* n);
  void LerRecolhimentoFora(const dfe::TFiscXmlNode* n);
  void LerInformacoes(const dfe::TFiscXmlNode* n);
};

class TFiscNFSeProviderISSLencois : public TOwnLayoutProviderDe<TNFSeW_ISSLencois, TNFSeR_ISSLencois> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderISSLencois"; }
  void Configuracao() override;
  // The answer reader of a service on r.ArquivoRetorno (the fuzz target's entry).
  using TOwnLayoutProviderDe::TratarRetorno;

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  std::string EnvolverRps(const std::string& rps) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                           const std::string& mensagem) override;
  // The answer's messages (its "Erros"), then, unless soSemErros stops at an
  // error, its "Retorno" (X201 without it) and the "Nota" in it (X203
  // without it) handed to ler.
  void LerResposta(TNFSeWebserviceResponse& r, bool soSemErros,
                   const std::function<void(const dfe::TFiscXmlNode* nota)>& ler);
  TNotaFiscal* PrimeiraNota();
};

}  // namespace quinvo::nfse
