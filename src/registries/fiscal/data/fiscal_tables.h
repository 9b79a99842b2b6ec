#pragma once
// The firm's fiscal tables: natures of operation (CFOP), decrees, the ICMS
// rates between states and the NCM table with its CEST, IVA and tax-reform
// rows. Each store, deletion and import line runs in one transaction.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/exception.h"
#include "platform/db/connection.h"

namespace quinvo::registries {

// A check failed; nothing was stored. The message is the one the form shows.
class RegistroFiscalRecusado : public Exception {
 public:
  using Exception::Exception;
};

// ---- natures of operation ------------------------------------------------

// The operation kind of a CFOP by its first digit: "E", "EX", "SDE", "SFE"
// or "" (an import gives no kind to foreign operations).
std::string TipoOperacaoCFOP(std::string_view cfop, bool importado);

// Adds a nature; refuses empty fields ("É necessário preencher todos os
// campos!") and a description and CFOP both already stored.
void GravaNatOperacao(db::Connection& conn, const std::string& cfop, const std::string& descricao);

// Rows 2 to the end of the block around A1: column 1 the CFOP, column 2 the
// description; rows already stored are skipped. The rows added.
// `progresso` (row done, rows of the sheet) is told before each data row.
int ImportaNatOperacao(db::Connection& conn, const std::filesystem::path& arquivo,
                       const std::function<void(int, int)>& progresso = {});

// ---- decrees ---------------------------------------------------------------

// Stores a decree: `idpk` 0 adds a row, else that row is overwritten. Its
// IDPK. Refuses an empty text ("É necessário digitar um decreto!").
int GravaDecreto(db::Connection& conn, int idpk, const std::string& decreto, bool exibir_todas);
void ExcluiDecreto(db::Connection& conn, int idpk);

// ---- ICMS per state --------------------------------------------------------

// The 27 rate columns in the order of the file's fields (AC ... TO).
extern const char* const kColunasICMSUF[27];

// Lines of 28 fields separated by ";": the state of origin, then the rates
// towards AC ... TO (regional numbers). A line with an empty state is
// skipped; a known state (any case) is updated. A rate that is not a number
// stops the import with the conversion error; the lines before it stay.
// The lines stored.
int ImportaICMSUF(db::Connection& conn, const std::filesystem::path& arquivo);

// ---- NCM -------------------------------------------------------------------

struct NovaNCM {
  std::string NCM, AliquotaIPI, CEST, DescricaoCEST, Relevante;
};
// Adds an NCM (with its CEST when given: description upper-cased, relevance
// "N" when not chosen). Refuses an empty NCM ("É necessário preencher a
// NCM!") and a stored one ("Já existe uma NCM com este código cadastrada!"),
// then converts the IPI rate (its conversion error stops it) and stores the
// NCM; then, with a CEST, takes the description from `descricao_cest` (given
// the stored NCM's IDPK) when given and stores the CEST.
// The new row's IDPK.
int GravaNCM(db::Connection& conn, NovaNCM ncm, const std::function<std::string(int)>& descricao_cest = {});
// Deletes the NCM with its IVA, CEST and IBS/CBS rows; its presumed-credit
// row stays.
void ExcluiNCM(db::Connection& conn, int idpk);

struct CSTIBSCBS {
  int IDTabIBSCBS = 0;
  std::string CST;
  int IDTabcClassTrib = 0;
  std::string cClassTrib;
  std::string AliquotaIBSUF, AliquotaIBSMun, AliquotaCBS;  // regional numbers; not > 0 stores null
};
// Writes the NCM's one IBS/CBS row; refuses missing choices or rates with
// "É necessário preencher todos os campos referente ao IBS e CBS!".
void GravaCSTIBSCBS(db::Connection& conn, int idpk_ncm, const CSTIBSCBS& cst);

struct CredPresNCM {
  int IDTabCredPres = 0;
  std::string PerCredPresIBS, PerCredPresCBS;  // regional numbers; not > 0 stores null
};
// Writes the NCM's one presumed-credit row; refuses a missing choice with
// "É necessário preencher todos os campos referente ao Crédito Presumido!".
void GravaCredPresNCM(db::Connection& conn, int idpk_ncm, const CredPresNCM& cred);
// Remove the NCM's IBS/CBS row or its presumed-credit row; false when it had
// none.
bool ExcluiCSTIBSCBS(db::Connection& conn, int idpk_ncm);
bool ExcluiCredPresNCM(db::Connection& conn, int idpk_ncm);

}  // namespace quinvo::registries
