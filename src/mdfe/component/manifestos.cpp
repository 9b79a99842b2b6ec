/*
 * Turns each manifest's model into XML and back, and signs, checks, names, saves, prints and mails
 * it. An item keeps three things in step: the model, the current text and the signed text. Every
 * new text enters through SetXMLOriginal, which decides whether the signed text follows or is
 * emptied. Loading runs from text to model through LerXML, and writing runs from model to text
 * through GerarXML, so an edit to the model reaches the text only after GerarXML. The list repeats
 * the item operations over its entries, and two small structs build the query requests.
 */
#include "mdfe/component/manifestos.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "dfe/base/access_key.h"
#include "dfe/dsig/signature_template.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "mdfe/component/fisc_mdfe.h"
#include "mdfe/rules/validar_regras.h"
#include "platform/base/text.h"

namespace quinvo::mdfe {

using namespace quinvo::dfe;
namespace tx = quinvo::dfe::texto;

namespace {

const char kDeclaracao[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string SemDeclaracao(std::string x) {
  const size_t b = x.find("<?xml");
  if (b != std::string::npos) {
    const size_t e = x.find("?>", b);
    // The 2 takes in the closing mark itself: for kDeclaracao at position 0, e is 36 and 38
    // characters go. An unclosed declaration is left in place.
    if (e != std::string::npos) x.erase(b, e + 2 - b);
  }
  return x;
}

bool DeclaraUtf8(const std::string& xml) {
  // Only the first 50 characters are searched, enough for a declaration at the very start and
  // short enough not to pick up the word encoding from the body.
  const std::string inicio = text::LowerAscii(xml.substr(0, 50));
  const size_t e = inicio.find("encoding");
  return e != std::string::npos && inicio.find("utf-8", e) != std::string::npos;
}

// UTF-8 with its declaration.
std::string NormalizarUtf8(const std::string& xml) {
  // A text that declares UTF-8 is taken at its word and returned unchanged, so normalising twice
  // adds no second declaration.
  if (DeclaraUtf8(xml)) return xml;
  std::string corpo = SemDeclaracao(xml);
  // The bytes decide, not the old declaration: a body that is already valid UTF-8 is kept, since
  // converting it again would garble its accents.
  if (!tx::Utf8Valido(corpo)) corpo = tx::Win1252ParaUtf8(corpo);
  return kDeclaracao + corpo;
}

// The MDFe element of a text with the namespace declared, or empty.
std::string ElementoMDFe(const std::string& xml) {
  const size_t b = xml.find("<MDFe");
  const size_t e = xml.find("</MDFe>");
  if (b == std::string::npos || e == std::string::npos) return {};
  std::string doc = xml.substr(b, e + 7 - b);
  const size_t fim = doc.find('>');
  // Only the opening tag is searched, because a nested Signature carries an xmlns of its own. An
  // element cut out of a wrapper loses the namespace it inherited, so it is declared here, right
  // after the 5 characters that open the tag.
  if (doc.substr(0, fim).find("xmlns") == std::string::npos)
    doc.insert(5, std::string(" xmlns=\"") + kNamespaceMDFe + "\"");
  return doc;
}

std::string Declaracao(const std::string& xml) {
  const size_t b = xml.find("<?xml");
  if (b == std::string::npos) return {};
  const size_t e = xml.find("?>", b);
  return e == std::string::npos ? std::string() : xml.substr(b, e + 2 - b);
}

}  // namespace

// The reader and the writer are built over this item's own FMDFe, which is declared before them in
// the class and so exists first. Version, environment and emission type are copied from the
// settings once: changing the settings later does not alter items already in the list.
TManifesto::TManifesto(TFiscMDFe& owner) : FOwner(owner), FMDFeR(&FMDFe), FMDFeW(FMDFe) {
  auto& c = owner.Configuracoes();
  FMDFe.Ide.verProc = "FiscMDFe";
  FMDFe.Ide.modelo = "58";
  FMDFe.infMDFe.versao = VersaoMDFeToDbl(c.Geral().VersaoDF);
  FMDFe.Ide.tpAmb = c.WebServices().Ambiente;
  FMDFe.Ide.tpEmis = c.Geral().FormaEmissao;
}

// Not a plain getter: on an unsigned item it runs Assinar, which uses the certificate, regenerates
// the text and may write a file.
const std::string& TManifesto::XMLAssinado() {
  if (FXMLAssinado.empty()) Assinar();
  return FXMLAssinado;
}

void TManifesto::SetXMLOriginal(const std::string& xml) {
  FXMLOriginal = NormalizarUtf8(xml);
  // An unsigned text empties the signed one, so a signature over earlier content does not survive
  // a change of text.
  FXMLAssinado = XmlEstaAssinado(FXMLOriginal) ? FXMLOriginal : "";
}

std::string TManifesto::NumID() const { return tx::TrimFisc(RemoverPrefixoChave(FMDFe.infMDFe.Id)); }
// The three answers come from the cStat held in the model's protocol. For example, 100 is
// confirmed and processed, 110 is processed only, and 101 is cancelled and neither of the others.
bool TManifesto::Confirmado() const { return TFiscMDFe::cStatConfirmado(cStat()); }
bool TManifesto::Processado() const { return TFiscMDFe::cStatProcessado(cStat()); }
bool TManifesto::Cancelado() const { return TFiscMDFe::cStatCancelado(cStat()); }

std::string TManifesto::GerarXML() {
  // Kept to detect a key that changes while the XML is written, which would leave NomeArq naming
  // the old key.
  const std::string idAntes = FMDFe.infMDFe.Id;
  auto& c = FOwner.Configuracoes();
  auto& o = FMDFeW.Opcoes();
  // The options are taken from the settings on each call, unlike the fields the constructor
  // copies, so a changed setting takes effect at the next generation.
  o.SetFormatoAlerta(c.Geral().FormatoAlerta());
  o.SetRetirarAcentos(c.Geral().RetirarAcentos);
  o.SetRetirarEspacos(c.Geral().RetirarEspacos);
  o.SetIdentarXML(c.Geral().IdentarXML);
  o.SetQuebraLinha(c.WebServices().QuebradeLinha);
  o.NormatizarMunicipios = c.Arquivos().NormatizarMunicipios;
  o.PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios;
  FiscUtil::DateTime::TimeZoneConfGlobal() = c.WebServices().TimeZoneConf;
  FMDFeW.IdCSRT = c.RespTec().IdCSRT;
  FMDFeW.CSRT = c.RespTec().CSRT;
  FMDFeW.GerarXml();
  SetXMLOriginal(FMDFeW.Xml());
  if (!NomeArq.empty() && idAntes != FMDFe.infMDFe.Id)
    NomeArq = CalcularNomeArquivoCompleto({}, std::filesystem::path(NomeArq).parent_path().string());
  FAlertas = FMDFeW.ListaDeAlertas().Text();
  return FXMLOriginal;
}

// The text is generated twice. The first pass gives what is signed; the second adds the signature
// and the QR code, both held in the model by then. The signature covers infMDFe alone, so these
// additions outside it do not disturb it, but the second pass must write infMDFe exactly as the
// first did. Don't change the model or the writing settings between the two.
void TManifesto::Assinar() {
  auto& ssl = FOwner.SSL();
  // With an AntesDeAssinar handler set, the certificate's CNPJ is not compared with the issuer's
  // here.
  if (!ssl.AntesDeAssinar) ssl.ValidarCNPJCertificado(FMDFe.emit.CNPJCPF);
  const std::string assinado = ssl.Assinar(NormalizarUtf8(GerarXML()), "MDFe", "infMDFe");
  SetXMLOriginal(assinado);
  FXMLAssinado = FXMLOriginal;
  {
    TFiscXmlDocument d;
    d.LoadFromXml(FXMLAssinado);
    const TFiscXmlNode* raiz = d.Root();
    // The signed root may be MDFe itself or a wrapper with MDFe as a child; both lead to the same
    // Signature node.
    const TFiscXmlNode* mdfe = raiz && raiz->LocalName() == "MDFe" ? raiz : nullptr;
    if (!mdfe && raiz) mdfe = raiz->Childrens().FindAnyNs("MDFe");
    if (mdfe) LerSignature(mdfe->Childrens().FindAnyNs("Signature"), FMDFe.signature);
  }
  FMDFe.infMDFeSupl.qrCodMDFe = FOwner.GetURLQRCode(FMDFe);
  GerarXML();
  auto& a = FOwner.Configuracoes().Arquivos();
  // The file name stays the item's own: only loading or GravarXML sets it.
  if (a.Salvar && !a.SalvarApenasMDFeProcessados)
    FOwner.Gravar(NomeArq.empty() ? CalcularNomeArquivoCompleto() : NomeArq, FXMLAssinado);
}

void TManifesto::Validar() {
  const std::string xml = !FXMLAssinado.empty() ? FXMLAssinado : FXMLOriginal;
  const double versao = FMDFe.infMDFe.versao;
  const bool completo = FOwner.Configuracoes().Geral().ExibirErroSchema;
  // Both error texts are stored before the throw, so ErroValidacaoCompleto has the schema detail
  // even when the exception carries only the short form. Since falha always throws, the checks
  // below need no return after it.
  auto falha = [&](const std::string& prefixo, const std::string& detalhe) {
    FErroValidacao = prefixo + std::to_string(FMDFe.Ide.nMDF) + "\r\n" + FAlertas;
    FErroValidacaoCompleto = FErroValidacao + "\r\n" + detalhe;
    throw EFiscMDFeException(completo ? FErroValidacaoCompleto : FErroValidacao);
  };
  const TSchemaMDFe modal = TFiscMDFe::IdentificaSchemaModal(xml);
  const std::string grupo = modal == schmdfeModalAereo         ? "aereo"
                            : modal == schmdfeModalAquaviario  ? "aquav"
                            : modal == schmdfeModalFerroviario ? "ferrov"
                            : modal == schmdfeModalRodoviario  ? "rodo"
                                                               : "";
  std::string conteudo;
  if (!grupo.empty()) {
    // The tag is matched without attributes. The 2 below stands for its angle brackets: with rodo
    // at b = 10 and the closing tag at e = 30, the content starts at 16 and is 14 long.
    const size_t b = xml.find("<" + grupo + ">");
    const size_t e = xml.find("</" + grupo + ">");
    if (b != std::string::npos && e != std::string::npos)
      conteudo = tx::TrimFisc(xml.substr(b + grupo.size() + 2, e - b - grupo.size() - 2));
  }
  // The group is validated as a document of its own, so it needs the namespace it had inherited
  // from MDFe.
  const std::string textoModal = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><") + grupo + " xmlns=\"" +
                                 kNamespaceMDFe + "\">" + conteudo + "</" + grupo + ">";
  const std::string documento = ElementoMDFe(xml);
  std::string erro;
  if (documento.empty()) falha("Falha na validação dos dados do Manifesto: ", "MDFe não encontrada no XML");
  // The schema name is worked out from the whole document, while only the modal group is validated
  // against it. A failure here throws, so document errors show up only once the modal passes.
  if (!FOwner.SSL().Validar(textoModal, FOwner.GerarNomeArqSchemaModal(Declaracao(xml) + documento, versao), erro))
    falha("Falha na validação do Modal do Manifesto: ", erro);
  if (!FOwner.SSL().Validar(Declaracao(xml) + documento, FOwner.GerarNomeArqSchema(LayMDFeRecepcao, versao), erro))
    falha("Falha na validação dos dados do Manifesto: ", erro);
}

// An item with no signed text is signed first, through XMLAssinado, and the check then runs on
// that new signature. ErroValidacao is written only on failure, so read it only after a false
// result.
bool TManifesto::VerificarAssinatura() {
  const std::string documento = ElementoMDFe(XMLAssinado());
  std::string erro;
  bool ok = false;
  if (documento.empty())
    erro = "MDFe não encontrada no XML";
  else
    ok = FOwner.SSL().VerificarAssinatura(documento, erro, "infMDFe");
  if (!ok) FErroValidacao = "Falha na validação da assinatura do Manifesto: " + std::to_string(FMDFe.Ide.nMDF) + "\r\n" + erro;
  return ok;
}

bool TManifesto::ValidarRegrasdeNegocios() {
  // A check only: the document is examined as it stands (one never written
  // has no key yet, which the key-year rule reports).
  auto& c = FOwner.Configuracoes();
  // The rules compare the document with the current settings and with the current time in the
  // configured zone, so the same document can give another result later.
  TMDFeValidarRegras regras(FMDFe);
  regras.VersaoDF = c.Geral().VersaoDF;
  regras.Ambiente = c.WebServices().Ambiente;
  regras.tpEmis = c.Geral().FormaEmissaoCodigo();
  regras.CodigoUF = c.WebServices().UFCodigo();
  regras.UF = c.WebServices().UF();
  const bool ok = regras.Validar(DataHoraAtualDoFusoDFe(FOwner));
  FErroRegrasdeNegocios = regras.Erros;
  return ok;
}

// The reader is given the normalised text, not AXML, so the model and XMLOriginal come from the
// same bytes. NomeArq is left alone; LoadFromFile sets it.
bool TManifesto::LerXML(const std::string& AXML) {
  SetXMLOriginal(AXML);
  FMDFeR.SetArquivo(FXMLOriginal);
  FMDFeR.LerXml();
  return true;
}

std::string TManifesto::CalcularNomeArquivoCompleto(std::string NomeArquivo, std::string PathArquivo) {
  if (NomeArquivo.empty()) {
    // The key names the file: a loaded document's Id is outside input, so
    // only a key of 44 digits (and an alphanumeric CNPJ's letters) may become
    // a name (never a path).
    const std::string id = NumID();
    if (id.size() != 44 || !dfe::ChaveNomeiaArquivo(id)) throw EFiscMDFeException("ID Inválido. Impossível Salvar XML");
    NomeArquivo = id + "-mdfe.xml";
  }
  // A name that brings its own folder wins: PathArquivo and the settings are then ignored.
  if (!std::filesystem::path(NomeArquivo).parent_path().empty()) return NomeArquivo;
  if (PathArquivo.empty()) {
    auto& a = FOwner.Configuracoes().Arquivos();
    // The folder depends on the issuer, and on the emission date only when EmissaoPathMDFe is set;
    // otherwise an empty date is passed.
    PathArquivo = a.GetPathMDFe(FMDFe.emit.CNPJCPF, FMDFe.emit.IE, a.EmissaoPathMDFe ? FMDFe.Ide.dhEmi : TDateTime{});
  }
  if (!PathArquivo.empty() && PathArquivo.back() != '/' && PathArquivo.back() != '\\') PathArquivo += '/';
  return PathArquivo + NomeArquivo;
}

bool TManifesto::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
  // Generation comes before naming because the default name needs the key. A text that already
  // exists is saved as it is, without later edits to the model.
  if (FXMLOriginal.empty()) GerarXML();
  NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  return FOwner.Gravar(NomeArq, FXMLOriginal);
}

// The owner, reader and writer are not copied: the latter two stay tied to this item's FMDFe,
// which receives the contents.
void TManifesto::Assign(const TManifesto& origem) {
  if (&origem == this) return;
  FMDFe = origem.FMDFe;
  FXMLAssinado = origem.FXMLAssinado;
  FXMLOriginal = origem.FXMLOriginal;
  FAlertas = origem.FAlertas;
  FErroValidacao = origem.FErroValidacao;
  FErroValidacaoCompleto = origem.FErroValidacaoCompleto;
  FErroRegrasdeNegocios = origem.FErroRegrasdeNegocios;
  NomeArq = origem.NomeArq;
}

bool TManifesto::GravarStream(std::string& AStream) {
  if (FXMLOriginal.empty()) GerarXML();
  AStream = FXMLOriginal;
  return true;
}

void TManifesto::Imprimir() {
  if (!FOwner.DAMDFE()) throw EFiscMDFeException("Componente DAMDFE não associado.");
  FOwner.DAMDFE()->ImprimirDAMDFe(this);
}

void TManifesto::ImprimirPDF() {
  if (!FOwner.DAMDFE()) throw EFiscMDFeException("Componente DAMDFE não associado.");
  FOwner.DAMDFE()->ImprimirDAMDFePDF(this);
}

bool TManifesto::ImprimirPDF(std::string& AStream) {
  if (!FOwner.DAMDFE()) throw EFiscMDFeException("Componente DAMDFE não associado.");
  AStream.clear();
  FOwner.DAMDFE()->ImprimirDAMDFePDF(AStream, this);
  return true;
}

void TManifesto::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                             bool EnviaPDF, const TStrings* sCC, const TStrings* Anexos, const TStrings* sReplyTo,
                             bool ManterPDFSalvo, const TStrings* sBCC) {
  if (!FOwner.MAIL()) throw EFiscMDFeException("Componente DIZiRare não associado");
  // Works on a copy, so the PDF added below does not end up in the caller's list.
  TStrings anexos;
  if (Anexos) anexos = *Anexos;
  std::string xml;
  GravarStream(xml);
  std::string pdf;
  // Removes the PDF on every way out, including an exception while printing or sending. It refers
  // to pdf, which is filled in later and stays empty when no PDF is made, so nothing is removed
  // then. The error_code form keeps a failed removal from throwing inside the destructor.
  struct Limpeza {
    const std::string& arquivo;
    bool manter;
    ~Limpeza() {
      std::error_code ec;
      if (!manter && !arquivo.empty()) std::filesystem::remove(arquivo, ec);
    }
  } limpeza{pdf, ManterPDFSalvo};
  if (EnviaPDF && FOwner.DAMDFE()) {
    FOwner.DAMDFE()->ImprimirDAMDFePDF(this);
    std::string pasta = FOwner.DAMDFE()->PathPDF;
    if (!pasta.empty() && pasta.back() != '/' && pasta.back() != '\\') pasta += '/';
    // The name is rebuilt here rather than returned by the print call, so it must match the file
    // the DAMDFE writes under PathPDF.
    pdf = pasta + NumID() + "-mdfe.pdf";
    anexos.Add(pdf);
  }
  std::istringstream stream(xml);
  FOwner.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &stream, NumID() + "-mdfe.xml", sReplyTo, sBCC);
}

