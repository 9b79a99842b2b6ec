#include "sales/entry/forms/vendas_juntar_form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <QTableView>

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/data/testing/md_test_database.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/report/preview.h"
#include "platform/report/text_grid.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/common/sql_rows.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/entry/data/sale_merge.h"
#include "sales/entry/data/stock_return.h"
#include "sales/entry/forms/vendas_vencimentos_form.h"
#include "sales/entry/testing/entry_fixture.h"

namespace quinvo::sales::entry {
namespace {

using ui::testing::Click;
using vendas::VendaAtual;

class Juntar : public testing::VendasTrabalhoTest {
 protected:
  void SetUp() override {
    VendasTrabalhoTest::SetUp();
    VendaAtual = {};
    Empresa("");
    vendas::TextoCustomizacao.clear();
    Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (7, 'LOJA SUL')");
    AbreCliente();
    sqlite_->TbVendasItensVLCupom->Open();
    vendas::Slots().LerTelaVenda = [this] { return tela_; };
    tela_.Cliente.LancamentoNotaFiscal = true;
  }
  void TearDown() override {
    vendas::Slots().LerTelaVenda = nullptr;
    sqlite_->TbVendasItensVLCupom->Close();
    MD->ZQyCadClientes->Close();
    MD->ZQyCadProdutos->Close();
    CodEmpresaAtual = 0;
    vendas::TextoCustomizacao.clear();
    VendasTrabalhoTest::TearDown();
  }
  void AbreCliente() {
    db::Query& c = *MD->ZQyCadClientes;
    c.Close();
    c.SQL.Clear();
    c.SQL.Add("SELECT * FROM CadClientes WHERE CodCliente = 7");
    c.Open();
  }
  void Venda(int numero, const char* situacao, const char* emissao = "2024-02-01", int cliente = 7, int empresa = 1) {
    Exec("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, NumeroCli, CodEmpresa, Nome, DataEmissao, Situacao) VALUES (" +
         std::to_string(numero) + ", " + std::to_string(numero + 100) + ", " + std::to_string(cliente) + ", " +
         std::to_string(empresa) + ", 'LOJA SUL', '" + emissao + "', '" + situacao + "')");
  }
  void ItemVenda(int numero, int lanc, const char* produto, double qtde, const char* cst = "000") {
    Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, Emissao, CodGrupo, CodProduto, Descricao, SitTributaria, "
         "ClasFiscal, Unidade, Quantidade, ValorUnitItem, ValorTotalItem, CFOP, AliquotaICMS, ValorICMS) VALUES (" +
         std::to_string(numero) + ", " + std::to_string(lanc) + ", '2024-02-01', 'G', '" + produto + "', 'ITEM " +
         produto + "', '" + cst + "', '73181500', 'UN', " + std::to_string(qtde) + ", 10, " +
         std::to_string(qtde * 10) + ", '5.102', 18, 1.8)");
  }
  void Produto(const char* p, double estoque, bool controlado) {
    Exec(std::string("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('G', '") + p + "', " +
         std::to_string(estoque) + ")");
    if (controlado)
      Exec(std::string("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('G', '") + p + "', 'S')");
  }
  double Estoque(const char* p) {
    auto r = registries::sql::First(Conn(), std::string("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = '") + p + "'");
    return (*r)[0].ToDouble();
  }
  std::vector<vendas::ItemVendaTMP> Itens() { return vendas::LerItensTMP(*MD_SQLite->FDConnection1); }
  std::unique_ptr<TVendasJuntarForm1> Dialogo() {
    auto d = std::make_unique<TVendasJuntarForm1>(nullptr);
    d->Show();
    return d;
  }
  // Chooses the stored sale and its lines (0-based rows, in this order).
  void Escolhe(TVendasJuntarForm1& d, int venda, std::initializer_list<int> linhas) {
    ASSERT_TRUE(d.ZQuery1->Locate("NumeroVenda", db::Value(venda)));
    bool primeiro = true;
    for (int l : linhas) {
      d.DBGrid2->UserClickRow(l, !primeiro);
      primeiro = false;
    }
  }
  ui::testing::ScriptedDialogs dialogs_;
  vendas::TelaVenda tela_;
};

TEST_F(Juntar, ListsTheClientsOpenDocumentsAndFlagsOverdueVouchers) {
  ScopedClock relogio(EncodeDateTime(2024, 2, 15));
  Venda(10, "PD");
  Venda(11, "OS");
  Venda(12, "VL", "2024-02-05");  // 10 days ago
  Venda(13, "VL", "2024-02-12");  // 3 days ago
  Venda(14, "PD", "2024-02-01", 8);     // another client
  Venda(15, "PD", "2024-02-01", 7, 2);  // another company
  Venda(16, "NF");
  Venda(17, "PD");  // the sale being edited
  VendaAtual.NumeroVendaEmAberto = 17;
  Exec("INSERT INTO CadClientesVale (CodCliente, FaturarVale) VALUES (7, 'A CADA 7 DIAS')");
  auto d = Dialogo();
  db::Query& q = *d->ZQuery1;
  std::vector<int> numeros;
  for (q.First(); !q.Eof(); q.Next()) numeros.push_back(static_cast<int>(q.FieldByName("NumeroVenda")->AsInteger()));
  EXPECT_EQ(numeros, (std::vector<int>{10, 11, 12, 13}));
  EXPECT_EQ(d->DBGrid1->Columns()[0]->FieldName, "NUMEROPEDOS");
  q.Locate("NumeroVenda", db::Value(12));
  EXPECT_EQ(d->Label1->Caption(), "Vale vencido à 3 dias");
  q.Locate("NumeroVenda", db::Value(13));
  EXPECT_EQ(d->Label1->Caption(), "");
  Tela(d.get(), "VendasJuntarForm1");
}

// The colour of a voucher row by the client's billing: olive for any day
// (or none given), red for a periodic billing overdue, the background for a
// periodic one not yet due and for a value the billings do not have.
TEST_F(Juntar, VoucherRowsTakeTheColourOfTheClientsBilling) {
  ScopedClock relogio(EncodeDateTime(2024, 2, 15));
  Venda(11, "OS");  // the current row, drawn as selected
  Venda(12, "VL", "2024-02-05");  // 10 days ago
  Venda(13, "VL", "2024-02-12");  // 3 days ago
  Exec("INSERT INTO CadClientesVale (CodCliente, FaturarVale) VALUES (7, '')");
  const ui::TColor fundo = core::AjustaCorTemaPastel(ui::RGB(238, 248, 249));
  const ui::TColor oliva = core::AjustaCorTemaPastel(ui::RGB(128, 128, 0));
  const ui::TColor vermelho = core::AjustaCorTemaPastel(ui::RGB(255, 0, 0));
  struct Caso {
    const char* faturar;
    ui::TColor vencido, em_dia;
  } casos[] = {
      {"QUALQUER DIA", oliva, oliva},
      {"", oliva, oliva},
      {"A CADA 7 DIAS", vermelho, fundo},
      {"A CADA 30 DIAS", fundo, fundo},
  };
  for (const Caso& c : casos) {
    Exec(std::string("UPDATE CadClientesVale SET FaturarVale = '") + c.faturar + "' WHERE CodCliente = 7");
    auto d = Dialogo();
    std::map<int, ui::TColor> cores;
    const auto desenho = d->DBGrid1->OnDrawColumnCell;
    ASSERT_TRUE(desenho);
    d->DBGrid1->OnDrawColumnCell = [&](TObject* o, const ui::TRect& r, int col, ui::TColumn* k,
                                       ui::TGridDrawState st) {
      desenho(o, r, col, k, st);
      if (!st.count(ui::TGridDrawFlag::gdSelected))
        cores[static_cast<int>(d->DBGrid1->DrawingValue("NumeroVenda").ToInt64())] =
            d->DBGrid1->Canvas()->Brush.Color;
    };
    ui::testing::Drain();
    d->DBGrid1->View()->viewport()->grab();
    EXPECT_EQ(cores[12], c.vencido) << c.faturar;
    EXPECT_EQ(cores[13], c.em_dia) << c.faturar;
  }
}

// The settings of a new installation (no decimals saved): the amounts of
// the upper grid with two decimals, the quantity, unit value and total of
// the items with the two decimals the empty settings give; the items' IPI
// and ICMS have no format of their own.
TEST_F(Juntar, ANewInstallationShowsTheAmountsWithTwoDecimals) {
  MD_Tb->ZTbCustomizacao->Open();
  vendas::CarregarCustomizacao();
  MD_Tb->ZTbCustomizacao->Close();
  Venda(40, "PD");
  Exec("UPDATE Vendas SET TotalICMS = 1.8, TotalIPI = 0.5, TotalProd = 25.9, TotalGeral = 26.4 WHERE NumeroVenda = 40");
  ItemVenda(40, 1, "P1", 2.5);
  Exec("UPDATE VendasItens SET ValorUnitItem = 25.9, ValorTotalItem = 64.75, ValorIPI = 0.5 WHERE NumeroVenda = 40");
  auto d = Dialogo();
  auto linha = [](ui::TDBGrid& g, std::initializer_list<const char*> campos) {
    std::vector<std::string> textos;
    for (const char* campo : campos)
      for (int c = 0; c < g.ColumnCount(); ++c)
        if (SameText(g.VisibleColumn(c)->FieldName, campo)) textos.push_back(g.CellText(0, c));
    return textos;
  };
  EXPECT_EQ(linha(*d->DBGrid1, {"TOTALICMS", "TOTALICMSSB", "TOTALIPI", "TOTALPROD", "TOTALGERAL"}),
            (std::vector<std::string>{"1,80", "", "0,50", "25,90", "26,40"}));
  EXPECT_EQ(linha(*d->DBGrid2, {"QUANTIDADE", "VALORUNITITEM", "VALORTOTALITEM", "VALORIPI", "VALORICMS"}),
            (std::vector<std::string>{"2,50", "25,90", "64,75", "0,5", "1,8"}));  // IPI and ICMS as stored
  Tela(d.get(), "VendasJuntarForm1_NovaInstalacao");
}

TEST_F(Juntar, OrderItemsAreCopiedWithTheirDetailRows) {
  Venda(40, "PD");
  ItemVenda(40, 1, "P1", 2, "060");
  ItemVenda(40, 2, "P2", 1);
  Produto("P1", 10, true);
  Produto("P2", 10, true);
  // P1's order already lowered its stock ("B"); P2 has no detail row yet.
  Exec("INSERT INTO VendasItensComp (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, BaixarEstoque, CSTIPI, "
       "PrazoEntrega) VALUES (40, 1, 'G', 'P1', 'B', '50', '5 DIAS')");
  Exec("INSERT INTO VendasItensInfAdProd (NumeroVenda, NumeroLanc, infAdProd, xPed) VALUES (40, 1, 'LOTE 9', 'PC1')");
  Exec("INSERT INTO VendasItensSTRetAntCompra (NumeroVenda, NumeroLanc, ValorCompra, ValorICMSRetAntComp) "
       "VALUES (40, 1, 7.5, 1.25)");
  Exec("INSERT INTO VendasItensIndEscRelev (ID, NumeroVenda, NumeroLanc, CodGrupo, CodProduto, indEscala, cBenef) "
       "VALUES (1, 40, 1, 'G', 'P1', 'S', 'SP123')");
  vendas::AcrescentarItemTMP(*sqlite_->TbVendasItensTMP, vendas::ItemVendaTMP{.NumeroLanc = 1, .CodGrupo = "G",
                                                                              .CodProduto = "X", .Descricao = "X"});
  auto d = Dialogo();
  Escolhe(*d, 40, {1, 0});
  Click(d->SpeedButton1);
  const auto itens = Itens();
  ASSERT_EQ(itens.size(), 3u);
  const auto& p2 = itens[1];
  EXPECT_EQ(p2.NumeroLanc, 2);
  EXPECT_EQ(p2.CodProduto, "P2");
  EXPECT_EQ(p2.NumVendaItem, "40|2|S");
  EXPECT_EQ(p2.BaixarEstoque, "B");  // from the order: its stock was already lowered
  const auto& p1 = itens[2];
  EXPECT_EQ(p1.NumVendaItem, "40|1|S");
  EXPECT_EQ(p1.CodSitTrib, "060");
  EXPECT_EQ(p1.NCM, "73181500");
  EXPECT_EQ(p1.CFOP, "5.102");
  EXPECT_DOUBLE_EQ(p1.Quantidade, 2);
  EXPECT_DOUBLE_EQ(p1.ValorICMSVenda, 1.8);
  EXPECT_EQ(p1.CSTIPI_NFe, "50");
  EXPECT_EQ(p1.PrazoEntrega, "5 DIAS");
  EXPECT_EQ(p1.infAdProd, "LOTE 9");
  EXPECT_EQ(p1.xPed, "PC1");
  EXPECT_DOUBLE_EQ(p1.ValorCompra, 7.5);
  EXPECT_DOUBLE_EQ(p1.ValorICMSRetAntComp, 1.25);
  EXPECT_EQ(p1.cBenef, "SP123");
  EXPECT_EQ(p1.BaixarEstoque, "B");
  EXPECT_DOUBLE_EQ(Estoque("P1"), 10);
  EXPECT_DOUBLE_EQ(Estoque("P2"), 10);
  EXPECT_EQ(Value("SELECT BaixarEstoque FROM VendasItensComp WHERE NumeroVenda = 40 AND NumeroLanc = 2"), "B");
  EXPECT_EQ(VendaAtual.NumeroVendaJuntada, 40);

  // Taking them again: the line under the cursor (the last clicked) is the
  // one checked for a repeat.
  ItemVenda(40, 3, "P3", 1);
  Produto("P3", 10, false);
  auto d2 = Dialogo();
  Escolhe(*d2, 40, {2, 0});
  Click(d2->SpeedButton1);
  EXPECT_EQ(dialogs_.LastText(), "Pedido já lançado!");
  EXPECT_EQ(Itens().size(), 3u);
  d2.reset();
  auto d3 = Dialogo();
  Escolhe(*d3, 40, {0, 2});
  Click(d3->SpeedButton1);
  EXPECT_EQ(Itens().size(), 5u);
}

// The source line's empty number columns come over empty, in the work row
// and in its voucher copy; the filled ones keep their values.
TEST_F(Juntar, EmptySourceColumnsStayEmptyInTheCopy) {
  Venda(40, "PD");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, Emissao, CodGrupo, CodProduto, Descricao, SitTributaria, "
       "Unidade, Quantidade, ValorUnitItem, CFOP) VALUES (40, 1, '2024-02-01', 'G', 'P1', 'ITEM P1', '000', 'UN', 2, "
       "10, '5.102')");
  Produto("P1", 10, false);
  tela_.Itens.GerarVale = true;
  auto d = Dialogo();
  Escolhe(*d, 40, {0});
  Click(d->SpeedButton1);
  ASSERT_EQ(Itens().size(), 1u);
  for (const char* tabela : {"VendasItensTMP", "VendasItensVLCupom"}) {
    SCOPED_TRACE(tabela);
    auto r = registries::sql::First(*MD_SQLite->FDConnection1,
                                    std::string("SELECT Quantidade, ValorUnitItem, ValorTotalItem, AliquotaIPIVenda, "
                                                "AliquotaICMSVenda, AliquotaDescVenda FROM ") +
                                        tabela);
    ASSERT_TRUE(r.has_value());
    EXPECT_DOUBLE_EQ((*r)[0].ToDouble(), 2);
    EXPECT_DOUBLE_EQ((*r)[1].ToDouble(), 10);
    for (std::size_t c = 2; c < r->size(); ++c) EXPECT_TRUE((*r)[c].IsNull()) << c;
  }
  auto t = registries::sql::First(*MD_SQLite->FDConnection1,
                                  "SELECT ValorIPIVenda, ValorICMSVenda, ValorPISVenda FROM VendasItensTMP");
  ASSERT_TRUE(t.has_value());
  for (const db::Value& v : *t) EXPECT_TRUE(v.IsNull());
  // Columns the copy does not take, and those of detail rows the line does
  // not have, stay empty too.
  auto u = registries::sql::First(*MD_SQLite->FDConnection1,
                                  "SELECT QuantidadeTrib, Markup, ValorFreteItem, ValorCompra, ValorII_Imp, Indice_Imp, "
                                  "DataDoc_Imp, PrazoEntrega, infAdProd FROM VendasItensTMP");
  ASSERT_TRUE(u.has_value());
  for (std::size_t c = 0; c < u->size(); ++c) EXPECT_TRUE((*u)[c].IsNull()) << c;
}

