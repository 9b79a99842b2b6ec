#include "shell/splash/splash_form.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "platform/os/paths.h"
#include "platform/ui/application.h"

namespace quinvo {
namespace {

namespace fs = std::filesystem;

struct TempRoot {
  fs::path path;
  TempRoot() {
    char tmpl[] = "/tmp/quinvo-splash-XXXXXX";
    path = mkdtemp(tmpl);
    paths::SetRoot(path);
    fs::create_directories(path / "Imagens");
  }
  ~TempRoot() {
    paths::ResetRoot();
    fs::remove_all(path);
  }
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

TEST(SplashForm, FallsBackToTheJpegAndThenToBlack) {
  TempRoot root;
  root.Picture("InicioQuinv2.jpg", "JPG");
  MostraTelaAbertura(nullptr);
  EXPECT_EQ(TelaAberturaForm1->ArquivoImagem(), (root.path / "Imagens" / "InicioQuinv2.jpg").string());
  LiberaTelaAbertura();
  EXPECT_EQ(TelaAberturaForm1, nullptr);

  fs::remove(root.path / "Imagens" / "InicioQuinv2.jpg");
  auto* f = new TTelaAberturaForm1(nullptr);
  EXPECT_TRUE(f->ArquivoImagem().empty());
  EXPECT_TRUE(f->Image1->Picture().isNull());
  delete f;
  EXPECT_EQ(TelaAberturaForm1, nullptr);
}

}  // namespace
}  // namespace quinvo
