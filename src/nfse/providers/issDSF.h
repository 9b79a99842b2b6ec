#pragma once
// The DSF family of own batch layouts (ISSDSF, ISSCampinas and the
// providers that follow ISSDSF): the RPS element with its SHA-1 digest,
// the signed batch ReqEnvioLoteRPS and its five companions, the returns
// read back, sent over SOAP 1.1 by a web-service row (the message in
// CDATA or escaped inside mensagemXml). What tells the members apart is a
// row of TVarianteDSF.
#include <string>
#include <string_view>
#include <vector>

#include "nfse/provider/webservice.h"
#include "nfse/providers/own_layout.h"

namespace quinvo::nfse {

// The vendor's host of the fixed lote and types namespaces and of the
// schema locations.
inline constexpr const char* kHostDSF = "http://www.dsfnet.com.br";

// A member of the family: its class, whether it takes Campinas's texts
// (signature, deduction kinds, the list's transaction flag, the message
// reader), its web-service row and its send mode.
struct TVarianteDSF {
  std::string_view classe;
  bool campinas;
  std::string_view webservice;
  TmodoEnvio modoEnvio;
  // The answer path already leads to the return element (its root is it).
  bool retornoNoCaminho = false;
};

namespace dsf {
// The text the provider signs with the certificate into the note's
// Assinatura (Campinas: its tax kind and the document's kind).
std::string TextoAssinaturaRps(const TNFSe& n, IFiscNFSeXProvider& p, bool campinas);
}  // namespace dsf

class TNFSeW_ISSDSF : public TNFSeWClass {
 public:
  TNFSeW_ISSDSF(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_ISSDSF(n, p, false) {}
  bool GerarXml() override;

 protected:
  // Campinas's writer takes its own deduction texts.
  TNFSeW_ISSDSF(TNFSe& n, IFiscNFSeXProvider& p, bool campinas) : TNFSeWClass(n, p), FCampinas(campinas) {}

 private:
  // The Deducoes and Itens elements (none for an empty list) and their entries.
  dfe::TFiscXmlNodePtr GerarDeducoes();
  std::vector<dfe::TFiscXmlNodePtr> GerarListaDeducao();
  dfe::TFiscXmlNodePtr GerarItens();
  std::vector<dfe::TFiscXmlNodePtr> GerarListaItem();

  bool FCampinas;
  // The RPS situation code of the note being written ("N" normal, "C" cancelled).
  std::string FPSituacao;
  // The ISS collection code of the note being written ("A" normal, "R"
  // retained, empty for another).
  std::string FPTipoRecolhimento;
};

// ISSCampinas's RPS: ISSDSF's with Campinas's deduction texts.
class TNFSeW_ISSCampinas : public TNFSeW_ISSDSF {
 public:
  TNFSeW_ISSCampinas(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_ISSDSF(n, p, true) {}
};

class TNFSeR_ISSDSF : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;

 private:
  void LerXmlNfse(const dfe::TFiscXmlNode* n);
  void LerXmlRps(const dfe::TFiscXmlNode* n);
  // The deductions and the items, each list when it has entries.
  void LerDeducoes(const dfe::TFiscXmlNode* n);
  void LerItens(const dfe::TFiscXmlNode* n);
  void LerMunicipioTomador();
};

class TFiscNFSeProviderISSDSF : public TOwnLayoutProvider {
 public:
  TFiscNFSeProviderISSDSF(IFiscNFSeX& o, const TVarianteDSF& v) : TOwnLayoutProvider(o), FVariante(v) {}
  std::string NomeClasse() const override { return std::string(FVariante.classe); }
  void Configuracao() override;
  std::string TipoDeducaoToStr(TTipoDeducao v) override;
  TTipoDeducao StrToTipoDeducao(bool& ok, std::string_view s) override;
  // The errors of the list (AListTag, AMessageTag items; the node itself
  // without the list) and the alerts ("Alertas", "Alerta") of a node.
  void LerMensagensRetorno(const dfe::TFiscXmlNode* ANode, TNFSeWebserviceResponse& Response,
                           const std::string& AListTag, const std::string& AMessageTag) override;
  // The numbers of a Nota's keys: ChaveNFe/NumeroNFe and ChaveRPS/NumeroRPS
  // (empty when either is absent).
  static std::string ObterNumeroNotaChaveNFe(const dfe::TFiscXmlNode* ANode);
  static std::string ObterNumeroRpsChaveRPS(const dfe::TFiscXmlNode* ANode);
  // The RPS-sequence query and its answer besides the base's services.
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  // The note's Assinatura: the provider's text of it signed with the
  // certificate (RSA-SHA1, Base64).
  void CalcularAssinaturaRps(TNotaFiscal& ANota);

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void AssinarEmitir(TNFSeWebserviceResponse& r) override;

  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  // The requests, each from its row: checks, header and body.
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse& Response);
  // Only the query by number (tcPorNumero) is offered.
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;

