// Bauhaus against the loopback double: the "DadosNota" request by hand
// from the layout, the "DadosNfse" reader, the queries by RPS and by number
// with the number in the URL, the packed NFS-e XML of a query answer, the
// cancellation and the substitution, the vendor's error object. The send,
// queries and cancellation leave test-output/nfse-providers/bauhaus/.
#include <gtest/gtest.h>

#include "dfe/text/fiscal_text.h"
#include "nfse/national/packing.h"
#include "nfse/providers/bauhaus.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// Drives the Bauhaus provider through the component in both directions: a filled note becomes the
// JSON request, and JSON answers are read back into a note. PreencherBauhaus supplies the note,
// kDadosNota the request expected for RPS "7", and NotaServidor the answer, so a value changed in
// one of them shifts the expectations of several tests. A test that talks to the server loads its
// routes with mock_->Cenario, calls the component, then checks the result object under
// WebService() and the requests recorded by mock_->Pedidos. Parsing, INI and layout tests call the
// provider directly and need no route.
struct TClasseBauhaus {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// Shared by the layout test and, through Preencher, by the sends. Nothing is calculated here: the
// ISS of 75 is 1500 at 5% and the net 1425 is 1500 less that withheld ISS, all set by hand and
// expected unchanged in the request.
void PreencherBauhaus(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5, 10, 20, 30);
  n.NaturezaOperacao = no1;
  n.OutrasInformacoes = "Obs";
  // The request drops the punctuation: "12.345-6" is expected as "123456".
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12.345-6";
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.CodigoTributacaoMunicipio = "140101";
  n.Servico.CodigoCnae = "9511800";
  n.Servico.ItemListaServico = "14.01";
  auto& v = n.Servico.Valores;
  v.ValorServicos = 1500;
  v.BaseCalculo = 1500;
  v.Aliquota = 5;
  v.ValorIss = 75;
  v.ValorLiquidoNfse = 1425;
  v.IssRetido = stRetencao;
  auto& t = n.Tomador;
  t.IdentificacaoTomador.Tipo = tpPJdoMunicipio;
  t.IdentificacaoTomador.CpfCnpj = "99888777000161";
  t.RazaoSocial = "Cliente";
  t.Endereco.Endereco = "Rua A";
  t.Endereco.Numero = "10";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CodigoMunicipio = "3106200";
  // With its hyphen this CEP is expected as the number 0 in the request;
  // TheRequestFollowsTheLayout also tries one made of digits alone.
  t.Endereco.CEP = "30130-000";
  t.Contato.Email = "a@b.c";
}

// The request of PreencherBauhaus("7"), by hand.
constexpr const char* kDadosNota =
    R"({"DadosNota":{"MunicipioPrestacao":3106200,"NaturezaOperacao":1,"IssRetido":"S","Observacoes":"Obs",)"
    R"("Atividade":{"Codigo":140101,"CodigoCnae":"9511800","CodigoLc116":"14.01"},)"
    R"("Prestador":{"InscricaoMunicipal":"123456"},)"
    R"("Tomador":{"TipoPessoa":"J","NrDocumento":"99888777000161","RazaoSocial":"Cliente",)"
    R"("Endereco":{"Logradouro":"Rua A","Numero":"10","Complemento":"","Bairro":"Centro","Municipio":3106200,"Cep":0},)"
    R"("Contato":{"Telefone":"","Email":"a@b.c"}},)"
    R"("Rps":{"Numero":7,"Serie":1,"Tipo":1,"DataEmissao":"2024-03-05"},"Servicos":[],)"
    R"("Valores":{"ValorServicos":1500.0,"ValorDeducoes":0.0,"ValorOutrasDeducoes":0,"ValorPis":0.0,"ValorCofins":0.0,)"
    R"("ValorInss":0.0,"ValorIr":0.0,"ValorCsll":0.0,"OutrasRetencoes":0.0,"DescontoIncondicionado":0.0,)"
    R"("DescontoCondicionado":0.0,"BaseCalculo":1500.0,"Aliquota":5.0,"ValorIss":75.0,"ValorLiquidoNota":1425.0,)"
    R"("ValorTotalTributos":0.0,"ValorCredito":0.0,"ValorTotalNota":1425.0}}})";

