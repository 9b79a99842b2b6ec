#pragma once
// "Menu Acesso Rápido Faturamentos": the invoicing hub. Twelve side buttons
// each embed one invoicing form in Panel1 (the sales wizard first); a
// thirteenth starts the remote-support tool.
#include <array>
#include <memory>
#include <span>
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::core {
class TEsperaScope;
}

namespace quinvo::sales::entry {

// One side button of the hub: its caption, the form class it embeds, the
// right the user needs and the parts of the form it hides.
struct BotaoHub {
  int numero;
  const char* legenda;
  const char* classe;
  const char* modulo;
  bool esconde_botton;   // PanelBotton hidden
  bool esconde_espaco;   // PanelSpace and PanelMinimize hidden
  bool esconde_fechar;   // PanelClose hidden
  bool encolhe;          // the form loses the height of its PanelBotton
};
// Buttons 1 to 12, in order.
std::span<const BotaoHub> BotoesHub();
// The class of the thirteenth button, the remote-support tool.
inline constexpr const char* kClasseConexaoRemota = "AbrirConexaoRemota";

class TMenuVendasForm1 : public ui::TForm {
 public:
  explicit TMenuVendasForm1(TComponent* owner);
  ~TMenuVendasForm1() override;

  // Embeds the form of button n (1 to 12), after FechaForm.
  void Embute(int botao);
  // Closes what Panel1 shows; refused (silent abort) while the wizard holds
  // staged items.
  void FechaForm();
  void AjustaForm();
  void Timer1Timer(TObject* sender);
  // The form Panel1 shows now.
  ui::TForm* Embutido() const { return embutido_; }

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* PanelMinimize;
  ui::TPanel* PanelMenu;
  ui::TPanel* Panel1;
  ui::TPanel* PanelBotton;
  std::array<ui::TSpeedButton*, 15> SpeedButton{};  // [1] .. [12], [14]
  ui::TTimer* Timer1;

 private:
  bool ItensPendentes() const;
  ui::TForm* embutido_ = nullptr;
  std::string embutido_classe_;
  int ativo_ = 0;
  // The wait window from the first show until the wizard is embedded.
  std::unique_ptr<core::TEsperaScope> espera_;
};
inline TMenuVendasForm1* MenuVendasForm1 = nullptr;

}  // namespace quinvo::sales::entry
