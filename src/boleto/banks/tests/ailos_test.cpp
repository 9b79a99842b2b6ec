/*
 * Checks the Ailos bank layout through one fixture: printed slip fields, the barcode, the 400- and
 * 240-column remittance and return files, and the code tables. The fixture's cedente and its Title
 * helper supply the account, agreement, number and amount that reappear as fixed digits in the
 * expected columns. Remittance tests fill titles, write a file and compare slices of its lines,
 * while return tests build lines column by column, read them and compare the resulting titles.
 * Tests switch LayoutRemessa where the layout matters, because the code tables answer differently
 * for c240 and c400. Several cases change the shared boleto step by step, so the order of
 * statements inside a test matters.
 */
#include "boleto/banks/ailos.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

// The digit worked out apart from the layout: weights 9 down to 2 from the
// right, the remainder itself is the digit, 10 reads 1.
std::string Digit(const std::string& composed) {
  // For 00123456000000123 the digits 3, 2, 1 weigh 9, 8, 7 and give 50, and 6, 5, 4, 3, 2, 1 weigh
  // 8 down to 3 and give 133. The sum 183 leaves 7 when divided by 11, the digit expected below.
  int s = 0, w = 9;
  for (auto it = composed.rbegin(); it != composed.rend(); ++it) {
    s += (*it - '0') * w;
    // The weight wraps from 2 back to 9, so the ninth digit from the right weighs 9 again.
    w = w == 2 ? 9 : w - 1;
  }
  return s % 11 == 10 ? "1" : std::to_string(s % 11);
}

// Holds the cedente and the standard title the tests start from. Expected strings throughout
// depend on these values, so changing one here means recomputing barcodes, check digits and record
// slices.
class Ailos : public testing::BankTest<TFiscBancoAilos> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBancoAilos, EncodeDateTime(2025, 3, 14, 9, 30, 15));
    // The account must be in place before Title runs, since setting a nosso número without one
    // raises an error. Account 12345 and digit 6 join into 00123456, the first eight digits of the
    // complete number.
    DefinirConta(c, "101", "5", "12345", "6");
    c.Convenio = "123456";
    // Shows up as 0000007 in the 400-column header and as 000007 in the 240-column one.
    numeroRemessa = 7;
  }
  TFiscTitulo& Title(const std::string& nosso, const std::string& carteira = "1") {
    // Amounts are integers with four decimals, so 1500000 is 150.00 and is written to the files as
    // 15000 cents. The due date of 10 May 2024 is the base for the fine, interest and protest
    // dates in the remittance tests.
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2024, 5, 10), DataBoleto(2024, 4, 10), 1500000,
                                testing::NaRuaA("8900-000", "Blumenau", "SC", "Centro"));
    t.SetCarteira(carteira);
    // Pads the number with zeros to 17 digits. The account is not part of the stored value;
    // MontarNossoNumeroCompleto puts it in front later.
    t.SetNossoNumero(nosso);
    return t;
  }
};

TEST_F(Ailos, NossoNumeroDigitAndPrintedFields) {
  TFiscTitulo& t = Title("123");
  EXPECT_EQ(t.NossoNumero, "00000000000000123");
  // Eight digits of account with its digit, then the last nine digits of the number.
  EXPECT_EQ(Layout().MontarNossoNumeroCompleto(t), "00123456000000123");
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "7");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "00123456000000123");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "0101-5/12345-6");
  EXPECT_EQ(Layout().GetLocalPagamento(), "Pagar preferencialmente nas cooperativas do Sistema Ailos.");

  // Remainders 10 and 0, searched over numbers and checked apart.
  bool dez = false, zero = false;
  // With this account, n = 1 gives the sum 142 and remainder 10, and n = 6 gives 187 and remainder
  // 0, so the loop ends after six rounds. Another account in SetUp would move these hits, which is
  // why they are searched for and not fixed.
  for (int n = 1; n < 200 && !(dez && zero); ++n) {
    t.SetNossoNumero(std::to_string(n));
    const std::string composto = Layout().MontarNossoNumeroCompleto(t);
    EXPECT_EQ(Layout().CalcularDigitoVerificador(t), Digit(composto)) << n;
    // The sum is taken again because the printed digit cannot tell remainder 10 from remainder 1:
    // both read 1.
    int s = 0, w = 9;
    for (auto it = composto.rbegin(); it != composto.rend(); ++it, w = w == 2 ? 9 : w - 1) s += (*it - '0') * w;
    dez |= s % 11 == 10;
    zero |= s % 11 == 0;
  }
  EXPECT_TRUE(dez && zero);

  // Clearing the field directly leaves the title intact, so the error comes from the setter, which
  // needs the account.
  boleto.Cedente.Conta.clear();
  EXPECT_EQ(Message([&] { t.SetNossoNumero("5"); }), "Banco Cecred requer que a Conta seja informada.");
}

