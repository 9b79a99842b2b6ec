#include <gtest/gtest.h>

#include <fstream>

#include "core/system/globals.h"
#include "platform/base/testing/reference_data.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/report/preview.h"
#include "platform/report/testing/page_reading.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/clients/forms/cad_clientes_form.h"
#include "registries/clients/forms/consulta_municipio_form.h"
#include "registries/clients/tests/client_fixture.h"

namespace quinvo::registries {
namespace {

using testing::ClientesTest;
using ui::testing::Click;
using ui::testing::ScriptedDialogs;

struct LookupDialogsTest : ClientesTest {
  void TearDown() override {
    TCadClientesForm1::VerificaInternet = nullptr;
  }
};

// The municipalities come from the IBGE reference table: F4 answers offline
// (the connection is not even asked).
TEST_F(LookupDialogsTest, F4ListsTheMunicipalitiesNamedLikeTheInvoiceAddresses) {
  QUINVO_SKIP_WITHOUT_DATA("municipios-ibge.tsv");
  ASSERT_TRUE(ConsultaMunicipioLocal());
  int perguntas = 0;
  bool conectado = false;
  TCadClientesForm1::VerificaInternet = [&] { return ++perguntas, conectado; };
  std::vector<std::string> linhas;
  ScriptedDialogs dialogs;
  auto* f = new TCadClientesForm1(nullptr, &Conn(), Audit());
  f->Show();
  // Without internet F4 does nothing, the local table notwithstanding.
  ui::testing::Key(f, ui::VK_F4);
  EXPECT_EQ(perguntas, 1);
  EXPECT_FALSE(dialogs.Shown("É necessário preencher o município da nota fiscal!"));
  conectado = true;
  ui::testing::Key(f, ui::VK_F4);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher o município da nota fiscal!"));
  ui::testing::Key(f, ui::VK_F3);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher o campo de CNPJ!"));

  ui::testing::Type(f->EditsNF[6], "SAO PAULO");
  dialogs.Modal<TCadClientesConsultaCodMunicipioForm1>([&](TCadClientesConsultaCodMunicipioForm1& d) {
    for (int i = 0; i < d.Memo1->Lines().Count(); ++i) linhas.push_back(d.Memo1->Lines()[i]);
    EXPECT_EQ(d.FiscIBGE1->CacheArquivo().substr(d.FiscIBGE1->CacheArquivo().rfind('/') + 1), "FiscIBGE.txt");
    EXPECT_EQ(d.FiscIBGE1->ProxyPort, "8080");
    std::filesystem::create_directories(Output().parent_path() / "screens");
    EXPECT_TRUE(ui::testing::Grab(
        &d, (Output().parent_path() / "screens" / "CadClientesConsultaCodMunicipioForm1.png").string()));
    ui::testing::CloseForm(&d);
  });
  ui::testing::Key(f, ui::VK_F4);
  EXPECT_EQ(MunicipioConsulta, "SAO PAULO");
  EXPECT_EQ(perguntas, 3);
  const std::string traco(40, '-');
  // São Paulo, São Paulo das Missões, de Olivença, do Potengi: by name.
  ASSERT_EQ(linhas.size(), 2u + 4 * 5);
  EXPECT_EQ(std::vector<std::string>(linhas.begin(), linhas.begin() + 12),
            (std::vector<std::string>{"4 Cidade(s) encontrada(s)", "", "CÓD. DA UF: 35", "UF: SP",
                                      "CÓD. DO MUNICÍPIO: 3550308", "MUNICÍPIO: SÃO PAULO", traco, "CÓD. DA UF: 43",
                                      "UF: RS", "CÓD. DO MUNICÍPIO: 4319307", "MUNICÍPIO: SÃO PAULO DAS MISSÕES",
                                      traco}));
  EXPECT_EQ(linhas[14], "CÓD. DO MUNICÍPIO: 1303908");
  EXPECT_EQ(linhas[19], "CÓD. DO MUNICÍPIO: 2412609");
  // The dialog writes nothing back: the user types the code he read.
  EXPECT_EQ(f->EditsNF[0]->Text(), "");
  EXPECT_EQ(f->EditsNF[6]->Text(), "SAO PAULO");
  EXPECT_EQ(f->EditsNF[7]->Text(), "");

  f->EditsNF[6]->SetText("XIQUE XIQUE");
  dialogs.Modal<TCadClientesConsultaCodMunicipioForm1>([&](TCadClientesConsultaCodMunicipioForm1& d) {
    EXPECT_EQ(d.Memo1->Text(), "Nenhuma Cidade encontrada");
    ui::testing::CloseForm(&d);
  });
  ui::testing::Key(f, ui::VK_F4);

  // The SUFRAMA dialog needs both documents; it sends nothing.
  ui::testing::Type(f->MaskEdit3, "11222333000181");
  Click(f->SpeedButton16);
  EXPECT_TRUE(dialogs.Shown("É necessário digitar o CNPJ e a Insc. Suframa!"));
  ui::testing::Type(f->Edit3, "123456789");
  dialogs.Modal<TCadClientesConsultaSuframaForm1>([](TCadClientesConsultaSuframaForm1& d) {
    EXPECT_EQ(d.memResposta->Text(), "memResposta");
    EXPECT_EQ(d.FiscSuframa1.Proxy.port, 8080);
    EXPECT_EQ(d.FiscSuframa1.Situacao().Codigo(), 0);
    std::filesystem::create_directories(Output().parent_path() / "screens");
    EXPECT_TRUE(
        ui::testing::Grab(&d, (Output().parent_path() / "screens" / "CadClientesConsultaSuframaForm1.png").string()));
    ui::testing::CloseForm(&d);
  });
  Click(f->SpeedButton16);
  dialogs.ExpectAllUsed();
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

// Without the reference table the lookup needs the IBGE service: offline
// F4 opens nothing (the check has warned).
TEST_F(LookupDialogsTest, WithoutTheTableF4AsksTheConnectionFirst) {
  db::testing::TempFolder vazia("quinvo-sem-dados");
  const char* antes = std::getenv("QUINVO_DATA");
  const std::string salvo = antes ? antes : "";
  setenv("QUINVO_DATA", vazia.Path().c_str(), 1);
  int perguntas = 0;
  TCadClientesForm1::VerificaInternet = [&] { return ++perguntas, false; };
  ScriptedDialogs dialogs;
  auto* f = new TCadClientesForm1(nullptr, &Conn(), Audit());
  f->Show();
  ui::testing::Type(f->EditsNF[6], "SAO PAULO");
  ui::testing::Key(f, ui::VK_F4);
  EXPECT_EQ(perguntas, 1);
  EXPECT_TRUE(dialogs.Log().empty()) << dialogs.LastText();
  ui::testing::CloseForm(f);
  ui::testing::Drain();
  if (antes) setenv("QUINVO_DATA", salvo.c_str(), 1); else unsetenv("QUINVO_DATA");
}

TEST_F(LookupDialogsTest, TheHistoryPrintsTheClientsNameARuleAndOneLineEach) {
  Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (1, 'ANA')");
  ScriptedDialogs dialogs;
  std::vector<report::Document> previas;
  std::string titulo;
  dialogs.Modal<report::TPreviewForm>([&](report::TPreviewForm& p) {
    titulo = p.Caption();
    previas.push_back(p.Doc());
    p.Close();
  });
  auto* f = new TCadClientesForm1(nullptr, &Conn(), Audit());
  f->Show();
  // 70 lines a page: two title lines and 68 of the history on the first.
  std::string historico = "10/01/2025 - LIGOU PEDINDO DESCONTO\n12/01/2025 - PAGOU A FATURA";
  for (int i = 3; i <= 69; ++i) historico += "\nLINHA " + std::to_string(i);
  f->Memo1->SetText(historico);
  // A name typed and not stored is not the client's name yet.
  f->Edit1->SetText("ANA MARIA");
  Click(f->BitBtn4);
  ASSERT_EQ(previas.size(), 1u) << dialogs.LastText();
  EXPECT_EQ(titulo, "Histórico do Cliente");
  const report::Document& d = previas[0];
  ASSERT_EQ(d.pages.size(), 2u);
  const std::string primeira = report::testing::PageTexts(d.pages[0]);
  EXPECT_EQ(primeira.rfind("Histórico do Cliente: ANA\n10/01/2025 - LIGOU PEDINDO DESCONTO\n12/01/2025 - PAGOU A "
                           "FATURA\nLINHA 3\n", 0),
            0u)
      << primeira;
  EXPECT_NE(primeira.find("LINHA 68\n"), std::string::npos);
  EXPECT_EQ(report::testing::PageTexts(d.pages[1]), "LINHA 69\n");
  // The rule under the title, as wide as the 84 columns.
  int reguas = 0;
  for (const auto& op : d.pages[0].ops) reguas += std::holds_alternative<report::LineOp>(op) ? 1 : 0;
  EXPECT_EQ(reguas, 1);
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

}  // namespace
}  // namespace quinvo::registries
