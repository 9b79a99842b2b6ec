/*
 * Checks the SICOB layout of Caixa: numbering, check digits, barcode free field, code tables, and
 * the remittance and return files in CNAB 400 and 240. The fixture prepares the cedente and Title
 * adds titles to the boleto that all helpers share. How a number is composed follows the cedente's
 * Convenio and TipoCarteira and the title's carteira at the moment of the call, so changing them
 * between assertions changes the result for the same title. The remittance tests write a file and
 * inspect its records by 1-based position; the return tests build records by position, read them
 * and check the resulting titles.
 */
#include "boleto/banks/caixa_sicob.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

class CaixaSICOB : public testing::BankTest<TFiscCaixaEconomicaSICOB> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobCaixaSicob, EncodeDateTime(2025, 3, 14, 9, 30, 15));
    // Stored with a leading zero and assigned without the setter; the slip, the barcode and the
    // remittance headers show 1234.
    c.Agencia = "01234";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.CodigoCedente = "87000012345";
    numeroRemessa = 4;
  }
  TFiscTitulo& Title(const std::string& nosso, const std::string& carteira = "SR") {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2025, 4, 10), DataBoleto(2025, 3, 14), 1500000,
                                testing::NaRuaA("70000-000", "Brasília", "DF"));
    t.SetCarteira(carteira);
    t.SetNossoNumero(nosso);
    return t;
  }
};

TEST_F(CaixaSICOB, NumberingDigitsAndBarcode) {
  // The composed nosso número as the slip prints it, before its digit.
  auto composto = [&](const TFiscTitulo& t) {
    const std::string campo = Layout().MontarCampoNossoNumero(t);
    // Without a hyphen find gives npos, and substr then returns the whole field.
    return campo.substr(0, campo.find('-'));
  };
  // These two settings come before Title, whose setter fills 123 with zeros to fifteen digits in
  // this configuration.
  boleto.Cedente.Convenio = "870123";
  boleto.Cedente.TipoCarteira = TFiscTipoCarteira::tctEletronica;
  TFiscTitulo& e = Title("123");
  EXPECT_EQ(e.NossoNumero, std::string(12, '0') + "123");
  // Still fifteen digits: the 8 stands where the stored number has its first zero.
  EXPECT_EQ(composto(e), "8" + std::string(11, '0') + "123");
  boleto.Cedente.TipoCarteira = TFiscTipoCarteira::tctRegistrada;
  // The same title, with its fifteen stored digits untouched, now gives 82 and eight digits,
  // because the cedente's type is consulted on each call.
  EXPECT_EQ(composto(e), "8200000123");
  // The carteira picks the prefix: 82 for SR, 90 for DE, 00 for CS. The digit is modulo 11 with
  // weights 2 to 9 from the right. For 8200000123 the sum is 44, remainder 0, digit 0; for
  // 9000000123 it is 43, remainder 10, digit 1; for 0000000123 it is 16, remainder 5, digit 6.
  const struct {
    const char* carteira;
    const char* composto;
    const char* digito;
  } casos[] = {{"SR", "8200000123", "0"}, {"DE", "9000000123", "1"}, {"CS", "0000000123", "6"}};
  boleto.Cedente.Convenio.clear();
  for (const auto& c : casos) {
    TFiscTitulo& t = Title("123", c.carteira);
    EXPECT_EQ(composto(t), c.composto) << c.carteira;
    EXPECT_EQ(Layout().CalcularDigitoVerificador(t), c.digito) << c.carteira;
  }
  // Index 1 is the SR title from the first turn of the loop, index 0 being e. The list holds
  // pointers, so e can still be used further down after three more titles were added.
  TFiscTitulo& t = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "8200000123-0");
  // The digit covers agency and code together: 123487000012345 sums to 163, remainder 9, and 11 -
  // 9 gives 2.
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "1234.870.00012345-2");
  // With false the agency and the 870 stay out: 12345 sums to 50, remainder 6, digit 5.
  EXPECT_EQ(Layout().CalcularDVCedente(t, false), "5");
  // The free field is ten digits of number, four of agency and eleven of cedente code, 25 in all.
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(19), "8200000123" "1234" "87000012345");
  boleto.Cedente.Convenio = "870123";
  boleto.Cedente.TipoCarteira = TFiscTipoCarteira::tctEletronica;
  // The electronic form fills the same 25 digits in another order: 5 + 4 + 2 + 14, the last block
  // being the nosso número.
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(e).substr(19), "12345" "1234" "87" "00000000000123");
  EXPECT_EQ(Layout().GetLocalPagamento(), "Preferencialmente nas Casas Lotéricas até o valor limite");
  // An agency kept as typed goes into the free field as it is: the slip is
  // refused rather than printed with the barcode of agency 1234.
  boleto.Cedente.SetAgencia("123-4");
  EXPECT_EQ(boleto.Cedente.Agencia, "123-4");
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }).find("esperados 44 dígitos"), std::string::npos);
}

