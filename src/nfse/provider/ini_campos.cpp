/*
 * Converts model values to INI text and back, and runs key tables over a section in both
 * directions. GravarChaves and LerChaves walk a span of TChave and call the function pointers of
 * each entry, passing the group on as a void pointer, so the table must have been built for that
 * group's type. Plain entries end in the converters here, which answer an unreadable number or
 * date with zero instead of an error.
 */
#include "nfse/provider/ini_campos.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/model/nfse_params.h"
#include "nfse/provider/xml_texto.h"
#include "platform/base/convert.h"

namespace quinvo::nfse::ini {

std::string NumeroParaTexto(double v) { return convert::FormatFloat(v); }

double TextoParaNumero(std::string_view texto) {
  std::string t = dfe::texto::TrimFisc(std::string(texto));
  if (t.empty()) return 0;
  // Either separator stands for the decimal one; only the last counts.
  const size_t p = t.find_last_of(".,");
  std::string limpo;
  // "1.234,56" has its last separator at the comma: the dot is dropped and strtod gets "1234.56".
  // "1.234" has just one, so it reads as 1.234.
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '.' || t[i] == ',') {
      if (i == p) limpo += '.';
      continue;
    }
    limpo += t[i];
  }
  char* fim = nullptr;
  // strtod sets errno but does not clear it, so an old ERANGE would turn a good number into 0. The
  // whole text must be consumed: "12x" gives 0.
  errno = 0;
  const double v = std::strtod(limpo.c_str(), &fim);
  if (fim == limpo.c_str() || *fim != '\0' || errno == ERANGE) return 0;
  return v;
}

// A zero date is the calendar's day zero, which reads back as zero.
std::string DataParaTexto(dfe::TDateTime d) {
  if (d == dfe::TDateTime{}) return kDataZero;
  return FormatDateTimePattern(d, "dd/mm/yyyy");
}

// DateOf(d) == d holds at midnight; TextoParaDataHora accepts the date alone, so the shorter text
// reads back to the same value.
std::string DataHoraParaTexto(dfe::TDateTime d) {
  if (d == dfe::TDateTime{}) return kDataZero;
  return DateOf(d) == d ? FormatDateTimePattern(d, "dd/mm/yyyy") : FormatDateTimePattern(d, "dd/mm/yyyy hh:nn:ss");
}

std::string DataHoraISOParaTexto(dfe::TDateTime d) {
  if (d == dfe::TDateTime{}) return {};
  return FormatDateTimePattern(d, "yyyy-mm-ddThh:nn:ss");
}

namespace {

// Digits from `i` on, at most `max` of them (at least one); false when none.
bool LerDigitos(const std::string& t, size_t& i, size_t max, int& valor) {
  const size_t inicio = i;
  valor = 0;
  while (i < t.size() && i - inicio < max && std::isdigit(static_cast<unsigned char>(t[i])))
    valor = valor * 10 + (t[i++] - '0');
  return i > inicio;
}

}  // namespace

