/*
 * Checks the Caixa layout with modalities 11, 14, 21 and 24: the 17-digit nosso número, the
 * barcode free field, remittance and return in CNAB 240 and 400, and the texts of occurrences and
 * reasons. Each test starts from the fixture's cedente, adds titles and adjusts their fields, then
 * calls the layout directly or goes through a written file. LayoutRemessa decides which record
 * format and which code table apply, so it has to be set before a table is consulted or a
 * remittance written. Mod11 gives the tests check digits that do not come from the layout under
 * test.
 */
#include "boleto/banks/caixa.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "boleto/core/cnab_generic.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

// Modulo 11 with weights 2 to 9 from the right, 10 and 11 giving 0: the
// usual rule the bank states for its digits, worked out apart from the layout.
std::string Mod11(const std::string& d) {
  // The sum takes digits only: a character outside 0 to 9 would add a meaningless value. An empty
  // string sums to 0 and gives the digit 0.
  int soma = 0, peso = 2;
  for (auto it = d.rbegin(); it != d.rend(); ++it) {
    soma += (*it - '0') * peso;
    // After weight 9 the cycle starts again at 2, so the ninth digit from the right weighs the
    // same as the first.
    peso = peso == 9 ? 2 : peso + 1;
  }
  // For 14000000000000123 the sum is 6 + 6 + 4 + 36 + 2 = 54, remainder 10, digit 1. Remainders 0
  // and 1 give 11 and 10, which are not single digits and become 0.
  const int dv = 11 - soma % 11;
  return dv >= 10 ? "0" : std::to_string(dv);
}

// The line break inside the text is part of the message, and the tests compare it whole.
const char* const kCarteiraInvalida = "Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"";

// Adds the titles to one boleto per test; the tests reach them through the references returned by
// Title or by their index in the list.
class Caixa : public testing::BankTest<TFiscCaixaEconomica> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobCaixaEconomica, EncodeDateTime(2025, 3, 14, 9, 30, 15));
    c.Agencia = "01234";
    c.CodigoCedente = "123456";
    c.Conta = "12345";
    c.ContaDigito = "6";
    // Comes back as 00007 in the header of the 400 remittance.
    numeroRemessa = 7;
  }
  TFiscTitulo& Title(const std::string& nosso, const std::string& carteira = "RG") {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2025, 4, 10), DataBoleto(2025, 3, 14), 1500000,
                                testing::NaRuaA("01001-000", "São Paulo", "SP", "Centro"));
    // Carteira and nosso número are assigned without setters, so lower case, punctuation and
    // overlong numbers reach the layout unchanged.
    t.Carteira = carteira;
    t.NossoNumero = nosso;
    return t;
  }
};

