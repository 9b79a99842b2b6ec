// The manifestation screen against the loopback SEFAZ double: a query of the
// distribution, the acknowledgement for every row, a refusal with its
// justification, the search by issuer and the removal of a row.
#include "purchases/incoming/tests/sample_nfe.h"
#include "nfe/testing/sefaz_fixture.h"
#include "nfe/component/fisc_nfe.h"

#include "purchases/incoming/forms/manifestacao_form.h"
#include "purchases/incoming/forms/nf_entrada_form.h"

#include <gtest/gtest.h>

#include <QTabWidget>

#include <fstream>
#include <set>

#include "core/company/testing/company_row.h"
#include "core/data/md.h"
#include "platform/crypto/cert_store.h"
#include "platform/crypto/testing/test_pki.h"
#include "dfe/base/access_key.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "purchases/incoming/nfe_entry.h"
#include "purchases/incoming/tests/incoming_fixture.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {
namespace {

namespace fs = std::filesystem;
namespace nt = nfe::test;
namespace t = ui::testing;
using ui::testing::ScriptedDialogs;

// Two documents of a supplier under their real access keys.
const std::string kFornecedor = "99888777000100";
const std::string kChave1 = "35260399888777000100550010000000011000000015";
const std::string kChave2 = "35260399888777000100550010000000021000000020";

// The summary of a document of that supplier, as the distribution gives it.
std::string ResNFe(const std::string& chave) {
  std::string x = nt::ResNFe(chave);
  const std::string de = "<CNPJ>99888777000161</CNPJ>";
  x.replace(x.find(de), de.size(), "<CNPJ>" + kFornecedor + "</CNPJ>");
  return x;
}

class ManifestacaoTela : public nt::SefazBase {
 protected:
  static void SetUpTestSuite() {
    nt::SefazBase::SetUpTestSuite();
    db_ = new tabledata::BancoTeste(testing::kTabelas);
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
    nt::SefazBase::TearDownTestSuite();
  }
  void SetUp() override {
    nt::SefazBase::SetUp();
    if (::testing::Test::IsSkipped()) return;
    for (auto tab : testing::kTabelas) db_->Executa("DELETE FROM " + std::string(tab));
    MesReferencia = 3;
    AnoReferencia = 2026;
    raiz_ = std::make_unique<db::testing::TempFolder>("quinvo-manifestacao");
    paths::SetRoot(raiz_->Path());
    // The company's certificate in the installation's store, chosen by its
    // serial and password in the company's settings: the screen's
    // certificate step loads it into the component, which holds none.
    const auto& pki = crypto::testing::TestPki::Shared();
    const auto pfx = pki.Pfx(pki.company(), "s3nh@Cert");
    crypto::PfxFolderStore loja(paths::Sub("Certificados") / "My");
    const std::string serie = loja.Import(std::string(pfx.begin(), pfx.end()), "s3nh@Cert").pfx_file.stem();
    company_testing::MantemReforma([&] {
      company_testing::GravaECarregaEmpresa(db_->Conexao(), "CNPJ = '11222333000181', CodUF = '35', "
                                                            "CertificadoDigital = 1, SenhaCert = 's3nh@Cert', "
                                                            "NumSerieCert = '" + serie + "'");
    });
    nfe_->Configuracoes().Certificados().SetDadosPFX("");
    nfe_->Configuracoes().Certificados().SetSenha("");
    schemas_ =
        nt::PastaSchemas("inc-mde", {"nfe/v4_0", "nfe_evento_generico/v1_0", "nfe_evento_mde/v1_0", "nfe_dist_dfe/v1_0"});
    nfe_->Configuracoes().Arquivos().SetPathSchemas(schemas_.string());
  }
  void TearDown() override {
    if (f) {
      t::CloseForm(f);
      delete f;
      f = nullptr;
    }
    TextoEmpresa.clear();
    paths::ResetRoot();
    t::Drain();
  }
  void Abre() {
    f = new TManifestacaoDFeForm1(nullptr);
    f->Componente = nfe_.get();
    f->Show();
  }
  // The full file of `chave` with `conteudo`, as the distribution writes it
  // into the supplier folder, and its acknowledged summary row.
  static void ArquivoEResumo(const std::string& chave, const std::string& conteudo) {
    const fs::path pasta = paths::Resolve(PastaXMLNFe + "1_XML_Fornecedores");
    fs::create_directories(pasta);
    std::ofstream(pasta / (chave + "-nfe.xml"), std::ios::binary) << conteudo;
    db_->Executa("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, chNFe, NumeroNFe, CNPJCPF, dhEmi, NSU, "
                 "MDCiencia, MDConfirma, MDDesconhece, MDOpNaoRealizada) VALUES (1, 1, '" + chave +
                 "', 4567, '11222333000181', '2026-03-10', 5, TRUE, FALSE, FALSE, FALSE)");
  }
  static std::string Value(const std::string& q) {
    auto r = registries::sql::First(db_->Conexao(), q);
    if (!r) return "<no row>";
    std::string s;
    for (size_t i = 0; i < r->size(); ++i) s += (i ? "|" : "") + registries::sql::Text((*r)[i]);
    return s;
  }
  static inline tabledata::BancoTeste* db_ = nullptr;
  std::unique_ptr<db::testing::TempFolder> raiz_;
  fs::path schemas_;
  TManifestacaoDFeForm1* f = nullptr;
};

TEST_F(ManifestacaoTela, QueryAcknowledgeRefuseFindAndDelete) {
  ScriptedDialogs s;
  for (const std::string& k : {kChave1, kChave2}) ASSERT_TRUE(dfe::ValidarChaveAcesso(k)) << k;
  Resposta("dist.xml", nt::Lote({{"resNFe_v1.01.xsd", ResNFe(kChave1)}, {"resNFe_v1.01.xsd", ResNFe(kChave2)}}));
  Cenario(R"({"distribuicao": "dist.xml"})");
  Abre();
  // An auxiliary message file left by an earlier query goes; a document stays.
  const fs::path pasta = paths::Resolve(PastaXMLNFe + "1_XML_Fornecedores");
  std::ofstream(pasta / "000000000000001-ped.xml") << "<x/>";
  std::ofstream(pasta / (kChave2 + "-nfe.xml")) << "<x/>";
  ASSERT_TRUE(t::Click(f->SpeedButton1));
  EXPECT_FALSE(fs::exists(pasta / "000000000000001-ped.xml"));
  EXPECT_TRUE(fs::exists(pasta / (kChave2 + "-nfe.xml")));
  fs::remove(pasta / (kChave2 + "-nfe.xml"));
  EXPECT_TRUE(s.Shown("Consulta terminada!")) << s.LastText();
  EXPECT_EQ(f->QyNFe->RecordCount(), 2);
  EXPECT_EQ(f->LabelQtdeNFe->Caption(), "Quantidade de Notas Consultadas: 2");
  EXPECT_EQ(Value("SELECT ultNSU FROM NFEntradasidDFe"), "3");

  // Acknowledgement for every row.
  f->CheckBox1->SetChecked(true);
  ASSERT_TRUE(t::Click(f->SpeedButton4));
  EXPECT_TRUE(s.Shown("Fim da Ciência da Operação!"));
  EXPECT_EQ(Value("SELECT count(*) FROM NFEntradasBaixadas WHERE MDCiencia"), "2");
  // The events reload the month list alone: the legend keeps the counts of
  // the screen's set-up.
  EXPECT_EQ(f->LabelCiencia->Caption(), "Ciência da Op.: 0");
  // Every row has it: sent again from the first row to the end.
  const size_t antes = Pedidos().size();
  EXPECT_FALSE(f->CheckBox1->Checked());
  f->CheckBox1->SetChecked(true);
  ASSERT_TRUE(t::Click(f->SpeedButton4));
  EXPECT_EQ(Pedidos().size(), antes + 2);
  const auto dir = nt::SaidaTestes() / "screens";
  fs::create_directories(dir);
  EXPECT_TRUE(t::Grab(f, (dir / "ManifestacaoDFeForm1.png").string()));

  // A refusal: an empty justification is refused before sending.
  f->QyNFe->First();
  s.Question("Confirma o Desconhecimento da Operação?").Answer(ui::IDOK);
  s.Input("Desconhecimento").Return("");
  ASSERT_TRUE(t::Click(f->SpeedButton9));
  EXPECT_TRUE(s.Shown("A justificativa deve ter de 15 a 255 caracteres!"));
  EXPECT_EQ(Value("SELECT count(*) FROM NFEntradasBaixadas WHERE MDDesconhece"), "0");
  // The limits count characters: 14 accented letters (28 bytes) are too
  // short, 255 of them (510 bytes) are accepted, 256 are too long.
  auto acentos = [](int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += "é";
    return r;
  };
  for (const int n : {14, 256}) {
    s.Question("Confirma o Desconhecimento da Operação?").Answer(ui::IDOK);
    s.Input("Desconhecimento").Return(acentos(n));
    const size_t enviados = Pedidos().size();
    ASSERT_TRUE(t::Click(f->SpeedButton9));
    EXPECT_TRUE(s.Shown("A justificativa deve ter de 15 a 255 caracteres!")) << n;
    EXPECT_EQ(Pedidos().size(), enviados) << n;
  }
  s.Question("Confirma o Desconhecimento da Operação?").Answer(ui::IDOK);
  s.Input("Desconhecimento").Return(acentos(255));
  const size_t enviados = Pedidos().size();
  ASSERT_TRUE(t::Click(f->SpeedButton9));
  EXPECT_GT(Pedidos().size(), enviados);
  EXPECT_EQ(Value("SELECT count(*) FROM NFEntradasBaixadas WHERE MDDesconhece and not MDCiencia"), "1");
  EXPECT_EQ(Value("SELECT count(*) FROM NFEntradasBaixadas WHERE MDDesconhece and not MDCiencia"), "1");

  // The search by issuer moves to the document's month.
  MesReferencia = 1;
  TManifestacaoLocalizarForm1 busca(nullptr);
  busca.Manifestacao = f;
  busca.Show();
  t::Type(busca.Edit1, "forn");
  busca.Busca();
  ASSERT_EQ(busca.ZQuery1->RecordCount(), 2);
  const std::string contagem = f->LabelQtdeNFe->Caption();
  ASSERT_TRUE(t::Click(busca.SpeedButton1));
  EXPECT_TRUE(s.Shown("É necessário clicar em 1 fornecedor na grade!"));
  EXPECT_TRUE(busca.Visible());
  busca.DBGrid1->UserClickRow(0, false);  // a click on the grid's first row
  ASSERT_TRUE(t::Click(busca.SpeedButton1));
  EXPECT_EQ(MesReferencia, 3);
  EXPECT_EQ(f->LabelMesNFe->Caption(), "REFERENTE AO MÊS 3/2026");
  // Only the shown list moved: its count label is the one it had.
  EXPECT_EQ(f->LabelQtdeNFe->Caption(), contagem);
  EXPECT_EQ(f->QyNFe->RecordCount(), 2);
  EXPECT_TRUE(t::Grab(&busca, (dir / "ManifestacaoLocalizarForm1.png").string()));

  // The confirmation of the acknowledged row (registered, its full document
  // is asked by the last NSU, by the first NSU of that answer, by the last
  // NSU again, and once more before the import finds no file), then the
  // operation not performed on the other.
  ASSERT_TRUE(f->QyNFe->Locate("chNFe", db::Value(kChave2)));
  ASSERT_TRUE(t::Click(f->SpeedButton5));
  ASSERT_TRUE(f->QyNFe->Locate("chNFe", db::Value(kChave1)));
  s.Question("Confirma a Operação não Realizada?").Answer(ui::IDOK);
  s.Input("Op Nao Realizada").Return("Mercadoria devolvida ao transportador");
  ASSERT_TRUE(t::Click(f->SpeedButton10));
  EXPECT_EQ(Value("SELECT count(*) FROM NFEntradasBaixadas WHERE MDOpNaoRealizada and not MDDesconhece"), "1");

  // Delete the current row: the last NSU goes back to its NSU less 5 (none below 0).
  ASSERT_TRUE(f->QyNFe->Locate("chNFe", db::Value(kChave1)));
  s.Question("Confirma a Exclusão do Registro?").Answer(ui::IDOK);
  ASSERT_TRUE(t::Click(f->SpeedButton3));
  EXPECT_EQ(f->QyNFe->RecordCount(), 1);
  EXPECT_EQ(Value("SELECT ultNSU FROM NFEntradasidDFe"), "0");
  // The query, seven events (all four kinds) and four distribution requests
  // after the confirmation.
  EXPECT_EQ(Pedidos().size(), 12u);
  s.ExpectAllUsed();

  // The messages the double received, kept with the CA: every event valid
  // and signed.
  const fs::path saida = nt::SaidaTestes() / "incoming" / "requests";
  fs::create_directories(saida);
  fs::copy_file(*dir_ / "ca.pem", saida / "ca.pem", fs::copy_options::overwrite_existing);
  const std::string tag = "ManifestacaoTela-" + std::to_string(::getpid()) + "-";
  std::set<std::string> tipos;
  for (const auto& e : fs::directory_iterator(nt::SaidaTestes() / "sefaz")) {
    const std::string nome = e.path().filename().string();
    if (nome.rfind(tag, 0) != 0) continue;
    fs::copy_file(e.path(), saida / nome.substr(tag.size()), fs::copy_options::overwrite_existing);
    if (nome.find("envEvento") == std::string::npos) continue;
    const std::string x = nt::Ler(e.path());
    EXPECT_EQ(nt::ValidateAgainst(x, (schemas_ / "envEvento_v1.00.xsd").string()), "") << nome;
    EXPECT_EQ(nt::VerificarComXmlsec(x, "infEvento", *dir_ / "ca.pem"), "") << nome;
    const size_t b = x.find("<tpEvento>");
    if (b != std::string::npos) tipos.insert(x.substr(b + 10, 6));
  }
  EXPECT_EQ(tipos, (std::set<std::string>{"210200", "210210", "210220", "210240"}));
}

TEST_F(ManifestacaoTela, TheModulesOfCadModulosEnableThePaymentChoicesAndTheCst010Switch) {
  struct Caso {
    const char* linha;  // the CadModulos row, none when empty
    bool tipo, cst10;
  } casos[] = {
      {"", false, false},
      {"INSERT INTO CadModulos (ccor, enfe) VALUES (true, false)", true, false},
      {"INSERT INTO CadModulos (ccor, enfe) VALUES (false, true)", false, true},
      {"INSERT INTO CadModulos (ccor, enfe) VALUES (NULL, NULL)", false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linha);
    db_->Executa("DELETE FROM CadModulos");
    if (*c.linha) db_->Executa(c.linha);
    Abre();
    EXPECT_EQ(f->GroupBoxTipo->Caption(), "TIPO DE LANÇAMENTO");
    EXPECT_EQ(f->GroupBoxTipo->Enabled(), c.tipo);
    EXPECT_EQ(f->CheckBox2->Enabled(), c.cst10);
    if (!c.cst10) EXPECT_FALSE(f->OpcoesLancamento().sem_credito_cst10);
    t::CloseForm(f);
    delete f;
    f = nullptr;
  }
}

TEST_F(ManifestacaoTela, PaymentChoicesOfTheConfirmationPage) {
  db_->Executa("INSERT INTO CadModulos (ccor, enfe) VALUES (true, true)");
  db_->Executa("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (5, '001', 'BANCO DO BRASIL')");
  db_->Executa("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (2, '237', 'ALFA')");
  db_->Executa("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, Tipo) VALUES (42, '3.1', 'FRETES', 'D')");
  db_->Executa("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, Tipo) VALUES (43, '1.1', 'VENDAS', 'C')");
  Abre();
  // The bank list is the table as it stands, not sorted by name.
  f->QyBancos->First();
  EXPECT_EQ(f->QyBancos->FieldByName("NumBanco")->AsString(), Value("SELECT NumBanco FROM CadBancos"));
  EXPECT_EQ(f->QyBancos->RecordCount(), 2);
  EXPECT_FALSE(f->OpcoesLancamento().conta_corrente);  // no payment mode: no payables
  EXPECT_EQ(f->QyPlano->RecordCount(), 1);             // expense accounts only
  f->RadioButton1->SetChecked(true);
  f->DBLookupComboBox1->SetKeyValue(db::Value(5));
  f->DBLookupComboBox2->SetKeyValue(db::Value(42));
  OpcoesPasta o = f->OpcoesLancamento();
  ASSERT_TRUE(o.conta.has_value());
  EXPECT_TRUE(o.conta_corrente);
  EXPECT_EQ(o.conta->NumBanco, 5);
  EXPECT_EQ(o.conta->Banco, "BANCO DO BRASIL");
  EXPECT_EQ(o.idpc, 42);
  ASSERT_TRUE(t::Click(f->SpeedButton2));
  ASSERT_TRUE(t::Click(f->SpeedButton7));
  o = f->OpcoesLancamento();
  EXPECT_FALSE(o.conta.has_value());
  EXPECT_FALSE(o.idpc.has_value());
}

TEST_F(ManifestacaoTela, TheConfirmationImportsTheFullFileAlreadyInTheSupplierFolder) {
  ScriptedDialogs s;
  Cenario(R"({})");
  // The supplier's NF-e the distribution wrote into the folder, and its
  // acknowledged summary row.
  const std::string xml = testing::AmostraNFe();
  const std::string chave = LeNFeEntrada(xml).chave;
  ArquivoEResumo(chave, xml);
  Abre();
  ASSERT_TRUE(f->QyNFe->Locate("chNFe", db::Value(chave)));
  ASSERT_TRUE(t::Click(f->SpeedButton5));
  // The event, then the distribution by the last NSU that follows a
  // registered confirmation; the document came from its file.
  const auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 2u) << pedidos.back();
  EXPECT_EQ(pedidos[0].find("istribuicao"), std::string::npos) << pedidos[0];
  EXPECT_NE(pedidos[1].find("istribuicao"), std::string::npos) << pedidos[1];
  EXPECT_EQ(Value("SELECT NumeroNF, ValorICMS FROM NFEntradas"), "4567|130");
  EXPECT_EQ(Value("SELECT XMLImportado, MDConfirma FROM NFEntradasBaixadas"), "True|True");
  EXPECT_EQ(Value("SELECT count(*) FROM NFEntradasBaixadasXML"), "1");
  s.ExpectAllUsed();
}

