#include "dfe/text/date_time_text.h"

#include <cctype>
#include <optional>

#include "dfe/base/exception.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/convert.h"
#include "platform/base/datetime.h"
#include "platform/base/text.h"

namespace quinvo::dfe::texto {

using namespace std::chrono;

namespace {

constexpr local_days kDiaZero{year{1899} / December / 30};

[[noreturn]] void Falha(std::string_view texto) {
  throw EConvertError("'" + std::string(texto) + "' não é uma data e hora válida");
}

int LerParte(std::string_view s, std::string_view original) {
  std::string t = TrimFisc(s);
  if (t.empty()) Falha(original);
  int v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') Falha(original);
    v = v * 10 + (c - '0');
    if (v > 100000) Falha(original);
  }
  return v;
}

struct TMes {
  std::string_view nome;
  int numero;
};

// Longer names first so that "MARCO" wins over "MAR".
constexpr TMes kMeses[] = {
    {"JANEIRO", 1}, {"FEVEREIRO", 2}, {"MARÇO", 3}, {"MARCO", 3}, {"ABRIL", 4},  {"MAIO", 5},
    {"JUNHO", 6},   {"JULHO", 7},     {"AGOSTO", 8}, {"SETEMBRO", 9}, {"OUTUBRO", 10},
    {"NOVEMBRO", 11}, {"DEZEMBRO", 12}, {"JAN", 1}, {"FEV", 2}, {"MAR", 3}, {"ABR", 4},
    {"MAI", 5},     {"JUN", 6},       {"JUL", 7},   {"AGO", 8}, {"SET", 9}, {"OUT", 10},
    {"NOV", 11},    {"DEZ", 12},
};

// The plain ISO texts the documents carry ("2026-03-10", "2026-03-10T10:20:30",
// with a fraction, "Z" or a UTC offset), read directly; the value is the one
// the general reading below gives (fraction and offset dropped). Anything
// else, an impossible date included, is left to the general reading.
std::optional<TDateTime> IsoDireto(std::string_view s) {
  if (s.size() < 10 || s[4] != '-' || s[7] != '-' || s.find(',') != std::string_view::npos) return std::nullopt;
  std::string semZ;
  if (s.find('Z') != std::string_view::npos) {
    semZ = text::ReplaceAll(s, "Z", "");
    s = semZ;
  }
  // The general reading cuts the date at the first "T", else at a blank.
  if (s.size() > 10 && s[10] != 'T' && (s[10] != ' ' || s.find('T') != std::string_view::npos)) return std::nullopt;
  // The offset starts at the first sign after the date.
  const std::size_t sinal = s.size() > 10 ? s.find_first_of("+-", 11) : std::string_view::npos;
  if (sinal != std::string_view::npos) s = s.substr(0, sinal);
  const std::optional<quinvo::DateTime> v = convert::TryParseIsoDateTime(s);
  if (!v) return std::nullopt;
  return std::chrono::floor<std::chrono::seconds>(*v);  // whole seconds, as the document carries them
}

}  // namespace

TDateTime DataZero() { return TDateTime{kDiaZero}; }

bool EhDataZero(TDateTime d) {
  return floor<days>(d) == kDiaZero || d == TDateTime{};
}

TDateTime CriarDataHora(int ano, int mes, int dia, int hora, int minuto, int segundo, int ms) {
  if (!quinvo::Date{ano, mes, dia}.Valid())
    throw EConvertError("Data inválida: " + std::to_string(dia) + "/" + std::to_string(mes) + "/" +
                        std::to_string(ano));
  if (!quinvo::Time{hora, minuto, segundo, ms}.Valid())
    throw EConvertError("Hora inválida: " + std::to_string(hora) + ":" + std::to_string(minuto) + ":" +
                        std::to_string(segundo));
  return EncodeDateTime(ano, mes, dia, hora, minuto, segundo, ms);
}

TPartesDataHora PartesDataHora(TDateTime d) {
  const TDateTimeParts p = DecodeDateTime(d);
  return TPartesDataHora{p.year, p.month, p.day, p.hour, p.minute, p.second, p.msec};
}

std::string FormatarDataHora(TDateTime d, std::string_view f) { return FormatDateTimePattern(d, f); }
std::string FormatarDataHoraOuVazio(TDateTime d, std::string_view f) {
  return EhDataZero(d) ? std::string() : FormatarDataHora(d, f);
}