TEST_F(Caixa, NossoNumeroModalityAndDigits) {
  TFiscTitulo& t = Title("123");
  // Modality 14 followed by the number filled with zeros to fifteen digits.
  EXPECT_EQ(Layout().MontarNossoNumeroCompleto(t), "14000000000000123");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "14000000000000123-" + Mod11("14000000000000123"));
  t.CarteiraEnvio = TFiscCarteiraEnvio::tceBancoEmail;
  // The first digit follows the carteira, 1 for RG and 2 for SR; the second follows the sending, 1
  // when the bank sends by e-mail and 4 when the cedente does.
  EXPECT_EQ(Layout().RetornaModalidade(t), "11");
  t.Carteira = "SR";
  EXPECT_EQ(Layout().RetornaModalidade(t), "21");
  t.CarteiraEnvio = TFiscCarteiraEnvio::tceCedente;
  EXPECT_EQ(Layout().RetornaModalidade(t), "24");
  // Dots and hyphens are dropped before the number is filled with zeros.
  t.NossoNumero = "12.345-6";
  EXPECT_EQ(Layout().MontarNossoNumeroCompleto(t), "24000000000123456");
  t.NossoNumero = "1234567890123456789";
  // Of nineteen digits the first fifteen are kept, so two long numbers that differ only at the end
  // become equal.
  EXPECT_EQ(Layout().MontarNossoNumeroCompleto(t), "24123456789012345");

  // The carteira is compared with regard to case. The digit, the barcode and the printed field
  // each refuse it with the same message.
  t.Carteira = "rg";
  EXPECT_EQ(Message([&] { Layout().CalcularDigitoVerificador(t); }), kCarteiraInvalida);
  EXPECT_EQ(Message([&] { boleto.Banco().MontarCodigoBarras(t); }), kCarteiraInvalida);
  EXPECT_EQ(Message([&] { Layout().MontarCampoNossoNumero(t); }), kCarteiraInvalida);

  EXPECT_EQ(Layout().CalcularDVCedente(t), "0");  // 123456: 154 mod 11 = 0
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "1234/123456-0");
  EXPECT_EQ(Layout().DefineAceiteImpressao(t), "N");
  t.Aceite = TFiscAceiteTitulo::atSim;
  EXPECT_EQ(Layout().DefineAceiteImpressao(t), "A");  // the base prints "S"
  EXPECT_EQ(Layout().GetLocalPagamento(), "Preferencialmente nas Casas Lotéricas até o valor limite");
  ASSERT_EQ(Layout().OrientacoesBanco.size(), 1u);
  EXPECT_TRUE(Layout().OrientacoesBanco[0].ends_with("Ouvidoria: 0800 725 7474 - www.caixa.gov.br"));
  Layout().DefinirEnderecoWeb("caixa.example");
  // Changing the web address rewrites the end of the guidance line already held by the layout.
  EXPECT_TRUE(Layout().OrientacoesBanco[0].ends_with(" - caixa.example"));
  // An empty message means that the call raised nothing.
  EXPECT_EQ(Message([&] { Layout().EhObrigatorioAgenciaDV(); }), "");
}

TEST_F(Caixa, BarcodeFreeField) {
  // A six-digit cedente code is followed by its check digit, 0 for 123456; a code of seven digits
  // fills the block by itself. Both give the seven digits of bloco.
  const struct {
    int versao;
    const char* codigo;
    const char* nosso;
    const char* bloco;
  } casos[] = {
      {50, "123456", "123", "1234560"},
      {7, "1234567", "987654321", "1234567"},
  };
  for (const auto& c : casos) {
    // Clearing the list ends the life of the earlier title, so the reference t must not outlive
    // its turn of the loop.
    boleto.ListadeBoletos().clear();
    Layout().LayoutVersaoArquivo = c.versao;
    boleto.Cedente.CodigoCedente = c.codigo;
    TFiscTitulo& t = Title(c.nosso);
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    ASSERT_EQ(barras.size(), 44u);
    EXPECT_EQ(barras.substr(0, 4), "1049");
    EXPECT_EQ(barras.substr(9, 10), "0000015000");
    const std::string n = Layout().MontarNossoNumeroCompleto(t);
    // The modality is split inside the field. For 14000000000000123 the parts are 1234560, 000, 1,
    // 000, 4 and 000000123, 24 digits; the check digit over them makes 25.
    const std::string campo = std::string(c.bloco) + n.substr(2, 3) + n.substr(0, 1) + n.substr(5, 3) +
                              n.substr(1, 1) + n.substr(8, 9);
    EXPECT_EQ(barras.substr(19), campo + Mod11(campo)) << c.versao;
  }
}

