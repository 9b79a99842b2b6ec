#pragma once
// The product edit form: one product of the open group corrected, or a new
// product entered into it. Its boxes are not bound to the database: the crud
// unit (products/data/cad_produtos_manut_crud.h) copies a product in and out.
// The sale item dialogs read its controls by name.
#include <memory>

#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"
#include "products/forms/cad_produtos_detalhes.h"

namespace quinvo::products {

class TCadProdutosManutForm1 : public ProductDetailTabs {
 public:
  explicit TCadProdutosManutForm1(TComponent* owner);
  ~TCadProdutosManutForm1() override;

  ui::TPanel *PanelBlue, *PanelClose, *Panel3, *PanelStatusBar, *Panel6, *Panel7, *Panel8;
  ui::TSpeedButton *SpeedButton4, *SpeedButton5, *SpeedButton1, *SpeedButton11;
  ui::TBitBtn* BitBtn1;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TPageControl* PageControl1;
  ui::TTabSheet *TabSheet1, *TabSheet2, *TabSheet5, *TabSheet6, *TabSheet8;
  ui::TLabel* Label5;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12,
      *Edit13, *Edit14, *Edit15, *Edit16, *Edit17, *Edit18, *Edit19, *Edit20, *Edit21, *Edit22, *Edit23, *Edit24,
      *Edit25, *Edit31, *Edit32;
  ui::TComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6, *ComboBox7;
  ui::TGroupBox *GroupBox2, *GroupBox3, *GroupBox4, *GroupBox5, *GroupBox6, *GroupBox7, *GroupBox12;
  ui::TRadioButton *RadioButton3, *RadioButton4, *RadioButton5, *RadioButton6;
  ui::TCheckBox *CheckBox2, *CheckBox3;
  ui::TBevel* Bevel4;
  ui::TRadioGroup* RadioGroup1;
  ui::TTimer* Timer1;
  // "  Detalhes da Peça" (only for a company with the piece details) and the
  // boxes of "Produto Certificado Quelvix".
  ui::TPanel* Panel11;
  // "   Conversão": hidden; holds "Exige Conversão".
  ui::TPanel* Panel14;
  ui::TEdit *Edit34, *Edit35, *Edit36, *Edit37, *Edit38, *Edit39, *Edit40, *Edit44;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  // "Tabela de Conversão" (shown while "Exige Conversão" is checked; the
  // storing keeps none of it).
  ui::TEdit *Edit41, *Edit42, *Edit43;
  ui::TComboBox* ComboBox8;

  // Empties every box as showing and the new-product mode do; `modos` also
  // unchecks the two mode buttons.
  void LimpaFormulario(bool modos);
  // The modality boxes and "Valores p/ Vendas c/ ST" from ComboBox2 and the
  // company's CRT.
  void AplicaModalidades();
  // "Preço de Compra" from the gross value and its three rates.
  void CalculaPrecoCompra() override;
  // "Preço Atacado" / "Preço Varejo" from their markups.
  void CalculaPrecoAtacado();
  void CalculaPrecoVarejo();
  // The markup back from a typed price (setting CalcularMarkup).
  void CalculaMarkup(ui::TEdit* preco, ui::TEdit* markup);
  // "R$ ICMS Red. Ant." inside or outside the state.
  void CalculaICMSRetido(bool dentro);

 private:
  // The steps of the constructor.
  class Caixas;
  void CriaBotoes();
  void CriaTopo();
  void CriaPaginas();
  void CriaDadosProduto(Caixas& c);
  void CriaValores(Caixas& c);
  void CriaRodapeDados(Caixas& c);
  void CriaCertificado(Caixas& c);
  void CriaConversao(Caixas& c);
  void LigaEventos();
  void LigaEventosFormulario();
  void ModoCorrecao();
  void ModoNovo();
  void Gravar();
  int altura_ = 0;
  int altura_status_ = 0;
};
inline TCadProdutosManutForm1* CadProdutosManutForm1 = nullptr;

}  // namespace quinvo::products
