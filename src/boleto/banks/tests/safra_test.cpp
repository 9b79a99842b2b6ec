/*
 * Checks the Banco Safra layout in CNAB 400 and 240, both as remittance written and as return
 * read. The fixture sets the company and a file number of 12, Title adds titles to the shared
 * boleto object, and Write turns them into lines that are examined by 1-based column; returns are
 * built by column and given to Read or straight to the layout. Much of it pins how raw text is
 * treated: what is trimmed, upper-cased, cut or taken as keyed. Amounts carry four decimals, so
 * 1000000 is 100,00.
 */
#include "boleto/banks/safra.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

class Safra : public testing::BankTest<TFiscBancoSafra> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBancoSafra, EncodeDateTime(2024, 6, 3, 9, 30, 15));
    // The files widen these values: the agency becomes five digits, 01234, and the account eight,
    // 00012345, followed by its digit 6.
    DefinirConta(c, "1234", "0", "12345", "6");
    c.CodigoCedente = "98765";
    // Write uses this number when the call gives none; it is the 012 expected near the end of the
    // CNAB 400 lines.
    numeroRemessa = 12;
  }
  TFiscTitulo& Title(const std::string& nosso, TFiscMoeda valor = 1000000) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2024, 6, 1), DataBoleto(2024, 5, 2), valor,
                                testing::NaRuaA("01001-000", "São Paulo", "SP"));
    t.SeuNumero = "Seu" + nosso;
    t.SetCarteira("1");
    t.SetNossoNumero(nosso);
    return t;
  }
};

TEST_F(Safra, DigitBarcodeAndTables) {
  TFiscTitulo& t = Title("123");
  // Weights 2, 3, 4 from the right give 6 + 6 + 4 = 16, remainder 5 by 11, and 11 - 5 = 6.
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "6");
  bool zero = false, um = false;
  // Looks for numbers that reach the two special remainders, where 11 less the remainder is not a
  // single digit. Number 6 gives 12, remainder 1; number 14 gives 8 + 3 = 11, remainder 0, and
  // ends the search.
  for (int n = 1; n < 200 && !(zero && um); ++n) {
    t.SetNossoNumero(std::to_string(n));
    int s = 0, w = 2;
    // Recomputes the sum apart from the layout: weights run from 2 to 9 from the last digit and
    // start again at 2, which the ninth digit of the number reaches.
    for (auto it = t.NossoNumero.rbegin(); it != t.NossoNumero.rend(); ++it, w = w == 9 ? 2 : w + 1) s += (*it - '0') * w;
    const std::string d = Layout().CalcularDigitoVerificador(t);
    if (s % 11 == 0) {
      zero = true;
      EXPECT_EQ(d, "1");
    }
    if (s % 11 == 1) {
      um = true;
      EXPECT_EQ(d, "0");
    }
  }
  // Without this check the test could pass with neither special case met.
  EXPECT_TRUE(zero && um);
  t.SetNossoNumero("123");
  // Six digits do not fit the five of the agency, so the last five are kept: 91234.
  boleto.Cedente.Agencia = "991234";
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "91234 / 000123456");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(barras.substr(0, 4), "4229");
  // The free part of the barcode must total 25 digits: 1 + 5 + 8 + 1 + 9 + 1.
  EXPECT_EQ(barras.substr(19), "7" "91234" "00012345" "6" "000000123" "2");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoOutrasOcorrencias), "02-ENTRADA CONFIRMADA");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 28),
            "028 - NOSSO NÚMERO NÃO NUMÉRICO OU ZERADO");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 150), "150 - Outros Motivos");
  // For a type other than a refusal, an unlisted code gives no text at all, not the general one
  // above.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 150), "");
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(16), T::toRemessaCobrarJurosMora);
}

