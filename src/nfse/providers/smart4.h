#pragma once
// Smart4: the "NOTA" of each RPS joined in "NFSE"/"NOTAS" under the month
// and year of the first RPS, sent synchronously to one SOAP 1.1 procedure,
// "ExecuteRequest", with an operation number (1 send, 2 cancel, 3 both
// queries), the user and the MD5 of the password; the answers hold
// "Mensagem" with a receipt, the notes or "INCONSISTENCIA" entries. The
// stored note is AssessorPublico's record.
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/assessorPublico.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

// The namespace of the SOAP procedure (prefix nfse).
inline constexpr const char* kNameSpaceSmart4 = "http://www.smart4.com.br/mbsolutions/webservices/nfse";

// The MD5 of the password in Windows-1252, 32 lower-case hexadecimal digits.
std::string SenhaMd5Smart4(const std::string& senha);

// The document of an Execute answer (the vendor's "Webxml" text): its
// entities decoded, its declaration dropped wherever the decoding put it, its
// line breaks removed and the whole trimmed.
std::string DocumentoWebxml(const std::string& s);

class TNFSeW_Smart4 : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 private:
  dfe::TFiscXmlNodePtr GerarXMLTomador(const TLinhaCtx& c);
  dfe::TFiscXmlNodePtr GerarXMLImpostos(const TLinhaCtx& c);
  dfe::TFiscXmlNodePtr GerarXMLServicos();
  // A "SERVICO" per service item.
  std::vector<dfe::TFiscXmlNodePtr> GerarListaServicos();
};

class TNFSeR_Smart4 : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  // The issued note: the root's "NOTA", else the root itself.
  bool LerXmlNfse(const dfe::TFiscXmlNode* ANode);
  // The RPS record: the root's children.
  bool LerXmlRps(const dfe::TFiscXmlNode* ANode);

 private:
  void LerCancelamento(const dfe::TFiscXmlNode* ANode);
};

class TFiscNFSeXWebserviceSmart4 : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string RecepcionarSincrono(const std::string&, const std::string& m) override { return Chamar(1, m); }
  std::string Cancelar(const std::string&, const std::string& m) override { return Chamar(2, m); }
  std::string ConsultarLote(const std::string&, const std::string& m) override { return Chamar(3, m); }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override { return Chamar(3, m); }

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  std::vector<std::string> FormasCredenciais() const override;

 private:
  std::string MontarIdentificacaoUsuario() const;
  std::string Chamar(int operacao, const std::string& m);
};

class TFiscNFSeProviderSmart4 : public TOwnLayoutProviderDe<TNFSeW_Smart4, TNFSeR_Smart4> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderSmart4"; }
  void Configuracao() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* mensagem, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& item) override;

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  std::string EnvolverRps(const std::string& rps) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override { TratarNotas(r); }
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override { TratarNotas(r); }
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  std::string Identificacao(const std::string& lote, const std::string& rps) const;
  void TratarNotas(TNFSeWebserviceResponse& r);
};

}  // namespace quinvo::nfse
