/*
 * Checks the Banestes layout: number digits, barcode key, code tables, and remittance and return
 * files of 240 and 400 positions. Asbace works out the key's digits independently, so the layout's
 * result is compared with a second calculation and not only with fixed strings. The tests share
 * one boleto object whose company fields, layout and title list carry over from step to step;
 * several checks rely on a mismatch left by an earlier line. Written files are compared by
 * position, and return files are built as lines and read either through Read or by handing the
 * lines straight to the layout.
 */
#include "boleto/banks/banestes.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

// The key's digits worked out apart from the layout: modulo 10 with the
// weights 2121... from the left, modulo 11 with 765432... from the left,
// a remainder of 1 moving the first digit up.
std::string Asbace(const std::string& base) {
  // Doubled digits above 9 count as the sum of their figures: 7 doubled is 14, and 14 - 9 = 5 = 1
  // + 4.
  int s = 0;
  for (size_t i = 0; i < base.size(); ++i) {
    int p = (base[i] - '0') * (i % 2 == 0 ? 2 : 1);
    s += p > 9 ? p - 9 : p;
  }
  int d1 = s % 10 == 0 ? 0 : 10 - s % 10;
  const std::string pesos = "765432765432765432765432";
  // Runs at most twice. The first digit has weight 2, so moving it up by one turns remainder 1
  // into 3, and wrapping from 9 to 0 turns it into 5; neither is 1 again.
  for (;;) {
    const std::string b = base + char('0' + d1);
    int r = 0;
    for (size_t i = 0; i < b.size(); ++i) r += (b[i] - '0') * (pesos[i] - '0');
    r %= 11;
    // Remainder 1 would need 11 - 1 = 10, which does not fit in one digit.
    if (r == 1) {
      d1 = (d1 + 1) % 10;
      continue;
    }
    // Here the remainder is 0 or 2 to 10, so the second digit is always a single character: 0 for
    // 0, 9 for 2, down to 1 for 10.
    return base + char('0' + d1) + std::to_string(r == 0 ? 0 : 11 - r);
  }
}

// Company and title fields are assigned directly and not through setters, so the values must
// already have the width the key needs: an account of 11 digits and a number of 8.
class Banestes : public testing::BankTest<TFiscBancoBanestes> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBanestes, EncodeDateTime(2025, 3, 14, 9, 30, 15));
    c.Agencia = "123";
    c.Conta = "12345678901";
    numeroRemessa = 3;
  }
  // The carteira is kept exactly as passed, since the 240 layout treats "1" and "01" differently.
  TFiscTitulo& Title(const std::string& nosso, const std::string& carteira = "11") {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2025, 4, 10), DataBoleto(2025, 3, 14), 1500000,
                                testing::NaRuaA("29000-000", "Vitória", "ES", "Centro"));
    t.Carteira = carteira;
    t.NossoNumero = text::PadLeft(nosso, 8, '0');
    return t;
  }
};

TEST_F(Banestes, NossoNumeroDigitsAndPrintedFields) {
  const struct {
    const char* nosso;
    const char* digitos;
  } casos[] = {{"00000001", "91"}, {"00012345", "52"}};
  for (const auto& c : casos) {
    TFiscTitulo& t = Title(c.nosso);
    EXPECT_EQ(Layout().CalcularDigitoVerificador(t), c.digitos) << c.nosso;
    EXPECT_EQ(Layout().MontarCampoNossoNumero(t), std::string(c.nosso) + "-" + c.digitos);
  }
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(*boleto.ListadeBoletos()[0]), "123/12345678901");
  EXPECT_EQ(Layout().GetLocalPagamento(), "Pagar preferencialmente nas agencias do Banestes");
}

