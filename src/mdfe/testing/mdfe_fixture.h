#pragma once
// What the MDF-e tests share beside the samples: the schema files and the
// folder where the tests keep what they signed (test-output/mdfe, with the
// test CA as ca.pem).
#include <filesystem>
#include <string>

#include "dfe/states/time_zone.h"
#include "mdfe/testing/mdfe_samples.h"
#include "nfe/testing/nfe_fixture.h"
#include "nfe/testing/sefaz_fixture.h"
#include "platform/base/testing/schema_sets.h"

namespace quinvo::mdfe::test {

// The tests write offsets by the states' rule (Sao Paulo: -03:00), not by
// the machine's zone.
inline const bool kFusoDosEstados = [] {
  dfe::FiscUtil::DateTime::TimeZoneConfGlobal().SetModoDeteccao(dfe::TTimeZoneModoDeteccao::tzPCN);
  return true;
}();

inline std::string Schema(const std::string& arquivo) {
  return quinvo::schema_sets::File("mdfe/v3_0/" + arquivo);
}
inline std::string Validar(const std::string& xml, const std::string& arquivo) {
  return nfe::test::ValidateAgainst(xml, Schema(arquivo));
}

inline std::filesystem::path PastaSaida() {
  return nfe::test::TestOutputDir() / "mdfe";
}
// Keeps a document in test-output/mdfe with the test CA beside it.
inline void Guardar(const std::string& nome, const std::string& xml) {
  nfe::test::WriteFileAtomically(PastaSaida() / "ca.pem", nfe::test::Pki().ca_pem());
  nfe::test::WriteFileAtomically(PastaSaida() / nome, xml);
}

}  // namespace quinvo::mdfe::test
