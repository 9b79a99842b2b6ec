// The import of issued documents as sales: a file's NF-e and CT-e read
// (capped, DOCTYPE refused), each turned into its outline and into the sale,
// client, carrier and item values the import writes.
// fuzz-link: quinvo_invoicing_register_import
// fuzz-seeds: register/import/*.xml
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "invoicing/register/import/document_outline.h"
#include "invoicing/register/import/issued_documents.h"
#include "invoicing/register/import/sale_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quinvo::invoicing::registro;
  const std::string input(reinterpret_cast<const char*>(data), size);
  try {
    for (const NFeLida& l : LerNFesDoTexto(input)) {
      NoArvore raiz{"NFe = fuzz.xml", {}};
      MontarArvoreNFe(raiz, l.nfe);
      DespejoArvore({raiz});
      SituacaoImportada(l.nfe);
      TipoNotaCredDeb(l.nfe);
      FreteConta(l.nfe);
      ClienteDaNFe(l.nfe.Dest);
      TransportadoraDaNFe(l.nfe.Transp.Transporta);
      for (int i = 0; i < l.nfe.Det.Count(); ++i) {
        ItemDaNFe(l.nfe, l.nfe.Det.Items(i));
        LinhaArquivoProdutos(l.nfe, l.nfe.Det.Items(i));
      }
      for (int i = 1; i <= l.nfe.Cobr.Dup.Count() && i <= 23; ++i) NumeroParcela("1", i);
    }
  } catch (const std::exception&) {
  }
  try {
    for (const CTeLido& l : LerCTesDoTexto(input)) {
      DespejoArvore({MontarArvoreCTe(l.cte)});
      ClienteDoCTe(l.cte.dest);
      ICMSDoCTe(l.cte);
    }
  } catch (const std::exception&) {
  }
  return 0;
}
