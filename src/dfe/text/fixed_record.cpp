#include "dfe/text/fixed_record.h"

#include <algorithm>

#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::dfe {

namespace {

// Records are written in WIN1252, one byte a character: widths count the
// characters of the UTF-8 text, not its bytes.
std::string_view PrimeirosCaracteres(std::string_view s, size_t n) { return text::FirstChars(s, n); }

bool Pontuacao(char c) { return c == '.' || c == '-' || c == '/' || c == ' '; }

// Upper case ASCII letters and digits only (a document field as written).
bool LetrasOuDigitos(std::string_view v) {
  return std::all_of(v.begin(), v.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

// The fill rules of the FEBRABAN layouts. Numeric fields: digits only (a
// document keyed with its dots, dashes and slashes goes out as its digits),
// right-aligned, zeros on the left; anything else in them is refused.
// Alphanumeric fields: accents folded, upper case, left-aligned, blanks on
// the right.
std::string Ajustar(std::string_view valor, const TFiscCampoCNAB& campo) {
  const auto n = static_cast<size_t>(campo.Tamanho);
  switch (campo.Picture) {
    case TFiscPictureCNAB::SemAjuste: return std::string(valor);
    case TFiscPictureCNAB::TextoLivre:
    case TFiscPictureCNAB::BrancosEsquerda:
    case TFiscPictureCNAB::ZerosEsquerda:
    case TFiscPictureCNAB::ZerosDireita: {
      const bool zeros = campo.Picture == TFiscPictureCNAB::ZerosEsquerda || campo.Picture == TFiscPictureCNAB::ZerosDireita;
      const bool esquerda = campo.Picture == TFiscPictureCNAB::TextoLivre || campo.Picture == TFiscPictureCNAB::ZerosDireita;
      return esquerda ? text::FitRight(valor, n, zeros ? '0' : ' ') : text::FitLeft(valor, n, zeros ? '0' : ' ');
    }
    default: break;
  }
  if (campo.Picture == TFiscPictureCNAB::Numerico || campo.Picture == TFiscPictureCNAB::Documento) {
    const bool documento = campo.Picture == TFiscPictureCNAB::Documento;
    std::string v;
    for (char c : valor)
      if (!Pontuacao(c)) v += c;
    if (documento) v = text::UpperAscii(v);
    if (!v.empty() && !(documento ? LetrasOuDigitos(v) : text::AllDigits(v)))
      throw EFiscRegistroFixo(std::string(documento ? "Campo de documento " : "Campo numérico ") + campo.Nome +
                              " (posição " + std::to_string(campo.Inicio) + ", " + std::to_string(campo.Tamanho) +
                              " posições) com valor " + (documento ? "que não é CNPJ/CPF" : "não numérico") + ": \"" +
                              std::string(valor) + "\"");
    return text::FitLeft(v, n, '0');
  }
  // The width is counted once the accents are folded and the case set.
  std::string v = texto::RetirarAcentos(valor);
  if (campo.Picture != TFiscPictureCNAB::TextoLiteral) v = text::UpperAscii(v);
  return text::FitRight(v, n, ' ');
}

}  // namespace

std::string AjustarCampoFixo(std::string_view valor, int largura, TFiscPictureCNAB picture) {
  return Ajustar(valor, TFiscCampoCNAB{1, largura, picture, nullptr, ""});
}

std::string_view TrechoCampoFixo(std::string_view linha, const TFiscCampoCNAB& campo) {
  if (campo.Inicio < 1 || campo.Tamanho < 1) return {};
  const std::string_view antes = PrimeirosCaracteres(linha, static_cast<size_t>(campo.Inicio - 1));
  return PrimeirosCaracteres(linha.substr(antes.size()), static_cast<size_t>(campo.Tamanho));
}

std::string MontarRegistroFixo(int tamanho, std::span<const TFiscCampoCNAB> campos,
                               std::span<const std::string> valores) {
  std::string linha;
  linha.reserve(static_cast<size_t>(tamanho));
  size_t proximo = 0;
  // Characters written, and those beyond (or short of) the table by
  // SemAjuste fields.
  long caracteres = 0, deriva = 0;
  auto escritos = [&] { return caracteres - deriva; };
  for (const TFiscCampoCNAB& campo : campos) {
    if (campo.Inicio != escritos() + 1)
      throw EFiscRegistroFixo("Registro mal definido na posição " + std::to_string(campo.Inicio));
    std::string_view valor;
    if (campo.Fixo) {
      valor = campo.Fixo;
    } else {
      if (proximo >= valores.size())
        throw EFiscRegistroFixo("Registro sem valor para a posição " + std::to_string(campo.Inicio));
      valor = valores[proximo++];
    }
    const std::string v = Ajustar(valor, campo);
    linha += v;
    const auto c = static_cast<long>(text::Utf8Length(v));
    caracteres += c;
    if (campo.Picture == TFiscPictureCNAB::SemAjuste) deriva += c - campo.Tamanho;
  }
  if (escritos() != tamanho || proximo != valores.size())
    throw EFiscRegistroFixo("Registro mal definido: " + std::to_string(caracteres) + " posições");
  return linha;
}

std::vector<std::string> ConferirRegistroFixo(std::string_view linha, int tamanho,
                                              std::span<const TFiscCampoCNAB> campos) {
  // Positions count characters: a line may come as written (one byte a
  // character) or decoded to UTF-8.
  std::vector<size_t> inicio;
  for (size_t i = 0; i < linha.size(); ++i)
    if ((static_cast<unsigned char>(linha[i]) & 0xC0) != 0x80) inicio.push_back(i);
  inicio.push_back(linha.size());
  const size_t caracteres = inicio.size() - 1;
  auto trecho = [&](size_t de, size_t n) { return linha.substr(inicio[de], inicio[de + n] - inicio[de]); };

  std::vector<std::string> faltas;
  if (static_cast<int>(caracteres) != tamanho)
    faltas.push_back("tamanho " + std::to_string(caracteres) + ", esperado " + std::to_string(tamanho));
  int esperado = 1;
  for (const TFiscCampoCNAB& campo : campos) {
    const std::string onde = std::to_string(campo.Inicio) + "-" + std::to_string(campo.Inicio + campo.Tamanho - 1);
    if (campo.Inicio != esperado) faltas.push_back("campo fora de ordem em " + onde);
    esperado = campo.Inicio + campo.Tamanho;
    if (static_cast<size_t>(esperado - 1) > caracteres) {
      faltas.push_back("linha termina antes de " + onde);
      break;
    }
    const std::string_view v = trecho(static_cast<size_t>(campo.Inicio - 1), static_cast<size_t>(campo.Tamanho));
    if (campo.Fixo && v != Ajustar(campo.Fixo, campo))
      faltas.push_back(onde + " deveria ser \"" + campo.Fixo + "\": \"" + std::string(v) + "\"");
    else if (campo.Picture == TFiscPictureCNAB::Numerico && !text::AllDigits(v))
      faltas.push_back(onde + " (" + campo.Nome + ") não numérico: \"" + std::string(v) + "\"");
    else if (campo.Picture == TFiscPictureCNAB::Documento && !LetrasOuDigitos(v))
      faltas.push_back(onde + " (" + campo.Nome + ") não é CNPJ/CPF: \"" + std::string(v) + "\"");
    else if (campo.Picture == TFiscPictureCNAB::Texto &&
             std::any_of(v.begin(), v.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c & 0x80); }))
      faltas.push_back(onde + " (" + campo.Nome + ") com minúsculas ou acentos: \"" + std::string(v) + "\"");
  }
  if (esperado != tamanho + 1) faltas.push_back("campos cobrem até " + std::to_string(esperado - 1));
  return faltas;
}

}  // namespace quinvo::dfe
