// Block C of the EFD ICMS/IPI file: invoices, their children, consumer
// documents, fiscal printers and utility bills.
#include "sped/fiscal/tests/sped_fiscal_fixture.h"

namespace quinvo::sped::fiscal {
namespace {

using namespace testing;

TEST_F(SpedFiscalTest, BlockCDocumentsAndCancelledOnes) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  sped_.Bloco_C.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
  // The last argument is the number of items the document gets, so this one has a C170 and the
  // cancelled one below has none.
  AddDocument(sped_, "122", 1);
  auto* c = AddDocument(sped_, "123", 0);
  c->COD_SIT = TFiscCodSit::sdCancelado;
  c->VL_DOC = c->VL_MERC = 0;
  // RegistroC001New gives back the opening register already there, so it also serves to reach the
  // documents filled so far. The cancelled one is the last of them, and its C190 goes away so that
  // it is written alone.
  sped_.Bloco_C.RegistroC001New()->RegistroC100.Last()->RegistroC190.Clear();
  sped_.SaveFileTXT();
  auto lines = Lines();
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("|C100|1|0|C1|55|00|1|122|" + ValidKey("55", 1, 122) + "|10012024|10012024|10,00|0|"
                  "0,00|0,00|10,00|3|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|||||"));
  // Cancelled: no dates, payment or freight, amounts empty when zero.
  EXPECT_TRUE(has("|C100|1|0|C1|55|02|1|123|" + ValidKey("55", 1, 123) + "|||||||||||||||||||||"));
  // This one line shows the decimals of each kind of field: five in the quantity, four in a rate
  // given as 1,6500 and two in the amounts.
  EXPECT_TRUE(has("|C170|1|P1||1,00000|UN|10,00|0,00|0|000|5102||0,00|0,00|0,00|0,00|0,00|0,00|0|||0,00|0,00|0,00"
                  "|||1,6500||||||||||||"));
  ExpectBlock9Consistent(lines);
}

// An item without an IPI period writes IND_APUR as a single blank, which the
// writer's trimming turns into an empty field.
TEST_F(SpedFiscalTest, BlockCItemWithoutIpiPeriod) {
  // Both runs fill the same document and differ only in trimming, so the blank in the one and the
  // empty field in the other come from that setting.
  for (const bool trim : {false, true}) {
    SCOPED_TRACE(trim);
    Period(Date{2024, 1, 1}, Date{2024, 1, 31});
    sped_.SetTrimString(trim);
    sped_.Bloco_C.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
    AddDocument(sped_, "122", 1);
    sped_.Bloco_C.RegistroC001New()->RegistroC100.Last()->RegistroC170.Last()->IND_APUR = TFiscApuracaoIPI::iaNenhum;
    sped_.SaveFileTXT();
    const std::string c170 = Find(Lines(), "C170");
    std::vector<std::string> campos;
    // Splits at each delimiter. The line opens with one, so campos[0] is empty, campos[1] is the
    // register code and an index equals the field number counted from the code.
    for (size_t i = 0, j; (j = c170.find('|', i)) != std::string::npos; i = j + 1) campos.push_back(c170.substr(i, j - i));
    // Stops the test when the line is too short, before indexes 18 and 19 are read.
    ASSERT_GT(campos.size(), 19u) << c170;
    EXPECT_EQ(campos[18], "0,00") << c170;  // VL_ICMS_ST
    EXPECT_EQ(campos[19], trim ? "" : " ") << c170;
  }
}

TEST_F(SpedFiscalTest, BlockCInSlices) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  // Generation is begun by hand because block C is written in parts before SaveFileTXT is called.
  sped_.IniciaGeracao();
  sped_.Bloco_C.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
  AddDocument(sped_, "1", 2);
  // With false the block stays open: the slice is written and no C990 follows. What it wrote does
  // not come again with the next one, as the count of two C100 below shows.
  sped_.WriteBloco_C(false);
  sped_.Bloco_C.RegistroC400New()->ECF_FAB = "BE0001";
  sped_.Bloco_C.RegistroC405New()->CRZ = 1;
  AddDocument(sped_, "2", 3);
  sped_.WriteBloco_C(false);
  sped_.Bloco_C.RegistroC400New()->ECF_FAB = "BE0001";  // the same printer, written again with its new day
  sped_.Bloco_C.RegistroC405New()->CRZ = 2;
  // True closes the block with its C990. SaveFileTXT then completes the file and must not close it
  // a second time, hence the single C990.
  sped_.WriteBloco_C(true);
  sped_.SaveFileTXT();
  auto lines = Lines();
  std::map<std::string, int> codes;
  for (const auto& l : lines) ++codes[Code(l)];
  EXPECT_EQ(codes["C001"], 1);
  EXPECT_EQ(codes["C990"], 1);
  EXPECT_EQ(codes["C100"], 2);
  EXPECT_EQ(codes["C170"], 5);
  EXPECT_EQ(codes["C400"], 2);
  EXPECT_EQ(codes["C405"], 2);
  // The closing count runs over the three slices and not just the last: 1 C001, 2 C100, 5 C170, 2
  // C190, 2 C400, 2 C405 and the C990 itself make 15.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|C990|15|"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|9900|C170|5|"), lines.end());
  ExpectBlock9Consistent(lines);
}

