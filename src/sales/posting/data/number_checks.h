#pragma once
// The invoice-number checks run before an NF-e is built: a number already
// held by a stored sale of the company stops the build; a counter that lags
// behind the last document stored is pointed out.
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace quinvo::vendas {

// The "salto na numeração" message when `numero` is already the NF-e number
// of a stored sale of the company; nullopt when the number is free. The last
// number it names is read from the sale with the highest NF-e number: its
// NumeroNF under homologation (`ambiente` empty or "2 - HOMOLOGAÇÃO"), its
// NumeroNFe under "1 - PRODUÇÃO". Any other environment gives an empty text:
// the number is in use, but there is nothing to show.
std::optional<std::string> NumeroNFeEmUso(db::Connection& c, int cod_empresa, std::string_view numero,
                                          std::string_view ambiente);

// The "intervalo na numeração" message when the company's counter differs
// from the last document of the movement stored; nullopt otherwise.
std::optional<std::string> ConferirContadorNF(db::Connection& c, int cod_empresa, bool recibo, std::string_view movimento);

}  // namespace quinvo::vendas
