// Caixa's SOAP slip service against the bank double.
#include <cstdlib>

#include "boleto/ws/caixa.h"
#include "boleto/ws/tests/api_fixture.h"
#include "dfe/base/exception.h"
#include "platform/codec/codec.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::LerTexto;
using testing::Tag;


// Builds the expected AUTENTICACAO value: the text is turned into Windows-1252 bytes, those bytes
// are hashed with SHA-256, and the 32 raw bytes of the digest, not their hex form, go to Base64,
// which gives 44 characters. The digest texts in these tests are plain digits, which are the same
// bytes in either code page.
std::string Hash(const std::string& texto) {
  return crypto::Base64Encode(crypto::Digest(crypto::DigestAlg::SHA256, codec::Encode(texto, codec::CodePage::Win1252)));
}

// A hand-written answer of the detailed query.
constexpr const char* kConsulta =
    R"(<?xml version="1.0" encoding="utf-8"?><soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"><soapenv:Body>)"
    R"(<consultacobrancabancaria:SERVICO_SAIDA xmlns:consultacobrancabancaria="http://caixa.gov.br/sibar/consulta_cobranca_bancaria/boleto" xmlns:sibar_base="http://caixa.gov.br/sibar">)"
    R"(<sibar_base:HEADER><VERSAO>5.4</VERSAO><OPERACAO>CONSULTA_BOLETO</OPERACAO><SISTEMA_ORIGEM>SIGCB</SISTEMA_ORIGEM><UNIDADE>0123</UNIDADE><DATA_HORA>20260211093000</DATA_HORA></sibar_base:HEADER>)"
    R"(<COD_RETORNO>0</COD_RETORNO><ORIGEM_RETORNO>SIGCB</ORIGEM_RETORNO><MSG_RETORNO>OK</MSG_RETORNO>)"
    R"(<DADOS><CONTROLE_NEGOCIAL><ORIGEM_RETORNO>SIGCB</ORIGEM_RETORNO><COD_RETORNO>0</COD_RETORNO><NSU>77</NSU><MENSAGENS><RETORNO>(0) OPERACAO EFETUADA</RETORNO></MENSAGENS></CONTROLE_NEGOCIAL>)"
    R"(<CONSULTA_BOLETO><TITULO><NUMERO_DOCUMENTO>D1</NUMERO_DOCUMENTO><DATA_VENCIMENTO>2026-02-10</DATA_VENCIMENTO><VALOR>1234.50</VALOR>)"
    R"(<TIPO_ESPECIE>02</TIPO_ESPECIE><FLAG_ACEITE>N</FLAG_ACEITE><JUROS_MORA><TIPO>ISENTO</TIPO><VALOR>9.99</VALOR></JUROS_MORA>)"
    R"(<PAGADOR><CPF>12345678909</CPF><NOME>JO&#195;O</NOME><ENDERECO><CIDADE>BRASILIA</CIDADE></ENDERECO></PAGADOR>)"
    R"(<DESCONTOS><DESCONTO><DATA>2026-02-01</DATA><VALOR>0</VALOR><PERCENTUAL>2.5</PERCENTUAL></DESCONTO></DESCONTOS>)"
    R"(<FICHA_COMPENSACAO><MENSAGENS><MENSAGEM>UM</MENSAGEM><MENSAGEM>DOIS</MENSAGEM></MENSAGENS></FICHA_COMPENSACAO>)"
    R"(<SITUACAO>LIQUIDADO NO CARTORIO</SITUACAO><VALOR_PAGO>1234.50</VALOR_PAGO></TITULO></CONSULTA_BOLETO></DADOS>)"
    R"(</consultacobrancabancaria:SERVICO_SAIDA></soapenv:Body></soapenv:Envelope>)";

