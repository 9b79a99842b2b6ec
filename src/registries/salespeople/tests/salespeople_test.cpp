// The salesperson registry on a real database: new salespeople, the refused
// and the accepted deletion, the transfer of clients, the user link and the
// restriction flag set on closing.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <memory>

#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "core/forms/overlay.h"
#include "core/system/globals.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/text.h"
#include "platform/ui/db/testing/db_helpers.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/salespeople/salespeople.h"

namespace quinvo::registries {
namespace {

using namespace quinvo::ui;
using text::Trim;
using ui::testing::ScriptedDialogs;

using md_testing::TestOutput;

// Every test here starts from the same data: ANA (101, restricted) with clients 1 to 3, and BRUNO
// (102, free) with none. The tests change these rows directly and through the form, so the counts
// they expect are totals of whole tables.
class Vendedores : public md_testing::BancoDoModulo {
 protected:
  void SetUp() override {
    // The tables the tests count are emptied first, so that an expectation such as three
    // salespeople means the two of the set-up plus the one just created.
    for (const char* t : {"CadVendedores", "CadClientesVendedores", "CadClientes", "Permissoes", "TabOpSistema"})
      Executa(std::string("DELETE FROM ") + t);
    // Codes far from the generator's, which gives the new ones.
    Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor, ConsultaCliRestrita) VALUES (101, 'ANA', 'S')");
    Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor, ConsultaCliRestrita) VALUES (102, 'BRUNO', 'N')");
    // All three clients go to ANA. That makes her the salesperson whose deletion is refused and
    // BRUNO the one who prints the notice of an empty list.
    for (int i = 1; i <= 3; ++i) {
      Executa("INSERT INTO CadClientes (CodCliente, Nome, CPF_CNPJ) VALUES (" + std::to_string(i) + ", 'CLIENTE " +
              std::to_string(i) + "', '')");
      Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor) VALUES (" + std::to_string(i) +
              ", 101, 'ANA')");
    }
    // The logged user lives in globals that outlast a test, so both the name and the id are reset
    // here and again in TearDown.
    UsuarioLogado.clear();
    IDPKUsuarioLogado = 0;
    // The fiscal data module, as the start-up creates it, holds the printer.
    comum_ = std::make_unique<TMD_Comum>(nullptr);
  }
  void TearDown() override {
    // The data module goes before its global is emptied. The form deleted next is the last one
    // opened through Abre, so a test that deletes a form itself must open another before it ends.
    comum_.reset();
    MD_Comum = nullptr;
    delete CadVendedoresForm1;
    UsuarioLogado.clear();
    IDPKUsuarioLogado = 0;
  }
  // Besides returning the form, this stores it in CadVendedoresForm1, through which TearDown
  // deletes it. The form is shown without blocking, so the test goes on working with it open.
  TCadVendedoresForm1* Abre() {
    auto* f = new TCadVendedoresForm1(nullptr);
    CadVendedoresForm1 = f;
    f->Show();
    return f;
  }
  // Owned by the fixture; the tests reach its printer through the MD_Comum global.
  std::unique_ptr<TMD_Comum> comum_;
  // Reads the flag from the table instead of the list on screen, which proves that the value was
  // stored. The row is found by name, so the name must be unique in the test's data.
  static std::string Restrita(const char* nome) {
    return Trim(Le(std::string("SELECT ConsultaCliRestrita FROM CadVendedores WHERE Vendedor = '") + nome + "'")
                    ->Fields(0)
                    ->AsString());
  }
};

