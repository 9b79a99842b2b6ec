#pragma once
// "Consultar Situação do Manifesto de Carga": the company's MDF-e of a
// period of issue dates, coloured by status, with the closing of a finished
// trip or of one that did not take place, the cancellation and a new print
// of the selected one.
#include <string>

#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::operations {

class TManifestoCargaConsultarForm1 : public ui::TForm {
 public:
  explicit TManifestoCargaConsultarForm1(TComponent* owner);
  ui::TDateTimePicker *DateTimePicker1, *DateTimePicker2;
  ui::TButton* BitBtn1;  // Localizar
  ui::TDBGrid* DBGrid1;
  ui::TRadioButton* RadioButton1;  // Transporte Finalizado
  ui::TRadioButton* RadioButton2;  // Transporte Não Realizado
  ui::TLabel* LabelEdit1;
  ui::TEdit* Edit1;                // Motivo da Não Realização
  ui::TSpeedButton *SpeedButton1, *SpeedButton2;  // Encerrar Manifesto, limpar
  ui::TEdit* Edit2;                               // Motivo do Cancelamento
  ui::TSpeedButton *SpeedButton3, *SpeedButton4;  // Cancelar Manifesto, limpar
  ui::TSpeedButton* SpeedButton5;                 // Visualizar Manifesto
  db::Query* QyManifesto;

  void FormShow();
  void BitBtn1Click();
  void RadioButton1Click();
  void RadioButton2Click();
  void Edit1Change();
  void Edit2Change();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void SpeedButton5Click();
  // The selected row's manifest in the component's emptied list (written
  // back from ManifestoCargaXML when its file is missing); false when there
  // is none.
  bool CarregaXMLManifesto();

  db::Connection* conn = nullptr;

 private:
  db::Connection& Conn();
  std::string Status() const;
  // The reason box of a trip not carried out and its label, on or off.
  void MotivoNaoRealizacao(bool ativo);
  std::string ArquivoManifesto() const;
  // Records the row's outcome and lists again.
  void Registra(const char* coluna, const char* status);
  // The 609/631 rule after a failed event: recorded as done when SEFAZ
  // answered one of them; then the failure shown.
  void FalhaEvento(const std::exception& e, const char* coluna, const char* status, const char* sucesso);
  db::DataSource* fonte_;
};
inline TManifestoCargaConsultarForm1* ManifestoCargaConsultarForm1 = nullptr;

// The grid colour of a status ("NE" blue, "E" white, "NR" yellow, "C" red,
// others the theme colour of $F9F8EE).
ui::TColor CorStatusMDFe(const std::string& status);

}  // namespace quinvo::invoicing::operations
