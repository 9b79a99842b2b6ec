// Two stations on the loopback server editing the same client through the
// registry form, each on its own attachment.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>
#include <string>

#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/clock.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/clients/data/client_store.h"
#include "registries/clients/forms/cad_clientes_form.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {
namespace {

using ui::testing::Click;
using ui::testing::ScriptedDialogs;

// Tells the caller to skip when no server is configured. If the environment says one is required,
// it also records a failure, so that a run without the server cannot pass merely by skipping.
bool SemServidor() {
  if (db::testing::ServerFromEnv()) return false;
  if (db::testing::ServerRequired()) ADD_FAILURE() << "QUINVO_TEST_FB_REQUIRED=1 but QUINVO_TEST_FB_HOST is not set";
  return true;
}

// Both stations live in this one process. What separates them is the connection: the first comes
// from the test database itself, the second is a further attachment to the same database.
class ClientStationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip leaves SetUp at once, with both pointers still null. TearDown runs even then, so it
    // may touch only the globals and not the connections.
    if (SemServidor()) GTEST_SKIP() << "no Firebird server (QUINVO_TEST_FB_HOST unset)";
    banco_ = std::make_unique<tabledata::BancoTeste>(
        std::initializer_list<std::string_view>{"CadClientes", "ClientDocumentLocks", "CadClientesCB", "CadClientesCob",
                                                "CadClientesContatosExt", "CadClientesDtCad", "CadClientesEnt",
                                                "CadClientesHistorico", "CadClientesInfCom", "CadClientesLemb",
                                                "CadClientesPC", "CadClientesStatus", "CadClientesVale",
                                                "CadClientesVendedores", "CadTransportadora", "CadVendedores",
                                                "CadCodPlanoContas", "CadClientesRetPubl"},
        db::testing::FbMode::Server);
    segunda_ = banco_->Banco().Attach();
    DefineHoje([] { return std::string("15/03/2025"); });
  }
  void TearDown() override {
    DefineHoje({});
    UsuarioLogado.clear();
    DefineNomeComputador("");
  }

  db::Connection& Caixa1() { return banco_->Conexao(); }
  db::Connection& Caixa2() { return *segunda_; }
  // The station whose user stores next.
  static void Estacao(const std::string& usuario, const std::string& computador) {
    // User and computer name are global to the process, not part of a form. They must be set
    // before each save that should carry another station's stamp, such as "MARIA (CAIXA2)".
    UsuarioLogado = usuario;
    DefineNomeComputador(computador);
  }
  // Reads through the first station's connection, so a change made by the second is seen only once
  // it is committed. The marker text keeps a missing row apart from an empty value.
  std::string Valor(const std::string& consulta) {
    auto row = sql::First(Caixa1(), consulta);
    return row ? sql::Text((*row)[0]) : std::string("<no row>");
  }
  // Stores one new client through the same routine the application uses and returns the code it
  // was given. The tests rely on it being the only client, as several queries have no WHERE.
  int Ana() {
    DadosCliente d;
    d.Nome = "ANA";
    d.CPF = "123.456.789-09";
    d.UF_NF = "SP";
    d.Endereco_NF = "AV PAULISTA";
    d.Cidade_NF = "SAO PAULO";
    d.Status = "ATIVO";
    return GravaCliente(Caixa1(), d, true, 0, {}).CodCliente;
  }
  // The form is created without an owner, so each one opened here has to be closed with Fecha.
  static TCadClientesForm1* Abre(db::Connection& conn) {
    auto* f = new TCadClientesForm1(nullptr, &conn, [](const std::string&) {});
    f->Show();
    return f;
  }
  static void Fecha(TCadClientesForm1* f) {
    ui::testing::CloseForm(f);
    ui::testing::Drain();
  }

  std::unique_ptr<tabledata::BancoTeste> banco_;
  // Declared after banco_ and therefore destroyed first: the second attachment is gone before the
  // database it points to.
  std::unique_ptr<db::FbConnection> segunda_;
};

