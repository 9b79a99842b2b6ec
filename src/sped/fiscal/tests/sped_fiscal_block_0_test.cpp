// Block 0 of the EFD ICMS/IPI file, its lists and hooks, and the code tables.
#include "sped/fiscal/tests/sped_fiscal_fixture.h"

namespace quinvo::sped::fiscal {
namespace {

using namespace testing;

TEST_F(SpedFiscalTest, BlockZeroLayoutsByVersionAndPeriod) {
  // The counts are those of the Fields helper, which leaves the register code out: a 0220 with
  // only UNID_CONV and FAT_CONV has 2.
  struct Case {
    V ver;
    Date ini, fin;
    int fields0200, fields0220;
    bool with0221;
  } cases[] = {
      {V::vlVersao114, {2016, 12, 1}, {2016, 12, 31}, 11, 2, false},
      {V::vlVersao116, {2017, 1, 1}, {2017, 1, 31}, 12, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini.year);
    Period(c.ini, c.fin, c.ver);
    std::vector<std::string> msgs;
    AnyVersionForThePeriod(&msgs);
    auto& b = sped_.Bloco_0;
    b.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
    b.Registro0100New()->NOME = "Contador";
    // Both participants are filled with municipality 355030, one with a country and one with none.
    // The lines are expected to carry 9999999 in its place in both cases.
    for (const char* pais : {"05860", ""}) {
      auto* p = b.Registro0150New();
      p->COD_PART = std::string("F") + pais;
      p->NOME = "Fornecedor";
      p->ENDERECO = "Rua A";
      p->COD_PAIS = pais;
      p->COD_MUN = 355030;
    }
    auto* p1 = b.Registro0200New();
    p1->COD_ITEM = "P1";
    p1->COD_BARRA = "789";
    p1->DESCR_ITEM = "Pao";
    p1->COD_GEN = "123";
    // Children are added with no parent named: they go under the last item added, so this
    // conversion and the 0221 after it belong to P1 and must come before P2 is created.
    auto* conv = b.Registro0220New();
    conv->UNID_CONV = "CX";
    conv->FAT_CONV = 12;
    conv->COD_BARRA = "7890";
    auto* atom = b.Registro0221New();
    atom->COD_ITEM_ATOMICO = "P9";
    atom->QTDE_CONTIDA = 2;
    auto* p2 = b.Registro0200New();
    p2->COD_ITEM = "P2";
    // A rate of zero that was assigned is not the same as no rate: P2 writes 0,00 while P1, never
    // given one, writes an empty field.
    p2->ALIQ_ICMS = 0.0;
    // No asset exists yet, so its child is refused with an exception. The same call succeeds
    // below, once a 0300 is there.
    EXPECT_THROW(b.Registro0305New(), Exception);
    auto* bem = b.Registro0300New();
    bem->COD_IND_BEM = "B1";
    b.Registro0305New()->COD_CCUS = "CC";  // no FUNC: the asset goes alone
    // The account nature is tried with one digit and with two: "2" must pass without a message,
    // while "06" is reported as invalid.
    for (const char* nat : {"2", "06"}) {
      auto* a = b.Registro0500New();
      a->COD_NAT_CC = nat;
      a->IND_CTA = "A";
      a->COD_CTA = nat;
    }
    // The pointer given by Registro0200New is still used after many other registers were added,
    // and the change reaches the file.
    p2->COD_GEN = "5";
    // The block is written by an explicit call so that the registers can be looked at between its
    // writing and the end of the file, when they are still the ones filled above.
    sped_.IniciaGeracao();
    sped_.WriteBloco_0();
    // An invalid genre code is reported but neither cut nor changed, while the one-digit "5" of
    // the other item is padded to "05" in the register itself.
    EXPECT_EQ(p1->COD_GEN, "123");
    EXPECT_EQ(p2->COD_GEN, "05");  // the caller's register is normalised
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    std::vector<std::string> l0150, l0200;
    for (const auto& l : lines) {
      if (Code(l) == "0150") l0150.push_back(l);
      if (Code(l) == "0200") l0200.push_back(l);
    }
    ASSERT_EQ(l0150.size(), 2u);
    for (const auto& l : l0150) EXPECT_NE(l.find("||9999999||Rua A|"), std::string::npos) << l;
    ASSERT_EQ(l0200.size(), 2u);
    EXPECT_EQ(Fields(l0200[0]), c.fields0200);
    EXPECT_NE(l0200[0].find("|123|||"), std::string::npos) << l0200[0];  // no rate: an empty field
    EXPECT_NE(l0200[1].find("|0,00|"), std::string::npos) << l0200[1];
    // Both layouts receive the same conversion with a bar code. The older one writes two fields
    // and drops COD_BARRA, the newer one writes three.
    EXPECT_EQ(Fields(Find(lines, "0220")), c.fields0220);
    EXPECT_EQ(!Find(lines, "0221").empty(), c.with0221);
    EXPECT_EQ(Find(lines, "0305"), "");
    // A municipality that was not filled goes out as seven zeros, and the message about the value
    // "0" is expected further down: the writer reports and still writes.
    EXPECT_TRUE(Find(lines, "0100").ends_with("|0000000|"));
    // Messages are matched whole, so a change in wording or accents fails the test.
    auto has = [&](const std::string& m) { return std::find(msgs.begin(), msgs.end(), m) != msgs.end(); };
    EXPECT_TRUE(has("(0-0200) O código do gênero \"123\" digitado é inválido! Produto 789 Pao"));
    EXPECT_TRUE(has("(0-0100) CONTADOR: Contador, o código do município \"0\" digitado é inválido!"));
    EXPECT_TRUE(has("(0-0500) O código da natureza da conta/grupo de contas \"06\" digitado é inválido!"));
    EXPECT_FALSE(has("(0-0500) O código da natureza da conta/grupo de contas \"2\" digitado é inválido!"));
    EXPECT_FALSE(has("(0-0000) ENTIDADE: O CPF \"\" digitado é inválido!"));
  }
}

// Register 0002 is filled in all three cases and written in only one. It needs both an industrial
// establishment and a period from 2020 on: December 2019 fails the date, and the third case fails
// the activity.
TEST_F(SpedFiscalTest, BlockZeroWithoutDataAndTheIndustrialClassification) {
  struct Case {
    Date ini, fin;
    TFiscIndAtiv ativ;
    std::vector<std::string> codes;
  } cases[] = {
      {{2020, 1, 1}, {2020, 1, 31}, TFiscIndAtiv::atIndustrial, {"0000", "0001", "0002", "0990"}},
      {{2019, 12, 1}, {2019, 12, 31}, TFiscIndAtiv::atIndustrial, {"0000", "0001", "0990"}},
      {{2020, 1, 1}, {2020, 1, 31}, TFiscIndAtiv::atOutros, {"0000", "0001", "0990"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.codes.size()));
    Period(c.ini, c.fin, V::vlVersao114);
    std::vector<std::string> msgs;
    AnyVersionForThePeriod(&msgs);
    sped_.Bloco_0.Registro0000New()->IND_ATIV = c.ativ;
    sped_.Bloco_0.Registro0002New()->CLAS_ESTAB_IND = "01";
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    std::vector<std::string> block0;
    // The character after the opening delimiter is the block, so this keeps the records of block 0
    // in file order and leaves out the 9900 lines that name the same registers.
    for (const auto& l : lines)
      if (l[1] == '0') block0.push_back(Code(l));
    EXPECT_EQ(block0, c.codes);
    // The closing record counts itself: with 0002 the block has four records and 0990 says 4,
    // without it 3.
    EXPECT_EQ(Find(lines, "0990"), "|0990|" + std::to_string(c.codes.size()) + "|");
    // Nothing here asks for 0001, yet the block opens with it and marks itself as having no data.
    EXPECT_EQ(Find(lines, "0001"), "|0001|1|");
  }
}

// The length of the text chooses the field searched in the participants: 11 characters look at the
// CPF, the 14 of this CNPJ find the second participant by it, and a short text such as F2 finds
// the code.
TEST(SpedFiscalLookups, BlockZeroListsByTheirKeys) {
  TRegistro0150List parts;
  auto* a = parts.New();
  a->COD_PART = "12345678901";  // a code as long as a CPF
  a->CPF = "98765432100";
  auto* b = parts.New();
  b->COD_PART = "F2";
  b->CNPJ = "11222333000181";
  EXPECT_TRUE(LocalizaRegistro(parts, "98765432100"));
  EXPECT_FALSE(LocalizaRegistro(parts, "12345678901"));  // 11 characters search CPF only
  EXPECT_TRUE(LocalizaRegistro(parts, "11222333000181"));
  EXPECT_TRUE(LocalizaRegistro(parts, "F2"));
  EXPECT_FALSE(LocalizaRegistro(parts, "F3"));

  TRegistro0450List infos;
  for (const char* cod : {"1", "2"}) {
    auto* i = infos.New();
    i->COD_INF = cod;
    i->TXT = std::string("texto ") + cod;
  }
  EXPECT_TRUE(LocalizaRegistro(infos, "2"));
  // With true the search goes by the text and gives back the code of the register that holds it.
  // With false it goes by the code, so the same text finds nothing and the answer is empty.
  EXPECT_EQ(LocalizaRegistro(infos, "texto 2", true), "2");
  EXPECT_EQ(LocalizaRegistro(infos, "texto 2", false), "");
  EXPECT_EQ(LocalizaRegistro(infos, "1", false), "1");
  TRegistro0460List obs;
  obs.New()->COD_OBS = "OB1";
  // The code here is OB1 and the answer is "1", so with false the function does not simply give
  // back the code it was asked for. The 0450 case above cannot show this, because its code is also
  // "1".
  EXPECT_EQ(LocalizaRegistro(obs, "OB1", false), "1");
  EXPECT_FALSE(LocalizaRegistro(obs, "OB2"));
}

// One freight value has three codes, chosen by the date passed: 1 in 2011, 0 in 2015 and 3 in
// 2018. A caller must therefore pass the date of the file and cannot keep the code from another
// period.
TEST(SpedFiscalCodes, Conversions) {
  EXPECT_EQ(IndFrtToStr(TFiscIndFrt::tfProprioPorContaRemetente, Date{2011, 5, 1}), "1");
  EXPECT_EQ(IndFrtToStr(TFiscIndFrt::tfProprioPorContaRemetente, Date{2015, 5, 1}), "0");
  EXPECT_EQ(IndFrtToStr(TFiscIndFrt::tfProprioPorContaRemetente, Date{2018, 1, 1}), "3");
  EXPECT_EQ(IndFrtToStr(TFiscIndFrt::tfNenhum, Date{2018, 1, 1}), "");
  EXPECT_EQ(CodVerToStr(V::vlVersao100), "001");
  EXPECT_EQ(CodVerToStr(V::vlVersao120), "021");
  EXPECT_EQ(TipoItemToStr(TFiscTipoItem::tiOutras), "99");
  EXPECT_EQ(IndPerfilToStr(TFiscIndPerfil::pfNenhum), "");
}

// The code texts that differ from a plain ordinal, and the values outside a
// table, which stop the writer instead of writing a wrong code.
TEST(SpedFiscalCodes, CodeTablesAndValuesOutsideThem) {
  // The left side is computed while the table is built, so a conversion that throws ends the test
  // before the first comparison.
  struct Case {
    std::string got, want;
  } cases[] = {
      {CodVerToStr(V::vlVersao112), "013"},
      {CodSitToStr(TFiscCodSit::sdExtempReducaoValores), "10"},
      {GrupoTensaoToStr(TFiscGrupoTensao::gtNenhum), ""},
      {GrupoTensaoToStr(TFiscGrupoTensao::gtB4b), "14"},
      {IndBeneficioToStr(TFiscIndBeneficio::ibNenhum), ""},
      {IndBeneficioToStr(TFiscIndBeneficio::ibCompoeNaoPrev), "9"},
      {FinEmissaoFaturaEletronicaToStr(TFiscFinEmissaoFaturaEletronica::ffcNaoDefinida), ""},
      {FinEmissaoFaturaEletronicaToStr(TFiscFinEmissaoFaturaEletronica::ffcNormal), "0"},
      {FinEmissaoFaturaEletronicaToStr(TFiscFinEmissaoFaturaEletronica::ffcSubstituicao), "3"},
      {FinalidadeEmissaoDocumentoEletronicoToStr(TFiscFinalidadeEmissaoDocumentoEletronico::fedcNaoDefinida), ""},
      {FinalidadeEmissaoDocumentoEletronicoToStr(TFiscFinalidadeEmissaoDocumentoEletronico::fedcNormalComAjuste), "3"},
      {std::to_string(IndicadorDestinatarioAcessanteToInt(TFiscIndicadorDestinatarioAcessante::iedaNaoContribuinte)),
       "9"},
      {IndicadorDeducaoToStr(TFiscIndicadorDeducao::tidOutros), "9"},
      {IndicadorProcessoToStr(TFiscIndicadorProcesso::tipOutros), "9"},
      {IndicadorObrigacaoToStr(TFiscIndicadorObrigacao::tioISSUniprofissionais), "2"},
      {MovimentoBensToStr(TFiscMovimentoBens::mbcOT), "OT"},
      {CodMotResToStr(0), ""},
      {CodMotResToStr(9), "9"},
      {std::to_string(TpLigacaoToInt(TFiscTpLigacao::tlTrifasico)), "3"},
      {IndOperToStr(TFiscIndOper::tpSaidaPrestacao), "1"},
      {IndEmitToStr(TFiscIndEmit::edTerceiros), "1"},
      {IndicadorFormaPagtoToStr(TFiscIndicadorFormaPagto::fpgPosPago), "1"},
      {TipoFaturamentoDocumentoEletronicoToStr(TFiscTipoFaturamentoDocumentoEletronico::tfdeCofaturamento), "2"},
      {IndTipoOperacaoSTToStr(TFiscIndTipoOperacaoST::toRecusadeRecebimento), "2"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);

  // Runs the conversion and gives back its error text. Only EFiscSPEDFiscalException is caught:
  // another type of exception goes through and fails the test, which also fixes the class that is
  // thrown.
  auto message = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const EFiscSPEDFiscalException& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // The cast builds a value the table does not hold. The texts are compared to the last character,
  // and some end with a full stop while others do not.
  EXPECT_EQ(message([] { IndBeneficioToStr(static_cast<TFiscIndBeneficio>(6)); }),
            "TFiscIndBeneficio com valor inválido");
  EXPECT_EQ(message([] { FinEmissaoFaturaEletronicaToStr(static_cast<TFiscFinEmissaoFaturaEletronica>(4)); }),
            "TFiscFinEmissaoFaturaEletronica com valor inválido");
  EXPECT_EQ(message([] {
              FinalidadeEmissaoDocumentoEletronicoToStr(static_cast<TFiscFinalidadeEmissaoDocumentoEletronico>(4));
            }),
            "TFiscFinalidadeEmissaoDocumentoEletronico com valor inválido.");
  EXPECT_EQ(message([] {
              IndicadorDestinatarioAcessanteToInt(static_cast<TFiscIndicadorDestinatarioAcessante>(3));
            }),
            "TFiscIndicadorDestinatarioAcessante com valor inválido.");
  // This reason code is a plain number with gaps: 0 gives an empty text, 9 is accepted and 7 is
  // refused.
  EXPECT_NE(message([] { CodMotResToStr(7); }), "no error");
}

TEST_F(SpedFiscalTest, BlockZeroHooks) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  AnyVersionForThePeriod();
  auto& b0 = sped_.Bloco_0;
  b0.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
  b0.Registro0150New()->ENDERECO = "Rua A";
  for (const char* code : {"P1", "P2"}) {
    b0.Registro0200New()->COD_ITEM = code;
    b0.Registro0206New()->COD_COMB = std::string("COMB") + code;
  }
  int on0206 = 0;
  // A before hook receives a line of its own, put out ahead of the register. It writes the opening
  // delimiter and leaves the closing one to the writer, hence "|ANTES0200|" in the file.
  sped_.EventsBloco_0.SetOnBeforeWriteRegistro0200([](std::string& l) { l = "|ANTES0200"; });
  sped_.EventsBloco_0.SetOnWriteRegistro0206([&](std::string& l) {
    ++on0206;
    l += "|X";
  });
  std::string original0990;
  // The line is copied before it is replaced, so the test can check the count the writer had
  // worked out as well as the text that reached the file.
  b0.OnWriteRegistro0990 = [&](std::string& l) {
    original0990 = l;
    l = "|0990|99";
  };
  sped_.SaveFileTXT();
  auto lines = Lines();
  auto first0200 = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return Code(l) == "0200"; });
  ASSERT_NE(first0200, lines.end());
  // The step back from the first 0200 stays inside the list because the file opens with 0000.
  EXPECT_EQ(*(first0200 - 1), "|ANTES0200|");
  EXPECT_EQ(on0206, 2);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|0206|COMBP2|X|"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|0990|99|"), lines.end());
  // 0000, 0001, 0005, 0100, 0150, two 0200 with their 0206 and 0990 are
  // counted; the line the before hook added is not.
  EXPECT_EQ(original0990, "|0990|10");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|9900|0206|2|"), lines.end());

  // The handlers outlive the run: the next file hears them on fresh registers.
  auto one_item_file = [&](int month, const std::string& item) {
    // The last day comes from DaysInMonth, which gives 29 for February 2024, so each file covers
    // one whole month.
    Period(Date{2024, month, 1}, Date{2024, month, DaysInMonth(2024, month)});
    AnyVersionForThePeriod();
    b0.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
    b0.Registro0200New()->COD_ITEM = item;
    b0.Registro0206New()->COD_COMB = "COMB" + item;
    sped_.SaveFileTXT();
    return Lines();
  };
  lines = one_item_file(2, "P3");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "|ANTES0200|"), 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|0206|COMBP3|X|"), lines.end());
  // The counter goes on from the first file: two 0206 there and one here.
  EXPECT_EQ(on0206, 3);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "|0990|99|"), 1);

  // The last handler set fires, whether it was set on the component's
  // holder or on the block writer; the holder still gives back its own.
  int holder = 0, writer = 0;
  // The order of these two settings is what is tested. The one on the block writer comes last and
  // replaces the holder's for the writing, so the holder's counter must stay at zero.
  sped_.EventsBloco_0.SetOnWriteRegistro0206([&](std::string&) { ++holder; });
  b0.OnWriteRegistro0206 = [&](std::string&) { ++writer; };
  one_item_file(3, "P4");
  EXPECT_EQ(holder, 0);
  EXPECT_EQ(writer, 1);
  // An empty std::function throws when called, so the test stops here if the holder has lost its
  // handler.
  ASSERT_TRUE(static_cast<bool>(sped_.EventsBloco_0.OnWriteRegistro0206()));
  std::string probe;
  sped_.EventsBloco_0.OnWriteRegistro0206()(probe);
  EXPECT_EQ(holder, 1);
}

