// The ICMS/IPI press on rows given in memory: what each register of blocks
// 0, E, H and K carries, the side lists and the files of a press.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/text/text_routines.h"
#include "platform/codec/codec.h"
#include "sped/books/apuracao.h"
#include "sped/books/data/books_store.h"
#include "sped/books/efd_fiscal.h"
#include "sped/books/testing/books_fixture.h"

namespace quinvo::sped::books {
namespace {

namespace fs = std::filesystem;
using namespace testing_books;

// The fixture leaves dir_ absent: SetUp removes the folder and does not create it again, so a
// press that writes must make it. A test fills d_ and o_, calls Gera, and reads the result back
// from disk through H() or K().
class PressaFiscal : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = PastaDoTeste("books-fiscal-");
    fs::remove_all(dir_);
    d_.TextoEmpresa = TextoEmpresaTeste();
    o_ = OpcoesMarco();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Each call uses a fresh component, so nothing passes from one press to the next except d_, o_
  // and the files still in dir_. The block list has eight slots between its bars; the default
  // marks 0, C, H and K.
  ResultadoSpedFiscal Gera(const std::string& blocos = "|0|C||||H|K||") {
    fiscal::TFiscSPEDFiscal sped;
    return GeraSpedFiscal(sped, d_, o_, blocos, dir_);
  }
  // The file names carry the March 2024 period, so H() and K() fit only options that keep the
  // period set by OpcoesMarco.
  std::vector<std::string> H() { return Linhas(dir_ / "Bloco_H_01032024_31032024.txt"); }
  std::vector<std::string> K() { return Linhas(dir_ / "Bloco_K_01032024_31032024.txt"); }

