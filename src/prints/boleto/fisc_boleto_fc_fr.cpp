/*
 * Prints bank slips by filling a slip template with one bank record, one beneficiary record and
 * one record per title, then sends the pages to a PDF, a stream, a printer, a preview, HTML or
 * JPEG files. Every print passes through Preparar, which empties the three tables, and
 * PrepararRelatorio, which loads the template, fills the tables and draws the document. Imprimir()
 * then picks the output by Filtro; the stream form only switches Filtro and PDFExport.Stream for
 * one call and runs the same path. The parsed template in fModelo and the export objects are
 * members, so they outlive a print. ModoThread suppresses the print setup, the PDF dialog and the
 * preview.
 */
#include "prints/boleto/fisc_boleto_fc_fr.h"

#include <QPrinterInfo>
#include <filesystem>
#include <fstream>

#include "boleto/banks/banestes.h"
#include "platform/base/text.h"
#include "platform/os/atomic_file.h"
#include "platform/report/pdf_encrypt.h"
#include "prints/boleto/html_export.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "platform/ui/dialogs.h"
#include "prints/report_base/number_format.h"
#include "prints/boleto/slip_template.h"

namespace quinvo::prints::boleto {

namespace {

namespace fs = std::filesystem;
using namespace quinvo::boleto;

// The ASBACE key of a Banestes title (empty for every other bank).
std::string Asbace(TFiscBancoClass& layout, const TFiscTitulo& t) {
  // The cast yields null for another bank's layout class, and the short circuit below keeps that
  // null from being used. The bank number must be 21 as well, so the class alone is not enough to
  // get a key.
  auto* banestes = dynamic_cast<TFiscBancoBanestes*>(&layout);
  return banestes && layout.Numero == 21 ? banestes->CalcularCampoASBACE(t) : std::string();
}
// An export's dialog: the file to write, proposing the export's own name.
// False when the user cancels or leaves the name empty: nothing is written.
bool ArquivoDaExportacao(const std::string& titulo, std::string& arquivo) {
  // The dialog edits a copy, so on cancel or a blank answer the caller's name stays as it was. A
  // name made only of blanks counts as empty because it is trimmed first.
  std::string escolhido = arquivo;
  if (!ui::InputQuery(titulo, "Arquivo (com a pasta):", escolhido)) return false;
  escolhido = text::Trim(escolhido);
  if (escolhido.empty()) return false;
  arquivo = escolhido;
  return true;
}
std::string Data(TFiscData d) { return FormatarDataBoleto(d, "dd/mm/yyyy"); }
// The cast comes before the division so that the division is done in floating point and the cents
// are kept.
std::string Moeda(TFiscMoeda v) { return FormatarComMascara(static_cast<double>(v) / kMoedaUnidade, ",0.00"); }
// A type other than pFisica and pJuridica falls through to the neutral "DOC.: ", so the prefix is
// never empty.
std::string Prefixo(TFiscPessoa p) {
  return p == TFiscPessoa::pFisica ? "CPF: " : p == TFiscPessoa::pJuridica ? "CNPJ: " : "DOC.: ";
}
// A dataset text field holds at most `n` characters.
std::string Corte(const std::string& s, size_t n) { return std::string(text::FirstChars(s, n)); }

}  // namespace

void DefinirImpressoraPadrao(TFiscRelatorioFR& relatorio) {
  try {
    // Starts from fresh options so that no printer, copy count or dialog flag of an earlier job
    // survives. It comes before the printer lookup, which may leave the name unset.
    relatorio.PrintOptions = report::PrintOptions();
    const QString padrao = QPrinterInfo::defaultPrinterName();
    // Without a default printer on the machine the name keeps its default value.
    if (!padrao.isEmpty()) relatorio.PrintOptions.printer = padrao.toStdString();
  } catch (...) {
    // The caller always goes on: the engine picks a printer itself.
  }
}

// The title at fIndice. A negative index turns into a huge size_t in the cast, so at() throws
// std::out_of_range instead of reading before the list.
TFiscTitulo& TFiscBoletoFCFR::Titulo() const {
  ConferirImpressao();
  return *FiscBoleto->ListadeBoletos().at(static_cast<size_t>(fIndice));
}

// FastReportFile holds either a path or the template text itself. It counts as a path when ".fr3"
// appears anywhere in it, in upper or lower case: "Boleto.fr3" is opened as a file, other text is
// parsed directly. Returns true for a file and false for text; each unusable input throws
// EFiscBoletoFCFR.
bool TFiscBoletoFCFR::CarregaFastReportFile() {
  const std::string modelo = text::Trim(FastReportFile);
  if (modelo.empty()) throw EFiscBoletoFCFR("Caminho ou o arquivo de impressão do boleto não assinalado.");
  if (text::UpperAscii(modelo).find(".FR3") != std::string::npos) {
    // With the error code overload a failing file system query answers false and ends in the
    // message below, not in a filesystem_error.
    std::error_code ec;
    if (!fs::is_regular_file(FastReportFile, ec))
      throw EFiscBoletoFCFR("Caminho do arquivo de impressão do boleto \"" + FastReportFile + "\" inválido.");
    std::ifstream in(FastReportFile, std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Templates of this system's own format only; other engines' files
    // need an engine this version lacks.
    if (!IsSlipTemplate(texto))
      throw EFiscBoletoFCFR("Modelo de impressão do boleto \"" + FastReportFile + "\" não suportado nesta versão");
    fModelo = ReadSlipTemplate(texto, FastReportFile);
    // Set only after the template was read. A non-empty name is what tells PrepararRelatorio,
    // under ModoThread, that fModelo can be used again.
    Report.FileName = FastReportFile;
    return true;
  }
  if (!IsSlipTemplate(FastReportFile))
    throw EFiscBoletoFCFR("Modelo de impressão do boleto em texto não suportado nesta versão: use o arquivo Boleto.fr3");
  fModelo = ReadSlipTemplate(FastReportFile, "texto do modelo");
  // The empty name marks a template that came as text, so PrepararRelatorio reads it again at the
  // next print even under ModoThread.
  Report.FileName.clear();
  return false;
}

// Appends to the three tables without clearing them, so Preparar has to empty them first. The
// title list must hold at least one title, since the beneficiary record takes its code from the
// first.
void TFiscBoletoFCFR::CarregarDados() {
  TFiscBoleto& b = *FiscBoleto;
  TFiscBanco& banco = b.Banco();
  const TFiscCedente& c = b.Cedente;
  std::string orientacoes;
  // The line break goes before each line once there is text, so the result has none at its end:
  // "A" and "B" give "A\nB".
  for (const std::string& l : banco.BancoClass().OrientacoesBanco) orientacoes += (orientacoes.empty() ? "" : "\n") + l;
  // The bank number is padded to three digits, so 1 becomes "001". A check digit of 10 or more
  // prints as "X", since the field holds one character.
  cdsBanco.Registros.push_back({{"Numero", Corte(text::PadLeft(std::to_string(banco.Numero()), 3, '0'), 20)},
                             {"Digito", banco.Digito() >= 10 ? "X" : Corte(std::to_string(banco.Digito()), 1)},
                             {"Nome", Corte(banco.Nome(), 100)},
                             {"DirLogo", Corte(DirLogo(), 254)},
                             {"OrientacoesBanco", Corte(orientacoes, 254)},
                             {"CIP", Corte(banco.CIP, 3)}});
  // CodigoCedente is built from title 0 even when a single other title is printed. The enum fields
  // are stored as their ordinal numbers in text, so reordering those enums would change what a
  // template receives.
  cdsCedente.Registros.push_back(
      {{"Nome", Corte(c.Nome, 100)},
       {"CodigoCedente", Corte(banco.BancoClass().MontarCampoCodigoCedente(*b.ListadeBoletos().at(0)), 20)},
       {"CodigoTransmissao", Corte(c.CodigoTransmissao, 20)},
       {"Agencia", Corte(c.Agencia, 5)},
       {"AgenciaDigito", Corte(c.AgenciaDigito, 2)},
       {"Conta", Corte(c.Conta, 20)},
       {"ContaDigito", Corte(c.ContaDigito, 2)},
       {"Modalidade", Corte(c.Modalidade, 20)},
       {"Convenio", Corte(c.Convenio, 20)},
       {"ResponEmissao", std::to_string(static_cast<int>(c.ResponEmissao))},
       {"CNPJCPF", Corte(c.CNPJCPF, 18)},
       {"TipoInscricao", std::to_string(static_cast<int>(c.TipoInscricao))},
       {"Logradouro", Corte(c.Logradouro, 100)},
       {"NumeroRes", Corte(c.NumeroRes, 10)},
       {"Complemento", Corte(c.Complemento, 100)},
       {"Bairro", Corte(c.Bairro, 100)},
       {"Cidade", Corte(c.Cidade, 100)},
       {"UF", Corte(c.UF, 2)},
       {"CEP", Corte(c.CEP, 9)},
       {"Telefone", Corte(c.Telefone, 15)}});
  // A negative index means all titles, in list order; 0 or more loads that title alone, and an
  // index past the end makes at() throw in CarregarTitulo.
  if (IndiceImprimirIndividual >= 0) {
    CarregarTitulo(static_cast<size_t>(IndiceImprimirIndividual));
  } else {
    for (size_t i = 0; i < b.ListadeBoletos().size(); ++i) CarregarTitulo(i);
  }
}

// Adds one title's record to cdsTitulo. The bank's layout class formats the bank-specific fields,
// so the same template can serve several banks.
void TFiscBoletoFCFR::CarregarTitulo(size_t indice) {
  TFiscBoleto& b = *FiscBoleto;
  TFiscBancoClass& layout = b.Banco().BancoClass();
  TFiscTitulo& t = *b.ListadeBoletos().at(indice);
  // Overwritten for each title so that the messages of the previous one do not run into this one.
  // The default messages go into this member, not into the title, which would otherwise collect
  // them again at each print.
  MensagemPadrao = t.Mensagem;
  b.AdicionarMensagensPadroes(t, MensagemPadrao);
  std::string mensagem;
  for (const std::string& l : MensagemPadrao) mensagem += (mensagem.empty() ? "" : "\n") + l;
  // Built once and used for both CodBarras and LinhaDigitavel, so the bars and the typed line come
  // from the same code.
  const std::string barras = b.Banco().MontarCodigoBarras(t);
  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  // Dates, amounts and enums become text here, and most texts are cut to their field's length.
  // ValorMoraJuros is formatted without the money scaling and with up to four decimals, as a daily
  // interest such as 0.0333 would lose its last digits with two.
  cdsTitulo.Registros.push_back({{"NossoNum", Corte(layout.MontarCampoNossoNumero(t), 100)},
                              {"CodCedente", Corte(layout.MontarCampoCodigoCedente(t), 100)},
                              {"CodBarras", Corte(barras, 100)},
                              {"LinhaDigitavel", Corte(b.Banco().MontarLinhaDigitavel(barras, &t), 100)},
                              {"TipoDoc", Prefixo(b.Cedente.TipoInscricao)},
                              {"Vencimento", Data(t.Vencimento)},
                              {"DataDocumento", Data(t.DataDocumento)},
                              {"NumeroDocumento", Corte(t.NumeroDocumento, 20)},
                              {"TotalParcelas", std::to_string(t.TotalParcelas)},
                              {"Parcela", std::to_string(t.Parcela)},
                              {"EspecieDoc", Corte(t.EspecieDoc, 10)},
                              {"EspecieMod", Corte(t.EspecieMod, 10)},
                              {"UsoBanco", Corte(t.UsoBanco, 4)},
                              {"Aceite", Corte(AceiteToStr(t), 3)},
                              {"DataProcessamento", Data(t.DataProcessamento)},
                              {"NossoNumero", Corte(t.LerNossoNumero(), 20)},
                              {"Carteira", Corte(layout.MontarCampoCarteira(t), 20)},
                              {"ValorDocumento", Moeda(t.ValorDocumento)},
                              {"LocalPagamento", Corte(t.LocalPagamento, 100)},
                              {"ValorMoraJuros", FormatarComMascara(t.ValorMoraJuros, ",0.00##")},
                              {"ValorDesconto", Moeda(t.ValorDesconto)},
                              {"ValorAbatimento", Moeda(t.ValorAbatimento)},
                              {"DataMoraJuros", Data(t.DataMoraJuros)},
                              {"DataDesconto", Data(t.DataDesconto)},
                              {"DataAbatimento", Data(t.DataAbatimento)},
                              {"DataProtesto", Data(t.DataProtesto)},
                              {"PercentualMulta", NumeroSimples(t.PercentualMulta)},
                              {"Mensagem", Corte(mensagem, 600)},
                              {"OcorrenciaOriginal", std::to_string(static_cast<int>(t.OcorrenciaOriginal.Tipo))},
                              {"Instrucao1", Corte(t.Instrucao1, 300)},
                              {"Instrucao2", Corte(t.Instrucao2, 300)},
                              {"Instrucao3", Corte(t.Instrucao3, 300)},
                              {"TextoLivre", Corte(t.TextoLivre, 2000)},
                              {"Asbace", Corte(Asbace(layout, t), 40)},
                              {"EMV", Corte(t.LerQrCode().emv, 500)},
                              {"ArquivoLogoEmp", Corte(t.ArquivoLogoEmp, 300)},
                              {"Sacado_NomeSacado", Corte(s.NomeSacado, 100)},
                              {"Sacado_CNPJCPF", Corte(s.CNPJCPF, 18)},
                              {"Sacado_Logradouro", Corte(s.Logradouro, 100)},
                              {"Sacado_Complemento", Corte(s.Complemento, 100)},
                              {"Sacado_Numero", Corte(s.Numero, 10)},
                              {"Sacado_Bairro", Corte(s.Bairro, 100)},
                              {"Sacado_Cidade", Corte(s.Cidade, 100)},
                              {"Sacado_UF", Corte(s.UF, 2)},
                              {"Sacado_CEP", Corte(s.CEP, 9)},
                              {"Sacado_Fone", Corte(s.Fone, 100)},
                              {"Sacado_Avalista", Corte(s.Avalista(), 100)},
                              {"Sacado_Avalista_Nome", Corte(a.NomeAvalista, 100)},
                              {"Sacado_Avalista_CNPJCPF", Corte(a.CNPJCPF, 18)},
                              {"Sacado_Avalista_Logradouro", Corte(a.Logradouro, 100)},
                              {"Sacado_Avalista_Numero", Corte(a.Numero, 10)},
                              {"Sacado_Avalista_Complemento", Corte(a.Complemento, 100)},
                              {"Sacado_Avalista_Bairro", Corte(a.Bairro, 100)},
                              {"Sacado_Avalista_Cidade", Corte(a.Cidade, 100)},
                              {"Sacado_Avalista_UF", Corte(a.UF, 2)},
                              {"Sacado_Avalista_CEP", Corte(a.CEP, 9)}});
}

std::optional<report::Document> TFiscBoletoFCFR::PrepararRelatorio() {
  // With ModoThread a template read from a file is read once and kept; a
  // template given as text is read again at each print.
  if (!ModoThread || Report.FileName.empty()) CarregaFastReportFile();
  // The bank logo only for a template that shows it.
  const std::shared_ptr<const QImage> logo = UsesBankLogo(fModelo) ? CarregarLogoBanco() : nullptr;
  // Has to run before the drawing, which reads record 0 of the bank and beneficiary tables.
  CarregarDados();
  report::Document doc = DrawSlips(fModelo, cdsBanco.Registros.at(0), cdsCedente.Registros.at(0),
                                   cdsTitulo.Registros, SoftwareHouse, logo);
  if (doc.pages.empty()) return std::nullopt;
  return doc;
}

std::optional<report::Document> TFiscBoletoFCFR::Preparar() {
  // Runs before the tables are cleared, so if the bank's check throws, the data of the last print
  // is still in place.
  FiscBoleto->Banco().BancoClass().ConferirImpressao();
  // CarregarDados only appends. Without these clears a second print would take the first print's
  // bank and beneficiary from record 0 and draw its titles again.
  cdsBanco.Clear();
  cdsCedente.Clear();
  cdsTitulo.Clear();
  return PrepararRelatorio();
}

// Goes through the same base call and Preparar as Imprimir(), after checking the mandatory data,
// but hands the document to the caller instead of sending it to an output. Empty when no page was
// drawn.
std::optional<report::Document> TFiscBoletoFCFR::PreparedReport() {
  if (FiscBoleto) FiscBoleto->ChecarDadosObrigatorios();
  TFiscBoletoFCClass::Imprimir();
  return Preparar();
}

void TFiscBoletoFCFR::Imprimir(std::ostream* AStream) {
  TFiscBoletoFCClass::Imprimir(AStream);
  // Restores the filter and detaches the stream when the call ends, also by an exception.
  // Otherwise a later print would still write to the caller's stream, which may be gone by then.
  struct Voltar {
    TFiscBoletoFCFR& c;
    // Copied from c while voltar is built, so voltar must be created before Filtro is changed
    // below. It also relies on c being declared first, as members are initialized in declaration
    // order.
    TFiscBoletoFCFiltro filtro = c.Filtro;
    ~Voltar() {
      c.Filtro = filtro;
      c.PDFExport.Stream = nullptr;
    }
  } voltar{*this};
  Filtro = TFiscBoletoFCFiltro::fiPDF;
  PDFExport.Stream = AStream;
  Imprimir();
}

void TFiscBoletoFCFR::Imprimir() {
  TFiscBoletoFCClass::Imprimir();
  const std::optional<report::Document> preparado = Preparar();
  if (!preparado) return;  // nothing prepared: nothing printed, no message
  const report::Document& doc = *preparado;
  if (Impressora.empty()) {
    DefinirImpressoraPadrao(Report);
  } else {
    Report.PrintOptions = report::PrintOptions();
    Report.PrintOptions.printer = Impressora;
  }
  // Set after the printer was chosen, because both branches above replace PrintOptions as a whole
  // and would wipe these two values.
  Report.PrintOptions.showDialog = MostrarSetup && !ModoThread;
  Report.PrintOptions.copies = NumCopias();
  switch (Filtro) {
    case TFiscBoletoFCFiltro::fiPDF:
    case TFiscBoletoFCFiltro::fiNenhum:
      PDFExport.ShowDialog = !ModoThread && MostrarSetup;
      PDFExport.ShowProgress = !ModoThread && MostrarProgresso;
      // Starts from NomeArquivo() at each print, unlike the HTML and JPEG names, which keep a name
      // that is already set.
      PDFExport.FileName = NomeArquivo();
      if (Filtro == TFiscBoletoFCFiltro::fiPDF) {
        // The export's dialog may name another file; cancelled, nothing is
        // written.
        if (PDFExport.ShowDialog && !PDFExport.Stream && !ArquivoDaExportacao("Salvar PDF", PDFExport.FileName))
          return;
        // With a password the PDF opens only with it and allows printing alone.
        if (PDFExport.Stream) {
          const std::string pdf = PdfSenha.empty() ? report::PdfBytes(doc)
                                                   : report::EncryptPdfPrintOnly(report::PdfBytes(doc), PdfSenha);
          PDFExport.Stream->write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
          // A stream reports a failed write through its state and by default does not throw, so
          // the state is checked here and turned into an exception.
          if (!*PDFExport.Stream) throw EFiscBoletoFCFR("Não foi possível gravar o PDF do boleto no Stream");
        } else if (PdfSenha.empty()) {
          report::WritePdfFile(doc, PDFExport.FileName);
        } else {
          report::WriteProtectedPdfFile(doc, PDFExport.FileName, PdfSenha);
        }
      } else if (!MostrarPreview || ModoThread) {
        // Reached with fiNenhum when no preview is wanted, and always under ModoThread, even if
        // MostrarPreview is set.
        report::PrintDocument(doc, Report.PrintOptions);
      } else {
        report::PreviewOptions preview;
        if (!TituloPreview.empty()) preview.caption = TituloPreview;
        preview.print = Report.PrintOptions;
        preview.pdfFile = PDFExport.FileName;
        // The PDF saved from the preview goes through the PDF export: its
        // password, and the name the user chose for it.
        const std::string senha = PdfSenha;
        // The document and the password are captured by value, so they do not depend on this
        // call's locals. The object itself is captured by pointer and must live as long as the
        // preview may call this.
        preview.exportPdf = [this, doc, senha](const std::string& file) {
          if (senha.empty()) report::WritePdfFile(doc, file);
          else report::WriteProtectedPdfFile(doc, file, senha);
          PDFExport.FileName = file;
        };
        // A preview set by the application takes the place of the built-in one and gets the same
        // options, including the PDF export above.
        if (CustomPreview) {
          CustomPreview->Mostrar(doc, preview);
        } else {
          report::ShowPreview(doc, preview);
        }
      }
      // Carries back a name chosen in the dialog, or in the preview if it was saved before the
      // preview call returned, so NomeArquivo() tells where the file went.
      if (PDFExport.FileName != NomeArquivo()) SetNomeArquivo(PDFExport.FileName);
      break;
    case TFiscBoletoFCFiltro::fiHTML:
      // A name set on the export wins; NomeArquivo() only fills an empty one.
      if (HTMLExport.FileName.empty()) HTMLExport.FileName = NomeArquivo();
      HTMLExport.ShowDialog = MostrarSetup;
      HTMLExport.ShowProgress = MostrarSetup;
      if (HTMLExport.ShowDialog && !ArquivoDaExportacao("Salvar HTML", HTMLExport.FileName)) return;
      // A false result is the only sign of a failed write, so it is turned into an exception that
      // names the file.
      if (!os::WriteFileAtomic(HTMLExport.FileName, DocumentoHtml(doc)))
        throw EFiscBoletoFCFR("Não foi possível gravar o arquivo HTML do boleto:\r\n" + HTMLExport.FileName);
      if (HTMLExport.FileName != NomeArquivo()) SetNomeArquivo(HTMLExport.FileName);
      break;
    case TFiscBoletoFCFiltro::fiJPG: {
      if (JPEGExport.FileName.empty()) JPEGExport.FileName = NomeArquivo();
      JPEGExport.ShowDialog = false;
      JPEGExport.ShowProgress = true;
      // One monochrome picture per page at 160 dpi: name001.jpg, name002.jpg ...
      const fs::path arquivo(JPEGExport.FileName);
      for (size_t i = 0; i < doc.pages.size(); ++i) {
        // The extension is taken off, the page number is added to the bare name and the extension
        // is put back: page 12 of boleto.jpg becomes boleto012.jpg. Even a single page gets its
        // number, so no file carries exactly the given name.
        fs::path pagina = arquivo;
        pagina.replace_extension();
        pagina += text::PadLeft(std::to_string(i + 1), 3, '0') + arquivo.extension().string();
        // The threshold makes each pixel plain black or white. A diffusing dither would scatter
        // dots along the edges of the bars and make the barcode harder to scan.
        const QImage img = report::RenderPage(doc.pages[i], 160).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        // The format is given explicitly, so the file is a JPEG whatever extension the name has. A
        // failure stops at this page and leaves the pages already saved on disk.
        if (!img.save(QString::fromStdString(pagina.string()), "JPEG", 100))
          throw EFiscBoletoFCFR("Não foi possível gravar a imagem do boleto:\r\n" + pagina.string());
      }
      if (JPEGExport.FileName != NomeArquivo()) SetNomeArquivo(JPEGExport.FileName);
      break;
    }
  }
}

}  // namespace quinvo::prints::boleto
