// CTA 2.00 and CTAConsult against the loopback double. CTA: the Rps of five
// service blocks by hand, the RpsNfse batch and the cancellation with their
// security keys (computed here from the inputs), the multipart part, the
// vendor's answers. CTAConsult: the nfse document with TOM codes, the
// header and request escaped in arg0/arg1, the vendor's error list. The
// send and the cancellation leave test-output/nfse-providers/cta200/ and
// ctaconsult/.
#include <gtest/gtest.h>

#include "dfe/text/date_time_text.h"
#include "dfe/text/win1252.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/fisc_nfsex_conversao.h"
#include "nfse/providers/cta.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/base/clock.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// One row of the parameter table behind both suites. The generator lambdas at the INSTANTIATE
// lines turn nome into the suffix of the test name; provedor and versao name the layout under
// test, and the version is expected again in the documents, as versao="2.00" for CTA and as the
// 1.00 of the CTAConsult header.
struct TClasseCTA {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// The one instant the whole file runs at. Both fixtures freeze the clock on it, the Preencher
// functions use it as issue date, and kMomento is the same instant as text. The expected keys are
// digests over kMomento, so changing one constant without the other breaks the comparisons with
// the documents sent.
const dfe::TDateTime kAgora = dfe::EncodeDateTime(2025, 3, 4, 10, 20, 30);
constexpr const char* kMomento = "2025-03-04T10:20:30";

// The keys as the vendor defines them, from the test's own inputs.
std::string ChaveEnvio() {
  // Lowercase digits matter here: the digest is written out as hexadecimal text and that text is
  // what gets encoded, so uppercase digits would give a different key.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  // The input is CNPJ, access key and moment joined without separators, in that order. It is
  // converted to Windows-1252 before hashing, since a character outside ASCII has other bytes in
  // UTF-8 and would change the digest.
  for (unsigned char b : crypto::Digest(crypto::DigestAlg::SHA256,
                                        dfe::texto::Utf8ParaWin1252(std::string("11222333000181") + kWSChaveAcesso + kMomento)))
    hex += kHex[b >> 4], hex += kHex[b & 15];
  // Encodes the 64 hex characters, not the 32 digest bytes. 64 is 21 groups of three and one left
  // over, hence 22 groups of four: 88 characters ending in "==", which the send test checks.
  return crypto::Base64Encode(hex);
}
std::string ChaveCancelamento() {
  // Same input as the sending key, but SHA-1 and without the hexadecimal step: the 20 raw bytes go
  // straight to Base64. 20 is six groups of three and two left over, so the result has 28
  // characters and ends in a single "=".
  return crypto::Base64Encode(crypto::Digest(
      crypto::DigestAlg::SHA1, dfe::texto::Utf8ParaWin1252(std::string("11222333000181") + kWSChaveAcesso + kMomento)));
}

// The baseline note of the CTA tests, used by the fixture for sending and called directly where
// only the document is examined. Expected texts across the suite rest on these values: the items
// give 2 x 10.5 = 21 and 1.5 x 10 = 15, so 36 in total, while the net value of 100 is set on its
// own and does not follow from them.
void PreencherCTA(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.DataEmissaoRps = n.DataEmissao = kAgora;
  // The day differs from the issue date's because only month and year reach the document, as
  // "03-2025".
  n.Competencia = dfe::EncodeDateTime(2025, 3, 15);
  n.Servico.CodigoMunicipio = "3102704";
  n.Servico.MunicipioIncidencia = 3102704;
  n.Servico.ItemListaServico = "01.07";
  // Given with punctuation, as is the postal code below; the document is expected to hold digits
  // alone, 62015 and 30140071.
  n.Servico.CodigoCnae = "62.01-5";
  n.Servico.ResponsavelRetencao = rtTomador;
  n.Servico.Valores.IssRetido = stNormal;
  n.Servico.Valores.ValorLiquidoNfse = 100;
  // Appears twice in the document, as CargaTributariaTotal and as ValorCargaTributariaTotal. With
  // a net value of 100 both read 15.00; once a test sets the net value to 0, the first is expected
  // as 0.00 although this amount stays 15.
  n.Servico.Valores.ValorTotalTributos = 15;
  n.Tomador.IdentificacaoTomador.Tipo = tpPJdoMunicipio;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente";
  n.Tomador.Endereco.CodigoMunicipio = "3102704";
  n.Tomador.Endereco.CEP = "30.140-071";
  n.Tomador.Endereco.CodigoPais = 1058;
  auto& a = n.Servico.ItemServico.New();
  a.Descricao = "Hora";
  a.Quantidade = 2;
  a.ValorUnitario = 10.5;
  auto& b = n.Servico.ItemServico.New();
  b.Descricao = "Meia";
  b.Quantidade = 1.5;
  b.ValorUnitario = 10;
}

// Fixture of the CTA suite. It supplies the path on the mock server, the note to send and the
// values that must not stay on disk; the base fixture provides the component c_, the mock_ server
// and helpers such as Enviar, Documento and Erros.
class NFSeCTA : public NFSeOwn<TClasseCTA> {
 protected:
  std::string Caminho() const override { return "/cta"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherCTA(n, rps); }
  void SetUp() override {
    // The base must run first, because the next line already configures the component c_.
    NFSeOwn<TClasseCTA>::SetUp();
    // With saving on, sends and cancellations leave files behind.
    // NoFileLeftHoldsTheKeyOrItsDigests depends on it: without files its scan would have nothing
    // to examine.
    c_->Configuracoes().Arquivos().Salvar = true;
  }
  std::vector<std::string> Segredos() const override {
    // The base list is extended by both derived keys. A search for the access key itself would not
    // find them, since they hold only its digest in Base64.
    auto s = NFSeOwn<TClasseCTA>::Segredos();
    s.push_back(ChaveEnvio());
    s.push_back(ChaveCancelamento());
    return s;
  }
  // Wraps a body as a 200 XML answer. Cases needing another status or content type call Rota
  // directly.
  json R(const std::string& corpo) const { return Rota(corpo, 200, "application/xml"); }
  // As a member it is in force before SetUp and lasts until the fixture is destroyed, so the
  // sending and the cancellation both see the instant that the expected keys are computed from.
  ScopedClock relogio_{kAgora};
};

// The accepting answer for RPS 7, the number the tests look the note up by. Its link is escaped
// twice: parsing the XML turns "&amp;amp;" into "&amp;", and a second decoding is needed to reach
// the plain "&" that the send test expects.
constexpr const char* kNfse =
    "<Informacoes><Nfse><IdentificacaoRps><Numero>7</Numero></IdentificacaoRps><NumeroNFSe>501</NumeroNFSe>"
    "<DataEmissaoNFSe>2025-03-04</DataEmissaoNFSe><LinkNFSe>https://c/?a=1&amp;amp;b=2</LinkNFSe><CodigoVerificacao>"
    "CV501</CodigoVerificacao></Nfse></Informacoes>";

TEST_P(NFSeCTA, SendQueryAndCancelAsMultipartFormsWithTheirKeys) {
  mock_->Cenario({{"POST /cta", R(kNfse)}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.NumeroNota, "501");
  EXPECT_EQ(e.Link, "https://c/?a=1&b=2");
  EXPECT_EQ(e.CodigoVerificacao, "CV501");
  ASSERT_EQ(e.Resumos().Count(), 1);

  // The single form of the cancellation answer, with the fields directly under the root. Date and
  // time come in two elements, day first, and are joined into one value: 04/03/2025 and 10:21:00
  // become 4 March 2025, 10:21.
  mock_->Cenario({{"POST /cta", R("<GerarNfseResposta><numero_nfse>501</numero_nfse><serie_nfse>1</serie_nfse>"
                                  "<data_nfse>04/03/2025</data_nfse><hora_nfse>10:21:00</hora_nfse>"
                                  "<situacao_codigo_nfse>2</situacao_codigo_nfse><situacao_descricao_nfse>Cancelada"
                                  "</situacao_descricao_nfse><cod_verificador_autenticidade>P1"
                                  "</cod_verificador_autenticidade></GerarNfseResposta>")}});
  TInfCancelamento canc;
  canc.NumeroNFSe = "501";
  // Holds characters that XML reserves, so the request below must show them escaped exactly once,
  // as "Erro &amp; &lt;valor&gt;".
  canc.MotCancelamento = "Erro & <valor>";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(k.Sucesso) << Erros(k);
  EXPECT_EQ(k.Protocolo, "P1");
  EXPECT_EQ(k.DescSituacao, "Cancelada");
  EXPECT_EQ(k.Data, dfe::EncodeDateTime(2025, 3, 4, 10, 21, 0));

  // Setting a new scenario does not empty the list of requests: the first entry is still the
  // sending and the last is the cancellation.
  const auto p = mock_->Pedidos();
  ASSERT_GE(p.size(), 2u);
  const std::string ct = p[0]["content_type"];
  // rfind with position 0 tests for a prefix. Only the fixed start of the boundary is compared;
  // what follows it is left open.
  ASSERT_EQ(ct.rfind("multipart/form-data; boundary=\"----=_Part_3_", 0), 0u) << ct;
  const std::string envio = p[0]["body"];
  EXPECT_NE(envio.find("Content-Type: text/xml; charset=Cp1252; name=31-env-lot.xml\r\n"), std::string::npos) << envio;
  EXPECT_NE(envio.find("Content-Disposition: form-data; name=\"31-env-lot.xml\"; filename=\"31-env-lot.xml\""),
            std::string::npos);
  // Recomputed from the test's inputs instead of being read from the request. The length checks
  // below confirm the two shapes, 88 characters for the hex text and 28 for the raw digest, before
  // the keys are searched for in the bodies.
  const std::string k1 = ChaveEnvio(), k2 = ChaveCancelamento();
  EXPECT_EQ(k1.size(), 88u);
  EXPECT_EQ(k1.substr(86), "==");
  EXPECT_EQ(k2.size(), 28u);
  EXPECT_EQ(k2.back(), '=');
  // One unbroken string, so it fixes the order of the elements as well as their values, and it
  // shows that an empty InscricaoEstadual is still written. The Id is the lot number 31, the same
  // that names the file part.
  EXPECT_NE(envio.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?><RpsNfse versao=\"2.00\" Id=\"31\"><ChaveSeguranca>" + k1 +
                       "</ChaveSeguranca><Producao>1</Producao><Prestador><DataEmissao>" + kMomento +
                       "</DataEmissao><Cnpj>11222333000181</Cnpj><InscricaoEstadual></InscricaoEstadual>"
                       "<InscricaoMunicipal>12345</InscricaoMunicipal><OptanteSimplesNacional>2"
                       "</OptanteSimplesNacional><IncentivoFiscalImunidade>2</IncentivoFiscalImunidade></Prestador>"
                       "<ListaRps><Rps><IdentificacaoRps><Numero>7</Numero>"),
            std::string::npos)
      << envio;
  // In the cancellation, the number of the note takes the place of the lot: 501 is in the part's
  // name, in the Id and in Numero.
  const std::string cancelamento = p.back()["body"];
  EXPECT_NE(cancelamento.find("name=501-ped-can.xml"), std::string::npos);
  EXPECT_NE(cancelamento.find("<CancelaNfse versao=\"2.00\" Id=\"501\"><ChaveSeguranca>" + k2 +
                              "</ChaveSeguranca><Producao>1</Producao><Prestador><DataEmissao>" + kMomento +
                              "</DataEmissao><Cnpj>11222333000181</Cnpj></Prestador><Nfse><IdentificacaoNfse><Numero>501"
                              "</Numero><Justificativa>Erro &amp; &lt;valor&gt;</Justificativa></IdentificacaoNfse>"
                              "</Nfse></CancelaNfse>"),
            std::string::npos)
      << cancelamento;
  for (const auto& x : p) EXPECT_EQ(x["method"], "POST");
}

// The note the answer returns is loaded with the answer's note and saved;
// the vendor's note maps no field, so the note keeps the ones it had.
TEST_P(NFSeCTA, TheReturnedNoteIsStoredAsAnswered) {
  mock_->Cenario({{"POST /cta", R(kNfse)}});
  ASSERT_TRUE(Enviar(1).Sucesso);
  // The note is looked up by its RPS number, which the answer repeats in IdentificacaoRps. The
  // lookup can give null, so the assertion must come before the uses of n.
  const TNotaFiscal* n = c_->NotasFiscais().FindByRps("7");
  ASSERT_NE(n, nullptr);
  EXPECT_NE(n->XmlNfse().find("<NumeroNFSe>501</NumeroNFSe>"), std::string::npos) << n->XmlNfse();
  EXPECT_EQ(n->NFSe().Numero, "");
  EXPECT_EQ(n->NFSe().CodigoVerificacao, "");
}

// Examines the document and its alerts through Documento on a local note, with no answer set on
// the mock server. The first half takes the baseline; the second changes the same note step by
// step, so later expectations build on the earlier edits.
TEST_P(NFSeCTA, TheRpsOfFiveServiceBlocks) {
  TNFSe n;
  PreencherCTA(n, "7");
  std::string alertas;
  std::string d = Documento(n, &alertas);
  // Each fragment is contiguous, fixing order and formatting. Servico1 gives 2 x 10.50 = 21.00 and
  // Servico2 1.5 x 10.00 = 15.00: the quantity of the second is expected as 0, yet its total is
  // taken from the full 1.5. Blocks without an item are still written, with zeros and an empty
  // description, and the total is 21 + 15 = 36.00.
  for (const char* parte :
       {"<Rps><IdentificacaoRps><Numero>7</Numero><DataDeEmissao>2025-03-04T10:20:30</DataDeEmissao><Competencia>"
        "03-2025</Competencia><LocalDaPrestacao>3102704</LocalDaPrestacao><LocalDoRecolhimento>3102704"
        "</LocalDoRecolhimento><CodigoDaObra></CodigoDaObra><TipoDeTributacao>0</TipoDeTributacao></IdentificacaoRps>",
        "<Servico1><QuantidadeDoItem>2</QuantidadeDoItem><DescritivoDoItem>Hora</DescritivoDoItem><ValorUnitarioDoItem>"
        "10.50</ValorUnitarioDoItem><ValorTotalDoItem>21.00</ValorTotalDoItem></Servico1><Servico2><QuantidadeDoItem>0"
        "</QuantidadeDoItem><DescritivoDoItem>Meia</DescritivoDoItem><ValorUnitarioDoItem>10.00</ValorUnitarioDoItem>"
        "<ValorTotalDoItem>15.00</ValorTotalDoItem></Servico2><Servico3><QuantidadeDoItem>0</QuantidadeDoItem>"
        "<DescritivoDoItem></DescritivoDoItem><ValorUnitarioDoItem>0.00</ValorUnitarioDoItem><ValorTotalDoItem>0.00"
        "</ValorTotalDoItem></Servico3>",
        "</Servico5><Valores><ValorTotalDosServicos>36.00</ValorTotalDosServicos>",
        "<ValorLiquidoNota>100.00</ValorLiquidoNota><CargaTributariaTotal>15.00</CargaTributariaTotal>"
        "<ValorCargaTributariaTotal>15.00</ValorCargaTributariaTotal></Valores><Informacoes><IssRetido>2</IssRetido>"
        "<ResponsavelRecolhimento>1</ResponsavelRecolhimento><ItemListaServico>01.07</ItemListaServico><CodigoNbs>"
        "</CodigoNbs><CodigoLsnDesdobro></CodigoLsnDesdobro><ClassificacaoCNAE>62015</ClassificacaoCNAE>",
        "</ValoresRetencoes><Observacoes></Observacoes><Tomador><Tipo>1</Tipo><CpfCnpj>99888777000161</CpfCnpj>"
        "<InscricaoMunicipal></InscricaoMunicipal><InscricaoEstadual></InscricaoEstadual><RazaoSocial>Cliente"
        "</RazaoSocial></Tomador><Endereco><TipoLogradouro>",
        "<CodigoMunicipio>3102704</CodigoMunicipio><Uf></Uf><CodigoPais>1058</CodigoPais><Cep>30140071</Cep>"})
    EXPECT_NE(d.find(parte), std::string::npos) << parte << "\n" << d;
  EXPECT_NE(alertas.find("DescritivoDoItem"), std::string::npos);
  // Seven items: five blocks, the sum of the five, one alert; the other
  // edges of the values and the taker.
  for (int i = 0; i < 5; ++i) {
    // With the two baseline items this makes seven. The first five are worth 21, 15, 1, 1 and 1,
    // hence the 39.00 expected below; counting all seven would give 41.00.
    auto& x = n.Servico.ItemServico.New();
    x.Quantidade = 1, x.ValorUnitario = 1;
  }
  // From here each missing value has its own form: municipality 0 becomes seven zeros, country 0
  // four zeros, a net value of 0 gives a tax load of 0.00, an unidentified taker has an empty
  // Tipo, and an empty name drops the RazaoSocial element altogether.
  n.Servico.MunicipioIncidencia = 0;
  n.Servico.Valores.ValorLiquidoNfse = 0;
  n.Tomador.Endereco.CodigoPais = 0;
  n.Tomador.RazaoSocial.clear();
  n.Tomador.IdentificacaoTomador.Tipo = tpPFNaoIdentificada;
  d = Documento(n, &alertas);
  EXPECT_EQ(d.find("<Servico6>"), std::string::npos);
  EXPECT_NE(d.find("<ValorTotalDosServicos>39.00</ValorTotalDosServicos>"), std::string::npos) << d;
  EXPECT_NE(alertas.find("Máximo 5"), std::string::npos) << alertas;
  for (const char* parte : {"<LocalDoRecolhimento>0000000</LocalDoRecolhimento>",
                            "<CargaTributariaTotal>0.00</CargaTributariaTotal>", "<CodigoPais>0000</CodigoPais>",
                            "<Tomador><Tipo></Tipo>", "</InscricaoEstadual></Tomador>"})
    EXPECT_NE(d.find(parte), std::string::npos) << parte << "\n" << d;
  // An oversized retention names its field in the alert.
  n.Servico.Valores.ValorPis = 1e15;
  // Only the alerts matter in this call, so the returned document is ignored.
  Documento(n, &alertas);
  EXPECT_NE(alertas.find("Valor do PIS"), std::string::npos) << alertas;
}

// The item code in the form the provider's parameters ask for, and left
// out when its occurrence says never.
TEST_P(NFSeCTA, TheItemCodeTakesTheProvidersForm) {
  TNFSe n;
  PreencherCTA(n, "7");
  // Given without the dot, it must come out with it: "1401" becomes "14.01".
  n.Servico.ItemListaServico = "1401";
  EXPECT_NE(Documento(n).find("<ItemListaServico>14.01</ItemListaServico>"), std::string::npos) << Documento(n);
  // The parameter counts by its presence, as it has no value after the colon. The component is
  // built anew to take it, and the same code then loses its dot: "14.01" becomes "1401".
  c_ = Componente(mock_->Url(Caminho()), {}, "Params=NaoFormatarItemServico:\n");
  n.Servico.ItemListaServico = "14.01";
  EXPECT_NE(Documento(n).find("<ItemListaServico>1401</ItemListaServico>"), std::string::npos) << Documento(n);
  // Its occurrence is the writer's setting, 1 after the writer's
  // configuration: an empty code is written all the same (as its form
  // gives it).
  c_ = Componente(mock_->Url(Caminho()));
  // The component just rebuilt no longer has the parameter, so the dotted form applies again and
  // the empty code shows as 00.00. With the previous component this expectation would not hold.
  n.Servico.ItemListaServico.clear();
  const std::string d = Documento(n);
  EXPECT_NE(d.find("<ResponsavelRecolhimento>1</ResponsavelRecolhimento><ItemListaServico>00.00</ItemListaServico>"
                   "<CodigoNbs"),
            std::string::npos)
      << d;
}

// A vendor's document is a note when its text holds "NOTA" (in capitals),
// else an RPS; neither maps its elements into the note.
TEST_P(NFSeCTA, TheReaderTellsANoteByItsText) {
  struct TCaso {
    const char* xml;
    TtpXML tipo;
  };
  // In the first two rows the root element and the expected type disagree, which shows that the
  // root does not decide. The third differs in letter case alone.
  const TCaso casos[] = {
      {"<Nfse><NumeroNFSe>501</NumeroNFSe></Nfse>", txmlRPS},
      {"<Rps><Observacoes>NOTA de servico</Observacoes><NumeroNFSe>501</NumeroNFSe></Rps>", txmlNFSe},
      {"<Nfse><Observacoes>nota de servico</Observacoes></Nfse>", txmlRPS},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.xml);
    TNFSe lida;
    // Starts as the opposite of the expected type, so the right result cannot come from the reader
    // merely handing back what it was given.
    TtpXML tipo = k.tipo == txmlRPS ? txmlNFSe : txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(k.xml, lida, tipo, tratado));
    EXPECT_EQ(lida.tpXML, k.tipo);
    EXPECT_EQ(lida.Numero, "");
  }
}

