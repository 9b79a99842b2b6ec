#pragma once
// The authorised cancellation event of an NF-e (procEventoNFe of type
// 110111): whether a text is one for a given access key, the event taken out
// of a SEFAZ status answer, and the "<key>-can.xml" file made to hold one.
// Every reader is capped at kLimiteEvento bytes before parsing; the XML
// layer refuses any DOCTYPE. Nothing here raises.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quinvo::invoicing::registro {

inline constexpr std::size_t kLimiteEvento = 8u << 20;  // 8 MiB

// The event is valid for the key: root procEventoNFe; chNFe of both
// infEvento equal to the key; tpEvento of both "110111"; the answer's
// nProt, trimmed, 15 characters; its cStat "135" or "155".
bool ValidarEventoCancelamentoNFe(std::string_view texto, std::string_view chave);

// A key that names files: 44 digits.
bool ChaveArquivo(std::string_view chave);
// An NF-e key (model 55 in characters 21 and 22).
bool ChaveModeloNFe(std::string_view chave);

// From the first "<procEventoNFe" to the first "</procEventoNFe>" of a status
// answer, the NF-e namespace added to the opening tag when it declares none;
// empty when there is no such element.
std::string EventoDaResposta(std::string_view resposta);

// Reads a text file by its byte-order mark (UTF-8, or UTF-16 of either byte
// order, given back as UTF-8); text without one taken as UTF-8 when it is
// valid UTF-8, else as Windows-1252. Nothing (false) for a missing, unreadable or
// larger file than `limite`.
bool LeTextoLimitado(const std::filesystem::path& arquivo, std::string& texto, std::size_t limite = kLimiteEvento);

// Makes `destino` hold a valid event for the key: the text when it is one
// (written as UTF-8 with a byte-order mark, replacing the file atomically),
// else a copy of `origem` when that file holds one; true when the file read
// back is valid.
bool GarantirArquivoCancelamentoNFe(std::string_view chave, std::string_view texto,
                                    const std::filesystem::path& destino, const std::filesystem::path& origem);

// The work file "C:\Quinvo\TMP\110111<key>01-procEventoNFe.xml" of a
// cancellation send, and the status query's "<key>-sit.xml" and
// "<key>-ped-sit.xml".
std::string ArquivoEventoTemporario(std::string_view chave);
std::string ArquivoRespostaSituacao(std::string_view chave);
std::string ArquivoPedidoSituacao(std::string_view chave);

}  // namespace quinvo::invoicing::registro
