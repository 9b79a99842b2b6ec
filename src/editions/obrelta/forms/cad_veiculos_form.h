#pragma once
// "Cadastro de Veículos": the Obrelta edition's vehicles, entered by the
// five fields and "Gravar", listed (and edited in place) in the grid.
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::editions::obrelta {

class TCadVeiculosForm1 : public ui::TForm {
 public:
  // Default connection: ZConnection1 of MD.
  explicit TCadVeiculosForm1(TComponent* owner, db::Connection* conexao = nullptr);
  ~TCadVeiculosForm1() override;

  void FormShow();
  void BitBtn1Click();
  void SpeedButton2Click();

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5;
  ui::TBitBtn* BitBtn1;
  ui::TSpeedButton* SpeedButton2;
  ui::TDBGrid* DBGrid1;
  db::Table* ZTbCadVeiculos;

 private:
  db::Connection* conn_;
};
inline TCadVeiculosForm1* CadVeiculosForm1 = nullptr;

}  // namespace quinvo::editions::obrelta
