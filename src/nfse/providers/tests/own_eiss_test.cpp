// eISS against the loopback double: the NotaFiscal JSON by hand from the
// layout, the batch as the Base64 text of {"Notas":[...]}, the token
// request and its plain-text token, the reader of the vendor's documents.
// The token call and the send leave test-output/nfse-providers/eiss/.
#include <gtest/gtest.h>

#include "dfe/text/fiscal_text.h"
#include "nfse/providers/eiss.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// Runs the eISS provider's writer, its token and send calls, and its reader. Whole texts are
// compared where the layout matters and single members where one rule is under test. In the main
// test the token call comes before the send, because the token it stores on the component goes
// into the send's Authorization header. The expected batch is built with the same writer, so that
// test relies on the RPS test for the content of each note. The fixture's component, mock server
// and output folder are shared by the steps within a test.
struct TClasseEISS {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// Served as the token endpoint's plain-text answer and also listed among the secrets, so no file
// left behind may contain it.
constexpr const char* kToken = "qv-Token-e155";

// Provider and taker share a town, which is what makes ForaDoMunicipio false in the expected text.
// The one issue date feeds three members: month 3, year 2024 and the due date 05/03/2024, day
// first.
void PreencherEISS(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5, 10, 20, 30);
  n.OutrasInformacoes = "Observação";
  n.Prestador.Endereco.CodigoMunicipio = "3106200";
  n.Servico.ItemListaServico = "14.01";
  n.Servico.Tributacao = ttTributavel;
  n.Servico.CodigoPais = 1058;
  auto& v = n.Servico.Valores;
  v.ValorServicos = 1500;
  v.Aliquota = 5;
  auto& t = n.Tomador;
  t.IdentificacaoTomador.Tipo = tpPJdoMunicipio;
  t.IdentificacaoTomador.CpfCnpj = "99888777000161";
  t.RazaoSocial = "Cliente";
  t.Endereco.CodigoMunicipio = "3106200";
  // Given as text but written as a JSON number, as is the municipality's code.
  t.Endereco.CEP = "30130000";
  t.Endereco.xPais = "Brasil";
}

// The RPS of PreencherEISS("7"), by hand (accents removed).
constexpr const char* kNotaFiscal =
    R"({"NotaFiscal":{"MesPrestacao":3,"AnoPrestacao":2024,"CodigoServico":"14.01","CodigoIbgeMunicipioPrestacao":3106200,)"
    R"("Vencimento":"05/03/2024","ForaDoMunicipio":false,"Valor":1500.0,"ValorDeducao":0.0,"ValorDescontoCondicional":0.0,)"
    R"("ValorDescontoIncondicional":0.0,"ValorPis":0.0,"ValorCofins":0.0,"ValorIrrf":0.0,"ValorInss":0.0,"ValorCsll":0.0,)"
    R"("ValorOutrasRetencoes":0.0,"Aliquota":5.0,"Tributacao":"T","PercentualIbpt":0,"Observacoes":"Observacao",)"
    R"("PaisPrestacao":1058,"CodigoArt":"","MatriculaCei":"","Correlacao":"7","Tomador":{"Ccm":"",)"
    R"("Documento":{"Tipo":"2","Valor":"99888777000161"},"Nome":"Cliente","RgIe":"","Telefone":"","Email":"",)"
    R"("Endereco":{"Logradouro":"","Numero":"","Complemento":"","Bairro":"","Cep":30130000,"Cidade":"","Estado":"",)"
    R"("Pais":"Brasil"}},"TomadorPais":"Brasil","Itens":[]}})";

class NFSeEISS : public NFSeOwn<TClasseEISS> {
 protected:
  std::string Caminho() const override { return "/eiss"; }
  void SetUp() override {
    NFSeOwn<TClasseEISS>::SetUp();
    // A fatal failure inside the base SetUp only returns from that function, so without this check
    // the next line would go on to use c_ after a failed setup.
    if (::testing::Test::HasFatalFailure()) return;
    // The reader turns this character into a line break, which is why "Um;Dois" is read as two
    // lines in the documents test.
    c_->Provider()->ConfigGeral().QuebradeLinha = ";";
  }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherEISS(n, rps); }
  // The key is listed twice, raw and with its quote escaped by a backslash as JSON text holds it,
  // since a search for the raw form would miss the escaped one.
  std::vector<std::string> Segredos() const override { return {kWSChaveAcesso, "qv-Chave&<\\\"x", kToken}; }
  json Json(const std::string& corpo, int status = 200) const { return Rota(corpo, status, "application/json"); }
};

