#pragma once
// "Lançamento de Horas": one entry per employee and day, measured against
// the employee's schedule, with its justification dialogs and the fare it
// debits; and its small dialogs.
#include <functional>
#include <optional>
#include <string>

#include "employees/hours.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"

namespace quinvo::employees {

class TCadFuncionarios1Form1;

// A dialog that offers options and refuses to close until one is chosen
// ("É necessário selecionar uma justificativa!").
class TDialogoOpcoes : public ui::TForm {
 public:
  // `fechar`: the title bar has its close box.
  TDialogoOpcoes(TComponent* owner, std::string_view name, const std::string& titulo,
                 const std::vector<std::string>& opcoes, bool fechar = true);
  std::vector<ui::TRadioButton*> Opcoes;
  ui::TPanel* PanelClose = nullptr;
  ui::TButton* BitBtn1;
  int Escolha() const;  // -1 for none
};

class TCadFuncionariosJustificativaAtrasoForm1 : public TDialogoOpcoes {
 public:
  explicit TCadFuncionariosJustificativaAtrasoForm1(TComponent* owner);
};
class TCadFuncionariosJustificativaForm1 : public TDialogoOpcoes {
 public:
  explicit TCadFuncionariosJustificativaForm1(TComponent* owner);
};

class TCadFuncionariosLancTarifasForm1 : public ui::TForm {
 public:
  TCadFuncionariosLancTarifasForm1(TComponent* owner, const std::vector<std::pair<std::string, double>>& tarifas);
  ui::TComboBox* DBLookupComboBox1;
  ui::TButton* BitBtn1;
  std::optional<double> Tarifa() const;

 private:
  std::vector<std::pair<std::string, double>> tarifas_;
};

class TCadFuncionariosLanHorasForm1 : public ui::TForm {
 public:
  TCadFuncionariosLanHorasForm1(TComponent* owner, TCadFuncionarios1Form1* registro);
  ui::TPanel* PanelBlue;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2, *MaskEdit3, *MaskEdit4, *MaskEdit5;
  ui::TLabel *Label10, *Label11;
  ui::TMemo* Memo1;
  ui::TCheckBox* CheckBox1;
  ui::TEdit* Edit1;
  ui::TButton* BitBtn1;
  ui::TDBGrid* DBGrid1;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2;
  db::Query* ZQyCadFuncionariosLancHoras;

  void ClassificaDia();
  void CalculaDia();
  void Lancar();
  void Limpa();
  void Reabre();

 private:
  TCadFuncionarios1Form1* registro_;
  TipoDia tipo_ = TipoDia::Nenhum;
  CalculoDia calculo_;
};

}  // namespace quinvo::employees
