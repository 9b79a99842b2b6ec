// The current-account window as the user drives it: its opening, the
// listing of a bank's month, the order, the wheel, the collapse button and
// the side panel, the chart list of the entry tab and the grid colours.
#include "finance/ledger/tests/conta_corrente_form_fixture.h"

#include <QTableView>

#include "platform/ui/qt_util.h"

namespace quinvo::finance {
namespace {

TEST_F(ContaCorrenteFormTest, OpensOnTheMonthWithNothingListed) {
  ScriptedDialogs s;
  Abre();
  EXPECT_EQ(f->LabelTitulo->Caption(), "RECEITAS E DESPESAS BASEADO NA VIGÊNCIA 3/2025");
  EXPECT_FALSE(f->ZQuery1->Active());
  EXPECT_TRUE(f->RadioButtonConsolidados->Checked());
  EXPECT_EQ(f->EditDebito->Text(), "0,00");
  EXPECT_EQ(f->MaskEditDataVencto->Text(), "15/03/2025");
  // Debits in red, credits in green, the due date in blue; the focus on the ledger kind.
  for (TLabel* l : {f->LabelRotuloDebito, f->LabelTituloDebPagos, f->LabelTituloDebNaoPagos, f->LabelDebPagos})
    EXPECT_EQ(l->Font().Color(), core::AjustaCorTema(clRed)) << l->Caption();
  for (TLabel* l : {f->LabelRotuloCredito, f->LabelTituloCredPagos, f->LabelTituloCredNaoPagos, f->LabelCredNaoPagos})
    EXPECT_EQ(l->Font().Color(), core::AjustaCorTema(RGB(0, 128, 0))) << l->Caption();
  EXPECT_EQ(f->LabelRotuloVencto->Font().Color(), core::AjustaCorTema(clBlue));
  EXPECT_TRUE(f->GroupBoxTipo->Focused());
  EXPECT_FALSE(f->RadioButtonBanco->Focused());
  EXPECT_FALSE(f->RadioButtonBanco->Checked());
  // F2 and F9 without a ledger button do nothing and say nothing.
  t::Key(f, VK_F2);
  t::Key(f, VK_F9);
  Screen(f, "ContaCorrenteForm1");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, ChoosingABankListsItsMonthWithNoticesAndTotals) {
  ScriptedDialogs s;
  Lanca({2025, 3, 2}, 100, 0, 5, "S");
  Lanca({2025, 3, 15}, 0, 40, 5, "");
  Lanca({2025, 3, 20}, 0, 60, 5, "N");
  Lanca({2025, 4, 1}, 0, 999, 5, "N");
  Lanca({2025, 3, 20}, 0, 7, 121128, "N");
  Exec("INSERT INTO Saldo (CodEmpresa, NumBanco, Mes, Ano, CodBanco, SaldoInicial, Saldo) "
       "VALUES (1, 5, 3, 2025, '001', 1000, 0)");
  Abre();
  EscolheBanco5();
  ASSERT_TRUE(f->ZQuery1->Active());
  EXPECT_EQ(f->ZQuery1->RecordCount(), 3);
  EXPECT_EQ(f->LabelSaldo->Caption(), "Saldo Inicial = R$ 1.000,00");
  EXPECT_EQ(f->LabelDebPagos->Caption(), "100,00");
  EXPECT_EQ(f->LabelCredNaoPagos->Caption(), "100,00");  // empty Pago counts as unpaid
  EXPECT_EQ(f->LabelCredPagos->Caption(), "0,00");
  // The four totals show whole on the page, on a 1366 by 768 screen.
  for (ui::TLabel* total : {f->LabelCredNaoPagos, f->LabelCredPagos, f->LabelDebNaoPagos, f->LabelDebPagos})
    EXPECT_TRUE(ui::testing::WholeOnScreen(total)) << total->Name();
  EXPECT_TRUE(ui::testing::WholeOnScreen(f->ComboBoxOrdem));
  // The cursor stands on the row due today.
  EXPECT_EQ(f->ZQuery1->FieldByName("DataVencto")->AsString(), "15/03/2025");
  // Without both period dates "Lançamento Livre" leaves the bank, its table
  // and the opening-balance line as they are.
  const db::Value banco = f->DBLookupComboBoxBanco->KeyValue();
  const std::string ate = core::PeriodoForm1->MaskEdit2->Text();
  core::PeriodoForm1->MaskEdit2->SetText("");
  ASSERT_TRUE(t::Click(f->RadioButtonLivre));
  EXPECT_EQ(f->LabelSaldo->Caption(), "Saldo Inicial = R$ 1.000,00");
  EXPECT_EQ(f->DBLookupComboBoxBanco->KeyValue().ToInt64(), banco.ToInt64());
  EXPECT_TRUE(MD_Tb_Cad->ZTbCadBancos->Active());
  core::PeriodoForm1->MaskEdit2->SetText(ate);
  // The free ledger has no month row.
  ASSERT_TRUE(t::Click(f->RadioButtonBanco));
  ASSERT_TRUE(t::Click(f->RadioButtonLivre));
  EXPECT_TRUE(f->DBLookupComboBoxBanco->KeyValue().IsNull());
  EXPECT_EQ(f->ZQuery1->RecordCount(), 1);
  EXPECT_EQ(f->LabelSaldo->Caption(), "Não existe saldo para este banco");
  // Receitas: the debit column and field go.
  ASSERT_TRUE(t::Click(f->RadioButtonReceitas));
  EXPECT_FALSE(f->DBGridConsolidado->Visible());
  EXPECT_TRUE(f->DBGridReceitas->Visible());
  EXPECT_FALSE(f->EditDebito->Enabled());
  EXPECT_FALSE(f->PanelDebPagos->Enabled());
  // "Data Vencto" is bold in the three grids, and "Pg" in the consolidated
  // one: the cells and their titles.
  for (TDBGrid* g : {f->DBGridConsolidado, f->DBGridDespesas, f->DBGridReceitas}) {
    std::vector<std::string> negritos;
    for (int i = 0; i < g->Columns().Count(); ++i) {
      TColumn* c = g->Columns()[i];
      EXPECT_EQ(c->Font.Bold, c->Title.Font.Bold) << c->Title.Caption;
      if (c->Font.Bold) negritos.push_back(c->Title.Caption);
    }
    EXPECT_EQ(negritos, g == f->DBGridConsolidado ? (std::vector<std::string>{"Data Vencto", "Pg"})
                                                  : (std::vector<std::string>{"Data Vencto"}))
        << g->Name();
  }
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, OrderByComesFromTheItemPosition) {
  ScriptedDialogs s;
  Lanca({2025, 3, 1}, 1, 0, 5, "N", "", "ZULU");
  Lanca({2025, 3, 9}, 1, 0, 5, "N", "", "ALFA");
  Abre();
  EscolheBanco5();
  ASSERT_TRUE(t::Pick(f->ComboBoxOrdem, "Descrição"));
  f->ZQuery1->First();
  EXPECT_EQ(f->ZQuery1->FieldByName("Descricao")->AsString(), "ALFA");
  EXPECT_NE(f->ZQuery1->SQL.Text().find("ORDER BY Descricao"), std::string::npos);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, TheWheelOverTheFormMovesTheChoiceOfTheFocusedList) {
  ScriptedDialogs s;
  Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (6, '104', 'CAIXA')");
  Lanca({2025, 3, 10}, 5, 0, 6);
  Abre();
  TDBLookupComboBox* bancos = f->DBLookupComboBoxBanco;
  ASSERT_TRUE(t::Click(f->RadioButtonBanco));
  bancos->UserSelect(0);
  ASSERT_EQ(bancos->Items().Count(), 2);
  // The list keeps the table's order: either bank may come first.
  const db::Value primeiro = bancos->KeyValue();
  const int outro = primeiro.ToInt64() == 5 ? 6 : 5;
  // With no list focused the turn over a list changes nothing.
  ASSERT_TRUE(t::FocusTo(f->ComboBoxOrdem));
  t::Wheel(bancos, -1);
  EXPECT_EQ(bancos->ItemIndex(), 0);
  // Focused: down chooses the next bank and lists it, as the arrow key does;
  // past the last one it stays; up comes back.
  ASSERT_TRUE(t::FocusTo(bancos));
  t::Wheel(bancos, -3);
  EXPECT_EQ(bancos->ItemIndex(), 1);
  EXPECT_NE(bancos->KeyValue().ToInt64(), primeiro.ToInt64());
  EXPECT_EQ(f->RazaoEscolhida()->NumBanco, outro);
  EXPECT_EQ(f->ZQuery1->RecordCount(), outro == 6 ? 1 : 0);
  t::Wheel(bancos, 1);
  EXPECT_EQ(bancos->ItemIndex(), 0);
  EXPECT_EQ(f->RazaoEscolhida()->NumBanco, primeiro.ToInt64());
  // The mouse over another control of the form: the focused list still takes
  // the turn, and the control under the mouse does not.
  t::Wheel(f->DBGridConsolidado, -1);
  EXPECT_EQ(bancos->ItemIndex(), 1);
  EXPECT_EQ(f->RazaoEscolhida()->NumBanco, outro);
  const int ordem = f->ComboBoxOrdem->ItemIndex();
  t::Wheel(f->ComboBoxOrdem, 1);
  EXPECT_EQ(bancos->ItemIndex(), 0);
  EXPECT_EQ(f->ComboBoxOrdem->ItemIndex(), ordem);
  t::Wheel(f->DBLookupComboBoxFiltroPlano, -1);
  EXPECT_EQ(bancos->ItemIndex(), 1);
  // The lists of the new-entry tab take the wheel too.
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  ASSERT_TRUE(t::FocusTo(f->DBLookupComboBoxCliente));
  const int clientes = f->DBLookupComboBoxCliente->Items().Count();
  t::Wheel(f->DBLookupComboBoxCliente, -1);
  EXPECT_EQ(f->DBLookupComboBoxCliente->ItemIndex(), clientes > 0 ? 0 : -1);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, TheCollapseButtonShowsTheArrowPicturesWhenTheyExist) {
  ScriptedDialogs s;
  // A root folder of its own: the pictures written here must not reach the
  // other tests of this program, which run at the same time.
  const auto raiz = std::filesystem::path(Output("setas")) / "root";
  std::filesystem::remove_all(raiz);
  std::filesystem::create_directories(raiz);
  paths::SetRoot(raiz);
  struct Volta {
    ~Volta() { paths::ResetRoot(); }
  } volta;
  const auto esquerda = paths::Resolve("C:\\Quinvo\\Imagens\\arrow_left.bmp");
  const auto direita = paths::Resolve("C:\\Quinvo\\Imagens\\arrow_right.bmp");
  ASSERT_FALSE(std::filesystem::exists(esquerda));
  ASSERT_FALSE(std::filesystem::exists(direita));
  struct Apaga {
    std::vector<std::filesystem::path> arquivos;
    ~Apaga() {
      std::error_code ec;
      for (const auto& a : arquivos) std::filesystem::remove(a, ec);
    }
  } apaga{{esquerda, direita}};
  // Without the files: the text arrows.
  Abre();
  EXPECT_EQ(f->SpeedButtonRecolher->Caption(), "<<");
  EXPECT_FALSE(f->SpeedButtonRecolher->HasGlyph());
  t::CloseForm(f);
  delete f;
  f = nullptr;
  // With them: the left picture while open, the right one when closed.
  std::filesystem::create_directories(esquerda.parent_path());
  QImage verde(16, 16, QImage::Format_RGB32), azul(16, 16, QImage::Format_RGB32);
  verde.fill(Qt::green);
  azul.fill(Qt::blue);
  ASSERT_TRUE(verde.save(QString::fromStdString(esquerda.string()), "BMP"));
  ASSERT_TRUE(azul.save(QString::fromStdString(direita.string()), "BMP"));
  Abre();
  EXPECT_EQ(f->SpeedButtonRecolher->Caption(), "");
  ASSERT_TRUE(f->SpeedButtonRecolher->HasGlyph());
  EXPECT_EQ(f->SpeedButtonRecolher->Glyph().pixelColor(0, 0), QColor(Qt::green));
  ASSERT_TRUE(t::Click(f->SpeedButtonRecolher));
  EXPECT_EQ(f->SpeedButtonRecolher->Glyph().pixelColor(0, 0), QColor(Qt::blue));
  // A file that is no picture falls back to the text arrow.
  std::ofstream(esquerda, std::ios::binary | std::ios::trunc) << "nao e imagem";
  ASSERT_TRUE(t::Click(f->SpeedButtonRecolher));
  EXPECT_FALSE(f->SpeedButtonRecolher->HasGlyph());
  EXPECT_EQ(f->SpeedButtonRecolher->Caption(), "<<");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, AViewChangeReloadsTheChartListOfTheNewEntryTabWithItsShortText) {
  ScriptedDialogs s;
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, CodReduzido, Tipo) VALUES "
       "(1, '2.1.01', 'ALUGUEL', 10, 'D')");
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, CodReduzido, Tipo) VALUES "
       "(2, '1.1.01', 'VENDAS', 20, 'C')");
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, CodReduzido, Tipo) VALUES "
       "(3, '3.0', 'OUTROS', NULL, 'X')");
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, CodReduzido, Tipo) VALUES "
       "(4, ' ', 'SEM CODIGO', 5, 'D')");
  Abre();
  EscolheBanco5();
  auto textos = [&] {
    std::vector<std::string> out;
    const TStrings& itens = f->DBLookupComboBoxPlano->Items();
    for (int i = 0; i < itens.Count(); ++i) out.push_back(itens[i]);
    return out;
  };
  using V = std::vector<std::string>;
  // As the tab opens: the long text, only rows with every part.
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  EXPECT_EQ(textos(), (V{" Cód.: 1.1.01 - Cód. Red.: 20 - VENDAS - CRÉDITO",
                          " Cód.: 2.1.01 - Cód. Red.: 10 - ALUGUEL - DÉBITO"}));
  // A new view while the tab shows: code and description, by code.
  ASSERT_TRUE(t::Click(f->RadioButtonDespesas));
  EXPECT_EQ(textos(), (V{"2.1.01 - ALUGUEL"}));
  ASSERT_TRUE(t::Click(f->RadioButtonReceitas));
  EXPECT_EQ(textos(), (V{"1.1.01 - VENDAS"}));
  ASSERT_TRUE(t::Click(f->RadioButtonConsolidados));
  EXPECT_EQ(textos(), (V{"1.1.01 - VENDAS - CRÉDITO", "2.1.01 - ALUGUEL - DÉBITO", "3.0 - OUTROS"}));
  // The listing tab closes the list; a view change there loads nothing.
  ASSERT_TRUE(t::Click(f->SpeedButtonListagem));
  ASSERT_TRUE(t::Click(f->RadioButtonDespesas));
  EXPECT_FALSE(f->ZQyPlano->Active());
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, CollapsingTheSidePanelNarrowsTheHubToo) {
  ScriptedDialogs s;
  auto* hub = new TForm(nullptr, "MenuVendasForm1", "Hub");
  auto* menu = new TPanel(hub, "PanelMenu", hub);
  menu->SetWidth(200);
  auto* painel = new TPanel(hub, "Panel1", hub);
  f = new TContaCorrenteForm1(hub);
  f->SetParent(painel);
  f->Show();
  const int largura = f->Width();
  ASSERT_TRUE(t::Click(f->SpeedButtonRecolher));
  EXPECT_EQ(f->Width(), largura - 280);
  EXPECT_EQ(f->SpeedButtonRecolher->Caption(), ">>");
  EXPECT_EQ(hub->ClientWidth(), 200 + f->Width() + 10);
  ASSERT_TRUE(t::Click(f->SpeedButtonRecolher));
  EXPECT_EQ(f->Width(), largura);
  t::CloseForm(f);
  f = nullptr;
  delete hub;
}

