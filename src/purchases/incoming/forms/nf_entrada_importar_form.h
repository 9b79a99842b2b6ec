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

// The folder of the XML file chosen last in the listing (no closing
// separator); it keeps its value until the next search.
inline std::string PastaArquivosXML;

class TNFEntradaImportarForm1 : public ui::TForm {
 public:
  explicit TNFEntradaImportarForm1(TComponent* owner);
  ~TNFEntradaImportarForm1() override;
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TTreeView* TreeView1;
  ui::TCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
  ui::TButton *SpeedButton1, *SpeedButton2;  // "Localizar XML", "Importar XML"

  // The program's list of the listed files' plain names (the main form's
  // hidden list): emptied when the form is shown.
  TStrings& Arquivos;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender);
  // Ticked, "Enviar para o Conta Corrente" shows the bank-account choice.
  void CheckBox1Click(TObject* Sender);
  // "Localizar XML": every XML file of the chosen file's folder listed.
  void SpeedButton1Click(TObject* Sender);
  // "Importar XML": every listed file imported.
  void SpeedButton2Click(TObject* Sender);

  // The document kind the import menu chose.
  bool ModoNFe() const;
  bool ModoCTe() const;
  // The tree as lines (two blanks a level).
  std::string TextoArvore() const;

 private:
  OpcoesPasta Opcoes() const;
  bool ocupado_ = false;
};
inline TNFEntradaImportarForm1* NFEntradaImportarForm1 = nullptr;

}  // namespace quinvo::purchases
