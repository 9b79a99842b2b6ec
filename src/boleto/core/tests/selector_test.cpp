/*
 * Pins the numeric values of the enumerations and the behaviour of the bank selector. Setting a
 * collection type on the bank object installs a layout with that type's number, check digit and
 * correspondent, and calls made through the bank or the slip component then reach that layout. The
 * reverse path, from a bank number and portfolio to a type, is checked against a table of cases.
 */
#include <gtest/gtest.h>

#include "boleto/testing/message.h"

#include <filesystem>
#include <functional>
#include <set>

#include "boleto/core/boleto.h"

namespace quinvo::boleto {
namespace {

std::string Message(const std::function<void()>& f) { return testing::MessageOf<EFiscBoleto>(f); }

TEST(Enumerations, OrdinalsAndGroups) {
  EXPECT_EQ(static_cast<int>(TFiscTipoCobranca::cobBancoSisprimeAPI), 68);
  EXPECT_EQ(static_cast<int>(TFiscTipoCobranca::cobBancoC6), 40);
  EXPECT_EQ(static_cast<int>(TFiscTipoOcorrencia::toTipoOcorrenciaNenhum), 302);
  EXPECT_EQ(static_cast<int>(TFiscTipoOcorrencia::toRetornoConfirmacaoInstrucaoAnuencia), 345);
  // Ordinals run past 255, so one byte could not hold them.
  static_assert(sizeof(TFiscTipoOcorrencia) == 2);
  int remessa = 0, retorno = 0;
  for (int i = 0; i < kTipoOcorrenciaCount; ++i) {
    auto t = static_cast<TFiscTipoOcorrencia>(i);
    // The predicates add 0 or 1 per kind. The groups total 91 + 254 = 345, and
    // toTipoOcorrenciaNenhum has an ordinal inside the range, so inserting a kind shifts the
    // pinned values.
    remessa += EhOcorrenciaRemessa(t);
    retorno += EhOcorrenciaRetorno(t);
    EXPECT_FALSE(EhOcorrenciaRemessa(t) && EhOcorrenciaRetorno(t));
  }
  EXPECT_EQ(remessa, 91);
  EXPECT_EQ(retorno, 254);
  EXPECT_EQ(TipoOcorrenciaDescricao(TFiscTipoOcorrencia::toRemessaDebitarEmConta), "Remessa Debitar Em Conta");
  EXPECT_EQ(TipoOcorrenciaDescricao(TFiscTipoOcorrencia::toRetornoRegistroConfirmado), "Retorno Registro Confirmado");
  // The text has an "e" that the enumerator's name lacks, so descriptions cannot all be made by
  // splitting names into words.
  EXPECT_EQ(TipoOcorrenciaDescricao(TFiscTipoOcorrencia::toRemessaAlterarJurosMora), "Remessa Alterar Juros e Mora");
}

// One pass over the 69 selector values: the identity the layout gets, and
// that every bank this version does not carry refuses its services.
TEST(BankSelector, EveryValue) {
  TFiscBoleto boleto;
  // Without a title, GerarRemessa would stop at the empty list and never reach the bank's refusal.
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.NumeroDocumento = "1";
  const auto folder = std::filesystem::path(::testing::TempDir()) / "boleto-selector";
  std::filesystem::remove_all(folder);
  // The folder must exist for the closing check, because is_empty throws on a missing path.
  std::filesystem::create_directories(folder);
  boleto.DirArqRemessa = folder.string();
  std::set<std::string> classes;
  for (int i = 0; i < kTipoCobrancaCount; ++i) {
    const auto tipo = static_cast<TFiscTipoCobranca>(i);
    const TFiscIdentidadeBanco& id = IdentidadeBanco(tipo);
    // The identity found for an ordinal must carry that same type; a row out of place would make
    // the later comparisons meaningless, so the test stops here.
    ASSERT_EQ(id.TipoCobranca, tipo);
    classes.insert(id.Classe);
    boleto.Banco().SetTipoCobranca(tipo);
    EXPECT_EQ(boleto.Banco().TipoCobranca(), tipo);
    EXPECT_EQ(boleto.Banco().Numero(), id.Numero) << TipoCobrancaNome(tipo);
    EXPECT_EQ(boleto.Banco().Digito(), id.Digito) << TipoCobrancaNome(tipo);
    EXPECT_EQ(boleto.Banco().NumeroCorrespondente(), id.Correspondente) << TipoCobrancaNome(tipo);
    // Number 0 marks a type with no bank, which has a fixed name and is not asked for services.
    if (id.Numero == 0) {
      EXPECT_EQ(boleto.Banco().Nome(), "Não definido");
      continue;
    }
    const std::string refused = "Banco " + std::to_string(id.Numero) + " não suportado nesta versão";
    EXPECT_EQ(Message([&] { boleto.Banco().MontarCodigoBarras(t); }), refused);
    // The beneficiary is blank here, so the bank's refusal has to come before any complaint about
    // it.
    EXPECT_EQ(Message([&] { boleto.GerarRemessa(1); }), refused);
    EXPECT_EQ(Message([&] { boleto.Banco().BancoClass().LerRetorno240({}); }), refused);
    EXPECT_EQ(Message([&] { boleto.Banco().BancoClass().LerRetorno400({}); }), refused);
    EXPECT_EQ(Message([&] { boleto.Banco().BancoClass().ConferirImpressao(); }), refused);
  }
  EXPECT_EQ(classes.size(), 63u);  // the base and its 62 descendants
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoC6);
  EXPECT_EQ(Message([&] { boleto.Banco().MontarCodigoBarras(t); }), "Banco 336 não suportado nesta versão");
  EXPECT_TRUE(std::filesystem::is_empty(folder));  // a refused remittance leaves no file
}

TEST(BankSelector, SameValueKeepsTheLayout) {
  TFiscBoleto boleto;
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoob);
  // Comparing addresses shows that setting the same type again does not replace the layout object,
  // so a reference to it stays usable.
  TFiscBancoClass* first = &boleto.Banco().BancoClass();
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoob);
  EXPECT_EQ(&boleto.Banco().BancoClass(), first);
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoSicoob);
  EXPECT_EQ(boleto.Banco().Numero(), 756);
}

TEST(BankSelector, BankNumberOfAReturnFile) {
  using enum TFiscTipoCobranca;
  // The portfolio separates types that share a number: 637 gives three different types for 121,
  // 109 and 1. For 756 the answer is cobBancoob, although cobBancoSicoob has that number too.
  struct Case {
    int numero;
    const char* carteira;
    TFiscTipoCobranca tipo;
  } cases[] = {{353, "", cobSantander},         {1, "", cobBancoDoBrasil},     {756, "", cobBancoob},
               {637, "121", cobBancoSofisa},    {637, "109", cobBancoSofisaItau}, {637, "1", cobBancoSofisaSantander},
               {643, "9", cobBancoPineBradesco}, {643, "2", cobBancoPine},      {336, "", cobBancoC6}};
  for (const Case& c : cases) EXPECT_EQ(TipoCobrancaDoNumero(c.numero, c.carteira), c.tipo) << c.numero;
  EXPECT_EQ(Message([] { TipoCobrancaDoNumero(999, ""); }),
            "Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: 999");
  // A portfolio that is not a number raises an error for bank 637 instead of falling back to a
  // default type.
  EXPECT_NE(Message([] { TipoCobrancaDoNumero(637, "abc"); }), "");
}

}  // namespace
}  // namespace quinvo::boleto
