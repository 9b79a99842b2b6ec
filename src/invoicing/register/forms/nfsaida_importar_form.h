#pragma once
// "Importar XML": the issued NF-e or CT-e files of a folder, shown as
// document outlines, then imported as sales with the chosen options.
#include <filesystem>
#include <functional>
#include <optional>

#include "invoicing/register/data/issued_import.h"
#include "invoicing/register/import/outline_node.h"
#include "platform/base/strings.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::registro {

class TNFSaidaContaCorrenteForm1;

class TNFSaidaImportarForm1 : public ui::TForm {
 public:
  explicit TNFSaidaImportarForm1(TComponent* owner);
  ~TNFSaidaImportarForm1() override;

  ui::TPanel *PanelBlue, *PanelClose;
  ui::TTreeView* TreeView1;
  ui::TLabel* Label1;
  ui::TGroupBox *GroupBox1, *GroupBox2;
  ui::TRadioButton *RadioButton1, *RadioButton2;  // NF-e, CT-e
  ui::TCheckBox *CheckBox1, *CheckBox2;           // current account, product file
  ui::TSpeedButton *SpeedButton1, *SpeedButton2;  // "Localizar XML", "Importar XML"
  ui::TOpenDialog* OpenDialog1;
  TNFSaidaContaCorrenteForm1* ContaCorrente = nullptr;

  // Ticked, "Enviar para o Conta Corrente" asks where the entries go.
  void CheckBox1Click();
  // "Localizar XML": the folder of a chosen file listed and outlined.
  void SpeedButton1Click();
  // "Importar XML": the listed files imported; the dialog closes on success.
  void SpeedButton2Click();
  // The outlines of the listed files (as the tree shows them).
  std::vector<NoArvore> Arvore() const { return arvore_; }
  // The result of the last import.
  const std::optional<ResultadoImportacaoXML>& Resultado() const { return resultado_; }
  // The folder the listed names are in.
  const std::filesystem::path& Pasta() const { return pasta_; }

  // Where the product file goes (Windows spelling of the desk).
  static inline std::string ArquivoProdutos = "C:\\Quinvo\\TXT\\CadProdutos_CSV.csv";

 private:
  void Limpa();
  // Frees the current-account choice and closes its bank table.
  void FechaContaCorrente();
  void MostraArvore();
  OpcoesImportacaoXML Opcoes() const;

  std::filesystem::path pasta_;
  std::vector<NoArvore> arvore_;
  std::optional<ResultadoImportacaoXML> resultado_;
};

// The current-account choice of the showing import dialog (none otherwise).
inline TNFSaidaContaCorrenteForm1* NFSaidaContaCorrenteForm1 = nullptr;

}  // namespace quinvo::invoicing::registro
