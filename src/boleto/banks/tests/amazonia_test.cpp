/*
 * Checks the Banco da Amazônia layout through the records it writes and reads: the title number's
 * width and digit, the barcode, file names, the CNAB 240 remittance, returns in CNAB 240 and 400,
 * and the code tables. The fixture sets one beneficiary and a fixed clock; tests add titles to the
 * boleto's list, write or read through the shared bank helpers and compare fields by 1-based
 * position. The beneficiary's agreement steers much of it: its length picks the number's width
 * and, in CNAB 400 returns, the reader. A reading starts from an empty list, so titles made before
 * it are gone.
 */
#include "boleto/banks/amazonia.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

namespace fs = std::filesystem;
using namespace testing::bank_test_names;

// The number field and the remittance must both fail with exactly this sentence, while the barcode
// is built without an agreement.
constexpr const char* kSemConvenio = "Banco da Amazonia requer que o número do convênio seja informado.";

class Amazonia : public testing::BankTest<TFiscBancoAmazonia> {
 protected:
  // The clock and the beneficiary show up in the expected texts: 5 March 2026 is the 20260305 of
  // the file names, so changing a value here means changing the literals below.
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBancoDaAmazonia, EncodeDateTime(2026, 3, 5, 9, 30, 15));
    c.Agencia = "123";
    c.AgenciaDigito = "4";
    // The leading zeros are deliberate: the printed field drops them (12345-6), while the CNAB 240
    // records fill the number to twelve digits.
    c.Conta = "0012345";
    c.ContaDigito = "6";
    // Four characters make the title number 16 wide in carteira 002; other lengths are set by the
    // tests that need them.
    c.Convenio = "1234";
    c.CodigoCedente = "1234";
  }
  // Appends to the boleto's list and returns a reference into it. The place in the list matters,
  // because the segment sequence of a remittance is worked out from it.
  TFiscTitulo& Title(const std::string& nosso, const std::string& carteira = "002") {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2026, 4, 10), DataBoleto(2026, 3, 5), 1500000,
                                {.nome = "JOSE", .logradouro = "Rua A", .numero = "10", .cep = "66000000",
                                 .cidade = "Belém", .uf = "PA"});
    t.Carteira = carteira;
    // Stored as the raw text, so a test decides on the number's length and leading zeros.
    t.NossoNumero = nosso;
    return t;
  }
};

// Carteira 001 is 20 wide whatever the agreement. Carteira 002 is 16 wide for agreements of three
// or four characters and 10 for five, and only the four-character ones get a dot and a digit. The
// blank in " 123" counts as a character, so it behaves like 1234 and not like 123.
TEST_F(Amazonia, SizeRuleDigitAndPrintedFields) {
  const struct {
    const char* carteira;
    const char* convenio;
    int tamanho;
    bool digito;
  } casos[] = {{"001", "1234", 20, false}, {"002", "1234", 16, true}, {"002", "12345", 10, false},
               {"002", "123", 16, false}, {"002", " 123", 16, true}, {"001", "1234567", 20, false}};
  for (const auto& c : casos) {
    boleto.Cedente.Convenio = c.convenio;
    TFiscTitulo& t = Title("42", c.carteira);
    // Only the carteira is passed; the agreement that decides the width comes from the boleto's
    // beneficiary, which is why it is set before the call.
    EXPECT_EQ(Layout().CalcularTamMaximoNossoNumero(c.carteira, "", ""), c.tamanho) << c.convenio;
    const std::string campo = Layout().MontarCampoNossoNumero(t);
    // The digit adds two characters, the dot and the digit itself: 16 becomes 18 for carteira 002
    // with agreement 1234.
    EXPECT_EQ(campo.size(), static_cast<size_t>(c.tamanho) + (c.digito ? 2 : 0)) << c.convenio;
    EXPECT_EQ(campo.find('.') != std::string::npos, c.digito);
    // Without a digit the number is filled on the right with blanks, not on the left with zeros:
    // 42 and then 18 blanks.
    if (std::string(c.carteira) == "001") EXPECT_EQ(campo, text::PadRight("42", 20));
  }
  // The first title has carteira 001, whose width does not depend on the agreement, and the field
  // is refused all the same.
  boleto.Cedente.Convenio.clear();
  EXPECT_EQ(Message([&] { Layout().MontarCampoNossoNumero(*boleto.ListadeBoletos()[0]); }), kSemConvenio);
  boleto.Cedente.Convenio = "1234";
  TFiscTitulo& t = Title("12345678901", "001");
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "1");  // 252 mod 11 = 10
  t.NossoNumero = "123456789019999";
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "1") << "only the first eleven count";
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "123-4 / 12345-6");
}

