/*
 * Checks the Sicredi layout from the single code to the whole file: nosso número and barcode,
 * interest and fine rules, remittance file names, and writing and reading in both the 400 and the
 * 240 layouts. The fixture fixes the company data and the clock, since the year in the number, the
 * file name and the header dates depend on them. Remittance tests change titles, write a file,
 * compare the sequence of record kinds and then single positions counted from 1. Return tests
 * compose the lines as text and look at the titles read. LayoutRemessa has to be set before a step
 * that depends on it, because code tables and conversions follow it.
 */
#include "boleto/banks/sicredi.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

namespace fs = std::filesystem;
using namespace testing::bank_test_names;

class Sicredi : public testing::BankTest<TFiscBancoSicredi> {
 protected:
  // The agency digit holds the two-digit posto. The remittance number 3 is the one expected in the
  // 400 header at 111.
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobSicred, EncodeDateTime(2024, 10, 20, 9, 30, 15));
    c.Nome = "Cooperativa Modelo Ltda";
    c.Agencia = "0100";
    c.AgenciaDigito = "02";
    c.CodigoCedente = "12345";
    c.Conta = "12345";
    c.ContaDigito = "6";
    c.Cidade = "Porto Alegre";
    c.CEP = "90000-000";
    numeroRemessa = 3;
  }
  // The title is worth 150.00, held as 1500000 ten-thousandths. The number goes in through
  // SetNossoNumero, so its length is checked, and the document date of 2024 supplies the year 24
  // of the printed number.
  TFiscTitulo& Title(const std::string& nosso) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2024, 11, 10), DataBoleto(2024, 10, 20), 1500000,
                                testing::NaRuaA("90000-000", "Porto Alegre", "RS", "Centro"));
    t.NumeroDocumento = "NF" + nosso;
    t.SeuNumero.clear();  // the layout falls back on the document number
    t.SetNossoNumero(nosso);
    t.DataProcessamento = DataBoleto(2024, 10, 20);
    return t;
  }
};

TEST_F(Sicredi, NossoNumeroDigitAndBarcode) {
  TFiscTitulo& t = Title("1");
  // Agency, posto, code, year, generation and number: 19 digits under the digit.
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "24/200001-0");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  ASSERT_EQ(barras.size(), 44u);
  EXPECT_EQ(barras.substr(0, 4), "7489");
  // The 25 characters are 1, 1, the number with its digit 242000010, agency 0100, posto 02, code
  // 12345, 1, 0 and a last digit over the 24 before it: their weighted sum is 179, 179 mod 11 is
  // 3, so 8.
  EXPECT_EQ(barras.substr(19), "1124200001001000212345108");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "0100.02.12345");
  EXPECT_EQ(Layout().GetLocalPagamento(), "Pagável preferencialmente nas cooperativas de crédito do Sicredi");
  // A modality puts its first character at 20.
  boleto.Cedente.Modalidade = " 3 ";
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t)[19], '3');
  boleto.Cedente.Modalidade.clear();
  // The general digit is never 0.
  for (int i = 0; i < 40; ++i) {
    t.ValorDocumento = 1000000 + i * 10000;
    const std::string b = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_NE(b[4], '0') << b;
  }
  EXPECT_EQ(Message([&] { t.SetCodigoGeracao("1"); }), "Código de Geração Inválido!");
  // Six digits against a limit of five: the setter refuses the number instead of cutting it.
  EXPECT_EQ(Message([&] { t.SetNossoNumero("123456"); }), "Tamanho Máximo do Nosso Número é: 5");
}

TEST_F(Sicredi, BankIssuedNumbersAndLetterPosto) {
  TFiscTitulo& t = Title("1");
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbBancoEmite;
  // Three characters give year and generation together: 25 and 3 replace the year 24 of the
  // document date.
  t.SetCodigoGeracao("253");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t).substr(0, 4), "25/3");
  t.NossoNumero.clear();
  // Without a number there is nothing to print, not even year and generation.
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "");
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbCliEmite;
  t.SetCodigoGeracao("2");
  t.SetNossoNumero("1");
  // A posto with a letter counts as 00 for the digit and the barcode; the
  // printed field keeps its digits.
  boleto.Cedente.AgenciaDigito = "2A";
  EXPECT_EQ(Layout().DefinePosto(boleto.Cedente), "00");
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(34, 2), "00");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "0100.02.12345");
  // The agency takes part in the digit as stored: a punctuated one gives a
  // digit, not a refusal.
  boleto.Cedente.AgenciaDigito = "02";
  boleto.Cedente.Agencia = "01-0";
  // Eleven characters is the full printed form, as in 24/200001-0, so the digit was worked out.
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t).size(), 11u);
  boleto.Cedente.Agencia = "0100";
  boleto.Cedente.AgenciaDigito = "2A";
  // A second component with the same company except for posto 00 has to print the same number,
  // which proves that 2A takes part in the digit as 00.
  TFiscBoleto outro;
  outro.Banco().SetTipoCobranca(TFiscTipoCobranca::cobSicred);
  outro.Cedente = boleto.Cedente;
  outro.Cedente.AgenciaDigito = "00";
  TFiscTitulo& u = outro.CriarTituloNaLista();
  // Number and document date are copied because both are part of the printed number; otherwise the
  // two could differ for a reason other than the posto.
  u.NossoNumero = t.NossoNumero;
  u.DataDocumento = t.DataDocumento;
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), outro.Banco().BancoClass().MontarCampoNossoNumero(u));
}

