/*
 * Reads received XML files and turns the NF-e or CT-e in them into display trees, storing nothing.
 * The two listing functions take text already loaded, parse it with the register's readers and
 * hand each document to its tree builder. Both call the readers through Lendo, so a parsing error
 * reaches the caller as the program's own exception.
 */
#include "purchases/incoming/xml_listing.h"

#include "invoicing/register/import/document_outline.h"
#include "invoicing/register/import/issued_documents.h"
#include "platform/base/exception.h"
#include "purchases/incoming/cte_entry.h"

namespace quinvo::purchases {

namespace reg = invoicing::registro;

namespace {

// The readers' own errors as the program's error, worded as they are.
template <class F>
auto Lendo(F f) {
  try {
    return f();
  } catch (const Exception&) {
    throw;
  } catch (const std::exception& e) {
    throw Exception(e.what());
  }
}

}  // namespace

std::string LeArquivoListado(const std::filesystem::path& arquivo) {
  std::error_code ec;
  // The error code overload does not throw: a folder, or a path that cannot be queried, is also
  // reported as not found.
  if (!std::filesystem::is_regular_file(arquivo, ec))
    throw Exception("Arquivo: " + arquivo.string() + " não encontrado.");
  return LeArquivoLimitado(arquivo);
}

NoLista ListaNFeDoTexto(const std::string& nome, const std::string& texto, std::string_view cnpj_empresa,
                        std::string_view fantasia) {
  NoLista raiz{"NFe = " + nome, {}};
  for (const auto& lida : Lendo([&] { return reg::LerNFesDoTexto(texto); })) {
    // The settings hold the company's CNPJ as digits, as the document does:
    // compared as text.
    if (lida.nfe.Dest.CNPJCPF != cnpj_empresa) {
      // A foreign recipient costs one line, and the remaining documents are still listed.
      raiz.Filho("Destinatário do XML não corresponde à empresa: " + std::string(fantasia));
      continue;
    }
    reg::MontarArvoreNFe(raiz, lida.nfe, true);
  }
  return raiz;
}

std::vector<NoLista> ListaCTeDoTexto(const std::string& texto) {
  std::vector<NoLista> out;
  for (const auto& lido : Lendo([&] { return reg::LerCTesDoTexto(texto); })) out.push_back(reg::MontarArvoreCTe(lido.cte, true));
  return out;
}

}  // namespace quinvo::purchases
