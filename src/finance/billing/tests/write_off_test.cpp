// The write-off of slip payments: one payment, a CNAB return of the
// account's bank and the "Tornar PAGO" of a period.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "boleto/testing/cnab_lines.h"
#include "core/forms/overlay.h"
#include "core/sqlite/md_sqlite.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/data/write_off.h"
#include "finance/billing/forms/cob_retorno_cnab_form.h"
#include "finance/billing/tests/billing_fixture.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/os/atomic_file.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::billing {
namespace {

using boleto::testing::CnabFile;
using boleto::testing::CnabLine;
using testing::Saida;
namespace fs = std::filesystem;

TEST(WriteOffRules, HistoryAndSaleNumber) {
  const Date venc{2025, 4, 10};
  EXPECT_EQ(HistoricoPagamento(EncodeDateTime(2025, 4, 10, 15, 0), venc), "PAGO NO VENCTO");
  EXPECT_EQ(HistoricoPagamento(EncodeDateTime(2025, 4, 9), venc), "PAGTO ANTECIPADO");
  EXPECT_EQ(HistoricoPagamento(EncodeDateTime(2025, 4, 11), venc), "PAGO ATRASADO");
  EXPECT_EQ(NumeroDaFatura("1234B"), 1234);
  EXPECT_EQ(NumeroDaFatura(" 77j "), 77);
  EXPECT_EQ(NumeroDaFatura("ABC"), 0);
}

class BaixaTest : public testing::CobrancaTest {
 protected:
  void Lancamento(const std::string& documento, const Date& venc, double valor) {
    LancamentoLedger l;
    l.NumBanco = 756;
    l.Banco = "SICOOB";
    l.CodEmpresa = 1;
    l.DataLanc = Date{2025, 3, 14};
    l.DataVencto = venc;
    l.NumDocumento = documento;
    l.Codigo = "NF SAIDA";
    l.Descricao = "CLIENTE";
    l.Credito = valor;
    Transacao tr(Conn());
    LancarLedger(Conn(), l);
    tr.Commit();
    Exec("UPDATE ContaCorrente SET Pago = 'N' WHERE Pago IS NULL");
  }
  // Sales 1 to n of 100,00 each, and the return's titles that pay them
  // (nosso número, document, amount).
  std::vector<std::tuple<std::string, std::string, std::string>> VendasPagas(int n) {
    std::vector<std::tuple<std::string, std::string, std::string>> titulos;
    for (int i = 1; i <= n; ++i) {
      Venda(i, 1000 + i, 1, {100.0});
      char nosso[8];
      std::snprintf(nosso, sizeof nosso, "%07d", i);
      titulos.emplace_back(nosso, std::to_string(1000 + i) + "A", "000000000010000");
    }
    return titulos;
  }
};

TEST_F(BaixaTest, PaymentMarksEntryAndReceivable) {
  Cliente(1, "CLIENTE UM");
  Venda(1, 1234, 1, {100.0, 50.0});
  Lancamento("123", Date{2025, 4, 10}, 100.0);  // found by the nosso número 000123
  Lancamento("1234B", Date{2025, 4, 11}, 50.0);  // found by the document
  TPagamentoBoletoResultado r;
  ASSERT_TRUE(ProcessarPagamentoBoleto(Conn(), 1, "000123", "1234A", r, 100.0, EncodeDateTime(2025, 4, 9)));
  EXPECT_EQ(r.Mensagem, "Pagamento processado com sucesso.");
  EXPECT_EQ(r.NumeroVenda, 1);
  EXPECT_EQ(r.NomeCliente, "CLIENTE 1");
  EXPECT_EQ(r.Vencimento, (Date{2025, 4, 10}));
  EXPECT_EQ(Value("SELECT Historico FROM ContaCorrente WHERE NumDocumento = '123'"), "PAGTO ANTECIPADO");
  EXPECT_EQ(Value("SELECT Cobranca FROM CtrlFaturamento WHERE NumeroFat = '1234A'"), "BP");
  ASSERT_TRUE(ProcessarPagamentoBoleto(Conn(), 1, "ABC", "1234-B", r, 51.0, EncodeDateTime(2025, 4, 12)));
  EXPECT_EQ(Value("SELECT Historico FROM ContaCorrente WHERE NumDocumento = '1234B'"), "PAGO ATRASADO");
  EXPECT_EQ(Value("SELECT Credito FROM ContaCorrente WHERE NumDocumento = '1234B'"), "51");
  // Written off twice: nothing changes further.
  ASSERT_TRUE(ProcessarPagamentoBoleto(Conn(), 1, "ABC", "1234B", r, 99.0, EncodeDateTime(2025, 4, 20)));
  EXPECT_EQ(Value("SELECT ValorPagto FROM CtrlFaturamento WHERE NumeroFat = '1234B'"), "51");
}

TEST_F(BaixaTest, TheVQEditionMirrorsThePaymentOfItsSale) {
  Cliente(1, "CLIENTE UM");
  Venda(1, 1234, 1, {100.0, 100.0});
  std::vector<int> espelhadas;
  DefinirEspelhoVQ([&](int venda, double, DateTime) { espelhadas.push_back(venda); });
  TPagamentoBoletoResultado r;
  ASSERT_TRUE(ProcessarPagamentoBoleto(Conn(), 1, "", "1234A", r, 100.0, EncodeDateTime(2025, 4, 10)));
  EXPECT_TRUE(espelhadas.empty());  // another edition: no mirror
  Edicao("Velquor");
  ASSERT_TRUE(ProcessarPagamentoBoleto(Conn(), 1, "", "1234B", r, 100.0, EncodeDateTime(2025, 4, 10)));
  // A payment written off before is not mirrored again.
  ASSERT_TRUE(ProcessarPagamentoBoleto(Conn(), 1, "", "1234B", r, 100.0, EncodeDateTime(2025, 4, 10)));
  EXPECT_TRUE(r.JaBaixado);
  TextoCustomizacaoMenu.clear();
  DefinirEspelhoVQ({});
  EXPECT_EQ(espelhadas, std::vector<int>{1});
}

TEST_F(BaixaTest, WithoutTheReceivableOnlyTheEntryIsPaidAndBadInputWritesNothing) {
  // A single slip's entry has no receivable: its payment is still booked.
  Lancamento("999", Date{2025, 4, 10}, 10.0);
  TPagamentoBoletoResultado r;
  EXPECT_FALSE(ProcessarPagamentoBoleto(Conn(), 1, "999", "999A", r, 10.0, EncodeDateTime(2025, 4, 10)));
  EXPECT_EQ(r.Mensagem, "Fatura não localizada: 999A");
  EXPECT_EQ(Count("ContaCorrente", "Pago = 'S' AND Confirmado = 'S' AND Historico = 'PAGO NO VENCTO'"), 1);
  EXPECT_EQ(Count("CtrlFaturamento", "Pago = 'S'"), 0);
  Exec("UPDATE ContaCorrente SET Pago = 'N'");
  struct Caso {
    int empresa;
    const char* doc;
    double valor;
    DateTime data;
    const char* mensagem;
  } casos[] = {
      {0, "1", 1, EncodeDateTime(2025, 1, 1), "Código da empresa não informado."},
      {1, " ", 1, EncodeDateTime(2025, 1, 1), "Número do documento não informado."},
      {1, "1", 1, DateTime{}, "Data do pagamento não informada."},
      {1, "1", 0, EncodeDateTime(2025, 1, 1), "Valor pago inválido."},
  };
  for (const Caso& c : casos) {
    EXPECT_FALSE(ProcessarPagamentoBoleto(Conn(), c.empresa, "", c.doc, r, c.valor, c.data));
    EXPECT_EQ(r.Mensagem, c.mensagem);
  }
  EXPECT_EQ(Count("ContaCorrente", "Pago = 'S'"), 0);
}

// A Sicoob CNAB 240 return of the test account: one T and U pair per title.
std::string Retorno(const std::vector<std::tuple<std::string, std::string, std::string>>& titulos) {
  std::vector<std::string> linhas;
  linhas.push_back(CnabLine(240, {{1, "7560000"}, {8, "0"}, {18, "2"}, {19, "12345678000195"}, {53, "03069"},
                                  {59, "000000012345"}, {71, "6"}, {73, "EMPRESA MODELO LTDA"}, {143, "2"},
                                  {144, "14032025"}, {158, "000001"}}));
  linhas.push_back(CnabLine(240, {{1, "7560001"}, {8, "1"}, {9, "T"}, {18, "2"}, {19, "012345678000195"}}));
  int n = 1;
  for (const auto& [nosso, doc, valor] : titulos) {
    linhas.push_back(CnabLine(240, {{1, "7560001"}, {8, "3"}, {9, std::to_string(100000 + n).substr(1)}, {14, "T"},
                                    {16, "06"}, {40, nosso}, {58, "1"}, {59, doc}, {74, "10042025"},
                                    {82, "000000000010000"}, {133, "1"}, {138, "12345678909"}}));
    linhas.push_back(CnabLine(240, {{1, "7560001"}, {8, "3"}, {14, "U"}, {16, "06"}, {18, std::string(15, '0')},
                                    {33, std::string(15, '0')}, {48, std::string(15, '0')}, {63, std::string(15, '0')},
                                    {78, valor}, {93, valor}, {108, std::string(15, '0')}, {123, std::string(15, '0')},
                                    {138, "10042025"}, {146, "11042025"}}));
    ++n;
  }
  linhas.push_back(CnabLine(240, {{1, "7560001"}, {8, "5"}}));
  linhas.push_back(CnabLine(240, {{1, "7569999"}, {8, "9"}}));
  std::string out;
  for (const auto& l : linhas) out += l + "\r\n";
  return out;
}

TEST_F(BaixaTest, CnabReturnWritesOffThePaidTitlesAndPrintsThem) {
  const int id = Conta("12345");
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0, 100.0, 100.0});
  const fs::path arquivo = Saida("retorno") / "SICOOB240.ret";
  ASSERT_TRUE(os::WriteFileAtomic(arquivo, Retorno({{"0000001", "1001A", "000000000010000"},
                                                    {"0000002", "1001B", "000000000010000"},
                                                    {"0000003", "1001C", "000000000010050"}})));
  boleto::TFiscBoleto boleto;
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  const auto conta = ContaPorId(Conn(), id);
  // The VQ edition's queries are closed once, after the titles are written off.
  int fechamentos = 0;
  DefinirFechamentoVQ([&] {
    ++fechamentos;
    EXPECT_EQ(Count("CtrlFaturamento", "Cobranca = 'BP' AND Pago = 'S'"), 3);
  });
  const auto r = ProcessarRetornoCNAB(Conn(), *conta, arquivo.string(), boleto, rd, 1, "EMPRESA MODELO LTDA | MODELO",
                                      Empresa());
  DefinirFechamentoVQ({});
  EXPECT_EQ(fechamentos, 1);
  EXPECT_EQ(r.Baixados.size(), 3u);
  EXPECT_EQ(r.Mensagem, "Retorno recebido com sucesso!");
  EXPECT_DOUBLE_EQ(r.Total, 300.5);
  EXPECT_EQ(Count("CtrlFaturamento", "Cobranca = 'BP' AND Pago = 'S'"), 3);
  rd.gerarTXT((Saida("retorno") / "Retorno.txt").string());
  const std::string texto = rd.TextoPlano();
  EXPECT_NE(texto.find("Empresa: EMPRESA MODELO LTDA | MODELO"), std::string::npos);
  EXPECT_NE(texto.find("1001C"), std::string::npos);
  EXPECT_NE(texto.find("300,50"), std::string::npos);
}

