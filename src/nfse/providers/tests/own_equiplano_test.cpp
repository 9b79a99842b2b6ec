// Equiplano against the loopback double: the rps layout by hand, the signed
// messages escaped inside the "ser" operations, the answers' message lists
// and returned notes. The send and queries leave
// test-output/nfse-providers/equiplano/.
#include <gtest/gtest.h>

#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/equiplano.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/base/testing/reference_data.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// One row per provider configuration the suite runs with. TEST_P bodies never read it directly;
// the fixture base is built on this type, and the instantiation at the end of the file takes nome
// as the readable end of each test's name.
struct TClasseEQ {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// Fills the note that the expected texts below are traced from, so a changed value here breaks
// fragments in several tests. For instance 14.01 goes out as item 14 and sub-item 1, stNormal as
// isIssRetido 2, and the punctuated CNPJ as 99888777000161 with document type 2.
void PreencherEQ(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissao = dfe::EncodeDateTime(2024, 12, 31, 9, 5, 0);
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99.888.777/0001-61";
  n.Tomador.RazaoSocial = "Cliente";
  n.Tomador.Endereco.CodigoMunicipio = "4106902";
  n.Tomador.Endereco.UF = "PR";
  n.Servico.ItemListaServico = "14.01";
  n.Servico.Discriminacao = "Troca";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.Aliquota = 2;
  n.Servico.Valores.IssRetido = stNormal;
}

// Builds the answer in two layers: the inner document is escaped and travels as the text of
// ns:return, so the reader must unescape it before it can parse it. The op names both layers,
// giving esCancelarNfseResponse outside and es:esCancelarNfseResposta inside. interno goes in as
// raw markup and may hold several sibling elements, but it must be well formed.
std::string Resposta(const std::string& op, const std::string& interno) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/"
         "envelope/\"><soapenv:Body><ns:" + op + "Response xmlns:ns=\"http://services.enfsws.es\"><ns:return>" +
         dfe::EscaparTagsXml("<?xml version=\"1.0\"?><es:" + op + "Resposta xmlns:es=\"http://www.equiplano.com.br/esnfs\">" +
                             interno + "</es:" + op + "Resposta>") +
         "</ns:return></ns:" + op + "Response></soapenv:Body></soapenv:Envelope>";
}

// The note the service returns. Its nrRps 7 is what ties it to a loaded note, and it carries no
// taker, so anything known about the taker after a query has to come from the RPS. Its emission
// time, 09:10, differs from the 09:05 of PreencherEQ, so the two sources can be told apart.
constexpr const char* kNfse =
    "<nfse><nrNfse>900</nrNfse><cdAutenticacao>AB12</cdAutenticacao><dtEmissaoNfs>2024-12-31T09:10:00</dtEmissaoNfs>"
    "<nrRps>7</nrRps><nrEmissorRps>1</nrEmissorRps></nfse>";

class NFSeEquiplano : public NFSeOwn<TClasseEQ> {
 protected:
  // All operations share this one path. A route written "POST /eq@operation" answers that
  // operation alone, while a plain "POST /eq" answers whichever operation the test calls next.
  std::string Caminho() const override { return "/eq"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherEQ(n, rps); }
  // Every answer is an HTTP 200, those listing errors included, so a refusal reaches the provider
  // only through the message list inside the document.
  json R(const std::string& op, const std::string& interno) const { return Rota(Resposta(op, interno), 200, "text/xml"); }
};

