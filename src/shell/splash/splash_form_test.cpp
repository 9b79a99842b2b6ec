/*
 * Checks the splash against real picture files in a temporary folder set as the paths root: which
 * picture wins, what shows without one, and when the global is cleared. Each test creates its
 * TempRoot and pictures before the form, which looks for its picture as it is created, and ends
 * with no splash left in the global.
 */
#include "shell/splash/splash_form.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/base/testing/test_output.h"

namespace quinvo {
namespace {

namespace fs = std::filesystem;

struct TempRoot {
  fs::path path;
  TempRoot() {
    // mkdtemp writes the final name over the X's, so the template must be a writable array and not
    // a literal.
    char tmpl[] = "/tmp/quinvo-splash-XXXXXX";
    path = mkdtemp(tmpl);
    paths::SetRoot(path);
    fs::create_directories(path / "Imagens");
  }
  ~TempRoot() {
    paths::ResetRoot();
    fs::remove_all(path);
  }
  // A failed assertion here leaves only this helper; the test that called it goes on.
  void Picture(const char* name, const char* format) {
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(QString::fromStdString((path / "Imagens" / name).string()), format));
  }
};

TEST(SplashForm, ShowsThePngFirstAndClosingClearsTheGlobal) {
  TempRoot root;
  root.Picture("InicioQuinv3.png", "PNG");
  root.Picture("InicioQuinv2.jpg", "JPG");
  TTelaAberturaForm1* f = MostraTelaAbertura(nullptr);
  EXPECT_EQ(TelaAberturaForm1, f);
  EXPECT_EQ(f->Caption(), "Tela de Abertura");
  EXPECT_EQ(f->BorderStyle(), ui::bsNone);
  EXPECT_EQ(f->ArquivoImagem(), (root.path / "Imagens" / "InicioQuinv3.png").string());
  EXPECT_FALSE(f->Image1->Picture().isNull());
  EXPECT_EQ(MostraTelaAbertura(nullptr), f);  // at most one
  f->Close();
  EXPECT_EQ(TelaAberturaForm1, nullptr);
  ui::Application->ProcessMessages();  // the form frees itself
}

TEST(SplashForm, FallsBackToTheJpegAndThenStaysBlack) {
  TempRoot root;
  root.Picture("InicioQuinv2.jpg", "JPG");
  MostraTelaAbertura(nullptr);
  EXPECT_EQ(TelaAberturaForm1->ArquivoImagem(), (root.path / "Imagens" / "InicioQuinv2.jpg").string());
  LiberaTelaAbertura();
  EXPECT_EQ(TelaAberturaForm1, nullptr);

  // Removed once the first splash is gone: the next show builds a new form that searches again,
  // where a reused one would keep its old picture.
  fs::remove(root.path / "Imagens" / "InicioQuinv2.jpg");
  auto* f = MostraTelaAbertura(nullptr);
  EXPECT_TRUE(f->ArquivoImagem().empty());
  // With neither picture the form stays black; the step in progress shows
  // once one is told.
  EXPECT_TRUE(f->Image1->Picture().isNull());
  EXPECT_EQ(f->Color(), ui::clBlack);
  const QImage tela = f->Handle()->grab().toImage();
  // Sampled near the top edge, clear of the caption's area at the foot.
  EXPECT_EQ(tela.pixelColor(tela.width() / 2, 4), QColor(Qt::black));
  EXPECT_FALSE(f->Label1->Visible());
  MostraEtapaAbertura("Criando banco de dados…");
  EXPECT_TRUE(f->Label1->Visible());
  EXPECT_EQ(f->Label1->Caption(), "Criando banco de dados…");
  const fs::path dir = quinvo::test_output::Folder("screens");
  f->Handle()->grab().save(QString::fromStdString((dir / "TelaAberturaForm1.png").string()));
  LiberaTelaAbertura();
  EXPECT_EQ(TelaAberturaForm1, nullptr);
  MostraEtapaAbertura("sem tela");  // no splash: nothing happens
}

}  // namespace
}  // namespace quinvo