// A query answer: NFS-e 15 of RPS 7, series 1.
std::string NotaServidor(const std::string& situacao, const std::string& compactado = {}) {
  // Several values here exist for a conversion in the reader: the escaped "&amp;" of the link, the
  // ";" that becomes a line break, the ten-digit taker document that is padded, and a unit price
  // with six decimals that is rounded to four. Changing one means changing the matching
  // expectation.
  json d = {{"MunicipioPrestacao", 3106200}, {"NumeroNfse", 15}, {"CodigoValidacao", "CV15"},
            {"LinkNfse", "https://nota.invalid/v?a=1&amp;b=2"}, {"DataEmissao", "2024-03-05T10:21:00"},
            {"Competencia", "2024-03-01"}, {"SituacaoNfse", situacao}, {"Motivo", "Erro"},
            {"Observacoes", "Um;Dois"}, {"IssRetido", "N"},
            {"Cancelamento", {{"Data", "2024-03-06"}}},
            {"Prestador", {{"RazaoSocial", "Prestador"}, {"Cnpj", "11222333000181"}, {"InscricaoMunicipal", "123456"},
                           {"Endereco", {{"Municipio", 3106200}}}}},
            {"Tomador", {{"RazaoSocial", "Cliente"}, {"NrDocumento", "1234567890"}, {"TipoPessoa", "F"}}},
            {"Rps", {{"Numero", 7}, {"Serie", 1}, {"DataEmissao", "2024-03-05"}}},
            {"Valores", {{"ValorServicos", 1500}, {"ValorPis", 10}, {"Aliquota", 5}, {"ValorIss", 75}}},
            {"Servicos", json::array({{{"Unidade", "UN"}, {"Quantidade", 2}, {"Descricao", "A;B"},
                                       {"ValorUnitario", 750.123456}}})},
            {"XmlCompactado", compactado}};
  // The outer key decides the kind of document: "DadosNfse" is read as an NFS-e, "DadosNota" as an
  // RPS.
  return json{{"DadosNfse", d}}.dump();
}

// Adapts the shared fixture to this provider. Caminho has to agree with the path in the route keys
// of the scenarios, since those are written out in full in each test.
class NFSeBauhaus : public NFSeOwn<TClasseBauhaus> {
 protected:
  std::string Caminho() const override { return "/bauhaus/nfse"; }
  void SetUp() override {
    NFSeOwn<TClasseBauhaus>::SetUp();
    // A fatal failure in the base SetUp only returns from that function. Without this check the
    // lines below would go on with a component that may not have been set up.
    if (::testing::Test::HasFatalFailure()) return;
    // The provider keeps a QuebradeLinha of its own beside the component's, so both are set. The
    // tests that expect ";" to come back as "\r\n" rely on it.
    c_->Configuracoes().WebServices().QuebradeLinha = ";";
    c_->Provider()->ConfigGeral().QuebradeLinha = ";";
  }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherBauhaus(n, rps); }
  json Json(const std::string& corpo, int status = 200) const { return Rota(corpo, status, "application/json"); }
};

TEST_P(NFSeBauhaus, TheRequestFollowsTheLayout) {
  TNFSe n;
  PreencherBauhaus(n, "7");
  // Compares text, not parsed JSON, so the order of the members and the form of each number
  // ("1500.0" against "0") are part of the expectation.
  EXPECT_EQ(Documento(n), kDadosNota);
  struct TCaso {
    TTipoPessoa tipo;
    const char* letra;
  };
  // Only tpPF gives "F" and only tpPJforaPais gives "E" among these kinds; the rest fall to "J",
  // even the unidentified natural person. The "J" of tpPJdoMunicipio is already covered by
  // kDadosNota.
  for (const TCaso& k : {TCaso{tpPF, "F"}, TCaso{tpPJforaPais, "E"}, TCaso{tpPFNaoIdentificada, "J"},
                         TCaso{tpPJforaMunicipio, "J"}}) {
    TNFSe x;
    PreencherBauhaus(x, "7");
    x.Tomador.IdentificacaoTomador.Tipo = k.tipo;
    EXPECT_EQ(json::parse(Documento(x))["DadosNota"]["Tomador"]["TipoPessoa"], k.letra) << k.letra;
  }
  TNFSe x;
  // "A7" is not a number, and the numeric Rps.Numero is then expected as 0.
  PreencherBauhaus(x, "A7");
  // Cep is written as a number, so the leading zero goes: "01310100" becomes 1310100.
  x.Tomador.Endereco.CEP = "01310100";
  auto& i = x.Servico.ItemServico.New();
  i.Unidade = "UN";
  i.Quantidade = 2;
  i.Descricao = "Peça";
  i.ValorUnitario = 750;
  const json d = json::parse(Documento(x))["DadosNota"];
  EXPECT_EQ(d["Tomador"]["Endereco"]["Cep"], 1310100);
  EXPECT_EQ(d["Rps"]["Numero"], 0);
  // An item has just these four members; no total is written. The comparison is by JSON value, so
  // 2 and 2.0 would count as equal here.
  EXPECT_EQ(d["Servicos"], json::parse(R"([{"Unidade":"UN","Quantidade":2.0,"Descricao":"Peça","ValorUnitario":750.0}])"));
}

