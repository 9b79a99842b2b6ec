#pragma once
// "Cadastro de Funcionários": the employees of the company in use one at a
// time, the main fields on top, one tab form at a time in the middle panel.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "employees/data/employee_store.h"
#include "employees/schedule.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/document.h"
#include "platform/report/text_grid.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"
#include "registries/common/record_cursor.h"

namespace quinvo::employees {

// A tab form of the registry: borderless, its title panel, and the boxes
// that load from and store into columns of CadFuncionarios.
class TAbaFuncionario : public ui::TForm {
 public:
  TAbaFuncionario(TComponent* owner, std::string_view name, const std::string& titulo, int largura, int altura);

  struct Caixa {
    std::string coluna;
    TipoCampo tipo;
    ui::TWinControl* controle;
    std::string legenda;
    // A blank box leaves the stored value as it is instead of clearing it.
    bool mantem_se_vazia = false;
  };
  std::vector<Caixa> caixas;
  ui::TPanel* PanelBlue;
  ui::TPanel* Corpo;

  ui::TEdit* Edit(const std::string& nome, const std::string& coluna, const std::string& legenda, int left, int top,
                  int width, int tamanho = 0, TipoCampo tipo = TipoCampo::Texto);
  ui::TMaskEdit* Mask(const std::string& nome, const std::string& coluna, const std::string& legenda, int left,
                      int top, int width, const char* mascara, TipoCampo tipo);
  ui::TComboBox* Combo(const std::string& nome, const std::string& coluna, const std::string& legenda, int left,
                       int top, int width, std::vector<std::string> itens);
  ui::TLabel* Rotulo(const std::string& texto, int left, int top, int width = 160);
  // A captioned frame behind the boxes it groups.
  ui::TGroupBox* Moldura(const std::string& nome, const std::string& titulo, int left, int top, int width, int height);
  ui::TButton* Botao(const std::string& nome, const std::string& texto, int left, int top, int width = 90);

  // The boxes' columns, and their texts as typed (a blank mask is "").
  std::vector<std::string> Colunas() const;
  CamposFuncionario Campos() const;
  void Preenche(const std::vector<std::string>& textos);
  void Limpa();

 private:
  int n_ = 1;
};

class TCadFuncionarios1Form1;

class TCadFuncionariosDadosPessoaisForm1 : public TAbaFuncionario {
 public:
  explicit TCadFuncionariosDadosPessoaisForm1(TComponent* owner);
};
class TCadFuncionariosComplCadastralForm1 : public TAbaFuncionario {
 public:
  explicit TCadFuncionariosComplCadastralForm1(TComponent* owner);
  // The ASO and trial-period warnings: a picture each, blinking by its timer.
  ui::TGroupBox *GroupBox1, *GroupBox2;
  ui::TImage *Image1, *Image2;
  ui::TTimer *Timer1, *Timer2;
  int Pisca1 = 1, Pisca2 = 1;
  // Resets both warnings, then starts those due for an admitted employee:
  // the ASO expiring within 30 days of today, the trial within 45.
  void Avisos(bool admitido);
};
class TCadFuncionariosValeTransporteForm1 : public TAbaFuncionario {
 public:
  TCadFuncionariosValeTransporteForm1(TComponent* owner, TCadFuncionarios1Form1* registro);
  ui::TEdit *Edit6, *Edit7, *Edit8;
  ui::TCheckBox* CheckBox1;
  ui::TButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
  ui::TDBGrid* DBGrid1;
};
class TCadFuncionariosTotalHorasTrabForm1 : public TAbaFuncionario {
 public:
  explicit TCadFuncionariosTotalHorasTrabForm1(TComponent* owner);
  ui::TLabel *Label7, *Label14, *Label19;
  // The block's four time boxes (entry, exit, lunch start, lunch end), 0 to 2.
  std::vector<ui::TMaskEdit*> Bloco(int n) const;
  // Recomputes a block's foot caption; false (with the message) for a time
  // that is no valid time.
  bool CalculaBloco(int n);
};
class TCadFuncionariosFaltasFeriasForm1 : public TAbaFuncionario {
 public:
  TCadFuncionariosFaltasFeriasForm1(TComponent* owner, TCadFuncionarios1Form1* registro);
  ui::TEdit* Edit1;
  ui::TMaskEdit* MaskEdit1;
  ui::TButton *SpeedButton1, *SpeedButton2;
  ui::TDBGrid* DBGrid1;
};

// "EPI´s": the control-sheet items, the training months and the material
// handed out, each stored at once by its own button, and the printed sheet.
class TCadFuncionariosEPIsForm1 : public TAbaFuncionario {
 public:
  TCadFuncionariosEPIsForm1(TComponent* owner, TCadFuncionarios1Form1* registro);
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  ui::TButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6,
      *SpeedButton7;
  ui::TDBGrid *DBGrid1, *DBGrid2, *DBGrid3;
};

class TCadFuncionarios1Form1 : public ui::TForm {
 public:
  // `conn` holds the employee tables (the main connection by default).
  explicit TCadFuncionarios1Form1(TComponent* owner, db::Connection* conn = nullptr);
  ~TCadFuncionarios1Form1() override;

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TEdit* Edit1;          // "Nome"
  ui::TMaskEdit* MaskEdit1;  // "CPF"
  ui::TMaskEdit* MaskEdit2;  // "RG"
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
  ui::TPanel* Panel3;
  // The tab buttons top to bottom: "Dados Pessoais" ... "Exp. Horas".
  std::vector<ui::TSpeedButton*> Abas;
  ui::TButton *SpeedButton8, *SpeedButton7, *SpeedButton6, *SpeedButton12, *SpeedButton4, *SpeedButton3,
      *SpeedButton2, *SpeedButton1;
  db::Query *ZQuery2, *ZQuery3, *ZQuery4, *ZQuery5, *ZQuery6;
  ui::TDataSource *DataSource1, *DataSource2, *DataSource3, *DataSource4, *DataSource5;