// A detail row holding empty columns gives empty work columns; its filled
// ones come over as stored.
TEST_F(Juntar, EmptyColumnsOfTheDetailRowsStayEmpty) {
  Venda(40, "PD");
  ItemVenda(40, 1, "P1", 2, "060");
  Exec("UPDATE VendasItens SET ValorICMSRet = 3 WHERE NumeroVenda = 40");
  Produto("P1", 10, false);
  Exec("INSERT INTO VendasItensSTRetAntCompra (NumeroVenda, NumeroLanc, ValorCompra) VALUES (40, 1, 7.5)");
  Exec("INSERT INTO VendasItensImport (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumDocImp) "
       "VALUES (40, 1, 'G', 'P1', 'DI-1')");
  auto d = Dialogo();
  Escolhe(*d, 40, {0});
  Click(d->SpeedButton1);
  auto r = registries::sql::First(*MD_SQLite->FDConnection1,
                                  "SELECT ValorCompra, NumDoc_Imp, AliquotaICMSCompra, ValorICMSRetAntComp, "
                                  "ValorII_Imp, Indice_Imp, DataDoc_Imp FROM VendasItensTMP");
  ASSERT_TRUE(r.has_value());
  EXPECT_DOUBLE_EQ((*r)[0].ToDouble(), 7.5);
  EXPECT_EQ(registries::sql::Text((*r)[1]), "DI-1");
  // The ST row replaces the line's retained ICMS, here with its empty value.
  for (std::size_t c = 2; c < r->size(); ++c) EXPECT_TRUE((*r)[c].IsNull()) << c;
}

