#pragma once
// Number texts of the printed documents: Brazilian separators ("," decimal,
// "." thousands) whatever the machine's locale.
#include <string>
#include <string_view>

#include "dfe/states/date_time.h"

namespace quinvo::prints {

// The picture for N decimals: "0" below 1, else ",0." and N zeros.
std::string MascaraDecimais(int N);

// Formats with a picture: "," anywhere switches on grouping by three, "0" is
// a mandatory digit, "#" an optional one, the digits after "." give the
// decimals (rounded half away from zero, optional ones dropped when zero).
// Text outside the digits (plain or quoted) is kept; a ";" ends the picture.
std::string FormatarComMascara(double Valor, const std::string& Mascara);

// The shortest decimal text of a value (15 significant digits) with ","
// as decimal separator and no grouping: 3 -> "3", -1.5 -> "-1,5".
std::string NumeroSimples(double Valor);

// The machine's regional settings (the process's locale), for the texts
// that are written the way the machine's own programs show them.
std::string SeparadorDecimalMaquina();
std::string SeparadorMilharMaquina();
// The separator of the machine's short date format ("/" when it has none).
std::string SeparadorDataMaquina();
// The shortest decimal text of a value with the machine's decimal separator.
std::string NumeroMaquina(double Valor);
// A number typed the way the machine writes it (its decimal and thousands
// separators) as the Brazilian text convert::ParseFloat reads: "1,234.5"
// becomes "1.234,5" on an American machine; unchanged on a Brazilian one. A
// ',' or '.' that is neither of the machine's separators is kept as typed
// and ends up refused by the reading, as the machine's own programs do.
std::string TextoNumeroDaMaquina(std::string_view Texto);
// A picture's text (FormatarComMascara) with the machine's thousands and
// decimal separators in place of "." and ",": 1234.5 with ",0.00" reads
// "1,234.50" on an American machine.
std::string FormatarComMascaraMaquina(double Valor, const std::string& Mascara);
// "000,000,000" with the machine's thousands separator: 123 -> "000.000.123"
// on a Brazilian machine.
std::string NumeroDocumentoMaquina(int Numero);
// The date in the machine's short date format; with the time (hours,
// minutes and seconds) unless it is midnight.
std::string DataCurtaMaquina(dfe::TDateTime Data);
std::string DataHoraMaquina(dfe::TDateTime Data);
// The separator of the machine's time format (":" when it has none).
std::string SeparadorHoraMaquina();
// Two-digit day and month and four-digit year joined by the machine's date
// separator; with the time, two-digit hours, minutes and seconds joined by
// the machine's time separator after a blank.
std::string DataSeparadaMaquina(dfe::TDateTime Data);
std::string DataHoraSeparadaMaquina(dfe::TDateTime Data);
// The time of day of a date-time, empty when it has none (no date or
// midnight): in the machine's long time format, or as two-digit hours,
// minutes and seconds joined by the machine's time separator.
std::string HoraLongaMaquina(dfe::TDateTime Data);
std::string HoraSeparadaMaquina(dfe::TDateTime Data);

}  // namespace quinvo::prints
