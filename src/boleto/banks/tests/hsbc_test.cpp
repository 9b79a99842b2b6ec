/*
 * Checks a bank layout for two collections, CSB and CNR: number formatting, barcodes, code tables,
 * the 400-column remittance, and return files of 400 and 240 columns. The fixture prepares one
 * assignor under a fixed clock, and the cases add titles to the shared boleto object, then read
 * results from strings, written lines or that same object. Return files are built in memory from
 * pairs of 1-based column and text, then parsed into the title list. Several cases read more than
 * once on one object, so what an earlier step left in the list or the assignor is part of the next
 * check.
 */
#include "boleto/banks/hsbc.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

// Later expectations are built from the values set here, so changing one means recomputing the
// barcodes, remittance columns and return headers that repeat it.
class HSBC : public testing::BankTest<TFiscBancoHSBC> {
 protected:
  void SetUp() override {
    // The clock is held at 2 May 2024, which is why the remittance header can be compared with the
    // literal date 020524.
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobHSBC, EncodeDateTime(2024, 5, 2, 9, 30, 15));
    DefinirConta(c, "0123", "0", "45678", "9");
    // Padded to five digits, this opens the CSB number field: 00123, then 00042, then a check
    // digit.
    c.Convenio = "123";
    // Seven digits fill the first part of the CNR barcode field. Return headers carry the same
    // code in eleven columns, as 00001234567, and the two must be accepted as equal.
    c.CodigoCedente = "1234567";
  }
  // Amounts are integers with four decimal places, so the default 1500000 is 150,00. A CNAB amount
  // in cents is multiplied by 100 on reading: 15000 becomes 1500000.
  TFiscTitulo& Title(const std::string& carteira, const std::string& nosso, TFiscMoeda valor = 1500000) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2024, 5, 10), DataBoleto(2024, 5, 2), valor,
                                {.logradouro = "Rua A", .numero = "10", .cep = "01001-000"});
    t.NumeroDocumento = "NF" + nosso;
    // The carteira must come before the number, because SetNossoNumero refuses a title without one
    // and takes its width from it: five digits for CSB, thirteen for CNR.
    t.SetCarteira(carteira);
    t.SetNossoNumero(nosso);
    t.EspecieDoc = "DM";
    return t;
  }
};

TEST_F(HSBC, NumberingOfBothCollections) {
  TFiscTitulo& csb = Title("CSB", "42");
  EXPECT_EQ(csb.NossoNumero, "00042");
  // Eleven characters: 00123 from Convenio, 00042 from the title, and the check digit 0.
  EXPECT_EQ(Layout().MontarCampoNossoNumero(csb), "00123000420");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(csb), "0123-1234567");
  // A CNR title after a CSB one still takes 13 digits.
  TFiscTitulo& cnr = Title("CNR", "1234");
  cnr.Vencimento = DataBoleto(2024, 3, 15);
  EXPECT_EQ(cnr.NossoNumero, "0000000001234");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(cnr), "0000000001234-340");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(cnr), "1234567");
  // Assigning the field directly skips the setter, so a number wider than five digits reaches the
  // formatter. Its last ten digits are then used and Convenio is left out: 123456789012 gives
  // 3456789012 before the check digit.
  csb.NossoNumero = "123456789012";
  EXPECT_EQ(Layout().MontarCampoNossoNumero(csb).substr(0, 10), "3456789012");
  // Three digits for the day of the year, then the last digit of the year. In leap year 2024, 15
  // March is 31 + 29 + 15 = 75, so the result is 075 followed by 4.
  EXPECT_EQ(TFiscBancoHSBC::MontarDataJuliana(DataBoleto(2024, 3, 15)), "0754");
  // A date of 0 means no date and must give four zeros, not a day counted from the epoch. The CNR
  // barcode without a due date relies on this.
  EXPECT_EQ(TFiscBancoHSBC::MontarDataJuliana(0), "0000");
  // This title is created without the fixture's helper so that it has no carteira when the number
  // is set.
  TFiscTitulo& vazio = boleto.CriarTituloNaLista();
  EXPECT_EQ(Message([&] { vazio.SetNossoNumero("1"); }),
            "Banco HSBC requer que a carteira seja informada antes do Nosso Número.");
}

