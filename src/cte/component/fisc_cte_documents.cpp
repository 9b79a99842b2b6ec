/*
 * Generates, loads, signs, checks, names and saves CT-e documents kept in a list, and passes them
 * to an attached DACTE printer. A document lives both as fields (FCTe) and as text (XMLOriginal,
 * and FXMLAssinado once signed). GerarXML turns the fields into text and LerXML fills the fields
 * from a text; both go through DefinirXMLOriginal, which decides whether the text counts as
 * signed. XMLAssinado signs on demand, so asking for the signed text can run the whole
 * generate-and-sign sequence. Settings, certificate work, schema checks and file writing come from
 * the owning TFiscCTe. Generating, signing and schema validation report failure by exception,
 * while the business-rule and signature checks return false and leave a text to read.
 */
#include "cte/component/fisc_cte.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "cte/component/service_parts.h"
#include "cte/xml/cte_reader.h"
#include "cte/xml/cte_writer.h"
#include "dfe/base/access_key.h"
#include "dfe/dsig/schema_cache.h"
#include "dfe/dsig/signature_template.h"
#include "dfe/services/integrador.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfe/services/web_services.h"
#include "platform/base/text.h"
#include "platform/codec/compress.h"

namespace quinvo::cte {

using namespace dfe;

namespace {

// Whether the modal group is checked against its own schema: the CT-e and
// the simplified CT-e (normal or substitute), and the road CT-e OS other
// than a transport of valuables.
bool ValidaModal(const TCTe& c) {
  // A type outside this list gets no modal check whatever its model, so Validar goes straight to
  // the schema of the whole document.
  constexpr TTipoCTe kTipos[] = {tcNormal, tcSubstituto, tcCTeSimp, tcSubstCTeSimpl};
  if (std::find(std::begin(kTipos), std::end(kTipos), c.ide.tpCTe) == std::end(kTipos)) return false;
  if (c.ide.modelo == 57) return true;
  return c.ide.modelo == 67 && c.ide.modal == mdRodoviario && c.ide.tpServ != tsTranspValores;
}

}  // namespace

// ---- DACTE base ----

TFiscCTeDACTEClass::~TFiscCTeDACTEClass() {
  // The component's pointer is cleared only while it still points here; if another printer has
  // taken this one's place, that link stays.
  if (FFiscCTe && FFiscCTe->DACTE() == this) FFiscCTe->SetDACTE(nullptr);
}

// Keeps the two-way link between printer and component consistent. FFiscCTe is changed before
// either component is called, so a call back into this setter with the same value ends at the
// first test instead of recursing. The type test comes before any change, so a component of the
// wrong type leaves the existing link as it was.
void TFiscCTeDACTEClass::SetFiscCTE(TComponent* Value) {
  if (Value == FFiscCTe) return;
  auto* c = dynamic_cast<TFiscCTe*>(Value);
  if (Value && !c) throw quinvo::Exception("DACTE deve ser do tipo TFiscCTE");
  TFiscCTe* antigo = FFiscCTe;
  FFiscCTe = c;
  if (antigo && antigo->DACTE() == this) antigo->SetDACTE(nullptr);
  if (c && c->DACTE() != this) c->SetDACTE(this);
}

// An operation a printer does not override: a plain exception of its name.
void TFiscCTeDACTEClass::ImprimirDACTe(Conhecimento*) { throw quinvo::Exception("ImprimirDACTE"); }
void TFiscCTeDACTEClass::ImprimirDACTePDF(Conhecimento*) { throw quinvo::Exception("ImprimirDACTEPDF"); }
void TFiscCTeDACTEClass::ImprimirDACTePDF(std::string&, Conhecimento*) { throw quinvo::Exception("ImprimirDACTEPDF"); }
void TFiscCTeDACTEClass::ImprimirEVENTO(Conhecimento*) { throw quinvo::Exception("ImprimirEVENTO"); }
void TFiscCTeDACTEClass::ImprimirEVENTOPDF(Conhecimento*) { throw quinvo::Exception("ImprimirEVENTOPDF"); }
void TFiscCTeDACTEClass::ImprimirEVENTOPDF(std::string&, Conhecimento*) { throw quinvo::Exception("ImprimirEVENTOPDF"); }
void TFiscCTeDACTEClass::ImprimirINUTILIZACAO(Conhecimento*) { throw quinvo::Exception("ImprimirINUTILIZACAO"); }
void TFiscCTeDACTEClass::ImprimirINUTILIZACAOPDF(Conhecimento*) { throw quinvo::Exception("ImprimirINUTILIZACAOPDF"); }

// ---- the list ----

Conhecimento::Conhecimento(TFiscCTe& AOwner) : FOwner(AOwner), FCTeR(std::make_unique<TCTeXmlReader>(&FCTe)) {
  // A new document starts with the component's model, layout version, environment and emission
  // form. These are copies taken now: a later change of the settings does not reach FCTe of a
  // document already in the list.
  auto& cfg = AOwner.Configuracoes();
  FCTe.ide.tpCTe = tcNormal;
  FCTe.ide.verProc = "FiscCTe";
  FCTe.ide.modelo = cfg.Geral().ModeloDFCodigo();
  FCTe.infCTe.versao = VersaoCTeToDbl(cfg.Geral().VersaoDF);
  FCTe.ide.tpAmb = cfg.WebServices().Ambiente;
  FCTe.ide.tpEmis = cfg.Geral().FormaEmissao;
  // Without a printer attached, tpImp keeps the default of its type.
  if (AOwner.DACTE()) FCTe.ide.tpImp = AOwner.DACTE()->TipoDACTE;
}

Conhecimento::~Conhecimento() = default;

// Signs on first use, which regenerates the text from the fields and can throw. Later calls return
// the stored text until something resets it through DefinirXMLOriginal.
const std::string& Conhecimento::XMLAssinado() {
  if (FXMLAssinado.empty()) Assinar();
  return FXMLAssinado;
}

// These three read the status of the protocol held in FCTe, so they tell nothing new until an
// answer or a processed XML has filled it.
bool Conhecimento::Confirmado() const { return TFiscCTe::cStatConfirmado(FCTe.procCTe.cStat); }
bool Conhecimento::Processado() const { return TFiscCTe::cStatProcessado(FCTe.procCTe.cStat); }
bool Conhecimento::Cancelado() const { return TFiscCTe::cStatCancelado(FCTe.procCTe.cStat); }

// The bare access key: the Id without its prefix and outer blanks. File naming and the key
// comparison both work on this form.
std::string Conhecimento::NumID() const { return text::Trim(RemoverPrefixoChave(FCTe.infCTe.Id), " \t\r\n"); }

// Brings any incoming text to UTF-8. A declaration naming utf-8 within the first 50 bytes, in any
// letter case, keeps the text untouched. Otherwise the declaration is replaced, and the body is
// converted from Windows-1252 only when it is not valid UTF-8. For example, a lone byte E7 (ç)
// before an ASCII letter is invalid UTF-8 and becomes C3 A7, while a body already in UTF-8 is not
// converted twice.
void Conhecimento::DefinirXMLOriginal(const std::string& xml) {
  const std::string inicio = text::LowerAscii(xml.substr(0, 50));
  const auto enc = inicio.find("encoding");
  if (enc != std::string::npos && inicio.find("utf-8", enc) != std::string::npos) {
    XMLOriginal = xml;
  } else {
    std::string corpo = SemDeclaracao(xml);
    if (!texto::Utf8Valido(corpo)) corpo = texto::Win1252ParaUtf8(corpo);
    XMLOriginal = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + corpo;
  }
  // Only a text carrying a signature is the signed one.
  FXMLAssinado = XmlEstaAssinado(XMLOriginal) ? XMLOriginal : "";
}

std::string Conhecimento::GerarXML() {
  // Generation can change the Id in FCTe, so the old one is kept for the file name test below.
  const std::string idAntes = FCTe.infCTe.Id;
  TCTeXmlWriter w(FCTe);
  auto& cfg = FOwner.Configuracoes();
  w.Opcoes().SetFormatoAlerta(cfg.Geral().FormatoAlerta());
  w.Opcoes().SetRetirarAcentos(cfg.Geral().RetirarAcentos);
  w.Opcoes().SetRetirarEspacos(cfg.Geral().RetirarEspacos);
  w.Opcoes().SetIdentarXML(cfg.Geral().IdentarXML);
  w.Opcoes().SetQuebraLinha(cfg.WebServices().QuebradeLinha);
  w.Opcoes().NormatizarMunicipios = cfg.Arquivos().NormatizarMunicipios;
  w.Opcoes().PathArquivoMunicipios = cfg.Arquivos().PathArquivoMunicipios;
  w.Opcoes().GerargIBSCBSEgTribSN = cfg.Geral().GerargIBSCBSEgTribSN;
  w.ModeloDF = cfg.Geral().ModeloDF();
  w.VersaoDF = cfg.Geral().VersaoDF;
  w.tpAmb = cfg.WebServices().Ambiente;
  w.tpEmis = cfg.Geral().FormaEmissao;
  w.IdCSRT = cfg.RespTec().IdCSRT;
  w.CSRT = cfg.RespTec().CSRT;
  // The time zone is a global setting, not an option of this writer, so it is refreshed just
  // before the dates are written.
  FiscUtil::DateTime::TimeZoneConfGlobal() = cfg.WebServices().TimeZoneConf;
  w.GerarXml();
  // This also resets FXMLAssinado. Text generated without a signature leaves it empty, so the next
  // XMLAssinado signs again; text that carries the one from FCTe.signature stays signed.
  DefinirXMLOriginal(w.Xml());
  // A document whose key changed is no longer under its old file name.
  if (!NomeArq.empty() && idAntes != FCTe.infCTe.Id)
    NomeArq = CalcularNomeArquivoCompleto({}, std::filesystem::path(NomeArq).parent_path().string());
  // Validar puts these alerts into its error texts.
  Alertas = w.ListaDeAlertas().Text();
  return XMLOriginal;
}

// Order matters here: generate, sign, read the signature back into FCTe.signature, compute the QR
// code, then generate once more so that the final text holds both. Without the read-back, the
// second GerarXML would produce an unsigned text and DefinirXMLOriginal would empty FXMLAssinado.
// The certificate's CNPJ is checked against the issuer only when no AntesDeAssinar hook is set.
void Conhecimento::Assinar() {
  auto& ssl = FOwner.SSL();
  if (!ssl.AntesDeAssinar) ssl.ValidarCNPJCertificado(FCTe.emit.CNPJ);
  const std::string xml = GerarXML();
  const std::string raiz = ModeloDe(FOwner.Configuracoes().Geral().ModeloDF()).documento;
  FXMLAssinado = ssl.Assinar(xml, raiz, "infCte");
  XMLOriginal = FXMLAssinado;
  TFiscXmlDocument d;
  d.LoadFromXml(FXMLAssinado);
  LerAssinatura(d.Root() ? d.Root()->Childrens().FindAnyNs("Signature") : nullptr, FCTe.signature);
  // The signed document again, now carrying its signature and QR code.
  FCTe.infCTeSupl.qrCodCTe = FOwner.GetURLQRCode(FCTe);
  GerarXML();
  // Saving at this point is skipped when the settings want processed documents only. A name
  // computed here is used for this write and not stored in NomeArq.
  const auto& a = FOwner.Configuracoes().Arquivos();
  if (a.Salvar && !a.SalvarApenasCTeProcessados)
    FOwner.Gravar(NomeArq.empty() ? CalcularNomeArquivoCompleto() : NomeArq, FXMLAssinado);
}

// Never returns false: a failed check throws EFiscCTeException, and true means that the applicable
// schema checks passed.
bool Conhecimento::Validar() {
  // The signed text when there is one, else the text as generated or loaded:
  // validating does not sign.
  const std::string& xml = FXMLAssinado.empty() ? XMLOriginal : FXMLAssinado;
  // Both error texts are stored before the throw, so a caller that catches the exception can still
  // read the full one even if ExibirErroSchema put the short one in the message.
  const auto falhou = [&](const char* prefixo, const std::string& erro) {
    ErroValidacao = prefixo + std::to_string(FCTe.ide.nCT) + "\r\n" + Alertas;
    ErroValidacaoCompleto = ErroValidacao + "\r\n" + erro;
    throw EFiscCTeException(FOwner.Configuracoes().Geral().ExibirErroSchema ? ErroValidacaoCompleto : ErroValidacao);
  };
  const std::string modal = ExtrairGrupoModal(xml, ElementoDoModal(FOwner.IdentificaSchemaModal(xml)));
  // The document element alone: a processed envelope is not the document.
  const TEnvelopeModelo& modelo = ModeloDe(ModeloDoCTe(FCTe));
  const std::string documento = ExtrairGrupoXmlComNamespace(xml, modelo.documento, kNamespaceCTe);
  if (documento.empty())
    falhou("Falha na validação dos dados do Conhecimento: ", std::string(modelo.documento) + " não encontrada no XML");
  std::string erro;
  // The modal group first, against the modal's own schema.
  if (ValidaModal(FCTe) &&
      !FOwner.SSL().Validar(modal, FOwner.GerarNomeArqSchemaModal(xml, FCTe.infCTe.versao), erro))
    falhou("Falha na validação do Modal do Conhecimento: ", erro);
  if (!FOwner.SSL().Validar(documento, FOwner.GerarNomeArqSchema(modelo.recepcao, FCTe.infCTe.versao), erro))
    falhou("Falha na validação dos dados do Conhecimento: ", erro);
  return true;
}

// Reports failure by its result and ErroValidacao, which is written only on failure. Going through
// XMLAssinado means that an unsigned document is signed first, so this check can change the
// document and can throw.
bool Conhecimento::VerificarAssinatura() {
  const std::string raiz = ModeloDe(ModeloDoCTe(FCTe)).documento;
  const std::string documento = ExtrairGrupoXmlComNamespace(XMLAssinado(), raiz, kNamespaceCTe);
  std::string erro;
  bool ok = false;
  if (documento.empty())
    erro = raiz + " não encontrada no XML";
  else
    ok = FOwner.SSL().VerificarAssinatura(documento, erro, "infCte");
  if (!ok)
    ErroValidacao = "Falha na validação da assinatura do Conhecimento: " + std::to_string(FCTe.ide.nCT) + "\r\n" + erro;
  return ok;
}

namespace {

// The key in the Id against the fields it is made of (the check digit is
// not compared).
bool ConferirChaveAcesso(const TCTe& c, const std::string& chave) {
  // Rebuilds the first 43 characters: state 2, year and month 4, CNPJ 14, model 2, series 3,
  // number 9, emission form 1, code 8. State 35, March 2024, model 57, series 1 and number 123
  // give "352403", the CNPJ, then "57001000000123". The CNPJ is forced to 14 characters so that
  // the later fields keep their positions. An empty or short key simply compares unequal.
  char b[64];
  const auto d = DecodeDateTime(c.ide.dhEmi);
  std::string cnpj = texto::LetrasENumerosMaiusculas(c.emit.CNPJ) + std::string(14, '0');
  cnpj.resize(14);
  std::snprintf(b, sizeof b, "%02d%02d%02d", c.ide.cUF, d.year % 100, d.month);
  std::string esperado = b + cnpj;
  std::snprintf(b, sizeof b, "%02d%03d%09d", c.ide.modelo, c.ide.serie, c.ide.nCT);
  esperado += b + TipoEmissaoToStr(c.ide.tpEmis);
  std::snprintf(b, sizeof b, "%08d", c.ide.cCT);
  esperado += b;
  return chave.compare(0, 43, esperado) == 0;
}

}  // namespace

// Every rule is evaluated while the table is built, so one call reports all broken rules instead
// of stopping at the first. The state rule takes the first two digits of the issuer's city code:
// 3550308 gives 35, which must equal the configured state code.
bool Conhecimento::ValidarRegrasdeNegocios() {
  auto& cfg = FOwner.Configuracoes();
  // Code, rule, message: in this order.
  const struct {
    bool falha;
    const char* mensagem;
  } regras[] = {
      {!ConferirChaveAcesso(FCTe, NumID()),
       "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes"},
      {!ValidarCodigoDFe(FCTe.ide.cCT, FCTe.ide.nCT, 8), "897-Rejeição: Código numérico em formato inválido "},
      {FCTe.ide.tpAmb != cfg.WebServices().Ambiente,
       "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente do CT-e difere do "
       "ambiente do Web Service)"},
      {FCTe.ide.serie > 889, "503-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)"},
      {std::to_string(FCTe.emit.enderEmit.cMun).substr(0, 2) != std::to_string(cfg.WebServices().UFCodigo()),
       "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"},
  };
  std::string erros;
  for (const auto& r : regras)
    if (r.falha) erros += std::string(r.mensagem) + "\r\n";
  // Written on success too, which clears the text of an earlier failed check.
  ErroRegrasdeNegocios =
      erros.empty() ? "" : "Erro(s) nas Regras de negócios do Conhecimento: " + std::to_string(FCTe.ide.nCT) + "\r\n" + erros;
  return erros.empty();
}

// The text is normalised first because the reader must get the UTF-8 form. Nothing here returns
// false, so trouble in reading can only surface as an exception.
bool Conhecimento::LerXML(const std::string& AXML) {
  DefinirXMLOriginal(AXML);
  FCTeR->SetArquivo(XMLOriginal);
  FCTeR->LerXml();
  return true;
}

// Three cases: no name gives the default one, which needs a usable key; a name with a slash or
// backslash is taken as a complete path and PathArquivo is ignored; any other name is joined to
// PathArquivo or, if that is empty, to the configured folder.
std::string Conhecimento::CalcularNomeArquivoCompleto(std::string NomeArquivo, std::string PathArquivo) const {
  if (NomeArquivo.empty()) {
    // Only digits and capital letters (an alphanumeric CNPJ's) name a file:
    // "../x" and the like name none.
    const std::string id = NumID();
    if (!dfe::ChaveNomeiaArquivo(id))
      throw EFiscCTeException("ID Inválido. Impossível Salvar XML");
    NomeArquivo = CalcularNomeArquivo();
  }
  if (NomeArquivo.find_first_of("/\\") != std::string::npos) return NomeArquivo;
  if (PathArquivo.empty()) {
    auto& a = FOwner.Configuracoes().Arquivos();
    // The folder of the issue date when the settings ask for it, else of today
    // (a zero date is today to the path builder), under the component's model.
    PathArquivo = a.GetPathCTe(a.EmissaoPathCTe ? FCTe.ide.dhEmi : TDateTime{}, FCTe.emit.CNPJ, FCTe.emit.IE);
  }
  return (std::filesystem::path(PathArquivo) / NomeArquivo).string();
}

// Generates only when there is no text at all, so changes made to the fields after loading or
// generating are not in the saved file unless GerarXML is called first. NomeArq is set before the
// write.
bool Conhecimento::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
  if (XMLOriginal.empty()) GerarXML();
  NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  return FOwner.Gravar(NomeArq, XMLOriginal);
}