TEST_P(NFSeBauhaus, TheNoteAndTheRequestRead) {
  c_->NotasFiscais().Clear();
  TNFSe n;
  // Starts as the other kind, so that txmlNFSe after the call shows that the reader set it.
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(NotaServidor("-2"), n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.Numero, "15");
  EXPECT_EQ(n.Link, "https://nota.invalid/v?a=1&b=2");
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.MotivoCancelamento, "Erro");
  EXPECT_EQ(n.OutrasInformacoes, "Um\r\nDois");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  // Type "F" is padded to the eleven digits of a CPF: "1234567890" gains one zero in front.
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "01234567890");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, tpPF);
  EXPECT_EQ((n.DataEmissaoRps), (dfe::EncodeDateTime(2024, 3, 5)));
  EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
  // The answer gives no net value, so it is worked out: 1500 less the PIS of 10. The ISS of 75
  // stays out because IssRetido is "N".
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 1490);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(n.Servico.ItemServico[0].Descricao, "A\r\nB");
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].ValorUnitario, 750.1235);
  TNFSe normal;
  // A negative situation is not cancelled as such: "-8" reads as normal, while "-2" above reads as
  // cancelled.
  ASSERT_TRUE(c_->Provider()->LerXML(NotaServidor("-8"), normal, tipo, tratado));
  EXPECT_EQ(normal.SituacaoNfse, snNormal);
  // A legal-person taker: padded to 14, in or out of the provider's town.
  for (const auto& [municipio, esperado] : {std::pair{3106200, tpPJdoMunicipio}, std::pair{3550308, tpPJforaMunicipio}}) {
    json j = json::parse(NotaServidor("1"));
    // Replaces the whole taker. The kind comes from comparing its Municipio with the provider's,
    // which NotaServidor sets to 3106200: an equal code is in town, 3550308 is outside.
    j["DadosNfse"]["Tomador"] = {{"NrDocumento", "1234567890"}, {"TipoPessoa", "J"},
                                 {"Endereco", {{"Municipio", municipio}}}};
    TNFSe p;
    ASSERT_TRUE(c_->Provider()->LerXML(j.dump(), p, tipo, tratado));
    EXPECT_EQ(p.Tomador.IdentificacaoTomador.CpfCnpj, "00001234567890");
    EXPECT_EQ(p.Tomador.IdentificacaoTomador.Tipo, esperado) << municipio;
  }
  // A municipality code of the address is normalised to the state's two
  // digits and five more; a full code stays.
  for (const auto& [municipio, esperado] : {std::pair{json(3106200), "3106200"}, std::pair{json("31620"), "3100620"}}) {
    // For "31620" the first two digits "31" are kept and the remaining "620" is padded to five,
    // "00620", which gives "3100620".
    json j = json::parse(NotaServidor("1"));
    j["DadosNfse"]["Tomador"]["Endereco"] = {{"Municipio", municipio}};
    TNFSe p;
    ASSERT_TRUE(c_->Provider()->LerXML(j.dump(), p, tipo, tratado));
    EXPECT_EQ(p.Tomador.Endereco.CodigoMunicipio, esperado);
  }
  // A taker's document longer than its kind's width is kept whole (only the
  // provider's CNPJ is cut to 14).
  {
    json j = json::parse(NotaServidor("1"));
    j["DadosNfse"]["Tomador"] = {{"NrDocumento", "11.222.333/0001-81"}, {"TipoPessoa", "E"}};
    TNFSe p;
    ASSERT_TRUE(c_->Provider()->LerXML(j.dump(), p, tipo, tratado));
    // Only the punctuation goes. The letter "E" is read as tpPF, whose width is eleven, yet all
    // fourteen digits stay.
    EXPECT_EQ(p.Tomador.IdentificacaoTomador.CpfCnpj, "11222333000181");
    EXPECT_EQ(p.Tomador.IdentificacaoTomador.Tipo, tpPF);
  }

  // The writer's request reads back as an RPS.
  TNFSe w, r;
  // A round trip: Documento writes the "DadosNota" form and the same reader must recognise it.
  // tipo still holds txmlNFSe from the calls above, so the change to txmlRPS is real.
  PreencherBauhaus(w, "7");
  ASSERT_TRUE(c_->Provider()->LerXML(Documento(w), r, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(r.IdentificacaoRps.Numero, "7");
  EXPECT_EQ(r.Servico.ItemListaServico, "14.01");
  EXPECT_EQ(r.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "123456");
  EXPECT_EQ(r.Servico.Valores.IssRetido, stRetencao);
  TNFSe e;
  // Two different refusals a caller has to handle: empty input throws, while valid JSON without a
  // known outer key returns false.
  EXPECT_THROW(c_->Provider()->LerXML("", e, tipo, tratado), std::exception);
  EXPECT_FALSE(c_->Provider()->LerXML("{\"Outro\":{}}", e, tipo, tratado));
}

TEST_P(NFSeBauhaus, EveryAmountOfTheNoteIsRead) {
  json j = json::parse(NotaServidor("1"));
  // The rate is given as text with a comma, "2,5", and must be read as 2.5; the other amounts are
  // JSON numbers.
  j["DadosNfse"]["Valores"] = {{"ValorServicos", 1500}, {"ValorDeducoes", 50}, {"ValorPis", 6.5},
                               {"ValorCofins", 30}, {"ValorInss", 11}, {"ValorIr", 15}, {"ValorCsll", 10},
                               {"OutrasRetencoes", 1}, {"DescontoIncondicionado", 3}, {"DescontoCondicionado", 2},
                               {"BaseCalculo", 1450}, {"Aliquota", "2,5"}, {"ValorIss", 36.25},
                               {"ValorTotalTributos", 99}, {"ValorCredito", 4}};
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(j.dump(), n, tipo, tratado));
  const auto& v = n.Servico.Valores;
  // The last three rows but ValorCredito are derived. Federal withholdings are 6.5 + 30 + 11 + 15
  // + 10 = 72.5. The net value is 1500 - 72.5 - 50 - 2 - 3 = 1372.5, without the ISS (IssRetido is
  // "N") or OutrasRetencoes. The note's total takes off the two discounts only: 1500 - 3 - 2 =
  // 1495.
  for (const auto& [lido, esperado] : std::initializer_list<std::pair<double, double>>{
           {v.ValorServicos, 1500}, {v.ValorDeducoes, 50}, {v.ValorPis, 6.5}, {v.ValorCofins, 30},
           {v.ValorInss, 11}, {v.ValorIr, 15}, {v.ValorCsll, 10}, {v.OutrasRetencoes, 1},
           {v.DescontoIncondicionado, 3}, {v.DescontoCondicionado, 2}, {v.BaseCalculo, 1450}, {v.Aliquota, 2.5},
           {v.ValorIss, 36.25}, {v.ValorTotalTributos, 99}, {n.ValorCredito, 4}, {v.RetencoesFederais, 72.5},
           {v.ValorLiquidoNfse, 1500 - 72.5 - 50 - 2 - 3}, {v.ValorTotalNotaFiscal, 1495}})
    EXPECT_DOUBLE_EQ(lido, esperado);
}

