// Smart4 against the loopback double: the NOTA document by hand from the
// layout, the batch under the first RPS's month, the Execute procedure
// with its operation numbers and the password's MD5, the receipt, the
// stored notes and the inconsistencies. The send, the query by RPS and the
// cancellation leave test-output/nfse-providers/smart4/.
#include <gtest/gtest.h>

#include "dfe/text/fiscal_text.h"
#include "nfse/providers/smart4.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// Drives one Smart4 component through a shared fixture: SetUp configures it, Soap wraps a scripted
// answer, the double serves that answer on /smart4, and the tests check both the component's
// results and the requests the double recorded. PreencherSmart4 and kNota form a pair, so a value
// changed in one needs the matching change in the other. The layout and reading tests call
// Documento and LerXML directly, while the tests that send load a scenario first, because the
// double answers with whatever was loaded last.
struct TClasseSmart4 {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// Only the RPS number varies between calls. The values are chosen so that their formatting shows
// in kNota: 14:30:00 is split off the date into HORAEMISSAO, 5 becomes 5.00 and 12.5 becomes
// 12.50.
void PreencherSmart4(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.NumeroLote = "31";
  n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5, 14, 30, 0);
  n.Situacao = 1;
  n.Servico.CodigoCnae = "6201501";
  n.Servico.CodigoMunicipio = "3106200";
  // With this city the document says LOCAL D. The first case of the layout test changes it to
  // 3550308 and gets LOCAL F with the two elements for a place elsewhere.
  n.Servico.MunicipioIncidencia = 3106200;
  // The semicolon is the line break set in SetUp. It must come out in OBSERVACAO as a carriage
  // return entity and a newline, not as a semicolon.
  n.Servico.Discriminacao = "Linha 1;Linha 2";
  auto& v = n.Servico.Valores;
  v.Aliquota = 5;
  // The one tax amount above zero, so a value written under COFINS, INSS or another neighbour
  // would break the match with kNota.
  v.ValorPis = 1.5;
  auto& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "12345678909";
  t.RazaoSocial = "Cliente";
  t.Endereco.CodigoMunicipio = "3106200";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CEP = "30110000";
  t.Endereco.TipoLogradouro = "Rua";
  t.Endereco.Endereco = "A";
  t.Endereco.Numero = "10";
  // New appends, so filling the same note twice would leave two items. The case with eleven items
  // relies on exactly one being here.
  auto& i = n.Servico.ItemServico.New();
  i.Descricao = "Consultoria";
  i.ValorUnitario = 12.5;
  i.Quantidade = 2;
}

// PreencherSmart4(n, "7"), by hand from the layout.
constexpr const char* kNota =
    "<NOTA><RPS>7</RPS><LOTE>31</LOTE><DATAEMISSAO>05/03/2024</DATAEMISSAO><HORAEMISSAO>14:30:00</HORAEMISSAO>"
    "<LOCAL>D</LOCAL><SITUACAO>1</SITUACAO><RETIDO>N</RETIDO><ATIVIDADE>6201501</ATIVIDADE><ALIQUOTAAPLICADA>5.00"
    "</ALIQUOTAAPLICADA><DEDUCAO>0.00</DEDUCAO><IMPOSTO>0.00</IMPOSTO><RETENCAO>0.00</RETENCAO><OBSERVACAO>Linha 1"
    "&#13;\nLinha 2</OBSERVACAO><DEDMATERIAIS>S</DEDMATERIAIS><TOMADOR><NATUREZA>F</NATUREZA><CPFCNPJ>12345678909"
    "</CPFCNPJ><NOMERAZAO>Cliente</NOMERAZAO><MUNICIPIO>3106200</MUNICIPIO><BAIRRO>Centro</BAIRRO><CEP>30110000"
    "</CEP><PREFIXO>Rua</PREFIXO><LOGRADOURO>A</LOGRADOURO><COMPLEMENTO></COMPLEMENTO><NUMERO>10</NUMERO>"
    "<DENTROPAIS>S</DENTROPAIS></TOMADOR><IMPOSTOS><RESPONSAVELIMPOSTO>P</RESPONSAVELIMPOSTO><PIS>1.50</PIS>"
    "<COFINS>0.00</COFINS><INSS>0.00</INSS><IR>0.00</IR><CSLL>0.00</CSLL><OUTRASRETENCOES>0.00</OUTRASRETENCOES>"
    "</IMPOSTOS><SERVICOS><SERVICO><SERVDESCRICAO>Consultoria</SERVDESCRICAO><SERVVALORUNIT>12.50</SERVVALORUNIT>"
    "<SERVQUANTIDADE>2.00</SERVQUANTIDADE></SERVICO></SERVICOS></NOTA>";

