/*
 * Runs the store functions against the fixture's database and reads the tables back to see what
 * was written, left alone or removed. A manual entry writes a header to NFEntradas, payables to
 * ContaCorrente when an account is given, and an ICMS row for a supplier. Deletion later finds
 * those payables by company, number, Codigo and supplier, so what the entry writes and what the
 * deletion looks for have to stay in step. The other tests cover reading the month, correcting a
 * header and adding items.
 */
#include "purchases/incoming/data/incoming_store.h"

#include <gtest/gtest.h>

#include "platform/base/convert.h"
#include "purchases/incoming/tests/incoming_fixture.h"

namespace quinvo::purchases {
namespace {

using testing::IncomingDb;

class IncomingStore : public IncomingDb {
 protected:
  // A complete supplier entry with no account and no grid; each test changes only what it is
  // about. The current day is fixed, so the launch date of the payables can be compared as text.
  static LancamentoManual Manual() {
    LancamentoManual l;
    l.empresa = 1;
    l.tipo_emitente = "FORNECEDOR";
    l.cod_emitente = 5;
    l.nome = "ACME LTDA";
    l.numero_nf = "123";
    l.data_entrada = "10/01/2025";
    l.icms = "18,00";
    l.ipi = "0,00";
    l.valor_nf = "100,00";
    l.vencimento1 = "10/01/2025";
    l.cfop = "1102";
    l.natureza = "COMPRA PARA COMERCIALIZACAO";
    l.hoje = {2025, 1, 8};
    return l;
  }
  // The amounts add up to 1.100,00 while the invoice is worth 100,00, so the test shows that
  // payables take the grid's values and are not worked out again. The last one also carries a
  // thousands point.
  static std::vector<LinhaParcela> Grade() {
    return {{"1", "123A", "10/01/2025", "33,33"}, {"2", "123B", "09/02/2025", "33,33"},
            {"3", "123C", "11/03/2025", "1.033,34"}};
  }
};

TEST_F(IncomingStore, ManualEntryWithAGridWritesOnePayablePerInstallment) {
  auto l = Manual();
  l.qtde_parcelas = "3";
  l.grade = Grade();
  // An account left at its defaults still counts as an account: the payables are written under
  // 121128, LANCAMENTO LIVRE. Leaving conta unset writes none.
  l.conta = ContaPagaveis{};
  const auto r = GravarNFEntradaManual(Conn(), l);
  ASSERT_EQ(r.erro, "");
  EXPECT_GT(r.sequencial, 0);
  EXPECT_EQ(r.pagaveis, 3);
  // The header keeps the full 100 as its due amount even with a grid, and the nature of the
  // operation is stored shortened.
  EXPECT_EQ(Value("SELECT Sequencial, NumeroNF, DataEntrada, DataVencto, ValorNF, ValorVencto, NatOperacao, TipoNF, "
                  "ChaveAcesso FROM NFEntradas"),
            std::to_string(r.sequencial) + "|123|10/01/2025|10/01/2025|100|100|COMPRA PARA|1|");
  // Each payable has a quantity of 1, although the invoice has three installments.
  EXPECT_EQ(Column("SELECT NumDocumento, DataVencto, Debito, QtdeParcelas, NumBanco, Banco, Codigo, CodFornecedor, "
                   "Pago, TipoLanc, DataLanc FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{
                "123A|10/01/2025|33,33|1|121128|LANCAMENTO LIVRE|NF ENTRADA|5|N|S|08/01/2025",
                "123B|09/02/2025|33,33|1|121128|LANCAMENTO LIVRE|NF ENTRADA|5|N|S|08/01/2025",
                "123C|11/03/2025|1033,34|1|121128|LANCAMENTO LIVRE|NF ENTRADA|5|N|S|08/01/2025"}));
  EXPECT_EQ(Value("SELECT NumeroNF, DataVencto, ValorICMS FROM NFEntradasICMS"), "123|10/01/2025|18");
}

TEST_F(IncomingStore, PayablesByChoiceOfAccountAndGrid) {
  // No grid, a first due date: one payable under the bare number.
  auto l = Manual();
  // This is the bank that the fixture's SetUp stores.
  l.conta = ContaPagaveis{5, "001", "BANCO DO BRASIL"};
  l.valor_nf = "1.500,00";
  ASSERT_EQ(GravarNFEntradaManual(Conn(), l).pagaveis, 1);
  EXPECT_EQ(Value("SELECT NumDocumento, Debito, NumBanco, Banco FROM ContaCorrente"), "123|1500|5|BANCO DO BRASIL");
  // No account chosen: the header alone.
  auto sem = Manual();
  sem.numero_nf = "124";
  sem.qtde_parcelas = "3";
  sem.grade = Grade();
  // The grid is filled in but has no effect without an account. The one payable counted next
  // belongs to invoice 123 above.
  EXPECT_EQ(GravarNFEntradaManual(Conn(), sem).pagaveis, 0);
  EXPECT_EQ(Count("ContaCorrente"), 1);
  EXPECT_EQ(Count("NFEntradas"), 2);
  // A client: no supplier code on the payable and no ICMS row.
  auto cliente = Manual();
  cliente.numero_nf = "125";
  cliente.tipo_emitente = "CLIENTE";
  cliente.conta = ContaPagaveis{};
  GravarNFEntradaManual(Conn(), cliente);
  // The empty field before the bar is the null supplier code; the client's name is kept in
  // Descricao.
  EXPECT_EQ(Value("SELECT CodFornecedor, Descricao FROM ContaCorrente WHERE NumDocumento = '125'"), "|ACME LTDA");
  EXPECT_EQ(Count("NFEntradasICMS", "NumeroNF = 125"), 0);
  // Empty amount boxes are stored as null.
  auto vazio = Manual();
  vazio.numero_nf = "126";
  vazio.icms = "";
  // An untouched mask means no date and is stored as null, while a date typed in part throws, as
  // the next test shows.
  vazio.vencimento1 = "__/__/____";
  GravarNFEntradaManual(Conn(), vazio);
  EXPECT_EQ(Value("SELECT ValorICMS, DataVencto FROM NFEntradas WHERE NumeroNF = 126"), "|");
}

TEST_F(IncomingStore, ARepeatIsRefusedAndABoxThatDoesNotConvertStopsWithItsError) {
  ASSERT_EQ(GravarNFEntradaManual(Conn(), Manual()).erro, "");
  auto again = Manual();
  // Only this second entry has an account, so the empty ContaCorrente at the end of the test shows
  // that the refusal came before any payable was written.
  again.conta = ContaPagaveis{};
  EXPECT_EQ(GravarNFEntradaManual(Conn(), again).erro,
            "Esta Nota Fiscal já foi lançada para este fornecedor com o vencimento para: 10/01/2025");
  // The number, the entry date and the first due date as the duplicate check
  // and the header read them.
  const struct {
    std::string LancamentoManual::*campo;
    const char *texto, *erro;
  } casos[] = {
      {&LancamentoManual::numero_nf, "12A", "\"12A\" não é um número inteiro válido"},
      {&LancamentoManual::numero_nf, "99999999999", "\"99999999999\" não é um número inteiro válido"},
      {&LancamentoManual::data_entrada, "31/02/2025", "\"31/02/2025\" não é uma data (dd/mm/aaaa) válida"},
      {&LancamentoManual::data_entrada, "10/01/    ", "\"10/01/    \" não é uma data (dd/mm/aaaa) válida"},
      {&LancamentoManual::vencimento1, "10/01/    ", "\"10/01/    \" não é uma data (dd/mm/aaaa) válida"},
  };
  for (const auto& c : casos) {
    auto l = Manual();
    // A number not yet stored keeps the duplicate refusal from hiding the conversion error. It has
    // to be set before the case's own value, which replaces it when the number is the box under
    // test.
    l.numero_nf = "999";
    l.conta = ContaPagaveis{};
    l.*c.campo = c.texto;
    try {
      GravarNFEntradaManual(Conn(), l);
      // Reached only when nothing was thrown, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.texto;
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), c.erro);
    }
  }
  EXPECT_EQ(Count("NFEntradas"), 1);
  EXPECT_EQ(Count("ContaCorrente"), 0);
}