TEST_F(Banestes, AsbaceKeyAndBarcode) {
  TFiscTitulo& t = Title("12345");
  EXPECT_EQ(Layout().ASBACE(), "      ");
  const std::string chave = Layout().CalcularCampoASBACE(t);
  // Number (8), account (11), modality (1) and bank (3) make up the 23 digits.
  EXPECT_EQ(chave, Asbace("00012345" "12345678901" "4" "021"));  // no modality: "4"
  EXPECT_EQ(Layout().ASBACE(), "      ") << "the key alone keeps the last barcode's";
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  ASSERT_EQ(barras.size(), 44u);
  EXPECT_EQ(barras.substr(0, 4), "0219");
  // The amount of 150.00 in cents, in ten positions; the key fills the barcode from index 19 to
  // its end.
  EXPECT_EQ(barras.substr(9, 10), "0000015000");
  EXPECT_EQ(barras.substr(19), chave);
  EXPECT_EQ(Layout().ASBACE(), chave.substr(0, 4) + " " + chave.substr(4, 4) + " " + chave.substr(8, 4) + " " +
                                   chave.substr(12, 4) + " " + chave.substr(16, 4) + " " + chave.substr(20, 4) + " " +
                                   chave.substr(24));
  boleto.Cedente.Modalidade = "1";
  // Index 19 is the modality, right after the 8 digits of the number and the 11 of the account.
  EXPECT_EQ(Layout().CalcularCampoASBACE(t).substr(19, 1), "1");

  // Bases whose first modulo-11 remainder is 1 (the first digit moves up)
  // and 10 (second digit 1), searched over nosso números.
  bool subiu = false, dez = false;
  // The search stops once both cases have turned up. Each number tried on the way is also compared
  // with Asbace, now with modality 1.
  for (int n = 1; n < 300 && !(subiu && dez); ++n) {
    t.NossoNumero = text::PadLeft(std::to_string(n), 8, '0');
    const std::string base = t.NossoNumero + "12345678901" "1" "021";
    int s = 0;
    for (size_t i = 0; i < base.size(); ++i) {
      int p = (base[i] - '0') * (i % 2 == 0 ? 2 : 1);
      s += p > 9 ? p - 9 : p;
    }
    const int d1 = s % 10 == 0 ? 0 : 10 - s % 10;
    const std::string k = Layout().CalcularCampoASBACE(t);
    EXPECT_EQ(k, Asbace(base));
    // The key's first check digit sits at index 23. If it differs from the plain modulo 10 digit,
    // the remainder was 1 and the digit moved; if it is the same and the next digit is 1, the
    // remainder was 10.
    if (k[23] - '0' != d1) subiu = true;
    if (k[23] - '0' == d1 && k[24] == '1') dez = true;
  }
  // Without this the loop could end without having met either case, and the test would still pass.
  EXPECT_TRUE(subiu && dez);

  // A base not of 23 digits is refused naming the field.
  boleto.Cedente.Conta = "1234567";
  // Seven digits of account leave a base of 19.
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }).find("Conta"), std::string::npos);
  // The account is put back first, so that the two-digit modality, which makes the base 24 long,
  // is the only field at fault.
  boleto.Cedente.Conta = "12345678901";
  boleto.Cedente.Modalidade = "12";
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }).find("Modalidade"), std::string::npos);
  // A letter inside the base fails as the conversion of that character.
  boleto.Cedente.Modalidade = "4";
  // The account still has 11 characters, so the length check passes and the error comes from
  // converting the letter.
  boleto.Cedente.Conta = "1234567890A";
  EXPECT_EQ(Message([&] { boleto.Banco().MontarCodigoBarras(t); }), "'A' não é um valor inteiro válido");
}

