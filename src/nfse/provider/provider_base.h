#pragma once
// TFiscNFSeXProvider: the base of every NFS-e provider. Owns the five
// configuration objects, gives them their defaults, loads the municipality's
// endpoints and parameters from the services table, and runs the one
// workflow every service follows: prepare the message, sign it, validate it
// against its schema, send it through a web-service object and read the
// answer into the service's response. What differs between municipalities
// comes from the subclasses.
#include <memory>
#include <string>

#include "nfse/core/interfaces.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/webservice.h"
#include "nfse/provider/writer_base.h"
#include "nfse/provider/xml_texto.h"

namespace quinvo::nfse {

// The web-service operations of a provider, in the order of their responses.
enum class TServicoNFSe : uint8_t {
  Emitir, ConsultaSituacao, ConsultaLoteRps, ConsultaNFSeporRps, ConsultaNFSe, ConsultaLinkNFSe, CancelaNFSe,
  SubstituiNFSe, GerarToken, EnviarEvento, ConsultarEvento, ConsultarDFe, ConsultarParam, ConsultarSeqRps,
  ObterDANFSE
};

class TFiscNFSeXProvider : public IFiscNFSeXProvider {
 public:
  explicit TFiscNFSeXProvider(IFiscNFSeX& AOwner);

  // A provider of class P, configured (defaults, its own values, endpoints).
  template <class P>
  static IFiscNFSeXProviderPtr Criar(IFiscNFSeX& owner) {
    auto p = std::make_shared<P>(owner);
    p->Configuracao();
    return p;
  }

  bool GerarXml(TNFSe& nfse, std::string& xml, std::string& aAlerts) override;
  bool LerXML(const std::string& xml, TNFSe& nfse, TtpXML& tipo, std::string& aXmlTratado) override;
  std::string GerarIni(TNFSe& nfse) override;
  bool LerIni(const std::string& ini, TNFSe& nfse) override;

  void GeraLote() override;
  void Emite() override;
  void ConsultaSituacao() override { Executar(TServicoNFSe::ConsultaSituacao); }
  void ConsultaLoteRps() override { Executar(TServicoNFSe::ConsultaLoteRps); }
  void ConsultaNFSeporRps() override { Executar(TServicoNFSe::ConsultaNFSeporRps); }
  void ConsultaNFSe() override { Executar(TServicoNFSe::ConsultaNFSe); }
  void ConsultaLinkNFSe() override { Executar(TServicoNFSe::ConsultaLinkNFSe); }
  void CancelaNFSe() override { Executar(TServicoNFSe::CancelaNFSe); }
  void SubstituiNFSe() override;
  void GerarToken() override { Executar(TServicoNFSe::GerarToken); }
  void EnviarEvento() override { Executar(TServicoNFSe::EnviarEvento); }
  void ConsultarEvento() override { Executar(TServicoNFSe::ConsultarEvento); }
  void ConsultarDFe() override { Executar(TServicoNFSe::ConsultarDFe); }
  void ConsultarParam() override { Executar(TServicoNFSe::ConsultarParam); }
  void ConsultarSeqRps() override { Executar(TServicoNFSe::ConsultarSeqRps); }
  void ObterDANFSE() override { Executar(TServicoNFSe::ObterDANFSE); }

  TConfigGeral& GetConfigGeral() final { return FConfigGeral; }
  TConfigWebServices& GetConfigWebServices() final { return FConfigWebServices; }
  TConfigMsgDados& GetConfigMsgDados() final { return FConfigMsgDados; }
  TConfigAssinar& GetConfigAssinar() final { return FConfigAssinar; }
  TConfigSchemas& GetConfigSchemas() final { return FConfigSchemas; }

