// Block K of the EFD ICMS/IPI file: production and stock control.
#include <stdexcept>

#include "sped/fiscal/tests/sped_fiscal_fixture.h"

namespace quinvo::sped::fiscal {
namespace {

using namespace testing;

// Checks the lines block K writes, their layout by version and the errors that stop the file. The
// tests fill the block through its New creators, where a child register joins the latest parent,
// then save and read the file back, or call the block's own writer and look at its buffer. Open
// must come first, because it sets the period and creates the K100 that the other registers hang
// on and whose dates the checks compare with. The component is shared by the steps of a test, so a
// failed or cancelled run must leave it ready for the next Open.
class BlockKTest : public SpedFiscalTest {
 protected:
  // Gives K100 the same two dates as the run's period. Stock dates are later compared with DT_FIN
  // and other dates with the range, so a test causes a date error by changing one register and
  // leaving K100 alone.
  TRegistroK100* Open(V ver, Date ini, Date fin) {
    Period(ini, fin, ver);
    sped_.Bloco_K.RegistroK001New()->IND_MOV = TFiscIndMov::imComDados;
    auto* k100 = sped_.Bloco_K.RegistroK100New();
    k100->DT_INI = ini;
    k100->DT_FIN = fin;
    return k100;
  }
  std::vector<std::string> K() { return Block(Lines(), 'K'); }
};

TEST_F(BlockKTest, LayoutsVersionsAndTheRestrictedSet) {
  // No K010 is created here, yet the line |K010|0| is expected from this version. K990 counts
  // itself: K001, K010, K100 and K990 make 4.
  Open(V::vlVersao116, {2024, 1, 1}, {2024, 1, 31});
  AnyVersionForThePeriod();
  sped_.SaveFileTXT();
  EXPECT_EQ(K(), (std::vector<std::string>{"|K001|0|", "|K010|0|", "|K100|01012024|31012024|", "|K990|4|"}));

  // The last two rows share version and period and differ just in the K010 choice. The simplified
  // one drops K235 and K275, so K990 falls from 11 to 8. The two older rows also ask for the
  // simplified layout, but they write no K010 and keep K235.
  struct Case {
    V ver;
    Date ini, fin;
    TFiscIndTipoLeiaute leiaute;
    std::vector<std::string> k;
  } cases[] = {
      {V::vlVersao111, {2017, 12, 1}, {2017, 12, 31}, TFiscIndTipoLeiaute::itlSimplificado,
       {"|K001|0|", "|K100|01122017|31122017|", "|K200|31122017|P1|12,500|0||", "|K220|05122017|P1|P2|12,500|",
        "|K230|01122017||OP1|P1|12,500|", "|K235|01122017|I1|1,000||", "|K235|02122017|I2|2,000||",
        "|K270||||||-1,500||", "|K990|10|"}},
      {V::vlVersao112, {2018, 1, 1}, {2018, 1, 31}, TFiscIndTipoLeiaute::itlSimplificado,
       {"|K001|0|", "|K100|01012018|31012018|", "|K200|31012018|P1|12,500|0||",
        "|K220|05012018|P1|P2|12,500000|1,000000|", "|K230|01012018||OP1|P1|12,500000|",
        "|K235|01012018|I1|1,000000||", "|K235|02012018|I2|2,000000||", "|K270||||||-1,500000||", "|K990|10|"}},
      {V::vlVersao117, {2024, 1, 1}, {2024, 1, 31}, TFiscIndTipoLeiaute::itlSimplificado,
       {"|K001|0|", "|K010|0|", "|K100|01012024|31012024|", "|K200|31012024|P1|12,500|0||",
        "|K220|05012024|P1|P2|12,500000|1,000000|", "|K230|01012024||OP1|P1|12,500000|", "|K270||||||-1,500000||",
        "|K990|8|"}},
      {V::vlVersao117, {2024, 1, 1}, {2024, 1, 31}, TFiscIndTipoLeiaute::itlCompleto,
       {"|K001|0|", "|K010|1|", "|K100|01012024|31012024|", "|K200|31012024|P1|12,500|0||",
        "|K220|05012024|P1|P2|12,500000|1,000000|", "|K230|01012024||OP1|P1|12,500000|",
        "|K235|01012024|I1|1,000000||", "|K235|02012024|I2|2,000000||", "|K270||||||-1,500000||", "|K990|11|"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CodVerToStr(c.ver));
    Open(c.ver, c.ini, c.fin);
    AnyVersionForThePeriod();
    auto& k = sped_.Bloco_K;
    k.RegistroK010New()->IND_TIPO_LEIAUTE = c.leiaute;
    auto* k200 = k.RegistroK200New();
    k200->DT_EST = c.fin;
    k200->COD_ITEM = "P1";
    k200->QTD = 12.5;
    auto* k220 = k.RegistroK220New();
    k220->DT_MOV = Date{c.ini.year, c.ini.month, 5};
    k220->COD_ITEM_ORI = "P1";
    k220->COD_ITEM_DEST = "P2";
    k220->QTD = 12.5;
    // Shows in K220 as 1,000000 from vlVersao112 on. The vlVersao111 line ends after QTD, which
    // has three decimals there instead of six.
    k220->QTD_DEST = 1;
    auto* k230 = k.RegistroK230New();
    k230->DT_INI_OP = c.ini;
    k230->COD_DOC_OP = "OP1";
    k230->COD_ITEM = "P1";
    k230->QTD_ENC = 12.5;
    // Both inputs join the K230 created just above. The counter sets day, item and quantity alike,
    // so a swapped or lost line shows up: the second is day 02, I2 and 2.
    for (int i = 1; i <= 2; ++i) {
      auto* k235 = k.RegistroK235New();
      k235->DT_SAIDA = Date{c.ini.year, c.ini.month, i};
      k235->COD_ITEM = "I" + std::to_string(i);
      k235->QTD = i;
    }
    k.RegistroK270New()->QTD_COR_NEG = -1.5;
    k.RegistroK275New()->COD_ITEM = "I1";  // in the restricted set with K235 (counted, then left out below)
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    auto blk = Block(lines, 'K');
    // Removes K275 from the comparison but leaves the K990 total alone. In the vlVersao112 row the
    // expected list has 9 lines while K990 says 10, the tenth being K275.
    blk.erase(std::remove_if(blk.begin(), blk.end(), [](const std::string& l) { return Code(l) == "K275"; }),
              blk.end());
    EXPECT_EQ(blk, c.k);
  }
}

TEST_F(BlockKTest, ChecksStopTheFile) {
  struct Case {
    const char* what;
    std::function<void(TBloco_K&)> fill;
    const char* msg;
  } cases[] = {
      {"third-party stock without participant",
       [](TBloco_K& k) {
         auto* r = k.RegistroK200New();
         r->DT_EST = Date{2024, 1, 31};
         r->IND_EST = TFiscIndEstoque::estPropInformanteTerceiros;
         // A code made of blanks counts as missing, so the check must trim it before testing for
         // empty.
         r->COD_PART = "   ";
       },
       "O campo COD_PART será obrigatório conforme informação do campo IND_EST"},
      {"dismantling without its end",
       [](TBloco_K& k) {
         auto* r = k.RegistroK210New();
         r->COD_DOC_OS = "OS1";
         // The start lies inside January and DT_FIN_OS stays unset, so the error can come from the
         // end date alone.
         r->DT_INI_OS = Date{2024, 1, 3};
       },
       "O campo DT_FIN_OS deve estar compreendido no período de apuração do Registro K100"},
      {"joint production of nothing",
       [](TBloco_K& k) {
         auto* r = k.RegistroK290New();
         r->DT_INI_OP = Date{2024, 1, 3};
         r->COD_DOC_OP = "OP9";
         // Zero is refused as well as negative values. The K290 above is needed first, since
         // K291New fails without a parent.
         k.RegistroK291New()->QTD = 0;
       },
       "Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro K291"},
      {"third-party production outside the period",
       [](TBloco_K& k) { k.RegistroK300New()->DT_PROD = Date{2024, 2, 1}; },
       "A data deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100"},
      {"correction of a stock not before the period",
       [](TBloco_K& k) { k.RegistroK280New()->DT_EST = Date{2024, 1, 1}; },
       "A data do estoque que está sendo corrigido deve ser anterior à data informada no campo DT_INI do Registro "
       "K100"},
  };
  // A row expects its own message alone, so registers filled by an earlier failing row must not
  // survive into the next Open.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(V::vlVersao117, {2024, 1, 1}, {2024, 1, 31});
    sped_.Bloco_K.RegistroK010New()->IND_TIPO_LEIAUTE = TFiscIndTipoLeiaute::itlCompleto;
    c.fill(sped_.Bloco_K);
    try {
      sped_.SaveFileTXT();
      ADD_FAILURE() << "no raise";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.msg);
    }
    EXPECT_FALSE(fs::exists(dir_ / "efd.txt"));
  }
  // The parent rule acts when the register is created, before any saving. The new K100 has no
  // K290, so the creator itself raises.
  Open(V::vlVersao117, {2024, 1, 1}, {2024, 1, 31});
  try {
    sped_.Bloco_K.RegistroK291New();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "O registro K291 deve ser filho do registro K290, e não existe nenhum K290 pai!");
  }
  sped_.CancelaGeracao();
}