TEST_F(Vendedores, ANewSalespersonIsRestrictedAndOneWithClientsCannotBeDeleted) {
  ScriptedDialogs s;
  TCadVendedoresForm1* f = Abre();
  // With the name box empty the click only gives the message; the count of 3 further down shows
  // that no row came from it.
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(s.LastText(), "É necessário preencher o nome do vendedor e a comissão!");
  f->Edit1->SetText("CARLA");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(Restrita("CARLA"), "S");
  // The list was loaded again with CARLA in it, 2 + 1 rows, and the name box was emptied for the
  // next entry.
  EXPECT_EQ(MD->ZQuery1->RecordCount(), 3);
  EXPECT_TRUE(f->Edit1->Text().empty());

  ASSERT_TRUE(MD->ZQuery1->Locate("VENDEDOR", db::Value("ANA")));
  // ANA still has three clients, so the refusal comes before any confirmation: no question is
  // scripted for this click.
  EXPECT_TRUE(testing::Click(f->SpeedButton1));
  EXPECT_EQ(s.LastText(),
            "Antes de excluir o vendedor, é necessário transferir a sua lista de clientes para outro vendedor!");
  EXPECT_EQ(Conta("CadVendedores"), 3);
  EXPECT_EQ(Conta("TabOpSistema"), 0);

  // Cancel keeps the salesperson; OK deletes it, and a deletion writes no
  // audit row.
  UsuarioLogado = "MARIA";
  ASSERT_TRUE(MD->ZQuery1->Locate("VENDEDOR", db::Value("CARLA")));
  // The same question is scripted twice. With mrCancel the count stays at 3; the second one, given
  // no answer of its own, is accepted and the count falls to 2.
  s.Question("Confirma a Exclusão do Registro?").Answer(mrCancel);
  EXPECT_TRUE(testing::Click(f->SpeedButton1));
  EXPECT_EQ(Conta("CadVendedores"), 3);
  s.Question("Confirma a Exclusão do Registro?");
  EXPECT_TRUE(testing::Click(f->SpeedButton1));
  EXPECT_EQ(Conta("CadVendedores"), 2);
  EXPECT_EQ(Conta("CadVendedores WHERE Vendedor = 'CARLA'"), 0);
  EXPECT_EQ(Conta("TabOpSistema"), 0);
  QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
  EXPECT_TRUE(testing::Grab(f, TestOutput() + "/screens/CadVendedoresForm1.png"));
  s.ExpectAllUsed();
}

TEST_F(Vendedores, TransferringMovesTheSelectedClientsAndRefusesTheSameSalesperson) {
  ScriptedDialogs s;
  TCadVendedoresForm1* f = Abre();
  ASSERT_TRUE(MD->ZQuery1->Locate("VENDEDOR", db::Value("ANA")));
  // The handler is registered before the click that opens the dialog and runs while that click is
  // still waiting for the dialog to close. The refusals are provoked in order: no client marked,
  // no salesperson picked, the same salesperson picked.
  s.Modal<TCadVendedoresListaCliForm1>([&](TCadVendedoresListaCliForm1& d) {
    EXPECT_EQ(MD->ZQuery2->RecordCount(), 3);
    EXPECT_TRUE(testing::Click(d.SpeedButton1));
    EXPECT_EQ(s.LastText(), "É necessário selecionar ao menos 1 cliente na grade!");
    // "Selecionar todos os clientes" marks the three rows and keeps the current one.
    MD->ZQuery2->Locate("Nome", db::Value("CLIENTE 2"));
    EXPECT_TRUE(testing::Click(d.CheckBox1));
    EXPECT_EQ(d.DBGrid1->SelectedRows().Count(), 3);
    EXPECT_EQ(Trim(MD->ZQuery2->FieldByName("Nome")->AsString()), "CLIENTE 2");
    // The second click on the box takes the marks away again, from 3 to 0, so the two rows marked
    // next are the whole selection.
    EXPECT_TRUE(testing::Click(d.CheckBox1));
    EXPECT_EQ(d.DBGrid1->SelectedRows().Count(), 0);
    // Rows 0 and 2 are CLIENTE 1 and CLIENTE 3, which leaves CLIENTE 2 as the one that must stay
    // with ANA.
    EXPECT_TRUE(testing::SelectRows(d.DBGrid1, {0, 2}));
    EXPECT_TRUE(testing::Click(d.SpeedButton1));
    EXPECT_EQ(s.LastText(), "É necessário selecionar 1 vendedor!");
    EXPECT_TRUE(testing::Pick(d.DBLookupComboBox1, "ANA"));
    EXPECT_TRUE(testing::Click(d.SpeedButton1));
    EXPECT_EQ(s.LastText(), "O vendedor selecionado não pode ser o mesmo que o vendedor que deixará de ter os clientes!");
    EXPECT_TRUE(testing::Pick(d.DBLookupComboBox1, "BRUNO"));
    QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
    EXPECT_TRUE(testing::Grab(&d, TestOutput() + "/screens/CadVendedoresListaCliForm1.png"));
    EXPECT_TRUE(testing::Click(d.SpeedButton1));
    EXPECT_EQ(MD->ZQuery2->RecordCount(), 1);  // only CLIENTE 2 is left with ANA
    EXPECT_EQ(Trim(MD->ZQuery2->FieldByName("Nome")->AsString()), "CLIENTE 2");
    testing::Click(d.PanelClose);
  });
  EXPECT_TRUE(testing::Click(f->SpeedButton4));
  // The link table keeps the salesperson's name beside the code, so a transfer has to change both;
  // the count covers only rows where the two agree on BRUNO.
  EXPECT_EQ(Conta("CadClientesVendedores WHERE CodVendedor = 102 and Vendedor = 'BRUNO'"), 2);
  s.ExpectAllUsed();
}

