/*
 * Checks the CrediSIS bank layout from both ends: it builds titles and reads fields back from the
 * CNAB 240 and CNAB 400 remittances they produce, and it builds return files by position and
 * checks the titles read from them. SetUp prepares the cedente and Title adds a title to the
 * shared boleto, whose LayoutRemessa and Convenio then decide which tables, field positions and
 * record types apply. That state lasts through a test, so the order of statements matters: a
 * changed convênio, a list not cleared or the number width left by a reading affects what follows.
 */
#include "boleto/banks/credisis.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

class Credisis : public testing::BankTest<TFiscBancoCredisis> {
 protected:
  // The CNAB 400 return headers below repeat this account from position 27 (0101, 5, 00012345, 6),
  // because a reading refuses a file whose account differs from the cedente's, as Return400 shows
  // with account 999.
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobCrediSIS, EncodeDateTime(2025, 3, 14, 9, 30, 15));
    DefinirConta(c, "101", "5", "12345", "6");
    c.Convenio = "12345";
    numeroRemessa = 2;
  }
  // Amounts are held with four decimals: 1500000 is 150.00, which segment P writes in cents as
  // 000000000015000. SetNossoNumero zero-fills to the layout's current width, six places at first
  // (123 becomes 000123) and ten once a return has been read (1234567 becomes 0001234567), so the
  // same call can give different results.
  TFiscTitulo& Title(const std::string& nosso, const std::string& carteira = "1") {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2025, 4, 10), DataBoleto(2025, 3, 14), 1500000,
                                testing::NaRuaA("12345678", "Cuiabá", "MT"));
    t.SetCarteira(carteira);
    t.SetNossoNumero(nosso);
    return t;
  }
};

TEST_F(Credisis, NumberingAndBarcode) {
  TFiscTitulo& t = Title("123");
  EXPECT_EQ(t.NossoNumero, "000123");
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "6");
  // The 20 places are the bank 097, one digit 6, the agency 0101, the convênio filled to six as
  // 012345 and the title's own six, 000123.
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "09760101012345000123");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  // The 44 digits of a boleto barcode open with the bank and the currency digit 9, and the last 25
  // are the free field. Here that field is five zeros at offset 19 and the 20-place number at
  // offset 24. The check digit, due-date factor and amount between them are not compared.
  EXPECT_EQ(barras.substr(0, 4), "0979");
  EXPECT_EQ(barras.substr(19, 5), "00000");
  EXPECT_EQ(barras.substr(24), "09760101012345000123");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "0101-5/12345-6");
  EXPECT_EQ(Layout().MontarCampoCarteira(t), "01") << "without a modality the carteira stands alone";
  boleto.Cedente.Modalidade = "7";
  EXPECT_EQ(Layout().MontarCampoCarteira(t), "01/7");
  boleto.Cedente.Modalidade.clear();
  // Offset 8 skips the bank, one digit and the agency, 3 + 1 + 4 places, and lands on the
  // convênio. A short convênio is zero-filled there, as above; a long one loses its tail, so the
  // title's number after it does not shift.
  boleto.Cedente.Convenio = "12345678";
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t).substr(8, 6), "123456") << "an 8-digit convênio keeps its first 6";
}

TEST_F(Credisis, CheckDigitRemainders) {
  // Remainder 0 gives 1, remainder 1 gives 0, the rest 11 - r.
  const struct {
    // The digits agree with a modulo 11 sum weighted 2, 3, 4 from the right. 123 gives 3*2 + 2*3 +
    // 1*4 = 16, remainder 5, digit 6; 14 gives 4*2 + 1*3 = 11, remainder 0, digit 1; 6 gives 12,
    // remainder 1, digit 0. 5 gives remainder 10 and reaches the digit 1 by subtraction, 11 - 10.
    const char* nosso;
    const char* digito;
  } casos[] = {{"14", "1"}, {"6", "0"}, {"5", "1"}, {"1", "9"}, {"123", "6"}};
  for (const auto& c : casos) EXPECT_EQ(Layout().CalcularDigitoVerificador(Title(c.nosso)), c.digito) << c.nosso;
}

