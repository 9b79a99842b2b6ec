/*
 * Checks the layout that writes Cresol titles under bank number 237: digits, barcode and code
 * tables first, then CNAB 400 files written and read. SetUp fills the cedente and Title adds a
 * title to the shared boleto, so a change of agency, convênio, layout or bank type lasts until the
 * test ends. Remittances are checked by position in the lines written, returns through the titles
 * they leave in ListadeBoletos. The last test stands apart and compares reason texts with those of
 * a second layout.
 */
#include "boleto/banks/cresol_scrs.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

class CresolSCRS : public testing::BankTest<TFiscBancoCresolSCRS> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBancoCresolSCRS, EncodeDateTime(2024, 5, 2, 9, 30, 15));
    DefinirConta(c, "1234", "5", "12345", "6");
    c.Convenio = "778899";
  }
  TFiscTitulo& Title(const std::string& nosso) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2024, 5, 10), DataBoleto(2024, 5, 2), 1500000, {.cep = "85800000"});
    t.SetCarteira("9");
    t.SetNossoNumero(nosso);
    return t;
  }
};

TEST_F(CresolSCRS, DigitBarcodeAndTables) {
  TFiscTitulo& t = Title("123");
  // The digit agrees with a modulo 11 sum over carteira and number, weighted 2 to 7 from the right
  // and then again from 2: 3*2 + 2*3 + 1*4 + 9*7 = 79, remainder 2, 11 - 2 = 9. Filling the number
  // to eleven places fixes the weight the carteira gets.
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "09/00000000123-9");
  // In parts: bank 237 and currency 9, check digit 1, 9712 days from 7 October 1997 to the due
  // date, 0000015000 cents. The free field follows: agency 1234, carteira 09, number 00000000123,
  // account 0012345 and a closing 0.
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t), "23791971200000150001234090000000012300123450");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "1234-5/0012345-6");
  boleto.Cedente.SetAgencia("12345");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t).substr(0, 4), "1234") << "a five-digit agency keeps four";
  const struct {
    // Reasons are text and case counts: A4 has an entry, a4 falls to a default. A single digit is
    // filled first, 7 to 07. The default's wording depends on the occurrence, as the S1 rows for
    // toRetornoLiquidado and toRetornoTituloEmSer show.
    T tipo;
    const char* motivo;
    const char* texto;
  } casos[] = {
      {T::toRetornoRegistroRecusado, "A4", "A4-Sacado DDA"},
      {T::toRetornoRegistroRecusado, "a4", "a4 - Outros Motivos"},
      {T::toRetornoRegistroRecusado, "7", "07-Agência/Conta/DV Inválido"},
      {T::toRetornoLiquidado, "S1", "S1 - Outros Motivos"},
      {T::toRetornoTituloEmSer, "S1", "S1 - Motivos não identificados"},
      {T::toRetornoEntradaNegativacaoRejeitada, "S1", "S1 \xE2\x80\x93 Rejeitado pela empresa de negativação parceira."},
      {T::toRetornoEntradaNegativacaoRejeitada, "S2", "S2 - Motivos não identificados"},
      {T::toRetornoVencimentoAlterado, "00", "00-Ocorrência aceita, vencimento alterado"},
  };
  for (const auto& c : casos) EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), c.texto) << c.motivo;
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(24), T::toRetornoRetiradoDeCartorio);
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoRecebimentoInstrucaoSustarProtesto), "46");
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(48), T::toRemessaTransferenciaCarteira);
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(24), T::toRetornoEntradaRejeitaCEPIrregular);
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoRecebimentoInstrucaoSustarProtesto), "20");
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(22), T::toRemessaTransfCessaoCreditoIDProd10);
}

