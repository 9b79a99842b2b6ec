// The purchase entry form and its dialogs through the program's own paths:
// free lines and their totals, the store through the details dialog, the
// list of a supplier's documents, the discount and ST dialogs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QDir>
#include <algorithm>
#include <QPalette>
#include <QTableWidget>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/company/company_settings.h"
#include "platform/base/testing/test_day.h"
#include "core/company/testing/company_row.h"
#include "core/data/testing/md_test_database.h"
#include "purchases/orders/tests/work_file_fixture.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "registries/common/sql_rows.h"
#include "core/tabledata/table_modules.h"
#include "core/system/globals.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/clock.h"
#include "platform/net/testing/mail_servers.h"
#include "support/forms/enviar_email_form.h"
#include "support/mail_accounts.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/qt_util.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "purchases/orders/forms/order_state.h"
#include "purchases/orders/forms/ped_compras1_form.h"
#include "purchases/orders/forms/pedido_compra_cons_form.h"
#include "purchases/orders/forms/pedido_compra_dialogs.h"
#include "purchases/orders/forms/pedido_compras_resgate_form.h"
#include "purchases/orders/order_print.h"
#include "products/forms/localizar_produtos_form.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"

namespace quinvo::purchases {
namespace {

using namespace quinvo::ui;
using md_testing::TestOutput;
using ui::testing::ScriptedDialogs;

std::string Tela(const std::string& nome) {
  QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
  return TestOutput() + "/screens/" + nome + ".png";
}

// The supplier lookup of the registry feature, as the test's stand-in: the
// script fills the supplier query as the lookup leaves it.
class Lookup : public TForm {
 public:
  explicit Lookup(TComponent* o) : TForm(o, "LocalizarFornecedoresForm1", "Localizar Fornecedores") { Created(); }
};
const core::ModuleRegistration kLookup{"TLocalizarFornecedoresForm1",
                                       [](TComponent* o) -> TForm* { return new Lookup(o); }};

void EscolheFornecedor(ScriptedDialogs& s, int codigo) {
  s.Modal("LocalizarFornecedoresForm1", [codigo](TForm& f) {
    db::Query& q = *MD->ZQuery1;
    q.Close();
    q.SQL = "SELECT * FROM CadFornecedores WHERE CodFornecedor = " + std::to_string(codigo);
    q.Open();
    f.SetModalResult(mrOk);
  });
}

std::string Saida(const std::string& comando) {
  std::string out;
  if (FILE* p = popen(comando.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// A free line of the work grid, its totals computed.
LinhaPedido LinhaLivre(const std::string& descricao, double quantidade, double unitario, double ipi = 0) {
  LinhaPedido l;
  l.CodGrupo = "LANCLIVRE";
  l.CodProduto = "1";
  l.Descricao = descricao;
  l.Unidade = "UN";
  l.Quantidade = quantidade;
  l.ValorUnit = unitario;
  l.AliquotaIPI = ipi;
  Recalcula(l);
  return l;
}

class EntryForm : public BancoComTrabalho {
 protected:
  void SetUp() override {
    for (const char* t : {"PedCompra", "PedCompraProd", "NumeroPed", "CadFornecedores", "CadFornecedoresContatosExt"})
      Executa(std::string("DELETE FROM ") + t);
    Executa("INSERT INTO CadFornecedores (CodFornecedor, Nome, Fantasia) VALUES (7, 'CASA DO PARAFUSO LTDA', 'CASA')");
    // Company 1 in use, as the start-up takes it from its stored row.
    company_testing::GravaECarregaEmpresa(*MD->ZConnection1);
    // The registry data module, as the start-up creates it.
    if (!MD_Tb_Cad) cadastros_.reset(new TMD_Tb_Cad(nullptr, MD->ZConnection1));
  }
  void TearDown() override {
    delete PedCompras1Form1;
    cadastros_.reset();
  }
  std::unique_ptr<TMD_Tb_Cad> cadastros_;
  // The scratch query and the supplier table open, as other commands leave them.
  static void AbreConjuntosDaLista() {
    MD->ZQuery2->Close();
    MD->ZQuery2->SQL = "SELECT CodFornecedor FROM CadFornecedores";
    MD->ZQuery2->Open();
    MD_Tb_Cad->ZTbCadFornecedores->Open();
  }
  // F6's answers for the received-products list over March 2026.
  static void PedeListaResgatados(ScriptedDialogs& s) {
    s.Modal<TPedCompraMenuRelatForm1>([](TPedCompraMenuRelatForm1& m) {
      testing::Click(m.RadioButton3);
      testing::Click(m.BitBtn1);
    });
    s.Modal<core::TPeriodoForm1>([](core::TPeriodoForm1& p) {
      testing::Type(p.MaskEdit1, "01032026");
      testing::Type(p.MaskEdit2, "31032026");
      p.SetModalResult(mrOk);
    });
  }
  // The company of the orders, stored in its registry row and loaded as the start-up loads it.
  static void EmpresaTeste(const std::string& logo = "") {
    company_testing::GravaECarregaEmpresa(
        *MD->ZConnection1,
        "RazaoSocial = 'EMPRESA TESTE LTDA', NomeFantasia = NULL, CNPJ = '11.222.333/0001-81', "
        "InscEstadual = '123456', UF = 'SP', Municipio = 'SANTOS', Endereco = 'RUA DO PORTO', Numero = '100', "
        "Bairro = 'CENTRO', Cep = '11000000', CaminhoLogoDanfe = " +
            (logo.empty() ? std::string("NULL") : "'" + logo + "'"));
  }
  TPedCompras1Form1* Abre() {
    core::FabricaModulo fabrica = core::FabricaDoModulo("TPedCompras1Form1");
    EXPECT_TRUE(fabrica);
    auto* f = dynamic_cast<TPedCompras1Form1*>(fabrica(nullptr));
    f->Show();
    return f;
  }
  static void Livre(TPedCompras1Form1* f, const std::string& desc, const std::string& q, const std::string& ipi,
                    const std::string& u) {
    f->PageControl1->SetActivePage(f->TabSheet2);
    testing::Type(f->EditDescLivre, desc);
    testing::Type(f->EditQtdeLivre, q);
    if (!ipi.empty()) testing::Type(f->EditIPILivre, ipi);
    testing::Type(f->EditUnitLivre, u);
    testing::FocusTo(f->BitBtnLancarLivre);
  }
};

TEST_F(EntryForm, FreeLinesTheirTotalsAndTheStoreOfAnOrder) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 9));
  ScriptedDialogs s;
  TPedCompras1Form1* f = Abre();
  EXPECT_TRUE(f->PanelInicio->Visible());
  // No supplier yet: refused.
  f->LancarLivre();
  EXPECT_TRUE(s.Shown("É necessário selecionar um fornecedor!\r\n\r\nPressione a tecla F2"));

  EscolheFornecedor(s, 7);
  testing::Key(f, VK_F2);
  EXPECT_EQ(f->LabelCabecalho->Caption(), "COTAÇÃO     -     Fornecedor: CASA DO PARAFUSO LTDA     -     COTAÇÃO");
  EXPECT_EQ(NumPedidoAtual, 1);
  EXPECT_TRUE(f->PanelEntrada->Visible());

  Livre(f, "parafuso sextavado", "2", "10", "50");
  EXPECT_EQ(f->EditTotalLivre->Text(), "110,000");
  EXPECT_TRUE(testing::Click(f->BitBtnLancarLivre));
  Livre(f, "arruela", "1", "", "10");
  EXPECT_TRUE(testing::Click(f->BitBtnLancarLivre));
  Livre(f, "porca", "1", "", "10");
  // The totals walk lets the window's messages run between rows, before the totals are shown.
  std::string total_durante;
  QTimer::singleShot(0, [&] { total_durante = f->EditRTotal->Text(); });
  EXPECT_TRUE(testing::Click(f->BitBtnLancarLivre));
  EXPECT_EQ(total_durante, "120,00");
  EXPECT_EQ(f->EditRTotal->Text(), "130,00");
  std::vector<LinhaPedido> linhas = f->Linhas();
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0].Descricao, "PARAFUSO SEXTAVADO");
  EXPECT_EQ(linhas[2].CodProduto, "3");
  EXPECT_EQ(linhas[2].CodGrupo, "LANCLIVRE");

  // "Recalcular" lets them run between the rows it recomputes, before it writes them.
  std::vector<LinhaPedido> linhas_durante;
  QTimer::singleShot(0, [&] { linhas_durante = f->Linhas(); });
  EXPECT_TRUE(testing::Click(f->BitBtnRecalcular));
  EXPECT_EQ(linhas_durante.size(), 3u);
  linhas = f->Linhas();
  EXPECT_DOUBLE_EQ(linhas[0].ValorIPI, 10);
  EXPECT_DOUBLE_EQ(linhas[0].ValorTotal, 110);
  EXPECT_EQ(f->EditRIPI->Text(), "10,00");
  EXPECT_EQ(f->EditRProdutos->Text(), "120,00");
  EXPECT_EQ(f->EditRTotal->Text(), "130,00");
  EXPECT_TRUE(testing::Grab(f, Tela("PedCompras1Form1")));

  // F5 with lines: nothing but the message.
  testing::Key(f, VK_F5);
  EXPECT_EQ(s.LastText(), "Finalize o pedido que está em aberto antes de fazer a exclusão!");
  EXPECT_EQ(f->Linhas().size(), 3u);

  s.Modal<TPedidoCompraDetalhesForm1>([](TPedidoCompraDetalhesForm1& d) {
    testing::Click(d.BitBtn2);  // neither kind chosen
    EXPECT_TRUE(d.Visible());
    testing::Type(d.Edit1, "joao");
    testing::Click(d.RadioButton2);
    testing::Tick(d.CheckBox1);
    testing::Type(d.Edit9, "30");
    EXPECT_EQ(d.Edit10->Text(), "170,00");  // items + IPI (kept as stored orders have it) + freight
    EXPECT_TRUE(testing::Grab(&d, Tela("PedidoCompraDetalhesForm1")));
    testing::Click(d.BitBtn2);
  });
  // Neither print choice: nothing printed, the order stays stored.
  s.Modal<TMenuRelatPedComprasForm1>([](TMenuRelatPedComprasForm1& m) {
    EXPECT_FALSE(m.RadioButton1->Checked());
    EXPECT_FALSE(m.RadioButton2->Checked());
    EXPECT_TRUE(testing::Grab(&m, Tela("MenuRelatPedComprasForm1")));
    testing::Click(m.BitBtn1);
  });
  EXPECT_TRUE(testing::Click(f->BitBtnGravar));
  EXPECT_TRUE(s.Shown("É necessário informar se é PEDIDO ou COTAÇÃO!"));
  auto h = Le("SELECT NumPedido, Tipo, Frete, TotalGeral, TotalIPI, Comprador, Emissao FROM PedCompra");
  ASSERT_FALSE(h->IsEmpty());
  EXPECT_EQ(h->Fields(0)->AsInteger(), 1);
  EXPECT_EQ(h->Fields(1)->AsString(), "P");
  EXPECT_EQ(text::Trim(h->Fields(2)->AsString()), "FRETE INCLUSO");
  EXPECT_DOUBLE_EQ(h->Fields(3)->AsFloat(), 160);
  EXPECT_DOUBLE_EQ(h->Fields(4)->AsFloat(), 10);
  EXPECT_EQ(text::Trim(h->Fields(5)->AsString()), "JOAO");
  EXPECT_EQ(Conta("PedCompraProd WHERE NumPedido = 1 AND CodGrupo = 'LANCLIVRE'"), 3);
  // The form is reset and back on its start panel.
  EXPECT_TRUE(f->LabelCabecalho->Caption().empty());
  EXPECT_TRUE(f->Linhas().empty());
  EXPECT_TRUE(f->PanelInicio->Visible());
  s.ExpectAllUsed();
}

