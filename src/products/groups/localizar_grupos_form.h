#pragma once
// The group lookup "Localiza um Grupo": the group code typed in upper case
// and "OK", which closes. The caller reads the code from Edit1 afterwards.
#include "platform/ui/vcl.h"

namespace quinvo::products {

class TLocalizarGruposForm1 : public ui::TForm {
 public:
  explicit TLocalizarGruposForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TEdit* Edit1;       // "Cód. Grupo"
  ui::TBitBtn* BitBtn1;   // "OK"
};
inline TLocalizarGruposForm1* LocalizarGruposForm1 = nullptr;

}  // namespace quinvo::products
