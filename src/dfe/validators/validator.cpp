/*
 * Validates Brazilian document numbers, postal codes, state codes, plates, GTINs and e-mail
 * addresses. Validar clears the last result, normalises fsDocumento into fsDocto, refuses or
 * accepts an empty text and then dispatches on the kind to one routine. Routines report failure by
 * leaving text in fsMsgErro, so an empty message means success; after the dispatch Validar turns a
 * message into a callback, an exception or a false result. Several routines share the calculator
 * fsModulo, whose settings persist, so each configures it before use. The FiscValidador functions
 * wrap this in a temporary object and return the message.
 */
#include "dfe/validators/validator.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dfe/validators/ie_rules.h"
#include "dfe/validators/text_util.h"
#include "platform/base/exception.h"

namespace quinvo::dfe {

using namespace valtext;

namespace {

struct KindName {
  TFiscValTipoDocto kind;
  const char* name;
};

// Besides supplying names for the empty-document message, this table decides which kinds exist:
// Validar throws for a kind without a row. A new kind needs a row here and a case in the switch;
// with the row alone, a non-empty document would pass unchecked.
constexpr KindName kKindNames[] = {
    {TFiscValTipoDocto::docCPF, "CPF"},
    {TFiscValTipoDocto::docCNPJ, "CNPJ"},
    {TFiscValTipoDocto::docUF, "UF"},
    {TFiscValTipoDocto::docInscEst, "Inscrição Estadual"},
    {TFiscValTipoDocto::docNumCheque, "Número de Cheque"},
    {TFiscValTipoDocto::docPIS, "PIS"},
    {TFiscValTipoDocto::docCEP, "CEP"},
    {TFiscValTipoDocto::docCartaoCredito, "Número de Cartão"},
    {TFiscValTipoDocto::docSuframa, "SUFRAMA"},
    {TFiscValTipoDocto::docGTIN, "GTIN"},
    {TFiscValTipoDocto::docRenavam, "Renavam"},
    {TFiscValTipoDocto::docEmail, "E-Mail"},
    {TFiscValTipoDocto::docCNH, "Carteira Nacional de Habilitação"},
    {TFiscValTipoDocto::docPrefixoGTIN, "Prefixo do Código GTIN"},
    {TFiscValTipoDocto::docCAEPF, "CAEPF"},
    {TFiscValTipoDocto::docPlacaMercosul, "Placa"},
    {TFiscValTipoDocto::docCNS, "Número Cartão Nacional do SUS"},
};

// Returns nullptr for a kind that is not in the table, which Validar uses as its test for an
// unknown kind.
const char* KindNameOf(TFiscValTipoDocto kind) {
  for (const auto& k : kKindNames)
    if (k.kind == kind) return k.name;
  return nullptr;
}

// The commas at both ends let every entry, including the first and last, be found as ",XX,".
constexpr const char* kUFList =
    ",AC,AL,AP,AM,BA,CE,DF,ES,GO,MA,MT,MS,MG,PA,PB,PR,PE,PI,RJ,RN,RS,RO,RR,SC,SP,SE,TO,EX,";

// Both ends are inclusive. Codes are held as numbers, so the leading zero is gone: 01000-000 is
// 1000000.
struct CEPRange {
  long from;
  long to;
  const char* uf;
};

// The ranges do not overlap, so a code falls in at most one row, but a state may own several rows,
// as AM, DF and GO do. Codes below 1000000 and from 78900000 to 78999999 belong to no row and are
// refused.
constexpr CEPRange kCEPRanges[] = {
    {1000000, 19999999, "SP"},  {20000000, 28999999, "RJ"}, {29000000, 29999999, "ES"},
    {30000000, 39999999, "MG"}, {40000000, 48999999, "BA"}, {49000000, 49999999, "SE"},
    {50000000, 56999999, "PE"}, {57000000, 57999999, "AL"}, {58000000, 58999999, "PB"},
    {59000000, 59999999, "RN"}, {60000000, 63999999, "CE"}, {64000000, 64999999, "PI"},
    {65000000, 65999999, "MA"}, {66000000, 68899999, "PA"}, {68900000, 68999999, "AP"},
    {69000000, 69299999, "AM"}, {69300000, 69399999, "RR"}, {69400000, 69899999, "AM"},
    {69900000, 69999999, "AC"}, {70000000, 72799999, "DF"}, {72800000, 72999999, "GO"},
    {73000000, 73699999, "DF"}, {73700000, 76799999, "GO"}, {76800000, 76999999, "RO"},
    {77000000, 77999999, "TO"}, {78000000, 78899999, "MT"}, {79000000, 79999999, "MS"},
    {80000000, 87999999, "PR"}, {88000000, 89999999, "SC"}, {90000000, 99999999, "RS"},
};

// Inclusive at both ends; a single prefix is written with from equal to to.
struct PrefixRange {
  int from;
  int to;
};

// GS1 prefixes in use.
constexpr PrefixRange kGS1Prefixes[] = {
    {0, 139},   {200, 380}, {383, 383}, {385, 385}, {387, 387}, {389, 389}, {400, 440},
    {450, 471}, {474, 509}, {520, 521}, {528, 531}, {535, 535}, {539, 549}, {560, 560},
    {569, 579}, {590, 590}, {594, 594}, {599, 601}, {603, 604}, {608, 609}, {611, 611},
    {613, 613}, {615, 616}, {618, 629}, {640, 649}, {690, 709}, {729, 746}, {750, 750},
    {754, 755}, {759, 771}, {773, 773}, {775, 775}, {777, 780}, {784, 784}, {786, 786},
    {789, 790}, {800, 850}, {858, 860}, {865, 865}, {867, 880}, {884, 885}, {888, 888},
    {890, 890}, {893, 893}, {896, 896}, {899, 919}, {930, 951}, {955, 955}, {958, 958},
    {960, 969}, {977, 984}, {990, 999},
};

// Characters an e-mail address may not hold.
constexpr const char* kEmailForbidden =
    " àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*,;:\\|#$%&*§!()][{}<>˜ˆ´ªº+¹²³";

// Turns bytes into code points so that the e-mail check can count characters and compare accented
// letters whole. The bytes C3 A3 become (3 << 6) | 0x23 = 0xE3, one character. Malformed input
// does not fail: a sequence that is cut short yields the bits gathered so far.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = c;
    size_t extra = 0;
    if (c >= 0xF0 && c < 0xF8) {
      cp = c & 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    }
    if (c >= 0x80 && extra == 0) {  // stray continuation byte: keep as is
      out += cp;
      ++i;
      continue;
    }
    // Starting at 1 counts the lead byte as consumed, so the outer loop advances even when no
    // continuation byte follows.
    size_t j = 1;
    for (; j <= extra && i + j < s.size(); ++j) {
      unsigned char cc = static_cast<unsigned char>(s[i + j]);
      // The byte that breaks the sequence is not consumed; the outer loop reads it as the start of
      // the next character.
      if ((cc & 0xC0) != 0x80) break;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out += cp;
    i += j;
  }
  return out;
}

// Without the empty test, all_of would report true for an empty text.
bool AllEqual(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [&](char c) { return c == s[0]; });
}

