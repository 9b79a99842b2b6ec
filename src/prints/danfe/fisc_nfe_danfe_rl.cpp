/*
 * Prints DANFEs, events and number voidings through the banded report forms. A DANFE call collects
 * its notes, checks that the layout chosen by FormEscolhido exists, and passes form, settings and
 * notes to the form class. Events are first paired with notes by access key, while voidings come
 * from the component's own request. File calls get their path from NomeArquivo and report what was
 * written in ArquivoPDF.
 */
#include "prints/danfe/fisc_nfe_danfe_rl.h"

#include "dfe/base/access_key.h"
#include "prints/danfe/danfe_eventos.h"
#include "prints/danfe/danfe_forms.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

const char* NomeClasseForm(TFormDANFe f) {
  // Indexed by the value of TFormDANFe, so both must keep the same order: RetratoRTC is 4 and
  // gives the fifth name.
  static const char* const nomes[] = {"TfrlDANFeRLRetrato",      "TfrlDANFeRLPaisagem",   "TfrlDANFeRLSimplificado",
                                      "TfrlDANFeRLEtiqueta",     "TfrlDANFeRLRetratoRTC", "TfrlDANFeRLPaisagemRTC"};
  return nomes[static_cast<int>(f)];
}

TFiscNFeDANFeRL::TFiscNFeDANFeRL(TComponent* AOwner) : TFiscNFeDANFEClass(AOwner), FFonte(new TFonte(this)) {}

void TFiscNFeDANFeRL::SetExibeEAN(bool Value) {
  // The request is kept apart from the effective flag. In portrait FExibeEAN is false, yet
  // ManterCodigoEANXProd still puts the EAN in front of the description because it reads the
  // request.
  ExibeEANInformado = Value;
  FExibeEAN = TipoDANFE() == dfe::tiRetrato ? false : Value;
}

void TFiscNFeDANFeRL::SetTipoDANFE(dfe::TFiscTipoImpressao Value) {
  TFiscNFeDANFEClass::SetTipoDANFE(Value);
  // The base setter runs first because this test reads the type back through TipoDANFE().
  if (TipoDANFE() == dfe::tiRetrato) FExibeEAN = false;
}

std::string TFiscNFeDANFeRL::ManterCodigoEANXProd(const std::string& scEAN, const std::string& scProd,
                                                  const std::string& sXProd) const {
  std::string r = sXProd, ean = Aparar(scEAN);
  // "SEM GTIN" is what an NF-e carries for a product without a bar code, so it counts as no EAN.
  // With EAN 7891234567895 and description "Caneta", r becomes "7891234567895 - Caneta".
  if (ExibeEANInformado && !ean.empty() && ean != "SEM GTIN") r = ean + " - " + r;
  return ManterCodigoXProd(scProd, r);
}

bool TFiscNFeDANFeRL::UsaLeiauteRTC() const {
  auto t = TipoDANFE();
  return LeiauteDANFE == ldReformaTributaria &&
         (t == dfe::tiSemGeracao || t == dfe::tiRetrato || t == dfe::tiPaisagem) && !Etiqueta;
}

TFormDANFe TFiscNFeDANFeRL::FormEscolhido() const {
  // The order of the tests sets the precedence. Etiqueta rules out the RTC forms, but landscape
  // and simplified still win over it, so Paisagem with Etiqueta on gives Paisagem. In the RTC case
  // tiSemGeracao falls to portrait.
  if (UsaLeiauteRTC()) return TipoDANFE() == dfe::tiPaisagem ? TFormDANFe::PaisagemRTC : TFormDANFe::RetratoRTC;
  if (TipoDANFE() == dfe::tiPaisagem) return TFormDANFe::Paisagem;
  if (TipoDANFE() == dfe::tiSimplificado) return TFormDANFe::Simplificado;
  if (Etiqueta) return TFormDANFe::Etiqueta;
  return TFormDANFe::Retrato;
}

// Callers run this after finding at least one note and before any output, so an unbuilt layout
// stops the call with nothing printed, and a call with no notes returns quietly.
void TFiscNFeDANFeRL::ExigirFormImplementado(const char* operacao) const {
  // Layouts not built yet stop as the base does, naming the layout.
  TFormDANFe f = FormEscolhido();
  if (!ClasseForm(f)) throw nfe::EFiscNFeException(std::string(operacao) + " não implementado em: " + NomeClasseForm(f));
}

std::string TFiscNFeDANFeRL::NomeArquivo(const std::string& NomePadrao) { return NomeArquivoPDF(*this, NomePadrao); }

