// The product edit form on a real database: storing a new product and a
// correction, the roll-back of a failed storing, loading and navigation, the
// cost masking and the price and modality handlers.
#include <gtest/gtest.h>

#include <QDir>
#include <QApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QRadioButton>
#include <algorithm>
#include <cstdlib>
#include <stdlib.h>
#include <memory>

#include "core/data/md.h"
#include "core/data/row_stamp.h"
#include "products/data/ajuste_estoque.h"
#include "core/forms/overlay.h"
#include "core/data/testing/md_test_database.h"
#include "core/quelvix/md_qw.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "platform/base/text.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "core/company/testing/company_row.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "products/forms/cad_produtos_clonar_form.h"
#include "products/forms/cad_produtos_manut_form.h"
#include "products/forms/cad_unidades_form.h"
#include "platform/report/testing/machine_locale.h"

namespace quinvo::products {
namespace {

// The program's users run it on Brazilian machines; the tests of a machine
// whose decimal separator is a point take their own locale.
auto* const kMaquina = ::testing::AddGlobalTestEnvironment(new report::testing::NumaMaquinaBrasileira);

using namespace quinvo::ui;
using ui::testing::ScriptedDialogs;
using text::Trim;

using md_testing::TestOutput;

// One database with the whole schema for the suite; each test empties the
// product tables it uses.
class Produtos : public md_testing::BancoDoModulo {
 protected:
  void SetUp() override {
    for (const char* t : {"CadProdutos", "CadProdutosComp", "CadProdutosFiscal", "CadProdutosFiscalCompras",
                          "TabOpSistemaProd", "CadGrupos", "Customizacao", "Permissoes", "CadProdutosFornec", "CadEmpresas"})
      Executa(std::string("DELETE FROM ") + t);
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G1', 'GRUPO UM')");
    Executa("INSERT INTO Customizacao (CadProdCasasDecQTDE, UsarIVAAtacado, UsarIVAVarejo, CalcularMarkup) "
            "VALUES (2, 'Não', 'Sim - Markup', 'Sim')");
    Regime(3);
    UsuarioLogado.clear();
    ListaProdutosAtiva = {"G1", "CÓDIGO DO PRODUTO"};
    AbreListaProdutos();
  }
  void TearDown() override {
    delete CadProdutosManutForm1;
    MD->ZQyCadProdutos->Close();
    TextoEmpresa.clear();
    UsuarioLogado.clear();
  }

  // The company in use, stored with `atribuicoes` and loaded.
  static void Empresa(const std::string& atribuicoes) {
    quinvo::company_testing::GravaECarregaEmpresa(*MD->ZConnection1, atribuicoes);
  }
  static void Regime(int crt) { Empresa("RegimeTributario = '" + quinvo::company_testing::RegimeDoCRT(crt) + "'"); }

  // The form shown on the list, as the product list shows it.
  TCadProdutosManutForm1* Abre() {
    auto* f = new TCadProdutosManutForm1(nullptr);
    CadProdutosManutForm1 = f;
    f->Show();
    return f;
  }
  // A new product typed in new mode.
  void Novo(TCadProdutosManutForm1* f, const std::string& codigo) {
    EXPECT_TRUE(testing::Click(f->RadioButton2));
    f->Edit1->SetText(codigo);
    f->Edit3->SetText("PRODUTO " + codigo);
  }
  static void Produto(const std::string& codigo, const std::string& extra = "") {
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual, PrecoCompra" +
            std::string(extra.empty() ? "" : ", " + extra.substr(0, extra.find('='))) + ") VALUES ('G1', '" + codigo +
            "', 'PRODUTO " + codigo + "', 1, 10" + (extra.empty() ? "" : ", " + extra.substr(extra.find('=') + 1)) +
            ")");
  }

};

TEST_F(Produtos, ANewProductStoresZerosForEmptyBoxesAndRoundsItsRates) {
  ScriptedDialogs s;
  TCadProdutosManutForm1* f = Abre();
  EXPECT_TRUE(f->RadioButton2->Checked() || !f->RadioButton1->Checked());
  struct Caso {
    const char* codigo;
    const char* desconto;
    double guardado;
  } casos[] = {{"P1", "", 0}, {"P2", "12,345", 12.34}, {"P3", "12,355", 12.36}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    Novo(f, c.codigo);
    for (TEdit* e : {f->Edit5, f->Edit6, f->Edit7, f->Edit11, f->Edit17, f->Edit19, f->Edit8, f->Edit16, f->Edit20})
      e->Clear();
    f->Edit8->SetText(c.desconto);
    EXPECT_TRUE(testing::Click(f->BitBtn1));
    EXPECT_TRUE(s.Shown("Gravação realizada com sucesso!"));
    EXPECT_TRUE(f->RadioButton1->Checked());  // a stored new product is corrected from now on
    auto p = Le(std::string("SELECT * FROM CadProdutos WHERE CodProduto = '") + c.codigo + "'");
    ASSERT_EQ(p->RecordCount(), 1);
    EXPECT_GT(p->FieldByName("IdProduto")->AsInteger(), 0);
    for (const char* col : {"QtdeMinima", "QtdeAtual", "ValorBrutoUnit", "PrecoCompra", "PrecoAtacado", "PrecoVarejo"}) {
      EXPECT_FALSE(p->FieldByName(col)->IsNull()) << col;
      EXPECT_EQ(p->FieldByName(col)->AsFloat(), 0.0) << col;
    }
    auto comp = Le(std::string("SELECT * FROM CadProdutosComp WHERE CodProduto = '") + c.codigo + "'");
    ASSERT_EQ(comp->RecordCount(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(comp->FieldByName("AliquotaDescReaj")->AsFloat()), static_cast<float>(c.guardado));
    EXPECT_EQ(comp->FieldByName("LimiteDesc")->AsFloat(), 0.0);
    EXPECT_FALSE(comp->FieldByName("LimiteDescPermitir")->IsNull());
    EXPECT_EQ(comp->FieldByName("LimiteDescPermitir")->AsInteger(), 0);
  }
  auto log = Le("SELECT Operacao, Modulo FROM TabOpSistemaProd");
  ASSERT_EQ(log->RecordCount(), 3);
  EXPECT_EQ(log->FieldByName("Operacao")->AsString().rfind("BitBtn1Click - Inclusão do registro - Operação em: ", 0), 0u);
  EXPECT_EQ(CodProdutoAtual, "P3");
  EXPECT_EQ(Trim(MD->ZQyCadProdutos->FieldByName("CodProduto")->AsString()), "P3");
}

// The code is stored as typed, leading blanks included, and storing it again
// in correction mode finds that product instead of adding another.
TEST_F(Produtos, TheCodeIsStoredAsTypedAndFoundAgainByTheCorrection) {
  ScriptedDialogs s;
  TCadProdutosManutForm1* f = Abre();
  Novo(f, " P7");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(s.LastText(), "Gravação realizada com sucesso!");
  EXPECT_EQ(Conta("CadProdutos WHERE CodProduto = ' P7'"), 1);
  EXPECT_EQ(Conta("CadProdutosComp WHERE CodProduto = ' P7'"), 1);
  EXPECT_EQ(CodProdutoAtual, " P7");
  ASSERT_TRUE(f->RadioButton1->Checked());
  f->Edit3->SetText("PRODUTO P7 CORRIGIDO");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(Conta("CadProdutos"), 1);
  EXPECT_EQ(Conta("CadProdutos WHERE CodProduto = ' P7' AND Descricao = 'PRODUTO P7 CORRIGIDO'"), 1);
}

// The code check only warns: a new product stored with a code the open group
// already holds gets a fiscal row of its own, and the other product's
// classification stays as it was.
TEST_F(Produtos, ANewProductWithACodeAlreadyInTheGroupLeavesTheOtherProductsFiscalRow) {
  ScriptedDialogs s;
  Produto("A1");
  Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib, NCM) VALUES ('G1', 'A1', '060', "
          "'11111111')");
  AbreListaProdutos();
  TCadProdutosManutForm1* f = Abre();
  Novo(f, "A1");
  f->ComboBox2->SetText("000");
  f->ComboBox5->SetText("22222222");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(s.LastText(), "Gravação realizada com sucesso!");
  EXPECT_EQ(Conta("CadProdutos WHERE CodProduto = 'A1'"), 2);
  auto fiscal = Le("SELECT trim(CodSitTrib) || '|' || trim(NCM) FROM CadProdutosFiscal WHERE CodGrupo = 'G1' and "
                   "CodProduto = 'A1' ORDER BY 1");
  ASSERT_EQ(fiscal->RecordCount(), 2);
  EXPECT_EQ(fiscal->Fields(0)->AsString(), "000|22222222");
  fiscal->Next();
  EXPECT_EQ(fiscal->Fields(0)->AsString(), "060|11111111");
}

// "Dar Baixa do Estoque" sits inside its frame: the mouse reaches the box,
// not the frame drawn around it, and the click ticks it.
TEST_F(Produtos, TheStockWriteOffBoxTakesTheMouseInsideItsFrame) {
  ScriptedDialogs s;
  TCadProdutosManutForm1* f = Abre();
  QWidget* caixa = f->CheckBox2->Handle();
  ASSERT_TRUE(caixa->isVisible());
  QWidget* janela = caixa->window();
  const QPoint centro = caixa->mapTo(janela, caixa->rect().center());
  QWidget* alvo = janela->childAt(centro);
  ASSERT_TRUE(alvo == caixa || caixa->isAncestorOf(alvo)) << (alvo ? alvo->metaObject()->className() : "nothing");
  const bool antes = f->CheckBox2->Checked();
  const QPointF ponto(alvo->mapFrom(janela, centro));
  for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(tipo, ponto, alvo->mapToGlobal(ponto), Qt::LeftButton,
                  tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &e);
  }
  EXPECT_NE(f->CheckBox2->Checked(), antes);
  delete f;
  testing::Drain();
}

