// The connectivity check of the fiscal data module: the central customer
// database answers, or the user is told, at most once in 10 seconds.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <cstdlib>

#include "mdfe/component/fisc_mdfe.h"  // before any Qt header
#include "prints/templates/fisc_nfsex_danfse_fr.h"  // the NFS-e model too
#include "prints/danfe/fisc_nfe_danfe_fpdf.h"
#include "prints/mdfe/fisc_mdfe_damdfe_rl.h"
#include "prints/templates/fisc_nfe_danfe_fr.h"
#include "boleto/core/boleto.h"
#include "core/ktw/md_ktw.h"
#include "core/session/idle_manager.h"
#include "dfe/services/vfpe.h"
#include "fiscal_module/forms/md_comum.h"
#include "nfse/component/fisc_nfsex.h"
#include "platform/ui/dialogs.h"
#include "prints/boleto/fisc_boleto_fc_fr.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/report/text_grid.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo {
namespace {

using ui::testing::ScriptedDialogs;
using namespace std::chrono_literals;

struct Comum : ::testing::Test {
  db::testing::TempFolder raiz{"quinvo-comum"};
  // The notice rule holds for the whole program: each test starts an hour
  // after the one before.
  static inline std::chrono::steady_clock::time_point base = std::chrono::steady_clock::time_point{} + 1000h;
  std::chrono::steady_clock::time_point agora = base += 1h;
  void SetUp() override {
    paths::SetRoot(raiz.Path());
    unsetenv("QUINVO_CFG_BANCOCENTRAL");
    unsetenv("QUINVO_CFG_HOSTBANCOCENTRAL");
    setenv("QUINVO_CFG_VERIFICARINTERNETEM", "BancoCentral", 1);
    TMD_Comum::Relogio = [this] { return agora; };
  }
  void TearDown() override {
    delete MD_Comum;
    delete MD_KTW;
    TMD_Comum::Relogio = nullptr;
    core::TAppIdleResetManager::ResetForTests();
    unsetenv("QUINVO_CFG_BANCOCENTRAL");
    unsetenv("QUINVO_CFG_VERIFICARINTERNETEM");
    paths::ResetRoot();
  }
};

TEST_F(Comum, CreatedOnceAndFreedAsAWhole) {
  TMD_Comum* m = CriaMD_Comum(nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(CriaMD_Comum(nullptr), m);
  EXPECT_EQ(m->Name(), "MD_Comum");
  delete m;
  EXPECT_EQ(MD_Comum, nullptr);
}

// The NFS-e component reads the installation's own services table, in the
// install folder, when it has one.
TEST_F(Comum, TheNFSeComponentReadsTheInstallationsServicesTable) {
  {
    std::ofstream f(raiz.Path() / "FiscNFSeXServicos.ini", std::ios::binary);
    f << "[PadraoNacional]\nVersao=1.00\nProRecepcionar=https://instalacao.example/sefin\n"
         "[9999001]\nNome=Teste\nUF=MG\nProvedor=PadraoNacional\n";
  }
  TMD_Comum* m = CriaMD_Comum(nullptr);
  auto& g = m->FiscNFSeX1->Configuracoes().Geral();
  g.SetCodigoMunicipio(9999001);
  EXPECT_EQ(g.xMunicipio, "Teste");
  ASSERT_NE(m->FiscNFSeX1->Provider(), nullptr);
  EXPECT_EQ(m->FiscNFSeX1->Provider()->ConfigWebServices().Producao.Recepcionar, "https://instalacao.example/sefin");
}

TEST_F(Comum, TheSharedComponentsStartWithTheirDesignValues) {
  TMD_Comum* m = CriaMD_Comum(nullptr);
  ASSERT_NE(m->FiscMDFe1, nullptr);
  EXPECT_EQ(m->FiscMDFe1->MAIL(), m->DIZiRare1);
  EXPECT_EQ(m->FiscBoleto1->FiscBoletoFC(), m->FiscBoletoFCFR1.get());
  EXPECT_EQ(m->FiscBoletoFCFR1->FiscBoleto, m->FiscBoleto1.get());
  EXPECT_TRUE(m->FiscBoleto1->RemoveAcentosArqRemessa);
  EXPECT_EQ(m->FiscBoleto1->Configuracoes.WebService.Ambiente, boleto::TTipoAmbienteWS::tawsHomologacao);
  EXPECT_EQ(m->FiscBoletoFCFR1->FastReportFile, (raiz.Path() / "Boleto.fr3").string());
  EXPECT_EQ(m->FiscNFSeXDANFSeFR1->FastFile, (raiz.Path() / "NFSe" / "DANFSE.fr3").string());
  EXPECT_EQ(m->FiscNFSeXDANFSeFR1->TamanhoFonte, 6);
  // Linked both ways with the NFS-e component, so the note list prints through it.
  EXPECT_EQ(m->FiscNFSeXDANFSeFR1->FiscNFSe(), m->FiscNFSeX1.get());
  EXPECT_EQ(m->FiscNFSeX1->DANFSE(), static_cast<nfse::IFiscNFSeXDANFSe*>(m->FiscNFSeXDANFSeFR1));
  EXPECT_NE(m->XMLDocument1, nullptr);
  EXPECT_EQ(m->FindComponent("OpenDialog1"), m->OpenDialog1);
  EXPECT_EQ(m->FindComponent("PrintDialog1"), m->PrintDialog1);
  EXPECT_EQ(m->RDprint1->Orientacao, report::TOrientacao::poPortrait);
  EXPECT_EQ(m->RDprint2->Orientacao, report::TOrientacao::poLandscape);
  // Freeing the module frees the print component first: the slip component
  // is not left pointing at it.
  delete m;
  EXPECT_EQ(MD_Comum, nullptr);
}

// The DAMDFE names the public MDF-e consultation page on the host the
// installation sets.
TEST_F(Comum, TheDamdfeConsultationPageTakesTheInstallationsHost) {
  struct Caso {
    const char* host;  // null: not set
    const char* endereco;
  };
  for (const Caso c : {Caso{nullptr, "https://dfe-portal.svrs.rs.gov.br/MDFe/consulta"},
                       Caso{"mdfe.consulta.exemplo", "https://mdfe.consulta.exemplo/MDFe/consulta"}}) {
    if (c.host) setenv("QUINVO_CFG_HOSTCONSULTAMDFE", c.host, 1);
    else unsetenv("QUINVO_CFG_HOSTCONSULTAMDFE");
    TMD_Comum* m = CriaMD_Comum(nullptr);
    EXPECT_EQ(m->FiscMDFeDAMDFeRL1->EnderecoConsulta, c.endereco);
    delete m;
  }
  unsetenv("QUINVO_CFG_HOSTCONSULTAMDFE");
}

// The installation names the card-payment validator whose sale total goes
// as comma text; any other validator, or none set, gets two decimals.
TEST_F(Comum, TheCommaTotalValidatorIsTheInstallationsSetting) {
  const std::string chave = "25CFE38D-3B92-46C0-91CA-CFF751A82D3D";
  struct Caso {
    const char* ajuste;  // null: not set
    const char* valor;
  };
  for (const Caso c : {Caso{nullptr, "10.50"}, Caso{"0A1B2C3D-0000-0000-0000-000000000000", "10.50"},
                       Caso{chave.c_str(), "10,5"}}) {
    if (c.ajuste) setenv("QUINVO_CFG_CHAVEVALIDADORTOTALCOMVIRGULA", c.ajuste, 1);
    else unsetenv("QUINVO_CFG_CHAVEVALIDADORTOTALCOMVIRGULA");
    TMD_Comum* m = CriaMD_Comum(nullptr);
    dfe::TEnviarPagamento p;
    p.ChaveAcessoValidador = chave;
    p.ValorTotalVenda = 10.5;
    EXPECT_NE(p.AsXMLString().find(std::string("<Nome>ValorTotalVenda</Nome><Valor>") + c.valor + "</Valor>"),
              std::string::npos)
        << (c.ajuste ? c.ajuste : "(none)") << "\n" << p.AsXMLString();
    delete m;
  }
  unsetenv("QUINVO_CFG_CHAVEVALIDADORTOTALCOMVIRGULA");
  delete CriaMD_Comum(nullptr);  // the key of a previous start does not stay
  EXPECT_EQ(dfe::ChaveValidadorTotalComVirgula(), "");
}

TEST_F(Comum, WithoutTheCentralDatabaseTheUserIsToldAtMostOnceIn10Seconds) {
  CriaMD_KTW(nullptr);  // not configured: stays disconnected
  TMD_Comum* m = CriaMD_Comum(nullptr);
  ScriptedDialogs s;
  EXPECT_FALSE(m->verificarinternet());
  agora += 9999ms;
  EXPECT_FALSE(m->verificarinternet());
  EXPECT_EQ(s.Texts("message").size(), 1u);
  agora += 1ms;
  EXPECT_FALSE(m->verificarinternet());
  EXPECT_EQ(s.Texts("message").size(), 2u);
  EXPECT_EQ(s.LastText(), "Sem conexão com a Internet!");

  // Muted by the idle manager while it resets the program after twenty
  // minutes without input: false at once, nothing shown.
  agora += 1h;
  uint32_t tique = 1000;
  core::TAppIdleResetManager* idle = core::TAppIdleResetManager::Init();
  idle->Clock = [&tique] { return tique; };
  idle->SystemIdleMS = [&tique] { return tique - 1000; };
  idle->Sleep = [&tique](uint32_t ms) { tique += ms; };
  core::ConfiguraGerenciadorInatividade(nullptr, [](TObject*) {}, [](TObject*) {})->Start();
  while (!idle->ResetInProgress() && tique < 30u * 60000u) {
    tique += 2000;
    ui::testing::Fire(idle->IdleTimer());
  }
  ASSERT_TRUE(idle->ResetInProgress());
  EXPECT_FALSE(m->verificarinternet());
  EXPECT_EQ(s.Texts("message").size(), 2u);
  // Once the reset is over and its quiet time passed, the notice is back.
  ui::testing::Fire(idle->ReinitTimer());
  tique += 60000;
  agora += 1h;
  EXPECT_FALSE(m->verificarinternet());
  EXPECT_EQ(s.Texts("message").size(), 3u);
}

// The user reads the notice for five seconds while the start-up asks again;
// the module is freed and created anew in between (as the support-file step
// does): one notice until 10 s after it was shown, not after it was closed.
struct ReadingUser : ScriptedDialogs {
  std::chrono::steady_clock::time_point* agora;
  explicit ReadingUser(std::chrono::steady_clock::time_point* a) : agora(a) {}
  int MessageBox(const std::string& text, const std::string& caption, int flags) override {
    *agora += 5s;
    return ScriptedDialogs::MessageBox(text, caption, flags);
  }
};

TEST_F(Comum, OneNoticeIn10SecondsFromItsShowingWhateverModuleAsks) {
  ReadingUser s(&agora);
  EXPECT_FALSE(CriaMD_Comum(nullptr)->verificarinternet());  // shown at 0, closed at 5 s
  delete MD_Comum;
  agora += 4s;  // 9 s since it was shown
  EXPECT_FALSE(CriaMD_Comum(nullptr)->verificarinternet());
  EXPECT_EQ(s.Texts("message").size(), 1u);
  agora += 1s + 1ms;  // 10 s since it was shown, 5 s since it was closed
  EXPECT_FALSE(MD_Comum->verificarinternet());
  EXPECT_EQ(s.Texts("message").size(), 2u);
}

TEST_F(Comum, TheCentralDatabaseAnsweringMeansOnline) {
  db::testing::FbTestDatabase central;
  setenv("QUINVO_CFG_BANCOCENTRAL", central.DatabasePath().c_str(), 1);
  TMD_KTW* ktw = CriaMD_KTW(nullptr);
  ASSERT_TRUE(ktw->ZFB_CRM_KTW->Connected());
  TMD_Comum* m = CriaMD_Comum(nullptr);
  ScriptedDialogs s;
  EXPECT_TRUE(m->verificarinternet());
  // Closed since: the query on it fails, which counts as offline.
  ktw->ZFB_CRM_KTW->Disconnect();
  EXPECT_FALSE(m->verificarinternet());
  EXPECT_EQ(s.LastText(), "Sem conexão com a Internet!");
  EXPECT_FALSE(ktw->ZQuery1->Active());
}

TEST_F(Comum, NoCentralModuleAtAllIsOffline) {
  TMD_Comum* m = CriaMD_Comum(nullptr);
  ScriptedDialogs s;
  EXPECT_FALSE(m->verificarinternet());
  EXPECT_TRUE(s.Shown("Sem conexão com a Internet!"));
}

// A target address of the setting: reachable while something listens there.
TEST_F(Comum, TheTargetAddressDecides) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(s, 4), 0);
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  std::string url = "https://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/ws/NFeStatusServico4.asmx";
  setenv("QUINVO_CFG_VERIFICARINTERNETEM", url.c_str(), 1);
  TMD_Comum* m = CriaMD_Comum(nullptr);
  ScriptedDialogs d;
  EXPECT_TRUE(m->verificarinternet());
  close(s);
  EXPECT_FALSE(m->verificarinternet());
  EXPECT_EQ(d.LastText(), "Sem conexão com a Internet!");
}

}  // namespace
}  // namespace quinvo
