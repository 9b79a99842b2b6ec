/*
 * Feeds sale items and invoice details to the checks that run before a page is left, and compares
 * the exact refusal texts. The item checks get their tables and questions through the functions in
 * FontesItens. Fontes plays those tables from memory, and ContextoItens says which rules apply.
 * The first failing step ends the check, so many cases fill in whatever earlier steps ask for in
 * order to reach the one they test. The details check takes a plain struct and returns either
 * nothing or a message with the box it concerns.
 */
#include "sales/entry/page_checks.h"

#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <set>

namespace quinvo::sales::entry {
namespace {

using vendas::ItemVendaTMP;

// The product code follows from the number, so Item(2, ...) is "P2", the key the discount limits
// are found by.
ItemVendaTMP Item(int n, const char* cfop, const char* ncm, const char* cst) {
  ItemVendaTMP i;
  i.NumeroLanc = n;
  i.CodGrupo = "G1";
  i.CodProduto = "P" + std::to_string(n);
  i.CFOP = cfop;
  i.NCM = ncm;
  i.CodSitTrib = cst;
  // With a total of 100, a discount amount equals its percentage, which keeps the limit cases easy
  // to read.
  i.ValorTotalItem = 100;
  return i;
}

struct Fontes {
  std::set<std::string> ibpt = {"11111111"};
  std::map<std::string, std::string> cest;
  std::map<std::string, LimiteDesconto> limites;
  std::vector<std::string> perguntas;
  bool resposta = true;
  std::vector<std::string> cfops = {"5.102", "5.405"};
  FontesItens Monta() {
    FontesItens f;
    f.cfops_natureza = cfops;
    f.ibpt = [this](const std::string& c) { return ibpt.count(c) > 0; };
    // An empty string means that the NCM has no CEST.
    f.cest = [this](const std::string& n) { return cest.count(n) ? cest[n] : std::string(); };
    // The group, the first argument, is ignored here: limits go by product code alone. nullopt
    // means the product has no limit.
    f.limite = [this](const std::string&, const std::string& p) -> std::optional<LimiteDesconto> {
      if (!limites.count(p)) return std::nullopt;
      return limites[p];
    };
    f.atividade_sn = [](const ItemVendaTMP&) { return std::string(); };
    // Records each question and gives the preset answer, so a test can check both what was asked
    // and what a yes or no leads to.
    f.confirma = [this](const std::string& t) {
      perguntas.push_back(t);
      return resposta;
    };
    return f;
  }
};

// The crt value changes the outcome: an item with CST 020 and no relief reason is refused under 3
// and accepted under 1.
ContextoItens NF(int crt = 3) {
  ContextoItens c;
  c.nota_fiscal = true;
  c.crt = crt;
  return c;
}

TEST(ItemChecks, CfopAndNcm) {
  Fontes f;
  EXPECT_EQ(ChecaItensProdutos({}, NF(), f.Monta()).mensagem, "É necessário lançar 1 PRODUTO!");
  // "5102" is compared as written and does not match the registered "5.102", so the missing dot
  // alone is enough for a refusal.
  auto r = ChecaItensProdutos({Item(1, "5102", "11111111", "000")}, NF(), f.Monta());
  EXPECT_FALSE(r.aceito);
  // The box lists the three errors a CFOP may have, whichever applies: a
  // missing dot, a CFOP of the other state, one not registered at all.
  const std::string caixa = "A CFOP lançada no item 1 contém erro.\r\rPossíveis erros:\r\rFalta do ponto separador na "
                            "CFOP\rCFOP incompatível com a UF do destinatário\rCFOP não consta no cadastro da natureza "
                            "da operação\r\rVerifique!";
  EXPECT_EQ(r.mensagem, caixa);
  // Both are written with their dot, but neither is in the cfops list of Fontes.
  for (const char* cfop : {"6.102", "5.949"}) {
    r = ChecaItensProdutos({Item(1, cfop, "11111111", "000")}, NF(), f.Monta());
    EXPECT_FALSE(r.aceito) << cfop;
    EXPECT_EQ(r.mensagem, caixa) << cfop;
  }
  // Nine digits; "00000000" is only length-checked; dots count by digits.
  r = ChecaItensProdutos({Item(1, "5.102", "111111111", "000")}, NF(), f.Monta());
  EXPECT_EQ(r.mensagem, "A T E N Ç Ã O\r\rA NCM neste lançamento contém 1 dígito a mais.");
  EXPECT_TRUE(
      ChecaItensProdutos({Item(1, "5.102", "00000000", "000"), Item(2, "5.102", "1111.11.11", "000")}, NF(), f.Monta())
          .aceito);
  // A complement skips the nature and IBPT steps.
  ContextoItens comp;
  // Both values would fail on an ordinary invoice: "5102" has no dot and 99999999 is not in the
  // ibpt set.
  comp.complemento = true;
  EXPECT_TRUE(ChecaItensProdutos({Item(1, "5102", "99999999", "000")}, comp, f.Monta()).aceito);
}

TEST(ItemChecks, MissingNcmsGiveOneMessage) {
  Fontes f;
  // 22222222 and 33333333 each appear twice, yet the message must name each once, in order of
  // first appearance. 55555555 is missing from the table too but stays out of the message because
  // its item is exempt.
  std::vector<ItemVendaTMP> itens = {Item(1, "5.102", "22222222", "000"), Item(2, "5.102", "33333333", "000"),
                                     Item(3, "5.102", "22222222", "000"), Item(4, "5.102", "44444444", "000"),
                                     Item(5, "5.102", "33333333", "000"), Item(6, "5.102", "55555555", "040")};
  itens[5].MotDesICMS_NFe = "9";  // exempt: no IBPT lookup
  auto r = ChecaItensProdutos(itens, NF(), f.Monta());
  EXPECT_FALSE(r.aceito);
  EXPECT_NE(r.mensagem.find("A(s) NCM(s) 22222222, 33333333, 44444444 não consta(m)"), std::string::npos);
  auto c = NF();
  // The same items now pass, and the text moves from the refusal to aviso_ibpt.
  c.aviso_ibpt_sem_bloqueio = true;
  r = ChecaItensProdutos(itens, c, f.Monta());
  EXPECT_TRUE(r.aceito);
  EXPECT_FALSE(r.aviso_ibpt.empty());
  // A table never downloaded refuses as well: only the setting lets it by.
  f.ibpt.clear();
  r = ChecaItensProdutos(itens, NF(), f.Monta());
  EXPECT_FALSE(r.aceito);
  // The refusal comes before the discount step, so no total has been worked out and total_desconto
  // must not be relied on.
  EXPECT_FALSE(r.desconto_calculado);
  EXPECT_NE(r.mensagem.find("A(s) NCM(s) 22222222, 33333333, 44444444 não consta(m)"), std::string::npos);
  f.ibpt = {"11111111"};
  // A "0" row of the table stands for every NCM.
  f.ibpt.insert("0");
  EXPECT_TRUE(ChecaItensProdutos(itens, NF(), f.Monta()).aceito);
}

TEST(ItemChecks, AWarningIbptMessageComesBeforeALaterRefusal) {
  Fontes f;
  // The first value is the kind of limit, the second its size: 1 is an amount in R$, 2 a
  // percentage.
  f.limites["P1"] = {1, 5};
  auto item = Item(1, "5.102", "22222222", "000");
  item.AliquotaDescVenda = 6;  // above the R$ 5 limit
  std::vector<std::string> mostrados;
  FontesItens fontes = f.Monta();
  // Monta leaves avisa unset; the warning in the test above is then only found in aviso_ibpt. With
  // it set, the text is shown during the check, before the later discount refusal is known.
  fontes.avisa = [&](const std::string& t) { mostrados.push_back(t); };
  auto c = NF();
  c.aviso_ibpt_sem_bloqueio = true;
  auto r = ChecaItensProdutos({item}, c, fontes);
  EXPECT_FALSE(r.aceito);
  EXPECT_EQ(r.mensagem, "O valor máximo limitado para desconto para o produto P1 é de: R$ 5,00");
  ASSERT_EQ(mostrados.size(), 1u);
  EXPECT_NE(mostrados[0].find("A(s) NCM(s) 22222222 não consta(m)"), std::string::npos);
  // When it refuses, the warning is the refusal itself and is not shown twice.
  mostrados.clear();
  r = ChecaItensProdutos({item}, NF(), fontes);
  EXPECT_NE(r.mensagem.find("A(s) NCM(s) 22222222"), std::string::npos);
  EXPECT_TRUE(mostrados.empty());
}

TEST(ItemChecks, DiscountLimits) {
  Fontes f;
  f.limites["P1"] = {2, 10};
  f.limites["P2"] = {1, 5};
  auto item = Item(1, "5.102", "11111111", "000");
  // AliquotaDescVenda holds an amount, not a rate. 10 of 100 is exactly the 10 % limit and passes,
  // so only a discount above the limit is refused.
  item.AliquotaDescVenda = 10;  // 10 % of 100
  EXPECT_TRUE(ChecaItensProdutos({item}, NF(), f.Monta()).aceito);
  // 10.01 of 100 is 10.01 %, just over the limit.
  item.AliquotaDescVenda = 10.01;
  auto r = ChecaItensProdutos({item}, NF(), f.Monta());
  EXPECT_EQ(r.mensagem,
            "O percentual máximo limitado para desconto para o "
            "produto P1 é de: 10,00%");
  EXPECT_TRUE(r.caixa_simples);
  // The discount is still 10.01, but a percentage of a zero total cannot be formed, so the
  // percentage limit does not apply.
  item.ValorTotalItem = 0;  // no percentage, no division
  EXPECT_TRUE(ChecaItensProdutos({item}, NF(), f.Monta()).aceito);

  auto dois = Item(2, "5.102", "11111111", "000");
  dois.AliquotaDescVenda = 5.01;
  EXPECT_EQ(ChecaItensProdutos({dois}, NF(), f.Monta()).mensagem,
            "O valor máximo limitado para desconto para o produto P2 é de: R$ 5,00");
  auto livre = Item(3, "5.102", "11111111", "000");
  livre.CodGrupo = "LANCLIVRE";
  // Uses the code whose limit is R$ 5 with a discount of 50. It passes because items of the group
  // LANCLIVRE are not held to a limit, though their discount still counts: 5 + 50 = 55.
  livre.CodProduto = "P2";
  livre.AliquotaDescVenda = 50;
  dois.AliquotaDescVenda = 5;
  r = ChecaItensProdutos({dois, livre}, NF(), f.Monta());
  EXPECT_TRUE(r.aceito);
  EXPECT_DOUBLE_EQ(r.total_desconto, 55);
}

TEST(ItemChecks, CestAsksForCsosn900AndRefusesCst060) {
  Fontes f;
  auto csosn = Item(1, "5.405", "11111111", "0900");
  // Answering no refuses with an empty message, since the question has already told the user what
  // is wrong. A caller must not take an empty mensagem for acceptance.
  f.resposta = false;
  auto r = ChecaItensProdutos({csosn}, NF(1), f.Monta());
  EXPECT_FALSE(r.aceito);
  EXPECT_EQ(r.mensagem, "");
  ASSERT_EQ(f.perguntas.size(), 1u);
  EXPECT_NE(f.perguntas[0].find("OU clique em OK para prosseguir SEM o código CEST"), std::string::npos);
  f.resposta = true;
  EXPECT_TRUE(ChecaItensProdutos({csosn}, NF(1), f.Monta()).aceito);

  // CST 060 gets no question: without a CEST the item is refused outright, with a message that
  // says where to register one.
  auto cst = Item(2, "5.405", "11111111", "060");
  cst.MotDesICMS_NFe = "9";
  r = ChecaItensProdutos({cst}, NF(3), f.Monta());
  EXPECT_FALSE(r.aceito);
  EXPECT_NE(r.mensagem.find("Acesse o menu CADASTROS e depois CADASTRO DE NCM"), std::string::npos);
  // The CEST is looked up by NCM, not by product. Once found, it is handed back in cests, whose
  // second member is the code.
  f.cest["11111111"] = "0100100";
  r = ChecaItensProdutos({cst}, NF(3), f.Monta());
  EXPECT_TRUE(r.aceito);
  ASSERT_EQ(r.cests.size(), 1u);
  EXPECT_EQ(r.cests[0].second, "0100100");
}

TEST(ItemChecks, ExportReliefAndIpiRules) {
  Fontes f;
  auto c = NF();
  c.exportacao = true;
  auto item = Item(1, "5.102", "11111111", "000");
  item.Unidade = "UN";
  EXPECT_NE(ChecaItensProdutos({item}, c, f.Monta()).mensagem.find("UNIDADE TRIBUTÁVEL para Exportação"),
            std::string::npos);
  item.UnidadeTrib = "KG";
  item.QuantidadeTrib = 3;
  // 3 x 33.33 = 99.99, which differs from the item total of 100 and is refused.
  item.ValorUnitItemTrib = 33.33;
  EXPECT_EQ(ChecaItensProdutos({item}, c, f.Monta()).mensagem,
            "A UNIDADE TRIBUTÁVEL do item 1 é diferente do valor total do item!");
  // 3 x 33.3333333 = 99.9999999, close enough to 100 to pass. The comparison must therefore allow
  // for rounding, and the unit price needs more than two decimals.
  item.ValorUnitItemTrib = 33.3333333;
  EXPECT_TRUE(ChecaItensProdutos({item}, c, f.Monta()).aceito);

  // CST 020 needs a relief reason under crt 3; the same item passes under crt 1.
  auto reduzido = Item(2, "5.102", "11111111", "020");
  EXPECT_NE(ChecaItensProdutos({reduzido}, NF(3), f.Monta()).mensagem.find("motivo da desoneração"), std::string::npos);
  EXPECT_TRUE(ChecaItensProdutos({reduzido}, NF(1), f.Monta()).aceito);

  auto ind = NF(3);
  ind.industria = true;
  auto semipi = Item(3, "5.102", "11111111", "000");
  EXPECT_NE(ChecaItensProdutos({semipi}, ind, f.Monta()).mensagem.find("sem o CST do IPI"), std::string::npos);
  // The CFOP has to be registered first, or the nature step would refuse the item before the IPI
  // rule is reached.
  f.cfops.push_back("5.201");
  semipi.CFOP = "5.201";
  EXPECT_TRUE(ChecaItensProdutos({semipi}, ind, f.Monta()).aceito);
  // 5.201 is let off the IPI CST only while the item carries no IPI value; with 1 it is refused
  // again.
  semipi.ValorIPIVenda = 1;
  EXPECT_FALSE(ChecaItensProdutos({semipi}, ind, f.Monta()).aceito);
}

TEST(ItemChecks, OperationType) {
  EXPECT_EQ(TipoOperacaoVenda("SP", "SP", "SAÍDA"), "SDE");
  EXPECT_EQ(TipoOperacaoVenda("MG", "SP", "SAÍDA"), "SFE");
  EXPECT_EQ(TipoOperacaoVenda("MG", "SP", "ENTRADA"), "E");
  // "EX" as the first state decides before the direction does: the result is "EX", not the "E"
  // that ENTRADA gives for MG.
  EXPECT_EQ(TipoOperacaoVenda("EX", "SP", "ENTRADA"), "EX");
}

TEST(NFeDetailsCheck, RefusalsInTheirOrder) {
  // A set of details that passes, with the brand and the intermediary left empty. Every case below
  // starts from a copy of it, so a refusal comes from what that case changes.
  DetalhesNFeChecados ok;
  ok.transportadora = "TRANSPORTES XYZ";
  ok.quantidade = "2";
  ok.especie = "CAIXA";
  ok.peso_bruto = "10";
  ok.peso_liquido = "9";
  ok.frete_por_conta = "0-REMETENTE";
  ok.presenca = "1-OPERAÇÃO PRESENCIAL";
  ok.forma_pagamento = "01-DINHEIRO";
  EXPECT_FALSE(ChecaDetalhesNFe(ok));  // the brand is not required, nor the intermediary for presence 1
  const std::string volumes =
      "É necessário preencher os dados para a transportadora, tais como:\r\rQUANTIDADE, ESPÉCIE, MARCA, PESO BRUTO "
      "e PESO LÍQUIDO";
  // An empty mensagem expects acceptance. caixa names the box the refusal points to and stays
  // empty when the message concerns a group of fields.
  struct Caso {
    const char* nome;
    std::function<void(DetalhesNFeChecados&)> muda;
    std::string mensagem, caixa;
  } casos[] = {
      {"carrier without weight", [](auto& d) { d.peso_liquido = ""; }, volumes, ""},
      {"JADLOG needs no volumes", [](auto& d) { d.transportadora = "JADLOG"; d.quantidade = ""; }, "", ""},
      {"O PROPRIO needs no volumes", [](auto& d) { d.transportadora = "O PROPRIO"; d.especie = ""; }, "", ""},
      {"no freight payer", [](auto& d) { d.frete_por_conta = ""; }, "É necessário selecionar FRETE POR CONTA",
       "ComboBox3"},
      {"no presence", [](auto& d) { d.presenca = ""; }, "É necessário selecionar IND. PRESENÇA DO COMPRADOR!",
       "ComboBox4"},
      {"blanks are no empty box", [](auto& d) { d.presenca = " "; d.quantidade = "  "; d.forma_pagamento = " "; }, "",
       ""},
      {"a carrier with blanks around is another carrier", [](auto& d) { d.transportadora = "RETIRA "; d.peso_bruto = ""; },
       volumes, ""},
      {"internet sale without intermediary", [](auto& d) { d.presenca = "2-OPERAÇÃO NÃO PRESENCIAL, PELA INTERNET"; },
       "É necessário selecionar IND. DO INTERMEDIADOR!", "ComboBox7"},
      {"presence 9 with intermediary",
       [](auto& d) {
         d.presenca = "9-OPERAÇÃO NÃO PRESENCIAL, OUTROS";
         d.intermediador = "0-OPERAÇÃO SEM INTERMEDIADOR";
       },
       "", ""},
      {"no payment form", [](auto& d) { d.forma_pagamento = ""; }, "É necessário selecionar o IND. FORMA DE PAGAMENTO",
       "ComboBox5"},
      {"export without boarding place",
       [](auto& d) {
         // Country and state are filled in, so the boarding place is the one detail still missing.
         d.importacao_exportacao = true;
         d.pais = "ARGENTINA";
         d.uf_embarque = "SP";
       },
       "Para IMPORTAÇÃO/EXPORTAÇÃO, é necessário preencher os DETALHES DA IMPORTAÇÃO/EXPORTAÇÃO", ""},
      {"the volumes come first", [](auto& d) { d.quantidade = ""; d.frete_por_conta = ""; }, volumes, ""},
  };
  for (const Caso& c : casos) {
    DetalhesNFeChecados d = ok;
    c.muda(d);
    const auto r = ChecaDetalhesNFe(d);
    // No result is read as an empty text, so accepted and refused cases go through the same two
    // comparisons.
    EXPECT_EQ(r ? r->mensagem : "", c.mensagem) << c.nome;
    EXPECT_EQ(r ? r->caixa : "", c.caixa) << c.nome;
  }
}

}  // namespace
}  // namespace quinvo::sales::entry