// Prepares one slip with known values that the tests change and send. The expected envelopes and
// digests below are worked out by hand from these values, so changing one here means redoing the
// numbers in the tests that use it.
class CaixaTest : public testing::BankApiTest {
 protected:
  // GoogleTest runs this pair once for the whole suite and SetUp before each test, so what is
  // opened here is shared while the title is prepared again for every test.
  static void SetUpTestSuite() { Abrir("caixa"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    PrepararBanco(TFiscTipoCobranca::cobCaixaEconomica);
    b_.Cedente.CodigoCedente = "123456";
    b_.Cedente.Agencia = "1234";
    b_.Cedente.SetCNPJCPF("11222333000181");
    // The configured address ends in a slash and the service's own path follows it, which is why
    // Responder puts its routes under /sibar/.
    b_.Configuracoes.WebService.EnderecosAPI["caixa.api"] = double_->Url("/sibar/");
    // A fixed clock makes the envelope's time predictable: this moment is written as
    // 20260211093000 in DATA_HORA.
    b_.Relogio = [] { return EncodeDateTime(2026, 2, 11, 9, 30, 0); };
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.NumeroDocumento = "D1";
    // The short number is completed on sending: "1" is padded to fifteen digits behind the prefix
    // 14 and goes out as 14000000000000001.
    t.NossoNumero = "1";
    t.Vencimento = Dia(2026, 2, 10);
    t.DataDocumento = Dia(2026, 1, 5);
    // Money is an integer with four decimal places, so 12345000 is 1234.50. The digest takes the
    // same amount in centavos, 123450.
    t.ValorDocumento = 12345000;
    t.Sacado.NomeSacado = "João";
    // The accent gives the payer a name outside ASCII, and the masked number on the next line goes
    // out as its eleven digits alone.
    t.Sacado.CNPJCPF = "123.456.789-09";
    t.Sacado.CEP = "70000000";
  }
  // Gives the double one route, which answers 200 with the given body. The path in servico has to
  // be the one the operation posts to: the maintenance service for inclusion, change and
  // write-off, the query service for the detailed query.
  void Responder(const std::string& corpo, const std::string& servico) {
    double_->Cenario({{"routes", {{"POST /sibar/" + servico, {{"status", 200}, {"body", corpo}, {"type", "text/xml"}}}}}});
  }
  // Takes the last request the double recorded. Call it after a send that got through: after a
  // failed one it would return the envelope of an earlier request, and with no request recorded
  // back() has nothing to refer to.
  std::string Enviado() const { return double_->Pedidos().back()["body"].get<std::string>(); }
};

TEST_F(CaixaTest, RegistrationEnvelopeCarriesTheTitlesDigest) {
  TFiscTitulo& t = *b_.ListadeBoletos()[0];
  // An exempt title still sends its interest group, with the type ISENTO and an amount of 0.00, as
  // checked below.
  t.CodigoMoraJuros = TFiscCodigoJuros::cjIsento;
  Responder("<soapenv:Body><x><DADOS><INCLUI_BOLETO><CODIGO_BARRAS>1049</CODIGO_BARRAS><QRCODE>000201</QRCODE>"
            "</INCLUI_BOLETO></DADOS></x></soapenv:Body>",
            "ManutencaoCobrancaBancaria/Boleto/Externo");
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto p = double_->Pedidos().back();
  EXPECT_EQ(p["headers"]["SOAPAction"], "\"INCLUI_BOLETO\"");
  const std::string xml = Enviado();
  // The stream is a temporary, so it is flushed and closed at the end of this statement. Held in a
  // named variable, it could still have unwritten text when xmllint opens the file.
  std::ofstream(double_->Pasta() / "inclui_boleto.xml") << xml;
  // Checks that the envelope is well-formed XML, without validating it against a schema or loading
  // anything from the network. The check needs xmllint on the machine: a missing program also
  // gives a non-zero result.
  EXPECT_EQ(std::system(("xmllint --noout --nonet " + (double_->Pasta() / "inclui_boleto.xml").string()).c_str()), 0);
  EXPECT_TRUE(xml.starts_with(
      R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"><soapenv:Body><manutencaocobrancabancaria:SERVICO_ENTRADA xmlns:manutencaocobrancabancaria="http://caixa.gov.br/sibar/manutencao_cobranca_bancaria/boleto/externo" xmlns:sib="http://caixa.gov.br/sibar"><sib:HEADER><VERSAO>3.0</VERSAO>)"))
      << xml;
  // The digest text has fixed widths and no separators: the beneficiary code in 7 digits, the
  // bank's number in 17, the due date as day, month and year in 8, the centavos in 15 and the CNPJ
  // in 14, 61 characters in all. A width that changes shifts everything after it.
  const std::string texto = "0123456" "14000000000000001" "10022026" "000000000123450" "11222333000181";
  EXPECT_EQ(Tag(xml, "AUTENTICACAO"), Hash(texto));
  EXPECT_EQ(Tag(xml, "USUARIO_SERVICO"), "MJEMX93L");
  EXPECT_EQ(Tag(xml, "DATA_HORA"), "20260211093000");
  EXPECT_EQ(Tag(xml, "NOSSO_NUMERO"), "14000000000000001");
  // The four-place amount 12345000 is written with two decimals and a point. JUROS_MORA has a
  // VALOR of its own, 0.00, so the check counts on Tag finding the title's amount.
  EXPECT_EQ(Tag(xml, "VALOR"), "1234.50");
  EXPECT_EQ(Tag(xml, "TIPO_ESPECIE"), "02");
  EXPECT_EQ(Tag(xml, "JUROS_MORA"), "<TIPO>ISENTO</TIPO><VALOR>0.00</VALOR>");
  EXPECT_EQ(Tag(xml, "POS_VENCIMENTO"), "<ACAO>DEVOLVER</ACAO><NUMERO_DIAS>000</NUMERO_DIAS>");
  EXPECT_EQ(Tag(xml, "CPF"), "12345678909");
  EXPECT_EQ(Tag(xml, "PAGAMENTO"),
            "<QUANTIDADE_PERMITIDA>1</QUANTIDADE_PERMITIDA><TIPO>NAO_ACEITA_VALOR_DIVERGENTE</TIPO>"
            "<PERCENTUAL_MINIMO>0.0000</PERCENTUAL_MINIMO><PERCENTUAL_MAXIMO>0.0000</PERCENTUAL_MAXIMO>");
  // The title has no discount, so the whole group is left out and not sent with zeros.
  EXPECT_EQ(xml.find("<DESCONTOS"), std::string::npos);
  // After the send the title holds the same count that the envelope carried in
  // QUANTIDADE_PERMITIDA.
  EXPECT_EQ(t.QtdePagamentoParcial, 1);
  // Without PIX, the answer's QR code is not read.
  const auto& r = t.RetornoWeb().DadosRet;
  EXPECT_EQ(r.IDBoleto.CodBarras, "1049");
  EXPECT_EQ(r.TituloRet.EMV, "");
}

// Amounts and rates go as the XML generator writes them: an exact tie of
// their last place goes up (R$ 375.00 at 1 % a month is 0.125 a day), never
// down to the even digit.
TEST_F(CaixaTest, AmountsAndRatesRoundAsTheGeneratorWritesThem) {
  // An answer with an empty element is enough for the send to succeed. This test looks at what is
  // sent, not at what is read back.
  Responder("<soapenv:Body><x/></soapenv:Body>", "ManutencaoCobrancaBancaria/Boleto/Externo");
  TFiscTitulo& t = *b_.ListadeBoletos()[0];
  t.ValorAbatimento = 11250;  // 1.125
  t.DataMulta = Dia(2026, 2, 11);
  t.DataDesconto = Dia(2026, 2, 1);
  t.ValorDesconto = 101250;  // 10.125
  t.TipoDesconto = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  t.DataMoraJuros = Dia(2026, 2, 11);
  // The rates are exact binary fractions (0.125 is 1/8, 0.03125 is 1/32), so each is a true tie
  // and not a decimal that a double holds slightly above or below it. Rounding to the even digit
  // would give 0.12, 2.62 and 0.0312. Amounts have two places and percentages four.
  const struct {
    TFiscCodigoJuros juros;
    double mora;
    bool multaFixa;
    double multa;
    const char* moraEsperada;
    const char* multaEsperada;
  } casos[] = {
      {TFiscCodigoJuros::cjValorDia, 0.125, true, 2.625, "<VALOR>0.13</VALOR>", "<VALOR>2.63</VALOR>"},
      {TFiscCodigoJuros::cjTaxaMensal, 0.03125, false, 0.03125, "<PERCENTUAL>0.0313</PERCENTUAL>",
       "<PERCENTUAL>0.0313</PERCENTUAL>"},
  };
  // Both cases reuse one title, so each round sets all four fields. The kind of interest and the
  // fixed-fine flag also decide whether the element is VALOR or PERCENTUAL.
  for (const auto& c : casos) {
    t.CodigoMoraJuros = c.juros;
    t.ValorMoraJuros = c.mora;
    t.MultaValorFixo = c.multaFixa;
    t.PercentualMulta = c.multa;
    // A failed send has to stop the test here, because Enviado would then return the envelope of
    // the round before and the checks would run on old text.
    ASSERT_TRUE(ws_.Enviar(b_));
    const std::string xml = Enviado();
    EXPECT_NE(Tag(xml, "JUROS_MORA").find(c.moraEsperada), std::string::npos) << Tag(xml, "JUROS_MORA");
    EXPECT_NE(Tag(xml, "MULTA").find(c.multaEsperada), std::string::npos) << Tag(xml, "MULTA");
    EXPECT_EQ(Tag(xml, "VALOR_ABATIMENTO"), "1.13");
    EXPECT_EQ(Tag(xml, "DESCONTO"), "<DATA>2026-02-01</DATA><TIPO>VALOR_FIXO_ATE_DATA</TIPO><VALOR>10.13</VALOR>");
    EXPECT_EQ(xml.find("VALOR_IOF"), std::string::npos);  // left out at zero
  }
  // The same title now has a tax amount, and the element that was absent in the loop appears.
  t.ValorIOF = 3750;  // 0.375
  ASSERT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Tag(Enviado(), "VALOR_IOF"), "0.38");
}

TEST_F(CaixaTest, TheDigestTextByOperationAndNossoNumero) {
  TBoletoWSDispatcher d;
  // A write-off puts 23 zeros in place of the due date and the amount (8 + 15), while inclusion
  // and change carry both. The last amount is 21474836.47, or 2147483647 centavos, the largest
  // value a signed 32-bit integer holds.
  const struct {
    TOperacao op;
    std::string nosso;
    TFiscMoeda valor;
    std::string texto;
  } casos[] = {
      {TOperacao::tpInclui, "1", 12345000, "0123456" "14000000000000001" "10022026" "000000000123450" "11222333000181"},
      {TOperacao::tpBaixa, "1", 12345000, "0123456" "14000000000000001" "00000000000000000000000" "11222333000181"},
      {TOperacao::tpAltera, "14999999999999999", 214748364700, "0123456" "14999999999999999" "10022026" "000002147483647" "11222333000181"},
  };
  for (const auto& c : casos) {
    b_.Configuracoes.WebService.Operacao = c.op;
    // The one title is used for all the cases, so the number and the amount are set again in each
    // round.
    TFiscTitulo& t = *b_.ListadeBoletos()[0];
    t.NossoNumero = c.nosso;
    t.ValorDocumento = c.valor;
    Responder("<soapenv:Body><x/></soapenv:Body>", "ManutencaoCobrancaBancaria/Boleto/Externo");
    EXPECT_TRUE(d.Enviar(b_));
    const std::string xml = Enviado();
    EXPECT_EQ(Tag(xml, "AUTENTICACAO"), Hash(c.texto)) << static_cast<int>(c.op);
    // The digest and the element build the number separately. A number that already has 17 digits
    // enters the digest unchanged, while the element carries 14 followed by its first fifteen
    // digits, so the two differ here.
    if (c.op == TOperacao::tpAltera) EXPECT_EQ(Tag(xml, "NOSSO_NUMERO"), "14149999999999999");
  }
}

TEST_F(CaixaTest, TheDetailedQueryReadsTheTitleAsTheBankHoldsIt) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  Responder(kConsulta, "ConsultaCobrancaBancaria/Boleto");
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(b_.Configuracoes.WebService.VersaoDF, "5.4");
  const std::string xml = Enviado();
  // The query identifies the slip by the beneficiary code and the completed number alone.
  EXPECT_EQ(Tag(xml, "CONSULTA_BOLETO"), "<CODIGO_BENEFICIARIO>123456</CODIGO_BENEFICIARIO><NOSSO_NUMERO>14000000000000001</NOSSO_NUMERO>");
  const TFiscBoletoRetornoWS& r = b_.ListadeBoletos()[0]->RetornoWeb();
  // The unit comes as "0123" and is given back without its leading zero, so it is a number here
  // and not the text that was sent.
  EXPECT_EQ(r.Header.Agencia(), "123");
  // The answer names its operation CONSULTA_BOLETO, which reads as tpConsulta although the request
  // was made with tpConsultaDetalhe.
  EXPECT_EQ(r.Header.Operacao, TOperacao::tpConsulta);
  // The situation of the title takes the place of the message "(0) OPERACAO EFETUADA" that came in
  // the control group.
  EXPECT_EQ(r.DadosRet.ControleNegocial.Retorno, "LIQUIDADO NO CARTORIO");
  EXPECT_EQ(r.DadosRet.ControleNegocial.NSU, "77");
  const TFiscBoletoTituloRet& t = r.DadosRet.TituloRet;
  EXPECT_EQ(t.CodigoEstadoTituloCobranca, "10");
  EXPECT_EQ(t.ValorDocumento, 12345000);
  EXPECT_EQ(t.Vencimento, Dia(2026, 2, 10));
  EXPECT_EQ(t.ValorMoraJuros, 0);  // "ISENTO" reads PERCENTUAL, absent
  // A percentage is kept in the same four-place field as an amount: 2.5 % becomes 25000.
  // CodigoDesconto, checked next, tells which of the two it is.
  EXPECT_EQ(t.ValorDesconto, 25000);
  EXPECT_EQ(t.CodigoDesconto, TFiscCodigoDesconto::cdPercentual);
  // The name came with a numeric character reference, &#195;, which is read as the letter it
  // stands for.
  EXPECT_EQ(t.Sacado.NomeSacado, "JOÃO");
  EXPECT_EQ(t.Mensagem, (std::vector<std::string>{"UM", "DOIS"}));
}

// The answer is decoded once, as XML: a text the bank sent with a literal
// "&lt;" or "&amp;" in it keeps them; decoded a second time it would read
// another text ("<", "&").
TEST_F(CaixaTest, TheAnswersTextsAreDecodedOnce) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  std::string resposta = kConsulta;
  // The piece to replace must occur in the answer exactly as written. If it is not found, replace
  // throws std::out_of_range, so an edit to kConsulta that breaks a test shows up at once.
  const auto trocar = [&](const std::string& de, const std::string& para) {
    resposta.replace(resposta.find(de), de.size(), para);
  };
  trocar("<MSG_RETORNO>OK</MSG_RETORNO>", "<MSG_RETORNO>CAMPO &amp;lt;VALOR&amp;gt; INVALIDO</MSG_RETORNO>");
  // Both forms of escape are tried: decoded a second time, this name would read "P&D A", since
  // &#65; is the letter A.
  trocar("<NOME>JO&#195;O</NOME>", "<NOME>P&amp;amp;D &amp;#65;</NOME>");
  trocar("<MENSAGEM>UM</MENSAGEM>", "<MENSAGEM>1 &amp;lt; 2</MENSAGEM>");
  Responder(resposta, "ConsultaCobrancaBancaria/Boleto");
  EXPECT_TRUE(ws_.Enviar(b_));
  const TFiscBoletoRetornoWS& r = b_.ListadeBoletos()[0]->RetornoWeb();
  EXPECT_EQ(r.MsgRetorno, "CAMPO &lt;VALOR&gt; INVALIDO");
  EXPECT_EQ(r.DadosRet.TituloRet.Sacado.NomeSacado, "P&amp;D &#65;");
  EXPECT_EQ(r.DadosRet.TituloRet.Mensagem, (std::vector<std::string>{"1 &lt; 2", "DOIS"}));
}

