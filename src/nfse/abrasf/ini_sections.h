#pragma once
// The NFS-e INI sections both ABRASF readers read alike. Each reader's own
// section operation calls these, so a municipal reader still replaces a
// whole section by overriding that operation.
#include <string>
#include <string_view>

#include "nfse/core/interfaces.h"

namespace quinvo::nfse::secoes_ini {

using Ini = dfe::TMemIniFile;

// [IdentificacaoNFSe]: "TipoXML" exactly "NFSe" reads the NFS-e keys; any
// other value marks the text as an RPS. Nothing without the section.
void IdentificacaoNFSe(const Ini& ini, TNFSe& n, TtpXML& tipo);
void RpsSubstituido(const Ini& ini, TNFSe& n, IFiscNFSeXProvider& p);
void NFSeCancelamento(const Ini& ini, TNFSe& n);
void ConstrucaoCivil(const Ini& ini, TNFSe& n);
void OrgaoGerador(const Ini& ini, TNFSe& n);
// The address keys of a party's section (Logradouro ... CodigoPais).
void Endereco(const Ini& ini, std::string_view secao, TEndereco& e);
// The keys of one [Itens###] section; free text with its line breaks folded
// into the provider's marker.
void Item(const Ini& ini, std::string_view secao, TItemServicoCollectionItem& it, const std::string& quebra);
// Free text of an INI value with its line breaks as the marker (blank text unchanged).
std::string DobrarQuebras(const std::string& s, const std::string& quebra);

}  // namespace quinvo::nfse::secoes_ini
