#pragma once
// The current account's main window: a ledger (a bank of the registry or the
// free ledger) chosen in the side panel, its entries of a period with their
// running balance and paid and unpaid totals, the new-entry tab, the keys F2
// to F9, the options menu and the settings.
#include <optional>
#include <string>

#include "finance/ledger/data/ledger_store.h"
#include "finance/ledger/ledger_rules.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/vcl.h"

namespace quinvo::finance {

// The colours of a cell of the consolidated grid by the settings AlterarCor
// and CorFundoGridCC and the row's balance.
struct CoresCelula {
  ui::TColor fundo;
  std::optional<ui::TColor> fonte;  // the grid's own colour when empty
  bool negrito = false;             // bold, size 8
  bool preenche = false;            // the background is filled first
};
CoresCelula CorCelulaConta(const std::string& alterar_cor, const std::string& cor_fundo, double saldo, bool selecionada);

class TContaCorrenteFuturosForm1;
class TContaCorrenteMenuForm1;
class TContaCorrenteQtdeMesesForm1;
class TContaCorrenteLoteForm1;

class TContaCorrenteForm1 : public ui::TForm {
 public:
  explicit TContaCorrenteForm1(TComponent* owner);
  ~TContaCorrenteForm1() override;

  ui::TPanel *PanelBlue, *PanelClose, *PanelMinimize, *PanelBotton, *PanelSpace, *PanelStatus;
  ui::TPanel* PanelToolBar;
  ui::TMainMenu* MainMenu1;
  ui::TMenuItem *Manutencao1, *Customizacao1;
  // Side panel.
  ui::TPanel* PanelMenu;
  ui::TSpeedButton *SpeedButtonListagem, *SpeedButtonNovos, *SpeedButtonMenu, *SpeedButtonRecolher;
  ui::TGroupBox *GroupBoxExibicao, *GroupBoxTipo, *GroupBoxFiltra, *GroupBoxPlano;
  ui::TRadioButton *RadioButtonConsolidados, *RadioButtonDespesas, *RadioButtonReceitas;
  ui::TRadioButton *RadioButtonBanco, *RadioButtonLivre;
  ui::TDBLookupComboBox* DBLookupComboBoxBanco;
  ui::TRadioButton *RadioButtonVencimento, *RadioButtonPagamento;
  ui::TCheckBox* CheckBoxPlano;
  ui::TDBLookupComboBox* DBLookupComboBoxFiltroPlano;
  ui::TSpeedButton* SpeedButtonLimpaFiltroPlano;
  ui::TButton* ButtonListar;
  ui::TTimer* Timer1;
  // Pages.
  ui::TPageControl* PageControl1;
  ui::TTabSheet *TabListagem, *TabNovos, *TabAnalise;
  // Listing.
  ui::TLabel *LabelTitulo, *LabelSaldo, *LabelFuturos;
  ui::TDBGrid *DBGridConsolidado, *DBGridDespesas, *DBGridReceitas;
  ui::TButton *ButtonExcluir, *ButtonAcumulado, *ButtonLocalizar;
  ui::TComboBox* ComboBoxOrdem;
  ui::TPanel *PanelCredNaoPagos, *PanelCredPagos, *PanelDebNaoPagos, *PanelDebPagos;
  ui::TLabel *LabelCredNaoPagos, *LabelCredPagos, *LabelDebNaoPagos, *LabelDebPagos;
  // The captions of the four total panels and of the entry's due date and amounts.
  ui::TLabel *LabelTituloCredNaoPagos, *LabelTituloCredPagos, *LabelTituloDebNaoPagos, *LabelTituloDebPagos;
  ui::TLabel *LabelRotuloVencto, *LabelRotuloDebito, *LabelRotuloCredito;
  // New entry.
  ui::TLabel* Label11;  // the working date (hidden)
  ui::TMaskEdit *MaskEditDataLanc, *MaskEditDataVencto;
  ui::TEdit *EditDocumento, *EditCodigo, *EditDescricao, *EditDebito, *EditCredito;
  ui::TComboBox* ComboBoxHistorico;
  ui::TCheckBox *CheckBoxPago, *CheckBoxRepetir, *CheckBoxFuturo;
  ui::TDBLookupComboBox *DBLookupComboBoxPlano, *DBLookupComboBoxCliente, *DBLookupComboBoxFornecedor;
  ui::TSpeedButton *SpeedButtonLimpaPlano, *SpeedButtonLimpaCliente, *SpeedButtonLimpaFornecedor;
  ui::TSpeedButton* SpeedButtonDespRec;
  ui::TButton* ButtonLancar;
  ui::TDBGrid* DBGridAnalise;

