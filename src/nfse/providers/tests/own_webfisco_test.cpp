// WebFisco 1.00 and 1.01 and the followers Facundo and FGMaiss against the
// loopback double: the EnvNfe parameter lists by hand from the layout, the
// rpc calls with each vendor's SOAPAction base, the flat answers. The
// send, query and cancellation leave test-output/nfse-providers/<class>/.
#include <gtest/gtest.h>

#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"
#include "nfse/providers/webFisco.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// One row of the vendor table: nome labels the test run, versao also tells the fixture which
// expected list applies, and host goes into Base() as it stands, so a port written in it must show
// up in the SOAPAction too.
struct TClasseWF {
  const char* nome;
  const char* provedor;
  const char* versao;
  const char* host;  // the SOAPAction base's host
};
const TClasseWF kClasses[] = {
    {"WebFisco", "WebFisco", "1.00", "www.webfiscotecnologia.com.br"},
    {"WebFisco101", "WebFisco", "1.01", "www.webfiscotecnologia.com.br"},
    {"Facundo", "Facundo", "1.00", "www.facundo.com.br"},
    {"Facundo101", "Facundo", "1.01", "www.facundo.com.br"},
    {"FGMaiss", "FGMaiss", "1.00", "www.fgmaiss.com.br:443"},
    {"FGMaiss101", "FGMaiss", "1.01", "www.fgmaiss.com.br:443"},
    // Sam and PriMax (their classes in webFisco_followers.h).
    {"Sam", "Sam", "1.00", "www.samweb.com.br"},
    {"Sam101", "Sam", "1.01", "www.samweb.com.br"},
    {"PriMax", "PriMax", "1.00", "www.primaxonline.com.br"},
    {"PriMax101", "PriMax", "1.01", "www.primaxonline.com.br"},
};

// The note behind nearly every expected value in these tests: a change here moves the literals of
// several of them at once. Documents go in as bare digits and the amounts as plain numbers, so
// that masks and decimals in the output come from the writer.
void PreencherWF(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.DataEmissao = dfe::EncodeDateTime(2026, 3, 10, 9, 0, 0);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.Endereco.CodigoMunicipio = "3106200";
  n.Tomador.RazaoSocial = "Cliente";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
  // Blanks around the name and lower case are deliberate input: the list must still say localestab
  // "BR".
  n.Tomador.Endereco.xPais = " brazil ";
  // Name and code of the city are both filled and differ, because cid takes "Lins" in 1.00 and
  // "3527" in 1.01.
  n.Tomador.Endereco.xMunicipio = "Lins";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Endereco.CodigoMunicipio = "3527";
  n.Servico.CodigoMunicipio = "3527";
  n.Servico.MunicipioIncidencia = 3106200;
  n.Servico.ItemListaServico = "0107";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.ValorIss = 2;
  n.Servico.Valores.Aliquota = 2;
  auto& i = n.Servico.ItemServico.New();
  i.ItemListaServico = "0107";
  i.Descricao = "Suporte";
  i.Aliquota = 2;
  i.ValorUnitario = 100;
}

// Builds the rpc answer around one flat item. The fields are pasted in unescaped, so the caller
// escapes what is text; op "EnvNfe" gives the element "ns1:EnvNfeResponse".
std::string Resp(const std::string& op, const std::string& campos) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/"
         "soap/envelope/\"><SOAP-ENV:Body><ns1:" + op + "Response xmlns:ns1=\"urn:wf\"><return><item>" + campos +
         "</item></return></ns1:" + op + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The value of a parameter in a written list ("" for an empty element, "-" when absent).
std::string Param(const std::string& doc, const std::string& tag) {
  // The blank after the tag makes the name match whole: "usr" does not stop at "usuario", nor
  // "f1n" at "f12n". The first occurrence counts.
  const size_t a = doc.find("<" + tag + " xsi:type=\"xsd:string\">");
  if (a != std::string::npos) {
    // The text comes back as written, with its entities still escaped; a caller comparing a value
    // with special characters must expect the escaped form.
    const size_t ini = doc.find('>', a) + 1;
    return doc.substr(ini, doc.find("</" + tag + ">", ini) - ini);
  }
  // Both spellings of an empty element count as present and empty, which the layout tests keep
  // apart from an element that is not written.
  if (doc.find("<" + tag + "/>") != std::string::npos || doc.find("<" + tag + "></" + tag + ">") != std::string::npos)
    return "";
  return "-";
}

