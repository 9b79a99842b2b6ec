#pragma once
// The calculation page "Calcular NFe" of an NF-e sale: the calculation
// options, the tax substitution rows, the freight, insurance and expenses
// typed, and the totals of the invoice that the posting and the NF-e issue
// read from its boxes. "Cálcular" runs the invoice tax calculation.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"
#include "sales/common/work_item.h"
#include "sales/taxes/invoice_calculation.h"
#include "sales/taxes/prompter.h"

namespace quinvo::sales {

// What the page reads of the selected client (the client page's row).
struct ClienteCalculoNFe {
  std::string UF_NF;
  std::string ObrigatorioCalcularST;
  std::string IndInscEstadual;
  std::string DesonerarICMS;
  std::string AliquotaICMS;
};

class TVendasCalcularNFeForm1 : public ui::TForm {
 public:
  explicit TVendasCalcularNFeForm1(TComponent* owner);
  ~TVendasCalcularNFeForm1() override;

  ui::TPanel *Panel1, *Panel2, *Panel3;
  ui::TGroupBox *GroupBox1, *GroupBox3, *GroupBox4, *GroupBox5;
  ui::TSpeedButton* SpeedButton1;  // clears the page
  ui::TRadioButton *RadioButton1, *RadioButton4, *RadioButton5, *RadioButton6;
  ui::TPageControl* PageControl1;
  ui::TTabSheet *TabSheet1, *TabSheet2;
  ui::TRadioButton *RadioButton7, *RadioButton8, *RadioButton2, *RadioButton3;
  ui::TLabel* Label1;
  ui::TDBGrid* DBGrid1;
  ui::TDataSource* DataSource1;
  ui::TRadioButton *RadioButton9, *RadioButton10, *RadioButton11, *RadioButton12;
  ui::TCheckBox *CheckBox1, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7, *CheckBox8, *CheckBox9, *CheckBox10,
      *CheckBox11, *CheckBox12, *CheckBox13, *CheckBox14, *CheckBox15, *CheckBox16, *CheckBoxImportacaoExpressa;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12,
      *Edit13, *Edit14, *Edit15, *Edit16, *Edit17, *Edit18, *Edit19;
  ui::TSpeedButton* SpeedButton3;  // "Cálcular"
  ui::TLabel* Label20;
  // Under the options: the destination state whose internal rate the ICMS
  // table lacks, after a calculation whose NF-e carries the DIFAL.
  ui::TLabel* LabelAvisoDifal;
  ui::TTimer* Timer1;

  void FormCreate();
  void FormShow();
  // The key filter of every value box.
  void Edit1KeyPress(TObject* sender, wchar_t& key);
  void RadioButton1Click(ui::TRadioButton* clicado);
  void RadioButton5Click();
  void SpeedButton1Click();
  void SpeedButton3Click();
  void Timer1Timer();
  // CheckBox7Click also serves CheckBox11 and CheckBox14.
  void CheckBox7Click();
  void CheckBox8Click();
  void CheckBox10Click();

  // True after a complete calculation, until an option, CheckBox10 or the
  // clear button asks for another. The wizard's "AVANÇAR" (its SpeedButton4,
  // found on the wizard that owns the page) follows it.
  bool Calculado() const { return calculado_; }

  // The questions of the calculation (default: the program's boxes).
  static inline std::function<Prompter&()> Perguntas;

  // The working values of the last run kept between the option clicks;
  // the ICMS rate typed in it ("0": none), which the details page quotes.
  DecimalNumber FretePorItem;
  std::string TextoAliquotaICMS = "0";

 private:
  void Avancar(bool on);
  void Recalcula();
  void PreencheCaixas(bool frete_zerado);
  void BotoesDifal(const std::string& uf);
  void AvisoDifal(const std::vector<vendas::ItemVendaTMP>& linhas, const ClienteCalculoNFe& cliente);
  ClienteCalculoNFe Cliente() const;
  bool calculado_ = false;
};
inline TVendasCalcularNFeForm1* VendasCalcularNFeForm1 = nullptr;

inline constexpr const char* kSelecioneDestinoST = "É necessário selecionar a destinação da cobrança de ST!";
inline constexpr const char* kCalcularSTCliente = "É necessário calcular a ST para este cliente";

}  // namespace quinvo::sales
