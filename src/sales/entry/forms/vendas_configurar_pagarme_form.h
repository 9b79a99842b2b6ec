#pragma once
// "Configurar Pagar.me": per issuing company, the addresses and API keys of
// the payment-link gateway's test and production environments and which one
// is active (table ConfigPagarme through ZTbConfigPagarme of MD_Tb, opened
// by the sales settings form). The keys are kept sealed by the secret box
// and shown masked.
#include <optional>
#include <string>

#include "platform/db/connection.h"
#include "platform/ui/vcl.h"

namespace quinvo::sales::entry {

class TVendasConfigurarPagarmeForm1 : public ui::TForm {
 public:
  explicit TVendasConfigurarPagarmeForm1(TComponent* owner);
  void SpeedButton1Click(TObject* sender);  // "Gravar"

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TEdit *Edit1, *Edit2;  // test environment: URL, API Key
  ui::TEdit *Edit3, *Edit4;  // production: URL, API Key
  ui::TRadioButton* RadioButton1;  // "Homologação"
  ui::TRadioButton* RadioButton2;  // "Produção"
  ui::TSpeedButton* SpeedButton1;
};
inline TVendasConfigurarPagarmeForm1* VendasConfigurarPagarmeForm1 = nullptr;

// What the payment-link client uses: the active environment's base address
// (a final "paymentlinks" dropped, the slash kept) and its key in clear.
struct GatewayPagamento {
  std::string url;
  std::string api_key;
  int ambiente = 0;  // 0 test, 1 production
  // The row's addresses as stored, for the gateway client to choose from.
  std::string url_homolog;
  std::string url_prod;
};
// The company's gateway, nullopt when it has no row. A key that was stored
// sealed and does not open (another installation's key file) reads empty;
// an older clear key reads as it is.
std::optional<GatewayPagamento> LerGatewayPagamento(db::Connection& c, int cod_empresa);

}  // namespace quinvo::sales::entry
