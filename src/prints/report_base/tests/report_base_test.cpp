// Output settings of the fiscal printers: defaults, PDF folder and name
// rules, decimal counts and number texts.
#include <gtest/gtest.h>
#include <QLocale>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/base/convert.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/fisc_dfe_report.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/pdf_names.h"
#include "platform/base/testing/test_output.h"

using namespace quinvo;
using namespace quinvo::prints;

TEST(FiscDFeReport, DefaultsAndSubComponents) {
  TFiscDFeReport r;
  EXPECT_EQ(r.NumCopias(), 1);
  EXPECT_TRUE(r.MostraPreview);
  EXPECT_FALSE(r.MostraSetup);
  EXPECT_TRUE(r.MostraStatus);
  EXPECT_FALSE(r.UsaSeparadorPathPDF);
  EXPECT_DOUBLE_EQ(r.MargemInferior(), 8.0);
  EXPECT_DOUBLE_EQ(r.MargemSuperior(), 8.0);
  EXPECT_DOUBLE_EQ(r.MargemEsquerda(), 6.0);
  EXPECT_DOUBLE_EQ(r.MargemDireita(), 5.1);
  EXPECT_EQ(r.NovaEscala, 96);
  EXPECT_FALSE(r.Sistema.empty());
  EXPECT_TRUE(r.ArquivoPDF().empty());
  EXPECT_EQ(r.IndexImpressaoIndividual(), 0);
  // The parts must be reachable by name through the component tree, and be the very objects the
  // accessors return.
  EXPECT_EQ(r.FindComponent("CasasDecimais"), &r.CasasDecimais());
  EXPECT_EQ(r.FindComponent("ExpandeLogoMarcaConfig"), &r.ExpandeLogoMarcaConfig());
  EXPECT_TRUE(r.ExpandeLogoMarcaConfig().Esticar);
  EXPECT_FALSE(r.ExpandeLogoMarcaConfig().Dimensionar);
  EXPECT_EQ(r.CasasDecimais().Formato, tdetInteger);
  EXPECT_EQ(r.CasasDecimais().MaskqCom, ",0.00");

  r.SetNumCopias(3);
  // A negative count is ignored and the 3 stays, whereas zero is a valid value and is stored.
  r.SetNumCopias(-1);
  EXPECT_EQ(r.NumCopias(), 3);
  r.SetNumCopias(0);
  EXPECT_EQ(r.NumCopias(), 0);

  // Zero margins are refused only while designing.
  r.SetMargemEsquerda(0);
  EXPECT_DOUBLE_EQ(r.MargemEsquerda(), 0.0);
  r.EmDesenho = true;
  r.SetMargemDireita(0);
  EXPECT_DOUBLE_EQ(r.MargemDireita(), 5.1);
  r.SetMargemDireita(3.5);
  EXPECT_DOUBLE_EQ(r.MargemDireita(), 3.5);
}

