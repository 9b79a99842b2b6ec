#pragma once
// Reformats an edit box while the user types, by kind of content: tax ids,
// phones, postal codes, dates, money and quantities.
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::core {

enum TipoFormato {
  tfCNPJ = 0,
  tfCPF = 1,
  tfNenhum = 2,
  tfCPFouCNPJ = 3,
  tfTelefone = 4,
  tfCelular = 5,
  tfMascara = 6,
  tfDinheiro = 7,
  tfDinheiroMoeda = 8,
  tfCEP = 9,
  tfData = 10,
  tfQuantidade = 11,
};

// The text the box gets for its current text (pure).
std::string FormataTextoEdit(const std::string& text, int kind, const std::string& extra);
// The digits of the text laid into the mask ("#" takes a digit); the result
// ends right after the last digit placed.
std::string AplicaMascaraDigitos(const std::string& digits, const std::string& mask);

// Sets the box's text to the formatted text and puts the caret at its end.
// Only edit boxes are touched.
void FormatarEdit(ui::TControl* Control, int Kind, const std::string& Extra = {});

}  // namespace quinvo::core
