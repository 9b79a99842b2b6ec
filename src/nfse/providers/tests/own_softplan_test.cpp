// SoftPlan against the loopback double: the processing and substitute
// documents by hand from the layout, the OAuth password grant with its
// values percent-encoded and the Basic key, the bearer token on every later
// call, the issue, the query by number with the XML download, the signed
// cancellation and the substitution. The token call, the issue and the
// query leave test-output/nfse-providers/softplan/.
#include <gtest/gtest.h>

#include "dfe/text/fiscal_text.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/softPlan.h"
#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

struct TClasseSoft {
  const char* nome;
  const char* provedor;
  const char* versao;
};

void PreencherSoft(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5, 10, 0, 0);
  n.Servico.CFPS = "9201";
  auto& v = n.Servico.Valores;
  v.BaseCalculo = v.ValorServicos = 100;
  v.ValorIss = 5;
  auto& t = n.Tomador;
  t.Endereco.Bairro = "Centro";
  t.Endereco.CEP = "88010000";
  t.Endereco.Endereco = "Rua A";
  t.Endereco.Numero = "10";
  t.Endereco.CodigoMunicipio = "4205407";
  t.Endereco.xMunicipio = "Florianópolis";
  t.Endereco.UF = "SC";
  t.Endereco.CodigoPais = 1058;
  t.Contato.Email = "cliente@x.test";
  t.Contato.Telefone = "(48) 3333-4444";
  t.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  t.RazaoSocial = "Cliente";
  auto& i = n.Servico.ItemServico.New();
  i.Aliquota = 5;
  i.BaseCalculo = 100;
  i.CodServ = "1";
  i.Descricao = "Consultoria";
  i.CodigoCnae = "6201";
  i.Quantidade = 1;
  i.ValorTotal = i.ValorUnitario = 100;
}

// PreencherSoft(n, "7") with the AEDF "7654321", by hand from the layout.
constexpr const char* kProcessamento =
    "<xmlProcessamentoNfpse><bairroTomador>Centro</bairroTomador><baseCalculo>100.00</baseCalculo><cfps>9201</cfps>"
    "<codigoMunicipioTomador>4205407</codigoMunicipioTomador><codigoPostalTomador>88010000</codigoPostalTomador>"
    "<dataEmissao>2024-03-05</dataEmissao><emailTomador>cliente@x.test</emailTomador><identificacao>7</identificacao>"
    "<identificacaoTomador>12345678909</identificacaoTomador><itensServico><itemServico><aliquota>0.0500</aliquota>"
    "<baseCalculo>100.0000</baseCalculo><cst>1</cst><descricaoServico>Consultoria</descricaoServico><idCNAE>6201"
    "</idCNAE><quantidade>1.00</quantidade><valorTotal>100.0000</valorTotal><valorUnitario>100.0000</valorUnitario>"
    "</itemServico></itensServico><logradouroTomador>Rua A</logradouroTomador><nomeMunicipioTomador>Florianopolis"
    "</nomeMunicipioTomador><numeroAEDF>7654321</numeroAEDF><numeroEnderecoTomador>10</numeroEnderecoTomador>"
    "<paisTomador>1058</paisTomador><razaoSocialTomador>Cliente</razaoSocialTomador><telefoneTomador>4833334444"
    "</telefoneTomador><ufTomador>SC</ufTomador><valorISSQN>5.00</valorISSQN><valorTotalServicos>100.00"
    "</valorTotalServicos></xmlProcessamentoNfpse>";

