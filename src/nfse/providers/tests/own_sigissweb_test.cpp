// SigISSWeb against the loopback double: the notafiscal document by hand
// from the layout, its readers, the JSON login and its bearer token, the
// REST calls with their data in the path, and the vendor's answers. The
// token call, send, query and cancellation leave
// test-output/nfse-providers/sigissweb/.
#include <gtest/gtest.h>

#include "dfe/text/fiscal_text.h"
#include "nfse/providers/sigissweb.h"
#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// The one parameter of this suite. nome becomes the suffix of the test names in the instantiation
// at the end, so it may hold only letters, digits and underscores.
struct TClasseWeb {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// The "Bearer " prefix is part of the value: the login answers with it and the note calls must
// send it back whole. Segredos() cuts those seven characters off with substr(7) to look for the
// bare token too, so a change of prefix means a change there.
constexpr const char* kToken = "Bearer qv-Token-7f3a9c";

// These values and kNotaFiscal are two halves of one check: a value changed here must be changed
// in the expected document as well. The amounts are chosen to tell the fields apart, since 1500
// lands in valor_nf, 100 in deducao, 1400 in bc_pis and 1320 in valor_servico.
void PreencherWeb(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5, 10, 20, 30);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  // Given without a point. The document writes it as 14.01 by default and as 1401 when the
  // municipality's parameters hold NaoFormatarItemServico.
  n.Servico.ItemListaServico = "1401";
  // The semicolon is the line separator that SetUp() configures. The writer turns it into "|", and
  // the reader turns "|" into CR LF, so the text does not come back as it went in.
  n.Servico.Discriminacao = "Linha 1;Linha 2";
  n.Servico.CodigoPais = 1058;
  n.Servico.xPais = "Brasil";
  n.Servico.MunicipioPrestacaoServico = "Sao Paulo";
  n.Servico.UFPrestacao = "SP";
  n.verAplic = "Quinvo";
  n.Servico.xFormaPagamento = "PIX";
  auto& v = n.Servico.Valores;
  v.ValorServicos = 1500;
  v.ValorDeducoes = 100;
  v.BaseCalculo = 1400;
  // Goes to valor_servico while the ISS is not retained. With stRetencao the document shows
  // 1400,00 there instead.
  v.ValorLiquidoNfse = 1320;
  v.Aliquota = 5;
  v.ValorIss = 70;
  // PIS is the only federal tax filled in. Its base comes out as 1400,00, while COFINS, CSLL, IRRF
  // and INSS, left unset, are still written, with base, rate and value all 0,00.
  v.ValorPis = 9.1;
  v.AliquotaPis = 0.65;
  auto& t = n.Tomador;
  t.IdentificacaoTomador.Tipo = tpPJdoMunicipio;
  t.IdentificacaoTomador.CpfCnpj = "99888777000161";
  t.RazaoSocial = "Cliente";
  t.Endereco.Endereco = "Rua A";
  t.Endereco.Numero = "10";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CEP = "01310100";
  t.Endereco.xMunicipio = "Sao Paulo";
  t.Endereco.UF = "SP";
  t.Endereco.xPais = "Brasil";
  t.Contato.Email = "a@b.c";
}