TEST_P(NFSeEISS, TheRpsFollowsTheLayout) {
  TNFSe n;
  PreencherEISS(n, "7");
  EXPECT_EQ(Documento(n), kNotaFiscal);
  struct TCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    const char* chave;
    // Held as JSON so that the type is compared too: the text "2" does not equal the number 2.
    json valor;
  };
  // An empty town counts as another town. The document's type is "1" for a natural person and "3"
  // for a foreign company, while an unidentified person gets "2", the same as the company of the
  // base note.
  const std::vector<TCaso> casos = {
      {"another town", [](TNFSe& x) { x.Tomador.Endereco.CodigoMunicipio = "3550308"; }, "ForaDoMunicipio", true},
      {"an empty town", [](TNFSe& x) { x.Tomador.Endereco.CodigoMunicipio.clear(); }, "ForaDoMunicipio", true},
      {"a foreign taker", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.Tipo = tpPJforaPais; }, "Tipo", "3"},
      {"an unidentified person", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.Tipo = tpPFNaoIdentificada; }, "Tipo",
       "2"},
      {"a natural person", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.Tipo = tpPF; }, "Tipo", "1"},
  };
  for (const auto& k : casos) {
    TNFSe x;
    PreencherEISS(x, "7");
    k.ajuste(x);
    const json d = json::parse(Documento(x))["NotaFiscal"];
    // The document's type sits two levels down in the taker; the other key tested is a direct
    // member of the note.
    const json& v = std::string(k.chave) == "Tipo" ? d["Tomador"]["Documento"]["Tipo"] : d[k.chave];
    EXPECT_EQ(v, k.valor) << k.nome;
  }
  // Without an issue date its three members still carry the zero day.
  TNFSe z;
  PreencherEISS(z, "7");
  z.DataEmissao = {};
  const json d = json::parse(Documento(z))["NotaFiscal"];
  EXPECT_EQ(d["Vencimento"], "30/12/1899");
  EXPECT_EQ(d["MesPrestacao"], 12);
  EXPECT_EQ(d["AnoPrestacao"], 1899);
}

TEST_P(NFSeEISS, SendQueryAndCancelABatchWithTheToken) {
  // The batch query has no route here, because its refusal has to come without a request.
  mock_->Cenario({{"POST /eiss/Api/Integracao/Token", Rota(kToken, 200, "text/plain")},
                  {"POST /eiss/Api/Importacao/NotaFiscal/Prestador", Json(R"({"id":1})")}});
  c_->GerarToken();
  ASSERT_TRUE(c_->WebService().GerarToken.Sucesso) << Erros(c_->WebService().GerarToken);
  EXPECT_EQ(c_->WebService().GerarToken.Token, kToken);
  const auto& e = Enviar(2);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  // The provider's copies stay in its JSON format (each named by what it holds).
  EXPECT_EQ(c_->Provider()->ConfigGeral().FormatoArqEnvio, tfaJson);
  EXPECT_EQ(c_->Provider()->ConfigGeral().FormatoArqEnvioSoap, tfaJson);
  // The batch query that follows the send is not offered: its refusal is
  // that query's error, and the send stays a success.
  const auto& lote = c_->WebService().ConsultaLoteRps;
  ASSERT_EQ(lote.Erros().Count(), 1);
  EXPECT_EQ(lote.Erros()[0].Descricao, "Serviço Consulta Lote RPS não implementado para este provedor.");
  // The refused query must not leave the component in a busy state.
  EXPECT_EQ(c_->Status(), stNFSeIdle);

  const auto p = mock_->Pedidos();
  // One request for the token and one for the batch: the send reuses the stored token, and the
  // refused query sends nothing.
  ASSERT_EQ(p.size(), 2u);
  // Compared as parsed JSON, so the order of the members does not matter here.
  EXPECT_EQ(json::parse(p[0]["body"].get<std::string>()),
            (json{{"AccessKey", kWSChaveAcesso}, {"Documento", "11222333000181"}, {"CodigoCidade", "3106200"}}));
  // The token request cannot carry a token yet, so it goes without the header.
  EXPECT_EQ(p[0]["headers"].count("Authorization"), 0u);
  // The whole body is Base64 text even though its content type says JSON, so it must be decoded
  // before comparing.
  const auto corpo = crypto::Base64Decode(p[1]["body"].get<std::string>());
  ASSERT_TRUE(corpo.has_value());
  TNFSe a, b;
  PreencherEISS(a, "7");
  PreencherEISS(b, "8");
  // Compared as text: the notes stand in the order they were added, joined by a bare comma with no
  // blanks or line breaks.
  EXPECT_EQ(*corpo, "{\"Notas\":[" + Documento(a) + "," + Documento(b) + "]}");
  EXPECT_EQ(p[1]["headers"]["Authorization"], std::string("Bearer ") + kToken);
  EXPECT_EQ(p[1]["headers"]["Accept"], "*/*");
  EXPECT_EQ(p[1]["content_type"], "application/json");
  // The Base64 text's copy is named by the provider's (JSON) format.
  TearDown();
  bool txt = false;
  for (const auto& f : fs::recursive_directory_iterator(saida_)) {
    if (!f.is_regular_file()) continue;
    const std::string t = Ler(f.path());
    for (const std::string& s : Segredos()) EXPECT_EQ(t.find(s), std::string::npos) << f.path() << " holds " << s;
    // One batch copy with the .json extension is enough to set the flag, and later files cannot
    // clear it.
    if (f.path().filename().string().find("env-lot") != std::string::npos) txt |= f.path().extension() == ".json";
  }
  EXPECT_TRUE(txt);
}

