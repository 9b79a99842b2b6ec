// Siappa against the loopback double: the RPS document by hand from the
// layout, the four issqnwebev3v2 procedures with the issuer's credentials
// (escaped as text), their status, code and message per answer, the token,
// the query that marks a cancelled test note and the cancellation. The
// token, the issue, the query and the cancellation leave
// test-output/nfse-providers/siappa/.
#include <gtest/gtest.h>

#include <map>

#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/providers/siappa.h"
#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// Parameter set for the one Siappa instance; nome also becomes the suffix of the test names.
struct TClasseSiappa {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// The note every document check starts from. The CNPJ and CPF carry punctuation that must be gone
// from the request, and the issuer, the service and the taker share municipality 3106200, which is
// what the cases on the place of retention vary.
void PreencherSiappa(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Prestador.Endereco.CodigoMunicipio = "3106200";
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.ItemListaServico = "0107";
  // Holds both a semicolon and a real line break. The semicolon is also the line-break setting of
  // the fixture, and the document must still keep the two as they are.
  n.Servico.Discriminacao = "Linha 1;Linha 2\nLinha 3";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.Aliquota = 2;
  auto& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  t.RazaoSocial = "Cliente";
  t.Endereco.TipoLogradouro = "R";
  t.Endereco.Endereco = "A";
  t.Endereco.Numero = "10";
  t.Endereco.Complemento = "Sala 1";
  t.Endereco.Bairro = "Centro";
  t.Endereco.xMunicipio = "Belo Horizonte";
  t.Endereco.UF = "MG";
  t.Endereco.CEP = "30110000";
  t.Endereco.CodigoMunicipio = "3106200";
}

// Wraps an answer in the envelope, with the element named after the procedure, as in
// ws_gera_token.ExecuteResponse. The line breaks and indents around the content make the reader
// cope with blank text between elements.
std::string Soap(const std::string& procedimento, const std::string& conteudo) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/"
         "soap/envelope/\"><SOAP-ENV:Body>\n  <" + procedimento + ".ExecuteResponse xmlns=\"issqnwebev3v2\">\n    " +
         conteudo + "\n  </" + procedimento + ".ExecuteResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}
// Builds the output structure shared by the issue, the query and the cancellation. For p
// "ws_001_gera_nfse_token" the first six characters give the field prefix "ws_001" and the text
// from the eighth on gives "Sdt_ws_001_out_gera_nfse_token", so p needs that shape. The values are
// inserted as they come: a caller must escape them itself. mais goes after the message, inside the
// structure.
std::string Saida(const std::string& p, const std::string& status, const std::string& codigo, const std::string& msg,
                  const std::string& mais = {}) {
  const std::string s = "Sdt_" + p.substr(0, 6) + "_out_" + p.substr(7);
  const std::string q = p.substr(0, 6);
  return "<" + s + "><" + q + "_out_status_retorno>" + status + "</" + q + "_out_status_retorno><" + q +
         "_out_codigo_retorno>" + codigo + "</" + q + "_out_codigo_retorno><" + q + "_out_msg_retorno>" + msg + "</" +
         q + "_out_msg_retorno>" + mais + "</" + s + ">";
}

// Fixture of the Siappa tests. All procedures share the path /siappa, so a scenario tells them
// apart by the element of the body and not by the address.
class NFSeSiappa : public NFSeOwn<TClasseSiappa> {
 protected:
  std::string Caminho() const override { return "/siappa"; }
  // The setting is made on the component the base creates, so the base runs first, and its fatal
  // failure has to be checked here because it does not end this function.
  void SetUp() override {
    NFSeOwn<TClasseSiappa>::SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    c_->Configuracoes().WebServices().QuebradeLinha = ";";
  }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherSiappa(n, rps); }
  json Soap200(const std::string& procedimento, const std::string& conteudo) const {
    return Rota(Soap(procedimento, conteudo), 200, "text/xml");
  }
  // Reads the text of the first element with this exact tag. A missing tag gives "-" and an empty
  // element gives "", so the cases can ask for a field to be absent.
  std::string Valor(const std::string& d, const std::string& tag) {
    const size_t a = d.find("<" + tag + ">");
    if (a == std::string::npos) return "-";
    // Skips the tag's name and its two angle brackets, to the first character of the value.
    const size_t i = a + tag.size() + 2;
    return d.substr(i, d.find("</" + tag + ">", i) - i);
  }
};

