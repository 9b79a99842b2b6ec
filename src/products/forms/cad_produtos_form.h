#pragma once
// The front of the product registry: the product menu, which embeds one
// form at a time, and the product list, which shows the products of one group
// at a time and opens the edit form on its current row.
#include <string>

#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::products {

class TCadProdutosForm1 : public ui::TForm {
 public:
  explicit TCadProdutosForm1(TComponent* owner);
  ~TCadProdutosForm1() override;

  ui::TPanel *PanelBlue, *PanelClose, *PanelMinimize, *PanelSpace, *PanelStatusBar;
  ui::TEdit *Edit1, *Edit2;
  ui::TComboBox* ComboBox1;
  ui::TDataSource* DataSource1;
  ui::TDBGrid* DBGrid1;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6, *SpeedButton7, *SpeedButton8, *SpeedButton9,
      *SpeedButton10, *SpeedButton11;

  // Opens the group cursor, shows the first group in code order.
  void CarregarLista();
  // Reopens the list on Edit1 in ComboBox1's order.
  void PreencheLista();
  // Columns 5 and 8 unbound for a logged user who is no administrator.
  void AplicaColunasPreco();
  void AjustarCasasDecimais();
  void AvancarGrupo();
  void VoltarGrupo();
  void EditarProduto();
  // The height kept when the edit form took the list's place.
  void DevolveAltura();
  // "Novo Grupo": the group dialog, and the group stored and shown when
  // confirmed.
  void NovoGrupo();
  // "Excluir Produto", "Excluir Grupo" (with the mailed code when the
  // setting asks for it) and "Transferência" of the marked rows.
  void ExcluirProduto();
  void ExcluirGrupo();
  void Transferir();
  // F6: the export menu and the file chosen.
  void Exportar();
  // "Localizar": a group or a product, by the search menu's choice.
  void Localizar();
  // "Manutenção" > "Ajustes": the bulk changes.
  void Ajustes();
  ui::TMainMenu* MainMenu1;
  ui::TMenuItem *Manutencao1, *Ajustes1, *Customizacao1;

 private:
  void MostraGrupo();
  void SaiCodigoGrupo();
};
inline TCadProdutosForm1* CadProdutosForm1 = nullptr;

class TMenuCadProdutosForm1 : public ui::TForm {
 public:
  explicit TMenuCadProdutosForm1(TComponent* owner);
  ~TMenuCadProdutosForm1() override;

  ui::TPanel *PanelBlue, *PanelClose, *PanelMinimize, *PanelMenu, *Panel2;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3;

  // Frees the embedded form.
  void FechaForm();
  // Puts `form` into Panel2 and sizes the menu around it.
  void Embute(ui::TForm* form);
  // Shows `form` in Panel2 (the menu sized around it) without making it the
  // menu's own form: the product edit form over the list.
  void MostraNoPainel(ui::TForm* form);
  // After the product edit form closed: the close panel back, the menu sized
  // around the list again and the list centred in Panel2.
  void DevolveLista(ui::TForm* lista);
  void AjustaForm();
  // With a user logged in, disables each button whose module the user's
  // rights (PermissoesMod) lack.
  void AplicaDireitos();

 private:
  void Ativa(ui::TSpeedButton* botao);
  ui::TForm* embutido_ = nullptr;
};
inline TMenuCadProdutosForm1* MenuCadProdutosForm1 = nullptr;

}  // namespace quinvo::products
