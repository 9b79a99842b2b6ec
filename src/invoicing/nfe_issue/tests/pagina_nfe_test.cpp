// The NF-e issue page: its states with the wizard's buttons, the screenshot,
// and the send to the loopback SEFAZ (authorised, rejected, SVC down).
// The NF-e helpers come before the window toolkit, whose "emit" keyword would
// hide a field of theirs.
#include "nfe/testing/sefaz_fixture.h"

#include <gtest/gtest.h>

#include <QTableWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/company/company_settings.h"
#include "core/company/testing/company_row.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "invoicing/nfe_issue/data/documentos_referenciados.h"
#include "invoicing/nfe_issue/forms/vendas_web_service_nfe_form.h"
#include "invoicing/nfe_issue/testing/empresa_row.h"
#include "invoicing/nfe_issue/testing/venda_fixture.h"
#include "platform/base/refused_value.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "sales/common/sale_state.h"
#include "sales/posting/data/conclusion.h"
#include "sales/common/testing/customization_row.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing {
namespace {

namespace fs = std::filesystem;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::ScriptedDialogs;

fs::path md_screens() { return quinvo::test_output::Folder("screens"); }

// The tables the page reads: the company and its settings, its NF-e counter
// and the sales whose keys a referenced number finds.
inline const std::initializer_list<std::string_view> kTabelasPagina = {"CadEmpresas", "Customizacao", "NumeroNF",
                                                                       "Vendas", "VendasChaveProtNFe"};

// Stores the company `e` with its NF-e counter before the sale's number 1234
// and the settings row, with `menu` ("EmitirNFeAuto = 'S'"; empty for none),
// and loads them as the start-up does. The company's regime would switch the
// tax reform on; the pages keep it as the test set it.
inline void GravaECarregaAjustes(db::Connection& c, const test::Empresa& e, std::string_view menu = {}) {
  company_testing::MantemReforma([&] {
    test::GravaECarregaEmpresa(c, e);
    c.ExecuteDirect("UPDATE OR INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (" + std::to_string(CodEmpresaAtual) +
                    ", 1233) MATCHING (CodEmpresa)");
    vendas::testing::GravaECarregaCustomizacao(c, menu);
    vendas::testing::CarregaCustomizacaoMenuGravada();
  });
}

// Types `chave` into the empty last row of the advance-payment grid, as the
// clerk does: the cell's editor commits the text to the grid's item.
void DigitaChave(ui::TStringGrid* g, const std::string& chave) {
  const int linha = g->RowCount() - 1;
  ASSERT_EQ(g->Cells(0, linha), "");
  g->Table()->setCurrentCell(linha, 0);
  g->Table()->item(linha, 0)->setText(QString::fromStdString(chave));
}

// The page with stand-ins of the wizard's four buttons.
struct Pagina {
  ui::TForm dono{nullptr, "Vendas1Form1", "Vendas"};
  ui::TSpeedButton* cancelar = new ui::TSpeedButton(&dono, "SpeedButton1", &dono);
  ui::TSpeedButton* voltar = new ui::TSpeedButton(&dono, "SpeedButton3", &dono);
  ui::TSpeedButton* avancar = new ui::TSpeedButton(&dono, "SpeedButton4", &dono);
  ui::TSpeedButton* concluir = new ui::TSpeedButton(&dono, "SpeedButton5", &dono);
  TVendasWebServiceNFeForm1* f = new TVendasWebServiceNFeForm1(&dono);
  Pagina() {
    f->assistente = {cancelar, voltar, avancar, concluir, {}};
    concluir->SetEnabled(false);
  }
  std::string Estado() const {
    auto b = [](ui::TControl* c) { return c->Enabled() ? "1" : "0"; };
    return std::string(b(f->SpeedButton1)) + b(f->SpeedButton2) + b(f->SpeedButton3) + b(f->ComboBox1);
  }
};

struct PaginaNFe : ::testing::Test {
  db::testing::TempFolder raiz{"quinvo-pagina-nfe"};
  nfe::TFiscNFe comp;
  std::unique_ptr<tabledata::BancoTeste> banco;
  void SetUp() override {
    paths::SetRoot(raiz.Path());
    test::PreparaCertificado(comp);
    banco = std::make_unique<tabledata::BancoTeste>(kTabelasPagina);
    GravaECarregaAjustes(banco->Conexao(), test::Empresa());
  }
  void TearDown() override {
    banco.reset();
    vendas::testing::EsqueceAjustes();
    VendasWebServiceNFeForm1 = nullptr;
    paths::ResetRoot();
  }
  // The page on a local work file of its own.
  std::unique_ptr<TMD_SQLite> trabalho;
  db::Connection& Trabalho(Pagina& p) {
    if (!trabalho) trabalho = std::make_unique<TMD_SQLite>(nullptr, (raiz.Path() / "trabalho.db3").string());
    db::Connection* t = trabalho->FDConnection1;
    p.f->BaseTrabalho = [t] { return t; };
    return *t;
  }
  void Liga(Pagina& p, std::function<void(VendaNFe&)> muda = {}) {
    p.f->componente = &comp;
    p.f->Configurar = [this] { comp.NotasFiscais().Clear(); };
    p.f->MontarVenda = [muda] {
      VendaNFe v = test::Venda();
      if (muda) muda(v);
      return v;
    };
  }
};

TEST_F(PaginaNFe, StatesOfTheButtons) {
  ScriptedDialogs s;
  Pagina p;
  Liga(p);
  p.f->Show();
  EXPECT_EQ(p.f->ActiveControl(), p.f->ComboBox1);
  // Gerar, Danfe, Enviar, finality.
  EXPECT_EQ(p.Estado(), "0001");
  Pick(p.f->ComboBox1, "1-NFE NORMAL");
  EXPECT_EQ(p.Estado(), "1001");
  Pick(p.f->ComboBox1, "5-NOTA DE CRÉDITO");
  EXPECT_EQ(p.Estado(), "0001");
  EXPECT_TRUE(p.f->GroupBox4->Visible());
  EXPECT_EQ(p.f->Label6->Caption(), "Tipos de Crédito");
  // The kind selector stands alone in the middle of the note's box.
  auto centrado = [&p] {
    auto* t = p.f->Panel_Fin_DebCred;
    EXPECT_EQ(t->Align(), ui::alNone);
    EXPECT_EQ(t->Left(), (p.f->GroupBox4->ClientWidth() - t->Width()) / 2);
    EXPECT_EQ(t->Top(), (p.f->GroupBox4->ClientHeight() - t->Height()) / 2);
    EXPECT_GT(t->Top(), 60);
  };
  centrado();
  p.f->ComboBox2->SetText("99-QUALQUER");
  EXPECT_EQ(p.Estado(), "0001");
  // The advance-payment kind, typed, shows its keys whatever the note.
  p.f->ComboBox2->SetText("");
  ui::testing::Type(p.f->ComboBox2, "06-PAGAMENTO ANTECIPADO");
  EXPECT_TRUE(p.f->GroupBox6->Visible());
  Pick(p.f->ComboBox2, "04-REDUÇÃO DE VALORES");
  EXPECT_EQ(p.Estado(), "1001");
  EXPECT_FALSE(p.f->GroupBox6->Visible());
  Pick(p.f->ComboBox1, "6-NOTA DE DÉBITO");
  Pick(p.f->ComboBox2, "06-PAGAMENTO ANTECIPADO");
  EXPECT_TRUE(p.f->GroupBox6->Visible());
  EXPECT_EQ(p.f->Panel_Fin_DebCred->Align(), ui::alTop);
  EXPECT_GE(p.f->GroupBox6->Top(), p.f->Panel_Fin_DebCred->Top() + p.f->Panel_Fin_DebCred->Height());
  Pick(p.f->ComboBox2, "07-PERDA EM ESTOQUE");
  EXPECT_FALSE(p.f->GroupBox6->Visible());
  centrado();

  // "Lançar": both fields are needed.
  Pick(p.f->ComboBox1, "1-NFE NORMAL");
  p.f->Edit1->SetText("12");
  Click(p.f->BitBtn1);
  EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
  EXPECT_TRUE(p.f->NFRef.empty());
  p.f->Edit2->SetText("35260311222333000181550010000000121000000010");
  Click(p.f->BitBtn1);
  ASSERT_EQ(p.f->NFRef.size(), 1u);
  EXPECT_EQ(p.f->NFRef[0].first, 12);
  s.Question("Confirma a exclusão do REGISTRO?").Answer(ui::IDOK);
  Click(p.f->SpeedButton4);
  EXPECT_TRUE(p.f->NFRef.empty());
  EXPECT_EQ(p.Estado(), "0001");
  s.ExpectAllUsed();

  fs::create_directories(md_screens());
  EXPECT_TRUE(ui::testing::Grab(p.f, (md_screens() / "TVendasWebServiceNFeForm1.png").string()));
}

// The referenced number and its key take digits only: what else is typed
// stays out of the box, and "Lançar" lists what the boxes hold.
TEST_F(PaginaNFe, TheReferencedNumberAndKeyTakeDigitsOnly) {
  ScriptedDialogs s;
  Pagina p;
  Liga(p);
  p.f->Show();
  Pick(p.f->ComboBox1, "1-NFE NORMAL");
  const std::string chave = "35260311222333000181550010000000121000000010";
  struct Caso {
    const char* digitado;
    const char* fica;
  };
  for (const Caso& c : {Caso{"abc", ""}, Caso{"12a", "12"}, Caso{"1,5", "15"}, Caso{"-", ""}}) {
    SCOPED_TRACE(c.digitado);
    s.ClearLog();
    ui::testing::FocusTo(p.f->Edit1);
    ui::testing::Type(p.f->Edit1, c.digitado);
    EXPECT_EQ(p.f->Edit1->Text(), c.fica);
    ui::testing::FocusTo(p.f->Edit2);
    EXPECT_TRUE(s.Log().empty());
    EXPECT_EQ(p.f->Edit2->Text(), "");  // no sale of the company carries the number
    ui::testing::Type(p.f->Edit2, "3526-0311.222 " + chave.substr(4));
    EXPECT_EQ(p.f->Edit2->Text(), "35260311222" + chave.substr(4));
    p.f->Edit2->SetText(chave);
    Click(p.f->BitBtn1);
    if (std::string(c.fica).empty()) {
      EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
      EXPECT_TRUE(p.f->NFRef.empty());
    } else {
      ASSERT_EQ(p.f->NFRef.size(), 1u);
      EXPECT_EQ(p.f->NFRef[0].first, std::stoi(c.fica));
      EXPECT_EQ(p.f->NFRef[0].second, chave);
      p.f->NFRef.clear();
    }
    p.f->Edit1->SetText("");
    p.f->Edit2->SetText("");
  }
}

TEST_F(PaginaNFe, ComplementAndAutomaticPreNFe) {
  ScriptedDialogs s;
  {
    Pagina p;
    Liga(p, [](VendaNFe& v) {
      v.Complemento = true;
      v.LancamentoNF = false;
    });
    p.f->Show();
    EXPECT_EQ(p.f->ComboBox1->Text(), "7-NFE COMPLEMENTAR");
    EXPECT_EQ(p.Estado(), "0000");
    EXPECT_TRUE(p.f->GroupBox3->Enabled());
    EXPECT_EQ(p.f->ActiveControl(), p.f->Edit1);
    VendasWebServiceNFeForm1 = nullptr;
  }
  GravaECarregaAjustes(banco->Conexao(), test::Empresa(), "EmitirNFeAuto = 'S'");
  Pagina p;
  Liga(p);
  p.f->Show();
  EXPECT_EQ(p.f->ComboBox1->Text(), "2-PRÉ NFE");
  EXPECT_EQ(p.Estado(), "1000");
  Click(p.f->SpeedButton1);
  // An unsigned pre-NF-e, not validated, and CONCLUIR at once.
  EXPECT_EQ(p.f->Edit3->Text().size(), 44u);
  EXPECT_EQ(p.f->MemoResp->Text().find("<Signature"), std::string::npos);
  EXPECT_TRUE(p.concluir->Enabled());
  EXPECT_EQ(p.Estado(), "0100");
}

// The pre-NF-e's XML the page generates is the file the conclusion deletes
// after storing it: the company's folder is not where the page wrote it.
TEST_F(PaginaNFe, ThePreNFeFileThePageWritesIsTheOneTheConclusionDeletes) {
  ScriptedDialogs s;
  GravaECarregaAjustes(banco->Conexao(), test::Empresa(), "EmitirNFeAuto = 'S'");
  vendas::VendaAtual = {};
  Pagina p;
  Liga(p);
  p.f->Show();
  ASSERT_EQ(p.f->ComboBox1->Text(), "2-PRÉ NFE");
  Click(p.f->SpeedButton1);
  const std::string chave = p.f->Edit3->Text();
  ASSERT_EQ(chave.size(), 44u) << s.LastText();
  const fs::path gerado = comp.NotasFiscais().Items(0).NomeArq;
  ASSERT_TRUE(fs::exists(gerado)) << gerado;
  ASSERT_EQ(gerado.filename().string(), chave + "-nfe.xml");
  // Not the company's folder the page also names.
  EXPECT_FALSE(fs::exists(paths::Resolve(vendas::VendaAtual.CaminhoPDFNFe + chave + "-nfe.xml")));
  // The wizard's reading of the page, as the conclusion gets it.
  vendas::TelaVenda t;
  t.Cliente.LancamentoNotaFiscal = true;
  t.Itens.GerarNotaFiscal = true;
  t.EmissaoNFe = {true, p.f->ComboBox1->Text(), p.f->Edit3->Text(), p.f->Edit4->Text(), false};
  vendas::ApagaXMLPreNFe(t, vendas::VendaAtual);
  EXPECT_FALSE(fs::exists(gerado)) << gerado;
  vendas::VendaAtual = {};
}

// The keys of a debit note of advance payment go to the work table the
// posting stores with the sale; closing the page empties the referenced
// documents but keeps those keys.
TEST_F(PaginaNFe, AdvancePaymentKeysLiveInTheWorkTable) {
  ScriptedDialogs s;
  TMD_SQLite trabalho(nullptr, (raiz.Path() / "trabalho.db3").string());
  db::Connection& t = *trabalho.FDConnection1;
  const std::string k1 = "35260311222333000181550010000000121000000010";
  const std::string k2 = "35260311222333000181550010000000131000000015";
  Pagina p;
  Liga(p);
  p.f->BaseTrabalho = [&t] { return &t; };
  p.f->Show();
  Pick(p.f->ComboBox1, "6-NOTA DE DÉBITO");
  Pick(p.f->ComboBox2, "06-PAGAMENTO ANTECIPADO");
  EXPECT_TRUE(p.f->DBGrid2->HasOption(ui::goEditing));
  for (const std::string& k : {k1, k2}) DigitaChave(p.f->DBGrid2, k);
  EXPECT_EQ(LerNFAntecPagto(t), (std::vector<std::string>{k1, k2}));
  // A key mended in its row is stored mended.
  p.f->DBGrid2->Table()->item(1, 0)->setText(QString::fromStdString(k2));
  EXPECT_EQ(LerNFAntecPagto(t), (std::vector<std::string>{k2, k2}));
  p.f->DBGrid2->Table()->item(1, 0)->setText(QString::fromStdString(k1));
  s.Question("Confirma a exclusão do REGISTRO?").Answer(ui::IDOK);
  Click(p.f->SpeedButton5);
  EXPECT_EQ(LerNFAntecPagto(t), (std::vector<std::string>{k1}));
  GravarNFRef(t, {{12, k1}});
  p.f->Close();
  EXPECT_TRUE(LerNFRef(t).empty());
  EXPECT_EQ(LerNFAntecPagto(t), (std::vector<std::string>{k1}));
  // Shown again, the page starts with neither.
  p.f->Show();
  EXPECT_TRUE(LerNFAntecPagto(t).empty());
  s.ExpectAllUsed();
}

// Leaving "Nº NF Ref." fills the key the company's sale of that NF-e number
// stored; nothing for another company's number or a sale without a key.
TEST_F(PaginaNFe, LeavingTheReferencedNumberFillsItsStoredKey) {
  ScriptedDialogs s;
  const std::string k12 = "35260311222333000181550010000000121000000010";
  const std::string k13 = "35260311222333000181550010000000131000000015";
  banco->Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe) VALUES (7, 1, 12)");
  banco->Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe) VALUES (8, 2, 13)");
  banco->Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe) VALUES (9, 1, 14)");
  banco->Executa("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso) VALUES (7, '" + k12 + "')");
  banco->Executa("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso) VALUES (8, '" + k13 + "')");
  Pagina p;
  Liga(p);
  p.f->Show();
  Pick(p.f->ComboBox1, "1-NFE NORMAL");
  for (const auto& [numero, chave] : std::vector<std::pair<std::string, std::string>>{
           {"12", k12}, {"13", ""}, {"14", ""}, {"15", ""}}) {
    SCOPED_TRACE(numero);
    p.f->Edit2->SetText("qualquer");
    ASSERT_TRUE(ui::testing::FocusTo(p.f->Edit1));
    ui::testing::Type(p.f->Edit1, numero);
    ASSERT_TRUE(ui::testing::FocusTo(p.f->Edit2));
    EXPECT_EQ(p.f->Edit2->Text(), chave);
  }
  s.ExpectAllUsed();
}

