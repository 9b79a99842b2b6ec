// Keep against the loopback double: the RPS document by hand from the
// layout, its reader, the token and its lifetime on the program's clock,
// the taker's registration before the issue, the cancellation by key, and
// the vendor's error answers. The token call, send and cancellation leave
// test-output/nfse-providers/keep/.
#include <gtest/gtest.h>

#include <chrono>

#include "dfe/text/fiscal_text.h"
#include "nfse/providers/keep.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/base/clock.h"
#include "platform/base/testing/reference_data.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// One parameter of the suite. The instantiation at the end supplies a single set and uses nome as
// the test name's suffix, so nome must stay unique and hold just letters, digits and underscores,
// as GoogleTest requires of parameter names.
struct TClasseKeep {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// Listed in Segredos(), which the file search looks for as plain text, so the value must be
// unusual enough not to turn up in an output file by chance.
constexpr const char* kToken = "qv-Token-k33p";

// The base note every case starts from. Some inputs carry punctuation on purpose: the CEP
// "01310-100" becomes "01310100", and "(11)" with "3333-4444" becomes "1133334444", while the CNPJ
// keeps its dots. Competencia and DataEmissaoRps stay unset, so "competencia" and "rps_emissao"
// have to come from DataEmissao. The amounts agree with each other: 5% of 1500 is 75. Any change
// here must be repeated in kDocumento.
void PreencherKeep(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5, 10, 20, 30);
  n.Prestador.Endereco.CodigoMunicipio = "3106200";
  n.Servico.ItemListaServico = "14.01";
  n.Servico.Discriminacao = "Conserto";
  auto& v = n.Servico.Valores;
  v.ValorServicos = 1500;
  v.BaseCalculo = 1500;
  v.Aliquota = 5;
  v.ValorIss = 75;
  v.ValorPis = 9.75;
  auto& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "99.888.777/0001-61";
  t.RazaoSocial = "Cliente";
  t.Endereco.Endereco = "Rua A";
  t.Endereco.Numero = "10";
  t.Endereco.CEP = "01310-100";
  t.Endereco.CodigoMunicipio = "3550308";
  t.Endereco.CodigoPais = 1058;
  t.Contato.DDD = "(11)";
  t.Contato.Telefone = "3333-4444";
}

// The document of PreencherKeep("7"), by hand.
const json kDocumento = json::parse(R"({"tomador":{"razao_social":"Cliente","cpf_cnpj":"99.888.777/0001-61",
  "contato":"1133334444","cep":"01310100","endereco":"Rua A","numero":"10","pais":"Brasil","cidade":3550308},
  "dps":{"documento_tomador":"99.888.777/0001-61","competencia":"2024-03","dps_emitente":1,
  "item_servico_nacional":"1401","cidade":3106200,"cidade_gerador":3106200,"cidade_incidencia":3106200,
  "trib_issqn":1,"tipo_retencao":1,"valor_servico":1500.0,"base_calculo":1500.0,"valor_iss":75.0,"aliquota":5.0,
  "valor_pis":9.75,"rps_tipo":1,"rps_numero":"7","rps_serie":"A","rps_emissao":"2024-03-05 10:20:30",
  "descricao_servicos":"Conserto"}})");

// The answer to an issue, with status placed inside quotes because the layout carries it as text.
// Its "emissao" is 10:21:00, thirty seconds after the note's 10:20:30, so a test can tell whether
// a date came from the server or from the RPS.
std::string NfseServidor(const std::string& status = "1") {
  return R"({"codigo":200,"nfse":{"numero":"900","codigo_verificacao":"CV77","chave":"31062002211222333000181000000000090024031234567890","dps_chave":"DPS7","emissao":"2024-03-05 10:21:00","status":")" +
         status + R"("}})";
}

// Binds the shared fixture to this provider: the path below the double's address, the note to fill
// in and the texts that must not reach a file. The helpers build scripted answers and read back
// what the double received.
class NFSeKeep : public NFSeOwn<TClasseKeep> {
 protected:
  std::string Caminho() const override { return "/keep/"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherKeep(n, rps); }
  // The second entry has a backslash before its quote, the way JSON text escapes one. A plain text
  // search for an unescaped value would pass over a copy written in that form.
  std::vector<std::string> Segredos() const override {
    return {kWSSenha, "qv-S3nha&<\\\"x", kWSChaveAcesso, kToken};
  }
  // The status here is the HTTP status. It is separate from the "codigo" inside the body, and the
  // refusals below that use this helper leave it at 200 and refuse through the body alone.
  json Json(const std::string& corpo, int status = 200) const { return Rota(corpo, status, "application/json"); }
  // Writes "expires_in" as a bare number. The lifetime test builds its own body because it also
  // needs the member quoted, not numeric or left out.
  std::string Token(int expira = 3600) {
    return R"({"codigo":200,"token":")" + std::string(kToken) + R"(","expires_in":)" + std::to_string(expira) + "}";
  }
  // Parses the document so that comparisons ignore spacing and member order. It hides the base
  // method of the same name, so a test that needs the exact text has to call
  // NFSeOwn<TClasseKeep>::Documento by its qualified name.
  json Documento(TNFSe& n) { return json::parse(NFSeOwn<TClasseKeep>::Documento(n)); }
  // Gives the requests as "METHOD path" in the order they arrived. A test interested in one step
  // notes the number of requests beforehand and drops that many from the front.
  std::vector<json> Caminhos() const {
    std::vector<json> p;
    for (const json& x : mock_->Pedidos()) p.push_back(x["method"].get<std::string>() + " " + x["path"].get<std::string>());
    return p;
  }
};

