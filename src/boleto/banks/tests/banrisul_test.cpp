/*
 * Runs the Banrisul layout through the whole component and compares exact columns: the barcode and
 * its key, CNAB 400 and 240 remittances, returns in both formats, and the code tables. The tests
 * share one component, whose title list, beneficiary and layout object keep their state between
 * calls, so many steps depend on what an earlier step left set. Remittances are written to disk
 * and read back line by line; returns are made up as fixed-width lines and read from a file or
 * handed straight to the reader. Columns are 1-based in At and CnabLine, but 0-based in substr and
 * replace.
 */
#include "boleto/banks/banrisul.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

// Titles made here stay in the component's list, so a later remittance in the same test writes
// them all again, along with whatever the previous one wrote back into them.
class Banrisul : public testing::BankTest<TFiscBanrisul> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBanrisul, EncodeDateTime(2025, 3, 14, 9, 30, 15));
    // These fields are assigned directly and not through SetAgencia and SetConta, so they hold
    // exactly these texts and no padding; the expected columns below are built from them.
    c.Agencia = "0100";
    c.CodigoCedente = "123456789";
    c.Conta = "123456789";
    c.ContaDigito = "0";
    c.Convenio = "1234567";
    c.Cidade = "Porto Alegre";
    // The number Write(name) passes on; tests that call MontarRemessa or GerarRegistroHeader240
    // give their own number instead.
    numeroRemessa = 3;
  }
  TFiscTitulo& Title(const std::string& nosso) {
    // Amounts of this type count ten-thousandths of a real: 1500000 is 150,00 and appears in a
    // file as 15000 cents.
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2025, 4, 10), DataBoleto(2025, 3, 14), 1500000,
                                testing::NaRuaA("90000-000", "Porto Alegre", "RS", "Centro"));
    // Eight digits without the check digits. The layout adds those itself, so title "1" is stored
    // as 00000001 and written to a remittance as 0000000183.
    t.NossoNumero = text::PadLeft(nosso, 8, '0');
    t.DataProcessamento = DataBoleto(2025, 3, 14);
    return t;
  }
};

TEST_F(Banrisul, DigitsKeyAndPrintedFields) {
  TFiscTitulo& t = Title("1");
  EXPECT_EQ(TFiscBanrisul::CalculaDigitosChaveASBACE("00000001"), "83");
  EXPECT_EQ(Message([] { TFiscBanrisul::CalculaDigitosChaveASBACE("0000X001"); }), "'X' não é um valor inteiro válido");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "00000001.83");
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbBancoEmite;
  std::string barras = boleto.Banco().MontarCodigoBarras(t);
  ASSERT_EQ(barras.size(), 44u);
  EXPECT_EQ(barras.substr(0, 3), "041");
  // The first 23 digits of the key: two that open with the issuer (1 when the bank issues the
  // slip, 2 when the client does), the agency, seven digits of the beneficiary's code, the own
  // number and "40". The two ASBACE digits over these 23 make it 25, which fills the barcode from
  // offset 19 to 44.
  const std::string chave = "11" "0100" "1234567" "00000001" "40";
  EXPECT_EQ(barras.substr(19), chave + TFiscBanrisul::CalculaDigitosChaveASBACE(chave));
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbCliEmite;
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(19, 2), "21");
  // The general digit is never 0.
  for (int i = 0; i < 40; ++i) {
    // Forty amounts, from 100,00 to 139,00 in steps of one real, so the general digit at offset 4
    // is worked out over varied input.
    t.ValorDocumento = 1000000 + i * 10000;
    EXPECT_NE(boleto.Banco().MontarCodigoBarras(t)[4], '0');
  }
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "0100/1234567-89");
  // With the agency in front of the code, the two file versions part ways: 40 takes the first
  // seven digits as they come (0100123), while 103 skips the agency and takes 1234567. The printed
  // code changes too.
  boleto.Cedente.CodigoCedente = "0100123456789";
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(21, 11), "0100" "0100123") << "version 40: the whole code";
  Layout().LayoutVersaoArquivo = 103;
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(21, 11), "0100" "1234567");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "0100123456789");
  EXPECT_EQ(Layout().OrientacoesBanco.at(0), "SAC       BANRISUL - 0800 646 1515\r\nOUVIDORIA BANRISUL - 0800 644 2200");
  // An amount of eleven digits of cents would push the key one place and
  // print a slip no bank reads: refused, never a 45-digit barcode.
  t.ValorDocumento = 100000000 * kMoedaUnidade;
  EXPECT_EQ(Message([&] { boleto.Banco().MontarCodigoBarras(t); }),
            t.Identificacao() + ": código de barras com 45 caracteres, esperados 44 dígitos");
}

