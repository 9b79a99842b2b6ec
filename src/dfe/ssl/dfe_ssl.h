#pragma once
// TDFeSSL: the one object through which a fiscal component reaches
// certificates, digests, XML signatures, schema validation and HTTPS. It
// keeps the settings and delegates to three drivers.
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dfe/ssl/crypt_class.h"
#include "dfe/ssl/dados_certificado.h"
#include "dfe/ssl/http_class.h"
#include "dfe/ssl/scrambled_password.h"
#include "dfe/ssl/ssl_types.h"
#include "dfe/ssl/xml_sign_class.h"
#include "platform/base/strings.h"

namespace quinvo::dfe {

// ConteudoXML may be replaced; the rest are the element names.
using TDFeSSLAntesDeAssinar =
    std::function<void(std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                       const std::string& SignatureNode, const std::string& SelectionNamespaces,
                       const std::string& IdSignature)>;
// Shows the store's list and returns the chosen serial ("" when cancelled).
using TDFeSSLSelecionarCertificado = std::function<std::string(const TListaCertificados& lista)>;
// The program's certificate picker, used by every facade that has no
// OnSelecionarCertificado of its own: shows the store's list (the store
// folder given to name it in messages) and returns the chosen serial ("" when
// cancelled) with the password of its private key in Senha.
using TDFeSSLEscolhaCertificado =
    std::function<std::string(const TListaCertificados& lista, const std::string& pasta, std::string& Senha)>;
void DefinirEscolhaCertificado(TDFeSSLEscolhaCertificado escolha);
const TDFeSSLEscolhaCertificado& EscolhaCertificado();

// The folder of the certificate store: <root>/Certificados/<nome>, or
// <root>/Certificados/LocalMachine/<nome> for slLocalMachine.
std::filesystem::path PastaStoreCertificados(TSSLStoreLocation local = slCurrentUser, const std::string& nome = "My");

class TDFeSSL {
 public:
  TDFeSSL();
  virtual ~TDFeSSL();
  TDFeSSL(const TDFeSSL&) = delete;
  TDFeSSL& operator=(const TDFeSSL&) = delete;

  void Clear();

  // Drivers.
  TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
  void SetSSLCryptLib(TSSLCryptLib v);
  TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
  void SetSSLHttpLib(TSSLHttpLib v);
  TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
  void SetSSLXmlSignLib(TSSLXmlSignLib v);
  TDFeSSLCryptClass& SSLCryptClass() { return *FSSLCryptClass; }
  TDFeSSLHttpClass& SSLHttpClass() { return *FSSLHttpClass; }
  TDFeSSLXmlSignClass& SSLXmlSignClass() { return *FSSLXmlSignClass; }

  // Certificate sources.
  const std::string& URLPFX() const { return FURLPFX; }
  void SetURLPFX(const std::string& v);
  const std::string& ArquivoPFX() const { return FArquivoPFX; }
  void SetArquivoPFX(const std::string& v);
  const std::string& DadosPFX() const { return FDadosPFX; }
  void SetDadosPFX(const std::string& v);
  const std::string& NumeroSerie() const { return FNumeroSerie; }
  void SetNumeroSerie(const std::string& v);
  std::string Senha() const;
  void SetSenha(const std::string& v);

  // Store: <root>/Certificados/<StoreName>, or <root>/Certificados/LocalMachine/<StoreName>
  // for slLocalMachine, unless PastaStore names a folder.
  TSSLStoreLocation StoreLocation = slCurrentUser;
  std::string StoreName = "My";
  std::string PastaStore;
  std::string PastaDoStore() const;

  // Transport.
  std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
  TSSLType SSLType = LT_TLSv1_2;
  int TimeOut = 5000;
  bool TimeOutPorThread = false;
  bool UseCertificateHTTP = true;
  std::string ArquivoCA;  // extra CA bundle trusted besides the system's
  std::string NameSpaceURI;

  // Signatures.
  TSSLDgst SSLDgst = dgstSHA1;
  TSSLC14NMode SSLC14NMode = cmC14N_1_0;
  TDFeSSLAntesDeAssinar AntesDeAssinar;
  TDFeSSLSelecionarCertificado OnSelecionarCertificado;

  // Certificate data (the eight Cert* readers load on demand).
  bool CertificadoLido() const;
  TCertContextPtr CertContextWinApi();
  std::string CertNumeroSerie();
  TDateTime CertDataVenc();
  std::string CertCertificadora();
  std::string CertIssuerName();
  std::string CertSubjectName();
  std::string CertRazaoSocial();
  std::string CertCNPJ();
  TSSLTipoCertificado CertTipo();
  TDadosCertificado& DadosCertificado();
  TListaCertificados& ListaCertificados();