TEST_F(Credisis, OccurrenceCodesPerLayout) {
  // The layout's own rows shadow the common ones; kinds and codes are not
  // the reverse of each other.
  const struct {
    // One number can name different events: 28 is a tariff debit in CNAB 240 and the upkeep of an
    // overdue title in CNAB 400, and 46 and 50 trade places for the pending cheque. 97, which CNAB
    // 240 does not know, reads as toRetornoOutrasOcorrencias.
    int codigo;
    T tipo240, tipo400;
  } porCodigo[] = {
      {3, T::toRetornoRegistroRecusado, T::toRetornoComandoRecusado},
      {5, T::toRetornoTransferenciaCarteiraBaixa, T::toRetornoLiquidadoSemRegistro},
      {9, T::toRetornoBaixaAutomatica, T::toRetornoBaixaAutomatica},
      {15, T::toRetornoBaixadoFrancoPagamento, T::toRetornoLiquidadoEmCartorio},
      {28, T::toRetornoDebitoTarifas, T::toRetornoManutencaoTituloVencido},
      {44, T::toRetornoChequeDevolvido, T::toRetornoChequeDevolvido},
      {46, T::toRetornoOutrasOcorrencias, T::toRetornoChequePendenteCompensacao},
      {50, T::toRetornoChequePendenteCompensacao, T::toRetornoOutrasOcorrencias},
      {97, T::toRetornoOutrasOcorrencias, T::toRetornoProtestoSustado},
  };
  // A kind without a row of its own gives 02, as toRetornoLiquidadoSaldoRestante does in CNAB 240,
  // so 02 alone does not identify a kind. In CNAB 400 code 3 reads as toRetornoComandoRecusado,
  // yet that kind goes out as 02, and code 97 reads as toRetornoProtestoSustado, which goes out as
  // 24.
  const struct {
    T tipo;
    const char *codigo240, *codigo400;
  } porTipo[] = {
      {T::toRetornoRegistroRecusado, "03", "03"},
      {T::toRetornoComandoRecusado, "02", "02"},
      {T::toRetornoChequePendenteCompensacao, "50", "46"},
      {T::toRetornoLiquidadoSaldoRestante, "02", "08"},
      {T::toRetornoDespesasSustacaoProtesto, "02", "97"},
      {T::toRetornoProtestoSustado, "02", "24"},
      {T::toRetornoLiquidado, "06", "06"},
      {T::toRemessaBaixar, "02", "02"},
  };
  for (auto layout : {TFiscLayoutRemessa::c240, TFiscLayoutRemessa::c400}) {
    // The tables follow LayoutRemessa at the moment of the call, so switching it on the same
    // boleto is enough; no file has to be read or written first.
    boleto.LayoutRemessa = layout;
    const bool c240 = layout == TFiscLayoutRemessa::c240;
    for (const auto& c : porCodigo)
      EXPECT_EQ(Layout().CodOcorrenciaToTipo(c.codigo), c240 ? c.tipo240 : c.tipo400) << c.codigo << " " << c240;
    for (const auto& c : porTipo)
      EXPECT_EQ(Layout().TipoOcorrenciaToCod(c.tipo), c240 ? c.codigo240 : c.codigo400) << c240;
  }
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoChequePendenteCompensacao),
            "50 \xE2\x80\x93 Título pago com cheque pendente de compensação");
  // The text goes with the code: this kind falls back to 02 in CNAB 240 and so takes the wording
  // of 02, a confirmed entry. The bytes E2 80 93 are the en dash in UTF-8, where the CNAB 400
  // description below has a plain hyphen.
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoLiquidadoSaldoRestante), "02 \xE2\x80\x93 Entrada confirmada");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoDespesasSustacaoProtesto), "97-Despesas de Sustação de Protesto");
}

// A reason's text depends on layout, occurrence and number together. Reason 15 of a requested
// write-off is an excluded title in CNAB 240 and a protested one in CNAB 400. A number without an
// entry, such as 78, gives an empty text and not a default.
TEST_F(Credisis, CodeTables) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoBaixaAutomatica), "09");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoLiquidado), "06 \xE2\x80\x93 Liquidação");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoBaixaSolicitada, 15), "15-Título Excluído");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 88), "Arquivo em duplicidade");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoBaixaAutomatica), "02");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoLiquidadoPorConta), "08-Liquidação por Saldo");
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(97), T::toRetornoProtestoSustado);
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(70), T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoBaixaSolicitada, 15), "15-Protestado");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoComandoRecusado, 78), "");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoComandoRecusado, 67), "66-Título/carne rejeitado");
}

