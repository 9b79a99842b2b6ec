#pragma once
// The fixture of the own-layout provider tests: a component of the class
// on the loopback double, the fake credentials, and the files a test
// leaves in test-output/nfse-providers/<class, lower case>/ (requests/, the
// component's copies; mock-log.jsonl with method, path, content type,
// SOAPAction and body; the double's own log, which holds the headers, is
// removed with its folder).
#include <gtest/gtest.h>

#include <unistd.h>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/testing/nfse_fixture.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::nfse::own_testing {

using namespace quinvo::nfse::testing;
using nlohmann::json;

inline constexpr const char* kWSUser = "qv-usuario";
inline constexpr const char* kWSSenha = "qv-S3nha&<\"x";
inline constexpr const char* kWSChaveAcesso = "qv-Chave&<\"x";
inline constexpr const char* kWSChaveAutoriz = "qv-Autoriz&<\"x";
inline constexpr const char* kWSFraseSecr = "qv-Frase&<\"x";

inline fs::path SaidaProvedores() { return quinvo::test_output::Folder("nfse-providers"); }

// The text with every c as "-" (a test's name as a folder's).
inline std::string Sem(std::string s, char c) {
  for (char& x : s)
    if (x == c) x = '-';
  return s;
}

inline std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A provider class of the own layouts against the double, P naming its
// class (nome), services-table value (provedor) and version (versao).
template <class P>
class NFSeOwn : public ::testing::TestWithParam<P> {
 protected:
  // Whether the round trip of this parameter leaves the class's folder
  // (one parameter per class does).
  virtual bool PastaDaClasse() const { return true; }
  // The path of the service on the double.
  virtual std::string Caminho() const { return "/giap"; }
  void SetUp() override {
    const std::string teste = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string nome = Minusculas(this->GetParam().nome);
    saida_ = teste.rfind("SendQueryAndCancel", 0) == 0 && PastaDaClasse() ? SaidaProvedores() / nome
                                                        : SaidaProvedores() / ".cases" / (nome + "-" + Sem(teste, '/'));
    fs::remove_all(saida_);
    fs::create_directories(saida_);
    // The double's own log holds every header (the authorization key): it
    // lives only for the test, and mock-log.jsonl keeps what may be kept.
    mockDir_ = fs::temp_directory_path() / ("quinvo-own-" + nome + "-" + std::to_string(::getpid()));
    fs::remove_all(mockDir_);
    mock_ = std::make_unique<TMockNFSe>(mockDir_);
    c_ = Componente(mock_->Url(Caminho()));
    ASSERT_NE(c_->Provider(), nullptr);
    ASSERT_EQ(c_->Provider()->NomeClasse(), std::string("TFiscNFSeProvider") + this->GetParam().nome);
  }
  void TearDown() override {
    if (mock_ && fs::exists(mock_->Log())) {
      std::ofstream f(saida_ / "mock-log.jsonl", std::ios::binary | std::ios::trunc);
      for (const json& p : mock_->Pedidos())
        f << json{{"method", p["method"]}, {"path", p["path"]}, {"content_type", p["content_type"]},
                  {"soap_action", p["soap_action"]}, {"body", Mascarar(p["body"])}}.dump() << "\n";
    }
    CopyFilesInto(saida_ / "saved", saida_ / "requests");
    mock_.reset();
    fs::remove_all(mockDir_);
  }

