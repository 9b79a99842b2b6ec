#pragma once
// The incoming-invoice screen: the month's register with its consolidated
// twin and totals, the XML import page, the manual-entry wizard with its
// installments and payables, and the host panel of the manifestation form.
#include <functional>
#include <optional>
#include <string>

#include "core/system/globals.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/report/text_grid.h"
#include "platform/ui/vcl.h"
#include "purchases/incoming/data/incoming_store.h"
#include "purchases/incoming/incoming_rules.h"

namespace quinvo::purchases {

// The kind of partner of the current import or manual entry ("FORNECEDOR",
// "CLIENTE", "TRANSPORTADORA"): the program-wide origin tag itself, so that
// opening a shared form with another tag replaces it.
inline std::string& TipoEmitenteNFEntrada = Origem;
// The code of the partner chosen with a lookup, 0 when none.
inline int CodEmitenteNFEntrada = 0;
// The XML folder of the document being handled (Windows spelling): the
// program-wide folder of the document at hand, under the register's name.
extern std::string& PastaXMLDocumento;

class TNFEntradaForm1 : public ui::TForm {
 public:
  explicit TNFEntradaForm1(TComponent* owner);
  ~TNFEntradaForm1() override;

  ui::TPanel *PanelBlue, *PanelClose, *PanelMinimize, *PanelMenu, *PanelCentral, *PanelStatus;
  ui::TSpeedButton *SpeedButton8, *SpeedButton9, *SpeedButton10, *SpeedButton11;
  ui::TPageControl* PageControl1;
  ui::TTabSheet *TabSheet1, *TabSheet7, *TabSheet2, *TabSheet6;
  // Register.
  ui::TLabel *LabelMes, *LabelTotal, *LabelICMS, *LabelIPI, *LabelQtde;
  ui::TDBGrid* DBGrid1;
  ui::TButton *SpeedButton4, *SpeedButton6, *SpeedButton2;  // view, query at SEFAZ, delete
  ui::TComboBox* ComboBox1;
  // Consolidated.
  ui::TLabel *LabelConsolidacao, *LabelMesC, *LabelTotalC, *LabelICMSC, *LabelIPIC, *LabelQtdeC;
  ui::TDBGrid* DBGrid2;
  ui::TButton* SpeedButton12;
  ui::TComboBox* ComboBox4;
  // Import.
  ui::TGroupBox* GroupBoxImportar;
  ui::TRadioButton *RadioButton3, *RadioButton4, *RadioButton5;
  ui::TButton *SpeedButton5, *SpeedButton3;
  // Manual entry.
  ui::TPanel* PanelWizard;
  ui::TPageControl* PageControl2;
  ui::TTabSheet *TabDigitar, *TabVencimentos, *TabFaturar;
  ui::TButton *SpeedButton_Voltar, *SpeedButton_Seguinte;
  ui::TLabel* LabelEmitente;
  ui::TRadioButton *RadioButton10, *RadioButton11, *RadioButton12;
  ui::TButton* SpeedButton7;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;  // NF, ICMS, IPI, NF value, nature, qty, entry
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;                                // entry date, first due date
  ui::TDBLookupComboBox* DBLookupComboBox2;                            // CFOP (MD's ZQuery2)
  ui::TComboBox *ComboBox2, *ComboBox3;                                // second due (days), interval
  ui::TButton *BitBtn2, *SpeedButton1;
  ui::TStringGrid* StringGrid1;
  ui::TRadioButton *RadioButtonDuplicata, *RadioButtonBoleto, *RadioButtonVista, *RadioButtonDeposito;
  ui::TRadioButton *RadioButtonBanco, *RadioButtonLivre;
  // The bank list (CadBancos) and the chart of accounts (MD's ZQuery4).
  ui::TDBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox3;
  ui::TButton *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn1;
  ui::TTimer* Timer1;

  // The register query, the company's own entry NF-e, the spare queries and
  // the consolidated list on the work table.
  db::Query *ZQuery1, *ZQuery2, *ZQuery3, *ZQuery4, *ZQuery5, *QyConsolidada;
  db::DataSource *DataSource1, *DataSource2, *DataSourceCFOP, *DataSourceBancos, *DataSourcePlano;