// A convênio of six digits selects the short variant, with type 1 details, and one of seven the
// long variant, with type 7. Each title takes two records, its detail and a type 5, so header,
// four records and trailer make the six lines of either file.
TEST_F(Credisis, Remittance400BothVariants) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  boleto.Cedente.Convenio = "123456";
  TFiscTitulo& a = Title("12");
  a.DataProtesto = a.Vencimento + 10;
  a.Instrucao2 = "1";
  a.PercentualMulta = 2;
  a.DataMoraJuros = a.Vencimento + 1;
  TFiscTitulo& b = Title("13", "11");
  b.ValorDesconto = 10000;
  const auto lines = Write("credisis-400.rem");
  ASSERT_EQ(lines.size(), 6u);
  testing::ExpectRecords(lines, "015159", CredisisRegistro400);
  EXPECT_EQ(At(lines[0], 41, 6), "123456");
  const std::string& d = lines[1];
  // The twelve places are the convênio's six digits, five places of the title's number and the
  // check digit.
  EXPECT_EQ(At(d, 63, 12), "12345600012" + Layout().CalcularDigitoVerificador(a));
  // Ten days from due date to protest give instruction 06, with the count itself at 392; 01 is
  // Instrucao2 filled to two places.
  EXPECT_EQ(At(d, 157, 4), "0601");
  EXPECT_EQ(At(d, 392, 2), "10");
  // The type 5 record carries the fine: 110425 is the day after the due date of 10 April 2025, and
  // 200 at the end is 2 % with two implied decimals.
  EXPECT_EQ(At(lines[2], 1, 22), "5992" "110425" "000000000200");
  // Title b, in carteira 11, goes out with a number of zeros and a blank check digit although it
  // holds the number 13.
  EXPECT_EQ(At(lines[3], 63, 12), "00000000000 ");
  EXPECT_EQ(At(lines[3], 157, 4), "0700");
  EXPECT_EQ(At(lines[3], 174, 6), "777777");
  // Generating a file writes back into the title: b was given no instruction here and holds 07
  // afterwards. The second file is built from these changed titles.
  EXPECT_EQ(b.Instrucao1, "07");

  boleto.Cedente.Convenio = "1234567";
  boleto.DirArqRemessa = OutputDir().string();
  const auto longo = Write("credisis-400-7.rem");
  ASSERT_EQ(longo.size(), 6u);
  EXPECT_EQ(longo[1][0], '7');
  EXPECT_TRUE(ConferirRegistroCNAB(longo[0], 400, CredisisRegistro400('H')).empty());
  EXPECT_TRUE(ConferirRegistroCNAB(longo[1], 400, CredisisRegistro400('7')).empty());
  // The long variant leaves the six-digit convênio field in zeros and carries the seven digits at
  // 130 instead.
  EXPECT_EQ(At(longo[0], 41, 6), "000000");
  EXPECT_EQ(At(longo[0], 130, 7), "1234567");
  EXPECT_EQ(At(longo[1], 64, 17), "12345670000000012");
  // The bank reads the number back at 71-80 (as the long return does): the
  // convênio's places then the number's own ten, not the last ten of a
  // number the title holds in six, which would sit three places off.
  EXPECT_EQ(At(longo[1], 71, 10), "0000000012");
}