// A full file that holds no readable NF-e: for the current row its error
// reaches the error box and the confirmation ends there (the choices stay);
// over every row the failing one is passed over without a word. Either way
// the row stays not imported. The confirmation uses the supplier folder and
// the query's time-out.
TEST_F(ManifestacaoTela, AFailingImportEndsTheConfirmationInTheErrorBoxOrIsPassedOverForAllRows) {
  ScriptedDialogs s;
  Cenario(R"({})");
  const std::string chave = LeNFeEntrada(testing::AmostraNFe()).chave;
  ArquivoEResumo(chave, "<nfeProc>cortado");
  db_->Executa("INSERT INTO CadModulos (ccor, enfe) VALUES (true, true)");
  Abre();
  nfe_->Configuracoes().WebServices().SetTimeOut(5000);
  ASSERT_TRUE(f->QyNFe->Locate("chNFe", db::Value(chave)));
  f->RadioButton2->SetChecked(true);
  ASSERT_TRUE(t::Click(f->SpeedButton5));
  ASSERT_EQ(s.Texts().size(), 1u);
  EXPECT_EQ(s.LastText().find("Importação realizada com sucesso!"), std::string::npos) << s.LastText();
  EXPECT_TRUE(f->RadioButton2->Checked());  // the action ended at the error
  EXPECT_EQ(nfe_->Configuracoes().WebServices().TimeOut(), 15000);
  EXPECT_EQ(nfe_->Configuracoes().Arquivos().DownloadDFe.PathDownload, PastaXMLNFe + "1_XML_Fornecedores\\");
  EXPECT_EQ(Value("SELECT COALESCE(XMLImportado, FALSE) FROM NFEntradasBaixadas"), "False");

  s.ClearLog();
  f->CheckBox1->SetChecked(true);
  ASSERT_TRUE(t::Click(f->SpeedButton5));
  EXPECT_TRUE(s.Texts().empty()) << s.LastText();
  EXPECT_FALSE(f->CheckBox1->Checked());
  EXPECT_FALSE(f->RadioButton2->Checked());
  EXPECT_EQ(Value("SELECT COALESCE(XMLImportado, FALSE) FROM NFEntradasBaixadas"), "False");
  EXPECT_EQ(Value("SELECT count(*) FROM NFEntradas"), "0");
}