// The last 25 digits change shape with the carteira. Carteira 002 gives agency, its digit,
// agreement, the 16-digit number and a closing 8 (3 + 1 + 4 + 16 + 1); carteira 001 gives
// agreement, seven digits of the number, the due date and eight zeros (4 + 7 + 6 + 8).
TEST_F(Amazonia, Barcode) {
  TFiscTitulo& t = Title("42");
  std::string barras = boleto.Banco().MontarCodigoBarras(t);
  ASSERT_EQ(barras.size(), 44u);
  EXPECT_EQ(barras.substr(0, 4), "0039");
  EXPECT_EQ(barras.substr(19), "123" "4" "1234" "0000000000000042" "8");
  TFiscTitulo& u = Title("987654321", "001");
  // Only the last seven digits of 987654321 fit, and 100426 is the due date, 10 April 2026, as
  // day, month and two-digit year.
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(u).substr(19), "1234" "7654321" "100426" "00000000");
  // The agency digit is required even for carteira 001, where the agency does not appear in these
  // 25 digits.
  boleto.Cedente.AgenciaDigito.clear();
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(u); }).find("Agencia"), std::string::npos);
  // The barcode itself asks no convênio: its digits are zeros.
  boleto.Cedente.AgenciaDigito = "4";
  boleto.Cedente.Convenio.clear();
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(19), "123" "4" "0000" "0000000000000042" "8");
}

TEST_F(Amazonia, FileNames) {
  const fs::path dir = OutputDir("boleto/names");
  // The counter depends on the files already in the folder, so those of an earlier run must go
  // first, or the first name would not end in 001.
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with("VAN_AMZ")) fs::remove(e.path());
  boleto.DirArqRemessa = dir.string();
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  Title("1");
  const std::string primeiro = boleto.GerarRemessa(1);
  // The name is the prefix, the clock's date, the code 1234 filled to ten digits and the counter
  // as the extension.
  EXPECT_EQ(fs::path(primeiro).filename(), "VAN_AMZ202603050000001234_CNAB240REM.001");
  // The remittance just written holds 001, so the next name asked for gets 002.
  EXPECT_EQ(fs::path(Layout().CalcularNomeArquivoRemessa()).filename(), "VAN_AMZ202603050000001234_CNAB240REM.002");
  // The counter goes on past three digits.
  for (int n = 2; n <= 999; ++n)
    std::ofstream(dir / ("VAN_AMZ202603050000001234_CNAB240REM." + text::PadLeft(std::to_string(n), 3, '0')));
  // With 001 to 999 all taken, the extension grows to four digits instead of starting again or
  // failing.
  EXPECT_EQ(fs::path(Layout().CalcularNomeArquivoRemessa()).filename(), "VAN_AMZ202603050000001234_CNAB240REM.1000");
  // A name given by the caller is used as it stands, without date or counter.
  boleto.NomeArqRemessa = "fixo.rem";
  EXPECT_EQ(fs::path(Layout().CalcularNomeArquivoRemessa()).filename(), "fixo.rem");
}