// After items of a stored order are merged in, the installments page takes
// that order's billing type and gives its grid a row per stored invoice.
TEST_F(Juntar, TheInstallmentsPageLoadsTheOrderWhoseItemsWereMerged) {
  Venda(40, "PD");
  ItemVenda(40, 1, "P1", 2);
  Produto("P1", 10, false);
  for (const char* f : {"1, 40, '1A', '2024-03-01', 10", "2, 40, '1B', '2024-04-01', 10"})
    Exec(std::string("INSERT INTO VendasFatura (IDNUMEROVENDA, NumeroVenda, NumeroFat, VencimentoFat, ValorFat) "
                     "VALUES (") + f + ")");
  Exec("INSERT INTO VendasFaturaFormaPagto (NumeroVenda, FormaPagto) VALUES (40, 'CHEQUE')");
  auto pagina = std::make_unique<TVendasVencimentosForm1>(nullptr);
  pagina->Show();
  EXPECT_FALSE(pagina->RadioButton6->Checked());
  EXPECT_EQ(pagina->StringGrid1A->RowCount(), 2);
  pagina->Hide();

  auto d = Dialogo();
  Escolhe(*d, 40, {0});
  Click(d->SpeedButton1);
  d.reset();
  pagina->Show();
  EXPECT_TRUE(pagina->RadioButton6->Checked());
  EXPECT_EQ(pagina->StringGrid1A->RowCount(), 3);
  EXPECT_EQ(pagina->Edit2->Text(), "0");
  pagina->Hide();
  MD_Tb_Cad->ZTbCadBancos->Close();
}