// A stored note of the vendor's: NFS-e 900 of RPS 7.
constexpr const char* kNotaNfse =
    "<NOTA><COD>900</COD><LOTE>31</LOTE><SEQUENCIA>7</SEQUENCIA><RPS>CV9</RPS><SITCOD>1</SITCOD><MESCOMP>3</MESCOMP>"
    "<ANOCOMP>2024</ANOCOMP><DATA>05/03/2024</DATA><HORA>14:30:00</HORA><LINK>https://a.test/n?x=1&amp;y=2</LINK>"
    "<PRESTCPFCNPJ>11222333000181</PRESTCPFCNPJ><PRESTCODMOBILIARIO>12345</PRESTCODMOBILIARIO>"
    "<VALORTOTALSERVICOS>100.00</VALORTOTALSERVICOS><ALIQUOTA>5.0000</ALIQUOTA></NOTA>";

// The inner document travels as text, not as child elements. Ampersands are doubled before the
// tags are escaped; in the other order the ampersands of the new entities would be doubled too.
// The link's "&amp;" thus goes out as "&amp;amp;", and reading the envelope once gives back
// "&amp;", as the inner document needs.
std::string Soap(const std::string& conteudo) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/"
         "envelope/\"><soap:Body><ExecuteResponse xmlns=\"http://www.smart4.com.br/mbsolutions/webservices/nfse\">" +
         dfe::EscaparTagsXml(dfe::texto::Substituir(conteudo, "&", "&amp;")) +
         "</ExecuteResponse></soap:Body></soap:Envelope>";
}
// The messages are numbered from 1, so a test can check their order as well as their count: n = 2
// must be reported as "=Erro 1;=Erro 2;". With n = 0 the NFSE element would be empty.
std::string Inconsistencias(int n) {
  std::string s = "<?xml version=\"1.0\"?><Mensagem><NFSE>";
  for (int k = 1; k <= n; ++k) s += "<INCONSISTENCIA><ERRO>Erro " + std::to_string(k) + "</ERRO></INCONSISTENCIA>";
  return s + "</NFSE></Mensagem>";
}

class NFSeSmart4 : public NFSeOwn<TClasseSmart4> {
 protected:
  // The scenarios write this path out again in their "POST /smart4" keys, so the two must change
  // together.
  std::string Caminho() const override { return "/smart4"; }
  void SetUp() override {
    NFSeOwn<TClasseSmart4>::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // next line could use a component that was never created.
    if (::testing::Test::HasFatalFailure()) return;
    c_->Configuracoes().WebServices().QuebradeLinha = ";";
  }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherSmart4(n, rps); }
  // The digest is listed beside the plain password because it is what the request carries in
  // Senha, and so it can end up in a saved file just as well.
  std::vector<std::string> Segredos() const override {
    return {kWSSenha, SenhaMd5Smart4(kWSSenha), kWSChaveAcesso, kWSChaveAutoriz, kWSFraseSecr};
  }
  // For answers in the normal envelope only. Faults, HTML pages and the empty body are built with
  // Rota directly, since they must not be wrapped.
  json Soap200(const std::string& conteudo) const { return Rota(Soap(conteudo), 200, "text/xml"); }
};

