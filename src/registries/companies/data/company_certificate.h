#pragma once
// The company's A1 certificate taken from its file (PFX) into the
// installation's certificate store, where the fiscal documents find it by
// the serial number the company form keeps.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/base/datetime.h"
#include "platform/base/exception.h"

namespace quinvo::registries {

// A certificate refused, with the message the form shows.
class CertificadoRecusado : public Exception {
 public:
  using Exception::Exception;
};

struct CertificadoInstalado {
  std::string NumeroSerie;  // as the store finds it
  std::string Titular;      // the subject's names
  Date Validade;            // the last day it is valid
};

// The largest certificate file read (an A1 file holds a few kilobytes).
inline constexpr std::uintmax_t kTamanhoMaximoPFX = 1 << 20;

// Opens the file with the password and stores it (replacing an older copy of
// the same certificate). Throws CertificadoRecusado for a missing, too large
// or unreadable file, a wrong password or a file without its private key.
CertificadoInstalado InstalaCertificadoPFX(const std::filesystem::path& arquivo, const std::string& senha);

}  // namespace quinvo::registries