TEST_F(Ailos, Barcode) {
  TFiscTitulo& t = Title("123");
  // The 44 digits are checked in slices. Offsets 4 to 8 are left out of the comparison; offset 9
  // starts the ten-digit amount and offset 19 the 25-digit bank part.
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  ASSERT_EQ(barras.size(), 44u);
  EXPECT_EQ(barras.substr(0, 4), "0859");
  EXPECT_EQ(barras.substr(9, 10), "0000015000");
  // Agreement in six digits, account with its digit in eight, number in nine and carteira in two:
  // 6 + 8 + 9 + 2 = 25, which fills the code up to 44.
  EXPECT_EQ(barras.substr(19), "123456" "00123456" "000000123" "01");
  // A letter carteira would put a letter in the barcode: refused.
  t.Carteira = "A";
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }).find("44 dígitos"), std::string::npos);
  t.SetCarteira("1");
  boleto.Cedente.Convenio.clear();
  // An empty agreement is no error here: it is written as six zeros, keeping the later fields at
  // their offsets.
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(19, 6), "000000");
  // A number above the 32-bit limit (or the field's nine digits) would
  // print zeros or another number in its place: refused naming the field.
  t.SetNossoNumero("2147483648");
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }).find("Nosso Número"), std::string::npos);
  // The largest number that fits nine digits is still accepted. Its field starts at 19 + 6 + 8 =
  // 33.
  t.SetNossoNumero("999999999");
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(33, 9), "999999999");
  // Eight account digits plus the check digit make nine, one more than the field holds, so the
  // barcode is refused and not cut short.
  boleto.Cedente.SetConta("12345678");
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }).find("Conta"), std::string::npos);
}

