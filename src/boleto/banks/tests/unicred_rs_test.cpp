/*
 * Pins the Unicred RS slip rules to fixed expected values: check digit and barcode, code tables,
 * and the CNAB 400 and 240 files written and read. SetUp gives each test a fresh assignor and a
 * fixed date, and Title adds a slip to it. Remittance tests fill titles, choose LayoutRemessa,
 * write the file and compare fields at character positions counted from 1. Return tests go the
 * other way: they build raw lines, have them read and inspect the titles left in boleto. The code
 * tables and the writer depend on the current LayoutRemessa, so it must be set before them.
 */
#include "boleto/banks/tests/bank_fixture.h"
#include "boleto/banks/unicred_rs.h"
#include "boleto/core/cnab_generic.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

// Modulo 11 with weights 2..7 from the right, worked out apart.
std::string Digit(const std::string& doc) {
  int s = 0, w = 2;
  // The weight goes 2, 3, 4, 5, 6, 7 and back to 2, starting at the last digit. For "090000000123"
  // the sum is 3*2 + 2*3 + 1*4 + 9*6 = 70.
  for (auto it = doc.rbegin(); it != doc.rend(); ++it, w = w == 7 ? 2 : w + 1) s += (*it - '0') * w;
  const int r = s % 11;
  // Remainders 0 and 1 would give 11 and 10, which don't fit one digit, so both become "0". The
  // sum 70 leaves 4, hence "7".
  return r < 2 ? "0" : std::to_string(11 - r);
}

class UnicredRS : public testing::BankTest<TFiscBancoUnicredRS> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobUnicredRS, EncodeDateTime(2025, 3, 14, 9, 30, 15));
    // These values reappear, zero-filled to various widths, in the expected records below:
    // changing one means recomputing the barcode, the header and the detail strings.
    DefinirConta(c, "101", "0", "1234567", "8");
    c.CodigoCedente = "12345";
    c.Convenio = "777";
    numeroRemessa = 5;
  }
  TFiscTitulo& Title(const std::string& nosso, const std::string& carteira = "9") {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2025, 4, 10), DataBoleto(2025, 3, 14), 1500000,
                                testing::NaRuaA("99999-999", "Porto Alegre", "RS", "Centro"));
    // The setters normalize what is keyed: "9" is held as "009" and "123" as "0000000123". Tests
    // that compare stored values expect the padded form.
    t.SetCarteira(carteira);
    t.SetNossoNumero(nosso);
    return t;
  }
};

TEST_F(UnicredRS, DigitFreeFieldAndPrintedFields) {
  TFiscTitulo& t = Title("123");
  EXPECT_EQ(t.Carteira, "009");
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "7");
  // The printed form uses the last two digits of the stored "009", and the same "09" leads the
  // digits that go into the check digit.
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "09/0000000123-7");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(barras.substr(0, 4), "0919");
  // The free field fills the 25 places after the first 19: agency in 4, account 1234567 with its
  // digit 8 in 10, the number in 10, and the check digit.
  EXPECT_EQ(barras.substr(19), "0101" "0012345678" "0000000123" "7");  // account and digit: last 10
  EXPECT_EQ(Layout().GetLocalPagamento(), "Pagar preferencialmente nas agencias do UNICRED");
  bool zero = false, um = false, dez = false;
  // Compares the layout with Digit until remainders 0, 1 and 10 have all come up. These are the
  // edges of the rule: 0 and 1 are folded to "0", while 10 gives "1".
  for (int n = 1; n < 300 && !(zero && um && dez); ++n) {
    t.SetNossoNumero(std::to_string(n));
    const std::string doc = "09" + t.NossoNumero;
    EXPECT_EQ(Layout().CalcularDigitoVerificador(t), Digit(doc)) << n;
    // The sum is repeated here because Digit returns only the final digit, where remainders 0 and
    // 1 look the same.
    int s = 0, w = 2;
    for (auto it = doc.rbegin(); it != doc.rend(); ++it, w = w == 7 ? 2 : w + 1) s += (*it - '0') * w;
    zero |= s % 11 == 0;
    um |= s % 11 == 1;
    dez |= s % 11 == 10;
  }
  // Without this check the loop could run out at 299 with an edge case never tried, and the test
  // would still pass.
  EXPECT_TRUE(zero && um && dez);
}