TEST_P(NFSeSmart4, ThePasswordDigestIsOneMd5) {
  // Python: hashlib.md5(s.encode("cp1252")).hexdigest()
  EXPECT_EQ(SenhaMd5Smart4(kWSSenha), "8bd75b4914ad7b91b3f57892c5c0f9c6");
  // The accented letter is one byte in cp1252 and two in UTF-8, so this digest fails if the text
  // is hashed in the wrong encoding. Plain ASCII gives the same bytes in both and could not show
  // it.
  EXPECT_EQ(SenhaMd5Smart4("sênha"), "e1fb7adecc56c7418fc05358ffcd1986");
}

// Compares one whole document character by character, then checks variations by fragments only.
// Element order and empty elements such as COMPLEMENTO are therefore held by the first comparison.
TEST_P(NFSeSmart4, TheDocumentFollowsTheLayout) {
  TNFSe n;
  PreencherSmart4(n, "7");
  EXPECT_EQ(Documento(n), kNota);
  struct TCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    // Fragments that must be in the document, fragments that must not be, and fragments that must
    // appear in the alerts. An empty list checks nothing, so a case without alertas does not prove
    // that no alert was raised.
    std::vector<std::string> contem, falta, alertas;
  };
  // Each case changes the standard note just enough to reach one branch. The note without a date
  // must not print 1970 or 1899, the years in which Unix time and the TDateTime count begin. The
  // last case adds ten items to the one already filled in, and the eleventh must raise an alert
  // about SERVICO.
  const std::vector<TCaso> casos = {
      {"a service elsewhere",
       [](TNFSe& x) { x.Servico.MunicipioIncidencia = 3550308; x.Servico.UFPrestacao = "SP"; },
       {"<LOCAL>F</LOCAL><UFFORA>SP</UFFORA><MUNICIPIOFORA>3550308</MUNICIPIOFORA><SITUACAO>"}, {},
       {"UFFORA", "MUNICIPIOFORA"}},
      {"a withheld tax", [](TNFSe& x) { x.Servico.Valores.IssRetido = stRetencao; }, {"<RETIDO>S</RETIDO>"}, {}, {}},
      {"a CPF with blanks around", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj = " 12345678909 "; },
       {"<NATUREZA>F</NATUREZA>"}, {}, {}},
      {"a CNPJ", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161"; },
       {"<NATUREZA>J</NATUREZA>"}, {}, {}},
      {"a trade name", [](TNFSe& x) { x.Tomador.NomeFantasia = "Fantasia"; },
       {"</NOMERAZAO><NOMEFANTASIA>Fantasia</NOMEFANTASIA><MUNICIPIO>"}, {}, {}},
      {"no description", [](TNFSe& x) { x.Servico.Discriminacao.clear(); }, {}, {"<OBSERVACAO>"}, {}},
      {"no issue date", [](TNFSe& x) { x.DataEmissao = TDateTime{}; },
       {"<DATAEMISSAO></DATAEMISSAO><HORAEMISSAO>00:00:00</HORAEMISSAO>"}, {"1970", "1899"}, {"DATAEMISSAO"}},
      {"a description between blanks", [](TNFSe& x) { x.Servico.Discriminacao = "  Linha 1  "; },
       {"<OBSERVACAO>Linha 1</OBSERVACAO>"}, {}, {}},
      {"eleven items", [](TNFSe& x) { for (int k = 0; k < 10; ++k) x.Servico.ItemServico.New().Descricao = "x"; },
       {}, {}, {"SERVICO"}},
  };
  for (const auto& k : casos) {
    // A fresh note for each case, so no adjustment carries over into the next one.
    TNFSe x;
    PreencherSmart4(x, "7");
    k.ajuste(x);
    std::string a;
    // The second argument receives the alerts raised while the document was written.
    const std::string d = Documento(x, &a);
    for (const auto& s : k.contem) EXPECT_NE(d.find(s), std::string::npos) << k.nome << ": " << s << "\n" << d;
    for (const auto& s : k.falta) EXPECT_EQ(d.find(s), std::string::npos) << k.nome << ": " << s;
    for (const auto& s : k.alertas) EXPECT_NE(a.find(s), std::string::npos) << k.nome << ": " << a;
  }
}