TEST_F(HSBC, Barcodes) {
  TFiscTitulo& csb = Title("1", "42");
  EXPECT_EQ(csb.Carteira, "001");  // numeric carteiras are padded, so "1" is no longer CSB
  EXPECT_EQ(Message([&] { boleto.Banco().MontarCodigoBarras(csb); }),
            "Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\"");
  // The fields are written directly here, since the setters have already turned this title into
  // carteira 001. The number is written again in its five-digit CSB form.
  csb.Carteira = "CSB";
  csb.NossoNumero = "00042";
  std::string barras = boleto.Banco().MontarCodigoBarras(csb);
  // The bank code 399 followed by the currency digit 9. The next character, the barcode's check
  // digit, is not compared.
  EXPECT_EQ(barras.substr(0, 4), "3999");
  // From offset 19 the last 25 of the 44 digits belong to the bank: 11 for the number with its
  // check digit, 4 for the agency, 5 for the account, 2 for its digit padded to 09, then 00 and 1.
  EXPECT_EQ(barras.substr(19), "00123000420" "0123" "45678" "09" "00" "1");
  TFiscTitulo& cnr = Title("CNR", "1234");
  // Without a due date both places that encode it must be zero: the four-digit factor at offset 5
  // and the day-of-year group before the final 2.
  cnr.Vencimento = 0;
  barras = boleto.Banco().MontarCodigoBarras(cnr);
  EXPECT_EQ(barras.substr(5, 4), "0000");
  // The CNR split of the same 25 digits: 7 for the assignor code, 13 for the number, 4 for the day
  // of the year and 1 for the closing 2.
  EXPECT_EQ(barras.substr(19), "1234567" "0000000001234" "0000" "2");
}

TEST_F(HSBC, CodeTables) {
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(16), T::toRetornoLiquidado);
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(33), T::toRetornoRecebimentoInstrucaoAlterarDados);
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoOutrasOcorrencias), "02-Entrada Confirmada");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoLiquidadoSemRegistro),
            "38-Liquidação de título não registrado - em dinheiro");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 13),
            "Idetificacao da emissao do boleto invalida");
  // The fallback text keeps two characters of the code, so 123 is shown as 12, while a one-digit
  // code is padded, as 7 is to 07 below.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoTituloEmSer, 123), "12 - Outros Motivos");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 7), "07 - Outros Motivos");
}

