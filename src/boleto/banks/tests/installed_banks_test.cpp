#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"
#include "boleto/testing/message.h"

namespace quinvo::boleto {
namespace {

std::string Message(const std::function<void()>& f) { return testing::MessageOf<EFiscBoleto>(f); }

// Every selector value with a bank answers with its own layout: the
// identity the selector knows, the name its constructor sets, and a print
// check that lets the slip through. The banks built on another's layout
// answer as that layout does.
TEST(InstalledBanks, EveryBankValueCarriesItsLayout) {
  InstalarBancos();
  using C = TFiscTipoCobranca;
  const struct {
    C tipo;
    const char* nome;
  } nomes[] = {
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
      {C::cobBancoABCBrasil, "ABC Brasil"},
      {C::cobDaycoval, "Banco Daycoval"},
      {C::cobUniprimeNortePR, "SISPRIME"},
      {C::cobBancoSisprime, "SISPRIME"},
      {C::cobBancoPine, "Pine"},
      {C::cobBancoPineBradesco, "Bradesco"},
      {C::cobUnicredSC, "BRADESCO"},
      {C::cobBancoAlfa, "BANCO ALFA S.A."},
      {C::cobBancoCresol, "Cresol"},
      {C::cobMoneyPlus, "MONEYPLUS"},
      {C::cobBancoC6, "C6BANK"},
      {C::cobBancoRendimento, "RENDIMENTO"},
      {C::cobBancoInter, "INTER"},
      {C::cobBancoSofisaSantander, "Banco Sofisa"},
      {C::cobBS2, "Banco Bs2"},
      {C::cobBTGPactual, "BTG Pactual"},
      {C::cobBancoOriginal, "ORIGINAL"},
      {C::cobBancoVotorantim, "Banco Votorantim"},
      {C::cobBancoPefisa, "PEFISA"},
      {C::cobBancoFibra, "FIBRA"},
      {C::cobBancoSofisaItau, "BANCO SOFISA SA"},
      {C::cobBancoIndustrialBrasil, "BCO INDUSTRIAL"},
      {C::cobBancoAthenaBradesco, "BRADESCO"},  // Bradesco's own name
      {C::cobBancoQITechSCD, "QI SCD"},
      {C::cobBancoUY3, "UY3"},
      {C::cobBancoBocomBBM, "BRADESCO"},
      {C::cobBancoCora, "CORA"},
      {C::cobBancoSulcredi, "SULCREDI"},
      {C::cobBancoCredisan, "CREDISANCED"},
      {C::cobBancoSofisa, "Banco Sofisa"},
      {C::cobBancoVortx, "VORTX"},
      {C::cobBancoAsaas, "ASAAS"},
      {C::cobBancoMultiplicaBradesco, "BRADESCO"},
      {C::cobBancoPetraBradesco, "BRADESCO"},
  };
  TFiscBoleto boleto;
  std::set<C> vistos;
  for (const auto& c : nomes) {
    boleto.Banco().SetTipoCobranca(c.tipo);
    const TFiscIdentidadeBanco& id = IdentidadeBanco(c.tipo);
    EXPECT_EQ(boleto.Banco().Numero(), id.Numero) << c.nome;
    EXPECT_EQ(boleto.Banco().Digito(), id.Digito) << c.nome;
    EXPECT_EQ(boleto.Banco().NumeroCorrespondente(), id.Correspondente) << c.nome;
    EXPECT_EQ(boleto.Banco().Nome(), c.nome) << TipoCobrancaNome(c.tipo);
    EXPECT_EQ(Message([&] { boleto.Banco().BancoClass().ConferirImpressao(); }), "") << c.nome;
    vistos.insert(c.tipo);
  }
  // Only the two values without a bank are left, on the base layout.
  for (int i = 0; i < kTipoCobrancaCount; ++i) {
    const auto tipo = static_cast<C>(i);
    if (vistos.count(tipo)) continue;
    EXPECT_EQ(IdentidadeBanco(tipo).Numero, 0) << TipoCobrancaNome(tipo);
  }

  // A bank on Bradesco's layout writes Bradesco's barcode with its own
  // number; one on the base layout has no free field of its own, so its
  // barcode is refused rather than printed short.
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.Vencimento = DataBoleto(2025, 4, 10);
  t.ValorDocumento = 100;
  t.Carteira = "09";
  t.NossoNumero = "00000000001";
  boleto.Cedente.Agencia = "3069";
  boleto.Cedente.Conta = "1234567";
  boleto.Banco().SetTipoCobranca(C::cobBradesco);
  const std::string bradesco = boleto.Banco().MontarCodigoBarras(t);
  boleto.Banco().SetTipoCobranca(C::cobBancoQITechSCD);
  const std::string qi = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(qi.substr(0, 3), "329");
  EXPECT_EQ(qi.substr(5), bradesco.substr(5));  // the same factor, amount and free field
  boleto.Banco().SetTipoCobranca(C::cobBancoC6);
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }), "");
}

}  // namespace
}  // namespace quinvo::boleto
