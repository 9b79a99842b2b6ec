#pragma once
// Read-only look-ups of the sales wizard: the purchase figures of a client
// ("Informações Comercias | Clientes"), the extra contacts of the sale's
// client ("Complemento Cadastral") and the invoiced sales of the product of
// the current staged item ("Lista Produto Selecionado").
#include "platform/db/datasource.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"

namespace quinvo::sales::entry {

class TVendasInfComerciaisForm1 : public ui::TForm {
 public:
  explicit TVendasInfComerciaisForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TEdit* Edit1;
  ui::TDBGrid* DBGrid1;
  db::DataSource* DataSource1;
  ui::TMaskEdit* MaskEdit1;
  ui::TLabel *Label2, *Label3, *Label4, *Label5, *Label6;

 private:
  void Zera();
  void Mostra();
};
inline TVendasInfComerciaisForm1* VendasInfComerciaisForm1 = nullptr;

class TVendasComplCadastralClienteForm1 : public ui::TForm {
 public:
  explicit TVendasComplCadastralClienteForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TDBGrid* DBGrid1;
  db::DataSource* DataSource1;
};
inline TVendasComplCadastralClienteForm1* VendasComplCadastralClienteForm1 = nullptr;

class TListaProdSelecionadoForm1 : public ui::TForm {
 public:
  // The product of the current staged item.
  TListaProdSelecionadoForm1(TComponent* owner, std::string grupo, std::string produto);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TDBGrid* DBGrid1;
  db::DataSource* DataSource1;

 private:
  std::string grupo_, produto_;
};
inline TListaProdSelecionadoForm1* ListaProdSelecionadoForm1 = nullptr;

}  // namespace quinvo::sales::entry