TEST_F(CresolSCRS, Remittance400) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("123");
  a.Mensagem = {"Um", "Dois"};
  a.MultaValorFixo = true;
  a.PercentualMulta = 3;  // a fixed R$ 3.00 on 150.00
  a.EspecieDoc = "DAM";
  TFiscTitulo& b = Title("124");
  b.EspecieDoc = "dm";
  b.PercentualMulta = 2;
  const auto lines = Write("bradesco-cresol-400.rem", 6);
  // Title a has messages and gets a type 2 record after its detail; b has none. So lines[2]
  // belongs to a and lines[3] is b's detail.
  ASSERT_EQ(lines.size(), 5u);
  testing::ExpectRecords(lines, "01219", CresolSCRSRegistro400);
  EXPECT_EQ(At(lines[0], 27, 20), "00000000000000778899");
  EXPECT_EQ(At(lines[0], 47, 33), "           EMPRESA MODELO LTDA237");
  const std::string& d = lines[1];
  EXPECT_EQ(At(d, 22, 16), "009" "01234" "0012345" "6");
  EXPECT_EQ(At(d, 66, 17), "2" "0200" "00000000123" "9");  // 3.00 of 150.00 is 2 %
  EXPECT_EQ(At(d, 148, 2), "28");
  // The message record repeats the company's sixteen characters from position 22 of the detail,
  // then the number and its digit, which ties it to its title.
  EXPECT_EQ(At(lines[2], 367, 28), "009" "01234" "0012345" "6" "00000000123" "9");
  // Lower-case dm is not turned into a numeric code as DAM is; it goes out as text and is raised
  // with the rest of the record.
  EXPECT_EQ(At(lines[3], 148, 2), "DM");
  // Records are upper-cased in their letters a to z: an accented letter
  // stays as keyed; the header names the layout's bank.
  EXPECT_EQ(At(d, 235, 13), "JOSé DA SILVA");
  EXPECT_EQ(At(lines[0], 80, 15), "BRADESCO       ");

  // The bank numbering a title sent without a number, and a fixed fine on a
  // title without value: zeros, no division by zero.
  boleto.ListadeBoletos().clear();
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbBancoEmite;
  TFiscTitulo& z = Title("0");
  z.MultaValorFixo = true;
  z.PercentualMulta = 5;
  z.ValorDocumento = 0;
  boleto.DirArqRemessa = ::testing::TempDir();
  boleto.NomeArqRemessa = "bradesco-cresol-400-banco.rem";
  const auto banco = testing::ReadCnabLines(boleto.GerarRemessa(8));
  ASSERT_EQ(banco.size(), 3u);
  // The digit is a plain 0 and not a computed one: carteira 09 with a zero number would sum to 9*7
  // = 63, remainder 8, digit 3.
  EXPECT_EQ(At(banco[1], 66, 17), "2" "0000" "00000000000" "0");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Message([&] { boleto.GerarRemessa(7); }), "CNAB 240 não implementado para esse Banco!");

  // Cresol's own layout writes the same records under its own number and name.
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoCresol);
  boleto.NomeArqRemessa = "cresol-400.rem";
  EXPECT_EQ(At(testing::ReadCnabLines(boleto.GerarRemessa(9))[0], 77, 18), "133CRESOL         ");
}

TEST_F(CresolSCRS, Return400) {
  boleto.Cedente.SetAgencia("1234");
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000778899"}, {47, "EMPRESA"},
                                            {77, "237"}, {95, "020524"}});
  const std::string d1 = CnabLine(400, {{1, "114"}, {4, "11222333000181"}, {22, "009012340012345"}, {37, "6"},
                                        {71, "00000000123"}, {109, "03"}, {319, "A4  "}});
  // This detail leaves agency and account blank and is still read as a title.
  const std::string d2 = CnabLine(400, {{1, "114"}, {22, "009"}, {71, "00000000124"}, {109, "06"}, {319, "00"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("bradesco-cresol-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.MotivoRejeicaoComando, std::vector<std::string>{"A4"});
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"A4-Sacado DDA"});
  EXPECT_EQ(a.Carteira, "09");
  EXPECT_EQ(boleto.ListadeBoletos()[1]->DescricaoMotivoRejeicaoComando,
            std::vector<std::string>{"00-Ocorrência aceita, liquidação normal"});
  EXPECT_EQ(RecusaDeOutroBanco({header, d1, trailer}, "133"),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do Bradesco");
  boleto.Cedente.Convenio = "1";
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }), "Código da Empresa do arquivo inválido");
  // The agreement is compared zero-filled 20: a longer one by its first 20.
  boleto.Cedente.Convenio = "000000000000007788991";
  // The value has 21 characters; without its last 1 it equals the header's fourteen zeros and
  // 778899.
  EXPECT_NO_THROW(Layout().LerRetorno400({header, d1, trailer}));
}

