// Deleting products and groups and moving products between groups, on a
// real database; the group deletion guarded by a code mailed to the
// loopback SMTP server.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "core/quelvix/md_qw.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/refused_value.h"
#include "platform/base/testing/test_output.h"
#include "platform/base/text.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/data/exclusao_produtos.h"
#include "products/data/sql_steps.h"
#include "products/forms/cad_produtos_exclusao_form.h"
#include "products/forms/cad_produtos_form.h"
#include "support/mail_accounts.h"

namespace quinvo::products {
namespace {

using namespace quinvo::ui;
using text::Trim;
using ui::testing::ScriptedDialogs;

// These four are keyed by the pair CodGrupo and CodProduto, so moving a product to another group
// has to rewrite their rows. The tables in the two lists below hang on IdProduto, which a move
// leaves alone.
constexpr const char* kCompanheiras[] = {"CadProdutosComp", "CadProdutosFiscal", "CadProdutosItens",
                                         "CadProdutosBaixaExtra"};
// The rows a deletion removes by the product's id, and those it leaves.
constexpr const char* kPorIdExcluidas[] = {"CadProdutosFornec", "CadProdutosFiscalCompras"};
constexpr const char* kPorIdMantidas[] = {"CadProdutosPesoPeca", "CadProdutosDescrDet"};

// Every test starts from the same small stock: groups A and B, products P1 and P2 in A, and
// another P2 in B. Each product has one row in each of the six tables a deletion clears, in the
// two it leaves, and in CadProdutosSKUMP. Expected counts in the tests follow from this, so a
// change to the seed changes them too.
class Exclusao : public md_testing::BancoDoModulo {
 protected:
  // Googletest runs this once per suite, and again for ExclusaoGuardada, which inherits it. The
  // base set-up goes first because the CREATE TABLE needs its database, and the statement expects
  // the table not to exist yet.
  static void SetUpTestSuite() {
    BancoDoModulo::SetUpTestSuite();
    // The piece table of the edition that has it.
    Executa("CREATE TABLE CadProdutosPesoPeca (IdProduto Integer, PesoPeca Double Precision, VolumeEmb Char(12))");
  }
  void SetUp() override {
    // Emptied before each test rather than after, so rows left by a test that stopped halfway
    // cannot reach the next one.
    for (const char* t : {"CadProdutos", "CadGrupos", "TabOpSistemaProd", "CadProdutosSKUMP", "Customizacao",
                          "CadEmail", "Permissoes"})
      Executa(std::string("DELETE FROM ") + t);
    for (const char* t : kCompanheiras) Executa(std::string("DELETE FROM ") + t);
    for (const char* t : kPorIdExcluidas) Executa(std::string("DELETE FROM ") + t);
    for (const char* t : kPorIdMantidas) Executa(std::string("DELETE FROM ") + t);
    // "Não" turns the mailed code off, so the tests of this class delete without it;
    // ExclusaoGuardada switches the same row to "Sim".
    Executa("INSERT INTO Customizacao (CadProdCasasDecQTDE, ExigirValidacaoExcluirGrupo) VALUES (2, 'Não')");
    for (const char* g : {"A", "B"}) Executa(std::string("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('") + g +
                                             "', 'GRUPO " + g + "')");
    // The quantity 7 is what the audit record of a deleted P1 has to show. P2 stands in both
    // groups on purpose: it is the code a transfer from A to B must refuse.
    Produto("A", "P1", 7);
    Produto("A", "P2", 0);
    Produto("B", "P2", 0);
    UsuarioLogado.clear();
  }
  // Reads the first row without checking that there is one, so the product must exist. Tests that
  // delete a product fetch its id beforehand. A leading blank in the code counts in the
  // comparison: " P1" and "P1" give different ids.
  static int Id(const char* g, const char* p) {
    return Le(std::string("SELECT IdProduto FROM CadProdutos WHERE CodGrupo = '") + g + "' AND CodProduto = '" + p +
              "'")
        ->Fields(0)
        ->AsInteger();
  }
  // The insert names no IdProduto; the id is read back through Id() once the row is stored, and
  // the tables keyed by it are filled after that.
  static void Produto(const char* g, const char* p, double qtde) {
    Executa(std::string("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual) VALUES ('") + g + "', '" +
            p + "', 'X', " + std::to_string(qtde) + ")");
    const std::string id = std::to_string(Id(g, p));
    for (const char* t : kCompanheiras)
      Executa(std::string("INSERT INTO ") + t + " (CodGrupo, CodProduto) VALUES ('" + g + "', '" + p + "')");
    for (const char* t : kPorIdExcluidas) Executa(std::string("INSERT INTO ") + t + " (IdProduto) VALUES (" + id + ")");
    for (const char* t : kPorIdMantidas) Executa(std::string("INSERT INTO ") + t + " (IdProduto) VALUES (" + id + ")");
    // The listing starts as VINCULADO, so finding it as PENDENTE later proves that the deletion
    // changed it. The product id doubles as the row's own ID, which keeps the listings of several
    // products apart.
    Executa("INSERT INTO CadProdutosSKUMP (ID, SKU, IDProduto, Status) VALUES (" + id + ", 'S', " + id +
            ", 'VINCULADO')");
  }
  static std::string Saida() {
    const std::string dir = md_testing::TestOutput() + "/screens";
    std::filesystem::create_directories(dir);
    return dir + "/";
  }
  // Counts the companion rows of the whole group but the id-keyed rows of one product. For B, with
  // its single product, that is 4 + 2 = 6; for A as seeded it would be 8 + 2 = 10.
  static int Restos(const std::string& g, int id) {
    int n = 0;
    for (const char* t : kCompanheiras) n += Conta(std::string(t) + " WHERE CodGrupo = '" + g + "'");
    for (const char* t : kPorIdExcluidas) n += Conta(std::string(t) + " WHERE IdProduto = " + std::to_string(id));
    return n;
  }
  // The piece and detailed-description rows of the product, which no
  // deletion touches.
  static int Mantidas(int id) {
    int n = 0;
    for (const char* t : kPorIdMantidas) n += Conta(std::string(t) + " WHERE IdProduto = " + std::to_string(id));
    return n;
  }
};

TEST_F(Exclusao, AProductGoesWithEveryRowItOwnsAndItsListingsReturnToPending) {
  // Taken before the deletion, since afterwards there is no product row to read it from.
  const int id = Id("A", "P1");
  ExcluiProduto({"A", "P1", id});
  EXPECT_EQ(Conta("CadProdutos WHERE IdProduto = " + std::to_string(id)), 0);
  for (const char* t : kCompanheiras) EXPECT_EQ(Conta(std::string(t) + " WHERE CodProduto = 'P1'"), 0) << t;
  for (const char* t : kPorIdExcluidas)
    EXPECT_EQ(Conta(std::string(t) + " WHERE IdProduto = " + std::to_string(id)), 0) << t;
  // One row in each of the two kept tables: the product is gone, yet its piece and description
  // rows remain under the old id.
  EXPECT_EQ(Mantidas(id), 2);
  EXPECT_EQ(Conta("CadProdutosSKUMP WHERE Status = 'PENDENTE' AND IDProduto = " + std::to_string(id)), 1);
  EXPECT_EQ(Conta("CadGrupos WHERE CodGrupo = 'A'"), 1);
  auto log = Le("SELECT CodGrupo, CodProduto, QtdeAtual, Operacao FROM TabOpSistemaProd");
  ASSERT_EQ(log->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(log->Fields(2)->AsFloat(), 7);
  // rfind with position 0 can match at the start alone, so this is a prefix test; whatever follows
  // "em: " is left open.
  EXPECT_EQ(log->Fields(3)->AsString().rfind("SpeedButton4Click - Excluir Produto - Operação em: ", 0), 0u);
  EXPECT_EQ(Conta("CadProdutos WHERE CodProduto = 'P2'"), 2);  // the same code elsewhere stays
}

// In the Quelvix edition a deletion makes the edition's data module when no
// screen holds it (and with it the certificate table), removes the
// certificate rows and frees the module again.
TEST_F(Exclusao, TheQuelvixEditionDeletesTheCertificateRowsAndFreesItsModule) {
  db::testing::TempFolder pasta("quinvo-exclusao-qw");
  std::unique_ptr<TMD_SQLite> sqlite(new TMD_SQLite(nullptr, (pasta.Path() / "trabalho.db3").string()));
  // The global points at an object this test owns. It goes back to null at the end, before the
  // local pointer destroys that object. The locals die in reverse order, so the database object
  // goes before the folder that holds its file.
  MD_SQLite = sqlite.get();
  // This text is what puts the code into the Quelvix edition. It is global, so it is cleared at
  // the end; otherwise the following tests would delete under that edition too.
  TextoCustomizacaoMenu = "Quelvix|";
  // Dropped first so that finding the table after the deletion shows that the deletion itself
  // brought it back.
  if (sql::TemTabela("CadProdutosCert_QW")) Executa("DROP TABLE CadProdutosCert_QW");
  ExcluiProduto({"A", "P1", Id("A", "P1")});
  EXPECT_TRUE(sql::TemTabela("CadProdutosCert_QW"));
  EXPECT_EQ(MD_QW, nullptr);
  // One certificate row in each group: deleting A has to take the first and leave the second,
  // hence 0 rows for A and 1 in total.
  Executa("INSERT INTO CadProdutosCert_QW (CodGrupo, CodProduto) VALUES ('A', 'P2')");
  Executa("INSERT INTO CadProdutosCert_QW (CodGrupo, CodProduto) VALUES ('B', 'P2')");
  ExcluiGrupo("A");
  EXPECT_EQ(Conta("CadProdutosCert_QW WHERE CodGrupo = 'A'"), 0);
  EXPECT_EQ(Conta("CadProdutosCert_QW"), 1);
  EXPECT_EQ(MD_QW, nullptr);
  TextoCustomizacaoMenu.clear();
  MD_SQLite = nullptr;
}

TEST_F(Exclusao, AGroupGoesWithItsProductsAndTheirRowsAndTheAuditNamesTheGroupTwice) {
  // Both ids are read now because the checks on the id-keyed tables need them after the products
  // are gone.
  const int id1 = Id("A", "P1"), id2 = Id("A", "P2");
  ExcluiGrupo("A");
  EXPECT_EQ(Conta("CadGrupos WHERE CodGrupo = 'A'"), 0);
  EXPECT_EQ(Conta("CadProdutos WHERE CodGrupo = 'A'"), 0);
  EXPECT_EQ(Restos("A", id1) + Restos("A", id2), 0);
  // Two products with one row in each of two kept tables: 2 x 2 = 4.
  EXPECT_EQ(Mantidas(id1) + Mantidas(id2), 4);
  EXPECT_EQ(Restos("B", Id("B", "P2")), 6);  // the other group is untouched
  auto log = Le("SELECT CodGrupo, CodProduto, QtdeAtual FROM TabOpSistemaProd");
  // A group deletion writes a single audit record, not one per product. The product column then
  // carries the group code and the quantity is 0, although P1 had 7 in stock.
  ASSERT_EQ(log->RecordCount(), 1);
  EXPECT_EQ(Trim(log->Fields(1)->AsString()), "A");
  EXPECT_DOUBLE_EQ(log->Fields(2)->AsFloat(), 0);
}

TEST_F(Exclusao, ATransferSkipsCodesTheTargetHoldsAndKeepsTheProductKey) {
  const int id1 = Id("A", "P1");
  // P1 is free in B and moves; P2 is taken there and is refused. The refusal does not stop the
  // rest of the list, and the result reports both codes separately.
  auto r = TransfereProdutos({{"A", "P1", id1}, {"A", "P2", Id("A", "P2")}}, "B");
  EXPECT_EQ(r.movidos, std::vector<std::string>{"P1"});
  EXPECT_EQ(r.recusados, std::vector<std::string>{"P2"});
  // The same id under the new group means the product row was updated, not copied and deleted.
  // That is why its CadProdutosFornec row still belongs to it without being touched.
  EXPECT_EQ(Id("B", "P1"), id1);
  for (const char* t : kCompanheiras) EXPECT_EQ(Conta(std::string(t) + " WHERE CodGrupo = 'B' AND CodProduto = 'P1'"), 1);
  EXPECT_EQ(Conta("CadProdutosFornec WHERE IdProduto = " + std::to_string(id1)), 1);
  EXPECT_EQ(MensagemProdutoExistente("P2", "B"),
            "Já existe um produto com código P2 no grupo B\r\r\rO produto P2 não será transferido deste grupo!");
}

// A code the target holds is told at its turn: the products after it in
// the list have not moved yet when the message shows.
TEST_F(Exclusao, ARefusedCodeIsToldAtItsTurnBeforeTheNextProductMoves) {
  // P3 exists in A alone, so it can move, while P2 ahead of it in the list is refused.
  Produto("A", "P3", 0);
  std::vector<int> movidos_ao_avisar;
  const auto r = TransfereProdutos({{"A", "P2", Id("A", "P2")}, {"A", "P3", Id("A", "P3")}}, "B",
                                   [&](const std::string& p) {
                                     EXPECT_EQ(p, "P2");
                                     // Counts P3 in B at the moment of the notice. The expected
                                     // vector {0} checks two things: the callback ran exactly
                                     // once, and P3 had not moved by then.
                                     movidos_ao_avisar.push_back(Conta("CadProdutos WHERE CodGrupo = 'B' AND CodProduto = 'P3'"));
                                   });
  EXPECT_EQ(movidos_ao_avisar, std::vector<int>{0});
  EXPECT_EQ(r.movidos, std::vector<std::string>{"P3"});
}

// The list's "Transferência" goes through the marked rows in the list's
// order, whatever order they were marked in.
TEST_F(Exclusao, TheListTransfersTheMarkedRowsInItsOwnOrder) {
  // With P3 in both groups as well, both marked rows are refused, and the order of the two
  // messages reveals the order in which the rows were worked through.
  Produto("A", "P3", 0);
  Produto("B", "P3", 0);
  ScriptedDialogs s;
  std::unique_ptr<TCadProdutosForm1> lista(new TCadProdutosForm1(nullptr));
  lista->Show();
  db::Query& p = *MD->ZQyCadProdutos;
  ASSERT_EQ(lista->Edit1->Text(), "A");
  for (const char* codigo : {"P3", "P2"}) {  // marked from the bottom up
    // Locate moves the query's cursor, and the mark goes to the row under the cursor, so each mark
    // needs its own Locate first.
    ASSERT_TRUE(p.Locate("CodProduto", db::Value(codigo)));
    lista->DBGrid1->SelectedRows().SetCurrentRowSelected(true);
  }
  // The dialog's script is queued before the click, because the click runs the modal dialog and
  // returns after it has closed.
  s.Modal<TCadProdutosTransfForm1>([](TCadProdutosTransfForm1& d) {
    d.Edit1->SetText("B");
    testing::Click(d.BitBtn1);
  });
  testing::Click(lista->SpeedButton8);
  EXPECT_EQ(s.Texts("message"), (std::vector<std::string>{MensagemProdutoExistente("P2", "B"),
                                                           MensagemProdutoExistente("P3", "B")}));
  // P1, P2 and the added P3: both marked rows were refused, and P1 was not marked.
  EXPECT_EQ(Conta("CadProdutos WHERE CodGrupo = 'A'"), 3);
  s.ExpectAllUsed();
}

// A code is stored as typed, a leading blank included: the list's commands
// work on that product, never on the one whose code lacks the blank.
TEST_F(Exclusao, TheListDeletesAndMovesTheProductWhoseCodeBeginsWithABlank) {
  // A now holds both " P1" and "P1". If the code were trimmed anywhere on the way, the deletion
  // would hit the wrong product or its companion rows.
  Produto("A", " P1", 3);
  const int id = Id("A", " P1");
  ScriptedDialogs s;
  std::unique_ptr<TCadProdutosForm1> lista(new TCadProdutosForm1(nullptr));
  lista->Show();
  db::Query& p = *MD->ZQyCadProdutos;
  ASSERT_TRUE(p.Locate("CodProduto", db::Value(" P1")));
  ASSERT_EQ(p.FieldByName("IdProduto")->AsInteger(), id);
  s.Question("Confirma a Exclusão do Produto?");
  testing::Click(lista->SpeedButton4);
  EXPECT_EQ(Conta("CadProdutos WHERE IdProduto = " + std::to_string(id)), 0);
  for (const char* t : kCompanheiras) {
    EXPECT_EQ(Conta(std::string(t) + " WHERE CodProduto = ' P1'"), 0) << t;
    EXPECT_EQ(Conta(std::string(t) + " WHERE CodGrupo = 'A' AND CodProduto = 'P1'"), 1) << t;
  }
  EXPECT_EQ(Conta("CadProdutos WHERE CodGrupo = 'A' AND CodProduto = 'P1'"), 1);
  // Compared without Trim, because the audit has to name the code with its blank.
  EXPECT_EQ(Le("SELECT CodProduto FROM TabOpSistemaProd")->Fields(0)->AsString(), " P1");

  // Moved to B, it goes with its own rows; "P1" stays in A with its own.
  Produto("A", " P9", 0);
  const int id9 = Id("A", " P9");
  lista->Edit1->SetText("A");
  // " P9" was inserted directly into the database while the list was open, so the list is filled
  // again for group A before Locate looks for the row.
  lista->PreencheLista();
  ASSERT_TRUE(p.Locate("CodProduto", db::Value(" P9")));
  lista->DBGrid1->SelectedRows().SetCurrentRowSelected(true);
  s.Modal<TCadProdutosTransfForm1>([](TCadProdutosTransfForm1& d) {
    d.Edit1->SetText("B");
    testing::Click(d.BitBtn1);
  });
  testing::Click(lista->SpeedButton8);
  EXPECT_EQ(Conta("CadProdutos WHERE CodGrupo = 'B' AND IdProduto = " + std::to_string(id9)), 1);
  for (const char* t : kCompanheiras) {
    EXPECT_EQ(Conta(std::string(t) + " WHERE CodGrupo = 'B' AND CodProduto = ' P9'"), 1) << t;
    EXPECT_EQ(Conta(std::string(t) + " WHERE CodGrupo = 'A' AND CodProduto = 'P1'"), 1) << t;
  }
  s.ExpectAllUsed();
}

TEST_F(Exclusao, TheDeletionCodeStaysInRangeAndTheMailHasNineLines) {
  // The code is drawn anew on each call, so the range is sampled 2000 times. Both ends, 0 and
  // 99998, are allowed, which keeps a code within five digits.
  for (int i = 0; i < 2000; ++i) {
    const int c = NovoCodigoExclusao();
    ASSERT_GE(c, 0);
    ASSERT_LE(c, 99998);
  }
  const std::string corpo = CorpoCodigoExclusao(42);
  EXPECT_EQ(std::count(corpo.begin(), corpo.end(), '\n'), 8);
  // The number stands alone on its line and without padding: 42, not 00042. CodigoRecebido depends
  // on the code being the first digits in the text.
  EXPECT_NE(corpo.find("\r\n42\r\n"), std::string::npos);
}

TEST_F(Exclusao, TheTransferDialogOpensEmptyAndAnEmptyCodeMovesNothing) {
  ScriptedDialogs s;
  std::unique_ptr<TCadProdutosForm1> lista(new TCadProdutosForm1(nullptr));
  lista->Show();
  s.Modal<TCadProdutosTransfForm1>([](TCadProdutosTransfForm1& d) {
    EXPECT_EQ(d.Edit1->Text(), "");
    EXPECT_TRUE(testing::Grab(&d, Saida() + "CadProdutosTransfForm1.png"));
    d.Close();
  });
  testing::Click(lista->SpeedButton8);
  EXPECT_EQ(Conta("CadProdutos WHERE CodGrupo = 'A'"), 2);
  s.ExpectAllUsed();
}

// The target is the code as typed: " B" is no group's code, so leaving the
// box says so and nothing moves.
TEST_F(Exclusao, ATargetCodeWithALeadingBlankIsNoGroupsCode) {
  ScriptedDialogs s;
  std::unique_ptr<TCadProdutosForm1> lista(new TCadProdutosForm1(nullptr));
  lista->Show();
  // P1 is a product B could take, so if " B" were read as "B" the move would go through and the
  // counts below would change.
  ASSERT_TRUE(MD->ZQyCadProdutos->Locate("CodProduto", db::Value("P1")));
  lista->DBGrid1->SelectedRows().SetCurrentRowSelected(true);
  s.Modal<TCadProdutosTransfForm1>([&s](TCadProdutosTransfForm1& d) {
    // The message comes when the box loses the focus, so the box must have it first. A failed
    // ASSERT here leaves just this lambda, not the whole test.
    ASSERT_TRUE(d.Edit1->Focused());
    d.Edit1->SetText(" B");
    d.BitBtn1->SetFocus();  // leaving the box
    EXPECT_EQ(s.LastText(), "Não existe nenhum grupo com este código!");
    d.Close();
  });
  testing::Click(lista->SpeedButton8);
  EXPECT_EQ(Conta("CadProdutos WHERE CodGrupo = 'A'"), 2);
  EXPECT_EQ(Conta("CadProdutos WHERE CodGrupo = 'B'"), 1);
  s.ExpectAllUsed();
}

// ---- the guarded group deletion from the list ----

class ExclusaoGuardada : public Exclusao {
 protected:
  void SetUp() override {
    // Comes first because it deletes and rewrites the Customizacao row that the UPDATE below
    // changes.
    Exclusao::SetUp();
    Executa("UPDATE Customizacao SET ExigirValidacaoExcluirGrupo = 'Sim'");
    // Names under .invalid are reserved and do not resolve, so a mail sent to this relay host
    // fails without leaving the machine.
    setenv("QUINVO_CFG_HOSTSMTPRELAY", "relay.invalid", 1);
    CriaMD_Comum(nullptr);
    // The test server's certificate comes from its own authority; the mail component has to be
    // given that authority to accept the TLS connection.
    MD_Comum->DIZiRare1->CAPem = net::testing::SmtpTestServer::CaPem();
    net::testing::SmtpTestOptions o;
    o.user = "usuario";
    o.password = "s3nha";
    // The folder carries the test's name, so the mails of different tests do not mix.
    o.out = net::testing::MailOutDir(std::string("mail-codigo-") +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    correio_ = o.out;
    smtp_ = std::make_unique<net::testing::SmtpTestServer>(o);
    // Inserted after the server has started, because its port is known from then on. User and
    // password have to agree with the server options above; the password is stored in the form
    // GuardaSenha gives it.
    Executa("INSERT INTO CadEmail (Email, SMTP, Usuario, Senha, PortaSMTP, Autenticacao) VALUES ('loja@exemplo.com.br', "
            "'127.0.0.1', 'usuario', '" + support::GuardaSenha("s3nha") + "', '" + std::to_string(smtp_->port()) +
            "', 'TLS')");
    lista_.reset(new TCadProdutosForm1(nullptr));
    lista_->Show();
  }
  void TearDown() override {
    // The form goes first, while the server and MD_Comum still exist. The server is closed before
    // its folder is copied.
    lista_.reset();
    smtp_.reset();
    // The mailed codes, as test-output/mail-codigo/<test>-<n>.eml.
    const std::filesystem::path codigos = quinvo::test_output::Folder("mail-codigo");
    const std::string teste = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A test that sent no mail may have left no folder, and iterating over a missing one would
    // throw.
    if (std::filesystem::exists(correio_))
      for (const auto& e : std::filesystem::directory_iterator(correio_))
        if (e.path().extension() == ".eml")
          std::filesystem::copy_file(e.path(), codigos / (teste + "-" + e.path().filename().string()),
                        std::filesystem::copy_options::overwrite_existing);
    delete MD_Comum;
    MD_Comum = nullptr;
    unsetenv("QUINVO_CFG_HOSTSMTPRELAY");
  }
  // "Excluir Grupo" up to the mailed code; `depois` runs once it was sent.
  void PedeCodigo(ScriptedDialogs& s, std::function<void()> depois = {}) {
    s.Question("Confirma a Exclusão do Grupo?");
    // Nothing runs here yet: the script is played when the test clicks. `depois` is therefore
    // captured by value, as the parameter is gone by then, while `s` is held by reference and must
    // outlive the click.
    s.Modal<TValidarCodigoForm1>([&s, depois](TValidarCodigoForm1& d) {
      // Three clicks on the same button: with nothing chosen, with a blank recipient, and with
      // valid data. The first two are refused and leave the dialog open, so the third can send.
      testing::Click(d.BitBtn1);
      EXPECT_EQ(s.LastText(), "É necessário selecionar o e-mail para envio e o e-mail para recepção!");
      testing::Pick(d.DBLookupComboBox1, "loja@exemplo.com.br");
      // A recipient of blanks is typed: no address.
      d.Edit1->SetText("   ");
      testing::Click(d.BitBtn1);
      EXPECT_EQ(s.LastText(), "O e-mail para recepção é inválido!");
      d.Edit1->SetText("gerente@exemplo.com.br");
      EXPECT_TRUE(testing::Grab(&d, Saida() + "ValidarCodigoForm1.png"));
      testing::Click(d.BitBtn1);
      // Tests that need no code pass no function, and calling an empty std::function would throw.
      if (depois) depois();
    });
  }
  // Takes the latest mail and returns the first run of digits in its text, or -1 when there is no
  // mail or no digit. Line breaks at the end are stripped first, so they do not upset the count of
  // nine lines.
  int CodigoRecebido() {
    auto m = smtp_->Messages();
    if (m.empty()) return -1;
    std::string texto = m.back()["texts"][0]["text"];
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r')) texto.pop_back();
    EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 8) << texto;  // nine lines
    const size_t p = texto.find_first_of("0123456789");
    return p == std::string::npos ? -1 : std::atoi(texto.c_str() + p);
  }
  std::unique_ptr<net::testing::SmtpTestServer> smtp_;
  std::filesystem::path correio_;  // where the server keeps what it received
  std::unique_ptr<TCadProdutosForm1> lista_;
};

TEST_F(ExclusaoGuardada, TheMailedCodeTypedWithLeadingZerosDeletesTheGroup) {
  ScriptedDialogs s;
  // The code as the mail brought it, typed with five digits.
  int codigo = -1;
  // The answer depends on a code that exists only after sending, so the input and the last
  // question are queued from inside the dialog's script.
  PedeCodigo(s, [&] {
    codigo = CodigoRecebido();
    ASSERT_GE(codigo, 0);
    char digitado[8];
    // A code such as 42 is typed as "00042", which shows that the numbers are compared and not the
    // texts. Five digits and the terminator fit the eight bytes.
    std::snprintf(digitado, sizeof digitado, "%05d", codigo);
    s.Input("Código Validador").Return(digitado);
    s.Question("O Grupo A será excluído.");
  });
  testing::Click(lista_->SpeedButton5);
  EXPECT_GE(codigo, 0);
  EXPECT_LE(codigo, 99998);
  EXPECT_EQ(Conta("CadGrupos WHERE CodGrupo = 'A'"), 0);
  auto m = smtp_->Messages();
  // The send button was clicked three times, yet one mail arrived: the two refused clicks sent
  // nothing.
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0]["headers"]["Subject"], "Código validador");
  EXPECT_EQ(lista_->Edit1->Text(), "B");  // the list shows the first group again
  s.ExpectAllUsed();
}

TEST_F(ExclusaoGuardada, LettersOrAnotherNumberDeleteNothing) {
  ScriptedDialogs s;
  for (const char* letra : {"12A", "\u00e91"}) {  // an accented letter is a letter
    SCOPED_TRACE(letra);
    PedeCodigo(s);
    s.Input("Código Validador").Return(letra);
    testing::Click(lista_->SpeedButton5);
    EXPECT_EQ(s.LastText(), "Código digitado não confere com o código enviado por e-mail!\r\rRepita a operação.");
    EXPECT_EQ(Conta("CadGrupos WHERE CodGrupo = 'A'"), 1);
  }
  // Closing the code dialog ends the deletion without a word.
  s.Question("Confirma a Exclusão do Grupo?");
  s.Modal<TValidarCodigoForm1>([](TValidarCodigoForm1& d) { d.Close(); });
  // The script's log keeps growing, so it is emptied before the click to let the count below cover
  // this attempt alone.
  s.ClearLog();
  testing::Click(lista_->SpeedButton5);
  EXPECT_EQ(s.Texts("message").size(), 1u);  // only the notice before the dialog
  EXPECT_EQ(Conta("CadGrupos WHERE CodGrupo = 'A'"), 1);
  // A sign, a blank or a separator is no whole number: the conversion error.
  for (const char* ruim : {"+1", "1 ", "0.001", ""}) {
    SCOPED_TRACE(ruim);
    PedeCodigo(s);
    s.Input("Código Validador").Return(ruim);
    // Without this the errors of earlier rounds would still be listed, and the comparison expects
    // exactly one.
    s.ClearLog();
    testing::Click(lista_->SpeedButton5);
    EXPECT_EQ(s.Texts("error"), std::vector<std::string>{convert::InvalidValueMessage(
                                    ruim, convert::Expected::Integer, "código") + "."});  // the error box ends it
    EXPECT_EQ(Conta("CadGrupos WHERE CodGrupo = 'A'"), 1);
  }
  s.ExpectAllUsed();
}

// The relay account needs no password of its own: with none registered the
// mail is still tried, and its failure is the sending error.
TEST_F(ExclusaoGuardada, TheRelayAccountIsTriedWithoutARegisteredPassword) {
  Executa("DELETE FROM CadEmail");
  // Replaces the account from SetUp with one that has no Senha and whose SMTP host equals the
  // relay host set there.
  Executa("INSERT INTO CadEmail (Email, SMTP, Usuario, PortaSMTP, Autenticacao) VALUES ('loja@exemplo.com.br', "
          "'relay.invalid', 'usuario', '25', 'None')");
  ScriptedDialogs s;
  s.Question("Confirma a Exclusão do Grupo?");
  s.Modal<TValidarCodigoForm1>([&](TValidarCodigoForm1& d) {
    testing::Pick(d.DBLookupComboBox1, "loja@exemplo.com.br");
    d.Edit1->SetText("gerente@exemplo.com.br");
    testing::Click(d.BitBtn1);
    EXPECT_EQ(s.LastText(), "Falha ao enviar o e-mail com o código validador!");
    d.Close();
  });
  testing::Click(lista_->SpeedButton5);
  // The request to register a password must not have appeared at any point; the sending error is
  // the outcome, and the group stays.
  EXPECT_FALSE(s.Shown("É necessário cadastrar a Senha App Yahoo!\r\rPressione F5 e cadastre a nova senha!"));
  EXPECT_EQ(Conta("CadGrupos WHERE CodGrupo = 'A'"), 1);
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::products
