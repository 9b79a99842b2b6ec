/*
 * Shared text, number and calendar routines for pt-BR data. Texts come in and go out as UTF-8;
 * routines that work by character decode them to UTF-32 first, so an accented letter counts as
 * one. Amounts in words are built in layers: ValorPorExtenso cuts the value into groups of three
 * digits and ExtensoCentena spells each group. Warnings go through MostraAvisoTexto to a
 * replaceable sink. Two pieces of state outlive a call: that sink, which a mutex guards, and
 * ValorArredondado, which has no lock.
 */
#include "core/text/text_routines.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <iostream>
#include <locale.h>
#include <mutex>
#include <vector>

#include "core/text/number_text.h"
#include "core/text/utf8.h"
#include "platform/base/datetime.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace quinvo {

// Receives the number ArredondaTexto has parsed, as it was before rounding to two places. An empty
// text or a failed conversion leaves the earlier value in place.
double ValorArredondado = 0;

// Returns the message at the first text that is blank after trimming. An empty result means that
// all are filled, which is also the answer for an empty list.
std::string FaltaPreencher(std::string_view mensagem,
                           std::initializer_list<std::pair<std::string_view, std::string_view>> caixas) {
  for (const auto& [texto, legenda] : caixas)
    if (text::Trim(texto).empty()) return std::string(mensagem);
  return {};
}


namespace {


std::string TrimBlanks(std::string_view s) { return text::TrimBlanks(s); }

// Trim as the platform's Trim: blanks and control characters at both ends.
std::string Trim(std::string_view s) { return text::Trim(s); }

// Guards g_sink, and is held just long enough to swap or copy it.
std::mutex g_sink_mutex;
AvisoTexto g_sink;

locale_t Utf8Ctype() {
  // Created on first use and kept for the life of the process. newlocale returns zero on failure,
  // which IsLetter takes as the sign to use its fixed ranges.
  static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return loc;
}

bool IsLetter(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (locale_t loc = Utf8Ctype()) return iswalpha_l(static_cast<wint_t>(c), loc) != 0;
  // Latin letters when the UTF-8 classification is not available.
  return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || c == 0xAA || c == 0xB5 || c == 0xBA;
}

// Rounds half away from zero to whole units of 10^-casas, on the decimal
// value the user typed.
double RoundHalfAway(double v, int casas) { return number::RoundHalfAway(v, casas); }

}  // namespace

// ---- fields and texts ------------------------------------------------------

std::vector<std::string> ExtraiCampos(std::string_view delimitador, std::string_view texto) {
  // An empty text has no fields at all, not one empty field.
  if (delimitador.empty() || texto.empty()) return {};
  std::u32string delim = utf8::Decode(delimitador);
  std::u32string text = utf8::Decode(texto);
  const char32_t sep = delim.front();
  // A longer delimiter is first reduced to its first character, so that character alone separates
  // too: with "||", the text "a||b|c" gives a, b and c.
  if (delim.size() > 1) {
    std::u32string replaced;
    for (size_t i = 0; i < text.size();) {
      if (text.compare(i, delim.size(), delim) == 0) {
        replaced += sep;
        i += delim.size();
      } else {
        replaced += text[i++];
      }
    }
    text.swap(replaced);
  }

  std::vector<std::u32string> fields;
  size_t pos = 0;
  const size_t len = text.size();
  while (true) {
    // Thus "a;" yields two fields, "a" and an empty one.
    if (pos == len) {  // a separator was the last character
      fields.emplace_back();
      break;
    }
    // A quote counts only at the start of a field. Separators inside the quotes are plain text and
    // a doubled quote stands for one, so "a;b";c gives a;b and c.
    if (text[pos] == U'"') {
      std::u32string value;
      size_t i = pos + 1;
      while (i < len) {
        if (text[i] == U'"') {
          if (i + 1 < len && text[i + 1] == U'"') {
            value += U'"';
            i += 2;
          } else {
            ++i;
            break;
          }
        } else {
          value += text[i++];
        }
      }
      fields.push_back(std::move(value));
      // Also reached when the closing quote is absent: the field then takes the rest of the text.
      if (i >= len) break;
      if (text[i] == sep) {
        pos = i + 1;
        continue;
      }
      // For example, "a"b;c gives the three fields a, b and c.
      pos = i;  // what follows the closing quote is a field of its own
    }
    size_t j = text.find(sep, pos);
    if (j == std::u32string::npos) {
      fields.push_back(text.substr(pos));
      break;
    }
    fields.push_back(text.substr(pos, j - pos));
    pos = j + 1;
  }
  std::vector<std::string> out;
  out.reserve(fields.size());
  for (const auto& f : fields) out.push_back(utf8::Encode(f));
  return out;
}

