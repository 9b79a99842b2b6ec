// The setters that keep a title and its beneficiary consistent with the
// selected bank, and the beneficiary checks each bank asks for.
#include <gtest/gtest.h>

#include <functional>

#include "boleto/banks/banks.h"
#include "boleto/banks/santander.h"
#include "boleto/core/banco_class.h"
#include "boleto/core/boleto.h"
#include "boleto/testing/message.h"

namespace quinvo::boleto {
namespace {

std::string Message(const std::function<void()>& f) { return testing::MessageOf<EFiscBoleto>(f); }

class TitleRules : public ::testing::Test {
 protected:
  void SetUp() override {
    InstalarBancos();
    boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobSantander);
  }
  TFiscBoleto boleto;
};

TEST_F(TitleRules, NossoNumeroWidthFollowsTheBank) {
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.SetNossoNumero("12.345-6");
  EXPECT_EQ(t.NossoNumero, "000000123456");  // Santander: 12 digits
  EXPECT_EQ(Message([&] { t.SetNossoNumero("1234567890123"); }), "Tamanho Máximo do Nosso Número é: 12");
  EXPECT_EQ(t.NossoNumero, "000000123456");
  t.SetNossoNumero("");
  EXPECT_EQ(t.NossoNumero, "000000000000");
  // All zeros: the number the bank's web service gave stands in.
  t.RetornoWeb().DadosRet.TituloRet.NossoNumero = "000000000777";
  EXPECT_EQ(t.LerNossoNumero(), "000000000777");
  t.RetornoWeb().DadosRet.TituloRet.NossoNumero = "000000000999";
  EXPECT_EQ(t.LerNossoNumero(), "000000000777");

  // Sicoob decides by carteira: 9 gives 9 digits, 1 gives 7.
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoSicoob);
  t.Carteira = "9";
  t.SetNossoNumero("123456789");
  EXPECT_EQ(t.NossoNumero, "123456789");
  t.Carteira = "1";
  EXPECT_EQ(Message([&] { t.SetNossoNumero("12345678"); }), "Tamanho Máximo do Nosso Número é: 7");
}

TEST_F(TitleRules, CarteiraAndCodes) {
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  struct Case {
    const char* dado;
    const char* guardado;
  } carteiras[] = {{"4", "004"}, {" 101 ", "101"}, {"12345", "123"}, {"0", "0"}, {"RCR", "RCR"}};
  for (const Case& c : carteiras) {
    t.SetCarteira(c.dado);
    EXPECT_EQ(t.Carteira, c.guardado) << c.dado;
  }

  t.SetCodigoMora("3");  // Santander accepts 1 to 6
  EXPECT_EQ(t.CodigoMora, "3");
  for (const char* ruim : {"7", ""})
    EXPECT_EQ(Message([&] { t.SetCodigoMora(ruim); }), "Código de Mora/Juros informado não é permitido para este banco!")
        << ruim;
  EXPECT_EQ(t.CodigoMora, "3");

  t.SetCodigoGeracao("5");
  EXPECT_EQ(t.CodigoGeracao, "5");
  EXPECT_EQ(Message([&] { t.SetCodigoGeracao("ABC"); }), "Código de Geração Inválido!");
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbBancoEmite;  // the bank's own 3-character code
  t.SetCodigoGeracao("ABC");
  EXPECT_EQ(t.CodigoGeracao, "ABC");
  EXPECT_EQ(Message([&] { t.SetCodigoGeracao("AB"); }), "Código de Geração Inválido!");
}

TEST_F(TitleRules, ValueRoundsToTheCentHalfToEven) {
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  struct Case {
    TFiscMoeda dado, guardado;
  } valores[] = {{12345649, 12345600}, {12345651, 12345700}, {12345650, 12345600},
                 {12345750, 12345800}, {12345600, 12345600}, {-150, -200}};
  for (const Case& c : valores) {
    t.SetValorDocumento(c.dado);
    EXPECT_EQ(t.ValorDocumento, c.guardado) << c.dado;
  }
}

TEST_F(TitleRules, ProtestAndNegativationFollowTheDueDate) {
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  const TFiscData sexta = DataBoleto(2025, 2, 21);
  // No due date yet: nothing to compute.
  t.SetDiasDeProtesto(3);
  EXPECT_EQ(t.DataProtesto, 0);
  t.SetVencimento(sexta);
  EXPECT_EQ(t.DataProtesto, DataBoleto(2025, 2, 24));  // calendar days
  t.SetTipoDiasProtesto(TFiscTipoDiasIntrucao::diUteis);
  EXPECT_EQ(t.DataProtesto, DataBoleto(2025, 2, 26));  // Mon, Tue, Wed
  EXPECT_EQ(t.DiasDeProtesto, 3);

  // A Sunday under business days moves to Monday; the count follows.
  t.SetDataProtesto(DataBoleto(2025, 3, 2));
  EXPECT_EQ(t.DataProtesto, DataBoleto(2025, 3, 3));
  EXPECT_EQ(t.DiasDeProtesto, 6);
  // A new due date keeps the date and recounts.
  t.SetVencimento(DataBoleto(2025, 2, 28));
  EXPECT_EQ(t.DiasDeProtesto, 1);

  t.SetTipoDiasNegativacao(TFiscTipoDiasIntrucao::diCorridos);
  t.SetDataNegativacao(DataBoleto(2025, 3, 30));
  EXPECT_EQ(t.DiasDeNegativacao, 30);
  t.SetDiasDeNegativacao(10);
  EXPECT_EQ(t.DataNegativacao, DataBoleto(2025, 3, 10));
  t.SetTipoDiasNegativacao(TFiscTipoDiasIntrucao::diUteis);
  EXPECT_EQ(t.DataNegativacao, DataBoleto(2025, 3, 14));  // two weeks of business days
  EXPECT_EQ(t.DiasDeProtesto, 1);  // the pairs are independent
}