TEST_F(IncomingStore, TheSinglePayableTakesTheNumberAsTyped) {
  auto l = Manual();
  // The payable's number is text and keeps the leading zero, while the header's number reads back
  // as 123.
  l.numero_nf = "0123";
  l.conta = ContaPagaveis{};
  ASSERT_EQ(GravarNFEntradaManual(Conn(), l).pagaveis, 1);
  EXPECT_EQ(Value("SELECT NumDocumento, Debito, Credito, QtdeParcelas FROM ContaCorrente"), "0123|100|0|1");
  EXPECT_EQ(Value("SELECT NumeroNF FROM NFEntradas"), "123");
}

TEST_F(IncomingStore, DeletionRemovesOnlyTheInvoicesOwnPayables) {
  auto l = Manual();
  l.qtde_parcelas = "3";
  l.grade = Grade();
  l.conta = ContaPagaveis{};
  GravarNFEntradaManual(Conn(), l);
  // The 8th installment, a sale's receivable and another supplier's payable with the same numbers.
  Exec("INSERT INTO ContaCorrente (CodEmpresa, NumDocumento, Codigo, CodFornecedor) VALUES (1, '123H', 'NF ENTRADA', 5)");
  // This row and the next two have to stay. They share a number with the invoice's payables but
  // differ in Codigo and partner, in supplier, or in company.
  Exec("INSERT INTO ContaCorrente (CodEmpresa, NumDocumento, Codigo, NumeroCli) VALUES (1, '123A', 'VENDA', 9)");
  Exec("INSERT INTO ContaCorrente (CodEmpresa, NumDocumento, Codigo, CodFornecedor) VALUES (1, '123', 'NF ENTRADA', 6)");
  Exec("INSERT INTO ContaCorrente (CodEmpresa, NumDocumento, Codigo, CodFornecedor) VALUES (2, '123B', 'NF ENTRADA', 5)");
  // A downloaded record under the key.
  Exec("UPDATE NFEntradas SET ChaveAcesso = '35250112345678000199550010000001231000001234'");
  // The access key leads from the invoice to this record, and its idDFe 4 leads on to the XML. The
  // XML under 5 belongs to no record of this invoice and stays.
  Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, chNFe) VALUES (1, 4, "
       "'35250112345678000199550010000001231000001234')");
  Exec("INSERT INTO NFEntradasBaixadasXML (CodEmpresa, IdDFe, XML) VALUES (1, 4, '<nfeProc/>')");
  Exec("INSERT INTO NFEntradasBaixadasXML (CodEmpresa, IdDFe, XML) VALUES (1, 5, '<nfeProc/>')");

  EXPECT_TRUE(ExcluirNFEntrada(Conn(), 1, 5, 123));
  EXPECT_EQ(Count("NFEntradas"), 0);
  EXPECT_EQ(Count("NFEntradasBaixadas"), 0);
  EXPECT_EQ(Column("SELECT IdDFe FROM NFEntradasBaixadasXML"), (std::vector<std::string>{"5"}));
  EXPECT_EQ(Column("SELECT CodEmpresa, NumDocumento, Codigo FROM ContaCorrente ORDER BY CodEmpresa, NumDocumento"),
            (std::vector<std::string>{"1|123|NF ENTRADA", "1|123A|VENDA", "2|123B|NF ENTRADA"}));
  // The second call finds no invoice and says so by returning false.
  EXPECT_FALSE(ExcluirNFEntrada(Conn(), 1, 5, 123));
}