  fs::path dir_;
  DadosSpedFiscal d_;
  OpcoesSpedFiscal o_;
};

TEST(EfdFiscalCodes, UnitsCodesAndListFields) {
  // The lookup is case-sensitive: "ML" has a description, while "ml" gives an empty one.
  const std::pair<const char*, const char*> unidades[] = {
      {"UN", "UNIDADE"}, {"KG", "KILOGRAMA"}, {"CX", "CAIXA"}, {"ML", "MILHEIRO"}, {"PÇ", "PEÇA"},
      {"ml", ""},        {"FD", ""}};  // a code the table lacks has no description
  for (auto [u, nome] : unidades) EXPECT_EQ(DescricaoUnidade(u), nome) << u;
  EXPECT_EQ(CfopDigitos("5.102"), "5102");
  EXPECT_EQ(CfopComPonto("5102"), "5.102");
  EXPECT_EQ(CfopComPonto("5.102"), "5.102");
  // A separator, a quote or a line break puts the field in quotes, with inner quotes doubled. A
  // leading =, + or @ gets an apostrophe, as a spreadsheet would take the cell for a formula; a
  // leading minus stays bare, so -3 remains a number.
  const std::pair<const char*, const char*> campos[] = {
      {"PARAFUSO", "PARAFUSO"},        {"A;B", "\"A;B\""},          {"diz \"oi\"", "\"diz \"\"oi\"\"\""},
      {"linha\r\nduas", "\"linha\r\nduas\""}, {"=1+1", "'=1+1"},    {"+55", "'+55"},
      {"@SOMA", "'@SOMA"},             {"-3", "-3"}};
  for (auto [v, esperado] : campos) EXPECT_EQ(CampoLista(v), esperado) << v;
  // The value comes out of a floating-point product, and the text must still be the short "3,3"
  // with a decimal comma and no binary tail. NumeroFixo, by contrast, pads to the digits asked
  // for.
  EXPECT_EQ(NumeroTexto(1.65 * 200 / 100), "3,3");
  EXPECT_EQ(NumeroTexto(200), "200");
  EXPECT_EQ(NumeroFixo(12.5, 4), "12,5000");
}

TEST(EfdFiscalCodes, InputsAndFilters) {
  OpcoesSpedFiscal o = OpcoesMarco();
  EXPECT_FALSE(FaltaCampo(o));
  for (auto [campo, legenda] :
       {std::pair{&OpcoesSpedFiscal::Versao, "Código da Versão do Leiaute"}, {&OpcoesSpedFiscal::CodRFB, "Cód. da RFB"},
        {&OpcoesSpedFiscal::MotivoInventario, "Motivo do Inventário"},
        {&OpcoesSpedFiscal::CodPrazo, "Cód. de Prazo de Recolhimento ICMS"},
        {&OpcoesSpedFiscal::MesRef, "Ref. Mês/Ano"}}) {
    // Each case spoils one field of a fresh copy, so the message can only come from that field.
    OpcoesSpedFiscal x = o;
    // The month counts as missing when it holds its unfilled mask, not just when it is an empty
    // text.
    x.*campo = campo == &OpcoesSpedFiscal::MesRef ? "__/____" : "";
    EXPECT_EQ(FaltaCampo(x).value_or(""), "É necessário preencher todos os campos!") << legenda;
  }
  o.MesRef = "__/____";
  EXPECT_TRUE(FaltaCampo(o));
  o = OpcoesMarco();
  o.PeriodoIPI = "";  // neither required nor used
  EXPECT_FALSE(FaltaCampo(o));
  // The number is the position in kItensSituacao. Positions 0, 1 and 6 all reduce to "NF", 2 and 3
  // to "C", 4 and 5 to "NFC".
  const std::pair<int, const char*> situacoes[] = {{0, "NF"}, {1, "NF"}, {2, "C"}, {3, "C"}, {4, "NFC"}, {5, "NFC"},
                                                   {6, "NF"}};
  for (auto [i, s] : situacoes) EXPECT_EQ(SituacaoDoFiltro(kItensSituacao[static_cast<size_t>(i)]), s);
  // Only the exact text of an item is recognised; a shortened or typed text gives an empty filter.
  EXPECT_EQ(SituacaoDoFiltro("0 - Documento"), "");
  EXPECT_EQ(TipoNFDoFiltro("1 - Saída"), "S");
  EXPECT_EQ(TipoNFDoFiltro("Saída"), "");
  // The version list reaches every layout the writer knows.
  const auto versoes = ItensVersaoLeiaute();
  // Position i holds code i + 1, so index 12 is code 013 and index 17 is code 018. The size is
  // asserted first because the lines below index the list.
  ASSERT_EQ(versoes.size(), 21u);
  EXPECT_EQ(versoes[0], "Código 001 - Versão 100 Ato COTEPE 01/01/2008");
  EXPECT_EQ(versoes[12], "Código 013 - Versão 112 Ato COTEPE 01/01/2019");
  EXPECT_EQ(versoes[17].substr(0, 11), "Código 018");
  // A day the month does not have is refused, not rolled over into March.
  EXPECT_THROW(DataDigitada("31/02/2024"), Exception);
}

TEST(EfdFiscalCodes, TheBlockListOfTheSettings) {
  // The flags stand for 0, C, D, E, G, H, K and 1, in that order. A block that is off leaves its
  // slot empty but keeps its bar, so the text has nine bars in every case: the fourth flag alone
  // gives four bars, E, then five.
  const struct {
    bool m[8];
    const char* lista;
  } casos[] = {
      {{true, false, false, false, false, true, true, false}, "|0|C||||H|K||"},
      {{false, false, false, true, false, false, false, false}, "||||E|||||"},
      {{false, false, false, false, false, false, false, false}, "|||||||||"},
      {{true, true, true, true, true, true, true, true}, "|0|C|D|E|G|H|K|1|"},
  };
  for (const auto& c : casos) EXPECT_EQ(MontaBlocoSpedFiscal(c.m), c.lista);
}

// Block E: the month's balance from the debit and credit sums.
TEST_F(PressaFiscal, BlockEBalancesDebitsAndCredits) {
  // With debits of 1000 and credits of 250, 750 is due. With 100 and 400 the difference is -300:
  // nothing is due, and 300 is carried forward as a positive amount.
  const struct {
    double debitos, creditos;
    const char *apurado, *recolher, *transportar;
  } casos[] = {{1000, 250, "750,00", "750,00", "0,00"}, {100, 400, "0,00", "0,00", "300,00"}};
  for (const auto& c : casos) {
    d_.Vendas = {Venda(1, "101", {Item("P1", "UN", "5.102", "000")})};
    d_.Vendas[0].TotalICMS = c.debitos;
    d_.Creditos = c.creditos;
    d_.Efd = {{"5.102", "000", "0", "S", "", "", ""}};
    // Block E is checked in the file of the K press, so H is left out of the list here.
    Gera("|0|C|||||K||");
    const auto l = K();
    // Campos is indexed by the register's own field numbers, with the register code at 1, so
    // e110[11] is field 11.
    const auto e110 = Campos(Primeira(l, "E110"));
    EXPECT_EQ(e110[2], NumeroFixo(c.debitos, 2)) << c.debitos;
    EXPECT_EQ(e110[6], NumeroFixo(c.creditos, 2));
    EXPECT_EQ(e110[11], c.apurado);
    EXPECT_EQ(e110[13], c.recolher);
    EXPECT_EQ(e110[14], c.transportar);
    const auto e116 = Campos(Primeira(l, "E116"));
    EXPECT_EQ(e116[2], "000");
    // E116 is expected even when nothing is due; its amount is then "0,00".
    EXPECT_EQ(e116[3], c.recolher);
    EXPECT_EQ(e116[4], "10042024");
    EXPECT_EQ(e116[5], "1234");
    EXPECT_EQ(e116.back(), "032024");
    ExpectBloco9(l);
  }
}

// The reference month of E116 keeps the typed month's digits only.
TEST_F(PressaFiscal, TheObligationTakesTheDigitsOfTheReferenceMonth) {
  d_.Vendas = {Venda(1, "101", {Item("P1", "UN", "5.102", "000")})};
  d_.Efd = {{"5.102", "000", "0", "S", "", "", ""}};
  // The stray letter is dropped and the press ends normally, unlike "1_/2024" and "ab/2024", which
  // a later test expects to be refused.
  o_.MesRef = "03a/2024";
  Gera("|0|C|||||K||");
  EXPECT_EQ(Campos(Primeira(K(), "E116")).back(), "032024");
}

// Block 0: one unit register per code, one item per product, none for an
// item type the file does not take.
// The activity indicator follows the chosen item; a typed text that is no
// item keeps the register's default, industrial.
TEST_F(PressaFiscal, ActivityIndicatorByTheChosenItem) {
  d_.Vendas = {Venda(1, "101", {Item("P1", "UN", "5.102", "000")})};
  // "Outros" gives the same "0" as the first item, so only the second item changes the field.
  const std::pair<std::string, const char*> casos[] = {
      {kItensAtividade[0], "0"}, {kItensAtividade[1], "1"}, {"Outros", "0"}};
  for (const auto& [item, campo] : casos) {
    o_.Atividade = item;
    Gera("|0|C||||H|||");
    EXPECT_EQ(Campos(Primeira(H(), "0000"))[15], campo) << item;
  }
}

TEST_F(PressaFiscal, BlockZeroUnitsItemsAndNatures) {
  // P1 is sold twice to show that items and units are not repeated. P2 has its CFOP without the
  // dot, P3 falls under the type 7 row through situation 060, and P4 has a unit without
  // description and a CFOP without a nature.
  d_.Vendas = {Venda(1, "101", {Item("P1", "UN", "5.102", "000"), Item("P2", "KG", "5102", "000"),
                                Item("P3", "CX", "5.102", "060")}),
               Venda(2, "102", {Item("P1", "UN", "5.102", "000"), Item("P4", "FD", "5.405", "000")})};
  d_.Vendas[0].DadosAdicionais = std::make_pair(std::string("Pedido 77\r\nentrega"), std::string(" . "));
  // The CFOP with and without its dot are two pairs, each with its own row.
  d_.Efd = {{"5102", "000", "0", "S", "", "", ""},
            {"5.102", "000", "0", "S", "", "", ""},
            {"5.102", "060", "7", "S", "", "", ""},
            {"5.405", "000", "10", "S", "", "", ""}};
  // The key is the CFOP without its dot, and both spellings used in the sales reach it.
  d_.Naturezas = {{"5102", {"5.102", "VENDA DE MERCADORIA"}}};
  Gera("|0|C||||H|||");
  const auto l = H();
  std::vector<std::string> u;
  for (const auto& x : Todas(l, "0190")) u.push_back(Campos(x)[2] + "=" + Campos(x)[3]);
  // Units come in order of first use, with UN once despite two sales. CX stays although its
  // product P3 gets no item register.
  EXPECT_EQ(u, (std::vector<std::string>{"UN=UNIDADE", "KG=KILOGRAMA", "CX=CAIXA", "FD="}));
  std::vector<std::string> itens;
  for (const auto& x : Todas(l, "0200")) itens.push_back(Campos(x)[2] + "/" + Campos(x)[7] + "/" + Campos(x)[10]);
  // P3 is type 7: no item; type 10 names no genre.
  EXPECT_EQ(itens, (std::vector<std::string>{"P1/00/73", "P2/00/73", "P4/10/"}));
  const auto nat = Todas(l, "0400");
  // Three CFOP spellings give two natures: "5102" and "5.102" fall together, and 5.405 makes the
  // second.
  ASSERT_EQ(nat.size(), 2u);
  EXPECT_EQ(Campos(nat[0])[2], "5102");
  EXPECT_EQ(Campos(nat[0])[3], "VENDA DE MERCADORIA");
  EXPECT_EQ(Campos(nat[1])[2], "");  // no nature of operation for 5.405
  const auto inf = Todas(l, "0450");
  // Only the first sale has additional data. The code is that of the participant, the line break
  // is dropped without a space in its place, and the " . " of the second text leaves no trace.
  ASSERT_EQ(inf.size(), 1u);
  EXPECT_EQ(Campos(inf[0])[2], "101");
  EXPECT_EQ(Campos(inf[0])[3], "Pedido 77entrega");
  const auto part = Todas(l, "0150");
  // One participant for each client of the two sales.
  ASSERT_EQ(part.size(), 2u);
  EXPECT_EQ(Campos(part[0])[2], "101");
  EXPECT_EQ(Campos(part[0])[4], "1058");
  EXPECT_EQ(Campos(part[0])[5], "99888777000166");
  EXPECT_TRUE(Primeira(l, "0015").empty());
  ExpectBloco9(l);
}

TEST_F(PressaFiscal, SubstituteTaxpayerGetsItsRegisterOnYes) {
  d_.Vendas = {Venda(1, "101", {Item("P1", "UN", "5.102", "000")})};
  o_.SubstitutoST = "0 - Sim";
  Gera("|0|C||||H|||");
  const auto r = Campos(Primeira(H(), "0015"));
  // The assertion stops the test before r[2] and r[3] could be read past the end of a missing
  // register.
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r[2], "SP");
  EXPECT_EQ(r[3], "110042490114");
}