TEST_F(EntryForm, AnOrderStoredWithTheStPercentageKeepsItsFreightInTheTotal) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 9));
  ScriptedDialogs s;
  TPedCompras1Form1* f = Abre();
  EscolheFornecedor(s, 7);
  testing::Key(f, VK_F2);
  Livre(f, "parafuso", "10", "", "100");
  ASSERT_TRUE(testing::Click(f->BitBtnLancarLivre));
  s.Modal<TPedidoCompraDetalhesForm1>([](TPedidoCompraDetalhesForm1& d) {
    testing::Click(d.RadioButton2);
    testing::Tick(d.CheckBox3);
    EXPECT_EQ(d.Edit13->Text(), "1100,00");  // items + ST, no freight
    testing::Tick(d.CheckBox1);
    testing::Type(d.Edit9, "30");
    testing::Click(d.BitBtn2);
  });
  s.Modal<TPedidoCompraSTForm1>([](TPedidoCompraSTForm1& st) {
    testing::Type(st.Edit1, "0");
    testing::Type(st.Edit2, "10");
    testing::Click(st.BitBtn1);
  });
  s.Modal<TMenuRelatPedComprasForm1>([](TMenuRelatPedComprasForm1& m) { testing::Click(m.BitBtn1); });
  EXPECT_TRUE(testing::Click(f->BitBtnGravar));
  auto h = Le("SELECT TotalGeral, ValorICMSST, ValorFrete FROM PedCompra");
  ASSERT_FALSE(h->IsEmpty());
  EXPECT_DOUBLE_EQ(h->Fields(0)->AsFloat(), 1130);
  EXPECT_DOUBLE_EQ(h->Fields(1)->AsFloat(), 100);
  EXPECT_DOUBLE_EQ(h->Fields(2)->AsFloat(), 30);
  s.ExpectAllUsed();
}

TEST_F(EntryForm, TheListOpensOnTheHighestNumberAndAReceivedOrderBecomesANewQuotation) {
  ScriptedDialogs s;
  for (auto [n, tipo] : {std::pair{12, "P"}, {15, "C"}, {20, "R"}}) {
    Executa("INSERT INTO PedCompra (CodEmpresa, NumPedido, CodFornecedor, Fornecedor, Tipo, TotalGeral, ValorFrete, "
            "SomarFrete, Emissao) VALUES (1, " + std::to_string(n) + ", 7, 'CASA DO PARAFUSO LTDA', '" + tipo +
            "', 100, 5, true, '2026-02-" + std::to_string(n - 10 + 100).substr(1) + "')");
    Executa("INSERT INTO PedCompraProd (CodEmpresa, NumPedido, CodFornecedor, CodGrupo, CodProduto, Descricao, "
            "QtdeRequerida, ValorUnit, ValorTotal, ValorIPI) VALUES (1, " + std::to_string(n) +
            ", 7, 'LANCLIVRE', '1', 'ITEM " + std::to_string(n) + "', 2, 50, 100, 0)");
  }
  TPedCompras1Form1* f = Abre();
  EscolheFornecedor(s, 7);
  s.Modal<TPedidoCompraExistForm1>([&s](TPedidoCompraExistForm1& l) {
    ASSERT_TRUE(l.Escolhido());
    EXPECT_EQ(l.Escolhido()->NumPedido, 20);
    // The lower grid shows the lines of the row under the cursor; the
    // received order is written in purple, selected in white on it.
    EXPECT_EQ(l.StringGrid2->Cells(1, 1), "ITEM 20");
    EXPECT_EQ(l.StringGrid2->Cells(2, 1), "2");
    const QColor roxo = ToQColor(core::AjustaCorTemaPastel(clPurple));
    EXPECT_EQ(l.StringGrid1->Table()->item(3, 0)->foreground().color(), roxo);
    EXPECT_EQ(l.StringGrid1->Table()->item(1, 0)->foreground().color(), ToQColor(core::AjustaCorTemaPastel(clGreen)));
    EXPECT_EQ(l.StringGrid1->Table()->palette().color(QPalette::Highlight), roxo);
    EXPECT_EQ(l.StringGrid1->Table()->palette().color(QPalette::HighlightedText), QColor(Qt::white));
    const struct {
      int coluna;
      int alinhamento;
    } alinhamentos[] = {{0, Qt::AlignCenter}, {2, Qt::AlignCenter}, {3, Qt::AlignRight | Qt::AlignVCenter}};
    for (const auto& a : alinhamentos)
      EXPECT_EQ(l.StringGrid1->Table()->item(1, a.coluna)->textAlignment(), a.alinhamento) << a.coluna;
    l.StringGrid1->SetRow(2);
    l.MostraLinhas();
    EXPECT_EQ(l.StringGrid2->Cells(1, 1), "ITEM 15");
    l.StringGrid1->SetRow(3);
    l.MostraLinhas();
    EXPECT_TRUE(testing::Grab(&l, Tela("PedidoCompraExistForm1")));
    // The reprint of the received order: an order, four decimals.
    s.Modal<report::TPreviewForm>([](report::TPreviewForm& p) {
      const std::string pdf = TestOutput() + "/purchase/Reimpressao_20.pdf";
      std::filesystem::create_directories(std::filesystem::path(pdf).parent_path());
      report::WritePdfFile(p.Doc(), pdf);
      const std::string texto = Saida("pdftotext -layout '" + pdf + "' -");
      EXPECT_NE(texto.find("PEDIDO DE COMPRAS"), std::string::npos) << texto;
      EXPECT_NE(texto.find("Informar o N° do"), std::string::npos) << texto;  // the reprint's own wording
      EXPECT_EQ(texto.find("deste"), std::string::npos) << texto;
      EXPECT_NE(texto.find("10/02/2026"), std::string::npos) << texto;  // the stored issue date, not today's
      EXPECT_NE(texto.find("TOTAL GERAL (Produtos + IPI): R$ 100,0000"), std::string::npos) << texto;
      EXPECT_NE(texto.find("Comprador:"), std::string::npos);  // every note on a reprint
      EXPECT_NE(Saida("pdfinfo '" + pdf + "'").find("(A4)"), std::string::npos);
      p.SetModalResult(mrOk);
    });
    testing::Click(l.BitBtn3);
    testing::Click(l.BitBtn1);
    EXPECT_EQ(l.Resultado, "3");
  });
  testing::Key(f, VK_F3);
  EXPECT_EQ(PedidoNovo, "S");
  EXPECT_EQ(NumPedidoAtual, 1);  // no counter and 1 is free: numbers need not follow each other
  std::vector<LinhaPedido> linhas = f->Linhas();
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].Descricao, "ITEM 20");
  EXPECT_EQ(linhas[0].NumPedido, 1);
  // The new quotation has no header yet: no freight counted.
  EXPECT_EQ(f->EditRTotal->Text(), "100,00");
  EXPECT_EQ(f->LabelCabecalho->Caption(), "COTAÇÃO     -     Fornecedor: CASA DO PARAFUSO LTDA     -     COTAÇÃO");

  // Lines in the grid: the form does not close.
  f->Close();
  EXPECT_EQ(s.LastText(), "É necessário dar um destino aos produtos lançados na grade!");

  // Order 15 loads as itself, its freight added.
  s.Question("A busca de uma cotação/pedido existente");
  EscolheFornecedor(s, 7);
  s.Modal<TPedidoCompraExistForm1>([](TPedidoCompraExistForm1& l) {
    l.StringGrid1->SetRow(2);
    testing::Click(l.BitBtn1);
    EXPECT_EQ(l.Resultado, "1");
  });
  testing::Key(f, VK_F3);
  EXPECT_EQ(PedidoNovo, "N");
  EXPECT_EQ(NumPedidoAtual, 15);
  EXPECT_EQ(f->EditRTotal->Text(), "105,00");
  // "Excluir Produto" takes the line off the grid; the stored one stays
  // until the order is stored again, so cancelling keeps it.
  s.Question("Confirma a exclusão do Produto?");
  testing::Click(f->BitBtnExcluir);
  EXPECT_TRUE(f->Linhas().empty());
  EXPECT_EQ(Conta("PedCompraProd WHERE NumPedido = 15"), 1);
  s.Question("Confirma o cancelamento da operação?");
  testing::Click(f->BitBtnCancelar);
  EXPECT_TRUE(f->Linhas().empty());
  EXPECT_TRUE(f->PanelInicio->Visible());

  // The list closed without a choice: the entry panel comes to the front on
  // the group list, with no document begun.
  EscolheFornecedor(s, 7);
  s.Modal<TPedidoCompraExistForm1>([](TPedidoCompraExistForm1& l) {
    l.Close();
    EXPECT_TRUE(l.Resultado.empty());
  });
  testing::Key(f, VK_F3);
  EXPECT_TRUE(f->PanelEntrada->Visible());
  EXPECT_FALSE(f->PanelInicio->Visible());
  EXPECT_TRUE(f->ComboBoxGrupo->Focused());
  EXPECT_TRUE(f->LabelCabecalho->Caption().empty());
  EXPECT_TRUE(PedidoNovo.empty());
  s.ExpectAllUsed();
}

