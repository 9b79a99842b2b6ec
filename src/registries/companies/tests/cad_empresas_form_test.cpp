#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/company/company_settings.h"
#include "core/forms/overlay.h"
#include "platform/base/clock.h"
#include "platform/crypto/cert_store.h"
#include "platform/crypto/testing/test_pki.h"

#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/companies/data/company_store.h"
#include "registries/companies/forms/cad_empresas_form.h"
#include "registries/testing/cep_mock.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::ScriptedDialogs;
using ui::testing::Type;

struct CompanyFormTest : testing::RegistryTest<CompanyFormTest> {
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"CadEmpresas", "NumeroNF", "CadEmpresasLogo", "CadEmpresasNFSeNacional",
                                      "CadEmpresasRegimeIBSCBSSN", "CadEmpresasCNAESecundario", "CadEmpresasEndExt",
                                      "CadEmpresasCredSNCFOP", "Vendas", "VendasChaveProtNFe"});
  }
  static std::vector<std::string> Tables() {
    return {"CadEmpresas", "NumeroNF", "CadEmpresasLogo", "CadEmpresasNFSeNacional", "CadEmpresasRegimeIBSCBSSN",
            "CadEmpresasCNAESecundario", "CadEmpresasEndExt", "CadEmpresasCredSNCFOP", "Vendas",
            "VendasChaveProtNFe"};
  }
  void SetUp() override {
    RegistryTest::SetUp();
    root_ = std::make_unique<db::testing::TempFolder>("quinvo-company-form");
    paths::SetRoot(root_->Path());
  }
  void TearDown() override {
    paths::ResetRoot();
  }
  int Empresa(const std::string& nome, CamposEmpresa extra = {}) {
    CamposEmpresa c = {{"RazaoSocial", nome},
                       {"CNPJ", "12345678000195"},
                       {"RegimeTributario", "1 - SIMPLES NACIONAL"},
                       {"VersaoNFe", "4.0-V400"},
                       {"ModeloReport", "Fortes Report"},
                       {"CertificadoDigital", "1-SELEÇÃO AUTOMÁTICA"},
                       {"NumSerieCert", "ABC123"},
                       {"SenhaCert", "Cert#Teste2025"},
                       {"AliquotaPIS", "1,65"}};
    for (auto& [k, v] : extra) c[k] = v;
    return GravaEmpresa(Conn(), 0, c);
  }
  std::string Of(int cod, const std::string& column) {
    return Value("SELECT " + column + " FROM CadEmpresas WHERE CodEmpresa = " + std::to_string(cod));
  }
  // A number column as read back (the texts use the decimal comma).
  double Num(int cod, const std::string& column) {
    std::string t = Of(cod, column);
    for (char& ch : t)
      if (ch == ',') ch = '.';
    return std::stod(t);
  }
  TCadEmpresasForm1* Abre() {
    auto* f = new TCadEmpresasForm1(nullptr, &Conn());
    f->Show();
    return f;
  }
  static void Aba(ui::TPageControl* pc, ui::TTabSheet* t) {
    pc->SetActivePage(t);
    if (pc->OnChange) pc->OnChange(pc);
  }
  static void Shot(ui::TForm* f, const std::string& nome) {
    std::filesystem::create_directories(Output().parent_path() / "screens");
    EXPECT_TRUE(ui::testing::Grab(f, (Output().parent_path() / "screens" / (nome + ".png")).string()));
  }
  static void Fecha(ui::TForm* f) {
    ui::testing::CloseForm(f);
    ui::testing::Drain();
  }
  // The caption shown above a box.
  static ui::TLabel* Rotulo(ui::TForm* f, const std::string& texto) {
    for (TComponent* c : f->ComponentList())
      if (auto* l = dynamic_cast<ui::TLabel*>(c); l && l->Caption() == texto) return l;
    ADD_FAILURE() << texto;
    static ui::TLabel nenhum(nullptr);
    return &nenhum;
  }
  std::unique_ptr<db::testing::TempFolder> root_;
};

TEST_F(CompanyFormTest, LoadsWalksAndStoresANewCompanyWithItsDefaults) {
  int a = Empresa("ALFA LTDA", {{"CalcularDeducao", "NÃO"}, {"AliquotaPISNFSe", "0,65"}});
  Empresa("BETA LTDA", {{"CertificadoDigital", "2-SELEÇÃO NÃO AUTOMÁTICA"}, {"RegimeTributario", "3 - REGIME NORMAL"},
                        {"TributarDifalSimples", "1 - SIM"}});
  ScriptedDialogs dialogs;
  auto* f = Abre();
  EXPECT_EQ(CadEmpresasForm1, f);
  EXPECT_EQ(f->CodEmpresaAtual(), a);
  EXPECT_EQ(f->Edit(1)->Text(), "ALFA LTDA");
  EXPECT_FALSE(f->Edit(3)->Enabled());
  EXPECT_EQ(f->Edit(30)->Text(), "1,65");
  EXPECT_EQ(f->Edit(31)->Text(), "0,00");
  EXPECT_EQ(f->Edit(56)->Text(), "ABC123");
  EXPECT_EQ(f->Edit(57)->Text(), "Cert#Teste2025");  // opened for the masked box
  EXPECT_TRUE(f->Edit(57)->Enabled());
  // Deductions off: the federal NFS-e rates are emptied and off.
  EXPECT_TRUE(f->Edit(44)->Text().empty());
  EXPECT_FALSE(f->Edit(44)->Enabled());
  EXPECT_EQ(f->Edit(37)->Text(), "60");

  Click(f->BtnAvancar);
  EXPECT_EQ(f->Edit(1)->Text(), "BETA LTDA");
  EXPECT_EQ(f->Combo(22)->Text(), "2-SELEÇÃO NÃO AUTOMÁTICA");
  EXPECT_TRUE(f->Edit(56)->Text().empty());
  EXPECT_FALSE(f->Edit(57)->Enabled());
  // Not a Simples Nacional regime: no Difal choice.
  EXPECT_EQ(f->Combo(20)->Text(), "2 - NÃO");
  EXPECT_FALSE(f->Combo(20)->Enabled());
  Click(f->BtnAvancar);
  EXPECT_FALSE(dialogs.Shown("Fim do Arquivo..."));
  Click(f->BtnAvancar);
  EXPECT_TRUE(dialogs.Shown("Fim do Arquivo..."));
  EXPECT_EQ(f->Edit(1)->Text(), "BETA LTDA");

  // "Novo" empties the identity and keeps the settings of the company shown.
  Click(f->BtnNovo);
  EXPECT_TRUE(f->NovaEmpresa());
  EXPECT_TRUE(f->Edit(1)->Text().empty());
  EXPECT_TRUE(f->Edit(30)->Text().empty());
  EXPECT_TRUE(f->Combo(3)->Text().empty());
  EXPECT_EQ(f->Combo(18)->Text(), "4.0-V400");
  EXPECT_TRUE(f->Edit(3)->Enabled());
  Click(f->BtnGravar);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher a RAZÃO SOCIAL e CNPJ!"));
  EXPECT_EQ(Count("CadEmpresas"), 2);

  Type(f->Edit(1), "gama me");
  Type(f->Edit(3), "11222333000181");
  for (int n : {62, 63, 64, 37, 38, 39, 58, 59, 60, 61}) f->Edit(n)->SetText("");
  Type(f->Edit(75), "12,3456");
  Shot(f, "CadEmpresasForm1");
  Click(f->BtnGravar);
  EXPECT_TRUE(dialogs.Shown("Gravação realizada com sucesso!"));
  int g = f->CodEmpresaAtual();
  EXPECT_GT(g, a);
  EXPECT_FALSE(f->NovaEmpresa());
  EXPECT_FALSE(f->Edit(3)->Enabled());
  EXPECT_EQ(Of(g, "RazaoSocial"), "GAMA ME");
  EXPECT_EQ(Of(g, "IntervaloTentativas") + "/" + Of(g, "Tentativas") + "/" + Of(g, "TimeOut"), "1000/5/5000");
  EXPECT_EQ(Of(g, "QtdeCaracCodProduto") + "/" + Of(g, "QtdeCasasDecQTDE") + "/" + Of(g, "QtdeCasasDecVLUNIT") + "/" +
                Of(g, "TMFDemaisCamposDanfe") + "/" + Of(g, "TMFEnderecoDanfe") + "/" +
                Of(g, "TMFInfComplementaresDanfe") + "/" + Of(g, "TMFRazaoSocialDanfe"),
            "60/4/4/8/0/7/8");
  EXPECT_NEAR(Num(g, "AliquotaIBSUF"), 12.35, 1e-4);
  EXPECT_EQ(Of(g, "CertificadoDigital"), "2");
  EXPECT_EQ(Count("NumeroNF", "NumeroNF = 0 AND CodEmpresa = " + std::to_string(g)), 1);

  // A second store edits the same row.
  Type(f->Edit(2), "GAMINHA");
  Click(f->BtnGravar);
  EXPECT_EQ(Count("CadEmpresas"), 3);
  EXPECT_EQ(Of(g, "NomeFantasia"), "GAMINHA");
  Fecha(f);
}