TEST_F(CaixaTest, TheKindOfDiscountComesFromTheDiscountsTheAnswerHolds) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  const std::string um = "<DESCONTO><DATA>2026-02-01</DATA><VALOR>12.50</VALOR><PERCENTUAL>0</PERCENTUAL></DESCONTO>";
  const std::string dois = "<DESCONTO><DATA>2026-02-05</DATA><VALOR>0</VALOR><PERCENTUAL>1.5</PERCENTUAL></DESCONTO>";
  // One code covers both discounts. With a fixed 12.50 first and 1.5 % second the code is
  // cdPercentual, yet ValorDesconto still holds the amount 125000 and ValorDesconto2 holds the
  // rate 15000. The code alone does not tell what the first value is.
  const struct {
    std::string descontos;
    TFiscCodigoDesconto codigo;
    TFiscMoeda valor, valor2;
  } casos[] = {
      {"", TFiscCodigoDesconto::cdSemDesconto, 0, 0},
      {"<DESCONTOS>" + um + "</DESCONTOS>", TFiscCodigoDesconto::cdValorFixo, 125000, 0},
      {"<DESCONTOS>" + um + dois + "</DESCONTOS>", TFiscCodigoDesconto::cdPercentual, 125000, 15000},
  };
  const std::string original =
      "<DESCONTOS><DESCONTO><DATA>2026-02-01</DATA><VALOR>0</VALOR><PERCENTUAL>2.5</PERCENTUAL></DESCONTO></DESCONTOS>";
  for (const auto& c : casos) {
    std::string resposta = kConsulta;
    resposta.replace(resposta.find(original), original.size(), c.descontos);
    Responder(resposta, "ConsultaCobrancaBancaria/Boleto");
    EXPECT_TRUE(ws_.Enviar(b_));
    const TFiscBoletoTituloRet& t = b_.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet;
    EXPECT_EQ(t.CodigoDesconto, c.codigo) << c.descontos;
    EXPECT_EQ(t.ValorDesconto, c.valor) << c.descontos;
    EXPECT_EQ(t.ValorDesconto2, c.valor2) << c.descontos;
  }
}

