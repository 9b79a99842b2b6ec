#pragma once
// The fixture of a bank API's tests: one bank double per suite (its folder
// below test-output/boleto-ws/<api>), one log folder per test, the
// component on the bank with the double's address for every service, and
// the check that no test secret reaches the log.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"
#include "boleto/testing/message.h"
#include "boleto/ws/tests/ws_fixture.h"

namespace quinvo::boleto::testing {

inline TFiscData Dia(int a, int m, int d) { return static_cast<TFiscData>(Date{a, m, d}.Serial()); }
// The text of the first `tag` element of an XML body ("(ausente)" when it
// has none).
inline std::string Tag(const std::string& xml, const std::string& tag) {
  const size_t i = xml.find("<" + tag + ">");
  if (i == std::string::npos) return "(ausente)";
  const size_t f = xml.find("</" + tag + ">", i);
  return xml.substr(i + tag.size() + 2, f - i - tag.size() - 2);
}

// A text of `n` accented capitals ("ÁÉÍÓÚÇÃÕÂÊ" over and over): every cut
// of it ends on an accented letter, and a cut by bytes would fall inside
// one.
inline std::string Acentos(size_t n) {
  static const char* const kLetras[] = {"Á", "É", "Í", "Ó", "Ú", "Ç", "Ã", "Õ", "Â", "Ê"};
  std::string out;
  for (size_t i = 0; i < n; ++i) out += kLetras[i % 10];
  return out;
}

// The rejections of a web answer, as code and message pairs.
using Rejeicoes = std::vector<std::pair<std::string, std::string>>;
inline Rejeicoes RejeicoesDe(const TFiscBoletoRetornoWS& r) {
  Rejeicoes out;
  for (int i = 0; i < r.ListaRejeicao().Count(); ++i)
    out.emplace_back(r.ListaRejeicao().Objects(i).Codigo, r.ListaRejeicao().Objects(i).Mensagem);
  return out;
}

class BankApiTest : public ::testing::Test {
 protected:
  static void Abrir(const std::string& api, bool mtls = false) { double_ = new BankDouble(api, mtls); }
  static void Fechar() {
    delete double_;
    double_ = nullptr;
  }
  // For suites that talk to more than one double: the one of `api`, opened
  // on first use and kept for the run, serves the test.
  static void Usar(const std::string& api, bool mtls = false) {
    static std::map<std::string, std::unique_ptr<BankDouble>> doubles;
    auto& d = doubles[api];
    if (!d) d = std::make_unique<BankDouble>(api, mtls);
    double_ = d.get();
  }
  // `servicos`: the settings' service names the double stands for.
  void Preparar(TFiscTipoCobranca banco, std::initializer_list<const char*> servicos) {
    InstalarBancos();
    PrepararBanco(banco);
    b_.Cedente.FiscBoleto = &b_;
    auto& ws = b_.Configuracoes.WebService;
    for (const char* s : servicos) ws.EnderecosAPI[s] = double_->Url();
  }
  // The component's web services on `banco` with the test's log (the bank
  // layouts are installed only by Preparar).
  void PrepararBanco(TFiscTipoCobranca banco) {
    InstalarBoletoWS();
    PrepararLog();
    b_.Banco().SetTipoCobranca(banco);
  }
  // The payer most tests' titles carry (name, CPF, street, number and CEP).
  static void PagadorPadrao(TFiscTitulo& t) {
    t.Sacado.NomeSacado = "Maria Souza";
    t.Sacado.CNPJCPF = "123.456.789-09";
    t.Sacado.Logradouro = "Rua A";
    t.Sacado.Numero = "10";
    t.Sacado.CEP = "01.310-100";
  }
  // The test's own log folder, emptied, the component logging everything
  // into it and reaching the double without a client certificate; the
  // test's requests count from here.
  void PrepararLog() {
    pasta_ = double_->Pasta() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(pasta_);
    std::filesystem::create_directories(pasta_);
    auto& ws = b_.Configuracoes.WebService;
    ws.UseCertificateHTTP = false;
    ws.TimeOut = 10000;
    // An account set up for production, as the billing sets it from the
    // account's row (a bare component starts in the test environment).
    ws.Ambiente = TTipoAmbienteWS::tawsProducao;
    b_.Configuracoes.Arquivos.LogNivel = 4;
    b_.Configuracoes.Arquivos.PathGravarRegistro = pasta_.string();
    inicio_ = double_->Pedidos().size();
  }
  void TearDown() override {
    EXPECT_EQ(Log().find(kSegredo), std::string::npos) << "a secret in the log";
    for (const nlohmann::json& p : Novos()) EXPECT_EQ(p.dump().find(kSegredo), std::string::npos) << p.dump();
  }
  // The routes of the test and the token route of the bank, if any.
  void Rotas(nlohmann::json rotas) {
    if (!tokenRota_.empty() && !rotas.contains(tokenRota_)) rotas[tokenRota_] = TokenOk();
    double_->Cenario({{"routes", rotas}});
  }
  // The requests this test made; `semToken` leaves the token requests out.
  std::vector<nlohmann::json> Novos(bool semToken = false) const {
    std::vector<nlohmann::json> out;
    const auto todos = double_->Pedidos();
    for (size_t i = inicio_; i < todos.size(); ++i)
      if (!semToken || tokenRota_.empty() || todos[i]["method"].get<std::string>() + " " + todos[i]["path"].get<std::string>() != tokenRota_)
        out.push_back(todos[i]);
    return out;
  }
  nlohmann::json Pedido(size_t i = 0) const { return Novos(true).at(i); }
  nlohmann::json Corpo(size_t i = 0) const { return nlohmann::json::parse(Pedido(i)["body"].get<std::string>()); }
  size_t Tokens() const { return Novos().size() - Novos(true).size(); }
  // A body as sent, kept under the API's folder.
  void Guardar(const std::string& nome, const nlohmann::json& corpo) const {
    std::ofstream(double_->Pasta() / nome) << corpo.dump(2);
  }
  std::string Log() const { return LerTexto(pasta_ / "ArqBoletoWS.log"); }
  // The message of the error `f` raises ("" when none).
  static std::string Erro(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  }
  // The message of a general error `f` raises: "" when it raises none, or
  // raises the web service's own error (EFiscBoletoWSException).
  static std::string ErroGeral(const std::function<void()>& f) {
    try {
      f();
    } catch (const EFiscBoletoWSException&) {
      return {};
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  }
  // The message of the web service error sending the component raises ("" when none).
  std::string FalhaEnvio() { return MessageOf<EFiscBoletoWSException>([&] { ws_.Enviar(b_); }); }
  // A list answer and the one rejection it gives (none without a message).
  struct RespostaDaLista {
    int status;
    nlohmann::json corpo;  // a text goes as an HTML page
    std::optional<std::string> mensagem;
  };
  // Each answer in turn to a list query on `rota` ("GET /path"): one web
  // return in the list, with the rejection of the case or none.
  void ConferirRecusasDaLista(const std::string& rota, std::initializer_list<RespostaDaLista> casos) {
    for (const RespostaDaLista& c : casos) {
      SCOPED_TRACE(std::to_string(c.status) + " " + c.corpo.dump());
      nlohmann::json resposta{{"status", c.status}, {"body", c.corpo}};
      if (c.corpo.is_string()) resposta["type"] = "text/html";
      Rotas({{rota, resposta}});
      b_.ListaConsultaRetornoWeb.Clear();
      ws_.Enviar(b_);
      const auto& l = b_.ListaConsultaRetornoWeb;
      ASSERT_EQ(l.Count(), 1);
      const auto& r = l.Objects(0).ListaRejeicao();
      ASSERT_EQ(r.Count(), c.mensagem ? 1 : 0);
      if (c.mensagem) EXPECT_EQ(r.Objects(0).Mensagem, *c.mensagem);
    }
  }
  TFiscBoletoRetornoWS& Retorno(size_t i = 0) { return b_.ListadeBoletos().at(i)->RetornoWeb(); }
  TFiscBoletoTituloRet& TituloRet(size_t i = 0) { return Retorno(i).DadosRet.TituloRet; }

  // The alerts the generator of the SOAP builder (the installed table's)
  // recorded for the request of each send, kept while the dispatcher logs
  // (read with Alertas()): the test's dispatcher, or the one of its own the
  // component is given.
  void GuardarAlertas() {
    auto ws = std::make_unique<TBoletoWSDispatcher>();
    TBoletoWSDispatcher* d = ws.get();
    b_.DefinirBoletoWS(std::move(ws));
    Alertas().clear();
    b_.Configuracoes.Arquivos.OnGravarLog = [this, d](const std::string&, bool&) {
      auto* soap = dynamic_cast<TBoletoWSSOAP*>(ws_.Builder() ? ws_.Builder() : d->Builder());
      if (!soap) return;
      Alertas().clear();
      for (int i = 0; i < soap->FGerador.ListaDeAlertas().Count(); ++i)
        Alertas().push_back(soap->FGerador.ListaDeAlertas()[i]);
    };
  }
  static std::vector<std::string>& Alertas() {
    static std::vector<std::string> a;
    return a;
  }
  // The alerts that name the element `tag`.
  static std::vector<std::string> AlertasDe(const std::string& tag) {
    std::vector<std::string> r;
    for (const std::string& a : Alertas())
      if (a.find("/" + tag + "(") != std::string::npos) r.push_back(a);
    return r;
  }

  static inline BankDouble* double_ = nullptr;
  TFiscBoleto b_;
  TBoletoWSDispatcher ws_;
  std::filesystem::path pasta_;
  size_t inicio_ = 0;
  std::string tokenRota_;
};

}  // namespace quinvo::boleto::testing
