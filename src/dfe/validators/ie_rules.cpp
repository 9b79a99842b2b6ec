/*
 * Checks a state registration against a table of formats, each with its length, allowed characters
 * and check-digit weights. Run takes the first row that fits the state and the IE, expands it into
 * a RegraIE and lets an optional pre-step adjust text and rule. It then tests length, positions
 * and check digits in that order, and the first failure supplies the message. The IE, perhaps
 * filled with zeros by then, is stored back in the validator before these tests.
 */
#include "dfe/validators/ie_rules.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/validators/text_util.h"
#include "dfe/validators/validator.h"

namespace quinvo::dfe {

using namespace valtext;

namespace {

// How a state with two formats picks one.
enum class Escolha {
  // Must come after the state's other rows: the search stops at the first match, so a row below
  // this one would not be reached.
  Sempre,       // the only (or the remaining) format
  Tamanho,      // the IE has exactly `valor` characters
  PrimeiroP,    // the IE begins with "P"
};

// Step of a state's rule that runs once the format is chosen: may change the
// IE text and the rule, and may leave a message that a later one replaces.
using PreRegra = void (*)(std::string& ie, RegraIE& regra, std::string& aviso);

struct RegraUF {
  const char* uf;
  Escolha escolha;
  int valor;
  int tamanho;
  // Positions: d = digit, d*n = n digits, X / Y = check digits, other tokens
  // are the pattern texts themselves.
  const char* padrao;
  // Weights line up with the IE from its first character. A 0 leaves a position out, as in the Y
  // weights of BA, where the eighth position is Y itself.
  const char* pesosX;
  const char* rotinaX;
  int moduloX;
  const char* pesosY;  // nullptr: no Y
  const char* rotinaY;
  int moduloY;
  // Replacements for a computed 10 or 11, which do not fit in one digit.
  int se10;
  int se11;
  PreRegra pre;
};

// The fill comes first because the modulus depends on the second digit of the nine-character IE:
// 79378605 becomes 079378605, whose 7 selects 11, while the 2 of 128194861 selects 10.
void PreBA(std::string& ie, RegraIE& regra, std::string&) {
  if (ie.size() < 9) ie = ZeroFill(ie, 9);
  const bool mod10 = ie.size() >= 2 && std::string_view("0123458").find(ie[1]) != std::string_view::npos;
  regra.ModuloDVX = regra.ModuloDVY = mod10 ? 10 : 11;
}

// Only nine characters are completed here: 529170345 becomes 00529170345. Other short lengths fail
// the length test unless fsAjustarTamanho is set.
void PreMT(std::string& ie, RegraIE&, std::string&) {
  if (ie.size() == 9) ie = ZeroFill(ie, 11);
}

// Comparing as text follows numeric order when the IE has nine digits. In the middle range
// ValorSe11 = 1 also makes routine C add 9 instead of 5; from 030190230 on, routine E adds
// nothing.
void PreAP(std::string& ie, RegraIE& regra, std::string&) {
  if (ie >= "030170010" && ie <= "030190229") {
    regra.ValorSe11 = 1;
  } else if (ie >= "030190230") {
    regra.RotinaDVX = "E";
  }
}

void PreGO(std::string& ie, RegraIE& regra, std::string& aviso) {
  int prefixo = -1;
  // Both characters must be digits before std::stoi, which throws on text that does not start with
  // a number; otherwise the prefix stays -1 and the message is left.
  if (ie.size() >= 2 && IsDigit(ie[0]) && IsDigit(ie[1])) prefixo = std::stoi(ie.substr(0, 2));
  if (!(prefixo == 10 || prefixo == 11 || (prefixo >= 20 && prefixo <= 29)))
    aviso = "Prefixo IE Inválido 10 ou 11 / 20 a 29";
  // 101100061 is in this range: its sum is 34, the remainder 1 and the result 10, which becomes
  // the final 1. Elsewhere a 10 becomes 0.
  regra.ValorSe10 = (ie >= "101031050" && ie <= "101199979") ? 1 : 0;
}

constexpr const char* k98765432 = "9,8,7,6,5,4,3,2";

// clang-format off
const RegraUF kRegras[] = {
  {"AC", Escolha::Tamanho, 9, 9,  "0 1 d*6 X", k98765432, "E", 11, nullptr, "", 11, 0, 0, nullptr},
  {"AC", Escolha::Sempre, 0, 13,  "0 1 d*9 X Y", "4,3,2,9,8,7,6,5,4,3,2", "E", 11,
                                  "5,4,3,2,9,8,7,6,5,4,3,2", "E", 11, 0, 0, nullptr},
  {"AL", Escolha::Sempre, 0, 9,   "2 4 d*6 X", k98765432, "BD", 11, nullptr, "", 11, 0, 0, nullptr},
  {"AP", Escolha::Sempre, 0, 9,   "0 3 d*6 X", k98765432, "CE", 11, nullptr, "", 11, 0, 0, PreAP},
  {"AM", Escolha::Sempre, 0, 9,   "d*8 X", k98765432, "E", 11, nullptr, "", 11, 0, 0, nullptr},
  {"BA", Escolha::Sempre, 0, 9,   "d*7 Y X", "8,7,6,5,4,3,2", "E", 11,
                                  "9,8,7,6,5,4,3,0,2", "E", 11, 0, 0, PreBA},
  {"CE", Escolha::Sempre, 0, 9,   "0 d*7 X", k98765432, "E", 11, nullptr, "", 11, 0, 0, nullptr},
  {"DF", Escolha::Sempre, 0, 13,  "0 7,8 d*9 X Y", "4,3,2,9,8,7,6,5,4,3,2", "E", 11,
                                  "5,4,3,2,9,8,7,6,5,4,3,2", "E", 11, 0, 0, nullptr},
  {"ES", Escolha::Sempre, 0, 9,   "d*8 X", k98765432, "E", 11, nullptr, "", 11, 0, 0, nullptr},
  {"GO", Escolha::Sempre, 0, 9,   "1,2 d*7 X", k98765432, "E", 11, nullptr, "", 11, 0, 0, PreGO},
  {"MA", Escolha::Sempre, 0, 9,   "1 2 d*6 X", k98765432, "E", 11, nullptr, "", 11, 0, 0, nullptr},
  {"MT", Escolha::Sempre, 0, 11,  "d*10 X", "3,2,9,8,7,6,5,4,3,2", "E", 11, nullptr, "", 11, 0, 0, PreMT},
  {"MS", Escolha::Sempre, 0, 9,   "2,5 0,8 d*6 X", k98765432, "E", 11, nullptr, "", 11, 0, 0, nullptr},
  {"MG", Escolha::Sempre, 0, 13,  "d*11 X Y", "1,2,1,1,2,1,2,1,2,1,2", "AE", 10,
                                  "3,2,11,10,9,8,7,6,5,4,3,2", "E", 11, 0, 0, nullptr},
  {"PA", Escolha::Sempre, 0, 9,   "1,7 5,6,7,8,9 d*6 X", k98765432, "E", 11, nullptr, "", 11, 0, 0, nullptr},
  {"PB", Escolha::Sempre, 0, 9,   "1 6 d*6 X", k98765432, "E", 11, nullptr, "", 11, 0, 0, nullptr},
  {"PR", Escolha::Sempre, 0, 10,  "d*8 X Y", "3,2,7,6,5,4,3,2", "E", 11,
                                  "4,3,2,7,6,5,4,3,2", "E", 11, 0, 0, nullptr},
  {"PE", Escolha::Tamanho, 14, 14, "1 8 1-9 d*10 X", "5,4,3,2,1,9,8,7,6,5,4,3,2", "E", 11,
                                  nullptr, "", 11, 0, 1, nullptr},
  {"PE", Escolha::Sempre, 0, 9,   "d*7 X Y", "8,7,6,5,4,3,2", "E", 11, k98765432, "E", 11, 0, 0, nullptr},
  {"PI", Escolha::Sempre, 0, 9,   "1 9 d*6 X", k98765432, "E", 11, nullptr, "", 11, 0, 0, nullptr},
  {"RJ", Escolha::Sempre, 0, 8,   "1,7,8,9 d*6 X", "2,7,6,5,4,3,2", "E", 11, nullptr, "", 11, 0, 0, nullptr},
  {"RN", Escolha::Tamanho, 9, 9,  "2 0 d*6 X", k98765432, "BD", 11, nullptr, "", 11, 0, 0, nullptr},
  {"RN", Escolha::Sempre, 0, 10,  "2 0 d*7 X", "10,9,8,7,6,5,4,3,2", "BD", 11, nullptr, "", 11, 0, 0, nullptr},
  {"RS", Escolha::Sempre, 0, 10,  "d*9 X", "2,9,8,7,6,5,4,3,2", "E", 11, nullptr, "", 11, 0, 0, nullptr},
  {"RO", Escolha::Tamanho, 9, 9,  "1-9 d*7 X", "0,0,0,6,5,4,3,2", "E", 11, nullptr, "", 11, 0, 1, nullptr},
  {"RO", Escolha::Sempre, 0, 14,  "d*13 X", "6,5,4,3,2,9,8,7,6,5,4,3,2", "E", 11, nullptr, "", 11, 0, 1, nullptr},
  {"RR", Escolha::Sempre, 0, 9,   "2 4 d*6 X", "1,2,3,4,5,6,7,8", "D", 9, nullptr, "", 11, 0, 0, nullptr},
  {"SC", Escolha::Sempre, 0, 9,   "d*8 X", k98765432, "E", 11, nullptr, "", 11, 0, 0, nullptr},
  {"SE", Escolha::Sempre, 0, 9,   "d*8 X", k98765432, "E", 11, nullptr, "", 11, 0, 0, nullptr},
  {"SP", Escolha::PrimeiroP, 0, 13, "P d*8 X d d d", "0,1,3,4,5,6,7,8,10", "D", 11, nullptr, "", 11, 0, 0, nullptr},
  {"SP", Escolha::Sempre, 0, 12,  "d*8 X d d Y", "1,3,4,5,6,7,8,10", "D", 11,
                                  "3,2,10,9,8,7,6,5,4,3,2", "D", 11, 0, 0, nullptr},
  {"TO", Escolha::Tamanho, 11, 11, "2 9 0,9 1,2,3,9 d*6 X", "9,8,0,0,7,6,5,4,3,2", "E", 11,
                                  nullptr, "", 11, 0, 0, nullptr},
  {"TO", Escolha::Sempre, 0, 9,   "d*8 X", k98765432, "E", 11, nullptr, "", 11, 0, 0, nullptr},
};
// clang-format on

std::vector<int> ParsePesos(const char* text) {
  std::vector<int> out;
  if (text == nullptr) return out;
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ',')) out.push_back(std::stoi(item));
  return out;
}

