/*
 * Drives TFiscBancoItau from both ends: titles built in memory are written to remittance files
 * whose lines are compared column by column, and hand-made return files are read back and compared
 * field by field. The 400 and 240 column formats have tests of their own, since the same code can
 * mean different things depending on boleto.LayoutRemessa. Within a test, boleto and Layout() are
 * shared by its steps, so a setting such as LerNossoNumeroCompleto holds until it is changed.
 * Columns given to At and CnabLine count from 1, while replace and substr on the strings count
 * from 0.
 */
#include "boleto/banks/itau.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "boleto/core/cnab_generic.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

// Modulo 10 with weights 2, 1 from the right (products above 9 summed by
// their digits), worked out apart from the layout.
std::string Mod10(const std::string& d) {
  // For "11212345678" the weighted digits from the right are 7, 7, 3, 5, 8, 3, 4, 1, 4, 1 and 2,
  // which add up to 45, so the digit is 5.
  int soma = 0, peso = 2;
  for (auto it = d.rbegin(); it != d.rend(); ++it) {
    // The input must hold digits alone; another character would enter the sum as its distance from
    // '0'.
    const int p = (*it - '0') * peso;
    soma += p > 9 ? p / 10 + p % 10 : p;
    peso = peso == 2 ? 1 : 2;
  }
  // The outer modulo turns 10 into 0 when the sum is a multiple of ten, so the result stays one
  // character long.
  return std::to_string((10 - soma % 10) % 10);
}

// Each test starts from this cedente. Its agency, account and digit (0057, 12345, 5) come back
// inside the expected literals, so changing one here means recomputing check digits and columns
// below.
class Itau : public testing::BankTest<TFiscBancoItau> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobItau, EncodeDateTime(2025, 3, 14, 9, 30, 15));
    c.Agencia = "0057";
    c.Conta = "12345";
    c.ContaDigito = "5";
    numeroRemessa = 3;
  }
  // Tests hold several of these references at once and go on changing the earlier titles, so a
  // reference must outlive the creation of later titles.
  TFiscTitulo& Title(const std::string& nosso, const std::string& carteira = "109") {
    // Due on a Thursday.
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2025, 4, 10), DataBoleto(2025, 3, 14), 1500000,
                                testing::NaRuaA("01001-000", "São Paulo", "SP", "Centro"));
    // The last character of the number gives the document its name: "11" becomes NF-1. The number
    // must not be empty, since size() - 1 would wrap around and substr would throw.
    t.NumeroDocumento = "NF-" + nosso.substr(nosso.size() - 1);
    t.SetCarteira(carteira);
    t.SetNossoNumero(nosso);
    return t;
  }
};

// With carteira 109 the digit runs over agency, account, carteira and number: the weighted sum is
// 80, hence 0. The independent Mod10 is checked against the same literal, so the helper and the
// layout confirm each other.
TEST_F(Itau, CheckDigitFreeFieldAndPrintedFields) {
  TFiscTitulo& t = Title("12345678");
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "0");
  EXPECT_EQ(Mod10("005712345" "109" "12345678"), "0");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "109/12345678-0");
  // The 25 characters are carteira (3), number (8), its digit (1), agency with account and account
  // digit (10), and three zeros.
  EXPECT_EQ(Layout().DefineCampoLivreCodigoBarras(t), "109" "12345678" "0" "0057123455" "000");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "0057/12345-5");
  // Carteira 104 leaves agency and account out of the sum: 10412345678 adds up to 48, giving 2.
  // With them in front the sum would be 79 and the digit 1, so this value tells the two rules
  // apart.
  t.Carteira = "104";
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "2");
  t.Carteira = "112";  // carteira and number alone
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), Mod10("112" "12345678"));
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(0, 4), "3419");
}

