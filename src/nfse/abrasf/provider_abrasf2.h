#pragma once
// TFiscNFSeProviderABRASFv2: the base of the providers whose web services
// follow the ABRASF 2.0x messages. The messages are built as text around the
// RPS of the ABRASF 2 writer; the answers are read with the ABRASF 2 reader.
// A municipal provider derives from it and gives its web service.
#include "nfse/provider/provider_base.h"

namespace quinvo::nfse {

// The namespace of the published ABRASF 2 schema.
inline constexpr const char* kNameSpaceABRASFv2 = "http://www.abrasf.org.br/nfse.xsd";

class TNFSeR_ABRASFv2;

class TFiscNFSeProviderABRASFv2 : public TFiscNFSeXProvider {
 public:
  using TFiscNFSeXProvider::TFiscNFSeXProvider;
  void Configuracao() override;
  void AlteraVersao(TVersaoNFSe) override {}
  bool SuportaVersao(TVersaoNFSe) override { return true; }

  // The alert / error rule of a return message ("L000" codes are alerts).
  virtual bool MensagemEhAlerta(const std::string& codigo, const std::string& msg, const std::string& correcao);
  virtual bool MensagemEhErro(const std::string& codigo, const std::string& msg, const std::string& correcao);
  virtual void LerMensagensRetorno(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r,
                           const std::string& lista = "ListaMensagemRetorno",
                           const std::string& mensagem = "MensagemRetorno");
  // A reader of this provider's documents takes its date order and codes.
  void ConfigurarLeitor(TNFSeR_ABRASFv2& r) const;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  // The order of the dates in the vendor's documents and answers.
  TOrdemData FOrdemData = TOrdemData::AnoMesDia;
  // The field kinds the answers' dates are read in: DataRecebimento of a
  // send, DataEmissao of a returned NFS-e, DataHora of a cancellation
  // (date and time; tcDatVcto day/month/year, tcDatUSA month/day/year).
  dfe::TFiscTipoCampo FpFormatoDataRecebimento = dfe::tcDatHor, FpFormatoDataEmissao = dfe::tcDatHor,
                      FpFormatoDataHora = dfe::tcDatHor;
  // The date order a field kind reads.
  static TOrdemData OrderOf(dfe::TFiscTipoCampo formato);
  // A date of an answer read as that field kind.
  static TDateTime LerDataAs(const dfe::TFiscXmlNode* n, std::string_view nome, dfe::TFiscTipoCampo formato);
  bool FLerCodigosNacionais = false;  // the reader's CodigosNacionais
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  // An NFS-e query signs as the message its preparation chose (a query by
  // number or period goes as the range query); other messages as the base
  // signs them.
  void AssinarConsultaNFSe(TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;

  std::string Prestador(const TNFSeParamsResponse& p);
  // Whose answer a CompNfse is read for: the send's, the batch query's (its
  // own verification code, an RPS identification straight under InfNfse)
  // or any other query's.
  enum class TLeituraCompNfse { Envio, Lote, Consulta };
  // The CompNfse of an answer into its note (found by RPS or NFS-e number);
  // null when it holds no InfNfse, or no declaration where one is required.
  // Its Nfse is its child, or nfse when given (a vendor's CompNfse may hold
  // it deeper).
  TNotaFiscal* LerCompNfse(const dfe::TFiscXmlNode* comp, TNFSeWebserviceResponse& r,
                           TLeituraCompNfse forma = TLeituraCompNfse::Consulta,
                           const dfe::TFiscXmlNode* nfse = nullptr);
  // The cancellation and substitution groups of one CompNfse ("Nota
  // Cancelada", "Nota Substituida"); the substitution is read last and wins.
  virtual void LerCancelamentoCompNfse(const dfe::TFiscXmlNode* comp, TNFSeWebserviceResponse& r);
  // Before each composition of a batch query's answer is read (a vendor's
  // own values of it).
  virtual void AntesDaNotaDoLote(const dfe::TFiscXmlNode*, TNFSeWebserviceResponse&) {}
  void LerSubstituicaoNFSe(const dfe::TFiscXmlNode* comp, TNFSeWebserviceResponse& r);
  // The cancellation: its checks, then the parts of the message (namespace,
  // prefixes, Id attribute, series, reason and verification-code texts) in
  // p for GerarMsgDadosCancelaNFSe, which writes the request.
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r);
  virtual void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, const TNFSeParamsResponse& p);
  // The other requests, written from the parts their preparation checked
  // and gathered in p (the inner document in Xml, the root's name in
  // TagEnvio); the result goes into the response's ArquivoEnvio.
  virtual void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p);
  virtual void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r, const TNFSeParamsResponse& p);
  virtual void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r, const TNFSeParamsResponse& p);
  virtual void GerarMsgDadosConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p);
  virtual void GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p);
  virtual void GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p);
  virtual void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, const TNFSeParamsResponse& p);

 private:
  void PrepararEmitir(TNFSeEmiteResponse& r);
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r);
  void PrepararSubstitui(TNFSeSubstituiNFSeResponse& r);
  void TratarRetornoCancela(const dfe::TFiscXmlNode* raiz, TNFSeCancelaNFSeResponse& c);
};

}  // namespace quinvo::nfse
