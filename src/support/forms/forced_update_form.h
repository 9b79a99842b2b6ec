#pragma once
// The forced update ("Forçar Atualização"): with a justification of at least
// 15 characters, either the maker's updater is asked to update this
// computer (standard way), or the new program is downloaded, checked and
// renamed over the installed one, which is then started again (contingency
// way).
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
  static inline std::function<void()> EncerraPrograma;
};
inline TForcarAtualizacaoForm1* ForcarAtualizacaoForm1 = nullptr;

// Set when the standard way started the updater: the main menu then ends the
// program.
inline bool AtualizadorIniciado = false;

// Downloads url into arquivo; the file must pass ChecagemExecutavel (else
// it is deleted and an error raised). Raises on any failure.
void BaixaArquivoAtualizacao(const std::string& url, const std::string& arquivo);

}  // namespace quinvo::support
