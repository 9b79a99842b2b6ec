#pragma once
// "Lançamento de Contratos": the Obrelta edition's service contracts of a
// provider (company) and a taker (client), and their edit dialog
// "Manutenção de Contratos". The edition's menu embeds the entry form.
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"

namespace quinvo::editions::obrelta {

class TLancamentoContratosForm1 : public ui::TForm {
 public:
  // Default connection: ZConnection1 of MD.
  explicit TLancamentoContratosForm1(TComponent* owner, db::Connection* conexao = nullptr);
  ~TLancamentoContratosForm1() override;

  void FormShow();
  void BitBtn1Click();
  void SpeedButton1Click();
  void Localiza();    // F2
  void Manutencao();  // F6
  // Reopens the contract list ordered by start date, on `id` when given.
  void ReabreLista(int id = 0);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelStatus;
  ui::TDBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox2;
  ui::TLabel* Label3;
  ui::TComboBox* ComboBox1;
  ui::TEdit *Edit1, *Edit2, *Edit3;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  ui::TBitBtn* BitBtn1;
  ui::TSpeedButton* SpeedButton1;
  ui::TDBGrid* DBGrid1;
  db::Table* ZTbCadEmpresas;
  db::Query *ZQyCadClientes, *ZQyLancContratos;
  db::Connection* Conexao() const { return conn_; }

 private:
  db::Connection* conn_;
};
inline TLancamentoContratosForm1* LancamentoContratosForm1 = nullptr;

class TLancamentoContratosManutForm1 : public ui::TForm {
 public:
  // Edits the current contract of `lista`.
  TLancamentoContratosManutForm1(TComponent* owner, TLancamentoContratosForm1* lista);
  ~TLancamentoContratosManutForm1() override;

  void FormShow();
  void BitBtn1Click();

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TComboBox* ComboBox1;
  ui::TEdit *Edit1, *Edit2, *Edit3;
  ui::TLabel* Label5;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  ui::TBitBtn* BitBtn1;

 private:
  TLancamentoContratosForm1* lista_;
  int id_ = 0;
};
inline TLancamentoContratosManutForm1* LancamentoContratosManutForm1 = nullptr;

}  // namespace quinvo::editions::obrelta
