#include "sales/items/forms/dialog_prompter.h"

#include "platform/ui/dialogs.h"
#include "sales/items/forms/aliquota_form.h"

namespace quinvo::sales {

std::string DialogPrompter::Ask(const Question& q) { return ui::InputBox(q.caption, q.prompt, q.default_text); }

void DialogPrompter::Tell(const std::string& message) { ui::ShowMessage(message); }

Prompter::Aliquotas DialogPrompter::AskRates(const std::string& icms_inicial) {
  if (!AliquotaForm1) AliquotaForm1 = new TAliquotaForm1(nullptr);
  AliquotaForm1->AliquotaICMSCliente = icms_inicial;
  AliquotaForm1->ShowModal();
  return {AliquotaForm1->Edit1->Text(), AliquotaForm1->Edit2->Text()};
}

}  // namespace quinvo::sales
