/*
 * Turns numbers and dates into printed text, in Brazilian form or in the form of the process's
 * locale. A picture is parsed by Analisar, the value is cut into rounded digit strings by Digitos,
 * and FormatarComMascara joins the two with "." and "," as separators. The machine variants reuse
 * that Brazilian result and swap its separators afterwards, so rounding and grouping are decided
 * in one place. Dates are decoded into parts first, then written by Qt or joined by hand with the
 * locale's separator.
 */
#include "prints/report_base/number_format.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quinvo::prints {

std::string MascaraDecimais(int N) {
  // This picture has no ",", so zero decimals also means no grouping: 1234 gives "1234", while N =
  // 1 gives "1.234,0".
  if (N < 1) return "0";
  return ",0." + std::string(static_cast<size_t>(N), '0');
}

namespace {

// The parsed picture. Literal text goes to prefixo until the first digit mark and to sufixo after
// it: "R$ ,0.00" gives the prefix "R$ ", grouping on, one mandatory integer digit and two
// mandatory decimals.
struct Mascara {
  std::string prefixo, sufixo;
  bool agrupar = false;
  int inteirosMin = 0;    // "0" before the point
  int decimaisMin = 0;    // "0" after the point
  int decimaisMax = 0;    // "0" and "#" after the point
  bool temDigitos = false;
};

Mascara Analisar(const std::string& m) {
  Mascara r;
  bool depoisPonto = false;
  for (size_t i = 0; i < m.size(); ++i) {
    char c = m[i];
    if (c == ';') break;
    // Quoted text is consumed whole, so a ";" or "0" inside it stays literal. An unclosed quote
    // takes the rest of the picture.
    if (c == '"' || c == '\'') {
      size_t f = m.find(c, i + 1);
      std::string lit = m.substr(i + 1, f == std::string::npos ? std::string::npos : f - i - 1);
      (r.temDigitos ? r.sufixo : r.prefixo) += lit;
      if (f == std::string::npos) break;
      i = f;
      continue;
    }
    switch (c) {
      case '0':
      case '#':
        r.temDigitos = true;
        if (depoisPonto) {
          ++r.decimaisMax;
          // A "0" makes the optional places before it mandatory too: ".#0" requires two decimals.
          if (c == '0') r.decimaisMin = r.decimaisMax;
        } else if (c == '0') {
          ++r.inteirosMin;
        }
        break;
      case ',':
        r.agrupar = true;
        break;
      case '.':
        depoisPonto = true;
        break;
      default:
        (r.temDigitos ? r.sufixo : r.prefixo) += c;
        break;
    }
  }
  return r;
}

// Decimal digits of |v| at 15 significant digits: integer part and the
// fraction rounded (half away from zero) to `decimais` places.
void Digitos(double v, int decimais, std::string& inteiro, std::string& fracao) {
  char buf[64];
  // One digit plus 14 decimals gives 15 significant digits, which hides binary noise before the
  // real rounding: 1.005, stored slightly below that value, becomes 1.00500000000000 and gives
  // 1,01 at two places.
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  std::string mant;
  const char* p = buf;
  // Keeping the digits alone drops the decimal point, whichever character the C locale writes for
  // it.
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') mant += *p;
  int exp = *p == 'e' ? std::atoi(p + 1) : 0;
  int pontos = exp + 1;  // digits of mant before the point
  std::string todos;     // integer digits followed by fraction digits
  int nInt;
  // The three cases place the point without floating arithmetic. 0.05 has exponent -2, so pontos
  // is -1 and one zero goes in front; 1234.5 has exponent 3, so four digits are integer; a large
  // value is padded with zeros on the right.
  if (pontos <= 0) {
    todos = std::string(static_cast<size_t>(-pontos), '0') + mant;
    nInt = 0;
  } else if (pontos >= static_cast<int>(mant.size())) {
    todos = mant + std::string(static_cast<size_t>(pontos) - mant.size(), '0');
    nInt = pontos;
  } else {
    todos = mant;
    nInt = pontos;
  }
  // Position of the first discarded digit, which alone decides the rounding.
  size_t corte = static_cast<size_t>(nInt + decimais);
  if (todos.size() < corte) todos += std::string(corte - todos.size(), '0');
  bool subir = todos.size() > corte && todos[corte] >= '5';
  todos.resize(corte);
  if (subir) {
    int i = static_cast<int>(corte) - 1;
    for (; i >= 0; --i) {
      if (todos[static_cast<size_t>(i)] == '9') {
        todos[static_cast<size_t>(i)] = '0';
      } else {
        ++todos[static_cast<size_t>(i)];
        break;
      }
    }
    // The carry ran past the first digit, so the integer part grows by one: 9.995 at two places
    // goes from "999" to "000" to "1000", read as 10,00. It also covers 0.5 at zero places, where
    // nothing is kept and the result is 1.
    if (i < 0) {
      todos.insert(todos.begin(), '1');
      ++nInt;
    }
  }
  inteiro = todos.substr(0, static_cast<size_t>(nInt));
  fracao = todos.substr(static_cast<size_t>(nInt));
  // A zero integer part comes back empty; the picture's mandatory digits decide whether a "0" is
  // shown.
  size_t z = inteiro.find_first_not_of('0');
  inteiro = z == std::string::npos ? std::string() : inteiro.substr(z);
}

}  // namespace