constexpr const char* kNfse =
    "<xmlNfpse><numeroSerie>7</numeroSerie><codigoVerificacao>CV77</codigoVerificacao><dataEmissao>2024-03-05"
    "</dataEmissao><statusNFPSe>1</statusNFPSe><cnpjPrestador>11222333000181</cnpjPrestador><razaoSocialPrestador>"
    "Prestador</razaoSocialPrestador><valorISSQN>5.00</valorISSQN><valorTotalServicos>100.00</valorTotalServicos>"
    "<homologacao>true</homologacao><identificacao>7</identificacao><razaoSocialTomador>Cliente</razaoSocialTomador>"
    "<itensServico><itemServico><aliquota>0.05</aliquota><codigoCNAE>6201</codigoCNAE><descricaoCNAE>Software"
    "</descricaoCNAE><descricaoServico>Consultoria</descricaoServico><valorTotal>100.00</valorTotal></itemServico>"
    "</itensServico></xmlNfpse>";

const std::string kToken = "qv-Token-1234";

class NFSeSoftPlan : public NFSeOwn<TClasseSoft> {
 protected:
  std::string Caminho() const override { return "/sp"; }
  void SetUp() override {
    NFSeOwn<TClasseSoft>::SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    c_->Configuracoes().Geral().Emitente.WSChaveAutoriz = "7654321";
  }
  void TearDown() override {
    NFSeOwn<TClasseSoft>::TearDown();
    // The grant's path carries the values percent-encoded: out of the log too.
    const fs::path log = saida_ / "mock-log.jsonl";
    if (!fs::exists(log)) return;
    std::string t = Ler(log);
    for (const std::string& s : Segredos())
      t = dfe::texto::Substituir(t, provedores::CodificarUrl(s), "********");
    Gravar(log, t);
  }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherSoft(n, rps); }
  std::vector<std::string> Segredos() const override {
    return {kWSSenha, kWSChaveAcesso, kWSFraseSecr, "7654321", kToken,
            TFiscNFSeProviderSoftPlan::ChaveBasica(kWSChaveAcesso, kWSFraseSecr)};
  }
  std::string CaminhoToken() const {
    return "/sp/autenticacao/oauth/token?grant_type=password&username=qv-usuario&password=qv-S3nha%26%3C%22x"
           "&client_id=qv-Chave%26%3C%22x&client_secret=qv-Frase%26%3C%22x";
  }
  void Token() {
    mock_->Cenario({{"POST " + CaminhoToken(),
                     Rota("{\"access_token\":\"" + kToken + "\",\"expires_in\":3600}", 200, "application/json")}});
    c_->GerarToken();
  }
  const TNFSeConsultaNFSeResponse& ConsultarPor(TtpConsulta tipo, const char* numero) {
    TInfConsultaNFSe i;
    i.tpConsulta = tipo;
    i.NumeroIniNFSe = numero;
    c_->ConsultarNFSeGenerico(i);
    return c_->WebService().ConsultaNFSe;
  }
  const TNFSeWebserviceResponse& Emitir1(const json& rota) {
    mock_->Cenario({{"POST /sp/processamento/notas/processa", rota}});
    return Enviar(1);
  }
};

TEST_P(NFSeSoftPlan, TheDocumentsFollowTheLayout) {
  TNFSe n;
  PreencherSoft(n, "7");
  std::string alertas;
  EXPECT_EQ(Documento(n, &alertas), kProcessamento);
  EXPECT_EQ(n.InfID.ID, "7");
  // The substitute layout: its own root, items of a description alone.
  n.NfseSubstituida = "900";
  const std::string s = Documento(n);
  EXPECT_EQ(s.rfind("<xmlProcessamentoNfpseSubstituta><bairroTomador>Centro</bairroTomador><codigoPostalTomador>", 0),
            0u) << s;
  EXPECT_NE(s.find("<identificacao>7</identificacao><itensServico><itemServico><descricaoServico>Consultoria"
                   "</descricaoServico></itemServico></itensServico><logradouroTomador>Rua A</logradouroTomador>"
                   "<numeroAEDF>7654321</numeroAEDF><numeroEnderecoTomador>10</numeroEnderecoTomador><nuNotaFiscal>900"
                   "</nuNotaFiscal><razaoSocialTomador>Cliente</razaoSocialTomador><telefoneTomador>4833334444"
                   "</telefoneTomador></xmlProcessamentoNfpseSubstituta>"),
            std::string::npos)
      << s;
  for (const char* falta : {"cfps", "valorISSQN", "aliquota", "dataEmissao"})
    EXPECT_EQ(s.find(std::string("<") + falta + ">"), std::string::npos) << falta;
  // The additional data go out as typed, the component's line-break mark
  // among them.
  n.NfseSubstituida.clear();
  n.OutrasInformacoes = "Linha 1|Linha 2";
  const std::string d = Documento(n);
  EXPECT_NE(d.find("<dadosAdicionais>Linha 1|Linha 2</dadosAdicionais>"), std::string::npos) << d;
}