TEST_F(IncomingStore, DeletionLeavesACarriersDownloadedRecord) {
  const std::string chave = "35250112345678000199570010000004561000004567";
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, ChaveAcesso) VALUES (1, 8, "
       "'TRANSP', 456, '" + chave + "')");
  Exec("INSERT INTO CTEntradasBaixadas (CodEmpresa, idDFe, chCTe) VALUES (1, 3, '" + chave + "')");
  Exec("INSERT INTO CTEntradasBaixadasXML (CodEmpresa, IdDFe, XML) VALUES (1, 3, '<cteProc/>')");
  int mensagens = 0;
  // The callback runs 24 times: once for the bare 456 and once for each of the 23 lettered
  // numbers, 456A to 456X without W. It runs even though this invoice has no payables.
  EXPECT_TRUE(ExcluirNFEntrada(Conn(), 1, 8, 456, [&] { ++mensagens; }));
  EXPECT_EQ(Count("NFEntradas"), 0);
  EXPECT_EQ(Count("CTEntradasBaixadas"), 1);
  EXPECT_EQ(Count("CTEntradasBaixadasXML"), 1);
  EXPECT_EQ(mensagens, 24);  // before each of the payable numbers
}

TEST_F(IncomingStore, PartnerlessInvoicesOfEveryCompanyAreRemoved) {
  Exec("INSERT INTO NFEntradas (CodEmpresa, NumeroNF, Fornecedor) VALUES (1, 77, 'X')");
  Exec("INSERT INTO NFEntradas (CodEmpresa, NumeroNF, Fornecedor) VALUES (2, 78, 'Y')");
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, NumeroNF, Fornecedor) VALUES (2, 5, 79, 'Z')");
  Exec("INSERT INTO ContaCorrente (CodEmpresa, NumDocumento, Codigo, Descricao) VALUES (1, '77A', 'NF ENTRADA', 'X')");
  // Company 1 is passed, yet invoice 78 of company 2 goes as well, which makes the result 2.
  // Invoice 79 has a supplier code and stays. Payable 77A, which has no supplier code either, goes
  // with its invoice.
  EXPECT_EQ(ExcluirNFEntradasSemFornecedor(Conn(), 1), 2);
  EXPECT_EQ(Column("SELECT NumeroNF FROM NFEntradas"), (std::vector<std::string>{"79"}));
  EXPECT_EQ(Count("ContaCorrente"), 0);
  EXPECT_EQ(ExcluirNFEntradasSemFornecedor(Conn(), 1), 0);
}

