/*
 * Asks the tax authority for the situation of one document, identified by its access key, and
 * carries the answer into the loaded document and its files. SetNFeChave checks the key, the
 * Definir methods choose the service and build the request from it, and TratarResposta reads the
 * reply. The reply can hold an authorisation protocol, a cancellation and a list of events.
 * TratarResposta first fills the query's own fields from these, then updates the loaded document
 * with the same key, and passes the raw event text to SalvarEventos for filing.
 */
#include <filesystem>
#include <memory>

#include "dfe/base/access_key.h"
#include "dfe/states/date_time.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/date_time_text.h"
#include "nfe/codes/conversions.h"
#include "nfe/services/request_values.h"
#include "nfe/services/web_services.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"

namespace fs = std::filesystem;

namespace quinvo::nfe {

using namespace dfe;

TNFeConsulta::TNFeConsulta(IFiscNFe& AOwner, TNotasFiscais& ANotas)
    : TSituationQueryBase(AOwner), FNotasFiscais(ANotas) {}

// Accepts the key with or without its prefix and stores it without. An invalid key raises before
// the assignment, so the previous key stays in place.
void TNFeConsulta::SetNFeChave(const std::string& v) {
  if (v == FNFeChave) return;
  std::string k = RemoverPrefixoChave(v);
  if (!ValidarChaveAcesso(k)) throw EFiscNFeException("Chave \"" + v + "\" inválida.");
  FNFeChave = k;
}

void TNFeConsulta::Clear() {
  TNFeWebService::Clear();
  Status = TStatusFiscNFe::stNFeConsulta;
  Layout = TLayOut::LayNfeConsulta;
  ArqEnv = "ped-sit";
  ArqResp = "sit";
  ClearSituationFields(FPConfiguracoesNFe.WebServices().Ambiente, FPConfiguracoesNFe.WebServices().UFCodigo());
  RetNFeDFe.clear();
  // Made anew: an assignment would keep the construction texts of the old one.
  std::destroy_at(&protNFe);
  // Builds protNFe again in the same storage. The two calls belong together: between them no live
  // object exists there, so nothing may read protNFe.
  std::construct_at(&protNFe, VersaoServico, "xmlns=\"" + std::string(kNFeNameSpace) + "\"", "nfeProc", "NFe");
  retCancNFe = TRetCancNFe();
  procEventoNFe.Clear();
}

void TNFeConsulta::DefinirURL() {
  TModeloDF modelo = ModeloDFDaChave(FNFeChave);
  cUF = ExtrairUFChaveAcesso(FNFeChave);
  double ver = VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF);
  // The first loaded document decides the environment; the configured one applies when none is
  // loaded.
  TpAmb = FNotasFiscais.Count() > 0 ? FNotasFiscais.Items(0).NFe().Ide.tpAmb : FPConfiguracoesNFe.WebServices().Ambiente;
  auto forma = FPConfiguracoesNFe.Geral().FormaEmissao;
  // The service belongs to the state in the key, not to the configured state, unless the emission
  // form names one of the two contingency authorities.
  std::string sec = forma == teSVCAN ? "SVC-AN" : forma == teSVCRS ? "SVC-RS" : CodigoUFToUF(cUF);
  // Values of an earlier query must not survive, because DefinirServicoEAction fills Servico and
  // SoapAction only when it finds them empty.
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  FOwner.DFe().LerServicoDeParams(ModeloDFToPrefixo(modelo), sec, TpAmb, LayOutToServico(Layout), ver, URL, Servico,
                            SoapAction);
  VersaoServico = Versao2(ver);
}

void TNFeConsulta::DefinirServicoEAction() {
  std::string w = GetUrlWsdl();
  // From layout 4.00 on, what the services table supplied is kept and gaps are filled with the
  // standard names. Older layouts overwrite both values, and there the action equals the service.
  if (FPConfiguracoesNFe.Geral().VersaoDF >= TVersaoDF::ve400) {
    if (Servico.empty()) Servico = w + "NFeConsultaProtocolo4";
    if (SoapAction.empty()) SoapAction = Servico + "/nfeConsultaNF";
  } else {
    Servico = w + (ServicoAntigoBA(FPConfiguracoesNFe.Geral().ModeloDF()) ? "NfeConsulta" : "NfeConsulta2");
    SoapAction = Servico;
  }
}

