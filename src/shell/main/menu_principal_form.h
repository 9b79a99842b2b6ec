#pragma once
// The main window: title bar, the main menu as a row of buttons, the column
// of shortcut buttons, the main picture, the company and user lines and the
// status bar of function keys. Showing it runs the start-up routine; every
// module opens from its menu through one pattern: the overlay over this
// window, the module shown modally and freed, the module's name recorded and
// counted for the shortcut buttons, the overlay released.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/datetime.h"
#include "platform/ui/vcl.h"

class QMenuBar;

namespace quinvo::shell {

struct ItemMenu;

class TMenuPrincipalForm1 : public ui::TForm {
 public:
  explicit TMenuPrincipalForm1(TComponent* owner);
  ~TMenuPrincipalForm1() override;

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelMinimize;
  ui::TPanel* PanelMaximize;
  ui::TPanel* PanelClose;
  ui::TPanel* PanelToolBar;
  // MainMenu1 shown as a row of caption buttons.
  QMenuBar* ToolBar1 = nullptr;
  ui::TPanel* Panel2;
  // SpeedButton2 to SpeedButton11: the shortcut buttons; SpeedButton12: the
  // edition button.
  std::array<ui::TSpeedButton*, 11> SpeedButtons{};
  ui::TSpeedButton* SpeedButton(int n) const { return SpeedButtons.at(static_cast<size_t>(n - 2)); }
  ui::TPanel* Panel3;
  ui::TImage* Image1;
  ui::TPanel* Panel1;
  ui::TLabel* Label15;
  ui::TLabel* Label3;
  ui::TLabel* Label2;
  // A second status label, right of the user line, empty unless a screen
  // writes it; leaving the customization empties it with Label3.
  ui::TLabel* Label1;
  ui::TPanel* PanelStatusBar;
  ui::TPanel* PanelBotton;
  ui::TMemo* Memo1;
  ui::TMainMenu* MainMenu1;
  ui::TTimer* Timer1;
  ui::TTimer* Timer3;

