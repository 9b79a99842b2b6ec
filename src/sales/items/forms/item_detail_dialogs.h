#pragma once
// The small dialogs of the item details: the taxable unit, the Simples
// Nacional activity code, the fiscal-benefit code, the CEST, the referenced
// document of a returned item and the purchase order and additional text.
#include <string>

#include "platform/base/decimal_number.h"

#include "platform/db/connection.h"
#include "sales/common/work_item.h"
#include "sales/items/forms/item_dialog.h"
#include "sales/taxes/prompter.h"

namespace quinvo::sales {

class TVendasUnidTribForm1 : public TDialogoVenda {
 public:
  explicit TVendasUnidTribForm1(TComponent* owner);
  ~TVendasUnidTribForm1() override;
  ui::TLabel *Label1, *Label2, *Label3;
  ui::TEdit* Edit1;  // taxable unit
  ui::TEdit* Edit2;  // taxable quantity
  ui::TEdit* Edit3;  // taxable unit value
  // The item the dialog works on: its commercial quantity, price and total.
  double Quantidade = 0, ValorUnitItem = 0, ValorTotalItem = 0;
  // Set when the unit box was left holding "KG"; kept between uses.
  static inline bool UnidadeKG = false;
};
inline TVendasUnidTribForm1* VendasUnidTribForm1 = nullptr;

class TVendasItensCodigoAtividadeSNForm1 : public TDialogoVenda {
 public:
  explicit TVendasItensCodigoAtividadeSNForm1(TComponent* owner);
  ~TVendasItensCodigoAtividadeSNForm1() override;
  ui::TLabel* Label1;
  ui::TComboBox* ComboBox1;
  ui::TBitBtn* BitBtn_OK;
};
inline TVendasItensCodigoAtividadeSNForm1* VendasItensCodigoAtividadeSNForm1 = nullptr;
inline constexpr const char* kInformeAtividadeSN = "Informe o Código Ativação SN.";
const std::vector<std::string>& ListaAtividadesSN();

class TVendascBenefForm1 : public TDialogoVenda {
 public:
  explicit TVendascBenefForm1(TComponent* owner);
  ~TVendascBenefForm1() override;
  ui::TLabel *Label1, *Label2;
  ui::TEdit* Edit1;  // cBenef
  ui::TEdit* Edit2;  // the tax situation code left out of the repeat
};
inline TVendascBenefForm1* VendascBenefForm1 = nullptr;

class TVendasSelecCESTForm1 : public TDialogoVenda {
 public:
  explicit TVendasSelecCESTForm1(TComponent* owner);
  ~TVendasSelecCESTForm1() override;
  ui::TLabel* Label1;
  ui::TComboBox* DBLookupComboBox1;  // the CEST codes of the item's NCM
};
inline TVendasSelecCESTForm1* VendasSelecCESTForm1 = nullptr;

class TVendasDFeReferenciadoForm1 : public TDialogoVenda {
 public:
  explicit TVendasDFeReferenciadoForm1(TComponent* owner);
  ~TVendasDFeReferenciadoForm1() override;
  ui::TLabel *Label1, *Label2;
  ui::TEdit *Edit1, *Edit2;
};
inline TVendasDFeReferenciadoForm1* VendasDFeReferenciadoForm1 = nullptr;

class TVendasInfAdProdForm1 : public TDialogoVenda {
 public:
  explicit TVendasInfAdProdForm1(TComponent* owner);
  ~TVendasInfAdProdForm1() override;
  ui::TLabel *Label1, *Label2, *Label3;
  ui::TEdit *Edit1, *Edit2, *Edit3;
};
inline TVendasInfAdProdForm1* VendasInfAdProdForm1 = nullptr;

class TVendasDivItemForm1 : public TDialogoVenda {
 public:
  explicit TVendasDivItemForm1(TComponent* owner);
  ~TVendasDivItemForm1() override;
  ui::TLabel *Label1, *Label2;
  ui::TEdit* Edit1;  // current quantity (read-only)
  ui::TEdit* Edit2;  // quantity to split off
  double QuantidadeAtual = 0;  // shown in Edit1 when the dialog opens
};
inline TVendasDivItemForm1* VendasDivItemForm1 = nullptr;

class TVendasImpExpForm1 : public TDialogoVenda {
 public:
  explicit TVendasImpExpForm1(TComponent* owner);
  ~TVendasImpExpForm1() override;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit10;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  ui::TComboBox *ComboBox1, *ComboBox2, *ComboBox3;
  ui::TEdit *Edit11, *Edit12, *Edit13, *Edit14, *Edit15;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2;
  // The rates last typed with the two buttons; emptied at each show.
  static inline std::string TextoAliquotaPISImp, TextoAliquotaCOFINSImp;
  // The current row, read when opened with the origin "VLP".
  static inline std::function<vendas::ItemVendaTMP()> ItemAtual;
  // The questions of the rate buttons (default: the program's boxes).
  static inline Prompter* Perguntas = nullptr;
};
inline TVendasImpExpForm1* VendasImpExpForm1 = nullptr;
const std::vector<std::string>& ListaViasTransporte();
const std::vector<std::string>& ListaFormasImportacao();

// "Cálculo de Metros": the price of one piece from its length and the price
// per metre; "OK" writes it into the price box of the items page.
class TVendasCalcularMetrosForm1 : public TDialogoVenda {
 public:
  explicit TVendasCalcularMetrosForm1(TComponent* owner);
  ~TVendasCalcularMetrosForm1() override;
  ui::TLabel *Label1, *Label2, *Label3;
  ui::TEdit* Edit1;  // metres
  ui::TEdit* Edit2;  // price per metre
  // The price box of the entry group shown (set by the opener).
  ui::TEdit* CaixaPreco = nullptr;
  const DecimalNumber& Resultado() const { return resultado_; }