TEST_F(CaixaTest, ThingsThatAreNeverSent) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  // Requests may already be recorded, so the end of the test compares with this count and not with
  // zero.
  const size_t antes = double_->Pedidos().size();
  // A title's header digests the empty text for this operation, which the
  // transport refuses before the operation itself is refused.
  EXPECT_EQ(testing::MessageOf<dfe::EFiscDFeException>([&] { ws_.Enviar(b_); }), "Stream vazio");
  // Without titles: a plain error, not the web-service layer's own.
  auto titulos = std::move(b_.ListadeBoletos());
  // A moved-from container is valid but its contents are unspecified. Clearing it makes sure that
  // the service sees no titles.
  b_.ListadeBoletos().clear();
  std::string plano;
  // Handlers are tried in order, so the one for the web-service layer's own error comes first and
  // fails the test. Another error derived from std::runtime_error leaves its text in plano for the
  // check below.
  try {
    ws_.Enviar(b_);
  } catch (const EFiscBoletoWSException& e) {
    ADD_FAILURE() << "the web-service layer's error: " << e.what();
  } catch (const std::runtime_error& e) {
    plano = e.what();
  }
  // The titles go back because the rest of the test sends and changes the first one.
  b_.ListadeBoletos() = std::move(titulos);
  EXPECT_EQ(plano, "Metodo tpConsulta nao Implementado utilizar tpConsultaDetalhe.");
  b_.Configuracoes.WebService.Operacao = TOperacao::tpInclui;
  // The addresses stay cleared for the rest of the test. The later cases still fail with the
  // conversion or empty-stream error, which shows that the digest is made before the missing
  // address is noticed.
  b_.Configuracoes.WebService.EnderecosAPI.clear();
  b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
  EXPECT_EQ(FalhaEnvio(), "A URL Homologação não foi definida para o metodo");
  // The digest's conversion of the code, the document and the centavos
  // fails with the conversion error, its text as it is.
  const auto conversao = [&] { return testing::MessageOf<dfe::EConvertError>([&] { ws_.Enviar(b_); }); };
  b_.Cedente.CodigoCedente = "12A";
  EXPECT_EQ(conversao(), "'12A' não é um valor inteiro válido");
  b_.Cedente.CodigoCedente = "";
  EXPECT_EQ(conversao(), "'' não é um valor inteiro válido");
  // Each field is put right before the next one is broken. Otherwise the earlier conversion would
  // fail first and hide the one being tested.
  b_.Cedente.CodigoCedente = "123456";
  b_.Cedente.SetCNPJCPF("");
  EXPECT_EQ(conversao(), "'' não é um valor inteiro válido");
  b_.Cedente.SetCNPJCPF("11222333000181");
  // Centavos beyond the 32-bit integer the digest reads them as.
  b_.ListadeBoletos()[0]->ValorDocumento = 214748364800;  // 21474836.48
  EXPECT_EQ(conversao(), "'2147483648' não é um valor inteiro válido");
  b_.ListadeBoletos()[0]->ValorDocumento = 12345000;
  // An operation outside inclusion, change, write-off and detail digests
  // the empty text, which the transport refuses.
  for (const TOperacao op : {TOperacao::tpPIXCriar, TOperacao::tpPIXCancelar, TOperacao::tpPIXConsultar,
                             TOperacao::tpCancelar, TOperacao::tpTicket}) {
    b_.Configuracoes.WebService.Operacao = op;
    EXPECT_EQ(testing::MessageOf<dfe::EFiscDFeException>([&] { ws_.Enviar(b_); }), "Stream vazio")
        << static_cast<int>(op);
  }
  EXPECT_EQ(double_->Pedidos().size(), antes);
}

