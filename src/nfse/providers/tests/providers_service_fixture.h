#pragma once
// The fixture of the service tests of the provider classes: each class
// built as data against the loopback double, its component, the answers
// its vendor gives and the files a case leaves in test-output/nfse-providers/.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <set>

#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/component/provider_manager.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/tests/own_layout_fixture.h"
#include "nfse/national/packing.h"
#include "nfse/testing/nfse_fixture.h"
#include "platform/base/clock.h"
#include "platform/base/testing/reference_data.h"
#include "platform/base/testing/test_output.h"
#include "platform/os/paths.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"
#include "dfe/text/win1252.h"
#include "nfse/providers/tests/providers_service_classes.h"

namespace quinvo::nfse::testing::servico {

using nlohmann::json;
using provedores::ObjetoJsonOrdenado;

inline fs::path SaidaProvedores() { return test_output::Folder("nfse-providers"); }

inline constexpr const char* kCnpj = "11222333000181";
inline constexpr const char* kWSUser = "QvUser&<\"1";
inline constexpr const char* kWSSenha = "QvSenha&<\"2";
inline constexpr const char* kWSFraseSecr = "QvFrase&<\"3";
inline constexpr const char* kWSChaveAcesso = "QvChave&<\"4";
inline constexpr const char* kWSChaveAutoriz = "QvAutoriz&<\"5";
// The issuer's secrets of either set of fake credentials.
inline constexpr const char* kSecrets[] = {kWSSenha,
                                     kWSFraseSecr,
                                     kWSChaveAcesso,
                                     kWSChaveAutoriz,
                                     nfse::testing::kQvSenha,
                                     nfse::testing::kQvFraseSecr,
                                     nfse::testing::kQvChaveAcesso,
                                     nfse::testing::kQvChaveAutoriz};

// The issuer's secrets masked in a text the tests leave on disk, in every
// form a request or the double's JSON log carries them.
inline std::string SemCredenciais(std::string t) {
  for (const char* s : kSecrets) {
    const std::string escapado = dfe::texto::EscaparXml(s), json_ = json(std::string(s)).dump();
    // As text of an element, the quotes left as they are.
    const std::string texto = dfe::EscaparTagsXml(dfe::texto::Substituir(s, "&", "&amp;"));
    const std::string textoJson = json(texto).dump();
    for (const std::string& forma : {dfe::EscaparTagsXml(escapado), escapado, textoJson.substr(1, textoJson.size() - 2),
                                     texto, json_.substr(1, json_.size() - 2), std::string(s)})
      t = dfe::texto::Substituir(t, forma, "********");
  }
  return t;
}

inline std::string Soap11(const std::string& corpo) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo +
         "</soap:Body></soap:Envelope>";
}

inline std::string CompNfse(const std::string& numero, const std::string& rps) {
  return "<CompNfse><Nfse versao=\"2.01\"><InfNfse Id=\"N" + numero + "\"><Numero>" + numero +
         "</Numero><CodigoVerificacao>CV" + numero + "</CodigoVerificacao><DataEmissao>2026-03-10T10:00:00</DataEmissao>"
         "<ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>2.00</ValorIss>"
         "<ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse><DeclaracaoPrestacaoServico>"
         "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + rps +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-03-10</DataEmissao>"
         "<Status>1</Status></Rps><Servico><Valores><ValorServicos>100.00</ValorServicos></Valores>"
         "<IssRetido>2</IssRetido><ItemListaServico>01.01</ItemListaServico><Discriminacao>Teste</Discriminacao>"
         "<CodigoMunicipio>3106200</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS></Servico>"
         "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}

inline std::string NfseV1(const std::string& numero, const std::string& rps) {
  return "<CompNfse><Nfse><InfNfse Id=\"N" + numero + "\"><Numero>" + numero + "</Numero><CodigoVerificacao>CV" + numero +
         "</CodigoVerificacao><DataEmissao>2026-03-10T10:00:00</DataEmissao><IdentificacaoRps><Numero>" + rps +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><Servico><Valores><ValorServicos>100.00"
         "</ValorServicos></Valores><ItemListaServico>1401</ItemListaServico></Servico><PrestadorServico>"
         "<IdentificacaoPrestador><Cnpj>11222333000181</Cnpj></IdentificacaoPrestador></PrestadorServico>"
         "</InfNfse></Nfse></CompNfse>";
}

inline std::string Mensagens() {
  return "<ListaMensagemRetorno><MensagemRetorno><Codigo>E160</Codigo><Mensagem>CNPJ do prestador inválido</Mensagem>"
         "<Correcao>Informe o CNPJ</Correcao></MensagemRetorno><MensagemRetorno><Codigo>L000</Codigo>"
         "<Mensagem>Aviso do município</Mensagem></MensagemRetorno></ListaMensagemRetorno>";
}

inline void PreencherRps(TNFSe& n, const std::string& numero) {
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0);
  n.Competencia = dfe::EncodeDateTime(2026, 3, 10);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = kCnpj;
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente Teste";
  n.Servico.ItemListaServico = "01.01";
  n.Servico.Discriminacao = "Teste";
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.Aliquota = 2;
}