// A full file that is there but too large to be read is no missing one:
// for the current row its reading error reaches the error box and the row
// stays not imported.
TEST_F(ManifestacaoTela, AFullFileThatCannotBeReadReachesTheErrorBox) {
  ScriptedDialogs s;
  Cenario(R"({})");
  const std::string chave = LeNFeEntrada(testing::AmostraNFe()).chave;
  ArquivoEResumo(chave, std::string(8 * 1024 * 1024 + 1, ' '));
  Abre();
  ASSERT_TRUE(f->QyNFe->Locate("chNFe", db::Value(chave)));
  ASSERT_TRUE(t::Click(f->SpeedButton5));
  ASSERT_EQ(s.Texts().size(), 1u);
  EXPECT_NE(s.LastText().find("O arquivo " + chave + "-nfe.xml excede o tamanho máximo de 8 MiB!"), std::string::npos)
      << s.LastText();
  EXPECT_EQ(Value("SELECT COALESCE(XMLImportado, FALSE) FROM NFEntradasBaixadas"), "False");
}

TEST_F(ManifestacaoTela, EachPageOpensItsPortalsQueryPage) {
  std::vector<std::string> paginas;
  TNFEntradaForm1::Navegador = [&](const std::string& url) { paginas.push_back(url); };
  Abre();
  // The set-up made the company's NSU rows: counter 1, last NSU 0.
  EXPECT_EQ(Value("SELECT idDFe, ultNSU FROM NFEntradasidDFe WHERE CodEmpresa = 1"), "1|0");
  EXPECT_EQ(Value("SELECT idDFe, ultNSU FROM CTEntradasIDDFE WHERE CodEmpresa = 1"), "1|0");
  EXPECT_EQ(f->PanelBlue->Caption(), " Manifestação do Destinatário - NFe e CTe");
  ASSERT_TRUE(t::Click(f->SpeedButton6));
  f->PageControl2->Tabs()->setCurrentIndex(1);  // as a click on the CT-e tab
  ASSERT_TRUE(f->PaginaCTe());
  // No recipient event for a CT-e: the acknowledgement and confirmation
  // tabs, the two refusals and the legend go with the page.
  EXPECT_FALSE(f->TabCiencia->TabVisible() || f->TabConfirmacao->TabVisible() || f->SpeedButton9->Visible() ||
               f->SpeedButton10->Visible() || f->GroupBoxLegenda->Visible());
  EXPECT_EQ(f->PageControl1->ActivePage(), f->TabConsultar);
  ASSERT_TRUE(t::Click(f->SpeedButton12));
  f->PageControl2->Tabs()->setCurrentIndex(0);
  EXPECT_TRUE(f->TabConfirmacao->TabVisible());
  EXPECT_TRUE(f->SpeedButton9->Visible());
  TNFEntradaForm1::Navegador = nullptr;
  EXPECT_EQ(paginas, (std::vector<std::string>{
                         "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&"
                         "tipoConteudo=7PhJ+gAVw2g=",
                         "https://www.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&"
                         "tipoConteudo=cktLvUUKqh0="}));
}