// "Baixar" through the form: line 1 carries the main window's company label
// (name | fantasy name), and the wait window is gone when the preview shows.
TEST_F(BaixaTest, TheReturnFormPrintsTheCompanyLabelAndClosesTheWaitWindowBeforeThePreview) {
  auto campos = text::Split(Empresa(), '|');
  campos[2] = "MODELO";
  company_testing::MantemReforma([&] { company_testing::GravaECarregaCampos(*MD->ZConnection1, campos); });
  fs::create_directories(Saida() / "TMP");
  TMD_SQLite sqlite;
  Conta("12345");
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0});
  const fs::path arquivo = Saida("retorno-form") / "SICOOB240.ret";
  ASSERT_TRUE(os::WriteFileAtomic(arquivo, Retorno({{"0000001", "1001A", "000000000010000"}})));
  namespace t = ui::testing;
  t::ScriptedDialogs d;
  TCobRetornoCNABForm1 f(nullptr);
  f.Show();
  f.EscolherArquivo = [&] { return arquivo.string(); };
  int previas = 0;
  bool espera_na_previa = true;
  std::string texto;
  CriaMD_Comum(nullptr)->RDprint1->Saida = [&](const report::TRDprint& r) {
    ++previas;
    espera_na_previa = core::MensagemEsperaForm1 != nullptr;
    texto = r.TextoPlano();
  };
  f.DBLookupComboBox1->UserSelect(0);
  EXPECT_TRUE(t::Pick(f.ComboBox2, "12345"));
  EXPECT_TRUE(t::Click(f.RadioButton1));
  EXPECT_TRUE(t::Click(f.SpeedButton1));
  EXPECT_TRUE(d.Shown("Retorno recebido com sucesso!")) << d.LastText();
  EXPECT_TRUE(d.Shown("Aguarde, realizando o processamento..."));
  EXPECT_EQ(previas, 1);
  EXPECT_FALSE(espera_na_previa);
  EXPECT_EQ(std::string(text::TrimRightView(texto.substr(0, texto.find('\n')))), "Empresa: EMPRESA MODELO LTDA | MODELO");
  EXPECT_EQ(f.Revisao().size(), 1u);

  // A file that cannot be read is told, and the earlier return's review rows
  // are gone before it: "Gravar" has nothing of them to write again.
  const fs::path estragado = Saida("retorno-form") / "estragado.ret";
  ASSERT_TRUE(os::WriteFileAtomic(estragado, "isto nao e um retorno\r\n"));
  f.EscolherArquivo = [&] { return estragado.string(); };
  d.ClearLog();
  EXPECT_TRUE(t::Click(f.SpeedButton1));
  EXPECT_FALSE(d.Texts("error").empty()) << d.LastText();
  EXPECT_TRUE(f.Revisao().empty());
}