// Accented names and descriptions go out whole, each in its own field, in
// the Windows code page; a field of fixed width is cut between characters,
// its last kept one accented.
TEST_F(SpedFiscalTest, AccentedDescriptionsKeepTheirFields) {
  Period({2024, 1, 1}, {2024, 1, 31});
  AnyVersionForThePeriod();
  auto& b = sped_.Bloco_0;
  b.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* part = b.Registro0150New();
  part->COD_PART = "F1";
  part->NOME = "JOÃO DA CONCEIÇÃO";
  part->ENDERECO = "AVENIDA SÃO JOÃO";
  part->BAIRRO = "JARDIM SÃO JOSÉ";
  part->COD_PAIS = "01058";
  part->COD_MUN = 5300108;
  auto* und = b.Registro0190New();
  und->UNID = "PÇ";
  und->DESCR = "PEÇA";
  auto* item = b.Registro0200New();
  item->COD_ITEM = "P1";
  item->DESCR_ITEM = "AÇÚCAR E CAFÉ";
  item->UNID_INV = "PÇ";
  item->COD_GEN = "17";
  sped_.Bloco_1.Registro1001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* r1700 = sped_.Bloco_1.Registro1700New();
  r1700->NUM_DOC_INI = "1";
  r1700->NUM_DOC_FIN = "2";
  // There are 63 characters here for a field that keeps 60, so the cut falls just after the É. In
  // UTF-8 that letter is two bytes, the 60th and 61st, and a cut by bytes would split it.
  r1700->NUM_AUT = std::string(59, 'A') + "ÉÇÃO";
  sped_.SaveFileTXT();
  std::string raw;
  std::vector<std::string> lines = ReadLines(dir_ / "efd.txt", &raw);
  // The file is in Windows-1252 while the literals of this test are UTF-8, so the lines are
  // decoded before they are compared. The raw bytes are kept apart for the last check.
  for (std::string& l : lines) l = codec::Decode(l, codec::CodePage::Win1252);
  ExpectBlock9Consistent(lines);
  const std::string l0150 = Find(lines, "0150"), l0200 = Find(lines, "0200");
  // The 7 is the length of "|01058|", so the piece compared ends with the delimiter after the
  // country code.
  EXPECT_EQ(l0150.substr(0, l0150.find("|01058|") + 7), "|0150|F1|JOÃO DA CONCEIÇÃO|01058|");
  EXPECT_NE(l0150.find("|AVENIDA SÃO JOÃO|||JARDIM SÃO JOSÉ|"), std::string::npos) << l0150;
  EXPECT_EQ(Find(lines, "0190"), "|0190|PÇ|PEÇA|");
  EXPECT_TRUE(l0200.starts_with("|0200|P1|AÇÚCAR E CAFÉ|||PÇ|")) << l0200;
  EXPECT_EQ(Fields(l0200), 12);
  const std::string l1700 = Find(lines, "1700");
  EXPECT_TRUE(l1700.ends_with("|" + std::string(59, 'A') + "É|")) << l1700;
  EXPECT_EQ(Fields(l1700), 7);
  // One byte a character in the file.
  EXPECT_NE(raw.find("|JO\xC3O DA CONCEI\xC7\xC3O|"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::sped::fiscal