TEST_F(EntryForm, LocalizarSelectsTheFoundProductsGroupAndTheWheelMovesTheFocusedGroupList) {
  Executa("DELETE FROM CadGrupos");
  Executa("DELETE FROM CadProdutos");
  for (const char* g : {"FERRAGENS", "TINTAS"}) Executa(std::string("INSERT INTO CadGrupos (CodGrupo) VALUES ('") + g + "')");
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, Unidade) VALUES ('FERRAGENS', 'F1', 'PREGO', 'UN')");
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, Unidade) VALUES ('TINTAS', 'T1', 'TINTA AZUL', 'LT')");
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, Unidade) VALUES ('TINTAS', 'T2', 'TINTA BRANCA', 'LT')");
  ScriptedDialogs s;
  TPedCompras1Form1* f = Abre();
  EscolheFornecedor(s, 7);
  testing::Key(f, VK_F2);
  ASSERT_TRUE(f->PanelEntrada->Visible());
  // The search leaves the chosen product in ZQuery3, as it does for "CPLG".
  s.Modal<products::TLocalizarProdutosForm1>([](products::TLocalizarProdutosForm1& l) {
    EXPECT_EQ(OrigemChamada, "CPLG");
    db::Query& q = *MD->ZQuery3;
    q.Close();
    q.SQL = "SELECT * FROM CadProdutos WHERE CodProduto = 'T2'";
    q.Open();
    l.SetModalResult(mrOk);
  });
  EXPECT_TRUE(testing::Click(f->BitBtnLocalizar));
  EXPECT_EQ(f->ComboBoxGrupo->Text(), "TINTAS");
  EXPECT_EQ(f->EditCodProduto->Text(), "T2");
  EXPECT_EQ(f->EditDescricao->Text(), "TINTA BRANCA");
  EXPECT_EQ(text::Trim(f->ZQyProdutos->FieldByName("CodProduto")->AsString()), "T2");
  EXPECT_FALSE(MD->ZQuery3->Active());
  EXPECT_TRUE(f->EditQtde->Focused());
  // A search closed without a product changes nothing.
  s.Modal<products::TLocalizarProdutosForm1>([](products::TLocalizarProdutosForm1& l) {
    MD->ZQuery3->Close();
    l.SetModalResult(mrCancel);
  });
  EXPECT_TRUE(testing::Click(f->BitBtnLocalizar));
  EXPECT_EQ(f->ComboBoxGrupo->Text(), "TINTAS");

  // The wheel: over the unfocused list nothing moves; while the list has the
  // focus a notch anywhere on the form moves it (down: the next group, up:
  // the one before) and runs the group selection.
  ASSERT_TRUE(f->EditQtde->Focused());
  testing::Wheel(f->ComboBoxGrupo, 1);
  EXPECT_EQ(f->ComboBoxGrupo->Text(), "TINTAS");
  ASSERT_TRUE(testing::FocusTo(f->ComboBoxGrupo));
  testing::Wheel(f->DBGrid1, 1);
  EXPECT_EQ(f->ComboBoxGrupo->Text(), "FERRAGENS");
  EXPECT_EQ(text::Trim(f->ZQyProdutos->FieldByName("CodProduto")->AsString()), "F1");
  testing::Wheel(f->EditCodProduto, -1);
  EXPECT_EQ(f->ComboBoxGrupo->Text(), "TINTAS");
  EXPECT_EQ(text::Trim(f->ZQyProdutos->FieldByName("CodProduto")->AsString()), "T1");
  testing::Wheel(f->ComboBoxGrupo, -1);  // the last group stays
  EXPECT_EQ(f->ComboBoxGrupo->Text(), "TINTAS");

  // The list holds the groups alone, keyed by their IDPK; choosing the group
  // already shown runs the selection again (the product query starts over).
  EXPECT_EQ(f->ComboBoxGrupo->Items().Count(), 2);
  EXPECT_EQ(f->ComboBoxGrupo->KeyValue().ToText(),
            registries::sql::Text(Le("SELECT IDPK FROM CadGrupos WHERE CodGrupo = 'TINTAS'")->Fields(0)->AsVariant()));
  ASSERT_TRUE(f->ZQyProdutos->Locate("CodProduto", db::Value("T2"), db::LocateOptions{}));
  ASSERT_TRUE(testing::Pick(f->ComboBoxGrupo, 1));
  EXPECT_EQ(text::Trim(f->ZQyProdutos->FieldByName("CodProduto")->AsString()), "T1");
  s.ExpectAllUsed();
}

TEST_F(EntryForm, LancarRefusesOnlyForAnEmptyHeaderOrAnEmptyValue) {
  Executa("DELETE FROM CadGrupos");
  Executa("DELETE FROM CadProdutos");
  ScriptedDialogs s;
  TPedCompras1Form1* f = Abre();
  const std::string refusa = "É necessário selecionar um fornecedor (tecla F2), produto, quantidade e valor!";
  EscolheFornecedor(s, 7);
  testing::Key(f, VK_F2);
  // An empty value is refused with the message.
  f->EditQtde->SetText("2");
  f->EditUnit->SetText("3");
  f->EditTotal->Clear();
  testing::Click(f->BitBtnLancar);
  EXPECT_EQ(s.LastText(), refusa);
  // With every value filled and no product row to take, the message does
  // not come: the row is taken from the product query as it stands.
  f->EditTotal->SetText("6");
  const size_t antes = s.Texts().size();
  testing::Click(f->BitBtnLancar);
  for (size_t i = antes; i < s.Texts().size(); ++i) EXPECT_NE(s.Texts()[i], refusa);
  s.ExpectAllUsed();
}

TEST_F(EntryForm, SingleDeletionRefusesTextAndDeletesReceivedOrders) {
  ScriptedDialogs s;
  Executa("INSERT INTO PedCompra (CodEmpresa, NumPedido, CodFornecedor, Tipo) VALUES (1, 57, 7, 'R')");
  TPedCompras1Form1* f = Abre();
  struct Caso {
    const char* digitado;
    const char* mensagem;
  } casos[] = {{"5x7", "\"5x7\" não é um número inteiro válido."},
               {"57", "Pedido excluído com sucesso!"}};
  for (const Caso& c : casos) {
    EscolheFornecedor(s, 7);
    s.Modal<TPedidoComprasExcluirForm1>([](TPedidoComprasExcluirForm1& d) {
      testing::Click(d.RadioButton2);
      EXPECT_TRUE(testing::Grab(&d, Tela("PedidoComprasExcluirForm1")));
      testing::Click(d.BitBtn1);
    });
    s.Input("Num. Ped. Compra").Return(c.digitado);
    s.Question("Confirma a exclusão do PEDIDO e COTAÇÃO selecionado?");
    testing::Key(f, VK_F5);
    EXPECT_EQ(s.LastText(), c.mensagem);
    // The conversion error stops it with nothing deleted.
    if (std::string(c.digitado) == "5x7") EXPECT_EQ(Conta("PedCompra"), 1);
  }
  EXPECT_EQ(Conta("PedCompra"), 0);
  s.ExpectAllUsed();
}

// The ST groups live in the local work table while the dialog works on
// them: one row per purchase rate, emptied when the option is switched off.
TEST_F(EntryForm, TheStGroupsAreKeptInTheLocalWorkTable) {
  ScriptedDialogs s;
  TotalItensPedido = 1500;
  TotalIPIPedido = 0;
  TPedidoCompraDetalhesForm1 d(nullptr);
  LinhaPedido a, b, c;
  a.ValorTotal = 1000;
  a.AliquotaICMS = 12;
  b.ValorTotal = 300;
  b.AliquotaICMS = 18;
  c.ValorTotal = 200;
  c.AliquotaICMS = 12;
  d.linhas = {a, b, c};
  d.Show();
  const auto linhas_locais = [](const std::string& filtro = {}) {
    return (*registries::sql::First(*MD_SQLite->FDConnection1, "SELECT COUNT(*) FROM ComprasCalcSBTrib" + filtro))[0]
        .ToInt64();
  };
  // The window's messages run while the groups are built, before they are written.
  int durante = -1;
  QTimer::singleShot(0, [&] { durante = static_cast<int>(linhas_locais()); });
  testing::Tick(d.CheckBox2);
  EXPECT_EQ(durante, 0);
  EXPECT_EQ(linhas_locais(), 2);
  EXPECT_EQ(linhas_locais(" WHERE AliquotaICMSCompra = 12 AND TotalProdutos = 1200 AND AliquotaICMSOrigem = 18"), 1);
  d.StringGrid1->OnSetEditText(d.StringGrid1, 2, 1, "40");
  testing::Click(d.BitBtn1);
  EXPECT_EQ(linhas_locais(" WHERE AliquotaICMSCompra = 12 AND IVA = 40 AND BaseCalcICMSSB = 1680"), 1);
  testing::Tick(d.CheckBox2, false);
  EXPECT_EQ(linhas_locais(), 0);
}

// The reuse of another document's items: text that is no number stops it
// with the conversion error; the copied rows keep the listed columns only
// (no product id) and a free line takes the next free code.
TEST_F(EntryForm, ReuseOfItemsCopiesTheListedColumns) {
  ScriptedDialogs s;
  Executa("INSERT INTO PedCompraProd (CodEmpresa, NumPedido, CodFornecedor, CodGrupo, CodProduto, Descricao, "
          "QtdeRequerida, ValorUnit, ValorTotal, IDProduto) VALUES (1, 57, 8, 'FERRAGENS', 'F1', 'PREGO', 2, 5, 10, 44)");
  Executa("INSERT INTO PedCompraProd (CodEmpresa, NumPedido, CodFornecedor, CodGrupo, CodProduto, Descricao, "
          "QtdeRequerida, ValorUnit, ValorTotal) VALUES (1, 57, 8, 'LANCLIVRE', '1', 'CORDA', 1, 3, 3)");
  TPedCompras1Form1* f = Abre();
  EscolheFornecedor(s, 7);
  testing::Key(f, VK_F2);
  // An empty free line is refused with the text alone.
  f->PageControl1->SetActivePage(f->TabSheet2);
  ASSERT_TRUE(testing::Click(f->BitBtnLancarLivre));
  EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
  Livre(f, "parafuso", "1", "0", "2");
  ASSERT_TRUE(testing::Click(f->BitBtnLancarLivre));
  s.Input("Informe o N° Pedido ou Cotação").Return("5x7");
  EXPECT_FALSE(testing::Click(f->Reutilizar1));  // the handler stopped with the error
  EXPECT_EQ(s.LastText(), "\"5x7\" não é um número inteiro válido.");
  EXPECT_EQ(s.Log().back().flags & MB_ICONSTOP, MB_ICONSTOP);
  ASSERT_EQ(f->Linhas().size(), 1u);
  s.Input("Informe o N° Pedido ou Cotação").Return("57");
  EXPECT_TRUE(testing::Click(f->Reutilizar1));
  const std::vector<LinhaPedido> linhas = f->Linhas();
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[1].CodProduto, "F1");
  EXPECT_EQ(linhas[1].IDProduto, 0);
  EXPECT_EQ(linhas[1].CodFornecedor, 7);
  EXPECT_DOUBLE_EQ(linhas[1].Quantidade, 2);
  EXPECT_EQ(linhas[2].CodProduto, "2");
  EXPECT_EQ(linhas[2].Descricao, "CORDA");
  // Cancel of the box answers its empty default.
  s.Input("Informe o N° Pedido ou Cotação").Cancel();
  EXPECT_TRUE(testing::Click(f->Reutilizar1));
  EXPECT_EQ(s.LastText(), "É necessário digitar um número de pedido ou cotação de compras!");
  ASSERT_EQ(f->Linhas().size(), 3u);
  // Reused again, the product the grid holds is not taken twice and the user
  // is told so; the free line comes in under the next free code.
  s.Input("Informe o N° Pedido ou Cotação").Return("57");
  EXPECT_TRUE(testing::Click(f->Reutilizar1));
  EXPECT_EQ(s.LastText(), "Este produto já foi lançado neste pedido!");
  const std::vector<LinhaPedido> de_novo = f->Linhas();
  ASSERT_EQ(de_novo.size(), 4u);
  EXPECT_EQ(de_novo[3].CodProduto, "3");
  EXPECT_EQ(de_novo[3].Descricao, "CORDA");
  EXPECT_EQ(std::count_if(de_novo.begin(), de_novo.end(), [](const LinhaPedido& l) { return l.CodProduto == "F1"; }),
            1);
  // A number with no lines still recalculates the grid: the ICMS entered on
  // the line total (2,20 on 2 + 10 %) becomes the ICMS on quantity x unit.
  f->EditICMSLivre->SetText("10");
  Livre(f, "prego", "1", "10", "20");
  ASSERT_TRUE(testing::Click(f->BitBtnLancarLivre));
  ASSERT_DOUBLE_EQ(f->Linhas()[4].ValorICMS, 2.2);
  s.Input("Informe o N° Pedido ou Cotação").Return("99");
  EXPECT_TRUE(testing::Click(f->Reutilizar1));
  EXPECT_EQ(s.LastText(), "Não existe nenhum pedido ou cotação com o número informado!");
  ASSERT_EQ(f->Linhas().size(), 5u);
  EXPECT_DOUBLE_EQ(f->Linhas()[4].ValorICMS, 2);
  s.ExpectAllUsed();
}