// The statements of a return run again for every title: each title's rows
// get that title's own amount, history and sale, whichever lookup found
// its entry, never those of the title before it.
TEST_F(BaixaTest, EachTitleOfAReturnIsPostedWithItsOwnValues) {
  const int id = Conta("12345");
  Cliente(1, "CLIENTE UM");
  Cliente(2, "CLIENTE DOIS");
  Venda(1, 1001, 1, {100.0, 100.0});
  Venda(2, 2002, 2, {60.0});
  Lancamento("1", Date{2025, 4, 12}, 100.0);       // 1001A's entry, by its nosso número
  Lancamento("2002A", Date{2025, 4, 11}, 60.0);    // by the document
  Lancamento("1001B", Date{2025, 4, 10}, 100.0);   // by the document
  const fs::path arquivo = Saida("retorno") / "valores240.ret";
  ASSERT_TRUE(os::WriteFileAtomic(arquivo, Retorno({{"0000001", "1001A", "000000000010000"},
                                                    {"0000007", "2002A", "000000000006137"},
                                                    {"0000003", "1001B", "000000000009990"}})));
  boleto::TFiscBoleto boleto;
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  const auto r = ProcessarRetornoCNAB(Conn(), *ContaPorId(Conn(), id), arquivo.string(), boleto, rd, 1, "EMPRESA",
                                      Empresa());
  ASSERT_EQ(r.Baixados.size(), 3u);
  struct Esperado {
    const char* fatura;
    int venda;
    const char* nome;
    Date vencimento;
    double valor;
  } esperados[] = {{"1001A", 1, "CLIENTE 1", {2025, 4, 10}, 100.0},
                   {"2002A", 2, "CLIENTE 2", {2025, 4, 10}, 61.37},
                   {"1001B", 1, "CLIENTE 1", {2025, 4, 11}, 99.9}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(esperados[i].fatura);
    EXPECT_EQ(r.Baixados[i].NumeroFat, esperados[i].fatura);
    EXPECT_EQ(r.Baixados[i].NumeroVenda, esperados[i].venda);
    EXPECT_EQ(r.Baixados[i].NomeCliente, esperados[i].nome);
    EXPECT_EQ(r.Baixados[i].Vencimento, esperados[i].vencimento);
    EXPECT_DOUBLE_EQ(r.Baixados[i].ValorPago, esperados[i].valor);
    EXPECT_EQ(r.Revisao[i].Nome, esperados[i].nome);
    EXPECT_DOUBLE_EQ(r.Revisao[i].ValorFat, i == 1 ? 60.0 : 100.0);
  }
  EXPECT_DOUBLE_EQ(r.Total, 261.27);
  EXPECT_EQ(Value("SELECT ValorPagto FROM CtrlFaturamento WHERE NumeroFat = '1001A'"), "100");
  EXPECT_EQ(Value("SELECT ValorPagto FROM CtrlFaturamento WHERE NumeroFat = '2002A'"), "61,37");
  EXPECT_EQ(Value("SELECT ValorPagto FROM CtrlFaturamento WHERE NumeroFat = '1001B'"), "99,9");
  EXPECT_EQ(Value("SELECT Historico FROM ContaCorrente WHERE NumDocumento = '1'"), "PAGTO ANTECIPADO");
  EXPECT_EQ(Value("SELECT Historico FROM ContaCorrente WHERE NumDocumento = '2002A'"), "PAGO NO VENCTO");
  EXPECT_EQ(Value("SELECT Historico FROM ContaCorrente WHERE NumDocumento = '1001B'"), "PAGO ATRASADO");
  EXPECT_EQ(Value("SELECT Credito FROM ContaCorrente WHERE NumDocumento = '1'"), "100");
  EXPECT_EQ(Value("SELECT Credito FROM ContaCorrente WHERE NumDocumento = '2002A'"), "61,37");
  EXPECT_EQ(Value("SELECT Credito FROM ContaCorrente WHERE NumDocumento = '1001B'"), "99,9");
}

