/*
 * Drives the consultation forms by clicks against a loopback SEFAZ and a test database, from the
 * query through the answer box to the stored row. The fixture feeds the form through two globals,
 * the component function and the company settings text, and clears both after each test. Audit
 * texts are collected in memory, so the tests can compare them with what was stored. One test
 * updates an existing carrier; the other creates a client and then tries a form with no component.
 */
#include <gtest/gtest.h>

#include "core/system/globals.h"

#include "nfe/testing/sefaz_fixture.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/common/sql_rows.h"
#include "registries/consultation/forms/consulta_cpf_cnpj_form.h"
#include "core/tabledata/testing/test_database.h"

namespace quinvo::registries {
namespace {

using ui::testing::Click;
using ui::testing::ScriptedDialogs;

// The loopback SEFAZ answers every registry query with one firm, "EMPRESA
// TESTE", active, in São Paulo.
class ConsultaFormTest : public nfe::test::SefazBase {
 protected:
  // The database is created once for the suite, with just the two tables these forms write; SetUp
  // empties them between tests.
  static void SetUpTestSuite() {
    SefazBase::SetUpTestSuite();
    db_ = new tabledata::BancoTeste({"CadClientes", "CadTransportadora"});
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
    SefazBase::TearDownTestSuite();
  }
  void SetUp() override {
    SefazBase::SetUp();
    // A skip raised in the base SetUp ends only that function, so this override has to stop by
    // itself before using the component.
    if (IsSkipped()) return;
    db_->Executa("DELETE FROM CadClientes");
    db_->Executa("DELETE FROM CadTransportadora");
    // The function captures this fixture but is stored in a static member, so TearDown must reset
    // it before the fixture is gone.
    TConsultaCPFCNPJForm::ComponenteNFe = [this] { return nfe_.get(); };
    // The company signs with its own certificate (settings field 87 "1"),
    // its password in field 88 and its serial in field 89.
    std::vector<std::string> campos(95);
    // Settings fields are counted from one and the vector from zero: index 86 is field 87.
    campos[86] = "1";
    campos[87] = "s3nh@Cert";
    // The serial is read from the component's own configuration, so the form sets back the
    // certificate the fixture already uses.
    campos[88] = nfe_->Configuracoes().Certificados().NumeroSerie();
    TextoEmpresa.clear();
    for (const auto& c : campos) TextoEmpresa += c + "|";
  }
  void TearDown() override {
    TConsultaCPFCNPJForm::ComponenteNFe = nullptr;
    TextoEmpresa.clear();
  }
  db::Connection& Conn() { return db_->Conexao(); }
  // The first column of the first row as text; "<no row>" keeps a missing row apart from an empty
  // value.
  std::string Valor(const std::string& q) {
    auto r = sql::First(Conn(), q);
    return r ? sql::Text((*r)[0]) : "<no row>";
  }
  // The callback writes to audit_ in the fixture, so it must not be called after the test ends.
  AuditoriaConsulta Audit() {
    return [this](const std::string& op) { audit_.push_back(op); };
  }
  std::vector<std::string> audit_;
  static inline tabledata::BancoTeste* db_ = nullptr;
};

std::vector<std::string> Linhas(ui::TMemo* m) {
  std::vector<std::string> l;
  for (int i = 0; i < m->Lines().Count(); ++i) l.push_back(m->Lines()[i]);
  return l;
}

TEST_F(ConsultaFormTest, AConsultedCarrierIsUpdatedInPlace) {
  db_->Executa(
      "INSERT INTO CadTransportadora (CodTransportadora, Nome, Fantasia, CNPJ, Tipo) VALUES (4, 'VELHA LTDA', "
      "'VELHA', '11.222.333/0001-81', 'J')");
  ScriptedDialogs dialogs;
  // The form checks the document before the UF, so this one carries a document to reach the UF
  // message. The next has a UF and no document.
  auto* sem_uf = new TCadTransportadorasConsultaCPFCNPJForm1(nullptr, Conn(), {"", "11.222.333/0001-81"}, "", Audit());
  sem_uf->Show();
  Click(sem_uf->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher a UF"));
  ui::testing::CloseForm(sem_uf);
  auto* sem_doc = new TCadTransportadorasConsultaCPFCNPJForm1(nullptr, Conn(), {"", ""}, "SP", Audit());
  sem_doc->Show();
  Click(sem_doc->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher o CPF ou CNPJ"));
  ui::testing::CloseForm(sem_doc);

  auto* f = new TCadTransportadorasConsultaCPFCNPJForm1(nullptr, Conn(), {"", "11.222.333/0001-81"}, "SP", Audit());
  f->Show();
  // Nothing has been consulted yet, so there is nothing to copy.
  EXPECT_FALSE(f->SpeedButton2->Enabled());
  EXPECT_TRUE(Linhas(f->Memo1).empty());
  // The shared consultation screen as it opens, before any answer.
  std::filesystem::create_directories(nfe::test::SaidaTestes() / "screens");
  EXPECT_TRUE(
      ui::testing::Grab(f, (nfe::test::SaidaTestes() / "screens" / "ConsultaCPFCNPJForm.png").string()));
  Click(f->SpeedButton1);
  auto uma = Linhas(f->Memo1);
  ASSERT_FALSE(uma.empty());
  EXPECT_EQ(uma.front(), "Nome/Razão Social: EMPRESA TESTE");
  EXPECT_EQ(uma.back(), "** EMPRESA HABILITADA **");
  EXPECT_TRUE(f->SpeedButton2->Enabled());
  // The typed CNPJ has punctuation; the request must carry digits only.
  EXPECT_NE(nfe_->WebServices().ConsultaCadastro.DadosMsg.find("<CNPJ>11222333000181</CNPJ>"), std::string::npos);
  // Field 88 reached the component, which shows that mode "1" took the certificate from the
  // settings.
  EXPECT_EQ(nfe_->Configuracoes().Certificados().Senha(), "s3nh@Cert");
  // A second consultation appends its answer.
  Click(f->SpeedButton1);
  EXPECT_EQ(Linhas(f->Memo1).size(), 2 * uma.size());
  std::filesystem::create_directories(nfe::test::SaidaTestes() / "screens");
  EXPECT_TRUE(ui::testing::Grab(
      f, (nfe::test::SaidaTestes() / "screens" / "CadTransportadorasConsultaCPFCNPJForm1.png").string()));
  // The stored CNPJ matches the typed one with its punctuation, so carrier 4 is updated and no row
  // is inserted.
  Click(f->SpeedButton2);
  EXPECT_EQ(f->CodigoAtualizado(), 4);
  EXPECT_EQ(Valor("SELECT Nome FROM CadTransportadora WHERE CodTransportadora = 4"), "EMPRESA TESTE");
  EXPECT_EQ(Valor("SELECT Fantasia FROM CadTransportadora WHERE CodTransportadora = 4"), "VELHA");  // no trade name
  EXPECT_EQ(Valor("SELECT Cidade FROM CadTransportadora WHERE CodTransportadora = 4"), "SAO PAULO");
  // The audit names the carrier as it was stored before the update, not as the answer calls it.
  EXPECT_EQ(audit_, (std::vector<std::string>{"ALTEROU CADASTRO - TRANSPORTADORA VELHA LTDA"}));
  ui::testing::Drain();
}

// CadClientes is empty here, so the lookup finds no client and the store inserts one.
TEST_F(ConsultaFormTest, AnUnknownClientIsCreatedWithItsDocument) {
  ScriptedDialogs dialogs;
  auto* f = new TCadClientesConsultaCPFCNPJForm1(nullptr, Conn(), {"", "11.222.333/0001-81"}, "SP", Audit());
  f->Show();
  Click(f->SpeedButton1);
  Click(f->SpeedButton2);
  std::filesystem::create_directories(nfe::test::SaidaTestes() / "screens");
  EXPECT_TRUE(ui::testing::Grab(
      f, (nfe::test::SaidaTestes() / "screens" / "CadClientesConsultaCPFCNPJForm1.png").string()));
  // The update has already closed the form; its result is read before the final Drain.
  int cod = f->CodigoAtualizado();
  EXPECT_GT(cod, 0);
  // The document is stored as typed, and a CNPJ gives Tipo "J".
  EXPECT_EQ(Valor("SELECT Nome || '|' || Tipo || '|' || CPF_CNPJ || '|' || CodMunicipio_NF FROM CadClientes WHERE "
                  "CodCliente = " + std::to_string(cod)),
            "EMPRESA TESTE|J|11.222.333/0001-81|3550308");
  EXPECT_EQ(audit_, (std::vector<std::string>{"CADASTRO NOVO - CLIENTE EMPRESA TESTE"}));

  // Without a component nothing is asked.
  TConsultaCPFCNPJForm::ComponenteNFe = nullptr;
  // The function is looked up at the click, so clearing it affects this form. The exception thrown
  // there reaches the user as a dialog.
  auto* g = new TCadClientesConsultaCPFCNPJForm1(nullptr, Conn(), {"", "11.222.333/0001-81"}, "SP", Audit());
  g->Show();
  Click(g->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown("O componente da NF-e não está disponível."));
  EXPECT_FALSE(g->SpeedButton2->Enabled());
  ui::testing::CloseForm(g);
  ui::testing::Drain();
}

}  // namespace
}  // namespace quinvo::registries
