/*
 * Checks the report engine from written cells to output, and the label printer from drawing calls
 * to the bytes left in a port file. The grid tests share one pattern: install a Saida handler, set
 * the size, call Abrir, write, call Fechar, then read the pages back as plain text, as a drawn
 * Document or as files. Reading after Fechar works because closing keeps the pages. The label
 * tests run a label through activation, drawing and printing, then compare whole files or expect
 * exceptions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/report/label_printer.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/report/text_grid.h"

namespace quinvo::report {
namespace {

namespace fs = std::filesystem;
using testing::TestOutput;

// The engine's Fechar sends nowhere (the tests read the pages).
void Keep(TRDprint& r) {
  // An empty handler is enough: once Saida is set, Fechar returns right after calling it and
  // reaches neither the preview nor the printer.
  r.Saida = [](const TRDprint&) {};
}

// Binary mode keeps "\r" and "\f" as written, so comparisons are byte for byte.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(TextGrid, LaterItemsOverwriteColumnsAndPagesSplitByFormFeed) {
  TRDprint r;
  Keep(r);
  // A tiny 5 by 20 grid makes both the right edge and the bottom easy to cross.
  r.TamanhoQteLinhas = 5;
  r.TamanhoQteColunas = 20;
  r.Abrir();
  r.Imp(1, 1, "ABCDEFGHIJ");
  r.Imp(1, 3, "xy");           // overwrites C and D only
  // Three characters ending before column 10 fill columns 7 to 9, which leaves column 10 free for
  // the bar written next.
  r.ImpD(2, 10, "123");        // ends before column 10
  r.Imp(2, 10, "|");
  // The formatted value has 12 characters, so it starts at column 15 - 12 = 3, behind two blanks.
  r.ImpVal(3, 15, "###,###,##0.00", 1234567.5);
  r.Imp(4, 18, "truncated");   // cut at column 20
  r.Imp(9, 1, "off the page");
  r.Novapagina();
  r.LinhaH(2, 1, 5);
  r.Fechar();
  EXPECT_EQ(r.TextoPlano(),
            "ABxyEFGHIJ\n"
            "      123|\n"
            "  1.234.567,50\n"
            "                 tru\n"
            "\f\n"
            "-----\n");
  auto grid = r.Grade(1);
  EXPECT_TRUE(grid[1][0].regua);
}

TEST(TextGrid, AccentsFollowTheSettingAndMasksFormatNumbers) {
  TRDprint r;
  Keep(r);
  r.Abrir();
  r.Imp(1, 1, "Descrição Nº°");
  r.Acentuacao = TAcentuacao::Transliterate;
  r.Imp(2, 1, "Descrição");
  r.Fechar();
  EXPECT_EQ(r.TextoPlano(), "Descricao Nº°\nDescrição\n");
  // The drawn pages (preview, printer, PDF) print every letter as written:
  // only a character printer's plain grid loses the accents.
  std::string desenhado;
  const Document doc = r.Documento();
  for (const auto& op : doc.pages.at(0).ops)
    if (const auto* t = std::get_if<TextOp>(&op))
      for (const auto& l : t->lines) desenhado += l + "\n";
  EXPECT_NE(desenhado.find("Descrição Nº°"), std::string::npos) << desenhado;
  EXPECT_EQ(desenhado.find("Descricao"), std::string::npos) << desenhado;
  struct Case {
    const char* mask;
    double v;
    const char* text;
  } cases[] = {{"###,##0.00", 0, "0,00"}, {"###,##0.00", -1234.567, "-1.234,57"}, {"0.000", 2.5, "2,500"},
               {"0", 7.6, "8"}};
  // Masks are written with a decimal point, while results use a decimal comma. A comma in the mask
  // turns on thousands grouping.
  for (const auto& c : cases) EXPECT_EQ(FormatMask(c.mask, c.v), c.text) << c.mask << " " << c.v;
}

TEST(TextGrid, DocumentPlacesCellsOnTheGridWithTheirPitch) {
  TRDprint r;
  Keep(r);
  // The grid takes 70 * 2.54 = 177.8 mm of the 190 available and 60 * 25.4 / 6 = 254 mm of 277, so
  // the millimetre checks below need no scale factor.
  r.TamanhoQteLinhas = 60;  // 60 x 70 at 10 cpi and 6 lpi fit A4 within 10 mm margins: no shrinking
  r.TamanhoQteColunas = 70;
  r.Abrir();
  r.Imp(3, 11, "ABC");
  r.ImpF(3, 14, "DE", fonte::Expandido | fonte::Negrito);
  r.ImpF(4, 1, "small", fonte::Comp17);
  r.ImpF(6, 11, "mid", fonte::Comp15);
  r.LinhaH(5, 1, 70);
  r.Fechar();
  Document d = r.Documento();
  ASSERT_EQ(d.pages.size(), 1u);
  std::vector<const TextOp*> texts;
  const LineOp* rule = nullptr;
  for (const auto& op : d.pages[0].ops) {
    // The document lists runs by line and then from left to right, which fixes the indexes used
    // below whatever the order of the writes.
    if (auto* t = std::get_if<TextOp>(&op)) texts.push_back(t);
    if (auto* l = std::get_if<LineOp>(&op)) rule = l;
  }
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0]->lines[0], "ABC");
  EXPECT_NEAR(texts[0]->rect.x, 10 + 10 * 2.54, 1e-9);
  EXPECT_NEAR(texts[0]->rect.y, 10 + 2 * 25.4 / 6, 1e-9);
  EXPECT_NEAR(texts[0]->font.points, 12, 1e-9);
  // Double width comes from stretching the font, not from a larger point size, so the row height
  // stays the same.
  EXPECT_EQ(texts[1]->font.stretch, 200);
  EXPECT_TRUE(texts[1]->font.bold);
  // Two characters at 5 cpi take 5.08 mm each.
  EXPECT_NEAR(texts[1]->rect.w, 2 * 5.08, 1e-9);
  EXPECT_NEAR(texts[2]->font.points, 120.0 / 17, 1e-9);
  // The 15-cpi pitch, from its column.
  EXPECT_NEAR(texts[3]->font.points, 120.0 / 15, 1e-9);
  EXPECT_NEAR(texts[3]->rect.x, 10 + 10 * 2.54, 1e-9);
  ASSERT_NE(rule, nullptr);
  EXPECT_NEAR(rule->x2 - rule->x1, 70 * 2.54, 1e-9);

  // A grid wider than the paper shrinks to fit (117 columns at 12 cpi).
  r.TamanhoQteColunas = 117;
  // At 12 cpi the 117 columns need 247.65 mm, more than the 190 mm between the margins. After
  // scaling, the last column must end at 10 + 190 = 200 mm.
  r.FonteTamanhoPadrao = TTamanhoFonte::S12cpp;
  r.Abrir();
  r.Imp(1, 117, "X");
  r.Fechar();
  Document wide = r.Documento();
  const auto& x = std::get<TextOp>(wide.pages[0].ops[0]);
  EXPECT_NEAR(x.rect.Right(), 200, 1e-6);
}

TEST(TextGrid, FecharSendsTheDocumentAndAbortarDropsIt) {
  TRDprint r;
  Keep(r);
  int sent = 0;
  r.Saida = [&](const TRDprint& e) {
    ++sent;
    EXPECT_EQ(e.PaginaAtual(), 2);
  };
  // Writing before Abrir is a logic error, not a silent loss.
  EXPECT_THROW(r.Imp(1, 1, "closed"), std::logic_error);
  r.Abrir();
  r.Imp(1, 1, "page 1");
  r.Novapagina();
  r.Imp(1, 1, "page 2");
  r.Fechar();
  EXPECT_EQ(sent, 1);
  EXPECT_FALSE(r.Aberto());

  std::string erro;
  r.OnErro = [&](const std::string& m) { erro = m; };
  // A closed report can be opened again; Abrir starts over with one blank page.
  r.Abrir();
  r.Imp(1, 1, "lost");
  r.RDprintErro("sem papel");
  EXPECT_EQ(erro, "sem papel");
  EXPECT_EQ(r.PaginaAtual(), 0);
  // The abort closed the report, so Fechar throws before it reaches Saida and the counter stays at
  // 1.
  EXPECT_THROW(r.Fechar(), std::logic_error);
  EXPECT_EQ(sent, 1);
}

TEST(TextGrid, PdfAndTextFilesCarryThePages) {
  TRDprint r;
  Keep(r);
  r.Acentuacao = TAcentuacao::Transliterate;
  r.Abrir();
  r.Imp(1, 1, "Relatório de Teste");
  r.Novapagina();
  r.Imp(2, 5, "SÉRIE 2");
  r.Fechar();
  fs::path dir = TestOutput("reports");
  r.gerarPDF((dir / "TextGridSample.pdf").string());
  r.gerarTXT((dir / "TextGridSample.txt").string());
  std::string pdf = (dir / "TextGridSample.pdf").string();
  EXPECT_EQ(testing::InfoField(testing::PdfInfo(pdf), "Pages"), "2");
  EXPECT_NE(testing::PdfText(pdf, 2).find("SÉRIE 2"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "TextGridSample.txt"), "Relatório de Teste\n\f\n    SÉRIE 2\n");
}

// ---- labels ----

struct LanguageCase {
  TFiscETQModelo modelo;
  // File stem of the port file, also shown when a comparison fails.
  const char* file;
  // The complete expected output, control characters included.
  std::string bytes;
};

// Coordinates 100 and 240 appear undivided in the PPLA text and as 236 and 567 in the other
// languages: 240 * 600 / 254 rounds to 567.
TEST(LabelPrinter, EachLanguageWritesItsCommandsToThePort) {
  const LanguageCase cases[] = {
      {TFiscETQModelo::etqPpla, "ppla",
       "\x02Q\x02m\x02L\rD11\r"
       "121201201000240Seu Nome\r"
       "1F2205000500010789600370168\r"
       "Q0001\rE\r"},
      {TFiscETQModelo::etqPplb, "pplb",
       "FK\"*\"\nN\n"
       "A567,236,0,2,1,2,N,\"Seu \\\"Nome\\\"\"\n"
       "B24,118,0,E30,2,2,118,B,\"789600370168\"\n"
       "P1\n"},
      {TFiscETQModelo::etqEpl2, "epl2",
       "\nFK\"*\"\nN\nI8,A,001\n"
       "A567,236,0,2,1,2,N,\"Seu \\\"Nome\\\"\"\n"
       "B24,118,0,E30,2,2,118,B,\"789600370168\"\n"
       "P1\n"},
      {TFiscETQModelo::etqZPLII, "zpl2",
       "^XA^CI0^LH0,0^MCY\n"
       "^FO567,236^ABN,22,7^FH\\^FDSeu \\5ENome^FS\n"
       "^FO24,118^BY2,3,118^BEN,118,Y,N^FH\\^FD789600370168^FS\n"
       "^PQ1^XZ\n"},
  };
  fs::path dir = TestOutput("labels");
  for (const auto& c : cases) {
    TFiscETQ etq;
    etq.Modelo = c.modelo;
    // The FILE: prefix sends the label to a file, one for each language, so the cases don't
    // overwrite each other.
    etq.Porta = "FILE:" + (dir / (std::string(c.file) + ".prn")).string();
    etq.LimparMemoria = true;
    etq.Ativar();
    etq.IniciarEtiqueta();
    // Each text carries a character special to its language: the quote must come out as \" and the
    // caret as the hex escape \5E announced by ^FH.
    const std::string text = c.modelo == TFiscETQModelo::etqZPLII ? "Seu ^Nome" : c.modelo == TFiscETQModelo::etqPpla
                                                                                 ? "Seu Nome"
                                                                                 : "Seu \"Nome\"";
    etq.ImprimirTexto(TOrientacaoETQ::orNormal, 2, 1, 2, 100, 240, text, 12, false);
    etq.ImprimirBarras(TOrientacaoETQ::orNormal, TTipoBarras::barEAN13, 2, 2, 50, 10, "789600370168", 50,
                       TExibeCodigo::becSIM);
    etq.FinalizarEtiqueta(1, 0);
    etq.Imprimir(1, 0);
    etq.Desativar();
    EXPECT_EQ(ReadFile(dir / (std::string(c.file) + ".prn")), c.bytes) << c.file;
  }
}

TEST(LabelPrinter, RefusesWhatItCannotPrint) {
  TFiscETQ etq;
  EXPECT_THROW(etq.Ativar(), std::runtime_error);  // no model
  EXPECT_THROW(etq.IniciarEtiqueta(), std::runtime_error);
  etq.Modelo = TFiscETQModelo::etqPplb;
  // Ativar accepts this port name; the refusal comes when Imprimir tries to send.
  etq.Porta = "../../etc/passwd";
  etq.Ativar();
  // The letter at the end makes the EAN-13 data invalid.
  EXPECT_THROW(etq.ImprimirBarras(TOrientacaoETQ::orNormal, TTipoBarras::barEAN13, 2, 2, 0, 0, "78960037016A", 50),
               std::runtime_error);
  etq.ImprimirTexto(TOrientacaoETQ::orNormal, 1, 1, 1, 0, 0, "x");
  EXPECT_THROW(etq.Imprimir(), std::runtime_error);  // not a port
  for (const char* p : {"USB:../sda", "RAW:", "COM0", "/dev/sda"})
    EXPECT_THROW(SendToPort(p, "x"), std::runtime_error) << p;

  // Starts from a different model, so the lookup has to write the result. An unknown name returns
  // false and leaves the earlier value in place.
  TFiscETQModelo m = TFiscETQModelo::etqPpla;
  EXPECT_TRUE(ModeloETQPorNome("etqZPLII", m));
  EXPECT_EQ(m, TFiscETQModelo::etqZPLII);
  EXPECT_FALSE(ModeloETQPorNome("etqTSPL", m));
  EXPECT_EQ(m, TFiscETQModelo::etqZPLII);
  etq.DPI = TDPI::dpi203;
  // Lengths are tenths of a millimetre: 254 of them make one inch, hence 203 dots.
  EXPECT_EQ(etq.Dots(254), 203);
}

}  // namespace
}  // namespace quinvo::report