TEST_F(Ailos, Remittance400) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("1", "11");
  a.PercentualMulta = 2;
  a.DataMoraJuros = a.Vencimento + 1;
  // 0.125 is exact in binary, so 12.5 cents is a real tie. Rounding half up would write 13, and
  // the expected 12 pins rounding to even.
  a.ValorMoraJuros = 0.125;
  a.OcorrenciaOriginal.Tipo = T::toRemessaProtestar;
  a.DataProtesto = DataBoleto(2024, 5, 15);
  a.Mensagem = {"Não receber após o vencimento"};
  boleto.Cedente.CaracTitulo = TFiscCaracTitulo::tcDescontada;
  TFiscTitulo& b = Title("2");
  // A protest date equal to the due date means no protest: the command columns read 00 and the
  // days stay blank.
  b.DataProtesto = b.Vencimento;
  // A species the table does not know is written as 00 and does not stop the file.
  b.EspecieDoc = "XX";
  const auto lines = Write("ailos-400.rem");
  // Header, first title, its fine record, second title, trailer. Only the first title has a fine,
  // so only it gets a type 5 record.
  ASSERT_EQ(lines.size(), 5u);
  testing::ExpectRecords(lines, "07579", AilosRegistro400);
  // Columns in At count from 1. Agency in four digits, its digit, account in eight, its digit.
  EXPECT_EQ(At(lines[0], 27, 14), "0101" "5" "00012345" "6");
  EXPECT_EQ(At(lines[0], 77, 18), "085AILOS          ");
  EXPECT_EQ(At(lines[0], 101, 7), "0000007");
  EXPECT_EQ(At(lines[0], 130, 7), "0123456");
  const std::string& d = lines[1];
  EXPECT_EQ(At(d, 2, 16), "02" "11222333000181");
  EXPECT_EQ(At(d, 64, 17), "00123456000000001");
  // Both titles share the cedente's tcDescontada, yet 04DSC appears for carteira 11 and stays
  // blank for carteira 1 below. The last two digits are the command for the protest occurrence.
  EXPECT_EQ(At(d, 102, 9), "04DSC" "11" "09");
  EXPECT_EQ(At(d, 148, 2), "01");
  EXPECT_EQ(At(d, 157, 2), "06");
  EXPECT_EQ(At(d, 161, 13), "0000000000012");  // 12.5 to the even cent
  // Upper-cased in the letters a to z only: accents stay as keyed.
  EXPECT_EQ(At(d, 235, 37), text::FitRight("JOSé DA SILVA", 37));
  EXPECT_EQ(At(d, 275, 40), text::PadRight("RUA A, 10", 40));
  // The postcode has seven digits once its hyphen is gone, and is set to the right of its eight
  // columns with a leading blank.
  EXPECT_EQ(At(d, 327, 8), " 8900000");
  // The message takes 40 columns and the two after it hold the protest days: 15 May less 10 May is
  // 05.
  EXPECT_EQ(At(d, 352, 42), text::FitRight("NãO RECEBER APóS O VENCIMENTO", 40) + "05");
  // Record 5, then the fine's date, the day after the due date, and its rate of 2 % with two
  // decimals, 200.
  EXPECT_EQ(At(lines[2], 1, 22), "5992" "110524" "000000000200");
  const std::string& d2 = lines[3];
  EXPECT_EQ(At(d2, 102, 5), "     ");
  EXPECT_EQ(At(d2, 148, 2), "00");
  EXPECT_EQ(At(d2, 157, 2), "00");
  EXPECT_EQ(At(d2, 392, 2), "  ");

  boleto.DirArqRemessa = ::testing::TempDir();
  b.OcorrenciaOriginal.Tipo = T::toRemessaBaixar;
  EXPECT_EQ(At(Write("ailos-400-b.rem")[3], 157, 2), "44");
  // The field is assigned directly, bypassing SetCarteira, so the refusal has to come from
  // generating the file. The error quotes the bad value.
  b.Carteira = "X";
  EXPECT_NE(Message([&] { boleto.GerarRemessa(1); }).find("'X'"), std::string::npos);
}

TEST_F(Ailos, Remittance400RefusesAnEmptyCarteiraOrNossoNumero) {
  std::vector<std::string> lines;
  TFiscTitulo& t = Title("123");
  // Both are read as numbers: an empty one is refused with the slip's error.
  t.Carteira.clear();
  EXPECT_EQ(Message([&] { Layout().GerarRegistroTransacao400(t, lines); }), "'' não é um valor inteiro válido");
  t.SetCarteira("1");
  t.NossoNumero.clear();
  EXPECT_EQ(Message([&] { Layout().GerarRegistroTransacao400(t, lines); }), "'' não é um valor inteiro válido");
  // A refused title adds no record, so the caller's list holds no half-built line.
  EXPECT_TRUE(lines.empty());
}