TEST_F(Sicredi, InterestFineAndDiscountCodes) {
  TFiscTitulo& t = Title("1");
  // A filled CodigoMora decides alone, whatever CodigoMoraJuros says; the rows with an empty one
  // fall back on the kind of interest. With neither a code nor a value the 240 layout writes 3,
  // while the 400 still writes A.
  struct Case {
    const char* mora;
    TFiscCodigoJuros juros;
    double valor;
    const char* c400;
    const char* c240;
  } cases[] = {
      {"1", TFiscCodigoJuros::cjIsento, 0, "A", "1"},     {"2", TFiscCodigoJuros::cjIsento, 0, "B", "2"},
      {"C", TFiscCodigoJuros::cjIsento, 0, "C", "2"},     {"", TFiscCodigoJuros::cjTaxaMensal, 1, "C", "2"},
      {"", TFiscCodigoJuros::cjTaxaDiaria, 1, "B", "1"},  {"", TFiscCodigoJuros::cjValorDia, 0, "A", "3"},
      {"0", TFiscCodigoJuros::cjValorDia, 0, "A", "0"},
  };
  for (const Case& c : cases) {
    t.CodigoMora = c.mora;
    t.CodigoMoraJuros = c.juros;
    t.ValorMoraJuros = c.valor;
    EXPECT_EQ(Layout().DefineCodigoJuros400(t), c.c400) << c.mora;
    EXPECT_EQ(Layout().DefineCodigoJuros240(t), c.c240) << c.mora;
  }
  t.CodigoMoraJuros = TFiscCodigoJuros::cjTaxaMensal;
  t.ValorMoraJuros = 3;
  // The monthly rate spread over 30 days: 3 / 30 = 0.1.
  EXPECT_DOUBLE_EQ(Layout().DefineValorJurosDia(t), 0.1);
  // With MultaValorFixo on, the field named for a percentage holds an amount, and 3.00 of 150.00
  // is 2 percent. With it off, the same 3 is a rate and gives 4.50.
  t.PercentualMulta = 3;  // R$ 3.00 of R$ 150.00
  t.MultaValorFixo = true;
  EXPECT_DOUBLE_EQ(Layout().DefinePercentualMulta(t), 2);
  EXPECT_DOUBLE_EQ(Layout().DefineValorMulta(t), 3);
  EXPECT_EQ(Layout().DefineTipoMulta(t), "A");
  t.MultaValorFixo = false;
  EXPECT_DOUBLE_EQ(Layout().DefineValorMulta(t), 4.5);
  EXPECT_EQ(Layout().DefineTipoMulta(t), "B");
  t.ValorDesconto = 10000;
  t.DataDesconto = DataBoleto(2024, 11, 1);
  t.TipoDesconto = TFiscTipoDesconto::tdValorAntecipacaoDiaCorrido;
  // The date is set on the title, yet it comes out as zeros because this kind of discount has no
  // limit date.
  EXPECT_EQ(Layout().DefineDataDesconto(t, "ddmmyyyy"), "00000000") << "only the kinds up to a date";
  t.TipoDesconto = TFiscTipoDesconto::tdPercentualAteDataInformada;
  EXPECT_EQ(Layout().DefineDataDesconto(t, "ddmmyy"), "011124");
  // The same kind of discount has a letter in the 400 layout and a digit in the 240, chosen by the
  // component's current LayoutRemessa.
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(Layout().TipoDescontoToString(TFiscTipoDesconto::tdPercentualSobreValorNominalDiaUtil), "B");
  EXPECT_EQ(Layout().TipoDescontoToString(TFiscTipoDesconto::tdValorFixoAteDataInformada), "A");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().TipoDescontoToString(TFiscTipoDesconto::tdPercentualSobreValorNominalDiaUtil), "6");
}

