// RLZ against the loopback double: the nota document by hand from the
// layout, its reader, the escaped urn:server.issqn operations, the issue's
// answer and the notes of a month; the national API's schema folder and the
// versions without a class. The send and the query leave
// test-output/nfse-providers/rlz/; the national API's services
// test-output/nfse-providers/rlzapipropria/.
#include <gtest/gtest.h>

#include "dfe/text/fiscal_text.h"
#include "nfse/national/packing.h"
#include "nfse/providers/rlz.h"
#include "nfse/providers/tests/api_propria_fixture.h"
#include "nfse/providers/tests/own_fixture.h"
#include "nfse/providers/tests/own_layout_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// The tests drive the RLZ provider through the fixture's component c_ against a scripted HTTP
// double, and call its writer and reader directly for the document checks. PreencherRlz supplies
// the invoice that is compared with kNota and then sent, while kNfse serves as the server's note
// for the reader, the issue and the monthly list. In both directions the payload is XML escaped as
// text inside a SOAP parameter, so its special characters pass through two levels of escaping. The
// last part moves to a second fixture for the national API, whose XML travels compressed inside
// JSON.
struct TClasseRlz {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// Fills the one invoice behind kNota, so the two must change together. The RPS number has no
// element in that document, while the series "U" does.
void PreencherRlz(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "U";
  n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5, 10, 0, 0);
  n.Vencimento = dfe::EncodeDateTime(2024, 4, 5);
  n.OptanteSimplesNacional = snSim;
  // The semicolon is the line break mark chosen in SetUp, and the writer turns it into the
  // layout's own mark: "Linha 1|Linha 2".
  n.OutrasInformacoes = "Linha 1;Linha 2";
  // The punctuation is deliberate: documents and registration must be written as digits alone, so
  // this gives 11222333000181 and "123.45" below gives 12345.
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123.45";
  n.Prestador.Endereco.CEP = "30110000";
  auto& v = n.Servico.Valores;
  // The other federal taxes stay unset and are still written, as 0.00, so the layout keeps their
  // elements.
  v.ValorPis = 1.5;
  // Rates take four decimal places here, 2.0000, whereas amounts and quantities take two.
  v.Aliquota = 2;
  auto& i = n.Servico.ItemServico.New();
  i.Quantidade = 1;
  i.Descricao = "Suporte";
  i.ValorUnitario = 100;
  // Written with its dot, unlike the code in the server's note, which has 107.
  i.ItemListaServico = "1.07";
  auto& t = n.Tomador;
  t.Endereco.Endereco = "Rua A";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CEP = "30110000";
  t.Endereco.xMunicipio = "Belo Horizonte";
  t.Endereco.UF = "MG";
  t.RazaoSocial = "Cliente";
  t.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
}

// PreencherRlz(n, "7"), by hand from the layout; {chave} the access key as text.
constexpr const char* kNota =
    "<nota><cpfcnpj>11222333000181</cpfcnpj><inscricao>12345</inscricao><chave>{chave}</chave><cep>30110000</cep>"
    "<data>2024-03-05</data><modelo>Eletronica</modelo><serie>U</serie><vencimento>2024-04-05</vencimento>"
    "<pis>1.50</pis><csll>0.00</csll><cofins>0.00</cofins><irff>0.00</irff><situacao>Emitida</situacao>"
    "<optante>Sim</optante><aliquota>2.0000</aliquota><texto>Linha 1|Linha 2</texto><servicos><servico>"
    "<quantidade>1.00</quantidade><atividade>Suporte</atividade><valor>100.00</valor><deducao>0.00</deducao>"
    "<codigoservico>1.07</codigoservico></servico></servicos><tomador><endereco>Rua A</endereco><bairro>Centro"
    "</bairro><cep>30110000</cep><cidade>Belo Horizonte</cidade><uf>MG</uf><nome>Cliente</nome><cpfcnpj>12345678909"
    "</cpfcnpj></tomador></nota>";