TEST_F(UnicredRS, CodeTables) {
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(9), T::toRetornoBaixadoViaArquivo);
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(99), T::toRetornoOutrasOcorrencias);
  // The description lookup answers with the text of code 02 for this catch-all kind and, on the
  // next line, for a remittance kind too.
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoOutrasOcorrencias), "02-Entrada Confirmada");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRemessaBaixar), "02-Entrada Confirmada");
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoLiquidado), "06");
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(68), T::toRemessaAcertarRateioCredito);
  // Each row gives layout, occurrence, reason code and exact text. The layout matters: reason 5 of
  // a settled title is empty in CNAB 240 but "05 - Outros Motivos" in CNAB 400. The bytes E2 80 93
  // are a UTF-8 en dash, and the escape ends properly because the "V" after it is no hex digit.
  const testing::Motivo casos[] = {
      {TFiscLayoutRemessa::c240, T::toRetornoRegistroRecusado, 1, "01 - Código do Banco Inválido"},
      {TFiscLayoutRemessa::c240, T::toRetornoRegistroRecusado, 27, "27\xE2\x80\x93Valor de juros inválido"},
      {TFiscLayoutRemessa::c240, T::toRetornoRegistroRecusado, 8, "08-Nosso Número Inválido"},
      {TFiscLayoutRemessa::c240, T::toRetornoRegistroRecusado, 2, "02 - Outros Motivos"},
      {TFiscLayoutRemessa::c240, T::toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
      {TFiscLayoutRemessa::c240, T::toRetornoLiquidado, 5, ""},
      {TFiscLayoutRemessa::c400, T::toRetornoLiquidado, 5, "05 - Outros Motivos"},
      {TFiscLayoutRemessa::c400, T::toRetornoLiquidado, 15, "15-Titulo pago com cheque"},
      {TFiscLayoutRemessa::c400, T::toRetornoBaixaRejeitada, 77,
       "70-Transferencia para desconto nao permitido para a carteira"},
      {TFiscLayoutRemessa::c400, T::toRetornoBaixaRejeitada, 8, "08-Nosso Numero Invalido"},
      {TFiscLayoutRemessa::c400, T::toRetornoRegistroRecusado, 44, "44-Agencia cedente nao prevista"},
      {TFiscLayoutRemessa::c400, T::toRetornoInstrucaoRejeitada, 31,
       "31-Concessão de desconto - Já existe desconto anterior"},
      {TFiscLayoutRemessa::c400, T::toRetornoDesagendamentoDebitoAutomatico, 0, "00 - Outros Motivos"},
  };
  testing::ExpectMotivos(boleto, casos);
  // The table above mixes both layouts, so the layout is set explicitly before each lookup: the
  // same occurrence is "22" in CNAB 240 and "01" in CNAB 400.
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().TipoOcorrenciaToCodRemessa(T::toRemessaAlterarControleParticipante), "22");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(Layout().TipoOcorrenciaToCodRemessa(T::toRemessaAlterarControleParticipante), "01");
  EXPECT_EQ(Layout().TipoOcorrenciaToCodRemessa(T::toRemessaCancelarInstrucaoProtestoBaixa), "18");
}