TEST_P(NFSeSiappa, TheDocumentFollowsTheLayout) {
  TNFSe n;
  PreencherSiappa(n, "7");
  std::string alertas;
  const std::string d = Documento(n, &alertas);
  // Searching backwards from position 0 can only match at the very start, so this checks the
  // opening of the document without comparing the rest. It stops before the password's value.
  EXPECT_EQ(d.rfind("<Sdt_ws_001_in_gera_nfse_token><ws_001_in_prest_insc_seq>qv-usuario</ws_001_in_prest_insc_seq>"
                    "<ws_001_in_prest_cnpj>11222333000181</ws_001_in_prest_cnpj><ws_001_in_prest_ws_senha>",
                    0),
            0u) << d;
  // The password stands in the document but must not be repeated in the warnings.
  EXPECT_EQ(alertas.find(kWSSenha), std::string::npos) << alertas;
  // Building the document also writes to the note: its id becomes the RPS number.
  EXPECT_EQ(n.InfID.ID, "7");
  // Only the tags listed in valores are compared, so a case names just what its change affects.
  struct TCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    std::map<std::string, std::string> valores;
  };
  // The place of retention is "S" when the service's municipality is the issuer's, and then no
  // rate is sent; with 3550308 it turns to "N" and the rate 2 goes as "2.00". When the service has
  // no municipality the taker's decides. The 11-digit document gives "F" and the 14-digit one "J".
  // The e-mail option follows whether an address is present.
  const std::vector<TCaso> casos = {
      {"as filled", [](TNFSe&) {},
       {{"ws_001_in_tom_nat", "F"}, {"ws_001_in_nfse_local_retencao", "S"}, {"ws_001_in_nfse_aliquota_aplicada", "-"},
        {"ws_001_in_nfse_desc_resumida", "VIDE DESCRICAO DETALHADA"}, {"ws_001_in_nfse_desc_detalhada", "Linha 1;Linha 2\nLinha 3"},
        {"ws_001_in_nfse_opcao_envio_e_mail", "N"}, {"ws_001_in_opcao_execucao", "T"},
        {"ws_001_in_nfse_valor_bruto", "100.00"}, {"ws_001_in_tom_e_mail", "-"}}},
      {"a CNPJ taker with an e-mail",
       [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161"; x.Tomador.Contato.Email = "a@b.c"; },
       {{"ws_001_in_tom_nat", "J"}, {"ws_001_in_nfse_opcao_envio_e_mail", "S"}, {"ws_001_in_tom_e_mail", "a@b.c"}}},
      {"a service elsewhere", [](TNFSe& x) { x.Servico.CodigoMunicipio = "3550308"; },
       {{"ws_001_in_nfse_local_retencao", "N"}, {"ws_001_in_nfse_aliquota_aplicada", "2.00"}}},
      {"a taker elsewhere and no service municipality",
       [](TNFSe& x) { x.Servico.CodigoMunicipio.clear(); x.Tomador.Endereco.CodigoMunicipio = "3550308"; },
       {{"ws_001_in_nfse_local_retencao", "N"}}},
      {"a short description", [](TNFSe& x) { x.OutrasInformacoes = "Resumo"; }, {{"ws_001_in_nfse_desc_resumida", "Resumo"}}},
      {"a description between blanks", [](TNFSe& x) { x.Servico.Discriminacao = "  Linha 1  "; },
       {{"ws_001_in_nfse_desc_detalhada", "Linha 1"}}},
  };
  // Every case fills a new note, so the adjustments stay independent of each other and of n above.
  for (const auto& k : casos) {
    TNFSe x;
    PreencherSiappa(x, "7");
    k.ajuste(x);
    const std::string dx = Documento(x);
    for (const auto& [tag, v] : k.valores) EXPECT_EQ(Valor(dx, tag), v) << k.nome << ": " << tag;
  }
  // Production runs for real.
  c_->Configuracoes().WebServices().Ambiente = dfe::taProducao;
  // The provider keeps general settings of its own, so the environment is set there as well as in
  // the component.
  c_->Provider()->ConfigGeral().Ambiente = dfe::taProducao;
  EXPECT_EQ(Valor(Documento(n), "ws_001_in_opcao_execucao"), "D");
  // The cast to a reference throws if the component holds another provider, which ends the test
  // instead of reading a wrong object.
  EXPECT_EQ(dynamic_cast<TFiscNFSeProviderSiappa&>(*c_->Provider()).DadosOpcExecucao(), "D");
}

