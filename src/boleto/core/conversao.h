#pragma once
// The texts bank web services give operations and options, both ways, and
// the decoder of an Interleaved 2 of 5 bar pattern some banks return.
#include <string>
#include <string_view>

#include "boleto/core/enums.h"

namespace quinvo::boleto::conversao {

// Text to member: compared as given (no trimming), ignoring case; a text
// that matches no row gives the first row's member and ok false.
TOperacao StrToOperacao(bool& ok, std::string_view s);
TFiscCodigoJuros StrToCodigoJuros(bool& ok, std::string_view s);
TFiscCodigoNegativacao StrToCodigoNegativacao(bool& ok, std::string_view s);
TTipo_Pagamento StrToTipoPagamento(bool& ok, std::string_view s);
TFiscAceiteTitulo StrToAceiteTitulo(bool& ok, std::string_view s);

std::string OperacaoToStr(TOperacao v);
std::string CodigoJurosToStr(TFiscCodigoJuros v);
std::string TipoPagamentoToStr(TTipo_Pagamento v);
std::string AceiteTituloToStr(TFiscAceiteTitulo v);
std::string MetodoHTTPToStr(TMetodoHTTP v);
std::string TipoAmbienteWSToStr(TTipoAmbienteWS v);

// Blocks of five characters ("n", "N", "w", "W"), each a pair of digits;
// "<" and ">" are dropped and a partial last block ignored. A block of no
// pair raises EFiscBoleto naming it and its position.
std::string DecodificarBarrasITF25(std::string_view barras);

}  // namespace quinvo::boleto::conversao
