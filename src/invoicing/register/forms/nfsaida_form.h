#pragma once
// The outgoing-invoice register "Nota Fiscal de Saída": the filters, the
// listing of the period into the work table NFSaida, its totals on four
// tabs, the two grids coloured by kind, the blink of the row count, the
// portal query, the CC-e import and the function keys.
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>
#include <string>

#include "invoicing/register/data/cancel_files.h"
#include "invoicing/register/listing_report.h"
#include "invoicing/register/listing_rules.h"
#include "invoicing/register/spreadsheet_export.h"
#include "platform/db/datasource.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/report/text_grid.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::registro {

// One DANFE (and its letter) on the printer, without preview, through the
// fiscal data module's printer; false when the XML does not read.
bool ImprimeDANFEPadrao(const std::filesystem::path& xml, const std::string& tipo, const std::string& impressora,
                        const std::optional<std::filesystem::path>& cce);
// The Quelvix analysis certificate of one item, previewed and written as PDF.
void ImprimeCertificadoPadrao(int venda, int lanc, const std::string& grupo, const std::string& produto);
// The DANFE PDF of a stored NF-e through the fiscal data module's printer.
bool DANFEPDFPadrao(const std::filesystem::path& xml, const std::string& tipo, const std::filesystem::path& destino);
// The PDF of a stored correction letter (its XML text, sequence `seq` of
// NF-e `chave`) moved from `pasta` to `destino`.
bool CCePDFPadrao(const std::string& xml_cce, const std::filesystem::path& pasta, const std::string& chave,
                  const std::string& seq, const std::filesystem::path& destino);

class TNFSaidaForm1 : public ui::TForm {
 public:
  explicit TNFSaidaForm1(TComponent* owner);

  ui::TPanel *PanelBlue, *PanelClose, *PanelSpace, *PanelMinimize, *PanelBotton, *PanelStatusBar, *PanelToolBar;
  ui::TMainMenu* MainMenu1;
  ui::TMenuItem *Ferramentas1, *ImportarXML1, *ImportarXMLCCe1, *HistricoatserNF1;
  ui::TGroupBox* GroupBox1;
  ui::TComboBox *ComboBox1, *ComboBox2;
  ui::TDateTimePicker *DateTimePicker1, *DateTimePicker2;
  ui::TBitBtn* BitBtn1;
  ui::TCheckBox* CheckBox1;
  ui::TPageControl* PageControl1;
  ui::TTabSheet *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4;
  ui::TGroupBox* GroupBox5;
  // Values: "Total Recebido", "Total à Receber", "Total Movimentações";
  // ICMS, ICMS ST, IPI, PIS, COFINS of the NF-e tab; "Total Negociado",
  // ISS, PIS, COFINS of the NFS-e tab.
  ui::TLabel *LabelRecebido, *LabelAReceber, *LabelMovimentacoes, *LabelICMS, *LabelICMSST, *LabelIPI, *LabelPIS,
      *LabelCOFINS, *LabelNegociado, *LabelISS, *LabelPIS2, *LabelCOFINS2;
  // The ten kinds of the last tab, in the order of TotaisPorTipo().
  std::array<ui::TLabel*, 10> LabelTipo{}, ValorTipo{};
  ui::TDBGrid *DBGrid1, *DBGrid2;
  db::DataSource* DataSource1;
  ui::TSpeedButton *SpeedButton1_1, *SpeedButton6;
  ui::TPanel* Panel11;
  ui::TBevel* Bevel1;
  ui::TTimer* Timer1;
  ui::TPrintDialog* PrintDialog1;

  // The initial state of the form (also after an XML import).
  void FormShow();
  // Empties the work table and closes both lists.
  void LimparTBNFSaida();
  // The initial state: current month, "N° NOTA FISCAL", "SAÍDA", zeros.
  void InicializarNFSaida();
  // "Localizar" (errors shown as "Erro ao gerar a listagem: ...").
  void BitBtn1Click();
  // The listing itself (raises on database errors).
  void ListarNFSaida();
  // The fill of the work table over the sales of the last listing, for the
  // kind in the box; numbers already listed are not listed again.
  void CarregarNF();
  // F7.
  void LimparFormulario();
  void FormKeyDown(ui::WORD& key, ui::TShiftState shift);
  // The operations of F5, F4 and F6 (their menu over the overlay first).
  void EnviarFaturamento();
  // F4's reports and the history print.
  void ImprimirListagemNF(bool apenas_vendas);
  void ImprimirTotalPISCOFINSPorCFOP();
  void ImprimirTotalGruposPorCFOP();
  void HistricoatserNF1Click();
  TRelatListagemNFSaidaForm1 MontaListagem(bool apenas_vendas) const;
  // The text engine of the fiscal data module (one of its own without it).
  report::TRDprint& Relatorio();
  std::string Periodo() const;
  std::pair<std::string, std::string> DireitosReceitasAgora() const;
  void F3Correcao();
  // "Exportar NF para Excel".
  void ExportarNFExcel();
  // Its text fallback for NF-e and entries, and the services workbook.
  void ExportarNFCSV();
  void ExportarNFServicosExcel();
  void ExportarNCMCSV();
  void GerarListaBalanco();
  void ExportarCFOPAcumulada();
  // F9 of the JX edition.
  void ExportarPlanejamentoProducao();
  RotulosRegistro Rotulos() const;
  bool ReceitasVisiveisAgora() const;
  void F5Exclusao();
  void F4Relatorios();
  void F6Exportacoes();
  void ImportarXMLCCe1Click();
  // "Importar XML NFe": the import dialog, modal, made for this use.
  void ImportarXML1Click();
  void SpeedButton6Click();

