#include <gtest/gtest.h>

#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "registries/clients/tests/client_fixture.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {
namespace {

using testing::ClientesTest;

DadosCliente Cliente(const std::string& nome, const std::string& cpf = "123.456.789-09") {
  DadosCliente d;
  d.Nome = nome;
  d.CPF = cpf;
  d.UF_NF = "SP";
  d.Cep_NF = "01310-100";
  d.Endereco_NF = "AV PAULISTA";
  d.Cidade_NF = "SAO PAULO";
  d.Status = "ATIVO";
  d.DtCadastro = "01/01/2020";  // a first store takes today all the same
  return d;
}

// The refusal a new client gets; empty when it was stored.
std::string Recusa(db::Connection& conn, const DadosCliente& d, const Auditoria& auditoria) {
  try {
    GravaCliente(conn, d, true, 0, auditoria);
  } catch (const ClienteRecusado& e) {
    return e.Message();
  }
  return {};
}

TEST_F(ClientesTest, GravarRefusesAClientWithoutNameOrDocument) {
  struct Case {
    const char* nome;
    const char* cpf;
    const char* cnpj;
    const char* uf;
    const char* mensagem;
  } cases[] = {
      {"", "123.456.789-09", "", "SP", "É necessário preencher os dados do cliente!"},
      {"JOSE", "", "", "SP", "É necessário preencher o CPF ou CNPJ!"},
      {"JOSE", "___.___.___-__", "  .   .   /    -  ", "SP", "É necessário preencher o CPF ou CNPJ!"},
      {"FOREIGN LTD", "", "", "EX", "É necessário preencher o CPF ou CNPJ!"},
  };
  for (const auto& c : cases) {
    DadosCliente d = Cliente(c.nome, c.cpf);
    d.CNPJ = c.cnpj;
    d.UF_NF = c.uf;
    EXPECT_EQ(Recusa(Conn(), d, Audit()), c.mensagem);
  }
  EXPECT_EQ(Conta("CadClientes"), 0);
  EXPECT_TRUE(auditoria_.empty());
}

// Only the name and the document stop "Gravar": a client without its state,
// street or town is stored. A date the calendar has not ends the store with
// the converter's own message and leaves nothing of it stored.
TEST_F(ClientesTest, GravarStoresAClientWithoutItsPlaceAndAnImpossibleDateStoresNothing) {
  DadosCliente sem_lugar = Cliente("JOSE");
  sem_lugar.UF_NF = sem_lugar.Endereco_NF = sem_lugar.Cidade_NF = sem_lugar.Cep_NF = "";
  EXPECT_EQ(Recusa(Conn(), sem_lugar, Audit()), "");
  EXPECT_EQ(Conta("CadClientes", "Nome = 'JOSE' AND UF_NF = ''"), 1);
  const int cod = std::stoi(Valor("SELECT CodCliente FROM CadClientes"));
  auditoria_.clear();

  struct Case {
    const char* cadastro;
    const char* primeira;
    const char* data;   // the impossible one
    const char* caixa;  // the box the converter names
  } cases[] = {
      {"31/02/2026", "", "31/02/2026", "Data do Cadastro"},
      {"15/13/2025", "", "15/13/2025", "Data do Cadastro"},
      {"01/01/2024", "29/02/2025", "29/02/2025", "Data da Primeira Compra"},
  };
  for (const auto& c : cases) {
    DadosCliente d = Cliente("JOSE ALTERADO");
    d.DtCadastro = c.cadastro;
    d.DataPrimCompra = c.primeira;
    try {
      GravaCliente(Conn(), d, false, cod, Audit());
      ADD_FAILURE() << c.cadastro << " " << c.primeira << " was stored";
    } catch (const ClienteRecusado& e) {
      ADD_FAILURE() << "refused by the routine: " << e.Message();
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), convert::InvalidValueMessage(c.data, convert::Expected::Date, c.caixa));
    }
  }
  // A voucher counter that is no number is refused by the converter under
  // its own box's name.
  DadosCliente vale = Cliente("JOSE ALTERADO");
  vale.NumVale = "1O";
  try {
    GravaCliente(Conn(), vale, false, cod, Audit());
    ADD_FAILURE() << "a counter 1O was stored";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), convert::InvalidValueMessage("1O", convert::Expected::Integer, "Contador"));
  }
  EXPECT_EQ(Conta("CadClientesVale"), 0);

  // The store that failed left the client as it was.
  EXPECT_EQ(Conta("CadClientes", "Nome = 'JOSE'"), 1);
  EXPECT_EQ(Conta("CadClientesInfCom"), 0);
  EXPECT_EQ(Valor("SELECT DtCadastro FROM CadClientesDtCad"), "15/03/2025");

  // The leap day of a leap year is a date.
  DadosCliente d = Cliente("JOSE");
  d.DtCadastro = "29/02/2024";
  GravaCliente(Conn(), d, false, cod, Audit());
  EXPECT_EQ(Valor("SELECT DtCadastro FROM CadClientesDtCad"), "29/02/2024");
}