TEST_F(IncomingStore, RegisterReadsTheMonthAndOwnEntryInvoices) {
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF, TipoNF) "
       "VALUES (1, 5, 'B', 2, '2025-03-02', 10, 1)");
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF) "
       "VALUES (1, 6, 'A', 1, '2025-03-09', 20)");
  // The first day of the next month lies outside the range, so this row must not be read.
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF) "
       "VALUES (1, 6, 'A', 3, '2025-04-01', 20)");
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroCli, Nome, NumeroNFe, DataEmissao, TipoNF, Situacao, "
       "TotalGeral, TotalICMS, TotalIPI) VALUES (900, 1, 7, 'PROPRIA', 55, '2025-03-05', 'E', 'NF', 1000, 180, 0)");
  // The CFOP comes from the sale's items; without it the consolidation could not add the ICMS to
  // the total.
  Exec("INSERT INTO VendasItens (NumeroVenda, CFOP) VALUES (900, '3102')");
  const auto registro = LerRegistro(Conn(), 1, 3, 2025, "FORNECEDOR/CLIENTE");
  ASSERT_EQ(registro.size(), 2u);
  // A comes first although it was inserted later and has a later date, so the order is by name.
  // Its TipoNF was left null, which is why the type is checked on the other row.
  EXPECT_EQ(registro[0].Fornecedor, "A");
  EXPECT_EQ(registro[1].TipoNF, std::optional<int>(1));
  const auto proprias = LerNotasProprias(Conn(), 1, 3, 2025);
  ASSERT_EQ(proprias.size(), 1u);
  // Own invoice 55 counts as 1000 + 180 = 1180.
  EXPECT_EQ(Consolida(registro, proprias).totais.valor_proprio, 1180);
}

