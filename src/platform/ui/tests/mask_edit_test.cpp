// The masks the forms use, typed key by key into a masked box: what the box
// shows, what Text gives and when the box counts as empty.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <memory>

#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/ui/vcl.h"

namespace quinvo::ui {
namespace {

using testing::Type;

// The first two fields drive a row: mask goes to SetEditMask and typed is sent as keys. The rest
// is compared with EditText, Text, IsEmpty and IsComplete. In edit_text an open position shows the
// mask's blank character; in text it is a space, or nothing at all where the mask's second field
// is 0.
struct MaskCase {
  const char* mask;
  const char* typed;
  const char* edit_text;
  const char* text;
  bool empty;
  // Independent of empty: positions marked 9 may stay open, those marked 0 may not. An untouched
  // "!999.999.999-99" is therefore both empty and complete, while an untouched "!99/99/0000" is
  // empty and incomplete.
  bool complete;
};

// The masks check characters by position, not meaning, so 31/02/2024 is accepted. Typed separators
// give the same result as digits alone, and a refused key is skipped: "31a02" ends as 31/02. Two
// backspaces after "3102" take both month digits and leave 31/__/____. The unescaped x in
// "!aaaxaaaxaaa" is a literal, and "<>" ends a case switch: after it "cD" stays "cD", where "<"
// alone gives "cd".
const MaskCase kCases[] = {
    // dates, literals saved
    {"!99/99/0000;1;_", "", "__/__/____", "  /  /    ", true, false},
    {"!99/99/0000;1;_", "31022024", "31/02/2024", "31/02/2024", false, true},
    {"!99/99/0000;1;_", "3102", "31/02/____", "31/02/    ", false, false},
    {"!99/99/0000;1;_", "31/02/2024", "31/02/2024", "31/02/2024", false, true},
    {"!99/99/0000;1;_", "31a02", "31/02/____", "31/02/    ", false, false},
    {"!99/99/0000;1;_", "3102\b\b", "31/__/____", "31/  /    ", false, false},
    {"!99/99/9999;1;_", "01012025", "01/01/2025", "01/01/2025", false, true},
    {"!90/90/0000;1;_", "0101", "01/01/____", "01/01/    ", false, false},
    {"!99/0000;1;_", "122024", "12/2024", "12/2024", false, true},
    // times
    {"!90:00;1;_", "", "__:__", "  :  ", true, false},
    {"!90:00;1;_", "0930", "09:30", "09:30", false, true},
    {"99:99;1;_", "1745", "17:45", "17:45", false, true},
    {"99:99:99;1;_", "174501", "17:45:01", "17:45:01", false, true},
    {"!99:99:99;1;_", "17", "17:__:__", "17:  :  ", false, true},
    // tax ids
    {"!999.999.999-99;1;_", "", "___.___.___-__", "   .   .   -  ", true, true},
    {"!999.999.999-99;1;_", "12345678901", "123.456.789-01", "123.456.789-01", false, true},
    {"!999.999.999-99;1;_", "12a3", "123.___.___-__", "123.   .   -  ", false, true},
    {"999.999.999-99;1;_", "98765432100", "987.654.321-00", "987.654.321-00", false, true},
    {"!>AA.AAA.AAA/AAAA-00;1;_", "", "__.___.___/____-__", "  .   .   /    -  ", true, false},
    {"!>AA.AAA.AAA/AAAA-00;1;_", "12ab5678cd0190", "12.AB5.678/CD01-90", "12.AB5.678/CD01-90", false, true},
    {"!>AA.AAA.AAA/AAAA-00;1;_", "12345678000*", "12.345.678/000_-__", "12.345.678/000 -  ", false, false},
    {"!99.999.999/9999-99;1;_", "12345678000190", "12.345.678/0001-90", "12.345.678/0001-90", false, true},
    {"00\\.000\\.000\\/0000\\-00;0;_", "", "__.___.___/____-__", "", true, false},
    {"00\\.000\\.000\\/0000\\-00;0;_", "12345678000190", "12.345.678/0001-90", "12345678000190", false, true},
    {"000\\.000\\.000\\-00;0;_", "12345678901", "123.456.789-01", "12345678901", false, true},
    {"000\\.000\\.000\\-00;0;_", "123", "123.___.___-__", "123", false, false},
    // state registrations, plates, periods
    {"!aa.aaa.aaa-aa;1;_", "ab12cd34e5", "ab.12c.d34-e5", "ab.12c.d34-e5", false, true},
    {"!aaaxaaaxaaa;1;_", "abc123def", "abcx123xdef", "abcx123xdef", false, true},
    {"!CC.999.999-CC;1;_", "SP123456X1", "SP.123.456-X1", "SP.123.456-X1", false, true},
    {"!9999-99;1;_", "202412", "2024-12", "2024-12", false, true},
    // phones
    {"!\\(99\\)99999-9999;1;_", "", "(__)_____-____", "(  )     -    ", true, true},
    {"!\\(99\\)99999-9999;1;_", "11987654321", "(11)98765-4321", "(11)98765-4321", false, true},
    {"!\\(99\\)00000-0000;1;_", "1198765", "(11)98765-____", "(11)98765-    ", false, false},
    // a bank line of digit groups, literals dropped
    {"0000\\ 0000\\ 0000\\ 0000\\ 0000\\ 0000\\ 0000\\ 0000\\ 0000\\ 0000\\ 0000;0;_",
     "12345678901234567890123456789012345678901234",
     "1234 5678 9012 3456 7890 1234 5678 9012 3456 7890 1234",
     "12345678901234567890123456789012345678901234", false, true},
    // case switches
    {"!>LL<ll;1;_", "aBcD", "ABcd", "ABcd", false, true},
    {"!>LL<>ll;1;_", "aBcD", "ABcD", "ABcD", false, true},
};

// gtest builds a new fixture for each test, so a mask, handler or character case set in one test
// does not reach the next.
class MaskEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr, "MaskForm");
    box = new TMaskEdit(form.get(), "MaskEdit1");
  }
  // Declared before form and so destroyed after it: the scripted dialogs are in place for the
  // form's whole life.
  testing::ScriptedDialogs dialogs;
  std::unique_ptr<TForm> form;
  TMaskEdit* box = nullptr;
};