// An accepted note as the server returns it, used for the reader, the issue and the list. It
// carries codigo 1 together with a number; the refusal tested below has codigo 5 and a message.
// The town is given as a code with no state beside it, and the address holds an escaped ampersand,
// so both need work from the reader.
constexpr const char* kNfse =
    "<nota><codigo>1</codigo><numero>900</numero><data>2024-03-05</data><serie>U</serie>"
    "<optantesimples>2</optantesimples><codigoverificacao>CV9</codigoverificacao><situacao>Emitida</situacao>"
    "<url>https://a.test/n?x=1&amp;y=2</url><guia>G1</guia><servicos><servico><quantidade>1.000000</quantidade>"
    "<atividade>Um|Dois</atividade><valor>100.00</valor><total>100.00</total><codigoservico>107</codigoservico>"
    "</servico></servicos><tomador><cidade>3106200</cidade><nome>Cliente</nome><cpfcnpj>12345678909</cpfcnpj>"
    "</tomador></nota>";

// Wraps the content as escaped text inside return, the way the operations deliver their XML.
// Ampersands are replaced before the tags are escaped; in the opposite order the entities just
// made for the tags would be escaped again. An entity already in kNfse thus gains a level, and one
// decoding gives back the original XML.
std::string Soap(const std::string& op, const std::string& conteudo) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/"
         "soap/envelope/\"><SOAP-ENV:Body><ns1:" + op + "Response xmlns:ns1=\"urn:server.issqn\"><return>" +
         dfe::EscaparTagsXml(dfe::texto::Substituir(conteudo, "&", "&amp;")) + "</return></ns1:" + op +
         "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

class NFSeRLZ : public NFSeOwn<TClasseRlz> {
 protected:
  std::string Caminho() const override { return "/rlz"; }
  void SetUp() override {
    NFSeOwn<TClasseRlz>::SetUp();
    // A fatal assertion in the base SetUp leaves just that function. Without this return the next
    // line could use a component that was not created.
    if (::testing::Test::HasFatalFailure()) return;
    // The line break mark that the writer test depends on for the text of OutrasInformacoes.
    c_->Configuracoes().WebServices().QuebradeLinha = ";";
  }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherRlz(n, rps); }
  json Soap200(const std::string& op, const std::string& conteudo) const {
    return Rota(Soap(op, conteudo), 200, "text/xml");
  }
  // Queries the notes of a month. The kind is by number, but no number is set: the start date
  // alone selects them. The result is a reference into the component, so read it before querying
  // again.
  const TNFSeConsultaNFSeResponse& Consultar(TDateTime inicio) {
    TInfConsultaNFSe i;
    i.tpConsulta = tcPorNumero;
    i.DataInicial = inicio;
    c_->ConsultarNFSeGenerico(i);
    return c_->WebService().ConsultaNFSe;
  }
};

// Checks the document as one exact text, then the two things that text cannot show: the other
// value of optante and the alert for too many services.
TEST_P(NFSeRLZ, TheDocumentFollowsTheLayout) {
  TNFSe n;
  PreencherRlz(n, "7");
  // The key contains an ampersand, a less-than sign and a quote. The first two are escaped in the
  // element's text and the quote is left as it is.
  EXPECT_EQ(Documento(n), dfe::texto::Substituir(kNota, "{chave}", "qv-Chave&amp;&lt;\"x"));
  n.OptanteSimplesNacional = snNao;
  // Ten more on top of the one from PreencherRlz make eleven services, enough for the writer to
  // raise an alert that names the element. The document is still produced.
  for (int k = 0; k < 10; ++k) n.Servico.ItemServico.New().Descricao = "x";
  std::string alertas;
  const std::string d = Documento(n, &alertas);
  EXPECT_NE(d.find("<optante>Nao</optante>"), std::string::npos);
  EXPECT_NE(alertas.find("servico"), std::string::npos) << alertas;
}

