#pragma once
// The register form's tests share this fixture: the database with the
// register's tables, the company string and the SQLite module, a sale
// writer, the screen grabs, the company's XML folders and the folder for
// outside checks.
// The NF-e headers come before the window toolkit (see md_comum.h).
#include "invoicing/register/tests/signed_nfe.h"
#include "nfse/component/fisc_nfsex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/company/testing/company_row.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "invoicing/register/events/cancel_event.h"
#include "invoicing/register/data/cancel_files.h"
#include "invoicing/register/data/register_listing.h"
#include "invoicing/register/forms/nfsaida_correcao_form.h"
#include "invoicing/register/forms/nfsaida_fat_form.h"
#include "invoicing/register/forms/nfsaida_form.h"
#include "invoicing/register/data/billing.h"
#include "invoicing/register/data/correction.h"
#include "invoicing/register/forms/register_dialogs.h"
#include "invoicing/register/listing_report.h"
#include "invoicing/register/data/invoice_removal.h"
#include "invoicing/register/forms/tipo_empresa_form.h"
#include "invoicing/register/tests/register_samples.h"
#include "invoicing/register/tests/import_samples.h"
#include "invoicing/register/data/issued_import.h"
#include "invoicing/register/forms/nfsaida_importar_form.h"
#include "platform/base/clock.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/zip_archive.h"
#include "support/forms/enviar_email_form.h"
#include "invoicing/register/events/stored_files.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/testing/registry_test.h"
#include "sales/common/customization.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/testing/test_output.h"

#define QUINVO_TABELAS_REGISTRO                                                                                    \
  "Vendas", "CtrlFaturamento", "VendasCodFiscalOP", "VendasFaturaFormaPagto", "VendasItens", "Customizacao",       \
      "Permissoes", "VendasChaveProtNFe", "VendasXMLNFeCan", "VendasCCe", "VendasXMLNFeCCe", "CadEmpresas",           \
      "VendasComp", "VendasDadosAdicionais", "VendasFatura", "VendasHistorico", "VendasItensComp",                  \
      "VendasItensFiscal", "VendasItensImport", "VendasItensInfAdProd", "VendasItensServRec",                       \
      "VendasItensSTRetAntCompra", "VendasItensTrib", "VendasItensUnidTrib", "VendasNFSe", "VendasOBS",             \
      "VendasTransp", "VendasXMLNFe", "TabOpSistema", "CadGrupos", "ComissaoVend", "CadVendedores",       \
      "CadClientesVendedores", "CadBancos", "CadCodPlanoContas", "ContaCorrente", "NatOperacao", "CadProdutos", "NumeroInutil", "CadEmail", "CadEmailDig", "CadClientes", "CadClientesContatosExt", "CadTransportadora", "CadTransportadorasContatosExt", "CadClientesInfCom", "VendasNFCredDeb", "TabelaCSTIBSCBS", "TabelaClassTrib", "VendasItensIBSCBS", "VendasItensCompraGov", "VendasItensCredPresIBS", "VendasItensCredPresIBSZFM", "CadEmpresasNFSeNacional"
namespace quinvo::invoicing::registro {

namespace fs = std::filesystem;

class RegistroTest : public registries::testing::RegistryTest<RegistroTest> {
 public:
  static tabledata::BancoTeste* Create() { return new tabledata::BancoTeste({QUINVO_TABELAS_REGISTRO}); }
  static std::vector<std::string> Tables() { return {QUINVO_TABELAS_REGISTRO}; }

 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    paths::SetRoot(pasta_.Path());
    fs::create_directories(pasta_.Path() / "TMP");
    // The receipt folder, made with the program's folder tree at start.
    fs::create_directories(pasta_.Path() / "PDF" / "Recibo");
    sqlite_ = std::make_unique<TMD_SQLite>();
    MD_SQLite = sqlite_.get();
    // Company 1 of the normal regime, its XML in monthly folders.
    Empresa("SepararMensal = 'SIM'");
    UsuarioLogado.clear();
    Exec("INSERT INTO Customizacao (ExibirModulos, ExibirTotTodasNFs, ExibirTotReceitas) VALUES ('', 'Não', 'Sim')");
    TNFSaidaForm1::ConsultaSEFAZ = {};
  }
  // The company in use stored with `atribuicoes` ("Coluna = valor, ...") over
  // the normal regime and loaded; the tax-reform switch stays as set.
  static void Empresa(const std::string& atribuicoes) {
    company_testing::MantemReforma([&] {
      company_testing::GravaECarregaEmpresa(*MD->ZConnection1,
                                            "RegimeTributario = '3 - REGIME NORMAL', " + atribuicoes);
    });
  }
  void TearDown() override {
    TNFSaidaForm1::ConsultaSEFAZ = {};
    MD_SQLite = nullptr;
    sqlite_.reset();
    paths::ResetRoot();
  }

  void Venda(int n, const std::string& situacao, const std::string& cfop, double total, const std::string& dia,
             const std::string& extra_cols = "", const std::string& extra_vals = "") {
    Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNFe, DataEmissao, DataSaida, Situacao, "
         "TipoNF, TotalGeral, TotalProd, TotalICMS, TotalIPI" + extra_cols + ") VALUES (" + std::to_string(n) +
         ", 5, 1, 'CLIENTE " + std::to_string(n) + "', " + std::to_string(100 + n) + ", '" + dia + "', '1899-12-30', '" +
         situacao + "', 'S', " + std::to_string(total) + ", " + std::to_string(total) + ", 10, 0" + extra_vals + ")");
    Exec("INSERT INTO VendasCodFiscalOP (NumeroVenda, CodFiscalOP) VALUES (" + std::to_string(n) + ", '" + cfop + "')");
  }

  static void Tela(ui::TForm* f, const std::string& nome) {
    EXPECT_TRUE(ui::testing::Grab(f, (quinvo::test_output::Folder("screens") / (nome + ".png")).string()));
  }

  fs::path PastaEmpresa(const std::string& sub) { return pasta_.Path() / "XMLNFe" / "1_XML_PDF_NFe" / sub; }

  db::testing::TempFolder pasta_{"quinvo-register"};
  std::unique_ptr<TMD_SQLite> sqlite_;
  ScopedClock relogio_{EncodeDateTime(2024, 2, 15, 9)};
};

// The sample NF-e key told apart for sale `n`: its digits 41 to 43 become
// 100 + n.
inline std::string ChaveDaVenda(int n) {
  std::string k = testing::kChave;
  k.replace(40, 3, std::to_string(100 + n));
  return k;
}

inline fs::path SaidaRegistro() { return quinvo::test_output::Folder("register"); }

}  // namespace quinvo::invoicing::registro