TEST_P(NFSeSmart4, TheStoredNoteReads) {
  TNFSe n;
  // Starts at the opposite value, so the check for txmlNFSe proves that LerXML set it.
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(kNotaNfse, n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.Numero, "900");
  // In a stored note the RPS number comes from SEQUENCIA. The element called RPS holds the
  // verification code, CV9 here, which the next check covers.
  EXPECT_EQ(n.IdentificacaoRps.Numero, "7");
  EXPECT_EQ(n.CodigoVerificacao, "CV9");
  EXPECT_EQ(n.Link, "https://a.test/n?x=1&y=2");
  // The period has only a month and a year, MESCOMP 3 and ANOCOMP 2024, and is stored as the first
  // day of that month.
  EXPECT_EQ((n.Competencia), (dfe::EncodeDateTime(2024, 3, 1)));
  EXPECT_EQ((n.DataEmissao), (dfe::EncodeDateTime(2024, 3, 5, 14, 30, 0)));
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "12345");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 100);
  EXPECT_EQ(n.SituacaoNfse, snNormal);
  // MESCOMP 0 leaves the period as it was; a motive is a cancellation.
  TNFSe m;
  // A date that no element of the note contains, so a period left alone can be told from one that
  // was read.
  m.Competencia = dfe::EncodeDateTime(2020, 1, 1);
  ASSERT_TRUE(c_->Provider()->LerXML(dfe::texto::Substituir(kNotaNfse, "<MESCOMP>3</MESCOMP>",
                                                            "<MESCOMP>0</MESCOMP><MOTIVOCANCEL>Erro</MOTIVOCANCEL>"),
                                     m, tipo, tratado));
  EXPECT_EQ((m.Competencia), (dfe::EncodeDateTime(2020, 1, 1)));
  EXPECT_EQ(m.SituacaoNfse, snCancelado);
  // A record without the word NOTA is an RPS: its activity is the service
  // item, the CNAE stays as it was.
  TNFSe r;
  r.Servico.CodigoCnae = "1111111";
  ASSERT_TRUE(c_->Provider()->LerXML("<RPSX><SEQUENCIA>7</SEQUENCIA><ATIVIDADE>6201501</ATIVIDADE></RPSX>", r, tipo,
                                     tratado));
  // The variable still held txmlNFSe from the readings above, so this value also has to come from
  // the call.
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(r.IdentificacaoRps.Numero, "7");
  EXPECT_EQ(r.Servico.ItemListaServico, "6201501");
  EXPECT_EQ(r.Servico.CodigoCnae, "1111111");
  // The RPS reading leaves the place of the service as it was.
  TNFSe fora;
  fora.Servico.UFPrestacao = "MG";
  fora.Servico.MunicipioIncidencia = 3106200;
  ASSERT_TRUE(c_->Provider()->LerXML("<RPSX><SEQUENCIA>7</SEQUENCIA><LOCAL>F</LOCAL><UFFORA>SP</UFFORA>"
                                     "<MUNICIPIOFORA>3550308</MUNICIPIOFORA></RPSX>",
                                     fora, tipo, tratado));
  EXPECT_EQ(fora.Servico.UFPrestacao, "MG");
  EXPECT_EQ(fora.Servico.MunicipioIncidencia, 3106200);
  // The record says LOCAL F, yet the enum keeps the value of a new object, as the state and city
  // keep theirs.
  EXPECT_EQ(fora.Servico.LocalPrestacao, lpMunicipio);
  // A note without the Simples mark is no optant, whatever the object held.
  TNFSe semMarca;
  semMarca.OptanteSimplesNacional = snSim;
  ASSERT_TRUE(c_->Provider()->LerXML(kNotaNfse, semMarca, tipo, tratado));
  EXPECT_EQ(semMarca.OptanteSimplesNacional, snNao);
}