  // The responses the component's web-services holder owns, one per
  // service (the provider keeps none of its own).
  TNFSeEmiteResponse& GerarResponse() { return FAOwner.WebService().Gerar; }
  TNFSeEmiteResponse& EmiteResponse() { return FAOwner.WebService().Emite; }
  TNFSeConsultaSituacaoResponse& ConsultaSituacaoResponse() { return FAOwner.WebService().ConsultaSituacao; }
  TNFSeConsultaLoteRpsResponse& ConsultaLoteRpsResponse() { return FAOwner.WebService().ConsultaLoteRps; }
  TNFSeConsultaNFSeporRpsResponse& ConsultaNFSeporRpsResponse() { return FAOwner.WebService().ConsultaNFSeporRps; }
  TNFSeConsultaNFSeResponse& ConsultaNFSeResponse() { return FAOwner.WebService().ConsultaNFSe; }
  TNFSeConsultaLinkNFSeResponse& ConsultaLinkNFSeResponse() { return FAOwner.WebService().ConsultaLinkNFSe; }
  TNFSeCancelaNFSeResponse& CancelaNFSeResponse() { return FAOwner.WebService().CancelaNFSe; }
  TNFSeSubstituiNFSeResponse& SubstituiNFSeResponse() { return FAOwner.WebService().SubstituiNFSe; }
  TNFSeGerarTokenResponse& GerarTokenResponse() { return FAOwner.WebService().GerarToken; }
  TNFSeEnviarEventoResponse& EnviarEventoResponse() { return FAOwner.WebService().EnviarEvento; }
  TNFSeConsultarEventoResponse& ConsultarEventoResponse() { return FAOwner.WebService().ConsultarEvento; }
  TNFSeConsultarDFeResponse& ConsultarDFeResponse() { return FAOwner.WebService().ConsultarDFe; }
  TNFSeConsultarParamResponse& ConsultarParamResponse() { return FAOwner.WebService().ConsultarParam; }
  TNFSeConsultarSeqRpsResponse& ConsultarSeqRpsResponse() { return FAOwner.WebService().ConsultarSeqRps; }
  TNFSeObterDANFSEResponse& ObterDANFSEResponse() { return FAOwner.WebService().ObterDANFSE; }
  std::string GetSchemaPath() override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) override;

  // Defaults, then the endpoints; a subclass calls the inherited one first.
  virtual void Configuracao();
  virtual void CarregarURL();

  // The response of a service (the component's).
  TNFSeWebserviceResponse& Resposta(TServicoNFSe s);
  std::string GetWebServiceURL(TMetodo m);
  // The environment of ConfigGeral as the settings hold it now: they may
  // change after the provider was made (the settings of a program set the
  // environment after choosing the municipality).
  void AtualizarAmbiente();

 protected:
  virtual std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) = 0;
  virtual std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) = 0;
  virtual std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) = 0;

  // The steps of a service. Preparar builds ArquivoEnvio (errors stop);
  // Chamar makes the web-service call; TratarRetorno reads the answer.
  virtual void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r);
  // The signing of a service's message: the service's own step below.
  virtual void Assinar(TServicoNFSe s, TNFSeWebserviceResponse& r);
  // Each service's signing: under its ConfigAssinar switch, on its element
  // of ConfigMsgDados (the send by its mode, the NFS-e query by its kind).
  virtual void AssinarEmitir(TNFSeWebserviceResponse& r);
  virtual void AssinarConsultaSituacao(TNFSeWebserviceResponse& r);
  virtual void AssinarConsultaLoteRps(TNFSeWebserviceResponse& r);
  virtual void AssinarConsultaNFSeporRps(TNFSeWebserviceResponse& r);
  virtual void AssinarConsultaNFSe(TNFSeWebserviceResponse& r);
  virtual void AssinarConsultaLinkNFSe(TNFSeWebserviceResponse& r);
  virtual void AssinarCancelaNFSe(TNFSeWebserviceResponse& r);
  virtual void AssinarSubstituiNFSe(TNFSeWebserviceResponse& r);
  virtual void AssinarGerarToken(TNFSeWebserviceResponse& r);
  virtual void AssinarEnviarEvento(TNFSeWebserviceResponse& r);
  virtual void AssinarConsultarEvento(TNFSeWebserviceResponse& r);
  virtual void AssinarConsultarDFe(TNFSeWebserviceResponse& r);
  virtual void AssinarConsultarParam(TNFSeWebserviceResponse& r);
  virtual void AssinarConsultarSeqRps(TNFSeWebserviceResponse& r);
  virtual void AssinarObterDANFSE(TNFSeWebserviceResponse& r);
  // The signer's namespace for the method's message (before a validation).
  virtual void SetNameSpaceURI(TMetodo m);
  virtual std::string Chamar(TServicoNFSe s, TFiscNFSeXWebservice& ws, TNFSeWebserviceResponse& r);
  virtual void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r);
  virtual std::string AjustarArquivoEnvio(const std::string& xml, TMetodo) { return xml; }
  virtual void ValidarSchema(TNFSeWebserviceResponse& r, TMetodo m);
  // A substitution sends exactly one RPS: "X002" without one, "X003" with
  // more; false when either was added.
  bool UmRpsParaSubstituir(TNFSeWebserviceResponse& r);
  // Signs ArquivoEnvio on docElement / infElement; "X801" on failure.
  void AssinarXml(TNFSeWebserviceResponse& r, const std::string& docElement, const std::string& infElement);
  // The signature's own Id attribute (" Id=\"...\""): with
  // ConfigAssinar.IdSignatureValue set, that value followed by the signed
  // element's identifier; else none.
  virtual std::string ObterIDSignature(const std::string& xml, const std::string& elemento,
                                       const std::string& atributo) const;

  TMetodo MetodoDe(TServicoNFSe s);
  void SetNomeXSD(const std::string& nome);
  void SetXmlNameSpace(const std::string& ns);
  // The first start tag of an RPS replaced by the list's RPS element.
  virtual std::string EnvolverRps(const std::string& x);
  virtual std::string GetIdLote(const std::string& lote) const;
  // " <Identificador>=\"Canc_" + cnpj + im + numero + "\"" ("" without an identifier name).
  std::string GetIdCancelamento(const std::string& cnpj, const std::string& im, const std::string& numero) const;
  // <Cnpj> for 14 characters, else <Cpf> (letters and digits, upper case); "" for none.
  static std::string GetCpfCnpj(const std::string& doc, const std::string& prefixo);
  // <InscricaoMunicipal> when not empty.
  static std::string GetInscMunic(const std::string& im, const std::string& prefixo);
  // The ABRASF header of the versions in use; an empty namespace takes the RPS's.
  std::string GerarCabecalho(const std::string& ns) const;
  // The prefixes and namespace declarations of an ABRASF message.
  TNFSeParamsResponse Espacos(const TDocElement& e);
  // The same, the RPS namespace declared apart when it differs from
  // nsComparado (the batch element's, whatever element is sent).
  TNFSeParamsResponse Espacos(const TDocElement& e, const std::string& nsComparado) const;
  // One RPS converted, signed when asked, stored and wrapped for a list.
  // With `declararUtf8` the note's RPS takes the UTF-8 declaration first
  // (IncluirDeclaracaoUtf8) and keeps it; only the list's copy loses it.
  std::string PrepararRps(TNotaFiscal& n, bool assinar, const TNFSeParamsResponse& p, TNFSeWebserviceResponse& r,
                          bool declararUtf8 = false);
  // Stores a returned NFS-e in its note (or a new note) and returns it.
  TNotaFiscal& CarregarXmlNfse(TNotaFiscal* nota, const std::string& xml);
  // Writes the note's RPS file in the provider's receipt format.
  void SalvarXmlRps(TNotaFiscal& nota);
  // Confirms the note and writes its NFS-e file.
  void SalvarXmlNfse(TNotaFiscal& nota);
  // An event file in the event folder of that date, in the provider's event
  // format; its full name, or "" when not written.
  std::string SalvarXmlEvento(const std::string& nome, const std::string& conteudo, dfe::TDateTime data = {});
  // An NFS-e file under that name in the NFS-e folder, in the provider's
  // note format, without its declaration.
  void SalvarArquivoNfse(const std::string& nome, const std::string& conteudo);
  // A cancellation document in the cancellation folder, in the provider's
  // event format; its full name, or "" when not written.
  std::string SalvarXmlCancelamento(const std::string& nome, const std::string& conteudo);

  IFiscNFSeX& FAOwner;
  TConfigGeral FConfigGeral;
  TConfigWebServices FConfigWebServices;
  TConfigMsgDados FConfigMsgDados;
  TConfigAssinar FConfigAssinar;
  TConfigSchemas FConfigSchemas;
  std::string FDefaultNameSpaceURI;

 private:
  void Executar(TServicoNFSe s);
};

