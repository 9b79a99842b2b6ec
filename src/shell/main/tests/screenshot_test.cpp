// A picture of the main window after the start, with a company and a few
// used modules, for a person to look at (test-output/screens/MenuPrincipalForm1.png).
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

#include "core/forms/theme.h"
#include "platform/ui/testing/helpers.h"
#include "shell/main/module_registry.h"
#include "shell/main/testing/shell_fixture.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::shell::testing {
namespace {

class Screenshot : public ShellTest {};

TEST_F(Screenshot, MainWindowAfterTheStart) {
  FixaTela(1280, 1024, 40);
  CriaEmpresa(1, "PADARIA SOL NASCENTE LTDA", "SOL NASCENTE");
  const char* modulos[] = {"Cadastro de Clientes", "Lançamento para Vendas", "Cadastro de Produtos",
                           "Relatórios (NF Saídas)", "Conta Corrente"};
  int cliques = 20;
  for (const char* m : modulos)
    Executa(std::string("insert into CadAtalhos (Modulos, Cliques) values ('") + m + "', " +
            std::to_string(cliques--) + ")");
  TMenuPrincipalForm1* f = CriaEMostra();
  f->Label3->SetCaption("Usuário Ana conectado");
  const fs::path dir = quinvo::test_output::Folder("screens");
  fs::path png = dir / "MenuPrincipalForm1.png";
  ASSERT_TRUE(ui::testing::Grab(f, png.string()));
  QImage img(QString::fromStdString(png.string()));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.width(), 1280);
  EXPECT_EQ(img.height(), 984);
  // The title bar is the title blue; the shortcut column is the pale blue.
  auto cor = [](ui::TColor c) { return QColor(ui::GetRValue(c), ui::GetGValue(c), ui::GetBValue(c)); };
  EXPECT_EQ(QColor(img.pixel(640, 5)), cor(core::AjustaCorTema(ui::RGB(0, 87, 219))));
  EXPECT_EQ(QColor(img.pixel(5, 300)), cor(core::AjustaCorTema(ui::RGB(225, 233, 249))));
}

TEST_F(Screenshot, ThePlaceholderOfAModuleNotBuiltYet) {
  TModuloIndisponivelForm1 f(nullptr, "Cadastro de Clientes");
  const fs::path dir = quinvo::test_output::Folder("screens");
  ASSERT_TRUE(ui::testing::Grab(&f, (dir / "ModuloIndisponivelForm1.png").string()));
}

}  // namespace
}  // namespace quinvo::shell::testing
