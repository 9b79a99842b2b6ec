// The error window of storing: its texts and its one button, which closes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ui/testing/helpers.h"
#include "sales/posting/forms/vendas_erro_gravar_form.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::vendas {
namespace {

namespace t = ui::testing;

TEST(VendasErroGravarForm, TellsWhatToDoAndClosesOnItsButton) {
  TVendasErroGravarForm1 f(nullptr);
  f.Show();
  EXPECT_EQ(f.Label1->Caption(), "ATENÇÃO");
  EXPECT_EQ(f.Label3->Caption(), "Clique NOVAMENTE em CONCLUIR.");
  EXPECT_EQ(f.Label7->Caption(), "2) Reenvie o e-mail para o cliente");
  const std::filesystem::path telas = quinvo::test_output::Folder("screens");
  EXPECT_TRUE(t::Grab(&f, (telas / "VendasErroGravarForm1.png").string()));
  EXPECT_TRUE(t::Click(f.Button1));
  t::Drain();
  EXPECT_FALSE(f.Visible());
}

}  // namespace
}  // namespace quinvo::vendas
