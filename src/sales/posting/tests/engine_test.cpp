// The rules of the posting that need no database: the classification of a
// line by its CFOP, the recalculation of the lines with the running totals,
// the installment grid and the credit dates of the receivables.
#include <gtest/gtest.h>

#include "sales/posting/cfop_classification.h"
#include "sales/posting/data/receivables.h"
#include "sales/posting/icms_base_reduction.h"
#include "sales/posting/icms_rates.h"
#include "sales/posting/item_launch.h"
#include "sales/posting/ipi_situation.h"
#include "platform/base/exception.h"
#include "sales/posting/installments.h"
#include "sales/posting/item_recalculation.h"

namespace quinvo::vendas {
namespace {

// A quote ignores the given CFOP and returns the last argument, "antes". An invoice line returns
// its CFOP without the dot, so "5.102" becomes "5102" and "6102" passes unchanged. The PIS/COFINS
// flag and the "sem financeiro" flag are separate results: 5.910 turns the first off and the
// second on, while 5.949 turns the first off and leaves the second at "N".
TEST(CfopClassification, InvoiceLinesByTheFixedTables) {
  struct Caso {
    bool nota;
    const char* cfop;
    double pis, cofins;
    bool desonerado;
    const char *atual, *pis_cofins, *sem_financeiro;
  } casos[] = {
      {false, "5.910", 0, 0, false, "antes", "S", "N"},  // a quote keeps the CFOP of before
      {true, "5.102", 0.65, 3, false, "5102", "S", "N"},
      {true, "5.102", 0.65, 0, false, "5102", "N", "N"},  // no company COFINS rate
      {true, "5.910", 0.65, 3, false, "5910", "N", "S"},
      {true, "5.949", 0.65, 3, false, "5949", "N", "N"},
      {true, "7.101", 0.65, 3, false, "7101", "N", "N"},
      {true, "6102", 0.65, 3, true, "6102", "N", "N"},    // client with ICMS relief
  };
  for (const Caso& c : casos) {
    const ClassificacaoCFOP r = ClassificarCFOP({c.nota, c.cfop, c.pis, c.cofins, c.desonerado, "antes"});
    EXPECT_EQ(r.CFOPItemAtual, c.atual) << c.cfop;
    EXPECT_EQ(r.CalcularPISCOFINSItem, c.pis_cofins) << c.cfop;
    EXPECT_EQ(r.CFOPSemFinanceiro, c.sem_financeiro) << c.cfop;
  }
}

// Leaves ValorTotalItem unset, because the recalculation has to work it out. The desconto is an
// amount of money off the whole line, not a percentage: Linha(3, 10, 5) is worth 30 - 5 = 25. The
// unit matters too, since "SV" makes a line count as a service in the totals.
ItemVendaTMP Linha(double qtde, double unit, double desconto = 0, const char* unidade = "UN") {
  ItemVendaTMP i;
  i.Quantidade = qtde;
  i.ValorUnitItem = unit;
  i.AliquotaDescVenda = desconto;
  i.Unidade = unidade;
  i.CFOP = "5.102";
  return i;
}

// The IPI base is the discounted 25, although ValorTotalItem stays at the gross 30. Without the
// decimal setting 10% gives 25 * 10 / 100 = 2.5. With it the base is divided by 1 - 0.10, giving
// 27.78 - 25 = 2.78. A rate of 0.001 still counts as no IPI, while 0.0011 is charged, and the
// result is not rounded.
TEST(ItemRecalculation, IpiByTheDecimalSettingAndItsThreshold) {
  struct Caso {
    bool decimal;
    double aliquota, ipi;
  } casos[] = {{false, 10, 2.5}, {true, 10, 25 / 0.9 - 25}, {false, 0.001, 0}, {false, 0.0011, 0.0011 * 25 / 100}};
  for (const Caso& c : casos) {
    std::vector<ItemVendaTMP> itens = {Linha(3, 10, 5)};
    itens[0].AliquotaIPIVenda = c.aliquota;
    OpcoesRecalculo o;
    o.usar_decimal_ipi = c.decimal;
    const ResultadoRecalculo r = RecalcularItens(itens, o);
    EXPECT_DOUBLE_EQ(itens[0].ValorTotalItem, 30);
    EXPECT_DOUBLE_EQ(itens[0].ValorIPIVenda, c.ipi) << c.aliquota << " " << c.decimal;
    EXPECT_DOUBLE_EQ(r.totais.TotalIPIVenda, c.ipi);
  }
}

TEST(ItemRecalculation, IcmsByTheLegalBasisOfTheReduction) {
  struct Caso {
    std::string_view lei;
    // What red means depends on the legal basis. Under kReducaoArtigo52 it is the part that
    // remains (61.11 of 100), under kReducaoAlimentos the part removed (100 - 40 = 60), and under
    // kReducaoArtigo12AnexoIII the tax load itself, so the base is worked back as 12 / 0.18 =
    // 66.67. In the kReducaoArtigo51 row the discount counts once: 33.33% of 90 is 29.997, and 100
    // - 29.997 = 70.003.
    double red, desconto, base, icms, icms_red;
  } casos[] = {
      {"", 0, 10, 0, 16.2, 0},  // plain ICMS on the discounted total
      {kReducaoArtigo12AnexoIII, 12, 0, 100.0 * 12 / 100 / 0.18, 12, 12},
      {kReducaoArtigo51, 33.33, 10, 70.003, 18 * 70.003 / 100, 18 * 70.003 / 100},
      {kReducaoArtigo52, 61.11, 0, 61.11, 10.9998, 10.9998},
      {kReducaoAlimentos, 40, 0, 60, 10.8, 10.8},
  };
  for (const Caso& c : casos) {
    std::vector<ItemVendaTMP> itens = {Linha(1, 100, c.desconto)};
    itens[0].AliquotaICMSVenda = 18;
    itens[0].AliquotaICMSRedVenda = c.red;
    OpcoesRecalculo o;
    o.calc_reducao_icms = std::string(c.lei);
    RecalcularItens(itens, o);
    // The expected bases come from divisions and decimal percentages that binary doubles cannot
    // hold exactly, hence a tolerance instead of equality.
    EXPECT_NEAR(itens[0].BaseICMSRedVenda, c.base, 1e-9) << c.lei;
    EXPECT_NEAR(itens[0].ValorICMSVenda, c.icms, 1e-9) << c.lei;
    EXPECT_NEAR(itens[0].ValorICMSRedVenda, c.icms_red, 1e-9) << c.lei;
  }
  // A reduction under a legal basis the setting does not name keeps the stored values.
  std::vector<ItemVendaTMP> itens = {Linha(1, 100)};
  itens[0].AliquotaICMSVenda = 18;
  itens[0].AliquotaICMSRedVenda = 20;
  // 7 and 8 are markers that no calculation on this line would give; plain ICMS would be 18. They
  // show that a non-zero reduction with an empty setting skips the calculation, unlike the first
  // case above, where the reduction is 0.
  itens[0].BaseICMSRedVenda = 7;
  itens[0].ValorICMSVenda = 8;
  RecalcularItens(itens, {});
  EXPECT_EQ(itens[0].BaseICMSRedVenda, 7);
  EXPECT_EQ(itens[0].ValorICMSVenda, 8);
}

TEST(ItemRecalculation, PisCofinsFromTheCompanyOrTheLinesOwnRates) {
  std::vector<ItemVendaTMP> itens = {Linha(1, 110, 10), Linha(1, 100), Linha(1, 100), Linha(1, 100)};
  // Rates written in this text win over the company's and use a decimal comma. On a base of 100
  // they give 2.1 and 9.65 directly. Explicit zeros count as rates as well, so the "73" line gets
  // 0 instead of falling back to 0.65.
  itens[1].CSTPISCOFINS_NFe = "02|PIS=2,1|COFINS=9,65";
  itens[2].CSTPISCOFINS_NFe = "73|PIS=0|COFINS=0";
  itens[3].CFOP = "5.933";  // service under ISSQN: its PIS stays out of the PIS total
  itens[3].ValorPISISSQN = 1;
  OpcoesRecalculo o;
  o.nota_fiscal = true;
  o.pis_empresa = 0.65;
  o.cofins_empresa = 3;
  const ResultadoRecalculo r = RecalcularItens(itens, o);
  EXPECT_DOUBLE_EQ(itens[0].ValorPISVenda, 0.65);
  EXPECT_DOUBLE_EQ(itens[0].ValorCOFINSVenda, 3);
  EXPECT_DOUBLE_EQ(itens[1].ValorPISVenda, 2.1);
  EXPECT_DOUBLE_EQ(itens[1].ValorCOFINSVenda, 9.65);
  EXPECT_EQ(itens[2].ValorPISVenda, 0);
  // The first two lines give 2.75 and the zero-rated one adds nothing. Had the 5.933 line been
  // taxed like the first, the total would be 3.40; its PIS of 1 is reported in the separate ISSQN
  // total instead.
  EXPECT_DOUBLE_EQ(r.totais.TotalPISVenda, 0.65 + 2.1);
  EXPECT_DOUBLE_EQ(r.totais.TotalPISISSQNVenda, 1);
}

TEST(RunningTotals, ProductsServicesDiscountsAndTheInvoiceTotal) {
  std::vector<ItemVendaTMP> itens = {Linha(1, 100, 10), Linha(1, 50, 5, "SV")};
  ResultadoRecalculo r = RecalcularItens(itens, {});
  // Products are totalled before the discount and services after it: 100 and 50 - 5 = 45. The
  // invoice total therefore takes off just the product discount, 100 + 45 - 10 = 135, while
  // TotalDescontoItensVenda reports both, 10 + 5 = 15. Subtracting that 15 from the two totals
  // would count the service discount twice.
  EXPECT_DOUBLE_EQ(r.totais.TotalProdutosVenda, 100);
  EXPECT_DOUBLE_EQ(r.totais.TotalServicosVenda, 45);
  EXPECT_DOUBLE_EQ(r.totais.TotalDescontoItensVenda, 15);
  EXPECT_DOUBLE_EQ(r.totais.TotalNotaVenda, 135);
  EXPECT_DOUBLE_EQ(r.totais.MaiorValorItemVenda, 100);

  // The calculation page adds ICMS-ST, freight and expenses; with no line
  // discount its own discount comes off.
  std::vector<ItemVendaTMP> vazio;
  OpcoesRecalculo o;
  // The page's values are text with a decimal comma. With no lines the invoice total is made of
  // them alone: 1.5 + 10 + 2 - 3 = 10.5.
  o.calculo.existe = true;
  o.calculo.ValorICMSST = "1,5";
  o.calculo.ValorFrete = "10";
  o.calculo.Despesas = "2";
  o.calculo.Descontos = "3";
  r = RecalcularItens(vazio, o);
  EXPECT_DOUBLE_EQ(r.totais.TotalNotaVenda, 10.5);

  // A CST 030 line stays out of the ICMS totals; a complement of a normal-regime company adds no products.
  itens = {Linha(1, 100)};
  itens[0].CodSitTrib = "030";
  itens[0].AliquotaICMSVenda = 18;
  // Clears the calculation page of the previous step, whose freight and expenses would otherwise
  // enter this invoice total too.
  o = {};
  o.crt = 3;
  o.complemento = true;
  r = RecalcularItens(itens, o);
  // At 18% this line of 100 would add 18 of ICMS, so the zeros come from the CST and not from a
  // missing rate.
  EXPECT_EQ(r.totais.TotalICMSVenda, 0);
  EXPECT_EQ(r.totais.TotalBaseICMSVenda, 0);
  EXPECT_EQ(r.totais.TotalProdutosVenda, 0);
}

// The three instalments show the date chain. 05/01/2024 plus 30 days is Sunday 04/02, which moves
// to Monday 05/02. The third date counts from the moved day, giving 06/03; counting from the
// Sunday would give 05/03.
TEST(InstallmentGrid, WeekendsAndBillingWeekdays) {
  EntradaGradeParcelas e;
  e.qtde_parcelas = "3";
  e.intervalo_dias = "30";
  e.vencimento = {2024, 1, 5};  // a Friday
  e.valor_parcela = 33.33;
  e.valor_faturar = 100;
  // The rounding remainder, 100 - 3 * 33.33, goes to the last instalment, which becomes 33.34 so
  // that the grid adds up to the amount billed.
  e.diferenca = 0.01;
  e.numero_documento = "1520";
  e.vencto_faturas = "Nunca cair no final de semana";
  e.dia_faturamento = "QUALQUER DIA";
  GradeParcelas g = MontarGradeParcelas(e);
  ASSERT_EQ(g.parcelas.size(), 3u);
  const char* esperado[][4] = {{"1520A", "05/01/2024", "33,33", "SEXTA"},
                               {"1520B", "05/02/2024", "33,33", "SEGUNDA"},
                               {"1520C", "06/03/2024", "33,34", "QUARTA"}};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(g.parcelas[r].Numero, esperado[r][0]);
    EXPECT_EQ(g.parcelas[r].Vencimento, esperado[r][1]);
    EXPECT_EQ(g.parcelas[r].Valor, esperado[r][2]);
    EXPECT_EQ(g.parcelas[r].DiaSemana, esperado[r][3]);
  }
  EXPECT_EQ(g.linha_parcela, 3);
  // On return, diferenca holds the last instalment with the remainder added, 33.33 + 0.01, and not
  // the 0.01 that was passed in.
  EXPECT_NEAR(g.diferenca, 33.34, 1e-9);

