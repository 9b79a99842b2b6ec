// Giap 1.00 and Balker against the loopback double: the note document by
// hand from the layout, its reading back, the headers and messages of the
// three services and the vendor's answers. The send-and-query round trip
// leaves test-output/nfse-providers/<giap|balker>/ (requests/, the
// component's copies, and mock-log.jsonl with method, path, content type,
// SOAPAction and body of each request).
#include <gtest/gtest.h>

#include <unistd.h>

#include "dfe/text/date_time_text.h"
#include "nfse/component/provider_manager.h"
#include "nfse/providers/giap.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/os/paths.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// The source of the expected document kNotaGiap; the two change together. Several values are
// written here in a form the layout alters: "01.07" becomes 107, the taker's document loses its
// punctuation and "|" becomes a line break, while the postal code keeps its hyphen.
void PreencherNota(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissaoRps = n.DataEmissao = dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0);
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Servico.Endereco.Bairro = "Centro";
  n.Servico.Endereco.CEP = "30110-000";
  n.Servico.Endereco.xMunicipio = "Belo Horizonte";
  n.Servico.Endereco.Endereco = "Rua A";
  n.Servico.Endereco.Numero = "10";
  n.Servico.Endereco.xPais = "Brasil";
  n.Servico.Endereco.UF = "MG";
  n.Tomador.RazaoSocial = "Cliente Teste";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99.888.777/0001-61";
  // Copies the service address, so it must come after the lines that fill it. The expected
  // document has the same address in both places.
  n.Tomador.Endereco = n.Servico.Endereco;
  n.Tomador.Contato.Email = "a@b.com";
  n.Servico.ItemListaServico = "01.07";
  n.Servico.Discriminacao = "Suporte|tecnico";
  n.OutrasInformacoes = "Linha 1|Linha 2";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.Aliquota = 2.5;
  n.Servico.Valores.IssRetido = stRetencao;
}

// The document of PreencherNota as the layout gives it (Giap), by hand.
constexpr const char* kNotaGiap =
    "<notaFiscal><dadosPrestador><dataEmissao>10/03/2026</dataEmissao><im>12345</im><numeroRps>7</numeroRps>"
    "</dadosPrestador><dadosServico><bairro>Centro</bairro><cep>30110-000</cep><cidade>Belo Horizonte</cidade>"
    "<logradouro>Rua A</logradouro><numero>10</numero><pais>Brasil</pais><uf>MG</uf></dadosServico>"
    "<dadosTomador><bairro>Centro</bairro><cep>30110-000</cep><cidade>Belo Horizonte</cidade>"
    "<documento>99888777000161</documento><email>a@b.com</email><logradouro>Rua A</logradouro>"
    "<nomeTomador>Cliente Teste</nomeTomador><numero>10</numero><pais>Brasil</pais><tipoDoc>J</tipoDoc><uf>MG</uf>"
    "</dadosTomador><detalheServico><cofins>0.00</cofins><csll>0.00</csll><deducaoMaterial>0.00</deducaoMaterial>"
    "<descontoIncondicional>0.00</descontoIncondicional><inss>0.00</inss><ir>0.00</ir><issRetido>1</issRetido>"
    "<item><aliquota>2.50</aliquota><codigo>107</codigo><descricao>Suporte&#13;\ntecnico</descricao>"
    "<valor>100.00</valor></item><obs>Linha 1&#13;\nLinha 2</obs><pisPasep>0.00</pisPasep></detalheServico>"
    "</notaFiscal>";

// One parameter of the suite, also used by the 1.01 suite further down. The fixture reads nome,
// provedor and versao; retido serves the layout test alone.
struct TClasseGiap {
  const char* nome;       // after TFiscNFSeProvider
  const char* provedor;   // the services table's value
  const char* retido;     // issRetido of a retention
  // The default lets the rows of kClasses leave the version out; the 1.01 suite names its own.
  const char* versao = "1.00";
};
// The two classes share the tests of this suite. Where their behaviour differs, a test asks for
// the name "Balker" or uses the retention code of the row.
const TClasseGiap kClasses[] = {{"Giap", "Giap", "1"}, {"Balker", "Balker", "S"}};

