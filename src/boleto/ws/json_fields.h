#pragma once
// What the JSON builders and readers of the banks share: lenient member
// reading (a missing or mistyped member reads as "", 0 or false), amounts
// and dates at the JSON edge.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "boleto/core/retorno_ws.h"
#include "boleto/pix/pix_base.h"

namespace quinvo::boleto::wsjson {

using nlohmann::json;

std::string Texto(const json& j, std::string_view nome);
// A number or a numeric text as a whole number; 0 otherwise.
long long Inteiro(const json& j, std::string_view nome);
double Numero(const json& j, std::string_view nome);
// A JSON number (or numeric text) as money with four decimals, rounded.
TFiscMoeda Moeda(const json& j, std::string_view nome);
const json& Objeto(const json& j, std::string_view nome);
const json& Lista(const json& j, std::string_view nome);

// The members of a payer object in a bank's answer, one name a field.
struct TNomesPagador {
  std::string_view nome, cidade, uf, bairro, cep, numero, logradouro, documento;
};
// The names most bank APIs use for the payer.
inline constexpr TNomesPagador kNomesPagador{"nome", "cidade", "uf", "bairro", "cep", "numero", "logradouro", "cpfCnpj"};
// The payer's name, address and document read from p by those names.
void LerPagador(TFiscBoletoSacadoRet& s, const json& p, const TNomesPagador& nomes = kNomesPagador);

// Money as a JSON number ("." decimals).
double Valor(TFiscMoeda m);
// A date number in the pattern's form (dd, mm, yyyy tokens); the zero date
// prints as 30/12/1899 would.
std::string Data(TFiscData d, std::string_view padrao);
// Every digit of a text turned into "0": a written date's form without the
// date.
std::string ZeroDigits(std::string texto);
// The same, but a date the title does not hold (day 0 or before) goes out as
// zeros in the pattern's form ("00.00.0000"), never as 30/12/1899.
std::string DateOrZeros(TFiscData d, std::string_view padrao);
// "DD.MM.YYYY", "DD/MM/YYYY" or "YYYY-MM-DD[...]" to a date number; 0 when it
// does not read.
TFiscData LerData(const std::string& texto);
// Characters 1-4, 6-7 and 9-10 of a text as year, month and day (a text
// that begins "YYYY-MM-DD"); 0 when they do not form a valid date.
TFiscData LerDataAnoMesDia(std::string_view texto);
// A date in the form "YYYY-MM-DD" (a date and time gives its date); 0 for
// an empty text, another form or no valid date.
TFiscData ReadIsoDate(std::string_view texto);
// The whole number of the digits of a text; 0 without digits.
long long NumeroDosDigitos(std::string_view s);
// A rejection added to the web return.
TFiscBoletoRejeicao& Rejeicao(TFiscBoletoRetornoWS& r, const std::string& codigo, const std::string& mensagem);

// Parses an answer; one that does not parse (or is no object or array)
// becomes a rejection with the status and the start of the text, and false.
bool LerJSON(TFiscBoletoRetornoWS& r, const std::string& texto, int status, json& saida);
// The same for an answer whose reading has no other way to tell a failure:
// false when it does not parse (or is no object, with `soObjeto`), and the
// rejection only for a status the send counts as success (200 to 207), so an
// unreadable page is not taken for an empty one.
bool ParseAnswer(TFiscBoletoRetornoWS& r, const std::string& texto, int status, json& saida, bool soObjeto = false);
// Parses an answer that must be a JSON object: false when it does not parse
// or is no object, nothing added to the web return.
bool LerObjeto(const std::string& texto, json& saida);
// Parses an answer that must be a JSON object and raises the parser's own
// error (a type error for a text that parses but is no object).
json ObjetoOuErro(const std::string& texto);
// A JSON text parsed and written back compact, its members in the order the
// text gives them.
std::string CompactJsonKeepingOrder(const std::string& texto);

}  // namespace quinvo::boleto::wsjson