TEST_F(PressaFiscal, AStoredCodeThatIsNoNumberStopsThePressNamingSaleAndField) {
  d_.Vendas = {Venda(7, "101", {Item("P1", "UN", "5.102", "000")})};
  // The field is text in the stored row but a number in the register, so the conversion has to
  // fail.
  d_.Vendas[0].Cliente->CodMunicipio_NF = "SAO PAULO";
  // The component is created here and not through Gera, because its state is checked after the
  // failure.
  fiscal::TFiscSPEDFiscal sped;
  try {
    GeraSpedFiscal(sped, d_, o_, "|0|C||||H|||", dir_);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Venda 7"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("CodMunicipio_NF"), std::string::npos) << e.what();
  }
  // A press that fails leaves no half-written file, and the component is no longer initialised
  // afterwards.
  EXPECT_FALSE(fs::exists(dir_ / "Bloco_H_01032024_31032024.txt"));
  EXPECT_FALSE(sped.Inicializado());
}

// Block H: one inventory per stock card with movements in the period; its
// items only for products in stock; H020 for the reasons 2 to 5.
TEST_F(PressaFiscal, BlockHInventoryAndItsList) {
  // The first character of the reason gives the code: "2 - ..." becomes "02" in H005. The last
  // case has reason 3 but no stock: without an H010 there is no H020 either.
  const struct {
    const char* motivo;
    double qtde_atual;
    int h010, h020;
  } casos[] = {{"1 - No final no período", 10, 1, 0},
               {"2 - Na mudança de forma de tributação da mercadoria (ICMS)", 10, 1, 1},
               {"5 - Por determinação dos fiscos.", 10, 1, 1},
               {"6 - Controle de Mercadoria Sujeita a ST ", 10, 1, 0},
               {"3 - Na solicitação da baixa cadastral, paralisação temporária e outras situações", 0, 0, 0}};
  for (const auto& c : casos) {
    d_.Vendas = {Venda(1, "101", {Item("P1", "UN", "5.102", "000")})};
    d_.Efd = {{"5.102", "000", "0", "S", "", "", ""}};
    const ChaveProduto k{"1", "P1"};
    // The three numbers are the current stock, the purchase price and the list price. With a stock
    // of 10 they give 10 x 4 = 40,00 for the inventory and 10 x 6 = 60,00 for the item.
    d_.Produtos[k] = {{"P1", "UN", c.qtde_atual, 4, 6}};
    d_.Fiscais[k] = {"000", "0"};
    // The movement's balance of 8 is not used, because a movement without a price does not count:
    // the current stock of 10 is taken instead.
    d_.Fichas[k] = {{5, {{Date{2024, 3, 5}, 2, 8, 0, 0}}}};  // the last movement carries no price
    o_.MotivoInventario = c.motivo;
    Gera("|0|C||||H|||");
    const auto l = H();
    ASSERT_EQ(Todas(l, "H005").size(), 1u) << c.motivo;
    const auto h5 = Campos(Todas(l, "H005")[0]);
    // Without a priced movement the inventory is dated at the end of the period, not at the
    // movement of 5 March.
    EXPECT_EQ(h5[2], "31032024");
    EXPECT_EQ(h5[4], std::string("0") + c.motivo[0]);
    EXPECT_EQ(Todas(l, "H010").size(), static_cast<size_t>(c.h010)) << c.motivo;
    EXPECT_EQ(Todas(l, "H020").size(), static_cast<size_t>(c.h020)) << c.motivo;
    if (c.h010) {
      const auto h10 = Campos(Todas(l, "H010")[0]);
      // Without a movement price: the item at the list price, the
      // inventory at the stock times the purchase price.
      EXPECT_EQ(h10[4], "10,000");
      EXPECT_EQ(h10[6], "60,00");
      EXPECT_EQ(h5[3], "40,00");
    } else {
      // The inventory register is still written for a product without stock, with a value of zero.
      EXPECT_EQ(h5[3], "0,00");
    }
    ExpectBloco9(l);
  }
  // The inventory list: one row per product with a fiscal row.
  const auto lista = LinhasLista(dir_ / "Bloco_H_Inventario_01032024_31032024.csv");
  ASSERT_EQ(lista.size(), 2u);
  EXPECT_EQ(lista[0].substr(0, 22), "ANO;MES;COD_ITEM;DESCR");
  // The same rate appears as 7,60 and then as 7,6: neighbouring columns use different number
  // formats.
  EXPECT_EQ(lista[1], "2024;03;P1;PRODUTO P1;73181500;2;UN;50;18;18;1,65;1,65;7,60;7,6;;;0;;;1");
}

