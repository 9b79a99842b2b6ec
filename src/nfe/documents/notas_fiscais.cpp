/*
 * Holds the life of an invoice in the component: it is filled or read from XML, written, signed,
 * validated, saved, printed and mailed. Each NotaFiscal keeps the document object FNFe beside two
 * texts, FXMLOriginal and FXMLAssinado, and SetXMLOriginal is where a new text enters and the
 * signed one is kept or dropped. Signing may also leave a signed tree in the writer, which the
 * next Validar uses up. TNotasFiscais owns the notes, splits loaded text into them and repeats the
 * operations over the list.
 */
#include "nfe/documents/notas_fiscais.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "dfe/base/access_key.h"
#include "dfe/dsig/signature_template.h"
#include "dfe/states/date_time.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfe/codes/conversions.h"
#include "nfe/documents/configuracoes_nfe.h"
#include "nfe/documents/danfe_link.h"
#include "nfe/documents/fisc_nfe_owner.h"
#include "nfe/xml/nfe_reader.h"
#include "nfe/xml/nfe_writer.h"
#include "platform/base/text.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"

namespace fs = std::filesystem;

namespace quinvo::nfe {

// The single hook shared by the whole program, returned by reference so that assigning to it
// changes what later GravarArquivoAtomico calls hand to the atomic writer. It is empty until set.
std::function<void(const std::string&)>& GanchoGravacaoAtomica() {
  static std::function<void(const std::string&)> f;
  return f;
}

void GravarArquivoAtomico(const std::string& Caminho, const std::string& Conteudo) {
  // Folders of the settings may be spelled the Windows way ("C:\\Quinvo\\XML\\").
  fs::path destino = paths::Resolve(Caminho);
  std::error_code ec;
  // A failure to create the folder is not reported by itself; the result of the write below
  // decides whether an exception is thrown.
  if (destino.has_parent_path()) fs::create_directories(destino.parent_path(), ec);
  if (!os::WriteFileAtomic(destino, Conteudo, GanchoGravacaoAtomica()))
    throw EFiscNFeException("Não foi possível gravar o arquivo: " + Caminho);
}

namespace {
// Escrever compares the stored text with this declaration byte for byte, so it has to stay exactly
// what SetXMLOriginal puts in front.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Cuts from "<?xml" through the closing "?>", whose two characters are the + 2. Text without a
// declaration, or with one that is not closed, comes back unchanged.
std::string SemDeclaracao(std::string x) {
  size_t b = x.find("<?xml");
  if (b != std::string::npos) {
    size_t e = x.find("?>", b);
    if (e != std::string::npos) x.erase(b, e + 2 - b);
  }
  return x;
}
// Looks only at the first 60 bytes and ignores letter case. The declaration must be the very first
// thing in the text: after a blank or a byte order mark the answer is false.
bool DeclaraUTF8(const std::string& x) {
  std::string h = x.substr(0, 60);
  h = text::LowerAscii(h);
  return h.rfind("<?xml", 0) == 0 && h.find("utf-8") != std::string::npos;
}
}  // namespace

// Writer and reader are both bound to this note's FNFe, so reading fills the same object that
// writing takes its values from. Model, version, environment and emission form are copied from the
// settings once, at creation.
NotaFiscal::NotaFiscal(IFiscNFe& AOwner)
    : FOwner(AOwner), FNFeW(std::make_unique<TNFeXmlWriter>(FNFe)), FNFeR(std::make_unique<TNFeXmlReader>(&FNFe)) {
  auto& c = FOwner.Configuracoes();
  FNFe.Ide.tpNF = dfe::tnSaida;
  FNFe.Ide.indPag = TIndicadorPagamento::ipVista;
  FNFe.Ide.verProc = "FiscNFe";
  FNFe.Emit.EnderEmit.xPais = "BRASIL";
  FNFe.Emit.EnderEmit.cPais = 1058;
  FNFe.Emit.EnderEmit.nro = "SEM NUMERO";
  FNFe.Dest.EnderDest.xPais = "BRASIL";
  FNFe.Dest.EnderDest.cPais = 1058;
  FNFe.Ide.modelo = c.Geral().ModeloDFCodigo();
  FNFe.infNFe.Versao = VersaoDFToDbl(c.Geral().VersaoDF);
  FNFe.Ide.tpAmb = c.WebServices().Ambiente;
  FNFe.Ide.tpEmis = c.Geral().FormaEmissao;
  if (FOwner.DANFE()) FNFe.Ide.tpImp = FOwner.DANFE()->TipoDANFE();
}

// Defined here because the unique_ptr members need TNFeXmlWriter and TNFeXmlReader to be complete
// types when they are destroyed.
NotaFiscal::~NotaFiscal() = default;

void NotaFiscal::SetXMLOriginal(const std::string& v) {
  // Texts of another code page (a file declared ISO-8859-1) become UTF-8.
  if (DeclaraUTF8(v))
    FXMLOriginal = v;
  else if (dfe::texto::Utf8Valido(v))
    FXMLOriginal = kDecl + SemDeclaracao(v);
  else
    FXMLOriginal = kDecl + SemDeclaracao(dfe::texto::Win1252ParaUtf8(v));
  // An unsigned text clears the signed one, so an old signature never outlives the content it was
  // made for. Callers that still need the signed text must copy it before setting a new one.
  FXMLAssinado = dfe::XmlEstaAssinado(FXMLOriginal) ? FXMLOriginal : std::string();
}

// Signs on first use, with all that Assinar brings: it can throw, and it can write the file.
const std::string& NotaFiscal::XMLAssinado() {
  if (FXMLAssinado.empty()) Assinar();
  return FXMLAssinado;
}

// The three states are read from the protocol held in FNFe and not stored apart. A cStat of 100
// makes the note confirmed and processed, 101 makes it cancelled, and 0 none of them.
bool NotaFiscal::Confirmada() const { return IFiscNFe::CstatConfirmada(FNFe.procNFe.cStat); }
bool NotaFiscal::Processada() const { return IFiscNFe::CstatProcessado(FNFe.procNFe.cStat); }
bool NotaFiscal::Cancelada() const { return IFiscNFe::CstatCancelada(FNFe.procNFe.cStat); }
std::string NotaFiscal::NumID() const { return dfe::RemoverPrefixoChave(FNFe.infNFe.ID); }

// Writes the note afresh from FNFe, so a signed text held until now is dropped. The returned text
// includes the XML declaration.
std::string NotaFiscal::GerarXML() {
  bool paraAssinar = false;
  Escrever(paraAssinar);
  return FXMLOriginal;
}

// Loads the writer with the current settings on each call, so a changed setting takes effect at
// the next writing. On return paraAssinar tells whether the writer's tree and the stored text
// agree, which is the condition for signing the tree directly.
TNFeXmlWriter& NotaFiscal::Escrever(bool& paraAssinar, bool arvore) {
  // Remembered because the writing can change the Id, and the file name is built from it.
  std::string idAntes = FNFe.infNFe.ID;
  auto& c = FOwner.Configuracoes();
  // The tree is written anew: a tree signed before is gone.
  FArvoreAssinada = false;
  FTextoDaArvore.clear();
  TNFeXmlWriter& w = *FNFeW;
  auto& o = w.Opcoes();
  o.SetFormatoAlerta(c.Geral().FormatoAlerta());
  o.SetRetirarAcentos(c.Geral().RetirarAcentos);
  o.SetRetirarEspacos(c.Geral().RetirarEspacos);
  o.SetIdentarXML(c.Geral().IdentarXML);
  o.NormatizarMunicipios = c.Arquivos().NormatizarMunicipios;
  o.PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios;
  o.CamposFatObrigatorios = c.Geral().CamposFatObrigatorios;
  o.ForcarGerarTagRejeicao938 = c.Geral().ForcarGerarTagRejeicao938;
  o.ForcarGerarTagRejeicao906 = c.Geral().ForcarGerarTagRejeicao906;
  o.SetQuebraLinha(c.WebServices().QuebradeLinha);
  o.GerargIBSCBSEgTribSN = c.Geral().GerargIBSCBSEgTribSN;
  // This is a global value, not one of the writer's: it must be set before GerarXml, and it stays
  // set for other users of the time zone afterwards.
  dfe::FiscUtil::DateTime::TimeZoneConfGlobal() = c.WebServices().TimeZoneConf;
  w.SetVersaoDF(c.Geral().VersaoDF);
  w.SetModeloDF(c.Geral().ModeloDF());
  w.SettpAmb(c.WebServices().Ambiente);
  w.SettpEmis(c.Geral().FormaEmissao);
  w.SetIdCSRT(c.RespTec().IdCSRT);
  w.SetCSRT(c.RespTec().CSRT);
  // Must come before GerarXml, which builds the tree in the chosen form.
  w.XmlDocument().SetFolhasComoNos(arvore);
  w.GerarXml();
  const std::string texto = static_cast<const TNFeXmlWriter&>(w).Document();
  SetXMLOriginal(texto);
  // Text of another code page is converted: then only the text is signed.
  paraAssinar = FXMLOriginal.size() == kDecl.size() + texto.size() && FXMLOriginal.rfind(kDecl, 0) == 0 &&
                FXMLOriginal.compare(kDecl.size(), std::string::npos, texto) == 0;
  // A note that already has a file name gets a new one from the new Id, in the same folder. A note
  // without a name stays without one.
  if (!NomeArq.empty() && FNFe.infNFe.ID != idAntes)
    NomeArq = CalcularNomeArquivoCompleto("", paths::Resolve(NomeArq).parent_path().string());
  // Alerts belong to the latest writing only; Validar puts them in its error text.
  FAlertas.clear();
  for (int i = 0; i < w.ListaDeAlertas().Count(); ++i) FAlertas += w.ListaDeAlertas()[i] + "\n";
  return w;
}

// Writes, signs, copies the signature into FNFe, adds the QR-code group where the model calls for
// it and saves the file if the settings say so. The order matters: the QR code is requested for an
// FNFe that already has its signature, and the file must hold the final text.
void NotaFiscal::Assinar() {
  auto& ssl = FOwner.DFe().SSL();
  // The certificate's CNPJ is compared with the issuer's only when no AntesDeAssinar handler is
  // set.
  if (!ssl.AntesDeAssinar) ssl.ValidarCNPJCertificado(FNFe.Emit.CNPJCPF);
  bool paraAssinar = false;
  TNFeXmlWriter& escritor = Escrever(paraAssinar, true);
  // The writer's tree is signed as it stands, without its text parsed again.
  bool naArvore = false;
  // The tree is signed only when it matches the stored text; otherwise the converted text is
  // signed, since the tree would still hold the old bytes.
  std::string assinado =
      paraAssinar ? ssl.AssinarDocumento(escritor.XmlDocument(), kDecl, "NFe", "infNFe", {}, {}, {}, {}, {}, &naArvore)
                  : ssl.Assinar(FXMLOriginal, "NFe", "infNFe");
  SetXMLOriginal(assinado);
  // Set explicitly because SetXMLOriginal keeps a signed text only when it recognises a signature
  // in it.
  FXMLAssinado = FXMLOriginal;
  // Kept for Validar only while it is the very text the note now holds.
  if (naArvore && FXMLAssinado == assinado) {
    FArvoreAssinada = true;
    FTextoDaArvore = std::move(assinado);
  } else {
    // The tree no longer matches the text, so it is emptied rather than left for Validar.
    escritor.XmlDocument().Clear();
  }
  {
    // The signed text is read into a separate object and only the signature is taken over, which
    // leaves the other fields of FNFe as the caller set them.
    TNFe lido;
    TNFeXmlReader r(&lido);
    r.SetArquivo(FXMLAssinado);
    r.LerXml();
    FNFe.signature = lido.signature;
  }
  // Applies to model 65, and to model 55 only when its print type is tiSimplificadoTipo2.
  if (FNFe.Ide.modelo == 65 || (FNFe.Ide.modelo == 55 && FNFe.Ide.tpImp == dfe::tiSimplificadoTipo2)) {
    FNFe.infNFeSupl.qrCode = FOwner.GetURLQRCode(FNFe);
    if (FNFe.infNFe.Versao >= 4.0)
      FNFe.infNFeSupl.urlChave = FOwner.GetURLConsultaNFCe(FNFe.Ide.cUF, FNFe.Ide.tpAmb, FNFe.infNFe.Versao);
    // The group lies outside the signed element: it is taken from a new
    // writing and put into the signed text, whose signed bytes stay as they are.
    std::string assinado = FXMLAssinado;
    // GerarXML stores an unsigned text and so empties FXMLAssinado; the copy made just before is
    // what keeps the signed text.
    std::string comSupl = GerarXML();
    size_t velho = assinado.find("<infNFeSupl"), fimVelho = assinado.find("</infNFeSupl>");
    // A group already present is removed first so that the text never holds two. The 13 is the
    // length of "</infNFeSupl>".
    if (velho != std::string::npos && fimVelho != std::string::npos) assinado.erase(velho, fimVelho + 13 - velho);
    size_t a = comSupl.find("<infNFeSupl"), b = comSupl.find("</infNFeSupl>");
    // The group goes directly in front of the signature, after the signed infNFe element. If the
    // group or the signature is not found, nothing is inserted.
    size_t s = assinado.find("<Signature");
    if (a != std::string::npos && b != std::string::npos && s != std::string::npos)
      assinado.insert(s, comSupl.substr(a, b + 13 - a));
    FXMLAssinado = assinado;
    SetXMLOriginal(FXMLAssinado);
    // The signed text has changed: the tree, written again, stands for it no longer.
    FArvoreAssinada = false;
    FTextoDaArvore.clear();
    FNFeW->XmlDocument().Clear();
  }
  auto& a = FOwner.Configuracoes().Arquivos();
  // With SalvarApenasNFeProcessadas nothing is written at this stage. Without a NomeArq the name
  // is worked out from the Id, which throws if the Id cannot name a file.
  if (a.Salvar && !a.SalvarApenasNFeProcessadas)
    GravarArquivoAtomico(NomeArq.empty() ? CalcularNomeArquivoCompleto() : NomeArq, FXMLAssinado);
}

// Checks the note against its schema and throws on failure. The signed tree is good for one call:
// its flag and text are taken out at the start, so a second Validar parses the text.
void NotaFiscal::Validar() {
  // The signed tree stands for the text only while that text is the one to
  // check, byte for byte; otherwise the text is parsed and checked.
  const bool arvoreAssinada = FArvoreAssinada;
  const std::string textoDaArvore = std::move(FTextoDaArvore);
  FArvoreAssinada = false;
  // A moved-from string has an unspecified content, so it is emptied explicitly.
  FTextoDaArvore.clear();
  // The signed text is preferred; a note not yet signed is checked by its original text.
  std::string texto = FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado;
  std::string grupo = dfe::ExtrairGrupoXmlComNamespace(texto, "NFe", kNFeNameSpace);
  std::string erro;
  bool ok = false;
  if (grupo.empty()) {
    erro = "NFe não encontrada no XML";
  } else {
    bool ok2 = false;
    TVersaoDF v = DblToVersaoDF(ok2, FNFe.infNFe.Versao);
    TModeloDF m = FNFe.Ide.modelo == 65 ? TModeloDF::moNFCe : TModeloDF::moNFe;
    // Version and state select the schema: ve400 gives LayNfeAutorizacao, while anything below
    // ve310, or an NFC-e of ve310 in state 13, gives LayNfeRecepcao.
    TLayOut lay = IFiscNFe::EhAutorizacao(v, m, FNFe.Ide.cUF) ? TLayOut::LayNfeAutorizacao : TLayOut::LayNfeRecepcao;
    const std::string schema = FOwner.GerarNomeArqSchema(lay, FNFe.infNFe.Versao);
    if (arvoreAssinada && grupo == textoDaArvore)
      ok = FOwner.DFe().SSL().ValidarDocumento(FNFeW->XmlDocument(), schema, erro);
    else
      ok = FOwner.DFe().SSL().Validar(grupo, schema, erro);
  }
  // Emptied whether or not the check passed, since the flag that vouched for the tree is already
  // gone.
  if (arvoreAssinada) FNFeW->XmlDocument().Clear();
  if (ok) return;
  FErroValidacao = "Falha na validação dos dados da nota: " + std::to_string(FNFe.Ide.nNF) + "\n" + FAlertas;
  // Both texts are kept whichever is thrown: the short one has the number and the alerts, the
  // complete one adds the schema error.
  FErroValidacaoCompleto = FErroValidacao + "\n" + erro;
  throw EFiscNFeException(FOwner.Configuracoes().Geral().ExibirErroSchema ? FErroValidacaoCompleto
                                                                          : FErroValidacao);
}

// Reports failure through the result and ErroValidacao instead of throwing, which lets the list
// gather the errors of several notes.
bool NotaFiscal::VerificarAssinatura() {
  std::string texto = FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado;
  std::string grupo = dfe::ExtrairGrupoXmlComNamespace(texto, "NFe", kNFeNameSpace);
  // This preset message remains when the NFe group is not found, because the signature check is
  // then not called.
  std::string erro = "NFe não encontrada no XML";
  if (!grupo.empty() && FOwner.DFe().SSL().VerificarAssinatura(grupo, erro, "infNFe")) return true;
  FErroValidacao = "Falha na validação da assinatura da nota: " + std::to_string(FNFe.Ide.nNF) + "\n" + erro;
  return false;
}

bool NotaFiscal::LerXML(const std::string& AXML) {
  SetXMLOriginal(AXML);
  // The reader gets the stored text, already converted to UTF-8, and not the raw argument.
  FNFeR->SetArquivo(FXMLOriginal);
  FNFeR->LerXml();
  // Releases the reader's copy of the text, which is no longer needed once FNFe is filled.
  FNFeR->SetArquivo({});
  return true;
}

// An empty name becomes the key plus "-nfe.xml", and an empty folder comes from GetPathNFe. A name
// that contains a slash or backslash counts as a full path, and PathArquivo is then ignored.
std::string NotaFiscal::CalcularNomeArquivoCompleto(std::string NomeArquivo, std::string PathArquivo) {
  if (NomeArquivo.empty()) {
    // The key comes from the document: one of other characters than digits
    // and an alphanumeric CNPJ's letters could name another folder.
    if (!dfe::ChaveNomeiaArquivo(NumID())) throw EFiscNFeException("ID Inválido. Impossível Salvar XML");
    NomeArquivo = NumID() + "-nfe.xml";
  }
  if (NomeArquivo.find_first_of("/\\") != std::string::npos) return paths::Resolve(NomeArquivo).string();
  if (PathArquivo.empty()) {
    auto& a = FOwner.Configuracoes().Arquivos();
    // The issue date picks the folder only with EmissaoPathNFe; otherwise an empty date is passed
    // on.
    TDateTime d = a.EmissaoPathNFe ? FNFe.Ide.dEmi : TDateTime{};
    PathArquivo = a.GetPathNFe(d, FNFe.Emit.CNPJCPF, FNFe.Emit.IE, FNFe.Ide.modelo);
  }
  return (fs::path(paths::Resolve(PathArquivo)) / NomeArquivo).string();
}

bool NotaFiscal::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
  // Written only when there is no text yet: changes made to FNFe since the last writing are not in
  // the file unless GerarXML is called first.
  if (FXMLOriginal.empty()) GerarXML();
  // NomeArq is replaced before the write and keeps the new name even if the write fails.
  NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  // The component's writer files it atomically; an error goes to its log,
  // whose handler may take it (then false).
  return FOwner.DFe().Gravar(NomeArq, FXMLOriginal);
}