// Issues a token, a note, a query and a cancellation on one component, then compares the bodies
// the mock recorded. The answers come first in the checks and the requests last.
TEST_P(NFSeSiappa, SendQueryAndCancel) {
  // The part after the @ is the body element a route answers to, needed because the four
  // procedures post to one address.
  mock_->Cenario({{"POST /siappa@ws_gera_token.Execute",
                   Soap200("ws_gera_token", "<Ws_000_out_token>qv-Token-77</Ws_000_out_token><Ws_000_out_data_expiracao>"
                                            "05/03/2024 14:30</Ws_000_out_data_expiracao>")},
                  {"POST /siappa@ws_gera_nfse_token.Execute",
                   Soap200("ws_gera_nfse_token",
                           Saida("ws_001_gera_nfse_token", "S", "0", "Gerada",
                                 "<ws_001_out_nfse_numero>900</ws_001_out_nfse_numero><ws_001_out_nfse_data_hora>"
                                 "05/03/2024 14:30:00</ws_001_out_nfse_data_hora><ws_001_out_nfse_cod_validacao>CV9"
                                 "</ws_001_out_nfse_cod_validacao><ws_001_out_nfse_url_emissao>https://a.test/n"
                                 "</ws_001_out_nfse_url_emissao>"))},
                  {"POST /siappa@ws_consulta_nfse_token.Execute",
                   Soap200("ws_consulta_nfse_token",
                           Saida("ws_003_cons_nfse_token", "S", "0", "A nfs-e de teste está cancelada",
                                 "<ws_003_out_nfse_numero>900</ws_003_out_nfse_numero><ws_003_out_nfse_url_emissao>"
                                 "https://a.test/n?x=1&amp;amp;y=2</ws_003_out_nfse_url_emissao>"
                                 "<ws_003_out_nfse_cod_validacao>CV9</ws_003_out_nfse_cod_validacao>"))},
                  {"POST /siappa@ws_cancela_nfse_token.Execute",
                   Soap200("ws_cancela_nfse_token", Saida("ws_002_canc_nfse_token", "S", "0", "Cancelada"))}});
  c_->GerarToken();
  const auto& t = c_->WebService().GerarToken;
  ASSERT_TRUE(t.Sucesso) << Erros(t);
  EXPECT_EQ(t.Token, "qv-Token-77");
  // The expiry comes without seconds, "05/03/2024 14:30", and reads as 14:30:00; the note's date
  // below comes with them.
  EXPECT_EQ((t.DataExpiracao), (dfe::EncodeDateTime(2024, 3, 5, 14, 30, 0)));

  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.NumeroNota, "900");
  EXPECT_EQ(e.CodigoVerificacao, "CV9");
  EXPECT_EQ((e.Data), (dfe::EncodeDateTime(2024, 3, 5, 14, 30, 0)));

  TInfConsultaNFSe i;
  i.tpConsulta = tcPorNumero;
  // Only its year and month reach the request, as 2024 and "03" with the leading zero.
  i.DataInicial = dfe::EncodeDateTime(2024, 3, 5);
  i.NumeroIniNFSe = "900";
  i.CodServ = "0107";
  i.CodVerificacao = "CV9";
  c_->ConsultarNFSeGenerico(i);
  const auto& q = c_->WebService().ConsultaNFSe;
  EXPECT_TRUE(q.Sucesso) << Erros(q);
  // The address is escaped twice in the answer: "&amp;amp;" becomes "&amp;" when the XML is read
  // and must be unescaped once more to give "&".
  EXPECT_EQ(q.Link, "https://a.test/n?x=1&y=2");
  TNotaFiscal* nota = c_->NotasFiscais().FindByNFSe("900");
  ASSERT_NE(nota, nullptr);
  // The answer has the same status "S" and code "0" as a plain success; what sets it apart is the
  // message saying the test note is cancelled. Both the note's situation and the RPS status must
  // follow.
  EXPECT_EQ(nota->NFSe().SituacaoNfse, snCancelado);
  EXPECT_EQ(nota->NFSe().StatusRps, srCancelado);

  TInfCancelamento canc;
  // The cancellation takes the year and month of the note from this date, as checked at the end.
  canc.DataEmissaoNFSe = dfe::EncodeDateTime(2024, 3, 5);
  canc.NumeroNFSe = "900";
  canc.CodServ = "0107";
  canc.CodVerificacao = "CV9";
  canc.CodCancelamento = "1";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(k.Sucesso) << Erros(k);

  // Bodies are kept by their element, one for each procedure since each is called once. Reading a
  // name that was never recorded gives an empty text, so the matching find fails and the check
  // reports it.
  std::map<std::string, std::string> corpos;
  for (const json& p : mock_->Pedidos()) {
    // The SOAP action is empty on all calls, so it cannot serve to tell the procedures apart.
    EXPECT_EQ(p["action"], "");
    corpos[p["element"]] = p["body"];
  }
  // The credentials are escaped for XML before comparing, because that is how they must stand in
  // the body.
  const std::string senha = dfe::texto::EscaparXml(kWSSenha), token = dfe::texto::EscaparXml(kWSChaveAutoriz);
  // The CNPJ goes as 14 digits and the "T" is the execution option of the test environment, the
  // same letter the issue and the query send.
  EXPECT_NE(corpos["ws_gera_token.Execute"].find(
                "<ws_gera_token.Execute xmlns=\"issqnwebev3v2\"><Ws_000_in_prest_insc_seq>qv-usuario"
                "</Ws_000_in_prest_insc_seq><Ws_000_in_prest_cnpj>11222333000181</Ws_000_in_prest_cnpj>"
                "<Ws_000_in_prest_ws_senha>" + senha + "</Ws_000_in_prest_ws_senha><Ws_000_in_opc_execucao>T"
                "</Ws_000_in_opc_execucao></ws_gera_token.Execute>"),
            std::string::npos) << corpos["ws_gera_token.Execute"];
  const std::string envio = corpos["ws_gera_nfse_token.Execute"];
  EXPECT_NE(envio.find("<ws_gera_nfse_token.Execute xmlns=\"issqnwebev3v2\"><Sdt_ws_001_in_gera_nfse_token>"),
            std::string::npos) << envio.substr(0, 300);
  // A line break of the description reaches the server as a reference.
  EXPECT_NE(envio.find("<ws_001_in_nfse_desc_detalhada>Linha 1;Linha 2&#10;Linha 3</ws_001_in_nfse_desc_detalhada>"),
            std::string::npos) << envio;
  // The token sent is the one from the settings, not the qv-Token-77 that GerarToken has just
  // returned: the answer does not replace the configured key. The activity code keeps its leading
  // zero.
  EXPECT_NE(corpos["ws_consulta_nfse_token.Execute"].find(
                "<ws_003_in_prest_ws_token>" + token + "</ws_003_in_prest_ws_token><ws_003_in_nfse_ano>2024"
                "</ws_003_in_nfse_ano><ws_003_in_nfse_mes>03</ws_003_in_nfse_mes><ws_003_in_nfse_numero>900"
                "</ws_003_in_nfse_numero><ws_003_in_nfse_cod_especie>10</ws_003_in_nfse_cod_especie>"
                "<ws_003_in_nfse_cod_atividade>0107</ws_003_in_nfse_cod_atividade><ws_003_in_nfse_cod_validacao>CV9"
                "</ws_003_in_nfse_cod_validacao><ws_003_in_nfse_opcao_envio_e_mail>N</ws_003_in_nfse_opcao_envio_e_mail>"
                "<ws_003_in_opcao_execucao>T</ws_003_in_opcao_execucao></Sdt_ws_003_in_cons_nfse_token>"),
            std::string::npos) << corpos["ws_consulta_nfse_token.Execute"];
  EXPECT_NE(corpos["ws_cancela_nfse_token.Execute"].find(
                "<ws_002_in_nfse_ano>2024</ws_002_in_nfse_ano><ws_002_in_nfse_mes>03</ws_002_in_nfse_mes>"),
            std::string::npos);
}