TEST_P(NFSeKeep, TheDocumentFollowsTheLayout) {
  TNFSe n;
  PreencherKeep(n, "7");
  EXPECT_EQ(Documento(n), kDocumento);
  // The document must be a single line. This needs the text itself, since parsing would hide a
  // line break between members.
  EXPECT_EQ(NFSeOwn<TClasseKeep>::Documento(n).find('\n'), std::string::npos);
  struct TCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    json tomador, dps;  // members that must be there with these values
    // Members that must be absent altogether. The check is on the member's presence, so writing
    // one as null or as an empty text fails as well.
    std::vector<std::string> semTomador, semDps;
  };
  // Each case states just what its adjustment changes. In the NIF case the CNPJ is still filled
  // in, yet the NIF wins; the taker keeps its blanks, " N123 ", while "documento_tomador" gets
  // "N123". In the long phone case "11" and twenty digits make 22, cut to the first 20:
  // "11123456789012345678".
  const std::vector<TCaso> casos = {
      {"a foreign taker",
       [](TNFSe& x) {
         // The base note's municipality 3550308 is left in place, so "cidade" must disappear
         // because of the country code and not because the field is empty. The city and state then
         // travel as "exterior_cidade" and "exterior_provincia".
         x.Tomador.Endereco.CodigoPais = 249;
         x.Tomador.Endereco.xPais = "Estados Unidos";
         x.Tomador.Endereco.xMunicipio = "Miami";
         x.Tomador.Endereco.UF = "FL";
       },
       {{"pais", "Estados Unidos"}, {"exterior_cidade", "Miami"}, {"exterior_provincia", "FL"}}, {}, {"cidade"}, {}},
      {"a NIF", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.Nif = " N123 "; }, {{"nif", " N123 "}},
       {{"documento_tomador", "N123"}}, {"cpf_cnpj", "nao_nif"}, {}},
      {"no document",
       [](TNFSe& x) {
         // Both documents have to be empty for the reason code to be written: in the NIF case
         // above "nao_nif" is absent. tnnNaoExigencia goes out as 2.
         x.Tomador.IdentificacaoTomador.CpfCnpj.clear();
         x.Tomador.IdentificacaoTomador.cNaoNIF = tnnNaoExigencia;
       },
       {{"nao_nif", 2}}, {}, {"cpf_cnpj", "nif"}, {}},
      {"a long phone", [](TNFSe& x) { x.Tomador.Contato.Telefone = "1234-5678-9012-3456-7890"; },
       {{"contato", "11123456789012345678"}}, {}, {}, {}},
      {"a competence and an RPS date",
       [](TNFSe& x) {
         // DataEmissao stays in March, so the February values show that these two fields take
         // precedence over it. The competence keeps just year and month: 2024-02-01 gives
         // "2024-02".
         x.Competencia = dfe::EncodeDateTime(2024, 2, 1);
         x.DataEmissaoRps = dfe::EncodeDateTime(2024, 2, 28, 8, 0, 0);
       },
       {}, {{"competencia", "2024-02"}, {"rps_emissao", "2024-02-28 08:00:00"}}, {}, {}},
      {"the service's municipality and the incidence",
       [](TNFSe& x) {
         // The service's municipality feeds both "cidade" and "cidade_gerador", while the
         // incidence has its own source. Three different codes are in play, with the provider's
         // 3106200 still set, so a mix-up between them shows.
         x.Servico.CodigoMunicipio = "3550308";
         x.Servico.MunicipioIncidencia = 3304557;
       },
       {}, {{"cidade", 3550308}, {"cidade_gerador", 3550308}, {"cidade_incidencia", 3304557}}, {}, {}},
      {"a process without a suspension kind", [](TNFSe& x) { x.Servico.Valores.tribMun.nProcesso = "P1"; }, {},
       {{"exig_susp_numero_processo", "P1"}}, {}, {"exig_susp_tipo", "tipo_imunidade"}},
      {"a suspension and an immunity",
       [](TNFSe& x) {
         // With tiImunidade the kind is written even when it is timNenhum, as 0. In the case
         // before, without immunity, the member is absent, so a zero must not be treated as
         // nothing to write.
         auto& t = x.Servico.Valores.tribMun;
         t.nProcesso = "P1";
         t.tpSusp = tsProcessoAdm;
         t.tribISSQN = tiImunidade;
         t.tpImunidade = timNenhum;
       },
       {}, {{"exig_susp_tipo", 2}, {"trib_issqn", 2}, {"tipo_imunidade", 0}}, {}, {}},
      {"a benefit", [](TNFSe& x) { x.Servico.Valores.tribMun.tpBM = tbIsencao; }, {}, {{"bm_tipo", 1}}, {},
       {"bm_valor", "bm_numero"}},
      {"an event at a foreign place",
       [](TNFSe& x) {
         // The country code 249 sends the postal code to "servico_cep_exterior" with its letter
         // and hyphen intact, and "servico_cep" must not appear beside it. The unset end date
         // leaves "evento_data_fim" out instead of writing a zero date.
         auto& e = x.Servico.Evento;
         e.xNome = "Feira";
         e.dtIni = dfe::EncodeDateTime(2024, 3, 1);
         e.Endereco.CodigoPais = 249;
         e.Endereco.CEP = "33101-A";
         e.Endereco.Endereco = "Ocean Dr";
       },
       {},
       {{"evento_nome", "Feira"}, {"evento_data_inicio", "2024-03-01"}, {"servico_cep_exterior", "33101-A"},
        {"servico_logradouro", "Ocean Dr"}},
       {}, {"evento_data_fim", "servico_cep"}},
      {"a works place by its CIB",
       [](TNFSe& x) {
         // No country is set here and the place counts as domestic: "30.130-000" is reduced to its
         // digits, unlike the foreign code above. A works place known by its CIB alone carries no
         // "obra_codigo".
         auto& o = x.ConstrucaoCivil;
         o.Cib = "CIB9";
         o.Endereco.Endereco = "Rua Obra";
         o.Endereco.CEP = "30.130-000";
       },
       {}, {{"obra_cib", "CIB9"}, {"servico_cep", "30130000"}, {"servico_logradouro", "Rua Obra"}}, {},
       {"obra_codigo"}},
      {"complementary information", [](TNFSe& x) { x.OutrasInformacoes = "Obs"; }, {},
       {{"informacoes_complementares", "Obs"}}, {}, {}},
      {"a deduction",
       [](TNFSe& x) {
         // The expected array is compared whole, so an extra member in the deduction, such as an
         // empty date or supplier document, would fail the case. The NF-e key goes out under the
         // shared name "nota_chave".
         auto& d = x.Servico.Valores.DocDeducao.New();
         d.chNFe = "NFE1";
         d.vDeducaoReducao = 10;
         d.vDedutivelRedutivel = 20;
       },
       {},
       {{"deducoes", json::array({{{"tipo_documento", 1}, {"nota_chave", "NFE1"}, {"valor_deducao", 10.0},
                                   {"valor_dedutivel", 20.0}}})}},
       {}, {}},
  };
  for (const auto& k : casos) {
    // A fresh note for each case, since the adjustments change it in place and would otherwise add
    // up.
    TNFSe x;
    PreencherKeep(x, "7");
    k.ajuste(x);
    const json d = Documento(x);
    for (const auto& [chave, valor] : k.tomador.items()) EXPECT_EQ(d["tomador"][chave], valor) << k.nome << ": " << chave;
    for (const auto& [chave, valor] : k.dps.items()) EXPECT_EQ(d["dps"][chave], valor) << k.nome << ": " << chave;
    for (const auto& s : k.semTomador) EXPECT_FALSE(d["tomador"].contains(s)) << k.nome << ": " << s;
    for (const auto& s : k.semDps) EXPECT_FALSE(d["dps"].contains(s)) << k.nome << ": " << s;
  }
  // The members keep the table's order: "deducoes" closes the service.
  TNFSe x;
  PreencherKeep(x, "7");
  // An empty deduction is enough to make the writer produce the list, which the order check below
  // needs as the last member.
  x.Servico.Valores.DocDeducao.New();
  // The plain json type sorts its keys by name, which would hide the written order; ordered_json
  // keeps the order of the text.
  const auto ordem = nlohmann::ordered_json::parse(NFSeOwn<TClasseKeep>::Documento(x));
  EXPECT_EQ(ordem.begin().key(), "tomador");
  EXPECT_EQ(ordem["dps"].begin().key(), "documento_tomador");
  std::string ultimo;
  for (const auto& i : ordem["dps"].items()) ultimo = i.key();
  EXPECT_EQ(ultimo, "deducoes");
}

