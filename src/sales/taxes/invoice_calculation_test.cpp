#include "sales/taxes/invoice_calculation.h"
#include "platform/base/testing/test_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quinvo::sales {
namespace {

using N = DecimalNumber;
N D(const char* text) { return N::Parse(text); }

ItemCalculoNFe Item(const char* total, const char* icms, const char* ipi_valor = "0", const char* frete = "0",
                    const char* reducao = "0") {
  ItemCalculoNFe i;
  i.ValorTotalItem = D(total);
  i.AliquotaICMSVenda = D(icms);
  i.ValorIPIVenda = D(ipi_valor);
  i.ValorFreteItem = D(frete);
  i.AliquotaICMSRedVenda = D(reducao);
  return i;
}

// Totals as the recomputation leaves them for goods items with their ICMS.
EntradaCalculoNFe Venda(std::vector<ItemCalculoNFe> itens) {
  EntradaCalculoNFe e;
  e.itens = std::move(itens);
  for (const ItemCalculoNFe& i : e.itens) {
    e.totais.TotalProdutosVenda += i.ValorTotalItem;
    e.totais.TotalIPIVenda += i.ValorIPIVenda;
    e.totais.TotalDescontoVenda += i.AliquotaDescVenda;
    if (i.AliquotaICMSVenda > N()) {
      e.totais.TotalBaseICMSVenda += i.ValorTotalItem;
      e.totais.TotalICMSVenda += N::Divide(i.ValorTotalItem * i.AliquotaICMSVenda, 100);
    }
  }
  e.pagina.Edit11 = e.totais.TotalProdutosVenda.Format(2);
  e.pagina.Edit13 = "0,00";
  e.pagina.Edit15 = "0,00";
  e.pagina.Edit16 = "0,00";
  return e;
}

std::string Json(const std::string& s) {
  std::string o = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') o += '\\';
    o += c;
  }
  return o + "\"";
}

// test-output/items-taxes/<case>.json: what went in, what the prompts were
// answered and the boxes that came out.
void Registra(const std::string& caso, const EntradaCalculoNFe& e, const std::vector<std::string>& respostas,
              const ResultadoCalculoNFe& r) {
  const std::filesystem::path dir = quinvo::test_output::Folder("items-taxes");
  std::ofstream f(dir / (caso + ".json"));
  f << std::boolalpha;
  f << "{\n  \"itens\": [";
  for (size_t k = 0; k < e.itens.size(); ++k) {
    const ItemCalculoNFe& i = e.itens[k];
    f << (k ? ", " : "") << "{\"ValorTotalItem\": " << Json(i.ValorTotalItem.ToString())
      << ", \"AliquotaICMSVenda\": " << Json(i.AliquotaICMSVenda.ToString())
      << ", \"ValorIPIVenda\": " << Json(i.ValorIPIVenda.ToString())
      << ", \"ValorFreteItem\": " << Json(i.ValorFreteItem.ToString()) << "}";
  }
  const PaginaCalculoNFe& p = e.pagina;
  f << "],\n  \"entrada\": {\"Edit13\": " << Json(p.Edit13) << ", \"Edit15\": " << Json(p.Edit15)
    << ", \"Edit16\": " << Json(p.Edit16) << ", \"RadioButton1\": " << p.RadioButton1
    << ", \"RadioButton4\": " << p.RadioButton4 << ", \"RadioButton5\": " << p.RadioButton5
    << ", \"CheckBox1\": " << p.CheckBox1 << ", \"CheckBox7\": " << p.CheckBox7 << ", \"CheckBox8\": " << p.CheckBox8
    << ", \"Importacao\": " << e.venda.Importacao << "},\n  \"respostas\": [";
  for (size_t k = 0; k < respostas.size(); ++k) f << (k ? ", " : "") << Json(respostas[k]);
  const PaginaCalculoNFe& s = r.pagina;
  f << "],\n  \"saida\": {\"Edit7\": " << Json(s.Edit7) << ", \"Edit8\": " << Json(s.Edit8)
    << ", \"Edit11\": " << Json(s.Edit11) << ", \"Edit13\": " << Json(s.Edit13) << ", \"Edit17\": " << Json(s.Edit17)
    << ", \"Edit18\": " << Json(s.Edit18) << ", \"Edit19\": " << Json(s.Edit19) << ", \"ValorBrutoFaturar\": "
    << Json(r.totais.ValorBrutoFaturar.Format(2)) << "}\n}\n";
}

// The error that stopped a run, raised again.
void Relanca(const ResultadoCalculoNFe& r) {
  EXPECT_FALSE(r.concluido);
  if (r.erro) std::rethrow_exception(r.erro);
}