// The name is the company code, one character for the month, the day and an extension that counts
// the files of that day. October is O and March is 3, so 20 October gives 12345O20.
TEST_F(Sicredi, RemittanceFileNames) {
  const fs::path dir = fs::path(::testing::TempDir()) / "sicredi-names";
  // Starts from an empty directory: the extension depends on the files found there, so leftovers
  // would shift the count.
  fs::remove_all(dir);
  fs::create_directories(dir);
  boleto.DirArqRemessa = dir.string();
  const std::vector<std::string> expected = {"12345O20.crm", "12345O20.rm1", "12345O20.rm9", "12345O20.m10",
                                             "12345O20.m99", "12345O20.100"};
  std::vector<std::string> seen;
  for (int n = 0; n <= 100; ++n) {
    const fs::path p = Layout().CalcularNomeArquivoRemessa();
    const std::string name = p.filename().string();
    if (n == 0 || n == 1 || n == 9 || n == 10 || n == 99 || n == 100) seen.push_back(name);
    // Creating the file is what moves the counter; without it the next call would offer the same
    // name again.
    std::ofstream(p) << "x";
  }
  EXPECT_EQ(seen, expected);
  // The counter has no last number.
  for (int n = 101; n <= 9999; ++n) std::ofstream(dir / ("12345O20." + std::to_string(n)));
  EXPECT_EQ(fs::path(Layout().CalcularNomeArquivoRemessa()).filename(), "12345O20.10000");
  // Another day starts again at crm, although the directory is full of files of 20 October.
  boleto.Relogio = [] { return EncodeDateTime(2024, 3, 5, 8, 0, 0); };
  EXPECT_EQ(fs::path(Layout().CalcularNomeArquivoRemessa()).filename(), "123453" "05.crm");
  // A name given by the caller is used as it is, without counting.
  boleto.NomeArqRemessa = "fixo.rem";
  EXPECT_EQ(fs::path(Layout().CalcularNomeArquivoRemessa()).filename(), "fixo.rem");
  // A remittance under its own name, for outside checks.
  const fs::path names = OutputDir("boleto/names");
  // This directory outlives the run. Files of an earlier run would push the expected crm on to the
  // next extension.
  for (const auto& e : fs::directory_iterator(names))
    if (e.path().filename().string().starts_with("12345O20")) fs::remove(e.path());
  boleto.DirArqRemessa = names.string();
  boleto.NomeArqRemessa.clear();
  boleto.Relogio = [] { return EncodeDateTime(2024, 10, 20, 9, 30, 15); };
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  Title("1");
  EXPECT_EQ(fs::path(boleto.GerarRemessa(1)).filename(), "12345O20.crm");
}

// Two titles of kind A cover the optional records. The first brings messages, informative lines
// and a PIX record but no guarantor record; the second brings the guarantor (6), the second
// discount (7) and the PIX record.
TEST_F(Sicredi, Remittance400KindA) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  boleto.Cedente.PIX.Chave = "chave@sicredi.com";
  TFiscTitulo& a = Title("1");
  // Three days after the due date are enough for protest and give 0603 at 157; the second title,
  // with two days, gives 0000.
  a.DataProtesto = a.Vencimento + 3;
  a.CodigoMora = "1";
  a.EspecieDoc = "NP";
  a.Mensagem = {"Atenção", "Segunda", "Terceira", "Quarta", "Quinta"};
  // Each record E takes four lines, so nine texts fill two records, starting at 01 and 05, and the
  // last has no place.
  a.Informativo = {"i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8", "i9"};
  a.QrCode.txId = "abc";
  a.Sacado.SacadoAvalista.NomeAvalista = "Avalista São João";
  a.Sacado.SacadoAvalista.CNPJCPF = "11.222.333/0001-81";
  a.Sacado.SacadoAvalista.Logradouro = "Rua B";
  a.Sacado.SacadoAvalista.CEP = "90000000";
  a.Sacado.SacadoAvalista.UF = "RS";  // no city: no guarantor record
  a.SeuNumero = "SãoPaulo123";  // ten characters kept, the accented one counted once
  TFiscTitulo& b = Title("2");
  // Eleven characters, of which ten are kept. The accented letters count as one each, so the cut
  // falls before the W.
  b.NumeroDocumento = "Doc-çãoXYZW";
  b.DataProtesto = b.Vencimento + 2;
  b.DataMoraJuros = b.Vencimento + 1;
  b.ValorDesconto2 = 500000;
  b.DataDesconto2 = DataBoleto(2024, 11, 5);
  // This movement is written as 31 and needs the complement to say what changes: the limit date of
  // the discount, D at position 71.
  b.OcorrenciaOriginal.Tipo = T::toRemessaOutrasOcorrencias;
  b.OcorrenciaOriginal.ComplementoOutrosDados = TFiscComplementoOcorrenciaOutrosDados::TCompDataLimiteDesconto;
  b.Sacado.SacadoAvalista = a.Sacado.SacadoAvalista;
  b.Sacado.SacadoAvalista.Cidade = "Canoas";
  const auto lines = Write("sicredi-400.rem");
  // One character for each line's kind: header, five records of the first title, four of the
  // second, trailer. The indexes into lines below follow this order.
  testing::ExpectRecords(lines, "0A2EE8A678" "9", SicrediRegistro400);
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(At(lines[i], 395, 6), text::PadLeft(std::to_string(i + 1), 6, '0'));
  EXPECT_EQ(At(lines[0], 27, 19), "12345" "11222333000181");
  EXPECT_EQ(At(lines[0], 95, 8), "20241020");
  EXPECT_EQ(At(lines[0], 111, 7), "0000003");
  const std::string& d = lines[1];
  EXPECT_EQ(At(d, 1, 6), "1AAA H");
  EXPECT_EQ(At(d, 19, 1), "A");
  EXPECT_EQ(a.CodigoMora, "A") << "the letter goes back to the title";
  // The kind of document is converted in place as well, from NP to the bank's letter C.
  EXPECT_EQ(a.EspecieDoc, "C");
  EXPECT_EQ(At(d, 21, 16), "00000000" "00000000") << "no interest or fine date: zeros, never 30/12/1899";
  // Year 24, generation 2, number 00001 and digit 0, without the separators of the printed form.
  EXPECT_EQ(At(d, 48, 9), "242000010");
  EXPECT_EQ(At(d, 109, 2), "01");
  // The title's own number is repeated in its message, informative and PIX records, and has to be
  // cut the same way in each.
  EXPECT_EQ(At(d, 111, 10), "SÃOPAULO12");
  EXPECT_EQ(At(lines[2], 342, 10), "SÃOPAULO12");
  EXPECT_EQ(At(lines[3], 8, 10), "SÃOPAULO12");
  EXPECT_EQ(At(lines[5], 31, 10), "SÃOPAULO12");
  EXPECT_EQ(At(d, 149, 1), "C");
  EXPECT_EQ(At(d, 157, 4), "0603");
  EXPECT_EQ(At(d, 219, 2), "10");
  EXPECT_EQ(At(d, 235, 13), "JOSE DA SILVA");
  // The whole address shares one field, its parts joined by commas.
  EXPECT_EQ(text::Trim(At(d, 275, 40)), "RUA A,10,CENTRO,PORTO ALEGRE,RS");
  EXPECT_EQ(At(d, 340, 14), "11222333000181");
  EXPECT_EQ(text::Trim(At(d, 354, 41)), "AVALISTA SAO JOAO") << "the name stays without the record 6";
  EXPECT_EQ(text::Trim(At(lines[2], 22, 80)), "ATENÇÃO") << "a message keeps its accents; the line is upper-cased";
  EXPECT_EQ(text::Trim(At(lines[2], 262, 80)), "QUARTA");
  EXPECT_EQ(At(lines[3], 19, 3), "A01");
  EXPECT_EQ(At(lines[4], 19, 3), "A05");
  EXPECT_EQ(At(lines[4], 266, 4), "08I8") << "the ninth line is dropped";
  EXPECT_EQ(At(lines[5], 73, 3), "ABC");
  EXPECT_EQ(At(lines[5], 18, 1), "H");
  const std::string& e = lines[6];
  EXPECT_EQ(At(e, 21, 8), "20241111");
  EXPECT_EQ(At(e, 71, 1), "D");
  EXPECT_EQ(At(e, 109, 2), "31");
  EXPECT_EQ(At(e, 111, 10), "DOC-ÇÃOXYZ") << "the document number when there is no own number";
  EXPECT_EQ(At(lines[7], 17, 10), "DOC-ÇÃOXYZ");
  EXPECT_EQ(At(lines[8], 17, 10), "DOC-ÇÃOXYZ");
  EXPECT_EQ(At(e, 157, 4), "0000") << "two days after the due date is no protest";
  // One higher than the first title's number, 00002 adds 2 to the weighted sum: 135 mod 11 is 3,
  // so the digit is 8.
  EXPECT_EQ(At(lines[7], 2, 15), "      242000028");
  // The second discount: its date, then 50.00 in cents.
  EXPECT_EQ(At(lines[8], 55, 19), "051124" "0000000005000");
}

