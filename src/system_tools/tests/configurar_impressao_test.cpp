/*
 * Drives the printing set-up form against a test database, with scripted dialogs answering in the
 * user's place. The fixture builds the five Config tables and the data module over them, and makes
 * company 1 the current one. The tests fill the form's boxes, click its buttons and read the
 * tables back with plain SQL, so they check the stored row as well as the screen. Sizes are
 * centimetres turned into character counts through a pitch per inch: 21,5 / 2,54 * 10 gives 84,6,
 * counted as 85. Later tests cover the label layout's two modes and the text that the test buttons
 * print.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "core/schema/create_tables.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/report/text_grid.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "system_tools/forms/configurar_impressao_form.h"

namespace quinvo::system_tools {
namespace {

using db::testing::FbTest;
using namespace quinvo::ui;
namespace t = quinvo::ui::testing;

// Order matters at both ends: the tables must exist before the data module is built on the
// connection, and the module must go before the base fixture takes the connection down.
class ConfigurarImpressaoTest : public FbTest {
 protected:
  void SetUp() override {
    FbTest::SetUp();
    // A skip raised in the base SetUp returns from that function alone, so it is tested here
    // again; without this the table creation below would still run.
    if (IsSkipped()) return;
    for (const schema::TableDef& d : schema::AllTables())
      for (const char* n : {"ConfigPaginaDP", "ConfigCorpoDP", "ConfigEtiquetas", "ConfigPaginaBLPI",
                            "ConfigCorpoBLPI"})
        if (SameText(d.name, n)) model_.push_back(d);
    schema::OpcoesCriacao op;
    // The options hold the address of the list, not a copy, so the list is a member and is filled
    // before this point.
    op.tabelas = &model_;
    schema::CriaTabelas(Conn(), op);
    md_tb_ = std::make_unique<TMD_Tb>(nullptr, &Conn());
    // CodEmpresaAtual is a global. The rows the forms write carry this company number, and
    // TearDown sets it back to 0 so that it does not leak into other tests.
    CodEmpresaAtual = 1;
  }
  void TearDown() override {
    // GoogleTest runs TearDown after a skipped SetUp too; the pointer is then still null and the
    // reset does nothing.
    md_tb_.reset();
    CodEmpresaAtual = 0;
    FbTest::TearDown();
  }
  // Gives one string per row with the values joined by a bar, such as "1|10|6", and a null written
  // as <null>, so that a whole result compares with a literal list. Row order is the query's own:
  // a test expecting several rows needs an "order by".
  std::vector<std::string> Rows(const std::string& sql) {
    auto st = Conn().Prepare(sql);
    st->Execute();
    std::vector<db::Value> r;
    std::vector<std::string> out;
    while (st->Fetch(r)) {
      std::string line;
      for (const auto& v : r) line += (line.empty() ? "" : "|") + (v.IsNull() ? std::string("<null>") : v.ToText());
      out.push_back(line);
    }
    return out;
  }
  // Types into a box that has the focus, as the user does.
  static void Digita(TEdit* e, const std::string& s) {
    e->SetFocus();
    t::Drain();
    t::Type(e, s);
  }

  schema::TableList model_;
  std::unique_ptr<TMD_Tb> md_tb_;
};

TEST_P(ConfigurarImpressaoTest, PageSetUpCountsAndStoring) {
  t::ScriptedDialogs dialogs;
  TConfigurarImpressaoForm1 f(nullptr);
  f.Show();
  t::Drain();
  AbaFolha& a = f.Duplicata;
  EXPECT_TRUE(a.Colunas->Caption().empty());
  EXPECT_TRUE(a.CPP->Focused());

  // The width before the pitch: the message at each keystroke and no count.
  Digita(a.Largura, "21");
  // One message per keystroke: "2" and "1" make two.
  EXPECT_EQ(dialogs.Texts().size(), 2u);
  EXPECT_EQ(dialogs.Texts().back(), kFaltaCPP);
  a.CPP->SetText("10");
  // The pitch was set by code after the width was typed, and that alone starts no count; the
  // caption fills at the next typing in a size box.
  EXPECT_TRUE(a.Colunas->Caption().empty());
  a.LPP->SetText("6");
  a.Largura->SetText("");
  // A typed pitch is a decimal number like the size.
  a.CPP->SetText("12,5");
  // 2,54 cm is one inch, so the count equals the pitch, 12,5. The expected 13 pins the half going
  // up; rounding halves to the even number would give 12.
  Digita(a.Largura, "2,54");  // 12,50 -> 13
  EXPECT_EQ(a.Colunas->Caption(), "Qtde de Colunas: 13");
  a.CPP->SetText("10");
  a.Largura->SetText("");
  Digita(a.Largura, "21,5");  // 84,64... -> 85
  EXPECT_EQ(a.Colunas->Caption(), "Qtde de Colunas: 85");
  // 27,94 / 2,54 is 11 inches, times 6 lines is 66 with no remainder, so a floating-point residue
  // must not push the count to 65 or 67.
  Digita(a.Altura, "27,94");  // exactly 66
  EXPECT_EQ(a.Linhas->Caption(), "Qtde de Linhas: 66");

  // An incomplete set-up writes nothing.
  a.CPP->SetText("");
  // Drops the messages of the keystrokes above, so that the exact comparison below sees what this
  // click alone shows.
  dialogs.ClearLog();
  a.GravarPagina->Click();
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{kFaltaAjuste});
  EXPECT_TRUE(Rows("select CodEmpresa from ConfigPaginaDP").empty());

  a.CPP->SetText("10");
  a.Acentuacao->SetChecked(true);
  a.GravarPagina->Click();
  a.GravarPagina->Click();  // the second edits the same row
  // A single expected row proves that the second click inserted nothing. The counts are stored
  // next to the sizes, and the ticked accent box is stored as a word; the "S" is the form's own
  // value, as the test never sets it.
  EXPECT_EQ(Rows("select CodEmpresa, CPP, LPP, Largura, Altura, Colunas, Linhas, Gerenciador, Acentuacao "
                 "from ConfigPaginaDP"),
            std::vector<std::string>{"1|10|6|21,5|27,94|85|66|S|Transliterate"});
  // The two sheets have separate page tables, so storing the duplicata must leave the boleto's
  // empty.
  EXPECT_TRUE(Rows("select CodEmpresa from ConfigPaginaBLPI").empty());

  // A malformed size is refused and the stored row stays as it was.
  a.Largura->SetText("21,x");
  EXPECT_ANY_THROW(a.GravarPagina->Click());
  EXPECT_EQ(Rows("select Largura from ConfigPaginaDP"), std::vector<std::string>{"21,5"});
  f.Close();

  // Opening again shows the stored row without recounting.
  TConfigurarImpressaoForm1 g(nullptr);
  g.Show();
  t::Drain();
  EXPECT_EQ(g.Duplicata.Largura->Text(), "21,5");
  EXPECT_EQ(g.Duplicata.Colunas->Caption(), "Qtde de Colunas: 85");
  EXPECT_TRUE(g.Duplicata.Acentuacao->Checked());
  EXPECT_TRUE(g.Boleto.Largura->Text().empty());
  EXPECT_TRUE(t::Grab(&g, (report::testing::TestOutput("screens") / "ConfigurarImpressaoForm1.png").string()));
}

TEST_P(ConfigurarImpressaoTest, BodyRowsAreCheckedPerSheetAndCompany) {
  // This row belongs to company 2 while the form works for company 1: it must neither block the
  // same field there nor appear in its list.
  Conn().ExecuteDirect("insert into ConfigCorpoDP (CodEmpresa, Campo, Linha, Coluna, Tamanho, Detalhe) "
                       "values (2, 'VALOR', 1, 1, 10, 'NORMAL')");
  t::ScriptedDialogs dialogs;
  TConfigurarImpressaoForm1 f(nullptr);
  f.Show();
  t::Drain();
  // Fills the five body boxes by code and presses the store button. Column 5 and size 12 are
  // fixed, so the calls differ just in field, line and font.
  auto entra = [](AbaFolha& a, const char* campo, const char* linha, const char* detalhe) {
    a.Campo->SetText(campo);
    a.Linha->SetText(linha);
    a.Coluna->SetText("5");
    a.Tamanho->SetText("12");
    a.Detalhe->SetText(detalhe);
    a.GravarCorpo->Click();
  };
  entra(f.Duplicata, "VALOR", "3", "NORMAL");      // another company has it: accepted
  entra(f.Duplicata, "VENCIMENTO", "2", "COMP12");
  entra(f.Duplicata, "VALOR", "4", "NORMAL");      // refused
  entra(f.Boleto, "VENCIMENTO", "7", "COMP17");    // the boleto checks only its own table
  entra(f.Boleto, "SACADO", "8", "");              // incomplete
  // Five entries give two messages, in the order of the clicks: the repeated VALOR and then the
  // SACADO without a font. The other three are stored silently.
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{kCampoLancado, kFaltaCorpoBL}));
  EXPECT_EQ(Rows("select Campo, Linha, Coluna, Tamanho, Detalhe from ConfigCorpoDP where CodEmpresa = 1 "
                 "order by Linha"),
            (std::vector<std::string>{"VENCIMENTO|2|5|12|COMP12", "VALOR|3|5|12|NORMAL"}));
  EXPECT_EQ(Rows("select Campo from ConfigCorpoBLPI where CodEmpresa = 1"), std::vector<std::string>{"VENCIMENTO"});
  // The list shows the company's rows by line, and the boxes are emptied.
  EXPECT_EQ(f.Duplicata.Corpo->RecordCount(), 2);
  EXPECT_EQ(f.Duplicata.Corpo->FieldByName("Campo")->AsString(), "VENCIMENTO");
  EXPECT_EQ(f.Duplicata.Campo->Text(), "VALOR");  // a refused entry stays in the boxes

  // "Excluir": Cancel keeps the selected row, OK deletes it.
  dialogs.Question("Confirma a Exclusão do Registro?").Cancel();
  f.Duplicata.Excluir->Click();
  EXPECT_EQ(Rows("select count(*) from ConfigCorpoDP where CodEmpresa = 1"), std::vector<std::string>{"2"});
  dialogs.Question("Confirma a Exclusão do Registro?");
  f.Duplicata.Excluir->Click();
  dialogs.ExpectAllUsed();
  EXPECT_EQ(Rows("select Campo from ConfigCorpoDP where CodEmpresa = 1"), std::vector<std::string>{"VALOR"});
}

// The body lists edit in place through drop-down lists: the duplicata's
// fields without "TELEFONE", the boleto's with "CEDENTE" for "BENEFICIÁRIO",
// and the fonts in both; a name picked there is written to the row.
TEST_P(ConfigurarImpressaoTest, BodyListsOfferTheirFieldAndFontNames) {
  Conn().ExecuteDirect("insert into ConfigCorpoDP (CodEmpresa, Campo, Linha, Coluna, Tamanho, Detalhe) "
                       "values (1, 'VALOR', 1, 1, 10, 'NORMAL')");
  Conn().ExecuteDirect("insert into ConfigCorpoBLPI (CodEmpresa, Campo, Linha, Coluna, Tamanho, Detalhe) "
                       "values (1, 'SACADO', 2, 1, 30, 'COMP12')");
  TConfigurarImpressaoForm1 f(nullptr);
  f.Show();
  t::Drain();
  // One drop-down to try: the sheet, the grid column (0 for the field name, 4 for the font), the
  // name to pick, and what the list must and must not offer.
  struct Caso {
    AbaFolha* aba;
    int coluna;
    const char* escolha;
    std::vector<std::string> esperadas;  // the first ones offered
    const char* ausente;
  };
  // The first and third cases edit the same duplicata row in different columns, so the final query
  // expects both picks together in one row.
  const std::vector<Caso> casos = {
      {&f.Duplicata, 0, "VENCIMENTO", {"EMISSÃO", "VALOR", "NÚMERO DUPLICATA"}, "TELEFONE"},
      {&f.Boleto, 0, "CEDENTE", {"LOCAL DE PAGAMENTO", "VENCIMENTO", "CEDENTE", "AGÊNCIA/CÓD. CEDENTE"},
       "BENEFICIÁRIO"},
      {&f.Duplicata, 4, "COMP20 + NEGRITO", {"EXPANDIDO", "NORMAL", "COMP12", "COMP17", "COMP20"}, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.escolha);
    QTableView* v = c.aba->Lista->View();
    const QModelIndex i = v->model()->index(0, c.coluna);
    ASSERT_TRUE(v->model()->flags(i) & Qt::ItemIsEditable);
    // The editor is asked straight from the column's delegate, without opening the cell in the
    // view. The caller owns it, so the unique_ptr deletes it at the end of the case.
    std::unique_ptr<QWidget> editor(v->itemDelegateForIndex(i)->createEditor(v->viewport(), QStyleOptionViewItem(), i));
    auto* box = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isEditable());
    std::vector<std::string> itens;
    for (int n = 0; n < box->count(); ++n) itens.push_back(box->itemText(n).toStdString());
    EXPECT_EQ(std::vector<std::string>(itens.begin(), itens.begin() + static_cast<long>(c.esperadas.size())),
              c.esperadas);
    EXPECT_EQ(std::count(itens.begin(), itens.end(), std::string(c.ausente)), 0);
    // The whole length is checked too, since the comparison above covers just the first names: 10
    // fonts, 17 duplicata fields, 18 boleto fields.
    EXPECT_EQ(itens.size(), c.coluna == 4 ? 10u : (c.aba == &f.Duplicata ? 17u : 18u));
    // The same three steps a grid edit takes: load the cell into the box, change the text, hand it
    // back to the model.
    v->itemDelegateForIndex(i)->setEditorData(box, i);
    box->setCurrentText(QString::fromStdString(c.escolha));
    v->itemDelegateForIndex(i)->setModelData(box, v->model(), i);
    // Post stores the edited record; the queries after the loop read the database, not the grid.
    c.aba->Corpo->Post();
  }
  EXPECT_EQ(Rows("select Campo, Detalhe from ConfigCorpoDP where CodEmpresa = 1"),
            std::vector<std::string>{"VENCIMENTO|COMP20 + NEGRITO"});
  EXPECT_EQ(Rows("select Campo from ConfigCorpoBLPI where CodEmpresa = 1"), std::vector<std::string>{"CEDENTE"});
}

TEST_P(ConfigurarImpressaoTest, LabelLayoutKeepsTheOtherModesColumns) {
  t::ScriptedDialogs dialogs;
  TConfigurarImpressaoForm1 f(nullptr);
  f.Show();
  t::Drain();
  EXPECT_FALSE(f.ComboBox20->Visible());
  EXPECT_FALSE(f.Item("CodBarras").Flag->Visible());
  EXPECT_EQ(f.ComboBox20->Items().Count(), 7);
  // Text mode keeps the port-selection box and puts each font list in front
  // of the font-number box it shares its place with.
  auto listaNaFrente = [](const auto& it) {
    const QObjectList& irmaos = it.Fonte->Handle()->parentWidget()->children();
    return irmaos.indexOf(it.Fonte->Handle()) > irmaos.indexOf(it.Fonte1->Handle());
  };
  EXPECT_TRUE(f.CheckBox15->Visible());
  EXPECT_TRUE(listaNaFrente(f.Item("Produto")));
  EXPECT_TRUE(listaNaFrente(f.Item("CampoLivre")));

  f.SpeedButton18->Click();
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{kFaltaEtiqueta});
  EXPECT_TRUE(Rows("select CodEmpresa from ConfigEtiquetas").empty());

  // Labels take no pitch from the user. The counts fit 12 characters and 6 lines per inch: 10 /
  // 2,54 * 12 = 47,24 and 2,5 / 2,54 * 6 = 5,91. Between them they show rounding to the nearest,
  // neither always up nor always down.
  Digita(f.Edit24, "10");   // 47,24... -> 47
  Digita(f.Edit25, "2,5");  // 5,90... -> 6
  EXPECT_EQ(f.Label46->Caption(), "Qtde de Colunas: 47");
  EXPECT_EQ(f.Label47->Caption(), "Qtde de Linhas: 6");
  // Printer-language mode: empty boxes get their defaults.
  f.CheckBox4->SetChecked(true);
  // The handler is called by hand after the box is set by code, so that the form switches to the
  // mode just ticked.
  f.CheckBox4Click();
  EXPECT_TRUE(f.ComboBox20->Visible());
  EXPECT_TRUE(f.Item("Produto").Centralizar->Visible());
  EXPECT_EQ(f.Item("Produto").Centralizar->Caption(), "Centralizar Texto");
  f.ComboBox20->SetText("etqZPLII");
  for (const char* p : {"Logomarca", "Produto"}) f.Item(p).Flag->SetChecked(true);
  f.SpeedButton18->Click();
  // Logomarca was ticked with its boxes empty and gets 1, 1, 9, 12 and 1 as defaults. ProdutoF
  // stays null because the font list belongs to text mode, and the unticked Cliente is stored as
  // N.
  EXPECT_EQ(Rows("select QtdeColunas, QtdeLinhas, TPImpressao, Modelo, Logomarca, LogomarcaL, LogomarcaC, "
                 "LogomarcaF1, LogomarcaSF1, LogomarcaMP, ProdutoF1, ProdutoSF1, ProdutoF, Cliente "
                 "from ConfigEtiquetas"),
            std::vector<std::string>{"47|6|1|etqZPLII|S|1|1|9|12|1|0|0|<null>|N"});

  // Text mode: only XF is written; the printer-language columns stay.
  f.CheckBox4->SetChecked(false);
  f.CheckBox4Click();
  f.Item("Produto").Fonte->SetItemIndex(3);
  // A value for the other mode's font box: ProdutoF1 must still read 0 after the store, while
  // ProdutoF takes the 3.
  f.Item("Produto").Fonte1->SetText("5");
  f.Item("Logomarca").Flag->SetChecked(false);
  // The item is unticked, so this 9 must not be stored; LogomarcaL keeps its 1.
  f.Item("Logomarca").Linha->SetText("9");
  // Only the height changed: QtdeLinhas is rewritten, QtdeColunas stays.
  f.Edit25->SetText("");
  Digita(f.Edit25, "5");
  // A planted caption: the width was not typed again, so 99 must not reach the row and QtdeColunas
  // stays 47. The new height gives 5 / 2,54 * 6 = 11,8, hence 12 lines.
  f.Label46->SetCaption("Qtde de Colunas: 99");
  f.SpeedButton18->Click();
  EXPECT_EQ(Rows("select QtdeColunas, QtdeLinhas, TPImpressao, ProdutoF, ProdutoF1, Logomarca, LogomarcaL "
                 "from ConfigEtiquetas"),
            std::vector<std::string>{"47|12|0|3|0|N|1"});
  f.Close();

  TConfigurarImpressaoForm1 g(nullptr);
  g.Show();
  t::Drain();
  EXPECT_EQ(g.Item("Produto").Fonte->ItemIndex(), 3);
  EXPECT_EQ(g.Item("Logomarca").Linha->Text(), "1");  // the unticked item kept its position
  EXPECT_FALSE(g.Item("Logomarca").Flag->Checked());
  g.PageControl1->SetActivePage(g.TabSheet4);
  EXPECT_TRUE(t::Grab(&g, (report::testing::TestOutput("screens") / "ConfigurarImpressaoForm1_Etiquetas.png").string()));
  g.CheckBox4->SetChecked(true);
  g.CheckBox4Click();
  EXPECT_TRUE(
      t::Grab(&g, (report::testing::TestOutput("screens") / "ConfigurarImpressaoForm1_EtiquetasPPLA.png").string()));
}

TEST_P(ConfigurarImpressaoTest, TestButtonsPrintTheStoredLayouts) {
  Conn().ExecuteDirect("insert into ConfigPaginaDP (CodEmpresa, CPP, LPP, Largura, Altura, Colunas, Linhas, "
                       "Acentuacao) values (1, 10, 6, 21.5, 27.94, 85, 66, 'SemAcento')");
  Conn().ExecuteDirect("insert into ConfigCorpoDP (CodEmpresa, Campo, Linha, Coluna, Tamanho, Detalhe) "
                       "values (1, 'VALOR', 3, 5, 20, 'NORMAL')");
  Conn().ExecuteDirect("insert into ConfigCorpoDP (CodEmpresa, Campo, Linha, Coluna, Tamanho, Detalhe) "
                       "values (1, 'EMISSÃO', 1, 1, 20, 'NORMAL')");
  Conn().ExecuteDirect("insert into ConfigEtiquetas (CodEmpresa, Largura, Altura, QtdeColunas, QtdeLinhas, "
                       "TPImpressao, Produto, ProdutoL, ProdutoC, ProdutoF) values (1, 10, 2.5, 47, 6, 0, 'S', 2, 4, 1)");
  TMD_Comum md(nullptr);
  std::vector<std::string> saidas;
  // Catches each finished report as plain text, so the test can compare characters, line breaks
  // and leading spaces.
  md.RDprint1->Saida = [&](const report::TRDprint& r) { saidas.push_back(r.TextoPlano()); };
  t::ScriptedDialogs dialogs;
  TConfigurarImpressaoForm1 f(nullptr);
  f.Show();
  t::Drain();
  f.Duplicata.Testar->Click();
  // The sheet's body table stands on the last field printed.
  EXPECT_EQ(MD_Tb->ZTbConfigCorpoDP->FieldByName("Campo")->AsString(), "VALOR");
  f.Boleto.Testar->Click();  // no boleto page row: nothing printed
  f.SpeedButton17->Click();
  // Three clicks, two reports: the duplicata and the label. It is an ASSERT because the lines
  // below index both.
  ASSERT_EQ(saidas.size(), 2u);
  EXPECT_EQ(saidas[0], "EMISSAO\n\n    VALOR\n");  // without accents, as the page says
  EXPECT_NE(saidas[1].find("\n   Descri"), std::string::npos) << saidas[1];  // line 2, column 4
}

QUINVO_FB_TEST_SUITE(ConfigurarImpressaoTest);

}  // namespace
}  // namespace quinvo::system_tools
