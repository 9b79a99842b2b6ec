// Aspec against the loopback double: the request by hand from the layout
// with the four identifiers looked up by GET on the production base, the
// lookups' failures, and the issue's answers. The lookups and the send
// leave test-output/nfse-providers/aspec/.
#include <gtest/gtest.h>

#include "dfe/text/fiscal_text.h"
#include "nfse/providers/aspec.h"
#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// Exercises the Aspec provider through its component against a local HTTP double. PreencherAspec
// fills a note, Consultas supplies canned lookup answers, and the request is compared with
// kPedido. Building the document performs the lookups by itself, so a scenario must be loaded
// before Documento is called, even when nothing is sent. The fixture points both the endpoint and
// the ProRecepcionar address at the double, and the cases share its c_ and mock_. Later cases
// cover lookup errors, issue answers, the answer layout and the INI round trip.
struct TClasseAspec {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// The values are tied to kPedido and to the routes of Consultas, so a change here usually means a
// change there. Several show a conversion: the blanks around the taker's name must go, and rps is
// text that becomes the JSON number 7.
void PreencherAspec(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissaoRps = dfe::EncodeDateTime(2024, 3, 5, 10, 20, 30);
  n.NaturezaOperacao = no2;
  n.ChaveAcesso = "TK1";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Servico.ItemListaServico = "14.01";
  // The lookup list holds 114011000, so the match has to ignore the dots of this code.
  n.Servico.CodigoNBS = "1.1401.10.00";
  n.IBSCBS.cIndOp = "100301";
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  n.Servico.Discriminacao = "Conserto";
  auto& v = n.Servico.Valores;
  v.ValorServicos = 1500;
  v.BaseCalculo = 1500;
  v.Aliquota = 5;
  auto& t = n.Tomador;
  t.IdentificacaoTomador.Tipo = tpPF;
  t.IdentificacaoTomador.CpfCnpj = "123.456.789-01";
  t.RazaoSocial = " Fulano ";
  t.Endereco.CEP = "30130000";
  t.Endereco.UF = "MG";
  // Used twice in kPedido: as the text of municipioTomadorIbge and as the number codIBGE of the
  // place of service, which follows the taker here.
  t.Endereco.CodigoMunicipio = "3106200";
  t.Endereco.CodigoPais = 1058;
  // From these twelve digits kPedido expects 031 as the area code and 1912345678 as the number, so
  // the third digit appears in both.
  t.Contato.Telefone = "031912345678";
}

// The request of PreencherAspec("7"), by hand, with the identifiers of the
// lookups below.
constexpr const char* kPedido =
    R"([{"cnpjPessoaPrestador":"11.222.333/0001-81","cpfPessoaTomador":"123.456.789-01","nomePessoaTomador":"Fulano",)"
    R"("cepEnderecoTomador":"30130000","ufTomador":"MG","municipioTomadorIbge":"3106200","bairroEnderecoTomador":"",)"
    R"("logradouroEnderecoTomador":"","tipoLogradouroEnderecoTomador":"AVENIDA","numeroEnderecoTomador":"",)"
    R"("complementoEnderecoTomador":"","inscricaoEstadualTomador":"","inscricaoMunicipalTomador":"",)"
    R"("dddFixoTomador":"031","telefoneFixoTomador":"1912345678","emailTomador":"","naturezaOperacao":"NAO_INCIDENCIA",)"
    R"("paisLocalPrestacaoServico":{"codigoBacen":1058},"localPrestacaoServico":{"codIBGE":3106200},)"
    R"("servico":{"id":55},"nbs":{"id":7},"indop":{"id":3},"classTrib":{"id":91},"aliquota":5.0,)"
    R"("issRetidoPeloTomador":"NAO_RETIDO","discriminacaoServico":"Conserto","valorTotal":1500.0,"valorDeducoes":0.0,)"
    R"("descontoCondicionado":0.0,"descontoIncondicionado":0.0,"valorBaseCalculo":1500.0,"inss":0.0,"irrf":0.0,)"
    R"("rpsDataEmissaoStr":"05/03/2024","rpsSerie":"A","rpsNumero":7,"tokenRPS":"TK1"}])";

// Binds the shared fixture to Aspec. The body expected after Enviar(1) is kPedido, so the single
// note sent there is the one Preencher fills with number 7.
class NFSeAspec : public NFSeOwn<TClasseAspec> {
 protected:
  std::string Caminho() const override { return "/aspec/EMITIR"; }
  void SetUp() override {
    NFSeOwn<TClasseAspec>::SetUp();
    // A fatal assertion inside the base SetUp leaves only that function, so without this check the
    // component would be rebuilt on a fixture that is not ready.
    if (::testing::Test::HasFatalFailure()) return;
    // The lookups use the production issue address whatever the environment.
    c_ = Componente(mock_->Url("/aspec/EMITIR"), {}, "ProRecepcionar=" + mock_->Url("/aspec/EMITIR") + "\n");
  }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherAspec(n, rps); }
  // The status is a parameter so that a case can serve a valid list under an HTTP error.
  json Json(const std::string& corpo, int status = 200) const { return Rota(corpo, status, "application/json"); }
  // The ids are chained: 7 from the NBS answer goes into the INDOP query, and 7 with the 3 from
  // INDOP go into the class query, so a changed id must be changed in the later keys too. The
  // first query carries 14, the part of 14.01 before the dot. Its list has 1401 ahead of 14.01 and
  // kPedido expects id 55, not 56: dots are ignored and the first match wins.
  json Consultas() const {
    return {{"GET /aspec/consultarSubitensServico?ise=14",
             Json(R"([{"cnt":"13.01","id":54},{"cnt":"1401","id":55},{"cnt":"14.01","id":56}])")},
            {"GET /aspec/consultarNBS", Json(R"([{"codigo":"114011000","id":7}])")},
            {"GET /aspec/consultarINDOP?nbsId=7", Json(R"([{"codigo":"100301","id":3}])")},
            {"GET /aspec/consultarClassTrib?nbsId=7&indopId=3", Json(R"([{"codigo":"000001","id":91}])")}};
  }
};