TEST_P(NFSeKeep, TheDocumentAndTheStoredNoteRead) {
  TNFSe n;
  PreencherKeep(n, "7");
  // Retention and an unconditional discount are added so that the sums the reader works out differ
  // from the plain service amount.
  n.Servico.Valores.tribMun.tpRetISSQN = trRetidoPeloTomador;
  n.Servico.Valores.DescontoIncondicionado = 15;
  n.Competencia = dfe::EncodeDateTime(2024, 2, 1);
  TNFSe r;
  // Starts as the opposite of the expected kind, so txmlRPS below proves that the reader set it.
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(NFSeOwn<TClasseKeep>::Documento(n), r, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(r.IdentificacaoRps.Numero, "7");
  EXPECT_EQ((r.DataEmissaoRps), (dfe::EncodeDateTime(2024, 3, 5, 10, 20, 30)));
  EXPECT_EQ((r.Competencia), (dfe::EncodeDateTime(2024, 2, 1)));
  EXPECT_EQ(r.Tomador.Endereco.CodigoMunicipio, "3550308");
  // None of the values checked below was set on the source note. The withheld ISS is the ISS of
  // 75, because the taker retains it, and PIS is the one federal amount, 9.75. The net is 1500 -
  // 9.75 - 75 - 15 = 1400.25, and the note's total takes off just the discount: 1500 - 15 = 1485.
  const auto& v = r.Servico.Valores;
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_DOUBLE_EQ(v.ValorIssRetido, 75);
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 9.75);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 1500 - 9.75 - 75 - 15);
  EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 1485);

  // A stored note: the RPS document with the answer's "nfse".
  for (const auto& [status, situacao] : {std::pair{"2", snCancelado}, std::pair{"1", snNormal}}) {
    // The same document that read as txmlRPS becomes txmlNFSe once it has an "nfse" member; that
    // member decides the kind.
    json d = kDocumento;
    d["nfse"] = json::parse(NfseServidor(status))["nfse"];
    TNFSe s;
    // An XML declaration in front of the JSON must be accepted and skipped.
    ASSERT_TRUE(c_->Provider()->LerXML("<?xml version=\"1.0\"?>" + d.dump(), s, tipo, tratado));
    EXPECT_EQ(tipo, txmlNFSe);
    EXPECT_EQ(s.Numero, "900");
    EXPECT_EQ(s.CodigoVerificacao, "CV77");
    // The server's date replaces the RPS date as the note's emission date: 10:21:00, not 10:20:30.
    EXPECT_EQ((s.DataEmissao), (dfe::EncodeDateTime(2024, 3, 5, 10, 21, 0)));
    EXPECT_EQ(s.SituacaoNfse, situacao) << status;
  }
  TNFSe e;
  // Unreadable input is reported by an exception, not by a false result, so a caller has to be
  // ready to catch it. Both an empty text and a JSON cut off midway behave this way.
  EXPECT_THROW(c_->Provider()->LerXML("", e, tipo, tratado), std::exception);
  EXPECT_THROW(c_->Provider()->LerXML("{\"tomador\":", e, tipo, tratado), std::exception);
}