TEST_F(PressaFiscal, BlockHDatesTheInventoryAtTheLastPricedMovement) {
  d_.Vendas = {Venda(1, "101", {Item("P1", "UN", "5.102", "000")})};
  d_.Efd = {{"5.102", "000", "0", "S", "", "", ""}};
  const ChaveProduto k{"1", "P1"};
  d_.Produtos[k] = {{"P1", "UN", 10, 4, 6}};
  d_.Fiscais[k] = {"000", ""};
  // A movement holds its date, the quantity moved, the balance after it, the price and the value
  // of that balance. On 20 March that is a balance of 7 at 5, worth 35.
  d_.Fichas[k] = {{5, {{Date{2024, 3, 5}, 2, 8, 5, 40}, {Date{2024, 3, 20}, 1, 7, 5, 35}}}, {6, {}}};
  Gera("|0|C||||H|||");
  const auto l = H();
  ASSERT_EQ(Todas(l, "H005").size(), 1u);  // the card without movements in the period gives none
  EXPECT_EQ(Campos(Todas(l, "H005")[0])[2], "20032024");
  const auto h10 = Campos(Todas(l, "H010")[0]);
  // The movement's balance and value win over the product row, which would have given a stock of
  // 10 and 60,00 at the list price.
  EXPECT_EQ(h10[4], "7,000");
  EXPECT_EQ(h10[6], "35,00");
  EXPECT_EQ(Campos(Todas(l, "H005")[0])[3], "35,00");
}