// The first reason of a detail: a "00" gives "Sem Motivo" unless the
// occurrence always carries its reason; two blanks are a reason like any
// other. The four after it count only when they carry one. An amount that
// is not a number reads 0.
TEST_F(CresolSCRS, Return400FirstReasonAndAmountsThatAreNoNumbers) {
  boleto.Cedente.SetAgencia("1234");
  struct Caso {
    const char* ocorrencia;
    const char* motivos;  // positions 319-328
    std::vector<std::string> codigos, textos;
  };
  // The ten places hold five reasons of two. In the second row the first pair, blank, is kept, the
  // second is skipped and A4 is added. In the third row occurrence 02 gives 00 its own text, and
  // the later 00 is dropped.
  const Caso casos[] = {
      {"03", "00        ", {"00"}, {"Sem Motivo"}},
      {"03", "    A4    ", {"  ", "A4"}, {"   - Outros Motivos", "A4-Sacado DDA"}},
      {"02", "00  00    ", {"00"}, {"00-Ocorrência aceita, entrada confirmada"}},
      {"06", "  01      ", {"  ", "01"}, {"   - Outros Motivos", "01-Por Saldo"}},
  };
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000778899"}, {77, "237"}});
  std::vector<std::string> d;
  for (const Caso& c : casos)
    d.push_back(CnabLine(400, {{1, "114"}, {22, "009012340012345"}, {37, "6"}, {71, "00000000123"},
                               {109, c.ocorrencia}, {254, "ABCDEFGHIJKLM"}, {319, c.motivos}}));
  Read("bradesco-cresol-400-motivos.ret", SequencedCnabFile({header, d[0], d[1], d[2], d[3], CnabLine(400, {{1, "9"}})}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), std::size(casos));
  for (size_t i = 0; i < std::size(casos); ++i) {
    const TFiscTitulo& t = *boleto.ListadeBoletos()[i];
    EXPECT_EQ(t.MotivoRejeicaoComando, casos[i].codigos) << i;
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, casos[i].textos) << i;
    EXPECT_EQ(t.ValorRecebido, 0) << i;
  }
}

// Under a refused write-off the Cresol layout words its reasons as the
// Sicoob-account layout does: one bank's table read through two layouts.
TEST(CresolSCRSReasons, WriteOffRefusalsReadAsTheSicoobLayout) {
  // A plain TEST runs no fixture SetUp, so the banks are installed here before either boleto
  // chooses one.
  InstalarBancos();
  TFiscBoleto cresol, sicoob;
  cresol.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoCresolSCRS);
  sicoob.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBradescoSICOOB);
  for (const int codigo : {4, 7, 8, 10, 15, 40, 42, 60, 77, 85}) {
    // This layout takes the reason as text, so 4 is passed as 04; the other takes the number
    // itself.
    const std::string texto =
        cresol.Banco().BancoClass().CodMotivoRejeicaoToDescricao(T::toRetornoBaixaRejeitada, text::PadLeft(std::to_string(codigo), 2, '0'));
    EXPECT_EQ(texto, sicoob.Banco().BancoClass().CodMotivoRejeicaoToDescricao(T::toRetornoBaixaRejeitada, codigo)) << codigo;
    // Two layouts that both fell back to this default would compare equal, so the default is ruled
    // out separately.
    EXPECT_FALSE(texto.ends_with("Outros Motivos")) << codigo;
  }
}

}  // namespace
}  // namespace quinvo::boleto
