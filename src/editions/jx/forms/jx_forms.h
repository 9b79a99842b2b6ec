#pragma once
// The JX edition's screens: the process registry, the bath reinforcements
// (entry, consultation with its print, the product search), the edition's
// menu that hosts the first three, and the sale dialogs (service order,
// certificate data) with the calibration and metrologist registries.
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/text_grid.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::editions::jx {

// The dialogs clear it when shown and set it to 1 on "OK".
inline int SelecaoConfirmada = 0;
// Set by the certificate dialog's "1 certificado por produto"; the
// conformity certificate reads it. It lasts for the run of the program.
inline bool UmCertificadoPorProduto = false;

class TCadProcessos_JXForm1 : public ui::TForm {
 public:
  explicit TCadProcessos_JXForm1(TComponent* owner, db::Connection* conexao = nullptr);
  ~TCadProcessos_JXForm1() override;
  void FormShow();
  void SpeedButton1Click();
  void SpeedButton2Click();

  ui::TPanel* PanelBlue;
  ui::TEdit* Edit1;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2;
  ui::TDBGrid* DBGrid1;
  db::Query* ZQyCadProcessos;

 private:
  db::Connection* conn_;
};
inline TCadProcessos_JXForm1* CadProcessos_JXForm1 = nullptr;

class TReforcoBanho_JXForm1 : public ui::TForm {
 public:
  explicit TReforcoBanho_JXForm1(TComponent* owner, db::Connection* conexao = nullptr);
  ~TReforcoBanho_JXForm1() override;
  void FormShow();
  void SpeedButton1Click();
  void SpeedButton2Click();

  ui::TPanel* PanelBlue;
  ui::TDBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox2;
  ui::TEdit* Edit1;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2;
  ui::TDBGrid* DBGrid1;
  db::Query *ZQyCadProcessos, *ZQyCadProdutos, *ZQyReforcoBanhoJX;

 private:
  void Recarrega();
  db::Connection* conn_;
};
inline TReforcoBanho_JXForm1* ReforcoBanho_JXForm1 = nullptr;

class TLocalizarProdutos_JXForm1 : public ui::TForm {
 public:
  // `produtos`: the caller's product query (it stays open on the choice).
  TLocalizarProdutos_JXForm1(TComponent* owner, db::Query* produtos);
  void FormShow();
  void Busca(bool por_codigo);

  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2;
  ui::TDBGrid* DBGrid1;
  ui::TBitBtn* BitBtn1;
  db::Query* ZQyCadProdutos;
};

// A row of the consultation's list and print.
struct LinhaReforco {
  std::string CodProduto, Unidade, Descricao;
  double Quantidade = 0;
  Date DtEntRef;
};
// The consultation's print on the 70 × 84 grid: title and period on the
// first page only, the column heads on every page.
void ImprimeReforcos(report::TRDprint& rd, const std::vector<LinhaReforco>& linhas, const Date& de, const Date& ate);

class TReforcoBanhoCons_JXForm1 : public ui::TForm {
 public:
  explicit TReforcoBanhoCons_JXForm1(TComponent* owner, db::Connection* conexao = nullptr);
  ~TReforcoBanhoCons_JXForm1() override;
  void FormShow();
  void BitBtn1Click();
  void SpeedButton3Click();

  ui::TPanel* PanelBlue;
  ui::TDateTimePicker *DateTimePicker1, *DateTimePicker2;
  ui::TCheckBox* CheckBox1;
  ui::TBitBtn* BitBtn1;
  ui::TDBGrid* DBGrid1;
  ui::TSpeedButton* SpeedButton3;
  db::Query *ZQyReforcoBanhoJX, *ZQyCadProdutos;
  report::TRDprint* RDprint1;

 private:
  db::Connection* conn_;
};
inline TReforcoBanhoCons_JXForm1* ReforcoBanhoCons_JXForm1 = nullptr;

class TOrdemProducaoMenu_JXForm1 : public ui::TForm {
 public:
  explicit TOrdemProducaoMenu_JXForm1(TComponent* owner);
  ~TOrdemProducaoMenu_JXForm1() override;
  // Frees the hosted form, if any.
  void FechaForm();
  // Hosts the form of button 1, 2 or 3 in Panel2.
  void Embute(int botao);
  ui::TForm* Embutido() const { return embutido_; }

  ui::TPanel *PanelBlue, *PanelClose, *PanelMenu, *Panel2;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3;

 private:
  ui::TForm* embutido_ = nullptr;
};
inline TOrdemProducaoMenu_JXForm1* OrdemProducaoMenu_JXForm1 = nullptr;

// "Gerador de OS": works on the current row of `itens` (VendasItensTMP).
class TVendasOSJXForm1 : public ui::TForm {
 public:
  // Defaults: MD_SQLite's item table, MD's connection.
  TVendasOSJXForm1(TComponent* owner, db::Dataset* itens = nullptr, db::Connection* conexao = nullptr);
  void FormShow();
  void SpeedButton1Click();
  void BitBtn1Click();

  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  ui::TSpeedButton* SpeedButton1;
  ui::TBitBtn* BitBtn1;
  report::TRDprint* RDprint1;

 private:
  db::Dataset* itens_;
  db::Connection* conn_;
};

// The six service-order texts, in the dialog's order, and their columns.
std::vector<std::string> TextosOS(const TVendasOSJXForm1& f);
extern const char* const kColunasOSJX[6];

// The process sheet of one item on the 70 × 83 grid.
struct FichaProcesso {
  std::string Nome, CodProduto, Descricao, Quantidade, Unidade, DataEmissao;
  int NumeroOS = 0;
  std::vector<std::string> textos;  // the six texts
};
void ImprimeFichaProcesso(report::TRDprint& rd, const FichaProcesso& f);

// "Certificado JX": the certificate data of a sale item.
class TVendasCertificadoJXForm1 : public ui::TForm {
 public:
  TVendasCertificadoJXForm1(TComponent* owner, db::Connection* conexao = nullptr);
  void FormShow();
  void BitBtn1Click();

  ui::TPanel *PanelBlue, *PanelClose;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  ui::TCheckBox *CheckBox1, *CheckBox2;
  ui::TBitBtn* BitBtn1;
  db::Table* ZTbCadCalibracao;

 private:
  ui::TDataSource* fonte_;
};
extern const char* const kColunasCertificadoJX[6];

// The JX sale dialogs on the staged items (VendasItensTMP): the dialog
// answers written into the current row, or into every row.
// "Detalhes da OS": true when something was written.
bool DetalhesOS(db::Dataset& itens, db::Connection& principal);
// The item entry's service order for the new row: the texts and, with a
// treatment, a number from the counter when the row has none.
void OSDoItemLancado(db::Dataset& itens, db::Connection& principal);
// "Detalhes da Calibração".
bool DetalhesCalibracao(db::Dataset& itens, db::Connection& principal);
// The wizard's step out of item entry for the return-after-industrialisation
// items without a calibration.
void CalibracaoDosItensDeRetorno(db::Dataset& itens, db::Connection& principal);

class TCadCalibracaoForm1 : public ui::TForm {
 public:
  explicit TCadCalibracaoForm1(TComponent* owner, db::Connection* conexao = nullptr);
  ~TCadCalibracaoForm1() override;
  void FormShow();
  void BitBtn1Click();
  void SpeedButton1Click();

  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2;
  ui::TMaskEdit* MaskEdit1;
  ui::TBitBtn* BitBtn1;
  ui::TDBGrid* DBGrid1;
  ui::TSpeedButton* SpeedButton1;
  db::Table* ZTbCadCalibracao;
};
inline TCadCalibracaoForm1* CadCalibracaoForm1 = nullptr;

class TCadMetrologistaForm1 : public ui::TForm {
 public:
  explicit TCadMetrologistaForm1(TComponent* owner, db::Connection* conexao = nullptr);
  ~TCadMetrologistaForm1() override;
  void FormShow();
  void BitBtn1Click();
  void SpeedButton1Click();

  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit* Edit1;
  ui::TBitBtn* BitBtn1;
  ui::TDBGrid* DBGrid1;
  ui::TSpeedButton* SpeedButton1;
  db::Table* ZTbCadMetrologista;
};
inline TCadMetrologistaForm1* CadMetrologistaForm1 = nullptr;

}  // namespace quinvo::editions::jx
