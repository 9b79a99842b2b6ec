// The client and product imports over the spreadsheet reader: the first
// byte picks the file kind (.xlsx, .xls, .csv, or a text file the product
// import reads by ";" or "|"), the rest is the file. The product import's
// lines (41 trimmed fields each, its numbers read as the files write them)
// and the client import's rows mapped to the client's columns come out of
// it, or the reader's error; nothing else.
// fuzz-link: quinvo_office quinvo_products quinvo_registries_clients
// fuzz-seeds: office/*.xlsx office/*.xls office/*.csv
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/office/spreadsheet.h"
#include "products/data/importacao_produtos.h"
#include "registries/clients/data/client_spreadsheets.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Pasta() {
  static const fs::path p = [] {
    char modelo[] = "/tmp/quinvo-fuzz-import-XXXXXX";
    if (!::mkdtemp(modelo)) std::abort();
    return fs::path(modelo);
  }();
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kExtensoes[] = {".xlsx", ".xls", ".csv", ".txt"};
  const int tipo = data[0] % 4;
  const bool planilha = tipo < 2 || (data[0] & 4) != 0;
  const fs::path arquivo = Pasta() / (std::string("entrada") + kExtensoes[tipo]);
  std::ofstream(arquivo, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
  try {
    for (const auto& linha : quinvo::products::LeArquivoImportacao(arquivo, planilha)) {
      if (linha.size() != 41) std::abort();
      for (const auto& campo : linha) (void)quinvo::products::NumeroDaPlanilha(campo);
    }
  } catch (const std::exception&) {
  }
  try {
    const quinvo::office::Sheet s =
        planilha ? quinvo::office::ReadSpreadsheet(arquivo) : quinvo::office::ReadDelimited(arquivo, ';');
    for (std::size_t r = 1; r <= s.RowCount(); ++r) {
      const auto m = quinvo::registries::MapeiaLinhaCliente(s.RowAt(r), !planilha);
      if (m && (m->colunas.size() != 16 || m->documento.empty())) std::abort();
    }
  } catch (const std::exception&) {
  }
  return 0;
}