// Block K: one stock position per product and day, dated at the period's
// end; the production orders only with the marker.
TEST_F(PressaFiscal, BlockKStockPositionsAndOrders) {
  auto dia = [](int d) {
    ItemSped i = Item("PA", "UN", "5.102", "000");
    i.Emissao = Date{2024, 3, d};
    return i;
  };
  ItemSped dois = dia(5), tres = dia(5), outro_dia = dia(6), tipo7 = Item("P7", "UN", "5.102", "060");
  dois.Quantidade = 2;
  tres.Quantidade = 3;
  // PA is sold on 5 March in two sales, 2 and 3 units, and again on 6 March. The first two must
  // join into one position of 5; the other day stays apart.
  d_.Vendas = {Venda(1, "101", {dois}), Venda(2, "102", {tres, tipo7}), Venda(3, "103", {outro_dia})};
  d_.Efd = {{"5.102", "000", "4", "S", "", "", ""}, {"5.102", "060", "7", "S", "", "", ""}};
  // The positions are checked before the press. COD_ITEM holds the item type in two digits here,
  // not the product code, and the joined position keeps the participant of its first sale, 101.
  const auto linhas = MontaBlocoK(d_);
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0].QTD, 5);
  EXPECT_EQ(linhas[0].COD_ITEM, "04");
  EXPECT_EQ(linhas[0].COD_PART, "101");
  EXPECT_EQ(linhas[1].COD_ITEM, "07");
  Gera("|0|C|||||K||");
  auto l = K();
  std::vector<std::string> codigos;
  // A line begins with a bar, so x[1] is the first letter of its register; the codes are collected
  // in file order.
  for (const auto& x : l)
    if (x[1] == 'K') codigos.push_back(x.substr(1, 4));
  // MontaBlocoK gave three positions, one of them of type 07, but the file carries only two K200.
  EXPECT_EQ(codigos, (std::vector<std::string>{"K001", "K010", "K100", "K200", "K200", "K990"}));
  const auto k200 = Campos(Todas(l, "K200")[0]);
  EXPECT_EQ(k200[2], "31032024");
  EXPECT_EQ(k200[3], "PA");
  EXPECT_EQ(k200[4], "5,000");
  EXPECT_EQ(k200[5], "0");
  EXPECT_EQ(k200[6], "");  // own stock in own hands names no participant
  // A joint production order with two inputs, read once for the product.
  d_.MarcadorOrdens = true;
  // Order 77 names a second product and order 78 does not; together they give one pair of K290 and
  // K291.
  d_.Ordens = {{"77", "PA", "Prod C", 10, Date{2024, 3, 4}, Date{2024, 3, 1}, Date{2024, 3, 4}, {{"I1", 4}, {"I2", 6}}},
               {"78", "PA", "", 10, Date{2024, 2, 4}, Date{2024, 2, 1}, Date{2024, 2, 4}, {{"I1", 4}}}};
  Gera("|0|C|||||K||");
  l = K();
  // The list still holds the codes of the first press and would otherwise be added to.
  codigos.clear();
  for (const auto& x : l)
    if (x[1] == 'K') codigos.push_back(x.substr(1, 4));
  // The press leaves K010 at the simplified layout: from layout 018 the
  // inputs (K235, K292) are not written.
  EXPECT_EQ(codigos, (std::vector<std::string>{"K001", "K010", "K100", "K200", "K200", "K230", "K230", "K290", "K291",
                                               "K990"}));
  EXPECT_EQ(Todas(l, "K010"), (std::vector<std::string>{"|K010|0|"}));
  // Quantities in K291 have six decimals, while K200 above has three.
  EXPECT_EQ(Campos(Todas(l, "K291")[0])[3], "10,000000");
  ExpectBloco9(l);
}