TEST_F(BaixaTest, TheReturnFillsTheReviewListWhichGravarCopiesIntoReceivableAndEntry) {
  const int id = Conta("12345");
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0, 80.0});
  Lancamento("1001B", Date{2025, 4, 11}, 80.0);
  const fs::path arquivo = Saida("retorno") / "revisao240.ret";
  // 1001A paid; 9999Z is no receivable of the company.
  ASSERT_TRUE(os::WriteFileAtomic(arquivo, Retorno({{"0000001", "1001A", "000000000010000"},
                                                    {"0000002", "9999Z", "000000000002500"}})));
  boleto::TFiscBoleto boleto;
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  const auto r = ProcessarRetornoCNAB(Conn(), *ContaPorId(Conn(), id), arquivo.string(), boleto, rd, 1, "EMPRESA", Empresa());
  ASSERT_EQ(r.Revisao.size(), 2u);
  EXPECT_EQ(r.Revisao[0].NumeroFat, "1001A");
  EXPECT_EQ(r.Revisao[0].Pago, "S");
  EXPECT_EQ(r.Revisao[0].Nome, "CLIENTE 1");
  EXPECT_EQ(r.Revisao[0].VencimentoFat, (Date{2025, 4, 10}));
  EXPECT_EQ(r.Revisao[1].NumeroFat, "9999Z");
  EXPECT_EQ(r.Revisao[1].Pago, "N");
  EXPECT_DOUBLE_EQ(r.Revisao[1].ValorPagto, 25.0);
  const TotaisPagamentos tot = Totalizar(r.Revisao);
  EXPECT_DOUBLE_EQ(tot.Recebido, 100.0);
  EXPECT_DOUBLE_EQ(tot.AReceber, 0.0);

  // The user corrects the failed row to the second installment, paid 85,00.
  std::vector<LinhaPagamento> revisada = r.Revisao;
  revisada[1].NumeroFat = "1001B";
  revisada[1].Pago = "S";
  revisada[1].ValorPagto = 85.0;
  EXPECT_EQ(GravarPagamentos(Conn(), 1, revisada), 2);
  EXPECT_EQ(Value("SELECT Pago FROM CtrlFaturamento WHERE NumeroFat = '1001B'"), "S");
  EXPECT_EQ(Value("SELECT ValorPagto FROM CtrlFaturamento WHERE NumeroFat = '1001B'"), "85");
  EXPECT_EQ(Value("SELECT Acrescimos FROM ContaCorrente WHERE NumDocumento = '1001B'"), "5");
  EXPECT_EQ(Value("SELECT Confirmado FROM ContaCorrente WHERE NumDocumento = '1001B'"), "N");
  // Another company's receivable of the same number is left alone.
  EXPECT_EQ(GravarPagamentos(Conn(), 2, revisada), 0);
}

