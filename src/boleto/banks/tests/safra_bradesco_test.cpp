/*
 * Checks the layout for Safra accounts that are billed through Bradesco: barcode and check digit
 * follow Bradesco's form, while return files are recognised by Safra's bank code. The fixture sets
 * the account and company code, Title adds a title, and the tests write CNAB 400 files or read
 * ones built by column. The last test has no fixture and compares the refusal texts of two banks
 * side by side. Amounts carry four decimals, so 1500000 is 150,00.
 */
#include "boleto/banks/safra_bradesco.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

class SafraBradesco : public testing::BankTest<TFiscBancoSafraBradesco> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobSafraBradesco, EncodeDateTime(2024, 5, 2, 9, 30, 15));
    DefinirConta(c, "1234", "5", "12345", "6");
    // This code, not the account, identifies the company in the files: it stands zero-filled to 14
    // digits at column 27 of the remittance header, and the return header is checked against it.
    c.CodigoCedente = "98765";
  }
  TFiscTitulo& Title(const std::string& nosso, TFiscMoeda valor = 1500000) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2024, 5, 10), DataBoleto(2024, 5, 2), valor, {.cep = "01001-000"});
    t.SetCarteira("9");
    t.SetNossoNumero(nosso);
    return t;
  }
};

TEST_F(SafraBradesco, DigitAndBarcode) {
  TFiscTitulo& t = Title("123");
  // Modulo 11 with weights 2 to 7 repeating from the right over carteira 09, year 24 and the
  // nine-digit number: 6 + 6 + 4 + 20 + 12 + 63 = 111, remainder 1. That remainder would need the
  // digit 10, which is written P.
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "P");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "09/24 000000123-P");
  // Read in pieces: bank 237, currency 9, check digit 2, due-date factor 9712, 0000015000 cents,
  // then agency 1234, carteira 09, 24 with the number, account 0012345 and a closing 0.
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t), "23792971200000150001234092400000012300123450");
  t.Vencimento = 0;
  // A title without a due date takes a factor of zeros instead of failing.
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(5, 4), "0000");
  t.Carteira = "0";
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }).find("Carteira"), std::string::npos);
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 100), "100 - Outros Motivos");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 115),
            "115-Especie Doc Invalido Para Modal/Ramo de Atividade (Reservador Cto)");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoOutrasOcorrencias), "02-Entrada Confirmada");
  // Code 16 means a registration here, while Safra's own layout gives it another meaning, so the
  // two tables cannot be shared.
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(16), T::toRemessaRegistrar);
}

TEST_F(SafraBradesco, Remittance400) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("1", 1000000);
  // With instruction 10 the record carries the days from due date to protest date: 10 to 15 May
  // gives the 05 checked at column 106.
  a.Instrucao2 = "10";
  a.DataProtesto = DataBoleto(2024, 5, 15);
  a.ValorAbatimento = 123400;
  Title("2", 2505000).CaracTitulo = TFiscCaracTitulo::tcVinculada;  // the title's own, not the company's
  // "10" only as it stands counts the protest days.
  TFiscTitulo& c = Title("3", 100);
  c.Instrucao2 = "10 ";
  c.DataProtesto = DataBoleto(2024, 5, 15);
  const auto lines = Write("bradesco-safra-400.rem", 12);
  ASSERT_EQ(lines.size(), 5u);
  const char kinds[] = {'0', '1', '1', '1', '9'};
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto faults = ConferirRegistroCNAB(lines[i], 400, SafraBradescoRegistro400(kinds[i]));
    EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
    // Each line ends with the three-digit file number and a six-digit line number that starts at 1
    // with the header.
    EXPECT_EQ(At(lines[i], 392, 9), "012" + text::PadLeft(std::to_string(i + 1), 6, '0'));
  }
  EXPECT_EQ(At(lines[0], 27, 14), "00000000098765");
  EXPECT_EQ(At(lines[1], 106, 5), "05" "1" "01");
  EXPECT_EQ(At(lines[1], 216, 3), "123");
  EXPECT_EQ(At(lines[2], 108, 1), "2");
  // The trailing blank in "10 " makes it a different instruction, so no days are counted although
  // the protest date is set.
  EXPECT_EQ(At(lines[3], 106, 2), "00");
  // Upper-cased in the letters a to z only: the payer's accented letter as
  // keyed.
  EXPECT_EQ(At(lines[1], 235, 13), "JOSé DA SILVA");
  // Three titles and their sum in cents: 100,00 + 250,50 + 0,01 = 350,51.
  EXPECT_EQ(At(lines[4], 369, 23), "00000003" "000000000035051");
  // A second file counts from its own header; a number over 999 is refused.
  boleto.DirArqRemessa = ::testing::TempDir();
  boleto.NomeArqRemessa = "bradesco-safra-400-b.rem";
  // The same three titles are written again, so a count carried over from the first file would
  // show here as 6.
  EXPECT_EQ(At(testing::ReadCnabLines(boleto.GerarRemessa(13))[4], 369, 8), "00000003");
  EXPECT_NE(Message([&] { boleto.GerarRemessa(1234); }).find("1234"), std::string::npos);
}

