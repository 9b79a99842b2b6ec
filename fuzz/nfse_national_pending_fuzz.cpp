// The national NFS-e screen's own readers: the first byte picks one, the
// rest is its input. 0: the pending DPS record of a company (the file read
// whole by the screen and by the sale's conclusion, then its keys), and the
// DPS carried by a send request; 1: the check that the national system's
// answer to a sent DPS is a definitive rejection. They raise the program's
// error or say no, never crash.
// fuzz-link: quinvo_invoicing_operations_nfse quinvo_sales_posting quinvo_nfse_component
// fuzz-seeds:
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "invoicing/operations/nfse/data/dps_pending_record.h"
#include "invoicing/operations/nfse/dps_checks.h"
#include "nfse/component/fisc_nfsex.h"
#include "sales/posting/data/nfse_pending.h"

namespace ops = quinvo::invoicing::operations;

namespace {

const std::string& Arquivo() {
  static const std::string nome = [] {
    char modelo[] = "/tmp/quinvo-fuzz-pendencia-XXXXXX";
    const int fd = ::mkstemp(modelo);
    if (fd < 0) std::abort();
    ::close(fd);
    return std::string(modelo);
  }();
  return nome;
}

void Pendencia(const std::string& bytes) {
  std::ofstream(Arquivo(), std::ios::binary | std::ios::trunc) << bytes;
  try {
    const nlohmann::json r = ops::LerPendencia(Arquivo());
    (void)ops::TextoPendencia(r, "PermitirCorrecao");
    (void)ops::TextoPendencia(r, "XMLDPSRetentativa");
    (void)ops::TextoPendencia(r, "RejeicaoPOST");
    (void)ops::NumeroObrigatorio(r, "Cliente");
    (void)ops::NumeroObrigatorio(r, "Venda");
    (void)ops::TextoObrigatorio(r, "XMLDPS");
  } catch (const std::exception&) {
  }
  try {
    (void)quinvo::vendas::LerPendenciaDPS(Arquivo());
  } catch (const std::exception&) {
  }
  (void)ops::DPSDoEnvio(bytes);
}

void Rejeicao(const std::string& bytes) {
  const std::string id = "DPS410690221122233300018100001000000000000123";
  for (const char* nota : {"", "DPS410690221122233300018100001000000000000123", "NFS99"}) {
    quinvo::nfse::TNFSeWebserviceResponse r;
    r.ArquivoRetorno = bytes;
    r.ReqMethod = "POST";
    r.Data = quinvo::EncodeDateTime(2027, 1, 15, 10, 30);
    r.idNota = nota;
    auto& erro = r.Erros().New();
    erro.Codigo = "E0014";
    erro.Descricao = "DPS já existente";
    for (const char* ambiente : {"1", "2"}) (void)ops::RejeicaoDefinitivaDPS(r, id, ambiente, 400);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string resto(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0)
    Pendencia(resto);
  else
    Rejeicao(resto);
  return 0;
}