  // Handlers.
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, ui::TCloseAction& Action);
  void FormKeyDown(TObject* Sender, ui::WORD& Key, ui::TShiftState Shift);
  void AjustaForm();
  // The refresh of the register (work table emptied, month reloaded).
  void CarregareCalcular();
  void ComboBox1Click(TObject* Sender);
  void ComboBox4Click(TObject* Sender);
  void DBGrid1DrawColumnCell(TObject* Sender, const ui::TRect& Rect, int DataCol, ui::TColumn* Column,
                             ui::TGridDrawState State);
  void DBGrid2DrawColumnCell(TObject* Sender, const ui::TRect& Rect, int DataCol, ui::TColumn* Column,
                             ui::TGridDrawState State);
  // The four sections of the side menu.
  void SpeedButton8Click(TObject* Sender);
  void SpeedButton9Click(TObject* Sender);
  void SpeedButton10Click(TObject* Sender);
  void SpeedButton11Click(TObject* Sender);
  // The XML import and the clearing of its partner kind.
  void SpeedButton3Click(TObject* Sender);
  void SpeedButton5Click(TObject* Sender);
  void RadioButton3Click(TObject* Sender);
  void RadioButton4Click(TObject* Sender);
  void RadioButton5Click(TObject* Sender);
  void RadioButton10Click(TObject* Sender);
  void RadioButton11Click(TObject* Sender);
  void RadioButton12Click(TObject* Sender);
  // The manual entry.
  void SpeedButton7Click(TObject* Sender);
  void DBLookupComboBox2Click(TObject* Sender);
  void SpeedButton_SeguinteClick(TObject* Sender);
  void SpeedButton_VoltarClick(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void BitBtn5Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void Edit2KeyPress(TObject* Sender, wchar_t& Key);
  void Edit3KeyPress(TObject* Sender, wchar_t& Key);
  void Edit4KeyPress(TObject* Sender, wchar_t& Key);
  void Edit7KeyPress(TObject* Sender, wchar_t& Key);
  void SpeedButton2Click(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void PanelBlueMouseDown(TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  void PanelCloseClick(TObject* Sender);
  void PanelCloseMouseMove(TObject* Sender, ui::TShiftState Shift, int X, int Y);
  void PanelCloseMouseLeave(TObject* Sender);
  void PanelMinimizeClick(TObject* Sender);
  void PanelMinimizeMouseMove(TObject* Sender, ui::TShiftState Shift, int X, int Y);
  void PanelMinimizeMouseLeave(TObject* Sender);

  // The store's routines as the form runs them (Parts of the store).
  void CarregarNFEntradas();
  void GravarNFEntradaManual();
  void ExcluirNFEntrada();
  void ExcluirNFEntradasSemFornecedor();
  void FecharTabelasNFEntrada();
  const Totais& TotaisMes() const { return totais_; }
  const Consolidacao& UltimaConsolidacao() const { return consolidacao_; }

  // The wizard reset after "Gravar" (the chart of accounts kept on request).
  void ResetaLancamento(bool manter_plano);
  LancamentoManual LancamentoDigitado() const;

  // The register's function keys.
  void Relatorio();
  void Correcao();
  void Itens();
  void MenuLocalizar();
  void Exportar();
  void TrocarMes();
  // "Visualizar DFe" and "Consultar DFe na Sefaz" of the register, and
  // "Visualizar DFe" of the consolidated list.
  void SpeedButton4Click(TObject* Sender);
  void SpeedButton6Click(TObject* Sender);
  void SpeedButton12Click(TObject* Sender);
  std::string ChaveDoRegistro() const;
  // `consolidada`: the consolidated list's button, which sets the banded
  // DANFE up itself instead of through the company's DANFE settings.
  void Visualizar(const std::string& chave, bool consolidada = false);
  void ConsultarPortal(const std::string& chave);
  void VisualizarConsolidada();
  // "Visualizar DFe" of an NF-e of entry the company issued: its DANFE,
  // its PDF and its latest correction letter, from the outgoing files.
  void VisualizarNFePropria();
  // The DANFE or DACTE preview of a received document's text: the issuer's
  // document, without the company's logo and with the footer setting.
  void MostraDocumento(const std::string& xml, bool cte, bool consolidada = false);
  static std::string PaginaPortal(bool cte);
  // Where the browser goes instead (tests).
  static inline std::function<void(const std::string& url)> Navegador;
  // The keys of the embedded manifestation screen.
  void TeclaManifestacao(ui::WORD key);
  void TeclaValor(ui::TEdit* e, wchar_t& key);

 private:
  void CriaMenu();
  void CriaRegistro();
  void CriaConsolidada();
  void CriaImportacao();
  void CriaLancamento();
  void AparenciaMenu(ui::TSpeedButton* ativo);
  void SaiDaManifestacao();
  void Pinta(ui::TDBGrid* g, const ui::TRect& r, int col, ui::TColumn* c, ui::TGridDrawState st, bool consolidada);
  void AbreRegistro();
  void AbreConsolidada();
  void EsvaziaTrabalho();
  std::string TipoEscolhido(ui::TRadioButton* f, ui::TRadioButton* c, ui::TRadioButton* t) const;
  void CabecalhoGrade();
  // The lookup of a partner kind, shown modally and freed.
  void LocalizaParceiro(const std::string& tipo);
  // The imports of one file: false when refused (the message shown).
  bool ImportaNFe(const std::string& tipo, bool sem_credito_st);
  bool ImportaCTe();
  void ImprimeNFeEntrada(const std::string& xml);
  void ImprimeCTeEntrada(const std::string& xml);

  Totais totais_;
  Consolidacao consolidacao_;
  int altura_ = 0, largura_ = 0;
  int pisca_ = 0;
  ui::TForm* manifestacao_ = nullptr;
};
inline TNFEntradaForm1* NFEntradaForm1 = nullptr;

}  // namespace quinvo::purchases