TEST_F(MaskEditTest, TypedKeysThroughEveryMask) {
  for (const MaskCase& c : kCases) {
    // The checks below do not stop the loop on a failure, so the trace is what tells which row
    // failed.
    SCOPED_TRACE(std::string(c.mask) + " typed \"" + c.typed + "\"");
    box->SetEditMask(c.mask);
    // One box serves all the rows. Clearing after the new mask is set makes the row start from its
    // own blank text, not from what the previous row left.
    box->Clear();
    Type(box, c.typed);
    EXPECT_EQ(box->EditText(), c.edit_text);
    EXPECT_EQ(box->Text(), c.text);
    EXPECT_EQ(box->IsEmpty(), c.empty);
    EXPECT_EQ(box->IsComplete(), c.complete);
  }
}

// Values go in the shape Text gives them out: with literals under switch 1, bare digits under 0.
// The third row sets the Text of an empty date box back and must get the same blank box, so a
// value read from a box can be stored and set again.
TEST_F(MaskEditTest, TextSetByCodeFollowsTheSaveLiteralsSwitch) {
  struct Row {
    const char* mask;
    const char* value;
    const char* edit_text;
    const char* text;
  } rows[] = {
      {"!99/99/0000;1;_", "05/11/2024", "05/11/2024", "05/11/2024"},
      {"!99/99/0000;1;_", "", "__/__/____", "  /  /    "},
      {"!99/99/0000;1;_", "  /  /    ", "__/__/____", "  /  /    "},
      {"00\\.000\\.000\\/0000\\-00;0;_", "12345678000190", "12.345.678/0001-90", "12345678000190"},
      {"!\\(99\\)99999-9999;1;_", "(11)98765-4321", "(11)98765-4321", "(11)98765-4321"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.mask) + " = \"" + r.value + "\"");
    box->SetEditMask(r.mask);
    box->SetText(r.value);
    EXPECT_EQ(box->EditText(), r.edit_text);
    EXPECT_EQ(box->Text(), r.text);
  }
}

