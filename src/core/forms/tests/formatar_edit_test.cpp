// Edit formatting while typing: keys typed into a box whose change handler
// formats it, and the texts that result.
#include <gtest/gtest.h>

#include <memory>

#include "core/forms/formatar_edit.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::core {
namespace {

using namespace quinvo::ui;

// kind selects the format, extra carries its mask or currency symbol, typed is sent as keys and
// result is the whole text expected after the last one.
struct Row {
  int kind;
  const char* extra;
  const char* typed;
  const char* result;
};

// Limits covered here: a fifteenth CNPJ digit is dropped, a twelfth digit moves tfCPFouCNPJ from
// the CPF to the CNPJ layout, and 123 then backspace goes from 1,23 to 0,12. An impossible date is
// cleared once complete, so 3102 stays as 31/02 but 31022024 ends empty. Kind 42 matches no format
// and leaves the text as typed.
const Row kRows[] = {
    {tfCNPJ, "", "12345", "12.345"},
    {tfCNPJ, "", "12345678000190", "12.345.678/0001-90"},
    {tfCNPJ, "", "123456780001909", "12.345.678/0001-90"},
    {tfCPF, "", "12345678901", "123.456.789-01"},
    {tfCPF, "", "12a3", "123"},
    {tfCPFouCNPJ, "", "12345678901", "123.456.789-01"},
    {tfCPFouCNPJ, "", "123456789012", "12.345.678/9012"},
    {tfTelefone, "", "1133334444", "(11) 3333-4444"},
    {tfTelefone, "", "11", "(11"},
    {tfCelular, "", "11987654321", "(11) 98765-4321"},
    {tfMascara, "##-##", "1234", "12-34"},
    {tfDinheiro, "", "12345", "123,45"},
    {tfDinheiro, "", "1", "0,01"},
    {tfDinheiro, "", "123456789", "1.234.567,89"},
    {tfDinheiro, "", "123\b", "0,12"},
    {tfDinheiroMoeda, "", "500", "R$ 5,00"},
    {tfDinheiroMoeda, "US$", "1", "US$ 0,01"},
    {tfCEP, "", "01310100", "01.310-100"},
    {tfData, "", "3102", "31/02"},
    {tfData, "", "31022024", ""},
    {tfData, "", "29022024", "29/02/2024"},
    {tfData, "", "29022023", ""},
    {tfQuantidade, "", "1500", "1,500"},
    {tfQuantidade, "", "1234567", "1.234,567"},
    {tfNenhum, "", "abc", "abc"},
    {42, "", "x1", "x1"},
};

TEST(FormatarEdit, TypedKeysGiveTheFormattedText) {
  testing::ScriptedDialogs s;
  TForm form(nullptr, "F");
  auto* edit = new TEdit(&form, "Edit1");
  int kind = 0;
  std::string extra;
  // Captures kind and extra by reference, so one handler serves all rows.
  edit->OnChange = [&](TObject* sender) { FormatarEdit(static_cast<TControl*>(sender), kind, extra); };
  for (const Row& r : kRows) {
    SCOPED_TRACE(std::to_string(r.kind) + " typed \"" + r.typed + "\"");
    kind = -1;  // clearing leaves the text alone
    edit->SetText("");
    kind = r.kind;
    extra = r.extra;
    testing::Type(edit, r.typed);
    EXPECT_EQ(edit->Text(), r.result);
    // The caret must end after the last character, or the next key would land inside the text. The
    // length is counted in QString characters, not UTF-8 bytes.
    EXPECT_EQ(edit->SelStart(), static_cast<int>(QString::fromStdString(r.result).size()));
  }
}

// Calls the formatter without a control: empty text becomes a zero for the money and quantity
// kinds, but an opening bracket for tfTelefone.
TEST(FormatarEdit, EmptyBoxesAndOtherControls) {
  EXPECT_EQ(FormataTextoEdit("", tfTelefone, ""), "(");
  EXPECT_EQ(FormataTextoEdit("", tfCNPJ, ""), "");
  EXPECT_EQ(FormataTextoEdit("", tfDinheiro, ""), "0,00");
  EXPECT_EQ(FormataTextoEdit("", tfQuantidade, ""), "0,000");
  EXPECT_EQ(FormataTextoEdit("", tfDinheiroMoeda, ""), "R$ 0,00");
  EXPECT_EQ(FormataTextoEdit("R$ 1.234,56", tfDinheiro, ""), "1.234,56");
  // Digits beyond what a double holds stay exact.
  EXPECT_EQ(FormataTextoEdit("123456789012345678901", tfDinheiro, ""), "1.234.567.890.123.456.789,01");
  TForm form(nullptr, "F");
  // Neither a memo nor a null control is formatted; for null, returning at all is the whole test.
  auto* memo = new TMemo(&form, "Memo1");
  memo->SetText("123");
  FormatarEdit(memo, tfDinheiro);
  EXPECT_EQ(memo->Text(), "123");
  FormatarEdit(nullptr, tfDinheiro);
}

}  // namespace
}  // namespace quinvo::core