// The item-copy rule is the company's own: stored with its row, shown back
// for that company only, and off again for a new company.
TEST_F(CompanyFormTest, TheItemCopyRuleIsStoredWithTheCompany) {
  int a = Empresa("ALFA LTDA");
  int b = Empresa("BETA LTDA");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  ASSERT_EQ(f->CodEmpresaAtual(), a);
  EXPECT_TRUE(f->Combo(35)->Text().empty());
  Pick(f->Combo(35), "Sim");
  Type(f->Edit(79), "ana; Joao");
  Click(f->BtnGravar);
  EXPECT_EQ(Of(a, "BloquearCopiaItens"), "Sim");
  EXPECT_EQ(Of(a, "UsuariosReutilizarItens"), "ana; Joao");
  EXPECT_TRUE(Of(b, "BloquearCopiaItens").empty());
  Click(f->BtnAvancar);
  EXPECT_EQ(f->CodEmpresaAtual(), b);
  EXPECT_TRUE(f->Combo(35)->Text().empty());
  EXPECT_TRUE(f->Edit(79)->Text().empty());
  Click(f->BtnVoltar);
  EXPECT_EQ(f->Combo(35)->Text(), "Sim");
  Click(f->BtnNovo);
  EXPECT_TRUE(f->Combo(35)->Text().empty());
  EXPECT_TRUE(f->Edit(79)->Text().empty());
  Fecha(f);
}

// The B2B integration is the company's own setting: stored with its row and
// shown back for that company only.
TEST_F(CompanyFormTest, TheB2BIntegrationIsStoredWithTheCompany) {
  int a = Empresa("ALFA LTDA");
  int b = Empresa("BETA LTDA");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  ASSERT_EQ(f->CodEmpresaAtual(), a);
  EXPECT_TRUE(f->Combo(36)->Text().empty());
  Pick(f->Combo(36), "SIM");
  Click(f->BtnGravar);
  EXPECT_EQ(Of(a, "UsarIntegracaoB2B"), "SIM");
  EXPECT_TRUE(Of(b, "UsarIntegracaoB2B").empty());
  Click(f->BtnAvancar);
  EXPECT_TRUE(f->Combo(36)->Text().empty());
  Click(f->BtnVoltar);
  EXPECT_EQ(f->Combo(36)->Text(), "SIM");
  Fecha(f);
}

// An issuer without a state registration keeps "ISENTO"; any other text
// but digits is refused with the field named, and nothing is stored.
TEST_F(CompanyFormTest, TheStateRegistrationTakesDigitsOrIsento) {
  int a = Empresa("ALFA LTDA");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  for (ui::TForm* w : ui::Screen->FormList())
    if (auto* t = dynamic_cast<core::TFrmToast*>(w)) ui::testing::Fire(t->FTimer);
  ui::testing::Drain();
  Type(f->Edit(4), "isento");
  EXPECT_EQ(f->Edit(4)->Text(), "ISENTO");
  Click(f->BtnGravar);
  EXPECT_EQ(Of(a, "InscEstadual"), "ISENTO");
  // The notice is a window over the form.
  core::TFrmToast* toast = nullptr;
  for (ui::TForm* w : ui::Screen->FormList())
    if (auto* t = dynamic_cast<core::TFrmToast*>(w)) toast = t;
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->Handle()->isVisible());
  EXPECT_EQ(toast->Label1->Caption(), "Gravação realizada com sucesso!");
  EXPECT_TRUE(f->Handle()->frameGeometry().intersects(toast->Handle()->frameGeometry()));

  f->Edit(4)->SetText("");
  Type(f->Edit(4), "12.345-X");
  Click(f->BtnGravar);
  EXPECT_TRUE(dialogs.Shown("A Insc. Est. deve conter apenas números ou a palavra ISENTO!"));
  EXPECT_EQ(Of(a, "InscEstadual"), "ISENTO");
  f->Edit(4)->SetText("");
  Type(f->Edit(4), "110042490114");
  Click(f->BtnGravar);
  EXPECT_EQ(Of(a, "InscEstadual"), "110042490114");
  Fecha(f);
}

