/*
 * Checks the remittances and returns of Banco do Brasil in CNAB 240 and 400, and those of Pense
 * Bank, which are held to the same record tables. The fixture sets a beneficiary and a fixed
 * clock, tests add titles to the boleto's list, and the written lines are checked against the
 * tables and then field by field. Returns are built at known positions, read, and compared with
 * the titles left in the list. The agreement's length decides the number's format and, in CNAB
 * 400, the record type. Amounts are held in ten-thousandths: 15000 cents in a file is 1500000
 * here.
 */
#include "boleto/banks/banco_brasil.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "boleto/core/cnab_generic.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

// Typed on the general bank class because the same fixture serves two banks; a test that needs a
// member of the Banco do Brasil class casts to it.
class BancoBrasilCnab : public testing::BankTest<TFiscBancoClass> {
 protected:
  void SetUp() override { Usar(TFiscTipoCobranca::cobBancoDoBrasil); }
  // SetUp calls this for Banco do Brasil; the Pense Bank tests call it again before adding titles,
  // so both banks run with the same beneficiary data.
  void Usar(TFiscTipoCobranca tipo) {
    // The time appears in the CNAB 240 header as 093015 and the date in the CNAB 400 header as
    // 140325.
    TFiscCedente& c = Preparar(tipo, EncodeDateTime(2025, 3, 14, 9, 30, 15));
    c.Agencia = "3069";
    c.AgenciaDigito = "1";
    c.SetConta("12345");
    c.ContaDigito = "6";
    // Four digits: the title number is then the agreement, seven digits and a check digit, as in
    // 12340000002X.
    c.Convenio = "1234";
    c.Modalidade = "19";
  }
  // Appends to the boleto's list. Tests that pick the title's record out of the text by a fixed
  // offset clear the list first, so that their title is the first one.
  TFiscTitulo& Title(const std::string& nosso, const std::string& carteira = "17") {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2025, 4, 10), DataBoleto(2025, 3, 14), 1500000,
                                testing::NaRuaA("01001-000", "São Paulo", "SP", "Centro"));
    t.SetCarteira(carteira);
    t.SetNossoNumero(nosso);
    return t;
  }
  // Files the outside checks read go to test-output/boleto; the others to
  // the test's own temporary folder.
  static std::filesystem::path Dir(const std::string& name) {
    // The match is on the exact name. A new file meant for the outside checks has to be added
    // here, or it ends in the temporary folder.
    static const char* const kConferidos[] = {"bancodobrasil-240.rem", "bancodobrasil-400.rem",
                                              "bancodobrasil-400-7.rem", "pensebank-240.rem", "pensebank-400.rem",
                                              "bancodobrasil-240.ret", "bancodobrasil-400.ret",
                                              "bancodobrasil-400-7.ret", "pensebank-240.ret", "pensebank-400.ret"};
    for (const char* c : kConferidos)
      if (name == c) return OutputDir();
    return ::testing::TempDir();
  }
  std::vector<std::string> Write(const std::string& name, int numero = 7) {
    // The folder depends on the file's name, so it is set before each write; the base class does
    // the rest.
    boleto.DirArqRemessa = Dir(name).string();
    return BankTest::Write(name, numero);
  }
  // Each 240 line against its table: headers, the segments by letter, trailers.
  static void Sound240(const std::vector<std::string>& lines) {
    testing::ExpectRecords240(lines, BancoBrasilRegistro240);
  }
  static void Sound400(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      // The first line is taken as the header by its place. Records that start with 5 come in
      // three layouts told apart by the next two digits, so their prefixes are tested before
      // falling back to the first character.
      const char kind = i == 0                  ? '0'
                        : l.starts_with("599") ? 'M'
                        : l.starts_with("508") ? 'N'
                        : l.starts_with("501") ? 'E'
                                               : l[0];
      const auto faults = ConferirRegistroCNAB(l, 400, BancoBrasilRegistro400(kind));
      EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
      // The last six positions hold the line's own number, counted from 1 over the whole file; the
      // 508 record is not held to this.
      if (kind != 'N') EXPECT_EQ(At(l, 395, 6), text::PadLeft(std::to_string(i + 1), 6, '0')) << i + 1;
    }
  }
  // Uses the same folder rule as Write, so an expected message that contains the path can be built
  // from Dir.
  void Read(const std::string& name, const std::string& bytes) { ReadFile(Dir(name) / name, bytes); }
};

