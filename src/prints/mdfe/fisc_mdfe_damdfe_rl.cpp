/*
 * Builds the printed form of an electronic cargo manifest (MDF-e), and of its events, as page
 * documents that are previewed, saved as PDF files or returned as PDF bytes. The Imprimir methods
 * collect manifests or events from the linked component, hand each one to GerarDAMDFe or
 * GerarEventoMDFe, then pass the result to the shared report code. Those two functions describe
 * the page as bands, with sizes in millimetres, whose drawing closures run during Build. The PDF
 * methods record the saved names in ArquivoPDF, which the two plain entry points at the end return
 * to callers that have only XML files.
 */
#include "prints/mdfe/fisc_mdfe_damdfe_rl.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include <QImage>

#include "dfe/base/access_key.h"
#include "dfe/validators/formatters.h"
#include "platform/base/clock.h"
#include "platform/report/band_report.h"
#include "platform/report/text_engine.h"
#include "prints/report_base/band_fields.h"
#include "prints/report_base/band_names.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/fisc_dfe_danfe_report.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using namespace mdfe;
namespace fv = dfe::FiscValidador;

namespace {

const Font kLegenda{"Arial", 5.5};
const Font kValor{"Arial", 7};
const Font kNegrito{"Arial", 7.5, true};
const Font kTitulo{"Arial", 9, true};

// Groups the number in threes with literal commas from the mask, so the printed form does not
// depend on the machine's separator, unlike the number InfoDAMDFe puts in the PDF title.
std::string N9(int n) { return FormatarComMascara(n, "000,000,000"); }

// Draws one framed cell. The caption takes the top 2.4 mm strip and the value starts 2.6 mm down,
// so an 8 mm cell leaves 5.2 mm for the value. Text keeps 0.6 mm clear of both side borders.
void Campo(BandPainter& b, double x, double y, double w, double h, const std::string& l, const std::string& v,
           const Font& f = kValor, Align a = Align::Left) {
  b.Box({x, y, w, h});
  b.Text({x + 0.6, y + 0.3, w - 1.2, 2.4}, kLegenda, l);
  b.Text({x + 0.6, y + 2.6, w - 1.2, h - 2.8}, f, v, a);
}

// Turns both kinds of line break found in free text into newlines: the HTML tag in any letter case
// first, then the configured marker. With marker "|", "a<BR>b|c" becomes three lines.
std::string Quebras(const std::string& texto, const std::string& marcador) {
  static const std::regex br("<br>", std::regex::icase);
  std::string r = std::regex_replace(texto, br, "\n"), out;
  // An empty marker matches at every position and would advance by zero characters, so without
  // this return the loop below would never end.
  if (marcador.empty()) return r;
  for (size_t i = 0; i < r.size();) {
    // The marker is compared as plain text, not as a regular expression, because a marker such as
    // "|" has a special meaning in a pattern.
    if (r.compare(i, marcador.size(), marcador) == 0) {
      out += '\n';
      i += marcador.size();
    } else {
      out += r[i++];
    }
  }
  return out;
}

// The bare access key, without the prefix the XML Id carries. File names, the barcode and the
// matching of events to manifests all rely on this form.
std::string Chave(const TMDFe& m) { return dfe::RemoverPrefixoChave(m.infMDFe.Id); }

// Puts a hyphen after the third character of a seven-character plate, so ABC1D23 prints as
// ABC-1D23. A plate of another length is printed as it came.
std::string Placa(const std::string& p) { return p.size() == 7 ? p.substr(0, 3) + "-" + p.substr(3) : p; }

}  // namespace

// Chooses the two large grey marks: first tells whether the manifest was sent and in which
// environment, second tells its status. Empty strings mean no mark, and Observacao skips them.
std::pair<std::string, std::string> MarcasDAMDFe(const TMDFe& m, bool Cancelada, bool Encerrado) {
  const auto& p = m.procMDFe;
  std::pair<std::string, std::string> r;
  // No reply status yet: the manifest counts as not sent, and the cancelled and closed flags are
  // ignored because of the early return.
  if (p.cStat < 1) {
    r.first = "MDF-E NÃO ENVIADO PARA SEFAZ";
    return r;
  }
  if (m.Ide.tpAmb == dfe::taHomologacao) r.first = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  // The order of these tests sets the priority, since each later match overwrites second. With
  // status 100 and both flags set, the mark is ENCERRADO. With status 110 the denial replaces a
  // cancellation set by the flag. Any status other than 100, 101 and 110 ends with the text
  // received in xMotivo, even when Cancelada is true.
  if (p.cStat == 101 || Cancelada) r.second = "MDF-e CANCELADO";
  if (p.cStat == 100 && Encerrado) r.second = "MDF-e ENCERRADO";
  if (p.cStat == 110) r.second = "MDF-e DENEGADO";
  if (p.cStat != 100 && p.cStat != 101 && p.cStat != 110) r.second = p.xMotivo;
  return r;
}

// Lists the documents to unload in one municipality, two per printed row, in the fixed order CT-e,
// CT, NF-e, NF, MDF-e. The spaces after each type pad it to 14 characters (4+10, 2+12, 5+9), so
// the data starts at the same column in the fixed-width font used by GerarDAMDFe.
std::vector<std::string> LinhasDocumentosMDFe(const TinfMunDescargaCollectionItem& mun, const std::string& emitente) {
  std::vector<std::string> docs;
  for (int i = 0; i < mun.infCTe.Count(); ++i)
    docs.push_back("CT-e" + std::string(10, ' ') + dfe::FormatarChaveAcesso(mun.infCTe[i].chCTe));
  // These items are printed with the manifest issuer's number, passed in as emitente, whereas the
  // NF items further down print the CNPJ stored in the item.
  for (int i = 0; i < mun.infCT.Count(); ++i)
    docs.push_back("CT" + std::string(12, ' ') + fv::FormatarCNPJouCPF(emitente) + " - " +
                   std::to_string(mun.infCT[i].serie) + "-" + mun.infCT[i].nCT);
  for (int i = 0; i < mun.infNFe.Count(); ++i)
    docs.push_back("NF-e" + std::string(10, ' ') + dfe::FormatarChaveAcesso(mun.infNFe[i].chNFe));
  for (int i = 0; i < mun.infNF.Count(); ++i)
    docs.push_back("NF" + std::string(12, ' ') + fv::FormatarCNPJouCPF(mun.infNF[i].CNPJ) + " - " +
                   std::to_string(mun.infNF[i].serie) + "-" + std::to_string(mun.infNF[i].nNF));
  for (int i = 0; i < mun.infMDFeTransp.Count(); ++i)
    docs.push_back("MDF-e" + std::string(9, ' ') + dfe::FormatarChaveAcesso(mun.infMDFeTransp[i].chMDFe));
  std::vector<std::string> linhas;
  // Joins neighbours into rows; an odd count leaves the right half of the last row empty. Five
  // documents give three rows, and the spacer below makes four.
  for (size_t i = 0; i < docs.size(); i += 2)
    linhas.push_back(docs[i] + "         " + (i + 1 < docs.size() ? docs[i + 1] : ""));
  // The blank row separates one municipality from the next and guarantees at least one row even
  // when the municipality has no documents.
  linhas.push_back(" ");
  return linhas;
}

// ---- Printer ----

void TFiscMDFeDAMDFeRL::SetPathPDF(const std::string& Value) {
  // The path is kept in both base classes, so both are written here; updating just one would make
  // the result depend on which base the reader goes through.
  TFiscDFeReport::SetPathPDF(Value);
  mdfe::TFiscMDFeDAMDFeClass::PathPDF = Value;
}

std::string TFiscMDFeDAMDFeRL::CaractereQuebraDeLinha() const {
  // The marker comes from the component's web service settings. Without a component the pipe is
  // used, so Observacao can still break its text.
  return FiscMDFe() ? FiscMDFe()->Configuracoes().WebServices().QuebradeLinha : "|";
}

