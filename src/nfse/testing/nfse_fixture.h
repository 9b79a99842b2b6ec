#pragma once
// A component wired to the loopback NFS-e double: test PKI, services table,
// schema folders and helpers to read what was sent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dfe/base/exception.h"
#include "nfse/component/fisc_nfsex.h"
#include "nfse/national/dps_writer.h"
#include "nfse/testing/test_component.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/net/testing/script_server.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::nfse::testing {

namespace fs = std::filesystem;
namespace pki_t = quinvo::crypto::testing;

inline const pki_t::TestPki& Pki() { return pki_t::TestPki::Shared(); }

inline fs::path Saida() { return quinvo::test_output::Folder("nfse"); }

// The files of a folder copied into another (made when missing), replacing
// those of the same names; nothing when the first folder is missing.
inline void CopyFilesInto(const fs::path& de, const fs::path& para) {
  if (!fs::exists(de)) return;
  fs::create_directories(para);
  for (const auto& f : fs::directory_iterator(de))
    if (f.is_regular_file()) fs::copy_file(f.path(), para / f.path().filename(), fs::copy_options::overwrite_existing);
}

// The message `raiz` of an envelope as a document of its own: the namespaces
// the envelope's elements around it declare are declared on its root too, so
// its signatures (whose canonical form takes them in) verify there as they do
// in place. "" when the envelope holds no such element.
inline std::string MessageOutOfEnvelope(const std::string& envelope, const std::string& raiz) {
  const size_t a = envelope.find("<" + raiz);
  const size_t b = envelope.find("</" + raiz + ">");
  if (a == std::string::npos || b == std::string::npos) return {};
  // The declarations of the elements still open where the message starts.
  std::vector<std::vector<std::pair<std::string, std::string>>> abertos;
  for (size_t p = envelope.find('<'); p < a; p = envelope.find('<', p + 1)) {
    const size_t f = envelope.find('>', p);
    const std::string tag = envelope.substr(p, f - p + 1);
    if (tag.rfind("</", 0) == 0) {
      if (!abertos.empty()) abertos.pop_back();
      continue;
    }
    if (tag.rfind("<?", 0) == 0 || tag.rfind("<!", 0) == 0) continue;
    std::vector<std::pair<std::string, std::string>> decl;
    for (size_t x = tag.find("xmlns"); x != std::string::npos; x = tag.find("xmlns", x + 5)) {
      const size_t igual = tag.find('=', x), aspa = tag.find('"', igual), fim = tag.find('"', aspa + 1);
      decl.emplace_back(tag.substr(x, igual - x), tag.substr(aspa + 1, fim - aspa - 1));
    }
    if (tag.size() < 2 || tag[tag.size() - 2] != '/') abertos.push_back(std::move(decl));
  }
  std::string doc = envelope.substr(a, b + raiz.size() + 3 - a);
  const std::string inicio = doc.substr(0, doc.find('>'));
  std::string extra;
  for (auto e = abertos.rbegin(); e != abertos.rend(); ++e)
    for (const auto& [nome, uri] : *e)
      if (inicio.find(nome + "=") == std::string::npos && extra.find(" " + nome + "=") == std::string::npos)
        extra += " " + nome + "=\"" + uri + "\"";
  return doc.insert(raiz.size() + 1, extra);
}

inline std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// A DPS of the test company (São Paulo) to a taker, service 01.01.01 of
// 1000,00 at 2%, issued on 10/03/2026 10:00.
inline void NotaNacionalBasica(TNFSe& n, const std::string& numero, const std::string& discriminacao) {
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissao = dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0);
  n.Competencia = dfe::EncodeDateTime(2026, 3, 10);
  n.verAplic = "Quinvo1.0";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.Endereco.UF = "SP";
  n.Prestador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.ItemListaServico = "010101";
  n.Servico.CodigoNBS = "115022000";
  n.Servico.Discriminacao = discriminacao;
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.tribMun.pAliq = 2;
}

