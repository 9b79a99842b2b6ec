#pragma once
// The texts of the invoice correction: amounts typed with the thousands
// dot and the decimal comma, the issue date, and which number a kind
// corrects.
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/datetime.h"

namespace quinvo::invoicing::registro {

// An amount of the correction: "1.234,56" -> 1234.56, "" -> an empty
// (null) value. A dot is only a thousands separator: "1234.56" (or any dot
// not followed by three digits before the comma) is refused, as is any
// text that is not a number.
struct ValorDigitado {
  bool valido = true;
  std::optional<double> valor;
};
ValorDigitado ValorCorrecao(std::string_view texto);

// "dd/mm/yyyy" of the date box; nothing when it is no valid date.
std::optional<Date> DataCorrecao(std::string_view texto);

// The kinds whose sale the correction finds: the NF-e number for "ENTRADA",
// "SAÍDA" and the empty kind, the NFS-e number for "SERVIÇO"; no rule for
// "CTE" and "RECIBO".
enum class NumeroCorrigido { Nenhum, NFe, NFSe };
NumeroCorrigido NumeroDoTipo(std::string_view tipo);

}  // namespace quinvo::invoicing::registro
