// ISSLencois against the loopback double: the RPS "Nota" escaped in a SOAP
// 1.2 call with the issuer's registration and password, the cancellation's
// own "Nota", the answers read into the first note. Leaves
// test-output/nfse-providers/isslencois/ (requests/, mock-log.jsonl).
#include <gtest/gtest.h>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/providers/issLencois.h"
#include "nfse/providers/tests/own_layout_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;

constexpr const char* kNs = "http://ws.lencois.test/";
// Puts doc, escaped, as text inside the method's Result element, so the provider has to unescape
// it once before parsing it. An entity already in doc is therefore escaped twice on the wire:
// "a=1&amp;b=2" travels as "a=1&amp;amp;b=2" and ends up as "a=1&b=2" in the note's link. An empty
// doc gives an empty Result, which one of the error cases relies on.
std::string Soap12(const std::string& resultado, const std::string& doc) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
         "<soap:Body><" + resultado + "Response xmlns=\"" + kNs + "\"><" + resultado + "Result>" +
         dfe::texto::EscaparXml(doc) + "</" + resultado + "Result></" + resultado +
         "Response></soap:Body></soap:Envelope>";
}

// The note as the service returns it; extra lands as the last children of Nota, which is where the
// tests put a Cancelamento group. Several tests edit this text by searching for literals such as
// "<Situacao>1", "<EmissaoData>2024-03-05</EmissaoData>" or the first "<DataGeracao>". If one of
// them changes here, find returns npos and replace throws std::out_of_range.
std::string NotaNfse(const std::string& extra) {
  return "<Nota xmlns=\"NotaFiscal-Geracao.xsd\"><Situacao>1</Situacao><Numero>321</Numero><EmissaoData>2024-03-05"
         "</EmissaoData><CodigoValidacao>ABC9</CodigoValidacao><Prestador><Inscricao>11222333000181</Inscricao>"
         "<Endereco><CidadeIBGE>3526803</CidadeIBGE><Estado>SP</Estado></Endereco></Prestador><PAS><Numero>7</Numero>"
         "<DataGeracao>2024-03-04</DataGeracao></PAS><Descricao>a;b</Descricao><ValorTotal>1000.00</ValorTotal>"
         "<ValorPIS>6.50</ValorPIS><RetencaoIRRF>0.00</RetencaoIRRF><RetencaoINSS>1.00</RetencaoINSS>" + extra +
         "</Nota>";
}