// Adds to the shared fixture the path on the double, the note's contents and the helpers for
// version, action base and answers. GetParam() is the current row of kClasses.
class NFSeWebFisco : public NFSeOwn<TClasseWF> {
 protected:
  std::string Caminho() const override { return "/wf"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherWF(n, rps); }
  bool V101() const { return std::string(GetParam().versao) == "1.01"; }
  // Ends in a slash, so a test appends just the script and the operation, such as
  // "wsnfecancela.php/CancelaNfe".
  std::string Base() const { return std::string("https://") + GetParam().host + "/issqn/wservice/"; }
  json Soap(const std::string& op, const std::string& campos) const { return Rota(Resp(op, campos), 200, "text/xml"); }
};

TEST_P(NFSeWebFisco, SendQueryAndCancelOverTheRpcCalls) {
  // Each operation has its own route, since the three calls share one path. The links carry
  // "&amp;amp;": reading the XML leaves "&amp;", and a second unescaping is needed to reach the
  // "&" expected below.
  mock_->Cenario({{"POST /wf@EnvNfe", Soap("EnvNfe", "<okk>OK</okk>")},
                  {"POST /wf@ConsultaNfe",
                   Soap("ConsultaNfe", "<okk>OK</okk><nfenumero>900</nfenumero><nfenumerorps>7</nfenumerorps>"
                                       "<nfedata>10/03/2026</nfedata><nfehora>09:00:00</nfehora><nfeautenticacao>AB"
                                       "</nfeautenticacao><nfelink>https://n/?a=1&amp;amp;b=2</nfelink>"
                                       "<nfestatus>sim</nfestatus><nfevaltributavel>100.00</nfevaltributavel>")},
                  {"POST /wf@CancelaNfe", Soap("CancelaNfe", "<okk>www.n.test/c?a=1&amp;amp;b=2</okk>")}});
  // The query refuses to go out without the city hall's document (X133), although the homologation
  // send does not use this value.
  c_->Configuracoes().Geral().CNPJPrefeitura = "45279635000108";
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.Situacao, "OK");
  c_->ConsultarNFSePorRps("7", "", "");
  auto& q = c_->WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(q.Sucesso) << Erros(q);
  EXPECT_EQ(q.NumeroNota, "900");
  EXPECT_EQ(q.CodigoVerificacao, "AB");
  EXPECT_EQ(q.Link, "https://n/?a=1&b=2");
  // The "sim" in nfestatus means that the note is cancelled, not that it is valid.
  EXPECT_EQ(q.DescSituacao, "NFSe Cancelada");
  // One date is put together from two fields, nfedata for the day and nfehora for the time.
  EXPECT_EQ((q.Data), (dfe::EncodeDateTime(2026, 3, 10, 9, 0, 0)));
  // The number 900 comes from the answer alone, so finding it under RPS 7 shows that the query
  // filled the component's own note.
  ASSERT_NE(c_->NotasFiscais().FindByRps("7"), nullptr);
  EXPECT_EQ(c_->NotasFiscais().FindByRps("7")->NFSe().Numero, "900");
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  // Both numbers are given on purpose: the request must then identify the note by its RPS, with
  // ctr 7 and tipo 2, and not by 900.
  canc.NumeroRps = 7;
  canc.MotCancelamento = "Erro";
  c_->CancelarNFSe(canc);
  auto& k = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(k.Sucesso) << Erros(k);
  // The answer's okk holds the link itself here instead of "OK", and that link is what makes the
  // cancellation a success.
  EXPECT_EQ(k.RetCancelamento().Link, "www.n.test/c?a=1&b=2");

  // The send, the query, the cancellation and the component's query of the
  // cancelled note by its number.
  const auto p = mock_->Pedidos();
  // Fatal on purpose, because the lines below index up to p[3]. In that last call tipo 1 says that
  // ctr is the note's number; tipo 2 in the others says that it is the RPS's.
  ASSERT_EQ(p.size(), 4u);
  EXPECT_NE(p[3]["body"].get<std::string>().find("<ctr xsi:type=\"xsd:string\">900</ctr><tipo xsi:type=\"xsd:string\">1"
                                                 "</tipo></ConsultaNfe>"),
            std::string::npos);
  // The send's script depends on the environment: this one in homologation, "wsnfeenvia.php" in
  // production.
  EXPECT_EQ(p[0]["action"], Base() + "wsnfe_teste_homologacao.php/EnvNfe");
  EXPECT_EQ(p[1]["action"], Base() + "wsnfeconsultaxml.php/ConsultaNfe");
  EXPECT_EQ(p[2]["action"], Base() + "wsnfecancela.php/CancelaNfe");
  const std::string envio = p[0]["body"];
  EXPECT_NE(envio.find("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""), std::string::npos);
  // Homologation: the fixed city hall and no user or password.
  EXPECT_EQ(Param(envio, "prf"), "00.000.000/0000-00");
  // The send writes the provider's document with its mask, while the query further down sends the
  // same document as bare digits.
  EXPECT_EQ(Param(envio, "usr"), "11.222.333/0001-81");
  // "-" asks for no element at all; an empty usuario would fail here.
  EXPECT_EQ(Param(envio, "usuario"), "-");
  EXPECT_EQ(Param(envio, "pass"), "-");
  EXPECT_EQ(Param(envio, "localestab"), "BR");
  EXPECT_EQ(Param(envio, "cnpjcpfnif"), "123.456.789-09");
  EXPECT_EQ(Param(envio, "cid"), V101() ? "3527" : "Lins");
  EXPECT_EQ(Param(envio, "est"), "SP");
  const std::string consulta = p[1]["body"];
  // The values are text of the message: escaped.
  EXPECT_NE(consulta.find("<ConsultaNfe><usuario xsi:type=\"xsd:string\">qv-usuario</usuario><pass xsi:type="
                          "\"xsd:string\">" + dfe::texto::EscaparXml(kWSSenha) + "</pass>"),
            std::string::npos)
      << consulta;
  EXPECT_NE(consulta.find("<prf xsi:type=\"xsd:string\">45279635000108</prf><usr xsi:type=\"xsd:string\">"
                          "11222333000181</usr><ctr xsi:type=\"xsd:string\">7</ctr><tipo xsi:type=\"xsd:string\">2"
                          "</tipo></ConsultaNfe>"),
            std::string::npos)
      << consulta;
  const std::string cancela = p[2]["body"];
  // The reason follows as obs, after the number and its type, and closes the call.
  EXPECT_NE(cancela.find("<ctr xsi:type=\"xsd:string\">7</ctr><tipo xsi:type=\"xsd:string\">2</tipo><obs "
                         "xsi:type=\"xsd:string\">Erro</obs></CancelaNfe>"),
            std::string::npos)
      << cancela;
}

// Each case takes a fresh standard note, changes a few fields and compares just the parameters it
// names, so a case does not depend on the one before it.
TEST_P(NFSeWebFisco, TheParameterListFollowsTheLayout) {
  struct TCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    // An empty string here is not "-": it asks for an element that is written without a value.
    std::vector<std::pair<const char*, std::string>> esperado;  // "-": absent
  };
  const bool v101 = V101();
  // A two-letter country goes out in upper case, "ar" as "AR", while a name such as "Argentina"
  // leaves pais empty. For a Simples optant 1.00 fills the item run and empties impfederal; for
  // others it does the reverse, with "0.00". A PIS value without its code is dropped, and a rate
  // of -1 is written but leaves the base at "0.00".
  const TCaso casos[] = {
      {"foreign taker with a NIF", [](TNFSe& n) { n.Tomador.Endereco.xPais = "ar"; n.Tomador.IdentificacaoTomador.Nif = "N1"; },
       {{"localestab", "EXTERIOR"}, {"nifinf", "1"}, {"cnpjcpfnif", "N1"}, {"nifmotivo", ""}, {"pais", "AR"},
        {"epr", "SP"}, {"cid", ""}, {"est", ""}}},
      {"foreign taker without a NIF", [](TNFSe& n) {
         // Without a NIF the reason takes its place: nifinf turns "0", nifmotivo "1" and the
         // document stays empty.
         n.Tomador.Endereco.xPais = "Argentina"; n.Tomador.IdentificacaoTomador.cNaoNIF = tnnDispensado; },
       {{"nifinf", "0"}, {"nifmotivo", "1"}, {"cnpjcpfnif", ""}, {"pais", ""}}},
      {"no country", [](TNFSe& n) { n.Tomador.Endereco.xPais.clear(); },
       {{"localestab", "NAOINFORMADO"}, {"cid", ""}, {"nifinf", ""}, {"cnpjcpfnif", ""}}},
      {"simples optant", [](TNFSe& n) { n.OptanteSimplesNacional = snSim; },
       v101 ? std::vector<std::pair<const char*, std::string>>{{"impfederal", "0.00"}, {"ssusr", "SIM"}, {"iteser1", "-"}}
            : std::vector<std::pair<const char*, std::string>>{{"impfederal", ""}, {"iteser1", "0107"}, {"alqser1", "2.00"},
                                                               {"valser1", "100.00"}, {"ssusr", "SIM"}}},
      {"not optant", [](TNFSe&) {},
       v101 ? std::vector<std::pair<const char*, std::string>>{{"impfederal", "0.00"}, {"ssusr", "NAO"}, {"fon", "-"},
                                                               {"f1n", "-"}, {"sslimite", "-"}}
            : std::vector<std::pair<const char*, std::string>>{{"impfederal", "0.00"}, {"iteser1", ""}, {"alqser1", "0.00"},
                                                               {"ssusr", "NAO"}, {"ssdtini", ""}, {"ssrecbr", "0.00"},
                                                               {"loc", "0000"}, {"sslimite", "NAO"}, {"f12n", ""}}},
      {"a PIS code", [](TNFSe& n) { n.Servico.Valores.CSTPis = cstPis01; n.Servico.Valores.ValorPis = 1.5; },
       {{"sittribpiscofins", "01"}, {"pis", "1.50"}}},
      {"no PIS code", [](TNFSe& n) { n.Servico.Valores.ValorPis = 1.5; }, {{"sittribpiscofins", "00"}, {"pis", ""}}},
      {"a negative PIS rate", [](TNFSe& n) { n.Servico.Valores.CSTPis = cstPis01; n.Servico.Valores.AliquotaPis = -1; },
       {{"apis", "-1.00"}, {"bpis", "0.00"}}},
  };
  for (const auto& k : casos) {
    TNFSe n;
    PreencherWF(n, "7");
    k.ajuste(n);
    const std::string d = Documento(n);
    // The message carries the case, the tag and the whole list, since one loop serves all the
    // cases.
    for (const auto& [tag, valor] : k.esperado) EXPECT_EQ(Param(d, tag), valor) << k.nome << " " << tag << "\n" << d;
  }
  {
    // Eight parcels go out: 1.00 writes the first six and leaves its last
    // run empty; 1.01 has no parcels at all.
    mock_->Cenario({{"POST /wf", Soap("EnvNfe", "<okk>OK</okk>")}});
    // The component still holds what was loaded before; clearing it makes the note with eight
    // parcels the one that is sent.
    c_->NotasFiscais().Clear();
    TNFSe& oito = c_->NotasFiscais().New().NFSe();
    PreencherWF(oito, "8");
    for (int i = 0; i < 8; ++i) oito.CondicaoPagamento.Parcelas.New().Parcela = std::to_string(i + 1);
    c_->Emitir("1", meAutomatico, false);
    ASSERT_TRUE(c_->WebService().Emite.Sucesso) << Erros(c_->WebService().Emite);
    // The last request is read rather than the first, so calls made earlier do not matter.
    const std::string d = mock_->Pedidos().back()["body"];
    EXPECT_EQ(Param(d, "f6n"), v101 ? "-" : "6") << d;
    // In 1.00 the seventh parcel exists in the note, yet f7n is written empty: parcels past the
    // sixth are dropped without failing the send.
    EXPECT_EQ(Param(d, "f7n"), v101 ? "-" : "") << d;
    EXPECT_EQ(Param(d, "f1n"), v101 ? "-" : "1") << d;
  }
  // 1.01 has no such elements, so this block would find "-" for each of them.
  if (!v101) {
    // Parcels: only six are written, a missing date or value is empty.
    TNFSe n;
    PreencherWF(n, "7");
    auto& p1 = n.CondicaoPagamento.Parcelas.New();
    p1.Parcela = "1";
    p1.DataVencimento = dfe::EncodeDateTime(2026, 4, 10);
    p1.Valor = 50;
    // The second parcel has a number and nothing else, which gives f2n "2" beside an empty f2d and
    // f2v rather than a zero date or "0.00".
    n.CondicaoPagamento.Parcelas.New().Parcela = "2";
    const std::string d = Documento(n);
    EXPECT_EQ(Param(d, "f1d"), "10/04/2026");
    EXPECT_EQ(Param(d, "f1v"), "50.00");
    EXPECT_EQ(Param(d, "f2n"), "2");
    EXPECT_EQ(Param(d, "f2d"), "");
    EXPECT_EQ(Param(d, "f2v"), "");
    // The unused item slots are written as well, the code empty but the rate as "0.00"; an unused
    // parcel slot keeps its value empty instead.
    EXPECT_EQ(Param(d, "item2"), "");
    EXPECT_EQ(Param(d, "aliq3"), "0.00");
  }
}