TEST(FiscDFeReport, PathAndDocumentNameRules) {
  TFiscDFeReport r;
  // Nothing stored: the "pdf" folder beside the program.
  EXPECT_EQ(r.PathPDF(), (paths::ExeDir() / "pdf").string() + "/");
  // While designing, an unset folder reads as empty instead of resolving to a path on this
  // machine.
  r.EmDesenho = true;
  EXPECT_EQ(r.PathPDF(), "");
  r.EmDesenho = false;

  // The rows are steps on one printer, not independent cases: each expects the state left by the
  // one before, so they cannot be reordered. A path whose last part has an extension splits into
  // folder and name, one without is all folder. For a document name the last part is always the
  // name, and "nota" gains ".pdf". Blank values change nothing.
  struct Passo {
    const char* propriedade;  // "P" PathPDF, "N" NomeDocumento
    const char* valor;
    const char* pasta;  // stored folder afterwards
    const char* nome;   // stored name afterwards
  } passos[] = {
      {"P", "C:\\Docs\\danfe.pdf", "C:\\Docs\\", "danfe.pdf"},
      {"P", "C:\\Outra", "C:\\Outra\\", "danfe.pdf"},
      {"P", "", "C:\\Outra\\", "danfe.pdf"},
      {"P", "   ", "C:\\Outra\\", "danfe.pdf"},
      {"N", "nota", "C:\\Outra\\", "nota.pdf"},
      {"N", "", "C:\\Outra\\", "nota.pdf"},
      {"N", "C:\\X\\nota", "C:\\X\\", "nota.pdf"},
      {"N", "  recibo.txt  ", "C:\\X\\", "recibo.txt"},
      {"N", "C:\\Y\\", "C:\\Y\\", "recibo.txt"},
      {"P", "/srv/pdf/lote.pdf", "/srv/pdf/", "lote.pdf"},
      {"P", "/srv/danfes", "/srv/danfes/", "lote.pdf"},
      {"N", "/srv/z/a", "/srv/z/", "a.pdf"},
      {"P", "danfe2.pdf", "/srv/z/", "danfe2.pdf"},
      {"P", "C:\\Mix/sub/x.pdf", "C:\\Mix/sub/", "x.pdf"},
  };
  for (const auto& p : passos) {
    SCOPED_TRACE(std::string(p.propriedade) + " <- [" + p.valor + "]");
    if (std::string(p.propriedade) == "P")
      r.SetPathPDF(p.valor);
    else
      r.SetNomeDocumento(p.valor);
    EXPECT_EQ(r.PathPDFGravado(), p.pasta);
    EXPECT_EQ(r.NomeDocumento(), p.nome);
    // With UsaSeparadorPathPDF off, the effective folder equals the stored one.
    EXPECT_EQ(r.PathPDF(), p.pasta);
  }
}

// A PDF's file name: the document name when set (its own extension kept,
// ".pdf" added without one), else the default, in the PDF folder.
TEST(FiscDFeReport, PdfFileNameKeepsTheNameWhole) {
  // "NF.pdfx.pdf" has the extension's text in its middle as well, so it would expose code that
  // searched for ".pdf" anywhere instead of at the end. Only the empty name falls back to the
  // default passed in.
  const struct {
    const char* nomeDocumento;
    const char* esperado;
  } casos[] = {
      {"", "/srv/pdf/35260111222333000181570010000004561000004567-cte.pdf"},
      {"NF.pdfx.pdf", "/srv/pdf/NF.pdfx.pdf"},
      {"lote", "/srv/pdf/lote.pdf"},
      {"relatorio.txt", "/srv/pdf/relatorio.txt"},
      {"a.txt.b", "/srv/pdf/a.txt.b"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nomeDocumento);
    // A new printer is needed for each case, because setting an empty name keeps the previous one.
    TFiscDFeReport r;
    r.SetPathPDF("/srv/pdf/");
    r.SetNomeDocumento(c.nomeDocumento);
    EXPECT_EQ(NomeArquivoPDF(r, "35260111222333000181570010000004561000004567-cte.pdf"), c.esperado);
  }
}

namespace {
class Separador : public TFiscDFeReport {
 public:
  // Returns the folder without a closing separator on purpose, so that the test can see PathPDF
  // add it.
  std::string SepararPathPDF(const std::string& aPath) override { return aPath + "11222333000181"; }
};
}  // namespace

TEST(FiscDFeReport, SeparatedFolderGetsTrailingSeparator) {
  Separador r;
  r.SetPathPDF("C:\\Docs\\");
  EXPECT_EQ(r.PathPDF(), "C:\\Docs\\");
  // The override is consulted only from here on; the check above shows that it has no effect while
  // the flag is off.
  r.UsaSeparadorPathPDF = true;
  EXPECT_EQ(r.PathPDF(), "C:\\Docs\\11222333000181\\");
  r.SetPathPDF("/srv/pdf");
  // The added separator follows the style of the path: "/" here, a backslash for the folder above.
  EXPECT_EQ(r.PathPDF(), "/srv/pdf/11222333000181/");
  // The base class returns the folder unchanged from SepararPathPDF, so turning the flag on is
  // harmless without an override.
  TFiscDFeReport base;
  base.UsaSeparadorPathPDF = true;
  base.SetPathPDF("/srv/pdf");
  EXPECT_EQ(base.PathPDF(), "/srv/pdf/");
}

