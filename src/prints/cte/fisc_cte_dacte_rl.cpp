/*
 * Drives the CT-e DACTE, event and voiding prints, sending the linked component's data to the
 * report forms for the printer, a PDF file or a stream. The methods first settle which documents
 * to print, through Lista for CT-e and Eventos for events, and the PDF file methods then build a
 * name, save the file and record its path in ArquivoPDF. The plain functions at the end wrap this
 * for one XML file: they link a local printer to a local component, apply the options, load the
 * XML, print and return ArquivoPDF. The link has to come before printing, because the events, the
 * voiding and the CT-e list are reached through it.
 */
#include "prints/cte/fisc_cte_dacte_rl.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "dfe/base/access_key.h"
#include "platform/base/clock.h"
#include "prints/cte/cte_eventos.h"
#include "prints/cte/dacte_forms.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using namespace cte;

TFiscCTeDACTeRL::TFiscCTeDACTeRL(TComponent* AOwner) : TFiscDFeReport(AOwner) {}

std::string TFiscCTeDACTeRL::CaractereQuebraDeLinha() const {
  TFiscCTe* c = FiscCTE();
  return c ? c->Configuracoes().WebServices().QuebradeLinha : "|";
}

// With no component or no CT-e loaded, the path comes back unchanged. Otherwise EmissaoPathCTe
// chooses between the issue date and the current date, and the model text stays empty unless
// AdicionarLiteral is on: model 57 gives "CTe", 67 gives "CTeOS".
std::string TFiscCTeDACTeRL::SepararPathPDF(const std::string& aPath) {
  TFiscCTe* c = FiscCTE();
  if (!c || c->Conhecimentos().Count() == 0) return aPath;
  const TCTe& cte = c->Conhecimentos().Items(0).CTe();
  auto& arq = c->Configuracoes().Arquivos();
  const dfe::TDateTime data = arq.EmissaoPathCTe ? cte.ide.dhEmi : NowLocal();
  std::string modelo;
  if (arq.AdicionarLiteral)
    modelo = cte.ide.modelo == 57 ? "CTe" : cte.ide.modelo == 67 ? "CTeOS" : c->GetNomeModeloDFe();
  return arq.GetPath(aPath, modelo, cte.emit.CNPJ, cte.emit.IE, data, modelo);
}

std::string TFiscCTeDACTeRL::NomeArquivo(const std::string& NomePadrao) { return NomeArquivoPDF(*this, NomePadrao); }

// Both base classes have an ArquivoPDF, so the path is written to both here; setting just one
// would let them disagree, depending on which base a caller reads through.
void TFiscCTeDACTeRL::DefinirArquivoPDF(const std::string& v) {
  SetArquivoPDF(v);
  cte::TFiscCTeDACTEClass::ArquivoPDF = v;
}

namespace {

// The CT-e list, the events and the voiding are the linked component's:
// without one nothing can print, and the caller is told so rather than left
// believing it printed.
void ExigirComponente(const TFiscCTe* c) {
  if (!c) throw EFiscCTeException("Propriedade FiscCTE não assinalada.");
}

std::string NomeCTe(const TCTe& c) { return ParteNomeArquivo(dfe::RemoverPrefixoChave(c.infCTe.Id)) + "-cte.pdf"; }

// A given CT-e is returned alone and needs no component; only the full list does. The pointers
// refer to the component's own items, so the list must not change while the result is in use.
std::vector<Conhecimento*> Lista(TFiscCTe* c, Conhecimento* um) {
  std::vector<Conhecimento*> r;
  if (um) {
    r.push_back(um);
    return r;
  }
  ExigirComponente(c);
  for (int i = 0; i < c->Conhecimentos().Count(); ++i) r.push_back(&c->Conhecimentos().Items(i));
  return r;
}

}  // namespace

