#pragma once
// The dialogs of the current-account window: repeat, options menu, settings,
// export choice, batch choice and due dates, observations, future entries
// and their postponement, maintenance, transfer, accumulated entries, search
// and the expense-or-revenue pick.
#include <optional>
#include <string>

#include "finance/ledger/chart_reports.h"
#include "finance/ledger/data/account_report_data.h"
#include "finance/ledger/data/ledger_store.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/report/document.h"
#include "platform/report/text_grid.h"
#include "platform/ui/vcl.h"

namespace quinvo::finance {

class TContaCorrenteForm1;

// A borderless dialog with the program's title bar ("X" closes it).
class DialogoConta : public ui::TForm {
 public:
  DialogoConta(TComponent* owner, const std::string& nome, const std::string& legenda, const std::string& titulo,
               int largura, int altura);
  ui::TPanel *PanelBlue, *PanelClose, *Panel1;
  // Centres the form on the screen's work area, 14 pixels above the vertical centre.
  void AjustaForm();
};

// "Repetir o Lançamento": how many entries and at which interval.
class TContaCorrenteQtdeMesesForm1 : public DialogoConta {
 public:
  explicit TContaCorrenteQtdeMesesForm1(TComponent* owner);
  ui::TEdit *Edit1, *Edit2;
  ui::TBitBtn* BitBtn1;
};

// "Conta Corrente Menu": the registries and reports; Escolha 1 to 9, 0 for none.
class TContaCorrenteMenuForm1 : public DialogoConta {
 public:
  explicit TContaCorrenteMenuForm1(TComponent* owner);
  ui::TButton* Botoes[9];
  int Escolha = 0;
};

// "   Customização": the four ledger settings of Customizacao.
class TContaCorrenteCustomizacaoForm1 : public DialogoConta {
 public:
  explicit TContaCorrenteCustomizacaoForm1(TComponent* owner);
  ui::TComboBox *ComboBoxCorFundo, *ComboBoxAlterarCor, *ComboBoxVenctoBoletos, *ComboBoxExibirPlano;
  ui::TButton* ButtonGravar;
};

// "Opções para Exportar": 1 Excel, 2 Contimatic, 3 receivables, 4 payables, 0 none.
class TContaCorrenteMenuExpForm1 : public DialogoConta {
 public:
  explicit TContaCorrenteMenuExpForm1(TComponent* owner);
  ui::TRadioButton* Opcoes[4];
  ui::TBitBtn* BitBtn1;
  int Escolha() const;
};

// "Operação em Lote": which batch operation and its history.
class TContaCorrenteLoteForm1 : public DialogoConta {
 public:
  explicit TContaCorrenteLoteForm1(TComponent* owner);
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
  ui::TComboBox* ComboBox1;
  ui::TBitBtn* BitBtn1;
};

// "Alterar Data do Vencimento em Lote".
class TContaCorrenteAlterDataVencForm1 : public DialogoConta {
 public:
  explicit TContaCorrenteAlterDataVencForm1(TComponent* owner);
  ui::TMaskEdit* MaskEdit1;
  ui::TDBGrid* DBGrid1;
  ui::TBitBtn* BitBtn1;
  db::Query* ZQuery1;
  db::DataSource* DataSource1;

 private:
  void Gravar();
};

// "Observações" of one entry.
class TContaCorrenteObsForm1 : public DialogoConta {
 public:
  TContaCorrenteObsForm1(TComponent* owner, int num_lancamento);
  ui::TEdit* Edit1;
  ui::TBitBtn* BitBtn1;

 private:
  int num_lancamento_;
};

// "Prorrogar Vencimentos": the new due date of F2 in the future entries.
class TContaCorrenteProrrogarVenctosForm1 : public DialogoConta {
 public:
  explicit TContaCorrenteProrrogarVenctosForm1(TComponent* owner);
  ui::TMaskEdit* MaskEdit1;
  ui::TBitBtn* BitBtn1;
};

// "Lançamentos Futuros em Conta Corrente".
class TContaCorrenteFuturosForm1 : public DialogoConta {
 public:
  explicit TContaCorrenteFuturosForm1(TComponent* owner);
  ui::TDBGrid* DBGrid1;
  ui::TButton *ButtonResgatar, *ButtonExcluir;
  ui::TPanel* PanelStatus;
  db::Query* ZQuery1;
  db::DataSource* DataSource1;
  void Lista();

 private:
  void Resgatar();
  void Excluir();
  void Prorrogar();
};

// "Manutenção de Lançamentos": corrects the entry under the listing's cursor.
class TContaCorrenteManutForm1 : public DialogoConta {
 public:
  explicit TContaCorrenteManutForm1(TComponent* owner);
  ui::TMaskEdit *MaskEdit1, *MaskEdit2, *MaskEdit3;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  ui::TComboBox* ComboBox1;
  ui::TCheckBox *CheckBox1, *CheckBox2;
  ui::TDBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox2, *DBLookupComboBox3;
  ui::TBitBtn* BitBtn1;
  db::Query* ZQyPlano;
  db::DataSource *DataSourcePlano, *DataSourceClientes, *DataSourceFornecedores;