std::string FormatarComMascara(double Valor, const std::string& Texto) {
  // Digitos needs a numeric text, and snprintf writes no digits for these values, so they must
  // leave first.
  if (std::isnan(Valor)) return "NAN";
  if (std::isinf(Valor)) return Valor < 0 ? "-INF" : "INF";
  Mascara m = Analisar(Texto);
  // Without a digit mark the picture is pure text: neither the value nor its sign appears.
  if (!m.temDigitos) return m.prefixo + m.sufixo;
  std::string inteiro, fracao;
  Digitos(Valor, m.decimaisMax, inteiro, fracao);
  while (static_cast<int>(fracao.size()) > m.decimaisMin && !fracao.empty() && fracao.back() == '0') fracao.pop_back();
  // Padding comes before grouping so that the added zeros are grouped as well.
  if (static_cast<int>(inteiro.size()) < m.inteirosMin)
    inteiro.insert(0, static_cast<size_t>(m.inteirosMin) - inteiro.size(), '0');
  // Tested on the rounded digits, so -0.004 with ",0.00" prints "0,00" and not "-0,00".
  bool zero = inteiro.find_first_not_of('0') == std::string::npos && fracao.find_first_not_of('0') == std::string::npos;
  if (m.agrupar && inteiro.size() > 3) {
    std::string g;
    size_t n = inteiro.size();
    for (size_t i = 0; i < n; ++i) {
      if (i > 0 && (n - i) % 3 == 0) g += '.';
      g += inteiro[i];
    }
    inteiro = g;
  }
  // The sign goes before the prefix: "-R$ 5,00".
  std::string r = (Valor < 0 && !zero) ? "-" : "";
  r += m.prefixo + inteiro;
  if (!fracao.empty()) r += "," + fracao;
  return r + m.sufixo;
}

std::string NumeroSimples(double Valor) {
  char buf[64];
  // This format switches to an exponent for values from 1e15 up and for non-zero ones below 0.0001
  // in magnitude.
  std::snprintf(buf, sizeof buf, "%.15g", Valor);
  std::string r = buf;
  for (auto& c : r)
    if (c == '.') c = ',';
  return r;
}

// Returned as a string because a locale's separator can take several bytes in UTF-8.
std::string SeparadorDecimalMaquina() { return QLocale().decimalPoint().toStdString(); }

std::string SeparadorMilharMaquina() { return QLocale().groupSeparator().toStdString(); }

std::string SeparadorDataMaquina() {
  for (const QChar c : QLocale().dateFormat(QLocale::ShortFormat))
    if (!c.isLetter() && c != u'\'') return QString(c).toStdString();
  return "/";
}

std::string FormatarComMascaraMaquina(double Valor, const std::string& Mascara) {
  const std::string milhar = SeparadorMilharMaquina(), decimal = SeparadorDecimalMaquina();
  std::string r;
  // Each character is replaced once, in a single pass. Two successive replacements would turn the
  // new "," of "1,234" into a decimal point as well.
  for (char c : FormatarComMascara(Valor, Mascara)) r += c == '.' ? milhar : c == ',' ? decimal : std::string(1, c);
  return r;
}

std::string NumeroMaquina(double Valor) {
  std::string r = NumeroSimples(Valor), out;
  const std::string sep = SeparadorDecimalMaquina();
  for (char c : r) out += c == ',' ? sep : std::string(1, c);
  return out;
}

