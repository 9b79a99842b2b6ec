#include <gtest/gtest.h>

#include "nfse/national/json_messages.h"

namespace quinvo::nfse {
namespace {

using nlohmann::json;

// Key sets in the shape the vendors' answers use: the capitalised members
// by code only, else the lower-case ones (a description alone naming a
// message), else the text. (The national provider's own reading, which
// takes every message object, is tested through its emission.)
constexpr TChavesMensagemJson kChaves[] = {{"Codigo", "Descricao", "Complemento"},
                                           {"codigo", "descricao", "complemento", true},
                                           {"codigo", "mensagem", "complemento", true}};

std::string Mensagens(const TNFSeEventoCollection& l) {
  std::string s;
  for (int i = 0; i < l.Count(); ++i) s += l[i].Codigo + "|" + l[i].Descricao + "|" + l[i].Correcao + ";";
  return s;
}

TEST(NFSeJsonMessages, ListsAndKeySetsInTheirOrder) {
  struct {
    const char* nome;
    const char* resposta;
    const char* erros;
    const char* alertas;
  } casos[] = {
      {"a list and a single message", R"({"erros":[{"Codigo":"E1","Descricao":"D1"}],"erro":{"codigo":"E2"}})",
       "E1|D1|;E2||;", ""},
      {"every list in its order", R"({"alertas":{"codigo":"A2"},"Alertas":[{"codigo":"A1"}],"Erros":{"codigo":"E0"}})",
       "E0||;", "A1||;A2||;"},
      {"the capitalised set first, its correction with it",
       R"({"Erros":[{"Codigo":"E1","Descricao":"D","Complemento":"C","codigo":"x","descricao":"y"}]})", "E1|D|C;",
       ""},
      {"a number is a code", R"({"erros":[{"codigo":215,"descricao":"D"}]})", "215|D|;", ""},
      {"a description alone names a message", R"({"erros":[{"descricao":"D","complemento":"C"}]})", "|D|C;", ""},
      {"the text of a message without either", R"({"erros":[{"mensagem":"M","complemento":"C"}]})", "|M|C;", ""},
      {"nothing to read: no message", R"({"erros":[{"Descricao":"D"},{"codigo":"","descricao":null},"texto",3]})", "",
       ""},
      {"no object: no message", R"([{"erros":[{"codigo":"E"}]}])", "", ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    TNFSeWebserviceResponse r;
    LerListasMensagensJson(json::parse(k.resposta), r, kChaves);
    EXPECT_EQ(Mensagens(r.Erros()), k.erros);
    EXPECT_EQ(Mensagens(r.Alertas()), k.alertas);
  }
}

TEST(NFSeJsonMessages, AKeySetReadsByItsCodeUnlessTheDescriptionNamesIt) {
  // Read by code only: a description alone is no message of the first set,
  // and the second set's code comes with its own description.
  constexpr TChavesMensagemJson kPorCodigo[] = {{"Codigo", "Descricao", "Complemento"},
                                                {"codigo", "descricao", "complemento"}};
  std::string c, d, x;
  LerChavesMensagemJson(json::parse(R"({"Descricao":"D","codigo":"E","descricao":"d"})"), kPorCodigo, c, d, x);
  EXPECT_EQ(c + "|" + d, "E|d");
  LerChavesMensagemJson(json::parse(R"({"Descricao":"D","descricao":"d"})"), kPorCodigo, c, d, x);
  EXPECT_EQ(c + "|" + d + "|" + x, "||");
  EXPECT_EQ(TextoJson(json::parse(R"({"a":null,"b":1.5,"c":"t"})"), "b"), "1.5");
  EXPECT_EQ(TextoJson(json::parse(R"({"a":null})"), "a"), "");
  EXPECT_EQ(TextoJson(json::parse(R"(["a"])"), "a"), "");
}

}  // namespace
}  // namespace quinvo::nfse