 private:
  void Preenche();
  void Corrigir();
  int num_lancamento_ = 0;
};

// "Transferir Lançamentos de Conta Corrente".
class TContaCorrenteTransfLancForm1 : public DialogoConta {
 public:
  explicit TContaCorrenteTransfLancForm1(TComponent* owner);
  ui::TDBGrid* DBGrid1;
  ui::TGroupBox* GroupBox1;  // "TIPO DE LANÇAMENTO"
  ui::TLabel *Label1, *Label2, *Label3, *Label4, *Label5;
  ui::TRadioButton *RadioButtonBanco, *RadioButtonLivre;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TComboBox *ComboBoxMes, *ComboBoxAno;
  ui::TEdit* EditPercentual;
  ui::TCheckBox *CheckBoxFuturo, *CheckBoxPago;
  ui::TBitBtn* BitBtn1;
  db::Query* ZQuery1;
  db::DataSource *DataSource1, *DataSourceBancos;
  void Prepara();

 private:
  void ListaTransferiveis(TContaCorrenteForm1& cc, const Razao& r, const std::pair<Date, Date>& periodo);
  void Ok();
};

struct TRelatBalancoLancForm1;

// "Lançamentos Acumulados em Conta Corrente".
class TContaCorrenteBalancoForm1 : public DialogoConta {
 public:
  explicit TContaCorrenteBalancoForm1(TComponent* owner);
  ui::TRadioButton *RadioButtonCredito, *RadioButtonDebito, *RadioButtonTodos;
  ui::TCheckBox* CheckBoxSaldo;
  ui::TEdit *Edit1, *Edit2;
  ui::TLabel* Label1;
  // The lines with the balance column and without it; the one that fits
  // "Exibir Saldo" is in front.
  ui::TStringGrid *GradeSaldo, *Grade;
  ui::TButton* ButtonImprimir;
  void Reinicia();
  ui::TStringGrid* GradeNaFrente() const;
  // The lines as shown (date, debit, credit[, balance]).
  std::vector<std::vector<std::string>> Linhas() const { return linhas_; }
  // Writes the report of the lines as a PDF (the preview's document).
  void Imprimir(const std::string& pdf = {});
  // The report "Imprimir" prints from the current choice and lines.
  TRelatBalancoLancForm1 Relatorio() const;

 private:
  // A radio choice: the totals and the header reset, the lines emptied; then
  // the lines summed from the current-account listing.
  void CriarTabela();
  void CarregarTabela();
  void PoeNaFrente(ui::TStringGrid* g);
  // The local work table `Balanco` of the work file, emptied on show, F7,
  // every choice and close.
  db::Table* TbBalanco() const;
  void EsvaziaBalanco();
  std::vector<std::vector<std::string>> linhas_;  // the lines as read back from the work table
  double total_debitos_ = 0, total_creditos_ = 0;
  int tipo_ = -1;
};

// "Relatório de Lançamentos Acumulados": the layout with the balance (its
// colours: black at 0, red below 0, green above 1) or without it.
struct TRelatBalancoLancForm1 {
  bool saldo = false;
  std::string periodo, tipo, cabecalho, total_debitos, total_creditos;
  std::vector<std::vector<std::string>> linhas;  // date, debit, credit[, balance]
  report::Document Documento() const;
};

// "Localizar Conta Corrente".
class TContaCorrenteLocalizarForm1 : public DialogoConta {
 public:
  explicit TContaCorrenteLocalizarForm1(TComponent* owner);
  ui::TRadioButton *RadioButtonDescricao, *RadioButtonDocumento, *RadioButtonDespesa, *RadioButtonReceita,
      *RadioButtonNumero;
  ui::TEdit* Edit1;
  ui::TButton* ButtonPesquisar;
  ui::TDBGrid* DBGrid1;
  ui::TBitBtn* BitBtn1;
  db::Query* ZQuery1;
  db::DataSource* DataSource1;