// GS1 check digit of all characters of the text (weight 3 next to the check
// digit, then 1, 3 ...).
int GS1Digit(std::string_view body) {
  // Expects digits only, which ValidarGTIN checks before calling.
  int sum = 0;
  int weight = 3;
  for (auto it = body.rbegin(); it != body.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = weight == 3 ? 1 : 3;
  }
  // The outer remainder turns 10 into 0: for 1234567 the sum is 60, 10 - 0 = 10, digit 0.
  return (10 - sum % 10) % 10;
}

}  // namespace

TFiscValidador::TFiscValidador(quinvo::TComponent* AOwner) : quinvo::TComponent(AOwner) {}

// E-mail is only trimmed, since its punctuation and case matter. For the other kinds the ignorable
// characters go first and the trim comes last, so blanks that stood between punctuation marks
// disappear too and " ./- " becomes empty. Spaces between kept characters remain and make the
// later format checks fail.
std::string TFiscValidador::Normalizar() const {
  if (fsTipoDocto == TFiscValTipoDocto::docEmail) return Trim(fsDocumento);
  std::string kept;
  for (char c : fsDocumento)
    if (fsIgnorarChar.find(c) == std::string::npos) kept += c;
  return Trim(Upper(kept));
}

void TFiscValidador::SetDocumento(std::string_view value) {
  // Setting the same text again keeps the cleaned document, the digit and the message of the last
  // validation.
  if (value == fsDocumento) return;
  fsDocumento = std::string(value);
  fsDocto = Normalizar();
  fsDigitoCalculado.clear();
  fsMsgErro = "Função Validar não foi chamada";
}