// The document of PreencherWeb("7"), by hand.
constexpr const char* kNotaFiscal =
    "<notafiscal><cnpj_cpf_prestador>11222333000181</cnpj_cpf_prestador><exterior_dest>0</exterior_dest>"
    "<cnpj_cpf_destinatario>99888777000161</cnpj_cpf_destinatario><pessoa_destinatario>J</pessoa_destinatario>"
    "<ie_destinatario></ie_destinatario><im_destinatario></im_destinatario><razao_social_destinatario>Cliente"
    "</razao_social_destinatario><endereco_destinatario>Rua A</endereco_destinatario><numero_ende_destinatario>10"
    "</numero_ende_destinatario><complemento_ende_destinatario></complemento_ende_destinatario>"
    "<bairro_destinatario>Centro</bairro_destinatario><cep_destinatario>01310100</cep_destinatario>"
    "<cidade_destinatario>Sao Paulo</cidade_destinatario><uf_destinatario>SP</uf_destinatario>"
    "<pais_destinatario>Brasil</pais_destinatario><email_destinatario>a@b.c</email_destinatario>"
    "<valor_nf>1500,00</valor_nf><deducao>100,00</deducao><valor_servico>1320,00</valor_servico>"
    "<data_emissao>05/03/2024</data_emissao><forma_de_pagamento>PIX</forma_de_pagamento><descricao>Linha 1|Linha 2"
    "</descricao><id_codigo_servico>14.01</id_codigo_servico><cancelada>N</cancelada><iss_retido>N</iss_retido>"
    "<aliq_iss>5,00</aliq_iss><valor_iss>70,00</valor_iss><bc_pis>1400,00</bc_pis><aliq_pis>0,65</aliq_pis>"
    "<valor_pis>9,10</valor_pis><bc_cofins>0,00</bc_cofins><aliq_cofins>0,00</aliq_cofins><valor_cofins>0,00"
    "</valor_cofins><bc_csll>0,00</bc_csll><aliq_csll>0,00</aliq_csll><valor_csll>0,00</valor_csll><bc_irrf>0,00"
    "</bc_irrf><aliq_irrf>0,00</aliq_irrf><valor_irrf>0,00</valor_irrf><bc_inss>0,00</bc_inss><aliq_inss>0,00"
    "</aliq_inss><valor_inss>0,00</valor_inss><sistema_gerador>Quinvo</sistema_gerador><serie_rps>A</serie_rps>"
    "<rps>7</rps><codigo_nbs></codigo_nbs><exterior_prestacao_servico>0</exterior_prestacao_servico>"
    "<pais_local_prest>Brasil</pais_local_prest><cidade_local_prest>Sao Paulo</cidade_local_prest>"
    "<uf_local_prest>SP</uf_local_prest></notafiscal>";

// A note as the server returns it.
std::string NotaServidor(const std::string& extra = {}) {
  // The extra tags go in after descricao and before the message list. That list is there on
  // success too: code 0 is the vendor's way of saying all went well, and a send that gets this
  // answer must end with Sucesso true and not with an error. The amounts agree with each other: 5%
  // of 1.500,00 is 75,00, marked as retained.
  return "<retorno><codigo>CV77</codigo><numero_nf>900</numero_nf><serie>U</serie><rps>7</rps><serie_rps>A"
         "</serie_rps><data_emissao>05/03/2024</data_emissao><valor_nf>1.500,00</valor_nf><aliq_iss>5,00</aliq_iss>"
         "<valor_iss>75,00</valor_iss><iss_retido>S</iss_retido><descricao>Um|Dois</descricao>" +
         extra + "<erros><erro><codigo>0</codigo><descricao>Operação concluída com sucesso</descricao></erro></erros>"
                 "</retorno>";
}

