#pragma once
// The supplier registry: one supplier at a time in name order, with its
// extra contacts, bank accounts and account of the chart of accounts. The
// boxes are not bound to the database: CadFornecedoresCrud copies a supplier
// in and out.
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

class TCadFornecedoresForm1 : public ui::TForm {
 public:
  explicit TCadFornecedoresForm1(TComponent* owner);
  ~TCadFornecedoresForm1() override;

  ui::TPanel *PanelBlue, *PanelClose, *PanelMinimize, *Panel4, *PanelStatusBar;
  ui::TEdit *Edit1, *Edit2;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2, *MaskEdit3;
  ui::TLabel* Label32;
  ui::TComboBox *ComboBox1, *ComboBox2;
  ui::TPageControl* PageControl1;
  ui::TTabSheet *TabSheet1, *TabSheet2, *TabSheet3;
  ui::TEdit *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12, *Edit13, *Edit14,
      *Edit15, *Edit16, *Edit17, *Edit18, *Edit19, *Edit20, *Edit21, *Edit22, *Edit23, *Edit24, *Edit25, *Edit26,
      *Edit27, *Edit28;
  ui::TMemo* Memo1;
  ui::TCheckBox* CheckBox1;
  ui::TBitBtn *BitBtn1, *BitBtn2;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton6, *SpeedButton10, *SpeedButton5, *SpeedButton7, *SpeedButton8,
      *SpeedButton9, *SpeedButton13, *SpeedButton17;
  ui::TDBGrid *DBGrid1, *DBGrid2;
  ui::TDataSource *DataSource1, *DataSource2;
  // The suppliers in name order; its current row is the supplier shown.
  db::Query* ZTbCadFornecedores;

 private:
  // The steps of the constructor.
  class Caixas;
  void CriaBotoes();
  void CriaTopo(Caixas& c);
  void CriaDadosCadastrais(Caixas& c);
  void CriaContatos(Caixas& c);
  void CriaDadosBancarios(Caixas& c);
  void LigaEventos();
};
inline TCadFornecedoresForm1* CadFornecedoresForm1 = nullptr;

// The lookup: its result is MD.ZQuery1, open on the chosen row.
class TLocalizarFornecedoresForm1 : public ui::TForm {
 public:
  explicit TLocalizarFornecedoresForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose, *Panel1;
  ui::TLabel* Label1;
  ui::TEdit* Edit1;
  ui::TDBGrid* DBGrid1;
  ui::TDataSource* DataSource1;
  ui::TBitBtn* BitBtn2;
  // The search of a key release.
  void Busca();
};
inline TLocalizarFornecedoresForm1* LocalizarFornecedoresForm1 = nullptr;

// The import of suppliers from a workbook or a ";"-separated text file.
class TCadFornecedoresImportarForm1 : public ui::TForm {
 public:
  explicit TCadFornecedoresImportarForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose, *PanelMinimize;
  ui::TMemo* Memo1;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TSpeedButton* SpeedButton1;
  ui::TProgressBar* ProgressBar1;
  ui::TOpenDialog* OpenDialog1;
};

}  // namespace quinvo::registries
