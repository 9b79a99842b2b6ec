// The national provider against the loopback double: the DPS and the event
// request as they travel (packing, signature, published schemas), the
// answers as the API gives them.
#include <functional>
#include <gtest/gtest.h>

#include "platform/base/session_date.h"


#include "nfse/national/packing.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/provider/webservice.h"
#include "nfse/testing/nfse_fixture.h"
#include "platform/crypto/encoding.h"
#include "platform/report/testing/pdf_tools.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;

const std::string kChave = "35503081211222333000181000000000012326030000001235";

fs::path PastaSchemas(const fs::path& base) { return PastaSchemasNacional(base); }

std::string Servicos(const std::string& url) {
  return "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=PadraoNacional\n"
         "[PadraoNacional]\nVersao=1.01\nHomRecepcionar=" + url + "\nProRecepcionar=" + url +
         "\nHomVersaoNT=\nProVersaoNT=0\n";
}

void PreencherDPS(TNFSe& n) {
  n.IdentificacaoRps.Numero = "123";
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissao = dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0);
  n.Competencia = dfe::EncodeDateTime(2026, 3, 10);
  n.verAplic = "Quinvo1.0";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Prestador.Endereco.UF = "SP";
  n.Prestador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente & Filhos Ltda";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.ItemListaServico = "010101";
  n.Servico.CodigoNBS = "115022000";
  n.Servico.Discriminacao = "Desenvolvimento de sistema\nsob encomenda";
  n.Servico.Valores.ValorServicos = 1500;
  n.Servico.Valores.tribMun.pAliq = 2;
}

class NFSeNational : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(Saida() / "national" / std::to_string(::getpid()));
    mock_ = new TMockNFSe(*dir_ / "mock");
    if (schema_sets::Present()) PastaSchemas(*dir_ / "schemas");
  }
  static void TearDownTestSuite() {
    delete mock_;
    // The documents of the run stay; the copied schema sets go.
    std::error_code ec;
    fs::remove_all(*dir_ / "schemas", ec);
    delete dir_;
  }
  void SetUp() override {
    if (!schema_sets::Present()) GTEST_SKIP() << schema_sets::MissingReason();
    docs_ = *dir_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(docs_);
    c_ = NovoComponente(Servicos(mock_->Url()), docs_, mock_->Ca());
    c_->Configuracoes().Arquivos().SetPathSchemas((*dir_ / "schemas").string() + "/");
    c_->Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
    c_->Configuracoes().Geral().SetCodigoMunicipio(3550308);
    ASSERT_NE(c_->Provider(), nullptr);
    antes_ = mock_->Pedidos().size();
  }
  // The authority's NFS-e of a DPS as the national system answers it: the
  // groups the published schema asks for, signed over infNFSe (the test
  // PKI stands for the authority's certificate).
  std::string NFSeAutorizada(const std::string& dps) {
    const std::string d = dps.substr(dps.find("<DPS"));
    const std::string nfse =
        "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infNFSe Id=\"NFS" + kChave +
        "\"><xLocEmi>São Paulo</xLocEmi><xLocPrestacao>São Paulo</xLocPrestacao><nNFSe>123</nNFSe>"
        "<cLocIncid>3550308</cLocIncid><xLocIncid>São Paulo</xLocIncid>"
        "<xTribNac>Análise e desenvolvimento de sistemas.</xTribNac><verAplic>SefinNac</verAplic><ambGer>2</ambGer>"
        "<tpEmis>1</tpEmis><cStat>100</cStat><dhProc>2026-03-10T10:00:05-03:00</dhProc><nDFSe>1</nDFSe>"
        "<emit><CNPJ>11222333000181</CNPJ><IM>12345</IM><xNome>Prestadora Teste</xNome><enderNac>"
        "<xLgr>Rua Libero Badaro</xLgr><nro>100</nro><xBairro>Centro</xBairro><cMun>3550308</cMun><UF>SP</UF>"
        "<CEP>01008000</CEP></enderNac></emit>"
        "<valores><vBC>1500.00</vBC><pAliqAplic>2.00</pAliqAplic><vISSQN>30.00</vISSQN><vLiq>1470.00</vLiq>"
        "</valores>" + d + "</infNFSe></NFSe>";
    return c_->SSL().Assinar(nfse, "NFSe", "infNFSe", {}, {}, {}, "Id");
  }
  // The DPS of PreencherDPS as the provider writes and signs it.
  std::string DpsAssinada() {
    TNFSe n;
    PreencherDPS(n);
    std::string xml, alertas;
    EXPECT_TRUE(c_->Provider()->GerarXml(n, xml, alertas)) << alertas;
    return c_->SSL().Assinar(xml, "DPS", "infDPS", {}, {}, {}, "Id");
  }
  // The published schema's verdict on an NFS-e document ("" when valid).
  std::string ErroSchemaNFSe(const std::string& xml) {
    std::string erro;
    c_->SSL().Validar(xml, (*dir_ / "schemas" / "PadraoNacional" / "1.01" / "Homologacao" / "NFSe_v1.01.xsd").string(),
                      erro);
    return erro;
  }
  std::vector<json> Novos() const {
    auto t = mock_->Pedidos();
    return std::vector<json>(t.begin() + static_cast<long>(antes_), t.end());
  }
  static fs::path* dir_;
  static TMockNFSe* mock_;
  fs::path docs_;
  std::unique_ptr<TFiscNFSeX> c_;
  size_t antes_ = 0;
};
fs::path* NFSeNational::dir_ = nullptr;
TMockNFSe* NFSeNational::mock_ = nullptr;

