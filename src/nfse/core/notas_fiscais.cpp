/*
 * Keeps a list of service notes, each with its data record and its RPS, NFS-e and mirror texts,
 * and moves them between text, files, streams, the DANFSe printer and e-mail. Reading and writing
 * XML or INI is handed to the owner's current provider, so the municipality must be chosen before
 * a load. The load methods end in a new note appended to the list, which then reads the text and
 * files it under the kind the provider reports. Searches sort the list in place and remember the
 * key in FOrdem, so a note's index can change after one.
 */
#include "nfse/core/notas_fiscais.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "platform/os/paths.h"

namespace quinvo::nfse {

namespace fs = std::filesystem;
namespace texto = dfe::texto;

namespace {

constexpr const char* kSemProvedor = "Nenhum provedor selecionado";

// A note's text, a file or a batch larger than this is refused before it is
// read.
constexpr size_t kMaxTextoNFSe = size_t{16} << 20;

// The limit is 16 * 1048576 = 16777216 bytes; a text of exactly that size passes and one byte more
// throws.
void ConferirTamanho(size_t tamanho, const std::string& o_que) {
  if (tamanho > kMaxTextoNFSe)
    throw EFiscNFSeException(o_que + " maior que " + std::to_string(kMaxTextoNFSe) + " bytes.");
}

// Searching backwards from position 0 can match only at the very start, so a mark further inside
// the text is left alone.
std::string RemoverBOM(const std::string& s) {
  return s.rfind("\xEF\xBB\xBF", 0) == 0 ? s.substr(3) : s;
}

// Gives a field of fixed width: a longer text keeps its first n characters and a shorter one gets
// zeros on the left. With n = 5, "12" becomes "00012" and "1234567" becomes "12345".
std::string Parte(const std::string& s, size_t n) {
  return texto::PreencherEsquerda(s.substr(0, n), n, '0');
}

// The three parts fill 14 + 5 + 15 = 34 characters. Fixed widths keep one field from running into
// the next and let plain text comparison order the keys by taxpayer, then series, then number.
std::string ChaveCnpjSerieRps(const std::string& cnpj, const std::string& serie, const std::string& rps) {
  return Parte(cnpj, 14) + Parte(serie, 5) + Parte(rps, 15);
}

// Turns a missing printer into an exception, so the print methods of the note and of the list can
// use the reference without a test.
IFiscNFSeXDANFSe& Ligado(IFiscNFSeX* owner) {
  IFiscNFSeXDANFSe* d = owner->DANFSE();
  if (!d) throw EFiscNFSeException("Componente DANFSE não associado.");
  return *d;
}

}  // namespace

// ---- TNotaFiscal -----------------------------------------------------------

TNotaFiscal::TNotaFiscal(IFiscNFSeX* AOwner) : FOwner(AOwner) {
  // The other methods use FOwner without testing it; this check is what allows that.
  if (!AOwner) throw EFiscNFSeException("AOwner deve ser do tipo TFiscNFSeX");
}

// The provider is asked of the owner at each call and not stored, so a note created earlier
// follows a later change of municipality.
IFiscNFSeXProvider& TNotaFiscal::Provedor() const {
  IFiscNFSeXProvider* p = FOwner->Provider();
  if (!p) throw EFiscNFSeException(kSemProvedor);
  return *p;
}

// Returns the stored text, with a UTF-8 declaration put in front when it looks like XML and does
// not declare that encoding near its start. The stored text itself is not changed.
std::string TNotaFiscal::XmlNfse() const {
  if (FXmlNfse.empty()) return FXmlNfse;
  // A note some providers answer in JSON (or a PDF) stays as it came: a
  // declaration in front would make it neither JSON nor XML.
  const size_t inicio = FXmlNfse.find_first_not_of(" \t\r\n");
  if (inicio == std::string::npos || FXmlNfse[inicio] != '<') return FXmlNfse;
  // Lower case makes "UTF-8" and "utf-8" equal. Fifty characters are enough for the usual
  // declaration: the one added below has 38.
  std::string cab = FXmlNfse.substr(0, 50);
  std::transform(cab.begin(), cab.end(), cab.begin(), [](unsigned char c) { return std::tolower(c); });
  const size_t enc = cab.find("encoding");
  if (enc != std::string::npos && cab.find("utf-8", enc) != std::string::npos) return FXmlNfse;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + FXmlNfse;
}

// The text is read first, so an exception, such as the one for no provider, leaves it unassigned.
// The assignment comes last because LerXML may itself have stored a treated form in FXmlNfse; the
// text as given replaces it.
void TNotaFiscal::SetXmlNfse(const std::string& v) {
  LerXML(v);
  FXmlNfse = v;
}

std::string TNotaFiscal::GerarXML() {
  Provedor().GerarXml(FNFSe, XmlRps, Alertas);
  return XmlRps;
}

// Fills the note's data and keeps the text in the field for its kind. The kind starts as RPS, so a
// provider that does not set it gets the text filed there. The text is stored whatever result is
// returned.
bool TNotaFiscal::LerXML(const std::string& xml) {
  TtpXML tipo = txmlRPS;
  std::string usado;
  const bool ok = Provedor().LerXML(xml, FNFSe, tipo, usado);
  // The provider may hand back a treated text; when it gives none, the input is kept as it came.
  if (usado.empty()) usado = xml;
  switch (tipo) {
    case txmlNFSe: FXmlNfse = usado; break;
    case txmlEspelho: XmlEspelho = usado; break;
    default: XmlRps = usado; break;
  }
  return ok;
}

bool TNotaFiscal::LerArqIni(const std::string& ini) { return Provedor().LerIni(ini, FNFSe); }

std::string TNotaFiscal::GerarNFSeIni() { return Provedor().GerarIni(FNFSe); }

// Completes whichever part is missing. With identifier "123" and folder "/docs" the result is
// "/docs/123-rps.xml". A name that is given is used as it stands, without adding an extension.
std::string TNotaFiscal::CalcularNomeArquivoCompleto(std::string nome, std::string pasta) {
  if (nome.empty()) {
    const std::string id = FOwner->NumID(&FNFSe);
    if (id.empty()) throw EFiscNFSeException("ID Inválido. Impossível Salvar XML");
    nome = id + "-rps.xml";
  }
  if (pasta.empty()) {
    // The folder comes from the settings for this issuer. The RPS issue date is passed only when
    // EmissaoPathNFSe is on; otherwise a default date goes in its place.
    auto& cfg = FOwner->ConfiguracoesNFSe();
    const auto& ident = FNFSe.Prestador.IdentificacaoPrestador;
    pasta = cfg.Arquivos().GetPathRPS(ident.CpfCnpj, ident.InscricaoEstadual,
                                      cfg.Arquivos().EmissaoPathNFSe ? FNFSe.DataEmissaoRps : dfe::TDateTime{});
  }
  // An empty folder must stay empty: a slash added to it would turn a bare name into a path from
  // the root.
  if (!pasta.empty() && pasta.back() != '/' && pasta.back() != '\\') pasta += '/';
  return pasta + nome;
}

bool TNotaFiscal::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo, TtpXML aTipo) {
  // An RPS already present is written as it is, so changes made to the data after it was generated
  // need a GerarXML call first.
  if (XmlRps.empty()) GerarXML();
  const bool utf8 = XmlRps.find('<') != std::string::npos && XmlRps.find('>') != std::string::npos;
  if (aTipo == txmlNFSe) {
    if (NomeArquivo.empty())
      NomeArq = FOwner->NumID(&FNFSe) + "-nfse.xml";
    else
      NomeArq = fs::path(NomeArquivo).has_extension() ? NomeArquivo : NomeArquivo + ".xml";
    return FOwner->DFe().Gravar(NomeArq, XmlNfse(), PathArquivo, utf8);
  }
  // The name computed here already includes the folder, which is why Gravar receives an empty path
  // below.
  NomeArqRps = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  // The layouts that carry the issuer's password in the RPS keep it off the file.
  return FOwner->DFe().Gravar(NomeArqRps, FOwner->ConfiguracoesNFSe().Geral().Emitente.SemCredenciais(XmlRps), {},
                              utf8);
}

