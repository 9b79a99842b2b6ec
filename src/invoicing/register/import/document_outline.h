#pragma once
// The outline the import dialog shows of each issued document: groups of
// tag=value leaves built by one engine from two tables, one for the NF-e and
// one for the CT-e. It only reads the document; missing groups show empty
// texts, zero numbers or the zero date.
#include <string>
#include <vector>

#include "cte/model/cte_classes.h"
#include "invoicing/register/import/outline_node.h"
#include "nfe/model/nfe_classes.h"

namespace quinvo::invoicing::registro {


// Adds the NF-e's outline under `raiz` (after what it already holds). The
// listing of a received document (`entrada`) keeps the texts as the document
// holds them, chains the references and the seals of a volume, and lists the
// installments under "Duplicatas" as "nDup 1=..." lines.
void MontarArvoreNFe(NoArvore& raiz, const nfe::TNFe& nfe, bool entrada = false);
// The CT-e's node: its identifier, the outline below.
NoArvore MontarArvoreCTe(const cte::TCTe& cte, bool entrada = false);

// Value renderings of the outline (a comma as the decimal separator).
std::string TextoNumero(double v);
std::string TextoData(const DateTime& d);
std::string TextoDataHora(const DateTime& d);
std::string Maiusculas(const std::string& s);
// "Produto" + 3-digit counter; a position above 999 keeps its first three digits.
std::string Numerado(const std::string& nome, int posicao);

}  // namespace quinvo::invoicing::registro