TEST_F(ClientesTest, NewClientGetsItsKeyTodayAndStatusAndADuplicateCpfUpdatesThatRow) {
  ClienteGravado a = GravaCliente(Conn(), Cliente("JOSE DA SILVA"), true, 0, Audit());
  EXPECT_TRUE(a.Novo);
  ASSERT_GT(a.CodCliente, 0);
  std::string onde = " WHERE CodCliente = " + std::to_string(a.CodCliente);
  EXPECT_EQ(Valor("SELECT Tipo FROM CadClientes" + onde), "F");
  EXPECT_EQ(Valor("SELECT Cep_NF FROM CadClientes" + onde), "01310100");
  EXPECT_EQ(Valor("SELECT DiaFaturamento FROM CadClientes" + onde), "QUALQUER DIA");
  EXPECT_EQ(Valor("SELECT Status FROM CadClientesStatus" + onde), "ATIVO");
  EXPECT_EQ(Valor("SELECT DtCadastro FROM CadClientesDtCad" + onde), "15/03/2025");
  EXPECT_EQ(auditoria_, std::vector<std::string>{"CADASTRO NOVO - CLIENTE JOSE DA SILVA"});

  // "Novo" again with the same CPF: the stored row takes the form; shown as
  // stored, it keeps its registration date.
  sql::Run(Conn(), "UPDATE CadClientesDtCad SET DtCadastro = ?", {convert::ParseDate("10/01/2024", "")});
  DadosCliente again = Cliente("JOSE DA SILVA FILHO");
  ClienteGravado b = GravaCliente(Conn(), again, true, 0, Audit());
  EXPECT_EQ(b.DtCadastro, "10/01/2024");
  EXPECT_EQ(Valor("SELECT DtCadastro FROM CadClientesDtCad" + onde), "10/01/2024");
  EXPECT_FALSE(b.Novo);
  EXPECT_EQ(b.CodCliente, a.CodCliente);
  EXPECT_EQ(Conta("CadClientes"), 1);
  EXPECT_EQ(Valor("SELECT Nome FROM CadClientes" + onde), "JOSE DA SILVA FILHO");
  EXPECT_EQ(Conta("CadClientesStatus"), 1);
  EXPECT_EQ(Conta("CadClientesDtCad"), 1);
}

TEST_F(ClientesTest, ForeignClientsAreAlwaysInsertedAndTheirCompanionsTakeTheirOwnKey) {
  // Another workstation inserts a client in a transaction of its own that is
  // still open: the generator has moved past it.
  auto outra = db_->Banco().Attach();
  outra->StartTransaction();
  sql::Run(*outra, "INSERT INTO CadClientes (Nome, CPF_CNPJ) VALUES ('OUTRA ESTACAO', '1')");

  DadosCliente d = Cliente("ACME CORP", "");
  d.CNPJ = "12.345.678/0001-95";
  d.UF_NF = "EX";
  ClienteGravado a = GravaCliente(Conn(), d, true, 0, Audit());
  ClienteGravado b = GravaCliente(Conn(), d, true, 0, Audit());
  outra->Commit();
  ASSERT_NE(a.CodCliente, b.CodCliente);
  for (int cod : {a.CodCliente, b.CodCliente}) {
    std::string onde = " WHERE CodCliente = " + std::to_string(cod);
    EXPECT_EQ(Valor("SELECT Nome FROM CadClientes" + onde), "ACME CORP");
    EXPECT_EQ(Valor("SELECT Tipo FROM CadClientes" + onde), "J");
    EXPECT_EQ(Valor("SELECT CPF_CNPJ FROM CadClientes" + onde), "");
    EXPECT_EQ(Conta("CadClientesStatus", "CodCliente = " + std::to_string(cod)), 1);
    EXPECT_EQ(Conta("CadClientesDtCad", "CodCliente = " + std::to_string(cod)), 1);
  }
}