class NFSeProvedores : public ::testing::TestWithParam<TClasse> {
 protected:
  void SetUp() override {
    const TClasse& k = GetParam();
    // The round trip leaves the class's folder; every other test a folder of its own.
    const std::string teste = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    principal_ = teste.rfind("SendAndQueryRoundTrip", 0) == 0;
    saida_ = principal_
                 ? SaidaProvedores() / k.nome
                 : SaidaProvedores() / ".cases" / (std::string(k.nome) + "-" + teste.substr(0, teste.find('/')));
    fs::remove_all(saida_);
    fs::create_directories(saida_);
    mockDir_ = SaidaProvedores() / ".mock" / (std::string(k.nome) + "-" + std::to_string(::getpid()));
    fs::remove_all(mockDir_);
    mock_ = std::make_unique<TMockNFSe>(mockDir_);
    const fs::path ca = SaidaProvedores() / ("ca.pem." + std::to_string(::getpid()));
    fs::copy_file(mock_->Ca(), ca, fs::copy_options::overwrite_existing);
    fs::rename(ca, SaidaProvedores() / "ca.pem");  // whole, though tests run side by side
    c_ = Componente(mock_->Url("/nfse"));
    ASSERT_NE(c_->Provider(), nullptr);
    ASSERT_EQ(c_->Provider()->NomeClasse(), std::string("TFiscNFSeProvider") + k.nome);
  }
  void TearDown() override {
    // The class's folder is made anew by its round trip: one that skipped
    // (the run without the reference tables) would leave it empty.
    if (principal_) EXPECT_FALSE(IsSkipped()) << "the class's round trip runs without the outside sets too";
    // The double's log as the wire carried it, less the credentials (some
    // vendors take them in headers or messages), in JSON's spelling too.
    if (mock_ && fs::exists(mock_->Log())) {
      std::string log = c_ ? c_->Configuracoes().Geral().Emitente.SemCredenciais(Ler(mock_->Log())) : Ler(mock_->Log());
      for (const char* s : kSecrets)
        for (std::string forma : {std::string(s), dfe::texto::EscaparXml(s),
                                  dfe::EscaparTagsXml(dfe::texto::Substituir(s, "&", "&amp;"))}) {
          for (size_t p = 0; (p = forma.find('"', p)) != std::string::npos; p += 2) forma.insert(p, "\\");
          for (size_t p = 0; (p = log.find(forma, p)) != std::string::npos;) log.replace(p, forma.size(), "********");
        }
      log = SemCredenciais(log);
      Gravar(saida_ / "log.jsonl", log);
      fs::remove(mock_->Log());
      if (principal_ && IsOwnLayoutClass(GetParam())) WriteOwnLayoutFolder(log);
    }
    GravarRespostas(saida_, answers_);
  }