  int CodFuncionarioAtual() const { return cod_atual_; }
  const std::string& NovoRegistro() const { return novo_; }
  TAbaFuncionario* AbaAberta() const { return aba_; }
  db::Connection& Conexao() const { return *conn_; }
  int Empresa() const;

  // Opens tab `n` (0 "Dados Pessoais" ... 8 "Exp. Horas").
  void AbreAba(int n);
  void FechaForm();
  void Navegar();
  // The storage routines of the record: the company's employees opened on
  // show and closed on close, the current one shown, stored, deleted, and
  // the moves to the next and the previous one.
  void AbrirTabelasFuncionarios();
  void FecharTabelasFuncionarios();
  void CarregarFuncionario();
  void GravarFuncionario();
  void ExcluirFuncionario();
  void AvancarFuncionario();
  void VoltarFuncionario();
  // The postal-code lookup behind a wait window: street, district, city and
  // state into their edits; a failure is raised again under "Falha ao
  // consultar o CEP!".
  void BuscarCEPFuncionario(ui::TEdit* cep, ui::TEdit* rua, ui::TEdit* bairro, ui::TEdit* cidade, ui::TEdit* uf);
  // "Relatório de Funcionários".
  void ImprimirFuncionarios();
  void ReabreDetalhes();
  // "É necessário cadastrar um funcionário!" while there is no stored employee on screen.
  bool RecusaDetalhe();

 private:
  // Frees the open tab, then creates tab `n` in Panel3 and shows it; the tab
  // buttons are left as they are. False when the tab has no form.
  bool MostraAba(int n);
  void Novo();
  void Gravar();
  void Excluir();
  void Localizar();
  void BuscaCEP();
  // The schedule tab's three blocks measured from what their boxes hold;
  // a time that cannot be read raises its conversion error.
  void DuracoesDoHorario(std::vector<DuracoesBloco>& d);
  void SaiuCPF();
  void SaiuRG();
  // Searches a CPF or RG among the registry's employees; the name found.
  std::optional<std::string> LocalizaDocumento(const std::string& coluna, const std::string& valor);

  db::Connection* conn_;
  registries::CursorRegistros funcionarios_;
  int cod_atual_ = 0;
  std::string novo_;
  TAbaFuncionario* aba_ = nullptr;
  ui::TForm* aberta_ = nullptr;  // the tab form in the panel
};
inline TCadFuncionarios1Form1* CadFuncionarios1Form1 = nullptr;

// "Relatório de Funcionários": name and accounting code of each employee,
// under the company line ("Empresa: " + the main form's company caption).
struct TRelatFuncionariosForm1 {
  static report::Document Documento(const std::vector<std::pair<std::string, std::string>>& linhas,
                                    const std::string& empresa);
};

}  // namespace quinvo::employees
