// Receipt query: the consReci request, the retConsReci answer, the polling
// service that attaches the protocols and the single query that does not.
#include <algorithm>
#include <cctype>
#include <thread>

#include "dfe/base/access_key.h"
#include "dfe/states/uf_codes.h"
#include "dfe/xml/fisc_xml_children.h"
#include "nfe/codes/conversions.h"
#include "nfe/services/request_values.h"
#include "nfe/services/web_services.h"
#include "platform/base/text.h"

namespace quinvo::nfe {

using namespace dfe;

namespace {

using dfe::filhos::DH;
using dfe::filhos::Filho;
using dfe::filhos::Int;
using dfe::filhos::Txt;
using dfe::filhos::Amb;

// Only the edges are trimmed; blanks inside the text stay, so a receipt broken in the middle still
// fails the format check in DefinirDadosMsg.
std::string Aparar(const std::string& s) { return text::Trim(s, " \t\r\n"); }

}  // namespace

// ---- one query ----

TNFeConsultaReciboBase::TNFeConsultaReciboBase(IFiscNFe& AOwner, TNotasFiscais& ANotas)
    : TReceiptQueryBase(AOwner), FNotasFiscais(ANotas) {}

// Shared reset of both query classes. A new NFeRetorno drops the previous answer with its protocol
// list, so a caller that still needs that list must read it before calling this.
void TNFeConsultaReciboBase::LimparConsulta() {
  Layout = TLayOut::LayNfeRetRecepcao;
  ArqEnv = "ped-rec";
  ArqResp = "pro-rec";
  ClearReceiptFields(FPConfiguracoesNFe.WebServices().Ambiente, FPConfiguracoesNFe.WebServices().UFCodigo());
  NFeRetorno = TRetConsReciDFe("NFe");
}

std::string TNFeConsultaReciboBase::ReciboAparado() const { return Aparar(Recibo); }

void TNFeConsultaReciboBase::InicializarServico() {
  // The first document decides the version for the whole query; the configured version serves only
  // when the list is empty.
  FVersaoDF = FNotasFiscais.Count() > 0 ? FNotasFiscais.Items(0).NFe().infNFe.Versao
                                        : VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF);
  TNFeWebService::InicializarServico();
  // Below 4.0 the request carries the saved SOAP header element. From 4.0 on it goes without one,
  // and FinalizarServico puts the saved one back in the polling service.
  if (FVersaoDF < 4.0) HeaderElement = FOldHeaderElement;
  else HeaderElement.clear();
}

// Chooses the authority's address. A loaded first document overrides the configured model, state
// and version, and its environment must equal the configured one or the call stops before the
// lookup. A model other than 65 counts as NF-e.
void TNFeConsultaReciboBase::DefinirURL() {
  TModeloDF modelo = FPConfiguracoesNFe.Geral().ModeloDF();
  int uf = FPConfiguracoesNFe.WebServices().UFCodigo();
  double ver = VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF);
  if (FNotasFiscais.Count() > 0) {
    TNFe& n = FNotasFiscais.Items(0).NFe();
    modelo = n.Ide.modelo == 65 ? TModeloDF::moNFCe : TModeloDF::moNFe;
    uf = n.Ide.cUF;
    ver = n.infNFe.Versao;
    if (n.Ide.tpAmb != FPConfiguracoesNFe.WebServices().Ambiente)
      throw EFiscNFeException(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
  }
  bool ok = false;
  Layout = IFiscNFe::EhAutorizacao(DblToVersaoDF(ok, ver), modelo, uf) ? TLayOut::LayNfeRetAutorizacao
                                                                      : TLayOut::LayNfeRetRecepcao;
  auto forma = FPConfiguracoesNFe.Geral().FormaEmissao;
  // The two SVC contingency modes have sections of their own; otherwise the state's letters name
  // the section, so cUF 35 looks up SP.
  std::string sec = forma == teSVCAN ? "SVC-AN" : forma == teSVCRS ? "SVC-RS" : CodigoUFToUF(uf);
  // Emptied before the lookup because DefinirServicoEAction tests Servico and SoapAction for
  // emptiness; values left from an earlier call would be taken for configured ones.
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  FOwner.DFe().LerServicoDeParams(ModeloDFToPrefixo(modelo), sec, FPConfiguracoesNFe.WebServices().Ambiente,
                            LayOutToServico(Layout), ver, URL, Servico, SoapAction);
  VersaoServico = Versao2(ver);
}

