/*
 * Pins down the Citibank (745) boleto driver by comparing exact strings and columns: our-number
 * check digits, barcode, occurrence codes, daily interest, and the CNAB 400 and 240 files in both
 * directions. The fixture prepares a cedente and a fixed clock, and each test adds titles to the
 * shared boleto object, writes or reads a file, then inspects lines or titles. Column positions
 * are 1-based, as in the bank layouts, while the line vectors count from 0. Titles pile up within
 * a test, so a later remittance also contains the earlier ones.
 */
#include "boleto/banks/citibank.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

class CitiBank : public testing::BankTest<TFiscBancoCitiBank> {
 protected:
  void SetUp() override {
    // The fixed time makes generated files reproducible: it comes back as "02052024" and "093015"
    // in the CNAB 240 file header.
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobCitiBank, EncodeDateTime(2024, 5, 2, 9, 30, 15));
    DefinirConta(c, "12345", "", "123456789", "0");
    c.Convenio = "9876543210";
    c.CodigoCedente = "CITI01";
    c.Cidade = "Sao Paulo";
    c.Modalidade = "2";
  }
  // Amounts carry four implied decimals, so the default 10000000 is 1.000,00 and 100 is one cent.
  // The document numbers derive from nosso: "2" gives "772" and "552". Tests keep the returned
  // reference while adding more titles, so a title must not move when the list grows.
  TFiscTitulo& Title(const std::string& nosso, TFiscMoeda valor = 10000000) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2024, 5, 10), DataBoleto(2024, 5, 2), valor,
                                {.logradouro = "Rua A", .numero = "10", .cep = "01001-000"});
    t.NumeroDocumento = "77" + nosso;
    t.SeuNumero = "55" + nosso;
    t.SetCarteira("1");
    t.SetNossoNumero(nosso);
    t.EspecieDoc = "DM";
    return t;
  }
};

TEST_F(CitiBank, NumberingBarcodeAndDisplays) {
  // SetUp passed nine digits; the account is expected zero-filled to twelve.
  EXPECT_EQ(boleto.Cedente.Conta, "000123456789");
  TFiscTitulo& t = Title("6");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "00000000006-0");  // remainder 1
  EXPECT_EQ(Layout().MontarCampoNossoNumero(Title("45")), "00000000045-0");  // remainder 0
  // The digit is modulo 11 with weights rising from 2 at the right: 2 x 2 = 4, and 11 - 4 = 7.
  // Remainders 0 and 1 would give 11 and 10, which do not fit one digit, so both become 0 in the
  // cases above.
  EXPECT_EQ(Layout().MontarCampoNossoNumero(Title("2")), "00000000002-7");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "12345/000123456789-0");
  boleto.Cedente.AgenciaDigito = "3";
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "12345-3/000123456789-0");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(barras.substr(0, 4), "7459");
  // The 25-digit free field ends with the our number plus its check digit. The account part is
  // nine digits of "000123456789", without the first one and the last two.
  EXPECT_EQ(barras.substr(19), "3" "001" "001234567" "000000000060");
  // No digit is owed for agency or account.
  boleto.Cedente.AgenciaDigito.clear();
  boleto.Cedente.ContaDigito.clear();
  EXPECT_EQ(Message([&] { boleto.Banco().BancoClass().EhObrigatorioContaDV(); }), "");
  // Assigned directly, the account stays short of twelve digits, and building the barcode must
  // then report a message that mentions Conta.
  boleto.Cedente.Conta = "12345";
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }).find("Conta"), std::string::npos);
}

TEST_F(CitiBank, OccurrenceTable) {
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(18), T::toRetornoBaixadoPorDevolucao);
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(95), T::toRetornoConfEntradaNegativacao);
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(99), T::toRemessaRegistrar);
  // The two directions are not inverses: code 18 reads as this type, yet the type writes back as
  // "10". Likewise 95 reads as a type described under 31.
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoBaixadoPorDevolucao), "10");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoConfEntradaNegativacao), "31 - Titulo Negativado na Serasa");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoTituloNaoExiste), "");
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoTituloNaoExiste), "");
}

TEST_F(CitiBank, InterestPerDay) {
  TFiscTitulo& t = Title("2", 10000000);  // 1.000,00
  t.ValorMoraJuros = 3;
  const struct {
    TFiscCodigoJuros codigo;
    // Expected daily interest on 1.000,00 with a value of 3: 3% a month is 30,00 / 30 = 1, a
    // monthly amount of 3 is 3 / 30 = 0.1, and 3% a day is 30.
    double dia;
  } casos[] = {{TFiscCodigoJuros::cjValorDia, 3},    {TFiscCodigoJuros::cjTaxaMensal, 1},
               {TFiscCodigoJuros::cjIsento, 0},      {TFiscCodigoJuros::cjValorMensal, 0.1},
               {TFiscCodigoJuros::cjTaxaDiaria, 30}};
  for (const auto& c : casos) {
    t.CodigoMoraJuros = c.codigo;
    EXPECT_NEAR(TFiscBancoCitiBank::CalcularJurosDia(t), c.dia, 1e-9) << static_cast<int>(c.codigo);
  }
}