void TFiscCTeDACTeRL::ImprimirDACTe(Conhecimento* CTe) {
  std::vector<const TCTe*> ctes;
  for (Conhecimento* k : Lista(FiscCTE(), CTe)) ctes.push_back(&k->CTe());
  // Any size other than tpA5, tpA4_2vias included, takes the A4 portrait form. All the CT-e go to
  // the form in a single call, unlike the PDF method, which makes one call per CT-e.
  TfrmDACTeRL::Imprimir(TamanhoPapel == tpA5 ? TfrmDACTeRLRetratoA5::Classe() : TfrmDACTeRLRetrato::Classe(), *this,
                        ctes);
}


void TFiscCTeDACTeRL::ImprimirDACTePDF(Conhecimento* CTe) {
  DefinirArquivoPDF("");
  const auto lista = Lista(FiscCTE(), CTe);
  const auto classe = TamanhoPapel == tpA5 ? TfrmDACTeRLRetratoA5::Classe() : TfrmDACTeRLRetrato::Classe();
  for (size_t i = 0; i < lista.size(); ++i) {
    // Holds the position of the CT-e being saved, set before its name is built and its file drawn.
    // For three CT-e it runs 0, 1, 2 and returns to 0, on the failure path too, so a later print
    // does not start from a stale index.
    FIndexImpressaoIndividual = static_cast<int>(i);
    std::string nome = NomeArquivo(NomeCTe(lista[i]->CTe()));
    try {
      TfrmDACTeRL::SalvarPDF(classe, *this, lista[i]->CTe(), nome);
    } catch (...) {
      FIndexImpressaoIndividual = 0;
      throw;  // the files already written stay
    }
    // Recorded only after the save succeeded. Each turn overwrites the last, so after a list
    // ArquivoPDF holds the final file, while each item keeps its own path in NomeArqPDF.
    DefinirArquivoPDF(nome);
    if (!CTe) lista[i]->NomeArqPDF = nome;
  }
  FIndexImpressaoIndividual = 0;
}

void TFiscCTeDACTeRL::ImprimirDACTePDF(std::string* AStream, Conhecimento* CTe) {
  if (!AStream) throw EFiscCTeException("AStream precisa estar definido");
  ImprimirDACTePDF(*AStream, CTe);
}

void TFiscCTeDACTeRL::ImprimirDACTePDF(std::string& AStream, Conhecimento* CTe) {
  for (Conhecimento* k : Lista(FiscCTE(), CTe)) {
    // Cleared on each turn so that two PDFs are never run together in one stream.
    AStream.clear();
    TfrmDACTeRL::SalvarPDFStream(TfrmDACTeRLRetrato::Classe(), *this, k->CTe(), AStream);
  }
}

namespace {

// Each event with the first loaded CT-e of its key (or none); with no CT-e
// loaded, every event with the given one. The files and the stream match
// only when no CT-e is given (`casarSempre` off); the print matches whenever
// CT-e are loaded.
std::vector<std::pair<const TInfEventoCollectionItem*, const TCTe*>> Eventos(TFiscCTe* c, Conhecimento* um,
                                                                              bool casarSempre = false) {
  std::vector<std::pair<const TInfEventoCollectionItem*, const TCTe*>> r;
  // Needed even when a CT-e is given, since the events themselves live in the component.
  ExigirComponente(c);
  auto& ev = c->EventoCTe().Evento;
  // Example with two CT-e loaded and `um` given: the files and the stream get casar = false and
  // pair every event with `um`, while the print gets casar = true and pairs by key, leaving `um`
  // unused.
  const bool casar = (casarSempre || !um) && c->Conhecimentos().Count() > 0;
  for (int i = 0; i < ev.Count(); ++i) {
    const TCTe* par = um && !casar ? &um->CTe() : nullptr;
    if (casar) {
      const std::string chave = dfe::RemoverPrefixoChave(ev[i].InfEvento.chCTe);
      // The `!par` test stops at the first match, so the earlier of two CT-e with the same key
      // wins. An event whose key matches nothing keeps a null CT-e.
      for (int k = 0; k < c->Conhecimentos().Count() && !par; ++k)
        if (dfe::RemoverPrefixoChave(c->Conhecimentos().Items(k).CTe().infCTe.Id) == chave)
          par = &c->Conhecimentos().Items(k).CTe();
    }
    r.emplace_back(&ev[i], par);
  }
  return r;
}

std::string NomeEvento(const TInfEventoCollectionItem& e) {
  return ParteNomeArquivo(dfe::RemoverPrefixoChave(e.InfEvento.Id)) + "-procEventoCTe.pdf";
}

}  // namespace

