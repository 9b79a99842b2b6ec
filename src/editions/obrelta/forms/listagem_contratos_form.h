#pragma once
// "Listagem de Contratos": the Obrelta contracts of the year with the lines
// of the one under the cursor and the year's totals, and their printout
// (all contracts or the selected one) through the print menu.
#include "editions/obrelta/contract_listing.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/text_grid.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::editions::obrelta {

class TListagemContratosMenuImpForm1 : public ui::TForm {
 public:
  explicit TListagemContratosMenuImpForm1(TComponent* owner);
  ~TListagemContratosMenuImpForm1() override;
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TSpeedButton* SpeedButton1;
};
inline TListagemContratosMenuImpForm1* ListagemContratosMenuImpForm1 = nullptr;

class TListagemContratosForm1 : public ui::TForm {
 public:
  explicit TListagemContratosForm1(TComponent* owner, db::Connection* conexao = nullptr);
  ~TListagemContratosForm1() override;

  void FormShow();
  void SpeedButton1Click();  // "Imprimir"
  void CarregaDetalhes();    // the lines of the current contract
  // The grids' data sources detached (moving through the lists reloads
  // nothing) and bound again (the current contract's lines loaded).
  void Desliga();
  void Liga();

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelStatus;
  ui::TDBGrid *DBGrid1, *DBGrid2;
  ui::TLabel *Label3, *Label4, *Label5;
  ui::TSpeedButton* SpeedButton1;
  db::Table* ZTbCadEmpresas;
  db::Query *ZQyCadClientes, *ZQyLancContratos, *ZQyLancDetContratos;
  report::TRDprint* RDprint2;

 private:
  db::Connection* conn_;
  std::vector<std::pair<ui::TDataSource*, db::Dataset*>> fontes_;
};
inline TListagemContratosForm1* ListagemContratosForm1 = nullptr;

}  // namespace quinvo::editions::obrelta
