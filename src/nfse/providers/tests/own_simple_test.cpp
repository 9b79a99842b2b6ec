// Simple against the loopback double: the Nota document by hand from the
// layout, its reader, the tem: operations with the document and the
// issuer's data side by side, the answers' return texts, the queries and
// the cancellation. The send, the queries and the cancellation leave
// test-output/nfse-providers/simple/.
#include <gtest/gtest.h>

#include <map>

#include "dfe/text/fiscal_text.h"
#include "nfse/providers/simple.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/base/clock.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// One row of test parameters. The generator at the end of the suite turns nome into the test name
// suffix, so it must stay within what GoogleTest accepts there: letters, digits and underscores.
struct TClasseSimple {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// Fills an RPS with one item. kNota spells out the document for rps "7", so a value changed here
// must change there too. The CNPJ and CPF are given with punctuation, and the document is expected
// to hold digits alone, as in 11222333000181.
void PreencherSimple(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5, 10, 0, 0);
  n.TipoTributacaoRPS = ttSimplesNacional;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  auto& v = n.Servico.Valores;
  v.ValorServicos = v.BaseCalculo = 100;
  v.ValorIss = 2;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  n.Tomador.RazaoSocial = "Cliente";
  auto& i = n.Servico.ItemServico.New();
  // Written as 0107 in iServico; the reader is expected to put the dot back and return "01.07".
  i.ItemListaServico = "01.07";
  i.CodigoCnae = "6201501";
  // Quantidade is left unset on purpose of the read-back check: the document has no quantity
  // element, so the reader must derive it from ValorTotal and this value, 100 / 50 = 2.
  i.ValorUnitario = 50;
  i.Descricao = "Suporte";
  i.Aliquota = 2;
  i.ValorISS = 2;
  i.ValorTotal = 100;
}

// PreencherSimple(n, "7"), by hand from the layout.
constexpr const char* kNota =
    "<Nota><sRetorno></sRetorno><sContribuinte>11222333000181</sContribuinte><iRecibo>7</iRecibo><dDataRecibo>2024-03-05"
    "</dDataRecibo><iNota>0</iNota><sSerie>A</sSerie><dDataEmissao>2024-03-05</dDataEmissao><sCodigoVerificador>"
    "</sCodigoVerificador><sSituacao>N</sSituacao><sSt>N</sSt><sTributacao>S</sTributacao><nValorTotal>100.00"
    "</nValorTotal><nValorIss>2.00</nValorIss><nValorBaseCalculo>100.00</nValorBaseCalculo><tTomador><sCPFTomador>"
    "12345678909</sCPFTomador><sNomeTomador>Cliente</sNomeTomador></tTomador><iLinhas>01</iLinhas><nIrAliquota>0.00"
    "</nIrAliquota><nIrValor>0.00</nIrValor><nPisPasep>0.00</nPisPasep><nCofins>0.00</nCofins><nInss>0.00</nInss>"
    "<nCsll>0.00</nCsll><tItens><Itens><iSequencia>1</iSequencia><iServico>0107</iServico><sCNAE>6201501</sCNAE>"
    "<nValorServico>50.00</nValorServico><sDescricao>Suporte</sDescricao><nAliquota>2.00</nAliquota><nValorIss>2.00"
    "</nValorIss><nValorTotal>100.00</nValorTotal></Itens></tItens><sObservacao1></sObservacao1></Nota>";

// Builds the answer of one operation, whose name goes into both the Response and the Result
// element. The content goes in as child XML, not as escaped text, so it must be well formed; two
// sibling elements are fine, as the cancellation answers show. The line breaks and spaces around
// it make the code under test cope with blank text beside the elements.
std::string Soap(const std::string& op, const std::string& conteudo) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/"
         "envelope/\"><soap:Body><" + op + "Response xmlns=\"http://tempuri.org/\"><" + op + "Result>\n  " + conteudo +
         "\n</" + op + "Result></" + op + "Response></soap:Body></soap:Envelope>";
}

class NFSeSimple : public NFSeOwn<TClasseSimple> {
 protected:
  // The route keys of the scenarios repeat this path, as in "POST /simple@CancelarNota", so the
  // two must change together.
  std::string Caminho() const override { return "/simple"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherSimple(n, rps); }
  // Wraps the content in the envelope and gives it status 200. Business refusals travel this way
  // too, so success has to be judged from the content and not from the status.
  json Soap200(const std::string& op, const std::string& conteudo) const { return Rota(Soap(op, conteudo), 200, "text/xml"); }
};

