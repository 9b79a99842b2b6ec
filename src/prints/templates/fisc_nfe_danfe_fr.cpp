/*
 * Turns notes, their events and number invalidations into report pages, then shows, prints or
 * exports them as PDF. The component's entry points call a prepare method of TFiscNFeFRClass,
 * which checks the template, loads the data and fills FPaginas; the pages then go to
 * TDFeReportFortes::Exibir or to Exportar. The component's indexes steer the prepare step: a
 * positive note index picks one note counted from one, and ImprimirEVENTO uses -2 to let events
 * accumulate. Pages, FNFe and FEvento stay from the last prepare, so output and file names must
 * come after it.
 */
#include "prints/templates/fisc_nfe_danfe_fr.h"

#include <filesystem>
#include <map>

#include "dfe/base/access_key.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/report/sinks.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/path_text.h"
#include "prints/report_base/pdf_names.h"

namespace quinvo::prints {

namespace fs = std::filesystem;

// ---- The templates ----

const TModeloNFe& TFiscNFeFRClass::CarregarModelo(TTipoModeloNFe tipo) {
  // Each kind of document has its own template setting, and the checks below run from cheapest to
  // most specific so that each failure gets its own message.
  const std::string& valor = tipo == TTipoModeloNFe::Danfe    ? FastFile
                             : tipo == TTipoModeloNFe::Evento ? FastFileEvento
                                                              : FastFileInutilizacao;
  const std::string qual = tipo == TTipoModeloNFe::Danfe    ? "do DANFE"
                           : tipo == TTipoModeloNFe::Evento ? "do EVENTO"
                                                            : "de INUTILIZAÇÃO";
  if (text::Trim(valor).empty())
    throw EFiscNFeDANFEFR("Caminho do arquivo de impressão " + qual + " não assinalado.");
  // The length test keeps size() - 4 from wrapping around on short values. The comparison ignores
  // case, so ".fr3" passes as well.
  const std::string fim = valor.size() >= 4 ? text::UpperAscii(valor.substr(valor.size() - 4)) : "";
  if (fim != ".FR3") {
    const std::string t = text::Trim(valor);
    // A value without the extension is taken for template text, not a path. The message quotes at
    // most 40 characters of it, with "..." when more follow.
    throw EFiscNFeDANFEFR("Modelo de impressão " + qual + " em texto não suportado: \"" + std::string(text::FirstChars(t, 40)) +
                          (text::Utf8Length(t) > 40 ? "..." : "") + "\".");
  }
  // With an error code, a path that cannot be examined counts as not being a file and gets the
  // message below, not a filesystem exception.
  std::error_code ec;
  // The installation path as the settings write it ("C:\\Quinvo\\NFe\\...").
  if (!fs::is_regular_file(paths::Resolve(valor), ec))
    throw EFiscNFeDANFEFR("Caminho do arquivo de impressão " + qual + " \"" + valor + "\" inválido.");
  // The file only has to exist; the drawing comes from the model registered under that name. The
  // kind must match too, so an event template assigned to FastFile is refused.
  const TModeloNFe* m = ModelosNFe().Find(valor);
  if (!m || m->tipo != tipo)
    throw EFiscNFeDANFEFR("Modelo de impressão " + qual + " \"" + valor + "\" não suportado.");
  return *m;
}

// ---- Preparing ----

void TFiscNFeFRClass::Preparar(const TModeloNFe& m, bool limpar) {
  // Works on a copy, so the registered model keeps its own margins. A component margin replaces
  // the model's only when above zero: with 0 on the left and 8 on top, only the top changes.
  report::Margins margens = m.margens;
  auto troca = [](double& pagina, double valor) {
    if (valor > 0) pagina = valor;
  };
  troca(margens.top, FOwner->MargemSuperior());
  troca(margens.bottom, FOwner->MargemInferior());
  troca(margens.left, FOwner->MargemEsquerda());
  troca(margens.right, FOwner->MargemDireita());
  // Without clearing, the new pages follow those already prepared, which is how several notes or
  // events end up in one document.
  if (limpar) FPaginas = report::Document();
  report::Document parte = m.desenhar(*FOwner, margens);
  FPaginas.Append(std::move(parte));
}

bool TFiscNFeFRClass::PrepareReport(nfe::TNFe* ANFE) {
  const TModeloNFe& m = CarregarModelo(TTipoModeloNFe::Danfe);
  // AjustarOpcoes reads these copies, so a print mode changed after preparing counts only from the
  // next DANFE prepare.
  ModoRelatorio = PrintMode;
  FolhaRelatorio = PrintOnSheet;
  // A note passed in wins over the index and needs no linked component.
  if (ANFE) {
    FNFe = ANFE;
    CarregaDadosNFe();
    Preparar(m, true);
    return !FPaginas.pages.empty();
  }
  if (!FOwner->FiscNFe()) throw EFiscNFeDANFEFR("Propriedade FiscNFe não assinalada.");
  auto& notas = FOwner->FiscNFe()->NotasFiscais();
  const int k = FOwner->IndexImpressaoIndividual();
  // The index counts from one, so 1 selects Items(0). Zero and negative values fall through to the
  // whole list.
  if (k > 0) {
    FNFe = &notas.Items(k - 1).NFe();
    CarregaDadosNFe();
    Preparar(m, true);
    return !FPaginas.pages.empty();
  }
  // Cleared here as well, because with an empty list the loop never runs and pages from an earlier
  // prepare would be reported as a result.
  FPaginas = report::Document();
  for (int i = 0; i < notas.Count(); ++i) {
    FNFe = &notas.Items(i).NFe();
    CarregaDadosNFe();
    Preparar(m, i == 0);
  }
  return !FPaginas.pages.empty();
}

bool TFiscNFeFRClass::PrepareReportEvento(nfe::TNFe* ANFE) {
  TFiscNFeDANFEFR& o = *FOwner;
  // Zero means that no event was chosen and becomes the first. Events count from one, and the
  // lookups below subtract one.
  if (o.IndexImpressaoEventosIndividual == 0) o.IndexImpressaoEventosIndividual = 1;
  // Pages are kept only for the second and later events of a run marked -2: -2 with event 2
  // appends, while -2 with event 1, or -1 with event 2, starts afresh. This must be worked out
  // before the search below, which can overwrite the note index.
  const bool limpar = !(o.IndexImpressaoIndividual() == -2 && o.IndexImpressaoEventosIndividual != 1);
  const TModeloNFe& m = CarregarModelo(TTipoModeloNFe::Evento);
  if (!o.FiscNFe()) throw EFiscNFeDANFEFR("Propriedade FiscNFe não assinalada.");
  FEvento = &o.FiscNFe()->EventoNFe();
  CarregaDadosEventos();
  FNFe = ANFE;
  if (!FNFe) {
    const std::string id = dfe::RemoverPrefixoChave(FEvento->Evento.Items(o.IndexImpressaoEventosIndividual - 1).InfEvento.id);
    // The note's key is the 44 characters after the first 6 of the event id, hence the minimum of
    // 50. A shorter id gives an empty key, which stops the search before it starts.
    const std::string chave = id.size() >= 50 ? id.substr(6, 44) : "";
    auto& notas = o.FiscNFe()->NotasFiscais();
    for (int i = 0; i < notas.Count() && !chave.empty(); ++i)
      if (text::UpperAscii(dfe::RemoverPrefixoChave(notas.Items(i).NFe().infNFe.ID)) == text::UpperAscii(chave)) {
        FNFe = &notas.Items(i).NFe();
        o.SetIndexImpressaoIndividual(i + 1);
        break;
      }
  }
  // An event whose note is not in the list is still prepared, from the event data alone.
  PossuiNFe = FNFe != nullptr;
  if (FNFe) CarregaDadosNFe();
  Preparar(m, limpar);
  return !FPaginas.pages.empty();
}

bool TFiscNFeFRClass::PrepareReportInutilizacao() {
  const TModeloNFe& m = CarregarModelo(TTipoModeloNFe::Inutilizacao);
  if (!FOwner->FiscNFe()) throw EFiscNFeDANFEFR("Propriedade FiscNFe não assinalada.");
  FInutilizacao = &FOwner->FiscNFe()->InutNFe();
  CarregaDadosInutilizacao();
  Preparar(m, true);
  return !FPaginas.pages.empty();
}

// ---- The component ----

TFiscNFeDANFEFR::TFiscNFeDANFEFR(TComponent* AOwner)
    : TFiscNFeDANFEClass(AOwner),
      FdmDanfe(std::make_unique<TFiscNFeFRClass>(this)),
      FastFile(FdmDanfe->FastFile),
      FastFileEvento(FdmDanfe->FastFileEvento),
      FastFileInutilizacao(FdmDanfe->FastFileInutilizacao),
      PrintMode(FdmDanfe->PrintMode),
      PrintOnSheet(FdmDanfe->PrintOnSheet),
      BorderIcon(FdmDanfe->BorderIcon),
      ExibeCaptionButton(FdmDanfe->ExibeCaptionButton),
      ZoomModePadrao(FdmDanfe->ZoomModePadrao),
      ThreadSafe(FdmDanfe->ThreadSafe) {}

std::pair<double, double> FolhaDoCodigo(int codigo) {
  static const std::map<int, std::pair<double, double>> kFolhas = {
      {1, {215.9, 279.4}}, {5, {215.9, 355.6}}, {8, {297, 420}}, {9, {210, 297}}, {11, {148, 210}}};
  const auto f = kFolhas.find(codigo);
  // Unlisted codes use the sheet of code 9, so 11 gives 148 x 210 and 99 gives 210 x 297.
  return f == kFolhas.end() ? kFolhas.at(9) : f->second;
}

void TFiscNFeFRClass::AjustarOpcoes(report::PreviewOptions& o, bool danfe) const {
  static const std::map<TfrxZoomMode, report::PreviewZoom> kZoom = {{zmDefault, report::PreviewZoom::PageWidth},
                                                                    {zmPageWidth, report::PreviewZoom::PageWidth},
                                                                    {zmWholePage, report::PreviewZoom::WholePage},
                                                                    {zmManyPages, report::PreviewZoom::ManyPages}};
  // at() throws for a mode missing from the table, so a new zoom mode needs a row here.
  o.zoom = kZoom.at(ZoomModePadrao);
  // Each window button needs biSystemMenu as well as its own flag.
  o.minimizeButton = BorderIcon.biSystemMenu && BorderIcon.biMinimize;
  o.maximizeButton = BorderIcon.biSystemMenu && BorderIcon.biMaximize;
  o.helpButton = BorderIcon.biSystemMenu && BorderIcon.biHelp;
  if (ModoRelatorio == pmScale) {
    const auto [largura, altura] = FolhaDoCodigo(FolhaRelatorio);
    o.print.sheetWidth = largura;
    o.print.sheetHeight = altura;
  }
  // Only the DANFE drops the print dialog in this mode; events and invalidations pass false and
  // keep their setting.
  if (danfe && ThreadSafe) o.print.showDialog = false;
}

TFiscNFeDANFEFR::~TFiscNFeDANFEFR() = default;

void TFiscNFeDANFEFR::Exportar(const std::string& titulo, const std::string& nomePadrao, std::string* AStream) {
  // Exports a copy, so the title and author set here do not end up in the prepared pages.
  report::Document doc = FdmDanfe->Paginas();
  doc.info.author = doc.info.creator = Sistema;
  doc.info.title = doc.info.subject = doc.info.keywords = titulo;
  // The stream's previous content is replaced. No file is written, ArquivoPDF stays as it was and
  // nomePadrao is not used, which is why stream callers pass an empty name.
  if (AStream) {
    *AStream = report::PdfBytes(doc);
    return;
  }
  const std::string arquivo = NomeArquivoPDF(*this, nomePadrao);
  std::error_code ec;
  // The error code keeps a folder that cannot be created from raising at this point.
  fs::create_directories(fs::path(arquivo).parent_path(), ec);
  TDFeReportFortes::GravarPDF(doc, arquivo);
  FdmDanfe->ArquivoFiltroPDF = arquivo;
  SetArquivoPDF(arquivo);
}

const report::Document* TFiscNFeDANFEFR::PreparedReport() {
  // A blank template gives null here, where the prepare step would raise. The pointer returned
  // otherwise belongs to FdmDanfe, and its pages change with the next prepare.
  if (text::Trim(FastFile).empty()) return nullptr;
  return FdmDanfe->PrepareReport(nullptr) ? &FdmDanfe->Paginas() : nullptr;
}

const report::Document* TFiscNFeDANFEFR::PreparedReportEvento() {
  if (text::Trim(FastFileEvento).empty()) return nullptr;
  return FdmDanfe->PrepareReportEvento(nullptr) ? &FdmDanfe->Paginas() : nullptr;
}

const report::Document* TFiscNFeDANFEFR::PreparedReportInutilizacao() {
  if (text::Trim(FastFileInutilizacao).empty()) return nullptr;
  return FdmDanfe->PrepareReportInutilizacao() ? &FdmDanfe->Paginas() : nullptr;
}

void TFiscNFeDANFEFR::ImprimirDANFE(nfe::TNFe* ANFe) {
  // Any negative index selects the whole list when ANFe is null. Calling ImprimirDANFEResumido
  // directly keeps the current index, so 2 would print only the second note.
  SetIndexImpressaoIndividual(-1);
  ImprimirDANFEResumido(ANFe);
}

void TFiscNFeDANFEFR::ImprimirDANFEResumido(nfe::TNFe* ANFe) {
  if (!FdmDanfe->PrepareReport(ANFe)) return;
  // Valid only after a successful prepare. For a whole list this is the last note loaded, so the
  // default file name carries that note's key.
  const nfe::TNFe& n = *FdmDanfe->FNFe;
  report::DocInfo info{"Nota Fiscal Eletrônica", "Nota Fiscal Eletrônica", Sistema, "Nota Fiscal Eletrônica", Sistema};
  TDFeReportFortes::Exibir(FdmDanfe->Paginas(), *this, "DANFE", NomeArquivoPDF(*this, ChaveParaArquivo(n) + "-nfe.pdf"),
                           info, [this](report::PreviewOptions& o) { FdmDanfe->AjustarOpcoes(o, true); },
                           &FdmDanfe->ArquivoFiltroPDF);
}

void TFiscNFeDANFEFR::ImprimirDANFEPDF(nfe::TNFe* ANFe) {
  auto uma = [&](nfe::TNFe* n) {
    if (!FdmDanfe->PrepareReport(n)) {
      // Clears the path so that the caller does not take the previous note's file for this one.
      SetArquivoPDF("");
      return;
    }
    Exportar("Nota Fiscal Eletrônica", ChaveParaArquivo(*FdmDanfe->FNFe) + "-nfe.pdf", nullptr);
  };
  if (ANFe) {
    uma(ANFe);
    return;
  }
  if (!FiscNFe()) throw EFiscNFeDANFEFR("Propriedade FiscNFe não assinalada.");
  for (int i = 1; i <= FiscNFe()->NotasFiscais().Count(); ++i) {
    // Setting the index makes each prepare pick a single note, which gives one export per note
    // instead of one document for the list.
    SetIndexImpressaoIndividual(i);
    uma(nullptr);
  }
}

void TFiscNFeDANFEFR::ImprimirDANFEPDF(std::string& AStream, nfe::TNFe* ANFe) {
  // With a null ANFe the current index decides: 0 puts all notes into one PDF, 2 only the second.
  // If no pages result, the stream is left untouched.
  if (FdmDanfe->PrepareReport(ANFe)) Exportar("Nota Fiscal Eletrônica", "", &AStream);
}

std::string TFiscNFeDANFEFR::NomeEvento() {
  // Needs a linked component and an event index of at least 1. PrepareReportEvento ensures both,
  // so this is called after it.
  const auto& e = FiscNFe()->EventoNFe().Evento.Items(IndexImpressaoEventosIndividual - 1).InfEvento;
  return ParteNomeArquivo(dfe::RemoverPrefixoChave(e.id)) + "-procEventoNFe.pdf";
}

void TFiscNFeDANFEFR::ImprimirEVENTO(nfe::TNFe* ANFe) {
  SetIndexImpressaoIndividual(-2);
  // Without an NF-e the events of the component's request are counted; with
  // one the prepare checks the template and the component in its own order.
  if (!ANFe && !FiscNFe()) throw EFiscNFeDANFEFR("Propriedade FiscNFe não assinalada.");
  const int total = ANFe ? 1 : FiscNFe()->EventoNFe().Evento.Count();
  report::DocInfo info{"Eventos Nota Fiscal Eletrônica", "Eventos Nota Fiscal Eletrônica", Sistema,
                       "Eventos Nota Fiscal Eletrônica", Sistema};
  // Each event is prepared and shown or printed on its own. An event whose
  // note is found marks that note's position, so the next event starts a
  // fresh report; otherwise its pages follow the ones already prepared.
  for (int i = 1; i <= total; ++i) {
    IndexImpressaoEventosIndividual = i;
    if (FdmDanfe->PrepareReportEvento(nullptr))
      TDFeReportFortes::Exibir(FdmDanfe->Paginas(), *this, "Evento", NomeArquivoPDF(*this, NomeEvento()), info,
                               [this](report::PreviewOptions& o) { FdmDanfe->AjustarOpcoes(o, false); },
                               &FdmDanfe->ArquivoFiltroPDF);
    // Exibir receives the address of this field, so the path is copied back once it returns.
    SetArquivoPDF(FdmDanfe->ArquivoFiltroPDF);
  }
}

void TFiscNFeDANFEFR::ImprimirEVENTOPDF(nfe::TNFe* ANFe) {
  // Unlike the -2 used for printing, this makes every event start a fresh report, so each file
  // holds one event.
  SetIndexImpressaoIndividual(-1);
  if (!ANFe && !FiscNFe()) throw EFiscNFeDANFEFR("Propriedade FiscNFe não assinalada.");
  const int total = ANFe ? 1 : FiscNFe()->EventoNFe().Evento.Count();
  for (int i = 1; i <= total; ++i) {
    IndexImpressaoEventosIndividual = i;
    if (FdmDanfe->PrepareReportEvento(ANFe))
      Exportar("Eventos Nota Fiscal Eletrônica", NomeEvento(), nullptr);
    else
      SetArquivoPDF("");
  }
  // Back to "not chosen", so a later prepare called on its own starts at the first event and not
  // at the last one exported.
  IndexImpressaoEventosIndividual = 0;
}

void TFiscNFeDANFEFR::ImprimirEVENTOPDF(std::string& AStream, nfe::TNFe* ANFe) {
  // No index is set here: the event is the one currently selected, or the first when none is.
  if (FdmDanfe->PrepareReportEvento(ANFe)) Exportar("Eventos Nota Fiscal Eletrônica", "", &AStream);
}

namespace {
// The component must not be null; callers reach this only after a prepare that raises without one.
std::string NomeInutilizacao(nfe::TFiscNFe* c) {
  return ParteNomeArquivo(dfe::RemoverPrefixoChave(c->InutNFe().ID)) + "-procInutNFe.pdf";
}
}  // namespace

void TFiscNFeDANFEFR::ImprimirINUTILIZACAO(nfe::TNFe*) {
  if (!FdmDanfe->PrepareReportInutilizacao()) return;
  report::DocInfo info{"Inutilização de Numeração", "Inutilização de Numeração", Sistema, "Inutilização de Numeração",
                       Sistema};
  TDFeReportFortes::Exibir(FdmDanfe->Paginas(), *this, "Inutilização",
                           NomeArquivoPDF(*this, NomeInutilizacao(FiscNFe())), info,
                           [this](report::PreviewOptions& o) { FdmDanfe->AjustarOpcoes(o, false); },
                           &FdmDanfe->ArquivoFiltroPDF);
}

void TFiscNFeDANFEFR::ImprimirINUTILIZACAOPDF(nfe::TNFe*) {
  if (!FdmDanfe->PrepareReportInutilizacao()) {
    // As with notes and events, a prepare without pages leaves an empty path and not the previous
    // file's.
    SetArquivoPDF("");
    return;
  }
  Exportar("Inutilização de Numeração", NomeInutilizacao(FiscNFe()), nullptr);
}

void TFiscNFeDANFEFR::ImprimirINUTILIZACAOPDF(std::string& AStream, nfe::TNFe*) {
  if (FdmDanfe->PrepareReportInutilizacao()) Exportar("Inutilização de Numeração", "", &AStream);
}

}  // namespace quinvo::prints