TEST_F(IncomingStore, CorrectionChangesOnlyTheRowUnderTheCursor) {
  Exec("INSERT INTO NFEntradas (Sequencial, CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, DataVencto) "
       "VALUES (1, 1, 5, 'ACME', 10, '2025-03-02', '2025-04-02')");
  // Both rows share company, supplier and number, so only Sequencial tells them apart; a
  // correction that searched by number would change the two.
  Exec("INSERT INTO NFEntradas (Sequencial, CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada) "
       "VALUES (2, 1, 5, 'ACME', 10, '2025-03-05')");
  Exec("INSERT INTO NFEntradasItens (Sequencial, NumeroNF, CodProduto) VALUES (1, 10, 'P1')");
  // The values go by position, so their order has to follow the struct. The untouched mask clears
  // the stored due date, and the name is stored in capitals.
  CorrecaoNota v{"acme sa", "11", "1102", "03/03/2025", "1,50", "0,00", "0,00", "__/__/____", "99,90"};
  EXPECT_TRUE(CorrigirNFEntrada(Conn(), 1, v).gravado);
  EXPECT_EQ(Column("SELECT Fornecedor, NumeroNF, DataEntrada, DataVencto, ValorICMS, ValorNF, CodFornecedor FROM "
                   "NFEntradas ORDER BY Sequencial"),
            (std::vector<std::string>{"ACME SA|11|03/03/2025||1,5|99,9|5", "ACME|10|05/03/2025||||5"}));
  // The header moves to number 11, but its items keep 10.
  EXPECT_EQ(Value("SELECT NumeroNF FROM NFEntradasItens WHERE Sequencial = 1"), "10");
  // Refusals write nothing.
  auto sem_data = v;
  sem_data.data_entrada = "__/__/____";
  EXPECT_NE(CorrigirNFEntrada(Conn(), 2, sem_data).erro, "");
  auto letras = v;
  letras.icms = "1,5x";
  EXPECT_NE(CorrigirNFEntrada(Conn(), 2, letras).erro, "");
  // A row deleted meanwhile: nothing written and nothing to say.
  const ResultadoCorrecao sumiu = CorrigirNFEntrada(Conn(), 99, v);
  EXPECT_FALSE(sumiu.gravado);
  EXPECT_EQ(sumiu.erro, "");
  EXPECT_EQ(Value("SELECT Fornecedor FROM NFEntradas WHERE Sequencial = 2"), "ACME");
}

TEST_F(IncomingStore, ItemsNeedEveryFieldAndNumbers) {
  // Only the unit is empty here. A value of 0,00 counts as filled in, as the accepted item below
  // shows.
  EXPECT_EQ(LancarItemNFEntrada(Conn(), 7, 1, 10, {"P1", "PARAFUSO", "2", "", "0,00", "5"}),
            "É necessário preencher todos os campos!");
  EXPECT_NE(LancarItemNFEntrada(Conn(), 7, 1, 10, {"P1", "PARAFUSO", "dois", "UN", "0,00", "5"}), "");
  EXPECT_EQ(Count("NFEntradasItens"), 0);
  // The unit is stored with its first three letters, and the quantity keeps its decimals.
  EXPECT_EQ(LancarItemNFEntrada(Conn(), 7, 1, 10, {"P1", "PARAFUSO", "2,5", "UNID", "0,00", "5"}), "");
  EXPECT_EQ(Value("SELECT Sequencial, CodProduto, Produto, Quantidade, Unidade, ValorUnit, AliquotaIPI FROM "
                  "NFEntradasItens"),
            "7|P1|PARAFUSO|2,5|UNI|0|5");
}

}  // namespace
}  // namespace quinvo::purchases
