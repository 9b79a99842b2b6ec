#pragma once
// The per-item fiscal commands of the wizard's "Ferramentas" menu. Each acts
// on the current row of `itens`, the dataset over VendasItensTMP that the
// items grid shows: it refuses without a row ("É necessário lançar um
// produto!") or with an ICMS code or CFOP the command does not take, opens
// its dialog filled from the row and, when the dialog was confirmed, writes
// the answer on the row (on every row, the cursor ending on the last, when
// the dialog's repeat box is ticked and the command honours it).
#include "platform/db/dataset.h"

namespace quinvo::sales {

void EditarIncluirCSTPISeCOFINS(db::Dataset* itens);
void EditarIncluirCSTIPI(db::Dataset* itens);
void EditarIncluirModBCICMSeICMSST(db::Dataset* itens);
void EditarIncluirMotDesICMSReducao(db::Dataset* itens);
void EditarIncluirMotDesICMSST(db::Dataset* itens);
void EditarIncluirDiferimentoFCPICMS(db::Dataset* itens);
void AplicarIVAnoProduto(db::Dataset* itens);
void EditarIncluirDetalhesdoISSQN(db::Dataset* itens);

// The issuer setting of the company settings string named by its column of
// CadEmpresas ("AliquotaPIS"); empty when the string has no such field.
std::string CampoEmpresaPorColuna(std::string_view coluna);

}  // namespace quinvo::sales
