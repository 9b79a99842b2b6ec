// The tax authorities' addresses the program finds on a new installation,
// which has no services file of its own: the NF-e, NFC-e, CT-e and MDF-e
// components look them up in the tables built into the program. Checked
// against the public tables they come from (dfe-servicos.tsv and
// dfe-autorizadores.tsv of the reference folder) for every state, both
// environments and the services of an issue; the addresses each lookup
// gave are left in test-output/endpoints/resolved.tsv. A send from such an
// installation goes to the real authority: with no network here it fails
// naming the host it tried and the connection error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/tests/program_process.h"
#include "cte/component/fisc_cte.h"
#include "dfe/states/uf_codes.h"
#include "mdfe/component/fisc_mdfe.h"
#include "nfe/codes/conversions.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/events/event_model.h"
#include "platform/base/text.h"
#include "platform/base/testing/reference_data.h"
#include "platform/base/testing/test_output.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/os/paths.h"
#include "platform/os/reference_table.h"

namespace quinvo::app::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kEstados = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                           "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                           "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// A new installation: its own root folder without any services file, and a
// schema folder (the lookups read the version of a service's schema there).
struct NovaInstalacao {
  fs::path raiz;
  NovaInstalacao() {
    raiz = test_output::Folder("endpoints") / ("root-" + std::to_string(::getpid()));
    fs::remove_all(raiz);
    fs::create_directories(raiz / "Schemas");
    std::ofstream(raiz / "Schemas" / "leia-me.xsd") << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>";
    paths::SetRoot(raiz);
  }
  ~NovaInstalacao() {
    paths::ResetRoot();
    std::error_code ec;
    fs::remove_all(raiz, ec);
  }
  std::string Schemas() const { return (raiz / "Schemas").string() + "/"; }
};

dfe::TFiscTipoAmbiente Ambiente(const std::string& a) { return a == "1" ? dfe::taProducao : dfe::taHomologacao; }

// One service of an issue: as the public table names it, and the
// component's layout of it.
struct Servico {
  const char* tabela;
  int layout;
};

// What `f` raised; empty when it did not.
std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

struct Tabelas {
  std::map<std::tuple<std::string, std::string, std::string, std::string>, std::string> servicos;
  std::map<std::pair<std::string, std::string>, std::string> autorizadores;
  std::map<std::pair<std::string, std::string>, std::string> consulta;
  // The table's address of a service for a state: that of the authority
  // serving the state; nullopt when the table has none.
  std::optional<std::string> Endereco(const std::string& modelo, const std::string& uf, const std::string& amb,
                                      const std::string& servico) const {
    auto a = autorizadores.find({modelo, uf});
    if (a == autorizadores.end()) return std::nullopt;
    auto s = servicos.find({modelo, a->second, amb, servico});
    if (s == servicos.end()) return std::nullopt;
    return s->second;
  }
};

Tabelas LerTabelas() {
  Tabelas t;
  auto s = os::ReadReferenceTable("dfe-servicos.tsv");
  auto a = os::ReadReferenceTable("dfe-autorizadores.tsv");
  auto c = os::ReadReferenceTable("nfce-consulta.tsv");
  if (s)
    for (const auto& r : s->rows) t.servicos.try_emplace({r[0], r[1], r[2], r[3]}, r[5]);
  if (a)
    for (const auto& r : a->rows) t.autorizadores[{r[0], r[1]}] = r[2];
  if (c)
    for (const auto& r : c->rows) t.consulta[{r[0], r[1]}] = r[2];
  return t;
}