// A remittance stopped by a title's error must not leave its segment counts
// to the next file's batch trailer.
TEST_F(Banrisul, AFailedRemittanceLeavesNoCountsToTheNext) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& a = Title("1");
  a.PercentualMulta = 2;  // a segment R, counted before the next title fails
  TFiscTitulo& b = Title("2");
  // A write-off code the layout refuses. It sits on the second title, so the first one's segments
  // have already been generated when the exception leaves MontarRemessa.
  b.Instrucao2 = "5";
  EXPECT_EQ(Message([&] { boleto.MontarRemessa(1); }), "Código de Baixa/Devolução informado incorretamente!");
  b.Instrucao2 = "";
  const std::string conteudo = boleto.MontarRemessa(2).Conteudo;
  const auto lines = text::Split(text::ReplaceAll(conteudo, "\r\n", "\n"), '\n');
  ASSERT_GE(lines.size(), 9u);
  // The batch count covers its own header and trailer: five segments plus two lines is 7. A
  // segment R left over from the failed run would make it 8.
  EXPECT_EQ(At(lines[7], 18, 12), "000007" "000002") << "2 x 3 items + one segment R";
  // The file trailer counts all the lines: the batch's 7 plus the file header and the file
  // trailer.
  EXPECT_EQ(At(lines[8], 24, 6), "000009");
}

TEST_F(Banrisul, Remittance400) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("1");
  a.PercentualMulta = 2;
  a.Instrucao1 = "07";
  // The distance from the due date is what gets written: three days become the "03" at 325-326,
  // right after the fine of 2% as "020", with one decimal.
  a.DataMoraJuros = a.Vencimento + 3;
  TFiscTitulo& b = Title("2");
  // A protest date turns the first instruction into 09 and puts the days after the due date, 05,
  // at 370-371. The first title has no such date and leaves those columns blank.
  b.DataProtesto = b.Vencimento + 5;
  // Unlike the document amount, this value is in plain reais: 1.5 is written as 150 cents.
  b.ValorMoraJuros = 1.5;
  const auto lines = Write("banrisul-400.rem");
  ASSERT_EQ(lines.size(), 4u);
  // One letter a line: header, two details, trailer. The call also checks the sequence number at
  // 395-400.
  testing::ExpectRecords(lines, "0119", BanrisulRegistro400);
  EXPECT_EQ(At(lines[0], 27, 13), "0100123456789");
  EXPECT_EQ(At(lines[0], 77, 11), "041BANRISUL");
  const std::string& d = lines[1];
  EXPECT_EQ(At(d, 63, 10), "0000000183");
  EXPECT_EQ(At(d, 148, 2), "08");
  EXPECT_EQ(At(d, 157, 5), "23180") << "no protest nor write-off: 23 whatever it held; a fine: 18";
  // The replaced instruction is written back to the title, so the generator changes its input.
  EXPECT_EQ(a.Instrucao1, "23");
  EXPECT_EQ(At(d, 162, 12), std::string(12, ' '));
  EXPECT_EQ(At(d, 322, 13), "020" "03" "90000000");
  EXPECT_EQ(At(d, 370, 2), "  ");
  const std::string& d2 = lines[2];
  EXPECT_EQ(At(d2, 157, 2), "09");
  EXPECT_EQ(At(d2, 162, 12), "000000000150");
  EXPECT_EQ(At(d2, 322, 3), "   ");
  EXPECT_EQ(At(d2, 370, 2), "05");
  // Two titles of 150,00 make 30000 cents.
  EXPECT_EQ(At(lines[3], 28, 13), "0000000030000");
  boleto.DirArqRemessa = ::testing::TempDir();
  EXPECT_EQ(At(Write("banrisul-400-b.rem")[3], 28, 13), "0000000030000") << "each remittance counts from 0";
  // The total is summed in reais and rounded once: two titles of 10,005
  // make 20,01, not twice 10,00.
  a.ValorDocumento = b.ValorDocumento = 100050;
  EXPECT_EQ(At(Write("banrisul-400-c.rem")[3], 28, 13), "0000000002001");
}

