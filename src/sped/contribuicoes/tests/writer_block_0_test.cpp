// Block 0 of the EFD Contribuições file and the code tables.
#include <stdexcept>
#include <typeinfo>
#include <functional>

#include "sped/contribuicoes/tests/writer_fixture.h"

namespace quinvo::sped::contribuicoes {
namespace {

using namespace testing;

// The conversions treat a value they have no code for in two ways, and callers depend on the
// difference: some raise an Exception that names the enumeration, others, such as
// CodigoIdentBemImob with 9, return an empty string.
TEST(Codes, CentralConversions) {
  using V = TFiscCodVer;
  // Two versions can share one layout code: vlVersao101 and vlVersao200 both give 002, so the code
  // alone cannot be turned back into the enumeration value.
  EXPECT_EQ(CodigoCodVer(V::vlVersao101), "002");
  EXPECT_EQ(CodigoCodVer(V::vlVersao200), "002");
  EXPECT_EQ(CodigoCodVer(V::vlVersao320), "006");
  // EXPECT_THROW looks only at the type, so the inner handler checks the text and rethrows for the
  // outer check to see.
  EXPECT_THROW(
      try { CodigoCodVer(static_cast<V>(9)); } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Valor informado inválido para ser convertido em TFiscCodVer");
        throw;
      },
      Exception);
  EXPECT_EQ(CodigoCstPis(TFiscCstPis::stpisValorAliquotaNormal), "01");
  EXPECT_EQ(CodigoCstPis(TFiscCstPis::stpisOutrasOperacoes), "99");
  // The "Nenhum" member is a valid choice with an empty code, not an error, unlike a number
  // outside the enumeration.
  EXPECT_EQ(CodigoCstPis(TFiscCstPis::stpisNenhum), "");
  EXPECT_EQ(CodigoCstCofins(TFiscCstCofins::stcofinsOperAquiPorST), "75");
  EXPECT_EQ(CodigoCstIcms(TFiscCstIcms::sticmsNenhum), "");
  EXPECT_EQ(CodigoCstIcms(TFiscCstIcms::sticmsTributadaIntegralmente), "000");
  EXPECT_EQ(CodigoCstIcms(TFiscCstIcms::sticmsSimplesNacionalTributadaComPermissaoCredito), "101");
  EXPECT_EQ(CodigoCstIpi(TFiscCstIpi::stipiOutrasSaidas), "99");
  EXPECT_EQ(CodigoCstIpi(TFiscCstIpi::stipiVazio), "");
  EXPECT_EQ(CodigoCstPisCofins(TFiscCstPisCofins::stpiscofinsOutrasDespesas), "99");
  EXPECT_EQ(CodigoIndFrt(TFiscIndFrt::tfSemCobrancaFrete), "9");
  EXPECT_EQ(CodigoIndFrt(TFiscIndFrt::tfNenhum), "");
  EXPECT_EQ(CodigoCodSit(TFiscCodSit::sdfInutilizado), "05");
  EXPECT_EQ(CodigoOrigemProcesso(TFiscOrigemProcesso::opOutros), "9");
  // A name without a conversion gives null, so the result has to be tested before it is called.
  EXPECT_EQ(FindConversion("Nada"), nullptr);
  // "no payment" changed its code in July 2012
  Conversion pgto = FindConversion("IndPgto");
  ASSERT_NE(pgto, nullptr);
  // The value goes in as a plain integer and the date beside it picks the code: 2 gives 9 on 1
  // June 2012 and 2 on 1 July 2012, while 3 gives an empty code.
  EXPECT_EQ(pgto(2, {Date{2012, 6, 1}, {}, 0}), "9");
  EXPECT_EQ(pgto(2, {Date{2012, 7, 1}, {}, 0}), "2");
  EXPECT_EQ(pgto(3, {Date{2012, 7, 1}, {}, 0}), "");

