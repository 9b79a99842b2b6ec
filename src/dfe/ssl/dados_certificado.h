#pragma once
// The data of one certificate, and an owning list of them.
#include <memory>
#include <string>
#include <vector>

#include "dfe/ssl/ssl_types.h"
#include "dfe/states/date_time.h"

namespace quinvo::dfe {

class TDadosCertificado {
 public:
  TDadosCertificado() { Clear(); }
  // Empties everything but ThumbPrint and DataInicioValidade; Tipo unknown.
  void Clear();

  std::string ThumbPrint;       // SHA-1 of the certificate, upper-case hex
  std::string Certificadora;    // from IssuerName
  std::string CNPJ;             // CNPJ, or CPF of a personal certificate
  TDateTime DataVenc{};         // end of validity, local
  std::string NumeroSerie;      // upper-case hex, most significant byte first
  std::string RazaoSocial;      // from SubjectName
  TSSLTipoCertificado Tipo = tpcDesconhecido;
  std::string DERBase64;
  TDateTime DataInicioValidade{};

  const std::string& SubjectName() const { return FSubjectName; }
  // Recomputes RazaoSocial and CNPJ when the value changes.
  void SetSubjectName(const std::string& value);
  const std::string& IssuerName() const { return FIssuerName; }
  // Recomputes Certificadora.
  void SetIssuerName(const std::string& value);

 private:
  std::string FSubjectName;
  std::string FIssuerName;
};

// Text rules over the subject and issuer names.
std::string RazaoSocialDoSubject(const std::string& subject);
std::string CNPJDoSubject(const std::string& subject);
std::string CertificadoraDoIssuer(const std::string& issuer);

class TListaCertificados {
 public:
  TDadosCertificado& New();
  void Add(std::unique_ptr<TDadosCertificado> item);
  size_t Count() const { return items_.size(); }
  void Clear() { items_.clear(); }
  // Throws std::out_of_range for an index outside the list.
  TDadosCertificado& Objects(size_t index);
  const TDadosCertificado& Objects(size_t index) const;
  void SetObjects(size_t index, std::unique_ptr<TDadosCertificado> item);

 private:
  std::vector<std::unique_ptr<TDadosCertificado>> items_;
};

}  // namespace quinvo::dfe
