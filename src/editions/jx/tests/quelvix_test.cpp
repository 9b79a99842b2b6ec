// The Quelvix certificate dialog of a staged item: the built-in defaults,
// the product's defaults, the item's own row, and today for a missing date.
#include <gtest/gtest.h>

#include "core/quelvix/md_qw.h"
#include "core/sqlite/md_sqlite.h"
#include "core/tabledata/testing/test_database.h"
#include "editions/quelvix/forms/vendas_certificado_quelvix_form.h"
#include "platform/base/convert.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::editions::quelvix {
namespace {

using ui::testing::Click;
using ui::testing::ScriptedDialogs;
using Form = TVendasCertificado_QuelvixForm1;

// Each test starts with its own temporary folder and databases. It adds lines with Item, queues a
// script for the modal form, calls EditarCertificadoQuelvix on the current line and checks the
// stored rows with Linhas.
class QuelvixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{"CadProdutos"});
    local_ = std::make_unique<TMD_SQLite>(nullptr, (pasta_.Path() / "QuinvArqTMP.db3").string());
    qw_ = std::make_unique<TMD_QW>(nullptr);
    Itens().Open();
  }
  void TearDown() override {
    // Released in the reverse order of SetUp. pasta_ is declared first and so destroyed last, once
    // local_, whose file lies in it, is gone.
    qw_.reset();
    local_.reset();
    db_.reset();
  }
  db::Table& Itens() { return *local_->TbVendasItensTMP; }
  // The group is fixed at PP, which the product default inserted by the second test has to match.
  // With several lines the test places the cursor itself.
  void Item(int lanc, const char* produto) {
    Itens().Append();
    Itens().FieldByName("NumeroLanc")->SetAsInteger(lanc);
    Itens().FieldByName("CodGrupo")->SetAsString("PP");
    Itens().FieldByName("CodProduto")->SetAsString(produto);
    Itens().Post();
  }
  // The condition goes into the SQL as written, so texts bring their own quotes. -1 means that no
  // row was fetched, which no count can be mistaken for.
  int Linhas(const std::string& onde) {
    auto st = local_->FDConnection1->Prepare("SELECT COUNT(*) FROM VendasItensCert_QW WHERE " + onde);
    st->Execute();
    std::vector<db::Value> r;
    return st->Fetch(r) ? static_cast<int>(r[0].ToInt64()) : -1;
  }
  db::testing::TempFolder pasta_{"quinvo-quelvix"};
  std::unique_ptr<tabledata::BancoTeste> db_;
  std::unique_ptr<TMD_SQLite> local_;
  std::unique_ptr<TMD_QW> qw_;
};

TEST_F(QuelvixTest, ANewItemOpensWithTheBuiltInDefaultsAndOkAsksForEveryField) {
  ScriptedDialogs dialogs;
  Item(1, "H503");
  // Queued before the call below, because the form opens and runs this script inside
  // EditarCertificadoQuelvix.
  dialogs.Modal<Form>([](Form& f) {
    EXPECT_EQ(f.PanelBlue->Caption(), "   Certificado Quelvix");
    EXPECT_EQ(f.Edit2->Text(), "ÍNDICE DE FLUIDEZ");
    EXPECT_EQ(f.Edit3->Text(), "ASTM D 1238");
    EXPECT_EQ(f.Edit4->Text(), "G/10MIN");
    EXPECT_EQ(f.Edit7->Text(), "2 ANOS");
    EXPECT_TRUE(f.Edit1->Text().empty());
    // Edit1 is still empty, so this click gives the first message and the form stays open. The
    // click without a date gives the second, and the third one stores the row.
    Click(f.BitBtn1);
    ui::testing::Type(f.Edit1, "l-9");
    ui::testing::Type(f.Edit5, "3,0 A 4,0");
    ui::testing::Type(f.Edit6, "3,4");
    Click(f.BitBtn1);  // the date still missing
    f.MaskEdit1->SetText("10/02/2026");
    EXPECT_TRUE(ui::testing::Grab(&f, (report::testing::TestOutput("screens") / "VendasCertificado_QuelvixForm1.png").string()));
    Click(f.BitBtn1);
  });
  EditarCertificadoQuelvix(&Itens());
  EXPECT_EQ(dialogs.Texts("message"), (std::vector<std::string>{kPreenchaTodos, kPreenchaTodos}));
  // The lot was typed as l-9 and is stored in capitals.
  EXPECT_EQ(Linhas("NumeroLanc = 1 AND NumLote = 'L-9' AND Resultado = '3,4'"), 1);
  // The second opening shows what was entered, not the defaults.
  dialogs.Modal<Form>([](Form& f) {
    EXPECT_EQ(f.Edit1->Text(), "L-9");
    EXPECT_EQ(f.MaskEdit1->Text(), "10/02/2026");
    ui::testing::Type(f.Edit6, "3,5");
    Click(f.BitBtn1);
  });
  EditarCertificadoQuelvix(&Itens());
  // Still one row: the second OK replaces the line's certificate instead of adding another.
  EXPECT_EQ(Linhas("NumeroLanc = 1"), 1);
  EXPECT_EQ(Linhas("Resultado = '3,5'"), 1);
}