// Takes the failures in turn: transport, refusals by status, token answers, then the fields each
// operation requires before it sends. Each step sets its own answer on the same component, so the
// messages of the step before must be gone.
TEST_P(NFSeSiappa, TheAnswersAndTheChecks) {
  for (const TFalhaSoap& f : FalhasSoap()) {
    // The route names no element and so answers whatever procedure is called.
    mock_->Cenario({{"POST /siappa", Rota(f.corpo, f.status, f.tipo)}});
    const auto& e = Enviar(1);
    EXPECT_FALSE(e.Sucesso) << f.nome;
    EXPECT_NE(Erros(e).find("X999"), std::string::npos) << f.nome << ": " << Erros(e);
  }
  // A refusal: the provider's own code and message become the error, "12=CNPJ inválido;".
  mock_->Cenario({{"POST /siappa", Soap200("ws_gera_nfse_token", Saida("ws_001_gera_nfse_token", "N", "12", "CNPJ inválido"))}});
  EXPECT_EQ(Erros(Enviar(1)), "12=CNPJ inválido;");
  // An answer with no status field at all is not an error for the issue, whereas the cancellation
  // further down turns the same <x/> into X999.
  mock_->Cenario({{"POST /siappa", Soap200("ws_gera_nfse_token", "<x/>")}});
  EXPECT_TRUE(Enviar(1).Sucesso);
  // The issue and the cancellation succeed only on the status "S": another
  // status is an error even when it is not "N".
  struct TStatus {
    const char* status;
    const char* msg;
    const char* erros;
  };
  // The provider's code 7 is kept in both cases. With a message, the message is the text; with
  // none, the text is made from the status itself, so the error is not left blank.
  for (const TStatus& k : {TStatus{"P", "Em processamento", "7=Em processamento;"},
                           TStatus{"P", "", "7=Status de retorno diferente de S: \"P\".;"}}) {
    mock_->Cenario({{"POST /siappa", Soap200("ws_gera_nfse_token", Saida("ws_001_gera_nfse_token", k.status, "7", k.msg))}});
    const auto& e = Enviar(1);
    EXPECT_FALSE(e.Sucesso) << k.msg;
    EXPECT_EQ(Erros(e), k.erros);
  }
  {
    mock_->Cenario({{"POST /siappa", Soap200("ws_cancela_nfse_token", Saida("ws_002_canc_nfse_token", "P", "7", "Em análise"))}});
    TInfCancelamento canc;
    canc.DataEmissaoNFSe = dfe::EncodeDateTime(2024, 3, 5);
    canc.NumeroNFSe = "900";
    canc.CodServ = "0107";
    canc.CodVerificacao = "CV9";
    c_->CancelarNFSe(canc);
    auto& k = c_->WebService().CancelaNFSe;
    EXPECT_FALSE(k.Sucesso);
    EXPECT_EQ(Erros(k), "7=Em análise;");
    // The provider's message is kept in the cancellation's result even though the operation
    // failed.
    EXPECT_EQ(k.RetCancelamento().MsgCanc, "Em análise");
    // The date stays zero, so a pending request cannot be taken for a cancellation already made.
    EXPECT_TRUE(dfe::texto::EhDataZero(k.RetCancelamento().DataHora));
  }
  // An empty status with a token is no error; neither, with nothing, is a success.
  mock_->Cenario({{"POST /siappa", Soap200("ws_gera_token", "<Ws_000_out_status_retorno></Ws_000_out_status_retorno>"
                                                            "<Ws_000_out_token>qv-Token-1</Ws_000_out_token>")}});
  c_->GerarToken();
  EXPECT_TRUE(c_->WebService().GerarToken.Sucesso) << Erros(c_->WebService().GerarToken);
  // A message without a token is an error, and as no code comes with it the part before the equals
  // sign is empty.
  mock_->Cenario({{"POST /siappa", Soap200("ws_gera_token", "<Ws_000_out_msg_retorno>Senha</Ws_000_out_msg_retorno>")}});
  c_->GerarToken();
  EXPECT_EQ(Erros(c_->WebService().GerarToken), "=Senha;");
  // Neither a token nor a message: no success (the core counts errors only).
  mock_->Cenario({{"POST /siappa", Soap200("ws_gera_token", "<Ws_000_out_status_retorno>S</Ws_000_out_status_retorno>")}});
  c_->GerarToken();
  EXPECT_FALSE(c_->WebService().GerarToken.Sucesso);
  EXPECT_EQ(Erros(c_->WebService().GerarToken), "X999=Erro de Conexão: Webservice não retornou o token;");
  // This answer is only reached by the last of the three cancellations; the first two stop at a
  // missing field.
  mock_->Cenario({{"POST /siappa", Soap200("ws_cancela_nfse_token", "<x/>")}});
  TInfCancelamento canc;
  // With everything blank only the missing date is reported: the checks stop at the first one that
  // fails. That is why canc is filled a little at a time between the calls.
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X122=Data Emissão da NFSe não informada.;");
  canc.DataEmissaoNFSe = dfe::EncodeDateTime(2024, 3, 5);
  canc.NumeroNFSe = "900";
  canc.CodServ = "0107";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X117=Código de Verificação/Validação não informado.;");
  // The last required field. With it the request goes out, and the error now comes from the answer
  // and not from the checks.
  canc.CodVerificacao = "CV9";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X999=Erro de Conexão: Webservice não retornou informações;");
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorNumero;
  // The same pattern for the query: the initial date is asked for first, and once date and number
  // are given the service code is what is missing.
  c_->ConsultarNFSeGenerico(i);
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSe), "X115=Data Inicial não informada.;");
  i.DataInicial = dfe::EncodeDateTime(2024, 3, 5);
  i.NumeroIniNFSe = "900";
  c_->ConsultarNFSeGenerico(i);
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSe), "X123=Código do Serviço não informado.;");
}

