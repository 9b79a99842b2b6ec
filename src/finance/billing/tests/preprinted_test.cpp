// Pre-printed slips and duplicates, and the A4 duplicate.
#include <gtest/gtest.h>

#include <cstdio>

#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/preprinted.h"
#include "finance/billing/data/receivable_search.h"
#include "finance/billing/tests/billing_fixture.h"
#include "platform/report/sinks.h"
#include "platform/report/testing/machine_locale.h"

namespace quinvo::billing {
namespace {

using testing::Linhas;
using testing::Saida;
namespace fs = std::filesystem;

// Runs pdftotext through the shell and collects its standard output; -layout keeps the page's
// columns. A failed run gives an empty string, because the error stream is dropped and the exit
// status ignored. A check that some text is absent would pass on that, so each caller also looks
// for text that must be present.
std::string PdfTexto(const std::string& pdf) {
  std::string out;
  FILE* p = popen(("/usr/bin/pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

class PreImpressoTest : public testing::CobrancaTest {
 protected:
  void Campo(const std::string& tabela, const std::string& campo, int linha, int coluna, int tamanho,
             const std::string& detalhe = "NORMAL") {
    registries::sql::Insert(Conn(), tabela,
                            {{"CodEmpresa", 1}, {"Campo", campo}, {"Linha", linha}, {"Coluna", coluna}, {"Tamanho", tamanho},
                             {"Detalhe", detalhe}});
  }
  std::vector<std::string> jobs;
  report::TRDprint rd;
  void SetUp() override {
    CobrancaTest::SetUp();
    // The text is copied as each job is delivered, because the same rd prints the next one. jobs
    // therefore keeps every job in order, and jobs.back() is the latest.
    rd.Saida = [this](const report::TRDprint& r) { jobs.push_back(r.TextoPlano()); };
  }
};

TEST_F(PreImpressoTest, SlipFieldsAtTheirPlacesCutToTheirWidth) {
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0, 50.0});
  std::vector<LinhaBoleto> linhas;
  BuscaRecebiveis b;
  b.CodEmpresa = 1;
  b.DoNumero = "1";
  b.AteNumero = "9999";
  b.Cobranca = "B";
  linhas = BuscarBoletos(Conn(), b);
  PedidoPreImpresso p;
  p.CodEmpresa = 1;
  p.Hoje = Date{2025, 3, 14};
  p.Textos.LocalPagto = "PAGAVEL EM QUALQUER BANCO ATE O VENCIMENTO";
  p.Textos.Instrucoes = "LINHA UM\nLINHA DOIS\nLINHA TRES";
  p.Textos.ContraApresentacao = "N";
  // Company 1 has no page row yet, so the call must refuse. The job count of 2 further down also
  // shows that this attempt printed nothing.
  EXPECT_THROW(ImprimirBoletosPreImpresso(Conn(), linhas, p, rd), AvisoCobranca);
  Exec("INSERT INTO ConfigPaginaBLPI (CodEmpresa, Linhas, Colunas, Acentuacao) VALUES (1, 30, 80, 'Transliterate')");
  Campo("ConfigCorpoBLPI", "LOCAL DE PAGAMENTO", 2, 5, 10);
  // The three instruction lines start at the field's own line, 20, and fill l[19] to l[21]. The
  // daily interest goes on the line above, l[18].
  Campo("ConfigCorpoBLPI", "INSTRUÇÕES", 20, 3, 40);
  Campo("ConfigCorpoBLPI", "VALOR DOCUMENTO", 4, 60, 12, "COMP17 + NEGRITO");
  // A Detalhe unlike those of the other rows must not stop the job: both slips are still counted.
  Campo("ConfigCorpoBLPI", "CIP", 5, 5, 3, "DESCONHECIDO");
  // The daily amount expected for the first slip is 3% of 100,00 spread over 30 days: 3,00 / 30 =
  // 0,10.
  p.Taxa = 3;
  EXPECT_EQ(ImprimirBoletosPreImpresso(Conn(), linhas, p, rd), 2);
  ASSERT_EQ(jobs.size(), 2u);  // one job per slip
  const auto l = Linhas(jobs[0], "\n");
  // Stops the test here if the page is short, since l[21] is the highest index read below.
  ASSERT_GE(l.size(), 22u);
  EXPECT_EQ(text::Trim(l[1]), "PAGAVEL EM");  // cut to 10
  EXPECT_NE(l[18].find("PERMANENCIA DE R$ 0,10 AO DIA"), std::string::npos);  // no "COM PERMANÊNCIA" row
  EXPECT_EQ(text::Trim(l[19]), "LINHA UM");
  EXPECT_EQ(text::Trim(l[21]), "LINHA TRES");
  EXPECT_NE(l[3].find("100,00"), std::string::npos);
  // Printing has moved both receivables from the kind searched for, B, to BE.
  EXPECT_EQ(Count("CtrlFaturamento", "Cobranca = 'BE' AND RemessaGerada = 'N'"), 2);
}

// The duplicate search gives the screen its pause before every sale and every
// installment it reads, the sales of another kind and the rows left out
// included, so a long range keeps the window answering to its end.
TEST_F(PreImpressoTest, DuplicateSearchPausesOnEveryRowRead) {
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {10.0, 20.0}, "D");
  Venda(2, 1002, 1, {30.0}, "B");  // another kind: read, not listed
  Venda(3, 1003, 1, {40.0}, "D");
  BuscaRecebiveis b;
  b.CodEmpresa = 1;
  b.DoNumero = "1";
  b.AteNumero = "9999";
  b.Cobranca = "D";
  int pausas = 0;
  // Holds how many rows had been listed at each pause, which shows the order of pauses and rows
  // and not just their number.
  std::vector<int> listadas_na_pausa;
  size_t listadas = 0;
  const auto linhas = BuscarDuplicatas(
      Conn(), b, [&](const LinhaDuplicata&) { ++listadas; },
      [&] {
        ++pausas;
        listadas_na_pausa.push_back(static_cast<int>(listadas));
      });
  ASSERT_EQ(linhas.size(), 3u);
  // sale 1, its two installments, sale 2, sale 3, its installment
  EXPECT_EQ(pausas, 6);
  // Pauses 1 and 2 come before sale 1 and its first installment, with nothing listed. Pause 3 sees
  // one row, and pause 4, before sale 2, sees two. Sale 2 adds none, so pauses 5 and 6 still see
  // two. The third row is listed after the last pause, so 3 does not appear.
  EXPECT_EQ(listadas_na_pausa, (std::vector<int>{0, 0, 1, 2, 2, 2}));
}

TEST_F(PreImpressoTest, DuplicatesOnTheWholePageAndOnTheSheet) {
  Cliente(1, "CLIENTE UM", "12.345.678/0001-95");
  Venda(1, 1234, 1, {1234.56, 10.0}, "D");
  BuscaRecebiveis b;
  b.CodEmpresa = 1;
  b.DoNumero = "1";
  b.AteNumero = "9999";
  b.Cobranca = "D";
  auto linhas = BuscarDuplicatas(Conn(), b);
  ASSERT_EQ(linhas.size(), 2u);
  // One row asks for a single copy and the other is switched off, so the A4 run must give one PDF,
  // one preview and one marked installment.
  linhas[0].UmaVia = "S";
  linhas[1].Imprimir = "N";
  PedidoDuplicatas p;
  p.CodEmpresa = 1;
  p.CamposEmpresa = Empresa();
  p.Agora = EncodeDateTime(2025, 3, 14, 9, 30, 0);
  int previas = 0;
  // The preview gets the path of a PDF already on disk, so the file has to be written before this
  // is called.
  p.Visualizar = [&](const report::Document& d, const std::string& pdf) {
    ++previas;
    EXPECT_EQ(d.pages.size(), 1u);
    EXPECT_TRUE(fs::exists(pdf));
  };
  // The receivable stored twice (nothing keys an installment): only the first is marked.
  Exec("INSERT INTO CtrlFaturamento (NumeroVenda, NumeroCli, CodEmpresa, Cobranca, NumeroFat, VencimentoFat, ValorFat) "
       "SELECT NumeroVenda, NumeroCli, CodEmpresa, Cobranca, NumeroFat, VencimentoFat, ValorFat FROM CtrlFaturamento "
       "WHERE NumeroFat = '1234A'");
  const auto pdfs = ImprimirDuplicatasA4(Conn(), linhas, p);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroFat = '1234A' AND Cobranca = 'DE'"), 1);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroFat = '1234A' AND Cobranca = 'D'"), 1);
  // Removes the twin left unmarked, so that the single-value query on 1234A below has one row to
  // read.
  Exec("DELETE FROM CtrlFaturamento WHERE NumeroFat = '1234A' AND Cobranca = 'D'");
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(previas, 1);
  EXPECT_EQ(fs::path(pdfs[0]), Saida() / "Duplicata_1234A.pdf");
  const std::string texto = PdfTexto(pdfs[0]);
  EXPECT_NE(texto.find("VIA ÚNICA"), std::string::npos);
  EXPECT_EQ(texto.find("2ª VIA"), std::string::npos);
  // The whole-page amount has no thousands separator: "1.234,56" would not contain this text.
  EXPECT_NE(texto.find("1234,56"), std::string::npos) << texto;  // the amount under "Valor R$"
  EXPECT_EQ(texto.find("1234.56"), std::string::npos);
  EXPECT_NE(texto.find("Um Mil e Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos."), std::string::npos) << texto;
  EXPECT_EQ(Value("SELECT Cobranca FROM CtrlFaturamento WHERE NumeroFat = '1234A'"), "DE");
  // Two copies when UmaVia is "N", the second in the lower band.
  DadosDuplicata dd;
  // This row still has Imprimir "N", yet DuplicataA4 lays it out: the flag is obeyed by the batch
  // call, not by the drawing of the page.
  dd.Linha = linhas[1];
  dd.Cliente = *LerPagador(Conn(), 1);
  dd.DataEmissao = "14/03/2025 09:30:00";
  const fs::path duas = Saida() / "Duplicata_duas_vias.pdf";
  report::WritePdfFile(DuplicataA4(dd, Empresa()), duas.string());
  const std::string t2 = PdfTexto(duas.string());
  EXPECT_NE(t2.find("1ª VIA"), std::string::npos);
  EXPECT_NE(t2.find("2ª VIA"), std::string::npos);
  EXPECT_NE(t2.find("Dez Reais."), std::string::npos) << t2;
  EXPECT_NE(t2.find("CNPJ (MF): 12.345.678/0001-95"), std::string::npos);
  // Neither the batch that skipped 1234B nor the direct drawing of its page may mark it; it has to
  // be "D" still when the sheet run below starts.
  EXPECT_EQ(Value("SELECT Cobranca FROM CtrlFaturamento WHERE NumeroFat = '1234B'"), "D");
  Exec("INSERT INTO ConfigPaginaDP (CodEmpresa, Linhas, Colunas, Acentuacao) VALUES (1, 20, 80, 'X')");
  // "10,00" has five characters, so a cut to this width would show as "10,0".
  Campo("ConfigCorpoDP", "VALOR", 3, 10, 4);
  // The width of 3 applies to the street alone: "RUA A" becomes "RUA", then the comma and the
  // number are added.
  Campo("ConfigCorpoDP", "ENDEREÇO", 5, 10, 3);
  // A service invoice of the same number shares the installment number; its
  // receivable is not the one printed and keeps its kind.
  Exec("INSERT INTO CtrlFaturamento (NumeroVenda, NumeroCli, CodEmpresa, Cobranca, NumeroFat, ValorFat) "
       "VALUES (2, 1, 1, 'DSE', '1234B', 75)");
  // The flags are swapped so that only 1234B goes to the sheet, which gives the count of 1.
  linhas[1].Imprimir = "S";
  linhas[0].Imprimir = "N";
  EXPECT_EQ(ImprimirDuplicatasPreImpresso(Conn(), linhas, p, rd), 1);
  // The sale number is needed in the filter because two receivables now share the installment
  // number.
  EXPECT_EQ(Value("SELECT Cobranca FROM CtrlFaturamento WHERE NumeroFat = '1234B' AND NumeroVenda = 1"), "DE");
  EXPECT_EQ(Value("SELECT Cobranca FROM CtrlFaturamento WHERE NumeroFat = '1234B' AND NumeroVenda = 2"), "DSE");
  const auto l = Linhas(jobs.back(), "\n");
  EXPECT_EQ(text::Trim(l[2]), "10,00");  // "VALOR" is not cut
  EXPECT_EQ(text::Trim(l[4]), "RUA,10");  // the street cut, the number whole
}