// The namespace root is a name written into the envelope, never contacted:
// an http:// root goes without PermitirHttp; the service address is still
// checked.
TEST_F(CaixaTest, TheNamespaceRootIsANameNotAnAddress) {
  Responder("<soapenv:Body><x/></soapenv:Body>", "ManutencaoCobrancaBancaria/Boleto/Externo");
  // Both roots must appear in both namespace declarations of the envelope, each followed by its
  // fixed path.
  for (const std::string raiz : {"http://caixa.gov.br", "http://exemplo.caixa.gov.br"}) {
    b_.Configuracoes.WebService.EnderecosAPI["caixa.ns"] = raiz;
    ASSERT_NO_THROW(ws_.Enviar(b_)) << raiz;
    EXPECT_NE(Enviado().find("xmlns:manutencaocobrancabancaria=\"" + raiz +
                             "/sibar/manutencao_cobranca_bancaria/boleto/externo\" xmlns:sib=\"" + raiz + "/sibar\""),
              std::string::npos)
        << Enviado();
  }
  // The scheme that was accepted in the root is refused in the service address, and the message
  // repeats the address as configured.
  b_.Configuracoes.WebService.EnderecosAPI["caixa.api"] = "http://barramento.exemplo/sibar/";
  EXPECT_EQ(FalhaEnvio(), "Credenciais do beneficiário não são enviadas sem TLS (http://): http://barramento.exemplo/sibar/");
}

