#pragma once
// The full IBS/CBS/IS dialog of an item: every tax-reform group of the item
// (selective tax, state and municipal IBS, CBS with the regular taxation,
// presumed credits, government purchase, credit transfer, the ZFM presumed
// credit) in seven steps walked with "AVANÇAR" and "VOLTAR"; OK, enabled at
// the last step, writes the groups into the work tables.
#include <string>
#include <initializer_list>
#include <vector>

#include "platform/db/connection.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/maskedit.h"
#include "sales/common/work_item.h"
#include "sales/items/data/tax_reform_groups.h"
#include "sales/items/data/tax_reform_lists.h"
#include "sales/items/forms/item_dialog.h"
#include "sales/taxes/tax_reform.h"

namespace quinvo::sales {

class TVendasCSTIBSCBSISForm1 : public TDialogoVenda {
 public:
  // `work` holds the item's groups, `banco` the reference lists (null: empty lists).
  TVendasCSTIBSCBSISForm1(TComponent* owner, const vendas::ItemVendaTMP& item, db::Connection& work,
                          db::Connection* banco, Relogio hoje = [] { return Date::Today(); });
  ~TVendasCSTIBSCBSISForm1() override;

  // The step shown: 0 the IS, 1 IBS, 2 CBS, 3 presumed credit, 4 government
  // purchase, 5 credit transfer, 6 ZFM.
  int Etapa() const;
  void FormCreate();
  void NavegarEtapa(int passos);
  // The window fitted to the step shown, then centred.
  void DimensionarPagina();
  void AjustarForm();
  void SpeedButton_AvancarClick();
  void SpeedButton_VoltarClick();
  void DBLookupComboBox_CTSIBSCBSClick();
  void DBLookupComboBox_CSTcClassTribClick();
  void DBLookupComboBox_CSTcClassTribCredPresClick();
  void Edit23Change();
  void SpeedButton_CalcIBSUFClick();
  void SpeedButton_CalcIBSMunClick();
  void SpeedButton_CalcCBSClick();
  void SpeedButton_CalcTribRegClick();
  // The clear buttons.
  void SpeedButton_LimparCSTISClick();
  void SpeedButton_LimparISClick();
  void SpeedButton_LimparCSTIBSCBSClick();
  void SpeedButton_LimparIBSUFClick();
  void SpeedButton_LimparIBSMunClick();
  void SpeedButton_LimparGrupoCBSClick();
  void SpeedButton_LimparGrupoTribRegClick();
  void SpeedButton_LimparCredPresClick();
  void SpeedButton_LimparCredPresIBSClick();
  void SpeedButton_LimparCredPresCBSClick();
  void SpeedButton1Click();
  void SpeedButton_LimparTransfCreditoClick();
  void SpeedButton_LimparIBSZFMClick();
  void BitBtn_OKClick();
  void FormShow();
  void FormClose();
  // The key filter of the value boxes.
  void Edit1KeyPress(TObject* sender, wchar_t& key);
  void FormMouseWheelDown(bool& handled);
  void FormMouseWheelUp(bool& handled);

  ui::TPageControl *PageControl1, *PageControl2;
  ui::TTabSheet *TabSheet_IS, *TabSheet_IBSCBS;
  ui::TTabSheet *TabSheet_IBS, *TabSheet_CBS, *TabSheet_CredPresum, *TabSheet_CompraGov, *TabSheet_TransfCredito,
      *TabSheet_CredPresZFM;
  ui::TComboBox *DBLookupComboBox_CSTIS, *DBLookupComboBox_CSTcClassTribIS;
  ui::TComboBox *DBLookupComboBox_CTSIBSCBS, *DBLookupComboBox_CSTcClassTrib, *DBLookupComboBox_CSTcClassTribCredPres;
  ui::TEdit* Edit_vlBCIBSCBS;
  // Edit[1] .. Edit[51]; Edit[0] and Edit[7] unused.
  std::vector<ui::TEdit*> Edit;
  ui::TMaskEdit* MaskEdit1;
  ui::TComboBox* ComboBox3;
  ui::TSpeedButton *SpeedButton_Voltar, *SpeedButton_Avancar;
  ui::TBitBtn* BitBtn_OK;
  ui::TSpeedButton *SpeedButton_CalcIBSUF, *SpeedButton_CalcIBSMun, *SpeedButton_CalcCBS, *SpeedButton_CalcTribReg;
  ui::TSpeedButton *SpeedButton_LimparCSTIS, *SpeedButton_LimparIS, *SpeedButton_LimparCSTIBSCBS,
      *SpeedButton_LimparIBSUF, *SpeedButton_LimparIBSMun, *SpeedButton_LimparGrupoCBS, *SpeedButton_LimparGrupoTribReg,
      *SpeedButton_LimparCredPres, *SpeedButton_LimparCredPresIBS, *SpeedButton_LimparCredPresCBS, *SpeedButton1,
      *SpeedButton_LimparTransfCredito, *SpeedButton_LimparIBSZFM;

 private:
  // The constructor's parts: the steps' controls, then their handlers.
  void CriaEtapaIS();
  void CriaCabecalhoIBSCBS();
  void CriaEtapasIBSCBS();
  void CriaEtapasCreditos();
  void CriaEtapaZFM();
  void CriaNavegacao();
  void LigaEscolhas();
  void LigaCalculos();
  void LigaLimpezas();
  // The clear button of one group, from the table of groups.
  void LimpaGrupo(ui::TSpeedButton* TVendasCSTIBSCBSISForm1::*botao);
  void ApagaGrupos(std::initializer_list<const char*> tabelas);
  void LigaConfirmacao();
  bool RodaLista(int passo);
  void Carrega();
  void CarregaClassificacoes();
  bool CodigosEscolhidos() const;
  void Calcula(int primeiro, int resultado, int diferimento, int reducao, bool cbs,
               TValoresTributoRT (*f)(const DecimalNumber&, const DecimalNumber&, const DecimalNumber&,
                                      const DecimalNumber&, const DecimalNumber&));
  void Grava();
  void Limpa(const char* pergunta, const char* tabela, std::vector<const char*> colunas, int de, int ate,
             bool apaga_linha);
  ChaveItemRT Chave() const;
  std::string Mascara(double v) const;

  vendas::ItemVendaTMP item_;
  db::Connection& work_;
  db::Connection* banco_;
  Relogio hoje_;
  int casas_ = 2;
  std::vector<OpcaoCSTIBSCBS> ZQuery_CTSIBSCBS;
  std::vector<OpcaoClassTrib> ZQuery_CSTcClassTrib;
  std::vector<OpcaoCredPres> ZQuery_CSTCredPres;
};
inline TVendasCSTIBSCBSISForm1* VendasCSTIBSCBSISForm1 = nullptr;

// The texts of the ZFM presumed-credit classification, codes 0 to 4.
const std::vector<std::string>& ListaTipoCredPresZFM();

inline constexpr const char* kCodigosTribRegCalculo =
    "É necessário preencher:\r\rCST IBS/CBS Regular\r\rCST cClassTrib IBS/CBS Regular";

// "Editar/Incluir CST IBS/CBS/IS" on the current item: the items
// recalculated, the dialog over the item found again by its keys.
void EditarIncluirCSTIBSCBSIS(db::Dataset* itens, db::Connection& work, db::Connection* banco,
                              Relogio hoje = [] { return Date::Today(); });

}  // namespace quinvo::sales
