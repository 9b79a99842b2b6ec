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

// PRODAUB 2.04: its cancellation request's identifier.
extern const TGanchos kGanchosPRODAUB204;

// NFOnline 2.03: its answers (own documents or JSON), messages and notes.
extern const TGanchos kGanchosNFOnline203;
// Its answer as one document ("" for a PDF; JSON and bare text as a message).
std::string LimparRespostaNFOnline(const std::string& resposta);
// Its messages: "00000" and "00001" alerts, the code taken from the text when
// the vendor gives none.
void MensagensNFOnline(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r);

// Pronim 1.x and 2.x: the ABRASF namespace removed after the schema check.
extern const TGanchos kGanchosPronim;
extern const TGanchos kGanchosPronim202;

// SilTecnologia 2.03: the text of a refused send's "return" as an error.
extern const TGanchos kGanchosSilTecnologia203;

// Sigep 2.00: the issuer's credenciais spliced into the signed message.
extern const TGanchos kGanchosSigep200;

// SiapSistemas 2.03: its batch with Id and Versao as elements.
extern const TGanchos kGanchosSiapSistemas203;

// PublicSoft 2.03: its token request and answer, its batch and unitary roots.
extern const TGanchos kGanchosPublicSoft203;

// Saatri: nothing goes out without the user and password of its UsernameToken.
extern const TGanchos kGanchosSaatri;

}  // namespace quinvo::nfse::provedores