// The same children are filled in every case, so a different field count or a missing register
// comes from the version, the period or the state of the file.
TEST_F(SpedFiscalTest, BlockCDocumentChildrenByLayout) {
  struct Case {
    V ver;
    Date ini;
    const char* uf;
    int c170, c176, c177, c113;  // fields, -1 absent
    bool c191;
  } cases[] = {
      {V::vlVersao111, {2016, 1, 1}, "PE", 36, 8, 2, 9, false},
      {V::vlVersao112, {2018, 1, 1}, "PE", 37, 26, 1, 9, true},
      {V::vlVersao109, {2018, 1, 1}, "SP", 36, 25, -1, 8, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CodVerToStr(c.ver));
    std::vector<std::string> msgs;
    sped_.SetOnError([&](const std::string& m) { msgs.push_back(m); });
    Date fin = c.ini;
    // The periods all begin in January, so day 31 is valid in each.
    fin.day = 31;
    Period(c.ini, fin, c.ver);
    sped_.Bloco_0.Registro0000New()->UF = c.uf;
    auto& b = sped_.Bloco_C;
    b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
    // The helper builds a document of model 55 going out; the next lines turn it into an entry of
    // model 65. The children added after it attach to it because it is the last document.
    auto* doc = AddDocument(sped_, "10", 1);
    doc->COD_MOD = "65";
    doc->IND_OPER = TFiscIndOper::tpEntradaAquisicao;
    // An unknown state and a C130 on an entry are both filled on purpose. Each is reported through
    // the error handler, and the file is still written.
    b.RegistroC105New()->UF = "XX";
    b.RegistroC110New()->COD_INF = "1";
    b.RegistroC113New()->CHV_DOCe = "K";
    b.RegistroC130New();
    b.RegistroC176New()->COD_MOT_RES = 9;
    b.RegistroC177New();
    b.RegistroC191New();
    b.RegistroC195New();
    b.RegistroC197New();
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    // An absent register gives -1, which keeps it apart from one that is present with few fields
    // and matches the table above.
    auto fields = [&](const char* code) { auto l = Find(lines, code); return l.empty() ? -1 : Fields(l); };
    EXPECT_EQ(fields("C170"), c.c170);
    EXPECT_EQ(fields("C176"), c.c176);
    EXPECT_EQ(fields("C177"), c.c177);
    EXPECT_EQ(fields("C113"), c.c113);
    EXPECT_EQ(!Find(lines, "C191").empty(), c.c191);
    // A consumer receipt writes its substitution and IPI amounts empty when zero.
    EXPECT_NE(Find(lines, "C100").find("|0,00|0,00||||||||"), std::string::npos) << Find(lines, "C100");
    // The layout with 8 fields ends before COD_MOT_RES, so the 9 can only be looked for in the
    // longer ones.
    if (c.c176 > 8) EXPECT_NE(Find(lines, "C176").find("||9|"), std::string::npos);
    EXPECT_NE(std::find(msgs.begin(), msgs.end(), "(C-C105) UF DESTINO: A UF \"XX\" informada é inválida!"), msgs.end());
    EXPECT_NE(std::find(msgs.begin(), msgs.end(),
                        "O RegistroC130, não deve ser gerado em movimentações de entrada, no PerfilA e no PerfilB, "
                        "conforme ATO COTEPE 09/08"),
              msgs.end());
  }
  // After the last file was saved no document is left to hold a child. C110 answers with the
  // component's own exception and C101 with the index error of the empty list.
  EXPECT_THROW(sped_.Bloco_C.RegistroC110New(), EFiscSPEDFiscalException);
  EXPECT_THROW(sped_.Bloco_C.RegistroC101New(), std::out_of_range);
}