std::string TNFeConsulta::GerarUFSoap() { return "<cUF>" + std::to_string(ExtrairUFChaveAcesso(FNFeChave)) + "</cUF>"; }
std::string TNFeConsulta::GerarPrefixoArquivo() { return FNFeChave; }

void TNFeConsulta::DefinirDadosMsg() {
  // The key is checked before any text is built. The message also uses TpAmb and VersaoServico,
  // which DefinirURL sets, so that method has to run first.
  CheckRequestValue(TRequestValue::Chave, FNFeChave);
  DadosMsg = "<consSitNFe xmlns=\"" + std::string(kNFeNameSpace) + "\" versao=\"" + VersaoServico + "\"><tpAmb>" +
             TipoAmbienteToStr(TpAmb) + "</tpAmb><xServ>CONSULTAR</xServ><chNFe>" + FNFeChave +
             "</chNFe></consSitNFe>";
}

bool TNFeConsulta::TratarResposta() {
  RetWS = ExtrairResposta({"NfeConsultaNF2Result", "NfeConsultaNFResult", "nfeResultMsg"});
  VerificarSemResposta();
  TRetConsSitNFe ret(VersaoServico);
  ret.XmlRetorno = RetWS;
  ret.LerXml();
  CopySituationAnswer(ret);
  bool cancelamento = false;
  // A status above 0 means the answer contains a cancellation part. Its protocol and moment are
  // taken, and the flag keeps the authorisation from replacing them further down.
  if (ret.retCancNFe.cStat > 0) {
    retCancNFe = ret.retCancNFe;
    Protocolo = ret.retCancNFe.nProt;
    DhRecbto = ret.retCancNFe.dhRecbto;
    cancelamento = true;
  }
  protNFe = ret.protNFe;
  // Cancellation events are applied in the order of the answer, so the last one sets Protocolo,
  // DhRecbto and Msg, also over the cancellation part read above. Other event types leave these
  // fields alone.
  for (int i = 0; i < ret.procEventoNFe.Count(); ++i) {
    auto& ev = ret.procEventoNFe.Items(i).RetEventoNFe;
    for (int j = 0; j < ev.retEvento.Count(); ++j) {
      auto& r = ev.retEvento.Items(j).RetInfEvento;
      if (r.tpEvento == teCancelamento || r.tpEvento == teCancSubst) {
        Protocolo = r.nProt;
        DhRecbto = r.dhRegEvento;
        Msg = r.xMotivo;
        cancelamento = true;
      }
    }
  }
  // The events are moved out, so ret.procEventoNFe must not be read after this line.
  procEventoNFe = std::move(ret.procEventoNFe);
  if (!cancelamento && !protNFe.nProt.empty()) {
    Protocolo = protNFe.nProt;
    DhRecbto = protNFe.dhRecbto;
    Msg = protNFe.xMotivo;
  }
  // Any other status ends here with false: the fields above describe the answer, but no document
  // or file is touched.
  bool result = IFiscNFe::CstatProcessado(cStat) || IFiscNFe::CstatCancelada(cStat);
  if (!result) return false;

  std::string bloco, versaoEventos;
  // Events are filed from the raw reply text, so their signed content is not written out anew. The
  // block runs from the first event to the closing root tag, or to the end if that tag is absent.
  size_t b = RetWS.find("<procEventoNFe");
  if (b != std::string::npos) {
    size_t e = RetWS.find("</retConsSitNFe", b);
    bloco = RetWS.substr(b, e == std::string::npos ? std::string::npos : e - b);
    // The 8 skips versao=" up to the value. The version found first in the block is used for each
    // event saved from it.
    size_t v = bloco.find("versao=\"");
    if (v != std::string::npos) versaoEventos = bloco.substr(v + 8, bloco.find('"', v + 8) - v - 8);
  }
  auto& arq = FPConfiguracoesNFe.Arquivos();
  NotaFiscal* nota = nullptr;
  for (int i = 0; i < FNotasFiscais.Count() && !nota; ++i)
    if (FNotasFiscais.Items(i).NumID() == FNFeChave) nota = &FNotasFiscais.Items(i);
  if (nota) {
    bool cancelada = IFiscNFe::CstatCancelada(cStat);
    // An update needs the protocol's XML, and for a cancelled document also the
    // AtualizarXMLCancelado setting. The next line still allows it when the protocol itself has a
    // processed status, so a cancelled document can then receive its authorisation protocol.
    bool atualizar = !ret.XMLprotNFe.empty() && !(cancelada && !FPConfiguracoesNFe.Geral().AtualizarXMLCancelado);
    if (!atualizar && IFiscNFe::CstatProcessado(protNFe.cStat)) atualizar = true;
    std::string digDoc = nota->NFe().signature.DigestValue;
    // The digests are compared only when both are known. A mismatch raises before the loaded
    // document or its files are changed.
    if (FPConfiguracoesNFe.Geral().ValidarDigest && !protNFe.digVal.empty() && !digDoc.empty()) {
      std::string a = protNFe.digVal, d = digDoc;
      a = text::UpperAscii(a);
      d = text::UpperAscii(d);
      if (a != d) throw EFiscNFeException("DigestValue do documento " + FNFeChave + " não confere.");
    }
    TProcDFe& p = nota->NFe().procNFe;
    // The answer's status is recorded even when nothing else is updated; the authorisation branch
    // below replaces it with the protocol's own status.
    p.cStat = cStat;
    if (atualizar) {
      // Here the document records the cancellation: status and reason come from the answer, number
      // and moment from the cancellation found above, and the XML is generated again.
      if (cancelada && FPConfiguracoesNFe.Geral().AtualizarXMLCancelado) {
        p.tpAmb = TpAmb;
        p.verAplic = verAplic;
        p.chDFe = FNFeChave;
        p.dhRecbto = DhRecbto;
        p.dhRecbtoFuso.clear();  // the answer's moment, with the time-zone setting's offset
        p.nProt = Protocolo;
        p.digVal = protNFe.digVal;
        p.xMotivo = XMotivo;
        nota->GerarXML();
      } else {
        p.tpAmb = protNFe.tpAmb;
        p.verAplic = protNFe.verAplic;
        p.chDFe = protNFe.chDFe;
        p.dhRecbto = protNFe.dhRecbto;
        p.dhRecbtoFuso.clear();  // the answer's moment, with the time-zone setting's offset
        p.nProt = protNFe.nProt;
        p.digVal = protNFe.digVal;
        p.cStat = protNFe.cStat;
        p.xMotivo = protNFe.xMotivo;
        p.cMsg = protNFe.cMsg;
        p.xMsg = protNFe.xMsg;
        std::string prot = ret.XMLprotNFe;
        for (auto& c : prot)
          if (c == '\'') c = '"';
        TProcDFe w(VersaoServico, "xmlns=\"" + std::string(kNFeNameSpace) + "\"", "nfeProc", "NFe");
        // The declaration is removed because the document becomes a child of nfeProc, where a
        // declaration is not allowed.
        w.XML_DFe = SemDeclaracaoXml(nota->XMLOriginal());
        w.XML_prot = prot;
        nota->SetXMLOriginal(w.GerarXML());
      }
    }
    if (!bloco.empty()) {
      // Read after the update above, so the combined text contains the new protocol. A document
      // that has no nfeProc wrapper leaves the content of procNFe empty.
      std::string orig = nota->XMLOriginal();
      size_t a = orig.find("<nfeProc"), c = orig.rfind("</nfeProc>");
      std::string conteudo;
      if (a != std::string::npos && c != std::string::npos) {
        size_t gt = orig.find('>', a);
        conteudo = orig.substr(gt + 1, c - gt - 1);
      }
      RetNFeDFe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"" + versao + "\">" + conteudo +
                  "</procNFe>" + bloco + "</NFeDFe>";
    }
    if (arq.Salvar && atualizar) {
      // The folder follows the issue date when so configured; otherwise an empty date is passed to
      // GetPathNFe.
      TDateTime d = arq.EmissaoPathNFe ? nota->NFe().Ide.dEmi : TDateTime{};
      std::string pasta = arq.GetPathNFe(d, nota->NFe().Emit.CNPJCPF, nota->NFe().Emit.IE, nota->NFe().Ide.modelo);
      if (!RetNFeDFe.empty()) GravarArquivoAtomico((fs::path(pasta) / (FNFeChave + "-NFeDFe.xml")).string(), RetNFeDFe);
      std::error_code ec;
      // The file the document came from is rewritten only if it still exists. The error code
      // overload reports a path that cannot be examined as false instead of throwing.
      if (!nota->NomeArq.empty() && fs::is_regular_file(paths::Resolve(nota->NomeArq), ec))
        GravarArquivoAtomico(nota->NomeArq, nota->XMLOriginal());
      std::string calc = nota->CalcularNomeArquivoCompleto();
      // When the configured name differs from the file just handled, or the document has no file
      // name, it is also saved under the configured name.
      if (nota->NomeArq.empty() || fs::path(calc) != paths::Resolve(nota->NomeArq)) nota->GravarXML();
      if (ExtrairEventos && !bloco.empty()) SalvarEventos(bloco, versaoEventos);
    }
  } else if (FNotasFiscais.Count() == 0 && ExtrairEventos && arq.SalvarEvento && !bloco.empty()) {
    // Loaded documents that do not hold the key leave the answer's events unfiled.
    SalvarEventos(bloco, versaoEventos);
  }
  return true;
}