TEST_P(NFSeWebFisco, TheVendorsAnswersAndTheChecks) {
  c_->Configuracoes().Geral().CNPJPrefeitura = "45279635000108";
  struct TCaso {
    const char* nome;
    // Expected errors read as code, "=", text and ";". The vendor sends no code, so its refusals
    // start with the equals sign.
    std::string okk, erros;
  };
  // Acceptance is the exact text "OK": a lower case "ok" is a refusal whose message is that very
  // "ok".
  const TCaso casos[] = {
      {"lower case ok", "ok", "=ok;"},
      {"a refusal", "RPS ja enviado", "=RPS ja enviado;"},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /wf", Soap("EnvNfe", "<okk>" + k.okk + "</okk>")}});
    const auto& e = Enviar(1);
    EXPECT_FALSE(e.Sucesso) << k.nome;
    EXPECT_EQ(Erros(e), k.erros) << k.nome;
  }
  // A refused query leaves the component's notes as they were.
  mock_->Cenario({{"POST /wf", Soap("ConsultaNfe", "<okk>Nota nao encontrada</okk><nfenumerorps>7</nfenumerorps>")}});
  c_->NotasFiscais().Clear();
  // The taker's name is set before the query so that a refused answer that still replaced or
  // emptied the note would show below.
  PreencherWF(c_->NotasFiscais().New().NFSe(), "7");
  c_->ConsultarNFSePorRps("7", "", "");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "=Nota nao encontrada;");
  EXPECT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Tomador.RazaoSocial, "Cliente");
  // A cancellation answered without a link is refused.
  mock_->Cenario({{"POST /wf", Soap("CancelaNfe", "<okk>Prazo de cancelamento expirado</okk>")}});
  // No RPS number this time: the note's number alone is enough for the call to go out.
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.MotCancelamento = "Erro";
  c_->CancelarNFSe(canc);
  auto& k = c_->WebService().CancelaNFSe;
  EXPECT_FALSE(k.Sucesso);
  // The text flag and the boolean are separate results and must agree.
  EXPECT_EQ(k.RetCancelamento().Sucesso, "NÃO");
  EXPECT_EQ(k.RetCancelamento().Link, "");
  EXPECT_EQ(Erros(k), "=Prazo de cancelamento expirado;");

  // The checks, in their order; nothing goes out.
  const size_t antes = mock_->Pedidos().size();
  // Neither a note number nor an RPS number is given, which stops the cancellation before any
  // request.
  TInfCancelamento vazio;
  c_->CancelarNFSe(vazio);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X134=Número da NFSe ou RPS não informado.;");
  c_->ConsultarNFSePorRps("", "", "");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "X102=Número do RPS/DPS não informado.;");
  // The RPS number is given in the next query, so the missing city hall is the one thing left to
  // refuse.
  c_->Configuracoes().Geral().CNPJPrefeitura.clear();
  c_->ConsultarNFSePorRps("7", "", "");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "X133=Geral.CNPJPrefeitura não informado.;");
  // No service item: the first item's description is read all the same,
  // so the list's index error ends the generation and nothing goes out.
  c_->NotasFiscais().Clear();
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  PreencherWF(n, "7");
  n.Servico.ItemServico.Clear();
  // This failure leaves Emitir as an exception, unlike the refusals above, which end up in the
  // service's error list.
  EXPECT_THROW(c_->Emitir("1", meAutomatico, false), std::out_of_range);
  // One count covers the three refused calls and the failed generation.
  EXPECT_EQ(mock_->Pedidos().size(), antes);

  // A query answer whose date does not read is no answer: the reading fails.
  c_->Configuracoes().Geral().CNPJPrefeitura = "45279635000108";
  // The answer says "OK" and has a note number, so "ontem" is its sole reason to fail.
  mock_->Cenario({{"POST /wf", Soap("ConsultaNfe", "<okk>OK</okk><nfenumero>900</nfenumero><nfenumerorps>7"
                                                   "</nfenumerorps><nfedata>ontem</nfedata>")}});
  c_->ConsultarNFSePorRps("7", "", "");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  EXPECT_FALSE(q.Sucesso);
  // A search limited to position 0 is a prefix test; the rest of the message is left open because
  // it depends on the conversion's error.
  EXPECT_EQ(Erros(q).rfind("X999=Erro de Conexão: ", 0), 0u) << Erros(q);

  // Another layout version: no provider.
  c_ = Componente(mock_->Url("/wf"), "2.04");
  EXPECT_EQ(c_->Provider(), nullptr);
}

