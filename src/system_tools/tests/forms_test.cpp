#include <gtest/gtest.h>

#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/db/query.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "system_tools/forms/limpeza_arquivos_form.h"
#include "system_tools/forms/menu_inventario_form.h"

namespace quinvo::system_tools {
namespace {

using namespace quinvo::ui;
namespace t = quinvo::ui::testing;

std::string Screen(const std::string& form) {
  return (report::testing::TestOutput("screens") / (form + ".png")).string();
}

TEST(LimpezaArquivosForm, OneCriterionAtATimeAndTheScreen) {
  t::ScriptedDialogs dialogs;
  TLimpezaArquivosForm1 f(nullptr);
  f.Show();
  t::Drain();
  EXPECT_EQ(f.Memo1->Lines().Count(), static_cast<int>(AvisoLimpeza().size()));
  EXPECT_TRUE(f.MaskEdit1->Focused());

  t::Type(f.MaskEdit1, "01032020");
  t::Type(f.MaskEdit2, "31032020");
  EXPECT_EQ(f.MaskEdit1->EditText(), "01/03/2020");
  t::Type(f.Edit1, "10");  // an NF number empties the dates
  EXPECT_EQ(f.MaskEdit1->EditText(), kDataVazia);
  EXPECT_EQ(f.MaskEdit2->EditText(), kDataVazia);
  t::Type(f.Edit2, "20");
  EXPECT_EQ(f.Edit1->Text(), "10");  // the second number leaves the first
  t::Type(f.Edit3, "5");   // an order number empties the NF numbers
  EXPECT_TRUE(f.Edit1->Text().empty());
  EXPECT_TRUE(f.Edit2->Text().empty());
  t::Type(f.MaskEdit1, "01032020");  // a date empties the order numbers
  EXPECT_TRUE(f.Edit3->Text().empty());
  f.Edit4->SetText("9");  // set by code, not typed: the others stay
  EXPECT_EQ(f.MaskEdit1->EditText(), "01/03/2020");
  EXPECT_TRUE(t::Grab(&f, Screen("LimpezaArquivosForm1")));
}

// "Limpar" runs the purge on the main data module's connection through its
// scratch queries, and leaves them closed and empty.
TEST(LimpezaArquivosForm, LimparPurgesThroughTheMainModulesScratchQueries) {
  tabledata::BancoTeste banco(
      {"Vendas", "VendasCCe", "VendasChaveProtNFe", "VendasCodFiscalOP", "VendasComp", "VendasDadosAdicionais",
       "VendasFatura", "VendasFaturaFormaPagto", "VendasHistorico", "VendasItens", "VendasItensComp",
       "VendasItensImport", "VendasItensInfAdProd", "VendasItensServRec", "VendasItensSTRetAntCompra",
       "VendasItensUnidTrib", "VendasNFSe", "VendasObs", "VendasTransp", "CtrlFaturamento", "ContaCorrente",
       "ContaCorrenteDoc", "ContaCorrenteDocFut", "ContaCorrenteFut", "NFEntradas", "NFEntradasItens",
       "NFEntradasICMS", "PedCompra", "PedCompraHist", "PedCompraProd", "PedCompraProdInfAdProd",
       "PedCompraProdLote"});
  banco.Executa("insert into Vendas (NumeroVenda, CodEmpresa, DataEmissao, Situacao) values (1, 1, '2020-03-10', 'VL')");
  banco.Executa("insert into VendasItens (NumeroVenda) values (1)");
  banco.Executa(
      "insert into Vendas (NumeroVenda, CodEmpresa, DataEmissao, Situacao, NumeroNFe, NumeroNF) values (2, 1, "
      "'2020-03-10', 'NF', 77, 77)");
  for (const char* t : {"ContaCorrente", "ContaCorrenteDoc", "ContaCorrenteDocFut", "ContaCorrenteFut"})
    banco.Executa(std::string("insert into ") + t + " (NumLancamento, CodEmpresa, NumDocumento) values (9, 1, '77A')");
  const int empresa = CodEmpresaAtual;
  CodEmpresaAtual = 1;
  t::ScriptedDialogs dialogs;
  dialogs.Question(kConfirmacaoLimpeza);
  {
    TLimpezaArquivosForm1 f(nullptr);
    f.Show();
    t::Type(f.MaskEdit1, "01032020");
    t::Type(f.MaskEdit2, "31032020");
    t::Click(f.SpeedButton1);
    dialogs.ExpectAllUsed();
    EXPECT_EQ(f.MaskEdit1->EditText(), kDataVazia);
    // "Limpar Conta Corrente" by NF number: the invoice's installments go.
    dialogs.Question(kConfirmacaoLimpeza);
    t::Type(f.Edit1, "77");
    t::Type(f.Edit2, "77");
    f.RadioButton3->SetChecked(true);
    t::Click(f.SpeedButton1);
    dialogs.ExpectAllUsed();
  }
  CodEmpresaAtual = empresa;
  auto conta = [&](const std::string& sql) {
    db::Query q;
    q.SetConnection(&banco.Conexao());
    q.SQL.Add(sql);
    q.Open();
    return q.Fields(0)->AsInteger();
  };
  EXPECT_EQ(conta("select count(*) from Vendas where NumeroVenda = 1"), 0);
  EXPECT_EQ(conta("select count(*) from VendasItens"), 0);
  EXPECT_EQ(conta("select count(*) from Vendas where NumeroVenda = 2"), 1);  // an NF-e stays
  for (const char* t : {"ContaCorrente", "ContaCorrenteDoc", "ContaCorrenteDocFut", "ContaCorrenteFut"})
    EXPECT_EQ(conta(std::string("select count(*) from ") + t), 0) << t;
  for (db::Query* q : {banco.Md().ZQuery1, banco.Md().ZQuery2, banco.Md().ZQuery3}) {
    EXPECT_FALSE(q->Active());
    EXPECT_TRUE(q->SQL.Text().empty());
  }
}

// A purge stopped by a database error leaves the scratch queries as it
// stopped: the statements query still holds the failing delete.
TEST(LimpezaArquivosForm, AFailedPurgeLeavesTheScratchQueriesAsTheyStopped) {
  // No VendasItens: deleting a sale's items fails.
  tabledata::BancoTeste banco({"Vendas", "VendasCCe", "VendasChaveProtNFe", "VendasCodFiscalOP", "VendasComp",
                               "VendasDadosAdicionais", "VendasFatura", "VendasFaturaFormaPagto", "VendasHistorico"});
  banco.Executa("insert into Vendas (NumeroVenda, CodEmpresa, DataEmissao, Situacao) values (1, 1, '2020-03-10', 'VL')");
  t::ScriptedDialogs dialogs;
  {
    TLimpezaArquivosForm1 f(nullptr);
    f.Show();
    t::Type(f.MaskEdit1, "01032020");
    t::Type(f.MaskEdit2, "31032020");
    f.RadioButton4->SetChecked(true);
    t::Click(f.SpeedButton1);
  }
  EXPECT_FALSE(dialogs.Texts("error").empty());
  EXPECT_NE(banco.Md().ZQuery1->SQL.Text().find("VendasItens"), std::string::npos) << banco.Md().ZQuery1->SQL.Text();
  db::Query q;
  q.SetConnection(&banco.Conexao());
  q.SQL.Add("select count(*) from Vendas");
  q.Open();
  EXPECT_EQ(q.Fields(0)->AsInteger(), 1);  // the sale keeps its row with its details
}

}  // namespace
}  // namespace quinvo::system_tools