namespace {
std::string NomePadraoDANFE(const nfe::TNFe& n) { return ChaveParaArquivo(n) + "-nfe.pdf"; }
}  // namespace

void TFiscNFeDANFeRL::ImprimirDANFE(nfe::TNFe* ANFe) {
  auto notas = NotasDaChamada(FiscNFe(), ANFe);
  if (notas.empty()) return;
  ExigirFormImplementado("ImprimirDANFE");
  TfrlDANFeRL::Imprimir(ClasseForm(FormEscolhido()), *this, notas);
}

void TFiscNFeDANFeRL::ImprimirDANFECancelado(nfe::TNFe* ANFe) {
  Cancelada = true;
  ImprimirDANFE(ANFe);
  Cancelada = false;
}

void TFiscNFeDANFeRL::ImprimirDANFEPDF(nfe::TNFe* ANFe) {
  // Cleared first, so an empty ArquivoPDF after the call means that no file was written.
  SetArquivoPDF("");
  auto notas = NotasDaChamada(FiscNFe(), ANFe);
  if (notas.empty()) return;
  ExigirFormImplementado("ImprimirDANFEPDF");
  auto form = ClasseForm(FormEscolhido());
  if (ANFe) {
    std::string nome = NomeArquivo(NomePadraoDANFE(*notas[0]));
    TfrlDANFeRL::SalvarPDF(form, *this, *notas[0], nome);
    SetArquivoPDF(nome);
    return;
  }
  std::string lista;
  try {
    for (size_t i = 0; i < notas.size(); ++i) {
      FIndexImpressaoIndividual = static_cast<int>(i);
      std::string nome = NomeArquivo(NomePadraoDANFE(*notas[i]));
      TfrlDANFeRL::SalvarPDF(form, *this, *notas[i], nome);
      lista += (lista.empty() ? "" : "\r\n") + nome;
      // Updated after each saved file, with names parted by CR LF. If the third note fails, the
      // list still names the first two.
      SetArquivoPDF(lista);
    }
  } catch (...) {
    // The index returns to 0 on the failing way out as well, so the next print does not inherit
    // the position of the note that stopped this one.
    FIndexImpressaoIndividual = 0;
    throw;
  }
  FIndexImpressaoIndividual = 0;
}

void TFiscNFeDANFeRL::ImprimirDANFEPDF(std::string* AStream, nfe::TNFe* ANFe) {
  if (!AStream) throw nfe::EFiscNFeException("AStream precisa estar definido");
  ImprimirDANFEPDF(*AStream, ANFe);
}

void TFiscNFeDANFeRL::ImprimirDANFEPDF(std::string& AStream, nfe::TNFe* ANFe) {
  auto notas = NotasDaChamada(FiscNFe(), ANFe);
  if (notas.empty()) return;
  ExigirFormImplementado("ImprimirDANFEPDF");
  auto form = ClasseForm(FormEscolhido());
  for (nfe::TNFe* n : notas) {
    // Each note starts from an empty stream, so after a call over several notes it holds the PDF
    // of the last one.
    AStream.clear();
    TfrlDANFeRL::SalvarPDFStream(form, *this, *n, AStream);
  }
}

namespace {
// Each event with the first loaded note of its key, or with no note; when
// a note is given (or none is loaded) every event goes with that note.
std::vector<std::pair<nfe::TInfEventoCollectionItem*, nfe::TNFe*>> Eventos(nfe::TFiscNFe* c, nfe::TNFe* ANFe) {
  std::vector<std::pair<nfe::TInfEventoCollectionItem*, nfe::TNFe*>> out;
  if (!c) return out;
  auto& eventos = c->EventoNFe().Evento;
  // Pairing by key happens only when the caller gave no note and some are loaded. Otherwise each
  // event takes ANFe as it is, null included.
  const bool parear = !ANFe && c->NotasFiscais().Count() > 0;
  for (int i = 0; i < eventos.Count(); ++i) {
    auto& ev = eventos.Items(i);
    nfe::TNFe* nota = ANFe;
    if (parear) {
      const std::string chave = dfe::RemoverPrefixoChave(ev.InfEvento.chNFe);
      for (int j = 0; j < c->NotasFiscais().Count() && !nota; ++j) {
        nfe::TNFe& n = c->NotasFiscais().Items(j).NFe();
        // Both sides lose their prefix because the note's ID is written as "NFe" plus the key,
        // while chNFe holds the bare key. The loop stops at the first match, and an event without
        // one keeps a null note.
        if (dfe::RemoverPrefixoChave(n.infNFe.ID) == chave) nota = &n;
      }
    }
    out.emplace_back(&ev, nota);
  }
  return out;
}

std::string NomePadraoEvento(const nfe::TInfEventoCollectionItem& ev) {
  std::string id;
  // The id comes from a document and ends up in a file name, so path characters are dropped:
  // "a/../b1" would become "ab1".
  for (char c : dfe::RemoverPrefixoChave(ev.InfEvento.id))
    if (std::isalnum(static_cast<unsigned char>(c))) id += c;
  return id + "-procEventoNFe.pdf";
}

std::string NomePadraoInutilizacao(const nfe::TinutDFe& inut) {
  std::string id;
  for (char c : dfe::RemoverPrefixoChave(inut.ID))
    if (std::isalnum(static_cast<unsigned char>(c))) id += c;
  return id + "-procInutNFe.pdf";
}
}  // namespace

