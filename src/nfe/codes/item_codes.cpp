// Vehicle texts of the DANFE: restriction, colour, VIN, kind, type and fuel.
#include <charconv>

#include "nfe/codes/conversions.h"

namespace quinvo::nfe {
namespace {

struct NumText {
  int code;
  const char* text;
};

const NumText kRestricao[] = {{0, "0-NÃO HÁ"},
                              {1, "1-ALIENAÇÃO FIDUCIÁRIA"},
                              {2, "2-RESERVA DE DOMICÍLIO"},
                              {3, "3-RESERVA DE DOMÍNIO"},
                              {4, "4-PENHOR DE VEÍCULOS"},
                              {9, "9-OUTRAS"}};
const NumText kCor[] = {{1, "01-AMARELO"}, {2, "02-AZUL"},    {3, "03-BEGE"},      {4, "04-BRANCA"},
                        {5, "05-CINZA"},   {6, "06-DOURADA"}, {7, "07-GRENÁ"},     {8, "08-LARANJA"},
                        {9, "09-MARROM"},  {10, "10-PRATA"},  {11, "11-PRETA"},    {12, "12-ROSA"},
                        {13, "13-ROXA"},   {14, "14-VERDE"},  {15, "15-VERMELHA"}, {16, "16-FANTASIA"}};
const NumText kEspecie[] = {{1, "01-PASSAGEIRO"}, {2, "02-CARGA"},    {3, "03-MISTO"},  {4, "04-CORRIDA"},
                            {5, "05-TRAÇÃO"},     {6, "06-ESPECIAL"}, {7, "07-COLEÇÃO"}};
const NumText kTipoVeic[] = {{1, "01-BICICLETA"},
                             {2, "02-CICLOMOTOR"},
                             {3, "03-MOTONETA"},
                             {4, "04-MOTOCICLETA"},
                             {5, "05-TRICICLO"},
                             {6, "06-AUTOMÓVEL"},
                             {7, "07-MICROONIBUS"},
                             {8, "08-ONIBUS"},
                             {9, "09-BONDE"},
                             {10, "10-REBOQUE"},
                             {11, "11-SEMI-REBOQUE"},
                             {12, "12-CHARRETE"},
                             {13, "13-CAMIONETA"},
                             {14, "14-CAMINHÃO"},
                             {15, "15-CARROÇA"},
                             {16, "16-CARRO DE MÃO"},
                             {17, "17-CAMINHÃO TRATOR"},
                             {18, "18-TRATOR DE RODAS"},
                             {19, "19-TRATOR DE ESTEIRAS"},
                             {20, "20-TRATOR MISTO"},
                             {21, "21-QUADRICICLO"},
                             {22, "22-CHASSI/PLATAFORMA"},
                             {23, "23-CAMINHONETE"},
                             {24, "24-SIDE-CAR"},
                             {25, "25-UTILITÁRIO"},
                             {26, "26-MOTOR-CASA"}};
const NumText kCombustivel[] = {{1, "01-ÁLCOOL"},
                                {2, "02-GASOLINA"},
                                {3, "03-DIESEL"},
                                {4, "04-GASOGÊNIO"},
                                {5, "05-GÁS METANO"},
                                {6, "06-ELETRICO/F INTERNA"},
                                {7, "07-ELETRICO/F EXTERNA"},
                                {8, "08-GASOLINA/GNC"},
                                {9, "09-ÁLCOOL/GNC"},
                                {10, "10-DIESEL / GNC"},
                                {11, "11-VIDE CAMPO OBSERVAÇÃO"},
                                {12, "12-ÁLCOOL/GNV"},
                                {13, "13-GASOLINA/GNV"},
                                {14, "14-DIESEL/GNV"},
                                {15, "15-GÁS NATURAL VEICULAR"},
                                {16, "16-ÁLCOOL/GASOLINA"},
                                {17, "17-GASOLINA/ÁLCOOL/GNV"},
                                {18, "18-GASOLINA/ELÉTRICO"},
                                {19, "19-GASOLINA/ÁLCOOL/ELÉTRICO"},
                                {20, "20-GÁS/NATURAL/LIQUEFEITO"},
                                {21, "21-DIESEL/ELÉTRICO"},
                                {22, "22-HÍBRIDO"},
                                {23, "23-HÍBRIDO PLUG-IN"},
                                {24, "24-ELÉTRICO"},
                                {25, "25-CÉLULA COMBUSTÍVEL"},
                                {26, "26-HÍBRIDO/GÁS NATURAL VEICULAR"},
                                {27, "27-ETANOL/ELÉTRICO"}};

// The text of the code in the table; else the code as shown followed by the
// "not defined" text of the table.
template <size_t N>
std::string Describe(const NumText (&table)[N], int code, std::string_view shown, std::string_view undefined) {
  for (const auto& row : table)
    if (row.code == code) return row.text;
  return std::string(shown) + std::string(undefined);
}

// A text that is no integer counts as 0.
int TextToInt(std::string_view s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return (ec == std::errc() && p == s.data() + s.size()) ? v : 0;
}

constexpr std::string_view kUndefinedM = "NÃO DEFINIDO";
constexpr std::string_view kUndefinedF = "NÃO DEFINIDA";

}  // namespace

std::string RestricaoVeiculoToDescricao(int tpRest) {
  return Describe(kRestricao, tpRest, std::to_string(tpRest), kUndefinedM);
}
std::string CorDENATRANToDescricao(std::string_view cCorDENATRAN) {
  return Describe(kCor, TextToInt(cCorDENATRAN), cCorDENATRAN, kUndefinedF);
}
std::string VINToDescricao(std::string_view vin) {
  if (vin == "R") return "R-REMARCADO";
  if (vin == "N") return "N-NORMAL";
  return std::string(kUndefinedF);
}
std::string EspecieVeiculoToDescricao(int espVeic) {
  return Describe(kEspecie, espVeic, std::to_string(espVeic), kUndefinedF);
}
std::string TipoVeiculoToDescricao(int tpVeic) {
  return Describe(kTipoVeic, tpVeic, std::to_string(tpVeic), kUndefinedM);
}
std::string CombustivelVeiculoToDescricao(std::string_view tpComb) {
  return Describe(kCombustivel, TextToInt(tpComb), tpComb, kUndefinedM);
}

}  // namespace quinvo::nfe