// A new company's CNPJ with letters, typed by key, is kept in upper case and
// stored once its check digits pass; a wrong check digit stores nothing and
// names the box.
TEST_F(CompanyFormTest, ANewCompanyTakesAnAlphanumericCnpjAndRefusesAWrongCheckDigit) {
  Empresa("ALFA LTDA");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  Click(f->BtnNovo);
  Type(f->Edit(1), "Delta ltda");
  Type(f->Edit(3), "12.abc.345/01de-36");
  EXPECT_EQ(f->Edit(3)->Text(), "12.ABC.345/01DE-36");
  for (int n : {62, 63, 64, 37, 38, 39, 58, 59, 60, 61}) f->Edit(n)->SetText("");
  Click(f->BtnGravar);
  EXPECT_TRUE(dialogs.Shown("CPF/CNPJ inválido!"));
  EXPECT_TRUE(f->NovaEmpresa());
  EXPECT_EQ(Count("CadEmpresas"), 1);

  f->Edit(3)->SetText("");
  Type(f->Edit(3), "12.abc.345/01de-35");
  Click(f->BtnGravar);
  EXPECT_TRUE(dialogs.Shown("Gravação realizada com sucesso!"));
  EXPECT_FALSE(f->NovaEmpresa());
  EXPECT_EQ(Of(f->CodEmpresaAtual(), "CNPJ"), "12.ABC.345/01DE-35");
  Fecha(f);
}

// "Novo", the record moves and closing act at once over typed data not
// stored: the boxes show the company moved to, or empty, and the window
// closes without a question.
TEST_F(CompanyFormTest, NewMovesAndClosingOverTypedDataActAtOnce) {
  int a = Empresa("ALFA LTDA");
  Empresa("BETA LTDA");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  ASSERT_EQ(f->Edit(1)->Text(), "ALFA LTDA");
  Type(f->Edit(2), "ALFINHA");
  Click(f->BtnAvancar);
  EXPECT_EQ(f->Edit(1)->Text(), "BETA LTDA");
  Type(f->Edit(2), "BETINHA");
  Click(f->BtnVoltar);
  EXPECT_EQ(f->Edit(1)->Text(), "ALFA LTDA");
  EXPECT_NE(Of(a, "NomeFantasia"), "ALFINHA");
  Type(f->Edit(2), "ALFINHA");
  Click(f->BtnNovo);
  EXPECT_EQ(f->Edit(1)->Text(), "");
  EXPECT_EQ(f->Edit(2)->Text(), "");
  Type(f->Edit(1), "gama ltda");
  Fecha(f);
  EXPECT_FALSE(f->Visible());
  EXPECT_TRUE(dialogs.Texts("question").empty());
  EXPECT_EQ(Count("CadEmpresas"), 2);
  dialogs.ExpectAllUsed();
}

// "Ajustar XML nas pastas" stays usable through its runs; a failure is told
// once the first company is loaded again and the wait window is gone.
TEST_F(CompanyFormTest, MonthlyRefilingKeepsItsButtonAndTellsAFailureOverTheFirstCompany) {
  struct Olho : ScriptedDialogs {
    std::function<void(const std::string&)> ao_mostrar;
    int MessageBox(const std::string& text, const std::string& caption, int flags) override {
      if (ao_mostrar) ao_mostrar(text);
      return ScriptedDialogs::MessageBox(text, caption, flags);
    }
  } dialogs;
  Empresa("ALFA LTDA", {{"SepararMensal", "SIM"}});
  int b = Empresa("BETA LTDA", {{"SepararMensal", "SIM"}});
  const std::string key = "35250312345678000195550010000001231000001234";
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe, DataEmissao) VALUES (10, " + std::to_string(b) +
       ", 123, '2025-03-15')");
  Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso) VALUES (10, '" + key + "')");
  auto pasta = paths::Resolve("C:\\Quinvo\\XMLNFe") / (std::to_string(b) + "_XML_PDF_NFe");
  std::filesystem::create_directories(pasta);
  std::ofstream(pasta / (key + "-nfe.xml")) << "nfe";

  auto* f = Abre();
  Click(f->BtnAvancar);
  ASSERT_EQ(f->Edit(1)->Text(), "BETA LTDA");
  ASSERT_TRUE(f->SpeedButton1->Enabled());
  // What the screen shows while the run lets it answer.
  std::vector<bool> durante;
  QTimer amostra;
  amostra.setInterval(0);
  QObject::connect(&amostra, &QTimer::timeout, [&] {
    if (core::MensagemEsperaForm1) durante.push_back(f->SpeedButton1->Enabled());
  });
  amostra.start();
  Click(f->SpeedButton1);
  amostra.stop();
  ASSERT_FALSE(durante.empty());
  EXPECT_EQ(std::count(durante.begin(), durante.end(), false), 0);
  EXPECT_TRUE(std::filesystem::exists(pasta / "2025" / "3" / (key + "-nfe.xml")));
  EXPECT_EQ(f->Edit(1)->Text(), "ALFA LTDA");
  EXPECT_TRUE(f->SpeedButton1->Enabled());
  Click(f->SpeedButton1);  // a second run copies again
  EXPECT_TRUE(dialogs.Texts("message").empty());

  // The year folder cannot be made where a file of that name lies.
  std::filesystem::remove_all(pasta / "2025");
  std::ofstream(pasta / "2025") << "x";
  std::string mostrada;
  bool espera_aberta = true;
  dialogs.ao_mostrar = [&](const std::string&) {
    mostrada = f->Edit(1)->Text();
    espera_aberta = core::MensagemEsperaForm1 != nullptr;
  };
  Click(f->BtnAvancar);
  Click(f->SpeedButton1);
  EXPECT_EQ(dialogs.Texts("message"), std::vector<std::string>{"Não foi possível executar a operação!"});
  EXPECT_EQ(mostrada, "ALFA LTDA");
  EXPECT_FALSE(espera_aberta);
  EXPECT_TRUE(f->SpeedButton1->Enabled());
  Fecha(f);
  dialogs.ExpectAllUsed();
}

// "Cálc. Deduções Federais" is not shown, caption included; the CEP lookup
// is a button with a picture and no caption.
TEST_F(CompanyFormTest, HiddenDeductionsBoxAndPictureCepButton) {
  Empresa("ALFA LTDA");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  EXPECT_FALSE(f->Combo(15)->Visible());
  EXPECT_FALSE(Rotulo(f, "Cálc. Deduções Federais")->Visible());
  EXPECT_EQ(f->SpeedButton9->Caption(), "");
  EXPECT_TRUE(f->SpeedButton9->HasGlyph());
  Fecha(f);
}

