/*
 * Reads the answer of the document distribution service and turns its compressed entries into
 * typed records and files. LerXml takes the header fields, then unpacks each docZip within a size
 * budget, lets LerDocumento fill the record and derives folder and file name from it. The family
 * text in FFamilia builds the element names and must be set before reading. LerXMLFromFile runs
 * the whole path from a file on disk and, when saving is on, checks all targets before it writes
 * the first one.
 */
#include "nfe/distribution/ret_dist_dfe.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "dfe/base/access_key.h"
#include "dfe/events/event_registry.h"
#include "dfe/text/date_time_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "dfe/xml/fisc_xml_children.h"
#include "nfe/codes/conversions.h"
#include "platform/base/text.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"

namespace quinvo::nfe {

using namespace dfe;
namespace fs = std::filesystem;

namespace {

using dfe::filhos::DH;
using dfe::filhos::Filho;
using dfe::filhos::Int;
using dfe::filhos::Txt;
double Dec(const TFiscXmlNode* n, std::string_view t, TFiscTipoCampo tipo) {
  return ObterConteudoTag(Filho(n, t), tipo).AsDouble();
}
// A null node gives an empty text, so the result of a child lookup can be passed without a check.
std::string Attr(const TFiscXmlNode* n, const char* a) { return n ? ObterConteudoAtributo(n->Attributes().Items(a)) : ""; }

// A document cut out of a larger tree has no declaration of its own; one is added unless the text
// already starts with it.
std::string ComDeclaracao(const std::string& x) {
  return x.rfind("<?xml", 0) == 0 ? x : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + x;
}

std::string Minusculas(std::string s) { return text::LowerAscii(s); }

// The folder rules take the default date as "now".
TDateTime DataOuAgora(TDateTime d) { return texto::EhDataZero(d) ? TDateTime{} : d; }

// A leading slash settles the matter even if a backslash follows later. Otherwise a backslash
// marks a Windows path, so "C:\Notas" is joined with a backslash and "notas" or an empty text with
// a slash.
char Delimitador(const std::string& pasta) {
  if (!pasta.empty() && pasta[0] == '/') return '/';
  if (pasta.find('\\') == std::string::npos) return '/';
  return '\\';
}

// An empty folder gives the bare name, and a folder that already ends in a separator gets no
// second one.
std::string Juntar(const std::string& pasta, const std::string& nome) {
  if (pasta.empty()) return nome;
  if (pasta.back() == '/' || pasta.back() == '\\') return pasta + nome;
  return pasta + Delimitador(pasta) + nome;
}

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty text, which LerXml
// then answers with false.
std::string LerArquivo(const std::string& nome) {
  std::ifstream f(paths::Resolve(nome), std::ios::binary);
  if (!f) throw EFiscDistribuicaoException("Não foi possível abrir o arquivo: " + nome);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Temporary file in the same folder, then rename: a reader never sees half a document.
void GravarAtomico(const fs::path& destino, const std::string& conteudo) {
  // The writer reports failure by its return value; turning it into an exception keeps a lost
  // document from passing as saved.
  if (!os::WriteFileAtomic(destino, conteudo))
    throw EFiscDistribuicaoException("Não foi possível gravar o arquivo: " + destino.string());
}

}  // namespace

// The caller's limit can only lower the fixed cap per document, never raise it. White space is
// removed first, because Base64 inside XML may be broken over several lines.
std::string DescompactarDocZip(const std::string& base64, size_t limite) {
  limite = std::min(limite, kMaxUnpackedDocument);
  const std::string limpo = text::RemoveChars(base64, text::kSpaceChars);
  auto bytes = crypto::Base64Decode(limpo);
  if (!bytes) throw EFiscDistribuicaoException("Conteúdo Base64 inválido no docZip");
  try {
    return codec::InflateAuto(*bytes, limite);
  } catch (const codec::CompressTooLarge&) {
    // Excess size keeps its own exception type, because LerXml must tell it apart from damaged
    // data.
    throw EUnpackedTooLarge("Documento descompactado grande demais");
  } catch (const codec::CompressError&) {
    throw EFiscDistribuicaoException("Falha ao descompactar o documento");
  }
}

// Accepts only a plain name within one folder. Separators, a colon, control characters and ".."
// are refused, the last one even in the middle, so "a..b.xml" fails as well.
bool NomeArquivoSeguro(const std::string& nome) {
  if (nome.empty() || nome == "." || nome == "..") return false;
  if (nome.find_first_of("/\\:") != std::string::npos) return false;
  if (nome.find("..") != std::string::npos) return false;
  // The unsigned type matters: with a signed char the bytes of accented UTF-8 letters would be
  // negative and count as control characters.
  for (unsigned char c : nome)
    if (c < 0x20) return false;
  return true;
}

// Arquivos may be null: the folders then stay empty and LerXMLFromFile reads without saving.
TRetDistDFeInt::TRetDistDFeInt(TArquivosConf* Arquivos, std::string Familia)
    : FArquivos(Arquivos), FFamilia(std::move(Familia)) {
  RegistrarConversoresEventoNFe();  // the NF-e family's event codes (once per process)
}


// An unknown event code becomes teNaoMapeado and raises no error, so one new code does not stop
// the reading of the rest of the answer.
TFiscTipoEvento TRetDistDFeInt::TipoEvento(const std::string& codigo) const {
  bool ok = false;
  TFiscTipoEvento v = StrToTpEventoDFe(ok, codigo, FFamilia);
  return ok ? v : teNaoMapeado;
}

void TRetDistDFeInt::CarregarArquivo(const std::string& NomeArquivo) { XmlRetorno = LerArquivo(NomeArquivo); }

// Returns false only for an empty text. A text without a root element or a damaged document
// throws, and an answer without documents is still a successful reading.
bool TRetDistDFeInt::LerXml() {
  if (XmlRetorno.empty()) return false;
  XML = XmlRetorno;
  // Documents of an earlier answer never pass for this one's.
  docZip.Clear();
  TFiscXmlDocument doc;
  doc.LoadFromXml(XmlRetorno);
  const TFiscXmlNode* raiz = doc.Root();
  if (!raiz) throw EFiscDistribuicaoException("Resposta sem elemento raiz");
  versao = Attr(raiz, "versao");
  tpAmb = StrToTipoAmbiente(Txt(raiz, "tpAmb"));
  verAplic = Txt(raiz, "verAplic");
  cStat = Int(raiz, "cStat");
  xMotivo = Txt(raiz, "xMotivo");
  dhResp = DH(raiz, "dhResp");
  ultNSU = Txt(raiz, "ultNSU");
  maxNSU = Txt(raiz, "maxNSU");
  const TFiscXmlNode* lote = Filho(raiz, "loteDistDFeInt");
  if (!lote) return true;
  size_t total = 0;
  for (const TFiscXmlNode* z : lote->Childrens().FindAllAnyNs("docZip")) {
    // The entry joins the list before it is filled, and its NSU is read first so that the error
    // messages below can name it.
    TdocZipCollectionItem& it = docZip.New();
    try {
      it.NSU = Attr(z, "NSU");
      it.schema = StrToSchemaDFe(Attr(z, "schema"));
      it.InfZip = z->Content();
      // The inner min keeps the unsigned subtraction from wrapping. With a budget of 100 and 30
      // used, 70 remain; with 120 used the result is 0 and not a huge number.
      const size_t resta = MaxUnpackedBytes - std::min(MaxUnpackedBytes, total);
      std::string texto;
      try {
        texto = DescompactarDocZip(it.InfZip, resta);
      } catch (const EUnpackedTooLarge&) {
        // If the full cap per document was still available, this document alone is too large and
        // the error goes on unchanged.
        if (resta >= kMaxUnpackedDocument) throw;
        // Stopped by what the answer's earlier documents took.
        throw EFiscDistribuicaoException("Documentos descompactados da resposta passam do limite de " +
                                         std::to_string(MaxUnpackedBytes) + " bytes (NSU " + it.NSU + ")");
      }
      total += texto.size();
      // The order is fixed: folder and file name are built from the key, dates and issuer that
      // LerDocumento stores in the entry.
      LerDocumento(it, texto);
      it.Pasta = GerarPathDistribuicao(it);
      it.Arquivo = GerarNomeArquivo(it);
      it.NomeArq = Juntar(it.Pasta, it.Arquivo);
    } catch (...) {
      // New appended the entry being read, so the last position is the half-filled one and only
      // that is removed.
      docZip.Delete(docZip.Count() - 1);  // the earlier documents stay
      throw;
    }
  }
  return true;
}

// Chooses the record by the root element's name, not by the schema attribute. An unknown root
// leaves it.XML empty, and the saving steps skip such an entry.
void TRetDistDFeInt::LerDocumento(TdocZipCollectionItem& it, const std::string& texto) {
  const std::string& F = FFamilia;
  const std::string f = Minusculas(F);
  TFiscXmlDocument d;
  d.LoadFromXml(texto);
  // The nodes belong to the local document d, so values must be copied into the entry before this
  // method returns.
  const TFiscXmlNode* r = d.Root();
  const std::string nome = r ? r->LocalName() : "";
  if (nome.empty()) return;

  if (nome == "res" + F) {
    it.XML = ComDeclaracao(r->OuterXml());
    TresDFe& s = it.resDFe;
    s.chDFe = Txt(r, "ch" + F);
    s.CNPJCPF = ObterCNPJCPF(r);
    s.xNome = Txt(r, "xNome");
    s.IE = Txt(r, "IE");
    s.dhEmi = DH(r, "dhEmi");
    std::string tpNF = Txt(r, "tpNF");
    // An absent value leaves the field at its default and is not passed to the conversion.
    if (!tpNF.empty()) s.tpNF = StrToTipoNFe(tpNF);
    s.vNF = Dec(r, "vNF", tcDe2);
    s.digVal = Txt(r, "digVal");
    s.dhRecbto = DH(r, "dhRecbto");
    s.nProt = Txt(r, "nProt");
    std::string sit = Txt(r, "cSitNFe");
    // The NF-e name of the field is tried first for all families. The family's own name is used
    // only when that element is missing, not when it is present but empty.
    if (sit.empty() && !Filho(r, "cSitNFe")) sit = Txt(r, "cSit" + F);
    s.cSitDFe = StrToSituacaoDFe(sit);
    return;
  }

  if (nome == "resEvento") {
    it.XML = ComDeclaracao(r->OuterXml());
    TresEvento& e = it.resEvento;
    e.chDFe = Txt(r, "ch" + F);
    e.CNPJCPF = ObterCNPJCPF(r);
    e.cOrgao = Int(r, "cOrgao");
    e.dhEvento = DH(r, "dhEvento");
    e.tpEvento = TipoEvento(Txt(r, "tpEvento"));
    e.nSeqEvento = Int(r, "nSeqEvento");
    e.xEvento = Txt(r, "xEvento");
    e.dhRecbto = DH(r, "dhRecbto");
    e.nProt = Txt(r, "nProt");
    return;
  }

  // For family "CTe" this matches cteProc, cteOSProc and cteSimpProc, for "NFe" nfeProc.
  if (nome == f + "Proc" || nome == f + "OSProc" || nome == f + "SimpProc" || nome == "GTVeProc") {
    it.XML = ComDeclaracao(r->OuterXml());
    const TFiscXmlNode* docEl = Filho(r, F);
    if (!docEl && F == "CTe") docEl = Filho(r, F + "OS");
    if (!docEl && F == "CTe") docEl = Filho(r, F + "Simp");
    // A GTV-e travels in the CT-e family; without it its key would be lost.
    if (!docEl && F == "CTe") docEl = Filho(r, "GTVe");
    // The CT-e variants share the element infCte, whatever their outer element; other families use
    // their own name, such as infNFe.
    const TFiscXmlNode* inf = Filho(docEl, F == "CTe" ? std::string("infCte") : "inf" + F);
    TresDFe& s = it.resDFe;
    std::string id = Attr(inf, "Id");
    // The Id is a prefix plus the 44-character key: "NFe" and the key make 47, and the last 44 are
    // kept. A text of 44 characters or fewer is taken whole.
    s.chDFe = id.size() > 44 ? id.substr(id.size() - 44) : id;
    const TFiscXmlNode* ide = Filho(inf, "ide");
    s.dhEmi = DH(ide, "dhEmi");
    // Documents without a date and time of issue may carry the plain date dEmi, which is read as
    // the fallback.
    if (texto::EhDataZero(s.dhEmi)) s.dhEmi = ObterConteudoTag(Filho(ide, "dEmi"), tcDat).AsDateTime();
    if (Filho(ide, "tpNF")) s.tpNF = StrToTipoNFe(Txt(ide, "tpNF"));
    const TFiscXmlNode* emit = Filho(inf, "emit");
    s.CNPJCPF = ObterCNPJCPF(emit);
    s.xNome = Txt(emit, "xNome");
    s.IE = Txt(emit, "IE");
    s.vNF = Dec(Filho(Filho(inf, "total"), "ICMSTot"), "vNF", tcDe2);
    // A service document has its amount in vPrest and not in the goods totals, so when that group
    // exists it replaces the value read above.
    if (const TFiscXmlNode* vPrest = Filho(inf, "vPrest")) s.vNF = Dec(vPrest, "vTPrest", tcDe2);
    const TFiscXmlNode* prot = Filho(Filho(r, "prot" + F), "infProt");
    s.digVal = Txt(prot, "digVal");
    s.dhRecbto = DH(prot, "dhRecbto");
    s.nProt = Txt(prot, "nProt");
    // The situation comes from the protocol's status; a status not listed leaves the field as it
    // was.
    switch (Int(prot, "cStat")) {
      case 100: s.cSitDFe = snAutorizado; break;
      case 110: s.cSitDFe = snDenegado; break;
      case 101: s.cSitDFe = snCancelado; break;
      case 132: s.cSitDFe = snEncerrado; break;
      default: break;
    }
    return;
  }

  if (nome == "procEvento" + F) {
    const TFiscXmlNode* ev = Filho(r, "evento");
    // The event element is called either "evento" or by the family, as in "eventoMDFe". Without
    // one the entry gets no XML and is not saved.
    if (!ev) ev = Filho(r, "evento" + F);
    if (!ev) return;
    it.XML = ComDeclaracao(r->OuterXml());
    const TFiscXmlNode* inf = Filho(ev, "infEvento");
    TprocEvento& p = it.procEvento;
    p.Id = Attr(inf, "Id");
    p.tpAmb = StrToTipoAmbiente(Txt(inf, "tpAmb"));
    p.CNPJ = ObterCNPJCPF(inf);
    p.chDFe = Txt(inf, "ch" + F);
    p.dhEvento = DH(inf, "dhEvento");
    p.tpEvento = TipoEvento(Txt(inf, "tpEvento"));
    p.nSeqEvento = Int(inf, "nSeqEvento");
    p.verEvento = Txt(inf, "verEvento");

    TprocEvento_DetEvento& det = p.detEvento;
    if (const TFiscXmlNode* de = Filho(inf, "detEvento")) {
      det.versao = Attr(de, "versao");
      det.nProt = Txt(de, "nProt");
      det.xJust = Txt(de, "xJust");
      det.xCorrecao = Txt(de, "xCorrecao");
      det.descEvento = Txt(de, "descEvento");
      det.tpAutor = Int(de, "tpAutor");
      det.verAplic = Txt(de, "verAplic");
      if (const TFiscXmlNode* cte = Filho(de, "CTe")) {
        det.CTe.chCTe = Txt(cte, "chCTe");
        det.CTe.modal = StrToModal(Txt(cte, "modal"));
        det.CTe.dhEmi = DH(cte, "dhEmi");
        det.CTe.nProt = Txt(cte, "nProt");
        det.CTe.dhRecbto = DH(cte, "dhRecbto");
      }
      if (const TFiscXmlNode* em = Filho(de, "emit")) {
        det.emit.CNPJ = Txt(em, "CNPJ");
        det.emit.IE = Txt(em, "IE");
        det.emit.xNome = Txt(em, "xNome");
      }
      det.itensAverbados.Clear();
      // The element repeats once for each endorsed item, so all of its occurrences are gathered
      // and not just the first.
      for (const TFiscXmlNode* ia : de->Childrens().FindAllAnyNs("itensAverbados")) {
        TitensAverbadosCollectionItem& item = det.itensAverbados.New();
        item.dhEmbarque = DH(ia, "dhEmbarque");
        item.dhAverbacao = DH(ia, "dhAverbacao");
        item.nDue = Txt(ia, "nDue");
        item.nItem = Int(ia, "nItem");
        item.nItemDue = Int(ia, "nItemDue");
        item.qItem = Dec(ia, "qItem", tcDe4);
        item.motAlteracao = Int(ia, "motAlteracao");
      }
    }

    // The event's answer also goes by two names. Both are looked up, and a missing one is passed
    // over, which leaves RetinfEvento at its defaults.
    for (const std::string& nomeRet : {std::string("retEvento"), "retEvento" + F}) {
      const TFiscXmlNode* ri = Filho(Filho(r, nomeRet), "infEvento");
      if (!ri) continue;
      TprocEvento_RetInfEvento& ret = p.RetinfEvento;
      ret.Id = Attr(ri, "Id");
      ret.tpAmb = StrToTipoAmbiente(Txt(ri, "tpAmb"));
      ret.verAplic = Txt(ri, "verAplic");
      ret.cOrgao = Int(ri, "cOrgao");
      ret.cStat = Int(ri, "cStat");
      ret.xMotivo = Txt(ri, "xMotivo");
      ret.chDFe = Txt(ri, "ch" + F);
      ret.tpEvento = TipoEvento(Txt(ri, "tpEvento"));
      ret.xEvento = Txt(ri, "xEvento");
      ret.nSeqEvento = Int(ri, "nSeqEvento");
      ret.CNPJDest = Txt(ri, "CNPJDest");
      ret.dhRegEvento = DH(ri, "dhRegEvento");
      ret.nProt = Txt(ri, "nProt");
    }
  }
}

// Goes by the schema, while the key was filled by root element. If the two disagree the key stays
// empty and the name starts with "-", which CheckFileNames refuses. Schemas not listed give no
// name and so no file.
std::string TRetDistDFeInt::GerarNomeArquivo(const TdocZipCollectionItem& it) const {
  switch (it.schema) {
    case schresNFe: return it.resDFe.chDFe + "-resNFe.xml";
    case schresEvento: {
      char seq[16];
      // The precision pads to two digits, so sequence 1 becomes "01". Event code, key and sequence
      // together keep apart several events of one document.
      std::snprintf(seq, sizeof seq, "%.2d", it.resEvento.nSeqEvento);
      return text::OnlyDigits(TipoEventoToStr(it.resEvento.tpEvento) + it.resEvento.chDFe + seq) +
             "-resEventoNFe.xml";
    }
    case schprocNFe: return it.resDFe.chDFe + "-nfe.xml";
    case schprocEventoNFe: return RemoverPrefixoChave(it.procEvento.Id) + "-procEventoNFe.xml";
    case schprocCTe: case schprocCTeOS: case schprocGTVe: case schprocCTeSimp:
      return it.resDFe.chDFe + "-cte.xml";
    case schprocEventoCTe: return RemoverPrefixoChave(it.procEvento.Id) + "-procEventoCTe.xml";
    case schprocMDFe: return it.resDFe.chDFe + "-mdfe.xml";
    case schprocEventoMDFe: return RemoverPrefixoChave(it.procEvento.Id) + "-procEventoMDFe.xml";
    default: return {};
  }
}

// An empty result means that the entry is not saved. Events are filed by event type and event
// date, documents by issuer and issue date; a missing date goes through DataOuAgora.
std::string TRetDistDFeInt::GerarPathDistribuicao(const TdocZipCollectionItem& it) const {
  if (!FArquivos) return {};
  switch (it.schema) {
    case schresEvento:
      return FArquivos->GetPathDownloadEvento(it.resEvento.tpEvento, it.resDFe.xNome, it.resEvento.CNPJCPF,
                                              it.resDFe.IE, DataOuAgora(it.resEvento.dhEvento));
    case schprocEventoNFe: case schprocEventoCTe: case schprocEventoMDFe:
      return FArquivos->GetPathDownloadEvento(it.procEvento.tpEvento, it.resDFe.xNome, it.procEvento.CNPJ,
                                              it.resDFe.IE, DataOuAgora(it.procEvento.dhEvento));
    case schresCTe: case schresMDFe: case schresBPe: case schprocBPe: case schprocEventoBPe:
      return {};
    default:
      return FArquivos->GetPathDownload(it.resDFe.xNome, it.resDFe.CNPJCPF, it.resDFe.IE,
                                        DataOuAgora(it.resDFe.dhEmi));
  }
}

// Entries with no XML or no name are passed over, since nothing would be written for them. The
// first bad name throws with its NSU.
void TRetDistDFeInt::CheckFileNames() const {
  for (const TdocZipCollectionItem& it : docZip) {
    if (it.XML.empty() || it.Arquivo.empty()) continue;
    // Every name is "<key or Id>-<kind>.xml": an empty key would make all
    // such documents overwrite one another.
    if (it.Arquivo.front() == '-')
      throw EFiscDistribuicaoException("Documento distribuído sem chave ou Id (NSU " + it.NSU + "): " + it.Arquivo);
    if (!NomeArquivoSeguro(it.Arquivo))
      throw EFiscDistribuicaoException("Nome de arquivo inválido no documento distribuído (NSU " + it.NSU +
                                       "): " + it.Arquivo);
  }
}

bool TRetDistDFeInt::LerXMLFromFile(const std::string& NomeArquivo, const std::string& Familia) {
  CarregarArquivo(NomeArquivo);
  // The family has to be in place before LerXml, which builds its element names from it.
  SetFamilia(Familia);
  bool ok = LerXml();
  if (!ok || !FArquivos || !FArquivos->Salvar) return ok;
  // Every target is checked before the first file is written.
  CheckFileNames();
  // Holds pointers to the XML texts inside docZip, so the list must not change until the last file
  // is written.
  std::vector<std::pair<fs::path, const std::string*>> destinos;
  for (const TdocZipCollectionItem& it : docZip) {
    if (it.XML.empty() || it.Arquivo.empty() || it.Pasta.empty()) continue;
    if (!NomeArquivoSeguro(it.Arquivo))
      throw EFiscDistribuicaoException("Nome de arquivo inválido no documento distribuído (NSU " + it.NSU +
                                       "): " + it.Arquivo);
    fs::path pasta = paths::Resolve(it.Pasta).lexically_normal();
    // A folder ending in a separator has an empty last part: "/a/b/" becomes "/a/b" here.
    // Otherwise the comparison with the target's parent folder would fail for a good name.
    if (!pasta.has_filename()) pasta = pasta.parent_path();
    fs::path alvo = (pasta / it.Arquivo).lexically_normal();
    // After normalising, the target must lie directly in the chosen folder under exactly the name
    // that was built; anything else is refused.
    if (alvo.parent_path() != pasta || alvo.filename() != it.Arquivo)
      throw EFiscDistribuicaoException("Nome de arquivo inválido no documento distribuído (NSU " + it.NSU +
                                       "): " + it.Arquivo);
    destinos.emplace_back(alvo, &it.XML);
  }
  // A failure here stops the loop: files already written stay, and the one that failed is not left
  // half written under its final name.
  for (const auto& [alvo, xml] : destinos) {
    fs::create_directories(alvo.parent_path());
    GravarAtomico(alvo, *xml);
  }
  return ok;
}

}  // namespace quinvo::nfe
