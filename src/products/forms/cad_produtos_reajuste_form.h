#pragma once
// "Reajuste de Preços": products chosen by code range or from a group's
// list into the local work table ReajusteProdutos, then readjusted with the
// rates typed.
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::products {

class TCadProdutosReajusteForm1 : public ui::TForm {
 public:
  explicit TCadProdutosReajusteForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose, *PanelStatusBar;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11;
  ui::TLabel* Label3;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4;  // Pesquisar, >, <, Selecionar
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TDBGrid *DBGrid1, *DBGrid2;
  ui::TBitBtn* BitBtn1;
  db::Query *ZTbCadGrupos, *ZQuery1, *ZQuery2;
  db::Table* TbReajusteProdutos;

  // Showing and F7: the chosen products and every box emptied.
  void Reinicia();
  // The browsed group's name and its products in the group's grid.
  void MostraGrupo();
};
inline TCadProdutosReajusteForm1* CadProdutosReajusteForm1 = nullptr;

// The screen's routines; they work on CadProdutosReajusteForm1.
namespace CadProdutosReajusteCrud {
// The settings, the groups and the products of the browsed group.
void PrepararReajuste();
// The next (previous) group, or the toast at the end (beginning).
void ProximoGrupo();
void GrupoAnterior();
// Every product of the typed code range not chosen yet.
void SelecionarIntervalo();
// The current product of the group's grid.
void SelecionarProduto();
// The run over the chosen products with the typed rates.
void AplicarReajuste();
void EncerrarReajuste();
}  // namespace CadProdutosReajusteCrud

}  // namespace quinvo::products