// The older layouts and versions overwrite both names with fixed ones. From 4.0 on only a blank is
// filled, so names found by the lookup in DefinirURL win. The action's default is built on Servico
// and must come after it.
void TNFeConsultaReciboBase::DefinirServicoEAction() {
  std::string w = GetUrlWsdl();
  if (Layout == TLayOut::LayNfeRetRecepcao) {
    Servico = w + "NfeRetRecepcao2";
    SoapAction = Servico;
  } else if (FVersaoDF < 4.0) {
    Servico = w + "NfeRetAutorizacao";
    SoapAction = Servico;
  } else {
    if (Servico.empty()) Servico = w + "NFeRetAutorizacao4";
    if (SoapAction.empty()) SoapAction = Servico + "/nfeRetAutorizacaoLote";
  }
}

void TNFeConsultaReciboBase::DefinirDadosMsg() {
  const std::string nRec = ReciboAparado();
  // The check raises on a bad receipt before any message is written. It sees the trimmed text, so
  // fifteen digits followed by a line break pass.
  CheckRequestValue(TRequestValue::Recibo, nRec);
  WriteReceiptRequest(kNFeNameSpace, "NFe", TpAmb, nRec);
}

void TNFeConsultaReciboBase::LerResposta() {
  RetWS = ExtrairResposta({"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult", "nfeResultMsg",
                           "nfeRetRecepcao2Result"});
  VerificarSemResposta();
  // A fresh object for each answer: in a polling run, protocols or reasons of one answer must not
  // show up in the next. CopyReceiptAnswer then brings the result into the service's own fields,
  // such as the cStat that TratarResposta tests.
  NFeRetorno = TRetConsReciDFe("NFe");
  NFeRetorno.XmlRetorno = RetWS;
  NFeRetorno.LerXML();
  CopyReceiptAnswer(NFeRetorno);
}

// ---- polling ----

void TNFeRetRecepcao::Clear() {
  TNFeWebService::Clear();
  Status = TStatusFiscNFe::stNFeRetRecepcao;
  // The documents matched by the previous answer lose its protocol data.
  for (const auto& p : NFeRetorno.ProtDFe) {
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
      NotaFiscal& n = FNotasFiscais.Items(i);
      if (n.NumID() != RemoverPrefixoChave(p.chDFe)) continue;
      TProcDFe& pr = n.NFe().procNFe;
      pr.LimparProtocolo();
      pr.cMsg = 0;
      pr.xMsg.clear();
    }
  }
  // Must come last: it replaces NFeRetorno, whose protocol list the loop above walks.
  LimparConsulta();
}

bool TNFeRetRecepcao::Executar() {
  FOwner.SetStatus(TStatusFiscNFe::stNFeRetRecepcao);
  // The destructor sets the status back to idle on return and on exceptions alike, so a failed
  // poll does not leave the component marked as busy.
  struct Ocioso {
    IFiscNFe& o;
    ~Ocioso() { o.SetStatus(TStatusFiscNFe::stIdle); }
  } ocioso{FOwner};
  PollWhileInProcess(false);
  // Only a processed batch (104) has protocols to hand out. If the polling ends with another
  // status, such as 105, the documents stay untouched and the result is false.
  if (NFeRetorno.cStat == 104) return TratarRespostaFinal();
  return false;
}

// True here means that the batch is still in process (105), not that the query succeeded; the
// class for single queries returns true for 104 instead.
bool TNFeRetRecepcao::TratarResposta() {
  LerResposta();
  return cStat == 105;
}

void TNFeRetRecepcao::FinalizarServico() {
  FOwner.DFe().SSL().SSLType = FOldSSLType;
  if (!FOldHeaderElement.empty()) HeaderElement = FOldHeaderElement;
}

