// The theme: the colour mapping, the glyph rules and the walk over a form.
#include <gtest/gtest.h>

#include <memory>

#include "core/forms/theme.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::core {
namespace {

using namespace quinvo::ui;

// The rows sit on the edges of the bands. RGB(100, 110, 118) has a spread of 18, still grey, and
// an average of 109, which falls in the darkest grey; RGB(52, 135, 255) averages 147 and takes the
// third blue. Changing a threshold in AjustaCorTema should break a row here.
TEST(AjustaCorTema, MapsEveryFamilyAndBand) {
  struct Row {
    TColor in, out;
    const char* why;
  } rows[] = {
      {clLime, RGB(46, 125, 50), "lime"},
      {clYellow, RGB(184, 134, 11), "yellow"},
      {clAqua, RGB(0, 130, 150), "aqua"},
      {clBtnFace, clBtnFace, "button face stays a system colour"},
      {clWhite, clWhite, "white"},
      {clWindow, clWhite, "system window colour is white"},
      {RGB(250, 250, 250), RGB(245, 246, 248), "grey above 234"},
      {RGB(234, 234, 234), RGB(226, 229, 233), "grey 234"},
      {RGB(210, 210, 210), RGB(226, 229, 233), "grey 210"},
      {RGB(209, 209, 209), RGB(190, 195, 201), "grey 209"},
      {RGB(170, 170, 170), RGB(190, 195, 201), "grey 170"},
      {RGB(128, 128, 128), RGB(138, 144, 151), "grey 128"},
      {RGB(119, 119, 119), RGB(72, 78, 84), "grey 119"},
      {RGB(100, 110, 118), RGB(72, 78, 84), "spread 18 is grey"},
      {RGB(0, 0, 255), RGB(32, 87, 140), "blue, brightness 85"},
      {RGB(52, 135, 255), RGB(55, 126, 184), "title blue"},
      {RGB(0, 87, 219), RGB(55, 126, 184), "toast blue"},
      {RGB(100, 200, 255), RGB(120, 174, 224), "blue 185"},
      {RGB(225, 233, 249), RGB(221, 235, 249), "light blue 235"},
      {RGB(0, 255, 0) + 0, RGB(46, 125, 50), "lime again"},
      {RGB(0, 160, 0), RGB(37, 104, 51), "green 53"},
      {RGB(150, 220, 150), RGB(129, 188, 139), "green 173"},
      {RGB(100, 200, 100), RGB(66, 142, 80), "green 133"},
      {RGB(185, 28, 28), RGB(185, 28, 28), "dark red"},
      {RGB(255, 0, 0), RGB(185, 28, 28), "red 85"},
      {RGB(255, 200, 200), RGB(255, 228, 230), "pink 218"},
      {RGB(200, 200, 180), RGB(200, 200, 180), "R = G = B + 20: no family"},
      {RGB(200, 120, 200), RGB(200, 120, 200), "magenta: no family"},
  };
  // The reason text is printed on failure, since the colour numbers alone do not show which row
  // broke.
  for (const Row& r : rows) EXPECT_EQ(AjustaCorTema(r.in), r.out) << r.why;
}

// The dark and the bright shade of a colour share one pastel, as clMaroon and clRed do. The grey
// in the last check is not in that table, so it shows the fall back to AjustaCorTema.
TEST(AjustaCorTemaPastel, TheTwelveStrongColoursAndTheRest) {
  EXPECT_EQ(AjustaCorTemaPastel(clMaroon), RGB(229, 127, 127));
  EXPECT_EQ(AjustaCorTemaPastel(clRed), RGB(229, 127, 127));
  EXPECT_EQ(AjustaCorTemaPastel(clLime), RGB(168, 217, 178));
  EXPECT_EQ(AjustaCorTemaPastel(clOlive), RGB(255, 242, 204));
  EXPECT_EQ(AjustaCorTemaPastel(clBlue), RGB(225, 238, 250));
  EXPECT_EQ(AjustaCorTemaPastel(clFuchsia), RGB(239, 226, 247));
  EXPECT_EQ(AjustaCorTemaPastel(clTeal), RGB(218, 242, 241));
  EXPECT_EQ(AjustaCorTemaPastel(RGB(128, 128, 128)), RGB(138, 144, 151));
}

// Several rows depend on rule order or on whole matching. "Desvincular" also contains "VINCULAR",
// so its own rule has to come first, and "OK e Sair" gets nothing because "OK" must be the entire
// caption.
TEST(Glyphs, CaptionRulesInOrder) {
  struct Row {
    const char* caption;
    char32_t glyph;
  } rows[] = {
      {"&Gravar", 0xE74E},
      {"Próximo >>", 0xE72A},
      {"Confirmar exclusão", 0xE73E},
      {"OK", 0xE73E},
      {"  ok ", 0xE73E},
      {"OK e Sair", 0},
      {"Enviar E-mail", 0xE715},
      {"Excluir Produto", 0xE74D},
      {"Excluir", 0xE74D},
      {"Impressão", 0xE749},
      {"Desvincular", 0xE711},
      {"Vincular", 0xE71B},
      {"Lançar", 0xE73E},
      {"Transferência", 0xE8AB},
      {"Relatório", 0xE8A5},
      {"Voltar", 0xE72B},
      {"Resgatar Lançamentos", 0xE72C},
      {"Credenciais", 0xE713},
      {"Qualquer coisa", 0},
      {"", 0},
  };
  for (const Row& r : rows) EXPECT_EQ(GlifoPorLegenda(r.caption), r.glyph) << r.caption;
  // The outer spaces and the mnemonic mark go, accents are dropped and the cedilla becomes a plain
  // C.
  EXPECT_EQ(NormalizaLegenda(" &Próximo ação "), "PROXIMO ACAO");
  // The table holds the hash in upper case, so this lower case one shows that the lookup ignores
  // case.
  EXPECT_EQ(GlifoPorHash("28f7806c54b23cbe"), 0xE73Eu);
  EXPECT_EQ(GlifoPorHash("0000000000000000"), 0u);
  EXPECT_EQ(HashFnv1a64(""), "CBF29CE484222325");
  // One byte means one xor and one multiplication, and the result is always written as 16 upper
  // case hex digits.
  EXPECT_EQ(HashFnv1a64("a"), "AF63DC4C8601EC8C");
}

// A form whose controls each sit on one side of a theme rule. The labels and the edit are two
// levels down, inside a group box on a panel, so they change only if the walk recurses. The theme
// is applied during construction, which means the icon font probe has to be set before an object
// is made.
class ThemeForm : public TForm {
 public:
  explicit ThemeForm(TComponent* owner) : TForm(owner, "ThemeForm1") {
    SetClientSize(400, 300);
    Panel1 = new TPanel(this, "Panel1");
    Panel1->SetBounds(0, 0, 400, 200);
    // The average is 102 and blue leads, so the third blue band, RGB(55, 126, 184), is expected.
    Panel1->SetColor(RGB(0, 87, 219));
    Panel2 = new TPanel(this, "Panel2", Panel1);
    Panel2->SetBounds(10, 10, 100, 50);
    Panel2->SetColor(clBtnFace);
    GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
    GroupBox1->SetBounds(120, 10, 200, 150);
    Label1 = new TLabel(this, "Label1", GroupBox1);
    Label1->SetAutoSize(false);
    // A left of -5 is inside the 8 pixel tolerance and is pulled to 0. The 40 pixel width is far
    // too small for the caption, so the font has to shrink as well.
    Label1->SetBounds(-5, 20, 40, 20);
    Label1->Font().SetHeight(-16);
    Label1->SetCaption("Um texto comprido demais");
    Label2 = new TLabel(this, "Label2", GroupBox1);
    // One pixel past the tolerance, so this label must stay at -9.
    Label2->SetBounds(-9, 50, 40, 20);
    Label2->Font().SetHeight(-16);
    Label2->SetCaption("Fonte");
    Edit1 = new TEdit(this, "Edit1", GroupBox1);
    // 145 + 55 = 200 is the full outer width of the group box, so the overshoot is what the frame
    // takes from the client area. It is corrected only from 1 to 8 pixels.
    Edit1->SetBounds(145, 90, 55, 22);  // a few pixels beyond the right edge
    BitBtn1 = new TBitBtn(this, "BitBtn1", this);
    BitBtn1->SetBounds(10, 220, 120, 30);
    BitBtn1->SetCaption("&Gravar");
    // A button that is not for navigation gets an icon only if it already has a picture. The 16
    // pixel size tells this one apart from the 20 pixel icons the theme draws.
    QImage design(16, 16, QImage::Format_RGB32);
    design.fill(Qt::red);
    BitBtn1->SetGlyph(design);
    SpeedButton1 = new TSpeedButton(this, "SpeedButton1", this);
    SpeedButton1->SetBounds(140, 220, 120, 30);
    SpeedButton1->SetCaption("Próximo >>");
    SpeedButton2 = new TSpeedButton(this, "SpeedButton2", this);
    SpeedButton2->SetBounds(270, 220, 120, 30);
    SpeedButton2->SetCaption("Gravar");
    DBGrid1 = new TDBGrid(this, "DBGrid1", this);
    DBGrid1->SetBounds(0, 260, 400, 40);
    // The handler is set after the controls exist and before Created(), which runs it; in another
    // order the walk would miss controls or not happen.
    OnCreate = [this](TObject*) { AplicaTemaFormulario(this); };
    Created();
  }
  TDBGrid* DBGrid1;
  TPanel *Panel1, *Panel2;
  TGroupBox* GroupBox1;
  TLabel *Label1, *Label2;
  TEdit* Edit1;
  TBitBtn* BitBtn1;
  TSpeedButton *SpeedButton1, *SpeedButton2;
};

TEST(AplicaTemaFormulario, WalksTheFormWithoutTheIconFont) {
  // Set before the form is built, because the constructor already applies the theme. Setting a
  // probe also discards the answer cached by an earlier test.
  SetIconFontProbe([] { return false; });
  ThemeForm f(nullptr);
  EXPECT_EQ(f.Panel1->Color(), RGB(55, 126, 184));
  EXPECT_EQ(f.Panel2->Color(), clBtnFace);
  EXPECT_EQ(f.GroupBox1->Font().Color(), RGB(45, 55, 72));
  EXPECT_EQ(f.DBGrid1->FixedColor(), RGB(242, 244, 247));
  EXPECT_EQ(f.DBGrid1->GridLineWidth(), 1);
  EXPECT_EQ(f.DBGrid1->Color(), clWhite);
  // The font goes down from 16 pixels until the text fits or 11 is reached, so only the range is
  // checked; the exact size depends on the fonts of the machine.
  EXPECT_LT(f.Label1->Font().PixelSize(), 16);
  EXPECT_GE(f.Label1->Font().PixelSize(), 11);
  EXPECT_EQ(f.Label2->Font().PixelSize(), 16);
  EXPECT_EQ(f.Label1->Left(), 0);
  EXPECT_EQ(f.Label2->Left(), -9);
  // The edit is moved, not resized: its right side lands exactly on the client edge.
  EXPECT_EQ(f.Edit1->Left() + f.Edit1->Width(), f.GroupBox1->ClientWidth());
  // Without the icon font buttons keep their design glyphs and captions.
  EXPECT_EQ(f.BitBtn1->Glyph().width(), 16);
  EXPECT_FALSE(f.SpeedButton1->HasGlyph());
  // A null form is accepted and nothing happens.
  AplicaTemaFormulario(nullptr);
}

TEST(AplicaTemaFormulario, PutsIconGlyphsWhenTheFontIsThere) {
  SetIconFontProbe([] { return true; });
  ThemeForm f(nullptr);
  // 20 pixels is the size of the drawn icon, so the 16 pixel design picture was replaced.
  EXPECT_EQ(f.BitBtn1->Glyph().width(), 20);
  EXPECT_EQ(f.BitBtn1->Layout(), blGlyphLeft);
  EXPECT_EQ(f.BitBtn1->Spacing(), 4);
  EXPECT_TRUE(f.SpeedButton1->HasGlyph());  // navigation captions get one
  EXPECT_EQ(f.SpeedButton1->Layout(), blGlyphRight);
  EXPECT_FALSE(f.SpeedButton2->HasGlyph());  // no design glyph: left alone
  // The probe is global to the process, so the answer without the font is put back for the tests
  // that follow.
  SetIconFontProbe([] { return false; });
}

}  // namespace
}  // namespace quinvo::core