// Builds the output folder from the first manifest's issuer, even when several are loaded. With no
// component or no manifest there is nothing to derive it from, and the path comes back unchanged.
std::string TFiscMDFeDAMDFeRL::SepararPathPDF(const std::string& aPath) {
  TFiscMDFe* c = FiscMDFe();
  if (!c || c->Manifestos().Count() == 0) return aPath;
  const TMDFe& m = c->Manifestos().Items(0).MDFe();
  auto& arq = c->Configuracoes().Arquivos();
  // EmissaoPathMDFe selects the date handed to GetPath: the manifest's issue date when set,
  // otherwise the moment of printing.
  return arq.GetPath(aPath, "MDFe", m.emit.CNPJCPF, m.emit.IE, arq.EmissaoPathMDFe ? m.Ide.dhEmi : NowLocal());
}

std::string TFiscMDFeDAMDFeRL::NomeArquivo(const std::string& NomePadrao) { return NomeArquivoPDF(*this, NomePadrao); }

// Like the path, the last saved name lives in both bases. The print methods go through here so
// that the two copies stay equal.
void TFiscMDFeDAMDFeRL::DefinirArquivoPDF(const std::string& v) {
  SetArquivoPDF(v);
  mdfe::TFiscMDFeDAMDFeClass::ArquivoPDF = v;
}

namespace {

// The manifests and the events are the linked component's: without one
// nothing can print, and the caller is told so rather than left believing
// it printed.
void ExigirComponente(const TFiscMDFe* c) {
  if (!c) throw EFiscMDFeException("Propriedade FiscMDFe não assinalada.");
}

// Resolves what to print: the given manifest alone, or every manifest of the component. The
// pointers are borrowed from the component, so the list must not outlive it or a change to its
// collection. The result is empty when the component holds no manifest; each caller decides what
// that means.
std::vector<TManifesto*> Lista(TFiscMDFe* c, TManifesto* um) {
  std::vector<TManifesto*> r;
  // A given manifest is enough by itself, so the component is not required on this path.
  if (um) {
    r.push_back(um);
    return r;
  }
  ExigirComponente(c);
  for (int i = 0; i < c->Manifestos().Count(); ++i) r.push_back(&c->Manifestos().Items(i));
  return r;
}

// The number with the machine's thousands separator.
void InfoDAMDFe(report::DocInfo& info, const TMDFe& m) {
  const std::string numero = NumeroDocumentoMaquina(m.Ide.nMDF);
  info.title = "DAMDFe - MDFe nº " + numero;
  info.keywords = "Número:" + numero + "; Data de emissão: " + TextoData(m.Ide.dhEmi) +
                  "; CNPJ: " + m.emit.CNPJCPF;
  info.author = info.creator = "Quinvo";
}

// Fills the PDF details of an event. The key, sequence number and date come from the reply, while
// the CNPJ comes from the event as it was sent.
void InfoEvento(report::DocInfo& info, const TInfEventoCollectionItem& e) {
  info.title = "DAMDFe EVENTO - MDFe " + e.RetInfEvento.chMDFe;
  info.keywords = "Número: " + N9(e.RetInfEvento.nSeqEvento) + "; Data de emissão: " +
                  TextoData(e.RetInfEvento.dhRegEvento) + "; CNPJ: " + e.InfEvento.CNPJCPF;
}

// Pairs each event of the component with the manifest to print beside it. The component is
// required even when a manifest is given, because the events are stored there. Both pointers in a
// pair are borrowed, and the manifest may be null.
std::vector<std::pair<const TInfEventoCollectionItem*, const TMDFe*>> Eventos(TFiscMDFe* c, TManifesto* um) {
  std::vector<std::pair<const TInfEventoCollectionItem*, const TMDFe*>> r;
  ExigirComponente(c);
  auto& ev = c->EventoMDFe().Evento;
  for (int i = 0; i < ev.Count(); ++i) {
    // A given manifest is paired with every event without comparing keys. A caller that needs a
    // true match has to check it, as the stream version of ImprimirEVENTOPDF does.
    const TMDFe* par = um ? &um->MDFe() : nullptr;
    // Otherwise the first manifest with the same key wins. Both keys lose their prefix before the
    // comparison, so one stored with it still equals one stored without it. No match leaves null,
    // and GerarEventoMDFe then leaves out the manifest and issuer blocks.
    if (!um)
      for (int k = 0; k < c->Manifestos().Count() && !par; ++k)
        if (Chave(c->Manifestos().Items(k).MDFe()) == dfe::RemoverPrefixoChave(ev[i].InfEvento.chMDFe))
          par = &c->Manifestos().Items(k).MDFe();
    r.emplace_back(&ev[i], par);
  }
  return r;
}

}  // namespace

// Previews all selected manifests as one joined document. An empty list is an error here, while
// the PDF versions simply produce nothing.
void TFiscMDFeDAMDFeRL::ImprimirDAMDFe(TManifesto* MDFe) {
  const auto lista = Lista(FiscMDFe(), MDFe);
  if (lista.empty()) throw EFiscMDFeException("Nenhum relatorio foi inicializado.");
  report::Document doc;
  for (TManifesto* m : lista) {
    report::Document parte = GerarDAMDFe(*this, m->MDFe());
    // Keeps the information of the first part that is joined. It has to be read before the next
    // line, which moves the part away.
    if (doc.pages.empty()) doc.info = parte.info;
    doc.Append(std::move(parte));
  }
  // The preview's export carries the report's own information: the
  // manifest's PDF title and keywords are those of SalvarPDF only.
  const report::DocInfo info = doc.info;
  // The joined document needs one suggested file name, and it is built from the key of the last
  // manifest in the list.
  TDFeReportFortes::Exibir(doc, *this, "Manifesto - Retrato",
                           NomeArquivo(ParteNomeArquivo(Chave(lista.back()->MDFe())) + "-mdfe.pdf"), info);
}

// Saves one PDF per manifest, so after a run over several ArquivoPDF names the last file saved.
void TFiscMDFeDAMDFeRL::ImprimirDAMDFePDF(TManifesto* MDFe) {
  // Cleared first so that a run that fails early, or has nothing to print, does not leave the name
  // of an earlier file behind.
  DefinirArquivoPDF("");
  const auto lista = Lista(FiscMDFe(), MDFe);
  for (size_t i = 0; i < lista.size(); ++i) {
    std::string nome = NomeArquivo(ParteNomeArquivo(Chave(lista[i]->MDFe())) + "-mdfe.pdf");
    const std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(nome);
    report::Document doc = GerarDAMDFe(*this, lista[i]->MDFe());
    InfoDAMDFe(doc.info, lista[i]->MDFe());
    TDFeReportFortes::GravarPDF(doc, arquivo);
    // Recorded only after GravarPDF has returned; if saving throws, ArquivoPDF still names the
    // previous manifest's file, or is empty on the first one.
    DefinirArquivoPDF(nome);
  }
}

void TFiscMDFeDAMDFeRL::ImprimirDAMDFePDF(std::string* AStream, TManifesto* MDFe) {
  // The pointer form only rejects null and forwards to the reference form, so the work is written
  // once.
  if (!AStream) throw EFiscMDFeException("AStream precisa estar definido");
  ImprimirDAMDFePDF(*AStream, MDFe);
}

// Produces the PDF bytes in memory without writing a file or touching ArquivoPDF.
void TFiscMDFeDAMDFeRL::ImprimirDAMDFePDF(std::string& AStream, TManifesto* MDFe) {
  for (TManifesto* m : Lista(FiscMDFe(), MDFe)) {
    report::Document doc = GerarDAMDFe(*this, m->MDFe());
    InfoDAMDFe(doc.info, m->MDFe());
    // Assignment, not appending: what the caller had in the string is replaced, and after several
    // manifests it holds the PDF of the last one. With an empty list the string is left as it was.
    AStream = report::PdfBytes(doc);
  }
}

