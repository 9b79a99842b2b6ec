#pragma once
// The arithmetic of an employee's working day: the durations of a schedule
// block (lunch and worked time) and their texts. Durations are seconds; the
// database keeps them as a time of day holding the span.
#include <optional>
#include <string>

#include "platform/base/datetime.h"

namespace quinvo::employees {

struct BlocoHorario {
  std::optional<Time> entrada, saida, saida_almoco, retorno_almoco;
  bool Completo() const { return entrada && saida && saida_almoco && retorno_almoco; }
};

struct DuracoesBloco {
  long trabalhado = 0;  // seconds
  long almoco = 0;
};

// lunch = lunch end - lunch start; worked = exit - entry - lunch. A block
// with any time missing gives zeros.
DuracoesBloco CalculaBloco(const BlocoHorario& b);

// "08:30" for 30600 seconds (negative spans keep their sign: "-00:30").
std::string HorasMinutos(long segundos);

// The span as the time of day the database stores (08:00:00 for eight
// hours); a span outside one day wraps around it.
Time ComoHoraDoDia(long segundos);

}  // namespace quinvo::employees