TEST_F(CompanyFormTest, RulesOfSingleControls) {
  int a = Empresa("ALFA LTDA", {{"TipoCredSN", "1 - FIXO"}, {"ExibirCSTPISCOFINS", "AUT"}, {"CSTPISCOFINS", "49"}});
  Exec("UPDATE CadEmpresas SET CPFCNPJCont = '11222333000181' WHERE CodEmpresa = " + std::to_string(a));
  ScriptedDialogs dialogs;
  auto* f = Abre();
  EXPECT_EQ(f->CSTAutomatica(), 49);
  EXPECT_TRUE(f->SpeedButton10->Visible());

  // A normal regime takes away the Simples Nacional credit and Difal.
  Pick(f->Combo(3), "3 - REGIME NORMAL");
  EXPECT_TRUE(f->Combo(27)->Text().empty());
  EXPECT_FALSE(f->Combo(27)->Enabled());
  EXPECT_EQ(f->Combo(20)->Text(), "2 - NÃO");
  Pick(f->Combo(3), "1 - SIMPLES NACIONAL");
  EXPECT_TRUE(f->Combo(27)->Enabled());
  Pick(f->Combo(27), "1 - FIXO");

  // Version and TLS, certificate mode, monthly folders, report model.
  Pick(f->Combo(18), "3.1-V300");
  EXPECT_EQ(f->Combo(21)->Text(), "2-LT_SSLV3");
  Pick(f->Combo(18), "4.0-V400");
  EXPECT_EQ(f->Combo(21)->Text(), "0-LT_ALL");
  Pick(f->Combo(22), "2-SELEÇÃO NÃO AUTOMÁTICA");
  EXPECT_TRUE(f->Edit(57)->Text().empty());
  EXPECT_FALSE(Rotulo(f, "Senha Certificado")->Enabled());
  EXPECT_FALSE(Rotulo(f, "Nº Série Certificado")->Enabled());
  Pick(f->Combo(22), "1-SELEÇÃO AUTOMÁTICA");
  EXPECT_EQ(f->Edit(56)->Text(), "ABC123");
  EXPECT_EQ(f->Edit(57)->Text(), "Cert#Teste2025");
  EXPECT_TRUE(Rotulo(f, "Senha Certificado")->Enabled());
  Pick(f->Combo(23), "SIM");
  EXPECT_TRUE(f->SpeedButton1->Enabled());
  Pick(f->Combo(23), "NÃO");
  EXPECT_FALSE(f->SpeedButton1->Enabled());
  Pick(f->Combo(30), "Fast Report");
  EXPECT_FALSE(f->Edit(37)->Enabled());
  EXPECT_FALSE(f->Combo(28)->Enabled());
  EXPECT_FALSE(Rotulo(f, "Tamanho Fonte Demais Campos (Danfe)")->Enabled());
  Pick(f->Combo(30), "Fortes Report");
  EXPECT_TRUE(f->Edit(61)->Enabled());
  EXPECT_TRUE(Rotulo(f, "Tamanho Fonte Demais Campos (Danfe)")->Enabled());

  // The accountant's CPF/CNPJ and its caption follow the tick: ticking
  // brings the stored number, unticking empties the box.
  auto* contador = Rotulo(f, "CPF/CNPJ da contabilidade (Apenas números)");
  EXPECT_FALSE(f->Edit(65)->Enabled());
  EXPECT_FALSE(contador->Enabled());
  EXPECT_TRUE(Click(f->CheckBox2));
  EXPECT_TRUE(f->Edit(65)->Enabled());
  EXPECT_TRUE(contador->Enabled());
  EXPECT_EQ(f->Edit(65)->Text(), "11222333000181");
  EXPECT_TRUE(Click(f->CheckBox2));
  EXPECT_FALSE(f->Edit(65)->Enabled());
  EXPECT_FALSE(contador->Enabled());
  EXPECT_EQ(f->Edit(65)->Text(), "");

  // The state and municipality exits.
  f->Edit(8)->SetText("33");
  Type(f->Edit(7), "RJ");
  ui::testing::FocusTo(f->Edit(9));
  EXPECT_EQ(f->Edit(8)->Text(), "33");
  f->Edit(7)->SetText("");
  Type(f->Edit(7), "SP");
  ui::testing::FocusTo(f->Edit(9));
  EXPECT_EQ(f->Edit(8)->Text(), "35");
  for (auto [nome, codigo] : std::vector<std::pair<std::string, std::string>>{
           {"SÃO PAULO", "3550308"}, {"ARUJA", "3503901"}, {"MAIRINQUE", "3528403"}, {"OSASCO", ""}}) {
    f->Edit(9)->SetText(nome);
    f->Edit(10)->SetText("1");
    ui::testing::FocusTo(f->Edit(11));
    EXPECT_EQ(f->Edit(10)->Text(), codigo) << nome;
    ui::testing::FocusTo(f->Edit(9));
  }

  // The automatic CST is chosen in the sales' CST dialog (the sales entry's
  // tests check it with the dialog); "SIM" hides the button and stores none.
  Pick(f->Combo(9), "SIM");
  EXPECT_FALSE(f->SpeedButton10->Visible());
  Click(f->BtnGravar);
  EXPECT_EQ(Of(a, "CSTPISCOFINS"), "");
  EXPECT_EQ(Of(a, "TipoCredSN"), "1 - FIXO");
  Pick(f->Combo(3), "3 - REGIME NORMAL");
  Click(f->BtnGravar);
  EXPECT_EQ(Of(a, "TipoCredSN"), "");
  Fecha(f);
}

