// The set-up of the slip component from an account's settings and the
// rules of title filling: mapping tables, the nosso número range, the
// instruction lines and the daily interest.
#include <gtest/gtest.h>

#include "boleto/banks/banks.h"
#include "finance/billing/slip_setup.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::billing {
namespace {

using boleto::TFiscTipoCobranca;

// Each call returns a fresh account by value, so a test can change fields such as DiasProtesto or
// CPF_CNPJ without touching another test's data. Only the bank and the layout vary through the
// parameters.
ContaBoleto Conta(const std::string& banco, const std::string& layout = "240") {
  ContaBoleto c;
  c.NumBanco = banco;
  c.Layout = layout;
  c.Agencia = "3069";
  c.ContaCorrente = "12345";
  c.Cedente = "EMPRESA MODELO LTDA";
  c.CPF_CNPJ = "12.345.678/0001-95";
  return c;
}

TEST(SlipSetup, BankTypeByTheServiceAndByTheBatchForm) {
  boleto::InstalarBancos();
  // Each row gives the bank type expected from both forms for one account. In "001-9" the suffix
  // makes the service form end at cobNenhum, while the batch form still reaches Banco do Brasil.
  // For "999" the service form again gives cobNenhum and the batch form leaves the type as it was.
  struct Caso {
    const char* banco;
    const char* layout;
    TFiscTipoCobranca servico, lote;
  } casos[] = {
      {"001-9", "240", TFiscTipoCobranca::cobNenhum, TFiscTipoCobranca::cobBancoDoBrasil},
      {"001", "240", TFiscTipoCobranca::cobBancoDoBrasil, TFiscTipoCobranca::cobBancoDoBrasil},
      {"756", "400", TFiscTipoCobranca::cobBancoob, TFiscTipoCobranca::cobBancoob},
      {"104", "sigcb", TFiscTipoCobranca::cobCaixaEconomica, TFiscTipoCobranca::cobSantander},  // batch keeps the type
      {"104", "SICOB", TFiscTipoCobranca::cobCaixaSicob, TFiscTipoCobranca::cobCaixaSicob},
      {"999", "240", TFiscTipoCobranca::cobNenhum, TFiscTipoCobranca::cobSantander},
  };
  for (const Caso& c : casos) {
    boleto::TFiscBoleto servico, lote;
    // Both slips start at cobSantander, a type that no row's bank number maps to. A final
    // cobSantander therefore means the call left the type alone, and cobNenhum means it was
    // actively cleared; without this start the two outcomes could not be told apart.
    servico.Banco().SetTipoCobranca(TFiscTipoCobranca::cobSantander);
    lote.Banco().SetTipoCobranca(TFiscTipoCobranca::cobSantander);
    ConfigurarBancoCedente(servico, Conta(c.banco, c.layout), "", FormaConfiguracao::Servico);
    ConfigurarBancoCedente(lote, Conta(c.banco, c.layout), "", FormaConfiguracao::Lote);
    EXPECT_EQ(servico.Banco().TipoCobranca(), c.servico) << c.banco << " " << c.layout;
    EXPECT_EQ(lote.Banco().TipoCobranca(), c.lote) << c.banco << " " << c.layout;
  }
  // The batch form accepts "001-9", but "BB-1" has no number before the dash, so it raises
  // ConversionError instead of keeping the earlier type.
  boleto::TFiscBoleto b;
  EXPECT_THROW(ConfigurarBancoCedente(b, Conta("BB-1"), "", FormaConfiguracao::Lote), ConversionError);
}

TEST(SlipSetup, RemittanceLayoutAndTheSettingsTexts) {
  boleto::TFiscBoleto b;
  b.LayoutRemessa = boleto::TFiscLayoutRemessa::c240;
  ConfigurarLayoutRemessa(b, Conta("756", "CNAB400"));  // unknown: unchanged
  EXPECT_EQ(b.LayoutRemessa, boleto::TFiscLayoutRemessa::c240);
  // An empty layout is not treated like an unknown one: it moves the slip from c240 to c400.
  ConfigurarLayoutRemessa(b, Conta("756", ""));
  EXPECT_EQ(b.LayoutRemessa, boleto::TFiscLayoutRemessa::c400);
  // The settings texts match exactly, case and accents included. A characteristic that matches
  // nothing gives no value, whereas the acceptance text falls back to atNao, so "Sim" counts as a
  // no.
  EXPECT_EQ(CaracTituloDoTexto("Direta Especial"), boleto::TFiscCaracTitulo::tcDiretaEspecial);
  EXPECT_FALSE(CaracTituloDoTexto("direta"));
  EXPECT_EQ(CodigoMoraJurosDoTexto("Taxa Diária"), boleto::TFiscCodigoJuros::cjTaxaDiaria);
  EXPECT_EQ(PessoaAvalistaDoTexto("Jurídica"), boleto::TFiscPessoa::pJuridica);
  EXPECT_EQ(AceiteDoTexto("SIM"), boleto::TFiscAceiteTitulo::atSim);
  EXPECT_EQ(AceiteDoTexto("Sim"), boleto::TFiscAceiteTitulo::atNao);
}

TEST(SlipSetup, NossoNumeroRangeAndItsRestart) {
  EXPECT_EQ(PrepararNossoNumeroLote("995", "1000", 5).proximo, 1);  // 5 >= 5: restart
  EXPECT_TRUE(PrepararNossoNumeroLote("995", "1000", 5).reiniciado);
  // Four numbers from 995 stay below the limit of 1000, so the batch starts at the stored number;
  // a fifth would make the distance to the limit equal to the count.
  EXPECT_EQ(PrepararNossoNumeroLote("995", "1000", 4).proximo, 995);
  EXPECT_THROW(PrepararNossoNumeroLote("99x", "1000", 1), ConversionError);
  // A single slip restarts at 1 already at 999, one short of the limit, but the range is reported
  // as exhausted only when the stored number reaches 1000 itself.
  const auto a = PrepararNossoNumeroAvulso("999", "1000");
  EXPECT_EQ(a.proximo, 1);
  EXPECT_FALSE(a.esgotado);
  const auto b = PrepararNossoNumeroAvulso("1000", "1000");
  EXPECT_TRUE(b.reiniciado);
  EXPECT_TRUE(b.esgotado);
  // With "S" the number is 1234 followed by 2, and the 7 is ignored; with "N" it is the 7 alone.
  // Any other flag, such as "X", gives no number.
  EXPECT_EQ(NossoNumeroLote("S", 7, 1234, 2), "12342");
  EXPECT_EQ(NossoNumeroLote("N", 7, 1234, 2), "7");
  EXPECT_FALSE(NossoNumeroLote("X", 7, 1234, 2));
}

TEST(SlipSetup, InstructionLinesAndInterest) {
  // The limit counts pieces before blanks are dropped: the first five are A, B, an empty one, C
  // and D, which leaves four lines. A limit of 0 takes every piece.
  EXPECT_EQ(LinhasInstrucoes("A;B;;C;D;E;F", 5), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(LinhasInstrucoes("A;B;;C;D;E;F", 0), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
  EXPECT_TRUE(LinhasInstrucoes("", 5).empty());
  // 2% of 150 is 3.00 a month, and over 30 days that is 0.10 a day.
  EXPECT_DOUBLE_EQ(JurosPorDia(2, 150, 2, true), 0.10);
  // A rate as small as 0,001 counts as no rate, just like an empty text. Callers must test the
  // result before reading it.
  EXPECT_FALSE(TaxaMensal("0,001"));
  EXPECT_FALSE(TaxaMensal(""));
  EXPECT_DOUBLE_EQ(*TaxaMensal("2.5"), 2.5);
  EXPECT_DOUBLE_EQ(*TaxaMensal("2,5"), 2.5);
}

TEST(SlipSetup, BatchTitleFromTheReceivable) {
  boleto::InstalarBancos();
  boleto::TFiscBoleto b;
  ContaBoleto c = Conta("756");
  c.DiasProtesto = 5;
  c.PercentualMulta = 2;
  c.CodigoMoraJuros = "Valor Dia";
  ConfigurarBancoCedente(b, c, "", FormaConfiguracao::Lote);
  LinhaBoleto l;
  l.NumeroFat = "1234A";
  l.VencimentoFat = Date{2025, 4, 10};
  l.ValorFat = 150;
  l.Instrucoes = "A;B;;C;D;E;F";
  l.DiasLimitePagto = 30;
  Pagador p;
  p.Nome = "JOSÉ";
  p.CPF_CNPJ = "123.456.789-09";
  p.NF.Endereco = "RUA NF";
  p.Cobranca = EnderecoPagador{"  ", "1", "", "B", "C", "SP", "01001-000"};
  auto& sem = b.CriarTituloNaLista();
  PreencherTituloLote(sem, l, p, c, std::nullopt, Date{2025, 3, 14});
  EXPECT_EQ(sem.Sacado.Logradouro, "RUA NF");  // a blank billing address: the invoice address
  EXPECT_EQ(sem.Sacado.Pessoa, boleto::TFiscPessoa::pFisica);
  EXPECT_EQ(sem.DataProtesto, 0);  // no rate: no protest, whatever DiasProtesto says
  EXPECT_EQ(sem.ValorMoraJuros, 0);
  EXPECT_EQ(sem.Mensagem.size(), 4u);
  // The payment limit counts from the due date, not the issue date: 10 April plus 30 days is 10
  // May.
  EXPECT_EQ(sem.DataLimitePagto, DiaBoleto(Date{2025, 5, 10}));
  auto& com = b.CriarTituloNaLista();
  // Same receivable, payer and account as before; only the rate differs, so the interest and
  // protest date below come from it. The protest day is the due date plus DiasProtesto, 10 April
  // plus 5.
  PreencherTituloLote(com, l, p, c, 2.0, Date{2025, 3, 14});
  EXPECT_DOUBLE_EQ(com.ValorMoraJuros, 0.10);
  EXPECT_EQ(com.DataProtesto, DiaBoleto(Date{2025, 4, 15}));
  EXPECT_EQ(com.CodigoMulta, boleto::TFiscCodigoMulta::cmPercentual);
  EXPECT_EQ(com.CodigoMoraJuros, boleto::TFiscCodigoJuros::cjValorDia);
}

// A company and a client whose CNPJs carry letters reach the slip with
// them: the beneficiary's passes its check, the payer's keeps its letters
// and makes a firm of it.
TEST(SlipSetup, AlphanumericCnpjsOfTheAccountAndTheClient) {
  boleto::InstalarBancos();
  boleto::TFiscBoleto b;
  ContaBoleto c = Conta("756");
  c.CPF_CNPJ = "12.ABC.345/01DE-35";
  ConfigurarBancoCedente(b, c, "", FormaConfiguracao::Lote);
  EXPECT_EQ(b.Cedente.CNPJCPF, "12.ABC.345/01DE-35");
  LinhaBoleto l;
  l.NumeroFat = "1234";
  l.VencimentoFat = Date{2026, 9, 10};
  l.ValorFat = 150;
  Pagador p;
  p.Nome = "CLIENTE SA";
  p.CPF_CNPJ = "AB.12C.D34/0001-84";
  p.NF.Endereco = "RUA NF";
  auto& t = b.CriarTituloNaLista();
  PreencherTituloLote(t, l, p, c, std::nullopt, Date{2026, 8, 3});
  // The payer's number loses its punctuation but keeps its letters, while the beneficiary's above
  // stays as entered.
  EXPECT_EQ(t.Sacado.CNPJCPF, "AB12CD34000184");
  EXPECT_EQ(t.Sacado.Pessoa, boleto::TFiscPessoa::pJuridica);
}

}  // namespace
}  // namespace quinvo::billing