TEST_F(ClientesTest, StoringAgainKeepsOrRemovesTheCompanionRowsAsTheFormSays) {
  int cod = GravaCliente(Conn(), Cliente("MARIA"), true, 0, Audit()).CodCliente;
  std::string onde = "CodCliente = " + std::to_string(cod);
  DadosCliente d = Cliente("MARIA");
  d.DtCadastro = "10/02/2024";
  d.NovoHistorico = "LIGOU";
  d.DataPrimCompra = "05/01/2024";
  d.NumVale = "3";
  d.Lembrete = "CONFERIR";
  d.Cobranca = EnderecoCliente{.UF = "SP", .Cep = "01001-000", .Endereco = "RUA A", .Cidade = "SAO PAULO"};
  d.Entrega = EnderecoCliente{.UF = "RJ", .Cidade = "RIO", .CNPJ = "12.345.678/0001-95"};
  GravaCliente(Conn(), d, false, cod, Audit());
  EXPECT_EQ(Valor("SELECT DtCadastro FROM CadClientesDtCad WHERE " + onde), "10/02/2024");
  EXPECT_EQ(Valor("SELECT Cep FROM CadClientesCob WHERE " + onde), "01001000");
  EXPECT_EQ(Valor("SELECT CPF_CNPJ FROM CadClientesEnt WHERE " + onde), "12.345.678/0001-95");
  EXPECT_EQ(Conta("CadClientesInfCom", onde), 1);
  EXPECT_EQ(Conta("CadClientesVale", onde), 1);
  EXPECT_EQ(Conta("CadClientesLemb", onde), 1);

  // The same history line stored twice stands twice; the memo carries the first.
  d.Historico = Valor("SELECT Historico FROM CadClientesHistorico WHERE " + onde);
  // Billing without CEP, street, number, district and city goes, even with a
  // UF and phones; a delivery page with no UF leaves its row alone.
  d.Cobranca = EnderecoCliente{.UF = "SP", .Complemento = "SALA 2", .fones = {.DDD1 = "11", .Fone1 = "5555"}};
  d.Entrega = EnderecoCliente{};
  d.DataPrimCompra = "__/__/____";
  d.NumVale.clear();
  d.FaturarVale = "A CADA 7 DIAS";  // the choice alone keeps no voucher row
  d.Lembrete.clear();
  auditoria_.clear();
  GravaCliente(Conn(), d, false, cod, Audit());
  EXPECT_EQ(Valor("SELECT Historico FROM CadClientesHistorico WHERE " + onde), "LIGOU\r\nLIGOU");
  EXPECT_EQ(Conta("CadClientesCob", onde), 0);
  EXPECT_EQ(Conta("CadClientesEnt", onde), 1);
  EXPECT_EQ(Conta("CadClientesInfCom", onde), 0);
  EXPECT_EQ(Conta("CadClientesVale", onde), 0);
  EXPECT_EQ(Conta("CadClientesLemb", onde), 0);
  EXPECT_EQ(auditoria_, (std::vector<std::string>{"ALTEROU CADASTRO - CLIENTE MARIA",
                                                  "ALTEROU END. COBRANÇA - CLIENTE MARIA"}));
}

TEST_F(ClientesTest, AFailedStoreLeavesEveryRowAsItWas) {
  int cod = GravaCliente(Conn(), Cliente("ANTES"), true, 0, Audit()).CodCliente;
  DadosCliente d = Cliente("DEPOIS");
  d.Lembrete = "NOVO";
  d.DataPrimCompra = "31/02/2020";  // no such day: the store fails half-way
  EXPECT_ANY_THROW(GravaCliente(Conn(), d, false, cod, Audit()));
  EXPECT_EQ(Valor("SELECT Nome FROM CadClientes WHERE CodCliente = " + std::to_string(cod)), "ANTES");
  EXPECT_EQ(Conta("CadClientesLemb"), 0);
  EXPECT_FALSE(Conn().InTransaction());
}

