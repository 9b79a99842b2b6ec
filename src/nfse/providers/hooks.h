#pragma once
// What a provider row cannot say, one hook per provider, named after it.
#include <optional>
#include <string>
#include <string_view>

#include "nfse/providers/provider_data.h"

namespace quinvo::nfse::provedores {

// Adm: the issuer's keys spliced into the signed, validated message.
extern const TGanchos kGanchosAdm201;
// Asten: the authorization key as Token in every message, before signing.
extern const TGanchos kGanchosAsten202;
// AEG: the message's root rewritten with MetodoInfo; Resultado entries as errors.
extern const TGanchos kGanchosAEG202;
// Fisco: the message travels without the ABRASF default namespace.
extern const TGanchos kGanchosFisco203;
// Fiorilli: the batch number as a number ("0012" goes as 12).
extern const TGanchos kGanchosFiorilli200;
// CIGA: its reader of the cancellation answer.
extern const TGanchos kGanchosCIGA;
// Elmar: the RPS of a send as one LoteRps document.
extern const TGanchos kGanchosElmar202;
// DBSeller (and Contass): ErroWebServiceResposta read as an error.
extern const TGanchos kGanchosDBSeller;
// Citta: the messages' roots under the vendor's prefixed names.
extern const TGanchos kGanchosCitta203;
// ABase: its own reader of the query-by-RPS answer.
extern const TGanchos kGanchosABase201;
// ModernizacaoPublica 2.02: its error list of Erro items.
extern const TGanchos kGanchosModernizacaoPublica202;
// SafeWeb 2.00: its CabecalhoEnvio built for each call.
extern const TGanchos kGanchosSafeWeb200;
// Sudoeste 2.02: its errors from Erro items or the list itself, no alerts.
extern const TGanchos kGanchosSudoeste202;

// Giss: prefixes per service, the send's type namespaces, the messages' technical context.
extern const TGanchos kGanchosGiss204;

// Every unprefixed tag of a message under `prefixo` ("ns4:"); texts and
// the signature untouched.
std::string PrefixarTags(const std::string& x, const std::string& prefixo);

// Ginfes: the batch's RPS under the type prefix; its own cancellation.
extern const TGanchos kGanchosGinfes;

// ISSFortaleza: the batch's RPS under the type prefix; its short cancellation and its answer.
extern const TGanchos kGanchosISSFortaleza;

// iiBrasil: Integridade before the closing tag of four messages; InformacoesNfse read.
extern const TGanchos kGanchosiiBrasil204;
// The Integridade of a text: the lower-case SHA-512 hex of its characters
// 33 to 126 and the access key (Windows-1252).
std::string Integridade(const std::string& xml, const std::string& chave);
// `x` with <Integridade> right before the closing tag of its root `raiz`.
std::string ComIntegridade(const std::string& x, const std::string& raiz, const std::string& chave);

// ISSDigital 2.00: the password and secret phrase closing four queries' Prestador.
extern const TGanchos kGanchosISSDigital200;
// `x` with Senha and FraseSecreta (escaped as text) before its first
// </Prestador>, in front of it when it has none.
std::string ComCredenciaisISSDigital(const std::string& x, const std::string& senha, const std::string& frase);

// ISSJoinville 2.04: its reader of the batch query's answer.
extern const TGanchos kGanchosISSJoinville204;

// ISSGoiania 2.00: the generation's signature inside its Rps, its answers,
// its "L000" rule, the addresses' municipality names.
extern const TGanchos kGanchosISSGoiania200;
std::string AssinaturaNoRpsGoiania(const std::string& x);
// One line of the city file: code ";" name ";" state (both trimmed).
struct TCidadeGoiania {
  std::string codigo, nome, uf;
};
std::optional<TCidadeGoiania> LinhaCidadeGoiania(std::string_view linha);
// The name and state of a municipality: from "CidadesISSGoiania.txt" beside
// the program when it is there (its first field the code less its first
// digit), else from the municipalities' reference table.
bool CidadeGoiania(const std::string& codigoMunicipio, std::string& nome, std::string& uf);

// ISSIntel: message items with lower-case fields read as errors too.
extern const TGanchos kGanchosISSIntel;

}  // namespace quinvo::nfse::provedores
