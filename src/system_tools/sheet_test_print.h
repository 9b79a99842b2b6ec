#pragma once
// The sample sheet of the pre-printed duplicata and bank-slip layouts
// ("Testar" of the print configuration): each configured field prints its own
// name at its place, in its font, cut to its width, on the shared text engine.
#include <functional>
#include <string>

#include "platform/report/text_grid.h"

namespace quinvo::db {
class Dataset;
class Table;
}

namespace quinvo::system_tools {

enum class FolhaPreImpressa { Duplicata, Boleto };

// "EXPANDIDO", "NORMAL", "COMP12", "COMP17", "COMP20", each also with
// " + NEGRITO"; false for any other text.
bool FonteDetalhe(const std::string& detalhe, report::TFonte& fonte);

// Prints one field of the sample from the body row `corpo` stands on:
// `texto` at its Linha and Coluna in the font its Detalhe names; nothing for
// a Detalhe outside the ten names.
void ImprimeCampoFolha(report::TRDprint& r, const db::Dataset& corpo, const std::string& texto);

// The sheet's printing step: the body table stands on the field's row and
// `texto` is the text prepared for it.
using PassoImpressaoFolha = std::function<void(const std::string& texto)>;

// Prints the sample of `folha` from the company's rows, located in the
// sheet's whole-table components `pagina` (ConfigPagina...) and `corpo`
// (ConfigCorpo...), opened when closed; nothing without a page row. Each
// field goes through `passo` with `corpo` on its row (ImprimeCampoFolha when
// empty). Only the page's counts, the default font, the accents, the print
// manager and the preview options are set: the printer model, lines per
// inch, margins and orientation stay as the shared engine holds them.
void TestaFolha(FolhaPreImpressa folha, int empresa, db::Table& pagina, db::Table& corpo, report::TRDprint& r,
                const PassoImpressaoFolha& passo = {});

}  // namespace quinvo::system_tools