TEST(BuiltinEndpoints, EveryStateResolvesTheAddressesOfTheAuthorityThatServesIt) {
  QUINVO_SKIP_WITHOUT_DATA("dfe-servicos.tsv");
  QUINVO_SKIP_WITHOUT_DATA("dfe-autorizadores.tsv");
  QUINVO_SKIP_WITHOUT_DATA("nfce-consulta.tsv");
  NovaInstalacao inst;
  const Tabelas t = LerTabelas();

  nfe::TFiscNFe nfe;
  nfe.Configuracoes().Arquivos().SetPathSchemas(inst.Schemas());
  nfe.Configuracoes().Geral().SetIdCSC("000001");
  nfe.Configuracoes().Geral().SetCSC("CODIGO-CSC-DE-TESTE");
  cte::TFiscCTe cte;
  cte.Configuracoes().Arquivos().SetPathSchemas(inst.Schemas());
  mdfe::TFiscMDFe mdfe;
  mdfe.Configuracoes().Arquivos().SetPathSchemas(inst.Schemas());

  using nfe::TLayOut;
  const std::vector<Servico> kNFe = {{"NfeAutorizacao", static_cast<int>(TLayOut::LayNfeAutorizacao)},
                                     {"NfeRetAutorizacao", static_cast<int>(TLayOut::LayNfeRetAutorizacao)},
                                     {"NfeConsultaProtocolo", static_cast<int>(TLayOut::LayNfeConsulta)},
                                     {"NfeStatusServico", static_cast<int>(TLayOut::LayNfeStatusServico)},
                                     {"RecepcaoEvento", static_cast<int>(TLayOut::LayNFeEvento)},
                                     {"NfeInutilizacao", static_cast<int>(TLayOut::LayNfeInutilizacao)}};
  // The CT-e and MDF-e of their layouts in force are sent synchronously and
  // have no number voiding.
  const std::vector<Servico> kCTe = {{"CteRecepcao", cte::LayCTeRecepcaoSinc},
                                     {"CteConsultaProtocolo", cte::LayCTeConsulta},
                                     {"CteStatusServico", cte::LayCTeStatusServico},
                                     {"CteRecepcaoEvento", cte::LayCTeEvento}};
  const std::vector<Servico> kMDFe = {{"MDFeRecepcaoSinc", mdfe::LayMDFeRecepcaoSinc},
                                      {"MDFeRetRecepcao", mdfe::LayMDFeRetRecepcao},
                                      {"MDFeConsulta", mdfe::LayMDFeConsulta},
                                      {"MDFeStatusServico", mdfe::LayMDFeStatusServico},
                                      {"MDFeRecepcaoEvento", mdfe::LayMDFeEvento}};

  std::string saida = "model\tuf\tambiente\tservico\turl\n";
  auto anota = [&](const std::string& modelo, const std::string& uf, const std::string& amb, const std::string& servico,
                   const std::string& url) { saida += modelo + "\t" + uf + "\t" + amb + "\t" + servico + "\t" + url + "\n"; };
  // Each service of a model looked up by the component set to the state and
  // environment (`ajusta`), against the address of the authority the table
  // names for the state.
  auto confere = [&](const std::string& modelo, const std::string& uf, const std::string& amb,
                     const std::vector<Servico>& servicos, const std::function<void(int, std::string&)>& busca) {
    for (const Servico& s : servicos) {
      std::string url;
      const std::string erro = Erro([&] { busca(s.layout, url); });
      anota(modelo, uf, amb, s.tabela, url);
      const std::optional<std::string> esperado = t.Endereco(modelo, uf, amb, s.tabela);
      ASSERT_TRUE(esperado.has_value()) << modelo << " " << uf << " " << amb << " " << s.tabela << ": not in the table";
      EXPECT_EQ(url, *esperado) << modelo << " " << uf << " " << amb << " " << s.tabela << " " << erro;
    }
  };
  for (const std::string& uf : kEstados)
    for (const std::string amb : {"1", "2"}) {
      nfe.Configuracoes().WebServices().SetUF(uf);
      nfe.Configuracoes().WebServices().Ambiente = Ambiente(amb);
      for (const auto& [codigo, modelo] : {std::pair{"55", nfe::TModeloDF::moNFe}, {"65", nfe::TModeloDF::moNFCe}}) {
        nfe.Configuracoes().Geral().SetModeloDF(modelo);
        confere(codigo, uf, amb, kNFe, [&](int layout, std::string& url) {
          double v = 0;
          std::string servico, soap;
          nfe.LerServicoDeParams(static_cast<TLayOut>(layout), v, url, servico, soap);
        });
      }
      // The NFC-e's QR code and the consultation address under it; each
      // state publishes its own page, whichever authority serves it.
      const int cuf = dfe::UFToCodigoUF(uf);
      std::string qr, chave;
      const std::string erro = Erro([&] {
        qr = nfe.GetURLQRCode(cuf, Ambiente(amb), std::string(44, '1'), "", quinvo::DateTime{}, 10, 0, "ZGlnZXN0", 4.00);
        qr = qr.substr(0, qr.find('?'));
        chave = nfe.GetURLConsultaNFCe(cuf, Ambiente(amb), 4.00);
      });
      anota("65", uf, amb, "NfeConsultaQR", qr);
      anota("65", uf, amb, "urlChave", chave);
      const auto pagina = t.servicos.find({"65", uf, amb, "NfeConsultaQR"});
      ASSERT_NE(pagina, t.servicos.end()) << uf;
      EXPECT_EQ(qr, pagina->second) << uf << " " << amb << " " << erro;
      EXPECT_EQ(chave, t.consulta.at({uf, amb})) << uf << " " << amb << " " << erro;

      cte.Configuracoes().WebServices().SetUF(uf);
      cte.Configuracoes().WebServices().Ambiente = Ambiente(amb);
      confere("57", uf, amb, kCTe, [&](int layout, std::string& url) {
        double v = 0;
        cte.LerServicoDeParams(static_cast<cte::TLayOutCTe>(layout), v, url);
      });
      mdfe.Configuracoes().WebServices().SetUF(uf);
      mdfe.Configuracoes().WebServices().Ambiente = Ambiente(amb);
      confere("58", uf, amb, kMDFe, [&](int layout, std::string& url) {
        double v = 0;
        mdfe.LerServicoDeParams(static_cast<mdfe::TLayOutMDFe>(layout), v, url);
      });
    }
  std::ofstream(test_output::Folder("endpoints") / "resolved.tsv", std::ios::binary) << saida;

  // Under a contingency form of issue every state's NF-e goes to that
  // authority; the events to the recipient are routed to the national
  // environment, as is the distribution.
  nfe.Configuracoes().Geral().SetModeloDF(nfe::TModeloDF::moNFe);
  const std::string chaveSP = "35" + std::string(42, '1');
  for (const std::string amb : {"1", "2"}) {
    nfe.Configuracoes().WebServices().Ambiente = Ambiente(amb);
    for (const auto& [forma, autoridade] : {std::pair{dfe::teSVCAN, "SVCAN"}, {dfe::teSVCRS, "SVCRS"}}) {
      nfe.Configuracoes().Geral().FormaEmissao = forma;
      for (const std::string& uf : kEstados) {
        nfe.Configuracoes().WebServices().SetUF(uf);
        for (const Servico& s : kNFe) {
          if (std::string(s.tabela) == "RecepcaoEvento") continue;  // the events follow the key's state
          double v = 0;
          std::string url, servico, soap;
          const std::string erro =
              Erro([&] { nfe.LerServicoDeParams(static_cast<TLayOut>(s.layout), v, url, servico, soap); });
          const auto esperado = t.servicos.find({"55", autoridade, amb, s.tabela});
          ASSERT_NE(esperado, t.servicos.end()) << autoridade << " " << s.tabela;
          EXPECT_EQ(url, esperado->second) << autoridade << " " << uf << " " << amb << " " << s.tabela << " " << erro;
        }
      }
    }
    nfe.Configuracoes().Geral().FormaEmissao = dfe::teNormal;
    std::string autoridade;
    TLayOut layout{};
    nfe::AutorizadorDoEvento(dfe::teManifDestConfirmacao, chaveSP, dfe::teNormal, nfe::TModeloDF::moNFe, autoridade,
                             layout);
    EXPECT_EQ(autoridade, "AN");
    for (const auto& par : {std::pair{nfe::LayOutToServico(layout), "RecepcaoEvento"},
                            {nfe::LayOutToServico(TLayOut::LayDistDFeInt), "NfeDistribuicaoDFe"}}) {
      const std::string& servico = par.first;
      const char* tabela = par.second;
      std::string url;
      const std::string erro = Erro([&] { url = nfe.LerURLDeParams("NFe", autoridade, Ambiente(amb), servico, 4.00); });
      EXPECT_EQ(url, t.servicos.at({"55", "AN", amb, tabela})) << amb << " " << tabela << " " << erro;
    }
  }
}