// A reason the bank defines under an occurrence has a text of its own; only
// a code outside the occurrence's keys is "Outros Motivos".
TEST_F(HSBC, ReasonKeysOfEachOccurrence) {
  // The same reason can be a key under one occurrence and unknown under another: 7 has its own
  // text for a rejected write-off but falls back for tariff debits. Three-digit codes must be
  // matched whole: 110 is a key there, while 108 is not and is shown as 10.
  const struct {
    T tipo;
    int motivo;
    const char* texto;
  } casos[] = {
      {T::toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
      {T::toRetornoBaixaRejeitada, 7, "07-Agencia\\Conta\\Digito invalidos"},
      {T::toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
      {T::toRetornoDebitoTarifas, 50, "50-Débito de tarifas/custas"},
      {T::toRetornoDebitoTarifas, 7, "07 - Outros Motivos"},
      {T::toRetornoDebitoTarifas, 108, "10 - Outros Motivos"},
      {T::toRetornoRegistroRecusado, 3, "03-Entrada Rejeitada"},
      {T::toRetornoRegistroRecusado, 45, "Entrada Rejeitada"},
      {T::toRetornoRegistroRecusado, 6, "06 - Outros Motivos"},
      {T::toRetornoComandoRecusado, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
      {T::toRetornoComandoRecusado, 36, "36-Instrução Rejeitada"},
      {T::toRetornoOcorrenciasDoSacado, 78, "78-Ocorrências do Sacado"},
      {T::toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
      {T::toRetornoBaixadoViaArquivo, 11, "11 - Outros Motivos"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), c.texto) << c.motivo;
  // 267 keys in the 14 groups, none of them read as "Outros Motivos".
  int chaves = 0;
  // Tries reasons 0 to 120 in each group and counts those that do not fall back. A key above 120
  // would not be counted, so the upper limit must grow with the table.
  for (const T tipo : {T::toRetornoAlteracaoOutrosDadosRejeitada, T::toRetornoBaixadoInstAgencia,
                       T::toRetornoBaixadoViaArquivo, T::toRetornoBaixaRejeitada, T::toRetornoComandoRecusado,
                       T::toRetornoDebitoTarifas, T::toRetornoDesagendamentoDebitoAutomatico,
                       T::toRetornoEntradaRejeitaCEPIrregular, T::toRetornoLiquidado,
                       T::toRetornoLiquidadoAposBaixaOuNaoRegistro, T::toRetornoLiquidadoEmCartorio,
                       T::toRetornoOcorrenciasDoSacado, T::toRetornoRegistroConfirmado, T::toRetornoRegistroRecusado})
    for (int motivo = 0; motivo <= 120; ++motivo)
      if (Layout().CodMotivoRejeicaoToDescricao(tipo, motivo).find("Outros Motivos") == std::string::npos) ++chaves;
  // Adding or dropping a key changes this total. Swapping one key for another inside the range
  // does not, which is why individual texts are compared above as well.
  EXPECT_EQ(chaves, 267);
}

// The three titles exercise the three meanings of the 13 columns from 206: a fine as date and
// percentage, a fine as amount and days, or an abatement. The other fields set on them are checked
// from the same file.
TEST_F(HSBC, Remittance400FineAndAbatementField) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("CSB", "42");
  a.Instrucao1 = "15";
  a.PercentualMulta = 2.5;
  a.DataMoraJuros = DataBoleto(2024, 5, 10);
  a.EspecieDoc = "ME";
  // Five days after the due date, which the detail carries as a day count at column 391 and not as
  // a date.
  a.DataProtesto = a.Vencimento + 5;
  TFiscTitulo& b = Title("CSB", "43");
  b.Instrucao1 = "22";
  b.PercentualMulta = 2;
  b.DataMoraJuros = DataBoleto(2024, 5, 15);
  b.EspecieDoc = "NP";
  TFiscTitulo& c = Title("CSB", "44");
  c.Instrucao1 = "15";
  c.PercentualMulta = 2;
  // This occurrence turns the shared columns into an abatement, although instruction 15 and a fine
  // percentage are also set on the title.
  c.OcorrenciaOriginal.Tipo = T::toRemessaConcederAbatimento;
  c.ValorAbatimento = 100000;
  c.DataDesconto = DataBoleto(2024, 5, 5);
  c.ValorDesconto = 5000;
  const auto lines = Write("hsbc-400.rem", 1);
  // A header, three details and a trailer. The assertion is fatal because the checks below index
  // into the lines.
  ASSERT_EQ(lines.size(), 5u);
  testing::ExpectRecords(lines, "01119", HSBCRegistro400);
  // Eighteen columns: 0, the agency, 55, the agency again, then the account with its digit padded
  // to seven, 0456789.
  EXPECT_EQ(At(lines[0], 27, 18), "0" "0123" "55" "0123" "0456789");
  EXPECT_EQ(At(lines[0], 77, 41), "399" + text::PadRight("HSBC", 15) + "020524" "01600" "BPI" "  " "LANCV08");
  EXPECT_EQ(At(lines[1], 63, 11), "00123000420");
  // Two pairs of date and amount for discounts, zero-filled because this title has none.
  EXPECT_EQ(At(lines[1], 74, 34), "000000" "00000000000" "000000" "00000000000");
  EXPECT_EQ(At(lines[1], 148, 2), "ME");
  // Instruction 15 sends the fine's start date and the percentage in hundredths, 2.5 as 0250, and
  // leaves the last three columns blank.
  EXPECT_EQ(At(lines[1], 206, 13), "100524" "0250" "   ");
  EXPECT_EQ(At(lines[1], 327, 8), "01001000");
  EXPECT_EQ(At(lines[1], 391, 3), " 05");
  EXPECT_EQ(At(lines[2], 148, 2), "02");
  // Instruction 22 sends money and days instead: 2% of 150,00 is 3,00, written as 300 cents, and
  // 15 May is 5 days after the due date of 10 May.
  EXPECT_EQ(At(lines[2], 206, 13), "0000000300" "005");
  // One discount was set, and both pairs carry it: 5 May and 5000 units, which is 0,50 or 50
  // cents.
  EXPECT_EQ(At(lines[3], 74, 34), "050524" "00000000050" "050524" "00000000050");
  EXPECT_EQ(At(lines[3], 109, 2), "04");
  EXPECT_EQ(At(lines[3], 206, 13), "0000000001000");  // 10,00 whatever the instruction
  // The detail has room for a CSB number only.
  Title("CNR", "45");
  boleto.DirArqRemessa = ::testing::TempDir();
  EXPECT_NE(Message([&] { boleto.GerarRemessa(2); }).find("CSB"), std::string::npos);
}

// Columns mean different things in the two collections, and the header's text at column 12 tells
// the reader which one applies. The CSB file goes through a file on disk, the CNR one straight to
// the layout as lines.
TEST_F(HSBC, Return400CsbAndCnr) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {28, "0123"}, {38, "45678"}, {43, "9"},
                                            {47, "EMPRESA"}, {77, "399"}, {95, "020524"}, {109, "00001234567"},
                                            {120, "030524"}, {389, "00007"}});
  const std::string d1 = CnabLine(400, {{1, "114"}, {4, "11222333000181"}, {38, "SEU1"}, {108, "1"}, {109, "06"},
                                        {127, "00042"}, {147, "100524"}, {153, "0000000015000"}});
  const std::string d2 = CnabLine(400, {{1, "114"}, {108, "1"}, {109, "03"}, {127, "00043"}, {321, "13"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("hsbc-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  EXPECT_EQ(boleto.NumeroArquivo, 7);
  EXPECT_EQ(boleto.DataCreditoLanc, DataBoleto(2024, 5, 3));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.Carteira, "001");
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  // The reason columns are blank in this line, yet one reason is stored: a blank first pair counts
  // as 00, while later blank pairs add nothing.
  EXPECT_EQ(a.MotivoRejeicaoComando, std::vector<std::string>{"00"});
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"00-Titulo pago com dinheiro"});
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.MotivoRejeicaoComando, (std::vector<std::string>{"00", "13"}));
  // The text of 00 depends on the occurrence. Under a settlement it means payment in cash, under
  // occurrence 03 it has no motive.
  EXPECT_EQ(b.DescricaoMotivoRejeicaoComando,
            (std::vector<std::string>{"Sem Motivo", "Idetificacao da emissao do boleto invalida"}));
  // CNR: the number at 63-75, the short SeuNumero; registry number and
  // credit date untouched.
  std::string cnr = header;
  // Offset 11 is column 12. The replacement is exactly as long as the text it covers, so the
  // columns after it do not move.
  cnr.replace(11, 15, "COBRANCA CNR   ");
  const std::string d3 = CnabLine(400, {{1, "114"}, {63, "0000000001234"}, {83, "150524"}, {108, "2"},
                                        {109, "06"}, {117, "ABCDEFGHIJ"}, {319, "15"}});
  // The date is cleared and a different registry number set so that a value taken from the file
  // would show. The header still holds a credit date, which a CNR reading must leave alone.
  boleto.DataCreditoLanc = 0;
  boleto.Cedente.SetCNPJCPF("11.444.777/0001-61");
  boleto.LeCedenteRetorno = true;
  Layout().LerRetorno400({cnr, d3, trailer});
  // One title and not three: a successful reading replaces the list left by the previous one.
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.DataCreditoLanc, 0);
  EXPECT_EQ(boleto.Cedente.CNPJCPF, "11.444.777/0001-61");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero, "0000000001234");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->SeuNumero, "ABCDEF");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->DataCredito, DataBoleto(2024, 5, 15));
}