// Neither the credentials nor the token a token answer brings.
TEST_P(NFSeSiappa, NoFileLeftHoldsACredential) {
  // The route for the token comes before the general one, which answers the issue.
  mock_->Cenario({{"POST /siappa@ws_gera_token.Execute",
                   Soap200("ws_gera_token", "<Ws_000_out_token>qv-Token-77</Ws_000_out_token>")},
                  {"POST /siappa", Soap200("ws_gera_nfse_token", Saida("ws_001_gera_nfse_token", "S", "0", "ok"))}});
  c_->GerarToken();
  // Fatal, since the search below is pointless unless the token really arrived.
  ASSERT_EQ(c_->WebService().GerarToken.Token, "qv-Token-77");
  ASSERT_TRUE(Enviar(1).Sucesso);
  // Finishes the fixture's work before the folder is searched. gtest calls it once more after the
  // body, so it must bear a second run.
  TearDown();
  // Counts the saved token answers. Without at least one, the search for the token would pass
  // simply because there was no file that could hold it.
  int copiasDoToken = 0;
  for (const auto& f : fs::recursive_directory_iterator(saida_)) {
    // The recursive walk also yields folders, which cannot be read as text.
    if (!f.is_regular_file()) continue;
    const std::string t = Ler(f.path());
    for (const std::string& s : Segredos()) EXPECT_EQ(t.find(s), std::string::npos) << f.path() << " holds " << s;
    EXPECT_EQ(t.find("qv-Token-77"), std::string::npos) << f.path() << " holds the token";
    // The comparison counts as 1 or 0, so only names containing "ret-token" raise the total.
    copiasDoToken += f.path().filename().string().find("ret-token") != std::string::npos;
  }
  EXPECT_GT(copiasDoToken, 0);
}

