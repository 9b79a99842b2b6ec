#include "invoicing/operations/nfe/forms/baixar_pacote_nfe_form.h"

#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "invoicing/operations/nfe/packages.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;

namespace {
const core::ModuleRegistration kRegistro{"TBaixarPacoteNFeForm1",
                                         [](TComponent* o) { return new TBaixarPacoteNFeForm1(o); }};
}  // namespace

TBaixarPacoteNFeForm1::TBaixarPacoteNFeForm1(TComponent* owner)
    : TForm(owner, "BaixarPacoteNFeForm1", "Baixar Pacote NFe") {
  BaixarPacoteNFeForm1 = this;
  SetGlobal(BaixarPacoteNFeForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(360, 220);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Baixar Pacote NFe", 25, TColor(16746292), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  TCheckBox** caixas[] = {&CheckBox1, &CheckBox2, &CheckBox3};
  const auto& pacotes = PacotesNFe();
  // Only the packages this platform can use are offered (the Windows
  // libraries are not), one below the other.
  int linha = 0;
  for (int i = 0; i < 3; ++i) {
    const PacoteNFe& p = pacotes[static_cast<size_t>(i)];
    TCheckBox* c = *caixas[i] = new TCheckBox(this, "CheckBox" + std::to_string(i + 1), this);
    c->SetBounds(24, 40 + 28 * linha, 300, 20);
    c->SetCaption(p.caixa);
    c->SetVisible(p.disponivel);
    if (p.disponivel) ++linha;
  }
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", this);
  SpeedButton1->SetBounds(230, 130, 110, 34);
  SpeedButton1->SetCaption("Download");
  Label1 = new TLabel(this, "Label1", this);
  Label1->SetBounds(24, 180, 320, 20);
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

void TBaixarPacoteNFeForm1::FormShow() {
  for (TCheckBox* c : {CheckBox1, CheckBox2, CheckBox3}) c->SetChecked(false);
  Label1->SetCaption("");
}

void TBaixarPacoteNFeForm1::SpeedButton1Click() {
  const std::vector<bool> escolhidos = {CheckBox1->Checked(), CheckBox2->Checked(), CheckBox3->Checked()};
  if (!escolhidos[0] && !escolhidos[1] && !escolhidos[2]) {
    Dialogs().MessageBox("É necessário selecionar um (1) pacote para baixar!", "Informação", MB_OK | MB_ICONINFORMATION);
    return;
  }
  SpeedButton1->SetEnabled(false);
  ResultadoPacotes r;
  {
    struct Reabilita {
      TBaixarPacoteNFeForm1* f;
      ~Reabilita() {
        f->SpeedButton1->SetEnabled(true);
        f->Label1->SetCaption("");
      }
    } reabilita{this};
    r = BaixarPacotes(escolhidos, [this](const std::string& t) {
      Label1->SetCaption(t);
      Label1->Repaint();
      Application->ProcessMessages();
    });
  }
  if (!r.falhas.empty())
    ShowMessage("Pacotes concluídos: " + std::to_string(r.concluidos) + "\r\n" + "Falhas encontradas:" + "\r\n" +
                r.falhas);
  else
    Dialogs().MessageBox("Pacote(s) baixado(s) e descompactado(s) com sucesso!", "Informação",
                         MB_OK | MB_ICONINFORMATION);
  FormShow();
}

}  // namespace quinvo::invoicing::operations