ResultadoCalculoNFe Roda(const std::string& caso, const EntradaCalculoNFe& e,
                         std::vector<std::optional<std::string>> respostas, ScriptedPrompter* fora = nullptr) {
  ScriptedPrompter local(respostas);
  ScriptedPrompter& p = fora ? *fora : local;
  ResultadoCalculoNFe r = CalcularNFe(e, p);
  EXPECT_EQ(p.unanswered(), 0u) << caso;
  std::vector<std::string> textos;
  for (const auto& a : respostas) textos.push_back(a ? *a : "<Cancelar>");
  if (!caso.empty()) Registra(caso, e, textos, r);
  return r;
}

TEST(CalcularNFeTest, NoFreightBoxAsksNothingAndTheFreightStillEntersTheTotals) {
  for (bool revenda : {false, true}) {
    SCOPED_TRACE(revenda ? "revenda" : "consumidor");
    EntradaCalculoNFe e = Venda({Item("1000", "18", "50"), Item("500", "12")});
    e.pagina.RadioButton1 = !revenda;
    e.pagina.RadioButton4 = revenda;
    e.pagina.Edit13 = "40,00";
    ScriptedPrompter p;
    ResultadoCalculoNFe r = Roda(revenda ? "" : "consumidor-final", e, {}, &p);
    ASSERT_TRUE(r.concluido);
    EXPECT_TRUE(p.questions().empty());
    EXPECT_TRUE(p.messages().empty());
    EXPECT_TRUE(r.FretePorItem.IsZero());
    if (revenda) {
      // The resale sum of the items' own ICMS; the resale step puts the IPI
      // back into T and G.
      EXPECT_EQ(r.pagina.Edit8, "240,00");
      EXPECT_EQ(r.pagina.Edit7, "1500,00");
      EXPECT_EQ(r.pagina.Edit19, "1590,00");
      EXPECT_EQ(r.totais.ValorBrutoFaturar, D("1590"));
    } else {
      // The IPI enters the consumer's base and each item's ICMS.
      EXPECT_EQ(r.pagina.Edit7, "1550,00");
      EXPECT_EQ(r.pagina.Edit8, "249,00");  // 18 % of 1050 + 12 % of 500
      EXPECT_EQ(r.pagina.Edit19, "1590,00");
      EXPECT_EQ(r.totais.ValorBrutoFaturar, D("1590"));
    }
    EXPECT_EQ(r.pagina.Edit11, "1500,00");
    EXPECT_EQ(r.pagina.Edit18, "0,00");
  }
}

TEST(CalcularNFeTest, ProductFreightIsTheSumOfTheItemsRoundedFreightsAndTakesTheLastItemsRates) {
  EntradaCalculoNFe e = Venda({Item("100", "18", "0", "10,005"), Item("200", "12", "0", "5,125")});
  e.itens[1].AliquotaIPIVenda = D("10");
  e.pagina.RadioButton4 = true;
  e.pagina.CheckBox1 = true;
  e.pagina.CheckBox8 = true;
  e.pagina.Edit13 = "";
  // The ICMS rate is asked (none typed in the run) before the base takes the freight taxes.
  ResultadoCalculoNFe r = Roda("revenda-frete", e, {"12"});
  ASSERT_TRUE(r.concluido);
  EXPECT_EQ(r.pagina.Edit13, "15,12");  // 10,00 + 5,12 (ABNT: 10,005 → 10,00, 5,125 → 5,12)
  EXPECT_EQ(r.FretePorItem, D("15,12"));
  EXPECT_EQ(r.ICMSFrete, D("0,6144"));  // 12 % of 5,12
  EXPECT_EQ(r.IPIFrete, D("0,512"));
  EXPECT_FALSE(r.AliquotaFreteInformada);
  EXPECT_EQ(r.pagina.Edit17, "0,51");
  // B = 300 + 0,512 + 0,6144 + 0,512, less the IPI shown (0,51) in the resale step.
  EXPECT_EQ(r.totais.TotalBaseICMSVenda, D("301,1284"));
  EXPECT_EQ(r.pagina.Edit7, "301,13");

  // The same run stopped by an expenses box that holds no number keeps what
  // it wrote before: the products' freight and the IPI with the freight's.
  e.pagina.Edit16 = "1,2,3";
  const ResultadoCalculoNFe parado = Roda("", e, {"12"});
  EXPECT_THROW(Relanca(parado), ConversionError);
  EXPECT_EQ(parado.pagina.Edit13, "15,12");
  EXPECT_EQ(parado.pagina.Edit17, "0,51");
}