// Gives one entry per position: "0 1 d*6 X" becomes "0", "1", six times "0-9" and "DVX", nine
// entries for a nine-character IE.
std::vector<std::string> ParsePadrao(const char* text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  std::string tok;
  while (ss >> tok) {
    if (tok == "X") {
      out.push_back("DVX");
    } else if (tok == "Y") {
      out.push_back("DVY");
    } else if (tok == "d") {
      out.push_back("0-9");
    } else if (tok.rfind("d*", 0) == 0) {
      out.insert(out.end(), static_cast<size_t>(std::stoi(tok.substr(2))), "0-9");
    } else {
      out.push_back(tok);
    }
  }
  return out;
}

RegraIE MontarRegra(const RegraUF& def) {
  RegraIE r;
  r.Tamanho = def.tamanho;
  r.Digitos = ParsePadrao(def.padrao);
  r.RotinaDVX = def.rotinaX;
  r.ModuloDVX = def.moduloX;
  r.PesosDVX = ParsePesos(def.pesosX);
  // Rows without Y weights have no Y in their pattern either, so Run finds no position for it and
  // skips that digit.
  if (def.pesosY != nullptr) {
    r.RotinaDVY = def.rotinaY;
    r.ModuloDVY = def.moduloY;
    r.PesosDVY = ParsePesos(def.pesosY);
  }
  r.ValorSe10 = def.se10;
  r.ValorSe11 = def.se11;
  return r;
}