// Opens a separate preview for each event, unlike ImprimirDAMDFe, which joins its pages. The event
// details go into a copy of the information, so the document keeps its own title. With no events
// nothing is shown.
void TFiscMDFeDAMDFeRL::ImprimirEVENTO(TManifesto* MDFe) {
  for (auto& [e, m] : Eventos(FiscMDFe(), MDFe)) {
    report::Document doc = GerarEventoMDFe(*this, *e, m);
    report::DocInfo info = doc.info;
    InfoEvento(info, *e);
    TDFeReportFortes::Exibir(doc, *this, "Evento - Retrato",
                             NomeArquivo(ParteNomeArquivo(dfe::RemoverPrefixoChave(e->InfEvento.Id)) +
                                         "-procEventoMDFe.pdf"),
                             info);
  }
}

// Saves one PDF per event, named after the event's own Id rather than the manifest's key, so
// several events of one manifest get different names.
void TFiscMDFeDAMDFeRL::ImprimirEVENTOPDF(TManifesto* MDFe) {
  DefinirArquivoPDF("");
  std::string lista;
  for (auto& [e, m] : Eventos(FiscMDFe(), MDFe)) {
    const std::string nome =
        NomeArquivo(ParteNomeArquivo(dfe::RemoverPrefixoChave(e->InfEvento.Id)) + "-procEventoMDFe.pdf");
    const std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(nome);
    report::Document doc = GerarEventoMDFe(*this, *e, m);
    InfoEvento(doc.info, *e);
    TDFeReportFortes::GravarPDF(doc, arquivo);
    // ArquivoPDF collects all names, separated by a line break: two events give "a.pdf", CR LF,
    // "b.pdf". It is updated after every save, so if a later event throws, the files already
    // written are still listed.
    lista += (lista.empty() ? "" : "\r\n") + nome;
    DefinirArquivoPDF(lista);
  }
}

void TFiscMDFeDAMDFeRL::ImprimirEVENTOPDF(std::string* AStream, TManifesto* MDFe) {
  if (!AStream) throw EFiscMDFeException("AStream precisa estar definido");
  ImprimirEVENTOPDF(*AStream, MDFe);
}

// Appends event PDFs to the string, keeping what it already holds. Without a manifest every event
// is written; with one, at most one event is.
void TFiscMDFeDAMDFeRL::ImprimirEVENTOPDF(std::string& AStream, TManifesto* MDFe) {
  auto escrever = [&](const TInfEventoCollectionItem& e, const TMDFe* m) {
    report::Document doc = GerarEventoMDFe(*this, e, m);
    InfoEvento(doc.info, e);
    AStream += report::PdfBytes(doc);
  };
  const auto pares = Eventos(FiscMDFe(), MDFe);
  if (!MDFe) {
    for (auto& [e, m] : pares) escrever(*e, m);
    return;
  }
  // Eventos has paired the given manifest with every event, so the pair says nothing about a match
  // and the keys are compared here. The first event with the manifest's key is written and the
  // search stops.
  for (auto& [e, m] : pares)
    if (dfe::RemoverPrefixoChave(e->InfEvento.chMDFe) == Chave(MDFe->MDFe())) {
      escrever(*e, &MDFe->MDFe());
      return;
    }
  // No event belongs to the given manifest: the first event is written with a null manifest, so
  // the page does not show the data of an unrelated one.
  if (!pares.empty()) escrever(*pares.front().first, nullptr);
}

// ---- DAMDFE layout ----

namespace {

using bandas::Banda;
using bandas::Fixo;
using bandas::L;
using bandas::Mm;
using CampoBanda = bandas::Campo;

// The DAMDFE's caption-over-value field and its framed lists.
const bandas::Estilo& EstiloDAMDFe() {
  // Built once and shared by every band. The two functions draw a caption over a value and a
  // caption over a list; the first reuses Campo, so these cells look the same as those on the
  // event page.
  static const bandas::Estilo e{
      [](BandPainter& b, double x, double y, double w, double h, const std::string& l, const std::string& v,
         const Font& f, Align a) { Campo(b, x, y, w, h, l, v, f, a); },
      [](BandPainter& b, double x, double y, double w, double h, const std::string& l,
         const std::vector<std::string>& v, const Font& f) {
        const double lh = TextEngine::LineHeight(f);
        b.Box({x, y, w, h});
        b.Text({x + 0.6, y + 0.3, w - 1.2, 2.4}, kLegenda, l);
        // Rows start 2.8 mm below the top of the box. The callers compute list heights as 3 mm
        // plus the rows, which leaves 0.2 mm above the bottom border.
        for (size_t i = 0; i < v.size(); ++i) b.Text({x + 0.6, y + 2.8 + lh * static_cast<double>(i), w - 1.2, lh}, f, v[i]);
      }};
  return e;
}

CampoBanda CampoM(bandas::Medida x, bandas::Medida y, bandas::Medida w, bandas::Medida h, std::string legenda,
                  bandas::Origem v, const Font& f = kValor, Align a = Align::Left) {
  return bandas::Legendado(x, y, w, h, std::move(legenda), std::move(v), f, a);
}

CampoBanda ListaM(bandas::Medida x, bandas::Medida y, bandas::Medida w, bandas::Medida h, std::string legenda,
                  std::vector<std::string> linhas) {
  // The lines are moved into the closure, which owns them, because the caller's vectors are gone
  // by the time the band is drawn.
  return bandas::Lista(x, y, w, h, std::move(legenda), [l = std::move(linhas)] { return l; }, kValor);
}

Banda FaixaM(BandKind k, std::string nome, double h, std::vector<CampoBanda> campos, bool soPrimeira = false) {
  return {k, std::move(nome), h, std::move(campos), soPrimeira};
}

// The issuer's address lines under its name.
std::vector<std::string> LinhasEmitente(const TFiscMDFeDAMDFeRL& p, const TMDFe& m) {
  // Gives five lines, or six when there is an address complement. At 2.6 mm each from 7 mm down,
  // six lines end at 22.6 mm, inside the 24 mm box of DadosManifesto; a seventh would cross its
  // border.
  const auto& en = m.emit.enderEmit;
  std::vector<std::string> emitente;
  // A street number of "0" is treated as no number and left out. Street "Rua A", district "Centro"
  // and number "10" give "Rua A, Centro, 10".
  emitente.push_back(en.xLgr + (en.xBairro.empty() ? "" : ", " + en.xBairro) + (en.nro != "0" ? ", " + en.nro : ""));
  if (!en.xCpl.empty()) emitente.push_back(en.xCpl);
  emitente.push_back(en.xMun + " - " + en.UF + "   CEP: " + fv::FormatarCEPInt(en.CEP));
  size_t digitos = 0;
  // Counts letters as well as digits, so punctuation does not matter and a CNPJ containing letters
  // still counts in full. A CPF has 11 characters and a CNPJ 14, which is why the limit below is
  // 12. The cast is needed because isalnum is undefined for negative char values.
  for (char c : m.emit.CNPJCPF) digitos += std::isalnum(static_cast<unsigned char>(c)) ? 1 : 0;
  emitente.push_back((digitos < 12 ? "CPF: " : "CNPJ: ") + fv::FormatarCNPJouCPF(m.emit.CNPJCPF) + "   IE: " + m.emit.IE);
  emitente.push_back("TEL.: " + fv::FormatarFone(en.fone));
  emitente.push_back(p.Site + "  " + p.Email);
  return emitente;
}

// Issuer, title, QR code and the numbers of the manifest (every page).
Banda DadosManifesto(TFiscMDFeDAMDFeRL& p, const TMDFe& m) {
  const auto& ide = m.Ide;
  // Shared ownership, because the drawing closure below uses the image after this function has
  // returned.
  auto logo = std::make_shared<QImage>();
  const bool comLogo = TDFeReportFortes::CarregarLogo(*logo, p.Logo);
  const bool expande = p.ExpandeLogoMarca;
  const std::vector<std::string> emitente = LinhasEmitente(p, m);
  const std::string nome = m.emit.xNome, qr = Aparar(m.infMDFeSupl.qrCodMDFe);
  // we is the issuer's share of the page width, and wq the millimetres kept free for the QR code.
  // The code is 23 mm wide and starts 25 mm from the right edge, so 26 leaves 1 mm between it and
  // the centred title. Without a code nothing is reserved and the title is centred over the whole
  // box.
  const double we = 0.55, wq = qr.empty() ? 0 : 26;
  // The expanded logo takes the issuer's box (or where the settings put it) and hides its texts.
  const TExpandeLogoMarcaConfig* cfg = &p.ExpandeLogoMarcaConfig();
  std::vector<CampoBanda> f = {
      bandas::Caixa(Mm(0), Mm(0), L(we), Mm(24)),
      bandas::Regra([=](BandPainter& b, BandCtx&) {
        // Inside the closure we is in millimetres and hides the outer fraction: a printable width
        // of 190 mm gives 104.5 mm. The real width is known only when drawing.
        const double we = b.Width() * 0.55;
        double xe = 1;
        if (comLogo && expande) {
          bool proporcional = true, natural = false;
          const report::RectMm area = TDFeReportFortes::AjustarLogo(*cfg, {1, 1, we - 2, 22}, proporcional, natural);
          b.Image(area, logo, proporcional, true, natural);
          return;
        }
        // A normal logo fills 1 to 23 mm, so the texts move right to 24 mm. Without a logo they
        // start at 1 mm and gain that width.
        if (comLogo) {
          b.Image({1, 1, 22, 22}, logo);
          xe = 24;
        }
        // The name may wrap within 6 mm, from 1 to 7 mm, which is where the address lines begin.
        b.Memo({xe, 1, we - xe - 1, 6}, kNegrito, nome);
        for (size_t i = 0; i < emitente.size(); ++i)
          b.Text({xe, 7 + 2.6 * static_cast<double>(i), we - xe - 1, 2.6}, kLegenda, emitente[i]);
      }),
      bandas::Caixa(L(we), Mm(0), L(1 - we), Mm(24)),
      bandas::Texto(L(we), Mm(2), L(1 - we, -wq), Mm(5), kTitulo, "DAMDFE", Align::Center),
      bandas::Memo(L(we, 2), Mm(8), L(1 - we, -wq - 4), Mm(8), kLegenda,
                   "Documento Auxiliar de Manifesto Eletrônico de Documentos Fiscais", Align::Center)};
  if (!qr.empty()) {
    CampoBanda q = bandas::Novo(bandas::Tipo::Qr, L(1, -25), Mm(0.5), Mm(23), Mm(23));
    q.valor = Fixo(qr);
    f.push_back(q);
  }
  char serie[16];
  std::snprintf(serie, sizeof serie, "%03d", ide.serie);
  // Evaluated when each page is drawn, since the page number is not known now. Taking the larger
  // value avoids a total below the current page: page 1 with a total still at 0 prints "1/1".
  auto folha = [](const BandCtx& ctx) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%d", ctx.page, std::max(ctx.pages, ctx.page));
    return std::string(buf);
  };
  const double cw = 1.0 / 8;
  // Positions and widths are in eighths of the page width. The widths (1, 1, 1.3, 0.7, 2, 1, 1)
  // add up to 8, so a change to one must be balanced by another and by the x values after it.
  const struct {
    double x, w;
    const char* legenda;
    bandas::Origem valor;
  } numeros[] = {{0, 1, "MODELO", Fixo(ide.modelo)},
                 {1, 1, "SÉRIE", Fixo(serie)},
                 {2, 1.3, "NÚMERO", Fixo(N9(ide.nMDF))},
                 {3.3, 0.7, "FOLHA", folha},
                 {4, 2, "DATA E HORA DE EMISSÃO", Fixo(TextoDataHora(ide.dhEmi))},
                 {6, 1, "UF Carrega", Fixo(ide.UFIni)},
                 {7, 1, "UF Descar.", Fixo(ide.UFFim)}};
  for (const auto& n : numeros)
    f.push_back(CampoM(L(cw * n.x), Mm(24), L(cw * n.w), Mm(8), n.legenda, n.valor, kValor, Align::Center));
  // The cells end at 32 mm (24 plus 8); the other 2 mm separate this header from the next band.
  return FaixaM(BandKind::Header, "rlb_1_DadosManifesto", 34, std::move(f));
}