TEST_F(SpedFiscalTest, BlockCCheckSkipsDocumentsAndHooksRewriteLines) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  AnyVersionForThePeriod();
  auto& b = sped_.Bloco_C;
  b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
  for (const char* n : {"1", "2", "3"}) {
    AddDocument(sped_, n, 1);
    b.RegistroC120New()->NUM_DOC__IMP = std::string("DI") + n;
  }
  // A skipped document takes its children along: neither its C120, its C170 nor its C190 enters
  // the counts below.
  sped_.ChecksBloco_C.OnCheckRegistroC100 = [](const TRegistroC100& r, bool& skip) { skip = r.NUM_DOC == "2"; };
  // Emptying the line keeps it out of the file, but the register was already counted. The totals
  // in C990 and 9900 therefore include two C120 that are not among the lines.
  sped_.EventsBloco_C.OnWriteRegistroC120 = [](std::string& l) { l.clear(); };
  // The hook puts one line ahead of the items of a document, so two written documents with one
  // item each give two "|ITENS|".
  sped_.EventsBloco_C.OnBeforeWriteRegistroC170 = [](std::string& l) { l = "|ITENS"; };
  sped_.SaveFileTXT();
  auto lines = Lines();
  auto blk = Block(lines, 'C');
  std::vector<std::string> docs;
  // The first 23 characters end right after the document number, enough to tell which documents
  // were written.
  for (const auto& l : blk)
    if (Code(l) == "C100") docs.push_back(l.substr(0, 23));
  EXPECT_EQ(docs, (std::vector<std::string>{"|C100|1|0|C1|55|00|1|1|", "|C100|1|0|C1|55|00|1|3|"}));
  EXPECT_EQ(std::count_if(blk.begin(), blk.end(), [](const std::string& l) { return Code(l) == "C120"; }), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "|ITENS|"), 2);
  // C001, two documents each with C120 (counted, not written), C170 and C190, C990.
  EXPECT_EQ(blk.back(), "|C990|10|");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|9900|C100|2|"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|9900|C120|2|"), lines.end());
}

TEST_F(SpedFiscalTest, BlockCCFeAndConsolidations) {
  // The two versions stand on either side of the layout that brings in C855 and C857. The rest of
  // the block must come out the same in both.
  for (V ver : {V::vlVersao115, V::vlVersao116}) {
    SCOPED_TRACE(CodVerToStr(ver));
    Period(Date{2024, 1, 1}, Date{2024, 1, 31}, ver);
    AnyVersionForThePeriod();
    auto& b = sped_.Bloco_C;
    b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
    auto* regular = b.RegistroC800New();
    regular->COD_MOD = "59";
    // Seven digits go into a field that keeps six, so the file shows 123456; the five digits of
    // NR_SAT are padded on the left to nine.
    regular->NUM_CFE = "1234567";
    regular->NR_SAT = "12345";
    regular->DT_DOC = Date{2024, 1, 5};
    regular->VL_COFINS = 0.0;  // zero prints, unassigned VL_PIS is empty
    b.RegistroC810New()->NUM_ITEM = "1";  // its C815 left unfilled
    b.RegistroC850New();
    b.RegistroC855New();
    b.RegistroC857New();
    auto* cancelled = b.RegistroC800New();
    cancelled->COD_MOD = "59";
    cancelled->COD_SIT = TFiscCodSit::sdCancelado;
    // The amount is filled so that its absence from the line proves the writer clears it for a
    // cancelled receipt.
    cancelled->VL_PIS = 1.5;
    auto* c860 = b.RegistroC860New();
    // No call above adds a C880, yet one is expected under this C870, as a C815 is under the C810:
    // each is written even when nothing was filled in it.
    c860->COD_MOD = "59";
    c860->RegistroC870.New()->COD_ITEM = "P1";
    b.RegistroC700New()->NRO_ORD_INI = 7;
    b.RegistroC790New();
    b.registroC791New()->UF = "GO";
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    auto blk = Block(lines, 'C');
    std::vector<std::string> c800;
    for (const auto& l : blk)
      if (Code(l) == "C800") c800.push_back(l);
    ASSERT_EQ(c800.size(), 2u);
    EXPECT_EQ(c800[0], "|C800|59|00|123456|05012024|0,00||0,00||000012345||0,00|0,00|0,00|0,00|||");
    EXPECT_EQ(c800[1], "|C800|59|02|000000||||||000000000||||||||") << "no date, PIS 1,50 cleared, amounts empty";
    EXPECT_EQ(Find(lines, "C815"), "|C815||0,00||0,00|" + std::string(9, '|'));
    // The two lines must be equal apart from the code, so the second is derived from the first by
    // replacing the four characters after the delimiter.
    EXPECT_EQ(Find(lines, "C880"), Find(lines, "C815").replace(1, 4, "C880"));
    EXPECT_EQ(Find(lines, "C700").substr(0, 29), "|C700|00|0000|000000007|00000");
    EXPECT_EQ(Find(lines, "C791"), "|C791|GO|0,00|0,00|");
    EXPECT_EQ(Find(lines, "C855").empty(), ver == V::vlVersao115);
    EXPECT_EQ(Find(lines, "C857").empty(), ver == V::vlVersao115);
  }
}

