// The cases of the provider classes built as data, each vendor's in a file
// of its own: vendors N to W.
#include "dfe/config/mem_ini.h"
#include "nfse/providers/tests/providers_service_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace testing::servico;

// Vendors N-W.
#include "nfse/providers/tests/vendors_nw_cases.inc"
#include "nfse/providers/tests/vendors_nw2_cases.inc"
#include "nfse/providers/tests/vendors_nw3_cases.inc"
// SmarAPD 2.03 and 2.04.
#include "nfse/providers/tests/smarapd_cases.inc"
// Vendors N-W, last group.
#include "nfse/providers/tests/vendors_nw5_cases.inc"
// Tecnos 2.01.
#include "nfse/providers/tests/tecnos_cases.inc"
// Saatri 2.03, NFOnline, the INI forms of NFEletronica, Publica and SpeedGov, SystemPro.
#include "nfse/providers/tests/vendors_nw7_cases.inc"
// SiapNet 2.00's reader.
#include "nfse/providers/tests/siapNet_cases.inc"

// Every class of the table, after the vendors' own instances.
INSTANTIATE_TEST_SUITE_P(Classes, NFSeProvedores, ::testing::ValuesIn(kClasses), NomeDaClasse);

}  // namespace
}  // namespace quinvo::nfse