TEST_F(QuelvixTest, AProductDefaultWithoutADateOpensWithTodayAndLinesKeepTheirOwnCertificate) {
  ScriptedDialogs dialogs;
  // No date is given here, so the date the dialog shows has to come from today.
  db_->Executa("insert into CadProdutosCert_QW (CodGrupo, CodProduto, NumLote, ItemTestado, MetodoTestado, Unidade, "
               "Especificacao, Resultado, Validade) values ('PP', 'H503', 'L-1', 'DENSIDADE', 'ASTM D 792', 'G/CM3', "
               "'0,90', '0,91', '1 ANO')");
  Item(1, "H503");
  Item(2, "H503");
  const std::string hoje = convert::FormatDate(Date::Today());
  Itens().First();
  for (const char* lote : {"A", "B"}) {
    dialogs.Modal<Form>([&, lote](Form& f) {
      EXPECT_EQ(f.Edit2->Text(), "DENSIDADE");
      EXPECT_EQ(f.MaskEdit1->Text(), hoje);
      ui::testing::Type(f.Edit1, lote);
      Click(f.BitBtn1);
    });
    EditarCertificadoQuelvix(&Itens());
    Itens().First();
  }
  // Both times on line 1: one row; line 2 gets its own.
  EXPECT_EQ(Linhas("1 = 1"), 1);
  Itens().Last();
  dialogs.Modal<Form>([](Form& f) {
    EXPECT_EQ(f.Edit1->Text(), "L-1");
    Click(f.BitBtn1);
  });
  EditarCertificadoQuelvix(&Itens());
  EXPECT_EQ(Linhas("NumeroLanc = 2 AND NumLote = 'L-1'"), 1);
  EXPECT_EQ(Linhas("NumeroLanc = 1 AND NumLote = 'B'"), 1);
}

// The fields go into the certificate as typed: blanks are text like any
// other, and a long text is not cut by the box.
TEST_F(QuelvixTest, OkStoresTheFieldsAsTheyStand) {
  ScriptedDialogs dialogs;
  Item(1, "H503");
  const std::string longo(45, 'X');
  dialogs.Modal<Form>([&](Form& f) {
    ui::testing::Type(f.Edit1, "  L-7");
    // A single blank passes the check for empty fields, so no message is expected.
    ui::testing::Type(f.Edit5, " ");
    ui::testing::Type(f.Edit6, longo);
    f.MaskEdit1->SetText("10/02/2026");
    Click(f.BitBtn1);
  });
  EditarCertificadoQuelvix(&Itens());
  EXPECT_TRUE(dialogs.Texts("message").empty());
  EXPECT_EQ(Linhas("NumLote = '  L-7' AND Especificacao = ' ' AND Resultado = '" + longo + "'"), 1);
}

}  // namespace
}  // namespace quinvo::editions::quelvix
