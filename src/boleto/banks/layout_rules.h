#pragma once
// The field rules the FEBRABAN layouts share, for the bank layouts that
// write them as they stand.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::boleto::regras {

inline std::string Data(TFiscData d, std::string_view formato) {
  return d > 0 ? FormatarDataBoleto(d, formato) : std::string(formato.size(), '0');
}
inline int64_t Dias(TFiscData de, TFiscData ate) {
  return static_cast<int64_t>(std::trunc(ate)) - static_cast<int64_t>(std::trunc(de));
}
inline std::string Pad2(const std::string& s) { return text::FitLeft(text::Trim(s), 2, '0'); }
// The title's 0-based place in the slip's list (0 when it is not there).
// Titles are written in list order, so the place after `ultimo`, the one
// found last, is tried first; `ultimo` becomes the place found.
inline size_t PosicaoNaLista(TFiscBoleto& b, const TFiscTitulo& t, size_t& ultimo) {
  auto& lista = b.ListadeBoletos();
  if (ultimo + 1 < lista.size() && lista[ultimo + 1].get() == &t) return ++ultimo;
  ultimo = 0;
  for (size_t i = 0; i < lista.size(); ++i)
    if (lista[i].get() == &t) ultimo = i;
  return ultimo;
}

// The modulo-11 remainder with weights 9 down to 2 that several layouts give
// as their nosso-número digit, `dez` standing for a remainder of 10.
inline std::string DigitoModulo11De9a2(dfe::TFiscCalcDigito& modulo, const std::string& documento, const char* dez) {
  modulo.CalculoPadrao();
  modulo.SetMultiplicadorInicial(9);
  modulo.SetMultiplicadorFinal(2);
  modulo.SetDocumento(documento);
  modulo.Calcular();
  const int r = modulo.ModuloFinal();
  return r == 10 ? dez : std::to_string(r);
}

}  // namespace quinvo::boleto::regras

namespace quinvo::boleto::regras {

// The two check digits of an ASBACE key (also the nosso-número digits of
// the banks of that family): modulo 10 with weights 2, 1, 2, ... from the
// right, then modulo 11 with weights 2 to 7 from the right over the digits
// and the first one; a remainder of 1 moves the first digit up by one and
// computes again. With `dezRepete` (Banese's rule) a remainder of 10 met
// after the first digit moved also moves it again.
// Each character of a text taken as a one-digit integer: the first that is
// not a digit raises the conversion error the layouts report.
inline void ConverterDigitos(std::string_view s) {
  for (char c : s)
    if (!text::IsDigit(c)) throw EFiscBoleto("'" + std::string(1, c) + "' não é um valor inteiro válido");
}
inline std::string DigitosASBACE(std::string_view digitos, bool dezRepete = false) {
  if (!text::AllDigits(digitos))
    throw EFiscBoleto("Chave ASBACE com caracteres não numéricos: \"" + std::string(digitos) + "\"");
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    int p = (*it - '0') * peso;
    soma += p > 9 ? p - 9 : p;
    peso = peso == 2 ? 1 : 2;
  }
  int d1 = soma % 10 == 0 ? 0 : 10 - soma % 10;
  for (int voltas = 0;; ++voltas) {
    const std::string base = std::string(digitos) + static_cast<char>('0' + d1);
    int s = 0, w = 2;
    for (auto it = base.rbegin(); it != base.rend(); ++it) {
      s += (*it - '0') * w;
      w = w == 7 ? 2 : w + 1;
    }
    const int r = s % 11;
    if (voltas > 10) throw EFiscBoleto("Chave ASBACE sem dígito possível: \"" + std::string(digitos) + "\"");
    if (r == 1 || (dezRepete && voltas > 0 && r == 10)) {
      d1 = d1 == 9 ? 0 : d1 + 1;
      continue;
    }
    return std::string(1, static_cast<char>('0' + d1)) + std::to_string(r == 0 ? 0 : 11 - r);
  }
}

}  // namespace quinvo::boleto::regras

