#pragma once
// The company record: storing the company form into CadEmpresas with its
// NF-e counter and logos, and the values a new company starts from.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <map>
#include <string>

#include "platform/base/exception.h"
#include "platform/db/connection.h"

namespace quinvo::registries {

class EmpresaRecusada : public Exception {
 public:
  using Exception::Exception;
};

// The form's boxes by the CadEmpresas column they edit, as typed (combo
// columns hold the item text). Columns absent from the map are not written.
// Special entries: "CertificadoDigital" holds the mode's item text,
// "TributarDifalSimples" "1 - SIM" / "2 - NÃO", "Padrao" "S" / "N" and
// "CSTPISCOFINS" the automatic CST as a number ("0" for none).
using CamposEmpresa = std::map<std::string, std::string>;

// Stores the company `cod` (0: a new one; its key comes from the insert and
// its NumeroNF row is set to 0). Integer boxes that are empty or not whole
// take their defaults; the IBS and CBS rates are rounded to two decimals (0
// when empty); other rates that are not numbers stop the store with nothing
// written. The passwords are stored sealed. Logo files that exist go into
// CadEmpresasLogo. Throws EmpresaRecusada "É necessário preencher a RAZÃO
// SOCIAL e CNPJ!". The company's code.
int GravaEmpresa(db::Connection& conn, int cod, const CamposEmpresa& campos);

// The same store of a company the form loaded with the change stamp
// `carregada` (its VersaoRegistro): throws core::RegistroAlterado, with
// nothing stored, when another station changed or deleted the company since.
struct EmpresaGravada {
  int CodEmpresa = 0;
  int64_t Versao = 0;  // the company's change stamp after this store
};
EmpresaGravada GravaEmpresa(db::Connection& conn, int cod, const CamposEmpresa& campos,
                            std::optional<int64_t> carregada);

// The columns a new company's form empties (the others keep the values of
// the company shown before).
const std::vector<std::string>& ColunasLimpasNovaEmpresa();

}  // namespace quinvo::registries
