// Prescon against the loopback double: the invoice JSON by hand from the
// layout, the rpc/encoded operations with their parameters escaped, the
// token, the next number, the send with its final line break as "&#10;",
// the answer codes' descriptions, the NFS-e by GET and the cancellation.
// The token call, the send, the query and the cancellation leave
// test-output/nfse-providers/prescon/.
#include <tuple>

#include <gtest/gtest.h>

#include "dfe/text/fiscal_text.h"
#include "nfse/providers/prescon.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// The tests run the Prescon provider in two ways. Writing, reading and the error table are called
// on the provider directly, while the network operations go through the fixture's component c_ to
// a scripted HTTP double, mock_. For the latter, a test loads answers with Cenario, runs an
// operation, then checks the result kept under WebService() and the requests listed by Pedidos().
// PreencherPrescon feeds both sides: its fields are compared with the hand-written kNota and later
// looked for, escaped, in the body that was sent. The long flow test keeps the order token, next
// number, send, query, cancellation, and reads the recorded requests by that order.
struct TClassePrescon {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// The length matters: the refusal test drops the first character and expects the remaining 31 to
// be reported as an error code instead of being kept as a token.
constexpr const char* kToken = "qv-Token-0123456789abcdef0123456";  // 32 characters

// Fills one fixed invoice whose values reappear in kNota, so a change here has to be carried over
// to that text. The RPS number is the one argument and has no place in the JSON; the tests use it
// to find the note again with FindByRps.
void PreencherPrescon(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.Numero = "15";
  n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5, 10, 20, 30);
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  // Differs on purpose from the taker's 3550308 below. With both codes equal, devidoNoLocal turns
  // from "0" to "1", which is one of the cases of the layout test.
  n.Prestador.Endereco.CodigoMunicipio = "3106200";
  // Written without its dot: "14.01" becomes the atividade "1401".
  n.Servico.ItemListaServico = "14.01";
  n.Servico.Discriminacao = "Conserto";
  auto& v = n.Servico.Valores;
  // The amounts are copied, not worked out. 5% of 1500 would be 75, yet kNota has valorIss,
  // baseCalculo and valorTotalNota at 0.0 because those fields are left unset here.
  v.ValorServicos = 1500;
  v.Aliquota = 5;
  v.IssRetido = stRetencao;
  // With the taker withholding and living in another town, devidoNoLocal stays "0"; naming
  // rtIntermediario instead makes it "1".
  n.Servico.ResponsavelRetencao = rtTomador;
  auto& t = n.Tomador;
  // Gives the "J" of tipoDocTomador.
  t.IdentificacaoTomador.Tipo = tpPJdoMunicipio;
  t.IdentificacaoTomador.CpfCnpj = "99888777000161";
  // Holds the three characters XML must escape. They stay raw in the JSON document and are escaped
  // when it is placed inside the SOAP parameter, so the name shows at which stage the escaping
  // happens.
  t.RazaoSocial = "Cliente <&> Cia";
  // The kind of street and its name are joined with a blank, giving "Rua A" in logradouroTomador.
  t.Endereco.TipoLogradouro = "Rua";
  t.Endereco.Endereco = "A";
  t.Endereco.CodigoMunicipio = "3550308";
}

// The invoice of PreencherPrescon("7"), by hand.
constexpr const char* kNota =
    R"([{"im":"12345","NumeroNota":"15","DataEmissao":"2024-03-05","NomeTomador":"Cliente <&> Cia","tipoDocTomador":"J",)"
    R"("documentoTomador":"99888777000161","InscricaoEstadualTomador":"","logradouroTomador":"Rua A","numeroTomador":"",)"
    R"("complementoTomador":"","bairroTomador":"","cidadeTomador":"","ufTomador":"","PAISTomador":"","emailTomador":"",)"
    R"("logradouroServico":"","CEPTomador":"","numeroServico":"","complementoServico":"","bairroServico":"",)"
    R"("cidadeServico":"","ufServico":"","issRetido":"1","devidoNoLocal":"0","observacao":"","INSS":0.0,"IRPJ":0.0,)"
    R"("CSLL":0.0,"COFINS":0.0,"PISPASEP":0.0,"CEPServico":"","PAISServico":"","descricao":"Conserto","atividade":"1401",)"
    R"("valor":1500.0,"aliquota":5.0,"deducaoMaterial":0.0,"descontoCondicional":0.0,"descontoIncondicional":0.0,)"
    R"("valorDeducao":0.0,"baseCalculo":0.0,"valorIss":0.0,"valorTotalNota":0.0,"tipoEnquadramento":"","tipoIss":"F",)"
    R"("hashMd5":""}])";