// Modality 3 switches the detail to kind C, which leaves blank several positions that kind A
// fills.
TEST_F(Sicredi, Remittance400KindC) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  boleto.Cedente.Modalidade = "3";
  TFiscTitulo& t = Title("7");
  t.DataProtesto = t.Vencimento + 5;
  t.Sacado.Bairro = "São Brás";
  t.Informativo = {"linha"};
  const auto lines = Write("sicredi-400-c.rem");
  testing::ExpectRecords(lines, "0CE9", SicrediRegistro400);
  const std::string& d = lines[1];
  EXPECT_EQ(At(d, 2, 2), "C ");
  EXPECT_EQ(At(d, 57, 15), " B" + std::string(13, ' '));
  EXPECT_EQ(At(d, 74, 1), " ");
  EXPECT_EQ(At(d, 150, 1), " ");
  // Blank although a protest date five days after the due date is set: this kind does not carry
  // the protest instruction.
  EXPECT_EQ(At(d, 157, 4), "    ");
  EXPECT_EQ(At(d, 193, 26), "    " + std::string(22, '0'));
  EXPECT_EQ(text::Trim(At(d, 275, 40)), "RUA A,10,SÃO BRÁS") << "this kind's address keeps its accents";
  EXPECT_EQ(text::Trim(At(d, 335, 27)), "PORTO ALEGRE             RS");
  // In this kind the record E refers to its title by the nosso número, with a 0 in front, and not
  // by the title's own number.
  EXPECT_EQ(At(lines[2], 8, 10), "0242000079");
  // An empty part keeps its comma.
  t.Sacado.Logradouro.clear();
  t.Sacado.Bairro = "Centro";
  EXPECT_EQ(text::Trim(At(Write("sicredi-400-c2.rem")[1], 275, 40)), ",10,CENTRO");
}

