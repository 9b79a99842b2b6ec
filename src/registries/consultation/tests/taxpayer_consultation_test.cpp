/*
 * Checks the two halves of the consultation without any form: the text lines made from a record,
 * and the copying of a record into clients, carriers and suppliers. One sample record feeds the
 * tests, which change only the fields that matter to them. The store tests run on a real database
 * and compare three things: the code returned, the columns written and the audit. Refused stores
 * are provoked with an overlong number, to show that the audit row is undone together with the
 * update.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/audit/audit_log.h"
#include "registries/consultation/data/taxpayer_consultation.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

// A complete record with deliberate blanks: the number is padded so that trimming shows (" 1000 "
// becomes "1000"), and the complement holds only spaces. The dates and the situation code are left
// for the tests to set.
nfe::TInfCadCollectionItem Registro() {
  nfe::TInfCadCollectionItem r;
  r.xNome = "EMPRESA CONSULTADA LTDA";
  r.xFant = "CONSULTADA";
  r.IE = "110042490114";
  r.UF = "SP";
  r.CEP = "01310100";
  r.xLgr = "AVENIDA PAULISTA";
  r.nro = " 1000 ";
  r.xCpl = "  ";
  r.xBairro = "BELA VISTA";
  r.xMun = "SAO PAULO";
  r.cMun = 3550308;
  return r;
}

// True when a line starts with the prefix; rfind from position 0 can match nowhere but at the
// start.
bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Covers the optional lines: blank fields and empty dates give none, and the situation line
// depends on cSit.
TEST(ConsultaCadastro, AClosedFirmShowsItsClosingDateAndNoEmptyDate) {
  nfe::TInfCadCollectionItem r = Registro();
  r.cSit = 0;
  r.dBaixa = EncodeDateTime(2024, 5, 10);
  // 30/12/1899 is the zero day of the old day count and is dropped after formatting. dUltSit,
  // never set here, takes the other path and is dropped as a default value.
  r.dIniAtiv = EncodeDateTime(1899, 12, 30);
  auto lines = LinhasConsultaCadastro(r, "Consulta cadastro com uma ocorrência");
  EXPECT_EQ(lines.front(), "Nome/Razão Social: EMPRESA CONSULTADA LTDA");
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), "Endereço: AVENIDA PAULISTA, 1000") != lines.end());
  EXPECT_FALSE(Has(lines, "Complemento: "));  // blank complement left out
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), "Data da Baixa: 10/05/2024") != lines.end());
  EXPECT_FALSE(Has(lines, "Data do Início das Atividades: "));
  EXPECT_FALSE(Has(lines, "Data da Última Atualização: "));
  for (const auto& l : lines) EXPECT_EQ(l.find("30/12/1899"), std::string::npos) << l;
  EXPECT_EQ(lines.back(), "** EMPRESA NÃO HABILITADA **");
  // An empty line separates the data from the situation line, so it sits second from the end.
  EXPECT_EQ(lines[lines.size() - 2], "");

  // Zero means not enabled and a value above zero means enabled; a negative one matches neither
  // branch.
  r.cSit = 1;
  EXPECT_EQ(LinhasConsultaCadastro(r, "").back(), "** EMPRESA HABILITADA **");
  r.cSit = -1;  // an unknown situation: no situation line after the empty one
  EXPECT_EQ(LinhasConsultaCadastro(r, "").back(), "");
  // A name of spaces counts as no name, so the reason becomes the only line.
  r.xNome = "  ";
  EXPECT_EQ(LinhasConsultaCadastro(r, "Rejeição: CNPJ não cadastrado"),
            std::vector<std::string>{"Rejeição: CNPJ não cadastrado"});
}

// TabOpSistema is included because the audit rows land there; the row counts in the tests rely on
// the tables starting empty.
struct ConsultationTest : testing::RegistryTest<ConsultationTest> {
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"CadClientes", "CadTransportadora", "CadFornecedores", "TabOpSistema"});
  }
  static std::vector<std::string> Tables() {
    return {"CadClientes", "CadTransportadora", "CadFornecedores", "TabOpSistema"};
  }
};

TEST_F(ConsultationTest, AnUpdateCopiesTheAnswerIntoTheClientOrCarrier) {
  std::vector<std::string> audit;
  // Each audit text goes both to the vector and to the database. The vector keeps it after a
  // rollback and the table does not, which tells an audit that was undone from one never called.
  auto log = [&](const std::string& op) {
    audit.push_back(op);
    GravaLogOperacao("Cadastro de Transportadoras", op, "ADMIN", "PC1");
  };
  Exec("INSERT INTO CadClientes (Nome, CPF_CNPJ, Tipo) VALUES ('NOME ANTIGO', '12.345.678/0001-95', 'J')");
  int cod = AtualizaClienteConsultado(Conn(), {.CNPJ = "12.345.678/0001-95"}, Registro(), log);
  EXPECT_EQ(audit, std::vector<std::string>{"ALTEROU CADASTRO - CLIENTE NOME ANTIGO"});
  std::string onde = " FROM CadClientes WHERE CodCliente = " + std::to_string(cod);
  EXPECT_EQ(Value("SELECT Nome" + onde), "EMPRESA CONSULTADA LTDA");
  EXPECT_EQ(Value("SELECT Numero_NF" + onde), "1000");
  EXPECT_EQ(Value("SELECT CodMunicipio_NF" + onde), "3550308");
  // The matching row was updated; no second client was inserted.
  EXPECT_EQ(Count("CadClientes"), 1);

  // A document not registered yet: a new client with it and its Tipo.
  audit.clear();
  // With the CNPJ left empty the CPF is used: it goes into the same CPF_CNPJ column, and Tipo
  // becomes "F".
  int novo = AtualizaClienteConsultado(Conn(), {.CPF = "123.456.789-09"}, Registro(), log);
  EXPECT_NE(novo, cod);
  EXPECT_EQ(audit, std::vector<std::string>{"CADASTRO NOVO - CLIENTE EMPRESA CONSULTADA LTDA"});
  EXPECT_EQ(Value("SELECT Tipo FROM CadClientes WHERE CodCliente = " + std::to_string(novo)), "F");

  // The client with this CNPJ does not count here, since the lookup is in the carrier table, which
  // is still empty. The audit vector is not cleared, so the check below takes its last entry.
  int t = AtualizaTransportadoraConsultada(Conn(), {.CNPJ = "12.345.678/0001-95"}, Registro(), log);
  std::string ot = " FROM CadTransportadora WHERE CodTransportadora = " + std::to_string(t);
  EXPECT_EQ(Value("SELECT CNPJ" + ot), "12.345.678/0001-95");
  EXPECT_EQ(Value("SELECT Estado" + ot), "SP");
  // Carriers store the municipality code as text, clients as a number.
  EXPECT_EQ(Value("SELECT CodMunicipio" + ot), "3550308");
  EXPECT_EQ(audit.back(), "CADASTRO NOVO - TRANSPORTADORA EMPRESA CONSULTADA LTDA");

  // A carrier number longer than its column is refused whole, not cut: the
  // carrier keeps its data and its audit row goes back with the store.
  audit.clear();
  nfe::TInfCadCollectionItem longo = Registro();
  longo.xNome = "OUTRO NOME";
  // Nine characters. The client's number is cut to 8, but a carrier's limit of 0 means no cut, so
  // the whole value reaches the database.
  longo.nro = "123456789";
  EXPECT_ANY_THROW(AtualizaTransportadoraConsultada(Conn(), {.CNPJ = "12.345.678/0001-95"}, longo, log));
  EXPECT_EQ(Value("SELECT Nome" + ot), "EMPRESA CONSULTADA LTDA");
  EXPECT_EQ(Value("SELECT Numero" + ot), "1000");
  // The audit ran before the update in the same transaction, so its row is gone after the refusal.
  EXPECT_EQ(Count("TabOpSistema", "Operacao = 'ALTEROU CADASTRO - TRANSPORTADORA EMPRESA CONSULTADA LTDA'"), 0);
  // Three rows remain: the client's update, the client's insert and the carrier's insert.
  EXPECT_EQ(Count("TabOpSistema"), 3);
}

// A supplier already registered keeps every column but the name, trade name,
// IE, UF, CEP and address; an unknown CPF makes a new person supplier.
TEST_F(ConsultationTest, AnUpdateOfASupplierWritesOnlyItsNameRegistrationAndAddress) {
  std::vector<std::string> audit;
  // The audit row as the supplier registry writes it.
  auto log = [&](const std::string& op) {
    audit.push_back(op);
    GravaLogOperacao("Cadastro de Fornecedores", op, "ADMIN", "PC1");
  };
  // Phone, notes and supplier type are filled to show that they survive. 'LOJA 2' is there to be
  // overwritten: a blank complement in the answer empties the column.
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, CNPJ, Tipo, Fone1, Observacoes, TipoFornec, Complemento) "
       "VALUES (7, 'FORNECEDOR ANTIGO', '12.345.678/0001-95', 'J', '33334444', 'PAGA EM DIA', 'INSUMOS', 'LOJA 2')");
  nfe::TInfCadCollectionItem r = Registro();
  // Sixty characters against a supplier limit of 54 for the trade name, so the stored value is cut
  // to 54.
  r.xFant = std::string(60, 'F');
  EXPECT_EQ(AtualizaFornecedorConsultado(Conn(), {.CNPJ = "12.345.678/0001-95"}, r, log), 7);
  EXPECT_EQ(audit, std::vector<std::string>{"ALTEROU CADASTRO - FORNECEDOR FORNECEDOR ANTIGO"});
  const std::string onde = " FROM CadFornecedores WHERE CodFornecedor = 7";
  const std::pair<const char*, std::string> esperado[] = {
      {"Nome", "EMPRESA CONSULTADA LTDA"}, {"Fantasia", std::string(54, 'F')}, {"InscEstadual", "110042490114"},
      {"Estado", "SP"}, {"Cep", "01310100"}, {"Endereco", "AVENIDA PAULISTA"}, {"Numero", "1000"},
      {"Complemento", ""}, {"Bairro", "BELA VISTA"}, {"Cidade", "SAO PAULO"},
      // kept as they were
      {"Fone1", "33334444"}, {"Observacoes", "PAGA EM DIA"}, {"TipoFornec", "INSUMOS"}, {"Tipo", "J"}};
  for (const auto& [coluna, valor] : esperado) EXPECT_EQ(Value(std::string("SELECT ") + coluna + onde), valor) << coluna;

  audit.clear();
  // No supplier has this CPF, so a row is inserted with the document in the CPF column.
  int novo = AtualizaFornecedorConsultado(Conn(), {.CPF = "123.456.789-09"}, Registro(), log);
  EXPECT_NE(novo, 7);
  EXPECT_EQ(audit, std::vector<std::string>{"CADASTRO NOVO - FORNECEDOR EMPRESA CONSULTADA LTDA"});
  const std::string outro = " FROM CadFornecedores WHERE CodFornecedor = " + std::to_string(novo);
  EXPECT_EQ(Value("SELECT Tipo" + outro), "F");
  EXPECT_EQ(Value("SELECT CPF" + outro), "123.456.789-09");
  EXPECT_EQ(Count("CadFornecedores"), 2);

  // A number longer than its column is refused whole, not cut: the supplier
  // keeps its data.
  audit.clear();
  nfe::TInfCadCollectionItem longo = Registro();
  longo.xNome = "OUTRO NOME";
  // Suppliers, like carriers, have no cut for the number, so nine characters are refused.
  longo.nro = "123456789";
  EXPECT_ANY_THROW(AtualizaFornecedorConsultado(Conn(), {.CNPJ = "12.345.678/0001-95"}, longo, log));
  EXPECT_EQ(Value("SELECT Nome" + onde), "EMPRESA CONSULTADA LTDA");
  EXPECT_EQ(Value("SELECT Numero" + onde), "1000");
  // Its audit row was written first and went back with the refused store.
  EXPECT_EQ(audit, std::vector<std::string>{"ALTEROU CADASTRO - FORNECEDOR EMPRESA CONSULTADA LTDA"});
  // The update and the insert left one row each; the refused update left none, although the
  // callback ran.
  EXPECT_EQ(Count("TabOpSistema"), 2);
  EXPECT_EQ(Count("TabOpSistema", "Operacao = 'ALTEROU CADASTRO - FORNECEDOR EMPRESA CONSULTADA LTDA'"), 0);
}

// Two suppliers with one document (the registry only warns about a
// repeat): the first in the registry's name order is the one updated.
TEST_F(ConsultationTest, OfTwoSuppliersWithTheDocumentTheFirstByNameIsUpdated) {
  // Code order and name order disagree on purpose: ordering by code would take 3, ordering by name
  // takes 9.
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, CNPJ, Tipo) VALUES (3, 'ZETA', '12.345.678/0001-95', 'J')");
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, CNPJ, Tipo) VALUES (9, 'ALFA', '12.345.678/0001-95', 'J')");
  std::vector<std::string> audit;
  EXPECT_EQ(AtualizaFornecedorConsultado(Conn(), {.CNPJ = "12.345.678/0001-95"}, Registro(),
                                         [&](const std::string& op) { audit.push_back(op); }),
            9);
  EXPECT_EQ(audit, std::vector<std::string>{"ALTEROU CADASTRO - FORNECEDOR ALFA"});
  // The update is made by supplier code and not by document, so the other supplier with the same
  // CNPJ stays untouched.
  EXPECT_EQ(Value("SELECT Nome FROM CadFornecedores WHERE CodFornecedor = 3"), "ZETA");
}

}  // namespace
}  // namespace quinvo::registries
