#pragma once
// Secrets in settings files: sealed in the secret box
// (platform/crypto/secret_box.h). Values that older versions wrote in clear
// are still read, and are sealed in place on that read.
#include <string>
#include <string_view>

namespace quinvo {
class TIniFile;
}

namespace quinvo::core {

// The sealed text of a secret ("" stays "").
std::string SelaValor(std::string_view clear);
// The secret of a stored text: opened when sealed (empty when it does not
// open: changed, or another installation's key), as it is otherwise.
std::string AbreValorSelado(std::string_view stored);
// Reads section/key of the file as a secret; a clear value found there is
// rewritten sealed (a file that cannot be written keeps it as it was).
std::string LeValorSelado(TIniFile& ini, std::string_view section, std::string_view key);

}  // namespace quinvo::core