TEST_F(PaginaNFe, ReferencedDocumentsLiveInTheWorkTable) {
  ScriptedDialogs s;
  TMD_SQLite trabalho(nullptr, (raiz.Path() / "trabalho.db3").string());
  db::Connection& t = *trabalho.FDConnection1;
  const std::string k12 = "35260311222333000181550010000000121000000010";
  const std::string k13 = "35260311222333000181550010000000131000000015";
  // A return in production before the new reference rule: its references go into the NF-e.
  test::Empresa producao;
  producao.Campo(33, "1 - PRODUÇÃO");
  GravaECarregaAjustes(banco->Conexao(), producao);
  Pagina p;
  Liga(p, [producao](VendaNFe& v) { v.TextoEmpresa = producao.Texto(); });
  p.f->Hoje = [] { return Date{2026, 3, 10}; };
  p.f->BaseTrabalho = [&t] { return &t; };
  p.f->Show();
  Pick(p.f->ComboBox1, "4-DEV. MERCADORIA");
  for (const auto& [n, k] : {std::pair{"12", k12}, std::pair{"13", k13}}) {
    p.f->Edit1->SetText(n);
    p.f->Edit2->SetText(k);
    Click(p.f->BitBtn1);
  }
  EXPECT_EQ(LerNFRef(t), (std::vector<DocumentoReferenciado>{{12, k12}, {13, k13}}));
  s.Question("Confirma a exclusão do REGISTRO?").Answer(ui::IDOK);
  Click(p.f->SpeedButton4);
  EXPECT_EQ(LerNFRef(t), (std::vector<DocumentoReferenciado>{{12, k12}}));
  // The build takes what the table holds (a row written by another screen too).
  GravarNFRef(t, {{12, k12}, {13, k13}});
  Click(p.f->SpeedButton1);
  ASSERT_EQ(comp.NotasFiscais().Count(), 1) << s.LastText();
  const auto& refs = comp.NotasFiscais().Items(0).NFe().Ide.NFref;
  ASSERT_EQ(refs.Count(), 2);
  EXPECT_EQ(refs[1].refNFe, k13);
  // Another finality starts without references, in the table too.
  Pick(p.f->ComboBox1, "1-NFE NORMAL");
  EXPECT_TRUE(LerNFRef(t).empty());
  s.ExpectAllUsed();
}