// The table script run with `argumentos`: its exit code and what it said.
std::pair<int, std::string> Script(const std::string& argumentos) {
  const std::string comando = "/usr/bin/python3 " +
                              (fs::path(QUINVO_SOURCE_DIR) / "scripts" / "gen_builtin_endpoints.py").string() +
                              " --data " + reference_data::Folder().string() + " " + argumentos + " 2>&1";
  std::string saida;
  FILE* p = ::popen(comando.c_str(), "r");
  if (!p) return {-1, comando};
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) saida.append(buf, n);
  return {::pclose(p), saida};
}

// The generated source is what the script makes of the tables: a table
// changed without running the script again shows here.
TEST(BuiltinEndpoints, TheBuiltInTablesAreWhatTheScriptMakesOfThePublicTables) {
  QUINVO_SKIP_WITHOUT_DATA("dfe-servicos.tsv");
  QUINVO_SKIP_WITHOUT_DATA("dfe-autorizadores.tsv");
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "sem /usr/bin/python3";
  const auto [codigo, saida] = Script("--check");
  EXPECT_EQ(codigo, 0) << saida;
}

// An installation that changes one address starts from the tables as built
// in, written by the script as its own services file: the row it edits is
// the one the program then uses, every other state keeps its authority.
TEST(BuiltinEndpoints, AnInstallationChangesOneRowOfTheTablesTheScriptWritesForIt) {
  QUINVO_SKIP_WITHOUT_DATA("dfe-servicos.tsv");
  QUINVO_SKIP_WITHOUT_DATA("dfe-autorizadores.tsv");
  QUINVO_SKIP_WITHOUT_DATA("nfce-consulta.tsv");
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "sem /usr/bin/python3";
  NovaInstalacao inst;
  const auto [codigo, saida] = Script("--ini " + inst.raiz.string());
  ASSERT_EQ(codigo, 0) << saida;
  const fs::path arquivo = inst.raiz / "DEZoDIzEzavozud.ini";
  std::string ini = ReadFile(arquivo);
  const std::string antes = "NfeAutorizacao_4.00=https://homologacao.nfe.fazenda.sp.gov.br/ws/nfeautorizacao4.asmx";
  const size_t p = ini.find(antes);
  ASSERT_NE(p, std::string::npos) << "the SP authorisation row";
  ini.replace(p, antes.size(), "NfeAutorizacao_4.00=https://sefaz.example.test/sp/autorizacao");
  std::ofstream(arquivo, std::ios::binary) << ini;

  nfe::TFiscNFe nfe;
  nfe.Configuracoes().Arquivos().SetPathSchemas(inst.Schemas());
  nfe.Configuracoes().WebServices().Ambiente = dfe::taHomologacao;
  auto autorizacao = [&](const char* uf) {
    nfe.Configuracoes().WebServices().SetUF(uf);
    double v = 0;
    std::string url, servico, soap;
    nfe.LerServicoDeParams(nfe::TLayOut::LayNfeAutorizacao, v, url, servico, soap);
    return url;
  };
  EXPECT_EQ(autorizacao("SP"), "https://sefaz.example.test/sp/autorizacao");
  const Tabelas t = LerTabelas();
  EXPECT_EQ(autorizacao("MA"), t.Endereco("55", "MA", "2", "NfeAutorizacao").value_or("?"));
  // The file carries the consultation addresses the program adds at run time.
  nfe.Configuracoes().Geral().SetModeloDF(nfe::TModeloDF::moNFCe);
  EXPECT_EQ(nfe.GetURLConsultaNFCe(35, dfe::taHomologacao, 4.00), t.consulta.at({"SP", "2"}));
}