TEST_P(NFSeRLZ, TheNoteReads) {
  TNFSe n;
  // Starts with the other kind, so the txmlNFSe expected below can come from nowhere but the
  // reader.
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(kNfse, n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.Numero, "900");
  // The server's 2 in optantesimples means no; the writer uses the words Sim and Nao for the same
  // fact.
  EXPECT_EQ(n.OptanteSimplesNacional, snNao);
  EXPECT_EQ(n.Link, "https://a.test/n?x=1&y=2");
  // The answer has just the code 3106200 in cidade. The name and the state MG are derived from it.
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "Belo Horizonte");
  EXPECT_EQ(n.Tomador.Endereco.UF, "MG");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  // The reverse of the writer's conversion: the "|" of the layout becomes a real line break.
  EXPECT_EQ(n.Servico.ItemServico[0].Descricao, "Um\r\nDois");
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].Quantidade, 1);
}

TEST_P(NFSeRLZ, SendQueryAndCancel) {
  // Routes are keyed by the SOAP action, the namespace and the operation joined with "#". The list
  // holds two notes, number 7 and number 900.
  mock_->Cenario({{"POST /rlz#urn:server.issqn#gravaNotaXML", Soap200("gravaNotaXML", kNfse)},
                  {"POST /rlz#urn:server.issqn#listarNotasXML",
                   Soap200("listarNotasXML", "<notas><nota><codigo>1</codigo><numero>7</numero></nota>" +
                                                 std::string(kNfse) + "</notas>")}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.NumeroNota, "900");
  // The protocol is taken from the guia element of the returned note.
  EXPECT_EQ(e.Protocolo, "G1");
  EXPECT_EQ(e.CodigoVerificacao, "CV9");
  EXPECT_EQ(e.Link, "https://a.test/n?x=1&y=2");
  EXPECT_EQ(e.Situacao, "Emitida");
  // The issued note is written back into the one that was sent and not added beside it, so the
  // list still has one entry, now with the number 900.
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "900");

  // The day has no effect on the request: 15 March 2024 goes out as the year 2024 and the month 3,
  // without a leading zero.
  const auto& q = Consultar(dfe::EncodeDateTime(2024, 3, 15));
  EXPECT_TRUE(q.Sucesso) << Erros(q);
  TNotaFiscal* n7 = c_->NotasFiscais().FindByRps("7");
  ASSERT_NE(n7, nullptr);

  const auto p = mock_->Pedidos();
  ASSERT_EQ(p.size(), 2u);
  // Both bodies are in call order, the issue first and then the query.
  const std::string envio = p[0]["body"], consulta = p[1]["body"];
  EXPECT_NE(envio.find("xmlns:urn=\"urn:server.issqn\""), std::string::npos);
  // The document goes as escaped text inside params, and the tax number has already lost its
  // punctuation.
  EXPECT_NE(envio.find("<urn:gravaNotaXML><params>&lt;nota&gt;&lt;cpfcnpj&gt;11222333000181&lt;/cpfcnpj&gt;"),
            std::string::npos) << envio.substr(0, 400);
  // The query repeats the issuer's tax number, registration and access key beside the period.
  EXPECT_NE(consulta.find("<urn:listarNotasXML><params>&lt;notas&gt;&lt;ano&gt;2024&lt;/ano&gt;&lt;mes&gt;3&lt;/mes&gt;"
                          "&lt;cpfcnpj&gt;11222333000181&lt;/cpfcnpj&gt;&lt;inscricao&gt;12345&lt;/inscricao&gt;"
                          "&lt;chave&gt;"),
            std::string::npos) << consulta;
}