namespace quinvo::boleto::regras {

// The strict integer of a text (blanks around allowed); any other text
// raises the conversion error the layouts report.
inline int64_t Inteiro(std::string_view s) {
  const std::string t = text::Trim(s);
  if (!text::AllDigits(t) || t.size() > 18) throw EFiscBoleto("'" + std::string(s) + "' não é um valor inteiro válido");
  return std::stoll(t);
}
// The integer of a text, `senao` when it is not one.
inline int64_t InteiroOu(std::string_view s, int64_t senao) {
  const std::string t = text::Trim(s);
  return text::AllDigits(t) && t.size() <= 18 ? std::stoll(t) : senao;
}
// The digits of a text read as an integer and written back (leading zeros
// gone), 0 when none.
inline std::string SemZerosAEsquerda(std::string_view s) {
  return std::to_string(InteiroOu(text::OnlyDigits(s), 0));
}
// A field read from a return with its leading zeros removed and then
// trimmed: a field of zeros keeps its last "0", and blanks after the zeros
// leave an empty text.
inline std::string SemZerosETrim(std::string_view s) {
  while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
  return text::Trim(s);
}
// Right-aligned in `n` characters with blanks on the left (the first `n`
// of a longer text), accents folded first so the width counts characters.
inline std::string ADireita(std::string_view s, size_t n) {
  return text::FitLeft(dfe::texto::RetirarAcentos(s), n, ' ');
}
inline std::string Linhas(const std::vector<std::string>& linhas) {
  std::string out;
  for (const std::string& l : linhas) out += (out.empty() ? "" : "\r\n") + l;
  return out;
}
// A reader's setter call (nosso número, carteira, a document validated):
// a refusal stops the reading with the setter's own error, as it stands.
template <class F>
void NaLinha(size_t /*numeroLinha*/, F&& f) {
  f();
}
// A two-character reason of a return line, which the layout takes as an
// integer: blanks read "00"; any other text that is not a number raises the
// program's conversion error.
inline std::string MotivoConvertido(std::string_view campo) {
  if (text::Trim(campo).empty()) return "00";
  static_cast<void>(convert::ParseInteger(campo));
  return std::string(campo);
}
inline std::string Motivo(std::string_view campo, size_t /*numeroLinha*/) { return MotivoConvertido(campo); }
// The same reason read with the strict integer conversion: blanks are no
// number either and raise the program's conversion error.
inline std::string MotivoEstrito(std::string_view campo) {
  static_cast<void>(convert::ParseInteger(campo));
  return std::string(campo);
}
// How a layout reads the text of a reason field.
enum class TFiscLeituraMotivo { NomeiaLinha, Convertido, Estrito };

}  // namespace quinvo::boleto::regras

namespace quinvo::boleto::regras {

// The reasons of a Bradesco-style CNAB 400 return detail: occurrence 19
// takes the acceptance flag at 295; any other reads the five reason codes
// at 319-328 (blanks read "00"), the first written even when zero for the
// occurrences that word a zero reason, "Sem Motivo" for a zero otherwise.
// `descrever` gives a reason's text from its number.
// `leitura` says how a reason field that is no number stops the reading.
template <class Descrever>
void MotivosRetorno400(TFiscTitulo& t, std::string_view linha, int64_t ocorrencia, size_t numeroLinha,
                       Descrever&& descrever, TFiscLeituraMotivo leitura = TFiscLeituraMotivo::NomeiaLinha) {
  if (ocorrencia == 19) {
    const std::string aceite(linha.size() >= 295 ? linha.substr(294, 1) : std::string_view());
    t.MotivoRejeicaoComando.push_back(aceite);
    t.DescricaoMotivoRejeicaoComando.push_back(aceite == "A" ? "A - Aceito" : "D - Desprezado");
    return;
  }
  for (size_t p = 319; p <= 327; p += 2) {
    const std::string_view campo = linha.size() >= p + 1 ? linha.substr(p - 1, 2) : std::string_view();
    const std::string texto = leitura == TFiscLeituraMotivo::Estrito      ? MotivoEstrito(campo)
                              : leitura == TFiscLeituraMotivo::Convertido ? MotivoConvertido(campo)
                                                                          : Motivo(campo, numeroLinha);
    const int valor = std::stoi(texto);
    const bool sempre = p == 319 && (ocorrencia == 2 || ocorrencia == 6 || ocorrencia == 9 || ocorrencia == 10 ||
                                     ocorrencia == 15 || ocorrencia == 17);
    if (sempre || valor != 0) {
      t.MotivoRejeicaoComando.push_back(texto);
      t.DescricaoMotivoRejeicaoComando.push_back(descrever(valor));
    } else if (p == 319) {
      t.MotivoRejeicaoComando.push_back("00");
      t.DescricaoMotivoRejeicaoComando.push_back("Sem Motivo");
    }
  }
}

// The header line of a return file (empty for an empty file) once the bank
// number it carries (3 digits at `posicao`) is `numero`; a file of another
// bank raises, naming the file `arquivo` and the bank `banco`.
// The layouts whose reader raises the plain exception name it as `Erro`.
template <class Erro = EFiscBoleto>
std::string BankHeader(const std::vector<std::string>& retorno, size_t posicao, int numero,
                       const std::string& arquivo, const std::string& banco) {
  std::string header = retorno.empty() ? std::string() : retorno[0];
  if (InteiroOu(cnab::Campo(header, posicao, 3), -1) != numero)
    throw Erro(arquivo + "não é um arquivo de retorno do " + banco);
  return header;
}

// A CNAB 400 record in upper case as a whole, accented letters included
// (only the remittance's own option removes accents), appended to the file
// as its next line.
inline std::string Maiusculas400(const std::string& registro) { return dfe::texto::Maiusculas(registro); }
inline void AcrescentarMaiusculas400(const cnab::TFiscRegistroEscrito& r, cnab::TFiscContextoRemessa& x,
                                     std::vector<std::string>& remessa) {
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  remessa.push_back(Maiusculas400(r.Montar(x)));
}

// A CNAB 400 record upper-cased in its ASCII letters only (an accented
// letter stays as keyed), appended to the file as its next line.
inline std::string MaiusculasAscii400(const std::string& registro) { return text::UpperAscii(registro); }
inline void AcrescentarMaiusculasAscii400(const cnab::TFiscRegistroEscrito& r, cnab::TFiscContextoRemessa& x,
                                          std::vector<std::string>& remessa) {
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  remessa.push_back(MaiusculasAscii400(r.Montar(x)));
}

}  // namespace quinvo::boleto::regras