TEST_F(Sicredi, Return400) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "12345"}, {32, "11222333000181"},
                                            {77, "748SICREDI"}, {95, "20241021"}, {111, "0000042"}});
  // A PIX record ahead of the first detail has no title to belong to and must be passed over.
  const std::string pixFirst = CnabLine(400, {{1, "8"}, {21, "ignored"}});
  // The reasons at 319 come in pairs: 00, H5 and X0 are kept, while the following 00 and the
  // blanks give no reason.
  const std::string d1 = CnabLine(400, {{1, "1A"}, {14, "1"}, {48, "242000010"}, {109, "06"}, {111, "211024"},
                                        {117, "NF1       "}, {147, "101124"}, {153, "0000000015000"}, {175, "C"},
                                        {254, "0000000015000"}, {319, "00H5X000  "}, {329, "20241022"}});
  const std::string pix = CnabLine(400, {{1, "8"}, {21, "TX1"}, {57, "pix.example/qr/1"}, {135, "000201"}});
  // This detail has 3 at position 14, which leads to other rules for the number, the reasons and
  // the due date.
  const std::string d2 = CnabLine(400, {{1, "1C"}, {14, "3"}, {48, "242000025"}, {109, "03"}, {153, "0000000010000"},
                                        {319, "I1K7"}});
  // Occurrence 19 takes its reason from the single letter at 295; the A5 at 319 must not appear in
  // the result.
  const std::string d3 = CnabLine(400, {{1, "1"}, {14, "1"}, {48, "242000033"}, {109, "19"}, {295, "D"},
                                        {319, "A5"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  boleto.LerNossoNumeroCompleto = false;
  Read("sicredi-400.ret", SequencedCnabFile({header, pixFirst, d1, pix, d2, d3, trailer}));
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2024, 10, 21));
  EXPECT_EQ(boleto.Cedente.Agencia, "");
  EXPECT_EQ(boleto.Cedente.CodigoCedente, "12345");
  // The reading works with nine characters; afterwards the limit of five for new numbers has to be
  // in force again.
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 5);
  auto& l = boleto.ListadeBoletos();
  ASSERT_EQ(l.size(), 3u);
  const TFiscTitulo& a = *l[0];
  EXPECT_EQ(a.NossoNumero, "024200001") << "without its digit, zero-filled by the title to the reading's nine";
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(a.Vencimento, DataBoleto(2024, 11, 10));
  EXPECT_EQ(a.EspecieDoc, "NP");
  EXPECT_EQ(a.ValorRecebido, 1500000);
  EXPECT_EQ(a.DataCredito, DataBoleto(2024, 10, 22));
  EXPECT_EQ(a.MotivoRejeicaoComando, (std::vector<std::string>{"00", "H5", "X0"}));
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando[0], "00-Ocorrência aceita, liquidação normal");
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando[2], "X0-Pago com cheque");
  // The PIX record that follows a detail completes the title just read.
  EXPECT_EQ(text::Trim(a.QrCode.txId), "TX1");
  EXPECT_EQ(text::Trim(a.QrCode.url), "pix.example/qr/1");
  const TFiscTitulo& b = *l[1];
  EXPECT_EQ(b.CaracTitulo, TFiscCaracTitulo::tcDescontada);
  EXPECT_EQ(b.NossoNumero, "242000025") << "another carteira: nine characters";
  EXPECT_EQ(b.MotivoRejeicaoComando, std::vector<std::string>{"I1"}) << "only the first reason";
  EXPECT_EQ(b.DescricaoMotivoRejeicaoComando[0], "I1-Sacado e sacador avalista são a mesma pessoa");
  EXPECT_EQ(b.Vencimento, 0) << "no due date outside carteira 1 or A";
  // A nine-digit number read back composes with its last five digits.
  EXPECT_EQ(Layout().MontarCampoNossoNumero(b).substr(4, 5), "00025");
  const TFiscTitulo& c = *l[2];
  EXPECT_EQ(c.MotivoRejeicaoComando, std::vector<std::string>{"D"});
  EXPECT_EQ(c.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"D - Desprezado"});
}

TEST_F(Sicredi, Return400Refusals) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  const std::string trailer = CnabLine(400, {{1, "9"}});
  boleto.NomeArqRetorno = "r.ret";
  auto read = [&](const std::string& header, const std::string& detail) {
    // Calls the layout's reader directly, with a minimal file of header, detail and trailer.
    return Message([&] { Layout().LerRetorno400({header, detail, trailer}); });
  };
  const std::string detail = CnabLine(400, {{1, "1"}, {14, "1"}, {48, "242000010"}, {109, "06"}});
  // A title already in the list shows whether a refused file leaves the list alone.
  Title("9");
  EXPECT_EQ(read(CnabLine(400, {{1, "02RETORNO"}, {27, "12345"}, {77, "033"}}), detail),
            "r.retnão é um arquivo de retorno do Sicredi");
  // Right bank but another company code, 54321 instead of 12345: a return of another beneficiary
  // is refused.
  EXPECT_EQ(read(CnabLine(400, {{1, "02RETORNO"}, {27, "54321"}, {77, "748"}}), detail),
            "Agencia\\Conta do arquivo inválido");
  EXPECT_EQ(boleto.ListadeBoletos().size(), 1u) << "the list is not touched";
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 5);
  // Were the reading's width left in force, a six-digit number would be
  // taken and its first digit lost from the slip.
  EXPECT_EQ(Message([&] { boleto.ListadeBoletos()[0]->SetNossoNumero("100001"); }),
            "Tamanho Máximo do Nosso Número é: 5");
  // A letter in an amount stops the reading naming the line.
  const std::string bad = CnabLine(400, {{1, "1"}, {14, "1"}, {109, "06"}, {254, "00000001X0000"}});
  const std::string m = read(CnabLine(400, {{1, "02RETORNO"}, {27, "12345"}, {32, "00000000000000"}, {77, "748"}}), bad);
  EXPECT_EQ(m, "Valor inválido na linha 2, posição 254: \"00000001X0000\"");
  EXPECT_EQ(boleto.Cedente.CNPJCPF, "11.222.333/0001-81") << "a zero inscription leaves the beneficiary's";
  // The limit is restored after an error in the middle of the reading too.
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 5);
}