TEST_F(CompanyFormTest, TheNationalNfseTabStoresOnlyItsOwnRow) {
  int a = Empresa("ALFA LTDA");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  Type(f->Edit(2), "NAO GRAVAR");
  Aba(f->PageControl1, f->TabNFSeNacional);
  auto* n = CadEmpresasNFSeNacionalForm1;
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(n->Embedded());
  EXPECT_EQ(n->EditN(14)->Text(), "0,00");
  Pick(n->ComboBox2, "1.01-V101");
  Pick(n->ComboBox5, "1-EMISSOR PÚBLICO NACIONAL");
  EXPECT_EQ(n->ComboBox6->Text(), "proPadraoNacional");
  EXPECT_FALSE(n->ComboBox6->Enabled());
  Type(n->EditN(14), "0,1234");
  Shot(n, "CadEmpresasNFSeNacionalForm1");
  Click(f->BtnGravar);
  EXPECT_EQ(Of(a, "NomeFantasia"), "");
  EXPECT_EQ(Count("CadEmpresasNFSeNacional", "CodEmpresa = " + std::to_string(a) +
                                                " AND VersaoNFSe = '1.01' AND Provedor = 'proPadraoNacional'"),
            1);
  // Mode 2 does not show the national provider as a municipal one.
  Pick(n->ComboBox5, "2-PROVEDOR MUNICIPAL ADAPTADO AO PADRÃO NACIONAL");
  EXPECT_TRUE(n->ComboBox6->Text().empty());
  EXPECT_TRUE(n->ComboBox6->Enabled());
  Pick(n->ComboBox6, "proBetha");

  // Leaving the tab drops the unsaved change; coming back shows the row.
  Aba(f->PageControl1, f->TabEmitente);
  EXPECT_EQ(CadEmpresasNFSeNacionalForm1, nullptr);
  Aba(f->PageControl1, f->TabNFSeNacional);
  n = CadEmpresasNFSeNacionalForm1;
  EXPECT_EQ(n->ComboBox6->Text(), "proPadraoNacional");
  EXPECT_EQ(n->ComboBox2->Text(), "1.01-V101");
  EXPECT_TRUE(n->ComboBox6->Enabled());  // entering the tab leaves it on

  // A new company has no national row until its first store elsewhere.
  Click(f->BtnNovo);
  EXPECT_EQ(f->PageControl1->ActivePage(), f->TabEmitente);
  Aba(f->PageControl1, f->TabNFSeNacional);
  Pick(CadEmpresasNFSeNacionalForm1->ComboBox1, "1 - PRODUÇÃO");
  Click(f->BtnGravar);
  EXPECT_EQ(Count("CadEmpresasNFSeNacional"), 1);
  EXPECT_EQ(Count("CadEmpresas"), 1);
  EXPECT_TRUE(f->NovaEmpresa());
  Fecha(f);
}

// The embedded forms keyed by the company follow the company the form's own
// buttons move to: they show its rows (none for a company without) and what
// is stored there goes to the company shown; a new company writes nothing
// until its first store gives it a key.
TEST_F(CompanyFormTest, TheEmbeddedFormsFollowTheCompanyShown) {
  int a = Empresa("ALFA LTDA");
  int b = Empresa("BETA LTDA");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  auto nacionais = [this](int cod, const std::string& onde) {
    return Count("CadEmpresasNFSeNacional", "CodEmpresa = " + std::to_string(cod) + " AND " + onde);
  };
  Aba(f->PageControl1, f->TabNFSeNacional);
  Pick(CadEmpresasNFSeNacionalForm1->ComboBox1, "2 - HOMOLOGAÇÃO");
  Type(CadEmpresasNFSeNacionalForm1->EditN(1), "90");
  Click(f->BtnGravar);
  ASSERT_EQ(nacionais(a, "SerieDPS = '90'"), 1);

  Click(f->BtnAvancar);
  ASSERT_EQ(f->CodEmpresaAtual(), b);
  auto* n = CadEmpresasNFSeNacionalForm1;
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(n->Embedded());
  EXPECT_EQ(n->ComboBox1->Text(), "");
  EXPECT_EQ(n->EditN(1)->Text(), "");
  EXPECT_EQ(n->EditN(14)->Text(), "0,00");
  Pick(n->ComboBox1, "1 - PRODUÇÃO");
  Type(n->EditN(1), "7");
  Shot(f, "CadEmpresasForm1_NFSeNacional");
  Click(f->BtnGravar);
  EXPECT_EQ(nacionais(b, "SerieDPS = '7' AND AmbienteNFSe = '1 - PRODUÇÃO'"), 1);
  EXPECT_EQ(nacionais(a, "SerieDPS = '90' AND AmbienteNFSe = '2 - HOMOLOGAÇÃO'"), 1);
  Click(f->BtnVoltar);
  EXPECT_EQ(CadEmpresasNFSeNacionalForm1->EditN(1)->Text(), "90");
  EXPECT_EQ(CadEmpresasNFSeNacionalForm1->ComboBox1->Text(), "2 - HOMOLOGAÇÃO");

  // The secondary CNAE codes, on A and then on B.
  Aba(f->PageControl1, f->TabEmitente);
  Aba(f->PageControl3, f->TabCNAESecundario);
  auto adiciona = [](const char* cnae) {
    auto* c = CadEmpresasCNAESecundarioForm1;
    Type(c->Edit1, cnae);
    Pick(c->ComboBox1, "NÃO");
    Pick(c->ComboBox2, "SIM");
    Type(c->Edit2, "0107");
    Click(c->BitBtn1);
  };
  auto cnaes = [this](int cod) { return Count("CadEmpresasCNAESecundario", "CodEmpresa = " + std::to_string(cod)); };
  adiciona("6201501");
  ASSERT_EQ(cnaes(a), 1);
  Click(f->BtnAvancar);
  ASSERT_EQ(f->CodEmpresaAtual(), b);
  EXPECT_TRUE(CadEmpresasCNAESecundarioForm1->Linhas().empty());
  EXPECT_EQ(CadEmpresasCNAESecundarioForm1->DBGrid1->RowCount(), 1);
  adiciona("4751201");
  EXPECT_EQ(cnaes(b), 1);
  EXPECT_EQ(cnaes(a), 1);
  Click(f->BtnVoltar);
  ASSERT_EQ(CadEmpresasCNAESecundarioForm1->Linhas().size(), 1u);
  EXPECT_EQ(CadEmpresasCNAESecundarioForm1->DBGrid1->Cells(0, 1), "6201501");
  Click(CadEmpresasCNAESecundarioForm1->SpeedButton2);  // "Excluir" takes A's row only
  EXPECT_EQ(cnaes(a), 0);
  EXPECT_EQ(cnaes(b), 1);

  // "Novo" with the sub-tab open: nothing is written for the company shown
  // before, and after the first store the codes go to the new company.
  Click(f->BtnNovo);
  EXPECT_TRUE(CadEmpresasCNAESecundarioForm1->Linhas().empty());
  adiciona("1091101");
  EXPECT_EQ(Count("CadEmpresasCNAESecundario"), 1);
  Type(f->Edit(1), "GAMA LTDA");
  Type(f->Edit(3), "12345678000195");
  Click(f->BtnGravar);
  int g = f->CodEmpresaAtual();
  ASSERT_NE(g, a);
  ASSERT_NE(g, b);
  adiciona("1091101");
  EXPECT_EQ(cnaes(g), 1);
  EXPECT_EQ(Count("CadEmpresasCNAESecundario"), 2);

  // The XML archive listed for one company is not downloaded for the next.
  f->PageControl4->SetActivePage(f->TabXMLNFe);
  Aba(f->PageControl1, f->TabFTP);
  CadEmpresasDirVirtualForm1->Memo1->SetText("35260312345678000195550010000000121000000010-nfe.xml");
  Click(f->BtnVoltar);
  ASSERT_EQ(f->CodEmpresaAtual(), b);
  ASSERT_NE(CadEmpresasDirVirtualForm1, nullptr);
  EXPECT_EQ(CadEmpresasDirVirtualForm1->Memo1->Text(), "");
  Click(CadEmpresasDirVirtualForm1->BtnBaixar);
  EXPECT_EQ(dialogs.LastText(), "Clique em EXIBIR CONTEÚDO antes de Baixar XML!");
  Fecha(f);
}