// Pads with zeros on the left when the option is on. It must run before the size check; a text
// that is too long is left alone, so that check still refuses it. The padded value replaces
// fsDocto.
void TFiscValidador::Preencher(size_t size) {
  if (fsAjustarTamanho) fsDocto = ZeroFillKeep(fsDocto, size);
}

// Needs fsDigitoCalculado to be filled in beforehand. The separator holds the punctuation that
// joins the two parts: "CPF inválido." and ".. Dígito calculado: " give "CPF inválido... Dígito
// calculado: 09".
void TFiscValidador::ErroDigito(const std::string& message, const std::string& separator) {
  fsMsgErro = message;
  if (fsExibeDigitoCorreto) fsMsgErro += separator + fsDigitoCalculado;
}

bool TFiscValidador::Validar() {
  fsMsgErro.clear();
  fsDigitoCalculado.clear();
  // Repeated here because the kind or other settings may have changed since SetDocumento, and
  // because an earlier run may have padded fsDocto.
  fsDocto = Normalizar();

  const char* kind = KindNameOf(fsTipoDocto);
  // The routines rely on a non-empty text; ValidarCheque and ValidarCartaoCredito, for example,
  // take the character at size() - 1.
  if (fsDocto.empty()) {
    if (fsPermiteVazio) return true;
    fsMsgErro = std::string(kind != nullptr ? kind : "") + " não pode ser vazio.";
  }

  if (fsMsgErro.empty()) {
    // Thrown whatever fsRaiseExcept says, and without calling the handler: an unknown kind is a
    // programming error, not a bad document.
    if (kind == nullptr) throw quinvo::Exception("Tipo de documento informado inválido!");
    switch (fsTipoDocto) {
      case TFiscValTipoDocto::docCPF: ValidarCPF(); break;
      case TFiscValTipoDocto::docCNPJ: ValidarCNPJ(); break;
      case TFiscValTipoDocto::docUF: ValidarUF(fsDocto); break;
      case TFiscValTipoDocto::docInscEst: ValidarInscEst(); break;
      case TFiscValTipoDocto::docNumCheque: ValidarCheque(); break;
      case TFiscValTipoDocto::docPIS: ValidarPIS(); break;
      case TFiscValTipoDocto::docCEP: ValidarCEP(); break;
      case TFiscValTipoDocto::docCartaoCredito: ValidarCartaoCredito(); break;
      case TFiscValTipoDocto::docSuframa: ValidarSuframa(); break;
      case TFiscValTipoDocto::docGTIN: ValidarGTIN(); break;
      case TFiscValTipoDocto::docRenavam: ValidarRenavam(); break;
      case TFiscValTipoDocto::docEmail: ValidarEmail(); break;
      case TFiscValTipoDocto::docCNH: ValidarCNH(); break;
      case TFiscValTipoDocto::docPrefixoGTIN: ValidarPrefixoGTIN(); break;
      case TFiscValTipoDocto::docCAEPF: ValidarCAEPF(); break;
      case TFiscValTipoDocto::docPlacaMercosul: ValidarPlaca(); break;
      case TFiscValTipoDocto::docCNS: ValidarCNS(); break;
    }
  }

  if (fsMsgErro.empty()) return true;
  // The handler runs before the exception, so it sees the message in both modes.
  if (fsOnMsgErro) fsOnMsgErro(fsMsgErro);
  if (fsRaiseExcept) throw quinvo::Exception(fsMsgErro);
  return false;
}