// The item page's merge: after the dialog, a sale merged now or earlier
// makes the dialog's current sale the origin; the vouchers table is closed
// and the lines recomputed once, whatever the dialog did.
TEST_F(Juntar, TheMergeFromTheItemPageKeepsTheOriginOfAnEarlierMerge) {
  Venda(40, "PD");
  ItemVenda(40, 1, "P1", 2);
  Venda(50, "PD");
  ItemVenda(50, 1, "P1", 1);
  Produto("P1", 10, false);
  VendaAtual.NumeroVendaJuntada = 0;
  int recalculos = 0;
  vendas::Slots().RecalcularValoresItem = [&recalculos](TObject*) { ++recalculos; };
  struct Limpa {
    ~Limpa() { vendas::Slots().RecalcularValoresItem = nullptr; }
  } limpa;
  auto fecha = [](TVendasJuntarForm1& d) { Click(d.PanelClose); };
  dialogs_.Modal<TVendasJuntarForm1>(fecha);
  vendas::Slots().JuntarLancamentosVenda(nullptr);
  EXPECT_EQ(VendaAtual.NumeroVendaJuntada, 0);
  EXPECT_EQ(recalculos, 1);
  EXPECT_FALSE(MD_Tb_Cad->ZTbCadClientesVale->Active());

  dialogs_.Modal<TVendasJuntarForm1>([this](TVendasJuntarForm1& d) {
    Escolhe(d, 40, {0});
    Click(d.SpeedButton1);
  });
  vendas::Slots().JuntarLancamentosVenda(nullptr);
  EXPECT_EQ(VendaAtual.NumeroVendaJuntada, 40);
  EXPECT_EQ(recalculos, 2);
  EXPECT_EQ(Itens().size(), 1u);

  // Closed with "X" while standing on another sale: nothing copied, the
  // origin is the sale shown and the lines are recomputed again.
  dialogs_.Modal<TVendasJuntarForm1>([](TVendasJuntarForm1& d) {
    ASSERT_TRUE(d.ZQuery1->Locate("NumeroVenda", db::Value(50)));
    Click(d.PanelClose);
  });
  vendas::Slots().JuntarLancamentosVenda(nullptr);
  dialogs_.ExpectAllUsed();
  EXPECT_EQ(VendaAtual.NumeroVendaJuntada, 50);
  EXPECT_EQ(recalculos, 3);
  EXPECT_FALSE(MD_Tb_Cad->ZTbCadClientesVale->Active());
  EXPECT_EQ(Itens().size(), 1u);
}

