#pragma once
// The ICMS/IPI bookkeeping screens: the "Sped Fiscal" menu with its four
// pages (the company's settings, the accountant, the press and the
// maintenance of the sales' SPED data).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/vcl.h"
#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::books {

// The page shown in a menu's work area: one at a time, freed when another
// is chosen or the menu closes.
class PaginaMenu {
 public:
  PaginaMenu(ui::TForm* menu, ui::TPanel* area) : menu_(menu), area_(area) {}
  ~PaginaMenu() { Fecha(); }
  ui::TForm* Mostra(const std::function<ui::TForm*(TComponent*)>& fabrica);
  void Fecha();
  ui::TForm* Pagina() const { return pagina_; }

 private:
  ui::TForm* menu_;
  ui::TPanel* area_;
  ui::TForm* pagina_ = nullptr;
};

// The left column of a menu: one button per caption and class; each frees
// the page shown and opens its class's (a placeholder page when this
// version holds no such screen).
std::vector<ui::TSpeedButton*> CriaBotoesMenu(ui::TForm* menu, ui::TPanel* coluna, PaginaMenu& pagina,
                                              const std::vector<std::pair<std::string, std::string>>& botoes);

// A borderless form with the program's title bar ("X" closes it).
class TFormSped : public ui::TForm {
 public:
  TFormSped(TComponent* owner, const std::string& nome, const std::string& legenda, const std::string& titulo,
            int largura, int altura, bool corpo = true);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  // The client area under the title; a form built without the body lays its
  // own panels under the title and may name one of them so.
  ui::TPanel* Panel1 = nullptr;
};

class TGerarSpedFiscalMenuForm1 : public TFormSped {
 public:
  explicit TGerarSpedFiscalMenuForm1(TComponent* owner);
  ~TGerarSpedFiscalMenuForm1() override;
  // Panel1 (inherited) is the button column on the left; Panel2 the work area.
  ui::TPanel* Panel2;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4;
  void FechaFormulariosMenu();
  ui::TForm* Pagina() const { return pagina_.Pagina(); }

 private:
  PaginaMenu pagina_;
};
inline TGerarSpedFiscalMenuForm1* GerarSpedFiscalMenuForm1 = nullptr;

class TCadEmpresasSpedFISCALForm1 : public TFormSped {
 public:
  explicit TCadEmpresasSpedFISCALForm1(TComponent* owner);
  ui::TLabel* LrsBlkLabel1;
  ui::TGroupBox *GroupBox1, *GroupBox2, *GroupBox3;
  ui::TCheckBox* CheckBox1;
  ui::TCheckBox *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7, *CheckBox8, *CheckBox9;
  ui::TLabel* Label1;
  ui::TComboBox* ComboBox1;
  ui::TSpeedButton* SpeedButton1;
  void FormShow();
  void CheckBox2Click();
  void CheckBox8Click();
  void SpeedButton1Click();
  std::vector<ui::TCheckBox*> Blocos() const;

 private:
  std::string contr_ipi_;  // the stored choice of the current row
  bool carregando_ = false;
};
inline TCadEmpresasSpedFISCALForm1* CadEmpresasSpedFISCALForm1 = nullptr;

class TSpedContadorForm1 : public TFormSped {
 public:
  explicit TSpedContadorForm1(TComponent* owner);
  // Nome, CPF, CRC, CNPJ; Endereço, Número, Complemento, CEP, Cód. Município;
  // Bairro, DDD, Telefone, Fax, E-mail.
  std::vector<ui::TEdit*> Edits;
  ui::TSpeedButton* SpeedButton1;
  void FormShow();
  void SpeedButton1Click();
};
inline TSpedContadorForm1* SpedContadorForm1 = nullptr;

class TGerarSpedFISCALForm1 : public TFormSped {
 public:
  explicit TGerarSpedFISCALForm1(TComponent* owner);
  ~TGerarSpedFISCALForm1() override;
  ui::TGroupBox* GroupBox1;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2, *MaskEdit3, *MaskEdit4;
  // 1 version, 2 purpose, 3 profile, 4 activity, 5 substitute, 6 IPI period,
  // 7 term code, 8 direction, 9 situation, 10 occurrence, 11 IPI payer,
  // 12 inventory reason.
  ui::TComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6, *ComboBox7, *ComboBox8,
      *ComboBox9, *ComboBox10, *ComboBox11, *ComboBox12;
  ui::TEdit* Edit1;
  ui::TSpeedButton* SpeedButton1;
  ui::TProgressBar* ProgressBar1;
  ui::TMemo* Memo1;
  fiscal::TFiscSPEDFiscal FiscSPEDFiscal1;
  void FormShow();
  void SpeedButton1Click();
  bool EmAndamento() const { return andamento_; }

 private:
  bool andamento_ = false;
};
inline TGerarSpedFISCALForm1* GerarSpedFISCALForm1 = nullptr;

struct ResultadoSpedFiscal;
// Keeps the production run's stock rows and units in the work tables BlocoK
// and Unidades (emptied first, in one transaction), at the run's start.
void GuardaTabelasTrabalho(const ResultadoSpedFiscal& r);

// The folder of the ICMS/IPI files: the root's Sped/FISCAL.
std::string PastaSpedFiscal();

}  // namespace quinvo::sped::books