TEST_P(NFSeSoftPlan, TheNoteAndTheRpsRead) {
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(kNfse, n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.Numero, "7");
  EXPECT_EQ(n.CodigoVerificacao, "CV77");
  EXPECT_EQ(n.Producao, snNao);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 95);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].Aliquota, 0.05);
  EXPECT_EQ(n.Servico.ItemServico[0].Descricao, "(6201 - Software)\r\nConsultoria");
  TNFSe r;
  PreencherSoft(r, "1");
  TNFSe lido;
  ASSERT_TRUE(c_->Provider()->LerXML(kProcessamento, lido, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(lido.IdentificacaoRps.Numero, "7");
  EXPECT_EQ(lido.Tomador.Endereco.CodigoPais, 1058);
  EXPECT_EQ((lido.DataEmissao), (dfe::EncodeDateTime(2024, 3, 5)));
  EXPECT_DOUBLE_EQ(lido.Servico.Valores.ValorIss, 5);
}

TEST_P(NFSeSoftPlan, SendQueryAndCancel) {
  Token();
  const auto& t = c_->WebService().GerarToken;
  ASSERT_TRUE(t.Sucesso) << Erros(t);
  EXPECT_EQ(t.Token, kToken);
  EXPECT_EQ(t.ReqUrl.find('?'), std::string::npos) << t.ReqUrl;
  EXPECT_NE(t.ReqUrl.find("/autenticacao/oauth/token"), std::string::npos) << t.ReqUrl;

  const auto& e = Emitir1(Rota("<xmlNfpse><numeroSerie>7</numeroSerie><codigoVerificacao>CV77</codigoVerificacao>"
                               "<dataEmissao>2024-03-05</dataEmissao></xmlNfpse>",
                               200, "application/xml"));
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.CodigoVerificacao, "CV77");
  EXPECT_EQ(c_->WebService().Emite.CodigoVerificacao, "CV77") << "the issue's own field, which its report prints";
  EXPECT_EQ(e.NumeroNota, "7");
  EXPECT_EQ((e.Data), (dfe::EncodeDateTime(2024, 3, 5)));

  mock_->Cenario({{"GET /sp/consultas/notas/numero/7",
                   Rota("{\"notas\":[{\"id\":55,\"cdVerificacao\":\"CV77\",\"numero\":\"7\","
                        "\"dataEmissao\":\"2024-03-05T10:00:00\"}]}",
                        200, "application/json")},
                  {"GET /sp/consultas/notas/xml/55/12345", Rota(kNfse, 200, "application/xml")}});
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorNumero;
  i.NumeroIniNFSe = "7";
  c_->ConsultarNFSeGenerico(i);
  const auto& q = c_->WebService().ConsultaNFSe;
  EXPECT_TRUE(q.Sucesso) << Erros(q);
  EXPECT_EQ(q.NumeroNota, "7");
  EXPECT_EQ(q.CodigoVerificacao, "CV77");
  EXPECT_EQ(q.ArquivoRetorno, kNfse);

  const auto p = mock_->Pedidos();
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0]["path"], CaminhoToken());
  EXPECT_EQ(p[0]["body"], "");
  EXPECT_EQ(p[0]["content_type"], "application/x-www-form-urlencoded");
  EXPECT_EQ(p[0]["headers"]["Authorization"], "Basic cXYtQ2hhdmUmPCJ4OnF2LUZyYXNlJjwieA==");
  for (size_t k = 1; k < 4; ++k) {
    EXPECT_EQ(p[k]["headers"]["Authorization"], "Bearer " + kToken) << k;
    EXPECT_EQ(p[k]["headers"]["Accept"], "*/*") << k;
  }
  EXPECT_EQ(p[1]["method"], "POST");
  EXPECT_EQ(p[1]["content_type"], "application/xml");
  const std::string envio = p[1]["body"];
  EXPECT_EQ(envio.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><xmlProcessamentoNfpse><bairroTomador>", 0), 0u)
      << envio.substr(0, 200);
  EXPECT_NE(envio.find("</valorTotalServicos><Signature"), std::string::npos);
  EXPECT_EQ(p[2]["method"], "GET");
  EXPECT_EQ(p[3]["method"], "GET");
}

