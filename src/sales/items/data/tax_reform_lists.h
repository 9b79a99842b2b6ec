#pragma once
// The reference lists of the tax-reform item dialogs (main database): the
// IBS/CBS situation codes, the classifications of the version in force valid
// for the NF-e, and the IBS/CBS defaults of an NCM.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::sales {

struct OpcaoCSTIBSCBS {
  int ID = 0;
  std::string CST;
  std::string texto;  // "code - description"
};
// Before the first download (no row) the published codes, with ID 0.
std::vector<OpcaoCSTIBSCBS> LeListaCSTIBSCBS(db::Connection& banco);

struct OpcaoClassTrib {
  int ID = 0;
  std::string cClassTrib;
  std::string indEstornoCred;
  std::string texto;  // "code - CST description - name"
  std::string pRedIBS, pRedCBS;  // the reductions of the classification, as stored
};
// With no version in force (or no row of it) the general classification
// "000001", with ID 0.
std::vector<OpcaoClassTrib> LeListaClassTrib(db::Connection& banco);

struct PadraoIBSCBSNCM {
  int IDTabIBSCBS = 0;
  int IDTabcClassTrib = 0;
  double AliquotaIBSUF = 0, AliquotaIBSMun = 0, AliquotaCBS = 0;
};
// The first TabelaTIPIIBSCBS row of the NCM (punctuation removed); nullopt
// when the NCM or its row is missing.
std::optional<PadraoIBSCBSNCM> LePadraoIBSCBSNCM(db::Connection& banco, const std::string& ncm);

// The presumed-credit codes of the version in force, by ID.
struct OpcaoCredPres {
  int ID = 0;
  std::string cCredPres;
  std::string texto;  // "code - description - LC 214/2025"
  std::string AliquotaCBS, AliquotaIBS;  // texts as stored
};
std::vector<OpcaoCredPres> LeListaCredPres(db::Connection& banco);

struct PadraoCredPresNCM {
  int IDTabCredPres = 0;
  double PerCredPresIBS = 0, PerCredPresCBS = 0;
};
// The first TabelaTIPICredPres row of the NCM; nullopt when none.
std::optional<PadraoCredPresNCM> LePadraoCredPresNCM(db::Connection& banco, const std::string& ncm);

}  // namespace quinvo::sales
