/*
 * Declares two forms as plain sets of control pointers, with the units form also holding its
 * dataset in ZTbUnidades; the only methods are the constructors.
 */
#pragma once
// The unit registry and the reference window of the tax-situation code
// tables.
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::products {

class TCadUnidadesForm1 : public ui::TForm {
 public:
  explicit TCadUnidadesForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose, *PanelMinimize;
  ui::TEdit* Edit1;
  ui::TBitBtn* BitBtn1;
  ui::TDBGrid* DBGrid1;
  ui::TSpeedButton* SpeedButton1;
  db::Query* ZTbUnidades;
};
// Inline, so all sources that include this header share one pointer; it is null until something
// assigns it.
inline TCadUnidadesForm1* CadUnidadesForm1 = nullptr;

class TTabSitTributariaForm1 : public ui::TForm {
 public:
  explicit TTabSitTributariaForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox *GroupBox1, *GroupBox2, *GroupBox3;
  ui::TBitBtn* BitBtn1;
};

}  // namespace quinvo::products