// Keeps the fixture's default path and class folder, since each parameter has a nome of its own.
// The 1.01 fixture derives from this class for its Preencher; the tests written for NFSeGiap are
// not run for it.
class NFSeGiap : public NFSeOwn<TClasseGiap> {
 protected:
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherNota(n, rps); }
};

// Compares the whole document first, then single elements of altered notes. The number is given as
// "0007" to show that the document writes it as 7 while the note's ID keeps the zeros.
TEST_P(NFSeGiap, TheNoteDocumentFollowsTheLayout) {
  TNFSe n;
  PreencherNota(n, "0007");
  std::string esperado = kNotaGiap;
  if (std::string(GetParam().nome) == "Balker") {
    // Balker: aoConsumidor first, the tax-reform values after "ir", its
    // own retention code and no CNAE.
    esperado.replace(esperado.find("<dadosTomador>") + 14, 0, "<aoConsumidor>N</aoConsumidor>");
    // The offset 14 in the line before is the length of "<dadosTomador>", so that text goes just
    // behind the tag. This one is inserted in front of issRetido with nothing removed.
    esperado.replace(esperado.find("<issRetido>"), 0, "<ibsIsento>N</ibsIsento><ibs>0.00</ibs><cbs>0.00</cbs>");
    // Replaces 12 characters, the 11 of the tag and the digit after it, so the closing tag stays.
    // A tag renamed here needs its length counted again.
    esperado.replace(esperado.find("<issRetido>1"), 12, "<issRetido>S");
  }
  EXPECT_EQ(Documento(n), esperado);
  // GerarXml writes to the note it is given: the ID is the RPS number followed by the series,
  // "0007" and "A".
  EXPECT_EQ(n.InfID.ID, "0007A");

  // The quirks of single elements.
  struct TCaso {
    const char* nome;
    // Changes a freshly filled note before it is written. The document must then contain contem
    // and, if falta is not empty, must not contain falta.
    std::function<void(TNFSe&)> ajuste;
    std::string contem, falta;
  };
  // Held as a std::string so that the comparison with "1" below compares the text and not two
  // pointers.
  const std::string retido = GetParam().retido;
  // The taker's type follows from the digits: 123.456.789-01 has eleven and gives F, while an
  // empty document must not give F. A service code without digits becomes 0. The NBS code and the
  // state registration are reduced to digits, the latter keeping its leading zero.
  const TCaso casos[] = {
      {"cpf with dots", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-01"; }, "<tipoDoc>F</tipoDoc>", ""},
      {"no document", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj.clear(); }, "<documento></documento><email>", "<tipoDoc>F"},
      {"normal tax", [](TNFSe& x) { x.Servico.Valores.IssRetido = stNormal; },
       std::string("<issRetido>") + (retido == "1" ? "0" : "N") + "</issRetido>", ""},
      {"no digits in the code", [](TNFSe& x) { x.Servico.ItemListaServico = "abc"; }, "<codigo>0</codigo>", ""},
      {"optional elements set", [](TNFSe& x) {
         // Sets several optional elements at once to check that they stand next to each other in
         // this order, with the "&" of the link escaped. The NBS code and the registration are
         // checked in the two rows after it.
         x.Servico.CodigoNBS = "1.1502.20.00"; x.Tomador.IdentificacaoTomador.InscricaoEstadual = "062.307.904/0081";
         x.Numero = "900"; x.CodigoVerificacao = "CV9"; x.Link = "https://n/?a=1&b=2"; x.NumeroLote = "31"; },
       "<loteRps>31</loteRps><numeroNota>900</numeroNota><codigoVerificacao>CV9</codigoVerificacao>"
       "<link>https://n/?a=1&amp;b=2</link>", ""},
      {"nbs", [](TNFSe& x) { x.Servico.CodigoNBS = "1.1502.20.00"; }, "<nbs>115022000</nbs>", ""},
      {"state registration", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.InscricaoEstadual = "062.307.904/0081"; },
       "<ie>0623079040081</ie>", ""},
  };
  for (const auto& k : casos) {
    // A new note in each round keeps the change of one case out of the next.
    TNFSe x;
    PreencherNota(x, "7");
    k.ajuste(x);
    const std::string d = Documento(x);
    EXPECT_NE(d.find(k.contem), std::string::npos) << k.nome << ": " << d;
    if (!k.falta.empty()) EXPECT_EQ(d.find(k.falta), std::string::npos) << k.nome;
  }
  // A substituted tax has no code: an empty element and its alert.
  TNFSe s;
  PreencherNota(s, "7");
  s.Servico.Valores.IssRetido = stSubstituicao;
  std::string alertas;
  EXPECT_NE(Documento(s, &alertas).find("<issRetido></issRetido>"), std::string::npos);
  EXPECT_NE(alertas.find("issRetido"), std::string::npos) << alertas;
  EXPECT_NE(alertas.find("Nenhum valor informado"), std::string::npos) << alertas;
}