std::optional<dfe::TDateTime> LerDataRegional(std::string_view texto, bool comHora) {
  const std::string t = dfe::texto::TrimFisc(std::string(texto));
  size_t i = 0;
  int dia = 0, mes = 0, ano = 0;
  if (!LerDigitos(t, i, 2, dia) || i >= t.size() || t[i++] != '/') return std::nullopt;
  if (!LerDigitos(t, i, 2, mes) || i >= t.size() || t[i++] != '/') return std::nullopt;
  // The digits typed are counted, not the value: "24" is completed to a full year, while "0024"
  // stays year 24.
  const size_t inicioAno = i;
  if (!LerDigitos(t, i, 4, ano)) return std::nullopt;
  if (i - inicioAno <= 2) {
    // A two-digit year falls in the fifty years either side of today.
    const int atual = DecodeDateTime(dfe::NowLocal()).year;
    // With 2025 as the current year, "24" becomes 2024, and "80" becomes 2080, which is past 2075
    // and so drops to 1980.
    ano += atual / 100 * 100;
    if (ano < atual - 50) ano += 100;
    if (ano > atual + 50) ano -= 100;
  }
  int hora = 0, minuto = 0, segundo = 0;
  if (i < t.size()) {
    if (!comHora) return std::nullopt;
    // The time after one or more blanks: hours and minutes, seconds optional.
    if (t[i] != ' ') return std::nullopt;
    while (i < t.size() && t[i] == ' ') ++i;
    if (!LerDigitos(t, i, 2, hora) || i >= t.size() || t[i++] != ':') return std::nullopt;
    if (!LerDigitos(t, i, 2, minuto)) return std::nullopt;
    // Seconds may be missing, but a colon after the minutes needs digits: "10:30" passes and
    // "10:30:" does not.
    if (i < t.size() && (t[i++] != ':' || !LerDigitos(t, i, 2, segundo))) return std::nullopt;
    if (i != t.size() || hora > 23 || minuto > 59 || segundo > 59) return std::nullopt;
  }
  // The month is checked before DaysInMonth is called, so that call gets a month from 1 to 12.
  if (ano < 1 || mes < 1 || mes > 12 || dia < 1 || dia > DaysInMonth(ano, mes)) return std::nullopt;
  // The day zero of the old program's calendar is no date.
  if (ano == 1899 && mes == 12 && dia == 30 && hora == 0 && minuto == 0 && segundo == 0) return dfe::TDateTime{};
  return dfe::EncodeDateTime(ano, mes, dia, hora, minuto, segundo);
}

// A text with a time part, such as "05/03/2024 10:00", gives zero here, not its date part.
dfe::TDateTime TextoParaData(std::string_view texto) {
  return LerDataRegional(texto, false).value_or(dfe::TDateTime{});
}

dfe::TDateTime TextoParaDataHora(std::string_view texto) {
  return LerDataRegional(texto, true).value_or(dfe::TDateTime{});
}

dfe::TDateTime TextoISOParaData(std::string_view texto) {
  try {
    const dfe::TDateTime d = dfe::texto::TextoParaDataHora(texto);
    return d == dfe::EncodeDateTime(1899, 12, 30) ? dfe::TDateTime{} : d;
  } catch (const std::exception&) {
    return {};
  }
}

dfe::TDateTime TextoLivreParaData(std::string_view texto) {
  try {
    // The qualifier matters: unqualified, the name would find this namespace's own
    // TextoParaDataHora, which takes the regional form alone.
    const dfe::TDateTime d = nfse::TextoParaDataHora(texto);
    return d == dfe::EncodeDateTime(1899, 12, 30) ? dfe::TDateTime{} : d;
  } catch (const std::exception&) {
    return {};
  }
}

namespace {

// An integer as the INI facility reads it; false when the text is none.
bool LerInteiro(std::string_view texto, int& valor) {
  valor = 0;
  const std::string t = dfe::texto::TrimFisc(std::string(texto));
  if (t.empty()) return false;
  // "0x" followed by hexadecimal digits, as the INI facility reads integers.
  const bool hexa = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
  const char* inicio = t.c_str() + (hexa ? 2 : 0);
  // strtol itself would skip blanks and take a sign, so "0x-5" has to be refused here.
  if (hexa && !std::isxdigit(static_cast<unsigned char>(*inicio))) return false;
  char* fim = nullptr;
  errno = 0;
  // Base 10 is given outright, so a leading zero does not mean octal: "010" is 10.
  const long v = std::strtol(inicio, &fim, hexa ? 16 : 10);
  // long can be wider than int, hence the limits beside ERANGE: 2147483648 is refused, not cut.
  if (fim == inicio || *fim != '\0' || errno == ERANGE || v > INT_MAX || v < INT_MIN) return false;
  valor = static_cast<int>(v);
  return true;
}

}  // namespace