// Ties the shared provider tests to this vendor: the path on the double, the way a note is filled
// and the strings that no saved file may hold. Token() is the usual first step of a test that
// sends, queries or cancels.
class NFSeSigISSWeb : public NFSeOwn<TClasseWeb> {
 protected:
  // Each route given to the double starts with this path, and the component's address is built
  // from it, so the two must change together.
  std::string Caminho() const override { return "/sigissweb/"; }
  void SetUp() override {
    NFSeOwn<TClasseWeb>::SetUp();
    // A failed ASSERT in the base SetUp() leaves only that function. Without this return the next
    // line would go on to use c_ even though the base had not finished its setup.
    if (::testing::Test::HasFatalFailure()) return;
    c_->Configuracoes().WebServices().QuebradeLinha = ";";
  }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherWeb(n, rps); }
  // The password is listed twice, once plain and once with its quote escaped by a backslash. The
  // login body is JSON, so a leaked copy could hold the escaped form, which a search for the plain
  // one would miss. The token is likewise listed with and without its prefix.
  std::vector<std::string> Segredos() const override {
    return {kWSSenha, "qv-S3nha&<\\\"x", kToken, std::string(kToken).substr(7)};
  }
  json Xml(const std::string& corpo, int status = 200) const { return Rota(corpo, status, "application/xml"); }
  // Logs in with success and leaves the token in the component. A failed ASSERT here ends only
  // this helper, and the calling test goes on. The login stays in the double's request log, so
  // tests that count or index requests must allow for it.
  void Token() {
    // The vendor returns the token in a descricao tag, the same tag that carries the text of an
    // error. What tells them apart is the erros/erro wrapping around a refusal.
    mock_->Cenario({{"POST /sigissweb/rest/login", Xml(std::string("<a><descricao>") + kToken + "</descricao></a>")}});
    c_->GerarToken();
    ASSERT_TRUE(c_->WebService().GerarToken.Sucesso) << Erros(c_->WebService().GerarToken);
  }
};

