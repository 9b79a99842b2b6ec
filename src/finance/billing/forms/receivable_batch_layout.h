#pragma once
// What the billing forms share: the title bar, the key bar and the body; and
// what the batch forms of slips and of duplicates share besides: the box
// "BASEADO NO NÚMERO DA NF" (the range, the invoice type, the list's choices
// and "Pesquisar"), the work grid, and the fields every row of their work
// tables carries.
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::billing {

struct MolduraCobranca {
  ui::TPanel *PanelBlue, *PanelClose, *PanelBotton, *Corpo;
};

// The title bar (its close panel closes the form), the key bar with `teclas`
// and the body, Panel1, in that order.
MolduraCobranca CriaMolduraCobranca(ui::TForm* form, const std::string& titulo, const std::string& teclas);

// A choice of the search box: its name, where it stands and its caption.
struct OpcaoBusca {
  const char* nome;
  int left, width;
  const char* caption;
};

struct LayoutBusca {
  std::string titulo;  // the title bar's caption
  std::string teclas;  // the key bar's caption
  int largura = 0;     // of the search box
  int left_pesquisar = 0;
  bool maiusculas = false;  // the range boxes in capitals
  std::vector<OpcaoBusca> opcoes;
};

struct CaixaBusca {
  ui::TPanel *PanelBlue, *PanelClose, *PanelBotton, *Corpo;
  ui::TEdit *Edit1, *Edit2;
  ui::TComboBox* ComboBox1;
  std::vector<ui::TRadioButton*> Opcoes;  // in the order of the layout
  ui::TBitBtn* BitBtn1;
};

// A caption above a box of `p`.
ui::TLabel* Rotulo(ui::TForm* form, ui::TWinControl* p, int x, int y, const std::string& texto);

// The title bar (its close panel closes the form), the key bar, the body
// and the search box, in that order.
CaixaBusca CriaCaixaBusca(ui::TForm* form, const LayoutBusca& l);
// The same, the panels, boxes and button of the same names set on `form`;
// the body and the choices are left to it.
template <class Form>
CaixaBusca MontaCaixaBusca(Form* form, const LayoutBusca& l) {
  CaixaBusca c = CriaCaixaBusca(form, l);
  form->PanelBlue = c.PanelBlue;
  form->PanelClose = c.PanelClose;
  form->PanelBotton = c.PanelBotton;
  form->Edit1 = c.Edit1;
  form->Edit2 = c.Edit2;
  form->ComboBox1 = c.ComboBox1;
  form->BitBtn1 = c.BitBtn1;
  return c;
}

struct ColunaGrade {
  const char* campo;
  const char* titulo;
  int largura;
};
// The editable work grid of the body, its data source named "DataSource1";
// typed letters go in capitals.
ui::TDBGrid* CriaGradeTrabalho(ui::TForm* form, ui::TWinControl* corpo, int width, int height,
                               const std::vector<ColunaGrade>& colunas, db::DataSource*& fonte);

// Closes the work table and deletes its rows (`sql` the DELETE); nothing
// without the local database.
void EsvaziaTrabalho(db::Table* t, const char* sql);

// The company as the main window's label shows it (the name, " | ", the
// trade name), which the billing reports print on their first line.
std::string RotuloEmpresa();

inline std::string TextoDoCampo(db::Table& t, const char* n) {
  return std::string(db::TrimRight(t.FieldByName(n)->AsString()));
}
inline int NumeroDoCampo(db::Table& t, const char* n) {
  return t.FieldByName(n)->IsNull() ? 0 : t.FieldByName(n)->AsInteger();
}

// The fields of a receivable both work tables hold, read from the current
// row and written to the row being appended.
template <class Linha>
void LeCamposComuns(db::Table& t, Linha& l) {
  l.CodEmpresa = NumeroDoCampo(t, "CodEmpresa");
  l.NumeroVenda = NumeroDoCampo(t, "NumeroVenda");
  l.NumeroCli = static_cast<int>(t.FieldByName("NumeroCli")->AsFloat());
  l.Nome = TextoDoCampo(t, "Nome");
  l.NumeroNF = NumeroDoCampo(t, "NumeroNF");
  l.NumeroFat = TextoDoCampo(t, "NumeroFat");
  l.VencimentoFat = t.FieldByName("VencimentoFat")->IsNull() ? Date{} : t.FieldByName("VencimentoFat")->AsDate();
  l.ValorFat = t.FieldByName("ValorFat")->AsFloat();
}
template <class Linha>
void GravaCamposComuns(db::Table& t, const Linha& l) {
  t.FieldByName("CodEmpresa")->SetAsInteger(l.CodEmpresa);
  t.FieldByName("NumeroVenda")->SetAsInteger(l.NumeroVenda);
  t.FieldByName("NumeroCli")->SetAsFloat(l.NumeroCli);
  t.FieldByName("Nome")->SetAsString(l.Nome);
  t.FieldByName("NumeroNF")->SetAsInteger(l.NumeroNF);
  t.FieldByName("NumeroFat")->SetAsString(l.NumeroFat);
  if (l.VencimentoFat.Valid()) t.FieldByName("VencimentoFat")->SetAsDate(l.VencimentoFat);
  t.FieldByName("ValorFat")->SetAsFloat(l.ValorFat);
}

}  // namespace quinvo::billing