// A service the provider does not offer: the call raises "Serviço <rotulo>
// não implementado para este provedor.", the component is idle again and
// the response holds neither success nor errors.
struct TRecusaEsperada {
  const char* rotulo;
  const TNFSeWebserviceResponse& r;
  std::function<void()> chamar;
};
inline void EsperarRecusas(TFiscNFSeX& c, const std::vector<TRecusaEsperada>& casos) {
  for (const auto& caso : casos) {
    try {
      caso.chamar();
      ADD_FAILURE() << caso.rotulo << ": nothing raised";
    } catch (const dfe::EFiscDFeException& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Serviço ") + caso.rotulo + " não implementado para este provedor.");
    }
    EXPECT_EQ(c.Status(), stNFSeIdle) << caso.rotulo;
    EXPECT_FALSE(caso.r.Sucesso) << caso.rotulo;
    EXPECT_EQ(caso.r.Erros().Count(), 0) << caso.rotulo;
    EXPECT_TRUE(caso.r.EnvelopeEnvio.empty()) << caso.rotulo;
  }
}

// A DPS read back and written again is the same text: the reader keeps
// every member the writer puts out.
inline void EsperarMesmaDpsAoReescrever(IFiscNFSeXProvider& provedor, const std::string& dps) {
  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado, outra, alertas;
  ASSERT_TRUE(provedor.LerXML(dps, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  ASSERT_TRUE(provedor.GerarXml(lida, outra, alertas));
  EXPECT_EQ(outra, dps);
}

inline void Gravar(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

// The section names of an INI text, in order.
inline std::vector<std::string> SecoesIni(const std::string& t) {
  std::vector<std::string> r;
  for (size_t p = 0; (p = t.find('[', p)) != std::string::npos; ++p)
    if (p == 0 || t[p - 1] == '\n') r.push_back(t.substr(p + 1, t.find(']', p) - p - 1));
  return r;
}

inline std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// xmlsec1 checks the signatures of a document against the test CA; the Id
// attributes of the elements named are the references' targets.
inline std::string VerificarAssinatura(const std::string& xml, const std::vector<std::string>& idNodes,
                                       const fs::path& ca) {
  static int n = 0;
  const fs::path arq = Saida() / "xmlsec" / ("sig-" + std::to_string(::getpid()) + "-" + std::to_string(++n) + ".xml");
  Gravar(arq, xml);
  std::string ids;
  for (const std::string& id : idNodes) ids += " --id-attr:Id '" + id + "'";
  const std::string cmd = "/usr/bin/xmlsec1 --verify --trusted-pem '" + ca.string() + "'" + ids + " '" + arq.string() +
                          "' > '" + arq.string() + ".log' 2>&1";
  const int rc = std::system(cmd.c_str());
  return rc == 0 ? std::string() : Ler(arq.string() + ".log");
}
inline std::string VerificarAssinatura(const std::string& xml, const std::string& idNode, const fs::path& ca) {
  return VerificarAssinatura(xml, std::vector<std::string>{idNode}, ca);
}

// The loopback double of mock_nfse.py.
class TMockNFSe {
 public:
  explicit TMockNFSe(const fs::path& dir) : dir_(dir) {
    fs::create_directories(dir / "answers");
    pki_t::WriteFile(dir / "server.pem", Pki().server().cert_pem);
    pki_t::WriteFile(dir / "server.key", Pki().server().key_pem);
    pki_t::WriteFile(dir / "ca.pem", Pki().ca_pem());
    pki_t::WriteFile(Saida() / "ca.pem", Pki().ca_pem());
    log_ = dir / "log.jsonl";
    fs::remove(log_);
    server_ = std::make_unique<net::testing::ScriptServer>(
        std::vector<std::string>{std::string(QUINVO_NFSE_TESTING_DIR) + "/mock_nfse.py", "--cert",
                                 (dir / "server.pem").string(), "--key", (dir / "server.key").string(), "--ca",
                                 (dir / "ca.pem").string(), "--answers", (dir / "answers").string(), "--log",
                                 log_.string(), "--cert-optional", "1"},
        "the NFS-e double");
  }
  std::string Url(const std::string& path = {}) const {
    return "https://127.0.0.1:" + std::to_string(server_->port()) + path;
  }
  fs::path Ca() const { return dir_ / "ca.pem"; }
  fs::path Log() const { return log_; }
  // Answers, "<METHOD> <path>[#<SOAPAction>|@<first element>]" -> (status,
  // content type, body, client_cert).
  void Cenario(const nlohmann::json& j) { Gravar(dir_ / "answers" / "scenario.json", j.dump()); }
  std::vector<nlohmann::json> Pedidos() const {
    std::vector<nlohmann::json> out;
    std::ifstream f(log_);
    for (std::string l; std::getline(f, l);) out.push_back(nlohmann::json::parse(l));
    return out;
  }

 private:
  fs::path dir_, log_;
  std::unique_ptr<net::testing::ScriptServer> server_;
};

inline nlohmann::json Resposta(const std::string& body, int status = 200,
                               const std::string& ctype = "application/json") {
  return {{"status", status}, {"ctype", ctype}, {"body", body}};
}

// The published v1.01 set in a folder of the layout the national provider
// looks in (base/PadraoNacional/1.01/Homologacao), with the one pattern
// libxml2 cannot compile (a look-ahead in TSSerieDPS) relaxed to the digits
// it stands for.
inline fs::path PastaSchemasNacional(const fs::path& base) {
  const fs::path dir = base / "PadraoNacional" / "1.01" / "Homologacao";
  fs::remove_all(base);
  fs::create_directories(dir);
  for (auto& e : fs::directory_iterator(schema_sets::Folder() / "nfse" / "v1_01"))
    fs::copy_file(e.path(), dir / e.path().filename());
  const fs::path simples = dir / "tiposSimples_v1.01.xsd";
  std::string t = Ler(simples);
  const std::string de = "<xs:pattern value=\"^(?!0{1,5}$)\\d{1,5}$\"/>";
  size_t vezes = 0;
  for (size_t p = 0; (p = t.find(de, p)) != std::string::npos; ++p) ++vezes;
  EXPECT_EQ(vezes, 1u) << "the relaxed pattern should stand once";
  t.replace(t.find(de), de.size(), "<xs:pattern value=\"[1-9][0-9]{0,4}\"/>");
  Gravar(simples, t);
  return base;
}

// The error of an exchange whose answer was empty, as the transport
// reports a failure of the exchange: its codes and the address it met.
inline std::string ErroRespostaVazia(const std::string& url, int http = 200) {
  return "X999=Erro de Conexão: Erro Interno: 0\r\nErro HTTP: " + std::to_string(http) + "\r\nURL: " + url +
         "\r\n\r\nWebService retornou um XML vazio.;";
}

// A component with the test company's certificate, the given services
// table and document folders under the test output; with `criar`, its
// provider is the one the test builds (a layout base under test).
inline std::unique_ptr<TFiscNFSeX> NovoComponente(const std::string& servicos, const fs::path& docs,
                                                  const fs::path& ca, TComponenteDeTeste::TCriar criar = {}) {
  std::unique_ptr<TFiscNFSeX> c = criar ? std::make_unique<TComponenteDeTeste>(std::move(criar))
                                        : std::make_unique<TFiscNFSeX>();
  auto& cfg = c->Configuracoes();
  cfg.Geral().SetSSLLib(dfe::libWinCrypt);
  cfg.Certificados().SetDadosPFX(Bytes(Pki().Pfx(Pki().company(), "s3nh@Cert")));
  cfg.Certificados().SetSenha("s3nh@Cert");
  cfg.WebServices().SetArquivoCA(ca.string());
  cfg.WebServices().SetUF("SP");
  cfg.WebServices().Ambiente = dfe::taHomologacao;
  cfg.WebServices().Params.SetText(servicos);
  cfg.Geral().Salvar = true;
  cfg.WebServices().Salvar = true;
  cfg.Arquivos().Salvar = true;
  cfg.Arquivos().SetPathSalvar((docs / "ws").string());
  cfg.Arquivos().PathGer = (docs / "ger").string();
  cfg.Arquivos().PathNFSe = (docs / "notas").string();
  cfg.Arquivos().PathRPS = (docs / "rps").string();
  return c;
}

// The parameters of a component on the national standard in São Paulo,
// technical note 009 (no service is reached).
inline const char* kServicosNacionais =
    "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=PadraoNacional\n[PadraoNacional]\nVersao=1.01\n"
    "HomRecepcionar=https://127.0.0.1:9/\nHomVersaoNT=009.1.01\n";

// The IBS/CBS of a note of 1000,00 with 980,00 of base: ordinary rates of
// the transition (0.1% IBS of the state, 0.9% CBS).
inline void IBSCBSBasico(TNFSe& n) {
  n.IBSCBS.cIndOp = "100301";
  n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000;
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  n.infNFSe.IBSCBS.valores.vBC = 980;
  n.infNFSe.IBSCBS.valores.uf.pIBSUF = 0.1;
  n.infNFSe.IBSCBS.valores.uf.pAliqEfetUF = 0.1;
  n.infNFSe.IBSCBS.valores.mun.pIBSMun = 0;
  n.infNFSe.IBSCBS.valores.fed.pCBS = 0.9;
  n.infNFSe.IBSCBS.valores.fed.pAliqEfetCBS = 0.9;
  n.infNFSe.IBSCBS.totCIBS.vTotNF = 1000;
  n.infNFSe.IBSCBS.totCIBS.gCBS.vCBS = 8.82;
}

// NotaNacionalBasica with what the authorised document carries besides: the
// provider's registration, name and address, the ISS and net values and the
// IBS/CBS of the tax reform.
inline void NotaNacionalCompleta(TNFSe& n, const std::string& numero, const std::string& discriminacao) {
  NotaNacionalBasica(n, numero, discriminacao);
  n.DataEmissaoRps = n.DataEmissao;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000100";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "998877";
  n.Prestador.RazaoSocial = "PRESTADORA DE SERVICOS LTDA";
  n.Prestador.Endereco.Endereco = "Rua das Flores";
  n.Prestador.Endereco.Numero = "5";
  n.Prestador.Endereco.Bairro = "Centro";
  n.Prestador.Endereco.CEP = "01001000";
  n.Servico.Valores.BaseCalculo = 1000;
  n.Servico.Valores.Aliquota = 2;
  n.Servico.Valores.ValorIss = 20;
  n.Servico.Valores.ValorLiquidoNfse = 980;
  IBSCBSBasico(n);
}

// The note as the national system authorises it: the NFS-e document written
// by the national writer (its access key in infNFSe Id, the DPS inside)
// and signed with the component's certificate. `c` is a component on the
// national standard of São Paulo (kServicosNacionais).
inline std::string NFSeNacionalAssinada(TFiscNFSeX& c, TNFSe& n) {
  TNFSeW_PadraoNacional w(n, *c.Provider());
  w.VersaoNFSe = ve101;
  w.CodMunEmit = 3550308;
  w.IniParams = &c.Configuracoes().Geral().IniParams();
  w.Opcoes().SetRetirarAcentos(false);
  w.DefinirVersaoNT();
  w.Document().SetRoot(w.GerarXmlNFSe());
  return c.SSL().Assinar(w.Document().Xml(), "NFSe", "infNFSe", {}, {}, {}, "Id");
}

// The errors of an NFS-e document against the published set of technical
// note 009; empty when valid.
inline std::string ErrosNFSeNacional(TFiscNFSeX& c, const std::string& xml) {
  std::string erro;
  c.SSL().Validar(xml, (schema_sets::Folder() / "nfse" / "v1_01_nt009" / "NFSe_v1.01.xsd").string(), erro);
  return erro;
}

// A component on the national standard of São Paulo, signing with the test
// company's certificate; it reaches no service.
inline std::unique_ptr<TFiscNFSeX> ComponenteNacional() {
  auto c = NovoComponente(kServicosNacionais, fs::path(::testing::TempDir()) / "nfse-nacional", Saida() / "ca.pem");
  c->Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
  c->Configuracoes().Geral().SetCodigoMunicipio(3550308);
  return c;
}

// The signed national NFS-e of each number (NotaNacionalCompleta, changed by
// `ajuste` when given), checked against the published set and written to
// `pasta` as "<key>-nfse.xml"; the files, in order.
inline std::vector<fs::path> GravaNFSeNacionais(const fs::path& pasta, const std::vector<std::string>& numeros,
                                                const std::function<void(TNFSe&)>& ajuste = {}) {
  auto c = ComponenteNacional();
  EXPECT_NE(c->Provider(), nullptr);
  std::vector<fs::path> out;
  if (!c->Provider()) return out;
  for (const auto& numero : numeros) {
    TNFSe n;
    NotaNacionalCompleta(n, numero, "Consultoria em sistemas");
    if (ajuste) ajuste(n);
    const std::string xml = NFSeNacionalAssinada(*c, n);
    EXPECT_EQ(ErrosNFSeNacional(*c, xml), "") << numero;
    const size_t id = xml.find("Id=\"NFS");
    EXPECT_NE(id, std::string::npos) << xml;
    if (id == std::string::npos) continue;
    out.push_back(pasta / (xml.substr(id + 7, 50) + "-nfse.xml"));
    Gravar(out.back(), xml);
  }
  return out;
}

}  // namespace quinvo::nfse::testing
