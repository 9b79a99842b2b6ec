/*
 * Declares two small registers through the table macros and checks the lines built from them. T100
 * has a field for each of several format kinds and gates, so one record written under different
 * periods and layout versions shows what each rule does to the line. T990 is a closing register
 * with just a line count. Malformed formats are tried last, straight through ParseRows.
 */
#include <gtest/gtest.h>

#include "sped/txt/block.h"
#include "sped/txt/registers.h"

namespace quinvo::sped::table_test {

enum class Cor : uint8_t { Azul, Verde };
inline std::string CorText(int64_t o, const LineContext&) { return o == 0 ? "AZ" : "VD"; }
// The register macros name FindConversion unqualified, so it has to be declared before they are
// used. The null for an unknown name is what ParseRows is expected to refuse further down.
inline Conversion FindConversion(std::string_view name) { return name == "Cor" ? &CorText : nullptr; }

// NOVO is gated by the start of the period and VER by the version ordinal, so a closed gate drops
// the field together with its delimiter, unlike an empty field, which keeps it.
#define RTEST(F)                                                                                   \
  F(std::string, NOME, "t") F(std::string, CEP, "t8") F(int64_t, QTD, "n?") F(Cor, COR, "c:Cor")   \
  F(double, VALOR, "v2") F(double, TAXA, "v:0.0000") F(double, QTD_F, "fQ") F(Date, DATA, "d?")    \
  F(TSpedVariant, ALIQ, "v2~") F(std::string, NOVO, "t ini>=2020-01-01") F(std::string, VER, "t ver>=3")
QUINVO_SPED_REGISTER(TRegistroT100, "T100", RTEST)
#define RT990(F) F(int, QTD_LIN_T, "n")
QUINVO_SPED_REGISTER(TRegistroT990, "T990", RT990)

struct TestBlock : TBlocoSped {
  void LimpaRegistros() override {}
};

TEST(RegisterTables, OneBuilderWalksTheRows) {
  TestBlock b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  b.TrimString = true;
  TRegistroT100 r;
  r.NOME = " Ana ";
  r.CEP = "7000";
  r.COR = Cor::Verde;
  r.VALOR = 1234.5;
  r.TAXA = 1.65;
  r.QTD_F = 2.5;
  r.NOVO = "N";
  r.VER = "V";
  // With ordinal 2 in 2019 both gates are closed, QTD_F has three decimals, and the line ends in
  // two bare delimiters for DATA and ALIQ. With ordinal 12 in 2020 QTD_F has six decimals, and N
  // and V follow those two empty fields.
  struct Case {
    LineContext ctx;
    std::string want;
  } cases[] = {
      {{Date{2019, 1, 1}, Date{2019, 1, 31}, 2}, "|T100|Ana|00007000||VD|1234,50|1,6500|2,500||"},
      {{Date{2020, 1, 1}, Date{2020, 1, 31}, 12}, "|T100|Ana|00007000||VD|1234,50|1,6500|2,500000|||N|V"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildLine(b, TRegistroT100::Rows(), r.Values(), c.ctx), c.want);

  r.ALIQ = 0.0;  // assigned zero prints, unassigned is empty
  r.DATA = Date{2024, 3, 5};
  EXPECT_EQ(BuildLine(b, TRegistroT100::Rows(), r.Values(), {Date{2019, 1, 1}, {}, 0}),
            "|T100|Ana|00007000||VD|1234,50|1,6500|2,500|05032024|0,00");
  // ToField passes the text on unchanged, so the refusal comes when the line is built, not when
  // the value is collected.
  r.ALIQ = std::string("x");
  EXPECT_THROW(BuildLine(b, TRegistroT100::Rows(), r.Values(), {}), EFiscTXTClassErro);

  // A Null amount in a plain amount field is an empty field.
  auto values = r.Values();
  values[TRegistroT100::Rows().Index("VALOR")] = std::monostate{};
  r.ALIQ = std::monostate{};
  // This copy was taken while ALIQ still held "x", so it needs its own reset; the one on r lets
  // WriteReg succeed below.
  values[TRegistroT100::Rows().Index("ALIQ")] = std::monostate{};
  EXPECT_EQ(BuildLine(b, TRegistroT100::Rows(), values, {Date{2019, 1, 1}, {}, 0}),
            "|T100|Ana|00007000||VD||1,6500|2,500|05032024|");

  b.WriteReg(r, {});
  b.WriteClose(TRegistroT990::Rows());
  // The count includes the closing line itself, which is why T990 carries 2.
  EXPECT_EQ(b.QtdLin(), 2);
  EXPECT_EQ(b.Conteudo.back(), "|T990|2|");
  EXPECT_THROW(b.WriteClose(TRegistroT100::Rows()), Exception);  // values must match the rows
}

// One case each for an unknown format letter, a conversion name the lookup does not find, and a
// gate date written without dashes.
TEST(RegisterTables, UnknownFormatIsRefused) {
  EXPECT_THROW(ParseRows("X", {{"A", "z3"}}, nullptr), Exception);
  EXPECT_THROW(ParseRows("X", {{"A", "c:Nada"}}, &FindConversion), Exception);
  EXPECT_THROW(ParseRows("X", {{"A", "t ini>=20200101"}}, nullptr), Exception);
}

}  // namespace quinvo::sped::table_test
