/*
 * Sends a batch of documents for authorisation and takes in the answer. The service checks the
 * batch size, picks address and layout from the first document, builds the enviNFe message and
 * reads the reply. A synchronous reply is read through TRetConsSitNFe and its protocol is attached
 * to the document at once; an asynchronous one yields only a receipt, to be queried later.
 * Sincrono, Zipado, Layout and FVersaoDF steer several steps and must agree among them.
 * DocumentoDaChave and AnexarProtocolo also serve the receipt query.
 */
#include <cctype>
#include <filesystem>

#include "dfe/base/access_key.h"
#include "dfe/states/uf_codes.h"
#include "dfe/xml/fisc_xml_children.h"
#include "nfe/codes/conversions.h"
#include "nfe/services/request_values.h"
#include "nfe/services/web_services.h"
#include "platform/base/text.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"
#include "platform/os/paths.h"

namespace fs = std::filesystem;

namespace quinvo::nfe {

using namespace dfe;

namespace {

using dfe::filhos::DH;
using dfe::filhos::Filho;
using dfe::filhos::Int;
using dfe::filhos::Txt;
using dfe::filhos::Amb;

}  // namespace

// Finds the first document whose number equals the key without its prefix. The pointer refers to
// an element held by the list, so the caller must not free it; null means no match, and callers
// test for it.
NotaFiscal* DocumentoDaChave(TNotasFiscais& notas, const std::string& chave) {
  std::string k = RemoverPrefixoChave(chave);
  for (int i = 0; i < notas.Count(); ++i)
    if (notas.Items(i).NumID() == k) return &notas.Items(i);
  return nullptr;
}

// Replaces the document's XML by the authorised wrapper and files it
// (atomically) before success is reported.
void AnexarProtocolo(IFiscNFe& owner, NotaFiscal& nota, const std::string& versao, const std::string& protXml) {
  TProcDFe proc(versao, "xmlns=\"" + std::string(kNFeNameSpace) + "\"", "nfeProc", "NFe");
  // The document becomes a child of nfeProc, and XML allows a declaration only at the very start
  // of a text.
  proc.XML_DFe = SemDeclaracaoXml(nota.XMLAssinado());
  proc.XML_prot = protXml;
  nota.SetXMLOriginal(proc.GerarXML());
  auto& a = owner.Configuracoes().Arquivos();
  // The text in memory has already been replaced at this point; these settings only decide whether
  // a file is written.
  if (!a.Salvar || (a.SalvarApenasNFeProcessadas && !nota.Processada())) return;
  std::string calculado = nota.CalcularNomeArquivoCompleto();
  std::error_code ec;
  // Two separate writes: a file the document already has is rewritten in place, and a differing
  // calculated path is saved as well. A note loaded from entrada/nota.xml is thus updated there
  // and also filed under its calculated name.
  if (!nota.NomeArq.empty() && fs::is_regular_file(paths::Resolve(nota.NomeArq), ec))
    owner.DFe().Gravar(nota.NomeArq, nota.XMLOriginal());
  if (nota.NomeArq.empty() || fs::path(calculado) != fs::path(nota.NomeArq)) nota.GravarXML();
}

// ---- synchronous answer / protocol query reader ----

TRetConsSitNFe::TRetConsSitNFe(const std::string& Versao)
    : protNFe(Versao, "xmlns=\"" + std::string(kNFeNameSpace) + "\"", "nfeProc", "NFe") {}

// Reads the answer into the members. Not every member is reset when its element is absent or
// skipped, so TNFeRecepcao::Clear builds a new object for each batch.
bool TRetConsSitNFe::LerXml() {
  return dfe::filhos::LerResposta(XmlRetorno, [&](const TFiscXmlNode* r) {
    versao = ObterConteudoAtributo(r->Attributes().Items("versao"));
    verAplic = Txt(r, "verAplic");
    tpAmb = Amb(r);
    cUF = Int(r, "cUF");
    nRec = Txt(r, "nRec");
    cStat = Int(r, "cStat");
    xMotivo = Txt(r, "xMotivo");
    dhRecbto = DH(r, "dhRecbto");
    chNfe = Txt(r, "chNFe");
    const TFiscXmlNode* prot = Filho(r, "protNFe");
    // The protocol is read only under these statuses. With any other, such as 103, protNFe keeps
    // its earlier content, and in a new object its status stays 0.
    if (prot && (cStat == 100 || cStat == 101 || cStat == 104 || cStat == 120 || cStat == 150 || cStat == 151 ||
                 cStat == 155)) {
      XMLprotNFe = prot->OuterXml();
      const TFiscXmlNode* inf = Filho(prot, "infProt");
      protNFe.tpAmb = Amb(inf);
      protNFe.verAplic = Txt(inf, "verAplic");
      protNFe.chDFe = Txt(inf, "chNFe");
      protNFe.dhRecbto = DH(inf, "dhRecbto");
      protNFe.nProt = Txt(inf, "nProt");
      protNFe.digVal = Txt(inf, "digVal");
      protNFe.cStat = Int(inf, "cStat");
      protNFe.xMotivo = Txt(inf, "xMotivo");
      protNFe.cMsg = Int(inf, "cMsg");
      protNFe.xMsg = Txt(inf, "xMsg");
    }
    // Zeroed first, so that a cancellation status from an earlier read cannot pass for one of this
    // answer. The block below fills it only under the three statuses it names.
    retCancNFe.cStat = 0;
    const TFiscXmlNode* canc = Filho(Filho(r, "retCancNFe"), "infCanc");
    if (canc && (cStat == 101 || cStat == 151 || cStat == 155)) {
      retCancNFe.tpAmb = Amb(canc);
      retCancNFe.verAplic = Txt(canc, "verAplic");
      retCancNFe.cStat = Int(canc, "cStat");
      retCancNFe.xMotivo = Txt(canc, "xMotivo");
      retCancNFe.cUF = Int(canc, "cUF");
      retCancNFe.chNFE = Txt(canc, "chNFe");
      retCancNFe.dhRecbto = DH(canc, "dhRecbto");
      retCancNFe.nProt = Txt(canc, "nProt");
    }
    // The list is rebuilt from this answer; without the clear, a second read would add its events
    // to the old ones.
    procEventoNFe.Clear();
    for (const TFiscXmlNode* p : r->Childrens().FindAllAnyNs("procEventoNFe")) {
      auto& ev = procEventoNFe.New().RetEventoNFe;
      ev.XmlRetorno = p->OuterXml();
      ev.XML = ev.XmlRetorno;
      ev.LerXml();
    }
    return true;
  });
}

// ---- authorisation ----

TNFeRecepcao::TNFeRecepcao(IFiscNFe& AOwner, TNotasFiscais& ANotas)
    : TNFeWebService(AOwner),
      FNotasFiscais(ANotas),
      FNFeRetornoSincrono(std::make_unique<TRetConsSitNFe>(VersaoServico)),
      FNFeRetorno(std::make_unique<dfe::TretEnvDFe>()) {}

void TNFeRecepcao::Clear() {
  TNFeWebService::Clear();
  Status = TStatusFiscNFe::stNFeRecepcao;
  Layout = TLayOut::LayNfeRecepcao;
  ArqEnv = "env-lot";
  ArqResp = "rec";
  versao.clear();
  TMed = 0;
  // New readers instead of a reset field by field: a protocol left from the previous batch would
  // otherwise decide the status and log of the next.
  FNFeRetornoSincrono = std::make_unique<TRetConsSitNFe>(VersaoServico);
  FNFeRetorno = std::make_unique<dfe::TretEnvDFe>();
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  Recibo.clear();
  dhRecbto = TDateTime{};
  Protocolo.clear();
  TpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
  cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
}

// Applies the batch limits by the configured model, before anything is sent: 50 NF-e pass and 51
// raise. NFC-e allows one document and forces Sincrono, even when the caller asked for an
// asynchronous batch. An empty list is not refused here.
void TNFeRecepcao::InicializarServico() {
  int n = FNotasFiscais.Count();
  if (FPConfiguracoesNFe.Geral().ModeloDF() == TModeloDF::moNFCe) {
    Sincrono = true;
    if (n > 1)
      GerarException("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: " +
                     std::to_string(n));
  } else if (n > 50) {
    GerarException("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: " +
                   std::to_string(n));
  }
  // The first document's version rules the whole batch; it later selects the layout, the service
  // names and the way the answer is read.
  FVersaoDF = n > 0 ? FNotasFiscais.Items(0).NFe().infNFe.Versao : VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF);
  TNFeWebService::InicializarServico();
  if (FVersaoDF < 4.0) HeaderElement = FOldHeaderElement;
  else HeaderElement.clear();
}

