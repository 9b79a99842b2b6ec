#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "dfe/base/access_key.h"

#include <algorithm>
#include <mutex>
#include <random>
#include <string>

#include "dfe/base/code_checks.h"
#include "dfe/base/exception.h"
#include "dfe/base/key_text.h"
#include "dfe/states/time_zone.h"
#include "dfe/validators/validator.h"
#include "platform/base/text.h"

namespace quinvo::dfe {

using namespace keytext;

namespace {

// Random codes refused per code length (the code is also refused when it
// equals the document number).
constexpr int kProibidos8[] = {0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666,
                               77777777, 88888888, 99999999, 12345678, 23456789, 34567890, 45678901,
                               56789012, 67890123, 78901234, 89012345, 90123456, 1234567};
constexpr int kProibidos7[] = {0,       1111111, 2222222, 3333333, 4444444, 5555555, 6666666,
                               7777777, 8888888, 9999999, 1234567, 2345678, 3456789, 4567890,
                               5678901, 6789012, 7890123, 8901234, 9012345, 123456};

std::string UpperAscii(std::string_view s) { return text::UpperAscii(s); }

std::string LetrasENumeros(std::string_view s) { return text::LettersAndDigits(s); }

std::mt19937& Gerador() {
  static std::mt19937 gen{std::random_device{}()};
  return gen;
}
std::mutex gGeradorMutex;

int DigitoModulo11(std::string_view text) {
  return std::stoi(FiscValidador::Modulo11(UpperAscii(text), 2, 9));
}

int ModeloDe(const std::string& chave) {
  return static_cast<int>(ToIntDef(Copy(chave, 21, 2), -1));
}

}  // namespace

std::string GerarChaveAcesso(int AUF, std::string_view ACNPJCPF, int ASerie, TDateTime ADataEmissao,
                             int ANumero, int ATipoEmissao, int ACodigo, int AModelo,
                             int ADigitoExtra) {
  if (ACodigo == -1 || ACodigo == 0) {
    ACodigo = GerarCodigoDFe(ANumero, 8);
  } else if (ACodigo < 0) {
    ACodigo = 0;
  }

  const TDateTimeParts data = DecodeDateTime(FiscUtil::DateTime::DataHoraDoFusoCUF(AUF, ADataEmissao));
  std::string chave = ZeroFillInt(AUF, 2);
  chave += ZeroFillInt(data.year % 100, 2) + ZeroFillInt(data.month, 2);
  // Letters of an alphanumeric CNPJ are kept, in upper case as published.
  const std::string doc = UpperAscii(LetrasENumeros(ACNPJCPF));
  chave += text::FitLeft(doc, 14);
  chave += ZeroFillInt(AModelo, 2);
  chave += ZeroFillInt(ASerie, 3);
  chave += ZeroFillInt(ANumero, 9);
  chave += ZeroFillInt(ATipoEmissao, 1);
  if (ADigitoExtra == -1) {
    chave += ZeroFillInt(ACodigo, 8);
  } else {
    chave += ZeroFillInt(ADigitoExtra, 1);
    chave += ZeroFillInt(ACodigo, 7);
  }
  chave += std::to_string(DigitoModulo11(chave));
  return chave;
}

bool ValidarCodigoDFe(int ACodigo, int ANumero, int ATamanho) {
  if (ACodigo == ANumero) return false;
  if (ATamanho == 8) return std::find(std::begin(kProibidos8), std::end(kProibidos8), ACodigo) ==
                            std::end(kProibidos8);
  if (ATamanho == 7) return std::find(std::begin(kProibidos7), std::end(kProibidos7), ACodigo) ==
                            std::end(kProibidos7);
  return true;
}

int GerarCodigoDFe(int ANumero, int ATamanho) {
  ATamanho = std::clamp(ATamanho, 1, 9);
  int limite = 1;
  for (int i = 0; i < ATamanho; ++i) limite *= 10;
  std::uniform_int_distribution<int> dist(0, std::max(0, limite - 2));
  std::lock_guard<std::mutex> lock(gGeradorMutex);
  for (;;) {
    const int codigo = dist(Gerador());
    if (ValidarCodigoDFe(codigo, ANumero, ATamanho)) return codigo;
  }
}

bool CalcularDigitoChaveAcesso(std::string_view AChave, int& Digito) {
  static constexpr char kPesos[] = "4329876543298765432987654329876543298765432";
  const std::string chave = UpperAscii(RemoverPrefixoChave(AChave));
  const size_t n = std::min<size_t>(chave.size(), 43);
  int soma = 0;
  for (size_t i = 0; i < n; ++i)
    soma += (static_cast<unsigned char>(chave[i]) - 48) * (kPesos[i] - '0');
  int resto = soma % 11;
  if (resto < 0) resto += 11;
  Digito = resto < 2 ? 0 : 11 - resto;
  return chave.size() == 43;
}

bool ValidarChaveAcesso(std::string_view AChave) {
  try {
    const std::string chave = RemoverPrefixoChave(AChave);
    if (chave.size() != 44) return false;
    int digito = 0;
    if (!CalcularDigitoChaveAcesso(chave.substr(0, 43), digito)) return false;
    if (ToIntDef(chave.substr(43, 1), -1) != digito) return false;
    if (!ValidarCodigoUF(static_cast<int>(ToIntDef(chave.substr(0, 2), -1)))) return false;
    if (!ValidarAnoMesChave(chave.substr(2, 4))) return false;
    const std::string doc = ExtrairCNPJCPFChaveAcesso(chave);
    return doc.size() == 11 ? EhCPFValido(doc) : EhCNPJValido(doc);
  } catch (...) {
    return false;
  }
}

bool ChaveNomeiaArquivo(std::string_view AChave) {
  return !AChave.empty() && std::all_of(AChave.begin(), AChave.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
  });
}