// Takes the block by value because the loop cuts each finished event off its front. An event
// without its closing tag ends the loop, and the events before it are already filed.
void TNFeConsulta::SalvarEventos(std::string bloco, const std::string& versaoEventos) {
  auto& arq = FPConfiguracoesNFe.Arquivos();
  while (!bloco.empty()) {
    size_t a = bloco.find("<procEventoNFe");
    size_t b = bloco.find("</procEventoNFe>", a == std::string::npos ? 0 : a);
    if (a == std::string::npos || b == std::string::npos) break;
    // 16 is the length of the closing procEventoNFe tag, so the piece includes it.
    std::string peca = bloco.substr(a, b + 16 - a);
    bloco = bloco.substr(b + 16);
    size_t gt = peca.find('>');
    // Keeps what lies between the opening and closing tags. The opening tag is then written anew
    // with the version and the namespace, which the piece may lack when the reply declares it
    // further out.
    std::string conteudo = peca.substr(gt + 1, peca.size() - 16 - gt - 1);
    std::string xml = "<procEventoNFe versao=\"" + versaoEventos + "\" xmlns=\"" + kNFeNameSpace + "\">" + conteudo +
                      "</procEventoNFe>";
    std::string id;
    size_t p = xml.find("Id=");
    // The 6 skips Id="ID, and the 52 characters after it are the event type (6), the access key
    // (44) and the sequence number (2). The length test keeps a short text from giving a partial
    // id.
    if (p != std::string::npos && p + 6 + 52 <= xml.size()) id = xml.substr(p + 6, 52);
    // Without an Id the file is named after the program's clock.
    if (id.empty() || !NomeArquivoSeguro(id)) id = dfe::texto::FormatarDataHora(NowLocal(), "yyyymmddhhnnss");
    // The event is parsed for its type, author and date, which choose the folder; the file itself
    // receives the text built above.
    TRetEventoNFe r;
    r.XmlRetorno = peca;
    r.LerXml();
    std::string autor = r.InfEvento.CNPJ;
    // The setting is tested here because the call for a loaded document checks ExtrairEventos but
    // not SalvarEvento.
    if (arq.SalvarEvento)
      GravarArquivoAtomico((fs::path(arq.GetPathEvento(r.InfEvento.tpEvento, autor, "", r.InfEvento.dhEvento)) /
                            (id + "-procEventoNFe.xml"))
                               .string(),
                           xml);
  }
}

// Reports the fields as TratarResposta left them, so after a cancellation the receipt and protocol
// shown are those of the cancellation, while the digest is still the authorisation's.
std::string TNFeConsulta::GerarMsgLog() {
  return "Versão Layout: " + versao + " \r\nIdentificador: " + FNFeChave + " \r\nAmbiente: " +
         TipoAmbienteToStr(TpAmb) + " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " +
         std::to_string(cStat) + " \r\nStatus Descrição: " + XMotivo + " \r\nUF: " + CodigoUFToUF(cUF) +
         " \r\nChave Acesso: " + FNFeChave + " \r\nRecebimento: " + FormatarDataHora(DhRecbto) + " \r\nProtocolo: " +
         Protocolo + " \r\nDigest Value: " + protNFe.digVal + " \r\n";
}

}  // namespace quinvo::nfe
