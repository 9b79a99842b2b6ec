/*
 * Pins the code lists, text cuts and tax amounts that the item dialogs rest on by calling plain
 * functions, with no work table, dialog or sale behind them. Lists are read by position and by
 * number, codes are matched as text, and rates travel as comma text that ends in exact decimal
 * amounts. The tests share no state, so their order does not matter. The country test alone needs
 * a reference data file and is skipped where that is absent.
 */
#include "sales/items/item_codes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/testing/reference_data.h"

namespace quinvo::sales {
namespace {

using N = DecimalNumber;
// Takes the comma notation the tested functions use, so D("7,5") is seven and a half. Amounts
// compare as exact decimals, with no tolerance.
N D(const char* t) { return N::Parse(t); }

TEST(ItemCodesTest, ListsHaveTheirEntriesInOrder) {
  EXPECT_EQ(ListaCSTPISCOFINS().size(), 33u);
  EXPECT_EQ(ListaCSTPISCOFINS().back(), "99-Outras Operações");
  const ListaCodigos& enq = ListaEnquadramentoIPI();
  ASSERT_EQ(enq.size(), 129u);
  EXPECT_EQ(enq.front(), "001");
  // Positions do not follow from the codes: after 001 at index 0, index 7 already holds 101.
  EXPECT_EQ(enq[7], "101");
  EXPECT_EQ(enq.back(), "999");
  const ListaCodigos& serv = ListaServicosISSQN();
  ASSERT_EQ(serv.size(), 238u);
  EXPECT_EQ(serv[0], "1");
  EXPECT_EQ(serv[1], "1.01");
  EXPECT_EQ(serv.back(), "40.01");
  EXPECT_EQ(ListaCSTIPI("ENTRADA").back(), "49-OUTRAS ENTRADAS");
  EXPECT_EQ(ListaCSTIPI("SAÍDA").front(), "50-SAÍDA TRIBUTADA");
  // A movement that is neither entry nor exit has no IPI list, and gets an empty one instead of a
  // default.
  EXPECT_TRUE(ListaCSTIPI("NFSe").empty());
}

// The country list of the NF-e details page: every row of the BACEN table,
// its code in five digits before the name, which the issue splits off.
TEST(ItemCodesTest, CountriesOfTheBacenTableWithFiveDigitCodes) {
  QUINVO_SKIP_WITHOUT_DATA("paises-bacen.tsv");
  const ListaCodigos paises = ListaPaisesBacen();
  ASSERT_EQ(paises.size(), 259u);
  EXPECT_EQ(paises.front(), "00132 AFEGANISTAO");
  EXPECT_EQ(paises.back(), "08907 ZAMBIA");
  EXPECT_NE(std::find(paises.begin(), paises.end(), "01058 BRASIL"), paises.end());
  // The page's own spelling of two entries: two blanks, a trailing blank.
  EXPECT_NE(std::find(paises.begin(), paises.end(), "00175 ALBANIA, REPUBLICA  DA"), paises.end());
  EXPECT_NE(std::find(paises.begin(), paises.end(), "08664 VIRGENS,ILHAS (E.U.A.) "), paises.end());
  // The single-blank spelling must be absent: a loader that tidied blanks would still return 259
  // rows and yet alter the text.
  EXPECT_EQ(std::find(paises.begin(), paises.end(), "00175 ALBANIA, REPUBLICA DA"), paises.end());
}

TEST(ItemCodesTest, StoredCodesFindTheirEntryByNumber) {
  struct Caso {
    const ListaCodigos* lista;
    const char* guardado;
    int indice;  // -1: nothing selected
  } casos[] = {
      {&ListaCSTPISCOFINS(), "01", 0},   {&ListaCSTPISCOFINS(), "49", 9},
      {&ListaCSTPISCOFINS(), "48", -1},  {&ListaCSTIPIEntrada(), "49", 6},
      {&ListaCSTIPIEntrada(), "50", -1}, {&ListaMotDesICMS(), "16", 10},
      {&ListaMotDesICMSST(), "12", 2},   {&ListaCodServicoISS(), "2-RETIDA", 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.guardado);
    // A stored value goes through three steps: its code part, its number, then the position in the
    // list. "2-RETIDA" gives 2 and index 1; "49" is index 9 in one list and 6 in another.
    auto n = NumeroInteiro(CodigoDaEntrada(c.guardado));
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(IndiceDoCodigo(*c.lista, *n), c.indice);
  }
  // Having no number is a different outcome from a number the list lacks, which gives -1.
  EXPECT_FALSE(NumeroInteiro("").has_value());
  EXPECT_FALSE(NumeroInteiro("x1").has_value());
}

TEST(ItemCodesTest, ColumnsKeepTheirWidthInCharacters) {
  EXPECT_EQ(CorteColuna("50-SAÍDA TRIBUTADA", 2), "50");
  EXPECT_EQ(CorteColuna("123", 2), "12");  // typed, three characters for a two-character column
  EXPECT_EQ(CorteColuna("2-RETIDA", 24), "2-RETIDA");
  EXPECT_EQ(CorteColuna("ÇÃO", 2), "ÇÃ");  // never half a character
}

TEST(ItemCodesTest, BaseModalityListsByIcmsCode) {
  struct Caso {
    const char* cod;
    // Whether each of the two modality lists is open for the code. The whole text counts, not its
    // last three digits: 201 opens the ST list alone, 8201 opens both.
    bool modbc, modbcst;
  } casos[] = {
      {"000", true, false}, {"820", true, false}, {"051", true, false},  {"070", true, true},
      {"010", true, true},  {"900", true, true},  {"0900", true, true},  {"030", false, true},
      {"201", false, true}, {"7203", false, true}, {"8203", false, true}, {"8201", true, true},
      {"0102", true, true}, {"040", true, true},  {"930", true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cod);
    ListasModBC l = ListasAbertasModBC(c.cod);
    EXPECT_EQ(l.modbc, c.modbc);
    EXPECT_EQ(l.modbcst, c.modbcst);
  }
}

TEST(ItemCodesTest, ReliefGates) {
  for (const char* c : {"020", "290", "041", "850", "870"}) EXPECT_TRUE(AceitaDesoneracaoICMS(c)) << c;
  // "20" is refused although "020" passes, so the leading zero must reach the gate.
  for (const char* c : {"010", "960", "20", "0102", "900"}) EXPECT_FALSE(AceitaDesoneracaoICMS(c)) << c;
  for (const char* c : {"010", "851", "090", "900", "0900", "8900"}) EXPECT_TRUE(AceitaDesoneracaoST(c)) << c;
  for (const char* c : {"0102", "102", "020", "9900", "910"}) EXPECT_FALSE(AceitaDesoneracaoST(c)) << c;
}

TEST(ItemCodesTest, PackedPisCofinsText) {
  // Code 01 stores zeros although rates are passed; 02 stores the rates in the text, where
  // CalculaPISCOFINS later finds them.
  EXPECT_EQ(EmpacotaCSTPISCOFINS(ListaCSTPISCOFINS()[0], "1,65", "7,6"), "01|PIS=0|COFINS=0");
  EXPECT_EQ(EmpacotaCSTPISCOFINS(ListaCSTPISCOFINS()[1], "1,65", "7,6"), "02|PIS=1,65|COFINS=7,6");
  // 27 characters would be cut to a different COFINS rate: refused.
  EXPECT_FALSE(EmpacotaCSTPISCOFINS(ListaCSTPISCOFINS()[1], "1,6500", "7,6000").has_value());
  EXPECT_EQ(EmpacotaCSTPISCOFINS("", "", ""), "|PIS=0|COFINS=0");
}

TEST(ItemCodesTest, PisCofinsAmounts) {
  const AliquotasEmitente a{"1,65", "7,6", "1", "3"};
  const N total = D("200");
  struct Caso {
    const char* empacotado;
    const char* cfop;
    bool devido;
    const char* movimento;
    std::optional<std::pair<const char*, const char*>> valores;  // nullopt: kept
  } casos[] = {
      {"01|PIS=0|COFINS=0", "5102", true, "SAÍDA", std::pair{"3,3", "15,2"}},
      {"06|PIS=0|COFINS=0", "5102", true, "SAÍDA", std::pair{"3,3", "15,2"}},  // 06 is not a zeroing code
      {"01|PIS=0|COFINS=0", "1102", true, "ENTRADA", std::pair{"2", "6"}},
      {"02|PIS=0,65|COFINS=3", "5102", true, "SAÍDA", std::pair{"1,3", "6"}},
      {"07|PIS=0|COFINS=0", "5.929", true, "SAÍDA", std::pair{"0", "0"}},
      {"07|PIS=0|COFINS=0", "5102", false, "SAÍDA", std::pair{"0", "0"}},
      {"01|PIS=0|COFINS=0", "5.929", true, "SAÍDA", std::nullopt},
      {"07|PIS=0|COFINS=0", "5102", true, "SAÍDA", std::nullopt},
      {"01|PIS=0|COFINS=0", "5102", true, "NFSe", std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.empacotado) + " " + c.cfop + " " + c.movimento);
    // Code 02 works with the rates packed in its text: 0,65 % of 200 is 1,3. Codes 01 and 06 take
    // the issuer's, by movement: 1,65 % gives 3,3 on an exit, 1 % gives 2 on an entry.
    auto v = CalculaPISCOFINS(c.empacotado, c.cfop, c.devido, c.movimento, total, a);
    ASSERT_EQ(v.has_value(), c.valores.has_value());
    if (!v) continue;
    EXPECT_EQ(v->ValorPISVenda, D(c.valores->first));
    EXPECT_EQ(v->ValorCOFINSVenda, D(c.valores->second));
  }
  // An issuer rate that must be used and is missing: nothing to write.
  EXPECT_THROW(CalculaPISCOFINS("01|PIS=0|COFINS=0", "5102", true, "SAÍDA", total, AliquotasEmitente{}),
               ConversionError);
}

TEST(ItemCodesTest, IssqnOnlyForCfop5933) {
  EXPECT_TRUE(CFOPServicoISSQN("5933"));
  EXPECT_TRUE(CFOPServicoISSQN("5.933"));
  EXPECT_FALSE(CFOPServicoISSQN("6933"));
  EXPECT_FALSE(CFOPServicoISSQN("6.933"));
  ValoresISSQN v = CalculaISSQN(D("150"), "5", "0,65", "");
  EXPECT_EQ(v.ValorISSQN, D("7,5"));
  // 0,65 % of 150 keeps its third decimal; nothing is rounded to cents here.
  EXPECT_EQ(v.ValorPISISSQN, D("0,975"));
  EXPECT_TRUE(v.ValorCOFINSISSQN.IsZero());  // no issuer rate: 0, the codes are still written
}

}  // namespace
}  // namespace quinvo::sales
