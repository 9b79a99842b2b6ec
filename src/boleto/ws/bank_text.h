#pragma once
// Small text rules the JSON bank builders share: cuts by characters (not
// bytes), documents, whole numbers read leniently, two-decimal amounts and
// the host of a service from the settings.
#include <string>
#include <string_view>

#include "boleto/core/settings.h"
#include "boleto/pix/pix_base.h"

namespace quinvo::boleto::wstexto {

// The first `n` characters of a UTF-8 text, the cut between two characters
// (text::FirstChars: a broken sequence counts as one character per byte).
std::string Esquerda(std::string_view utf8, size_t n);
// The number of characters of a UTF-8 text, counted as Esquerda does.
size_t Caracteres(std::string_view utf8);
// Letters and digits, upper-cased: a CPF or CNPJ typed with punctuation.
std::string Documento(std::string_view s);
// The text as a whole number, `padrao` when it is not one.
long long Inteiro(std::string_view s, long long padrao);
// An amount with two decimals and a point: 1234.5 gives "1234.50".
std::string Decimal2(double v);
std::string Decimal2(TFiscMoeda m);
// A number in plain decimal notation with a point and no trailing zeros
// (1234.5 gives "1234.5", 7 gives "7").
std::string DecimalSimples(double v);
// The base address the settings give for a service (EnderecosAPI), else
// the built-in one; never with a trailing "/".
std::string Host(const TFiscWebService& ws, const char* servico, const char* padrao);
// An address given in EnderecosAPI, trimmed; one over plain http:// is
// refused unless the settings' PermitirHttp.
std::string EnderecoDaConfiguracao(const TFiscWebService& ws, const std::string& endereco);
// A text for a header line: refused with CR or LF.
std::string ValorCabecalho(const std::string& nome, const std::string& valor);
// Opens a setting that may be stored sealed by the secret box.
std::string SegredoAberto(const std::string& guardado, const char* nome);

}  // namespace quinvo::boleto::wstexto