TEST_F(UnicredRS, Remittance400) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("1");
  // Three messages make the title take a second record, of type 2. Title b below has a single
  // message and gets none, which is why the file has five lines.
  a.Mensagem = {"Primeira linha", "Segunda linha", "Terceira"};
  a.DataProtesto = a.Vencimento + 5;
  TFiscTitulo& b = Title("2", "19");
  // Five days before 10/04/2025 is 05/04/2025, expected as "050425" in the second detail. Title a
  // has no discount date and shows zeros there.
  b.DataDesconto = b.Vencimento - 5;
  b.OcorrenciaOriginal.Tipo = T::toRemessaOutrasOcorrencias;
  b.Mensagem = {"Só uma"};
  const auto lines = Write("unicred-rs-400.rem");
  // Must stop the test on a mismatch: kinds has exactly five entries and is indexed by line number
  // below.
  ASSERT_EQ(lines.size(), 5u);
  const char kinds[] = {'0', '1', '2', '1', '9'};
  for (size_t i = 0; i < lines.size(); ++i) {
    // The explicit spans give the header and trailer tables one common type with the function's
    // result, which the conditional expression requires.
    const auto tabela = kinds[i] == '0' ? std::span<const TFiscCampoCNAB>(kHeader400)
                        : kinds[i] == '9' ? std::span<const TFiscCampoCNAB>(kTrailler400)
                                          : UnicredRSRegistro400(kinds[i]);
    const auto faults = ConferirRegistroCNAB(lines[i], 400, tabela);
    EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
    // Positions 395 to 400 number the lines from 1 across all record types, so the message record
    // takes a number as well.
    EXPECT_EQ(At(lines[i], 395, 6), text::PadLeft(std::to_string(i + 1), 6, '0'));
  }
  EXPECT_EQ(At(lines[0], 27, 20), "00000000000000012345");
  EXPECT_EQ(At(lines[0], 77, 18), "091UNICRED        ");
  EXPECT_EQ(At(lines[0], 108, 10), "1130000005");
  const std::string& d = lines[1];
  // In order: agency in 5 with its digit, account in 12 with its digit, a fixed "0", the carteira
  // in 3, then agency, account and digit again, packed into 13.
  EXPECT_EQ(At(d, 2, 36), "00101" "0" "000001234567" "8" "0" "009" "0010112345678");
  // The number 1 with its check digit: 1*2 + 9*6 = 56, which leaves 1 modulo 11, so the digit is
  // "0".
  EXPECT_EQ(At(d, 68, 15), "000000000000010");
  // Code 06 followed by the 05 days between due date and protest date. Without a protest date, as
  // in title b, the field is "9999".
  EXPECT_EQ(At(d, 157, 4), "0605");
  EXPECT_EQ(At(d, 174, 6), "000000");
  EXPECT_EQ(At(d, 193, 11), "0000000001" "0");
  EXPECT_EQ(At(d, 327, 8), "99999-99");
  const std::string& m = lines[2];
  // The record starts with the second message, upper-cased and filled to 80 characters.
  EXPECT_EQ(At(m, 2, 80), text::PadRight("SEGUNDA LINHA", 80));
  // The message record ends with the carteira, account and number of its title, up to position
  // 394, just before the line number.
  EXPECT_EQ(At(m, 367, 28), "009" "00101" "1234567" "8" "000000000010");
  const std::string& d2 = lines[3];
  EXPECT_EQ(At(d2, 109, 2), "31");
  EXPECT_EQ(At(d2, 157, 4), "9999");
  EXPECT_EQ(At(d2, 174, 6), "050425");

  // An eight-digit account is refused with a message rather than cut to the seven digits the
  // records hold.
  boleto.Cedente.SetConta("12345678");
  EXPECT_NE(Message([&] { boleto.GerarRemessa(1); }).find("7 dígitos"), std::string::npos);
}

TEST_F(UnicredRS, RemittanceTextsKeepTheirAccents) {
  // CNAB 400: the detail upper-cased in the letters a to z; CNAB 240: the
  // segments' texts as keyed. Accents go only with the remittance's option.
  TFiscTitulo& t = Title("1");
  t.SeuNumero = "ped-7";
  t.NumeroDocumento = "nf-9";
  t.Sacado.NomeSacado = "José Conceição";
  t.Sacado.Cidade = "Viamão";
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  const auto d = Write("unicred-rs-400-texts.rem")[1];
  EXPECT_EQ(At(d, 38, 5), "PED-7");
  EXPECT_EQ(At(d, 111, 10), "NF-9      ");
  // Widths count characters, not bytes: the name has 14 characters but 17 bytes in UTF-8, and
  // still takes exactly 26 blanks to reach 40.
  EXPECT_EQ(At(d, 235, 40), "JOSé CONCEIçãO" + std::string(26, ' '));
  EXPECT_EQ(At(d, 335, 20), "VIAMãO" + std::string(14, ' '));
  // The accented letters make the line longer than 400 bytes, so its size() would not be a valid
  // length check here.
  EXPECT_EQ(text::Utf8Length(d), 400u);
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  const auto lines = Write("unicred-rs-240-texts.rem");
  EXPECT_EQ(At(lines[2], 63, 15), "nf-9           ");
  EXPECT_EQ(At(lines[2], 196, 5), "ped-7");
  EXPECT_EQ(At(lines[3], 34, 40), "José Conceição" + std::string(26, ' '));
  EXPECT_EQ(At(lines[3], 137, 15), "Viamão         ");
  // With the option on, the accents go but the case stays as keyed, since this is still the CNAB
  // 240 layout.
  boleto.RemoveAcentosArqRemessa = true;
  EXPECT_EQ(At(Write("unicred-rs-240-plain.rem")[3], 34, 14), "Jose Conceicao");
}