TEST_F(Banestes, Remittance240) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& a = Title("1", "1");
  a.EspecieDoc = "dm";
  a.TipoDesconto = TFiscTipoDesconto::tdCancelamentoDesconto;
  a.DataDesconto = a.Vencimento;
  a.Mensagem = {"Linha um", "Linha dois"};
  TFiscTitulo& b = Title("2", "01");
  b.DataBaixa = b.Vencimento + 30;
  b.CodigoMora = "3";
  b.DataMoraJuros = b.Vencimento + 1;
  b.OcorrenciaOriginal.Tipo = T::toRemessaConcederDesconto;
  b.EspecieDoc = "CPR";  // a species other banks list, not this one
  const auto lines = Write("banestes-240.rem");
  // Two headers, segments P, Q, R and S for each of two titles, and two trailers. Segments are
  // numbered one by one through the batch, 1 to 8.
  ASSERT_EQ(lines.size(), 2u + 8 + 2);
  const std::string letras = testing::ExpectRecords240(lines, BanestesRegistro240, "021");
  EXPECT_EQ(letras, "P00001Q00002R00003S00004P00005Q00006R00007S00008");
  EXPECT_EQ(At(lines[0], 59, 12), "012345678901");
  // Starts with numeroRemessa, 3, in six positions.
  EXPECT_EQ(At(lines[0], 158, 9), "000003040");
  const std::string& p = lines[2];
  EXPECT_EQ(At(p, 16, 2), "01");
  // The eight digits of the number followed by its two check digits, 91.
  EXPECT_EQ(At(p, 38, 10), "0000000191");
  EXPECT_EQ(At(p, 58, 1), "1");
  EXPECT_EQ(At(p, 61, 2), "22");
  EXPECT_EQ(At(p, 107, 2), "99");  // "dm" is no species of the list
  // Discount code 7 goes out with a date of zeros, although DataDesconto is set.
  EXPECT_EQ(At(p, 142, 9), "700000000");
  EXPECT_EQ(At(p, 224, 4), "2000");
  EXPECT_EQ(At(lines[4], 100, 80), text::PadRight("Linha um", 40) + text::PadRight("Linha dois", 40)) << "the case kept";
  const std::string& p2 = lines[6];
  // toRemessaConcederDesconto is 07 in this layout and 12 in the 400 one.
  EXPECT_EQ(At(p2, 16, 2), "07");
  EXPECT_EQ(At(p2, 107, 2), "99");
  EXPECT_EQ(At(p2, 119, 8), "00000000");  // mora code 3: no date
  // Code 1 and 030, the days from the due date to DataBaixa. The first title, with no such date
  // set here, has 2 and 000.
  EXPECT_EQ(At(p2, 224, 4), "1030");
  // Carteira "1" is simple collection, "01" discounted.
  EXPECT_EQ(At(lines[10], 18, 29), "000010" "000001" "00000000000015000");
  EXPECT_EQ(At(lines[10], 102, 23), "000001" "00000000000015000");
  EXPECT_EQ(At(lines[11], 18, 18), std::string(18, '0'));
}