  // A client billed on Wednesdays: each date moves, the chain underneath does not.
  e.dia_faturamento = "QUARTA-FEIRA";
  // The move to Wednesday is applied to each date separately. The first shows 10/01, but the next
  // still counts from 05/01: 05/02 after the weekend rule, then 07/02 as the next Wednesday.
  // Counting from 10/01 would give 09/02 and so 14/02. The third date is already a Wednesday and
  // stays.
  g = MontarGradeParcelas(e);
  EXPECT_EQ(g.parcelas[0].Vencimento, "10/01/2024");
  EXPECT_EQ(g.parcelas[1].Vencimento, "07/02/2024");
  EXPECT_EQ(g.parcelas[2].Vencimento, "06/03/2024");

  // An empty number of instalments is a valid input that gives an empty grid, while an interval
  // that is not a number raises an exception.
  e.qtde_parcelas = "";
  EXPECT_TRUE(MontarGradeParcelas(e).parcelas.empty());
  e.qtde_parcelas = "2";
  e.intervalo_dias = "x";
  EXPECT_ANY_THROW(MontarGradeParcelas(e));
  // The index starts at 0, so 23 is the 24th letter, X. The single letters end there: 24 goes
  // straight to "AA", without Y or Z.
  EXPECT_EQ(LetraParcela(23), "X");
  EXPECT_EQ(LetraParcela(24), "AA");
}

TEST(Receivables, CreditDatesBillingCodesAndGridValues) {
  const std::string d2 = "Data do Crédito na Conta = D+2";
  // 01/06/2026 is a Monday and is credited two days later. The Wednesday, Thursday and Friday of
  // that week all give Tuesday 09/06, so D+2 is more than adding two to the date.
  EXPECT_EQ(DataCreditoParcela("01/06/2026", d2), "03/06/2026");
  EXPECT_EQ(DataCreditoParcela("03/06/2026", d2), "09/06/2026");
  EXPECT_EQ(DataCreditoParcela("04/06/2026", d2), "09/06/2026");
  EXPECT_EQ(DataCreditoParcela("05/06/2026", d2), "09/06/2026");
  // A setting other than the D+2 text, or an empty one, leaves the credit on the due date, even on
  // this Friday.
  EXPECT_EQ(DataCreditoParcela("05/06/2026", "Data do Vencimento"), "05/06/2026");
  EXPECT_EQ(DataCreditoParcela("05/06/2026", ""), "05/06/2026");
  EXPECT_EQ(CodigoCobranca(TipoFaturamento::Boleto, true), "BSE");
  EXPECT_EQ(CodigoCobranca(TipoFaturamento::Boleto, false), "B");
  EXPECT_EQ(CodigoCobranca(TipoFaturamento::Nenhum, false), "");
  // Reads the format the grid writes: the dot separates thousands and the comma decimals.
  EXPECT_DOUBLE_EQ(ValorParcelaGrade("1.234,56"), 1234.56);
}

}  // namespace
}  // namespace quinvo::vendas