  std::unique_ptr<TFiscNFSeX> Componente(const std::string& url, std::string versao = {}, const std::string& extra = {}) {
    if (versao.empty()) versao = this->GetParam().versao;
    const std::string servicos = std::string("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=") +
                                 this->GetParam().provedor + "\nVersao=" + versao + "\n" +
                                 (url.empty() ? "" : "HomRecepcionar=" + url + "\n") + extra + "[" +
                                 this->GetParam().provedor + "]\nVersao=" + versao + "\n";
    auto c = NovoComponente(servicos, saida_ / "docs", mock_->Ca());
    c->Configuracoes().Arquivos().SetPathSalvar((saida_ / "saved").string());
    auto& e = c->Configuracoes().Geral().Emitente;
    e.CNPJ = "11222333000181";
    e.InscMun = "12345";
    e.WSUser = kWSUser;
    e.WSSenha = kWSSenha;
    e.WSFraseSecr = kWSFraseSecr;
    e.WSChaveAcesso = kWSChaveAcesso;
    e.WSChaveAutoriz = kWSChaveAutoriz;
    c->Configuracoes().Geral().SetCodigoMunicipio(3106200);
    // The vendors' schemas are not among the published sets here.
    if (c->Provider()) c->Provider()->ConfigSchemas().Validar = false;
    return c;
  }
  json Rota(const std::string& corpo, int status = 200, const std::string& ctype = "application/xml") const {
    json j = Resposta(corpo, status, ctype);
    j["client_cert"] = false;
    return j;
  }
  const TNFSeEmiteResponse& Enviar(int notas) {
    c_->NotasFiscais().Clear();
    for (int i = 1; i <= notas; ++i) Preencher(c_->NotasFiscais().New().NFSe(), std::to_string(6 + i));
    c_->Emitir("31", meAutomatico, false);
    return c_->WebService().Emite;
  }
  std::string Documento(TNFSe& n, std::string* alertas = nullptr) {
    std::string xml, a;
    c_->Provider()->GerarXml(n, xml, a);
    if (alertas) *alertas = a;
    return xml;
  }

  // The credentials and their derived forms the class sends: masked in
  // mock-log.jsonl.
  virtual std::vector<std::string> Segredos() const {
    return {kWSSenha, kWSChaveAcesso, kWSChaveAutoriz, kWSFraseSecr};
  }
  // Each as it is and as messages carry it (escaped as text, then again
  // inside an escaped parameter; "&", "<" and ">" only, as an XML writer does):
  // first as the program masks its own copies, then the class's derived forms.
  std::string Mascarar(std::string s) const {
    if (c_) s = c_->Configuracoes().Geral().Emitente.SemCredenciais(std::move(s));
    for (const std::string& segredo : Segredos()) {
      const std::string esc = dfe::texto::EscaparXml(segredo);
      const std::string xml = dfe::texto::Substituir(
          dfe::texto::Substituir(dfe::texto::Substituir(segredo, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
      for (const std::string& x : {esc, dfe::EscaparTagsXml(esc), xml, segredo})
        for (size_t p; !x.empty() && (p = s.find(x)) != std::string::npos;) s.replace(p, x.size(), "********");
    }
    return s;
  }
  // A note of the class's tests.
  virtual void Preencher(TNFSe& n, const std::string& rps) = 0;

  fs::path saida_, mockDir_;
  std::unique_ptr<TMockNFSe> mock_;
  std::unique_ptr<TFiscNFSeX> c_;
};

inline std::string Erros(const TNFSeWebserviceResponse& r) {
  std::string s;
  for (int i = 0; i < r.Erros().Count(); ++i) s += r.Erros()[i].Codigo + "=" + r.Erros()[i].Descricao + ";";
  return s;
}

// An NFS-e query of the given kind and nothing else: its errors, or the
// message of the refusal it raised.
inline std::string RecusaDaConsulta(TFiscNFSeX& c, TtpConsulta tipo) {
  TInfConsultaNFSe i;
  i.tpConsulta = tipo;
  try {
    c.ConsultarNFSeGenerico(i);
    return Erros(c.WebService().ConsultaNFSe);
  } catch (const dfe::EFiscDFeException& e) {
    return e.what();
  }
}

// Answers of a SOAP transport that are no answer of the service: a fault
// with HTTP 500, an HTML error page, an empty body.
struct TFalhaSoap {
  const char* nome;
  const char* corpo;
  int status;
  const char* tipo;
};
inline const std::vector<TFalhaSoap>& FalhasSoap() {
  static const std::vector<TFalhaSoap> f = {
      {"a SOAP fault",
       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault><faultcode>"
       "soap:Server</faultcode><faultstring>Falha interna</faultstring></soap:Fault></soap:Body></soap:Envelope>",
       500, "text/xml"},
      {"an HTML page", "<html><body>Erro interno</body></html>", 500, "text/html"},
      {"an empty body", "", 200, "text/xml"},
  };
  return f;
}

}  // namespace quinvo::nfse::own_testing