// After a store the print's products total is the text of "R$ Produtos"
// as the entry form showed it, also when a global discount then lowered
// the stored lines (2 x 50,00 with 10 % IPI, 10 % off: lines of 90 + 9).
TEST_F(EntryForm, ThePrintAfterAStoreTakesTheProductsTotalOfTheEntryForm) {
  ScriptedDialogs s;
  TPedCompras1Form1* f = Abre();
  EscolheFornecedor(s, 7);
  testing::Key(f, VK_F2);
  Livre(f, "parafuso sextavado", "2", "10", "50");
  ASSERT_TRUE(testing::Click(f->BitBtnLancarLivre));
  ASSERT_TRUE(testing::Click(f->BitBtnRecalcular));
  ASSERT_EQ(f->EditRProdutos->Text(), "100,00");
  ASSERT_TRUE(testing::Tick(f->CheckBoxDescGlobal));
  s.Modal<TPedidoComprasDescForm1>([](TPedidoComprasDescForm1& d) {
    testing::Type(d.Edit3, "\b10");
    testing::Click(d.BitBtn1);
  });
  s.Modal<TPedidoCompraDetalhesForm1>([](TPedidoCompraDetalhesForm1& d) {
    testing::Click(d.RadioButton2);
    testing::Click(d.BitBtn2);
  });
  s.Modal<TMenuRelatPedComprasForm1>([](TMenuRelatPedComprasForm1& m) {
    testing::Click(m.RadioButton1);
    testing::Click(m.BitBtn1);
  });
  std::string texto;
  s.Modal<report::TPreviewForm>([&texto](report::TPreviewForm& p) {
    const std::string pdf = TestOutput() + "/purchase/PedidoCompra_DescontoGlobal.pdf";
    std::filesystem::create_directories(std::filesystem::path(pdf).parent_path());
    report::WritePdfFile(p.Doc(), pdf);
    texto = Saida("pdftotext -layout '" + pdf + "' -");
    p.SetModalResult(mrOk);
  });
  ASSERT_TRUE(testing::Click(f->BitBtnGravar));
  EXPECT_NE(texto.find("TOTAL PRODUTOS: R$ 100,00"), std::string::npos) << texto;
  EXPECT_NE(texto.find("TOTAL GERAL (Produtos + IPI + ST): R$ 99,00"), std::string::npos) << texto;
  EXPECT_DOUBLE_EQ(Le("SELECT TotalGeral FROM PedCompra")->Fields(0)->AsFloat(), 99);
  s.ExpectAllUsed();
}

