#pragma once
// "Manifestação do Destinatário - DFe": the documents the distribution holds
// for the company, month by month (NF-e and CT-e pages), the query of the
// distribution, the recipient's events, the import of a confirmed NF-e and
// the removal of a downloaded document; with the NSU dialog and the search
// of a document by its issuer.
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
  ui::TPanel *PanelBlue, *PanelClose, *PanelEsquerda;
  ui::TButton *SpeedButton1, *SpeedButton4, *SpeedButton5, *SpeedButton8, *SpeedButton9, *SpeedButton10;
  ui::TCheckBox *CheckBox1, *CheckBox2;  // all rows; CST 10 credit
  ui::TGroupBox* GroupBoxTipo;  // "TIPO DE LANÇAMENTO"
  ui::TRadioButton *RadioButton1, *RadioButton2;  // by bank, free entry
  ui::TDBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox2;  // bank, expense account
  ui::TButton *SpeedButton2, *SpeedButton7;  // clear the payment mode, the account
  db::Query *QyBancos, *QyPlano;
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

  // The component that sends the requests (the fiscal data module's when
  // not set).
  nfe::TFiscNFe* Componente = nullptr;
  // The same for the CT-e page's query.
  cte::TFiscCTe* ComponenteCTe = nullptr;

  bool PaginaCTe() const;
  db::Query* ListaAtiva() const;
  // The month lists and their counts.
  // Reloads both month lists with their counts; `rotulo_cte` heads the CT-e
  // count as the caller words it (the page change, the query and the month
  // key each have their own).
  void CarregarManifestacao(const char* rotulo_cte = kRotuloCTePagina);
  static constexpr const char* kRotuloCTePagina = "Quantidade de Conhecimento Consultados: ";
  static constexpr const char* kRotuloCTeConsulta = "Quantidade de Conhecimentos Consultados: ";
  static constexpr const char* kRotuloCTeMes = "Quantidade de Conhecimentos Consultad0s: ";
  void Consultar();
  // The event of the origin tag for the current row, or for every row with
  // the all-rows box; a confirmation imports the document.
  void Manifestar(const std::string& origem);
  void Excluir();
  void AlterarNSU();
  // The choices of the Confirmação page for the payables.
  OpcoesPasta OpcoesLancamento() const;
  void LimpaLancamento();

 private:
  nfe::TFiscNFe* Fiscal();
  cte::TFiscCTe* FiscalCTe();
  bool EnviaEvento(const std::string& origem, const std::string& chave, const std::string& justificativa);
  void Importa(const std::string& chave);
  void Pinta(ui::TDBGrid* g, const ui::TRect& r, int col, ui::TColumn* c, ui::TGridDrawState st);
};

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