TEST_F(ManifestacaoTela, NsuDialogShowsTheLastNsuOfTheDocuments) {
  ScriptedDialogs s;
  // Without the company's row nothing is shown; Ctrl+Shift+F12, wherever
  // the focus is, starts the distribution from the beginning.
  {
    TManifestacaoDFeAltNumNSUForm1 d(nullptr, true);
    d.Show();
    EXPECT_EQ(d.LabelNumero->Caption(), "");
    EXPECT_EQ(Value("SELECT count(*) FROM CTEntradasIDDFE"), "0");
    ASSERT_TRUE(t::FocusTo(d.SpeedButton1));
    t::Key(&d, ui::VK_F12, {ui::ssCtrl, ui::ssShift});
    EXPECT_EQ(d.LabelNumero->Caption(), "0");
    EXPECT_EQ(Value("SELECT ultNSU FROM CTEntradasIDDFE"), "0");
    t::CloseForm(&d);
  }
  db_->Executa("INSERT INTO NFEntradasidDFe (CodEmpresa, idDFe, ultNSU) VALUES (1, 0, 9)");
  Abre();
  s.Modal<TManifestacaoDFeAltNumNSUForm1>([](TManifestacaoDFeAltNumNSUForm1& d) {
    EXPECT_EQ(d.Label1->Caption(), "NÚMERO ATUAL");
    EXPECT_EQ(d.LabelNumero->Caption(), "9");
    const auto dir = nt::SaidaTestes() / "screens";
    fs::create_directories(dir);
    EXPECT_TRUE(t::Grab(&d, (dir / "ManifestacaoDFeAltNumNSUForm1.png").string()));
    d.Close();
  });
  ASSERT_TRUE(t::Click(f->SpeedButton8));
  s.ExpectAllUsed();
  // The screen's own close releases it and clears its global.
  ASSERT_EQ(ManifestacaoDFeForm1, f);
  t::CloseForm(f);
  t::Drain();
  EXPECT_EQ(ManifestacaoDFeForm1, nullptr);
  f = nullptr;
}