TEST_F(MaskEditTest, ChangeFiresForTypingAndForCodeButNotForRefusedKeys) {
  box->SetEditMask("!99/99/0000;1;_");
  ASSERT_TRUE(testing::FocusTo(box));
  int changes = 0;
  // Attached after the mask is set and the focus given, so the count covers just the steps below.
  box->OnChange = [&](TObject*) { ++changes; };
  Type(box, "1");
  EXPECT_EQ(changes, 1);
  Type(box, "x");  // refused: the box is unchanged
  EXPECT_EQ(changes, 1);
  // Ten characters are replaced by one call, and the count rises by one, from 1 to 2.
  box->SetText("01/01/2024");
  EXPECT_EQ(changes, 2);
  box->SetText("01/01/2024");  // same text: no change
  EXPECT_EQ(changes, 2);
}

// With no mask there are no literals or blanks, so Text and EditText agree; the character case
// still applies to typed keys.
TEST_F(MaskEditTest, WithoutAMaskTheBoxIsAPlainEdit) {
  box->SetCharCase(ecUpperCase);
  Type(box, "abc");
  EXPECT_EQ(box->Text(), "ABC");
  EXPECT_EQ(box->EditText(), "ABC");
  EXPECT_FALSE(box->IsEmpty());
}

// A click into the box, as the user makes it: the press gives the focus and
// places the cursor, then the typed keys follow.
TEST_F(MaskEditTest, TypingAfterAClickStartsAtTheFirstFreePosition) {
  form->SetClientSize(300, 60);
  box->SetBounds(10, 10, 200, 22);
  box->SetEditMask("!>AA.AAA.AAA/AAAA-00;1;_");
  form->Show();
  ui::testing::Drain();
  QLineEdit* line = box->LineEdit();
  // Four pixels inside the right edge at mid height, beyond the end of the short text. The width
  // is read after Show and Drain, when the line has its shown size.
  const QPoint far_right(line->width() - 4, line->height() / 2);
  QTest::mouseClick(line, Qt::LeftButton, {}, far_right);
  EXPECT_EQ(line->cursorPosition(), 0);
  Type(box, "11222");
  EXPECT_EQ(box->EditText(), "11.222.___/____-__");
  // A click past what was typed goes back to the first blank.
  QTest::mouseClick(line, Qt::LeftButton, {}, far_right);
  // "11.222." fills positions 0 to 6, so the first blank is 7; the literal dot after the typed
  // digits is already passed.
  EXPECT_EQ(line->cursorPosition(), 7);
  Type(box, "333000181");
  EXPECT_EQ(box->EditText(), "11.222.333/0001-81");
  // Within what was typed the click point stays: the user corrects there.
  QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(2, line->height() / 2));
  EXPECT_EQ(line->cursorPosition(), 0);
  // The key replaces the character at the cursor and shifts nothing: 11 becomes 91 and the other
  // groups stay.
  Type(box, "9");
  EXPECT_EQ(box->EditText(), "91.222.333/0001-81");
  form->Hide();
}

TEST(EditMaskEngine, ParsesTheTrailingFieldsAndEscapes) {
  // The escaped semicolon belongs to the mask instead of ending it: two digits, the literal at
  // index 2 and two digits make the length 5. The plain semicolons then split off 0, which drops
  // literals, and * as the blank character.
  EditMask m("00\\;00;0;*");
  EXPECT_EQ(m.Length(), 5);
  EXPECT_TRUE(m.IsLiteral(2));
  EXPECT_FALSE(m.SaveLiterals());
  EXPECT_EQ(m.BlankTextUtf8(), "**;**");
  EditMask plain("");
  EXPECT_FALSE(plain.IsMasked());
  EditMask accents("!>LLL;1;_");
  // Five UTF-8 bytes but three characters, one for each L, so positions count characters. The case
  // switch must also reach letters outside ASCII.
  EXPECT_EQ(accents.FromTextUtf8("ção"), "ÇÃO");
}

}  // namespace
}  // namespace quinvo::ui
