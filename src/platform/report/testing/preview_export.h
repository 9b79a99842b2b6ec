#pragma once
// The preview's own "Salvar PDF", scripted: shows a print (the callback
// opens the preview), saves it from the preview into `arquivo` and closes it.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/report/preview.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::report::testing {

// True when the preview wrote the file.
inline bool ExportarPelaPrevia(const std::string& arquivo, const std::function<void()>& mostrar) {
  std::filesystem::remove(arquivo);
  ui::testing::ScriptedDialogs s;
  s.Modal<report::TPreviewForm>([](report::TPreviewForm& f) {
    f.SalvarPDF();
    f.Close();
  });
  s.Input("Salvar PDF").Return(arquivo);
  mostrar();
  return std::filesystem::exists(arquivo);
}

}  // namespace quinvo::report::testing