// The instruction is derived from the protest date and stored in the title as well as returned.
// The days and date for protest or negativation are instead left in the layout object, where the
// next call overwrites them.
TEST_F(Itau, ProtestAndNegativationData) {
  TFiscTitulo& t = Title("1");
  t.DataProtesto = t.Vencimento + 5;
  t.TipoDiasProtesto = TFiscTipoDiasIntrucao::diUteis;
  EXPECT_EQ(Layout().DefineInstrucoesProtestoBaixa(t), "82");
  EXPECT_EQ(t.Instrucao1, "82");
  t.Instrucao1 = "05";
  Layout().DefineInstrucoesProtestoBaixa(t);
  EXPECT_EQ(t.Instrucao1, "05") << "a set instruction stays";

  // The code outranks the day count: with cnNaoProtestar the 5 days set here are ignored and both
  // results are zero.
  t.CodigoNegativacao = TFiscCodigoNegativacao::cnNaoProtestar;
  t.DiasDeProtesto = 5;
  Layout().DefineDataProtestoNegativacao(t);
  EXPECT_EQ(Layout().DiasProtestoNegativacao, "0");
  EXPECT_EQ(Layout().DataProtestoNegativacao, 0);
  // With cnNegativar the days come from the negativation fields, so the 5 still standing in
  // DiasDeProtesto must not show up in the result.
  t.CodigoNegativacao = TFiscCodigoNegativacao::cnNegativar;
  t.DataNegativacao = t.Vencimento + 7;
  t.DiasDeNegativacao = 7;
  Layout().DefineDataProtestoNegativacao(t);
  EXPECT_EQ(Layout().DiasProtestoNegativacao, "7");
}

// Three titles are chosen to bring out different record families: a has a fine, an e-mail and a
// second discount, b uses carteira 102 with messages, and c carries its own TxId.
TEST_F(Itau, Remittance400Families) {
  boleto.Cedente.PIX.TipoChavePIX = TFiscPIXTipoChave::tchEmail;
  boleto.Cedente.PIX.Chave = "pix@empresa.com.br";
  TFiscTitulo& a = Title("11");
  a.PercentualMulta = 2;
  a.DataMulta = a.Vencimento + 1;
  a.Sacado.Email = "jose@exemplo.com.br";
  a.ValorDesconto2 = 50000;  // R$ 5,00
  a.DataDesconto2 = a.Vencimento - 5;
  a.DataProtesto = a.Vencimento + 5;
  a.TipoDiasProtesto = TFiscTipoDiasIntrucao::diUteis;
  a.DiasDeProtesto = 5;
  a.CodigoNegativacao = TFiscCodigoNegativacao::cnProtestarUteis;  // a new title does not protest
  TFiscTitulo& b = Title("22", "102");
  b.Mensagem = {"Linha um", "Linha dois", "Linha três"};
  b.LocalPagamento = "Pagável em qualquer agência até o vencimento";
  TFiscTitulo& c = Title("33");
  c.Instrucao1 = "94";
  c.Mensagem = {"Pagável em qualquer banco até o", "vencimento"};
  c.CodigoNegativacao = TFiscCodigoNegativacao::cnNaoProtestar;
  c.QrCode.txId = "TxItauAbc0123456789xyzKLMN";

  const auto lines = Write("itau-400.rem");
  ASSERT_EQ(lines.size(), 10u);
  // After the header, title a takes records 1, 2, 3 and 5, title b takes S and M (the lines
  // beginning 61 and 62), and title c takes 1 and 3. The order matters, since the fixed indexes
  // into lines below rely on it.
  const char kinds[] = {'0', '1', '2', '3', '5', 'S', 'M', '1', '3', '9'};
  for (size_t i = 0; i < lines.size(); ++i) {
    // The file trailer is checked against the generic 400 column table, the other kinds against
    // the bank's own.
    const auto tabela = kinds[i] == '9' ? std::span<const TFiscCampoCNAB>(kTrailler400) : ItauRegistro(kinds[i]);
    const auto faults = ConferirRegistroCNAB(lines[i], 400, tabela);
    EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
    // The last six columns number the lines of the whole file from 1, header and trailer included,
    // without restarting at a title.
    EXPECT_EQ(At(lines[i], 395, 6), text::PadLeft(std::to_string(i + 1), 6, '0'));
  }
  // Agency 0057, two zeros, account 12345 and digit 5.
  EXPECT_EQ(At(lines[0], 27, 12), "005700123455");
  EXPECT_EQ(At(lines[0], 77, 18), "341BANCO ITAU SA  ");
  const std::string& d = lines[1];
  EXPECT_EQ(At(d, 2, 16), "0211222333000181");
  EXPECT_EQ(At(d, 63, 8), "00000011");
  EXPECT_EQ(At(d, 84, 3), "109");
  // Two instructions of two digits share these columns: the 82 derived from the protest date, then
  // 00 for the one left unset. The next check shows that writing the file also stores the 82 in
  // the title.
  EXPECT_EQ(At(d, 157, 4), "8200");
  EXPECT_EQ(a.Instrucao1, "82");
  EXPECT_EQ(At(d, 392, 2), "05");
  // The fine date is one day after the due date of 10 April, and 2 percent is written as 200, with
  // two implied decimals.
  EXPECT_EQ(At(lines[2], 1, 23), "2211042025" "0000000000200");
  // The key and the TxId keep their case: it is part of what they are.
  EXPECT_EQ(At(lines[3], 2, 18), "pix@empresa.com.br");
  EXPECT_EQ(At(lines[8], 2, 77), std::string(77, ' ')) << "a title with its TxId sends no key";
  EXPECT_EQ(At(lines[8], 79, 26), "TxItauAbc0123456789xyzKLMN");
  // Unlike the PIX key, the e-mail address is upper-cased.
  EXPECT_EQ(At(lines[4], 2, 19), "JOSE@EXEMPLO.COM.BR");
  // The second discount ends five days before the due date, 05/04/25, and its 5,00 is written as
  // 500 in cents. The 19 columns after it are blanks rather than zeros.
  EXPECT_EQ(At(lines[4], 354, 19), "050425" "0000000000500");
  EXPECT_EQ(At(lines[4], 373, 19), std::string(19, ' '));
  const std::string& s61 = lines[5];
  EXPECT_EQ(At(s61, 1, 2), "61");
  EXPECT_EQ(At(s61, 15, 12), "102" "00000022" + Layout().CalcularDigitoVerificador(b));
  EXPECT_EQ(At(s61, 237, 55), text::PadRight("PAGAVEL EM QUALQUER AGENCIA ATE O VENCIMENTO", 55));
  EXPECT_EQ(At(lines[6], 1, 2), "62");
  // Upper-cased with their accents (the place of payment alone is folded).
  EXPECT_EQ(At(lines[6], 141, 69), text::FitRight("LINHA TRÊS", 69));
  // Messages take 69 columns each, so the third starts at 3 + 2 * 69 = 141, and the two unused
  // slots after it (2 * 69 = 138) stay blank.
  EXPECT_EQ(At(lines[6], 210, 138), std::string(138, ' '));
  const std::string& d3 = lines[7];
  // The message has 31 characters but 30 are kept, so its final "o" is lost and the last ten
  // columns are blank.
  EXPECT_EQ(At(d3, 352, 40), text::FitRight("PAGÁVEL EM QUALQUER BANCO ATÉ ", 40));
  EXPECT_EQ(At(d3, 392, 2), "00");
}