// A send from a new installation goes to the built-in address of the
// authority its settings choose: the state's own, the contingency's, the
// national environment's. No address file is needed, and with no network the
// error names the host tried and the connection's failure.
TEST(BuiltinEndpoints, ASendFromANewInstallationGoesToTheAuthoritysHostAndSaysWhyItFailed) {
  NovaInstalacao inst;
  const auto& pki = crypto::testing::TestPki::Shared();
  const auto pfx = pki.Pfx(pki.company(), "s3nh@Cert");
  struct Caso {
    const char* uf;
    dfe::TFiscTipoEmissao forma;
    bool distribuicao;
    const char* host;  // as the authorities publish it
  } casos[] = {
      {"SP", dfe::teNormal, false, "https://homologacao.nfe.fazenda.sp.gov.br/"},
      {"PB", dfe::teNormal, false, "https://nfe-homologacao.svrs.rs.gov.br/"},  // served by the SVRS
      {"MA", dfe::teNormal, false, "https://hom.sefazvirtual.fazenda.gov.br/"},  // served by the SVAN
      {"SP", dfe::teSVCAN, false, "https://hom.sefazvirtual.fazenda.gov.br/"},
      {"BA", dfe::teSVCRS, false, "https://nfe-homologacao.svrs.rs.gov.br/"},
      {"SP", dfe::teNormal, true, "https://hom1.nfe.fazenda.gov.br/"},  // the national environment
  };
  for (const Caso& c : casos) {
    nfe::TFiscNFe comp;
    auto& cfg = comp.Configuracoes();
    cfg.Geral().SetSSLLib(dfe::libWinCrypt);
    cfg.Geral().FormaEmissao = c.forma;
    cfg.Certificados().SetDadosPFX(std::string(pfx.begin(), pfx.end()));
    cfg.Certificados().SetSenha("s3nh@Cert");
    cfg.WebServices().SetUF(c.uf);
    cfg.WebServices().Ambiente = dfe::taHomologacao;
    cfg.WebServices().SetTimeOut(5000);
    cfg.Arquivos().SetPathSchemas(inst.Schemas());
    const std::string erro = Erro([&] {
      if (c.distribuicao) {
        comp.WebServices().DistribuicaoDFe.cUFAutor = dfe::UFToCodigoUF(c.uf);
        comp.WebServices().DistribuicaoDFe.CNPJCPF = "11222333000181";
        comp.WebServices().DistribuicaoDFe.Executar();
      } else {
        comp.WebServices().StatusServico.Executar();
      }
    });
    ASSERT_FALSE(erro.empty()) << c.uf << ": the send went through";
    SCOPED_TRACE(std::string(c.uf) + " " + c.host);
    EXPECT_NE(erro.find("URL: " + std::string(c.host)), std::string::npos) << erro;
    EXPECT_EQ(erro.find("Sessão"), std::string::npos) << erro;
    EXPECT_EQ(erro.find("Erro Interno: 0\r"), std::string::npos) << erro;
    // The connection's own failure, after the address.
    const size_t apos = erro.find('\n', erro.find("URL: "));
    ASSERT_NE(apos, std::string::npos) << erro;
    EXPECT_FALSE(text::TrimSpace(erro.substr(apos)).empty()) << erro;
  }
}

}  // namespace
}  // namespace quinvo::app::testing