int TextoParaInteiro(std::string_view texto) {
  int v = 0;
  // The result can be ignored because LerInteiro leaves the value at 0 when it fails.
  LerInteiro(texto, v);
  return v;
}

bool EhInteiro(std::string_view texto) {
  int v = 0;
  return LerInteiro(texto, v);
}

std::string TrocarQuebra(const std::string& texto, const std::string& quebra) {
  return texto.find_first_of("\r\n") == std::string::npos ? texto : TrocarQuebrasDeLinha(texto, quebra);
}

std::string VoltarQuebra(const std::string& texto, const std::string& quebra) {
  // An empty mark would match at each position without moving i on, and the loop would not end.
  if (quebra.empty() || texto.find(quebra) == std::string::npos) return texto;
  std::string r;
  for (size_t i = 0; i < texto.size();) {
    if (texto.compare(i, quebra.size(), quebra) == 0) {
      r += "\r\n";
      i += quebra.size();
    } else {
      r += texto[i++];
    }
  }
  return r;
}

namespace {
const TContexto& Contexto(const TContexto* ctx) {
  static const TContexto kPadrao;
  return ctx ? *ctx : kPadrao;
}
}  // namespace

void GravarChaves(dfe::TMemIniFile& arquivo, std::string_view secao, std::span<const TChave> chaves,
                  const void* grupo, const TContexto* ctx, bool comentarios) {
  int n = 0;
  for (const TChave& c : chaves) {
    if (!c.gravada) continue;
    if (c.somenteNaoZero && c.naoPositivo && c.naoPositivo(grupo)) continue;
    if (comentarios && c.comentario)
      arquivo.WriteString(secao, "FiscDocF" + std::to_string(++n), c.comentario);
    // The order of the tests matters: a ChaveQuebra entry has both gravar and gravarCtx, and the
    // context form must win for line breaks to become the mark.
    if (c.fixa)
      arquivo.WriteString(secao, c.chave, c.padrao);
    else if (c.gravarCtx)
      arquivo.WriteString(secao, c.chave, c.gravarCtx(grupo, Contexto(ctx)));
    else if (c.gravar)
      arquivo.WriteString(secao, c.chave, c.gravar(grupo));
  }
}

void LerChaves(const dfe::TMemIniFile& arquivo, std::string_view secao, std::span<const TChave> chaves, void* grupo,
               const TContexto* ctx) {
  for (const TChave& c : chaves) {
    // A null leitura means the written name is also the one read; an empty one skips the key and
    // leaves the member untouched.
    const char* nome = c.leitura ? c.leitura : c.chave;
    if (!*nome) continue;
    std::string texto = arquivo.ReadString(secao, nome, c.padrao);
    // A Boolean stored as "S" is no integer and falls back to padrao; with an empty padrao it then
    // reads as false.
    if (c.booleano && !EhInteiro(texto)) texto = c.padrao;
    if (c.lerCtx)
      c.lerCtx(grupo, texto, Contexto(ctx));
    else if (c.ler)
      c.ler(grupo, texto);
  }
}

void ApagarSecoesNumeradas(dfe::TMemIniFile& ini, std::string_view base, int largura) {
  for (int i = 1;; ++i) {
    const std::string s = SecaoNumerada(base, i, largura);
    // With sections 001, 002 and 004, the last one stays. The width must be the one used in
    // writing, or the names do not match.
    if (!ini.SectionExists(s)) return;
    ini.EraseSection(s);
  }
}

std::string SecaoNumerada(std::string_view base, int n, int largura) {
  std::string d = std::to_string(n);
  // The test also keeps the unsigned subtraction from wrapping when the number is longer than the
  // width.
  if (static_cast<int>(d.size()) < largura) d.insert(0, static_cast<size_t>(largura) - d.size(), '0');
  return std::string(base) + d;
}

}  // namespace quinvo::nfse::ini