TEST_P(NFSeAspec, TheRequestCarriesTheLookedUpIdentifiers) {
  mock_->Cenario(Consultas());
  TNFSe n;
  PreencherAspec(n, "7");
  EXPECT_EQ(Documento(n), kPedido);
  std::vector<std::string> caminhos;
  // Documento sends no issue request, so the double has recorded nothing but the GETs at this
  // point.
  for (const json& p : mock_->Pedidos()) caminhos.push_back(p["method"].get<std::string>() + " " + p["path"].get<std::string>());
  // Each lookup once, in the order the request needs them.
  EXPECT_EQ(caminhos, (std::vector<std::string>{"GET /aspec/consultarSubitensServico?ise=14", "GET /aspec/consultarNBS",
                                                "GET /aspec/consultarINDOP?nbsId=7",
                                                "GET /aspec/consultarClassTrib?nbsId=7&indopId=3"}));
  // A legal-person taker and the federal withholdings.
  TNFSe x;
  PreencherAspec(x, "7");
  // The kind says legal person while the document below has eleven digits. The name must then go
  // under razaoSocialPessoaTomador and the document still under cpfPessoaTomador, which shows that
  // the two keys are chosen separately.
  x.Tomador.IdentificacaoTomador.Tipo = tpPJdoMunicipio;
  x.Tomador.IdentificacaoTomador.CpfCnpj = "12345678901";
  x.Tomador.NomeFantasia = "Loja";
  x.NaturezaOperacao = no4;
  // One federal withholding is enough for situacaoTributariaPisCofins and tipoRetencao to appear;
  // kPedido, which has none, lacks both. The zero PIS stays out, whereas inss and irrf are written
  // even as 0.0.
  x.Servico.Valores.ValorCsll = 3;
  x.Servico.Valores.IssRetido = stRetencao;
  // The place of service at the issuer's: its municipality, the taker's stays.
  x.LogradouLocalPrestacaoServico = llpPrestador;
  // Differs from the taker's 3106200, so the assertions can tell which address the place of
  // service came from.
  x.Prestador.Endereco.CodigoMunicipio = "3550308";
  // The request is an array holding one object per note, hence the index.
  const json d = json::parse(Documento(x))[0];
  EXPECT_EQ(d["localPrestacaoServico"], (json{{"codIBGE", 3550308}}));
  EXPECT_EQ(d["municipioTomadorIbge"], "3106200");
  EXPECT_EQ(d["cpfPessoaTomador"], "12345678901");
  EXPECT_EQ(d["razaoSocialPessoaTomador"], "Fulano");
  EXPECT_EQ(d["nomeFantasiaTomador"], "Loja");
  EXPECT_FALSE(d.contains("nomePessoaTomador"));
  EXPECT_EQ(d["naturezaOperacao"], "IMUNIDADE");
  EXPECT_EQ(d["issRetidoPeloTomador"], "RETIDO_TOMADOR");
  EXPECT_EQ(d["csll"], 3.0);
  EXPECT_FALSE(d.contains("pisPasep"));
  EXPECT_TRUE(d.contains("situacaoTributariaPisCofins"));
  EXPECT_TRUE(d.contains("tipoRetencao"));
}