// Computes both digits from the first nine and compares them as a pair. For 123456789 the sums are
// 210 (remainder 1, digit 0) and, with the 0 appended, 255 (remainder 2, digit 9), giving 09.
void TFiscValidador::ValidarCPF() {
  Preencher(11);
  if (fsDocto.size() != 11 || !AllDigits(fsDocto)) {
    fsMsgErro = "CPF deve ter 11 dígitos. (Apenas números)";
    return;
  }
  // Repeated digits can satisfy the arithmetic: for eleven ones both sums, 54 and 65, leave
  // remainder 10 and give digit 1.
  if (AllEqual(fsDocto)) {
    fsMsgErro = "CPF inválido !";
    return;
  }
  fsModulo.SetMultiplicadorInicial(2);
  // Weights 2 to 11 cover the ten digits of the second pass without wrapping, unlike the 2 to 9
  // that CalculoPadrao sets.
  fsModulo.SetMultiplicadorFinal(11);
  fsModulo.SetMultiplicadorAtual(0);
  fsModulo.SetFormulaDigito(TFiscCalcDigFormula::frModulo11);
  fsModulo.SetDocumento(fsDocto.substr(0, 9));
  fsModulo.Calcular();
  std::string digits = std::to_string(fsModulo.DigitoFinal());
  // The second digit is built on the computed first digit, not on the typed one, so
  // fsDigitoCalculado is the right pair even when both typed digits are wrong.
  fsModulo.SetDocumento(fsDocto.substr(0, 9) + digits);
  fsModulo.Calcular();
  digits += std::to_string(fsModulo.DigitoFinal());
  fsDigitoCalculado = digits;
  if (digits != fsDocto.substr(9, 2)) ErroDigito("CPF inválido.", ".. Dígito calculado: ");
}

// The first twelve characters may be letters, which the calculator weighs by code minus 48. The
// computed digits are decimal, so a letter in the last two places cannot match. For 112223330001
// the sums are 102 (remainder 3, digit 8) and 120 (remainder 10, digit 1), giving 81.
void TFiscValidador::ValidarCNPJ() {
  Preencher(14);
  if (fsDocto.size() != 14 || !AllAlnum(fsDocto)) {
    fsMsgErro = "CNPJ deve ter 14 dígitos. (Apenas letras e números)";
    return;
  }
  // All zeros sum to 0 and would give the matching digits 00.
  if (fsDocto == "00000000000000") {
    fsMsgErro = "CNPJ inválido.";
    return;
  }
  fsModulo.CalculoPadrao();
  fsModulo.SetDocumento(fsDocto.substr(0, 12));
  fsModulo.Calcular();
  std::string digits = std::to_string(fsModulo.DigitoFinal());
  fsModulo.SetDocumento(fsDocto.substr(0, 12) + digits);
  fsModulo.Calcular();
  digits += std::to_string(fsModulo.DigitoFinal());
  fsDigitoCalculado = digits;
  if (digits != fsDocto.substr(12, 2)) ErroDigito("CNPJ inválido.", ".. Digito calculado: ");
}

// Takes the state as an argument because ValidarCEP passes its complement here, while the UF kind
// passes the document itself. The message is touched only on failure.
void TFiscValidador::ValidarUF(const std::string& uf) {
  // A whole entry only: "AC,AL" is not a state.
  if (uf.find(',') != std::string::npos ||
      std::string_view(kUFList).find("," + uf + ",") == std::string_view::npos)
    fsMsgErro = "UF inválido: " + uf;
}

// The state rules work on this object directly; Validar afterwards looks at fsMsgErro alone to
// decide the outcome.
void TFiscValidador::ValidarInscEst() { IERuleEngine::Run(*this); }

// The last digit checks all those before it, whatever the length. 123455 weighs 5*2 + 4*3 + 3*4 +
// 2*5 + 1*6 = 50, remainder 6, digit 5.
void TFiscValidador::ValidarCheque() {
  if (!AllDigits(fsDocto)) {
    fsMsgErro = "Digite apenas os números do Cheque";
    return;
  }
  fsModulo.CalculoPadrao();
  fsModulo.SetDocumento(fsDocto.substr(0, fsDocto.size() - 1));
  fsModulo.Calcular();
  fsDigitoCalculado = std::to_string(fsModulo.DigitoFinal());
  if (fsDigitoCalculado != fsDocto.substr(fsDocto.size() - 1))
    ErroDigito("Número de Cheque inválido.", ".. Dígito correto: ");
}