// Two unlike titles in one file: a new one sent by e-mail, which adds a segment S, and a command
// to waive interest, which gets only P, Q and R.
TEST_F(BancoBrasilCnab, Remittance240RecordsAndCounts) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& a = Title("2");
  a.CarteiraEnvio = TFiscCarteiraEnvio::tceBancoEmail;
  a.Sacado.Email = "José@Exemplo.com.br";
  a.PercentualMulta = 2;  // without a date
  a.Mensagem = {"Não receber após o vencimento"};
  a.CodigoNegativacao = TFiscCodigoNegativacao::cnNegativar;
  // Ten days after the due date, which gives the 010 expected at 225.
  a.DataBaixa = DataBoleto(2025, 4, 20);
  TFiscTitulo& b = Title("3", "11");
  b.OcorrenciaOriginal.Tipo = T::toRemessaDispensarJuros;
  // The interest is a plain decimal, while the discount below is in ten-thousandths, so 0.5 is 50
  // cents in the file and 10000 is 1.00.
  b.ValorMoraJuros = 0.5;
  b.EspecieDoc = "NP";
  b.ValorDesconto = 10000;
  b.DiasDeProtesto = 5;
  b.TipoDiasProtesto = TFiscTipoDiasIntrucao::diCorridos;
  b.CodigoNegativacao = TFiscCodigoNegativacao::cnProtestarCorrido;  // a new title does not protest

  const auto lines = Write("bancodobrasil-240.rem");
  // Two headers, four segments for the first title, three for the second and two trailers.
  ASSERT_EQ(lines.size(), 11u);
  Sound240(lines);
  std::string letras;
  // Joins each segment's letter (position 14) and sequence (9-13), so one comparison covers the
  // order and shows that the count runs on across titles.
  for (size_t i = 2; i < 9; ++i) letras += lines[i].substr(13, 1) + lines[i].substr(8, 5);
  EXPECT_EQ(letras, "P00001Q00002R00003S00004P00005Q00006R00007");
  const std::string& h = lines[0];
  EXPECT_EQ(At(h, 1, 3), "001");
  // The agreement in nine digits, 0014, carteira 17, the modality as 019 and two blanks.
  EXPECT_EQ(At(h, 33, 20), "000001234001417019  ");
  EXPECT_EQ(At(h, 103, 30), text::PadRight("BANCO DO BRASIL", 30));
  EXPECT_EQ(At(h, 152, 6), "093015");
  // Two fields in one comparison: file number 7 in six digits and layout version 030.
  EXPECT_EQ(At(h, 158, 9), "000007030");
  EXPECT_EQ(At(h, 223, 6), "CSP000");
  EXPECT_EQ(At(lines[1], 14, 3), "020");

  const std::string& p = lines[2];
  // Agreement 1234, the number in seven digits and the check digit X; the remaining eight
  // positions are blanks.
  EXPECT_EQ(At(p, 38, 20), text::PadRight("12340000002X", 20));
  EXPECT_EQ(At(p, 58, 1), "7");   // carteira 17 with a simple title
  EXPECT_EQ(At(p, 61, 2), "22");  // the beneficiary issues
  EXPECT_EQ(At(p, 107, 2), "02");
  EXPECT_EQ(a.EspecieDoc, "02");  // the title takes the code
  EXPECT_EQ(At(p, 118, 1), "3");
  // Writing fills the title's empty interest code, so the title is changed by the remittance.
  EXPECT_EQ(a.CodigoMora, "3");
  EXPECT_EQ(At(p, 221, 3), "300");  // negativation without days
  EXPECT_EQ(At(p, 225, 3), "010");
  // Code 2, eight zeros for the missing date and 2 percent with two decimals in fifteen digits.
  EXPECT_EQ(At(lines[4], 66, 24), "200000000000000000000200");
  EXPECT_EQ(At(lines[4], 67, 8), "00000000");  // a fine without a date: no date, never 1899
  EXPECT_EQ(At(lines[4], 100, 40), text::PadRight("Não receber após o vencimento", 40)) << "the case and accents kept";
  EXPECT_EQ(At(lines[5], 18, 3), "800");
  EXPECT_EQ(At(lines[5], 21, 19), "José@Exemplo.com.br") << "the e-mail as the payer gives it";

  const std::string& p2 = lines[6];
  EXPECT_EQ(At(p2, 16, 2), "31");
  EXPECT_EQ(At(p2, 58, 1), "1");  // carteira 11 keeps it
  EXPECT_EQ(At(p2, 107, 2), "12");
  EXPECT_EQ(At(p2, 118, 1), "1");
  // Fifteen digits for the 50 cents of interest, then the discount code 3: without a date the
  // discount is not written as one.
  EXPECT_EQ(At(p2, 127, 16), "0000000000000503");  // interest 0.50 and a discount without a date
  // Code 1 and the five calendar days to protest.
  EXPECT_EQ(At(p2, 221, 3), "105");
  EXPECT_EQ(At(p2, 225, 3), "   ");  // only registrations carry write-off days
  // The batch trailer counts the seven segments, the batch header and itself; the file trailer
  // counts all eleven lines.
  EXPECT_EQ(At(lines[9], 18, 6), "000009");
  EXPECT_EQ(At(lines[10], 24, 6), "000011");

  boleto.RemoveAcentosArqRemessa = true;  // only the option takes the accents out
  // The same titles are written a second time, so the codes the first pass stored in them must be
  // accepted too. The capitals stay; only the accent goes.
  EXPECT_EQ(At(Write("bancodobrasil-240-sem-acentos.rem")[5], 21, 19), "Jose@Exemplo.com.br");
}

TEST_F(BancoBrasilCnab, Remittance240VersionsAndASecondFile) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  Title("2");
  // The version is a member of the Banco do Brasil class. A cast to a reference throws if the bank
  // in use is another one, which fails the test here.
  auto& layout = dynamic_cast<TFiscBancoBrasil&>(boleto.Banco().BancoClass());
  layout.LayoutVersaoArquivo = 84;
  auto lines = Write("bancodobrasil-240-v84.rem");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(At(lines[0], 164, 3), "084");
  // The CSP000 mark belongs to the version 030 header; version 084 leaves the six positions blank
  // and changes the batch version to 043.
  EXPECT_EQ(At(lines[0], 223, 6), "      ");
  EXPECT_EQ(At(lines[1], 14, 3), "043");
  EXPECT_EQ(At(lines[5], 18, 6), "000005");
  EXPECT_EQ(At(lines[6], 24, 6), "000007");
  boleto.Homologacao = true;
  lines = Write("bancodobrasil-240-v84.rem");
  EXPECT_EQ(At(lines[2], 9, 5), "00001");  // a second file starts again
  // The test environment is marked TS in the batch header.
  EXPECT_EQ(At(lines[1], 52, 2), "TS");
  // Five again and not ten: the counters of the first file must not carry over to the second.
  EXPECT_EQ(At(lines[5], 18, 6), "000005");
}

// The bank numbers a title of its carteiras only when the title has no
// number of its own (read as a 32-bit integer).
TEST_F(BancoBrasilCnab, Remittance240BankNumberedTitles) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  boleto.Cedente.Convenio = "1234567";
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbBancoEmite;
  // Only an empty number in carteira 17 gives all zeros. With a number, or in carteira 18, the
  // field is the seven-digit agreement, ten digits and three blanks, without a check digit.
  const struct {
    const char* nosso;
    const char* carteira;
    const char* campo;
  } casos[] = {
      {"", "17", "00000000000000000000"},
      {"1000000000", "17", "12345671000000000   "},
      {"5", "17", "12345670000000005   "},
      {"", "18", "12345670000000000   "},
  };
  for (const auto& c : casos) {
    boleto.ListadeBoletos().clear();
    Title(c.nosso, c.carteira);
    // The P segment is the third line: two lines of 240 characters, each with its two line-end
    // characters, make 484.
    const std::string p = boleto.MontarRemessa(1).Conteudo.substr(484, 240);
    EXPECT_EQ(At(p, 14, 1), "P");
    EXPECT_EQ(At(p, 38, 20), c.campo) << c.nosso << "/" << c.carteira;
  }
}