TEST_F(ClientStationsTest, ASaveOverAClientAnotherStationChangedIsRefusedNamingWhoAndWhenAndOffersToReload) {
  const int ana = Ana();
  ScriptedDialogs dialogs;
  auto* f1 = Abre(Caixa1());
  auto* f2 = Abre(Caixa2());
  ASSERT_EQ(f1->CodClienteAtual(), ana);
  ASSERT_EQ(f2->CodClienteAtual(), ana);

  // The second station stores first.
  Estacao("MARIA", "CAIXA2");
  {
    // The clock is fixed only inside this block, for the one save whose time must appear in the
    // refusal below.
    ScopedClock relogio(EncodeDateTime(2025, 3, 15, 10, 20, 30));
    ui::testing::Type(f2->Edit2, "loja da maria");
    Click(f2->SpeedButton2);
  }
  ASSERT_EQ(Valor("SELECT Fantasia FROM CadClientes"), "LOJA DA MARIA");

  // The first one, still showing what it loaded, is refused: nothing of its
  // save is stored, not even the history line, and its boxes keep what was
  // typed when the user keeps them.
  Estacao("JOSE", "CAIXA1");
  ui::testing::Type(f1->Edit2, "loja do jose");
  ui::testing::Type(f1->Edit72, "ligou pedindo prazo");
  // The answer has to be scripted before the click that opens the question. Cancel keeps what was
  // typed; the same question without it, further down, accepts the reload.
  dialogs.Question("alterado por MARIA (CAIXA2) em 15/03/2025 10:20:30").Cancel();
  Click(f1->SpeedButton2);
  dialogs.ExpectAllUsed();
  EXPECT_NE(dialogs.LastText().find("Nada foi gravado"), std::string::npos) << dialogs.LastText();
  EXPECT_EQ(Valor("SELECT Fantasia FROM CadClientes"), "LOJA DA MARIA");
  // The typed call note would become a history row, so a count of zero shows that the refusal
  // covers the satellite tables as well as the client row.
  EXPECT_EQ(Valor("SELECT count(*) FROM CadClientesHistorico"), "0");
  EXPECT_EQ(f1->Edit2->Text(), "LOJA DO JOSE");

  // Asked again, the user reloads: the boxes show the other station's change,
  // and a save from there is stored with this station's stamp.
  dialogs.Question("alterado por MARIA (CAIXA2)");
  Click(f1->SpeedButton2);
  dialogs.ExpectAllUsed();
  EXPECT_EQ(f1->Edit2->Text(), "LOJA DA MARIA");
  EXPECT_EQ(Valor("SELECT Fantasia FROM CadClientes"), "LOJA DA MARIA");
  // Three backspaces remove "ANA" before the new name is typed.
  ui::testing::Type(f1->Edit1, std::string(3, '\b') + "ANA PAULA");
  Click(f1->SpeedButton2);
  EXPECT_EQ(Valor("SELECT Nome || '|' || Fantasia || '|' || AlteradoPor FROM CadClientes"),
            "ANA PAULA|LOJA DA MARIA|JOSE (CAIXA1)");
  // A station that stores twice in a row keeps its own stamp.
  ui::testing::Type(f1->Edit70, "COBRAR NA SEXTA");
  Click(f1->SpeedButton2);
  // The stored reminder shows that the second save went through: after its own save the form must
  // hold the new stamp, or it would be refused by its own change.
  EXPECT_EQ(Valor("SELECT DetLembrete FROM CadClientesLemb"), "COBRAR NA SEXTA");

  // The second station, now behind, is refused in its turn.
  Estacao("MARIA", "CAIXA2");
  // This form still holds the stamp of its first save, and the other station has stored twice
  // since then.
  ui::testing::Type(f2->Edit3, "123");
  dialogs.Question("alterado por JOSE (CAIXA1)").Cancel();
  Click(f2->SpeedButton2);
  dialogs.ExpectAllUsed();
  EXPECT_EQ(Valor("SELECT Nome FROM CadClientes"), "ANA PAULA");
  Fecha(f1);
  Fecha(f2);
  dialogs.ExpectAllUsed();
}

