#pragma once
// The small dialogs of the per-item fiscal commands: PIS/COFINS CST, IPI
// CST and classification, ICMS base modalities, ICMS relief reason, relieved
// ICMS ST, FCP deferral, IVA and ISSQN details. They are filled and read by
// their openers; the rules of what they accept live in item_codes.h.
#include <string>

#include "sales/items/forms/item_dialog.h"
#include "sales/items/item_codes.h"

namespace quinvo::sales {

// Fills a list box with the entries of a coded list.
void PreencheLista(ui::TComboBox* combo, const ListaCodigos& lista);
// Selects the entry whose code is the stored `codigo` read as a whole
// number; nothing when it is empty, unreadable or not in the list.
void SelecionaCodigo(ui::TComboBox* combo, const ListaCodigos& lista, std::string_view codigo);

class TVendasCSTPISCOFINSForm1 : public TDialogoVenda {
 public:
  explicit TVendasCSTPISCOFINSForm1(TComponent* owner);
  ~TVendasCSTPISCOFINSForm1() override;
  ui::TLabel* Label1;
  ui::TComboBox* ComboBox1;
  ui::TLabel* Label2;
  ui::TEdit* Edit1;  // PIS rate of code 02
  ui::TLabel* Label3;
  ui::TEdit* Edit2;  // COFINS rate of code 02
  // The narrow layout with the rate fields (code 02) or the wide one.
  void MostraAliquotas(bool mostrar);
  // The packed text of the answer (nullopt: it would not fit its column).
  std::optional<std::string> Empacotado() const;
};
inline TVendasCSTPISCOFINSForm1* VendasCSTPISCOFINSForm1 = nullptr;

class TVendasCSTIPIForm1 : public TDialogoVenda {
 public:
  explicit TVendasCSTIPIForm1(TComponent* owner);
  ~TVendasCSTIPIForm1() override;
  ui::TLabel* Label1;
  ui::TComboBox* ComboBox1;  // CST, filled by the opener
  ui::TLabel* Label2;
  ui::TComboBox* ComboBox2;  // classification code
};
inline TVendasCSTIPIForm1* VendasCSTIPIForm1 = nullptr;

class TVendasModBCForm1 : public TDialogoVenda {
 public:
  explicit TVendasModBCForm1(TComponent* owner);
  ~TVendasModBCForm1() override;
  ui::TLabel* Label1;
  ui::TComboBox* ComboBox1;  // modBC
  ui::TLabel* Label2;
  ui::TComboBox* ComboBox2;  // modBCST
  void AbreListas(const ListasModBC& listas);
};
inline TVendasModBCForm1* VendasModBCForm1 = nullptr;

class TVendasMotDesICMSForm1 : public TDialogoVenda {
 public:
  explicit TVendasMotDesICMSForm1(TComponent* owner);
  ~TVendasMotDesICMSForm1() override;
  ui::TLabel* Label1;
  ui::TComboBox* ComboBox1;
};
inline TVendasMotDesICMSForm1* VendasMotDesICMSForm1 = nullptr;
inline constexpr const char* kSelecioneOpcao = "É necessário selecionar uma opção!";

class TVendasMotDesonICMSSTForm1 : public TDialogoVenda {
 public:
  explicit TVendasMotDesonICMSSTForm1(TComponent* owner);
  ~TVendasMotDesonICMSSTForm1() override;
  ui::TLabel* Label1;
  ui::TEdit* Edit1;  // relieved amount
  ui::TLabel* Label2;
  ui::TComboBox* ComboBox1;
};
inline TVendasMotDesonICMSSTForm1* VendasMotDesonICMSSTForm1 = nullptr;

class TVendasDiferimentoFCPICMSForm1 : public TDialogoVenda {
 public:
  explicit TVendasDiferimentoFCPICMSForm1(TComponent* owner);
  ~TVendasDiferimentoFCPICMSForm1() override;
  ui::TLabel *Label1, *Label2, *Label3;
  ui::TEdit *Edit1, *Edit2, *Edit3;  // % deferred, deferred amount, effective amount
};
inline TVendasDiferimentoFCPICMSForm1* VendasDiferimentoFCPICMSForm1 = nullptr;

class TVendasAplicarIVAForm1 : public TDialogoVenda {
 public:
  explicit TVendasAplicarIVAForm1(TComponent* owner);
  ~TVendasAplicarIVAForm1() override;
  ui::TGroupBox* GroupBox1;
  ui::TLabel* Label1;
  ui::TEdit* Edit1;
};
inline TVendasAplicarIVAForm1* VendasAplicarIVAForm1 = nullptr;
inline constexpr const char* kIVAInvalido = "Alíquota de IVA inválida!";

class TVendasISSQNForm1 : public TDialogoVenda {
 public:
  explicit TVendasISSQNForm1(TComponent* owner);
  ~TVendasISSQNForm1() override;
  ui::TLabel *Label1, *Label2, *Label3;
  ui::TComboBox* ComboBox1;  // service list item
  ui::TComboBox* ComboBox2;  // municipal taxation code
  ui::TComboBox* ComboBox3;  // exigibility
};
inline TVendasISSQNForm1* VendasISSQNForm1 = nullptr;

}  // namespace quinvo::sales