TEST_F(Vendedores, ClosingSetsTheRestrictionOfTheLoggedUserByTheLoginRule) {
  ScriptedDialogs s;
  Executa("INSERT INTO Permissoes (Usuario, Senha) VALUES ('JOSE', 'x')");
  Executa("INSERT INTO Permissoes (Usuario, Senha) VALUES ('MARIA', 'x')");
  // The id is generated by the database, so it is read back instead of assumed. The link to a
  // salesperson is made by this id, not by the user's name.
  const int idpk = Le("SELECT IDPK FROM Permissoes WHERE Usuario = 'JOSE'")->Fields(0)->AsInteger();
  UsuarioLogado = "JOSE";
  IDPKUsuarioLogado = idpk;

  // Not linked to any salesperson: restricted once the registry closes.
  ConsultaRestritaUsuario = 0;
  // The flag was set to 0 just before, so the true value after Close can only come from closing
  // the registry.
  TCadVendedoresForm1* f = Abre();
  f->Close();
  EXPECT_TRUE(ConsultaRestritaUsuario);
  delete f;

  // Linked to ANA ("S"), then ANA made free.
  f = Abre();
  ASSERT_TRUE(MD->ZQuery1->Locate("VENDEDOR", db::Value("ANA")));
  s.Modal<TCadVendedoresAssocUsuForm1>([](TCadVendedoresAssocUsuForm1& d) {
    EXPECT_TRUE(testing::Pick(d.DBLookupComboBox1, "JOSE"));
    // The wheel over the focused box moves the choice one row and back.
    ASSERT_TRUE(testing::FocusTo(d.DBLookupComboBox1));
    // One step of the wheel goes from JOSE to the next user, MARIA, and the opposite step returns,
    // so JOSE is the user that the button then stores.
    testing::Wheel(d.DBLookupComboBox1, -1);
    EXPECT_EQ(d.DBLookupComboBox1->Text(), "MARIA");
    testing::Wheel(d.DBLookupComboBox1, 1);
    EXPECT_EQ(d.DBLookupComboBox1->Text(), "JOSE");
    QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
    EXPECT_TRUE(testing::Grab(&d, TestOutput() + "/screens/CadVendedoresAssocUsuForm1.png"));
    EXPECT_TRUE(testing::Click(d.SpeedButton3));
  });
  EXPECT_TRUE(testing::Click(f->SpeedButton3));
  EXPECT_EQ(Trim(MD->ZQuery1->FieldByName("USUARIO")->AsString()), "JOSE");
  f->Close();
  // Restricted is also the result for a user without a link, so this alone does not show that the
  // link is used. The change to false below, once ANA is free, does.
  EXPECT_TRUE(ConsultaRestritaUsuario);
  delete f;

  f = Abre();
  ASSERT_TRUE(MD->ZQuery1->Locate("VENDEDOR", db::Value("ANA")));
  s.Modal<TCadVendedoresRestricaoForm1>([](TCadVendedoresRestricaoForm1& d) {
    // The second option is the free one: it stores "N" for the salesperson selected in the
    // registry's list.
    EXPECT_TRUE(testing::Click(d.RadioButton2));
    QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
    EXPECT_TRUE(testing::Grab(&d, TestOutput() + "/screens/CadVendedoresRestricaoForm1.png"));
    EXPECT_TRUE(testing::Click(d.SpeedButton3));
  });
  EXPECT_TRUE(testing::Click(f->SpeedButton5));
  EXPECT_EQ(Restrita("ANA"), "N");
  f->Close();
  EXPECT_FALSE(ConsultaRestritaUsuario);

  // Linked to two salespeople: the first by name decides (ANA "N" before ZECA "S").
  Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor, ConsultaCliRestrita, IDPKPermissoes) VALUES (103, "
          "'ZECA', 'S', " + std::to_string(idpk) + ")");
  // The function is called directly, without closing the registry, because the rows were changed
  // in the table behind the form.
  EXPECT_FALSE(ConsultaRestritaDoUsuario());
  // Renamed to AAA, salesperson 103 now sorts before ANA and its "S" decides. Its code is still
  // the higher one, so the order is by name and not by code.
  Executa("UPDATE CadVendedores SET Vendedor = 'AAA' WHERE CodVendedor = 103");
  EXPECT_TRUE(ConsultaRestritaDoUsuario());

  // Nobody logged in: no salesperson is linked to the empty user, restricted.
  UsuarioLogado.clear();
  IDPKUsuarioLogado = 0;
  ConsultaRestritaUsuario = 0;
  EXPECT_TRUE(ConsultaRestritaDoUsuario());
  s.ExpectAllUsed();
}