// Without the parameter the rate 2.5 is written as 2.50, as in kNotaGiap; with it, as 2.5000.
TEST_P(NFSeGiap, FourDecimalsForTheRateWithItsParameter) {
  // The parameter is part of the services table, which is read when the component is made, so the
  // test needs a new component and not a changed setting.
  c_ = Componente(mock_->Url("/giap"), "1.00", "Params=Aliquota4Casas:\n");
  TNFSe n;
  PreencherNota(n, "7");
  EXPECT_NE(Documento(n).find("<aliquota>2.5000</aliquota>"), std::string::npos);
}

// Writes a note and reads it back, then reads hand-made documents for the cases a written note
// does not reach. The reading is not an exact inverse: time of day, service code and punctuation
// come back changed.
TEST_P(NFSeGiap, TheDocumentReadsBackIntoTheNote) {
  TNFSe n;
  PreencherNota(n, "7");
  n.Numero = "900";
  n.CodigoVerificacao = "CV9";
  const std::string xml = Documento(n);
  TNFSe lida;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(lida.Numero, "900");
  // On reading, the ID is the number of the note, not the RPS number and series that writing gives
  // it.
  EXPECT_EQ(lida.InfID.ID, "900");
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "7");
  EXPECT_EQ(lida.CodigoVerificacao, "CV9");
  // The document holds the date alone, so the 10:00 of the source note comes back as midnight.
  EXPECT_EQ((lida.DataEmissao), (dfe::EncodeDateTime(2026, 3, 10)));
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "99888777000161");
  EXPECT_EQ(lida.Servico.Discriminacao, "Suporte\r\ntecnico");
  // The code stays as the document has it; the form "01.07" is not restored.
  EXPECT_EQ(lida.Servico.ItemListaServico, "107");
  EXPECT_EQ(lida.Servico.Valores.IssRetido, stRetencao);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.Aliquota, 2.5);
  // Not an element of the document but computed on reading: 100 at 2.5 per cent gives 2.5.
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorIss, 2.5);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.BaseCalculo, 100);
  {
    // The code's description comes from the service file next to the program.
    const fs::path raiz = paths::Root(), pasta = saida_ / "programa";
    fs::create_directories(pasta);
    // Without a byte-order mark the file is Windows-1252.
    std::ofstream(pasta / "TabServicos.txt", std::ios::binary) << "107 Suporte de inform\xE1tica\n";
    paths::SetRoot(pasta);
    TNFSe descrita;
    // The result is stored and checked after the root is restored. An ASSERT placed here would
    // leave the test on failure, and the following tests would run with the wrong root.
    const bool ok = c_->Provider()->LerXML(xml, descrita, tipo, tratado);
    paths::SetRoot(raiz);
    ASSERT_TRUE(ok);
    // The line of the file is found by its first word, 107, the code as read. The single byte E1
    // arrives as the UTF-8 form of the same letter.
    EXPECT_EQ(descrita.Servico.xItemListaServico, "Suporte de informática");
  }

  // Without "item" the values stay and the derived ones are computed all the same.
  TNFSe semItem;
  // Set before the reading, since the document has no element for it. That it is still 200
  // afterwards shows that a missing item does not clear the value.
  semItem.Servico.Valores.ValorServicos = 200;
  ASSERT_TRUE(c_->Provider()->LerXML(
      "<notaFiscal><detalheServico><Aliquota>5</Aliquota><issRetido>X</issRetido>"
      "<descontoIncondicional>10,00</descontoIncondicional></detalheServico></notaFiscal>",
      semItem, tipo, tratado));
  EXPECT_DOUBLE_EQ(semItem.Servico.Valores.ValorServicos, 200);
  // The rate is taken from detalheServico itself, there being no item: 200 at 5 per cent gives 10.
  EXPECT_DOUBLE_EQ(semItem.Servico.Valores.ValorIss, 10);
  // The discount is written with a decimal comma and still read as 10, so 200 less 10 gives 190
  // for the net and the total value.
  EXPECT_DOUBLE_EQ(semItem.Servico.Valores.ValorLiquidoNfse, 190);
  EXPECT_DOUBLE_EQ(semItem.Servico.Valores.ValorTotalNotaFiscal, 190);
  // A retention code that is neither of the known ones is read as normal tax and raises no error.
  EXPECT_EQ(semItem.Servico.Valores.IssRetido, stNormal);

  TNFSe vazia;
  EXPECT_THROW(c_->Provider()->LerXML("", vazia, tipo, tratado), std::exception);
  // An emission date that is no date is not read.
  TNFSe data;
  EXPECT_ANY_THROW(c_->Provider()->LerXML(
      "<notaFiscal><dadosPrestador><dataEmissao>31/02/2026</dataEmissao></dadosPrestador></notaFiscal>", data, tipo,
      tratado));
}