TEST_F(Safra, Remittance400) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("1", 100000);
  a.PercentualMulta = 2;
  a.DataMulta = DataBoleto(2024, 6, 10);
  // Instruction 16 makes columns 206 to 218 carry the fine instead of the rebate: date 100624,
  // then 0200 for 2 percent, then zeros.
  a.Instrucao2 = "16";
  // The record holds the distance from the due date, not the date itself, hence 030 at column 382;
  // a title without this date gets 000.
  a.DataBaixa = a.Vencimento + 30;
  Title("2", 200000).ValorAbatimento = 5000;
  Title("3", 305000).EspecieDoc = "X ";  // outside the list: as held, right-aligned
  const auto lines = Write("safra-400.rem");
  ASSERT_EQ(lines.size(), 5u);
  const char kinds[] = {'0', '1', '1', '1', '9'};
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto faults = ConferirRegistroCNAB(lines[i], 400, SafraRegistro400(kinds[i]));
    EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
    // File number in three positions, then the line number, counted from the header as 1.
    EXPECT_EQ(At(lines[i], 392, 9), "012" + text::PadLeft(std::to_string(i + 1), 6, '0'));
  }
  EXPECT_EQ(At(lines[0], 27, 14), "01234" "00012345" "6");
  EXPECT_EQ(At(lines[0], 47, 30), text::PadRight("EMPRESA MODELO LTDA", 30));
  const std::string& d = lines[1];
  // The company name in the header is upper-cased, but the payer's name here is not.
  EXPECT_EQ(At(d, 235, 13), "José da Silva") << "the detail keeps the text as keyed";
  EXPECT_EQ(At(d, 159, 2), "16");
  EXPECT_EQ(At(d, 206, 13), "100624" "0200" "000");
  EXPECT_EQ(At(d, 382, 3), "030");
  // Without instruction 16 the same columns hold the rebate in cents: 5000 is 0,50, so 50.
  EXPECT_EQ(At(lines[2], 206, 13), "0000000000050");
  EXPECT_EQ(At(lines[2], 382, 3), "000");
  EXPECT_EQ(At(lines[3], 148, 2), "X ");
  // The trailer has the number of titles and their sum in cents: 10,00 + 20,00 + 30,50 = 60,50.
  EXPECT_EQ(At(lines[4], 369, 23), "00000003" "000000000006050");
  // A second file with the same layout starts from zero.
  boleto.DirArqRemessa = ::testing::TempDir();
  EXPECT_EQ(At(Write("safra-400-b.rem")[4], 369, 8), "00000003");
  // The file number has three positions: a larger one is refused, not cut.
  EXPECT_NE(Message([&] { boleto.GerarRemessa(1234); }).find("1234"), std::string::npos);
}

TEST_F(Safra, Return400) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000098765"}, {47, "EMPRESA"},
                                            {77, "422BANCO SAFRA"}, {95, "030624"}, {392, "012"}});
  // A refused title: 028 at column 105 is the reason, and in 103 the 1 is the carteira and 03 the
  // occurrence. The due date is zeros, to be read as no date.
  const std::string d1 = CnabLine(400, {{1, "102"}, {4, "11222333000181"}, {18, "01234"}, {23, "000123456"},
                                        {63, "000000123"}, {105, "028"}, {108, "103"}, {111, "030624"},
                                        {147, "000000"}, {153, "0000000010000"}, {174, "DM"}});
  // A liquidated title that leaves agency, account and registry number blank and is still
  // accepted.
  const std::string d2 = CnabLine(400, {{1, "102"}, {63, "000000124"}, {108, "106"}, {147, "010624"},
                                        {254, "0000000010000"}, {296, "040624"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("safra-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.NumeroArquivo, 12);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoRegistroRecusado);
  EXPECT_EQ(a.MotivoRejeicaoComando, std::vector<std::string>{"028"});
  EXPECT_EQ(a.Vencimento, 0);
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(b.ValorRecebido, 1000000);
  EXPECT_EQ(b.DataCredito, DataBoleto(2024, 6, 4));
  EXPECT_EQ(RecusaDeOutroBanco({header, d1, trailer}, "237"),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do Banco Safra");
  // The code no longer agrees with the 98765 of the header, so the same lines are now refused.
  boleto.Cedente.CodigoCedente = "1";
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }), "Código da Empresa do arquivo inválido");
  // The company code is compared zero-filled 14: a longer one by its first 14.
  boleto.Cedente.CodigoCedente = "000000000987651";
  EXPECT_NO_THROW(Layout().LerRetorno400({header, d1, trailer}));
}

// An amount of a return detail that is not a number reads 0 and the file
// goes on being read.
TEST_F(Safra, Return400AmountsThatAreNoNumbersRead0) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000098765"}, {77, "422"}});
  // Two kinds of bad amount: one a person would read as 150,00 but that has a comma and blanks,
  // and one with letters. Both give 0 instead of a partial value.
  const std::string d1 = CnabLine(400, {{1, "102"}, {18, "01234"}, {23, "000123456"}, {63, "000000123"}, {108, "106"},
                                        {153, "150,00       "}, {254, "ABCDEFGHIJKLM"}});
  // A good line after the bad one shows that the reading did not stop: 15000 cents become 1500000.
  const std::string d2 = CnabLine(400, {{1, "102"}, {63, "000000124"}, {108, "106"}, {254, "0000000015000"}});
  Read("safra-400-amounts.ret", SequencedCnabFile({header, d1, d2, CnabLine(400, {{1, "9"}})}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[1]->ValorRecebido, 1500000);
}

// The fine takes the rebate's place only for an instruction that begins
// with 16 as keyed.
TEST_F(Safra, Remittance400FineByTheInstructionAsKeyed) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  struct Caso {
    const char* instrucao2;
    const char* campo;
  };
  // "1601" counts because only the beginning is compared, while the blank before 16 is not trimmed
  // and leaves the rebate of 0,50 in the field.
  const Caso casos[] = {{"16", "100624" "0200" "000"}, {"1601", "100624" "0200" "000"}, {" 16", "0000000000050"}};
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().clear();
    TFiscTitulo& t = Title("1", 100000);
    t.PercentualMulta = 2;
    t.DataMulta = DataBoleto(2024, 6, 10);
    t.ValorAbatimento = 5000;
    t.Instrucao2 = c.instrucao2;
    EXPECT_EQ(At(Write(std::string("safra-400-multa-") + c.instrucao2 + ".rem")[1], 206, 13), c.campo) << c.instrucao2;
  }
}

