#pragma once
// The sales settings text: 54 columns of the one row of Customizacao joined
// by "|", read everywhere by field number, and the clock-driven switch of the
// tax reform that loading it decides.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/dataset.h"

namespace quinvo::vendas {

inline std::string TextoCustomizacao;

inline constexpr int kCamposCustomizacao = 54;
// The columns of the text, field 1 first.
const std::vector<std::string_view>& ColunasCustomizacao();

// Field n (from 1) of TextoCustomizacao; empty before the first load.
std::string CampoCustomizacao(int n);

// The text from the current row of a dataset over Customizacao: texts
// without their trailing blanks (fields 39 to 47 trimmed both sides, control
// characters included), integers as digits, null as empty; a dataset with no
// row gives 54 empty fields. A missing column raises the dataset's error.
std::string MontaTextoCustomizacao(const db::Dataset& linha);

// "SIM" when the tax-reform data is due for the issuer's regime on `hoje`:
// CRT 3 from 01/01/2026, CRT 1 and 2 from 01/01/2027; "NÃO" otherwise (CRT 4
// never).
std::string ReformaTribVigentePorData(int crt, const Date& hoje);

// Rebuilds TextoCustomizacao from the open ZTbCustomizacao of MD_Tb, then
// sets ReformaTributariaVigente by the date and CRTEmpresa, and the decimals of the
// sale in progress (fields 24 to 26, 2 when empty or not a number). On an
// error both globals keep their values and the error propagates.
void CarregarCustomizacao();
void CarregarCustomizacao(const db::Dataset& linha, const Date& hoje);
// The same, opening ZTbCustomizacao just before and closing it just after,
// as the sales entry, the order status list and the invoice register load
// the settings (nothing when MD_Tb does not exist).
void AbrirECarregarCustomizacao();

// Decimal places read from a settings field: the number, or `padrao` when
// the field is empty or not a number.
int CasasDecimais(std::string_view campo, int padrao = 2);

}  // namespace quinvo::vendas
