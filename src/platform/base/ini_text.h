#pragma once
// Line-level rules shared by the settings-file classes, so that a value or a
// name can never add a line of its own to the file.
//
// A value holding a line break is written as a quoted text with escapes:
// "first\r\nsecond" (\\, \", \r and \n). Every other value is written as it
// stands (but one that would itself read as such an escaped text), so files
// written by other programs and older versions read the same: a stored value
// is only decoded when it is quoted, holds at least one escape and all of its
// escapes are well formed ("C:\Quinvo\" and "quoted" read as they stand).
#include <string>
#include <string_view>

namespace quinvo::ini {

std::string EncodeValue(std::string_view value);
std::string DecodeValue(std::string_view stored);

// Section and key names cannot be escaped (other programs read them):
// throws quinvo::Exception when the name holds a line break.
void CheckName(std::string_view name);

// The name folded to lower case (ASCII), for indexes that ignore case.
std::string FoldName(std::string_view name);

}  // namespace quinvo::ini