TEST(CalcularNFeTest, FreightRateDialogUnderResaleWithTheFreightInTheBase) {
  EntradaCalculoNFe e = Venda({Item("1000", "18")});
  e.pagina.RadioButton4 = true;
  e.pagina.CheckBox7 = true;
  e.pagina.Edit13 = "100,00";
  e.venda.AliquotaICMSCliente = "18";
  ScriptedPrompter p({"12", "5"});
  ResultadoCalculoNFe r = Roda("", e, {}, &p);
  ASSERT_TRUE(r.concluido);
  ASSERT_EQ(p.messages().size(), 1u);
  EXPECT_EQ(p.messages()[0], kAvisoAliquotaFrete);
  EXPECT_EQ(p.questions()[0].default_text, "18");  // the client's rate is offered
  EXPECT_EQ(r.FretePorItem, D("100"));
  EXPECT_EQ(r.IPIFrete, D("5"));
  EXPECT_EQ(r.TextoAliquotaICMS, "12");
  // Step 6: B = 100 + 1000 + 5; step 12: less the IPI shown and no discount,
  // V at the dialog's ICMS rate.
  EXPECT_EQ(r.totais.TotalBaseICMSVenda, D("1100"));
  EXPECT_EQ(r.pagina.Edit8, "132,00");
  EXPECT_EQ(r.pagina.Edit17, "5,00");
  EXPECT_EQ(r.pagina.Edit19, "1105,00");
}