// The tax-situation list is the table as stored, CST and CSOSN codes alike
// whatever the company's regime; the NCM box keeps no list of its own.
TEST_F(Produtos, TheTaxSituationListIsTheWholeTableAndTheNCMBoxHasNoList) {
  Executa("DELETE FROM CadSitTributaria");
  const std::vector<std::string> tabela = {"000", "060", "041", "101", "102", "0102", "900", "300"};
  for (const std::string& c : tabela) Executa("INSERT INTO CadSitTributaria (CodSitTrib) VALUES ('" + c + "')");
  Executa("DELETE FROM TabelaTIPI");
  Executa("INSERT INTO TabelaTIPI (NCM) VALUES ('84713012')");
  ScriptedDialogs s;
  for (int crt : {1, 2, 3}) {
    SCOPED_TRACE(crt);
    Regime(crt);
    TCadProdutosManutForm1* f = Abre();
    std::vector<std::string> itens;
    for (int i = 0; i < f->ComboBox2->Items().Count(); ++i) itens.push_back(f->ComboBox2->Items()[i]);
    // In the table's order, which the database chooses.
    std::vector<std::string> esperadas = tabela;
    std::sort(itens.begin(), itens.end());
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(itens, esperadas);
    EXPECT_EQ(f->ComboBox5->Items().Count(), 0);
    delete f;
    CadProdutosManutForm1 = nullptr;
    testing::Drain();
  }
}

// Showing chooses the mode from what the list holds: without groups only a
// new product; a group without products leaves the choice to the user; the
// list's current product is corrected.
// Filling the unit list lets the window handle what is pending after every
// row: a message posted before the form is shown is handled while the list
// holds its first unit only.
TEST_F(Produtos, FillingTheListsHandlesPendingMessagesAfterEveryRow) {
  Executa("DELETE FROM CadUnidades");
  for (const char* u : {"CX", "KG", "UN"}) Executa(std::string("INSERT INTO CadUnidades (Unidade) VALUES ('") + u + "')");
  int unidades = -1;
  TCadProdutosManutForm1* f = new TCadProdutosManutForm1(nullptr);
  CadProdutosManutForm1 = f;
  QMetaObject::invokeMethod(qApp, [&] { unidades = f->ComboBox1->Items().Count(); }, Qt::QueuedConnection);
  f->Show();
  EXPECT_EQ(unidades, 1);
  EXPECT_EQ(f->ComboBox1->Items().Count(), 3);
}

// New mode empties the form as showing does; the piece and certificate
// boxes keep what they hold.
TEST_F(Produtos, NewModeEmptiesTheBoxesAndListsButNotThePieceAndCertificateBoxes) {
  Executa("DELETE FROM CadUnidades");
  Executa("INSERT INTO CadUnidades (Unidade) VALUES ('UN')");
  Executa("DELETE FROM CadSitTributaria");
  Executa("INSERT INTO CadSitTributaria (CodSitTrib) VALUES ('000')");
  Produto("P1");
  AbreListaProdutos();
  TCadProdutosManutForm1* f = Abre();
  ASSERT_TRUE(f->RadioButton1->Checked());
  EXPECT_GT(f->ComboBox1->Items().Count(), 0);
  EXPECT_GT(f->ComboBox2->Items().Count(), 0);
  f->Edit34->SetText("1,5");
  f->Edit35->SetText("L-77");
  f->Edit44->SetText("12 MESES");
  EXPECT_TRUE(testing::Click(f->RadioButton2));
  EXPECT_EQ(f->Edit3->Text(), "");
  // The unit and tax-situation lists are emptied as on showing.
  EXPECT_EQ(f->ComboBox1->Items().Count(), 0);
  EXPECT_EQ(f->ComboBox2->Items().Count(), 0);
  EXPECT_EQ(f->ComboBox5->Items().Count(), 0);
  EXPECT_EQ(f->Edit34->Text(), "1,5");
  EXPECT_EQ(f->Edit35->Text(), "L-77");
  EXPECT_EQ(f->Edit44->Text(), "12 MESES");
}

