#pragma once
// PIX key kinds, the checks of transaction ids and ISPB codes, the amount
// text and the CRC of a BR Code.
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/base/exception.h"

namespace quinvo::boleto {

enum class TFiscPIXTipoChave { tchNenhuma, tchEmail, tchCPF, tchCNPJ, tchCelular, tchAleatoria };

class EFiscPixException : public dfe::EFiscException {
 public:
  using dfe::EFiscException::EFiscException;
};

// Money of the slip layer: a count of ten-thousandths (four decimal places).
using TFiscMoeda = int64_t;
inline constexpr TFiscMoeda kMoedaUnidade = 10000;
// Cents of a currency amount, half to even.
int64_t CentavosPar(TFiscMoeda valor);

TFiscPIXTipoChave ClassificarChavePix(std::string_view chave);
bool ChaveAleatoriaValida(std::string_view chave);
// Empty when acceptable, else the message of the first failing rule.
std::string ConferirTxId(std::string_view txid, int maximo, int minimo);
std::string ConferirISPB(int64_t codigo);
// Two decimals, decimal point, no thousands separator (half to even).
std::string ValorPixParaTexto(TFiscMoeda valor);
// CRC-16/CCITT-FALSE over the WIN1252 bytes of the text, four hex digits.
std::string CalcularCRC16Pix(std::string_view texto);

}  // namespace quinvo::boleto
