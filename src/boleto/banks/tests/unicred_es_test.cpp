/*
 * Takes Unicred titles through the layout class: check digit and barcode, code tables, then the
 * 400- and 240-column remittances and returns. The fixture selects the bank and fills in one
 * beneficiary, and its helper adds titles to the shared boleto. Remittance tests adjust those
 * titles, write a file and compare columns; return tests build lines from column and text pairs,
 * read them and inspect the titles left in the list. Settings changed on the boleto or the layout
 * last until the end of a test, so the steps inside one depend on their order and some put a value
 * back before going on.
 */
#include "boleto/banks/tests/bank_fixture.h"
#include "boleto/banks/unicred_es.h"
#include "boleto/core/cnab_generic.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

class UnicredES : public testing::BankTest<TFiscBancoUnicredES> {
 protected:
  // The expected records spell these values out: agency 101 with digit 0 and account 1234567 with
  // digit 8 become "00101" "0" "000001234567" "8" in the 400 detail. A change here moves the
  // expected strings of nearly every test below.
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobUnicredES, EncodeDateTime(2025, 3, 14, 9, 30, 15));
    DefinirConta(c, "101", "0", "1234567", "8");
    c.CodigoCedente = "12345";
    c.ResponEmissao = TFiscResponEmissao::tbCliEmite;
    numeroRemessa = 9;
  }
  // Adds a title of 123.45 (amounts carry four decimals, so 1234500) to the boleto and returns a
  // reference to it. SetNossoNumero pads the number to the bank's ten digits, "123" to
  // "0000000123". Tests keep the reference while adding a second title, so an earlier title must
  // stay where it is when the list grows.
  TFiscTitulo& Title(const std::string& nosso) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2025, 4, 10), DataBoleto(2025, 3, 14), 1234500,
                                {.pessoa = TFiscPessoa::pJuridica, .nome = "Comércio Exemplo",
                                 .documento = "11.444.777/0001-61", .logradouro = "Rua B", .numero = "20",
                                 .cep = "29000-000", .cidade = "Vitória", .uf = "ES"});
    t.SetCarteira("1");
    t.SetNossoNumero(nosso);
    return t;
  }
};

TEST_F(UnicredES, DigitBarcodeAndSmallCodes) {
  const struct {
    const char* nosso;
    // The digits agree with a modulo 11 over weights 2 to 9 from the right. For 123: 3*2 + 2*3 +
    // 1*4 = 16, remainder 5, 11 - 5 = 6. For 456: 43, remainder 10, digit 1. For 1234567890 the
    // weights start again at 2 after 9, the sum is 231, the remainder 0, and the digit is 0 rather
    // than 11.
    const char* digito;
  } casos[] = {{"123", "6"}, {"456", "1"}, {"1234567890", "0"}};
  for (const auto& c : casos) {
    TFiscTitulo& t = Title(c.nosso);
    EXPECT_EQ(Layout().CalcularDigitoVerificador(t), c.digito) << c.nosso;
  }
  TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "0000000123-6");
  // The free field is the last 25 of the 44 places: agency 4, account 10, nosso número 10 and its
  // digit 1. The padded account 0001234567 followed by digit 8 makes 11 places, so one has to go.
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(barras.substr(0, 3), "136");
  // The account is kept in 10 digits: with its digit the field drops the first.
  EXPECT_EQ(barras.substr(19), "0101" "0012345678" "0000000123" "6");
  EXPECT_EQ(TFiscBancoUnicredES::CodigoMoraJurosToCod(TFiscCodigoJuros::cjTaxaMensal, 0), "5");
  EXPECT_EQ(TFiscBancoUnicredES::CodigoMoraJurosToCod(TFiscCodigoJuros::cjValorMensal, 1), "3");
  // The settings build up and the later one wins: species "CC" gives "N" although the title is
  // still marked as pledged, and file version 84 gives a blank whatever the title holds.
  t.CaracTitulo = TFiscCaracTitulo::tcCaucionada;
  EXPECT_EQ(Layout().DefineCaucionada(t), "S");
  t.EspecieDoc = "CC";
  EXPECT_EQ(Layout().DefineCaucionada(t), "N");
  Layout().LayoutVersaoArquivo = 84;
  EXPECT_EQ(Layout().DefineCaucionada(t), " ");
}

