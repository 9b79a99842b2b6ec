// Item codes: product indicators, identification, transit guide, import
// declaration, vehicle, weapon and fuel origin, with the DANFE texts.
#include <charconv>

#include "nfe/codes/conversao.h"

namespace quinvo::nfe {
namespace {

// "0" first: a text that is no code reads as "does not add to the total".
constexpr auto kIndTot = dfe::MakeCodePairs<TIndicadorTotal>({{TIndicadorTotal::itNaoSomaTotalNFe, "0"},
                                              {TIndicadorTotal::itSomaTotalNFe, "1"}});
constexpr auto kIndEscala = dfe::MakeCodePairs<TIndEscala>({
    {TIndEscala::ieRelevante, "S"}, {TIndEscala::ieNaoRelevante, "N"}, {TIndEscala::ieNenhum, ""}});
constexpr auto kAtivSN = dfe::MakeEnumCodes<TcAtivSN>("TcAtivSN", {"", "01", "02", "03", "04", "90"});
constexpr auto kBemMovel = dfe::MakeEnumCodes<TindBemMovelUsado>("TindBemMovelUsado", {"", "1", "2", "3"});
constexpr auto kIdentProd = dfe::MakeEnumCodes<TtpIdentProd>("TtpIdentProd", {"", "01", "02", "03", "04", "05", "90", "91", "99"});
constexpr auto kGuia = dfe::MakeEnumCodes<TtpGuia>("TtpGuia", {"", "1", "2", "3", "4", "5", "6", "7"});
using TV = TTipoViaTransp;
constexpr auto kViaTransp = dfe::MakeCodePairs<TV>({{TV::tvMaritima, "1"},        {TV::tvFluvial, "2"},   {TV::tvLacustre, "3"},
                                    {TV::tvAerea, "4"},           {TV::tvPostal, "5"},    {TV::tvFerroviaria, "6"},
                                    {TV::tvRodoviaria, "7"},      {TV::tvConduto, "8"},   {TV::tvMeiosProprios, "9"},
                                    {TV::tvEntradaSaidaFicta, "10"}, {TV::tvCourier, "11"}, {TV::tvEmMaos, "12"},
                                    {TV::tvPorReboque, "13"}});
constexpr auto kIntermedio = dfe::MakeCodePairs<TTipoIntermedio>({{TTipoIntermedio::tiContaPropria, "1"},
                                                  {TTipoIntermedio::tiContaOrdem, "2"},
                                                  {TTipoIntermedio::tiEncomenda, "3"}});
constexpr auto kTpOp = dfe::MakeCodePairs<TTipoOperacao>({{TTipoOperacao::toVendaConcessionaria, "1"},
                                          {TTipoOperacao::toFaturamentoDireto, "2"},
                                          {TTipoOperacao::toVendaDireta, "3"},
                                          {TTipoOperacao::toOutros, "0"}});
constexpr auto kCondVeic = dfe::MakeCodePairs<TCondicaoVeiculo>({{TCondicaoVeiculo::cvAcabado, "1"},
                                                 {TCondicaoVeiculo::cvInacabado, "2"},
                                                 {TCondicaoVeiculo::cvSemiAcabado, "3"}});
constexpr auto kTpArma = dfe::MakeCodePairs<TTipoArma>({{TTipoArma::taUsoPermitido, "0"}, {TTipoArma::taUsoRestrito, "1"}});
constexpr auto kIndImport = dfe::MakeCodePairs<TindImport>({{TindImport::iiNacional, "0"}, {TindImport::iiImportado, "1"}});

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
const NumText kCor[] = {{1, "01-AMARELO"},  {2, "02-AZUL"},     {3, "03-BEGE"},     {4, "04-BRANCA"},
                        {5, "05-CINZA"},    {6, "06-DOURADA"},  {7, "07-GRENÁ"},    {8, "08-LARANJA"},
                        {9, "09-MARROM"},   {10, "10-PRATA"},   {11, "11-PRETA"},   {12, "12-ROSA"},
                        {13, "13-ROXA"},    {14, "14-VERDE"},   {15, "15-VERMELHA"}, {16, "16-FANTASIA"}};
const NumText kEspecie[] = {{1, "01-PASSAGEIRO"}, {2, "02-CARGA"},  {3, "03-MISTO"},  {4, "04-CORRIDA"},
                            {5, "05-TRAÇÃO"},     {6, "06-ESPECIAL"}, {7, "07-COLEÇÃO"}};
const NumText kTipoVeic[] = {{1, "01-BICICLETA"},       {2, "02-CICLOMOTOR"},      {3, "03-MOTONETA"},
                             {4, "04-MOTOCICLETA"},     {5, "05-TRICICLO"},        {6, "06-AUTOMÓVEL"},
                             {7, "07-MICROONIBUS"},     {8, "08-ONIBUS"},          {9, "09-BONDE"},
                             {10, "10-REBOQUE"},        {11, "11-SEMI-REBOQUE"},   {12, "12-CHARRETE"},
                             {13, "13-CAMIONETA"},      {14, "14-CAMINHÃO"},       {15, "15-CARROÇA"},
                             {16, "16-CARRO DE MÃO"},   {17, "17-CAMINHÃO TRATOR"}, {18, "18-TRATOR DE RODAS"},
                             {19, "19-TRATOR DE ESTEIRAS"}, {20, "20-TRATOR MISTO"}, {21, "21-QUADRICICLO"},
                             {22, "22-CHASSI/PLATAFORMA"}, {23, "23-CAMINHONETE"},  {24, "24-SIDE-CAR"},
                             {25, "25-UTILITÁRIO"},     {26, "26-MOTOR-CASA"}};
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

template <size_t N>
const char* FindText(const NumText (&table)[N], int code) {
  for (const auto& row : table)
    if (row.code == code) return row.text;
  return nullptr;
}

// A text that is no integer counts as 0.
int TextToInt(std::string_view s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return (ec == std::errc() && p == s.data() + s.size()) ? v : 0;
}

}  // namespace

std::string IndicadorTotalToStr(TIndicadorTotal v) { return kIndTot.ToStr(v); }
TIndicadorTotal StrToIndicadorTotal(bool& ok, std::string_view s) { return kIndTot.StrTo(ok, s); }
std::string IndEscalaToStr(TIndEscala v) { return kIndEscala.ToStr(v); }
TIndEscala StrToIndEscala(bool& ok, std::string_view s) { return kIndEscala.StrTo(ok, s); }
std::string cAtivSNToStr(TcAtivSN v) { return kAtivSN.ToStr(v); }
TcAtivSN StrTocAtivSN(std::string_view s) { return kAtivSN.StrTo(s); }
std::string indBemMovelUsadoToStr(TindBemMovelUsado v) { return kBemMovel.ToStr(v); }
TindBemMovelUsado StrToindBemMovelUsado(std::string_view s) {
  if (s == "0") return TindBemMovelUsado::ibmuNenhum;
  return kBemMovel.StrTo(s);
}
std::string tpIdentProdToStr(TtpIdentProd v) { return kIdentProd.ToStr(v); }
TtpIdentProd StrTotpIdentProd(std::string_view s) { return kIdentProd.StrTo(s); }
std::string tpGuiaToStr(TtpGuia v) { return kGuia.ToStr(v); }
TtpGuia StrTotpGuia(std::string_view s) { return kGuia.StrTo(s); }
std::string TipoViaTranspToStr(TTipoViaTransp v) { return kViaTransp.ToStr(v); }
TTipoViaTransp StrToTipoViaTransp(bool& ok, std::string_view s) { return kViaTransp.StrTo(ok, s); }
std::string TipoIntermedioToStr(TTipoIntermedio v) { return kIntermedio.ToStr(v); }
TTipoIntermedio StrToTipoIntermedio(bool& ok, std::string_view s) { return kIntermedio.StrTo(ok, s); }
std::string TipoOperacaoToStr(TTipoOperacao v) { return kTpOp.ToStr(v); }
TTipoOperacao StrToTipoOperacao(bool& ok, std::string_view s) { return kTpOp.StrTo(ok, s); }
std::string TipoOperacaoToDescricao(TTipoOperacao v) {
  static const char* const kText[] = {"1-VENDA CONCESSIONÁRIA", "2-FAT. DIRETO CONS. FINAL", "3-VENDA DIRETA",
                                      "0-OUTROS"};
  return TextAt(kText, v);
}
std::string CondicaoVeiculoToStr(TCondicaoVeiculo v) { return kCondVeic.ToStr(v); }
TCondicaoVeiculo StrToCondicaoVeiculo(bool& ok, std::string_view s) { return kCondVeic.StrTo(ok, s); }
std::string CondicaoVeiculoToDescricao(TCondicaoVeiculo v) {
  static const char* const kText[] = {"1-ACABADO", "2-INACABADO", "3-SEMI-ACABADO"};
  return TextAt(kText, v);
}
std::string TipoArmaToStr(TTipoArma v) { return kTpArma.ToStr(v); }
TTipoArma StrToTipoArma(bool& ok, std::string_view s) { return kTpArma.StrTo(ok, s); }
std::string TipoArmaToDescricao(TTipoArma v) {
  static const char* const kText[] = {"0-USO PERMITIDO", "1-USO RESTRITO"};
  return TextAt(kText, v);
}
std::string indImportToStr(TindImport v) { return kIndImport.ToStr(v); }
TindImport StrToindImport(bool& ok, std::string_view s) { return kIndImport.StrTo(ok, s); }

std::string RestricaoVeiculoToDescricao(int tpRest) {
  if (const char* t = FindText(kRestricao, tpRest)) return t;
  return std::to_string(tpRest) + "NÃO DEFINIDO";
}
std::string CorDENATRANToDescricao(std::string_view cCorDENATRAN) {
  if (const char* t = FindText(kCor, TextToInt(cCorDENATRAN))) return t;
  return std::string(cCorDENATRAN) + "NÃO DEFINIDA";
}
std::string VINToDescricao(std::string_view vin) {
  if (vin == "R") return "R-REMARCADO";
  if (vin == "N") return "N-NORMAL";
  return "NÃO DEFINIDA";
}
std::string EspecieVeiculoToDescricao(int espVeic) {
  if (const char* t = FindText(kEspecie, espVeic)) return t;
  return std::to_string(espVeic) + "NÃO DEFINIDA";
}
std::string TipoVeiculoToDescricao(int tpVeic) {
  if (const char* t = FindText(kTipoVeic, tpVeic)) return t;
  return std::to_string(tpVeic) + "NÃO DEFINIDO";
}
std::string CombustivelVeiculoToDescricao(std::string_view tpComb) {
  if (const char* t = FindText(kCombustivel, TextToInt(tpComb))) return t;
  return std::string(tpComb) + "NÃO DEFINIDO";
}

}  // namespace quinvo::nfe
