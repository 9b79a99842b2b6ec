#include "purchases/incoming/xml_listing.h"

#include "invoicing/register/import/document_outline.h"
#include "invoicing/register/import/issued_documents.h"
#include "platform/base/exception.h"

namespace quinvo::purchases {

namespace reg = invoicing::registro;

namespace {

// The readers' own errors as the program's error, the file named.
template <class F>
auto Lendo(const std::string& nome, F f) {
  try {
    return f();
  } catch (const Exception& e) {
    throw Exception(nome + ": " + e.what());
  } catch (const std::exception& e) {
    throw Exception(nome + ": " + e.what());
  }
}

std::string Digitos(std::string_view t) {
  std::string s;
  for (char ch : t)
    if (ch >= '0' && ch <= '9') s += ch;
  return s;
}

}  // namespace

NoLista ListaNFeDoTexto(const std::string& nome, const std::string& texto, std::string_view cnpj_empresa,
                        std::string_view fantasia) {
  NoLista raiz{"NFe = " + nome, {}};
  for (const auto& lida : Lendo(nome, [&] { return reg::LerNFesDoTexto(texto); })) {
    // Compared digit for digit: the settings may keep the CNPJ punctuated.
    const std::string dest = Digitos(lida.nfe.Dest.CNPJCPF);
    if (dest.empty() || dest != Digitos(cnpj_empresa)) {
      raiz.Filho("Destinatário do XML não corresponde à empresa: " + std::string(fantasia));
      continue;
    }
    reg::MontarArvoreNFe(raiz, lida.nfe, true);
  }
  return raiz;
}

std::vector<NoLista> ListaCTeDoTexto(const std::string& texto) {
  std::vector<NoLista> out;
  for (const auto& lido : Lendo("CTe", [&] { return reg::LerCTesDoTexto(texto); })) out.push_back(reg::MontarArvoreCTe(lido.cte, true));
  return out;
}

}  // namespace quinvo::purchases