// Each title gives the segments P, Q and R inside one batch, and a segment Y follows when the
// beneficiary has a PIX key. The file is written first without a key and then with one.
TEST_F(Sicredi, Remittance240) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& a = Title("1");
  a.DataProtesto = a.Vencimento + 1;
  a.PercentualMulta = 2;
  a.DataMulta = a.Vencimento + 1;
  a.SeuNumero = "Seu1";
  TFiscTitulo& b = Title("2");
  b.Sacado.Numero.clear();
  b.OcorrenciaOriginal.Tipo = T::toRemessaExcluirNegativacaoSerasa;
  b.DataNegativacao = b.Vencimento + 10;
  const auto lines = Write("sicredi-240-sem-pix.rem");
  testing::ExpectRecords(lines, "ALPQRPQR59", SicrediRegistro240, 240);
  EXPECT_EQ(At(lines[0], 1, 3), "748");
  EXPECT_EQ(At(lines[0], 164, 8), "08101600");
  EXPECT_EQ(At(lines[1], 14, 3), "040");
  // The record number starts at 1 after the batch header and runs on across the titles, so line
  // index 2 holds 00001.
  for (size_t i = 2; i < 8; ++i) EXPECT_EQ(At(lines[i], 9, 5), text::PadLeft(std::to_string(i - 1), 5, '0'));
  const std::string& p = lines[2];
  // Year, generation and number, then the check digit 0, then eleven zeros to fill the twenty
  // positions.
  EXPECT_EQ(At(p, 38, 20), "24200001" "0" "00000000000");
  EXPECT_EQ(At(p, 61, 2), "22");
  EXPECT_EQ(At(p, 221, 3), "101") << "one day after the due date is taken";
  EXPECT_EQ(At(p, 196, 4), "SEU1") << "without a PIX key the title is upper-cased";
  EXPECT_EQ(At(lines[3], 74, 40), text::PadRight("RUA A, 10", 40, ' '));
  // No guarantor: declared as none, and no document follows.
  EXPECT_EQ(At(lines[3], 154, 16), "0" + std::string(15, ' '));
  // The fine date followed by the rate with two decimals: 2 becomes 200 in fifteen digits.
  EXPECT_EQ(At(lines[4], 67, 23), "11112024" "000000000000200");
  EXPECT_EQ(At(lines[5], 16, 2), "75");
  // The first character is the instruction and the other two are the days: the excluded
  // negativation lies ten days after the due date, hence 9 and 10.
  EXPECT_EQ(At(lines[5], 221, 3), "910");
  // With no house number the comma goes too.
  EXPECT_EQ(At(lines[6], 74, 40), text::PadRight("RUA A", 40, ' '));
  // The batch count takes in its own header and trailer: 1 + 6 + 1 = 8. The file count below adds
  // the file header and trailer and gives 10.
  EXPECT_EQ(At(lines[8], 18, 6), "000008");
  EXPECT_EQ(At(lines[9], 24, 6), "000010");
  boleto.Cedente.PIX.Chave = "chave@Sicredi.com";
  a.QrCode.txId = "TxIdMisto";
  a.Sacado.NomeSacado = "José da Silva";
  const auto pix = Write("sicredi-240.rem");
  // Two segments Y more than before, so both totals rise by two, to 10 and 12.
  testing::ExpectRecords(pix, "ALPQRYPQRY59", SicrediRegistro240, 240);
  for (size_t i = 2; i < 10; ++i) EXPECT_EQ(At(pix[i], 9, 5), text::PadLeft(std::to_string(i - 1), 5, '0'));
  EXPECT_EQ(text::Trim(At(pix[5], 82, 77)), "chave@Sicredi.com") << "a PIX key keeps its case";
  EXPECT_EQ(text::Trim(At(pix[5], 159, 35)), "TxIdMisto");
  // With a key nothing of the title is upper-cased.
  EXPECT_EQ(At(pix[3], 34, 13), "Jose da Silva");
  EXPECT_EQ(At(pix[3], 74, 9), "Rua A, 10");
  EXPECT_EQ(At(pix[2], 196, 4), "Seu1");
  EXPECT_EQ(At(pix[10], 18, 6), "000010");
  EXPECT_EQ(At(pix[11], 24, 6), "000012");
  // The field has one position, so an account digit of two characters is refused rather than cut.
  boleto.Cedente.ContaDigito = "12";
  EXPECT_NE(Message([&] { Write("sicredi-240-x.rem"); }).find("dígito da conta"), std::string::npos);
}

// The interest code at 118 is one position: the code worked out for the
// title gives its first character, also one the bank keeps as it stands.
TEST_F(Sicredi, Remittance240InterestCode) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& t = Title("1");
  // Codes with a translation are converted, A to 1 and BC to 2. The others pass through and are
  // then cut, so ABC0123 leaves an A.
  for (const auto& [mora, written] : std::vector<std::pair<std::string, std::string>>{
           {"A", "1"}, {"BC", "2"}, {"AB", "A"}, {"ABC0123", "A"}, {"12", "1"}, {"0", "0"}}) {
    t.SetCodigoMora(mora);
    EXPECT_EQ(At(Layout().GerarRegistroTransacao240(t), 118, 1), written) << mora;
  }
  t.SetCodigoMora("AB");
  const auto lines = Write("sicredi-240-mora.rem");
  // One title without a PIX key: two headers, P, Q, R and two trailers. The interest code is in
  // segment P, at index 2.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(At(lines[2], 118, 1), "A");
}

