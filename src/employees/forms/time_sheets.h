#pragma once
// The time sheets of the hours entry: the sheet of one employee with its
// day lines and the period's totals, or one line of totals per employee of
// the company; both banded and previewed.
#include <string>
#include <vector>

#include "employees/hours.h"
#include "platform/db/connection.h"
#include "platform/report/document.h"
#include "platform/ui/vcl.h"

namespace quinvo::employees {

struct LinhaFolha {
  std::string dia, entrada, saida, saida_almoco, retorno_almoco, atrasos, extras;
};

struct FolhaFuncionario {
  std::string nome, de, ate;  // the period as typed
  std::vector<LinhaFolha> linhas;
  TotalHoras trabalhadas, extras, atrasos;
  double valor_extra = 0;
};

// The entries of the employee in the period (both days included), summed;
// the overtime value is the overtime total read as "h,mm" times the
// employee's overtime rate (zero without a rate).
FolhaFuncionario MontaFolha(db::Connection& conn, int cod, int empresa, const Date& de, const Date& ate);

struct LinhaTodos {
  std::string cod, nome;
  TotalHoras atrasos, extras, trabalhadas;
};
struct FolhaEmpresa {
  std::string de, ate, ultimo;
  std::vector<LinhaTodos> linhas;  // every employee, also those without entries
  TotalHoras atrasos, extras, trabalhadas;
};
FolhaEmpresa MontaFolhaEmpresa(db::Connection& conn, int empresa, const Date& de, const Date& ate);

// "Relatório de Lançamento de Horas" and "Relatório de Funcionário por Empresa".
struct TRelatLancHorasForm1 {
  static report::Document Documento(const FolhaFuncionario& f, const std::string& texto_empresa);
};
struct TRelatLancFuncForm1 {
  static report::Document Documento(const FolhaEmpresa& f);
};

// "Menu Impressão": one employee or all of them.
class TMenuImpressaoLancHorasForm1 : public ui::TForm {
 public:
  explicit TMenuImpressaoLancHorasForm1(TComponent* owner);
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TButton* BitBtn1;
};

// The whole printing of the hours entry's "Imprimir": the option menu, the
// period dialog and the preview. The one-employee sheet stages nothing; the
// all-employees report stages its rows in the work table RelatFunc when the
// work database is open. True when a report was previewed.
bool ImprimeLancamentos(ui::TForm& owner, db::Connection& conn, int cod, int empresa);

// Empties the work table RelatFunc (nothing when the work database is not
// open): after the all-employees report and when the hours entry closes.
void EsvaziaRelatFunc();

}  // namespace quinvo::employees
