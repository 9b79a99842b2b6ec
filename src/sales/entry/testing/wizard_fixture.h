/*
 * Runs the real sales wizard against a temporary work database, one new TVendas1Form1 per test.
 * SetUp stores and loads a company, registers client 123 and shows the wizard on page 0; the
 * helpers then type and click in its pages or append staged items straight to TbVendasItensTMP.
 * Form and tests also share process-wide globals such as VendaAtual and CodEmpresaAtual, so each
 * test has to start and end with them reset.
 */
#pragma once
// The sales wizard with a client, a company and its work tables, for the
// tests of the wizard and of its menu.
#include "sales/entry/forms/vendas1_form.h"
#include <gtest/gtest.h>
#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "core/forms/module_registry.h"
#include "core/tabledata/table_modules.h"
#include "editions/jx/md_jx.h"
#include "sales/common/customization.h"
#include "sales/entry/forms/vendas_customizacao_form.h"
#include "sales/entry/forms/vendas_lanc_servicos_form.h"
#include "sales/entry/forms/vendas_seleciona_cli_form.h"
#include "sales/entry/forms/vendas_vencimentos_form.h"
#include "sales/entry/data/client_search.h"
#include "sales/entry/data/issuer_reform_regime.h"
#include "sales/entry/testing/entry_fixture.h"
#include "core/company/company_settings.h"
#include "sped/books/forms/manut_forms.h"
#include "support/forms/remote_support_form.h"

namespace quinvo::sales::entry::wizard_testing {

using testing::VendasTest;
using ui::testing::Click;
using ui::testing::Fire;
using ui::testing::Type;
using vendas::VendaAtual;

class WizardTest : public testing::VendasTrabalhoTest {
 protected:
  void SetUp() override {
    VendasTrabalhoTest::SetUp();
    // The company is loaded before the wizard is built because the wizard reads its settings on
    // creation; a test that changes them later needs NovoAssistenteNaPaginaDeItens to see the
    // change.
    Empresa("UF = 'SP', VersaoNFe = '4.00', NumeroRPS = '7', RegimeTributario = '" +
            company_testing::RegimeDoCRT(3) + "'");
    VendaAtual = {};
    Exec(
        "INSERT INTO CadClientes (CodCliente, Nome, Fantasia, UF_NF, Tipo, "
        "IndInscEstadual) "
        "VALUES (123, 'MERCADO CENTRAL', 'MC', 'SP', 'J', '1')");
    f_ = new TVendas1Form1(nullptr);
    // Set again after the constructor has run and before Show, so the first page shown is 0
    // whatever the constructor left there.
    VendaAtual.PaginaVenda = 0;
    f_->Show();
  }
  void TearDown() override {
    sqlite_->TbVendasItensTMP->Close();
    // The form has no owner, so nothing else frees it. It goes before the base TearDown, which
    // destroys the work database module.
    delete f_;
    MD->ZQyCadClientes->Close();
    // These globals outlive the fixture; without the reset the next test in the process would
    // start with this test's company.
    TextoEmpresa.clear();
    CodEmpresaAtual = 0;
    CRTEmpresa = 1;
    VendasTrabalhoTest::TearDown();
  }
  // `tipo` picks the radio button out of the client page, so NF, Orcamento or Recibo can be passed
  // as they are. Firing the throttle timer by hand runs the typed search at once instead of
  // waiting for the interval.
  void EscolheCliente(ui::TRadioButton* (*tipo)(TVendasSelecionaCliForm1&), const char* movimento = nullptr) {
    auto* c = f_->PaginaCliente;
    Type(c->Edit1, "123");
    Fire(c->ThrottleTimer);
    Click(tipo(*c));
    if (movimento) ui::testing::Pick(c->ComboBox1, movimento);
  }
  // A new wizard (the settings and slots read again), taken by AVANÇAR to
  // its items page for an NF.
  void NovoAssistenteNaPaginaDeItens() {
    // The old wizard goes first, so two never exist together, and f_ then holds the new one for
    // TearDown to delete.
    delete f_;
    f_ = new TVendas1Form1(nullptr);
    VendaAtual.PaginaVenda = 0;
    f_->Show();
    EscolheCliente(NF);
    Click(f_->SpeedButton4);
  }
  // The total is 10 whatever the quantity: Item(1, "P", 3) stages quantity 3 with total 10, so no
  // unit price can be derived from it.
  void Item(int lanc, const char* produto, double qtde, const char* vinculo = "", const char* cst = "000") {
    vendas::ItemVendaTMP i;
    i.NumeroLanc = lanc;
    i.CodGrupo = "G";
    i.CodProduto = produto;
    i.Quantidade = qtde;
    i.CFOP = "5.102";
    i.NCM = "00000000";
    i.CodSitTrib = cst;
    i.ValorTotalItem = 10;
    i.BaixarEstoque = "S";
    i.NumVendaItem = vinculo;
    vendas::AcrescentarItemTMP(*sqlite_->TbVendasItensTMP, i);
  }
  // Looks the product up by code alone, without its group, and returns the stock as text.
  std::string Estoque(const char* produto) {
    return Value(std::string("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = '") + produto + "'");
  }
  struct Botoes {
    bool excluir_visivel, voltar, avancar, concluir;
    // Lets a test compare all four states in one expectation. As every field is a bool, Estado
    // must list them in this order; a swap would still compile.
    bool operator==(const Botoes&) const = default;
  };
  Botoes Estado() {
    return {f_->SpeedButton2->Visible(), f_->SpeedButton3->Enabled(), f_->SpeedButton4->Enabled(),
            f_->SpeedButton5->Enabled()};
  }
  // The NF-e details page with the boxes its leaving check reads.
  static ui::TForm* PaginaDetalhesNFeFalsa(TComponent* o) {
    auto* f = new ui::TForm(o, "DetalhesNFeTeste", "Detalhes NFe");
    for (const char* c : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6", "ComboBox7"})
      new ui::TComboBox(f, c, f);
    for (const char* e : {"Edit5", "Edit8", "Edit9", "Edit11", "Edit12"}) new ui::TEdit(f, e, f);
    return f;
  }
  static ui::TRadioButton* NF(TVendasSelecionaCliForm1& c) { return c.RadioButton1; }
  static ui::TRadioButton* Orcamento(TVendasSelecionaCliForm1& c) { return c.RadioButton2; }
  static ui::TRadioButton* Recibo(TVendasSelecionaCliForm1& c) { return c.RadioButton5; }

  // As a member it is there before SetUp builds the wizard and until after TearDown deletes it, so
  // it covers dialogs raised at either end.
  ui::testing::ScriptedDialogs dialogs_;
  TVendas1Form1* f_ = nullptr;
};

}  // namespace quinvo::sales::entry::wizard_testing