TEST_F(CaixaSICOB, CodeTables) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  // Codes depend on the layout in force: 99 is unknown here, while the 400 layout uses it for a
  // refused registration.
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(99), T::toTipoOcorrenciaNenhum);
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoLiquidado), "06");
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoRegistroRecusado), "03");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoLiquidado), "21");
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoRegistroRecusado), "99");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoOutrasOcorrencias), "");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 8), "08-Nosso número inválido.");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 1), "01-Código do banco inválido");
  // A reason without an entry gives an empty text, not an error.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 17), "");
  // 89 and 90 are two reasons, each with its own text.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 89),
            "89-e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto.");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoInstrucaoRejeitada, 90),
            "90-e-mail devolvido - caixa postal cheia.");
  // This text spans two lines, so whoever prints or stores reasons must accept a line break inside
  // one.
  EXPECT_NE(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 60).find("\r\n"), std::string::npos);
  // A reason number has meaning only together with its occurrence: 2 after a liquidation names the
  // place of payment, not a rejection.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 2), "02-Casas Lotéricas.");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoDebitoTarifas, 11), "11-Custas de Edital");
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(12), T::toRemessaAlterarNomeEnderecoSacado);
}

TEST_F(CaixaSICOB, Remittance400) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  boleto.Cedente.Convenio = "1234567";
  TFiscTitulo& a = Title("123");
  a.PercentualMulta = 2;
  a.DataProtesto = a.Vencimento + 120;
  // The discount is 1.00, and the test sets no date for it; position 174 below then holds 777777.
  a.ValorDesconto = 10000;
  TFiscTitulo& b = Title("124", "CS");
  b.DataDocumento = 0;
  b.ValorDesconto = 10000;
  b.DataDesconto = DataBoleto(1999, 12, 31);
  const auto lines = Write("caixa-sicob-400.rem");
  ASSERT_EQ(lines.size(), 4u);
  const char kinds[] = {'0', '7', '7', '9'};
  for (size_t i = 0; i < lines.size(); ++i) {
    // The first character also selects the record description that the line is checked against.
    EXPECT_EQ(lines[i][0], kinds[i]);
    const auto faults = ConferirRegistroCNAB(lines[i], 400, CaixaSICOBRegistro400(kinds[i]));
    EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
    EXPECT_EQ(At(lines[i], 395, 6), text::PadLeft(std::to_string(i + 1), 6, '0'));
  }
  // Agency 1234, code 87000012345 and the digit 2 worked out over both.
  EXPECT_EQ(At(lines[0], 27, 16), "1234870000123452");
  EXPECT_EQ(At(lines[0], 77, 18), "104C ECON FEDERAL ");
  EXPECT_EQ(At(lines[0], 390, 5), "00004");
  const std::string& d = lines[1];
  EXPECT_EQ(At(d, 63, 11), "8200000123" "0");
  EXPECT_EQ(At(d, 107, 4), "1401");
  EXPECT_EQ(At(d, 174, 6), "777777");
  EXPECT_EQ(At(d, 358, 10), "0000000003");  // 2 % of 150.00, whole reais
  EXPECT_EQ(At(d, 392, 2), "12") << "120 days keep their first two digits";
  const std::string& d2 = lines[2];
  // Carteira CS sends zeros and a blank digit, so the 124 given to this title does not reach the
  // file.
  EXPECT_EQ(At(d2, 63, 11), "0000000000 ");
  EXPECT_EQ(At(d2, 151, 6), "000000") << "no document date: zeros";
  EXPECT_EQ(At(d2, 157, 2), "07");
  // The instruction is stored in the title as well as written to the record.
  EXPECT_EQ(b.Instrucao1, "07");
}

