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
#include "platform/crypto/cert_store.h"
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
  // Fills a record from a certificate, Tipo last.
  static void LerDadosCertificado(const crypto::Certificate& cert, TDadosCertificado& dados,
                                  TSSLTipoCertificado tipo);
  // The type of a certificate read: with the hardware check, A1 for a key in
  // software and unknown when no key can be taken; without it, unknown.
  virtual TSSLTipoCertificado TipoDoCertificado(bool verificar, bool com_chave) const {
    return verificar && com_chave ? tpcA1 : tpcDesconhecido;
  }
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
  void Clear() override;
  // True once the DER is read as a certificate.
  bool CarregarCertificadoPublico(const std::string& DadosX509Base64) override;
  // Signs with the key of the facade's PFX data, read again with its password.
  std::string GerarCMSDestacado(const std::string& ABody) override;
  std::string OpenSSLVersion();
  bool OpenSSLOldVersion();

 protected:
  // Every certificate this driver reads is an A1.
  TSSLTipoCertificado TipoDoCertificado(bool, bool) const override { return tpcA1; }

 private:
  std::string FVersion;
  bool FOldVersion = false;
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
  // A digest the crypto provider lacks: "O Provedor de Criptografia não
  // suporta o algoritmo: <name>", wrapped the same way.
  std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) override;
  std::string CalcHash(std::string_view AData, TSSLDgst Digest, bool Assina) override;
  bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) override;
  // Detached, SHA-256, the signer's certificate alone, no signed
  // attributes; a failure is a general error with the last error code.
  std::string GerarCMSDestacado(const std::string& ABody) override;

 protected:
  bool DigestSuportado(TSSLDgst d) const override { return d != dgstRMD160; }
  // A digest the crypto provider lacks is refused with MsgSemAlgoritmo.
  void ExigirAlgoritmo(TSSLDgst Digest, crypto::DigestAlg alg) const;
  virtual std::string MsgSemAlgoritmo(TSSLDgst Digest) const {
    return "O Provedor de Criptografia não suporta o algoritmo: " + TSSLDgstName(Digest);
  }
  // The store folder, refused when it is there but cannot be read:
  // "<class>. Erro ao abrir StoreName: <name> Location: <number>".
  crypto::PfxFolderStore AbrirStore() const;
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
  // The status the algorithm provider gives for a name it does not have
  // (STATUS_NOT_FOUND).
  std::string MsgSemAlgoritmo(TSSLDgst) const override { return "BCryptOpenAlgorithmProvider: Erro $C0000225"; }
  std::string MsgFalhaCMS(bool semChave) const override {
    return semChave ? "Falha ao obter chave privada CNG: %d" : "Falha ao obter assinatura: %d";
  }
};

}  // namespace quinvo::dfe