TEST_F(NFSeNational, IssueSendsOneSignedValidDpsAndFilesTheNFSe) {
  EXPECT_EQ(c_->Provider()->NomeClasse(), "TFiscNFSeProviderPadraoNacional");
  PreencherDPS(c_->NotasFiscais().New().NFSe());
  // The answer carries the DPS the double received: built after the request.
  mock_->Cenario({{"POST /nfse", Resposta("{}")}});
  c_->Emitir("1", meAutomatico, false);
  auto pedidos = Novos();
  ASSERT_EQ(pedidos.size(), 1u);
  const json corpo = json::parse(pedidos[0]["body"].get<std::string>());
  ASSERT_EQ(corpo.size(), 1u);
  ASSERT_TRUE(corpo.contains("dpsXmlGZipB64"));
  EXPECT_EQ(pedidos[0]["content_type"], "application/json");
  EXPECT_FALSE(pedidos[0]["client_cn"].get<std::string>().empty());
  const std::string dps = DescompactarBase64(corpo["dpsXmlGZipB64"].get<std::string>());
  Gravar(Saida() / "dps-emissao.xml", dps);
  EXPECT_NE(dps.find("<infDPS Id=\"DPS355030821122233300018100001000000000000123\""), std::string::npos);
  EXPECT_EQ(VerificarAssinatura(dps, "http://www.sped.fazenda.gov.br/nfse:infDPS", mock_->Ca()), "");
  std::string erro;
  c_->SSL().Validar(dps, (*dir_ / "schemas" / "PadraoNacional" / "1.01" / "Homologacao" / "DPS_v1.01.xsd").string(),
                    erro);
  EXPECT_EQ(erro, "");
  // "{}" holds no NFS-e: nothing is confirmed.
  EXPECT_FALSE(c_->NotasFiscais().Items(0).Confirmada);

  // Now the authority's answer with the NFS-e of that DPS.
  c_->NotasFiscais().Clear();
  PreencherDPS(c_->NotasFiscais().New().NFSe());
  const json ok = {{"tipoAmbiente", 2},
                   {"dataHoraProcessamento", "2026-03-10T10:00:05-03:00"},
                   {"idDps", "DPS355030821122233300018100001000000000000123"},
                   {"chaveAcesso", kChave},
                   {"nfseXmlGZipB64", CompactarGZipBase64(NFSeAutorizada(dps))}};
  mock_->Cenario({{"POST /nfse", Resposta(ok.dump())}});
  c_->Emitir("2", meAutomatico, false);
  auto& e = c_->WebService().Emite;
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.NumeroNota, "123");
  EXPECT_EQ(e.CodigoVerificacao, kChave);
  EXPECT_EQ(e.Resumos().Count(), 0);
  EXPECT_EQ(e.idNota, "DPS355030821122233300018100001000000000000123");
  const auto& nota = c_->NotasFiscais().Items(0);
  EXPECT_TRUE(nota.Confirmada);
  EXPECT_EQ(fs::path(nota.NomeArq).filename(), kChave + "-nfse.xml");
  EXPECT_TRUE(fs::exists(nota.NomeArq));
  EXPECT_DOUBLE_EQ(nota.NFSe().Servico.Valores.ValorLiquidoNfse, 1470.0);
  // The stored note is the authority's document: valid for the published
  // set, its signature and the DPS's intact.
  const std::string guardada = Ler(nota.NomeArq);
  EXPECT_EQ(ErroSchemaNFSe(guardada), "");
  const std::vector<std::string> ids = {"http://www.sped.fazenda.gov.br/nfse:infNFSe",
                                        "http://www.sped.fazenda.gov.br/nfse:infDPS"};
  EXPECT_EQ(VerificarAssinatura(guardada, ids, mock_->Ca()), "");
  Gravar(Saida() / "nfse-emissao.xml", guardada);

  // The document as plain markup is no packed answer: it is not read.
  c_->NotasFiscais().Clear();
  PreencherDPS(c_->NotasFiscais().New().NFSe());
  json plano = ok;
  plano["nfseXmlGZipB64"] = NFSeAutorizada(dps);
  mock_->Cenario({{"POST /nfse", Resposta(plano.dump())}});
  c_->Emitir("3", meAutomatico, false);
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.NumeroNota, "");
  EXPECT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_FALSE(c_->NotasFiscais().Items(0).Confirmada);
}

TEST_F(NFSeNational, RefusalsAndBrokenAnswers) {
  struct TCaso {
    const char* nome;
    json resposta;
    const char* codigo;
    const char* texto;
  };
  const TCaso casos[] = {
      {"vazia", Resposta(""), "X999", "WebService retornou um XML vazio."},
      {"html", Resposta("<html><body>Bad gateway</body></html>", 502, "text/html"), "E9999", "Bad gateway"},
      {"erro sem codigo", Resposta(R"({"erros":[{"descricao":"DPS recusada"}]})"), "", "DPS recusada"},
      {"erro minusculo", Resposta(R"({"erro":{"codigo":"E0014","descricao":"Duplicada"}})"), "E0014", "Duplicada"},
      // A refusal is one whatever its keys: capitalised without a code, or
      // with members no key set names (its whole text kept).
      {"maiusculo sem codigo", Resposta(R"({"Erros":[{"Descricao":"DPS recusada"}]})"), "", "DPS recusada"},
      {"chaves desconhecidas", Resposta(R"({"erros":{"detalhe":"CNPJ bloqueado"}})"), "", "CNPJ bloqueado"},
      // A message that is no object is the library's type error.
      {"mensagem sem objeto", Resposta(R"({"erros":["DPS recusada"]})"), "X999",
       "Erro de Conexão: [json.exception.type_error.302] type must be object, but is string"},
  };
  for (const auto& caso : casos) {
    c_->NotasFiscais().Clear();
    PreencherDPS(c_->NotasFiscais().New().NFSe());
    mock_->Cenario({{"POST /nfse", caso.resposta}});
    c_->Emitir("1", meAutomatico, false);
    const auto& e = c_->WebService().Emite;
    EXPECT_FALSE(e.Sucesso) << caso.nome;
    ASSERT_GE(e.Erros().Count(), 1) << caso.nome;
    EXPECT_EQ(e.Erros()[0].Codigo, caso.codigo) << caso.nome;
    EXPECT_NE(e.Erros()[0].Descricao.find(caso.texto), std::string::npos) << caso.nome << ": " << e.Erros()[0].Descricao;
    EXPECT_EQ(c_->Status(), stNFSeIdle);
  }

  // A message object with no member at all refuses nothing and warns of
  // nothing.
  c_->NotasFiscais().Clear();
  PreencherDPS(c_->NotasFiscais().New().NFSe());
  mock_->Cenario({{"POST /nfse", Resposta(R"({"erros":[{}],"alertas":[{"codigo":null,"descricao":""}]})")}});
  c_->Emitir("1", meAutomatico, false);
  EXPECT_EQ(c_->WebService().Emite.Erros().Count(), 0);
  EXPECT_EQ(c_->WebService().Emite.Alertas().Count(), 0);

  // A proxy's page comes back in the shape of the national answer, its
  // members in that answer's order, the page as the one error's description.
  c_->NotasFiscais().Clear();
  PreencherDPS(c_->NotasFiscais().New().NFSe());
  mock_->Cenario({{"POST /nfse", Resposta("<html>Bad gateway</html>", 502, "text/html")}});
  c_->Emitir("1", meAutomatico, false);
  EXPECT_EQ(c_->WebService().Emite.ArquivoRetorno,
            R"({"tipoAmbiente":"","versaoAplicativo":"","dataHoraProcessamento":"","idDps":"","chaveAcesso":"",)"
            R"("nfseXmlGZipB64":"","erros":[{"mensagem":"","codigo":"E9999","descricao":"<html>Bad gateway</html>",)"
            R"("complemento":""}]})");

  // An answer between braces that is no JSON, or a JSON array, ends the
  // emission with the parser's message, as the component's exception.
  const std::pair<const char*, const char*> quebradas[] = {{"{quebrado}", "parse error"},
                                                           {"[1]", "type must be object, but is array"}};
  for (const auto& [corpo, texto] : quebradas) {
    c_->NotasFiscais().Clear();
    PreencherDPS(c_->NotasFiscais().New().NFSe());
    mock_->Cenario({{"POST /nfse", Resposta(corpo)}});
    try {
      c_->Emitir("1", meAutomatico, false);
      ADD_FAILURE() << corpo;
    } catch (const EFiscNFSeException& e) {
      EXPECT_NE(std::string(e.what()).find(texto), std::string::npos) << corpo << ": " << e.what();
    }
  }

  // Two notes: refused before anything is signed or sent.
  const size_t n = mock_->Pedidos().size();
  c_->NotasFiscais().Clear();
  PreencherDPS(c_->NotasFiscais().New().NFSe());
  PreencherDPS(c_->NotasFiscais().New().NFSe());
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X003");
  EXPECT_NE(e.Erros()[0].Descricao.find("(máximo de 1 DPS) excedido. Quantidade atual: 2"), std::string::npos);
  EXPECT_EQ(mock_->Pedidos().size(), n);

  // No certificate to sign with: the signer's exception ends the emission,
  // nothing is sent and no error entry stands in for it.
  c_->NotasFiscais().Clear();
  PreencherDPS(c_->NotasFiscais().New().NFSe());
  c_->Configuracoes().Certificados().SetDadosPFX("");
  c_->Configuracoes().Certificados().SetArquivoPFX("");
  EXPECT_ANY_THROW(c_->Emitir("1", meAutomatico, false));
  EXPECT_EQ(e.Erros().Count(), 0);
  EXPECT_FALSE(e.Sucesso);
  EXPECT_EQ(mock_->Pedidos().size(), n);
  // Raised while the message was prepared: the status stays the emission's.
  EXPECT_EQ(c_->Status(), stNFSeRecepcao);
}

