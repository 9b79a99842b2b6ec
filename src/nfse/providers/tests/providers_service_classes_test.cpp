// Each provider class built as data against the loopback double: a send
// and one query with the answers a vendor gives (success, its refusals with
// an alert, an empty body, SOAP 1.1 and 1.2 faults, an HTML error page),
// and the quirks of each class. Leaves test-output/nfse-providers/<Class>/
// (log.jsonl, <n>-<Service>.xml, answers.tsv, saved/); the classes of the
// providers with layouts of their own built as these rows also leave
// <class in lower case>/ (requests/, mock-log.jsonl) as their own tests do.
#include "nfse/providers/tests/providers_service_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace testing::servico;

// The answer's dates as the vendor writes them: Fisco day first, Etherium
// month first (their answers are read in that order), the others year first.
std::string DatasDoFornecedor(const TClasse& k, std::string x) {
  const std::string_view nome = k.nome;
  if (nome != "Fisco203" && nome != "Etherium203") return x;
  const bool diaPrimeiro = nome == "Fisco203";
  const std::string data = diaPrimeiro ? "10/03/2026" : "03/10/2026";
  for (const auto& [iso, vendor] : {std::pair<std::string, std::string>{"2026-03-10T10:00:00", data + " 10:00:00"},
                                    {"2026-03-10", data}})
    for (size_t p = x.find(iso); p != std::string::npos; p = x.find(iso, p + vendor.size()))
      x.replace(p, iso.size(), vendor);
  return x;
}

TEST_P(NFSeProvedores, SendAndQueryRoundTripWithTheVendorsAnswers) {
  const TClasse& k = GetParam();
  const std::string rota = "POST /nfse";
  // A vendor whose answers carry the note's numbers in a group of its own
  // (no NFS-e document to store).
  const bool informacoes = RespondeInformacoesNfse(k);
  const auto informacoesNfse = [](const std::string& n) {
    return "<InformacoesNfse><NumeroNfse>" + n + "</NumeroNfse><CodigoVerificacao>CV" + n +
           "</CodigoVerificacao></InformacoesNfse>";
  };
  const std::string okEnvio = informacoes ? informacoesNfse("900")
                              : k.assincrono ? "<NumeroLote>1</NumeroLote><Protocolo>P77</Protocolo>"
                                             : "<NumeroLote>1</NumeroLote><Protocolo>P77</Protocolo><ListaNfse>" +
                                                   CompNfse("900", "1") + "</ListaNfse>";
  const std::string okConsulta =
      informacoes ? informacoesNfse("902")
      : k.assincrono || k.consultaLote
          ? "<Situacao>4</Situacao><ListaNfse>" + (k.v1 ? NfseV1("901", "1") : CompNfse("901", "1")) + "</ListaNfse>"
          : CompNfse("902", "15");
  // Routed by the first element of the body: a send answered as a send.
  mock_->Cenario({{rota + "@" + k.elemento, Rota(Answer(DatasDoFornecedor(k, okEnvio), false))},
                  {rota + "@" + k.elementoConsulta, Rota(Answer(DatasDoFornecedor(k, okConsulta), true))}});
  const auto& e = Enviar(1);
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  if (!informacoes) EXPECT_EQ(e.Protocolo, "P77");
  if (!k.assincrono) EXPECT_EQ(e.NumeroNota, "900");
  const auto& q = Consultar();
  Registrar("ok", k.assincrono || k.consultaLote ? "ConsultarLoteRps" : "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  // The asynchronous batch's NFS-e comes with the query; a synchronous
  // send keeps its own note and the query by RPS another.
  EXPECT_EQ(c_->NotasFiscais().Count(), k.assincrono || k.consultaLote || informacoes ? 1 : 2);

  const auto pedidos = mock_->Pedidos();
  ASSERT_GE(pedidos.size(), 2u);
  const json& envio = pedidos[0];
  EXPECT_EQ(envio["element"], k.elemento);
  EXPECT_EQ(envio["route"], rota + "@" + k.elemento);
  if (k.soap12) {
    // SOAP 1.2: the action in the content type, no SOAPAction header.
    EXPECT_FALSE(envio["headers"].contains("SOAPAction"));
    EXPECT_EQ(envio["content_type"], std::string("application/soap+xml;action=\"") + k.soapAction + "\"");
  } else {
    // SOAP 1.1 carries the header even when the action is empty.
    ASSERT_TRUE(envio["headers"].contains("SOAPAction")) << envio["headers"].dump();
    std::string acao = envio["headers"]["SOAPAction"];
    if (acao.size() >= 2 && acao.front() == '"') acao = acao.substr(1, acao.size() - 2);
    EXPECT_EQ(acao, k.soapAction);
    EXPECT_NE(envio["content_type"].get<std::string>().find("text/xml"), std::string::npos);
  }
  // The client certificate goes only where the vendor asks for it.
  EXPECT_EQ(envio["client_cn"].get<std::string>().empty(), !k.certificado);

  if (*k.assinatura) {
    const std::string nomeId = std::string(k.nsAssinatura) + ":" + k.assinatura;
    // The message as it was signed, before the transport wraps it.
    const std::string& doc = e.ArquivoEnvio;
    Gravar(saida_ / "signed-send.xml", SemCredenciais(doc));
    EXPECT_EQ(VerificarAssinatura(doc, nomeId, mock_->Ca()), "") << k.nome;
  }

  FalhasDoEnvio(rota);

  // No copy on disk holds a credential.
  for (auto& f : fs::recursive_directory_iterator(saida_ / "saved")) {
    if (!f.is_regular_file()) continue;
    const std::string t = Ler(f.path());
    for (const char* s : {kWSSenha, kWSChaveAcesso, kWSChaveAutoriz, kWSFraseSecr}) {
      EXPECT_EQ(t.find(s), std::string::npos) << f.path();
      EXPECT_EQ(t.find(dfe::texto::EscaparXml(s)), std::string::npos) << f.path();
    }
    EXPECT_EQ(t.find(dfe::EscaparTagsXml(kWSChaveAutoriz)), std::string::npos) << f.path();
  }
}

TEST_P(NFSeProvedores, WithoutAUrlNothingIsSentAndTheErrorSaysSo) {
  c_ = Componente("");
  ASSERT_NE(c_->Provider(), nullptr);
  const auto& e = Enviar(3);
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X999");
  EXPECT_EQ(e.Erros()[0].Descricao, "Erro de Conexão: Não informado a URL de Homologação, favor entrar em contato com "
                                    "a Prefeitura ou Provedor.");
  EXPECT_TRUE(mock_->Pedidos().empty());
}

}  // namespace
}  // namespace quinvo::nfse
