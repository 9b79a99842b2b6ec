// EL's two other classes: 2.04 on the ABRASF 2 operations (its nested
// Request element, CDATA, signed batch, its own Servico) and its own API on
// the national DPS (the key as "?token=", "/nfseDps/", the answers'
// clean-up). The send of 2.04 leaves test-output/nfse-providers/el204/, the
// API's query test-output/nfse-providers/elapipropria/.
#include <gtest/gtest.h>

#include "nfse/component/provider_manager.h"
#include "nfse/national/packing.h"
#include "nfse/providers/tests/api_propria_fixture.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace own_testing;
using nlohmann::json;

// One parameter set of the suite. nome becomes the suffix of the test names through the lambda
// given to INSTANTIATE_TEST_SUITE_P, so it may hold only letters, digits and underscores.
struct TClasseEL204 {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// Fills the note that both tests of 2.04 start from. CEP and CNAE are given with punctuation on
// purpose: the XML is expected to carry 30110000 and 6201501.
void PreencherEL204(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = n.Competencia = dfe::EncodeDateTime(2024, 3, 5, 10, 0, 0);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente";
  n.Tomador.Endereco.CEP = "30110-000";
  auto& s = n.Servico;
  s.ItemListaServico = "01.07";
  s.CodigoCnae = "6201-5/01";
  s.Discriminacao = "Suporte";
  s.CodigoMunicipio = "3106200";
  s.MunicipioIncidencia = 3106200;
  s.Valores.ValorServicos = 100;
  s.Valores.Aliquota = 2;
  s.Valores.IssRetido = stRetencao;
  s.ResponsavelRetencao = rtTomador;
  // The item repeats the value already set on the service because the tag follows the item: the
  // cases below change or clear only the item, and ResponsavelRetencao disappears although the
  // service still says rtTomador.
  s.ItemServico.New().ResponsavelRetencao = rtTomador;
}

class NFSeEL204 : public NFSeOwn<TClasseEL204> {
 protected:
  std::string Caminho() const override { return "/el204"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherEL204(n, rps); }
};

// Runs the choice of class through a real configuration text for each pair of version and Params,
// then compares the class name the component reports.
TEST(NFSeELClasses, TheVersionAndTheApiSwitchChooseTheClass) {
  struct TCaso {
    const char* versao;
    const char* params;
    const char* classe;
  };
  // With the switch, 1.00 and 1.01 both lead to the API's class. Without it, 1.00 and 2.04 have a
  // class each and 1.01 has none, which the empty name stands for.
  const TCaso casos[] = {{"1.00", "", "TFiscNFSeProviderEL"},
                         {"2.04", "", "TFiscNFSeProviderEL204"},
                         {"1.00", "Params=APIPropria:\n", "TFiscNFSeProviderELAPIPropria"},
                         {"1.01", "Params=APIPropria:\n", "TFiscNFSeProviderELAPIPropria"},
                         {"1.01", "", ""}};
  const fs::path pasta = SaidaProvedores() / ".cases" / "el-classes";
  for (const auto& k : casos) {
    // The version goes both into the city's section and into [EL]. params brings its own line
    // break, so [EL] starts on a new line whether or not the switch is there.
    auto c = testing::NovoComponente(std::string("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=EL\nVersao=") +
                                         k.versao + "\n" + k.params + "[EL]\nVersao=" + k.versao + "\n",
                                     pasta, {});
    c->Configuracoes().Geral().SetCodigoMunicipio(3106200);
    // A version without a class leaves the provider null. It is turned into an empty name, so that
    // case is compared like the others instead of being dereferenced.
    const std::string classe = c->Provider() ? c->Provider()->NomeClasse() : "";
    EXPECT_EQ(classe, k.classe) << k.versao << " " << k.params;
  }
}

TEST_P(NFSeEL204, ItsServicoGroup) {
  TNFSe n;
  PreencherEL204(n, "7");
  std::string alertas;
  const std::string d = Documento(n, &alertas);
  // The cut ends just before the closing tag, so serv holds the inside of the group and its last
  // characters are those of the last element.
  const size_t a = d.find("<Servico>"), b = d.find("</Servico>");
  ASSERT_NE(a, std::string::npos) << d;
  const std::string serv = d.substr(a, b - a);
  const size_t v = serv.find("</Valores>");
  ASSERT_NE(v, std::string::npos) << serv;
  // Compares everything after Valores in one piece, so an extra, missing or reordered element
  // fails, not just a wrong value. That is also how the absence of optional elements from the
  // plain note is proved.
  EXPECT_EQ(serv.substr(v),
            "</Valores><IssRetido>1</IssRetido><ResponsavelRetencao>1</ResponsavelRetencao>"
            "<ItemListaServico>01.07</ItemListaServico><CodigoCnae>6201501</CodigoCnae><Discriminacao>Suporte"
            "</Discriminacao><CodigoMunicipio>3106200</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS>"
            "<MunicipioIncidencia>3106200</MunicipioIncidencia>")
      << serv;
  // The rate is set as 2 and has to come out with two decimals.
  EXPECT_NE(serv.find("<Aliquota>2.00</Aliquota>"), std::string::npos) << serv;
  EXPECT_NE(d.find("<TomadorServico>"), std::string::npos);
  EXPECT_NE(d.find("<Cep>30110000</Cep>"), std::string::npos);

  // One change to the standard note and its effect on the XML. contem must appear and falta must
  // not; an empty string means that side is not checked.
  struct TCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    std::string contem, falta;
  };
  const TCaso casos[] = {
      {"the provider withholds", [](TNFSe& x) { x.Servico.ItemServico[0].ResponsavelRetencao = rtPrestador; }, "",
       "ResponsavelRetencao"},
      {"no items", [](TNFSe& x) { x.Servico.ItemServico.Clear(); }, "", "ResponsavelRetencao"},
      {"no municipality", [](TNFSe& x) { x.Servico.CodigoMunicipio.clear(); },
       "<CodigoMunicipio>0000000</CodigoMunicipio>", ""},
      {"a reason of non-exigibility", [](TNFSe& x) { x.Servico.IdentifNaoExigibilidade = "12"; },
       "</ExigibilidadeISS><IdentifNaoExigibilidade>12</IdentifNaoExigibilidade>", ""},
      {"no other information", [](TNFSe& x) { x.OutrasInformacoes = "Obs"; }, "", "OutrasInformacoes"},
      {"the complementary information when given", [](TNFSe& x) { x.InformacoesComplementares = "Obra 3"; },
       "<InformacoesComplementares>Obra 3</InformacoesComplementares>", ""},
  };
  for (const auto& k : casos) {
    // Each case starts from a newly filled note, so the change of one case cannot leak into the
    // next.
    TNFSe x;
    PreencherEL204(x, "7");
    k.ajuste(x);
    std::string al;
    const std::string y = Documento(x, &al);
    if (!k.contem.empty()) EXPECT_NE(y.find(k.contem), std::string::npos) << k.nome << ": " << y;
    if (!k.falta.empty()) EXPECT_EQ(y.find(k.falta), std::string::npos) << k.nome << ": " << y;
    // A missing municipality is written as seven zeros, and this must not raise an alert about
    // CodigoMunicipio. Only this case looks at the alerts.
    if (std::string(k.nome) == "no municipality") EXPECT_EQ(al.find("CodigoMunicipio"), std::string::npos) << al;
  }
}