TEST_F(Itau, Return400) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "00570012345"}, {38, "5"},
                                            {47, "EMPRESA MODELO"}, {77, "341BANCO ITAU SA"}, {95, "150325"},
                                            {109, "00042"}, {114, "160325"}});
  // The nine characters at column 86 are the number 00000011 followed by its digit 1. The default
  // reading takes eight of them, a reading with LerNossoNumeroCompleto takes all nine.
  const std::string d1 = CnabLine(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {38, "SEU11"}, {83, "109"},
                                        {86, "000000111"}, {109, "03"}, {111, "150425"}, {147, "100425"},
                                        {153, "0000000015000"}, {174, "01"}, {378, "00050000"}, {393, "BL"}});
  // A record of type 3 makes no title of its own: its text goes to QrCode.emv of the title read
  // just before, which is why two titles come out of three records.
  const std::string r3 = CnabLine(400, {{1, "3"}, {2, "00020101021226EMV"}});
  // The letters at column 166 stand where the collecting bank's number is read; they give -1 in
  // Liquidacao.Banco instead of stopping the reading.
  const std::string d2 = CnabLine(400, {{1, "1"}, {83, "109"}, {86, "00000022"}, {109, "25"}, {174, "18"},
                                        {302, "1313"}, {166, "abc"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("itau-400.ret", SequencedCnabFile({header, d1, r3, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(boleto.DataCreditoLanc, DataBoleto(2025, 3, 16));
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoRegistroRecusado);
  EXPECT_EQ(a.NossoNumero, "00000011");
  EXPECT_EQ(a.Carteira, "109");
  // The reasons come in pairs of digits, 00 05 00 00, and the zero pairs are skipped, leaving a
  // single entry.
  EXPECT_EQ(a.MotivoRejeicaoComando, std::vector<std::string>{"05"});
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando,
            std::vector<std::string>{"DATA VENCIMENTO -PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"});
  EXPECT_EQ(a.EspecieDoc, "DM");
  EXPECT_EQ(a.CodigoLiquidacao, "BL");
  EXPECT_EQ(a.CodigoLiquidacaoDescricao, "ITAÚ BANKLINE");
  EXPECT_EQ(a.QrCode.emv, "00020101021226EMV");
  EXPECT_EQ(a.DataBaixa, DataBoleto(2025, 4, 15));
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.OcorrenciaOriginal.Tipo, T::toRetornoAlegacaoDoSacado);
  EXPECT_EQ(b.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA"});
  EXPECT_EQ(b.EspecieDoc, "DV");
  EXPECT_EQ(b.Liquidacao.Banco, -1);

  boleto.LerNossoNumeroCompleto = true;
  Read("itau-400.ret", SequencedCnabFile({header, d1, r3, d2, trailer}));
  EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero, "000000111");
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 9) << "the width of the reading stays in force";
  boleto.LerNossoNumeroCompleto = false;
  std::string letras = d1;
  // String offset 160 is column 161, inside the amount that starts at column 153, so the field
  // becomes 000000001X000.
  letras.replace(160, 3, "1X0");  // the document amount
  letras.replace(253, 13, "00000000150AB");  // the amount received
  letras.replace(82, 3, " 09");
  Read("itau-400.ret", SequencedCnabFile({header, letras, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u) << "an amount that is not a number does not stop the reading";
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->Carteira, " 09") << "the carteira as read";
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 8) << "a reading without LerNossoNumeroCompleto sets 8 again";

  // A file cut before its trailer would lose its last title without a word.
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, d1, d2}); }),
            boleto.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");

  // Offset 76 is column 77, where the header holds the bank number. Replacing 341 must get the
  // file refused before the titles already in the list are touched, which the size taken next
  // verifies.
  std::string outro = header;
  outro.replace(76, 3, "237");
  const size_t antes = boleto.ListadeBoletos().size();
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({outro, d1, trailer}); }),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do BANCO ITAU SA");
  EXPECT_EQ(boleto.ListadeBoletos().size(), antes);
}