TEST_F(ContaCorrenteFormTest, TheGridTakesTheColourSettingsAtItsNextDrawing) {
  ScriptedDialogs s;
  Exec("INSERT INTO Customizacao (CorFundoGridCC, AlterarCor) VALUES ('Cor Escura', 'Fundo da Grade')");
  Lanca({2025, 3, 10}, 5, 0, 5, "N", "A1");
  Lanca({2025, 3, 12}, 0, 5, 5, "N", "A2");
  Exec("UPDATE ContaCorrente SET Saldo = -5 WHERE NumDocumento = 'A1'");
  Abre();
  EscolheBanco5();
  ASSERT_EQ(f->ZQuery1->RecordCount(), 2);
  // The background of the first row's date cell (the second row holds the cursor).
  auto fundo = [&] {
    t::Drain();
    QTableView* v = f->DBGridConsolidado->View();
    const QImage shot = v->viewport()->grab().toImage();
    const QRect r = v->visualRect(v->model()->index(0, 1));
    return shot.pixelColor(r.left() + 1, r.center().y());
  };
  EXPECT_EQ(fundo(), QColor(255, 0, 0));
  // The settings dialog of the menu "Manutenção".
  s.Modal<TContaCorrenteCustomizacaoForm1>([&](TContaCorrenteCustomizacaoForm1& d) {
    d.ComboBoxAlterarCor->SetText("Da Fonte");
    t::Click(d.ButtonGravar);
    t::CloseForm(&d);
  });
  ASSERT_TRUE(t::Click(f->Customizacao1));
  EXPECT_EQ(fundo(), ToQColor(core::AjustaCorTema(RGB(238, 248, 249))));
  // Another screen writing through the shared settings table.
  MD_Tb->ZTbCustomizacao->Edit();
  MD_Tb->ZTbCustomizacao->FieldByName("AlterarCor")->SetAsString("Fundo da Grade");
  MD_Tb->ZTbCustomizacao->Post();
  EXPECT_EQ(fundo(), QColor(255, 0, 0));
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, GridColoursFollowTheSettings) {
  const TColor verde = RGB(0, 128, 0);
  struct Caso {
    const char* alterar;
    const char* cor;
    double saldo;
    bool selecionada;
    TColor fundo;
    std::optional<TColor> fonte;
  };
  const TColor base = core::AjustaCorTema(RGB(238, 248, 249));
  const Caso casos[] = {
      {"Fundo da Grade", "Cor Escura", -0.01, false, clRed, std::nullopt},
      {"Fundo da Grade", "Cor Escura", 0, false, verde, std::nullopt},
      {"Da Fonte", "Cor Escura", -5, false, base, clRed},
      {"Da Fonte", "Cor Escura", 5, true, verde, verde},
      {"Da Fonte", "Cor Clara", -5, false, base, core::AjustaCorTemaPastel(clRed)},
      {"", "Cor Escura", -5, false, base, std::nullopt},
  };
  for (const auto& c : casos) {
    const CoresCelula r = CorCelulaConta(c.alterar, c.cor, c.saldo, c.selecionada);
    EXPECT_EQ(r.fundo, c.fundo) << c.alterar << " " << c.saldo;
    EXPECT_EQ(r.fonte, c.fonte) << c.alterar << " " << c.saldo;
    EXPECT_EQ(r.negrito, c.selecionada && *c.alterar);
  }
}

}  // namespace
}  // namespace quinvo::finance
