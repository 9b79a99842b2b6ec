#pragma once
// Whether a wizard page fits the page area of the invoicing hub on a
// 1366 x 768 screen (998 x 534 client pixels): the page no larger, every
// shown control whole inside its parent, no two shown siblings over one
// another and every caption of a button, tick box or option whole.
#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

#include "platform/ui/testing/helpers.h"
#include "platform/ui/vcl.h"

namespace quinvo::sales::testing {

inline constexpr int kLarguraAreaPagina = 998, kAlturaAreaPagina = 534;

inline void EsperaCaberNaArea(ui::TWinControl* pai) {
  // A page control shows its active sheet only, over the others.
  if (auto* pc = dynamic_cast<ui::TPageControl*>(pai)) {
    if (ui::TTabSheet* s = pc->ActivePage()) EsperaCaberNaArea(s);
    return;
  }
  for (ui::TControl* c : pai->ControlList()) {
    if (!c->Visible() || !c->Handle()) continue;
    SCOPED_TRACE(c->Name());
    if (dynamic_cast<ui::TButtonControl*>(c))
      EXPECT_GE(c->Width(), c->Handle()->sizeHint().width()) << "caption cut: " << c->GetText();
    if (auto* w = dynamic_cast<ui::TWinControl*>(c)) EsperaCaberNaArea(w);
  }
  EXPECT_EQ(ui::testing::CrowdedChildren(pai), std::vector<std::string>{}) << pai->Name();
}

inline void EsperaCaberNaArea(ui::TForm& pagina) {
  EXPECT_LE(pagina.ClientWidth(), kLarguraAreaPagina);
  EXPECT_LE(pagina.ClientHeight(), kAlturaAreaPagina);
  EsperaCaberNaArea(static_cast<ui::TWinControl*>(&pagina));
}

}  // namespace quinvo::sales::testing