void TFiscCTeDACTeRL::ImprimirEVENTO(Conhecimento* CTe) {
  // One preview or print job per event.
  for (auto& [e, c] : Eventos(FiscCTE(), CTe, true)) TfrmCTeDAEventoRL::Imprimir(*this, *e, c);
}

void TFiscCTeDACTeRL::ImprimirEVENTOPDF(Conhecimento* CTe) {
  DefinirArquivoPDF("");
  std::string lista;
  for (auto& [e, c] : Eventos(FiscCTE(), CTe)) {
    const std::string nome = NomeArquivo(NomeEvento(*e));
    TfrmCTeDAEventoRL::SalvarPDF(*this, *e, c, nome);
    lista += (lista.empty() ? "" : "\r\n") + nome;
    // Updated after every file, so if a later event fails ArquivoPDF still lists those already
    // written. Two events end as "first.pdf", CR LF, "second.pdf".
    DefinirArquivoPDF(lista);
  }
}

void TFiscCTeDACTeRL::ImprimirEVENTOPDF(std::string& AStream, Conhecimento* CTe) {
  const auto pares = Eventos(FiscCTE(), CTe);
  if (!CTe) {
    for (auto& [e, c] : pares) TfrmCTeDAEventoRL::SalvarPDFStream(*this, *e, c, AStream);
    return;
  }
  // With a CT-e given, Eventos has paired every event with it whatever the key, so the pair proves
  // no match and the keys are compared here. Only the first matching event is written.
  const std::string chave = dfe::RemoverPrefixoChave(CTe->CTe().infCTe.Id);
  for (auto& [e, c] : pares)
    if (dfe::RemoverPrefixoChave(e->InfEvento.chCTe) == chave) {
      TfrmCTeDAEventoRL::SalvarPDFStream(*this, *e, &CTe->CTe(), AStream);
      return;
    }
  // No event has this key: the first one is written without CT-e data, so that another document's
  // data is not printed with it. With no events the stream is left as it was.
  if (!pares.empty()) TfrmCTeDAEventoRL::SalvarPDFStream(*this, *pares.front().first, nullptr, AStream);
}

void TFiscCTeDACTeRL::ImprimirINUTILIZACAO(Conhecimento* CTe) {
  ExigirComponente(FiscCTE());
  TfrmCTeDAInutRL::Imprimir(*this, FiscCTE()->InutCTe(), CTe ? &CTe->CTe() : nullptr);
}

void TFiscCTeDACTeRL::ImprimirINUTILIZACAOPDF(Conhecimento* CTe) {
  ExigirComponente(FiscCTE());
  const auto& inut = FiscCTE()->InutCTe();
  const std::string nome =
      NomeArquivo(ParteNomeArquivo(dfe::RemoverPrefixoChave(inut.IDInutilizacao())) + "-procInutCTe.pdf");
  DefinirArquivoPDF(nome);
  TfrmCTeDAInutRL::SalvarPDF(*this, inut, CTe ? &CTe->CTe() : nullptr, nome);
}

// ---- Plain entry points ----