TEST_F(Produtos, ShowingChoosesTheModeFromTheGroupsAndTheListsProduct) {
  ScriptedDialogs s;
  const struct {
    const char* caso;
    bool grupo, produto;
    bool corrige, novo, corrige_ativo;
  } casos[] = {
      {"sem grupos", false, false, false, true, false},
      {"grupo sem produtos", true, false, false, false, true},
      {"produto na lista", true, true, true, false, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Executa("DELETE FROM CadProdutos");
    Executa("DELETE FROM CadGrupos");
    if (c.grupo) Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G1', 'GRUPO UM')");
    if (c.produto) Produto("P1");
    AbreListaProdutos();
    TCadProdutosManutForm1* f = Abre();
    EXPECT_EQ(f->RadioButton1->Checked(), c.corrige);
    EXPECT_EQ(f->RadioButton2->Checked(), c.novo);
    EXPECT_EQ(f->RadioButton1->Enabled(), c.corrige_ativo);
    EXPECT_EQ(f->Edit1->Text(), c.produto ? "P1" : "");
    // A product not stored yet has no details to show.
    if (!c.grupo) EXPECT_FALSE(f->TabSheet2->TabVisible());
    delete f;
    CadProdutosManutForm1 = nullptr;
    testing::Drain();
  }
}

TEST_F(Produtos, APieceCompanyStoresLoadsAndRemovesThePieceDetails) {
  ScriptedDialogs s;
  setenv("QUINVO_CFG_CNPJSTABELASPEDIDOWEB", "11.222.333/0001-81", 1);
  Empresa("RazaoSocial = 'EMPRESA', NomeFantasia = 'FANTASIA', CNPJ = '11.222.333/0001-81'");
  CriaTabelas();  // the start-up creates the piece table for such a company
  Executa("DELETE FROM CadProdutosPesoPeca");
  TCadProdutosManutForm1* f = Abre();
  EXPECT_TRUE(f->Panel11->Visible());
  Novo(f, "P1");
  f->Edit34->SetText("1,5");
  f->MaskEdit1->SetText("123x456x789");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  auto peca = [] { return Le("SELECT P.PesoPeca, P.VolumeEmb FROM CadProdutosPesoPeca P JOIN CadProdutos C ON "
                             "C.IdProduto = P.IdProduto WHERE C.CodProduto = 'P1'"); };
  auto q = peca();
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(q->Fields(0)->AsFloat(), 1.5);
  EXPECT_EQ(Trim(q->Fields(1)->AsString()), "123x456x789");
  // The loading of the product shows them again.
  f->Edit34->Clear();
  f->MaskEdit1->Clear();
  ASSERT_TRUE(MD->ZQyCadProdutos->Locate("CodProduto", db::Value("P1")));
  CadProdutosManutCrud::CarregarProduto();
  EXPECT_EQ(f->Edit34->Text(), "1,5");
  EXPECT_EQ(f->MaskEdit1->Text(), "123x456x789");
  // A mistyped weight is refused with the box's conversion error: the stored
  // piece row and both boxes stay (read as 0 it would delete them and
  // report the storing as done).
  f->Edit34->SetText("1,5a");
  s.ClearLog();
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_FALSE(s.Shown("Gravação realizada com sucesso!"));
  EXPECT_NE(s.LastText().find("1,5a"), std::string::npos) << s.LastText();
  EXPECT_EQ(peca()->RecordCount(), 1);
  EXPECT_EQ(f->Edit34->Text(), "1,5a");
  EXPECT_EQ(f->MaskEdit1->Text(), "123x456x789");
  // A corrected product with weight 0 loses its row and both boxes.
  f->Edit34->SetText("0");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(peca()->RecordCount(), 0);
  EXPECT_EQ(f->Edit34->Text(), "");
  EXPECT_TRUE(f->MaskEdit1->IsEmpty());
  // A new product without a volume writes nothing.
  Novo(f, "P2");
  f->Edit34->SetText("2");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(Conta("CadProdutosPesoPeca"), 0);
  unsetenv("QUINVO_CFG_CNPJSTABELASPEDIDOWEB");
}

TEST_F(Produtos, TheQuelvixEditionStoresTheCertificateOnEveryStoring) {
  ScriptedDialogs s;
  db::testing::TempFolder pasta("quinvo-manut-qw");
  std::unique_ptr<TMD_SQLite> sqlite(new TMD_SQLite(nullptr, (pasta.Path() / "trabalho.db3").string()));
  MD_SQLite = sqlite.get();
  TextoCustomizacaoMenu = "Quelvix|";
  {
    TCadProdutosManutForm1* f = Abre();  // makes the edition's data module, and its table
    EXPECT_TRUE(f->TabSheet5->TabVisible());
    Executa("DELETE FROM CadProdutosCert_QW");
    Novo(f, "Q1");
    f->Edit35->SetText("L-77");
    f->Edit40->SetText("APROVADO");
    f->MaskEdit2->SetText("05/03/2026");
    f->Edit44->SetText("12 MESES");
    EXPECT_TRUE(testing::Click(f->BitBtn1));
    auto cert = [] { return Le("SELECT NumLote, Resultado, DtFabricacao, Validade FROM CadProdutosCert_QW "
                               "WHERE CodGrupo = 'G1' AND CodProduto = 'Q1'"); };
    auto q = cert();
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(Trim(q->Fields(0)->AsString()), "L-77");
    EXPECT_EQ(Trim(q->Fields(1)->AsString()), "APROVADO");
    EXPECT_EQ(convert::FormatDate(q->Fields(2)->AsDate()), "05/03/2026");
    for (TEdit* e : {f->Edit35, f->Edit40, f->Edit44}) e->Clear();
    f->MaskEdit2->Clear();
    ASSERT_TRUE(MD->ZQyCadProdutos->Locate("CodProduto", db::Value("Q1")));
    CadProdutosManutCrud::CarregarProduto();
    EXPECT_EQ(f->Edit35->Text(), "L-77");
    EXPECT_EQ(f->MaskEdit2->Text(), "05/03/2026");
    // Stored again with every box emptied: the same row, emptied, no second one.
    for (TEdit* e : {f->Edit35, f->Edit40, f->Edit44}) e->Clear();
    f->MaskEdit2->Clear();
    EXPECT_TRUE(testing::Click(f->BitBtn1));
    q = cert();
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(Trim(q->Fields(0)->AsString()), "");
    EXPECT_TRUE(q->Fields(2)->IsNull());
    // Closing frees the edition's data module, also one another screen made.
    testing::CloseForm(f);
    EXPECT_EQ(MD_QW, nullptr);
    new TMD_QW();
    f->Show();
    testing::CloseForm(f);
    EXPECT_EQ(MD_QW, nullptr);
    delete CadProdutosManutForm1;  // before the local database goes
  }
  TextoCustomizacaoMenu.clear();
  MD_SQLite = nullptr;
}

TEST_F(Produtos, ACorrectionStoresTheTypedValuesAndNullsForTheEmptyOnes) {
  ScriptedDialogs s;
  Produto("A1");
  Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, LimiteDesc, LimiteDescPermitir) VALUES ('G1', 'A1', 5, 1)");
  AbreListaProdutos();
  TCadProdutosManutForm1* f = Abre();
  ASSERT_TRUE(f->RadioButton1->Checked());
  EXPECT_EQ(f->Edit1->Text(), "A1");
  EXPECT_TRUE(f->RadioButton3->Checked());
  f->Edit5->Clear();
  f->Edit8->SetText("12,345");
  testing::Type(f->ComboBox7, "esp9");  // typed in upper case, as the form's boxes are
  EXPECT_TRUE(testing::Click(f->SpeedButton1));  // no limit any more
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(s.LastText(), "Gravação realizada com sucesso!");
  auto p = Le("SELECT * FROM CadProdutos WHERE CodProduto = 'A1'");
  EXPECT_EQ(Trim(p->FieldByName("CodEspecial")->AsString()), "ESP9");
  EXPECT_TRUE(p->FieldByName("QtdeMinima")->IsNull());
  auto comp = Le("SELECT * FROM CadProdutosComp WHERE CodProduto = 'A1'");
  ASSERT_EQ(comp->RecordCount(), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(comp->FieldByName("AliquotaDescReaj")->AsFloat()), 12.345f);  // not rounded
  EXPECT_TRUE(comp->FieldByName("LimiteDesc")->IsNull());
  EXPECT_TRUE(comp->FieldByName("LimiteDescPermitir")->IsNull());
  auto log = Le("SELECT Operacao FROM TabOpSistemaProd");
  ASSERT_EQ(log->RecordCount(), 1);
  EXPECT_EQ(log->Fields(0)->AsString().rfind("BitBtn1Click - Alteração do registro - Operação em: ", 0), 0u);
}