// Once a return has been read the titles take numbers of up to ten digits;
// a number longer than the places it has is refused, never cut to another
// title's number.
TEST_F(Credisis, NumbersLongerThanTheirPlacesAreRefused) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "0101500012345"}, {40, "6012345"},
                                            {77, "097"}, {95, "150325"}});
  // The file holds no detail; it is read for its effect on the number width, without which Title
  // would keep six places.
  Read("credisis-largura.ret", SequencedCnabFile({header, CnabLine(400, {{1, "9"}})}));
  ASSERT_EQ(Layout().TamanhoMaximoNossoNum, 10);
  // Seven digits fit the title's ten places but not the six this field has. The message quotes the
  // number as held, with its filling zeros.
  TFiscTitulo& t = Title("1234567");
  EXPECT_EQ(Message([&] { Layout().MontarCampoNossoNumero(t); }),
            "CrediSIS: o Nosso Número \"0001234567\" excede as 6 posições do campo");
  // The convênio's length decides the places left: four digits leave seven and six leave five,
  // eleven in all, while seven leave ten, seventeen in all. Filling zeros do not count: 1234567 is
  // held as 0001234567 and still fits after 1234, but 12345678 is one digit too long.
  const struct {
    const char* convenio;
    const char* nosso;
    const char* mensagem;  // empty: written
    const char* escrito;
  } casos[] = {{"1234", "1234567", "", "12341234567"},
               {"1234", "12345678", "excede as 7 posições do convênio 1234", ""},
               {"123456", "123456", "excede as 5 posições do convênio 123456", ""},
               {"1234567", "1234567890", "", "12345671234567890"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.convenio) + " " + c.nosso);
    boleto.Cedente.Convenio = c.convenio;
    t.SetNossoNumero(c.nosso);
    if (*c.mensagem)
      EXPECT_NE(Message([&] { Layout().MontarNossoNumeroRemessa(t); }).find(c.mensagem), std::string::npos);
    else
      EXPECT_EQ(Layout().MontarNossoNumeroRemessa(t), c.escrito);
  }
}

TEST_F(Credisis, Remittance400ProtestInstructions) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  boleto.Cedente.Convenio = "123456";
  // A value already in Instrucao1 stays, so 3 days with 05 gives 05. With none, 3 and 5 days give
  // 03 and 05, and 10 days give 06. The count at 392 is filled for 06 and blank for the other
  // instructions. Instrucao2 is 9 throughout, hence the 09 in the second half.
  const struct {
    int dias;
    const char *instrucao1, *par, *diasProtesto;
  } casos[] = {{3, "", "0309", "  "},   {4, "04", "0409", "  "}, {5, "", "0509", "  "},
               {10, "", "0609", "10"},  {6, "06", "0609", "06"}, {3, "05", "0509", "  "}};
  for (const auto& c : casos) {
    boleto.ListadeBoletos().clear();
    TFiscTitulo& t = Title("12");
    t.DataProtesto = t.Vencimento + c.dias;
    t.Instrucao1 = c.instrucao1;
    t.Instrucao2 = "9";
    // This entry stands in for the header. The generator appends two records and numbers them by
    // their place in the vector, hence 000002 and 000003.
    std::vector<std::string> remessa{"header"};
    Layout().GerarRegistroTransacao400(t, remessa);
    ASSERT_EQ(remessa.size(), 3u);
    EXPECT_EQ(At(remessa[1], 157, 4), c.par) << c.dias << " days, first instruction \"" << c.instrucao1 << "\"";
    EXPECT_EQ(At(remessa[1], 392, 2), c.diasProtesto) << c.dias;
    EXPECT_EQ(At(remessa[1], 395, 6), "000002");
    EXPECT_EQ(At(remessa[2], 395, 6), "000003");
  }
}

TEST_F(Credisis, Return400) {
  boleto.Cedente.Convenio = "123456";
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "0101500012345"}, {40, "6123456"},
                                            {47, "EMPRESA"}, {77, "097"}, {95, "150325"}, {101, "0000042"}});
  // The short detail has SeuNumero at 38 and the reason at 81, where the long one has them at 39
  // and 87. The number at 63 is the convênio followed by the title's five places.
  const std::string d1 = CnabLine(400, {{1, "1"}, {38, "SEU12"}, {63, "12345600012"}, {81, "00"}, {107, "01"},
                                        {109, "06"}, {111, "150325"}, {147, "100425"}, {153, "0000000015000"},
                                        {176, "170325"}});
  const std::string d2 = CnabLine(400, {{1, "7"}, {63, "12345600013"}, {109, "03"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("credisis-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u) << "the short variant reads type 1 only";
  // The width is 11 while a reading runs and 10 once it ends normally. The checks below use these
  // two values to tell whether a reading got to its end.
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 10);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(a.CodigoLiquidacao, "6");
  EXPECT_EQ(a.MotivoRejeicaoComando, std::vector<std::string>{"00"});
  EXPECT_EQ(a.DataCredito, DataBoleto(2025, 3, 17));

  // The short variant takes its reason strictly: two blanks stop the reading.
  // The failing title keeps what comes before the reason in the bank's order.
  std::string branco = d1;
  // Offsets of std::string count from 0, so 80 is file position 81.
  branco.replace(80, 2, "  ");
  EXPECT_EQ(PlainMessage([&] { Layout().LerRetorno400({header, branco, trailer}); }),
            "É necessário informar um número inteiro");
  // A reading starts from an empty list, so this one title is the failed one. SeuNumero and the
  // raw reason were stored before the conversion threw; the amount and the number come later and
  // still have their starting values.
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->SeuNumero.substr(0, 5), "SEU12");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->MotivoRejeicaoComando, std::vector<std::string>{"  "});
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_TRUE(boleto.ListadeBoletos()[0]->NossoNumero.empty());
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 11) << "a reading stopped by an error keeps its width";

  // An amount that is no number reads 0.
  std::string letras = d1;
  // Offset 152 is position 153, the 13-place amount. Unlike a bad reason, a bad amount does not
  // stop the reading, which ends normally and brings the width back to 10.
  letras.replace(152, 13, "ABCDEFGHIJKLM");
  Layout().LerRetorno400({header, letras, trailer});
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 10);

  EXPECT_EQ(RecusaDeOutroBanco({header, d1, trailer}, "085"),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do CrediSIS");
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 11) << "set before the bank's check";
  boleto.Cedente.SetConta("999");
  EXPECT_NE(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }).find("não correspondem"), std::string::npos);
}

