#pragma once
// The questions of a sale calculation asked with the program's boxes: input
// boxes, message boxes and the freight rate dialog "Alíquotas".
#include "sales/taxes/prompter.h"

namespace quinvo::sales {

class DialogPrompter : public Prompter {
 public:
  std::string Ask(const Question& question) override;
  void Tell(const std::string& message) override;
  // Shows AliquotaForm1 (created when missing, kept for the run).
  Aliquotas AskRates(const std::string& icms_inicial) override;
  // The application's message loop, run once.
  void ProcessMessages() override;
};

}  // namespace quinvo::sales