void TFiscValidador::ValidarPIS() {
  Preencher(11);
  if (fsDocto.size() != 11 || !AllDigits(fsDocto)) {
    fsMsgErro = "PIS deve ter 11 dígitos. (Apenas números)";
    return;
  }
  fsModulo.CalculoPadrao();
  // Must follow CalculoPadrao, which would set the formula back to modulo 11. For 1700000000 the
  // weights wrap after 9, so the sum is 7*2 + 1*3 = 17, remainder 6, digit 5.
  fsModulo.SetFormulaDigito(TFiscCalcDigFormula::frModulo10PIS);
  fsModulo.SetDocumento(fsDocto.substr(0, 10));
  fsModulo.Calcular();
  fsDigitoCalculado = std::to_string(fsModulo.DigitoFinal());
  if (fsDigitoCalculado != fsDocto.substr(10, 1))
    ErroDigito("PIS inválido.", ".. Dígito calculado: ");
}

void TFiscValidador::ValidarCEP() {
  fsDocto = Trim(fsDocto);
  Preencher(8);
  if (fsDocto.size() != 8 || !AllDigits(fsDocto)) {
    fsMsgErro = "CEP deve ter 8 dígitos. (Apenas números)";
    return;
  }
  const std::string uf = Trim(fsComplemento);
  // The state is checked first, so that an unknown one is reported as such and not as a code
  // outside its range.
  if (!uf.empty()) {
    ValidarUF(uf);
    if (!fsMsgErro.empty()) return;
  }
  // Eight digits are guaranteed at this point, so stol cannot throw, and the leading zero drops
  // out: "01310100" becomes 1310100.
  const long cep = std::stol(fsDocto);
  for (const auto& r : kCEPRanges) {
    if (cep >= r.from && cep <= r.to && (uf.empty() || uf == r.uf)) return;
  }
  fsMsgErro = uf.empty() ? std::string("CEP inválido !") : "CEP inválido para " + uf + " !";
}

void TFiscValidador::ValidarCartaoCredito() {
  if (!AllDigits(fsDocto)) {
    fsMsgErro = "Cartão deve ter apenas Números";
    return;
  }
  int sum = 0;
  int weight = 2;
  // Weights alternate 2, 1 from the left and the last digit is left out, since it is the one being
  // checked.
  for (size_t i = 0; i + 1 < fsDocto.size(); ++i) {
    int product = (fsDocto[i] - '0') * weight;
    // A two-digit product counts as the sum of its digits: 8 * 2 = 16 adds 1 + 6 = 7.
    sum += product / 10 + product % 10;
    weight = weight == 2 ? 1 : 2;
  }
  fsDigitoCalculado = std::to_string((10 - sum % 10) % 10);
  if (fsDigitoCalculado != fsDocto.substr(fsDocto.size() - 1))
    ErroDigito("Numero do Cartão Inválido.", ".. Dígito calculado: ");
}

// Only the first nine digits are judged, the ninth being the check digit over the first eight;
// further digits are accepted as they are. 10012345 sums to 59, remainder 4, digit 7.
void TFiscValidador::ValidarSuframa() {
  if (fsDocto.size() < 9 || !AllDigits(fsDocto)) {
    fsMsgErro = "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)";
    return;
  }
  fsModulo.CalculoPadrao();
  fsModulo.SetDocumento(fsDocto.substr(0, 8));
  fsModulo.Calcular();
  fsDigitoCalculado = std::to_string(fsModulo.DigitoFinal());
  if (fsDigitoCalculado != fsDocto.substr(8, 1))
    ErroDigito("Número SUFRAMA inválido.", " Dígito calculado: ");
}

