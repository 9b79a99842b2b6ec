// What the pieces of the purchase order form share. Not for other modules.
#pragma once

#include <exception>
#include <string>

#include "core/data/md.h"
#include "core/text/number_text.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/ui/stdctrls.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases::ped_compras1_internal {

inline constexpr const char* kOrdemDescricao = "DESCRIÇÃO DO PRODUTO";
inline constexpr const char* kSemFornecedor = "É necessário selecionar um fornecedor!\r\n\r\nPressione a tecla F2";

inline std::string Dinheiro(double v) { return number::FixedDecimal(v, 2, ','); }

// 0 when the box holds no number.
inline double Valor(const ui::TEdit* e) {
  double v = 0;
  return text::ParseNumero(text::Trim(e->Text()), v) ? v : 0;
}
// A box that must hold a number: the conversion error names the field.
inline double Numero(const ui::TEdit* e, const std::string& campo) {
  const std::string t = text::Trim(e->Text());
  return t.empty() ? 0 : convert::ParseFloat(t, campo);
}

// A typed order number as the tables hold it; one past their range is no
// order's (0).
inline int NumeroDePedido(int64_t n) { return n > 0 && n <= 2147483647 ? static_cast<int>(n) : 0; }

inline db::Connection& Conexao() { return *MD->ZConnection1; }

// A decimals setting: an emptied setting counts as none; 4 without a
// settings row. A failed read reaches the caller as the database's error.
inline int Casas(const char* coluna) {
  namespace sql = registries::sql;
  auto r = sql::First(Conexao(), std::string("SELECT ") + coluna + " FROM Customizacao");
  if (r) return (*r)[0].IsNull() ? 0 : sql::Int((*r)[0]);
  return 4;
}

}  // namespace quinvo::purchases::ped_compras1_internal
