/*
 * Answers the questions of a sale calculation with modal boxes on the screen, passing most calls
 * straight to the ui routines.
 */
#include "sales/items/forms/dialog_prompter.h"

#include <memory>

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "sales/items/forms/aliquota_form.h"

namespace quinvo::sales {

std::string DialogPrompter::Ask(const Question& q) { return ui::InputBox(q.caption, q.prompt, q.default_text); }

void DialogPrompter::Tell(const std::string& message) { ui::ShowMessage(message); }

void DialogPrompter::ProcessMessages() {
  if (ui::Application) ui::Application->ProcessMessages();
}

// The rate dialog lives for one calculation: created, shown and freed.
Prompter::Aliquotas DialogPrompter::AskRates(const std::string& icms_inicial) {
  // Without an owner the dialog belongs to this pointer alone, so the texts are copied out before
  // it is freed on return.
  std::unique_ptr<TAliquotaForm1> f(new TAliquotaForm1(nullptr));
  AliquotaForm1 = f.get();
  // Must be set before ShowModal, as the dialog copies it into Edit1 when shown.
  f->AliquotaICMSCliente = icms_inicial;
  f->ShowModal();
  return {f->Edit1->Text(), f->Edit2->Text()};
}

}  // namespace quinvo::sales
