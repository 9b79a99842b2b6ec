/*
 * Checks what a bank layout inherits from the base class when it overrides little or nothing:
 * barcode and typed line, check digits, CNAB codes, dates and the extra message record. Each test
 * builds its own boleto, takes the layout through its bank and adds a title with
 * CriarTituloNaLista. That title is then changed step by step, so within a test the order of the
 * assignments matters, as later expectations rest on fields set earlier. Two small derived layouts
 * replace the default one where a test needs a set free field or a set remittance command.
 */
#include <gtest/gtest.h>

#include "boleto/testing/message.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "boleto/core/boleto.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

// Turns a raised EFiscBoleto into its text so that refusals can be compared as strings; a call
// that raises nothing gives an empty one.
std::string Message(const std::function<void()>& f) { return testing::MessageOf<EFiscBoleto>(f); }

// A layout whose free field is a fixed text (25 zeros by default).
class FreeFieldLayout : public TFiscBancoClass {
 public:
  // The free text is taken at whatever length it has, which lets a test build a barcode that is
  // too long. Numero 999 supplies the first three digits of the code.
  FreeFieldLayout(TFiscBanco* owner, std::string free) : TFiscBancoClass(owner), free_(std::move(free)) {
    Numero = 999;
  }
  std::string DefineCampoLivreCodigoBarras(const TFiscTitulo&) override { return free_; }

 private:
  std::string free_;
};

// The factor counts days from 1000 on 3 July 2000 and has four digits. 21 February 2025 is 8999
// days later and reaches 9999, so the next day starts again at 1000. A day before the start gives
// 999, padded to "0999", and an unset date (0) gives "0000".
TEST(LayoutBase, DueDateFactor) {
  TFiscBoleto boleto;
  TFiscBancoClass& layout = boleto.Banco().BancoClass();
  struct Case {
    int y, m, d;
    const char* factor;
  } cases[] = {{2000, 7, 3, "1000"}, {2025, 2, 21, "9999"}, {2025, 2, 22, "1000"}, {2025, 2, 23, "1001"},
               {2000, 7, 2, "0999"}};
  for (const Case& c : cases) EXPECT_EQ(layout.CalcularFatorVencimento(DataBoleto(c.y, c.m, c.d)), c.factor);
  EXPECT_EQ(layout.CalcularFatorVencimento(0), "0000");
}

TEST(LayoutBase, BarcodeAndTypedLine) {
  TFiscBoleto boleto;
  // With 25 free digits the code comes to 4 + 1 + 4 + 10 + 25 = 44 characters, the length
  // MontarCodigoBarras insists on.
  boleto.Banco().DefinirBancoClass(std::make_unique<FreeFieldLayout>(&boleto.Banco(), std::string(25, '0')));
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.NumeroDocumento = "NF-77";
  t.Vencimento = DataBoleto(2025, 2, 23);
  t.ValorDocumento = 12345600;  // R$ 1.234,56
  const std::string code = boleto.Banco().MontarCodigoBarras(t);
  ASSERT_EQ(code.size(), 44u);
  // Bank 999 followed by a fixed 9. Position 4 is left out here because it holds the general
  // digit, which is checked on its own below.
  EXPECT_EQ(code.substr(0, 4), "9999");
  EXPECT_EQ(code.substr(5, 4), "1001");
  // Amounts are kept with four decimals, while the barcode carries cents in ten digits: 12345600
  // becomes 123456 and is padded on the left.
  EXPECT_EQ(code.substr(9, 10), "0000123456");
  // The general digit checks the other 43.
  EXPECT_EQ(code.substr(4, 1), boleto.Banco().BancoClass().CalcularDigitoCodigoBarras(code.substr(0, 4) + code.substr(5)));

  const std::string line = boleto.Banco().MontarLinhaDigitavel(code, &t);
  // 47 digits, 3 dots and 4 blanks make 54. The groups have 11, 12, 12, 1 and 14 characters with a
  // blank between them, which fixes the separator positions checked next.
  ASSERT_EQ(line.size(), 54u);
  for (size_t dot : {5u, 17u, 30u}) EXPECT_EQ(line[dot], '.') << dot;
  for (size_t blank : {11u, 24u, 37u, 39u}) EXPECT_EQ(line[blank], ' ') << blank;
  // The general digit stands alone between two blanks, and the last group is the factor and the
  // amount copied straight from the barcode.
  EXPECT_EQ(line.substr(38, 1), code.substr(4, 1));
  EXPECT_EQ(line.substr(40), code.substr(5, 14));
  EXPECT_EQ(boleto.Banco().ConverterCodigoBarrasITF25ParaLinhaDigitavel(code), text::OnlyDigits(line));
}

