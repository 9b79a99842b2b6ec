#pragma once
// The pending record of a national NFS-e: "DPS-pendente.json" in the
// company's national NFS-e folder, kept by the DPS page from the send of a
// DPS until the sale that carries it is stored, and the exclusive lock
// ("DPS-pendente.json.lock") the conclusion holds while it stores such a sale.
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/connection.h"
#include "sales/common/nfse_confirmed.h"

namespace quinvo::vendas {

// What the conclusion reads of the pending record.
struct PendenciaDPS {
  int Cliente = 0;
  int Venda = 0;
  std::string XMLDPS, XMLDPSRetentativa;
};

// A pending record larger than this is refused unread.
inline constexpr size_t kTamanhoMaximoPendencia = 4u << 20;

// PastaXMLNFe + company + "_XML_PDF_NFSe_NACIONAL\DPS-pendente.json".
std::string ArquivoPendenciaDPS(std::string_view pasta_xml_nfe, int cod_empresa);

// The lock, held until destroyed.
class TravaPendencia {
 public:
  explicit TravaPendencia(int fd) : fd_(fd) {}
  ~TravaPendencia();
  TravaPendencia(const TravaPendencia&) = delete;
  TravaPendencia& operator=(const TravaPendencia&) = delete;

 private:
  int fd_;
};

// Creates the folder and takes the lock file of `arquivo` exclusively;
// raises when the folder or the file cannot be made, or another program
// holds the lock.
std::unique_ptr<TravaPendencia> BloquearPendencia(const std::string& arquivo);

// Reads the pending record; raises for a file over the size limit or one
// that is no JSON object.
PendenciaDPS LerPendenciaDPS(const std::string& arquivo);

// Raises unless the pending record (when there is one) belongs to the client
// and the launch being concluded.
void ConferirLancamentoNacional(const std::string& arquivo, int cod_cliente, int numero_venda_em_aberto);

// The stored sale of the company whose national NFS-e carries the confirmed
// key: its NumeroVenda, 0 when none. Raises when two sales carry the key or
// the stored sale's NFS-e number disagrees with the confirmed one.
int VendaNacionalGravada(db::Connection& c, int cod_empresa, const NFSeNacionalConfirmada& nota);

}  // namespace quinvo::vendas