  // The list of the current kind (TbNFSaida or TbNFSaida2), open or not.
  db::Dataset* ListaAtual() const;
  bool TemLinhas() const;

  // The files of the listed NF-e: the DANFE PDF rebuilt as "NFe<n>.pdf" for
  // the current row, and the accountant's package.
  void RegerarPDFNFe();
  // "Visualizar NF".
  void SpeedButton1_1Click();
  // F8: the DANFE of every listed NF-e with a protocol (and its letter), on
  // one printer; true when the print ran to the end.
  bool ImprimirDanfesListados();
  static inline std::function<bool(const std::filesystem::path& xml, const std::string& tipo,
                                   const std::string& impressora, const std::optional<std::filesystem::path>& cce)>
      ImprimeDANFE = ImprimeDANFEPadrao;
  static inline std::function<std::vector<std::string>()> Impressoras = ui::PrinterNames;
  void EnviarArquivosContabilidade();
  std::filesystem::path PastaNFeDaLinha(const Date& emissao) const;
  // The PDF makers (the fiscal data module's printers unless replaced).
  static inline std::function<bool(const std::filesystem::path& xml, const std::string& tipo,
                                   const std::filesystem::path& pdf)>
      GeraDANFEPDF = DANFEPDFPadrao;
  static inline std::function<bool(const std::string& xml_cce, const std::filesystem::path& pasta,
                                   const std::string& chave, const std::string& seq, const std::filesystem::path& pdf)>
      GeraCCePDF = CCePDFPadrao;

  // How the form reaches the outside; tests replace them.
  static inline std::function<void(const std::string& url)> AbreEndereco;
  static inline ConsultaSituacaoNFe ConsultaSEFAZ;
  // The Quelvix analysis certificate of one item (preview and PDF).
  static inline std::function<void(int venda, int lanc, const std::string& grupo, const std::string& produto)>
      ImprimeCertificado = ImprimeCertificadoPadrao;

 private:
  // The constructor's parts: the controls, then their handlers.
  void CriaMoldura();
  ui::TPanel* CriaCorpo();
  void CriaFiltros(ui::TPanel* corpo);
  void CriaTotais(ui::TPanel* corpo);
  void CriaGrades(ui::TPanel* corpo);
  void CriaBotoes(ui::TPanel* corpo);
  void LigaCoresDasLinhas();
  void LigaEventos();
  void LigaCicloDeVida();
  // "Visualizar NF": the DANFSe of a stored NFS-e of another municipality
  // than São Paulo (its VendasNFSe row: CodVerificacaoRPS, XML,
  // ChaveAcessoNacional, NumeroDPSNacional, CodVerificacaoNacional), the
  // DANFE and letter of the goods row, the Quelvix certificates of a sale.
  void MostraDANFSeDaVenda(int venda, const Date& emissao, const std::vector<db::Value>& nfse);
  void MostraNFeDaLinha();
  void CertificadosQuelvix(int venda);
  // What the spreadsheet exports write: the period, the rights, the value
  // labels and the listed rows with their items (messages pumped per row).
  ExportacaoNF DadosExportacao() const;
  // The accountant's packages: the archive written, the letter, subject and
  // origin tag of the e-mail.
  struct Pacote {
    std::filesystem::path anexo;
    std::vector<std::string> carta;
    std::string assunto, origem;
  };
  Pacote MontarPacoteNFe(const std::filesystem::path& arquivo, const Date& de, const Date& ate);
  Pacote MontarPacoteNFSe(const std::filesystem::path& arquivo, const Date& de, const Date& ate);
  Pacote MontarPacoteRecibos(const std::filesystem::path& arquivo, const Date& de, const Date& ate);
  void MostraTotais();
  void AplicaVisibilidadeMovimentacoes();
  void LabelsZero(const std::string& texto, bool tudo);
  TipoListagem Tipo() const;

 public:
  Date Data(const ui::TDateTimePicker* p) const;

 private:
  report::TRDprint* rdprint_ = nullptr;
  // The sales the last listing read, kept after it (none when it found none).
  std::vector<VendaListada> vendas_;
};
inline TNFSaidaForm1* NFSaidaForm1 = nullptr;

// The folder of the document at hand, with its closing separator (Windows spelling).
inline std::string PastaXMLAtual;

// The status query of an NF-e at SEFAZ through the fiscal data module, with
// the company's certificate (its password opened from the secret box);
// nothing without a configured certificate, connectivity or an answer.
std::optional<std::string> ConsultaSituacaoPadrao(const std::string& chave);

// The municipal NFS-e print page of São Paulo with its values percent-encoded.
std::string EnderecoNotaPaulistana(const std::string& base, const std::string& inscricao, const std::string& nf,
                                   const std::string& verificacao);

// A client's name as a file-name tag: without blanks, its first ten
// characters, without special characters.
std::string EtiquetaNome(const std::string& nome);

// The kind's colour of a row (before the theme), and whether a selected
// row of it is drawn in a white regular font.
ui::TColor CorDoTipo(std::string_view tipo);
bool FonteBrancaSelecionada(std::string_view tipo);

}  // namespace quinvo::invoicing::registro
