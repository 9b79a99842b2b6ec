// The tax-reform additions of the item loop: the IBS, CBS and IS groups.
#include "invoicing/nfe_issue/build_parts.h"

namespace quinvo::invoicing::build {

void Construcao::ReformaItem(ItemVendaNFe& /*it*/, nfe::TDetCollectionItem& /*det*/) {}

}  // namespace quinvo::invoicing::build