TEST_F(PressaFiscal, TheFilesOfAPress) {
  d_.Vendas = {Venda(1, "101", {Item("P1", "UN", "5.102", "000")})};
  d_.Efd = {{"5.102", "000", "0", "S", "", "", ""}};
  // Neither code is sold in this test: the movement list takes its rows from MovimentosMes alone.
  // The "=X" checks that the formula guard also reaches this file.
  d_.MovimentosMes = {{"P100", 12.5}, {"=X", 1}};
  auto r = Gera("|0|C||||H|K||");
  EXPECT_TRUE(r.AlgumaCorrida);
  std::vector<std::string> nomes;
  for (const auto& a : r.Arquivos) nomes.push_back(a.filename().string());
  // The order is part of the check: each block's text file comes before its list, and H before K.
  EXPECT_EQ(nomes, (std::vector<std::string>{"Bloco_H_01032024_31032024.txt", "Bloco_H_Inventario_01032024_31032024.csv",
                                             "Bloco_K_01032024_31032024.txt", "Bloco_K_MovEst_032024.csv"}));
  for (const auto& a : r.Arquivos) EXPECT_TRUE(fs::exists(a)) << a;
  const auto mov = LinhasLista(dir_ / "Bloco_K_MovEst_032024.csv");
  EXPECT_EQ(mov, (std::vector<std::string>{"TIPO;MES_ANO;COD_ITEM;QTDE;TP_ESTOQUE;CNPJ_PARTICIP",
                                           "2;03/2024;P100;12,5000;0;", "2;03/2024;'=X;1,0000;0;"}));
  // Nothing but the files: no temporary left beside them.
  int n = 0;
  // A temporary file is recognised by a name that starts with a dot.
  for (const auto& e : fs::directory_iterator(dir_)) n += e.path().filename().string().starts_with(".") ? 1 : 0;
  EXPECT_EQ(n, 0);
  // Without H and K nothing runs.
  fs::remove_all(dir_);
  // Blocks such as E or 1 do not start a run by themselves, and having nothing to run is no error.
  r = Gera("|0|C|D|E|G|||1|");
  EXPECT_FALSE(r.AlgumaCorrida);
  EXPECT_TRUE(r.Arquivos.empty());
  EXPECT_FALSE(fs::exists(dir_ / "Bloco_H_01032024_31032024.txt"));
}