// The assignor is spoiled one field at a time and restored before the next step, so each message
// can come from one mismatch alone.
TEST_F(HSBC, Return400Refusals) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {28, "0123"}, {38, "45678"}, {77, "399"},
                                            {109, "00001234567"}});
  const std::string d1 = CnabLine(400, {{1, "114"}, {4, "11222333000181"}, {108, "1"}, {109, "06"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  // The refusal begins with this name, so it has to be set even though the lines are passed in
  // memory.
  boleto.NomeArqRetorno = "x.ret";
  EXPECT_EQ(RecusaDeOutroBanco({header, d1, trailer}, "004"), "x.retnão é um arquivo de retorno do HSBC");
  boleto.Cedente.CodigoCedente = "7654321";
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }),
            "Cedente do arquivo inválido\r\rInformado = 7654321\rEsperado = 00001234567");
  boleto.Cedente.CodigoCedente = "1234567";
  boleto.Cedente.SetConta("45679");
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }),
            "Conta do arquivo inválido\r\rInformado = 45679\rEsperado = 45678");
  boleto.Cedente.SetConta("45678");
  // A file cut before its trailer is refused before the list is touched.
  boleto.CriarTituloNaLista();
  EXPECT_NE(Message([&] { Layout().LerRetorno400({header, d1}); }).find("sem o registro trailer"), std::string::npos);
  EXPECT_EQ(boleto.ListadeBoletos().size(), 1u);
  // A reason or an occurrence that is no number (nor two blanks) stops the
  // reading with the conversion error; the titles read before it stay.
  const struct {
    size_t posicao;
    const char* texto;
    const char* erro;
  } ruins[] = {{319, "X1", "\"X1\" não é um número inteiro válido"},
               {109, "0A", "\"0A\" não é um número inteiro válido"}};
  // Both rounds end with two titles: the list is emptied, the good line adds one, and the bad
  // line's title is already in the list when its conversion fails.
  for (const auto& r : ruins) {
    std::string ruim = d1;
    ruim.replace(r.posicao - 1, 2, r.texto);
    EXPECT_EQ(PlainMessage([&] { Layout().LerRetorno400({header, d1, ruim, trailer}); }), r.erro) << r.texto;
    EXPECT_EQ(boleto.ListadeBoletos().size(), 2u) << r.texto;
  }
}