// First compares the whole document, which pins the order of the tags and the empty ones. Each
// case then changes one thing in the same note and looks only for the fragments it affects.
TEST_P(NFSeSigISSWeb, TheDocumentFollowsTheLayout) {
  TNFSe n;
  PreencherWeb(n, "7");
  EXPECT_EQ(Documento(n), kNotaFiscal);
  struct TCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    std::vector<std::string> contem, falta;
  };
  // A few cases pin choices that are easy to break. A net value of zero is written as 0,00 and not
  // replaced by another amount. A NIF takes the place of the CNPJ even when both are filled, and
  // sets exterior_dest to 1. A works address in country 1058 gives exterior_obra 0, yet the tags
  // for a foreign city and region are still written.
  const std::vector<TCaso> casos = {
      {"retained ISS", [](TNFSe& x) { x.Servico.Valores.IssRetido = stRetencao; },
       {"<valor_servico>1400,00</valor_servico>", "<iss_retido>S</iss_retido>"}, {}},
      {"a liquid value of zero",
       [](TNFSe& x) { x.Servico.Valores.ValorLiquidoNfse = 0; }, {"<valor_servico>0,00</valor_servico>"}, {}},
      {"a foreign taker", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.Nif = "NIF123"; },
       {"<exterior_dest>1</exterior_dest><cnpj_cpf_destinatario>NIF123</cnpj_cpf_destinatario>"}, {}},
      {"a works address",
       [](TNFSe& x) { x.ConstrucaoCivil.Endereco.Endereco = "Obra"; x.ConstrucaoCivil.Endereco.CodigoPais = 1058; },
       {"<logradouro_obra>Obra</logradouro_obra>", "<exterior_obra>0</exterior_obra><cidade_exterior_obra>"
                                                   "</cidade_exterior_obra><estado_regiao_exterior_obra>"},
       {}},
      {"an intermediary", [](TNFSe& x) { x.Intermediario.Identificacao.CpfCnpj = "12345678901"; },
       {"<cnpj_cpf_intermediario>12345678901</cnpj_cpf_intermediario><pessoa_intermediario>F"}, {}},
      {"no works, no intermediary, no tax reform", [](TNFSe&) {}, {}, {"obra", "intermediario", "c_classtrib"}},
      {"the tax-reform group",
       [](TNFSe& x) {
         // Without this class the tag c_classtrib is absent, as the case before shows. The
         // recipient's 14-digit number gives person type J, and n_retencao_piscofins comes out as
         // 1 though nothing here sets it.
         x.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
         x.IBSCBS.dest.xNome = "Dest";
         x.IBSCBS.dest.CNPJCPF = "99888777000161";
         x.IBSCBS.dest.ender.endNac.xMunicipio = "Campinas";
         x.IBSCBS.dest.ender.endNac.UF = "SP";
       },
       {"<c_classtrib>000001</c_classtrib>", "<n_retencao_piscofins>1</n_retencao_piscofins>",
        "<pessoa_destinatario_cbsibs>J</pessoa_destinatario_cbsibs>",
        "<cidade_destinatario_cbsibs>Campinas</cidade_destinatario_cbsibs><uf_destinatario_cbsibs>SP"},
       {}},
      {"a tax-reform taker with its city but no state takes the state of its code",
       [](TNFSe& x) {
         // No cClassTrib is set here, and the recipient's tags are written all the same.
         x.IBSCBS.dest.xNome = "Dest";
         x.IBSCBS.dest.ender.endNac.xMunicipio = "Contagem";
         // The code is Belo Horizonte's, on purpose not that of the city named. The document keeps
         // Contagem and takes only MG from the code, which shows that a given city name wins over
         // the code.
         x.IBSCBS.dest.ender.endNac.cMun = 3106200;
       },
       {"<cidade_destinatario_cbsibs>Contagem</cidade_destinatario_cbsibs>"
        "<uf_destinatario_cbsibs>MG</uf_destinatario_cbsibs>"},
       {}},
      {"a tax-reform taker without its city takes the city and the state of its code",
       [](TNFSe& x) {
         x.IBSCBS.dest.xNome = "Dest";
         // This state contradicts the code below. As the city is missing, city and state are both
         // taken from the code, so SP is replaced by MG and the pair stays consistent.
         x.IBSCBS.dest.ender.endNac.UF = "SP";
         x.IBSCBS.dest.ender.endNac.cMun = 3106200;
       },
       {"<cidade_destinatario_cbsibs>Belo Horizonte</cidade_destinatario_cbsibs>"
        "<uf_destinatario_cbsibs>MG</uf_destinatario_cbsibs>"},
       {}},
  };
  // Each case starts from a fresh note, so no adjustment carries over to the next one.
  for (const auto& k : casos) {
    TNFSe x;
    PreencherWeb(x, "7");
    k.ajuste(x);
    const std::string d = Documento(x);
    for (const auto& s : k.contem) EXPECT_NE(d.find(s), std::string::npos) << k.nome << ": " << s << "\n" << d;
    for (const auto& s : k.falta) EXPECT_EQ(d.find(s), std::string::npos) << k.nome << ": " << s;
  }
  // The municipality's parameters choose the item code's form.
  c_ = Componente(mock_->Url(Caminho()), {}, "Params=NaoFormatarItemServico:\n");
  // The line separator from SetUp() was set on the component that has just been replaced. This
  // check looks at the item code alone and does not depend on it.
  TNFSe semPonto;
  PreencherWeb(semPonto, "7");
  EXPECT_NE(Documento(semPonto).find("<id_codigo_servico>1401</id_codigo_servico>"), std::string::npos)
      << Documento(semPonto);
}