void TFiscValidador::ValidarGTIN() {
  if (!AllDigits(fsDocto)) {
    fsMsgErro = "Código GTIN inválido, o código GTIN deve conter somente números.";
    return;
  }
  const size_t n = fsDocto.size();
  if (n != 8 && n != 12 && n != 13 && n != 14) {
    fsMsgErro = "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.";
    return;
  }
  // Any of the accepted lengths works with the same function because it weighs from the right,
  // next to the check digit.
  fsDigitoCalculado = std::to_string(GS1Digit(std::string_view(fsDocto).substr(0, n - 1)));
  if (fsDigitoCalculado != fsDocto.substr(n - 1))
    ErroDigito("Código GTIN inválido.", " Dígito calculado: ");
}

void TFiscValidador::ValidarRenavam() {
  Preencher(11);
  if (fsDocto.size() != 11 || !AllDigits(fsDocto)) {
    fsMsgErro = "RENAVAM deve ter 11 dígitos. (Apenas números)";
    return;
  }
  // One weight per character, matching the ten digits before the check digit from left to right.
  static constexpr char kWeights[] = "3298765432";
  int sum = 0;
  for (int i = 0; i < 10; ++i) sum += (fsDocto[i] - '0') * (kWeights[i] - '0');
  // For 0063985120 the sum is 224, and 2240 % 11 = 7. A remainder of 10 does not fit in one digit
  // and becomes 0.
  int digit = (sum * 10) % 11;
  if (digit == 10) digit = 0;
  fsDigitoCalculado = std::to_string(digit);
  if (fsDigitoCalculado != fsDocto.substr(10, 1))
    ErroDigito("RENAVAM inválido.", ".. Dígito calculado: ");
}

void TFiscValidador::ValidarEmail() {
  // Reads the raw text, not the trimmed fsDocto, so a blank at either end is refused as a
  // forbidden character. The length limit counts characters, not bytes.
  const std::u32string text = DecodeUtf8(fsDocumento);
  if (text.size() < 8) {
    fsMsgErro = "e-mail não pode conter menos do que 8 caracteres!";
    return;
  }
  // Set in advance, so every early return below means invalid; only reaching the end clears it.
  fsMsgErro = "e-mail inválido!";
  static const std::u32string forbidden = DecodeUtf8(kEmailForbidden);
  const size_t at = text.find(U'@');
  if (at == std::u32string::npos || text.find(U'@', at + 1) != std::u32string::npos) return;
  if (text.find(U'.') == std::u32string::npos) return;
  if (text.find(U"..") != std::u32string::npos) return;
  const char32_t first = text.front(), last = text.back();
  // Must come before the next test: with no @ at either end, at - 1 and at + 1 are valid
  // positions.
  if (first == U'.' || first == U'@' || last == U'.' || last == U'@') return;
  if (text[at + 1] == U'.' || text[at - 1] == U'.') return;
  if (text.find(U'.', at + 1) == std::u32string::npos) return;
  for (char32_t c : text)
    if (forbidden.find(c) != std::u32string::npos) return;
  fsMsgErro.clear();
}

// Sums nine digits twice, with weights 9 to 1 and 1 to 9. For 987654321 the first sum is 285,
// remainder 10, so the first digit becomes 0 and the second is lowered by 2; the other sum is 165,
// remainder 0, and 0 - 2 + 11 = 9, giving 09. The computed digits are not stored, so
// DigitoCalculado stays empty for this kind.
void TFiscValidador::ValidarCNH() {
  if (fsDocto.size() != 11 || !AllDigits(fsDocto)) {
    fsMsgErro = "C.N.H. deve ter 11 dígitos. (Apenas números)";
    return;
  }
  if (AllEqual(fsDocto)) {
    fsMsgErro = "C.N.H. não deve conter números repetidos !";
    return;
  }
  int s1 = 0, s2 = 0;
  for (int i = 1; i <= 9; ++i) {
    int d = fsDocto[i - 1] - '0';
    s1 += d * (10 - i);
    s2 += d * i;
  }
  int first = s1 % 11;
  int correction = 0;
  if (first == 10) {
    first = 0;
    correction = -2;
  }
  int second = s2 % 11 + correction;
  if (second < 0) second += 11;
  if (second > 9) second = 0;
  if (std::to_string(first) + std::to_string(second) != fsDocto.substr(9, 2))
    fsMsgErro = "C.N.H. Inválida !!";
}