// Walks through send, query and cancellation and then checks the three recorded requests by
// position. The double keeps its list when the scenario changes, so the requests made before the
// second Cenario are still there.
TEST_P(NFSeGiap, SendQueryAndCancelWithTheVendorsHeaders) {
  // One note of an answer. The code and the link are built from the number, which makes a mix-up
  // between two notes visible in the checks.
  auto notaDe = [](const std::string& num, const std::string& rps) {
    return "<notaFiscal><numeroNota>" + num + "</numeroNota><codigoVerificacao>CV" + num +
           "</codigoVerificacao><statusEmissao>200</statusEmissao><link>https://n.test/v?n=" + num +
           "&amp;c=CV</link><numeroRps>" + rps + "</numeroRps></notaFiscal>";
  };
  // Here the name after "@" is the root element of the request body, since these requests have an
  // empty SOAPAction. The send and the cancellation share the root nfe, which is why the
  // cancellation gets a scenario of its own later.
  mock_->Cenario(
      {{"POST /giap@nfe", Rota("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeResposta>\n  " + notaDe("900", "7") +
                               notaDe("901", "8") + "</nfeResposta>")},
       {"POST /giap@consulta",
        Rota("<consultaResposta><codVerificacao>CV900</codVerificacao><notaExiste>Cancelada</notaExiste>"
             "<dataCancelamento>05/03/2024</dataCancelamento><numeroNota>900</numeroNota>"
             "<wsLink>https://n.test/v?n=900</wsLink><dataEmissao>01/03/2024</dataEmissao></consultaResposta>")}});
  const auto& e = Enviar(2);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  ASSERT_EQ(e.Resumos().Count(), 2);
  // With two notes in the answer the response's own number and link are those of the last one; the
  // first is found in Resumos.
  EXPECT_EQ(e.NumeroNota, "901");
  EXPECT_EQ(e.Link, "https://n.test/v?n=901&c=CV");
  EXPECT_EQ(e.Resumos()[0].NumeroNota, "900");
  EXPECT_EQ(e.Resumos()[0].NumeroRps, "7");
  ASSERT_NE(c_->NotasFiscais().FindByRps("8"), nullptr);
  const TNotaFiscal& n8 = *c_->NotasFiscais().FindByRps("8");
  EXPECT_EQ(n8.NFSe().Numero, "901");
  EXPECT_TRUE(n8.Confirmada);
  // Each note stores its own part of the answer, not the whole of it and not the document that was
  // sent.
  EXPECT_NE(n8.XmlNfseBruto().find("<numeroNota>901</numeroNota>"), std::string::npos) << n8.XmlNfseBruto();
  EXPECT_EQ(n8.XmlNfseBruto().find("<nfe>"), std::string::npos);

  c_->ConsultarNFSePorRps("7", "A", "1", "CV900");
  // A reference to the component's response, not a copy: after the second query at the end of the
  // test it shows that query's errors.
  auto& q = c_->WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(q.Sucesso) << Erros(q);
  // The answer is a success although the note is cancelled: the state is told by notaExiste, and
  // the cancellation date by its own element.
  EXPECT_EQ(q.DescSituacao, "Nota Cancelada");
  EXPECT_EQ((q.Cancelamento().DataHora), (dfe::EncodeDateTime(2024, 3, 5)));
  EXPECT_EQ(q.NumeroNota, "900");
  EXPECT_EQ(q.Link, "https://n.test/v?n=900");

  mock_->Cenario({{"POST /giap@nfe", Rota("<nfeResposta><NumeroLote>31</NumeroLote><notaFiscal><statusEmissao>200"
                                          "</statusEmissao></notaFiscal></nfeResposta>")}});
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.CodCancelamento = "2";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(k.Sucesso) << Erros(k);
  // The batch number stands beside the note in this answer, directly under the root.
  EXPECT_EQ(k.NumeroLote, "31");

  const auto pedidos = mock_->Pedidos();
  // An exact count, so an extra query after the cancellation would make the test fail.
  ASSERT_EQ(pedidos.size(), 3u);
  for (const json& p : pedidos) {
    EXPECT_EQ(p["method"], "POST");
    EXPECT_EQ(p["content_type"], "application/xml");
    EXPECT_EQ(p["soap_action"], "\"\"");
    // The registration and the key are joined by a hyphen; the second header has the key alone. In
    // this suite the registration is the issuer's 12345.
    EXPECT_EQ(p["headers"]["Authorization"], std::string("12345-") + kWSChaveAutoriz);
    EXPECT_EQ(p["headers"]["postman-token"], kWSChaveAutoriz);
  }
  TNFSe n;
  PreencherNota(n, "7");
  std::string doc = Documento(n);
  // The number 5 is the length of "<nfe>". Comparing it and the first 20 characters of the
  // document shows that the note follows the root directly, with no XML declaration between them.
  EXPECT_EQ(pedidos[0]["body"].get<std::string>().substr(0, 5 + 20), "<nfe>" + doc.substr(0, 20));
  EXPECT_NE(pedidos[0]["body"].get<std::string>().find("<numeroRps>8</numeroRps>"), std::string::npos);
  // Although the call names the RPS, its series and type, the request holds just the registration
  // and the verification code.
  EXPECT_EQ(pedidos[1]["body"], "<consulta><inscricaoMunicipal>12345</inscricaoMunicipal><codigoVerificacao>CV900"
                                "</codigoVerificacao></consulta>");
  EXPECT_EQ(pedidos[2]["body"], "<nfe><cancelaNota><codigoMotivo>2</codigoMotivo><numeroNota>900</numeroNota>"
                                "</cancelaNota></nfe>");

  // A cancellation date that is no date fails the answer's reading.
  mock_->Cenario({{"POST /giap@consulta", Rota("<consultaResposta><notaExiste>Cancelada</notaExiste><dataCancelamento>"
                                               "31/02/2024</dataCancelamento></consultaResposta>")}});
  c_->ConsultarNFSePorRps("7", "A", "1", "CV900");
  // Exactly one error: the result of the first query is gone from the response, and nothing of it
  // is added to the new one.
  ASSERT_EQ(q.Erros().Count(), 1) << Erros(q);
  EXPECT_EQ(q.Erros()[0].Codigo, "X999");
}