TEST_F(EntryForm, ThePrintOfAnOrderAndOfAQuotation) {
  ScriptedDialogs s;
  Executa("INSERT INTO CadFornecedores (CodFornecedor, Nome, Tipo, CNPJ, Endereco, Numero, Bairro, Cidade, DDD1, Fone1) "
          "VALUES (8, 'Comercial São João Ltda', 'J', '11.222.333/0001-81', 'RUA A', '10', 'CENTRO', 'SANTOS', '13', "
          "'3222-0000')");
  Executa("INSERT INTO PedCompra (CodEmpresa, NumPedido, CodFornecedor, Fornecedor, Tipo, Frete, ValorFrete, SomarFrete, "
          "TotalIPI, TotalICMS, ValorICMSST, TotalGeral, Emissao) VALUES (1, 57, 8, 'Comercial São João Ltda', 'P', 'CIF', "
          "25.5, true, 10, 0, 0, 135.5, '2026-03-10')");
  Executa("INSERT INTO PedCompra (CodEmpresa, NumPedido, CodFornecedor, Fornecedor, Tipo, Validade, TotalGeral, "
          "Emissao) VALUES (1, 7, 7, 'CASA DO PARAFUSO LTDA', 'C', '10 DIAS', 100, '2026-03-10')");
  EmpresaTeste();
  LinhaPedido l = LinhaLivre("PARAFUSO SEXTAVADO", 2, 50, 10);
  l.infAdProd = "ACO INOX";
  TPedCompras1Form1* f = Abre();
  // The print's products total is the text the form shows in "R$ Produtos".
  EscolheFornecedor(s, 8);
  testing::Key(f, VK_F2);
  Livre(f, "parafuso sextavado", "2", "10", "50");
  EXPECT_TRUE(testing::Click(f->BitBtnLancarLivre));
  EXPECT_TRUE(testing::Click(f->BitBtnRecalcular));
  EXPECT_EQ(f->EditRProdutos->Text(), "100,00");
  struct Caso {
    int numero;
    std::string fornecedor, arquivo;
    std::vector<std::string> textos, ausentes;
  } casos[] = {
      {57, "Comercial São João Ltda", "PD_CMP/PedidoCompra_ComercialS_57.pdf",
       {"PEDIDO DE COMPRAS", "Número do Pedido:", "Informar o N°", "Frete: CIF | 25,50",
        "TOTAL GERAL (Produtos + IPI + ST + FRETE): R$ 135,50", "TOTAL PRODUTOS: R$ 100,00", "ACO INOX",
        "FORNECEDOR: Comercial São João Ltda - CNPJ: 11.222.333/0001-81", "EMPRESA TESTE LTDA"},
       {"Comprador:", "Validade", "Obs.:"}},
      {7, "CASA DO PARAFUSO LTDA", "COT_CMP/CotacaoCompra_CASADOPARA_7.pdf",
       {"COTAÇÃO DE COMPRAS", "Número da Cotação:", "Validade da Cotação: 10 DIAS",
        "TOTAL GERAL (Produtos + IPI + ST): R$ 100,00"},
       {"Informar o N°", "Frete:", "Impostos:"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivo);
    f->NomeFornecedor = c.fornecedor;
    const TPedCompras1Form1::Impresso im = f->MontaImpressao(c.numero, {l});
    EXPECT_TRUE(im.pdf.ends_with(c.arquivo)) << im.pdf;
    const std::string pdf = TestOutput() + "/purchase/" + c.arquivo;
    std::filesystem::create_directories(std::filesystem::path(pdf).parent_path());
    report::WritePdfFile(im.doc, pdf);
    const std::string texto = Saida("pdftotext -layout '" + pdf + "' -");
    for (const std::string& t : c.textos) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    for (const std::string& t : c.ausentes) EXPECT_EQ(texto.find(t), std::string::npos) << t;
    EXPECT_NE(Saida("pdfinfo '" + pdf + "'").find("(A4)"), std::string::npos);
  }
  // The print path after a store: the choice and the preview.
  s.Modal<TMenuRelatPedComprasForm1>([](TMenuRelatPedComprasForm1& m) {
    testing::Click(m.RadioButton1);
    testing::Click(m.BitBtn1);
  });
  s.Modal<report::TPreviewForm>([](report::TPreviewForm& p) {
    EXPECT_EQ(p.PageCount(), 1);
    p.SetModalResult(mrOk);
  });
  f->ImprimirPedido(7, {l});
  s.ExpectAllUsed();

  const MensagemPedido m = EmailPedido('P', 57, "Comercial São João Ltda");
  EXPECT_EQ(m.assunto, "Pedido de Compra - N° 57");
  EXPECT_EQ(m.corpo[0], "Prezado Fornecedor Comercial São João Ltda,");
  EXPECT_EQ(m.corpo[2], "Em anexo consta PDF referente ao pedido de compras N° 57");
  EXPECT_EQ(EmailPedido('C', 7, "X").assunto, "Cotação - N° 7");
}

TEST_F(EntryForm, TheAddressesBandFollowsTheCompanysBillingAndDeliveryAddresses) {
  Executa("DELETE FROM CadEmpresasEndExt");
  Executa("INSERT INTO PedCompra (CodEmpresa, NumPedido, CodFornecedor, Fornecedor, Tipo, TotalGeral, Emissao) "
          "VALUES (1, 57, 7, 'CASA DO PARAFUSO LTDA', 'P', 20, '2026-03-10')");
  EmpresaTeste();
  const LinhaPedido l = LinhaLivre("PREGO", 1, 20);
  TPedCompras1Form1* f = Abre();
  f->NomeFornecedor = "CASA DO PARAFUSO LTDA";
  struct Caso {
    const char* nome;
    const char* linha;  // the company's row of extra addresses, empty: none
    std::vector<std::string> textos, ausentes;
  } casos[] = {
      {"sem-enderecos", "", {}, {"Endereço de Cobrança", "Endereço de Entrega"}},
      {"so-entrega",
       "INSERT INTO CadEmpresasEndExt (CodEmpresa, Endereco_Ent, Numero_Ent, Bairro_Ent, Cidade_Ent, UF_Ent, Cep_Ent) "
       "VALUES (1, 'AV DO CAIS', '7', 'PORTO', 'SANTOS', 'SP', '11010000')",
       {"Endereço de Cobrança", "Endereço de Entrega", "AV DO CAIS, 7", "PORTO - SANTOS - SP", "CEP: 11010000"},
       {}},
      {"vazios", "INSERT INTO CadEmpresasEndExt (CodEmpresa, Endereco_Cob, Endereco_Ent) VALUES (1, '', '')", {},
       {"Endereço de Cobrança", "Endereço de Entrega"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Executa("DELETE FROM CadEmpresasEndExt");
    if (*c.linha) Executa(c.linha);
    const std::string pdf = TestOutput() + "/purchase/Enderecos_" + c.nome + ".pdf";
    std::filesystem::create_directories(std::filesystem::path(pdf).parent_path());
    report::WritePdfFile(f->MontaImpressao(57, {l}).doc, pdf);
    const std::string texto = Saida("pdftotext -layout '" + pdf + "' -");
    for (const std::string& t : c.textos) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    for (const std::string& t : c.ausentes) EXPECT_EQ(texto.find(t), std::string::npos) << t << "\n" << texto;
  }
  Executa("DELETE FROM CadEmpresasEndExt");
}

TEST_F(EntryForm, ThePrintTakesTheSupplierCodesTheStoredLogoAndTheDialogTheCompanysDefaultNote) {
  // A root of its own: the logo is written into its images folder.
  const std::filesystem::path raiz = std::filesystem::path(TestOutput()) / "purchase" / "root-logo";
  std::filesystem::remove_all(raiz);
  std::filesystem::create_directories(raiz / "TMP");
  std::filesystem::create_directories(raiz / "Imagens");
  paths::SetRoot(raiz);
  ScriptedDialogs s;
  Executa("DELETE FROM CadProdutos");
  Executa("DELETE FROM CadProdutosFornec");
  Executa("DELETE FROM CadEmpresasLogo");
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, Unidade) VALUES ('FERRAGENS', 'F1', 'PREGO', 'UN')");
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, Unidade) VALUES ('FERRAGENS', 'F2', 'ARRUELA', 'UN')");
  const std::string id = std::to_string(Le("SELECT IdProduto FROM CadProdutos WHERE CodProduto = 'F1'")->Fields(0)->AsInteger());
  Executa("INSERT INTO CadProdutosFornec (IdProduto, CodFornecedor, CodProdutoFornec) VALUES (" + id + ", 7, 'FORN-9')");
  Executa("INSERT INTO CadProdutosFornec (IdProduto, CodFornecedor, CodProdutoFornec) VALUES (" + id + ", 8, 'OUTRO-1')");
  Executa("INSERT INTO CadEmpresasLogo (CodEmpresa, LogoOrcPed) VALUES (1, 'imagem-do-pedido')");
  Executa("INSERT INTO PedCompra (CodEmpresa, NumPedido, CodFornecedor, Fornecedor, Tipo, TotalGeral, Emissao) "
          "VALUES (1, 57, 7, 'CASA DO PARAFUSO LTDA', 'P', 20, '2026-03-10')");
  if (Conta("Customizacao") == 0) Executa("INSERT INTO Customizacao (UtilCodProdFornecImpPed) VALUES ('Sim')");
  Executa("UPDATE Customizacao SET UtilCodProdFornecImpPed = 'Sim'");
  EmpresaTeste("C:\\Quinvo\\Imagens\\NaoExiste.jpg");
  std::vector<LinhaPedido> linhas(2);
  for (size_t i = 0; i < 2; ++i) {
    linhas[i].CodGrupo = "FERRAGENS";
    linhas[i].CodProduto = i == 0 ? "F1" : "F2";
    linhas[i].Descricao = i == 0 ? "PREGO" : "ARRUELA";
    linhas[i].Quantidade = 1;
    linhas[i].ValorUnit = 10;
    Recalcula(linhas[i]);
  }
  TPedCompras1Form1* f = Abre();
  f->NomeFornecedor = "CASA DO PARAFUSO LTDA";
  const TPedCompras1Form1::Impresso im = f->MontaImpressao(57, linhas);
  const std::string pdf = TestOutput() + "/purchase/PedidoCompra_CodigosFornecedor_57.pdf";
  report::WritePdfFile(im.doc, pdf);
  const std::string texto = Saida("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(texto.find("FORN-9"), std::string::npos) << texto;  // the first supplier code, of whichever supplier
  EXPECT_EQ(texto.find("OUTRO-1"), std::string::npos);
  EXPECT_NE(texto.find("F2 "), std::string::npos) << texto;  // no supplier code: its own
  EXPECT_EQ(linhas[0].CodProduto, "F1");                      // the lines themselves keep theirs
  // The configured logo is missing: the stored one is written and used.
  const std::filesystem::path logo = paths::Resolve("C:\\Quinvo\\Imagens\\LogoOrcPed.jpg");
  ASSERT_TRUE(std::filesystem::exists(logo));
  std::ifstream in(logo, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "imagem-do-pedido");
  Executa("UPDATE Customizacao SET UtilCodProdFornecImpPed = 'Não'");

  // The details dialog of an order without a note shows the company's default.
  Executa("UPDATE CadEmpresas SET ObservacaoPadraoPedCompra = 'ENTREGAR NO PORTAO 2' WHERE CodEmpresa = 1");
  if (Conta("CadEmpresas WHERE CodEmpresa = 1") == 0)
    Executa("INSERT INTO CadEmpresas (CodEmpresa, ObservacaoPadraoPedCompra) VALUES (1, 'ENTREGAR NO PORTAO 2')");
  NumPedidoAtual = 57;
  std::string mostrada;
  s.Modal<TPedidoCompraDetalhesForm1>([&mostrada](TPedidoCompraDetalhesForm1& d) {
    mostrada = d.Detalhes().Observacao;
    d.Close();
  });
  f->ExibirDetalhesPedidoCompra();
  EXPECT_EQ(mostrada, "ENTREGAR NO PORTAO 2");
  Executa("UPDATE PedCompra SET Observacao = 'A PROPRIA' WHERE NumPedido = 57");
  // The ST groups there come from the work rows too.
  f->GravaLinhas(linhas);
  s.Modal<TPedidoCompraDetalhesForm1>([&mostrada](TPedidoCompraDetalhesForm1& d) {
    mostrada = d.Detalhes().Observacao;
    testing::Tick(d.CheckBox2);
    EXPECT_EQ(d.StringGrid1->Cells(1, 1), "18");
    d.Close();
  });
  f->ExibirDetalhesPedidoCompra();
  EXPECT_EQ(mostrada, "A PROPRIA");
  NumPedidoAtual = 0;
  delete PedCompras1Form1;
  paths::ResetRoot();
  s.ExpectAllUsed();
}

TEST_F(EntryForm, TheOrdersMailReachesTheLoopbackServerWithItsPdf) {
  const std::filesystem::path caixa = std::filesystem::path(TestOutput()) / "purchase" / "mail";
  std::filesystem::remove_all(caixa);
  net::testing::SmtpTestOptions o;
  o.mode = "plain";
  o.require_tls = false;
  o.out = caixa;
  net::testing::SmtpTestServer smtp(o);
  // "Online" when the server's port answers.
  setenv("QUINVO_CFG_VERIFICARINTERNETEM", ("http://127.0.0.1:" + std::to_string(smtp.port())).c_str(), 1);
  CriaMD_Comum(nullptr);
  // The registry tables the send form reads, on the test database.
  std::unique_ptr<TMD_Tb_Cad> cadastros(MD_Tb_Cad ? nullptr : new TMD_Tb_Cad(nullptr, MD->ZConnection1));
  Executa("DELETE FROM CadEmail");
  Executa("DELETE FROM CadEmailDig");
  Executa("INSERT INTO CadEmail (Email, Usuario, Senha, SMTP, PortaSMTP, Autenticacao) VALUES ('compras@empresa.com.br', "
          "'compras@empresa.com.br', '" + support::GuardaSenha("senha-smtp") + "', '127.0.0.1', '" +
          std::to_string(smtp.port()) + "', 'None')");
  Executa("INSERT INTO PedCompra (CodEmpresa, NumPedido, CodFornecedor, Fornecedor, Tipo, Frete, SomarFrete, ValorFrete, "
          "TotalGeral, Emissao) VALUES (1, 57, 7, 'Comercial São João Ltda', 'P', 'CIF', true, 25.5, 135.5, '2026-03-10')");
  EmpresaTeste();
  const LinhaPedido l = LinhaLivre("PARAFUSO SEXTAVADO", 2, 50);
  ScriptedDialogs s;
  TPedCompras1Form1* f = Abre();
  f->NomeFornecedor = "Comercial São João Ltda";
  f->Contatos = {"vendas@saojoao.com.br", "outro@saojoao.com.br"};
  s.Modal<TMenuRelatPedComprasForm1>([](TMenuRelatPedComprasForm1& m) {
    testing::Click(m.RadioButton2);
    testing::Click(m.BitBtn1);
  });
  s.Modal<report::TPreviewForm>([](report::TPreviewForm& p) { p.SetModalResult(mrOk); });
  s.Modal<support::TEnviarEmailForm1>([](support::TEnviarEmailForm1& m) {
    EXPECT_EQ(m.Edit1->Text(), "Pedido de Compra - N° 57");
    EXPECT_EQ(m.ComboBox2->Text(), "vendas@saojoao.com.br");  // the first contact
    m.ComboBox1->SetText("compras@empresa.com.br");
    testing::Click(m.BitBtn1);
  });
  f->ImprimirPedido(57, {l});
  s.ExpectAllUsed();
  const auto msgs = smtp.Messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0]["rcpt_tos"][0], "vendas@saojoao.com.br");
  EXPECT_EQ(msgs[0]["headers"]["Subject"], "Pedido de Compra - N° 57");
  ASSERT_EQ(msgs[0]["attachments"].size(), 1u);
  EXPECT_EQ(msgs[0]["attachments"][0]["name"], "PedidoCompra_ComercialS_57.pdf");
  EXPECT_NE(msgs[0]["texts"][0]["text"].get<std::string>().find("Prezado Fornecedor Comercial São João Ltda,"),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(caixa / "1.eml"));
  unsetenv("QUINVO_CFG_VERIFICARINTERNETEM");
  delete MD_Comum;
}