// Takes model and state from the first document and looks up the address for the whole batch. An
// environment other than the configured one raises before the lookup.
void TNFeRecepcao::DefinirURL() {
  TModeloDF modelo = FPConfiguracoesNFe.Geral().ModeloDF();
  int uf = FPConfiguracoesNFe.WebServices().UFCodigo();
  if (FNotasFiscais.Count() > 0) {
    TNFe& n = FNotasFiscais.Items(0).NFe();
    modelo = n.Ide.modelo == 65 ? TModeloDF::moNFCe : TModeloDF::moNFe;
    uf = n.Ide.cUF;
    if (n.Ide.tpAmb != FPConfiguracoesNFe.WebServices().Ambiente)
      throw EFiscNFeException(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
  }
  TpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
  bool ok = false;
  TVersaoDF v = DblToVersaoDF(ok, FVersaoDF);
  Layout = IFiscNFe::EhAutorizacao(v, modelo, uf) ? TLayOut::LayNfeAutorizacao : TLayOut::LayNfeRecepcao;
  auto forma = FPConfiguracoesNFe.Geral().FormaEmissao;
  std::string sec = forma == teSVCAN ? "SVC-AN" : forma == teSVCRS ? "SVC-RS" : CodigoUFToUF(uf);
  // Comes after the choice above and so overrides it, contingency included: an SP issuer without
  // IE goes to section SVRS instead of SP.
  if (FNotasFiscais.Count() > 0 && FNotasFiscais.Items(0).NFe().Emit.IE.empty()) sec = "SVRS";
  double ver = FVersaoDF;
  // DefinirServicoEAction keeps a non-empty action from 4.0 on and appends the zip suffix to it;
  // an action left from an earlier zipped send could get the suffix twice.
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  FOwner.DFe().LerServicoDeParams(ModeloDFToPrefixo(modelo), sec, TpAmb, LayOutToServico(Layout), ver, URL, Servico,
                            SoapAction);
  VersaoServico = Versao2(ver);
}

void TNFeRecepcao::DefinirServicoEAction() {
  std::string w = GetUrlWsdl();
  if (Layout == TLayOut::LayNfeRecepcao) {
    Servico = w + "NfeRecepcao2";
    SoapAction = Servico;
  } else if (FVersaoDF < 4.0) {
    Servico = w + "NfeAutorizacao";
    SoapAction = Servico;
  } else {
    // Only blanks are filled, so names found by the lookup win. Servico goes first because the
    // action's default is built on it.
    if (Servico.empty()) Servico = w + "NFeAutorizacao4";
    if (SoapAction.empty()) SoapAction = Servico + "/nfeAutorizacaoLote";
  }
  // Runs once the action is settled, as it only adds a suffix: nfeAutorizacaoLote becomes
  // nfeAutorizacaoLoteZIP, and before 4.0 NfeAutorizacao becomes NfeAutorizacaoLoteZip. The body
  // element has to change with it, since DefinirDadosMsg packs the message under the same flag.
  if (Zipado) {
    SoapAction += FVersaoDF < 4.0 ? "LoteZip" : "ZIP";
    BodyElement = "nfeDadosMsgZip";
  } else {
    BodyElement = "nfeDadosMsg";
  }
}

void TNFeRecepcao::DefinirDadosMsg() {
  CheckRequestValue(TRequestValue::Lote, Lote);
  std::string ind;
  // The element is left out only when all three tests fail: the old layout, a configured model
  // other than NFC-e and a version below 3.10.
  if (Layout == TLayOut::LayNfeAutorizacao || FPConfiguracoesNFe.Geral().ModeloDF() == TModeloDF::moNFCe ||
      FVersaoDF >= 3.10)
    ind = std::string("<indSinc>") + (Sincrono ? "1" : "0") + "</indSinc>";
  std::string docs;
  for (int i = 0; i < FNotasFiscais.Count(); ++i) {
    const std::string& x = FNotasFiscais.Items(i).XMLAssinado();
    // The search is case-sensitive, so the nfeProc of an already wrapped document does not match
    // and only the inner NFe is taken.
    size_t b = x.find("<NFe"), e = x.find("</NFe>");
    // A text without the NFe element still goes, without its declaration:
    // the authority refuses it, where leaving it out would lose it unseen.
    if (b != std::string::npos && e != std::string::npos && e > b)
      docs += x.substr(b, e + 6 - b);
    else
      docs += SemDeclaracaoXml(x);
  }
  DadosMsg = "<enviNFe xmlns=\"" + std::string(kNFeNameSpace) + "\" versao=\"" + VersaoServico + "\"><idLote>" + Lote +
             "</idLote>" + ind + docs + "</enviNFe>";
  // The declaration goes inside the packed text, as the receiver unpacks a complete XML document.
  if (Zipado)
    DadosMsg = crypto::Base64Encode(codec::GzipCompress("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + DadosMsg));
  // Measured on the final text, so a zipped batch counts by its Base64 length. The limit is 500 *
  // 1024 = 512000 characters, not bytes: 5000 letters Ç count as 5000 although they take 10000
  // bytes in UTF-8.
  const size_t caracteres = text::Utf8Length(DadosMsg);
  if (caracteres > 512000)
    GerarException("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
                   std::to_string(caracteres / 1024) + " Kbytes");
  // A receipt from an earlier send would otherwise name this batch's files in GerarPrefixoArquivo.
  Recibo.clear();
}

bool TNFeRecepcao::TratarResposta() {
  RetWS = ExtrairResposta({"nfeAutorizacaoLoteResult", "nfeAutorizacaoResult", "nfeAutorizacaoLoteZipResult",
                           "nfeResultMsg", "nfeResultMsgZip", "nfeRecepcaoLote2Result"});
  VerificarSemResposta();
  // An NF-e below 3.10 is read as asynchronous whatever Sincrono says.
  bool assincrono = (FPConfiguracoesNFe.Geral().ModeloDF() == TModeloDF::moNFe && FVersaoDF < 3.10) || !Sincrono;
  if (assincrono) {
    dfe::TretEnvDFe& r = *FNFeRetorno;
    r.XmlRetorno = RetWS;
    r.LerXml();
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    dhRecbto = r.infRec.dhRecbto;
    TMed = r.infRec.tMed;
    cUF = r.cUF;
    Msg = xMotivo;
    Recibo = r.infRec.nRec;
    // Success here means only that the batch was received; the documents have no protocol yet, and
    // Recibo is what the later query needs.
    return cStat == 103;
  }
  std::string texto = RetWS;
  // Renames the answer's element so that the protocol query's reader can parse it. The search
  // ignores case by using a lowered copy, and both texts get a replacement of equal length, so a
  // position found in one stays valid in the other.
  auto trocar = [&](const std::string& de) {
    bool achou = false;
    std::string baixo = text::LowerAscii(texto);
    std::string d = text::LowerAscii(de);
    for (size_t p = baixo.find(d); p != std::string::npos; p = baixo.find(d, p + 1)) {
      texto.replace(p, de.size(), "retConsSitNFe");
      baixo.replace(p, de.size(), "retconssitnfe");
      achou = true;
    }
    return achou;
  };
  if (!trocar("retEnviNFe")) trocar("retConsReciNFe");
  TRetConsSitNFe& ret = *FNFeRetornoSincrono;
  ret.XmlRetorno = texto;
  ret.LerXml();
  versao = ret.versao;
  TpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  dhRecbto = ret.dhRecbto;
  Recibo = ret.nRec;
  cUF = ret.cUF;
  // The protocol's status and reason win over the batch's: batch 104 with protocol 539 gives cStat
  // 539. Without a protocol the batch's own remain, such as 103.
  cStat = ret.protNFe.cStat > 0 ? ret.protNFe.cStat : ret.cStat;
  xMotivo = !ret.protNFe.xMotivo.empty() ? ret.protNFe.xMotivo : ret.xMotivo;
  Msg = xMotivo;
  // Status 104 alone is not enough. Without a protocol status that CstatProcessado accepts,
  // nothing is copied to the document and the result is false.
  bool result = ret.cStat == 104 && IFiscNFe::CstatProcessado(ret.protNFe.cStat);
  if (!result) return false;
  Protocolo = ret.protNFe.nProt;
  NotaFiscal* nota = DocumentoDaChave(FNotasFiscais, ret.protNFe.chDFe);
  if (nota) {
    // Checked before procNFe is written, so a protocol for other content leaves the document as it
    // was.
    if (FPConfiguracoesNFe.Geral().ValidarDigest && !ret.protNFe.digVal.empty() &&
        ret.protNFe.digVal != nota->NFe().signature.DigestValue)
      throw EFiscNFeException("DigestValue do documento " + nota->NumID() + " não confere.");
    TProcDFe& p = nota->NFe().procNFe;
    p.cStat = ret.protNFe.cStat;
    p.tpAmb = ret.tpAmb;
    p.verAplic = ret.verAplic;
    p.chDFe = ret.protNFe.chDFe;
    p.dhRecbto = ret.protNFe.dhRecbto;
    p.nProt = ret.protNFe.nProt;
    p.digVal = ret.protNFe.digVal;
    p.xMotivo = ret.protNFe.xMotivo;
    p.cMsg = ret.protNFe.cMsg;
    p.xMsg = ret.protNFe.xMsg;
    p.XML_prot = ret.XMLprotNFe;
    AnexarProtocolo(FOwner, *nota, VersaoServico, ret.XMLprotNFe);
  }
  return true;
}

std::string TNFeRecepcao::GerarMsgLog() {
  auto comum = [&](int status, const std::string& descricao) {
    return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(TpAmb) + " \r\nVersão Aplicativo: " +
           verAplic + " \r\nStatus Código: " + std::to_string(status) + " \r\nStatus Descrição: " + descricao +
           " \r\nUF: " + CodigoUFToUF(cUF) + " \r\n";
  };
  // The synchronous answer logs its protocol's status and its own key.
  if (Sincrono) {
    const TRetConsSitNFe& r = *FNFeRetornoSincrono;
    return comum(r.protNFe.cStat, r.protNFe.xMotivo) + "dhRecbto: " + FormatarDataHora(dhRecbto) +
           " \r\nchNFe: " + r.chNfe + " \r\n";
  }
  return comum(cStat, xMotivo) + "Recibo: " + Recibo + " \r\nRecebimento: " + FormatarDataHora(dhRecbto) +
         " \r\nTempo Médio: " + std::to_string(TMed) + " \r\n";
}

// Besides giving the prefix, this switches the suffix of the answer file, so it must run before
// ArqResp is used. Synchronous batch 1 without a receipt gives 1-pro-lot; with a receipt, its
// digits and pro-rec are used. An asynchronous batch keeps the suffix set by Clear.
std::string TNFeRecepcao::GerarPrefixoArquivo() {
  if (!Sincrono) return Lote;
  if (!Recibo.empty()) {
    ArqResp = "pro-rec";
    return DigitosRecibo(Recibo);
  }
  ArqResp = "pro-lot";
  return Lote;
}

}  // namespace quinvo::nfe
