#pragma once
// What the program exchanges with the maker's API gateway for the Mercado
// Livre account: the address the browser opens to authorize the account,
// the address of the listings and the listing answer.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/exception.h"

namespace quinvo::products {

// A gateway answer that cannot be read; the message is the user's.
class RetornoMarketPlaceInvalido : public Exception {
 public:
  using Exception::Exception;
};

struct AnuncioML {
  std::string SKU;        // "item_id" as read
  std::string Descricao;  // "descricao" as read
};

// Bounds of a listing answer: the body the HTTP client accepts and the
// listings read from it.
inline constexpr std::size_t kMaxCorpoAnunciosML = std::size_t{16} << 20;
inline constexpr std::size_t kMaxAnunciosML = 200000;

// Reads a listing answer: a JSON array of objects, each with "item_id" and
// "descricao" (strings, or numbers read as their text). Throws
// RetornoMarketPlaceInvalido "Retorno inválido da API." for anything that is
// not an array (or is larger than the bounds), and a message naming the
// listing and the key for an element without one of them or with another
// kind of value. The texts go as read: one longer than its column is the
// database's refusal when it is stored.
std::vector<AnuncioML> LeAnunciosML(std::string_view corpo);

// Percent-encoding of every byte outside the unreserved set (RFC 3986).
std::string CodificaURL(std::string_view texto);

// <autorizacao>/authorization?response_type=code&client_id=<id>&
// redirect_uri=<gateway>/ml/oauth&state=<cnpj>, the client id without
// surrounding blanks, the redirect and the CNPJ URL-encoded.
std::string UrlAutorizacaoML(std::string_view autorizacao, std::string_view client_id, std::string_view gateway,
                             std::string_view cnpj);

// <gateway>/ml/anuncios-detalhados/<cnpj>, the CNPJ as stored
// ("11.222.333/0001-81" goes as it is); a byte outside the unreserved set
// other than "/" is percent-encoded.
std::string UrlAnunciosML(std::string_view gateway, std::string_view cnpj);

}  // namespace quinvo::products