TEST_F(Credisis, Remittance240) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& a = Title("123");
  a.EspecieDoc = "DMI";
  a.ValorMoraJuros = 1.5;
  a.DataProtesto = a.Vencimento + 5;
  a.CodigoNegativacao = TFiscCodigoNegativacao::cnProtestarCorrido;  // a new title does not protest
  TFiscTitulo& b = Title("124");
  b.OcorrenciaOriginal.Tipo = T::toRemessaBaixar;
  const auto lines = Write("credisis-240.rem");
  // File header, batch header, three segments for each title, batch trailer and file trailer: 2 +
  // 6 + 2 = 10. Segment numbers run on from one title to the next. The batch trailer counts the
  // eight records from the batch header to itself, the file trailer all ten.
  ASSERT_EQ(lines.size(), 10u);
  const std::string letras = testing::ExpectRecords240(lines, CredisisRegistro240);
  EXPECT_EQ(letras, "P00001Q00002R00003P00004Q00005R00006");
  const std::string& p = lines[2];
  EXPECT_EQ(At(p, 38, 20), "09760101012345000123");
  EXPECT_EQ(At(p, 107, 2), "03");
  // The kind DMI was replaced by its code on the title itself, so a later file from this title
  // starts from 03.
  EXPECT_EQ(a.EspecieDoc, "03");
  EXPECT_EQ(At(p, 127, 15), "000000000015000");
  // One place of protest code and two of days: 1 for cnProtestarCorrido and 05 for the days from
  // due date to protest. Title b asks for no protest and gives 300.
  EXPECT_EQ(At(p, 221, 3), "105");
  EXPECT_EQ(At(lines[3], 129, 8), "12345678");
  // The write-off goes out as 50 although TipoOcorrenciaToCod gives 02 for toRemessaBaixar, so
  // that table is no guide to this field.
  EXPECT_EQ(At(lines[5], 16, 2), "50");
  EXPECT_EQ(At(lines[5], 221, 3), "300");
  EXPECT_EQ(At(lines[8], 18, 6), "000008");
  EXPECT_EQ(At(lines[9], 24, 6), "000010");
}

// A CNPJ may carry letters: the company's and the payer's go out in letters
// and digits, upper case, in every record that holds them.
TEST_F(Credisis, AlphanumericCnpjInBothLayouts) {
  // Punctuation is dropped and letters are raised, leaving 14 characters. The file header has 14
  // places for them; the batch header and segment Q have 15 and put a zero in front. Treating the
  // value as a number on the way would lose the letters.
  boleto.Cedente.SetCNPJCPF("12.abc.345/01de-35");
  TFiscTitulo& a = Title("123");
  a.Sacado.Pessoa = TFiscPessoa::pJuridica;
  a.Sacado.CNPJCPF = "12.ABC.345/01DE-35";
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  auto l = Write("credisis-240-alfa.rem");
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(At(l[0], 19, 14), "12ABC34501DE35");
  EXPECT_EQ(At(l[1], 19, 15), "012ABC34501DE35");
  EXPECT_EQ(At(l[3], 19, 15), "012ABC34501DE35");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  l = Write("credisis-400-alfa.rem");
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(At(l[1], 4, 14), "12ABC34501DE35");
  EXPECT_EQ(At(l[1], 221, 14), "12ABC34501DE35");
}

