#pragma once
// The rows kept beside a company: its national NFS-e settings, its IBS/CBS
// regime under the Simples Nacional, its secondary CNAE codes, its Simples
// Nacional credit rates and the installation's extra addresses. A company
// code below 1 (a new company not stored yet) writes nothing.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::registries {

// Column name -> text as shown (rates "0.00"); absent when null.
using LinhaTexto = std::map<std::string, std::string>;

// ---- National NFS-e (CadEmpresasNFSeNacional, one row per company) ----

// The columns the national NFS-e form edits, in the form's order.
const std::vector<std::string>& ColunasNFSeNacional();
// The company's row (rates "0.00", VersaoNFSe as stored); none without one.
std::optional<LinhaTexto> LeNFSeNacional(db::Connection& conn, int cod_empresa);
// Updates the company's row or inserts it; VersaoNFSe takes the first four
// characters of its text, rates parse with the decimal comma (empty: null)
// and a rate that is not a number stops the store with nothing written.
// False (nothing written) for a company not stored yet.
bool GravaNFSeNacional(db::Connection& conn, int cod_empresa, const LinhaTexto& campos);

// ---- IBS/CBS regime of a Simples Nacional company ----

struct RegimeIBSCBSSN {
  std::string Modalidade;  // "D" / "R"
  std::string TipoRegime;  // "1" to "4"
  double AliqEfetivaIBS = 0, AliqEfetivaCBS = 0;
};
std::optional<RegimeIBSCBSSN> LeRegimeIBSCBSSN(db::Connection& conn, int cod_empresa);
// Updates or inserts the company's row; the rates are the typed texts (0
// when empty or not a number). Modalidade and TipoRegime take the first
// character of their choices.
bool GravaRegimeIBSCBSSN(db::Connection& conn, int cod_empresa, const std::string& modalidade,
                         const std::string& tipo_regime, const std::string& aliq_ibs, const std::string& aliq_cbs);

// ---- Secondary CNAE codes ----

struct CNAESecundario {
  std::string CNAE, ISSRetidoTomador, CalcularDeducao, CodigoServico;
  std::optional<double> AliquotaCodServNFSe;
};
std::vector<CNAESecundario> CNAEsSecundarios(db::Connection& conn, int cod_empresa);
// Adds a row when CNAE, retention, deductions and service code are filled
// (the rate may be empty; one that is not a number throws). False when
// nothing was added.
bool AdicionaCNAESecundario(db::Connection& conn, int cod_empresa, const std::string& cnae,
                            const std::string& iss_retido, const std::string& calcular_deducao,
                            const std::string& cod_servico, const std::string& aliquota);
// A cell of the grid typed in place: the one row equal to `antes` takes
// `depois` (the rows have no key of their own), in one transaction. A rate
// that is not a number throws and nothing changes.
void AlteraCNAESecundario(db::Connection& conn, int cod_empresa, const CNAESecundario& antes,
                          const CNAESecundario& depois);
// Deletes one row equal to `linha` (the rows have no key of their own).
void ExcluiCNAESecundario(db::Connection& conn, int cod_empresa, const CNAESecundario& linha);

// ---- Extra addresses (CadEmpresasEndExt: one row for the installation) ----

// The fourteen columns, billing then delivery.
const std::vector<std::string>& ColunasEnderecosExtras();
LinhaTexto LeEnderecosExtras(db::Connection& conn);
// Writes the first row (inserting it into an empty table). Texts longer than
// their column are refused by the database, nothing written.
void GravaEnderecosExtras(db::Connection& conn, const LinhaTexto& campos);

// ---- Simples Nacional credit ----

struct CredSNCFOP {
  int ID = 0;
  std::string CFOP;
  double AliquotaCredSN = 0;
};
std::vector<CredSNCFOP> CredSNPorCFOP(db::Connection& conn, int cod_empresa);
// Adds the pair when the CFOP is filled and the rate reads as a number above
// 0 (text that is not a number counts as 0). False when nothing was added.
bool AdicionaCredSNCFOP(db::Connection& conn, int cod_empresa, const std::string& cfop, const std::string& aliquota);
// A cell of the grid edited in place ("CFOP" or "AliquotaCredSN"); a rate
// that is not a number throws.
void AlteraCredSNCFOP(db::Connection& conn, int id, const std::string& coluna, const std::string& texto);
void ExcluiCredSNCFOP(db::Connection& conn, int id);
// The fixed rate typed (0 when empty or not a number) is written into the
// company row when it differs from the stored one. True when written.
bool GravaAliquotaCredSNFixa(db::Connection& conn, int cod_empresa, const std::string& texto);
double AliquotaCredSNFixa(db::Connection& conn, int cod_empresa);

// "0.00" with the decimal comma.
std::string Taxa2(double v);

}  // namespace quinvo::registries