TEST_F(EntryForm, F6ConsultsASuppliersLinesAndCorrectsAReceivedOrder) {
  ScriptedDialogs s;
  Executa("INSERT INTO PedCompra (CodEmpresa, NumPedido, CodFornecedor, Fornecedor, Tipo, NumNFFornecedor, Emissao) "
          "VALUES (1, 57, 7, 'CASA DO PARAFUSO LTDA', 'R', '123', '2026-03-01')");
  Executa("INSERT INTO PedCompraProd (CodEmpresa, NumPedido, CodFornecedor, CodGrupo, CodProduto, Descricao, Emissao, "
          "QtdeRequerida, QtdeRecebida, ValorUnit, ValorTotal, Aberto) VALUES (1, 57, 7, 'LANCLIVRE', '1', 'ARRUELA', "
          "'2026-03-01', 10, 10, 2, 20, 'N')");
  Executa("INSERT INTO PedCompraProd (CodEmpresa, NumPedido, CodFornecedor, CodGrupo, CodProduto, Descricao, Emissao, "
          "QtdeRequerida, ValorUnit, ValorTotal, Aberto) VALUES (1, 58, 7, 'LANCLIVRE', '1', 'PORCA', '2026-03-05', 5, 1, "
          "5, 'S')");
  TPedCompras1Form1* f = Abre();
  s.Modal<TPedCompraMenuRelatForm1>([](TPedCompraMenuRelatForm1& m) {
    testing::Click(m.RadioButton1);
    EXPECT_TRUE(testing::Grab(&m, Tela("PedCompraMenuRelatForm1")));
    testing::Click(m.BitBtn1);
  });
  EscolheFornecedor(s, 7);
  s.Modal<TPedidoCompraConsUltCompraForm1>([&s](TPedidoCompraConsUltCompraForm1& c) {
    testing::Click(c.BitBtn1);
    EXPECT_EQ(s.LastText(), "É necessário selecionar um período!");
    EXPECT_TRUE(s.Texts("wait").empty());
    // F2 on a search without lines refuses as on an open line.
    testing::Type(c.MaskEdit1, "01012025");
    testing::Type(c.MaskEdit2, "31012025");
    testing::Click(c.BitBtn1);
    EXPECT_FALSE(s.Texts("wait").empty());
    EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
    testing::Key(&c, VK_F2);
    EXPECT_EQ(s.LastText(), "A correção só é possível para um pedido de compras resgatado!");
    // A date that does not read stops the search with the converter's error in the error box.
    c.MaskEdit1->SetText("32/13/2026");
    c.MaskEdit2->SetText("31/03/2026");
    testing::Click(c.BitBtn1);
    ASSERT_FALSE(s.Log().empty());
    EXPECT_EQ(s.Log().back().flags & MB_ICONSTOP, MB_ICONSTOP) << s.LastText();
    EXPECT_NE(s.LastText().find("32/13/2026"), std::string::npos) << s.LastText();
    EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
    c.MaskEdit1->SetText("01/03/2026");
    testing::Click(c.BitBtn1);
    EXPECT_EQ(c.Label4->Caption(), "CASA DO PARAFUSO LTDA - CASA");
    EXPECT_EQ(c.Label8->Caption(), "Qtde Total Requerido: 15,000000");
    EXPECT_EQ(c.Label7->Caption(), "Qtde Total Recebida: 10,000000");
    EXPECT_EQ(c.Label1->Caption(), "Valor Total: R$ 25,00");
    EXPECT_EQ(c.PanelStatusBar->Caption(),
              "   F2 = Correção   |   F7 = Limpar Formulário   |   N° Pedido: 57 - N° NF: 123 - Dt Compra: 01/03/2026");
    EXPECT_EQ(c.DBGrid1->Table()->item(1, 0)->textAlignment(), Qt::AlignCenter);
    // Received lines in green, open ones in blue; the selection filled with its line's colour.
    const QColor verde = ToQColor(core::AjustaCorTemaPastel(clGreen)), azul = ToQColor(core::AjustaCorTemaPastel(clBlue));
    EXPECT_EQ(c.DBGrid1->Table()->item(1, 1)->foreground().color(), verde);
    EXPECT_EQ(c.DBGrid1->Table()->item(2, 1)->foreground().color(), azul);
    EXPECT_EQ(c.DBGrid1->Table()->palette().color(QPalette::Highlight), verde);
    EXPECT_TRUE(testing::Grab(&c, Tela("PedidoCompraConsUltCompraForm1")));
    c.DBGrid1->SetRow(2);
    testing::Key(&c, VK_F2);
    EXPECT_EQ(s.LastText(), "A correção só é possível para um pedido de compras resgatado!");
    c.DBGrid1->SetRow(1);
    s.Modal<TPedidoComprasCorrecaoForm1>([&s](TPedidoComprasCorrecaoForm1& k) {
      EXPECT_EQ(k.Edit1->Text(), "123");
      k.Edit1->Clear();
      testing::Click(k.SpeedButton1);
      EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
      testing::Type(k.Edit1, "nf 456");
      EXPECT_TRUE(testing::Grab(&k, Tela("PedidoComprasCorrecaoForm1")));
      testing::Click(k.SpeedButton1);
    });
    testing::Key(&c, VK_F2);
    EXPECT_EQ(c.DBGrid1->Row(), 1);
    EXPECT_EQ(c.PanelStatusBar->Caption(), "   F2 = Correção   |   F7 = Limpar Formulário   |   N° Pedido: 57 - N° NF: nf 456");
    EXPECT_EQ(text::Trim(Le("SELECT NumNFFornecedor FROM PedCompra WHERE NumPedido = 57")->Fields(0)->AsString()),
              "nf 456");
    // A number typed with the reversal: written first, then cleared by it.
    // The reversal lets the window repaint as it goes: a call posted before
    // "Corrigir" runs while it works, the order already open again.
    s.Modal<TPedidoComprasCorrecaoForm1>([](TPedidoComprasCorrecaoForm1& k) {
      testing::Type(k.Edit1, "789");
      testing::Click(k.RadioButton1);
      struct Vista {
        bool clicando = false;
        std::string tipo = "(não chamado)";
      };
      auto vista = std::make_shared<Vista>();
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [vista] {
            vista->tipo = vista->clicando
                              ? text::Trim(Le("SELECT Tipo FROM PedCompra WHERE NumPedido = 57")->Fields(0)->AsString())
                              : "(depois do clique)";
          },
          Qt::QueuedConnection);
      vista->clicando = true;
      testing::Click(k.SpeedButton1);
      vista->clicando = false;
      EXPECT_EQ(vista->tipo, "P");
    });
    testing::Key(&c, VK_F2);
    // The grid shows the reopened line; the totals stay those of the search.
    EXPECT_EQ(c.DBGrid1->Cells(3, 1), "0,0000");
    EXPECT_EQ(c.DBGrid1->Table()->item(1, 1)->foreground().color(), azul);
    EXPECT_EQ(c.Label7->Caption(), "Qtde Total Recebida: 10,000000");
    EXPECT_EQ(c.PanelStatusBar->Caption(), "   F2 = Correção   |   F7 = Limpar Formulário   |   N° Pedido: 57 - N° NF: ");
    c.SetModalResult(mrOk);
  });
  testing::Key(f, VK_F6);
  EXPECT_EQ(text::Trim(Le("SELECT NumNFFornecedor FROM PedCompra WHERE NumPedido = 57")->Fields(0)->AsString()), "");
  EXPECT_EQ(text::Trim(Le("SELECT Tipo FROM PedCompra WHERE NumPedido = 57")->Fields(0)->AsString()), "P");
  EXPECT_EQ(text::Trim(Le("SELECT Aberto FROM PedCompraProd WHERE NumPedido = 57")->Fields(0)->AsString()), "S");
  s.ExpectAllUsed();
}