TEST_F(Caixa, Remittance240SegmentsAndCounts) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& a = Title("1");
  // With no own number the record carries NF-1 instead, as position 196 shows.
  a.SeuNumero.clear();
  a.ValorDesconto = 1000;
  a.TipoDesconto = TFiscTipoDesconto::tdValorAntecipacaoDiaCorrido;
  a.PercentualMulta = 2;
  a.Sacado.Email = "jose@exemplo.com.br";
  TFiscTitulo& b = Title("2");
  // Seven lines need both places: the first two go to segment R and the other five to segment S.
  b.Mensagem = {"L1", "L2", "L3", "L4", "L5", "L6", "L7"};
  b.ValorMoraJuros = 1.5;
  b.DataProtesto = b.Vencimento + 5;
  b.DiasDeProtesto = 5;
  b.DataBaixa = b.Vencimento + 30;
  TFiscTitulo& c = Title("3", "SR");
  c.Mensagem = {"Só uma linha"};

  const auto lines = Write("caixa-240.rem");
  // Two headers, three segments for the title without messages, four for each title with messages,
  // and two trailers.
  ASSERT_EQ(lines.size(), 2u + 3 + 4 + 4 + 2);
  const std::string letras = testing::ExpectRecords240(lines, CaixaRegistro240);
  EXPECT_EQ(letras, "P00001Q00002R00003P00004Q00005R00006S00007P00008Q00009R00010S00011");
  EXPECT_EQ(At(lines[0], 53, 13), "012340" "1234560");
  EXPECT_EQ(At(lines[0], 164, 3), "050");
  EXPECT_EQ(At(lines[0], 192, 20), text::PadRight("REMESSA-PRODUCAO", 20));
  EXPECT_EQ(At(lines[1], 60, 6), "123456");
  const std::string& p = lines[2];
  EXPECT_EQ(At(p, 41, 17), "14000000000000001");
  EXPECT_EQ(At(p, 142, 1), "1");
  EXPECT_EQ(At(p, 196, 25), text::PadRight("NF-1", 25));
  // No protest date gives 3 with 00 days, and no write-off date gives 1 with 000. The second
  // title, with both dates, has 1051030: protest after 05 days and write-off after 030.
  EXPECT_EQ(At(p, 221, 7), "3001000");
  EXPECT_EQ(At(lines[3], 210, 3), "   ");  // version 50
  EXPECT_EQ(At(lines[4], 66, 9), "211042025");  // a fine without a date: the day after the due date
  EXPECT_EQ(At(lines[4], 180, 19), "jose@exemplo.com.br");
  const std::string& p2 = lines[5];
  EXPECT_EQ(At(p2, 118, 1), "1");
  EXPECT_EQ(At(p2, 221, 7), "1051030");
  EXPECT_EQ(At(lines[7], 100, 80), text::PadRight("L1", 40) + text::PadRight("L2", 40));
  // One kind digit and five texts of 40 characters fill the 201 positions.
  EXPECT_EQ(At(lines[8], 18, 201), "3" + text::PadRight("L3", 40) + text::PadRight("L4", 40) +
                                        text::PadRight("L5", 40) + text::PadRight("L6", 40) + text::PadRight("L7", 40));
  // Segment S is present although its five text places are blank, so a single message still adds a
  // fourth record for the title.
  EXPECT_EQ(At(lines[12], 19, 200), std::string(200, ' '));  // one line: S without lines of its own
  // Thirteen records in the batch, its own header and trailer included, then three titles and
  // their sum, 3 x 150.00 = 450.00 in cents.
  EXPECT_EQ(At(lines[13], 18, 29), "000013" "000003" "00000000000045000");
  EXPECT_EQ(At(lines[14], 24, 6), "000015");
}

// The texts go into the CNAB 240 records as the title holds them (case and
// accents kept); the component folds the accents only when told to.
TEST_F(Caixa, Remittance240TextsAsTheTitleHoldsThem) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& a = Title("1");
  a.Sacado.NomeSacado = "José da Conceição";
  a.Sacado.Email = "Jose@Exemplo.com.br";
  a.Mensagem = {"Não receber após o vencimento"};
  a.EspecieDoc = "dm";
  TFiscTitulo& b = Title("2");
  // One leading blank is enough to miss the table; the code is not trimmed first.
  b.EspecieDoc = " DM";
  boleto.Cedente.Nome = "Padaria Pão de Açúcar";
  auto lines = Write("caixa-240-textos.rem");
  ASSERT_EQ(lines.size(), 2u + 4 + 3 + 2);
  EXPECT_EQ(At(lines[0], 73, 30), text::PadRight("Padaria Pão de Açúcar", 30));
  EXPECT_EQ(At(lines[1], 74, 30), text::PadRight("Padaria Pão de Açúcar", 30));
  EXPECT_EQ(At(lines[2], 107, 2), "02") << "the species compared without regard to case";
  EXPECT_EQ(At(lines[3], 34, 40), text::PadRight("José da Conceição", 40));
  EXPECT_EQ(At(lines[3], 137, 15), text::PadRight("São Paulo", 15));
  EXPECT_EQ(At(lines[4], 100, 40), text::PadRight("Não receber após o vencimento", 40));
  EXPECT_EQ(At(lines[4], 180, 19), "Jose@Exemplo.com.br");
  EXPECT_EQ(At(lines[6], 107, 2), "99") << "a species with a blank before it is no known species";

  // The flag is consulted when the file is written, so the same titles give other texts in the
  // second file.
  boleto.RemoveAcentosArqRemessa = true;
  lines = Write("caixa-240-textos.rem");
  EXPECT_EQ(At(lines[3], 34, 40), text::PadRight("Jose da Conceicao", 40));
  EXPECT_EQ(At(lines[3], 137, 15), text::PadRight("Sao Paulo", 15));
}

