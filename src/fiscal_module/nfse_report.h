#pragma once
// The readable report of an NFS-e service call: what was sent and what came
// back, line by line, from the response objects the NFS-e component keeps
// for each method, with the header of the library and the request and the
// footer of every NFS-e in the component's list.
#include <optional>
#include <string>
#include <vector>

#include "nfse/model/nfse_types.h"
#include "platform/base/datetime.h"

namespace quinvo::nfse {
class TFiscNFSeX;
}

namespace quinvo::invoicing {

struct RelatorioNFSe {
  std::vector<std::string> linhas;        // the memo of the calling screen
  std::vector<std::string> cancelamento;  // the memo of the cancellation screen (tmCancelarNFSe)
  // The verification code of the last NFS-e of the list (the edit of the
  // screen gets it); nothing when the list is empty.
  std::optional<std::string> codigo_verificacao;
  // Cancellation only: 1 when the cancellation succeeded, else 0.
  std::optional<int> resultado_dialogo;
};

// The versions and files of the TLS library in use (the header's lines 3 to 6).
struct BibliotecaSSL {
  std::string versao, numero, arquivo_ssl, arquivo_crypto;
};
BibliotecaSSL BibliotecaSSLEmUso();

RelatorioNFSe MontarRelatorioNFSe(nfse::TFiscNFSeX& comp, nfse::TMetodo metodo, DateTime agora,
                                  const BibliotecaSSL& ssl = BibliotecaSSLEmUso());

}  // namespace quinvo::invoicing
