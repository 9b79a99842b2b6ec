#pragma once
// The small forms of the company registry: those embedded in its tabs
// (national NFS-e settings, secondary CNAE codes, extra addresses) and the
// Simples Nacional credit dialog. Each takes the code of the company shown;
// 0 (a new company not stored yet) makes the company's rows read-only.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/vcl.h"
#include "registries/companies/data/company_companions.h"

namespace quinvo::registries {

// The provider identifiers of the "Provedor" combo, in the combo's order.
const std::vector<const char*>& ProvedoresNFSe();

class TCadEmpresasNFSeNacionalForm1 : public ui::TForm {
 public:
  TCadEmpresasNFSeNacionalForm1(TComponent* owner, db::Connection& conn, int cod_empresa);

  ui::TComboBox* ComboBox1;  // environment
  ui::TComboBox* ComboBox2;  // version
  ui::TComboBox* ComboBox3;  // ISS retained
  ui::TComboBox* ComboBox4;  // special regime
  ui::TComboBox* ComboBox5;  // issue mode
  ui::TComboBox* ComboBox6;  // provider
  // Edit1 to Edit16 by number.
  std::vector<ui::TEdit*> Edits;
  ui::TEdit* EditN(int n) const { return Edits.at(static_cast<std::size_t>(n - 1)); }

  // Copies the company's row into the boxes; `da_carga` (the company load)
  // first empties the combos and then sets "Provedor" by the mode.
  void Preenche(bool da_carga);
  // Stores the boxes into the company's row; false when nothing was written
  // (a new company). A rate that is not a number throws, nothing written.
  bool Grava();

 private:
  void ModoEmissaoMudou();
  db::Connection& conn_;
  int cod_;
  std::string provedor_gravado_;
};
inline TCadEmpresasNFSeNacionalForm1* CadEmpresasNFSeNacionalForm1 = nullptr;

class TCadEmpresasCNAESecundarioForm1 : public ui::TForm {
 public:
  TCadEmpresasCNAESecundarioForm1(TComponent* owner, db::Connection& conn, int cod_empresa);

  ui::TEdit* Edit1;          // CNAE
  ui::TComboBox* ComboBox1;  // ISS retained
  ui::TComboBox* ComboBox2;  // deductions
  ui::TEdit* Edit2;          // service code
  ui::TEdit* Edit3;          // service rate
  ui::TButton* BitBtn1;      // "Gravar"
  ui::TButton* SpeedButton2; // "Excluir"
  ui::TStringGrid* DBGrid1;
  const std::vector<CNAESecundario>& Linhas() const { return linhas_; }
  // A cell of the grid typed in place: stored at once; a refused value
  // (a rate that is not a number) leaves the stored row on screen.
  void EditaCelula(int col, int row, const std::string& texto);

 private:
  void Relista();
  void Adiciona();
  void Exclui();
  db::Connection& conn_;
  int cod_;
  std::vector<CNAESecundario> linhas_;
  bool relistando_ = false;
};
inline TCadEmpresasCNAESecundarioForm1* CadEmpresasCNAESecundarioForm1 = nullptr;

class TCadEmpresasEndExtrasForm1 : public ui::TForm {
 public:
  TCadEmpresasEndExtrasForm1(TComponent* owner, db::Connection& conn);

  // Edit1 to Edit14 by number: billing 1-7, delivery 8-14.
  std::vector<ui::TEdit*> Edits;
  ui::TEdit* EditN(int n) const { return Edits.at(static_cast<std::size_t>(n - 1)); }
  ui::TButton* BitBtn1;

 private:
  void Grava();
  db::Connection& conn_;
};
inline TCadEmpresasEndExtrasForm1* CadEmpresasEndExtrasForm1 = nullptr;

class TCadEmpresasPerCredSNForm1 : public ui::TForm {
 public:
  // `tipo` is the text of "Tipo de Créd. SN" on the company form.
  TCadEmpresasPerCredSNForm1(TComponent* owner, db::Connection& conn, int cod_empresa, std::string tipo);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPageControl* PageControl1;
  ui::TTabSheet* TabFixo;
  ui::TTabSheet* TabCFOP;
  ui::TEdit* Edit1;  // fixed rate
  ui::TEdit* Edit2;  // CFOP
  ui::TEdit* Edit3;  // its rate
  ui::TButton* SpeedButton1;
  ui::TStringGrid* DBGrid1;
  const std::vector<CredSNCFOP>& Linhas() const { return linhas_; }

 private:
  void Relista();
  void Adiciona();
  void CelulaEditada(int col, int row, const std::string& texto);
  void ExcluiAtual();
  void Fecha();
  db::Connection& conn_;
  int cod_;
  std::string tipo_;
  std::vector<CredSNCFOP> linhas_;
  bool relistando_ = false;
};
inline TCadEmpresasPerCredSNForm1* CadEmpresasPerCredSNForm1 = nullptr;

}  // namespace quinvo::registries
