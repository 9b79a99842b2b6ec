// The listing answer and the gateway addresses.
#include "products/marketplace/marketplace_ml.h"

#include <gtest/gtest.h>

namespace quinvo::products {
namespace {

TEST(AnunciosML, ReadsEachListingAsText) {
  // The extra key "preco" must be ignored, and the numeric id 987 must arrive as the string "987".
  auto a = LeAnunciosML(R"([{"item_id":"MLB123","descricao":"Parafuso","preco":1},{"item_id":987,"descricao":"X"}])");
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].SKU, "MLB123");
  EXPECT_EQ(a[0].Descricao, "Parafuso");
  EXPECT_EQ(a[1].SKU, "987");
  EXPECT_TRUE(LeAnunciosML("[]").empty());
  // The texts go as read: blanks kept, a long description whole (the
  // database refuses what its column cannot hold).
  std::string longa;
  // In UTF-8 "ç" takes two bytes, so the 130 characters make 260 bytes that must come back uncut.
  for (int i = 0; i < 130; ++i) longa += "ç";
  auto b = LeAnunciosML(R"([{"item_id":" A ","descricao":")" + longa + R"("}])");
  EXPECT_EQ(b.at(0).SKU, " A ");
  EXPECT_EQ(b.at(0).Descricao, longa);
}

// The first three bodies fail as a whole and get the general message; the others are arrays whose
// faulty element must be named by its position from 1.
TEST(AnunciosML, RefusesWhatIsNoListingAnswer) {
  struct Caso {
    const char* corpo;
    const char* erro;
  } casos[] = {
      {"", "Retorno inválido da API."},
      {"{\"item_id\":\"A\"}", "Retorno inválido da API."},
      {"<html>erro</html>", "Retorno inválido da API."},
      {"[1]", "Anúncio 1 do retorno da API não é um objeto."},
      {R"([{"item_id":"A","descricao":"x"},{"descricao":"y"}])", "Anúncio 2 do retorno da API: falta \"item_id\"."},
      {R"([{"item_id":"A"}])", "Anúncio 1 do retorno da API: falta \"descricao\"."},
      {R"([{"item_id":null,"descricao":"x"}])", "Anúncio 1 do retorno da API: \"item_id\" não é um texto."},
  };
  for (const auto& c : casos) {
    try {
      LeAnunciosML(c.corpo);
      // Reached only when a bad body is read without a throw; an exception of an unrelated type
      // passes the handler and fails the test too.
      ADD_FAILURE() << c.corpo;
    } catch (const RetornoMarketPlaceInvalido& e) {
      EXPECT_EQ(e.Message(), c.erro) << c.corpo;
    }
  }
  // One byte over the limit is refused with the same exception type as a malformed body.
  EXPECT_THROW(LeAnunciosML(std::string(kMaxCorpoAnunciosML + 1, ' ')), RetornoMarketPlaceInvalido);
}

TEST(AnunciosML, AddressesEncodeWhatTheyCarry) {
  // The slash after the host and the blanks around the client id must vanish, while the slashes
  // inside the redirect and the CNPJ become "%2F".
  EXPECT_EQ(UrlAutorizacaoML("https://auth.example/", " 1234567890123456 ", "https://gw.example", "11.222.333/0001-81"),
            "https://auth.example/authorization?response_type=code&client_id=1234567890123456&redirect_uri="
            "https%3A%2F%2Fgw.example%2Fml%2Foauth&state=11.222.333%2F0001-81");
  EXPECT_EQ(UrlAnunciosML("https://gw.example/", "11.222.333/0001-81"),
            "https://gw.example/ml/anuncios-detalhados/11.222.333/0001-81");
  // Blank, "?" and "#" must be encoded, otherwise the text after them would leave the path for the
  // query or the fragment.
  EXPECT_EQ(UrlAnunciosML("https://gw.example", "1 2?y#z"), "https://gw.example/ml/anuncios-detalhados/1%202%3Fy%23z");
}

}  // namespace
}  // namespace quinvo::products
