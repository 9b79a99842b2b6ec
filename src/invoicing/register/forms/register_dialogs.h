#pragma once
// The register's small option dialogs: they only record an answer (options
// cleared on show, "OK" closes); the caller reads it after they closed.
#include <string>
#include <vector>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::registro {

// A dialog of exclusive options in the group "SELECIONE UMA OPÇÃO".
class TOpcoesRegistroForm : public ui::TForm {
 public:
  TOpcoesRegistroForm(TComponent* owner, std::string_view nome, const std::string& caption, const std::string& titulo,
                      const std::vector<std::string>& opcoes);
  ui::TPanel *PanelBlue, *PanelClose, *Corpo;
  ui::TGroupBox* GroupBox1;
  std::vector<ui::TRadioButton*> Opcoes;
  ui::TBitBtn* BitBtn1;
  // 1 for the first option, 0 for none.
  int Escolha() const;
  // As the user clicking option n (1 first).
  void Escolhe(int n);
};

// F4: "Relatório de NF", "Relatório do Total PIS/COFINS por CFOP",
// "Relatório do Total de Grupos por CFOP"; "Imp. Apenas Vendas" only with
// the first.
class TNFSaidaMenuRelatForm1 : public TOpcoesRegistroForm {
 public:
  explicit TNFSaidaMenuRelatForm1(TComponent* owner);
  ui::TCheckBox* CheckBox1;
};

// F6: the five exports.
class TNFSaidaExportarForm1 : public TOpcoesRegistroForm {
 public:
  explicit TNFSaidaExportarForm1(TComponent* owner);
};

// F5: "Excluir NF", "Gerar OS e Excluir".
class TNFSaidaMenuOpForm1 : public TOpcoesRegistroForm {
 public:
  explicit TNFSaidaMenuOpForm1(TComponent* owner);
};

// F4, third report: a product group of CadGrupos and a CFOP.
class TNFSaidaSelecGruposCFOPForm1 : public ui::TForm {
 public:
  explicit TNFSaidaSelecGruposCFOPForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TEdit* Edit1;
  db::DataSource* DataSource1;
  ui::TBitBtn* BitBtn1;
};

// Where imported installments go in the current account: by bank (a row
// of CADBANCOS) or free. It cannot be closed by bank without a bank. The
// importing form owns it: created when that form shows, freed (and the bank
// table closed) when it closes.
class TNFSaidaContaCorrenteForm1 : public ui::TForm {
 public:
  explicit TNFSaidaContaCorrenteForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2;  // "Lançamento por Banco", "Lançamento Livre"
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TSpeedButton* SpeedButton1;  // resets the dialog
  ui::TBitBtn* BitBtn1;
  db::DataSource* DsBancos;
  // The bank table of the registry data module (CADBANCOS): bound and
  // opened on show and on reset; its current row is the chosen bank.
  static db::Table* Bancos();
  void Reinicia();
};

}  // namespace quinvo::invoicing::registro