// New mode proposes the number after the digits of the list's last code; a
// last code without digits gives the converter's error on the empty digits.
TEST_F(Produtos, NewModeProposesTheNextCodeFromTheLastCodesDigits) {
  Executa("UPDATE Customizacao SET AutoPreencheCodProduto = 'Sim'");
  const std::string sem_digitos = convert::InvalidValueMessage("", convert::Expected::Integer);
  struct Caso {
    const char* ultimo;
    std::string proposto, erro;
  } casos[] = {{"PRD0099", "100", ""}, {"PRDX", "", sem_digitos}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ultimo);
    ScriptedDialogs s;
    Executa("DELETE FROM CadProdutos");
    Produto(c.ultimo);
    AbreListaProdutos();
    TCadProdutosManutForm1* f = Abre();
    ASSERT_TRUE(f->RadioButton1->Checked());
    testing::Click(f->RadioButton2);
    if (!c.erro.empty())
      EXPECT_EQ(s.LastText().rfind(c.erro, 0), 0u) << s.LastText();
    else
      EXPECT_EQ(f->Edit1->Text(), c.proposto);
    delete CadProdutosManutForm1;
  }
}

// The special code box carries its caption inside its group, over the box,
// clear of the box and of its "Limpar" button.
TEST_F(Produtos, TheSpecialCodeBoxIsCaptionedInsideItsGroup) {
  ScriptedDialogs s;
  Produto("A1");
  AbreListaProdutos();
  TCadProdutosManutForm1* f = Abre();
  const TLabel* rotulo = nullptr;
  for (int i = 0; i < f->GroupBox12->ControlCount(); ++i)
    if (auto* l = dynamic_cast<const TLabel*>(f->GroupBox12->Controls(i)); l && l->Caption() == "Código Especial")
      rotulo = l;
  ASSERT_NE(rotulo, nullptr);
  EXPECT_EQ(rotulo->Left(), f->ComboBox7->Left());
  EXPECT_LT(rotulo->Top(), f->ComboBox7->Top());
  EXPECT_EQ(testing::CrowdedChildren(f->GroupBox12), std::vector<std::string>{});
}

// Another station stores the product shown after the list was read: this
// form's correction is refused naming that station's user, stores nothing
// (its fiscal row neither), and loads the product again when the user says so.
TEST_F(Produtos, ACorrectionOverAProductAnotherStationChangedIsRefusedAndOffersToReload) {
  ScriptedDialogs s;
  Produto("A1");
  AbreListaProdutos();
  TCadProdutosManutForm1* f = Abre();
  ASSERT_EQ(f->Edit1->Text(), "A1");
  const int id = Le("SELECT IdProduto FROM CadProdutos WHERE CodProduto = 'A1'")->Fields(0)->AsInteger();
  UsuarioLogado = "MARIA";
  {
    db::Connection& outra = *MD->ZConnection1;
    outra.StartTransaction();
    core::CarimbaRegistro(outra, {"CadProdutos", "IdProduto", id}, 0, "deste produto");
    Executa("UPDATE CadProdutos SET Descricao = 'PRODUTO A1 NOVO' WHERE IdProduto = " + std::to_string(id));
    outra.Commit();
  }
  UsuarioLogado = "JOSE";
  f->Edit3->SetText("PRODUTO A1 CORRIGIDO");
  s.Question("O cadastro deste produto foi alterado por MARIA").Cancel();
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  s.ExpectAllUsed();
  EXPECT_FALSE(s.Shown("Gravação realizada com sucesso!"));
  EXPECT_EQ(Trim(Le("SELECT Descricao FROM CadProdutos WHERE CodProduto = 'A1'")->Fields(0)->AsString()),
            "PRODUTO A1 NOVO");
  EXPECT_EQ(Le("SELECT COUNT(*) FROM CadProdutosFiscal")->Fields(0)->AsInteger(), 0);
  EXPECT_EQ(Le("SELECT COUNT(*) FROM TabOpSistemaProd")->Fields(0)->AsInteger(), 0);
  EXPECT_EQ(f->Edit3->Text(), "PRODUTO A1 CORRIGIDO");
  s.Question("O cadastro deste produto foi alterado por MARIA");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(Trim(f->Edit3->Text()), "PRODUTO A1 NOVO");
  f->Edit3->SetText("PRODUTO A1 CORRIGIDO");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(s.LastText(), "Gravação realizada com sucesso!");
  EXPECT_EQ(Trim(Le("SELECT trim(Descricao) || '|' || AlteradoPor FROM CadProdutos WHERE CodProduto = 'A1'")
                     ->Fields(0)
                     ->AsString()),
            "PRODUTO A1 CORRIGIDO|JOSE (" + NomeComputador() + ")");
}

// A stock adjustment made after the list was read (as a sale or an import
// moves the row without this form) raises the row's stamp too: the form's
// correction, which holds the stock it loaded, is refused instead of writing
// that figure over the adjustment, and stores once it has loaded the row again.
TEST_F(Produtos, AStockMovedSinceTheFormLoadedTheProductIsNotOverwritten) {
  ScriptedDialogs s;
  Produto("A1");
  Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('G1', 'A1', 'S')");
  AbreListaProdutos();
  TCadProdutosManutForm1* f = Abre();
  ASSERT_EQ(f->Edit1->Text(), "A1");
  PedidoAjuste ajuste;
  ajuste.grupo = "G1";
  ajuste.produto = "A1";
  ajuste.quantidade = "4";
  ajuste.observacao = "CONTAGEM";
  ajuste.hoje = Date{2026, 1, 5};
  ASSERT_EQ(GravaAjusteEstoque(*MD->ZConnection1, ajuste), ResultadoAjuste::Gravado);
  f->Edit3->SetText("PRODUTO A1 CORRIGIDO");
  s.Question("O cadastro deste produto foi alterado por outra estação").Cancel();
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  s.ExpectAllUsed();
  EXPECT_DOUBLE_EQ(Le("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'A1'")->Fields(0)->AsFloat(), 5);
  s.Question("O cadastro deste produto foi alterado por outra estação");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  f->Edit3->SetText("PRODUTO A1 CORRIGIDO");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(s.LastText(), "Gravação realizada com sucesso!");
  // The form's own storing (its stock box written with the rest) does not
  // count as another station's change: a second correction stores too.
  f->Edit3->SetText("PRODUTO A1 OUTRA VEZ");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(s.LastText(), "Gravação realizada com sucesso!");
  auto p = Le("SELECT Descricao, QtdeAtual FROM CadProdutos WHERE CodProduto = 'A1'");
  EXPECT_EQ(Trim(p->Fields(0)->AsString()), "PRODUTO A1 OUTRA VEZ");
  EXPECT_DOUBLE_EQ(p->Fields(1)->AsFloat(), 5);
}