void TFiscValidador::ValidarPrefixoGTIN() {
  ValidarGTIN();
  if (!fsMsgErro.empty()) return;
  const std::string code = ZeroFill(Trim(fsDocto), 14);
  // Filled to 14 places, a GTIN-8 starts with six zeros and its prefix is at position 6; otherwise
  // the prefix follows the leading digit. 95012346 gives 950, and 1401234567892 gives 140, which
  // lies in no range.
  const bool gtin8 = code.compare(0, 6, "000000") == 0;
  const int prefix = std::stoi(code.substr(gtin8 ? 6 : 1, 3));
  for (const auto& r : kGS1Prefixes)
    if (prefix >= r.from && prefix <= r.to) return;
  fsMsgErro = "Prefixo \"" + std::to_string(prefix) + "\" do GTIN \"" + fsDocumento +
              "\" informado inválido";
}

void TFiscValidador::ValidarCAEPF() {
  Preencher(14);
  if (fsDocto.size() != 14 || !AllDigits(fsDocto)) {
    fsMsgErro = "CAEPF deve ter 14 dígitos. (Apenas números)";
    return;
  }
  if (fsDocto == "00000000000000") {
    fsMsgErro = "CAEPF inválido.";
    return;
  }
  fsModulo.CalculoPadrao();
  fsModulo.SetDocumento(fsDocto.substr(0, 12));
  fsModulo.Calcular();
  const int d1 = fsModulo.DigitoFinal();
  fsModulo.SetDocumento(fsDocto.substr(0, 12) + std::to_string(d1));
  fsModulo.Calcular();
  const int d2 = fsModulo.DigitoFinal();
  // The two modulo 11 digits are read as one number and shifted by 12, wrapping at 100. For
  // 123456789012 they are 3 and 0, so 30 + 12 = 42; a pair of 95 would become 07, which is why the
  // text is formatted with two places.
  int v = d1 * 10 + d2 + 12;
  if (v >= 100) v -= 100;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  fsDigitoCalculado = buf;
  if (fsDigitoCalculado != fsDocto.substr(12, 2))
    ErroDigito("CAEPF inválido.", ".. Digito calculado: ");
}

// Tests length and character set, not the positions of letters and digits, so ABC1D23 and abc-1234
// both pass.
void TFiscValidador::ValidarPlaca() {
  if (fsDocto.size() != 7 || !AllAlnum(fsDocto))
    fsMsgErro = "Placa deve ter 7 dígitos. (Somente letras e números)";
}

void TFiscValidador::ValidarCNS() {
  Preencher(15);
  if (fsDocto.size() != 15) {
    fsMsgErro = "O número do Cartão Nacional do SUS deve ter 15 dígitos";
    return;
  }
  const std::string invalid = "O número do Cartão Nacional do SUS informado é inválido!";
  if (!AllDigits(fsDocto)) {
    fsMsgErro = invalid;
    return;
  }
  const char first = fsDocto[0];
  // Numbers starting with 1 or 2 are rebuilt from their first eleven digits and compared whole, so
  // the middle "000" or "001" is checked as well.
  if (first == '1' || first == '2') {
    int s = 0;
    for (int i = 0; i < 11; ++i) s += (fsDocto[i] - '0') * (15 - i);
    const int r = s % 11;
    std::string expected = fsDocto.substr(0, 11);
    // Remainder 1 would need the digit 10, so the number takes the "001" form, whose 1 has weight
    // 2 and adds 2 to the sum. For 10000000006 the sum is 45, remainder 1; 47 % 11 = 3 and 11 - 3
    // = 8, giving the ending 0018.
    if (r == 1) {
      expected += "001" + std::to_string(11 - ((s + 2) % 11));
    } else {
      expected += "000" + std::to_string(r == 0 ? 0 : 11 - r);
    }
    if (expected != fsDocto) fsMsgErro = invalid;
  } else if (first == '7' || first == '8' || first == '9') {
    int s = 0;
    for (int i = 0; i < 15; ++i) s += (fsDocto[i] - '0') * (15 - i);
    // Here the last digit takes part with weight 1 and the whole sum must be a multiple of 11:
    // 700000000000005 gives 105 + 5 = 110.
    if (s % 11 != 0) fsMsgErro = invalid;
  } else {
    fsMsgErro = invalid;
  }
}