TDateTime TextoParaDataHora(std::string_view original, TOrdemData ordem, bool naOrdem) {
  std::string s = text::UpperAscii(text::TrimView(original));
  if (s.find("ç") != std::string::npos) s = text::ReplaceAll(s, "ç", "Ç");
  if (s.empty() || s == "0") return DataZero();
  if (!naOrdem || ordem == odAnoMesDia)
    if (auto iso = IsoDireto(s)) return *iso;
  for (const auto& m : kMeses) {
    if (s.find(m.nome) == std::string::npos) continue;
    const char numero[2] = {static_cast<char>('0' + m.numero / 10), static_cast<char>('0' + m.numero % 10)};
    s = text::ReplaceAll(s, m.nome, std::string_view(numero, 2));
  }
  if (s.find('Z') != std::string::npos) s = text::ReplaceAll(s, "Z", "");

  std::string data, hora;
  std::size_t sep = s.find('T');
  if (sep == std::string::npos) sep = s.find(' ');
  if (sep == std::string::npos) {
    data = s;
  } else {
    data = s.substr(0, sep);
    hora = TrimFisc(s.substr(sep + 1));
  }
  if (data.size() > 10) data.resize(10);
  for (auto& c : data)
    if (c == '-' || (c == '.' && !naOrdem)) c = '/';
  if (data.find("0000/") != std::string::npos || data.find("/0000") != std::string::npos)
    return DataZero();

  int a = 0, m = 0, d = 0;
  if (data.find('/') == std::string::npos) {
    if (!SomenteDigitos(data)) Falha(original);
    if (data.size() == 6) {
      a = LerParte(data.substr(0, 4), original);
      m = LerParte(data.substr(4, 2), original);
      d = 1;
    } else if (data.size() == 8) {
      a = LerParte(data.substr(0, 4), original);
      m = LerParte(data.substr(4, 2), original);
      d = LerParte(data.substr(6, 2), original);
    } else {
      Falha(original);
    }
  } else {
    if (data.size() == 7) {
      if (data[4] == '/')
        data += "/01";
      else
        data = "01/" + data;
      if (ordem == odMesDiaAno && data.size() == 10 && data[2] == '/') {
        // "01/mm/yyyy" read as month first would swap: keep day 01 in place.
        data = data.substr(3, 2) + "/01/" + data.substr(6);
      }
    }
    std::string p[3];
    int n = 0;
    for (char c : data) {
      if (c == '/') {
        if (++n > 2) Falha(original);
      } else {
        p[n] += c;
      }
    }
    if (n != 2) Falha(original);
    const bool comecaPeloAno = p[0].size() == 4 && (!naOrdem || ordem == odAnoMesDia);
    if (comecaPeloAno) {
      a = LerParte(p[0], original);
      m = LerParte(p[1], original);
      d = LerParte(p[2], original);
    } else if (ordem == odMesDiaAno) {
      m = LerParte(p[0], original);
      d = LerParte(p[1], original);
      a = LerParte(p[2], original);
    } else {
      d = LerParte(p[0], original);
      m = LerParte(p[1], original);
      a = LerParte(p[2], original);
    }
    if (!comecaPeloAno && p[2].size() <= 2) a += 2000;
  }

  int h = 0, mi = 0, se = 0;
  if (!hora.empty()) {
    // Drop a UTC offset and the fraction of a second.
    std::size_t fim = hora.find_first_of("+-");
    if (fim != std::string::npos) hora.resize(fim);
    if (auto pf = hora.find('.'); pf != std::string::npos) hora.resize(pf);
    std::string q[3];
    int n = 0;
    for (char c : hora) {
      if (c == ':') {
        if (++n > 2) Falha(original);
      } else {
        q[n] += c;
      }
    }
    h = LerParte(q[0], original);
    if (n >= 1) mi = LerParte(q[1], original);
    if (n >= 2) se = LerParte(q[2], original);
  }
  try {
    return CriarDataHora(a, m, d, h, mi, se);
  } catch (const EConvertError&) {
    Falha(original);
  }
}

TDateTime TextoParaDataHoraFormato(std::string_view texto, std::string_view f) {
  std::string s = TrimFisc(texto);
  if (s.empty() || s == "0") return DataZero();
  if (f.empty()) return TextoParaDataHora(s);
  int a = 1899, m = 12, d = 30, h = 0, mi = 0, se = 0, ms = 0;
  bool temData = false;
  for (std::size_t i = 0; i < f.size();) {
    auto tem = [&](std::string_view tok) { return f.compare(i, tok.size(), tok) == 0; };
    auto parte = [&](std::size_t n) {
      if (i + n > s.size()) Falha(texto);
      return LerParte(std::string_view(s).substr(i, n), texto);
    };
    if (tem("yyyy")) {
      a = parte(4);
      temData = true;
      i += 4;
    } else if (tem("yy")) {
      a = 2000 + parte(2);
      temData = true;
      i += 2;
    } else if (tem("mm")) {
      m = parte(2);
      temData = true;
      i += 2;
    } else if (tem("dd")) {
      d = parte(2);
      temData = true;
      i += 2;
    } else if (tem("hh")) {
      h = parte(2);
      i += 2;
    } else if (tem("nn")) {
      mi = parte(2);
      i += 2;
    } else if (tem("ss")) {
      se = parte(2);
      i += 2;
    } else if (tem("zzz")) {
      ms = parte(3);
      i += 3;
    } else {
      ++i;
    }
  }
  (void)temData;
  try {
    return CriarDataHora(a, m, d, h, mi, se, ms);
  } catch (const EConvertError&) {
    Falha(texto);
  }
}

}  // namespace quinvo::dfe::texto