// A lookup's list is read whatever the HTTP status; the RPS date is always
// written, a zero date as the zero day.
TEST_P(NFSeAspec, ALookupListUnderAnErrorStatusAndAZeroRpsDate) {
  json r = Consultas();
  // Assigning to an existing key replaces that route; the other lookups keep answering 200.
  r["GET /aspec/consultarNBS"] = Json(R"([{"codigo":"114011000","id":7}])", 500);
  mock_->Cenario(r);
  TNFSe n;
  PreencherAspec(n, "7");
  n.DataEmissaoRps = {};
  const json d = json::parse(Documento(n))[0];
  EXPECT_EQ(d["nbs"], (json{{"id", 7}}));
  EXPECT_EQ(d["rpsDataEmissaoStr"], "30/12/1899");
}

// Each table entry starts from the valid note, spoils one thing and compares the whole text of the
// exception that leaves Documento. The texts quote the address looked up, so the expected ones are
// built from the double's own URL.
TEST_P(NFSeAspec, TheLookupsFailWithTheirOwnTexts) {
  struct TCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    json rotas;
    std::string erro;
  };
  const std::string base = mock_->Url("/aspec");
  const std::vector<TCaso> casos = {
      {"letters for the group", [](TNFSe& x) { x.Servico.ItemListaServico = "AB01"; }, Consultas(),
       "ID do item de servico nao informado."},
      {"no match", [](TNFSe& x) { x.Servico.ItemListaServico = "14.02"; }, Consultas(),
       "Codigo nao encontrado na consulta. Codigo=14.02, URL=" + base + "/consultarSubitensServico?ise=14"},
      {"an empty answer", [](TNFSe&) {},
       json{{"GET /aspec/consultarSubitensServico?ise=14", Json("  ")}},
       "Resposta vazia ao consultar. URL=" + base + "/consultarSubitensServico?ise=14"},
      {"no NBS", [](TNFSe& x) { x.Servico.CodigoNBS = " "; }, Consultas(), "Codigo nao informado para consulta."},
      // Only dots are a code all the same: it is looked up.
      {"dots for the NBS", [](TNFSe& x) { x.Servico.CodigoNBS = " . "; }, Consultas(),
       "Codigo nao encontrado na consulta. Codigo= . , URL=" + base + "/consultarNBS"},
      {"a letter in the RPS number", [](TNFSe& x) { x.IdentificacaoRps.Numero = "7A"; }, Consultas(),
       "'7A' não é um valor inteiro válido."},
  };
  for (const auto& k : casos) {
    mock_->Cenario(k.rotas);
    TNFSe x;
    PreencherAspec(x, "7");
    // Runs after PreencherAspec, otherwise the spoiled value would be overwritten.
    k.ajuste(x);
    try {
      Documento(x);
      // Reached when Documento did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << k.nome << ": no exception";
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), k.erro) << k.nome;
    }
  }
  // A production address with something after "/emitir" is the base as it is.
  c_ = Componente(mock_->Url("/aspec/EMITIR"), {}, "ProRecepcionar=" + mock_->Url("/aspec/emitir/") + "\n");
  json r = Consultas();
  // The base keeps its final slash and the lookup adds its own, hence the double slash. With
  // "/EMITIR" at the very end, as in SetUp, that part is cut and the base is /aspec. The empty
  // list gives no match, so the document fails after this one request.
  r["GET /aspec/emitir//consultarSubitensServico?ise=14"] = Json("[]");
  mock_->Cenario(r);
  TNFSe x;
  PreencherAspec(x, "7");
  EXPECT_THROW(Documento(x), std::exception);
  // The exception alone could come from another lookup error; the recorded path proves which base
  // was used.
  EXPECT_EQ(mock_->Pedidos().back()["path"], "/aspec/emitir//consultarSubitensServico?ise=14");
}