TEST_P(NFSeSoftPlan, TheIssueSignsByTheFlagOfItsSendMode) {
  // Unitary: the provider signs the RPS of an issue by unit; a batch mode
  // asks for the batch flag, which the provider leaves off. The batch is
  // built as the issue builds it (SoftPlan offers no batch service to send it).
  struct TCaso {
    TmodoEnvio modo;
    bool assinado;
  };
  for (const TCaso& k : {TCaso{meAutomatico, true}, TCaso{meUnitario, true}, TCaso{meLoteAssincrono, false},
                         TCaso{meLoteSincrono, false}}) {
    c_->NotasFiscais().Clear();
    PreencherSoft(c_->NotasFiscais().New().NFSe(), "7");
    c_->GerarLote("31", 1, k.modo);
    const auto& g = c_->WebService().Gerar;
    EXPECT_TRUE(g.Sucesso) << k.modo << ": " << Erros(g);
    EXPECT_NE(g.ArquivoEnvio.find("<xmlProcessamentoNfpse>"), std::string::npos) << k.modo;
    EXPECT_EQ(g.ArquivoEnvio.find("<Signature") != std::string::npos, k.assinado) << k.modo;
    EXPECT_EQ(c_->NotasFiscais().Items(0).XmlRps.find("<Signature") != std::string::npos, k.assinado) << k.modo;
  }
  // The issue sends the signed RPS.
  Token();
  const auto& e = Emitir1(Rota("<xmlNfpse><numeroSerie>7</numeroSerie></xmlNfpse>", 200, "application/xml"));
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_NE(mock_->Pedidos().back()["body"].get<std::string>().find("<Signature"), std::string::npos);
}