// The message the pack's field reader raises for a text of the kind it cannot read.
std::string ErroDoLeitorDeCampos(const std::string& texto, dfe::TFiscTipoCampo tipo) {
  // The expected error text is taken from the reader itself, so the test does not copy its
  // wording. If the text turns out to be readable, "(read)" comes back and the caller's comparison
  // fails with a visible cause.
  try {
    dfe::ConverterConteudo(texto, tipo);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(read)";
}

json Rota(const std::string& corpo) { return RotaSemCertificado(corpo, "application/soap+xml"); }

// The cancellation's answer: the note with its cancellation's dates.
std::string NotaCancelada() {
  // The two dates differ in their time: DataGeracao is plain 2024-03-06, DataProcessamento is
  // 10:00 that day. The cancellation test expects DataCanc at midnight, so it would notice the
  // wrong one being used.
  return Soap12("CancelarNotaFiscal", "<Retorno>" +
                                          NotaNfse("<Cancelamento><PAS><DataGeracao>2024-03-06</DataGeracao>"
                                                   "<DataProcessamento>2024-03-06T10:00:00</DataProcessamento></PAS>"
                                                   "</Cancelamento>") +
                                          "</Retorno>");
}

// Each test gets its own double, output folder and component. A fatal failure in SetUp skips the
// test body, while TearDown still runs.
class NFSeLencois : public ::testing::Test {
 protected:
  void SetUp() override {
    caso_ = std::make_unique<TCasoProprio>("isslencois", TesteComeca("AnEmission"));
    // Not owned: it points into caso_ and dangles once caso_ is reset.
    mock_ = &caso_->Mock();
    // Has to follow the creation of the double, whose address goes into the URL. The section name
    // is the municipality's code, the same 3526803 that is selected further down.
    const std::string servicos = "[3526803]\nNome=Lencois Paulista\nUF=SP\nProvedor=ISSLencois\nVersao=1.00\n"
                                 "HomRecepcionar=" + mock_->Url("/ws/nfse.asmx") + "\nHomNameSpace=" + kNs + "\n";
    c_ = NovoComponente(servicos, caso_->Pasta() / "docs", mock_->Ca());
    c_->Configuracoes().Arquivos().SetPathSalvar((caso_->Pasta() / "requests").string());
    auto& e = c_->Configuracoes().Geral().Emitente;
    e.CNPJ = "11222333000181";
    e.InscMun = "4321";
    CredenciaisFalsas(e);
    c_->Configuracoes().Geral().SetCodigoMunicipio(3526803);
    // Asserted rather than expected, because the following lines dereference the provider.
    ASSERT_NE(c_->Provider(), nullptr);
    ASSERT_EQ(c_->Provider()->NomeClasse(), "TFiscNFSeProviderISSLencois");
    c_->Provider()->ConfigSchemas().Validar = false;  // the municipality's schemas are not published here
  }
  void TearDown() override {
    // The component goes first, since it was configured with the double's address and with folders
    // that belong to caso_.
    c_.reset();
    caso_.reset();
  }
  // Empties the component's list and puts one valid note in it, so Items(0) is the note an answer
  // is read into. The returned reference points into that list; a later call clears it, so a
  // reference from an earlier call must not be used afterwards.
  TNFSe& Rps() {
    c_->NotasFiscais().Clear();
    TNFSe& n = c_->NotasFiscais().New().NFSe();
    n.Numero = "7";
    n.IdentificacaoRps.Numero = "7";
    n.IdentificacaoRps.Serie = "A";
    n.DataEmissao = dfe::EncodeDateTime(2024, 3, 4);
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "4321";
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
    // Punctuated on purpose: the document and the note read back are both expected to carry the
    // bare digits 12345678909.
    n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
    n.Tomador.RazaoSocial = "Cliente";
    n.Tomador.Endereco.Endereco = "Rua A";
    n.Tomador.Endereco.CodigoMunicipio = "3526803";
    n.Servico.Discriminacao = "um;dois";
    n.Servico.Valores.ValorServicos = 1234.5;
    n.Servico.Valores.Aliquota = 5;
    return n;
  }
  std::unique_ptr<TCasoProprio> caso_;
  TMockNFSe* mock_ = nullptr;
  std::unique_ptr<TFiscNFSeX> c_;
};

TEST_F(NFSeLencois, AnEmissionGoesEscapedWithTheRegistrationAndItsAnswerFillsTheFirstNote) {
  // The link is escaped here as XML inside the answer's document, and Soap12 escapes the whole
  // document again; the expected Link has a single plain "&".
  mock_->Cenario({{"POST /ws/nfse.asmx",
                   Rota(Soap12("GerarNotaFiscal", "<Retorno><url>https://l.test/n?a=1&amp;b=2</url>" +
                                                          NotaNfse("") + "</Retorno>"))}});
  Rps();
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  // The count is checked before Erros()[0] is used, so a failure without any listed error still
  // prints instead of indexing an empty list.
  ASSERT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  // The answer has two elements called Numero: the note's own, 321, and the one inside PAS, 7.
  // This check and the one on NumeroRps show that the two levels are not mixed up.
  EXPECT_EQ(e.NumeroNota, "321");
  EXPECT_EQ(e.CodigoVerificacao, "ABC9");
  EXPECT_EQ(e.NumeroRps, "7");
  // The note went in the call's batch, and the answer reports it.
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().NumeroLote, "1");
  EXPECT_EQ(e.NumeroLote, "1");
  // The returned note fills the one already in the list; a second entry would mean it had been
  // added instead.
  EXPECT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Link, "https://l.test/n?a=1&b=2");

  const std::string& doc = e.ArquivoEnvio;
  // rfind with position 0 can match only at the start, so this is a prefix test: 0 means doc
  // begins with the text, npos that it does not. The RPS number and date, 7 and 2024-03-04, come
  // from Rps().
  EXPECT_EQ(doc.rfind("<Nota xmlns=\"NotaFiscal-Geracao.xsd\"><Versao>1.1</Versao><InscricaoMunicipal>4321"
                      "</InscricaoMunicipal><PASNF><Numero>7</Numero><Data>2024-03-04</Data></PASNF><Tomador>"
                      "<CPF_CNPJ>12345678909</CPF_CNPJ><Nome>Cliente</Nome>",
                      0),
            0u)
      << doc;
  EXPECT_NE(doc.find("<Particular>0</Particular></Tomador>"), std::string::npos);
  EXPECT_NE(doc.find("<Descricao>um;dois</Descricao><ValorTotal>1234.50</ValorTotal>"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<Aliquota>5.000000</Aliquota>"), std::string::npos);
  // Rps() sets no MunicipioIncidencia, so the group for tax collected elsewhere must be left out.
  EXPECT_EQ(doc.find("RecolhimentoFora"), std::string::npos);

  const auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0]["content_type"], std::string("application/soap+xml;action=\"") + kNs + "GerarNotaFiscal\"");
  EXPECT_TRUE(pedidos[0]["client_cn"].get<std::string>().empty());  // no client certificate
  const std::string corpo = pedidos[0]["body"];
  // The note must travel as escaped text inside the xml parameter, not as child elements. The
  // password holds characters that are special in XML, so it has to be escaped as well or the
  // envelope would not parse.
  EXPECT_NE(corpo.find("<apl2:GerarNotaFiscal><apl2:inscricaoMunicipal>4321</apl2:inscricaoMunicipal><apl2:validacao>"
                       "qv-S3nha&amp;&lt;&quot;x</apl2:validacao><apl2:xml>&lt;Nota xmlns="),
            std::string::npos)
      << corpo;

  // The municipality's other service: the cancellation of that note,
  // answered with the note and its cancellation.
  mock_->Cenario({{"POST /ws/nfse.asmx", Rota(NotaCancelada())}});
  TInfCancelamento i;
  i.NumeroNFSe = "321";
  i.NumeroRps = 7;
  i.DataEmissaoNFSe = dfe::EncodeDateTime(2024, 3, 5);
  i.MotCancelamento = "Erro & omissao";
  i.CodCancelamento = "2";
  i.CodVerificacao = "ABC9";
  c_->CancelarNFSe(i);
  auto& r = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
  EXPECT_EQ(r.RetCancelamento().Situacao, "Nota Cancelada");
  // Setting a new scenario replaces the answers but keeps the recorded requests: one from the
  // emission plus one from the cancellation.
  ASSERT_EQ(mock_->Pedidos().size(), 2u);
  EXPECT_EQ(mock_->Pedidos().back()["content_type"],
            std::string("application/soap+xml;action=\"") + kNs + "CancelarNotaFiscal\"");
}