TEST_F(SpedFiscalTest, BlockCConsumerInvoicesAndFiscalPrinters) {
  // Each case fixes a profile, a state and a year, and with them the full list of messages in the
  // order they are heard. The second lies in 2014 and in Bahia, which adds the message about C425.
  struct Case {
    Date ini, fin;
    TFiscIndPerfil perfil;
    std::string uf, c405, c460;
    std::vector<std::string> msgs;
  } cases[] = {
      {{2013, 9, 1}, {2013, 9, 30}, TFiscIndPerfil::pfPerfilA, "SP", "|C405|05092013|001|000012|000123|0,00|0,00|",
       "|C460|2D|00|123456|05092013|10,00|||52998224725||",
       {"O RegistroC300, não deve ser gerado em movimentações de saída, no PerfilA, conforme ATO COTEPE 09/08",
        "O RegistroC310, não deve ser gerado em movimentações de saída, no PerfilA, conforme ATO COTEPE 09/08",
        "O RegistroC320, não deve ser gerado em movimentações de saída, no PerfilA, conforme ATO COTEPE 09/08",
        "O RegistroC321, não deve ser gerado em movimentações de saída, no PerfilA, conforme ATO COTEPE 09/08",
        "O RegistroC425, não é obrigatório no PerfilA.",
        "(C-C425) ITENS: O código do item \"X9\" não existe no registro 0200!"}},
      {{2014, 1, 1}, {2014, 1, 31}, TFiscIndPerfil::pfPerfilB, "BA",
       "|C405|05012014|001|000012|000000123|0,00|0,00|", "|C460|2D|00|123456789|05012014|10,00|||52998224725||",
       {"O RegistroC350, não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08",
        "O RegistroC370, não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08",
        "O RegistroC390, não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08",
        "(C-C425) ITENS: O código do item \"X9\" não existe no registro 0200!",
        "O RegistroC460, não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08",
        "O RegistroC470, não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08",
        "O RegistroC465, não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08",
        "A partir de 01/01/2014, os contribuintes situados na Bahia obrigados a este registro devem apresentar o "
        "registro C425."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini.year);
    Period(c.ini, c.fin, V::vlVersao106);
    std::vector<std::string> msgs;
    sped_.SetOnError([&](const std::string& m) {
      // Messages about the version and about block 0 are dropped, because this test declares
      // version 106 for both periods and fills only part of block 0.
      if (m.find(", campo COD_VER: ") == std::string::npos && !m.starts_with("(0-")) msgs.push_back(m);  // block 0 is left incomplete here
    });
    auto* r0 = sped_.Bloco_0.Registro0000New();
    r0->IND_PERFIL = c.perfil;
    r0->UF = c.uf;
    sped_.Bloco_0.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
    sped_.Bloco_0.Registro0200New()->COD_ITEM = "P1";
    auto& b = sped_.Bloco_C;
    b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
    auto day = Date{c.ini.year, c.ini.month, 5};
    for (int i = 0; i < 2; ++i) {  // two summaries: the profile messages come once a list
      auto* c300 = b.RegistroC300New();
      c300->COD_MOD = "2";
      c300->DT_DOC = day;
      // The second summary stays without children, so a register such as C310 appears once while
      // C300 appears twice.
      if (i == 1) continue;
      b.RegistroC310New()->NUM_DOC_CANC = "9";
      b.RegistroC320New()->CST_ICMS = "0";
      auto* c321 = b.RegistroC321New();
      c321->COD_ITEM = "P1";
      c321->QTD = 1.5;
      b.RegistroC330New()->VL_UNIT_ICMS_ST_CONV_REST = 0.0;
    }
    b.RegistroC350New()->NUM_DOC = "7";
    b.RegistroC370New()->NUM_ITEM = "1";
    b.RegistroC380New()->CFOP = "5102";
    b.RegistroC390New()->CFOP = "5102";
    auto* ecf = b.RegistroC400New();
    ecf->COD_MOD = "2D";
    ecf->ECF_FAB = "BE0001";
    auto* z = b.RegistroC405New();
    z->DT_DOC = day;
    z->CRO = 1;
    z->CRZ = 12;
    // The width of this number depends on the period: 123 is written as 000123 in 2013 and as
    // 000000123 in 2014. The receipt number below follows the same change by being cut to six
    // digits and then to nine.
    z->NUM_COO_FIN = 123;
    b.RegistroC410New();
    b.RegistroC420New()->COD_TOT_PAR = "T18,00";
    b.RegistroC425New()->COD_ITEM = "P1";
    // Item X9 has no 0200, which gives the message about the missing code. P1 was registered above
    // and gives none.
    b.RegistroC425New()->COD_ITEM = "X9";
    b.RegistroC430New();
    auto* cupom = b.RegistroC460New();
    cupom->COD_MOD = "2D";
    cupom->NUM_DOC = "12345678901";
    cupom->DT_DOC = day;
    cupom->VL_DOC = 10;
    cupom->CPF_CNPJ = "52998224725";
    b.RegistroC465New()->CHV_CFE = "CFE1";  // references are filled first, written after the items
    b.registroC470New()->COD_ITEM = "P1";
    b.registroC480New()->CFOP = "5102";
    b.RegistroC490New()->CST_ICMS = "60";
    b.RegistroC495New()->COD_ITEM = "P1";
    // The printer is found only by its exact serial number: another case or a missing last
    // character finds nothing.
    EXPECT_TRUE(LocalizaRegistro(b.RegistroC001New()->RegistroC400, "BE0001"));
    EXPECT_FALSE(LocalizaRegistro(b.RegistroC001New()->RegistroC400, "be0001"));
    EXPECT_FALSE(LocalizaRegistro(b.RegistroC001New()->RegistroC400, "BE000"));
    int c460_lines = 0;
    // The handler refers to a counter that lives for one turn of the loop, so it is taken off at
    // the end of the turn.
    sped_.EventsBloco_C.OnWriteRegistroC460 = [&](std::string&) { ++c460_lines; };
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    // The whole list is compared, so the order of the messages and the number of times each comes
    // are part of the rule.
    EXPECT_EQ(msgs, c.msgs);
    EXPECT_EQ(c460_lines, 1);
    EXPECT_EQ(Codes(lines, 'C'),
              (std::vector<std::string>{"C001", "C300", "C310", "C320", "C321", "C330", "C300", "C350", "C370", "C380",
                                        "C390", "C400", "C405", "C410", "C420", "C425", "C425", "C430", "C460", "C470",
                                        "C480", "C465", "C490", "C495", "C990"}));
    EXPECT_EQ(Find(lines, "C405"), c.c405);
    EXPECT_EQ(Find(lines, "C460"), c.c460);
    EXPECT_EQ(Find(lines, "C321"), "|C321|P1|1,500||0,00|0,00|0,00|0,00|0,00|0,00|");
    EXPECT_EQ(Find(lines, "C330"), "|C330||0,00||0,00|0,00|0,00|0,00|0,00|0,00|0,000000||||");
    // An item number of one digit is padded to three, and the quantity that was never set goes out
    // as zero with three decimals.
    EXPECT_EQ(Find(lines, "C370"), "|C370|001||0,000||0,00|0,00|");
    EXPECT_EQ(Find(lines, "C420"), "|C420|T18,00|0,00|||") << "NR_TOT 0 is empty";
    // The CST given as 60 becomes 060 and the CFOP that was not filled becomes 0000.
    EXPECT_EQ(Find(lines, "C490"), "|C490|060|0000|0,00|0,00|0,00|0,00||");
    sped_.EventsBloco_C.OnWriteRegistroC460 = nullptr;
  }
}

TEST_F(SpedFiscalTest, BlockCConsumerParentRules) {
  auto& b = sped_.Bloco_C;
  // Gives back the text of the exception, or an empty text when the call went through, so a New
  // that is wrongly accepted also fails the comparison.
  auto raises = [](const std::function<void()>& f) -> std::string {
    try {
      f();
    } catch (const Exception& e) {
      return e.what();
    }
    return "";
  };
  // The consumer registers look for their parents from the top down and name the first level that
  // is missing. The test adds one level at a time, and the message for C330 moves from C300 to
  // C320 and then to C321.
  EXPECT_EQ(raises([&] { b.RegistroC310New(); }),
            "O registro C310 deve ser filho do registro C300, e não existe nenhum C300 pai!");
  EXPECT_EQ(raises([&] { b.RegistroC321New(); }),
            "O registro C321 deve ser filho de um registro C320 filho de um registro C300, e não existe nenhum C300 "
            "pai!");
  EXPECT_EQ(raises([&] { b.RegistroC330New(); }),
            "O registro C330 deve ser filho de um registro C321 filho de um registro C320 filho de um registro C300, e "
            "não existe nenhum C300 pai!");
  b.RegistroC300New();
  EXPECT_EQ(raises([&] { b.RegistroC321New(); }),
            "O registro C321 deve ser filho do registro C320, e não existe nenhum C320 pai!");
  EXPECT_EQ(raises([&] { b.RegistroC330New(); }),
            "O registro C330 deve ser filho do registro C321 filho de um registro C320, e não existe nenhum C320 pai!");
  b.RegistroC320New();
  EXPECT_EQ(raises([&] { b.RegistroC330New(); }),
            "O registro C330 deve ser filho do registro C321, e não existe nenhum C321 pai!");
  // The fiscal-printer, utility and CF-e registers do not check their
  // parents: an empty level is the list's own index error.
  EXPECT_THROW(b.registroC480New(), std::out_of_range);
  EXPECT_THROW(b.RegistroC370New(), std::out_of_range);
  EXPECT_THROW(b.RegistroC591New(), std::out_of_range);
  EXPECT_THROW(b.RegistroC857New(), std::out_of_range);
  EXPECT_THROW(b.RegistroC171New(), std::out_of_range);
  // The check for the parent of C330 must not leave a half-made C321 behind, so the list is still
  // empty after the refusals.
  EXPECT_EQ(b.RegistroC001New()->RegistroC300.Last()->RegistroC320.Last()->RegistroC321.Count(), 0u)
      << "a refused New adds nothing";
}

TEST_F(SpedFiscalTest, BlockCUtilityBills) {
  using G = TFiscGrupoTensao;
  // The counts leave the register code out, while Field numbers it 1. A line of 39 fields
  // therefore has its last one at number 40.
  struct Case {
    V ver;
    int fields;
  } layouts[] = {{V::vlVersao112, 26}, {V::vlVersao113, 32}, {V::vlVersao115, 39}};
  for (const auto& l : layouts) {
    SCOPED_TRACE(CodVerToStr(l.ver));
    Period(Date{2024, 1, 1}, Date{2024, 1, 31}, l.ver);
    std::vector<std::string> msgs;
    AnyVersionForThePeriod(&msgs);
    auto& b = sped_.Bloco_C;
    b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
    // Models 06 and 29 have different lists of consumption codes: 09 is refused for the first and
    // 10 for the second, while 21 passes for 29. Model 66 raises no message with 99, and model 55
    // is refused for the model itself.
    struct Bill {
      std::string mod, cons;
      TFiscIndOper oper;
      bool bad_cons;
    } bills[] = {
        {"06", "09", TFiscIndOper::tpSaidaPrestacao, true},   {"29", "10", TFiscIndOper::tpEntradaAquisicao, true},
        {"29", "21", TFiscIndOper::tpSaidaPrestacao, false},  {"66", "99", TFiscIndOper::tpSaidaPrestacao, false},
        {"55", "01", TFiscIndOper::tpSaidaPrestacao, false},
    };
    for (const auto& bill : bills) {
      auto* r = b.RegistroC500New();
      r->IND_OPER = bill.oper;
      r->COD_MOD = bill.mod;
      r->COD_CONS = bill.cons;
      r->IND_DEST = TFiscIndicadorDestinatarioAcessante::iedaNaoContribuinte;
      r->FIN_DOCe = TFiscFinalidadeEmissaoDocumentoEletronico::fedcSubstituicao;
      // Connection type and voltage group are given only to the bill of model 06, so the first
      // line shows both codes and the second must show both fields empty.
      r->COD_GRUPO_TENSAO = bill.mod == "06" ? G::gtB2Rural : G::gtNenhum;
      r->TP_LIGACAO = bill.mod == "06" ? TFiscTpLigacao::tlTrifasico : TFiscTpLigacao::tlNenhum;
      // Assigning zero is enough for the field to be printed. The other bills never assign it and
      // must keep it empty.
      if (bill.mod == "66") r->ENER_INJET = 0.0;
    }
    int before = 0, after = 0;
    sped_.EventsBloco_C.OnBeforeWriteRegistroC510 = [&](std::string&) { ++before; };
    sped_.EventsBloco_C.OnAfterWriteRegistroC510 = [&](std::string&) { ++after; };
    // The bills are all in place by now, so this item and the registers down to C597 belong to the
    // last one, that of model 55.
    b.RegistroC510New()->CST_ICMS = "0";
    b.RegistroC590New();
    b.RegistroC591New()->VL_FCP_OP = 1;
    b.RegistroC595New();
    b.RegistroC597New();
    auto* c600 = b.RegistroC600New();
    c600->COD_MUN = "1234";
    c600->SER = "A";
    b.RegistroC601New();
    b.RegistroC610New()->QTD = 2.5;
    b.RegistroC690New();
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    auto c500 = All(lines, "C500");
    ASSERT_EQ(c500.size(), 5u);
    for (const auto& line : c500) EXPECT_EQ(Fields(line), l.fields) << line;
    const std::string cons_msg =
        "Registro C500 : Se o modelo for 06 (energia elétrica) ou 28 (gás canalizado), os valores válidos são \"[01, "
        "02, 03, 04, 05, 06, 07, 08]\". Se o modelo for 29 (água canalizada), o valor deve constar da Tabela 4.4.2 do "
        "Ato COTEPE/ICMS nº 09, de 18 de abril de 2008. !";
    // The consumption message comes twice, for the first two bills, and the one about the model
    // once. The profile messages for C600 and its children follow, and the registers are written
    // all the same.
    EXPECT_EQ(msgs, (std::vector<std::string>{
                        cons_msg, cons_msg,
                        "Registro C500 : O código do modelo \"55\" não está na lista de valores válidos \"[06, 28, "
                        "29, 66, 76]\" !",
                        "O RegistroC600, não deve ser gerado em movimentações de entrada nem saída, no PerfilA , "
                        "conforme ATO COTEPE 09/08",
                        "O RegistroC601, não deve ser gerado em movimentações de entrada nem saída, no PerfilA , "
                        "conforme ATO COTEPE 09/08",
                        "O RegistroC610, não deve ser gerado em movimentações de entrada nem saída, no PerfilA , "
                        "conforme ATO COTEPE 09/08",
                        "O RegistroC690, não deve ser gerado em movimentações de entrada nem saída, no PerfilA , "
                        "conforme ATO COTEPE 09/08"}));
    // Only the last bill has an item, yet the hooks run for all five: they surround the list of
    // items of a bill and not each single item.
    EXPECT_EQ(before, 5) << "once a bill, with or without items";
    EXPECT_EQ(after, 5);
    const std::string head = "|C500|1|0||06|00|||09|000000000|||0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00||||3|10";
    EXPECT_EQ(c500[0].substr(0, head.size()), head) << "three-phase, group B2 rural";
    // Fields by number, REG being 1: 26 TP_LIGACAO, 27 COD_GRUPO_TENSAO,
    // 29 FIN_DOCe, 31 IND_DEST, 39 ENER_INJET, 40 OUTRAS_DED.
    EXPECT_EQ(Field(c500[1], 26), "") << "no connection type";
    EXPECT_EQ(Field(c500[1], 27), "") << "no voltage group";
    // The versions are compared by their order in the enumeration: these fields do not exist in
    // the layout of 26 fields, so they are read only from 113 on.
    if (l.ver >= V::vlVersao113) {
      EXPECT_EQ(Field(c500[0], 29), "") << "FIN_DOCe only on models 66 and 76";
      EXPECT_EQ(Field(c500[3], 29), "2");
      EXPECT_EQ(Field(c500[0], 31), "9") << "an exit names its addressee";
      EXPECT_EQ(Field(c500[1], 31), "") << "an entry does not";
    }
    if (l.ver == V::vlVersao115) {
      EXPECT_EQ(Field(c500[3], 39), "0,00") << "ENER_INJET 0 prints";
      EXPECT_EQ(Field(c500[3], 40), "") << "unassigned OUTRAS_DED is empty";
      EXPECT_EQ(Field(c500[0], 39), "");
    }
    // Codes are filled up with zeros on the left, so a CST of 0 becomes 000, and a CFOP that was
    // not given becomes 0000.
    EXPECT_EQ(Find(lines, "C510"), "|C510|000||0000|0,000||0,00|0,00|000|0000|0,00|0,00|0,00|0,00|0,00|0,00|0||0,00|0,00||");
    EXPECT_EQ(Find(lines, "C591"), "|C591|1,00|0,00|");
    EXPECT_EQ(Fields(Find(lines, "C597")), 7);
    EXPECT_EQ(Find(lines, "C600").substr(0, 24), "|C600|00|0001234|000A|00");
    EXPECT_EQ(Find(lines, "C610"), "|C610|0000||2,50||0,00|0,00|000|0000|0,00|0,00|0,00|0,00|0,00|0,00|0,00||");
    // The handlers point at before and after, which end with this turn of the loop, so the whole
    // set is replaced by an empty one.
    sped_.EventsBloco_C = {};
  }
}

TEST_F(SpedFiscalTest, BlockCUtilityBillCodeOutsideItsListStopsTheFile) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31}, V::vlVersao115);
  sped_.IniciaGeracao();
  auto& b = sped_.Bloco_C;
  b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* r = b.RegistroC500New();
  r->COD_MOD = "66";
  // The cast makes a value that the conversion table does not hold. For model 66 the field is
  // written, so the conversion runs and throws in the middle of the block.
  r->FIN_DOCe = static_cast<TFiscFinalidadeEmissaoDocumentoEletronico>(7);
  try {
    sped_.WriteBloco_C(true);
    // Marks the test as failed when no exception comes, without ending it, so the checks further
    // down still run.
    ADD_FAILURE();
  } catch (const EFiscSPEDFiscalException& e) {
    EXPECT_STREQ(e.what(), "TFiscFinalidadeEmissaoDocumentoEletronico com valor inválido.");
  }
  // A failed write does not empty the list. The caller can therefore correct the bill through the
  // same pointer and write the block again, which the next lines do.
  EXPECT_EQ(b.RegistroC001New()->RegistroC500.Count(), 1u) << "the list is kept";
  r->FIN_DOCe = TFiscFinalidadeEmissaoDocumentoEletronico::fedcNormal;
  // With the first value corrected, a text that is not a number takes its place. It is refused by
  // another exception type, the one of the text writer.
  r->ENER_INJET = std::string("abc");
  EXPECT_THROW(sped_.WriteBloco_C(true), EFiscTXTClassErro);
  // Cancelling drops what was begun: neither the target file nor a temporary one remains.
  sped_.CancelaGeracao();
  EXPECT_FALSE(fs::exists(dir_ / "efd.txt"));
  EXPECT_EQ(Temporaries(), 0);
}

}  // namespace
}  // namespace quinvo::sped::fiscal