// The list holds pointers, so the returned reference survives later additions and insertions,
// until the item itself is removed.
Conhecimento& TConhecimentos::Add() {
  FItems.push_back(std::make_unique<Conhecimento>(FOwner));
  return *FItems.back();
}

// An Index equal to Count() is accepted and appends, whereas Items refuses it.
Conhecimento& TConhecimentos::Insert(int Index) {
  if (Index < 0 || Index > Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  auto it = FItems.insert(FItems.begin() + Index, std::make_unique<Conhecimento>(FOwner));
  return **it;
}

void TConhecimentos::SetItem(int Index, const Conhecimento& Value) { Items(Index).Assign(Value); }

namespace {
// Every print method passes through here, so a missing printer ends in a clear exception instead
// of a null dereference.
TFiscCTeDACTEClass& DACTEDe(TFiscCTe& owner) {
  if (!owner.DACTE()) throw EFiscCTeException("Componente DACTE não associado.");
  return *owner.DACTE();
}
// The PDF of one CT-e (or of the whole list, for none) in a stream emptied first.
void PdfNoStream(TFiscCTe& owner, std::string& stream, Conhecimento* cte) {
  // The printer is looked up before the stream is emptied: with none attached, the caller's stream
  // keeps its content.
  auto& dacte = DACTEDe(owner);
  stream.clear();
  dacte.ImprimirDACTePDF(stream, cte);
}
}  // namespace

void TConhecimentos::Imprimir() { DACTEDe(FOwner).ImprimirDACTe(nullptr); }
void TConhecimentos::ImprimirPDF() { DACTEDe(FOwner).ImprimirDACTePDF(nullptr); }
void TConhecimentos::ImprimirPDF(std::string& AStream) { PdfNoStream(FOwner, AStream, nullptr); }

void Conhecimento::Imprimir() { DACTEDe(FOwner).ImprimirDACTe(this); }
void Conhecimento::ImprimirPDF() { DACTEDe(FOwner).ImprimirDACTePDF(this); }
void Conhecimento::ImprimirPDF(std::string& AStream) { PdfNoStream(FOwner, AStream, this); }

// Copies content only. FOwner stays, and so does FCTeR, because the reader was built on the
// address of this object's own FCTe.
void Conhecimento::Assign(const Conhecimento& Source) {
  if (&Source == this) return;
  FCTe = Source.FCTe;
  XMLOriginal = Source.XMLOriginal;
  FXMLAssinado = Source.FXMLAssinado;
  NomeArq = Source.NomeArq;
  NomeArqPDF = Source.NomeArqPDF;
  Alertas = Source.Alertas;
  ErroValidacao = Source.ErroValidacao;
  ErroValidacaoCompleto = Source.ErroValidacaoCompleto;
  ErroRegrasdeNegocios = Source.ErroRegrasdeNegocios;
}

Conhecimento& TConhecimentos::Items(int i) {
  if (i < 0 || i >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
  return *FItems[static_cast<size_t>(i)];
}

void TConhecimentos::GerarCTe() {
  for (auto& c : FItems) c->GerarXML();
}

// An exception stops the loop: the items before the failing one stay signed and the later ones are
// not reached.
void TConhecimentos::Assinar() {
  for (auto& c : FItems) c->Assinar();
}

// Goes through the whole list and gathers the texts of the failing items. An empty list passes,
// unlike in VerificarAssinatura.
bool TConhecimentos::ValidarRegrasdeNegocios(std::string& Erros) {
  Erros.clear();
  bool ok = true;
  for (auto& c : FItems)
    if (!c->ValidarRegrasdeNegocios()) {
      ok = false;
      Erros += c->ErroRegrasdeNegocios + "\r\n";
    }
  return ok;
}

bool TConhecimentos::VerificarAssinatura(std::string& Erros) {
  Erros.clear();
  if (FItems.empty()) {
    Erros = "Nenhum CTe carregado";
    return false;
  }
  bool ok = true;
  for (auto& c : FItems)
    if (!c->VerificarAssinatura()) {
      ok = false;
      Erros += c->ErroValidacao + "\r\n";
    }
  return ok;
}

// The first invalid document throws, so the ones after it are not checked.
void TConhecimentos::Validar() {
  for (auto& c : FItems) c->Validar();
}

// ---- services ----

}  // namespace quinvo::cte
