// IPM 2.04 against the loopback double: the ABRASF messages inside IPM's
// "net:" operations (the test flag on the sends in homologation only), the
// Basic authorization, the CompNfse with "item", the answers normalised
// into the ABRASF message list and the DANFSE. The round trip leaves
// test-output/nfse-providers/ipm204/ (requests/, mock-log.jsonl).
#include <gtest/gtest.h>

#include "nfse/providers/ipm.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/crypto/encoding.h"
#include "platform/report/testing/pdf_tools.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

struct TClasse204 {
  const char* nome = "IPM204";
  const char* provedor = "IPM";
  const char* versao = "2.04";
};

std::string Basic() { return crypto::Base64Encode(std::string(kWSUser) + ":" + kWSSenha); }

void PreencherNota(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "1";
  n.IdentificacaoRps.Tipo = trRPS;
  n.DataEmissao = dfe::EncodeDateTime(2026, 3, 10, 9, 0, 0);
  n.Competencia = dfe::EncodeDateTime(2026, 3, 1);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente";
  n.Servico.ItemListaServico = "01.07";
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.Aliquota = 2;
}

std::string CompNfse(const std::string& numero, const std::string& rps, bool item) {
  const std::string nfse = "<Nfse versao=\"2.04\"><InfNfse><Numero>" + numero +
                           "</Numero><CodigoVerificacao>CV" + numero + "</CodigoVerificacao><LinkAutenticidade>"
                           "https://ipm.test/n</LinkAutenticidade><DeclaracaoPrestacaoServico>"
                           "<InfDeclaracaoPrestacaoServico>" +
                           (rps.empty() ? std::string()
                                        : "<Rps><IdentificacaoRps><Numero>" + rps +
                                              "</Numero><Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps>") +
                           "<Servico><Valores><ValorServicos>100.00</ValorServicos></Valores></Servico>"
                           "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>";
  return "<CompNfse>" + (item ? "<item>" + nfse + "</item>" : nfse) + "</CompNfse>";
}

std::string Soap(const std::string& resposta, const std::string& corpo) {
  return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
         "<ns:resp xmlns:ns=\"" + std::string(kNameSpaceIPM204) + "\"><return><" + resposta + ">" + corpo + "</" +
         resposta + "></return></ns:resp></soapenv:Body></soapenv:Envelope>";
}

class NFSeIpm204 : public NFSeOwn<TClasse204> {
 protected:
  std::string Caminho() const override { return "/ws/soap"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherNota(n, rps); }
  std::vector<std::string> Segredos() const override {
    auto s = NFSeOwn<TClasse204>::Segredos();
    s.push_back(Basic());
    return s;
  }
  void Responder(const std::string& corpo, const char* ctype = "text/xml") {
    mock_->Cenario({{"POST /ws/soap", Rota(corpo, 200, ctype)}});
  }
};

