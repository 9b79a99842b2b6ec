// Supplier NF-e files of the incoming invoices: any bytes read for entry
// must either give the values the register stores (each item once, the
// payable numbers lettered) or raise the program's error with a message;
// nothing else (no crash, no other exception).
// fuzz-link: quinvo_purchases_incoming
// fuzz-seeds: incoming/XMLNFe/*/*.xml incoming/*.xml
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/base/exception.h"
#include "purchases/incoming/nfe_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quinvo::purchases;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const NFeEntrada n = LeNFeEntrada(text);
    std::set<int> itens;
    for (const auto& i : n.itens)
      if (!itens.insert(i.nItem).second) std::abort();
    const auto numeros = NumerosDuplicatas(n);
    if (numeros.size() != n.duplicatas.size()) std::abort();
    (void)ICMSEntrada(n, true);
    for (const auto& i : n.itens) (void)DescricaoItemRegistro(i.xProd);
  } catch (const quinvo::Exception&) {
  }
  return 0;
}