TEST_P(NFSeEquiplano, SendQueryAndCancelThroughTheSerOperations) {
  // The operation called and the answer's name differ for the send: esRecepcionarLoteRps is
  // answered by an esEnviarLoteRpsResposta. The other three operations answer under their own
  // names.
  mock_->Cenario({{"POST /eq@esRecepcionarLoteRps",
                   R("esEnviarLoteRps", "<protocolo><nrProtocolo>P77</nrProtocolo><dtRecebimento>2024-12-31T09:06:00"
                                        "</dtRecebimento></protocolo>")},
                  {"POST /eq@esConsultarSituacaoLoteRps", R("esConsultarSituacaoLoteRps", "<nrLoteRps>31</nrLoteRps><stLote>2</stLote>")},
                  {"POST /eq@esConsultarLoteRps", R("esConsultarLoteRps", kNfse)},
                  {"POST /eq@esCancelarNfse", R("esCancelarNfse", "<sucesso>true</sucesso><dtCancelamento>2025-01-02T10:00:00"
                                                                  "</dtCancelamento>")}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.Protocolo, "P77");
  // The order of these calls matters: the requests are read back by position at the end, where
  // p[0] is the send and p[1] this query. stLote 2 only gives the description; the batch query
  // that follows still runs and succeeds.
  c_->ConsultarSituacao("P77", "31");
  EXPECT_EQ(c_->WebService().ConsultaSituacao.DescSituacao, "Lote Processado com Erro");
  c_->ConsultarLoteRps("P77", "31");
  EXPECT_TRUE(c_->WebService().ConsultaLoteRps.Sucesso) << Erros(c_->WebService().ConsultaLoteRps);
  EXPECT_EQ(c_->WebService().ConsultaLoteRps.NumeroNota, "900");
  // The batch query reads the emission as a date, its time dropped.
  EXPECT_EQ(c_->WebService().ConsultaLoteRps.Data, dfe::EncodeDateTime(2024, 12, 31));
  // The stored note is the returned note's own elements and the RPS's.
  const TNotaFiscal& n = c_->NotasFiscais().Items(0);
  // Number and verification code come from the answer, the taker's name from the RPS, since the
  // answer has none. The raw XML shows the same join: the rfind at position 0 is a prefix test,
  // and dtEmissaoRps, which only the RPS holds, must follow straight after nrEmissorRps.
  EXPECT_EQ(n.NFSe().Numero, "900");
  EXPECT_EQ(n.NFSe().CodigoVerificacao, "AB12");
  EXPECT_EQ(n.NFSe().Tomador.RazaoSocial, "Cliente");
  // The returned note's elements before its RPS number, then the RPS's whole content.
  EXPECT_EQ(n.XmlNfseBruto().rfind("<compNfse xmlns=\"http://www.equiplano.com.br/esnfs\"><nfse><nrNfse>900</nrNfse>"
                                   "<cdAutenticacao>AB12</cdAutenticacao><dtEmissaoNfs>2024-12-31T09:10:00</dtEmissaoNfs>"
                                   "<nrRps>7</nrRps><nrEmissorRps>1</nrEmissorRps><dtEmissaoRps>",
                                   0),
            0u)
      << n.XmlNfseBruto();
  EXPECT_EQ(n.XmlNfseBruto().find("<nrRps>7</nrRps><nrEmissorRps>1</nrEmissorRps></nfse>"), std::string::npos)
      << "the answer's own RPS elements are cut";
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.MotCancelamento = "Erro";
  c_->CancelarNFSe(canc);
  // Situacao carries the text of the answer's sucesso element as it came, not a translated state.
  EXPECT_EQ(c_->WebService().CancelaNFSe.RetCancelamento().Situacao, "true");

  const auto p = mock_->Pedidos();
  // An ASSERT and not an EXPECT, because the indexing below would read past the end if a call had
  // sent nothing.
  ASSERT_GE(p.size(), 4u);
  EXPECT_EQ(p[0]["action"], "urn:esRecepcionarLoteRps");
  const std::string lote = p[0]["body"];
  EXPECT_NE(lote.find("xmlns:ser=\"http://services.enfsws.es\""), std::string::npos);
  // The message is text inside ser:xml, so the search is for its escaped form. The batch number 31
  // and the count 1 come from the send, and the optant flag is 2 because PreencherEQ never sets
  // snSim.
  EXPECT_NE(lote.find("<ser:esRecepcionarLoteRps><ser:nrVersaoXml>2</ser:nrVersaoXml><ser:xml>&lt;es:enviarLoteRpsEnvio "
                      "xmlns:es=\"http://www.equiplano.com.br/esnfs\"&gt;&lt;lote&gt;&lt;nrLote&gt;31&lt;/nrLote&gt;&lt;qtRps"
                      "&gt;1&lt;/qtRps&gt;&lt;nrVersaoXml&gt;2&lt;/nrVersaoXml&gt;&lt;prestador&gt;&lt;nrCnpj&gt;"
                      "11222333000181&lt;/nrCnpj&gt;&lt;nrInscricaoMunicipal&gt;12345&lt;/nrInscricaoMunicipal&gt;&lt;"
                      "isOptanteSimplesNacional&gt;2&lt;/isOptanteSimplesNacional&gt;"),
            std::string::npos)
      << lote;
  // A note written alone declares the namespace on its rps element, as the layout test expects.
  // Inside the batch the declaration sits on the root, so the rps must come without it.
  EXPECT_NE(lote.find("&lt;listaRps&gt;&lt;rps&gt;&lt;nrRps&gt;7&lt;/nrRps&gt;"), std::string::npos) << "no namespace inside";
  EXPECT_NE(lote.find("Signature"), std::string::npos) << "the batch is signed";
  const std::string situacao = p[1]["body"];
  EXPECT_NE(situacao.find("&lt;nrProtocolo&gt;P77&lt;/nrProtocolo&gt;"), std::string::npos);
  // The lot number 31 was handed to the state query, yet the message identifies the batch by its
  // protocol alone.
  EXPECT_EQ(situacao.find("nrLoteRps"), std::string::npos);
}

TEST_P(NFSeEquiplano, TheRpsLayoutItsSplitCodesAndItsReading) {
  QUINVO_SKIP_WITHOUT_DATA("paises-bacen.tsv");  // the address abroad names its country by ISO
  TNFSe n;
  // The leading zeros are there to be lost: "0007" has to be written as nrRps 7.
  PreencherEQ(n, "0007");
  const std::string d = Documento(n);
  for (const char* parte :
       {"<rps xmlns=\"http://www.equiplano.com.br/esnfs\"><nrRps>7</nrRps><nrEmissorRps>1</nrEmissorRps><dtEmissaoRps>"
        "2024-12-31T09:05:00</dtEmissaoRps><stRps>1</stRps><tpTributacao>1</tpTributacao><isIssRetido>2</isIssRetido>",
        "<documento><nrDocumento>99888777000161</nrDocumento><tpDocumento>2</tpDocumento></documento>",
        "<nrCidadeIbge>4106902</nrCidadeIbge><nmUf>PR</nmUf>",
        "<listaServicos><servico><nrServicoItem>14</nrServicoItem><nrServicoSubItem>1</nrServicoSubItem>"})
    EXPECT_NE(d.find(parte), std::string::npos) << parte << "\n" << d;
  struct TCaso {
    const char* codigo;
    int item, sub;
  };
  // Leading zeros vanish on both sides, so 01.07 gives 1 and 7. The form without a point, 140101,
  // gives the same pair as 14.01, and a one-digit item as in 1.05 is still split correctly from
  // its two-digit sub-item.
  for (const TCaso& k : {TCaso{"1.05", 1, 5}, TCaso{"01.07", 1, 7}, TCaso{"140101", 14, 1}}) {
    TNFSe x;
    PreencherEQ(x, "7");
    x.Servico.ItemListaServico = k.codigo;
    const std::string s = Documento(x);
    EXPECT_NE(s.find("<nrServicoItem>" + std::to_string(k.item) + "</nrServicoItem><nrServicoSubItem>" +
                     std::to_string(k.sub) + "</nrServicoSubItem>"),
              std::string::npos)
        << k.codigo;
  }
  // Two items: two services with the items' values and the note's description.
  TNFSe dois;
  PreencherEQ(dois, "7");
  for (double v : {30.0, 70.0}) {
    auto& i = dois.Servico.ItemServico.New();
    i.ValorUnitario = v;
    i.CodServ = "1.05";
  }
  const std::string s2 = Documento(dois);
  EXPECT_NE(s2.find("<vlServico>30.00</vlServico>"), std::string::npos);
  EXPECT_NE(s2.find("<vlServico>70.00</vlServico>"), std::string::npos);
  // No taker name: no taker; a foreign document: type 3.
  TNFSe semNome;
  PreencherEQ(semNome, "7");
  // The name alone decides: the document and address of PreencherEQ are still set, and even so the
  // whole group stays out.
  semNome.Tomador.RazaoSocial.clear();
  EXPECT_EQ(Documento(semNome).find("<tomador>"), std::string::npos);
  TNFSe fora;
  PreencherEQ(fora, "7");
  // The CNPJ from PreencherEQ is still present, so this also shows that the foreign document takes
  // precedence: type 3 is written where type 2 would be. Country 1058 is translated to BR, and the
  // address still takes the form with cdEndPost.
  fora.Tomador.IdentificacaoTomador.DocEstrangeiro = "P123";
  fora.Tomador.Endereco.CodigoMunicipio.clear();
  fora.Tomador.Endereco.CodigoPais = 1058;
  const std::string f = Documento(fora);
  EXPECT_NE(f.find("<tpDocumento>3</tpDocumento>"), std::string::npos) << f;
  EXPECT_NE(f.find("<cdPais>BR</cdPais><cdEndPost>"), std::string::npos) << f;

  // Reading: an answer's list starts at its "nfs"; 00.00 with nrServico 17 gives 00017.
  TNFSe lida;
  // tipo is both input and output. It starts as txmlRPS and must come back as txmlNFSe, because
  // the reader settles the kind from the document and not from what the caller expected.
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(
      "<listaNfs><nfs><nfse><nrNfse>5</nrNfse><nrRps>7</nrRps><vlTotalRps>100</vlTotalRps><listaServicos><servico>"
      "<nrServicoItem>00</nrServicoItem><nrServicoSubItem>00</nrServicoSubItem><nrServico>17</nrServico><vlServico>100"
      "</vlServico></servico></listaServicos><retencoes><vlPis>1.5</vlPis></retencoes><cancelamento><dsCancelamento>x"
      "</dsCancelamento></cancelamento></nfse></nfs></listaNfs>",
      lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(lida.Numero, "5");
  // No element of the document states a status; the cancelamento group is what marks the note as
  // cancelled.
  EXPECT_EQ(lida.SituacaoNfse, snCancelado);
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(lida.Servico.ItemServico[0].ItemListaServico, "00017");
  // The document gives no net value, so it is worked out: 100 of services less 1.5 of PIS leaves
  // 98.5.
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorLiquidoNfse, 98.5);
  // A document without its nature reads the empty code's; one whose date is no date is not read.
  TNFSe natureza;
  // Set beforehand so the test can see it replaced: a missing nature does not leave the old one
  // standing.
  natureza.NaturezaOperacao = no2;
  ASSERT_TRUE(c_->Provider()->LerXML("<rps><nrRps>7</nrRps></rps>", natureza, tipo, tratado));
  EXPECT_EQ(natureza.NaturezaOperacao, StrToNaturezaOperacao(""));
  // A nature outside its table fails the reading before the totals reach the note.
  TNFSe codigo;
  PreencherEQ(codigo, "7");
  codigo.Servico.Valores.ValorLiquidoNfse = 90;
  EXPECT_THROW(c_->Provider()->LerXML("<rps><nrRps>8</nrRps><tpTributacao>Z</tpTributacao><vlTotalRps>50</vlTotalRps>"
                                      "<vlLiquidoRps>40</vlLiquidoRps></rps>",
                                      codigo, tipo, tratado),
               std::exception);
  // The reading writes straight into the note and undoes nothing when it throws. The number is
  // already 8, while 100 and 90 stand in place of the document's 50 and 40. A caller that catches
  // the exception holds a partly changed note.
  EXPECT_EQ(codigo.IdentificacaoRps.Numero, "8");
  EXPECT_DOUBLE_EQ(codigo.Servico.Valores.ValorServicos, 100);
  EXPECT_DOUBLE_EQ(codigo.Servico.Valores.ValorLiquidoNfse, 90);
  TNFSe data;
  EXPECT_ANY_THROW(c_->Provider()->LerXML("<rps><dtEmissaoRps>2024-02-31T10:00:00</dtEmissaoRps></rps>", data, tipo,
                                          tratado));
}

TEST_P(NFSeEquiplano, AnswersChecksAndRefusedBatches) {
  // Two errors and a protocol: both errors, the protocol kept.
  mock_->Cenario({{"POST /eq", R("esEnviarLoteRps",
                                 "<mensagemRetorno><listaErros><erro><cdMensagem>E1</cdMensagem><dsMensagem>Um</dsMensagem>"
                                 "</erro><erro><cdMensagem>E2</cdMensagem><dsMensagem>Dois</dsMensagem></erro></listaErros>"
                                 "</mensagemRetorno><protocolo><nrProtocolo>P9</nrProtocolo></protocolo>")}});
  const auto& e = Enviar(1);
  EXPECT_EQ(Erros(e), "E1=Um;E2=Dois;");
  EXPECT_EQ(e.Protocolo, "P9");
  // A batch of three takes the optant flag of its first note alone.
  mock_->Cenario({{"POST /eq", R("esEnviarLoteRps", "<protocolo><nrProtocolo>P10</nrProtocolo></protocolo>")}});
  // The number of requests before the send is the index the send will get, so at(envio) picks this
  // batch whatever the test sent earlier.
  const size_t envio = mock_->Pedidos().size();
  // Removes the note left by the send above, which would otherwise be counted in qtRps.
  c_->NotasFiscais().Clear();
  for (const char* rps : {"7", "8", "9"}) {
    TNFSe& x = c_->NotasFiscais().New().NFSe();
    PreencherEQ(x, rps);
    // Notes 8 and 9 are optants and the first is not, so the expected flag 2 can only have come
    // from the first note.
    if (std::string(rps) != "7") x.OptanteSimplesNacional = snSim;
  }
  c_->Emitir("31", meAutomatico, false);
  EXPECT_TRUE(c_->WebService().Emite.Sucesso) << Erros(c_->WebService().Emite);
  const std::string tres = mock_->Pedidos().at(envio)["body"];
  EXPECT_NE(tres.find("&lt;qtRps&gt;3&lt;/qtRps&gt;"), std::string::npos) << tres;
  EXPECT_NE(tres.find("&lt;isOptanteSimplesNacional&gt;2&lt;/isOptanteSimplesNacional&gt;"), std::string::npos);
  // A service code below 10 has no sub-item: its conversion ends the writing, nothing is sent.
  const size_t antes = mock_->Pedidos().size();
  c_->NotasFiscais().Clear();
  PreencherEQ(c_->NotasFiscais().New().NFSe(), "7");
  c_->NotasFiscais().Items(0).NFSe().Servico.ItemListaServico = "7";
  // The exception passes through Emitir to the caller and does not become an entry in the error
  // list. The try block lets the test compare the message itself, and ADD_FAILURE covers the case
  // where nothing is thrown.
  try {
    c_->Emitir("31", meAutomatico, false);
    ADD_FAILURE() << "the code 7 was split";
  } catch (const std::exception& x) {
    EXPECT_STREQ(x.what(), "É necessário informar um número inteiro");
  }
  EXPECT_EQ(mock_->Pedidos().size(), antes);
  // The checks.
  c_->ConsultarSituacao("", "");
  // Both checks report: a missing protocol does not stop the check of the lot number, and the
  // entries keep that order.
  EXPECT_EQ(Erros(c_->WebService().ConsultaSituacao),
            "X101=Número do Protocolo não informado.;X111=Número do Lote não informado.;");
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X110=Motivo do Cancelamento não informado.;");
  // Starts as true so that the false below proves the conversion cleared it. An unknown code still
  // returns a usable state, hence the flag is the only sign that it was not recognised.
  bool ok = true;
  EXPECT_EQ(c_->Provider()->StrToSituacaoLoteRps(ok, "9"), sLoteNaoProcessado);
  EXPECT_FALSE(ok);

  // A query by RPS that lists an error beside its note still stores the note.
  mock_->Cenario({{"POST /eq", R("esConsultarNfsePorRps",
                                 "<mensagemRetorno><listaErros><erro><cdMensagem>A1</cdMensagem><dsMensagem>Aviso"
                                 "</dsMensagem></erro></listaErros></mensagemRetorno>" + std::string(kNfse))}});
  // The note must be loaded with RPS 7 before the query, since the answer's nrRps 7 is matched
  // against the loaded notes.
  c_->NotasFiscais().Clear();
  PreencherEQ(c_->NotasFiscais().New().NFSe(), "7");
  c_->ConsultarNFSePorRps("7", "1", "1");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "A1=Aviso;");
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "900");
  // A date the answer holds that is no date fails its reading.
  mock_->Cenario({{"POST /eq", R("esEnviarLoteRps", "<protocolo><nrProtocolo>P9</nrProtocolo><dtRecebimento>31/02/2024"
                                                    "</dtRecebimento></protocolo>")}});
  // Here the failure does not leave as an exception, unlike the service code above: it ends as the
  // single entry X999 in the answer's own error list.
  const auto& d = Enviar(1);
  ASSERT_EQ(d.Erros().Count(), 1) << Erros(d);
  EXPECT_EQ(d.Erros()[0].Codigo, "X999");
}