TEST_F(Ailos, Return400) {
  // Column 27 packs agency 0101, digit 5, account 00012345, digit 6 and agreement 123456 without
  // separators.
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "01015000123456123456"},
                                            {47, "EMPRESA MODELO"}, {77, "085AILOS"}, {95, "150325"}});
  // Column 107 holds carteira 01 and occurrence 06 side by side, and column 176 the credit date
  // 170325 followed by the fee 0000250, which is 2.50.
  const std::string d1 = CnabLine(400, {{1, "7"}, {39, "SEU1"}, {64, "00123456000000001"}, {87, "00"},
                                        {107, "0106"}, {111, "170325NF-1"}, {147, "100425"},
                                        {153, "0000000015000"}, {176, "1703250000250"}, {306, "0000000014750"}});
  const std::string d2 = CnabLine(400, {{1, "7"}, {64, "00123456000000002"}, {87, "04"}, {107, "0103"},
                                        {111, "000000"}});
  // A record that does not begin with 7 yields no title, even with a valid occurrence in its
  // columns; hence two titles from three middle lines.
  const std::string other = CnabLine(400, {{1, "1"}, {107, "0106"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("ailos-400.ret", SequencedCnabFile({header, d1, other, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.NumeroArquivo, 123456);
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2025, 3, 15));
  EXPECT_EQ(boleto.Cedente.CodigoCedente, "123456");
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(a.CodigoLiquidacao, "06");
  EXPECT_EQ(a.CodigoLiquidacaoDescricao, "06-Liquidação Normal");
  EXPECT_EQ(a.MotivoRejeicaoComando, std::vector<std::string>{"00"});
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"Liquidado, retorno não mapeado"});
  EXPECT_EQ(a.NossoNumero, "00123456000000001");
  EXPECT_EQ(a.Carteira, "01");
  EXPECT_EQ(a.ValorDocumento, 1500000);
  EXPECT_EQ(a.ValorDespesaCobranca, 25000);
  EXPECT_EQ(a.ValorRecebido, 1475000);
  EXPECT_EQ(a.DataCredito, DataBoleto(2025, 3, 17));
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.OcorrenciaOriginal.Tipo, T::toRetornoComandoRecusado);
  EXPECT_EQ(b.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"04-Valor do desconto inválido"});
  // Blank credit columns and an occurrence date of zeros both read as date 0, not as an error.
  EXPECT_EQ(b.DataCredito, 0);
  EXPECT_EQ(b.DataOcorrencia, 0);

  EXPECT_EQ(RecusaDeOutroBanco({header, d1, trailer}, "237"),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do AILOS");
  std::string texto = d2;
  // String offsets count from 0 while CnabLine counts from 1, so offset 86 is column 87, the
  // reason field.
  texto.replace(86, 2, "X1");
  EXPECT_EQ(PlainMessage([&] { Layout().LerRetorno400({header, d1, texto, trailer}); }),
            "\"X1\" não é um número inteiro válido");
  EXPECT_EQ(boleto.ListadeBoletos().size(), 2u) << "the titles before the line stay";
  // Two blanks are no number either; the failing title keeps what the bank's
  // order read before its reason, and nothing after it.
  std::string branco = d2;
  branco.replace(38, 4, "SEU2");
  branco.replace(86, 2, "  ");
  branco.replace(152, 13, "0000000020000");
  EXPECT_EQ(PlainMessage([&] { Layout().LerRetorno400({header, d1, branco, trailer}); }),
            "É necessário informar um número inteiro");
  // Each read starts the list anew; otherwise the titles of the earlier reads would still be
  // counted. The two here are d1 and the title that failed halfway.
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& parcial = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(parcial.SeuNumero.substr(0, 4), "SEU2");
  EXPECT_EQ(parcial.MotivoRejeicaoComando, std::vector<std::string>{"  "});
  EXPECT_EQ(parcial.ValorDocumento, 0) << "the amounts come after the reason";
  EXPECT_TRUE(parcial.NossoNumero.empty());
  // An amount that is no number reads 0.
  std::string letras = d1;
  letras.replace(305, 13, "ABCDEFGHIJKLM");
  Layout().LerRetorno400({header, letras, trailer});
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 1500000);
  // The account in the header must match the cedente's, or the file is refused.
  boleto.Cedente.SetConta("99999");
  EXPECT_NE(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }).find("não correspondem"), std::string::npos);
}

