#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"
#include "boleto/testing/message.h"

namespace quinvo::boleto {
namespace {

std::string Message(const std::function<void()>& f) { return testing::MessageOf<EFiscBoleto>(f); }

// The selector values this build carries answer with their own layout and
// the identity the selector knows; every other bank still refuses.
TEST(InstalledBanks, CarriedLayoutsAndRefusals) {
  InstalarBancos();
  using C = TFiscTipoCobranca;
  const struct {
    C tipo;
    const char* nome;
  } carregados[] = {
      {C::cobBancoob, "SICOOB"},
      {C::cobBancoSicoob, "SICOOB"},
      {C::cobSantander, "BANCO SANTANDER"},
      {C::cobBancoDoBrasil, "Banco do Brasil"},
      {C::cobBancoDoBrasilAPI, "Banco do Brasil"},
      {C::cobBancoDoBrasilWS, "Banco do Brasil"},
      {C::cobPenseBankAPI, "Pense Bank"},
      {C::cobBradesco, "BRADESCO"},
      {C::cobItau, "BANCO ITAU SA"},
      {C::cobCaixaEconomica, "Caixa Economica Federal"},
      {C::cobBanestes, "Banestes"},
      {C::cobBanrisul, "Banrisul"},
      {C::cobBancoMercantil, "Banco Mercantil"},
      {C::cobBancoDaAmazonia, "Banco da Amazônia"},
      {C::cobSicred, "Sicredi"},
      {C::cobBancoCECRED, "AILOS"},
      {C::cobBancoAilos, "AILOS"},
      {C::cobUnicredRS, "UNICRED"},
      {C::cobUnicredES, "UNICRED DO BRASIL"},
      {C::cobBancoSafra, "Banco Safra"},
      {C::cobCaixaSicob, "Caixa Economica Federal"},
      {C::cobBanese, "Banese"},
      {C::cobCrediSIS, "CrediSIS"},
      {C::cobBradescoSICOOB, "Bradesco"},
      {C::cobSafraBradesco, "Banco Safra"},
      {C::cobBancoCresolSCRS, "Bradesco"},
      {C::cobBRB, "BRB"},
      {C::cobBancoDoBrasilSICOOB, "Banco do Brasil"},
      {C::cobBicBanco, "Bradesco"},
      {C::cobCitiBank, "CITIBANK"},
      {C::cobBancoDoNordeste, "Banco do Nordeste"},
      {C::cobHSBC, "HSBC"},
      {C::cobUniprime, "Uniprime"},
  };
  TFiscBoleto boleto;
  std::set<C> vistos;
  for (const auto& c : carregados) {
    boleto.Banco().SetTipoCobranca(c.tipo);
    const TFiscIdentidadeBanco& id = IdentidadeBanco(c.tipo);
    EXPECT_EQ(boleto.Banco().Numero(), id.Numero) << c.nome;
    EXPECT_EQ(boleto.Banco().Digito(), id.Digito) << c.nome;
    EXPECT_EQ(boleto.Banco().Nome(), c.nome);
    EXPECT_EQ(Message([&] { boleto.Banco().BancoClass().ConferirImpressao(); }), "") << c.nome;
    vistos.insert(c.tipo);
  }
  for (int i = 0; i < kTipoCobrancaCount; ++i) {
    const auto tipo = static_cast<C>(i);
    const TFiscIdentidadeBanco& id = IdentidadeBanco(tipo);
    if (vistos.count(tipo) || id.Numero == 0) continue;
    boleto.Banco().SetTipoCobranca(tipo);
    EXPECT_EQ(Message([&] { boleto.Banco().BancoClass().ConferirImpressao(); }),
              "Banco " + std::to_string(id.Numero) + " não suportado nesta versão")
        << TipoCobrancaNome(tipo);
  }
}

}  // namespace
}  // namespace quinvo::boleto