TEST_P(NFSeEquiplano, TheOptionalGroupsOfAServiceAndOfTheReform) {
  QUINVO_SKIP_WITHOUT_DATA("paises-bacen.tsv");  // the addresses abroad name their country by ISO
  // preparar is a plain function pointer, so the lambdas in the table cannot capture anything.
  // Many fragments include the tags next to the group, which fixes its place in the layout as well
  // as its content.
  struct TCaso {
    const char* nome;
    void (*preparar)(TNFSe&);
    const char* trecho;
  };
  const TCaso casos[] = {
      {"national code, deduction and benefit",
       [](TNFSe& n) {
         // With a national code, nrServico takes the place of the item and sub-item pair. The base
         // is written as 0.00 although there are 100 of services and 5 of deduction: the writer
         // copies the note's base and does not calculate it.
         n.Servico.CodigoServicoNacional = "010101";
         n.Servico.Valores.ValorDeducoes = 5, n.Servico.Valores.JustificativaDeducao = "J";
         n.Servico.Valores.tribMun.nBM = "12345678901234";
       },
       "<servico><nrServico>010101</nrServico><cdNbs></cdNbs><vlServico>100.00</vlServico><vlAliquota>2.00</vlAliquota>"
       "<deducao><vlDeducao>5.00</vlDeducao><dsJustificativaDeducao>J</dsJustificativaDeducao></deducao>"
       "<vlDescontoIncondicionado>1.00</vlDescontoIncondicionado><vlBaseCalculo>0.00</vlBaseCalculo><vlIssServico>0.00"
       "</vlIssServico><dsDiscriminacaoServico>Troca</dsDiscriminacaoServico>"
       "<beneficioMunicipal><cdBeneficio>12345678901234</cdBeneficio></beneficioMunicipal></servico>"},
      {"work by its code (before its CIB)",
       [](TNFSe& n) { n.ConstrucaoCivil.CodigoObra = "OB1", n.ConstrucaoCivil.Cib = "12345678"; },
       "</dsDiscriminacaoServico><obra><codObra>OB1</codObra></obra></servico>"},
      {"work abroad by its address",
       [](TNFSe& n) {
         // Abroad the same fields land in other elements: CEP goes to cdEndPost, the town's name
         // to nmCidadeExt, the state to nmEstProvRegExt, and country 6076 becomes PT.
         auto& e = n.ConstrucaoCivil.Endereco;
         e.CEP = "1000", e.xMunicipio = "Lisboa", e.UF = "LX", e.CodigoPais = 6076, e.Endereco = "R", e.Numero = "1";
       },
       "<obra><endereco><cdEndPost>1000</cdEndPost><nmCidadeExt>Lisboa</nmCidadeExt><nmEstProvRegExt>LX</nmEstProvRegExt>"
       "<cdPais>PT</cdPais><dsEndereco>R</dsEndereco><nrEndereco>1</nrEndereco><nmBairro></nmBairro></endereco></obra>"},
      {"work at home by its address",
       [](TNFSe& n) { n.ConstrucaoCivil.Endereco.CEP = "80000000", n.ConstrucaoCivil.Endereco.CodigoPais = 1058; },
       "<obra><endereco><cep>80000000</cep><dsEndereco></dsEndereco>"},
      {"event by its activity",
       [](TNFSe& n) { n.Servico.Evento.xNome = "Show", n.Servico.Evento.idAtvEvt = "AT1"; },
       "<evento><nmEvento>Show</nmEvento><dtInicio></dtInicio><dtFim></dtFim><codAtvEv>AT1</codAtvEv></evento></servico>"},
      {"event address with a state: the foreign form",
       [](TNFSe& n) {
         // The country is 1058, as in the work address at home above, which has a CEP and no state
         // and takes the cep form. Here the state brings the foreign form, with cdPais BR inside
         // it.
         n.Servico.Evento.xNome = "Show", n.Servico.Evento.Endereco.UF = "PR", n.Servico.Evento.Endereco.CodigoPais = 1058;
       },
       "<evento><nmEvento>Show</nmEvento><dtInicio></dtInicio><dtFim></dtFim><endereco><cdEndPost></cdEndPost>"
       "<nmCidadeExt></nmCidadeExt><nmEstProvRegExt>PR</nmEstProvRegExt><cdPais>BR</cdPais><dsEndereco>"},
      {"foreign trade", [](TNFSe& n) { n.Servico.comExt.tpMoeda = 20, n.Servico.comExt.mdic = 1; },
       "<comercioExterior><mdPrestacao>0</mdPrestacao><vincPrest>0</vincPrest><tpMoeda>020</tpMoeda><vServMoeda>0.00"
       "</vServMoeda><mecAFComexP>00</mecAFComexP><mecAFComexT>00</mecAFComexT><movTempBens>0</movTempBens><mdic>1</mdic>"
       "</comercioExterior></servico>"},
      {"reform with a property by its CIB",
       [](TNFSe& n) {
         n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001", n.IBSCBS.cIndOp = "123456";
         // Both the CIB and an address are set, and only the CIB is written; the next row gives
         // the address alone and gets the endereco group.
         n.IBSCBS.imovel.cCIB = "12345678", n.IBSCBS.imovel.ender.CEP = "80000000";
         n.IBSCBS.valores.trib.gIBSCBSAjuste.vCBS = 2.5;
       },
       "</vlDesconto><ibsCbs><finNFSe>0</finNFSe><indFinal>1</indFinal><indDest>0</indDest><cClassTrib>000001</cClassTrib>"
       "<indOp>123456</indOp><imovel><cdCib>12345678</cdCib></imovel><vCBSAjuste>2.50</vCBSAjuste></ibsCbs></rps>"},
      {"reform with a property by its address",
       [](TNFSe& n) {
         n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
         n.IBSCBS.imovel.ender.CEP = "80000000", n.IBSCBS.imovel.ender.xLgr = "Rua", n.IBSCBS.imovel.ender.xCpl = "C";
       },
       "<imovel><endereco><cep>80000000</cep><dsEndereco>Rua</dsEndereco><nrEndereco></nrEndereco><dsComplemento>C"
       "</dsComplemento></endereco></imovel></ibsCbs>"},
  };
  for (const TCaso& k : casos) {
    TNFSe n;
    PreencherEQ(n, "7");
    // Set before preparar, so that a row could still override it. The first row's fragment relies
    // on it for its vlDescontoIncondicionado of 1.00.
    n.Servico.Valores.DescontoIncondicionado = 1;
    k.preparar(n);
    const std::string d = Documento(n);
    EXPECT_NE(d.find(k.trecho), std::string::npos) << k.nome << "\n" << d;
  }
  // Without their data no group is written.
  TNFSe n;
  PreencherEQ(n, "7");
  const std::string d = Documento(n);
  // The closing bracket in "<nrServico>" matters: without it the search would hit nrServicoItem
  // and nrServicoSubItem, which a plain note does write.
  for (const char* g :
       {"<deducao>", "<beneficioMunicipal>", "<obra>", "<evento>", "<comercioExterior>", "<ibsCbs>", "<nrServico>"})
    EXPECT_EQ(d.find(g), std::string::npos) << g;
}

