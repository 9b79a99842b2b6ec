#pragma once
// "Apurações": the year's assessment of ICMS, IPI, PIS, COFINS and ISS,
// month by month in twelve memos on two pages. Read-only.
#include <vector>

#include "platform/ui/vcl.h"
#include "sped/books/forms/sped_fiscal_forms.h"

namespace quinvo::sped::books {

class TApuracoesForm1 : public TFormSped {
 public:
  explicit TApuracoesForm1(TComponent* owner);
  ~TApuracoesForm1() override;
  ui::TLabel* Label1;
  ui::TEdit* Edit1;
  ui::TBitBtn* BitBtn1;
  ui::TPageControl* PageControl1;
  ui::TTabSheet *TabSheet1, *TabSheet2;
  std::vector<ui::TMemo*> Memos;  // Memo1 (January) to Memo12 (December)
  void FormShow();
  void BitBtn1Click();
  void Apuracao(int ano);

 private:
  bool andamento_ = false;
};
inline TApuracoesForm1* ApuracoesForm1 = nullptr;

}  // namespace quinvo::sped::books