TEST_P(NFSeBauhaus, SendQueryAndCancelWithTheAuthorizationKey) {
  // The blanks around Nfse are there to be lost: the file saved from this XML is expected with no
  // space between the tags.
  const std::string xml = "<NFSe><ComplNfse>  <Nfse><Numero>15</Numero></Nfse>  </ComplNfse></NFSe>";
  mock_->Cenario({{"POST /bauhaus/nfse", Json(R"({"DadosNfse":{"Numero":15,"Mensagem":"Nota gerada"}})")},
                  {"GET /bauhaus/nfse?NumeroRps=7", Json(NotaServidor("2", CompactarGZipBase64(xml)))},
                  {"GET /bauhaus/nfse?NumeroNfse=15", Json(NotaServidor("1"))}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  // The answer to a send names the number "Numero", whereas the query answers of NotaServidor name
  // it "NumeroNfse"; both have to end in NumeroNota.
  EXPECT_EQ(e.NumeroNota, "15");

  c_->ConsultarNFSePorRps("7", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(q.Sucesso) << Erros(q);
  // A GET has no message, so the query string is kept as the sent text. Series and type are passed
  // to the query but do not appear in it.
  EXPECT_EQ(q.ArquivoEnvio, "?NumeroRps=7");
  EXPECT_EQ(q.NumeroNota, "15");
  EXPECT_EQ(q.DescSituacao, "Cancelada");
  EXPECT_EQ((q.DataCanc), (dfe::EncodeDateTime(2024, 3, 6)));
  EXPECT_EQ(q.Link, "https://nota.invalid/v?a=1&b=2");
  // The answer is matched by RPS number to a note in the component's list, which is then marked
  // confirmed and given the NFS-e number.
  TNotaFiscal* nota = c_->NotasFiscais().FindByRps("7");
  ASSERT_NE(nota, nullptr);
  EXPECT_TRUE(nota->Confirmada);
  EXPECT_EQ(nota->NFSe().Numero, "15");
  // The packed XML, unpacked and cut at ComplNfse, as "<number><series>-nfse.xml".
  bool gravado = false;
  // The search goes through all subfolders, so the test does not depend on where the file is put.
  // The name "151" is number 15 followed by series 1.
  for (const auto& f : fs::recursive_directory_iterator(saida_))
    if (f.path().filename() == "151-nfse.xml") {
      EXPECT_EQ(Ler(f.path()).find("<ComplNfse><Nfse><Numero>15</Numero></Nfse></ComplNfse>") != std::string::npos,
                true);
      gravado = true;
    }
  EXPECT_TRUE(gravado);

  c_->ConsultarNFSePorNumero("15");
  const auto& qn = c_->WebService().ConsultaNFSe;
  ASSERT_TRUE(qn.Sucesso) << Erros(qn);
  EXPECT_EQ(qn.DescSituacao, "Normal");

  // Loading a new scenario replaces the routes but keeps the recorded requests, which is why the
  // total checked at the end includes the send and the two queries.
  mock_->Cenario({{"POST /bauhaus/nfse", Json(R"({"DadosNfse":{"Numero":15,"DataCancelamento":"2024-03-06"}})")}});
  TInfCancelamento canc;
  canc.NumeroNFSe = "15";
  canc.CodCancelamento = "1";
  canc.MotCancelamento = "Erro";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  ASSERT_TRUE(k.Sucesso) << Erros(k);
  EXPECT_EQ((k.DataCanc), (dfe::EncodeDateTime(2024, 3, 6)));
  // The same object serves the substitution; the one field added here becomes "Substituta" in the
  // body.
  canc.NumeroNFSeSubst = "16";
  c_->SubstituirNFSe(canc);
  const auto& s = c_->WebService().SubstituiNFSe;
  ASSERT_TRUE(s.Sucesso) << Erros(s);

  const auto p = mock_->Pedidos();
  // Send, two queries, cancellation and substitution: one request each, in this order, and the
  // indexes below depend on it. The substitution in particular is a single post, not a
  // cancellation followed by a send.
  ASSERT_EQ(p.size(), 5u);
  // Here both sides are parsed, so only the content counts; the order of the members is checked in
  // TheRequestFollowsTheLayout.
  EXPECT_EQ(json::parse(p[0]["body"].get<std::string>()), json::parse(kDadosNota));
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(p[i]["method"], "GET") << i;
    EXPECT_EQ(p[i]["body"], "") << i;
  }
  // The cancellation code "1" is not sent, only the reason. Number and municipal registration go
  // as JSON numbers, unlike the text "InscricaoMunicipal" in the request of the note.
  EXPECT_EQ(json::parse(p[3]["body"].get<std::string>()),
            json::parse(R"({"DadosNota":{"Numero":15,"Cancelamento":{"Motivo":"Erro"},"Prestador":{"InscricaoMunicipal":12345}}})"));
  EXPECT_EQ(json::parse(p[4]["body"].get<std::string>()),
            json::parse(R"({"DadosNota":{"Numero":15,"Substituta":16,"Cancelamento":{"Motivo":"Erro"},)"
                        R"("Prestador":{"InscricaoMunicipal":12345}}})"));
  for (const auto& x : p) EXPECT_EQ(x["headers"]["Authorization"], kWSChaveAutoriz);
}

// With the long-name setting the packed XML's file takes the long NFS-e
// name of the note's provider document; Bauhaus packs with a header, so a
// headerless stream is refused rather than guessed.
TEST_P(NFSeBauhaus, ThePackedXmlUnderTheLongNameAndARawStreamRefused) {
  const std::string xml = "<NFSe><ComplNfse><Nfse><Numero>15</Numero></Nfse></ComplNfse></NFSe>";
  c_->Configuracoes().Arquivos().NomeLongoNFSe = true;
  // The state gives the first two digits, "31", of the long file name expected below.
  c_->Configuracoes().WebServices().SetUF("MG");
  mock_->Cenario({{"GET /bauhaus/nfse?NumeroRps=7", Json(NotaServidor("1", CompactarGZipBase64(xml)))}});
  c_->ConsultarNFSePorRps("7", "1", "1");
  ASSERT_TRUE(c_->WebService().ConsultaNFSeporRps.Sucesso) << Erros(c_->WebService().ConsultaNFSeporRps);
  int arquivos = 0;
  // After "31" the name has "2403" for March 2024, the provider's CNPJ from the answer, and the
  // NFS-e number padded to fifteen digits. Files are counted, so a second copy elsewhere would
  // also fail the test.
  for (const auto& f : fs::recursive_directory_iterator(saida_))
    if (f.path().filename() == "31240311222333000181" "56" "000000000000015-nfse.xml") ++arquivos;
  EXPECT_EQ(arquivos, 1);
  // The same XML without the gzip header. The Base64 around it is valid, so the refusal comes from
  // the unpacking and not from the decoding.
  const std::string bruto = codec::Compress(xml, codec::Packing::RawDeflate);
  mock_->Cenario({{"GET /bauhaus/nfse?NumeroRps=7", Json(NotaServidor("1", crypto::Base64Encode(bruto)))}});
  c_->ConsultarNFSePorRps("7", "1", "1");
  EXPECT_FALSE(c_->WebService().ConsultaNFSeporRps.Sucesso);
}

// A number that is not a plain one is sent encoded in the address, so that
// it cannot change it; the message keeps it as given.
TEST_P(NFSeBauhaus, AQueryNumberIsEncodedInTheAddressOnly) {
  // "%26" is the encoded "&". Unencoded, "1&5" would end the NumeroNfse parameter at 1 and start
  // another one.
  mock_->Cenario({{"GET /bauhaus/nfse?NumeroNfse=1%265", Json(NotaServidor("1"))}});
  c_->ConsultarNFSePorNumero("1&5");
  const auto& q = c_->WebService().ConsultaNFSe;
  ASSERT_TRUE(q.Sucesso) << Erros(q);
  EXPECT_EQ(q.ArquivoEnvio, "?NumeroNfse=1&5");
  ASSERT_EQ(mock_->Pedidos().size(), 1u);
  EXPECT_EQ(mock_->Pedidos()[0]["path"], "/bauhaus/nfse?NumeroNfse=1%265");
}

TEST_P(NFSeBauhaus, TheVendorsAnswersAndTheChecks) {
  // The calls down to the count of requests are refused locally, each for one missing value. As
  // canc is filled step by step, the next check in the order is reached: number, then reason, then
  // the replaced number.
  c_->ConsultarNFSePorRps("", "1", "1");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "X102=Número do RPS/DPS não informado.;");
  c_->ConsultarNFSePorNumero("");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSe), "X108=Número da NFSe não informado.;");
  TInfCancelamento canc;
  canc.CodCancelamento = "1";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X108=Número da NFSe não informado.;");
  canc.NumeroNFSe = "15";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X110=Motivo do Cancelamento não informado.;");
  canc.MotCancelamento = "Erro";
  // Puts a note in the list before the substitution, so that the error left to report is the
  // missing replaced number.
  PreencherBauhaus(c_->NotasFiscais().New().NFSe(), "8");
  c_->SubstituirNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().SubstituiNFSe), "X135=Número da NFSe Substituta não informado.;");
  // No route is loaded yet, and none was needed: a refused call must not reach the server.
  EXPECT_EQ(mock_->Pedidos().size(), 0u);

  // erros is compared as a prefix, and an empty one means that the send must succeed. correcao is
  // compared only when it is filled.
  struct TCaso {
    const char* nome;
    json rota;
    std::string erros, correcao;
  };
  // In the error object the code is the middle part of "ERRO-422-X", and MessageDev follows
  // Message after a "\r". The correction joins Detail, DetailDev and then DetailError from last to
  // first: "d1", "d2", "b", "a". In the last case an extra quote before the closing brace makes
  // the JSON invalid, and the answer must still be accepted.
  const std::vector<TCaso> casos = {
      {"the vendor's error object",
       Json(R"({"Message":{"Code":"ERRO-422-X","Message":"Falhou ","MessageDev":"dev","Detail":"d1","DetailDev":"d2",)"
            R"("DetailError":["a","b"]}})"),
       "422=Falhou \rdev;", "d1\rd2\rb\ra"},
      {"the test environment", Json(R"({"DadosNfse":{"Numero":15,"Mensagem":"AMBIENTE DE TESTE"}})"),
       "X999=AMBIENTE DE TESTE;",
       "ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM PRODUÇÃO DO CNPJ DO EMISSOR"},
      {"plain text", Rota("Servico indisponivel", 503, "text/plain"), "X999=", ""},
      {"the vendor's stray quote", Json(R"({"DadosNfse":{"Numero":15,"Mensagem":"ok"}"})"), "", ""},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /bauhaus/nfse", k.rota}});
    const auto& e = Enviar(1);
    EXPECT_EQ(Erros(e).substr(0, k.erros.size()), k.erros) << k.nome;
    // For an empty erros the prefix check above passes with any text, so this line is the one that
    // proves the success.
    EXPECT_EQ(e.Sucesso, k.erros.empty()) << k.nome;
    if (e.Erros().Count() > 0 && !k.correcao.empty()) EXPECT_EQ(e.Erros()[0].Correcao, k.correcao) << k.nome;
    // The answer does hold number 15, but a note from the test environment must not leave a number
    // behind.
    if (k.erros.rfind("X999=AMB", 0) == 0) EXPECT_TRUE(e.NumeroNota.empty());
  }
  // Packed XML without ComplNfse: the note is loaded all the same.
  mock_->Cenario({{"GET /bauhaus/nfse?NumeroRps=7", Json(NotaServidor("1", CompactarGZipBase64("<NFSe/>")))}});
  // The situation text is normal and the JSON is complete; the error comes only from the packed
  // part, which has nothing to save. Number 15 is taken from the JSON around it.
  c_->ConsultarNFSePorRps("7", "1", "1");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "X203=Não foi retornado nenhuma NFSe.;");
  ASSERT_NE(c_->NotasFiscais().FindByRps("7"), nullptr);
  EXPECT_EQ(c_->NotasFiscais().FindByRps("7")->NFSe().Numero, "15");
  // A PDF query reads nothing.
  TInfConsultaNFSe pdf;
  pdf.NumeroIniNFSe = "15";
  pdf.tpRetorno = trPDF;
  mock_->Cenario({{"GET /bauhaus/nfse?NumeroNfse=15", Json(R"({"DadosNfse":{"NumeroNfse":15}})")}});
  c_->ConsultarNFSeGenerico(pdf);
  EXPECT_TRUE(c_->WebService().ConsultaNFSe.Sucesso);
  EXPECT_TRUE(c_->WebService().ConsultaNFSe.NumeroNota.empty());
}