TEST_F(Credisis, Remittance240TextsAsKeyed) {
  // The file header upper-cases the company name without accents; the batch
  // header and the segments write their texts as keyed (the remittance's own
  // option removes accents).
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  boleto.Cedente.Nome = "Padaria São João";
  TFiscTitulo& t = Title("123");
  t.NumeroDocumento = "nf-12/a";
  t.SeuNumero = "Pedido ção";
  t.Sacado.NomeSacado = "José Açaí";
  t.Sacado.Bairro = "Centro Histórico";
  t.Instrucao1 = "Não receber após o vencimento";
  const auto lines = Write("credisis-240-texts.rem");
  ASSERT_EQ(lines.size(), 7u);
  // CharsAt counts characters, since an accented letter takes two bytes in UTF-8 and byte offsets
  // would drift. José Açaí is 9 characters, so 31 blanks fill its 40 places; Centro Histórico has
  // 16 and loses its last letter in 15 places.
  EXPECT_EQ(testing::CharsAt(lines[0], 73, 30), "PADARIA SAO JOAO              ");
  EXPECT_EQ(testing::CharsAt(lines[1], 74, 30), "Padaria São João              ");
  EXPECT_EQ(testing::CharsAt(lines[2], 63, 15), "nf-12/a        ");
  EXPECT_EQ(testing::CharsAt(lines[2], 196, 25), "Pedido ção               ");
  EXPECT_EQ(testing::CharsAt(lines[3], 34, 40), "José Açaí" + std::string(31, ' '));
  EXPECT_EQ(testing::CharsAt(lines[3], 114, 15), "Centro Históric");
  EXPECT_EQ(testing::CharsAt(lines[3], 137, 15), "Cuiabá         ");
  EXPECT_EQ(testing::CharsAt(lines[4], 100, 40), "Não receber após o vencimento" + std::string(11, ' '));
  for (const std::string& l : lines) EXPECT_EQ(text::Utf8Length(l), 240u) << l;

  boleto.RemoveAcentosArqRemessa = true;
  const auto sem = Write("credisis-240-texts-plain.rem");
  EXPECT_EQ(testing::CharsAt(sem[3], 34, 40), "Jose Acai" + std::string(31, ' '));
}

TEST_F(Credisis, Segment240IssueAndProtestCodes) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  using N = TFiscCodigoNegativacao;
  using D = TFiscTipoDiasIntrucao;
  using R = TFiscResponEmissao;
  // With cnNenhum the dates decide: none gives 3, DataProtesto in diUteis gives 2, and a
  // DataNegativacao beside it wins and gives 5. With cnNegativar, TipoDiasNegativacao chooses 4
  // for diCorridos or 5 for diUteis. The rows with cnProtestarUteis, cnNaoProtestar and
  // cnNaoNegativar give 2, 3 and 6.
  const struct {
    R emissao;
    N negativacao;
    D diasProtesto, diasNegativacao;
    bool dataProtesto, dataNegativacao;
    const char *emissaoEsperada, *protesto;
  } casos[] = {
      {R::tbCliEmite, N::cnNenhum, {}, {}, false, false, "22", "3"},
      {R::tbBancoEmite, N::cnNenhum, D::diUteis, {}, true, false, "11", "2"},
      {R::tbBancoReemite, N::cnNenhum, D::diCorridos, D::diUteis, true, true, "41", "5"},
      {R::tbBancoNaoReemite, N::cnNegativar, {}, D::diCorridos, false, false, "52", "4"},
      {R::tbCliEmite, N::cnNegativar, {}, D::diUteis, false, false, "22", "5"},
      {R::tbCliEmite, N::cnProtestarUteis, {}, {}, false, false, "22", "2"},
      {R::tbCliEmite, N::cnNaoProtestar, {}, {}, true, false, "22", "3"},
      {R::tbCliEmite, N::cnNaoNegativar, {}, {}, false, false, "22", "6"},
  };
  for (const auto& c : casos) {
    boleto.ListadeBoletos().clear();
    boleto.Cedente.ResponEmissao = c.emissao;
    TFiscTitulo& t = Title("123");
    t.CodigoNegativacao = c.negativacao;
    t.TipoDiasProtesto = c.diasProtesto;
    t.TipoDiasNegativacao = c.diasNegativacao;
    if (c.dataProtesto) t.DataProtesto = t.Vencimento + 5;
    if (c.dataNegativacao) t.DataNegativacao = t.Vencimento + 9;
    // The call returns the title's segments in one string, and segment P is its first 240
    // characters.
    const std::string p = Layout().GerarRegistroTransacao240(t).substr(0, 240);
    EXPECT_EQ(At(p, 61, 2), c.emissaoEsperada);
    EXPECT_EQ(At(p, 221, 1), c.protesto) << c.emissaoEsperada << " " << static_cast<int>(c.negativacao);
    // The days run from due date to DataProtesto whatever the code: the row with both dates shows
    // 05, not the 9 days to DataNegativacao, and cnNaoProtestar still carries 05.
    EXPECT_EQ(At(p, 222, 2), c.dataProtesto ? "05" : "00");
  }
}