TEST_F(NFSeLencois, TheWritersChoicesForTakerAndCollectionElsewhere) {
  // One change to the standard note, a text the XML must contain and one it must not. "zzz" stands
  // in the cases with nothing to exclude, where the second check passes trivially. The lambdas
  // capture nothing, so they convert to plain function pointers.
  struct Caso {
    const char* nome;
    void (*mudar)(TNFSe&);
    const char* presente;
    const char* ausente;
  };
  const Caso casos[] = {
      {"no taker data: an empty Tomador",
       [](TNFSe& n) {
         // A default-built taker still yields the Tomador element, only without children.
         n.Tomador = TDadosTomador();
       },
       "<Tomador></Tomador>", "CPF_CNPJ"},
      {"foreign taker: no document", [](TNFSe& n) { n.Tomador.Endereco.UF = "EX"; }, "<Nome>Cliente</Nome>", "CPF_CNPJ"},
      {"provider with a CPF: Particular 1",
       [](TNFSe& n) { n.Prestador.IdentificacaoPrestador.CpfCnpj = "123.456.789-09"; }, "<Particular>1</Particular>",
       "<Particular>0"},
      {"collected elsewhere by the taker",
       [](TNFSe& n) {
         // The incidence municipality, 3550308, differs from the issuer's 3526803, which is what
         // brings out RecolhimentoFora. Obrigacao then tells who withholds: 1 for the taker, 0 for
         // the provider in the next case.
         n.Servico.MunicipioIncidencia = 3550308;
         n.Servico.ResponsavelRetencao = rtTomador;
       },
       "<RecolhimentoFora><Aliquota>5.000000</Aliquota><Obrigacao>1</Obrigacao></RecolhimentoFora>", "zzz"},
      {"collected elsewhere by the provider",
       [](TNFSe& n) {
         n.Servico.MunicipioIncidencia = 3550308;
         n.Servico.ResponsavelRetencao = rtPrestador;
       },
       "<Obrigacao>0</Obrigacao>", "zzz"},
  };
  for (const auto& k : casos) {
    // A fresh note for each case, so that one case's change does not carry into the next.
    TNFSe& n = Rps();
    k.mudar(n);
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    EXPECT_NE(xml.find(k.presente), std::string::npos) << k.nome << "\n" << xml;
    EXPECT_EQ(xml.find(k.ausente), std::string::npos) << k.nome << "\n" << xml;
  }
  // Alerts name the document's own elements "#" and those of its groups "#1";
  // a foreign taker still gets its empty Municipio.
  {
    TNFSe& e = Rps();
    e.Prestador.IdentificacaoPrestador.InscricaoMunicipal.clear();
    e.Tomador.Endereco.UF = "EX";
    e.Tomador.Endereco.CodigoMunicipio.clear();
    std::string xml, alertas;
    // Missing values are reported through alertas, not as a failure: the XML is still generated
    // and the call still returns true.
    ASSERT_TRUE(c_->Provider()->GerarXml(e, xml, alertas));
    EXPECT_NE(xml.find("<Municipio></Municipio>"), std::string::npos) << xml;
    EXPECT_NE(alertas.find("ID:#/InscricaoMunicipal() - Nenhum valor informado"), std::string::npos) << alertas;
    EXPECT_NE(alertas.find("ID:#1/Municipio() - Nenhum valor informado"), std::string::npos) << alertas;
  }
  // The RPS read back.
  TNFSe& n = Rps();
  // Brings RecolhimentoFora into the XML. ResponsavelRetencao is not set here, yet rtTomador is
  // expected when the document is read back.
  n.Servico.MunicipioIncidencia = 3550308;
  n.Servico.CodigoMunicipio = "3526803";
  std::string xml, alertas, tratado;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  TNFSe lida;
  // Starts with the opposite kind, so the check on txmlRPS passes only if LerXML sets it. The next
  // test does the same the other way round.
  TtpXML tipo = txmlNFSe;
  ASSERT_TRUE(c_->Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "4321");
  EXPECT_EQ(lida.Numero, "7");
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(lida.Tomador.Endereco.Endereco, "Rua A");
  EXPECT_EQ(lida.Servico.CodigoMunicipio, "3526803");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 1234.5);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.Aliquota, 5);
  EXPECT_EQ(lida.Servico.ResponsavelRetencao, rtTomador);
}

