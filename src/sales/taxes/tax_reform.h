#pragma once
// Amounts of the IBS (state and municipal) and of the CBS of a sale item, the
// effective rate stored with a group, and the default rates a new item starts
// with, which change on 01/01/2027.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/datetime.h"
#include "platform/base/decimal_number.h"

namespace quinvo::sales {

struct TValoresTributoRT {
  DecimalNumber Valor;             // the tax value
  DecimalNumber ValorDiferimento;  // the deferred share of Valor
};

// Every operand is a four-decimal amount; each product is formed exactly and
// rounded once to 0,0001, a tie going to the even digit. The three taxes
// compute alike.
TValoresTributoRT CalculaValorIBSUF(const DecimalNumber& BaseCalculo, const DecimalNumber& Aliquota,
                                    const DecimalNumber& PercDiferimento, const DecimalNumber& PercReducaoAliquota,
                                    const DecimalNumber& PercReducaoAdicional);
TValoresTributoRT CalculaValorIBSMun(const DecimalNumber& BaseCalculo, const DecimalNumber& Aliquota,
                                     const DecimalNumber& PercDiferimento, const DecimalNumber& PercReducaoAliquota,
                                     const DecimalNumber& PercReducaoAdicional);
TValoresTributoRT CalculaValorCBS(const DecimalNumber& BaseCalculo, const DecimalNumber& Aliquota,
                                  const DecimalNumber& PercDiferimento, const DecimalNumber& PercReducaoAliquota,
                                  const DecimalNumber& PercReducaoAdicional);

// The effective rate column of a group: rate × (1 − reduction/100),
// unrounded, only when the reduction is above zero (else the column is NULL).
std::optional<DecimalNumber> AliquotaEfetivaGrupo(const DecimalNumber& aliquota, const DecimalNumber& reducao);

// A dialog box's text as the number it reads as: trimmed, and a decimal
// separator typed last after a digit ("2," on the way to "2,5") dropped, so
// it reads as the whole number before it.
std::string TextoNumericoRT(std::string_view text);

// A numeric field of a group is stored only when its text reads as a number
// above zero; anything else is stored as NULL.
std::optional<DecimalNumber> ValorArmazenadoRT(std::string_view text);

// The rate texts a dialog starts with, before stored or NCM values apply.
struct AliquotasPadraoRT {
  std::string ibs_uf;
  std::string ibs_mun;
  std::string cbs;
};
using Relogio = std::function<Date()>;
AliquotasPadraoRT AliquotasPadraoPorData(const Date& hoje);
AliquotasPadraoRT AliquotasPadrao(const Relogio& hoje = [] { return Date::Today(); });

}  // namespace quinvo::sales