// A layout drawn at the design's 96 pixels per inch goes to NovaEscala
// whatever the screen: the default 96 keeps a DANFE at its legal size on a
// 120 or 144 pixels-per-inch screen.
TEST(DFeReportFortes, ScaleGoesFromTheDesignsPixelsPerInchToTheNewScale) {
  // The expected scale is nova / 96 when the change is on and nova is above zero: 120 / 96 = 1.25
  // and 144 / 96 = 1.5. The screen value varies only to show that it takes no part.
  struct Caso {
    bool alterar;
    int nova, tela;
    double escala;
  } casos[] = {
      {false, 120, 120, 1},  // off: the design scale whatever the screen
      {true, 96, 120, 1},
      {true, 96, 144, 1},
      {true, 120, 120, 1.25},
      {true, 144, 96, 1.5},
      {true, 0, 120, 1},  // no scale to go to
  };
  for (const Caso& c : casos) {
    ui::Screen->SetPixelsPerInchOverride(c.tela);
    TFiscDFeReport config;
    config.AlterarEscalaPadrao = c.alterar;
    config.NovaEscala = c.nova;
    report::BandReport r;
    TDFeReportFortes::AjustarEscala(r, config);
    EXPECT_DOUBLE_EQ(r.scale, c.escala) << c.alterar << " " << c.nova << "/" << c.tela;
  }
  // The override sits on the shared screen object, so the last case's 120 would otherwise reach
  // the tests that follow.
  ui::Screen->SetPixelsPerInchOverride(0);
}

TEST(CasasDecimais, CountsAreClamped) {
  TFiscDFeReport r;
  auto& c = r.CasasDecimais();
  // Quantity and rate are held to 0..4 decimals and the unit value to 0..10. An input of 7
  // therefore gives 4, 7 and 4, while 12 gives 4, 10 and 4, and -1 gives zero for all three.
  struct {
    int entrada, qCom, vUnCom, aliquota;
  } casos[] = {{7, 4, 7, 4}, {-1, 0, 0, 0}, {3, 3, 3, 3}, {4, 4, 4, 4}, {12, 4, 10, 4}, {9, 4, 9, 4}, {10, 4, 10, 4}};
  for (const auto& k : casos) {
    c.SetqCom(k.entrada);
    c.SetvUnCom(k.entrada);
    c.SetAliquota(k.entrada);
    EXPECT_EQ(c.qCom(), k.qCom) << k.entrada;
    EXPECT_EQ(c.vUnCom(), k.vUnCom) << k.entrada;
    EXPECT_EQ(c.Aliquota(), k.aliquota) << k.entrada;
  }
}