TEST_F(NFSeLencois, TheNFSeReaderSetsSituationOptionAndWithheldFlags) {
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(NotaNfse("<Cancelamento><DataCancelamento>2024-03-06</DataCancelamento>"
                                              "<MotivoCodigo>2</MotivoCodigo></Cancelamento>"),
                                     n, tipo, tratado));
  // The RPS and the returned note share the root element Nota and the same namespace, so the root
  // alone cannot tell them apart; the reader has to decide from what is inside.
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.SituacaoNfse, snNormal);
  EXPECT_EQ(n.OptanteSimplesNacional, snSim);  // no SuperSimples
  EXPECT_EQ(n.Servico.Valores.RetidoIr, snSim);
  EXPECT_EQ(n.Servico.Valores.RetidoInss, snNao);
  // Taken from the provider's address, CidadeIBGE, the only place in this note where the code
  // appears.
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 3526803);
  EXPECT_EQ(n.Servico.Discriminacao, "a\r\nb");  // the provider's mark ";" as a line break
  EXPECT_TRUE(n.NfseCancelamento.Sucesso);
  EXPECT_EQ(n.NfseCancelamento.Pedido.CodigoCancelamento, "2");
  TNFSe c;
  std::string x = NotaNfse("");
  // The 11 characters replaced are exactly "<Situacao>1", leaving the closing tag in place.
  x.replace(x.find("<Situacao>1"), 11, "<Situacao>0");
  ASSERT_TRUE(c_->Provider()->LerXML(x, c, tipo, tratado));
  EXPECT_EQ(c.SituacaoNfse, snCancelado);
  EXPECT_EQ(c.StatusRps, srCancelado);
  // Situacao 0 marks the note as cancelled, but without a Cancelamento group there is no
  // cancellation record to report as successful.
  EXPECT_FALSE(c.NfseCancelamento.Sucesso);
}