// A company number of blanks only is empty: the element is left out.
TEST_F(CaixaTest, ABlankCompanyNumberIsLeftOut) {
  Responder("<soapenv:Body><x/></soapenv:Body>", "ManutencaoCobrancaBancaria/Boleto/Externo");
  // The third entry has blanks around real text: it is sent, but trimmed to "P-77".
  for (const auto& [seu, esperado] : {std::pair<std::string, bool>{"   ", false}, {"", false}, {" P-77 ", true}}) {
    b_.ListadeBoletos()[0]->SeuNumero = seu;
    ws_.Enviar(b_);
    EXPECT_EQ(Enviado().find("IDENTIFICACAO_EMPRESA") != std::string::npos, esperado) << "'" << seu << "'";
    if (esperado) EXPECT_EQ(Tag(Enviado(), "IDENTIFICACAO_EMPRESA"), "P-77");
  }
}

TEST_F(CaixaTest, AValueOutsideItsSizeIsSentAsItIsAndRecordedAsAnAlert) {
  // Starts keeping the alerts, so it has to come before the send that raises them.
  GuardarAlertas();
  b_.ListadeBoletos()[0]->Sacado.Bairro = "JARDIM DAS AMERICAS DO SUL";  // 26, at most 15
  Responder("<soapenv:Body><x/></soapenv:Body>", "ManutencaoCobrancaBancaria/Boleto/Externo");
  ws_.Enviar(b_);
  EXPECT_EQ(Tag(Enviado(), "BAIRRO"), "JARDIM DAS AMERICAS DO SUL");
  // Looks for the field's name anywhere in the text of an alert, so the tests do not depend on the
  // full wording.
  auto tem = [](const std::string& campo) {
    return std::any_of(Alertas().begin(), Alertas().end(),
                       [&](const std::string& a) { return a.find(campo) != std::string::npos; });
  };
  EXPECT_TRUE(tem("BAIRRO")) << ::testing::PrintToString(Alertas());
  EXPECT_TRUE(tem("NUMERO_DOCUMENTO")) << "\"D1\" against 11-11";
  EXPECT_TRUE(tem("CODIGO_BENEFICIARIO")) << "\"123456\" against 7-7";
  // The postal code has its eight digits and raises no alert, so a field that fits is not reported
  // along with the others.
  EXPECT_FALSE(tem("CEP"));
}

// The longer texts have to win over the shorter one they contain: "LIQUIDADO NO CARTORIO" is 10,
// while "LIQUIDADO" alone is 06. Case does not matter, and a text that is not recognised gives an
// empty code.
TEST(CaixaSituacao, CodesOfTheSituationText) {
  const std::pair<const char*, const char*> casos[] = {
      {"EM ABERTO", "01"},          {"BAIXA POR DEVOLUCAO", "07"}, {"baixa por protesto", "13"},
      {"ENVIADO AO CARTORIO", "02"}, {"LIQUIDADO NO CARTORIO", "10"}, {"TITULO JA PAGO NO DIA", "06"},
      {"LIQUIDADO", "06"},          {"OUTRA", ""}};
  for (const auto& [s, c] : casos) EXPECT_EQ(TRetornoEnvio_Caixa::CodigoEstadoTitulo(s), c) << s;
}

}  // namespace
}  // namespace quinvo::boleto

namespace quinvo::boleto {
namespace {

TEST(CaixaLeitor, AnyCutOfAnAnswerIsReadOrRefusedNeverAnError) {
  const std::string resposta = kConsulta;
  TFiscBoleto b;
  b.CriarTituloNaLista();
  // With PIX on, the reader also goes through the QR code fields, which it skips otherwise.
  b.Cedente.CedenteWS.IndicadorPix = true;
  // Cuts the answer at every seventh byte, starting with nothing at all, so cuts fall inside tags,
  // values and references as well as between them.
  for (size_t n = 0; n <= resposta.size(); n += 7) {
    TRetornoEnvio_Caixa r(b);
    // The tail adds an unclosed group with a number too large for a double and a date in month 13,
    // so bad values are present even where the cut leaves the rest readable.
    r.FRetWS = resposta.substr(0, n) + "<DADOS><CONSULTA_BOLETO><TITULO><VALOR>1e999</VALOR><DATA_VENCIMENTO>2026-13-40";
    r.FHTTPResultCode = 200;
    // Whether the answer was read is not checked: with such input either result is allowed, as
    // long as no exception leaves the reader.
    EXPECT_NO_THROW(r.RetornoEnvio(0)) << n;
  }
}

}  // namespace
}  // namespace quinvo::boleto

