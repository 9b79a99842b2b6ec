// The DANFE configuration: company settings into the three NF-e printers,
// the layout choice on an injected day and the printer attached.
// The CT-e printer first: its model names a member "emit", a Qt keyword.
#include "prints/cte/fisc_cte_dacte_rl.h"
#include "platform/base/testing/test_day.h"
#include "prints/mdfe/fisc_mdfe_damdfe_rl.h"
#include "prints/nfse/fisc_nfsex_danfse_class.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>

#include "core/company/company_settings.h"
#include "core/company/testing/company_row.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "core/settings/installation_settings.h"
#include "fiscal_module/forms/md_comum.h"
#include "nfe/component/fisc_nfe.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/base/text.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/application.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"
#include "prints/danfe/fisc_nfe_danfe_fpdf.h"
#include "prints/templates/fisc_nfe_danfe_fr.h"

namespace quinvo {
namespace {

namespace fs = std::filesystem;

struct Configuracao : ::testing::Test {
  db::testing::TempFolder raiz{"quinvo-configura-danfe"};
  std::vector<std::string> campos = std::vector<std::string>(116);
  Date hoje{2026, 3, 15};
  TMD_Comum* m = nullptr;
  std::unique_ptr<tabledata::BancoTeste> banco;

  void SetUp() override {
    paths::SetRoot(raiz.Path());
    TMD_Comum::Hoje = [this] { return hoje; };
    banco = std::make_unique<tabledata::BancoTeste>(
        std::initializer_list<std::string_view>{"CadEmpresas", "CadEmpresasLogo"});
    Campo(1, "7");
    EmpresaEmitirNFReformaTrib = "NÃO";
    m = new TMD_Comum(nullptr);
  }
  void TearDown() override {
    delete m;
    banco.reset();
    TMD_Comum::Hoje = nullptr;
    TextoEmpresa.clear();
    CodEmpresaAtual = 0;
    CRTEmpresa = 1;
    EmpresaEmitirNFReformaTrib.clear();
    paths::ResetRoot();
  }
  void Campo(int n, std::string v) { campos[n - 1] = std::move(v); }
  // Company 7 stored anew with the fields and loaded as the start-up loads
  // it; the tax-reform switch stays as set.
  void Carrega() {
    banco->Executa("DELETE FROM CadEmpresas");
    company_testing::MantemReforma([&] { company_testing::GravaECarregaCampos(banco->Conexao(), campos); });
  }
  void Configura(const std::string& tiponf = "") {
    Carrega();
    m->ConfiguraDanfe(tiponf);
  }
  nfe::TNFe& Nota(dfe::TDateTime emissao) {
    nfe::TNFe& n = m->FiscNFe1->NotasFiscais().Add().NFe();
    n.Ide.dEmi = emissao;
    return n;
  }
};

// The height of the first word "DANFE" on the first page of a PDF (mm).
double AlturaDaPalavra(const std::string& pdf, const std::string& palavra) {
  const std::string bbox = report::testing::Run({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"});
  const std::regex re("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">" + palavra + "</word>");
  std::smatch m;
  if (!std::regex_search(bbox, m, re)) return 0;
  return std::stod(m[2]) - std::stod(m[1]);
}

// The company's scale as stored in its registry row reaches the printed
// DANFE: with AlterarEscalaPadrao "Sim" the page is drawn at NovaEscala over
// the design's 96: 96 for "96 Pixels Padrão" (the design, on this 120 pixels
// per inch screen too), the screen's for "Escala por Monitor"; with "Não"
// the design scale.
TEST_F(Configuracao, EscalaGravadaNaEmpresaChegaAoDanfeImpresso) {
  banco->Executa("insert into CadEmpresas (CodEmpresa, RazaoSocial, Padrao) values (7, 'EMPRESA MODELO LTDA', 'S')");
  // Taken into use as the start-up takes it.
  CarregaDadosEmpresa("Padrao", quinvo::test_clock::DiaDosTestes());
  AdotaEmpresaCarregada();
  auto& n = Nota(dfe::EncodeDateTime(2026, 3, 1));
  n.Ide.nNF = 123;
  n.Emit.xNome = "EMPRESA MODELO LTDA";
  ui::Screen->SetPixelsPerInchOverride(120);
  struct Caso {
    const char* alterar;
    const char* escala;
    int nova;
    double fator;
  } casos[] = {
      {"Não", "96 Pixels Padrão", 96, 1},
      {"Sim", "96 Pixels Padrão", 96, 1},
      {"Sim", "Escala por Monitor", 120, 1.25},
  };
  double design = 0;
  for (const Caso& c : casos) {
    banco->Executa(std::string("update CadEmpresas set AlterarEscalaPadrao = '") + c.alterar +
                  "', NovaEscalaImpNFe = '" + c.escala + "' where CodEmpresa = 7");
    CarregaDadosEmpresa("CodEmpresa", quinvo::test_clock::DiaDosTestes());
    m->ConfiguraDanfe("");
    auto& rl = *m->FiscNFeDANFeRL1;
    EXPECT_EQ(rl.NovaEscala, c.nova) << c.alterar << " " << c.escala;
    std::string pdf;
    rl.ImprimirDANFEPDF(pdf, &n);
    const fs::path arquivo = raiz.Path() / (std::string("escala-") + c.alterar + "-" + std::to_string(c.nova) + ".pdf");
    ASSERT_TRUE(os::WriteFileAtomic(arquivo, pdf));
    const double altura = AlturaDaPalavra(arquivo.string(), "DANFE");
    ASSERT_GT(altura, 0) << c.alterar << " " << c.escala;
    if (design == 0) design = altura;
    EXPECT_NEAR(altura / design, c.fator, 0.02) << c.alterar << " " << c.escala;
  }
  ui::Screen->SetPixelsPerInchOverride(0);
}

TEST_F(Configuracao, PastaMensalPelaEmissaoDoPrimeiroDocumento) {
  Campo(91, "SIM");
  Nota(dfe::EncodeDateTime(2026, 2, 28, 10, 0, 0));
  Configura();
  const std::string esperado = "C:\\Quinvo\\XMLNFe\\7_XML_PDF_NFe\\2026\\2\\";
  EXPECT_EQ(m->FiscNFeDANFeRL1->PathPDFGravado(), esperado);
  EXPECT_EQ(m->FiscNFeDANFeFPDF1->PathPDFGravado(), esperado);
  EXPECT_EQ(m->FiscNFeDANFEFR1->PathPDFGravado(), esperado);
  EXPECT_TRUE(fs::is_directory(raiz.Path() / "XMLNFe" / "7_XML_PDF_NFe" / "2026" / "2"));

  m->FiscNFe1->NotasFiscais().Clear();
  Campo(91, "NÃO");
  Configura();
  EXPECT_EQ(m->FiscNFeDANFeRL1->PathPDFGravado(), "C:\\Quinvo\\XMLNFe\\7_XML_PDF_NFe\\");
}

TEST_F(Configuracao, LeiauteDaReformaPorDataOuHomologacao) {
  struct Caso {
    Date dia;
    const char* ambiente;
    const char* emitir;
    bool reforma;
  } casos[] = {
      {{2026, 11, 30}, "1 - PRODUÇÃO", "SIM", false},
      {{2026, 12, 1}, "1 - PRODUÇÃO", "SIM", true},
      {{2026, 3, 1}, "2 - HOMOLOGAÇÃO", "SIM", true},
      {{2027, 5, 1}, "1 - PRODUÇÃO", "NÃO", false},
  };
  Campo(50, "Retrato");
  for (const auto& c : casos) {
    hoje = c.dia;
    EmpresaEmitirNFReformaTrib = c.emitir;
    Campo(33, c.ambiente);
    m->FiscNFeDANFeRL1->ImprimeCodigoProduto = false;
    Configura();
    SCOPED_TRACE(std::to_string(c.dia.day) + "/" + std::to_string(c.dia.month) + " " + c.ambiente);
    EXPECT_EQ(m->FiscNFeDANFeRL1->LeiauteDANFE, c.reforma ? prints::ldReformaTributaria : prints::ldPadrao);
    EXPECT_EQ(m->FiscNFeDANFeFPDF1->LeiauteDANFE, m->FiscNFeDANFeRL1->LeiauteDANFE);
    EXPECT_EQ(m->FiscNFeDANFEFR1->FastFile, c.reforma ? "C:\\Quinvo\\NFe\\DANFeRetrato_RTC_2.fr3"
                                                      : "C:\\Quinvo\\NFe\\DANFeRetrato_Basic_2.fr3");
    EXPECT_EQ(m->FiscNFeDANFeRL1->ImprimeCodigoProduto, c.reforma);
    EXPECT_EQ(m->FiscNFeDANFeRL1->TipoDANFE(), dfe::tiRetrato);
  }
  // Neither orientation: the previous layout stays.
  Campo(50, "");
  Configura();
  EXPECT_EQ(m->FiscNFeDANFEFR1->FastFile, "C:\\Quinvo\\NFe\\DANFeRetrato_Basic_2.fr3");
  EXPECT_EQ(m->FiscNFeDANFEFR1->FastFileEvento, "C:\\Quinvo\\NFe\\EVENTOS_1.fr3");
}

TEST_F(Configuracao, CanceladaMarcaOsImpressoresBandadoEDeModelo) {
  struct Caso {
    const char* tiponf;
    bool cancelada;
  } casos[] = {{"C", true}, {"CANCELADA", true}, {"", false}, {"N", false}};
  for (const auto& c : casos) {
    Configura(c.tiponf);
    EXPECT_EQ(m->FiscNFeDANFeRL1->Cancelada, c.cancelada) << c.tiponf;
    EXPECT_EQ(m->FiscNFeDANFEFR1->Cancelada, c.cancelada) << c.tiponf;
    EXPECT_FALSE(m->FiscNFeDANFeFPDF1->Cancelada) << c.tiponf;
  }
}

TEST_F(Configuracao, CamposDaEmpresaNosImpressores) {
  Configura();
  auto& rl = *m->FiscNFeDANFeRL1;
  EXPECT_TRUE(rl.AlterarEscalaPadrao);  // field 102 empty
  EXPECT_TRUE(m->FiscCTeDACTeRL1->AlterarEscalaPadrao);
  EXPECT_EQ(rl.Fonte().Nome, prints::nfTimesNewRoman);
  EXPECT_EQ(rl.LarguraCodProd, 60);
  EXPECT_EQ(rl.CasasDecimais().qCom(), 4);
  EXPECT_EQ(rl.CasasDecimais().vUnCom(), 4);
  EXPECT_EQ(rl.Fonte().TamanhoFonteInformacoesComplementares, 7);
  EXPECT_TRUE(rl.ExibeCampoFatura);
  EXPECT_TRUE(rl.MostraPreview);
  EXPECT_FALSE(rl.MostraStatus);
  EXPECT_FALSE(rl.Sistema.empty());
  // The credit line follows the installation's wording, on all three printers.
  core::GravaConfiguracao("SistemaDANFe", "Loja Modelo - Gestão");
  m->ConfiguraDanfe("");
  for (prints::TFiscNFeDANFEClass* p : {static_cast<prints::TFiscNFeDANFEClass*>(&rl),
                                        static_cast<prints::TFiscNFeDANFEClass*>(m->FiscNFeDANFeFPDF1),
                                        static_cast<prints::TFiscNFeDANFEClass*>(m->FiscNFeDANFEFR1)})
    EXPECT_EQ(p->Sistema, "Loja Modelo - Gestão");
  EXPECT_EQ(m->FiscNFe1->DANFE(), static_cast<nfe::IFiscNFeDANFe*>(&rl));
  EXPECT_EQ(rl.NovaEscala, 96);

  Campo(102, "Não");
  Campo(112, "nfCourierNew");
  Campo(55, "7");
  Campo(92, "9");
  auto& n = Nota(dfe::EncodeDateTime(2026, 3, 1));
  auto& it = n.Det.New();
  it.Prod.uCom = "CX";
  it.Prod.uTrib = "UN";
  Carrega();
  // A product-code width that is not a number: its numeric column cannot
  // hold it, so the loaded text gets it by hand.
  std::vector<std::string> carregados = text::Split(TextoEmpresa, '|');
  carregados[52] = "abc";
  TextoEmpresa.clear();
  for (size_t i = 0; i < carregados.size(); ++i) TextoEmpresa += (i ? "|" : "") + carregados[i];
  m->ConfiguraDanfe("");
  EXPECT_FALSE(rl.AlterarEscalaPadrao);
  EXPECT_FALSE(m->FiscMDFeDAMDFeRL1->AlterarEscalaPadrao);
  EXPECT_EQ(rl.Fonte().Nome, prints::nfCourierNew);
  EXPECT_EQ(rl.LarguraCodProd, 60);       // not a number: the default
  EXPECT_EQ(rl.CasasDecimais().qCom(), 4);  // clamped by the setter
  EXPECT_EQ(rl.Fonte().TamanhoFonteDemaisCampos, 9);
  EXPECT_EQ(rl.ImprimeValor, prints::iuComercialETributavel);
  EXPECT_EQ(m->FiscNFeDANFeFPDF1->ImprimeValor, prints::iuComercialETributavel);
}

TEST_F(Configuracao, LogoDoArquivoOuDoBancoDaEmpresaEmUso) {
  // The company tables behind the main data module, with a stored logo.
  banco->Executa("insert into CadEmpresasLogo (CodEmpresa, LogoDanfe) values (7, 'logo-da-7')");
  const fs::path fixo = raiz.Path() / "Imagens" / "LogoDanfe.jpg";

  // The company's own file, when it exists: the stored logo is not written.
  fs::path logo = raiz.Path() / "empresa.png";
  { std::ofstream(logo) << "png"; }
  Campo(25, logo.string());
  Configura();
  EXPECT_EQ(m->FiscNFeDANFeRL1->Logo, logo.string());
  EXPECT_FALSE(fs::exists(fixo));

  // A missing file: the fixed file gets the stored logo of the company in
  // use, also when it held another company's, and is used.
  fs::create_directories(fixo.parent_path());
  std::ofstream(fixo) << "logo-de-outra";
  Campo(25, "C:\\Quinvo\\Imagens\\nao-existe.jpg");
  Configura();
  std::ifstream f(fixo, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "logo-da-7");
  EXPECT_EQ(m->FiscNFeDANFeRL1->Logo, fixo.string());
  EXPECT_EQ(m->FiscNFeDANFEFR1->Logo, fixo.string());

  // No logo set: none.
  Campo(25, "");
  Configura();
  EXPECT_EQ(m->FiscNFeDANFeRL1->Logo, "");
}

TEST_F(Configuracao, ImpressorLigadoPeloModeloEPeloTipoDeRelatorio) {
  // Before any print settings the module's NF-e prints on the PDF printer.
  EXPECT_EQ(m->FiscNFe1->DANFE(), static_cast<nfe::IFiscNFeDANFe*>(m->FiscNFeDANFeFPDF1));
  Campo(114, "Fast Report");
  Configura();
  EXPECT_EQ(m->FiscNFe1->DANFE(), static_cast<nfe::IFiscNFeDANFe*>(m->FiscNFeDANFEFR1));
  m->TipoReport("DANFeFPDF");
  EXPECT_EQ(m->FiscNFe1->DANFE(), static_cast<nfe::IFiscNFeDANFe*>(m->FiscNFeDANFeFPDF1));
  m->TipoReport("DANFeRL");
  EXPECT_EQ(m->FiscNFe1->DANFE(), static_cast<nfe::IFiscNFeDANFe*>(m->FiscNFeDANFeRL1));
  m->TipoReport("DANFeFPDF");
  Campo(114, "Fortes Report");
  Configura();
  EXPECT_EQ(m->FiscNFe1->DANFE(), static_cast<nfe::IFiscNFeDANFe*>(m->FiscNFeDANFeRL1));
}

}  // namespace
}  // namespace quinvo