TEST(FormatacaoNumero, PatternsAndPictures) {
  // With no decimals the mask also loses its leading comma, and with it the thousands separator.
  EXPECT_EQ(MascaraDecimais(0), "0");
  EXPECT_EQ(MascaraDecimais(-3), "0");
  EXPECT_EQ(MascaraDecimais(2), ",0.00");
  EXPECT_EQ(MascaraDecimais(4), ",0.0000");
  // Halves round away from zero, so -2.5 gives "-3", and a value that rounds to zero loses its
  // sign, so -0.001 gives "0,00". A "#" after the point prints a digit only when needed: 1.5 under
  // ",0.00##" stays "1,50", while 1.23456 becomes "1,2346". A comma in the mask asks for grouping
  // and is not a decimal mark.
  struct {
    double v;
    const char* mascara;
    const char* texto;
  } casos[] = {
      {1234.5, ",0.00", "1.234,50"},
      {1234.5, "0", "1235"},
      {-1234.5, ",0.00", "-1.234,50"},
      {1234567.891, ",0.000", "1.234.567,891"},
      {999.995, ",0.00", "1.000,00"},
      {0.005, ",0.00", "0,01"},
      {-0.005, ",0.00", "-0,01"},
      {2.675, ",0.00", "2,68"},  // 2.67499999... in binary: rounded at 15 digits
      {1.005, "0.00", "1,01"},
      {-0.001, ",0.00", "0,00"},
      {0, ",0.00", "0,00"},
      {0.5, "0", "1"},
      {-2.5, "0", "-3"},
      {123, "#,##0.00", "123,00"},
      {1234, "#,##0.00", "1.234,00"},
      {1.5, ",0.00##", "1,50"},
      {1.23456, ",0.00##", "1,2346"},
      {12.5, "0.##", "12,5"},
      {12, "0.##", "12"},
      {7, "000", "007"},
      {1234.5, "R$ ,0.00", "R$ 1.234,50"},
      {18, "0.00'%'", "18,00%"},
      {1e15, ",0", "1.000.000.000.000.000"},
      {5, ",0.00;(,0.00)", "5,00"},
  };
  for (const auto& c : casos) EXPECT_EQ(FormatarComMascara(c.v, c.mascara), c.texto) << c.v << " " << c.mascara;
  EXPECT_EQ(NumeroSimples(3), "3");
  EXPECT_EQ(NumeroSimples(-1.5), "-1,5");
  // The binary sum is slightly above 0.3, and that tail must not reach the text.
  EXPECT_EQ(NumeroSimples(0.1 + 0.2), "0,3");
}

// A Brazilian machine's regional settings for a scope (the plain quantity
// text follows them).
struct MaquinaBrasileira {
  // A default-constructed QLocale takes the current default. As a member it is initialised before
  // the constructor body replaces that default, so it holds the value to restore.
  QLocale antes;
  MaquinaBrasileira() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
  // Restoring in the destructor also covers a test that returns early.
  ~MaquinaBrasileira() { QLocale::setDefault(antes); }
};

TEST(FiscDFeReport, QuantityUnitValueAndRateTexts) {
  MaquinaBrasileira maquina;
  TFiscDFeReport r;
  // The second argument forces the decimals. Without it a whole quantity prints plainly and a
  // fraction above zero uses the configured decimals.
  EXPECT_EQ(r.FormatarQuantidade(2.0, false), "2");
  EXPECT_EQ(r.FormatarQuantidade(2.0, true), "2,00");
  EXPECT_EQ(r.FormatarQuantidade(1234.5, false), "1.234,50");
  // A negative fraction is not above zero: plain text.
  EXPECT_EQ(r.FormatarQuantidade(-1.5, false), "-1,5");
  // Leaving the argument out behaves like passing true.
  EXPECT_EQ(r.FormatarQuantidade(3), "3,00");
  r.CasasDecimais().SetqCom(4);
  EXPECT_EQ(r.FormatarQuantidade(1.23456, false), "1,2346");
  r.CasasDecimais().SetqCom(0);
  // Zero decimals select the mask "0", which has no grouping, hence "1235" and not "1.235".
  EXPECT_EQ(r.FormatarQuantidade(1234.5, true), "1235");

  r.CasasDecimais().SetvUnCom(10);
  EXPECT_EQ(r.FormatarValorUnitario(1.5), "1,5000000000");
  r.CasasDecimais().SetvUnCom(3);
  EXPECT_EQ(r.FormatarValorUnitario(1234.5678), "1.234,568");
  EXPECT_EQ(r.FormatarAliquota(18), "18,00");

  // From here the masks rule and the counts set above no longer matter: qCom still has 0 decimals,
  // yet the quantity prints with three.
  r.CasasDecimais().Formato = tdetMascara;
  r.CasasDecimais().MaskAliquota = ",0.0000";
  r.CasasDecimais().MaskqCom = "0.000";
  r.CasasDecimais().MaskvUnCom = ",0.0";
  EXPECT_EQ(r.FormatarAliquota(18), "18,0000");
  EXPECT_EQ(r.FormatarQuantidade(1234.5, false), "1234,500");
  // Even with a mask, a whole quantity that is not forced stays plain.
  EXPECT_EQ(r.FormatarQuantidade(2, false), "2");
  EXPECT_EQ(r.FormatarValorUnitario(1234.56), "1.234,6");
}