// Compares the whole text first, then changes the same note to reach the branches that the basic
// document does not show, and finally reads that richer document back into an empty note.
TEST_P(NFSeSimple, TheDocumentFollowsTheLayoutAndReadsBack) {
  TNFSe n;
  PreencherSimple(n, "7");
  // An exact comparison, so the element order and the empty elements count as well: sRetorno,
  // sCodigoVerificador and sObservacao1 are written even with nothing in them.
  EXPECT_EQ(Documento(n), kNota);
  // 250 characters of observation in three pieces; three items; a taker abroad.
  n.OutrasInformacoes = std::string(100, 'a') + std::string(100, 'b') + std::string(50, 'c');
  // The two added items carry a description and no amounts. They bring the count to three and give
  // the reader a unit value of zero to divide by.
  n.Servico.ItemServico.New().Descricao = "x";
  n.Servico.ItemServico.New().Descricao = "y";
  n.Tomador.TomadorExterior = snSim;
  const std::string d = Documento(n);
  // The closing Nota tag is part of the expected text, which proves that no fourth observation
  // element follows the third.
  EXPECT_NE(d.find("<sObservacao1>" + std::string(100, 'a') + "</sObservacao1><sObservacao2>" + std::string(100, 'b') +
                   "</sObservacao2><sObservacao3>" + std::string(50, 'c') + "</sObservacao3></Nota>"),
            std::string::npos) << d;
  {
    // Pieces count characters: 150 accented letters are 100 and 50 (the
    // writer then takes the accents off), not three pieces of 100 bytes.
    TNFSe acentos;
    PreencherSimple(acentos, "7");
    std::string e;
    for (int k = 0; k < 150; ++k) e += "é";
    acentos.OutrasInformacoes = e;
    const std::string da = Documento(acentos);
    EXPECT_NE(da.find("<sObservacao1>" + std::string(100, 'e') + "</sObservacao1><sObservacao2>" + std::string(50, 'e') +
                      "</sObservacao2></Nota>"),
              std::string::npos) << da;
  }
  // The item count is padded to two digits: one item gives 01 in kNota, three give 03 here.
  EXPECT_NE(d.find("<iLinhas>03</iLinhas>"), std::string::npos);
  // sTipoTomador appears for a taker abroad, right after the name; kNota, whose taker is not
  // abroad, has no such element.
  EXPECT_NE(d.find("</sNomeTomador><sTipoTomador>E</sTipoTomador></tTomador>"), std::string::npos);
  TNFSe r;
  // Starts at the opposite value, so the check after reading proves that LerXML set the type
  // itself.
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(d, r, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  // The reader joins the three pieces again without a separator, giving back the same 250
  // characters.
  EXPECT_EQ(r.OutrasInformacoes, n.OutrasInformacoes);
  EXPECT_EQ(r.TipoTributacaoRPS, ttSimplesNacional);
  EXPECT_EQ(r.Tomador.TomadorExterior, snSim);
  // Fatal on a mismatch, because the next lines index into the list.
  ASSERT_EQ(r.Servico.ItemServico.Count(), 3);
  EXPECT_EQ(r.Servico.ItemServico[0].ItemListaServico, "01.07");
  EXPECT_DOUBLE_EQ(r.Servico.ItemServico[0].Quantidade, 2);
  // With no unit value there is nothing to divide by, and the quantity stays 0 instead of becoming
  // infinite or not a number.
  EXPECT_DOUBLE_EQ(r.Servico.ItemServico[1].Quantidade, 0);
  // The first item has 6201501, yet the service ends up empty: the code is overwritten as the
  // items are read, and the third item has none.
  EXPECT_EQ(r.Servico.CodigoCnae, "");  // the last item's
  bool ok = false;
  // An unknown letter still returns a usable type, ttTribnoMun. The caller can tell the fallback
  // from a real match through ok alone.
  EXPECT_EQ(StrToTipoTributacaoRPSSimple(ok, "Z"), ttTribnoMun);
  EXPECT_FALSE(ok);
  // A type without a letter in this layout gives an empty string and not a default letter.
  EXPECT_EQ(TipoTributacaoRPSToStrSimple(ttTribnoMunImune), "");
  // The provider's own conversion, which the other callers use, is the same table.
  IFiscNFSeXProvider& p = *c_->Provider();
  EXPECT_EQ(p.TipoTributacaoRPSToStr(ttSimplesNacional), "S");
  EXPECT_EQ(p.TipoTributacaoRPSToStr(ttExpServicos), "T");
  EXPECT_EQ(p.StrToTipoTributacaoRPS(ok, "R"), ttRetidonoMun);
  EXPECT_TRUE(ok);
  // ok is true from the previous call, so this shows that a failed conversion resets it to false.
  EXPECT_EQ(p.StrToTipoTributacaoRPS(ok, "Z"), ttTribnoMun);
  EXPECT_FALSE(ok);
}

// Runs one note through send, query by number, query by period and cancellation, then inspects the
// bodies that the double received. The outcomes are checked first, the request texts afterwards.
TEST_P(NFSeSimple, SendQueryAndCancel) {
  // Freezes the clock at 6 March 2024. The cancellation date comes from it: the input sets no
  // date, and the body must show 2024-03-06.
  ScopedClock relogio(dfe::EncodeDateTime(2024, 3, 6, 9, 0, 0));
  // The same note serves the send and both queries. Its sRetorno text "Atualizado OK" is not taken
  // for an error, unlike the refusal text in the next test.
  const std::string nota = "<Nota><sRetorno>Atualizado OK</sRetorno><iNota>900</iNota><iRecibo>7</iRecibo></Nota>";
  mock_->Cenario({{"POST /simple@LeRPSeGravaNota", Soap200("LeRPSeGravaNota", nota)},
                  {"POST /simple@ConsultaNota", Soap200("ConsultaNota", nota)},
                  {"POST /simple@ListarNotas", Soap200("ListarNotas", nota)},
                  {"POST /simple@CancelarNota",
                   Soap200("CancelarNota", "<Cabecalho><Sucesso>S</Sucesso></Cabecalho><CancelamentoNota><sRetornoCanc>"
                                           "Nota Cancelada</sRetornoCanc></CancelamentoNota>")}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorNumero;
  i.NumeroIniNFSe = "900";
  c_->ConsultarNFSeGenerico(i);
  EXPECT_TRUE(c_->WebService().ConsultaNFSe.Sucesso) << Erros(c_->WebService().ConsultaNFSe);
  ASSERT_NE(c_->NotasFiscais().FindByNFSe("900"), nullptr);
  // The same input object is reused with the number still set. The query type decides the
  // operation, ListarNotas here, and the body checked below has the dates directly after the
  // credentials, with no number in between.
  i.tpConsulta = tcPorPeriodo;
  i.DataInicial = dfe::EncodeDateTime(2024, 3, 1);
  i.DataFinal = dfe::EncodeDateTime(2024, 3, 31);
  c_->ConsultarNFSeGenerico(i);
  EXPECT_TRUE(c_->WebService().ConsultaNFSe.Sucesso) << Erros(c_->WebService().ConsultaNFSe);
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.SerieNFSe = "A";
  // The ampersand must show up as a single &amp; in the request, because the cancellation document
  // travels as XML and not as escaped text.
  canc.MotCancelamento = "Erro & falha";
  c_->CancelarNFSe(canc);
  EXPECT_TRUE(c_->WebService().CancelaNFSe.Sucesso) << Erros(c_->WebService().CancelaNFSe);

  std::map<std::string, std::string> corpos;
  // Keeps the bodies by operation element. A later request with the same element would replace the
  // earlier one, so each entry is the last body sent for it.
  for (const json& p : mock_->Pedidos()) {
    EXPECT_EQ(p["action"], "");
    corpos[p["element"]] = p["body"];
  }
  // The issuer's data as one block in fixed order. The password is expected in escaped form, so it
  // is escaped here before the comparison.
  const std::string usuario = "<iCMC>12345</iCMC><sLogin>qv-usuario</sLogin><sSenha>" +
                              dfe::texto::EscaparXml(kWSSenha) + "</sSenha>";
  EXPECT_NE(corpos["LeRPSeGravaNota"].find("<tem:LeRPSeGravaNota xmlns:tem=\"http://tempuri.org/\"><tNota><Nota>"
                                           "<sRetorno></sRetorno>"),
            std::string::npos) << corpos["LeRPSeGravaNota"].substr(0, 300);
  // In the send the document comes before the credentials; in the queries the credentials come
  // first and the parameters follow. Both orders are fixed by these expectations.
  EXPECT_NE(corpos["LeRPSeGravaNota"].find("</Nota></tNota>" + usuario + "</tem:LeRPSeGravaNota>"), std::string::npos);
  EXPECT_NE(corpos["ConsultaNota"].find(usuario + "<iNota>900</iNota><sCPFCNPJ>11222333000181</sCPFCNPJ></tem:ConsultaNota>"),
            std::string::npos) << corpos["ConsultaNota"];
  // The search text stops after the CNPJ without closing the operation, so whatever ListarNotas
  // carries after it is not checked here.
  EXPECT_NE(corpos["ListarNotas"].find(usuario + "<dDataInicial>2024-03-01</dDataInicial><dDataFinal>2024-03-31"
                                                 "</dDataFinal><sCPFCNPJ>11222333000181</sCPFCNPJ>"),
            std::string::npos) << corpos["ListarNotas"];
  EXPECT_NE(corpos["CancelarNota"].find("<tCancelamentoNota><CancelamentoNota><sRetornoCanc></sRetornoCanc>"
                                        "<sContribuinteCanc>11222333000181</sContribuinteCanc><iNotaCanc>900</iNotaCanc>"
                                        "<sSerieCanc>A</sSerieCanc><dDataCancelamento>2024-03-06</dDataCancelamento>"
                                        "<sMotivoCanc>Erro &amp; falha</sMotivoCanc></CancelamentoNota>"
                                        "</tCancelamentoNota>" + usuario),
            std::string::npos) << corpos["CancelarNota"];
}

// Goes through answers that must end in failure and through checks that must stop a call early.
// Erros gives each error as code=description; so a text without a code begins with "=".
TEST_P(NFSeSimple, TheAnswersAndTheChecks) {
  // Each faulty answer of the fixture's table has to fail the send and report X999, whatever its
  // body, status and content type.
  for (const TFalhaSoap& f : FalhasSoap()) {
    mock_->Cenario({{"POST /simple", Rota(f.corpo, f.status, f.tipo)}});
    const auto& e = Enviar(1);
    EXPECT_FALSE(e.Sucesso) << f.nome;
    EXPECT_NE(Erros(e).find("X999"), std::string::npos) << f.nome << ": " << Erros(e);
  }
  mock_->Cenario({{"POST /simple", Soap200("LeRPSeGravaNota", "<Nota><sRetorno>CNPJ inválido</sRetorno></Nota>")}});
  EXPECT_EQ(Erros(Enviar(1)), "=CNPJ inválido;");
  // The header says N while the text says "Nota Cancelada". The cancellation must still fail, so
  // the text alone is not enough for success.
  mock_->Cenario({{"POST /simple", Soap200("CancelarNota", "<Cabecalho><Sucesso>N</Sucesso></Cabecalho>"
                                                          "<CancelamentoNota><sRetornoCanc>Nota Cancelada</sRetornoCanc>"
                                                          "</CancelamentoNota>")}});
  // The input is filled step by step, which also fixes the order of the checks: number first
  // (X108), then series (X112). Once both are there, the call gets as far as the answer.
  TInfCancelamento canc;
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X108=Número da NFSe não informado.;");
  canc.NumeroNFSe = "900";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X112=Série da NFSe não informada.;");
  canc.SerieNFSe = "A";
  canc.MotCancelamento = "Erro";
  c_->CancelarNFSe(canc);
  EXPECT_FALSE(c_->WebService().CancelaNFSe.Sucesso);
  // The header's "Sucesso" does not wipe out a return text that is no cancellation.
  mock_->Cenario({{"POST /simple", Soap200("CancelarNota", "<Cabecalho><Sucesso>S</Sucesso></Cabecalho>"
                                                          "<CancelamentoNota><sRetornoCanc>Nota inexistente"
                                                          "</sRetornoCanc></CancelamentoNota>")}});
  c_->CancelarNFSe(canc);
  EXPECT_FALSE(c_->WebService().CancelaNFSe.Sucesso);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "=Nota inexistente;");
  mock_->Cenario({{"POST /simple", Soap200("ConsultaNota", "<x/>")}});
  TInfConsultaNFSe i;
  // A range query with just the start date: the complaint is about the end date, so for this type
  // the dates are checked before sending.
  i.tpConsulta = tcPorFaixa;
  i.DataInicial = dfe::EncodeDateTime(2024, 3, 1);
  // Earlier parts of this test have already sent requests, so the count is compared before and
  // after instead of being expected to be zero.
  const size_t antes = mock_->Pedidos().size();
  c_->ConsultarNFSeGenerico(i);
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSe), "X116=Data Final não informada.;");
  EXPECT_EQ(mock_->Pedidos().size(), antes);
  i.tpConsulta = tcPorNumero;
  i.NumeroIniNFSe = "900";
  c_->ConsultarNFSeGenerico(i);
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSe), "X203=Não foi retornado nenhuma NFSe.;");
  // The query by RPS needs the receipt's date.
  auto& q = c_->WebService().ConsultaNFSeporRps;
  q.Clear();
  q.NumeroRps = "7";
  // Called on the provider directly, because the query's data were put straight into the web
  // service object.
  c_->Provider()->ConsultaNFSeporRps();
  EXPECT_EQ(Erros(q), "X136=Data de Recibo não informada.;");
  q.Clear();
  q.NumeroRps = "7";
  q.SerieRps = "A";
  // The receipt date belongs to the nested query data, not to the web service object that holds
  // the RPS number and series.
  q.InfConsultaNFSe()->DataRecibo = dfe::EncodeDateTime(2024, 3, 5);
  mock_->Cenario({{"POST /simple", Soap200("ConsultaNotaporRPS", "<Nota><sRetorno>Atualizado OK</sRetorno><iNota>901"
                                                                "</iNota></Nota>")}});
  c_->Provider()->ConsultaNFSeporRps();
  EXPECT_TRUE(q.Sucesso) << Erros(q);
  EXPECT_NE(q.ArquivoEnvio.find("<iRPS>7</iRPS><sCPFCNPJ>11222333000181</sCPFCNPJ><dDataRecibo>2024-03-05</dDataRecibo>"),
            std::string::npos) << q.ArquivoEnvio;
  // The copies of the query are named by its RPS number and series.
  int copias = 0;
  // Walks the subfolders too. rfind with position 0 tests for a prefix: "7A-" is RPS number 7
  // followed by series A.
  for (const auto& f : fs::recursive_directory_iterator(saida_))
    if (f.is_regular_file() && f.path().filename().string().rfind("7A-", 0) == 0) ++copias;
  EXPECT_GT(copias, 0);
}