// The credentials' rows of each environment open the list: the fixed city
// hall in homologation, user, password and the formatted city hall in
// production; the provider's document always.
TEST_P(NFSeWebFisco, TheCredentialsOfEachEnvironmentOpenTheList) {
  struct TCaso {
    dfe::TFiscTipoAmbiente ambiente;
    std::string inicio;
  };
  // Ending in the opening of ctr pins the order: nothing may stand between the provider's document
  // and the RPS number.
  const std::string usr = "<usr xsi:type=\"xsd:string\">11.222.333/0001-81</usr><ctr ";
  const TCaso casos[] = {
      {dfe::taHomologacao, "<prf xsi:type=\"xsd:string\">00.000.000/0000-00</prf>" + usr},
      {dfe::taProducao, "<usuario xsi:type=\"xsd:string\">qv-usuario</usuario><pass xsi:type=\"xsd:string\">"
                        "qv-S3nha&amp;&lt;\"x</pass><prf xsi:type=\"xsd:string\">45.279.635/0001-08</prf>" + usr},
  };
  c_->Configuracoes().Geral().CNPJPrefeitura = "45279635000108";
  // The end of the root's opening tag. The credentials must start right after it, so the text from
  // there on is compared.
  const std::string abre = "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">";
  for (const auto& k : casos) {
    c_->Configuracoes().WebServices().Ambiente = k.ambiente;
    TNFSe n;
    PreencherWF(n, "7");
    const std::string d = Documento(n);
    // Fatal, since adding to npos below would wrap around and compare a wrong stretch of the
    // document.
    ASSERT_NE(d.find(abre), std::string::npos) << d;
    EXPECT_EQ(d.substr(d.find(abre) + abre.size(), k.inicio.size()), k.inicio) << static_cast<int>(k.ambiente);
  }
}

