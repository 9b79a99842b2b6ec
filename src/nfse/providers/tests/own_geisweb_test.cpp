// GeisWeb 1.00 and 1.01 against the loopback double: the Rps layout by hand,
// the escaped rpc operations of the "geis" namespace, the answers' Msg and
// Nfse elements. The send, query and cancellation leave
// test-output/nfse-providers/geisweb/.
#include <gtest/gtest.h>

#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/geisWeb.h"
#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// One parameter of the suite. The fixture joins nome to "TFiscNFSeProvider" to check which class
// was made, and writes provedor and versao into the services table, so a row whose version picks
// another class already fails in SetUp.
struct TClasseGW {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// Fills a note with the values the layout test looks for in another form: "14.01" comes out as
// 1401, the "|" of the description as ";", and the emission date without its time of day. Changing
// a value here means changing the expected fragments too.
void PreencherGW(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.DataEmissao = dfe::EncodeDateTime(2024, 12, 31, 10, 0, 0);
  n.RegimeEspecialTributacao = retMicroempresarioIndividual;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Prestador.Endereco.CodigoMunicipio = "3106200";
  n.Prestador.Endereco.UF = "MG";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente";
  n.Tomador.Endereco.CodigoMunicipio = "3106200";
  n.Servico.ItemListaServico = "14.01";
  n.Servico.Discriminacao = "Troca|de oleo";
  n.Servico.MunicipioPrestacaoServico = "Belo Horizonte";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.BaseCalculo = 100;
  n.Servico.Valores.Aliquota = 2;
}

// Builds an answer in two layers: a plain SOAP envelope with the element op + "Resposta", and
// inside it, as escaped text, a second document whose root has the same name. An empty interno
// therefore still gives a well-formed answer, one that holds no note.
std::string Resposta(const std::string& op, const std::string& interno) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/"
         "soap/envelope/\"><SOAP-ENV:Body><ns1:" + op + "Response xmlns:ns1=\"urn:geis\"><" + op + "Resposta>" +
         dfe::EscaparTagsXml("<" + op + "Resposta>" + interno + "</" + op + "Resposta>") + "</" + op +
         "Resposta></ns1:" + op + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The NumeroRps 7 must stay equal to the number Enviar gives its first note (6 + 1), or the answer
// no longer finds the note that was sent. The "&" of the link is encoded twice on purpose, and the
// tests expect it back as a single "&".
constexpr const char* kNfse =
    "<Nfse><IdentificacaoNfse><NumeroNfse>123</NumeroNfse><CodigoVerificacao>CV1</CodigoVerificacao><NumeroRps>7"
    "</NumeroRps></IdentificacaoNfse><DataLancamento>31/12/2024</DataLancamento><Servico><Valores><ValorServicos>"
    "100.00</ValorServicos></Valores><TipoLancamento>N</TipoLancamento></Servico><LinkConsulta>https://g/?a=1&amp;"
    "amp;b=2</LinkConsulta></Nfse>";

// Adapts the shared fixture to this provider. SetUp calls Caminho and PastaDaClasse before the
// component exists, so the two overrides may depend on the parameter but not on c_ or mock_.
class NFSeGeisWeb : public NFSeOwn<TClasseGW> {
 protected:
  std::string Caminho() const override { return "/gw"; }
  // Both parameters have the same nome and so the same class folder, which SetUp empties before
  // each use. Letting 1.00 alone write there keeps the 1.01 run from deleting its files; 1.01 goes
  // to a folder of its own under .cases.
  bool PastaDaClasse() const override { return std::string(GetParam().versao) == "1.00"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherGW(n, rps); }
  // Wraps the inner text for op and serves it with status 200 as text/xml; the fixture's default
  // content type would be application/xml.
  json R(const std::string& op, const std::string& interno) const { return Rota(Resposta(op, interno), 200, "text/xml"); }
};

// Runs three calls on one component, so the later ones work on the state the send left. The
// recorded requests are checked at the end by their position, which makes the order of the calls
// part of the test.
TEST_P(NFSeGeisWeb, SendQueryAndCancelThroughTheGeisOperations) {
  // The query is routed by ConsultaNfseRequest, yet its answer is named ConsultaNfse without the
  // suffix. The two names must not be made alike here.
  mock_->Cenario({{"POST /gw@EnviaLoteRps", R("EnviaLoteRps", kNfse)},
                  {"POST /gw@ConsultaNfseRequest", R("ConsultaNfse", kNfse)},
                  {"POST /gw@CancelaNfse", R("CancelaNfse", std::string("<NumeroLote>31</NumeroLote>") + kNfse)}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.NumeroNota, "123");
  EXPECT_EQ(e.Link, "https://g/?a=1&b=2");
  ASSERT_NE(c_->NotasFiscais().FindByRps("7"), nullptr);
  EXPECT_EQ(c_->NotasFiscais().FindByRps("7")->NFSe().Numero, "123");
  c_->ConsultarNFSePorNumero("10");
  EXPECT_TRUE(c_->WebService().ConsultaNFSe.Sucesso) << Erros(c_->WebService().ConsultaNFSe);
  TInfCancelamento canc;
  canc.NumeroNFSe = "123";
  c_->CancelarNFSe(canc);
  EXPECT_TRUE(c_->WebService().CancelaNFSe.Sucesso) << Erros(c_->WebService().CancelaNFSe);
  // The batch number comes from the NumeroLote element that stands before the note in the
  // cancellation's answer.
  EXPECT_EQ(c_->WebService().CancelaNFSe.NumeroLote, "31");

  // The size is checked as a minimum because the component adds a query of its own after the
  // cancellation. The assertion also guards the indexes 0 to 2 used below.
  const auto p = mock_->Pedidos();
  ASSERT_GE(p.size(), 3u);
  // The homologation address has "modelo" where production has the city's alias. Layout 1.00 adds
  // "reforma/" to this path and 1.01 does not.
  const std::string base = std::string("urn:https://www.geisweb.net.br/homologacao/") +
                           (std::string(GetParam().versao) == "1.00" ? "reforma/" : "") +
                           "modelo/webservice/GeisWebServiceImpl.php";
  EXPECT_EQ(p[0]["action"], base + "#EnviaLoteRps");
  // The cancellation (the component queries the note after it).
  EXPECT_EQ(p[2]["action"], base + "#CancelaNfse");
  const std::string lote = p[0]["body"];
  // The schema name goes the other way round: here 1.01 carries the "_reforma" mark and 1.00 has
  // none. Do not derive one of the two from the other.
  const std::string lote101 = std::string(GetParam().versao) == "1.01" ? "_reforma" : "";
  // The outer operation element is real markup, while the batch inside it is text, hence the
  // "&lt;" and "&gt;". Quotes stay as they are in that text. The match stops at the opening of
  // Rps, whose content the layout test covers.
  EXPECT_NE(lote.find("<geis:EnviaLoteRps xmlns:geis=\"" + base + "\"><EnviaLoteRps>&lt;EnviaLoteRps xmlns=\"" +
                      "http://www.geisweb.net.br/xsd/envio_lote_rps" + lote101 + ".xsd" + "\"&gt;&lt;CnpjCpf&gt;11222333000181&lt;/CnpjCpf&gt;&lt;NumeroLote&gt;31&lt;/NumeroLote&gt;&lt;Rps xmlns"),
            std::string::npos)
      << lote;
  EXPECT_NE(lote.find("Signature"), std::string::npos) << "each RPS is signed";
  EXPECT_NE(lote.find("soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""), std::string::npos);
  const std::string consulta = p[1]["body"];
  // For a single number the unused criteria are still written, as empty elements, and the page is
  // 1 although the call names none.
  EXPECT_NE(consulta.find("&lt;NumeroNfse&gt;10&lt;/NumeroNfse&gt;&lt;DtInicial/&gt;&lt;DtFinal/&gt;&lt;NumeroInicial/"
                          "&gt;&lt;NumeroFinal/&gt;&lt;Pagina&gt;1&lt;/Pagina&gt;"),
            std::string::npos)
      << consulta;
}

// Checks the writing of an RPS and the reading of notes without any request: Documento and LerXML
// work on the provider directly.
TEST_P(NFSeGeisWeb, TheRpsLayoutAndItsReading) {
  const bool v101 = std::string(GetParam().versao) == "1.01";
  TNFSe n;
  PreencherGW(n, "7");
  const std::string d = Documento(n);
  for (const char* parte : {"<IdentificacaoRps><NumeroRps>7</NumeroRps></IdentificacaoRps><DataEmissao>31/12/2024</DataEmissao>",
                            "<CodigoServico>1401</CodigoServico><TipoLancamento>N</TipoLancamento><Discriminacao>Troca;de oleo",
                            "<Regime>2</Regime>", "<Cidade>3106200</Cidade>",
                            "<OrgaoGerador><CodigoMunicipio>3106200</CodigoMunicipio><Uf>MG</Uf></OrgaoGerador>"})
    EXPECT_NE(d.find(parte), std::string::npos) << parte << "\n" << d;
  // Comparing the search result with v101 checks both directions at once: the element must be
  // there in 1.01 and must be missing in 1.00. The two checks after it work the same way.
  EXPECT_EQ(d.find("<ProvReg>.</ProvReg>") != std::string::npos, v101) << d;
  EXPECT_EQ(d.find("<NCM>") != std::string::npos, v101) << d;
  EXPECT_EQ(d.rfind("</OutrosImpostos></Rps>") != std::string::npos, !v101) << d;
  // A code of five digits is written whole, with its alert.
  n.Servico.ItemListaServico = "7.02.03";
  std::string alertas;
  EXPECT_NE(Documento(n, &alertas).find("<CodigoServico>70203</CodigoServico>"), std::string::npos);
  EXPECT_NE(alertas.find("CodigoServico"), std::string::npos);
  // The fragment runs from the opening to the closing of IBSCBS, so it also shows what is left
  // out: the CST set here does not appear in the group, and cClassTribReg is written empty.
  if (v101) {
    n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000;
    n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
    EXPECT_NE(Documento(n).find("<IBSCBS><valores><trib><gIBSCBS><cClassTrib>000001</cClassTrib><Ibs>0.00</Ibs><Cbs>0.00"
                                "</Cbs><gTribRegular><cClassTribReg></cClassTribReg></gTribRegular></gIBSCBS></trib>"
                                "</valores></IBSCBS>"),
              std::string::npos);
  }

  TNFSe lida;
  // Starts as the other kind, so that the later check for txmlNFSe shows that LerXML set it.
  TtpXML tipo = txmlRPS;
  std::string tratado;
  // Each element holds a reading rule: an empty Numero gives way to NumeroNfse, a TipoLancamento
  // of C means cancelled, the city code loses its dot (31.06200 becomes 3106200), and the ";" of
  // the description becomes a line break, not the "|" the writer started from.
  ASSERT_TRUE(c_->Provider()->LerXML(
      "<Nfse><IdentificacaoNfse><Numero></Numero><NumeroNfse>123</NumeroNfse></IdentificacaoNfse><Regime>3</Regime>"
      "<Servico><TipoLancamento>C</TipoLancamento><Discriminacao>a;b</Discriminacao></Servico><TomadorServico>"
      "<Endereco><Cidade>31.06200</Cidade></Endereco></TomadorServico><LinkConsulta>https://g/?a=1&amp;amp;b=2"
      "</LinkConsulta></Nfse>",
      lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(lida.Numero, "123");
  EXPECT_EQ(lida.SituacaoNfse, snCancelado);
  EXPECT_EQ(lida.RegimeEspecialTributacao, retSimplesNacional);
  EXPECT_EQ(lida.Tomador.Endereco.xMunicipio, "3106200");
  EXPECT_EQ(lida.Servico.Discriminacao, "a\r\nb");
  EXPECT_EQ(lida.Link, "https://g/?a=1&b=2");
  // The kind is told by the text "Nfse" in this letter case: an RPS, and a
  // document whose only "nfse" is in small letters, are read as RPS.
  for (const char* rps : {"<Rps><IdentificacaoRps><NumeroRps>7</NumeroRps></IdentificacaoRps></Rps>",
                          "<Rps><Servico><Discriminacao>nfse</Discriminacao></Servico></Rps>"}) {
    TNFSe r;
    // Reset to the wrong kind in each round, so a value left from the reading before cannot pass
    // the check.
    tipo = txmlNFSe;
    ASSERT_TRUE(c_->Provider()->LerXML(rps, r, tipo, tratado));
    EXPECT_EQ(tipo, txmlRPS) << rps;
    EXPECT_EQ(r.tpXML, txmlRPS) << rps;
  }
}

// Sends several scenarios through one component. The references to its responses stay valid and
// show the latest call, so each result is checked before the next call is made.
TEST_P(NFSeGeisWeb, AnswersCriteriaAndChecks) {
  // A message with a note: the note is stored, the send is not a success.
  mock_->Cenario({{"POST /gw", R("EnviaLoteRps", std::string("<Msg><Erro>E1</Erro><Status>Aviso</Status></Msg>") + kNfse)}});
  const auto& e = Enviar(1);
  // The Erro element gives the code and Status the text, which Erros joins as code=text;.
  EXPECT_EQ(Erros(e), "E1=Aviso;");
  EXPECT_EQ(c_->NotasFiscais().FindByRps("7")->NFSe().Numero, "123");
  mock_->Cenario({{"POST /gw", R("EnviaLoteRps", "")}});
  EXPECT_EQ(Erros(Enviar(1)), "X203=Não foi retornado nenhuma NFSe.;");

  // One query by number. criterio is the escaped fragment the request must hold, and erros the
  // exact error list; an empty erros means that a request must have gone out.
  struct TCaso {
    const char* ini;
    const char* fin;
    bool datas;
    std::string criterio, erros;
  };
  // Equal ends (10 and 10) become one NumeroNfse, different ends (10 and 20) a range. With dates
  // set, the issuer's number is followed at once by the page. Without a number the query is
  // refused, even if it has dates.
  const TCaso casos[] = {
      {"10", "10", false, "&lt;NumeroNfse&gt;10&lt;/NumeroNfse&gt;&lt;DtInicial/&gt;", ""},
      {"10", "20", false, "&lt;NumeroInicial&gt;10&lt;/NumeroInicial&gt;&lt;NumeroFinal&gt;20&lt;/NumeroFinal&gt;", ""},
      {"10", "20", true, "&lt;CnpjCpfPrestador&gt;11222333000181&lt;/CnpjCpfPrestador&gt;&lt;Pagina&gt;", ""},
      {"", "", true, "", "X108=Número da NFSe não informado.;"},
  };
  mock_->Cenario({{"POST /gw", R("ConsultaNfse", kNfse)}});
  for (const auto& k : casos) {
    TInfConsultaNFSe i;
    i.tpConsulta = tcPorNumero;
    i.NumeroIniNFSe = k.ini;
    i.NumeroFinNFSe = k.fin;
    i.Pagina = 1;
    if (k.datas) i.DataInicial = dfe::EncodeDateTime(2024, 1, 1), i.DataFinal = dfe::EncodeDateTime(2024, 1, 31);
    // The double goes on adding to its list from case to case, so the test counts before and
    // after: a valid query must add exactly one request.
    const size_t antes = mock_->Pedidos().size();
    c_->ConsultarNFSeGenerico(i);
    EXPECT_EQ(Erros(c_->WebService().ConsultaNFSe), k.erros) << k.ini << "-" << k.fin;
    if (k.erros.empty()) {
      ASSERT_EQ(mock_->Pedidos().size(), antes + 1);
      EXPECT_NE(mock_->Pedidos().back()["body"].get<std::string>().find(k.criterio), std::string::npos) << k.ini << k.fin;
    }
  }
  // The link request keeps the issuer's CNPJ as it is set.
  c_->Configuracoes().Geral().Emitente.CNPJ = "11.222.333/0001-81";
  mock_->Cenario({{"POST /gw", R("GeraPDFNFSe", "<NumeroNfse>123</NumeroNfse><Link>https://g/pdf</Link>")}});
  TInfConsultaLinkNFSe l;
  l.NumeroNFSe = "123";
  c_->ConsultarLinkNFSe(l);
  // The link query needs the taker's document as well as the note number. The same object is sent
  // again below with that one field added.
  EXPECT_EQ(Erros(c_->WebService().ConsultaLinkNFSe), "X127=CNPJ do Tomador não informado.;");
  l.CnpjCpfToma = "99888777000161";
  c_->ConsultarLinkNFSe(l);
  EXPECT_EQ(c_->WebService().ConsultaLinkNFSe.Link, "https://g/pdf");
  EXPECT_NE(mock_->Pedidos().back()["body"].get<std::string>().find("&lt;CnpjCpf&gt;11.222.333/0001-81&lt;/CnpjCpf&gt;"),
            std::string::npos);
  bool ok = false;
  // The flag is checked after the second call: code 3 returns retSimplesNacional with ok false.
  // The returned value alone does not tell a caller whether the code was found.
  EXPECT_EQ(c_->Provider()->StrToRegimeEspecialTributacao(ok, "2"), retMicroempresarioIndividual);
  EXPECT_EQ(c_->Provider()->StrToRegimeEspecialTributacao(ok, "3"), retSimplesNacional);
  EXPECT_FALSE(ok);
}

// Replaces the component twice while the double stays the same, so requests of both components end
// up in one list.
TEST_P(NFSeGeisWeb, ProductionAddressTheAnswersRpsNumbersAndTheirDates) {
  // Production names the city by its alias, layout 1.00 under "reforma/".
  c_ = Componente({}, {}, "ProRecepcionar=" + mock_->Url("/gw") + "\nParams=AliasCidade:abc\n");
  c_->Configuracoes().WebServices().Ambiente = dfe::taProducao;
  mock_->Cenario({{"POST /gw", R("CancelaNfse", kNfse)}});
  TInfCancelamento canc;
  canc.NumeroNFSe = "123";
  c_->CancelarNFSe(canc);
  ASSERT_FALSE(mock_->Pedidos().empty());
  EXPECT_EQ(mock_->Pedidos()[0]["action"],
            std::string("urn:https://www.geisweb.net.br/producao/") +
                (std::string(GetParam().versao) == "1.00" ? "reforma/" : "") + "abc/webservice/GeisWebServiceImpl.php#CancelaNfse");

  // A note names its RPS in its identification only; an RPS of the batch also in its own.
  const std::string semId = "<Nfse><IdentificacaoNfse><NumeroNfse>124</NumeroNfse></IdentificacaoNfse><IdentificacaoRps>"
                            "<NumeroRps>7</NumeroRps></IdentificacaoRps></Nfse>";
  mock_->Cenario({{"POST /gw@EnviaLoteRps", R("EnviaLoteRps", semId)},
                  {"POST /gw@ConsultaLoteRpsRequest",
                   R("ConsultaLoteRps", "<Rps><IdentificacaoRps><NumeroRps>7</NumeroRps></IdentificacaoRps><NumeroNfse>"
                                        "125</NumeroNfse></Rps>")}});
  c_ = Componente(mock_->Url("/gw"));
  ASSERT_TRUE(Enviar(1).Sucesso) << Erros(c_->WebService().Emite);
  // The answer has the RPS number outside IdentificacaoNfse, so it is not matched to RPS 7. The
  // sent note keeps its empty number and the answer's note is added behind it, which makes two.
  ASSERT_EQ(c_->NotasFiscais().Count(), 2) << "the note of no RPS number is a new one";
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "");
  c_->ConsultarLoteRps("", "31");
  EXPECT_TRUE(c_->WebService().ConsultaLoteRps.Sucesso) << Erros(c_->WebService().ConsultaLoteRps);
  // In the batch query the Rps element names its number in its own identification, which is enough
  // to match the first note: that note now holds the XML with 125.
  EXPECT_NE(c_->NotasFiscais().Items(0).XmlNfseBruto().find("<NumeroNfse>125</NumeroNfse>"), std::string::npos);

  // A launch date that is no date fails the answer's reading.
  mock_->Cenario({{"POST /gw", R("EnviaLoteRps", "<Nfse><DataLancamento>31/02/2024</DataLancamento></Nfse>")}});
  const auto& e = Enviar(1);
  ASSERT_EQ(e.Erros().Count(), 1) << Erros(e);
  // Inside a send the failed date is turned into an error of the response. LerXML called directly,
  // as at the end of this test, lets the exception out.
  EXPECT_EQ(e.Erros()[0].Codigo, "X999");
  // A note without its regime reads the code table's first; an emission date that is no date is not read.
  TNFSe lida;
  // Set to a value other than the expected one, so the check shows that reading overwrites the
  // field even when the document has no Regime.
  lida.RegimeEspecialTributacao = retMicroempresarioIndividual;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML("<Nfse><IdentificacaoNfse><Numero>1</Numero></IdentificacaoNfse></Nfse>", lida,
                                     tipo, tratado));
  EXPECT_EQ(lida.RegimeEspecialTributacao, retSimplesNacional);
  TNFSe data;
  EXPECT_ANY_THROW(c_->Provider()->LerXML("<Rps><DataEmissao>32/01/2024</DataEmissao></Rps>", data, tipo, tratado));
}

// Test names may not contain a dot, so the one at index 1 is removed: "1.00" becomes "100" and the
// name GeisWeb100.
INSTANTIATE_TEST_SUITE_P(GeisWeb, NFSeGeisWeb,
                         ::testing::Values(TClasseGW{"GeisWeb", "GeisWeb", "1.00"}, TClasseGW{"GeisWeb", "GeisWeb", "1.01"}),
                         [](const auto& i) { return std::string(i.param.nome) + std::string(i.param.versao).erase(1, 1); });

}  // namespace
}  // namespace quinvo::nfse
