#pragma once
// The error window of storing: a red borderless window that tells the user
// a quote, order or voucher was not stored and what to do; its one button
// closes it.
#include "platform/ui/vcl.h"

namespace quinvo::vendas {

class TVendasErroGravarForm1 : public ui::TForm {
 public:
  explicit TVendasErroGravarForm1(TComponent* owner);
  ui::TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
  ui::TButton* Button1;  // "Clique AQUI se entendeu as instruções"
};
inline TVendasErroGravarForm1* VendasErroGravarForm1 = nullptr;

}  // namespace quinvo::vendas