// The batch loses its line breaks only: a "<br>" typed in the observations
// goes as typed.
TEST_P(NFSeEISS, TheBatchKeepsWhatIsNotALineBreak) {
  // No token was requested in this test, and the send is still expected to succeed.
  mock_->Cenario({{"POST /eiss/Api/Importacao/NotaFiscal/Prestador", Json(R"({"id":1})")}});
  c_->NotasFiscais().Clear();
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  PreencherEISS(n, "7");
  n.OutrasInformacoes = "Um<br>Dois<br/>Tres";
  c_->Emitir("31", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  const auto p = mock_->Pedidos();
  ASSERT_EQ(p.size(), 1u);
  const auto corpo = crypto::Base64Decode(p[0]["body"].get<std::string>());
  ASSERT_TRUE(corpo.has_value());
  EXPECT_NE(corpo->find("\"Observacoes\":\"Um<br>Dois<br/>Tres\""), std::string::npos) << *corpo;
  // Finds either character alone, so a lone CR or LF fails as well as the pair.
  EXPECT_EQ(corpo->find_first_of("\r\n"), std::string::npos) << *corpo;
}

TEST_P(NFSeEISS, TheVendorsAnswers) {
  struct TCaso {
    const char* nome;
    json rota;
    std::string erros;
  };
  // A "message" member makes the answer an error, and so does text that cannot be parsed. JSON
  // without that member is accepted.
  const std::vector<TCaso> casos = {
      {"a message", Json(R"({"message":"Token expirado"})"), "X999=Token expirado;"},
      {"broken JSON", Json(R"({"message":)"), "X999=Erro de Conexão: Documento JSON inválido.;"},
      {"no message", Json(R"({"id":1})"), ""},
  };
  for (const auto& k : casos) {
    // Both endpoints serve the same answer, so one expected text covers the send and the token
    // call.
    mock_->Cenario({{"POST /eiss/Api/Importacao/NotaFiscal/Prestador", k.rota}, {"POST /eiss/Api/Integracao/Token", k.rota}});
    EXPECT_EQ(Erros(Enviar(1)), k.erros) << k.nome;
    c_->GerarToken();
    EXPECT_EQ(Erros(c_->WebService().GerarToken), k.erros) << k.nome;
    // This holds for the third case too: a JSON body without errors is still not taken as the
    // token.
    EXPECT_TRUE(c_->WebService().GerarToken.Token.empty()) << k.nome;
  }
}

TEST_P(NFSeEISS, TheVendorsDocumentsRead) {
  // The values are chosen to need conversion: a punctuated CNPJ, a company's document of only ten
  // digits, and a ";" inside the observations.
  const std::string nota =
      R"({"DadosNfse":{"MunicipioPrestacao":3106200,"NumeroNfse":15,"CodigoValidacao":"CV","SituacaoNfse":"-2",)"
      R"("Motivo":"Erro","Cancelamento":{"Data":"2024-03-06"},"Observacoes":"Um;Dois",)"
      R"("Prestador":{"Cnpj":"11.222.333/0001-81"},"Tomador":{"NrDocumento":"1234567890","TipoPessoa":"J"},)"
      R"("Rps":{"Numero":7,"DataEmissao":"2024-03-05"},"Valores":{"ValorServicos":100,"ValorIss":5}}})";
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(nota, n, tipo, tratado));
  EXPECT_EQ(n.tpXML, txmlNFSe);
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.MotivoCancelamento, "Erro");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  // As TipoPessoa is "J", the ten digits are padded on the left with four zeros to reach 14.
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "00001234567890");
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(n.OutrasInformacoes, "Um\r\nDois");
  // The RPS's date is the RPS's only.
  EXPECT_EQ((n.DataEmissaoRps), (dfe::EncodeDateTime(2024, 3, 5)));
  EXPECT_EQ((n.DataEmissao), (dfe::TDateTime{}));
  // Without the "Cancelamento" object the situation is not read.
  TNFSe s;
  // The situation "-2" remains in the text; only the object is removed, so the normal status below
  // comes from its absence.
  ASSERT_TRUE(c_->Provider()->LerXML(dfe::texto::Substituir(nota, R"("Cancelamento":{"Data":"2024-03-06"},)", ""), s,
                                     tipo, tratado));
  EXPECT_EQ(s.SituacaoNfse, snNormal);
  EXPECT_EQ(s.Situacao, 0);
  // The provider's document padded to 14 but never cut; the address's
  // municipality normalised.
  TNFSe l;
  ASSERT_TRUE(c_->Provider()->LerXML(
      dfe::texto::Substituir(nota, R"("Prestador":{"Cnpj":"11.222.333/0001-81"})",
                             R"("Prestador":{"Cnpj":"11.222.333/0001-81-X","Endereco":{"Municipio":"31620"}})"),
      l, tipo, tratado));
  // Removing the punctuation leaves 15 characters, one more than the padding length, and the final
  // X survives.
  EXPECT_EQ(l.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181X");
  // The first two digits stay in front and the rest is padded to five: 31 and 620 become 31 and
  // 00620.
  EXPECT_EQ(l.Prestador.Endereco.CodigoMunicipio, "3100620");
  // The INI form is the core's: the provider's state read (Bauhaus's form
  // reads only its municipal registration there).
  TNFSe i;
  ASSERT_TRUE(c_->Provider()->LerIni("[IdentificacaoNFSe]\nTipoXML=RPS\n[Prestador]\nUF=MG\n", i));
  EXPECT_EQ(i.Prestador.cUF, 31);
  TNFSe e;
  // An empty text throws, unlike a text without the document's object, for which the next test
  // expects false.
  EXPECT_THROW(c_->Provider()->LerXML("", e, tipo, tratado), std::exception);
}