  // The other central conversions, with their codes and the raising ones.
  const std::pair<std::string, std::string> codes[] = {
      {CodigoCodSitF(TFiscCodSitF::csfOutros), "99"},
      {CodigoIndTpOperacaoReceita(TFiscIndTpOperacaoReceita::indRepReceitaNaoAuferida), "2"},
      {CodigoIndAJ(TFiscIndAJ::indAjAcressimo), "1"},
      {CodigoCodCont(TFiscCodCont::ccApuradaPorSTManaus), "32"},
      {CodigoIndTipCoop(TFiscIndTipCoop::itcOutras), "99"},
      {CodigoCodAj(TFiscCodAj::codAjIcmsDestDFCompl), "25"},
      {CodigoTabCodAjBaseCalcContrib(TFiscTabCodAjBaseCalcContrib::tcaOutrVlrsSemDecJudicial), "42"},
      {CodigoIndicadorApropAjuste(TFiscIndicadorApropAjuste::iaaRefUnicaCofins), "03"},
      {CodigoIdentBemImob(TFiscIdentBemImob::iocOutros), "99"},
      {CodigoIdentBemImob(static_cast<TFiscIdentBemImob>(9)), ""},
      {CodigoIndUtilBemImob(TFiscIndUtilBemImob::ubiOutros), "9"},
      {CodigoIndNrParc(TFiscIndNrParc::inr6Meses), "5"},
      {CodigoIndOrigCred(TFiscIndOrigCred::opcVazio), ""},
      {CodigoNatBcCred(TFiscNatBcCred::bccVazio), ""},
      {CodigoNatBcCred(TFiscNatBcCred::bccEstoqueAberturaBens), "18"},
  };
  for (const auto& [got, want] : codes) EXPECT_EQ(got, want);
  // Each call casts a number for which the conversion has no code; the message must end with the
  // name of that very enumeration, so a text copied from another conversion would fail.
  const std::pair<std::function<void()>, const char*> raising[] = {
      {[] { CodigoCodSitF(static_cast<TFiscCodSitF>(7)); }, "TFiscCodSitF"},
      {[] { CodigoCodCont(static_cast<TFiscCodCont>(40)); }, "TFiscCodCont"},
      {[] { CodigoIndTipCoop(static_cast<TFiscIndTipCoop>(9)); }, "TFiscIndTipCoop"},
      {[] { CodigoCodAj(static_cast<TFiscCodAj>(20)); }, "TFiscCodAj"},
      {[] { CodigoTabCodAjBaseCalcContrib(static_cast<TFiscTabCodAjBaseCalcContrib>(6)); },
       "TFiscTabCodAjBaseCalcContrib"},
      {[] { CodigoIndicadorApropAjuste(static_cast<TFiscIndicadorApropAjuste>(3)); }, "TFiscIndicadorApropAjuste"},
  };
  for (const auto& [call, word] : raising) {
    try {
      call();
      // Reached only when nothing was thrown. ADD_FAILURE records it and lets the loop go on to
      // the other conversions, where FAIL would leave the test at once.
      ADD_FAILURE() << word;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Valor informado inválido para ser convertido em ") + word);
    }
  }
}

// An append attaches to the last parent held, so the order of the calls shapes the tree. A missing
// 0140 shows in two ways: 0150, 0190, 0200 and 0450 raise an Exception, while 0145, 0205, 0206 and
// 0208 let the list's out_of_range through.
TEST(Block0, ParentsAndParticipantLines) {
  TBloco_0 b;
  const std::pair<const char*, TRegistro0150* (TBloco_0::*)()> none[] = {{"0150", &TBloco_0::Registro0150New}};
  for (const auto& [codigo, fn] : none) {
    try {
      (b.*fn)();
      FAIL() << codigo;
    } catch (const Exception& e) {
      // A catch by reference also takes derived classes; comparing typeid pins the exact class
      // thrown.
      EXPECT_EQ(typeid(e), typeid(Exception)) << "the general exception class";
      EXPECT_EQ(std::string(e.what()), std::string("O registro ") + codigo +
                                           " deve ser filho do registro 0140, e não existe nenhum 0140 pai!");
    }
  }
  EXPECT_THROW(b.Registro0190New(), Exception);
  EXPECT_THROW(b.Registro0200New(), Exception);
  EXPECT_THROW(b.Registro0450New(), Exception);
  // An establishment's own details need it (and the item's details an item
  // under it): without one, the list's index error and nothing created.
  EXPECT_THROW(b.Registro0145New(), std::out_of_range);
  EXPECT_THROW(b.Registro0205New(), std::out_of_range);
  EXPECT_THROW(b.Registro0206New(), std::out_of_range);
  EXPECT_THROW(b.Registro0208New(), std::out_of_range);
  // With a 0140 but still no 0200, the three item details part ways: 0206 and 0208 keep the index
  // error, and 0205 now raises the worded Exception.
  b.Registro0140New();
  EXPECT_THROW(b.Registro0206New(), std::out_of_range);
  EXPECT_THROW(b.Registro0208New(), std::out_of_range);
  try {
    b.Registro0205New();
    FAIL() << "0205";
  } catch (const Exception& e) {
    EXPECT_EQ(typeid(e), typeid(Exception));
    EXPECT_STREQ(e.what(), "O registro 0205 deve ser filho do registro 0200, e não existe nenhum 0200 pai!");
  }
  // Registro0001New hands back the opening register already in use, so the tree can be inspected
  // through it: the refused appends must not have left a 0200 behind.
  EXPECT_TRUE(b.Registro0001New()->Registro0140.Last()->Registro0200.Empty());
  b.Registro0200New();
  EXPECT_NE(b.Registro0205New(), nullptr);
  EXPECT_NE(b.Registro0206New(), nullptr);
}

// The one date is passed as both start and end, which makes the period a single day.
TBloco_0 NewBlock0(const Date& inicio) { return NewBlock<TBloco_0>(inicio, inicio); }

// A participant's municipality is a seven-digit field for Brazil only.
TEST(Block0, ParticipantMunicipalityByCountry) {
  const struct {
    const char* pais;
    int64_t municipio;
    const char* want;
  } cases[] = {{"01058", 3550308, "3550308"}, {"1058", 0, "0000000"}, {"05860", 3550308, ""},
               {"01058", 35503089, "3550308"}, {"01058", 42, "0000042"}};
  // For Brazil, written 01058 or 1058, the code is forced to seven digits: 35503089 keeps its
  // first seven, 42 becomes 0000042 and 0 becomes seven zeros instead of an empty field. Country
  // 05860 leaves the field empty although a code was given.
  for (const auto& c : cases) {
    TBloco_0 b = NewBlock0(Date{2024, 1, 1});
    b.Registro0140New();
    auto* p = b.Registro0150New();
    p->COD_PART = "P";
    p->NOME = "N";
    p->COD_PAIS = c.pais;
    p->COD_MUN = c.municipio;
    b.WriteRegistro0001();
    EXPECT_EQ(Field(LinesOf(b, "0150").at(0), 8), c.want) << c.pais << " " << c.municipio;
  }
}

// The regime line follows the layout version, the incidence and the
// activity; the apportionment detail only follows a non-cumulative regime.
TEST(Block0, RegimeLineByLayoutVersion) {
  using V = TFiscCodVer;
  using I = TFiscCodIncTrib;
  using A = TFiscIndAproCred;
  // The cumulative rows show the layout growing: vlVersao100 still writes the credit method
  // (2|1|1), vlVersao200 empties it (2||1), and vlVersao201 adds a last field. That field holds 1
  // for indAtivComercio and is empty for indAtivoFincanceira, and also empty when the regime is
  // not purely cumulative.
  struct Case {
    V ver;
    I inc;
    A apro;
    TFiscIndAtiv ativ;
    const char* line;
    bool r0111;
  } cases[] = {
      {V::vlVersao320, I::codEscrOpIncNaoCumulativo, A::indMetodoApropriacaoDireta, TFiscIndAtiv::indAtivComercio,
       "|0110|1|1|1||", false},
      {V::vlVersao100, I::codEscrOpIncNaoCumulativo, A::indMetodoApropriacaoDireta, TFiscIndAtiv::indAtivComercio,
       "|0110|1|1|1|", false},
      {V::vlVersao100, I::codEscrOpIncCumulativo, A::indMetodoApropriacaoDireta, TFiscIndAtiv::indAtivComercio,
       "|0110|2|1|1|", false},
      {V::vlVersao200, I::codEscrOpIncCumulativo, A::indMetodoApropriacaoDireta, TFiscIndAtiv::indAtivComercio,
       "|0110|2||1|", false},
      {V::vlVersao201, I::codEscrOpIncCumulativo, A::indMetodoApropriacaoDireta, TFiscIndAtiv::indAtivComercio,
       "|0110|2||1|1|", false},
      {V::vlVersao320, I::codEscrOpIncCumulativo, A::indMetodoApropriacaoDireta, TFiscIndAtiv::indAtivoFincanceira,
       "|0110|2||1||", false},
      {V::vlVersao320, I::codEscrOpIncAmbos, A::indMetodoDeRateioProporcional, TFiscIndAtiv::indAtivComercio,
       "|0110|3|2|1||", true},
      {V::vlVersao320, I::codEscrOpIncCumulativo, A::indMetodoDeRateioProporcional, TFiscIndAtiv::indAtivComercio,
       "|0110|2||1|1|", false},
  };
  for (const auto& k : cases) {
    TBloco_0 b = NewBlock0(Date{2024, 1, 1});
    // Registro0000New and Registro0110New return the same register on a second call, so setting
    // one field per call still fills a single line.
    b.Registro0000New()->COD_VER = k.ver;
    b.Registro0000New()->IND_ATIV = k.ativ;
    b.Registro0110New()->COD_INC_TRIB = k.inc;
    b.Registro0110New()->IND_APRO_CRED = k.apro;
    // A 0111 is given in every case, so where none comes out it was the writer that held it back.
    b.Registro0111New()->REC_BRU_TOTAL = 1234.5;
    b.WriteRegistro0001();
    const auto l0110 = LinesOf(b, "0110");
    ASSERT_EQ(l0110.size(), 1u) << k.line;
    EXPECT_EQ(l0110[0], k.line);
    const auto l0111 = LinesOf(b, "0111");
    EXPECT_EQ(l0111.size(), k.r0111 ? 1u : 0u) << k.line;
    if (k.r0111) EXPECT_EQ(l0111[0], "|0111|0,00|0,00|0,00|0,00|1234,50|");
    // RegistroCount follows the lines written, not the registers held: a 0111 that was held back
    // counts 0.
    EXPECT_EQ(b.RegistroCount("0111"), k.r0111 ? 1 : 0) << k.line;
  }
}

// Partner accounts exist from March 2014 and the revenue split of an
// establishment only before 2025, and only when it names its incidence.
TEST(Block0, PeriodGatesOfPartnerAccountsAndEstablishmentRevenue) {
  struct Case {
    Date inicio;
    const char* cod_inc;
    int n0035;
    int n0145;
  } cases[] = {{Date{2014, 2, 1}, "1", 0, 1},
               {Date{2014, 3, 1}, "1", 1, 1},
               {Date{2024, 12, 1}, "", 1, 0},
               {Date{2025, 1, 1}, "1", 1, 0}};
  // The last two rows lose the 0145 for different reasons: December 2024 has an empty incidence,
  // and January 2025 has an incidence but lies past the period. The first two put 0035 on either
  // side of March 2014.
  for (const auto& k : cases) {
    TBloco_0 b = NewBlock0(k.inicio);
    auto* scp = b.Registro0035New();
    scp->COD_SCP = "123";
    scp->DESC_SCP = "SCP";
    b.Registro0140New()->CNPJ = "11222333000181";
    auto* rec = b.Registro0145New();
    rec->COD_INC_TRIB = k.cod_inc;
    rec->VL_REC_TOT = 10;
    b.WriteRegistro0001();
    EXPECT_EQ(b.RegistroCount("0035"), k.n0035) << k.inicio.year << "-" << k.inicio.month;
    EXPECT_EQ(b.RegistroCount("0145"), k.n0145) << k.inicio.year << "-" << k.inicio.month;
    EXPECT_EQ(LinesOf(b, "0035").size(), static_cast<size_t>(k.n0035));
    EXPECT_EQ(LinesOf(b, "0145").size(), static_cast<size_t>(k.n0145));
    // COD_SCP goes out at the fourteen-digit width of a CNPJ, so 123 is padded with zeros on the
    // left.
    if (k.n0035) EXPECT_EQ(LinesOf(b, "0035")[0], "|0035|00000000000123|SCP||");
    if (k.n0145) EXPECT_EQ(LinesOf(b, "0145")[0], "|0145|1|10,00|0,00|0,00||");
  }
}

TEST(Block0, ReferenceListSearches) {
  TBloco_0 b;
  b.Registro0140New();
  auto* pj = b.Registro0150New();
  pj->COD_PART = "C1";
  pj->CNPJ = "11222333000181";
  auto* pf = b.Registro0150New();
  pf->COD_PART = "52998224725000";  // a code as long as a CNPJ is sought as a CNPJ
  pf->CPF = "52998224725";
  b.Registro0190New()->UNID = "UN";
  b.Registro0200New()->COD_ITEM = "A1";
  b.Registro0400New()->COD_NAT = "VENDA";
  b.Registro0500New()->COD_CTA = "1.1";
  const auto& e = *b.Registro0001().Registro0140.Last();
  const struct {
    std::string value;
    bool found;
  } parts[] = {{"11222333000181", true}, {"52998224725", true}, {"C1", true},
               {"52998224725000", false}, {"00000000000", false}, {"", false}};
  // 52998224725 is found through the CPF, since no COD_PART equals it, and C1 through COD_PART.
  // 52998224725000 is an existing COD_PART and still not found, because its length sends it to the
  // CNPJ. The empty value must not match either, although one participant has no CPF and the other
  // no CNPJ.
  for (const auto& k : parts) EXPECT_EQ(LocalizaRegistro(e.Registro0150, k.value), k.found) << k.value;
  EXPECT_TRUE(LocalizaRegistro(e.Registro0190, "UN"));
  // The comparison is exact: case counts here, and below a mere prefix of an item code is no
  // match.
  EXPECT_FALSE(LocalizaRegistro(e.Registro0190, "un"));
  EXPECT_TRUE(LocalizaRegistro(e.Registro0200, "A1"));
  EXPECT_FALSE(LocalizaRegistro(e.Registro0200, "A"));
  EXPECT_TRUE(LocalizaRegistro(e.Registro0400, "VENDA"));
  // Accounts hang under the opening register, whereas participants, units, items and natures
  // belong to the establishment that e refers to.
  EXPECT_TRUE(LocalizaRegistro(b.Registro0001().Registro0500, "1.1"));
  EXPECT_FALSE(LocalizaRegistro(b.Registro0001().Registro0500, "1.2"));
}

// Follows one establishment with two items from the appends to the closing count, then clears the
// block. Conteudo is checked by position, so a register that starts or stops being written shifts
// every index after it.
TEST(Block0, ItemChildrenAccountsAndRevenueTotals) {
  TBloco_0 b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  b.TrimString = true;
  b.DT_INI = Date{2024, 1, 1};
  b.DT_FIN = Date{2024, 1, 31};
  std::vector<std::string> errors;
  b.OnError = [&](const std::string& m) { errors.push_back(m); };
  EXPECT_THROW(b.Registro0205New(), std::out_of_range);
  b.Registro0140New();
  EXPECT_THROW(b.Registro0208New(), std::out_of_range);  // 0208 without 0200: the list's index error
  b.Registro0200New()->COD_ITEM = "A";
  auto* r0205 = b.Registro0205New();
  r0205->DESCR_ANT_ITEM = "Antigo";
  r0205->DT_INI = Date{2023, 1, 1};  // DT_FIM left zero
  b.Registro0206New()->COD_COMB = "   ";  // blanks only: no 0206; no incidence table: no 0208
  // From here the details go to item B; the 0205 and the blank 0206 above stay with A. That is why
  // the written order is 0200, 0205, 0200, 0206, 0208.
  b.Registro0200New()->COD_ITEM = "B";
  b.Registro0206New()->COD_COMB = "320102001";
  auto* r0208 = b.Registro0208New();
  r0208->COD_TAB = TFiscIndCodIncidencia::codIndTabIII;
  r0208->COD_GRU = "G";
  r0208->MARCA_COM = "M";
  auto* conta = b.Registro0500New();
  conta->DT_ALT = Date{2024, 1, 2};
  conta->COD_NAT_CC = TFiscNaturezaConta::ncgOutras;
  conta->IND_CTA = TFiscIndCTA::indCTAnalitica;
  conta->NIVEL = "5";
  conta->COD_CTA = "1.1";
  conta->NOME_CTA = "Caixa";
  auto* fora = b.Registro0500New();  // values outside the enumerations: reported, still written
  fora->COD_NAT_CC = static_cast<TFiscNaturezaConta>(9);
  fora->IND_CTA = static_cast<TFiscIndCTA>(5);
  auto* ccus = b.Registro0600New();
  ccus->COD_CCUS = "CC1";
  ccus->CCUS = "Centro";
  auto* totais = b.Registro0900New();
  // The totals exist once: a second call returns the same register, so values already set are not
  // lost.
  EXPECT_EQ(b.Registro0900New(), totais);
  totais->REC_TOTAL_BLOCO_A = 100;
  // An assigned zero differs from an unassigned value: this field is written as 0,00, while the
  // other REC_NRB fields stay empty.
  totais->REC_NRB_BLOCO_C = 0.0;
  b.WriteRegistro0001();
  b.WriteRegistro0990();

  std::vector<std::string> codes;
  for (const auto& l : b.Conteudo) codes.push_back(Code(l));
  // 0110 is in the list although the test appends none.
  EXPECT_EQ(codes, (std::vector<std::string>{"0001", "0110", "0140", "0200", "0205", "0200", "0206", "0208", "0500", "0500",
                                             "0600", "0900", "0990"}));
  const auto& c = b.Conteudo;
  EXPECT_EQ(c[4], "|0205|Antigo|01012023|||");
  EXPECT_EQ(c[6], "|0206|320102001|");
  EXPECT_EQ(c[7], "|0208|03|G|M|");
  EXPECT_EQ(c[8], "|0500|02012024|09|A|5|1.1|Caixa|||");
  EXPECT_EQ(c[9], "|0500|||||||||");
  EXPECT_EQ(c[10], "|0600||CC1|Centro|");
  EXPECT_EQ(c[11], "|0900|100,00||0,00|0,00|0,00||0,00||0,00||0,00||0,00||");
  // The closing line counts itself: twelve lines before it give 13.
  EXPECT_EQ(c[12], "|0990|13|");
  // The quotes in both messages are empty because 9 and 5 have no code to show. The same empty
  // codes leave the account's fields blank in c[9].
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "(0-0500) O código da natureza da conta/grupo de contas \"\" digitado é inválido!",
                        "(0-0500) O indicador \"\" do tipo de conta, deve ser informado  S ou A!"}));
  const std::pair<const char*, int> counts[] = {{"0200", 2}, {"0205", 1}, {"0206", 1}, {"0208", 1},
                                                {"0500", 2}, {"0600", 1}, {"0900", 1}};
  for (const auto& [code, n] : counts) EXPECT_EQ(b.RegistroCount(code), n) << code;

  b.LimpaRegistros();
  // The pointer has to be null again, so that the next Registro0900New starts from fresh totals;
  // the counters restart as well.
  EXPECT_EQ(b.Registro0001().Registro0900, nullptr);
  EXPECT_EQ(b.RegistroCount("0900"), 0);
}

// The revenue totals carry two decimals of their own, whatever the file's
// amount mask, and a non-taxed revenue held as text is read as its number.
TEST(Block0, RevenueTotalsByTheirOwnDecimals) {
  auto b = NewBlock<TBloco_0>(Date{2024, 1, 1}, Date{2024, 1, 31});
  // This mask groups thousands, so 1234.5 would go out with a separator if the totals used it; the
  // expected 1234,50 has none.
  b.CurMascara = "#,##0.00";
  auto* totais = b.Registro0900New();
  totais->REC_TOTAL_BLOCO_C = 1234.5;
  totais->REC_NRB_BLOCO_C = std::string("12,5");
  totais->REC_TOTAL_PERIODO = 1234.567;
  b.WriteRegistro0001();
  // 1234.567 is rounded to 1234,57, and the text 12,5 is read with its decimal comma and completed
  // to 12,50.
  EXPECT_EQ(LinesOf(b, "0900").at(0), "|0900|0,00||1234,50|12,50|0,00||0,00||0,00||0,00||1234,57||");
}

}  // namespace
}  // namespace quinvo::sped::contribuicoes