// Each grid's delete button takes the row the user stands on (after "Lançar"
// the row just added), asks first and keeps the others in their order.
TEST_F(PaginaNFe, TheDeleteButtonsTakeThePickedRow) {
  ScriptedDialogs s;
  Pagina p;
  Liga(p);
  db::Connection& t = Trabalho(p);
  p.f->Show();
  const std::string k12 = "35260311222333000181550010000000121000000010";
  const std::string k13 = "35260311222333000181550010000000131000000015";
  const std::string k14 = "35260311222333000181550010000000141000000010";
  Pick(p.f->ComboBox1, "1-NFE NORMAL");
  for (const auto& [n, k] : {std::pair{"12", k12}, std::pair{"13", k13}, std::pair{"14", k14}}) {
    p.f->Edit1->SetText(n);
    p.f->Edit2->SetText(k);
    Click(p.f->BitBtn1);
  }
  ASSERT_EQ(p.f->DBGrid1->RowCount(), 4);
  EXPECT_EQ(p.f->DBGrid1->Cells(0, 2), "13");
  EXPECT_EQ(p.f->DBGrid1->Cells(1, 2), k13);
  fs::create_directories(md_screens());
  EXPECT_TRUE(ui::testing::Grab(p.f, (md_screens() / "TVendasWebServiceNFeForm1_Referencias.png").string()));
  p.f->DBGrid1->SetRow(2);
  s.Question("Confirma a exclusão do REGISTRO?").Answer(ui::IDCANCEL);
  Click(p.f->SpeedButton4);
  EXPECT_EQ(LerNFRef(t).size(), 3u);
  s.Question("Confirma a exclusão do REGISTRO?").Answer(ui::IDOK);
  Click(p.f->SpeedButton4);
  EXPECT_EQ(LerNFRef(t), (std::vector<DocumentoReferenciado>{{12, k12}, {14, k14}}));
  EXPECT_EQ(p.f->DBGrid1->Cells(0, 2), "14");
  p.f->DBGrid1->SetRow(1);
  s.Question("Confirma a exclusão do REGISTRO?").Answer(ui::IDOK);
  Click(p.f->SpeedButton4);
  EXPECT_EQ(LerNFRef(t), (std::vector<DocumentoReferenciado>{{14, k14}}));
  EXPECT_TRUE(p.f->SpeedButton1->Enabled());
  // The last key added is the one the grid stands on.
  Pick(p.f->ComboBox1, "6-NOTA DE DÉBITO");
  Pick(p.f->ComboBox2, "06-PAGAMENTO ANTECIPADO");
  for (const std::string& k : {k12, k13, k14}) DigitaChave(p.f->DBGrid2, k);
  EXPECT_TRUE(ui::testing::Grab(p.f, (md_screens() / "TVendasWebServiceNFeForm1_NotaDebito.png").string()));
  s.Question("Confirma a exclusão do REGISTRO?").Answer(ui::IDOK);
  Click(p.f->SpeedButton5);
  EXPECT_EQ(LerNFAntecPagto(t), (std::vector<std::string>{k12, k13}));
  p.f->DBGrid2->SetRow(1);
  s.Question("Confirma a exclusão do REGISTRO?").Answer(ui::IDOK);
  Click(p.f->SpeedButton5);
  EXPECT_EQ(LerNFAntecPagto(t), (std::vector<std::string>{k13}));
  EXPECT_EQ(p.f->DBGrid2->Cells(0, 1), k13);
  s.ExpectAllUsed();
}