TEST_F(UnicredRS, Return400) {
  // The agency must match the "1234" in the first detail, or the read is refused as the last check
  // of this test shows.
  boleto.Cedente.SetAgencia("1234");
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000012345"},
                                            {47, "EMPRESA MODELO"}, {77, "091UNICRED"}, {95, "150325"},
                                            {109, "00042"}});
  const std::string d1 = CnabLine(400, {{1, "102"}, {4, "11222333000181"}, {22, "009"}, {26, "1234"},
                                        {30, "000001234567"}, {42, "8"}, {71, "0000000123"}, {109, "06"},
                                        {111, "170325"}, {147, "100425"}, {153, "0000000015000"},
                                        {254, "0000000015000"}, {319, "15"}});
  // The reason field is read in pairs, so "0877" becomes "08" and "77". The next line leaves it
  // blank, which is reported as the single reason "00".
  const std::string d2 = CnabLine(400, {{1, "102"}, {71, "0000000124"}, {109, "27"}, {319, "0877"}});
  const std::string d3 = CnabLine(400, {{1, "102"}, {71, "0000000125"}, {109, "03"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("unicred-rs-400.ret", SequencedCnabFile({header, d1, d2, d3, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 3u);
  // The reasons of a CNAB 400 return have no texts here, the reader's own
  // "Sem Motivo" aside.
  EXPECT_EQ(boleto.ListadeBoletos()[0]->DescricaoMotivoRejeicaoComando, std::vector<std::string>{""});
  // Descriptions run parallel to the reason codes: two codes give two entries, even when both are
  // empty.
  EXPECT_EQ(boleto.ListadeBoletos()[1]->DescricaoMotivoRejeicaoComando, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(boleto.ListadeBoletos()[2]->MotivoRejeicaoComando, std::vector<std::string>{"00"});
  EXPECT_EQ(boleto.ListadeBoletos()[2]->DescricaoMotivoRejeicaoComando, std::vector<std::string>{"Sem Motivo"});
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(a.NossoNumero, "0000000123");
  EXPECT_EQ(a.Carteira, "009");
  // Amounts are held with four decimals and the file carries two: 15000 in the file is 150.00 and
  // reads as 1500000.
  EXPECT_EQ(a.ValorRecebido, 1500000);
  EXPECT_EQ(boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo, T::toRetornoBaixaRejeitada);
  EXPECT_EQ(boleto.ListadeBoletos()[1]->MotivoRejeicaoComando, (std::vector<std::string>{"08", "77"}));

  EXPECT_EQ(RecusaDeOutroBanco({header, d1, trailer}, "136"),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do UNICRED");
  boleto.Cedente.CodigoCedente = "999";
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }), "Código da Empresa do arquivo inválido");
  // CodigoCedente is still the wrong "999" here, yet the account message appears: agency and
  // account are compared before the company code.
  boleto.Cedente.SetConta("7654321");
  EXPECT_NE(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }).find("do arquivo não correspondem"),
            std::string::npos);
}

TEST_F(UnicredRS, Remittance240) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& a = Title("1");
  a.PercentualMulta = 2;
  a.CodigoMulta = TFiscCodigoMulta::cmValorFixo;
  a.ValorMoraJuros = 1.25;
  // Days alone give no protest instruction: without a protest date the P segment carries "300".
  // Title b has both, plus business days, and carries "205".
  a.DiasDeProtesto = 5;
  TFiscTitulo& b = Title("2");
  b.DataProtesto = b.Vencimento + 5;
  b.DiasDeProtesto = 5;
  b.TipoDiasProtesto = TFiscTipoDiasIntrucao::diUteis;
  const auto lines = Write("unicred-rs-240.rem");
  // File and batch headers, segments P, Q and R for the first title, P and Q for the second, then
  // two trailers. Only the first title has a fine, and so an R segment.
  ASSERT_EQ(lines.size(), 2u + 5 + 2);
  std::string letras;
  for (const std::string& l : lines) {
    EXPECT_EQ(l.substr(0, 3), "091");
    // Only type 3 records have a segment letter, at index 13. The headers are checked separately
    // after the loop.
    if (l[7] != '3') continue;
    letras += l.substr(13, 1) + l.substr(8, 5);
    const auto faults = ConferirRegistroCNAB(l, 240, UnicredRSRegistro240(l[13]));
    EXPECT_TRUE(faults.empty()) << l.substr(8, 6) << ": " << (faults.empty() ? "" : faults[0]);
  }
  EXPECT_TRUE(ConferirRegistroCNAB(lines[0], 240, kHeaderArquivo240).empty());
  EXPECT_TRUE(ConferirRegistroCNAB(lines[1], 240, kHeaderLote240).empty());
  EXPECT_EQ(letras, "P00001Q00002R00003P00004Q00005");
  EXPECT_EQ(At(lines[0], 59, 14), "00000000012345");
  EXPECT_EQ(At(lines[1], 60, 14), "00000000012345");
  const std::string& p = lines[2];
  EXPECT_EQ(At(p, 38, 11), "00000000010");
  EXPECT_EQ(At(p, 57, 2), "09") << "the stored 009 keeps its last two digits";
  EXPECT_EQ(At(p, 118, 24), "5" "        " "000000000000125");  // exempt code, amount kept
  EXPECT_EQ(At(p, 221, 3), "300") << "days without a protest date";
  // The fine of 2 percent on 150.00 is written as the fixed amount 3.00: code "1", a blank date
  // and 300 cents.
  EXPECT_EQ(At(lines[4], 66, 24), "1        000000000000300");
  EXPECT_EQ(At(lines[5], 221, 3), "205");
  EXPECT_EQ(At(lines[7], 18, 6), "000008");
  EXPECT_EQ(At(lines[8], 24, 6), "000010");
}