// When the RPS stands in for the NFS-e it stays in FXmlNfse after the call, so later XmlNfse calls
// return it too.
bool TNotaFiscal::GravarStream(std::string& AStream) {
  if (XmlRps.empty()) GerarXML();
  // A note not issued yet goes as its RPS, declared like an NFS-e.
  if (FXmlNfse.empty()) FXmlNfse = XmlRps;
  AStream = XmlNfse();
  return true;
}

// The printer belongs to the component and serves all its notes, so the provider is set again
// before each print. The environment is passed on only when comAmbiente is true.
IFiscNFSeXDANFSe& TNotaFiscal::DANFSe(bool comAmbiente) const {
  IFiscNFSeXDANFSe& d = Ligado(FOwner);
  auto& cfg = FOwner->ConfiguracoesNFSe();
  d.DefinirProvedor(cfg.Geral().Provedor);
  if (comAmbiente) d.DefinirProducao(cfg.WebServices().Ambiente == dfe::taProducao ? snSim : snNao);
  return d;
}

void TNotaFiscal::Imprimir() { DANFSe(true).ImprimirDANFSe(&FNFSe); }

void TNotaFiscal::ImprimirPDF() { DANFSe(true).ImprimirDANFSePDF(&FNFSe); }

void TNotaFiscal::ImprimirPDF(std::string& AStream) {
  // The printer is fetched before the stream is cleared, so when none is linked the caller's
  // content survives the exception.
  IFiscNFSeXDANFSe& d = DANFSe(false);
  AStream.clear();
  d.ImprimirDANFSePDF(AStream, &FNFSe);
}

