#include "nfe/codes/legacy_conversions.h"

namespace quinvo::nfe::FiscConversaoNFe {

void BandeiraCartaoToDescricao(TBandeiraCartao v, std::string& result) {
  if (static_cast<int>(v) <= static_cast<int>(TBandeiraCartao::bcOutros)) result = nfe::BandeiraCartaoToDescricao(v);
}

}  // namespace quinvo::nfe::FiscConversaoNFe