TEST_F(UnicredES, CodeTables) {
  // The same occurrence reads differently by layout: automatic protest is 26 under c400 and 02
  // under c240, so LayoutRemessa must be set before each group of lookups.
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRemessaProtestoAutomatico), "26-Protesto automático");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoLiquidado), "06-Liquidação Normal");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRemessaProtestoAutomatico), "02-Instrução Confirmada");
  EXPECT_EQ(Layout().TipoOcorrenciaToCodRemessa(T::toRemessaCancelarInstrucaoProtestoBaixa), "25");
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(7), T::toRetornoLiquidadoEmCartorioEmCondicionalComChequeDoDevedor);
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(40), T::toRemessaAlterarStatusDesconto);
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 9), "09 \xE2\x80\x93 Protestar");
  // A reason without an entry still gets a text here, whereas CodComplementoMovimento below
  // answers an unknown code with an empty string.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 3), "XX \xE2\x80\x93 Evento Não Mapeado");
  // Codes are looked up as text, not as plain numbers: "001" finds the entry of "01", but the
  // one-character "0" and "2" find nothing. Three-digit codes such as "101" have entries of their
  // own.
  const struct {
    const char* codigo;
    const char* texto;
  } complementos[] = {
      {"00", "00 - Sem Complemento a informar"},
      {"A8", "A8 - Outros Motivos"},
      {"E24", "E24 - Outros Motivos"},
      {"0", ""},
      {"C2", ""},
      {"01", "01 - Código do Banco Inválido"},
      {"001", "01 - Código do Banco Inválido"},
      {"2", ""},
      {"101", "101 - Data da apresentação inferior à data de vencimento"},
      {"170", "170 - Dados do Cedente em branco ou inválido"},
      {"A5", "A5 - Título Liquidado"},
      {"C10", "C10 - Protesto: Título precisa estar em Aberto"},
  };
  for (const auto& c : complementos) EXPECT_EQ(Layout().CodComplementoMovimento(c.codigo), c.texto) << c.codigo;
  EXPECT_EQ(Layout().CodigoLiquidacaoDescricao(333), "333 Pix");
  EXPECT_EQ(Layout().CodigoLiquidacaoDescricao(1), "");
}

TEST_F(UnicredES, Remittance400) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("123");
  a.PercentualMulta = 2.5;
  a.CodigoMulta = TFiscCodigoMulta::cmPercentual;
  // The field is assigned directly, not through SetDataProtesto, so DiasDeProtesto is not
  // recounted and stays 0. That is the case the "300" below checks: code 3 followed by 00 days.
  a.DataProtesto = a.Vencimento + 5;
  a.ValorAbatimento = 100000;
  TFiscTitulo& b = Title("124");
  b.PercentualMulta = 2.5;
  b.CodigoMulta = TFiscCodigoMulta::cmValorFixo;
  b.DataProtesto = b.Vencimento + 5;
  b.DiasDeProtesto = 5;
  b.CodigoNegativacao = TFiscCodigoNegativacao::cnProtestarUteis;
  b.ValorAbatimento = 100000;
  // Both titles hold a rebate of 10.00, but only this one asks for it as its movement (04), so
  // only its record carries 0000000001000; the other one writes zeros.
  b.OcorrenciaOriginal.Tipo = T::toRemessaConcederAbatimento;
  const auto lines = Write("unicred-brasil-400.rem");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(ConferirRegistroCNAB(lines[0], 400, kHeader400).empty());
  EXPECT_TRUE(ConferirRegistroCNAB(lines[3], 400, kTrailler400).empty());
  for (size_t i = 1; i <= 2; ++i) {
    const auto faults = ConferirRegistroCNAB(lines[i], 400, UnicredESRegistro400('1'));
    EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
  }
  // The name has 15 places after the bank code, so "UNICRED DO BRASIL" loses its last two letters.
  EXPECT_EQ(At(lines[0], 77, 18), "136UNICRED DO BRAS");
  EXPECT_EQ(At(lines[0], 108, 3), "000");
  const std::string& d = lines[1];
  EXPECT_EQ(At(d, 2, 23), "00101" "0" "000001234567" "8" "0" "001");
  EXPECT_EQ(At(d, 94, 17), "2" "0000000250" "5" "N" "N" " " "01");  // 2.5 %: the percentage
  EXPECT_EQ(At(d, 158, 3), "300") << "a protest date without days";
  EXPECT_EQ(At(d, 193, 11), "00000001236");
  EXPECT_EQ(At(d, 206, 13), std::string(13, '0')) << "a rebate outside movement 04";
  const std::string& d2 = lines[2];
  // A fixed fine is sent as an amount worked out from the percentage: 2.5 % of 123.45 is 3.08625,
  // and the digits past the cent are dropped.
  EXPECT_EQ(At(d2, 94, 11), "1" "0000000308");  // 3.08625 cut to 3.08
  EXPECT_EQ(At(d2, 109, 2), "04");
  // Protest code 2 (business days) followed by the two-digit count, 05.
  EXPECT_EQ(At(d2, 158, 3), "205");
  EXPECT_EQ(At(d2, 206, 13), "0000000001000");

  // An account of more than seven digits goes whole (its company field is
  // zeros here).
  boleto.Cedente.SetConta("12345678");
  EXPECT_EQ(At(Write("unicred-brasil-400-conta.rem")[1], 8, 12), "000012345678");
  boleto.Cedente.SetConta("1234567");

  boleto.DirArqRemessa = ::testing::TempDir();
  // Version 944 shortens the name in the file header only; the bank's own name stays as it was.
  Layout().LayoutVersaoLote = 944;
  EXPECT_EQ(At(Write("unicred-brasil-944.rem")[0], 77, 18), "136UNICRED        ");
  EXPECT_EQ(boleto.Banco().Nome(), "UNICRED DO BRASIL");
}

