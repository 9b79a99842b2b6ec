#pragma once
// Formatting of a field value by its kind, shared by the writer base
// (TFiscXmlWriter::AddNode) and the text generator (TGerador::wCampo). Each
// of them keeps its own alerts and tag naming; this only gives the text.
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/base/exception.h"
#include "dfe/codes/fisc_variant.h"
#include "dfe/codes/field_kinds.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"

namespace quinvo::dfe::campo {

struct TCampoFormatado {
  std::string texto;
  bool vazio = false;            // nothing to write (an optional zero, a blank text, a zero date)
  bool naoNumerico = false;      // tcEsp holding something other than digits
  bool numero = false;           // decimal kind whose value reads as a number
  double valorDecimal = 0;       // that value (0 when it does not read)
  int casas = 0;                 // decimal places of the kind
  int casasOrigem = 0;           // decimals of the value's shortest fixed form
};

// A decimal kind widens min and max by one for the point, unless
// SuprimirDecimais; min > 0 pads numbers and numeric texts with zeros.
// Dates and times that do not convert raise as TFiscVariant does.
// Inlined into both field writers: the NF-e writer calls it for every field,
// and a call of its own costs more than the formatting of most fields.
[[gnu::always_inline]] inline TCampoFormatado Formatar(TFiscTipoCampo Tipo, const TFiscVariant& valor, int& min,
                                                       int& max, int ocorrencias, char DecimalChar,
                                                       bool SuprimirDecimais) {
  TCampoFormatado f;
  std::string& texto = f.texto;
  // Zeros on the left up to min, in place.
  auto comZeros = [&](std::string& s) {
    const std::size_t tamanho = min > 0 ? static_cast<std::size_t>(min) : 0;
    if (s.size() < tamanho) s.insert(0, tamanho - s.size(), '0');
  };
  // The value as text, trimmed; a text value is read in place.
  auto aparado = [&]() -> std::string {
    if (const std::string* t = valor.Texto()) return texto::TrimFisc(*t);
    return texto::TrimFisc(valor.AsString());
  };

  switch (Tipo) {
    case tcStr:
      texto = aparado();
      f.vazio = texto.empty();
      break;
    case tcStrOrig:
      texto = valor.AsString();
      f.vazio = texto.empty();
      break;
    case tcNumStr:
      texto = aparado();
      f.vazio = texto.empty();
      comZeros(texto);
      break;
    case tcEsp:
      texto = aparado();
      f.vazio = texto.empty();
      f.naoNumerico = !texto::SomenteDigitos(texto);
      break;
    case tcInt:
    case tcInt64: {
      long long v = 0;
      // A whole number is taken as it is, without its text read back.
      const bool inteiro = valor.Tipo() == TFiscVariant::vtInteiro || valor.Tipo() == TFiscVariant::vtInt64;
      if (inteiro) v = valor.AsInt64();
      bool ok = (inteiro || texto::LerInteiro(aparado(), v)) &&
                (Tipo == tcInt64 || (v >= INT32_MIN && v <= INT32_MAX));
      texto = ok ? std::to_string(v) : std::string("0");
      comZeros(texto);
      f.vazio = (!ok || v == 0) && ocorrencias == 0;
      break;
    }
    case tcDe1:
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe5:
    case tcDe6:
    case tcDe7:
    case tcDe8:
    case tcDe10: {
      f.casas = CasasDecimais(Tipo);
      if (!SuprimirDecimais) {
        ++min;
        ++max;
      }
      double v = 0;
      f.numero = true;
      try {
        v = valor.AsDouble();
      } catch (const EConvertError&) {
        f.numero = false;
        v = 0;
      }
      f.valorDecimal = v;
      texto = texto::FormatarDecimalContando(v, f.casas, DecimalChar, f.casasOrigem);
      // A value that is no number at all is written as the zero of two places.
      if (!f.numero) texto = std::string("0") + DecimalChar + "00";
      if (SuprimirDecimais && v == static_cast<double>(static_cast<long long>(v)))
        texto = std::to_string(static_cast<long long>(v));
      comZeros(texto);
      f.vazio = v == 0 && ocorrencias == 0;
      break;
    }
    case tcDat:
    case tcDatCFe:
    case tcDatVcto:
    case tcDatUSA:
    case tcDatBol: {
      TDateTime d = valor.AsDateTime();
      f.vazio = texto::EhDataZero(d);
      if (!f.vazio) {
        static constexpr std::string_view kFormato[] = {"yyyy-mm-dd", "yyyymmdd", "dd/mm/yyyy", "mm/dd/yyyy",
                                                        "ddmmyyyy"};
        int i = Tipo == tcDat ? 0 : Tipo == tcDatCFe ? 1 : Tipo == tcDatVcto ? 2 : Tipo == tcDatUSA ? 3 : 4;
        texto = texto::FormatarDataHora(d, kFormato[i]);
      }
      break;
    }
    case tcDatHor:
    case tcDatHorCFe: {
      TDateTime d = valor.AsDateTime();
      f.vazio = texto::EhDataZero(d);
      if (!f.vazio) texto = texto::FormatarDataHora(d, Tipo == tcDatHor ? "yyyy-mm-ddThh:nn:ss" : "yyyymmddhhnnss");
      break;
    }
    case tcHor:
    case tcHorCFe: {
      TDateTime d = valor.AsDateTime();
      texto::TPartesDataHora p = texto::PartesDataHora(d);
      f.vazio = p.hora == 0 && p.minuto == 0 && p.segundo == 0;
      texto = texto::FormatarDataHora(d, Tipo == tcHor ? "hh:nn:ss" : "hhnnss");
      break;
    }
    case tcBool:
    case tcBoolStr:
      texto = valor.AsBoolean() ? "true" : "false";
      f.vazio = false;
      break;
  }
  return f;
}

}  // namespace quinvo::dfe::campo