// The event request the double received last, unpacked from its JSON body.
std::string PedidoRecebido(const json& pedido) {
  const json corpo = json::parse(pedido["body"].get<std::string>());
  return DescompactarBase64(corpo["pedidoRegistroEventoXmlGZipB64"].get<std::string>());
}

// The authorised event document the national system answers with: the
// request as it arrived inside infEvento, signed by the system (the test
// server's certificate stands for it).
std::string EventoAutorizado(const std::string& pedido) {
  const std::string documento =
      "<evento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infEvento Id=\"EVT" + kChave +
      "101101001\"><verAplic>SefinNac</verAplic><ambGer>2</ambGer><nSeqEvento>1</nSeqEvento>"
      "<dhProc>2026-03-11T09:30:05-03:00</dhProc><nDFe>7</nDFe>" +
      pedido.substr(pedido.find("<pedRegEvento")) + "</infEvento></evento>";
  auto sistema = NovoComponente(Servicos("https://127.0.0.1:9/"), fs::path(::testing::TempDir()) / "sefin", Saida() / "ca.pem");
  sistema->Configuracoes().Certificados().SetDadosPFX(Bytes(Pki().Pfx(Pki().server(), "s3nh@Cert")));
  return sistema->SSL().Assinar(documento, "evento", "infEvento", {}, {}, {}, "Id");
}

// A cancellation of the NFS-e kChave at a fixed moment.
TInfEvento Cancelamento(const std::string& motivo) {
  TInfEvento ev;
  ev.pedRegEvento.tpAmb = 2;
  ev.pedRegEvento.verAplic = "Quinvo1.0";
  ev.pedRegEvento.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0);
  ev.pedRegEvento.chNFSe = kChave;
  ev.pedRegEvento.tpEvento = teCancelamento;
  ev.pedRegEvento.cMotivo = 1;
  ev.pedRegEvento.xMotivo = motivo;
  return ev;
}

