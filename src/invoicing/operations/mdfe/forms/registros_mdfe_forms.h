#pragma once
// The MDF-e registries shown inside the MDF-e menu: drivers, trailers and
// tractor vehicles (entry boxes, "Gravar", the whole table in a grid that
// can be edited in place, "Excluir") and the company's last MDF-e number.
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::operations {

class TCadCondutorMDFeForm1 : public ui::TForm {
 public:
  explicit TCadCondutorMDFeForm1(TComponent* owner);
  ui::TEdit* Edit1;          // Nome Condutor
  ui::TMaskEdit* MaskEdit1;  // CPF
  ui::TButton* BitBtn1;      // Gravar
  ui::TSpeedButton* SpeedButton1;  // Excluir
  ui::TDBGrid* DBGrid1;
  void BitBtn1Click();
  void SpeedButton1Click();

 private:
  db::DataSource* fonte_;
};
inline TCadCondutorMDFeForm1* CadCondutorMDFeForm1 = nullptr;

// Trailers and vehicles share their layout: plate, state, registry number,
// tare and capacities.
class RegistroVeiculosMDFe : public ui::TForm {
 public:
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  ui::TButton* BitBtn1;            // Gravar
  ui::TSpeedButton* SpeedButton1;  // Excluir
  ui::TDBGrid* DBGrid1;
  void BitBtn1Click();
  void SpeedButton1Click();

 protected:
  struct Textos {
    const char* nome;
    const char* legenda;
    const char* rotulo_placa;
    const char* sem_placa;
    const char* repetida;
  };
  RegistroVeiculosMDFe(TComponent* owner, db::Table* tabela, const Textos& t);
  db::Table* tabela_;
  db::DataSource* fonte_;
  Textos textos_;
};

class TCadReboquesMDFeForm1 : public RegistroVeiculosMDFe {
 public:
  explicit TCadReboquesMDFeForm1(TComponent* owner);
};
inline TCadReboquesMDFeForm1* CadReboquesMDFeForm1 = nullptr;

class TCadVeiculosMDFeForm1 : public RegistroVeiculosMDFe {
 public:
  explicit TCadVeiculosMDFeForm1(TComponent* owner);
};
inline TCadVeiculosMDFeForm1* CadVeiculosMDFeForm1 = nullptr;

class TNumeroMDFeForm1 : public ui::TForm {
 public:
  explicit TNumeroMDFeForm1(TComponent* owner);
  ui::TLabel* Label1;  // NÚMERO ATUAL
  ui::TEdit* Edit1;    // NÚMERO DESEJADO
  ui::TSpeedButton* SpeedButton1;  // OK
  void FormShow();
  void SpeedButton1Click();
};
inline TNumeroMDFeForm1* NumeroMDFeForm1 = nullptr;

}  // namespace quinvo::invoicing::operations