TEST_F(PaginaNFe, TaxReformWithoutRowsIsRefused) {
  ScriptedDialogs s;
  // Loaded as the start-up loads it, the normal regime switches the reform on.
  test::GravaECarregaEmpresa(banco->Conexao(), test::Empresa());
  ASSERT_EQ(EmpresaEmitirNFReformaTrib, "SIM");
  Pagina p;
  Liga(p);
  p.f->Show();
  Pick(p.f->ComboBox1, "1-NFE NORMAL");
  Click(p.f->SpeedButton1);
  EXPECT_EQ(s.LastText().rfind("É necessário lançar os tributos para a RT.", 0), 0u) << s.LastText();
  EXPECT_EQ(p.f->Edit3->Text(), "");
}

// ---- with the loopback SEFAZ ----

struct PaginaSefaz : nfe::test::SefazBase {
  db::testing::TempFolder raiz{"quinvo-pagina-sefaz"};
  std::unique_ptr<tabledata::BancoTeste> banco;
  void SetUp() override {
    SefazBase::SetUp();
    if (IsSkipped()) return;
    paths::SetRoot(raiz.Path());
    test::PreparaCertificado(*nfe_);
    nfe_->Configuracoes().Certificados().SetDadosPFX("");
    // Company 3, its copies in a folder a month.
    test::Empresa e;
    e.Campo(1, "3");
    e.Campo(91, "SIM");
    banco = std::make_unique<tabledata::BancoTeste>(kTabelasPagina);
    GravaECarregaAjustes(banco->Conexao(), e);
  }
  void TearDown() override {
    banco.reset();
    vendas::testing::EsqueceAjustes();
    VendasWebServiceNFeForm1 = nullptr;
    paths::ResetRoot();
  }
  void Liga(Pagina& p) {
    p.f->componente = nfe_.get();
    p.f->Configurar = [this] { nfe_->NotasFiscais().Clear(); };
    p.f->VerificarInternet = [] { return true; };
    p.f->Hoje = [] { return Date{2026, 3, 10}; };
    p.f->MontarVenda = [] { return test::Venda(); };
  }
  // The page shown, a normal NF-e generated; `svc` ticks "Enviar por SVC".
  void Gerada(Pagina& p, bool svc = false) {
    Liga(p);
    p.f->Show();
    Pick(p.f->ComboBox1, "1-NFE NORMAL");
    if (svc) ui::testing::Tick(p.f->CheckBox1);
    Click(p.f->SpeedButton1);
  }
};