TEST_F(Amazonia, Remittance240) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& t = Title("0000001234");
  // Ten days after the due date; they come back as the 10 inside the 1102000 expected at 221.
  t.DataProtesto = t.Vencimento + 10;
  t.PercentualMulta = 2;
  t.DataMulta = t.Vencimento + 1;
  // Only the names and the address lose their accents; nothing is upper-cased.
  boleto.Cedente.Nome = "Banco Amazônia Cliente";
  t.Sacado.NomeSacado = "José da Silva";
  t.Sacado.Bairro = "Nazaré";
  t.NumeroDocumento = "nº-Ação 1";
  t.SeuNumero = "seu-é";
  const auto lines = Write("amazonia-240.rem", 5);
  ASSERT_EQ(lines.size(), 7u);
  // The letters pick the table for each line: file header, batch header, segments P, Q and R,
  // batch trailer and file trailer, in the order they must appear.
  const char kinds[] = {'A', 'L', 'P', 'Q', 'R', '5', '9'};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, 3), "003");
    const auto faults = ConferirRegistroCNAB(lines[i], 240, AmazoniaRegistro240(kinds[i]));
    EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
  }
  EXPECT_EQ(At(lines[2], 9, 6), "00001P");
  EXPECT_EQ(At(lines[3], 9, 6), "00002Q");
  EXPECT_EQ(At(lines[4], 9, 6), "00003R");
  const std::string digito = Layout().CalcularDigitoVerificador(t);
  // The expected field is 001234, the digit and thirteen blanks: the first seven characters of the
  // padded text are overwritten and the rest are blanks already.
  EXPECT_EQ(At(lines[2], 38, 20), text::PadRight("1234" + digito, 7 + 13).replace(0, 7, "001234" + digito));
  EXPECT_EQ(At(lines[2], 107, 2), "02");
  // Building the file changes the title: the species becomes the bank's code, so a later build
  // starts from 02.
  EXPECT_EQ(t.EspecieDoc, "02") << "the title keeps the bank's species";
  EXPECT_EQ(At(lines[2], 221, 7), "1102000");  // protest later than the due date, no write-off
  EXPECT_EQ(At(lines[0], 73, 30), text::PadRight("Banco Amazonia Cliente", 30));
  EXPECT_EQ(At(lines[1], 74, 30), text::PadRight("Banco Amazonia Cliente", 30));
  EXPECT_EQ(At(lines[2], 63, 15), text::PadRight("nº-Ação 1", 15)) << "written as given";
  EXPECT_EQ(At(lines[2], 196, 25), text::PadRight("seu-é", 25));
  EXPECT_EQ(At(lines[3], 34, 40), std::string(27, ' ') + "Jose da Silva") << "right-aligned, without accents";
  // The blank after the house number is part of the text, so right alignment leaves 31 blanks
  // before nine characters.
  EXPECT_EQ(At(lines[3], 74, 40), std::string(31, ' ') + "Rua A 10 ");
  EXPECT_EQ(At(lines[3], 114, 15), std::string(9, ' ') + "Nazare");
  EXPECT_EQ(At(lines[3], 137, 17), std::string(10, ' ') + "Belem" "PA");
  // The fine as code 2, its date the day after the due date, and 2 percent with two decimals in
  // fifteen digits.
  EXPECT_EQ(At(lines[4], 66, 24), "2" "11042026" "000000000000200");
  // The batch trailer counts itself and the batch header: 1 + 3 segments + 1 = 5. The file trailer
  // counts all seven lines.
  EXPECT_EQ(At(lines[5], 18, 6), "000005");
  EXPECT_EQ(At(lines[6], 24, 12), "000007      ");
  // The sequence follows the title's place in the list, and the account
  // fields take the beneficiary's values as they stand.
  TFiscTitulo& segundo = Title("0000005678");
  // A letter is a valid account digit here and goes into the record unchanged.
  boleto.Cedente.ContaDigito = "X";
  const std::string segmentos = Layout().GerarRegistroTransacao240(segundo);
  // Each title takes three segments, so the second in the list starts at 1 × 3 + 1 = 4, even when
  // its record is built alone.
  EXPECT_EQ(At(segmentos, 9, 6), "00004P");
  EXPECT_EQ(At(segmentos, 18, 19), "00123" "4" "000000012345" "X");
  EXPECT_EQ(At(Layout().GerarRegistroHeader240(1), 59, 13), "000000012345" "X");

  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  // CNAB 400 is refused only for writing; its returns are read, as a later test shows.
  EXPECT_EQ(Message([&] { boleto.MontarRemessa(1); }), "CNAB 400 não implementado.");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  boleto.Cedente.Convenio.clear();
  EXPECT_EQ(Message([&] { boleto.MontarRemessa(1); }), kSemConvenio);
}

