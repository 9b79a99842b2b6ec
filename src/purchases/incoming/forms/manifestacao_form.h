#pragma once
// "Manifestação do Destinatário - DFe": the documents the distribution holds
// for the company, month by month (NF-e and CT-e pages), the query of the
// distribution, the recipient's events, the import of a confirmed NF-e and
// the removal of a downloaded document; with the NSU dialog and the search
// of a document by its issuer.
#include <optional>
#include <string>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"
#include "purchases/incoming/data/folder_import.h"

namespace quinvo::nfe {
class TFiscNFe;
}
namespace quinvo::cte {
class TFiscCTe;
}

namespace quinvo::purchases {

class TManifestacaoDFeForm1 : public ui::TForm {
 public:
  explicit TManifestacaoDFeForm1(TComponent* owner);
  ~TManifestacaoDFeForm1() override;
  ui::TPanel *PanelBlue, *PanelClose, *PanelEsquerda;
  ui::TButton *SpeedButton8, *SpeedButton9, *SpeedButton10;  // NSU, the two justified events
  // The left column's tabs "Consultar", "Ciência" and "Confirmação".
  ui::TPageControl* PageControl1;
  ui::TTabSheet *TabConsultar, *TabCiencia, *TabConfirmacao;
  ui::TButton *SpeedButton1, *SpeedButton4, *SpeedButton5;  // query, acknowledgement, confirmation
  ui::TCheckBox *CheckBox1, *CheckBox2;  // all rows; CST 10 credit
  ui::TGroupBox* GroupBoxTipo;  // "TIPO DE LANÇAMENTO"
  ui::TRadioButton *RadioButton1, *RadioButton2;  // by bank, free entry
  ui::TDBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox2;  // bank, expense account
  ui::TButton *SpeedButton2, *SpeedButton7;  // clear the payment mode, the account
  ui::TGroupBox* GroupBoxLegenda;
  // The bank list; the expense accounts are the shared ZQuery4 of MD once
  // the screen is shown.
  db::Query *QyBancos, *QyPlano = nullptr;
  db::DataSource *DsBancos, *DsPlano;
  ui::TLabel *LabelCiencia, *LabelConfirma, *LabelDesconhece, *LabelNaoRealizada;
  ui::TPageControl* PageControl2;
  ui::TTabSheet *TabNFe, *TabCTe;
  ui::TLabel *LabelMesNFe, *LabelQtdeNFe, *LabelMesCTe, *LabelQtdeCTe;
  ui::TButton *SpeedButton3, *SpeedButton11;  // "Excluir"
  ui::TButton *SpeedButton6, *SpeedButton12;  // "Consultar NFe na Sefaz" of each page
  ui::TDBGrid *DBGrid1, *DBGrid2;
  db::Query *QyNFe, *QyCTe;
  db::DataSource *DsNFe, *DsCTe;

  // The component that sends the requests (the fiscal data module's,
  // configured by the screen, when not set).
  nfe::TFiscNFe* Componente = nullptr;
  // The same for the CT-e page's query.
  cte::TFiscCTe* ComponenteCTe = nullptr;
  nfe::TFiscNFe* Fiscal();
  cte::TFiscCTe* FiscalCTe();
  // The screen's own lists, which only read downloaded documents.
  nfe::TFiscNFe* FiscNFe1 = nullptr;
  cte::TFiscCTe* FiscCTe1 = nullptr;
  // A downloaded document's XML loaded into the screen's own NF-e (CT-e)
  // list, emptied first: the recipient's CNPJ or CPF of the document that
  // results; nothing when none does.
  std::optional<std::string> DestinatarioNFe(const std::string& xml);
  std::optional<std::string> DestinatarioCTe(const std::string& xml);
  // ConfiguraGeralFiscNFe (ConfiguraGeralFiscCTe) of the fiscal data module
  // when its component sends.
  void ConfiguraFiscal();
  void ConfiguraFiscalCTe();

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender);
  void PageControl2Change(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);   // "Consultar Sefaz"
  void SpeedButton4Click(TObject* Sender);   // "Ciência da Emissão"
  void SpeedButton5Click(TObject* Sender);   // "Confirmar Operação"
  void SpeedButton9Click(TObject* Sender);   // "Desconhecimento da Operação"
  void SpeedButton10Click(TObject* Sender);  // "Operação não Realizada"
  void SpeedButton3Click(TObject* Sender);   // "Excluir" of the NF-e page
  void SpeedButton11Click(TObject* Sender);  // "Excluir" of the CT-e page
  void SpeedButton6Click(TObject* Sender);   // the NF-e portal's query page
  void SpeedButton12Click(TObject* Sender);  // the CT-e portal's query page
  void SpeedButton8Click(TObject* Sender);   // "Alterar Número NSU"
  void SpeedButton2Click(TObject* Sender);   // payment mode and bank cleared
  void SpeedButton7Click(TObject* Sender);   // expense account cleared
  void DBGrid1DrawColumnCell(TObject* Sender, const ui::TRect& r, int col, ui::TColumn* c, ui::TGridDrawState st);
  void DBGrid2DrawColumnCell(TObject* Sender, const ui::TRect& r, int col, ui::TColumn* c, ui::TGridDrawState st);