TEST_F(Caixa, Remittance240TwoPlainTitles) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  Title("1");
  Title("2");
  boleto.DirArqRemessa = ::testing::TempDir();
  auto lines = Write("caixa-240-dois.rem");
  ASSERT_EQ(lines.size(), 10u);
  // Six segments and the two batch records make 8, for two titles.
  EXPECT_EQ(At(lines[8], 18, 12), "000008000002");
  EXPECT_EQ(At(lines[9], 24, 6), "000010");
  // A second remittance from the same object would show counts carried over from the first.
  lines = Write("caixa-240-dois.rem");
  EXPECT_EQ(At(lines[8], 18, 12), "000008000002") << "the trailer sets the counts back";
  boleto.ListadeBoletos()[0]->Carteira = "rg";
  // The carteira is also checked while the remittance is built, and no message other than the
  // barcode's is used.
  EXPECT_EQ(Message([&] { boleto.MontarRemessa(1); }), kCarteiraInvalida);
}

TEST_F(Caixa, Return240) {
  boleto.Cedente.Agencia = "01234";
  const std::string header = CnabLine(240, {{1, "10400000"}, {18, "2"}, {53, "01234"}, {59, "123456"},
                                            {73, "EMPRESA MODELO"}, {143, "2"}, {158, "000042"}, {164, "050"}});
  const std::string lote = CnabLine(240, {{1, "10400011"}, {18, "2"}, {19, "011222333000181"}, {192, "15032025"},
                                          {200, "16032025"}});
  // Position 40 holds the modality and 42 the fifteen-digit number; the two characters pairs at
  // 214 are read separately, 03 as the place and 02 as the means of payment.
  const std::string t1 = CnabLine(240, {{1, "10400013"}, {14, "T"}, {16, "06"}, {40, "14"}, {42, "000000000000001"},
                                        {59, "NF-1"}, {74, "10042025"}, {82, "000000000015000"}, {97, "000"},
                                        {106, "SEU1"}, {133, "1"}, {134, "000012345678909"}, {149, "JOSE"},
                                        {199, "000000000000250"}, {214, "0302"}});
  // Position 138 holds the occurrence date and the credit date side by side, eight digits each.
  const std::string u1 = CnabLine(240, {{1, "10400013"}, {14, "U"}, {78, "000000000015000"},
                                        {138, "1504202516042025"}});
  // Modality 00 is accepted and leaves the carteira empty, unlike unknown modalities, which stop
  // the reading.
  const std::string t2 = CnabLine(240, {{1, "10400013"}, {14, "T"}, {16, "03"}, {40, "00"}, {97, "237"},
                                        {214, "08"}});
  // A segment W brings a further reason for the title of the preceding T; it does not start a
  // title of its own.
  const std::string w2 = CnabLine(240, {{1, "10400013"}, {14, "W"}, {16, "03"}, {29, "10"}});
  const std::string trailer = CnabLine(240, {{1, "10499999"}});
  Read("caixa-240.ret", CnabFile({header, lote, t1, u1, t2, w2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2025, 3, 15));
  // The file date and the credit date are taken from the batch header, at positions 192 and 200.
  EXPECT_EQ(boleto.DataCreditoLanc, DataBoleto(2025, 3, 16));
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(a.Carteira, "RG");
  EXPECT_EQ(a.NossoNumero, "000000000000001");
  EXPECT_EQ(a.CodigoLiquidacao, "03");
  EXPECT_EQ(a.CodigoLiquidacaoDescricao, "Agências CAIXA");
  EXPECT_EQ(a.Liquidacao.FormaPagto, "Cheque");
  // The record names bank 000, and the title gets Caixa's own 104; the second title keeps its 237.
  EXPECT_EQ(a.Liquidacao.Banco, 104);
  EXPECT_EQ(a.Sacado.Pessoa, TFiscPessoa::pFisica);
  EXPECT_EQ(a.ValorPago, 1500000);
  EXPECT_EQ(a.DataOcorrencia, DataBoleto(2025, 4, 15));
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.Carteira, "");
  EXPECT_EQ(b.Liquidacao.Banco, 237);
  // Reasons are kept as numbers without the leading zero, while their texts show two digits.
  EXPECT_EQ(b.MotivoRejeicaoComando, (std::vector<std::string>{"8", "10"}));
  EXPECT_EQ(b.DescricaoMotivoRejeicaoComando,
            (std::vector<std::string>{"08-Nosso Número Inválido", "10-Carteira Inválida"}));

  const auto tmp = std::filesystem::path(::testing::TempDir());
  std::string t33 = t1;
  // Index 39 is position 40, the modality. A carteira digit other than the known ones is refused,
  // not stored as empty.
  t33.replace(39, 2, "33");
  EXPECT_EQ(Message([&] { ReadFile(tmp / "caixa-240-33.ret", CnabFile({header, lote, t33, trailer})); }),
            "Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\"");
  std::string w = w2;
  // A reason must convert to a number; unlike an amount, it is not replaced by 0 when it does not.
  w.replace(28, 2, "X1");
  EXPECT_EQ(Message([&] { ReadFile(tmp / "caixa-240-w.ret", CnabFile({header, lote, t2, w, trailer})); }),
            "'X1' não é um valor inteiro válido");
  w.replace(28, 2, "  ");
  EXPECT_EQ(Message([&] { ReadFile(tmp / "caixa-240-w.ret", CnabFile({header, lote, t2, w, trailer})); }),
            "'  ' não é um valor inteiro válido")
      << "a blank reason is no number either";
  std::string tXX = t1;
  // Letters in the modality give the modality message and not the conversion error seen for
  // segment W.
  tXX.replace(39, 2, "XX");
  EXPECT_EQ(Message([&] { ReadFile(tmp / "caixa-240-xx.ret", CnabFile({header, lote, tXX, trailer})); }),
            "Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\"");
  // Amounts that are no numbers read as 0.
  std::string tValor = t1, uValor = u1;
  // The four replacements keep their fields' width of 15 and cover document amount, fee, paid
  // amount and interest.
  tValor.replace(81, 15, "00000000000ABCD");
  tValor.replace(198, 15, "???????????????");
  uValor.replace(77, 15, "000000000A15000");
  uValor.replace(17, 15, "xxxxxxxxxxxxxxx");
  ReadFile(tmp / "caixa-240-valores.ret", CnabFile({header, lote, tValor, uValor, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDespesaCobranca, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorPago, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorMoraJuros, 0);
  // Version 047 carries a six-digit account.
  std::string h47 = header;
  // Index 163 is the version at position 164; the code field before it is then filled with a
  // leading zero to seven characters.
  h47.replace(163, 3, "047");
  h47.replace(58, 7, "0123456");
  // Set to the six digits that the version 047 header carries after its zero.
  boleto.Cedente.CodigoCedente = "123456";
  ReadFile(tmp / "caixa-240-47.ret", CnabFile({h47, lote, t2, trailer}));
  EXPECT_EQ(boleto.ListadeBoletos().size(), 1u);
  // Blank lines after the trailer are no records: the file is complete.
  ReadFile(tmp / "caixa-240-blank.ret", CnabFile({h47, lote, t2, trailer, "", "  "}));
  EXPECT_EQ(boleto.ListadeBoletos().size(), 1u);
  // Without the 9999 trailer the reading is refused even though each record present is valid, so a
  // cut file does not pass as a short one.
  EXPECT_EQ(Message([&] { ReadFile(tmp / "caixa-240-cut.ret", CnabFile({header, lote, t1})); }),
            (tmp / "caixa-240-cut.ret").string() + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");
}

TEST_F(Caixa, Remittance400) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("1");
  a.PercentualMulta = 2;
  a.ValorMoraJuros = 0.5;
  a.CodigoMora = "1";
  a.CodigoMoraJuros = TFiscCodigoJuros::cjTaxaMensal;
  a.DataMoraJuros = a.Vencimento + 1;
  a.ValorDesconto = 1000;
  // A discount dated this long before the title is written as 777777 at position 174, not as its
  // own date.
  a.DataDesconto = DataBoleto(1999, 12, 31);
  a.Mensagem = {"Primeira", "Segunda"};
  a.Sacado.Email = "jose@exemplo.com.br";
  TFiscTitulo& b = Title("2");
  b.CarteiraEnvio = TFiscCarteiraEnvio::tceBanco;
  b.DataProtesto = b.Vencimento + 10;
  const auto lines = Write("caixa-400.rem");
  ASSERT_EQ(lines.size(), 6u);
  // The kinds in order: header, first title, its messages, its e-mail, second title, trailer. The
  // second title has neither messages nor e-mail and so takes one record.
  testing::ExpectRecords(lines, "012319", CaixaRegistro400);
  EXPECT_EQ(At(lines[0], 27, 11), "1234123456 ");
  EXPECT_EQ(At(lines[0], 77, 18), "104C ECON FEDERAL ");
  EXPECT_EQ(At(lines[0], 390, 5), "00007");
  const std::string& d = lines[1];
  EXPECT_EQ(At(d, 18, 10), "1234123456");
  EXPECT_EQ(At(d, 57, 17), "14000000000000001");
  // The six digits after the first are the interest start, the day after the due date.
  EXPECT_EQ(At(d, 77, 8), "31104251");
  EXPECT_EQ(At(d, 157, 4), "0200");
  // The instruction chosen for a title without a protest date is stored back in the title.
  EXPECT_EQ(a.Instrucao1, "02");
  EXPECT_EQ(At(d, 174, 6), "777777");
  // The fine's date, then ten digits of amount in cents: 3.00 is 300 here, while the SICOB layout
  // writes it as 3.
  EXPECT_EQ(At(d, 352, 16), "1104250000000300");  // 2 % of 150.00
  EXPECT_EQ(At(d, 392, 2), "99");
  EXPECT_EQ(At(lines[2], 143, 80), text::PadRight("PRIMEIRA", 40) + text::PadRight("SEGUNDA", 40));
  // Upper-casing covers the whole record, so even the e-mail changes here; the 240 layout leaves
  // it as entered.
  EXPECT_EQ(At(lines[3], 54, 19), "JOSE@EXEMPLO.COM.BR");
  const std::string& d2 = lines[4];
  // The number 2 given to the title is not sent, and the fifteen digits after the modality are
  // zeros.
  EXPECT_EQ(At(d2, 57, 17), "11000000000000000");  // the bank numbers modality 11
  EXPECT_EQ(At(d2, 157, 4), "0100");
  // Ten days from the due date to the protest, with 01 as the first instruction; the title without
  // protest has 99 in these positions.
  EXPECT_EQ(At(d2, 392, 2), "10");
}

// The CNAB 400 records are upper-cased whole, accented letters included;
// the accents go only when the component is told to remove them.
TEST_F(Caixa, Remittance400UpperCasedWithItsAccents) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("1");
  a.Sacado.NomeSacado = "José da Conceição";
  a.Mensagem = {"Não receber após o vencimento"};
  auto lines = Write("caixa-400-textos.rem");
  ASSERT_EQ(lines.size(), 4u);
  // A message adds a record of kind 2, and with no e-mail there is none of kind 3.
  testing::ExpectRecords(lines, "0129", CaixaRegistro400);
  EXPECT_EQ(At(lines[1], 235, 40), text::PadRight("JOSÉ DA CONCEIÇÃO", 40));
  EXPECT_EQ(At(lines[1], 335, 15), text::PadRight("SÃO PAULO", 15));
  EXPECT_EQ(At(lines[2], 143, 40), text::PadRight("NÃO RECEBER APÓS O VENCIMENTO", 40));
  boleto.RemoveAcentosArqRemessa = true;
  lines = Write("caixa-400-textos.rem");
  EXPECT_EQ(At(lines[1], 235, 40), text::PadRight("JOSE DA CONCEICAO", 40));
}

TEST_F(Caixa, Return400) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234123456"}, {47, "EMPRESA"},
                                            {77, "104C ECON FEDERAL"}, {95, "150325"}, {390, "00042"}});
  // Occurrence 99 is the refusal and position 80 its reason; the reason's text comes from the 400
  // table, without a number in front.
  const std::string d1 = CnabLine(400, {{1, "1"}, {32, "SEU1"}, {57, "14000000000000001"}, {80, "17"},
                                        {109, "99"}, {147, "100425"}, {153, "0000000015000"}, {294, "170425"}});
  // Modality 00 is read as no carteira, the same as in the 240 layout.
  const std::string d2 = CnabLine(400, {{1, "1"}, {57, "00"}, {109, "21"}, {254, "0000000015000"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("caixa-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoRegistroRecusado);
  EXPECT_EQ(a.Carteira, "RG");
  EXPECT_EQ(a.NossoNumero, "000000000000001");
  EXPECT_EQ(a.MotivoRejeicaoComando, std::vector<std::string>{"17"});
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando,
            std::vector<std::string>{"Identificação na CAIXA inválida (Nosso Número)"});
  EXPECT_EQ(a.DataCredito, DataBoleto(2025, 4, 17));
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(b.Carteira, "");
  EXPECT_EQ(b.ValorRecebido, 1500000);

  std::string outro = header;
  // Index 76 is the bank code; with 001 the header is refused before the titles count.
  outro.replace(76, 3, "001");
  EXPECT_EQ(Message([&] { boleto.Banco().BancoClass().LerRetorno400({outro, d1, trailer}); }),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do Caixa Economica Federal");
  std::string d11 = d1;
  // A leading 1 alone does not make the carteira RG: modality 12 is refused as a whole.
  d11.replace(56, 2, "12");
  EXPECT_EQ(Message([&] { boleto.Banco().BancoClass().LerRetorno400({header, d11, trailer}); }),
            "Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\"");
  d11.replace(56, 2, "X4");
  EXPECT_EQ(Message([&] { boleto.Banco().BancoClass().LerRetorno400({header, d11, trailer}); }),
            "Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\"");
  // Amounts that are no numbers read as 0.
  std::string d3 = d2;
  d3.replace(152, 13, "00000000ABC00");
  // A blank between the digits is enough to make the amount read 0 instead of 150.00.
  d3.replace(253, 13, "0000000 15000");
  Read("caixa-400-valores.ret", SequencedCnabFile({header, d3, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 0);
}

TEST_F(Caixa, CodeTables) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(17), T::toRetornoLiquidadoAposBaixaOuNaoRegistro);
  // A code can be recognised and still have no description, so an empty text does not mean an
  // unknown occurrence.
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoLiquidadoAposBaixaOuNaoRegistro), "");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoTituloDDAReconhecidoPagador),
            "51-Título DDA Reconhecido pelo Sacado");
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(98), T::toTipoOcorrenciaNenhum);
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 81),
            "81-Literal REMESSA-TESTE - Válido só p/ fase testes");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 2), "02-Casa Lotérica");
  // For a liquidation an unlisted reason gets a general text built from its number, here 01.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 1), "01 - Outros Motivos");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoDebitoTarifas, 45),
            "45-Emissão de 2ª via de Bloqueto Cobrança Registrada");
  // An occurrence without reasons of its own gives an empty text for the reason.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoTituloEmSer, 1), "");

  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(51), T::toRetornoTituloDDAReconhecidoPagador);
  // The 400 layout recognises occurrence 51 as well but has no text for it, unlike the 240 layout
  // above.
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoTituloDDAReconhecidoPagador), "");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoRegistroRecusado), "99-Rejeição do Título");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoBaixado, 15), "15 - Outros Motivos");
  // Reason 72 lies just past the last listed rejection, 71, and gives an empty text; the general
  // wording used for a write-off does not apply to refusals.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 72), "");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 57),
            "Identificacao inválida da empresa na CAIXA");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoTarifaDeManutencaoDeTitulosVencidos, 12),
            "12-Alteração da opção de Devolução para Protesto");

  EXPECT_EQ(Layout().TipoOcorrenciaToCodRemessa(T::toRemessaAlterarPrazoDevolucao), "31");
  // The two directions are not inverses. Changing the return period is sent as 31, but 31 reads
  // back as a change of the payer's name and address, so a code must not be translated there and
  // back.
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(31), T::toRemessaAlterarNomeEnderecoSacado);
  EXPECT_EQ(Layout().TipoOcorrenciaToCodRemessa(T::toRemessaAlterarValorMinimo), "01");
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(48), T::toRemessaAlterarValorMinimo);
  // A remittance code such as 99 falls back to a plain registration.
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(99), T::toRemessaRegistrar);
  EXPECT_EQ(TFiscCaixaEconomica::CodigoLiquidacao_Descricao(14), "Protestado");
  EXPECT_EQ(TFiscCaixaEconomica::CodigoLiquidacao_Descricao(1), "");
}