// "Gravar" shows its notice as a window over the form; closing the form over
// typed data closes it at once, asking nothing.
TEST_F(Produtos, GravarShowsItsNoticeAndClosingAsksNothing) {
  ScriptedDialogs s;
  Produto("A1");
  AbreListaProdutos();
  TCadProdutosManutForm1* f = Abre();
  ASSERT_TRUE(f->RadioButton1->Checked());
  for (TForm* w : Screen->FormList())
    if (auto* t = dynamic_cast<core::TFrmToast*>(w)) testing::Fire(t->FTimer);
  testing::Drain();
  testing::Type(f->Edit3, "PRODUTO AZUL");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(Trim(Le("SELECT Descricao FROM CadProdutos WHERE CodProduto = 'A1'")->Fields(0)->AsString()),
            "PRODUTO AZUL");
  core::TFrmToast* toast = nullptr;
  for (TForm* w : Screen->FormList())
    if (auto* t = dynamic_cast<core::TFrmToast*>(w)) toast = t;
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->Handle()->isVisible());
  EXPECT_EQ(toast->Label1->Caption(), "Gravação realizada com sucesso!");
  EXPECT_TRUE(f->Handle()->frameGeometry().intersects(toast->Handle()->frameGeometry()));
  testing::Type(f->Edit3, " CLARO");
  s.ClearLog();
  testing::CloseForm(f);
  testing::Drain();
  EXPECT_TRUE(s.Log().empty());
  EXPECT_FALSE(f->Visible());
  EXPECT_EQ(Trim(Le("SELECT Descricao FROM CadProdutos WHERE CodProduto = 'A1'")->Fields(0)->AsString()),
            "PRODUTO AZUL");
}

// Closing the form closes the registry's shared data sets, except while the
// sales wizard exists: they are the wizard's then.
TEST_F(Produtos, ClosingLeavesTheSharedDataSetsToTheSalesWizard) {
  ScriptedDialogs s;
  for (bool assistente : {false, true}) {
    SCOPED_TRACE(assistente);
    std::unique_ptr<TForm> vendas(assistente ? new TForm(nullptr, "Vendas1Form1", "Vendas") : nullptr);
    MD->ZQuery5->Close();
    MD->ZQuery5->SQL = "SELECT 1 FROM RDB$DATABASE";
    MD->ZQuery5->Open();
    TCadProdutosManutForm1* f = Abre();
    testing::CloseForm(f);
    testing::Drain();
    EXPECT_EQ(MD->ZQuery5->Active(), assistente);
    delete CadProdutosManutForm1;
    CadProdutosManutForm1 = nullptr;
  }
  MD->ZQuery5->Close();
}

TEST_F(Produtos, AFailedStoringRollsEverythingBackAndWritesNoAudit) {
  ScriptedDialogs s;
  Produto("B1");
  AbreListaProdutos();
  TCadProdutosManutForm1* f = Abre();
  ASSERT_TRUE(f->RadioButton1->Checked());
  f->Edit3->SetText("NOVA DESCRICAO");
  f->Edit6->SetText("ABC");  // letters in "Qtde. Atual"
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_FALSE(s.Shown("Gravação realizada com sucesso!"));
  EXPECT_EQ(Trim(Le("SELECT Descricao FROM CadProdutos")->Fields(0)->AsString()), "PRODUTO B1");
  EXPECT_EQ(Conta("CadProdutosComp"), 0);
  EXPECT_EQ(Conta("TabOpSistemaProd"), 0);

  // A new product whose purchase rate is not a number: nothing of it stays.
  Novo(f, "B2");
  f->Edit31->SetText("X");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(Conta("CadProdutos"), 1);
  EXPECT_EQ(Conta("CadProdutosComp"), 0);
  EXPECT_EQ(Conta("CadProdutosFiscal"), 0);
  EXPECT_EQ(Conta("TabOpSistemaProd"), 0);
  EXPECT_TRUE(f->Panel3->Enabled());
  EXPECT_TRUE(f->PanelBlue->Enabled());
}

// Letters in a price of a new product were stored as 0 without a word: the
// value is refused with the box's name and nothing of the product stays.
TEST_F(Produtos, LettersInANewProductsPriceAreRefusedByName) {
  ScriptedDialogs s;
  TCadProdutosManutForm1* f = Abre();
  Novo(f, "C1");
  f->Edit19->SetText("dez reais");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_FALSE(s.Shown("Gravação realizada com sucesso!"));
  EXPECT_NE(s.LastText().find("\"dez reais\" não é um número válido para \"Preço Varejo\""), std::string::npos)
      << s.LastText();
  EXPECT_EQ(Conta("CadProdutos"), 0);
  EXPECT_EQ(Conta("TabOpSistemaProd"), 0);
  // Left empty it is still 0, as before.
  f->Edit19->Clear();
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_TRUE(s.Shown("Gravação realizada com sucesso!"));
  EXPECT_EQ(Le("SELECT PrecoVarejo FROM CadProdutos WHERE CodProduto = 'C1'")->Fields(0)->AsFloat(), 0.0);
}

TEST_F(Produtos, AProductDeletedMeanwhileComesBackWithANewKeyAuditedAsAChange) {
  ScriptedDialogs s;
  Produto("C1");
  AbreListaProdutos();
  const int antigo = MD->ZQyCadProdutos->FieldByName("IdProduto")->AsInteger();
  TCadProdutosManutForm1* f = Abre();
  ASSERT_TRUE(f->RadioButton1->Checked());
  Executa("DELETE FROM CadProdutos");  // another user
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  auto p = Le("SELECT IdProduto FROM CadProdutos WHERE CodProduto = 'C1'");
  ASSERT_EQ(p->RecordCount(), 1);
  EXPECT_GT(p->Fields(0)->AsInteger(), antigo);
  EXPECT_NE(Le("SELECT Operacao FROM TabOpSistemaProd")->Fields(0)->AsString().find("Alteração"), std::string::npos);
}

// A code already used in the group (the form only warns): the new
// product's companion rows go to the new product, not onto the older one
// the first row of the pair would name.
TEST_F(Produtos, ANewProductWithARepeatedCodeKeepsItsOwnPurchaseRates) {
  ScriptedDialogs s;
  Produto("C1");
  AbreListaProdutos();
  const int antigo = MD->ZQyCadProdutos->FieldByName("IdProduto")->AsInteger();
  TCadProdutosManutForm1* f = Abre();
  Novo(f, "C1");
  f->Edit31->SetText("5");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(s.LastText(), "Gravação realizada com sucesso!");
  auto p = Le("SELECT MAX(IdProduto) FROM CadProdutos WHERE CodProduto = 'C1'");
  const int novo = p->Fields(0)->AsInteger();
  ASSERT_NE(novo, antigo);
  EXPECT_EQ(Conta("CadProdutosFiscalCompras WHERE IdProduto = " + std::to_string(novo)), 1);
  EXPECT_EQ(Conta("CadProdutosFiscalCompras WHERE IdProduto = " + std::to_string(antigo)), 0);
}