// The payer's and the guarantor's CNPJ may carry letters.
TEST_F(UnicredRS, AlphanumericPayerCnpj) {
  TFiscTitulo& a = Title("1");
  a.Sacado.Pessoa = TFiscPessoa::pJuridica;
  // One CNPJ is keyed with punctuation and the other bare in lower case; both must end up as the
  // same 14 upper-case characters, letters kept. CNAB 240 adds a leading zero to fill 15 places.
  a.Sacado.CNPJCPF = "12.ABC.345/01DE-35";
  a.Sacado.SacadoAvalista.Pessoa = TFiscPessoa::pJuridica;
  a.Sacado.SacadoAvalista.CNPJCPF = "12abc34501de35";
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  auto l = Write("unicred-rs-240-alfa.rem");
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(At(l[3], 19, 15), "012ABC34501DE35");
  EXPECT_EQ(At(l[3], 155, 15), "012ABC34501DE35");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  l = Write("unicred-rs-400-alfa.rem");
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(At(l[1], 221, 14), "12ABC34501DE35");
}

TEST_F(UnicredRS, Return240) {
  const std::string header = CnabLine(240, {{1, "09100000"}, {18, "2"}, {19, "11222333000181"},
                                            {143, "2"}, {144, "15032025"}, {158, "000042"}});
  const std::string lote = CnabLine(240, {{1, "09100011T"}});
  // The T segment opens the title and the U segment after it adds the amount received. Its reasons
  // "0108  " give two entries, as the blank pair is dropped.
  const std::string t1 = CnabLine(240, {{1, "09100013"}, {14, "T"}, {16, "03"}, {39, "009"}, {46, "0000000123"},
                                        {58, "1"}, {74, "10042025"}, {82, "000000000015000"}, {214, "0108  "}});
  const std::string u1 = CnabLine(240, {{1, "09100013"}, {14, "U"}, {78, "000000000014750"}});
  const std::string trailer = CnabLine(240, {{1, "09199999"}});
  Read("unicred-rs-240.ret", CnabFile({header, lote, t1, u1, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoRegistroRecusado);
  EXPECT_EQ(a.NossoNumero, "0000000123");
  // Comes from the U segment, 147.50, and not from the 150.00 face value in the T segment.
  EXPECT_EQ(a.ValorRecebido, 1475000);
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando,
            (std::vector<std::string>{"01 - Código do Banco Inválido", "08-Nosso Número Inválido"}));
  // The CNPJ in the file header no longer matches the assignor's, so the read is refused.
  boleto.Cedente.SetCNPJCPF("11.444.777/0001-61");
  EXPECT_NE(Message([&] { Layout().LerRetorno240({header, lote, t1, trailer}); }).find("não corresponde"),
            std::string::npos);
}

}  // namespace
}  // namespace quinvo::boleto