std::string TextoNumeroDaMaquina(std::string_view Texto) {
  const std::string decimal = SeparadorDecimalMaquina(), milhar = SeparadorMilharMaquina();
  if (decimal == ",") return std::string(Texto);
  std::string r;
  for (size_t i = 0; i < Texto.size();) {
    // Separators are compared as whole strings, since they can be longer than one byte. With "."
    // as decimal and an apostrophe as thousands, "1'234.5" becomes "1.234,5" and "1,5" becomes
    // "1#5".
    if (!decimal.empty() && Texto.substr(i, decimal.size()) == decimal) {
      r += ',';
      i += decimal.size();
    } else if (!milhar.empty() && Texto.substr(i, milhar.size()) == milhar) {
      r += '.';
      i += milhar.size();
    } else if (Texto[i] == ',' || Texto[i] == '.') {
      // Not a separator of this machine: a text the reading refuses.
      r += '#';
      ++i;
    } else {
      r += Texto[i++];
    }
  }
  return r;
}

std::string NumeroDocumentoMaquina(int Numero) {
  std::string r = FormatarComMascara(Numero, "000,000,000"), out;
  const std::string sep = SeparadorMilharMaquina();
  for (char c : r) out += c == '.' ? sep : std::string(1, c);
  return out;
}

namespace {
QDateTime ParaQt(dfe::TDateTime Data) {
  const auto p = dfe::DecodeDateTime(Data);
  return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}
}  // namespace

std::string DataCurtaMaquina(dfe::TDateTime Data) {
  return QLocale().toString(ParaQt(Data).date(), QLocale::ShortFormat).toStdString();
}

std::string HoraLongaMaquina(dfe::TDateTime Data) {
  const QDateTime dt = ParaQt(Data);
  // Midnight counts as no time, which lets DataHoraMaquina leave out both the time and the blank
  // before it.
  if (Data == dfe::TDateTime{} || dt.time() == QTime(0, 0, 0)) return "";
  // The long time format without its time-zone name.
  QString formato = QLocale().timeFormat(QLocale::LongFormat);
  // Removing the zone mark can leave two blanks or one at the end; "h:mm:ss AP t" ends up as
  // "h:mm:ss AP".
  formato.remove(u't').replace(QStringLiteral("  "), QStringLiteral(" "));
  return QLocale().toString(dt.time(), formato.trimmed()).toStdString();
}

std::string DataHoraMaquina(dfe::TDateTime Data) {
  std::string r = DataCurtaMaquina(Data);
  const std::string hora = HoraLongaMaquina(Data);
  return hora.empty() ? r : r + " " + hora;
}

std::string SeparadorHoraMaquina() {
  // Blanks are skipped too, so the space before an AM/PM mark is not taken as the separator.
  for (const QChar c : QLocale().timeFormat(QLocale::LongFormat))
    if (!c.isLetter() && c != u'\'' && !c.isSpace()) return QString(c).toStdString();
  return ":";
}

namespace {
// Joins three zero-padded numbers, the last with four digits when it is a year: 5, 3, 2024 with
// "/" gives "05/03/2024".
std::string Juntos(int a, int b, int c, const std::string& sep, bool anoNoFim) {
  char x[8], y[8], z[8];
  std::snprintf(x, sizeof x, "%02d", a);
  std::snprintf(y, sizeof y, "%02d", b);
  std::snprintf(z, sizeof z, anoNoFim ? "%04d" : "%02d", c);
  return std::string(x) + sep + y + sep + z;
}
std::string HoraSeparada(dfe::TDateTime Data) {
  const auto p = dfe::DecodeDateTime(Data);
  return Juntos(p.hour, p.minute, p.second, SeparadorHoraMaquina(), false);
}
}  // namespace

std::string DataSeparadaMaquina(dfe::TDateTime Data) {
  const auto p = dfe::DecodeDateTime(Data);
  return Juntos(p.day, p.month, p.year, SeparadorDataMaquina(), true);
}

// Calls HoraSeparada directly, so midnight is written out as zeros here, whereas
// HoraSeparadaMaquina returns an empty text for it.
std::string DataHoraSeparadaMaquina(dfe::TDateTime Data) { return DataSeparadaMaquina(Data) + " " + HoraSeparada(Data); }

std::string HoraSeparadaMaquina(dfe::TDateTime Data) {
  const QDateTime dt = ParaQt(Data);
  if (Data == dfe::TDateTime{} || dt.time() == QTime(0, 0, 0)) return "";
  return HoraSeparada(Data);
}

}  // namespace quinvo::prints
