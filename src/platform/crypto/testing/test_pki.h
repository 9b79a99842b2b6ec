#pragma once
// A throw-away PKI for tests: a CA and certificates issued by it, with
// validity relative to now, ICP-Brasil-like subject fields and PFX packing.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quinvo::crypto::testing {

struct CertSpec {
  std::string cn;                 // e.g. "EMPRESA TESTE LTDA:11222333000181"
  std::string o = "ICP-Brasil";
  std::string ou;
  std::string c = "BR";
  std::string cnpj_othername;     // SAN otherName 2.16.76.1.3.3 (OCTET STRING)
  std::string cpf_othername;      // SAN otherName 2.16.76.1.3.1 (OCTET STRING)
  std::vector<std::string> ip_sans;
  std::vector<std::string> dns_sans;
  long not_before_days = -1;      // relative to now
  long not_after_days = 365;
  std::vector<uint8_t> serial;    // big-endian bytes; empty: random
  bool server = false;            // serverAuth EKU
  bool client = true;             // clientAuth EKU
};

struct Issued {
  std::string cert_pem;
  std::string key_pem;            // unencrypted PKCS#8
  std::vector<uint8_t> cert_der;
};

class TestPki {
 public:
  TestPki();  // creates the CA
  const std::string& ca_pem() const { return ca_.cert_pem; }
  const Issued& ca() const { return ca_; }
  Issued Issue(const CertSpec& spec) const;
  // PKCS#12 bytes. legacy: RC2-40/3DES as older Windows exports.
  std::vector<uint8_t> Pfx(const Issued& cert, const std::string& password, bool legacy = false) const;

  // The common fixture: company certificate with CNPJ in CN and SAN and a
  // serial starting with a 00 byte; a server certificate for 127.0.0.1.
  static const TestPki& Shared();
  const Issued& company() const { return company_; }
  const Issued& server() const { return server_; }

 private:
  Issued ca_;
  Issued company_;
  Issued server_;
};

void WriteFile(const std::filesystem::path& p, const std::string& data);
void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& data);

}  // namespace quinvo::crypto::testing
