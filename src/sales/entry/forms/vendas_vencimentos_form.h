#pragma once
// "Vencimentos": the installments page of the sales wizard (page 3 of an
// NF, page 2 of an NFS-e or a receipt): the installment grid built from
// the count, the days to the first due date, the interval and a down
// payment; the billing type, the emission and departure dates and the
// current-account choice.
#include "platform/db/datasource.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"
#include "sales/common/sale_screen.h"

namespace quinvo::sales::entry {

class TVendasVencimentosForm1 : public ui::TForm {
 public:
  explicit TVendasVencimentosForm1(TComponent* owner);
  // Resets the page and, for a stored launch taken up again, shows its
  // invoices and billing type (the stored invoices of a pending NF-e with
  // the next NF number).
  void CarregaVencimentos();
  // "Calcular": the installment grid.
  void BitBtn1Click(TObject* sender);
  // Clears the grid and the four boxes above it.
  void SpeedButton1Click(TObject* sender);
  // Clears the billing type; with a second installment the cash types
  // cannot be chosen.
  void SpeedButton2Click(TObject* sender);
  // "Limpar" of the current-account group: no kind, no bank.
  void SpeedButton3Click(TObject* sender);
  // "Lançamento Livre" names no bank.
  void RadioButton8Click(TObject* sender);
  // "Entrada em R$" takes digits and the decimal separator only.
  void Edit2KeyPress(TObject* sender, wchar_t& key);
  // The date mask of the "Vencimento" cells.
  void StringGrid1AGetEditMask(TObject* sender, int acol, int arow, std::string& value);
  // What is typed in the grid is upper-cased.
  void StringGrid1AKeyPress(TObject* sender, wchar_t& key);
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  // What the page holds, for the posting.
  vendas::PaginaVencimentos Ler() const;

  ui::TPageControl* PageControl1;
  ui::TTabSheet* TabSheet1;  // "Calcular Vencimentos"
  ui::TTabSheet* TabSheet2;  // "Informações de Pagamento"
  ui::TComboBox* ComboBox1;  // "1° Vencimento"
  ui::TComboBox* ComboBox2;  // "Intervalo de Dias"
  ui::TEdit* Edit1;          // "Qtde. Parcelas"
  ui::TEdit* Edit2;          // "Entrada em R$"
  ui::TBitBtn* BitBtn1;
  ui::TStringGrid* StringGrid1A;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5, *RadioButton6;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  ui::TRadioButton *RadioButton7, *RadioButton8;
  // The bank of a current-account entry "Lançamento por Banco" (CadBancos:
  // key NumBanco, text Banco).
  db::DataSource* DataSource1;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TMemo* RichEdit1;  // payment agreed in the quote or order (read-only)

  // The amount to invoice when the page is not a receipt's (the sale's
  // value to invoice) and the receipt total of a receipt launch; the wizard
  // sets them before "Calcular".
  bool Recibo = false;
  std::string TotalRecibo;

 private:
  void Titulos(int linhas);
};
inline TVendasVencimentosForm1* VendasVencimentosForm1 = nullptr;

}  // namespace quinvo::sales::entry
