#pragma once
// The template DANFE printer. Its templates (the DANFE names the DANFE
// configuration sets, the event and the voiding templates) stand for
// built-in layouts that read the named tables the report holder fills from
// the note, its settings and the voiding answer.
#include <map>
#include <memory>
#include <utility>
#include <string>

#include "nfe/component/fisc_nfe.h"
#include "platform/base/exception.h"
#include "platform/report/band_report.h"
#include "platform/report/named_tables.h"
#include "platform/report/preview.h"
#include "prints/danfe/fisc_nfe_danfce_class.h"
#include "prints/danfe/fisc_nfe_danfe_class.h"

namespace quinvo::prints {

class EFiscNFeDANFEFR : public Exception {
 public:
  using Exception::Exception;
};

class TFiscNFeDANFEFR;

// Which print a template is for.
enum class TTipoModeloNFe : uint8_t { Danfe, Evento, Inutilizacao };

struct TModeloNFe {
  TTipoModeloNFe tipo = TTipoModeloNFe::Danfe;
  report::Margins margens;
  report::Document (*desenhar)(const TFiscNFeDANFEFR&, const report::Margins&) = nullptr;
};

// Keeps the letters, digits, blank, apostrophe and hyphen upper-cased, the
// accented Latin letters as their plain capital, other non-ASCII as a blank,
// and drops the rest: "São João d'Aliança/GO." -> "SAO JOAO D'ALIANCAGO".
std::string PadronizarTexto(const std::string& s);

// The print and preview options of the template printer.
enum TfrxPrintMode : uint8_t { pmDefault, pmSplit, pmJoin, pmScale };
enum TfrxZoomMode : uint8_t { zmDefault, zmWholePage, zmPageWidth, zmManyPages };
struct TBorderIcons {
  bool biSystemMenu = true, biMinimize = true, biMaximize = true, biHelp = false;
};

// The sheet (mm) of a paper code of PrintOnSheet (1 Letter, 5 Legal, 8 A3,
// 9 A4, 11 A5; 0 and unknown codes A4).
std::pair<double, double> FolhaDoCodigo(int codigo);

// The report holder: the tables and their loaders.
class TFiscNFeFRClass {
 public:
  explicit TFiscNFeFRClass(TFiscNFeDANFEFR* AOwner);
  report::NamedTables Tabelas;
  nfe::TNFe* FNFe = nullptr;
  nfe::TinutDFe* FInutilizacao = nullptr;
  nfe::TEventoNFe* FEvento = nullptr;
  std::string FastFile, FastFileEvento, FastFileInutilizacao;
  bool IncorporarBackgroundPdf = true, IncorporarFontesPdf = true, OtimizaImpressaoPdf = true;
  bool ThreadSafe = false, ExibeEAN = false;
  TfrxPrintMode PrintMode = pmDefault;
  int PrintOnSheet = 0;
  TBorderIcons BorderIcon;
  bool ExibeCaptionButton = false;
  TfrxZoomMode ZoomModePadrao = zmDefault;

  // What the options mean here: the zoom the preview opens with, the
  // buttons of its title bar (no system menu: none), the sheet a scaled
  // print goes on (pmScale), and for a DANFE print in thread-safe mode no
  // dialog of the engine (the print dialog is not offered). The preview's
  // buttons are text buttons: ExibeCaptionButton changes nothing, and
  // pmSplit and pmJoin print the pages as laid out.
  void AjustarOpcoes(report::PreviewOptions& o, bool danfe) const;

  void CarregaDadosNFe();
  void CarregaParametros();
  void CarregaIdentificacao();
  void CarregaEmitente();
  void CarregaDestinatario();
  void CarregaDadosProdutos();
  void CarregaCalculoImposto();
  void CarregaTransportador();
  void CarregaVeiculo();
  void CarregaVolumes();
  void CarregaDuplicatas();
  void CarregaISSQN();
  void CarregaLocalRetirada();
  void CarregaLocalEntrega();
  void CarregaFatura();
  void CarregaPagamento();
  void CarregaInformacoesAdicionais();
  void CarregaDadosInutilizacao();
  void CarregaDadosEventos();