// A return longer than a batch of titles: every title is written off, the
// one without a receivable is a failed row among them, and the Velquor
// mirror gets every sale once its batch is committed.
TEST_F(BaixaTest, AReturnOfManyBatchesWritesOffEveryTitleAndMirrorsEachSale) {
  const int id = Conta("12345");
  Cliente(1, "CLIENTE UM");
  constexpr int kTitulos = 520;
  auto titulos = VendasPagas(kTitulos);
  titulos.emplace(titulos.begin() + 300, "0009999", "9999Z", "000000000002500");
  const fs::path arquivo = Saida("retorno") / "lotes240.ret";
  ASSERT_TRUE(os::WriteFileAtomic(arquivo, Retorno(titulos)));
  std::vector<int> espelhadas;
  DefinirEspelhoVQ([&](int venda, double, DateTime) {
    EXPECT_FALSE(Conn().InTransaction()) << "mirrored before its batch was committed";
    espelhadas.push_back(venda);
  });
  Edicao("Velquor");
  boleto::TFiscBoleto boleto;
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  const auto r = ProcessarRetornoCNAB(Conn(), *ContaPorId(Conn(), id), arquivo.string(), boleto, rd, 1, "EMPRESA",
                                      Empresa());
  TextoCustomizacaoMenu.clear();
  DefinirEspelhoVQ({});
  EXPECT_EQ(r.Baixados.size(), static_cast<size_t>(kTitulos));
  ASSERT_EQ(r.Falhas.size(), 1u);
  EXPECT_EQ(r.Falhas[0].rfind("9999Z", 0), 0u) << r.Falhas[0];
  EXPECT_EQ(Count("CtrlFaturamento", "Cobranca = 'BP' AND Pago = 'S'"), kTitulos);
  EXPECT_FALSE(Conn().InTransaction());
  std::sort(espelhadas.begin(), espelhadas.end());
  ASSERT_EQ(espelhadas.size(), static_cast<size_t>(kTitulos));
  EXPECT_EQ(espelhadas.front(), 1);
  EXPECT_EQ(espelhadas.back(), kTitulos);
}