// Sicredi keeps the posto in the agency digit: a beneficiary without it is
// refused before a remittance is written.
TEST_F(Sicredi, BeneficiaryWithoutPostoIsRefused) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  Title("1");
  // Cleared after the title is made, so the missing posto is the one thing left to refuse.
  boleto.Cedente.AgenciaDigito.clear();
  EXPECT_EQ(Message([&] { boleto.GerarRemessa(1); }), "Dígito da agência não informado");
}

TEST_F(Sicredi, Remittance240DocumentKind) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& t = Title("1");
  // Only 2 is a kind of its own; any other value is the traditional 1.
  for (const auto& [kind, written] : std::vector<std::pair<int, std::string>>{{0, "1"}, {1, "1"}, {2, "2"}, {3, "1"}}) {
    boleto.Cedente.TipoDocumento = static_cast<uint8_t>(kind);
    EXPECT_EQ(At(Layout().GerarRegistroTransacao240(t), 60, 1), written) << kind;
  }
}

// A title is spread over segments: T opens it, U adds amounts and dates, and a Y that follows
// brings the PIX data. The first title has all three segments, the second only T and U.
TEST_F(Sicredi, Return240) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  const std::string header = CnabLine(240, {{1, "74800000"}, {18, "2"}, {19, "11222333000181"}, {33, "12345"},
                                            {54, "0100"}, {58, "2"}, {59, "000000012345"}, {71, "6"},
                                            {73, "COOPERATIVA MODELO"}, {143, "2"}, {144, "21102024"}, {158, "000042"}});
  const std::string lote = CnabLine(240, {{1, "74800011"}, {200, "22102024"}});
  const std::string t1 = CnabLine(240, {{1, "74800013"}, {9, "00001"}, {14, "T"}, {16, "02"}, {38, "242000010"},
                                        {58, "1"}, {59, "NF1"}, {74, "10112024"}, {82, "000000000150000"},
                                        {106, "SEU1"}, {133, "1"}, {138, "12345678909"}, {149, "JOSE DA SILVA"},
                                        {214, "P1"}});
  const std::string u1 = CnabLine(240, {{1, "74800013"}, {9, "00002"}, {14, "U"}, {93, "000000000150000"},
                                        {138, "21102024"}});
  const std::string y1 = CnabLine(240, {{1, "74800013"}, {9, "00003"}, {14, "Y"}, {82, "pix.example/qr/1"},
                                        {159, "TX1"}});
  const std::string t2 = CnabLine(240, {{1, "74800013"}, {9, "00004"}, {14, "T"}, {16, "24"}, {38, "242000025"},
                                        {214, "00"}});
  // The occurrence date at 138 and the credit date at 146 are one day apart, so the test can tell
  // which one ends up in DataCredito.
  const std::string u2 = CnabLine(240, {{1, "74800013"}, {9, "00005"}, {14, "U"}, {138, "23102024"},
                                        {146, "24102024"}});
  const std::string trailerLote = CnabLine(240, {{1, "74800015"}});
  const std::string trailer = CnabLine(240, {{1, "74899999"}});
  Read("sicredi-240.ret", CnabFile({header, lote, t1, u1, y1, t2, u2, trailerLote, trailer}));
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  // Taken from position 200 of the batch header; the date in the file header is one day earlier.
  EXPECT_EQ(boleto.DataCreditoLanc, DataBoleto(2024, 10, 22));
  EXPECT_EQ(boleto.Cedente.Nome, "COOPERATIVA MODELO");
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 5);
  auto& l = boleto.ListadeBoletos();
  ASSERT_EQ(l.size(), 2u);
  // The check digit at the end is dropped. Unlike in the 400 reading, no zero is put in front.
  EXPECT_EQ(l[0]->NossoNumero, "24200001");
  EXPECT_EQ(l[0]->Sacado.CNPJCPF, "12345678909");
  EXPECT_EQ(l[0]->DataCredito, DataBoleto(2024, 10, 21)) << "no credit date: the occurrence's";
  EXPECT_EQ(l[0]->QrCode.txId, "TX1");
  EXPECT_EQ(l[0]->DescricaoMotivoRejeicaoComando, std::vector<std::string>{"P1 -  Confirmado COM QrCode"});
  EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, T::toRetornoRetiradoDeCartorio);
  EXPECT_EQ(l[1]->DataCredito, DataBoleto(2024, 10, 24));
  EXPECT_TRUE(l[1]->QrCode.txId.empty()) << "the line after its U is the batch trailer";
  EXPECT_EQ(l[1]->DescricaoMotivoRejeicaoComando, std::vector<std::string>{"00 - Outros motivos"});
  boleto.NomeArqRetorno = "x.ret";
  const std::string santander = CnabLine(240, {{1, "03300000"}});
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({santander, lote, trailer}); }),
            "\"x.ret\" não é um arquivo de retorno do(a) SICREDI");
  // The header still says 12345, so with another code in the company the same kind of file is
  // refused.
  boleto.Cedente.CodigoCedente = "99999";
  EXPECT_NE(Message([&] { Layout().LerRetorno240({header, lote, t1, u1, trailer}); }), "");
}

