/*
 * Runs the test print of two preprinted sheets, Duplicata and Boleto, against a Firebird test
 * database and compares the text the print engine ends up with. Each test inserts one page row and
 * several body rows, then hands them to TestaFolha through two table components opened on the same
 * connection. The engine passes itself to its Saida handler, which here writes files, counts calls
 * or does nothing. The page row has to exist before a run, since without it nothing is output.
 */
#include <gtest/gtest.h>

#include "core/schema/create_tables.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/report/testing/pdf_tools.h"
#include "system_tools/sheet_test_print.h"

namespace quinvo::system_tools {
namespace {

using report::TRDprint;

class SheetTestPrint : public db::testing::FbTest {
 protected:
  void SetUp() override {
    FbTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so without this check the
    // table creation below would still run.
    if (IsSkipped()) return;
    for (const schema::TableDef& d : schema::AllTables())
      for (const char* n : {"ConfigPaginaDP", "ConfigCorpoDP", "ConfigPaginaBLPI", "ConfigCorpoBLPI"})
        if (SameText(d.name, n)) model_.push_back(d);
    schema::OpcoesCriacao op;
    // The options hold only a pointer, so the list is a member that is filled before CriaTabelas
    // reads it.
    op.tabelas = &model_;
    schema::CriaTabelas(Conn(), op);
  }
  void Field(const char* table, int empresa, const std::string& campo, int linha, int coluna, int tamanho,
             const char* detalhe) {
    Conn().ExecuteDirect(std::string("insert into ") + table +
                         " (CodEmpresa, Campo, Linha, Coluna, Tamanho, Detalhe) values (" + std::to_string(empresa) +
                         ", '" + campo + "', " + std::to_string(linha) + ", " + std::to_string(coluna) + ", " +
                         std::to_string(tamanho) + ", '" + detalhe + "')");
  }
  // The handler stays in r after this method returns, which is why name is captured by copy. A
  // second run under the same name writes to the same two paths.
  void Print(FolhaPreImpressa f, TRDprint& r, const std::string& name) {
    r.Saida = [name](const TRDprint& e) {
      auto dir = report::testing::TestOutput("reports");
      e.gerarTXT((dir / (name + ".txt")).string());
      e.gerarPDF((dir / (name + ".pdf")).string());
    };
    Testa(f, r);
  }
  // The test over fresh whole-table components of the sheet's two tables.
  void Testa(FolhaPreImpressa f, TRDprint& r, const PassoImpressaoFolha& passo = {}) {
    const bool dp = f == FolhaPreImpressa::Duplicata;
    db::Table pagina, corpo;
    pagina.SetConnection(&Conn());
    corpo.SetConnection(&Conn());
    pagina.SetTableName(dp ? "CONFIGPAGINADP" : "CONFIGPAGINABLPI");
    corpo.SetTableName(dp ? "CONFIGCORPODP" : "CONFIGCORPOBLPI");
    // An empty step converts to false and takes the plain call. With a step, the wrapper runs it
    // first, then notes the Campo of the row corpo stands on, and prints the field itself through
    // ImprimeCampoFolha.
    if (passo) {
      TestaFolha(f, 1, pagina, corpo, r, [&](const std::string& texto) {
        passo(texto);
        campos_.push_back(corpo.FieldByName("Campo")->AsString());
        ImprimeCampoFolha(r, corpo, texto);
      });
    } else {
      TestaFolha(f, 1, pagina, corpo, r);
    }
  }
  // Collects over every stepped run of one test and is not cleared in between; GoogleTest builds a
  // new fixture for each test, so it starts empty.
  std::vector<std::string> campos_;
  schema::TableList model_;
};

TEST_P(SheetTestPrint, DuplicataPrintsEachFieldNameCutToItsWidth) {
  // A page row with no counts stops the test before the report opens.
  Conn().ExecuteDirect(
      "insert into ConfigPaginaDP (CodEmpresa, CPP, LPP, Largura, Altura, Acentuacao) values (1, 10, 6, 21.5, 27.94, "
      "'Transliterate')");
  {
    TRDprint vazio;
    int aberto = 0;
    vazio.Saida = [&](const TRDprint&) { ++aberto; };
    EXPECT_ANY_THROW(Testa(FolhaPreImpressa::Duplicata, vazio));
    EXPECT_EQ(aberto, 0);
  }
  // Completes the same page row, so the run that threw above can now go through; 85 and 66 must
  // reach the engine as its column and line counts.
  Conn().ExecuteDirect("update ConfigPaginaDP set Colunas = 85, Linhas = 66 where CodEmpresa = 1");
  Field("ConfigCorpoDP", 1, "EMISSÃO", 1, 1, 30, "NORMAL");
  Field("ConfigCorpoDP", 1, "TELEFONE", 2, 1, 5, "COMP17 + NEGRITO");
  Field("ConfigCorpoDP", 1, "VALOR POR EXTENSO", 3, 1, 0, "NORMAL");     // width 0: an empty text
  Field("ConfigCorpoDP", 1, "INSCRIÇÃO ESTADUAL", 4, 1, 30, "NORMAL");  // without CPF/CNPJ: left out
  Field("ConfigCorpoDP", 1, "CEP", 5, 4, 30, "TAMANHO ERRADO");          // no such font: left out
  Field("ConfigCorpoDP", 2, "VALOR", 6, 1, 30, "NORMAL");                // another company
  TRDprint r;
  // What a label test leaves in the shared engine stays: the sample does
  // not set the printer model, the lines per inch or the orientation.
  r.Impressora = report::TModeloImpressora::Grafico;
  // Differs on purpose from the LPP of 6 in the page row, so the check after the run shows that
  // the row does not override it.
  r.TamanhoQteLPP = report::TQteLPP::Oito;
  r.Orientacao = report::TOrientacao::poLandscape;
  Print(FolhaPreImpressa::Duplicata, r, "DuplicataTeste");
  EXPECT_EQ(r.TamanhoQteColunas, 85);
  EXPECT_EQ(r.TamanhoQteLinhas, 66);
  EXPECT_EQ(r.Impressora, report::TModeloImpressora::Grafico);
  EXPECT_EQ(r.TamanhoQteLPP, report::TQteLPP::Oito);
  EXPECT_EQ(r.Orientacao, report::TOrientacao::poLandscape);
  EXPECT_EQ(r.FonteTamanhoPadrao, report::TTamanhoFonte::S12cpp);
  EXPECT_TRUE(r.OpcoesPreview.PaginaZebrada);
  EXPECT_EQ(r.TextoPlano(), "EMISSÃO\n(DDD)\n");
  // Item 0 is EMISSÃO and item 1 TELEFONE; the two parts of "COMP17 + NEGRITO" arrive as combined
  // font flags.
  EXPECT_EQ(r.Paginas()[0].itens[1].fonte, report::fonte::Comp17 | report::fonte::Negrito);

  // With its CPF/CNPJ row the state registration shows; a wide TELEFONE carries its prefix.
  Conn().ExecuteDirect("update ConfigCorpoDP set Tamanho = 20 where Campo = 'TELEFONE'");
  Field("ConfigCorpoDP", 1, "CPF/CNPJ", 7, 1, 30, "EXPANDIDO");
  Print(FolhaPreImpressa::Duplicata, r, "DuplicataTeste");
  EXPECT_EQ(r.TextoPlano(), "EMISSÃO\n(DDD) TELEFONE\n\nINSCRIÇÃO ESTADUAL\n\n\nCPF/CNPJ\n");
}

TEST_P(SheetTestPrint, BoletoPrefersCedenteAndNeverPrintsTheQuantity) {
  Conn().ExecuteDirect("insert into ConfigPaginaBLPI (CodEmpresa, Linhas, Colunas) values (1, 30, 80)");
  Field("ConfigCorpoBLPI", 1, "BENEFICIÁRIO", 1, 1, 30, "NORMAL");
  Field("ConfigCorpoBLPI", 1, "CEDENTE", 2, 1, 30, "NORMAL");
  Field("ConfigCorpoBLPI", 1, "QUANTIDADE", 3, 1, 30, "NORMAL");
  Field("ConfigCorpoBLPI", 1, "SACADO", 4, 10, 3, "COMP12");
  TRDprint r;
  Print(FolhaPreImpressa::Boleto, r, "BoletoPreImpressoTeste");
  EXPECT_EQ(r.TextoPlano(), "\nCEDENTE\n\n         SAC\n");
  // The printing step finds the body table on the field's row.
  std::vector<std::string> textos;
  TRDprint passo;
  passo.Saida = [](const TRDprint&) {};
  Testa(FolhaPreImpressa::Boleto, passo, [&](const std::string& t) { textos.push_back(t); });
  EXPECT_EQ(campos_, (std::vector<std::string>{"CEDENTE", "SACADO"}));
  // The step receives the text already cut, while the row still gives the full name SACADO. The
  // dropped fields never reach the step.
  EXPECT_EQ(textos, (std::vector<std::string>{"CEDENTE", "SAC"}));
  EXPECT_EQ(passo.TextoPlano(), "\nCEDENTE\n\n         SAC\n");

  TRDprint none;  // no page row of the company: nothing at all
  int shown = 0;
  none.Saida = [&](const TRDprint&) { ++shown; };
  // Unlike a page row without counts, which throws, a missing row returns quietly; an exception
  // here would fail the test.
  Testa(FolhaPreImpressa::Duplicata, none);
  EXPECT_EQ(shown, 0);
}

QUINVO_FB_TEST_SUITE(SheetTestPrint);

}  // namespace
}  // namespace quinvo::system_tools
