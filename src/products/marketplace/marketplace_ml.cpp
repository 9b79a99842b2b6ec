/*
 * Turns the gateway's listing answer into AnuncioML records and builds the authorization and
 * listing addresses. LeAnunciosML checks the body size, then the JSON shape, then has Texto read
 * the two keys of each element. The first fault throws, so a caller gets the whole list or
 * nothing. Both address builders join their parts through SemBarraFinal and CodificaURL, and no
 * state is kept between calls.
 */
#include "products/marketplace/marketplace_ml.h"

#include <nlohmann/json.hpp>

#include "platform/base/text.h"

namespace quinvo::products {

namespace {

const char* const kInvalido = "Retorno inválido da API.";

std::string SemBarraFinal(std::string_view s) {
  std::string r(s);
  while (!r.empty() && r.back() == '/') r.pop_back();
  return r;
}

// `posicao` counts from 0 while the message counts from 1: index 1 is reported as "Anúncio 2".
std::string Texto(const nlohmann::json& item, const char* chave, std::size_t posicao) {
  const std::string onde = "Anúncio " + std::to_string(posicao + 1) + " do retorno da API: ";
  auto it = item.find(chave);
  if (it == item.end()) throw RetornoMarketPlaceInvalido(onde + "falta \"" + chave + "\".");
  if (it->is_string()) return it->get<std::string>();
  // Integers become their digits, 987 giving "987"; a fraction, boolean, null, array or object
  // falls through to the throw.
  if (it->is_number_integer() || it->is_number_unsigned()) return it->dump();
  throw RetornoMarketPlaceInvalido(onde + "\"" + chave + "\" não é um texto.");
}

}  // namespace

std::vector<AnuncioML> LeAnunciosML(std::string_view corpo) {
  if (corpo.size() > kMaxCorpoAnunciosML) throw RetornoMarketPlaceInvalido(kInvalido);
  // With exceptions switched off, malformed JSON comes back as a discarded value, which the next
  // line turns into the user's message.
  nlohmann::json j = nlohmann::json::parse(corpo.begin(), corpo.end(), nullptr, false, false);
  if (j.is_discarded() || !j.is_array() || j.size() > kMaxAnunciosML) throw RetornoMarketPlaceInvalido(kInvalido);
  std::vector<AnuncioML> out;
  out.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    const auto& item = j[i];
    if (!item.is_object())
      throw RetornoMarketPlaceInvalido("Anúncio " + std::to_string(i + 1) + " do retorno da API não é um objeto.");
    // Braced initialization runs left to right, so an element lacking both keys is reported for
    // "item_id".
    out.push_back(AnuncioML{Texto(item, "item_id", i), Texto(item, "descricao", i)});
  }
  return out;
}

std::string CodificaURL(std::string_view texto) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes from 0x80 up from giving a negative index into kHex; "/" (0x2F)
  // yields digits 2 and 15, "%2F".
  for (unsigned char c : texto) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string UrlAutorizacaoML(std::string_view autorizacao, std::string_view client_id, std::string_view gateway,
                             std::string_view cnpj) {
  return SemBarraFinal(autorizacao) + "/authorization?response_type=code&client_id=" +
         CodificaURL(text::Trim(std::string(client_id))) +
         "&redirect_uri=" + CodificaURL(SemBarraFinal(gateway) + "/ml/oauth") + "&state=" + CodificaURL(cnpj);
}

std::string UrlAnunciosML(std::string_view gateway, std::string_view cnpj) {
  // The CNPJ's "/" stays a separator, as the gateway reads it; anything else
  // outside the unreserved set is encoded, so no query or fragment slips in.
  std::string caminho;
  // Each pass encodes the piece up to the next "/"; the last piece, possibly empty, ends the loop,
  // so leading, doubled and trailing slashes survive.
  for (std::size_t ini = 0;;) {
    const std::size_t barra = cnpj.find('/', ini);
    caminho += CodificaURL(cnpj.substr(ini, barra == std::string_view::npos ? std::string_view::npos : barra - ini));
    if (barra == std::string_view::npos) break;
    caminho += '/';
    ini = barra + 1;
  }
  return SemBarraFinal(gateway) + "/ml/anuncios-detalhados/" + caminho;
}

}  // namespace quinvo::products
