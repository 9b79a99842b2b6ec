#pragma once
// The company settings string: the chosen company's row of CadEmpresas
// joined by "|" in a fixed order (116 fields, 114 on a database without the
// column NovaEscalaImpNFe), held in TextoEmpresa (core/system/globals.h) and
// read everywhere by field number with ExtraiCampo. Loading it also applies
// the switch of the tax reform.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/dataset.h"

namespace quinvo {

// The loaded company's EmitirNFReformaTrib, "SIM" when the reform applies.
inline std::string EmpresaEmitirNFReformaTrib;
// "SIM" when the tax-reform groups are in force; the sales customization
// loader sets it too, and whichever runs last decides.
inline std::string ReformaTributariaVigente;

// Loads the company into TextoEmpresa: "Padrao" the default company
// (Padrao = "S"), "CodEmpresa" the one whose code is CodEmpresaAtual, any
// other text the first one; a company not found gives the lowest code. With
// no company TextoEmpresa keeps its value. Database errors propagate.
void CarregaDadosEmpresa(std::string_view Modo);
// The same on a given day (the reform rule depends on the date).
void CarregaDadosEmpresa(std::string_view Modo, const Date& hoje);

// Takes the loaded company as the one in use, as the start-up does after
// loading it: CodEmpresaAtual from field 1 of TextoEmpresa, CRTEmpresa from
// field 41 (CRTDoRegime). A code that is not a number raises.
void AdotaEmpresaCarregada();

// ---- the layout of the string ----------------------------------------------

enum class FormaCampoEmpresa {
  Texto,     // the column's text as stored; NULL gives an empty field
  Aliquota,  // "0.00": two decimals, decimal comma, no thousands; NULL gives 0,00
  Vazio,     // always empty
};

struct CampoEmpresa {
  int numero;               // from 1
  std::string_view coluna;  // column of CadEmpresas; empty for Vazio
  FormaCampoEmpresa forma;
};

// The 116 fields in their order.
const std::vector<CampoEmpresa>& CamposTextoEmpresa();
// Fields of a string built without the print-scale columns.
inline constexpr int kCamposSemEscala = 114;
inline constexpr int kCamposComEscala = 116;

// Joins the current record of `linha` (a row of CadEmpresas) in the order
// above, `campos` fields long. A value holding "|" or starting with a double
// quote is written as a quoted field, so ExtraiCampo gives it back whole.
std::string MontaTextoEmpresa(const db::Dataset& linha, int campos);

// ---- company passwords ----------------------------------------------------
// SenhaCert and SenhaWSPref are stored sealed in the installation's secret
// box; the settings string carries them open. A value stored by an older
// version (clear text) reads as it is and is sealed the next time the company
// is stored.
inline constexpr std::string_view kColunasSenhaEmpresa[] = {"SenhaWSPref", "SenhaCert"};
bool ColunaSenhaEmpresa(std::string_view coluna);
std::string SelaSenhaEmpresa(std::string_view senha);     // "" stays ""
std::string AbreSenhaEmpresa(std::string_view guardada);  // "" when sealed with another key

// The tax-regime code: the first character of RegimeTributario as a number,
// 1 when it is not one.
int CRTDoRegime(std::string_view regime_tributario);

}  // namespace quinvo