// What a title of a return holds, field by field.
std::vector<std::string> Lido(const TFiscTitulo& t) {
  // The separator follows each element, so an empty list gives "" while a list holding one empty
  // text gives "|".
  auto juntos = [](const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) s += e + "|";
    return s;
  };
  // Numbers and dates are turned into text so that one vector comparison covers them all. A field
  // that the reading fills but that is absent here could keep an old value unnoticed.
  return {t.SeuNumero, t.NumeroDocumento, t.NossoNumero, t.Carteira, t.EspecieDoc, t.LocalPagamento,
          t.CodigoLiquidacao, t.CodigoLiquidacaoDescricao, t.Sacado.NomeSacado, t.QrCode.emv,
          t.Liquidacao.Agencia, std::to_string(t.Liquidacao.Banco), juntos(t.MotivoRejeicaoComando),
          juntos(t.DescricaoMotivoRejeicaoComando), std::to_string(t.DataBaixa), std::to_string(t.DataCredito),
          std::to_string(t.DataProcessamento), std::to_string(t.Vencimento), std::to_string(t.ValorDocumento),
          std::to_string(t.ValorRecebido), std::to_string(static_cast<int>(t.OcorrenciaOriginal.Tipo))};
}

// A return read into a component that read a larger one before keeps
// nothing of the titles before: its titles are those the component read
// from it the first time.
TEST_F(Itau, Return400ReadAgainHoldsOnlyItsOwnTitles) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "00570012345"}, {38, "5"},
                                            {77, "341BANCO ITAU SA"}});
  const std::string cheio = CnabLine(400, {{1, "1"}, {38, "SEU NUMERO DO TITULO 0001"}, {83, "109"},
                                           {86, "000000111"}, {109, "03"}, {111, "150425"}, {147, "100425"},
                                           {153, "0000000015000"}, {169, "1234"}, {253, "0000000014000"},
                                           {296, "160425"}, {325, "MARIA DAS DORES DE SOUZA LIMA"},
                                           {378, "00050000"}, {393, "BL"}});
  const std::string pix = CnabLine(400, {{1, "3"}, {2, "00020101021226EMV"}});
  // Few columns are filled, so a value left over from a fuller title would have nothing to
  // overwrite it and would show in the comparison.
  const std::string curto = CnabLine(400, {{1, "1"}, {83, "109"}, {86, "00000022"}, {109, "02"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  // The fields are copied out as text, so the first reading can still be compared after later
  // readings have replaced the list.
  auto titulos = [&] {
    std::vector<std::vector<std::string>> v;
    for (const auto& t : boleto.ListadeBoletos()) v.push_back(Lido(*t));
    return v;
  };
  Read("itau-curto.ret", SequencedCnabFile({header, curto, curto, trailer}));
  const auto primeiraLeitura = titulos();
  ASSERT_EQ(primeiraLeitura.size(), 2u);

  // The larger file has three titles against two, and its first one has QR code text, so both a
  // surplus title and a leftover field would be noticed.
  Read("itau-cheio.ret", SequencedCnabFile({header, cheio, pix, cheio, cheio, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 3u);
  const TFiscTitulo& c = *boleto.ListadeBoletos()[0];
  // The name has 29 characters in a 30 column field, and the trailing blank is kept. These checks
  // make sure the larger file really filled the fields that the last reading must not inherit.
  EXPECT_EQ(c.Sacado.NomeSacado, "MARIA DAS DORES DE SOUZA LIMA ");
  EXPECT_EQ(c.CodigoLiquidacaoDescricao, "ITAÚ BANKLINE");
  EXPECT_EQ(c.QrCode.emv, "00020101021226EMV");
  EXPECT_FALSE(c.MotivoRejeicaoComando.empty());

  Read("itau-curto.ret", SequencedCnabFile({header, curto, curto, trailer}));
  EXPECT_EQ(titulos(), primeiraLeitura);
}

TEST_F(Itau, Remittance240Segments) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  Title("11");
  TFiscTitulo& b = Title("22");
  b.OcorrenciaOriginal.Tipo = T::toRemessaBaixar;
  // A second discount does not give this title a segment R: the letters expected below hold just P
  // and Q for it.
  b.ValorDesconto2 = 500;
  TFiscTitulo& c = Title("33");
  c.PercentualMulta = 2;  // without a date
  c.DataBaixa = c.Vencimento + 10;
  c.EspecieDoc = "dm";
  const auto lines = Write("itau-240.rem");
  // File and batch headers, two segments for each of the first two titles, three for the last
  // because of its fine, then batch and file trailers: 11 lines.
  ASSERT_EQ(lines.size(), 2u + 2 + 2 + 3 + 2);
  EXPECT_TRUE(ConferirRegistroCNAB(lines[0], 240, kHeaderArquivo240).empty());
  EXPECT_EQ(At(lines[0], 71, 2), " 5");
  EXPECT_EQ(At(lines[0], 164, 8), "04000000");
  EXPECT_EQ(At(lines[0], 226, 3), "000");
  EXPECT_EQ(At(lines[1], 14, 3), "030");
  std::string letras;
  for (size_t i = 2; i < 9; ++i) {
    // Offset 13 is the segment letter and offset 8 the five-digit sequence, which runs on from
    // title to title across the batch.
    letras += lines[i].substr(13, 1) + lines[i].substr(8, 5);
    EXPECT_TRUE(ConferirRegistroCNAB(lines[i], 240, ItauRegistro(lines[i][13])).empty()) << i;
  }
  EXPECT_EQ(letras, "P00001Q00002P00003Q00004P00005Q00006R00007");
  EXPECT_EQ(At(lines[2], 18, 32),
            "00057 000000012345 5109" "00000011" + Layout().CalcularDigitoVerificador(*boleto.ListadeBoletos()[0]));
  EXPECT_EQ(At(lines[3], 129, 8), "01001000");
  EXPECT_EQ(At(lines[4], 16, 2), "02");
  EXPECT_EQ(At(lines[6], 107, 2), "01");
  // The leading 1 is followed by 10, the days from the due date to DataBaixa.
  EXPECT_EQ(At(lines[6], 224, 3), "110");
  EXPECT_EQ(At(lines[8], 66, 24), "200000000000000000000200");  // no date, never 30121899
  // The batch trailer counts 9 records, the 7 segments plus the batch header and itself, then 3
  // titles, then their total: 3 * 150,00 is 45000 in cents.
  EXPECT_EQ(At(lines[9], 18, 29), "000009" "000003" "00000000000045000");
  // Both counters live in the layout object and are back at zero once the file is written, so
  // nothing is carried into a later remittance.
  EXPECT_EQ(Layout().QtdRegsLote, 0);
  EXPECT_EQ(Layout().QtdRegsCobranca, 0);
}

TEST_F(Itau, Return240ThroughTheGenericReader) {
  const std::string header = CnabLine(240, {{1, "34100000"}, {18, "2"}, {19, "11222333000181"}, {143, "2"},
                                            {144, "15032025"}, {158, "000042"}});
  const std::string t1 = CnabLine(240, {{1, "34100013"}, {14, "T"}, {16, "06"}, {38, "109"}, {41, "00000011"},
                                        {58, "1"}, {59, "NF-1"}, {82, "000000000015000"}, {214, "0300"}});
  const std::string u1 = CnabLine(240, {{1, "34100013"}, {14, "U"}, {78, "000000000015000"}});
  const std::string trailer = CnabLine(240, {{1, "34199999"}});
  Read("itau-240.ret", CnabFile({header, t1, u1, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(t.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(t.NossoNumero, "00000011");
  EXPECT_EQ(t.Carteira, "109");
  EXPECT_EQ(t.NumeroDocumento, "NF-1" + std::string(6, ' '));  // the field as it stands
  // The file holds 15000 cents, while amounts in memory have four implied decimals, hence 1500000.
  EXPECT_EQ(t.ValorRecebido, 1500000);
  boleto.LerNossoNumeroCompleto = true;
  Read("itau-240.ret", CnabFile({header, t1, u1, trailer}));
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 9) << "the width of the reading stays in force";
}

// The tables are looked up under the layout in force, so the same calls are repeated after
// switching: code 7 is a partial settlement in 400 columns but falls to the catch-all type in 240.
TEST_F(Itau, CodeTables) {
  auto& l = Layout();
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(l.CodOcorrenciaToTipo(7), T::toRetornoLiquidadoParcialmente);
  EXPECT_EQ(l.CodOcorrenciaToTipo(74), T::toRetornoConfRecPedidoNegativacao);
  EXPECT_EQ(l.TipoOcorrenciaToDescricao(T::toRetornoConfRecPedidoNegativacao), "");
  EXPECT_EQ(l.CodOcorrenciaToTipo(49), T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(l.CodOcorrenciaToTipo(94), T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(T::toRemessaProtestar), "09");
  TFiscTitulo& dm = Title("1");
  dm.EspecieDoc = "dm";
  // The lower-case "dm" is not recognised under 400 columns and gives the fallback 99, yet under
  // 240 it is found and gives 01.
  EXPECT_EQ(l.DefineEspecieDoc(dm), "99");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(l.DefineEspecieDoc(dm), "01");
  EXPECT_EQ(l.CodOcorrenciaToTipo(7), T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(l.CodOcorrenciaToTipo(74), T::toRetornoInstrucaoNegativacaoExpressaRejeitada);
  EXPECT_EQ(l.TipoOcorrenciaToDescricao(T::toRetornoInstrucaoNegativacaoExpressaRejeitada),
            "74-Instrução de Negativação Expressa Rejeitada");
  EXPECT_EQ(l.CodOcorrenciaToTipo(94), T::toRetornoConfirmaRecebimentoInstrucaoNaoNegativar);
  EXPECT_EQ(l.CodOcorrenciaToTipo(49), T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(T::toRemessaProtestar), "01");
  EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(T::toRemessaCancelarInstrucaoProtesto), "10");
  EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(37), T::toRemessaAlterarVencimentoSustarProtesto);
  // A code outside the table, such as 99, falls back to registering the title.
  EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(99), T::toRemessaRegistrar);
  EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(T::toRetornoInstrucaoRejeitada, 1313), "13 - Outros Motivos");
  EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 92),
            "DAC -DAC AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO INVÁLIDO");
  EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(T::toRetornoInstrucaoCancelada, 2261),
            "DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA");
  EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 5), "05 - Outros Motivos");
  // Blanks around the code and its case are ignored; an unknown code gives an empty text.
  EXPECT_EQ(TFiscBancoItau::CodigoLiquidacao_Descricao(" bl"), "ITAÚ BANKLINE");
  EXPECT_EQ(TFiscBancoItau::CodigoLiquidacao_Descricao("ZZ"), "");
  EXPECT_EQ(TFiscBancoItau::CodigoEspecieToEspecieDoc(18), "DV");
  EXPECT_EQ(TFiscBancoItau::CodigoEspecieToEspecieDoc(0), "99");
}

}  // namespace
}  // namespace quinvo::boleto