TEST_F(Banestes, Return240) {
  // Accepted against the file's 11222333000181: punctuation and a leading zero make no difference
  // to the comparison.
  boleto.Cedente.CNPJCPF = "011.222.333/0001-81";
  const std::string header = CnabLine(240, {{1, "02100000"}, {18, "2"}, {19, "11222333000181"},
                                            {59, "012345678901"}, {73, "EMPRESA MODELO"}, {143, "2"},
                                            {144, "15032025"}});
  const std::string lote = CnabLine(240, {{1, "02100011T"}});
  const std::string u0 = CnabLine(240, {{1, "02100013"}, {14, "U"}, {78, "000000000099999"}});
  const std::string t1 = CnabLine(240, {{1, "02100013"}, {14, "T"}, {16, "06"}, {38, "00000001"}, {58, "1"},
                                        {59, "NF-1"}, {74, "10042025"}, {82, "000000000015000"}, {106, "SEU1"},
                                        {133, "1"}, {138, "12345678909"}, {149, "JOSE"}, {199, "000000000000250"},
                                        {214, "01  14"}, {222, "02"}});
  const std::string u1 = CnabLine(240, {{1, "02100013"}, {14, "U"}, {78, "000000000015000"}, {138, "xx"}});
  const std::string t2 = CnabLine(240, {{1, "02100013"}, {14, "T"}, {16, "10"}, {74, "00000000"}, {222, "32"}});
  const std::string trailer = CnabLine(240, {{1, "02199999"}});
  Read("banestes-240.ret", CnabFile({header, lote, u0, t1, u1, t2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2025, 3, 15));
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(a.NossoNumero, "00000001");
  EXPECT_EQ(a.EspecieDoc, "DM");
  EXPECT_EQ(a.Sacado.CNPJCPF, "12345678909");
  EXPECT_EQ(a.ValorPago, 1500000) << "the U before any T is ignored";
  EXPECT_EQ(a.DataOcorrencia, DataBoleto(2025, 3, 15)) << "an unreadable date reads the file's";
  // The blank pair between 01 and 14 at position 214 is skipped, not stored as "00" as in the 400
  // layout.
  EXPECT_EQ(a.MotivoRejeicaoComando, (std::vector<std::string>{"01", "14"}));
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, (std::vector<std::string>{"POR SALDO", "PROTESTADO"}));
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.OcorrenciaOriginal.Tipo, T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(b.EspecieDoc, "BDP");
  // A due date of zeros also takes the file's date.
  EXPECT_EQ(b.Vencimento, DataBoleto(2025, 3, 15));

  // A second file header empties the list: a segment U after it has no
  // title to fill (the one read before is gone).
  Layout().LerRetorno240({header, lote, t1, header, u1, trailer});
  EXPECT_TRUE(boleto.ListadeBoletos().empty());

  const auto tmp = std::filesystem::path(::testing::TempDir());
  std::string outro = header;
  outro.replace(0, 3, "033");
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBanestes);
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({outro, lote, t1, trailer}); }),
            boleto.NomeArqRetorno + " não é um arquivo do Banestes");
  std::string remessa = lote;
  // Index 8 is position 9 of the batch header, where T marks a return file and R does not pass.
  remessa[8] = 'R';
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({header, remessa, t1, trailer}); }),
            boleto.NomeArqRetorno + " não é um arquivo de retorno.");
  // Amounts that are not numbers read 0 and the title is read.
  std::string letra = t1;
  // Index 90 falls inside the amount at 82 and index 80 of segment U inside the one at 78. Each
  // amount is read on its own, so the charge of 250 cents at 199 is still 25000.
  letra.replace(90, 1, "X");
  std::string uLetra = u1;
  uLetra.replace(80, 2, "AB");
  Layout().LerRetorno240({header, lote, letra, uLetra, trailer});
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorPago, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDespesaCobranca, 25000);
  // The company's document still matches here, so the reader gets as far as the account.
  boleto.Cedente.Conta = "99";
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({header, lote, t1, trailer}); }), "Conta do arquivo inválida.");
  // The account is still wrong too, so this message shows that the document is checked first.
  boleto.Cedente.CNPJCPF = "99.999.999/0001-99";
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({header, lote, t1, trailer}); }), "CNPJ\\CPF do arquivo inválido.");
  // From here the company is taken from the file, so the wrong account and document left above no
  // longer stop the reading but are overwritten. The account loses its leading zeros.
  boleto.LeCedenteRetorno = true;
  std::string h = header;
  h.replace(58, 12, "000012345678");
  Layout().LerRetorno240({h, lote, t1, trailer});
  EXPECT_EQ(boleto.Cedente.Conta, "12345678");
  EXPECT_EQ(boleto.Cedente.Nome, text::PadRight("EMPRESA MODELO", 30)) << "the name's 30 positions as they stand";
  EXPECT_EQ(boleto.Cedente.CNPJCPF, "11222333000181");
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({}); }), boleto.NomeArqRetorno + " está vazio.");
}

