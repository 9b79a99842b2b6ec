#include "purchases/incoming/xml_listing.h"

#include "invoicing/register/import/document_outline.h"
#include "invoicing/register/import/issued_documents.h"

namespace quinvo::purchases {

namespace reg = invoicing::registro;

NoLista ListaNFeDoTexto(const std::string& nome, const std::string& texto, std::string_view cnpj_empresa,
                        std::string_view fantasia) {
  NoLista raiz{"NFe = " + nome, {}};
  for (const auto& lida : reg::LerNFesDoTexto(texto)) {
    if (lida.nfe.Dest.CNPJCPF != cnpj_empresa) {
      raiz.Filho("Destinatário do XML não corresponde à empresa: " + std::string(fantasia));
      continue;
    }
    reg::MontarArvoreNFe(raiz, lida.nfe, true);
  }
  return raiz;
}

std::vector<NoLista> ListaCTeDoTexto(const std::string& texto) {
  std::vector<NoLista> out;
  for (const auto& lido : reg::LerCTesDoTexto(texto)) out.push_back(reg::MontarArvoreCTe(lido.cte, true));
  return out;
}

}  // namespace quinvo::purchases