TEST_F(CitiBank, Remittance400Groups) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("2");  // one message: detail only
  a.Mensagem = {"Primeira"};
  a.EspecieDoc = " DM";  // as stored: not "DM"
  a.CodigoMoraJuros = TFiscCodigoJuros::cjTaxaMensal;
  a.ValorMoraJuros = 3;
  TFiscTitulo& b = Title("3");  // five messages and a guarantor with a registry number
  b.Mensagem = {"um", "dois", "três", "quatro", "cinco"};
  b.Sacado.SacadoAvalista.CNPJCPF = "123.456.789-09";
  b.Sacado.SacadoAvalista.NomeAvalista = "Avalista Com Nome Bem Comprido Ltda";
  b.Sacado.SacadoAvalista.Logradouro = "Rua B";
  b.Sacado.SacadoAvalista.Numero = "5";
  b.Sacado.SacadoAvalista.Bairro = "Centro";
  b.Sacado.SacadoAvalista.CEP = "12345";
  const auto lines = Write("citibank-400.rem", 3);
  ASSERT_EQ(lines.size(), 6u);
  // Header, detail for a, then detail, message record and guarantor record for b, then trailer.
  testing::ExpectRecords(lines, "011279", CitiBankRegistro400);
  EXPECT_EQ(At(lines[0], 27, 20), "00000000009876543210");
  EXPECT_EQ(At(lines[1], 108, 3), "101");
  // 3% a month on 1.000,00 is 1,00 a day, written as 100 cents.
  EXPECT_EQ(At(lines[1], 161, 13), "0000000000100");
  EXPECT_EQ(At(lines[1], 352, 42), text::PadRight("PRIMEIRA", 42));
  EXPECT_EQ(At(lines[1], 63, 2), "99");
  EXPECT_EQ(a.Mensagem, std::vector<std::string>{"PRIMEIRA"}) << "one message is rewritten too";
  // With a guarantor, this area holds a 15-digit registry number, two blanks and the name cut to
  // 25 characters, instead of the message seen in the first detail.
  EXPECT_EQ(At(lines[2], 352, 42), "000012345678909  AVALISTA COM NOME BEM COM");
  // The message record starts at the second message, in 80-column slots, so the fifth lands in the
  // fourth slot at column 242.
  EXPECT_EQ(At(lines[3], 2, 80), text::PadRight("DOIS", 80));
  EXPECT_EQ(At(lines[3], 242, 80), text::PadRight("CINCO", 80));
  // Record "2" reads the account as a number, record "7" as stored.
  EXPECT_EQ(At(lines[3], 367, 15), "001" "12345" "1234567");
  EXPECT_EQ(At(lines[4], 367, 15), "001" "12345" "0001234");
  EXPECT_EQ(At(lines[4], 383, 12), "00000000003" "5");
  // A short CEP is filled with zeros on the right, not the left.
  EXPECT_EQ(At(lines[4], 47, 8), "12345000");
  // Writing the file changes the title itself: messages are left upper-cased and without accents.
  EXPECT_EQ(b.Mensagem[2], "TRES");
  // The carteira is compared as three digits, so the refusal quotes "012" rather than the "12"
  // that was set.
  b.SetCarteira("12");
  boleto.DirArqRemessa = ::testing::TempDir();
  EXPECT_NE(Message([&] { boleto.GerarRemessa(4); }).find("Carteira \"012\""), std::string::npos);
}

TEST_F(CitiBank, ACarteiraThatIsNoNumberCountsZeroInTheMessageRecord) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& t = Title("2");
  t.Mensagem = {"um", "dois"};
  t.SetCarteira("1A");
  const auto lines = Write("citibank-400-carteira.rem", 5);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(At(lines[1], 108, 1), "0");  // the detail reads it the same way
  EXPECT_EQ(At(lines[2], 1, 1), "2");
  EXPECT_EQ(At(lines[2], 367, 3), "000");
}

