#pragma once
// The EFD-Contribuições screens: the "SPED PIS/COFINS" menu with its pages
// (the company's settings, the accountant and the press).
#include <string>
#include <vector>

#include "platform/ui/vcl.h"
#include "sped/books/efd_contribuicoes.h"
#include "sped/contribuicoes/sped_pis_cofins.h"
#include "sped/books/forms/sped_fiscal_forms.h"

namespace quinvo::sped::books {

class TGerarSpedPISCOFINSMenuForm1 : public TFormSped {
 public:
  explicit TGerarSpedPISCOFINSMenuForm1(TComponent* owner);
  ~TGerarSpedPISCOFINSMenuForm1() override;
  ui::TPanel* PanelMenu;
  ui::TPanel* Panel2;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
  void FechaFormulariosMenu();
  ui::TForm* Pagina() const { return pagina_.Pagina(); }

 private:
  PaginaMenu pagina_;
};
inline TGerarSpedPISCOFINSMenuForm1* GerarSpedPISCOFINSMenuForm1 = nullptr;

class TGerarSpedPISCOFINSForm1 : public TFormSped {
 public:
  explicit TGerarSpedPISCOFINSForm1(TComponent* owner);
  ~TGerarSpedPISCOFINSForm1() override;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  // 1 version, 2 kind of file, 3 situation (A), 4 direction (A, C),
  // 5 situation (C), 6 apuration (C), 7 direction (1), 8 situation (1),
  // 9 and 10 the PIS and COFINS CST of the fiscal printers.
  ui::TComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6, *ComboBox7, *ComboBox8,
      *ComboBox9, *ComboBox10;
  ui::TCheckBox* CheckBox1;
  ui::TProgressBar* ProgressBar1;
  ui::TSpeedButton* SpeedButton1;
  contribuicoes::TFiscSPEDPisCofins FiscSPEDPisCofins1;
  void FormShow();
  void SpeedButton1Click();
  // One run for the code in BlocoAtual over its stage's selection; leaves
  // ArquivoGerado set.
  void GerarArquivo();
  // The files of the last click, in the order written.
  const std::vector<std::string>& ArquivosGerados() const { return gerados_; }

 private:
  void Envia(const std::string& arquivo);
  // What the click hands to its runs.
  struct Corrida {
    const DadosContrib* dados = nullptr;
    const std::vector<VendaContrib>* selecao = nullptr;
    const OpcoesContrib* opcoes = nullptr;
  } corrida_;
  bool andamento_ = false;
  std::vector<std::string> gerados_;
};
inline TGerarSpedPISCOFINSForm1* GerarSpedPISCOFINSForm1 = nullptr;
// The run the click starts ("0", "A", "C", "ECF", "M", "1") and the file name
// (without its folder) of the last run.
inline std::string BlocoAtual, ArquivoGerado;

class TCadEmpresasSpedPISCOFINSForm1 : public TFormSped {
 public:
  explicit TCadEmpresasSpedPISCOFINSForm1(TComponent* owner);
  // 1 "Bloco 0", 2 "Bloco A", 4 "Bloco C", 5 "Bloco D", 6 "Bloco F",
  // 7 "Bloco M", 8 "Bloco 1", 9 "Equipamento ECF", 3 "Gerar EFD PIS e COFINS".
  ui::TCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7, *CheckBox8,
      *CheckBox9;
  // The nine indicators, in the columns' order.
  std::vector<ui::TComboBox*> Indicadores;
  ui::TLabel* LabelDica;
  ui::TSpeedButton* SpeedButton1;
  void FormShow();
  void SpeedButton1Click();
  void CheckBox4Click();
  void CheckBox9Click();

 private:
  std::string blocos_;  // the stored block list
  bool carregando_ = false;
};
inline TCadEmpresasSpedPISCOFINSForm1* CadEmpresasSpedPISCOFINSForm1 = nullptr;

class TCadEmpresasSpedPISCOFINS_ECFForm1 : public TFormSped {
 public:
  explicit TCadEmpresasSpedPISCOFINS_ECFForm1(TComponent* owner);
  ui::TEdit *Edit1, *Edit2, *Edit3;
  ui::TSpeedButton* SpeedButton1;
  void FormShow();
  void SpeedButton1Click();
};
inline TCadEmpresasSpedPISCOFINS_ECFForm1* CadEmpresasSpedPISCOFINS_ECFForm1 = nullptr;

// The folder of the EFD-Contribuições files: the root's Sped/PISCOFINS.
std::string PastaSpedPISCOFINS();
// The nine indicators' items, in the columns' order.
const std::vector<std::vector<std::string>>& ItensIndicadoresContrib();

}  // namespace quinvo::sped::books