// The correction load stands on the product the user is correcting: when
// that code is no longer in the list (another station deleted it), the form
// keeps it instead of filling in the row the list's cursor stands on, which
// the next "Gravar" would overwrite with the boxes.
TEST_F(Produtos, ACorrectionLoadOfACodeNoLongerListedLeavesTheFormAsItIs) {
  ScriptedDialogs s;
  Produto("P1");
  Produto("P2");
  AbreListaProdutos();
  ASSERT_TRUE(MD->ZQyCadProdutos->Locate("CodProduto", db::Value("P2")));
  TCadProdutosManutForm1* f = Abre();
  ASSERT_EQ(f->Edit1->Text(), "P2");
  Executa("DELETE FROM CadProdutos WHERE CodProduto = 'P2'");  // another station
  AbreListaProdutos();
  CadProdutosManutCrud::CarregarProdutoCorrecao();
  EXPECT_EQ(f->Edit1->Text(), "P2");
  EXPECT_EQ(f->Edit3->Text(), "PRODUTO P2");
  EXPECT_EQ(CodProdutoAtual, "P2");
}

TEST_F(Produtos, TheChecksOfGravarStopBeforeAnythingIsWritten) {
  ScriptedDialogs s;
  TCadProdutosManutForm1* f = Abre();
  f->RadioButton1->SetChecked(false);
  f->RadioButton2->SetChecked(false);
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(s.LastText(), "É necessário selecionar o tipo de manutenção!");
  Novo(f, "");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
  EXPECT_EQ(Conta("CadProdutos"), 0);
  // Only an empty box is refused: a description of blanks is one typed.
  Novo(f, "B1");
  f->Edit3->SetText("  ");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(s.LastText(), "Gravação realizada com sucesso!");
  EXPECT_EQ(Conta("CadProdutos WHERE CodProduto = 'B1'"), 1);
}

TEST_F(Produtos, LoadingShowsRoundedQuantitiesModalitiesAndTheSubstitutionGroup) {
  ScriptedDialogs s;
  Produto("D1", "QtdeMinima=3.125");
  Produto("D2", "QtdeMinima=3.375");
  Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib, modBC_NFe, modBCST_NFe, AliquotaICMSComp, "
          "Aquisicao) VALUES ('G1', 'D1', '100', '3', '4', 18, 'D')");
  Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib, modBC_NFe, AliquotaICMSComp, Aquisicao) "
          "VALUES ('G1', 'D2', '060', '1', 18, 'D')");
  AbreListaProdutos();
  TCadProdutosManutForm1* f = Abre();
  EXPECT_EQ(f->Edit5->Text(), "3,12");
  EXPECT_EQ(f->ComboBox3->Text(), "3-VALOR DA OPERAÇÃO");
  EXPECT_EQ(f->ComboBox4->Text(), "4-MARGEM DE VALOR AGREGADO (%)");
  EXPECT_FALSE(f->GroupBox7->Enabled());
  EXPECT_EQ(f->Edit22->Text(), "");

  EXPECT_TRUE(testing::Click(f->SpeedButton5));
  EXPECT_EQ(f->Edit1->Text(), "D2");
  EXPECT_EQ(f->Edit5->Text(), "3,38");
  EXPECT_EQ(f->ComboBox3->Text(), "");  // "060" carries no modality
  EXPECT_EQ(f->ComboBox3->Items().Count(), 4);  // only the text goes: the items stay to choose from
  EXPECT_EQ(f->ComboBox4->Items().Count(), 6);
  EXPECT_TRUE(f->GroupBox7->Enabled());
  EXPECT_EQ(f->Edit22->Text(), "18");
  EXPECT_TRUE(f->RadioButton5->Checked());

  // The end of the list: the first press reloads, the second tells.
  EXPECT_TRUE(testing::Click(f->SpeedButton5));
  EXPECT_FALSE(s.Shown("Fim do Arquivo..."));
  EXPECT_TRUE(testing::Click(f->SpeedButton5));
  EXPECT_TRUE(s.Shown("Fim do Arquivo..."));
  EXPECT_TRUE(testing::Click(f->SpeedButton4));
  EXPECT_EQ(f->Edit1->Text(), "D1");
  EXPECT_FALSE(f->GroupBox7->Enabled());
  EXPECT_TRUE(testing::Click(f->SpeedButton4));
  EXPECT_FALSE(s.Shown("Início do Arquivo..."));
  EXPECT_TRUE(testing::Click(f->SpeedButton4));
  EXPECT_TRUE(s.Shown("Início do Arquivo..."));
}

// "Exige Conversão" lives on a hidden panel, so the product loaded decides
// the conversion tab; showing the form again empties the detail boxes too.
TEST_F(Produtos, TheLoadedProductDecidesTheConversionTabAndShowingEmptiesTheDetailBoxes) {
  Produto("C1", "ExigeConversao=TRUE");
  Produto("C2");
  AbreListaProdutos();
  TCadProdutosManutForm1* f = Abre();
  EXPECT_FALSE(f->Panel14->Visible());
  EXPECT_EQ(f->CheckBox3->Parent(), f->Panel14);
  EXPECT_EQ(f->Edit1->Text(), "C1");
  EXPECT_TRUE(f->CheckBox3->Checked());
  EXPECT_TRUE(f->TabSheet6->TabVisible());
  EXPECT_TRUE(testing::Click(f->SpeedButton5));
  EXPECT_EQ(f->Edit1->Text(), "C2");
  EXPECT_FALSE(f->TabSheet6->TabVisible());

  for (TEdit* e : {f->Edit26, f->Edit27, f->Edit28, f->Edit29, f->Edit30}) e->SetText("LEFT OVER");
  f->Hide();
  MD->ZQyCadProdutos->First();
  f->Show();
  for (TEdit* e : {f->Edit26, f->Edit27, f->Edit28, f->Edit29, f->Edit30}) EXPECT_EQ(e->Text(), "") << e->Name();
  EXPECT_EQ(f->Edit1->Text(), "C1");
}

// Choosing the correction mode loads the product again: the extra-deduction
// boxes typed before start empty, a product without its complement row shows
// "0,00" and "0".
TEST_F(Produtos, TheCorrectionModeEmptiesTheExtraDeductionBoxes) {
  ScriptedDialogs s;
  Produto("E1");
  AbreListaProdutos();
  TCadProdutosManutForm1* f = Abre();
  ASSERT_TRUE(f->RadioButton1->Checked());
  for (TEdit* e : {f->Edit26, f->Edit27, f->Edit28, f->Edit8, f->Edit16}) e->SetText("5");
  f->RadioButton1->SetChecked(false);
  EXPECT_TRUE(testing::Click(f->RadioButton1));
  for (TEdit* e : {f->Edit26, f->Edit27, f->Edit28}) EXPECT_EQ(e->Text(), "") << e->Name();
  EXPECT_EQ(f->Edit8->Text(), "0,00");
  EXPECT_EQ(f->Edit16->Text(), "0");
}

