#pragma once
// The menus and small dialogs of the register's function keys: the export
// menu, the search menu with its invoice search, and the month dialog.
#include <optional>
#include <string>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::purchases {

// "Menu Exportar": CSV, accountant archive, or the free ledger.
class TNFEntradaMenuExportarForm1 : public ui::TForm {
 public:
  explicit TNFEntradaMenuExportarForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
  ui::TCheckBox* CheckBox1;  // "Enviar todos os lançamentos"
  ui::TButton* SpeedButton1;
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  // The click of RadioButton1 and RadioButton2: the box hidden and unticked.
  void RadioButton1Click(TObject* Sender);
  // The user's choice of RadioButton3 shows the box.
  void RadioButton3Click(TObject* Sender);
  // "OK": closes the menu.
  void SpeedButton1Click(TObject* Sender);
};

// "Menu Localizar": a partner for a new entry, or an invoice already entered.
class TMenuLocalizarNFEntradasForm1 : public ui::TForm {
 public:
  explicit TMenuLocalizarNFEntradasForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TButton* SpeedButton1;
  bool Cliente = false;  // the register's partner choice is "Cliente"
};

// "Localizar Nota Fiscal de Entrada": an invoice by number, issuer or value;
// "OK" moves the working month to the invoice's and leaves it chosen.
class TLocalizarNFEntradasForm1 : public ui::TForm {
 public:
  explicit TLocalizarNFEntradasForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit* Edit1;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3;  // number, issuer, value
  ui::TDBGrid* DBGrid1;
  ui::TButton* SpeedButton1;
  db::Query* ZQuery1;
  db::DataSource* DataSource1;

  struct Escolha {
    int CodFornecedor = 0, NumeroNF = 0;
    std::string Fornecedor;
    db::Value DataVencto;  // with the name and number, where the register's cursor goes
    bool so_fornecedor = false;  // found by issuer: the register lists that supplier
  };
  std::optional<Escolha> Escolhida;

  void Busca();
  void OK();
};

// "Alterar a Data" ("Trocar Mês"): the working month and year.
class TAlterarDataForm1 : public ui::TForm {
 public:
  explicit TAlterarDataForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2;  // "Mês desejado", "Ano desejado"
  ui::TButton* SpeedButton1;
  void OK();
};

}  // namespace quinvo::purchases