// The bank's own wording of its rejection reasons, in both layouts.
TEST_F(Caixa, RejectionReasonTexts) {
  // Each case names its layout because the same number means different things: 1 is an invalid
  // bank code in one and a missing header record in the other.
  const struct {
    TFiscLayoutRemessa layout;
    int motivo;
    const char* texto;
  } casos[] = {
      {TFiscLayoutRemessa::c240, 1, "01-Código do Banco Inválido"},
      {TFiscLayoutRemessa::c240, 3, "03-Código do Segmento Inválido"},
      {TFiscLayoutRemessa::c240, 8, "08-Nosso Número Inválido"},
      {TFiscLayoutRemessa::c240, 9, "09-Nosso Número Duplicado"},
      {TFiscLayoutRemessa::c240, 10, "10-Carteira Inválida"},
      {TFiscLayoutRemessa::c240, 16, "16-Data de Vencimento Inválida"},
      {TFiscLayoutRemessa::c240, 20, "20-Valor do Título Inválido"},
      {TFiscLayoutRemessa::c240, 26, "26-Código de Juros de Mora Inválido"},
      {TFiscLayoutRemessa::c240, 38, "38-Prazo para Protesto Inválido"},
      {TFiscLayoutRemessa::c240, 45, "45-Nome do Sacado Não Informado"},
      {TFiscLayoutRemessa::c240, 48, "48-CEP Inválido"},
      {TFiscLayoutRemessa::c240, 63, "63-Entrada para Título já Cadastrado"},
      {TFiscLayoutRemessa::c240, 99, "99-Código de DDD inválido"},
      {TFiscLayoutRemessa::c400, 1, "Remessa sem registro tipo 0"},
      {TFiscLayoutRemessa::c400, 12, "Número de Remessa já Processada"},
      {TFiscLayoutRemessa::c400, 17, "Identificação na CAIXA inválida (Nosso Número)"},
      {TFiscLayoutRemessa::c400, 22, "Literal REM.TST válida somente para a fase de Testes"},
      {TFiscLayoutRemessa::c400, 24, "Nosso Número inválido para Cobrança Registrada emissão Beneficiário (14)"},
      {TFiscLayoutRemessa::c400, 25, "Dígito do Nosso Número não confere"},
      {TFiscLayoutRemessa::c400, 53, "“USO DA EMPRESA” obrigatório"},
      {TFiscLayoutRemessa::c400, 54, "Remessa sem registro tipo 9"},
      {TFiscLayoutRemessa::c400, 66, "E-mail inválido"},
      {TFiscLayoutRemessa::c400, 71, "Reenvio de SMS diferente de SMS ou SMS e postagem inválido"},
  };
  for (const auto& c : casos) {
    // Has to come before the lookup, which chooses its table by the boleto's current layout.
    boleto.LayoutRemessa = c.layout;
    EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, c.motivo), c.texto) << c.motivo;
  }
  // The loop above ends on the 400 layout, so the layout is set again for this range check.
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  for (int motivo = 1; motivo <= 99; ++motivo)
    EXPECT_NE(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoInstrucaoRejeitada, motivo).find(
                  text::PadLeft(std::to_string(motivo), 2, '0') + "-"),
              std::string::npos)
        << "every reason from 1 to 99 has its text: " << motivo;
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  // The 400 table ends at 71; here it is enough that a text exists, since these texts carry no
  // number to look for.
  for (int motivo = 1; motivo <= 71; ++motivo)
    EXPECT_FALSE(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, motivo).empty()) << motivo;
}

}  // namespace
}  // namespace quinvo::boleto