// Segment T opens a title and the U after it completes it. The two carry different movements here,
// 03 and 06, to show which one feeds which field.
TEST_F(BancoBrasilCnab, Return240) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  const std::string header = CnabLine(240, {{1, "00100000"}, {18, "2"}, {19, "11222333000181"}, {33, "000001234"},
                                            {53, "03069"}, {58, "1"}, {59, "000000012345"}, {71, "6"},
                                            {73, "EMPRESA MODELO"}, {143, "2"}, {144, "15032025"}, {158, "000042"}});
  // The number still has the agreement in front and the digit behind; A508 at 214 is two reasons
  // of two characters each, followed by blanks.
  const std::string t1 = CnabLine(240, {{1, "00100013"}, {9, "00001"}, {14, "T"}, {16, "03"}, {38, "12340000002X"},
                                        {58, "7"}, {59, "NF-2"}, {74, "10042025"}, {82, "000000000015000"},
                                        {106, "SEU2"}, {199, "000000000000250"}, {214, "A508  "}});
  const std::string u1 = CnabLine(240, {{1, "00100013"}, {9, "00002"}, {14, "U"}, {16, "06"}, {18, "000000000000050"},
                                        {78, "000000000015050"}, {138, "1604202517042025"}});
  // A segment U with no T before it; its 999.99 must not reach any title.
  const std::string uSolto = CnabLine(240, {{1, "00100013"}, {14, "U"}, {78, "000000000099999"}});
  // Only segments (record type 3) are read: a batch trailer whose blanks
  // hold a "T" is no title.
  const std::string trailerLote = CnabLine(240, {{1, "00100015"}, {14, "T"}, {16, "06"}});
  const std::string trailer = CnabLine(240, {{1, "00199999"}});
  Read("bancodobrasil-240.ret", CnabFile({header, uSolto, t1, u1, trailerLote, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2025, 3, 15));
  EXPECT_EQ(t.OcorrenciaOriginal.Tipo, T::toRetornoRegistroRecusado);
  // The agreement 1234 and the digit X are cut off, leaving the seven digits of the number.
  EXPECT_EQ(t.NossoNumero, "0000002");
  // One digit at position 58, filled to two.
  EXPECT_EQ(t.Carteira, "07");
  EXPECT_EQ(t.ValorDocumento, 1500000);
  EXPECT_EQ(t.ValorDespesaCobranca, 25000);
  // The reasons are read in pairs and stop at the blanks, so no empty third entry is added.
  EXPECT_EQ(t.MotivoRejeicaoComando, (std::vector<std::string>{"A5", "08"}));
  // The text depends on the reason: A5 comes without its code in front, 08 with it.
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando,
            (std::vector<std::string>{"Registro Rejeitado – Título já Liquidado", "08-Nosso numero invalido"}));
  // Taken from segment U; the occurrence type above comes from the 03 in segment T.
  EXPECT_EQ(t.CodigoLiquidacao, "06");
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.5);
  EXPECT_EQ(t.ValorPago, 1505000);
  // Segment U holds two dates side by side, and the credit date is the second.
  EXPECT_EQ(t.DataCredito, DataBoleto(2025, 4, 17));
  EXPECT_EQ(boleto.Banco().BancoClass().TamanhoMaximoNossoNum, 10) << "the width the layout keeps after a reading";

  // Amounts that are no numbers read as 0; the other fields and titles are
  // read all the same.
  std::string tRuim = t1, uRuim = u1;
  // Each replacement is as long as the field it covers, here fifteen characters from position 82,
  // so the fields after it stay in place.
  tRuim.replace(81, 15, "15,00          ");
  uRuim.replace(17, 15, "ABCDEFGHIJKLMNO");
  uRuim.replace(77, 15, "0000000001505X0");
  // A good pair follows the bad one, which shows that reading goes on after amounts that cannot be
  // read.
  Read("bancodobrasil-240-amounts.ret", CnabFile({header, tRuim, uRuim, t1, u1, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& ruim = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(ruim.ValorDocumento, 0);
  EXPECT_DOUBLE_EQ(ruim.ValorMoraJuros, 0);
  EXPECT_EQ(ruim.ValorPago, 0);
  EXPECT_EQ(ruim.ValorDespesaCobranca, 25000);
  EXPECT_EQ(ruim.DataCredito, DataBoleto(2025, 4, 17));
  EXPECT_EQ(boleto.ListadeBoletos()[1]->ValorPago, 1505000);

  // A six-digit agreement's free 17-digit number is stored as sent.
  boleto.Cedente.Convenio = "123456";
  std::string h6 = header;
  h6.replace(32, 9, "000123456");
  const std::string t17 = CnabLine(240, {{1, "00100013"}, {14, "T"}, {16, "06"}, {38, "00000012345678901"}, {58, "8"}});
  Read("bancodobrasil-240-17.ret", CnabFile({h6, t17, trailer}));
  // With agreement 1234 the prefix and digit were removed; here all seventeen digits stay, leading
  // zeros included.
  EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero, "00000012345678901");

  // The file trailer is required: without it the whole file is refused, and the message starts
  // with the full path. Any name missing from the list in Dir gives the temporary folder, hence
  // the "x".
  EXPECT_EQ(Message([&] { Read("bancodobrasil-240-cut.ret", CnabFile({header, t1, u1})); }),
            (Dir("x") / "bancodobrasil-240-cut.ret").string() +
                ": arquivo de retorno incompleto, sem o registro trailer do arquivo");
  std::string outro = header;
  outro.replace(0, 3, "237");
  // Taking the beneficiary from the file does not switch off the check of the bank code in the
  // first three positions.
  boleto.LeCedenteRetorno = true;
  boleto.ListadeBoletos().clear();
  EXPECT_NE(Message([&] { boleto.Banco().BancoClass().LerRetorno240({outro, t1, trailer}); }).find(
                "não é um arquivo de retorno do Banco do Brasil"),
            std::string::npos);
  EXPECT_TRUE(boleto.ListadeBoletos().empty());
}

// Positions 352-391: the guarantor's name and document, unless the message
// has text anywhere, whose first line then takes the place.
TEST_F(BancoBrasilCnab, Remittance400GuarantorOrMessage) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  // The second case is the subtle one: the first message line is empty but the second has text, so
  // the guarantor is dropped and the field is blank.
  const struct {
    std::vector<std::string> mensagem;
    std::string escrito;
  } casos[] = {{{}, "EMPRESA AVALISTA LTDA CNPJ11.444.777/0001-61"},
               {{"", "Segunda linha"}, ""},
               {{"Primeira"}, "PRIMEIRA"}};
  for (const auto& c : casos) {
    TFiscTitulo& t = Title("2");
    t.Sacado.SacadoAvalista.Pessoa = TFiscPessoa::pJuridica;
    t.Sacado.SacadoAvalista.NomeAvalista = "Empresa Avalista Ltda";
    t.Sacado.SacadoAvalista.CNPJCPF = "11.444.777/0001-61";
    t.Mensagem = c.mensagem;
  }
  const auto lines = Write("bancodobrasil-400-avalista.rem");
  // Each title writes two lines, its own record and the 599, so title i is at 1 + 2 × i. The first
  // expected text is 44 characters long and FitRight brings it to the field's 40.
  for (size_t i = 0; i < std::size(casos); ++i)
    EXPECT_EQ(At(lines[1 + 2 * i], 352, 40), text::FitRight(casos[i].escrito, 40, ' ')) << i;
}

