#pragma once
// "Tabela de NCM, CEST, IPI e IVA (Tabela TIPI)": the NCM codes with their
// IPI rate, and for the NCM under the cursor its CEST codes, IVA rates per
// state and tax-reform settings (IBS/CBS situation and presumed credit).
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

class TCadNCMForm1 : public ui::TForm {
 public:
  // `conn` holds the NCM tables (the main connection by default).
  explicit TCadNCMForm1(TComponent* owner, db::Connection* conn = nullptr);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* PanelMinimize;
  ui::TEdit* Edit1;          // "Localizar NCM"
  ui::TEdit* Edit2;          // NCM
  ui::TEdit* Edit3;          // IPI rate
  ui::TEdit* Edit4;          // CEST
  ui::TComboBox* ComboBox1;  // "Ind. Esc. Relevante"
  ui::TButton* BtnGravar;
  ui::TStringGrid* DBGrid1;  // the NCMs
  ui::TPageControl* PageControl1;
  ui::TTabSheet* TabCEST;
  ui::TTabSheet* TabIBSCBS;
  ui::TStringGrid* DBGrid2;  // CEST rows
  ui::TStringGrid* DBGrid3;  // IVA rows
  ui::TComboBox* ComboCSTIBSCBS;
  ui::TComboBox* ComboClassTrib;
  ui::TEdit* EditIBSUF;
  ui::TEdit* EditIBSMun;
  ui::TEdit* EditCBS;
  ui::TButton* BtnGravarCST;
  ui::TButton* BtnExcluirCST;
  ui::TComboBox* ComboCredPres;
  ui::TEdit* EditCredIBS;
  ui::TEdit* EditCredCBS;
  ui::TButton* BtnGravarCred;
  ui::TButton* BtnExcluirCred;
  ui::TLabel* LabelAviso;
  ui::TTimer* Timer1;
  ui::TButton* BtnExcluir;
  ui::TPanel* PanelStatusBar;

  // The NCM under the cursor ("" for none) and its IDPK.
  std::string NCMAtual() const;
  int IDPKAtual() const;
  // Moves the cursor to row `index` of the NCM list, as a click does.
  void VaiPara(int index);

 private:
  struct Opcao {
    int id = 0;
    std::string codigo, texto, aliq_ibs{}, aliq_cbs{};
  };
  void RelistaNCM();
  // Reloads the list and makes the NCM with this IDPK the current one.
  void MostraNCM(int idpk);
  void MudouNCM();
  void MudouAba();
  void CarregaClassificacoes();
  void Gravar();
  void Excluir();
  void GravarCST();
  void ExcluirCST();
  void GravarCred();
  void ExcluirCred();
  void EscolheCredito();
  static void Preenche(ui::TComboBox* combo, const std::vector<Opcao>& opcoes);
  static const Opcao* Escolhida(const ui::TComboBox* combo, const std::vector<Opcao>& opcoes);
  static void Seleciona(ui::TComboBox* combo, const std::vector<Opcao>& opcoes, int id);

  db::Connection* conn_;
  std::vector<std::pair<int, std::string>> ncms_;  // IDPK, NCM in the grid's order
  int atual_ = -1;
  std::vector<Opcao> csts_, classes_, creditos_;
  bool azul_ = true;
};
inline TCadNCMForm1* CadNCMForm1 = nullptr;

}  // namespace quinvo::registries
