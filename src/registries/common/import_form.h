#pragma once
// What the screens that import a registry from a spreadsheet share: their
// frame, the steps they show and the progress bar the import moves.
#include <functional>
#include <string>

#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "platform/ui/application.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

// Borderless and centred on black, the blue title bar with its "X" (and,
// with `minimizar`, the "-"), the theme applied on creation; returns the
// light body, Panel1.
inline ui::TPanel* MolduraImportacao(ui::TForm* f, const std::string& titulo, int w, int h, ui::TPanel*& blue,
                                     ui::TPanel*& close, bool minimizar = false) {
  f->SetBorderStyle(ui::bsNone);
  f->SetPosition(ui::poScreenCenter);
  f->SetClientSize(w, h);
  f->SetColor(ui::clBlack);
  f->SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(f, f, titulo, 25, ui::RGB(52, 135, 255), minimizar);
  blue = bar.PanelBlue;
  close = bar.PanelClose;
  auto* corpo = new ui::TPanel(f, "Panel1");
  corpo->SetAlign(ui::alClient);
  corpo->SetBevelOuter(ui::bvNone);
  corpo->SetColor(ui::RGB(249, 249, 249));
  f->OnCreate = [f](TObject*) { core::AplicaTemaFormulario(f); };
  return corpo;
}

// The steps of an import: `celulas` the columns of the sheet in their order,
// between two rules of `traco` underscores.
inline std::string PassosImportacao(const std::string& celulas, size_t traco) {
  const std::string regra(traco, '_');
  return "A importação de dados deverá seguir os seguintes passos:\n\n"
         "1° - O arquivo de origem (dados externos), deverá estar em formato XLS (Excel);\n\n"
         "2° - Manter apenas uma planilha ativa; e\n\n"
         "3° - Os campos do arquivo de origem deverão seguir na integra a seguinte ordem:\n" +
         regra + "\nCÉLULAS\n" + celulas + regra +
         "\n\n4° - Faça o tratamento desses campos no programa Excel, salve em uma pasta qualquer e feche a "
         "planilha no Excel.\n\n"
         "5° - Após concluir esses passos, clique no botão IMPORTAR DADOS.\n\n"
         "ATENÇÃO!      Dependendo da quantidade de itens contido no seu banco de dados, o processo poderá "
         "ser demorado.";
}

// The import's progress on the bar, the screen repainted at each step.
inline std::function<void(int, int)> AvancoNaBarra(ui::TProgressBar* barra) {
  return [barra](int posicao, int maximo) {
    barra->SetMax(maximo);
    barra->SetPosition(posicao);
    ui::Application->ProcessMessages();
  };
}

}  // namespace quinvo::registries