// A species outside the list goes as the title holds it, right-aligned in
// its two positions (its first two characters when longer).
TEST_F(Safra, Remittance400SpeciesOutsideTheListAsHeld) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  struct Caso {
    const char* especie;
    const char* campo;
  };
  // " DM" is found in the list despite its blank and becomes 01. The others are not: "X " keeps
  // its blank, a lone letter is moved right, and "XYZ" loses its last character.
  const Caso casos[] = {{" DM", "01"}, {"X ", "X "}, {"Ç", " Ç"}, {"ÇA", "ÇA"}, {"XYZ", "XY"}};
  for (const Caso& c : casos) Title(std::to_string(boleto.ListadeBoletos().size() + 1)).EspecieDoc = c.especie;
  const auto lines = Write("safra-400-especies.rem");
  // The two extra lines are the header and the trailer.
  ASSERT_EQ(lines.size(), std::size(casos) + 2);
  for (size_t i = 0; i < std::size(casos); ++i)
    EXPECT_EQ(At(lines[i + 1], 148, 2), casos[i].campo) << casos[i].especie;
}

TEST_F(Safra, Remittance240) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& a = Title("1");
  // A trailing blank is tolerated in a species name, which is written as 02; numeric codes are
  // treated more strictly at the end of this test.
  a.EspecieDoc = "DM ";
  a.Mensagem = {"Linha um", "Linha dois", "Linha tres"};
  a.PercentualMulta = 2;
  a.DataMulta = a.Vencimento + 1;
  TFiscTitulo& b = Title("2");
  // A species given directly as its two-digit code is written unchanged.
  b.EspecieDoc = "13";
  b.OcorrenciaOriginal.Tipo = T::toRemessaBaixar;
  b.DataProtesto = b.Vencimento + 5;
  b.DiasDeProtesto = 5;
  b.TipoDiasProtesto = TFiscTipoDiasIntrucao::diUteis;
  const auto lines = Write("safra-240.rem");
  // File and batch headers, four segments, then batch and file trailers.
  ASSERT_EQ(lines.size(), 2u + 4 + 2);
  const std::string letras = testing::ExpectRecords240(lines, SafraRegistro240);
  // Each letter is followed by the segment's number in the batch, which runs on from one title to
  // the next: the second title's P is 4, not 1.
  EXPECT_EQ(letras, "P00001Q00002R00003P00004") << "a write-off sends segment P alone";
  EXPECT_EQ(At(lines[1], 200, 8), "00000000");
  const std::string& p = lines[2];
  EXPECT_EQ(At(p, 61, 2), "12");
  EXPECT_EQ(At(p, 107, 2), "02");
  EXPECT_EQ(At(p, 221, 3), "300");
  // Writing the file also changes the title: the protest code at column 221 is stored back in
  // Instrucao1. The reference is still good after the second title was added because the list
  // holds pointers.
  EXPECT_EQ(a.Instrucao1, "3");
  // Code 2 marks a percentage, followed by the day after the due date and the rate with two
  // decimals, 2.00 as 200.
  EXPECT_EQ(At(lines[4], 66, 24), "2" "02062024" "000000000000200");
  // The headers are upper-cased; the segments keep the texts as keyed.
  EXPECT_EQ(At(lines[0], 73, 30), text::PadRight("EMPRESA MODELO LTDA", 30));
  EXPECT_EQ(At(lines[3], 34, 13), "José da Silva");
  EXPECT_EQ(At(lines[4], 100, 80), text::PadRight("Linha um", 40) + text::PadRight("Linha dois", 40));
  const std::string& p2 = lines[5];
  EXPECT_EQ(At(p2, 107, 2), "13");
  // Protest code 2 for working days, then the five days; the first title, without protest, has
  // 300.
  EXPECT_EQ(At(p2, 221, 3), "205");
  EXPECT_EQ(b.Instrucao1, "2");
  // The batch counts its own header and trailer with the four segments, making 6. The two titles
  // of 100,00 give 20000 cents, the write-off included.
  EXPECT_EQ(At(lines[6], 18, 29), "000006" "000002" "00000000000020000");
  // The file trailer counts all eight lines, itself included.
  EXPECT_EQ(At(lines[7], 24, 6), "000008");

  Layout().LayoutVersaoLote = 60;
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbBancoEmite;
  boleto.DirArqRemessa = ::testing::TempDir();
  // Batch version 60 with the bank issuing the slips leaves these two positions at 12.
  EXPECT_EQ(At(Write("safra-240-60.rem")[2], 61, 2), "12");
  // A code is taken only as held: "13 " and "XX" are refused.
  for (const char* especie : {"XX", "13 "}) {
    // The changed title stays in the list from before, so the refusal of one species stops the
    // whole remittance.
    b.EspecieDoc = especie;
    EXPECT_EQ(Message([&] { boleto.GerarRemessa(1); }), "Espécie de documento informada incorretamente!") << especie;
  }
}