// A rejected event shows the service's reason and sets no flag, except the
// justified ones, which leave their row with their own flag alone; a batch
// the service did not process reaches the error box and marks nothing.
TEST_F(ManifestacaoTela, RejectedEventsAndAnUnprocessedBatch) {
  ScriptedDialogs s;
  Resposta("dist.xml", nt::Lote({{"resNFe_v1.01.xsd", ResNFe(kChave1)}, {"resNFe_v1.01.xsd", ResNFe(kChave2)}}));
  Cenario(R"({"distribuicao": "dist.xml", "evento": {"210210": "596", "210220": "596"}})");
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton1));
  ASSERT_TRUE(s.Shown("Consulta terminada!")) << s.LastText();
  const std::string rejeicao = "Rejeição: 596\n\nMotivo: \n\n";
  auto marcadas = [](const char* flag) {
    return Value(std::string("SELECT count(*) FROM NFEntradasBaixadas WHERE ") + flag);
  };

  ASSERT_TRUE(f->QyNFe->Locate("chNFe", db::Value(kChave1)));
  ASSERT_TRUE(t::Click(f->SpeedButton4));
  EXPECT_TRUE(s.Shown(rejeicao));
  EXPECT_TRUE(s.Shown("Fim da Ciência da Operação!"));
  EXPECT_EQ(marcadas("MDCiencia"), "0");

  ASSERT_TRUE(f->QyNFe->Locate("chNFe", db::Value(kChave1)));
  s.Question("Confirma o Desconhecimento da Operação?").Answer(ui::IDOK);
  s.Input("Desconhecimento").Return("Mercadoria nao encomendada pela empresa");
  ASSERT_TRUE(t::Click(f->SpeedButton9));
  EXPECT_EQ(s.LastText(), rejeicao);
  EXPECT_EQ(Value("SELECT chNFe FROM NFEntradasBaixadas WHERE MDDesconhece and not MDCiencia and not MDConfirma "
                  "and not MDOpNaoRealizada"),
            kChave1);

  Cenario(R"({"distribuicao": "dist.xml", "lote_evento": "215"})");
  ASSERT_TRUE(f->QyNFe->Locate("chNFe", db::Value(kChave2)));
  s.Question("Confirma a Operação não Realizada?").Answer(ui::IDOK);
  s.Input("Op Nao Realizada").Return("Mercadoria devolvida ao transportador");
  t::Click(f->SpeedButton10);
  EXPECT_EQ(s.Texts("error").size(), 1u) << s.LastText();
  EXPECT_EQ(marcadas("MDOpNaoRealizada"), "0");
  s.ExpectAllUsed();
}