TEST_P(NFSeRLZ, TheAnswersAndTheChecks) {
  for (const TFalhaSoap& f : FalhasSoap()) {
    // The key has no action, so it answers whichever operation is called; the cases below use it
    // for both.
    mock_->Cenario({{"POST /rlz", Rota(f.corpo, f.status, f.tipo)}});
    const auto& e = Enviar(1);
    EXPECT_FALSE(e.Sucesso) << f.nome;
    EXPECT_NE(Erros(e).find("X999"), std::string::npos) << f.nome << ": " << Erros(e);
  }
  struct TCaso {
    const char* nome;
    std::string nota;
    std::string erros;
  };
  // A refusal gives two errors, the server's own code with its message and then X203, because no
  // note came back. The second case shows that codigo 1 is not enough: without a number it is
  // still X203.
  const std::vector<TCaso> casos = {
      {"a refused note", "<nota><codigo>5</codigo><mensagem>Chave inválida</mensagem></nota>",
       "5=Chave inválida;X203=Não foi retornado nenhuma NFSe.;"},
      {"no number", "<nota><codigo>1</codigo></nota>", "X203=Não foi retornado nenhuma NFSe.;"},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /rlz", Soap200("gravaNotaXML", k.nota)}});
    const auto& e = Enviar(1);
    EXPECT_FALSE(e.Sucesso) << k.nome;
    EXPECT_EQ(Erros(e), k.erros) << k.nome;
  }
  // A list without the notas element is treated as a broken answer, X999, while the empty notas
  // element just below is a valid answer with nothing in it, X203.
  mock_->Cenario({{"POST /rlz", Soap200("listarNotasXML", "<x/>")}});
  EXPECT_EQ(Erros(Consultar(dfe::EncodeDateTime(2024, 3, 15))), "X999=Erro de Conexão: resposta sem o elemento notas.;");
  mock_->Cenario({{"POST /rlz", Soap200("listarNotasXML", "<notas/>")}});
  EXPECT_EQ(Erros(Consultar(dfe::EncodeDateTime(2024, 3, 15))), "X203=Não foi retornado nenhuma NFSe.;");
  // The double has already recorded the earlier calls, so the local checks are proved by an
  // unchanged count and not by zero.
  const size_t antes = mock_->Pedidos().size();
  // An empty start date stops the query with the code used for a missing number, in line with the
  // query being of the by-number kind.
  EXPECT_EQ(Erros(Consultar({})), "X108=Número da NFSe não informado.;");
  // The service takes one note per request, so a send of two is refused before it leaves.
  EXPECT_EQ(Erros(Enviar(2)).substr(0, 4), "X003");
  EXPECT_EQ(mock_->Pedidos().size(), antes);
}

TEST_P(NFSeRLZ, TheOtherVersionsAndTheNationalApi) {
  // A version with no class gives a component whose provider is null. It does not throw, so a
  // caller has to test the pointer before using it.
  EXPECT_EQ(Componente(mock_->Url(Caminho()), "2.02")->Provider(), nullptr);
  // The version stays 1.00; the parameter alone switches the component to the national API's
  // class.
  auto api = Componente(mock_->Url(Caminho()), "1.00", "Params=APIPropria:1\n");
  ASSERT_NE(api->Provider(), nullptr);
  EXPECT_EQ(api->Provider()->NomeClasse(), "TFiscNFSeProviderRLZAPIPropria");
  const std::string pasta = api->Provider()->GetSchemaPath();
  // Compares just the end of the path, because what comes before it depends on where the schemas
  // are installed.
  EXPECT_EQ(pasta.substr(pasta.size() - std::string("PadraoNacional/1.00/").size()), "PadraoNacional/1.00/") << pasta;
  auto v203 = Componente(mock_->Url(Caminho()), "2.03");
  ASSERT_NE(v203->Provider(), nullptr);
  EXPECT_EQ(v203->Provider()->NomeClasse(), "TFiscNFSeProviderRLZ203");
  // 2.03's rate: two places, four where the municipality asks.
  for (const auto& [params, aliquota] :
       {std::pair<std::string, std::string>{"", "<Aliquota>2.50</Aliquota>"},
        {"Params=Aliquota4Casas:\n", "<Aliquota>2.5000</Aliquota>"}}) {
    // The number of places is decided by the configuration and not by the note: the same 2.5 is
    // written as 2.50 or as 2.5000.
    auto c = Componente(mock_->Url(Caminho()), "2.03", params);
    ASSERT_NE(c->Provider(), nullptr) << params;
    TNFSe n;
    n.IdentificacaoRps.Numero = "7";
    n.Servico.Valores.Aliquota = 2.5;
    n.Servico.Valores.ValorServicos = 100;
    std::string xml, alertas;
    c->Provider()->GerarXml(n, xml, alertas);
    EXPECT_NE(xml.find(aliquota), std::string::npos) << params << "\n" << xml;
  }
}

