#pragma once
// Small readers and writers the bank builders share beyond the JSON ones:
// settings that may be sealed, whole numbers read strictly or with a
// fallback, amounts inside free texts, date-times with the machine's offset.
#include <string>
#include <string_view>

#include "boleto/core/retorno_ws.h"
#include "boleto/pix/pix_base.h"

namespace quinvo::boleto {

// A setting that may be stored sealed by the secret box, opened; `nome`
// names it in the error when it cannot be opened.
std::string AbrirSegredo(const std::string& guardado, const std::string& nome);
// The whole number of a text (blanks trimmed, a leading "-" allowed);
// "'<texto>' não é um valor inteiro válido" otherwise.
long long InteiroEstrito(const std::string& texto);
// The whole number of a text, or `padrao` when the text is none.
long long InteiroOu(const std::string& texto, long long padrao);
// The amount after the first "R$" of a text: every "." and "," is a
// separator, the last one the decimal point; 0 when it does not read.
TFiscMoeda ValorAposRS(const std::string& texto);
// "YYYY-MM-DDThh:nn:ss" of a date number followed by the machine's present
// offset from UTC ("-03:00").
std::string DataHoraComFuso(TFiscData d);
// The machine's present offset from UTC as "+hh:mm" / "-hh:mm".
std::string FusoLocal();
// A new random UUID (version 4) in upper-case hexadecimal groups
// 8-4-4-4-12 joined by "-".
std::string NovoGuid();
// Digits without the leading zeros ("" when only zeros).
std::string SemZerosAEsquerda(std::string_view digitos);

}  // namespace quinvo::boleto