// A full NF-e of the answer addressed to the company lands in the supplier
// folder under its key, where the import looks for it.
TEST_F(ManifestacaoTela, AFullDocumentOfTheAnswerIsFiledInTheSupplierFolder) {
  ScriptedDialogs s;
  const std::string xml = testing::AmostraNFe();
  const std::string chave = LeNFeEntrada(xml).chave;
  Resposta("dist.xml", nt::Lote({{"procNFe_v4.00.xsd", xml}}));
  Cenario(R"({"distribuicao": "dist.xml"})");
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton1));
  EXPECT_TRUE(s.Shown("Consulta terminada!")) << s.LastText();
  EXPECT_EQ(Value("SELECT count(*) FROM NFEntradasBaixadas"), "1");
  EXPECT_TRUE(fs::exists(paths::Resolve(PastaXMLNFe + "1_XML_Fornecedores") / (chave + "-nfe.xml")));
}

// The recipient of a full NF-e is the one the screen's own list reads: a
// document addressed to another CNPJ gets no row, and the list keeps the
// last document it read.
TEST_F(ManifestacaoTela, AFullDocumentOfAnotherRecipientIsPassedOver) {
  ScriptedDialogs s;
  testing::VarianteNFe outra;
  outra.nNF = 5;
  outra.destinatario = "99888777000166";
  const std::string nossa = testing::AmostraNFe(), alheia = testing::AmostraNFe(0, outra);
  Resposta("dist.xml", nt::Lote({{"procNFe_v4.00.xsd", nossa}, {"procNFe_v4.00.xsd", alheia}}));
  Cenario(R"({"distribuicao": "dist.xml"})");
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton1));
  EXPECT_TRUE(s.Shown("Consulta terminada!")) << s.LastText();
  EXPECT_EQ(Value("SELECT chNFe FROM NFEntradasBaixadas"), LeNFeEntrada(nossa).chave);
  ASSERT_EQ(f->FiscNFe1->NotasFiscais().Count(), 1);
  EXPECT_EQ(f->FiscNFe1->NotasFiscais().Items(0).NFe().Ide.nNF, 5);
}