TEST_F(Credisis, Return240) {
  const std::string header = CnabLine(240, {{1, "09700000"}, {18, "2"}, {19, "11222333000181"}, {33, "000012345"},
                                            {143, "2"}, {144, "15032025"}, {158, "000042"}});
  const std::string lote = CnabLine(240, {{1, "09700011T"}});
  // A U segment completes the title opened by the T before it. This one has no such title, so its
  // 999.99 must be dropped: one title results, with the 150.00 of u1.
  const std::string u0 = CnabLine(240, {{1, "09700013"}, {14, "U"}, {78, "000000000099999"}});
  const std::string t1 = CnabLine(240, {{1, "09700013"}, {14, "T"}, {16, "06"}, {52, "000123"}, {58, "1"},
                                        {74, "10042025"}, {82, "000000000015000"}, {214, "01"}});
  const std::string u1 = CnabLine(240, {{1, "09700013"}, {14, "U"}, {78, "000000000015000"}, {138, "00000000"}});
  const std::string trailer = CnabLine(240, {{1, "09799999"}});
  Read("credisis-240.ret", CnabFile({header, lote, u0, t1, u1, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.NossoNumero, "000123");
  EXPECT_EQ(a.NumeroDocumento, "000123") << "an empty document number takes the nosso número";
  EXPECT_EQ(a.ValorRecebido, 1500000);
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"Por saldo"});
  boleto.Cedente.SetCNPJCPF("11.444.777/0001-61");
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({header, lote, t1, trailer}); }), "CNPJ\\CPF do arquivo inválido");
  // The cedente's own number has to be back before the last check, whose files carry the same
  // header.
  boleto.Cedente.SetCNPJCPF("11.222.333/0001-81");
  ExpectAmountsThatAreNoNumbersRead0("credisis-240-amounts.ret", header, lote, t1, u1, trailer,
                                     &TFiscTitulo::ValorRecebido, 1500000);
}

// With LeCedenteRetorno the convênio of the header: its leading zeros
// removed (a field of zeros keeps one) and then trimmed.
TEST_F(Credisis, Return240ConvenioFromTheHeader) {
  // Zeros go before blanks. In eight zeros and a blank, the last place is not a zero, so all eight
  // are removed, and trimming then leaves nothing.
  const struct {
    const char* campo;
    const char* convenio;
  } casos[] = {{"000012345", "12345"}, {"000000000", "0"}, {"00000000 ", ""}, {"0001234  ", "1234"}};
  boleto.LeCedenteRetorno = true;
  for (const auto& c : casos) {
    // A marker value shows that even an empty result replaces the earlier convênio.
    boleto.Cedente.Convenio = "antes";
    const std::string header = CnabLine(240, {{1, "09700000"}, {18, "2"}, {19, "11222333000181"}, {33, c.campo},
                                              {143, "2"}, {144, "15032025"}, {158, "000042"}});
    Read("credisis-240-convenio.ret", CnabFile({header, CnabLine(240, {{1, "09799999"}})}));
    EXPECT_EQ(boleto.Cedente.Convenio, c.convenio) << '"' << c.campo << '"';
  }
}