TEST_P(NFSeSigISSWeb, TheNoteAndTheRpsRead) {
  struct TCaso {
    const char* valor;
    double lido;
  };
  // The three results fit one rule: the separators are dropped and the last two digits are cents.
  // "1.500,00" and "1500.00" both leave 150000, which gives 1500, while a bare "1500" gives 15. An
  // amount without decimals is therefore read a hundred times smaller than it looks.
  for (const TCaso& k : {TCaso{"1.500,00", 1500}, TCaso{"1500", 15}, TCaso{"1500.00", 1500}}) {
    TNFSe n;
    // Starts as the other type, so that the check for txmlNFSe proves the reader set it.
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(dfe::texto::Substituir(NotaServidor("<exterior_dest>1</exterior_dest>"),
                                                              "1.500,00", k.valor),
                                       n, tipo, tratado));
    EXPECT_EQ(tipo, txmlNFSe);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, k.lido) << k.valor;
  }
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(NotaServidor("<exterior_dest>1</exterior_dest><regime>S</regime>"), n, tipo, tratado));
  EXPECT_EQ(n.Numero, "900");
  EXPECT_EQ(n.CodigoVerificacao, "CV77");
  EXPECT_EQ((n.DataEmissao), (dfe::EncodeDateTime(2024, 3, 5)));
  // Comes from exterior_dest 1 alone, as this answer carries no document number for the taker.
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, tpPJforaPais);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
  // With iss_retido S the 75,00 of valor_iss is read as retained ISS and taken off the net value:
  // 1500 - 75 = 1425.
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 75);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 1425);
  // Comes from the regime tag with S, which the call above adds to the server's note.
  EXPECT_EQ(n.OptanteSimplesNacional, snSim);
  EXPECT_EQ(n.Servico.Discriminacao, "Um\r\nDois");

  // The writer's document reads back as an RPS, amounts as decimals.
  TNFSe w;
  // PreencherWeb leaves out the works and the intermediary, so they are added here to take their
  // tags through the writer and back as well.
  PreencherWeb(w, "7");
  w.ConstrucaoCivil.Endereco.Endereco = "Obra";
  w.Intermediario.Identificacao.CpfCnpj = "12345678901";
  w.Intermediario.RazaoSocial = "Intermediaria";
  TNFSe r;
  ASSERT_TRUE(c_->Provider()->LerXML(Documento(w), r, tipo, tratado));
  // tipo still held txmlNFSe from the read before, so the reader must have set it anew. The
  // written document has no numero_nf, which is what makes it an RPS.
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorServicos, 1500);
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorPis, 9.1);
  EXPECT_EQ(r.Servico.Discriminacao, "Linha 1\r\nLinha 2");
  EXPECT_EQ(r.ConstrucaoCivil.Endereco.Endereco, "Obra");
  EXPECT_EQ(r.Intermediario.Identificacao.CpfCnpj, "12345678901");
  EXPECT_EQ(r.Intermediario.RazaoSocial, "Intermediaria");
  EXPECT_EQ(r.IdentificacaoRps.Numero, "7");
  // "<numero_nf>" anywhere, even empty, makes a note.
  ASSERT_TRUE(c_->Provider()->LerXML("<notafiscal><numero_nf></numero_nf></notafiscal>", r, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
}

// Runs the three note calls in a row on one login. The double's log is checked at the end, so the
// requests must stay in this order.
TEST_P(NFSeSigISSWeb, SendQueryAndCancelWithTheBearerToken) {
  Token();
  EXPECT_EQ(c_->WebService().GerarToken.Token, kToken);
  // The query and the cancellation are both GETs with their data in the path. The reason loses its
  // accents, and its space and slash become %20 and %2F. Unescaped, the slash in "digitação/1"
  // would start a new path segment and the address would no longer match the route.
  mock_->Cenario({{"POST /sigissweb/rest/nfes", Xml(NotaServidor())},
                  {"GET /sigissweb/rest/nfes/pegaxml/7/serierps/A",
                   Xml(NotaServidor("<cancelada>S</cancelada><data_canc>06/03/2024</data_canc><motivo_canc>Erro"
                                    "</motivo_canc>"))},
                  {"GET /sigissweb/rest/nfes/cancela/900/serie/U/motivo/Erro%20de%20digitacao%2F1",
                   Xml("<retorno><protocolo>P55</protocolo><codigoStatus>100</codigoStatus></retorno>")}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.CodigoVerificacao, "CV77");
  EXPECT_EQ(e.NumeroNota, "900");
  EXPECT_EQ(e.SerieNota, "U");
  EXPECT_EQ(e.NumeroRps, "7");
  EXPECT_EQ((e.Data), (dfe::EncodeDateTime(2024, 3, 5)));
  // The answer is the note's NFS-e.
  TNotaFiscal* nota = c_->NotasFiscais().FindByRps("7");
  ASSERT_NE(nota, nullptr);
  EXPECT_EQ(nota->NFSe().Numero, "900");
  EXPECT_NE(nota->XmlNfse().find("<numero_nf>900</numero_nf>"), std::string::npos);

  // The number and the series go into the path. The third argument does not show up in the
  // address.
  c_->ConsultarNFSePorRps("7", "A", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(q.Sucesso) << Erros(q);
  EXPECT_EQ(q.CodigoVerificacao, "CV77");
  // The query's answer carries the cancellation as well: cancelada, data_canc and motivo_canc are
  // the extra tags given to NotaServidor in the route above.
  auto& canc0 = c_->WebService().ConsultaNFSeporRps.Cancelamento();
  EXPECT_EQ((canc0.DataHora), (dfe::EncodeDateTime(2024, 3, 6)));
  EXPECT_EQ(canc0.Motivo, "Erro");

  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.SerieNFSe = "U";
  canc.MotCancelamento = "Erro de digitação/1";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  ASSERT_TRUE(k.Sucesso) << Erros(k);
  EXPECT_EQ(k.Protocolo, "P55");
  EXPECT_EQ(k.Situacao, "100");

  // The login first, then the three note calls.
  auto pedidos = mock_->Pedidos();
  ASSERT_GE(pedidos.size(), 4u);
  // Drops the login, so that index 0 is the send, 1 the query and 2 the cancellation. The size
  // check before it keeps this erase and the indexes below within the list.
  pedidos.erase(pedidos.begin());
  const std::string envio = pedidos[0]["body"];
  // rfind from position 0 matches only at the very start, so the declaration must be the first
  // thing in the body. The search from position 1 on the next line then makes sure it was not put
  // in twice.
  EXPECT_EQ(envio.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><notafiscal>", 0), 0u) << envio;
  EXPECT_EQ(envio.find("<?xml", 1), std::string::npos) << envio;
  EXPECT_EQ(pedidos[0]["content_type"], "text/xml");
  EXPECT_EQ(pedidos[1]["method"], "GET");
  EXPECT_EQ(pedidos[1]["body"], "");
  EXPECT_EQ(pedidos[2]["body"], "");
  // Each call carried the login's text whole.
  for (size_t p = 0; p < 3; ++p) EXPECT_EQ(pedidos[p]["headers"]["Authorization"], kToken) << p;
}

TEST_P(NFSeSigISSWeb, TheLoginItsChecksAndItsAnswers) {
  // A reference into the live configuration: what is changed through em applies to the next call
  // on c_ without further steps.
  auto& em = c_->Configuracoes().Geral().Emitente;
  em.WSUser.clear();
  em.WSSenha.clear();
  c_->GerarToken();
  // User and password are both empty here, and only the user is reported: the checks stop at the
  // first failure. The error texts in this file read as code=message; for each message.
  EXPECT_EQ(Erros(c_->WebService().GerarToken), "X119=Emitente.WSUser não informado.;");
  em.WSUser = kWSUser;
  c_->GerarToken();
  EXPECT_EQ(Erros(c_->WebService().GerarToken), "X120=Emitente.WSSenha não informada.;");
  em.WSSenha = kWSSenha;
  // Neither failed check may have reached the server.
  EXPECT_EQ(mock_->Pedidos().size(), 0u);

  struct TCaso {
    const char* nome;
    json rota;
    std::string token, erros;
  };
  // In plain text the status decides. With 200 the whole body is the token, with 401 it is the
  // error's message, without a code, hence the leading "=". The cases share one component, and the
  // first one stores a token, so the empty token expected next also shows that a refusal clears
  // it.
  const std::vector<TCaso> casos = {
      {"a plain-text token", Rota(kToken, 200, "text/plain"), kToken, ""},
      {"a plain-text refusal", Rota("Usuario & senha invalidos", 401, "text/plain"), "",
       "=Usuario & senha invalidos;"},
      {"a message list",
       Xml("<a><erros><erro><codigo>L1</codigo><descricao>Login inválido</descricao></erro></erros></a>"), "",
       "L1=Login inválido;"},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /sigissweb/rest/login", k.rota}});
    c_->GerarToken();
    const auto& t = c_->WebService().GerarToken;
    EXPECT_EQ(t.Token, k.token) << k.nome;
    EXPECT_EQ(Erros(t), k.erros) << k.nome;
  }
  // The login's JSON, its values escaped as JSON.
  const json corpo = json::parse(mock_->Pedidos().back()["body"].get<std::string>());
  // Both sides pass through the JSON library, so the comparison is about keys and values and not
  // about spacing or how the characters were escaped.
  EXPECT_EQ(corpo.dump(), json({{"login", "QVUSUARIO"}, {"senha", kWSSenha}}).dump());
  EXPECT_EQ(mock_->Pedidos().back()["headers"].count("Authorization"), 0u);

  // A login that cannot be asked for leaves no earlier token behind.
  Token();
  em.WSUser.clear();
  c_->GerarToken();
  EXPECT_EQ(Erros(c_->WebService().GerarToken), "X119=Emitente.WSUser não informado.;");
  EXPECT_EQ(c_->WebService().GerarToken.Token, "");
  // Nor does one the server refuses: the next issue carries no token.
  em.WSUser = kWSUser;
  Token();
  // Both routes are needed: the refused login and then a send that the server would accept, so
  // that its request can be looked at.
  mock_->Cenario({{"POST /sigissweb/rest/login",
                   Xml("<a><erros><erro><codigo>L1</codigo><descricao>Senha expirada</descricao></erro></erros></a>")},
                  {"POST /sigissweb/rest/nfes", Xml(NotaServidor())}});
  c_->GerarToken();
  EXPECT_EQ(Erros(c_->WebService().GerarToken), "L1=Senha expirada;");
  EXPECT_EQ(c_->WebService().GerarToken.Token, "");
  // The result is not checked. What matters is that the send goes out without a token rather than
  // with the old one.
  Enviar(1);
  const json envio = mock_->Pedidos().back();
  EXPECT_EQ(envio["path"], "/sigissweb/rest/nfes");
  // value() with an empty default accepts a header that is missing as well as one that is empty.
  EXPECT_EQ(envio["headers"].value("Authorization", ""), "");
}

// The first half covers calls that must fail before any request is made, the second half what the
// server's own refusals turn into.
TEST_P(NFSeSigISSWeb, ChecksAndMessagesOfTheNoteCalls) {
  Token();
  c_->ConsultarNFSePorRps("", "A", "1");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "X102=Número do RPS/DPS não informado.;");
  c_->ConsultarNFSePorRps("7", "", "1");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "X103=Série do Rps não informada.;");
  TInfCancelamento canc;
  // The steps share canc by reference and build on each other: the first leaves it empty, the
  // second adds the number, the third the series. Each error therefore shows the next field to be
  // checked, in the order number, series, reason.
  const std::pair<std::function<void()>, std::string> passos[] = {
      {[] {}, "X108=Número da NFSe não informado.;"},
      {[&] { canc.NumeroNFSe = "900"; }, "X112=Série da NFSe não informada.;"},
      {[&] { canc.SerieNFSe = "U"; }, "X110=Motivo do Cancelamento não informado.;"},
  };
  for (const auto& [passo, erro] : passos) {
    passo();
    c_->CancelarNFSe(canc);
    EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), erro);
  }
  // This vendor takes one note per call, so two are refused on the spot with X003. Only the code
  // is compared, not its text.
  EXPECT_EQ(Erros(Enviar(2)).substr(0, 4), "X003");
  EXPECT_EQ(mock_->Pedidos().size(), 1u);  // the login only

  mock_->Cenario({{"POST /sigissweb/rest/nfes",
                   Xml("<retorno><rps>7</rps><erros><erro><codigo>E9</codigo><descricao>RPS duplicado</descricao>"
                       "</erro></erros></retorno>")}});
  const auto& e = Enviar(1);
  EXPECT_EQ(Erros(e), "E9=RPS duplicado;");
  // The answer echoes the RPS number but brings no numero_nf, so it must not be stored as the
  // note's NFS-e.
  EXPECT_TRUE(c_->NotasFiscais().Items(0).XmlNfse().empty());
  mock_->Cenario({{"POST /sigissweb/rest/nfes", Rota("<html><body>Erro</body></html>", 500, "text/html")}});
  EXPECT_FALSE(Enviar(1).Sucesso);
}