// Controls a rule switched on the company shown before take the state of
// the company loaded: the Simples Nacional credit type follows its regime,
// the accountant's CPF/CNPJ under the tick is its own.
TEST_F(CompanyFormTest, ALoadResetsWhatARuleLeftFromTheCompanyBefore) {
  int a = Empresa("ALFA LTDA");
  int b = Empresa("BETA LTDA");
  Exec("UPDATE CadEmpresas SET CPFCNPJCont = '11122233344' WHERE CodEmpresa = " + std::to_string(a));
  Exec("UPDATE CadEmpresas SET CPFCNPJCont = '55566677788' WHERE CodEmpresa = " + std::to_string(b));
  ScriptedDialogs dialogs;
  auto* f = Abre();
  Click(f->CheckBox2);
  EXPECT_EQ(f->Edit(65)->Text(), "11122233344");
  Pick(f->Combo(3), "3 - REGIME NORMAL");
  EXPECT_FALSE(f->Combo(27)->Enabled());
  Click(f->BtnAvancar);
  ASSERT_EQ(f->CodEmpresaAtual(), b);
  EXPECT_EQ(f->Edit(65)->Text(), "55566677788");
  EXPECT_TRUE(f->Combo(27)->Enabled());
  EXPECT_EQ(Of(a, "RegimeTributario"), "1 - SIMPLES NACIONAL");
  dialogs.ExpectAllUsed();
  Fecha(f);
}

TEST_F(CompanyFormTest, SubTabsOfTheIssuerAndTheIbsCbsRegime) {
  int a = Empresa("ALFA LTDA");
  int b = Empresa("BETA LTDA");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  Aba(f->PageControl3, f->TabCNAESecundario);
  auto* c = CadEmpresasCNAESecundarioForm1;
  ASSERT_NE(c, nullptr);
  Type(c->Edit1, "6201501");
  Pick(c->ComboBox1, "SIM");
  Pick(c->ComboBox2, "NÃO");
  Click(c->BitBtn1);
  EXPECT_EQ(Count("CadEmpresasCNAESecundario"), 0);  // no service code: nothing
  Type(c->Edit2, "0107");
  Type(c->Edit3, "2,5");
  Click(c->BitBtn1);
  EXPECT_EQ(Count("CadEmpresasCNAESecundario", "CodEmpresa = " + std::to_string(a)), 1);
  EXPECT_EQ(c->DBGrid1->Cells(4, 1), "2,50");
  EXPECT_TRUE(c->Edit1->Text().empty());
  Shot(c, "CadEmpresasCNAESecundarioForm1");
  // The CEP button with this sub-tab open does nothing past the empty check.
  f->Edit(15)->SetText("01001000");
  Click(f->SpeedButton9);
  EXPECT_EQ(f->Edit(11)->Text(), "");
  Click(c->SpeedButton2);
  EXPECT_EQ(Count("CadEmpresasCNAESecundario"), 0);
  Click(c->SpeedButton2);  // an empty list: nothing

  // The extra addresses are one record whichever company is shown.
  Aba(f->PageControl3, f->TabEnderecosExtras);
  EXPECT_EQ(CadEmpresasCNAESecundarioForm1, nullptr);
  auto* e = CadEmpresasEndExtrasForm1;
  ASSERT_NE(e, nullptr);
  Type(e->EditN(1), "sp");
  Type(e->EditN(14), "campinas");
  Click(e->BitBtn1);
  Shot(e, "CadEmpresasEndExtrasForm1");
  Aba(f->PageControl3, f->TabDadosCadastrais);
  Click(f->BtnAvancar);
  EXPECT_EQ(f->CodEmpresaAtual(), b);
  Aba(f->PageControl3, f->TabEnderecosExtras);
  EXPECT_EQ(CadEmpresasEndExtrasForm1->EditN(1)->Text(), "SP");
  EXPECT_EQ(CadEmpresasEndExtrasForm1->EditN(14)->Text(), "CAMPINAS");
  EXPECT_EQ(Count("CadEmpresasEndExt"), 1);

  // The regime row is stored from its own sub-tab only.
  Aba(f->PageControl1, f->TabWebServiceSefaz);
  f->PageControl2->SetActivePage(f->TabReformaTributaria);
  Pick(f->Combo(33), "D-DAS");
  EXPECT_EQ(f->Edit(20)->Text(), "0,000");
  Pick(f->Combo(34), 0);
  f->Edit(20)->SetText("1,5");
  Click(f->BtnGravar);
  EXPECT_EQ(Count("CadEmpresasRegimeIBSCBSSN",
                  "CodEmpresa = " + std::to_string(b) + " AND Modalidade = 'D' AND TipoRegime = '1'"),
            1);
  EXPECT_EQ(f->Edit(20)->Text(), "1,500");
  Pick(f->Combo(33), "R-REGULAR");
  EXPECT_FALSE(f->Edit(20)->Enabled());
  f->PageControl2->SetActivePage(f->TabConfigAmbiente);
  Click(f->BtnGravar);
  EXPECT_EQ(Value("SELECT Modalidade FROM CadEmpresasRegimeIBSCBSSN"), "D");
  Click(f->BtnVoltar);
  EXPECT_TRUE(f->Combo(33)->Text().empty());
  // The XML archive sits in its FTP sub-tab while it is open.
  f->PageControl4->SetActivePage(f->TabXMLNFe);
  Aba(f->PageControl1, f->TabFTP);
  ASSERT_NE(CadEmpresasDirVirtualForm1, nullptr);
  EXPECT_TRUE(CadEmpresasDirVirtualForm1->Embedded());
  Aba(f->PageControl1, f->TabEmitente);
  EXPECT_EQ(CadEmpresasDirVirtualForm1, nullptr);
  Fecha(f);
}