// Each register is checked right before its own line: a list stops at its
// first failing register, after the lines of the registers before it and of
// their children.
TEST_F(BlockKTest, EachRegisterIsCheckedBeforeItsLine) {
  // Before any K100 the second levels fail with the K100 list's index error.
  EXPECT_THROW(sped_.Bloco_K.RegistroK291New(), std::out_of_range);
  EXPECT_THROW(sped_.Bloco_K.RegistroK235New(), std::out_of_range);

  // The first order's input leaves before its production starts; the second
  // order has a document but no start. The input is met first.
  Open(V::vlVersao117, {2024, 1, 1}, {2024, 1, 31});
  auto& k = sped_.Bloco_K;
  k.RegistroK010New()->IND_TIPO_LEIAUTE = TFiscIndTipoLeiaute::itlCompleto;
  auto* op1 = k.RegistroK230New();
  op1->DT_INI_OP = Date{2024, 1, 10};
  op1->COD_DOC_OP = "OP1";
  // Has to be created before OP2, or it would join that order instead. 9 January is one day before
  // OP1's start on the 10th.
  k.RegistroK235New()->DT_SAIDA = Date{2024, 1, 9};
  k.RegistroK230New()->COD_DOC_OP = "OP2";
  try {
    sped_.SaveFileTXT();
    ADD_FAILURE() << "no raise";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "A data de saída deve ser igual ou posterior ao início da produção, informado em "
                           "DT_INI_OP do Registro K230");
  }

  // The block's own writer: the first stock line stays in its buffer when
  // the second stock fails, and the failing list is not counted.
  Open(V::vlVersao117, {2024, 1, 1}, {2024, 1, 31});
  // k still refers to the component's own block after the failed run, so it can be filled again
  // without being fetched anew.
  k.RegistroK200New()->DT_EST = Date{2024, 1, 31};
  k.RegistroK200New()->DT_EST = Date{2024, 1, 30};
  // Empties the buffer so that the size and index checks below count from the first line of this
  // call.
  k.Conteudo.clear();
  EXPECT_THROW(k.WriteRegistroX001(), Exception);
  // K001, K010 and K100 take indexes 0 to 2, and the valid stock of 31 January is at 3. The stock
  // of the 30th adds nothing.
  ASSERT_EQ(k.Conteudo.size(), 4u);
  EXPECT_EQ(k.Conteudo[3], "|K200|31012024||0,000|0||");
  EXPECT_EQ(k.RegistroK200Count(), 0);
  sped_.CancelaGeracao();
}

}  // namespace
}  // namespace quinvo::sped::fiscal