// Runs the three operations on one component and looks at the requests only at the end. Loading a
// new scenario changes the answer but keeps the recorded requests, so indexes 0, 1 and 2 are the
// send, the query and the cancellation in the order of the calls.
TEST_P(NFSeSmart4, SendQueryAndCancel) {
  c_->NotasFiscais().Clear();
  TNFSe& primeira = c_->NotasFiscais().New().NFSe();
  PreencherSmart4(primeira, "7");
  // The ampersand is there for the escaping check on the first request: it is escaped once in the
  // document and again when the document becomes text in the envelope.
  primeira.Tomador.RazaoSocial = "Cliente & Filhos";
  TNFSe& segunda = c_->NotasFiscais().New().NFSe();
  PreencherSmart4(segunda, "8");
  // A different month from the first note's, so a batch header taken from the wrong RPS would show
  // 04 in place of 03.
  segunda.DataEmissao = dfe::EncodeDateTime(2024, 4, 2);
  // The blanks around the receipt must be trimmed, as the protocol is compared with the bare
  // PROTO-1.
  mock_->Cenario({{"POST /smart4", Soap200("<?xml version=\"1.0\"?><Mensagem> PROTO-1 </Mensagem>")}});
  c_->Emitir("31", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.Protocolo, "PROTO-1");

  mock_->Cenario({{"POST /smart4", Soap200("<Mensagem><NFSE>" + std::string(kNotaNfse) + "</NFSE></Mensagem>")}});
  // The last argument is the batch number. This provider needs it besides the RPS number and
  // refuses the query without it.
  c_->ConsultarNFSePorRps("7", "", "1", {}, {}, "31");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(q.Sucesso) << Erros(q);
  // The note is looked up by the number that only the answer supplied, which shows that the answer
  // was read into the component's list.
  TNotaFiscal* nota = c_->NotasFiscais().FindByNFSe("900");
  ASSERT_NE(nota, nullptr);
  EXPECT_EQ(nota->NFSe().IdentificacaoRps.Numero, "7");

  mock_->Cenario({{"POST /smart4", Soap200("<Mensagem>Cancelada</Mensagem>")}});
  TInfCancelamento canc;
  canc.NumeroRps = 7;
  canc.NumeroLote = "31";
  c_->CancelarNFSe(canc);
  EXPECT_TRUE(c_->WebService().CancelaNFSe.Sucesso) << Erros(c_->WebService().CancelaNFSe);
  // The query that follows the cancellation is not offered: its refusal is
  // the query's error, and the cancellation stays done.
  const auto& seguinte = c_->WebService().ConsultaNFSe;
  ASSERT_EQ(seguinte.Erros().Count(), 1);
  EXPECT_EQ(seguinte.Erros()[0].Descricao, "Serviço Preparar Consulta NFSe por Numero não implementado para este provedor.");
  EXPECT_FALSE(seguinte.Sucesso);
  // The refused follow-up query must not leave the component in a busy state.
  EXPECT_EQ(c_->Status(), stNFSeIdle);

  const auto pedidos = mock_->Pedidos();
  // A lower bound that makes the three indexed reads below valid. Requests after the third are not
  // examined.
  ASSERT_GE(pedidos.size(), 3u);
  const std::string md5 = SenhaMd5Smart4(kWSSenha);
  // In call order, not in numeric order: send is 1, query by RPS is 3 and cancellation is 2.
  // Reordering the calls above means reordering this list.
  const char* operacoes[] = {"1", "3", "2"};
  std::vector<std::string> corpos;
  for (const json& p : pedidos) corpos.push_back(p["body"]);
  for (size_t i = 0; i < 3; ++i) {
    // The recorded action is empty for all three, so Operacao in the body is what tells the
    // operations apart.
    EXPECT_EQ(pedidos[i]["action"], "");
    EXPECT_NE(corpos[i].find("xmlns:nfse=\"http://www.smart4.com.br/mbsolutions/webservices/nfse\""), std::string::npos);
    // One unbroken fragment, so it fixes the order of the elements as well as their values, up to
    // the start of the escaped document.
    EXPECT_NE(corpos[i].find(std::string("<nfse:ExecuteRequest><nfse:Operacao>") + operacoes[i] +
                             "</nfse:Operacao><nfse:Usuario>qv-usuario</nfse:Usuario><nfse:Senha>" + md5 +
                             "</nfse:Senha><nfse:Webxml>&lt;NFSE&gt;&lt;IDENTIFICACAO&gt;"),
              std::string::npos)
        << corpos[i].substr(0, 500);
  }
  // The month and year of the first RPS, whatever the second's.
  EXPECT_NE(corpos[0].find("&lt;MESCOMP&gt;03&lt;/MESCOMP&gt;&lt;ANOCOMP&gt;2024&lt;/ANOCOMP&gt;&lt;INSCRICAO&gt;12345"
                           "&lt;/INSCRICAO&gt;&lt;VERSAO&gt;1.00&lt;/VERSAO&gt;&lt;/IDENTIFICACAO&gt;&lt;NOTAS&gt;"
                           "&lt;NOTA&gt;&lt;RPS&gt;7&lt;/RPS&gt;"),
            std::string::npos)
      << corpos[0].substr(0, 700);
  EXPECT_NE(corpos[0].find("&lt;RPS&gt;8&lt;/RPS&gt;"), std::string::npos);
  // The document's own "&amp;" stays one inside the escaped text.
  EXPECT_NE(corpos[0].find("Cliente &amp;amp; Filhos"), std::string::npos) << corpos[0].substr(0, 900);
  // The query's header ends with the lot and the RPS number given to ConsultarNFSePorRps.
  EXPECT_NE(corpos[1].find("&lt;INSCRICAO&gt;12345&lt;/INSCRICAO&gt;&lt;LOTE&gt;31&lt;/LOTE&gt;&lt;RPS&gt;7&lt;/RPS&gt;"),
            std::string::npos);
  EXPECT_NE(corpos[2].find("&lt;LOTE&gt;31&lt;/LOTE&gt;&lt;RPS&gt;7&lt;/RPS&gt;"), std::string::npos);
}

