#pragma once
// "Lançamento do Detalhamento de Contratos": the service invoices (NFS-e)
// issued under each Obrelta contract, and their edit dialog. The edition's
// menu embeds the entry form.
#include <array>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"

namespace quinvo::editions::obrelta {

struct Detalhe;

// The nine text fields, three dates and the status box both forms share.
struct CamposDetalhe {
  std::array<ui::TEdit*, 10> Edit{};       // [1..9]
  std::array<ui::TMaskEdit*, 4> MaskEdit{};  // [1..3]
  ui::TCheckBox* ToggleSwitch1 = nullptr;  // checked: "Pago"
  void Cria(ui::TForm* form, ui::TWinControl* pai, int top);
  void Limpa();
  // Every text field and date filled.
  bool Preenchidos() const;
  // The fields into d; false after the conversion error's message when a
  // date, the number or (when editing) a value is unreadable. A new line
  // takes a value that is no number as 0.
  bool Le(Detalhe& d, bool editando) const;
  void Mostra(const db::Dataset& linha);
  // "Pago" in green when on, "Não Pago" in red when off.
  void PintaStatus();
};

class TLancamentoDetContratosForm1 : public ui::TForm {
 public:
  explicit TLancamentoDetContratosForm1(TComponent* owner, db::Connection* conexao = nullptr);
  ~TLancamentoDetContratosForm1() override;

  void FormShow();
  void BitBtn1Click();
  void SpeedButton1Click();
  void Manutencao();  // F6
  void ReabreContratos();
  void ReabreLista(int id = 0);
  db::Connection* Conexao() const { return conn_; }

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelStatus;
  ui::TDBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox2, *DBLookupComboBox3;
  ui::TLabel* Label3;
  CamposDetalhe Campos;
  ui::TBitBtn* BitBtn1;
  ui::TSpeedButton* SpeedButton1;
  ui::TDBGrid* DBGrid1;
  db::Table* ZTbCadEmpresas;
  db::Query *ZQyCadClientes, *ZQyLancContratos, *ZQyLancDetContratos;

 private:
  // The sources of the three look-ups and of the grid.
  std::array<ui::TDataSource*, 4> Fontes() const;
  db::Connection* conn_;
};
inline TLancamentoDetContratosForm1* LancamentoDetContratosForm1 = nullptr;

class TLancamentoDetContratosManutForm1 : public ui::TForm {
 public:
  TLancamentoDetContratosManutForm1(TComponent* owner, TLancamentoDetContratosForm1* lista);
  ~TLancamentoDetContratosManutForm1() override;
  void FormShow();
  void BitBtn1Click();

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  CamposDetalhe Campos;
  ui::TBitBtn* BitBtn1;

 private:
  TLancamentoDetContratosForm1* lista_;
  int id_ = 0;
};
inline TLancamentoDetContratosManutForm1* LancamentoDetContratosManutForm1 = nullptr;

}  // namespace quinvo::editions::obrelta
