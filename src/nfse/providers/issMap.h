#pragma once
// ISSMap: a flat "rps" document whose values travel AES-encrypted (ECB,
// under the authorization key) and Base64-encoded, sent over plain HTTP to
// one path per operation built from the municipality's CodigoCidade; the
// answers carry one "codigo" of the vendor's catalogue.
#include <memory>
#include <string>

#include "nfse/providers/own_layout_answer_body.h"
#include "nfse/providers/own_layout_documents.h"
#include "nfse/providers/webservice_one_call.h"

namespace quinvo::nfse {

namespace issmap {
// The AES cipher of a key text: up to 16 bytes AES-128, up to 24 AES-192,
// else AES-256 on the first 32 bytes, the key completed with zero bytes.
class TCifra {
 public:
  explicit TCifra(const std::string& chave);
  // Empty for an empty text; else the whole value (8-bit code page), zero
  // filled to whole blocks, encrypted and in Base64.
  std::string Texto(const std::string& valor) const;
  size_t BitsChave() const { return FChave.size() * 8; }

 private:
  std::string FChave;
};
// An amount as "#.00" with "." (.50, 1234.50), rounded to cents.
std::string ValorTexto(double v);
}  // namespace issmap

class TNFSeW_ISSMap : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

  // The field values as the document carries them, under the authorization
  // key: a text (empty stays empty); an amount as "#.00" when `sempre` or
  // above zero, else empty; a date-time as "yyyy-mm-ddThh:nn:ss", always.
  // They share the cipher GerarXml creates for the document.
  std::string CriptografarTexto(const std::string& valor) const;
  std::string CriptografarValor(double valor, bool sempre) const;
  std::string CriptografarDataHora(TDateTime valor) const;

 private:
  const issmap::TCifra* FCifra = nullptr;
};

class TNFSeR_ISSMap : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* n);
  bool LerXmlRps(const dfe::TFiscXmlNode* n);

 private:
  // The cancellation block of a NOTA: its date, reason and justification.
  void LerCancelamento(const dfe::TFiscXmlNode* n);
};

// The services the vendor offers, each through its one call.
inline constexpr uint32_t kServicosISSMap = servico_ws::GerarNFSe | servico_ws::ConsultarNFSePorRps |
    servico_ws::ConsultarLinkNFSe | servico_ws::Cancelar;
class TFiscNFSeXWebserviceISSMap
    : public TWebserviceDeUmaChamada<TCorpoDecodificado<TFiscNFSeXWebserviceNoSoap>, kServicosISSMap> {
 public:
  using TWebserviceDeUmaChamada::TWebserviceDeUmaChamada;

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  // The password as the documents carry it (encrypted) is masked too.
  std::vector<std::string> FormasCredenciais() const override;
};

class TFiscNFSeProviderISSMap : public TOwnLayoutProviderDe<TNFSeW_ISSMap, TNFSeR_ISSMap> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderISSMap"; }
  void Configuracao() override;
  // The root's "codigo": nothing for 100, else one error with the
  // catalogue's text; the list and message names are not used.
  void LerMensagensRetorno(const dfe::TFiscXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                           const std::string& lista, const std::string& mensagem) override;
  // The catalogue's text of an answer code ("Código de erro não catalogado"
  // for any other).
  static std::string ObterDescricaoErro(int ACodigo);

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  std::string EnvolverRps(const std::string& rps) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override { TratarCodigo(r); }
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override { TratarCodigo(r); }
  void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override { TratarCodigo(r); }
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override { TratarCodigo(r); }

 private:
  void TratarCodigo(TNFSeWebserviceResponse& r);
  std::string FpCodigoCidade, FpPath, FpMethod = "POST";
};

}  // namespace quinvo::nfse