// A title's segments carry "*****" where their number goes; the trailer
// numbers them over the list it is given and totals the amounts of the
// segments P it finds there.
TEST_F(Banrisul, TrailerNumbersTheSegmentsAndTotalsTheList) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& a = Title("1");
  a.PercentualMulta = 2;
  TFiscTitulo& b = Title("2");
  // A decoy: the payer's name holds the same five asterisks as the number's place, so a blind
  // search and replace over the text would spoil segment Q.
  b.Sacado.NomeSacado = "Loja *****";
  std::vector<std::string> lista{Layout().GerarRegistroHeader240(1)};
  for (TFiscTitulo* t : {&a, &b}) {
    // One list entry holds all of a title's segments, joined by CR LF, so it must be split before
    // any column is read.
    lista.push_back(Layout().GerarRegistroTransacao240(*t));
    for (const std::string& r : text::Split(text::ReplaceAll(lista.back(), "\r\n", "\n"), '\n'))
      EXPECT_EQ(At(r, 9, 5), "*****") << r.substr(0, 14);
  }
  // The amount of the second title's segment P as the list holds it.
  lista[2].replace(85, 15, "000000000012345");
  // The list is changed in place: the numbers replace the asterisks in its entries, which is why
  // the loop below reads them from `lista` and not from the result.
  const std::string trailer = Layout().GerarRegistroTrailler240(lista);
  std::string letras;
  for (size_t i = 1; i < lista.size(); ++i)
    for (const std::string& r : text::Split(text::ReplaceAll(lista[i], "\r\n", "\n"), '\n'))
      letras += At(r, 14, 1) + At(r, 9, 5);
  EXPECT_EQ(letras, "P00001Q00002R00003P00004Q00005");
  EXPECT_NE(lista[2].find("Loja *****"), std::string::npos) << "a payer's name is no number's place";
  // The total follows the text of the list and not the titles: 15000 from the first segment P plus
  // the 12345 patched into the second gives 27345, though both titles are still worth 150,00.
  EXPECT_EQ(At(trailer, 18, 29), "000007" "000002" "00000000000027345");
  // Building the trailer also clears the count of segments R, ready for the next remittance.
  EXPECT_EQ(Layout().FiQtdSegmentoR, 0);
}