INSTANTIATE_TEST_SUITE_P(Classes, NFSeIpm204, ::testing::Values(TClasse204{}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_P(NFSeIpm204, SendQueryAndCancelGoInsideTheVendorsOperationsWithBasicAuthorization) {
  Responder(Soap("EnviarLoteRpsSincronoResposta",
                 "<DataRecebimento>2026-03-10T10:01:02</DataRecebimento><Protocolo>P9</Protocolo><ListaNfse>" +
                     CompNfse("501", "7", true) + CompNfse("502", "", false) +
                     "</ListaNfse>"));
  c_->NotasFiscais().Clear();
  PreencherNota(c_->NotasFiscais().New().NFSe(), "7");
  c_->Emitir("31", meLoteSincrono, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.Protocolo, "P9");
  // The receipt's date and time, as the base reads them.
  EXPECT_EQ(e.Data, dfe::EncodeDateTime(2026, 3, 10, 10, 1, 2));
  // The note of RPS 7 took its NFS-e (inside "item"); the one without RPS stored nothing.
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "501");
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().CodigoVerificacao, "CV501");

  auto p = mock_->Pedidos().back();
  EXPECT_EQ(p["soap_action"], std::string("\"") + kNameSpaceIPM204 + "#EnviarLoteRpsSincronoEnvio\"");
  EXPECT_EQ(p["headers"]["Authorization"], "Basic " + Basic());
  std::string corpo = p["body"];
  EXPECT_NE(corpo.find(std::string("xmlns:net=\"") + kNameSpaceIPM204 + "\""), std::string::npos) << corpo;
  // The message's root is left out: its content, after the test flag, inside the operation.
  EXPECT_NE(corpo.find("<soapenv:Body><net:EnviarLoteRpsSincronoEnvio><EnvioTeste>1</EnvioTeste><LoteRps"),
            std::string::npos)
      << corpo;
  EXPECT_EQ(corpo.find("<EnviarLoteRpsSincronoEnvio"), std::string::npos);
  EXPECT_NE(corpo.find("<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"), std::string::npos) << corpo;
  EXPECT_EQ(e.ReqHeaders.find(Basic()), std::string::npos);

  // A query by RPS never carries the test flag.
  Responder(Soap("ConsultarNFSePorRpsResposta", CompNfse("501", "7", false)));
  c_->ConsultarNFSePorRps("7", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(q.Sucesso) << Erros(q);
  p = mock_->Pedidos().back();
  corpo = p["body"];
  EXPECT_NE(corpo.find("<net:ConsultarNfseRpsEnvio><IdentificacaoRps>"), std::string::npos) << corpo;
  EXPECT_EQ(corpo.find("EnvioTeste"), std::string::npos);

  // A range query replaces the component's notes with those of the answer.
  Responder(Soap("ConsultarNfseFaixaResposta",
                 "<ListaNfse>" + CompNfse("601", "8", true) + CompNfse("602", "9", false) + "</ListaNfse>"));
  c_->ConsultarNFSePorFaixa("601", "602");
  const auto& f = c_->WebService().ConsultaNFSe;
  EXPECT_TRUE(f.Sucesso) << Erros(f);
  ASSERT_EQ(c_->NotasFiscais().Count(), 2);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "601");
  EXPECT_EQ(c_->NotasFiscais().Items(1).NFSe().Numero, "602");
  EXPECT_EQ(std::string(mock_->Pedidos().back()["body"]).find("EnvioTeste"), std::string::npos);

  // A CompNfse without its Nfse ends the reading of the send: what follows stays unread.
  Responder(Soap("EnviarLoteRpsSincronoResposta",
                 "<ListaNfse><CompNfse></CompNfse>" + CompNfse("503", "7", false) + "</ListaNfse>"));
  c_->NotasFiscais().Clear();
  PreencherNota(c_->NotasFiscais().New().NFSe(), "7");
  c_->Emitir("32", meLoteSincrono, false);
  EXPECT_TRUE(c_->WebService().Emite.Sucesso) << Erros(c_->WebService().Emite);
  EXPECT_TRUE(c_->NotasFiscais().Items(0).NFSe().Numero.empty());


  ExpectNoFileHolds(saida_, Segredos());
}

// The batch answer: each NFS-e (inside "item" or not) goes to the note of its
// RPS number, with its summary and the batch's verification code.
TEST_P(NFSeIpm204, TheBatchAnswerStoresEachNfseInTheNoteOfItsRps) {
  c_->NotasFiscais().Clear();
  PreencherNota(c_->NotasFiscais().New().NFSe(), "7");
  Responder(Soap("ConsultarLoteRpsResposta", "<Situacao>2</Situacao><ListaNfse>" + CompNfse("501", "7", true) +
                                                 "</ListaNfse>"));
  c_->ConsultarLoteRps("P1");
  const auto& l = c_->WebService().ConsultaLoteRps;
  ASSERT_TRUE(l.Sucesso) << Erros(l);
  EXPECT_EQ(l.Situacao, "4");
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "501");
  ASSERT_EQ(l.Resumos().Count(), 1);
  EXPECT_EQ(l.Resumos()[0].NumeroNota, "501");
  EXPECT_EQ(l.Resumos()[0].NumeroRps, "7");
  EXPECT_EQ(l.Resumos()[0].CodigoVerificacao, "CV501");
  EXPECT_EQ(l.CodigoVerificacao, "CV501");
  EXPECT_FALSE(l.Resumos()[0].NomeArq.empty());

  // A CompNfse without its Nfse ends the reading with X203.
  Responder(Soap("ConsultarLoteRpsResposta", "<ListaNfse>" + CompNfse("502", "8", false) +
                                                 "<CompNfse><item></item></CompNfse></ListaNfse>"));
  c_->ConsultarLoteRps("P1");
  ASSERT_EQ(l.Erros().Count(), 1) << Erros(l);
  EXPECT_EQ(l.Erros()[0].Codigo, "X203");
  EXPECT_EQ(l.Resumos().Count(), 1);
}