// The queries of the answer's situation the page makes after the send.
size_t Consultas(const std::vector<std::string>& pedidos) {
  return static_cast<size_t>(std::count_if(pedidos.begin(), pedidos.end(), [](const std::string& l) {
    return l.find("\"service\": \"consulta\"") != std::string::npos ||
           l.find("\"service\":\"consulta\"") != std::string::npos;
  }));
}

TEST_F(PaginaSefaz, AuthorisedGoesToTheMonthFolderAndOpensConcluir) {
  ScriptedDialogs s;
  Pagina p;
  Gerada(p);
  ASSERT_EQ(p.Estado(), "0110") << s.LastText();
  Click(p.f->SpeedButton3);
  EXPECT_EQ(p.f->StatusRetornoNFe, 100);
  EXPECT_FALSE(p.f->Edit4->Text().empty());
  // The situation is queried once, although the send brought the protocol.
  EXPECT_EQ(Consultas(Pedidos()), 1u);
  std::string chave = p.f->Edit3->Text();
  fs::path copia = paths::Resolve("C:\\Quinvo\\XMLNFe\\3_XML_PDF_NFe\\2026\\3\\" + chave + "-nfe.xml");
  EXPECT_TRUE(fs::exists(copia)) << copia;
  EXPECT_NE(nfe::test::Ler(copia).find("<nfeProc"), std::string::npos);
  EXPECT_TRUE(p.concluir->Enabled());
  EXPECT_FALSE(p.cancelar->Enabled());
  EXPECT_FALSE(p.voltar->Enabled());
  EXPECT_FALSE(p.avancar->Enabled());
  // Build and send stay closed for an authorised NF-e.
  EXPECT_EQ(p.Estado(), "0000");
}

