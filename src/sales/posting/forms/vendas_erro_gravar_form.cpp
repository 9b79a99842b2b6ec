/*
 * Builds the red, borderless notice telling the user that saving failed, to conclude again, and
 * what to reprint or resend. The texts sit in a local table from which one loop makes the labels,
 * and the button closes the window.
 */
#include "sales/posting/forms/vendas_erro_gravar_form.h"

#include "core/forms/theme.h"

namespace quinvo::vendas {

using namespace quinvo::ui;

TVendasErroGravarForm1::TVendasErroGravarForm1(TComponent* owner)
    : TForm(owner, "VendasErroGravarForm1", "Erro ao gravar") {
  SetGlobal(VendasErroGravarForm1);
  SetPosition(poScreenCenter);
  SetBorderStyle(TBorderStyle::bsNone);
  SetClientSize(420, 300);
  SetColor(clRed);
  const struct {
    const char* texto;
    int y;
    bool negrito;
  } linhas[] = {
      {"ATENÇÃO", 14, true},
      {"Houve uma falha na gravação", 52, true},
      {"Clique NOVAMENTE em CONCLUIR.", 84, false},
      {"Se foi impresso o Pedido/Orçamento:", 120, true},
      {"1) Reemprima o Pedido/Orçamento", 146, false},
      {"Se e-mail foi enviado:", 180, true},
      {"2) Reenvie o e-mail para o cliente", 206, false},
  };
  // Paired with `linhas` by index: row 0 becomes Label1, row 6 becomes Label7. A new text needs a
  // row, a pointer here and a higher loop bound together.
  TLabel** rotulos[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7};
  // Every text centred, the first one large.
  for (int i = 0; i < 7; ++i) {
    TLabel* l = new TLabel(this, "Label" + std::to_string(i + 1), this);
    // A label that sized itself to its text would have no width to centre in. The fixed 400 plus
    // 10 on each side fills the 420 of the client area.
    l->SetAutoSize(false);
    l->SetBounds(10, linhas[i].y, 400, 22);
    l->SetAlignment(TAlignment::taCenter);
    l->SetCaption(linhas[i].texto);
    l->Font().SetColor(clWhite).SetSize(i == 0 ? 16 : 11);
    if (linhas[i].negrito) l->Font().SetStyle({fsBold});
    *rotulos[i] = l;
  }
  Button1 = new TButton(this, "Button1", this);
  Button1->SetBounds(60, 248, 300, 34);
  Button1->SetCaption("Clique AQUI se entendeu as instruções");
  // With no border there is no title bar to close the window by, so this button is the way out it
  // offers.
  Button1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

}  // namespace quinvo::vendas