bool NotaFiscal::GravarStream(std::string& AStream) {
  if (FXMLOriginal.empty()) GerarXML();
  AStream = FXMLOriginal;
  return true;
}

// Finds the note by its address, not by its content, so two equal notes have different positions.
// A note that is not in the list gives -1.
int NotaFiscal::Index() const {
  TNotasFiscais& lista = FOwner.NotasFiscais();
  for (int i = 0; i < lista.Count(); ++i)
    if (&lista.Items(i) == this) return i;
  return -1;
}

// Has to run before FOwner.DANFE() is dereferenced, as the printer link may be null.
void NotaFiscal::ExigirDANFE() const {
  if (!FOwner.DANFE()) throw EFiscNFeException("Componente DA" + FOwner.DFe().GetNomeModeloDFe() + " não associado.");
}

void NotaFiscal::Imprimir() {
  ExigirDANFE();
  FOwner.DANFE()->ImprimirDANFE(&FNFe);
}

void NotaFiscal::ImprimirPDF() {
  ExigirDANFE();
  IFiscNFeDANFe& d = *FOwner.DANFE();
  // The printer needs the note's position in its own counting: the third note is index 2, or 3 for
  // a printer that counts from 1.
  d.SetIndexImpressaoIndividual(Index() + (DANFeContaDeUm(d) ? 1 : 0));
  d.ImprimirDANFEPDF(&FNFe);
}

