/*
 * Pins the Uniprime slip rules: numbering with its "P" check digit, code tables that differ by
 * layout, the CNAB 400 remittance and the returns of both layouts. SetUp prepares the assignor and
 * a fixed date, and Title adds slips whose numbers are padded to 11 digits. Return lines are built
 * by hand, read once as a file, and then partly altered and passed straight to the layout's reader
 * to reach its error cases. Those later reads reuse the same boleto, so settings changed along the
 * way remain in force to the end of the test.
 */
#include "boleto/banks/tests/bank_fixture.h"
#include "boleto/banks/uniprime.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

class Uniprime : public testing::BankTest<TFiscBancoUniprime> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobUniprime, EncodeDateTime(2024, 5, 2, 9, 30, 15));
    DefinirConta(c, "123", "4", "98765", "1");
    c.CodigoCedente = "4455";
  }
  TFiscTitulo& Title(const std::string& nosso, TFiscMoeda valor = 1500000) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2024, 5, 10), DataBoleto(2024, 5, 2), valor,
                                testing::NaRuaA("80000-000", "Curitiba", "PR", "Centro"));
    t.NumeroDocumento = "NF" + nosso;
    t.SetCarteira("9");
    t.SetNossoNumero(nosso);
    t.EspecieDoc = "DM";
    return t;
  }
};

TEST_F(Uniprime, NumberingAndBarcode) {
  TFiscTitulo& t = Title("123");
  // The check digit is modulo 11 with weights 2 to 7 from the right over "09" and the 11 digits:
  // 3*2 + 2*3 + 1*4 + 9*7 = 79, which leaves 2, and 11 - 2 = 9.
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "09/00000000123-9");
  // Number 2 sums to 67 and leaves 1. The result would be 10, which is written as the letter "P",
  // so the digit can't be treated as a number. Number 7 sums to 77, leaves 0 and gives "0".
  EXPECT_EQ(Layout().CalcularDigitoVerificador(Title("2")), "P");
  EXPECT_EQ(Layout().CalcularDigitoVerificador(Title("7")), "0");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "0123-4/0098765-1");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(barras.substr(0, 4), "0999");
  // The 25 places hold agency in 4, carteira in 2, number in 11, account in 7 and a closing "0".
  // Neither the account digit nor the check digit takes part.
  EXPECT_EQ(barras.substr(19), "0123" "09" "00000000123" "0098765" "0");
  // Assigning the field directly skips the padding done by SetNossoNumero. A number of the wrong
  // width must raise an error instead of giving a short barcode.
  t.NossoNumero = "123";
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }).find("Nosso Número \"123\""), std::string::npos);
}

TEST_F(Uniprime, CodeTablesByLayout) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(26), T::toRetornoComandoRecusado);
  // Code 27 means changed data in CNAB 240 but a rejected write-off in CNAB 400, as checked below,
  // so a return must be read under its own layout.
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(27), T::toRetornoRecebimentoInstrucaoAlterarDados);
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(48), T::toRemessaTransferenciaCarteira);
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRemessaTransferenciaCarteira), "48");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(32), T::toRetornoComandoRecusado);
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(27), T::toRetornoBaixaRejeitada);
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(99), T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(18), T::toRemessaCancelarInstrucaoProtestoBaixa);
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(10), T::toRemessaRegistrar);
  // Fallback texts show the code in at least two digits, so 5 becomes "05".
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 5), "05 - Outros Motivos");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoTituloEmSer, 7), "07 - Outros Motivos");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoDebitoTarifas, 110), "110-Tarifa reg/pagto Uniprime");
}