TEST_F(Ailos, Remittance240) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& a = Title("1");
  a.PercentualMulta = 2;
  // The percentage is turned into an amount in the R record: 2 % of 150.00 is written as 300
  // cents.
  a.CodigoMulta = TFiscCodigoMulta::cmPercentual;
  a.DataMoraJuros = a.Vencimento + 1;
  a.Mensagem = {"Linha um", std::string(230, 'x')};
  a.CodigoNegativacao = TFiscCodigoNegativacao::cnProtestarCorrido;
  a.DiasDeProtesto = 5;
  a.DataProtesto = a.Vencimento + 5;
  TFiscTitulo& b = Title("2");
  b.ValorMoraJuros = 1.5;
  b.CodigoMoraJuros = TFiscCodigoJuros::cjValorDia;
  b.CodigoNegativacao = TFiscCodigoNegativacao::cnNegativarUteis;
  b.OcorrenciaOriginal.Tipo = T::toRemessaConcederDesconto;
  const auto lines = Write("ailos-240.rem");
  // File header, lot header, six segments, lot trailer, file trailer.
  ASSERT_EQ(lines.size(), 2u + 6 + 2);
  const std::string letras = testing::ExpectRecords240(lines, AilosRegistro240, "085");
  // The fine adds an R and the message an S to the first title. The second has neither and stays
  // at P and Q, and the numbering runs on across titles.
  EXPECT_EQ(letras, "P00001Q00002R00003S00004P00005Q00006");
  EXPECT_EQ(At(lines[0], 53, 19), "00101" "5" "000000012345" "6");
  EXPECT_EQ(At(lines[0], 158, 9), "000007087");
  EXPECT_EQ(At(lines[1], 74, 30), text::PadRight("Empresa Modelo Ltda", 30));
  const std::string& p = lines[2];
  EXPECT_EQ(At(p, 38, 20), "00123456000000001   ");
  // The same species DM is 02 in this layout and 01 in the 400-column one.
  EXPECT_EQ(At(p, 107, 2), "02");
  EXPECT_EQ(At(p, 118, 24), "3" "00000000" "000000000000000");
  // Code 1 for protest in running days, then the two-digit count 05.
  EXPECT_EQ(At(p, 221, 3), "105");
  EXPECT_EQ(At(lines[4], 66, 24), "1" "11052024" "000000000000300");  // 2 % of 150.00
  // "Linha um" and the joining blank take 9 characters, which leaves room for 191 of the 230 x's.
  const std::string s = lines[5];
  // The message text as keyed (each line trimmed, joined by a blank), cut
  // after its 200th character.
  EXPECT_EQ(At(s, 19, 200), text::PadRight("Linha um " + std::string(191, 'x'), 200));
  const std::string& p2 = lines[6];
  EXPECT_EQ(At(p2, 16, 2), "07");
  EXPECT_EQ(At(p2, 118, 24), "3" "00000000" "000000000000150") << "no interest date: code 3, value kept";
  EXPECT_EQ(At(p2, 221, 3), "300");
  // The lot counts its own header and trailer: 6 + 2 = 8 records, for 2 titles totalling 300.00.
  // The file trailer counts one lot and 10 records.
  EXPECT_EQ(At(lines[8], 18, 29), "000008" "000002" "00000000000030000");
  EXPECT_EQ(At(lines[9], 18, 12), "000001" "000010");

  // The same remittance again: the same totals; species written back untouched.
  boleto.DirArqRemessa = ::testing::TempDir();
  const auto again = Write("ailos-240-b.rem");
  // Equal trailers show that counts and sums restart with each file and do not add up across
  // calls.
  EXPECT_EQ(again[8], lines[8]);
  EXPECT_EQ(again[9], lines[9]);
  EXPECT_EQ(a.EspecieDoc, "DM");

  // With the first title gone, its R and S go too: 2 + 2 + 2 = 6 lines, and the segment numbering
  // starts again at 1.
  boleto.ListadeBoletos().erase(boleto.ListadeBoletos().begin());
  const auto one = Write("ailos-240-c.rem");
  ASSERT_EQ(one.size(), 6u);
  EXPECT_EQ(At(one[2], 9, 6), "00001P");
  EXPECT_EQ(At(one[4], 18, 12), "000004" "000001");
  EXPECT_EQ(At(one[5], 24, 6), "000006");
}

