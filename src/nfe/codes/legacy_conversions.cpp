#include "nfe/codes/legacy_conversions.h"

#include "dfe/events/event_registry.h"

namespace quinvo::nfe::FiscConversaoNFe {

namespace {

// The older conversions register their event converter under "NFe" too, after
// the code tables have registered theirs; the first registration of a family
// stays, so this one leaves the registry as it was.
[[maybe_unused]] const bool kRegistrado = (RegistrarConversoresEventoNFe(),
                                           dfe::RegistrarStrToTpEventoDFe(&FiscConversaoNFe::StrToTipoEvento, "NFe"), true);

}  // namespace

void BandeiraCartaoToDescricao(TBandeiraCartao v, std::string& result) {
  if (static_cast<int>(v) <= static_cast<int>(TBandeiraCartao::bcOutros)) result = nfe::BandeiraCartaoToDescricao(v);
}

}  // namespace quinvo::nfe::FiscConversaoNFe