// ---- the list ----

TManifesto& TManifestos::Add() {
  // The list holds pointers, so references to items stay valid when it grows; they end with Clear.
  FItens.push_back(std::make_unique<TManifesto>(FOwner));
  return *FItens.back();
}

TManifesto& TManifestos::Insert(int index) {
  // An index equal to Count() is allowed and appends, whereas Items refuses it.
  if (index < 0 || index > Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  auto it = FItens.insert(FItens.begin() + index, std::make_unique<TManifesto>(FOwner));
  return **it;
}

TManifesto& TManifestos::Items(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return *FItens[static_cast<size_t>(index)];
}

void TManifestos::SetItems(int index, const TManifesto& origem) { Items(index).Assign(origem); }

void TManifestos::GerarMDFe() {
  for (auto& m : FItens) m->GerarXML();
}
void TManifestos::Assinar() {
  // An exception from one item stops the loop: earlier items stay signed and later ones are
  // untouched. GerarMDFe and Validar behave alike, so Validar reports the first bad item only.
  for (auto& m : FItens) m->Assinar();
}
void TManifestos::Validar() {
  for (auto& m : FItens) m->Validar();
}

bool TManifestos::VerificarAssinatura(std::string& Erros) {
  Erros.clear();
  // An empty list counts as a failure here, while ValidarRegrasdeNegocios below returns true for
  // one. Both go through all items and join their messages.
  if (FItens.empty()) {
    Erros = "Nenhum MDFe carregado";
    return false;
  }
  bool ok = true;
  for (auto& m : FItens)
    if (!m->VerificarAssinatura()) {
      ok = false;
      Erros += m->ErroValidacao() + "\r\n";
    }
  return ok;
}

bool TManifestos::ValidarRegrasdeNegocios(std::string& Erros) {
  Erros.clear();
  bool ok = true;
  for (auto& m : FItens)
    if (!m->ValidarRegrasdeNegocios()) {
      ok = false;
      Erros += m->ErroRegrasdeNegocios() + "\r\n";
    }
  return ok;
}

void TManifestos::Imprimir() {
  if (!FOwner.DAMDFE()) throw EFiscMDFeException("Componente DAMDFE não associado.");
  // Passes nullptr where TManifesto passes itself, so no single item is singled out.
  FOwner.DAMDFE()->ImprimirDAMDFe(nullptr);
}

void TManifestos::ImprimirPDF() {
  if (!FOwner.DAMDFE()) throw EFiscMDFeException("Componente DAMDFE não associado.");
  FOwner.DAMDFE()->ImprimirDAMDFePDF(nullptr);
}

bool TManifestos::ImprimirPDF(std::string& AStream) {
  if (!FOwner.DAMDFE()) throw EFiscMDFeException("Componente DAMDFE não associado.");
  AStream.clear();
  FOwner.DAMDFE()->ImprimirDAMDFePDF(AStream, nullptr);
  return true;
}

// Items are added to those already present; call Clear first to replace them. The result is
// therefore also true when the text held no document but the list was not empty.
bool TManifestos::LoadFromString(std::string AXMLString, bool AGerarMDFe) {
  // The three BOM bytes go first, since they would otherwise stay in front of the first document.
  if (AXMLString.rfind("\xEF\xBB\xBF", 0) == 0) AXMLString.erase(0, 3);
  if (!DeclaraUtf8(AXMLString) && !tx::Utf8Valido(AXMLString)) AXMLString = tx::Win1252ParaUtf8(AXMLString);
  std::string resto = SemDeclaracao(AXMLString);
  while (resto.find("</MDFe>") != std::string::npos) {
    size_t fim = std::string::npos;
    // Wrapper endings are tried before the bare one: cutting a processed file at the end of MDFe
    // would drop the protocol that follows it and leave the item without its cStat.
    for (const char* fecho : {"</mdfeProc>", "</MDFeProc>", "</procMDFe>"}) {
      const size_t p = resto.find(fecho);
      if (p != std::string::npos) {
        fim = p + std::char_traits<char>::length(fecho);
        break;
      }
    }
    if (fim == std::string::npos) fim = resto.find("</MDFe>") + 7;
    const std::string documento = resto.substr(0, fim);
    // Each pass removes at least one closing tag from resto, so the loop ends; text left over
    // without one is ignored.
    resto = tx::TrimFisc(resto.substr(fim));
    TManifesto& m = Add();
    m.LerXML(documento);
    if (AGerarMDFe) m.GerarXML();
  }
  return Count() > 0;
}

bool TManifestos::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarMDFe) {
  std::ifstream in(CaminhoArquivo, std::ios::binary);
  if (!in) throw EFiscMDFeException("Arquivo não encontrado: " + CaminhoArquivo);
  const std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only the items added by this call get the path. Several documents in one file all share it.
  const int antes = Count();
  const bool ok = LoadFromString(texto, AGerarMDFe);
  if (ok)
    for (int i = antes; i < Count(); ++i) Items(i).NomeArq = CaminhoArquivo;
  return ok;
}

