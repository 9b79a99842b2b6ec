// Payment forms (tPag) and card brands (tBand) with their printed names.
#include "nfe/codes/conversao.h"

namespace quinvo::nfe {
namespace {

using TP = TTipoPagamento;
constexpr auto kTipoPagamento = dfe::MakeCodePairs<TP>({
    {TP::fpDinheiro, "01"},           {TP::fpCheque, "02"},
    {TP::fpCartaoCredito, "03"},      {TP::fpCartaoDebito, "04"},
    {TP::fpCreditoLoja, "05"},        {TP::fpValeAlimentacao, "10"},
    {TP::fpValeRefeicao, "11"},       {TP::fpValePresente, "12"},
    {TP::fpValeCombustivel, "13"},    {TP::fpDuplicataMercantil, "14"},
    {TP::fpBoletoBancario, "15"},     {TP::fpDepositoBancario, "16"},
    {TP::fpPagamentoInstantaneo, "17"}, {TP::fpTransfBancario, "18"},
    {TP::fpProgramaFidelidade, "19"}, {TP::fpSemPagamento, "90"},
    {TP::fpRegimeEspecial, "98"},     {TP::fpOutro, "99"},
    {TP::fpPagamentoInstantaneoEstatico, "20"}, {TP::fpCreditoEmLojaPorDevolucao, "21"},
    {TP::fpFalhaHardware, "22"},      {TP::fpPagamentoPosterior, "91"},
    {TP::fpPagInstantaneoPIXAutomatico, "23"}, {TP::fpTEFBookTransfer, "24"}});

const char* const kTipoPagamentoNome[] = {"Dinheiro",
                                          "Cheque",
                                          "Cartão de Crédito",
                                          "Cartão de Débito",
                                          "Cartão da Loja (Private Label)",
                                          "Vale Alimentação",
                                          "Vale Refeição",
                                          "Vale Presente",
                                          "Vale Combustível",
                                          "Duplicata Mercantil",
                                          "Boleto Bancário",
                                          "Deposito Bancário",
                                          "PIX - Dinâmico",
                                          "Transferência Bancária",
                                          "Programa Fidelidade",
                                          "Sem Pagamento",
                                          "Regime Especial NFF",
                                          "Outro",
                                          "PIX - Estático",
                                          "Crédito em Loja",
                                          "Falha de hardware do sistema emissor",
                                          "Pagamento Posterior",
                                          "PIX - Automatico",
                                          "TEF - Book Transfer"};

using BC = TBandeiraCartao;
constexpr auto kBandeira = dfe::MakeCodePairs<BC>({
    {BC::bcVisa, "01"},       {BC::bcMasterCard, "02"}, {BC::bcAmericanExpress, "03"}, {BC::bcSorocred, "04"},
    {BC::bcDinersClub, "05"}, {BC::bcElo, "06"},        {BC::bcHipercard, "07"},       {BC::bcAura, "08"},
    {BC::bcCabal, "09"},      {BC::bcAlelo, "10"},      {BC::bcBanesCard, "11"},       {BC::bcCalCard, "12"},
    {BC::bcCredz, "13"},      {BC::bcDiscover, "14"},   {BC::bcGoodCard, "15"},        {BC::bcGreenCard, "16"},
    {BC::bcHiper, "17"},      {BC::bcJcB, "18"},        {BC::bcMais, "19"},            {BC::bcMaxVan, "20"},
    {BC::bcPolicard, "21"},   {BC::bcRedeCompras, "22"}, {BC::bcSodexo, "23"},         {BC::bcValeCard, "24"},
    {BC::bcVerocheque, "25"}, {BC::bcVR, "26"},         {BC::bcTicket, "27"},          {BC::bcOutros, "99"},
    {BC::bcNaoInformada, ""}});

const char* const kBandeiraNome[] = {
    "Visa",     "MasterCard", "AmericanExpress", "Sorocred", "Diners Club", "Elo",         "Hipercard",
    "Aura",     "Cabal",      "Alelo",           "BanesCard", "CalCard",    "Credz",       "Discover",
    "GoodCard", "GreenCard",  "Hiper",           "JcB",       "Mais",       "MaxVan",      "Policard",
    "RedeCompras", "Sodexo",  "ValeCard",        "Verocheque", "VR",        "Ticket",      "Outros"};

}  // namespace

std::string TipoPagamentoToStr(TTipoPagamento v) { return kTipoPagamento.ToStr(v); }
TTipoPagamento StrToTipoPagamento(bool& ok, std::string_view s) { return kTipoPagamento.StrTo(ok, s); }
std::string TipoPagamentoToDescricao(TTipoPagamento v, std::string_view xPag) {
  if (v == TTipoPagamento::fpOutro && !xPag.empty()) return std::string(xPag);
  return TextAt(kTipoPagamentoNome, v);
}
std::string BandeiraCartaoToStr(TBandeiraCartao v) { return kBandeira.ToStr(v); }
TBandeiraCartao StrToBandeiraCartao(bool& ok, std::string_view s) { return kBandeira.StrTo(ok, s); }
std::string BandeiraCartaoToDescricao(TBandeiraCartao v) { return TextAt(kBandeiraNome, v); }

}  // namespace quinvo::nfe