// Counts fields from 1. A position outside the list gives an empty string, which the caller cannot
// tell from a field that is empty.
std::string ExtraiCampo(int n, std::string_view delimitador, std::string_view texto) {
  if (n < 1) return {};
  std::vector<std::string> campos = ExtraiCampos(delimitador, texto);
  if (static_cast<size_t>(n) > campos.size()) return {};
  return std::move(campos[static_cast<size_t>(n) - 1]);
}

// A negative width becomes 0; cast directly to size_t it would turn into a huge length.
static size_t Largura(int tamanho) { return tamanho < 0 ? 0 : static_cast<size_t>(tamanho); }

std::string CompletaDireita(std::string_view texto, int tamanho) { return text::FitRight(texto, Largura(tamanho)); }

std::string CompletaEsquerda(std::string_view texto, int tamanho) {
  return text::FitLeft(texto, Largura(tamanho), ' ');
}

std::string CompletaZerosEsquerda(std::string_view texto, int tamanho) {
  return text::PadLeft(texto, Largura(tamanho), '0');
}

std::string Centraliza(std::string_view texto, int largura) {
  // Counted in characters, since a byte count would shift accented texts to the left.
  size_t len = utf8::Length(texto);
  if (largura < 0 || len >= static_cast<size_t>(largura)) return std::string(texto);
  size_t diff = static_cast<size_t>(largura) - len;
  // An odd remainder goes to the right: "abc" in width 6 gets one blank before and two after.
  size_t k = diff / 2;
  std::string out(k, ' ');
  out += texto;
  out.append(diff - k, ' ');
  return out;
}

std::string RemoveAcentos(std::string_view texto) {
  // The two strings are paired by position, so a letter added to one needs its counterpart at the
  // same place in the other. Characters not listed pass through unchanged.
  static const std::u32string from = U"àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ";
  static const std::u32string to = U"aaeouaoaeioucuAAEOUAOAEIOUCU";
  std::u32string t = utf8::Decode(texto);
  for (char32_t& c : t) {
    size_t p = from.find(c);
    if (p != std::u32string::npos) c = to[p];
  }
  return utf8::Encode(t);
}

std::string RemoveCaracteresEspeciais(std::string_view texto) {
  static const std::u32string removed = U",;^~\u00B4`_\\.-/:' ";
  std::u32string t = utf8::Decode(texto);
  std::u32string out;
  out.reserve(t.size());
  for (char32_t c : t)
    if (removed.find(c) == std::u32string::npos) out += c;
  std::u32string final_text;
  final_text.reserve(out.size());
  // Line breaks go in a second pass, after the removals, so a CR and LF that had only a blank
  // between them are dropped as well. A lone CR or LF stays.
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == U'\r' && i + 1 < out.size() && out[i + 1] == U'\n') {
      ++i;
      continue;
    }
    final_text += out[i];
  }
  return utf8::Encode(final_text);
}

std::string ApenasNumeros(std::string_view texto) { return text::OnlyDigits(texto); }

bool NaoContemLetras(std::string_view texto) {
  for (char32_t c : utf8::Decode(texto))
    if (IsLetter(c)) return false;
  return true;
}

std::string IIfStr(bool Condicao, std::string_view SeVerdadeiro, std::string_view SeFalso) {
  return std::string(Condicao ? SeVerdadeiro : SeFalso);
}

