#pragma once
// The tax-reform (IBS/CBS/IS) groups of a sale item in the work tables: at
// most one row per item and group, keyed by the item's NumeroLanc, CodGrupo
// and CodProduto. A numeric field is stored only when it reads as a number
// above zero, a text only when it is not blank; a group whose value columns
// all end up empty leaves no row, neither in the work table nor among the
// stored rows of the sale.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::sales {

struct ChaveItemRT {
  int NumeroLanc = 0;
  std::string CodGrupo;
  std::string CodProduto;
  std::string NumVendaItem;  // "number|..." of a stored sale, else empty
};

// One work table of the groups and the columns its empty test looks at
// (empty for VendasItensIBSCBS, which stays while the item has its codes).
struct GrupoRT {
  const char* tabela;
  std::vector<const char*> campos_vazio;
};
// VendasItensIS, VendasItensIBSCBS, VendasItensCredPresOper,
// VendasItensCredPresIBS, VendasItensCredPresCBS, VendasItensCompraGov,
// VendasItensTransfCred, VendasItensCredPresIBSZFM.
const std::vector<GrupoRT>& GruposRT();
// Raises for a table that is not one of the groups.
const GrupoRT& GrupoRTDe(std::string_view tabela);

// The values a dialog stores: a number above zero, else NULL; a text that
// is not blank, else NULL.
db::Value NumeroRT(std::string_view texto);
db::Value TextoRT(std::string_view texto);

// True when every value counts as empty: NULL or blank text.
bool CamposVazios(const std::vector<db::Value>& valores);

// Field 1 of NumVendaItem as a whole number; 0 when missing or not one.
int NumeroVendaDoItem(std::string_view num_venda_item);

using CamposRT = std::vector<std::pair<std::string, db::Value>>;

enum class GravacaoRT { kGravado, kRemovido };

// Writes the group's columns on the item's row (appended when missing), then
// applies the empty-group rule. The work table changes in one transaction.
// A group found empty is also deleted among the stored rows on `banco` (when
// given), for the sale number of the item (for VendasItensCompraGov the sale
// being continued, `numero_venda_em_aberto`, when it is 1 or more).
GravacaoRT GravaGrupoRT(db::Connection& work, db::Connection* banco, const GrupoRT& grupo, const ChaveItemRT& chave,
                        const CamposRT& campos, int numero_venda_em_aberto = 0);

// Deletes the item's row of the group among the stored rows of its sale;
// nothing for an item of no stored sale (number 0). The government-purchase
// row is the continued sale's (`numero_venda_em_aberto`) when that is 1 or
// more: every caller passes the sale in progress's number.
void ExcluiGrupoRTGravado(db::Connection& banco, const GrupoRT& grupo, const ChaveItemRT& chave,
                          int numero_venda_em_aberto);

// Deletes the item's row of the group in the work table (the stored rows
// stay for the posting to replace).
void ApagaGrupoRT(db::Connection& work, const GrupoRT& grupo, const ChaveItemRT& chave);

// Copies the item's rows of every group to another item key (a split
// item), in one transaction; rows the new key already has are replaced.
void CopiaGruposRT(db::Connection& work, const ChaveItemRT& de, const ChaveItemRT& para);

// The item's row of the group, column by column (empty when there is none).
CamposRT LeGrupoRT(db::Connection& work, const GrupoRT& grupo, const ChaveItemRT& chave);

}  // namespace quinvo::sales
