// The incoming-invoice screen as the user drives it, on a test database and
// a work file, with the clock on 15/03/2025.
#include "purchases/incoming/forms/nf_entrada_form.h"

#include <gtest/gtest.h>

#include "core/sqlite/md_sqlite.h"
#include "platform/base/clock.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "purchases/incoming/tests/incoming_fixture.h"

namespace quinvo::purchases {
namespace {

using namespace quinvo::ui;
using testing::IncomingDb;
using ui::testing::ScriptedDialogs;
namespace t = ui::testing;

class NFEntradaFormTest : public IncomingDb {
 protected:
  void SetUp() override {
    IncomingDb::SetUp();
    pasta_ = std::make_unique<db::testing::TempFolder>("quinvo-incoming");
    sqlite_ = std::make_unique<TMD_SQLite>(nullptr, (pasta_->Path() / "trabalho.db3").string());
    MD_SQLite = sqlite_.get();
    MesReferencia = 3;
    AnoReferencia = 2025;
    TextoEmpresa = std::string(40, '|') + "3|1|";
    Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF, ValorICMS, "
         "ValorIPI, TipoNF) VALUES (1, 5, 'ACME', 10, '2025-03-02', 100, 12, 4, 1)");
    Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF, ValorICMS, "
         "ValorIPI, TipoNF) VALUES (1, 6, 'BETA', 11, '2025-03-03', 50, 0, 0, 0)");
    Exec("INSERT INTO NatOperacao (CodFiscalOP, NatOperacao, TipoOperacao) VALUES ('1102', 'COMPRA P/ COMERCIO', 'E')");
  }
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

TEST_F(NFEntradaFormTest, OpensOnTheWorkingMonthWithItsTotals) {
  ScriptedDialogs s;
  Abre();
  EXPECT_EQ(f->LabelMes->Caption(), "NF DE ENTRADA REFERENTE AO MÊS 3/2025");
  EXPECT_EQ(f->LabelTotal->Caption(), "Valor Total de Documentos Fiscais R$: 150,00");
  EXPECT_EQ(f->LabelICMS->Caption(), "Crédito de ICMS R$: 12,00");
  EXPECT_EQ(f->LabelIPI->Caption(), "Crédito de IPI R$: 4,00");
  EXPECT_EQ(f->LabelQtde->Caption(), "Qtde de Notas Escrituradas: 2");
  EXPECT_EQ(f->ZQuery1->RecordCount(), 2);
  EXPECT_EQ(f->QyConsolidada->RecordCount(), 2);
  EXPECT_TRUE(f->TabSheet1->TabVisible());
  EXPECT_FALSE(f->TabSheet6->TabVisible());
  const auto dir = Output("screens");
  EXPECT_TRUE(t::Grab(f, (dir / "NFEntradaForm1.png").string()));
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, ManualEntryWizardChecksThenCalculatesAndStores) {
  ScriptedDialogs s;
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton10));
  EXPECT_TRUE(f->TabSheet6->TabVisible());
  ASSERT_TRUE(t::Click(f->SpeedButton_Seguinte));
  EXPECT_TRUE(s.Shown("É necessário selecionar se é fornecedor, cliente ou transportador!"));
  ASSERT_TRUE(t::Click(f->RadioButton10));
  EXPECT_EQ(Origem, "FORNECEDOR");
  f->LabelEmitente->SetCaption("ACME");
  CodEmitenteNFEntrada = 5;
  ASSERT_TRUE(t::Click(f->SpeedButton_Seguinte));
  EXPECT_TRUE(s.Shown("É necessário preencher o número, data da entrada e o valor da NF!"));
  f->Edit1->SetText("123");
  f->MaskEdit1->SetText("10/01/2025");
  f->MaskEdit2->SetText("10/01/2025");
  f->Edit4->SetText("100,00");
  ASSERT_TRUE(t::Click(f->SpeedButton_Seguinte));
  EXPECT_EQ(f->PageControl2->ActivePage(), f->TabVencimentos);
  f->Edit6->SetText("3");
  f->ComboBox2->SetText("30");
  f->ComboBox3->SetText("30");
  ASSERT_TRUE(t::Click(f->BitBtn2));
  ASSERT_EQ(f->StringGrid1->RowCount(), 4);
  EXPECT_EQ(f->StringGrid1->Cells(2, 3), "123C");
  EXPECT_EQ(f->StringGrid1->Cells(3, 3), "11/03/2025");
  EXPECT_EQ(f->StringGrid1->Cells(4, 3), "33,34");
  ASSERT_TRUE(t::Click(f->SpeedButton_Seguinte));
  EXPECT_EQ(f->PageControl2->ActivePage(), f->TabFaturar);
  EXPECT_FALSE(f->SpeedButton_Seguinte->Enabled());
  ASSERT_TRUE(t::Click(f->RadioButtonLivre));
  ASSERT_TRUE(t::Click(f->BitBtn1));
  EXPECT_EQ(Column("SELECT NumDocumento FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"123A", "123B", "123C"}));
  // The wizard is back on its first page, empty.
  EXPECT_EQ(f->PageControl2->ActivePage(), f->TabDigitar);
  EXPECT_EQ(f->Edit1->Text(), "");
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, AmountFieldsRefuseLetters) {
  ScriptedDialogs s;
  Abre();
  wchar_t key = L'a';
  f->Edit2->SetText("12");
  f->TeclaValor(f->Edit2, key);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(s.Shown("Não digite LETRAS e/ou ESPAÇOS nesse campo!"));
  EXPECT_EQ(f->Edit2->Text(), "");
  key = L'.';
  f->TeclaValor(f->Edit2, key);
  EXPECT_EQ(key, L',');
}

TEST_F(NFEntradaFormTest, F7RefreshesAndKeepsTheCarrierChoice) {
  ScriptedDialogs s;
  Abre();
  ASSERT_TRUE(t::Click(f->RadioButton5));
  EXPECT_EQ(Origem, "TRANSPORTADORA");
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF) "
       "VALUES (1, 7, 'GAMA', 12, '2025-03-04', 10)");
  t::Key(f, VK_F7);
  EXPECT_EQ(f->LabelQtde->Caption(), "Qtde de Notas Escrituradas: 3");
  EXPECT_TRUE(f->RadioButton5->Checked());
}

TEST_F(NFEntradaFormTest, DeletionAsksAndReloads) {
  ScriptedDialogs s;
  Abre();
  s.Question("Confirma a Exclusão do Lançamento?");
  ASSERT_TRUE(t::Click(f->SpeedButton2));
  EXPECT_EQ(Count("NFEntradas"), 1);
  EXPECT_EQ(f->LabelQtde->Caption(), "Qtde de Notas Escrituradas: 1");
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::purchases