TEST_F(NFSeNational, CancellationEventAndItsQuery) {
  // Filed by month: the request under the month of its event, the authorised
  // event under the month the system processed it, whatever the day the run
  // sends them on.
  c_->Configuracoes().Arquivos().SetSepararPorMes(true);
  TInfEvento ev = Cancelamento("Erro na emissão & valor d'agua \"x\"");
  const std::string idPre = "PRE" + kChave + "101101001";
  const std::string caminho = "/nfse/" + kChave + "/eventos";
  // The request is the same text at every sending (a fixed moment, a
  // deterministic signature): a first sending, refused, shows what the
  // authorised event will hold.
  mock_->Cenario({{"POST " + caminho,
                   Resposta(R"({"erros":[{"codigo":"E9999","descricao":"Servico indisponivel"}]})", 503)}});
  c_->EnviarEvento(ev);
  EXPECT_FALSE(c_->WebService().EnviarEvento.Sucesso);
  ASSERT_EQ(Novos().size(), 1u);
  const std::string primeiro = PedidoRecebido(Novos()[0]);
  const std::string evento = EventoAutorizado(primeiro);
  ASSERT_NE(evento.find("<Signature"), std::string::npos) << evento;
  antes_ = mock_->Pedidos().size();

  mock_->Cenario({{"POST " + caminho,
                   Resposta(json{{"dataHoraProcessamento", "2026-03-11T09:30:05-03:00"},
                                 {"eventoXmlGZipB64", CompactarGZipBase64(evento)}}
                                .dump())}});
  c_->EnviarEvento(ev);
  const auto& r = c_->WebService().EnviarEvento;
  EXPECT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
  EXPECT_EQ(r.DescSituacao, "Nota Cancelada");
  EXPECT_TRUE(r.SucessoCanc);
  EXPECT_EQ(r.tpEvento, teCancelamento);
  auto pedidos = Novos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0]["path"], caminho);
  const std::string ped = PedidoRecebido(pedidos[0]);
  EXPECT_EQ(ped, primeiro);
  Gravar(Saida() / "evento-cancelamento.xml", ped);
  EXPECT_NE(ped.find("Id=\"" + idPre + "\""), std::string::npos);
  EXPECT_NE(ped.find("<nPedRegEvento>001</nPedRegEvento>"), std::string::npos);
  EXPECT_NE(ped.find("<cMotivo>1</cMotivo>"), std::string::npos);
  // Only "&", "<" and ">" are escaped; quotes go as they are.
  EXPECT_NE(ped.find("&amp; valor d'agua \"x\"</xMotivo>"), std::string::npos) << ped;
  EXPECT_EQ(VerificarAssinatura(ped, "http://www.sped.fazenda.gov.br/nfse:infPedReg", mock_->Ca()), "");
  std::string erro;
  c_->SSL().Validar(ped,
                    (*dir_ / "schemas" / "PadraoNacional" / "1.01" / "Homologacao" / "pedRegEvento_v1.01.xsd").string(),
                    erro);
  EXPECT_EQ(erro, "");

  // Filed by the program side by side: the request under ID + "-pedRegEvento",
  // the authorised event under ID + "-procEveNFSe", which holds the request
  // as it was sent, signed.
  const std::string id = kChave + "101101001";
  const fs::path notas = docs_ / "notas" / "202603";
  ASSERT_TRUE(fs::exists(notas / (id + "-pedRegEvento.xml")));
  const std::string proc = Ler(notas / (id + "-procEveNFSe.xml"));
  EXPECT_EQ(r.PathNome, (notas / (id + "-procEveNFSe.xml")).string());
  EXPECT_NE(proc.find(ped.substr(ped.find("<pedRegEvento"))), std::string::npos) << proc;
  c_->SSL().Validar(proc, (*dir_ / "schemas" / "PadraoNacional" / "1.01" / "Homologacao" / "evento_v1.01.xsd").string(),
                    erro);
  EXPECT_EQ(erro, "");
  EXPECT_EQ(VerificarAssinatura(proc, "http://www.sped.fazenda.gov.br/nfse:infPedReg", mock_->Ca()), "");

  // One event by type and sequence: the third form of the path, the
  // document Base64-encoded twice.
  const std::string um = "/nfse/" + kChave + "/eventos/101101/001";
  mock_->Cenario({{"GET " + um,
                   Resposta(json{{"dataHoraProcessamento", "2026-03-11T09:31:00-03:00"},
                                 {"eventos", json::array({{{"chaveAcesso", kChave},
                                                           {"tipoEvento", "101101"},
                                                           {"arquivoXml", crypto::Base64Encode(CompactarGZipBase64(evento))}}})}}
                                .dump())}});
  c_->ConsultarEvento(kChave, teCancelamento, 1);
  const auto& q = c_->WebService().ConsultarEvento;
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_EQ(Novos().back()["path"], um);
  EXPECT_EQ(Novos().back()["method"], "GET");
  EXPECT_EQ(Novos().back()["body"], "");
  EXPECT_EQ(q.DescSituacao, "Nota Cancelada");
  ASSERT_EQ(q.Resumos().Count(), 1);
  EXPECT_EQ(q.Resumos()[0].TipoDoc, "Evento de Cancelamento de NFS-e");
  EXPECT_EQ(q.XmlRetorno(), evento);

  // One event whose document does not decode from Base64: the reading's
  // error, not a missing document.
  mock_->Cenario({{"GET " + um, Resposta(json{{"eventos", json::array({{{"chaveAcesso", kChave},
                                                                       {"tipoEvento", "101101"},
                                                                       {"arquivoXml", "%%%%"}}})}}
                                             .dump())}});
  c_->ConsultarEvento(kChave, teCancelamento, 1);
  EXPECT_FALSE(q.Sucesso);
  ASSERT_EQ(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Codigo, "X999");
  EXPECT_EQ(q.Erros()[0].Descricao, "Erro de Conexão: Texto Base64 inválido.");

  // An event list of another kind, or an event that is no object, is the
  // library's type error: X999, and no event is read.
  for (const json& eventos : {json::object(), json::array({"101101"})}) {
    mock_->Cenario({{"GET " + um, Resposta(json{{"dataHoraProcessamento", "2026-03-11T09:31:00-03:00"},
                                                {"eventos", eventos}}.dump())}});
    c_->ConsultarEvento(kChave, teCancelamento, 1);
    EXPECT_FALSE(q.Sucesso) << eventos.dump();
    ASSERT_EQ(q.Erros().Count(), 1) << eventos.dump();
    EXPECT_EQ(q.Erros()[0].Codigo, "X999");
    EXPECT_NE(q.Erros()[0].Descricao.find("type must be"), std::string::npos) << q.Erros()[0].Descricao;
    EXPECT_EQ(q.Resumos().Count(), 0);
  }

  // A key that is not one never reaches the URL.
  const size_t n = mock_->Pedidos().size();
  c_->ConsultarEvento("../../x");
  ASSERT_EQ(c_->WebService().ConsultarEvento.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().ConsultarEvento.Erros()[0].Codigo, "X118");
  EXPECT_EQ(mock_->Pedidos().size(), n);

  // An event without a type names no group: its request cannot be signed
  // and nothing is sent.
  TInfEvento nenhum = Cancelamento("Sem tipo de evento");
  nenhum.pedRegEvento.tpEvento = teNenhum;
  c_->EnviarEvento(nenhum);
  const auto& sem = c_->WebService().EnviarEvento;
  EXPECT_FALSE(sem.Sucesso);
  ASSERT_EQ(sem.Erros().Count(), 1);
  EXPECT_EQ(sem.Erros()[0].Codigo, "X801");
  EXPECT_EQ(mock_->Pedidos().size(), n);
}

// The DPS is asked for by the 42 characters after "DPS" of its identifier;
// nothing but letters and digits goes into the path.
TEST_F(NFSeNational, TheDpsQueryTakesTheIdentifierAfterItsPrefix) {
  const std::string id = std::string("3550308") + "2" + "11222333000181" + "00001" + "000000000000057";
  ASSERT_EQ(id.size(), 42u);
  mock_->Cenario({{"GET /dps/" + id,
                   Resposta(json{{"erros", {{{"Codigo", "E2404"}, {"Descricao", "DPS não encontrada."}}}}}.dump(),
                            404)}});
  c_->ConsultarDPSPorChave(id);
  const auto& r = c_->WebService().ConsultaNFSeporRps;
  ASSERT_EQ(Novos().size(), 1u);
  EXPECT_EQ(Novos()[0]["path"], "/dps/" + id);
  EXPECT_EQ(Novos()[0]["method"], "GET");
  EXPECT_FALSE(r.Sucesso);
  ASSERT_EQ(r.Erros().Count(), 1);
  EXPECT_EQ(r.Erros()[0].Codigo, "E2404");
  struct Caso {
    std::string id, descricao;
  };
  for (const Caso& c : {Caso{"", "Chave da DPS não informada."},
                        Caso{"../../nfse/" + id, "Chave da DPS inválida: ../../nfse/" + id}}) {
    c_->ConsultarDPSPorChave(c.id);
    ASSERT_EQ(r.Erros().Count(), 1) << c.id;
    EXPECT_EQ(r.Erros()[0].Codigo, "X126");
    EXPECT_EQ(r.Erros()[0].Descricao, c.descricao);
  }
  EXPECT_EQ(Novos().size(), 1u);
}