// A municipality with production addresses only: in homologation every call
// names the missing homologation address and nothing goes out; switched to
// production the same calls go out; with no address at all production names
// its own.
TEST_P(NFSeWebFisco, OnlyProductionAddressesRefuseHomologationByName) {
  const std::string hom = "X999=Erro de Conexão: Não informado a URL de Homologação, favor entrar em contato com a "
                          "Prefeitura ou Provedor.;";
  // Just the production send has an address. The provider is still created, so the missing
  // homologation address shows when a call is made and not when the component is configured.
  c_ = Componente("", {}, "ProRecepcionar=" + mock_->Url("/wf") + "\n");
  ASSERT_NE(c_->Provider(), nullptr);
  // Needed for the query to get past its own check (X133) and reach the missing address.
  c_->Configuracoes().Geral().CNPJPrefeitura = "45279635000108";
  EXPECT_EQ(Erros(Enviar(1)), hom);
  c_->ConsultarNFSePorRps("7", "", "");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), hom);
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.MotCancelamento = "Erro";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), hom);
  EXPECT_TRUE(mock_->Pedidos().empty());

  mock_->Cenario({{"POST /wf", Soap("EnvNfe", "<okk>OK</okk>")}});
  // The same component is switched, without loading the services table again, and the next send
  // must pick up the production address.
  c_->Configuracoes().WebServices().Ambiente = dfe::taProducao;
  const auto& e = Enviar(1);
  EXPECT_TRUE(e.Sucesso) << Erros(e);
  ASSERT_EQ(mock_->Pedidos().size(), 1u);
  EXPECT_EQ(mock_->Pedidos()[0]["action"], Base() + "wsnfeenvia.php/EnvNfe");

  // A new component starts with its own settings, so the city hall and the environment are set
  // again.
  c_ = Componente("");
  c_->Configuracoes().Geral().CNPJPrefeitura = "45279635000108";
  c_->Configuracoes().WebServices().Ambiente = dfe::taProducao;
  EXPECT_EQ(Erros(Enviar(1)), "X999=Erro de Conexão: Não informado a URL de Produção, favor entrar em contato com a "
                              "Prefeitura ou Provedor.;");
  // Still the one request of the production send above.
  EXPECT_EQ(mock_->Pedidos().size(), 1u);
}

