// Document-level routines that are more than a table lookup.
#include "nfe/codes/conversions.h"

namespace quinvo::nfe {

std::string ModalidadeFreteToDescricao(TModalidadeFrete v, TVersaoDF versao) {
  static constexpr auto kBefore400 = dfe::MakeEnumTexts<TModalidadeFrete>(
      {"0 - EMITENTE", "1 - DEST/REM", "2 - TERCEIROS", "3 - PROP/REMT", "4 - PROP/DEST", "9 - SEM FRETE"});
  return versao == TVersaoDF::ve400 ? kModalidadeFreteCodes.ToText(v) : kBefore400.ToText(v);
}
std::string ModeloDFToPrefixo(TModeloDF v) { return v == TModeloDF::moNFCe ? "NFCe" : "NFe"; }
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
    case TVersaoDF::ve200:
      return 2;
    case TVersaoDF::ve300:
      return 3;
    case TVersaoDF::ve310:
      return 3.1;
    case TVersaoDF::ve400:
      return 4;
  }
  return 0;
}
double VersaoQrCodeToDbl(TVersaoQrCode v) { return static_cast<double>(static_cast<int>(v)); }

}  // namespace quinvo::nfe