// Sends one note per answer and compares the whole error list, so a message reported twice or left
// out is noticed. The two classes differ in how they treat status 401.
TEST_P(NFSeGiap, TheVendorsAnswersAndTheirErrors) {
  const bool balker = std::string(GetParam().nome) == "Balker";
  struct TCaso {
    const char* nome;
    json rota;
    std::string erros;  // "code=text;..." expected, or "!" + a code that must be first
  };
  // An answer that is no XML is reported whole under code 0. The status of the note becomes the
  // code, and nested elements are joined without a space, E1 and Falhou to "E1Falhou". For 401 the
  // Balker row expects the same message twice.
  const TCaso casos[] = {
      {"plain text", Rota("Servico indisponivel & em manutencao", 502, "text/plain"),
       "0=Servico indisponivel & em manutencao;"},
      {"401 with a text",
       Rota("<nfeResposta><notaFiscal><statusEmissao>401</statusEmissao><messages>Chave invalida</messages>"
            "</notaFiscal></nfeResposta>"),
       balker ? "401=Chave invalida;401=Chave invalida;" : "401=Chave invalida;"},
      {"500 with nested text",
       Rota("<nfeResposta><notaFiscal><statusEmissao>500</statusEmissao><messages><code>E1</code>"
            "<message>Falhou</message></messages></notaFiscal></nfeResposta>"),
       "500=E1Falhou;"},
      {"no note", Rota("<nfeResposta><statusEmissao>200</statusEmissao></nfeResposta>"),
       "X203=Não foi retornado nenhuma NFSe.;"},
      {"empty body", Rota(""), "!X999"},
      {"html 500", Rota("<html><body><h1>Internal Server Error</h1></body></html>", 500, "text/html"), "!"},
  };
  for (const auto& k : casos) {
    // The key has no "@" part, so the answer does not depend on the body of the request.
    mock_->Cenario({{"POST /giap", k.rota}});
    const auto& e = Enviar(1);
    EXPECT_FALSE(e.Sucesso) << k.nome;
    // The leading "!" is for answers where the texts are not compared. With a code after it, that
    // code must come first; a bare "!" asks for at least one error.
    if (k.erros.rfind("!", 0) == 0) {
      ASSERT_GT(e.Erros().Count(), 0) << k.nome;
      if (k.erros.size() > 1) EXPECT_EQ(e.Erros()[0].Codigo, k.erros.substr(1)) << k.nome;
    } else {
      EXPECT_EQ(Erros(e), k.erros) << k.nome;
    }
  }
  // 401 without a text: Giap reads the notes as usual, Balker reports it once.
  mock_->Cenario({{"POST /giap", Rota("<nfeResposta><notaFiscal><statusEmissao>401</statusEmissao><messages/>"
                                      "<numeroRps>7</numeroRps></notaFiscal></nfeResposta>")}});
  const auto& e = Enviar(1);
  if (balker) {
    EXPECT_EQ(Erros(e), "401=;");
  } else {
    EXPECT_TRUE(e.Sucesso) << Erros(e);
  }
}