TEST_F(NFSeLencois, DatesGoThroughTheFieldReaderAndAMissingOneStaysEmpty) {
  TtpXML tipo = txmlRPS;
  std::string tratado;
  TNFSe n;
  ASSERT_TRUE(c_->Provider()->LerXML(NotaNfse("<Cancelamento><DataCancelamento>2024-03-06</DataCancelamento>"
                                              "</Cancelamento>"),
                                     n, tipo, tratado));
  // The fixture uses a different day for each source so that a mix-up shows: the 5th from
  // EmissaoData, which also feeds Competencia, the 4th from the RPS's DataGeracao and the 6th from
  // the cancellation.
  EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2024, 3, 5));
  EXPECT_EQ(n.Competencia, n.DataEmissao);
  EXPECT_EQ(n.DataEmissaoRps, dfe::EncodeDateTime(2024, 3, 4));
  EXPECT_EQ(n.NfseCancelamento.DataHora, dfe::EncodeDateTime(2024, 3, 6));

  // Missing dates are the empty date, which the DANFSE leaves blank (the
  // zero date would print as 30/12/1899); a cancellation without its date
  // is no cancellation.
  std::string x = NotaNfse("<Cancelamento><MotivoCodigo>2</MotivoCodigo></Cancelamento>");
  // Both replacements remove the whole element, tags included, so the reader meets an absent field
  // rather than an empty one.
  x.replace(x.find("<EmissaoData>"), std::string("<EmissaoData>2024-03-05</EmissaoData>").size(), "");
  x.replace(x.find("<DataGeracao>"), std::string("<DataGeracao>2024-03-04</DataGeracao>").size(), "");
  TNFSe m;
  ASSERT_TRUE(c_->Provider()->LerXML(x, m, tipo, tratado));
  EXPECT_EQ(m.DataEmissao, dfe::TDateTime{});
  EXPECT_EQ(m.DataEmissaoRps, dfe::TDateTime{});
  EXPECT_EQ(m.NfseCancelamento.DataHora, dfe::TDateTime{});
  EXPECT_FALSE(m.NfseCancelamento.Sucesso);

  // A date the field reader cannot read is its error, not an empty date.
  std::string rps;
  std::string alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(Rps(), rps, alertas));
  // The RPS date is turned into month 13, day 45, with the same ten characters of length. Unlike
  // the missing dates above, this must throw.
  rps.replace(rps.find("2024-03-04"), 10, "2024-13-45");
  TNFSe r;
  EXPECT_THROW(c_->Provider()->LerXML(rps, r, tipo, tratado), std::exception);
}