// The codes and dates of the document read back what the writer wrote; a
// code whose member is missing leaves the note's code as it was.
TEST_P(NFSeKeep, TheCodesAndDatesReadBackAndAMissingCodeStays) {
  TNFSe n;
  PreencherKeep(n, "7");
  n.tpEmit = teTomador;
  // The CNPJ has to go, because a taker with a document is written without "nao_nif" and the code
  // would have nothing to read back from.
  n.Tomador.IdentificacaoTomador.CpfCnpj.clear();
  n.Tomador.IdentificacaoTomador.cNaoNIF = tnnNaoExigencia;
  auto& t = n.Servico.Valores.tribMun;
  t.tribISSQN = tiImunidade;
  t.tpImunidade = timTemplos;
  t.nProcesso = "P1";
  t.tpSusp = tsProcessoAdm;
  t.tpRetISSQN = trRetidoPeloIntermediario;
  t.tpBM = tbReducaoBCvalor;
  n.DataEmissaoRps = dfe::EncodeDateTime(2024, 2, 28, 8, 0, 0);
  n.Servico.Evento.xNome = "Feira";
  // Start and end fall on different days, so reading one into the other would be noticed.
  n.Servico.Evento.dtIni = dfe::EncodeDateTime(2024, 5, 1);
  n.Servico.Evento.dtFim = dfe::EncodeDateTime(2024, 5, 3);
  TNFSe r;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(NFSeOwn<TClasseKeep>::Documento(n), r, tipo, tratado));
  EXPECT_EQ(r.tpEmit, teTomador);
  EXPECT_EQ(r.Tomador.IdentificacaoTomador.cNaoNIF, tnnNaoExigencia);
  const auto& l = r.Servico.Valores.tribMun;
  EXPECT_EQ(l.tribISSQN, tiImunidade);
  EXPECT_EQ(l.tpImunidade, timTemplos);
  EXPECT_EQ(l.tpSusp, tsProcessoAdm);
  EXPECT_EQ(l.tpRetISSQN, trRetidoPeloIntermediario);
  EXPECT_EQ(l.tpBM, tbReducaoBCvalor);
  EXPECT_EQ((r.DataEmissaoRps), (n.DataEmissaoRps));
  EXPECT_EQ((r.Servico.Evento.dtIni), (n.Servico.Evento.dtIni));
  EXPECT_EQ((r.Servico.Evento.dtFim), (n.Servico.Evento.dtFim));

  // Without the members the codes stay; the dates are read as empty.
  TNFSe s = r;
  // The target is a copy of the note just read, so its codes are already set. That makes the
  // difference visible: a missing code member leaves the old value, while a missing date member
  // resets the date to zero. A caller that reuses a note for another document therefore keeps
  // codes from the former one.
  ASSERT_TRUE(c_->Provider()->LerXML(R"({"tomador":{"razao_social":"C"},"dps":{"rps_numero":"8"}})", s, tipo, tratado));
  EXPECT_EQ(s.tpEmit, teTomador);
  EXPECT_EQ(s.Tomador.IdentificacaoTomador.cNaoNIF, tnnNaoExigencia);
  EXPECT_EQ(s.Servico.Valores.tribMun.tpImunidade, timTemplos);
  EXPECT_EQ(s.Servico.Valores.tribMun.tpBM, tbReducaoBCvalor);
  EXPECT_EQ((s.DataEmissaoRps), (TDateTime{}));
}

// The server's dates read only in the form "yyyy-mm-dd hh:nn:ss"; any
// other text gives the zero date, in the stored note and the issue answer.
TEST_P(NFSeKeep, TheServersDatesReadOnlyInTheirOwnForm) {
  // The single valid text and this value must agree. The other texts each break the form in one
  // way: no time, a "T" separator, slashes, day first, a zone suffix, month 13, or nothing at all.
  const TDateTime hora = dfe::EncodeDateTime(2024, 3, 5, 10, 21, 0);
  const std::pair<const char*, TDateTime> casos[] = {
      {"2024-03-05 10:21:00", hora}, {"2024-03-05", {}},          {"2024-03-05T10:21:00", {}},
      {"2024/03/05 10:21:00", {}},   {"05/03/2024 10:21:00", {}}, {"2024-03-05 10:21:00-03:00", {}},
      {"2024-13-05 10:21:00", {}},   {"", {}},
  };
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  for (const auto& [textoData, esperada] : casos) {
    json d = kDocumento;
    // The same text goes into the RPS date and the server's date, so a single read covers both
    // fields.
    d["dps"]["rps_emissao"] = textoData;
    d["nfse"] = json::parse(NfseServidor())["nfse"];
    d["nfse"]["emissao"] = textoData;
    TNFSe s;
    ASSERT_TRUE(c_->Provider()->LerXML(d.dump(), s, tipo, tratado)) << textoData;
    EXPECT_EQ((s.DataEmissao), (esperada)) << textoData;
    EXPECT_EQ((s.DataEmissaoRps), (esperada)) << textoData;

    // Second half of each turn: the same text arrives in the answer to an issue, a separate path
    // from reading a stored note.
    json nfse = json::parse(NfseServidor());
    nfse["nfse"]["emissao"] = textoData;
    mock_->Cenario({{"POST /keep/auth/token", Json(Token())},
                    {"POST /keep/tomadores", Json(R"({"codigo":200})")},
                    {"POST /keep/nfse", Json(nfse.dump())}});
    const auto& e = Enviar(1);
    // A date that cannot be read does not fail the issue. The note was issued, and just its date
    // stays zero.
    ASSERT_TRUE(e.Sucesso) << Erros(e);
    EXPECT_EQ((e.Data), (esperada)) << textoData;
  }
}

