#pragma once
// The MDF-e screens against the loopback MDF-e SEFAZ double: an embedded
// database with the manifest tables, the local work file, the fiscal data
// module's MDF-e component wired to the double with the company's
// certificate from the store, the schemas where the program keeps them and
// a sale of NF-e 123 with its key.
// The MDF-e helpers come before the window toolkit (see md_comum.h).
#include "mdfe/testing/mdfe_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/tabledata/testing/test_database.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/nfe_issue/testing/venda_fixture.h"
#include "mdfe/component/fisc_mdfe.h"
#include "mdfe/component/web_services.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/net/testing/script_server.h"
#include "platform/os/paths.h"
#include "registries/common/sql_rows.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::operations::test {

namespace fs = std::filesystem;
namespace pki_t = quinvo::crypto::testing;

inline fs::path SaidaMDFe(const std::string& area = "mdfe") {
  return quinvo::test_output::Folder("fiscal-ops/" + area);
}

// Keys of NF-e 123 and 4567 of the company (model 55, series 1).
inline std::string ChaveNFe(int numero) { return mdfe::test::Chave(35, mdfe::test::kCNPJEmitente, 55, 1, numero); }

class BancoMDFe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(SaidaMDFe("sefaz") / std::to_string(::getpid()));
    fs::remove_all(*dir_);
    fs::create_directories(*dir_ / "answers");
    const auto& pki = pki_t::TestPki::Shared();
    pki_t::WriteFile(*dir_ / "server.pem", pki.server().cert_pem);
    pki_t::WriteFile(*dir_ / "server.key", pki.server().key_pem);
    pki_t::WriteFile(*dir_ / "ca.pem", pki.ca_pem());
    servidor_ = new net::testing::ScriptServer(
        {std::string(QUINVO_MDFE_TESTING_DIR) + "/mock_mdfe.py", "--cert", (*dir_ / "server.pem").string(), "--key",
         (*dir_ / "server.key").string(), "--ca", (*dir_ / "ca.pem").string(), "--answers",
         (*dir_ / "answers").string(), "--log", (*dir_ / "log.jsonl").string(), "--copy", (*dir_ / "copias").string(),
         "--tag", "mdfe"},
        "the MDF-e SEFAZ double");
    const std::string base = "https://127.0.0.1:" + std::to_string(servidor_->port()) + "/SP";
    pki_t::WriteFile(*dir_ / "servicos.ini",
                     "[MDFe_SP_H]\nMDFeStatusServico_3.00=" + base + "/status\nMDFeRecepcaoSinc_3.00=" + base +
                         "/recepcao\nMDFeConsultaProtocolo_3.00=" + base + "/consulta\nRecepcaoEvento_3.00=" + base +
                         "/evento\nMDFeRetRecepcao_3.00=" + base + "/retrecepcao\nMDFeConsNaoEnc_3.00=" + base +
                         "/naoenc\nURL-QRCode=https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode\n");
  }
  static void TearDownTestSuite() {
    delete servidor_;
    servidor_ = nullptr;
    delete dir_;
  }

  void SetUp() override {
    if (!schema_sets::Present()) GTEST_SKIP() << schema_sets::MissingReason();
    raiz_ = SaidaMDFe("root") / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(raiz_);
    fs::create_directories(raiz_ / "TMP");
    fs::create_directories(raiz_ / "Schemas" / "MDFe");
    fs::create_directory_symlink(schema_sets::File("mdfe/v3_0"), raiz_ / "Schemas" / "MDFe" / "v300");
    paths::SetRoot(raiz_);
    banco_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{
        "Vendas", "VendasChaveProtNFe", "CadClientes", "ManifestoCarga", "ManifestoCargaXML", "NumeroMDFe",
        "CadCondutorMDFe", "CadReboquesMDFe", "CadVeiculosMDFe"});
    sqlite_ = std::make_unique<TMD_SQLite>(nullptr);
    MD_SQLite = sqlite_.get();
    CodEmpresaAtual = 1;
    Cenario("{}");
    setenv("QUINVO_CFG_VERIFICARINTERNETEM", ("https://127.0.0.1:" + std::to_string(servidor_->port()) + "/SP/status").c_str(), 1);
    CriaMD_Comum(nullptr);
    // The forms' prints are read through this version's own DAMDFE (its
    // last text); the banded DAMDFE the program links has tests of its own.
    MD_Comum->FiscMDFe1->SetDAMDFE(nullptr);
    invoicing::test::PreparaCertificado(*MD_Comum->FiscNFe1);
    auto& cfg = MD_Comum->FiscMDFe1->Configuracoes();
    cfg.WebServices().SetArquivoCA((*dir_ / "ca.pem").string());
    cfg.WebServices().TimeZoneConf.SetModoDeteccao(dfe::TTimeZoneModoDeteccao::tzPCN);
    cfg.Arquivos().SetIniServicos((*dir_ / "servicos.ini").string());
    cfg.Arquivos().PathEvento = (raiz_ / "eventos").string();
    invoicing::test::Empresa e;
    e.Campo(86, "5");  // TLS 1.2
    TextoEmpresa = e.Texto();
  }
  void TearDown() override {
    if (MD_Comum) {
      delete MD_Comum;
      MD_Comum = nullptr;
    }
    unsetenv("QUINVO_CFG_VERIFICARINTERNETEM");
    TextoEmpresa.clear();
    MD_SQLite = nullptr;
    sqlite_.reset();
    banco_.reset();
    paths::ResetRoot();
    CodEmpresaAtual = 0;
  }

  static void Cenario(const std::string& json) { pki_t::WriteFile(*dir_ / "answers" / "scenario.json", json); }
  // The last event request the double received.
  static std::string UltimoEvento() {
    std::string ultimo;
    std::ifstream in(*dir_ / "log.jsonl");
    for (std::string l; std::getline(in, l);)
      if (l.find("\"evento\"") != std::string::npos) ultimo = l;
    return ultimo;
  }

  // A document as sent or kept, under test-output/fiscal-ops/mdfe with the
  // test CA beside it.
  static void Guarda(const std::string& nome, const std::string& texto) {
    pki_t::WriteFile(SaidaMDFe() / "ca.pem", pki_t::TestPki::Shared().ca_pem());
    std::ofstream(SaidaMDFe() / nome, std::ios::binary) << texto;
  }
  // The last event request of the component and its processed event.
  static void GuardaEvento(const std::string& chave, const std::string& tipo) {
    auto& ev = MD_Comum->FiscMDFe1->EventoMDFe();
    Guarda(chave + "-" + tipo + "-pedEventoMDFe.xml", ev.XmlEnvio);
    if (ev.Evento.Count() > 0 && !ev.Evento[0].RetInfEvento.XML.empty())
      Guarda(chave + "-" + tipo + "-procEventoMDFe.xml", ev.Evento[0].RetInfEvento.XML);
  }
  // The manifests the double received so far.
  static size_t Recepcoes() {
    size_t n = 0;
    if (fs::exists(*dir_ / "copias"))
      for (const auto& e : fs::directory_iterator(*dir_ / "copias")) n += e.path().string().ends_with("-MDFe.xml");
    return n;
  }
  db::Connection& Conn() { return banco_->Conexao(); }
  void Exec(const std::string& sql, std::initializer_list<db::Value> v = {}) { registries::sql::Run(Conn(), sql, v); }
  std::string Texto(const std::string& sql, std::initializer_list<db::Value> v = {}) {
    auto r = registries::sql::First(Conn(), sql, v);
    return r && !(*r)[0].IsNull() ? registries::sql::Text((*r)[0]) : std::string();
  }
  // A sale of NF-e `numero` in `situacao` for a client of `cMun`, with its key.
  void Venda(int numero, const std::string& situacao = "NF", int cliente = 10, const std::string& cMun = "3550308",
             const std::string& cidade = "SAO PAULO") {
    Exec("UPDATE OR INSERT INTO CadClientes (CodCliente, Nome, CodMunicipio_NF, Cidade_NF) VALUES (?, 'CLIENTE', ?, ?) "
         "MATCHING (CodCliente)",
         {cliente, cMun, cidade});
    auto r = registries::sql::First(Conn(),
                                    "INSERT INTO Vendas (CodEmpresa, NumeroNFe, NumeroCli, Situacao, TotalGeral) "
                                    "VALUES (1, ?, ?, ?, 100) RETURNING NumeroVenda",
                                    {numero, cliente, situacao});
    Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (?, ?, '135260000000001')",
         {(*r)[0], ChaveNFe(numero)});
  }

  // The component set as the screens set it, for a manifest sent directly.
  void PreparaComponente() {
    auto& comp = *MD_Comum->FiscMDFe1;
    comp.Configuracoes().Certificados().SetNumeroSerie(invoicing::test::SerieCertificado);
    comp.Configuracoes().Certificados().SetSenha(invoicing::test::kSenhaCertificado);
    comp.Configuracoes().Arquivos().SetPathSchemas(schema_sets::File("mdfe/v3_0"));
    comp.Configuracoes().Arquivos().SetPathSalvar((raiz_ / "TMP").string());
    comp.Configuracoes().Geral().SetSSLLib(dfe::libWinCrypt);
    comp.Configuracoes().WebServices().SetUF("SP");
    comp.Configuracoes().WebServices().Ambiente = dfe::taHomologacao;
  }
  // A manifest `numero` authorised by the double (unloading in 3550308);
  // its processed XML.
  std::string ManifestoAutorizado(int numero) {
    PreparaComponente();
    auto& comp = *MD_Comum->FiscMDFe1;
    comp.Manifestos().Clear();
    auto& m = comp.Manifestos().Add();
    mdfe::test::PreencherRodoviario(m.MDFe());
    m.MDFe().Ide.nMDF = numero;
    // The double remembers keys for the whole run: a code of each run's own.
    static int codigo = 1000000 + ::getpid() % 1000 * 1000;
    m.MDFe().Ide.cMDF = ++codigo;
    m.MDFe().infDoc.infMunDescarga[0].cMunDescarga = 3550308;
    EXPECT_TRUE(comp.Enviar(1));
    return m.XMLOriginal();
  }

  static net::testing::ScriptServer* servidor_;
  static fs::path* dir_;
  fs::path raiz_;
  std::unique_ptr<tabledata::BancoTeste> banco_;
  std::unique_ptr<TMD_SQLite> sqlite_;
};
inline net::testing::ScriptServer* BancoMDFe::servidor_ = nullptr;
inline fs::path* BancoMDFe::dir_ = nullptr;

}  // namespace quinvo::invoicing::operations::test
