#pragma once
// Dates of the fiscal texts: the zero date, building and taking apart
// date-times, formatting by pattern and the lenient date-text conversion of
// the readers. Date-times are dfe::TDateTime (local wall clock, milliseconds).
#include <string>
#include <string_view>

#include "dfe/states/date_time.h"

namespace quinvo::dfe::texto {

struct TPartesDataHora {
  int ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0, milissegundo = 0;
};

// 30/12/1899 00:00, the "no date" of the fiscal model.
TDateTime DataZero();
// The date part is 30/12/1899, or the value is the default TDateTime{}.
bool EhDataZero(TDateTime d);
// EConvertError for an impossible date or time.
TDateTime CriarDataHora(int ano, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0,
                        int milissegundo = 0);
TPartesDataHora PartesDataHora(TDateTime d);

// Pattern tokens: yyyy, yy, mm, dd, hh, nn, ss, zzz; everything else is copied.
std::string FormatarDataHora(TDateTime d, std::string_view formato);
// The same, "" for the zero date.
std::string FormatarDataHoraOuVazio(TDateTime d, std::string_view formato);

enum TOrdemData { odAnoMesDia, odDiaMesAno, odMesDiaAno };

// Lenient conversion: upper-cased and trimmed, month names to numbers, "Z"
// removed, the date before the first "T" (or blank) cut to ten characters
// with "-" read as "/", "yyyy/mm" and "mm/yyyy" completed with day 01, the
// fraction of a second and a UTC offset dropped; six digits are year and
// month, eight year, month and day. An empty text, "0" and dates holding
// "0000/" or "/0000" give the zero date. EConvertError when it does not read.
// `naOrdem`: the readers' form of it, which takes only "-" for "/" and reads
// a day- or month-first date in that order even when it begins with four
// digits (so "2024-03-05" read day first does not read).
TDateTime TextoParaDataHora(std::string_view texto, TOrdemData ordem = odAnoMesDia, bool naOrdem = false);
// By a pattern of the tokens above (positions taken from the pattern); an
// empty pattern uses the lenient conversion. "0" and empty give the zero date.
TDateTime TextoParaDataHoraFormato(std::string_view texto, std::string_view formato);

}  // namespace quinvo::dfe::texto
