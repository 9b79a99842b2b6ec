// The items of an NF-e XML file taken into a sale: the NF-e component's
// loading and the mapping of every item to a work line with its IBS/CBS rows.
// fuzz-link: quinvo_sales_entry_xml quinvo_nfe_component
// fuzz-seeds: sales-entry/xml-import/*.xml nfe-issue/*.xml
#include <cstddef>
#include <cstdint>
#include <string>

#include "nfe/component/fisc_nfe.h"
#include "sales/entry/xml/xml_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    quinvo::sales::entry::OpcoesImportacaoXML o;
    o.importacao = size % 2 == 0;
    o.edicao_jx = size % 3 == 0;
    static quinvo::nfe::TFiscNFe componente;
    quinvo::nfe::TNotasFiscais& notas = componente.NotasFiscais();
    notas.Clear();
    notas.LoadFromString(std::string(reinterpret_cast<const char*>(data), size), false);
    quinvo::sales::entry::LerItensXML(notas, o);
  } catch (const std::exception&) {
  }
  return 0;
}