// The authorization protocol, or the contingency notice.
std::string ProtocoloDAMDFe(const TFiscMDFeDAMDFeRL& p, const TMDFe& m, bool& contingencia) {
  // Decides the protocol text and always sets contingencia, which ChaveTotais uses to enlarge and
  // colour the box.
  const auto& ide = m.Ide;
  contingencia = false;
  const std::string nprot = m.procMDFe.nProt + "   " + TextoDataHora(m.procMDFe.dhRecbto);
  // For any emission type other than normal, the manifest's own protocol is printed if it exists,
  // and the Protocolo set on the report is ignored. Otherwise the notice is printed. The date in
  // brackets is the issue time itself; the 168 hours are not added to it.
  if (ide.tpEmis != dfe::teNormal) {
    if (!m.procMDFe.nProt.empty()) return nprot;
    contingencia = true;
    auto pd = dfe::DecodeDateTime(ide.dhEmi);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", pd.day, pd.month, pd.year, pd.hour, pd.minute);
    return std::string("EMISSÃO EM CONTINGÊNCIA. Obrigatória a autorização em 168 horas após esta Emissão (") + buf + ")";
  }
  // In normal emission a Protocolo set on the report takes precedence over the one in the
  // manifest. With neither, the text is empty, so no lone date is printed.
  if (m.procMDFe.nProt.empty() && p.Protocolo.empty()) return "";
  return !p.Protocolo.empty() ? p.Protocolo : nprot;
}

// The mode, the key barcode, the protocol and the totals (page 1).
Banda ChaveTotais(TFiscMDFeDAMDFeRL& p, const TMDFe& m) {
  const auto& ide = m.Ide;
  bool contingencia = false;
  const std::string protocolo = ProtocoloDAMDFe(p, m, contingencia), chave = Chave(m);
  // Any mode other than air, waterway and rail is labelled as road.
  const char* modal = ide.modal == moAereo        ? "MODAL AÉREO DE CARGA"
                      : ide.modal == moAquaviario ? "MODAL AQUAVIÁRIO DE CARGA"
                      : ide.modal == moFerroviario ? "MODAL FERROVIÁRIO DE CARGA"
                                                   : "MODAL RODOVIÁRIO DE CARGA";
  // The second total has one cell for two meanings: when the manifest counts other manifests,
  // their number is shown in place of the NF-e count.
  const bool mdfes = m.tot.qMDFe > 0;
  // The contingency notice, bold 8 like the protocol, takes two lines: its
  // box and what follows it are that much lower.
  const double extra = contingencia ? 3.5 : 0;
  std::vector<CampoBanda> f = {
      bandas::Texto(Mm(0), Mm(0.5), L(1), Mm(4), kTitulo, modal, Align::Center),
      bandas::Caixa(Mm(0), Mm(5), L(0.55), Mm(14 + extra)),
      bandas::Texto(Mm(0.6), Mm(5.3), Mm(30), Mm(2.4), kLegenda, "Controle do Fisco"),
      bandas::Codigo128(Mm(6), Mm(8), L(0.55, -12), Mm(10), Fixo(chave)),
      CampoM(L(0.55), Mm(5), L(0.45), Mm(7), "Chave de acesso", Fixo(dfe::FormatarChaveAcesso(chave)), kNegrito,
             Align::Center),
      bandas::Caixa(L(0.55), Mm(12), L(0.45), Mm(7 + extra)),
      bandas::Texto(L(0.55, 0.6), Mm(12.3), Mm(60), Mm(2.4), kLegenda, "Protocolo de autorização de uso")};
  // The notice is light text on a black fill. The fill is added before the text that has to show
  // on top of it.
  if (contingencia) {
    CampoBanda fundo =
        bandas::Novo(bandas::Tipo::Preenchido, L(0.55, 0.3), Mm(14.6), L(0.45, -0.6), Mm(4.2 + extra));
    fundo.cor = report::kBlack;
    f.push_back(fundo);
  }
  CampoBanda prot = bandas::Texto(L(0.55, 0.6), Mm(14.6), L(0.45, -1.2), Mm(4.2 + extra), Font{"Arial", 8, true},
                                  protocolo, Align::Center);
  if (contingencia) prot.tipo = bandas::Tipo::Memo;  // the notice wraps inside its box
  prot.cor = contingencia ? 0xF0F0F0 : report::kBlack;
  f.push_back(prot);
  // The boxes above end at 19 mm plus extra, so the totals begin 1 mm lower. They end at 28 plus
  // extra, and the lookup address follows at 29 plus extra. A change to one height has to be
  // carried through to the band height returned below.
  const double y = 20 + extra;
  f.push_back(CampoM(Mm(0), Mm(y), L(0.25), Mm(8), "QTDE CT-e", Fixo(FormatarComMascara(m.tot.qCTe, "#0"))));
  f.push_back(CampoM(L(0.25), Mm(y), L(0.25), Mm(8), mdfes ? "QTDE MDF-e" : "QTDE NF-e",
                     Fixo(FormatarComMascara(mdfes ? m.tot.qMDFe : m.tot.qNFe, "#0"))));
  // The unit changes the caption only; qCarga is printed as stored, without conversion.
  f.push_back(CampoM(L(0.5), Mm(y), L(0.5), Mm(8), m.tot.cUnid == dfe::uTON ? "PESO TOTAL (Ton)" : "PESO TOTAL (Kg)",
                     Fixo(FormatarComMascara(m.tot.qCarga, ",#0.0000"))));
  f.push_back(bandas::Texto(Mm(0), Mm(y + 9), L(1), Mm(3), kLegenda, "Consulte em: " + p.EnderecoConsulta));
  return FaixaM(BandKind::Header, "rlb_2", 38 + extra, std::move(f), true);
}