TEST_P(NFSeRLZ, NoFileLeftHoldsACredential) {
  mock_->Cenario({{"POST /rlz", Soap200("gravaNotaXML", kNfse)}});
  ASSERT_TRUE(Enviar(1).Sucesso);
  // The query too: its message goes escaped inside the operation's parameter.
  mock_->Cenario({{"POST /rlz", Soap200("listarNotasXML", "<notas>" + std::string(kNfse) + "</notas>")}});
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorNumero;
  i.DataInicial = dfe::EncodeDateTime(2024, 3, 15);
  c_->ConsultarNFSeGenerico(i);
  EXPECT_TRUE(c_->WebService().ConsultaNFSe.Sucesso) << Erros(c_->WebService().ConsultaNFSe);
  // The wire carries the key escaped twice: the copies and the log do not.
  const std::string duasVezes = "qv-Chave&amp;amp;&amp;lt;";
  // The key is escaped once in the document and again when the document goes into params, so its
  // ampersand passes through two levels. Finding it in the request first proves that the key was
  // really sent; otherwise a clean search of the files would prove nothing.
  ASSERT_NE(mock_->Pedidos().front()["body"].get<std::string>().find(duasVezes), std::string::npos);
  // Called by hand so that the log and the saved copies are in place before they are searched.
  TearDown();
  ASSERT_TRUE(fs::exists(saida_ / "mock-log.jsonl"));
  // An empty folder would let the search pass without reading anything, so both the log and the
  // copies must exist first.
  ASSERT_FALSE(fs::is_empty(saida_ / "saved"));
  const auto lista = Segredos();
  // The pointers refer to the strings held by lista, which therefore has to stay alive and
  // unchanged until the search is done.
  std::vector<const char*> ponteiros;
  for (const auto& s : lista) ponteiros.push_back(s.c_str());
  ExpectNoSecretsIn(saida_, ponteiros);
}

// The kinds of NFS-e query not offered get the own layouts' answer, and
// nothing is sent.
TEST_P(NFSeRLZ, TheQueriesNotOfferedAreRefused) {
  // The refusals come in two forms, a coded error for the verification code and a plain sentence
  // for the others. The by-number kind is absent because it is the one used for the monthly list.
  const std::pair<TtpConsulta, std::string> casos[] = {
      {tcPorCodigoVerificacao, "X001=Serviço não implementado pelo Provedor.;"},
      {tcPorFaixa, "Serviço Preparar Consulta NFSe por Faixa não implementado para este provedor."},
      {tcServicoPrestado, "Serviço Preparar Consulta NFSe Servico Prestado não implementado para este provedor."},
      {tcServicoTomado, "Serviço Preparar Consulta NFSe Servico Tomado não implementado para este provedor."},
  };
  for (const auto& [tipo, recusa] : casos) EXPECT_EQ(RecusaDaConsulta(*c_, tipo), recusa) << tipo;
  EXPECT_TRUE(mock_->Pedidos().empty());
}