// First the checks made on the input, which must end without a request, then components with a
// changed services table. The double's list must still be empty after each of the first two parts.
TEST_P(NFSeGiap, ChecksBeforeSendingAndAMissingAddress) {
  TInfCancelamento canc;
  canc.CodCancelamento = "2";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X108=Número da NFSe não informado.;");
  // The note number is still missing as well, yet the error is now X109 alone: the reason code is
  // checked first, and the check stops at the first fault.
  canc.CodCancelamento.clear();
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X109=Código de Cancelamento não informado.;");
  c_->ConsultarNFSePorRps("7", "A", "1");
  // The call leaves out the fourth argument, the verification code. That is the value the query
  // cannot do without, however complete the RPS data are.
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "X117=Código de Verificação/Validação não informado.;");
  EXPECT_TRUE(mock_->Pedidos().empty());

  // Only production addresses: a homologation call ends before any request.
  c_ = Componente({}, "1.00", "ProRecepcionar=" + mock_->Url("/giap") + "\n");
  const auto& e = Enviar(1);
  EXPECT_EQ(Erros(e), "X999=Erro de Conexão: Não informado a URL de Homologação, favor entrar em contato com a "
                      "Prefeitura ou Provedor.;");
  EXPECT_TRUE(mock_->Pedidos().empty());

  // The key never goes over plain HTTP unless the municipality allows it.
  c_ = Componente("http://127.0.0.1:9/giap");
  // The refusal is about the scheme of the address, and its text says so; the one error in the
  // list is not a connection error.
  const auto& h = Enviar(1);
  ASSERT_EQ(h.Erros().Count(), 1);
  EXPECT_NE(h.Erros()[0].Descricao.find("sem TLS"), std::string::npos) << Erros(h);

  // Another layout version gives no provider (Balker: any version).
  c_ = Componente(mock_->Url("/giap"), "2.04");
  // For version 2.04 the provider must be null for Giap and must exist for Balker. Componente
  // allows for the null by testing the provider before it changes its schema settings.
  EXPECT_EQ(c_->Provider() == nullptr, std::string(GetParam().nome) == "Giap");
}