TEST(LayoutBase, GeneralDigitOfRemainderZeroOrOneIsOne) {
  TFiscBoleto boleto;
  TFiscBancoClass& layout = boleto.Banco().BancoClass();
  // 11 - 0 would be 11, which does not fit in one digit, so 1 is used in its place.
  EXPECT_EQ(layout.CalcularDigitoCodigoBarras(std::string(43, '0')), "1");  // remainder 0
  // "1" followed by zeros at the weight-6 place: 6 mod 11 -> 11-6 = 5.
  EXPECT_EQ(layout.CalcularDigitoCodigoBarras(std::string(38, '0') + "10000"), "5");
}

TEST(LayoutBase, WrongLengthsRaiseNamingTheTitle) {
  TFiscBoleto boleto;  // the base: empty free field, so a 19-digit code
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.NumeroDocumento = "123";
  t.Vencimento = DataBoleto(2025, 3, 1);
  // Without a free field just bank, currency digit, general digit, factor and amount remain: 3 + 1
  // + 1 + 4 + 10 = 19.
  EXPECT_EQ(Message([&] { boleto.Banco().MontarCodigoBarras(t); }),
            "Título 123: código de barras com 19 caracteres, esperados 44 dígitos");
  EXPECT_NE(Message([&] { boleto.Banco().MontarLinhaDigitavel(std::string(43, '1'), &t); }).find("Título 123"),
            std::string::npos);
  // The length is right at 44, so it is the letter that has to be refused.
  EXPECT_NE(Message([&] { boleto.Banco().MontarLinhaDigitavel(std::string(43, '1') + "x", &t); }), "");

  // One free digit too many: 19 + 26 = 45.
  boleto.Banco().DefinirBancoClass(std::make_unique<FreeFieldLayout>(&boleto.Banco(), std::string(26, '0')));
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }).find("45 caracteres"), std::string::npos);
}

// The check digit runs over the wallet followed by the number, with weights rising from 2 at the
// right, and is 11 minus the remainder by 11.
TEST(LayoutBase, CheckDigitAndSpecies) {
  TFiscBoleto boleto;
  TFiscBancoClass& layout = boleto.Banco().BancoClass();
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.Carteira = "1";
  t.NossoNumero = "23";  // "123": 3*2 + 2*3 + 1*4 = 16, r 5 -> 6
  EXPECT_EQ(layout.CalcularDigitoVerificador(t), "6");
  t.NossoNumero = "0";  // "10": 0*2 + 1*3 = 3 -> 8
  EXPECT_EQ(layout.CalcularDigitoVerificador(t), "8");

  // The species is matched without regard to case, and LayoutRemessa picks the table. A species
  // the table lacks becomes "99" in CNAB 240 but passes through unchanged in CNAB 400, as CPR
  // shows: it has a code in the first and none in the second.
  struct Case {
    const char* especie;
    const char* c240;
    const char* c400;
  } cases[] = {{"dm", "02", "01"}, {"XYZ", "99", "XYZ"}, {"NP", "12", "02"}, {"CPR", "25", "CPR"}, {"OU", "99", "99"}};
  for (const Case& c : cases) {
    t.EspecieDoc = c.especie;
    boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
    EXPECT_EQ(layout.DefineEspecieDoc(t), c.c240) << c.especie;
    boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
    EXPECT_EQ(layout.DefineEspecieDoc(t), c.c400) << c.especie;
  }
}