namespace quinvo::vendas {
namespace {

// The origin is decided first: 1, 2, 3 and 8 give 4% whatever the states are. The other origins
// depend on the pair and its direction, so SP to BA is 7 but BA to SP is 12. ES stands apart from
// its neighbours: SP to ES is 7, where SP to MG and SP to RJ are 12.
TEST(InterstateRates, PublishedRatesByOriginAndStates) {
  struct Caso {
    int origem;
    const char *de, *para;
    double aliquota;
  } casos[] = {
      {0, "SP", "BA", 7},  {0, "SP", "ES", 7},  {0, "SP", "MG", 12}, {0, "BA", "SP", 12}, {0, "ES", "BA", 12},
      {5, "PR", "GO", 7},  {1, "SP", "MG", 4},  {2, "BA", "SP", 4},  {3, "SP", "BA", 4},  {8, "RS", "SC", 4},
      {4, "SP", "MG", 12}, {6, "SP", "BA", 7},  {7, "SP", "RJ", 12},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(AliquotaInterestadual(c.origem, c.de, c.para), c.aliquota) << c.origem << " " << c.de << c.para;
  EXPECT_DOUBLE_EQ(DiferencaAliquota(20.5, 7), 13.5);
  // The difference stops at zero; 7 - 12 does not become a negative rate.
  EXPECT_EQ(DiferencaAliquota(7, 12), 0);
  // The column name for a state need not be its code, as TO gives "TOC", so it has to be obtained
  // through ColunaUF.
  EXPECT_EQ(ColunaUF(IndiceUF("TO")), "TOC");
  // Index 0 means that the code was not found. Lower case is not converted, so callers must pass
  // the state in capitals.
  EXPECT_EQ(IndiceUF("EX"), 0);
  EXPECT_EQ(IndiceUF("sp"), 0);
}

}  // namespace
}  // namespace quinvo::vendas

#include <fstream>

#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "sales/posting/invoice_mail.h"

namespace quinvo::vendas {
namespace {

TEST(InvoiceMail, FoldersFileNamesAndTheMessage) {
  // The month has no leading zero, so March is "3". With "SIM" the path gains year and month
  // folders; with "NÃO" it ends at the company's folder, and both end in a backslash.
  EXPECT_EQ(PastaNFeEmpresa("C:\\Quinvo\\XMLNFe\\", 1, "SIM", {2026, 3, 5}), "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\2026\\3\\");
  EXPECT_EQ(PastaNFeEmpresa("C:\\Quinvo\\XMLNFe\\", 1, "NÃO", {2026, 3, 5}), "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\");
  // Spaces go first, then the text is cut to ten characters, and dots are dropped after the cut.
  // "A.B.COMERCIO" is cut to "A.B.COMERC" and ends as the eight characters "ABCOMERC". The cut
  // counts characters and not bytes, since É takes two bytes in UTF-8 and still counts as one.
  EXPECT_EQ(EtiquetaCliente("JOSÉ DA SILVA LTDA"), "JOSÉDASILV");
  EXPECT_EQ(EtiquetaCliente("A.B. COMERCIO"), "ABCOMERC");
  EXPECT_EQ(EtiquetaCliente("J. Silva & Cia Ltda"), "JSilva&Ci");
  EXPECT_EQ(EtiquetaCliente("../a\\b:c/"), "abc");  // never more than one path component
  EXPECT_EQ(PDFRecibo("JOSÉ DA SILVA LTDA", "42"), "C:\\Quinvo\\PDF\\Recibo\\Recibo_JOSÉDASILV_42.pdf");

  const EmailVenda e = EmailNFe("JOSÉ DA SILVA LTDA", "1234", "3526", "1352", "C:\\P\\", "https://consulta");
  EXPECT_EQ(e.assunto, "Nota Fiscal Eletrônica");
  // The two attachments are named from different arguments: the XML from the third, "3526", and
  // the PDF from the invoice number, "1234".
  EXPECT_EQ(e.Anexos(), "C:\\P\\3526-nfe.xml;C:\\P\\NFe1234.pdf");
  // An ASSERT, because the lines below index into the body and must not run on a shorter one.
  ASSERT_EQ(e.corpo.size(), 14u);
  EXPECT_EQ(e.corpo[0], "Prezado cliente JOSÉ DA SILVA LTDA,");
  EXPECT_EQ(e.corpo[1], "");
  EXPECT_EQ(e.corpo[2], "Em anexo está o arquivo XML referente a emissão da nota fiscal eletrônica n° 1234");
}

TEST(InvoiceMail, TheDanfePdfTakesItsFinalName) {
  db::testing::TempFolder pasta("quinvo-pdf");
  // Sends "C:\Quinvo\" paths to a temporary folder. The root outlives this test, so it has to be
  // reset at the end or later tests would resolve their paths into this folder.
  paths::SetRoot(pasta.Path());
  const std::string p = "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\2026\\3\\";
  std::filesystem::create_directories(paths::Resolve(p));
  std::ofstream(paths::Resolve(p + "3526-nfe.pdf")) << "novo";
  // The target exists beforehand, so the rename has to replace it. Reading "novo" back proves that
  // the new content won; checking that the file exists would not.
  std::ofstream(paths::Resolve(p + "NFe1234.pdf")) << "antigo";
  EXPECT_TRUE(RenomearPDFNFe(p, "3526", "1234"));
  EXPECT_FALSE(std::filesystem::exists(paths::Resolve(p + "3526-nfe.pdf")));
  std::ifstream f(paths::Resolve(p + "NFe1234.pdf"));
  std::string conteudo;
  f >> conteudo;
  EXPECT_EQ(conteudo, "novo");
  // With the source already renamed, a second call reports false instead of raising an error.
  EXPECT_FALSE(RenomearPDFNFe(p, "3526", "1234"));
  paths::ResetRoot();
}

// Here the reduction works on the texts of the form, with decimal commas, for a single line. By
// the rule, 100 less 33.33% leaves 66.67 and ICMS of 12.0006, while 200 less 50% leaves 100 and,
// at 12%, ICMS of 12.
TEST(IcmsBaseReduction, EachLegalBasisGivesItsBaseAndValues) {
  struct Caso {
    std::string_view regra;
    const char* total;
    const char* reducao;
    const char* aliquota;
    double base, icms, icms_red;
  };
  const Caso casos[] = {
      {kReducaoArtigo12AnexoIII, "100,00", "12", "18", 100.0 * 12 / 100 / 0.18, 12, 12},
      {kReducaoArtigo12Convenio, "100,00", "12", "18", 100.0 * 12 / 100 / 0.18, 12, 12},
      {kReducaoArtigo51, "100,00", "33,33", "18", 66.67, 12.0006, 12.0006},
      {kReducaoArtigo52, "100,00", "61,11", "18", 61.11, 10.9998, 10.9998},
      {kReducaoAlimentos, "200,00", "50", "12", 100, 12, 12},
      {kReducaoArtigo12AnexoIII, "100,00", "12", "0", 0, 0, 0},  // no rate: no base to divide
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.regra) + " " + c.aliquota);
    ItemVendaTMP l;
    // CST 000 has no relief reasons to offer, so the empty callback passed below is not needed.
    l.CodSitTrib = "000";
    AplicarReducaoBaseICMS({false, c.reducao, std::nullopt, c.total, c.aliquota, std::string(c.regra)}, l, {});
    EXPECT_NEAR(l.BaseICMSRedVenda, c.base, 1e-9);
    EXPECT_NEAR(l.ValorICMSVenda, c.icms, 1e-9);
    EXPECT_NEAR(l.ValorICMSRedVenda, c.icms_red, 1e-9);
    // The percentage is kept on the line even when the rate is 0 and the base and values come out
    // as 0.
    EXPECT_DOUBLE_EQ(l.AliquotaICMSRedVenda, NumeroTexto(c.reducao));
  }
}

TEST(IcmsBaseReduction, TheRateComesFromTheFormOrTheProductsFiscalRow) {
  const std::string regra(kReducaoArtigo51);
  ItemVendaTMP l;
  AplicarReducaoBaseICMS({false, "0", std::nullopt, "100", "18", regra}, l, {});
  EXPECT_EQ(l.BaseICMSRedVenda, 0);
  // A registered product follows its fiscal row, not the form.
  AplicarReducaoBaseICMS({true, "10", 0.0, "100", "18", regra}, l, {});
  // The fiscal row's 0.0 counts as a rate and means no reduction. Falling back to the form's 10
  // would give a base of 90.
  EXPECT_EQ(l.BaseICMSRedVenda, 0);
  AplicarReducaoBaseICMS({true, "10", 20.0, "100", "18", regra}, l, {});
  // 100 less the fiscal row's 20% is 80; the form's 10% would have left 90.
  EXPECT_DOUBLE_EQ(l.BaseICMSRedVenda, 80);
  // ... except under the ICMS-52/91 agreement, which takes the form's rate.
  AplicarReducaoBaseICMS({true, "10", 20.0, "100", "18", std::string(kReducaoArtigo12Convenio)}, l, {});
  EXPECT_DOUBLE_EQ(l.AliquotaICMSRedVenda, 10);
}

TEST(IcmsBaseReduction, TheReliefReasonIsAskedByTheCstAndKeepsItsCode) {
  // The result has three states: a list to choose from, an empty list for codes such as 050, and
  // no value at all for codes such as 000. The second argument matters to some codes: 020 has
  // reasons with 1 and none with 0, while 041 has its eleven even with 0.
  EXPECT_EQ(MotivosDesoneracao("020", 1)->size(), 3u);
  EXPECT_EQ((*MotivosDesoneracao("830", 1))[1], "07-SUFRAMA");
  EXPECT_EQ(MotivosDesoneracao("041", 0)->size(), 11u);
  EXPECT_TRUE(MotivosDesoneracao("050", 1)->empty());
  EXPECT_TRUE(MotivosDesoneracao("0900", 1)->empty());
  EXPECT_FALSE(MotivosDesoneracao("020", 0));
  EXPECT_FALSE(MotivosDesoneracao("900", 0));
  EXPECT_FALSE(MotivosDesoneracao("000", 1));
  EXPECT_FALSE(MotivosDesoneracao("920", 1));  // no origin 9

  ItemVendaTMP l;
  l.CodSitTrib = "020";
  // The code already on the line is handed to the callback as the current choice. What comes back
  // is a full entry such as "07-SUFRAMA", of which the line stores just the two-digit code.
  l.MotDesICMS_NFe = "09";
  std::string atual;
  std::vector<std::string> oferecidas;
  AplicarReducaoBaseICMS({false, "12", std::nullopt, "100", "18", std::string(kReducaoArtigo51)}, l,
                         [&](const std::vector<std::string>& o, const std::string& a) {
                           oferecidas = o;
                           atual = a;
                           return o[2];
                         });
  EXPECT_EQ(atual, "09");
  EXPECT_EQ(oferecidas.size(), 3u);
  EXPECT_EQ(l.MotDesICMS_NFe, "12");
  // "0" reduces nothing; an exempt CST still asks among the eleven reasons.
  ItemVendaTMP isento;
  isento.CodSitTrib = "040";
  size_t n = 0;
  AplicarReducaoBaseICMS({false, "0", std::nullopt, "100", "18", std::string(kReducaoArtigo51)}, isento,
                         [&](const std::vector<std::string>& o, const std::string&) {
                           n = o.size();
                           return o[0];
                         });
  EXPECT_EQ(n, 11u);
  EXPECT_EQ(isento.MotDesICMS_NFe, "01");
  EXPECT_EQ(isento.BaseICMSRedVenda, 0);
}

class ItemLaunchTest : public ::testing::Test {
 protected:
  ItemLaunchTest() {
    grupo_.Descricao = "PARAFUSO";
    grupo_.CST = "000";
    grupo_.AliquotaICMS = "18";
    grupo_.Quantidade = "2";
    grupo_.ValorUnitario = "75,00";
    grupo_.ValorTotal = "150,00";
    produto_ = {"01", "P1", "7891234567895", 50, FiscalProduto{}, true};
    dialogos_.calculadora_st = [this](CalculadoraST& c) {
      ++calculos_;
      // The copy is taken before the boxes are overwritten, so visto_ shows what the launch passed
      // in and not what the dialog answered.
      visto_ = c;
      c.ValorCompra = "40,00";
      c.FCP = "2";
      return retido_;
    };
    dialogos_.modalidades = [this] {
      ++modalidades_;
      return std::pair<std::string, std::string>{"3", "4"};
    };
    dialogos_.desconto = [] { return std::pair<char, std::string>{'%', "5"}; };
  }
  // A null product means a free item. The fixed 4 is the launch number, and the "3" in CasasQtde
  // rounds quantities to three decimals.
  LinhaLancada Lanca(const ProdutoLancamento* p, int crt = 3) {
    ContextoLancamento ctx;
    ctx.produto = p;
    ctx.CRTEmpresa = crt;
    ctx.UsarDecimalIPI = decimal_ipi_;
    ctx.CasasQtde = "3";
    return MontarLinhaCompleta(grupo_, ctx, dialogos_, 4);
  }
  GrupoItemCompleto grupo_;
  ProdutoLancamento produto_;
  DialogosLancamento dialogos_;
  std::string decimal_ipi_;
  // What the calculator returns. 0 stands for a calculation that produced nothing, and in that
  // case a registered product is not updated.
  double retido_ = 0;
  int calculos_ = 0, modalidades_ = 0;
  CalculadoraST visto_;
};

TEST_F(ItemLaunchTest, FreeItemsAndRegisteredProductsGetTheirIdentity) {
  grupo_.CodBarras = "123";
  grupo_.CodProduto = "XPTO";
  const ItemVendaTMP livre = Lanca(nullptr).linha;
  EXPECT_EQ(livre.NumeroLanc, 4);
  EXPECT_EQ(livre.CodGrupo, "LANCLIVRE");
  EXPECT_EQ(livre.CodProduto, "XPTO");
  EXPECT_EQ(livre.CodBarras, "123");
  // The registered product's own barcode replaces the "123" typed in the form. It must also have a
  // plausible length: the 13-digit code is kept, while the one of 11 characters becomes empty.
  EXPECT_EQ(Lanca(&produto_).linha.CodBarras, "7891234567895");
  produto_.CodBarras = "78912345678";  // 11 characters
  EXPECT_EQ(Lanca(&produto_).linha.CodBarras, "");
}

// Regime 1 opens on the four-digit 0500, and regimes 2 and 3 on three-digit codes such as 741 and
// 060. Regime 4 does not open on 060. The origin digit is part of the match, so a bare "60" opens
// nothing.
TEST_F(ItemLaunchTest, TheCalculatorOpensOnlyForTheRegimesCodes) {
  struct Caso {
    int crt;
    const char* cst;
    bool abre;
  };
  for (const Caso& c : {Caso{3, "060", true}, Caso{3, "0500", false}, Caso{1, "0500", true}, Caso{1, "060", false},
                        Caso{3, "60", false}, Caso{1, "60", false}, Caso{2, "741", true}, Caso{4, "060", false}}) {
    SCOPED_TRACE(c.cst);
    calculos_ = 0;
    grupo_.CST = c.cst;
    Lanca(nullptr, c.crt);
    EXPECT_EQ(calculos_, c.abre ? 1 : 0);
  }
}

TEST_F(ItemLaunchTest, TheCalculatorUpdatesARegisteredProductOnlyWhenItCalculatedSomething) {
  grupo_.CST = "060";
  produto_.fiscal->AliquotaIVAComp = "35";
  produto_.fiscal->Aquisicao = "F";
  LinhaLancada r = Lanca(&produto_);
  // The purchase price goes to the dialog as text with four decimals and a comma.
  EXPECT_EQ(visto_.ValorCompra, "50,0000");
  EXPECT_EQ(visto_.AliquotaIVACompra, "35");
  EXPECT_EQ(visto_.Aquisicao, "F");
  EXPECT_FALSE(r.produto);
  EXPECT_EQ(r.linha.ValorICMSRetAntComp, 0);
  retido_ = 3.21456;
  r = Lanca(&produto_);
  // An ASSERT, because the next line dereferences the optional product. The retained ICMS is
  // rounded to four decimals for a registered product, 3.21456 to 3.2146, but a free item keeps it
  // as returned.
  ASSERT_TRUE(r.produto);
  EXPECT_DOUBLE_EQ(r.produto->PrecoCompra, 40);
  EXPECT_DOUBLE_EQ(r.linha.ValorICMSRetAntComp, 3.2146);
  EXPECT_DOUBLE_EQ(r.linha.AliquotaICMSFCPRetAntComp, 2);
  EXPECT_EQ(r.linha.ValorCompra, 0);  // the purchase data stay in the registry
  // A free item keeps the calculator's boxes on the line.
  const ItemVendaTMP livre = Lanca(nullptr).linha;
  EXPECT_DOUBLE_EQ(livre.ValorCompra, 40);
  EXPECT_DOUBLE_EQ(livre.ValorICMSRetAntComp, 3.21456);
}

TEST_F(ItemLaunchTest, ValuesDiscountAndIpi) {
  grupo_.Quantidade = "1,23456";
  grupo_.ValorUnitario = "2,125";
  grupo_.ValorTotal = "90,00";
  grupo_.AliquotaIPI = "10";
  ItemVendaTMP l = Lanca(nullptr).linha;
  EXPECT_DOUBLE_EQ(l.Quantidade, 1.235);
  // Halves round to the even digit: 2.125 gives 2.12, while 2.135 further down gives 2.14.
  // Rounding halves up would give 2.13 here.
  EXPECT_DOUBLE_EQ(l.ValorUnitItem, 2.12);
  // The IPI comes from the typed total, 10% of 90, and not from quantity times unit price, which
  // would be about 2.62.
  EXPECT_DOUBLE_EQ(l.ValorIPIVenda, 9);
  EXPECT_EQ(l.AliquotaDescVenda, 0);
  decimal_ipi_ = "Sim";
  grupo_.aplicar_desconto = true;
  grupo_.ValorUnitario = "2,135";
  l = Lanca(nullptr).linha;
  // With the decimal setting the IPI is 90 / 0.9 - 90 = 10. It is taken before the discount; on
  // 85.5 it would be 9.5.
  EXPECT_NEAR(l.ValorIPIVenda, 10, 1e-9);
  EXPECT_DOUBLE_EQ(l.ValorUnitItem, 2.14);
  // The dialog answers 5 percent, but the line stores the amount, 5% of 90.
  EXPECT_DOUBLE_EQ(l.AliquotaDescVenda, 4.5);
  // An empty rate counts as zero, whereas text that is not a number stops the launch with an
  // exception.
  grupo_.AliquotaIPI = "";
  EXPECT_EQ(Lanca(nullptr).linha.ValorIPIVenda, 0);
  grupo_.AliquotaIPI = "dez";
  try {
    Lanca(nullptr);
    FAIL() << "a rate that is not a number must stop the launch";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Erro ao incluir produto no VendasComum.LancaItens\r\r", 0), 0u);
  }
}

TEST_F(ItemLaunchTest, ModalitiesIvaAndMarkupOfARegisteredProduct) {
  produto_.fiscal->AliquotaIVAVenda = 40;
  ItemVendaTMP l = Lanca(&produto_).linha;
  EXPECT_EQ(modalidades_, 1);
  EXPECT_EQ(l.modBC_NFe, "3");
  EXPECT_EQ(l.modBCST_NFe, "4");
  // The markup is the gain over the purchase price: 75 / 50 - 1 = 50%.
  EXPECT_DOUBLE_EQ(l.Markup.value_or(0), 50);
  EXPECT_DOUBLE_EQ(l.AliquotaIVAVenda.value_or(0), 40);
  // "0" is a real modality and not a blank, so the dialog stays closed and the fiscal row's values
  // are used, including its empty modBCST_NFe.
  produto_.fiscal->modBC_NFe = "0";
  l = Lanca(&produto_).linha;
  EXPECT_EQ(modalidades_, 1);
  EXPECT_EQ(l.modBC_NFe, "0");
  EXPECT_EQ(l.modBCST_NFe, "");
  // Simples Nacional: markup and IVA stay empty (not 0); CSOSN 0900 asks
  // for the modalities.
  produto_.fiscal->modBC_NFe.clear();
  grupo_.CST = "0900";
  l = Lanca(&produto_, 1).linha;
  EXPECT_EQ(modalidades_, 2);
  EXPECT_FALSE(l.Markup.has_value());
  EXPECT_FALSE(l.AliquotaIVAVenda.has_value());
  // A fiscal row without an IVA rate, and a product without a purchase
  // price: both stay empty under the normal regime too.
  produto_.fiscal->AliquotaIVAVenda.reset();
  produto_.fiscal->modBC_NFe = "0";  // no modality dialog here
  const double compra = produto_.PrecoCompra;
  // The markup divides by the purchase price, so a price of 0 has to leave it empty.
  produto_.PrecoCompra = 0;
  grupo_.CST = "000";
  l = Lanca(&produto_).linha;
  EXPECT_FALSE(l.AliquotaIVAVenda.has_value());
  EXPECT_FALSE(l.Markup.has_value());
  // With the price back, the missing fiscal row is the one remaining reason for the empty markup
  // checked below.
  produto_.PrecoCompra = compra;
  // No fiscal row: no dialog, no IVA, no markup.
  produto_.fiscal.reset();
  EXPECT_FALSE(Lanca(&produto_).linha.AliquotaIVAVenda.has_value());
  EXPECT_FALSE(Lanca(&produto_).linha.Markup.has_value());
  EXPECT_EQ(modalidades_, 2);
}

TEST_F(ItemLaunchTest, TheSimplifiedLaunchTakesTheFiscalRowAndTheStockFlag) {
  FiscalProduto& f = *produto_.fiscal;
  f.CodSitTrib = "0.60";
  f.NCM = "73181500";
  f.AliquotaIPIVenda = 10;
  f.AliquotaICMSVenda = 18;
  f.modBCST_NFe = "4";
  ContextoLancamento ctx;
  ctx.produto = &produto_;
  ctx.UsarDecimalIPI = "Sim";
  GrupoItemSimples g{"", "PARAFUSO", "UN", "2", "45,00", "90,00", false};
  ItemVendaTMP l = MontarLinhaSimples(g, ctx, dialogos_, true, 1);
  // The fiscal row writes the code as "0.60"; the line needs it without the dot.
  EXPECT_EQ(l.CodSitTrib, "060");
  EXPECT_EQ(l.NCM, "73181500");
  EXPECT_NEAR(l.ValorIPIVenda, 10, 1e-9);
  EXPECT_EQ(l.modBCST_NFe, "4");
  EXPECT_EQ(l.BaixarEstoque, "S");
  EXPECT_EQ(MontarLinhaSimples(g, ctx, dialogos_, false, 1).BaixarEstoque, "");  // a quote
  ctx.produto = nullptr;
  g.CodProduto = "LIVRE1";
  // A free item does not inherit the 18% of the earlier product, and it does not move stock even
  // though this is not a quote.
  l = MontarLinhaSimples(g, ctx, dialogos_, true, 2);
  EXPECT_EQ(l.CodGrupo, "LANCLIVRE");
  EXPECT_EQ(l.AliquotaICMSVenda, 0);
  EXPECT_EQ(l.BaixarEstoque, "");
  g.Quantidade = "duas";
  EXPECT_THROW(MontarLinhaSimples(g, ctx, dialogos_, true, 2), std::exception);
}

// The outcome is one of three: a fixed code ("50" or "53"), the line's own value left as it is, or
// a question to the user. A receipt leaves the line alone. Industry gets "50" when there is IPI
// and the display setting is off, and is asked otherwise. A return such as 5.202 with IPI asks
// too, but offers the line's present code as the preset, while industry starts from an empty one.
TEST(IpiSituation, TheRulesOfTheRegimeAndTheKindOfCompany) {
  struct Caso {
    const char* nome;
    int crt;
    const char* tipo;
    const char* exibir;
    const char* cfop;
    double ipi;
    bool recibo;
    int perguntas;
    const char* cst;
    const char* preset;
  };
  const Caso casos[] = {
      {"industria com IPI", 3, "1 - INDÚSTRIA", "NÃO", "5.101", 15, false, 0, "50", ""},
      {"industria sem IPI", 3, "1 - INDÚSTRIA", "NÃO", "5.101", 0, false, 1, "ESCOLHIDA", ""},
      {"industria que exibe", 3, "1 - INDÚSTRIA", "SIM", "5.101", 15, false, 1, "ESCOLHIDA", ""},
      {"comercio", 3, "2 - COMÉRCIO", "NÃO", "5.102", 15, false, 0, "53", ""},
      {"devolucao com IPI", 3, "2 - COMÉRCIO", "NÃO", "5.202", 15, false, 1, "ESCOLHIDA", "52-SAÍDA ISENTA"},
      {"devolucao sem IPI", 3, "2 - COMÉRCIO", "NÃO", "6.921", 0, false, 0, "52-SAÍDA ISENTA", ""},
      {"simples", 1, "", "", "5.405", 0, false, 0, "53", ""},
      {"recibo", 3, "2 - COMÉRCIO", "NÃO", "5.102", 15, true, 0, "52-SAÍDA ISENTA", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EntradaCSTIPI e;
    e.cliente.LancamentoNotaFiscal = !c.recibo;
    e.cliente.LancamentoRecibo = c.recibo;
    e.CRTEmpresa = c.crt;
    e.TipoEmpresa = c.tipo;
    e.ExibirCSTIPI = c.exibir;
    e.cfop = c.cfop;
    ItemVendaTMP l;
    l.ValorIPIVenda = c.ipi;
    // Gives each case a known earlier code, so that "left unchanged" can be told apart from "set
    // to 53".
    l.CSTIPI_NFe = "52-SAÍDA ISENTA";
    l.cEnqIPI_NFe = "301";
    int perguntas = 0;
    std::string preset = "?";
    SelecionarCSTIPI(e, l, [&](const std::vector<std::string>& s, const std::string& cst, const std::string&) {
      ++perguntas;
      preset = cst;
      EXPECT_EQ(s.size(), 7u);
      return std::pair<std::string, std::string>{"ESCOLHIDA", "001"};
    });
    EXPECT_EQ(perguntas, c.perguntas);
    EXPECT_EQ(l.CSTIPI_NFe, c.cst);
    // Without a question preset still holds its "?" marker, so it can be compared just when the
    // callback ran.
    if (perguntas) {
      EXPECT_EQ(preset, c.preset);
    }
  }
  EXPECT_EQ(SituacoesIPI("ENTRADA").size(), 6u);
  // An unknown kind of document gives an empty list and no error.
  EXPECT_TRUE(SituacoesIPI("NFSe").empty());
}

}  // namespace
}  // namespace quinvo::vendas