TEST_P(NFSeAspec, SendQueryAndCancelAnswersOfTheIssue) {
  struct TCaso {
    const char* nome;
    json rota;
    std::string erros;
    const char* numero;
  };
  // Errors are compared as code, equals sign, text and semicolon, so a refusal without a code
  // starts with the equals sign. The code ERRO-400 is expected as 400. A "msg" beside a note
  // number is no error, but in the test environment the number 900 must not be taken over.
  const std::vector<TCaso> casos = {
      {"a refusal list", Json(R"([{"msg":"CPF inválido"}])"), "=CPF inválido;", ""},
      {"a note", Json(R"({"numeroNFSe":"900","codigoVerificacao":"CV9","msg":"ok"})"), "", "900"},
      {"the test environment", Json(R"({"numeroNFSe":"900","msg":"AMBIENTE DE TESTE","Mensagem":"Teste"})"),
       "X999=Teste;", ""},
      {"the vendor's error object", Json(R"({"Message":{"Code":"ERRO-400","Message":"Dados"}})"), "400=Dados;", ""},
      {"plain text is no success", Rota("ok", 200, "text/plain"), "X212=Não foi retornado nenhum JSON.;", ""},
  };
  for (const auto& k : casos) {
    json r = Consultas();
    // Added to the lookups, not put in their place, because sending builds the document again and
    // needs them.
    r["POST /aspec/EMITIR"] = k.rota;
    mock_->Cenario(r);
    const auto& e = Enviar(1);
    EXPECT_EQ(Erros(e), k.erros) << k.nome;
    EXPECT_EQ(e.NumeroNota, k.numero) << k.nome;
    // An empty error text doubles as the expectation of success.
    EXPECT_EQ(e.Sucesso, k.erros.empty()) << k.nome;
  }
  // The issue posted the request as written.
  const auto p = mock_->Pedidos();
  EXPECT_EQ(p.back()["method"], "POST");
  EXPECT_EQ(p.back()["body"], kPedido);
  // No authorization header goes out; the credential of the note is the tokenRPS inside the body.
  EXPECT_EQ(p.back()["headers"].count("Authorization"), 0u);
}