TEST_F(CaixaSICOB, Return400) {
  boleto.Cedente.SetAgencia("1234");
  boleto.Cedente.SetConta("12345");
  // CnabLine takes 1-based positions, while the replace calls further down take 0-based indexes:
  // position 77 is index 76.
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234500012345"}, {40, "6"},
                                            {47, "EMPRESA"}, {77, "104"}, {95, "150325"}, {101, "0000042"},
                                            {150, "8700001"}});
  // A detail may start with 1, as here, or with 7, as the next one does; both become titles.
  const std::string d1 = CnabLine(400, {{1, "1"}, {39, "SEU1"}, {63, "00000001230"}, {87, "  "}, {107, "SR"},
                                        {109, "02"}, {111, "150325"}, {147, "100425"}, {153, "0000000015000"},
                                        {176, "000000"}});
  const std::string d2 = CnabLine(400, {{1, "7"}, {63, "00000001240"}, {87, "08"}, {107, "CS"}, {109, "99"},
                                        {176, "170325"}, {294, "170325"}});
  // A record of kind 5 is passed over: four records between header and trailer would be wrong, two
  // titles must remain.
  const std::string skip = CnabLine(400, {{1, "5"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("caixa-sicob-400.ret", SequencedCnabFile({header, d1, skip, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 10);
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  // The header's code replaces the 87000012345 from the setup.
  EXPECT_EQ(boleto.Cedente.CodigoCedente, "8700001");
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoBaixado);
  EXPECT_EQ(a.MotivoRejeicaoComando, std::vector<std::string>{"00"}) << "a blank reason reads 00";
  // Position 63 holds ten digits and a check digit; the check digit is left out of the stored
  // number.
  EXPECT_EQ(a.NossoNumero, "0000000123");
  EXPECT_EQ(a.DataCredito, 0);
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.OcorrenciaOriginal.Tipo, T::toRetornoRegistroRecusado);
  EXPECT_EQ(b.DataCredito, DataBoleto(2025, 3, 17));
  std::string outro = header;
  outro.replace(76, 3, "1X4");
  EXPECT_EQ(PlainMessage([&] { Layout().LerRetorno400({outro, d1, trailer}); }),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do Caixa Economica Federal");
  // A reason that is not a number stops the reading with the conversion
  // error.
  std::string ruim = d1;
  // Index 86 is the reason at position 87, and two characters replace two, so the later fields
  // stay in place.
  ruim.replace(86, 2, "A1");
  EXPECT_EQ(PlainMessage([&] { Layout().LerRetorno400({header, ruim, trailer}); }),
            "\"A1\" não é um número inteiro válido");
  // The failing line's title stays, holding only what came before its
  // reason: the numbers and the occurrence, not the dates and amounts.
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->SeuNumero.substr(0, 4), "SEU1");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->OcorrenciaOriginal.Tipo, T::toRetornoBaixado);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->Vencimento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->DataOcorrencia, 0);
  // Amounts that are not numbers read 0; the other fields and titles are
  // read all the same.
  std::string valores = d1;
  // Each replacement is exactly as wide as its field, 13, 13 and 7 characters; a shorter one would
  // shift the rest of the record.
  valores.replace(152, 13, "150,00       ");
  valores.replace(253, 13, "ABCDEFGHIJKLM");
  valores.replace(181, 7, "R$ 1,00");
  Read("caixa-sicob-400-amounts.ret", SequencedCnabFile({header, valores, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDespesaCobranca, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero, "0000000123");
  EXPECT_EQ(boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo, T::toRetornoRegistroRecusado);
}

TEST_F(CaixaSICOB, Remittance240) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  boleto.Homologacao = true;
  boleto.Cedente.CodigoCedente = "87000012345";
  TFiscTitulo& a = Title("123");
  a.ValorMoraJuros = 1.5;
  a.PercentualMulta = 2;
  a.DataMulta = a.Vencimento + 10;
  TFiscTitulo& b = Title("124", "CS");
  b.SeuNumero = "  ";
  b.DataDocumento = 0;
  b.DataProtesto = b.Vencimento;
  b.DataBaixa = b.Vencimento;
  b.Sacado.Pessoa = TFiscPessoa::pNenhum;
  const auto lines = Write("caixa-sicob-240.rem");
  // File and batch headers, segments P, Q and R for each of two titles, then both trailers.
  ASSERT_EQ(lines.size(), 2u + 6 + 2);
  const std::string letras = testing::ExpectRecords240(lines, CaixaSICOBRegistro240, "104");
  // The segment number runs on from one title to the next and does not restart at each P.
  EXPECT_EQ(letras, "P00001Q00002R00003P00004Q00005R00006");
  EXPECT_EQ(At(lines[0], 19, 14), "11222333000181");
  EXPECT_EQ(At(lines[0], 33, 16), "1234" "87000012345" "2");
  // Agency and code digit: the code padded to 8 in the headers, to 12 in segment P.
  EXPECT_EQ(At(lines[0], 59, 14), "000000012345" "5" "8");
  EXPECT_EQ(At(lines[2], 24, 14), "000000012345" "5" "1");
  EXPECT_EQ(At(lines[0], 192, 20), text::PadRight("REMESSA-TESTE", 20));
  const std::string& p = lines[2];
  EXPECT_EQ(At(p, 47, 11), "82000001230");
  EXPECT_EQ(At(p, 118, 9), "1" "11042025");  // the day after the due date
  EXPECT_EQ(At(lines[4], 66, 9), "2" "11042025") << "the fine starts with the interest, not DataMulta";
  const std::string& p2 = lines[5];
  EXPECT_EQ(At(p2, 110, 8), "00000000") << "no document date: zeros";
  EXPECT_EQ(At(p2, 118, 9), "0" "00000000");
  // An own number made of blanks counts as missing, and NF-124 takes its place.
  EXPECT_EQ(At(p2, 196, 6), "NF-124");
  // Protest and write-off on the due date itself mean zero days, written as codes 3 and 2 with
  // empty day counts.
  EXPECT_EQ(At(p2, 221, 7), "3" "00" "2" "000");
  EXPECT_EQ(At(lines[3], 154, 1), "1") << "the guarantor kind repeats the payer's";
  EXPECT_EQ(At(lines[6], 18, 1), "9");
  EXPECT_EQ(At(lines[6], 154, 1), " ") << "a payer of no kind: blank guarantor kind";
  // The batch counts its header, six segments and this trailer; the file trailer adds the two file
  // records and gives 10.
  EXPECT_EQ(At(lines[8], 18, 6), "000008");
  EXPECT_EQ(At(lines[9], 24, 6), "000010");
  // The agency's last four characters, then their digits: "123-4" gives "0234".
  boleto.Cedente.SetAgencia("123-4");
  const auto digitada = Write("caixa-sicob-240-agency.rem");
  EXPECT_EQ(At(digitada[0], 33, 4), "0234");
  EXPECT_EQ(At(digitada[1], 34, 4), "0234");
}

TEST_F(CaixaSICOB, Return240) {
  boleto.Cedente.SetAgencia("1234");
  boleto.Cedente.SetConta("12345");
  const std::string header = CnabLine(240, {{1, "10400000"}, {53, "01234"}, {63, "00012345"}, {72, "6"},
                                            {73, "EMPRESA"}, {143, "2"}, {144, "15032025"}, {158, "000042"}});
  const std::string lote = CnabLine(240, {{1, "10400011T"}, {18, "2"}, {19, "011222333000181"}, {200, "17032025"}});
  const std::string t1 = CnabLine(240, {{1, "10400013"}, {14, "T"}, {16, "06"}, {47, "0000000123"}, {59, "SEU1"},
                                        {74, "10042025"}, {82, "000000000015000"}, {214, "  "}});
  // Position 138 starts with eight zeros for the occurrence date, followed by the credit date, so
  // just the second is set on the title.
  const std::string u1 = CnabLine(240, {{1, "10400013"}, {14, "U"}, {78, "000000000015000"},
                                        {138, "0000000017032025"}});
  const std::string trailer = CnabLine(240, {{1, "10499999"}});
  Read("caixa-sicob-240.ret", CnabFile({header, lote, t1, u1, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.DataCreditoLanc, DataBoleto(2025, 3, 17));
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(a.NossoNumero, "0000000123");
  // Here a blank reason stays two blanks with an empty text, whereas the 400 layout turns it into
  // 00.
  EXPECT_EQ(a.MotivoRejeicaoComando, std::vector<std::string>{"  "});
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, std::vector<std::string>{""});
  EXPECT_EQ(a.DataOcorrencia, 0);
  EXPECT_EQ(a.DataCredito, DataBoleto(2025, 3, 17));
  // Amounts that are not numbers read 0.
  ExpectAmountsThatAreNoNumbersRead0("caixa-sicob-240-amounts.ret", header, lote, t1, u1, trailer, &TFiscTitulo::ValorRecebido, 1500000);
  // Another kind of file: the plain exception.
  std::string outro = header;
  // Index 142 is the file kind at position 143, where the valid header has 2.
  outro[142] = '1';
  EXPECT_EQ(PlainMessage([&] { Layout().LerRetorno240({outro, lote, t1, trailer}); }),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do Caixa Economica Federal");
  // Taking the company from the file, a document the setter refuses gives
  // the setter's own error.
  {
    boleto.LeCedenteRetorno = true;
    std::string loteRuim = lote;
    // The last two digits are the CNPJ's check digits; 99 in place of 81 makes the number invalid.
    loteRuim.replace(18, 15, "011222333000199");
    const std::string erro = PlainMessage([&] { Layout().LerRetorno240({header, loteRuim, t1, trailer}); });
    EXPECT_FALSE(erro.empty());
    // The error comes through without a line prefix.
    EXPECT_FALSE(erro.starts_with("Linha")) << erro;
    // Switched off again, because the next check needs the company to be compared with the file
    // and not taken from it.
    boleto.LeCedenteRetorno = false;
  }
  // A valid document that differs from the one in the batch header, so the refusal comes from the
  // comparison.
  boleto.Cedente.SetCNPJCPF("11.444.777/0001-61");
  EXPECT_NE(Message([&] { Layout().LerRetorno240({header, lote, t1, trailer}); }).find("não corresponde"),
            std::string::npos);
}

}  // namespace
}  // namespace quinvo::boleto
