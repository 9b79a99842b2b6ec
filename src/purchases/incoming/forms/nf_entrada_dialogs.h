#pragma once
// The small dialogs of the incoming-invoice screen: the supplier lookup and
// the import menu.
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "purchases/incoming/data/nfe_entry_store.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::purchases {

// "Localizar Fornecedores": leaves the chosen supplier as the current row of
// MD's ZQuery1 (closed or empty: none).
class TNFEntradaLocFornecForm1 : public ui::TForm {
 public:
  explicit TNFEntradaLocFornecForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit* Edit1;
  ui::TDBGrid* DBGrid1;
  ui::TButton* SpeedButton1;
  db::DataSource* DataSource1;
  // The search of the typed text.
  void Busca();
};

// "Menu Importar": one XML or several, NF-e or CT-e.
class TNFEntradaMenuImportarForm1 : public ui::TForm {
 public:
  explicit TNFEntradaMenuImportarForm1(TComponent* owner);
  ~TNFEntradaMenuImportarForm1() override;
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox *GroupBox1, *GroupBox2;
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
  ui::TCheckBox* CheckBox1;
  ui::TButton* SpeedButton1;
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  // "OK": closes the menu (the caller reads its choices).
  void SpeedButton1Click(TObject* Sender);
};
// The menu of the import run: the import form reads its choices while it
// is open.
inline TNFEntradaMenuImportarForm1* NFEntradaMenuImportarForm1 = nullptr;

// What "Calcular" of the billing dialog starts from: the number every
// installment number begins with, the date the first due date counts from
// and the total. They keep their last values while the program runs; the
// import of an NF-e without duplicates sets them.
inline std::string NumeroDocFaturamento;
inline Date DataBaseFaturamento;
inline double ValorTotalFaturamento = 0;

// "NF Entradas Faturamento": how an incoming invoice is paid. Writes
// nothing; the caller reads the choice after it closes. Its account list
// shows the caller's selection of the chart of accounts (MD's ZQuery4).
class TNFEntradaFaturamentoForm1 : public ui::TForm {
 public:
  explicit TNFEntradaFaturamentoForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelCalculo;
  ui::TComboBox *ComboBox1, *ComboBox2;  // first due (days), interval
  ui::TEdit *Edit1, *Edit2;              // count, down payment
  ui::TButton *BitBtn2, *SpeedButton1;   // "Calcular", clear
  ui::TStringGrid* StringGrid1;
  ui::TRadioButton *RadioButtonDuplicata, *RadioButtonBoleto, *RadioButtonVista, *RadioButtonDeposito;
  ui::TRadioButton *RadioButtonBanco, *RadioButtonLivre;
  ui::TCheckBox* CheckBox1;  // "Faturar como Crédito"
  ui::TDBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox2;  // bank, chart of accounts
  ui::TButton *BitBtn3, *BitBtn4, *BitBtn5, *BitBtnVoltar, *BitBtnOK;
  db::Query* QyBancos;
  db::DataSource *DataSourceBancos, *DataSourcePlano;

  int FaturamentoConfirmado = 0;

  // The short form: the installments come from the invoice itself.
  void FormaCurta(bool curta);
  void Calcular();
  void LimpaCalculo();
  // What the dialog holds, as the NF-e entry takes it.
  void Escolha(OpcoesEntradaXML& o) const;
};

// "Menu Relatórios": the complete report or one supplier's.
class TMenuRelatNFEntradasForm1 : public ui::TForm {
 public:
  explicit TMenuRelatNFEntradasForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2;  // "Relatório Completo", "Relatório por Fornecedor"
  ui::TButton* SpeedButton1;
};

// "Notas Fiscais de Entrada - Correções": the header of one invoice.
class TNFEntradaCorrecaoForm1 : public ui::TForm {
 public:
  explicit TNFEntradaCorrecaoForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;  // supplier, NF, CFOP, ICMS, IPI, due value, NF value
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;                              // entry date, due date
  ui::TButton* BitBtn1;                                              // "Corrigir"
  int Sequencial = 0;  // the invoice the dialog corrects
  bool Corrigido = false;
  // The register whose current row the dialog shows and corrects.
  db::Dataset* Registro = nullptr;
  // Fills the fields from the register's current row (on showing).
  void Preenche(db::Dataset& registro);
  void Corrigir();
};

// "Itens da NF de Entrada": the items of one invoice.
class TNFEntradaItensForm1 : public ui::TForm {
 public:
  explicit TNFEntradaItensForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  ui::TButton *BitBtn1, *BitBtn2;  // "Lançar", "Excluir"
  ui::TDBGrid* DBGrid1;
  db::Query* ZQuery1;
  db::DataSource* DataSource1;
  int Sequencial = 0, NumeroNF = 0;
  void Lancar();
  void Excluir();
  void Lista();
};

}  // namespace quinvo::purchases
