// The NFS-e component's loading of notes: the first byte picks the way (a
// text, an INI text, a batch string cut into notes, a file) and the reader
// (ABRASF 1, ABRASF 2, national), the rest is the input. Each loads notes,
// says no or raises the component's error; nothing is written anywhere.
// fuzz-link: quinvo_nfse_component quinvo_nfse_abrasf quinvo_nfse_national
// fuzz-seeds: nfse/*.xml nfse/*/*.xml nfse/*.ini
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <string>

#include "nfse/component/fisc_nfsex.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse_fuzz_providers.h"

namespace {

using namespace quinvo::nfse;
using namespace quinvo::nfse::fuzzing;

struct TComponentes {
  TComponentes() {
    todos[0] = Componente(kMunicipioV1);
    todos[1] = Componente(kMunicipioV2);
    todos[2] = Componente(kMunicipioNacional);
    char modelo[] = "/tmp/quinvo-fuzz-nfse-XXXXXX.xml";
    const int fd = ::mkstemps(modelo, 4);
    if (fd < 0) std::abort();
    ::close(fd);
    arquivo = modelo;
  }
  std::unique_ptr<TFiscNFSeX> todos[3];
  std::string arquivo;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TComponentes c;
  if (size < 1) return 0;
  const std::string texto(reinterpret_cast<const char*>(data) + 1, size - 1);
  TFiscNFSeX& componente = *c.todos[(data[0] / 4) % 3];
  TNotasFiscais& notas = componente.NotasFiscais();
  try {
    switch (data[0] % 4) {
      case 0: (void)notas.LoadFromString(texto); break;
      case 1: (void)notas.LoadFromIni(texto); break;
      case 2: (void)notas.LoadFromLoteNfseString(texto); break;
      default:
        std::ofstream(c.arquivo, std::ios::binary | std::ios::trunc) << texto;
        (void)notas.LoadFromFile(c.arquivo);
        break;
    }
  } catch (const std::exception&) {
  }
  notas.Clear();
  return 0;
}
