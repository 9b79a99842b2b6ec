#pragma once
// The pending national DPS record of a company ("DPS-pendente.json" in its
// national NFS-e folder): read whole, bounded, refused when it is no JSON
// object; written as ASCII JSON (every other character escaped) through a
// temporary file that is flushed and moved onto the record.
#include <string>

#include <nlohmann/json.hpp>

namespace quinvo::invoicing::operations {

nlohmann::json LerPendencia(const std::string& arquivo);
// Without `substituir` an existing record makes the write fail.
void GravarPendencia(const std::string& arquivo, const nlohmann::json& registro, bool substituir);
// A string key, empty when missing or null; a required key raises when missing.
std::string TextoPendencia(const nlohmann::json& r, const char* chave);
std::string TextoObrigatorio(const nlohmann::json& r, const char* chave);
long long NumeroObrigatorio(const nlohmann::json& r, const char* chave);

// The DPS carried by a send request of the national provider (JSON with the
// packed DPS); empty when there is none.
std::string DPSDoEnvio(const std::string& envio);

}  // namespace quinvo::invoicing::operations
