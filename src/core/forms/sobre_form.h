#pragma once
// The about box: the program's name and version.
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::core {

class TSobreForm1 : public ui::TForm {
 public:
  explicit TSobreForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* Panel1;
  ui::TBevel* Bevel1;
  ui::TLabel* Label1;
  ui::TLabel* Label2;
  ui::TLabel* Label3;
  ui::TPanel* PanelBotton;
};
inline TSobreForm1* SobreForm1 = nullptr;

}  // namespace quinvo::core