// Feeds the reader a document written by hand instead of one from the writer, so an error made
// alike on both sides cannot cancel out. Two values come in a form the writer does not use in
// kDocumento: "cidade" as quoted text, and "trib_aliquota" with a decimal comma, "2,5" read as
// 2.5. "informacoes_complementares" fills two fields, the service's complementary text and
// OutrasInformacoes.
TEST_P(NFSeKeep, EveryTextAndAmountOfTheDocumentIsRead) {
  const std::string doc = R"({"tomador":{"razao_social":"Cliente SA","fantasia":"Cli","cpf_cnpj":"12345678909",
    "nif":"N1","ie":"ISENTO","im":"55","caepf":"C1","email":"c@k.test","contato":"1133334444","cep":"01310100",
    "endereco":"Rua A","numero":"10","bairro":"Centro","complemento":"sala 1","pais":"Brasil"},
    "dps":{"documento_intermediario":"11222333000181","item_servico_nacional":"1401","item_servico_municipal":"M1",
    "nbs":"123456789","cidade":"3106200","rps_numero":"7","rps_serie":"A","descricao_servicos":"Conserto",
    "documento_tecnico":"DT","informacoes_complementares":"Obs","obra_codigo":"OB1","obra_cib":"CIB1",
    "evento_nome":"Feira","evento_id":"EV1","exig_susp_numero_processo":"P1","bm_numero":"BM1",
    "trib_aliquota":"2,5","bm_valor":10,"bm_percentual":20,"valor_servico":1500,"valor_deducoes":50,
    "base_calculo":1450,"valor_iss":72.5,"aliquota":5,"valor_inss":11,"valor_irrf":15,"valor_csll":10,
    "valor_cofins":30,"valor_pis":6.5,"outras_retencoes":1,"desconto_condicionado":2,
    "desconto_incondicionado":3}})";
  TNFSe r;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(doc, r, tipo, tratado));
  const auto& t = r.Tomador;
  const auto& i = t.IdentificacaoTomador;
  for (const auto& [lido, esperado] : std::initializer_list<std::pair<std::string, std::string>>{
           {t.RazaoSocial, "Cliente SA"}, {t.NomeFantasia, "Cli"}, {i.CpfCnpj, "12345678909"}, {i.Nif, "N1"},
           {i.InscricaoEstadual, "ISENTO"}, {i.InscricaoMunicipal, "55"}, {i.CAEPF, "C1"},
           {t.Contato.Email, "c@k.test"}, {t.Contato.Telefone, "1133334444"}, {t.Endereco.CEP, "01310100"},
           {t.Endereco.Endereco, "Rua A"}, {t.Endereco.Numero, "10"}, {t.Endereco.Bairro, "Centro"},
           {t.Endereco.Complemento, "sala 1"}, {t.Endereco.xPais, "Brasil"},
           {r.Intermediario.Identificacao.CpfCnpj, "11222333000181"}, {r.Servico.ItemListaServico, "1401"},
           {r.Servico.CodigoTributacaoMunicipio, "M1"}, {r.Servico.CodigoNBS, "123456789"},
           {r.Servico.CodigoMunicipio, "3106200"}, {r.IdentificacaoRps.Numero, "7"}, {r.IdentificacaoRps.Serie, "A"},
           {r.Servico.Discriminacao, "Conserto"}, {r.Servico.infoCompl.idDocTec, "DT"},
           {r.Servico.infoCompl.xInfComp, "Obs"}, {r.OutrasInformacoes, "Obs"}, {r.ConstrucaoCivil.CodigoObra, "OB1"},
           {r.ConstrucaoCivil.Cib, "CIB1"}, {r.Servico.Evento.xNome, "Feira"}, {r.Servico.Evento.idAtvEvt, "EV1"},
           {r.Servico.Valores.tribMun.nProcesso, "P1"}, {r.Servico.Valores.tribMun.nBM, "BM1"}})
    EXPECT_EQ(lido, esperado);
  // The amounts differ from one another, so a value read into the wrong field is caught.
  const auto& v = r.Servico.Valores;
  for (const auto& [lido, esperado] : std::initializer_list<std::pair<double, double>>{
           {v.tribMun.pAliq, 2.5}, {v.tribMun.vRedBCBM, 10}, {v.tribMun.pRedBCBM, 20}, {v.ValorServicos, 1500},
           {v.ValorDeducoes, 50}, {v.BaseCalculo, 1450}, {v.ValorIss, 72.5}, {v.Aliquota, 5}, {v.ValorInss, 11},
           {v.ValorIr, 15}, {v.ValorCsll, 10}, {v.ValorCofins, 30}, {v.ValorPis, 6.5}, {v.OutrasRetencoes, 1},
           {v.DescontoCondicionado, 2}, {v.DescontoIncondicionado, 3}})
    EXPECT_DOUBLE_EQ(lido, esperado);
  // The national service code comes with its description from the service
  // table, which this reader never loads on its own.
  if (::quinvo::reference_data::Present("servicos-lc116.tsv"))
    EXPECT_EQ(r.Servico.xItemListaServico.rfind("Lubrificação, limpeza, lustração", 0), 0u) << r.Servico.xItemListaServico;
}