// The kinds of NFS-e query not offered get the own layouts' answer, and
// nothing is sent.
TEST_P(NFSeSiappa, TheQueriesNotOfferedAreRefused) {
  // The refusals take two forms: the query by verification code gives an error with code X001, the
  // other three a plain sentence that names the kind of query.
  const std::pair<TtpConsulta, std::string> casos[] = {
      {tcPorCodigoVerificacao, "X001=Serviço não implementado pelo Provedor.;"},
      {tcPorFaixa, "Serviço Preparar Consulta NFSe por Faixa não implementado para este provedor."},
      {tcServicoPrestado, "Serviço Preparar Consulta NFSe Servico Prestado não implementado para este provedor."},
      {tcServicoTomado, "Serviço Preparar Consulta NFSe Servico Tomado não implementado para este provedor."},
  };
  for (const auto& [tipo, recusa] : casos) EXPECT_EQ(RecusaDaConsulta(*c_, tipo), recusa) << tipo;
  // Checked once after all four kinds, so a single request from any of them fails the test.
  EXPECT_TRUE(mock_->Pedidos().empty());
}

// The instance takes its name from nome, so the tests end in /Siappa and not in an index.
INSTANTIATE_TEST_SUITE_P(Siappa, NFSeSiappa, ::testing::Values(TClasseSiappa{"Siappa", "Siappa", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