TEST_F(PressaFiscal, AReferenceMonthThatIsNoNumberStopsTheProductionRun) {
  d_.Vendas = {Venda(1, "101", {Item("P1", "UN", "5.102", "000")})};
  d_.Efd = {{"5.102", "000", "0", "S", "", "", ""}};
  struct Caso {
    std::string mesAno, blocos;
    std::string erro;  // empty: the press ends normally
  } casos[] = {
      {"1_/2024", "|0|C|||||K||", "'1_' não é um valor inteiro válido"},
      {"ab/2024", "|0|C|||||K||", "'ab' não é um valor inteiro válido"},
      {"03/2024", "|0|C|||||K||", ""},
      // Only the production run reads the month.
      {"1_/2024", "|0|C||||H|||", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mesAno + " " + c.blocos);
    // Without this, the text file and list of an earlier case could pass for those of this one.
    fs::remove_all(dir_);
    o_.MesRef = c.mesAno;
    if (c.erro.empty()) {
      // These cases only have to end normally; the checks after a failure do not apply to them.
      EXPECT_NO_THROW(Gera(c.blocos));
      continue;
    }
    try {
      Gera(c.blocos);
      // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.erro);
    }
    // The text file was complete before the month was read; no list follows.
    ExpectBloco9(K());
    // The expected name takes the first two characters of the typed month, so "1_/2024" would have
    // given "Bloco_K_MovEst_1_2024.csv".
    EXPECT_FALSE(fs::exists(dir_ / ("Bloco_K_MovEst_" + c.mesAno.substr(0, 2) + "2024.csv")));
  }
}

// ---- the monthly assessment ----

