/*
 * Writes NF-e DANFE and event prints straight to PDF through the engine. The public calls end in
 * GerarDANFE or GerarEventos, which walk the notes, build one document object per print and hand
 * it to Gravar. FStream picks the destination: a stream call sets it for its own duration through
 * StreamDaChamada, and while it is null the output goes to files. File names follow the printer
 * linked to the component, which need not be this object.
 */
#include "prints/danfe/fisc_nfe_danfe_fpdf.h"

#include <filesystem>
#include <memory>

#include "dfe/base/access_key.h"
#include "prints/danfe/danfe_evento_fpdf.h"
#include "prints/danfe/danfe_fpdf.h"
#include "prints/danfe/danfe_fpdf_rtc.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

namespace {

// Runs the engine over one document into the stream (appended) or a file
// whose folder is created first.
void Gravar(fpdf::TFPDFReport& doc, std::string* stream, const std::string& arquivo) {
  fpdf::TFPDFEngine engine(doc);
  engine.Compressed = true;
  if (stream) {
    engine.SaveToStream(*stream);
    return;
  }
  const std::string pasta = ExtrairPasta(arquivo);
  if (!pasta.empty()) std::filesystem::create_directories(pasta);
  engine.SaveToFile(arquivo);
}

// Clears the stream of a call on every way out.
struct StreamDaChamada {
  // A reference to the member itself, so FStream goes back to null even when drawing throws.
  // Otherwise a later file call would write into the string of a finished call.
  std::string*& alvo;
  StreamDaChamada(std::string*& a, std::string* s) : alvo(a) { alvo = s; }
  ~StreamDaChamada() { alvo = nullptr; }
};

}  // namespace

bool TFiscNFeDANFeFPDF::UsaLeiauteRTC(const nfe::TNFe& ANFe) const {
  // The orientation comes from the note, not from the printer's own type, so one call over several
  // notes may mix both layouts.
  return LeiauteDANFE == ldReformaTributaria &&
         (ANFe.Ide.tpImp == dfe::tiRetrato || ANFe.Ide.tpImp == dfe::tiPaisagem) && !Etiqueta;
}

TFiscNFeDANFEClass& TFiscNFeDANFeFPDF::ImpressoraVinculada() {
  // Falls back to this object when there is no component, or when its printer is null or of
  // another class.
  if (FiscNFe())
    if (auto* d = dynamic_cast<TFiscNFeDANFEClass*>(FiscNFe()->DANFE())) return *d;
  return *this;
}

void TFiscNFeDANFeFPDF::GerarDANFE(nfe::TNFe* ANFe) {
  // Notes read again from XML are owned by this list, and the documents below get raw pointers to
  // them, so it must live until the loop ends.
  auto notas = NotasDaChamada(FiscNFe(), ANFe);
  TFiscNFeDANFEClass& vinculada = ImpressoraVinculada();
  for (size_t i = 0; i < notas.size(); ++i) {
    nfe::TNFe& n = *notas[i];
    FIndexImpressaoIndividual = static_cast<int>(i);
    std::unique_ptr<fpdf::TFPDFReport> doc;
    if (UsaLeiauteRTC(n)) {
      auto d = std::make_unique<TNFeDANFeFPDFRTC>(&n, this);
      d->MensagemRodape = Sistema;
      d->ExibeEAN = ExibeEAN;
      doc = std::move(d);
    } else {
      auto d = std::make_unique<TNFeDANFeFPDF>(&n, &vinculada);
      d->MensagemRodape = Sistema;
      doc = std::move(d);
    }
    const std::string padrao = ChaveParaArquivo(n) + "-nfe.pdf";
    if (FStream) {
      SetArquivoPDF(padrao);
      Gravar(*doc, FStream, "");
    } else {
      std::string nome = NomeArquivoPDF(vinculada, padrao);
      Gravar(*doc, nullptr, nome);
      // Set after the write, so a failed file is not reported as the last one.
      SetArquivoPDF(nome);
    }
  }
}

void TFiscNFeDANFeFPDF::ImprimirDANFEPDF(nfe::TNFe* ANFe) { GerarDANFE(ANFe); }

void TFiscNFeDANFeFPDF::ImprimirDANFEPDF(std::string& AStream, nfe::TNFe* ANFe) { ImprimirDANFEPDF(&AStream, ANFe); }

void TFiscNFeDANFeFPDF::ImprimirDANFEPDF(std::string* AStream, nfe::TNFe* ANFe) {
  // Checked before the guard, because a null FStream would select the file branch.
  if (!AStream) throw nfe::EFiscNFeException("Stream not initialized");
  StreamDaChamada s(FStream, AStream);
  GerarDANFE(ANFe);
}

void TFiscNFeDANFeFPDF::GerarEventos() {
  if (!FiscNFe()) return;
  auto& notas = FiscNFe()->NotasFiscais();
  auto& eventos = FiscNFe()->EventoNFe().Evento;
  TFiscNFeDANFEClass& vinculada = ImpressoraVinculada();
  // Each loaded note takes the event at its position; a note without one
  // stops the export with the list's index error, after the files before it.
  for (int i = 0; i < notas.Count(); ++i) {
    nfe::TNFe& n = notas.Items(i).NFe();
    auto& ev = eventos.Items(i);
    TNFeDANFeEventoFPDF doc(&n, &ev);
    FIndexImpressaoIndividual = i;
    doc.MensagemRodape = Sistema;
    doc.CaractereQuebraDeLinha = CaractereQuebraDeLinha();
    if (FStream) {
      SetArquivoPDF(ChaveParaArquivo(n) + "-nfe.pdf");
      Gravar(doc, FStream, "");
    } else {
      Gravar(doc, nullptr, NomeArquivoPDF(vinculada, ev.InfEvento.TipoEvento() + ChaveParaArquivo(n) + "-nfe.pdf"));
    }
  }
}

void TFiscNFeDANFeFPDF::ImprimirEVENTOPDF(nfe::TNFe*) { GerarEventos(); }

void TFiscNFeDANFeFPDF::ImprimirEVENTOPDF(std::string& AStream, nfe::TNFe* ANFe) { ImprimirEVENTOPDF(&AStream, ANFe); }

void TFiscNFeDANFeFPDF::ImprimirEVENTOPDF(std::string* AStream, nfe::TNFe*) {
  if (!AStream) throw nfe::EFiscNFeException("Stream not initialized");
  StreamDaChamada s(FStream, AStream);
  GerarEventos();
}

}  // namespace quinvo::prints