TEST_F(ClientStationsTest, ASaveOverAClientAnotherStationDeletedStoresNothingAndSaysSo) {
  Ana();
  ScriptedDialogs dialogs;
  auto* f2 = Abre(Caixa2());
  sql::Run(Caixa1(), "UPDATE CadClientesStatus SET Status = 'INATIVO'");
  // The client is deleted through the other connection while the form still shows it, so the form
  // learns of this only when it saves.
  ExcluiCliente(Caixa1(), f2->CodClienteAtual(), {});
  ui::testing::Type(f2->Edit2, "loja");
  Click(f2->SpeedButton2);
  EXPECT_TRUE(dialogs.Shown("O cadastro deste cliente foi excluído por outra estação depois que foi aberto nesta "
                            "tela. Nada foi gravado."));
  EXPECT_EQ(Valor("SELECT count(*) FROM CadClientes"), "0");
  // The save must not put back a status row either, since it would belong to no client.
  EXPECT_EQ(Valor("SELECT count(*) FROM CadClientesStatus"), "0");
  Fecha(f2);
}

// Four stations register the same new CPF at the same moment, in rounds:
// each round stores one client, which the other three update; the station
// that stored it is the only one told it inserted a row.
TEST_F(ClientStationsTest, StationsRegisteringTheSameNewDocumentAtOnceStoreOneClient) {
  constexpr int kEstacoes = 4;
  std::vector<std::unique_ptr<db::FbConnection>> estacoes;
  // Each thread gets a connection of its own, so the saves compete in the database and not over a
  // shared connection object.
  for (int i = 0; i < kEstacoes; ++i) estacoes.push_back(banco_->Banco().Attach());
  const char* cpfs[] = {"123.456.789-09", "987.654.321-00", "111.444.777-35", "529.982.247-25", "390.533.447-05"};
  for (const char* cpf : cpfs) {
    SCOPED_TRACE(cpf);
    std::atomic<int> prontas{0};
    // Both vectors get their full size before the threads start. Each thread writes only its own
    // element, so no lock is needed, and they are read only after the join.
    std::vector<ClienteGravado> gravados(kEstacoes);
    std::vector<std::string> erros(kEstacoes);
    std::vector<std::thread> threads;
    for (int i = 0; i < kEstacoes; ++i)
      threads.emplace_back([&, i] {
        DadosCliente d;
        d.Nome = "CLIENTE DA ESTACAO " + std::to_string(i + 1);
        d.CPF = cpf;
        d.UF_NF = "SP";
        d.Endereco_NF = "AV PAULISTA";
        d.Cidade_NF = "SAO PAULO";
        d.Status = "ATIVO";
        // Each thread reports that its data is ready and then waits for the other three, so that
        // the saves start as close together as possible. The counter is new in each round.
        ++prontas;
        while (prontas < kEstacoes) std::this_thread::yield();
        // An exception leaving a thread function would end the whole program, so its text is kept
        // and checked after the join.
        try {
          gravados[i] = GravaCliente(*estacoes[i], d, true, 0, {});
        } catch (const std::exception& e) {
          erros[i] = e.what();
        }
      });
    for (auto& t : threads) t.join();
    for (const std::string& e : erros) EXPECT_EQ(e, "");
    EXPECT_EQ(Valor(std::string("SELECT count(*) FROM CadClientes WHERE CPF_CNPJ = '") + cpf + "'"), "1");
    EXPECT_EQ(Valor(std::string("SELECT count(*) FROM CadClientesStatus s JOIN CadClientes c ON c.CodCliente = "
                                "s.CodCliente WHERE c.CPF_CNPJ = '") + cpf + "'"),
              "1");
    int novos = 0;
    for (const ClienteGravado& g : gravados) {
      novos += g.Novo;
      // The stations that only updated must receive the code of the one stored client, not a code
      // of their own.
      EXPECT_EQ(g.CodCliente, gravados[0].CodCliente);
    }
    EXPECT_EQ(novos, 1);
  }
  // Five documents leave five clients in all, so no round stored a stray row under another
  // document.
  EXPECT_EQ(Valor("SELECT count(*) FROM CadClientes"), std::to_string(std::size(cpfs)));
}

}  // namespace
}  // namespace quinvo::registries