TEST_F(NFSeNational, AQueryWhoseAnswerIsNoJsonObjectEndsInItsError) {
  // A broken answer to a query or an event is its error, with the parser's
  // message; nothing leaves the component as an exception.
  const std::string id = std::string("3550308") + "2" + "11222333000181" + "00001" + "000000000000057";
  struct TConsulta {
    const char* nome;
    std::string rota;
    std::function<const TNFSeWebserviceResponse&()> chamar;
  };
  const TConsulta consultas[] = {
      {"dps", "GET /dps/" + id,
       [&]() -> const TNFSeWebserviceResponse& {
         c_->ConsultarDPSPorChave(id);
         return c_->WebService().ConsultaNFSeporRps;
       }},
      {"chave", "GET /nfse/" + kChave,
       [&]() -> const TNFSeWebserviceResponse& {
         c_->ConsultarNFSePorChave(kChave);
         return c_->WebService().ConsultaNFSe;
       }},
      {"dfe", "GET /DFe/5?cnpjConsulta=11222333000181",
       [&]() -> const TNFSeWebserviceResponse& {
         c_->ConsultarDFe("11222333000181", 5);
         return c_->WebService().ConsultarDFe;
       }},
      {"parametros", "GET /parametrizacao/3550308/03-15-2026/retencoes",
       [&]() -> const TNFSeWebserviceResponse& {
         c_->ConsultarParametros(pmRetencoes, "", dfe::EncodeDateTime(2026, 3, 15));
         return c_->WebService().ConsultarParam;
       }},
      // The event and the event query read their answers the same way.
      {"evento", "POST /nfse/" + kChave + "/eventos",
       [&]() -> const TNFSeWebserviceResponse& {
         c_->EnviarEvento(Cancelamento("Erro na emissão"));
         return c_->WebService().EnviarEvento;
       }},
      {"eventos", "GET /nfse/" + kChave + "/eventos",
       [&]() -> const TNFSeWebserviceResponse& {
         c_->ConsultarEvento(kChave);
         return c_->WebService().ConsultarEvento;
       }},
  };
  const std::pair<const char*, const char*> quebradas[] = {{"{quebrado}", "parse error"},
                                                           {"[1]", "type must be object, but is array"}};
  for (const auto& q : consultas)
    for (const auto& [corpo, texto] : quebradas) {
      mock_->Cenario({{q.rota, Resposta(corpo)}});
      const TNFSeWebserviceResponse* r = nullptr;
      ASSERT_NO_THROW(r = &q.chamar()) << q.nome << " " << corpo;
      EXPECT_FALSE(r->Sucesso) << q.nome << " " << corpo;
      ASSERT_EQ(r->Erros().Count(), 1) << q.nome << " " << corpo;
      EXPECT_EQ(r->Erros()[0].Codigo, "X999") << q.nome;
      EXPECT_EQ(r->Erros()[0].Descricao.rfind("Erro de Conexão: ", 0), 0u) << q.nome << ": " << r->Erros()[0].Descricao;
      EXPECT_NE(r->Erros()[0].Descricao.find(texto), std::string::npos) << q.nome << ": " << r->Erros()[0].Descricao;
      EXPECT_EQ(c_->Status(), stNFSeIdle) << q.nome;
    }
}

TEST_F(NFSeNational, QueryByKeyReadsPackedOrPlainDocuments) {
  const std::string doc = NFSeAutorizada(DpsAssinada());
  ASSERT_EQ(ErroSchemaNFSe(doc), "");
  for (const std::string& valor : {CompactarGZipBase64(doc), doc}) {
    c_->NotasFiscais().Clear();
    mock_->Cenario({{"GET /nfse/" + kChave,
                     Resposta(json{{"dataHoraProcessamento", "2026-03-10T10:00:05-03:00"}, {"nfseXmlGZipB64", valor}}
                                  .dump())}});
    c_->ConsultarNFSePorChave(kChave);
    const auto& q = c_->WebService().ConsultaNFSe;
    EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
    ASSERT_EQ(c_->NotasFiscais().Count(), 1);
    EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "123");
    EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().infNFSe.ID, kChave);
    EXPECT_EQ(Novos().back()["method"], "GET");
  }
  // The note of that DPS already held takes the answer (no second note); the
  // answer gives its date and document, not the number.
  c_->NotasFiscais().Clear();
  PreencherDPS(c_->NotasFiscais().New().NFSe());
  mock_->Cenario({{"GET /nfse/" + kChave,
                   Resposta(json{{"dataHoraProcessamento", "2026-03-10T10:00:05-03:00"},
                                 {"nfseXmlGZipB64", CompactarGZipBase64(doc)}}
                                .dump())}});
  c_->ConsultarNFSePorChave(kChave);
  EXPECT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "123");
  EXPECT_EQ(c_->WebService().ConsultaNFSe.NumeroNota, "");

  // Asked for the printed form, the PDF answer is stored under the key.
  const std::string pdf = report::testing::MinimalPdf("NFSE " + kChave);
  mock_->Cenario({{"GET /nfse/" + kChave, Resposta(pdf, 200, "application/pdf")}});
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorChave;
  i.tpRetorno = trPDF;
  i.ChaveNFSe = kChave;
  c_->ConsultarNFSeGenerico(i);
  const auto& q = c_->WebService().ConsultaNFSe;
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_EQ(fs::path(q.PathNome).filename().string(), kChave + "-nfse.pdf");
  EXPECT_EQ(Ler(q.PathNome), pdf);

  // The PDF is written also when the settings save no files, over the one
  // before, in the issuer's own folder when the folders go by CNPJ.
  auto& arquivos = c_->Configuracoes().Arquivos();
  arquivos.Salvar = false;
  arquivos.SepararPorCNPJ = true;
  const std::string outro = report::testing::MinimalPdf("NFSE outra");
  mock_->Cenario({{"GET /nfse/" + kChave, Resposta(outro, 200, "application/pdf")}});
  c_->ConsultarNFSeGenerico(i);
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_NE(q.PathNome.find("11222333000181"), std::string::npos) << q.PathNome;
  EXPECT_EQ(Ler(q.PathNome), outro);
  const std::string mesmo = q.PathNome;
  const std::string terceira = report::testing::MinimalPdf("NFSE terceira");
  mock_->Cenario({{"GET /nfse/" + kChave, Resposta(terceira, 200, "application/pdf")}});
  c_->ConsultarNFSeGenerico(i);
  EXPECT_EQ(q.PathNome, mesmo);
  EXPECT_EQ(Ler(q.PathNome), terceira);
}