// Builds the server's SOAP answer around a single retorno element. The text goes in as it is, with
// no escaping, so a caller must pass content that is already valid inside XML. The element name
// counts too: a getToken answer wrapped in another name is read as having no token.
std::string Soap(const std::string& elemento, const std::string& retorno) {
  return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soapenv:Body><ns1:" +
         elemento + " xmlns:ns1=\"urn:prescon\"><retorno>" + retorno + "</retorno></ns1:" + elemento +
         "></soapenv:Body></soapenv:Envelope>";
}

class NFSePrescon : public NFSeOwn<TClassePrescon> {
 protected:
  // The routes given to Cenario spell this path out again, so a change here has to reach them as
  // well.
  std::string Caminho() const override { return "/prescon/ws"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherPrescon(n, rps); }
  // The texts that must not appear in a file left behind. The key is listed raw and XML-escaped,
  // because a search for the raw form would miss a copy saved from inside an XML message.
  std::vector<std::string> Segredos() const override {
    return {kWSSenha, kWSChaveAutoriz, dfe::texto::EscaparXml(kWSChaveAutoriz), kToken};
  }
  json Xml(const std::string& corpo, int status = 200) const { return Rota(corpo, status, "text/xml"); }
};

// Compares the whole document as text first, which fixes the order of the fields, the empty
// strings and the number format, and then changes one input at a time and looks at one field.
TEST_P(NFSePrescon, TheInvoiceFollowsTheLayout) {
  TNFSe n;
  PreencherPrescon(n, "7");
  // The line break belongs to the document. The send test finds it again on the wire as the single
  // entity before the closing parameter tag.
  EXPECT_EQ(Documento(n), std::string(kNota) + "\r\n");
  struct TCaso {
    const char* nome;
    // Changes the invoice after PreencherPrescon has filled it, so a case states just what differs
    // from kNota.
    std::function<void(TNFSe&)> ajuste;
    const char* chave;
    json valor;
  };
  const std::vector<TCaso> casos = {
      {"item 1.01", [](TNFSe& x) { x.Servico.ItemListaServico = "1.01"; }, "atividade", "101"},
      {"withheld by another", [](TNFSe& x) { x.Servico.ResponsavelRetencao = rtIntermediario; }, "devidoNoLocal", "1"},
      {"a taker in the town", [](TNFSe& x) { x.Tomador.Endereco.CodigoMunicipio = "3106200"; }, "devidoNoLocal", "1"},
      {"not withheld", [](TNFSe& x) { x.Servico.Valores.IssRetido = stNormal; }, "issRetido", "0"},
      {"a fixed monthly tax", [](TNFSe& x) { x.FrmRec = frmFixoMensal; }, "tipoIss", "M"},
      {"Simples Nacional", [](TNFSe& x) { x.OptanteSimplesNacional = snSim; }, "tipoEnquadramento", "N"},
      {"MEI", [](TNFSe& x) { x.OptanteMEISimei = snSim; }, "tipoEnquadramento", "E"},
      {"material deductions",
       [](TNFSe& x) {
         // The case sets the flag and adds one deduction of the materials kind; its 40 arrives in
         // deducaoMaterial as a number, not as text.
         x.DeducaoMateriais = snSim;
         auto& d = x.Servico.Deducao.New();
         d.TipoDeducao = tdMateriais;
         d.ValorDeduzir = 40;
       },
       "deducaoMaterial", 40.0},
  };
  for (const auto& k : casos) {
    TNFSe x;
    // A fresh invoice for each case, so that one adjustment does not carry over into the next.
    PreencherPrescon(x, "7");
    k.ajuste(x);
    // The document is an array with one invoice, hence the index 0. A field missing from it would
    // read as null and fail the comparison instead of throwing.
    EXPECT_EQ(json::parse(Documento(x))[0][k.chave], k.valor) << k.nome;
  }
  // The writer's own item form wins over the one the municipality's Params
  // ask of every writer.
  auto formatado = Componente(mock_->Url(Caminho()), {}, "Params=FormatarItemServicoSemZeroEsquerda:\n");
  TNFSe x;
  PreencherPrescon(x, "7");
  // The leading zero is dropped along with the dot: "01.01" gives "101", the same text as "1.01"
  // in the cases above, and not "0101".
  x.Servico.ItemListaServico = "01.01";
  std::string d, a;
  formatado->Provider()->GerarXml(x, d, a);
  EXPECT_EQ(json::parse(d)[0]["atividade"], "101") << d;
}