// A document of the answer that cannot be stored ends the query as its
// rejection: the status, two line breaks and the error, instead of
// "Consulta terminada!". The last NSU stays at the document before it.
TEST_F(ManifestacaoTela, ADocumentThatCannotBeStoredEndsTheQueryWithItsRejection) {
  ScriptedDialogs s;
  // Its digest is too long for its column.
  std::string ruim = ResNFe(kChave2);
  ruim.replace(ruim.find("<digVal>AAAA"), 12, "<digVal>" + std::string(60, 'A'));
  Resposta("dist.xml", nt::Lote({{"resNFe_v1.01.xsd", ResNFe(kChave1)},
                                 {"resNFe_v1.01.xsd", ruim},
                                 {"resNFe_v1.01.xsd", ResNFe("35260399888777000100550010000000031000000030")}}));
  Cenario(R"({"distribuicao": "dist.xml"})");
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton1));
  EXPECT_FALSE(s.Shown("Consulta terminada!"));
  EXPECT_TRUE(testing::EhRejeicao(s.LastText(), 138));
  EXPECT_EQ(Value("SELECT chNFe FROM NFEntradasBaixadas"), kChave1);
  EXPECT_EQ(Value("SELECT count(*) FROM NFEntradasBaixadas"), "1");
  EXPECT_EQ(Value("SELECT ultNSU FROM NFEntradasidDFe WHERE CodEmpresa = 1"), "1");
}

