/*
 * Shows a small modal form that asks for the type of the current company and stores the answer in
 * its CadEmpresas row. Showing the form loads the company's name and empties the combo box, so a
 * choice is made each time. BitBtn1Click writes the choice and closes, while the close query
 * refuses to close as long as the box is empty. Both paths read the same combo text, and
 * CodEmpresaAtual selects the row for reading and writing.
 */
#include "invoicing/register/forms/tipo_empresa_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"

namespace quinvo::invoicing::registro {

using namespace quinvo::ui;

namespace {

// A static object, so its constructor receives the class name and the factory before the form is
// first needed.
const core::ModuleRegistration kRegistro{"TTipoEmpresaForm1", [](TComponent* o) { return new TTipoEmpresaForm1(o); }};

constexpr const char* kSemTipo = "É necessário selecionar o tipo de empresa!";
// The column holds 16 characters: a longer typed text is cut there.
constexpr std::size_t kTamanhoTipo = 16;

// Counts characters, not bytes, by reading each UTF-8 lead byte for the length of its sequence, so
// an accented letter is never split. "1 - INDÚSTRIA" has 13 characters in 14 bytes and comes back
// whole. The final min covers a last sequence that is cut short.
std::string Primeiros16(const std::string& s) {
  std::size_t n = 0, i = 0;
  for (; i < s.size() && n < kTamanhoTipo; ++n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  }
  return s.substr(0, std::min(i, s.size()));
}

}  // namespace

TTipoEmpresaForm1::TTipoEmpresaForm1(TComponent* owner) : TForm(owner, "TipoEmpresaForm1", "Tipo de Empresa") {
  TipoEmpresaForm1 = this;
  SetGlobal(TipoEmpresaForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(420, 230);
  SetColor(clBlack);
  SetPadding(1);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Tipo de Empresa", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1", this);
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  corpo->SetColor(RGB(249, 249, 249));
  Label1 = new TLabel(this, "Label1", corpo);
  Label1->SetAutoSize(false);
  Label1->SetWordWrap(true);
  Label1->SetBounds(8, 8, 404, 110);
  Label2 = new TLabel(this, "Label2", corpo);
  Label2->SetBounds(8, 130, 200, 18);
  Label2->SetCaption("Tipo de Empresa");
  ComboBox1 = new TComboBox(this, "ComboBox1", corpo);
  ComboBox1->SetBounds(8, 150, 260, 24);
  ComboBox1->SetCharCase(ecUpperCase);
  for (const char* s : {"1 - INDÚSTRIA", "2 - COMÉRCIO", "3 - SERVIÇO"}) ComboBox1->Items().Add(s);
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(300, 148, 110, 28);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    std::string razao;
    if (MD && MD->ZConnection1) {
      auto st = MD->ZConnection1->Prepare("SELECT RazaoSocial FROM CadEmpresas WHERE CodEmpresa = ?");
      st->Bind(0, CodEmpresaAtual);
      st->Execute();
      std::vector<db::Value> l;
      if (st->Fetch(l) && !l[0].IsNull()) razao = text::Trim(l[0].ToText());
      // Reads any remaining rows so that the statement is finished before it goes away.
      while (st->Fetch(l)) {
      }
    }
    Label1->SetCaption(" No campo abaixo, selecione o tipo de empresa para\r\r " + razao +
                       "\r\r na qual ela realiza suas operações");
    ComboBox1->SetText("");
    if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
  };
  // Applies to every way of closing, the title bar panel included. Setting pode to false keeps the
  // form open and puts the focus back on the box.
  OnCloseQuery = [this](TObject*, bool& pode) {
    if (!ComboBox1->Text().empty()) return;
    pode = false;
    if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
    ShowMessage(kSemTipo);
  };
  // Called last, when the controls exist and OnCreate has its handler.
  Created();
}

void TTipoEmpresaForm1::BitBtn1Click() {
  const std::string tipo = ComboBox1->Text();
  if (tipo.empty()) {
    ShowMessage(kSemTipo);
    return;
  }
  if (MD && MD->ZConnection1) {
    auto st = MD->ZConnection1->Prepare("UPDATE CadEmpresas SET TipoEmpresa = ? WHERE CodEmpresa = ?");
    st->Bind(0, Primeiros16(tipo));
    st->Bind(1, CodEmpresaAtual);
    st->Execute();
  }
  // Set before Close so that the modal caller receives mrOk. The close query lets this pass, since
  // the text was found non-empty above.
  SetModalResult(mrOk);
  Close();
}

}  // namespace quinvo::invoicing::registro
