/*
 * Turns the message lists of a JSON answer into errors and alerts of the response. The list walker
 * looks up each known list name, hands every non-null element to a reader and adds what comes
 * back; the key-set overload passes a reader that tries the sets in order.
 */
#include "nfse/national/json_messages.h"

namespace quinvo::nfse {

using nlohmann::json;

std::string TextoJson(const json& j, const char* nome) {
  if (!j.is_object()) return {};
  const auto it = j.find(nome);
  if (it == j.end() || it->is_null()) return {};
  // A numeric code such as 204 comes out as "204", so callers compare text whatever the JSON type.
  return it->is_string() ? it->get<std::string>() : it->dump();
}

void LerChavesMensagemJson(const json& o, std::span<const TChavesMensagemJson> chaves, std::string& codigo,
                           std::string& descricao, std::string& complemento) {
  for (const TChavesMensagemJson& k : chaves) {
    codigo = TextoJson(o, k.codigo);
    descricao = TextoJson(o, k.descricao);
    complemento = TextoJson(o, k.complemento);
    if (!codigo.empty() || (k.porDescricao && !descricao.empty())) return;
  }
  // The last set tried may have left a description or complement behind, so a failed read has to
  // empty all three.
  codigo.clear(), descricao.clear(), complemento.clear();
}

void LerListasMensagensJson(const json& j, TNFSeWebserviceResponse& r, const TLerMensagemJson& ler) {
  static constexpr std::pair<const char*, bool> kListas[] = {
      {"Erros", true}, {"erros", true}, {"erro", true}, {"Alertas", false}, {"alertas", false}};
  if (!j.is_object()) return;
  for (const auto& [nome, erro] : kListas) {
    const auto it = j.find(nome);
    if (it == j.end() || it->is_null()) continue;
    // A single object is wrapped into an array of one, so the same loop serves both shapes.
    for (const json& o : it->is_array() ? *it : json::array({*it})) {
      if (o.is_null()) continue;
      std::string codigo, descricao, complemento;
      ler(o, codigo, descricao, complemento);
      if (codigo.empty() && descricao.empty()) continue;
      if (erro) r.AdicionarErro(codigo, descricao, complemento);
      else r.AdicionarAlerta(codigo, descricao, complemento);
    }
  }
}

void LerListasMensagensJson(const json& j, TNFSeWebserviceResponse& r, std::span<const TChavesMensagemJson> chaves) {
  LerListasMensagensJson(j, r, [&](const json& o, std::string& c, std::string& d, std::string& x) {
    LerChavesMensagemJson(o, chaves, c, d, x);
  });
}

}  // namespace quinvo::nfse
