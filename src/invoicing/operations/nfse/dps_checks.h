#pragma once
// The checks of the national NFS-e path: the service-code formats, the
// municipal provider chosen by name, and the XML checks that make sure a
// pending DPS, a transmitted DPS and an authorised NFS-e belong together.
// Documents are read without any DOCTYPE (no external entity comes in).
#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/base/exception.h"
#include "sales/posting/data/nfse_pending.h"

struct _xmlDoc;
struct _xmlNode;
struct _xmlAttr;

namespace quinvo::nfse {
class TFiscNFSeX;
class TNFSeWebserviceResponse;
}

namespace quinvo::invoicing::operations {

// The namespace of the national DPS and NFS-e.
inline constexpr const char* kNamespaceNFSeNacional = "http://www.sped.fazenda.gov.br/nfse";

// The authorised national NFS-e accepted for the sale in progress (the
// record the sale's conclusion stores).
using TNFSeNacionalConfirmada = vendas::NFSeNacionalConfirmada;

// The numbering of an authorised NFS-e beyond what a sale can store.
class ENumeracaoNFSe : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// The decimal digits of the text, in order.
std::string SomenteNumeros(const std::string& texto);
// The digits of a national service code (exactly 6) and of a municipal tax
// code (exactly 3); raise with the code as typed otherwise.
std::string ValidarCodigoServicoNacional(const std::string& codigo);
std::string ValidarCodigoTributacaoMunicipal(const std::string& codigo);
// The component's provider by its name ("proISSNet", any case).
void DefinirProvedorMunicipal(nfse::TFiscNFSeX& comp, const std::string& nome);

// Identifier patterns (anchored).
bool EhIdDPS(const std::string& s);
bool EhIdDPSComLetras(const std::string& s);
bool EhIdNFSe(const std::string& s);
bool EhIdNFSeComLetras(const std::string& s);
bool EhChaveAcessoNFSe(const std::string& s);
bool EhNumeroDPS(const std::string& s);
bool EhNumeroNFSe(const std::string& s);

// A parsed document, freed with it.
class TDocumentoNFSe {
 public:
  TDocumentoNFSe() = default;
  explicit TDocumentoNFSe(_xmlDoc* d) : doc_(d) {}
  ~TDocumentoNFSe();
  TDocumentoNFSe(TDocumentoNFSe&& o) noexcept : doc_(o.doc_) { o.doc_ = nullptr; }
  TDocumentoNFSe& operator=(TDocumentoNFSe&& o) noexcept;
  TDocumentoNFSe(const TDocumentoNFSe&) = delete;
  TDocumentoNFSe& operator=(const TDocumentoNFSe&) = delete;
  _xmlNode* Raiz() const;

 private:
  _xmlDoc* doc_ = nullptr;
};

// A parse error of the document (the checks read it as "not the same").
class EXMLNFSeMalFormado : public Exception {
 public:
  using Exception::Exception;
};

// Texts over this size are refused unread.
inline constexpr size_t kTamanhoMaximoXMLNFSe = 4u << 20;

TDocumentoNFSe CarregarXMLNFSe(const std::string& xml);
_xmlNode* ElementoNacional(_xmlNode* no, const char* nome_local);
_xmlNode* InfDPSNacional(const TDocumentoNFSe& doc);
std::string IdentificadorXML(_xmlNode* no);
bool EhDeclaracaoNamespace(_xmlAttr* a);
bool AtributosContidos(_xmlNode* a, _xmlNode* b);
std::string TextoDireto(_xmlNode* no);
bool CompararElementos(_xmlNode* a, _xmlNode* b, bool tolerar_emissao);
// The text of a national child element (empty when missing).
std::string TextoFilho(_xmlNode* no, const char* nome_local);

bool MesmaDPS(const std::string& x, const std::string& y, bool tolerar_emissao);
bool ConferirNFSeAutorizada(const std::string& dps, const std::string& nfse, TNFSeNacionalConfirmada& r);
// The pending record's first DPS, then its retry.
bool ConferirNFSePendencia(const std::string& xml_dps, const std::string& xml_dps_retentativa,
                           const std::string& nfse, TNFSeNacionalConfirmada& r);

// Whether the national system's answer to a DPS sent by POST (HTTP
// `status`) is a definitive rejection of that DPS (`id`, 45 characters, in
// `ambiente` "1" or "2"): a JSON object of the same environment with the
// application's version and a list of errors, no access key and no NFS-e,
// for the same note, every error with a code and a text. Answers above
// kTamanhoMaximoRejeicao bytes are none.
inline constexpr size_t kTamanhoMaximoRejeicao = size_t{1} << 20;
bool RejeicaoDefinitivaDPS(const nfse::TNFSeWebserviceResponse& r, const std::string& id, const std::string& ambiente,
                           int status);

}  // namespace quinvo::invoicing::operations