// Each deduction of the document is read into a deduction of its own; the
// note key reads as the NFS-e key whichever key it was written from.
TEST_P(NFSeKeep, TheDeductionsReadBackOneByOne) {
  TNFSe n;
  PreencherKeep(n, "7");
  // The first pass gives a deduction with both keys, a supplier and a date; the second leaves out
  // the NFS-e key, the supplier and the date. Reading them side by side shows that nothing from
  // the first leaks into the second.
  for (const char* chave : {"CHNFSE", ""}) {
    TDocDeducaoCollectionItem& d = n.Servico.Valores.DocDeducao.New();
    d.fornec.Identificacao.CpfCnpj = *chave ? "11222333000181" : "";
    d.tpDedRed = *chave ? drMateriais : drOutrasDeducoes;
    d.chNFSe = chave;
    // Set in both passes. With both keys present the NFS-e key is the one written, so "CHNFE"
    // comes back just from the second deduction.
    d.chNFe = "CHNFE";
    d.vDeducaoReducao = *chave ? 100 : 0;
    d.vDedutivelRedutivel = 250.5;
    if (*chave) d.dtEmiDoc = dfe::EncodeDateTime(2024, 1, 31);
  }
  TNFSe r;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(NFSeOwn<TClasseKeep>::Documento(n), r, tipo, tratado));
  const auto& l = r.Servico.Valores.DocDeducao;
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l[0].fornec.Identificacao.CpfCnpj, "11222333000181");
  EXPECT_EQ(l[0].tpDedRed, drMateriais);
  EXPECT_EQ(l[0].chNFSe, "CHNFSE");
  EXPECT_DOUBLE_EQ(l[0].vDeducaoReducao, 100);
  EXPECT_DOUBLE_EQ(l[0].vDedutivelRedutivel, 250.5);
  EXPECT_EQ((l[0].dtEmiDoc), (dfe::EncodeDateTime(2024, 1, 31)));
  EXPECT_EQ(l[1].fornec.Identificacao.CpfCnpj, "");
  EXPECT_EQ(l[1].tpDedRed, drOutrasDeducoes);
  // The document has a single member for the key and does not say which kind it held. The NF-e key
  // therefore comes back in chNFSe and chNFe stays empty, so a written and reread note is not
  // identical to its source.
  EXPECT_EQ(l[1].chNFSe, "CHNFE");
  EXPECT_EQ(l[1].chNFe, "");
  EXPECT_DOUBLE_EQ(l[1].vDeducaoReducao, 0);
  EXPECT_DOUBLE_EQ(l[1].vDedutivelRedutivel, 250.5);
  EXPECT_EQ((l[1].dtEmiDoc), (TDateTime{}));
}

TEST_P(NFSeKeep, SendQueryAndCancelWithTheBearerToken) {
  // The cancellation route has "%2F" because the key used below contains a slash. It must be
  // escaped to remain one path segment; sent raw, it would split the path and miss this route.
  mock_->Cenario({{"POST /keep/auth/token", Json(Token())},
                  {"POST /keep/tomadores", Json(R"({"codigo":200,"mensagem":"ok"})")},
                  {"POST /keep/nfse", Json(NfseServidor())},
                  {"POST /keep/nfse/3106%2F200/cancelar",
                   Json(R"({"codigo":200,"mensagem":"Cancelada com sucesso","nfse":{"numero":"900","status":"2"}})")}});
  // The issue fetches the token first.
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(c_->WebService().GerarToken.Token, kToken);
  EXPECT_EQ(e.NumeroNota, "900");
  EXPECT_EQ(e.CodigoVerificacao, "CV77");
  EXPECT_EQ(e.Protocolo, "DPS7");
  EXPECT_EQ(e.DescSituacao, "Emitida");
  // The answer's "chave" serves as both the national key and the note's id, while "dps_chave"
  // gives the protocol.
  EXPECT_EQ(e.ChaveNotaNacional, e.idNota);
  TNotaFiscal& nota = c_->NotasFiscais().Items(0);
  EXPECT_EQ(nota.NFSe().Numero, "900");
  EXPECT_TRUE(nota.Confirmada);
  // What is kept for the note is the RPS document joined with the answer's "nfse", the same shape
  // the reading test above recognizes as an issued note.
  const json guardado = json::parse(nota.XmlNfseBruto());
  EXPECT_EQ(guardado["tomador"], kDocumento["tomador"]);
  EXPECT_EQ(guardado["nfse"]["numero"], "900");

  TInfCancelamento canc;
  canc.ChaveNFSe = "3106/200";
  canc.NumeroNFSe = "900";
  // A code that is not a number is sent as reason 9, and the 300-character text is cut to 255.
  // Both are checked on the request body further down.
  canc.CodCancelamento = "abc";
  canc.MotCancelamento = std::string(300, 'm');
  c_->CancelarNFSe(canc);
  auto& k = c_->WebService().CancelaNFSe;
  ASSERT_TRUE(k.Sucesso) << Erros(k);
  EXPECT_TRUE(k.SucessoCanc);
  EXPECT_EQ(k.RetCancelamento().Sucesso, "Cancelada com sucesso");
  // The cancellation also updates the note held by the component, found here through the reference
  // taken after the issue.
  EXPECT_EQ(nota.NFSe().SituacaoNfse, snCancelado);

  const auto pedidos = mock_->Pedidos();
  ASSERT_EQ(Caminhos(), (std::vector<json>{"POST /keep/auth/token", "POST /keep/tomadores", "POST /keep/nfse",
                                           "POST /keep/nfse/3106%2F200/cancelar"}));
  EXPECT_EQ(json::parse(pedidos[0]["body"].get<std::string>()),
            (json{{"cpf_cnpj", "11222333000181"}, {"email", kWSUser}, {"password", kWSSenha}}));
  // The document is sent in two halves without their wrapping names: "tomador" registers the taker
  // and "dps" issues the note. Neither body contains the other half.
  EXPECT_EQ(json::parse(pedidos[1]["body"].get<std::string>()), kDocumento["tomador"]);
  EXPECT_EQ(json::parse(pedidos[2]["body"].get<std::string>()), kDocumento["dps"]);
  const json cancela = json::parse(pedidos[3]["body"].get<std::string>());
  EXPECT_EQ(cancela["motivo_cancelamento"], 9);
  EXPECT_EQ(cancela["descricao_motivo_cancelamento"].get<std::string>().size(), 255u);
  // The token call is what obtains the token, so it carries no Authorization header; the loop
  // below expects the header from the second request on.
  EXPECT_EQ(pedidos[0]["headers"].count("Authorization"), 0u);
  for (size_t p = 0; p < pedidos.size(); ++p) {
    // Without AliasCidade the access key names the entity.
    EXPECT_EQ(pedidos[p]["headers"]["entidade"], kWSChaveAcesso) << p;
    EXPECT_EQ(pedidos[p]["headers"]["Accept"], "application/json") << p;
    EXPECT_EQ(pedidos[p]["content_type"], "application/json") << p;
    if (p > 0) EXPECT_EQ(pedidos[p]["headers"]["Authorization"], std::string("Bearer ") + kToken) << p;
  }
  // No copy, log or stored note holds a credential or the token.
  TearDown();
  // Files are searched after the hand-made TearDown. GoogleTest calls TearDown again when the body
  // ends, so it has to tolerate running twice.
  ExpectNoFileHolds(saida_, Segredos());
}