TEST_P(NFSeBauhaus, TheIniFormReads) {
  // The item sections are numbered 001, 002 and 004. Decimals come both with a comma ("1,5") and
  // with a point ("13.00"), and both must be read.
  const std::string ini =
      "[IdentificacaoNFSe]\nTipoXML=RPS\n[Prestador]\nInscricaoMunicipal=123\n[Tomador]\nTipo=1\nCNPJCPF=123\n"
      "CEP=30130000\n[IdentificacaoRps]\nNumero=7\nDataEmissao=05/03/2024\n[Servico]\nItemListaServico=14.01\n"
      "[Itens001]\nDescricao=Um;dois\nQuantidade=2\nValorUnitario=1,5\n[Itens002]\nDescricao=Tres\n"
      "ValorUnitario=10\n[Itens004]\nDescricao=Nunca\n[Valores]\nValorServicos=13.00\nValorPis=1\n";
  TNFSe n;
  ASSERT_TRUE(c_->Provider()->LerIni(ini, n));
  EXPECT_EQ(n.tpXML, txmlRPS);
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "123");
  EXPECT_EQ(n.Tomador.Endereco.CEP, "30130000");
  // Without DataEmissaoRps the issue's date fills both.
  EXPECT_EQ((n.DataEmissaoRps), (dfe::EncodeDateTime(2024, 3, 5)));
  EXPECT_EQ((n.DataEmissao), (dfe::EncodeDateTime(2024, 3, 5)));
  // Reading stops at the first gap: with no Itens003, the item "Nunca" in Itens004 is not reached.
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(n.Servico.ItemServico[0].Descricao, "Um\r\ndois");
  // The item's total is derived, 2 x 1.5 = 3.
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].ValorTotal, 3);
  // Also derived: 13 for the services less 1 of PIS.
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 12);
}