TEST_F(Produtos, AUserWhoIsNoAdministratorSeesAsterisksForCosts) {
  ScriptedDialogs s;
  Produto("E1");
  AbreListaProdutos();
  Executa("INSERT INTO Permissoes (Usuario, Senha, Administrador) VALUES ('ANA', 'x', 'Não')");
  Executa("INSERT INTO Permissoes (Usuario, Senha, Administrador) VALUES ('BIA', 'y', 'Sim')");
  struct Caso {
    const char* usuario;
    wchar_t mascara;
  } casos[] = {{"", L'\0'}, {"ANA", L'*'}, {"BIA", L'\0'}, {"DESCONHECIDO", L'*'}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.usuario);
    UsuarioLogado = c.usuario;
    TCadProdutosManutForm1* f = Abre();
    EXPECT_EQ(f->Edit7->PasswordChar(), c.mascara);
    EXPECT_EQ(f->Edit11->PasswordChar(), c.mascara);
    delete f;
  }
}

TEST_F(Produtos, PriceHandlersAndModalitiesAsTheUserLeavesTheBoxes) {
  ScriptedDialogs s;
  TCadProdutosManutForm1* f = Abre();
  Novo(f, "F1");
  f->Edit7->SetText("100");
  f->Edit8->SetText("10");
  f->Edit9->SetText("10");
  testing::FocusTo(f->Edit10);
  f->Edit10->Clear();
  testing::FocusTo(f->Edit16);
  EXPECT_EQ(f->Edit10->Text(), "0,00");
  EXPECT_EQ(f->Edit11->Text(), "99,0000");

  f->Edit11->SetText("100");
  f->Edit14->SetText("20");
  f->Edit16->SetText("50");
  f->Edit18->SetText("50");
  testing::FocusTo(f->Edit18);  // leaves Edit16: "Não"
  testing::FocusTo(f->Edit17);  // leaves Edit18: "Sim - Markup"
  EXPECT_EQ(f->Edit17->Text(), "150,0000");
  EXPECT_EQ(f->Edit19->Text(), "110,0000");
  f->Edit17->SetText("125");
  testing::FocusTo(f->Edit3);   // the markup back from the price
  EXPECT_EQ(f->Edit16->Text(), "25,0000");
  // Text that is not a number counts as 0 in these steps: a markup "X"
  // gives the purchase price, a price "X" the markup -100.
  f->Edit16->SetText("X");
  testing::FocusTo(f->Edit16);
  testing::FocusTo(f->Edit3);
  EXPECT_EQ(f->Edit17->Text(), "100,0000");
  f->Edit17->SetText("X");
  testing::FocusTo(f->Edit17);
  testing::FocusTo(f->Edit3);
  EXPECT_EQ(f->Edit16->Text(), "-100,0000");

  // ST value inside and outside the state.
  f->Edit22->SetText("18");
  f->Edit23->SetText("10");
  f->Edit24->SetText("40");
  EXPECT_TRUE(testing::Click(f->RadioButton5));
  EXPECT_EQ(f->Edit25->Text(), "9,7200");
  EXPECT_TRUE(testing::Click(f->RadioButton6));
  EXPECT_EQ(f->Edit25->Text(), "47,5200");
  // A box of blanks is no empty box: in the price step it counts as 0 (the
  // purchase price), in the purchase price the conversion refuses it.
  f->Edit16->SetText("  ");
  testing::FocusTo(f->Edit16);
  testing::FocusTo(f->Edit3);
  EXPECT_EQ(f->Edit17->Text(), "100,0000");
  f->Edit8->SetText(" ");
  testing::FocusTo(f->Edit10);
  testing::FocusTo(f->Edit3);
  EXPECT_NE(s.LastText().find("\"Descontos %\""), std::string::npos) << s.LastText();
  EXPECT_EQ(f->Edit11->Text(), "100");
  f->Edit8->SetText("10");
  testing::FocusTo(f->Edit3);

  // Purchase 0: the markup is refused with its message.
  f->Edit11->SetText("0");
  testing::FocusTo(f->Edit19);
  testing::FocusTo(f->Edit3);
  EXPECT_EQ(s.LastText(), "É necessário colocar um valor maior que zero para o PREÇO DE COMPRA!");

  struct Caso {
    int crt;
    const char* situacao;
    bool bc, st, grupo;
  } casos[] = {{3, "070", true, true, false}, {3, "030", false, true, false}, {3, "060", false, false, true},
               {3, "040", false, false, false}, {1, "900", true, true, true}, {1, "202", false, true, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.crt) + " " + c.situacao);
    Regime(c.crt);
    f->ComboBox2->SetText(c.situacao);
    EXPECT_TRUE(testing::Click(f->ComboBox2));
    EXPECT_EQ(f->ComboBox3->Enabled(), c.bc);
    EXPECT_EQ(f->ComboBox3->Items().Count(), c.bc ? 4 : 0);
    EXPECT_EQ(f->ComboBox4->Enabled(), c.st);
    EXPECT_EQ(f->ComboBox4->Items().Count(), c.st ? 6 : 0);
    EXPECT_EQ(f->GroupBox7->Enabled(), c.grupo);
  }
  QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
  EXPECT_TRUE(testing::Grab(f, TestOutput() + "/screens/CadProdutosManutForm1.png"));
  // The captions of the sale rates stand apart and the product types show
  // whole.
  EXPECT_EQ(testing::CrowdedChildren(f->GroupBox4), std::vector<std::string>{});
  for (QRadioButton* b : f->RadioGroup1->Handle()->findChildren<QRadioButton*>())
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
  EXPECT_FALSE(f->RadioGroup1->Handle()->geometry().intersects(f->ComboBox6->Handle()->geometry()));
}