  // The answers, each read by its row.
  void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // The answer of the query by number (the only one offered).
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
  void TratarRetornoConsultarSeqRps(TNFSeConsultarSeqRpsResponse& Response);
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;

 private:
  // The message nome (its schema nome.xsd) around corpo: the root with the
  // namespace part.
  std::string Mensagem(const std::string& nome, const std::string& corpo) const;
  // A request of the service s from its row.
  void PrepararPedido(TServicoNFSe s, TNFSeWebserviceResponse& r);
  // The answer of the service s read by its row.
  void LerRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r);
  // Each Nota of a list loaded into its note (or a new one) and stored.
  void LerNotas(const dfe::TFiscXmlNode* lista, TNFSeWebserviceResponse& r, bool porRps, bool proprios);
  const TVarianteDSF& FVariante;
};

// ISSCampinas: ISSDSF's services with the common deduction codes, its own
// RPS writer and reader, and the variant row's signed text and transaction.
class TFiscNFSeProviderISSCampinas : public TFiscNFSeProviderISSDSF {
 public:
  using TFiscNFSeProviderISSDSF::TFiscNFSeProviderISSDSF;
  std::string TipoDeducaoToStr(TTipoDeducao v) override;
  TTipoDeducao StrToTipoDeducao(bool& ok, std::string_view s) override;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
};

// ISSCampinas's documents read as ISSDSF's.
class TNFSeR_ISSCampinas : public TNFSeR_ISSDSF {
 public:
  using TNFSeR_ISSDSF::TNFSeR_ISSDSF;
};

// The own layout's SOAP 1.1 client: each request in CDATA inside
// mensagemXml of its "lot:" operation, under the lot namespace of the
// environment, no SOAP action; ISSCampinas's is the same.
class TFiscNFSeXWebserviceISSDSF : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string RecepcionarSincrono(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string TesteEnvio(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarSeqRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;
  // The envelope's declaration of "lot": the NameSpace of the services file
  // for the environment (produção for the code 1, else homologação).
  std::string ObterNameSpaceLot() const;

 protected:
  // The body's content with its entities decoded, without its declaration,
  // blanks between tags, line breaks and standard prefixes, a stray "&"
  // escaped (the entities it holds kept), trimmed.
  std::string TratarXmlRetornado(const std::string& aXML) override;

 private:
  std::string Operar(const char* operacao, const std::string& msg, std::vector<std::string> caminho);
};
class TFiscNFSeXWebserviceISSCampinas : public TFiscNFSeXWebserviceISSDSF {
 public:
  using TFiscNFSeXWebserviceISSDSF::TFiscNFSeXWebserviceISSDSF;
};

// Siat writes and reads the ISSDSF layout and sends its batches
// asynchronously through a client of its own: the request escaped inside
// mensagemXml of a "lot:" operation, the lot namespace of the environment,
// the answers along two-element paths.
class TNFSeW_Siat : public TNFSeW_ISSDSF {
 public:
  using TNFSeW_ISSDSF::TNFSeW_ISSDSF;
};
class TNFSeR_Siat : public TNFSeR_ISSDSF {
 public:
  using TNFSeR_ISSDSF::TNFSeR_ISSDSF;
};
class TFiscNFSeXWebserviceSiat : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;
  // The envelope's declaration of "lot": the NameSpace of the services file
  // for the environment (produção for the code 1, else homologação).
  std::string MontarNameSpaceLote() const;

 protected:
  // The body's content with its entities decoded, without its declaration,
  // blanks between tags and line breaks.
  std::string TratarXmlRetornado(const std::string& aXML) override;

 private:
  std::string Operar(const char* operacao, const std::string& msg, std::vector<std::string> caminho);
};
class TFiscNFSeProviderSiat : public TFiscNFSeProviderISSDSF {
 public:
  explicit TFiscNFSeProviderSiat(IFiscNFSeX& o);
  void Configuracao() override;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
};

namespace provedores {
// A provider of the DSF family by its class; null for another class.
IFiscNFSeXProviderPtr CriarFamiliaDSF(IFiscNFSeX& owner, std::string_view classe);
}  // namespace provedores

}  // namespace quinvo::nfse
