#include <gtest/gtest.h>

#include <fstream>

#include "core/system/globals.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/report/text_grid.h"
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

std::string Municipio(int cod, const std::string& nome, int cod_uf, const std::string& uf) {
  std::string u = "{\"id\": " + std::to_string(cod_uf) + ", \"sigla\": \"" + uf + "\", \"nome\": \"x\"}";
  return "{\"id\": " + std::to_string(cod) + ", \"nome\": \"" + nome +
         "\", \"microrregiao\": {\"id\": 1, \"mesorregiao\": {\"id\": 1, \"UF\": " + u +
         "}}, \"regiao-imediata\": {\"id\": 1, \"regiao-intermediaria\": {\"id\": 1, \"UF\": " + u + "}}}";
}

// The IBGE answers: São Paulo in SP, São Paulo das Missões in RS, Santos.
void ComIBGE(TCadClientesConsultaCodMunicipioForm1& d, const std::filesystem::path& cache) {
  d.FiscIBGE1->Host = "http://ibge.test";
  d.FiscIBGE1->SetCacheArquivo(cache.string());
  d.FiscIBGE1->SetFetch([](const std::string& url, const std::vector<std::string>&) {
    std::string path = url.substr(std::string("http://ibge.test").size());
    if (path == "/api/v1/localidades/estados/")
      return dfe::TFiscIBGEResposta{
          200,
          "[{\"id\": 35, \"sigla\": \"SP\", \"nome\": \"São Paulo\", \"regiao\": {\"id\": 3, \"sigla\": \"SE\", "
          "\"nome\": \"Sudeste\"}}, {\"id\": 43, \"sigla\": \"RS\", \"nome\": \"Rio Grande do Sul\", \"regiao\": "
          "{\"id\": 4, \"sigla\": \"S\", \"nome\": \"Sul\"}}]",
          "application/json"};
    if (path == "/api/v1/localidades/municipios")
      return dfe::TFiscIBGEResposta{200,
                                    "[" + Municipio(3550308, "São Paulo", 35, "SP") + ", " +
                                        Municipio(4318804, "São Paulo das Missões", 43, "RS") + ", " +
                                        Municipio(3548500, "Santos", 35, "SP") + "]",
                                    "application/json"};
    return dfe::TFiscIBGEResposta{404, "not found", "text/html"};
  });
}

struct LookupDialogsTest : ClientesTest {
  void TearDown() override {
    TCadClientesForm1::SaidaHistorico = nullptr;
    TCadClientesForm1::PreparaConsultaMunicipio = nullptr;
    TCadClientesForm1::VerificaInternet = nullptr;
  }
};

TEST_F(LookupDialogsTest, F4ListsTheMunicipalitiesNamedLikeTheInvoiceAddresses) {
  db::testing::TempFolder dir("quinvo-ibge-cache");
  std::vector<std::string> linhas;
  TCadClientesForm1::PreparaConsultaMunicipio = [&](TCadClientesConsultaCodMunicipioForm1& d) {
    ComIBGE(d, dir.Path() / "FiscIBGE.txt");
  };
  ScriptedDialogs dialogs;
  auto* f = new TCadClientesForm1(nullptr, &Conn(), Audit());
  f->Show();
  ui::testing::Key(f, ui::VK_F4);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher o município da nota fiscal!"));
  ui::testing::Key(f, ui::VK_F3);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher o campo de CNPJ!"));

  f->EditsNF[6]->SetText("SAO PAULO");
  dialogs.Modal<TCadClientesConsultaCodMunicipioForm1>([&](TCadClientesConsultaCodMunicipioForm1& d) {
    for (int i = 0; i < d.Memo1->Lines().Count(); ++i) linhas.push_back(d.Memo1->Lines()[i]);
    std::filesystem::create_directories(Output().parent_path() / "screens");
    EXPECT_TRUE(ui::testing::Grab(
        &d, (Output().parent_path() / "screens" / "CadClientesConsultaCodMunicipioForm1.png").string()));
    ui::testing::CloseForm(&d);
  });
  ui::testing::Key(f, ui::VK_F4);
  EXPECT_EQ(MunicipioConsulta, "SAO PAULO");
  const std::string traco(40, '-');
  EXPECT_EQ(linhas, (std::vector<std::string>{"2 Cidade(s) encontrada(s)", "", "CÓD. DA UF: 35", "UF: SP",
                                              "CÓD. DO MUNICÍPIO: 3550308", "MUNICÍPIO: SÃO PAULO", traco,
                                              "CÓD. DA UF: 43", "UF: RS", "CÓD. DO MUNICÍPIO: 4318804",
                                              "MUNICÍPIO: SÃO PAULO DAS MISSÕES", traco}));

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
    std::filesystem::create_directories(Output().parent_path() / "screens");
    EXPECT_TRUE(
        ui::testing::Grab(&d, (Output().parent_path() / "screens" / "CadClientesConsultaSuframaForm1.png").string()));
    ui::testing::CloseForm(&d);
  });
  Click(f->SpeedButton16);
  dialogs.ExpectAllUsed();
  // The documents typed were not stored.
  dialogs.Question("Deseja sair sem gravar as alterações?").Answer(ui::IDYES);
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

TEST_F(LookupDialogsTest, TheHistoryPrintsTheClientsNameARuleAndOneLineEach) {
  Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (1, 'ANA')");
  std::string arquivo = (Saida() / "HistoricoCliente.txt").string();
  TCadClientesForm1::SaidaHistorico = [&](const report::TRDprint& rd) {
    EXPECT_EQ(rd.TamanhoQteLinhas, 70);
    EXPECT_EQ(rd.TamanhoQteColunas, 84);
    rd.gerarTXT(arquivo);
  };
  ScriptedDialogs dialogs;
  auto* f = new TCadClientesForm1(nullptr, &Conn(), Audit());
  f->Show();
  f->Memo1->SetText("10/01/2025 - LIGOU PEDINDO DESCONTO\n12/01/2025 - PAGOU A FATURA");
  Click(f->BitBtn4);
  std::ifstream in(arquivo);
  std::vector<std::string> linhas;
  for (std::string l; std::getline(in, l);) {
    while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
    linhas.push_back(l);
  }
  ASSERT_GE(linhas.size(), 4u);
  EXPECT_EQ(linhas[0], "Historico do Cliente: ANA");
  EXPECT_EQ(linhas[1], std::string(84, '-'));
  EXPECT_EQ(linhas[2], "10/01/2025 - LIGOU PEDINDO DESCONTO");
  EXPECT_EQ(linhas[3], "12/01/2025 - PAGOU A FATURA");
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

}  // namespace
}  // namespace quinvo::registries
