#include "dfe/base/code_checks.h"

#include <algorithm>
#include <string>

#include "dfe/base/key_text.h"
#include "dfe/states/date_time.h"
#include "dfe/validators/check_digit.h"
#include "dfe/validators/validator.h"
#include "platform/base/text.h"

namespace quinvo::dfe {

using namespace keytext;

namespace {

constexpr int kCodigosUF[] = {12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15, 25,
                              41, 26, 22, 33, 24, 43, 11, 14, 42, 35, 28, 17, 90, 91};

constexpr const char* kSiglasUF[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA",
                                     "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI", "RJ", "RN",
                                     "RS", "RO", "RR", "SC", "SP", "SE", "TO", "EX"};

// Municipality codes whose check digit does not follow the rule.
constexpr const char* kMunicipiosExcecao[] = {"2201919", "2202251", "2201988", "2611533", "3117836",
                                              "3152131", "4305871", "5203939", "5203962"};

// BACEN country codes accepted as they are.
constexpr int kPaises[] = {
    9946, 132,  7560, 175,  230,  370,  400,  418,  434,  477,  531,  590,  639,  647,  655,  698,
    728,  736,  779,  809,  9950, 817,  833,  850,  876,  884,  2291, 906,  973,  990,  981,  1015,
    1058, 1082, 1112, 310,  1155, 1198, 1279, 1457, 1414, 1490, 1511, 1546, 1376, 1538, 7889, 1589,
    1600, 1635, 5118, 7412, 1651, 1694, 1732, 1775, 8885, 1830, 1872, 1902, 1937, 1961, 1988, 1953,
    1996, 2003, 2321, 7838, 2356, 2402, 6874, 2445, 2399, 2437, 2470, 2461, 2453, 2496, 2518, 7544,
    2534, 2550, 2593, 8702, 2674, 2712, 1619, 2755, 2810, 2852, 2895, 2917, 2933, 2976, 3018, 3050,
    3093, 3131, 3174, 1504, 3379, 3255, 3298, 3344, 3310, 3417, 3450, 3514, 3557, 3573, 3611, 3654,
    3727, 3697, 3751, 3794, 3832, 3867, 3913, 3999, 1508, 3964, 4030, 4111, 4200, 4235, 4260, 4278,
    4316, 4340, 4383, 4405, 4421, 4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 3595,
    4723, 4740, 4766, 4774, 4855, 4880, 4885, 4936, 930,  4995, 4901, 5053, 4944, 4952, 4979, 4985,
    5010, 5070, 5088, 5177, 5215, 5258, 5282, 5312, 5355, 5380, 5428, 5487, 5568, 9970, 5665, 5738,
    5754, 5780, 5800, 5452, 5762, 5860, 5894, 5932, 5991, 6033, 6114, 6076, 9903, 6238, 6254, 6289,
    6408, 6475, 6602, 6700, 6750, 6769, 6858, 6781, 6777, 6904, 6912, 6971, 7102, 7153, 6955, 6980,
    6998, 699,  7005, 7200, 7056, 7285, 7358, 7370, 7315, 7447, 7480, 7501, 7595, 7600, 7641, 7676,
    7706, 7722, 7765, 7803, 7919, 7820, 7951, 8001, 8109, 8052, 8150, 8206, 8230, 8249, 8273, 8281,
    8311, 8338, 8451, 8478, 5517, 8486, 8508, 8583, 8630, 8664, 8737, 8907, 6653, 8958};

struct Faixa {
  int de;
  int ate;
};

// Items of the municipal service list without the dot (14.01 is 1401).
constexpr Faixa kListaServico[] = {
    {101, 108},   {201, 201},   {302, 305},   {401, 423},   {501, 509},   {601, 605},
    {701, 713},   {716, 722},   {801, 802},   {901, 903},   {1001, 1010}, {1101, 1104},
    {1201, 1217}, {1302, 1305}, {1401, 1413}, {1501, 1518}, {1601, 1601}, {1701, 1706},
    {1708, 1724}, {1801, 1801}, {1901, 1901}, {2001, 2003}, {2101, 2101}, {2201, 2201},
    {2301, 2301}, {2401, 2401}, {2501, 2504}, {2601, 2601}, {2701, 2701}, {2801, 2801},
    {2901, 2901}, {3001, 3001}, {3101, 3101}, {3201, 3201}, {3301, 3301}, {3401, 3401},
    {3501, 3501}, {3601, 3601}, {3701, 3701}, {3801, 3801}, {3901, 3901}, {4001, 4001},
};

// By the program's clock.
int AnoAtualDoisDigitos() { return DecodeDateTime(NowLocal()).year % 100; }

// Check digit of the first six digits of a municipality code.
int DigitoMunicipio(std::string_view seis) {
  static constexpr int kPesos[] = {1, 2, 1, 2, 1, 2};
  int soma = 0;
  for (size_t i = 0; i < 6; ++i) {
    const int produto = (seis[i] - '0') * kPesos[i];
    soma += produto / 10 + produto % 10;
  }
  return soma % 10 == 0 ? 0 : 10 - soma % 10;
}

const char* ExcecaoMunicipio(std::string_view codigo) {
  if (codigo.size() < 6) return nullptr;
  for (const char* e : kMunicipiosExcecao)
    if (std::string_view(e).substr(0, 6) == codigo.substr(0, 6)) return e;
  return nullptr;
}

int Modulo11Direita(std::string_view digitos, int multFim) {
  return std::stoi(FiscValidador::Modulo11(digitos, 1, multFim));
}

}  // namespace

bool ValidarCodigoUF(int ACodigo) {
  return std::find(std::begin(kCodigosUF), std::end(kCodigosUF), ACodigo) != std::end(kCodigosUF);
}

bool EhUFValida(std::string_view AUF) {
  return std::any_of(std::begin(kSiglasUF), std::end(kSiglasUF),
                     [&](const char* uf) { return AUF == uf; });
}

bool ValidarAnoMesChave(std::string_view AAnoMes) {
  if (AAnoMes.size() != 4 || !AllDigits(AAnoMes)) return false;
  const long long mes = ToIntDef(AAnoMes.substr(2, 2), 0);
  return mes >= 1 && mes <= 12;
}

bool ValidarCodigoMunicipio(int ACodigo) {
  if (ACodigo == 9999999) return true;
  const std::string codigo = std::to_string(ACodigo);
  if (const char* excecao = ExcecaoMunicipio(codigo)) return codigo == excecao;
  if (codigo.size() != 7 || !AllDigits(codigo)) return false;
  if (!ValidarCodigoUF(static_cast<int>(ToIntDef(codigo.substr(0, 2), -1)))) return false;
  if (codigo.substr(2, 4) == "0000") return false;
  return codigo[6] - '0' == DigitoMunicipio(codigo);
}

std::string CalcularCodigoMunicipioComDV(std::string_view ACodigo) {
  if (ACodigo == "9999999") return std::string(ACodigo);
  if (const char* excecao = ExcecaoMunicipio(ACodigo)) return excecao;
  if (ACodigo.size() > 5 && AllDigits(ACodigo.substr(0, 6)) &&
      ValidarCodigoUF(static_cast<int>(ToIntDef(ACodigo.substr(0, 2), -1))) &&
      ACodigo.substr(2, 4) != "0000") {
    return std::string(ACodigo.substr(0, 6)) + std::to_string(DigitoMunicipio(ACodigo));
  }
  return "Codigo Invalido";
}

bool ValidarCodigoPais(int ACodigo) {
  if (ACodigo < 0) return false;
  std::string codigo = ZeroFillInt(ACodigo, 4);
  const std::string todo = std::to_string(ACodigo);
  if (todo.size() > 4) codigo = todo.substr(todo.size() - 4);
  const int valor = std::stoi(codigo);
  if (std::find(std::begin(kPaises), std::end(kPaises), valor) != std::end(kPaises)) return true;
  const int soma = (codigo[0] - '0') * 4 + (codigo[1] - '0') * 3 + (codigo[2] - '0') * 2;
  const int resto = soma % 11;
  const int digito = resto < 2 ? 0 : 11 - resto;
  return codigo[3] - '0' == digito;
}

bool ValidarCodigoListaServico(int ACodigo) {
  return std::any_of(std::begin(kListaServico), std::end(kListaServico),
                     [&](const Faixa& f) { return ACodigo >= f.de && ACodigo <= f.ate; });
}

bool ValidarModeloNFReferenciada(int AModelo, double AVersao) {
  if (AVersao < 4.0 - 1e-9) return AModelo == 1;
  return AModelo == 1 || AModelo == 2;
}

bool ValidarNumeroRE(std::string_view ANumero) {
  if (ANumero.empty() || ANumero == "000000000000") return true;
  if (ANumero.size() != 12 || !AllDigits(ANumero)) return false;
  const int ano = AnoAtualDoisDigitos();
  const long long anoRE = ToIntDef(ANumero.substr(0, 2), -100);
  if (anoRE < ano - 1 || anoRE > ano + 1) return false;
  const long long seq = ToIntDef(ANumero.substr(9, 3), 0);
  return seq >= 1 && seq <= 999;
}

bool ValidarNumeroDrawback(std::string_view ANumero) {
  std::string d = text::OnlyDigits(ANumero);
  if (d.size() == 11) d = d.substr(2);
  if (d.size() != 9) return false;
  const int ano = AnoAtualDoisDigitos();
  const long long anoAto = ToIntDef(d.substr(0, 2), -100);
  if (anoAto < ano - 2 || anoAto > ano + 2) return false;
  return std::stoi(FiscValidador::Modulo11(d.substr(0, 8), 2, 9)) == d[8] - '0';
}

bool ValidarNumeroRECOPI(std::string_view ANumero) {
  std::string d = text::OnlyDigits(ANumero);
  if (d.size() != 20) return false;
  if (Modulo11Direita(d.substr(0, 18), 18) != d[18] - '0') return false;
  return Modulo11Direita(d.substr(0, 19), 19) == d[19] - '0';
}

bool ValidarNVE(std::string_view ANVE) {
  if (ANVE.size() != 6) return false;
  return text::IsAsciiLetter(ANVE[0]) && text::IsAsciiLetter(ANVE[1]) && AllDigits(ANVE.substr(2));
}

bool ValidarInscricaoSuframa(std::string_view AInscricao) {
  // Weights 9..2 over the first eight digits, the ninth is the check digit
  // (the same rule as the validator's SUFRAMA kind).
  if (AInscricao.size() < 9 || !AllDigits(AInscricao.substr(0, 9))) return false;
  int soma = 0;
  for (size_t i = 0; i < 8; ++i) soma += (AInscricao[i] - '0') * static_cast<int>(9 - i);
  const int resto = soma % 11;
  const int digito = resto < 2 ? 0 : 11 - resto;
  return AInscricao[8] - '0' == digito;
}

bool EhNumerico(std::string_view AValor) { return AllDigits(AValor); }

bool EhCNPJValido(std::string_view ACNPJ) { return FiscValidador::ValidarCNPJ(ACNPJ).empty(); }

bool EhCPFValido(std::string_view ACPF) { return FiscValidador::ValidarCPF(ACPF).empty(); }

bool EhCNPJouCPFValido(std::string_view ADocumento) {
  const std::string doc = text::LettersAndDigits(ADocumento);
  return doc.size() > 11 ? EhCNPJValido(doc) : EhCPFValido(doc);
}

bool EhIEValida(std::string_view AIE, std::string_view AUF) {
  return FiscValidador::ValidarIE(AIE, AUF).empty();
}

bool EhGTINValido(std::string_view AGTIN) { return FiscValidador::ValidarGTIN(AGTIN).empty(); }

bool EhPrefixoGTINValido(std::string_view AGTIN) {
  return FiscValidador::ValidarPrefixoGTIN(AGTIN).empty();
}

std::string AjustarNumeroLogradouro(bool AjustarTagNro, std::string_view ANumero) {
  std::string numero = Trim(ANumero);
  if (AjustarTagNro && AllDigits(numero)) {
    if (numero.size() == 1) return "00" + numero;
    if (numero.size() == 2) return "0" + numero;
  }
  return numero;
}

}  // namespace quinvo::dfe