TEST_P(NFSePrescon, TheAnswerCodesAreDescribed) {
  // ObterDescricaoErro is called on the concrete class, so the cast also proves which provider the
  // component created. The assertion that follows keeps a failed cast from being dereferenced.
  auto* p = dynamic_cast<TFiscNFSeProviderPrescon*>(c_->Provider());
  ASSERT_NE(p, nullptr);
  struct TCaso {
    const char* codigo;
    std::string descricao;
  };
  // The code is read from the start of the answer, so "S003-Data ausente" is described as S003. DT
  // followed by digits puts the number into the sentence, while "DTx" and the unlisted S024 give
  // an empty description. In the NF case the missing number leaves two blanks in a row in the
  // expected text.
  for (const TCaso& k : {TCaso{"S003-Data ausente", "Campo DataEmissao não encontrado no arquivo JSON"},
                         TCaso{"S000", "Erro na estrutura do JSON"},
                         TCaso{"S024", ""},
                         TCaso{"DT123",
                               "Erro na sequência das Data onde 123 é o número da NF. Verificar com o responsável pela "
                               "geração do arquivo JSON se data de emissão está de forma sequencial."},
                         TCaso{"DTx", ""},
                         // The two letters alone are looked up, with no number.
                         TCaso{"NF-sem numero",
                               "Erro na sequência das Notas Fiscais onde  é o número da NF. Verificar com o responsável "
                               "pela geração do  arquivo JSON se a numeração das notas fiscais estão de forma "
                               "sequencial."},
                         TCaso{"erro", "Ocorreu um erro no provedor, sem retorno do motivo. Entre em contato com o "
                                       "provedor."}})
    EXPECT_EQ(p->ObterDescricaoErro(k.codigo), k.descricao) << k.codigo;
}

