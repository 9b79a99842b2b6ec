// The items of an NF-e XML file taken into a sale: the reader and the
// mapping of every item to a work line with its IBS/CBS rows.
// fuzz-link: quinvo_sales_entry_xml
// fuzz-seeds: sales-entry/xml-import/*.xml nfe-issue/*.xml
#include <cstddef>
#include <cstdint>
#include <string>

#include "sales/entry/xml/xml_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    quinvo::sales::entry::OpcoesImportacaoXML o;
    o.importacao = size % 2 == 0;
    o.edicao_jx = size % 3 == 0;
    quinvo::sales::entry::LerItensXML(std::string(reinterpret_cast<const char*>(data), size), o);
  } catch (const std::exception&) {
  }
  return 0;
}