TEST_P(NFSeSimple, NoFileLeftHoldsACredential) {
  mock_->Cenario({{"POST /simple", Soap200("LeRPSeGravaNota", "<Nota><sRetorno>Atualizado OK</sRetorno></Nota>")}});
  ASSERT_TRUE(Enviar(1).Sucesso);
  // Called early so that the scan sees what is left after the clean-up. GoogleTest calls TearDown
  // again when the test ends, so it has to bear running twice.
  TearDown();
  ExpectNoFileHolds(saida_, Segredos());
}

// The kinds of NFS-e query not offered get the own layouts' answer, and
// nothing is sent.
TEST_P(NFSeSimple, TheQueriesNotOfferedAreRefused) {
  // The refusals come in two forms: a coded X001 error for the verification code, and a plain
  // sentence naming the service for the two service queries.
  const std::pair<TtpConsulta, std::string> casos[] = {
      {tcPorCodigoVerificacao, "X001=Serviço não implementado pelo Provedor.;"},
      {tcServicoPrestado, "Serviço Preparar Consulta NFSe Servico Prestado não implementado para este provedor."},
      {tcServicoTomado, "Serviço Preparar Consulta NFSe Servico Tomado não implementado para este provedor."},
  };
  for (const auto& [tipo, recusa] : casos) EXPECT_EQ(RecusaDaConsulta(*c_, tipo), recusa) << tipo;
  EXPECT_TRUE(mock_->Pedidos().empty());
}

INSTANTIATE_TEST_SUITE_P(Simple, NFSeSimple, ::testing::Values(TClasseSimple{"Simple", "Simple", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
