// The VQ edition's CRM link: closed and silent without its settings, its
// issuer blocking the NF-e and slip issues, the payments mirrored, and its
// password kept sealed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/settings/connection_settings.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "editions/vq/md_vq.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo {
namespace {

namespace fs = std::filesystem;

class VQTest : public ::testing::Test {
 protected:
  void SetUp() override {
    paths::SetRoot(raiz_.Path());
    TextoCustomizacaoMenu = "Velquor|||||";
    crm_ = std::make_unique<db::testing::FbTestDatabase>();
    for (const char* sql :
         {"create table Servicos (EmissorNFe char(1))",
          "create table VendasChaveProtNFe (NumeroVenda integer, ChaveAcesso char(44))",
          "create table CtrlFaturamento (NumeroVenda integer, NumeroCli integer, Emissao date, ValorFat float, "
          "DataPagto date, ValorPagto float, Pago char(1), Historico char(60))"})
      crm_->Connection().ExecuteDirect(sql);
  }
  void TearDown() override {
    FechaMDVQ();
    crm_.reset();
    TextoCustomizacaoMenu.clear();
    paths::ResetRoot();
  }
  void Ajustes(const std::string& linhas) {
    fs::create_directories(ArquivoCRMVQ().parent_path());
    std::ofstream(ArquivoCRMVQ(), std::ios::trunc) << "[FireBird]\n" << linhas;
  }
  std::string AjustesCompletos() {
    return "Database=" + crm_->DatabasePath() + "\nHostName=\nUser_Name=SYSDBA\nPassword=segredo-crm\n";
  }
  void Crm(const std::string& sql) { crm_->Connection().ExecuteDirect(sql); }
  db::testing::TempFolder raiz_{"quinvo-vq"};
  std::unique_ptr<db::testing::FbTestDatabase> crm_;
};

TEST_F(VQTest, WithoutTheSettingsTheLinkStaysSilentAndAConnectionThatFailsShows) {
  ui::testing::ScriptedDialogs dialogs;
  Crm("insert into Servicos (EmissorNFe) values ('R')");
  EXPECT_EQ(EmissorNFeVQ(), std::nullopt);
  EXPECT_EQ(RecusaCRMVQ("NFe"), "");
  FechaMDVQ();
  auto sem = [&](const char* falta) {
    std::istringstream in(AjustesCompletos());
    std::string linha, texto;
    while (std::getline(in, linha))
      if (linha.rfind(falta, 0) != 0) texto += linha + "\n";
    Ajustes(texto);
  };
  // Without "Database" the database is empty: the connection fails in the
  // error box and the callers go on.
  sem("Database");
  ASSERT_TRUE(LeConfigCRMVQ(ArquivoCRMVQ()));
  EXPECT_EQ(LeConfigCRMVQ(ArquivoCRMVQ())->Database, "");
  EXPECT_EQ(RecusaCRMVQ("Boleto"), "");
  ASSERT_NE(MD_VQ, nullptr);
  EXPECT_FALSE(MD_VQ->ZConnection1->Connected());
  EXPECT_EQ(dialogs.Log().size(), 1u);
  FechaMDVQ();
  dialogs.ClearLog();
  // Without its own login the link uses that of the program's database.
  const core::ConfigConexao principal = core::LeConfigConexao();
  sem("User_Name");
  auto c = LeConfigCRMVQ(ArquivoCRMVQ());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->User, principal.user);
  EXPECT_EQ(c->Password, "segredo-crm");
  sem("Password");
  c = LeConfigCRMVQ(ArquivoCRMVQ());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->User, "SYSDBA");
  EXPECT_EQ(c->Password, principal.password);
  // A CRM that cannot be reached: its error in the error box, the link closed.
  Ajustes("Database=" + (raiz_.Path() / "nao-existe.fdb").string() + "\nUser_Name=SYSDBA\nPassword=segredo-crm\n");
  EXPECT_EQ(EmissorNFeVQ(), std::nullopt);
  ASSERT_NE(MD_VQ, nullptr);
  EXPECT_FALSE(MD_VQ->ZConnection1->Connected());
  EXPECT_EQ(dialogs.Log().size(), 1u);
  EXPECT_EQ(dialogs.Log().back().text.find("segredo-crm"), std::string::npos);
  FechaMDVQ();
  dialogs.ClearLog();
  // A file past the cap is not read: the error box says why, the link stays
  // closed and the callers go on.
  Ajustes(AjustesCompletos() + "; " + std::string(kMaxArquivoCRMVQ, 'x') + "\n");
  EXPECT_THROW(LeConfigCRMVQ(ArquivoCRMVQ()), Exception);
  EXPECT_EQ(RecusaCRMVQ("NFe"), "");
  ASSERT_NE(MD_VQ, nullptr);
  EXPECT_FALSE(MD_VQ->ZConnection1->Connected());
  ASSERT_EQ(dialogs.Log().size(), 1u);
  EXPECT_NE(dialogs.Log().back().text.find("passa de 64 KiB e não foi lido"), std::string::npos) << dialogs.Log().back().text;
  EXPECT_EQ(dialogs.Log().back().text.find("segredo-crm"), std::string::npos);
}