// Agreements of up to six digits use type 1 records. The first title adds an e-mail record and the
// second a 508 record, each after the title's 599.
TEST_F(BancoBrasilCnab, Remittance400AgreementUpToSixDigits) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("2");
  a.Instrucao1 = "06";
  a.TipoDiasProtesto = TFiscTipoDiasIntrucao::diCorridos;
  // Ten days after the due date: they go to 392-393 as the term, and the instructions read 0600.
  a.DataProtesto = a.Vencimento + 10;
  a.Sacado.Email = "jose@exemplo.com.br";
  TFiscTitulo& b = Title("3");
  b.Instrucao2 = "88";
  b.OrgaoNegativador = "1";
  b.ValorDesconto = 5000;
  // A discount date in 1999 is written as 777777 and not as 311299.
  b.DataDesconto = DataBoleto(1999, 12, 31);
  b.PercentualMulta = 2;
  // The 2 becomes an amount instead of a percentage, and the 599 record then has code 1 in place
  // of 2.
  b.MultaValorFixo = true;
  b.DataMulta = DataBoleto(2025, 4, 11);

  const auto lines = Write("bancodobrasil-400.rem");
  ASSERT_EQ(lines.size(), 8u);  // header, 1 599 501, 1 599 508, trailer
  Sound400(lines);
  const std::string& h = lines[0];
  // Agency 3069 and its digit, the account in eight digits and its digit, and the agreement in
  // six.
  EXPECT_EQ(At(h, 27, 20), "30691000123456001234");
  EXPECT_EQ(At(h, 77, 18), "001BANCODOBRASIL  ");
  EXPECT_EQ(At(h, 95, 13), "1403250000007");
  const std::string& d = lines[1];
  EXPECT_EQ(At(d, 32, 6), "001234");
  EXPECT_EQ(At(d, 63, 12), "12340000002X");
  // Carteira 17 followed by command 01.
  EXPECT_EQ(At(d, 107, 4), "1701");
  EXPECT_EQ(At(d, 148, 2), "01");
  EXPECT_EQ(At(d, 157, 4), "0600");
  EXPECT_EQ(At(d, 392, 2), "10");
  EXPECT_EQ(At(lines[2], 1, 25), "5999000000000000000000   ");  // no fine still gets its record
  // Unlike the CNAB 240 segment, this record writes the e-mail in capitals.
  EXPECT_EQ(At(lines[3], 1, 22), "501JOSE@EXEMPLO.COM.BR");
  const std::string& d2 = lines[4];
  EXPECT_EQ(At(d2, 157, 4), "0088");
  EXPECT_EQ(At(d2, 174, 6), "777777");
  EXPECT_EQ(At(d2, 392, 2), "00");
  // Code 1, the date 110425 and 2.00 in twelve digits.
  EXPECT_EQ(At(lines[5], 1, 22), "5991110425000000000200");
  EXPECT_EQ(At(lines[6], 1, 5), "50801");
  EXPECT_EQ(lines[7].substr(0, 1), "9");

  boleto.ListadeBoletos().clear();
  TFiscTitulo& c = Title("4");
  c.Instrucao1 = "09";
  c.Instrucao2 = "09";
  // The two instructions must differ; clearing the second is enough to let the title through.
  EXPECT_EQ(Message([&] { boleto.MontarRemessa(8); }), "A Instrução1 não pode ser igual a Instrução2.");
  c.Instrucao2.clear();
  // The title's record starts after the header's 400 characters and its two line-end characters,
  // hence 402.
  EXPECT_EQ(At(boleto.MontarRemessa(8).Conteudo.substr(402, 400), 157, 4), "0900");
  EXPECT_EQ(At(boleto.MontarRemessa(8).Conteudo.substr(402, 400), 392, 2), "  ");
  c.OcorrenciaOriginal.Tipo = T::toRemessaBaixar;
  // A write-off command puts zeros at 392-393, where the registration above left blanks.
  EXPECT_EQ(At(boleto.MontarRemessa(8).Conteudo.substr(402, 400), 392, 2), "00");

  boleto.Cedente.Convenio = "12345";
  boleto.ListadeBoletos().clear();
  Title("5");
  EXPECT_EQ(At(boleto.MontarRemessa(8).Conteudo.substr(402, 400), 32, 6), " 12345");
}