// Nothing the tests leave holds a credential.
TEST_P(NFSeGiap, NoFileLeftHoldsACredential) {
  mock_->Cenario({{"POST /giap", Rota("<nfeResposta><notaFiscal><statusEmissao>200</statusEmissao><numeroNota>1"
                                      "</numeroNota><numeroRps>7</numeroRps></notaFiscal></nfeResposta>")}});
  ASSERT_TRUE(Enviar(1).Sucesso) << Erros(c_->WebService().Emite);
  // Called by hand because it is the step that writes the log and copies the requests, and the
  // search needs both. The framework calls it again after the test; mock_ is empty by then, so the
  // log is not written a second time.
  TearDown();
  ExpectNoFileHolds(saida_, {kWSSenha, kWSChaveAcesso, kWSChaveAutoriz, kWSFraseSecr});
  // Without this check the test could pass on a folder where no log was written.
  EXPECT_TRUE(fs::exists(saida_ / "mock-log.jsonl"));
}

// The name of the class is enough for the test name, as each row has a different one and both are
// plain letters.
INSTANTIATE_TEST_SUITE_P(Giap, NFSeGiap, ::testing::ValuesIn(kClasses),
                         [](const auto& i) { return std::string(i.param.nome); });

// Giap 1.01: the ABRASF 1 batch, Giap's answers, the CompNfse it stores.
class NFSeGiap101 : public NFSeGiap {};

// The send differs from version 1.00 in its body, an ABRASF batch with its signature, while the
// answer, the query and the cancellation keep the service's own elements.
TEST_P(NFSeGiap101, SendQueryAndCancelTheAbrasfBatchOverGiapsService) {
  // The batch is recognised by its own root element, so the send and the cancellation have
  // separate routes here and one scenario serves the three calls.
  mock_->Cenario(
      {{"POST /giap@EnviarLoteRpsEnvio",
        Rota("<nfeResposta><notaFiscal><numeroNota>900</numeroNota><codigoVerificacao>CV9</codigoVerificacao>"
             "<statusEmissao>200</statusEmissao><numeroRps>7</numeroRps></notaFiscal></nfeResposta>")},
       {"POST /giap@consulta", Rota("<consultaResposta><codigoVerificacao>CV9</codigoVerificacao><notaExiste>Sim"
                                    "</notaExiste><numeroNota>900</numeroNota><dataEmissao>xx</dataEmissao>"
                                    "</consultaResposta>")},
       {"POST /giap@nfe", Rota("<nfeResposta><notaFiscal><statusEmissao>200</statusEmissao></notaFiscal>"
                               "</nfeResposta>")}});
  c_->NotasFiscais().Clear();
  // Enviar fills and sends in one step. This note needs more fields, the issuer's CNPJ and the
  // city code, so the test repeats its steps by hand and sets them before Emitir.
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  PreencherNota(n, "7");
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.ItemListaServico = "01.07";
  c_->Emitir("31", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.NumeroNota, "900");
  const std::string lote = mock_->Pedidos().at(0)["body"];
  // A search from the end limited to position 0 finds the text just when the body starts with it.
  EXPECT_EQ(lote.rfind("<ns3:EnviarLoteRpsEnvio xmlns:ns3=\"http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd\"", 0), 0u)
      << lote;
  EXPECT_NE(lote.find("<ns4:Rps>"), std::string::npos) << lote;
  // The batch carries the rate as a fraction: 2.5 per cent becomes 0.0250.
  EXPECT_NE(lote.find("<ns4:Aliquota>0.0250</ns4:Aliquota>"), std::string::npos) << lote;
  // An empty result means that the signature was accepted; otherwise the failed comparison prints
  // the returned text. The element checked is LoteRps, the batch as a whole.
  EXPECT_EQ(VerificarAssinatura(lote, "http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd:LoteRps", mock_->Ca()), "");
  const std::string comp = c_->NotasFiscais().Items(0).XmlNfseBruto();
  // The stored document is not the answer's text but a CompNfse built from the sent note, with the
  // number and the code of the answer in it.
  EXPECT_EQ(comp.rfind("<ns4:CompNfse xmlns:ns4=\"http://www.ginfes.com.br/tipos_v03.xsd\"><ns4:Nfse><ns4:InfNfse>"
                       "<ns4:Numero>900</ns4:Numero><ns4:CodigoVerificacao>CV9</ns4:CodigoVerificacao>", 0), 0u)
      << comp;
  // Reading the answer into the note clears the note but keeps its parties:
  // the taker's e-mail of the RPS stays in the stored document.
  EXPECT_NE(comp.find("<ns4:Contato><ns4:Email>a@b.com</ns4:Email></ns4:Contato></ns4:Tomador>"), std::string::npos)
      << comp;
  EXPECT_EQ(comp.find("OrgaoGerador"), std::string::npos);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "900");

  // The query takes the code from "codigoVerificacao" and reads no date.
  c_->ConsultarNFSePorRps("7", "A", "1", "CV9");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(q.Sucesso) << Erros(q);
  // The "Sim" of notaExiste is told as an authorised note. The "xx" given as emission date would
  // fail if this query read it.
  EXPECT_EQ(q.DescSituacao, "Nota Autorizada");
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.CodCancelamento = "2";
  c_->CancelarNFSe(canc);
  EXPECT_TRUE(c_->WebService().CancelaNFSe.Sucesso) << Erros(c_->WebService().CancelaNFSe);
  const auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 3u);
  EXPECT_EQ(pedidos[2]["headers"]["Authorization"], std::string("12345-") + kWSChaveAutoriz);
}