TEST_F(Banestes, Remittance400) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  // Ten digits plus the check digit fill the 11 positions exactly, zeros included.
  boleto.Cedente.Conta = "0012345678";
  boleto.Cedente.ContaDigito = "9";
  boleto.Cedente.TipoInscricao = TFiscPessoa::pFisica;
  boleto.Cedente.CNPJCPF = "123.456.789-09";
  TFiscTitulo& a = Title("1");
  a.DataProtesto = a.Vencimento + 5;
  a.PercentualMulta = 2;
  a.Mensagem = {"Não receber após o vencimento"};
  TFiscTitulo& b = Title("2");
  b.Instrucao1 = "1";
  b.OcorrenciaOriginal.Tipo = T::toRemessaConcederDesconto;
  // Although set, this date goes out as zeros at 174.
  b.DataDesconto = DataBoleto(1999, 12, 31);
  b.Sacado.SacadoAvalista.Pessoa = TFiscPessoa::pOutras;
  b.Sacado.SacadoAvalista.CNPJCPF = " ";  // not empty: the guarantor's kind goes out
  const auto lines = Write("banestes-400.rem");
  ASSERT_EQ(lines.size(), 4u);
  testing::ExpectRecords(lines, "0119", BanestesRegistro400);
  EXPECT_EQ(At(lines[0], 27, 11), "00123456789");
  EXPECT_EQ(At(lines[0], 77, 11), "021BANESTES");
  const std::string& d = lines[1];
  // Kind 01 for a person, then the CPF without punctuation, zero-filled to 14 positions.
  EXPECT_EQ(At(d, 2, 16), "01" "000" "12345678909");
  EXPECT_EQ(At(d, 18, 11), "00123456789");
  EXPECT_EQ(At(d, 63, 20), "0000000191" "1" "000000200");
  EXPECT_EQ(At(d, 108, 3), "101");
  EXPECT_EQ(At(d, 143, 7), "00501" "01");
  EXPECT_EQ(At(d, 157, 4), "P605");
  EXPECT_EQ(At(d, 275, 40), text::PadRight("RUA A10", 40));
  EXPECT_EQ(At(d, 327, 8), "29000-00");
  EXPECT_EQ(At(d, 352, 40), text::FitRight("NÃO RECEBER APÓS O VENCIMENTO", 40)) << "upper-cased, accents kept";
  const std::string& d2 = lines[2];
  EXPECT_EQ(At(d2, 109, 2), "12");
  // Instrucao1 "1" becomes 01, and the second instruction stays 00.
  EXPECT_EQ(At(d2, 157, 4), "0100");
  EXPECT_EQ(At(d2, 174, 6), "000000");
  EXPECT_EQ(At(d, 93, 1), "0") << "no guarantor document";
  EXPECT_EQ(At(d2, 93, 15), "9" "00000000000000");
  boleto.Cedente.Conta = "123456789012";
  boleto.Cedente.ContaDigito = "3";
  boleto.DirArqRemessa = ::testing::TempDir();
  // From an account of 12 digits the field keeps the last 11, and the check digit 3 is left out.
  EXPECT_EQ(At(Write("banestes-400-b.rem")[0], 27, 11), "23456789012");
}

// The carteira at 108 is the integer's first digit, as a longer value in a
// numeric field keeps its first characters.
TEST_F(Banestes, Remittance400Carteira) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  const struct {
    const char* carteira;
    const char* escrita;
  } casos[] = {{"11", "1"}, {"12", "1"}, {" 7", "7"}, {"AB", "0"}, {"", "0"}};
  // Each call adds another title with the same number, so line i + 1 of the file belongs to
  // casos[i].
  for (const auto& c : casos) Title("1").Carteira = c.carteira;
  boleto.DirArqRemessa = ::testing::TempDir();
  const auto lines = Write("banestes-400-carteira.rem");
  ASSERT_EQ(lines.size(), std::size(casos) + 2);
  for (size_t i = 0; i < std::size(casos); ++i)
    EXPECT_EQ(At(lines[i + 1], 108, 1), casos[i].escrita) << "\"" << casos[i].carteira << "\"";
}