  db::Query* ZQuery1;       // the listing
  db::Query* ZQyPlanoFiltro;
  db::Query* ZQyPlano;      // the new-entry tab's chart list
  db::DataSource *DataSource1, *DataSourceBancos, *DataSourcePlanoFiltro, *DataSourcePlano, *DataSourceClientes,
      *DataSourceFornecedores;

  // The shared working values.
  MesAno MesTrabalho() const { return mes_; }
  // The working month and year from a date text (characters 4-5 and 7-10).
  void AlteraMesTrabalho(const std::string& data);
  std::string DataTrabalho() const { return Label11->Caption(); }
  int EmpresaAtual() const;
  // The ledger chosen: a bank of the list under "Lançamento por Banco", or
  // the free ledger under "Lançamento Livre".
  std::optional<Razao> RazaoEscolhida() const;
  bool BotaoRazaoSelecionado() const;
  ModoExibicao Modo() const;
  // The period of the period dialog; nullopt when a date is blank or invalid.
  std::optional<std::pair<Date, Date>> PeriodoAtual() const;
  // The entry under the listing's cursor (0: none).
  int LancamentoSelecionado() const;

  // Refreshes of the two ledger buttons, and of the selected one.
  void AtualizaBanco();
  void AtualizaLivre();
  // The period listing of a bank, or of the free ledger, with its notices
  // and totals.
  void CarregarLancamentosPeriodoBanco(const Razao& banco);
  void CarregarLancamentosPeriodoLivre();
  void Relista();
  void Rele();
  void Reposiciona(int num_lancamento);
  void atualizasaldo();
  void VoltaParaHoje();
  void AjustarForm();
  void MostraTitulo(const std::string& titulo) { LabelTitulo->SetCaption(titulo); }
  const Totais& TotaisListagem() const { return totais_; }
  int OpcaoMenu = 0;
  bool Embutido() const;

  // The keys F2 to F9, whatever the shift state (the form sees every key first).
  void FormKeyDown(TObject* Sender, ui::WORD& Key, ui::TShiftState Shift);

 private:
  void CriaLateral();
  void CriaListagem();
  void CriaNovos();
  void CriaGrade(ui::TDBGrid* g, ModoExibicao modo);
  void AoMostrar();
  void AbrirTabelasConta();
  void FecharTabelasConta();
  void CarregaListagem(const Razao& r);
  void AbreListagem(const ConsultaSql& q);
  void MudaModo();
  void AbreNovos();
  void MostraListagem();
  void MenuOpcoes();
  // The new-entry tab's chart list as the tab opens, or reloaded for a new
  // view (a shorter text).
  void CarregaPlanoNovos(bool mudou_modo = false);
  void CarregaPlanoFiltro();
  void Lancar();
  void LimpaNovos();
  void PintaCelula(const ui::TRect& r, int col, ui::TColumn* c, ui::TGridDrawState st);
  void Excluir();
  void Acumulado();
  void Localizar();
  void Customizacao();
  void Recolhe();
  void SetaRecolher(bool aberto);
  void LoteF7();
  void PeriodoF8();
  void ExportaF9();
  void EscreveTotais();
  void PorDebitoOuCredito(ui::TEdit* digitado, ui::TEdit* outro);

  MesAno mes_;
  Totais totais_;
  int largura_lateral_ = 280;
  bool recolhido_ = false;
  int lembrado_ = 0;
  TContaCorrenteFuturosForm1* futuros_ = nullptr;
  TContaCorrenteQtdeMesesForm1* repetir_ = nullptr;
  TContaCorrenteLoteForm1* lote_ = nullptr;  // kept when F7 stops on a period date
  // The options menu after choice 9 or none, until the mouse passes over
  // the side panel or "Novos Lançamentos".
  TContaCorrenteMenuForm1* menu_opcoes_ = nullptr;
  void LiberaMenuOpcoes();
};
inline TContaCorrenteForm1* ContaCorrenteForm1 = nullptr;

}  // namespace quinvo::finance