TEST_F(NFSeLencois, CancellationChecksItsFieldsAndReadsItsAnswer) {
  TInfCancelamento i;
  i.NumeroNFSe = "321";
  // Only the note's number is filled in, so the check stops at the first missing field, the RPS
  // number, with a single error. It runs before anything is sent, as the empty request list
  // confirms.
  c_->CancelarNFSe(i);
  ASSERT_EQ(c_->WebService().CancelaNFSe.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().CancelaNFSe.Erros()[0].Codigo, "X102");
  EXPECT_EQ(c_->WebService().CancelaNFSe.Erros()[0].Descricao, "Número do RPS/DPS não informado. - PAS");
  EXPECT_TRUE(mock_->Pedidos().empty());

  i.NumeroRps = 7;
  i.DataEmissaoNFSe = dfe::EncodeDateTime(2024, 3, 5);
  i.MotCancelamento = "Erro & omissao";
  i.CodCancelamento = "2";
  i.CodVerificacao = "ABC9";
  // Without Cancelamento in the answer: X209, the note loaded all the same.
  mock_->Cenario({{"POST /ws/nfse.asmx", Rota(Soap12("CancelarNotaFiscal", "<Retorno><url>u</url>" +
                                                                                   NotaNfse("") + "</Retorno>"))}});
  // Gives the answer a note to fill: its Numero starts as "7" and must read "321" after the call.
  Rps();
  c_->CancelarNFSe(i);
  // Refers to the component's own result object, which the later calls fill again, so each group
  // of checks has to come before the next CancelarNFSe.
  auto& r = c_->WebService().CancelaNFSe;
  // The date inside PASNF is DataEmissaoNFSe, the 5th, not the RPS's own date of the 4th. The "&"
  // of the reason is escaped within this document, before any escaping for the envelope.
  EXPECT_EQ(r.ArquivoEnvio,
            "<Nota xmlns=\"NotaFiscal-Cancelamento.xsd\"><Versao>1.1</Versao><InscricaoMunicipal>4321"
            "</InscricaoMunicipal><PASNF><Numero>7</Numero><Data>2024-03-05</Data></PASNF><NotaNumero>321</NotaNumero>"
            "<CodigoValidacao>ABC9</CodigoValidacao><DescricaoCancelamento>Erro &amp; omissao</DescricaoCancelamento>"
            "<CodigoCancelamento>2</CodigoCancelamento></Nota>");
  ASSERT_EQ(r.Erros().Count(), 1);
  EXPECT_EQ(r.Erros()[0].Codigo, "X209");
  EXPECT_EQ(r.NumeroNota, "321");
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "321");
  EXPECT_EQ(mock_->Pedidos().back()["content_type"],
            std::string("application/soap+xml;action=\"") + kNs + "CancelarNotaFiscal\"");
  // The cancellation names its registration parameter inscricao, while the emission calls it
  // inscricaoMunicipal.
  EXPECT_NE(mock_->Pedidos().back()["body"].get<std::string>().find("<apl2:inscricao>4321</apl2:inscricao>"),
            std::string::npos);

  // With it: the cancellation's dates and message.
  mock_->Cenario({{"POST /ws/nfse.asmx", Rota(NotaCancelada())}});
  c_->CancelarNFSe(i);
  EXPECT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
  EXPECT_EQ(r.RetCancelamento().Situacao, "Nota Cancelada");
  EXPECT_EQ(r.RetCancelamento().MsgCanc, "NFS-e Cancelada com Sucesso");
  // Midnight of the 6th, which matches DataGeracao and not the processing time of 10:00.
  EXPECT_EQ(r.DataCanc, dfe::EncodeDateTime(2024, 3, 6));

  // A refused cancellation still reads the note the answer returns.
  mock_->Cenario({{"POST /ws/nfse.asmx",
                   Rota(Soap12("CancelarNotaFiscal", "<Erros><Erro><Codigo>31</Codigo><Descricao>Prazo expirado"
                                                     "</Descricao></Erro></Erros><Retorno><url>u</url>" +
                                                         NotaNfse("") + "</Retorno>"))}});
  // The earlier answers left "321" in this note. Without clearing it, the last check would pass
  // even if the refused answer were not read.
  c_->NotasFiscais().Items(0).NFSe().Numero.clear();
  c_->CancelarNFSe(i);
  EXPECT_FALSE(r.Sucesso);
  // The service's own error comes first; X209 follows because the answer also lacks a Cancelamento
  // group.
  ASSERT_EQ(r.Erros().Count(), 2);
  EXPECT_EQ(r.Erros()[0].Codigo, "31");
  EXPECT_EQ(r.Erros()[1].Codigo, "X209");
  EXPECT_EQ(r.NumeroNota, "321");
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "321");
}

