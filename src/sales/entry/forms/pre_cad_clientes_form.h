#pragma once
// "Pré-Cadastro de Clientes": a new client registered from the client page
// without leaving the sale (identity, address, phones), the address by the
// CEP and the name and address by the SEFAZ taxpayer query; "Gravar" stores
// it unless its CPF/CNPJ exists, completes its status, registration date and
// seller link and hands its code back to the client page.
#include <functional>
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::sales::entry {

class TPreCadClientesForm1 : public ui::TForm {
 public:
  explicit TPreCadClientesForm1(TComponent* owner);
  void SpeedButton1Click(TObject* sender);  // "Consultar CEP"
  void SpeedButton2Click(TObject* sender);  // "Consultar CNPJ"
  void SpeedButton3Click(TObject* sender);  // "Gravar"
  void Edit3Exit(TObject* sender);

  // The client stored or found by "Gravar" (0 until then).
  int CodClienteGravado = 0;
  // Where the code goes: the client page's search box (set by the opener).
  std::function<void(const std::string& codigo)> OnClienteGravado;

  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12,
      *Edit13, *Edit14, *Edit15, *Edit16, *Edit17, *Edit18;
  ui::TComboBox* ComboBox1;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
};
inline TPreCadClientesForm1* PreCadClientesForm1 = nullptr;

}  // namespace quinvo::sales::entry