// The first reading must succeed, because its two titles are what the failed reading further down
// has to leave in place.
TEST_F(HSBC, Return400BlanksAmountsAndTheHeaderBeforeItsChecks) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {28, "0123"}, {38, "45678"}, {77, "399"},
                                            {95, "020524"}, {109, "00001234567"}, {120, "030524"}, {389, "00008"}});
  const std::string d1 = CnabLine(400, {{1, "114"}, {4, "11222333000181"}, {108, "1"}, {109, "06"},
                                        {127, "00042"}, {153, "0000000015000"}, {254, "ABCDEFGHIJKLM"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  // Occurrence and reasons in blanks: occurrence 0, a reason "00" with no
  // motive; an amount that is no number reads 0.
  const std::string branco = CnabLine(400, {{1, "114"}, {108, "1"}, {127, "00043"}});
  Layout().LerRetorno400({header, d1, branco, trailer});
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 1500000);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 0);
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.OcorrenciaOriginal.Tipo, T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(b.MotivoRejeicaoComando, std::vector<std::string>{"00"});
  EXPECT_EQ(b.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"Sem Motivo"});
  // The header's file number and dates are read before the company checks.
  boleto.NumeroArquivo = 0;
  boleto.DataArquivo = 0;
  boleto.DataCreditoLanc = 0;
  boleto.Cedente.SetConta("45679");
  EXPECT_NE(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }), "");
  EXPECT_EQ(boleto.NumeroArquivo, 8);
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2024, 5, 2));
  EXPECT_EQ(boleto.DataCreditoLanc, DataBoleto(2024, 5, 3));
  // The company checks run before the list is emptied, so the titles of the first reading are
  // still there.
  EXPECT_EQ(boleto.ListadeBoletos().size(), 2u);
  // A registry number the CNPJ/CPF property refuses: the property's own
  // message, without the line's number.
  std::string documento = d1;
  documento.replace(3, 14, "11222333000100");
  boleto.LeCedenteRetorno = true;
  // The account held is still the mismatched 45679, but with LeCedenteRetorno on that does not
  // stop the reading before the registry number is set. Catching std::exception accepts whatever
  // type the property throws.
  EXPECT_EQ(testing::MessageOf<std::exception>([&] { Layout().LerRetorno400({header, documento, trailer}); }), "CNPJ inválido.");
}