// A line break typed inside a payer's name starts a new line of the file,
// and the records after it are numbered by the lines before them.
TEST_F(SafraBradesco, ALineBreakInsideARecordStartsANewLine) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  Title("1").Sacado.NomeSacado = "JOSE\r\nDA SILVA";
  Title("2");
  const auto lines = Write("bradesco-safra-400-quebra.rem", 12);
  // Header, two titles and trailer would be four lines; the break inside the name adds the fifth.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].substr(lines[1].size() - 4), "JOSE");
  EXPECT_EQ(lines[2].substr(0, 8), "DA SILVA");
  EXPECT_EQ(At(lines[3], 395, 6), "000004");
  EXPECT_EQ(At(lines[4], 395, 6), "000005");
}

TEST_F(SafraBradesco, Return400) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000098765"}, {47, "EMPRESA"},
                                            {77, "422"}, {95, "020524"}, {392, "012"}});
  const std::string d1 = CnabLine(400, {{1, "102"}, {4, "11222333000181"}, {63, "000000123"}, {105, "028"},
                                        {108, "903"}, {147, "100524"}, {153, "0000000015000"}});
  // A reason of 000 means no reason and must leave the list empty. In 906 the 9 is the carteira
  // and 06 the liquidation.
  const std::string d2 = CnabLine(400, {{1, "102"}, {63, "000000124"}, {105, "000"}, {108, "906"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  boleto.Cedente.Agencia = "0000";
  boleto.Cedente.Conta = "0000000";
  boleto.LeCedenteRetorno = true;
  Read("bradesco-safra-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->MotivoRejeicaoComando, std::vector<std::string>{"028"});
  EXPECT_EQ(boleto.ListadeBoletos()[0]->DescricaoMotivoRejeicaoComando,
            std::vector<std::string>{"028-Nosso Numero Nao Numerico ou Zerado"});
  EXPECT_TRUE(boleto.ListadeBoletos()[1]->MotivoRejeicaoComando.empty());
  EXPECT_EQ(boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  boleto.LeCedenteRetorno = false;
  // Bradesco's 237 is the foreign code here even though the barcode begins with it: a return must
  // carry Safra's 422.
  EXPECT_EQ(RecusaDeOutroBanco({header, d1, trailer}, "237"),
            boleto.NomeArqRetorno + " não é um arquivo de retorno do Banco Safra");
  // An amount that is no number reads 0 and the reading goes on.
  boleto.LeCedenteRetorno = true;
  std::string ruim = d1;
  // The comma makes the whole field unreadable: the result is 0, not 150.
  ruim.replace(152, 13, "00000000150,0");
  Read("bradesco-safra-400-valor.ret", SequencedCnabFile({header, ruim, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  // The company code is compared while this flag is off; the reads above ran with it on.
  boleto.LeCedenteRetorno = false;
  boleto.Cedente.CodigoCedente = "1";
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }), "Código da Empresa do arquivo inválido.");
}

// The refusal reasons come from Safra: every code Safra's own layout words,
// the Bradesco layout for Safra accounts words too.
TEST(SafraBradescoReasons, WordsEveryReasonSafraWords) {
  // There is no fixture here, so the banks are installed before one is selected.
  InstalarBancos();
  TFiscBoleto safra, sb;
  safra.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoSafra);
  sb.Banco().SetTipoCobranca(TFiscTipoCobranca::cobSafraBradesco);
  int comuns = 0;
  for (int codigo = 1; codigo <= 99; ++codigo) {
    // Safra is asked with the refusal type because it answers a liquidation with an empty text,
    // which would pass this filter and count as a worded reason.
    if (safra.Banco().BancoClass().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, codigo).ends_with("Outros Motivos"))
      continue;
    ++comuns;
    const std::string texto = sb.Banco().BancoClass().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, codigo);
    EXPECT_FALSE(texto.ends_with("Outros Motivos")) << codigo;
    EXPECT_TRUE(texto.starts_with(text::PadLeft(std::to_string(codigo), 3, '0') + "-")) << texto;
  }
  // Guards the loop: if Safra's texts all fell back to the general one, the checks above would
  // never run.
  EXPECT_GT(comuns, 40);
}

}  // namespace
}  // namespace quinvo::boleto