INSTANTIATE_TEST_SUITE_P(RLZ, NFSeRLZ, ::testing::Values(TClasseRlz{"RLZ", "RLZ", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

// The national standard at RLZ's address: its services on the national paths.
class NFSeRLZAPIPropria : public testing::NFSeApiPropria {
 protected:
  // The fourth text is the name of the TEST_F below, so a rename has to be made in both places.
  NFSeRLZAPIPropria()
      : NFSeApiPropria("rlzapipropria", "RLZ", "TFiscNFSeProviderRLZAPIPropria", "TheNationalServicesAtItsAddress",
                       true) {}
};

TEST_F(NFSeRLZAPIPropria, TheNationalServicesAtItsAddress) {
  // The same key goes into the note's Id, the event's Ids, the addresses of the query and the
  // event, and the answer to the emission, so all of them agree.
  const std::string chave = "31062001211222333000181000000000012326030000001235";
  const std::string nfse = "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infNFSe Id=\"NFS" +
                           chave + "\"><nNFSe>77</nNFSe><dhProc>2026-03-10T10:00:05-03:00</dhProc><DPS versao=\"1.01\">"
                           "<infDPS Id=\"DPS1\"><nDPS>123</nDPS></infDPS></DPS></infNFSe></NFSe>";
  // The event's Id is the prefix EVT, the key and then the digits 101101001; the request inside it
  // repeats the same tail behind PRE.
  const std::string evento =
      "<evento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infEvento Id=\"EVT" + chave +
      "101101001\"><nSeqEvento>1</nSeqEvento><dhProc>2026-03-11T09:30:05-03:00</dhProc><pedRegEvento versao=\"1.01\">"
      "<infPedReg Id=\"PRE" + chave + "101101001\"><chNFSe>" + chave + "</chNFSe></infPedReg></pedRegEvento>"
      "</infEvento></evento>";
  // The XML is not readable in these answers: it is compressed with gzip, encoded in base64 and
  // placed in a JSON field, under one name for the note and another for the event.
  mock_->Cenario({{"POST /api/nfse", Resposta(json{{"dataHoraProcessamento", "2026-03-10T10:00:05-03:00"},
                                                   {"idDps", "DPS1"},
                                                   {"chaveAcesso", chave},
                                                   {"nfseXmlGZipB64", CompactarGZipBase64(nfse)}}
                                                  .dump())},
                  {"GET /api/nfse/" + chave, Resposta(json{{"dataHoraProcessamento", "2026-03-10T10:00:05-03:00"},
                                                           {"nfseXmlGZipB64", CompactarGZipBase64(nfse)}}
                                                          .dump())},
                  {"POST /api/nfse/" + chave + "/eventos",
                   Resposta(json{{"dataHoraProcessamento", "2026-03-11T09:30:05-03:00"},
                                 {"eventoXmlGZipB64", CompactarGZipBase64(evento)}}
                                .dump())}});
  // The emission of the signed DPS.
  const auto& e = Emitir("123");
  Registrar("ok", "Emitir", e);
  // The first error is read only when the count is not zero, since the message is also built from
  // a list that may be empty.
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  // The 77 appears only in the compressed XML, so this check shows that the answer was unpacked
  // and read.
  EXPECT_EQ(e.NumeroNota, "77");
  ASSERT_EQ(mock_->Pedidos().size(), 1u);
  // The request mirrors the answer: a JSON object with the DPS packed in a field of its own.
  EXPECT_TRUE(json::parse(mock_->Pedidos()[0]["body"].get<std::string>()).contains("dpsXmlGZipB64"));

  // The query by the note's key.
  c_->ConsultarNFSePorChave(chave);
  const auto& q = c_->WebService().ConsultaNFSe;
  Registrar("ok", "ConsultarNFSePorChave", q);
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  // The last request is looked at because the list still holds the emission.
  EXPECT_EQ(mock_->Pedidos().back()["method"], "GET");

  // The cancellation event.
  c_->EnviarEvento(testing::PedidoEvento(chave));
  const auto& c = c_->WebService().EnviarEvento;
  Registrar("ok", "EnviarEvento", c);
  EXPECT_TRUE(c.Sucesso) << (c.Erros().Count() ? c.Erros()[0].Descricao : "");
  // The event has a flag of its own for the cancellation, checked besides the general success.
  EXPECT_TRUE(c.SucessoCanc);
  // The event is posted below the note it cancels, so the key is part of the path.
  EXPECT_EQ(mock_->Pedidos().back()["path"], "/api/nfse/" + chave + "/eventos");

  // The national refusal and the transport's failures of the emission.
  EmitirCenarios("POST /api/nfse",
                 {{"vendor-error", 400, "application/json",
                   R"({"erros":[{"Codigo":"E160","Descricao":"CNPJ do prestador inválido","Complemento":"Informe o CNPJ"}]})",
                   "E160", "CNPJ do prestador inválido"},
                  CenarioVazio("application/json"),
                  {"html500", 500, "text/html", CenarioHtml500().corpo, "E9999", "Internal Server Error"}},
                 "124");
}

}  // namespace
}  // namespace quinvo::nfse