TEST_F(BancoBrasilCnab, ProtestDaysInTheInstructions) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  // Protest days go into whichever instruction is free: 4 days with no first instruction give
  // 0400, and with 06 in first place 0604. Ten days with 06 leave the second instruction at 00 and
  // go to the separate term field.
  const struct {
    const char* i1;
    TFiscTipoDiasIntrucao tipo;
    int dias;
    const char* campo;
    const char* prazo;
  } casos[] = {
      {"", TFiscTipoDiasIntrucao::diCorridos, 4, "0400", "  "},
      {"06", TFiscTipoDiasIntrucao::diCorridos, 4, "0604", "  "},
      {"06", TFiscTipoDiasIntrucao::diCorridos, 10, "0600", "10"},
      // 2025-04-10 is a Thursday: Friday, Monday and Tuesday are 3 working days
      {"", TFiscTipoDiasIntrucao::diUteis, 5, "0300", "  "},
  };
  for (const auto& c : casos) {
    boleto.ListadeBoletos().clear();
    TFiscTitulo& t = Title("2");
    t.Instrucao1 = c.i1;
    t.TipoDiasProtesto = c.tipo;
    // Only the protest date is set; the days are counted from the due date, as calendar or working
    // days by the type.
    t.DataProtesto = t.Vencimento + c.dias;
    const std::string d = boleto.MontarRemessa(1).Conteudo.substr(402, 400);
    EXPECT_EQ(At(d, 157, 4), c.campo) << c.i1 << "/" << c.dias;
    EXPECT_EQ(At(d, 392, 2), c.prazo) << c.i1 << "/" << c.dias;
  }
}

// A seven-digit agreement does not fit the header's six positions at 41, which get zeros, and goes
// to 130-136. The titles become type 7 records with a 17-digit number that has no check digit.
TEST_F(BancoBrasilCnab, Remittance400SevenDigitAgreement) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  boleto.Cedente.Convenio = "1234567";
  Title("1");
  TFiscTitulo& b = Title("2");
  b.TipoPagamento = TTipo_Pagamento::tpAceita_Qualquer_Valor;
  const auto lines = Write("bancodobrasil-400-7.rem");
  ASSERT_EQ(lines.size(), 6u);
  Sound400(lines);
  EXPECT_EQ(At(lines[0], 41, 6), "000000");
  EXPECT_EQ(At(lines[0], 130, 7), "1234567");
  EXPECT_EQ(At(lines[1], 1, 1), "7");
  EXPECT_EQ(At(lines[1], 32, 7), "1234567");
  EXPECT_EQ(At(lines[1], 64, 17), "12345670000000001");
  EXPECT_EQ(At(lines[1], 394, 1), "N");
  EXPECT_EQ(At(lines[3], 394, 1), "S");
}

// The carteiras the bank numbers write zeros for the number; command 39
// carries only the payment limit; a carteira that is no number stops the
// title.
TEST_F(BancoBrasilCnab, Remittance400BankNumberedTitlesAndTheLimitCommand) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  // Zeros are expected for carteira 11 even when the beneficiary issues, and for 17 only when the
  // bank does. The seven-digit row has another start and width because that record has its own
  // number field.
  const struct {
    const char* convenio;
    const char* carteira;
    TFiscResponEmissao emissao;
    size_t inicio, tamanho;
    const char* nosso;
  } casos[] = {
      {"1234", "11", TFiscResponEmissao::tbCliEmite, 63, 12, "00000000000 "},
      {"1234", "17", TFiscResponEmissao::tbBancoEmite, 63, 12, "00000000000 "},
      {"1234", "17", TFiscResponEmissao::tbCliEmite, 63, 12, "12340000002X"},
      {"1234567", "17", TFiscResponEmissao::tbBancoEmite, 64, 17, "00000000000000000"},
  };
  for (const auto& c : casos) {
    boleto.ListadeBoletos().clear();
    boleto.Cedente.Convenio = c.convenio;
    boleto.Cedente.ResponEmissao = c.emissao;
    Title("2", c.carteira);
    const std::string d = boleto.MontarRemessa(1).Conteudo.substr(402, 400);
    EXPECT_EQ(At(d, c.inicio, c.tamanho), c.nosso) << c.convenio << "/" << c.carteira;
  }

  boleto.Cedente.Convenio = "1234";
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbCliEmite;
  boleto.ListadeBoletos().clear();
  TFiscTitulo& t = Title("2");
  t.OcorrenciaOriginal.Tipo = T::toRemessaAlterarPrazoLimiteRecebimento;
  // The instruction and the discount are set so that they would show if command 39 let them
  // through; the record must have 0000 and no discount date.
  t.Instrucao1 = "09";
  t.ValorDesconto = 5000;
  t.DataDesconto = DataBoleto(2025, 4, 1);
  t.DataLimitePagto = t.Vencimento + 15;
  const std::string conteudo = boleto.MontarRemessa(1).Conteudo;
  const std::string d = conteudo.substr(402, 400);
  EXPECT_EQ(At(d, 109, 2), "39");
  EXPECT_EQ(At(d, 157, 4), "0000");
  EXPECT_EQ(At(d, 174, 6), "015000") << "the limit days and 000 take the discount date";
  // The title itself is changed, not only the record, so the instruction 09 is lost after this
  // remittance.
  EXPECT_EQ(t.Instrucao1, "00");
  EXPECT_EQ(conteudo.find("\r\n599"), std::string::npos) << "only a registration gets the fine record";
  t.DataLimitePagto = t.Vencimento;  // no limit after the due date: the days are blanks
  EXPECT_EQ(At(boleto.MontarRemessa(1).Conteudo.substr(402, 400), 174, 6), "   000");

  boleto.ListadeBoletos().clear();
  Title("2", "1A");
  EXPECT_EQ(Message([&] { boleto.MontarRemessa(1); }), "'1A' não é um valor inteiro válido");
}

