// The payment link of a sale made at the company's gateway: any bytes as
// the gateway's answer (status 201, from a loopback file-store double
// started once) to the link a sale asks for give the link recorded in
// VendasURLPagto with its message, or raise the program's error and record
// nothing; against an embedded database made once.
// fuzz-link: quinvo_finance_billing quinvo_core_tabledata_testing quinvo_net_testing quinvo_os quinvo_db
// fuzz-seeds:
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "core/tabledata/testing/test_database.h"
#include "finance/billing/data/sale_payment_link.h"
#include "platform/net/testing/mock_server.h"
#include "platform/os/atomic_file.h"
#include "registries/common/sql_rows.h"

namespace {

namespace fs = std::filesystem;
using namespace quinvo;

struct TGateway {
  TGateway() : banco({"ConfigPagarme", "VendasURLPagto"}) {
    char modelo[] = "/tmp/quinvo-fuzz-link-XXXXXX";
    if (!::mkdtemp(modelo)) std::abort();
    respostas = modelo;
    net::testing::MockOptions o;
    o.answers_dir = respostas.string();
    servidor = std::make_unique<net::testing::MockServer>(o);
    // The gateway's address as the settings keep it; the double answers the
    // file "link" with the status of a created link.
    registries::sql::Insert(banco.Conexao(), "ConfigPagarme",
                            {{"CodEmpresa", 1},
                             {"URLHomolog", servidor->Url("/file/link?ct=application/json&code=201&a=/")},
                             {"APIKeyHomolog", "sk_test_fuzz"},
                             {"AmbienteAtivo", 0}});
  }
  tabledata::BancoTeste banco;
  fs::path respostas;
  std::unique_ptr<net::testing::MockServer> servidor;
};

}  // namespace

// The embedded database engine's threads stop the leak checker's tracer
// (it dies on a signal before it looks): leaks are left to the harnesses
// without a database.
extern "C" int __lsan_is_turned_off() { return 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TGateway g;
  const std::string resposta(reinterpret_cast<const char*>(data), size);
  if (!os::WriteFileAtomic(g.respostas / "link", resposta)) std::abort();
  db::Connection& c = g.banco.Conexao();
  try {
    (void)billing::GerarLinkVenda(c, 1, {77, 1, "JOSE DA SILVA", "PD", 10.5});
  } catch (const std::exception&) {
  }
  registries::sql::Run(c, "DELETE FROM VendasURLPagto", {});
  return 0;
}
