#pragma once
// Crypto drivers of the facade: the abstract one and the drivers behind
// cryOpenSSL, cryWinCrypt and cryCNGCrypt. On this platform all three stand
// on OpenSSL; the store is a folder of PFX files (PfxFolderStore).
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "dfe/ssl/dados_certificado.h"
#include "dfe/ssl/ssl_types.h"
#include "platform/crypto/crypto.h"

namespace quinvo::dfe {

class TDFeSSL;

// The loaded certificate as the transport needs it ("CertContextWinApi").
struct TCertContext {
  crypto::Certificate cert;
  crypto::PrivateKey key;                   // empty for a public certificate
  std::vector<crypto::Certificate> chain;
};
using TCertContextPtr = std::shared_ptr<const TCertContext>;

class TDFeSSLCryptClass {
 public:
  explicit TDFeSSLCryptClass(TDFeSSL* ADFeSSL);
  virtual ~TDFeSSLCryptClass();
  TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
  TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

  virtual std::string ClassName() const { return "TDFeSSLCryptClass"; }

  virtual TCertContextPtr CertContextWinApi();
  virtual std::string CertPFXData();
  virtual void CarregarCertificadoDoArquivoPFX();
  virtual void CarregarCertificadoDeURLPFX();
  virtual void CarregarCertificadoDeDadosPFX();
  virtual void CarregarCertificadoDeNumeroSerie();
  virtual void LerInfoCertificadoCarregado();
  virtual void Clear();
  virtual std::string Versao();
  // Raw digest, or the raw RSA signature of it with Assina.
  virtual std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina);
  // The same over bytes already in memory; by default read through a stream.
  virtual std::string CalcHash(std::string_view AData, TSSLDgst Digest, bool Assina);
  virtual bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado);
  // Base64 of a detached CMS signature.
  virtual std::string GerarCMSDestacado(const std::string& ABody);
  virtual void DescarregarCertificado();
  virtual std::string SelecionarCertificado();
  virtual void LerCertificadosStore();
  virtual bool CarregarCertificadoPublico(const std::string& DadosX509Base64);

  void CarregarCertificado();
  void CarregarCertificadoSeNecessario();

  bool CertificadoLido() const { return FpCertificadoLido; }
  std::string CertNumeroSerie();
  std::string CertIssuerName();
  std::string CertCertificadora();
  TDateTime CertDataVenc();
  std::string CertSubjectName();
  std::string CertRazaoSocial();
  std::string CertCNPJ();
  TSSLTipoCertificado CertTipo();
  TDadosCertificado& DadosCertificado() { return *FpDadosCertificado; }
  TListaCertificados& ListaCertificados() { return *FpListaCertificados; }

 protected:
  [[noreturn]] void NaoSuportado(const std::string& op) const;
  [[noreturn]] void NaoImplementado(const std::string& op) const;
  void LoadOnDemandIfNoSerial();

  std::unique_ptr<TDadosCertificado> FpDadosCertificado;
  std::unique_ptr<TListaCertificados> FpListaCertificados;
  TDFeSSL* FpDFeSSL;
  bool FpCertificadoLido = false;
};

// Shared OpenSSL implementation of PFX loading, digests, signatures and CMS.
class TDFeOpenSSLCore : public TDFeSSLCryptClass {
 public:
  explicit TDFeOpenSSLCore(TDFeSSL* ADFeSSL);
  ~TDFeOpenSSLCore() override;

  TCertContextPtr CertContextWinApi() override;
  // The facade's PFX bytes, or the loaded certificate and key packed again
  // with the facade's password (computed once per load).
  std::string CertPFXData() override;
  void CarregarCertificadoDeDadosPFX() override;
  void LerInfoCertificadoCarregado() override;
  std::string Versao() override;
  std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) override;
  std::string CalcHash(std::string_view AData, TSSLDgst Digest, bool Assina) override;
  bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) override;
  std::string GerarCMSDestacado(const std::string& ABody) override;
  void DescarregarCertificado() override;
  bool CarregarCertificadoPublico(const std::string& DadosX509Base64) override;

  const TCertContextPtr& Contexto() const { return FContexto; }

 protected:
  // Fills a record from a certificate (Tipo A1 for a key in software).
  static void LerDadosCertificado(const crypto::Certificate& cert, TDadosCertificado& dados, bool com_chave);
  // Digest names this driver refuses (the CryptoAPI family refuses RMD160).
  virtual bool DigestSuportado(TSSLDgst) const { return true; }
  crypto::DigestAlg Alg(TSSLDgst d) const;
  void Carregar(TCertContextPtr ctx);

  TCertContextPtr FContexto;
  std::string FpPFXData;
  // The loaded key made ready for the last digest signed with; made again
  // for another digest or key, dropped with the certificate.
  crypto::PreparedSigner FAssinador;
};

// cryOpenSSL: PFX data only (file, URL or bytes); no store.
class TDFeOpenSSL : public TDFeOpenSSLCore {
 public:
  using TDFeOpenSSLCore::TDFeOpenSSLCore;
  std::string ClassName() const override { return "TDFeOpenSSL"; }
  std::string OpenSSLVersion();
  bool OpenSSLOldVersion();
};

// cryWinCrypt: PFX data and the certificate store folder, chosen by serial.
class TDFeWinCrypt : public TDFeOpenSSLCore {
 public:
  using TDFeOpenSSLCore::TDFeOpenSSLCore;
  std::string ClassName() const override { return "TDFeWinCrypt"; }
  void CarregarCertificadoDeNumeroSerie() override;
  std::string SelecionarCertificado() override;
  void LerCertificadosStore() override;
  // "crypt32.dll " and the four numbers of the version of the system's
  // crypto library, which stands in for it here.
  std::string Versao() override;
  // Without the private key the PFX cannot be made again:
  // EFiscDFeExceptionNoPrivateKey.
  std::string CertPFXData() override;
  // A failure to sign goes on as a DF-e error with the crypto library's last
  // error code: "<message> , erro: $XXXXXXXX".
  std::string CalcHash(std::string_view AData, TSSLDgst Digest, bool Assina) override;
  bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) override;
  // Detached, SHA-256, the signer's certificate alone, no signed
  // attributes; a failure is a general error with the last error code.
  std::string GerarCMSDestacado(const std::string& ABody) override;

 protected:
  bool DigestSuportado(TSSLDgst d) const override { return d != dgstRMD160; }
  // Signing asked for while no private key could be loaded.
  virtual std::string MsgSemChave() const { return "Certificado não pode ser carregado po MS CryptoAPI"; }
  // The CMS failure, %d standing for the last error code.
  virtual std::string MsgFalhaCMS(bool semChave) const {
    (void)semChave;
    return "Falha ao assinar: %d";
  }
};

// cryCNGCrypt: the same as cryWinCrypt on this platform, with its own texts.
class TDFeWinSecCNGCrypt : public TDFeWinCrypt {
 public:
  using TDFeWinCrypt::TDFeWinCrypt;
  std::string ClassName() const override { return "TDFeWinSecCNGCrypt"; }

 protected:
  std::string MsgSemChave() const override { return "Certificado não pode ser carregado"; }
  std::string MsgFalhaCMS(bool semChave) const override {
    return semChave ? "Falha ao obter chave privada CNG: %d" : "Falha ao obter assinatura: %d";
  }
};

}  // namespace quinvo::dfe
