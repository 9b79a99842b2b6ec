/*
 * Pins how fiscal codes and enum values turn into each other, with the expected texts written out
 * in full. The first tests drive the table and array lookups on small local data; the later ones
 * call the real conversion functions, with the legacy namespace beside them because the two differ
 * on repeated codes and on some event names. Errors are compared as text through one helper that
 * catches the exception. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "dfe/codes/code_table.h"
#include "dfe/codes/conversions.h"
#include "dfe/codes/legacy_conversions.h"
#include "dfe/codes/fisc_variant.h"

using namespace quinvo::dfe;

namespace {

// Runs f and gives the text of the EFiscException it raises. "(nada)" means f returned normally,
// so a code accepted by mistake shows up as a text mismatch. An exception of another type is not
// caught and fails the test.
template <class F>
std::string Mensagem(F&& f) {
  try {
    f();
  } catch (const EFiscException& e) {
    return e.what();
  }
  return "(nada)";
}

}  // namespace

TEST(CodeTable, IndexedAndPairedStyles) {
  enum TX : uint8_t { xA, xB, xC };
  static constexpr auto kIdx = MakeEnumCodes<TX>("TX", {"", "1", "sn"});
  // Starts at xC so that reading "" must really change it: xA is the first position, and a v
  // starting at xA would hide a read that never wrote.
  TX v = xC;
  EXPECT_TRUE(kIdx.TryStrTo("", v));
  EXPECT_EQ(v, xA);
  EXPECT_FALSE(kIdx.TryStrTo("SN", v));  // exact: case counts
  EXPECT_EQ(v, xA);                      // left as it was
  EXPECT_EQ(kIdx.StrTo("sn"), xC);
  EXPECT_EQ(Mensagem([] { kIdx.StrTo(" 1"); }), "Valor string inválido para TX:  1");

  // Paired: the empty text is a second code of xC; 255 stands for "not informed".
  static constexpr auto kPar = MakeCodePairs<TX>({{xC, ""}, {xA, "a"}, {xB, "B"}, {xC, "3"}, {static_cast<TX>(255), "-"}});
  bool ok = false;
  EXPECT_EQ(kPar.StrTo(ok, "b"), xB);
  EXPECT_TRUE(ok);
  // The empty text is a real row here, so ok is true, unlike the lookup of "zz" below, which gives
  // the same xC with ok false. Only ok tells the two apart.
  EXPECT_EQ(kPar.StrTo(ok, ""), xC);
  EXPECT_TRUE(ok);
  EXPECT_EQ(kPar.StrTo(ok, "zz"), xC);  // first value of the table
  EXPECT_FALSE(ok);
  EXPECT_EQ(kPar.ToStr(xC), "3");       // last pair wins on writing
  EXPECT_EQ(kPar.ToStr(static_cast<TX>(255)), "-");
  // TX has a fixed underlying type, so 7 is a valid value though no enumerator names it. Without a
  // row it is written as the empty text and raises nothing.
  EXPECT_EQ(kPar.ToStr(static_cast<TX>(7)), "");
}

TEST(CodeTable, ParallelArrayLookups) {
  static constexpr std::string_view codes[] = {"A", "B", "a"};
  // One element longer than codes: the reading tests take a span of the first three, while the
  // writing tests below pair all four with codes4.
  static constexpr int values[] = {1, 2, 3, 2};
  bool ok = false;
  // The framework's lookup: first equal text, without regard to case.
  EXPECT_EQ(StrToEnumerado<int>(ok, "A", codes, std::span<const int>(values, 3)), 1);
  EXPECT_TRUE(ok);
  // No code equals "sn", so the result is values[0], which is 1, the same number a hit on "A"
  // gives. The caller has to look at ok.
  EXPECT_EQ(StrToEnumerado<int>(ok, "sn", codes, std::span<const int>(values, 3)), 1);
  EXPECT_FALSE(ok);
  // The legacy lookup keeps the last equal text.
  EXPECT_EQ(FiscConversao::StrToEnumerado<int>(ok, "A", codes, std::span<const int>(values, 3)), 3);
  EXPECT_TRUE(ok);
  EXPECT_EQ(FiscConversao::StrToEnumerado<int>(ok, "C", codes, std::span<const int>(values, 3)), 1);
  EXPECT_FALSE(ok);
  static constexpr std::string_view codes4[] = {"x", "y", "z", "w"};
  // The value 2 stands at positions 1 and 3 and the last one wins, so the code is "w" and not "y".
  EXPECT_EQ(EnumeradoToStr<int>(2, codes4, values), "w");
  EXPECT_EQ(FiscConversao::EnumeradoToStr<int>(2, codes4, values), "w");
  EXPECT_EQ(EnumeradoToStr<int>(9, codes4, values), "");
  // Case folding covers accented capitals too.
  EXPECT_TRUE(SameTextFisc("AÇÃO", "ação"));
  // Folding changes the case only; it does not strip accents, so "ç" and "c" stay different.
  EXPECT_FALSE(SameTextFisc("ação", "acao"));
}

// The word in the message is a text kept with each table, not always the C++ spelling: TCSTPIS is
// expected where the enum is TCSTPis. The rejected text follows unchanged, which is why " 1"
// leaves two blanks after the colon and "" leaves the message ending in one.
TEST(Conversao, StrToRaisesWithTheTypeWord) {
  struct Caso {
    std::function<void()> f;
    std::string esperado;
  } casos[] = {
      {[] { StrToTipoAmbiente("01"); }, "Valor string inválido para TFiscTipoAmbiente: 01"},
      {[] { StrToTipoAmbiente(" 1"); }, "Valor string inválido para TFiscTipoAmbiente:  1"},
      {[] { StrToTipoAmbiente(""); }, "Valor string inválido para TFiscTipoAmbiente: "},
      {[] { StrToCSTPIS("100"); }, "Valor string inválido para TCSTPIS: 100"},
      {[] { StrToCSTICMS("sn"); }, "Valor string inválido para TCSTIcms: sn"},
      {[] { StrTotpNFDebito("10"); }, "Valor string inválido para TtpNFDebito: 10"},
      {[] { StrToindIEDest("3"); }, "Valor string inválido para TindIEDest: 3"},
      {[] { StrToSituacaoDFe("5"); }, "Valor string inválido para TSituacaoDFe: 5"},
  };
  for (auto& c : casos) EXPECT_EQ(Mensagem(c.f), c.esperado);
}

TEST(Conversao, CodesBothWays) {
  EXPECT_EQ(StrToTipoAmbiente("1"), taProducao);
  EXPECT_EQ(TipoAmbienteToStr(taHomologacao), "2");
  EXPECT_EQ(StrToIndicadorEx(""), tieNenhum);
  EXPECT_EQ(StrToOrigemMercadoria(""), oeVazio);
  EXPECT_EQ(StrToCSTPIS(""), pisVazio);
  EXPECT_EQ(StrToCSTPIS("49"), pis49);
  EXPECT_EQ(CSTPISToStr(pis99), "99");
  EXPECT_EQ(CSTCOFINSToStr(cof75), "75");
  EXPECT_EQ(StrToCSTIBSCBS("515"), cst515);
  EXPECT_EQ(cCredPresToStr(cp13), "13");
  EXPECT_EQ(ModalToStr(mdMultimodal), "06");
  EXPECT_EQ(ModalToDescricao(mdAereo), "AÉREO");
  EXPECT_EQ(UnidMedToDescricao(uUNIDADE), "UND");
  EXPECT_EQ(StrToRegTribISSQN("0"), RTISSNenhum);
  TFiscTipoEmissao te = teNormal;
  EXPECT_TRUE(TryStrToTipoEmissao("9", te));
  EXPECT_EQ(te, teOffLine);
  // "10" begins with the valid code "1" but the whole text has to match, so the read fails and te
  // keeps the value of the call before.
  EXPECT_FALSE(TryStrToTipoEmissao("10", te));
  EXPECT_EQ(te, teOffLine);
  // Every table has one code per value: writing and reading back agree.
  for (int i = 0; i < static_cast<int>(kCSTPISCodes.size()); ++i)
    EXPECT_EQ(StrToCSTPIS(CSTPISToStr(static_cast<TCSTPis>(i))), static_cast<TCSTPis>(i));
  // Casting the row index to the enum works only while the values run from 0 without gaps, one for
  // each row. A new value has to keep that numbering.
  for (int i = 0; i < static_cast<int>(kCSTIBSCBSCodes.size()); ++i)
    EXPECT_EQ(StrToCSTIBSCBS(CSTIBSCBSToStr(static_cast<TCSTIBSCBS>(i))), static_cast<TCSTIBSCBS>(i));
}

// Reading and writing are not mirror images here: "91" is read as cstICMSOutraUF but written as
// "90", and "10part" comes back as "10". Replacing these rows by a round trip, as for the PIS
// codes, would fail.
TEST(Conversao, CstIcmsWritesPlainCstAndReadsGroupNames) {
  struct Caso {
    const char* lido;
    TCSTIcms valor;
    const char* escrito;
  } casos[] = {
      {"91", cstICMSOutraUF, "90"}, {"90", cst90, "90"},     {"10part", cstPart10, "10"},
      {"90part", cstPart90, "90"},  {"41rep", cstRep41, "41"}, {"60rep", cstRep60, "60"},
      {"20part", cstPart20, "20"},  {"SN", cstICMSSN, "SN"},   {"", cstVazio, ""},
      {"IP", cstICMSPrevisto, "IP"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(StrToCSTICMS(c.lido), c.valor) << c.lido;
    EXPECT_EQ(CSTICMSToStr(c.valor), c.escrito) << c.lido;
  }
  // The description of cstPart20 is just its plain code, and the empty value has a word of its own
  // although its code is "".
  EXPECT_EQ(CSTICMSToDescricao(cstPart20), "20");
  EXPECT_EQ(CSTICMSToDescricao(cstVazio), "VAZIO");
  EXPECT_EQ(CSTICMSToDescricao(cst00), "00 - TRIBUTAÇÃO NORMAL DO ICMS");
  EXPECT_EQ(kCSTICMSCodes.size(), 35u);
}

// Several codes share a group: 103, 300 and 400 go to "102", and 203 goes to "202", while 201
// stays alone. The group therefore cannot be turned back into a single code.
TEST(Conversao, CsosnGroups) {
  struct Caso {
    TCSOSNIcms v;
    const char* grupo;
  } casos[] = {{csosnVazio, ""},     {csosn101, "101"}, {csosn102, "102"}, {csosn103, "102"},
               {csosn300, "102"},    {csosn400, "102"}, {csosn201, "201"}, {csosn202, "202"},
               {csosn203, "202"},    {csosn500, "500"}, {csosn900, "900"}};
  for (const auto& c : casos) EXPECT_EQ(CSOSNIcmsToGrupo(c.v), c.grupo);
}

TEST(Conversao, EventCodesAndNames) {
  EXPECT_EQ(kTipoEventoCodes.size(), 99u);
  // Two events share the code 110112, so the text alone does not tell which one was written, and a
  // round trip over all events cannot hold.
  EXPECT_EQ(TipoEventoToStr(teCancSubst), "110112");
  EXPECT_EQ(TipoEventoToStr(teEncerramento), "110112");
  EXPECT_EQ(TipoEventoToStr(teNaoMapeado), "-99999");
  EXPECT_EQ(TipoEventoToStr(teSolicEstornoApropCredPres), "211111");
  // nome is the name from the general function and legado the one from FiscConversao. They agree
  // except where the legacy one is empty, as for teInsucessoEntregaNFe.
  struct Caso {
    TFiscTipoEvento v;
    const char* nome;
    const char* legado;
  } casos[] = {
      {teVinculoPgto, "VinculoPagamento", "VinculoPagamento"},
      {teCancSubst, "CancelamentoPorSubstituicao", "CancelamentoPorSubstituicao"},
      {teautorizadoRedespIntermed, "AutorizadoRedespIntermed", "AutorizadoRedespIntermed"},
      {teNaoMapeado, "NaoMapeado", "NaoMapeado"},
      {teCCe, "CCe", "CCe"},
      {teInsucessoEntregaNFe, "InsucessoEntregaNFe", ""},
      {teSolicApropCredPres, "SolicApropCredPres", "SolicApropCredPres"},
      {teSolicEstornoApropCredPres, "SolicEstornoApropCredPres", ""},
      {teCancVinculoPgto, "CancVinculoPgto", "CancVinculoPgto"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TipoEventoToNome(c.v), c.nome);
    EXPECT_EQ(FiscConversao::TipoEventoToNome(c.v), c.legado);
  }
  int semNome = 0;
  // The bound has to follow the table size asserted at the top of this test; an event added
  // without a legacy name changes the 14 below as well.
  for (int i = 0; i < 99; ++i)
    if (FiscConversao::TipoEventoToNome(static_cast<TFiscTipoEvento>(i)).empty()) ++semNome;
  EXPECT_EQ(semNome, 14);
}

TEST(Conversao, LegacyEmissionAndEnvironmentCodes) {
  EXPECT_EQ(FiscConversao::TipoEmissaoToStr(teOffLine), "9");
  EXPECT_EQ(FiscConversao::TipoEmissaoToStr(teNormal), "1");
  EXPECT_EQ(FiscConversao::TipoAmbienteToStr(taHomologacao), "2");
}

// The expected values show the steps: the text is cut at the first "_", "sch" is put in front
// unless it is there already, and the result is compared without regard to case. So "RESNFE_v1.01"
// becomes "schRESNFE" and finds schresNFe.
TEST(Conversao, SchemaNames) {
  struct Caso {
    const char* texto;
    TSchemaDFe esperado;
  } casos[] = {
      {"resNFe_v1.01.xsd", schresNFe},  {"procEventoNFe_v1.00", schprocEventoNFe},
      {"schprocCTe", schprocCTe},       {"RESNFE_v1.01", schresNFe},
      {"procNFe", schprocNFe},          {"procCTeSimp_v4.00", schprocCTeSimp},
  };
  for (const auto& c : casos) EXPECT_EQ(StrToSchemaDFe(c.texto), c.esperado) << c.texto;
  // The check for a present "sch" does count case: "SCH" is not taken as the prefix, so a second
  // one is added and no name matches.
  EXPECT_EQ(Mensagem([] { StrToSchemaDFe("SCHresNFe_v1"); }), "\"schSCHresNFe\" não é um valor TSchemaDFe válido.");
  // With "_" as the first character nothing is left before the cut, and only the bare prefix
  // reaches the message.
  EXPECT_EQ(Mensagem([] { StrToSchemaDFe("_resNFe"); }), "\"sch\" não é um valor TSchemaDFe válido.");
}

TEST(FiscVariant, ConversionsForTheWriters) {
  EXPECT_EQ(TFiscVariant(1234.5).AsString(), "1234.5");
  EXPECT_EQ(TFiscVariant(5).AsString(), "5");
  EXPECT_EQ(TFiscVariant(true).AsString(), "true");
  EXPECT_EQ(TFiscVariant("12").AsInteger(), 12);
  EXPECT_DOUBLE_EQ(TFiscVariant("1234.5").AsDouble(), 1234.5);
  EXPECT_THROW(TFiscVariant("abc").AsDouble(), EConvertError);
  // Text is not parsed as a date even in ISO form; the conversion raises instead.
  EXPECT_THROW(TFiscVariant("2024-01-01").AsDateTime(), EConvertError);
  EXPECT_TRUE(TFiscVariant("TRUE").AsBoolean());
  EXPECT_THROW(TFiscVariant("1x").AsBoolean(), EConvertError);
  EXPECT_TRUE(TFiscVariant().Vazio());
}
