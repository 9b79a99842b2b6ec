// The registry forms' checks of the internet as the program starts them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell_wiring.h"
#include "registries/carriers/forms/cad_transportadoras_form.h"
#include "registries/clients/forms/cad_clientes_form.h"
#include "registries/companies/forms/xml_archive_form.h"

namespace quinvo {
namespace {

// Runs the shell start-up, then expects the static VerificaInternet hook of four registry forms to
// hold a callable. The hooks are only tested for being set and are not called, so the test itself
// makes no internet check. A hook left empty fails under its form's label without stopping the
// others.
TEST(RegistryWiring, EveryFormThatReachesTheInternetAsksTheProgramsCheck) {
  shell::RegistraInicioShell();
  const std::vector<std::pair<std::string, const std::function<bool()>*>> checks = {
      {"clients", &registries::TCadClientesForm1::VerificaInternet},
      {"carriers", &registries::TCadTransportadorasForm1::VerificaInternet},
      {"XML archive", &registries::TCadEmpresasDirVirtualForm1::VerificaInternet},
      {"backup folder", &registries::TCadEmpresasDirVirtualBKPForm1::VerificaInternet},
  };
  for (const auto& [form, check] : checks) EXPECT_TRUE(static_cast<bool>(*check)) << form;
}

}  // namespace
}  // namespace quinvo