TEST_F(Uniprime, Remittance400WithMessageLine) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("123");
  a.DataProtesto = a.Vencimento + 5;
  a.EspecieDoc = "Outros";
  // A single message fits in the detail record. Only title b, with three, needs a type 2 record,
  // which gives the sequence 0, 1, 1, 2, 1, 9 checked below.
  a.Mensagem = {"Só uma linha"};
  TFiscTitulo& b = Title("124");
  b.Mensagem = {"primeira", "segunda", "terceira"};
  b.EspecieDoc = "DMI";
  b.PercentualMulta = 2;
  TFiscTitulo& c = Title("0");
  c.OcorrenciaOriginal.Tipo = T::toRemessaOutrasOcorrencias;
  // Set after the titles are made but before writing, so it applies to the whole file.
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbBancoEmite;
  const auto lines = Write("uniprime-400.rem", 12);
  ASSERT_EQ(lines.size(), 6u);
  testing::ExpectRecords(lines, "011219", UniprimeRegistro400);
  EXPECT_EQ(At(lines[0], 27, 20), "00000000000000004455");
  // Bank code, name in 15 places, the date fixed in SetUp, eight blanks, "MX" and the remittance
  // number 12 in seven digits.
  EXPECT_EQ(At(lines[0], 77, 41), "099" + text::PadRight("UNIPRIME", 15) + "020524" + std::string(8, ' ') + "MX" "0000012");
  EXPECT_EQ(At(lines[1], 21, 17), "0" "009" "00123" "0098765" "1");
  // The kind of document is translated to what the bank takes: "Outros" goes as "99", and "DMI" in
  // the next title goes as "DM".
  EXPECT_EQ(At(lines[1], 148, 2), "99");
  // Code 06 and the five days from due date to protest date; a title without a protest date has
  // "9999" here.
  EXPECT_EQ(At(lines[1], 157, 4), "0605");
  EXPECT_EQ(At(lines[1], 335, 60), text::FitRight("Só UMA LINHA", 60)) << "a to z upper-cased, accents kept";
  // The CEP keyed "80000-000" goes as its eight digits: as held it would
  // lose its last digit to the hyphen ("80000-00", another CEP).
  EXPECT_EQ(At(lines[1], 327, 8), "80000000");
  // "2" marks a fine, followed by the percentage with two decimals: 2 percent is "0200".
  EXPECT_EQ(At(lines[2], 66, 5), "2" "0200");
  EXPECT_EQ(At(lines[2], 148, 2), "DM");
  // The message record carries the second and third messages in fields of 80 characters; the two
  // fields after them stay blank.
  EXPECT_EQ(At(lines[3], 2, 160), text::PadRight("SEGUNDA", 80) + text::PadRight("TERCEIRA", 80));
  EXPECT_EQ(At(lines[3], 162, 160), std::string(160, ' '));
  EXPECT_EQ(At(lines[3], 367, 28), "009" "00123" "0098765" "1" "00000000124" + Layout().CalcularDigitoVerificador(b));
  // For number 0, with the bank issuing the slip, the check digit is zero too. Computed by the
  // usual rule it would be 3, as 9*7 = 63 leaves 8.
  EXPECT_EQ(At(lines[4], 71, 12), "000000000000");
  EXPECT_EQ(At(lines[4], 157, 4), "9999");
  // The account digit has one place in the record, so two characters are refused before anything
  // could shift the fields after it.
  boleto.Cedente.ContaDigito = "12";
  boleto.DirArqRemessa = ::testing::TempDir();
  EXPECT_NE(Message([&] { boleto.GerarRemessa(13); }).find("Dígito da Conta"), std::string::npos);
}

TEST_F(Uniprime, Return400) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000004455"},
                                            {47, "EMPRESA"}, {77, "099"}, {95, "020524"}, {109, "00012"}});
  // For occurrence 19 the reason comes from the letter at position 295; the "99" at position 319
  // is not reported.
  const std::string d1 = CnabLine(400, {{1, "102"}, {4, "11222333000181"}, {22, "009"}, {26, "0123"},
                                        {30, "0098765"}, {37, "1"}, {71, "00000000123"}, {109, "19"},
                                        {153, "0000000015000"}, {295, "A"}, {319, "99"}});
  // Five "00" pairs yield one reason only. The amount with letters is there to show that amounts
  // are read leniently, unlike reason codes.
  const std::string d2 = CnabLine(400, {{1, "102"}, {22, "009"}, {71, "00000000124"}, {109, "06"},
                                        {254, "00000000ABCDE"}, {319, "0000000000"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("uniprime-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.MotivoRejeicaoComando, std::vector<std::string>{"A"});
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"A - Aceito"});
  EXPECT_EQ(a.Carteira, "09");
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"00-Titulo pago com dinheiro"});
  EXPECT_EQ(b.ValorRecebido, 0) << "an amount that is no number reads 0";
  // Each reason code is taken strictly: blanks are no number.
  std::string branco = d2;
  // Index 320 is position 321, the second reason pair; the first pair stays a valid "00".
  branco.replace(320, 2, "  ");
  EXPECT_EQ(PlainMessage([&] { Layout().LerRetorno400({header, d1, branco, trailer}); }),
            "É necessário informar um número inteiro");
  // Two, not four: the read replaces the earlier titles, and the one whose reason failed is
  // already in the list with its occurrence set.
  EXPECT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  boleto.Cedente.CodigoCedente = "1";
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }), "Código da Empresa do arquivo inválido");
  std::string ruim = d2;
  // Index 108 is position 109, where the occurrence code starts.
  ruim.replace(108, 2, "X6");
  // Takes the assignor from the file, so the wrong CodigoCedente "1" no longer stops the read and
  // the bad occurrence code is reached.
  boleto.LeCedenteRetorno = true;
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, d1, ruim, trailer}); }),
            "'X6' não é um valor inteiro válido");
  EXPECT_EQ(boleto.ListadeBoletos().size(), 2u);  // the title of the failing line stays
}

