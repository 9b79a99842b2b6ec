#pragma once
// The incoming-invoice screen: the month's register with its consolidated
// twin and totals, the XML import page, the manual-entry wizard with its
// installments and payables, and the host panel of the manifestation form.
#include <functional>
#include <optional>
#include <string>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/report/text_grid.h"
#include "platform/ui/vcl.h"
#include "purchases/incoming/data/incoming_store.h"
#include "purchases/incoming/incoming_rules.h"

namespace quinvo::purchases {

// The partner kind of the current entry is the program-wide origin tag
// (Origem); the code of the partner chosen with a lookup, 0 when none.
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
  ui::TDBLookupComboBox* DBLookupComboBox2;                            // CFOP
  ui::TComboBox *ComboBox2, *ComboBox3;                                // second due (days), interval
  ui::TButton *BitBtn2, *SpeedButton1;
  ui::TStringGrid* StringGrid1;
  ui::TRadioButton *RadioButtonDuplicata, *RadioButtonBoleto, *RadioButtonVista, *RadioButtonDeposito;
  ui::TRadioButton *RadioButtonBanco, *RadioButtonLivre;
  ui::TDBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox3;  // bank, chart of accounts
  ui::TButton *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn1;
  ui::TTimer* Timer1;

  db::Query *ZQuery1, *ZQuery5, *QyConsolidada, *QyCFOP, *QyBancos, *QyPlano;
  db::DataSource *DataSource1, *DataSource2, *DataSourceCFOP, *DataSourceBancos, *DataSourcePlano;

  // The refresh of the register (work table emptied, month reloaded).
  void CarregareCalcular();
  // The month's register fill with its labels (needs MD).
  void CarregarNFEntradas();
  const Totais& TotaisMes() const { return totais_; }
  const Consolidacao& UltimaConsolidacao() const { return consolidacao_; }

  // Sections of the side menu.
  void MostraRegistro();
  void MostraImportacao();
  void MostraLancamento();
  void MostraManifestacao();

  // The wizard.
  void Seguinte();
  void Voltar();
  void Calcular();
  void LimpaParcelas();
  void Gravar();
  void ResetaLancamento(bool manter_plano);
  LancamentoManual LancamentoDigitado() const;

  void Excluir();
  // F4: the complete report of a period.
  void Relatorio();
  // F3: the correction of the invoice under the cursor; F5: its items.
  void Correcao();
  void Itens();
  void Importar();
  bool LocalizaParceiro(const std::string& tipo);
  void ImportaNFe(const std::string& tipo, bool sem_credito_st);
  bool LocalizaTransportadora();
  void ImportaCTe();
  void Localizar();
  // F2: the search menu; F6: the exports; F8: the month dialog.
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
  // F2, F3 and F8 of the embedded manifestation screen.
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
  void AoMostrar();
  void AoFechar();
  void AjustaForm();
  void Pinta(ui::TDBGrid* g, const ui::TRect& r, int col, ui::TColumn* c, ui::TGridDrawState st, bool consolidada);
  void AbreRegistro();
  void AbreConsolidada();
  std::string TipoEscolhido(ui::TRadioButton* f, ui::TRadioButton* c, ui::TRadioButton* t) const;
  void CabecalhoGrade();

  Totais totais_;
  Consolidacao consolidacao_;
  int altura_ = 0, largura_ = 0;
  int pisca_ = 0;
  ui::TForm* manifestacao_ = nullptr;
};
inline TNFEntradaForm1* NFEntradaForm1 = nullptr;

}  // namespace quinvo::purchases
