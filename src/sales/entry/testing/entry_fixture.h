#pragma once
// One database for a suite of the sales entry tests with the tables the
// sale forms read, emptied before each test, a fixed "today" and the
// folder of the screenshots.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/testing/test_day.h"
#include "core/sqlite/md_sqlite.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/testing/helpers.h"
#include "registries/testing/registry_test.h"
#include "sales/entry/data/client_search.h"
#include "platform/base/testing/test_output.h"
#include "core/company/testing/company_row.h"
#include "sales/common/testing/customization_row.h"

// The tables of the suites, once for the database and once for emptying it.
#define QUINVO_TABELAS_VENDAS_TESTE                                                                              \
  "CadClientes", "CadClientesVendedores", "CadVendedores", "CtrlFaturamento", "Customizacao", "CadProdutosComp", \
      "NumeroPedOSVendas", "VendasTransp", "VendasObs", "VendasItensUnidTrib", "VendasItensTrib",                \
      "VendasItensInfAdProd", "VendasItensImport", "VendasItensFiscal", "VendasItensComp", "VendasItens",        \
      "VendasHistorico", "VendasFaturaFormaPagto", "VendasFatura", "VendasComp", "VendasCodFiscalOP", "Vendas",  \
      "CadProdutos", "CadProdutosBaixaExtra", "CadClientesStatus", "NatOperacao", "TabelaIBPT", "TabelaCEST",    \
      "NumeroNF", "PermissoesMod", "MovEstoque", "MovEstoqueItens", "NumeroPedOSVendasDisp", "TabOpSistema",     \
      "Permissoes", "CadEmpresasCNAESecundario", "CadEmpresasNFSeNacional", "CadClientesInfCom",                 \
      "CadClientesContatosExt", "CadGrupos", "CadProdutosFiscal", "CadProdutosDescrDet", \
      "CadTransportadora", "CadFormaPagto", "CadClientesEnt", "TabelaIVAUF", "TabelaTIPI", \
      "CadClientesVale", "VendasItensSTRetAntCompra", "VendasItensIndEscRelev", "TabelaCSTIBSCBS", "TabelaClassTrib", \
      "CadClientesDtCad", "ConfigPagarme", "CadSitTributaria", "CadEmpresasSped", "VendasItensEFDFiscal", "CadBancos", \
      "VendasChaveProtNFe", "ContaCorrente", "CadEmpresas", "CadCondutorMDFe", "CadReboquesMDFe", "CadVeiculosMDFe", \
      "NumeroMDFe", "CadEmpresasRegimeIBSCBSSN", "CadCalibracao", "CadMetrologista", "NumeroOSJX",     \
      "CadClientesSepMOIns", "VendasItensOSJX"

namespace quinvo::sales::entry::testing {

// Watches the window's event queue: a call queued on it records `valor()`
// each time the window handles its events and queues itself again, so a
// loop that lets the window handle them shows the values it passes
// through. It stops when the watcher goes.
class ObservaEventos {
 public:
  explicit ObservaEventos(std::function<int()> valor) : estado_(std::make_shared<Estado>()) {
    estado_->valor = std::move(valor);
    Agenda(estado_);
  }
  ~ObservaEventos() { estado_->ativo = false; }
  ObservaEventos(const ObservaEventos&) = delete;
  ObservaEventos& operator=(const ObservaEventos&) = delete;
  bool Viu(int v) const { return std::find(estado_->vistos.begin(), estado_->vistos.end(), v) != estado_->vistos.end(); }
  int Vezes() const { return static_cast<int>(estado_->vistos.size()); }

 private:
  struct Estado {
    std::function<int()> valor;
    std::vector<int> vistos;
    bool ativo = true;
  };
  static void Agenda(std::shared_ptr<Estado> e) {
    ui::TThread::Queue([e] {
      if (!e->ativo || e->vistos.size() >= 1000) return;
      e->vistos.push_back(e->valor());
      Agenda(e);
    });
  }
  std::shared_ptr<Estado> estado_;
};

inline const std::vector<std::string>& TabelasVenda() {
  static const std::vector<std::string> t = {QUINVO_TABELAS_VENDAS_TESTE};
  return t;
}

class VendasTest : public registries::testing::RegistryTest<VendasTest> {
 public:
  static tabledata::BancoTeste* Create() { return new tabledata::BancoTeste({QUINVO_TABELAS_VENDAS_TESTE}); }
  static std::vector<std::string> Tables() { return TabelasVenda(); }

 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    DefineHojeVenda([] { return Date{2024, 2, 15}; });
  }
  void TearDown() override { DefineHojeVenda({}); }

  // The company in use and the sales settings, stored with `atribuicoes`
  // ("Coluna = valor, ...") and loaded; the tax-reform switch stays as set.
  static void Empresa(const std::string& atribuicoes) { EmpresaEmUso(1, atribuicoes); }
  // The same for company `codigo`, taken as the default one.
  static void EmpresaEmUso(int codigo, const std::string& atribuicoes = {}) {
    company_testing::MantemReforma(
        [&] { company_testing::GravaECarregaEmpresa(*MD->ZConnection1, atribuicoes, quinvo::test_clock::DiaDosTestes(), codigo); });
  }
  static void Ajusta(const std::string& atribuicoes) {
    company_testing::MantemReforma(
        [&] { vendas::testing::GravaECarregaCustomizacao(*MD->ZConnection1, atribuicoes); });
  }

  static std::filesystem::path Saida() { return quinvo::test_output::Folder("sales-entry"); }
  static void Tela(ui::TForm* f, const std::string& nome) {
    EXPECT_TRUE(ui::testing::Grab(f, (quinvo::test_output::Folder("screens") / (nome + ".png")).string()));
  }
};

// The same with the local work database (the staged items) in a folder of
// its own.
class VendasTrabalhoTest : public VendasTest {
 protected:
  void SetUp() override {
    VendasTest::SetUp();
    paths::SetRoot(pasta_.Path());
    std::filesystem::create_directories(pasta_.Path() / "TMP");
    sqlite_ = std::make_unique<TMD_SQLite>();
    sqlite_->TbVendasItensTMP->Open();
  }
  void TearDown() override {
    sqlite_->TbVendasItensTMP->Close();
    sqlite_.reset();
    paths::ResetRoot();
    VendasTest::TearDown();
  }
  db::testing::TempFolder pasta_{"quinvo-sales-entry"};
  std::unique_ptr<TMD_SQLite> sqlite_;
};

}  // namespace quinvo::sales::entry::testing