// Sends one note asynchronously, checks the request as it went over the wire, then queries the
// batch and expects the answer "still processing" to be reported as an error.
TEST_P(NFSeEL204, SendQueryAndCancelOnTheAbrasfOperations) {
  // Builds the answer of an operation: the inner XML is escaped into text inside outputXML, so the
  // provider has to unescape it before it can read any element.
  auto soap = [](const std::string& op, const std::string& resposta) {
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ns2:" + op +
           "Response xmlns:ns2=\"http://nfse.abrasf.org.br\"><outputXML>" + dfe::texto::EscaparXml(resposta) +
           "</outputXML></ns2:" + op + "Response></soap:Body></soap:Envelope>";
  };
  // Both operations post to the same path. What follows the # is the SOAP action, and it alone
  // tells the two routes apart.
  mock_->Cenario({
      {"POST /el204#http://nfse.abrasf.org.br/RecepcionarLoteRps",
       Rota(soap("RecepcionarLoteRps", "<EnviarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                                       "<NumeroLote>31</NumeroLote><Protocolo>PR-204</Protocolo>"
                                       "</EnviarLoteRpsResposta>"),
            200, "text/xml")},
      {"POST /el204#http://nfse.abrasf.org.br/ConsultarLoteRps",
       Rota(soap("ConsultarLoteRps", "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                                     "<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>Lote em "
                                     "processamento</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                     "</ConsultarLoteRpsResposta>"),
            200, "text/xml")},
  });
  c_->NotasFiscais().Clear();
  PreencherEL204(c_->NotasFiscais().New().NFSe(), "7");
  // In asynchronous mode the answer brings a batch number and a protocol but no note, so the
  // protocol is what is checked.
  c_->Emitir("31", meLoteAssincrono, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.Protocolo, "PR-204");
  // Taken before the query below, so the first entry is the send.
  const auto pedidos = mock_->Pedidos();
  ASSERT_FALSE(pedidos.empty());
  const std::string corpo = pedidos[0]["body"];
  EXPECT_EQ(pedidos[0]["action"], "http://nfse.abrasf.org.br/RecepcionarLoteRps");
  EXPECT_NE(corpo.find("xmlns:nfse=\"http://nfse.abrasf.org.br\""), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<nfse:RecepcionarLoteRps><nfse:RecepcionarLoteRpsRequest><nfseCabecMsg><![CDATA[<cabecalho "
                       "versao=\"2.04\""),
            std::string::npos)
      << corpo;
  // This piece spans the end of the header and the start of the data, proving that each has its
  // own CDATA section and that the header comes first.
  EXPECT_NE(corpo.find("<versaoDados>2.04</versaoDados></cabecalho>]]></nfseCabecMsg><nfseDadosMsg><![CDATA["),
            std::string::npos)
      << corpo;
  // The RPS and the batch are signed.
  size_t assinaturas = 0;
  // The space after the name keeps SignatureValue and SignatureMethod out of the count. Stepping p
  // forward by one moves the search past the match; without it the loop would find the same place
  // forever.
  for (size_t p = 0; (p = corpo.find("<Signature xmlns", p)) != std::string::npos; ++p) ++assinaturas;
  // With one note in the batch that makes two: one for its RPS and one for the batch. A further
  // note would add a signature.
  EXPECT_EQ(assinaturas, 2u) << corpo;
  EXPECT_NE(corpo.find("</nfseDadosMsg></nfse:RecepcionarLoteRpsRequest></nfse:RecepcionarLoteRps>"),
            std::string::npos);

  c_->ConsultarLoteRps("PR-204", "31");
  // rfind starting at position 0 tests for a prefix: the joined error text has to begin with the
  // code and message of the answer.
  EXPECT_EQ(Erros(c_->WebService().ConsultaLoteRps).rfind("E4=Lote em processamento;", 0), 0u)
      << Erros(c_->WebService().ConsultaLoteRps);
  EXPECT_FALSE(c_->WebService().ConsultaLoteRps.Sucesso);
}

INSTANTIATE_TEST_SUITE_P(EL204, NFSeEL204, ::testing::Values(TClasseEL204{"EL204", "EL", "2.04"}),
                         [](const auto& i) { return std::string(i.param.nome); });

// ---- the own API -----------------------------------------------------------------

class NFSeELAPIPropria : public testing::NFSeApiPropria {
 protected:
  NFSeELAPIPropria()
      : NFSeApiPropria("elapipropria", "EL", "TFiscNFSeProviderELAPIPropria", "QueryByDpsWithTheToken") {}
  // The double's log with the key also as the URL carries it masked.
  void TearDown() override {
    // The base finishes first and the log is masked afterwards. The query test calls this method
    // itself and GoogleTest calls it once more, so it must bear running twice; the second time
    // there is nothing left to replace.
    NFSeApiPropria::TearDown();
    const fs::path log = saida_ / "log.jsonl";
    testing::Gravar(log, dfe::texto::Substituir(testing::Ler(log), "QvChave%26%3C%224", "********"));
  }
};

// The query string each route of the API has to carry. %26, %3C and %22 are the escapes of an
// ampersand, a less-than sign and a double quote, and the 4 after them is a plain character.
// Unescaped, the ampersand would end the parameter early.
constexpr const char* kToken = "?token=QvChave%26%3C%224";

// Goes through the query by DPS id, the refusals without an id, the emission and the cancellation
// on one component, then checks that the key is in none of the files left behind.
TEST_F(NFSeELAPIPropria, QueryByDpsWithTheToken) {
  const std::string nota =
      "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><infNFSe Id=\"NFS1\"><nNFSe>77</nNFSe><DPS><infDPS>"
      "<nDPS>123</nDPS></infDPS></DPS></infNFSe></NFSe>";
  // The token is part of the route, so the request must carry it to match. The note stands here as
  // plain XML in the field named for packed content, and the query is expected to read it all the
  // same.
  mock_->Cenario({{std::string("GET /api/nfseDps/123") + kToken,
                   json{{"status", 200},
                        {"ctype", "application/json"},
                        {"client_cert", false},
                        {"body", json{{"dataHoraProcessamento", "2024-03-05T10:00:00"},
                                      {"chaveAcesso", "CH-1"},
                                      {"nfseXmlGZipB64", nota}}
                                     .dump()}}}});
  c_->NotasFiscais().Clear();
  c_->ConsultarDPSPorChave("123");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("ok", "ConsultarNFSePorRps", q);
  ASSERT_TRUE(q.Sucesso) << q.Erros().Count() << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_EQ(q.idNota, "CH-1");
  // The stored request is the bare path, without the /api base and without the token, whereas the
  // path that was really requested has both.
  EXPECT_EQ(q.ArquivoEnvio, "/nfseDps/123");
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().IdentificacaoRps.Numero, "123");
  const auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0]["method"], "GET");
  EXPECT_EQ(pedidos[0]["path"], std::string("/api/nfseDps/123") + kToken);

  // No DPS id, whether nothing or only an RPS number is given: X126 and nothing sent.
  c_->ConsultarDPSPorChave("");
  ASSERT_EQ(c_->WebService().ConsultaNFSeporRps.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().ConsultaNFSeporRps.Erros()[0].Codigo, "X126");
  c_->ConsultarNFSePorRps("123", "1", "1");
  ASSERT_EQ(c_->WebService().ConsultaNFSeporRps.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().ConsultaNFSeporRps.Erros()[0].Codigo, "X126");
  // Still the one request of the successful query: both refusals happened before anything was
  // sent.
  EXPECT_EQ(mock_->Pedidos().size(), 1u);

  // The other services on the vendor's API: the emission of the national
  // DPS and the cancellation event, each with the token.
  const std::string chave = "31062001211222333000181000000000012326030000001235";
  // Here the note is really packed, unlike in the query's answer. Setting a new scenario does not
  // empty the list of requests, which is why the count further down is three: query, emission and
  // event.
  mock_->Cenario({{std::string("POST /api/nfse") + kToken,
                   json{{"status", 200},
                        {"ctype", "application/json"},
                        {"client_cert", false},
                        {"body", json{{"dataHoraProcessamento", "2024-03-05T10:00:00"},
                                      {"idDps", "DPS1"},
                                      {"chaveAcesso", chave},
                                      {"nfseXmlGZipB64", CompactarGZipBase64(nota)}}
                                     .dump()}}},
                  {"POST /api/nfse/" + chave + "/eventos" + kToken,
                   json{{"status", 200},
                        {"ctype", "application/json"},
                        {"client_cert", false},
                        {"body", json{{"dataHoraProcessamento", "2024-03-06T09:00:00"}}.dump()}}}});
  const auto& e = Emitir("123");
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  // 77 occurs only inside the packed XML, so finding it shows that the answer was unpacked and
  // read.
  EXPECT_EQ(e.NumeroNota, "77");
  c_->EnviarEvento(testing::PedidoEvento(chave));
  const auto& c = c_->WebService().EnviarEvento;
  Registrar("ok", "EnviarEvento", c);
  EXPECT_TRUE(c.Sucesso) << (c.Erros().Count() ? c.Erros()[0].Descricao : "");
  // The event's answer holds nothing but a processing time. The success of the cancellation and
  // its description therefore come from the component, not from the server's text.
  EXPECT_TRUE(c.SucessoCanc);
  EXPECT_EQ(c.DescSituacao, "Nota Cancelada");
  ASSERT_EQ(mock_->Pedidos().size(), 3u);
  EXPECT_EQ(mock_->Pedidos()[1]["method"], "POST");
  EXPECT_EQ(mock_->Pedidos()[2]["path"], "/api/nfse/" + chave + "/eventos" + kToken);
  // No file left holds the key, raw or as the URL carries it.
  TearDown();
  // The files are searched for the raw key and for the beginning of its escaped form, which is
  // enough to catch the whole of it.
  testing::ExpectNoFileHolds(saida_, {std::string(testing::kChaveAcesso), std::string("QvChave%26")});
}

