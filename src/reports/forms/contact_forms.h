/*
 * Declares two forms, each paired with a global pointer and a print object pointer that both start
 * null. The public methods are the actions behind the controls and the function keys. In the
 * second form, private const readers supply the type and the two dates of a search, and its rows
 * come back by value.
 */
#pragma once
// "Catalogo Telefônico" (clients or suppliers with their phones, F3 prints)
// and "Clientes Inativos" (clients without purchases in a period; F4
// prints, F5 exports, F7 clears).
#include <functional>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/report/text_grid.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/vcl.h"
#include "reports/contact_lists.h"

namespace quinvo::reports {

class TCatalogoFoneForm1 : public ui::TForm {
 public:
  explicit TCatalogoFoneForm1(TComponent* owner);
  ~TCatalogoFoneForm1() override;
  ui::TPanel *PanelBlue, *PanelClose, *PanelStatusBar, *Panel1;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TEdit* Edit1;
  ui::TDBGrid *DBGrid1, *DBGrid2;
  db::Query *ZQuery1, *ZQuery2;
  db::DataSource *DataSource1, *DataSource2;

  void Reinicia();
  void RadioButton1Click();
  void RadioButton2Click();
  void Edit1KeyUp();
  void TeclaF3();

 private:
  // Starts null, so code can tell whether this form has a print object of its own before using or
  // freeing it.
  report::TRDprint* proprio_ = nullptr;
};
// Inline, so all sources that include this header share one pointer; it is null until something
// assigns it.
inline TCatalogoFoneForm1* CatalogoFoneForm1 = nullptr;

class TClientesInativosForm1 : public ui::TForm {
 public:
  explicit TClientesInativosForm1(TComponent* owner);
  ~TClientesInativosForm1() override;
  ui::TPanel *PanelBlue, *PanelClose, *PanelStatusBar, *Panel1;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TComboBox* ComboBox1;
  ui::TDateTimePicker *DateTimePicker1, *DateTimePicker2;
  ui::TBitBtn* BitBtn1;  // "Localizar"
  ui::TDBGrid* DBGrid1;
  db::DataSource* DataSource1;

  void Reinicia();
  void Localizar();
  void TeclaF4();
  void TeclaF5();
  void TeclaF7();

 private:
  TipoInativos Tipo() const;
  Date De() const;
  Date Ate() const;
  bool ComResultado() const;
  // Returned by value: the caller holds its own rows, whatever the form does afterwards.
  std::vector<ClienteInativo> Resultado();
  void Libera();
  report::TRDprint* proprio_ = nullptr;
};
inline TClientesInativosForm1* ClientesInativosForm1 = nullptr;

}  // namespace quinvo::reports
