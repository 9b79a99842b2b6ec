#pragma once
// The message lists of the JSON answers in the national layout, as the
// national API and the vendors' APIs built on it give them.
#include <functional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "nfse/provider/provider_base.h"

namespace quinvo::nfse {

// The text of the member nome of the object j: a string as it is, a null or
// missing member (or j no object) empty, any other value as its JSON.
std::string TextoJson(const nlohmann::json& j, const char* nome);

// The members a message is read from: its code, its description and its
// correction. A message is read by the first key set whose code has a value
// (with porDescricao: whose code or description has one); without one it
// has none.
struct TChavesMensagemJson {
  const char* codigo;
  const char* descricao;
  const char* complemento;
  bool porDescricao = false;
};
void LerChavesMensagemJson(const nlohmann::json& o, std::span<const TChavesMensagemJson> chaves, std::string& codigo,
                           std::string& descricao, std::string& complemento);

// The lists of the answer j: "Erros", "erros" and "erro" into the errors of
// r, "Alertas" and "alertas" into its alerts, each an array of messages or
// a single one (a null list or element is none). Each other element is given
// to ler, which may refuse one that is no object, and added unless both its
// code and its description are empty; read by key sets, an element that is
// no object has neither.
using TLerMensagemJson =
    std::function<void(const nlohmann::json& o, std::string& codigo, std::string& descricao, std::string& complemento)>;
void LerListasMensagensJson(const nlohmann::json& j, TNFSeWebserviceResponse& r, const TLerMensagemJson& ler);
// The same, each message read by its key sets.
void LerListasMensagensJson(const nlohmann::json& j, TNFSeWebserviceResponse& r,
                            std::span<const TChavesMensagemJson> chaves);

}  // namespace quinvo::nfse