// A Brazilian machine locale (decimal comma) changes none of the texts.
TEST(FormatacaoNumero, SameTextsUnderACommaLocale) {
  const std::string dir = quinvo::test_output::Folder("prints_report_base/locale").string();
  std::string cmd = "mkdir -p '" + dir + "' && /usr/bin/localedef -i pt_BR -f UTF-8 '" + dir +
                    "/pt_BR.UTF-8' > /dev/null 2>&1";
  // The locale is built in the test folder instead of relying on an installed one. A machine
  // without the tool skips the test rather than failing it.
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "localedef (package locales) is not available";
  ::setenv("LOCPATH", dir.c_str(), 1);
  // LOCPATH has to be set before this call, since that is where the C library looks for the locale
  // just built.
  if (!std::setlocale(LC_ALL, "pt_BR.UTF-8")) GTEST_SKIP() << "pt_BR locale not loaded";
  MaquinaBrasileira maquina;
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5");  // the locale is really in force
  TFiscDFeReport r;
  EXPECT_EQ(FormatarComMascara(1234.5, ",0.00"), "1.234,50");
  EXPECT_EQ(FormatarComMascara(2.675, ",0.00"), "2,68");
  EXPECT_EQ(r.FormatarQuantidade(2.0, false), "2");
  EXPECT_EQ(r.FormatarQuantidade(-1.5, false), "-1,5");
  EXPECT_EQ(r.FormatarValorUnitario(1234.5678), "1.234,57");
  EXPECT_EQ(NumeroSimples(0.25), "0,25");
  // The C locale belongs to the whole process, so it goes back to "C" for later tests.
  std::setlocale(LC_ALL, "C");
}

// A number typed with the machine's separators becomes the Brazilian text the
// converter reads; a separator the machine does not use is refused.
TEST(FormatacaoNumero, TypedNumbersFollowTheMachinesSeparators) {
  // An empty valor means that the text must be refused. "12,5" fails on a United States machine,
  // where the comma groups thousands and cannot stand before a single digit, instead of being read
  // as 125.
  struct Caso {
    QLocale maquina;
    const char* digitado;
    std::optional<double> valor;
  } casos[] = {
      {QLocale(QLocale::Portuguese, QLocale::Brazil), "1.234,5", 1234.5},
      {QLocale(QLocale::Portuguese, QLocale::Brazil), "12,5", 12.5},
      {QLocale(QLocale::English, QLocale::UnitedStates), "1,234.5", 1234.5},
      {QLocale(QLocale::English, QLocale::UnitedStates), "12.5", 12.5},
      {QLocale(QLocale::English, QLocale::UnitedStates), "7", 7},
      {QLocale(QLocale::English, QLocale::UnitedStates), "12,5", std::nullopt},
      {QLocale(QLocale::French, QLocale::France), "12,5", 12.5},
      {QLocale(QLocale::French, QLocale::France), "12.5", std::nullopt},
  };
  const QLocale antes;
  for (const Caso& c : casos) {
    QLocale::setDefault(c.maquina);
    // Two steps are tested together: the typed text is rewritten with Brazilian separators, so
    // "1,234.5" stands for 1.234,5, and the converter then reads that.
    const std::optional<double> lido = quinvo::convert::TryParseFloat(TextoNumeroDaMaquina(c.digitado));
    EXPECT_EQ(lido, c.valor) << c.maquina.name().toStdString() << " " << c.digitado;
  }
  // Restored by hand, which works because the loop uses EXPECT and so runs to its end after a
  // mismatch.
  QLocale::setDefault(antes);
}