TEST_F(Uniprime, Return240TwoSegmentsTInARow) {
  const std::string header = CnabLine(240, {{1, "09900000"}, {18, "2"}, {19, "11222333000181"},
                                            {33, "CONV123"}, {73, "EMPRESA 240"}, {143, "2"}, {144, "02052024"},
                                            {158, "000003"}});
  const std::string lote = CnabLine(240, {{1, "09900011"}});
  // This T segment has no U segment after it. Its zero due date must read as 0, and its blank
  // reasons as an empty list.
  const std::string t1 = CnabLine(240, {{1, "09900013"}, {9, "00001T"}, {16, "02"}, {38, "00000000123"},
                                        {58, "9"}, {74, "00000000"}, {82, "000000000015000"}});
  const std::string t2 = CnabLine(240, {{1, "09900013"}, {9, "00002T"}, {16, "06"}, {38, "00000000124"},
                                        {58, "9"}, {74, "10052024"}, {214, "  03"}});
  const std::string u2 = CnabLine(240, {{1, "09900013"}, {9, "00003U"}, {78, "000000000015000"},
                                        {146, "13052024"}});
  const std::string trailer = CnabLine(240, {{1, "09999999"}});
  // The U segment belongs to the latest T segment, so amount and credit date must land on the
  // second title and leave the first at 0.
  Read("uniprime-240.ret", CnabFile({header, lote, t1, t2, u2, trailer}));
  EXPECT_EQ(boleto.NumeroArquivo, 3);
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.Vencimento, 0);
  EXPECT_TRUE(a.MotivoRejeicaoComando.empty());
  EXPECT_EQ(a.ValorRecebido, 0);
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.ValorRecebido, 1500000);
  EXPECT_EQ(b.DataCredito, DataBoleto(2024, 5, 13));
  // The leading blank pair in "  03" is skipped, and does not end the search for reasons.
  EXPECT_EQ(b.MotivoRejeicaoComando, std::vector<std::string>{"03"});
  // The bank's width is kept: a later title still takes its 11 digits and
  // its slip can be printed (at 10 the barcode, 2 + 11 digits, could not).
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 11);
  TFiscTitulo& depois = Title("12345678901");
  EXPECT_EQ(depois.NossoNumero, "12345678901");
  EXPECT_EQ(Title("123").NossoNumero, "00000000123");
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(depois).size(), 44u);
  // An amount that is no number reads 0.
  std::string letras = u2;
  // Index 77 is position 78, the start of the amount. The credit date later in the same line must
  // still be read.
  letras.replace(77, 15, "ABCDEFGHIJKLMNO");
  Layout().LerRetorno240({header, lote, t2, letras, trailer});
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->DataCredito, DataBoleto(2024, 5, 13));
  boleto.Cedente.SetCNPJCPF("11.444.777/0001-61");
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({header, lote, t1, trailer}); }), "CNPJ\\CPF do arquivo inválido");
}

// Every key the bank lists under a kind of occurrence has a text of its
// own; only an unlisted key falls to "Outros Motivos".
TEST_F(Uniprime, EveryListedReasonHasItsText) {
  std::vector<int> tarifas = {2, 3, 4, 5, 6, 8, 110};
  // The range 12 to 107 has no gaps; with the seven single keys above, 7 remains unlisted and
  // serves as the counterexample below.
  for (int k = 12; k <= 107; ++k) tarifas.push_back(k);
  const struct {
    T tipo;
    std::vector<int> chaves;
    // A key known to be absent from the list, which proves that the fallback text still exists and
    // that the check on listed keys can fail.
    int fora;
  } listas[] = {
      {T::toRetornoAlteracaoOutrosDadosRejeitada,
       {1, 4, 5, 8, 15, 16, 17, 18, 24, 26, 27, 28, 29, 30, 31, 32, 33, 34, 38, 39, 40, 42, 46, 48, 53, 54, 57, 58, 60,
        79, 80, 85, 88, 91},
       2},
      {T::toRetornoComandoRecusado,
       {1, 2, 4, 5, 7, 8, 10, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29, 30, 31, 33, 34, 36, 38, 39, 40, 41, 42, 45, 46, 47,
        48, 50, 53, 60, 85, 86, 94},
       3},
      {T::toRetornoRegistroConfirmado,
       {0, 1, 4, 15, 17, 21, 24, 38, 39, 43, 45, 46, 47, 48, 50, 53, 54, 67, 68, 69, 70, 71, 72, 73, 75, 86, 89, 90},
       76},
      {T::toRetornoRegistroRecusado,
       {2, 3, 4, 5, 7, 8, 9, 10, 13, 16, 18, 20, 21, 22, 24, 28, 38, 44, 45, 46, 47, 48, 50, 63, 65, 66, 68, 69, 70, 71,
        72, 73, 74, 75},
       6},
      {T::toRetornoDebitoTarifas, tarifas, 7},
  };
  // The fallback is recognized by its ending, " - Outros Motivos" with blanks around the hyphen,
  // so the number in front needn't be known.
  for (const auto& l : listas) {
    for (const int k : l.chaves)
      EXPECT_FALSE(Layout().CodMotivoRejeicaoToDescricao(l.tipo, k).ends_with(" - Outros Motivos"))
          << TipoOcorrenciaNome(l.tipo) << " " << k;
    EXPECT_TRUE(Layout().CodMotivoRejeicaoToDescricao(l.tipo, l.fora).ends_with(" - Outros Motivos"))
        << TipoOcorrenciaNome(l.tipo) << " " << l.fora;
  }
  // The unprefixed part of the refused entries keeps the bank's style.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 13),
            "Idetificacao da emissao do boleto invalida");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 3), "03-Codigo da ocorrencia invalida");
}

}  // namespace
}  // namespace quinvo::boleto
