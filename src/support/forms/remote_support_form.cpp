#include "support/forms/remote_support_form.h"

#include <filesystem>
#include <memory>

#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/settings/installation_settings.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/ui/dialogs.h"
#include "support/downloads.h"
#include "support/forms/form_frame.h"

namespace quinvo::support {

using namespace quinvo::ui;
namespace fs = std::filesystem;

namespace {

// The tools; the file kept in C:\Quinvo\EXE\ is named by a setting of the
// platform (its default the store's file name).
struct ConexaoRemotaFerramenta {
  const char* configuracao;
  const char* arquivo;
  const char* falha;
};
constexpr ConexaoRemotaFerramenta kFerramentas[] = {
    {"ProgramaAnyDesk", "AnyDesk.exe", "Falha ao baixar AnyDesk.exe"},
    {"ProgramaSupremo", "Supremo_41.exe", "Falha ao baixar Supremo.exe"},
    {"ProgramaRustDesk", "rustdesk_13.8.exe", "Falha ao baixar rustdesk_13.8.exe"},
};

// The choice form, under the routine's name, for the list of the
// program's screens.
const core::ModuleRegistration kRegistro{"AbrirConexaoRemota",
                                         [](TComponent* o) { return new TMenuConexaoRemotaForm1(o); }};

int Escolhida(const TMenuConexaoRemotaForm1& f) {
  if (f.RadioButton1->Checked()) return 1;
  if (f.RadioButton2->Checked()) return 2;
  if (f.RadioButton3->Checked()) return 3;
  return 0;
}

}  // namespace

void IniciaFerramentaRemota(int escolha) {
  if (escolha < 1 || escolha > 3) return;
  const ConexaoRemotaFerramenta& f = kFerramentas[escolha - 1];
  const std::string nome = NomeSimples(core::LeConfiguracao(f.configuracao, f.arquivo));
  if (nome.empty()) {
    ShowMessage("Aplicativo para conexão não encontrado!");
    return;
  }
  const fs::path arquivo = paths::Resolve("C:\\Quinvo\\EXE\\") / nome;
  std::error_code ec;
  if (!fs::exists(arquivo, ec) || fs::file_size(arquivo, ec) == 0) {
    try {
      core::TEsperaScope espera;
      BaixaArquivo(UrlRepositorio("/Complementos/Aplicativos/" + nome), arquivo);
    } catch (const std::exception&) {
      if (fs::exists(arquivo, ec) && fs::file_size(arquivo, ec) == 0) fs::remove(arquivo, ec);
      ShowMessage(f.falha);
      return;
    }
  }
  // Checked right before every start.
  if (fs::is_regular_file(arquivo, ec) && ChecagemExecutavel(arquivo)) {
    fs::permissions(arquivo, fs::perms::owner_exec, fs::perm_options::add, ec);
    if (os::StartProgram({arquivo.string()})) return;
  }
  ShowMessage("Aplicativo para conexão não encontrado!");
}

void AbrirConexaoRemota() {
  // Closed by "OK" or by "X", the form is left with the tool checked at that
  // moment; it is freed on every path, also when the tool's start ends early.
  std::unique_ptr<TMenuConexaoRemotaForm1> f(new TMenuConexaoRemotaForm1(Application));
  f->ShowModal();
  IniciaFerramentaRemota(Escolhida(*f));
}

TMenuConexaoRemotaForm1::TMenuConexaoRemotaForm1(TComponent* owner)
    : TForm(owner, "MenuConexaoRemotaForm1", "Conexão Remota") {
  SetGlobal(MenuConexaoRemotaForm1);
  core::TitleBar bar = MontaMoldura(this, "Conexão Remota", 300, 190);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  GroupBox1 = new TGroupBox(this, "GroupBox1", this);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  GroupBox1->SetBounds(8, 33, 284, 105);
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetCaption("Conectar com AnyDesk");
  RadioButton1->SetBounds(12, 20, 250, 20);
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetCaption("Conectar com Supremo");
  RadioButton2->SetBounds(12, 46, 250, 20);
  RadioButton3 = new TRadioButton(this, "RadioButton3", GroupBox1);
  RadioButton3->SetCaption("Conectar com RustDesk");
  RadioButton3->SetBounds(12, 72, 250, 20);
  Panel2 = new TPanel(this, "Panel2", this);
  Panel2->SetAlign(alBottom);
  Panel2->SetHeight(44);
  Panel2->SetBevelOuter(bvNone);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel2);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->SetBounds(190, 6, 100, 32);
  SpeedButton1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
    if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
  };
  Created();
}

}  // namespace quinvo::support