// Sees the IE before any zero is added: with AC, nine characters take the short format, but eight
// go to the 13-character one even when filling is on.
bool Escolhe(const RegraUF& def, const std::string& ie) {
  switch (def.escolha) {
    case Escolha::Sempre: return true;
    case Escolha::Tamanho: return static_cast<int>(ie.size()) == def.valor;
    case Escolha::PrimeiroP: return !ie.empty() && ie[0] == 'P';
  }
  return false;
}

// Check-digit positions only need to be digits at this stage; their value is tested later by
// CalcularDV.
bool Confere(char c, const std::string& padrao) {
  if (padrao == "DVX" || padrao == "DVY") return IsDigit(c);
  // The separator itself cannot match, since Run has already limited the IE to digits and a
  // leading "P".
  if (padrao.find(',') != std::string::npos) return padrao.find(c) != std::string::npos;
  if (padrao.find('-') != std::string::npos && padrao.size() >= 3)
    return c >= padrao[0] && c <= padrao[2];
  return padrao == std::string(1, c);
}

// The letters in rotina select the steps: A, B or C changes the sum, and E subtracts the remainder
// from the modulus; without E the remainder is the digit. For SC, 85393363 sums to 238, the
// remainder by 11 is 7, and 11 - 7 gives the digit 4.
int CalcularDV(const std::string& ie, const std::vector<int>& pesos, const std::string& rotina,
               int modulo, int se10, int se11) {
  int soma = 0;
  int dezenas = 0;
  // Weights end before the digit being computed, or hold 0 at its position, so it does not enter
  // its own sum.
  for (size_t i = 0; i < ie.size() && i < pesos.size(); ++i) {
    if (!IsDigit(ie[i])) continue;  // "P" counts nothing
    const int produto = (ie[i] - '0') * pesos[i];
    soma += produto;
    dezenas += produto / 10;
  }
  if (rotina.find('A') != std::string::npos) {
    // Adding the tens equals summing the digits of each product under modulus 10: 18 + 1 = 19
    // leaves 9, as 1 + 8 does.
    soma += dezenas;
  } else if (rotina.find('B') != std::string::npos) {
    soma *= 10;
  } else if (rotina.find('C') != std::string::npos) {
    soma += 5 + 4 * se11;
  }
  const int resto = soma % modulo;
  int digito = rotina.find('E') != std::string::npos ? modulo - resto : resto;
  // With E, a remainder of 1 under modulus 11 gives 10 and a remainder of 0 gives 11; under
  // modulus 10, a remainder of 0 gives 10.
  if (digito == 10) digito = se10;
  if (digito == 11) digito = se11;
  return digito;
}

