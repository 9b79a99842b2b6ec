// The cases of the provider classes built as data, each vendor's in a file
// of its own: from GISS to Elotech, G to M and the ISS families.
#include <functional>

#include "nfse/provider/ini_campos.h"
#include "nfse/providers/tests/providers_service_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace testing::servico;

#include "nfse/providers/tests/giss_cases.inc"
#include "nfse/providers/tests/ginfes_cases.inc"
#include "nfse/providers/tests/issfortaleza_cases.inc"
#include "nfse/providers/tests/gestaoiss_genfe_govbr_cases.inc"
#include "nfse/providers/tests/iibrasil_cases.inc"
#include "nfse/providers/tests/betha_cases.inc"
#include "nfse/providers/tests/citta_deiss_cases.inc"
#include "nfse/providers/tests/fisslex_cases.inc"
#include "nfse/providers/tests/bhiss_cases.inc"
#include "nfse/providers/tests/bwsistemas_cases.inc"
#include "nfse/providers/tests/reforma_cases.inc"
#include "nfse/providers/tests/dsf_cases.inc"
#include "nfse/providers/tests/datasmart_cases.inc"
#include "nfse/providers/tests/dbseller204_cases.inc"
#include "nfse/providers/tests/dsf_api_cases.inc"
#include "nfse/providers/tests/hm2_cases.inc"
#include "nfse/providers/tests/govdigital_cases.inc"
#include "nfse/providers/tests/horus_isaneto_curitiba_cases.inc"
#include "nfse/providers/tests/digifred_api_cases.inc"
#include "nfse/providers/tests/dbseller_api_cases.inc"
#include "nfse/providers/tests/fiorilli_api_cases.inc"
#include "nfse/providers/tests/elotech_cases.inc"
// Vendors G to M: ISSPortoVelho to MegaSoft.
#include "nfse/providers/tests/classes_g_m_cases.inc"
#include "nfse/providers/tests/portovelho_vitoria_libre_link3_mitra_cases.inc"
#include "nfse/providers/tests/salvador_sjp_kalana_lexsom_metropolis_cases.inc"
#include "nfse/providers/tests/issrecife_issrio_cases.inc"
#include "nfse/providers/tests/megasoft_issnatal_cases.inc"
#include "nfse/providers/tests/issnet_cases.inc"
#include "nfse/providers/tests/issdigital_cases.inc"
#include "nfse/providers/tests/isse_isslegal_cases.inc"
#include "nfse/providers/tests/issjoinville_cases.inc"
#include "nfse/providers/tests/issgoiania_cases.inc"
#include "nfse/providers/tests/issintel_cases.inc"
#include "nfse/providers/tests/issdsf_cases.inc"
#include "nfse/providers/tests/issnet_api_cases.inc"
#include "nfse/providers/tests/infisc_cases.inc"

}  // namespace
}  // namespace quinvo::nfse