namespace quinvo::boleto {
namespace {

// The detailed answer with one piece replaced, read for the first title.
struct LeituraCaixa {
  // The slip belongs to the struct because the reader, a local of the constructor, writes its
  // results into it. References taken from Titulo last as long as the LeituraCaixa object.
  TFiscBoleto b;
  bool lido = false;
  explicit LeituraCaixa(const std::string& de, const std::string& para) {
    b.CriarTituloNaLista();
    b.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
    std::string resposta = kConsulta;
    // Replaces the first occurrence, and throws if there is none. To insert a piece, the tests
    // repeat the searched text at the end of the replacement.
    resposta.replace(resposta.find(de), de.size(), para);
    TRetornoEnvio_Caixa r(b);
    // The body and the status are set by hand in place of a transport, so the reader runs without
    // any request being made.
    r.FRetWS = resposta;
    r.FHTTPResultCode = 200;
    lido = r.RetornoEnvio(0);
  }
  const TFiscBoletoTituloRet& Titulo() { return b.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet; }
};

TEST(CaixaLeitor, ThePaymentKeepsItsTimeInBothForms) {
  for (const std::string quando : {"2026-02-11T14:24:36", "11/02/2026 14:24:36", "11/02/2026T14:24:36"}) {
    LeituraCaixa l("<VALOR_PAGO>", "<DATA_HORA_PAGAMENTO>" + quando + "</DATA_HORA_PAGAMENTO><VALOR_PAGO>");
    // Dates are counted in days with the time as a fraction: 14:24:36 is 51876 of 86400 seconds,
    // about 0.6004. The tolerance of 1e-7 of a day is under 9 milliseconds, so a lost second would
    // be noticed.
    const double pago = Dia(2026, 2, 11) + (14 * 3600 + 24 * 60 + 36) / 86400.0;
    EXPECT_TRUE(l.lido) << quando;
    EXPECT_NEAR(l.Titulo().DataCredito, pago, 1e-7) << quando;
    EXPECT_NEAR(l.Titulo().DataBaixa, pago, 1e-7) << quando;
  }
}

TEST(CaixaLeitor, AnEmptyMessageLineDoesNotEndTheList) {
  LeituraCaixa l("<MENSAGEM>DOIS</MENSAGEM>", "<MENSAGEM></MENSAGEM><MENSAGEM>TRES</MENSAGEM>");
  EXPECT_TRUE(l.lido);
  // The empty line keeps its place in the list. Dropping it would move the later lines up.
  EXPECT_EQ(l.Titulo().Mensagem, (std::vector<std::string>{"UM", "", "TRES"}));
}

TEST(CaixaLeitor, AMalformedHeaderTimeEndsTheReadingBeforeTheData) {
  // The four forms are a time with separators, a month 13, an hour 25 and a time without its
  // seconds.
  for (const std::string quando : {"2026-02-11T09", "20261311093000", "20260211253000", "202602110930"}) {
    LeituraCaixa l("<DATA_HORA>20260211093000", "<DATA_HORA>" + quando);
    const TFiscBoletoRetornoWS& r = l.b.ListadeBoletos()[0]->RetornoWeb();
    EXPECT_FALSE(l.lido) << quando;
    EXPECT_EQ(r.Header.Versao, "5.4") << quando;            // read before it
    EXPECT_EQ(r.DadosRet.ControleNegocial.NSU, "") << quando;  // never reached
  }
  // An empty time is not a malformed one: it reads as 0 and the reading goes on.
  LeituraCaixa vazio("<DATA_HORA>20260211093000", "<DATA_HORA>");
  EXPECT_TRUE(vazio.lido);
  EXPECT_EQ(vazio.b.ListadeBoletos()[0]->RetornoWeb().Header.Data_Hora, 0);
}

// The compact header time is read by its positions: a seconds field of one
// digit is that digit, characters after the fourteenth are not read.
TEST(CaixaLeitor, TheHeaderTimeIsReadByItsPositions) {
  const double hora = Dia(2026, 2, 11) + (9 * 3600 + 30 * 60) / 86400.0;
  // Thirteen characters are enough, the last one being the seconds digit. With twelve the reading
  // ends, as the test before this one shows.
  for (const std::string quando : {"2026021109300", "20260211093000", "20260211093000-03"}) {
    LeituraCaixa l("<DATA_HORA>20260211093000", "<DATA_HORA>" + quando);
    EXPECT_TRUE(l.lido) << quando;
    EXPECT_NEAR(l.b.ListadeBoletos()[0]->RetornoWeb().Header.Data_Hora, hora, 1e-7) << quando;
  }
}

// The payment time as the field reader takes it: with slashes the hours
// follow a blank or "T"; seconds that do not read give 0; a date without its
// time ends the reading.
TEST(CaixaLeitor, ThePaymentTimeAsTheFieldReaderTakesIt) {
  const struct {
    const char* quando;
    bool lido;
    int segundos;  // of the day
  } casos[] = {
      {"2026-02-11T14:24:36", true, 14 * 3600 + 24 * 60 + 36},
      {"2026-02-11 14:24:36", true, 14 * 3600 + 24 * 60 + 36},
      {"2026-02-11T14:24", true, 14 * 3600 + 24 * 60},
      {"11/02/2026 14:24", true, 14 * 3600 + 24 * 60},
      {"2026-02-11", false, 0},
      {"11/02/2026", false, 0},
  };
  for (const auto& c : casos) {
    LeituraCaixa l("<VALOR_PAGO>", std::string("<DATA_HORA_PAGAMENTO>") + c.quando + "</DATA_HORA_PAGAMENTO><VALOR_PAGO>");
    EXPECT_EQ(l.lido, c.lido) << c.quando;
    // The time is compared just for the forms that read, since the others end the reading before
    // there is a value to check.
    if (c.lido) EXPECT_NEAR(l.Titulo().DataBaixa, Dia(2026, 2, 11) + c.segundos / 86400.0, 1e-7) << c.quando;
  }
}

// Amounts take "." and "," (the last one the decimal point) and give 0 when
// they do not read; integers give 0 when they do not fit.
TEST(CaixaLeitor, NumbersAsTheFieldReaderTakesThem) {
  // The last case is 2^32 + 30. Cut down to 32 bits it would pass for 30 days, so the expected 0
  // shows that the value is refused and not wrapped.
  const struct {
    const char* de;
    const char* para;
    TFiscMoeda valor;     // ValorDocumento
    int dias;             // DiasDeProtesto
  } casos[] = {
      {"<VALOR>1234.50</VALOR>", "<VALOR>2,50</VALOR>", 25000, 0},
      {"<VALOR>1234.50</VALOR>", "<VALOR>1.234,50</VALOR>", 12345000, 0},
      {"<VALOR>1234.50</VALOR>", "<VALOR>abc</VALOR>", 0, 0},
      {"<JUROS_MORA>", "<POS_VENCIMENTO><NUMERO_DIAS>30</NUMERO_DIAS></POS_VENCIMENTO><JUROS_MORA>", 12345000, 30},
      {"<JUROS_MORA>", "<POS_VENCIMENTO><NUMERO_DIAS>4294967326</NUMERO_DIAS></POS_VENCIMENTO><JUROS_MORA>", 12345000, 0},
  };
  for (const auto& c : casos) {
    LeituraCaixa l(c.de, c.para);
    EXPECT_TRUE(l.lido) << c.para;
    EXPECT_EQ(l.Titulo().ValorDocumento, c.valor) << c.para;
    EXPECT_EQ(l.Titulo().DiasDeProtesto, c.dias) << c.para;
    EXPECT_EQ(l.Titulo().ValorPago, 12345000) << c.para;  // read after it
  }
}

// A group that is there is read even when it holds nothing.
TEST(CaixaLeitor, AnEmptyGroupIsStillAGroup) {
  // The searched text must match kConsulta character for character, from the opening to the
  // closing tag of the header.
  LeituraCaixa cabecalho(
      "<sibar_base:HEADER><VERSAO>5.4</VERSAO><OPERACAO>CONSULTA_BOLETO</OPERACAO><SISTEMA_ORIGEM>SIGCB</SISTEMA_ORIGEM>"
      "<UNIDADE>0123</UNIDADE><DATA_HORA>20260211093000</DATA_HORA></sibar_base:HEADER>",
      "<sibar_base:HEADER></sibar_base:HEADER>");
  const TFiscBoletoRetornoWS& h = cabecalho.b.ListadeBoletos()[0]->RetornoWeb();
  EXPECT_TRUE(cabecalho.lido);
  EXPECT_EQ(h.Header.Operacao, TOperacao::tpInclui);  // the first member
  EXPECT_EQ(h.Header.Agencia(), "0");
  const std::string titulo = kConsulta;
  // The piece runs from the opening tag up to, but not including, the closing one. Putting the
  // opening tag back leaves an empty TITULO pair.
  const size_t de = titulo.find("<TITULO>"), ate = titulo.find("</TITULO>");
  LeituraCaixa vazio(titulo.substr(de, ate - de), "<TITULO>");
  const TFiscBoletoRetornoWS& t = vazio.b.ListadeBoletos()[0]->RetornoWeb();
  EXPECT_TRUE(vazio.lido);
  EXPECT_EQ(t.DadosRet.ControleNegocial.Retorno, "");  // the situation replaces the message
  EXPECT_EQ(t.DadosRet.ControleNegocial.NSU, "77");
}

TEST(CaixaLeitor, GroupsAreFoundByTheirNameAsWrittenFieldsInAnyCase) {
  // The groups have just their opening tag renamed, so the closing one no longer matches. Such a
  // group is passed over with what it holds and the reading still succeeds: without
  // CONTROLE_NEGOCIAL the NSU is empty, while the document is still read.
  const struct {
    const char* de;
    const char* para;
    const char* nsu;         // ControleNegocial.NSU
    const char* documento;   // TituloRet.NumeroDocumento
  } casos[] = {
      {"<DADOS>", "<dados>", "", ""},
      {"<CONTROLE_NEGOCIAL>", "<Controle_Negocial>", "", "D1"},
      {"<CONSULTA_BOLETO>", "<consulta_boleto>", "77", ""},
      {"<NSU>77</NSU>", "<nsu>77</nsu>", "77", "D1"},
      {"<NUMERO_DOCUMENTO>D1</NUMERO_DOCUMENTO>", "<Numero_Documento>D1</Numero_Documento>", "77", "D1"},
  };
  for (const auto& c : casos) {
    LeituraCaixa l(c.de, c.para);
    const TFiscBoletoRetornoWS& r = l.b.ListadeBoletos()[0]->RetornoWeb();
    EXPECT_TRUE(l.lido) << c.para;
    EXPECT_EQ(r.DadosRet.ControleNegocial.NSU, c.nsu) << c.para;
    EXPECT_EQ(r.DadosRet.TituloRet.NumeroDocumento, c.documento) << c.para;
  }
}

TEST(CaixaLeitor, ADateOutsideTheCalendarFormEndsTheReading) {
  // The due date takes the year-first form alone, unlike the payment time, which also reads with
  // slashes. The last value has the right form but names a day that does not exist.
  for (const std::string data : {"10/02/2026", "10.02.2026", "10-02-2026", "2026-02-30"}) {
    LeituraCaixa l("<DATA_VENCIMENTO>2026-02-10", "<DATA_VENCIMENTO>" + data);
    EXPECT_FALSE(l.lido) << data;
    EXPECT_EQ(l.Titulo().NumeroDocumento, "D1") << data;  // read before it
    EXPECT_EQ(l.Titulo().ValorDocumento, 0) << data;      // never reached
  }
}

}  // namespace
}  // namespace quinvo::boleto
