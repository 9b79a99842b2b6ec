#pragma once
// "Vendas Seleciona Cliente": page 0 of the sales wizard. The user finds the
// client of the sale (the current row of the main module's client query),
// the launch type and the movement; the posting, the item entry, the NF-e
// and the page checks read these controls directly.
#include <functional>
#include <string>

#include "platform/db/datasource.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::sales::entry {

// CodCliente of the selected row (to reopen the client after a registry
// dialog).
inline int CodClienteSelecionado = 0;
// The delinquency check already ran for the selected client.
inline bool InadimplenciaVerificada = false;

class TVendasSelecionaCliForm1 : public ui::TForm {
 public:
  explicit TVendasSelecionaCliForm1(TComponent* owner);

  // The delinquency check of the selected client. Cancel on the question
  // runs OnVoltaPagina and ends the caller's action silently (Abort).
  void Inadimplencia(TObject* sender);
  // Resets the movement: import and export enabled and unchecked, "SAÍDA".
  void SpeedButton2Click(TObject* sender);
  void ThrottleTimerTimer(TObject* sender);

  ui::TGroupBox* GroupBox1;
  ui::TLabel* Label1;
  ui::TEdit* Edit1;
  ui::TSpeedButton* SpeedButton1;
  ui::TDBGrid* DBGrid1;
  db::DataSource* DataSource1;
  ui::TGroupBox* GroupBox2;
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5, *RadioButton6;
  ui::TGroupBox* GroupBox3;
  ui::TComboBox* ComboBox1;
  ui::TRadioButton *RadioButton7, *RadioButton8;
  ui::TSpeedButton* SpeedButton2;
  ui::TTimer* ThrottleTimer;

  // The last search text handed to the timer.
  std::string UltimoTexto;
  // The wizard steps its page back by one (delinquency question cancelled).
  std::function<void()> OnVoltaPagina;

 private:
  void IniciaBusca(const std::string& texto);
  void DataSource1DataChange();
  void TipoLancamento(int qual);
};
inline TVendasSelecionaCliForm1* VendasSelecionaCliForm1 = nullptr;

// "   Opções" of the client page: find a client or pre-register one.
class TVendasSelecionaCliMenuForm1 : public ui::TForm {
 public:
  explicit TVendasSelecionaCliMenuForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TBitBtn* BitBtn1;
};
inline TVendasSelecionaCliMenuForm1* VendasSelecionaCliMenuForm1 = nullptr;

// "Localizar Clientes": by CEP, phone, address or CPF/CNPJ into the client
// query of the page.
class TVendasLocalizarClientesForm1 : public ui::TForm {
 public:
  explicit TVendasLocalizarClientesForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
  ui::TEdit* Edit1;

 private:
  void Edit1KeyUp();
};
inline TVendasLocalizarClientesForm1* VendasLocalizarClientesForm1 = nullptr;

}  // namespace quinvo::sales::entry
