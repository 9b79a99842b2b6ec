#pragma once
// What a provider row cannot say, one hook per provider, named after it.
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
// ABase: its own reader of the query-by-RPS answer.
extern const TGanchos kGanchosABase201;
// ModernizacaoPublica 2.02: its error list of Erro items.
extern const TGanchos kGanchosModernizacaoPublica202;
// SafeWeb 2.00: its CabecalhoEnvio built for each call.
extern const TGanchos kGanchosSafeWeb200;
// Sudoeste 2.02: its errors from Erro items or the list itself, no alerts.
extern const TGanchos kGanchosSudoeste202;

}  // namespace quinvo::nfse::provedores