// The duplicate's amounts are printed the way the machine writes numbers, on
// the sheet and on the whole page.
TEST_F(PreImpressoTest, DuplicateAmountsFollowTheMachinesNumberFormat) {
  // The expected texts for one machine locale: the sheet's "VALOR" field, its "R$" field and the
  // A4 page. Only the first groups thousands.
  struct Caso {
    QLocale maquina;
    std::string valor, rs, a4;
  };
  const Caso casos[] = {{report::testing::MaquinaBrasileira(), "1.234,56", "1234,56", "1234,56"},
                        {report::testing::MaquinaAmericana(), "1,234.56", "1234.56", "1234.56"}};
  Cliente(1, "CLIENTE UM", "12.345.678/0001-95");
  Venda(1, 1234, 1, {1234.56}, "D");
  Exec("INSERT INTO ConfigPaginaDP (CodEmpresa, Linhas, Colunas, Acentuacao) VALUES (1, 20, 80, 'X')");
  Campo("ConfigCorpoDP", "VALOR", 3, 10, 4);
  Campo("ConfigCorpoDP", "R$", 5, 10, 20);
  BuscaRecebiveis b;
  b.CodEmpresa = 1;
  b.DoNumero = "1";
  b.AteNumero = "9999";
  b.Cobranca = "D";
  // The rows are read once and reused for both locales. The first pass marks the receivable as
  // issued, but printing works from these rows in memory, so the second pass still prints one
  // duplicate.
  const auto linhas = BuscarDuplicatas(Conn(), b);
  ASSERT_EQ(linhas.size(), 1u);
  PedidoDuplicatas p;
  p.CodEmpresa = 1;
  p.CamposEmpresa = Empresa();
  p.Agora = EncodeDateTime(2025, 3, 14, 9, 30, 0);
  for (const Caso& c : casos) {
    // Must be in place before the print calls, since amounts are formatted while printing; its
    // scope is one pass of the loop.
    report::testing::LocalDaMaquina local(c.maquina);
    EXPECT_EQ(ImprimirDuplicatasPreImpresso(Conn(), linhas, p, rd), 1);
    const auto l = Linhas(jobs.back(), "\n");
    ASSERT_GT(l.size(), 4u);
    EXPECT_EQ(text::Trim(l[2]), c.valor);
    EXPECT_EQ(text::Trim(l[4]), c.rs);
    const auto pdfs = ImprimirDuplicatasA4(Conn(), linhas, p);
    ASSERT_EQ(pdfs.size(), 1u);
    // Read back within the pass, because the next one prints the same installment again.
    const std::string texto = PdfTexto(pdfs[0]);
    EXPECT_NE(texto.find(c.a4), std::string::npos) << texto;  // under "Valor R$"
  }
}