TEST_F(UnicredES, Return400) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {47, "EMPRESA"}, {77, "136"},
                                            {95, "150325"}, {101, "0000042"}, {108, "00000000012345"}});
  const std::string d1 = CnabLine(400, {{1, "102"}, {4, "11222333000181"}, {18, "0101"}, {23, "01234567"},
                                        {46, "0000000000000123"}, {109, "06"}, {111, "170325"}, {147, "100425"},
                                        {153, "0000001234500"}, {166, "0011234"}, {254, "0000001234500"},
                                        {280, "SEU123"}, {306, "0000001234500"}, {319, "A500  99"}, {327, "00"}});
  const std::string d2 = CnabLine(400, {{1, "102"}, {46, "0000000000000124"}, {109, "06"}, {327, "02"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("unicred-brasil-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  // The number read back has 17 digits, more than the ten the bank takes otherwise, and
  // SetNossoNumero refuses a number over the width. If the reading width stayed, titles created
  // later would be padded to it.
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 10) << "the width comes back after reading";
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(a.NossoNumero, "00000000000000123");
  EXPECT_EQ(a.SeuNumero.substr(0, 6), "SEU123");
  EXPECT_EQ(a.Liquidacao.Banco, 1);
  // The eight places at column 319 are four codes of two, and the blank pair reads as "00". The
  // "00" codes get no description while "99", which has no entry, gets an empty one, so the two
  // lists differ in length and can't be matched by index.
  EXPECT_EQ(a.MotivoRejeicaoComando, (std::vector<std::string>{"A5", "00", "00", "99"}));
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, (std::vector<std::string>{"A5 - Título Liquidado", ""}));
  // Both details carry movement 06. The "02" at column 327 of this one makes it a remittance type,
  // where the "00" of the first leaves it a settlement.
  EXPECT_EQ(boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo, T::toRemessaBaixar);

  EXPECT_EQ(RecusaDeOutroBanco({header, d1, trailer}, "091"),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do UNICRED DO BRASIL");
  boleto.Cedente.SetConta("7654321");
  EXPECT_NE(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }).find("não correspondem"), std::string::npos);
  // The 8 places of the account are compared as they read, leading zeros
  // included.
  boleto.Cedente.SetConta("9981234567");
  EXPECT_NE(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }).find("não correspondem"), std::string::npos);
  // Of a ten-digit account the last eight count: 9901234567 gives 01234567, as in the file, while
  // 9981234567 above gives 81234567 and is refused.
  boleto.Cedente.SetConta("9901234567");
  Layout().LerRetorno400({header, d1, trailer});
  // Amounts that are no numbers read 0.
  std::string ruim = d1;
  // Offsets into the string start at 0, columns at 1: offset 152 is column 153, the title's value,
  // and 305 is column 306, the amount received.
  ruim.replace(152, 13, "150,00       ");
  ruim.replace(305, 13, "ABCDEFGHIJKLM");
  Layout().LerRetorno400({header, ruim, d2, trailer});
  // Each reading starts the list afresh; the titles of the earlier readings are not added to these
  // two.
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorPago, 123450000) << "the amounts beside them read as ever";
  // The account still matches at this point, so the refusal comes from the company code alone: the
  // header holds 12345.
  boleto.Cedente.CodigoCedente = "1";
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }), "Código da Empresa do arquivo inválido");
}