std::string RemoverPrefixoChave(std::string_view AChave) {
  for (size_t i = 0; i + 1 < AChave.size(); ++i) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (digit(AChave[i]) && digit(AChave[i + 1])) return std::string(AChave.substr(i));
  }
  return {};
}

int ExtrairUFChaveAcesso(std::string_view AChave) {
  return static_cast<int>(ToIntDef(Copy(RemoverPrefixoChave(AChave), 1, 2), 0));
}

std::string ExtrairModeloChaveAcesso(std::string_view AChave) {
  return Copy(RemoverPrefixoChave(AChave), 21, 2);
}

int ExtrairSerieChaveAcesso(std::string_view AChave) {
  const std::string chave = RemoverPrefixoChave(AChave);
  if (ModeloDe(chave) == 59) return static_cast<int>(ToIntDef(Copy(chave, 23, 9), 0));
  return static_cast<int>(ToIntDef(Copy(chave, 23, 3), 0));
}

int ExtrairTipoEmissaoChaveAcesso(std::string_view AChave) {
  const std::string chave = RemoverPrefixoChave(AChave);
  if (ModeloDe(chave) == 59) return 0;
  return static_cast<int>(ToIntDef(Copy(chave, 35, 1), 0));
}

int ExtrairCodigoChaveAcesso(std::string_view AChave) {
  const std::string chave = RemoverPrefixoChave(AChave);
  const std::string textoModelo = Copy(chave, 21, 2);
  const long long modelo = ToIntDef(textoModelo, -1);
  if (modelo < 0) throw EConvertError(convert::InvalidValueMessage(textoModelo, convert::Expected::Integer));
  std::string codigo;
  switch (modelo) {
    case 62:
    case 66:
    case 77:
    case 99: codigo = Copy(chave, 37, 7); break;
    case 59: codigo = Copy(chave, 38, 6); break;
    default: codigo = Copy(chave, 36, 8); break;
  }
  return static_cast<int>(ToIntDef(codigo, 0));
}

int ExtrairDigitoChaveAcesso(std::string_view AChave) {
  const std::string chave = RemoverPrefixoChave(AChave);
  if (chave.empty()) return 0;
  return static_cast<int>(ToIntDef(chave.substr(chave.size() - 1), 0));
}

std::string ExtrairCNPJCPFChaveAcesso(std::string_view AChave) {
  const std::string chave = RemoverPrefixoChave(AChave);
  const int modelo = ModeloDe(chave);
  const long long tpEmis = ToIntDef(Copy(chave, 35, 1), -1);
  const long long serie = ToIntDef(Copy(chave, 23, 3), -1);
  bool cpf = false;
  switch (modelo) {
    case 55:
    case 65:
      cpf = tpEmis == 3 ? Copy(chave, 30, 1) == "2" : (serie >= 910 && serie <= 969);
      break;
    case 57: cpf = tpEmis == 3; break;
    case 58: cpf = serie >= 920 && serie <= 969; break;
    default: break;
  }
  return cpf ? Copy(chave, 10, 11) : Copy(chave, 7, 14);
}

std::string FormatarChaveAcesso(std::string_view AChave) {
  const std::string chave = RemoverPrefixoChave(AChave);
  std::string out;
  for (size_t i = 0; i < chave.size(); i += 4) {
    if (!out.empty()) out += ' ';
    out += chave.substr(i, 4);
  }
  return out;
}

std::string FormatarNumeroDocumentoFiscal(std::string_view ANumero) {
  const std::string n = ZeroFill(Trim(ANumero), 9);
  return n.substr(0, 3) + "." + n.substr(3, 3) + "." + n.substr(6, 3);
}

std::string FormatarNumeroDocumentoFiscalNFSe(std::string_view ANumero) {
  const std::string n = ZeroFill(Trim(ANumero), 15);
  return n.substr(0, 4) + "." + n.substr(4);
}

}  // namespace quinvo::dfe