TEST_P(NFSeKeep, TheTokenLivesByItsExpiryOnTheClock) {
  const dfe::TDateTime agora = dfe::EncodeDateTime(2024, 3, 5, 12, 0, 0);
  // Holds the program's clock at a fixed time, so each expiry can be compared exactly instead of
  // within a margin.
  ScopedClock relogio(agora);
  struct TCaso {
    const char* expira;
    long long segundos;
  };
  // The lifetime is shortened by 300 seconds: 3600 gives 3300. Zero, a word, a quoted number and a
  // missing member all fall back to twelve hours with the same margin: 43200 - 300 = 42900.
  for (const TCaso& k : {TCaso{"3600", 3300}, TCaso{"0", 42900}, TCaso{"\"uma hora\"", 42900}, TCaso{"\"3600\"", 42900},
                        TCaso{"", 42900}}) {
    // The value is pasted in unquoted, so a case can supply any JSON text, quotes included. An
    // empty expira leaves the member out.
    const std::string corpo = std::string(R"({"codigo":200,"token":"qv-Token-k33p")") +
                              (*k.expira ? std::string(",\"expires_in\":") + k.expira : "") + "}";
    mock_->Cenario({{"POST /keep/auth/token", Json(corpo)}});
    c_->GerarToken();
    const auto& t = c_->WebService().GerarToken;
    ASSERT_TRUE(t.Sucesso) << Erros(t);
    EXPECT_EQ((t.DataExpiracao), (agora + std::chrono::seconds(k.segundos))) << k.expira;
  }
  // 100 seconds: already expired, the next call renews it.
  mock_->Cenario({{"POST /keep/auth/token", Json(Token(100))},
                  {"POST /keep/tomadores", Json(R"({"codigo":200})")},
                  {"POST /keep/nfse", Json(NfseServidor())}});
  c_->GerarToken();
  // 100 - 300 = -200, so the expiry lies 200 seconds before the fixed time and the token is stale
  // on arrival.
  EXPECT_LT(c_->WebService().GerarToken.DataExpiracao, agora);
  // Counted after the explicit token call, so the list below starts with the renewal made by the
  // issue itself.
  const size_t antes = mock_->Pedidos().size();
  ASSERT_TRUE(Enviar(1).Sucesso) << Erros(c_->WebService().Emite);
  auto c = Caminhos();
  c.erase(c.begin(), c.begin() + static_cast<long>(antes));
  // The renewed token has the same 100 seconds and is stale too, yet the issue renews once and
  // carries on with it. Checking the expiry again before each of its calls would add token
  // requests here.
  EXPECT_EQ(c, (std::vector<json>{"POST /keep/auth/token", "POST /keep/tomadores", "POST /keep/nfse"}));
  // Expired again: a renewal the server refuses stops the issue with its
  // refusal, the expired token gone.
  mock_->Cenario({{"POST /keep/auth/token", Json(R"({"codigo":401,"mensagem":"Login"})")}});
  const size_t depois = mock_->Pedidos().size();
  EXPECT_EQ(Erros(Enviar(1)), "401=Login;");
  EXPECT_TRUE(c_->WebService().GerarToken.Token.empty());
  c = Caminhos();
  c.erase(c.begin(), c.begin() + static_cast<long>(depois));
  EXPECT_EQ(c, (std::vector<json>{"POST /keep/auth/token"}));
}

