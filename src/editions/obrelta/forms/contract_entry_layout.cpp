/*
 * Shared building blocks for the contract entry and maintenance forms: title bar and body, lookup
 * boxes, grid, buttons and the handling of their datasets. The two Topo functions set up the frame
 * and return its panels, and the others place controls on the body panel they are given. Company
 * and client data come from the datasets of one TMD_Obrelta module, which CriaCadastros hands out
 * and AbreCadastros opens. Components are created with the form as their owner, so callers do not
 * delete them.
 */
#include "editions/obrelta/forms/contract_entry_layout.h"

#include <vector>

#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "editions/obrelta/forms/edition_boxes.h"
#include "system_tools/main_timers.h"

namespace quinvo::editions::obrelta {

using namespace quinvo::ui;

// The frame of an entry form. Key preview lets the form see F2 and F6 before the focused control
// does; the status text only names these keys, and the form has to handle them itself.
TopoLancamento CriaTopoLancamento(TForm* form, const std::string& titulo, int largura, int altura) {
  form->SetBorderStyle(bsNone);
  form->SetClientSize(largura, altura);
  form->SetKeyPreview(true);
  TopoLancamento t;
  const core::TitleBar bar = core::CriaBarraTitulo(form, form, titulo, 25, core::AjustaCorTema(RGB(52, 135, 255)));
  t.PanelBlue = bar.PanelBlue;
  // The bar may come without a close panel; where there is one, it is hidden and not returned in
  // TopoLancamento.
  if (bar.PanelClose) bar.PanelClose->SetVisible(false);
  t.PanelStatus = new TPanel(form, "PanelStatus", form);
  t.PanelStatus->SetAlign(alBottom);
  t.PanelStatus->SetHeight(22);
  t.PanelStatus->SetCaption("   F2 = Localizar Contrato   |   F6 = Manutenção   |");
  t.Corpo = new TPanel(form, "Panel1", form);
  t.Corpo->SetAlign(alClient);
  t.Corpo->SetBevelOuter(bvNone);
  return t;
}

// The frame of a maintenance form: centred on the screen, with a close panel handed back for the
// caller to wire up, and without status bar or key preview.
TopoManutencao CriaTopoManutencao(TForm* form, const std::string& titulo, int largura, int altura) {
  form->SetBorderStyle(bsNone);
  form->SetPosition(poScreenCenter);
  form->SetClientSize(largura, altura);
  TopoManutencao t;
  const core::TitleBar bar = core::CriaBarraTituloRegistro(form, form, titulo, 25, RGB(52, 135, 255), false);
  t.PanelBlue = bar.PanelBlue;
  t.PanelClose = bar.PanelClose;
  t.Corpo = new TPanel(form, "Panel1", form);
  t.Corpo->SetAlign(alClient);
  t.Corpo->SetBevelOuter(bvNone);
  return t;
}

// Each call creates a new source named `nome`, so a form should use a given name only once.
TDataSource* Fonte(TForm* form, const char* nome, db::Dataset* d) {
  auto* s = new TDataSource(form, nome);
  s->SetDataSet(d);
  return s;
}

// Uses the module that already exists and then ignores `conexao`; only when there is none is one
// created, with the form as its owner.
system_tools::TMD_Obrelta& ModuloObrelta(TForm* form, db::Connection* conexao) {
  return system_tools::MD_Obrelta ? *system_tools::MD_Obrelta : *new system_tools::TMD_Obrelta(form, conexao);
}

// Hands out the module's own datasets, not copies: a form that closes them or changes their SQL
// does so for every other user of the module.
void CriaCadastros(TForm* form, db::Connection* conexao, db::Table*& empresas, db::Query*& clientes) {
  system_tools::TMD_Obrelta& md = ModuloObrelta(form, conexao);
  empresas = md.ZTbCadEmpresas;
  clientes = md.ZQyCadClientes;
}

// `n` is passed by reference through both boxes, so the caller's count carries on after them. With
// `largura` 300 the second box starts at 316, 8 past the end of the first at 308.
void CriaPrestadorTomador(TForm* form, TWinControl* corpo, int largura, int& n, db::Table* empresas,
                          db::Query* clientes, TDBLookupComboBox*& prestador, TDBLookupComboBox*& tomador) {
  prestador = Caixa<TDBLookupComboBox>(form, corpo, "DBLookupComboBox1", "Prestador", 8, 8, largura, n);
  prestador->SetListSource(Fonte(form, "DS_TbCadEmpresas", empresas));
  prestador->SetKeyField("CODEMPRESA");
  prestador->SetListField("RAZAOSOCIAL");
  tomador = Caixa<TDBLookupComboBox>(form, corpo, "DBLookupComboBox2", "Tomador", 16 + largura, 8, largura, n);
  tomador->SetListSource(Fonte(form, "DS_QyCadClientes", clientes));
  tomador->SetKeyField("CODCLIENTE");
  tomador->SetListField("NOME");
}

// Reopening makes companies and clients entered since the last opening appear. The client query is
// shared, so its text is set again each time and not taken as it was left.
void AbreCadastros(db::Connection& conexao, db::Table* empresas, db::Query* clientes) {
  empresas->Close();
  empresas->Open();
  clientes->Close();
  clientes->SQL.Clear();
  clientes->SQL.Add("SELECT CodCliente, Nome, CPF_CNPJ FROM CadClientes ORDER BY Nome");
  clientes->Open();
}

// Reloads the list and returns to the row with this ID, since reopening loses the position. An
// `id` of 0 means no row is wanted and leaves the list where Open puts it.
void ReabreNoId(db::Query* lista, int id) {
  lista->Close();
  lista->Open();
  if (id) lista->Locate("ID", id);
}

// Takes over the form's OnClose, replacing a handler set before. The pointers are copied into a
// vector because the array behind an initializer_list does not outlive the call; the datasets
// themselves must still exist when the form closes.
void FechaAoSair(TForm* form, std::initializer_list<db::SqlDataset*> dados) {
  form->OnClose = [d = std::vector<db::SqlDataset*>(dados)](TObject*, TCloseAction&) {
    for (db::SqlDataset* x : d) x->Close();
  };
}

// Without dgEditing and with dgRowSelect the grid is a pure list: whole rows are selected, and the
// selection stays visible when focus moves away.
TDBGrid* CriaGradeLista(TForm* form, TWinControl* corpo, int top, int altura, const char* fonte, db::Dataset* d) {
  auto* g = new TDBGrid(form, "DBGrid1", corpo);
  g->SetBounds(8, top, 940, altura);
  g->SetDataSource(Fonte(form, fonte, d));
  g->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  return g;
}

// The component name is fixed as BitBtn1, so this fits one such button per form; the caller sets
// OnClick.
TBitBtn* CriaBotao(TForm* form, TWinControl* corpo, const std::string& caption, int left, int top) {
  auto* b = new TBitBtn(form, "BitBtn1", corpo);
  b->SetBounds(left, top, 90, 28);
  b->SetCaption(caption);
  return b;
}

// Only builds the button; confirming and deleting are left to the caller's OnClick.
TSpeedButton* CriaExcluir(TForm* form, TWinControl* corpo, int top) {
  auto* b = new TSpeedButton(form, "SpeedButton1", corpo);
  b->SetBounds(8, top, 100, 28);
  b->SetCaption("Excluir");
  return b;
}

}  // namespace quinvo::editions::obrelta
