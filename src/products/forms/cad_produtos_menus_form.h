#pragma once
// The small option menus of the product list (export, search, bulk change)
// and the two bulk-change screens. The menus only record a choice; the
// list carries it out.
#include <string>
#include <vector>

#include "platform/ui/vcl.h"

namespace quinvo::products {

// A titled group of options and "OK"; "X" closes without a choice.
class TMenuOpcoesProdutos : public ui::TForm {
 public:
  TMenuOpcoesProdutos(TComponent* owner, const char* nome, const char* legenda, const char* titulo,
                      const char* grupo, const std::vector<const char*>& opcoes);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox* GroupBox1;
  std::vector<ui::TRadioButton*> Opcoes;
  ui::TBitBtn* BitBtn1;
  // The option checked (0-based), or -1.
  int Escolha() const;
};

// F6: "Arquivo TXT para Importar Produtos", "Arquivo Excel para Reajuste",
// "Arquivo TXT para Balanço (Contimatic)".
class TCadProdutosMenuExpArqForm1 : public TMenuOpcoesProdutos {
 public:
  explicit TCadProdutosMenuExpArqForm1(TComponent* owner);
};

// "Localizar": a group, a product of the active group, a product anywhere.
class TCadProdutosMenuLocForm1 : public TMenuOpcoesProdutos {
 public:
  explicit TCadProdutosMenuLocForm1(TComponent* owner);
};

// "Ajustes": the stock flag on or off (optionally for one group) or one of
// the two bulk-change screens; "OK" sets the program's RetornoDialogo to 1.
class TCadProdutosMenuAjusteForm1 : public TMenuOpcoesProdutos {
 public:
  explicit TCadProdutosMenuAjusteForm1(TComponent* owner);
  ui::TCheckBox* CheckBox1;
};

// New unit and/or CST/CSOSN for every product of the list.
class TCadProdutosAjusteForm1 : public ui::TForm {
 public:
  explicit TCadProdutosAjusteForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TLabel* Label2;
  ui::TEdit *Edit1, *Edit2;
  ui::TBitBtn* BitBtn1;
};

// New tax situation, NCM and/or sales ICMS rate for every product of the
// list that has a fiscal row.
class TCadProdutosAjusteCST_ICMSForm1 : public ui::TForm {
 public:
  explicit TCadProdutosAjusteCST_ICMSForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2, *Edit3;
  ui::TBitBtn* BitBtn1;
};

// The stock-control flag of every product (or of group `grupo` when it is
// given) set to `alvo` ("S" or "N") where it held the other value or none.
void MarcaBaixaEstoque(const std::string& alvo, const std::string* grupo);

}  // namespace quinvo::products