TEST_P(NFSeIpm204, TheVendorsErrorAnswersReachTheAbrasfReader) {
  struct TCaso {
    const char* nome;
    std::string corpo;
    const char* ctype;
    std::vector<std::string> codigos;
  };
  const TCaso casos[] = {
      // The JSON code as sent; an answer of only messages has no ListaNfse either.
      {"json", R"({"retorno":{"code":"00001","msg":"Lote &amp; recebido"}})", "application/json", {"00001", "X202"}},
      {"json with markup characters", R"({"retorno":{"code":"E7","msg":"Campo <cpf> & nome"}})", "application/json",
       {"E7", "X202"}},
      {"retorno msg", "<retorno><msg>Falha &amp; grave</msg><code>E12</code></retorno>", "text/xml", {"E12", "X202"}},
      // A text that is no XML reaches the reader as no message list of its own.
      {"plain text", "Servidor fora", "text/plain", {"X202"}},
      {"only messages", Soap("EnviarLoteRpsSincronoResposta",
                             "<ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Erro</Mensagem>"
                             "</MensagemRetorno></ListaMensagemRetorno>"), "text/xml", {"E1", "X202"}},
      {"no CompNfse", Soap("EnviarLoteRpsSincronoResposta", "<ListaNfse></ListaNfse>"), "text/xml", {"X203"}},
  };
  for (const auto& k : casos) {
    Responder(k.corpo, k.ctype);
    c_->NotasFiscais().Clear();
    PreencherNota(c_->NotasFiscais().New().NFSe(), "7");
    c_->Emitir("31", meLoteSincrono, false);
    const auto& e = c_->WebService().Emite;
    EXPECT_FALSE(e.Sucesso) << k.nome;
    std::vector<std::string> codigos;
    for (int i = 0; i < e.Erros().Count(); ++i) codigos.push_back(e.Erros()[i].Codigo);
    EXPECT_EQ(codigos, k.codigos) << k.nome << " " << Erros(e);
  }
  EXPECT_EQ(c_->WebService().Emite.Erros().Count(), 1);

  // A declaration after a line break goes too: the text is read as it now is
  // (UTF-8), not as the declaration said.
  Responder("\r\n<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<ListaMensagemRetorno><MensagemRetorno>"
            "<Codigo>E9</Codigo><Mensagem>N\xc3\xa3o autorizado</Mensagem></MensagemRetorno></ListaMensagemRetorno>",
            "text/xml");
  c_->Emitir("31", meLoteSincrono, false);
  ASSERT_GE(c_->WebService().Emite.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().Emite.Erros()[0].Descricao, "N\xc3\xa3o autorizado") << Erros(c_->WebService().Emite);

  // The normalised forms, by hand.
  EXPECT_EQ(ipm::NormalizarResposta204(R"({"retorno":{"code":"00001","msg":"x"}})"),
            "<ListaMensagemRetorno><MensagemRetorno><Codigo>00001</Codigo><Mensagem>x</Mensagem><Correcao></Correcao>"
            "</MensagemRetorno></ListaMensagemRetorno>");
  EXPECT_EQ(ipm::NormalizarResposta204("%PDF-1.4 x"), "%PDF-1.4 x");
  // Entities decoded, then every "&" escaped: the vendor's line break reaches the reader as "&amp;#13;".
  EXPECT_EQ(ipm::NormalizarResposta204("<a><b>linha&amp;#13;outra</b></a>"), "<a><b>linha&amp;#13;outra</b></a>");
  // A JSON answer without "retorno" leaves nothing; the body is taken whatever its prefix.
  EXPECT_EQ(ipm::NormalizarResposta204(R"({"title":"x","status":"404"})"), "");
  EXPECT_EQ(ipm::NormalizarResposta204("<Envelope><Body><r>1</r></Body></Envelope>"), "<r>1</r>");
}