// The agreement picks the reader: six digits or fewer here, seven further down. The seven-digit
// reader has its own positions for the number and the reason.
TEST_F(BancoBrasilCnab, Return400BothReaders) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "30691000123456001234"},
                                            {47, "EMPRESA MODELO"}, {77, "001BANCODOBRASIL"},
                                            {95, "150325"}, {101, "0000042"}});
  // The carteira and the occurrence share 107-110, so 1703 is carteira 17 with occurrence 03; its
  // reason 39 is at 81.
  const std::string d1 = CnabLine(400, {{1, "1"}, {38, "SEU2"}, {63, "12340000002X"}, {81, "39"}, {107, "1703"},
                                        {111, "160425"}, {117, "NF-2"}, {147, "100425"}, {153, "0000000015000"},
                                        {176, "170425"}, {182, "0000250"}});
  const std::string d2 = CnabLine(400, {{1, "1"}, {63, "12340000003X"}, {81, "00"}, {107, "1706"},
                                        {153, "0000000015000"}, {254, "0000000015000"}, {267, "0000000000050"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("bancodobrasil-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoComandoRecusado);
  EXPECT_EQ(a.NossoNumero, "0000002");
  EXPECT_EQ(a.MotivoRejeicaoComando, std::vector<std::string>{"39"});
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"39-Comando de alteração indevido para a carteira"});
  EXPECT_EQ(a.DataCredito, DataBoleto(2025, 4, 17));
  EXPECT_EQ(a.ValorDespesaCobranca, 25000);
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  // The six-digit reader gives the code without its zero, though the description has it; the
  // seven-digit reader below gives 06.
  EXPECT_EQ(b.CodigoLiquidacao, "6");
  EXPECT_EQ(b.CodigoLiquidacaoDescricao, "06-Liquidação Normal");
  EXPECT_EQ(b.MotivoRejeicaoComando, std::vector<std::string>{"00"});
  EXPECT_DOUBLE_EQ(b.ValorMoraJuros, 0.5);
  EXPECT_EQ(boleto.Banco().BancoClass().TamanhoMaximoNossoNum, 10) << "the width the layout keeps after a reading";

  // Amounts that are no numbers read as 0; the other fields and titles are
  // read all the same.
  {
    std::string ruim = d2;
    ruim.replace(152, 13, "150,00       ");
    ruim.replace(253, 13, "ABCDEFGHIJKLM");
    ruim.replace(266, 13, "00000000000X0");
    // The damaged record comes first, so the good one after it proves that the reading went on.
    Read("bancodobrasil-400-amounts.ret", SequencedCnabFile({header, ruim, d1, trailer}));
    ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
    const TFiscTitulo& r = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(r.ValorDocumento, 0);
    EXPECT_EQ(r.ValorRecebido, 0);
    EXPECT_DOUBLE_EQ(r.ValorMoraJuros, 0);
    EXPECT_EQ(r.CodigoLiquidacao, "6");
    EXPECT_EQ(boleto.ListadeBoletos()[1]->ValorDocumento, 1500000);
  }

  // A reason that is no number, blanks included, stops the reading; the
  // titles read so far stay.
  for (const char* motivo : {"X9", "  "}) {
    std::string ruim = d1;
    ruim.replace(80, 2, motivo);
    EXPECT_EQ(Message([&] { Read("bancodobrasil-400-bad.ret", SequencedCnabFile({header, d2, ruim, trailer})); }),
              std::string("'") + motivo + "' não é um valor inteiro válido");
    // The title with the bad reason is counted too: it is already in the list when its reason
    // fails. The second round also ends at two, so each reading starts from an empty list.
    EXPECT_EQ(boleto.ListadeBoletos().size(), 2u);
  }

  // The seven-digit reader: the agreement from 150-156 when 41-46 hold zeros.
  boleto.LeCedenteRetorno = true;
  std::string h7 = header;
  // The zeros at 41-46 are what sends the reader to 150-156 for the agreement.
  h7.replace(40, 6, "000000");
  h7.replace(149, 7, "1234567");
  const std::string d7 = CnabLine(400, {{1, "7"}, {39, "SEU9"}, {71, "0000000009"}, {81, "4"}, {87, "  "}, {107, "1706"},
                                        {153, "0000000020000"}});
  Read("bancodobrasil-400-7.ret", SequencedCnabFile({h7, d7, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.Cedente.Convenio, "1234567");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero, "0000000009");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->CodigoLiquidacao, "06");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->MotivoRejeicaoComando, std::vector<std::string>{"  "}) << "as read, 0 as a number";
  EXPECT_EQ(boleto.ListadeBoletos()[0]->CaracTitulo, TFiscCaracTitulo::tcDescontada);
  // Only the start is compared because the field is longer than the four characters written into
  // it.
  EXPECT_EQ(boleto.ListadeBoletos()[0]->SeuNumero.substr(0, 4), "SEU9");
  std::string d7Ruim = d7;
  d7Ruim.replace(152, 13, "R$ 200,00    ");
  Read("bancodobrasil-400-7-amounts.ret", SequencedCnabFile({h7, d7Ruim, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0) << "the seven-digit reader too";

  EXPECT_EQ(Message([&] { Read("bancodobrasil-400-cut.ret", SequencedCnabFile({h7, d7})); }),
            (Dir("x") / "bancodobrasil-400-cut.ret").string() +
                ": arquivo de retorno incompleto, sem o registro trailer do arquivo");
}

// A CNAB 240 record laid out field by field as the bank writes it: "9"
// fields right-aligned with zeros, "X" fields left-aligned with blanks;
// every position from 1 to 240 is given once.
struct Campo240 {
  // First and last position, both counted from 1 and both inside the field.
  size_t de, ate;
  char pic;
  std::string valor;
};
std::string Registro240(std::initializer_list<Campo240> campos) {
  std::string l;
  for (const Campo240& c : campos) {
    // Each field must start right after the one before it, so a gap or an overlap in a table is
    // reported at the position where it begins.
    EXPECT_EQ(c.de, l.size() + 1) << "field at " << c.de;
    const size_t n = c.ate - c.de + 1;
    // A value longer than its field would push the rest of the record to the right, so it is
    // reported here and not as a wrong amount later.
    EXPECT_LE(c.valor.size(), n) << "field at " << c.de;
    l += c.pic == '9' ? text::PadLeft(c.valor, n, '0') : text::PadRight(c.valor, n);
  }
  EXPECT_EQ(l.size(), 240u);
  return l;
}

// The return of a PenseBank account as the bank sends it, on the Banco do
// Brasil CNAB 240 layout: file and batch headers, segments T and U of a
// payment and of a write-off, batch and file trailers.
std::string RetornoPenseBank240() {
  const std::string cnpj = "11222333000181", convenio = "1234", agencia = "3069", conta = "12345";
  // Builds one segment T. Amounts and dates are passed as bare digits, because the "9" fields fill
  // them with zeros: 15000 becomes 000000000015000.
  auto t = [&](int seq, const char* mov, const char* nosso, const char* doc, const char* venc, const char* valor,
               const char* seu, const char* tarifa, const char* motivos) {
    return Registro240({{1, 3, '9', "001"}, {4, 7, '9', "0001"}, {8, 8, '9', "3"}, {9, 13, '9', std::to_string(seq)},
                        {14, 14, 'X', "T"}, {15, 15, 'X', ""}, {16, 17, '9', mov}, {18, 22, '9', agencia},
                        {23, 23, 'X', "1"}, {24, 35, '9', conta}, {36, 36, 'X', "6"}, {37, 37, 'X', ""},
                        {38, 57, 'X', nosso}, {58, 58, '9', "7"}, {59, 73, 'X', doc}, {74, 81, '9', venc},
                        {82, 96, '9', valor}, {97, 99, '9', "001"}, {100, 104, '9', agencia}, {105, 105, 'X', "1"},
                        {106, 130, 'X', seu}, {131, 132, '9', "09"}, {133, 133, '9', "1"},
                        {134, 148, '9', "12345678909"}, {149, 188, 'X', "JOSE DA SILVA"}, {189, 198, 'X', ""},
                        {199, 213, '9', tarifa}, {214, 223, 'X', motivos}, {224, 240, 'X', ""}});
  };
  // Builds the segment U that follows a T. The amount paid and the net amount are separate fields,
  // so a fee can lower only the second.
  auto u = [&](int seq, const char* mov, const char* juros, const char* pago, const char* liquido,
               const char* ocorrencia, const char* credito) {
    return Registro240({{1, 3, '9', "001"}, {4, 7, '9', "0001"}, {8, 8, '9', "3"}, {9, 13, '9', std::to_string(seq)},
                        {14, 14, 'X', "U"}, {15, 15, 'X', ""}, {16, 17, '9', mov}, {18, 32, '9', juros},
                        {33, 47, '9', "0"}, {48, 62, '9', "0"}, {63, 77, '9', "0"}, {78, 92, '9', pago},
                        {93, 107, '9', liquido}, {108, 122, '9', "0"}, {123, 137, '9', "0"},
                        {138, 145, '9', ocorrencia}, {146, 153, '9', credito}, {154, 157, 'X', ""},
                        {158, 165, '9', "0"}, {166, 180, '9', "0"}, {181, 210, 'X', ""}, {211, 213, '9', "0"},
                        {214, 233, '9', "0"}, {234, 240, 'X', ""}});
  };
  const std::string header = Registro240(
      {{1, 3, '9', "001"}, {4, 7, '9', "0000"}, {8, 8, '9', "0"}, {9, 17, 'X', ""}, {18, 18, '9', "2"},
       {19, 32, '9', cnpj}, {33, 41, '9', convenio}, {42, 45, '9', "0014"}, {46, 47, '9', "17"},
       {48, 50, '9', "19"}, {51, 52, 'X', ""}, {53, 57, '9', agencia}, {58, 58, 'X', "1"}, {59, 70, '9', conta},
       {71, 71, 'X', "6"}, {72, 72, 'X', ""}, {73, 102, 'X', "EMPRESA MODELO LTDA"}, {103, 132, 'X', "PENSE BANK"},
       {133, 142, 'X', ""}, {143, 143, '9', "2"}, {144, 151, '9', "15042025"}, {152, 157, '9', "083000"},
       {158, 163, '9', "43"}, {164, 166, '9', "30"}, {167, 171, '9', "0"}, {172, 191, 'X', ""},
       {192, 211, '9', "0"}, {212, 222, 'X', ""}, {223, 225, 'X', "CSP"}, {226, 228, 'X', "000"},
       {229, 240, 'X', ""}});
  const std::string lote = Registro240(
      {{1, 3, '9', "001"}, {4, 7, '9', "0001"}, {8, 8, '9', "1"}, {9, 9, 'X', "T"}, {10, 11, '9', "01"},
       {12, 13, 'X', ""}, {14, 16, '9', "20"}, {17, 17, 'X', ""}, {18, 18, '9', "2"}, {19, 33, '9', cnpj},
       {34, 42, '9', convenio}, {43, 46, '9', "0014"}, {47, 48, '9', "17"}, {49, 51, '9', "19"}, {52, 53, 'X', ""},
       {54, 58, '9', agencia}, {59, 59, 'X', "1"}, {60, 71, '9', conta}, {72, 72, 'X', "6"}, {73, 73, 'X', ""},
       {74, 103, 'X', "EMPRESA MODELO LTDA"}, {104, 183, 'X', ""}, {184, 191, '9', "43"},
       {192, 199, '9', "15042025"}, {200, 207, '9', "0"}, {208, 240, 'X', ""}});
  // Title 2 paid at the bank's own counter with interest, the fee taken from
  // the credit; title 3 written off by the bank.
  const std::string t1 = t(1, "06", "12340000002X", "NF-2", "10042025", "15000", "SEU2", "250", "03");
  // The net amount is the 150.50 paid less the fee of 2.50 in the segment T above: 15050 - 250 =
  // 14800.
  const std::string u1 = u(2, "06", "50", "15050", "14800", "14042025", "15042025");
  const std::string t2 = t(3, "09", "12340000003X", "NF-3", "05042025", "9990", "SEU3", "0", "90");
  // A write-off has no payment: the amounts are zero and the credit date becomes eight zeros.
  const std::string u2 = u(4, "09", "0", "0", "0", "14042025", "0");
  // Six records in the batch (its header, four segments and this trailer), two titles and their
  // face values, 15000 + 9990 = 24990.
  const std::string trailerLote = Registro240(
      {{1, 3, '9', "001"}, {4, 7, '9', "0001"}, {8, 8, '9', "5"}, {9, 17, 'X', ""}, {18, 23, '9', "6"},
       {24, 29, '9', "2"}, {30, 46, '9', "24990"}, {47, 115, '9', "0"}, {116, 240, 'X', ""}});
  // One batch and eight lines in all. Adding a segment above means changing these counts and those
  // of the batch trailer.
  const std::string trailer = Registro240({{1, 3, '9', "001"}, {4, 7, '9', "9999"}, {8, 8, '9', "9"},
                                           {9, 17, 'X', ""}, {18, 23, '9', "1"}, {24, 29, '9', "8"},
                                           {30, 35, '9', "0"}, {36, 240, 'X', ""}});
  return CnabFile({header, lote, t1, u1, t2, u2, trailerLote, trailer});
}

TEST_F(BancoBrasilCnab, PenseBankReturn240WritesOffThePaidAndTheDroppedTitles) {
  // Replaces the bank chosen by SetUp; it must come before the reading, because the bank in use
  // decides whose return is accepted.
  Usar(TFiscTipoCobranca::cobPenseBankAPI);
  Read("pensebank-240.ret", RetornoPenseBank240());
  EXPECT_EQ(boleto.LayoutRemessa, TFiscLayoutRemessa::c240) << "told by the line length";
  EXPECT_EQ(boleto.NumeroArquivo, 43);
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2025, 4, 15));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);

  const TFiscTitulo& pago = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(pago.NossoNumero, "0000002");
  EXPECT_EQ(pago.Carteira, "07");
  EXPECT_EQ(text::Trim(pago.NumeroDocumento), "NF-2");
  EXPECT_EQ(text::Trim(pago.SeuNumero), "SEU2");
  EXPECT_EQ(pago.Vencimento, DataBoleto(2025, 4, 10));
  EXPECT_EQ(pago.ValorDocumento, 1500000);
  EXPECT_EQ(pago.ValorDespesaCobranca, 25000);
  EXPECT_EQ(pago.CodigoLiquidacao, "06");
  EXPECT_DOUBLE_EQ(pago.ValorMoraJuros, 0.5);
  EXPECT_EQ(pago.ValorPago, 1505000);
  // The net amount from 93-107, already without the fee, while ValorPago holds the full payment.
  EXPECT_EQ(pago.ValorRecebido, 1480000);
  EXPECT_EQ(pago.DataOcorrencia, DataBoleto(2025, 4, 14));
  EXPECT_EQ(pago.DataCredito, DataBoleto(2025, 4, 15));
  EXPECT_EQ(pago.MotivoRejeicaoComando, std::vector<std::string>{"03"});
  // The same two-digit reasons have other meanings by movement: for a payment, 03 tells where the
  // title was paid.
  EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"03-No proprio banco"});

  const TFiscTitulo& baixado = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(baixado.OcorrenciaOriginal.Tipo, T::toRetornoBaixaAutomatica);
  EXPECT_EQ(baixado.NossoNumero, "0000003");
  EXPECT_EQ(baixado.ValorDocumento, 999000);
  EXPECT_EQ(baixado.ValorPago, 0);
  EXPECT_EQ(baixado.DataOcorrencia, DataBoleto(2025, 4, 14));
  // The zeros in the credit field read as no date, though the occurrence date beside it is filled.
  EXPECT_EQ(baixado.DataCredito, 0) << "no credit date";
  EXPECT_EQ(baixado.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"90-Baixa automática"});

  // The same file from another bank is refused and leaves no title.
  std::string outro = RetornoPenseBank240();
  outro.replace(0, 3, "341");
  // Read refuses the file with a general message; calling the layout's reader directly, as the
  // next test does for CNAB 400, gives one that names the bank.
  EXPECT_EQ(Message([&] { Read("pensebank-240-itau.ret", outro); }), "Arquivo de retorno de banco diferente do Cedente");
  EXPECT_TRUE(boleto.ListadeBoletos().empty());
}