 private:
  void Calcula();
  DecimalNumber resultado_;
};
inline TVendasCalcularMetrosForm1* VendasCalcularMetrosForm1 = nullptr;

// "Ind. de Escala Relevante": whether the goods were produced on a relevant
// scale and, when not, their manufacturer among the suppliers or clients.
struct FabricanteMercadoria {
  int codigo = 0;
  std::string Nome;
  std::string documento;  // CNPJ (CPF for a supplier whose Tipo is not "J"; CPF_CNPJ of a client)
  std::string CNPJ, CPF;  // as registered (suppliers)
};
class TVendasIndEscRelevanteForm1 : public TDialogoVenda {
 public:
  // `banco` holds the suppliers and clients (may be null: no lists).
  TVendasIndEscRelevanteForm1(TComponent* owner, db::Connection* banco);
  ~TVendasIndEscRelevanteForm1() override;
  ui::TLabel *Label1, *Label2;
  ui::TComboBox* ComboBox1;  // the indicator
  ui::TRadioButton *RadioButton1, *RadioButton2;  // suppliers, clients
  ui::TComboBox* DBLookupComboBox1;  // the manufacturer
  ui::TCheckBox* CheckBox2;
  ui::TCheckBox* CheckBox11;  // "Selecionar um Cliente": hidden, no role
  // Switches the manufacturer list (the choice is emptied).
  void Modo(bool fornecedores);
  const FabricanteMercadoria* Escolhido() const;
  // Selects the manufacturer of a stored CNPJFab: a supplier by its CNPJ or
  // CPF written with the mask, else a client by its CNPJ.
  void Preseleciona(const std::string& cnpj_fab);

 private:
  void Habilita();
  db::Connection* banco_;
  std::vector<FabricanteMercadoria> lista_;
};
inline TVendasIndEscRelevanteForm1* VendasIndEscRelevanteForm1 = nullptr;

}  // namespace quinvo::sales
