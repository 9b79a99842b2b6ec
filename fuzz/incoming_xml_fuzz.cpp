// Supplier NF-e and CT-e files of the incoming invoices: any bytes read for
// entry must either give the values the register stores (each item once, the
// payable numbers lettered) or raise the program's error with a message, and
// the listings of the folder import must build their trees the same way;
// nothing else (no crash, no other exception).
// fuzz-link: quinvo_purchases_incoming
// fuzz-seeds: incoming/XMLNFe/*/*.xml incoming/*.xml incoming/listing/*.xml
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/base/exception.h"
#include "purchases/incoming/cte_entry.h"
#include "purchases/incoming/nfe_entry.h"
#include "purchases/incoming/xml_listing.h"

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
  try {
    const CTeEntrada c = LeCTeEntrada(text);
    if (NumerosDuplicatas(c).size() != c.duplicatas.size()) std::abort();
  } catch (const quinvo::Exception&) {
  }
  try {
    const NoLista raiz = ListaNFeDoTexto("fuzz.xml", text, "11222333000181", "FANTASIA");
    if (raiz.texto != "NFe = fuzz.xml") std::abort();
  } catch (const quinvo::Exception&) {
  }
  try {
    (void)ListaCTeDoTexto(text);
  } catch (const quinvo::Exception&) {
  }
  return 0;
}
