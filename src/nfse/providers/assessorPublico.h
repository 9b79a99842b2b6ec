#pragma once
// AssessorPublico: flat upper-case records ("NFSE" / "IDENTIFICACAO" /
// "NOTAS" / "NOTA") sent escaped to one SOAP procedure, "Nfse.Execute",
// with an operation number (1 send, 2 cancel, 3 batch query, 4 note query)
// and the user's credentials (the password as its MD5).
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

class TNFSeW_AssessorPublico : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 private:
  // "SERVICOS" and its "SERVICO" nodes, one per item.
  dfe::TFiscXmlNodePtr GerarServicos();
  std::vector<dfe::TFiscXmlNodePtr> GerarItensServico();
};

// The flat records read into a note: AssessorPublico's and Smart4's share
// them (r the record's node, quebra the provider's line-break mark).
namespace registro {
// The cancellation fields of an issued note's record and its mark.
void LerCancelamento(const dfe::TFiscXmlNode* r, TNFSe& n, const std::string& quebra);
// The other fields of the record, its items and derived totals;
// tagInscricao names the provider's municipal registration.
void LerNfse(const dfe::TFiscXmlNode* r, TNFSe& n, const std::string& quebra, const char* tagInscricao);
// An RPS record; Smart4's activity is the service item and it has no place
// of the service, AssessorPublico's activity is the CNAE.
void LerRps(const dfe::TFiscXmlNode* r, TNFSe& n, const std::string& quebra, bool smart4);
}  // namespace registro

class TNFSeR_AssessorPublico : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerIni() override;

 protected:
  void LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  void LerXmlRps(const dfe::TFiscXmlNode* raiz);

 private:
  // The cancellation of the issued note's record and its mark.
  void LerCancelamento(const dfe::TFiscXmlNode* r);
  // The note's INI text: an issued note's sections, an RPS's, and each section.
  bool LerIniNfse(const dfe::TMemIniFile& ini);
  bool LerIniRps(const dfe::TMemIniFile& ini);
  void LerIniIdentificacaoNFSe(const dfe::TMemIniFile& ini);
  void LerIniIdentificacaoRps(const dfe::TMemIniFile& ini);
  void LerIniServico(const dfe::TMemIniFile& ini);
  void LerIniValores(const dfe::TMemIniFile& ini);
  void LerIniTomador(const dfe::TMemIniFile& ini);
  void LerIniItens(const dfe::TMemIniFile& ini);
  void LerIniNFSeCancelamento(const dfe::TMemIniFile& ini);
  void LerIniDadosPrestador(const dfe::TMemIniFile& ini);
};

class TFiscNFSeXWebserviceAssessorPublico : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string Recepcionar(const std::string&, const std::string& m) override { return Chamar(1, m); }
  std::string Cancelar(const std::string&, const std::string& m) override { return Chamar(2, m); }
  std::string ConsultarLote(const std::string&, const std::string& m) override { return Chamar(3, m); }
  std::string ConsultarNFSe(const std::string&, const std::string& m) override { return Chamar(4, m); }

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  std::vector<std::string> FormasCredenciais() const override { return {SenhaMd5()}; }

 private:
  // The lower-case MD5 hex of WSSenha (Windows-1252).
  std::string SenhaMd5() const;
  std::string GerarAutenticacao() const;
  std::string Chamar(int operacao, const std::string& m);
};

class TFiscNFSeProviderAssessorPublico : public TOwnLayoutProviderDe<TNFSeW_AssessorPublico, TNFSeR_AssessorPublico> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderAssessorPublico"; }
  void Configuracao() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  std::string EnvolverRps(const std::string& rps) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  // The identification of a request: the fields `antes`, the issuer's
  // registration (its real-estate code when it has one), the fields
  // `depois` (each value escaped), then `fim` after the group.
  using TCampos = std::initializer_list<std::pair<const char*, std::string>>;
  std::string Identificacao(TCampos antes, TCampos depois, const std::string& fim = {});
  void TratarNotas(TNFSeWebserviceResponse& r);
  // The answer's "Mensagem" to `ler`; an answer without it is an error.
  void LerMensagem(TNFSeWebserviceResponse& r, const std::function<void(const dfe::TFiscXmlNode* m)>& ler);
};

}  // namespace quinvo::nfse