// On a machine whose decimal separator is a point the amounts are typed,
// computed, shown and stored with the point.
TEST_F(Produtos, OnAMachineWithAPointAmountsAreTypedShownAndStoredWithThePoint) {
  report::testing::LocalDaMaquina americana(report::testing::MaquinaAmericana());
  ScriptedDialogs s;
  TCadProdutosManutForm1* f = Abre();
  Novo(f, "F1");
  f->Edit7->Clear();
  testing::Type(f->Edit7, "200,5");  // the comma key gives the point
  EXPECT_EQ(f->Edit7->Text(), "200.5");
  testing::FocusTo(f->Edit8);
  f->Edit8->Clear();
  testing::FocusTo(f->Edit9);  // an empty discount is the machine's zero
  EXPECT_EQ(f->Edit8->Text(), "0.00");
  f->Edit9->SetText("10");
  testing::FocusTo(f->Edit10);
  f->Edit10->Clear();
  testing::FocusTo(f->Edit16);
  EXPECT_EQ(f->Edit10->Text(), "0.00");
  EXPECT_EQ(f->Edit11->Text(), "220.5500");
  f->Edit14->SetText("10");
  f->Edit18->SetText("1.5");
  testing::FocusTo(f->Edit18);
  testing::FocusTo(f->Edit17);  // leaves Edit18: "Sim - Markup"
  EXPECT_EQ(f->Edit19->Text(), "220.8808");
  f->Edit19->SetText("1,000.00");  // the machine's thousands separator
  testing::FocusTo(f->Edit19);
  testing::FocusTo(f->Edit3);
  EXPECT_EQ(f->Edit18->Text(), "353.4119");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_TRUE(s.Shown("Gravação realizada com sucesso!"));
  auto p = Le("SELECT PrecoCompra, PrecoVarejo FROM CadProdutos WHERE CodProduto = 'F1'");
  ASSERT_EQ(p->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(p->Fields(0)->AsFloat(), 220.55);
  EXPECT_DOUBLE_EQ(p->Fields(1)->AsFloat(), 1000);
  // Back in correct mode the stored amounts show with the point and store
  // again as they are.
  EXPECT_TRUE(f->RadioButton1->Checked());
  EXPECT_EQ(f->Edit11->Text(), "220.5500");
  EXPECT_EQ(f->Edit19->Text(), "1000.0000");
  EXPECT_EQ(f->Edit8->Text(), "0.0000");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(s.LastText().find("válido"), std::string::npos) << s.LastText();
  // A new product whose amounts stay as the emptied form shows them.
  Novo(f, "F2");
  EXPECT_EQ(f->Edit7->Text(), "0.0000");
  EXPECT_EQ(f->Edit11->Text(), "0.0000");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(s.LastText().find("válido"), std::string::npos) << s.LastText();
  EXPECT_EQ(Conta("CadProdutos WHERE CodProduto = 'F2'"), 1);
  // A clone of F1 ("Voltar" loads it again) takes its amounts as the boxes
  // show them.
  EXPECT_TRUE(testing::Click(f->SpeedButton4));
  EXPECT_EQ(f->Edit1->Text(), "F1");
  s.Modal<TCadProdutosClonarForm1>([](TCadProdutosClonarForm1& d) {
    d.Edit1->SetText("F3");
    d.Edit2->SetText("1");
    testing::Click(d.BitBtn1);
  });
  testing::Key(f, VK_F6);
  EXPECT_EQ(s.LastText(), "Clonagem do produto realizada com sucesso!");
  auto c = Le("SELECT PrecoCompra, PrecoVarejo FROM CadProdutos WHERE CodProduto = 'F3'");
  ASSERT_EQ(c->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(c->Fields(0)->AsFloat(), 220.55);
  EXPECT_DOUBLE_EQ(c->Fields(1)->AsFloat(), 1000);
}

TEST_F(Produtos, ANewCodeUsedInAnotherGroupAsksAndANewTaxSituationIsAdded) {
  ScriptedDialogs s;
  Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G2', 'GRUPO DOIS')");
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao) VALUES ('G2', 'X1', 'OUTRO')");
  Executa("DELETE FROM CadSitTributaria");
  TCadProdutosManutForm1* f = Abre();
  EXPECT_TRUE(testing::Click(f->RadioButton2));
  s.Question("Já existe um produto cadastrado com este código no grupo G2\r\rDeseja CONTINUAR COM A OPERAÇÃO?")
      .Answer(mrCancel);
  testing::FocusTo(f->Edit1);
  testing::Type(f->Edit1, "X1");
  testing::FocusTo(f->Edit3);  // asks, naming the other group
  testing::FocusTo(f->Edit1);
  testing::Type(f->Edit1, "\b\b" "Y1");
  testing::FocusTo(f->Edit3);  // an unused code asks nothing

  testing::FocusTo(f->ComboBox2);
  f->ComboBox2->SetText("0102");
  testing::FocusTo(f->Edit3);
  EXPECT_EQ(Conta("CadSitTributaria WHERE CodSitTrib = '0102'"), 1);
  EXPECT_EQ(f->ComboBox2->Items().Count(), 1);
  testing::FocusTo(f->ComboBox2);
  testing::FocusTo(f->Edit3);  // already there: not added twice
  EXPECT_EQ(Conta("CadSitTributaria"), 1);

  // A unit that is not registered: Cancel leaves the text as typed.
  Executa("DELETE FROM CadUnidades");
  Executa("INSERT INTO CadUnidades (Unidade) VALUES ('UN')");
  s.Question("Deseja cadastrar esta unidade e sua conversão no cadastro de unidades?").Answer(mrCancel);
  testing::FocusTo(f->ComboBox1);
  f->ComboBox1->SetText("CX");
  testing::FocusTo(f->Edit3);
  EXPECT_EQ(f->ComboBox1->Text(), "CX");
  testing::FocusTo(f->ComboBox1);
  f->ComboBox1->SetText("UN");
  testing::FocusTo(f->Edit3);  // a known unit asks nothing
  // OK opens the unit registry with its box empty (the typed unit is not
  // handed over), and the unit stored there joins the list.
  s.Question("Deseja cadastrar esta unidade e sua conversão no cadastro de unidades?");
  s.Modal<TCadUnidadesForm1>([](TCadUnidadesForm1& u) {
    EXPECT_EQ(u.Edit1->Text(), "");
    testing::Type(u.Edit1, "kg");
    testing::Click(u.BitBtn1);
    u.SetModalResult(mrOk);
  });
  testing::FocusTo(f->ComboBox1);
  f->ComboBox1->SetText("KG");
  testing::FocusTo(f->Edit3);
  EXPECT_NE(f->ComboBox1->Items().IndexOf("KG"), -1);
  s.ExpectAllUsed();
}

TEST_F(Produtos, F3EmptiesTheTaxSituationsAndTheHiddenKeysMaskCostsForWhoMaySeeThem) {
  ScriptedDialogs s;
  Executa("DELETE FROM CadSitTributaria");
  Executa("INSERT INTO CadSitTributaria (CodSitTrib) VALUES ('000')");
  Executa("INSERT INTO CadSitTributaria (CodSitTrib) VALUES ('060')");
  Executa("INSERT INTO Permissoes (Usuario, Senha, Administrador) VALUES ('ANA', 'x', 'Não')");
  TCadProdutosManutForm1* f = Abre();
  ASSERT_EQ(f->ComboBox2->Items().Count(), 2);
  s.Question("Confirma a Exclusão de todos registros da Situação Tributária?").Answer(mrCancel);
  testing::Key(f, VK_F3);
  EXPECT_EQ(Conta("CadSitTributaria"), 2);
  s.Question("Confirma a Exclusão de todos registros da Situação Tributária?");
  testing::Key(f, VK_F3);
  EXPECT_EQ(Conta("CadSitTributaria"), 0);
  EXPECT_EQ(f->ComboBox2->Items().Count(), 0);
  EXPECT_TRUE(s.Shown("Todos os registros da Situação Tributária foram limpos com sucesso!"));
  // Ctrl+Shift+F11 masks, Ctrl+Shift+F12 unmasks, each stored; plain F11 does nothing.
  testing::Key(f, VK_F11);
  EXPECT_EQ(f->Edit7->PasswordChar(), L'\0');
  testing::Key(f, VK_F11, {ssCtrl, ssShift});
  EXPECT_EQ(f->Edit7->PasswordChar(), L'*');
  EXPECT_EQ(f->Edit11->PasswordChar(), L'*');
  EXPECT_EQ(Trim(Le("SELECT OcultarPrecos FROM Customizacao")->Fields(0)->AsString()), "Sim");
  testing::Key(f, VK_F12, {ssCtrl, ssShift});
  EXPECT_EQ(f->Edit11->PasswordChar(), L'\0');
  EXPECT_EQ(Trim(Le("SELECT OcultarPrecos FROM Customizacao")->Fields(0)->AsString()), "Não");
  delete f;
  // A user who may not see costs cannot unmask them.
  UsuarioLogado = "ANA";
  f = Abre();
  testing::Key(f, VK_F12, {ssCtrl, ssShift});
  EXPECT_EQ(f->Edit7->PasswordChar(), L'*');
  EXPECT_EQ(Trim(Le("SELECT OcultarPrecos FROM Customizacao")->Fields(0)->AsString()), "Não");
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::products
