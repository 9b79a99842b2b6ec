#pragma once
// The sample sheet of the pre-printed duplicata and bank-slip layouts
// ("Testar" of the print configuration): each configured field prints its own
// name at its place, in its font, cut to its width, on the shared text engine.
#include <functional>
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

// Prints one field of the sample: `texto` at the row's line and column in
// the font its Detalhe names; nothing for a Detalhe outside the ten names.
void ImprimeCampoFolha(report::TRDprint& r, const CampoFolha& campo, const std::string& texto);

// The sheet's printing step, given the body row and the text prepared for it.
using PassoImpressaoFolha = std::function<void(const CampoFolha& campo, const std::string& texto)>;

// Prints the sample of `folha` from the company's rows; nothing without a
// page row. Each field goes through `passo` (ImprimeCampoFolha when empty).
// Only the page's counts, the default font, the accents, the print manager
// and the preview options are set: the printer model, lines per inch,
// margins and orientation stay as the shared engine holds them.
void TestaFolha(FolhaPreImpressa folha, const std::optional<PaginaFolha>& pagina,
                const std::vector<CampoFolha>& campos, report::TRDprint& r, const PassoImpressaoFolha& passo = {});

// The company's rows of the sheet's two tables.
std::optional<PaginaFolha> LePaginaFolha(db::Connection& conn, FolhaPreImpressa folha, int empresa);
std::vector<CampoFolha> LeCamposFolha(db::Connection& conn, FolhaPreImpressa folha, int empresa);

}  // namespace quinvo::system_tools