// A title needs a segment T and then a U: u0 comes before any T, so its amount makes no title.
TEST_F(Amazonia, Return240) {
  const std::string header = CnabLine(240, {{1, "00300000"}, {18, "2"}, {19, "11222333000181"}, {33, "00001234"},
                                            {53, "00123"}, {58, "4"}, {59, "000000012345"}, {71, "6"},
                                            {73, "EMPRESA"}, {143, "2"}, {144, "15032026"}, {158, "000042"}});
  const std::string lote = CnabLine(240, {{1, "00300011T"}});
  const std::string u0 = CnabLine(240, {{1, "00300013"}, {14, "U"}, {78, "000000000099999"}});
  const std::string t1 = CnabLine(240, {{1, "00300013"}, {14, "T"}, {16, "17"}, {38, "0000000000000000042"},
                                        {58, "2"}, {59, "NF-1"}, {74, "10042026"}, {82, "000000000015000"},
                                        {214, "01"}});
  const std::string u1 = CnabLine(240, {{1, "00300013"}, {14, "U"}, {78, "000000000015000"}, {138, "0000000016042026"}});
  const std::string trailer = CnabLine(240, {{1, "00399999"}});
  // Adds a title only to have a barcode from before the reading; the list then holds just the one
  // read from the file.
  const std::string antes = boleto.Banco().MontarCodigoBarras(Title("42"));
  Read("amazonia-240.ret", CnabFile({header, lote, u0, t1, u1, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 16) << "the reader's width comes back";
  // Left at the readers' 10, a slip made after the return would lose six
  // digits of its barcode.
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(Title("42")), antes);
  // Drops the title made for the comparison above, leaving the one from the file.
  boleto.ListadeBoletos().pop_back();
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoLiquidadoSemRegistro);
  // The whole field at 38-57 is kept, not cut to the layout's width of 16.
  EXPECT_EQ(a.NossoNumero.size(), 20u);
  EXPECT_EQ(a.ValorRecebido, 1500000);
  // Eight zeros in the file mean no date and become 0, while the credit date beside them is read.
  EXPECT_EQ(a.DataOcorrencia, 0);
  EXPECT_EQ(a.DataCredito, DataBoleto(2026, 4, 16));
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"01-Liquidação normal"});

  boleto.Cedente.CNPJCPF = "1";
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({header, lote, t1, trailer}); }), "CNPJ\\CPF do arquivo inválido");
  EXPECT_EQ(RecusaDeOutroBanco({header, lote, trailer}, "033"),
            boleto.NomeArqRetorno + "nãoé um arquivo de retorno do Banco da Amazônia")
      << "the file name, \"não\" and the rest joined without blanks";
  // With the beneficiary taken from the file, the document left at "1" above no longer stops the
  // reading, so the amount's own error is reached.
  boleto.LeCedenteRetorno = true;
  std::string letra = u1;
  // Index 90 is position 91, inside the paid amount at 78-92.
  letra.replace(90, 1, "X");
  // The segment is the fourth line passed. The prefix is 27 bytes long because "á" takes two in
  // UTF-8.
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({header, lote, t1, letra, trailer}); }).substr(0, 27),
            "Valor inválido na linha 4,");
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 16) << "also after a refused file";
}

