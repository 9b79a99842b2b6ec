// The receipt form through the menu's path: locating by number and by
// supplier, the receipt with the list of products that did not enter stock,
// and the reuse of pendencies.
#include <gtest/gtest.h>

#include <QDir>
#include <QTimer>
#include <filesystem>

#include "core/company/testing/company_row.h"
#include "core/data/testing/md_test_database.h"
#include "purchases/orders/tests/work_file_fixture.h"
#include "core/forms/module_registry.h"
#include "core/sqlite/md_sqlite.h"
#include "fiscal_module/forms/md_comum.h"
#include "core/system/globals.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "purchases/orders/forms/pedido_compras_resgate_form.h"
#include "purchases/orders/order_print.h"

namespace quinvo::purchases {
namespace {

using namespace quinvo::ui;
using md_testing::TestOutput;
using ui::testing::ScriptedDialogs;

class ResgateForm : public BancoComTrabalho {
 protected:
  void SetUp() override {
    for (const char* t : {"PedCompra", "PedCompraProd", "PedCompraProdLote", "NumeroPed", "CadProdutos",
                          "CadProdutosComp", "MovEstoque", "MovEstoqueItens", "CadFornecedores"})
      Executa(std::string("DELETE FROM ") + t);
    Executa("INSERT INTO CadFornecedores (CodFornecedor, Nome, Fantasia) VALUES (7, 'CASA DO PARAFUSO LTDA', 'CASA')");
    Executa("INSERT INTO PedCompra (CodEmpresa, NumPedido, CodFornecedor, Fornecedor, Tipo, Emissao) VALUES "
            "(1, 57, 7, 'CASA DO PARAFUSO LTDA', 'P', '2026-03-01')");
    for (const char* p : {"1", "2"})
      Executa(std::string("INSERT INTO PedCompraProd (CodEmpresa, NumPedido, CodFornecedor, CodGrupo, CodProduto, "
                          "Descricao, Emissao, QtdeRequerida, ValorUnit, ValorTotal, Aberto) VALUES (1, 57, 7, 'FER', '") +
              p + "', 'PARAFUSO " + p + "', '2026-03-01', 10, 2, 20, 'S')");
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual) VALUES ('FER', '1', 'PARAFUSO 1', 0)");
    Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('FER', '1', 'S')");
    company_testing::GravaECarregaEmpresa(*MD->ZConnection1, "RazaoSocial = 'EMPRESA TESTE LTDA'");
  }
  void TearDown() override { delete PedidoComprasResgateForm1; }
  TPedidoComprasResgateForm1* Abre() {
    core::FabricaModulo fabrica = core::FabricaDoModulo("TPedidoComprasResgateForm1");
    EXPECT_TRUE(fabrica);
    auto* f = dynamic_cast<TPedidoComprasResgateForm1*>(fabrica(nullptr));
    f->Show();
    return f;
  }
};

TEST_F(ResgateForm, ReceiptByNumberListsWhatDidNotEnterStock) {
  ScriptedDialogs s;
  TPedidoComprasResgateForm1* f = Abre();
  EXPECT_FALSE(f->SpeedButton1->Enabled());
  // No order of that number: the message without a wait window.
  for (const char* n : {"58", "0"}) {
    f->Edit1->SetText(n);
    testing::Click(f->BitBtn1);
    EXPECT_TRUE(s.LastText().starts_with("Não existe nenhum PEDIDO DE COMPRA com este número ou,")) << n;
  }
  EXPECT_TRUE(s.Texts("wait").empty());
  testing::Type(f->Edit1, "5a7");
  EXPECT_EQ(f->Edit1->Text(), "57");
  // The window's messages run after each line listed: the first run sees one.
  auto linhas_em = [](const char* tabela) {
    db::Table* t = MD_SQLite->Tabela(tabela);
    if (!t->Active()) t->Open();
    return t->RecordCount();
  };
  int listadas_durante = -1;
  QTimer::singleShot(0, [&] { listadas_durante = linhas_em("ListaProdQtde"); });
  testing::Click(f->BitBtn1);
  EXPECT_EQ(listadas_durante, 1);
  EXPECT_EQ(s.Texts("wait").size(), 1u);  // the order found: its lines read under the wait window
  EXPECT_EQ(f->Label1->Caption(), "CASA DO PARAFUSO LTDA");
  EXPECT_EQ(f->Label3->Caption(), "Total Geral: R$ 40,0000");
  // The lines in the work table, typed in its two open columns.
  EXPECT_EQ(f->DBGrid1->CellText(0, 5), "10,0000");
  EXPECT_FALSE(f->DBGrid1->CellEditable(0, 3));
  EXPECT_TRUE(f->DBGrid1->CellEditable(0, 4));
  f->DBGrid1->SetCellText(0, 4, "3");
  f->DBGrid1->SetCellText(1, 4, "4");
  f->DBGrid1->SetCellText(1, 2, "CAIXA");
  f->DBGrid1->GoToRow(0);
  ASSERT_EQ(f->Linhas().size(), 2u);
  EXPECT_DOUBLE_EQ(f->Linhas()[0].QtdeRecebida, 3);
  EXPECT_EQ(f->Linhas()[1].Especie, "CAIXA");
  // Each typed character becomes a capital.
  wchar_t k = L'c';
  f->DBGrid1->OnKeyPress(f->DBGrid1, k);
  EXPECT_EQ(k, L'C');
  f->CheckBox1->SetChecked(true);
  f->Edit2->SetText("123");
  EXPECT_TRUE(testing::Grab(f, [] {
    QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
    return TestOutput() + "/screens/PedidoComprasResgateForm1.png";
  }()));
  std::string lista;
  bool zebrada = true;
  report::TRDprint& motor = *CriaMD_Comum(nullptr)->RDprint1;  // the shared engine the list opens on
  // The pre-printed loose slip leaves zebra stripes on this shared engine.
  motor.OpcoesPreview.PaginaZebrada = true;
  motor.Saida = [&](const report::TRDprint& rd) {
    zebrada = rd.OpcoesPreview.PaginaZebrada;
    const std::string arquivo = TestOutput() + "/purchase/NaoEntraramEstoque.txt";
    std::filesystem::create_directories(std::filesystem::path(arquivo).parent_path());
    rd.gerarTXT(arquivo);
    lista = rd.TextoPlano();
  };
  // The receipt lets them run after each line: the first run sees the first
  // incomplete line kept, not yet the second.
  int pendentes_durante = -1;
  QTimer::singleShot(0, [&] { pendentes_durante = linhas_em("ResgPedCompra"); });
  testing::Click(f->SpeedButton1);
  EXPECT_EQ(pendentes_durante, 1);
  delete MD_Comum;
  EXPECT_EQ(Le("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = '1'")->Fields(0)->AsFloat(), 3);
  EXPECT_EQ(Le("SELECT Especie FROM PedCompraProdLote WHERE CodProduto = '2'")->Fields(0)->AsString().substr(0, 5), "CAIXA");
  EXPECT_EQ(Conta("PedCompraProdLote"), 2);
  EXPECT_EQ(text::Trim(Le("SELECT NumNFFornecedor FROM PedCompra")->Fields(0)->AsString()), "123");
  EXPECT_NE(lista.find("PRODUTOS QUE NAO ENTRARAM NO ESTOQUE AUTOMATICAMENTE"), std::string::npos) << lista;
  EXPECT_FALSE(zebrada);
  EXPECT_NE(lista.find("FORNECEDOR: CASA DO PARAFUSO LTDA - N"), std::string::npos) << lista;
  EXPECT_NE(lista.find("PARAFUSO 2"), std::string::npos);
  EXPECT_EQ(lista.find("PARAFUSO 1"), std::string::npos);
  EXPECT_NE(lista.find("4,0000"), std::string::npos);
  // Both lines are incomplete: kept in ResgPedCompra, and the order stays
  // on screen with what is still due; closing waits for F5/F6 or F7.
  EXPECT_EQ(f->Label1->Caption(), "CASA DO PARAFUSO LTDA");
  ASSERT_EQ(f->Linhas().size(), 2u);
  EXPECT_DOUBLE_EQ(f->Linhas()[0].SaldoPendencia, 7);
  EXPECT_DOUBLE_EQ(f->Linhas()[1].SaldoPendencia, 6);
  db::Table* resg = MD_SQLite->Tabela("ResgPedCompra");
  resg->Open();
  EXPECT_EQ(resg->RecordCount(), 2);
  resg->First();
  EXPECT_DOUBLE_EQ(resg->FieldByName("QtdeRecebida")->AsFloat(), 3);
  EXPECT_EQ(text::Trim(resg->FieldByName("Fornecedor")->AsString()), "CASA DO PARAFUSO LTDA");
  // The next receipt starts them again: they are the lines it leaves incomplete.
  f->DBGrid1->SetCellText(0, 4, "1");
  f->DBGrid1->GoToRow(0);
  testing::Click(f->SpeedButton1);
  resg->Open();
  ASSERT_EQ(resg->RecordCount(), 1);
  resg->First();
  EXPECT_DOUBLE_EQ(resg->FieldByName("QtdeRecebida")->AsFloat(), 4);
  f->Close();
  EXPECT_TRUE(s.LastText().starts_with("Existem produtos que estão com a quantidade recebida diferente")) << s.LastText();
  EXPECT_TRUE(f->Visible());
  // F7: back to the start, the work tables empty; now it closes.
  testing::Key(f, VK_F7);
  EXPECT_TRUE(f->Label1->Caption().empty());
  EXPECT_FALSE(f->SpeedButton1->Enabled());
  resg->Open();
  EXPECT_EQ(resg->RecordCount(), 0);
  s.ExpectAllUsed();
}

TEST_F(ResgateForm, TooMuchIsRefusedAndF6ReusesThePendencies) {
  ScriptedDialogs s;
  TPedidoComprasResgateForm1* f = Abre();
  f->Edit1->SetText("57");
  testing::Click(f->BitBtn1);
  // Too much on the row under the cursor.
  f->DBGrid1->SetCellText(1, 4, "11");
  f->DBGrid1->GoToRow(1);
  testing::Click(f->SpeedButton1);
  EXPECT_TRUE(s.LastText().starts_with("A quantidade recebida NÃO pode ser maior que a pendência!"));
  EXPECT_EQ(Conta("PedCompraProdLote"), 0);
  EXPECT_TRUE(f->SpeedButton1->Enabled());
  testing::Key(f, VK_F6);
  EXPECT_TRUE(s.LastText().starts_with("Foi gerado um novo pedido com as pendências."));
  EXPECT_EQ(Conta("PedCompra WHERE Tipo = 'P'"), 1);
  EXPECT_EQ(Conta("PedCompra WHERE NumPedido = 57 AND Tipo = 'R'"), 1);
}

// A receipt the database refuses (invoice numbers past their column) rolls
// back: its own message in the error box, the order still located with the
// buttons enabled again.
TEST_F(ResgateForm, ARefusedReceiptShowsTheDatabaseErrorInTheErrorBox) {
  ScriptedDialogs s;
  Executa("UPDATE PedCompra SET NumNFFornecedor = '" + std::string(50, '9') + "' WHERE NumPedido = 57");
  TPedidoComprasResgateForm1* f = Abre();
  f->Edit1->SetText("57");
  testing::Click(f->BitBtn1);
  f->DBGrid1->SetCellText(0, 4, "3");
  f->DBGrid1->GoToRow(0);
  f->Edit2->SetText("12345");
  testing::Click(f->SpeedButton1);
  ASSERT_FALSE(s.Log().empty());
  EXPECT_EQ(s.Log().back().flags & MB_ICONSTOP, MB_ICONSTOP) << s.LastText();
  EXPECT_EQ(Conta("PedCompraProdLote"), 0);
  EXPECT_EQ(Conta("PedCompraProd WHERE QtdeRecebida IS NOT NULL"), 0);
  EXPECT_TRUE(f->SpeedButton1->Enabled());
  EXPECT_TRUE(f->BitBtn1->Enabled());
  EXPECT_EQ(f->Label1->Caption(), "CASA DO PARAFUSO LTDA");
  // The incomplete line was written to the local ResgPedCompra as the receipt
  // met it, outside the rolled-back transaction: closing waits for F7.
  db::Table* resg = MD_SQLite->Tabela("ResgPedCompra");
  resg->Open();
  ASSERT_EQ(resg->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(resg->FieldByName("QtdeRecebida")->AsFloat(), 3);
  EXPECT_DOUBLE_EQ(resg->FieldByName("QtdeRequerida")->AsFloat(), 10);
  f->Close();
  EXPECT_TRUE(s.LastText().starts_with("Existem produtos que estão com a quantidade recebida diferente")) << s.LastText();
  EXPECT_TRUE(f->Visible());
  testing::Key(f, VK_F7);
  resg->Open();
  EXPECT_EQ(resg->RecordCount(), 0);
  f->Close();
  EXPECT_FALSE(f->Visible());
}

// The list of what did not enter the stock is previewed before the receipt
// is committed: a preview that fails leaves the order as it was.
TEST_F(ResgateForm, TheNotEnteredListIsPreviewedBeforeTheReceiptIsCommitted) {
  ScriptedDialogs s;
  TPedidoComprasResgateForm1* f = Abre();
  f->Edit1->SetText("57");
  testing::Click(f->BitBtn1);
  f->DBGrid1->SetCellText(0, 4, "3");
  f->DBGrid1->SetCellText(1, 4, "4");
  f->DBGrid1->GoToRow(0);
  f->CheckBox1->SetChecked(true);
  report::TRDprint& motor = *CriaMD_Comum(nullptr)->RDprint1;
  motor.Saida = [](const report::TRDprint&) { throw std::runtime_error("Impressora indisponível"); };
  testing::Click(f->SpeedButton1);
  delete MD_Comum;
  ASSERT_FALSE(s.Log().empty());
  EXPECT_EQ(s.LastText(), "Impressora indisponível.");  // the error box ends the text with a full stop
  EXPECT_EQ(s.Log().back().flags & MB_ICONSTOP, MB_ICONSTOP);
  EXPECT_EQ(Le("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = '1'")->Fields(0)->AsFloat(), 0);
  EXPECT_EQ(Conta("PedCompraProdLote"), 0);
  EXPECT_EQ(Conta("PedCompraProd WHERE QtdeRecebida IS NOT NULL"), 0);
  EXPECT_TRUE(f->SpeedButton1->Enabled());
}

// A located order whose open lines have nothing pending shows no line; the
// receipt then changes nothing and says nothing.
TEST_F(ResgateForm, AnOrderWithNothingPendingIsReceivedAsNothing) {
  ScriptedDialogs s;
  Executa("UPDATE PedCompraProd SET QtdeRecebida = 10");
  TPedidoComprasResgateForm1* f = Abre();
  f->Edit1->SetText("57");
  testing::Click(f->BitBtn1);
  EXPECT_TRUE(f->Linhas().empty());
  f->Edit2->SetText("123");
  testing::Click(f->SpeedButton1);
  EXPECT_FALSE(s.Shown("Não existe dados para resgatar!"));
  EXPECT_EQ(Conta("PedCompraProdLote"), 0);
  EXPECT_TRUE(Le("SELECT NumNFFornecedor FROM PedCompra")->Fields(0)->IsNull());
  EXPECT_TRUE(f->Label1->Caption().empty());
}

TEST(ForaDoEstoque, SeventyLinesGoOnWithTheTitlesOnANewPage) {
  report::TRDprint rd;
  std::vector<ItemForaDoEstoque> itens;
  for (int i = 0; i < 63; ++i) itens.push_back({"GRUPO MUITO LONGO DEMAIS", "P" + std::to_string(i), "ITEM", 1.5});
  ListaForaDoEstoque(rd, "EMPRESA", "FORNEC", "1", "57", itens);
  ASSERT_EQ(rd.PaginaAtual(), 2);  // 62 rows on lines 8 to 69, the 63rd on a new page
  const std::string t = rd.TextoPlano();
  const std::string pagina2 = t.substr(t.find('\f') + 1);
  EXPECT_TRUE(pagina2.starts_with("  COD. GRUPO"));
  EXPECT_NE(pagina2.find("P62"), std::string::npos);
  EXPECT_NE(t.find("GRUPO MUITO LO|"), std::string::npos);  // cut to 14
  // Quantities end at column 83.
  const std::string linha = t.substr(t.find("P0 "), t.find('\n', t.find("P0 ")) - t.find("P0 "));
  EXPECT_TRUE(linha.ends_with("1,5000"));
}

}  // namespace
}  // namespace quinvo::purchases
