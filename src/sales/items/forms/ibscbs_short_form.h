#pragma once
// The short IBS/CBS dialog of an item: the two codes, the base, the rates
// and values of the state IBS, the municipal IBS and the CBS, and the
// Simples Nacional activity code, in the item's row of VendasItensIBSCBS.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "sales/common/work_item.h"
#include "sales/items/data/tax_reform_groups.h"
#include "sales/items/data/tax_reform_lists.h"
#include "sales/items/forms/item_dialog.h"
#include "sales/taxes/tax_reform.h"

namespace quinvo::sales {

class TVendasCSTIBSCBSISResumidoForm1 : public TDialogoVenda {
 public:
  // `work` holds the item's groups, `banco` the reference lists (may be
  // null: the lists are empty).
  TVendasCSTIBSCBSISResumidoForm1(TComponent* owner, const vendas::ItemVendaTMP& item, db::Connection& work,
                                  db::Connection* banco, Relogio hoje = [] { return Date::Today(); });
  ~TVendasCSTIBSCBSISResumidoForm1() override;

  ui::TComboBox* DBLookupComboBox_CTSIBSCBS;
  ui::TComboBox* DBLookupComboBox_CSTcClassTrib;
  ui::TEdit* Edit_vlBCIBSCBS;
  ui::TPanel* Panel_CodigoAtividadeSN;
  ui::TComboBox* ComboBox_cAtivSN;
  ui::TPanel* Panel_IBSCBS;
  ui::TGroupBox *GroupBox2, *GroupBox3, *GroupBox4;
  ui::TEdit *Edit_aliqIBSUF, *Edit_vlIBSUF, *Edit_aliqIBSMun, *Edit_vlIBSMun, *Edit_aliqCBS, *Edit_vlCBS;
  ui::TSpeedButton *SpeedButton_LimparCSTIBSCBS, *SpeedButton_LimparIBSUF, *SpeedButton_LimparIBSMun,
      *SpeedButton_LimparGrupoCBS, *SpeedButton_CalcCBS, *SpeedButton_CalcIBSMun;
  ui::TBitBtn* BitBtn_OK;

  void DBLookupComboBox_CTSIBSCBSClick();
  void DBLookupComboBox_CSTcClassTribClick();
  void Edit_aliqIBSUFExit();
  void Edit_aliqIBSMunExit();
  void Edit_aliqCBSExit();
  void SpeedButton_CalcCBSClick();
  // The calculate-all button: the three values, then OK.
  void SpeedButton_CalcIBSMunClick();
  void SpeedButton_LimparIBSUFClick();
  void SpeedButton_LimparIBSMunClick();
  void SpeedButton_LimparGrupoCBSClick();
  void SpeedButton_LimparCSTIBSCBSClick();
  void BitBtn_OKClick();
  void FormCreate();
  void FormShow();
  void FormClose();
  void FormMouseWheelDown(bool& handled);
  void FormMouseWheelUp(bool& handled);

 private:
  enum class Tributo { kIBSUF, kIBSMun, kCBS };
  bool CodigosEscolhidos(bool avisar);
  void Calcula(Tributo t);
  void CarregaClassificacoes();
  void Limpa(const char* pergunta, std::vector<const char*> colunas, std::vector<ui::TEdit*> caixas);
  std::string Mascara(double v) const;
  ChaveItemRT Chave() const;
  void Grava();

  vendas::ItemVendaTMP item_;
  db::Connection& work_;
  db::Connection* banco_;
  Relogio hoje_;
  int casas_ = 2;
  ui::TBevel* cabecalho_ = nullptr;  // the header bevel framing the codes, the base and the activity code
  ui::TLabel* rotulo_base_ = nullptr;
  bool avisando_ = false;  // the missing-codes message is up (moving the focus leaves a rate box again)
  std::vector<OpcaoCSTIBSCBS> ZQuery_CTSIBSCBS;
  std::vector<OpcaoClassTrib> ZQuery_CSTcClassTrib;
};
inline TVendasCSTIBSCBSISResumidoForm1* VendasCSTIBSCBSISResumidoForm1 = nullptr;

inline constexpr const char* kCodigosIBSCBSOk =
    "É necessário preencher os campos:\r\rCST IBS/CBS\r\rCST cClassTrib IBS/CBS";
inline constexpr const char* kCodigosIBSCBSCalculo = "É necessário preencher:\r\rCST IBS/CBS\r\rCST cClassTrib IBS/CBS";

// The rows of `lista` whose ID is `id` chosen in `combo` (the list the combo shows).
void EscolhePorID(ui::TComboBox* combo, const std::vector<OpcaoCSTIBSCBS>& lista, int id);
void EscolhePorID(ui::TComboBox* combo, const std::vector<OpcaoClassTrib>& lista, int id);
void EscolhePorID(ui::TComboBox* combo, const std::vector<OpcaoCredPres>& lista, int id);

// What an IBS/CBS dialog shows of the item's NCM defaults: the CST and the
// classification chosen (`carrega_classes` loads the classification list
// between the two) and the three rates with two decimals. Nothing when the
// NCM has no default.
struct CaixasPadraoNCM {
  ui::TComboBox* cst;
  const std::vector<OpcaoCSTIBSCBS>& csts;
  ui::TComboBox* classificacao;
  const std::vector<OpcaoClassTrib>& classes;
  ui::TEdit *ibs_uf, *ibs_mun, *cbs;
};
void MostraPadraoIBSCBSNCM(db::Connection& banco, const std::string& ncm, const CaixasPadraoNCM& c,
                           const std::function<void()>& carrega_classes);

// The frame of both IBS/CBS commands: no item refuses; otherwise the items
// recalculated, the current item found again by its keys and shown by
// `mostra`; any failure raised as "Falha no módulo CST IBS/CBS!\r\r" + message.
void AbreDialogoIBSCBS(db::Dataset* itens, const std::function<void(const vendas::ItemVendaTMP&)>& mostra);

// "Editar/Incluir CST IBS/CBS/IS (Resumido)" on the current item.
void EditarIncluirCSTIBSCBSISResumido(db::Dataset* itens, db::Connection& work, db::Connection* banco,
                                      Relogio hoje = [] { return Date::Today(); });

}  // namespace quinvo::sales
