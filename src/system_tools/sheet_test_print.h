#pragma once
// The sample sheet of the pre-printed duplicata and bank-slip layouts
// ("Testar" of the print configuration): each configured field prints its own
// name at its place, in its font, cut to its width, on the shared text engine.
#include <optional>
#include <string>
#include <vector>

#include "platform/report/text_grid.h"

namespace quinvo::db {
class Connection;
}

namespace quinvo::system_tools {

enum class FolhaPreImpressa { Duplicata, Boleto };

// The page set-up row; empty texts are null columns.
struct PaginaFolha {
  std::string linhas, colunas, acentuacao;
};
struct CampoFolha {
  std::string campo;
  int linha = 1, coluna = 1, tamanho = 0;
  std::string detalhe;
};

// "EXPANDIDO", "NORMAL", "COMP12", "COMP17", "COMP20", each also with
// " + NEGRITO"; false for any other text.
bool FonteDetalhe(const std::string& detalhe, report::TFonte& fonte);

// Prints the sample of `folha` from the company's rows; nothing without a
// page row.
void TestaFolha(FolhaPreImpressa folha, const std::optional<PaginaFolha>& pagina,
                const std::vector<CampoFolha>& campos, report::TRDprint& r);

// The company's rows of the sheet's two tables.
std::optional<PaginaFolha> LePaginaFolha(db::Connection& conn, FolhaPreImpressa folha, int empresa);
std::vector<CampoFolha> LeCamposFolha(db::Connection& conn, FolhaPreImpressa folha, int empresa);

}  // namespace quinvo::system_tools