// Hands each protocol to its document, then judges the whole list. One confirmed document is
// enough for true: with protocols 100 and 539 the result is true, while Msg lists the second as
// not confirmed.
bool TNFeRetRecepcao::TratarRespostaFinal() {
  auto& prots = NFeRetorno.ProtDFe;
  if (!prots.empty()) {
    xMotivo = prots[0].xMotivo;
    Msg = xMotivo;
  }
  for (const auto& p : prots) {
    NotaFiscal* nota = DocumentoDaChave(FNotasFiscais, p.chDFe);
    if (!nota) continue;
    // An answer for other content than the signed document must not be attached. The comparison
    // runs before this document's fields are written, and is skipped when the answer brings no
    // digest.
    if (FPConfiguracoesNFe.Geral().ValidarDigest && !p.digVal.empty() &&
        p.digVal != nota->NFe().signature.DigestValue)
      throw EFiscNFeException("DigestValue do documento " + nota->NumID() + " não confere.");
    TProcDFe& pr = nota->NFe().procNFe;
    pr.tpAmb = p.tpAmb;
    pr.verAplic = p.verAplic;
    pr.chDFe = p.chDFe;
    pr.dhRecbto = p.dhRecbto;
    pr.dhRecbtoFuso.clear();  // the answer's moment, with the time-zone setting's offset
    pr.nProt = p.nProt;
    pr.digVal = p.digVal;
    pr.cStat = p.cStat;
    pr.xMotivo = p.xMotivo;
    pr.cMsg = p.cMsg;
    pr.xMsg = p.xMsg;
    pr.XML_prot = p.XMLprotDFe;
    // Other statuses leave the document's XML as it was; their code and reason are already in
    // procNFe for the list below.
    if (IFiscNFe::CstatConfirmada(p.cStat)) AnexarProtocolo(FOwner, *nota, VersaoServico, p.XMLprotDFe);
  }
  bool algum = false, falta = false;
  std::string lista;
  // Walks the documents, not the protocols, so one that the answer does not mention is listed too.
  for (int i = 0; i < FNotasFiscais.Count(); ++i) {
    NotaFiscal& n = FNotasFiscais.Items(i);
    if (n.Confirmada()) {
      algum = true;
    } else {
      falta = true;
      lista += std::to_string(n.NFe().Ide.nNF) + "->" + std::to_string(n.cStat()) + "-" + n.Msg() + "\n";
    }
  }
  if (falta) Msg = "Nota(s) não confirmadas:\n" + lista;
  if (!prots.empty()) {
    ChaveNFe = prots[0].chDFe;
    Protocolo = prots[0].nProt;
    // From here cStat holds the first protocol's status, for instance 100, while NFeRetorno.cStat
    // keeps the batch's 104.
    cStat = prots[0].cStat;
  }
  return algum;
}

std::string TNFeRetRecepcao::GerarMsgLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(TpAmb) + " \r\nVersão Aplicativo: " +
         verAplic + " \r\nRecibo: " + ReciboAparado() + " \r\nStatus Código: " + std::to_string(cStat) +
         " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + CodigoUFToUF(cUF) + " \r\ncMsg: " +
         std::to_string(cMsg) + " \r\nxMsg: " + xMsg + " \r\n";
}

// The receipt names the files; only its digits, so an answer cannot steer the path.
std::string TNFeRetRecepcao::GerarPrefixoArquivo() { return DigitosRecibo(Recibo); }

// ---- single query ----

void TNFeRecibo::Clear() {
  TNFeWebService::Clear();
  Status = TStatusFiscNFe::stNFeRecibo;
  LimparConsulta();
}

bool TNFeRecibo::TratarResposta() {
  LerResposta();
  // True only for a processed batch; one still in process gives false, and nothing here asks
  // again.
  return cStat == 104;
}

std::string TNFeRecibo::GerarMsgLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(TpAmb) + " \r\nVersão Aplicativo: " +
         verAplic + " \r\nRecibo: " + ReciboAparado() + " \r\nStatus Código: " + std::to_string(cStat) +
         " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + CodigoUFToUF(cUF) + " \r\n";
}

}  // namespace quinvo::nfe
