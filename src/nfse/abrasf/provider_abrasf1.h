#pragma once
// TFiscNFSeProviderABRASFv1: the base of the providers whose web services
// follow the ABRASF 1.0x messages: an asynchronous batch answered with a
// protocol, then the batch status, the batch query or the query by RPS.
// RPS come from the ABRASF 1 writer, returned NFS-e go through the ABRASF 1
// reader. A municipal provider derives from it and gives its web service.
#include "nfse/provider/provider_base.h"

namespace quinvo::nfse {

// The namespace of the published ABRASF 1 schema.
inline constexpr const char* kNameSpaceABRASFv1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

class TFiscNFSeProviderABRASFv1 : public TFiscNFSeXProvider {
 public:
  using TFiscNFSeXProvider::TFiscNFSeXProvider;
  void Configuracao() override;
  void AlteraVersao(TVersaoNFSe) override {}
  bool SuportaVersao(TVersaoNFSe) override { return true; }

  // Every returned message with a text is an error (ABRASF 1 has no alerts).
  virtual void LerMensagensRetorno(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r,
                                   const std::string& lista = "ListaMensagemRetorno",
                                   const std::string& mensagem = "MensagemRetorno");
  virtual void LerCancelamentoCompNfse(const dfe::TFiscXmlNode* comp, TNFSeWebserviceResponse& r);
  // Before each composition of a batch query's answer is read (a vendor's
  // own values of it).
  virtual void AntesDaNotaDoLote(const dfe::TFiscXmlNode*, TNFSeWebserviceResponse&) {}

 protected:
  // The field kinds the answers' dates are read in: DataRecebimento of a
  // send, DataEmissao of a returned NFS-e, DataHora of a cancellation (date
  // and time; tcDatVcto day/month/year, tcDatUSA month/day/year).
  dfe::TFiscTipoCampo FpFormatoDataRecebimento = dfe::tcDatHor, FpFormatoDataEmissao = dfe::tcDatHor,
                      FpFormatoDataHora = dfe::tcDatHor;
  // A date of an answer read as that field kind.
  static TDateTime LerDataAs(const dfe::TFiscXmlNode* n, std::string_view nome, dfe::TFiscTipoCampo formato);
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;

  // The issuer as "Cnpj" and "InscricaoMunicipal".
  std::string Prestador(const TNFSeParamsResponse& p);
  // One NFS-e of an answer into its note; false when it holds no InfNfse.
  // porLote: the code goes to the batch query's own field.
  bool LerCompNfse(const dfe::TFiscXmlNode* nfse, const dfe::TFiscXmlNode* comp, TNFSeWebserviceResponse& r,
                   bool porLote);
  void LerSubstituicaoNFSe(const dfe::TFiscXmlNode* comp, TNFSeWebserviceResponse& r);

 private:
  void PrepararEmitir(TNFSeEmiteResponse& r);
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r);
  void PrepararCancela(TNFSeCancelaNFSeResponse& r);
  void TratarRetornoCancela(const dfe::TFiscXmlNode* raiz, TNFSeCancelaNFSeResponse& r);
  // The CompNfse nodes of a list (or its ComplNfse), each tcCompNfse child
  // taken on its own; "X203" and false when there is none or one is unread.
  bool LerListaNfse(const dfe::TFiscXmlNode* lista, TNFSeWebserviceResponse& r, bool porLote);
};

}  // namespace quinvo::nfse