TEST_F(Banestes, Return400) {
  boleto.Cedente.Conta = "0012345678";
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "12345678"}, {47, "EMPRESA"},
                                            {77, "021BANESTES"}, {95, "150325"}});
  const std::string d1 = CnabLine(400, {{1, "102"}, {4, "11222333000181"}, {38, "SEU1"}, {63, "00000001"},
                                        {83, "03"}, {108, "1"}, {109, "06"}, {111, "170425"}, {147, "100425"},
                                        {153, "0000000015000"}, {174, "21"}, {176, "0000000000250"},
                                        {254, "0000000015000"}, {319, "01"}});
  const std::string d2 = CnabLine(400, {{1, "102"}, {109, "03"}, {111, "000000"}, {174, "99"}, {319, "0805"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("banestes-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  // The read leaves the account in the file's form, without the leading zeros set above.
  EXPECT_EQ(boleto.Cedente.Conta, "12345678");
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2025, 3, 15));
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(a.EspecieDoc, "DM");
  EXPECT_EQ(a.ValorDocumento, 1500000);
  // The 15000 cents at 254 less the charge of 250 cents at 176: 147.50.
  EXPECT_EQ(a.ValorRecebido, 1500000 - 25000);
  EXPECT_EQ(a.DataBaixa, DataBoleto(2025, 4, 17));
  // Five reasons of two characters start at 319. Blank pairs are stored as "00" but get no
  // description.
  EXPECT_EQ(a.MotivoRejeicaoComando, (std::vector<std::string>{"01", "00", "00", "00", "00"}));
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"POR SALDO"});
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.EspecieDoc, "DV");
  // An occurrence date of zeros gives no date here, whereas the 240 reader falls back on the
  // file's date.
  EXPECT_EQ(b.DataCredito, 0);
  EXPECT_EQ(b.DataOcorrencia, 0);
  EXPECT_EQ(b.DescricaoMotivoRejeicaoComando,
            (std::vector<std::string>{"NOSSO NUMERO INVALIDO", "CODIGO DE MOVIMENTO INVALIDO"}));

  EXPECT_EQ(RecusaDeOutroBanco({header, d1, trailer}, "033"),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do Banestes");
  boleto.Cedente.CNPJCPF = "11222333000181";
  boleto.Cedente.Conta = "999";
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }), "Agencia\\Conta do arquivo inválido");
  // With account and document both wrong, the document is reported, so it is checked first.
  boleto.Cedente.CNPJCPF = "1";
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }), "CNPJ\\CPF do arquivo inválido");
  std::string letra = d1;
  letra.replace(160, 1, "X");
  // Needed because account 999 and document "1" are still set: with the company taken from the
  // file, neither stops the reads below.
  boleto.LeCedenteRetorno = true;
  std::string motivo = d1;
  // Changes positions 321 and 322, the second reason. A reason that is not a number stops the
  // reading, while an amount that is not a number only reads 0.
  motivo.replace(320, 2, "X9");
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, motivo, trailer}); }), "'X9' não é um valor inteiro válido");
  Layout().LerRetorno400({header, letra, trailer});
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u) << "an amount that is not a number reads 0";
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 1500000 - 25000);
}

TEST_F(Banestes, CodeTables) {
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(10), T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoOutrasOcorrencias), "02-Entrada Confirmada");
  // A type without a code of its own gives 99.
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoRemessaRejeitada), "99");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente),
            "24-Retirada de Cartório e Manutenção em Carteira");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 99), "99 - Outros Motivos");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 5), "CODIGO DE MOVIMENTO INVALIDO");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 87), "87 - Outros Motivos");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 92), "SACADO ELETRÔNICO - DDA");
  const std::string outro = Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 10);
  EXPECT_EQ(outro, text::UpperAscii(outro));
  // Upper-casing ASCII letters leaves an accented á as it is, so the comparison above would not
  // notice one.
  EXPECT_EQ(outro.find("á"), std::string::npos);
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoTarifaOcorrencias, 2),
            "TAFIFA DE MANUTENÇÃO DE TITULO VENCIDA");
  // For this type an unlisted number gives an empty string, not the numbered "Outros Motivos" text
  // that refusals get for 87.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoOutrasOcorrencias, 20), "");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoOutrasOcorrencias, 99), "OUTROS MOTIVOS");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoTituloEmSer, 1), "");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().TipoOcorrenciaToCodRemessa(T::toRemessaConcederDesconto), "07");
  EXPECT_EQ(Layout().TipoOcorrenciaToCodRemessa(T::toRemessaAlterarOutrosDados), "31");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  // The same types have other codes in this layout: 12 instead of 07, and
  // toRemessaAlterarOutrosDados shares 01 with registration instead of having 31.
  EXPECT_EQ(Layout().TipoOcorrenciaToCodRemessa(T::toRemessaConcederDesconto), "12");
  EXPECT_EQ(Layout().TipoOcorrenciaToCodRemessa(T::toRemessaAlterarOutrosDados), "01");
  EXPECT_EQ(Layout().TipoOcorrenciaToCodRemessa(T::toRemessaRegistrar), "01");
}

}  // namespace
}  // namespace quinvo::boleto