// The note goes declared ISO-8859-1: its accented letters go in the
// Windows code page, one byte each, as the declaration says.
TEST_P(NFSeSigISSWeb, TheNoteGoesInTheSingleByteCodeItsDeclarationNames) {
  Token();
  // Must be off, or the accented letters would be gone before the encoding under test is applied.
  c_->Configuracoes().Geral().RetirarAcentos = false;
  mock_->Cenario({{"POST /sigissweb/rest/nfes", Xml(NotaServidor())}});
  // The note is built by hand because Preencher() gives the taker a name without accents.
  c_->NotasFiscais().Clear();
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  Preencher(n, "7");
  n.Tomador.RazaoSocial = "Ação Ltda";
  c_->Emitir("31", meAutomatico, false);
  ASSERT_TRUE(c_->WebService().Emite.Sucesso) << Erros(c_->WebService().Emite);
  // In Windows-1252 ç is E7 and ã is E3. Neither forms valid UTF-8 here, so "Ação" shows up in the
  // log as A, two replacement characters and o. Had the body gone out as UTF-8, the name would
  // appear unchanged and the search below would fail.
  const std::string corpo = mock_->Pedidos().back()["body"];
  EXPECT_EQ(corpo.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><notafiscal>", 0), 0u) << corpo;
  // The double logs each byte that is no UTF-8 as one replacement character.
  EXPECT_NE(corpo.find("<razao_social_destinatario>A\xEF\xBF\xBD\xEF\xBF\xBDo Ltda</razao_social_destinatario>"),
            std::string::npos)
      << corpo;
}

TEST_P(NFSeSigISSWeb, NoFileLeftHoldsACredentialOrTheToken) {
  Token();
  mock_->Cenario({{"POST /sigissweb/rest/nfes", Xml(NotaServidor())}});
  ASSERT_TRUE(Enviar(1).Sucesso);
  // Called by hand so that the search covers the files as they are after the teardown. GoogleTest
  // calls it once more when the test ends, so it has to stand being run twice.
  TearDown();
  // Records that a copy of the login was found. Without it the test would pass on a folder that
  // holds no such file. Inside this test the name hides the json type alias.
  bool json = false;
  for (const auto& f : fs::recursive_directory_iterator(saida_)) {
    if (!f.is_regular_file()) continue;
    const std::string t = Ler(f.path());
    for (const std::string& s : Segredos()) EXPECT_EQ(t.find(s), std::string::npos) << f.path() << " holds " << s;
    // The login's copy is JSON, named and written by the provider's (XML)
    // format: the UTF-8 declaration in front of it.
    if (f.path().filename().string().find("ped-token") != std::string::npos) {
      EXPECT_EQ(f.path().extension(), ".xml") << f.path();
      // The user name stays readable and the password becomes eight asterisks, whatever its
      // length.
      EXPECT_EQ(t, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>{\"login\":\"QVUSUARIO\",\"senha\":\"********\"}") << t;
      json = true;
    }
  }
  EXPECT_TRUE(json);
}

// One entry runs each test once. A further version or provider would be a further entry, with a
// nome of its own, as test names must be unique.
INSTANTIATE_TEST_SUITE_P(SigISSWeb, NFSeSigISSWeb,
                         ::testing::Values(TClasseWeb{"SigISSWeb", "SigISSWeb", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