// The codes and dates the remittance records take from the base.
TEST(LayoutBase, RemittanceCodesAndDates) {
  TFiscBoleto boleto;
  TFiscBancoClass& layout = boleto.Banco().BancoClass();
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.Vencimento = DataBoleto(2025, 3, 31);

  const std::pair<TFiscPessoa, const char*> avalistas[] = {
      {TFiscPessoa::pFisica, "1"}, {TFiscPessoa::pJuridica, "2"}, {TFiscPessoa::pOutras, "9"}, {TFiscPessoa::pNenhum, "0"}};
  for (const auto& [pessoa, codigo] : avalistas) {
    t.Sacado.SacadoAvalista.Pessoa = pessoa;
    EXPECT_EQ(layout.DefineTipoSacadoAvalista(t), codigo);
  }
  const std::pair<TFiscCaracTitulo, const char*> caracs[] = {
      {TFiscCaracTitulo::tcSimples, "1"},    {TFiscCaracTitulo::tcVinculada, "2"}, {TFiscCaracTitulo::tcCaucionada, "3"},
      {TFiscCaracTitulo::tcDescontada, "4"}, {TFiscCaracTitulo::tcVendor, "5"}};
  for (const auto& [carac, codigo] : caracs) {
    t.CaracTitulo = carac;
    EXPECT_EQ(layout.DefineCaracTitulo(t), codigo);
  }
  t.CarteiraEnvio = TFiscCarteiraEnvio::tceCedente;
  EXPECT_EQ(layout.DefineTipoDistribuicao(t), "2");
  t.CarteiraEnvio = TFiscCarteiraEnvio::tceBanco;
  EXPECT_EQ(layout.DefineTipoDistribuicao(t), "1");
  t.Aceite = TFiscAceiteTitulo::atSim;
  EXPECT_EQ(layout.DefineAceiteRemessa(t), "A");
  t.Aceite = TFiscAceiteTitulo::atNao;
  EXPECT_EQ(layout.DefineAceiteRemessa(t), "N");

  // Interest: no amount gives "3" and no date; a monthly rate "2", a daily
  // amount "1"; the title's own code wins.
  EXPECT_EQ(layout.DefineCodigoMoraJuros(t), "3");
  // The date alone is not enough: while the interest amount is unset the field stays zeros, as
  // wide as the requested format.
  t.DataMoraJuros = DataBoleto(2025, 4, 1);
  EXPECT_EQ(layout.DefineDataMoraJuros(t, "ddmmyyyy"), "00000000");
  t.ValorMoraJuros = 1.5;
  t.CodigoMoraJuros = TFiscCodigoJuros::cjTaxaMensal;
  EXPECT_EQ(layout.DefineCodigoMoraJuros(t), "2");
  t.CodigoMoraJuros = TFiscCodigoJuros::cjValorDia;
  EXPECT_EQ(layout.DefineCodigoMoraJuros(t), "1");
  // The remittance code set here overrides the one derived from CodigoMoraJuros, which is still
  // cjValorDia and would give "1".
  t.CodigoMora = "B";
  EXPECT_EQ(layout.DefineCodigoMoraJuros(t), "B");
  EXPECT_EQ(layout.DefineDataMoraJuros(t, "ddmmyy"), "010425");

  // Fine: zeros without a rate; the day after the due date without a date.
  t.DataMulta = 0;
  EXPECT_EQ(layout.DefineDataMulta(t, "ddmmyyyy"), "00000000");
  t.PercentualMulta = 2;
  // 31 March plus one day, so the month rolls over as well.
  EXPECT_EQ(layout.DefineDataMulta(t, "ddmmyyyy"), "01042025");
  t.DataMulta = DataBoleto(2025, 4, 5);
  EXPECT_EQ(layout.DefineDataMulta(t, "ddmmyy"), "050425");
}

