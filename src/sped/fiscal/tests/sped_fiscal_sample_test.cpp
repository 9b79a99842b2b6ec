// A whole EFD ICMS/IPI file of a Federal District taxpayer, every block filled.
#include "platform/base/testing/test_output.h"
#include "sped/fiscal/tests/sped_fiscal_fixture.h"

namespace quinvo::sped::fiscal {
namespace {

using namespace testing;

// The sample taxpayer's block 0: the company, its accountant, the participant,
// unit, items, nature and note.
void FillSampleBlock0(TFiscSPEDFiscal& s) {
  // The participant C1, the unit UN and the items P1 and P2 that later blocks refer to are
  // declared here. Renaming one here means renaming it there too.
  auto& b0 = s.Bloco_0;
  b0.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* e = b0.Registro0005New();
  e->FANTASIA = "Padaria Planalto";
  e->CEP = "70040010";
  e->ENDERECO = "SBS Quadra 2";
  e->NUM = "10";
  e->BAIRRO = "Asa Sul";
  auto* acc = b0.Registro0100New();
  acc->NOME = "Contabilidade Candanga";
  acc->CPF = "52998224725";
  acc->CRC = "DF012345";
  acc->COD_MUN = 5300108;
  auto* p = b0.Registro0150New();
  p->COD_PART = "C1";
  p->NOME = "Mercado Cruzeiro Ltda";
  p->COD_PAIS = "01058";
  p->CNPJ = "11444777000161";
  p->COD_MUN = 5300108;
  p->ENDERECO = "SHCES Quadra 1103";
  auto* unit = b0.Registro0190New();
  unit->UNID = "UN";
  unit->DESCR = "Unidade";
  for (const char* code : {"P1", "P2"}) {
    auto* item = b0.Registro0200New();
    item->COD_ITEM = code;
    // The accented letter is UTF-8 in this source and Windows-1252 in the written file; the 0200
    // line expected at the end of the test is encoded for that reason.
    item->DESCR_ITEM = std::string("Pão ") + code;
    item->UNID_INV = "UN";
    item->TIPO_ITEM = TFiscTipoItem::tiProdutoAcabado;
    item->COD_NCM = "19059090";
    item->ALIQ_ICMS = 20.0;
  }
  auto* nature = b0.Registro0400New();
  nature->COD_NAT = "5102";
  nature->DESCR_NAT = "Venda de mercadoria adquirida de terceiros";
  auto* info = b0.Registro0450New();
  info->COD_INF = "1";
  info->TXT = "Documento emitido por ME ou EPP optante pelo Simples Nacional";
}

// The sample taxpayer's block C: an NF-e, a fiscal printer with its Z
// reduction and an electricity bill.
void FillSampleBlockC(TFiscSPEDFiscal& s) {
  s.Bloco_C.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
  // Two items at 10,00 make a document of 20,00 with item codes P1 and P2, the two codes that
  // block 0 declares.
  AddDocument(s, "1001", 2);
  auto& bc = s.Bloco_C;
  auto* ecf = bc.RegistroC400New();
  ecf->COD_MOD = "2D";
  ecf->ECF_MOD = "ECF-IF";
  ecf->ECF_FAB = "BE091910100011223344";
  ecf->ECF_CX = "1";
  auto* z = bc.RegistroC405New();
  z->DT_DOC = Date{2024, 1, 15};
  z->CRO = 3;
  z->CRZ = 412;
  z->NUM_COO_FIN = 20931;
  z->GT_FIN = 912345.67;
  z->VL_BRT = 1520.4;
  auto* tot = bc.RegistroC420New();
  tot->COD_TOT_PAR = "T20,00";
  tot->VLR_ACUM_TOT = 1520.4;
  tot->NR_TOT = 1;
  auto* sum = bc.RegistroC490New();
  sum->CST_ICMS = "000";
  sum->CFOP = "5102";
  sum->ALIQ_ICMS = 20;
  sum->VL_OPR = sum->VL_BC_ICMS = 1520.4;
  // 20% of the base of 1520,40 is 304,08. Block E repeats this figure as its debit total, so the
  // two must change together.
  sum->VL_ICMS = 304.08;
  auto* bill = bc.RegistroC500New();
  bill->COD_PART = "C1";
  bill->COD_MOD = "06";
  bill->COD_CONS = "02";
  bill->NUM_DOC = "4471";
  bill->DT_DOC = Date{2024, 1, 8};
  bill->DT_E_S = Date{2024, 1, 12};
  bill->VL_DOC = bill->VL_FORN = bill->VL_BC_ICMS = 350;
  // 21% of 350,00 is 73,50, which block E takes as its credit total.
  bill->VL_ICMS = 73.5;
  bill->TP_LIGACAO = TFiscTpLigacao::tlTrifasico;
  bill->COD_GRUPO_TENSAO = TFiscGrupoTensao::gtB3;
  auto* bill_total = bc.RegistroC590New();
  bill_total->CST_ICMS = "000";
  bill_total->CFOP = "1253";
  bill_total->ALIQ_ICMS = 21;
  bill_total->VL_OPR = bill_total->VL_BC_ICMS = 350;
  bill_total->VL_ICMS = 73.5;
}

// The sample taxpayer's block E: the ICMS assessment of the month and its payment.
void FillSampleBlockE(TFiscSPEDFiscal& s) {
  s.Bloco_E.RegistroE001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* e100 = s.Bloco_E.RegistroE100New();
  e100->DT_INI = Date{2024, 1, 1};
  e100->DT_FIN = Date{2024, 1, 31};
  // Debits: the output ICMS of the Z reduction (C490); credits: the
  // electricity bill (C590).
  auto* e110 = s.Bloco_E.RegistroE110New();
  e110->VL_TOT_DEBITOS = 304.08;
  e110->VL_TOT_CREDITOS = 73.5;
  // Works out the balances from the two totals set above: 304,08 - 73,50 = 230,58. It has to run
  // before E116 copies VL_ICMS_RECOLHER, or the payment would not match the assessment.
  ApuraE110(*e110);
  auto* e116 = s.Bloco_E.RegistroE116New();
  e116->COD_OR = "000";
  e116->VL_OR = e110->VL_ICMS_RECOLHER;
  e116->DT_VCTO = Date{2024, 2, 10};
  e116->COD_REC = "1317";
  e116->IND_PROC = TFiscOrigemProcesso::opNenhum;
  e116->MES_REF = "012024";
}

// The sample taxpayer's block B: an ISS document of the Federal District.
void FillSampleBlockB(TFiscSPEDFiscal& s) {
  auto& bb = s.Bloco_B;
  bb.RegistroB001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* b020 = bb.RegistroB020New();
  b020->IND_OPER = TFiscIndOper::tpSaidaPrestacao;
  b020->COD_MOD = "03";
  b020->NUM_DOC = "77";
  b020->DT_DOC = Date{2024, 1, 12};
  b020->COD_MUN_SERV = "5300108";
  b020->VL_CONT = b020->VL_BC_ISS = 100;
  // 2% of 100,00. The detail line B025 and the closing B470 below carry the same 2,00.
  b020->VL_ISS = 2;
  auto* b025 = bb.RegistroB025New();
  b025->VL_CONT_P = b025->VL_BC_ISS_P = 100;
  b025->ALIQ_ISS = 2;
  b025->VL_ISS_P = 2;
  b025->COD_SERV = "1401";
  bb.RegistroB470New()->VL_ISS = 2;
}

// The sample taxpayer's block D: a CT-e, a telephone bill and an NFCom.
void FillSampleBlockD(TFiscSPEDFiscal& s) {
  auto& d = s.Bloco_D;
  d.RegistroD001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* d100 = d.RegistroD100New();
  d100->IND_EMIT = TFiscIndEmit::edTerceiros;
  d100->COD_PART = "C1";
  d100->COD_MOD = "57";
  d100->SER = "1";
  d100->NUM_DOC = "555";
  // The issuer is a third party, so the key carries the CNPJ given to participant C1 in block 0
  // and not the taxpayer's, which ValidKey would take by default. Model, series and number repeat
  // the fields above.
  d100->CHV_CTE = ValidKey("57", 1, 555, "11444777000161");
  d100->DT_DOC = d100->DT_A_P = Date{2024, 1, 9};
  d100->VL_DOC = d100->VL_SERV = 80;
  d100->IND_FRT = TFiscIndFrt::tfPorContaDestinatario;
  auto* d190 = d.RegistroD190New();
  d190->CST_ICMS = "090";
  // Given with its dot; the writer puts 1353 in the line.
  d190->CFOP = "1.353";
  d190->VL_OPR = 80;
  auto* phone = d.RegistroD500New();
  phone->IND_EMIT = TFiscIndEmit::edTerceiros;
  phone->COD_PART = "C1";
  phone->COD_MOD = "22";
  phone->NUM_DOC = "88812";
  phone->DT_DOC = phone->DT_A_P = Date{2024, 1, 20};
  phone->VL_DOC = phone->VL_SERV = 129.9;
  phone->TP_ASSINANTE = TFiscTpAssinante::assComercialIndustrial;
  auto* phone_total = d.RegistroD590New();
  phone_total->CST_ICMS = "090";
  phone_total->CFOP = "1303";
  phone_total->VL_OPR = 129.9;
  auto* nfcom = d.RegistroD700New();
  nfcom->IND_EMIT = TFiscIndEmit::edTerceiros;
  nfcom->COD_PART = "C1";
  nfcom->COD_MOD = "62";
  nfcom->SER = "1";
  nfcom->NUM_DOC = "3120";
  nfcom->DT_DOC = nfcom->DT_E_S = Date{2024, 1, 22};
  nfcom->VL_DOC = nfcom->VL_SERV = 99.9;
  nfcom->CHV_DOCe = ValidKey("62", 1, 3120, "11444777000161");
  nfcom->FIN_DOCe = TFiscFinEmissaoFaturaEletronica::ffcNormal;
  auto* nfcom_total = d.RegistroD730New();
  nfcom_total->CST_ICMS = "090";
  nfcom_total->CFOP = "1303";
  nfcom_total->VL_OPR = 99.9;
}

// The sample taxpayer's block G: the fixed-asset credit (CIAP).
void FillSampleBlockG(TFiscSPEDFiscal& s) {
  auto& g = s.Bloco_G;
  g.RegistroG001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* g110 = g.RegistroG110New();
  g110->DT_INI = Date{2024, 1, 1};
  g110->DT_FIN = Date{2024, 1, 31};
  g110->SALDO_IN_ICMS = 480;
  g110->IND_PER_SAI = 1;
  auto* g125 = g.RegistroG125New();
  g125->COD_IND_BEM = "FORNO1";
  g125->DT_MOV = Date{2024, 1, 15};
  g125->TIPO_MOV = TFiscMovimentoBens::mbcIM;
  g125->VL_IMOB_ICMS_OP = 480;
  g125->NUM_PARC = 1;
  // One part of 10,00 is a forty-eighth of the 480,00 above.
  g125->VL_PARC_PASS = 10;
  auto* g130 = g.RegistroG130New();
  g130->IND_EMIT = TFiscIndEmit::edTerceiros;
  g130->COD_PART = "C1";
  g130->COD_MOD = "55";
  g130->NUM_DOC = "900";
  g130->DT_DOC = Date{2024, 1, 15};
  auto* g140 = g.RegistroG140New();
  g140->NUM_ITEM = "1";
  g140->COD_ITEM = "P1";
  g140->QTDE = 1;
  g140->UNID = "UN";
}

// The sample taxpayer's block 1: the other information and the card sales.
void FillSampleBlock1(TFiscSPEDFiscal& s) {
  auto& one = s.Bloco_1;
  one.Registro1001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* q = one.Registro1010New();
  // The pointers let one loop answer N to all thirteen questions, so that no field of 1010 is left
  // empty.
  for (std::string* f : {&q->IND_EXP, &q->IND_CCRF, &q->IND_COMB, &q->IND_USINA, &q->IND_VA, &q->IND_EE, &q->IND_CART,
                         &q->IND_FORM, &q->IND_AER, &q->IND_GIAF1, &q->IND_GIAF3, &q->IND_GIAF4,
                         &q->IND_REST_RESSARC_COMPL_ICMS})
    *f = "N";
  // Set after the loop, which would overwrite it. The card sales in 1601 below go with this yes,
  // the seventh answer in the expected line.
  q->IND_CART = "S";
  auto* card = one.Registro1601New();
  card->COD_PART_IP = "C1";
  card->TOT_VS = 250;
}

// The sample taxpayer's block K: the production and stock control.
void FillSampleBlockK(TFiscSPEDFiscal& s) {
  auto& k = s.Bloco_K;
  k.RegistroK001New()->IND_MOV = TFiscIndMov::imComDados;
  // With the simplified layout the writer leaves K235 out, and the test looks for a K235 line.
  k.RegistroK010New()->IND_TIPO_LEIAUTE = TFiscIndTipoLeiaute::itlCompleto;
  auto* k100 = k.RegistroK100New();
  k100->DT_INI = Date{2024, 1, 1};
  k100->DT_FIN = Date{2024, 1, 31};
  auto* k200 = k.RegistroK200New();
  // Must equal DT_FIN of K100; another day makes SaveFileTXT raise and leaves no file.
  k200->DT_EST = Date{2024, 1, 31};
  k200->COD_ITEM = "P1";
  k200->QTD = 12;
  auto* k230 = k.RegistroK230New();
  k230->DT_INI_OP = Date{2024, 1, 2};
  k230->COD_DOC_OP = "OP1";
  k230->COD_ITEM = "P1";
  k230->QTD_ENC = 100;
  auto* k235 = k.RegistroK235New();
  k235->DT_SAIDA = Date{2024, 1, 2};
  k235->COD_ITEM = "FARINHA";
  k235->QTD = 25.5;
}

// A Federal District taxpayer with every block this writer fills, left in
// test-output/sped/efd-icms-ipi.txt for inspection.
TEST_F(SpedFiscalTest, SampleFileOfAFederalDistrictTaxpayer) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31}, V::vlVersao117);
  std::vector<std::string> msgs;
  // Unlike AnyVersionForThePeriod this handler lets nothing pass: one message of whatever kind
  // makes the test fail below.
  sped_.SetOnError([&](const std::string& m) { msgs.push_back(m); });
  FillSampleBlock0(sped_);
  FillSampleBlockC(sped_);
  FillSampleBlockE(sped_);
  FillInventory();
  FillSampleBlockB(sped_);
  FillSampleBlockD(sped_);
  FillSampleBlockG(sped_);
  FillSampleBlock1(sped_);
  FillSampleBlockK(sped_);

  sped_.SaveFileTXT();
  auto lines = Lines();
  ExpectBlock9Consistent(lines);
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  // A block without data has its opening and closing lines and nothing else, so more than three
  // lines prove that registers of the block were written.
  for (char letter : std::string("0BCDEGHK1"))
    EXPECT_GT(Block(lines, letter).size(), 3u) << "block " << letter << " holds data";
  // The text after << is evaluated when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(msgs.empty()) << msgs.front();
  EXPECT_TRUE(has("|B025|100,00|100,00|2,00|2,00|0,00|1401|"));
  EXPECT_TRUE(has("|D190|090|1353|0,00|80,00|0,00|0,00|0,00||"));
  // Counters are padded with zeros: CRO 3 becomes 003, CRZ 412 becomes 000412 and the COO 20931
  // becomes 000020931.
  EXPECT_TRUE(has("|C405|15012024|003|000412|000020931|912345,67|1520,40|"));
  EXPECT_TRUE(has("|C490|000|5102|20,00|1520,40|1520,40|304,08||"));
  EXPECT_TRUE(has("|D590|090|1303|0,00|129,90|0,00|0,00|0,00|0,00|0,00||"));
  EXPECT_TRUE(has("|G125|FORNO1|15012024|IM|480,00|0,00|0,00|0,00|001|10,00|"));
  EXPECT_TRUE(has("|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|"));
  EXPECT_TRUE(has("|K010|1|"));
  EXPECT_TRUE(has("|K235|02012024|FARINHA|25,500000||"));
  // 304,08 is the debit total, 73,50 the credit total, and 230,58 stands both as the balance and
  // as the tax to pay. The last two were not set by hand but come from ApuraE110.
  EXPECT_TRUE(has("|E110|304,08|0,00|0,00|0,00|73,50|0,00|0,00|0,00|0,00|230,58|0,00|230,58|0,00|0,00|"));
  EXPECT_TRUE(has("|E116|000|230,58|10022024|1317|||||012024|"));
  EXPECT_TRUE(has(codec::Encode("|0200|P1|Pão P1|||UN|04|19059090||||20,00||", codec::CodePage::Win1252)));

  const fs::path target = test_output::Folder("sped");
  // The expectations above do not end the test when they fail, so a wrong file is copied as well
  // and can be looked at. Without overwrite_existing the second run would throw on the file left
  // by the first.
  fs::copy_file(dir_ / "efd.txt", target / "efd-icms-ipi.txt", fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace quinvo::sped::fiscal