namespace FiscValidador {

// Returns an empty string for a valid document and the message otherwise. Each call has its own
// validator, so no settings carry over. An unknown kind still throws, despite
// SetRaiseExcept(false).
std::string ValidarDocumento(TFiscValTipoDocto ATipo, std::string_view ADocumento,
                             std::string_view AComplemento) {
  TFiscValidador v;
  v.SetRaiseExcept(false);
  v.SetPermiteVazio(false);
  v.SetTipoDocto(ATipo);
  v.SetDocumento(ADocumento);
  v.SetComplemento(AComplemento);
  if (v.Validar()) return {};
  return v.MsgErro();
}

std::string ValidarCPF(std::string_view d) { return ValidarDocumento(TFiscValTipoDocto::docCPF, d); }
std::string ValidarCNPJ(std::string_view d) {
  return ValidarDocumento(TFiscValTipoDocto::docCNPJ, d);
}
std::string ValidarIE(std::string_view ie, std::string_view uf) {
  return ValidarDocumento(TFiscValTipoDocto::docInscEst, ie, uf);
}
std::string ValidarSuframa(std::string_view d) {
  return ValidarDocumento(TFiscValTipoDocto::docSuframa, d);
}
std::string ValidarGTIN(std::string_view d) {
  return ValidarDocumento(TFiscValTipoDocto::docGTIN, d);
}
std::string ValidarPrefixoGTIN(std::string_view d) {
  return ValidarDocumento(TFiscValTipoDocto::docPrefixoGTIN, d);
}

std::string ValidarCNPJouCPF(std::string_view d) {
  // The choice rests on the count of letters and digits, so punctuation does not matter:
  // 123.456.789-09 counts 11 and is treated as a CPF.
  if (OnlyAlnum(d).size() > 11) return ValidarCNPJ(d);
  return ValidarCPF(d);
}

// An empty result means invalid. The original letter case is kept, so callers that compare CNPJs
// with letters must allow for that.
std::string NormalizarCNPJouCPF(std::string_view d) {
  if (!ValidarCNPJouCPF(d).empty()) return {};
  return OnlyAlnum(d);
}

std::string ValidarEmail(std::string_view AEmail) {
  char sep = 0;
  // The first of these found in the text, in this order of preference, becomes the only separator.
  // In a list split at semicolons, a comma stays inside its part and makes that address invalid.
  for (char c : {';', ',', '|'}) {
    if (AEmail.find(c) != std::string_view::npos) {
      sep = c;
      break;
    }
  }
  if (sep == 0) return ValidarDocumento(TFiscValTipoDocto::docEmail, AEmail);

  // Split at the separator; double quotes group a part and are dropped.
  std::vector<std::string> items;
  std::string current;
  bool quoted = false;
  for (char c : AEmail) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == sep && !quoted) {
      items.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // The last part has no separator after it. A trailing separator therefore adds an empty part,
  // which fails with the empty-document message.
  items.push_back(current);
  for (const auto& item : items) {
    std::string msg = ValidarDocumento(TFiscValTipoDocto::docEmail, item);
    // Stops at the first bad address, whose message does not say which one it was.
    if (!msg.empty()) return msg;
  }
  return {};
}

// Gives the digit as text with the caller's multiplier range: 12345678 with 2 to 9 sums to 156,
// remainder 2, result "9".
std::string Modulo11(std::string_view ADocto, int AMultIni, int AMultFim) {
  TFiscCalcDigito calc;
  calc.SetDocumento(ADocto);
  calc.SetMultiplicadorInicial(AMultIni);
  calc.SetMultiplicadorFinal(AMultFim);
  calc.SetFormulaDigito(TFiscCalcDigFormula::frModulo11);
  calc.Calcular();
  return std::to_string(calc.DigitoFinal());
}

}  // namespace FiscValidador

}  // namespace quinvo::dfe