// The road mode: vehicles, drivers, toll vouchers and insurance (page 1).
Banda Rodoviario(const TMDFe& m) {
  const auto& ro = m.rodo;
  std::vector<std::string> veiculos, rntrc, cpfs, nomes, resp, forn, comp, segs, apol;
  // Finds the registration to print for a vehicle: its owner's if filled in, otherwise the
  // manifest's, which sits under infANTT from layout version 3 on and directly under rodo before
  // that.
  auto rntrcDe = [&](const Tprop& pr) {
    return !pr.RNTRC.empty() ? pr.RNTRC : m.infMDFe.versao >= 3 ? ro.infANTT.RNTRC : ro.RNTRC;
  };
  // Plates and registrations are added in pairs, tractor first and then trailers, so that a row in
  // one list describes the same vehicle as that row in the other.
  veiculos.push_back(Placa(ro.veicTracao.placa) + " - " + ro.veicTracao.UF);
  rntrc.push_back(rntrcDe(ro.veicTracao.prop));
  for (int i = 0; i < ro.veicReboque.Count(); ++i) {
    veiculos.push_back(Placa(ro.veicReboque[i].placa) + " - " + ro.veicReboque[i].UF);
    rntrc.push_back(rntrcDe(ro.veicReboque[i].prop));
  }
  for (int i = 0; i < ro.veicTracao.condutor.Count(); ++i) {
    cpfs.push_back(fv::FormatarCPF(ro.veicTracao.condutor[i].CPF));
    nomes.push_back(ro.veicTracao.condutor[i].xNome);
  }
  // The toll vouchers may be in either of two places; those under infANTT are used only when the
  // first place has none.
  const auto& disp = ro.valePed.disp.Count() > 0 ? ro.valePed.disp : ro.infANTT.valePed.disp;
  for (int i = 0; i < disp.Count(); ++i) {
    resp.push_back(fv::FormatarCNPJ(disp[i].CNPJPg));
    forn.push_back(fv::FormatarCNPJ(disp[i].CNPJForn));
    comp.push_back(disp[i].nCompra);
  }
  for (int i = 0; i < m.seg.Count(); ++i) segs.push_back(m.seg[i].xSeg), apol.push_back(m.seg[i].nApol);
  // Only the first insurance entry gives the responsible party shown in the heading, while the
  // lists show every insurer.
  const std::string rsp = m.seg.Count() > 0 ? RspSegMDFeToTexto(m.seg[0].respSeg) : "";
  // One row count serves all the lists, so their boxes align: three vehicles, one driver and no
  // vouchers make every box three rows tall. The lists not named here grow together with one that
  // is. The final 1 keeps an empty section one row high.
  const size_t n = std::max({veiculos.size(), cpfs.size(), resp.size(), segs.size(), size_t{1}});
  // The lower lists start after a 4 mm heading, the upper lists and a second 4 mm heading, hence 8
  // plus hl. They end exactly at the band height used below, 8 plus twice hl.
  const double lh = TextEngine::LineHeight(kValor), hl = 3 + lh * static_cast<double>(n), y = 8 + hl;
  return FaixaM(BandKind::Header, "rlb_2_Rodo", 4 + hl * 2 + 4,
                {bandas::Texto(Mm(0), Mm(0.5), L(0.5), Mm(3), kNegrito, "Veículo"),
                 bandas::Texto(L(0.5), Mm(0.5), L(0.5), Mm(3), kNegrito, "Condutor"),
                 ListaM(Mm(0), Mm(4), L(0.25), Mm(hl), "Placa", veiculos),
                 ListaM(L(0.25), Mm(4), L(0.25), Mm(hl), "RNTRC", rntrc),
                 ListaM(L(0.5), Mm(4), L(1.0 / 6), Mm(hl), "CPF", cpfs),
                 ListaM(L(0.5 + 1.0 / 6), Mm(4), L(1.0 / 3), Mm(hl), "Nome", nomes),
                 bandas::Texto(Mm(0), Mm(4 + hl + 0.5), L(0.5), Mm(3), kNegrito, "Vale Pedágio"),
                 bandas::Texto(L(0.5), Mm(4 + hl + 0.5), L(0.5), Mm(3), kNegrito, "Responsável pelo Seguro - " + rsp),
                 ListaM(Mm(0), Mm(y), L(1.0 / 6), Mm(hl), "Responsável CNPJ", resp),
                 ListaM(L(1.0 / 6), Mm(y), L(1.0 / 6), Mm(hl), "Fornecedor CNPJ", forn),
                 ListaM(L(1.0 / 3), Mm(y), L(1.0 / 6), Mm(hl), "N. Comprovante", comp),
                 ListaM(L(0.5), Mm(y), L(0.25), Mm(hl), "Nome da Seguradora", segs),
                 ListaM(L(0.75), Mm(y), L(0.25), Mm(hl), "Número da Apólice", apol)},
                true);
}

// The waterway mode: the vessel and its loading and unloading terminals.
Banda Aquaviario(const TMDFe& m) {
  const auto& aq = m.aquav;
  std::vector<std::string> carreg, descarreg;
  for (int i = 0; i < aq.infTermCarreg.Count(); ++i)
    carreg.push_back(aq.infTermCarreg[i].cTermCarreg + "   " + aq.infTermCarreg[i].xTermCarreg);
  for (int i = 0; i < aq.infTermDescarreg.Count(); ++i)
    descarreg.push_back(aq.infTermDescarreg[i].cTermDescarreg + "   " + aq.infTermDescarreg[i].xTermDescarreg);
  const double lh = TextEngine::LineHeight(kValor);
  // The longer of the two terminal lists sets the height of both boxes, with at least one row so
  // that they stay visible when there are no terminals.
  const double hl = 3 + lh * static_cast<double>(std::max<size_t>({carreg.size(), descarreg.size(), 1}));
  std::vector<CampoBanda> f = {CampoM(Mm(0), Mm(0), L(0.3), Mm(8), "Código da Embarcação", Fixo(aq.cEmbar)),
                               CampoM(L(0.3), Mm(0), L(0.7), Mm(8), "Nome da Embarcação", Fixo(aq.xEmbar))};
  const std::vector<std::string>* ls[] = {&carreg, &descarreg};
  const char* ts[] = {"Código   Nome do Terminal de Carregamento", "Código   Nome do Terminal de Descarregamento"};
  // Draws the two halves side by side: k is 0 for loading at the left edge and 1 for unloading at
  // the middle. The rows begin 2.8 mm inside the box, the same offset the framed lists use.
  for (int k = 0; k < 2; ++k) {
    f.push_back(bandas::Caixa(L(0.5 * k), Mm(8), L(0.5), Mm(hl)));
    f.push_back(bandas::Texto(L(0.5 * k, 0.6), Mm(8.3), L(0.5), Mm(2.4), kLegenda, ts[k]));
    for (size_t i = 0; i < ls[k]->size(); ++i)
      f.push_back(bandas::Texto(L(0.5 * k, 0.6), Mm(10.8 + lh * static_cast<double>(i)), L(0.5, -1.2), Mm(lh), kValor,
                                (*ls[k])[i]));
  }
  return FaixaM(BandKind::Header, "rlb_4_Aquav", 8 + hl, std::move(f));
}