  // ---- handlers
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormClose(TObject* Sender, ui::TCloseAction& Action);
  void PanelBlueMouseDown(TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  void PanelMinimizeClick(TObject* Sender);
  void PanelMaximizeClick(TObject* Sender);
  void PanelCloseClick(TObject* Sender);
  // The shortcut buttons: the button's caption becomes ModuloAtual and its
  // module opens through its menu handler.
  void SpeedButton2Click(TObject* Sender);
  void SpeedButton3Click(TObject* Sender);
  void SpeedButton4Click(TObject* Sender);
  void SpeedButton5Click(TObject* Sender);
  void SpeedButton6Click(TObject* Sender);
  void SpeedButton7Click(TObject* Sender);
  void SpeedButton8Click(TObject* Sender);
  void SpeedButton9Click(TObject* Sender);
  void SpeedButton10Click(TObject* Sender);
  void SpeedButton11Click(TObject* Sender);
  // The program-wide focus highlight, the screen's active-control-change
  // handler: the edit box left gets the window colour again, the one
  // entered the highlight.
  void FocusChanged(TObject* Sender);
  // A component going away: when it is the tracked control, it is forgotten.
  void Notification(TComponent* AComponent);

  // The click handler named `handler` ("ContaCorrente1Click"); false when
  // the form has none.
  bool ExecutaHandler(std::string_view handler, TObject* Sender = nullptr);
  bool TemHandler(std::string_view handler) const;

  // Counts a use of ModuloAtual and refills the shortcut buttons.
  void AtualizaAtalhos();

  // The procedures handed to the idle manager.
  void Logout();
  // The scheduled-backup prompt (every minute), the support-hours banner
  // (every second) and the edition button.
  void Timer1Timer();
  void Timer3Timer();
  void SpeedButton12Click();
  void Reinicializa();

  // Rebuilds the menu bar after items were enabled or disabled.
  void ReconstroiBarraMenu();

  // ---- the module-opening pattern
  // Overlay (when `transparencia`), `corpo`, then ModuloAtual := `modulo`
  // and the shortcut count (when `modulo` is not empty), overlay released.
  // An error in `corpo` skips the record and the count; the overlay goes on
  // every path.
  void AbreComPadrao(std::string_view modulo, const std::function<void()>& corpo, bool transparencia = true);
  // Creates the module form of `classe` (or the placeholder), shows it
  // modally and frees it.
  void MostraModulo(std::string_view classe, const std::string& legenda);

 private:
  void CriaControles();
  void CriaMenu();
  ui::TNotifyEvent HandlerDoItem(const ItemMenu& item);
  void ContaCorrente1Click();
  void CarregarTabelaIBPT1Click();
  void AjustaJanela();
  void PreparaPastas();
  void ConfiguraInatividade();

  void AbreAtalho(TObject* Sender);

  std::map<std::string, ui::TNotifyEvent, std::less<>> handlers_;
  bool pisca_ = false;  // the banner's blink flag
  // Set while the form is shown again after a step that hid it: the
  // start-up runs when the program starts, not then.
  bool reexibindo_ = false;
  // The edit control the focus highlight coloured last.
  ui::TControl* controle_realcado_ = nullptr;
  // What ties the focus highlight to this form (the free notification that
  // calls Notification, the screen's handler), undone however the form
  // goes, a creation that fails included.
  struct VinculoFoco {
    int aviso = 0;
    bool instalado = false;
    VinculoFoco() = default;
    VinculoFoco(const VinculoFoco&) = delete;
    VinculoFoco& operator=(const VinculoFoco&) = delete;
    ~VinculoFoco();
  } vinculo_foco_;
};

inline TMenuPrincipalForm1* MenuPrincipalForm1 = nullptr;

// Ends the application (tests replace it so the test process lives on).
inline std::function<void()> TerminaAplicacao;
void EncerraAplicacao();

// Set up of the idle and resume manager when MonitorarInatividade is "Sim":
// receives the logout and re-initialise procedures.
inline std::function<void(std::function<void()> logout, std::function<void()> reinicializa)>
    IniciaGerenciadorInatividade;

// The main form's shortcut handler (the login plugs it in): it sees every key
// first and sets Handled for the keys no other handler may act on.
inline std::function<void(TMenuPrincipalForm1* form, ui::WORD key, ui::TShiftState shift, bool& handled)>
    AtalhoFormulario;

// Opens an address in the default web browser (tests record it).
void AbreNoNavegadorPadrao(const std::string& url);
inline std::function<void(const std::string& url)> AbreNavegador = AbreNoNavegadorPadrao;

// The window's place on a screen: the whole width and the height above the
// taskbar, at the top left corner.
ui::TRect AreaJanelaPrincipal(ui::TRect tela, ui::TRect area_trabalho);
// The screen of exactly 800x600 is refused.
bool TelaRecusada(int largura, int altura);

inline constexpr const char* kTituloPrograma = "QUINV - Sistema de Gestão Empresarial";
inline constexpr const char* kLegendaStatus =
    "   F3 = Acesso de Usuário   |   F4 = Fechar Acesso   |   F5 = Permissões   |   F6 = Emitente   |";

// The function keys F3 to F6 of the main form (login, logout, permissions,
// issuing company). Each is named in the status bar and acts only once its
// routine is plugged in here; with all four the caption is kLegendaStatus.
struct TeclaFuncao {
  ui::WORD tecla;
  const char* legenda;  // "F3 = Acesso de Usuário"
  std::function<void(TObject* Sender)> acao;
};
std::array<TeclaFuncao, 4>& TeclasFuncao();
// The status caption of the keys that have a routine.
std::string LegendaStatus();
inline constexpr const char* kMensagemResolucao =
    "Este aplicativo não funciona com resolução de vídeo menor ou igual a 800x600";
inline constexpr const char* kPerguntaBackupEmAndamento =
    "O BACKUP está sendo executado em segundo plano.\r\rDeseja realmente finalizar todas as operações?";

}  // namespace quinvo::shell
