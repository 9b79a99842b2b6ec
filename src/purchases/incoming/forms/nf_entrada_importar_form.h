#pragma once
// "Importar XML - Fornecedores": lists every XML file of a folder as a tree
// of its documents and imports them all.
#include <string>
#include <vector>

#include "platform/base/strings.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/vcl.h"
#include "purchases/incoming/data/folder_import.h"

namespace quinvo::purchases {

class TNFEntradaMenuImportarForm1;

class TNFEntradaImportarForm1 : public ui::TForm {
 public:
  explicit TNFEntradaImportarForm1(TComponent* owner);
  ~TNFEntradaImportarForm1() override;
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TTreeView* TreeView1;
  ui::TCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
  ui::TButton *SpeedButton1, *SpeedButton2;  // "Localizar XML", "Importar XML"

  // The import menu whose document kind the form reads (none: neither).
  TNFEntradaMenuImportarForm1* Menu = nullptr;
  // The file list and the folder of the file chosen last.
  TStrings Arquivos;
  std::string PastaArquivosXML;
  // The bank-account choice, alive while the form is shown.
  ui::TForm* ContaCorrente = nullptr;

  bool ModoNFe() const;
  bool ModoCTe() const;
  void Localizar();
  void Importar();
  // The tree as lines (two blanks a level).
  std::string TextoArvore() const;

 private:
  void AoMostrar();
  void AoFechar();
  OpcoesPasta Opcoes() const;
  bool ocupado_ = false;
};

}  // namespace quinvo::purchases