// A text without the document's object reads nothing and says so; the
// service's description is still read for its items and the note takes the
// reader's kind.
TEST_P(NFSeEISS, ATextWithoutTheDocumentStillSetsTheKindAndTheItems) {
  // In the first text "DadosNfse" is a mere value, yet it decides the kind: the name is looked for
  // in the text, not as an object.
  const std::pair<const char*, TtpXML> casos[] = {{R"({"Outro":"DadosNfse"})", txmlNFSe},
                                                  {R"({"Outro":{"Numero":1}})", txmlRPS}};
  for (const auto& [texto, tipoLido] : casos) {
    TNFSe n;
    // Starts as the opposite kind, so the check below can pass only if the reader changes it.
    n.tpXML = tipoLido == txmlNFSe ? txmlRPS : txmlNFSe;
    // The items come from the description already on the note, as neither text contains one.
    n.Servico.Discriminacao = R"([{"Descricao":"Conserto","ValorUnitario":10}])";
    TtpXML tipo = txmlEspelho;
    std::string tratado;
    // A false result does not mean the note is untouched: its kind and its items have changed by
    // then, so a caller must not treat it as unmodified.
    EXPECT_FALSE(c_->Provider()->LerXML(texto, n, tipo, tratado)) << texto;
    EXPECT_EQ(tipo, tipoLido) << texto;
    EXPECT_EQ(n.tpXML, tipoLido) << texto;
    ASSERT_EQ(n.Servico.ItemServico.Count(), 1) << texto;
    EXPECT_EQ(n.Servico.ItemServico[0].Descricao, "Conserto");
  }
}

// The same three values reach every test above through the fixture; adding another set here would
// run them all again for it.
INSTANTIATE_TEST_SUITE_P(eISS, NFSeEISS, ::testing::Values(TClasseEISS{"eISS", "eISS", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