// Sends the note's XML as a stream, with the PDF as a further attachment when asked for and a
// printer is linked. The PDF file is removed on success and on failure alike, unless
// ManterPDFSalvo is set.
void TNotaFiscal::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                              bool EnviaPDF, const TStrings* sCC, const TStrings* Anexos, const TStrings* sReplyTo,
                              bool ManterPDFSalvo, const TStrings* sBCC) {
  if (!FOwner->DFe().MAIL()) throw EFiscNFSeException("Componente DIZiRare não associado");
  TStrings anexos;
  // Works on a copy, so the PDF path added below does not show up in the caller's list.
  if (Anexos) anexos = *Anexos;
  std::string pdf;
  // Only a PDF this call wrote is ever deleted.
  auto apagarPDF = [&] {
    // The path is still empty until a print has returned, so a failure before that point deletes
    // nothing.
    if (ManterPDFSalvo || pdf.empty()) return;
    std::error_code ec;
    const fs::path p = paths::Resolve(pdf);
    // The error_code forms do not throw on a file system error, so a PDF that cannot be deleted
    // does not replace the error of the send.
    if (fs::is_regular_file(p, ec)) fs::remove(p, ec);
  };
  try {
    std::string xml;
    GravarStream(xml);
    if (EnviaPDF && FOwner->DANFSE()) {
      ImprimirPDF();
      pdf = FOwner->DANFSE()->ArquivoPDF();
      if (!pdf.empty()) anexos.Add(pdf);
    }
    std::istringstream stream(xml);
    FOwner->DFe().EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &stream,
                              FOwner->NumID(&FNFSe) + "-nfse.xml", sReplyTo, sBCC);
  } catch (...) {
    apagarPDF();
    throw;
  }
  apagarPDF();
}

// ---- TNotasFiscais ---------------------------------------------------------

TNotasFiscais::TNotasFiscais(IFiscNFSeX* AOwner) : FOwner(AOwner) {
  if (!AOwner) throw EFiscNFSeException("AOwner deve ser do tipo TFiscNFSeX");
}

// The list owns the note. Its items are pointers, so the returned reference survives growth and
// sorting, and ends when the list is cleared. An appended note may break the sorted order, hence
// the reset of FOrdem.
TNotaFiscal& TNotasFiscais::New() {
  FItems.push_back(std::make_unique<TNotaFiscal>(FOwner));
  FOrdem = TChave::nenhuma;
  return *FItems.back();
}

// The returned index holds until the list is reordered, which any of the Find methods may do.
int TNotasFiscais::Add(std::unique_ptr<TNotaFiscal> n) {
  FItems.push_back(std::move(n));
  FOrdem = TChave::nenhuma;
  return Count() - 1;
}

