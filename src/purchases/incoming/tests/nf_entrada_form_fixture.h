#pragma once
// The incoming-invoice screen's tests share this fixture: the test
// database with two invoices of March 2025, the work file, the previews the
// screen opens and the screen itself.
// The sample NF-e first: its model names a member "emit", a word Qt defines.
#include "purchases/incoming/tests/sample_nfe.h"
#include "purchases/incoming/tests/sample_cte.h"

#include "purchases/incoming/forms/nf_entrada_form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <variant>

#include <QImage>

#include "core/company/testing/company_row.h"
#include "core/data/md.h"
#include "fiscal_module/forms/md_comum.h"
#include "prints/cte/fisc_cte_dacte_rl.h"
#include "core/forms/module_registry.h"
#include "core/sqlite/md_sqlite.h"
#include "platform/base/clock.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/report/preview.h"
#include "core/forms/periodo_form.h"
#include "platform/os/paths.h"
#include "platform/os/zip_archive.h"
#include "purchases/incoming/data/nfe_entry_store.h"
#include "purchases/incoming/forms/nf_entrada_dialogs.h"
#include "purchases/incoming/data/product_linking.h"
#include "purchases/incoming/forms/manifestacao_prod_form.h"
#include "purchases/incoming/forms/nf_entrada_importar_form.h"
#include "purchases/incoming/forms/nf_entrada_menus.h"
#include "support/forms/enviar_email_form.h"
#include "purchases/incoming/tests/incoming_fixture.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using testing::IncomingDb;
using ui::testing::ScriptedDialogs;
namespace t = ui::testing;

class NFEntradaFormTest : public IncomingDb {
 protected:
  // Supplier 5 of the sample NF-e and the document written to a file of that name.
  static std::filesystem::path FornecedorEArquivo(const std::string& nome, const std::string& xml) {
    Exec(
        "INSERT INTO CadFornecedores (CodFornecedor, Nome, CNPJ) VALUES (5, 'ACME LTDA', '11.222.333/0001-81')");
    const auto arquivo = Output("incoming") / nome;
    std::ofstream out(arquivo, std::ios::binary);
    out << xml;
    return arquivo;
  }
  void SetUp() override {
    IncomingDb::SetUp();
    pasta_ = std::make_unique<db::testing::TempFolder>("quinvo-incoming");
    sqlite_ = std::make_unique<TMD_SQLite>(nullptr, (pasta_->Path() / "trabalho.db3").string());
    MD_SQLite = sqlite_.get();
    MesReferencia = 3;
    AnoReferencia = 2025;
    Empresa();
    Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF, ValorICMS, "
         "ValorIPI, TipoNF) VALUES (1, 5, 'ACME', 10, '2025-03-02', 100, 12, 4, 1)");
    Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF, ValorICMS, "
         "ValorIPI, TipoNF) VALUES (1, 6, 'BETA', 11, '2025-03-03', 50, 0, 0, 0)");
    Exec("INSERT INTO NatOperacao (CodFiscalOP, NatOperacao, TipoOperacao) VALUES ('1102', 'COMPRA P/ COMERCIO', 'E')");
  }
  // Company 1 on the normal regime, stored with `atribuicoes` ("Coluna =
  // valor, ...") and loaded; the tax-reform switch stays as it was.
  static void Empresa(const std::string& atribuicoes = {}) {
    company_testing::MantemReforma([&] {
      company_testing::GravaECarregaEmpresa(Conn(), "RegimeTributario = '" + company_testing::RegimeDoCRT(3) +
                                                        "', TipoEmpresa = '1'" +
                                                        (atribuicoes.empty() ? "" : ", " + atribuicoes));
    });
  }
  // The sample NF-e entered from its XML in March 2026, supplier 5.
  static NFeEntrada EntraAmostra() {
    const auto n = LeNFeEntrada(testing::AmostraNFe());
    OpcoesEntradaXML o;
    o.hoje = {2026, 3, 15};
    EXPECT_EQ(GravarNFEntradaXML(Conn(), 1, n, {"FORNECEDOR", 5, "ACME LTDA", "11.222.333/0001-81", ""}, o).erro, "");
    return n;
  }
  // The next preview the screen opens, kept and closed.
  void Previa(ScriptedDialogs& s) {
    s.Modal<report::TPreviewForm>([this](report::TPreviewForm& p) {
      previas.push_back(p.Doc());
      p.Close();
    });
  }
  std::vector<report::Document> previas;
  void TearDown() override {
    if (f) {
      t::CloseForm(f);
      delete f;
      f = nullptr;
    }
    MD_SQLite = nullptr;
    sqlite_.reset();
    TextoEmpresa.clear();
    Origem.clear();
    t::Drain();
  }
  void Abre() {
    f = new TNFEntradaForm1(nullptr);
    f->Show();
  }

  TNFEntradaForm1* f = nullptr;
  std::unique_ptr<db::testing::TempFolder> pasta_;
  std::unique_ptr<TMD_SQLite> sqlite_;
};

}  // namespace quinvo::purchases