// The main window lays its overlay when it opens the registry; each dialog of
// the registry lays its own over the registry and the main one stays.
TEST_F(Vendedores, TheDialogsLayTheirOwnOverlayOverTheRegistryAndOpenWithAnEmptyList) {
  ScriptedDialogs s;
  // Both the links and the salespeople of the set-up go, so that the dialogs open with no current
  // row to read.
  Executa("DELETE FROM CadClientesVendedores");
  Executa("DELETE FROM CadVendedores");
  core::MostraTransparencia(0, 0, 600, 800);
  // The main overlay is remembered by its pointer, so the later checks prove that the same one
  // stayed and not merely that some overlay exists.
  ui::TForm* principal = core::TransparenciaForm1;
  ASSERT_NE(principal, nullptr);
  TCadVendedoresForm1* f = Abre();
  ASSERT_TRUE(MD->ZQuery1->IsEmpty());
  // Counts the dialogs that really opened; the checks inside a handler would say nothing if its
  // dialog never came up.
  int vistos = 0;
  // Runs inside each open dialog: the second overlay must exist and cover the registry's size. It
  // closes the dialog at the end so that the click that opened it can return.
  auto confere = [&](ui::TForm& d) {
    ++vistos;
    ASSERT_NE(core::Transparencia1Form1, nullptr) << d.Name();
    EXPECT_EQ(core::Transparencia1Form1->Width(), f->Width()) << d.Name();
    EXPECT_EQ(core::Transparencia1Form1->Height(), f->Height()) << d.Name();
    EXPECT_EQ(core::Transparencia1Form1->AlphaBlendValue(), 90) << d.Name();
    EXPECT_EQ(core::TransparenciaForm1, principal) << d.Name();
    testing::CloseForm(&d);
  };
  // With no salesperson listed the three dialogs open all the same.
  s.Modal<TCadVendedoresAssocUsuForm1>([&](TCadVendedoresAssocUsuForm1& d) { confere(d); });
  EXPECT_TRUE(testing::Click(f->SpeedButton3));
  s.Modal<TCadVendedoresListaCliForm1>([&](TCadVendedoresListaCliForm1& d) { confere(d); });
  EXPECT_TRUE(testing::Click(f->SpeedButton4));
  s.Modal<TCadVendedoresRestricaoForm1>([&](TCadVendedoresRestricaoForm1& d) { confere(d); });
  EXPECT_TRUE(testing::Click(f->SpeedButton5));
  // "Imprimir" needs a salesperson in the list.
  EXPECT_TRUE(testing::Click(f->SpeedButton2));
  // Still 3 after the click on the print button, so the print menu did not open for the empty
  // list.
  EXPECT_EQ(vistos, 3);
  Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor, ConsultaCliRestrita) VALUES (101, 'ANA', 'S')");
  // ANA was inserted straight into the table, so the open list does not hold her until it is
  // loaded again.
  f->CarregaLista();
  MD_Comum->RDprint1->Saida = [](const report::TRDprint&) {};
  s.Modal<TCadVendedoresMenuImpForm1>([&](TCadVendedoresMenuImpForm1& d) { confere(d); });
  EXPECT_TRUE(testing::Click(f->SpeedButton2));
  EXPECT_EQ(vistos, 4);
  // Closing a dialog removes the overlay it laid, while the main one stays until the test releases
  // it at the end.
  EXPECT_EQ(core::Transparencia1Form1, nullptr);
  EXPECT_EQ(core::TransparenciaForm1, principal);
  s.ExpectAllUsed();
  f->Close();
  core::LiberaTransparencia();
}

