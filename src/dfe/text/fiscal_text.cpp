#include "dfe/text/fiscal_text.h"

#include <algorithm>
#include <charconv>

#include "dfe/text/win1252.h"
#include "platform/base/text.h"

namespace quinvo::dfe::texto {

namespace {

// Windows-1252 bytes 192..255 to plain letters.
constexpr char kSemAcento[64] = {
    'A', 'A', 'A', 'A', 'A', 'A', 'A', 'C',  // 192-199
    'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',  // 200-207
    'D', 'N', 'O', 'O', 'O', 'O', 'O', 'x',  // 208-215
    '0', 'U', 'U', 'U', 'U', 'Y', 'b', 'B',  // 216-223
    'a', 'a', 'a', 'a', 'a', 'a', 'a', 'c',  // 224-231
    'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // 232-239
    'o', 'n', 'o', 'o', 'o', 'o', 'o', '/',  // 240-247
    '0', 'u', 'u', 'u', 'u', 'y', 'b', 'y',  // 248-255
};

}  // namespace

std::string RetirarAcentos(std::string_view texto) {
  std::string bytes = Utf8ParaWin1252(texto, '?');
  for (auto& ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 192) c = static_cast<unsigned char>(kSemAcento[c - 192]);
    if (!(c == 8 || c == 10 || c == 13 || (c >= 32 && c <= 126))) c = ' ';
    ch = static_cast<char>(c);
  }
  return bytes;
}

std::string EscaparXml(std::string_view texto) {
  std::string out;
  out.reserve(texto.size());
  for (char c : texto) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string RemoverEspacosDuplos(std::string_view texto) {
  if (std::adjacent_find(texto.begin(), texto.end(), [](char a, char b) { return a == ' ' && b == ' '; }) ==
      texto.end())
    return std::string(texto);
  std::string out;
  out.reserve(texto.size());
  for (char c : texto) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

bool EhBranco(std::string_view texto) { return text::IsBlank(texto); }

std::string TrocarQuebraDeLinha(std::string_view texto, std::string_view quebra) {
  if (EhBranco(texto) || std::none_of(texto.begin(), texto.end(), [](char c) { return c == '\r' || c == '\n'; }))
    return std::string(texto);
  std::string lf;
  lf.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\r') {
      lf += '\n';
      if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
    } else {
      lf += texto[i];
    }
  }
  if (quebra == "\n") return lf;
  std::string out;
  out.reserve(lf.size());
  for (char c : lf) {
    if (c == '\n')
      out += quebra;
    else
      out += c;
  }
  return out;
}

std::string TrimEsquerda(std::string_view s) { return text::TrimLeft(s); }

std::string TrimDireita(std::string_view s) { return text::TrimRight(s); }

std::string LinhasCRLF(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 32);
  std::size_t inicio = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      out.append(bytes, inicio, i - inicio);
      out += "\r\n";
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      inicio = i + 1;
    }
  }
  if (inicio < bytes.size()) {
    out.append(bytes, inicio, std::string::npos);
    out += "\r\n";
  }
  return out;
}

std::string TrimFisc(std::string_view s) { return text::Trim(s); }

std::string TratarTextoFiscal(std::string_view texto, const TOpcoesTextoFiscal& o) {
  std::string s(texto);
  if (o.RetirarAcentos) s = RetirarAcentos(s);
  if (o.LimitarWin1252) s = LimitarAoWin1252(s);
  if (o.EscaparXml) s = EscaparXml(s);
  if (o.RetirarEspacos) s = RemoverEspacosDuplos(s);
  s = TrocarQuebraDeLinha(s, o.QuebraLinha);
  return TrimFisc(s);
}

std::string SomenteNumeros(std::string_view texto) { return text::OnlyDigits(texto); }

std::string SomenteLetrasENumeros(std::string_view texto) { return text::LettersAndDigits(texto); }

bool SomenteDigitos(std::string_view texto) { return text::AllDigits(texto); }

std::string PreencherEsquerda(std::string_view texto, std::size_t tamanho, char c) {
  return text::PadLeft(texto, tamanho, c);
}

std::string Substituir(std::string_view texto, std::string_view de, std::string_view para) {
  return text::ReplaceAll(texto, de, para);
}

std::string MaiusculasAscii(std::string_view texto) { return text::UpperAscii(texto); }

std::string Maiusculas(std::string_view texto) {
  std::string out;
  out.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size();) {
    char32_t c = ProximoCodePoint(texto, i);
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) c -= 0x20;
    AcrescentarUtf8(out, c);
  }
  return out;
}

std::string LetrasENumerosMaiusculas(std::string_view texto) { return text::UpperLettersAndDigits(texto); }

namespace {

struct TEntidade {
  std::string_view nome;
  char32_t cp;
};

constexpr TEntidade kEntidades[] = {
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
    {"nbsp", 0xA0},    {"ordm", 0xBA},    {"ordf", 0xAA},    {"deg", 0xB0},     {"Agrave", 0xC0},
    {"Aacute", 0xC1},  {"Acirc", 0xC2},   {"Atilde", 0xC3},  {"Auml", 0xC4},    {"Ccedil", 0xC7},
    {"Egrave", 0xC8},  {"Eacute", 0xC9},  {"Ecirc", 0xCA},   {"Iacute", 0xCD},  {"Oacute", 0xD3},
    {"Ocirc", 0xD4},   {"Otilde", 0xD5},  {"Ouml", 0xD6},    {"Uacute", 0xDA},  {"Uuml", 0xDC},
    {"agrave", 0xE0},  {"aacute", 0xE1},  {"acirc", 0xE2},   {"atilde", 0xE3},  {"auml", 0xE4},
    {"ccedil", 0xE7},  {"egrave", 0xE8},  {"eacute", 0xE9},  {"ecirc", 0xEA},   {"iacute", 0xED},
    {"oacute", 0xF3},  {"ocirc", 0xF4},   {"otilde", 0xF5},  {"ouml", 0xF6},    {"uacute", 0xFA},
    {"uuml", 0xFC},
};

}  // namespace

std::string DecodificarEntidades(std::string_view t) {
  std::string out;
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '&') {
      out += t[i];
      continue;
    }
    std::size_t fim = t.find(';', i + 1);
    if (fim == std::string_view::npos || fim - i > 12) {
      out += t[i];
      continue;
    }
    std::string_view nome = t.substr(i + 1, fim - i - 1);
    char32_t cp = 0;
    bool ok = false;
    if (nome.size() > 1 && nome[0] == '#') {
      unsigned v = 0;
      std::from_chars_result r{};
      if (nome[1] == 'x' || nome[1] == 'X')
        r = std::from_chars(nome.data() + 2, nome.data() + nome.size(), v, 16);
      else
        r = std::from_chars(nome.data() + 1, nome.data() + nome.size(), v, 10);
      ok = r.ec == std::errc() && r.ptr == nome.data() + nome.size() && v > 0 && v <= 0x10FFFF;
      cp = v;
    } else {
      for (const auto& e : kEntidades)
        if (e.nome == nome) {
          cp = e.cp;
          ok = true;
          break;
        }
    }
    if (!ok) {
      out += t[i];
      continue;
    }
    AcrescentarUtf8(out, cp);
    i = fim;
  }
  return out;
}

}  // namespace quinvo::dfe::texto