TEST_P(NFSeSoftPlan, TheAnswersAndTheirErrors) {
  struct TCaso {
    const char* nome;
    json rota;
    bool sucesso;
    std::string erros;
  };
  const std::vector<TCaso> casos = {
      {"a message", Rota("<erro><message>AEDF inválido</message></erro>", 400, "application/xml"), false,
       "=AEDF inválido;"},
      {"a JSON error", Rota("{\"error\":\"invalid_token\",\"error_description\":\"Token expirado\"}", 401,
                            "application/json"),
       false, "invalid_token=Token expirado;"},
      {"an empty body", Rota("", 200, "application/xml"), false, ErroRespostaVazia(mock_->Url("/sp/processamento/notas/processa"))},
      {"a date that is no date", Rota("<xmlNfpse><numeroSerie>7</numeroSerie><dataEmissao>2024-13-45</dataEmissao></xmlNfpse>",
                                      200, "application/xml"),
       false, "X999=Erro de Conexão: Data inválida: 2024-13-45;"},
  };
  for (const auto& k : casos) {
    const auto& e = Emitir1(k.rota);
    EXPECT_EQ(e.Sucesso, k.sucesso) << k.nome;
    EXPECT_EQ(Erros(e), k.erros) << k.nome;
  }
  // The token: a text that is no JSON, and an error of the grant.
  mock_->Cenario({{"POST " + CaminhoToken(), Rota("<html>Negado</html>", 200, "text/html")}});
  c_->GerarToken();
  const auto& t = c_->WebService().GerarToken;
  EXPECT_EQ(Erros(t), "X212=Não foi retornado nenhum JSON.;");
  EXPECT_EQ(t.Erros().Count() ? t.Erros()[0].Correcao : "", "<html>Negado</html>");
  mock_->Cenario({{"POST " + CaminhoToken(),
                   Rota("{\"error\":\"invalid_grant\",\"error_description\":\"Senha\"}", 200, "application/json")}});
  c_->GerarToken();
  EXPECT_EQ(Erros(c_->WebService().GerarToken), "X999=invalid_grant;");
  EXPECT_EQ(c_->WebService().GerarToken.Token, "");
  // A query answer without "notas" is the note itself; no id, no download.
  mock_->Cenario({{"GET /sp/consultas/notas/numero/7", Rota("{\"numero\":\"7\",\"notas\":[]}", 200, "application/json")}});
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorNumero;
  i.NumeroIniNFSe = "7";
  c_->ConsultarNFSeGenerico(i);
  EXPECT_EQ(c_->WebService().ConsultaNFSe.NumeroNota, "7");
  mock_->Cenario({{"GET /sp/consultas/notas/numero/7", Rota("<x/>", 200, "application/xml")}});
  c_->ConsultarNFSeGenerico(i);
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSe), "X212=Não foi retornado nenhum JSON.;");
}

// A document that cannot be built (here: signed with a certificate whose
// password is wrong) stops the issue with the failure itself, where the
// substitution answers it as its own X999; nothing goes out either way.
TEST_P(NFSeSoftPlan, AFailureWhileBuildingReachesTheIssuesCaller) {
  Token();
  const size_t pedidos = mock_->Pedidos().size();
  c_->Configuracoes().Certificados().SetSenha("senha errada");
  c_->NotasFiscais().Clear();
  PreencherSoft(c_->NotasFiscais().New().NFSe(), "7");
  EXPECT_ANY_THROW(c_->Emitir("31", meUnitario, false));
  TInfCancelamento sub;
  sub.NumeroNFSe = "7";
  sub.CodVerificacao = "CV77";
  sub.MotCancelamento = "Substituição";
  sub.CodCancelamento = "1";
  c_->NotasFiscais().Items(0).NFSe().NfseSubstituida = "7";
  EXPECT_NO_THROW(c_->SubstituirNFSe(sub));
  EXPECT_EQ(Erros(c_->WebService().SubstituiNFSe).rfind("X999=Erro de Conexão: ", 0), 0u)
      << Erros(c_->WebService().SubstituiNFSe);
  EXPECT_EQ(mock_->Pedidos().size(), pedidos);
}