TEST_F(PaginaSefaz, DeniedWithoutProtocolKeepsAQueryRetry) {
  // Use denied, also for an irregular issuer or recipient: final at SEFAZ.
  for (const char* codigo : {"110", "301", "302"}) {
    SCOPED_TRACE(codigo);
    Cenario(std::string(R"({"autorizacao": ")") + codigo + R"("})");
    ScriptedDialogs s;
    s.OnUnexpected = [](const std::string&) {};
    Pagina p;
    Gerada(p);
    const size_t antes = Consultas(Pedidos());
    Click(p.f->SpeedButton3);
    EXPECT_EQ(std::to_string(p.f->StatusRetornoNFe), codigo);
    EXPECT_EQ(p.f->Edit4->Text(), "");
    // Without a protocol: the list queried twice, then the key once.
    EXPECT_EQ(Consultas(Pedidos()) - antes, 3u);
    // Build and send stay closed; CONCLUIR waits for a protocol.
    EXPECT_EQ(p.Estado(), "0000");
    EXPECT_FALSE(p.concluir->Enabled());
    ASSERT_TRUE(p.f->SpeedButtonConsultar->Visible());
    Cenario(R"({"consulta": {")" + p.f->Edit3->Text() + R"(": "100"}})");
    Click(p.f->SpeedButtonConsultar);
    EXPECT_FALSE(p.f->Edit4->Text().empty()) << s.LastText();
    EXPECT_TRUE(p.concluir->Enabled());
    EXPECT_TRUE(fs::exists(paths::Resolve(p.f->ArquivoXMLNFe)));
    VendasWebServiceNFeForm1 = nullptr;
  }
}

TEST_F(PaginaSefaz, AFailedCopyIntoTheCompanyFolderIsReported) {
  // A file where the company folder should be: the folder cannot be made.
  fs::path pasta = paths::Resolve("C:\\Quinvo\\XMLNFe\\3_XML_PDF_NFe");
  fs::create_directories(pasta.parent_path());
  std::ofstream(pasta) << "x";
  ScriptedDialogs s;
  Pagina p;
  Gerada(p);
  Click(p.f->SpeedButton3);
  EXPECT_EQ(p.f->StatusRetornoNFe, 100);
  EXPECT_EQ(s.LastText().rfind("Não foi possível copiar o XML da NF-e para a pasta da empresa:", 0), 0u)
      << s.LastText();
  EXPECT_FALSE(p.f->ErroCopia.empty());
  EXPECT_FALSE(p.concluir->Enabled());
  // Once the folder can be made, the retry copies and opens CONCLUIR.
  fs::remove(pasta);
  ASSERT_TRUE(p.f->SpeedButtonConsultar->Visible());
  Click(p.f->SpeedButtonConsultar);
  EXPECT_TRUE(fs::exists(paths::Resolve(p.f->ArquivoXMLNFe)));
  EXPECT_TRUE(p.concluir->Enabled());
}

TEST_F(PaginaSefaz, RejectionReopensAndKeepsTheNumber) {
  Cenario(R"({"autorizacao": "539"})");
  ScriptedDialogs s;
  Pagina p;
  Gerada(p);
  Click(p.f->SpeedButton3);
  EXPECT_EQ(p.f->StatusRetornoNFe, 539);
  EXPECT_EQ(p.Estado(), "1111");
  EXPECT_TRUE(p.cancelar->Enabled());
  EXPECT_FALSE(p.concluir->Enabled());
  EXPECT_EQ(nfe_->NotasFiscais().Items(0).NFe().Ide.nNF, 1234);
}

// A build that fails after a rejected send leaves no document: "Visualizar
// Danfe" and "Enviar p/ SEFAZ", open since the rejection, say that the XML
// must be generated first and send nothing.
TEST_F(PaginaSefaz, AfterAFailedBuildTheActionsSayToGenerateFirst) {
  Cenario(R"({"autorizacao": "539"})");
  ScriptedDialogs s;
  Pagina p;
  Gerada(p);
  Click(p.f->SpeedButton3);
  ASSERT_EQ(p.Estado(), "1111");
  const size_t pedidos = Pedidos().size();
  // The company's certificate password no longer opens the certificate.
  p.f->MontarVenda = [] {
    test::Empresa e;
    e.Campo(88, "errada");
    return test::Venda(e);
  };
  Click(p.f->SpeedButton1);
  EXPECT_NE(s.LastText().find("Senha informada está errada"), std::string::npos) << s.LastText();
  EXPECT_EQ(s.Log().back().kind, "error");  // the application's error box
  Click(p.f->SpeedButton2);
  EXPECT_EQ(s.LastText(),
            "O XML da NF-e ainda não foi gerado.\r\rClique em \"Gerar XML\" e corrija o que a mensagem dele indicar; "
            "depois visualize o DANFE.");
  Click(p.f->SpeedButton3);
  EXPECT_EQ(s.LastText(),
            "O XML da NF-e ainda não foi gerado.\r\rClique em \"Gerar XML\" e corrija o que a mensagem dele indicar; "
            "depois envie a NF-e à SEFAZ.");
  EXPECT_EQ(Pedidos().size(), pedidos);
  Pick(p.f->ComboBox1, "1-NFE NORMAL");
  EXPECT_EQ(p.Estado(), "1001");
}

// A document its schemas refuse: the validator's error, with what it found
// in Portuguese; the handler stops there, "Gerar XML" still on, nothing to
// send, and the wizard's buttons as they were.
TEST_F(PaginaSefaz, AFailedValidationShowsTheValidatorsErrorAndStops) {
  ScriptedDialogs s;
  Pagina p;
  Liga(p);
  p.f->MontarVenda = [] {
    VendaNFe v = test::Venda();
    v.Itens[0].NCM = "123";
    return v;
  };
  p.f->Show();
  Pick(p.f->ComboBox1, "1-NFE NORMAL");
  p.voltar->SetEnabled(true);
  p.cancelar->SetEnabled(true);
  Click(p.f->SpeedButton1);
  const std::string m = s.LastText();
  EXPECT_EQ(s.Log().back().kind, "error");  // the application's error box
  EXPECT_EQ(m.rfind("Falha na validação dos dados da nota: 1234", 0), 0u) << m;
  EXPECT_NE(m.find("O elemento NCM tem o valor \"123\", fora do formato exigido"), std::string::npos) << m;
  EXPECT_EQ(m.find("VOLTAR"), std::string::npos) << m;
  EXPECT_EQ(p.Estado(), "1001");
  EXPECT_TRUE(p.voltar->Enabled());
  EXPECT_TRUE(p.cancelar->Enabled());
  EXPECT_FALSE(p.concluir->Enabled());
  EXPECT_TRUE(Pedidos().empty());
}

// The XML that cannot be written to the work folder: the error box says so
// with the cause, and nothing is there to validate, conclude or send.
TEST_F(PaginaSefaz, AnXMLThatCannotBeWrittenEndsInTheErrorBox) {
  ScriptedDialogs s;
  fs::path pasta;
  {
    Pagina p;
    Gerada(p);
    ASSERT_EQ(p.Estado(), "0110") << s.LastText();
    pasta = fs::path(nfe_->NotasFiscais().Items(0).NomeArq).parent_path();
    VendasWebServiceNFeForm1 = nullptr;
  }
  // A file stands where the folder of the written XML was.
  fs::remove_all(pasta);
  std::ofstream(pasta) << "";
  // A pre-NF-e: nothing signs (and so writes) it before the page does.
  Pagina p;
  s.ClearLog();
  Liga(p);
  p.f->Show();
  Pick(p.f->ComboBox1, "2-PRÉ NFE");
  Click(p.f->SpeedButton1);
  ASSERT_FALSE(s.Log().empty());
  EXPECT_EQ(s.Log().back().kind, "error");
  EXPECT_EQ(s.LastText().rfind("Erro ao gravar XML no PC local!\r\r", 0), 0u) << s.LastText();
  EXPECT_GT(s.LastText().size(), std::string("Erro ao gravar XML no PC local!\r\r").size());
  EXPECT_EQ(p.f->Edit3->Text(), "");
  EXPECT_EQ(p.Estado(), "1001");
  EXPECT_FALSE(p.concluir->Enabled());
  EXPECT_TRUE(Pedidos().empty());
  fs::remove(pasta);
}

// Without schema files the message names the folder it looked in; nothing
// can be sent.
TEST_F(PaginaSefaz, WithoutSchemasTheFolderIsNamed) {
  const fs::path vazia = raiz.Path() / "Schemas" / "V400";
  fs::create_directories(vazia);
  nfe_->Configuracoes().Arquivos().SetPathSchemas(vazia.string());
  ScriptedDialogs s;
  Pagina p;
  Gerada(p);
  const std::string m = s.LastText();
  EXPECT_EQ(m.rfind("Nenhum arquivo de Schema encontrado na pasta:", 0), 0u) << m;
  EXPECT_NE(m.find(vazia.string()), std::string::npos) << m;
  EXPECT_EQ(p.Estado(), "1001");
}

// A send that fails says why: the state missing from the endpoint table,
// no server where the table points, the HTTP status of the answer. (A new
// installation without a table of its own sends to the built-in addresses.) Only a request that reached a
// server leaves the number known to the authority.
TEST_F(PaginaSefaz, AFailedSendSaysWhy) {
  struct Caso {
    const char* nome;
    std::string ini, cenario, motivo;
    bool enviada;  // the number may be known to the authority
  };
  const std::string servicos = "NfeStatusServico_4.00=https://127.0.0.1:9/SP/status\n"
                               "NfeAutorizacao_4.00=https://127.0.0.1:9/SP/autorizacao\n";
  const std::vector<Caso> casos = {
      {"sem endereço", "[NFe_RJ_H]\n" + servicos, "{}",
       "Não há endereço do serviço de autorização da NF-e para SP em homologação na tabela de endereços da SEFAZ.",
       false},
      {"sem servidor", "[NFe_SP_H]\n" + servicos, "{}", "Não foi possível conectar ao servidor da SEFAZ.", false},
      {"HTTP 404", "[NFe_SP_H]\nNfeAutorizacao_4.00=" + sefaz_->Url("/SP/desconhecido") + "\n", "{}",
       "O servidor da SEFAZ respondeu com o código HTTP 404.", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A component of its own reads the endpoint table of the case.
    nfe_ = NovoComponente();
    test::PreparaCertificado(*nfe_);
    nfe_->Configuracoes().Certificados().SetDadosPFX("");
    if (!c.ini.empty()) {
      const fs::path ini = raiz.Path() / (std::string(c.nome) + ".ini");
      std::ofstream(ini) << c.ini;
      nfe_->Configuracoes().Arquivos().SetIniServicos(ini.string());
    }
    ScriptedDialogs s;
    Pagina p;
    Gerada(p);
    ASSERT_EQ(p.Estado(), "0110") << s.LastText();
    Cenario(c.cenario);
    vendas::VendaAtual.NFeEnviada = false;
    Click(p.f->SpeedButton3);
    EXPECT_EQ(vendas::VendaAtual.NFeEnviada, c.enviada);
    if (!c.enviada)
      for (const auto& l : Pedidos()) EXPECT_EQ(l.find("autorizacao"), std::string::npos) << l;
    // The message as the page words it; why, in the answer tab.
    EXPECT_EQ(s.LastText(), "Falha no envio da NFe!");
    EXPECT_NE(p.f->MemoResp->Text().find(c.motivo), std::string::npos) << p.f->MemoResp->Text();
    EXPECT_EQ(p.Estado(), "1111");
    EXPECT_TRUE(p.voltar->Enabled());
    EXPECT_FALSE(p.concluir->Enabled());
    VendasWebServiceNFeForm1 = nullptr;
  }
}

TEST_F(PaginaSefaz, ContingencyServiceDownSendsNothing) {
  Cenario(R"({"status": "108"})");
  ScriptedDialogs s;
  Pagina p;
  Gerada(p, true);
  Click(p.f->SpeedButton3);
  EXPECT_EQ(s.LastText(), "Emissão por SVC indisponível!\r\r108 - Servico Paralisado Momentaneamente");
  for (const auto& l : Pedidos()) EXPECT_EQ(l.find("autorizacao"), std::string::npos) << l;
  EXPECT_EQ(nfe_->Configuracoes().Geral().FormaEmissao, dfe::teSVCAN);
}

}  // namespace
}  // namespace quinvo::invoicing
