#pragma once
// The forced update ("Forçar Atualização"): with a justification of at least
// 15 characters, either the maker's updater is asked to update this
// computer (standard way), or the new program is downloaded, checked and
// renamed over the installed one, which is then started again (contingency
// way).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::support {

class TForcarAtualizacaoForm1 : public ui::TForm {
 public:
  explicit TForcarAtualizacaoForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TEdit* Edit1;
  ui::TRadioButton* RadioButton1;
  ui::TRadioButton* RadioButton2;
  ui::TSpeedButton* SpeedButton1;

  void SpeedButton1Click();
  void FazerAtualizacao();

  // Ends the program after the contingency update started the new one
  // (tests replace it).
  static inline std::function<void()> EncerraPrograma = [] { ui::Application->Terminate(); };
};
inline TForcarAtualizacaoForm1* ForcarAtualizacaoForm1 = nullptr;

// The updater's window, found once right after the standard way started it;
// 0 when it was not found (the program then keeps running and says why).
// Once it is set the main menu ends the program.
inline std::intptr_t JanelaAtualizadorFTP = 0;
inline constexpr const char* kClasseJanelaAtualizador = "TApplication";
inline constexpr const char* kTituloJanelaAtualizador = "FTP Quinvo";
// The updater's window by class and title. No desktop to ask on this
// platform: the updater started by this program (ProgramaFTPQuinvo) and
// still running stands for its window; 0 when it is not running.
std::intptr_t ProcuraJanelaDoAtualizador(const std::string& classe, const std::string& titulo);
// Looks for a top-level window by class and title (tests may replace it).
inline std::function<std::intptr_t(const std::string& classe, const std::string& titulo)> ProcuraJanela =
    ProcuraJanelaDoAtualizador;
std::intptr_t ProcuraJanelaAtualizadorFTP();

// Downloads url into arquivo: an answer of 200 to 299 with a body that
// carries the digest listed for the file's name replaces the target in one
// move; otherwise "Falha HTTP <n> ao baixar <url>", "Arquivo recebido está
// vazio: <url>", or the reason, raised, and the target left as it was.
void BaixaArquivoAtualizacao(const std::string& url, const std::string& arquivo);

}  // namespace quinvo::support