// Observations, status marks, print time and system at the foot of page 1.
Banda Observacao(TFiscMDFeDAMDFeRL& p, const TMDFe& m) {
  const std::string obs = Quebras(m.infAdic.infCpl, p.CaractereQuebraDeLinha());
  const auto marcas = MarcasDAMDFe(m, p.Cancelada, p.Encerrado);
  const std::string hora = "DATA / HORA DA IMPRESSÃO: " + TextoDataHora(NowLocal()) +
                           (p.Usuario.empty() ? "" : " - " + p.Usuario);
  // Has to equal the width of the Memo below, which is the page width minus 2 mm. If they differ,
  // the line count measured here no longer matches the lines drawn, and the text can run out of
  // its space.
  const double wObs = report::kA4Width - p.MargemEsquerda() - p.MargemDireita() - 2;
  // The band grows with the text but is never below 24 mm. The 16 mm after the text hold two marks
  // of 5.5 mm, the box's lower edge and the print line. At 24 mm the marks start at 8 and 13.5,
  // the box ends at 20 and the print line starts at 20.5.
  const double h = std::max(24.0, 4 + static_cast<double>(TextEngine::Wrap(obs, kValor, wObs).size()) *
                                          TextEngine::LineHeight(kValor) + 16);
  std::vector<CampoBanda> f = {bandas::Caixa(Mm(0), Mm(0), L(1), Mm(h - 4)),
                               bandas::Texto(Mm(0.6), Mm(0.3), L(1), Mm(2.4), kLegenda, "Observação"),
                               bandas::Memo(Mm(1), Mm(3), L(1, -2), Mm(h - 8), kValor, obs)};
  const Font fm{"Arial", 12, true};
  // Positions are counted from the bottom, so the marks stay under the observation text however
  // long it is. The first mark starts at 4 mm plus the text height, just below the text.
  const std::pair<const std::string*, double> ms[] = {{&marcas.first, h - 16}, {&marcas.second, h - 10.5}};
  for (const auto& [texto, y] : ms)
    if (!texto->empty()) {
      CampoBanda c = bandas::Texto(Mm(0), Mm(y), L(1), Mm(5.5), fm, *texto, Align::Center);
      c.cor = 0x909090;
      f.push_back(c);
    }
  f.push_back(bandas::Texto(Mm(0), Mm(h - 3.5), L(0.5), Mm(3), kLegenda, hora));
  f.push_back(bandas::Texto(L(0.5), Mm(h - 3.5), L(0.5), Mm(3), kLegenda, p.Sistema, Align::Right));
  return FaixaM(BandKind::Footer, "rlb_6_Observacao", h, std::move(f), true);
}

}  // namespace

report::Document GerarDAMDFe(TFiscMDFeDAMDFeRL& p, const TMDFe& m) {
  // Puts the page together: margins and scale first, then the header bands, the document rows, and
  // the footer. The closures hold references to p and m, which is sound because Build runs before
  // this function returns.
  report::BandReport r;
  TDFeReportFortes::AjustarMargem(r, p);
  TDFeReportFortes::AjustarEscala(r, p);
  r.info.title = "Manifesto Eletrônico de Documentos Fiscais - MDF-e";
  std::vector<Banda> b = {DadosManifesto(p, m), ChaveTotais(p, m)};
  // Only road and waterway manifests have a band of their own; the other modes are named in
  // ChaveTotais and add nothing here.
  if (m.Ide.modal == moRodoviario) b.push_back(Rodoviario(m));
  if (m.Ide.modal == moAquaviario) b.push_back(Aquaviario(m));
  // ImprimeDadosExtras is a set of bits and deRelacaoDFe the position of one of them. When it is
  // off, both the column headings and the rows are left out.
  const bool documentos = p.ImprimeDadosExtras & (1u << deRelacaoDFe);
  if (documentos)
    b.push_back(FaixaM(
        BandKind::Header, "rlb_7_Documentos_Titulos", 8,
        {bandas::Texto(Mm(0), Mm(0.5), L(1), Mm(3.5), kNegrito, "Relação dos Documentos Fiscais Eletrônicos", Align::Center),
         bandas::Texto(Mm(0.6), Mm(4.5), L(0.5), Mm(3), kLegenda,
                       "Tp. Doc.       CNPJ/CPF Emitente       Série/Nro. Documento"),
         bandas::Texto(L(0.5), Mm(4.5), L(0.5), Mm(3), kLegenda,
                       "Tp Doc.       CNPJ/CPF Emitente       Série/Nro. Documento")}));
  bandas::MontarBandas(r, std::move(b), EstiloDAMDFe());
  // Documents per unloading municipality, one detail row each.
  if (documentos) {
    // One detail row per unloading municipality, so with none the headings stand alone.
    r.rows = m.infDoc.infMunDescarga.Count();
    const bool mostraMun = p.ExibirMunicipioDescarregamento;
    const Font fDoc{"Courier New", 6};
    report::Band& it = r.Add(BandKind::Detail, "rlbItens", 0, nullptr);
    // Both the height and the drawing of a row call this, so the space reserved always fits the
    // lines drawn. A line added in only one of them would make rows overlap or leave gaps.
    auto linhas = [&m, mostraMun](int row) {
      const auto& mun = m.infDoc.infMunDescarga[row];
      std::vector<std::string> l = LinhasDocumentosMDFe(mun, m.emit.CNPJCPF);
      if (mostraMun) l.insert(l.begin(), "Município de Descarregamento: " + mun.xMunDescarga + " ");
      return l;
    };
    // Row height follows the number of lines, plus 1 mm. Four lines of documents plus the
    // municipality name reserve five line heights and that millimetre.
    it.height = [linhas, fDoc](BandCtx& ctx) {
      return TextEngine::LineHeight(fDoc) * static_cast<double>(linhas(ctx.row).size()) + 1;
    };
    it.draw = [linhas, fDoc](BandPainter& b, BandCtx& ctx) {
      const auto l = linhas(ctx.row);
      const double lh = TextEngine::LineHeight(fDoc);
      for (size_t i = 0; i < l.size(); ++i) b.Text({0.6, lh * static_cast<double>(i), b.Width(), lh}, fDoc, l[i]);
    };
  }
  bandas::MontarBandas(r, {Observacao(p, m)}, EstiloDAMDFe());
  report::Document doc = r.Build();
  doc.info = r.info;
  return doc;
}

// ---- Event print ----