TEST_P(NFSePrescon, SendQueryAndCancelThroughTheOperations) {
  // The SOAP routes share this address and are told apart by the operation name after the "@".
  const std::string b = "POST /prescon/ws";
  // The note as the query returns it. Its number 7, the line break mark in "Um;Dois" and the rate
  // "5,5%" differ from the invoice sent, so the checks after the query can tell read values from
  // those PreencherPrescon set.
  const std::string nfse =
      "<NFSe><NfeCabecario><numeroNota>7</numeroNota><dataEmissao>05/03/2024</dataEmissao>"
      "<codigoAutenticacao>ABC123</codigoAutenticacao><notacancelada>0</notacancelada></NfeCabecario>"
      "<DetalhesServico><codigo>1401</codigo><descricao>Um;Dois</descricao><valorServico>1500.00</valorServico>"
      "<aliquota>5,5%</aliquota><issretido>0</issretido></DetalhesServico>"
      "<Totais><valorIss>82.50</valorIss></Totais></NFSe>";
  // The answers to getToken, getNextInvoice and setInvoice are plain text inside retorno. The
  // number and the authentication code of the send have to be cut out of its sentence, and that
  // code then forms the address of the GET.
  mock_->Cenario({{b + "@getToken", Xml(Soap("getTokenResponse", kToken))},
                  {b + "@getNextInvoice", Xml(Soap("getNextInvoiceResponse", "15"))},
                  {b + "@setInvoice", Xml(Soap("setInvoiceResponse", "Sucesso Nota: 15 cod.Autenticação: ABC123 ok"))},
                  {"GET /prescon/ws?codigo=ABC123&nome=xml", Xml(nfse)},
                  {b + "@setCancelNfeOnly", Xml(Soap("setCancelNfeOnlyResponse", "Notas canceladas com sucesso"))}});
  // Tells the reader which mark stands for a line break. It has to be set before the query, where
  // "Um;Dois" is expected to come back on two lines.
  c_->Provider()->ConfigGeral().QuebradeLinha = ";";
  c_->GerarToken();
  const auto& t = c_->WebService().GerarToken;
  ASSERT_TRUE(t.Sucesso) << Erros(t);
  EXPECT_EQ(t.Token, kToken);

  TInfConsultaNFSe faixa;
  // For this provider a query by range asks for the next invoice number through getNextInvoice;
  // the answer is a number in NumeroNota and not a note.
  faixa.tpConsulta = tcPorFaixa;
  c_->ConsultarNFSeGenerico(faixa);
  ASSERT_TRUE(c_->WebService().ConsultaNFSe.Sucesso) << Erros(c_->WebService().ConsultaNFSe);
  EXPECT_EQ(c_->WebService().ConsultaNFSe.NumeroNota, "15");

  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.NumeroNota, "15");
  EXPECT_EQ(e.CodigoVerificacao, "ABC123");

  // The fourth argument is the authentication code, and it is the value that goes into the GET
  // address. Left empty, the query is refused with X117, as a later test shows.
  c_->ConsultarNFSePorRps("7", "", "", "ABC123");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(q.Sucesso) << Erros(q);
  TNotaFiscal* nota = c_->NotasFiscais().FindByRps("7");
  ASSERT_NE(nota, nullptr);
  // PreencherPrescon had put "15" in this field, so "7" shows that the note now holds what the
  // answer said.
  EXPECT_EQ(nota->NFSe().Numero, "7");
  EXPECT_EQ(nota->NFSe().Servico.Discriminacao, "Um\r\nDois");
  // The decimal comma is accepted and the percent sign dropped: "5,5%" reads as 5.5.
  EXPECT_DOUBLE_EQ(nota->NFSe().Servico.Valores.Aliquota, 5.5);
  EXPECT_EQ(nota->NFSe().Servico.Valores.IssRetido, stNormal);
  // The note is kept in the provider's JSON file format: its own extension
  // and no XML declaration in front.
  ASSERT_TRUE(nota->Confirmada);
  // "-nfse.json" is 10 characters long. The size is tested first because the subtraction is
  // unsigned and would wrap on a shorter name.
  EXPECT_TRUE(nota->NomeArq.size() > 10 && nota->NomeArq.substr(nota->NomeArq.size() - 10) == "-nfse.json")
      << nota->NomeArq;
  // The content is the returned XML, although the file name ends in .json.
  const std::string guardada = Ler(nota->NomeArq);
  EXPECT_EQ(guardada.rfind("<NFSe>", 0), 0u) << guardada;

  TInfCancelamento canc;
  canc.NumeroNFSe = "15";
  // This code does not travel: the JSON expected below holds the registration, the note's number
  // and the reason, and closes right after them.
  canc.CodCancelamento = "1";
  canc.MotCancelamento = "Erro";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  ASSERT_TRUE(k.Sucesso) << Erros(k);

  const auto p = mock_->Pedidos();
  // Stops here on a wrong count, since the checks below index the list. The positions follow the
  // calls: 0 token, 1 next number, 2 send, 3 query, 4 cancellation.
  ASSERT_EQ(p.size(), 5u);
  // Index 3 is left out because the query is a plain GET. For the SOAP calls the action header is
  // present but holds just a pair of quotes.
  for (size_t i : {0u, 1u, 2u, 4u}) {
    EXPECT_EQ(p[i]["soap_action"], "\"\"") << i;
    EXPECT_EQ(p[i]["content_type"], "text/xml") << i;
  }
  const std::string envio = p[2]["body"];
  // The invoice escaped inside its parameter, its final line break as "&#10;".
  EXPECT_NE(envio.find("<strJsonInvoice xsi:type=\"xsd:string\">[{&quot;im&quot;:&quot;12345&quot;"), std::string::npos)
      << envio;
  // Escaped once: the JSON carries the raw characters, and placing it in the parameter adds the
  // single level seen here.
  EXPECT_NE(envio.find("Cliente &lt;&amp;&gt; Cia"), std::string::npos) << envio;
  EXPECT_NE(envio.find("}]&#10;</strJsonInvoice>"), std::string::npos) << envio;
  EXPECT_NE(envio.find("<setInvoice soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"),
            std::string::npos);
  EXPECT_EQ(p[3]["method"], "GET");
  EXPECT_EQ(p[3]["body"], "");
  // The registration is not among the fields of canc, yet it has to appear in the request beside
  // the number and the reason.
  EXPECT_NE(p[4]["body"].get<std::string>().find(
                "[{&quot;im&quot;:&quot;12345&quot;,&quot;numeroNota&quot;:&quot;15&quot;,&quot;motivoCancelamento&quot;"
                ":&quot;Erro&quot;}]"),
            std::string::npos);
  // No copy holds the password, the key or the token.
  TearDown();
  // The scan comes after TearDown so that it also covers what TearDown writes. GoogleTest runs
  // TearDown once more when the test ends, so the fixture's version has to bear a second call.
  ExpectNoFileHolds(saida_, Segredos());
}