TEST_F(NFSeNational, DistributionReadsNotesAndEvents) {
  const std::string nfse = NFSeAutorizada(DpsAssinada());
  ASSERT_EQ(ErroSchemaNFSe(nfse), "");
  const std::string evento = "<evento xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><infEvento Id=\"EVT" + kChave +
                             "101101001\"><nSeqEvento>1</nSeqEvento><dhProc>2026-03-11T09:30:05-03:00</dhProc>"
                             "<pedRegEvento><infPedReg><chNFSe>" + kChave +
                             "</chNFSe></infPedReg></pedRegEvento></infEvento></evento>";
  const json lote = {{"DataHoraProcessamento", "2026-03-12T08:00:00-03:00"},
                     {"StatusProcessamento", "DOCUMENTOS_LOCALIZADOS"},
                     {"LoteDFe", json::array({{{"NSU", 6}, {"ChaveAcesso", kChave}, {"TipoDocumento", "NFSE"},
                                               {"ArquivoXml", CompactarGZipBase64(nfse)}},
                                              {{"NSU", 7}, {"ChaveAcesso", kChave}, {"TipoDocumento", "EVENTO"},
                                               {"TipoEvento", "101101"}, {"ArquivoXml", CompactarGZipBase64(evento)}}})}};
  mock_->Cenario({{"GET /DFe/5?cnpjConsulta=11222333000181", Resposta(lote.dump())}});
  c_->ConsultarDFe("11222333000181", 5);
  const auto& d = c_->WebService().ConsultarDFe;
  EXPECT_TRUE(d.Sucesso) << (d.Erros().Count() ? d.Erros()[0].Descricao : "");
  ASSERT_EQ(d.Resumos().Count(), 2);
  EXPECT_EQ(d.Resumos()[0].NSU, 6);
  // The summary says where the note is, not its number.
  EXPECT_EQ(d.Resumos()[0].NumeroNota, "");
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "123");
  // The NFS-e's copy is the note's own, with its declaration; the event's as received.
  EXPECT_EQ(d.Resumos()[0].XmlRetorno.rfind("<?xml", 0), 0u) << d.Resumos()[0].XmlRetorno.substr(0, 60);
  EXPECT_EQ(d.Resumos()[0].XmlRetorno, c_->NotasFiscais().Items(0).XmlNfse());
  EXPECT_EQ(d.Resumos()[1].XmlRetorno, evento);
  EXPECT_EQ(d.Resumos()[1].tpEvento, teCancelamento);
  EXPECT_EQ(d.Resumos()[1].idNota, kChave);
  // The distribution does not mark a note's situation, and its documents
  // stay in their summaries.
  EXPECT_TRUE(d.DescSituacao.empty());
  EXPECT_NE(d.XmlRetorno(), evento);
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_TRUE(c_->NotasFiscais().Items(0).Confirmada);

  // The other two forms: the NSU alone, whatever it is, and the key's
  // events, whatever the NSU holds.
  const std::string nada = json{{"StatusProcessamento", "NENHUM_DOCUMENTO_LOCALIZADO"}}.dump();
  mock_->Cenario({{"GET /DFe/-1", Resposta(nada)}, {"GET /NFSe/" + kChave + "/Eventos", Resposta(nada)}});
  for (bool porChave : {false, true}) {
    antes_ = mock_->Pedidos().size();
    if (porChave)
      c_->ConsultarDFe(kChave);
    else
      c_->ConsultarDFe(-1);
    EXPECT_TRUE(d.Sucesso) << porChave << (d.Erros().Count() ? d.Erros()[0].Descricao : "");
    ASSERT_EQ(Novos().size(), 1u) << porChave;
    EXPECT_EQ(Novos()[0]["path"], porChave ? "/NFSe/" + kChave + "/Eventos" : std::string("/DFe/-1"));
    EXPECT_EQ(d.Situacao, "NENHUM_DOCUMENTO_LOCALIZADO");
    EXPECT_EQ(d.Resumos().Count(), 0);
  }
}

TEST_F(NFSeNational, MunicipalParametersPathAndLines) {
  const std::string caminho = "/parametrizacao/3550308/01.02.03.004/03-15-2026/aliquota";
  const json resp = {{"mensagem", "ok"},
                     {"dataHoraProcessamento", "15/03/2026 10:00:00"},
                     {"aliquotas", {{"01.02.03.004", json::array({{{"Incidencia", "Local"},
                                                                  {"Aliq", "2.00"},
                                                                  {"DtIni", "2026-01-01T00:00:00"},
                                                                  {"DtFim", ""}}})}}},
                     {"parametrosConvenio", {{"aderenteAmbienteNacional", "1"}, {"aderenteMAN", "0"}}}};
  mock_->Cenario({{"GET " + caminho, Resposta(resp.dump())}});
  c_->ConsultarParametros(pmAliquota, "01.02.03.004", dfe::EncodeDateTime(2026, 3, 15));
  const auto& p = c_->WebService().ConsultarParam;
  EXPECT_TRUE(p.Sucesso) << (p.Erros().Count() ? p.Erros()[0].Descricao : "");
  EXPECT_EQ(Novos().back()["path"], caminho);
  const std::vector<std::string> esperado = {"Mensagem: ok",
                                             "Insidencia: Local",
                                             "Alíquota: 2.00",
                                             "Data Inicial: " + convert::FormatSessionShortDate({2026, 1, 1}),
                                             "Data Final: ",
                                             "Aderente ao Ambiente Nacional: 1 - Sim",
                                             "Aderente ao Emissor Nacional:  - Não",
                                             "Aderente ao MAN: 0 - Não",
                                             "orig Cad: ",
                                             "Permite Aproveitameto de Créditos: "};
  EXPECT_EQ(p.Parametros, esperado);
  EXPECT_EQ(p.Data, dfe::EncodeDateTime(2026, 3, 15));

  // The answer's date is day/month/year, short forms included; a text that
  // is no such date (an ISO one, a 31st of February) ends the reading in
  // X999, as does an object member of another kind or a list element that
  // is no object.
  const std::string soAliquota = "/parametrizacao/3550308/01.02.03.004/03-15-2026/aliquota";
  mock_->Cenario({{"GET " + soAliquota, Resposta(json{{"mensagem", "ok"}, {"dataHoraProcessamento", "1/3/2026"}}.dump())}});
  c_->ConsultarParametros(pmAliquota, "01.02.03.004", dfe::EncodeDateTime(2026, 3, 15));
  EXPECT_TRUE(p.Sucesso) << (p.Erros().Count() ? p.Erros()[0].Descricao : "");
  EXPECT_EQ(p.Data, dfe::EncodeDateTime(2026, 3, 1));
  const json tortos[] = {
      {{"mensagem", "ok"}, {"dataHoraProcessamento", "2026-03-10T10:00:00"}},
      {{"mensagem", "ok"}, {"dataHoraProcessamento", "31/02/2026"}},
      {{"mensagem", "ok"}, {"aliquotas", json::array()}},
      {{"mensagem", "ok"}, {"parametrosConvenio", "1"}},
      {{"mensagem", "ok"}, {"aliquotas", {{"01.02.03.004", json::array({"2.00"})}}}},
      // A line's date that is no ISO date-time.
      {{"mensagem", "ok"}, {"aliquotas", {{"01.02.03.004", json::array({{{"DtIni", "2026-02-31T00:00:00"}}})}}}},
  };
  for (const json& t : tortos) {
    mock_->Cenario({{"GET " + soAliquota, Resposta(t.dump())}});
    c_->ConsultarParametros(pmAliquota, "01.02.03.004", dfe::EncodeDateTime(2026, 3, 15));
    EXPECT_FALSE(p.Sucesso) << t.dump();
    ASSERT_EQ(p.Erros().Count(), 1) << t.dump();
    EXPECT_EQ(p.Erros()[0].Codigo, "X999") << t.dump();
    EXPECT_EQ(p.Erros()[0].Descricao.rfind("Erro de Conexão: ", 0), 0u) << p.Erros()[0].Descricao;
  }
  const json semCasos[] = {
      {{"mensagem", "ok"}, {"retencoes", {{"artigoSexto", json::array()}}}},
      {{"mensagem", "ok"}, {"retencoes", {{"retencoesMunicipais", json::array({1})}}}},
  };
  for (const json& t : semCasos) {
    mock_->Cenario({{"GET /parametrizacao/3550308/03-15-2026/retencoes", Resposta(t.dump())}});
    c_->ConsultarParametros(pmRetencoes, "", dfe::EncodeDateTime(2026, 3, 15));
    ASSERT_EQ(p.Erros().Count(), 1) << t.dump();
    EXPECT_EQ(p.Erros()[0].Codigo, "X999") << t.dump();
  }

  // A list that comes as an object is no list: the reading ends in X999.
  const json torto = {{"mensagem", "ok"}, {"retencoes", {{"retencoesMunicipais", {{"descricao", "ISS"}}}}}};
  mock_->Cenario({{"GET /parametrizacao/3550308/03-15-2026/retencoes", Resposta(torto.dump())}});
  c_->ConsultarParametros(pmRetencoes, "", dfe::EncodeDateTime(2026, 3, 15));
  EXPECT_FALSE(p.Sucesso);
  ASSERT_EQ(p.Erros().Count(), 1);
  EXPECT_EQ(p.Erros()[0].Codigo, "X999");
  EXPECT_EQ(p.Erros()[0].Descricao.rfind("Erro de Conexão: ", 0), 0u) << p.Erros()[0].Descricao;
}