TEST_F(Sicredi, CodeTables) {
  // A code is read and written back under the given layout. Code 24 has a different meaning in
  // each, and a type without a code in the 240 layout goes back as 02.
  struct Case {
    TFiscLayoutRemessa layout;
    int codigo;
    T tipo;
    const char* cod;
  } ocorrencias[] = {
      {TFiscLayoutRemessa::c240, 24, T::toRetornoRetiradoDeCartorio, "24"},
      {TFiscLayoutRemessa::c400, 24, T::toRetornoEntradaRejeitaCEPIrregular, "24"},
      {TFiscLayoutRemessa::c240, 99, T::toRetornoOutrasOcorrencias, "02"},
      {TFiscLayoutRemessa::c240, 10, T::toRetornoBaixadoInstAgencia, "02"},
      {TFiscLayoutRemessa::c400, 10, T::toRetornoBaixadoInstAgencia, "10"},
      {TFiscLayoutRemessa::c400, 9, T::toRetornoBaixadoViaArquivo, "09"},
      {TFiscLayoutRemessa::c240, 91, T::toRetornoIntensaoPagamento, "91"},
  };
  for (const Case& c : ocorrencias) {
    boleto.LayoutRemessa = c.layout;
    EXPECT_EQ(Layout().CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
    EXPECT_EQ(Layout().TipoOcorrenciaToCod(c.tipo), c.cod) << c.codigo;
  }
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoBaixadoInstAgencia), "02-Entrada Confirmada");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoIntensaoPagamento), "07-Intenção de pagamento");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoBaixado), "09-Baixa");
  // The text depends on layout, occurrence type and code together: 09 is a known reason for a
  // write-off but falls to "Outros motivos" for a payment. In the 400 rows a single digit is
  // filled to two, so 7 is shown as 07.
  struct Motivo {
    TFiscLayoutRemessa layout;
    T tipo;
    const char* codigo;
    const char* texto;
  } motivos[] = {
      {TFiscLayoutRemessa::c240, T::toRetornoRegistroConfirmado, "P1", "P1 -  Confirmado COM QrCode"},
      {TFiscLayoutRemessa::c240, T::toRetornoRegistroConfirmado, "Z9", ""},
      {TFiscLayoutRemessa::c240, T::toRetornoRegistroConfirmado, "00", "00 - Outros motivos"},
      {TFiscLayoutRemessa::c240, T::toRetornoLiquidado, "09", "09 - Outros motivos"},
      {TFiscLayoutRemessa::c240, T::toRetornoBaixado, "09", "09 - Comandada banco"},
      {TFiscLayoutRemessa::c240, T::toRetornoBaixadoViaArquivo, "61", "61 - Liquidação PIX "},
      {TFiscLayoutRemessa::c240, T::toRetornoDebitoTarifas, "S5", "S5 - Tarifa de Exclusão Negativação"},
      {TFiscLayoutRemessa::c400, T::toRetornoLiquidado, "0", "00-Ocorrência aceita, liquidação normal"},
      {TFiscLayoutRemessa::c400, T::toRetornoLiquidado, "XB", "XB-Pago com cheque - bloqueado 144 horas"},
      {TFiscLayoutRemessa::c400, T::toRetornoLiquidado, "Q1", "Q1 - Outros Motivos"},
      {TFiscLayoutRemessa::c400, T::toRetornoTituloEmSer, "7", "07 - Motivos não identificados"},
      {TFiscLayoutRemessa::c400, T::toRetornoEntradaNegativacaoRejeitada, "S2", "S2 - Motivos não identificados"},
      {TFiscLayoutRemessa::c400, T::toRetornoRecebimentoInstrucaoProtestar, "A", "A-Aceito"},
      {TFiscLayoutRemessa::c400, T::toRetornoRegistroRecusado, "L7",
       "L7-Não permitido cadastro de boleto com negativação automática e protesto automático simultaneamente"},
  };
  for (const Motivo& m : motivos) {
    boleto.LayoutRemessa = m.layout;
    EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(m.tipo, std::string(m.codigo)), m.texto) << m.codigo;
  }
  EXPECT_EQ(Layout().CompOcorrenciaOutrosDadosToCodigo(TFiscComplementoOcorrenciaOutrosDados::TCompCarteiraCobranca), "F");
  EXPECT_EQ(Layout().CompOcorrenciaOutrosDadosToDescricao(
                TFiscComplementoOcorrenciaOutrosDados::TCompCancelaProtestoAutomatico),
            "Cancelamento de protesto automático ");
  // A value outside the enumeration gives a blank, which still fills the one position the code has
  // in the record.
  EXPECT_EQ(Layout().CompOcorrenciaOutrosDadosToCodigo(static_cast<TFiscComplementoOcorrenciaOutrosDados>(99)), " ");
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(18), T::toRemessaCancelarInstrucaoProtestoBaixa);
  // An instruction code without a meaning of its own reads as a plain registration.
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(7), T::toRemessaRegistrar);
}

}  // namespace
}  // namespace quinvo::boleto