TEST_F(Ailos, Return240) {
  const std::string header = CnabLine(240, {{1, "08500000"}, {18, "2"}, {19, "11222333000181"}, {33, "123456"},
                                            {53, "00101"}, {60, "000000123456"}, {73, "EMPRESA MODELO"},
                                            {143, "2"}, {144, "15032025"}, {158, "000042"}});
  const std::string lote = CnabLine(240, {{1, "08500011T"}});
  // A U segment completes the T before it. This one has no T yet, so its 999.99 must not reach a
  // title.
  const std::string u0 = CnabLine(240, {{1, "08500013"}, {14, "U"}, {78, "000000000099999"}});
  // Column 214 holds two-character reasons in a row. The blank pair between 01 and 33 is skipped,
  // so two reasons come out and not three.
  const std::string t1 = CnabLine(240, {{1, "08500013"}, {14, "T"}, {16, "06"}, {38, "00123456000000001"},
                                        {58, "1"}, {59, "NF-1"}, {74, "10042025"}, {82, "000000000015000"},
                                        {106, "SEU1"}, {199, "000000000000250"}, {214, "01  33"}});
  // Column 138 carries two dates of eight digits: the occurrence on 17 April 2025, then a credit
  // date of zeros that reads 0.
  const std::string u1 = CnabLine(240, {{1, "08500013"}, {14, "U"}, {78, "000000000014750"}, {138, "1704202500000000"}});
  const std::string t2 = CnabLine(240, {{1, "08500013"}, {14, "T"}, {16, "76"}, {74, "00000000"}});
  const std::string trailer = CnabLine(240, {{1, "08599999"}});
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  Read("ailos-240.ret", CnabFile({header, lote, u0, t1, u1, t2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2025, 3, 15));
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(a.NossoNumero, "00123456000000001");
  EXPECT_EQ(a.Carteira, "01");
  EXPECT_EQ(a.ValorRecebido, 1475000) << "the U before any T is ignored";
  EXPECT_EQ(a.DataOcorrencia, DataBoleto(2025, 4, 17));
  EXPECT_EQ(a.DataCredito, 0);
  EXPECT_EQ(a.MotivoRejeicaoComando, (std::vector<std::string>{"01", "33"}));
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando,
            (std::vector<std::string>{"01-Por Saldo", "33-Liquidação na Internet (Home banking)"}));
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado) << "76 reads as 06";
  EXPECT_EQ(b.Vencimento, 0);

  EXPECT_EQ(RecusaDeOutroBanco({header, lote, t1, trailer}, "756"),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do AILOS");
  std::string longo = t1;
  // Twenty digits fill the whole field but exceed the 17 allowed. The failing title stays in the
  // list with what was read up to that point.
  longo.replace(37, 20, "12345678901234567890");
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({header, lote, longo, trailer}); }),
            "Tamanho Máximo do Nosso Número é: 17");
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 1500000) << "read before the nosso número";
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDespesaCobranca, 0) << "read after it";
  // An amount that is no number reads 0.
  std::string letras = u1;
  letras.replace(77, 15, "ABCDEFGHIJKLMNO");
  Layout().LerRetorno240({header, lote, t1, letras, trailer});
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->DataOcorrencia, DataBoleto(2025, 4, 17));
  boleto.Cedente.SetCNPJCPF("11.444.777/0001-61");
  EXPECT_NE(Message([&] { Layout().LerRetorno240({header, lote, t1, trailer}); }).find("não corresponde"),
            std::string::npos);
  // With this set, the company is taken from the header instead of being compared with it, so the
  // CNPJ that was refused just above is now replaced.
  boleto.LeCedenteRetorno = true;
  Layout().LerRetorno240({header, lote, t1, trailer});
  EXPECT_EQ(text::OnlyDigits(boleto.Cedente.CNPJCPF), "11222333000181");
  EXPECT_EQ(boleto.Cedente.Convenio, "123456");
  EXPECT_EQ(boleto.Cedente.Conta, "00012345");  // 60-70
  // A CNPJ the company's setter refuses stops the reading before the person
  // kind (written last) changes.
  std::string invalido = header;
  // The leading 1 lands in column 18, the person kind, and the rest is a CNPJ with wrong check
  // digits. Since pJuridica is set beforehand, a kind written too early would show.
  invalido.replace(17, 15, "111222333000199");
  boleto.Cedente.TipoInscricao = TFiscPessoa::pJuridica;
  EXPECT_EQ(PlainMessage([&] { Layout().LerRetorno240({invalido, lote, t1, trailer}); }), "CNPJ inválido.");
  EXPECT_EQ(boleto.Cedente.TipoInscricao, TFiscPessoa::pJuridica);
}

