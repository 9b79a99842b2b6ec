// Citta's own API against the loopback double: the NFS-e documents packed
// in a JSON batch, the query by RPS, the event as a national "evento", its
// JSON answers. Leaves test-output/nfse-providers/cittaapipropria/
// (log.jsonl with the credentials masked, the requests, answers.tsv).
#include <gtest/gtest.h>

#include <unistd.h>

#include "dfe/text/fiscal_text.h"
#include "nfse/national/packing.h"
#include "nfse/testing/nfse_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;

constexpr const char* kChaveAcesso = "QvChave&<\"4";
constexpr const char* kSenha = "QvSenha&<\"2";

fs::path Pasta() {
  const char* out = std::getenv("QUINVO_TEST_OUTPUT");
  return fs::path(out ? out : "/tmp/quinvo-test-output") / "nfse-providers";
}

void PreencherDps(TNFSe& n, const std::string& numero) {
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissao = dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0);
  n.Competencia = dfe::EncodeDateTime(2026, 3, 10);
  n.verAplic = "Quinvo1.0";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Prestador.Endereco.UF = "MG";
  n.Prestador.Endereco.CodigoMunicipio = "3106200";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente Teste";
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.ItemListaServico = "010101";
  n.Servico.Discriminacao = "Teste";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.tribMun.pAliq = 2;
}

class NFSeCittaAPIPropria : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string teste = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    saida_ = teste == "DocumentsQueriesAndEventsTravelAsTheVendorsApiAsks" ? Pasta() / "cittaapipropria"
                                                                : Pasta() / ".cases" / ("cittaapipropria-" + teste);
    fs::remove_all(saida_);
    fs::create_directories(saida_);
    mock_ = std::make_unique<TMockNFSe>(Pasta() / ".mock" / ("cittaapipropria-" + std::to_string(::getpid())));
    c_ = Componente(mock_->Url("/api"));
    ASSERT_NE(c_->Provider(), nullptr);
    ASSERT_EQ(c_->Provider()->NomeClasse(), "TFiscNFSeProviderCittaAPIPropria");
  }
  void TearDown() override {
    // The double's log, the credentials masked as in every copy on disk.
    std::ofstream f(saida_ / "log.jsonl", std::ios::binary | std::ios::trunc);
    for (json p : mock_->Pedidos()) {
      std::string linha = p.dump();
      for (const char* s : {kChaveAcesso, kSenha})
        linha = dfe::texto::Substituir(linha, json(std::string(s)).dump().substr(1, json(std::string(s)).dump().size() - 2),
                                       "********");
      f << linha << "\n";
    }
    std::ofstream a(saida_ / "answers.tsv", std::ios::binary | std::ios::trunc);
    a << "scenario\tservice\tSucesso\tcodes\ttext\n";
    for (const auto& l : answers_) a << l << "\n";
  }
  std::unique_ptr<TFiscNFSeX> Componente(const std::string& url) {
    auto c = NovoComponente("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Citta\nVersao=1.01\n"
                            "Params=APIPropria:\nHomRecepcionar=" + url + "\nHomGerarNFSe=" + url +
                                "\n[Citta]\nVersao=1.01\n",
                            saida_ / "docs", mock_->Ca());
    c->Configuracoes().Arquivos().SetPathSalvar((saida_ / "saved").string());
    auto& e = c->Configuracoes().Geral().Emitente;
    e.CNPJ = "11222333000181";
    e.InscMun = "12345";
    e.WSSenha = kSenha;
    e.WSChaveAcesso = kChaveAcesso;
    c->Configuracoes().Geral().SetCodigoMunicipio(3106200);
    if (c->Provider()) c->Provider()->ConfigSchemas().Validar = false;
    return c;
  }
  void Registrar(const std::string& cenario, const std::string& servico, const TNFSeWebserviceResponse& r) {
    std::string codigos, textos;
    for (int i = 0; i < r.Erros().Count(); ++i) {
      codigos += (codigos.empty() ? "" : ",") + r.Erros()[i].Codigo;
      textos += (textos.empty() ? "" : " | ") + r.Erros()[i].Descricao;
    }
    for (int i = 0; i < r.Alertas().Count(); ++i) codigos += (codigos.empty() ? "" : ",") + r.Alertas()[i].Codigo;
    answers_.push_back(cenario + "\t" + servico + "\t" + (r.Sucesso ? "true" : "false") + "\t" + codigos + "\t" + textos);
    Gravar(saida_ / (std::to_string(answers_.size()) + "-" + servico + ".xml"), r.ArquivoEnvio);
  }
  const TNFSeWebserviceResponse& Emitir(const std::string& numero) {
    c_->NotasFiscais().Clear();
    PreencherDps(c_->NotasFiscais().New().NFSe(), numero);
    c_->Emitir(numero, meAutomatico, false);
    return c_->WebService().Emite;
  }

  fs::path saida_;
  std::unique_ptr<TMockNFSe> mock_;
  std::unique_ptr<TFiscNFSeX> c_;
  std::vector<std::string> answers_;
};