TEST_F(Juntar, QuoteItemsLowerStockAndShortOnesAreReported) {
  Exec("UPDATE CadClientes SET Nome = 'LOJA SUL' WHERE CodCliente = 7");
  Empresa("RazaoSocial = 'COMERCIAL QUINVO LTDA'");
  Ajusta("PermEstNegativo = 'Não'");
  Venda(50, "OS");
  ItemVenda(50, 1, "P1", 3);
  ItemVenda(50, 2, "P2", 4);
  Produto("P1", 2, true);
  Produto("P2", 10, true);
  Produto("S1", 1, false);
  Exec("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
       "VALUES ('G', 'P2', 'G', 'S1', 0.5)");
  dialogs_.Modal<report::TPreviewForm>([&](report::TPreviewForm& p) { ui::testing::CloseForm(&p); });
  auto d = Dialogo();
  Escolhe(*d, 50, {0, 1});
  Click(d->SpeedButton1);
  dialogs_.ExpectAllUsed();
  const auto itens = Itens();
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_EQ(itens[0].CodProduto, "P2");
  EXPECT_EQ(itens[0].NumeroLanc, 1);
  EXPECT_EQ(itens[0].BaixarEstoque, "S");
  EXPECT_DOUBLE_EQ(Estoque("P1"), 2);  // left out: nothing moved
  EXPECT_DOUBLE_EQ(Estoque("P2"), 6);
  EXPECT_DOUBLE_EQ(Estoque("S1"), -1);  // 4 x 0,5
  EXPECT_EQ(Count("VendasItensComp", "NumeroVenda = 50 AND NumeroLanc = 1"), 0);
  // The printer grid carries no accents.
  const std::string grade = d->RDprint1->TextoPlano();
  EXPECT_NE(grade.find("EMPRESA: COMERCIAL QUINVO LTDA"), std::string::npos);
  EXPECT_NE(grade.find("ITENS NAO UTILIZAdoS POR ESTAR EM FALTA NO ESTOQUE"), std::string::npos);
  EXPECT_NE(grade.find("3,00|"), std::string::npos);
  EXPECT_NE(grade.find("2,00"), std::string::npos);
  d.reset();

  // Every chosen item left out: the quote is still the sale's origin.
  VendaAtual.NumeroVendaJuntada = 0;
  dialogs_.Modal<report::TPreviewForm>([&](report::TPreviewForm& p) { ui::testing::CloseForm(&p); });
  auto d1 = Dialogo();
  Escolhe(*d1, 50, {0});
  Click(d1->SpeedButton1);
  dialogs_.ExpectAllUsed();
  EXPECT_EQ(Itens().size(), 1u);
  EXPECT_EQ(VendaAtual.NumeroVendaJuntada, 50);

  // Negative stock allowed: taken, the stock below zero.
  vendas::TextoCustomizacao.clear();
  auto d2 = Dialogo();
  Escolhe(*d2, 50, {0});
  Click(d2->SpeedButton1);
  EXPECT_DOUBLE_EQ(Estoque("P1"), -1);
  EXPECT_EQ(Value("SELECT BaixarEstoque FROM VendasItensComp WHERE NumeroVenda = 50 AND NumeroLanc = 1"), "S");
  TextoEmpresa.clear();
}