TEST_P(NFSeIpm204, TheReaderFindsTheNfseInsideItem) {
  for (const bool item : {true, false}) {
    TNFSe n;
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(CompNfse("501", "7", item), n, tipo, tratado));
    EXPECT_EQ(n.Numero, "501") << item;
    EXPECT_EQ(n.IdentificacaoRps.Numero, "7") << item;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 100) << item;
    // The text handed back is the document as IPM gave it, "item" included.
    EXPECT_EQ(tratado.find("<item>") != std::string::npos, item) << tratado;
  }
  // A line break the vendor wrote as an escaped entity, blanks around the text.
  {
    TNFSe n;
    TtpXML tipo = txmlRPS;
    std::string tratado, x = CompNfse("502", "8", true);
    x.replace(x.find("https://ipm.test/n"), 18, "https://ipm.test/n&amp;#13;");
    ASSERT_TRUE(c_->Provider()->LerXML("  " + x + "\n", n, tipo, tratado));
    EXPECT_EQ(tratado.rfind("<CompNfse><item>", 0), 0u) << tratado;
    EXPECT_NE(tratado.find("https://ipm.test/n\r\n</LinkAutenticidade>"), std::string::npos) << tratado;
    EXPECT_EQ(n.Numero, "502");
  }
  // The writer: 2.04 writes the service codes and description only when set, its rate with two decimals.
  TNFSe n;
  PreencherNota(n, "7");
  const std::string doc = Documento(n);
  EXPECT_EQ(doc.find("<Discriminacao"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<Aliquota>2.00</Aliquota>"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<TomadorServico>"), std::string::npos) << doc;
  EXPECT_EQ(doc.find("<IBSCBS>"), std::string::npos) << doc;
  // The complementary information goes when filled; the other information never.
  EXPECT_EQ(doc.find("<InformacoesComplementares"), std::string::npos) << doc;
  n.InformacoesComplementares = "Obra 12";
  n.OutrasInformacoes = "outras";
  const std::string inf = Documento(n);
  EXPECT_NE(inf.find("<InformacoesComplementares>Obra 12</InformacoesComplementares>"), std::string::npos) << inf;
  EXPECT_EQ(inf.find("<OutrasInformacoes"), std::string::npos) << inf;
  n.InformacoesComplementares.clear();
  n.OutrasInformacoes.clear();
  // A municipal tax code set goes in its first place only.
  n.Servico.CodigoTributacaoMunicipio = "0107";
  const std::string cod = Documento(n);
  const size_t p = cod.find("<CodigoTributacaoMunicipio>0107</CodigoTributacaoMunicipio>");
  ASSERT_NE(p, std::string::npos) << cod;
  EXPECT_EQ(cod.find("<CodigoTributacaoMunicipio>", p + 1), std::string::npos) << cod;
  n.Servico.CodigoTributacaoMunicipio.clear();
  // The NFS-e's tax-reform values close Servico; the declaration's group
  // follows the declaration, its final consumer as 1 or 2.
  n.infNFSe.IBSCBS.cLocalidadeIncid = 3106200;
  n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000;
  n.IBSCBS.indFinal = ifNao;
  const std::string ibs = Documento(n);
  EXPECT_NE(ibs.find("<cLocalidadeIncid>3106200</cLocalidadeIncid>"), std::string::npos) << ibs;
  EXPECT_NE(ibs.find("</totCIBS></IBSCBS></Servico>"), std::string::npos) << ibs;
  EXPECT_NE(ibs.find("</InfDeclaracaoPrestacaoServico><IBSCBS><finNFSe>0</finNFSe>"), std::string::npos) << ibs;
  EXPECT_NE(ibs.find("<indFinal>2</indFinal>"), std::string::npos) << ibs;
}

TEST_P(NFSeIpm204, TheDanfseIsAGetWithoutAuthorization) {
  const std::string chave = "35260311222333000181000000000000777";
  c_ = Componente(mock_->Url("/ws/soap"), {}, "HomObterDANFSE=" + mock_->Url("/api") + "\n");
  const std::string pdf = report::testing::MinimalPdf("DANFSE " + chave);
  mock_->Cenario({{"GET /api/danfse/" + chave, Resposta(pdf, 200, "application/pdf")}});
  c_->ObterDANFSE(chave);
  const auto& d = c_->WebService().ObterDANFSE;
  ASSERT_TRUE(d.Sucesso) << Erros(d);
  EXPECT_EQ(Ler(d.PathNome), pdf);
  const json p = mock_->Pedidos().back();
  EXPECT_EQ(p["method"], "GET");
  EXPECT_FALSE(p["headers"].contains("Authorization"));
  EXPECT_FALSE(p["client_cn"].is_null());
}

}  // namespace
}  // namespace quinvo::nfse