TEST_F(NFSeNational, DanfseOnlyFromARealPdf) {
  const std::string caminho = "/danfse/" + kChave;
  const std::string pdf = report::testing::MinimalPdf("DANFSE " + kChave);
  mock_->Cenario({{"GET " + caminho, Resposta(pdf, 200, "application/pdf")}});
  c_->ObterDANFSE(kChave);
  const auto& d = c_->WebService().ObterDANFSE;
  EXPECT_TRUE(d.Sucesso) << (d.Erros().Count() ? d.Erros()[0].Descricao : "");
  EXPECT_EQ(Ler(d.PathNome), pdf);
  EXPECT_EQ(Novos().back()["method"], "GET");

  // Text that merely holds "%PDF-" is no printed form.
  mock_->Cenario({{"GET " + caminho, Resposta(R"({"title":"Not Found %PDF-","status":404})", 404)}});
  c_->ObterDANFSE(kChave);
  EXPECT_FALSE(d.Sucesso);
  ASSERT_GE(d.Erros().Count(), 1);

  // The service's "not found" is that one refusal, whatever list it carries.
  mock_->Cenario({{"GET " + caminho,
                   Resposta(R"({"title":"Not Found","status":404,"erros":[{"codigo":"E404","descricao":"x"}]})", 404)}});
  c_->ObterDANFSE(kChave);
  EXPECT_FALSE(d.Sucesso);
  ASSERT_EQ(d.Erros().Count(), 1);
  EXPECT_EQ(d.Erros()[0].Codigo, "X214");
  EXPECT_EQ(d.Erros()[0].Descricao, "Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado.");

  // A key that is not one never reaches the URL.
  const size_t n = mock_->Pedidos().size();
  c_->ObterDANFSE("1/../../x");
  EXPECT_FALSE(d.Sucesso);
  EXPECT_EQ(d.Erros()[0].Codigo, "X118");
  // The refusals name the value that is wrong, not a missing one.
  c_->ConsultarDFe("1122233300018/", 5);
  EXPECT_EQ(c_->WebService().ConsultarDFe.Erros()[0].Codigo, "X130");
  EXPECT_EQ(c_->WebService().ConsultarDFe.Erros()[0].Descricao, "CNPJ inválido: 1122233300018/");
  c_->ConsultarParametros(pmBeneficios, "01.02.03.004", dfe::EncodeDateTime(2026, 3, 15), "12/../x");
  const auto& pm = c_->WebService().ConsultarParam;
  EXPECT_FALSE(pm.Sucesso);
  ASSERT_GE(pm.Erros().Count(), 1);
  EXPECT_EQ(pm.Erros()[0].Descricao, "Número do benefício inválido: 12/../x");
  EXPECT_EQ(mock_->Pedidos().size(), n);
}

TEST(NFSeWebservice, CredentialsMaskedInTheCopiesIntactOnTheWire) {
  const fs::path docs = Saida() / "mascara" / std::to_string(::getpid());
  fs::remove_all(docs);
  TFiscNFSeX c;
  auto& cfg = c.Configuracoes();
  cfg.Geral().Salvar = true;
  cfg.WebServices().Salvar = true;
  cfg.Arquivos().SetPathSalvar(docs.string());
  cfg.Geral().Emitente.WSSenha = "Segredo123";
  cfg.Geral().Emitente.WSChaveAcesso = "tok-987";
  std::string enviado;
  c.OnTransmit = [&](const std::string& dados, const std::string&, const std::string&, const std::string&,
                     std::string& resposta, int& http, int&) {
    enviado = dados;
    resposta = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope xmlns:s=\"x\"><s:Body><r>ok Segredo123</r>"
               "</s:Body></s:Envelope>";
    http = 200;
  };
  TFiscNFSeXWebserviceSoap11 ws(c, tmGerar, "https://127.0.0.1:1/ws");
  ws.Prefixo = "Lote 12/3-A.x";
  const std::string msg = "<GerarNfse><senha>Segredo123</senha><token>tok-987</token></GerarNfse>";
  const std::string r = ws.Executar("urn:GerarNfse", msg, {"r"}, {});
  EXPECT_NE(enviado.find("<senha>Segredo123</senha>"), std::string::npos);
  EXPECT_NE(r.find("Segredo123"), std::string::npos);
  int copias = 0;
  for (auto& e : fs::directory_iterator(docs)) {
    ++copias;
    EXPECT_EQ(e.path().filename().string().rfind("Lote123Ax-", 0), 0u) << e.path();
    const std::string t = Ler(e.path());
    EXPECT_EQ(t.find("Segredo123"), std::string::npos) << e.path();
    EXPECT_EQ(t.find("tok-987"), std::string::npos) << e.path();
  }
  EXPECT_EQ(copias, 4);

  // A SOAP fault in the answer is raised as "code - text".
  c.OnTransmit = [](const std::string&, const std::string&, const std::string&, const std::string&,
                    std::string& resposta, int& http, int&) {
    resposta = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
               "<faultcode>soap:Server</faultcode><faultstring>Servico indisponivel</faultstring></soap:Fault>"
               "</soap:Body></soap:Envelope>";
    http = 500;
  };
  TFiscNFSeXWebserviceSoap11 ws2(c, tmGerar, "https://127.0.0.1:1/ws");
  try {
    ws2.Executar("urn:GerarNfse", msg, {"r"}, {});
    FAIL() << "no exception";
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_STREQ(e.what(), "soap:Server - Servico indisponivel");
  }
}