TEST_F(PreImpressoTest, SingleSlipTakesTheFormsDatesAndItsCompanysLayoutOnly) {
  Cliente(1, "CLIENTE UM");
  PedidoAvulsoPreImpresso p;
  p.CodEmpresa = 1;
  p.LocalPagamento = "PAGÁVEL EM QUALQUER BANCO";
  p.DataDocumento = "02/03/2025";
  p.DataProcessamento = "03/03/2025";
  p.Vencimento = "10/04/2025";
  p.NumeroDocumento = "77";
  p.Valor = 300;
  p.Taxa = 3;
  p.Cliente = LerPagador(Conn(), 1);
  p.Textos.ContraApresentacao = "N";
  p.Textos.Instrucoes = "I1\nI2\nI3\nI4\nI5";
  // Without a page row for the company the slip is refused before any job is sent, which the empty
  // jobs list confirms.
  EXPECT_THROW(ImprimirBoletoAvulsoPreImpresso(Conn(), p, rd), AvisoCobranca);
  EXPECT_TRUE(jobs.empty());
  Exec("INSERT INTO ConfigPaginaBLPI (CodEmpresa, Linhas, Colunas, Acentuacao) VALUES (1, 30, 100, 'Transliterate')");
  Campo("ConfigCorpoBLPI", "DATA DOCUMENTO", 1, 1, 10);
  Campo("ConfigCorpoBLPI", "DATA PROCESSAMENTO", 1, 20, 10);
  Campo("ConfigCorpoBLPI", "VENCIMENTO", 1, 40, 10);
  Campo("ConfigCorpoBLPI", "CARTEIRA", 1, 60, 0);
  Campo("ConfigCorpoBLPI", "NÚMERO DOCUMENTO", 2, 1, 20);
  Campo("ConfigCorpoBLPI", "INSTRUÇÕES", 10, 3, 40);
  // Thirteen characters keep "CLIENTE UM - " with its last space; " -  CPF: " and the number
  // follow uncut, which explains the doubled dash in the expected line.
  Campo("ConfigCorpoBLPI", "SACADO", 20, 1, 13);
  // Another company's row: not printed here.
  registries::sql::Insert(Conn(), "ConfigCorpoBLPI",
                          {{"CodEmpresa", 2}, {"Campo", "LOCAL DE PAGAMENTO"}, {"Linha", 3}, {"Coluna", 1}, {"Tamanho", 30},
                           {"Detalhe", "NORMAL"}});
  // A real text is needed here: with an empty one, the check on the zero-width field would prove
  // nothing.
  p.Textos.Carteira = "109";
  ImprimirBoletoAvulsoPreImpresso(Conn(), p, rd);
  ASSERT_EQ(jobs.size(), 1u);
  auto l = Linhas(jobs[0], "\n");
  ASSERT_GE(l.size(), 22u);
  EXPECT_EQ(l[0].substr(0, 10), "02/03/2025");
  EXPECT_EQ(l[0].substr(19, 10), "03/03/2025");
  EXPECT_EQ(l[0].substr(39, 10), "10/04/2025");
  EXPECT_EQ(l[0].find("109"), std::string::npos);  // Tamanho 0 prints an empty text
  EXPECT_EQ(text::Trim(l[1]), "1/77");
  EXPECT_EQ(text::Trim(l[2]), "");  // company 2's row
  EXPECT_NE(l[8].find("PERMANENCIA DE R$ 0,30 AO DIA"), std::string::npos);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(text::Trim(l[9 + k]), "I" + std::to_string(k + 1));
  // The name line cut, the CPF appended whole; then street and CEP lines.
  EXPECT_EQ(text::Trim(l[19]), "CLIENTE UM -  -  CPF: 123.456.789-09");
  EXPECT_EQ(text::Trim(l[20]), "RUA A, 10");
  // This line is far longer than the field's width of 13, so the width limits the name line only.
  EXPECT_EQ(text::Trim(l[21]), "CEP 01001000     CENTRO     SAO PAULO/SP");

  // A "COM PERMANÊNCIA POR DIA" row of any company drops the fallback line;
  // "CONTRA APRESENTAÇÃO" is never cut; no interest, no daily amount.
  registries::sql::Insert(Conn(), "ConfigCorpoBLPI",
                          {{"CodEmpresa", 2}, {"Campo", "COM PERMANÊNCIA POR DIA"}, {"Linha", 5}, {"Coluna", 1},
                           {"Tamanho", 10}, {"Detalhe", "NORMAL"}});
  p.Textos.ContraApresentacao = "S";
  ImprimirBoletoAvulsoPreImpresso(Conn(), p, rd);
  l = Linhas(jobs.back(), "\n");
  EXPECT_EQ(l[8].find("PERMANENCIA"), std::string::npos);
  // Reads to the end of the line, so it shows all 19 characters printed from a field 10 wide.
  EXPECT_EQ(l[0].substr(39), "CONTRA APRESENTAÇÃO");
  p.Taxa = 0;
  // Company 2's row would by itself suppress the interest line. With it gone, the missing line can
  // only come from the zero rate.
  Exec("DELETE FROM ConfigCorpoBLPI WHERE CodEmpresa = 2");
  ImprimirBoletoAvulsoPreImpresso(Conn(), p, rd);
  EXPECT_EQ(jobs.back().find("PERMANENCIA"), std::string::npos);
  // A single slip marks no receivable.
  EXPECT_EQ(Count("CtrlFaturamento", "1 = 1"), 0);
}

}  // namespace
}  // namespace quinvo::billing
