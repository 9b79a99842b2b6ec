#pragma once
// The document being entered, shared by the entry form and its dialogs.
#include <string>

namespace quinvo::purchases {

inline int NumPedidoAtual = 0;
inline std::string PedidoNovo;  // "S" new, "N" loaded, empty: none started
inline double TotalItensPedido = 0, TotalIPIPedido = 0, TotalICMSPedido = 0;
inline double BaseCalcSTPedido = 0, ValorSTPedido = 0;
// 1 when the details dialog was closed with "OK", 0 otherwise.
inline int ResultadoDialogo = 0;

}  // namespace quinvo::purchases