TEST_F(CitiBank, Remittance240CountsAndTotals) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& t = Title("2", 1234500);
  // Lower case is deliberate: the 240 writer still finds code 03 for it, whereas an unlisted kind
  // such as "NP" below gives 99.
  t.EspecieDoc = "dmi";
  t.DataBaixa = t.Vencimento - 1;
  t.Sacado.SacadoAvalista.CNPJCPF = "123.456.789-09";
  t.Sacado.SacadoAvalista.Pessoa = TFiscPessoa::pFisica;
  boleto.Cedente.Modalidade.clear();
  const auto lines = Write("citibank-240.rem", 5);
  ASSERT_EQ(lines.size(), 6u);
  testing::ExpectRecords(lines, "ALPQTZ", CitiBankRegistro240, 240);
  EXPECT_EQ(At(lines[0], 144, 20), "02052024" "093015" "000005");
  EXPECT_EQ(At(lines[2], 9, 6), "00001P");
  EXPECT_EQ(At(lines[2], 38, 12), "000000000027");
  EXPECT_EQ(At(lines[2], 58, 1), " ");
  EXPECT_EQ(At(lines[2], 107, 2), "03");
  EXPECT_EQ(At(lines[2], 224, 1), "2");
  EXPECT_EQ(At(lines[3], 9, 6), "00002Q");
  EXPECT_EQ(At(lines[3], 74, 40), text::PadRight("Rua A, 10", 40)) << "as stored, no case change";
  EXPECT_EQ(At(lines[3], 129, 8), "01001000");
  EXPECT_EQ(At(lines[3], 154, 16), "1" "000012345678909");
  // The lot trailer counts its own header and trailer: L, P, Q and T make 4 records. One title
  // follows, then the total in cents, 123,45.
  EXPECT_EQ(At(lines[4], 18, 29), "000004" "000001" "00000000000012345");
  EXPECT_EQ(At(lines[5], 18, 12), "000001" "000006");
  // A second file carries its own total; a guarantor without number is kind 0.
  t.EspecieDoc = "NP";
  t.Sacado.SacadoAvalista.CNPJCPF = "000";
  // Added to the title already present, so the second file has two P/Q pairs. The lot then has 6
  // records, the file 8, and the total is 12345 + 1 cents.
  Title("3", 100);
  boleto.DirArqRemessa = ::testing::TempDir();
  boleto.NomeArqRemessa = "citibank-240-b.rem";
  const auto again = testing::ReadCnabLines(boleto.GerarRemessa(6));
  ASSERT_EQ(again.size(), 8u);
  EXPECT_EQ(At(again[2], 107, 2), "99");
  EXPECT_EQ(At(again[3], 154, 1), "0");
  // Segment numbering runs on through the lot instead of restarting for each title.
  EXPECT_EQ(At(again[4], 9, 6), "00003P");
  EXPECT_EQ(At(again[6], 18, 29), "000006" "000002" "00000000000012346");
  EXPECT_EQ(At(again[7], 24, 6), "000008");
}

TEST_F(CitiBank, Return400WithPixAndTheFullNumber) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "0000000000000000CITI"},
                                            {47, "EMPRESA"}, {77, "745"}, {95, "020524"}});
  const std::string d1 = CnabLine(400, {{1, "102"}, {4, "11222333000181"}, {26, "2345"}, {30, "0012345"},
                                        {71, "000000000027"}, {109, "06"}, {153, "0000000012345"}});
  const std::string pix = CnabLine(400, {{1, "4"}, {29, "pix.example.com/qr/v2/abc"}, {106, "TX123"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  boleto.LeCedenteRetorno = true;
  boleto.LerNossoNumeroCompleto = true;
  // The first pix record comes before any detail, so there is no title to receive it; it must
  // neither fail nor create one. The second fills the QR code of the title read just before it.
  Read("citibank-400.ret", SequencedCnabFile({header, pix, d1, pix, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  // With LerNossoNumeroCompleto the number keeps its check digit, twelve characters in all. The
  // maximum length must still be 11 afterwards, both after a good read and after a refused file,
  // or later numbering would use the wrong width.
  EXPECT_EQ(t.NossoNumero, "000000000027");
  EXPECT_EQ(t.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(t.QrCode.url, "pix.example.com/qr/v2/abc");
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 11);
  EXPECT_NE(RecusaDeOutroBanco({header, d1, trailer}, "237").find("CITIBANK"), std::string::npos);
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 11);
}

// CNAB 240 returns go through the generic reader with the bank's table.
TEST_F(CitiBank, Return240) {
  const std::string header = CnabLine(240, {{1, "74500000"}, {18, "2"}, {19, "11222333000181"}, {73, "EMPRESA"},
                                            {143, "2"}, {144, "02052024"}, {158, "000009"}});
  const std::string lote = CnabLine(240, {{1, "74500011"}});
  // Segments T and U describe the same title, so the pair must yield one entry in the list, not
  // two.
  const std::string t = CnabLine(240, {{1, "74500013"}, {9, "00001T"}, {16, "06"}, {58, "1"}, {74, "10052024"},
                                       {82, "000000000012345"}});
  const std::string u = CnabLine(240, {{1, "74500013"}, {9, "00002U"}, {16, "06"}, {78, "000000000012345"}});
  const std::string trailer = CnabLine(240, {{1, "74599999"}});
  boleto.LeCedenteRetorno = true;
  Read("citibank-240.ret", CnabFile({header, lote, t, u, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  // The file carries 12345 cents; the stored amount has four decimals, hence 1234500.
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 1234500);
}

}  // namespace
}  // namespace quinvo::boleto