TEST_F(Banrisul, Remittance240) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& a = Title("1");
  a.PercentualMulta = 2.5;
  a.DataBaixa = a.Vencimento + 30;
  a.DataProtesto = a.Vencimento + 5;
  TFiscTitulo& segundo = Title("2");
  segundo.ValorMoraJuros = 1.5;
  segundo.Sacado.Bairro = "Centro Histórico";
  auto lines = Write("banrisul-240.rem");
  // File header and batch header, then P, Q and R for the title with a fine, P and Q for the
  // other, and the two trailers.
  ASSERT_EQ(lines.size(), 2u + 5 + 2);
  const std::string letras = testing::ExpectRecords240(lines, BanrisulRegistro240, "041");
  for (const std::string& l : lines) EXPECT_EQ(l.find("*****"), std::string::npos);
  EXPECT_EQ(letras, "P00001Q00002R00003P00004Q00005");
  EXPECT_EQ(At(lines[1], 12, 2), "00");
  const std::string& p = lines[2];
  EXPECT_EQ(At(p, 38, 10), "0000000183");
  EXPECT_EQ(At(p, 58, 5), "11020");
  // Protest code 1 after 05 days, then write-off code 1 after 030 days, both counted from the due
  // date.
  EXPECT_EQ(At(p, 221, 7), "1051030");
  EXPECT_EQ(a.Instrucao2, "1");
  // Fine code 2, no date, and 2,5% with two decimals as 250.
  EXPECT_EQ(At(lines[4], 66, 24), "2" "00000000" "000000000000250");
  // The second title does have interest of 1.5, but without a start date version 40 writes none of
  // it. Version 103, further down, writes the amount with a zero date.
  EXPECT_EQ(At(lines[5], 118, 24), std::string(24, '0')) << "old form: no date, zeros";
  EXPECT_EQ(At(lines[7], 18, 29), "000007" "000002" "00000000000030000");
  EXPECT_EQ(At(lines[8], 24, 6), "000009");
  // The district has sixteen characters and its field fifteen, so this checks the cut as well as
  // the accents.
  EXPECT_EQ(At(lines[6], 114, 15), text::FitRight("Centro Histórico", 15, ' ')) << "the records keep the case";

  EXPECT_EQ(segundo.Instrucao2, " ") << "no write-off: one blank written back";
  // A second remittance of the same titles takes back the blank it wrote.
  boleto.Cedente.PIX.Chave = "pix@empresa.com.br";
  boleto.DirArqRemessa = ::testing::TempDir();
  lines = Write("banrisul-240-pix.rem");
  // With a PIX key each title gains a segment Y after its others: P, Q, R, Y and P, Q, Y. The
  // numbering runs on across titles, so the second Y is number 7 and the batch counts 7 + 2 = 9
  // lines.
  ASSERT_EQ(lines.size(), 2u + 4 + 3 + 2);
  EXPECT_EQ(At(lines[5], 9, 11), "00004Y 0104");
  EXPECT_EQ(At(lines[5], 81, 1), "5");
  EXPECT_EQ(At(lines[8], 9, 5), "00007");
  EXPECT_EQ(At(lines[9], 18, 6), "000009");

  boleto.Cedente.PIX.Chave.clear();
  a.Instrucao2 = "5";
  EXPECT_EQ(Message([&] { boleto.MontarRemessa(1); }), "Código de Baixa/Devolução informado incorretamente!");
  // The valid code must be put back, because the title stays in the list and would stop the
  // following remittances too.
  a.Instrucao2 = "1";
  Layout().LayoutVersaoArquivo = 103;
  TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  // Under code 2 the value is a percentage and 120 goes past the limit; under code 1, set below,
  // the same 120 is an amount and is written as 12000 cents.
  b.CodigoMora = "2";
  b.ValorMoraJuros = 120;
  EXPECT_EQ(Message([&] { boleto.MontarRemessa(1); }), "Percentual ValorMoraJuros não pode ser maior que 99,99% !");
  b.CodigoMora = "1";
  lines = Write("banrisul-240-103.rem");
  EXPECT_EQ(At(lines[5], 118, 24), "1" "00000000" "000000000012000");
  EXPECT_EQ(At(lines[1], 12, 2), "  ");
  EXPECT_EQ(At(lines[2], 230, 11), "0000805076" "1");

  // The agreement is zero-filled in both forms; the new one keeps its letters.
  EXPECT_EQ(At(lines[1], 34, 13), "0000001234567");
  // The new form drops the hyphen and raises the letters to capitals before filling with zeros;
  // version 40, at the end of the test, keeps just the digits 1234.
  boleto.Cedente.Convenio = "ab-1234";
  TFiscDadosNFe& nf = b.CriarNFeNaLista();
  nf.NumNFe = "123";
  nf.ValorNFe = 1000000;
  nf.EmissaoNFe = DataBoleto(2025, 3, 10);
  nf.ChaveNFe = std::string(44, '9');
  lines = Write("banrisul-240-103-nfe.rem");
  EXPECT_EQ(At(lines[1], 34, 13), "0000000AB1234");
  // The invoice adds a segment Y to the second title alone, after its P and Q, which puts it at
  // index 7.
  ASSERT_EQ(lines.size(), 2u + 3 + 3 + 2);
  const std::string& y = lines[7];
  EXPECT_EQ(At(y, 14, 1) + At(y, 18, 2), "Y52");
  EXPECT_EQ(At(y, 20, 15), text::PadRight("123", 15));
  // 100,00 in cents over fifteen digits, then the issue date as day, month and year.
  EXPECT_EQ(At(y, 35, 23), "000000000010000" "10032025");
  // An invoice takes 82 columns: number 15, amount 15, date 8 and key 44. The first fills 20-101,
  // so a second would start at 102; its number is left blank and its numeric fields are zeros.
  EXPECT_EQ(At(y, 102, 15), std::string(15, ' '));
  EXPECT_EQ(At(y, 117, 67), std::string(67, '0')) << "one invoice: 117-183 all zeros";
  Layout().LayoutVersaoArquivo = 40;
  EXPECT_EQ(At(Write("banrisul-240-old.rem")[1], 34, 13), "0000000001234");
}