// The agreement's length picks the reader. With six characters only type 1 records are read and
// the reason comes from 81-82; with seven, type 7 is read as well and the reason comes from 87-88.
TEST_F(Amazonia, Return400BothReaders) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "01234"}, {32, "00012345"}, {40, "6"},
                                            {41, "123456"}, {47, "EMPRESA"}, {77, "003"}, {95, "150326"},
                                            {101, "0000042"}, {150, "1234567"}});
  // Holds 00 at 81 and XY at 87, so the six-digit reader fails if it looks for the reason in the
  // wrong place.
  const std::string d1 = CnabLine(400, {{1, "1"}, {38, "SEU1"}, {63, "00000000042"}, {81, "00"},
                                        {87, "XY"}, {107, "02"}, {109, "06"}, {147, "100426"},
                                        {153, "0000000015000"}, {176, "160426"}, {254, "0000000015000"}});
  const std::string d7 = CnabLine(400, {{1, "7"}, {109, "02"}, {81, "00"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  boleto.Cedente.Agencia = "0123";
  boleto.Cedente.Conta = "00012345";
  boleto.Cedente.Convenio = "123456";
  Read("amazonia-400.ret", SequencedCnabFile({header, d1, d7, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u) << "the six-digit reader skips type 7";
  EXPECT_EQ(boleto.ListadeBoletos()[0]->CodigoLiquidacao, "6");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero, "00000000042");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->CodigoLiquidacaoDescricao, "06-Liquidação Normal");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->DataCredito, DataBoleto(2026, 4, 16));
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 16);
  boleto.Cedente.Convenio = "1234567";
  std::string d1b = d1;
  // The seven-digit reader takes a ten-digit number from 71-80, so the number is moved there.
  d1b.replace(70, 10, "0000000042");
  Layout().LerRetorno400({header, d1b, d7, trailer});
  // Both titles come from this reading, the type 1 record first and the type 7 second; the title
  // of the earlier file is gone.
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->CodigoLiquidacao, "06");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero, "0000000042");
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.MotivoRejeicaoComando, std::vector<std::string>{"  "});
  boleto.Cedente.Convenio = "123456";
  std::string letra = d7;
  // Turned into a type 1 record so that the six-digit reader does not skip it and reaches the
  // reason AB.
  letra[0] = '1';
  letra.replace(80, 2, "AB");
  try {
    Layout().LerRetorno400({header, letra, trailer});
    ADD_FAILURE() << "a reason that is not a number stops the reading";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "\"AB\" não é um número inteiro válido");
  }
  // The header's beneficiary code is taken as it stands.
  boleto.LeCedenteRetorno = true;
  std::string espacado = header;
  // Positions 41-46 now start with a blank; neither trimming nor zero filling may touch it on the
  // way to the beneficiary.
  espacado.replace(40, 6, " 12345");
  Layout().LerRetorno400({espacado, d1, trailer});
  EXPECT_EQ(boleto.Cedente.CodigoCedente, " 12345");
  EXPECT_EQ(boleto.Cedente.Convenio, " 12345");
}

// LayoutRemessa chooses the tables, so it must be set before any lookup: reason 15 of a write-off
// reads differently in CNAB 400 and 240. Codes map to types and types to texts in separate steps,
// and an unlisted reason gives an empty text.
TEST_F(Amazonia, CodeTables) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(7), T::toRetornoLiquidadoPorConta);
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoLiquidadoPorConta), "08-Liquidação por Saldo");
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(97), T::toRetornoProtestoSustado);
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoProtestoSustado), "24-Sustar Protesto");
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoDespesasSustacaoProtesto), "97");
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(99), T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoOutrasOcorrencias), "02-Confirmação de Entrada de Título");
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(5), T::toRetornoLiquidadoSemRegistro);
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoBaixado, 15), "15-Protestado");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidadoSaldoRestante, 1), "");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoComandoRecusado, 67), "66-Título/carne rejeitado");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoComandoRecusado, 73),
            "73–Numero do controle do participante inválido");
  // A one-digit reason is filled to two digits in its text.
  EXPECT_TRUE(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoComandoRecusado, 5).starts_with("05-"));
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoComandoRecusado, 78), "");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoDebitoTarifas, 20),
            "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoDebitoTarifas, 21), "");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(17), T::toRetornoLiquidadoSemRegistro);
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoBaixado, 15), "15-Título Excluído");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoChequeDevolvido), "44 – Título pago com cheque devolvido");
}

}  // namespace
}  // namespace quinvo::boleto
