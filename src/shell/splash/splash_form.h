#pragma once
// The opening picture shown while the program starts and around long
// start-up tasks. Its global tells other parts whether a splash is on screen.
#include <string>

#include "platform/ui/extctrls.h"
#include "platform/ui/form.h"
#include "platform/ui/stdctrls.h"

namespace quinvo {

class TTelaAberturaForm1 : public ui::TForm {
 public:
  explicit TTelaAberturaForm1(TComponent* owner);
  ~TTelaAberturaForm1() override;

  ui::TImage* Image1;
  // The step in progress, over the foot of the picture (empty: hidden).
  ui::TLabel* Label1;

  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, ui::TCloseAction& Action);

  // The picture file shown; empty when neither exists (the form stays
  // black).
  const std::string& ArquivoImagem() const { return arquivo_; }

 private:
  std::string arquivo_;
};

inline TTelaAberturaForm1* TelaAberturaForm1 = nullptr;

// Creates and shows the splash (when none exists) and paints it at once.
TTelaAberturaForm1* MostraTelaAbertura(TComponent* owner);
// Frees the splash, if any, and clears the global.
void LiberaTelaAbertura();
// Shows the step in progress on the splash, when there is one, at once.
void MostraEtapaAbertura(const std::string& etapa);

}  // namespace quinvo