TEST_F(CompanyFormTest, TheSimplesNacionalCreditDialog) {
  int a = Empresa("ALFA LTDA", {{"TipoCredSN", "1 - FIXO"}});
  Exec("UPDATE CadEmpresas SET AliquotaCredSN = 1.5");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  dialogs.Modal<TCadEmpresasPerCredSNForm1>([](TCadEmpresasPerCredSNForm1& d) {
    EXPECT_TRUE(d.TabFixo->TabVisible());
    EXPECT_FALSE(d.TabCFOP->TabVisible());
    EXPECT_EQ(d.Edit1->Text(), "1,50");
    d.Edit1->SetText("1,25");
    Shot(&d, "CadEmpresasPerCredSNForm1");
    ui::testing::CloseForm(&d);
  });
  Click(f->SpeedButtonCredSN);
  EXPECT_NEAR(Num(a, "AliquotaCredSN"), 1.25, 1e-6);  // at once, without "Gravar"

  Pick(f->Combo(27), "2 - CFOP");
  dialogs.Modal<TCadEmpresasPerCredSNForm1>([](TCadEmpresasPerCredSNForm1& d) {
    EXPECT_FALSE(d.TabFixo->TabVisible());
    EXPECT_TRUE(d.TabCFOP->TabVisible());
    Type(d.Edit2, "5102");
    Type(d.Edit3, "0");
    Click(d.SpeedButton1);
    EXPECT_TRUE(d.Linhas().empty());
    d.Edit3->SetText("2,75");
    Click(d.SpeedButton1);
    ASSERT_EQ(d.Linhas().size(), 1u);
    EXPECT_EQ(d.DBGrid1->Cells(1, 1), "2,75");
    EXPECT_TRUE(d.Edit2->Text().empty());
    ui::testing::CloseForm(&d);
  });
  Click(f->SpeedButtonCredSN);
  EXPECT_EQ(Count("CadEmpresasCredSNCFOP", "CFOP = '5102' AND CodEmpresa = " + std::to_string(a)), 1);
  EXPECT_NEAR(Num(a, "AliquotaCredSN"), 1.25, 1e-6);

  // A new company's dialog writes nothing.
  Click(f->BtnNovo);
  Pick(f->Combo(27), "1 - FIXO");
  dialogs.Modal<TCadEmpresasPerCredSNForm1>([](TCadEmpresasPerCredSNForm1& d) {
    d.Edit1->SetText("9");
    ui::testing::CloseForm(&d);
  });
  Click(f->SpeedButtonCredSN);
  EXPECT_NEAR(Num(a, "AliquotaCredSN"), 1.25, 1e-6);
  dialogs.ExpectAllUsed();
  Fecha(f);
  dialogs.ExpectAllUsed();
}

TEST_F(CompanyFormTest, TheCepButtonFillsTheAddressOrSaysWhy) {
  Empresa("ALFA LTDA");
  testing::CepMock cep;
  ScriptedDialogs dialogs;
  auto* f = Abre();
  f->Edit(15)->SetText("");
  Click(f->SpeedButton9);
  EXPECT_TRUE(dialogs.Shown("Para fazer a busca do endereço, é necessário digitar o CEP!"));
  f->Edit(11)->SetText("RUA VELHA");
  f->Edit(15)->SetText("99999999");
  Click(f->SpeedButton9);
  EXPECT_TRUE(dialogs.Shown("Falha ao consultar o CEP!\r\rCEP não encontrado."));
  EXPECT_EQ(f->Edit(11)->Text(), "RUA VELHA");
  // Another main tab shown, "Dados Cadastrais" last open under "Emitente".
  Aba(f->PageControl1, f->TabPrefeitura);
  f->Edit(15)->SetText("01001000");
  Click(f->SpeedButton9);
  EXPECT_EQ(f->Edit(11)->Text(), "Praça da Sé");
  EXPECT_EQ(f->Edit(10)->Text(), "3550308");
  EXPECT_EQ(f->Edit(8)->Text(), "35");
  Fecha(f);
}

// Each tab as the user opens it: every box of the company, the buttons and
// the certificate's button show whole on a 1366 x 768 screen.
TEST_F(CompanyFormTest, EveryBoxOfEveryTabShowsWholeOnA1366By768Screen) {
  ScriptedDialogs dialogs;
  auto* f = Abre();
  EXPECT_LE(f->Width(), 1366);
  EXPECT_LE(f->Height(), 768);
  std::vector<ui::TWinControl*> caixas;
  for (int n = 1; n <= 80; ++n) {
    if (f->Edit(n)) caixas.push_back(f->Edit(n));
    if (f->Combo(n) && n != 15) caixas.push_back(f->Combo(n));  // 15 stays hidden
  }
  caixas.push_back(f->SpeedButtonCertificado);
  std::set<ui::TWinControl*> vistas;
  const std::vector<std::vector<std::pair<ui::TPageControl*, ui::TTabSheet*>>> abas = {
      {{f->PageControl1, f->TabEmitente}, {f->PageControl3, f->TabDadosCadastrais}},
      {{f->PageControl1, f->TabWebServiceSefaz}, {f->PageControl2, f->TabConfigAmbiente}},
      {{f->PageControl1, f->TabWebServiceSefaz}, {f->PageControl2, f->TabReformaTributaria}},
      {{f->PageControl1, f->TabWebServiceSefaz}, {f->PageControl2, f->TabConfigNFe}},
      {{f->PageControl1, f->TabWebServiceSefaz}, {f->PageControl2, f->TabConfigDetalhes}},
      {{f->PageControl1, f->TabPrefeitura}},
  };
  for (const auto& caminho : abas) {
    SCOPED_TRACE(caminho.back().second->Caption());
    for (const auto& [pc, aba] : caminho) Aba(pc, aba);
    for (ui::TWinControl* c : caixas)
      if (ui::testing::WholeOnScreen(c)) vistas.insert(c);
    for (ui::TControl* b : std::initializer_list<ui::TControl*>{f->BtnVoltar, f->BtnAvancar, f->BtnGravar, f->BtnNovo})
      EXPECT_TRUE(ui::testing::WholeOnScreen(b)) << b->Name();
  }
  for (ui::TWinControl* c : caixas) EXPECT_TRUE(vistas.count(c)) << c->Name() << " never shows whole";
  // The embedded forms of the other tabs.
  Aba(f->PageControl1, f->TabNFSeNacional);
  ASSERT_NE(CadEmpresasNFSeNacionalForm1, nullptr);
  for (ui::TEdit* e : CadEmpresasNFSeNacionalForm1->Edits) EXPECT_TRUE(ui::testing::WholeOnScreen(e)) << e->Name();
  Aba(f->PageControl1, f->TabFTP);
  Aba(f->PageControl4, f->TabXMLNFe);
  ASSERT_NE(CadEmpresasDirVirtualForm1, nullptr);
  EXPECT_TRUE(ui::testing::WholeOnScreen(CadEmpresasDirVirtualForm1->Memo1));
  EXPECT_TRUE(ui::testing::WholeOnScreen(CadEmpresasDirVirtualForm1->PanelStatusBar));
  Fecha(f);
}