TEST(CalcularNFeTest, RateAnswersEmptyGivesEighteenZeroGivesZero) {
  struct Caso {
    std::optional<std::string> resposta;
    const char* icms;
    const char* edit7;
  } casos[] = {
      {"", "180,00", "1000,00"},
      {std::nullopt, "180,00", "1000,00"},  // cancelled: the default "18"
      {"0", "0,00", "0,00"},                 // V 0: both boxes zero, whatever B is
      {"7", "70,00", "1000,00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.resposta.value_or("<cancel>"));
    EntradaCalculoNFe e = Venda({Item("1000", "12")});
    e.pagina.RadioButton1 = true;
    e.pagina.CheckBox11 = true;  // freight in the base without the IPI
    ResultadoCalculoNFe r = Roda("", e, {c.resposta});
    EXPECT_EQ(r.totais.TotalBaseICMSVenda, D("1000"));
    EXPECT_EQ(r.pagina.Edit8, c.icms);
    EXPECT_EQ(r.pagina.Edit7, c.edit7);
  }
}

TEST(CalcularNFeTest, ConsumerDiscountIsSharedByItemValueInEvenCents) {
  EntradaCalculoNFe e = Venda({Item("100", "18"), Item("200", "18"), Item("0,5", "0")});
  e.pagina.RadioButton1 = true;
  e.pagina.Edit15 = "10,00";
  e.pagina.Edit11 = "300,50";
  ScriptedPrompter janela;
  ResultadoCalculoNFe r = Roda("desconto-rateado", e, {}, &janela);
  // The pass over the items lets the window repaint once per item.
  EXPECT_GE(janela.processed(), e.itens.size());
  // Shares 10 × 100 / 300,5 = 3,3277 → 3,33 and 6,6555 → 6,66 (even rounding
  // of the exact value), so V = 18 % of (96,67 + 193,34).
  EXPECT_EQ(r.totais.TotalICMSVenda, D("52,2018"));
  EXPECT_EQ(r.pagina.Edit8, "52,20");
  EXPECT_EQ(r.pagina.Edit19, "290,50");
  EXPECT_EQ(r.totais.ValorBrutoFaturar, D("300,5"));

  // A products box that holds no number divides by 1; one that shows 0
  // (only service lines) stops the run with the division error.
  e.pagina.Edit11 = "abc";
  e.pagina.Edit15 = "0,10";
  // Shares 0,1 × 100 → 10 and 0,1 × 200 → 20: V = 18 % of (90 + 180).
  EXPECT_EQ(Roda("", e, {}).pagina.Edit8, "48,60");
  e.pagina.Edit11 = "0,00";
  EXPECT_THROW(Relanca(Roda("", e, {})), DecimalError);

  // A reduced-base item keeps the recomputed ICMS.
  EntradaCalculoNFe red = Venda({Item("100", "18", "0", "0", "33,33"), Item("200", "18")});
  red.pagina.RadioButton1 = true;
  red.totais.TotalICMSVenda = D("45");
  EXPECT_EQ(Roda("", red, {}).pagina.Edit8, "45,00");
}

TEST(CalcularNFeTest, SuspensionReliefAndInvalidBoxes) {
  EntradaCalculoNFe e = Venda({Item("1000", "18", "100")});
  e.pagina.RadioButton1 = true;
  e.pagina.CheckBox5 = true;
  e.pagina.Edit13 = "50,00";
  e.pagina.Edit15 = "20,00";
  e.pagina.Edit17 = "100,00";
  e.venda.DesonerarICMS = "S";
  ResultadoCalculoNFe r = Roda("", e, {});
  EXPECT_EQ(r.pagina.Edit7, "0,00");
  EXPECT_EQ(r.pagina.Edit8, "0,00");
  // Relieved client: the products and IPI boxes as shown, no freight.
  EXPECT_EQ(r.pagina.Edit19, "1080,00");

  EntradaCalculoNFe texto = Venda({Item("1000", "18")});
  texto.pagina.RadioButton1 = true;
  texto.pagina.CheckBox7 = true;
  texto.pagina.Edit13 = "abc";
  EXPECT_THROW(Relanca(Roda("", texto, {})), ConversionError);
  texto.pagina.Edit13 = "";  // read strictly when the freight is shared
  EXPECT_THROW(Relanca(Roda("", texto, {})), ConversionError);

  EntradaCalculoNFe sem_itens = Venda({});
  sem_itens.pagina.RadioButton1 = true;
  sem_itens.pagina.CheckBox7 = true;
  sem_itens.pagina.Edit13 = "10,00";
  EXPECT_THROW(Relanca(Roda("", sem_itens, {})), DecimalError);

  EntradaCalculoNFe despesas = Venda({Item("1000", "18")});
  despesas.pagina.RadioButton1 = true;
  despesas.pagina.CheckBox9 = true;
  despesas.pagina.Edit16 = "1,2,3";
  EXPECT_THROW(Relanca(Roda("", despesas, {})), ConversionError);

  // A freight or expenses box that holds no number stops the run even when
  // no option takes it into the base: it would otherwise be left out of the
  // invoice total without a word.
  EntradaCalculoNFe solto = Venda({Item("1000", "18")});
  solto.pagina.RadioButton1 = true;
  solto.pagina.Edit13 = "abc";
  EXPECT_THROW(Relanca(Roda("", solto, {})), ConversionError);
  solto.pagina.Edit13 = "";
  solto.pagina.Edit16 = "1,2,3";
  EXPECT_THROW(Relanca(Roda("", solto, {})), ConversionError);
  solto.pagina.Edit16 = "";  // empty boxes are no freight and no expenses
  EXPECT_EQ(Roda("", solto, {}).pagina.Edit19, "1000,00");
}

TEST(CalcularNFeTest, ExpensesWithoutASingleRateAreTaxedAtTheItemsAverageRate) {
  EntradaCalculoNFe e = Venda({Item("1000", "18"), Item("1000", "12"), Item("500", "0")});
  e.pagina.RadioButton4 = true;
  e.pagina.CheckBox9 = true;
  e.pagina.Edit16 = "100,00";
  ResultadoCalculoNFe r = Roda("", e, {"0"});
  // 180 + 120 on 2000 of taxed items: 15 % of the 100 of expenses.
  EXPECT_EQ(r.totais.TotalICMSVenda, D("315"));
  EXPECT_EQ(r.totais.TotalBaseICMSVenda, D("2100"));
  EXPECT_EQ(r.pagina.Edit19, "2600,00");
}

TEST(CalcularNFeTest, SubstitutionAddsItsFcpToTheTotals) {
  EntradaCalculoNFe e = Venda({Item("1000", "12")});
  e.pagina.RadioButton5 = true;
  e.pagina.RadioButton8 = true;
  LinhaST l;
  l.NCM = "84716052";
  l.AliquotaICMSVenda = D("12");
  l.AliquotaICMSOrigem = D("18");
  l.IVA = "40";
  l.TotalProdutos = D("1000");
  e.linhas_st = {l};
  ItemST it;
  it.NumeroLanc = 1;
  it.NCM = l.NCM;
  it.CodSitTrib = "010";
  it.ValorTotalItem = D("1000");
  it.ValorUnitItem = D("1000");
  it.Quantidade = D("1");
  it.AliquotaICMSVenda = D("12");
  it.AliquotaFCP = D("2");
  e.itens_st = {it};
  ResultadoCalculoNFe r = Roda("st-ordinaria", e, {});
  ASSERT_TRUE(r.concluido);
  ASSERT_TRUE(r.st.has_value());
  EXPECT_EQ(r.linhas_st[0].TotalICMS, D("120"));
  EXPECT_EQ(r.linhas_st[0].BaseCalcICMSSB, D("1400"));
  EXPECT_EQ(r.linhas_st[0].TotalICMSSB, D("132"));
  const N fcp = r.totais.TotalFCPVenda;
  EXPECT_GT(fcp, N());
  EXPECT_EQ(r.pagina.Edit18, fcp.Format(2));
  EXPECT_EQ(r.totais.TotalNFVenda, r.st->TotalNFVenda + fcp);
  EXPECT_EQ(r.totais.ValorBrutoFaturar, r.st->ValorBrutoFaturar + fcp);

  // Rate difference, IVA 0 (the mode number): base 1000 and ST 60.
  EntradaCalculoNFe dif = e;
  dif.opcoes_st.modo = ModoST::kDiferencialAliquota;
  dif.linhas_st[0].IVA = "0";
  ResultadoCalculoNFe rd = Roda("st-diferencial", dif, {});
  ASSERT_TRUE(rd.concluido);
  EXPECT_EQ(rd.linhas_st[0].BaseCalcICMSSB, D("1000"));
  EXPECT_EQ(rd.linhas_st[0].TotalICMSSB, D("60"));

  // Mode -2 without the company's credit rate: the message ends the run,
  // the boxes stay as the page showed them.
  EntradaCalculoNFe sem_credito = dif;
  sem_credito.linhas_st[0].IVA = "-2";
  sem_credito.pagina.Edit19 = "999,00";
  ScriptedPrompter p;
  ResultadoCalculoNFe rs = Roda("", sem_credito, {}, &p);
  EXPECT_FALSE(rs.concluido);
  ASSERT_EQ(p.messages().size(), 1u);
  EXPECT_EQ(p.messages()[0], kCredSNAusente);
  EXPECT_EQ(rs.pagina.Edit19, "999,00");
  EXPECT_TRUE(rs.totais.TotalICMSSTVenda.IsZero());
}

TEST(CalcularNFeTest, ImportSaleTakesTheImportTotalsAndKeepsItsProductsBox) {
  EntradaCalculoNFe e = Venda({Item("1000", "18")});
  e.pagina.RadioButton1 = true;
  e.venda.Importacao = true;
  ImportItem ii;
  ii.ValorTotalItem = D("1000");
  ii.ValorII_Imp = D("100");
  ii.ValorIPIVenda = D("55");
  ii.ValorPIS_Imp = D("21");
  ii.ValorCofins_Imp = D("96,5");
  ii.ValorSiscomex_Imp = D("10");
  e.itens_importacao = {ii};
  ResultadoCalculoNFe r = Roda("importacao", e, {"18"});
  ASSERT_TRUE(r.importacao.has_value());
  EXPECT_EQ(r.itens_importacao[0].BaseCalcICMS_Imp.Rounded(2, Rounding::kAbnt), D("1564,02"));
  EXPECT_EQ(r.pagina.Edit7, "1564,02");
  EXPECT_EQ(r.pagina.Edit11, r.importacao->Edit11);  // not the products total
  EXPECT_EQ(r.pagina.Edit11, "1100,00");
}

// An unreadable import rate stops the run before any item changes, with the
// ICMS and expenses boxes already emptied.
TEST(CalcularNFeTest, UnreadableImportRateStopsWithTheIcmsAndExpensesBoxesEmptied) {
  EntradaCalculoNFe e = Venda({Item("1000", "18")});
  e.pagina.RadioButton1 = true;
  e.pagina.Edit16 = "35,00";
  e.venda.Importacao = true;
  ImportItem ii;
  ii.ValorTotalItem = D("1000");
  ii.ValorII_Imp = D("100");
  e.itens_importacao = {ii};
  for (const char* taxa : {"", "dezoito"}) {
    SCOPED_TRACE(taxa);
    ResultadoCalculoNFe r = Roda("", e, {taxa});
    EXPECT_THROW(Relanca(r), ConversionError);
    EXPECT_FALSE(r.importacao.has_value());
    EXPECT_TRUE(r.itens_importacao[0].BaseCalcICMS_Imp.IsZero());
    EXPECT_EQ(r.pagina.Edit7, "0,00");
    EXPECT_EQ(r.pagina.Edit8, "0,00");
    EXPECT_EQ(r.pagina.Edit16, "0,00");
    EXPECT_EQ(r.pagina.Edit11, "1000,00");
  }
}

}  // namespace
}  // namespace quinvo::sales
