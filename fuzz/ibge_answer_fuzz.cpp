// The IBGE localities service: any bytes as an answer (packed or not) read
// as the list of states, of municipalities and as their figures, and as a
// line of the cache file. The length of the input picks the reader (the
// seeds stay whole).
// fuzz-link: quinvo_dfe_states
// fuzz-seeds: ibge/answers/*.json
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "dfe/states/ibge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quinvo::dfe;
  const std::string corpo(reinterpret_cast<const char*>(data), size);
  try {
    const std::string texto = TFiscIBGE::LerRespostaTexto(
        {200, corpo, size % 8 < 4 ? "application/json;charset=UTF-8" : "application/json"});
    TFiscIBGE ibge;
    switch (size % 4) {
      case 0:
        ibge.ListaUFs().AddFromJSonStr(texto);
        ibge.ListaUFs().ParseJSonStat(texto);
        (void)ibge.ListaUFs().Find(35);
        break;
      case 1:
        ibge.ListaCidades().AddFromJSonStr(texto);
        ibge.ListaCidades().ParseJSonStat(texto);
        (void)ibge.ListaCidades().Find("sao paulo", false);
        break;
      case 2: {
        TFiscIBGEUF uf;
        uf.SetAsString(texto);
        (void)uf.AsString();
        break;
      }
      default: {
        TFiscIBGECidade c;
        c.SetAsString(texto);
        (void)c.AsString();
        break;
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
