#pragma once
// What the contract entry form and the contract detail entry form share:
// their top (the title bar without its close panel, the key bar, the body),
// the companies and clients they choose from with the boxes "Prestador" and
// "Tomador", the list grid and "Excluir"; and the top of their edit dialogs.
#include <initializer_list>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

#include "system_tools/obrelta.h"

namespace quinvo::editions::obrelta {

struct TopoLancamento {
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelStatus;
  ui::TPanel* Corpo;
};
// The entry form's top, the form borderless of `largura` x `altura` and
// seeing the keys first; the key bar names F2 and F6.
TopoLancamento CriaTopoLancamento(ui::TForm* form, const std::string& titulo, int largura, int altura);

struct TopoManutencao {
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* Corpo;
};
// An edit dialog of `largura` x `altura` in the middle of the screen: the
// registry title bar and the body.
TopoManutencao CriaTopoManutencao(ui::TForm* form, const std::string& titulo, int largura, int altura);

// An edit dialog's top set on `form` (PanelBlue, PanelClose); the body.
template <class Form>
ui::TPanel* MontaTopoManutencao(Form* form, const std::string& titulo, int largura, int altura) {
  const TopoManutencao t = CriaTopoManutencao(form, titulo, largura, altura);
  form->PanelBlue = t.PanelBlue;
  form->PanelClose = t.PanelClose;
  return t.Corpo;
}

// A data source of the form over `d`.
ui::TDataSource* Fonte(ui::TForm* form, const char* nome, db::Dataset* d);

// The edition's data module: the one the edition's entry made, or, for a
// form opened alone, one of the form's own on `conexao`.
system_tools::TMD_Obrelta& ModuloObrelta(ui::TForm* form, db::Connection* conexao);

// The companies' table and the clients' query of the edition's module.
void CriaCadastros(ui::TForm* form, db::Connection* conexao, db::Table*& empresas, db::Query*& clientes);

// On show: the edition's tables made ready on `conexao` and the companies
// and the clients (by name, with CPF/CNPJ) read again.
void AbreCadastros(db::Connection& conexao, db::Table* empresas, db::Query* clientes);

// The list read again, on the row of `id` when given.
void ReabreNoId(db::Query* lista, int id);

// Closing `form` closes its data sets.
void FechaAoSair(ui::TForm* form, std::initializer_list<db::SqlDataset*> dados);

// An entry form's top and its companies and clients set on `form`
// (PanelBlue, PanelStatus, ZTbCadEmpresas, ZQyCadClientes); the body.
template <class Form>
ui::TPanel* MontaTopoLancamento(Form* form, const std::string& titulo, int largura, int altura) {
  const TopoLancamento t = CriaTopoLancamento(form, titulo, largura, altura);
  form->PanelBlue = t.PanelBlue;
  form->PanelStatus = t.PanelStatus;
  CriaCadastros(form, form->Conexao(), form->ZTbCadEmpresas, form->ZQyCadClientes);
  return t.Corpo;
}

// "Prestador" (DBLookupComboBox1) at the left and "Tomador"
// (DBLookupComboBox2) beside it, `largura` wide each, listing `empresas`
// and `clientes`; `n` numbers their labels.
void CriaPrestadorTomador(ui::TForm* form, ui::TWinControl* corpo, int largura, int& n, db::Table* empresas,
                          db::Query* clientes, ui::TDBLookupComboBox*& prestador, ui::TDBLookupComboBox*& tomador);

// The read-only list grid at `top`, `altura` high, over `d` through a data
// source named `fonte`.
ui::TDBGrid* CriaGradeLista(ui::TForm* form, ui::TWinControl* corpo, int top, int altura, const char* fonte,
                            db::Dataset* d);

// A button "BitBtn1" of `caption` at (left, top).
ui::TBitBtn* CriaBotao(ui::TForm* form, ui::TWinControl* corpo, const std::string& caption, int left, int top);

// "Excluir" (SpeedButton1) at the left of the body, at `top`.
ui::TSpeedButton* CriaExcluir(ui::TForm* form, ui::TWinControl* corpo, int top);

}  // namespace quinvo::editions::obrelta