void TFiscNFeDANFeRL::ImprimirEVENTO(nfe::TNFe* ANFe) {
  for (auto& [ev, nota] : Eventos(FiscNFe(), ANFe))
    TfrlDANFeEventoRL::Imprimir(TfrlDANFeEventoRLRetrato::Classe(), *this, *ev, nota);
}

void TFiscNFeDANFeRL::ImprimirEVENTOPDF(nfe::TNFe* ANFe) {
  SetArquivoPDF("");
  std::string lista;
  for (auto& [ev, nota] : Eventos(FiscNFe(), ANFe)) {
    std::string nome = NomeArquivo(NomePadraoEvento(*ev));
    TfrlDANFeEventoRL::SalvarPDF(TfrlDANFeEventoRLRetrato::Classe(), *this, *ev, nome, nota);
    lista += (lista.empty() ? "" : "\r\n") + nome;
    // As with the DANFE files, the list grows only after a save, so a failure leaves the names
    // already written.
    SetArquivoPDF(lista);
  }
}

void TFiscNFeDANFeRL::ImprimirEVENTOPDF(std::string& AStream, nfe::TNFe* ANFe) {
  auto pares = Eventos(FiscNFe(), ANFe);
  const auto classe = TfrlDANFeEventoRLRetrato::Classe();
  // The case in which Eventos paired by key: every event is appended to the stream, with its note
  // or with null.
  if (!ANFe && FiscNFe() && FiscNFe()->NotasFiscais().Count() > 0) {
    for (auto& [ev, nota] : pares) TfrlDANFeEventoRL::SalvarPDFStream(classe, *this, *ev, AStream, nota);
    return;
  }
  // One event only: the first of the note's key, else the first with no note.
  const std::string chave = ANFe ? dfe::RemoverPrefixoChave(ANFe->infNFe.ID) : "";
  for (auto& [ev, nota] : pares) {
    if (ANFe && dfe::RemoverPrefixoChave(ev->InfEvento.chNFe) == chave) {
      TfrlDANFeEventoRL::SalvarPDFStream(classe, *this, *ev, AStream, ANFe);
      return;
    }
  }
  // Reached when ANFe has no event of its key, or when neither ANFe nor loaded notes exist. The
  // pair may hold ANFe here, but null is passed because that note does not belong to this event.
  if (!pares.empty()) TfrlDANFeEventoRL::SalvarPDFStream(classe, *this, *pares.front().first, AStream, nullptr);
}

void TFiscNFeDANFeRL::ImprimirINUTILIZACAO(nfe::TNFe* ANFe) {
  if (!FiscNFe()) return;
  TfrmNFeDAInutRL::Imprimir(TfrmNFeDAInutRLRetrato::Classe(), *this, FiscNFe()->InutNFe(), ANFe);
}

void TFiscNFeDANFeRL::ImprimirINUTILIZACAOPDF(nfe::TNFe* ANFe) {
  // Without a component there is no voiding request to print, and ArquivoPDF keeps its earlier
  // value.
  if (!FiscNFe()) return;
  std::string nome = NomeArquivo(NomePadraoInutilizacao(FiscNFe()->InutNFe()));
  SetArquivoPDF(nome);
  TfrmNFeDAInutRL::SalvarPDF(TfrmNFeDAInutRLRetrato::Classe(), *this, FiscNFe()->InutNFe(), nome, ANFe);
}

void TFiscNFeDANFeRL::ImprimirINUTILIZACAOPDF(std::string& AStream, nfe::TNFe* ANFe) {
  if (!FiscNFe()) return;
  TfrmNFeDAInutRL::SalvarPDFStream(TfrmNFeDAInutRLRetrato::Classe(), *this, FiscNFe()->InutNFe(), AStream, ANFe);
}

}  // namespace quinvo::prints