// A title whose receivable the database refuses after its ledger entry was
// written, in the middle of a batch: it is a failed row undone whole (its
// entry unpaid too), the titles before and after it in the batch are
// written off, and each of their sales is mirrored once.
TEST_F(BaixaTest, ATitleRefusedAfterItsEntryIsUndoneWholeAndTheBatchGoesOn) {
  const int id = Conta("12345");
  Cliente(1, "CLIENTE UM");
  const auto titulos = VendasPagas(5);
  for (int i = 1; i <= 5; ++i) Lancamento(std::to_string(1000 + i) + "A", Date{2025, 4, 10}, 100.0);
  const fs::path arquivo = Saida("retorno") / "recusado240.ret";
  ASSERT_TRUE(os::WriteFileAtomic(arquivo, Retorno(titulos)));
  Exec("CREATE OR ALTER EXCEPTION E_RECUSA 'recebivel recusado'");
  Exec("CREATE TRIGGER RECUSA_1003A FOR CtrlFaturamento ACTIVE BEFORE UPDATE POSITION 0 AS\n"
       "BEGIN IF (NEW.NumeroFat = '1003A') THEN EXCEPTION E_RECUSA; END");
  std::vector<int> espelhadas;
  DefinirEspelhoVQ([&](int venda, double, DateTime) { espelhadas.push_back(venda); });
  Edicao("Velquor");
  boleto::TFiscBoleto boleto;
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  const auto r = ProcessarRetornoCNAB(Conn(), *ContaPorId(Conn(), id), arquivo.string(), boleto, rd, 1, "EMPRESA",
                                      Empresa());
  TextoCustomizacaoMenu.clear();
  DefinirEspelhoVQ({});
  Exec("DROP TRIGGER RECUSA_1003A");
  ASSERT_EQ(r.Falhas.size(), 1u);
  EXPECT_EQ(r.Falhas[0].rfind("1003A", 0), 0u) << r.Falhas[0];
  EXPECT_NE(r.Falhas[0].find("recebivel recusado"), std::string::npos) << r.Falhas[0];
  ASSERT_EQ(r.Baixados.size(), 4u);
  EXPECT_DOUBLE_EQ(r.Total, 400.0);
  ASSERT_EQ(r.Revisao.size(), 5u);
  EXPECT_EQ(r.Revisao[2].NumeroFat, "1003A");
  EXPECT_EQ(r.Revisao[2].Pago, "N");
  EXPECT_DOUBLE_EQ(r.Revisao[2].ValorFat, 100.0);
  for (const char* fatura : {"1001A", "1002A", "1004A", "1005A"}) {
    SCOPED_TRACE(fatura);
    EXPECT_EQ(Value(std::string("SELECT Pago FROM CtrlFaturamento WHERE NumeroFat = '") + fatura + "'"), "S");
    EXPECT_EQ(Value(std::string("SELECT Pago FROM ContaCorrente WHERE NumDocumento = '") + fatura + "'"), "S");
  }
  EXPECT_NE(Value("SELECT Pago FROM CtrlFaturamento WHERE NumeroFat = '1003A'"), "S");
  EXPECT_EQ(Value("SELECT Pago FROM ContaCorrente WHERE NumDocumento = '1003A'"), "N");
  EXPECT_EQ(Count("ContaCorrente", "Pago = 'S' AND Historico = 'PAGO ATRASADO'"), 4);
  EXPECT_FALSE(Conn().InTransaction());
  std::sort(espelhadas.begin(), espelhadas.end());
  EXPECT_EQ(espelhadas, (std::vector<int>{1, 2, 4, 5}));
}

