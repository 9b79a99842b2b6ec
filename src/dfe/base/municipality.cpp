/*
 * Finds municipalities by code or by name through one object that is created on first use and kept
 * for the whole program. Each search gets that object with its cache file moved to the caller's
 * folder, then reads row 0 of the result list the search leaves in it. That list and the cache
 * path are shared by both searches, so row 0 is read right after the search.
 */
#include "dfe/base/municipality.h"

#include <memory>
#include <string>

#include "dfe/base/code_checks.h"
#include "dfe/base/exception.h"
#include "dfe/states/ibge.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"

namespace quinvo::dfe {

namespace {

std::string Trim(std::string_view s) { return text::Trim(s); }

std::unique_ptr<TFiscIBGE>& Compartilhado() {
  static std::unique_ptr<TFiscIBGE> instance;
  return instance;
}

}  // namespace

TFiscIBGE& ObterFiscIBGECompartilhado(std::string_view AFolder) {
  auto& ibge = Compartilhado();
  if (!ibge) ibge = std::make_unique<TFiscIBGE>(nullptr);

  std::string arquivo = "FiscIBGE.txt";
  // Only the folder changes: a file name already set is kept, so "/a/x.txt" with the folder "/b"
  // becomes "x.txt" inside "/b".
  if (!ibge->CacheArquivo().empty()) {
    const std::string atual = ibge->CacheArquivo();
    const size_t barra = atual.find_last_of("/\\");
    arquivo = barra == std::string::npos ? atual : atual.substr(barra + 1);
    if (arquivo.empty()) arquivo = "FiscIBGE.txt";
  }
  const std::string pasta = Trim(AFolder);
  const paths::fs::path destino =
      pasta.empty() ? paths::ExeDir() / arquivo : paths::Resolve(pasta) / arquivo;
  ibge->SetCacheArquivo(destino.string());
  return *ibge;
}

void ObterMunicipioPorCodigo(int ACodigo, std::string_view AFolder, bool ARaise, std::string& AUF,
                             std::string& AMunicipio) {
  AUF.clear();
  AMunicipio.clear();
  // 3550308 / 100000 gives 35. A code with an unknown state ends here, with both outputs empty and
  // no lookup.
  if (!ValidarCodigoUF(ACodigo / 100000)) return;
  try {
    TFiscIBGE& ibge = ObterFiscIBGECompartilhado(AFolder);
    if (ibge.BuscarPorCodigo(ACodigo) > 0) {
      AUF = ibge.Cidades().Objects(0).UF();
      AMunicipio = ibge.Cidades().Objects(0).Municipio();
    }
  } catch (const std::exception& e) {
    if (ARaise) throw EFiscDFeException(e.what());
  }
}

int ObterCodigoMunicipioPorNome(std::string_view AMunicipio, std::string_view AUF,
                                std::string_view AFolder) {
  TFiscIBGE& ibge = ObterFiscIBGECompartilhado(AFolder);
  if (ibge.BuscarPorNome(AMunicipio, AUF, false) > 0) return ibge.Cidades().Objects(0).CodMunicipio();
  return 0;
}

}  // namespace quinvo::dfe