// A layout whose remittance command for every occurrence is its own.
class CommandLayout : public TFiscBancoClass {
 public:
  CommandLayout(TFiscBanco* owner, std::string command) : TFiscBancoClass(owner), command_(std::move(command)) {}
  // Ignores the occurrence, so the command the base's instruction area sees depends on the
  // constructor argument alone.
  std::string TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia) override { return command_; }

 private:
  std::string command_;
};

TEST(LayoutBase, InstructionAreaTakesTheLayoutsOwnCommand) {
  TFiscBoleto boleto;
  TFiscBancoClass& base = boleto.Banco().BancoClass();
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.Vencimento = DataBoleto(2025, 3, 10);
  t.Instrucao1 = "9";
  t.Instrucao2 = " 4 ";
  EXPECT_EQ(base.TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo), "01");
  // With no dates in play the area is the two instructions, each trimmed and padded to two digits:
  // "9" and " 4 " give "09" and "04".
  EXPECT_EQ(base.DefineInstrucoesProtestoBaixa(t), "0904");
  t.DataBaixa = t.Vencimento + 30;
  // A write-off date after the due date gives the second instruction, "04", followed by the days
  // between them, 30.
  EXPECT_EQ(base.DefineInstrucoesProtestoBaixa(t), "0430");
  t.DataBaixa = t.Vencimento;  // not later than the due date
  EXPECT_EQ(base.DefineInstrucoesProtestoBaixa(t), "0904");
  t.DataProtesto = t.Vencimento + 5;
  // A protest date uses the first instruction and its own count of days; when that instruction is
  // empty, "06" takes its place.
  EXPECT_EQ(base.DefineInstrucoesProtestoBaixa(t), "0905");
  t.Instrucao1 = "";
  EXPECT_EQ(base.DefineInstrucoesProtestoBaixa(t), "0605");
  t.DataProtesto = t.Vencimento + 120;  // a count above 99 keeps its first two digits
  EXPECT_EQ(base.DefineInstrucoesProtestoBaixa(t), "0612");

  // A bank whose command for the title is "31" gets "9999" from the base's
  // area; the protest date still comes first.
  boleto.Banco().DefinirBancoClass(std::make_unique<CommandLayout>(&boleto.Banco(), "31"));
  // The layout is fetched again because base refers to the one just replaced. The title keeps its
  // dates and instructions across the change.
  TFiscBancoClass& banco = boleto.Banco().BancoClass();
  EXPECT_EQ(banco.DefineInstrucoesProtestoBaixa(t), "0612");
  t.DataProtesto = 0;
  t.DataBaixa = t.Vencimento + 30;
  // The same write-off date gave "0430" under the base command, so "31" outranks it.
  EXPECT_EQ(banco.DefineInstrucoesProtestoBaixa(t), "9999");
}