// The RPS's section by the keys it has: its own date (or the issue's) into
// both dates, an NFS-e's issue date after it, the nature "0" when not given
// (an NFS-e's too), the period kept when an NFS-e gives none.
TEST_P(NFSeBauhaus, TheIniRpsSectionReadsByTheKeysItHas) {
  struct TCaso {
    const char* nome;
    const char* tipo;
    const char* chaves;
    dfe::TDateTime rps, emissao, competencia;
    TnfseNaturezaOperacao natureza;
  };
  const dfe::TDateTime d4 = dfe::EncodeDateTime(2024, 3, 4), d5 = dfe::EncodeDateTime(2024, 3, 5),
                       d6 = dfe::EncodeDateTime(2024, 3, 6), antes = dfe::EncodeDateTime(2020, 2, 1);
  // In the first case both dates are given and the RPS's own, the 4th, fills both fields. In the
  // third, an NFS-e, the 6th then overrides the issue date only. In the last no issue date is
  // given, so the RPS date stands for it.
  const std::vector<TCaso> casos = {
      {"an RPS with its own date", "RPS", "DataEmissaoRps=04/03/2024\nDataEmissao=05/03/2024\n", d4, d4, antes, no0},
      {"an RPS with the issue's date and a nature", "RPS", "DataEmissao=05/03/2024\nNaturezaOperacao=2\n", d5, d5,
       antes, no2},
      {"an NFS-e without a period", "NFSE", "DataEmissaoRps=04/03/2024\nDataEmissao=06/03/2024\n", d4, d6, antes, no0},
      {"an NFS-e with a period and a nature", "NFSE",
       "DataEmissaoRps=04/03/2024\nCompetencia=01/03/2024\nNaturezaOperacao=3\n", d4, d4,
       dfe::EncodeDateTime(2024, 3, 1), no3},
  };
  for (const TCaso& k : casos) {
    TNFSe n;
    // Both fields get a value before the reading, because the reader treats them differently when
    // the key is missing: the period must keep this one, while no9 must be replaced by no0.
    n.Competencia = antes;
    n.NaturezaOperacao = no9;
    ASSERT_TRUE(c_->Provider()->LerIni(std::string("[IdentificacaoNFSe]\nTipoXML=") + k.tipo +
                                           "\n[IdentificacaoRps]\nNumero=7\n" + k.chaves,
                                       n))
        << k.nome;
    EXPECT_EQ(n.IdentificacaoRps.Numero, "7") << k.nome;
    EXPECT_EQ((n.DataEmissaoRps), (k.rps)) << k.nome;
    EXPECT_EQ((n.DataEmissao), (k.emissao)) << k.nome;
    EXPECT_EQ((n.Competencia), (k.competencia)) << k.nome;
    EXPECT_EQ(n.NaturezaOperacao, k.natureza) << k.nome;
  }
}

// The name function gives the test its suffix; GoogleTest accepts only letters, digits and
// underscores there, so nome must keep to them.
INSTANTIATE_TEST_SUITE_P(Bauhaus, NFSeBauhaus, ::testing::Values(TClasseBauhaus{"Bauhaus", "Bauhaus", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