TEST_P(NFSeEquiplano, ANoteReadTwiceKeepsItsItemsOnce) {
  // A stored note is read back into the note it came from (and again at each
  // query): the document's items replace the note's, the totals stay theirs.
  const std::string rps =
      "<rps><nrRps>7</nrRps><listaServicos><servico><nrServicoItem>14</nrServicoItem><nrServicoSubItem>1"
      "</nrServicoSubItem><vlServico>30</vlServico><vlBaseCalculo>25</vlBaseCalculo><vlIssServico>1</vlIssServico>"
      "</servico><servico><nrServicoItem>1</nrServicoItem><nrServicoSubItem>5</nrServicoSubItem><vlServico>70"
      "</vlServico><vlBaseCalculo>60</vlBaseCalculo><vlIssServico>2</vlIssServico>"
      "</servico></listaServicos></rps>";
  TNFSe n;
  PreencherEQ(n, "7");
  // An item the document does not have. If the reader appended instead of replacing, the count
  // would be 3 after the first reading and 5 after the second.
  n.Servico.ItemServico.New().ValorUnitario = 100;
  for (int vez = 1; vez <= 2; ++vez) {
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(rps, n, tipo, tratado));
    ASSERT_EQ(n.Servico.ItemServico.Count(), 2) << "reading " << vez;
    // The document has no totals, so they are summed from its services: 30 + 70 = 100, 1 + 2 = 3
    // and 25 + 60 = 85. Sums added onto the previous reading would show 200, 6 and 170 the second
    // time.
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 100) << "reading " << vez;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 3) << "reading " << vez;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.BaseCalculo, 85) << "reading " << vez;
    // The note's own code stays that of the first service; the second, 1.05, must not take its
    // place.
    EXPECT_EQ(n.Servico.ItemListaServico, "14.01");
  }
}