  // Signing and validation.
  std::string Assinar(const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                      const std::string& SignatureNode = {}, const std::string& SelectionNamespaces = {},
                      const std::string& IdSignature = {}, const std::string& IdAttr = {},
                      const std::string& IdSignatureValue = {});
  // The writer's document signed without its text parsed again: the same
  // text as Assinar(Declaracao + the document's text, ...), Declaracao being
  // the XML declaration the text would start with (empty for none). The
  // document is the signer's to change: afterwards it holds the signed tree
  // or, when it was signed through its text, its own tree (NaArvore, when
  // given, tells which); its wrappers taken before no longer stand for the
  // tree (as after a load).
  std::string AssinarDocumento(TFiscXmlDocument& Documento, const std::string& Declaracao,
                               const std::string& docElement, const std::string& infElement,
                               const std::string& SignatureNode = {}, const std::string& SelectionNamespaces = {},
                               const std::string& IdSignature = {}, const std::string& IdAttr = {},
                               const std::string& IdSignatureValue = {}, bool* NaArvore = nullptr);
  bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro);
  // The tree of a document AssinarDocumento signed in place (NaArvore true)
  // validated without its text parsed again: the same result and messages as
  // Validar over the text that signing gave. The schema file is checked as
  // Validar checks it.
  bool ValidarDocumento(TFiscXmlDocument& Documento, const std::string& ArqSchema, std::string& MsgErro);
  bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement = {},
                           const std::string& SignatureNode = {}, const std::string& SelectionNamespaces = {},
                           const std::string& IdSignature = {}, const std::string& IdAttr = {});

  // Digests. A null stream raises "Stream inválido", an empty one "Stream vazio".
  std::string CalcHash(std::istream* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                       bool Assina = false);
  std::string CalcHash(const std::string& BinaryString, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                       bool Assina = false);
  // A list is hashed as the text it writes (each line ended by a line break).
  std::string CalcHash(const TStrings& AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                       bool Assina = false);
  std::string CalcHashArquivo(const std::string& NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                              bool Assina = false);
  bool ValidarHash(std::istream* AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado = false);
  bool ValidarHash(const std::string& SourceString, TSSLDgst Digest, const std::string& Hash, bool Assinado = false);
  bool ValidarHash(const TStrings& AStringList, TSSLDgst Digest, const std::string& Hash, bool Assinado = false);
  std::string GerarCMSDestacado(const std::string& ABody);
  std::string CalcHMAC(const std::string& BinaryString, const std::string& AKey, TSSLDgst Digest);

  // Certificate.
  void CarregarCertificado();
  void CarregarCertificadoSeNecessario();
  void DescarregarCertificado();
  void LerCertificadosStore();
  std::string SelecionarCertificado();
  virtual bool CarregarCertificadoPublico(const std::string& DadosX509Base64);
  void ValidarCNPJCertificado(const std::string& CNPJDocumento);

  // Sending (one request at a time per facade).
  std::string Enviar(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                     const std::string& AMimeType = {}, const std::string& AAuthorizationHeader = {},
                     bool AValidateReturnCode = true);
  void HTTPMethod(const std::string& AMethod, const std::string& AURL);
  std::string HTTPGet(const std::string& AURL);
  std::string HTTPPost(const std::string& ADataToSend, const std::string& AURL);
  int HTTPResultCode() const;
  int InternalErrorCode() const;

  // What the HTTP driver hands the transport (loads the certificate when
  // UseCertificateHTTP).
  TDFeHttpSettings ConfiguracaoHttp();
  std::shared_ptr<std::mutex> HttpSendCriticalSection() const { return FHttpSendCriticalSection; }

 private:
  std::string FURLPFX, FArquivoPFX, FDadosPFX, FNumeroSerie;
  TSenhaEmbaralhada FSenha;
  TSSLCryptLib FSSLCryptLib = cryNone;
  TSSLHttpLib FSSLHttpLib = httpNone;
  TSSLXmlSignLib FSSLXmlSignLib = xsNone;
  std::unique_ptr<TDFeSSLCryptClass> FSSLCryptClass;
  std::unique_ptr<TDFeSSLHttpClass> FSSLHttpClass;
  std::unique_ptr<TDFeSSLXmlSignClass> FSSLXmlSignClass;
  std::shared_ptr<std::mutex> FHttpSendCriticalSection;
};

}  // namespace quinvo::dfe