 private:
  void Pesquisar();
  void Ok();
};

// The expense-or-revenue pick of the new-entry tab: the code and the name,
// nullopt when nothing was picked.
struct DespesaReceita {
  std::string codigo, nome;
};
std::optional<DespesaReceita> SelecionaDespesaReceita(TComponent* owner);

class TContaCorrenteMenuSelectDespRecForm1 : public DialogoConta {
 public:
  explicit TContaCorrenteMenuSelectDespRecForm1(TComponent* owner);
  ui::TRadioButton *RadioButtonDespesas, *RadioButtonReceitas;
  ui::TBitBtn* BitBtn1;
};

// "Selecionar Despesas" / "Selecionar Receitas": one list of names.
class TContaCorrenteSelectNomeForm1 : public DialogoConta {
 public:
  TContaCorrenteSelectNomeForm1(TComponent* owner, const std::string& nome, const std::string& legenda,
                                const std::string& rotulo);
  ui::TComboBox* ComboBox1;
  ui::TBitBtn* BitBtn1;
};
class TContaCorrenteSelectDespesasForm1 : public TContaCorrenteSelectNomeForm1 {
 public:
  explicit TContaCorrenteSelectDespesasForm1(TComponent* owner)
      : TContaCorrenteSelectNomeForm1(owner, "ContaCorrenteSelectDespesasForm1", "Selecionar Despesas",
                                      "Nome da Despesa") {}
};
class TContaCorrenteSelectReceitasForm1 : public TContaCorrenteSelectNomeForm1 {
 public:
  explicit TContaCorrenteSelectReceitasForm1(TComponent* owner)
      : TContaCorrenteSelectNomeForm1(owner, "ContaCorrenteSelectReceitasForm1", "Selecionar Receitas",
                                      "Nome da Receitas") {}
};

// "Menu Relat. Plano de Contas": the three chart-of-accounts reports.
class TContaCorrenteMenuImpPCForm1 : public DialogoConta {
 public:
  explicit TContaCorrenteMenuImpPCForm1(TComponent* owner);
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  ui::TCheckBox *CheckBoxDataPagto, *CheckBoxTodosLanc, *CheckBoxSimples;
  ui::TRadioButton *RadioButtonDebitos, *RadioButtonCreditos, *RadioButtonTodosMov, *RadioButtonSelecionado;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TRadioButton *RadioButtonTipoMov, *RadioButtonPorDia, *RadioButtonSemanal;
  ui::TRadioButton *RadioButtonPagos, *RadioButtonNaoPagos, *RadioButtonTodosPag;
  ui::TButton* ButtonOk;
  db::Query* ZQyPlano;
  db::DataSource* DataSourcePlano;
  void Ok();
  // The three reports, run by "OK" with its choices and its movement-type
  // list, on the fiscal data module's text-report engine. The day report and
  // the weekly summary answer false when they found no entry.
  void RelatTipoMovimento(const OpcoesRelPlano& o, const std::vector<TipoMovimentoRel>& tipos);
  bool RelatPorDia(const OpcoesRelPlano& o, const std::vector<TipoMovimentoRel>& tipos);
  bool RelatResumoSemanal(const OpcoesRelPlano& o, const std::vector<TipoMovimentoRel>& tipos);

 private:
  void CarregaLista();
};

// "Menu Relatório de Conta Corrente": the simple, detailed and consolidated reports.
class TContaCorrenteMenuImpForm1 : public DialogoConta {
 public:
  explicit TContaCorrenteMenuImpForm1(TComponent* owner);
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton6;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  ui::TRadioButton *RadioButton8, *RadioButton9;
  // "Data do Vencimento" and "Data do Lançamento": shown beside the order list; the list decides.
  ui::TRadioButton *RadioButton10_1, *RadioButton11_1;
  ui::TComboBox* ComboBox1;
  ui::TRadioButton *RadioButton12, *RadioButton13, *RadioButton14;
  ui::TRadioButton *RadioButton15, *RadioButton16, *RadioButton17;
  ui::TCheckBox* CheckBox3;
  ui::TButton* SpeedButton1;
  db::DataSource* DataSourceBancos;
  // The detail panel, collapsed as the dialog opens; "Detalhes" shows it.
  ui::TSpeedButton* SpeedButtonDetalhes;
  ui::TPanel* Panel2;
  ui::TGroupBox *GroupBox7, *GroupBox10;
  ui::TCheckBox *CheckBox1, *CheckBox2;
  ui::TRadioButton *RadioButton18, *RadioButton19, *RadioButton20, *RadioButton21;
  ui::TRadioButton *RadioButton22, *RadioButton23, *RadioButton24, *RadioButton25;
  ui::TDBLookupComboBox *DBLookupComboBox2, *DBLookupComboBox3, *DBLookupComboBox4, *DBLookupComboBox5;
  db::Query *ZQyCadDespesas, *ZQuery4, *ZQyCadReceitas, *ZQuery5;
  db::DataSource *DataSourceDespesas, *DataSourceFornecedores, *DataSourceReceitas, *DataSourceClientes;
  bool DetalhesAbertos() const;
  void MostraDetalhes(bool abrir);
  // The text file written by the last report ("" when none).
  std::string UltimoTXT;
  void Ok();

 private:
  void CriaDetalhes();
  // The run of the report "OK" is printing (none between reports).
  RelatorioConta* relatorio_ = nullptr;
  // The selection common to both sides: company, bank (the bank table's
  // current row, or the free ledger), period, paid state, side and order.
  SelecaoConta SelecaoGeral() const;
  // Opens each selection on `ZQuery1` and prints those with rows through the
  // row printer of the chosen layout.
  void ImprimeSelecoes(const std::vector<SelecaoConta>& selecoes);
  // The entries of a bank (or the free ledger) for the debit side (and
  // "Todos") or the credit side: the general selection, or one per expense,
  // revenue or client chosen in the detail panel.
  void SelecionaLancamentosDebito();
  void SelecionaLancamentosCredito();
};

// The report menus of the options menu (choices 8 and 9).
ui::TForm* CriaMenuRelatorios(TComponent* owner);
ui::TForm* CriaMenuRelatoriosPlano(TComponent* owner);

}  // namespace quinvo::finance