  // Loads the template of that kind (blank, missing, unknown and text
  // templates are errors naming it).
  const TModeloNFe& CarregarModelo(TTipoModeloNFe tipo);
  bool PrepareReport(nfe::TNFe* ANFE);
  bool PrepareReportInutilizacao();
  bool PrepareReportEvento(nfe::TNFe* ANFE);
  // Whether the last event print found its note (the "PossuiNFe" variable).
  bool PossuiNFe = false;
  const report::Document& Paginas() const { return FPaginas; }
  // The PDF filter's current file name: the last file it wrote, by an export
  // or from a preview's "Salvar PDF".
  std::string ArquivoFiltroPDF;
  // The print mode and sheet the report object holds: those of the last DANFE
  // prepare (an event or voiding prepare does not change them).
  TfrxPrintMode ModoRelatorio = pmDefault;
  int FolhaRelatorio = 0;

 private:
  void Preparar(const TModeloNFe& m, bool limpar);
  TFiscNFeDANFEFR* FOwner;
  report::Document FPaginas;
};

class TFiscNFeDANFEFR : public TFiscNFeDANFEClass {
  std::unique_ptr<TFiscNFeFRClass> FdmDanfe;  // first: the template names below live in it

 public:
  explicit TFiscNFeDANFEFR(TComponent* AOwner = nullptr);
  ~TFiscNFeDANFEFR() override;
  std::string ClassName() const override { return "TFiscNFeDANFEFR"; }

  TFiscNFeFRClass& Holder() { return *FdmDanfe; }
  const TFiscNFeFRClass& Holder() const { return *FdmDanfe; }
  std::string& FastFile;
  std::string& FastFileEvento;
  std::string& FastFileInutilizacao;
  TfrxPrintMode& PrintMode;
  int& PrintOnSheet;
  TBorderIcons& BorderIcon;
  bool& ExibeCaptionButton;
  TfrxZoomMode& ZoomModePadrao;
  bool& ThreadSafe;
  int EspessuraBorda = 1;
  std::string MarcaDaguaMSG;
  // Which event of the component's request the next event print takes (1-based).
  int IndexImpressaoEventosIndividual = 0;
  // The settings of the NFC-e roll: its width, the items shown and their
  // lines, what a payment line says and the blank feed at the end.
  TFiscNFeDANFCEClass DANFCE;

  // The prepared pages of every loaded note, event or the voiding; null when
  // the template is blank or nothing was prepared.
  const report::Document* PreparedReport();
  const report::Document* PreparedReportEvento();
  const report::Document* PreparedReportInutilizacao();

  void ImprimirDANFE(nfe::TNFe* ANFe) override;
  void ImprimirDANFEResumido(nfe::TNFe* ANFe) override;
  void ImprimirDANFEPDF(nfe::TNFe* ANFe) override;
  void ImprimirDANFEPDF(std::string& AStream, nfe::TNFe* ANFe) override;
  void ImprimirEVENTO(nfe::TNFe* ANFe) override;
  void ImprimirEVENTOPDF(nfe::TNFe* ANFe) override;
  void ImprimirEVENTOPDF(std::string& AStream, nfe::TNFe* ANFe) override;
  void ImprimirINUTILIZACAO(nfe::TNFe* ANFe) override;
  void ImprimirINUTILIZACAOPDF(nfe::TNFe* ANFe) override;
  void ImprimirINUTILIZACAOPDF(std::string& AStream, nfe::TNFe* ANFe) override;

 private:
  void Exportar(const std::string& titulo, const std::string& nomePadrao, std::string* AStream);
  std::string NomeEvento();
};

// The objects of a DANFE template that the print shows or hides for the
// note being printed (simplified, NFC-e and the QR code of model 55), by
// name; objects not named stay visible. `qrCode` is the text of the
// "ImgQrCode" objects (empty: none).
struct TObjetosDANFEFR {
  std::map<std::string, bool> visivel;
  std::string qrCode;
  bool Visivel(const std::string& nome) const {
    const auto i = visivel.find(nome);
    return i == visivel.end() || i->second;
  }
};
TObjetosDANFEFR ObjetosDANFEFR(const TFiscNFeDANFEFR& d);

// The built-in template names and their layouts.
const report::TemplateRegistry<TModeloNFe>& ModelosNFe();

}  // namespace quinvo::prints