TEST_F(UnicredES, Remittance240) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  boleto.Cedente.UF = "SC";
  TFiscTitulo& a = Title("123");
  a.NumeroDocumento = "NF123456789012";
  a.CodigoNegativacao = TFiscCodigoNegativacao::cnNegativarUteis;
  a.DiasDeNegativacao = 10;
  a.ValorMoraJuros = 2;
  a.CodigoMoraJuros = TFiscCodigoJuros::cjIsento;
  a.PercentualMulta = 2.5;
  a.CodigoMulta = TFiscCodigoMulta::cmValorFixo;
  TFiscTitulo& b = Title("124");
  b.CodigoNegativacao = TFiscCodigoNegativacao::cnNaoNegativar;
  const auto lines = Write("unicred-brasil-240.rem");
  ASSERT_EQ(lines.size(), 2u + 5 + 2);
  // The 14 characters are cut to the first ten and set to the right of 15 places. Writing a
  // remittance therefore changes the title in memory, not only the file.
  EXPECT_EQ(a.NumeroDocumento, "     NF12345678") << "the title takes the number sent";
  std::string letras;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    EXPECT_EQ(l.substr(0, 3), "136");
    // Column 8 tells the record: 1 is the batch header and 3 a detail, whose segment letter stands
    // in column 14. The two trailers are left out of this loop.
    const char kind = i == 0 ? 'A' : l[7] == '1' ? 'L' : l[7] == '3' ? l[13] : '-';
    if (kind == '-') continue;
    if (l[7] == '3') letras += l.substr(13, 1) + l.substr(8, 5);
    const auto faults = ConferirRegistroCNAB(l, 240, UnicredESRegistro240(kind));
    EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
  }
  EXPECT_TRUE(ConferirRegistroCNAB(lines[7], 240, kTraillerLote240).empty());
  // Only the first title has a fine and so a segment R. The sequence number runs on through the
  // batch and does not start again with each title.
  EXPECT_EQ(letras, "P00001Q00002R00003P00004Q00005");
  EXPECT_EQ(At(lines[0], 59, 14), "00000000012345");
  EXPECT_EQ(At(lines[0], 164, 28), "085" "00000" "000" "REMESSA-PRODUCAO ");
  EXPECT_EQ(At(lines[1], 14, 3), "044");
  EXPECT_EQ(At(lines[1], 60, 14), "0000001234567" "8");
  const std::string& p = lines[2];
  EXPECT_EQ(At(p, 63, 15), "     NF12345678");
  EXPECT_EQ(At(p, 118, 1), "5");
  EXPECT_EQ(At(p, 127, 15), std::string(15, '0')) << "exempt interest writes no amount";
  // Code 5 and the ten days of negativation; the second title, not to be negativated, gives code 6
  // and 00.
  EXPECT_EQ(At(p, 221, 3), "510");
  EXPECT_EQ(At(lines[4], 66, 24), "1        000000000000308");
  EXPECT_EQ(At(lines[5], 221, 3), "600");
  EXPECT_EQ(At(lines[7], 18, 6), "000008");
  EXPECT_EQ(At(lines[8], 24, 6), "000010");

  // The batch version as set, 944 aside: that one is written 044 and names
  // the bank "UNICRED" in the file header.
  const struct {
    int versao;
    const char *lote, *nome;
  } versoes[] = {{944, "044", "UNICRED                       "}, {144, "144", "UNICRED DO BRASIL             "}};
  for (const auto& v : versoes) {
    Layout().LayoutVersaoLote = v.versao;
    const auto l = Write("unicred-brasil-240-versao.rem");
    EXPECT_EQ(At(l[1], 14, 3), v.lote) << v.versao;
    EXPECT_EQ(At(l[0], 103, 30), v.nome) << v.versao;
  }
  Layout().LayoutVersaoLote = 44;

  a.DiasDeNegativacao = 0;
  EXPECT_EQ(PlainMessage([&] { boleto.GerarRemessa(1); }), "Informar a propriedade DiasDeNegativacao !");
  // CodigoNegativacao decides which count is required: with a protest code the missing protest
  // days are named, although the negativation days are 0 as well.
  a.CodigoNegativacao = TFiscCodigoNegativacao::cnProtestarCorrido;
  EXPECT_EQ(PlainMessage([&] { boleto.GerarRemessa(1); }), "Informar a propriedade DiasDeProtesto !");
}

// The company's name goes out as held (case and accents) and its CNPJ in
// letters and digits, in both headers.
TEST_F(UnicredES, Remittance240HeadersKeepTheNameAndTheAlphanumericCnpj) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  boleto.Cedente.Nome = "Comércio Modelo Ltda";
  // SetCNPJCPF throws on wrong check digits, so these must be right. A letter counts as its
  // character code less 48 (A is 17): the first sum is 459, remainder 8, digit 3; the second is
  // 424, remainder 6, digit 5.
  boleto.Cedente.SetCNPJCPF("12.ABC.345/01DE-35");
  Title("123");
  const auto l = Write("unicred-brasil-240-nome.rem");
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(At(l[0], 19, 14), "12ABC34501DE35");
  // The batch header gives the document 15 places, hence the leading zero, and its name starts one
  // column later than in the file header.
  EXPECT_EQ(At(l[1], 19, 15), "012ABC34501DE35");
  EXPECT_EQ(text::Trim(At(l[0], 73, 30)), "Comércio Modelo Ltda");
  EXPECT_EQ(text::Trim(At(l[1], 74, 30)), "Comércio Modelo Ltda");
}