TEST_F(ClientesTest, OnlyAnInactiveClientIsDeletedAndItKeepsSalespeopleAndWithholding) {
  int ativo = GravaCliente(Conn(), Cliente("ATIVO"), true, 0, Audit()).CodCliente;
  DadosCliente sem = Cliente("SEM STATUS", "987.654.321-00");
  int sem_status = GravaCliente(Conn(), sem, true, 0, Audit()).CodCliente;
  Executa("DELETE FROM CadClientesStatus WHERE CodCliente = " + std::to_string(sem_status));
  for (int cod : {ativo, sem_status}) {
    try {
      ExcluiCliente(Conn(), cod, Audit());
      ADD_FAILURE();
    } catch (const ClienteRecusado& e) {
      EXPECT_EQ(e.Message(), "Não será possível excluir este cliente, pois, é um cliente ATIVO");
    }
  }
  EXPECT_EQ(Conta("CadClientes"), 2);

  DadosCliente d = Cliente("INATIVO SA", "111.444.777-35");
  d.Status = "INATIVO";
  int cod = GravaCliente(Conn(), d, true, 0, Audit()).CodCliente;
  std::string c = std::to_string(cod);
  for (const char* t : {"CadClientesCob", "CadClientesEnt", "CadClientesCB", "CadClientesContatosExt",
                        "CadClientesPC", "CadClientesHistorico", "CadClientesInfCom", "CadClientesVale",
                        "CadClientesLemb", "CadClientesVendedores", "CadClientesRetPubl"})
    Executa(std::string("INSERT INTO ") + t + " (CodCliente) VALUES (" + c + ")");
  auditoria_.clear();
  ExcluiCliente(Conn(), cod, Audit());
  EXPECT_EQ(Conta("CadClientes", "CodCliente = " + c), 0);
  for (const char* t : {"CadClientesCob", "CadClientesEnt", "CadClientesCB", "CadClientesContatosExt",
                        "CadClientesPC", "CadClientesHistorico", "CadClientesInfCom", "CadClientesVale",
                        "CadClientesLemb", "CadClientesStatus", "CadClientesDtCad"})
    EXPECT_EQ(Conta(t, "CodCliente = " + c), 0) << t;
  EXPECT_EQ(Conta("CadClientesVendedores", "CodCliente = " + c), 1);
  EXPECT_EQ(Conta("CadClientesRetPubl", "CodCliente = " + c), 1);
  EXPECT_EQ(auditoria_.size(), 5u);
  EXPECT_EQ(auditoria_.back(), "EXCLUSÃO - CLIENTE INATIVO SA");
  EXPECT_EQ(Conta("CadClientes"), 2);
}

TEST_F(ClientesTest, ExtraContactNeedsNameEmailAndAStoredClient) {
  EXPECT_THROW(GravaContatoExtCliente(Conn(), 1, {.Contato = "ANA"}, Audit()), ClienteRecusado);
  try {
    GravaContatoExtCliente(Conn(), 0, {.Contato = "ANA", .Email = "ana@x.com"}, Audit());
    ADD_FAILURE();
  } catch (const ClienteRecusado& e) {
    EXPECT_EQ(e.Message(), "É necessário cadastrar 1 cliente!");
  }
  int cod = GravaCliente(Conn(), Cliente("CLIENTE"), true, 0, Audit()).CodCliente;
  auditoria_.clear();
  GravaContatoExtCliente(Conn(), cod, {.Contato = "ANA", .Email = "Ana@X.com", .EnviarBL = true}, Audit());
  EXPECT_EQ(Valor("SELECT Email FROM CadClientesContatosExt"), "ana@x.com");
  EXPECT_EQ(Valor("SELECT EnviarBL FROM CadClientesContatosExt"), "S");
  EXPECT_EQ(auditoria_, (std::vector<std::string>{"GRAVOU - CLIENTE CONTATO EXTRA ANA", "Gravar Contato Extra ANA"}));
}

TEST_F(ClientesTest, BankAccountsAndSalespeopleAreListedOnce) {
  int a = GravaCliente(Conn(), Cliente("A"), true, 0, Audit()).CodCliente;
  int b = GravaCliente(Conn(), Cliente("B", "987.654.321-00"), true, 0, Audit()).CodCliente;
  ContaBancaria conta{"BANCO X", "001", "1234-5", "99999-9"};
  EXPECT_THROW(GravaContaBancariaCliente(Conn(), a, {.Banco = "BANCO X"}, Audit()), ClienteRecusado);
  GravaContaBancariaCliente(Conn(), a, conta, Audit());
  try {
    GravaContaBancariaCliente(Conn(), a, conta, Audit());
    ADD_FAILURE();
  } catch (const ClienteRecusado& e) {
    EXPECT_EQ(e.Message(), "Já existe um banco lançado com este esses dados!");
  }
  GravaContaBancariaCliente(Conn(), b, conta, Audit());  // the same account for another client
  EXPECT_EQ(Conta("CadClientesCB"), 2);

  Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (7, 'ANA')");
  auditoria_.clear();
  GravaVendedorCliente(Conn(), a, "ANA", "2,5", Audit());
  GravaVendedorCliente(Conn(), a, "NINGUEM", "1", Audit());  // unknown: nothing
  EXPECT_THROW(GravaVendedorCliente(Conn(), a, "ANA", "3", Audit()), ClienteRecusado);
  EXPECT_EQ(Conta("CadClientesVendedores"), 1);
  EXPECT_EQ(Valor("SELECT Comissao FROM CadClientesVendedores"), "2,5");
  EXPECT_EQ(auditoria_, std::vector<std::string>{"CADASTROU - VENDEDOR ANA"});
}

}  // namespace
}  // namespace quinvo::registries