TEST_F(NFSeNational, ServicesItDoesNotOfferAreRefusedUnderTheirCaption) {
  const size_t antes = mock_->Pedidos().size();
  TInfCancelamento canc;
  canc.NumeroNFSe = "10";
  EsperarRecusas(*c_, {
      {"Consulta Situação", c_->WebService().ConsultaSituacao, [&] { c_->ConsultarSituacao("P1", "1"); }},
      {"Consulta Lote RPS", c_->WebService().ConsultaLoteRps, [&] { c_->ConsultarLoteRps("P1", "1"); }},
      {"Preparar Cancela NFSe", c_->WebService().CancelaNFSe, [&] { c_->CancelarNFSe(canc); }},
      {"Preparar Gerar Token", c_->WebService().GerarToken, [&] { c_->GerarToken(); }},
      {"Preparar Consultar Seq RPS", c_->WebService().ConsultarSeqRps, [&] { c_->ConsultarSeqRps(); }},
      // The NFS-e query serves the access key alone.
      {"Preparar Consulta NFSe por Numero", c_->WebService().ConsultaNFSe, [&] { c_->ConsultarNFSePorNumero("10"); }},
      {"Preparar Consulta NFSe por Faixa", c_->WebService().ConsultaNFSe, [&] { c_->ConsultarNFSePorFaixa("1", "9"); }},
  });
  TInfConsultaNFSe porCodigo;
  porCodigo.tpConsulta = tcPorCodigoVerificacao;
  porCodigo.CodVerificacao = "AB12";
  c_->ConsultarNFSeGenerico(porCodigo);
  const auto& q = c_->WebService().ConsultaNFSe;
  ASSERT_EQ(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Codigo, "X001");
  EXPECT_EQ(q.Erros()[0].Descricao, "Serviço não implementado pelo Provedor.");
  EXPECT_EQ(mock_->Pedidos().size(), antes);
}

// A variant of the national API that offers the cancellation and writes no
// substitution message of its own: the substitution is prepared as every
// provider of its own layout prepares it (the cancellation request, then its
// one RPS) and refused only at the message.
class TNacionalComCancelamento : public TFiscNFSeProviderPadraoNacional {
 public:
  using TFiscNFSeProviderPadraoNacional::TFiscNFSeProviderPadraoNacional;
  std::string pedido;

 protected:
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s != TServicoNFSe::CancelaNFSe) return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    r.ArquivoEnvio = pedido;
  }
};

TEST_F(NFSeNational, TheSubstitutionChecksItsRequestAndItsOneRpsBeforeRefusingTheMessage) {
  TNacionalComCancelamento p(*c_);
  p.Configuracao();
  auto& r = c_->WebService().SubstituiNFSe;
  r.InfCancelamento().NumeroNFSe = "10";
  const struct {
    const char* pedido;
    int notas;
    const char* erro;
  } casos[] = {
      {"<Outro>10</Outro>", 1, "X107=Pedido de Cancelamento não informado."},
      {"<CancelarNfseEnvio><Pedido>10</Pedido></CancelarNfseEnvio>", 0, "X002=Nenhum RPS adicionado ao componente."},
      {"<CancelarNfseEnvio><Pedido>10</Pedido></CancelarNfseEnvio>", 2,
       "X003=Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.erro);
    c_->NotasFiscais().Clear();
    for (int i = 0; i < k.notas; ++i) PreencherDPS(c_->NotasFiscais().New().NFSe());
    p.pedido = k.pedido;
    ASSERT_NO_THROW(p.SubstituiNFSe());
    ASSERT_EQ(r.Erros().Count(), 1);
    EXPECT_EQ(r.Erros()[0].Codigo + "=" + r.Erros()[0].Descricao, k.erro);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(c_->Status(), stNFSeIdle);
  }
  // One note and a request: the RPS is written, then the message refused.
  c_->NotasFiscais().Clear();
  PreencherDPS(c_->NotasFiscais().New().NFSe());
  p.pedido = "<CancelarNfseEnvio><Pedido>10</Pedido></CancelarNfseEnvio>";
  try {
    p.SubstituiNFSe();
    ADD_FAILURE() << "no refusal";
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_STREQ(e.what(), "Serviço Gerar MSG Dados Substitui NFSe não implementado para este provedor.");
  }
  EXPECT_EQ(r.PedCanc, "<Pedido>10</Pedido>");
  EXPECT_NE(c_->NotasFiscais().Items(0).XmlRps.find("<DPS"), std::string::npos);
  EXPECT_EQ(c_->Status(), stNFSeIdle);
  EXPECT_EQ(mock_->Pedidos().size(), antes_);
}

TEST_F(NFSeNational, SpecialRegimesInTheLayoutsOneDigitCodesAndCaptions) {
  IFiscNFSeXProvider& p = *c_->Provider();
  const struct {
    TnfseRegimeEspecialTributacao regime;
    const char *codigo, *descricao;
  } casos[] = {
      {retNenhum, "0", "0 - Nenhum"},
      {retISSQNAutonomos, "5", "5 - Profissional Autônomo"},
      {retNotarioRegistrador, "4", "4 - Notário ou Registrador"},
      {retOutros, "9", "9 - Outros"},
      {retLucroReal, "", ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(c.regime), c.codigo);
    EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(c.regime), c.descricao);
  }
  bool ok = true;
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, " 1"), retNenhum);
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace quinvo::nfse