// First the three forms in which a message may come, then the rules for writing the rate, which
// need no request.
TEST_P(NFSeGiap101, ItsMessagesAndTheRateOfTheBatch) {
  struct TCaso {
    const char* nome;
    std::string resposta, erros;
  };
  // Code and message may be attributes or child elements, and several messages are listed in their
  // order. A message of plain text takes the status as its code, even when that is no number, as
  // in "abc". The name of the root does not matter.
  const TCaso casos[] = {
      {"attributes", "<r><notaFiscal><statusEmissao>500</statusEmissao><messages code=\"E7\" message=\"Falha\"/>"
                     "<messages><code>E8</code><message>Outra</message></messages></notaFiscal></r>",
       "E7=Falha;E8=Outra;"},
      {"text", "<r><notaFiscal><statusEmissao>500</statusEmissao><messages>Indisponivel</messages></notaFiscal></r>",
       "500=Indisponivel;"},
      {"status not a number", "<r><notaFiscal><statusEmissao>abc</statusEmissao><messages>X</messages></notaFiscal></r>",
       "abc=X;"},
  };
  // The steps of Enviar without its return value; clearing the list keeps the note of the case
  // before out of the batch.
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /giap", Rota(k.resposta)}});
    c_->NotasFiscais().Clear();
    PreencherNota(c_->NotasFiscais().New().NFSe(), "7");
    c_->Emitir("31", meAutomatico, false);
    EXPECT_EQ(Erros(c_->WebService().Emite), k.erros) << k.nome;
  }
  // The rate of "Valores": a fraction, a percentage with "NaoDividir100";
  // always written for a Simples Nacional issuer.
  TNFSe n;
  PreencherNota(n, "7");
  EXPECT_NE(Documento(n).find("<ns4:Aliquota>0.0250</ns4:Aliquota>"), std::string::npos);
  // A rate of zero leaves the element out. With snSim set below, the same note writes it as
  // 0.0000.
  n.Servico.Valores.Aliquota = 0;
  EXPECT_EQ(Documento(n).find("Aliquota"), std::string::npos);
  n.OptanteSimplesNacional = snSim;
  EXPECT_NE(Documento(n).find("<ns4:Aliquota>0.0000</ns4:Aliquota>"), std::string::npos);
  // The empty version takes the parameter's 1.01; a fixed "1.00", as in the test for four
  // decimals, would make another provider class here.
  c_ = Componente(mock_->Url("/giap"), {}, "Params=NaoDividir100:\n");
  TNFSe p;
  PreencherNota(p, "7");
  EXPECT_NE(Documento(p).find("<ns4:Aliquota>2.5000</ns4:Aliquota>"), std::string::npos);
}

// The services-table value is "Giap" again: the version 1.01 alone selects the other class, which
// SetUp confirms by name. The retention code is empty because no test of this suite reads it.
INSTANTIATE_TEST_SUITE_P(Giap101, NFSeGiap101, ::testing::Values(TClasseGiap{"Giap101", "Giap", "", "1.01"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