// The lines of one page of the plain text.
std::vector<std::string> Linhas(const std::string& pagina) {
  // An empty line inside the page stays as an entry, so index n is row n + 1. A final line break
  // adds no entry: "a\nb\n" gives 2 lines.
  std::vector<std::string> out;
  std::istringstream in(pagina);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Splits the text at form feeds. It starts with one page, so a text without any form feed is still
// one page, and "A\fB" gives two.
std::vector<std::string> Paginas(const std::string& texto) {
  std::vector<std::string> out(1);
  for (char c : texto) {
    if (c == '\f') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

TEST_F(Vendedores, SeventyClientsRunOntoASecondPageThatStartsWithTheColumnTitles) {
  ScriptedDialogs s;
  // Clients 4 to 70 join the three of the set-up. Five heading rows and 65 clients fill the 70
  // lines of the first page, and the other 5 clients go to the second.
  for (int i = 4; i <= 70; ++i) {
    Executa("INSERT INTO CadClientes (CodCliente, Nome, CPF_CNPJ, DDD1_NF, Fone1_NF) VALUES (" + std::to_string(i) +
            ", 'CLIENTE " + std::to_string(i) + "', '', '11', '5555" + std::to_string(1000 + i) + "')");
    Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor) VALUES (" + std::to_string(i) +
            ", 101, 'ANA')");
  }
  Executa("INSERT INTO CadClientesContatosExt (CodCliente, Contato) VALUES (4, 'PEDRO')");
  // The phone goes out whole from column 74.
  Executa("UPDATE CadClientes SET DDD1_NF = '011', Fone1_NF = '5555123456' WHERE CodCliente = 1");
  TCadVendedoresForm1* f = Abre();
  ASSERT_TRUE(MD->ZQuery1->Locate("VENDEDOR", db::Value("ANA")));
  std::string texto;
  // Each print replaces the text, so the checks after the second print see that one alone.
  MD_Comum->RDprint1->Saida = [&](const report::TRDprint& rd) { texto = rd.TextoPlano(); };
  s.Modal<TCadVendedoresMenuImpForm1>([](TCadVendedoresMenuImpForm1& m) {
    EXPECT_TRUE(testing::Click(m.RadioButton1));
    QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
    EXPECT_TRUE(testing::Grab(&m, TestOutput() + "/screens/CadVendedoresMenuImpForm1.png"));
    EXPECT_TRUE(testing::Click(m.SpeedButton1));
  });
  EXPECT_TRUE(testing::Click(f->SpeedButton2));
  std::vector<std::string> paginas = Paginas(texto);
  ASSERT_EQ(paginas.size(), 2u);
  std::vector<std::string> p1 = Linhas(paginas[0]), p2 = Linhas(paginas[1]);
  ASSERT_EQ(p1.size(), 70u);  // 65 clients on rows 6 to 70
  EXPECT_EQ(p1[1], "Vendedor: ANA");
  EXPECT_EQ(p1[3].substr(16, 7), "Cliente");
  EXPECT_EQ(p1[5].substr(0, 9), "CLIENTE 1");
  // Counted from index 67, the area code and its padding take five places and the bar one, so the
  // phone starts at index 73, which is column 74.
  EXPECT_EQ(p1[5].substr(67), "011  |5555123456");
  EXPECT_EQ(p2[0].substr(16, 7), "Cliente");  // the titles open the second page
  ASSERT_EQ(p2.size(), 7u);                   // titles, rule and 5 clients
  for (const auto& l : p1) EXPECT_LE(l.size(), 84u);
  // CLIENTE 4 is the fourth client, at index 5 + 3. Sorted as text, CLIENTE 10 would have come
  // before it.
  EXPECT_EQ(p1[8].substr(38, 6), "|PEDRO");  // CLIENTE 4's first extra contact

  // Every salesperson: BRUNO without clients gets the notice.
  s.Modal<TCadVendedoresMenuImpForm1>([](TCadVendedoresMenuImpForm1& m) {
    EXPECT_TRUE(testing::Click(m.RadioButton2));
    EXPECT_TRUE(testing::Click(m.SpeedButton1));
  });
  EXPECT_TRUE(testing::Click(f->SpeedButton2));
  EXPECT_NE(texto.find("Vendedor: BRUNO"), std::string::npos);
  // The printer's character set has no accents: "à" goes out as "a".
  EXPECT_NE(texto.find("Nenhum cliente associado a este vendedor"), std::string::npos);
  const std::filesystem::path pasta = std::filesystem::path(TestOutput()) / "registries";
  std::filesystem::create_directories(pasta);
  MD_Comum->RDprint1->gerarTXT((pasta / "VendedorClientes.txt").string());
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::registries
