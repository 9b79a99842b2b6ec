#pragma once
// Conam: each RPS a flat "Reg20Item" record (federal taxes "Reg30",
// additional fields "Reg40", addresses "Reg50", tax reform "Reg60_RTC"),
// the batch trailer "Reg90" worked out by the provider, every request inside
// a "ws_nfe.<PROCEDURE>" SOAP operation with the issuer's login.
#include <memory>
#include <span>
#include <string>

#include "dfe/config/mem_ini.h"
#include "nfse/provider/ini_campos.h"

#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

class TNFSeW_Conam : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  // A municipality's name as the layout writes it: "'" as a blank, the
  // ASCII letters in capitals ("Pau D'Arco" -> "PAU D ARCO").
  static std::string Municipio(const std::string& nome);
  // The records the last document holds, which the batch's trailer sums:
  // the federal taxes (and the sum of their values), the additional fields
  // and the addresses.
  int QtdReg30() const { return FQtdReg30; }
  double ValReg30() const { return FValReg30; }
  int QtdReg40() const { return FQtdReg40; }
  int QtdReg50() const { return FQtdReg50; }
  void Configuracao() override;

 private:
  // The records after "Reg20Item"'s fields, in the document's order; those
  // written only when there is something to hold are null otherwise.
  dfe::TFiscXmlNodePtr GerarReg30();
  dfe::TFiscXmlNodePtr GerarReg30Item(int tributo);
  dfe::TFiscXmlNodePtr GerarReg40();
  dfe::TFiscXmlNodePtr GerarReg40Item(int campo);
  dfe::TFiscXmlNodePtr GerarReg50();
  dfe::TFiscXmlNodePtr GerarReg50Item(int tipo);
  dfe::TFiscXmlNodePtr GerarDestinatario();
  dfe::TFiscXmlNodePtr GerarObra();
  dfe::TFiscXmlNodePtr GerarBensImov();
  dfe::TFiscXmlNodePtr GerarEndereco();
  dfe::TFiscXmlNodePtr GerarReg60();
  dfe::TFiscXmlNodePtr GerarGIBSCBS();
  dfe::TFiscXmlNodePtr GerarGTribReg();
  dfe::TFiscXmlNodePtr GerarGDif();
  // The element tag holding the rows, over the entry item of a repeated
  // record (a tax, an additional field) when given.
  dfe::TFiscXmlNodePtr Grupo(const char* tag, std::span<const TLinhaSe> linhas, const void* item = nullptr);

  int FQtdReg30 = 0;
  double FValReg30 = 0;
  int FQtdReg40 = 0;
  int FQtdReg50 = 0;
  // The address written in every "Reg50Item": the recipient's.
  const Tender* FEnder = nullptr;
};

class TNFSeR_Conam : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerIni() override;

 private:
  void LerXmlNfse(const dfe::TFiscXmlNode* r);
  void LerXmlRps(const dfe::TFiscXmlNode* r);
  // The federal taxes of the "Reg30" items by their sigla (an unknown one
  // ignored).
  void LerReg30(const dfe::TFiscXmlNode* r);
  // A note's INI and an RPS's: their sections in the reading order of each,
  // then the rules over what the sections set.
  void LerIniNfse(const dfe::TMemIniFile& ini);
  void LerIniRps(const dfe::TMemIniFile& ini);
  // One section of the INI (skipped when missing): its keys, then those
  // read only in a note's INI.
  void LerSecaoIni(const dfe::TMemIniFile& ini, const char* secao, std::span<const ::quinvo::nfse::ini::TChave> chaves,
                   std::span<const ::quinvo::nfse::ini::TChave> daNota);
  void LerIniIdentificacaoNFSe(const dfe::TMemIniFile& ini);
  void LerIniIdentificacaoRps(const dfe::TMemIniFile& ini);
  // With the national service code and the place's municipality name.
  void LerIniServico(const dfe::TMemIniFile& ini);
  void LerIniValores(const dfe::TMemIniFile& ini);
  void LerIniTomador(const dfe::TMemIniFile& ini);
  void LerIniPrestador(const dfe::TMemIniFile& ini);
  // "Email1" upward, up to the first empty or missing copy.
  void LerIniEmails(const dfe::TMemIniFile& ini);
  void LerIniValoresNFSe(const dfe::TMemIniFile& ini);
  void LerIniTribFederal(const dfe::TMemIniFile& ini);
  // The INI's "TipoXML" ("NFSE" for a note).
  std::string FpTipoXML;
};

class TFiscNFSeXWebserviceConam : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string Recepcionar(const std::string&, const std::string& m) override {
    return Chamar("PROCESSARPS", m, {"Sdt_processarpsout"});
  }
  std::string ConsultarSituacao(const std::string&, const std::string& m) override {
    return Chamar("CONSULTAPROTOCOLO", m, {"Sdt_consultaprotocoloout"});
  }
  std::string ConsultarLote(const std::string&, const std::string& m) override {
    return Chamar("CONSULTANOTASPROTOCOLO", m, {"Sdt_consultanotasprotocoloout"});
  }
  std::string ConsultarLinkNFSe(const std::string&, const std::string& m) override;
  std::string Cancelar(const std::string&, const std::string& m) override {
    return Chamar("CANCELANOTAELETRONICA", m, {"Sdt_retornocancelanfe"});
  }

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

 private:
  std::string Chamar(const std::string& proc, const std::string& corpo, const std::vector<std::string>& caminho,
                     const std::string& m = {});
};

class TFiscNFSeProviderConam : public TOwnLayoutProviderDe<TNFSeW_Conam, TNFSeR_Conam> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderConam"; }
  void Configuracao() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;
  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps v) override;
  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps v) override;
  // The description of a situation code "1".."5" ("" for another).
  static std::string DescricaoSituacao(const std::string& codigo);

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  // The queries and the cancellation from their rows; the send its own.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // The send, the situation query and the cancellation answers from their
  // rows; the batch and link queries read their own.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  // The request of service s's row (its checks, the login, the body).
  void PrepararDaLinha(TServicoNFSe s, TNFSeWebserviceResponse& r);
  // The answer of service s's row: its messages, protocol and situation.
  void TratarRetornoDaLinha(TServicoNFSe s, TNFSeWebserviceResponse& r);
  // The elements of the issuer's login; false (with X119 or X120) without
  // user or password.
  bool Login(TNFSeWebserviceResponse& r, std::string& login);
};

}  // namespace quinvo::nfse