// The certificate chosen by its file: opened with its password into the
// store of the root folder, its serial in the box, automatic selection; a
// wrong password, a file that is no certificate and a cancelled choice
// change nothing. "Gravar" keeps serial and password (sealed).
TEST_F(CompanyFormTest, TheCertificateIsChosenFromItsFileIntoTheStore) {
  const auto& pki = crypto::testing::TestPki::Shared();
  const std::string senha = "sénha-do-A1";
  const auto pfx = pki.Pfx(pki.company(), senha);
  const std::filesystem::path arquivo = root_->Path() / "empresa.pfx";
  std::ofstream(arquivo, std::ios::binary).write(reinterpret_cast<const char*>(pfx.data()),
                                                  static_cast<std::streamsize>(pfx.size()));
  const std::filesystem::path lixo = root_->Path() / "notas.pfx";
  std::ofstream(lixo) << "não é um certificado";
  int a = Empresa("ALFA LTDA", {{"CertificadoDigital", "2-SELEÇÃO NÃO AUTOMÁTICA"}});
  ScriptedDialogs dialogs;
  auto* f = Abre();
  Aba(f->PageControl1, f->TabWebServiceSefaz);
  Aba(f->PageControl2, f->TabConfigDetalhes);
  EXPECT_FALSE(f->Edit(56)->Enabled());

  struct Caso {
    const char* nome;
    std::filesystem::path arquivo;
    const char* senha;
    const char* mensagem;
  };
  const Caso recusas[] = {
      {"wrong password", arquivo, "errada", "A senha do certificado está incorreta!"},
      {"not a certificate", lixo, "x", "O arquivo informado não é um certificado digital A1 (PFX) válido!"},
      {"no such file", root_->Path() / "sumiu.pfx", "x", nullptr},
  };
  for (const Caso& c : recusas) {
    SCOPED_TRACE(c.nome);
    dialogs.OpenFile(c.arquivo.string());
    dialogs.Input("Certificado Digital").Return(c.senha);
    ASSERT_TRUE(Click(f->SpeedButtonCertificado));
    if (c.mensagem) EXPECT_EQ(dialogs.LastText(), c.mensagem);
    else EXPECT_EQ(dialogs.LastText().rfind("Não foi possível ler o arquivo do certificado", 0), 0u);
    EXPECT_EQ(f->Combo(22)->Text(), "2-SELEÇÃO NÃO AUTOMÁTICA");
    EXPECT_TRUE(f->Edit(56)->Text().empty());
  }
  dialogs.OpenFileCancel();
  ASSERT_TRUE(Click(f->SpeedButtonCertificado));
  EXPECT_FALSE(std::filesystem::exists(paths::Sub("Certificados") / "My"));

  dialogs.OpenFile(arquivo.string());
  dialogs.Input("Certificado Digital").Return(senha);
  ASSERT_TRUE(Click(f->SpeedButtonCertificado));
  EXPECT_EQ(dialogs.LastText().rfind("Certificado selecionado: ", 0), 0u) << dialogs.LastText();
  EXPECT_EQ(f->Combo(22)->Text(), "1-SELEÇÃO AUTOMÁTICA");
  EXPECT_TRUE(f->Edit(56)->Enabled());
  const std::string serie = f->Edit(56)->Text();
  crypto::PfxFolderStore loja(paths::Sub("Certificados") / "My");
  ASSERT_TRUE(loja.FindBySerial(serie)) << serie;
  EXPECT_EQ(loja.FindBySerial(serie)->cert.Der(),
            std::string(pki.company().cert_der.begin(), pki.company().cert_der.end()));
  EXPECT_EQ(f->Edit(57)->Text(), senha);
  Click(f->BtnGravar);
  EXPECT_EQ(Of(a, "NumSerieCert"), serie);
  EXPECT_EQ(Of(a, "CertificadoDigital"), "1");
  EXPECT_NE(Of(a, "SenhaCert"), senha);  // sealed
  EXPECT_EQ(AbreSenhaEmpresa(Of(a, "SenhaCert")), senha);
  dialogs.ExpectAllUsed();
  Fecha(f);
}

// The folders and files of a Linux installation (its root below a deep
// home) are stored whole: the logo chosen by its file, the national schema
// folder typed with its own case. A name longer than the setting holds is
// refused naming it, and the box keeps what it had.
TEST_F(CompanyFormTest, ALinuxPathIsStoredWholeAndALongerOneIsRefusedNamingTheSetting) {
  std::filesystem::path pasta = root_->Path();
  while (pasta.string().size() < 300) pasta /= "Pasta-Muito-Longa-Das-Imagens";
  std::filesystem::create_directories(pasta);
  const std::filesystem::path logo = pasta / "Logo.jpg";
  std::ofstream(logo, std::ios::binary) << "\xFF\xD8\xFF\xE0 logo";
  int a = Empresa("ALFA LTDA");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  Aba(f->PageControl1, f->TabEmitente);
  Aba(f->PageControl3, f->TabDadosCadastrais);
  dialogs.OpenFile(logo.string());
  ASSERT_TRUE(Click(f->SpeedButtonLogoDanfe));
  EXPECT_EQ(f->Edit(24)->Text(), logo.string());

  std::string longo = root_->Path().string();
  while (longo.size() <= 1024) longo += "/sub-pasta";
  dialogs.OpenFile(longo + "/Logo.jpg");
  ASSERT_TRUE(Click(f->SpeedButtonLogoDanfe));
  EXPECT_EQ(dialogs.LastText(), "O caminho informado em \"Caminho do Logotipo DANFE (JPEG)\" tem " +
                                    std::to_string(longo.size() + 9) + " caracteres; o limite é de 1024 caracteres.");
  EXPECT_EQ(f->Edit(24)->Text(), logo.string());
  Click(f->BtnGravar);
  EXPECT_EQ(Of(a, "CaminhoLogoDanfe"), logo.string());

  // The national tab stores its own row.
  Aba(f->PageControl1, f->TabNFSeNacional);
  const std::string schemas = (pasta / "Schemas" / "PadraoNacional" / "1.01").string();
  Type(CadEmpresasNFSeNacionalForm1->EditN(6), schemas);
  EXPECT_EQ(CadEmpresasNFSeNacionalForm1->EditN(6)->Text(), schemas);
  Click(f->BtnGravar);
  EXPECT_EQ(Value("SELECT CaminhoSchemas FROM CadEmpresasNFSeNacional WHERE CodEmpresa = " + std::to_string(a)),
            schemas);
  dialogs.ExpectAllUsed();
  Fecha(f);
}

}  // namespace
}  // namespace quinvo::registries