TEST_F(VQTest, TheCrmsIssuerBlocksTheIssuesAndItsPasswordIsSealed) {
  ui::testing::ScriptedDialogs dialogs;
  Ajustes(AjustesCompletos());
  struct Caso {
    const char* emissor;  // nullptr: an empty Servicos
    std::string nfe, boleto;
  };
  const Caso casos[] = {{nullptr, "", ""},
                        {"Q", "", ""},
                        {"R", "Não será possível acessar o emissor de NFe do Sistema QUINV!",
                         "Não será possível acessar o emissor de Boleto do Sistema QUINV!"}};
  for (const Caso& c : casos) {
    Crm("delete from Servicos");
    if (c.emissor) Crm(std::string("insert into Servicos (EmissorNFe) values ('") + c.emissor + "')");
    EXPECT_EQ(RecusaCRMVQ("NFe"), c.nfe);
    // After the wizard closes, the next issue connects again.
    FechaMDVQ();
    EXPECT_EQ(RecusaCRMVQ("Boleto"), c.boleto);
    ASSERT_NE(MD_VQ, nullptr);
    EXPECT_TRUE(MD_VQ->ZConnection1->Connected());
  }
  // Another edition never touches the CRM.
  TextoCustomizacaoMenu = "JX|||||";
  EXPECT_EQ(RecusaCRMVQ("NFe"), "");
  std::stringstream lido;
  lido << std::ifstream(ArquivoCRMVQ()).rdbuf();
  EXPECT_EQ(lido.str().find("segredo-crm"), std::string::npos);
  EXPECT_EQ(fs::status(ArquivoCRMVQ()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(LeConfigCRMVQ(ArquivoCRMVQ())->Password, "segredo-crm");
  EXPECT_TRUE(dialogs.Log().empty());
}

TEST_F(VQTest, APaymentMarksTheCrmSalesOpenReceivablesPaid) {
  Ajustes(AjustesCompletos());
  tabledata::BancoTeste principal({"VendasChaveProtNFe"});
  const std::string chave(44, '3');
  principal.Executa("insert into VendasChaveProtNFe (NumeroVenda, ChaveAcesso) values (7, '" + chave + "')");
  Crm("insert into VendasChaveProtNFe (NumeroVenda, ChaveAcesso) values (900, '" + chave + "')");
  Crm("insert into CtrlFaturamento (NumeroVenda, ValorFat, Pago, DataPagto) values (900, 100, 'S', '2026-01-05')");
  Crm("insert into CtrlFaturamento (NumeroVenda, ValorFat, Pago) values (900, 200, 'N')");
  Crm("insert into CtrlFaturamento (NumeroVenda, ValorFat) values (901, 300)");
  // Closed link: nothing.
  EspelhaPagamentoVQ(principal.Conexao(), 7, 200, std::chrono::local_days{std::chrono::year{2026} / 3 / 10});
  new TMD_VQ();
  EspelhaPagamentoVQ(principal.Conexao(), 7, 200, std::chrono::local_days{std::chrono::year{2026} / 3 / 10});
  auto st = crm_->Connection().Prepare(
      "select count(*) from CtrlFaturamento where Pago = 'S' and ValorPagto = 200 and DataPagto = '2026-03-10'");
  st->Execute();
  std::vector<db::Value> r;
  ASSERT_TRUE(st->Fetch(r));
  EXPECT_EQ(r[0].ToInt64(), 1);
  auto outro = crm_->Connection().Prepare(
      "select count(*) from CtrlFaturamento where (NumeroVenda = 901 and Pago is not null) or DataPagto = '2026-01-05' "
      "and ValorPagto is not null");
  outro->Execute();
  ASSERT_TRUE(outro->Fetch(r));
  EXPECT_EQ(r[0].ToInt64(), 0);
  // A slips' return file closes the two queries the mirror used and clears
  // their text; without the module it does nothing.
  ASSERT_FALSE(MD_VQ->ZQuery1->SQL.Text().empty());
  FechaConsultasMDVQ();
  for (db::Query* q : {MD_VQ->ZQuery1, MD_VQ->ZQuery2}) {
    EXPECT_FALSE(q->Active());
    EXPECT_TRUE(q->SQL.Text().empty());
  }
  FechaMDVQ();
  FechaConsultasMDVQ();
}

}  // namespace
}  // namespace quinvo
