// The scrolling host of the wizard's pages: a page larger than the host
// keeps the size its controls need, so its far controls are a scroll away
// instead of cut off.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "core/forms/scroll_host.h"
#include "platform/ui/testing/helpers.h"

namespace quinvo::core {
namespace {

using namespace quinvo::ui;

TEST(ScrollHost, APageLargerThanTheHostScrollsInsteadOfCuttingItsControls) {
  TForm janela(nullptr, "Janela", "janela");
  janela.SetClientSize(400, 300);
  auto* host = new TScrollHost(&janela, "ScrollBox1", &janela);
  host->SetAlign(alClient);
  auto* pagina = new TForm(&janela, "Pagina", "pagina");
  pagina->SetBorderStyle(bsNone);
  auto* longe = new TEdit(pagina, "Edit1", pagina);
  longe->SetBounds(1068, 36, 90, 24);
  auto* alinhado = new TPanel(pagina, "Panel1", pagina);
  alinhado->SetAlign(alBottom);
  alinhado->SetHeight(2000);  // aligned: follows the page, does not size it

  const TRect r = ExtensaoDosControles(pagina);
  EXPECT_EQ(r.Right, 1068 + 90 + 4);
  EXPECT_EQ(r.Bottom, 36 + 24 + 4);
  janela.Show();
  pagina->SetParent(host);
  pagina->SetAlign(alClient);
  host->SetContentSize(r.Right, r.Bottom);
  ui::testing::Drain();

  // The scrolled area is as wide as the page's controls need; the host stays small.
  EXPECT_GE(host->ContentWidth(), 1162);
  EXPECT_LE(host->Width(), 400);
  const QPoint p = longe->Handle()->mapTo(host->Container(), QPoint(0, 0));
  EXPECT_TRUE(QRect(0, 0, host->ContentWidth(), host->ContentHeight())
                  .contains(QRect(p, longe->Handle()->size())));
  // A smaller page fills the visible part.
  host->SetContentSize(10, 10);
  EXPECT_GE(host->ContentWidth(), host->Width() - 20);
}

}  // namespace
}  // namespace quinvo::core