// Errors are compared as one string of "code=text;" entries. The provider's own messages come
// without a code, hence the leading equals sign, while X999 and X203 are the component's.
TEST_P(NFSeSmart4, TheAnswersAndTheirMessages) {
  struct TCaso {
    const char* nome;
    json rota;
    bool sucesso;
    std::string erros;
  };
  const std::vector<TCaso> casos = {
      {"two inconsistencies", Soap200(Inconsistencias(2)), false, "=Erro 1;=Erro 2;"},
      {"no Mensagem", Soap200("<x/>"), false, "X999=Erro de Conexão: resposta sem o elemento Mensagem.;"},
      {"an empty body", Rota("", 200, "text/xml"), false, ErroRespostaVazia(mock_->Url("/smart4"))},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /smart4", k.rota}});
    const auto& e = Enviar(1);
    EXPECT_EQ(e.Sucesso, k.sucesso) << k.nome;
    EXPECT_EQ(Erros(e), k.erros) << k.nome;
  }
  // A SOAP fault and a plain HTML page, both with status 500. Only the code X999 is required, so
  // the wording of these errors stays free.
  for (const json& falha :
       {Rota("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
             "<faultcode>soap:Server</faultcode><faultstring>Senha inválida</faultstring></soap:Fault></soap:Body>"
             "</soap:Envelope>",
             500, "text/xml"),
        Rota("<html><body>Erro interno</body></html>", 500, "text/html")}) {
    mock_->Cenario({{"POST /smart4", falha}});
    const auto& e = Enviar(1);
    EXPECT_FALSE(e.Sucesso);
    EXPECT_NE(Erros(e).find("X999"), std::string::npos) << Erros(e);
  }
  // Queries: notes without inconsistencies are a success; a text in place
  // of the notes is the vendor's message; nothing is X203.
  struct TConsulta {
    const char* nome;
    std::string corpo;
    bool sucesso;
    std::string erros;
  };
  // A failed query ends with X203 whatever the service said, because no note arrived. The
  // service's own message, if there is one, must come before it.
  const std::vector<TConsulta> consultas = {
      {"notes", "<Mensagem><NFSE>" + std::string(kNotaNfse) + "</NFSE></Mensagem>", true, ""},
      {"a text", "<Mensagem><NFSE>Lote em processamento</NFSE></Mensagem>", false,
       "=Lote em processamento;X203=Não foi retornado nenhuma NFSe.;"},
      {"inconsistencies", Inconsistencias(1), false, "=Erro 1;X203=Não foi retornado nenhuma NFSe.;"},
      {"nothing", "<Mensagem/>", false, "X203=Não foi retornado nenhuma NFSe.;"},
  };
  for (const auto& k : consultas) {
    mock_->Cenario({{"POST /smart4", Soap200(k.corpo)}});
    // The batch is identified by its number, with the protocol left empty. The opposite, a
    // protocol without a number, is refused.
    c_->ConsultarLoteRps("", "31");
    const auto& q = c_->WebService().ConsultaLoteRps;
    EXPECT_EQ(q.Sucesso, k.sucesso) << k.nome;
    EXPECT_EQ(Erros(q), k.erros) << k.nome;
  }
  mock_->Cenario({{"POST /smart4", Soap200(Inconsistencias(1))}});
  TInfCancelamento canc;
  canc.NumeroRps = 7;
  canc.NumeroLote = "31";
  c_->CancelarNFSe(canc);
  // Unlike the queries, a refused cancellation reports the service's message alone, with no X203
  // after it.
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "=Erro 1;");
}

