#pragma once
// The marketplace screens: the menu "Menu MarketPlace" and the registration
// of a company's marketplace credentials, its account connection and the
// listing import.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/ui/vcl.h"
#include "products/data/marketplace_dados.h"

namespace quinvo::products {

class TCadMarketPlaceForm1 : public ui::TForm {
 public:
  // `conn` holds the registry tables (the main connection by default).
  explicit TCadMarketPlaceForm1(TComponent* owner, db::Connection* conn = nullptr);

  // Opens the address in the system's browser (tests, which cannot start a
  // browser, record the address).
  static void AbreNoNavegadorPadrao(const std::string& url);
  static inline std::function<void(const std::string& url)> AbreNavegador = AbreNoNavegadorPadrao;

  ui::TPanel *PanelBlue, *Panel1, *Panel2;
  ui::TComboBox* DBLookupComboBox1;  // "Nome do MarketPlace"
  ui::TComboBox* DBLookupComboBox2;  // "Nome do Emitente"
  ui::TButton* BitBtn1;              // "Conectar com MarketPlace"
  ui::TGroupBox *GroupBox1, *GroupBox2;  // "Ativações", "Credenciais"
  ui::TButton* BitBtn2;                  // "Baixar Produtos"
  ui::TCheckBox* ToggleSwitch1;          // "MarketPlace - On" / "- Off"
  ui::TCheckBox* ToggleSwitch2;          // "WORKER Interno - On" / "- Off"
  ui::TLabel* Label5;                    // "PC Responsável em baixar pedidos"
  ui::TEdit* Edit1;                      // the responsible computer
  ui::TEdit *Edit2, *Edit3, *Edit4, *Edit5;  // Client ID, Client Secret, Seller ID, Shop ID
  ui::TLabel* Label10;                   // the token's expiry
  ui::TButton* BitBtn3;                  // "Gravar"

  // Loading the credentials of the chosen company and marketplace.
  void CarregaCredenciais();
  void Gravar();
  void Conectar();
  void BaixarProdutos();
  // The listing import of the chosen company and marketplace.
  void ImportarAnunciosML();

 private:
  void MudouMarketPlace();
  void MostraSwitch(ui::TCheckBox* s, const char* nome, bool ligado);
  bool Escolhidos() const;
  bool MercadoLivre() const;
  int CodEmpresa() const;
  int IDMarketPlace() const;
  std::string CNPJEmpresa() const;
  db::Connection& Central() const;

  db::Connection* conn_;
  std::vector<int> ids_marketplace_, cod_empresas_;
  std::optional<CredencialMP> credencial_;
};

class TMarketPlaceMenuForm1 : public ui::TForm {
 public:
  explicit TMarketPlaceMenuForm1(TComponent* owner);
  ~TMarketPlaceMenuForm1() override;

  ui::TPanel *PanelBlue, *PanelClose, *PanelMinimize, *PanelMenu, *Panel2;
  ui::TSpeedButton* SpeedButton1;  // "Cadastro de MarketPlace"
  TCadMarketPlaceForm1* Pagina() const { return pagina_; }

 private:
  void AbreCadastro();
  TCadMarketPlaceForm1* pagina_ = nullptr;
};

}  // namespace quinvo::products