std::string LerArquivoTexto(const std::string& caminho);
// The RPS file of a note when the settings save files: under the note's
// `NomeArqRps` (its full name computed and kept first when empty), in the
// format `formato` (a JSON or text format drops the RPS's XML declaration and
// takes its extension, kept in the note's name too).
void GravarXmlRps(IFiscNFSeX& owner, TFormatoArq formato, TNotaFiscal& nota);
// The PDF of an NFS-e, its bytes as they are, written over any file of that
// name whatever the settings say of saving: the NFS-e folder (the issuer's
// CNPJ and state-registration rules, no date) + nome + "-nfse.pdf", that
// full name in `arquivo`. False when it cannot be written.
bool SalvarPDFNfse(IFiscNFSeX& owner, const std::string& nome, const std::string& pdf, std::string& arquivo);
// The name the copies of an NFS-e query take: "yyyymmdd" twice for a
// period, else the first and last numbers in 15 digits and the page in 6.
std::string PrefixoConsultaNFSe(const TInfConsultaNFSe& i);
// <prefixo nome atributos>conteudo</prefixo nome>.
std::string Tag(const std::string& prefixo, const std::string& nome, const std::string& conteudo,
                const std::string& atributos = {});
// The whole first element of a name in a text (any prefix), or ""; the name
// and its closing tag compared case-insensitively on request.
std::string ElementoXml(const std::string& xml, const std::string& nome, bool ignorarCaixa = false);
// The trimmed text after the first occurrence of a name up to the text's first
// '>' ("" when that '>' comes before the name's end, or the name is absent).
std::string TextoAposNomeXml(const std::string& xml, const std::string& nome);
// The attributes of the first start tag of a text (its declaration skipped).
std::string AtributosDaRaizXml(const std::string& xml);

}  // namespace quinvo::nfse