void NotaFiscal::ImprimirPDF(std::string& AStream) {
  ExigirDANFE();
  IFiscNFeDANFe& d = *FOwner.DANFE();
  d.SetIndexImpressaoIndividual(Index() + (DANFeContaDeUm(d) ? 1 : 0));
  // Emptied only after the printer is known to exist, so a missing printer leaves the caller's
  // buffer as it was.
  AStream.clear();
  d.ImprimirDANFEPDF(AStream, &FNFe);
}

void NotaFiscal::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                             bool EnviaPDF, const TStrings* sCC, const TStrings* Anexos, const TStrings* sReplyTo,
                             bool ManterPDFSalvo, const TStrings* sBCC) {
  if (!FOwner.DFe().MAIL()) throw EFiscNFeException("Componente DIZiRare não associado");
  TStrings anexos;
  // Works on a copy, so the PDF is added without changing the caller's list.
  if (Anexos) anexos = *Anexos;
  std::string pdf;
  // Only a PDF written by this call is ever deleted.
  auto apagarPDF = [&] {
    // The path is still empty when no PDF was asked for or when printing itself failed, and then
    // there is nothing to delete.
    if (ManterPDFSalvo || pdf.empty()) return;
    std::error_code ec;
    fs::path p = paths::Resolve(pdf);
    if (fs::is_regular_file(p, ec)) fs::remove(p, ec);
  };
  try {
    std::string xml;
    GravarStream(xml);
    // A missing printer is not an error here: the message goes out with the XML alone.
    if (EnviaPDF && FOwner.DANFE()) {
      FOwner.DANFE()->ImprimirDANFEPDF(&FNFe);
      pdf = FOwner.DANFE()->ArquivoPDF();
      if (!pdf.empty()) anexos.Add(pdf);
    }
    std::istringstream stream(xml);
    FOwner.DFe().EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &stream, NumID() + "-nfe.xml", sReplyTo, sBCC);
  } catch (...) {
    // The PDF is removed on failure too, before the exception goes on to the caller.
    apagarPDF();
    throw;
  }
  apagarPDF();
}