// The picker's product list: a merge without a stock step leaves the group's
// list the picker showed; a lowering closes it; an item left out for short
// stock leaves it on that product.
TEST_F(Juntar, OnlyTheStockStepTakesThePickersProductList) {
  Ajusta("PermEstNegativo = 'Não'");
  Venda(80, "OS");
  ItemVenda(80, 1, "P1", 1);
  ItemVenda(80, 2, "P2", 5);
  Produto("P1", 10, true);
  Produto("P2", 2, true);
  Produto("P3", 1, true);
  auto lista_do_grupo = [] {
    db::Query& q = *MD->ZQyCadProdutos;
    q.Close();
    q.SQL.Clear();
    q.SQL.Add("SELECT * FROM CadProdutos WHERE (CodGrupo) = :Par0 Order By CodProduto");
    q.ParamByName("Par0")->SetAsString("G");
    q.Open();
  };
  auto produtos = [] {
    std::vector<std::string> v;
    db::Query& q = *MD->ZQyCadProdutos;
    for (q.First(); !q.Eof(); q.Next()) v.push_back(q.FieldByName("CodProduto")->AsString());
    return v;
  };
  struct Caso {
    const char* nome;
    bool orcamento;
    std::initializer_list<int> linhas;
    bool aberta;
    std::vector<std::string> lista;
    bool em_falta;  // an item left out: the report comes up
  };
  const Caso casos[] = {
      {"quote", true, {0}, true, {"P1", "P2", "P3"}, false},
      {"NF lowering", false, {0}, false, {}, false},
      {"NF short", false, {1}, true, {"P2"}, true},
      {"NF short then lowering", false, {1, 0}, false, {}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Exec("DELETE FROM VendasItensComp");
    MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM VendasItensTMP");
    tela_.Cliente = {};
    (c.orcamento ? tela_.Cliente.LancamentoOrcamento : tela_.Cliente.LancamentoNotaFiscal) = true;
    lista_do_grupo();
    if (c.em_falta)
      dialogs_.Modal<report::TPreviewForm>([&](report::TPreviewForm& p) { ui::testing::CloseForm(&p); });
    auto d = Dialogo();
    Escolhe(*d, 80, c.linhas);
    Click(d->SpeedButton1);
    dialogs_.ExpectAllUsed();
    ASSERT_EQ(MD->ZQyCadProdutos->Active(), c.aberta);
    if (c.aberta) EXPECT_EQ(produtos(), c.lista);
  }
}

TEST_F(Juntar, RefusalsWriteNothing) {
  Venda(59, "PD");  // no item lines: nothing to choose
  Venda(60, "PD");
  ItemVenda(60, 1, "P1", 1);
  auto d = Dialogo();
  ASSERT_TRUE(d->ZQuery1->Locate("NumeroVenda", db::Value(59)));
  Click(d->SpeedButton1);
  EXPECT_EQ(dialogs_.LastText(), "É necessário selecionar ao menos 1 produto na grade de itens!");
  tela_.Cliente = {};
  tela_.Cliente.LancamentoOrcamento = true;
  Escolhe(*d, 60, {0});
  Click(d->SpeedButton1);
  EXPECT_EQ(dialogs_.LastText(), "Não é possível resgatar pedidos, vales e pré-notas fiscais para orçamento!");
  EXPECT_TRUE(Itens().empty());
  EXPECT_EQ(Count("VendasItensComp"), 0);
}

// No line clicked: the line highlighted in the item grid (moved to by the
// keyboard) is no choice, and nothing is taken over.
TEST_F(Juntar, TheHighlightedLineAloneIsNoChoice) {
  Venda(70, "PD");
  ItemVenda(70, 1, "P1", 1);
  ItemVenda(70, 2, "P2", 3);
  Produto("P1", 10, false);
  Produto("P2", 10, false);
  auto d = Dialogo();
  ASSERT_TRUE(d->ZQuery1->Locate("NumeroVenda", db::Value(70)));
  ui::testing::FocusTo(d->DBGrid2);
  ui::testing::Key(d.get(), ui::VK_DOWN);
  ASSERT_EQ(d->DBGrid2->SelectedRows().Count(), 0);
  Click(d->SpeedButton1);
  EXPECT_EQ(dialogs_.LastText(), "É necessário selecionar ao menos 1 produto na grade de itens!");
  EXPECT_TRUE(Itens().empty());
}

TEST_F(Juntar, StockLoweredKeepsAnotherWorkstationsChange) {
  Venda(70, "OS");
  ItemVenda(70, 1, "P1", 4);
  Produto("P1", 5, true);
  auto d = Dialogo();
  Escolhe(*d, 70, {0});
  {
    std::unique_ptr<db::FbConnection> outra = md_testing::OutraConexao();
    registries::sql::Run(*outra, "UPDATE CadProdutos SET QtdeAtual = QtdeAtual + 10 WHERE CodProduto = 'P1'");
    outra->Disconnect();
  }
  Click(d->SpeedButton1);
  EXPECT_DOUBLE_EQ(Estoque("P1"), 11);
}

// The stock lowered by a merged item is the stored stock rounded to two
// decimals less the quantity rounded to two.
TEST_F(Juntar, StockLoweredFromTheStockRoundedToTwoDecimals) {
  Venda(70, "OS");
  ItemVenda(70, 1, "P1", 1.004);
  Produto("P1", 5.125, true);
  auto d = Dialogo();
  Escolhe(*d, 70, {0});
  Click(d->SpeedButton1);
  EXPECT_DOUBLE_EQ(Estoque("P1"), 4.12);
}

// Two quotes whose lines say "N" (quotes lower no stock), merged one after
// the other into an NF-e: each merge lowers the stock and marks its own
// line "S", so each line gives back what it took when the sale is
// abandoned. Marking the product's first line instead would leave the
// second one "N", and its stock would never come back.
TEST_F(Juntar, EachLineWhoseStockTheMergeLoweredGivesItBack) {
  Produto("P1", 10, true);
  for (int venda : {50, 51}) {
    Venda(venda, "OS");
    ItemVenda(venda, 1, "P1", venda == 50 ? 3 : 2);
    Exec("INSERT INTO VendasItensComp (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, BaixarEstoque) VALUES (" +
         std::to_string(venda) + ", 1, 'G', 'P1', 'N')");
    auto d = Dialogo();
    Escolhe(*d, venda, {0});
    Click(d->SpeedButton1);
  }
  const auto itens = Itens();
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0].BaixarEstoque, "S");
  EXPECT_EQ(itens[1].BaixarEstoque, "S");
  EXPECT_DOUBLE_EQ(Estoque("P1"), 5);
  for (const auto& i : itens)
    if (i.BaixarEstoque == "S") DevolveEstoqueItem(Conn(), i, 0);
  EXPECT_DOUBLE_EQ(Estoque("P1"), 10);
}