TEST_F(TitleRules, BeneficiaryDocumentAndAccount) {
  TFiscCedente& c = boleto.Cedente;
  c.SetCNPJCPF("11222333000181");
  EXPECT_EQ(c.CNPJCPF, "11.222.333/0001-81");
  c.SetCNPJCPF("529.982.247-25");  // 11 characters: a CPF
  EXPECT_EQ(c.CNPJCPF, "529.982.247-25");
  EXPECT_ANY_THROW(c.SetCNPJCPF("11222333000182"));
  EXPECT_EQ(c.CNPJCPF, "529.982.247-25");
  c.TipoInscricao = TFiscPessoa::pFisica;  // a person: the rightmost 11
  c.SetCNPJCPF("00052998224725");
  EXPECT_EQ(c.CNPJCPF, "529.982.247-25");
  c.SetCNPJCPF(" -. ");
  EXPECT_EQ(c.CNPJCPF, "");

  c.SetConta("12345");
  EXPECT_EQ(c.Conta, "00000012345");  // Santander: 11
  c.SetAgencia("12");
  EXPECT_EQ(c.Agencia, "0012");
  c.SetConta("1234-5");  // not an integer: as given
  EXPECT_EQ(c.Conta, "1234-5");
  c.SetConta("000");
  EXPECT_EQ(c.Conta, "000");
}

TEST_F(TitleRules, EachBankNamesTheBeneficiaryDataItNeeds) {
  const auto Completo = [this] {
    TFiscCedente& c = boleto.Cedente;
    c.Nome = "EMPRESA MODELO LTDA";
    c.Conta = "12345";
    c.ContaDigito = "6";
    c.Agencia = "3069";
    c.AgenciaDigito = "0";
  };
  struct Case {
    std::string TFiscCedente::*campo;
    const char* mensagem;
  } casos[] = {{&TFiscCedente::Nome, "Nome do cedente não informado"},
               {&TFiscCedente::Conta, "Conta não informada"},
               {&TFiscCedente::ContaDigito, "Dígito da conta não informado"},
               {&TFiscCedente::Agencia, "Agência não informada"},
               {&TFiscCedente::AgenciaDigito, "Dígito da agência não informado"}};
  for (TFiscTipoCobranca banco : {TFiscTipoCobranca::cobSantander, TFiscTipoCobranca::cobBancoSicoob}) {
    boleto.Banco().SetTipoCobranca(banco);
    Completo();
    EXPECT_NO_THROW(boleto.ChecarDadosObrigatorios());
    for (const Case& c : casos) {
      Completo();
      boleto.Cedente.*c.campo = "";
      EXPECT_EQ(Message([&] { boleto.ChecarDadosObrigatorios(); }), c.mensagem);
    }
    // The order: the name is named first when everything is missing.
    boleto.Cedente = TFiscCedente();
    boleto.Cedente.FiscBoleto = &boleto;
    EXPECT_EQ(Message([&] { boleto.ChecarDadosObrigatorios(); }), "Nome do cedente não informado");
  }
  // The remittance stops there, before any record.
  boleto.CriarTituloNaLista();
  EXPECT_EQ(Message([&] { boleto.GerarRemessa(1); }), "Nome do cedente não informado");
}