TEST_F(Credisis, RejectionReasonWording) {
  // CNAB 240: the bank's texts carry no code and no accents.
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  // This holds for refused registrations; CodeTables has a CNAB 240 write-off reason with both
  // code and accent.
  for (int motivo : {1, 6, 7, 13, 17, 41, 49, 61, 67, 88, 99}) {
    const std::string texto = Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, motivo);
    EXPECT_FALSE(texto.empty()) << motivo;
    // Where plain char is signed, the bytes of an accented letter would be negative and pass this
    // test; unsigned char prevents that.
    for (unsigned char ch : texto) EXPECT_LT(ch, 0x80) << motivo << ": " << texto;
  }
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 68), "");
  // CNAB 400: the code and a hyphen, an en dash for 73 to 77.
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  const struct {
    int motivo;
    const char* inicio;
  } casos[] = {{2, "02-"}, {46, "46-Convenio encerrado"}, {72, "72-"}, {73, "73\xE2\x80\x93Numero do controle"},
               {74, "74\xE2\x80\x93"}, {77, "77\xE2\x80\x93"}, {80, "80-"}, {84, "84-Título não localizado"},
               {99, "99-Outros motivos"}};
  for (const auto& c : casos)
    EXPECT_TRUE(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoComandoRecusado, c.motivo).starts_with(c.inicio))
        << c.motivo << ": " << Layout().CodMotivoRejeicaoToDescricao(T::toRetornoComandoRecusado, c.motivo);
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoComandoRecusado, 79), "");
}

TEST_F(Credisis, Return400LongConvenio) {
  // The seven digits must be set before the reading, as they select the long variant. The header
  // carries a different convênio, so the check can tell that the value came from the file.
  boleto.Cedente.Convenio = "1234567";
  boleto.LeCedenteRetorno = true;
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "0101500012345"}, {40, "6"},
                                            {47, "EMPRESA"}, {77, "097"}, {95, "150325"}, {101, "0000042"},
                                            {150, "7654321"}});
  const std::string d7 = CnabLine(400, {{1, "7"}, {39, "SEU7"}, {71, "0000000077"}, {87, "  "}, {107, "17"},
                                        {109, "06"}, {153, "0000000015000"}});
  const std::string d1 = CnabLine(400, {{1, "1"}, {39, "SEU8"}, {71, "1234567890"}, {87, "AB"}, {107, "17"},
                                        {109, "02"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("credisis-400-7.ret", SequencedCnabFile({header, d7, d1, trailer}));
  EXPECT_EQ(boleto.Cedente.Convenio, "7654321") << "the long variant takes the convênio at 150";
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u) << "both type 7 and type 1 lines are details";
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.SeuNumero.substr(0, 4), "SEU7");
  EXPECT_EQ(a.CodigoLiquidacao, "06") << "kept as read";
  EXPECT_EQ(a.ValorDocumento, 1500000);
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  // Numbers are stored while the width is 11, which can put a filling zero before ten digits;
  // trimming leaves the number alone to compare.
  EXPECT_EQ(text::TrimLeftView(b.NossoNumero, "0"), "1234567890");
  EXPECT_EQ(b.OcorrenciaOriginal.Tipo, T::toRetornoRegistroConfirmado);
  EXPECT_EQ(b.MotivoRejeicaoComando, std::vector<std::string>{"AB"}) << "a reason that is no number is kept";
  // The text is looked up as if the reason were 0, while the raw AB stays in the title.
  EXPECT_EQ(b.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"00-Por meio magnético"});
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 10);

  // The short variant refuses that reason with the conversion error.
  boleto.Cedente.Convenio = "123456";
  std::string curto = d1;
  // Positions 81-82 are the short variant's place for the reason; the AB already at 87 serves the
  // long one.
  curto.replace(80, 2, "AB");
  EXPECT_EQ(PlainMessage([&] { Layout().LerRetorno400Convenio6({header, curto, trailer}); }),
            "\"AB\" não é um número inteiro válido");
  Layout().LerRetorno400Convenio6({header, trailer});
  EXPECT_TRUE(boleto.ListadeBoletos().empty()) << "a header and a trailer hold no title";
}

}  // namespace
}  // namespace quinvo::boleto