// The certificate step only hands the settings' password and serial to the
// component: a certificate that is not installed fails the query itself,
// which ends as its rejection and stores nothing.
TEST_F(ManifestacaoTela, ACertificateNotInstalledEndsTheQueryAsItsRejection) {
  ScriptedDialogs s;
  company_testing::MantemReforma([&] {
    company_testing::GravaECarregaEmpresa(db_->Conexao(), "CNPJ = '11222333000181', CodUF = '35', "
                                                          "CertificadoDigital = 1, SenhaCert = 's3nh@Cert', "
                                                          "NumSerieCert = '0BADC0DE0BADC0DE'");
  });
  Resposta("dist.xml", nt::Lote({{"resNFe_v1.01.xsd", ResNFe(kChave1)}}));
  Cenario(R"({"distribuicao": "dist.xml"})");
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton1));
  EXPECT_FALSE(s.Shown("Consulta terminada!"));
  EXPECT_TRUE(s.Texts("error").empty()) << s.LastText();
  const std::string prefixo = "Rejeição: ";
  EXPECT_EQ(s.LastText().compare(0, prefixo.size(), prefixo), 0) << s.LastText();
  EXPECT_NE(s.LastText().find("\n\n"), std::string::npos) << s.LastText();
  EXPECT_EQ(Value("SELECT count(*) FROM NFEntradasBaixadas"), "0");
}

}  // namespace
}  // namespace quinvo::purchases