TEST_F(Banrisul, Return400) {
  const std::string header = CnabLine(400, {{1, "02RETORNO"}, {27, "0100123456789"}, {47, "EMPRESA"},
                                            {77, "041BANRISUL"}, {95, "150325"}, {386, "000000042"}});
  // The reasons at 383 are read in pairs of characters. The blank pair between 08 and A4 is
  // skipped, so two reasons come out, not three.
  const std::string d1 = CnabLine(400, {{1, "1"}, {38, "SEU1"}, {63, "0000000183"}, {109, "03"}, {111, "150325"},
                                        {147, "100425"}, {153, "0000000015000"}, {383, "08  A4"}});
  // The due date of zeros must read as no date (0), and the amount at 254 becomes the received
  // value.
  const std::string d2 = CnabLine(400, {{1, "1"}, {109, "25"}, {147, "000000"}, {254, "0000000015000"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("banrisul-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(boleto.Cedente.CNPJCPF, "") << "the beneficiary is overwritten after the check";
  EXPECT_EQ(boleto.Cedente.Agencia, "0100");
  EXPECT_EQ(boleto.Cedente.Conta, "123456789");
  EXPECT_EQ(boleto.Cedente.Nome, "EMPRESA");
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 10) << "the reader's width stays";
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.NossoNumero, "0000000183");
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoRegistroRecusado);
  EXPECT_EQ(a.MotivoRejeicaoComando, (std::vector<std::string>{"08", "A4"}));
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, (std::vector<std::string>{"08-Nosso Número inválido", "00 - Outros Motivos"}));
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.OcorrenciaOriginal.Tipo, T::toRetornoBaixadoPorDevolucao);
  EXPECT_EQ(b.Vencimento, 0);
  EXPECT_EQ(b.ValorRecebido, 1500000);

  // These lines go straight to the reader, so the file name in the messages is still that of the
  // file read above.
  EXPECT_EQ(RecusaDeOutroBanco({header, d1, trailer}, "033"),
            "\"" + boleto.NomeArqRetorno + "\" não é um arquivo de retorno do(a) BANRISUL");
  std::string numero = header;
  numero.replace(76, 3, "4X1");
  // The bank number is converted before it is compared, so a letter in it raises the conversion's
  // message and not the one about another bank.
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({numero, d1, trailer}); }), "'4X1' não é um valor inteiro válido");
  boleto.Cedente.CodigoCedente = "999";
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }), "Agência\\Conta do arquivo inválido");
  // With this on, the beneficiary comes from the file, and the code 999 that was just refused no
  // longer stops the reading.
  boleto.LeCedenteRetorno = true;
  std::string letra = d1;
  // Offset 160 is column 161, inside the amount at 153-165.
  letra.replace(160, 1, "X");
  Layout().LerRetorno400({header, letra, trailer});
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u) << "an amount that is not a number reads 0";
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
}