TEST(LayoutBase, NossoNumeroAndMessageRecord) {
  TFiscBoleto boleto;
  TFiscBancoClass& layout = boleto.Banco().BancoClass();
  boleto.Cedente.Agencia = "0123-4";
  boleto.Cedente.Conta = "98.765";
  boleto.Cedente.ContaDigito = "X";
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.Carteira = "1";
  t.NossoNumero = "23";
  std::string nosso, digito;
  layout.DefineNossoNumeroEDigito(t, nosso, digito);
  EXPECT_EQ(nosso + "/" + digito, "23/6");
  t.NossoNumero.clear();
  layout.DefineNossoNumeroEDigito(t, nosso, digito);
  // An empty number is not padded and its digit is "0", with no calculation over the wallet alone.
  EXPECT_EQ(nosso + "/" + digito, "/0");
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbBancoEmite;
  layout.TamanhoMaximoNossoNum = 11;
  t.NossoNumero = "23";
  layout.DefineNossoNumeroEDigito(t, nosso, digito);
  // When the bank issues the slip the title's own "23" is ignored and zeros fill
  // TamanhoMaximoNossoNum. The setting is put back below because the message record needs the real
  // number.
  EXPECT_EQ(nosso + "/" + digito, "00000000000/0");
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbCliEmite;

  t.Mensagem = {"only the first line"};
  EXPECT_EQ(layout.MontaInstrucoesCNAB400(t, 3), "") << "one line gives no record";
  t.Mensagem = {"first", "Atenção: não receber após o vencimento", std::string(90, 'b')};
  const std::string r = layout.MontaInstrucoesCNAB400(t, 3);
  ASSERT_EQ(r.size(), 400u);
  EXPECT_EQ(r.substr(0, 1), "2");
  EXPECT_EQ(r.substr(1, 80), text::PadRight("Atencao: nao receber apos o vencimento", 80));
  EXPECT_EQ(r.substr(81, 80), std::string(80, 'b')) << "cut to 80";
  EXPECT_EQ(r.substr(161, 160), std::string(160, ' ')) << "lines 4 and 5 absent";
  EXPECT_EQ(r.substr(321, 38), std::string(38, '0'));
  EXPECT_EQ(r.substr(359, 7), std::string(7, ' '));
  EXPECT_EQ(r.substr(366, 3), "001");
  EXPECT_EQ(r.substr(369, 5), "01234");
  EXPECT_EQ(r.substr(374, 7), "0098765");
  EXPECT_EQ(r.substr(381, 1), "X");
  // The number padded to 11 digits, then its check digit 6.
  EXPECT_EQ(r.substr(382, 12), "000000000236");
  // The record's sequence is one above the count passed in: 3 gives 4.
  EXPECT_EQ(r.substr(394, 6), "000004");
}

TEST(LayoutBase, InterestAndFineFigures) {
  TFiscBoleto boleto;
  TFiscBancoClass& layout = boleto.Banco().BancoClass();
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.ValorDocumento = 12345600;  // R$ 1.234,56
  t.ValorMoraJuros = 2;
  // The figure 2 is either returned as it stands or read as a percentage of the document: 2% of
  // 1234.56 is 24.6912, rounded to 24.69. The daily value shows that CodigoMora decides between
  // them, as "1" converts while "2" and "B" do not.
  struct Case {
    TFiscCodigoJuros codigo;
    const char* mora;
    double juros;
  } cases[] = {{TFiscCodigoJuros::cjTaxaMensal, "", 2},    {TFiscCodigoJuros::cjValorMensal, "", 2},
               {TFiscCodigoJuros::cjValorDia, "2", 2},     {TFiscCodigoJuros::cjValorDia, "B", 2},
               {TFiscCodigoJuros::cjValorDia, "1", 24.69}, {TFiscCodigoJuros::cjTaxaDiaria, "", 24.69}};
  for (const Case& c : cases) {
    t.CodigoMoraJuros = c.codigo;
    t.CodigoMora = c.mora;
    EXPECT_DOUBLE_EQ(layout.CalcularPadraoJuros(t), c.juros) << c.mora;
  }
  t.PercentualMulta = 2.5;
  EXPECT_DOUBLE_EQ(layout.CalcularPadraoMulta(t), 2.5);
  t.MultaValorFixo = true;
  // A fixed fine comes back multiplied by 100 and does not depend on the document amount.
  EXPECT_DOUBLE_EQ(layout.CalcularPadraoMulta(t), 250);
  EXPECT_EQ(layout.CompOcorrenciaOutrosDadosToDescricao(TFiscComplementoOcorrenciaOutrosDados::TCompDesconto), "");
  EXPECT_EQ(layout.CompOcorrenciaOutrosDadosToCodigo(TFiscComplementoOcorrenciaOutrosDados::TCompDesconto), "");
}

}  // namespace
}  // namespace quinvo::boleto