// A posting cut short after its first batch was committed (the database
// refuses the second batch's commit, as a power cut would leave it), then
// the same return posted again, and again: each run reports and totals only
// what it paid, the titles paid before are listed apart, and a run that
// paid nothing new says so. Nothing is paid or mirrored twice.
TEST_F(BaixaTest, AReturnPostedAgainAfterAnInterruptedRunPaysOnlyWhatWasLeft) {
  const int id = Conta("12345");
  Cliente(1, "CLIENTE UM");
  constexpr int kTitulos = 510;  // a batch of 500 and ten more
  const auto titulos = VendasPagas(kTitulos);
  const fs::path arquivo = Saida("retorno") / "repetido240.ret";
  ASSERT_TRUE(os::WriteFileAtomic(arquivo, Retorno(titulos)));
  int espelhadas = 0;
  DefinirEspelhoVQ([&](int, double, DateTime) { ++espelhadas; });
  Edicao("Velquor");
  boleto::TFiscBoleto boleto;
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  const auto conta = ContaPorId(Conn(), id);

  Exec("CREATE OR ALTER EXCEPTION E_QUEDA 'queda de energia'");
  Exec("CREATE TRIGGER QUEDA_NA_BAIXA ACTIVE ON TRANSACTION COMMIT POSITION 0 AS\n"
       "BEGIN IF (EXISTS (SELECT 1 FROM CtrlFaturamento WHERE NumeroFat = '1501A' AND Pago = 'S')) THEN "
       "EXCEPTION E_QUEDA; END");
  EXPECT_THROW(ProcessarRetornoCNAB(Conn(), *conta, arquivo.string(), boleto, rd, 1, "EMPRESA", Empresa()),
               std::exception);
  Exec("DROP TRIGGER QUEDA_NA_BAIXA");
  EXPECT_EQ(Count("CtrlFaturamento", "Pago = 'S'"), 500);
  EXPECT_EQ(espelhadas, 500);

  const auto segunda = ProcessarRetornoCNAB(Conn(), *conta, arquivo.string(), boleto, rd, 1, "EMPRESA", Empresa());
  EXPECT_EQ(segunda.Baixados.size(), 10u);
  EXPECT_EQ(segunda.JaBaixados.size(), 500u);
  EXPECT_DOUBLE_EQ(segunda.Total, 1000.0);
  EXPECT_EQ(segunda.Revisao.size(), 10u);
  EXPECT_DOUBLE_EQ(Totalizar(segunda.Revisao).Recebido, 1000.0);
  EXPECT_EQ(segunda.Mensagem, "Retorno recebido com sucesso!\r\nJá baixados antes deste retorno: 500 título(s), fora do total.");
  EXPECT_EQ(segunda.JaBaixados.front().NumeroFat, "1001A");
  EXPECT_EQ(segunda.JaBaixados.front().Mensagem, "Título já baixado.");
  const std::string texto = rd.TextoPlano();
  // The report prints without accents.
  const size_t apart = texto.find("Titulos ja baixados antes deste retorno (fora do total):");
  ASSERT_NE(apart, std::string::npos);
  EXPECT_NE(texto.find("1510A"), std::string::npos);
  EXPECT_LT(texto.find("1510A"), apart);      // paid now: above the total
  EXPECT_GT(texto.find("1001A"), apart);      // paid before: below, apart
  EXPECT_NE(texto.find("1001A      |10/04/2025|11/04/2025|   100,00|BAIXADO"), std::string::npos);
  EXPECT_NE(texto.find("1.000,00"), std::string::npos);
  EXPECT_EQ(espelhadas, 510);

  const auto terceira = ProcessarRetornoCNAB(Conn(), *conta, arquivo.string(), boleto, rd, 1, "EMPRESA", Empresa());
  TextoCustomizacaoMenu.clear();
  DefinirEspelhoVQ({});
  EXPECT_TRUE(terceira.Baixados.empty());
  EXPECT_EQ(terceira.JaBaixados.size(), static_cast<size_t>(kTitulos));
  EXPECT_DOUBLE_EQ(terceira.Total, 0.0);
  EXPECT_TRUE(terceira.Revisao.empty());
  EXPECT_EQ(terceira.Mensagem,
            "Todos os títulos pagos deste retorno já estavam baixados (510): nada foi alterado e nenhum valor foi somado.");
  EXPECT_EQ(espelhadas, 510);
  EXPECT_EQ(Count("CtrlFaturamento", "Pago = 'S'"), kTitulos);
}

// One payment already written off, through the single write-off the bank
// query uses: answered as such, its stored payment kept.
TEST_F(BaixaTest, APaymentWrittenOffBeforeIsAnsweredAsSuchAndKeepsItsPayment) {
  Cliente(1, "CLIENTE UM");
  Venda(1, 1234, 1, {100.0});
  Lancamento("1234A", Date{2025, 4, 10}, 100.0);
  TPagamentoBoletoResultado r;
  ASSERT_TRUE(ProcessarPagamentoBoleto(Conn(), 1, "", "1234A", r, 100.0, EncodeDateTime(2025, 4, 9)));
  EXPECT_FALSE(r.JaBaixado);
  ASSERT_TRUE(ProcessarPagamentoBoleto(Conn(), 1, "", "1234A", r, 120.0, EncodeDateTime(2025, 5, 2)));
  EXPECT_TRUE(r.JaBaixado);
  EXPECT_EQ(r.Mensagem, "Título já baixado.");
  EXPECT_DOUBLE_EQ(r.ValorPago, 100.0);
  EXPECT_EQ(DatePart(r.DataPagamento), (Date{2025, 4, 9}));
  EXPECT_EQ(Value("SELECT ValorPagto FROM CtrlFaturamento WHERE NumeroFat = '1234A'"), "100");
  EXPECT_EQ(Value("SELECT Credito FROM ContaCorrente WHERE NumDocumento = '1234A'"), "100");
}