TEST_P(NFSeCTA, AnswersAndRefusals) {
  // erros is the complete text expected from Erros, each entry as "code=message;" with nothing
  // before the "=" when there is no code. An empty string also means that the sending must
  // succeed; resumos is the number of summaries expected.
  struct TCaso {
    const char* nome;
    json rota;
    std::string erros;
    int resumos;
  };
  // Each row is a different shape of answer. Text that is no document becomes one message without
  // a code, even with a stray tag in it; an empty mensagem adds no error; an escaped inner
  // document is opened and read. "&atilde;" is not predefined in XML, so it has to be resolved
  // apart from ordinary parsing. A rejected RPS still yields a summary, and so does a note that
  // lacks its RPS number.
  const TCaso casos[] = {
      {"a plain text", Rota("Chave de seguranca invalida", 200, "text/plain"), "=Chave de seguranca invalida;", 0},
      {"messages under Rps", R("<Informacoes><Rps><mensagem>Tomador invalido</mensagem><mensagem/><NumeroRPS>7"
                               "</NumeroRPS><EstadoDoRPS>Rejeitado</EstadoDoRPS></Rps></Informacoes>"),
       "=Tomador invalido;", 1},
      {"no note", R("<Informacoes></Informacoes>"), "X203=Não foi retornado nenhuma NFSe.;", 0},
      {"two notes, one by its number",
       R("<Informacoes><Nfse><IdentificacaoRps><Numero>7</Numero></IdentificacaoRps><NumeroNFSe>501</NumeroNFSe></Nfse>"
         "<Nfse><NumeroNFSe>502</NumeroNFSe></Nfse></Informacoes>"),
       "", 2},
      {"accented-letter entities", R("<Informacoes><Rps><mensagem>Tomador n&atilde;o informado</mensagem><NumeroRPS>7"
                                     "</NumeroRPS></Rps></Informacoes>"),
       "=Tomador não informado;", 1},
      {"an escaped document inside", R("<Informacoes>&lt;Rps&gt;&lt;mensagem&gt;Lote recusado&lt;/mensagem&gt;"
                                       "&lt;/Rps&gt;</Informacoes>"),
       "=Lote recusado;", 1},
      {"a text with an empty tag only", Rota("Falha <br/> interna", 200, "text/plain"), "=Falha <br/> interna;", 0},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /cta", k.rota}});
    const auto& e = Enviar(1);
    EXPECT_EQ(Erros(e), k.erros) << k.nome;
    // Success is derived from the expected errors, so a row cannot ask for messages and success at
    // once.
    EXPECT_EQ(e.Sucesso, k.erros.empty()) << k.nome;
    EXPECT_EQ(e.Resumos().Count(), k.resumos) << k.nome;
  }
  // For these answers only the failure and the presence of some error are fixed, not the wording.
  for (const auto& [nome, rota] : {std::pair{"an empty body", R("")},
                                   std::pair{"an HTML page", Rota("<html><body>Erro</body></html>", 500, "text/html")}}) {
    mock_->Cenario({{"POST /cta", rota}});
    const auto& e = Enviar(1);
    EXPECT_FALSE(e.Sucesso) << nome;
    EXPECT_GT(e.Erros().Count(), 0) << nome;
  }
  // Past the layout's five blocks: five are written, the note warns of the
  // rest and is still sent.
  c_->NotasFiscais().Clear();
  // The note is built by hand and sent with Emitir, since Enviar fills it through the fixture and
  // leaves no room for extra items.
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  PreencherCTA(n, "7");
  // Four on top of the baseline's two make six, one past the limit.
  for (int i = 0; i < 4; ++i) n.Servico.ItemServico.New().Descricao = "x";
  mock_->Cenario({{"POST /cta", R(kNfse)}});
  c_->Emitir("31", meAutomatico, false);
  EXPECT_TRUE(c_->WebService().Emite.Sucesso) << Erros(c_->WebService().Emite);
  // The body of the latest request, the one just sent; earlier cases have left theirs in the same
  // list.
  const std::string enviado = mock_->Pedidos().back()["body"];
  EXPECT_NE(enviado.find("</Servico5><Valores>"), std::string::npos) << enviado;
  EXPECT_EQ(enviado.find("<Servico6>"), std::string::npos);
  EXPECT_NE(c_->NotasFiscais().Items(0).Alertas.find("Máximo 5"), std::string::npos)
      << c_->NotasFiscais().Items(0).Alertas;
  // A withholding by the provider: the converter refuses it, no document is
  // written and nothing is sent.
  const size_t antes = mock_->Pedidos().size();
  c_->NotasFiscais().Clear();
  TNFSe& p = c_->NotasFiscais().New().NFSe();
  PreencherCTA(p, "9");
  // The value that the converter has no code for. The rest is the baseline, so the refusal can
  // come from nothing else.
  p.Servico.ResponsavelRetencao = rtPrestador;
  // The refusal leaves Emitir as an exception and is not collected among the errors of Emite.
  // Reaching ADD_FAILURE means that nothing was thrown.
  try {
    c_->Emitir("31", meAutomatico, false);
    ADD_FAILURE() << "rtPrestador has no code";
  } catch (const dfe::EFiscException& e) {
    EXPECT_STREQ(e.what(), "Valor inválido para TnfseResponsavelRetencao: rtPrestador");
  }
  // Still empty here, so the cancellation stops at the missing number. The same variable is filled
  // in afterwards and serves the remaining cancellations of this test.
  TInfCancelamento canc;
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X108=Número da NFSe não informado.;");
  // The count was taken before both the refused emission and the incomplete cancellation, so this
  // one comparison proves that neither reached the server.
  EXPECT_EQ(mock_->Pedidos().size(), antes);
  // A cancellation answered in list form stores the note.
  mock_->Cenario({{"POST /cta", R("<GerarNfseResposta><nfse><rps><nro_recibo_provisorio>7</nro_recibo_provisorio></rps>"
                                  "<nf><numero_nfse>501</numero_nfse><situacao_codigo_nfse>2</situacao_codigo_nfse>"
                                  "</nf></nfse></GerarNfseResposta>")}});
  canc.NumeroNFSe = "501";
  canc.MotCancelamento = "Erro";
  c_->CancelarNFSe(canc);
  // k, and u and d further down, all refer to the CancelaNFSe result of the same component, so
  // each answer must be checked before the next cancellation is made.
  const auto& k = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(k.Sucesso) << Erros(k);
  EXPECT_EQ(k.Situacao, "2");
  EXPECT_EQ(k.Resumos().Count(), 1);
  // In single form the note's fields are read beside the vendor's messages.
  mock_->Cenario({{"POST /cta", R("<GerarNfseResposta><a><mensagem>Nota ja cancelada</mensagem></a>"
                                  "<numero_nfse>501</numero_nfse><situacao_codigo_nfse>3</situacao_codigo_nfse>"
                                  "</GerarNfseResposta>")}});
  c_->CancelarNFSe(canc);
  const auto& u = c_->WebService().CancelaNFSe;
  // One message is enough to make the operation fail, yet number, status and summary are filled. A
  // caller can therefore find data in a failed result and must look at Sucesso.
  EXPECT_FALSE(u.Sucesso);
  EXPECT_EQ(Erros(u), "=Nota ja cancelada;");
  EXPECT_EQ(u.Situacao, "3");
  ASSERT_EQ(u.Resumos().Count(), 1);
  EXPECT_EQ(u.Resumos().Items(0).NumeroNota, "501");
  // An unreadable date stops the reading where it stands: the number and
  // series read before it stay, the fields after it and the summary do not.
  mock_->Cenario({{"POST /cta", R("<GerarNfseResposta><nfse><nf><numero_nfse>501</numero_nfse><serie_nfse>A"
                                  "</serie_nfse><data_nfse>99/99/2025</data_nfse><situacao_codigo_nfse>2"
                                  "</situacao_codigo_nfse></nf></nfse></GerarNfseResposta>")}});
  c_->CancelarNFSe(canc);
  const auto& d = c_->WebService().CancelaNFSe;
  EXPECT_FALSE(d.Sucesso);
  // Only the start of the error is compared, the detail after it being left open. The failed
  // conversion of the date is reported as an X999 error and does not escape as an exception.
  EXPECT_EQ(Erros(d).rfind("X999=Erro de Conexão: ", 0), 0u) << Erros(d);
  EXPECT_EQ(d.NumeroNota, "501");
  EXPECT_EQ(d.SerieNota, "A");
  EXPECT_EQ(d.Situacao, "");
  EXPECT_EQ(d.Resumos().Count(), 0);
  // "3" is a known code. "7" is not: it gives ttTribnoMun and clears the flag, so the returned
  // value means nothing until ok has been looked at.
  bool ok = true;
  EXPECT_EQ(c_->Provider()->StrToTipoTributacaoRPS(ok, "3"), ttTribnoMunSuspensa);
  EXPECT_EQ(c_->Provider()->StrToTipoTributacaoRPS(ok, "7"), ttTribnoMun);
  EXPECT_FALSE(ok);
}