int PosicaoDe(const RegraIE& r, const char* marca) {
  for (size_t i = 0; i < r.Digitos.size(); ++i)
    if (r.Digitos[i] == marca) return static_cast<int>(i);
  return -1;
}

}  // namespace

void IERuleEngine::Run(TFiscValidador& v) {
  std::string ie = v.fsDocto;
  // Comes before the state check, so an exempt registration passes even with no state given.
  if (Upper(Trim(ie)) == "ISENTO") return;

  if (v.fsComplemento.empty()) {
    v.fsMsgErro = "Informe a UF no campo Complemento";
    return;
  }
  const std::string uf = v.fsComplemento;
  // ValidarUF reports through fsMsgErro. A message left from before would also end the run here,
  // so the field must be empty on entry.
  v.ValidarUF(uf);
  if (!v.fsMsgErro.empty()) return;

  // "P" is accepted as first character for any state; where the format does not allow it, the
  // position test rejects it, as with P1234567 in RJ.
  bool caracteresOk = ie.size() >= 2 && (IsDigit(ie[0]) || ie[0] == 'P');
  for (size_t i = 1; caracteresOk && i < ie.size(); ++i) caracteresOk = IsDigit(ie[i]);
  if (!caracteresOk) {
    v.fsMsgErro = "Caracteres inválidos na Inscrição Estadual";
    return;
  }

  RegraIE regra;  // defaults: no size (a UF without a rule)
  std::string aviso;
  for (const auto& def : kRegras) {
    if (uf != def.uf || !Escolhe(def, ie)) continue;
    regra = MontarRegra(def);
    if (def.pre != nullptr) def.pre(ie, regra, aviso);
    break;
  }

  std::string msg;
  // Runs after the format is chosen, because the target length comes from it. For SC, 22029729
  // becomes 022029729; an IE that is too long still fails below.
  if (v.fsAjustarTamanho && regra.Tamanho > 0) ie = ZeroFill(ie, static_cast<size_t>(regra.Tamanho));
  v.fsDocto = ie;

  char buf[256];
  // A state without a row, such as EX, keeps length 0 and ends here with "Esperado 0". Past this
  // test, the positions of the pattern can be read from the IE without going beyond its end.
  if (regra.Tamanho <= 0 || static_cast<int>(ie.size()) != regra.Tamanho) {
    std::snprintf(buf, sizeof buf,
                  "Tamanho inválido: Esperado %d caracteres, mas foram digitados somente %d "
                  "caracteres.",
                  regra.Tamanho, static_cast<int>(ie.size()));
    msg = buf;
  }

  if (msg.empty()) {
    const int posicoes = std::min(regra.Tamanho, static_cast<int>(regra.Digitos.size()));
    for (int i = 0; i < posicoes; ++i) {
      const std::string& padrao = regra.Digitos[static_cast<size_t>(i)];
      if (!Confere(ie[static_cast<size_t>(i)], padrao)) {
        std::snprintf(buf, sizeof buf, "Dígito %d deveria ser %s ", i + 1, padrao.c_str());
        msg = buf;
        break;
      }
    }
  }

  if (msg.empty()) {
    struct Verificador {
      const char* marca;
      const std::vector<int>* pesos;
      const std::string* rotina;
      int modulo;
    };
    const Verificador verificadores[] = {
        {"DVX", &regra.PesosDVX, &regra.RotinaDVX, regra.ModuloDVX},
        {"DVY", &regra.PesosDVY, &regra.RotinaDVY, regra.ModuloDVY},
    };
    // X is tested before Y, whatever their places; in BA the last digit comes before the eighth. A
    // wrong X ends the loop, so fsDigitoCalculado then holds X; when X is right and there is a Y,
    // it holds Y.
    for (const auto& dv : verificadores) {
      const int pos = PosicaoDe(regra, dv.marca);
      if (pos < 0) continue;
      const int digito =
          CalcularDV(ie, *dv.pesos, *dv.rotina, dv.modulo, regra.ValorSe10, regra.ValorSe11);
      v.fsDigitoCalculado = std::to_string(digito);
      if (v.fsDigitoCalculado != std::string(1, ie[static_cast<size_t>(pos)])) {
        msg = "Dígito verificador inválido.";
        if (v.fsExibeDigitoCorreto) msg += ".. Calculado: " + v.fsDigitoCalculado;
        break;
      }
    }
  }

  // The pre-step's message counts only when all tests passed: GO 152760180 reports its prefix,
  // while 309555971 reports its first position.
  if (msg.empty()) msg = aviso;
  if (!msg.empty()) v.fsMsgErro = "Insc.Estadual inválida para " + uf + " " + msg;
}

}  // namespace quinvo::dfe
