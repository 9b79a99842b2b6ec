#pragma once
// The two small dialogs of the invoice preparation: the freight rate prompt
// "Alíquotas" (ICMS and IPI rates of the freight, asked by the tax
// calculation) and the CFOP picker "Selecionar CFOP" (the CFOP whose nature
// of operation the NF-e takes when its items carry different CFOPs).
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "sales/items/forms/item_dialog.h"

namespace quinvo::sales {

class TAliquotaForm1 : public TDialogoVenda {
 public:
  explicit TAliquotaForm1(TComponent* owner);
  ~TAliquotaForm1() override;
  ui::TLabel* Label1;
  ui::TEdit* Edit1;  // ICMS rate
  ui::TLabel* Label2;
  ui::TEdit* Edit2;  // IPI rate
  // The selected client's AliquotaICMS, put into Edit1 when shown.
  std::string AliquotaICMSCliente;
};
inline TAliquotaForm1* AliquotaForm1 = nullptr;

inline constexpr const char* kAliquotasFreteVazias =
    "Para Uso e Consumo e Importação é necessário preencher a alíquota de ICMS!";

class TVendasSelecionarCFOPForm1 : public TDialogoVenda {
 public:
  explicit TVendasSelecionarCFOPForm1(TComponent* owner);
  ~TVendasSelecionarCFOPForm1() override;
  ui::TLabel* Label1;
  ui::TComboBox* ComboBox1;
  ui::TSpeedButton* SpeedButton1;
};
inline TVendasSelecionarCFOPForm1* VendasSelecionarCFOPForm1 = nullptr;

inline constexpr const char* kSelecioneCFOP = "É necessário selecionar uma CFOP!";

// Every CFOP of the item rows of VendasItensTMP, in table order, each once.
std::vector<std::string> CFOPsDeVendasItensTMP(db::Connection& work);

}  // namespace quinvo::sales
