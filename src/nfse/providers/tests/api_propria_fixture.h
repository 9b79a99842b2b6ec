#pragma once
// The frame of the tests of the own-API classes against the loopback
// double: a component of the class for Belo Horizonte with the test
// issuer's credentials; each test leaves test-output/nfse-providers/<class>/
// (log.jsonl with the credentials masked, the requests, answers.tsv); a
// class of the providers with layouts of their own also the own layouts'
// requests/ (the component's copies) and mock-log.jsonl, with their fake
// credentials.
#include <gtest/gtest.h>

#include <unistd.h>

#include "dfe/text/fiscal_text.h"
#include "nfse/providers/tests/own_layout_fixture.h"
#include "nfse/testing/nfse_fixture.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::nfse::testing {

using nlohmann::json;

constexpr const char* kChaveAcesso = "QvChave&<\"4";
constexpr const char* kSenha = "QvSenha&<\"2";

inline fs::path Pasta() { return quinvo::test_output::Folder("nfse-providers"); }

// The shared national note, issued in Belo Horizonte.
inline void PreencherDps(TNFSe& n, const std::string& numero) {
  NotaNacionalBasica(n, numero, "Teste");
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Prestador.Endereco.UF = "MG";
  n.Prestador.Endereco.CodigoMunicipio = "3106200";
  n.Servico.CodigoMunicipio = "3106200";
}

// The event of the NFS-e `chave`: a cancellation, or with
// teCancelamentoSubstituicao its replacement by the note of the same key.
inline TInfEvento PedidoEvento(const std::string& chave, TtpEvento tipo = teCancelamento,
                               const std::string& motivo = "Erro") {
  TInfEvento ev;
  ev.pedRegEvento.tpEvento = tipo;
  ev.pedRegEvento.chNFSe = chave;
  ev.pedRegEvento.cMotivo = 1;
  ev.pedRegEvento.xMotivo = motivo;
  ev.pedRegEvento.chSubstituta = chave;
  ev.pedRegEvento.tpAmb = 2;
  ev.pedRegEvento.verAplic = "Quinvo1.0";
  ev.pedRegEvento.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 0, 0);
  return ev;
}

// One own-API class against the double: `pasta` is its output folder under
// nfse-providers/, `provedor` its services-table value, `roteiro` the test
// whose output stays in that folder (the others get folders of their own).
class NFSeApiPropria : public ::testing::Test {
 protected:
  NFSeApiPropria(std::string pasta, std::string provedor, std::string classe, std::string roteiro,
                 bool propria = false)
      : pasta_(std::move(pasta)), provedor_(std::move(provedor)), classe_(std::move(classe)),
        roteiro_(std::move(roteiro)), propria_(propria) {}
  void SetUp() override {
    const std::string teste = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    principal_ = teste == roteiro_;
    saida_ = principal_ ? Pasta() / pasta_ : Pasta() / ".cases" / (pasta_ + "-" + teste);
    fs::remove_all(saida_);
    fs::create_directories(saida_);
    mock_ = std::make_unique<TMockNFSe>(Pasta() / ".mock" / (pasta_ + "-" + std::to_string(::getpid())));
    c_ = Componente(mock_->Url("/api"));
    ASSERT_NE(c_->Provider(), nullptr);
    ASSERT_EQ(c_->Provider()->NomeClasse(), classe_);
  }
  void TearDown() override {
    // The class's folder is made anew by its round trip: one that skipped
    // (the run without the reference tables) would leave it empty.
    if (principal_) EXPECT_FALSE(IsSkipped()) << "the class's round trip runs without the outside sets too";
    // The double's log, the credentials masked as in every copy on disk.
    std::string log;
    for (json p : mock_->Pedidos()) {
      std::string linha = p.dump();
      for (const char* s : {kChaveAcesso, kSenha, kQvSenha, kQvChaveAcesso, kQvChaveAutoriz, kQvFraseSecr})
        linha = dfe::texto::Substituir(linha, json(std::string(s)).dump().substr(1, json(std::string(s)).dump().size() - 2),
                                       "********");
      log += linha + "\n";
    }
    Gravar(saida_ / "log.jsonl", log);
    GravarRespostas(saida_, answers_);
    if (!propria_ || !principal_) return;
    Gravar(saida_ / "mock-log.jsonl", log);
    fs::create_directories(saida_ / "requests");
    CopyFilesInto(saida_ / "saved", saida_ / "requests");
    ExpectNoSecretsIn(saida_, kQvSecrets);
  }
  std::unique_ptr<TFiscNFSeX> Componente(const std::string& url, const std::string& versao = "1.01") {
    auto c = NovoComponente("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=" + provedor_ + "\nVersao=" + versao +
                                "\nParams=APIPropria:\nHomRecepcionar=" + url + "\nHomGerarNFSe=" + url + "\n[" +
                                provedor_ + "]\nVersao=" + versao + "\n",
                            saida_ / "docs", mock_->Ca());
    c->Configuracoes().Arquivos().SetPathSalvar((saida_ / "saved").string());
    auto& e = c->Configuracoes().Geral().Emitente;
    e.CNPJ = "11222333000181";
    e.InscMun = "12345";
    e.WSSenha = kSenha;
    e.WSChaveAcesso = kChaveAcesso;
    if (propria_) CredenciaisFalsas(e);
    c->Configuracoes().Geral().SetCodigoMunicipio(3106200);
    if (c->Provider()) c->Provider()->ConfigSchemas().Validar = false;
    return c;
  }
  void Registrar(const std::string& cenario, const std::string& servico, const TNFSeWebserviceResponse& r) {
    answers_.push_back(LinhaRespostas(cenario, servico, r));
    GravarPedido(saida_, std::to_string(answers_.size()) + "-" + servico,
                 c_->Configuracoes().Geral().Emitente.SemCredenciais(MensagemEnviada(r.ArquivoEnvio, *mock_)));
  }
  const TNFSeWebserviceResponse& Emitir(const std::string& numero) {
    c_->NotasFiscais().Clear();
    PreencherDps(c_->NotasFiscais().New().NFSe(), numero);
    c_->Emitir(numero, meAutomatico, false);
    return c_->WebService().Emite;
  }

  // The emission of the note `numero` meets each answer on `rota`.
  void EmitirCenarios(const std::string& rota, const std::vector<TCenarioResposta>& cenarios,
                      const std::string& numero) {
    JogarCenarios(
        *mock_, rota, cenarios, [](const TCenarioResposta& c) { return Resposta(c.corpo, c.status, c.ctype); },
        [&]() -> const TNFSeWebserviceResponse& { return Emitir(numero); },
        [&](const std::string& nome, const TNFSeWebserviceResponse& r) { Registrar(nome, "Emitir", r); });
  }

  std::string pasta_, provedor_, classe_, roteiro_;
  bool propria_ = false;    // a class of the providers with layouts of their own
  bool principal_ = false;  // the round trip, whose output stays in the class's folder
  fs::path saida_;
  std::unique_ptr<TMockNFSe> mock_;
  std::unique_ptr<TFiscNFSeX> c_;
  std::vector<std::string> answers_;
};

}  // namespace quinvo::nfse::testing