TEST_F(Banrisul, Return240) {
  boleto.Cedente.Agencia = "01000";
  const std::string header = CnabLine(240, {{1, "04100000"}, {18, "2"}, {73, "EMPRESA MODELO"}, {143, "2"},
                                            {144, "15032025"}, {158, "000042"}});
  const std::string lote = CnabLine(240, {{1, "04100011T"}, {20, "11222333000181"}, {34, "1234567"},
                                          {54, "01000"}, {60, "000123456789"}, {72, "0"}});
  // The occurrence at 16 need not be a number: "AB" is the title in transit, a code the 240 format
  // has and the 400 table does not.
  const std::string t1 = CnabLine(240, {{1, "04100013"}, {14, "T"}, {16, "AB"}, {38, "0000000183"}, {58, "1"},
                                        {59, "NF-1"}, {74, "10042025"}, {82, "000000000015000"}, {133, "1"},
                                        {138, "12345678909"}, {149, "JOSE"}});
  // Two dates side by side from 138: the occurrence on 15/04 and the credit on 16/04.
  const std::string u1 = CnabLine(240, {{1, "04100013"}, {14, "U"}, {78, "000000000015000"}, {138, "1504202516042025"}});
  // A segment Y belongs to the title whose T and U come before it; its address ends up in that
  // title's QrCode.
  const std::string y1 = CnabLine(240, {{1, "04100013"}, {14, "Y"}, {82, "pix.example/qr/1"}, {159, "TX1"}});
  const std::string t2 = CnabLine(240, {{1, "04100013"}, {14, "T"}, {16, "25"}, {214, "09"}});
  const std::string u2 = CnabLine(240, {{1, "04100013"}, {14, "U"}});
  const std::string trailerLote = CnabLine(240, {{1, "04100015"}});
  const std::string trailer = CnabLine(240, {{1, "04199999"}});
  boleto.LerNossoNumeroCompleto = true;
  Read("banrisul-240.ret", CnabFile({header, lote, t1, u1, y1, t2, u2, trailerLote, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  // The field is ten wide and the number is kept whole, yet the layout's width is 8 again after
  // the reading, as the remittance and barcode code expects.
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 8);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoEmTransito);
  EXPECT_EQ(a.NossoNumero, "0000000183");
  EXPECT_EQ(a.SeuNumero, "NF-1");
  EXPECT_EQ(a.ValorPago, 1500000);
  EXPECT_EQ(a.DataCredito, DataBoleto(2025, 4, 16));
  EXPECT_EQ(a.QrCode.url, "pix.example/qr/1");
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.OcorrenciaOriginal.Tipo, T::toRetornoBaixaPorProtesto);
  EXPECT_EQ(b.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"09 - Outros Motivos"});

  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBanrisul);
  // The lines stop at the batch trailer; without the file trailer the return is refused as
  // incomplete.
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({header, lote, t1, u1, trailerLote}); }),
            boleto.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");
  // Letters in an amount of segment U read 0; in segment T the title is noted.
  std::string letra = u1;
  // Offset 90 falls within the amount in both segments: 78-92 in U and 82-96 in T. The outcomes
  // differ: U loses just the paid value, while T makes the reader report the title.
  letra.replace(90, 1, "X");
  Layout().LerRetorno240({header, lote, t1, letra, trailerLote, trailer});
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorPago, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 1500000);
  std::string tLetra = t1;
  tLetra.replace(90, 1, "X");
  // The lines in the message count from 0: the headers are 0 and 1, so the title's T and U are 2
  // and 3.
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({header, lote, tLetra, u1, trailerLote, trailer}); }),
            "No arquivo de retorno \"" + boleto.NomeArqRetorno +
                "\", não foi possível realizar a leitura do(s) seguinte(s) título(s):\r\n - Linhas 2 e 3\r\n");
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 8) << "also after a title that failed";
  EXPECT_EQ(RecusaDeOutroBanco({header, lote, trailer}, "033"),
            "\"" + boleto.NomeArqRetorno + "\" não é um arquivo de retorno do(a) BANRISUL");
  // The batch header carries 11222333000181, so another document on the beneficiary makes the
  // whole file refused.
  boleto.Cedente.CNPJCPF = "99.999.999/0001-99";
  const std::string erro = Message([&] { Layout().LerRetorno240({header, lote, t1, u1, trailerLote, trailer}); });
  EXPECT_EQ(erro, "Não foi possível realizar a leitura do arquivo de retorno \"" + boleto.NomeArqRetorno +
                     "\" do(a) BANRISUL");
}

TEST_F(Banrisul, CodeTables) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  // The same code changes meaning with LayoutRemessa: 25 is a write-off by protest in the 240
  // format and one by return in the 400.
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(25), T::toRetornoBaixaPorProtesto);
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(24), T::toRetornoReservado);
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(98), T::toRetornoOutrasOcorrencias);
  // The type has no code of its own in the 240 table and falls to 02, whose wording it also gets;
  // the 400 table gives it 07.
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoLiquidadoParcialmente), "02");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoLiquidadoParcialmente), "02–Entrada Confirmada");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoEmTransito), "AB – Cobrança a Creditar (em trânsito)*");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(25), T::toRetornoBaixadoPorDevolucao);
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoLiquidadoParcialmente), "07");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoEmTransito), "Outras ocorrências");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoPagadorDDA), "47-Confirmação de Entrada-Pagador DDA");
  // An unlisted reason with letters is worded with 00, while an unlisted number keeps its own, as
  // 03 does below.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, std::string("XY")), "00 - Outros Motivos");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, std::string("03")), "No próprio banco");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroConfirmado, std::string("A4")), "Sacado DDA");
  // Reasons are looked up under their occurrence: AA is a payment here and a form's fee in the
  // next check.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoBaixado, std::string("AA")), "Baixa por pagamento");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoDebitoTarifas, std::string("AA")),
            "Tarifa de formulário Pré-Impresso");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoTituloEmSer, std::string("97")), "Título em cartório");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, std::string("03")), "03 - Outros Motivos");
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(16), T::toRemessaAlterarNumeroDiasProtesto);
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(3), T::toRemessaRegistrar);
}

}  // namespace
}  // namespace quinvo::boleto