TEST_P(NFSeAspec, TheAnswerLayoutReads) {
  TNFSe n;
  n.tpXML = txmlRPS;
  // Both kinds start as txmlRPS, so the assertions can show that LerXML reports the NFS-e through
  // this variable and leaves n.tpXML alone.
  TtpXML tipo = txmlRPS;
  std::string tratado;
  const std::string nota =
      R"({"DadosNfse":{"NumeroNfse":15,"Observacoes":"Um<BR>Dois","Rps":{"Numero":7,"DataEmissao":"2024-03-05"}}})";
  // Lower case on purpose: the text above carries the mark in upper case.
  c_->Provider()->ConfigGeral().QuebradeLinha = "<br>";
  ASSERT_TRUE(c_->Provider()->LerXML(nota, n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  // The kind stays in the reader; the RPS date is the RPS's only.
  EXPECT_EQ(n.tpXML, txmlRPS);
  EXPECT_EQ((n.DataEmissaoRps), (dfe::EncodeDateTime(2024, 3, 5)));
  EXPECT_EQ(n.Numero, "15");
  // The mark in any letter case.
  EXPECT_EQ(n.OutrasInformacoes, "Um\r\nDois");
  // Neither object: nothing read; no text: the reader's own error.
  TNFSe outra;
  // Valid JSON of another shape returns false, while an empty text throws, so callers have to
  // handle both.
  EXPECT_FALSE(c_->Provider()->LerXML(R"({"Outro":{}})", outra, tipo, tratado));
  try {
    c_->Provider()->LerXML("", outra, tipo, tratado);
    ADD_FAILURE() << "an empty text was read";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Arquivo Json não carregado.");
  }
}

TEST_P(NFSeAspec, TheIniFormWritesAndReadsBack) {
  // An INI value fits on one line, so CR LF is written as this mark and turned back on reading:
  // "Um;Dois" in the text, two lines in the note.
  c_->Provider()->ConfigGeral().QuebradeLinha = ";";
  TNFSe rps;
  PreencherAspec(rps, "7");
  // A motive alone must not bring out a cancellation section.
  rps.MotivoCancelamento = "Erro";
  const std::string r = c_->Provider()->GerarIni(rps);
  EXPECT_EQ(r.find("[DadosPrestador]"), std::string::npos) << r;
  EXPECT_EQ(r.find("[NFSeCancelamento]"), std::string::npos) << r;
  EXPECT_NE(r.find("[Prestador]\r\nCNPJ=11.222.333/0001-81\r\n[Tomador]"), std::string::npos) << r;
  EXPECT_EQ(r.find("\r\n\r\n"), std::string::npos) << r;

  TNFSe n;
  PreencherAspec(n, "7");
  n.tpXML = txmlNFSe;
  n.Numero = "900";
  n.SituacaoNfse = snCancelado;
  n.OutrasInformacoes = "Um\r\nDois";
  n.Servico.Valores.ValorPis = 10;
  n.Servico.Valores.ValorIss = 75;
  const std::string t = c_->Provider()->GerarIni(n);
  EXPECT_EQ(t.find("[NFSeCancelamento]"), std::string::npos) << t;
  EXPECT_NE(t.find("OutrasInformacoes=Um;Dois"), std::string::npos) << t;
  TNFSe lida;
  ASSERT_TRUE(c_->Provider()->LerIni(t, lida));
  EXPECT_EQ(lida.tpXML, txmlNFSe);
  EXPECT_EQ(lida.Numero, "900");
  EXPECT_EQ(lida.SituacaoNfse, snCancelado);
  EXPECT_EQ(lida.OutrasInformacoes, "Um\r\nDois");
  EXPECT_EQ(lida.Tomador.Endereco.CodigoPais, 1058);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorIss, 75);
  // 1500 of services less the PIS of 10 gives 1490; the ISS of 75 is not deducted.
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorLiquidoNfse, 1490);
  EXPECT_EQ((lida.DataEmissaoRps), (dfe::EncodeDateTime(2024, 3, 5, 10, 20, 30)));
  // An NFS-e's nature is "0" when not given and its competence stays; an
  // RPS reads no nature.
  const dfe::TDateTime antes = dfe::EncodeDateTime(2020, 2, 1);
  for (const char* tipo : {"NFSE", "RPS"}) {
    TNFSe m;
    // A preset date, so that a reader overwriting it for want of the key would be noticed.
    m.Competencia = antes;
    ASSERT_TRUE(c_->Provider()->LerIni(std::string("[IdentificacaoNFSe]\nTipoXML=") + tipo +
                                           "\n[IdentificacaoRps]\nNumero=9\n",
                                       m));
    EXPECT_EQ(m.NaturezaOperacao, std::string(tipo) == "NFSE" ? no0 : no1) << tipo;
    EXPECT_EQ((m.Competencia), (antes)) << tipo;
  }
  // A mirror renders the NFS-e's sections without the keys of the NFS-e kind.
  n.tpXML = txmlEspelho;
  // The mirror is still labelled TipoXML=NFSE, so the label in the text does not tell the two
  // kinds apart.
  const std::string espelho = c_->Provider()->GerarIni(n);
  EXPECT_NE(espelho.find("TipoXML=NFSE\r\nNumero=900"), std::string::npos) << espelho;
  EXPECT_NE(espelho.find("[DadosPrestador]"), std::string::npos) << espelho;
  for (const char* chave : {"NaturezaOperacao=", "OutrasInformacoes=", "Competencia=", "ValorIss=", "OutrasRetencoes="})
    EXPECT_EQ(espelho.find(chave), std::string::npos) << chave << "\n" << espelho;
  // Counter-check: the NFS-e text does hold this key, so its absence from the mirror is not due to
  // a misspelt name.
  EXPECT_NE(t.find("ValorIss="), std::string::npos) << t;
  TNFSe e;
  EXPECT_THROW(c_->Provider()->LerIni("", e), std::exception);
}

// googletest accepts only letters, digits and underscores in the generated name, so nome must keep
// to them.
INSTANTIATE_TEST_SUITE_P(Aspec, NFSeAspec, ::testing::Values(TClasseAspec{"Aspec", "Aspec", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