TEST_P(NFSeSoftPlan, CancellationAndSubstitution) {
  TInfCancelamento canc;
  c_->Configuracoes().Geral().Emitente.WSChaveAutoriz.clear();
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X110=Motivo do Cancelamento não informado.;");
  canc.MotCancelamento = "Erro <de> digitação";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X125=Emitente.WSChaveAutoriz não informada.;");
  c_->Configuracoes().Geral().Emitente.WSChaveAutoriz = "7654321";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X108=Número da NFSe não informado.;");
  canc.NumeroNFSe = "7";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X117=Código de Verificação/Validação não informado.;");
  EXPECT_TRUE(mock_->Pedidos().empty());

  // Two notes are too many for a substitution.
  Enviar(0);
  for (int k = 0; k < 2; ++k) PreencherSoft(c_->NotasFiscais().New().NFSe(), std::to_string(7 + k));
  TInfCancelamento sub;
  sub.NumeroNFSe = "7";
  sub.CodVerificacao = "CV77";
  sub.MotCancelamento = "Substituição";
  sub.CodCancelamento = "1";
  c_->SubstituirNFSe(sub);
  EXPECT_EQ(Erros(c_->WebService().SubstituiNFSe),
            "X003=Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2;");
  c_->NotasFiscais().Clear();
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  PreencherSoft(n, "8");
  n.NfseSubstituida = "7";
  mock_->Cenario({{"POST /sp/processamento/notas/processa-substituta",
                   Rota("<xmlNfpse><numeroSerie>8</numeroSerie></xmlNfpse>", 200, "application/xml")},
                  {"POST /sp/cancelamento/notas/cancela",
                   Rota("<xmlNfpse><identificacao>7</identificacao></xmlNfpse>", 200, "application/xml")}});
  c_->SubstituirNFSe(sub);
  EXPECT_TRUE(c_->WebService().SubstituiNFSe.Sucesso) << Erros(c_->WebService().SubstituiNFSe);
  // A later cancellation through the same provider is signed again.
  canc.CodVerificacao = "CV77";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(k.Sucesso) << Erros(k);
  const auto p = mock_->Pedidos();
  ASSERT_GE(p.size(), 2u);
  const std::string s = p[0]["body"], c = p[1]["body"];
  EXPECT_NE(s.find("<xmlProcessamentoNfpseSubstituta>"), std::string::npos) << s.substr(0, 200);
  EXPECT_NE(s.find("<Signature"), std::string::npos);
  EXPECT_NE(c.find("<xmlCancelamentoNfpse><motivoCancelamento>Erro &lt;de&gt; digitacao</motivoCancelamento><nuAedf>"
                   "7654321</nuAedf><nuNotaFiscal>7</nuNotaFiscal><codigoVerificacao>CV77</codigoVerificacao>"),
            std::string::npos)
      << c.substr(0, 400);
  EXPECT_NE(c.find("</codigoVerificacao><Signature"), std::string::npos) << c.substr(0, 400);
}

TEST_P(NFSeSoftPlan, NoFileLeftHoldsACredential) {
  Token();
  ASSERT_TRUE(Emitir1(Rota("<xmlNfpse><numeroSerie>7</numeroSerie></xmlNfpse>", 200, "application/xml")).Sucesso);
  // The stored RPS is the signed document sent, AEDF number included (it is
  // the municipality's authorisation, not a credential).
  const TNotaFiscal& nota = c_->NotasFiscais().Items(0);
  ASSERT_FALSE(nota.NomeArqRps.empty());
  const fs::path rps = nota.NomeArqRps;
  EXPECT_EQ(Ler(rps), nota.XmlRps);
  EXPECT_NE(nota.XmlRps.find("<numeroAEDF>7654321</numeroAEDF>"), std::string::npos) << nota.XmlRps;
  EXPECT_NE(nota.XmlRps.find("<SignatureValue>"), std::string::npos) << nota.XmlRps;
  TearDown();
  for (const auto& f : fs::recursive_directory_iterator(saida_)) {
    if (!f.is_regular_file()) continue;
    const std::string t = Ler(f.path());
    for (const std::string& s : Segredos()) {
      if (s == "7654321" && fs::equivalent(f.path(), rps)) continue;
      EXPECT_EQ(t.find(s), std::string::npos) << f.path() << " holds " << s;
      EXPECT_EQ(t.find(provedores::CodificarUrl(s)), std::string::npos) << f.path() << " holds " << s;
    }
  }
}

