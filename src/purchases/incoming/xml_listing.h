#pragma once
// The listing of a folder of received XML files before their import: under
// a root per file, the NF-e shown field by field (or one line when it is
// addressed to another company), or each CT-e under a root of its own.
// Outside input: each file is capped before it is read.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "invoicing/register/import/outline_node.h"

namespace quinvo::purchases {

using NoLista = invoicing::registro::NoArvore;

// The text of a listed file: "Arquivo: <path> não encontrado." when it is
// missing, capped in size.
std::string LeArquivoListado(const std::filesystem::path& arquivo);
// The root "NFe = <name>" with, for each NF-e of the text, its listing when
// its recipient is `cnpj_empresa` (compared as text), else the line
// "Destinatário do XML não corresponde à empresa: " + `fantasia`. A text
// that cannot be read raises quinvo::Exception.
NoLista ListaNFeDoTexto(const std::string& nome, const std::string& texto, std::string_view cnpj_empresa,
                        std::string_view fantasia);
// One root per CT-e of the text, named by its infCTe Id; none for a text
// that holds no CT-e.
std::vector<NoLista> ListaCTeDoTexto(const std::string& texto);

}  // namespace quinvo::purchases