std::vector<std::string> TitulosEventoMDFe(const TInfEvento& ev) {
  // One row per event type with its texts. The function returns exactly four strings in this
  // order: title, legal note, where to check, and short name. GerarEventoMDFe reads them by index
  // 0 to 3, so a new row or a new fallback must supply all four.
  struct Textos {
    dfe::TFiscTipoEvento tipo;
    const char *titulo, *linha2, *linha3, *evento;
  };
  static const Textos kTextos[] = {
      {dfe::teCancelamento, "CANCELAMENTO",
       "Não possui valor fiscal, simples representação do Cancelamento indicado abaixo.",
       "CONSULTE A AUTENTICIDADE DO CANCELAMENTO NO SITE DA SEFAZ AUTORIZADORA.", "CANCELAMENTO"},
      {dfe::teEncerramento, "ENCERRAMENTO",
       "Não possui valor fiscal, simples representação do Encerramento indicado abaixo.",
       "CONSULTE A AUTENTICIDADE DO ENCERRAMENTO NO SITE DA SEFAZ AUTORIZADORA.", "ENCERRAMENTO"},
      {dfe::teInclusaoCondutor, "INCLUSÃO DE CONDUTOR",
       "Não possui valor fiscal, simples representação da Inclusão de Condutor indicada abaixo.",
       "CONSULTE A AUTENTICIDADE DA INCLUSÃO DE CONDUTOR NO SITE DA SEFAZ AUTORIZADORA.", "INCLUSÃO DE CONDUTOR"},
      {dfe::teInclusaoDFe, "INCLUSÃO DE DOCUMENTOS FISCAIS ELETRÔNICOS",
       "Não possui valor fiscal, simples representação da Inclusão de DF-e indicada abaixo.",
       "CONSULTE A AUTENTICIDADE DA INCLUSÃO DE DF-e NO SITE DA SEFAZ AUTORIZADORA.", "INCLUSÃO DE DF-e"},
      {dfe::tePagamentoOperacao, "PAGAMENTO DA OPERAÇÃO DE TRANSPORTE",
       "Não possui valor fiscal, simples representação do Pagamento da Operação de Transporte indicada abaixo.",
       "CONSULTE A AUTENTICIDADE DO PAGAMENTO DA OPERAÇÃO NO SITE DA SEFAZ AUTORIZADORA.",
       "PAGAMENTO DA OPERAÇÃO DE TRANSPORTE"},
      {dfe::teConfirmaServMDFe, "CONFIRMAÇÃO DO SERVIÇO DE TRANSPORTE",
       "Não possui valor fiscal, simples representação da Confirmação do Serviço de Transp. indicada abaixo.",
       "CONSULTE A AUTENTICIDADE DA CONFIRMAÇÃO DO SERVIÇO DE TRANSPORTE NO SITE DA SEFAZ AUTORIZADORA.",
       "CONFIRMAÇÃO DO SERVIÇO DE TRANSPORTE"},
      {dfe::teAlteracaoPagtoServMDFe, "CANCELAMENTO DO PAGAMENTO DA OPERAÇÃO DE TRANSPORTE",
       "Não possui valor fiscal, simples representação do Cancelamento do Pag. da Operação de Transp. indicada abaixo.",
       "CONSULTE A AUTENTICIDADE DO CANCELAMENTO DO PAG. DA OPERAÇÃO NO SITE DA SEFAZ AUTORIZADORA.",
       "CANCELAMENTO DO PAG. DA OPERAÇÃO DE TRANSP."},
  };
  for (const Textos& t : kTextos)
    if (t.tipo == ev.tpEvento) return {t.titulo, t.linha2, t.linha3, t.evento};
  // A kind without texts of its own: its code and description (the design
  // texts would call it a cancellation).
  const std::string nome = ev.TipoEvento() + " - " + ev.DescEvento();
  return {nome, "Não possui valor fiscal, simples representação do evento indicado abaixo.",
          "CONSULTE A AUTENTICIDADE DO EVENTO NO SITE DA SEFAZ AUTORIZADORA.", nome};
}

namespace {

// Gives the lines for the description box, according to the event type. A type without a case
// returns an empty list, and the box is then printed only if the test environment mark needs it.
std::vector<std::string> DescricaoEventoMDFe(const TInfEvento& ev) {
  const auto& d = ev.detEvento;
  switch (ev.tpEvento) {
    case dfe::teCancelamento:
      return {"Protocolo do MDFe Cancelado: " + d.nProt, "Motivo do Cancelamento     : " + d.xJust};
    case dfe::teEncerramento:
      return {"Protocolo do MDFe Encerrado: " + d.nProt, "Data do Encerramento       : " + TextoData(d.dtEnc),
              "Código da UF               : " + std::to_string(d.cUF),
              "Código do Município        : " + std::to_string(d.cMun)};
    case dfe::teInclusaoCondutor:
      return {"Dados do Motorista", "CPF : " + d.CPF, "Nome: " + d.xNome};
    case dfe::teInclusaoDFe: {
      // The heading with the loading place comes first, then one line per included document, so
      // three documents give four lines.
      std::vector<std::string> r{"Chaves das NF-e - Local de Carregamento: " + d.xMunCarrega};
      for (int i = 0; i < d.infDoc.Count(); ++i) r.push_back(d.infDoc[i].chNFe + " - " + d.infDoc[i].xMunDescarga);
      return r;
    }
    case dfe::tePagamentoOperacao: return {"Protocolo do MDFe Pago: " + d.nProt};
    case dfe::teConfirmaServMDFe: return {"Protocolo de Confirmação do Serviço: " + d.nProt};
    case dfe::teAlteracaoPagtoServMDFe: return {"Protocolo de Alteração do MDFe Pago: " + d.nProt};
    default: return {};
  }
}

}  // namespace