// A cancelled note as either answer gives it: the cancellation's XML and the
// query's JSON (its verification code under a name of its own).
TEST_P(NFSeSoftPlan, TheCancelledNoteOfEitherAnswer) {
  mock_->Cenario({{"POST /sp/cancelamento/notas/cancela",
                   Rota("<xmlNfpse><identificacao>7</identificacao><codigoVerificacao>CV77</codigoVerificacao>"
                        "<dataEmissao>2024-03-05</dataEmissao><dataCancelamento>2024-03-06</dataCancelamento>"
                        "<motivoCancelamento>Erro</motivoCancelamento></xmlNfpse>",
                        200, "application/xml")},
                  {"GET /sp/consultas/notas/numero/7",
                   Rota("{\"cdVerificacao\":\"CV78\",\"numero\":\"7\",\"dataEmissao\":\"2024-03-05T10:00:00\","
                        "\"dataCancelamento\":\"2024-03-07T11:00:00\",\"motivoCancelamento\":\"Duplicada\"}",
                        200, "application/json")},
                  {"GET /sp/consultas/notas/xml/0/12345", Rota(kNfse, 200, "application/xml")}});
  TInfCancelamento canc;
  canc.MotCancelamento = "Erro";
  canc.NumeroNFSe = "7";
  canc.CodVerificacao = "CV77";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  ASSERT_TRUE(k.Sucesso) << Erros(k);
  EXPECT_EQ(k.NumeroNota, "7");
  // The answer's code lands in the field every answer has and in the
  // cancellation's own field of that name.
  EXPECT_EQ(static_cast<const TNFSeWebserviceResponse&>(k).CodigoVerificacao, "CV77");
  EXPECT_EQ(k.CodigoVerificacao, "CV77");
  EXPECT_EQ((k.Data), (dfe::EncodeDateTime(2024, 3, 5)));
  EXPECT_EQ((k.DataCanc), (dfe::EncodeDateTime(2024, 3, 6)));
  EXPECT_EQ(k.DescSituacao, "Erro");
  const auto& q = ConsultarPor(tcPorNumero, "7");
  ASSERT_TRUE(q.Sucesso) << Erros(q);
  EXPECT_EQ(q.NumeroNota, "7");
  EXPECT_EQ(q.CodigoVerificacao, "CV78");
  EXPECT_EQ((q.Data), (dfe::EncodeDateTime(2024, 3, 5, 10, 0, 0)));
  EXPECT_EQ((q.DataCanc), (dfe::EncodeDateTime(2024, 3, 7, 11, 0, 0)));
  EXPECT_EQ(q.DescSituacao, "Duplicada");
  // Without an id the download still runs, by NSU 0, and its XML is the answer.
  const auto p = mock_->Pedidos();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[2]["path"], "/sp/consultas/notas/xml/0/12345");
  EXPECT_EQ(q.ArquivoRetorno, kNfse);
}

// The query goes by number alone and needs the number; the other kinds get
// the own layouts' answer; none asks the server.
TEST_P(NFSeSoftPlan, TheQueryNeedsItsNumber) {
  struct TCaso {
    TtpConsulta tipo;
    const char* numero;
    const char* erros;
  };
  for (const TCaso& k : {TCaso{tcPorCodigoVerificacao, "7", "X001=Serviço não implementado pelo Provedor.;"},
                         TCaso{tcPorNumero, "", "X108=Número da NFSe não informado.;"}})
    EXPECT_EQ(Erros(ConsultarPor(k.tipo, k.numero)), k.erros) << k.tipo << k.numero;
  for (const TtpConsulta tipo : {tcPorFaixa, tcPorPeriodo}) {
    try {
      ConsultarPor(tipo, "7");
      ADD_FAILURE() << tipo;
    } catch (const dfe::EFiscDFeException& e) {
      EXPECT_STREQ(e.what(), "Serviço Preparar Consulta NFSe por Faixa não implementado para este provedor.") << tipo;
    }
  }
  EXPECT_TRUE(mock_->Pedidos().empty());
}

INSTANTIATE_TEST_SUITE_P(SoftPlan, NFSeSoftPlan, ::testing::Values(TClasseSoft{"SoftPlan", "SoftPlan", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