TEST_P(NFSeEquiplano, TheBatchStatesAndTheirTexts) {
  // "3" is the processed batch, "4" the one processed with warnings.
  struct TCaso {
    const char* codigo;
    TSituacaoLoteRps estado;
    const char* texto;
  };
  for (const TCaso& k : {TCaso{"1", sLoteNaoProcessado, "Lote Não Processado"},
                         TCaso{"2", sLoteProcessadoErro, "Lote Processado com Erro"},
                         TCaso{"3", sLoteProcessadoSucesso, "Lote Processado com Sucesso"},
                         TCaso{"4", sLoteProcessadoAviso, "Lote Processado com Aviso"},
                         TCaso{"9", sLoteNaoProcessado, "Lote Não Processado"}}) {
    mock_->Cenario({{"POST /eq", R("esConsultarSituacaoLoteRps", std::string("<stLote>") + k.codigo + "</stLote>")}});
    c_->ConsultarSituacao("P1");
    EXPECT_EQ(c_->WebService().ConsultaSituacao.DescSituacao, k.texto) << k.codigo;
    bool ok = false;
    EXPECT_EQ(c_->Provider()->StrToSituacaoLoteRps(ok, k.codigo), k.estado) << k.codigo;
    // The way back is only checked for codes the table knows. 9 falls back to sLoteNaoProcessado,
    // whose own code is 1, so it could not return to 9.
    if (ok) EXPECT_EQ(c_->Provider()->SituacaoLoteRpsToStr(k.estado), k.codigo);
  }
  // A state without a text of its own gives an empty description, not an error.
  EXPECT_EQ(c_->Provider()->SituacaoLoteRpsToDescr(sLoteNaoRecibo), "");
}

