// The slip layouts and the banks' web services as the program starts them,
// and billing's accounts reaching them.
#include <gtest/gtest.h>

#include "app/shell_wiring.h"
#include "boleto/core/boleto.h"
#include "finance/billing/api_gateway.h"

namespace quinvo {
namespace {

TEST(BoletoWiring, TheProgramStartInstallsLayoutsAndWebServices) {
  shell::RegistraInicioShell();
  boleto::TFiscBoleto b;
  b.Banco().SetTipoCobranca(boleto::TFiscTipoCobranca::cobBancoInter);
  EXPECT_EQ(b.Banco().Nome(), "INTER");
  EXPECT_NE(boleto::CriarBoletoWSInstalado(), nullptr);

  // An account goes to the bank's own API (here refused before any
  // request for want of the beneficiary's data).
  billing::TBoletoConfigBanco cfg;
  cfg.Banco = billing::TBancoID::BancoInter;
  cfg.Credenciais.ModoGateway = billing::TGatewayMode::API;
  billing::TBoletoTituloData titulo;
  titulo.NumeroDocumento = "1";
  titulo.Valor = 10;
  titulo.DataVenc = Date{2026, 2, 10};
  const auto api = billing::TBoletoOnlineGateway(cfg, nullptr).Executar(billing::TBoletoOperacao::boRegistrar, titulo, "", "");
  EXPECT_FALSE(api.Sucesso);
  // Inter's layout asks the beneficiary's data first, as every layout does.
  EXPECT_NE(api.Mensagem.find("Nome do cedente não informado"), std::string::npos) << api.Mensagem;
}

}  // namespace
}  // namespace quinvo