// A send answer with the note's number and its authentication code gives
// the note's public address from the municipality's link pattern; a code
// without a blank after it is no code, and then no address is made.
TEST_P(NFSePrescon, TheSendAnswerGivesTheNotesLink) {
  // Replaces the fixture's component, because Enviar works on c_ and the link pattern is read from
  // the configuration given at creation. The two marks between percent signs are where the number
  // and the code go.
  c_ = Componente(mock_->Url(Caminho()), {}, "HomLinkURL=https://nota.example/ver?n=%NumeroNFSe%&c=%CodVerif%\n");
  ASSERT_NE(c_->Provider(), nullptr);
  struct TCaso {
    const char* retorno;
    const char* numero;
    const char* codigo;
    // Both parts are needed for an address. The second case has the number 15 but no code, the
    // third has the code ABC123 but no number, and both expect an empty link.
    const char* link;
  } casos[] = {
      {"Sucesso Nota: 15 cod.Autenticação: ABC123 ok", "15", "ABC123", "https://nota.example/ver?n=15&c=ABC123"},
      {"Sucesso Nota: 15 cod.Autenticação: ABC123", "15", "", ""},
      {"Sucesso cod.Autenticação: ABC123 ok", "", "ABC123", ""},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /prescon/ws@setInvoice", Xml(Soap("setInvoiceResponse", k.retorno))}});
    const auto& e = Enviar(1);
    // An answer lacking the number or the code still counts as a successful send; what is missing
    // is just left empty.
    ASSERT_TRUE(e.Sucesso) << k.retorno << Erros(e);
    EXPECT_EQ(e.NumeroNota, k.numero) << k.retorno;
    EXPECT_EQ(e.CodigoVerificacao, k.codigo) << k.retorno;
    EXPECT_EQ(e.Link, k.link) << k.retorno;
  }
}

// The local checks come first, while no request has been made, so the count of zero proves that
// they stop before the network. The scripted refusals follow.
TEST_P(NFSePrescon, TheChecksAndTheVendorsRefusals) {
  const std::string b = "POST /prescon/ws";
  // A note without its number stops the send before any call.
  c_->NotasFiscais().Clear();
  PreencherPrescon(c_->NotasFiscais().New().NFSe(), "7");
  // The text "0" counts as no number at all.
  c_->NotasFiscais().Items(0).NFSe().Numero = "0";
  c_->Emitir("31", meAutomatico, false);
  // Compares the code alone and leaves the wording of the message free.
  EXPECT_EQ(Erros(c_->WebService().Emite).substr(0, 4), "X999");
  c_->ConsultarNFSePorRps("7", "", "", "");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "X117=Código de Verificação/Validação não informado.;");
  EXPECT_EQ(mock_->Pedidos().size(), 0u);

  struct TCaso {
    const char* nome;
    // Errors are expected as code, equals sign, description and semicolon. An answer with no known
    // description keeps the part before the sign and leaves the rest empty, as the 31-character
    // case does.
    std::string retorno, erros;
  };
  const std::vector<TCaso> casos = {
      {"a 31-character answer", std::string(kToken).substr(1), std::string(kToken).substr(1) + "=;"},
      {"a code", "L001", "L001=Usuário ou senha inválidos. Verificar com o responsável do uso do sistema se os dados "
                         "de usuário e senha estão corretos;"},
      // An empty token is no success.
      {"an empty answer", "", "X213=Não foi retornado nenhum Token.;"},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{b + "@getToken", Xml(Soap("getTokenResponse", k.retorno))}});
    c_->GerarToken();
    EXPECT_EQ(Erros(c_->WebService().GerarToken), k.erros) << k.nome;
    // A refused answer must not be left in Token, where it could pass for a valid one.
    EXPECT_TRUE(c_->WebService().GerarToken.Token.empty()) << k.nome;
  }
  // The envelope is well formed but its answer element has another name, so the content "x" is not
  // taken for a token or for an error code.
  mock_->Cenario({{b + "@getToken", Xml(Soap("outraResposta", "x"))}});
  c_->GerarToken();
  EXPECT_EQ(Erros(c_->WebService().GerarToken), "X213=Não foi retornado nenhum Token.;");
  // The transport's failures: a SOAP fault under an error status, no answer
  // at all; a server's error page goes to the reader, which finds no token in it.
  const std::tuple<json, std::string, std::string> falhas[] = {
      {Xml("<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/"
           "soap/envelope/\"><soapenv:Body><soapenv:Fault><faultcode>Server</faultcode><faultstring>Falha interna"
           "</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>",
           500),
       "X999=Erro de Conexão: ", "Falha interna"},
      {Rota("<html><body>Erro</body></html>", 500, "text/html"), "X213=Não foi retornado nenhum Token.;", ""},
      {Xml(""), "X999=Erro de Conexão: ", "vazio"},
  };
  for (const auto& [rota, inicio, texto] : falhas) {
    mock_->Cenario({{b + "@getToken", rota}});
    c_->GerarToken();
    const std::string e = Erros(c_->WebService().GerarToken);
    EXPECT_EQ(e.rfind(inicio, 0), 0u) << e;
    // An empty texto is found at position 0, so for the HTML page this check passes by itself and
    // the one on the beginning does the work.
    EXPECT_NE(e.find(texto), std::string::npos) << e;
    EXPECT_FALSE(c_->WebService().GerarToken.Sucesso);
  }
}