// Shortens the middle words of a name to an initial: "Comercio Geral das Tintas" becomes "Comercio
// G. das Tintas". First and last words stay whole, as do words of up to three characters.
std::string AbreviaNome(std::string_view nome) {
  std::string trimmed = Trim(nome);
  std::vector<std::string> words;
  size_t start = 0;
  while (true) {
    size_t p = trimmed.find(' ', start);
    words.push_back(trimmed.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  // Two blanks in a row produce an empty word, which counts towards these limits.
  if (words.size() < 3 || words.size() > 20) return trimmed;
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    std::string w = words[i];
    if (i != 0 && i + 1 != words.size() && utf8::Length(w) > 3) w = utf8::Left(w, 1) + ".";
    if (i) out += ' ';
    out += w;
  }
  return TrimBlanks(out);
}

// ---- numbers ---------------------------------------------------------------

double TextoParaDecimal(std::string_view texto, int casas) {
  // Dots are taken as thousands separators and dropped: "1.234,56" is parsed as 1234,56, and
  // "10.5" therefore as 105.
  std::string plain;
  for (char c : texto)
    if (c != '.') plain += c;
  double v;
  if (!text::ParseNumero(plain, v))
    throw Exception("Erro ao converter \"" + std::string(texto) + "\" para valor decimal.");
  // Exact halves go to the even digit here, while ArredondaTexto rounds them away from zero: 0,125
  // at two places gives 0,12 here and 0,13 there.
  return number::RoundHalfEven(v, casas);
}

std::string ArredondaTexto(std::string_view texto) {
  if (texto.empty()) return {};
  double v = text::NumeroDeTexto(texto);
  ValorArredondado = v;
  return text::NumeroCurto(RoundHalfAway(v, 2));
}

std::string ExtensoCentena(std::string_view d) {
  static const char* const unidades[] = {"", "Um", "Dois", "Tres", "Quatro", "Cinco", "Seis", "Sete", "Oito", "Nove"};
  static const char* const dez_a_dezenove[] = {"Dez", "Onze", "Doze", "Treze", "Quatorze", "Quinze",
                                                "Dezesseis", "Dezessete", "Dezoito", "Dezenove"};
  static const char* const dezenas[] = {"", "Dez", "Vinte", "Trinta", "Quarenta", "Cinquenta",
                                        "Sessenta", "Setenta", "Oitenta", "Noventa"};
  static const char* const centenas[] = {"", "Cento", "Duzentos", "Trezentos", "Quatrocentos", "Quinhentos",
                                         "Seiscentos", "Setecentos", "Oitocentos", "Novecentos"};
  // Anything but three digits gives an empty string, and so does "000"; ValorPorExtenso uses the
  // empty result to recognise a group with nothing to say.
  if (d.size() != 3) return {};
  for (char c : d)
    if (c < '0' || c > '9') return {};
  int c = d[0] - '0', t = d[1] - '0', u = d[2] - '0';
  std::string tens, units;
  // 11 to 19 have words of their own. 10 takes the other branch and finds "Dez" among the tens,
  // with no unit after it.
  if (t == 1 && u != 0) {
    units = dez_a_dezenove[u];
  } else {
    tens = dezenas[t];
    units = unidades[u];
  }
  std::string hundreds;
  // Exactly 100 is "Cem"; with anything after it the word is "Cento", as in "115", "Cento e
  // Quinze".
  if (c == 1 && tens.empty() && units.empty())
    hundreds = "Cem";
  else
    hundreds = centenas[c];
  std::string out = hundreds;
  if (!hundreds.empty() && (!tens.empty() || !units.empty())) out += " e ";
  out += tens;
  if (!tens.empty() && !units.empty()) out += " e ";
  out += units;
  return out;
}

std::string ValorPorExtenso(double valor) {
  // NaN needs its own test because both comparisons are false for it.
  if (valor > 999999.99 || valor < 0 || std::isnan(valor)) {
    MostraAvisoTexto(
        "O valor está fora do intervalo permitido.O número deve ser maior ou igual a zero e menor que "
        "999.999,99. Se não for corrigido o número não será escrito por extenso.");
    return {};
  }
  if (valor == 0) return {};
  // "000000.00": six integer digits and two decimals, rounded half away.
  long long cents = static_cast<long long>(RoundHalfAway(valor, 2) * 100 + 0.5);
  char digits[32];
  std::snprintf(digits, sizeof digits, "%06lld%02lld", cents / 100, cents % 100);
  std::string s(digits);  // 8 digits: thousands, lower group, cents
  // 1234.56 becomes the digits 00123456 and splits into 001, 234 and 56, which reads "Um Mil e
  // Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos."
  std::string mil = s.substr(0, 3), baixo = s.substr(3, 3), centavos = s.substr(6, 2);
  std::string m = ExtensoCentena(mil);
  std::string c = ExtensoCentena(baixo);
  std::string v = ExtensoCentena("0" + centavos);
  if (m.empty() && c.empty() && v.empty()) return {};  // below half a cent

  std::string out = m;
  // With an empty lower group the currency is named right here, as in "Dois Mil Reais." for 2000;
  // the test on baixo below then adds nothing.
  if (!m.empty()) out += baixo != "000" ? " Mil e " : " Mil Reais";
  if (!m.empty() || !c.empty()) out += c;
  // The singular is for exactly one real; 1001 ends in "Um Reais" because the thousands are not
  // empty.
  if (m.empty() && baixo == "001")
    out += " Real";
  else if (baixo != "000")
    out += " Reais";
  if (!v.empty()) {
    if (!m.empty() || !c.empty())
      out += " e " + v;
    else
      out = v;
    out += centavos == "01" ? " Centavo." : " Centavos.";
  } else {
    out += ".";
  }
  return out;
}

// Swaps in the new sink and returns the previous one, so a caller can put it back later. An empty
// sink sends warnings to standard error.
AvisoTexto DefineAvisoTexto(AvisoTexto sink) {
  std::lock_guard lock(g_sink_mutex);
  std::swap(g_sink, sink);
  return sink;
}

void MostraAvisoTexto(const std::string& mensagem) {
  AvisoTexto sink;
  {
    // The sink is copied under the lock and called after its release. A sink that itself shows a
    // warning or replaces the sink would otherwise block on the mutex.
    std::lock_guard lock(g_sink_mutex);
    sink = g_sink;
  }
  if (sink)
    sink(mensagem);
  else
    std::cerr << mensagem << '\n';
}

// ---- calendar --------------------------------------------------------------

bool AnoBissexto(int ano) { return IsLeapYear(ano); }

int DiasNoMes(int ano, int mes) { return DaysInMonth(ano, mes); }

std::string NomeDiaSemana(const Date& data) {
  static const char* const nomes[] = {"DOMINGO", "SEGUNDA", "TERÇA", "QUARTA", "QUINTA", "SEXTA", "SÁBADO"};
  // The names start at Sunday, so this depends on DayOfWeek counting from 0 for Sunday to 6 for
  // Saturday.
  return nomes[DayOfWeek(EncodeDateTime(data.year, data.month, data.day))];
}

std::string DiferencaHoras(const DateTime& inicio, const DateTime& fim) {
  // An end that is equal to or before the start gives an empty string, not "0:00:00".
  if (!(inicio < fim)) return {};
  const DateTimeParts de = DecodeDateTime(inicio), ate = DecodeDateTime(fim);
  int dias = ate.day - de.day;
  if (dias > 0) dias *= 24;
  // Borrows an hour when the end minute is the smaller: 08:50 to 10:20 gives 10 - 8 - 1 = 1 hour
  // and 20 + 60 - 50 = 30 minutes, "1:30:00". Seconds are not counted.
  int borrow = ate.minute < de.minute ? 1 : 0;
  int horas = dias + ate.hour - de.hour - borrow;
  int minutos = ate.minute + 60 * borrow - de.minute;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d:00", horas, minutos);
  return buf;
}

bool ValidaDataTexto(std::string_view texto) {
  std::string t = Trim(texto);
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int k = 0;
  for (char c : t) {
    if (c == '/') {
      if (++k > 2) return false;
    } else if (c >= '0' && c <= '9') {
      // The limit of four digits per part also keeps the int from overflowing on long input.
      if (++digits[k] > 4) return false;
      parts[k] = parts[k] * 10 + (c - '0');
    } else {
      return false;
    }
  }
  // Requires exactly two slashes, one or two digits for day and month, and at least one for the
  // year.
  if (k != 2 || digits[0] == 0 || digits[0] > 2 || digits[1] == 0 || digits[1] > 2 || digits[2] == 0)
    return false;
  int dia = parts[0], mes = parts[1], ano = parts[2];
  // "29/02/24" is checked as 2024 and accepted, while "29/02/23" fails on the length of the month.
  // A year of three or four digits is taken as written.
  if (digits[2] <= 2) ano += 2000;  // two-digit years fall in this century
  if (ano == 0 || mes < 1 || mes > 12 || dia < 1) return false;
  return dia <= DiasNoMes(ano, mes);
}

}  // namespace quinvo