// The numbered runs of the documents read up to their first gap: the note's
// parcels, the RPS's items (the first one taking the description).
TEST_P(NFSeWebFisco, TheNumberedRunsReadUpToTheirFirstGap) {
  // Starts as the wrong type, so the expected txmlNFSe can only have been set by the reading.
  TtpXML tipo = txmlRPS;
  std::string tratado;
  TNFSe n;
  // Parcels 1, 2 and 4 are present: the reading stops at the missing 3 and 4 is lost, which leaves
  // two. The value "50,50" has a decimal comma and reads as 50.5.
  ASSERT_TRUE(c_->Provider()->LerXML(
      "<Nfe><nfenumero>900</nfenumero><nfenumfatura1>1</nfenumfatura1><nfedatfatura1>10/04/2026</nfedatfatura1>"
      "<nfevalfatura1>50,50</nfevalfatura1><nfenumfatura2>2</nfenumfatura2><nfenumfatura4>4</nfenumfatura4>"
      "<nfevaltributavel>100.00</nfevaltributavel></Nfe>",
      n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  ASSERT_EQ(n.CondicaoPagamento.Parcelas.Count(), 2);
  EXPECT_EQ(n.CondicaoPagamento.Parcelas[0].Parcela, "1");
  EXPECT_EQ((n.CondicaoPagamento.Parcelas[0].DataVencimento), (dfe::EncodeDateTime(2026, 4, 10)));
  EXPECT_DOUBLE_EQ(n.CondicaoPagamento.Parcelas[0].Valor, 50.5);
  EXPECT_EQ(n.CondicaoPagamento.Parcelas[1].Parcela, "2");
  // A parcel without a value reads as zero and is kept, since its number alone continues the run.
  EXPECT_DOUBLE_EQ(n.CondicaoPagamento.Parcelas[1].Valor, 0);
  // The taxable value stands for the missing service value.
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 100);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 100);

  TNFSe r;
  // The same rule for items: without item3 the run ends at two, and item4 is not read.
  ASSERT_TRUE(c_->Provider()->LerXML("<EnvNfe><ctr>3</ctr><item1>0101</item1><aliq1>2.00</aliq1><val1>5.00</val1>"
                                     "<item2>0102</item2><item4>0104</item4><txt>Suporte</txt></EnvNfe>",
                                     r, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  ASSERT_EQ(r.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(r.Servico.ItemServico[0].ItemListaServico, "0101");
  EXPECT_DOUBLE_EQ(r.Servico.ItemServico[0].Aliquota, 2);
  EXPECT_DOUBLE_EQ(r.Servico.ItemServico[0].ValorUnitario, 5);
  EXPECT_EQ(r.Servico.ItemServico[0].Descricao, "Suporte");
  EXPECT_EQ(r.Servico.ItemServico[1].ItemListaServico, "0102");
  // The list has a single txt, so the second item has no description of its own.
  EXPECT_EQ(r.Servico.ItemServico[1].Descricao, "");
}

// In production the list opens with the password: an over-long one is
// quoted by no alert, and no file left holds it.
TEST_P(NFSeWebFisco, NoAlertNorFileHoldsThePassword) {
  mock_->Cenario({{"POST /wf", Soap("EnvNfe", "<okk>OK</okk>")}});
  c_ = Componente("", {}, "ProRecepcionar=" + mock_->Url("/wf") + "\n");
  c_->Configuracoes().Geral().CNPJPrefeitura = "45279635000108";
  c_->Configuracoes().WebServices().Ambiente = dfe::taProducao;
  TNFSe n;
  PreencherWF(n, "7");
  std::string alertas;
  const std::string d = Documento(n, &alertas);
  // Makes the rest meaningful: if the list had no password, its absence from the alerts would
  // prove nothing.
  ASSERT_NE(Param(d, "pass"), "-") << d;
  // The alert still has to name the parameter, so that a user can find the setting, but not its
  // value.
  EXPECT_NE(alertas.find("pass"), std::string::npos) << alertas;
  EXPECT_EQ(alertas.find("qv-S3nha"), std::string::npos) << alertas;
  ASSERT_TRUE(Enviar(1).Sucesso) << Erros(c_->WebService().Emite);
  // Called by hand so that the search sees the folder as the fixture leaves it. The framework
  // calls it again after the test, so TearDown must bear a second run.
  TearDown();
  // The password is searched as typed, as escaped in the XML and as the escaped text cut short,
  // which also finds a copy that was truncated.
  ExpectNoFileHolds(saida_, {std::string(kWSSenha), dfe::texto::EscaparXml(kWSSenha), std::string("qv-S3nha&amp;&lt;")});
}

// A text is a note when it holds "Nfe" or the note's number and is not the
// writer's own list: the list "EnvNfe" is an RPS, whatever it holds.
TEST_P(NFSeWebFisco, TheTextTellsANoteFromAnRps) {
  struct TCaso {
    const char* nome;
    std::string xml;
    TtpXML tipo;
  };
  // The last case matters most: "EnvNfe" contains "Nfe" and the list even holds nfenumero, yet it
  // must stay an RPS.
  const TCaso casos[] = {
      {"a type named Nfe", "<item xsi:type=\"tns:ConsultaNfe\"><okk>OK</okk></item>", txmlNFSe},
      {"the note's number", "<item><nfenumero>900</nfenumero></item>", txmlNFSe},
      {"neither", "<item><ctr>3</ctr></item>", txmlRPS},
      {"the writer's list", "<EnvNfe><ctr>3</ctr><nfenumero>900</nfenumero></EnvNfe>", txmlRPS},
  };
  for (const auto& k : casos) {
    // The type starts as the opposite of the expected one, so a reading that leaves it untouched
    // fails.
    TtpXML tipo = k.tipo == txmlRPS ? txmlNFSe : txmlRPS;
    std::string tratado;
    TNFSe n;
    ASSERT_TRUE(c_->Provider()->LerXML(k.xml, n, tipo, tratado)) << k.nome;
    EXPECT_EQ(tipo, k.tipo) << k.nome;
  }
  // Dates read as the general conversion reads them, day or year first; one
  // it does not read fails the reading.
  TtpXML tipo = txmlRPS;
  std::string tratado;
  TNFSe n;
  ASSERT_TRUE(c_->Provider()->LerXML("<Nfe><nfedata>2026-03-10</nfedata><nfehora>09:30:00</nfehora></Nfe>", n, tipo,
                                     tratado));
  EXPECT_EQ((n.DataEmissao), (dfe::EncodeDateTime(2026, 3, 10, 9, 30, 0)));
  TNFSe r;
  // Without a time the date stands at midnight.
  ASSERT_TRUE(c_->Provider()->LerXML("<EnvNfe><dataemissao>10/03/2026</dataemissao></EnvNfe>", r, tipo, tratado));
  EXPECT_EQ((r.DataEmissao), (dfe::EncodeDateTime(2026, 3, 10)));
  // There is no month 13, and the text is not read again with the month first: it throws out of
  // LerXML instead of leaving an empty date.
  EXPECT_THROW(c_->Provider()->LerXML("<EnvNfe><dataemissao>10/13/2026</dataemissao></EnvNfe>", r, tipo, tratado),
               std::exception);
}

// The row's nome ends the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(WebFisco, NFSeWebFisco, ::testing::ValuesIn(kClasses),
                         [](const auto& i) { return std::string(i.param.nome); });

// A follower writes what its leader of the same version writes.
TEST(NFSeWebFiscoSeguidores, FacundoAndFGMaissWriteTheLeadersLists) {
  // Builds a component from a services table held in memory. The table has no addresses, which is
  // enough here because the lists are generated and not sent.
  auto componente = [](const char* provedor, const char* versao) {
    auto c = std::make_unique<TFiscNFSeX>();
    c->Configuracoes().WebServices().Params.SetText(std::string("[3106200]\nNome=BH\nUF=MG\nProvedor=") + provedor +
                                                    "\nVersao=" + versao + "\n[" + provedor + "]\nVersao=" + versao + "\n");
    c->Configuracoes().Geral().SetCodigoMunicipio(3106200);
    return c;
  };
  for (const char* versao : {"1.00", "1.01"}) {
    auto lider = componente("WebFisco", versao);
    ASSERT_NE(lider->Provider(), nullptr);
    TNFSe n;
    // One note serves the leader and both followers, so a difference can come only from the
    // provider.
    PreencherWF(n, "7");
    std::string esperado, xml, alertas;
    lider->Provider()->GerarXml(n, esperado, alertas);
    for (const char* seguidor : {"Facundo", "FGMaiss"}) {
      auto c = componente(seguidor, versao);
      ASSERT_NE(c->Provider(), nullptr) << seguidor;
      c->Provider()->GerarXml(n, xml, alertas);
      // The whole text is compared, so the order of the parameters and the empty ones count as
      // much as the values.
      EXPECT_EQ(xml, esperado) << seguidor << " " << versao;
    }
  }
}

}  // namespace
}  // namespace quinvo::nfse