// A company name keyed with accented lower-case letters reaches the bank in
// upper case in both headers, its accents kept.
TEST_F(Safra, Remittance240HeadersUpperCaseAccentedLetters) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  boleto.Cedente.Nome = "Confecções São João Ltda";
  Title("1");
  const auto lines = Write("safra-240-acentos.rem");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(At(lines[0], 73, 30), "CONFECÇÕES SÃO JOÃO LTDA      ");
  // In the batch header the name begins one column later than in the file header, at 74.
  EXPECT_EQ(At(lines[1], 74, 30), "CONFECÇÕES SÃO JOÃO LTDA      ");
}

TEST_F(Safra, Return240) {
  const std::string header = CnabLine(240, {{1, "42200000"}, {18, "2"}, {19, "11222333000181"}, {33, "000012345"},
                                            {143, "2"}, {144, "03062024"}, {158, "000012"}});
  const std::string lote = CnabLine(240, {{1, "42200011T"}});
  // A segment U with no T before it has no title to belong to. Its 999,99 must neither create one
  // nor reach the title that follows.
  const std::string u0 = CnabLine(240, {{1, "42200013"}, {14, "U"}, {93, "000000000099999"}});
  // Segment T opens the title; the reason at column 214 is padded with blanks and is expected back
  // as "28".
  const std::string t1 = CnabLine(240, {{1, "42200013"}, {14, "T"}, {16, "06"}, {38, "000000123"}, {58, "1"},
                                        {74, "01062024"}, {82, "000000000010000"}, {214, "  28"}});
  // Paid 100,00 and received 98,00 go to separate fields. The eight zeros after the occurrence
  // date are the credit date, which stays 0.
  const std::string u1 = CnabLine(240, {{1, "42200013"}, {14, "U"}, {78, "000000000010000"},
                                        {93, "000000000009800"}, {138, "0306202400000000"}});
  const std::string trailer = CnabLine(240, {{1, "42299999"}});
  Read("safra-240.ret", CnabFile({header, lote, u0, t1, u1, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.NossoNumero, "000000123");
  EXPECT_EQ(a.ValorPago, 1000000);
  EXPECT_EQ(a.ValorRecebido, 980000);
  EXPECT_EQ(a.DataCredito, 0);
  EXPECT_EQ(a.MotivoRejeicaoComando, std::vector<std::string>{"28"});
  ExpectAmountsThatAreNoNumbersRead0("safra-240-amounts.ret", header, lote, t1, u1, trailer, &TFiscTitulo::ValorPago,
                                     1000000);
  boleto.LeCedenteRetorno = true;
  // With the flag on, the company code at column 33 of the header is copied to the company without
  // its leading zeros.
  Layout().LerRetorno240({header, lote, t1, trailer});
  EXPECT_EQ(boleto.Cedente.Convenio, "12345");
  boleto.LeCedenteRetorno = false;
  // A valid number, but not the header's: with the flag off again, the file is refused as another
  // company's.
  boleto.Cedente.SetCNPJCPF("11.444.777/0001-61");
  EXPECT_NE(Message([&] { Layout().LerRetorno240({header, lote, t1, trailer}); }).find("não corresponde"),
            std::string::npos);
}

// A later segment U of the same title whose dates are zeros leaves the
// dates the title has.
TEST_F(Safra, Return240ASegmentUWithZeroDatesLeavesTheTitlesDates) {
  const std::string header = CnabLine(240, {{1, "42200000"}, {18, "2"}, {19, "11222333000181"}, {143, "2"},
                                            {144, "03062024"}, {158, "000012"}});
  const std::string t1 = CnabLine(240, {{1, "42200013"}, {14, "T"}, {16, "06"}, {38, "000000123"}, {58, "1"},
                                        {74, "01062024"}, {82, "000000000010000"}});
  const std::string u1 = CnabLine(240, {{1, "42200013"}, {14, "U"}, {138, "0306202404062024"}});
  // No segment T comes between, so this U still belongs to the same title and could overwrite the
  // dates just read.
  const std::string u2 = CnabLine(240, {{1, "42200013"}, {14, "U"}, {138, "0000000000000000"}});
  Read("safra-240-datas.ret", CnabFile({header, t1, u1, u2, CnabLine(240, {{1, "42299999"}})}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.DataOcorrencia, DataBoleto(2024, 6, 3));
  EXPECT_EQ(a.DataCredito, DataBoleto(2024, 6, 4));
}

// With LeCedenteRetorno the company code of the header becomes the
// convênio: its leading zeros removed (a field of zeros keeps one) and then
// trimmed.
TEST_F(Safra, Return240ConvenioFromTheHeader) {
  // The order of the two steps shows in "00000000 ": removing zeros first leaves a blank, trimmed
  // to nothing. Trimming first would leave only zeros and keep one.
  const struct {
    const char* campo;
    const char* convenio;
  } casos[] = {{"000012345", "12345"}, {"000000000", "0"}, {"00000000 ", ""}, {"         ", ""}, {"0001234  ", "1234"}};
  boleto.LeCedenteRetorno = true;
  for (const auto& c : casos) {
    // A known old value makes it visible when an empty result is really written and not just left
    // over.
    boleto.Cedente.Convenio = "antes";
    const std::string header = CnabLine(240, {{1, "42200000"}, {18, "2"}, {19, "11222333000181"}, {33, c.campo},
                                              {143, "2"}, {144, "03062024"}, {158, "000012"}});
    Read("safra-240-convenio.ret", CnabFile({header, CnabLine(240, {{1, "42299999"}})}));
    EXPECT_EQ(boleto.Cedente.Convenio, c.convenio) << '"' << c.campo << '"';
  }
}

}  // namespace
}  // namespace quinvo::boleto