void TNotasFiscais::Insert(int index, std::unique_ptr<TNotaFiscal> n) {
  // An index equal to Count is accepted here and appends: with three notes, Insert takes 0 to 3
  // but Items takes 0 to 2.
  if (index < 0 || index > Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  FItems.insert(FItems.begin() + index, std::move(n));
  FOrdem = TChave::nenhuma;
}

TNotaFiscal& TNotasFiscais::Items(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return *FItems[static_cast<size_t>(index)];
}

void TNotasFiscais::Clear() {
  FItems.clear();
  FOrdem = TChave::nenhuma;
}

void TNotasFiscais::GerarNFSe() {
  for (auto& n : FItems) n->GerarXML();
}

// Covers the first note of the list only; an empty list gives an empty text.
std::string TNotasFiscais::GerarIni() { return FItems.empty() ? std::string() : FItems.front()->GerarNFSeIni(); }

// Sorts FItems itself and skips the work when the key is the same as last time. Changes to the
// list reset FOrdem but edits to a note's fields do not, so the searches rely on the key fields
// staying as they were when sorted.
void TNotasFiscais::Ordenar(TChave chave) {
  if (FOrdem == chave) return;
  // Only one half of the pair varies for a given key: the number, or the text with 0 beside it.
  // Comparing numbers puts 9 before 10, which text comparison would not.
  auto chaveDe = [chave](const TNotaFiscal& n) -> std::pair<long long, std::string> {
    const TNFSe& d = n.NFSe();
    switch (chave) {
      case TChave::rps: return {NumeroDoTexto(d.IdentificacaoRps.Numero), {}};
      case TChave::nfse: return {NumeroDoTexto(d.Numero), {}};
      default:
        return {0, ChaveCnpjSerieRps(d.Prestador.IdentificacaoPrestador.CpfCnpj, d.IdentificacaoRps.Serie,
                                     d.IdentificacaoRps.Numero)};
    }
  };
  // A stable sort keeps notes with equal keys in their previous relative order, so a search
  // returns the first of the duplicates.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [&](const auto& a, const auto& b) { return chaveDe(*a) < chaveDe(*b); });
  FOrdem = chave;
}

TNotaFiscal* TNotasFiscais::FindByRps(const std::string& ANumRPS) {
  if (FItems.empty()) return nullptr;
  Ordenar(TChave::rps);
  const long long alvo = NumeroDoTexto(ANumRPS);
  // Finds the first note whose number is not below the target, so equality must be tested
  // afterwards: with notes 3 and 7, a search for 5 stops at 7 and returns null.
  auto it = std::lower_bound(FItems.begin(), FItems.end(), alvo, [](const auto& n, long long v) {
    return NumeroDoTexto(n->NFSe().IdentificacaoRps.Numero) < v;
  });
  return it != FItems.end() && NumeroDoTexto((*it)->NFSe().IdentificacaoRps.Numero) == alvo ? it->get() : nullptr;
}

TNotaFiscal* TNotasFiscais::FindByNFSe(const std::string& ANumNFSe) {
  if (FItems.empty()) return nullptr;
  Ordenar(TChave::nfse);
  const long long alvo = NumeroDoTexto(ANumNFSe);
  auto it = std::lower_bound(FItems.begin(), FItems.end(), alvo,
                             [](const auto& n, long long v) { return NumeroDoTexto(n->NFSe().Numero) < v; });
  return it != FItems.end() && NumeroDoTexto((*it)->NFSe().Numero) == alvo ? it->get() : nullptr;
}

TNotaFiscal* TNotasFiscais::FindByCnpjCpfSerieRps(const std::string& CnpjCpf, const std::string& Serie,
                                                  const std::string& NumRps) {
  if (FItems.empty()) return nullptr;
  Ordenar(TChave::cnpjSerieRps);
  const std::string alvo = ChaveCnpjSerieRps(CnpjCpf, Serie, NumRps);
  // Must build the key just as Ordenar does, or the binary search would run over a list sorted by
  // something else. Padding makes series "1" and "00001" match.
  auto chave = [](const TNotaFiscal& n) {
    const TNFSe& d = n.NFSe();
    return ChaveCnpjSerieRps(d.Prestador.IdentificacaoPrestador.CpfCnpj, d.IdentificacaoRps.Serie,
                             d.IdentificacaoRps.Numero);
  };
  auto it = std::lower_bound(FItems.begin(), FItems.end(), alvo,
                             [&](const auto& n, const std::string& v) { return chave(*n) < v; });
  return it != FItems.end() && chave(**it) == alvo ? it->get() : nullptr;
}

// Provider and size are checked before New, so those refusals add no note. After that the note
// stays in the list even when the provider returns false.
bool TNotasFiscais::LoadFromString(const std::string& AXMLString, bool AGerarNFSe) {
  if (!FOwner->Provider()) throw EFiscNFSeException(kSemProvedor);
  ConferirTamanho(AXMLString.size(), "XML da NFS-e");
  TNotaFiscal& n = New();
  const bool ok = n.LerXML(RemoverBOM(AXMLString));
  if (AGerarNFSe) n.GerarXML();
  return ok;
}

std::string TNotasFiscais::LerArquivo(const std::string& CaminhoArquivo) const {
  std::ifstream f(CaminhoArquivo, std::ios::binary);
  if (!f) throw EFiscNFSeException("Arquivo: " + CaminhoArquivo + " não encontrado.");
  std::error_code ec;
  const auto tamanho = fs::file_size(CaminhoArquivo, ec);
  // The size is checked before the content is read. If it cannot be obtained the read goes on, and
  // LoadFromString checks the length of the text.
  if (!ec) ConferirTamanho(tamanho, "Arquivo: " + CaminhoArquivo);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Names the notes from index antes onwards, those the last load appended. A path containing
// "-rps.xml" is recorded as the RPS file; otherwise the NFS-e name is the path itself or, with
// nfsePorId, one built from the note's identifier.
void TNotasFiscais::NomearLidas(int antes, const std::string& CaminhoArquivo, bool nfsePorId) {
  for (int i = antes; i < Count(); ++i) {
    if (CaminhoArquivo.find("-rps.xml") != std::string::npos)
      Items(i).NomeArqRps = CaminhoArquivo;
    else
      Items(i).NomeArq = nfsePorId ? FOwner->NumID(&Items(i).NFSe()) + "-nfse.xml" : CaminhoArquivo;
  }
}

bool TNotasFiscais::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFSe) {
  const std::string texto = LerArquivo(CaminhoArquivo);
  // Taken before the load, since new notes are appended and this count is the index of the first
  // of them.
  const int antes = Count();
  const bool ok = LoadFromString(texto, AGerarNFSe);
  NomearLidas(antes, CaminhoArquivo, false);
  return ok;
}

namespace {

// The whole stream from its start, refused past the size limit.
std::string LerStream(std::istream& AStream, const std::string& o_que) {
  // A stream already read to its end may carry a failure state, which would make seekg fail.
  AStream.clear();
  AStream.seekg(0);
  std::string t;
  char buf[65536];
  // The last block is usually short and makes read report failure although bytes arrived, so
  // gcount is tested too: 70000 bytes come as 65536 and then 4464.
  while (AStream.read(buf, sizeof buf) || AStream.gcount() > 0) {
    t.append(buf, static_cast<size_t>(AStream.gcount()));
    // Checking after each block stops an oversized stream within one block of the limit.
    ConferirTamanho(t.size(), o_que);
  }
  return t;
}

}  // namespace

bool TNotasFiscais::LoadFromStream(std::istream& AStream, bool AGerarNFSe) {
  return LoadFromString(LerStream(AStream, "XML da NFS-e"), AGerarNFSe);
}

// Hands the whole file to LoadFromString as one note and generates its RPS; cutting a batch into
// notes is done in LoadFromLoteNfseString.
bool TNotasFiscais::LoadFromLoteNfse(const std::string& CaminhoArquivo) {
  const std::string texto = RemoverBOM(LerArquivo(CaminhoArquivo));
  const int antes = Count();
  const bool ok = LoadFromString(texto, true);
  NomearLidas(antes, CaminhoArquivo, true);
  return ok;
}

bool TNotasFiscais::LoadFromLoteNfseStream(std::istream& AStream) {
  return LoadFromLoteNfseString(LerStream(AStream, "Lote de NFS-e"));
}

bool TNotasFiscais::LoadFromIni(const std::string& AIniString) {
  if (!FOwner->Provider()) throw EFiscNFSeException(kSemProvedor);
  ConferirTamanho(AIniString.size(), "INI da NFS-e");
  return New().LerArqIni(AIniString);
}

// Cuts a batch at the closing tags of its notes and loads each piece. In
// "<r><Nfse>A</Nfse><Nfse>B</Nfse></r>" the text before the first "<Nfse>" is dropped, two notes
// are loaded, and the remaining "</r>" ends the loop. Without a known closing tag nothing is
// loaded and the result is false.
bool TNotasFiscais::LoadFromLoteNfseString(const std::string& AXMLString) {
  // Order matters: the first entry found wins, not the one that comes earliest in the text.
  // "<CompNfse>" stands before "<Nfse>" so that a wrapper is kept whole with the note inside it.
  static constexpr const char* kInicio[] = {
      "<CompNfse>", "<ComplNfse>", "<NFS-e>", "<Nfse>", "<nfse>", "<Nota>", "<NFe>", "<nfdok ", "<nfs>",
      "<nfeRpsNotaFiscal>", "<notasFiscais>", "<notaFiscal>", "<NOTA>", "<NOTA_FISCAL>", "<tcCompNfse>",
      "<notafiscal>", "<NFSE>"};
  static constexpr const char* kFim[] = {
      "</CompNfse>", "</ComplNfse>", "</NFS-e>", "</Nfse>", "</nfse>", "</Nota>", "</NFe>", "</nfdok>", "</nfs>",
      "</nfeRpsNotaFiscal>", "</notasFiscais>", "</notaFiscal>", "</NOTA>", "</NOTA_FISCAL>", "</tcCompNfse>",
      "</notafiscal>", "</NFSE>"};
  ConferirTamanho(AXMLString.size(), "Lote de NFS-e");
  std::string t = RemoverBOM(AXMLString);
  for (const char* d : {" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""})
    t = texto::Substituir(t, d, "");
  // The tables are matched as literal text, so prefixes and stray spaces have to go before the
  // search.
  t = dfe::RemoverEspacosEntreTags(dfe::RemoverPrefixosPadrao(t));
  for (const char* tag : kInicio) {
    const size_t p = t.find(tag);
    if (p != std::string::npos) {
      t = t.substr(p);
      break;
    }
  }
  bool ok = false;
  while (true) {
    size_t p = std::string::npos;
    std::string fim;
    for (const char* tag : kFim)
      if ((p = t.find(tag)) != std::string::npos) {
        fim = tag;
        break;
      }
    // Position 0 means that the rest begins with a closing tag and holds no note before it.
    if (p == std::string::npos || p == 0) break;
    ok = LoadFromString(t.substr(0, p + fim.size()));
    // Each pass removes at least the closing tag it found, so the loop comes to an end.
    t = texto::TrimFisc(t.substr(p + fim.size()));
  }
  return ok;
}

// Splits the path into name and folder: "/out/" gives an empty name, so each note is named by its
// identifier inside "/out". It stops at the first failure, leaving the files already written; an
// empty list returns true.
bool TNotasFiscais::GravarXML(const std::string& PathNomeArquivo) {
  const fs::path p(PathNomeArquivo);
  for (auto& n : FItems)
    if (!n->GravarXML(p.filename().string(), p.parent_path().string(), txmlNFSe)) return false;
  return true;
}

IFiscNFSeXDANFSe& TNotasFiscais::DANFSe() const { return Ligado(FOwner); }

void TNotasFiscais::Imprimir() { DANFSe().ImprimirDANFSe(nullptr); }

void TNotasFiscais::ImprimirPDF() { DANFSe().ImprimirDANFSePDF(nullptr); }

void TNotasFiscais::ImprimirPDF(std::string& AStream) {
  // Looked up before the stream is cleared, as in the note's own version.
  IFiscNFSeXDANFSe& d = DANFSe();
  AStream.clear();
  d.ImprimirDANFSePDF(AStream, nullptr);
}

}  // namespace quinvo::nfse
