// The NFS-e readers: an authority's answer or a stored file read as an
// ABRASF 1 or ABRASF 2 RPS/NFS-e, a national DPS/NFS-e, or the NFS-e INI
// text of the ABRASF 1 reader, of the national one or of the reader base
// (the general layout, read and written again). The first byte picks the
// reader.
// fuzz-link: quinvo_nfse_component quinvo_nfse_abrasf quinvo_nfse_national
// fuzz-seeds: nfse/*.xml nfse/*/*.xml nfse/*.ini
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "nfse/component/fisc_nfsex.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse_fuzz_providers.h"
#include "nfse/provider/ini_layout.h"

namespace {

using namespace quinvo::nfse;
using namespace quinvo::nfse::fuzzing;

// The reader base's own INI reading.
class TLeitorBase : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override { return false; }
};

struct TLeitores {
  TLeitores() {
    v1 = Componente(kMunicipioV1);
    v2 = Componente(kMunicipioV2);
    nacional = Componente(kMunicipioNacional);
  }
  std::unique_ptr<TFiscNFSeX> v1, v2, nacional;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TLeitores leitores;
  if (size < 1) return 0;
  const std::string texto(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    TNFSe nfse;
    TtpXML tipo = txmlRPS;
    std::string tratado;
    // Only INI text: anything else would be taken for a file name.
    const bool ini = texto.find('[') != std::string::npos && texto.find(']') != std::string::npos &&
                     texto.find('=') != std::string::npos;
    switch (data[0] % 6) {
      case 0: leitores.v1->Provider()->LerXML(texto, nfse, tipo, tratado); break;
      case 1:
        if (ini) leitores.v1->Provider()->LerIni(texto, nfse);
        break;
      case 4:
        if (ini) leitores.nacional->Provider()->LerIni(texto, nfse);
        break;
      case 5:
        // Bounded: the general layout's numbered families are read in full.
        if (ini && texto.size() <= (64u << 10)) {
          TLeitorBase r(nfse, *leitores.v1->Provider());
          r.Arquivo = texto;
          r.LerIni();
          TNFSeIniWriter w(nfse, *leitores.v1->Provider());
          w.Documentar = true;
          (void)w.GerarArquivoIni();
        }
        break;
      case 2: leitores.v2->Provider()->LerXML(texto, nfse, tipo, tratado); break;
      default: leitores.nacional->Provider()->LerXML(texto, nfse, tipo, tratado); break;
    }
  } catch (const std::exception&) {
  }
  return 0;
}