TEST_F(EntryForm, F6ListsTheReceivedProductsOfEachSupplier) {
  ScriptedDialogs s;
  Executa("INSERT INTO CadFornecedores (CodFornecedor, Nome) VALUES (8, 'FERRAGENS BRASIL')");
  Executa("INSERT INTO CadFornecedores (CodFornecedor, Nome) VALUES (9, 'SEM RESGATE')");
  Executa("UPDATE Customizacao SET QtdeCasasDecQTDE_PDComp = 3, QtdeCasasDecVLUNIT_PDComp = 2, QtdeCasasDecVLTOT_PDComp = 2");
  if (Conta("Customizacao") == 0)
    Executa("INSERT INTO Customizacao (QtdeCasasDecQTDE_PDComp, QtdeCasasDecVLUNIT_PDComp, QtdeCasasDecVLTOT_PDComp) "
            "VALUES (3, 2, 2)");
  struct {
    int numero, fornecedor;
    const char *tipo, *emissao;
  } pedidos[] = {{10, 7, "R", "2026-03-02"}, {11, 8, "R", "2026-03-03"}, {12, 7, "R", "2026-05-01"},
                 {13, 9, "P", "2026-03-04"}};
  for (const auto& p : pedidos) {
    Executa("INSERT INTO PedCompra (CodEmpresa, NumPedido, CodFornecedor, Tipo, Emissao) VALUES (1, " +
            std::to_string(p.numero) + ", " + std::to_string(p.fornecedor) + ", '" + p.tipo + "', '" + p.emissao + "')");
    Executa("INSERT INTO PedCompraProd (CodEmpresa, NumPedido, CodFornecedor, CodGrupo, CodProduto, QtdeRecebida, "
            "ValorUnit, ValorICMS, ValorIPI, ValorTotal) VALUES (1, " + std::to_string(p.numero) + ", " +
            std::to_string(p.fornecedor) + ", 'FER', 'P1', 1.5, 10, 1.8, 0, 15)");
  }
  // The same code in another group of order 10: the order still gives one line.
  Executa("INSERT INTO PedCompraProd (CodEmpresa, NumPedido, CodFornecedor, CodGrupo, CodProduto, QtdeRecebida, "
          "ValorUnit, ValorICMS, ValorIPI, ValorTotal) VALUES (1, 10, 7, 'TIN', 'P1', 2.5, 10, 0, 0, 25)");
  // The company as the program loads it at the start: its registry row.
  if (Conta("CadEmpresas WHERE CodEmpresa = 1") == 0)
    Executa("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial, Padrao) VALUES (1, 'METALURGICA MODELO LTDA', 'S')");
  else
    Executa("UPDATE CadEmpresas SET RazaoSocial = 'METALURGICA MODELO LTDA', Padrao = 'S' WHERE CodEmpresa = 1");
  CarregaDadosEmpresa("CodEmpresa", quinvo::test_clock::DiaDosTestes());
  TPedCompras1Form1* f = Abre();
  // A document open for supplier 7 when the list is asked for.
  EscolheFornecedor(s, 7);
  testing::Key(f, VK_F2);
  ASSERT_TRUE(MD->ZQuery1->Active());
  AbreConjuntosDaLista();
  PedeListaResgatados(s);
  s.Input("Código do Produto").Return("p1");
  std::string texto;
  report::TRDprint& motor = *CriaMD_Comum(nullptr)->RDprint2;  // the shared engine the list opens on
  motor.Saida = [&](const report::TRDprint& rd) {
    const std::string arquivo = TestOutput() + "/purchase/ImprimirProdutosResgatadosFornecedor.txt";
    std::filesystem::create_directories(std::filesystem::path(arquivo).parent_path());
    rd.gerarTXT(arquivo);
    texto = rd.TextoPlano();
  };
  testing::Key(f, VK_F6);
  // The list closes the supplier query, the scratch query and the supplier
  // table; the open document still adds its lines for its supplier.
  EXPECT_FALSE(MD->ZQuery1->Active());
  EXPECT_FALSE(MD->ZQuery2->Active());
  EXPECT_FALSE(MD_Tb_Cad->ZTbCadFornecedores->Active());
  Livre(f, "arruela", "1", "", "10");
  EXPECT_TRUE(testing::Click(f->BitBtnLancarLivre));
  ASSERT_EQ(f->Linhas().size(), 1u);
  EXPECT_EQ(f->Linhas()[0].CodFornecedor, 7);
  s.Question("Confirma o cancelamento da operação?");
  testing::Click(f->BitBtnCancelar);
  s.ExpectAllUsed();
  delete MD_Comum;
  EXPECT_NE(texto.find("Empresa: METALURGICA MODELO LTDA"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Codigo do Produto P1"), std::string::npos) << texto;
  EXPECT_NE(texto.find("CASA DO PARAFUSO LTDA"), std::string::npos);
  EXPECT_NE(texto.find("FERRAGENS BRASIL"), std::string::npos);
  EXPECT_EQ(texto.find("SEM RESGATE"), std::string::npos);
  EXPECT_NE(texto.find("|      10| 02/03/26|"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("01/05/26"), std::string::npos);  // outside the period
  EXPECT_NE(texto.find("1,500|"), std::string::npos);
  EXPECT_NE(texto.find("Totalizacao"), std::string::npos);
  EXPECT_EQ(texto.find("2,500"), std::string::npos) << texto;
  // The rule under a block's totals, and the next supplier on the line after it.
  std::vector<std::string> linhas;
  for (size_t de = 0, ate; de <= texto.size(); de = ate + 1) {
    ate = texto.find('\n', de);
    if (ate == std::string::npos) ate = texto.size();
    linhas.push_back(texto.substr(de, ate - de));
  }
  const auto segundo = std::find_if(linhas.begin(), linhas.end(),
                                    [](const std::string& l) { return l.find("FERRAGENS BRASIL") != std::string::npos; });
  ASSERT_NE(segundo, linhas.end());
  ASSERT_GE(segundo - linhas.begin(), 2);
  EXPECT_TRUE((segundo - 1)->starts_with("-----")) << *(segundo - 1);
  // "Totalização" ends at column 59.
  EXPECT_EQ((segundo - 2)->find("Totalizacao"), 59u - 11u) << *(segundo - 2);
}

// A list that fails is aborted and told with its own error, the supplier
// query, the scratch query and the supplier table closed all the same.
TEST_F(EntryForm, F6ReceivedProductsListFailureClosesItsDatasets) {
  ScriptedDialogs s;
  Executa("INSERT INTO PedCompra (CodEmpresa, NumPedido, CodFornecedor, Tipo, Emissao) VALUES (1, 10, 7, 'R', "
          "'2026-03-02')");
  TPedCompras1Form1* f = Abre();
  EscolheFornecedor(s, 7);
  testing::Key(f, VK_F2);
  AbreConjuntosDaLista();
  // The received quantity is out of reach while the list is built.
  Executa("ALTER TABLE PedCompraProd ALTER COLUMN QtdeRecebida TO QtdeRecebidaFora");
  struct Volta {
    ~Volta() { Executa("ALTER TABLE PedCompraProd ALTER COLUMN QtdeRecebidaFora TO QtdeRecebida"); }
  } volta;
  PedeListaResgatados(s);
  s.Input("Código do Produto").Return("P1");
  testing::Key(f, VK_F6);
  ASSERT_FALSE(s.Texts("error").empty());
  EXPECT_TRUE(s.Texts("error").back().starts_with("Não foi possível gerar o relatório!\r\n\r\n"))
      << s.Texts("error").back();
  EXPECT_FALSE(MD->ZQuery1->Active());
  EXPECT_FALSE(MD->ZQuery2->Active());
  EXPECT_FALSE(MD_Tb_Cad->ZTbCadFornecedores->Active());
  s.ExpectAllUsed();
  delete MD_Comum;
}

TEST_F(EntryForm, CustomizationOpensOnTheStoredSettings) {
  ScriptedDialogs s;
  if (Conta("Customizacao") == 0) Executa("INSERT INTO Customizacao (UtilCodProdFornecImpPed) VALUES ('Não')");
  Executa("UPDATE Customizacao SET UtilCodProdFornecImpPed = 'Não'");
  TPedCompras1Form1* f = Abre();
  s.Modal<TPedComprasCustomizacaoForm1>([](TPedComprasCustomizacaoForm1& d) {
    EXPECT_EQ(d.ComboBox1->Text(), "Não");
    EXPECT_TRUE(testing::Grab(&d, Tela("PedComprasCustomizacaoForm1")));
    d.Close();
  });
  EXPECT_TRUE(testing::Click(f->Customizacoes1));

  // Decimals 0 and 2 and an emptied field, which counts as none: the item
  // grid shows them after the next reset.
  s.Modal<TPedComprasCustomizacaoForm1>([](TPedComprasCustomizacaoForm1& d) {
    d.Edit1->SetText("0");
    d.Edit2->SetText("2");
    d.Edit3->Clear();
    testing::Click(d.BitBtn1);
  });
  EXPECT_TRUE(testing::Click(f->Customizacoes1));
  auto c = Le("SELECT QtdeCasasDecQTDE_PDComp, QtdeCasasDecVLUNIT_PDComp, QtdeCasasDecVLTOT_PDComp FROM Customizacao");
  EXPECT_EQ(c->Fields(0)->AsInteger(), 0);
  EXPECT_EQ(c->Fields(1)->AsInteger(), 2);
  EXPECT_TRUE(c->Fields(2)->IsNull());
  EscolheFornecedor(s, 7);
  testing::Key(f, VK_F2);
  Livre(f, "arruela", "3", "", "1,6");
  EXPECT_TRUE(testing::Click(f->BitBtnLancarLivre));
  db::Dataset* t = f->DBGrid2->DataSource()->DataSet();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->FieldByName("Quantidade")->DisplayText(), "3");
  EXPECT_EQ(t->FieldByName("ValorUnit")->DisplayText(), "1,60");
  EXPECT_EQ(t->FieldByName("ValorTotal")->DisplayText(), "5");  // 4,8 without decimals
  Executa("UPDATE Customizacao SET QtdeCasasDecQTDE_PDComp = 4, QtdeCasasDecVLUNIT_PDComp = 4, "
          "QtdeCasasDecVLTOT_PDComp = 4");
  // New decimals wait for the next reset: adding, recalculating and
  // deleting keep those the document started with.
  Livre(f, "porca", "2", "", "1");
  EXPECT_TRUE(testing::Click(f->BitBtnLancarLivre));
  EXPECT_TRUE(testing::Click(f->BitBtnRecalcular));
  s.Question("Confirma a exclusão do Produto?");
  EXPECT_TRUE(testing::Click(f->BitBtnExcluir));
  t = f->DBGrid2->DataSource()->DataSet();
  ASSERT_EQ(f->Linhas().size(), 1u);
  EXPECT_EQ(t->FieldByName("Quantidade")->DisplayFormat, "0");
  EXPECT_EQ(t->FieldByName("ValorUnit")->DisplayFormat, "0.00");
  EXPECT_EQ(t->FieldByName("ValorTotal")->DisplayFormat, "0");
  s.Question("Confirma o cancelamento da operação?");
  testing::Click(f->BitBtnCancelar);
  EscolheFornecedor(s, 7);
  testing::Key(f, VK_F2);
  Livre(f, "arruela", "3", "", "1,6");
  EXPECT_TRUE(testing::Click(f->BitBtnLancarLivre));
  t = f->DBGrid2->DataSource()->DataSet();
  EXPECT_EQ(t->FieldByName("Quantidade")->DisplayText(), "3,0000");
  EXPECT_EQ(t->FieldByName("ValorTotal")->DisplayText(), "4,8000");
  s.Question("Confirma o cancelamento da operação?");
  testing::Click(f->BitBtnCancelar);
  s.ExpectAllUsed();
}

// Closing the form closes the five scratch queries of the data module and
// clears their statements, and closes the group table it opened.
TEST_F(EntryForm, ClosingTheFormClosesAndClearsTheScratchQueries) {
  TPedCompras1Form1* f = Abre();
  ASSERT_TRUE(MD_Tb_Cad->ZTbCadGrupos->Active());
  for (db::Query* q : {MD->ZQuery1, MD->ZQuery2, MD->ZQuery3, MD->ZQuery4, MD->ZQuery5}) {
    q->Close();
    q->SQL = "SELECT CodFornecedor FROM CadFornecedores";
    q->Open();
  }
  f->Close();
  for (db::Query* q : {MD->ZQuery1, MD->ZQuery2, MD->ZQuery3, MD->ZQuery4, MD->ZQuery5}) {
    EXPECT_FALSE(q->Active()) << q->Name();
    EXPECT_TRUE(text::Trim(q->SQL.Text()).empty()) << q->Name();
  }
  EXPECT_FALSE(MD_Tb_Cad->ZTbCadGrupos->Active());
}

TEST_F(EntryForm, AFailedReadOfTheDecimalsSettingReachesTheErrorBox) {
  ScriptedDialogs s;
  TPedCompras1Form1* f = Abre();
  EscolheFornecedor(s, 7);
  testing::Key(f, VK_F2);
  // The setting's column is out of reach while the order starts over.
  Executa("ALTER TABLE Customizacao ALTER COLUMN QtdeCasasDecVLTOT_PDComp TO CasasTotalFora");
  struct Volta {
    ~Volta() { Executa("ALTER TABLE Customizacao ALTER COLUMN CasasTotalFora TO QtdeCasasDecVLTOT_PDComp"); }
  } volta;
  s.Question("Confirma o cancelamento da operação?");
  testing::Click(f->BitBtnCancelar);
  ASSERT_FALSE(s.Texts("error").empty());
  EXPECT_NE(text::UpperAscii(s.Texts("error").back()).find("QTDECASASDECVLTOT_PDCOMP"), std::string::npos)
      << s.Texts("error").back();
  s.ExpectAllUsed();
}

TEST_F(EntryForm, TheFormOpensCentredAcrossAnd20PixelsAboveTheMiddle) {
  TPedCompras1Form1* f = Abre();
  EXPECT_EQ(f->Left(), Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - f->Width()) / 2);
  EXPECT_EQ(f->Top(), Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - f->Height()) / 2 - 20);
}

// Leaving "Quantidade" with the per-item discounts ticked and quantity and
// IPI rate filled opens the dialog; its total is taken on the registry's
// purchase price, also for a group without products (price 0).
TEST_F(EntryForm, ItemDiscountsOnTheProductPageTakeThePurchasePrice) {
  Executa("DELETE FROM CadGrupos");
  Executa("DELETE FROM CadProdutos");
  Executa("DELETE FROM CadProdutosFiscalCompras");
  for (const char* g : {"FERRAGENS", "VAZIO"}) Executa(std::string("INSERT INTO CadGrupos (CodGrupo) VALUES ('") + g + "')");
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, Unidade, PrecoCompra) VALUES ('FERRAGENS', 'F1', "
          "'PREGO', 'UN', 100)");
  Executa("INSERT INTO CadProdutosFiscalCompras (IdProduto, AliquotaIPICompra, AliquotaICMSCompra) SELECT IdProduto, 5, "
          "12 FROM CadProdutos WHERE CodProduto = 'F1'");
  ScriptedDialogs s;
  TPedCompras1Form1* f = Abre();
  EscolheFornecedor(s, 7);
  testing::Key(f, VK_F2);
  ASSERT_TRUE(testing::Tick(f->CheckBoxDescItem));
  const auto dialogo = [&s](const char* desconto, const char* ipi, const char* outros) {
    s.Modal<TPedidoComprasDescDespForm1>([=](TPedidoComprasDescDespForm1& d) {
      d.Edit1->SetText(desconto);
      d.Edit2->SetText(ipi);
      d.Edit3->SetText(outros);
      testing::Click(d.BitBtn1);
    });
  };
  ASSERT_TRUE(testing::Pick(f->ComboBoxGrupo, "FERRAGENS"));
  ASSERT_EQ(f->EditIPI->Text(), "5");
  // 10 % off 100 is 90, plus 5 % IPI 94,5, plus 10 % others 103,95; two of them.
  dialogo("10", "5", "10");
  testing::Type(f->EditQtde, "2");
  testing::FocusTo(f->EditUnit);
  EXPECT_EQ(f->EditTotal->Text(), "207,900");
  // Without the IPI rate the dialog does not come.
  f->EditIPI->Clear();
  testing::FocusTo(f->EditQtde);
  testing::FocusTo(f->EditUnit);
  EXPECT_EQ(f->EditTotal->Text(), "207,900");
  ASSERT_TRUE(testing::Pick(f->ComboBoxGrupo, "VAZIO"));
  ASSERT_TRUE(f->ZQyProdutos->IsEmpty());
  dialogo("0", "0", "0");
  f->EditQtde->Clear();
  testing::Type(f->EditQtde, "3");
  testing::Type(f->EditIPI, "5");
  testing::FocusTo(f->EditQtde);
  testing::FocusTo(f->EditUnit);
  EXPECT_EQ(f->EditTotal->Text(), "0,000");
  s.ExpectAllUsed();
}