// An amount that is no number reads 0 and the reading goes on; a bad
// characteristic stops it before the title takes its nosso número.
TEST_F(UnicredES, Return240UnreadableAmountsAndOrder) {
  const std::string header = CnabLine(240, {{1, "13600000"}, {18, "2"}, {19, "11222333000181"},
                                            {143, "2"}, {144, "15032025"}, {158, "000042"}});
  const std::string t1 = CnabLine(240, {{1, "13600013"}, {14, "T"}, {16, "06"}, {39, "0000000000001234567"},
                                        {58, "1NF-1"}, {74, "10042025"}, {82, "0000000001X,00"}});
  const std::string u1 = CnabLine(240, {{1, "13600013"}, {14, "U"}, {78, "ABCDEFGHIJKLMNO"}});
  const std::string trailer = CnabLine(240, {{1, "13699999"}});
  Read("unicred-brasil-240-ilegivel.ret", CnabFile({header, t1, u1, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero, "0000000000001234567");

  std::string ruim = t1;
  // Offset 57 is column 58, the characteristic, which stands right before the title's own number.
  ruim.replace(57, 1, "X");
  EXPECT_NE(Message([&] { Read("unicred-brasil-240-carac.ret", CnabFile({header, ruim, trailer})); }), "");
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero, "") << "the nosso número comes after the characteristic";
}

// A complete return: segments T and U together fill one title, and the second half shows what is
// left when reading fails.
TEST_F(UnicredES, Return240) {
  const std::string header = CnabLine(240, {{1, "13600000"}, {18, "2"}, {19, "11222333000181"},
                                            {143, "2"}, {144, "15032025"}, {158, "000042"}});
  const std::string lote = CnabLine(240, {{1, "13600011T"}});
  const std::string t1 = CnabLine(240, {{1, "13600013"}, {14, "T"}, {16, "06"}, {39, "0000000000001234567"},
                                        {58, "3NF-1"}, {74, "10042025"}, {82, "000000000015000"}, {214, "A5"}});
  const std::string u1 = CnabLine(240, {{1, "13600013"}, {14, "U"}, {78, "000000000015000"},
                                        {108, "333000000000099"}});
  const std::string trailer = CnabLine(240, {{1, "13699999"}});
  Read("unicred-brasil-240.ret", CnabFile({header, lote, t1, u1, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 10);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.NossoNumero, "0000000000001234567");
  EXPECT_EQ(a.Carteira, "00");
  // All 15 places are kept, trailing blanks included, so a comparison with a plain "NF-1" needs a
  // trim first.
  EXPECT_EQ(a.SeuNumero, "NF-1           ") << "as the field holds it";
  EXPECT_EQ(a.NumeroDocumento, "NF-1           ");
  EXPECT_EQ(a.MotivoRejeicaoComando, std::vector<std::string>{"A5"});
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"A5 - Título Liquidado"});
  // The first three of the 15 places at column 108 of segment U are the settlement code. The 99 at
  // their end is not taken as other expenses, which stay 0.
  EXPECT_EQ(a.CodigoLiquidacao, "333");
  EXPECT_EQ(a.CodigoLiquidacaoDescricao, "333 Pix");
  EXPECT_EQ(a.ValorOutrasDespesas, 0);
  EXPECT_EQ(a.CaracTitulo, TFiscCaracTitulo::tcCaucionada);
  std::string t2 = t1;
  t2[57] = 'X';
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({header, lote, t1, u1, t2, trailer}); }),
            "'X' não é um valor inteiro válido");
  // The list was started afresh, so these two are the title of t1 and the one begun for t2, which
  // was already in the list when its characteristic failed.
  EXPECT_EQ(boleto.ListadeBoletos().size(), 2u) << "the titles read before the error stay";
  // The header carries CNPJ 11222333000181, so a beneficiary with another document is refused.
  boleto.Cedente.SetCNPJCPF("11.444.777/0001-61");
  EXPECT_NE(Message([&] { Layout().LerRetorno240({header, lote, t1, trailer}); }).find("não corresponde"),
            std::string::npos);
}

}  // namespace
}  // namespace quinvo::boleto