// A T segment starts a title and the U segment after it completes that title with amounts and
// dates. The second T has no U, so it shows that a title can stand without one.
TEST_F(HSBC, Return240) {
  const std::string header = CnabLine(240, {{1, "39900000"}, {53, "00123"}, {59, "000000045678"}, {71, "9"},
                                            {73, "EMPRESA 240"}, {143, "2"}, {144, "02052024"}, {158, "000009"}});
  const std::string lote = CnabLine(240, {{1, "39900011"}, {18, "3"}, {19, "011222333000181"}, {200, "03052024"}});
  const std::string t1 = CnabLine(240, {{1, "39900013"}, {9, "00001T"}, {16, "06"}, {38, "0000000001234"},
                                        {58, "2"}, {59, "DOC1"}, {74, "15032024"}, {82, "000000000012345"},
                                        {97, "000"}, {214, "  03 3"}});
  const std::string u1 = CnabLine(240, {{1, "39900013"}, {9, "00002U"}, {93, "000000000012345"},
                                        {138, "00000000"}, {146, "18032024"}});
  const std::string t2 = CnabLine(240, {{1, "39900013"}, {9, "00003T"}, {16, "02"}, {38, "0000000001235"},
                                        {58, "2"}});
  const std::string trailer = CnabLine(240, {{1, "39999999"}});
  boleto.LeCedenteRetorno = true;
  Read("hsbc-240.ret", CnabFile({header, lote, t1, u1, t2, trailer}));
  EXPECT_EQ(boleto.Cedente.TipoInscricao, TFiscPessoa::pJuridica);
  // No separate code is given in this file's header: the twelve-digit account 000000045678 and its
  // digit 9 are joined into thirteen characters.
  EXPECT_EQ(boleto.Cedente.CodigoCedente, "0000000456789");
  EXPECT_EQ(boleto.DataCreditoLanc, DataBoleto(2024, 5, 3));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  // A receiving bank of 000 is read as the bank's own 399, while blank columns, as in the second
  // title, read as -1.
  EXPECT_EQ(a.Liquidacao.Banco, 399);
  EXPECT_EQ(a.Vencimento, DataBoleto(2024, 3, 15));
  EXPECT_EQ(a.ValorDocumento, 1234500);
  // A reason field goes in as its two characters; a blank one is skipped.
  EXPECT_EQ(a.MotivoRejeicaoComando, (std::vector<std::string>{"03", " 3"}));
  ASSERT_EQ(a.DescricaoMotivoRejeicaoComando.size(), 2u);
  // The text is looked up by number, so 03 and a blank followed by 3 find the same one although
  // they are stored differently.
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando[1], a.DescricaoMotivoRejeicaoComando[0]);
  EXPECT_EQ(a.DataOcorrencia, 0);
  EXPECT_EQ(a.DataCredito, DataBoleto(2024, 3, 18));
  EXPECT_EQ(a.ValorRecebido, 1234500);
  EXPECT_EQ(boleto.ListadeBoletos()[1]->Liquidacao.Banco, -1);
  // Header, batch header and trailer only: an empty list.
  Layout().LerRetorno240({header, lote, trailer});
  EXPECT_TRUE(boleto.ListadeBoletos().empty());
  boleto.CriarTituloNaLista();
  EXPECT_NE(Message([&] { Layout().LerRetorno240({header, lote, t1, u1}); }).find("sem o registro trailer"),
            std::string::npos);
  EXPECT_NE(Message([&] { Layout().LerRetorno240({header, lote}); }).find("sem o registro trailer"), std::string::npos);
  // Both truncated files must be refused before the list is emptied, so the title created above
  // survives.
  EXPECT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_NE(RecusaDeOutroBanco({header, lote, trailer}, "341").find("HSBC"), std::string::npos);
  // Amounts that are no numbers read 0.
  const std::string u2 = CnabLine(240, {{1, "39900013"}, {9, "00004U"}, {78, "000000000005000"}});
  ExpectAmountsThatAreNoNumbersRead0("hsbc-240-valores.ret", header, lote, t1, u2, trailer, &TFiscTitulo::ValorPago,
                                     500000);
}

// Shows how far a refused file gets: header and batch header values reach the component, while the
// assignor's own agency stays 0123.
TEST_F(HSBC, Return240HeaderBeforeTheValidationAndTheSettersOwnError) {
  const std::string header = CnabLine(240, {{1, "39900000"}, {53, "00999"}, {59, "000000045678"}, {71, "9"},
                                            {73, "OUTRA"}, {143, "2"}, {144, "02052024"}, {158, "000011"}});
  const std::string lote = CnabLine(240, {{1, "39900011"}, {18, "2"}, {19, "011222333000181"}, {200, "03052024"}});
  const std::string trailer = CnabLine(240, {{1, "39999999"}});
  // Another agency: the core's validation refuses the file once the
  // header's date and number are the component's.
  EXPECT_NE(Message([&] { Layout().LerRetorno240({header, lote, trailer}); }), "");
  EXPECT_EQ(boleto.NumeroArquivo, 11);
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2024, 5, 2));
  EXPECT_EQ(boleto.DataCreditoLanc, DataBoleto(2024, 5, 3));
  EXPECT_EQ(boleto.Cedente.Agencia, "0123");
  // A registry number the CNPJ/CPF property refuses: the property's own
  // message, without the line's number.
  std::string ruim = lote;
  // Offset 18 is column 19, where the batch header holds fifteen digits: a leading zero and a CNPJ
  // whose check digits do not match.
  ruim.replace(18, 15, "011222333000100");
  boleto.LeCedenteRetorno = true;
  // Set so that the number is judged as a CNPJ, which the expected message depends on.
  boleto.Cedente.TipoInscricao = TFiscPessoa::pJuridica;
  EXPECT_EQ(testing::MessageOf<std::exception>([&] { Layout().LerRetorno240({header, ruim, trailer}); }), "CNPJ inválido.");
}

}  // namespace
}  // namespace quinvo::boleto