report::Document GerarEventoMDFe(TFiscMDFeDAMDFeRL& p, const TInfEventoCollectionItem& item, const TMDFe* m) {
  // References into item, used by the closures below. The caller must keep item, and m when given,
  // alive until this function returns; Build has run all the drawing by then.
  const TInfEvento& ev = item.InfEvento;
  const TRetInfEvento& ret = item.RetInfEvento;
  const auto titulos = TitulosEventoMDFe(ev);
  const auto descricao = DescricaoEventoMDFe(ev);
  const bool homologacao = ev.tpAmb == dfe::taHomologacao;
  report::BandReport r;
  TDFeReportFortes::AjustarMargem(r, p);
  TDFeReportFortes::AjustarEscala(r, p);
  r.info.title = "Evento: " + N9(ev.nSeqEvento);
  r.Add(BandKind::Title, "rlb_01_Titulo", 15, [titulos](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    b.Box({0, 0, w, 15});
    b.Text({0, 1, w, 5}, Font{"Arial", 11, true}, titulos[0], Align::Center);
    b.Text({0, 7, w, 3}, kValor, titulos[1], Align::Center);
    b.Text({0, 10.5, w, 3}, kValor, titulos[2], Align::Center);
  });
  // Without a manifest the document and issuer blocks are skipped entirely, and the event block
  // follows the title directly.
  if (m) {
    r.Add(BandKind::Title, "rlb_02_Documento", 28, [m](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      const std::string chave = Chave(*m);
      b.Text({0, 0.5, w, 3.5}, kNegrito, "MANIFESTO ELETRÔNICO DE DOCUMENTOS FISCAIS- MDF-e");
      Campo(b, 0, 4, w * 0.15, 8, "MODELO", m->Ide.modelo);
      Campo(b, w * 0.15, 4, w * 0.15, 8, "SÉRIE", std::to_string(m->Ide.serie));
      Campo(b, w * 0.3, 4, w * 0.3, 8, "NÚMERO", N9(m->Ide.nMDF));
      Campo(b, w * 0.6, 4, w * 0.4, 8, "DATA E HORA DE EMISSÃO", TextoDataHora(m->Ide.dhEmi));
      Campo(b, 0, 12, w * 0.5, 8, "Chave de acesso", dfe::FormatarChaveAcesso(chave));
      // The barcode carries the bare key, while the cell beside it shows the same key formatted
      // for reading.
      b.Code128({w * 0.52, 12.5, w * 0.46, 14}, chave);
    });
    r.Add(BandKind::Title, "rlb_03_Emitente", 28, [m](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      const auto& e = m->emit.enderEmit;
      b.Text({0, 0.5, w, 3.5}, kNegrito, "EMITENTE");
      Campo(b, 0, 4, w * 0.7, 8, "NOME / RAZÃO SOCIAL", m->emit.xNome);
      Campo(b, w * 0.7, 4, w * 0.3, 8, "CNPJ", fv::FormatarCNPJouCPF(m->emit.CNPJCPF));
      Campo(b, 0, 12, w * 0.5, 8, "ENDEREÇO", e.xLgr + ", " + e.nro);
      Campo(b, w * 0.5, 12, w * 0.3, 8, "BAIRRO", e.xBairro);
      Campo(b, w * 0.8, 12, w * 0.2, 8, "CEP", fv::FormatarCEPInt(e.CEP));
      Campo(b, 0, 20, w * 0.5, 8, "MUNICÍPIO", e.xMun + " - " + e.UF);
      Campo(b, w * 0.5, 20, w * 0.25, 8, "FONE / FAX", fv::FormatarFone(e.fone));
      Campo(b, w * 0.75, 20, w * 0.25, 8, "INSCRIÇÃO ESTADUAL", m->emit.IE);
    });
  }
  r.Add(BandKind::Title, "rlb_05_Evento", 28, [&ev, &ret, titulos, homologacao](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    b.Text({0, 0.5, w, 3.5}, kNegrito, titulos[3]);
    Campo(b, 0, 4, w * 0.15, 8, "ORGÃO", std::to_string(ev.cOrgao()));
    Campo(b, w * 0.15, 4, w * 0.45, 8, "AMBIENTE", homologacao ? "HOMOLOGAÇÃO - SEM VALOR FISCAL" : "PRODUÇÃO");
    Campo(b, w * 0.6, 4, w * 0.4, 8, "DATA E HORA DE EMISSÃO DO EVENTO", TextoDataHora(ev.dhEvento));
    Campo(b, 0, 12, w * 0.15, 8, "EVENTO", ev.TipoEvento());
    Campo(b, w * 0.15, 12, w * 0.65, 8, "DESCRIÇÃO DO EVENTO", ev.DescEvento());
    Campo(b, w * 0.8, 12, w * 0.2, 8, "SEQUÊNCIA DO EVENTO", std::to_string(ev.nSeqEvento));
    Campo(b, 0, 20, w * 0.6, 8, "STATUS", std::to_string(ret.cStat) + " - " + ret.xMotivo);
    Campo(b, w * 0.6, 20, w * 0.4, 8, "Nº PROTOCOLO", ret.nProt + " " + TextoDataHora(ret.dhRegEvento));
  });
  // The test environment mark lives in this box, so the box is also needed for an event that has
  // no description.
  if (!descricao.empty() || homologacao) {
    const double lh = TextEngine::LineHeight(kValor);
    // The heading takes 4 mm and each line one line height; then 8 mm for the mark, or 1 mm when
    // there is none. The mark is 6 mm high and starts 7 mm from the bottom, which leaves 1 mm
    // between it and the last line and 1 mm above the border.
    const double h = 4 + lh * static_cast<double>(descricao.size()) + (homologacao ? 8 : 1);
    r.Add(BandKind::Title, "rlb_06_Descricao", h, [descricao, homologacao, h, lh](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Box({0, 0, w, h});
      b.Text({0.6, 0.3, w, 3}, kNegrito, "DESCRIÇÃO");
      for (size_t i = 0; i < descricao.size(); ++i)
        b.Text({1, 4 + lh * static_cast<double>(i), w - 2, lh}, kValor, descricao[i]);
      if (homologacao)
        b.Text({0, h - 7, w, 6}, Font{"Arial", 12, true}, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", Align::Center,
               report::VAlign::Top, 0x909090);
    });
  }
  const std::string sistema = p.Sistema + " - " + p.Usuario;
  // The column footers after the event: the empty line of the six document
  // fields (bound to no data), the system line and an empty band.
  r.Add(BandKind::Title, "rlb_09_Itens", 4, [](BandPainter&, BandCtx&) {});
  r.Add(BandKind::Title, "rlb_10_Sistema", 5, [sistema](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    b.HLine(0, 0.5, w);
    b.Text({0, 1, w / 2, 3}, kLegenda, "DATA E HORA DA IMPRESSÃO: " + TextoDataHora(NowLocal()));
    b.Text({w / 2, 1, w / 2, 3}, kLegenda, sistema, Align::Right);
  });
  r.Add(BandKind::Title, "rlb_08_HeaderItens", 2, [](BandPainter&, BandCtx&) {});
  report::Document doc = r.Build();
  doc.info = r.info;
  return doc;
}

// ---- Plain entry points ----

namespace {

// Reads a whole file as raw bytes; binary mode keeps line endings as they are on disk. Problems
// are reported with the component's exception type, which is also what the entry points throw for
// invalid XML.
std::string Ler(const std::string& arquivo) {
  std::error_code ec;
  // The error_code form does not throw by itself, so any failure to get the size ends in the
  // message below.
  const auto tamanho = std::filesystem::file_size(arquivo, ec);
  if (ec) throw EFiscMDFeException("Arquivo não encontrado: " + arquivo);
  // The limit is checked before the file is opened, so a larger one is never loaded. A file of
  // exactly 16,777,216 bytes is still accepted.
  if (tamanho > 16u * 1024 * 1024) throw EFiscMDFeException("Arquivo grande demais: " + arquivo);
  std::ifstream in(arquivo, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Copies the caller's options to the report and turns the preview off. An empty folder leaves the
// path already set on the report in place.
void Aplicar(TFiscMDFeDAMDFeRL& p, const std::string& pasta, const TOpcoesDAMDFe& o) {
  p.MostraPreview = false;
  if (!pasta.empty()) p.SetPathPDF(pasta);
  p.Cancelada = o.cancelada;
  p.Encerrado = o.encerrado;
  p.Logo = o.logo;
  p.Sistema = o.sistema;
  p.Usuario = o.usuario;
  p.Site = o.site;
  p.Email = o.email;
}

}  // namespace

std::string GerarPDFDAMDFe(const std::string& arquivoXML, const std::string& pasta, const TOpcoesDAMDFe& opcoes) {
  // Declared before the report, so it is destroyed after it: the report refers to this component
  // throughout its life.
  TFiscMDFe componente;
  TFiscMDFeDAMDFeRL damdfe;
  damdfe.SetFiscMDFe(&componente);
  Aplicar(damdfe, pasta, opcoes);
  // Success of the load is not enough: without at least one manifest, Items(0) below would have
  // nothing to return.
  if (!componente.Manifestos().LoadFromString(Ler(arquivoXML)) || componente.Manifestos().Count() == 0)
    throw EFiscMDFeException("Arquivo de MDF-e inválido: " + arquivoXML);
  // Only the first manifest in the file is printed, so the returned name refers to a single PDF.
  damdfe.ImprimirDAMDFePDF(&componente.Manifestos().Items(0));
  return damdfe.ArquivoPDF();
}

// Prints every event in the XML and returns the saved names, separated by line breaks when there
// are several. The manifest file is optional and supplies only the document and issuer blocks.
std::string GerarPDFEventoMDFe(const std::string& arquivoXML, const std::string& pasta, const std::string& arquivoMDFe,
                               const TOpcoesDAMDFe& opcoes) {
  TFiscMDFe componente;
  TFiscMDFeDAMDFeRL damdfe;
  damdfe.SetFiscMDFe(&componente);
  Aplicar(damdfe, pasta, opcoes);
  if (!componente.EventoMDFe().LerXMLFromString(Ler(arquivoXML)) || componente.EventoMDFe().Evento.Count() == 0)
    throw EFiscMDFeException("Arquivo de evento de MDF-e inválido: " + arquivoXML);
  // Loaded before printing so that the keys can be matched. A manifest with another key is no
  // error: the event is then printed without those blocks.
  if (!arquivoMDFe.empty() && !componente.Manifestos().LoadFromString(Ler(arquivoMDFe)))
    throw EFiscMDFeException("Arquivo de MDF-e inválido: " + arquivoMDFe);
  // Null asks for each event to be matched by key. Passing the loaded manifest would attach it to
  // every event without a comparison.
  damdfe.ImprimirEVENTOPDF(nullptr);
  return damdfe.ArquivoPDF();
}

}  // namespace quinvo::prints
