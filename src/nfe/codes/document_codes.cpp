// Document-level codes: identification, issuer, references, freight, model
// and versions.
#include "nfe/codes/conversao.h"

namespace quinvo::nfe {
namespace {

using FN = TFinalidadeNFe;
constexpr auto kFinalidade = dfe::MakeCodePairs<FN>({{FN::fnNormal, "1"},   {FN::fnComplementar, "2"}, {FN::fnAjuste, "3"},
                                     {FN::fnDevolucao, "4"}, {FN::fnCredito, "5"},      {FN::fnDebito, "6"}});
using DO = TDestinoOperacao;
constexpr auto kDestino = dfe::MakeCodePairs<DO>({{DO::doInterna, "1"}, {DO::doInterestadual, "2"}, {DO::doExterior, "3"}});
using CF = TConsumidorFinal;
constexpr auto kConsumidor = dfe::MakeCodePairs<CF>({{CF::cfNao, "0"}, {CF::cfConsumidorFinal, "1"}});
using PC = TPresencaComprador;
constexpr auto kPresenca = dfe::MakeCodePairs<PC>({{PC::pcNao, "0"},
                                   {PC::pcPresencial, "1"},
                                   {PC::pcInternet, "2"},
                                   {PC::pcTeleatendimento, "3"},
                                   {PC::pcEntregaDomicilio, "4"},
                                   {PC::pcPresencialForaEstabelecimento, "5"},
                                   {PC::pcOutros, "9"}});
using II = TindIntermed;
constexpr auto kIntermed = dfe::MakeCodePairs<II>({
    {II::iiSemOperacao, ""}, {II::iiOperacaoSemIntermediador, "0"}, {II::iiOperacaoComIntermediador, "1"}});
// The empty text reads as the normal regime; writing it gives "3" (later row).
constexpr auto kCRT = dfe::MakeCodePairs<TCRT>({{TCRT::crtRegimeNormal, ""},
                                {TCRT::crtSimplesNacional, "1"},
                                {TCRT::crtSimplesExcessoReceita, "2"},
                                {TCRT::crtRegimeNormal, "3"},
                                {TCRT::crtMEI, "4"}});
using EC = TECFModRef;
constexpr auto kECFModRef = dfe::MakeCodePairs<EC>({
    {EC::ECFModRefVazio, ""}, {EC::ECFModRef2B, "2B"}, {EC::ECFModRef2C, "2C"}, {EC::ECFModRef2D, "2D"}});
using IP = TIndicadorProcesso;
constexpr auto kIndProc = dfe::MakeCodePairs<IP>({{IP::ipSEFAZ, "0"},    {IP::ipJusticaFederal, "1"}, {IP::ipJusticaEstadual, "2"},
                                  {IP::ipSecexRFB, "3"}, {IP::ipCONFAZ, "4"},         {IP::ipOutros, "9"}});
using TA = TtpAto;
constexpr auto kTpAto = dfe::MakeCodePairs<TA>({{TA::taNenhum, ""},
                                {TA::taTermoAcordo, "08"},
                                {TA::taRegimeEspecial, "10"},
                                {TA::taAutorizacaoEspecifica, "12"},
                                {TA::taAjusteSNIEF, "14"},
                                {TA::taConvenioICMS, "15"}});
using MF = TModalidadeFrete;
constexpr auto kModFrete = dfe::MakeCodePairs<MF>({{MF::mfContaEmitente, "0"},    {MF::mfContaDestinatario, "1"},
                                   {MF::mfContaTerceiros, "2"},   {MF::mfProprioRemetente, "3"},
                                   {MF::mfProprioDestinatario, "4"}, {MF::mfSemFrete, "9"}});
constexpr auto kModelo = dfe::MakeCodePairs<TModeloDF>({{TModeloDF::moNFe, "55"}, {TModeloDF::moNFCe, "65"}});
constexpr auto kVersao = dfe::MakeCodePairs<TVersaoDF>({
    {TVersaoDF::ve200, "2.00"}, {TVersaoDF::ve300, "3.00"}, {TVersaoDF::ve310, "3.10"}, {TVersaoDF::ve400, "4.00"}});
constexpr auto kVersaoQr = dfe::MakeCodePairs<TVersaoQrCode>({{TVersaoQrCode::veqr000, "0"},
                                              {TVersaoQrCode::veqr100, "1"},
                                              {TVersaoQrCode::veqr200, "2"},
                                              {TVersaoQrCode::veqr300, "3"}});
constexpr auto kIndPag = dfe::MakeEnumCodes<TIndicadorPagamento>("TIndicadorPagamento", {"0", "1", "2", ""});
constexpr auto kIndOpCN = dfe::MakeEnumCodes<TcIndOpCN>("TcIndOpCN", {"", "1", "2", "3", "4", "5"});

}  // namespace

std::string IndicadorPagamentoToStr(TIndicadorPagamento v) { return kIndPag.ToStr(v); }
TIndicadorPagamento StrToIndicadorPagamento(std::string_view s) {
  return kIndPag.StrTo(s);
}
std::string FinalidadeNFeToStr(TFinalidadeNFe v) { return kFinalidade.ToStr(v); }
TFinalidadeNFe StrToFinalidadeNFe(bool& ok, std::string_view s) { return kFinalidade.StrTo(ok, s); }
std::string DestinoOperacaoToStr(TDestinoOperacao v) { return kDestino.ToStr(v); }
TDestinoOperacao StrToDestinoOperacao(bool& ok, std::string_view s) { return kDestino.StrTo(ok, s); }
std::string ConsumidorFinalToStr(TConsumidorFinal v) { return kConsumidor.ToStr(v); }
TConsumidorFinal StrToConsumidorFinal(bool& ok, std::string_view s) { return kConsumidor.StrTo(ok, s); }
std::string PresencaCompradorToStr(TPresencaComprador v) { return kPresenca.ToStr(v); }
TPresencaComprador StrToPresencaComprador(bool& ok, std::string_view s) { return kPresenca.StrTo(ok, s); }
std::string indIntermedToStr(TindIntermed v) { return kIntermed.ToStr(v); }
TindIntermed StrToindIntermed(bool& ok, std::string_view s) { return kIntermed.StrTo(ok, s); }
std::string CRTToStr(TCRT v) { return kCRT.ToStr(v); }
TCRT StrToCRT(bool& ok, std::string_view s) {
  TCRT v = kCRT.StrTo(ok, s);
  return ok ? v : TCRT::crtRegimeNormal;
}
std::string cIndOpCNToStr(TcIndOpCN v) { return kIndOpCN.ToStr(v); }
TcIndOpCN StrTocIndOpCN(std::string_view s) { return kIndOpCN.StrTo(s); }
std::string ECFModRefToStr(TECFModRef v) { return kECFModRef.ToStr(v); }
TECFModRef StrToECFModRef(bool& ok, std::string_view s) { return kECFModRef.StrTo(ok, s); }
std::string IndicadorProcessoToStr(TIndicadorProcesso v) { return kIndProc.ToStr(v); }
TIndicadorProcesso StrToIndicadorProcesso(bool& ok, std::string_view s) { return kIndProc.StrTo(ok, s); }
std::string IndicadorProcessoToDescricao(TIndicadorProcesso v) {
  static const char* const kText[] = {"SEFAZ",       "JUSTIÇA FEDERAL", "JUSTIÇA ESTADUAL",
                                      "SECEX / RFB", "CONFAZ",          "OUTROS"};
  return TextAt(kText, v);
}
std::string tpAtoToStr(TtpAto v) { return kTpAto.ToStr(v); }
TtpAto StrTotpAto(bool& ok, std::string_view s) { return kTpAto.StrTo(ok, s); }
std::string ModalidadeFreteToStr(TModalidadeFrete v) { return kModFrete.ToStr(v); }
TModalidadeFrete StrToModalidadeFrete(bool& ok, std::string_view s) { return kModFrete.StrTo(ok, s); }
std::string ModalidadeFreteToDescricao(TModalidadeFrete v, TVersaoDF versao) {
  static const char* const kBefore400[] = {"0 - EMITENTE",  "1 - DEST/REM",  "2 - TERCEIROS",
                                           "3 - PROP/REMT", "4 - PROP/DEST", "9 - SEM FRETE"};
  static const char* const k400[] = {"0 - REMETENTE", "1 - DESTINATARIO", "2 - TERCEIROS",
                                     "3 - PROP/REMT", "4 - PROP/DEST",    "9 - SEM FRETE"};
  return versao == TVersaoDF::ve400 ? TextAt(k400, v) : TextAt(kBefore400, v);
}
std::string ModeloDFToStr(TModeloDF v) { return kModelo.ToStr(v); }
TModeloDF StrToModeloDF(bool& ok, std::string_view s) { return kModelo.StrTo(ok, s); }
std::string ModeloDFToPrefixo(TModeloDF v) { return v == TModeloDF::moNFCe ? "NFCe" : "NFe"; }
std::string VersaoDFToStr(TVersaoDF v) { return kVersao.ToStr(v); }
TVersaoDF DblToVersaoDF(bool& ok, double versao) {
  ok = true;
  // 3.1 as read from "3.10" must land on ve310: compare just below it.
  const double k31 = 3.1 - 1e-12;
  if (versao == 2 || versao < 3) return TVersaoDF::ve200;
  if (versao >= 3 && versao < k31) return TVersaoDF::ve300;
  if (versao >= k31 && versao < 4) return TVersaoDF::ve310;
  if (versao >= 4) return TVersaoDF::ve400;
  ok = false;  // not a number
  return TVersaoDF::ve310;
}
double VersaoDFToDbl(TVersaoDF v) {
  switch (v) {
    case TVersaoDF::ve200: return 2;
    case TVersaoDF::ve300: return 3;
    case TVersaoDF::ve310: return 3.1;
    case TVersaoDF::ve400: return 4;
  }
  return 0;
}
std::string VersaoQrCodeToStr(TVersaoQrCode v) { return kVersaoQr.ToStr(v); }
double VersaoQrCodeToDbl(TVersaoQrCode v) { return static_cast<double>(static_cast<int>(v)); }

}  // namespace quinvo::nfe