// A SOAP fault the server answers with a success status holds none of the
// operations' answer elements: each operation reports its own missing
// answer, never a success.
TEST_P(NFSePrescon, ASoapFaultIsTheOperationsMissingAnswer) {
  const std::string b = "POST /prescon/ws";
  // Xml defaults to status 200, and that is the point: under status 500 the same envelope gives
  // X999 with the fault's text, whereas here it reaches the readers of the operations.
  const json falha =
      Xml("<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/"
          "soap/envelope/\"><soapenv:Body><soapenv:Fault><faultcode>Server</faultcode><faultstring>Falha interna"
          "</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>");
  mock_->Cenario({{b + "@getToken", falha},
                  {b + "@getNextInvoice", falha},
                  {b + "@setInvoice", falha},
                  {b + "@setCancelNfeOnly", falha}});
  c_->GerarToken();
  const auto& t = c_->WebService().GerarToken;
  EXPECT_EQ(Erros(t), "X213=Não foi retornado nenhum Token.;");
  EXPECT_FALSE(t.Sucesso);
  EXPECT_TRUE(t.Token.empty());

  TInfConsultaNFSe faixa;
  faixa.tpConsulta = tcPorFaixa;
  c_->ConsultarNFSeGenerico(faixa);
  // The next-number query reports a missing answer with the same code and text as the token call.
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSe), "X213=Não foi retornado nenhum Token.;");
  EXPECT_FALSE(c_->WebService().ConsultaNFSe.Sucesso);

  const auto& e = Enviar(1);
  EXPECT_EQ(Erros(e), "X202=Lista de NFSe não encontrada! (ListaNfse);");
  EXPECT_FALSE(e.Sucesso);

  TInfCancelamento canc;
  canc.NumeroNFSe = "15";
  canc.MotCancelamento = "Erro";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X209=Retorno do Cancelamento não encontrado.;");
  EXPECT_FALSE(c_->WebService().CancelaNFSe.Sucesso);
  // The count shows that the failed token call does not hold back the others: the number query,
  // the send and the cancellation still go out.
  EXPECT_EQ(mock_->Pedidos().size(), 4u);
}