TEST_P(NFSeKeep, TheVendorsAnswersAndTheChecks) {
  // A reference into the component's own settings, so the steps below change what the next call
  // sees. Each step restores the field before it and clears the next, which leaves one field
  // missing at a time.
  auto& em = c_->Configuracoes().Geral().Emitente;
  const std::pair<std::function<void()>, std::string> passos[] = {
      {[&] { em.CNPJ.clear(); }, "X130=Emitente.CNPJ não informado.;"},
      {[&] { em.CNPJ = "11222333000181", em.WSUser.clear(); }, "X119=Emitente.WSUser não informado.;"},
      {[&] { em.WSUser = kWSUser, em.WSSenha.clear(); }, "X120=Emitente.WSSenha não informada.;"},
  };
  for (const auto& [passo, erro] : passos) {
    passo();
    c_->GerarToken();
    EXPECT_EQ(Erros(c_->WebService().GerarToken), erro);
  }
  // A renewal that fails hands its errors to the issue.
  EXPECT_EQ(Erros(Enviar(1)), "X120=Emitente.WSSenha não informada.;");
  // The last step left the password empty, which the issue above relied on. It is restored for the
  // rest of the test.
  em.WSSenha = kWSSenha;
  // All four refusals came from the settings alone; the double saw no request.
  EXPECT_EQ(mock_->Pedidos().size(), 0u);

  struct TCaso {
    const char* nome;
    json rota;
    std::string erros, correcao;
  };
  // The error code comes from "codigo" in the body, or is X999 when the body has a message but no
  // code. The details go to Correcao: a list is joined with CR LF, an object is kept as JSON text,
  // and a body that is not JSON is kept raw.
  const std::vector<TCaso> casos = {
      {"no token", Json(R"({"codigo":200})"), "X213=Não foi retornado nenhum Token.;", ""},
      {"not JSON", Rota("<html>erro</html>", 500, "text/html"), "X212=Não foi retornado nenhum JSON.;",
       "<html>erro</html>"},
      {"empty", Json(""), ErroRespostaVazia(mock_->Url("/keep/auth/token")), ""},
      {"a list of details", Json(R"({"codigo":401,"mensagem":"Login","erros":["primeiro","segundo"]})"),
       "401=Login;", "primeiro\r\nsegundo"},
      {"an object of details", Json(R"({"message":"Falhou","errors":{"email":"inválido"}})"), "X999=Falhou;",
       "{\"email\":\"inválido\"}"},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /keep/auth/token", k.rota}});
    c_->GerarToken();
    const auto& t = c_->WebService().GerarToken;
    EXPECT_EQ(Erros(t), k.erros) << k.nome;
    // A failed EXPECT does not stop the test, so the count is checked before the first error is
    // touched.
    if (t.Erros().Count() > 0) EXPECT_EQ(t.Erros()[0].Correcao, k.correcao) << k.nome;
  }

  // A good token with the default lifetime, so the scenarios that follow need no token route.
  mock_->Cenario({{"POST /keep/auth/token", Json(Token())}});
  c_->GerarToken();
  ASSERT_EQ(c_->WebService().GerarToken.Token, kToken);
  // The taker refused: the issue stops before "/nfse".
  mock_->Cenario({{"POST /keep/tomadores", Json(R"({"codigo":422,"mensagem":"CEP inválido"})")}});
  size_t antes = mock_->Pedidos().size();
  EXPECT_EQ(Erros(Enviar(1)), "422=CEP inválido;");
  // Exactly one more request, the taker's registration: its refusal ended the issue before the
  // note was sent.
  EXPECT_EQ(mock_->Pedidos().size(), antes + 1);
  EXPECT_TRUE(c_->NotasFiscais().Items(0).XmlNfse().empty());
  // 200 without the note.
  mock_->Cenario({{"POST /keep/tomadores", Json(R"({"codigo":204})")}, {"POST /keep/nfse", Json(R"({"codigo":200})")}});
  // The registration answered "codigo" 204 and the issue still went on, since this error belongs
  // to the answer of "/nfse". Success there needs the note itself, not just a 200.
  EXPECT_EQ(Erros(Enviar(1)), "X203=Não foi retornado nenhuma NFSe.;");
  // An invalid token: cleared, the caller told to renew it.
  mock_->Cenario({{"POST /keep/tomadores", Json(R"({"codigo":200})")}, {"POST /keep/nfse", Json(R"({"codigo":201})")}});
  const auto& e = Enviar(1);
  // "codigo" 201 from "/nfse" means refusal here, although the HTTP status is 200. There is no
  // message, so the text after the code is empty and the advice goes to Correcao.
  EXPECT_EQ(Erros(e), "201=;");
  EXPECT_EQ(e.Erros()[0].Correcao, "Gere um novo token (método GerarToken) e tente novamente.");
  EXPECT_TRUE(c_->WebService().GerarToken.Token.empty());

  // The cancellation's checks, in order, before any call.
  c_->WebService().GerarToken.Token = kToken;
  antes = mock_->Pedidos().size();
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  // The steps fill one more field of the same request each time, so each error names the next one
  // missing: key, then code, then reason. The first step changes nothing because just the note
  // number is set.
  const std::pair<std::function<void()>, std::string> cancela[] = {
      {[] {}, "X118=Chave da NFSe não informada.;"},
      {[&] { canc.ChaveNFSe = "K1"; }, "X109=Código de Cancelamento não informado.;"},
      {[&] { canc.CodCancelamento = "1"; }, "X110=Motivo do Cancelamento não informado.;"},
  };
  for (const auto& [passo, erro] : cancela) {
    passo();
    c_->CancelarNFSe(canc);
    EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), erro);
  }
  EXPECT_EQ(mock_->Pedidos().size(), antes);
}

TEST_P(NFSeKeep, TheAliasNamesTheEntityAndADoubleSlashLosesOne) {
  // Replaces the fixture's component with one whose address ends in two slashes. The route below
  // keeps a double slash, so it matches just when the joined address is not collapsed to a single
  // one.
  c_ = Componente(mock_->Url("/keep//"), {}, "Params=AliasCidade:bh\n");
  mock_->Cenario({{"POST /keep//auth/token", Json(Token())}});
  c_->GerarToken();
  ASSERT_TRUE(c_->WebService().GerarToken.Sucesso) << Erros(c_->WebService().GerarToken);
  const auto p = mock_->Pedidos();
  ASSERT_EQ(p.size(), 1u);
  // With AliasCidade set, the header carries the alias in place of the access key that the send
  // test expects.
  EXPECT_EQ(p[0]["headers"]["entidade"], "bh");
}

// The lambda names the instance after the provider instead of the default index, which keeps test
// filters readable.
INSTANTIATE_TEST_SUITE_P(Keep, NFSeKeep, ::testing::Values(TClasseKeep{"Keep", "Keep", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
