/*
 * Turns the subject and issuer names of a certificate into the holder's name, tax number and
 * certifier, and keeps such records in an owning list. SetSubjectName() and SetIssuerName() store
 * the full name and then run the text rules below on it, so the derived fields follow the names.
 * The rules return an empty string when the name lacks the part they look for.
 */
#include "dfe/ssl/dados_certificado.h"

#include <cctype>
#include <stdexcept>

#include "dfe/text/fiscal_text.h"
#include "dfe/validators/validator.h"
#include "platform/base/text.h"

namespace quinvo::dfe {

std::string TSSLDgstName(TSSLDgst d) {
  // Indexed by the enum value, so the order here must follow the order of TSSLDgst.
  static const char* names[] = {"dgstMD2", "dgstMD4", "dgstMD5", "dgstRMD160",
                                "dgstSHA", "dgstSHA1", "dgstSHA256", "dgstSHA512"};
  return names[d];
}

std::string TSSLXmlSignLibName(TSSLXmlSignLib x) {
  static const char* names[] = {"xsNone", "xsXmlSec", "xsMsXml", "xsMsXmlCapicom", "xsLibXml2"};
  return names[x];
}

void TDadosCertificado::Clear() {
  Certificadora.clear();
  CNPJ.clear();
  DataVenc = TDateTime{};
  FIssuerName.clear();
  NumeroSerie.clear();
  RazaoSocial.clear();
  FSubjectName.clear();
  Tipo = tpcDesconhecido;
  DERBase64.clear();
}

void TDadosCertificado::SetSubjectName(const std::string& value) {
  if (value == FSubjectName) return;
  FSubjectName = value;
  RazaoSocial = RazaoSocialDoSubject(value);
  CNPJ = CNPJDoSubject(value);
}

void TDadosCertificado::SetIssuerName(const std::string& value) {
  if (value == FIssuerName) return;
  FIssuerName = value;
  Certificadora = CertificadoraDoIssuer(value);
}

namespace {
std::string Trim(const std::string& s) { return text::TrimSpace(s); }
}  // namespace

std::string RazaoSocialDoSubject(const std::string& subject) {
  size_t p = subject.find("CN=");
  if (p == std::string::npos) return {};
  p += 3;
  // The name ends at the first colon, or at a comma when there is no colon: "CN=ACME
  // LTDA:12345678000195" gives "ACME LTDA".
  size_t e = subject.find(':', p);
  if (e == std::string::npos) e = subject.find(',', p);
  return subject.substr(p, e == std::string::npos ? std::string::npos : e - p);
}

std::string CNPJDoSubject(const std::string& subject) {
  size_t p = subject.find("CN=");
  if (p == std::string::npos) return {};
  size_t colon = subject.find(':', p + 3);
  if (colon == std::string::npos) return {};
  std::string part = texto::LetrasENumerosMaiusculas(subject.substr(colon + 1, 14));
  // An empty answer from the validator means the number is valid. CNPJ is tried before CPF, and a
  // text that passes neither gives an empty result.
  if (FiscValidador::ValidarCNPJ(part).empty()) return part;
  if (FiscValidador::ValidarCPF(part).empty()) return part;
  return {};
}

std::string CertificadoraDoIssuer(const std::string& issuer) {
  size_t p = issuer.find("CN=");
  if (p == std::string::npos) return {};
  p += 3;
  // Cuts at "RFB" before trying the comma: "CN=AC EXEMPLO RFB G5, O=X" gives "AC EXEMPLO", the
  // trim taking the space left before the cut.
  size_t e = issuer.find("RFB", p);
  if (e == std::string::npos) e = issuer.find(',', p);
  return Trim(issuer.substr(p, e == std::string::npos ? std::string::npos : e - p));
}

TDadosCertificado& TListaCertificados::New() {
  // Records live on the heap one by one, so the returned reference stays good while the list
  // grows, until Clear() or SetObjects() drops that record.
  items_.push_back(std::make_unique<TDadosCertificado>());
  return *items_.back();
}

void TListaCertificados::Add(std::unique_ptr<TDadosCertificado> item) { items_.push_back(std::move(item)); }

TDadosCertificado& TListaCertificados::Objects(size_t index) {
  if (index >= items_.size()) throw std::out_of_range("Índice da lista fora dos limites (" + std::to_string(index) + ")");
  return *items_[index];
}

const TDadosCertificado& TListaCertificados::Objects(size_t index) const {
  return const_cast<TListaCertificados*>(this)->Objects(index);
}

void TListaCertificados::SetObjects(size_t index, std::unique_ptr<TDadosCertificado> item) {
  if (index >= items_.size()) throw std::out_of_range("Índice da lista fora dos limites (" + std::to_string(index) + ")");
  items_[index] = std::move(item);
}

}  // namespace quinvo::dfe