// Each call lacks one required value and must fail with that value's own code.
TEST_P(NFSeSmart4, ChecksStopBeforeAnythingIsSent) {
  // A usable answer is loaded all the same, so a request that slipped past a check would be served
  // and recorded, and the last line would find it.
  mock_->Cenario({{"POST /smart4", Soap200("<Mensagem>x</Mensagem>")}});
  c_->ConsultarLoteRps("P1", "");
  EXPECT_EQ(Erros(c_->WebService().ConsultaLoteRps), "X111=Número do Lote não informado.;");
  c_->ConsultarNFSePorRps("7", "", "1");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "X111=Número do Lote não informado.;");
  c_->ConsultarNFSePorRps("", "", "1", {}, {}, "31");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "X108=Número da NFSe não informado.;");
  TInfCancelamento canc;
  canc.NumeroLote = "31";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X102=Número do RPS/DPS não informado.;");
  // The same object with the gap moved: the RPS number is now present and the lot is missing, so
  // the code changes from X102 to X111.
  canc.NumeroRps = 7;
  canc.NumeroLote.clear();
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X111=Número do Lote não informado.;");
  // Covers all the calls above at once, as nothing clears the record between them.
  EXPECT_TRUE(mock_->Pedidos().empty());
}

TEST_P(NFSeSmart4, NoFileLeftHoldsACredential) {
  mock_->Cenario({{"POST /smart4", Soap200("<Mensagem>P1</Mensagem>")}});
  // The send has to succeed, otherwise the search below could pass merely because little had been
  // written.
  ASSERT_TRUE(Enviar(1).Sucesso);
  // Called by hand so that the search sees the folder as it stands after the teardown. GoogleTest
  // calls it again when the test ends, so it must tolerate running twice.
  TearDown();
  ExpectNoFileHolds(saida_, Segredos());
}

INSTANTIATE_TEST_SUITE_P(Smart4, NFSeSmart4, ::testing::Values(TClasseSmart4{"Smart4", "Smart4", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