namespace quinvo::sped::fiscal::testing {

// C111 writes the process origin as 0, 1, 2 or 9: the SECEX/RFB origin has
// no code of its own there (it has in E230 and E312).
TEST_F(SpedFiscalTest, BlockCProcessReferenceOrigin) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  AnyVersionForThePeriod();
  auto& b = sped_.Bloco_C;
  b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
  AddDocument(sped_, "1", 1);
  b.RegistroC110New()->COD_INF = "1";
  // Three of the six values share code 9. Filling one C111 for each, in this order, shows that the
  // two without a code of their own fall there as well.
  const std::pair<TFiscOrigemProcesso, const char*> cases[] = {
      {TFiscOrigemProcesso::opSefaz, "0"},    {TFiscOrigemProcesso::opJusticaFederal, "1"},
      {TFiscOrigemProcesso::opJusticaEstadual, "2"}, {TFiscOrigemProcesso::opSecexRFB, "9"},
      {TFiscOrigemProcesso::opOutros, "9"},   {TFiscOrigemProcesso::opNenhum, "9"},
  };
  int n = 0;
  for (const auto& [origem, code] : cases) {
    auto* r = b.RegistroC111New();
    // The process number follows the position in the table, P1 to P6, so that each line can be
    // traced to its case.
    r->NUM_PROC = "P" + std::to_string(++n);
    r->IND_PROC = origem;
  }
  sped_.SaveFileTXT();
  const auto lines = Lines();
  std::vector<std::string> c111, want;
  for (const auto& l : lines)
    if (Code(l) == "C111") c111.push_back(l);
  // The counter starts again so that the expected lines get the same P1 to P6 as the registers
  // filled above.
  n = 0;
  for (const auto& [origem, code] : cases) want.push_back("|C111|P" + std::to_string(++n) + "|" + code + "|");
  EXPECT_EQ(c111, want);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|9900|C111|6|"), lines.end());
}