namespace {

// 16,777,216 bytes; a file of exactly this size is still accepted.
constexpr size_t kLimiteXML = 16 * 1024 * 1024;

std::string LerArquivo(const std::string& arquivo) {
  std::error_code ec;
  // The size is asked for before opening, so an oversized file is refused without being read into
  // memory. The error_code form does not throw, which lets the failure be raised as
  // EFiscCTeException with the file name.
  const auto tamanho = std::filesystem::file_size(arquivo, ec);
  if (ec) throw EFiscCTeException("Arquivo não encontrado: " + arquivo);
  if (tamanho > kLimiteXML) throw EFiscCTeException("Arquivo grande demais: " + arquivo);
  std::ifstream in(arquivo, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Aplicar(TFiscCTeDACTeRL& p, const std::string& pasta, const TOpcoesDACTe& o) {
  p.MostraPreview = false;
  // An empty folder keeps the PathPDF the printer already has.
  if (!pasta.empty()) p.SetPathPDF(pasta);
  p.TamanhoPapel = o.a5 ? tpA5 : tpA4;
  p.Cancelada = o.cancelada;
  p.Logo = o.logo;
  p.Sistema = o.sistema;
  p.Usuario = o.usuario;
  p.Site = o.site;
  p.Email = o.email;
}

}  // namespace

std::string GerarPDFDACTe(const std::string& arquivoXML, const std::string& pasta, const TOpcoesDACTe& opcoes) {
  // Declared before the printer so that it is destroyed after it; the printer is linked to this
  // object.
  TFiscCTe componente;
  TFiscCTeDACTeRL dacte;
  dacte.SetFiscCTE(&componente);
  Aplicar(dacte, pasta, opcoes);
  if (!componente.Conhecimentos().LoadFromString(LerArquivo(arquivoXML)))
    throw EFiscCTeException("Arquivo de CT-e inválido: " + arquivoXML);
  dacte.ImprimirDACTePDF(&componente.Conhecimentos().Items(0));
  return dacte.ArquivoPDF();
}

std::string GerarPDFEventoCTe(const std::string& arquivoXML, const std::string& pasta, const std::string& arquivoCTe,
                              const TOpcoesDACTe& opcoes) {
  TFiscCTe componente;
  TFiscCTeDACTeRL dacte;
  dacte.SetFiscCTE(&componente);
  Aplicar(dacte, pasta, opcoes);
  // A file that reads but holds no event is refused as well, since it would produce no PDF and an
  // empty path.
  if (!componente.EventoCTe().LerXMLFromString(LerArquivo(arquivoXML)) || componente.EventoCTe().Evento.Count() == 0)
    throw EFiscCTeException("Arquivo de evento de CT-e inválido: " + arquivoXML);
  if (!arquivoCTe.empty() && !componente.Conhecimentos().LoadFromString(LerArquivo(arquivoCTe)))
    throw EFiscCTeException("Arquivo de CT-e inválido: " + arquivoCTe);
  // Passing no CT-e makes Eventos match by key, so the optional CT-e is printed only with events
  // that carry its key. With several events the returned text holds several paths.
  dacte.ImprimirEVENTOPDF(nullptr);
  return dacte.ArquivoPDF();
}

std::string GerarPDFInutilizacaoCTe(const std::string& arquivoXML, const std::string& pasta,
                                    const TOpcoesDACTe& opcoes) {
  TFiscCTe componente;
  TFiscCTeDACTeRL dacte;
  dacte.SetFiscCTE(&componente);
  Aplicar(dacte, pasta, opcoes);
  nfe::TinutDFe& inut = componente.InutCTe();
  // Replaced before the XML is assigned, as doing it afterwards would discard the text that LerXml
  // parses.
  inut.RetInutDFe = nfe::TRetInutDFe("CTe", "nCTIni", "nCTFin");
  inut.RetInutDFe.XmlRetorno = LerArquivo(arquivoXML);
  if (!inut.RetInutDFe.LerXml()) throw EFiscCTeException("Arquivo de inutilização de CT-e inválido: " + arquivoXML);
  // The printer receives the outer object, so the identifier and environment read from the file
  // are copied up to it before printing.
  inut.ID = inut.RetInutDFe.Id;
  inut.tpAmb = inut.RetInutDFe.tpAmb;
  dacte.ImprimirINUTILIZACAOPDF(nullptr);
  return dacte.ArquivoPDF();
}

}  // namespace quinvo::prints
