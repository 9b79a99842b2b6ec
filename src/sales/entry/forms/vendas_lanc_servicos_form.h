#pragma once
// "Lança Serviços": page 1 of an NFS-e sale: the services described, the
// activity (main or secondary CNAE with its service code), the ISS rate,
// the note total, the ISS and the competence month and year.
#include <functional>
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::sales::entry {

class TVendasLancServicosForm1 : public ui::TForm {
 public:
  explicit TVendasLancServicosForm1(TComponent* owner);
  ui::TMemo* Memo1;
  ui::TComboBox* ComboBox1;  // "CNAE": kind | CNAE | service code
  ui::TEdit* Edit1;          // "Alíquota (%)"
  ui::TEdit* Edit2;          // "Valor Total da Nota (R$)"
  ui::TEdit* Edit3;          // "Valor Total de ISS (R$)"
  ui::TComboBox* ComboBox2;  // "Competência/Mês"
  ui::TEdit* Edit4;          // "Competência/Ano"

  // The movement of the sale ("NFSe" or "NFSe Nacional") and the wizard's
  // status line, set by the wizard.
  std::string Movimento = "NFSe";
  std::function<void(const std::string& numero_rotulo)> OnTitulo;

  // A secondary CNAE chosen brings its rate.
  void ComboBox1Click(TObject* sender);
  // The rate or the total typed: the ISS and the sale's totals.
  void Edit1Change(TObject* sender);
  void Edit2Change(TObject* sender);
  // Leaving the total: the PIS and COFINS of the service.
  void Edit2Exit(TObject* sender);
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);

 private:
  void Calcula(bool pela_aliquota);
};
inline TVendasLancServicosForm1* VendasLancServicosForm1 = nullptr;

}  // namespace quinvo::sales::entry