// Reads a full note through LerXML without using the double. The values differ between provider,
// taker and place of service, so a field read from the wrong group shows up.
TEST_P(NFSePrescon, AReturnedNoteGivesItsPartiesAndTotals) {
  const std::string nfse =
      "<NFSe><NfeCabecalho><numeroNota>8</numeroNota><dataEmissao>05/03/2024</dataEmissao></NfeCabecalho>"
      "<DadosPrestador><razaoSocial>Prestadora</razaoSocial><documento>11222333000181</documento><im>123</im>"
      "<endereco>Rua A</endereco><numero>5</numero><complemento>fundos</complemento><bairro>Centro</bairro>"
      "<municipio>Prestolandia</municipio><uf>SP</uf><cep>11000000</cep><tel>1133334444</tel>"
      "<logradouro>Rua da Obra</logradouro><cidade>Obralandia</cidade><pais>Brasil</pais></DadosPrestador>"
      "<DadosTomador><razaoSocial>Tomadora</razaoSocial><documento>12345678909</documento><ie>ISENTO</ie>"
      "<logradouro>Av. B</logradouro><numero>9</numero><complemento>ap 1</complemento><bairro>Alto</bairro>"
      "<cidade>Tomlandia</cidade><uf>MG</uf><cep>30000000</cep><email>t@p.test</email></DadosTomador>"
      "<DetalhesServico><valorServico>1000.004</valorServico><inss>11</inss><ir>15</ir><csll>10</csll>"
      "<cofins>30</cofins><pispasep>6.5</pispasep></DetalhesServico>"
      "<Totais><descontoCondicional>1</descontoCondicional><descontoIncondicional>2</descontoIncondicional>"
      "<valorDeducao>3</valorDeducao><BaseCalculo>994</BaseCalculo><valorIss>49.70</valorIss></Totais></NFSe>";
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(nfse, n, tipo, tratado));
  const auto& p = n.Prestador;
  EXPECT_EQ(p.RazaoSocial, "Prestadora");
  // The XML has one name for each party, and it fills both the legal and the trade name; the taker
  // is treated the same way.
  EXPECT_EQ(p.NomeFantasia, "Prestadora");
  EXPECT_EQ(p.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(p.IdentificacaoPrestador.InscricaoMunicipal, "123");
  // Inside the provider's group the address comes from endereco and municipio. The neighbouring
  // logradouro and cidade belong to the place of service checked below.
  EXPECT_EQ(p.Endereco.Endereco, "Rua A");
  EXPECT_EQ(p.Endereco.xMunicipio, "Prestolandia");
  EXPECT_EQ(p.Endereco.CEP, "11000000");
  EXPECT_EQ(p.Contato.Telefone, "1133334444");
  // The service's place sits under the provider, sharing its number and district.
  const auto& o = n.ConstrucaoCivil.Endereco;
  EXPECT_EQ(o.Endereco, "Rua da Obra");
  EXPECT_EQ(o.Numero, "5");
  EXPECT_EQ(o.Bairro, "Centro");
  EXPECT_EQ(o.xMunicipio, "Obralandia");
  EXPECT_EQ(o.xPais, "Brasil");
  const auto& t = n.Tomador;
  EXPECT_EQ(t.RazaoSocial, "Tomadora");
  EXPECT_EQ(t.NomeFantasia, "Tomadora");
  EXPECT_EQ(t.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(t.IdentificacaoTomador.InscricaoEstadual, "ISENTO");
  // In the taker's group the street is in logradouro and the town in cidade, unlike the provider's
  // own address.
  EXPECT_EQ(t.Endereco.Endereco, "Av. B");
  EXPECT_EQ(t.Endereco.Complemento, "ap 1");
  EXPECT_EQ(t.Endereco.UF, "MG");
  EXPECT_EQ(t.Contato.Email, "t@p.test");
  const auto& v = n.Servico.Valores;
  EXPECT_DOUBLE_EQ(v.ValorServicos, 1000);  // amounts to the cent
  EXPECT_DOUBLE_EQ(v.ValorPis, 6.5);
  // Not present in the XML but added up from the five federal taxes: 11 + 15 + 10 + 30 + 6.5 =
  // 72.5.
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 72.5);
  EXPECT_DOUBLE_EQ(v.DescontoCondicionado, 1);
  EXPECT_DOUBLE_EQ(v.DescontoIncondicionado, 2);
  EXPECT_DOUBLE_EQ(v.ValorDeducoes, 3);
  EXPECT_DOUBLE_EQ(v.BaseCalculo, 994);
  EXPECT_DOUBLE_EQ(v.ValorIss, 49.7);
}

// The suite runs with one parameter set, and its nome becomes the suffix of the test names.
// GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Prescon, NFSePrescon, ::testing::Values(TClassePrescon{"Prescon", "Prescon", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