// What the JSON parser itself says of a text.
std::string ErroDoParser(const std::string& texto) {
  // Two kinds of text fail here: one that is no JSON at all makes parse throw, and valid JSON such
  // as [1,2] makes get_ref throw because it is no object. Taking the message from the library
  // keeps its wording out of the expected values.
  try {
    (void)json::parse(texto).get_ref<const json::object_t&>();
  } catch (const std::exception& e) {
    return std::string("Erro de Conexão: ") + e.what();
  }
  return {};
}

// Feeds the query answers that are no usable note and checks which code and description each one
// turns into, then a note with an error beside it, and last an address without TLS.
TEST_F(NFSeELAPIPropria, TextAndXmlAnswers) {
  struct TCaso {
    const char* nome;
    std::string corpo;
    const char* ctype;
    int status;
    std::string codigo, descricao;
  };
  // Plain text is wrapped into an error E9999 with the text as its description. XML and a JSON
  // array reach the parser as they are and end as X999, while the vendor's own error keeps its
  // code.
  const TCaso casos[] = {
      {"plain text", "Servico temporariamente indisponivel", "text/plain", 200, "E9999",
       "Servico temporariamente indisponivel"},
      {"an XML page is passed on, not wrapped, and the parser says why it is no JSON", "<erro>falhou</erro>",
       "application/xml", 200, "X999", ErroDoParser("<erro>falhou</erro>")},
      {"a JSON that is no object", "[1,2]", "application/json", 200, "X999", ErroDoParser("[1,2]")},
      {"a vendor error", json{{"erros", json::array({json{{"codigo", "E12"}, {"descricao", "DPS inexistente"}}})}}.dump(),
       "application/json", 200, "E12", "DPS inexistente"},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{std::string("GET /api/nfseDps/9") + kToken,
                     json{{"status", k.status}, {"ctype", k.ctype}, {"client_cert", false}, {"body", k.corpo}}}});
    c_->ConsultarDPSPorChave("9");
    const auto& q = c_->WebService().ConsultaNFSeporRps;
    Registrar(k.nome, "ConsultarNFSePorRps", q);
    EXPECT_FALSE(q.Sucesso) << k.nome;
    ASSERT_GE(q.Erros().Count(), 1) << k.nome;
    EXPECT_EQ(q.Erros()[0].Codigo, k.codigo) << k.nome;
    // An empty description skips the comparison.
    if (!k.descricao.empty()) EXPECT_EQ(q.Erros()[0].Descricao, k.descricao) << k.nome;
  }
  // The vendor's error beside a note: the note is stored all the same.
  const std::string nota =
      "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><infNFSe Id=\"NFS1\"><nNFSe>78</nNFSe><DPS><infDPS>"
      "<nDPS>9</nDPS></infDPS></DPS></infNFSe></NFSe>";
  mock_->Cenario({{std::string("GET /api/nfseDps/9") + kToken,
                   json{{"status", 200},
                        {"ctype", "application/json"},
                        {"client_cert", false},
                        {"body", json{{"chaveAcesso", "CH-9"},
                                      {"nfseXmlGZipB64", nota},
                                      {"erros", json::array({json{{"codigo", "E20"}, {"descricao", "Aviso"}}})}}
                                     .dump()}}}});
  // Emptied first, so the count of one below can only come from this answer.
  c_->NotasFiscais().Clear();
  c_->ConsultarDPSPorChave("9");
  // n refers to the component c_ holds now and must not be used once c_ is given a new one below.
  const auto& n = c_->WebService().ConsultaNFSeporRps;
  ASSERT_EQ(n.Erros().Count(), 1);
  EXPECT_EQ(n.Erros()[0].Codigo, "E20");
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  // The RPS number is taken from nDPS inside the note's XML.
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().IdentificacaoRps.Numero, "9");

  // The key never goes over plain http://.
  c_ = Componente("http://127.0.0.1:1/api");
  // The new component has a plain http address. The single error has to speak of the missing TLS,
  // not of a failed connection.
  c_->ConsultarDPSPorChave("9");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  ASSERT_EQ(q.Erros().Count(), 1);
  EXPECT_NE(q.Erros()[0].Descricao.find("sem TLS"), std::string::npos) << q.Erros()[0].Descricao;
  // The message may explain the refusal but must not quote the key.
  EXPECT_EQ(q.Erros()[0].Descricao.find("QvChave"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::nfse