TEST_P(NFSeEquiplano, ABatchWithoutItsNumberIsRefusedOnceAndNotSent) {
  c_->NotasFiscais().Clear();
  PreencherEQ(c_->NotasFiscais().New().NFSe(), "7");
  c_->Emitir("", meAutomatico, false);
  // The whole list is compared, so the same message reported twice would fail here.
  EXPECT_EQ(Erros(c_->WebService().Emite), "X111=Número do Lote não informado.;");
  EXPECT_TRUE(mock_->Pedidos().empty());
}

TEST_P(NFSeEquiplano, AReturnedNoteFindsItsRpsWrittenAsAWholeNumber) {
  // The RPS number travels as a whole number ("0007" as 7): the answers name
  // the note so, and the note is stored all the same; another number is not.
  struct TCaso {
    const char* rps;
    bool guardada;
  };
  // The answers always name RPS 7. "0007" and "7" both come to 7, while "0070" comes to 70 and
  // must stay unmatched although it holds the same digits.
  for (const TCaso& k : {TCaso{"0007", true}, TCaso{"7", true}, TCaso{"0070", false}}) {
    // The answers: the batch's list, the batch's one note, the query by RPS.
    for (int resposta = 0; resposta < 3; ++resposta) {
      mock_->Cenario({{"POST /eq@esConsultarLoteRps",
                       R("esConsultarLoteRps", resposta == 0 ? "<listaNfse>" + std::string(kNfse) + "</listaNfse>" : kNfse)},
                      {"POST /eq@esConsultarNfsePorRps", R("esConsultarNfsePorRps", kNfse)}});
      // Each round starts from a freshly filled note; otherwise the XML stored by the previous
      // answer would still be there and the check would pass on it.
      c_->NotasFiscais().Clear();
      PreencherEQ(c_->NotasFiscais().New().NFSe(), k.rps);
      // The query by RPS asks for 7 in every row, even when the loaded note is 0070. What is
      // stored therefore depends on the number in the answer against the loaded note, not on what
      // was asked.
      if (resposta < 2) c_->ConsultarLoteRps("P77", "31");
      else c_->ConsultarNFSePorRps("7", "1", "1");
      EXPECT_EQ(c_->NotasFiscais().Items(0).XmlNfseBruto().find("<nrNfse>900</nrNfse>") != std::string::npos, k.guardada)
          << k.rps << " answer " << resposta;
    }
  }
}

// The lambda's result becomes part of the test name, so nome must be unique among the rows and
// hold only letters, digits and underscores. A further row would run every test above again with
// its own values.
INSTANTIATE_TEST_SUITE_P(Equiplano, NFSeEquiplano, ::testing::Values(TClasseEQ{"Equiplano", "Equiplano", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
