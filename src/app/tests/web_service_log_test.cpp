// A web service's log line as the program wires it: with the web-service
// setting "Visualizar" on, a line the log handler leaves alone is shown to the
// user in a message box.
#include <gtest/gtest.h>

#include <string>

#include "app/shell_wiring.h"
#include "dfe/soap/dfe_web_service.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo {
namespace {

class TServicoComLog : public dfe::TDFeWebService {
 public:
  using TDFeWebService::GerarLog;
  using TDFeWebService::TDFeWebService;
};

TEST(WebServiceLog, ALineIsShownOnlyWithVisualizarOnAndTheLogHandlerNotHandlingIt) {
  shell::RegistraInicioShell();
  dfe::TFiscDFe dfe;
  bool tratado = false;
  dfe.OnGerarLog = [&](const std::string&, bool& t) { t = tratado; };
  TServicoComLog s(dfe);
  ui::testing::ScriptedDialogs d;

  s.GerarLog("Status: 107");  // Visualizar off
  EXPECT_TRUE(d.Log().empty());

  dfe.Configuracoes().WebServices().Visualizar = true;
  s.GerarLog("Inicio TServicoComLog", false);  // not to be shown
  EXPECT_TRUE(d.Log().empty());
  tratado = true;
  s.GerarLog("Status: 108");
  EXPECT_TRUE(d.Log().empty());

  tratado = false;
  s.GerarLog("Status: 107");
  ASSERT_EQ(d.Log().size(), 1u);
  EXPECT_EQ(d.Log()[0].kind, "message");
  EXPECT_EQ(d.Log()[0].text, "Status: 107");
}

}  // namespace
}  // namespace quinvo