TEST_P(NFSeCTA, NoFileLeftHoldsTheKeyOrItsDigests) {
  mock_->Cenario({{"POST /cta", R(kNfse)}});
  ASSERT_TRUE(Enviar(1).Sucesso);
  // Called by hand so that the fixture is closed before the files are scanned. GoogleTest calls it
  // again when the test ends, so the fixture's TearDown has to bear running twice.
  TearDown();
  ExpectNoFileHolds(saida_, Segredos());
}

// GoogleTest accepts only letters, digits and underscores in a parameter name. That is why nome is
// written CTA200, while the dotted version has its own field.
INSTANTIATE_TEST_SUITE_P(CTA, NFSeCTA, ::testing::Values(TClasseCTA{"CTA200", "CTA", "2.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

// ---- CTAConsult ------------------------------------------------------------------

void PreencherCTAC(TNFSe& n, const std::string& rps) {
  // The baseline note of the CTAConsult tests. Unlike PreencherCTA it also fills in the provider,
  // which Documento needs for the prestador block.
  n.IdentificacaoRps.Numero = rps;
  n.DataEmissao = kAgora;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Prestador.RazaoSocial = "Oficina";
  n.Prestador.Endereco.Endereco = "Rua A";
  n.Prestador.Endereco.Numero = "10";
  n.Prestador.Endereco.CodigoMunicipio = "3102704";
  n.Prestador.Endereco.UF = "MG";
  // The length of the document decides the kind of person: these 11 digits are written as cpf with
  // tipoPessoa 1, the provider's 14 as cnpj with tipoPessoa 2.
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
  n.Tomador.RazaoSocial = "Cliente";
  n.Servico.ItemListaServico = "01.07";
  // The semicolon stands for a line break; TheNoteDocumentWithTomCodes configures the mark and the
  // replacement expected for it.
  n.Servico.Discriminacao = "Linha 1;Linha 2";
  // Differs from the provider's municipality, so the two converted codes in the document differ as
  // well and a mix-up would show.
  n.Servico.CodigoMunicipio = "2903276";
  n.Servico.UFPrestacao = "BA";
  n.Servico.Tributacao = ttTributavel;
  n.Servico.Valores.Aliquota = 2.5;
  n.Servico.Valores.ValorDeducoes = 3;
  auto& i = n.Servico.ItemServico.New();
  i.Descricao = "Hora";
  // The total of 25 is set by hand below and agrees with 2.5 x 10. The document is expected to
  // show the quantity as 0 and the total as 25.00.
  i.Quantidade = 2.5;
  i.ValorUnitario = 10;
  i.ValorTotal = 25;
}

// Fixture of the CTAConsult suite, built like NFSeCTA. What differs is the envelope: requests and
// answers travel as escaped text inside SOAP, which R, Argumento and the list of secrets take into
// account.
class NFSeCTAConsult : public NFSeOwn<TClasseCTA> {
 protected:
  std::string Caminho() const override { return "/ctac"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherCTAC(n, rps); }
  void SetUp() override {
    NFSeOwn<TClasseCTA>::SetUp();
    c_->Configuracoes().Arquivos().Salvar = true;
  }
  std::vector<std::string> Segredos() const override {
    auto s = NFSeOwn<TClasseCTA>::Segredos();
    // The token is escaped once as the content of its element and again when the whole request
    // becomes the text of arg1. A saved envelope holds this doubly escaped form, which a search
    // for the plain token would not match.
    s.push_back(dfe::texto::EscaparXml(dfe::texto::EscaparXml(kWSChaveAutoriz)));
    return s;
  }
  json R(const std::string& interno) const {
    // The inner document is escaped because the service returns it as text within the return
    // element, not as child elements. A caller passes plain XML, or plain text.
    return Rota("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                "<ns2:executarResponse xmlns:ns2=\"http://ws.ctaconsult.com/\"><return>" +
                    dfe::texto::EscaparXml(interno) + "</return></ns2:executarResponse></soap:Body></soap:Envelope>",
                200, "text/xml");
  }
  // Cancels note 501 (key CS1, issued 2025-01-02 03:04:05) against an
  // accepting answer.
  void CancelarNota501() {
    mock_->Cenario({{"POST /ctac", R("<retornoCancelamentoNfseLote><protocolo>P10</protocolo><codigoStatus>200"
                                     "</codigoStatus></retornoCancelamentoNfseLote>")}});
    TInfCancelamento canc;
    canc.NumeroNFSe = "501";
    // Key and issue date are both needed besides the number: without them the cancellation stops
    // at X118 or X122 and sends nothing.
    canc.ChaveNFSe = "CS1";
    canc.DataEmissaoNFSe = dfe::EncodeDateTime(2025, 1, 2, 3, 4, 5);
    c_->CancelarNFSe(canc);
  }
  ScopedClock relogio_{kAgora};
};

// The text of an argument of the operation, read back as the service reads it.
std::string Argumento(const std::string& corpo, const char* nome) {
  // Finds the first opening and closing tag literally, so it matches only an element without
  // prefix or attributes. If either is missing the result is an empty string, which the
  // comparisons with a document then reject.
  const std::string a = std::string("<") + nome + ">", b = std::string("</") + nome + ">";
  const size_t i = corpo.find(a), j = corpo.find(b);
  if (i == std::string::npos || j == std::string::npos) return {};
  dfe::TFiscXmlDocument d;
  // Keeps what lies between the tags and lets the XML parser undo one level of escaping, the p
  // element giving it a root. For "<arg0>ab</arg0>" i is 0, j is 8 and the tag has 6 characters,
  // so the length is 8 - 0 - 6 = 2.
  d.LoadFromXml("<p>" + corpo.substr(i + a.size(), j - i - a.size()) + "</p>");
  return d.Root()->Content();
}

TEST_P(NFSeCTAConsult, SendQueryAndCancelThroughExecutar) {
  mock_->Cenario({{"POST /ctac", R("<retornoNfseLote><protocolo>P9</protocolo><codigoStatus>100</codigoStatus>"
                                   "<numeroNota>501</numeroNota><linkPdfNota>https://c/n.pdf</linkPdfNota>"
                                   "<chaveSeguranca>CS1</chaveSeguranca></retornoNfseLote>")}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  // The vendor's names map onto the common result: chaveSeguranca becomes the verification code
  // and linkPdfNota the link.
  EXPECT_EQ(e.Protocolo, "P9");
  EXPECT_EQ(e.NumeroNota, "501");
  EXPECT_EQ(e.CodigoVerificacao, "CS1");
  EXPECT_EQ(e.Link, "https://c/n.pdf");

  CancelarNota501();
  EXPECT_TRUE(c_->WebService().CancelaNFSe.Sucesso) << Erros(c_->WebService().CancelaNFSe);
  EXPECT_EQ(c_->WebService().CancelaNFSe.Protocolo, "P10");

  const auto p = mock_->Pedidos();
  ASSERT_GE(p.size(), 2u);
  // The header is not left out: its value is a pair of quotation marks with nothing between them.
  EXPECT_EQ(p[0]["soap_action"], "\"\"");
  const std::string envio = p[0]["body"];
  EXPECT_NE(envio.find("xmlns:wsn=\"http://ws.ctaconsult.com/\""), std::string::npos) << envio;
  // The environment here is 2, the one in force when a test sets none.
  // AProductionRequestSaysSoInItsHeader expects 1 after changing it.
  EXPECT_EQ(Argumento(envio, "arg0"), "<cabecalhoNfseLote xmlns=\"http://www.ctaconsult.com/nfse\"><versao>1.00</versao>"
                                      "<ambiente>2</ambiente></cabecalhoNfseLote>");
  // The component's municipality by its TOM code (the reference table's,
  // empty without it).
  const std::string tom = FiscNFSeXConversao::IBGEToTOM(3106200);
  // Argumento has already removed the outer escaping, yet the token below still reads
  // "&amp;&lt;&quot;". That inner level belongs to the request document and must survive.
  const std::string pedido = Argumento(envio, "arg1");
  EXPECT_EQ(pedido.rfind(std::string("<nfseLote xmlns=\"http://www.ctaconsult.com/nfse\"><codigoMunicipio>") + tom +
                                     "</codigoMunicipio><dtEmissao>" + kMomento + "</dtEmissao><notaIntermediada>2"
                                     "</notaIntermediada><autenticacao><token>qv-Autoriz&amp;&lt;&quot;x</token>"
                                     "</autenticacao><prestador><tipoPessoa>2</tipoPessoa><cnpj>11222333000181</cnpj>",
                         0),
            0u)
      << pedido;
  // If the token were escaped only once in the envelope, its bare "&" and "<" would show up here
  // and the parser would throw.
  dfe::TFiscXmlDocument lido;
  EXPECT_NO_THROW(lido.LoadFromXml(pedido)) << "the request stays well-formed";
  const std::string cancelamento = p.back()["body"];
  EXPECT_EQ(Argumento(cancelamento, "arg0"),
            "<cabecalhoCancelamentoNfseLote xmlns=\"http://www.ctaconsult.com/nfse\"><versao>1.00</versao><ambiente>2"
            "</ambiente></cabecalhoCancelamentoNfseLote>");
  // The date sent is the issue date of the cancelled note, 2 January 2025, and not the frozen
  // clock's 4 March.
  EXPECT_EQ(Argumento(cancelamento, "arg1"),
            "<cancelamentoNfseLote xmlns=\"http://www.ctaconsult.com/nfse\"><codigoMunicipio>" + tom +
                "</codigoMunicipio><dtEmissao>2025-01-02T03:04:05</dtEmissao><autenticacao><token>qv-Autoriz&amp;&lt;&quot;x</token>"
            "</autenticacao><numeroNota>501</numeroNota><chaveSeguranca>CS1</chaveSeguranca></cancelamentoNfseLote>");
}

TEST_P(NFSeCTAConsult, TheNoteDocumentWithTomCodes) {
  TNFSe n;
  PreencherCTAC(n, "7");
  // The component's mark of a line break and the provider's.
  c_->Configuracoes().WebServices().QuebradeLinha = ";";
  // Together with the mark set just above, it turns "Linha 1;Linha 2" into "Linha 1|Linha 2", both
  // in the service description and in the description of the note.
  c_->Provider()->ConfigGeral().QuebradeLinha = "|";
  std::string d = Documento(n);
  // Values to trace: 3102704 becomes TOM code 4196 and 2903276 becomes 3077; "01.07" loses its
  // dot; street and number are joined as "Rua A, 10", so a taker without an address leaves just
  // the comma. The deduction of 3 appears in two totals. Names such as codigoMunipio and
  // valotTotalNota are compared letter by letter, as the document carries them.
  for (const char* parte :
       {"<prestador><tipoPessoa>2</tipoPessoa><cnpj>11222333000181</cnpj><inscricaoMunicipal>12345</inscricaoMunicipal>"
        "<razaoSocial>Oficina</razaoSocial><endereco><logradouro>Rua A, 10</logradouro>",
        "<codigoMunipio>4196</codigoMunipio>",
        "<tomador><tomadorIdentificado>1</tomadorIdentificado><tipoPessoa>1</tipoPessoa><cpf>12345678909</cpf>"
        "<razaoSocial>Cliente</razaoSocial><endereco><logradouro>,</logradouro>",
        "<atividadeExecutada><codigoServico>0107</codigoServico><descricaoServico>Linha 1|Linha 2</descricaoServico>",
        "<localPrestacao><codigoEstado>BA</codigoEstado><descricaoEstado>BA</descricaoEstado><codigoMunipio>3077"
        "</codigoMunipio>",
        "<tipoTributacao>4</tipoTributacao><tipoRecolhimento></tipoRecolhimento><aliquota>2.5000</aliquota>"
        "</atividadeExecutada><deducoes><tipo>1</tipo></deducoes><detalhamentoNota><descricaoNota>Linha 1|Linha 2"
        "</descricaoNota><itensServico><item nItem=\"1\"><tributavel>1</tributavel><descricao>Hora</descricao>"
        "<quantidade>0</quantidade><valorUnitario>10.00</valorUnitario><valorTotal>25.00</valorTotal></item>"
        "</itensServico><totais><valotTotalNota>0.00</valotTotalNota><valorTotalServico>0.00</valorTotalServico>"
        "<valorTotalDeducao>3.00</valorTotalDeducao><valorTotalISS>0.00</valorTotalISS><valorReducaoBC>3.00"
        "</valorReducaoBC></totais></detalhamentoNota></nfse>"})
    EXPECT_NE(d.find(parte), std::string::npos) << parte << "\n" << d;
  EXPECT_EQ(d.find("intermediador"), std::string::npos);
  // The kind of deduction is the service values' own, whatever the list of
  // deductions holds.
  n.Servico.Valores.TipoDeducao = tdValor;
  n.Servico.Deducao.New().TipoDeducao = tdMateriais;
  EXPECT_NE(Documento(n).find("<deducoes><tipo>4</tipo></deducoes>"), std::string::npos);
  // The entry added to the list is still there, and the kind nevertheless goes back to 1.
  n.Servico.Valores.TipoDeducao = tdNenhum;
  EXPECT_NE(Documento(n).find("<deducoes><tipo>1</tipo></deducoes>"), std::string::npos);
  // A taker without a document, an intermediary with one, a tax, a
  // formatted CNPJ.
  n.Tomador.IdentificacaoTomador.CpfCnpj.clear();
  // Because the taker's document was cleared, its block shrinks to tomadorIdentificado 2, leaving
  // out the name that is still set; the intermediary's block follows it directly.
  n.Intermediario.Identificacao.CpfCnpj = "99888777000161";
  // The punctuation is not removed: the value is written as given, and the alerts name the cnpj
  // field.
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  auto& imp = n.Servico.Imposto.New();
  // The rate is written with four decimals and the amount with two: 0.65 becomes 0.6500 and 1.3
  // becomes 1.30. The block of taxes comes right after the totals and numbers its items from 1.
  imp.Codigo = 1, imp.Descricao = "PIS", imp.Aliquota = 0.65, imp.Valor = 1.3;
  std::string alertas;
  d = Documento(n, &alertas);
  EXPECT_NE(d.find("<tomador><tomadorIdentificado>2</tomadorIdentificado></tomador><intermediador><tipoPessoa>2"),
            std::string::npos)
      << d;
  EXPECT_NE(d.find("<cnpj>11.222.333/0001-81</cnpj>"), std::string::npos);
  EXPECT_NE(alertas.find("cnpj"), std::string::npos) << alertas;
  EXPECT_NE(d.find("</totais><impostosFederais><imposto nItem=\"1\"><codigoImposto>1</codigoImposto><descricaoImposto>"
                   "PIS</descricaoImposto><aliquota>0.6500</aliquota><valorImposto>1.30</valorImposto></imposto>"),
            std::string::npos)
      << d;
}

TEST_P(NFSeCTAConsult, ErrorListsAndChecks) {
  // Has no column for success, unlike the CTA table: every row must fail, with exactly the text in
  // erros.
  struct TCaso {
    const char* nome;
    json rota;
    std::string erros;
  };
  const TCaso casos[] = {
      {"errors in their list", R("<retornoNfseLote><erros><erro><codigo>E1</codigo><descricao>Token invalido</descricao>"
                                 "</erro></erros></retornoNfseLote>"),
       "E1=Token invalido;"},
      {"errors under the root", R("<retornoNfseLote><erro><codigo>E2</codigo><descricao>Data</descricao></erro>"
                                  "</retornoNfseLote>"),
       "E2=Data;"},
      {"a plain text", R("Servico indisponivel"), "=Servico indisponivel;"},
      // The vendor's named entities of the accented letters are decoded on the text.
      {"named entities", R("<retornoNfseLote><erros><erro><codigo>E3</codigo><descricao>Inscri&ccedil;&atilde;o"
                           "</descricao></erro></erros></retornoNfseLote>"),
       "E3=Inscrição;"},
  };
  // The requests pile up over these rows, which is why the count used for the later checks is
  // taken only after the last sending.
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /ctac", k.rota}});
    const auto& e = Enviar(1);
    EXPECT_EQ(Erros(e), k.erros) << k.nome;
    EXPECT_FALSE(e.Sucesso) << k.nome;
  }
  // A body that is no XML at all fails the reading of the answer.
  mock_->Cenario({{"POST /ctac", Rota("Servico fora do ar", 200, "text/plain")}});
  // Compare with the plain text row above: inside a valid envelope the text becomes the vendor's
  // message, while without an envelope the reading itself fails and gives X999.
  EXPECT_EQ(Erros(Enviar(1)).rfind("X999=Erro de Conexão: ", 0), 0u) << Erros(c_->WebService().Emite);
  mock_->Cenario({{"POST /ctac", Rota("", 200, "text/xml")}});
  EXPECT_FALSE(Enviar(1).Sucesso);
  mock_->Cenario({{"POST /ctac", Rota("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                                      "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Token expirado"
                                      "</faultstring></soap:Fault></soap:Body></soap:Envelope>",
                                      500, "text/xml")}});
  // Searched for anywhere in the errors, so the test fixes that the fault's text reaches the user
  // but not which code goes with it.
  EXPECT_NE(Erros(Enviar(1)).find("Token expirado"), std::string::npos);
  mock_->Cenario({{"POST /ctac", Rota("<html><body>Erro</body></html>", 500, "text/html")}});
  EXPECT_FALSE(Enviar(1).Sucesso);
  // Taken after the sendings above, so that the comparison at the end concerns only the two
  // refused cancellations.
  const size_t antes = mock_->Pedidos().size();
  TInfCancelamento canc;
  canc.NumeroNFSe = "501";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X118=Chave da NFSe não informada.;");
  // Each attempt supplies one more field and meets the next check: the key is demanded before the
  // issue date. The key's content plays no part, since the attempt ends before anything is sent.
  canc.ChaveNFSe = "CS";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X122=Data Emissão da NFSe não informada.;");
  EXPECT_EQ(mock_->Pedidos().size(), antes);
  bool ok = true;
  EXPECT_EQ(c_->Provider()->StrToTributacao(ok, "9"), ttMEI);
  EXPECT_EQ(c_->Provider()->TributacaoDescricao(ttTributavelSN), "6 - Tributável S.N.");
}

// The vendor's namespaces are the provider's own, whatever the services
// file sets for the municipality.
// The reader of the layout maps nothing: a note keeps what it had, an NFS-e
// (its text holding "NOTA") takes only its link from its information.
TEST_P(NFSeCTAConsult, TheReaderTellsANoteByItsTextAndKeepsTheNote) {
  // link is the address expected in the note afterwards, empty where the document counts as an
  // RPS.
  struct TCaso {
    const char* xml;
    TtpXML tipo;
    const char* link;
  };
  const TCaso casos[] = {
      {"<nfse><prestador><razaoSocial>Outra</razaoSocial></prestador></nfse>", txmlRPS, ""},
      {"<nfse><observacao>NOTA emitida</observacao></nfse>", txmlNFSe, "http://nota.exemplo/ver?n=501"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.xml);
    TNFSe lida;
    // The first document carries another name for the provider; this one must still be there after
    // the reading.
    lida.Prestador.RazaoSocial = "Oficina";
    // The link is cut out of running text and ends at the space before "a nota". Both rows start
    // with this same text, so the type of the document alone decides whether Link is filled.
    lida.OutrasInformacoes = "Consulte em http://nota.exemplo/ver?n=501 a nota";
    TtpXML tipo = k.tipo == txmlRPS ? txmlNFSe : txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(k.xml, lida, tipo, tratado));
    EXPECT_EQ(lida.tpXML, k.tipo);
    EXPECT_EQ(lida.Prestador.RazaoSocial, "Oficina");
    EXPECT_EQ(lida.Link, k.link);
  }
}

TEST_P(NFSeCTAConsult, TheVendorsNamespacesAreFixed) {
  const std::string url = mock_->Url("/ctac");
  // Both settings point to foreign namespaces. The assertions below look for the vendor's own in
  // the envelope and in the request, and check that the foreign host appears nowhere in the body.
  c_ = Componente(url, {}, "HomXMLNameSpace=http://outro.example/nfse\nHomNameSpace=http://outro.example/\n");
  mock_->Cenario({{"POST /ctac", R("<retornoNfseLote><numeroNota>501</numeroNota></retornoNfseLote>")}});
  ASSERT_TRUE(Enviar(1).Sucesso) << Erros(c_->WebService().Emite);
  const auto p = mock_->Pedidos();
  ASSERT_EQ(p.size(), 1u);
  const std::string envio = p[0]["body"];
  EXPECT_NE(envio.find("xmlns:wsn=\"http://ws.ctaconsult.com/\""), std::string::npos) << envio;
  EXPECT_EQ(envio.find("outro.example"), std::string::npos) << envio;
  EXPECT_EQ(Argumento(envio, "arg1").rfind("<nfseLote xmlns=\"http://www.ctaconsult.com/nfse\">", 0), 0u);
}

// The program sets the environment after the municipality, as the sales
// screens do: a production request says so in its header, the
// cancellation's too.
TEST_P(NFSeCTAConsult, AProductionRequestSaysSoInItsHeader) {
  const std::string url = mock_->Url("/ctac");
  // Gives the production environment an address of its own, pointing at the loopback server,
  // before the environment is switched.
  c_ = Componente(url, {}, "ProRecepcionar=" + url + "\n");
  c_->Configuracoes().WebServices().Ambiente = dfe::taProducao;
  mock_->Cenario({{"POST /ctac", R("<retornoNfseLote><numeroNota>501</numeroNota></retornoNfseLote>")}});
  ASSERT_TRUE(Enviar(1).Sucesso) << Erros(c_->WebService().Emite);
  CancelarNota501();
  ASSERT_TRUE(c_->WebService().CancelaNFSe.Sucesso) << Erros(c_->WebService().CancelaNFSe);
  const auto p = mock_->Pedidos();
  // Exactly one sending and one cancellation, so the indexes 0 and 1 below are certain to mean
  // those two.
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(Argumento(p[0]["body"], "arg0"),
            "<cabecalhoNfseLote xmlns=\"http://www.ctaconsult.com/nfse\"><versao>1.00</versao><ambiente>1</ambiente>"
            "</cabecalhoNfseLote>");
  EXPECT_EQ(Argumento(p[1]["body"], "arg0"),
            "<cabecalhoCancelamentoNfseLote xmlns=\"http://www.ctaconsult.com/nfse\"><versao>1.00</versao><ambiente>1"
            "</ambiente></cabecalhoCancelamentoNfseLote>");
  // A cancellation without its number stops at the first check.
  TInfCancelamento vazio;
  c_->CancelarNFSe(vazio);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X108=Número da NFSe não informado.;");
  // Still two: the refused cancellation sent nothing.
  EXPECT_EQ(mock_->Pedidos().size(), 2u);
  // A code not in the table: the first value, flagged.
  bool ok = true;
  EXPECT_EQ(c_->Provider()->StrToTributacao(ok, "0"), ttIsentaISS);
  EXPECT_FALSE(ok);
}

TEST_P(NFSeCTAConsult, NoFileLeftHoldsTheToken) {
  mock_->Cenario({{"POST /ctac", R("<retornoNfseLote><numeroNota>501</numeroNota></retornoNfseLote>")}});
  ASSERT_TRUE(Enviar(1).Sucesso);
  // Closes the fixture before the scan, as in the CTA suite. Here the list of secrets includes the
  // doubly escaped token.
  TearDown();
  ExpectNoFileHolds(saida_, Segredos());
}

// The version 1.00 is the one that both headers, of the sending and of the cancellation, are
// expected to carry.
INSTANTIATE_TEST_SUITE_P(CTAConsult, NFSeCTAConsult, ::testing::Values(TClasseCTA{"CTAConsult", "CTAConsult", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