  bool PaginaCTe() const;
  db::Query* ListaAtiva() const;
  // The screen's set-up: the company's NSU rows, both components with
  // their folders, the module switches, both month lists with their counts
  // and the expense accounts; `rotulo_cte` heads the CT-e count as the
  // caller words it (the page change, the query and the month key each
  // have their own).
  void CarregarManifestacao(const char* rotulo_cte = kRotuloCTePagina);
  static constexpr const char* kRotuloCTePagina = "Quantidade de Conhecimento Consultados: ";
  static constexpr const char* kRotuloCTeConsulta = "Quantidade de Conhecimentos Consultados: ";
  static constexpr const char* kRotuloCTeMes = "Quantidade de Conhecimentos Consultad0s: ";
  // One month list reopened for the company and the working month, with its
  // count label (the CT-e one worded as after a query); the legend and the
  // components stay as they are.
  void RecarregaLista(bool cte = false);
  // One month list (NF-e or CT-e) reopened for the company and the working
  // month, ordered by issue date, without its count.
  db::Query* AbreLista(bool cte);
  // The choices of the Confirmação page for the payables.
  OpcoesPasta OpcoesLancamento() const;
  void LimpaLancamento();

 private:
  // "Confirmar Operação": the confirmation of the chosen rows and the
  // import of every chosen document whose full file is at hand.
  void ImportaConfirmadas();
  void Importa(const std::string& chave);
  void Excluir();
  void Pinta(ui::TDBGrid* g, const ui::TRect& r, int col, ui::TColumn* c, ui::TGridDrawState st);
};
// The screen while it exists (cleared when it is released).
inline TManifestacaoDFeForm1* ManifestacaoDFeForm1 = nullptr;

// "Altera Nº NSU": the last NSU of the page shown.
class TManifestacaoDFeAltNumNSUForm1 : public ui::TForm {
 public:
  TManifestacaoDFeAltNumNSUForm1(TComponent* owner, bool cte);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TLabel *Label1, *LabelNumero;
  ui::TButton *SpeedButton1;  // "Atualizar NSU"
  void Atualizar();
  void Zerar();

 private:
  bool cte_;
};

// "Localizar Fornecedor": a downloaded document by its issuer's name; "OK"
// moves the lists to its month.
class TManifestacaoLocalizarForm1 : public ui::TForm {
 public:
  explicit TManifestacaoLocalizarForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit* Edit1;
  ui::TDBGrid* DBGrid1;
  ui::TButton* SpeedButton1;
  db::Query* ZQuery1;
  db::DataSource* DataSource1;
  TManifestacaoDFeForm1* Manifestacao = nullptr;
  bool Marcada = false;
  void Busca();
  void OK();
};

// The list the manifestation screen shows (NF-e or CT-e) reopened for the
// company and the working month, ordered by issue date.
void ReabreListaManifestacao(TManifestacaoDFeForm1& m);

}  // namespace quinvo::purchases
