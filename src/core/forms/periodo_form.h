#pragma once
// The period dialog: two date boxes ("Período de" … "até") that the caller
// shows modally and reads back, or fills itself and keeps as the holder of a
// period without showing it. It holds no logic of its own: "OK" and "X" both
// just close it.
#include <optional>
#include <string>

#include <QDate>

#include "platform/ui/vcl.h"

namespace quinvo::core {

class TPeriodoForm1 : public ui::TForm {
 public:
  explicit TPeriodoForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* Panel1;
  ui::TLabel* Label1;
  ui::TMaskEdit* MaskEdit1;
  ui::TLabel* Label2;
  ui::TMaskEdit* MaskEdit2;
  ui::TBitBtn* BitBtn1;

  // The current-month filling of the current-account screens: "01/MM/YYYY"
  // and the month's last day.
  void PreencheMes(const QDate& hoje);
};
inline TPeriodoForm1* PeriodoForm1 = nullptr;

// What a caller reads back after the modal call.
struct PeriodoLido {
  // False when either box is untouched ("__/__/____"): the caller skips its
  // period filter or its action.
  bool informado = false;
  QDate inicio;
  QDate fim;
  // "Data início inválida! …" / "Data fim inválida! …" when a box holds no
  // valid date; the caller shows it and stops.
  std::string erro;
};
PeriodoLido LePeriodo(const TPeriodoForm1& form);

// Creates the global instance when it is not there yet.
TPeriodoForm1* CriaPeriodoForm1();
// Frees the global instance (nothing when there is none).
void LiberaPeriodoForm1();

}  // namespace quinvo::core
