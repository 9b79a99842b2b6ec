#pragma once
// What the tests of the providers with layouts of their own share: the
// issuer's fake credentials, a double whose raw log stays outside the test
// output, and the case's copies and masked log left under
// test-output/nfse-providers/<class>/.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/national/packing.h"
#include "nfse/testing/nfse_fixture.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::nfse::testing {

inline constexpr const char* kQvUsuario = "qv-usuario";
inline constexpr const char* kQvSenha = "qv-S3nha&<\"x";
inline constexpr const char* kQvChaveAcesso = "qv-Chave&<\"x";
inline constexpr const char* kQvChaveAutoriz = "qv-Autoriz&<\"x";
inline constexpr const char* kQvFraseSecr = "qv-Frase&<\"x";

inline void CredenciaisFalsas(TEmitenteConfNFSe& e) {
  e.WSUser = kQvUsuario;
  e.WSSenha = kQvSenha;
  e.WSChaveAcesso = kQvChaveAcesso;
  e.WSChaveAutoriz = kQvChaveAutoriz;
  e.WSFraseSecr = kQvFraseSecr;
}

// The forms a secret takes in the messages: plain, escaped as text (with
// or without its quotes) and escaped twice (a message escaped inside
// another's parameter), each also as a JSON string spells it (a log).
inline std::vector<std::string> SecretForms(const std::string& s) {
  namespace texto = dfe::texto;
  const std::string esc = texto::EscaparXml(s);
  const std::string semAspas =
      texto::Substituir(texto::Substituir(texto::Substituir(s, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
  std::vector<std::string> r;
  for (const std::string& f :
       {s, esc, semAspas, texto::Substituir(esc, "&", "&amp;"), texto::Substituir(semAspas, "&", "&amp;")}) {
    r.push_back(f);
    const std::string j = nlohmann::json(f).dump();
    r.push_back(j.substr(1, j.size() - 2));
  }
  return r;
}

// No file below a folder holds one of the secrets in any of those forms.
inline void ExpectNoSecretsIn(const fs::path& pasta, std::span<const char* const> segredos) {
  if (!fs::exists(pasta)) return;
  for (auto& f : fs::recursive_directory_iterator(pasta)) {
    if (!f.is_regular_file()) continue;
    const std::string t = Ler(f.path());
    for (const char* s : segredos)
      for (const std::string& forma : SecretForms(s))
        EXPECT_EQ(t.find(forma), std::string::npos) << f.path() << ": " << forma;
  }
}

// A request as a test leaves it: an XML message as "<base>.xml", a JSON
// one as "<base>.json" with the documents it carries beside it as the
// program's copies keep them ("<base>.xml", or "<base>-<n>.xml" for
// several), any other text as "<base>.txt"; a call refused before it sent
// anything leaves none.
inline void GravarPedido(const fs::path& pasta, const std::string& base, const std::string& texto) {
  if (texto.empty()) return;
  if (dfe::IsXmlDocument(texto)) return Gravar(pasta / (base + ".xml"), texto);
  if (!nlohmann::json::accept(texto)) return Gravar(pasta / (base + ".txt"), texto);
  Gravar(pasta / (base + ".json"), texto);
  const std::vector<std::string> docs = DocumentosDoJson(texto);
  for (size_t i = 0; i < docs.size(); ++i)
    Gravar(pasta / (base + (docs.size() == 1 ? std::string() : "-" + std::to_string(i + 1)) + ".xml"), docs[i]);
}

// The program's copy "<stem><ext>" of a JSON request (the extension by the
// provider's request format) holds `enviado` (the body that went), which
// carries each document of `documentos` (as the test unpacked them from that
// body), in order; no copy is unpacked beside it. A copy of the XML kind
// (".xml") has the UTF-8 declaration in front of the JSON.
inline void ExpectJsonRequestCopy(const fs::path& pasta, const std::string& stem, const std::string& enviado,
                                  const std::vector<std::string>& documentos, const std::string& ext = ".json") {
  ASSERT_TRUE(fs::exists(pasta / (stem + ext))) << pasta / (stem + ext);
  std::string copia = Ler(pasta / (stem + ext));
  if (ext == ".xml") {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    ASSERT_EQ(copia.rfind(decl, 0), 0u) << copia.substr(0, 60);
    copia.erase(0, decl.size());
  }
  EXPECT_EQ(nlohmann::json::parse(copia), nlohmann::json::parse(enviado));
  EXPECT_EQ(DocumentosDoJson(copia), documentos);
  if (ext != ".xml") EXPECT_FALSE(fs::exists(pasta / (stem + ".xml")));
  EXPECT_FALSE(fs::exists(pasta / (stem + "-1.xml")));
}

// The secrets of the fake credentials.
inline constexpr const char* kQvSecrets[] = {kQvSenha, kQvChaveAcesso, kQvChaveAutoriz, kQvFraseSecr};

// A case of one provider class: its folder under the class's output, the
// double (its raw log in a temporary folder: the wire holds passwords). Only
// the class's round trip (`principal`) leaves the class's requests/ and
// mock-log.jsonl: the tests of a binary run side by side.
class TCasoProprio {
 public:
  TCasoProprio(const std::string& classe, bool principal) : principal_(principal) {
    const std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    saida_ = quinvo::test_output::Folder("nfse-providers") / classe;
    caso_ = saida_ / "cases" / nome;
    fs::remove_all(caso_);
    mockDir_ = fs::temp_directory_path() / ("qv-" + classe + "-" + std::to_string(::getpid()) + "-" + nome);
    fs::remove_all(mockDir_);
    mock_ = std::make_unique<TMockNFSe>(mockDir_);
  }
  // The masked log and the copies go to the class's folder; no file of the
  // case may hold a credential, plain or escaped.
  ~TCasoProprio() {
    if (fs::exists(mock_->Log())) {
      std::string log = Ler(mock_->Log());
      for (const char* s : {kQvSenha, kQvChaveAcesso, kQvChaveAutoriz, kQvFraseSecr}) {
        const std::string e = dfe::texto::EscaparXml(s);
        for (const std::string& j : {nlohmann::json(std::string(s)).dump(), nlohmann::json(e).dump()})
          log = dfe::texto::Substituir(log, j.substr(1, j.size() - 2), "********");
      }
      Gravar(caso_ / "mock-log.jsonl", log);
      if (principal_) Gravar(saida_ / "mock-log.jsonl", log);
    }
    if (principal_) CopyFilesInto(caso_ / "requests", saida_ / "requests");
    ExpectNoSecretsIn(caso_, kQvSecrets);
    mock_.reset();
    fs::remove_all(mockDir_);
  }
  TMockNFSe& Mock() { return *mock_; }
  const fs::path& Pasta() const { return caso_; }

 private:
  bool principal_;
  fs::path saida_, caso_, mockDir_;
  std::unique_ptr<TMockNFSe> mock_;
};

// Whether the running test's name starts with the given text.
inline bool TesteComeca(std::string_view inicio) {
  return std::string_view(::testing::UnitTest::GetInstance()->current_test_info()->name()).rfind(inicio, 0) == 0;
}

// A vendor's answer on a route that asks for no client certificate.
inline nlohmann::json RotaSemCertificado(const std::string& corpo, const std::string& ctype) {
  nlohmann::json j = Resposta(corpo, 200, ctype);
  j["client_cert"] = false;
  return j;
}

// The send message of a call as the program sent it: the component's copy
// when it is one XML document or JSON text; else (a fragment whose prefixes
// the SOAP envelope declares, or several documents joined for the vendor)
// the body of the latest request the double received with it, which holds
// it whole.
inline std::string MensagemEnviada(const std::string& arquivo, const TMockNFSe& mock) {
  if (arquivo.empty() || dfe::IsXmlDocument(arquivo) || nlohmann::json::accept(arquivo)) return arquivo;
  // The message's first element names the request that carried it (a call
  // refused before sending keeps its own copy).
  size_t i = arquivo.find('<', arquivo.rfind("?>") == std::string::npos ? 0 : arquivo.find("?>"));
  const size_t f = i == std::string::npos ? i : arquivo.find_first_of(" />", i + 1);
  const std::string elemento = f == std::string::npos ? std::string() : arquivo.substr(i, f - i);
  if (elemento.size() < 2) return arquivo;
  // The double logs a request as it answers it: its line may lag a little.
  for (int tentativa = 0; tentativa < 40; ++tentativa) {
    // The latest request that holds it (a call may be recorded after the
    // query that followed it).
    const auto pedidos = mock.Pedidos();
    for (auto p = pedidos.rbegin(); p != pedidos.rend(); ++p)
      if (const std::string corpo = p->value("body", std::string()); corpo.find(elemento) != std::string::npos)
        return corpo;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return arquivo;
}

// One call of a service as a row of answers.tsv: the scenario, the service,
// the success, the codes (errors, then alerts) and the error texts joined by
// " | ". Backslashes, tabs and line breaks of a field are escaped, so one
// call is always one row of five fields.
inline std::string LinhaRespostas(const std::string& cenario, const std::string& servico,
                                  const TNFSeWebserviceResponse& r) {
  std::string codigos, textos;
  for (int i = 0; i < r.Erros().Count(); ++i) {
    codigos += (codigos.empty() ? "" : ",") + r.Erros()[i].Codigo;
    textos += (textos.empty() ? "" : " | ") + r.Erros()[i].Descricao;
  }
  for (int i = 0; i < r.Alertas().Count(); ++i) codigos += (codigos.empty() ? "" : ",") + r.Alertas()[i].Codigo;
  auto campo = [](const std::string& t) {
    std::string out;
    for (char ch : t) {
      switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += ch;
      }
    }
    return out;
  };
  return campo(cenario) + "\t" + campo(servico) + "\t" + (r.Sucesso ? "true" : "false") + "\t" + campo(codigos) +
         "\t" + campo(textos);
}

// A case's answers.tsv: its header, then one row of LinhaRespostas a call,
// each one line of five fields whatever the texts hold.
inline void GravarRespostas(const fs::path& pasta, const std::vector<std::string>& linhas) {
  std::string t = "scenario\tservice\tSucesso\tcodes\ttext\n";
  for (const auto& l : linhas) {
    EXPECT_EQ(std::count(l.begin(), l.end(), '\t'), 4) << l;
    EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << l;
    t += l + "\n";
  }
  Gravar(pasta / "answers.tsv", t);
}

// One answer a vendor's service may give and what its response must say:
// never a success, the first error with `codigo` and a description holding
// `texto`.
struct TCenarioResposta {
  std::string nome;
  int status;
  std::string ctype;
  std::string corpo;
  std::string codigo;
  std::string texto;
};

// The answers any service may meet on the wire besides the vendor's own:
// an empty body, a SOAP 1.1 or SOAP 1.2 fault of the server (HTTP 500, as
// the SOAP standards write them), the HTML error page of a web server.
inline TCenarioResposta CenarioVazio(const std::string& ctype = "text/xml") {
  return {"empty", 200, ctype, "", "X999", "WebService retornou um XML vazio."};
}
inline TCenarioResposta CenarioFalhaSoap11() {
  return {"soap11-fault", 500, "text/xml; charset=utf-8",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
          "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault><faultcode>soap:Server"
          "</faultcode><faultstring>Servico indisponivel</faultstring></soap:Fault></soap:Body></soap:Envelope>",
          "X999", "soap:Server - Servico indisponivel"};
}
inline TCenarioResposta CenarioFalhaSoap12() {
  return {"soap12-fault", 500, "application/soap+xml; charset=utf-8",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?><env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\">"
          "<env:Body><env:Fault><env:Code><env:Value>env:Receiver</env:Value></env:Code><env:Reason><env:Text "
          "xml:lang=\"pt-BR\">Fora do ar"
          "</env:Text></env:Reason></env:Fault></env:Body></env:Envelope>",
          "X999", "Fora do ar"};
}
// A web server's error page: the transport hands it to the service's reader,
// whose parse of the page fails inside the exchange (X999 "Erro de Conexão: "
// and the parser's message).
inline TCenarioResposta CenarioHtml500(const std::string& texto = "Erro de Conexão: ") {
  return {"html500", 500, "text/html", "<html><head><title>500</title></head><body>Internal Server Error</body></html>",
          "X999", texto};
}

// Plays each answer on `rota` of the double (`resposta` makes the route's
// entry) against one call of the service (`servico` sends and returns its
// response), recorded by `registrar` under the scenario's name.
inline void JogarCenarios(TMockNFSe& mock, const std::string& rota, const std::vector<TCenarioResposta>& cenarios,
                          const std::function<nlohmann::json(const TCenarioResposta&)>& resposta,
                          const std::function<const TNFSeWebserviceResponse&()>& servico,
                          const std::function<void(const std::string&, const TNFSeWebserviceResponse&)>& registrar) {
  for (const auto& c : cenarios) {
    mock.Cenario({{rota, resposta(c)}});
    const auto& r = servico();
    registrar(c.nome, r);
    EXPECT_FALSE(r.Sucesso) << c.nome;
    ASSERT_GE(r.Erros().Count(), 1) << c.nome << ": " << r.ArquivoRetorno;
    EXPECT_EQ(r.Erros()[0].Codigo, c.codigo) << c.nome << ": " << r.Erros()[0].Descricao;
    EXPECT_NE(r.Erros()[0].Descricao.find(c.texto), std::string::npos) << c.nome << ": " << r.Erros()[0].Descricao;
  }
}

}  // namespace quinvo::nfse::testing