  // The own layouts' folder of the class: the component's copies as
  // requests/ and the masked log as mock-log.jsonl; none holds a secret.
  void WriteOwnLayoutFolder(const std::string& log) {
    std::string nome = GetParam().nome;
    std::ranges::transform(nome, nome.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    const fs::path pasta = SaidaProvedores() / nome;
    fs::remove_all(pasta);
    fs::create_directories(pasta / "requests");
    Gravar(pasta / "mock-log.jsonl", log);
    nfse::testing::CopyFilesInto(saida_ / "saved", pasta / "requests");
    nfse::testing::ExpectNoSecretsIn(pasta, kSecrets);
  }

  std::unique_ptr<TFiscNFSeX> Componente(const std::string& url, const std::string& extra = {}) {
    const TClasse& k = GetParam();
    const std::string servicos = std::string("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=") + k.provedor +
                                 "\nVersao=" + k.versao + "\n" + (url.empty() ? "" : "HomRecepcionar=" + url + "\n") +
                                 "HomNameSpace=" + kNsWs + "\nHomXMLNameSpace=" + kNsXml + "\nHomSoapAction=" + kAcao +
                                 // The production XML namespace the vendors that always use it find in their entries.
                                 "\n" + (extra.find("ProXMLNameSpace=") == std::string::npos ? std::string("ProXMLNameSpace=") + kNsXml + "\n" : std::string()) +
                                 (k.params ? std::string("Params=") + k.params + "\n" : std::string()) + extra +
                                 "[" + k.provedor + "]\nVersao=" + k.versao + "\n";
    auto c = NovoComponente(servicos, saida_ / "docs", mock_->Ca());
    c->Configuracoes().Arquivos().SetPathSalvar((saida_ / "saved").string());
    auto& e = c->Configuracoes().Geral().Emitente;
    e.CNPJ = kCnpj;
    e.InscMun = "12345";
    e.WSUser = kWSUser;
    e.WSSenha = kWSSenha;
    e.WSFraseSecr = kWSFraseSecr;
    e.WSChaveAcesso = kWSChaveAcesso;
    e.WSChaveAutoriz = kWSChaveAutoriz;
    if (IsOwnLayoutClass(k)) nfse::testing::CredenciaisFalsas(e);
    c->Configuracoes().Geral().SetCodigoMunicipio(3106200);
    // The vendors' schemas are not among the published sets here.
    if (c->Provider()) c->Provider()->ConfigSchemas().Validar = false;
    return c;
  }

  // The answer of the send (or, with `consulta`, of the query) wrapped as
  // the class's service returns it.
  std::string Answer(const std::string& inner, bool consulta) const {
    const TClasse& k = GetParam();
    std::string el;
    if (consulta) el = k.assincrono || k.consultaLote ? "ConsultarLoteRpsResposta" : "ConsultarNfseRpsResposta";
    else el = k.respostaEnvio ? k.respostaEnvio : k.assincrono ? "EnviarLoteRpsResposta" : "EnviarLoteRpsSincronoResposta";
    std::vector<std::string> res;
    const std::string caminho = consulta ? k.resultadoConsulta : k.resultado;
    for (size_t a = 0, b; a < caminho.size(); a = b + 1) {
      b = caminho.find('/', a);
      if (b == std::string::npos) b = caminho.size();
      res.push_back(caminho.substr(a, b - a));
    }
    std::string x = k.raizPropria ? inner : "<" + el + " xmlns=\"" + kNsXml + "\">" + inner + "</" + el + ">";
    for (auto it = res.rbegin(); it != res.rend(); ++it) x = "<" + *it + ">" + x + "</" + *it + ">";
    return Soap11(k.semEnvoltorio ? x : "<r:Resp xmlns:r=\"urn:r\">" + x + "</r:Resp>");
  }
  json Rota(const std::string& corpo, int status = 200, const std::string& ctype = "text/xml") const {
    json j = Resposta(corpo, status, ctype);
    j["client_cert"] = GetParam().certificado;
    return j;
  }

  // The double answers every call with an empty operation.
  void RespostaVazia() { mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}}); }
  // A fresh RPS `numero`, alone in the component's list.
  TNFSe& NovaRps(const std::string& numero) {
    c_->NotasFiscais().Clear();
    TNFSe& n = c_->NotasFiscais().New().NFSe();
    PreencherRps(n, numero);
    return n;
  }
  // RPS 1, its description on two lines, sent by the class's default send
  // with the double answering an empty operation.
  void EmitirRpsDeDuasLinhas() {
    RespostaVazia();
    NovaRps("1").Servico.Discriminacao = "Linha 1\nLinha 2";
    c_->Emitir("1", meAutomatico, false);
  }
  const TNFSeWebserviceResponse& Enviar(int n) {
    NovaRps(std::to_string(n));
    c_->Emitir(std::to_string(n), meAutomatico, false);
    return c_->WebService().Emite;
  }
  // The vendor's errors of an answer (code, text, correction), the
  // component's own X codes left out.
  static std::vector<std::array<std::string, 3>> ErrosDoFornecedor(const TNFSeWebserviceResponse& e) {
    std::vector<std::array<std::string, 3>> lidos;
    for (int i = 0; i < e.Erros().Count(); ++i)
      if (e.Erros()[i].Codigo.rfind("X", 0) != 0)
        lidos.push_back({e.Erros()[i].Codigo, e.Erros()[i].Descricao, e.Erros()[i].Correcao});
    return lidos;
  }
  const TNFSeWebserviceResponse& Consultar() {
    if (GetParam().assincrono || GetParam().consultaLote) {
      c_->ConsultarLoteRps("P77", "7");
      return c_->WebService().ConsultaLoteRps;
    }
    c_->ConsultarNFSePorRps("15", "A", "1");
    return c_->WebService().ConsultaNFSeporRps;
  }
  void Registrar(const std::string& cenario, const std::string& servico, const TNFSeWebserviceResponse& r) {
    answers_.push_back(LinhaRespostas(cenario, servico, r));
    // The copy keeps no credential (the messages of some vendors carry them).
    GravarPedido(saida_, std::to_string(++pedido_) + "-" + servico,
                 SemCredenciais(c_->Configuracoes().Geral().Emitente.SemCredenciais(MensagemEnviada(r.ArquivoEnvio, *mock_))));
  }

  // The vendor's refusals and the transport's failures of a send on
  // `rota`, each in answers.tsv: the vendor's error, an empty body, the
  // SOAP faults of both versions and an HTML page with HTTP 500.
  void FalhasDoEnvio(const std::string& rota) {
    const TClasse& k = GetParam();
    const std::vector<TCenarioResposta> cenarios = {
        {"vendor-error", 200, "text/xml",
         Answer(k.recusa       ? std::string(k.recusa)
                : k.resultados ? "<Resultado><ResultadoCodigo>E160</ResultadoCodigo><ResultadoErro>CNPJ do prestador "
                                 "inválido</ResultadoErro></Resultado>"
                               : Mensagens(),
                false),
         // Isaneto's answers lose their accents.
         "E160", std::string_view(k.nome) == "Isaneto203" ? "CNPJ do prestador invalido" : "CNPJ do prestador inválido"},
        CenarioVazio(),
        CenarioFalhaSoap11(),
        CenarioFalhaSoap12(),
        k.htmlMensagem
            ? TCenarioResposta{"html500", 500, "text/html",
                               "<!DOCTYPE html><html><body><div class=\"error\">Lote recusado &amp; devolvido</div>"
                               "</body></html>",
                               "", "Lote recusado & devolvido"}
            : CenarioHtml500()};
    JogarCenarios(
        *mock_, rota, cenarios, [&](const TCenarioResposta& c) { return Rota(c.corpo, c.status, c.ctype); },
        [&]() -> const TNFSeWebserviceResponse& { return Enviar(2); },
        [&](const std::string& nome, const TNFSeWebserviceResponse& r) {
          Registrar(nome, "Emitir", r);
          if (nome == "vendor-error" && !k.resultados && !k.v1 && !k.recusa) {
            ASSERT_EQ(r.Alertas().Count(), 1);
            EXPECT_EQ(r.Alertas()[0].Codigo, "L000");
          }
        });
  }

  // The send of RPS `n` meets each answer on `rota`.
  void EnviarCenarios(const std::string& rota, const std::vector<TCenarioResposta>& cenarios, int n) {
    JogarCenarios(
        *mock_, rota, cenarios, [&](const TCenarioResposta& c) { return Rota(c.corpo, c.status, c.ctype); },
        [&]() -> const TNFSeWebserviceResponse& { return Enviar(n); },
        [&](const std::string& nome, const TNFSeWebserviceResponse& r) { Registrar(nome, "Emitir", r); });
  }

  fs::path saida_, mockDir_;
  bool principal_ = false;  // the class's round trip
  std::unique_ptr<TMockNFSe> mock_;
  std::unique_ptr<TFiscNFSeX> c_;
  std::vector<std::string> answers_;
  int pedido_ = 0;
};


// The body as the double received it, unescaped.
inline std::string Corpo(const json& pedido) {
  std::string b = pedido["body"];
  for (auto [de, para] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}}) {
    for (size_t p = 0; (p = b.find(de, p)) != std::string::npos;) b.replace(p, std::string(de).size(), para);
  }
  return b;
}

// A test's name after its class.
inline std::string NomeDaClasse(const ::testing::TestParamInfo<TClasse>& i) { return i.param.nome; }

}  // namespace quinvo::nfse::testing::servico