TEST(Apuracao, AmountsAndTheExcludedCfops) {
  EXPECT_EQ(ValorApuracao(1234.5), "1.234,500");
  EXPECT_EQ(ValorApuracao(0), "0,000");
  const std::string empresa = TextoEmpresaTeste();
  // The general total is ten times the ICMS, and each document has products of 100 and an ISS of
  // 3, so a wrongly counted document shows up in more than one sum.
  auto doc = [](const char* sit, const char* tipo, const char* nfe, std::optional<std::string> cfop, double icms) {
    DocumentoApuracao d;
    d.DataEmissao = Date{2024, 3, 10};
    d.Situacao = sit;
    d.TipoNF = tipo;
    d.NumeroNFe = nfe;
    d.PrimeiroCFOP = std::move(cfop);
    d.TotalICMS = icms;
    d.TotalGeral = icms * 10;
    d.TotalProd = 100;
    d.TotalISS = 3;
    return d;
  };
  // Only the first document counts as an outgoing one. The others fail in turn by an excluded CFOP
  // in either spelling, a missing NF-e number, a missing CFOP, or another situation. The entry
  // counts with its 30 although it has no number and its CFOP is 5.202.
  const std::vector<DocumentoApuracao> docs = {
      doc("NF", "S", "1", "5102", 100),    doc("NF", "S", "2", "5.202", 1000), doc("NF", "S", "3", "5202", 1000),
      doc("NF", "S", "", "5102", 1000),    doc("NF", "S", "5", std::nullopt, 1000), doc("NFPD", "S", "6", "5102", 1000),
      doc("C", "S", "7", "5102", 1000),    doc("NF", "E", "", "5.202", 30),    doc("NFSE", "S", "", std::nullopt, 0)};
  // The second purchase has the same month but another year, and must stay out: the ICMS of
  // purchases is 120, not 240.
  const std::vector<CompraApuracao> compras = {{Date{2024, 3, 2}, 1000, 120, 5}, {Date{2023, 3, 2}, 1000, 120, 5}};
  const ApuracaoMes a = ApuraMes(3, 2024, docs, compras, empresa);
  EXPECT_DOUBLE_EQ(a.ICMSSaidas, 100);
  EXPECT_DOUBLE_EQ(a.NFSaidas, 1000);
  EXPECT_DOUBLE_EQ(a.ICMSEntradas, 30);
  EXPECT_DOUBLE_EQ(a.ICMSCompras, 120);
  // The PIS of purchases is 1,65% of 1000. The COFINS of entries is 7,6% of the entry's products,
  // 100.
  EXPECT_DOUBLE_EQ(a.PISCompras, 16.5);
  EXPECT_DOUBLE_EQ(a.COFINSEntrada, 7.6);
  // Every document carries an ISS of 3, so a sum of 3 means that just one of the nine was taken.
  EXPECT_DOUBLE_EQ(a.ISS, 3);
  const auto linhas = LinhasApuracao(3, a);
  ASSERT_EQ(linhas.size(), 38u);
  EXPECT_EQ(linhas[1], "Apuração do Mês: 3");
  // The 100 of sales less 30 of entries and 120 of purchases gives -50; a credit keeps its sign
  // here.
  EXPECT_EQ(linhas[15], "ICMS: -50,000");
  EXPECT_EQ(linhas[10], std::string(41, '-'));
  // A month without documents still gives every line, with zeros.
  const auto vazio = LinhasApuracao(4, ApuraMes(4, 2024, docs, compras, empresa));
  EXPECT_EQ(vazio[5], "NF de Saídas: 0,000");
  EXPECT_EQ(vazio[15], "ICMS: 0,000");
  EXPECT_EQ(vazio[37], "COFINS (Compras): 0,000");
  for (const char* c : {"5.201", "6918", "6.921", "5556"}) EXPECT_TRUE(CfopExcluidoApuracao(c)) << c;
  for (const char* c : {"5102", "5.102", "6.108"}) EXPECT_FALSE(CfopExcluidoApuracao(c)) << c;
  // An entry PIS rate that is no number stops the month with the converter's error.
  std::vector<std::string> campos;
  // The end of the text is treated as a last bar, and the loop runs while i equals the size, so an
  // empty last field is kept and the fields join back to the same text.
  for (size_t i = 0, j; i <= empresa.size(); i = j + 1) {
    j = empresa.find('|', i);
    if (j == std::string::npos) j = empresa.size();
    campos.push_back(empresa.substr(i, j - i));
  }
  campos[36] = "1,6x";  // field 37 counted from 1
  std::string errada;
  for (size_t i = 0; i < campos.size(); ++i) errada += (i ? "|" : "") + campos[i];
  // This confirms that the changed field is the one ExtraiCampo reads as 37; otherwise the error
  // below would prove nothing.
  ASSERT_EQ(ExtraiCampo(37, "|", errada), "1,6x");
  try {
    ApuraMes(3, 2024, docs, compras, errada);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "\"1,6x\" não é um número válido");
  }
}

}  // namespace
}  // namespace quinvo::sped::books
