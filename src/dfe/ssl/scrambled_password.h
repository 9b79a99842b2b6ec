#pragma once
// A password held in memory not in clear: scrambled with a key taken from
// the clock when it was last changed.
#include <string>

namespace quinvo::dfe {

// The text with each character XORed with the key's, the key repeated; a
// character equal to its key character stays as it is (no NUL is made). Its
// own inverse; an empty key or text gives the text back.
std::string EmbaralharTexto(const std::string& texto, const std::string& chave);

class TSenhaEmbaralhada {
 public:
  // The password in clear.
  std::string Texto() const { return EmbaralharTexto(FSenha, FK); }
  // Keeps v under a new key; false, and nothing changes, when v is the
  // password already kept.
  bool Definir(const std::string& v);

 private:
  std::string FSenha, FK;
};

}  // namespace quinvo::dfe
