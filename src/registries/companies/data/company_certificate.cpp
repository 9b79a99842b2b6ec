#include "registries/companies/data/company_certificate.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

#include "dfe/ssl/dfe_ssl.h"
#include "platform/crypto/cert_store.h"

namespace quinvo::registries {

CertificadoInstalado InstalaCertificadoPFX(const std::filesystem::path& arquivo, const std::string& senha) {
  std::error_code ec;
  const std::uintmax_t tamanho = std::filesystem::file_size(arquivo, ec);
  if (ec || !std::filesystem::is_regular_file(arquivo, ec))
    throw CertificadoRecusado("Não foi possível ler o arquivo do certificado: " + arquivo.string());
  if (tamanho == 0 || tamanho > kTamanhoMaximoPFX)
    throw CertificadoRecusado("O arquivo informado não é um certificado digital A1 (PFX) válido!");
  std::ifstream f(arquivo, std::ios::binary);
  std::string dados((std::istreambuf_iterator<char>(f)), {});
  if (!f && !f.eof()) throw CertificadoRecusado("Não foi possível ler o arquivo do certificado: " + arquivo.string());
  crypto::PfxFolderStore loja(dfe::PastaStoreCertificados());
  crypto::StoreEntry e;
  try {
    e = loja.Import(dados, senha);
  } catch (const crypto::PfxError& erro) {
    switch (erro.kind()) {
      case crypto::PfxFailure::WrongPassword: throw CertificadoRecusado("A senha do certificado está incorreta!");
      case crypto::PfxFailure::NoPrivateKey:
        throw CertificadoRecusado("O arquivo do certificado não contém a chave privada!");
      case crypto::PfxFailure::NotPfx: break;
    }
    throw CertificadoRecusado("O arquivo informado não é um certificado digital A1 (PFX) válido!");
  } catch (const crypto::CryptoError&) {
    throw CertificadoRecusado("Não foi possível guardar o certificado no repositório de certificados!");
  }
  CertificadoInstalado r;
  r.NumeroSerie = e.pfx_file.stem().string();
  r.Titular = e.cert.SubjectName();
  const auto dias = std::chrono::floor<std::chrono::days>(e.cert.NotAfter());
  const std::chrono::year_month_day ymd{dias};
  r.Validade = Date{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day()))};
  return r;
}

}  // namespace quinvo::registries
