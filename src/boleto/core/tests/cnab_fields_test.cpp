// The numbers and amounts of a return line, read in place from their
// positions: every width a layout uses, blanks around them, and a stray
// character anywhere in the field.
#include <gtest/gtest.h>

#include <string>

#include "boleto/core/cnab_fields.h"
#include "boleto/testing/message.h"

namespace quinvo::boleto::cnab {
namespace {

TEST(CnabFields, NumbersOfEveryWidth) {
  struct Caso {
    const char* campo;
    int64_t numero;  // InteiroOuZero
  };
  const Caso casos[] = {
      {"7", 7},
      {"0000001", 1},
      {"12345678", 12345678},
      {"123456789", 123456789},
      {"000000000010000", 10000},
      {"987654321012345", 987654321012345},
      {"1234567890123456", 1234567890123456},
      {"12345678901234567", 12345678901234567},
      {"123456789012345678", 0},  // past 17 digits
      {"  00420  ", 420},
      {"", 0},
      {"   ", 0},
      {"X2345678", 0},
      {"1234567X", 0},
      {"12345678X", 0},
      {"00000000001000X", 0},
      {"0000000X0000000", 0},
      {"1234 5678", 0},
      {"-12", 0},
      {"1234567890123456/", 0},
  };
  for (const Caso& c : casos) EXPECT_EQ(InteiroOuZero(c.campo), c.numero) << '"' << c.campo << '"';
}

TEST(CnabFields, AmountsInCentsOrTheLineNamed) {
  // The field at 3, 15 wide, in a line of its own.
  auto linha = [](const std::string& campo) { return "AB" + campo + "ZZZZ"; };
  EXPECT_EQ(Valor(linha("000000000015000"), 3, 15, 7), 1500000);
  EXPECT_EQ(Valor(linha("              7"), 3, 15, 7), 700);
  EXPECT_EQ(Valor(linha("               "), 3, 15, 7), 0);
  EXPECT_EQ(Valor("AB", 3, 15, 7), 0);  // a line that ends before the field
  EXPECT_EQ(ValorOuZero(linha("000000000015000"), 3, 15), 1500000);
  EXPECT_EQ(ValorOuZero(linha("00000000001500X"), 3, 15), 0);
  for (const char* errado : {"00000000001500X", "0000000X0015000", "X00000000015000", "0000000 0015000"})
    EXPECT_EQ(testing::MessageOf<EFiscBoleto>([&] { Valor(linha(errado), 3, 15, 7); }),
              std::string("Valor inválido na linha 7, posição 3: \"") + errado + "\"")
        << errado;
}

}  // namespace
}  // namespace quinvo::boleto::cnab