namespace quinvo::system_tools {
namespace {

TEST(MenuInventarioForm, ChoicesClearedOnEachShowAndOkCloses) {
  TMenuInventarioForm1 f(nullptr);
  f.RadioButton2->SetChecked(true);
  f.Show();
  t::Drain();
  EXPECT_FALSE(f.RadioButton1->Checked());
  EXPECT_FALSE(f.RadioButton2->Checked());
  EXPECT_TRUE(t::Grab(&f, Screen("MenuInventarioForm1")));
  EXPECT_EQ(f.PanelBlue->Caption(), "   Inventário");
  EXPECT_EQ(f.GroupBox1->Caption(), "SELECIONE UMA OPÇÃO");
  // The title bar's "X" closes it like "OK", with nothing chosen.
  f.PanelClose->Click();
  t::Drain();
  EXPECT_FALSE(f.Visible());
  EXPECT_FALSE(f.RadioButton1->Checked());
  EXPECT_FALSE(f.RadioButton2->Checked());
  f.Show();
  t::Drain();
  f.RadioButton1->SetChecked(true);
  f.BitBtn1->Click();
  t::Drain();
  EXPECT_FALSE(f.Visible());
  EXPECT_TRUE(f.RadioButton1->Checked());  // the caller reads it after the close
}

}  // namespace
}  // namespace quinvo::system_tools