NotaFiscal& TNotasFiscais::Add() {
  // Notes are held by pointer, so references to them stay valid when the vector grows or shifts.
  FItems.push_back(std::make_unique<NotaFiscal>(FOwner));
  return *FItems.back();
}
NotaFiscal& TNotasFiscais::Insert(int Index) {
  // An Index equal to Count() is allowed and appends.
  if (Index < 0 || Index > Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  auto nova = std::make_unique<NotaFiscal>(FOwner);
  NotaFiscal& n = *nova;
  FItems.insert(FItems.begin() + Index, std::move(nova));
  return n;
}
void NotaFiscal::Assign(const NotaFiscal& Source) {
  // Assigning a note to itself must stop here, or its signed tree would be thrown away below.
  if (&Source == this) return;
  FNFe.Assign(Source.FNFe);
  FXMLOriginal = Source.FXMLOriginal;
  FXMLAssinado = Source.FXMLAssinado;
  FAlertas = Source.FAlertas;
  FErroValidacao = Source.FErroValidacao;
  FErroValidacaoCompleto = Source.FErroValidacaoCompleto;
  NomeArq = Source.NomeArq;
  // A tree signed in place belongs to the entry that signed it.
  FArvoreAssinada = false;
  FTextoDaArvore.clear();
  FNFeW->XmlDocument().Clear();
}
void TNotasFiscais::GerarNFe() {
  for (auto& n : FItems) n->GerarXML();
}
void TNotasFiscais::Assinar() {
  for (auto& n : FItems) n->Assinar();
}
void TNotasFiscais::Validar() {
  // Stops at the first note that fails, because its Validar throws; the notes after it are not
  // checked.
  for (auto& n : FItems) n->Validar();
}
// Goes through the whole list even after a failure and puts one message per bad note into Erros.
// An empty list counts as a failure with its own message.
bool TNotasFiscais::VerificarAssinatura(std::string& Erros) {
  Erros.clear();
  if (FItems.empty()) {
    Erros = "Nenhuma " + FOwner.DFe().GetNomeModeloDFe() + " carregada";
    return false;
  }
  bool ok = true;
  for (auto& n : FItems)
    if (!n->VerificarAssinatura()) {
      ok = false;
      Erros += n->ErroValidacao() + "\n";
    }
  return ok;
}

// Cuts the text into documents one at a time and appends a note for each, keeping the notes
// already in the list. With AGerarNFe each note is also written again from what was read.
bool TNotasFiscais::LoadFromString(std::string x, bool AGerarNFe) {
  if (x.rfind("\xEF\xBB\xBF", 0) == 0) x.erase(0, 3);
  x = SemDeclaracao(x);
  size_t p;
  // Each round removes at least one "</NFe>" from the text, which is what ends the loop.
  while ((p = x.find("</NFe>")) != std::string::npos) {
    // Each document is cut out of the text before it is parsed: a DOCTYPE in
    // front of it would be cut away, its entities left to the document.
    if (dfe::DeclaresDoctype(x)) throw EFiscNFeException(dfe::kDoctypeRefused);
    std::string doc, resto;
    // A document wrapped with its protocol is taken whole, so the answer is read along with the
    // invoice: first nfeProc is looked for, then procNFe, then a bare NFe.
    size_t q = x.find("</nfeProc>");
    std::string fecha = "</nfeProc>", abre = "<nfeProc";
    if (q == std::string::npos) {
      q = x.find("</procNFe>");
      fecha = "</procNFe>";
      abre = "<procNFe";
    }
    if (q != std::string::npos) {
      size_t b = x.find(abre);
      // Without an opening tag before the closing one, the cut starts at the beginning of the
      // text.
      if (b == std::string::npos || b > q) b = 0;
      doc = x.substr(b, q + fecha.size() - b);
      resto = x.substr(q + fecha.size());
    } else {
      size_t b = x.find("<NFe");
      if (b == std::string::npos || b > p) b = 0;
      // The 6 is the length of "</NFe>".
      doc = x.substr(b, p + 6 - b);
      resto = x.substr(p + 6);
    }
    x = std::string(text::TrimLeftView(resto, " \t\r\n"));
    NotaFiscal& n = Add();
    n.LerXML(doc);
    if (AGerarNFe) n.GerarXML();
  }
  // Speaks of the whole list, including notes that were there before this call.
  return Count() > 0;
}

bool TNotasFiscais::LoadFromStream(const std::string& AStream, bool AGerarNFe) {
  return LoadFromString(AStream, AGerarNFe);
}

IFiscNFeDANFe& TNotasFiscais::DANFE() const {
  if (!FOwner.DANFE()) throw EFiscNFeException("Componente DANFE não associado.");
  return *FOwner.DANFE();
}

// A null document tells the printer to take every note of the component; the methods below do the
// same.
void TNotasFiscais::Imprimir() { DANFE().ImprimirDANFE(nullptr); }
void TNotasFiscais::ImprimirCancelado() { DANFE().ImprimirDANFECancelado(nullptr); }
void TNotasFiscais::ImprimirResumido() { DANFE().ImprimirDANFEResumido(nullptr); }
void TNotasFiscais::ImprimirPDF() { DANFE().ImprimirDANFEPDF(nullptr); }
void TNotasFiscais::ImprimirPDF(std::string& AStream) {
  // Fetched before the buffer is emptied, because DANFE() throws when no printer is linked.
  IFiscNFeDANFe& d = DANFE();
  AStream.clear();
  d.ImprimirDANFEPDF(AStream, nullptr);
}
void TNotasFiscais::ImprimirResumidoPDF() { DANFE().ImprimirDANFEResumidoPDF(nullptr); }
void TNotasFiscais::ImprimirResumidoPDF(std::string& AStream) {
  IFiscNFeDANFe& d = DANFE();
  AStream.clear();
  d.ImprimirDANFEResumidoPDF(AStream, nullptr);
}

bool TNotasFiscais::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe) {
  // Binary mode hands the bytes over unchanged, which the byte order mark and encoding checks
  // depend on.
  std::ifstream f(paths::Resolve(CaminhoArquivo), std::ios::binary);
  if (!f) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "Arquivo: %s não encontrado.", CaminhoArquivo.c_str());
    throw EFiscNFeException(buf);
  }
  std::stringstream ss;
  ss << f.rdbuf();
  // Marks where the new notes begin, so that only those get this file's path; several notes from
  // one file share it.
  int antes = Count();
  bool r = LoadFromString(ss.str(), AGerarNFe);
  for (int i = antes; i < Count(); ++i) Items(i).NomeArq = paths::Resolve(CaminhoArquivo).string();
  return r;
}

// Splits the path into name and folder for each note and stops at the first one that is not saved.
// "out/" has an empty file name, so every note is named after its own key in "out"; an empty path
// leaves the folder to the settings too.
bool TNotasFiscais::GravarXML(const std::string& APathNomeArquivo) {
  fs::path p(APathNomeArquivo);
  bool ok = true;
  for (auto& n : FItems) {
    if (!ok) break;
    ok = n->GravarXML(APathNomeArquivo.empty() ? "" : p.filename().string(),
                      APathNomeArquivo.empty() ? "" : p.parent_path().string());
  }
  return ok;
}

}  // namespace quinvo::nfe