// A dynamic PIX code asks only for the URL and the transaction id, checked
// before anything changes; a beneficiary without a city is no refusal (a
// return file read for it keeps its titles' PIX location and id).
TEST_F(TitleRules, DynamicPixCodeNeedsOnlyUrlAndTxId) {
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  boleto.Cedente.Nome = "EMPRESA MODELO LTDA";
  boleto.Cedente.Cidade = "SAO PAULO";
  boleto.Cedente.CEP = "1001-000";
  t.QrCode.PIXQRCodeDinamico("pix.banco.com.br/qr/v2/abc", "TX1", t);
  EXPECT_EQ(t.QrCode.url, "pix.banco.com.br/qr/v2/abc");
  EXPECT_EQ(t.QrCode.txId, "TX1");
  EXPECT_NE(t.QrCode.emv.find("pix.banco.com.br/qr/v2/abc"), std::string::npos) << t.QrCode.emv;
  EXPECT_EQ(t.QrCode.emv.find("TX1"), std::string::npos) << t.QrCode.emv;

  // Without a city the builder makes no code; the location and id stay, also
  // through a read of the title's PIX data while the bank gave none.
  boleto.Cedente.Cidade.clear();
  t.QrCode.PIXQRCodeDinamico("pix.banco.com.br/qr/v2/xyz", "TX9", t);
  EXPECT_EQ(t.QrCode.emv, "");
  EXPECT_EQ(t.LerQrCode().url, "pix.banco.com.br/qr/v2/xyz");
  EXPECT_EQ(t.LerQrCode().txId, "TX9");
  boleto.Cedente.Cidade = "SAO PAULO";
  t.QrCode.PIXQRCodeDinamico("pix.banco.com.br/qr/v2/abc", "TX1", t);

  const TFiscBoletoPIXQRCode antes = t.QrCode;
  for (const auto& c : {std::pair<std::string, std::string>{"", "TX2"}, {"pix.banco.com.br/qr/v2/def", ""}}) {
    EXPECT_EQ(Message([&] { t.QrCode.PIXQRCodeDinamico(c.first, c.second, t); }), "URL e TXID é obrigatório!");
    EXPECT_EQ(t.QrCode.emv, antes.emv);
    EXPECT_EQ(t.QrCode.url, antes.url);
    EXPECT_EQ(t.QrCode.txId, antes.txId);
  }
}

// A title left as created counts protest and negativation days as calendar
// days and instructs not to protest.
// The layout base's codes and the banks that replace them, each reached as
// the records reach it: through the layout the selector holds.
TEST_F(TitleRules, TheLayoutsCodesComeFromTheBaseUnlessTheBankReplacesThem) {
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.ValorDesconto = 5 * kMoedaUnidade;
  t.DataDesconto = DataBoleto(2025, 4, 1);
  t.TipoDesconto = TFiscTipoDesconto::tdValorAntecipacaoDiaCorrido;
  t.CodigoNegativacao = TFiscCodigoNegativacao::cnNegativar;
  t.TipoDiasProtesto = TFiscTipoDiasIntrucao::diUteis;
  t.PercentualMulta = 2;
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbBancoReemite;
  t.Sacado.Pessoa = TFiscPessoa::pOutras;
  const struct {
    TFiscTipoCobranca banco;
    const char* dataDesconto;
    const char* protesto;
    const char* tipoDesconto;
    const char* tipoSacado;
  } casos[] = {
      {TFiscTipoCobranca::cobItau, "01042025", "7", "3", "9"},    // the base's, Itaú's payer kind
      {TFiscTipoCobranca::cobSicred, "00000000", "7", "3", "99"},  // only discounts up to a date have one
      {TFiscTipoCobranca::cobBancoCECRED, "01042025", "2", "3", "99"},  // Ailos: its own protest codes
  };
  for (const auto& c : casos) {
    boleto.Banco().SetTipoCobranca(c.banco);
    boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
    TFiscBancoClass& layout = boleto.Banco().BancoClass();
    EXPECT_EQ(layout.DefineDataDesconto(t, "ddmmyyyy"), c.dataDesconto) << layout.Nome;
    EXPECT_EQ(layout.DefineCodigoProtesto(t), c.protesto) << layout.Nome;
    EXPECT_EQ(layout.TipoDescontoToString(t.TipoDesconto), c.tipoDesconto) << layout.Nome;
    EXPECT_EQ(layout.DefineTipoDiasProtesto(t), "2") << layout.Nome;
    EXPECT_EQ(layout.DefineCodigoDesconto(t), "1") << layout.Nome;
    EXPECT_EQ(layout.DefineCodigoMulta(t), "2") << layout.Nome;
    EXPECT_EQ(layout.DefineResponEmissao(), "4") << layout.Nome;
    EXPECT_EQ(layout.DefineTipoSacado(t), c.tipoSacado) << layout.Nome;  // a payer of another kind
  }
}

TEST_F(TitleRules, ProtestDefaultsOfANewTitle) {
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  EXPECT_EQ(t.CodigoNegativacao, TFiscCodigoNegativacao::cnNaoProtestar);
  EXPECT_EQ(t.TipoDiasProtesto, TFiscTipoDiasIntrucao::diCorridos);
  EXPECT_EQ(t.TipoDiasNegativacao, TFiscTipoDiasIntrucao::diCorridos);
  t.SetVencimento(DataBoleto(2024, 3, 1));
  t.SetDiasDeProtesto(3);
  EXPECT_EQ(t.DataProtesto, DataBoleto(2024, 3, 4));
  // The Santander protest-days code of such a title is the calendar-days one.
  EXPECT_EQ(dynamic_cast<TFiscBancoSantander&>(boleto.Banco().BancoClass()).DefineTipoDiasProtesto(t), "1");
}

}  // namespace
}  // namespace quinvo::boleto