TEST_F(NFSeLencois, AnswersErrorsAndMissingPartsEachEndInTheirCode) {
  // doc and descricao are std::string because some cases build them at run time, from NotaNfse or
  // from the field reader's message.
  struct Caso {
    const char* nome;
    std::string doc;
    const char* codigo;
    std::string descricao;
  };
  // In the first case the reported text is the Erro element's whole content, "12" joined to the
  // words after it. An empty document and a Retorno that is not at the top level both count as no
  // answer, X201, while a Retorno without a Nota is X203. In the last one the offset is searched
  // in one copy of the note and applied to another, which works because both texts are identical;
  // the reader's exception surfaces as X999 behind a connection-error prefix.
  const Caso casos[] = {
      {"an error without Descricao reports its whole text",
       "<Erros><Erro><Codigo>12</Codigo>Inscrição inválida</Erro></Erros><Retorno>" + NotaNfse("") + "</Retorno>",
       "12", "12Inscrição inválida"},
      {"no Retorno", "", "X201", "WebService retornou um XML vazio."},
      {"Retorno without Nota", "<Retorno><url>u</url></Retorno>", "X203", "Não foi retornado nenhuma NFSe."},
      {"a Retorno inside another element is not the answer's", "<R><Retorno>" + NotaNfse("") + "</Retorno></R>",
       "X201", "WebService retornou um XML vazio."},
      {"an emission date the field reader does not read",
       "<Retorno>" + NotaNfse("").replace(NotaNfse("").find("2024-03-05"), 10, "05/xx/2024") + "</Retorno>", "X999",
       "Erro de Conexão: " + ErroDoLeitorDeCampos("05/xx/2024", dfe::tcDat)},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /ws/nfse.asmx", Rota(Soap12("GerarNotaFiscal", k.doc))}});
    // A new note each time, so nothing from the previous case is left in the list.
    Rps();
    c_->Emitir("1", meAutomatico, false);
    const auto& e = c_->WebService().Emite;
    EXPECT_FALSE(e.Sucesso) << k.nome;
    // Exactly one error is required, and asserted, since the next two lines index the list.
    ASSERT_EQ(e.Erros().Count(), 1) << k.nome;
    EXPECT_EQ(e.Erros()[0].Codigo, k.codigo) << k.nome;
    EXPECT_EQ(e.Erros()[0].Descricao, k.descricao) << k.nome;
    // An emission refused never reads the note.
    EXPECT_TRUE(e.NumeroNota.empty()) << k.nome;
  }
}

TEST_F(NFSeLencois, ServicesItDoesNotOfferAreRefusedUnderTheirCaption) {
  // Each entry pairs the expected caption and the result object holding the refusal with the call
  // that provokes it, wrapped in a lambda so that it can be run later.
  EsperarRecusas(*c_, {
      {"Consulta Lote RPS", c_->WebService().ConsultaLoteRps, [&] { c_->ConsultarLoteRps("P1", "1"); }},
      {"Preparar Consulta NFSe por Faixa", c_->WebService().ConsultaNFSe, [&] { c_->ConsultarNFSePorFaixa("1", "5"); }},
      {"Preparar Enviar Evento", c_->WebService().EnviarEvento, [&] { c_->EnviarEvento(TInfEvento{}); }},
  });
  // The refusals come from the component itself: not one of the three calls reached the double.
  EXPECT_TRUE(mock_->Pedidos().empty());
}

}  // namespace
}  // namespace quinvo::nfse
