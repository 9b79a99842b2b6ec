#pragma once
// Text-level helpers of fiscal XML signing: the empty XML-DSig Signature
// element, the referenced Id, the signed test, a group with its namespace
// for validation and the technical-responsible hash. No state.
#include <string>

#include "dfe/ssl/ssl_types.h"

namespace quinvo::dfe {

inline constexpr const char* kDSigNamespace = "http://www.w3.org/2000/09/xmldsig#";

std::string GerarTemplateAssinatura(const std::string& URI, bool ComCertificado,
                                    const std::string& SignatureAttributes, TSSLDgst Digest,
                                    const std::string& SignatureValueAttributes, bool C14NExclusivo);
// Value of the attribute (default "Id") after the first "<" + element;
// empty when not found. Raises for a missing opening or closing quote.
std::string ExtrairURI(const std::string& XML, const std::string& Elemento = {},
                       const std::string& Atributo = {});
bool XmlEstaAssinado(const std::string& XML);
std::string ExtrairGrupoXmlComNamespace(const std::string& XML, const std::string& Grupo,
                                        const std::string& Namespace);
// Base64 of SHA-1(token + access key), 28 characters.
std::string CalcularHashCSRT(const std::string& CSRT, const std::string& Chave);

}  // namespace quinvo::dfe