TEST_F(Ailos, CodeTablesFollowTheLayout) {
  // The description is looked up from the type and not from the code read, so code 95 comes back
  // labelled 36. The literal for code 28 is split because D is a hexadecimal digit and would
  // otherwise be taken into the escape before it.
  const struct {
    TFiscLayoutRemessa layout;
    int codigo;
    T tipo;
    const char* descricao;
  } casos[] = {
      {TFiscLayoutRemessa::c240, 95, T::toRetornoConfirmacaoEmailSMS, "36-Confirmação de envio de e-mail e SMS"},
      {TFiscLayoutRemessa::c240, 3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
      {TFiscLayoutRemessa::c400, 3, T::toRetornoComandoRecusado,
       "03-Comando recusado (Motivo indicado na posição 087/088)"},
      {TFiscLayoutRemessa::c400, 28, T::toRetornoDebitoTarifas, "28\xE2\x80\x93" "Débito de tarifas/custas"},
      {TFiscLayoutRemessa::c400, 95, T::toRetornoOutrasOcorrencias, ""},
  };
  for (const auto& c : casos) {
    boleto.LayoutRemessa = c.layout;
    EXPECT_EQ(Layout().CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
    EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(c.tipo), c.descricao) << c.codigo;
  }
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoLiquidado), "06");
  // In this layout code 3 maps to toRetornoRegistroRecusado, and toRetornoComandoRecusado has no
  // code, so the answer is empty.
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoComandoRecusado), "");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 8), "08-Nosso Número Inválido");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 94),
            "94-Código da Carteira inválido para envio e-mail.");
  // A reason missing from a type's table gives that type's fallback text, while a type without a
  // table gives an empty string, as toRetornoComandoRecusado does below.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoInstrucaoRejeitada, 96),
            "Ocorrencia(02,03,26)- retorno não mapeado");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoDevolvidoPeloCartorio, 99),
            "99-Estorno por rejeição cartorária");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoDevolvidoPeloCartorio, 69),
            "Devolvido Cartorio, retorno não mapeado");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoDebitoTarifas, 21), "Tarifas, retorno não mapeado");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoComandoRecusado, 1), "");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoBaixado, 0), "00-Solicitada pelo cliente");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroConfirmado, 7),
            "Confirmado, retorno não mapeado");
  // The same type has a fallback text under c240 but none here, so the layout must be set before
  // the lookup.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoDebitoTarifas, 1), "");
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(32), T::toRemessaCancelarDesconto);
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(3), T::toRemessaRegistrar);
  // Choosing the CECRED type leads to the same bank name.
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoCECRED);
  EXPECT_EQ(boleto.Banco().Nome(), "AILOS");
}

}  // namespace
}  // namespace quinvo::boleto