TEST_F(BaixaTest, AReturnWithoutPaymentsOrADamagedLineWritesNothingATrimmedOneIsRead) {
  const int id = Conta("12345");
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0});
  const auto conta = ContaPorId(Conn(), id);
  boleto::TFiscBoleto boleto;
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  const fs::path zero = Saida("retorno") / "zerado.ret";
  ASSERT_TRUE(os::WriteFileAtomic(zero, Retorno({{"0000001", "1001A", "000000000000000"}})));
  auto r = ProcessarRetornoCNAB(Conn(), *conta, zero.string(), boleto, rd, 1, "EMPRESA", Empresa());
  EXPECT_EQ(r.Mensagem, "NENHUM boleto foi pago!");
  EXPECT_TRUE(r.Baixados.empty());
  // An amount with letters reads as 0 (the bank's reader takes what is no
  // number as 0): nothing is paid and nothing is written.
  const fs::path ruim = Saida("retorno") / "danificado.ret";
  ASSERT_TRUE(os::WriteFileAtomic(ruim, Retorno({{"0000001", "1001A", "00000000001X000"}})));
  const auto danificado = ProcessarRetornoCNAB(Conn(), *conta, ruim.string(), boleto, rd, 1, "EMPRESA", Empresa());
  EXPECT_EQ(danificado.Mensagem, "NENHUM boleto foi pago!");
  EXPECT_TRUE(danificado.Baixados.empty());
  EXPECT_EQ(Count("CtrlFaturamento", "Pago = 'S'"), 0);
  // A return of another beneficiary is refused.
  Exec("UPDATE ConfigBoletos SET CPF_CNPJ = '11.222.333/0001-81'");
  EXPECT_THROW(ProcessarRetornoCNAB(Conn(), *ContaPorId(Conn(), id), zero.string(), boleto, rd, 1, "E", Empresa()),
               std::exception);
  EXPECT_EQ(Count("CtrlFaturamento", "Pago = 'S'"), 0);

  // A paid title whose segment U lost its trailing blanks (as a program that
  // trims lines saves the file) reads as the full line: it is written off.
  Exec("UPDATE ConfigBoletos SET CPF_CNPJ = '12.345.678/0001-95'");
  std::string curto = Retorno({{"0000001", "1001A", "000000000010000"}});
  size_t fim_detalhe = 0;  // the end of line 4, the segment U with the amount paid
  for (int i = 0; i < 4; ++i) fim_detalhe = curto.find('\n', fim_detalhe + (i ? 1 : 0));
  ASSERT_NE(fim_detalhe, std::string::npos);
  ASSERT_EQ(curto.substr(fim_detalhe - 30, 29), std::string(29, ' '));
  curto.erase(fim_detalhe - 30, 29);  // its last blanks, its CR kept
  const fs::path cortado = Saida("retorno") / "cortado.ret";
  ASSERT_TRUE(os::WriteFileAtomic(cortado, curto));
  const auto lido = ProcessarRetornoCNAB(Conn(), *ContaPorId(Conn(), id), cortado.string(), boleto, rd, 1, "EMPRESA",
                                         Empresa());
  EXPECT_EQ(lido.Baixados.size(), 1u) << lido.Mensagem;
  EXPECT_EQ(Count("CtrlFaturamento", "Pago = 'S'"), 1);
}

TEST_F(BaixaTest, ADocumentTheDatabaseCannotHoldIsAFailedRowAndTheOthersGoOn) {
  // The fuzzer's find: a stray byte in a title's document made the review
  // lookup raise out of the whole return.
  const int id = Conta("12345");
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0});
  const fs::path arquivo = Saida("retorno") / "byte_solto.ret";
  ASSERT_TRUE(os::WriteFileAtomic(arquivo, Retorno({{"0000001", "10\x98" "1Z", "000000000002500"},
                                                    {"0000002", "1001A", "000000000010000"}})));
  boleto::TFiscBoleto boleto;
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  const auto r = ProcessarRetornoCNAB(Conn(), *ContaPorId(Conn(), id), arquivo.string(), boleto, rd, 1, "EMPRESA",
                                      Empresa());
  ASSERT_EQ(r.Revisao.size(), 2u);
  EXPECT_EQ(r.Revisao[0].Pago, "N");
  EXPECT_EQ(r.Falhas.size(), 1u);
  EXPECT_EQ(r.Baixados.size(), 1u);
  EXPECT_EQ(Value("SELECT Pago FROM CtrlFaturamento WHERE NumeroFat = '1001A'"), "S");
}

TEST_F(BaixaTest, TornarPagoTakesTheUnpaidReceivablesOfThePeriod) {
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0, 50.0});
  Venda(2, 1002, 1, {30.0}, "D");
  Lancamento("1001A", Date{2025, 4, 10}, 100.0);
  // One already paid at the bank keeps what it was paid with.
  Exec("UPDATE CtrlFaturamento SET Pago = 'S', ValorPagto = 51.25 WHERE NumeroFat = '1001B'");
  EXPECT_EQ(TornarPagoPeriodo(Conn(), 1, Date{2025, 4, 1}, Date{2025, 4, 30}), 2);
  EXPECT_EQ(Count("CtrlFaturamento", "Pago = 'S'"), 3);
  EXPECT_EQ(Value("SELECT ValorPagto FROM CtrlFaturamento WHERE NumeroFat = '1002A'"), "30");  // a duplicate too
  EXPECT_EQ(Value("SELECT ValorPagto FROM CtrlFaturamento WHERE NumeroFat = '1001B'"), "51,25");
  EXPECT_EQ(Value("SELECT Pago FROM ContaCorrente WHERE NumDocumento = '1001A'"), "S");
  EXPECT_EQ(TornarPagoPeriodo(Conn(), 1, Date{2025, 4, 30}, Date{2025, 4, 1}), 0);
}

}  // namespace
}  // namespace quinvo::billing