// The window handles its pending events between the extra components whose
// stock the merge lowers.
TEST_F(Juntar, TheWindowHandlesItsEventsBetweenTheComponents) {
  Venda(70, "OS");
  ItemVenda(70, 1, "P1", 1);
  Produto("P1", 5, true);
  Produto("S1", 5, false);
  Produto("S2", 5, false);
  for (const char* c : {"S1", "S2"})
    Exec(std::string("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, "
                     "QtdeBaixar) VALUES ('G', 'P1', 'G', '") +
         c + "', 1)");
  auto d = Dialogo();
  Escolhe(*d, 70, {0});
  testing::ObservaEventos observa([this] { return static_cast<int>(Estoque("S1") + Estoque("S2")); });
  Click(d->SpeedButton1);
  // Seen with both components still whole (before the first) and with one
  // of them lowered (between the two).
  EXPECT_TRUE(observa.Viu(10));
  EXPECT_TRUE(observa.Viu(9));
  EXPECT_DOUBLE_EQ(Estoque("S1"), 4);
}

TEST_F(Juntar, ItemsMissingReportPagesOf64) {
  std::vector<ItemFaltaJuncao> itens;
  for (int i = 1; i <= 65; ++i)
    itens.push_back({"G", "P" + std::to_string(i), "DESCRICAO MUITO LONGA DO PRODUTO NUMERO " + std::to_string(i),
                     3.005 * i, 2.0});
  report::TRDprint rd;
  rd.TamanhoQteColunas = 84;
  rd.TamanhoQteLinhas = 70;
  rd.Abrir();
  ImprimeItensEmFalta(rd, "COMERCIAL QUINVO LTDA", itens);
  ASSERT_EQ(rd.PaginaAtual(), 2);
  const std::string texto = rd.TextoPlano();
  std::ofstream(Saida() / "itens-em-falta.txt") << texto;
  const auto paginas = text::Split(texto, '\f');
  ASSERT_EQ(paginas.size(), 2u);
  const auto linhas1 = text::Split(paginas[0], '\n');
  ASSERT_GE(linhas1.size(), 69u);
  EXPECT_EQ(linhas1[0], "EMPRESA: COMERCIAL QUINVO LTDA");
  EXPECT_EQ(linhas1[3].substr(3, 10), "COD. GRUPO");
  // Line 6 is the first item, line 69 the 64th; the description is cut at
  // the bar of column 64, the quantity ends before the bar of column 74.
  const std::string& l6 = linhas1[5];
  EXPECT_EQ(l6.substr(0, 1), "G");
  EXPECT_EQ(l6.substr(16, 1), "|");
  EXPECT_EQ(text::Trim(l6.substr(17, 16)), "P1");
  EXPECT_EQ(linhas1[68].substr(17, 3), "P64");
  // Description from column 35 up to the bar of 64; the quantity
  // right-aligned against the bar of 74, the stock against column 83.
  EXPECT_EQ(l6.substr(33, 31), "|DESCRICAO MUITO LONGA DO PROD|");
  EXPECT_EQ(l6.substr(69, 5), "3,00|");
  EXPECT_EQ(l6.substr(74), "    2,00");
  const auto linhas2 = text::Split(paginas[1], '\n');
  ASSERT_GE(linhas2.size(), 6u);
  EXPECT_EQ(linhas2[0], "EMPRESA: COMERCIAL QUINVO LTDA");
  EXPECT_EQ(text::Trim(linhas2[5].substr(17, 16)), "P65");
}

}  // namespace
}  // namespace quinvo::sales::entry