// A block of a descendant that writes the item lines its own way: the
// documents keep their other lines, the items are written by the descendant.
class ItemLinesOfItsOwn : public TBloco_C {
 protected:
  // Replaces the writing of all items of one document, so it is called once a document and puts
  // out one line with the number of items.
  void WriteRegistroC170(const TRegistroC100& r, const LineContext& ctx) override {
    Add("|C170|" + std::to_string(r.RegistroC170.Count()) + " itens de " + r.NUM_DOC, true);
    // The line count of the block is raised here by hand, because the usual item writer, which
    // does its own counting, is not called for every document.
    SetQtdLin(QtdLin() + 1);
    // Document 2 has both: the summary line first and then the two C170 of the base class.
    if (r.NUM_DOC == "2") TBloco_C::WriteRegistroC170(r, ctx);  // and the usual lines too
  }
};

TEST(SpedFiscalBlockC, ADescendantReplacesTheItemLines) {
  TFiscSPEDFiscal sped;  // for its opening register
  ItemLinesOfItsOwn b;
  // The block is used without a component, so the links and settings it needs are given by hand.
  // It keeps a pointer into sped, which is declared first and so is destroyed after it.
  b.Bloco_0 = &sped.Bloco_0;
  b.Delimitador = "|";
  b.TrimString = true;
  b.CurMascara = "#0.00";
  b.DT_INI = Date{2024, 1, 1};
  b.DT_FIN = Date{2024, 1, 31};
  b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
  for (const char* num : {"1", "2"}) {
    auto* c = b.RegistroC100New();
    c->COD_MOD = "55";
    c->NUM_DOC = num;
    c->CHV_NFE = ValidKey("55", 1, std::stoi(num));
    for (int i = 1; i <= 2; ++i) b.RegistroC170New()->NUM_ITEM = std::to_string(i);
    b.RegistroC190New()->CFOP = "5102";
  }
  // Writes the opening register and the documents below it straight into Conteudo. The closing
  // C990 is not part of this call and is missing from the expected list.
  b.WriteRegistroC001();
  std::vector<std::string> codes;
  // The rfind from position 0 tests the start of the line. Summary lines are kept whole and all
  // others are cut to their code, so the list shows both the order and which of the two writers
  // made each C170.
  for (const auto& l : b.Conteudo) codes.push_back(l.rfind("|C170|2 itens", 0) == 0 ? l : Code(l));
  EXPECT_EQ(codes, (std::vector<std::string>{"C001", "C100", "|C170|2 itens de 1|", "C190", "C100",
                                             "|C170|2 itens de 2|", "C170", "C170", "C190"}));
  // Four items were filled, two in each document, but only those of document 2 passed through the
  // base class. A descendant that replaces the lines thus leaves this counter untouched unless it
  // calls the base.
  EXPECT_EQ(b.RegistroC170Count(), 2);  // only the usual writer counted its items
}

}  // namespace quinvo::sped::fiscal::testing