TEST_F(EntryForm, ItemDiscountsDialogOpensOnAFreeLineWithZeros) {
  ScriptedDialogs s;
  TPedCompras1Form1* f = Abre();
  EscolheFornecedor(s, 7);
  testing::Key(f, VK_F2);
  ASSERT_TRUE(testing::Tick(f->CheckBoxDescItem));
  s.Modal<TPedidoComprasDescDespForm1>([](TPedidoComprasDescDespForm1& d) {
    EXPECT_EQ(d.Edit1->Text(), "0");
    EXPECT_TRUE(testing::Grab(&d, Tela("PedidoComprasDescDespForm1")));
    testing::Click(d.BitBtn1);
  });
  Livre(f, "arruela", "2", "", "10");
  // On the product page the total waits for the quantity, but empty
  // quantity and unit value still show "0".
  f->PageControl1->SetActivePage(f->TabSheet1);
  f->EditQtde->Clear();
  f->EditUnit->Clear();
  testing::FocusTo(f->EditUnit);
  testing::FocusTo(f->EditCodProduto);
  EXPECT_EQ(f->EditQtde->Text(), "0");
  EXPECT_EQ(f->EditUnit->Text(), "0");
  EXPECT_TRUE(f->EditTotal->Text().empty());
  s.ExpectAllUsed();
}

TEST(PurchaseDialogs, GlobalDiscountInPercentOrInReais) {
  ScriptedDialogs s;
  TPedidoComprasDescForm1 d(nullptr);
  d.Show();
  d.Edit1->SetText("200");
  testing::Type(d.Edit3, "\b10");
  EXPECT_EQ(d.Edit4->Text(), "180,0000");
  EXPECT_TRUE(d.Edit2->Text().empty());
  EXPECT_DOUBLE_EQ(d.Percentual(), 10);
  testing::Type(d.Edit2, "\b15");
  EXPECT_EQ(d.Edit4->Text(), "185,0000");
  EXPECT_TRUE(d.Edit3->Text().empty());
  // The amount in R$ reaches the lines as its share of the total.
  EXPECT_DOUBLE_EQ(d.Percentual(), 7.5);
  EXPECT_TRUE(testing::Grab(&d, Tela("PedidoComprasDescForm1")));
  d.Edit2->Clear();
  d.Edit3->Clear();
  testing::Click(d.BitBtn1);
  EXPECT_EQ(s.LastText(), "É necessário preencher um valor para o desconto!");
  EXPECT_EQ(d.Edit2->Text(), "0");
  EXPECT_TRUE(d.Visible());
}

TEST(PurchaseDialogs, StOfAGroupWithItsIva) {
  ScriptedDialogs s;
  TotalItensPedido = 1000;
  TotalIPIPedido = 0;
  TPedidoCompraDetalhesForm1 d(nullptr);
  LinhaPedido l;
  l.ValorTotal = 1000;
  l.AliquotaICMS = 12;
  d.linhas = {l};
  d.Show();
  testing::Tick(d.CheckBox2);
  EXPECT_EQ(d.StringGrid1->Cells(0, 1), "12");
  EXPECT_EQ(d.StringGrid1->Cells(1, 1), "18");
  d.StringGrid1->OnSetEditText(d.StringGrid1, 2, 1, "40");
  testing::Click(d.BitBtn1);
  EXPECT_EQ(d.Edit11->Text(), "1400,00");
  EXPECT_EQ(d.Edit12->Text(), "132,00");
  EXPECT_EQ(d.Edit13->Text(), "1132,00");
  const DetalhesPedido det = d.Detalhes();
  EXPECT_TRUE(det.AplicarST);
  EXPECT_DOUBLE_EQ(det.ValorICMSST, 132);
  EXPECT_DOUBLE_EQ(det.ValorTotalComST, 1132);
  // A changed purchase rate counts (ICMS 70), and the stored base and value
  // are the boxes' texts, not the unrounded figures behind them.
  d.StringGrid1->OnSetEditText(d.StringGrid1, 0, 1, "7");
  d.StringGrid1->OnSetEditText(d.StringGrid1, 2, 1, "33,3333");
  testing::Click(d.BitBtn1);
  EXPECT_EQ(d.Edit11->Text(), "1333,33");
  EXPECT_EQ(d.Edit12->Text(), "170,00");
  EXPECT_DOUBLE_EQ(d.Detalhes().BCICMSST, 1333.33);
  EXPECT_DOUBLE_EQ(d.Detalhes().ValorICMSST, 170);
  // Unticked: the ST is gone.
  testing::Tick(d.CheckBox2, false);
  EXPECT_TRUE(d.Edit12->Text().empty());
  EXPECT_FALSE(d.Detalhes().AplicarST);
  // "X" closes with the result 0.
  testing::Click(d.PanelClose);
  EXPECT_EQ(ResultadoDialogo, 0);
}

TEST(PurchaseDialogs, FreightFieldWarnsOfLettersAndFallsBackToZero) {
  ScriptedDialogs s;
  TotalItensPedido = 100;
  TotalIPIPedido = 0;
  TPedidoCompraDetalhesForm1 d(nullptr);
  d.Show();
  // The freight boxes and their labels open only once the box is ticked.
  auto abertos = [&d] {
    std::vector<bool> v;
    for (const char* n : {"Edit9", "LabelEdit9", "Edit10", "LabelEdit10"}) v.push_back(d.Find<ui::TControl>(n)->Enabled());
    return v;
  };
  EXPECT_EQ(abertos(), std::vector<bool>(4, false));
  testing::Tick(d.CheckBox1);
  EXPECT_EQ(abertos(), std::vector<bool>(4, true));
  testing::Type(d.Edit9, "12.5");
  EXPECT_EQ(d.Edit9->Text(), "12,5");
  EXPECT_EQ(d.Edit10->Text(), "112,50");
  EXPECT_FALSE(s.Shown("Não digite LETRAS e/ou ESPAÇOS nesse campo!"));
  // A letter is warned about and still typed; the freight then counts as 0.
  testing::Type(d.Edit9, "x");
  EXPECT_TRUE(s.Shown("Não digite LETRAS e/ou ESPAÇOS nesse campo!"));
  EXPECT_EQ(d.Edit9->Text(), "12,5x");
  EXPECT_EQ(d.Edit10->Text(), "100,00");
  // Emptied: "0,00" is put back.
  d.Edit9->SetFocus();
  d.Edit9->SetText("");
  EXPECT_EQ(d.Edit9->Text(), "0,00");
  // Unticked: closed again, the freight gone from the total.
  testing::Tick(d.CheckBox1, false);
  EXPECT_EQ(abertos(), std::vector<bool>(4, false));
  EXPECT_EQ(d.Edit9->Text(), "");
  EXPECT_EQ(d.Edit10->Text(), "100,00");
  // A stored order's freight is shown with its box ticked by the program:
  // the boxes stay closed and keep the stored values.
  DetalhesPedido guardado;
  guardado.Tipo = 'P';
  guardado.SomarFrete = true;
  guardado.ValorFrete = 25.5;
  d.Preenche(guardado, true);
  EXPECT_TRUE(d.CheckBox1->Checked());
  EXPECT_EQ(abertos(), std::vector<bool>(4, false));
  EXPECT_EQ(d.Edit9->Text(), "25,50");
  EXPECT_EQ(d.Edit10->Text(), "125,50");
  testing::Click(d.PanelClose);
}

TEST(PurchaseDialogs, StPercentOfTheItemsReachesTheDetails) {
  ScriptedDialogs s;
  TotalItensPedido = 1000;
  TotalIPIPedido = 0;
  TPedidoCompraDetalhesForm1 d(nullptr);
  d.Show();
  s.Modal<TPedidoCompraSTForm1>([](TPedidoCompraSTForm1& st) {
    testing::Type(st.Edit1, "0");
    testing::Type(st.Edit2, "10");
    EXPECT_TRUE(testing::Grab(&st, Tela("PedidoCompraSTForm1")));
    testing::Click(st.BitBtn1);
  });
  ASSERT_TRUE(testing::Tick(d.CheckBox3));
  EXPECT_EQ(d.Edit12->Text(), "100,00");
  // A "Valor IPI" changed to text after the ST rate was typed fails in the
  // converter when the details read it: the error box, no ST shown.
  ASSERT_TRUE(testing::Tick(d.CheckBox3, false));
  s.Modal<TPedidoCompraSTForm1>([](TPedidoCompraSTForm1& st) {
    testing::Type(st.Edit1, "0");
    testing::Type(st.Edit2, "10");
    EXPECT_EQ(st.Edit3->Text(), "100");
    st.Edit1->SetText("1x");
    testing::Click(st.BitBtn1);
  });
  testing::Tick(d.CheckBox3);  // the handler stops with the error
  EXPECT_NE(s.LastText().find("\"1x\""), std::string::npos) << s.LastText();
  EXPECT_EQ(s.Log().back().flags & MB_ICONSTOP, MB_ICONSTOP);
  EXPECT_TRUE(d.Edit12->Text().empty());
  s.ExpectAllUsed();
  testing::CloseForm(&d);
}

TEST(PurchaseDialogs, OpenOrdersOfASupplierListedByNumberAndDate) {
  TPedComprasResgatePDForm1 pd(nullptr);
  pd.Label1->SetCaption("CASA");
  pd.Carrega({{12, Date{2026, 3, 2}}, {15, Date{2026, 3, 9}}});
  pd.Show();
  EXPECT_EQ(pd.DBGrid1->Cells(0, 2), "15");
  EXPECT_EQ(pd.DBGrid1->Cells(1, 2), "09/03/2026");
  EXPECT_TRUE(testing::Grab(&pd, Tela("PedComprasResgatePDForm1")));
  testing::CloseForm(&pd);
}

}  // namespace
}  // namespace quinvo::purchases