namespace quinvo::core {
namespace {

// Each control starts at 16 pixels and goes through AjustaFonte once. The cases that must not
// shrink cover text that fits, a blank caption, word wrap and columns too narrow to measure.
TEST(AjustaFonte, ShrinksTextThatDoesNotFitByKindDownTo11Pixels) {
  TForm f(nullptr, "F");
  f.SetClientSize(600, 400);
  struct Row {
    TControl* control;
    int before;
    bool shrinks;
    const char* why;
  };
  auto* button = new TButton(&f, "Button1");
  button->SetBounds(0, 0, 60, 30);
  button->SetCaption("Confirmar a operação");
  auto* wide = new TButton(&f, "Button2");
  wide->SetBounds(0, 40, 400, 30);
  wide->SetCaption("OK");
  auto* check = new TCheckBox(&f, "CheckBox1");
  check->SetBounds(0, 80, 70, 20);
  check->SetCaption("Emitir nota fiscal");
  auto* blank = new TCheckBox(&f, "CheckBox2");
  blank->SetBounds(0, 110, 10, 10);
  blank->SetCaption("   ");
  auto* wrap = new TLabel(&f, "Label1");
  wrap->SetAutoSize(false);
  wrap->SetWordWrap(true);
  wrap->SetBounds(0, 130, 30, 20);
  wrap->SetCaption("Texto que quebra em linhas");
  auto* group = new TRadioGroup(&f, "RadioGroup1");
  // Two columns in 140 pixels give at most 70 each, and the 28 taken off for the button leave at
  // most 42 for "Somente à vista", the widest item.
  group->SetBounds(0, 160, 140, 60);
  group->SetColumns(2);
  group->Items().Add("Sim");
  group->Items().Add("Somente à vista");
  auto* narrow = new TRadioGroup(&f, "RadioGroup2");
  narrow->SetBounds(0, 230, 50, 60);
  narrow->SetColumns(2);  // columns of 25 pixels: left alone
  narrow->Items().Add("Somente à vista");
  Row rows[] = {
      {button, 16, true, "button too narrow"},     {wide, 16, false, "button wide enough"},
      {check, 16, true, "check box too narrow"},   {blank, 16, false, "blank caption"},
      {wrap, 16, false, "word-wrapped label"},     {group, 16, true, "radio group column"},
      {narrow, 16, false, "radio group columns under 29"},
  };
  for (Row& r : rows) {
    // A negative height sets the size of the characters in pixels, which is what PixelSize reads
    // back.
    r.control->Font().SetHeight(-r.before);
    AjustaFonte(r.control);
    int after = r.control->Font().PixelSize();
    if (r.shrinks) {
      EXPECT_LT(after, r.before) << r.why;
      EXPECT_GE(after, 11) << r.why;
    } else {
      EXPECT_EQ(after, r.before) << r.why;
    }
  }
  // Nothing goes below 11 pixels, however narrow.
  button->SetBounds(0, 0, 14, 30);
  // The loop above has already shrunk this font, so it is set to 16 again. With at most 14 - 12 =
  // 2 pixels for the text nothing fits, and only the floor of 11 ends the shrinking.
  button->Font().SetHeight(-16);
  AjustaFonte(button);
  EXPECT_EQ(button->Font().PixelSize(), 11);
}

}  // namespace
}  // namespace quinvo::core