const std::string kChave = "31062001211222333000181000000000012326030000001235";

std::string NFSe(const std::string& numero, const std::string& dps) {
  return "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infNFSe Id=\"NFS1\"><nNFSe>" + numero +
         "</nNFSe><dhProc>2026-03-10T10:00:05-03:00</dhProc><DPS versao=\"1.01\"><infDPS Id=\"DPS1\"><nDPS>" + dps +
         "</nDPS></infDPS></DPS></infNFSe></NFSe>";
}

TEST_F(NFSeCittaAPIPropria, DocumentsQueriesAndEventsTravelAsTheVendorsApiAsks) {
  const json lote = {{"DataHoraProcessamento", "2026-03-10T10:00:06"},
                     {"Lote", json::array({json{{"id", "N1"}, {"ChaveAcesso", "https://nota.test/1"},
                                                {"xmlGZipB64", CompactarGZipBase64(NFSe("61", "123"))}, {"Erros", json::array()}},
                                           json{{"id", "N2"}, {"ChaveAcesso", "https://nota.test/2"},
                                                {"xmlGZipB64", CompactarGZipBase64(NFSe("62", "124"))}}})}};
  mock_->Cenario({{"POST /api", Resposta(lote.dump())},
                  {"GET /api/123", Resposta(json{{"url", "https://nota.test/61"}, {"status", "Autorizada"}}.dump())},
                  {"POST /api/eventos", Resposta(json{{"DataHoraProcessamento", "2026-03-11T09:00:01"},
                                                      {"Lote", json::array({json{{"Erros", json::array()}}})}}
                                                     .dump())}});
  c_->NotasFiscais().Clear();
  PreencherDps(c_->NotasFiscais().New().NFSe(), "123");
  PreencherDps(c_->NotasFiscais().New().NFSe(), "124");
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  ASSERT_EQ(c_->NotasFiscais().Count(), 2);
  EXPECT_NE(c_->NotasFiscais().Items(0).XmlNfse().find("<nNFSe>61</nNFSe>"), std::string::npos);
  EXPECT_NE(c_->NotasFiscais().Items(1).XmlNfse().find("<nNFSe>62</nNFSe>"), std::string::npos);
  ASSERT_EQ(e.Resumos().Count(), 2);
  EXPECT_EQ(e.Resumos()[1].Link, "https://nota.test/2");
  // Each signed NFS-e document its own element of the batch.
  const json envio = mock_->Pedidos().front();
  EXPECT_EQ(envio["path"], "/api");
  const json corpo = json::parse(envio["body"].get<std::string>());
  ASSERT_EQ(corpo["LoteXmlGZipB64"].size(), 2u) << corpo.dump();
  for (const auto& d : corpo["LoteXmlGZipB64"]) {
    const std::string x = DescompactarBase64(d.get<std::string>());
    EXPECT_NE(x.find("<NFSe"), std::string::npos) << x;
    EXPECT_NE(x.find("</infNFSe><Signature"), std::string::npos) << x;
  }

  c_->ConsultarNFSePorRps("123", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("ok", "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_EQ(q.Link, "https://nota.test/61");
  EXPECT_EQ(q.Situacao, "Autorizada");
  EXPECT_EQ(mock_->Pedidos().back()["method"], "GET");

  for (const TtpEvento tipo : {teCancelamento, teCancelamentoSubstituicao}) {
    TInfEvento ev;
    ev.pedRegEvento.tpEvento = tipo;
    ev.pedRegEvento.chNFSe = kChave;
    ev.pedRegEvento.cMotivo = 1;
    ev.pedRegEvento.xMotivo = "Erro";
    ev.pedRegEvento.chSubstituta = kChave;
    ev.pedRegEvento.tpAmb = 2;
    ev.pedRegEvento.verAplic = "Quinvo1.0";
    ev.pedRegEvento.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 0, 0);
    c_->EnviarEvento(ev);
    const auto& r = c_->WebService().EnviarEvento;
    Registrar("ok", "EnviarEvento", r);
    EXPECT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
    // A substitution succeeds without cancelling as such.
    EXPECT_EQ(r.SucessoCanc, tipo == teCancelamento);
    const json p = mock_->Pedidos().back();
    EXPECT_EQ(p["path"], "/api/eventos");
    const json b = json::parse(p["body"].get<std::string>());
    ASSERT_EQ(b["LoteXmlGZipB64"].size(), 1u);
    const std::string x = DescompactarBase64(b["LoteXmlGZipB64"][0].get<std::string>());
    EXPECT_NE(x.find("<evento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.00\"><infEvento Id=\"EVT" + kChave),
              std::string::npos)
        << x;
    // The NFS-e number inside the key.
    EXPECT_NE(x.find("<nDFSe>123</nDFSe>"), std::string::npos) << x;
    EXPECT_NE(x.find("<CNPJAutor>11222333000181</CNPJAutor>"), std::string::npos);
    EXPECT_NE(x.find("</infEvento><Signature"), std::string::npos) << x;
  }
  // The emission after an event goes to the service's own address again.
  c_->NotasFiscais().Clear();
  PreencherDps(c_->NotasFiscais().New().NFSe(), "125");
  c_->Emitir("2", meAutomatico, false);
  EXPECT_EQ(mock_->Pedidos().back()["path"], "/api");
}

TEST_F(NFSeCittaAPIPropria, RefusalsAndLimits) {
  c_->NotasFiscais().Clear();
  for (int i = 0; i < 51; ++i) PreencherDps(c_->NotasFiscais().New().NFSe(), std::to_string(200 + i));
  c_->Emitir("3", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_GE(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X003");
  EXPECT_EQ(e.Erros()[0].Descricao, "Conjunto de DPS transmitidos (máximo de 50 DPS) excedido. Quantidade atual: 51");
  EXPECT_TRUE(mock_->Pedidos().empty());

  mock_->Cenario({{"GET /api/9", Resposta("{\"code\":404,\"message\":\"RPS n\u00e3o encontrado\",\"path\":\"/9\"}", 404)}});
  c_->ConsultarNFSePorRps("9", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("vendor-error", "ConsultarNFSePorRps", q);
  ASSERT_GE(q.Erros().Count(), 1) << q.ArquivoRetorno;
  EXPECT_EQ(q.Erros()[0].Codigo, "E9999");
  EXPECT_FALSE(q.Sucesso);
  c_->ConsultarNFSePorRps("", "1", "1");
  ASSERT_GE(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Codigo, "X126");
}

}  // namespace
}  // namespace quinvo::nfse
