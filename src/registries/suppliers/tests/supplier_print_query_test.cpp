// The supplier registry's printed list (print menu choices and the report),
// the address search by CEP, the incoming-invoice button and the taxpayer
// query against the loopback SEFAZ double.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "core/forms/module_registry.h"
#include "core/settings/installation_settings.h"
#include "core/system/globals.h"
#include "dfe/services/cep.h"
#include "fiscal_module/forms/md_comum.h"
#include "nfe/testing/sefaz_fixture.h"
#include "platform/base/text.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/net/testing/mock_server.h"
#include "platform/os/paths.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/suppliers/data/cad_fornecedores_crud.h"
#include "registries/suppliers/forms/cad_fornecedores_form.h"
#include "registries/suppliers/forms/consulta_cpf_cnpj_form.h"
#include "registries/suppliers/forms/relat_fornecedores_form.h"

namespace quinvo::registries {
namespace {

using namespace quinvo::ui;
using md_testing::TestOutput;
using text::Trim;
using ui::testing::ScriptedDialogs;

class ListaFornecedores : public md_testing::BancoDoModulo {
 protected:
  void SetUp() override {
    for (const char* t : {"CadFornecedores", "CadFornecedoresCB", "CadFornecedoresPC", "CadFornecedoresContatosExt",
                          "CadCodPlanoContas", "TabOpSistema"})
      Executa(std::string("DELETE FROM ") + t);
    Executa("INSERT INTO CadFornecedores (Nome, Fantasia, CPF, CNPJ, Tipo, Estado, Cep, Fone1) VALUES "
            "('BETA LTDA', 'ZETA', '', '11.222.333/0001-81', 'J', 'SP', '01001000', '33334444')");
    Executa("INSERT INTO CadFornecedores (Nome, Fantasia, CPF, CNPJ, Tipo, Estado) VALUES "
            "('ALFA JOSE', 'OMEGA', '123.456.789-09', '', 'F', 'RJ')");
    Executa("INSERT INTO CadFornecedores (Nome, Fantasia, CPF, CNPJ, Tipo, Estado) VALUES "
            "('GAMA SA', 'ALFA', '', '99.888.777/0001-61', 'J', 'MG')");
    OrdemRelatFornecedores = "Nome";
  }
  void TearDown() override {
    delete CadFornecedoresForm1;
  }
  TCadFornecedoresForm1* Abre() {
    auto* f = new TCadFornecedoresForm1(nullptr);
    CadFornecedoresForm1 = f;
    f->Show();
    return f;
  }
  // The names of the report's rows, as MD.ZQuery1 gave them, after "OK",
  // which opens the report's preview (unless the menu refuses the choice).
  std::vector<std::string> Imprime(ScriptedDialogs& s, TCadFornecedoresMenuImpForm1& m, bool previa = true) {
    std::vector<std::string> nomes;
    int paginas = 0;
    if (previa)
      s.Modal<report::TPreviewForm>([&paginas](report::TPreviewForm& p) {
        EXPECT_EQ(p.Caption(), "Relatório de Fornecedores");
        EXPECT_DOUBLE_EQ(p.ZoomFactor(), 1.0);  // at 100 %
        paginas = static_cast<int>(p.Doc().pages.size());
        p.Close();
      });
    testing::Click(m.SpeedButton1);
    db::Query& q = *MD->ZQuery1;
    if (q.Active())
      for (q.First(); !q.Eof(); q.Next()) nomes.push_back(Trim(q.FieldByName("Nome")->AsString()));
    EXPECT_GE(paginas, nomes.empty() ? 0 : 1);
    return nomes;
  }
};

TEST_F(ListaFornecedores, TheMenuChoosesSuppliersAndOrderAndResetsAfterEachRun) {
  ScriptedDialogs s;
  TCadFornecedoresForm1* f = Abre();
  using V = std::vector<std::string>;
  s.Modal<TCadFornecedoresMenuImpForm1>([&](TCadFornecedoresMenuImpForm1& m) {
    // No choice at all: the supplier shown alone ("ALFA JOSE" opens the registry).
    EXPECT_EQ(Imprime(s, m), V{"ALFA JOSE"});
    // "Todos" without an order is refused.
    testing::Click(m.RadioButton1);
    EXPECT_EQ(Imprime(s, m, false), V{});
    EXPECT_TRUE(s.Shown("É necessário preencher a ordem do filtro!"));
    // All, by trade name; then only firms by name; the menu is reset after each run.
    testing::Click(m.RadioButton1);
    EXPECT_TRUE(testing::Pick(m.ComboBox1, "NOME DE FANTASIA"));
    EXPECT_EQ(Imprime(s, m), (V{"GAMA SA", "ALFA JOSE", "BETA LTDA"}));
    EXPECT_FALSE(m.RadioButton1->Checked());
    EXPECT_EQ(m.ComboBox1->Text(), "");
    testing::Click(m.RadioButton1);
    EXPECT_TRUE(testing::Pick(m.ComboBox1, "RAZÃO SOCIAL"));
    testing::Click(m.RadioButton4);
    EXPECT_EQ(Imprime(s, m), (V{"BETA LTDA", "GAMA SA"}));
    // The order column chosen stays for the next run: persons only, ordered by Nome.
    testing::Click(m.RadioButton1);
    EXPECT_TRUE(testing::Pick(m.ComboBox1, "ESTADO"));
    testing::Click(m.RadioButton3);
    EXPECT_EQ(Imprime(s, m), V{"ALFA JOSE"});
    EXPECT_EQ(OrdemRelatFornecedores, "Estado");
    // "Fornecedor Selecionado" disables and clears the P.F./P.J. options.
    testing::Click(m.RadioButton1);
    testing::Click(m.RadioButton4);
    testing::Click(m.RadioButton2);
    EXPECT_FALSE(m.Panel1->Enabled());
    EXPECT_FALSE(m.RadioButton4->Checked());
    EXPECT_TRUE(testing::Grab(&m, TestOutput() + "/screens/CadFornecedoresMenuImpForm1.png"));
    m.Close();
  });
  EXPECT_TRUE(testing::Click(f->SpeedButton3));
  s.ExpectAllUsed();
  EXPECT_FALSE(MD->ZQuery1->Active());  // closing the menu closes the result
}

// The order column is written into the query: only a column of the menu's
// own list gets there, whatever was left in the shared setting.
TEST_F(ListaFornecedores, OnlyTheMenusOwnColumnsOrderTheList) {
  ScriptedDialogs s;
  TCadFornecedoresForm1* f = Abre();
  s.Modal<TCadFornecedoresMenuImpForm1>([&](TCadFornecedoresMenuImpForm1& m) {
    for (const char* deixado : {"Nome; DELETE FROM CadFornecedores", "Fone1", "1"}) {
      OrdemRelatFornecedores = deixado;
      testing::Click(m.RadioButton1);
      EXPECT_TRUE(testing::Pick(m.ComboBox1, "RAZÃO SOCIAL"));
      OrdemRelatFornecedores = deixado;
      EXPECT_EQ(Imprime(s, m), (std::vector<std::string>{"ALFA JOSE", "BETA LTDA", "GAMA SA"})) << deixado;
    }
    m.Close();
  });
  EXPECT_TRUE(testing::Click(f->SpeedButton3));
  EXPECT_EQ(Le("SELECT COUNT(*) FROM CadFornecedores")->Fields(0)->AsInteger(), 3);
}

TEST_F(ListaFornecedores, TheReportShowsEveryPairAndRunsOntoMorePages) {
  auto q = Le("SELECT * FROM CadFornecedores ORDER BY Nome");
  std::vector<LinhaRelatFornecedor> linhas;
  for (int i = 0; i < 12; ++i)
    for (q->First(); !q->Eof(); q->Next()) {
      LinhaRelatFornecedor l;
      for (const auto& [rotulo, campo] : CamposRelatFornecedores())
        l.valores.push_back(Trim(q->FieldByName(campo)->AsString()));
      linhas.push_back(l);
    }
  const report::Document d = TRelatFornecedoresForm1::Monta(linhas);
  ASSERT_GE(d.pages.size(), 2u);  // 36 bands of 24 mm on A4 landscape
  EXPECT_TRUE(d.pages[0].Landscape());
  const std::filesystem::path saida = std::filesystem::path(TestOutput()) / "registries";
  std::filesystem::create_directories(saida);
  report::WritePdfFile(d, (saida / "RelatFornecedores.pdf").string());
  std::string textos;
  for (const auto& op : d.pages[0].ops)
    if (const auto* t = std::get_if<report::TextOp>(&op))
      for (const auto& l : t->lines) textos += l + "\n";
  for (const char* t : {"Razão Social:", "BETA LTDA", "Nome de Fantasia:", "CNPJ:", "11.222.333/0001-81", "Cep:",
                        "01001000", "Fone 1:", "33334444", "Fax:"})
    EXPECT_NE(textos.find(t), std::string::npos) << t;
  // An empty list still prints (one empty page).
  EXPECT_EQ(TRelatFornecedoresForm1::Monta({}).pages.size(), 1u);
  // The report's first page as the preview shows it.
  std::filesystem::create_directories(std::filesystem::path(TestOutput()) / "screens");
  EXPECT_TRUE(report::RenderPage(d.pages[0], 96).save(
      QString::fromStdString(TestOutput() + "/screens/RelatFornecedoresForm1.png")));
}

TEST_F(ListaFornecedores, CepSearchFillsTheAddressOnTheFirstTabOnly) {
  ScriptedDialogs s;
  db::testing::TempFolder dir("quinvo-supplier-cep");
  std::filesystem::create_directories(dir.Path() / "answers");
  std::ofstream(dir.Path() / "answers" / "ws_01001000_json")
      << "{\"cep\": \"01001-000\", \"logradouro\": \"Praça da Sé\", \"bairro\": \"Sé\", \"localidade\": "
         "\"São Paulo\", \"uf\": \"SP\", \"ibge\": \"3550308\"}";
  std::ofstream(dir.Path() / "answers" / "ws_99999999_json") << "{\"erro\": true}";
  net::testing::MockOptions o;
  o.answers_dir = (dir.Path() / "answers").string();
  net::testing::MockServer server(o);
  const std::string antes = dfe::ViaCEPURL();
  dfe::ViaCEPURL() = server.Url("/path/ws/");
  TCadFornecedoresForm1* f = Abre();
  f->Edit4->SetText("");
  CadFornecedoresCrud::BuscarEnderecoCEP();
  EXPECT_TRUE(s.Shown("Para fazer a busca do endereço, é necessário digitar o CEP!"));
  f->Edit4->SetText("99999999");
  f->Edit5->SetText("RUA VELHA");
  try {
    CadFornecedoresCrud::BuscarEnderecoCEP();
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Falha ao consultar o CEP!\r\rCEP não encontrado.");
  }
  EXPECT_EQ(f->Edit5->Text(), "RUA VELHA");
  f->Edit4->SetText("01001000");
  f->PageControl1->SetActivePage(f->TabSheet3);
  CadFornecedoresCrud::BuscarEnderecoCEP();
  EXPECT_EQ(f->Edit5->Text(), "RUA VELHA");  // not on the bank tab
  f->PageControl1->SetActivePage(f->TabSheet1);
  CadFornecedoresCrud::BuscarEnderecoCEP();
  EXPECT_EQ(f->Edit5->Text(), "Praça da Sé");
  EXPECT_EQ(f->Edit8->Text(), "Sé");
  EXPECT_EQ(f->Edit3->Text(), "SP");
  EXPECT_EQ(f->Edit9->Text(), "São Paulo");
  dfe::ViaCEPURL() = antes;
}

// The UF box's exit check reads the registration as typed: "ISENTO" is
// exempt, a box holding a blank is a registration the state's rule refuses.
TEST_F(ListaFornecedores, TheUfCheckTakesTheRegistrationAsTyped) {
  ScriptedDialogs s;
  TCadFornecedoresForm1* f = Abre();
  f->Edit3->SetText("SP");
  f->MaskEdit3->SetText("ISENTO");
  f->Edit3->OnExit(f->Edit3);
  EXPECT_TRUE(s.Log().empty());
  s.Question("Inscrição Estadual Inválida para a UF informada. Deseja continuar assim mesmo?").Cancel();
  f->MaskEdit3->SetText(" ");
  f->Edit3->OnExit(f->Edit3);
  s.ExpectAllUsed();
}

TEST_F(ListaFornecedores, IncomingInvoicesFollowTheMenuRightAndReloadTheRegistry) {
  ScriptedDialogs s;
  TCadFornecedoresForm1* f = Abre();
  EXPECT_FALSE(f->SpeedButton6->Enabled());  // no main window: no right
  delete f;
  CadFornecedoresForm1 = nullptr;
  TForm principal(nullptr, "MenuPrincipalForm1", "Quinvo");
  auto* item = new TMenuItem(&principal, "LanamentodeCompras1", nullptr, "Escriturar Entradas (NF Compras)");
  Application->SetMainForm(&principal);
  f = Abre();
  EXPECT_TRUE(f->SpeedButton6->Enabled());
  // Not registered in this build: nothing opens, the registry shows its row again.
  Executa("UPDATE CadFornecedores SET Fantasia = 'NOVA' WHERE Nome = 'ALFA JOSE'");
  s.ClearLog();
  EXPECT_TRUE(testing::Click(f->SpeedButton6));
  EXPECT_TRUE(s.Texts().empty());
  EXPECT_EQ(f->Edit2->Text(), "NOVA");
  // Registered: it opens modally.
  bool aberta = false;
  core::RegistraModulo("TNFEntradaForm1", [](TComponent* o) { return new TForm(o, "NFEntradaForm1", "NF"); });
  s.Modal("NFEntradaForm1", [&](TForm& e) {
    aberta = true;
    e.Close();
  });
  EXPECT_TRUE(testing::Click(f->SpeedButton6));
  EXPECT_TRUE(aberta);
  core::RemoveRegistroModulo("TNFEntradaForm1");
  item->SetEnabled(false);
  delete CadFornecedoresForm1;
  CadFornecedoresForm1 = nullptr;
  f = Abre();
  EXPECT_FALSE(f->SpeedButton6->Enabled());
  Application->SetMainForm(nullptr);
}

// ---- the taxpayer query against the SEFAZ double ----

class ConsultaFornecedor : public nfe::test::SefazBase {
 protected:
  static void SetUpTestSuite() {
    SefazBase::SetUpTestSuite();
    banco_ = new md_testing::BancoTemporario;
  }
  static void TearDownTestSuite() {
    delete banco_;
    SefazBase::TearDownTestSuite();
  }
  void SetUp() override {
    SefazBase::SetUp();
    if (IsSkipped()) return;
    for (const char* t : {"CadFornecedores", "CadFornecedoresCB", "TabOpSistema"}) Executa(std::string("DELETE FROM ") + t);
    // The company in use: São Paulo, test environment, layout 4.00, its own
    // certificate (field 87 "1") with the password of field 88.
    std::vector<std::string> campos(95);
    campos[7] = "SP";
    campos[32] = "2 - HOMOLOGAÇÃO";
    campos[33] = "4.0-V400";
    campos[86] = "1";
    campos[87] = "s3nh@Cert";
    TextoEmpresa.clear();
    for (const auto& c : campos) TextoEmpresa += c + "|";
    // The installation: the program's folders with the published schemas,
    // the authorities' roots named in the settings.
    paths::SetRoot(raiz_.Path());
    const std::filesystem::path schemas = paths::Resolve("C:\\Quinvo\\Schemas\\V400");
    std::filesystem::create_directories(schemas);
    for (auto& e : std::filesystem::directory_iterator(Schemas()))
      std::filesystem::copy_file(e.path(), schemas / e.path().filename(), std::filesystem::copy_options::overwrite_existing);
    core::GravaConfiguracao("CAServicosFiscais", (*dir_ / "ca.pem").string());
    // The program's fiscal data module, as the start-up creates it; its
    // component reaches the SEFAZ double and holds the company certificate
    // the store would give.
    comum_ = std::make_unique<TMD_Comum>(nullptr);
    auto& cfg = MD_Comum->FiscNFe1->Configuracoes();
    cfg.Certificados().SetDadosPFX(Bytes(nfe::test::Pki().Pfx(nfe::test::Pki().company(), "s3nh@Cert")));
    LigaAoDuble(*MD_Comum->FiscNFe1);
  }
  void TearDown() override {
    comum_.reset();
    MD_Comum = nullptr;
    paths::ResetRoot();
    delete CadFornecedoresForm1;
    CadFornecedoresForm1 = nullptr;
    TextoEmpresa.clear();
  }
  static void Executa(const std::string& sql) { md_testing::Executa(sql); }
  static std::unique_ptr<db::Query> Le(const std::string& sql) { return md_testing::Le(sql); }
  static inline md_testing::BancoTemporario* banco_ = nullptr;
  db::testing::TempFolder raiz_{"quinvo-consulta-fornecedor"};
  std::unique_ptr<TMD_Comum> comum_;
};

TEST_F(ConsultaFornecedor, AnAnswerUpdatesTheSupplierWithTheCnpjAndKeepsItsOtherData) {
  ScriptedDialogs s;
  Executa("INSERT INTO CadFornecedores (Nome, Fantasia, CNPJ, Tipo, Estado, Fone1, Observacoes) VALUES "
          "('VELHO NOME', 'VELHA', '11.222.333/0001-81', 'J', 'SP', '33334444', 'NOTA')");
  auto* f = new TCadFornecedoresForm1(nullptr);
  CadFornecedoresForm1 = f;
  f->Show();
  bool consultou = false;
  s.Modal<TCadFornecedoresConsultaCPFCNPJForm1>([&](TCadFornecedoresConsultaCPFCNPJForm1& d) {
    EXPECT_FALSE(d.SpeedButton2->Enabled());
    // Without the UF: refused, nothing asked.
    f->Edit3->SetText("");
    testing::Click(d.SpeedButton1);
    EXPECT_TRUE(s.Shown("É necessário preencher a UF"));
    EXPECT_EQ(d.Memo1->Text(), "");
    f->Edit3->SetText("SP");
    testing::Click(d.SpeedButton1);
    consultou = true;
    const std::string texto = d.Memo1->Text();
    EXPECT_NE(texto.find("Nome/Razão Social: EMPRESA TESTE"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Município: SAO PAULO"), std::string::npos);
    EXPECT_NE(texto.find("** EMPRESA HABILITADA **"), std::string::npos);
    EXPECT_TRUE(d.SpeedButton2->Enabled());
    EXPECT_TRUE(testing::Grab(&d, md_testing::TestOutput() + "/screens/CadFornecedoresConsultaCPFCNPJForm1.png"));
    testing::Click(d.SpeedButton2);  // stores and closes
  });
  // The query itself is reached through the dialog (F3 needs the internet check).
  std::unique_ptr<TCadFornecedoresConsultaCPFCNPJForm1> d(new TCadFornecedoresConsultaCPFCNPJForm1(f));
  d->ShowModal();
  s.ExpectAllUsed();
  ASSERT_TRUE(consultou);
  auto q = Le("SELECT * FROM CadFornecedores");
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(Trim(q->FieldByName("Nome")->AsString()), "EMPRESA TESTE");
  EXPECT_EQ(Trim(q->FieldByName("Fantasia")->AsString()), "VELHA");  // the answer has none
  EXPECT_EQ(Trim(q->FieldByName("Fone1")->AsString()), "33334444");
  EXPECT_EQ(q->FieldByName("Observacoes")->AsString(), "NOTA");
  EXPECT_EQ(f->Edit1->Text(), "EMPRESA TESTE");  // the registry shows it
  EXPECT_EQ(Le("SELECT COUNT(*) FROM TabOpSistema WHERE Operacao STARTING WITH 'ALTEROU CADASTRO - FORNECEDOR VELHO'")
                ->Fields(0)
                ->AsInteger(),
            1);
  // The certificate password went to the component, nowhere else.
  SemSegredos();
}

TEST_F(ConsultaFornecedor, WithoutADocumentNothingIsAskedAndF3WantsTheCnpj) {
  ScriptedDialogs s;
  auto* f = new TCadFornecedoresForm1(nullptr);
  CadFornecedoresForm1 = f;
  f->Show();
  testing::Key(f, VK_F3);
  EXPECT_TRUE(s.Shown("É necessário preencher o campo de CNPJ!"));
  s.Modal<TCadFornecedoresConsultaCPFCNPJForm1>([&](TCadFornecedoresConsultaCPFCNPJForm1& d) {
    testing::Click(d.SpeedButton1);
    EXPECT_TRUE(s.Shown("É necessário preencher o CPF ou CNPJ"));
    EXPECT_FALSE(d.SpeedButton2->Enabled());  // nothing to store
    d.Close();
  });
  std::unique_ptr<TCadFornecedoresConsultaCPFCNPJForm1> d(new TCadFornecedoresConsultaCPFCNPJForm1(f));
  d->ShowModal();
  EXPECT_TRUE(Pedidos().empty());
  EXPECT_EQ(Le("SELECT COUNT(*) FROM CadFornecedores")->Fields(0)->AsInteger(), 0);
}

}  // namespace
}  // namespace quinvo::registries