TEST_F(BancoBrasilCnab, PenseBankFiles) {
  Usar(TFiscTipoCobranca::cobPenseBankAPI);
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& t = Title("2");
  // An explicit 0 is kept at 118, where a title without a code gets 3 from the layout.
  t.SetCodigoMora("0");
  auto lines = Write("pensebank-240.rem");
  ASSERT_EQ(lines.size(), 7u);
  Sound240(lines);
  EXPECT_EQ(At(lines[0], 103, 30), text::PadRight("PENSE BANK", 30));
  // The agreement takes seven digits here, 0001234, so the number starts three positions later
  // than in a Banco do Brasil file.
  EXPECT_EQ(At(lines[2], 38, 20), text::PadRight("00012340000002X", 20));
  EXPECT_EQ(At(lines[2], 118, 1), "0");

  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  lines = Write("pensebank-400.rem");
  // The same title is written in both layouts, and each file has to satisfy the Banco do Brasil
  // record tables.
  Sound400(lines);
  EXPECT_EQ(At(lines[0], 77, 18), "001PENSEBANK      ");

  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "30691000123456001234"},
                                            {77, "001PENSEBANK"}});
  const std::string d = CnabLine(400, {{1, "1"}, {63, "12340000002X"}, {81, "00"}, {107, "1702"}, {153, "0000000015000"}});
  // The header has no date or file number, and the file is still read.
  Read("pensebank-400.ret", SequencedCnabFile({header, d, CnabLine(400, {{1, "9"}})}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero, "0000002");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->OcorrenciaOriginal.Tipo, T::toRetornoRegistroConfirmado);

  std::string outro = header;
  // In CNAB 400 the bank code is at 77-79 of the header, not at the start of the line as in CNAB
  // 240.
  outro.replace(76, 3, "341");
  // The title of the reading above is removed first, so the refused call starts from an empty
  // list.
  boleto.ListadeBoletos().clear();
  EXPECT_EQ(Message([&] { boleto.Banco().BancoClass().LerRetorno400({outro, d, CnabLine(400, {{1, "9"}})}); }),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do Pense Bank");
}

}  // namespace
}  // namespace quinvo::boleto