bool TManifestos::LoadFromStream(std::istream& AStream, bool AGerarMDFe) {
  // A stream left in a failed state by an earlier read would ignore seekg, so its state is reset
  // first.
  AStream.clear();
  AStream.seekg(0);
  const std::string texto((std::istreambuf_iterator<char>(AStream)), std::istreambuf_iterator<char>());
  return LoadFromString(texto, AGerarMDFe);
}

bool TManifestos::GravarXML(const std::string& PathNomeArquivo) {
  const std::filesystem::path p(PathNomeArquivo);
  bool ok = true;
  for (auto& m : FItens) {
    if (!ok) break;
    // End a folder with a slash: /out/ gives an empty file name, and each item is saved there
    // under its own key, whereas /out is read as a file named out. The first failed save stops the
    // loop.
    ok = m->GravarXML(p.filename().string(), p.parent_path().string());
  }
  return ok;
}

// ---- the query requests ----

std::string TConsSitMDFe::GerarXML() const {
  return std::string("<consSitMDFe xmlns=\"") + kNamespaceMDFe + "\" versao=\"" + Versao + "\"><tpAmb>" +
         TipoAmbienteToStr(tpAmb) + "</tpAmb><xServ>CONSULTAR</xServ><chMDFe>" + chMDFe + "</chMDFe></consSitMDFe>";
}

// The key gives the same file name with or without its MDFe prefix.
std::string TConsSitMDFe::ObterNomeArquivo() const { return RemoverPrefixoChave(chMDFe) + "-ped-sit.xml"; }

std::string TConsMDFeNaoEnc::GerarXML() const {
  // Punctuation must go before the length is tested: a CPF written 123.456.789-09 has 14
  // characters, like a bare CNPJ, and only its 11 digits select the CPF tag. Letters are kept for
  // alphanumeric CNPJs. Any length other than 14 is sent as CPF.
  const std::string doc = tx::LetrasENumerosMaiusculas(CNPJCPF);
  const char* tag = doc.size() == 14 ? "CNPJ" : "CPF";
  return std::string("<consMDFeNaoEnc xmlns=\"") + kNamespaceMDFe + "\" versao=\"" + Versao + "\"><tpAmb>" +
         TipoAmbienteToStr(tpAmb) + "</tpAmb><xServ>CONSULTAR NÃO ENCERRADOS</xServ><" + tag + ">" + doc + "</" +
         tag + "></consMDFeNaoEnc>";
}

}  // namespace quinvo::mdfe
