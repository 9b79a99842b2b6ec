/*
 * Carries out the SOAP calls of the MDF-e web services and puts what they answer back into the
 * component's manifests and events. A service class mostly fills in the same steps: reset its
 * fields, find the endpoint, name the SOAP action, build the request text and read the answer,
 * returning whether its status code counts as success. The endpoint step also sets the service
 * version, which several request builders read, so it has to come before them. Answers are matched
 * to loaded manifests by access key, and a match can change the manifest's protocol fields, its
 * XML and its file. The service set at the end chains reception and receipt query into one sending
 * operation.
 */
#include "mdfe/component/web_services.h"

#include <algorithm>
#include <cctype>

#include "dfe/base/access_key.h"
#include "dfe/messages/dfe_messages.h"
#include "dfe/soap/family_web_service_impl.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "mdfe/component/fisc_mdfe.h"
#include "nfe/model/proc_dfe.h"
#include "nfe/services/web_services.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"

namespace quinvo::mdfe {

using namespace quinvo::dfe;
namespace tx = quinvo::dfe::texto;

namespace {

// Service versions travel as text with two decimals, so 3 becomes "3.00".
std::string Versao2(double v) { return number::FixedBinary(v, 2); }

std::string SemDeclaracao(const std::string& x) { return nfe::SemDeclaracaoXml(x); }

// Linear search by bare access key: the prefix is taken off the argument but not off NumID.
// Returns a pointer into the list, owned by the list, or nullptr when no manifest has the key.
// With duplicate keys the first one wins.
TManifesto* ManifestoDaChave(TManifestos& lista, const std::string& chave) {
  const std::string k = RemoverPrefixoChave(chave);
  for (int i = 0; i < lista.Count(); ++i)
    if (lista[i].NumID() == k) return &lista[i];
  return nullptr;
}

// Both callers ask this after storing the protocol and the new XML, because under
// SalvarApenasMDFeProcessados the answer depends on the manifest already counting as processed.
bool DeveGravar(TFiscMDFe& owner, const TManifesto& m) {
  const auto& a = owner.Configuracoes().Arquivos();
  return a.Salvar && (!a.SalvarApenasMDFeProcessados || m.Processado());
}

// The processed XML over the file the manifest came from, and under its
// default name when that is another one.
void GravarProcessado(TFiscMDFe& owner, TManifesto& m) {
  // Three outcomes: with no NomeArq, or one whose file is gone, GravarXML writes the default file;
  // with an existing file under the default name, that file alone is overwritten; with an existing
  // file under another name, both are written.
  bool regravado = false;
  if (!m.NomeArq.empty() && std::filesystem::exists(m.NomeArq)) {
    owner.Gravar(m.NomeArq, m.XMLOriginal());
    regravado = true;
  }
  if (!regravado || m.CalcularNomeArquivoCompleto() != m.NomeArq) m.GravarXML();
}

// The content of the first element `nome` of a text (empty when missing).
std::string ConteudoElemento(const std::string& x, const std::string& nome) {
  // The opening tag is matched by its beginning so that it may carry attributes: for "Signature",
  // the text <Signature xmlns="x">abc</Signature> gives abc. For the same reason nome must not be
  // the start of a longer element name that occurs earlier in the text.
  const size_t b = x.find("<" + nome);
  if (b == std::string::npos) return {};
  const size_t i = x.find('>', b);
  const size_t e = x.find("</" + nome + ">", b);
  // An end found before the start tag closes would make the length below wrap around, so it counts
  // as missing too.
  if (i == std::string::npos || e == std::string::npos || e < i) return {};
  return x.substr(i + 1, e - i - 1);
}

// Puts an authorisation protocol into its manifest: the protocol fields, the
// mdfeProc text and, as the settings ask, its file.
void AnexarProtocolo(TFiscMDFe& owner, TManifesto& m, const nfe::TProcDFe& prot, dfe::TFiscTipoAmbiente tpAmb,
                     const std::string& verAplic, const std::string& versao, const std::string& protXml) {
  auto& c = owner.Configuracoes();
  // Checked before anything is assigned, so a protocol belonging to other content throws and
  // leaves the manifest as it was. A protocol without a digest passes unchecked.
  if (c.Geral().ValidarDigest && !prot.digVal.empty() && prot.digVal != m.MDFe().signature.DigestValue)
    throw EFiscMDFeException("DigestValue do documento " + m.NumID() + " não confere.");
  auto& p = m.MDFe().procMDFe;
  p.cStat = prot.cStat;
  p.nProt = prot.nProt;
  p.digVal = prot.digVal;
  p.xMotivo = prot.xMotivo;
  p.chDFe = prot.chDFe;
  p.dhRecbto = prot.dhRecbto;
  p.tpAmb = tpAmb;
  p.verAplic = verAplic;
  nfe::TProcDFe proc(versao, std::string("xmlns=\"") + kNamespaceMDFe + "\"", "mdfeProc", "MDFe");
  // XML allows a declaration at the very start of a document and nowhere else, so the signed text
  // loses its own before it is nested in mdfeProc.
  proc.XML_DFe = SemDeclaracao(m.XMLAssinado());
  proc.XML_prot = protXml;
  // Has to precede the saving step, since GravarProcessado writes XMLOriginal to disk.
  m.SetXMLOriginal(proc.GerarXML());
  if (DeveGravar(owner, m)) GravarProcessado(owner, m);
}

}  // namespace

// ---- base ----

TMDFeWebService::TMDFeWebService(TFiscMDFe& AOwner) : TMDFeFamilyWebService(AOwner, "mdfeCabecMsg", "mdfeDadosMsg") {}

// The action is appended to the service address as it stands, so acao must bring its own leading
// slash: "MDFeConsulta" and "/mdfeConsultaMDF" end in "/wsdl/MDFeConsulta/mdfeConsultaMDF".
void TMDFeWebService::DefinirNomes(const std::string& servico, const std::string& acao) {
  Servico = FOwner.GetNameSpaceURI() + "/wsdl/" + servico;
  SoapAction = Servico + acao;
}

// Takes the result element out of the raw SOAP answer held in RetornoWS. A service whose result
// element can have more than one name passes them all, as reception does.
std::string TMDFeWebService::Resposta(const std::vector<std::string>& nomes) const {
  return nfe::ExtrairElementoSoap(RetornoWS, nomes);
}

// ---- status ----

void TMDFeStatusServico::Clear() {
  Preparar(stMDFeStatusServico, LayMDFeStatusServico, "ped-sta", "sta");
  ClearStatusFields(tpAmb, 0);
}

void TMDFeStatusServico::DefinirServicoEAction() { DefinirNomes("MDFeStatusServico", "/mdfeStatusServicoMDF"); }

void TMDFeStatusServico::DefinirDadosMsg() { WriteStatusRequest(false, "MDFe", kNamespaceMDFe); }

bool TMDFeStatusServico::TratarResposta() {
  RetWS = Resposta({"mdfeStatusServicoMDFResult"});
  ReadStatusAnswer("MDFe");
  // An answer that was read correctly but has another code still makes the call return false; the
  // code and message stay in the fields for the caller.
  return cStat == 107;
}

// ---- reception ----

TMDFeRecepcao::TMDFeRecepcao(TFiscMDFe& AOwner, TManifestos& AManifestos)
    : TMDFeWebService(AOwner), FManifestos(AManifestos) {}

void TMDFeRecepcao::Clear() {
  Preparar(stMDFeRecepcao, LayMDFeRecepcaoSinc, "env-lot", "pro-lot");
  Recibo.clear();
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  Protocolo.clear();
  cStat = cUF = 0;
  dhRecbto = {};
  // Replaced by an empty reader instead of being reset to null, because GerarMsgLog dereferences
  // FRetorno without a check.
  FRetorno = std::make_unique<TRetConsSitMDFe>();
}

namespace {

// The layout of the loaded manifests: the version of the first, else the settings'.
TVersaoMDFe VersaoDosManifestos(TFiscMDFe& owner, TManifestos& lista) {
  // Layout 3 maps to ve300 and any other version number to ve100. The settings decide only when
  // the list is empty.
  return lista.Count() > 0 ? (lista[0].MDFe().infMDFe.versao == 3 ? ve300 : ve100)
                           : owner.Configuracoes().Geral().VersaoDF;
}

// The endpoint of a service that carries the loaded manifests: the state of
// the first one, in the configured environment, which the manifest must share.
void URLDosManifestos(TFiscMDFe& owner, TManifestos& lista, TLayOutMDFe layout, TVersaoMDFe versaoDF, int& cUF,
                      dfe::TFiscTipoAmbiente& tpAmb, std::string& url, std::string& versaoServico) {
  auto& ws = owner.Configuracoes().WebServices();
  cUF = lista.Count() > 0 ? lista[0].MDFe().Ide.cUF : ws.UFCodigo();
  // Stops the call before an endpoint is looked up, so a manifest made for one environment is not
  // sent to the other. An empty list skips the check.
  if (lista.Count() > 0 && lista[0].MDFe().Ide.tpAmb != ws.Ambiente)
    throw EFiscMDFeException(
        "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
  tpAmb = ws.Ambiente;
  double v = VersaoMDFeToDbl(versaoDF);
  // Emptied first so that a failed lookup cannot leave the address of an earlier call in place.
  url.clear();
  owner.LerServicoDeParams(owner.GetNomeModeloDFe(), CodigoUFToUF(cUF), tpAmb, LayOutMDFeToServico(layout), v, url);
  // Formatted after the lookup, not before, so that it reflects the value v holds once
  // LerServicoDeParams has run.
  versaoServico = Versao2(v);
}

}  // namespace

// Sets up what the later steps rely on: VersaoDF must be chosen from the manifests before
// DefinirURL uses it to find the endpoint. Sincrono is forced to true here, whatever
// TWebServices::Envia stored in it before the call.
void TMDFeRecepcao::InicializarServico() {
  Sincrono = true;
  VersaoDF = VersaoDosManifestos(FOwner, FManifestos);
  TMDFeWebService::InicializarServico();
}

void TMDFeRecepcao::DefinirURL() {
  URLDosManifestos(FOwner, FManifestos, Layout, VersaoDF, cUF, TpAmb, URL, VersaoServico);
}

void TMDFeRecepcao::DefinirServicoEAction() { DefinirNomes("MDFeRecepcaoSinc", "/mdfeRecepcao"); }

void TMDFeRecepcao::DefinirDadosMsg() {
  if (FManifestos.Count() > 1) {
    // Handled by the log, the request goes on without the manifests.
    GerarException("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: " +
                   std::to_string(FManifestos.Count()));
  }
  // Stays empty unless exactly one manifest is loaded and its signed text holds a complete MDFe
  // element, so text from an earlier call cannot be sent again.
  MsgUnZip.clear();
  if (FManifestos.Count() == 1) {
    const std::string& x = FManifestos[0].XMLAssinado();
    const size_t b = x.find("<MDFe");
    const size_t e = x.find("</MDFe>", b == std::string::npos ? 0 : b);
    // The 7 is the length of "</MDFe>", which keeps the closing tag. With b = 38 and e = 1000 the
    // cut is 969 characters long, and a declaration or wrapper around the element is left behind.
    if (b != std::string::npos && e != std::string::npos) MsgUnZip = x.substr(b, e + 7 - b);
  }
  // The service takes the manifest compressed and then encoded as text; MsgUnZip keeps the
  // readable form.
  DadosMsg = crypto::Base64Encode(codec::GzipCompress(MsgUnZip));
  // The limit applies to the encoded text, which Base64 makes a third longer than the compressed
  // bytes. 1,572,864 compressed bytes become 2,097,152 characters, which is exactly the limit and
  // still passes.
  if (DadosMsg.size() > 2048u * 1024u) {
    GerarException("Tamanho do XML de Dados superior a 2048 Kbytes. Tamanho atual: " +
                   std::to_string(DadosMsg.size() / 1024) + " Kbytes");
  }
  // Envia looks at Recibo after sending, so a receipt from an earlier call must not still be
  // there.
  Recibo.clear();
}

bool TMDFeRecepcao::TratarResposta() {
  RetWS = Resposta({"mdfeRecepcaoLoteResult", "mdfeRecepcaoResult"});
  // The answer reader carries the version of this service.
  FRetorno = std::make_unique<TRetConsSitMDFe>(VersaoServico);
  // The answer's root element is renamed so that the situation query's reader can parse it. If the
  // text has no retMDFe, nothing is parsed and the fields below come from the fresh, empty reader.
  std::string texto = RetWS;
  if (texto.find("retMDFe") != std::string::npos) {
    std::string baixo = text::LowerAscii(texto);
    // The lower-case copy finds the name in any casing, and both strings get the same replacement
    // so that their positions stay aligned. A match of 7 characters becomes 14, so the search
    // resumes 14 further on, just past the new name. Opening and closing tags are both changed
    // this way.
    for (size_t p = baixo.find("retmdfe"); p != std::string::npos; p = baixo.find("retmdfe", p + 14)) {
      texto.replace(p, 7, "retConsSitMDFe");
      baixo.replace(p, 7, "retconssitmdfe");
    }
    FRetorno->XmlRetorno = texto;
    FRetorno->LerXml();
  }
  const auto& r = *FRetorno;
  const auto& prot = r.protMDFe;
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cUF = r.cUF;
  dhRecbto = prot.dhRecbto;
  // The protocol speaks for the manifest, the outer status for the request. A request refused
  // without a protocol has prot.cStat 0, so the outer code is reported. The message below is
  // chosen separately, by whether the protocol has one.
  cStat = prot.cStat > 0 ? prot.cStat : r.cStat;
  xMotivo = !prot.xMotivo.empty() ? prot.xMotivo : r.xMotivo;
  Msg = xMotivo;
  // Both levels must agree: the request accepted with 100 and the protocol's own status counted as
  // processed. Anything else returns before Protocolo or a manifest is touched, with the code and
  // message already filled in.
  if (!(r.cStat == 100 && TFiscMDFe::cStatProcessado(prot.cStat))) return false;
  Protocolo = prot.nProt;
  // A protocol whose key matches no loaded manifest is not attached, yet the call still succeeds.
  if (TManifesto* m = ManifestoDaChave(FManifestos, prot.chDFe))
    AnexarProtocolo(FOwner, *m, prot, r.tpAmb, r.verAplic, VersaoServico, r.XMLprotMDFe);
  return true;
}

std::string TMDFeRecepcao::GerarPrefixoArquivo() { return tx::TrimFisc(Lote); }

// Logs from the answer object and not from the members, so the status shown is that of the request
// itself, even where TratarResposta preferred the protocol's.
std::string TMDFeRecepcao::GerarMsgLog() {
  const auto& r = *FRetorno;
  return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteToStr(r.tpAmb) +
         " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " + std::to_string(r.cStat) +
         " \r\nStatus Descrição: " + r.xMotivo + " \r\nUF: " + CodigoUFToUF(r.cUF) + " \r\ndhRecbto: " +
         nfe::FormatarDataHora(r.protMDFe.dhRecbto) + " \r\nchMDFe: " + r.chMDFe + " \r\n";
}

// ---- receipt query ----

TMDFeRetRecepcao::TMDFeRetRecepcao(TFiscMDFe& AOwner, TManifestos& AManifestos)
    : TReceiptQueryBase(AOwner), FManifestos(AManifestos) {}

// The reset shared by both receipt queries. It leaves the manifests alone; taking old protocols
// out of them is up to TMDFeRetRecepcao::Clear.
void TMDFeRetRecepcao::LimparConsulta(TStatusFiscMDFe status) {
  Preparar(status, LayMDFeRetRecepcao, "ped-rec", "pro-rec");
  ClearReceiptFields(TpAmb, 0);
  Protocolo.clear();
  ChaveMDFe.clear();
  cStatLote = 0;
  MDFeRetorno = nfe::TRetConsReciDFe("MDFe");
}

void TMDFeRetRecepcao::Clear() {
  // The protocols of the previous answer leave the manifests they were put in.
  for (const auto& prot : MDFeRetorno.ProtDFe)
    if (TManifesto* m = ManifestoDaChave(FManifestos, prot.chDFe)) m->MDFe().procMDFe.LimparProtocolo();
  LimparConsulta(stMDFeRetRecepcao);
}

// The layout comes from the loaded manifests, as in reception, so that the receipt is asked for in
// the version they were sent in.
void TMDFeRetRecepcao::InicializarServico() {
  VersaoDF = VersaoDosManifestos(FOwner, FManifestos);
  TMDFeWebService::InicializarServico();
}

void TMDFeRetRecepcao::DefinirURL() {
  URLDosManifestos(FOwner, FManifestos, Layout, VersaoDF, cUF, TpAmb, URL, VersaoServico);
}

void TMDFeRetRecepcao::DefinirServicoEAction() { DefinirNomes("MDFeRetRecepcao", "/mdfeRetRecepcao"); }

void TMDFeRetRecepcao::DefinirDadosMsg() {
  WriteReceiptRequest(kNamespaceMDFe, "MDFe", FOwner.Configuracoes().WebServices().Ambiente, Recibo);
}

bool TMDFeRetRecepcao::TratarResposta() {
  RetWS = Resposta({"mdfeRetRecepcaoResult"});
  MDFeRetorno.XmlRetorno = RetWS;
  MDFeRetorno.LerXML();
  CopyReceiptAnswer(MDFeRetorno);
  // Kept apart because TratarProtocolos later overwrites cStat with the first protocol's code,
  // while Executar has to judge the batch by its own.
  cStatLote = cStat;
  // True while another query is wanted: the batch is still in process.
  return cStat == 105;
}

// Polls until the batch leaves code 105 or the attempts run out, then hands out the protocols.
// With a final batch code other than 104 it returns false and TratarProtocolos is not run.
bool TMDFeRetRecepcao::Executar() {
  FOwner.SetStatus(stMDFeRetRecepcao);
  // The destructor puts the component back to idle on every way out, including the exceptions
  // thrown for a digest mismatch in TratarProtocolos.
  struct Ocioso {
    TFiscMDFe& c;
    ~Ocioso() { c.SetStatus(stMDFeIdle); }
  } ocioso{FOwner};
  // The first query, then up to Tentativas more while the batch is in process.
  PollWhileInProcess(false);
  return cStatLote == 104 && TratarProtocolos();
}

// Spreads the protocols of a finished batch over the manifests and sums up the result. Returns
// true as soon as one loaded manifest is confirmed, so a true result can come with a Msg that
// lists others which are not.
bool TMDFeRetRecepcao::TratarProtocolos() {
  const auto& protocolos = MDFeRetorno.ProtDFe;
  if (!protocolos.empty()) Msg = xMotivo = protocolos[0].xMotivo;
  for (const auto& p : protocolos) {
    TManifesto* m = ManifestoDaChave(FManifestos, p.chDFe);
    if (!m) continue;
    // The receipt answer has its own item type, so the fields are copied into the type that
    // AnexarProtocolo and Assign take.
    nfe::TProcDFe prot;
    prot.tpAmb = p.tpAmb;
    prot.verAplic = p.verAplic;
    prot.chDFe = p.chDFe;
    prot.dhRecbto = p.dhRecbto;
    prot.nProt = p.nProt;
    prot.digVal = p.digVal;
    prot.cStat = p.cStat;
    prot.xMotivo = p.xMotivo;
    // Only code 100 produces an mdfeProc text and perhaps a file. A refusal goes through the same
    // digest check, but then fills just the protocol fields and leaves the XML unchanged. A
    // mismatch throws in the middle of the loop, with earlier protocols already applied.
    if (p.cStat == 100) {
      AnexarProtocolo(FOwner, *m, prot, p.tpAmb, p.verAplic, VersaoServico, p.XMLprotDFe);
    } else {
      auto& c = FOwner.Configuracoes();
      if (c.Geral().ValidarDigest && !p.digVal.empty() && p.digVal != m->MDFe().signature.DigestValue)
        throw EFiscMDFeException("DigestValue do documento " + m->NumID() + " não confere.");
      m->MDFe().procMDFe.Assign(prot);
    }
  }
  bool algum = false;
  std::string naoConfirmados;
  // Runs over the loaded manifests rather than the protocols, so one the answer does not mention
  // is reported as unconfirmed as well.
  for (int i = 0; i < FManifestos.Count(); ++i) {
    TManifesto& m = FManifestos[i];
    if (m.Confirmado()) {
      algum = true;
    } else {
      // One line for each unconfirmed manifest, as number->status-message: manifest 12 with status
      // 204 starts "12->204-".
      naoConfirmados += std::to_string(m.MDFe().Ide.nMDF) + "->" + std::to_string(m.cStat()) + "-" + m.Msg() + "\r\n";
    }
  }
  // Replaces the first protocol's message set above, but leaves xMotivo with it.
  if (!naoConfirmados.empty()) Msg = "Manifesto(s) não confirmado(s):\r\n" + naoConfirmados;
  if (!protocolos.empty()) {
    // From here on the single-value members describe the first protocol, not the batch; the batch
    // code remains in cStatLote.
    ChaveMDFe = protocolos[0].chDFe;
    Protocolo = protocolos[0].nProt;
    cStat = protocolos[0].cStat;
  }
  return algum;
}

std::string TMDFeRetRecepcao::LogRecibo(bool comMensagem) const {
  std::string log = "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(TpAmb) +
                    " \r\nVersão Aplicativo: " + verAplic + " \r\nRecibo: " + tx::TrimFisc(Recibo) +
                    " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo +
                    " \r\nUF: " + CodigoUFToUF(cUF) + " \r\n";
  if (comMensagem) log += "cMsg: " + std::to_string(cMsg) + " \r\nxMsg: " + xMsg + " \r\n";
  return log;
}

// On its own the query changes no manifest, not even when clearing.
void TMDFeRecibo::Clear() { LimparConsulta(stMDFeRecibo); }

// True means here that the batch is finished (104), whereas in TMDFeRetRecepcao::TratarResposta
// true asks for another query. The protocols stay in MDFeRetorno and are not put into manifests.
bool TMDFeRecibo::TratarResposta() {
  RetWS = Resposta({"mdfeRetRecepcaoResult"});
  // Some authorities send the answer escaped inside the result element.
  MDFeRetorno.XmlRetorno = tx::DecodificarEntidades(RetWS);
  MDFeRetorno.LerXML();
  CopyReceiptAnswer(MDFeRetorno);
  return cStat == 104;
}

// ---- situation query ----

TMDFeConsulta::TMDFeConsulta(TFiscMDFe& AOwner, TManifestos& AManifestos)
    : TSituationQueryBase(AOwner), FManifestos(AManifestos) {}

void TMDFeConsulta::Clear() {
  Preparar(stMDFeConsulta, LayMDFeConsulta, "ped-sit", "sit");
  // The environment stays as the last call left it.
  ClearSituationFields(TpAmb, 0);
  RetMDFeDFe.clear();
  protMDFe = nfe::TProcDFe{};
  procEventoMDFe.Clear();
  procInfraSA = {};
}

// Stores the bare key, without its prefix. An invalid key throws before the assignment, so the
// previous key is kept; a value equal to the stored key returns without being validated again.
void TMDFeConsulta::SetMDFeChave(const std::string& valor) {
  if (valor == FMDFeChave) return;
  const std::string chave = RemoverPrefixoChave(valor);
  if (!ValidarChaveAcesso(chave)) throw EFiscMDFeException("Chave \"" + valor + "\" inválida.");
  FMDFeChave = chave;
}

void TMDFeConsulta::DefinirURL() {
  const std::string& chave = FMDFeChave;
  auto& ws = FOwner.Configuracoes().WebServices();
  // The environment of the manifest loaded, else the configured one.
  TpAmb = FManifestos.Count() > 0 ? FManifestos[0].MDFe().Ide.tpAmb : ws.Ambiente;
  // The version comes from the settings even when a manifest is loaded, unlike in reception and
  // the receipt query.
  double v = VersaoMDFeToDbl(FOwner.Configuracoes().Geral().VersaoDF);
  VersaoServico.clear();
  URL.clear();
  // The state is read from the key itself, so a manifest issued in another state than the
  // configured one is still looked up at its own authority.
  FOwner.LerServicoDeParams(FOwner.GetNomeModeloDFe(), CodigoUFToUF(ExtrairUFChaveAcesso(chave)), TpAmb,
                            LayOutMDFeToServico(Layout), v, URL);
  VersaoServico = Versao2(v);
}

void TMDFeConsulta::DefinirServicoEAction() { DefinirNomes("MDFeConsulta", "/mdfeConsultaMDF"); }

std::string TMDFeConsulta::GerarUFSoap() {
  return "<cUF>" + std::to_string(ExtrairUFChaveAcesso(FMDFeChave)) + "</cUF>";
}

std::string TMDFeConsulta::GerarPrefixoArquivo() { return tx::TrimFisc(FMDFeChave); }

// TpAmb and VersaoServico are the values DefinirURL has just chosen, so the request agrees with
// the endpoint it goes to.
void TMDFeConsulta::DefinirDadosMsg() {
  TConsSitMDFe c;
  c.tpAmb = TpAmb;
  c.chMDFe = FMDFeChave;
  c.Versao = VersaoServico;
  DadosMsg = c.GerarXML();
}

// First copies the whole answer into the service's own fields, whatever its status, and then
// updates the loaded manifest with the queried key if the status is a good one. Saving files comes
// last.
bool TMDFeConsulta::TratarResposta() {
  RetWS = Resposta({"mdfeConsultaMDFResult"});
  TRetConsSitMDFe r(VersaoServico);
  r.XmlRetorno = RetWS;
  r.LerXml();
  CopySituationAnswer(r);
  procInfraSA = r.procInfraSA;
  protMDFe.Assign(r.protMDFe);
  // An answer without events leaves procEventoMDFe as it was.
  if (r.procEventoMDFe.Count() > 0) procEventoMDFe = r.procEventoMDFe;
  // A cancellation or closing among the events gives the protocol; else the
  // authorisation does.
  bool encerrado = false;
  // There is no early exit, so with several matching events the last one in the answer gives the
  // values: a cancellation listed after a closing replaces the closing's protocol, date and
  // message.
  for (const auto& ev : r.procEventoMDFe)
    for (const auto& ret : ev.RetEventoMDFe.retEvento) {
      const auto& ri = ret.RetInfEvento;
      if (ri.tpEvento != teCancelamento && ri.tpEvento != teEncerramento) continue;
      encerrado = true;
      Protocolo = ri.nProt;
      DhRecbto = ri.dhRegEvento;
      Msg = ri.xMotivo;
    }
  if (!encerrado && !r.protMDFe.nProt.empty()) {
    Protocolo = r.protMDFe.nProt;
    DhRecbto = r.protMDFe.dhRecbto;
    Msg = r.protMDFe.xMotivo;
  }
  const bool ok = TFiscMDFe::cStatProcessado(cStat) || TFiscMDFe::cStatCancelado(cStat) || cStat == 132;
  if (!ok) return false;
  const bool temEventos = RetWS.find("<procEventoMDFe") != std::string::npos;
  // With nothing loaded, the events are all there is to save. When manifests are loaded but none
  // has the queried key, the call below succeeds without saving the events.
  if (FManifestos.Count() == 0) {
    if (ExtrairEventos && temEventos) SalvarEventos(r);
    return true;
  }
  TManifesto* m = ManifestoDaChave(FManifestos, FMDFeChave);
  if (!m) return true;
  const auto& prot = r.protMDFe;
  const std::string& assinado = m->MDFe().signature.DigestValue;
  // The comparison ignores letter case and is skipped when either side has no digest, for example
  // when the loaded manifest is unsigned.
  if (FOwner.Configuracoes().Geral().ValidarDigest && !prot.digVal.empty() && !assinado.empty() &&
      text::UpperAscii(prot.digVal) != text::UpperAscii(assinado))
    throw EFiscMDFeException("DigestValue do documento " + m->NumID() + " não confere.");
  auto& p = m->MDFe().procMDFe;
  // Set before the early return on the next line, so a cancelled manifest gets its new status but
  // keeps its earlier protocol fields and XML.
  p.cStat = cStat;
  if (r.XMLprotMDFe.empty() || TFiscMDFe::cStatCancelado(cStat)) return ok;
  p.tpAmb = r.tpAmb;
  p.verAplic = r.verAplic;
  p.chDFe = r.chMDFe;
  // This date and the protocol below are the ones selected above, so they come from the closing
  // event when the answer has one, and otherwise from the authorisation.
  p.dhRecbto = DhRecbto;
  p.nProt = Protocolo;
  p.digVal = prot.digVal;
  p.xMotivo = XMotivo;
  // The wrapper takes the manifest out of the text it has now (bare or
  // already processed) and puts this protocol beside it.
  nfe::TProcDFe proc(VersaoServico, std::string("xmlns=\"") + kNamespaceMDFe + "\"", "mdfeProc", "MDFe");
  proc.XML_DFe = SemDeclaracao(m->XMLOriginal());
  // The protocol goes in as the text received and is not rebuilt from the fields.
  proc.XML_prot = r.XMLprotMDFe;
  m->SetXMLOriginal(proc.GerarXML());
  // Builds one document from the processed manifest and its events. It must follow SetXMLOriginal,
  // because the content of mdfeProc is cut out of the new text. The events run from the first one
  // up to the end of the answer element, or to the end of the text if that tag is missing.
  if (temEventos) {
    const size_t b = RetWS.find("<procEventoMDFe");
    const size_t e = RetWS.find("</retConsSitMDFe", b);
    const std::string eventos = RetWS.substr(b, e == std::string::npos ? std::string::npos : e - b);
    RetMDFeDFe = "<MDFeDFe><procMDFe versao=\"" + versao + "\">" + ConteudoElemento(m->XMLOriginal(), "mdfeProc") +
                 "</procMDFe><procEventoMDFe versao=\"" + versao + "\">" + eventos + "</procEventoMDFe></MDFeDFe>";
  }
  // Without saving, the manifest and RetMDFeDFe are still updated in memory, but no file is
  // written, the events included.
  if (!DeveGravar(FOwner, *m)) return true;
  auto& a = FOwner.Configuracoes().Arquivos();
  const TMDFe& doc = m->MDFe();
  // The folder follows the issue date when EmissaoPathMDFe is set, and otherwise the current time
  // in the document's time zone.
  const std::string pasta =
      a.GetPathMDFe(doc.emit.CNPJCPF, doc.emit.IE, a.EmissaoPathMDFe ? doc.Ide.dhEmi : DataHoraAtualDoFusoDFe(FOwner));
  if (!RetMDFeDFe.empty()) FOwner.Gravar(m->NumID() + "-MDFeDFe.xml", RetMDFeDFe, pasta);
  GravarProcessado(FOwner, *m);
  if (ExtrairEventos) SalvarEventos(r);
  return true;
}

// Writes one file for each event of the answer that can be named and cut, and skips the others
// without an error.
void TMDFeConsulta::SalvarEventos(const TRetConsSitMDFe& r) {
  auto& a = FOwner.Configuracoes().Arquivos();
  if (!a.SalvarEvento) return;
  for (const auto& item : r.procEventoMDFe) {
    const TRetEventoMDFe& ev = item.RetEventoMDFe;
    // Named by the event Id's 52 digits (code, key, sequence), by the time
    // when it has none, and not at all when its Id is anything else.
    std::string id = RemoverPrefixoChave(ev.InfEvento.Id);
    // The call is qualified to bypass this class's own GerarPrefixoArquivo, which returns the
    // queried key and would give events without an Id one shared name.
    if (tx::TrimFisc(ev.InfEvento.Id).empty())
      id = TMDFeWebService::GerarPrefixoArquivo();
    else if (id.size() != 52 || tx::SomenteNumeros(id) != id)
      continue;
    const std::string& x = ev.XML;
    // Swaps the outer element for one with the answer's version and namespace: the content lies
    // between the first '>' and the last "</", so <a v="1">X</a> gives X.
    const size_t b = x.find('>'), e = x.rfind("</");
    if (b == std::string::npos || e == std::string::npos || e < b) continue;
    const std::string xml = std::string("<procEventoMDFe versao=\"") + r.versao + "\" xmlns=\"" + kNamespaceMDFe +
                            "\">" + x.substr(b + 1, e - b - 1) + "</procEventoMDFe>";
    const std::string pasta = a.GetPathEvento(ev.InfEvento.tpEvento, ev.InfEvento.CNPJCPF, {}, ev.InfEvento.dhEvento);
    FOwner.Gravar(id + "-procEventoMDFe.xml", xml, pasta);
  }
}

// ---- events ----

TMDFeEnvEvento::TMDFeEnvEvento(TFiscMDFe& AOwner, TEventoMDFe& AEvento) : TMDFeWebService(AOwner), FEvento(AEvento) {}

void TMDFeEnvEvento::Clear() {
  Preparar(stMDFeEvento, LayMDFeEvento, "ped-eve", "eve");
  cStat = 0;
  xMotivo.clear();
  EventoRetorno = TRetEventoMDFe{};
}

// The configured state and environment are a fallback for an empty event list; otherwise the first
// event decides for the whole batch.
void TMDFeEnvEvento::DefinirURL() {
  auto& ws = FOwner.Configuracoes().WebServices();
  std::string uf = ws.UF();
  TpAmb = ws.Ambiente;
  FCNPJ.clear();
  if (FEvento.Evento.Count() > 0) {
    // The authority of the event is the state of its key, in the event's environment.
    const TInfEvento& ev = FEvento.Evento[0].InfEvento;
    FCNPJ = ev.CNPJCPF;
    TpAmb = ev.tpAmb;
    // Two digits naming no state give no endpoint: the call stops there.
    const std::string chave = RemoverPrefixoChave(ev.chMDFe);
    // Checked before std::stoi, which throws on text that does not start with a number. A key
    // beginning with "35" gives code 35, while an empty or non-numeric one gives an empty state.
    const bool digitos = chave.size() >= 2 && std::isdigit(static_cast<unsigned char>(chave[0])) &&
                         std::isdigit(static_cast<unsigned char>(chave[1]));
    uf = digitos ? CodigoUFToUF(std::stoi(chave.substr(0, 2))) : std::string();
  }
  double v = VersaoMDFeToDbl(FOwner.Configuracoes().Geral().VersaoDF);
  URL.clear();
  FOwner.LerServicoDeParams(FOwner.GetNomeModeloDFe(), uf, TpAmb, LayOutMDFeToServico(Layout), v, URL);
  VersaoServico = Versao2(v);
}

void TMDFeEnvEvento::DefinirServicoEAction() { DefinirNomes("MDFeRecepcaoEvento", "/mdfeRecepcaoEvento"); }

namespace {

// A list is filled through its New operation, one copy of each item.
template <class Lista>
void CopiarItens(const Lista& de, Lista& para) {
  // New appends, so the target must be empty for the result to equal the source.
  for (const auto& item : de) para.New() = item;
}

// A payment group as an event carries it: the instalments only for a
// payment in instalments.
void CopiarPagamento(const TinfPagCollectionItem& de, TinfPagCollectionItem& para) {
  para.xNome = de.xNome;
  para.idEstrangeiro = de.idEstrangeiro;
  para.CNPJCPF = de.CNPJCPF;
  CopiarItens(de.Comp, para.Comp);
  para.vContrato = de.vContrato;
  para.indPag = de.indPag;
  para.vAdiant = de.vAdiant;
  para.indAntecipaAdiant = de.indAntecipaAdiant;
  para.tpAntecip = de.tpAntecip;
  if (de.indPag == ipPrazo) CopiarItens(de.infPrazo, para.infPrazo);
  para.infBanc = de.infBanc;
}

// The event to send, built from the component's: the request's own members
// and the detail members of its type, nothing else (no signature, no answer).
void CopiarEvento(const TInfEvento& de, dfe::TFiscTipoAmbiente tpAmb, TInfEvento& para) {
  // Taken from the parameter, the environment DefinirURL settled on, so that all events of a batch
  // carry the same one.
  para.tpAmb = tpAmb;
  para.CNPJCPF = de.CNPJCPF;
  para.chMDFe = de.chMDFe;
  para.dhEvento = de.dhEvento;
  para.dhEventoFuso = de.dhEventoFuso;
  para.tpEvento = de.tpEvento;
  para.nSeqEvento = de.nSeqEvento;
  para.versaoEvento = de.versaoEvento;
  const TDetEvento& d = de.detEvento;
  TDetEvento& p = para.detEvento;
  // A type without a case keeps an empty detail. A type added here also needs a row in the table
  // of DefinirDadosMsg, or its request is refused there.
  switch (de.tpEvento) {
    case teCancelamento:
      p.nProt = d.nProt;
      p.xJust = d.xJust;
      break;
    case teEncerramento:
      p.nProt = d.nProt;
      p.dtEnc = d.dtEnc;
      p.cUF = d.cUF;
      p.cMun = d.cMun;
      p.indEncPorTerceiro = d.indEncPorTerceiro;
      break;
    case teInclusaoCondutor:
      p.xNome = d.xNome;
      p.CPF = d.CPF;
      break;
    case teInclusaoDFe:
      p.nProt = d.nProt;
      p.cMunCarrega = d.cMunCarrega;
      p.xMunCarrega = d.xMunCarrega;
      CopiarItens(d.infDoc, p.infDoc);
      break;
    case tePagamentoOperacao:
      p.nProt = d.nProt;
      p.infViagens = d.infViagens;
      for (const auto& pag : d.infPag) CopiarPagamento(pag, p.infPag.New());
      break;
    case teConfirmaServMDFe: p.nProt = d.nProt; break;
    case teAlteracaoPagtoServMDFe:
      // The change of a payment carries one payment group.
      p.nProt = d.nProt;
      if (d.infPag.Count() > 0) CopiarPagamento(d.infPag[0], p.infPag.New());
      break;
    default: break;
  }
}

}  // namespace

// Builds, signs and validates a separate copy of the component's events. A failure in any of these
// steps throws while FEvento is unchanged; after that it receives just the generated Ids and the
// text to send.
void TMDFeEnvEvento::DefinirDadosMsg() {
  TEventoMDFe w;
  w.idLote = idLote;
  w.Versao = VersaoServico;
  ConfigurarOpcoesXmlWriter(w.Opcoes());
  for (const auto& item : FEvento.Evento) CopiarEvento(item.InfEvento, TpAmb, w.Evento.New().InfEvento);
  w.GerarXml();
  std::string assinado;
  // Signing errors of any kind are rethrown as the component's own exception type, keeping the
  // original message.
  try {
    assinado = FOwner.SSL().Assinar(w.XmlEnvio, "eventoMDFe", "infEvento");
  } catch (const std::exception& e) {
    throw EFiscMDFeException(std::string("Falha ao assinar o Envio de Evento \r\n") + e.what());
  }
  std::string erro;
  // Turns "3.00" back into 3 for the schema lookup. The blank case is handled first because
  // std::stod throws on it.
  const double versao = tx::EhBranco(VersaoServico) ? 3 : std::stod(VersaoServico);
  // Captures by reference, so it reports whatever the most recent Validar call wrote into erro. It
  // ends in a throw, so the code after it can rely on the validation having passed.
  auto falha = [&] {
    Msg = erro;
    throw EFiscMDFeException("Falha na validação dos dados do Evento: " + erro);
  };
  // The signed text is the one checked, since that is what gets sent.
  if (!FOwner.SSL().Validar(assinado, FOwner.GerarNomeArqSchema(Layout, versao), erro)) falha();
  // The detail group against its own schema (the envelope leaves it open).
  struct TDetalhe {
    TFiscTipoEvento tipo;
    const char* grupo;
    TSchemaMDFe schema;
  };
  static constexpr TDetalhe kDetalhes[] = {
      {teCancelamento, "evCancMDFe", schevCancMDFe},
      {teEncerramento, "evEncMDFe", schevEncMDFe},
      {teInclusaoCondutor, "evIncCondutorMDFe", schevIncCondutorMDFe},
      {teInclusaoDFe, "evIncDFeMDFe", schevInclusaoDFeMDFe},
      {tePagamentoOperacao, "evPagtoOperMDFe", schevPagtoOperMDFe},
      {teConfirmaServMDFe, "evConfirmaServMDFe", schevConfirmaServMDFe},
      {teAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe", schevAlteracaoPagtoServMDFe},
  };
  // Every event's detail is checked: a type outside the table has an empty
  // detail, checked against no schema, so it is refused.
  const TFiscTipoEvento tipo = FEvento.Evento[0].InfEvento.tpEvento;
  std::string detalhe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  TSchemaMDFe schema = schErro;
  for (const TDetalhe& d : kDetalhes) {
    if (d.tipo != tipo) continue;
    // The opening tag is looked up without attributes, exactly as <evCancMDFe> for instance. If
    // the group is not found, its content is empty and the bare element still goes to validation.
    const std::string abre = std::string("<") + d.grupo + ">", fecha = std::string("</") + d.grupo + ">";
    const size_t b = assinado.find(abre), e = assinado.find(fecha);
    const std::string conteudo =
        b == std::string::npos || e == std::string::npos || e < b ? std::string()
                                                                  : assinado.substr(b + abre.size(), e - b - abre.size());
    // Cut out of the envelope, the group no longer inherits its namespace, so it is declared again
    // here for the schema to recognise the element.
    detalhe += std::string("<") + d.grupo + " xmlns=\"" + kNamespaceMDFe + "\">" + tx::TrimFisc(conteudo) + fecha;
    schema = d.schema;
    break;
  }
  if (!FOwner.SSL().Validar(detalhe, FOwner.GerarNomeArqSchemaEvento(schema, versao), erro)) falha();
  // The Ids come from the copy, and TratarResposta later uses them to name the event files.
  for (int i = 0; i < w.Evento.Count() && i < FEvento.Evento.Count(); ++i)
    FEvento.Evento[i].InfEvento.Id = w.Evento[i].InfEvento.Id;
  DadosMsg = SemDeclaracao(assinado);
  // Kept identical to what is sent, because TratarResposta cuts the event and its signature out of
  // this text.
  FEvento.XmlEnvio = DadosMsg;
}

bool TMDFeEnvEvento::TratarResposta() {
  FEvento.idLote = idLote;
  RetWS = Resposta({"mdfeRecepcaoEventoResult"});
  // Decoded first because the answer may arrive escaped inside the result element, where its tags
  // could not be parsed.
  EventoRetorno.XmlRetorno = tx::DecodificarEntidades(RetWS);
  EventoRetorno.LerXml();
  cStat = EventoRetorno.cStat;
  xMotivo = EventoRetorno.xMotivo;
  TpAmb = EventoRetorno.tpAmb;
  Msg = xMotivo;
  const bool ok = cStat == 135 || cStat == 136;
  // With any code other than 135 or 136 the component's events keep their previous results; the
  // refusal is found in cStat, xMotivo and Msg.
  if (!ok) return false;
  const std::string v = FOwner.LerVersaoDeParams(LayMDFeEvento);
  const std::string& envio = FEvento.XmlEnvio;
  // Cut out verbatim and not generated again, because the signature covers this exact content. The
  // 12 below is the length of "</infEvento>": a start at 40 and an end at 500 give 472 characters.
  const size_t bInf = envio.find("<infEvento"), eInf = envio.find("</infEvento>");
  const std::string infEvento =
      bInf != std::string::npos && eInf != std::string::npos ? envio.substr(bInf, eInf + 12 - bInf) : std::string();
  // Only the inside of the signature is taken; its tag is written again below with the XML
  // signature namespace.
  const std::string assinatura = ConteudoElemento(envio, "Signature");
  auto& a = FOwner.Configuracoes().Arquivos();
  for (int i = 0; i < FEvento.Evento.Count(); ++i) {
    auto& item = FEvento.Evento[i];
    const std::string chave = RemoverPrefixoChave(item.InfEvento.chMDFe);
    // Points into EventoRetorno, so what is stored through it further down also shows in the
    // answer object. The first result with the same bare key is used.
    TRetInfEvento* resultado = nullptr;
    for (auto& r : EventoRetorno.retEvento)
      if (RemoverPrefixoChave(r.RetInfEvento.chMDFe) == chave) {
        resultado = &r.RetInfEvento;
        break;
      }
    // An event the answer does not mention keeps its earlier result and gets no file.
    if (!resultado) continue;
    auto& ret = item.RetInfEvento;
    ret.tpAmb = resultado->tpAmb;
    ret.nProt = resultado->nProt;
    ret.dhRegEvento = resultado->dhRegEvento;
    ret.cStat = resultado->cStat;
    ret.xMotivo = resultado->xMotivo;
    // The processed event: the signed request and this event's answer.
    const std::string proc = "<procEventoMDFe versao=\"" + v + "\" xmlns=\"" + kNamespaceMDFe +
                             "\"><eventoMDFe versao=\"" + v + "\">" + infEvento +
                             "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" + assinatura +
                             "</Signature></eventoMDFe><retEventoMDFe versao=\"" + v + "\">" + resultado->XML +
                             "</retEventoMDFe></procEventoMDFe>";
    if (a.SalvarEvento) {
      // Digits only: the name never leaves the event folder.
      const std::string nome = tx::SomenteNumeros(RemoverPrefixoChave(item.InfEvento.Id)) + "-procEventoMDFe.xml";
      const std::string pasta = a.GetPathEvento(FEvento.Evento[0].InfEvento.tpEvento, item.InfEvento.CNPJCPF, {}, {});
      FOwner.Gravar(nome, proc, pasta);
      // The file name is recorded only when the event is really saved, both in the component's
      // event and in the answer.
      resultado->NomeArquivo = item.RetInfEvento.NomeArquivo = (std::filesystem::path(pasta) / nome).string();
    }
    // The copies kept in memory have their entities decoded; the file above received the text
    // before decoding.
    resultado->XML = item.RetInfEvento.XML = tx::DecodificarEntidades(proc);
  }
  return true;
}

std::string TMDFeEnvEvento::GerarMsgLog() {
  const auto& r = EventoRetorno;
  std::string log = "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteToStr(r.tpAmb) +
                    " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " + std::to_string(r.cStat) +
                    " \r\nStatus Descrição: " + r.xMotivo + " \r\n";
  // The date comes from the first result, so a refusal without results simply has no such line.
  if (r.retEvento.Count() > 0)
    log += "Recebimento: " + nfe::FormatarDataHora(r.retEvento[0].RetInfEvento.dhRegEvento) + " \r\n";
  return log;
}

// ---- manifests not closed ----

void TMDFeConsultaMDFeNaoEnc::Clear() {
  Preparar(stMDFeConsulta, LayMDFeConsNaoEnc, "ped-cons", "cons");
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  cStat = cUF = 0;
  // TratarResposta appends to this list, so manifests from an earlier query would otherwise mix
  // with the new ones.
  InfMDFe.Clear();
}

void TMDFeConsultaMDFeNaoEnc::DefinirServicoEAction() { DefinirNomes("MDFeConsNaoEnc", "/mdfeConsNaoEnc"); }

// The environment is the configured one, as this query concerns a taxpayer's CNPJCPF and no loaded
// manifest.
void TMDFeConsultaMDFeNaoEnc::DefinirDadosMsg() {
  TConsMDFeNaoEnc c;
  c.tpAmb = FOwner.Configuracoes().WebServices().Ambiente;
  c.CNPJCPF = CNPJCPF;
  c.Versao = VersaoServico;
  DadosMsg = c.GerarXML();
}

bool TMDFeConsultaMDFeNaoEnc::TratarResposta() {
  RetWS = Resposta({"mdfeConsNaoEncResult"});
  TRetConsMDFeNaoEnc r;
  r.XmlRetorno = tx::DecodificarEntidades(RetWS);
  r.LerXml();
  versao = r.versao;
  tpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  cUF = r.cUF;
  Msg = xMotivo;
  for (const auto& i : r.InfMDFe) InfMDFe.New() = i;
  // Both codes count as success, and the list is copied whatever the code, so callers should look
  // at cStat as well as at the result.
  return cStat == 111 || cStat == 112;
}

std::string TMDFeConsultaMDFeNaoEnc::GerarMsgLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(tpAmb) + " \r\nVersão Aplicativo: " +
         verAplic + " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo +
         " \r\nUF: " + CodigoUFToUF(cUF) + " \r\n";
}

// The exception's own text is left out; the user sees this fixed message for any failure.
std::string TMDFeConsultaMDFeNaoEnc::GerarMsgErro(const std::exception&) {
  return "WebService Consulta MDF-e nao Encerradas:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---- distribution ----

TDistribuicaoDFe::TDistribuicaoDFe(TFiscMDFe& AOwner) : TMDFeWebService(AOwner) {}
// Defined here, where the type held by retDistDFeInt is complete, as std::unique_ptr requires for
// deleting it.
TDistribuicaoDFe::~TDistribuicaoDFe() = default;

void TDistribuicaoDFe::Clear() {
  Preparar(stMDFeDistDFeInt, LayMDFeDistDFeInt, "con-dist-dfe", "dist-dfe");
  NomeArq.clear();
  ListaArqs.clear();
  // TratarResposta dereferences this object without a check, so Clear has to run before an answer
  // is read.
  retDistDFeInt = std::make_unique<nfe::TRetDistDFeInt>(&FOwner.Configuracoes().Arquivos(), "MDFe");
}

void TDistribuicaoDFe::DefinirServicoEAction() { DefinirNomes("MDFeDistribuicaoDFe", "/mdfeDistDFeInteresse"); }

void TDistribuicaoDFe::DefinirDadosMsg() {
  // One NSU when given, else one key, else what follows the last NSU.
  dfe::TDistDFeInt d(VersaoServico, false, "chMDFe", "consChMDFe", std::string("xmlns=\"") + kNamespaceMDFe + "\"");
  d.tpAmb = FOwner.Configuracoes().WebServices().Ambiente;
  d.CNPJCPF = CNPJCPF;
  d.ultNSU = ultNSU;
  d.NSU = NSU;
  d.Chave = tx::TrimFisc(chMDFe);
  DadosMsg = d.GerarXML();
}

// Reads the batch of returned documents, collects a file name for the ones it can name and, if
// saving is on, writes them to the download folders. Documents of other schemas stay available in
// retDistDFeInt.
bool TDistribuicaoDFe::TratarResposta() {
  RetWS = Resposta({"mdfeDistDFeInteresseResult"});
  auto& r = *retDistDFeInt;
  r.XmlRetorno = RetWS;
  r.LerXml();
  auto& a = FOwner.Configuracoes().Arquivos();
  for (auto& it : r.docZip) {
    // Names only from digits of their checked length: a key of 44, an event
    // Id of 52 (code, key, sequence).
    std::string nome;
    const bool manifesto = it.schema == schprocMDFe;
    if (manifesto) {
      const std::string k = tx::SomenteNumeros(it.resDFe.chDFe);
      // Comparing the digits with the original rejects a key that has 44 digits but also other
      // characters, such as a path separator.
      if (k.size() == 44 && k == it.resDFe.chDFe) nome = k + "-mdfe.xml";
    } else if (it.schema == schprocEventoMDFe) {
      const std::string id = RemoverPrefixoChave(it.procEvento.Id);
      if (id.size() == 52 && tx::SomenteNumeros(id) == id) nome = id + "-procEventoMDFe.xml";
    }
    // Drops documents of other schemas, those with a malformed key or Id, and those without
    // content; the rest of the batch goes on.
    if (nome.empty() || it.XML.empty()) continue;
    // Listed before the saving test, so ListaArqs names the usable documents even when nothing is
    // written to disk.
    ListaArqs.push_back(nome);
    if (!a.Salvar) continue;
    TDateTime data{};
    // The conditional operator binds last: a manifest, or an event whose dhEmi is filled, uses the
    // issue date, and an event without one falls back to its own date. With EmissaoPathMDFe off,
    // the date stays zero.
    if (a.EmissaoPathMDFe) data = manifesto || !tx::EhDataZero(it.resDFe.dhEmi) ? it.resDFe.dhEmi : it.procEvento.dhEvento;
    const std::string pasta =
        manifesto ? a.GetPathDownload(it.resDFe.xNome, it.resDFe.CNPJCPF, it.resDFe.IE, data)
                  : a.GetPathDownloadEvento(it.procEvento.tpEvento, it.resDFe.xNome, it.procEvento.CNPJ, it.resDFe.IE,
                                            data);
    it.NomeArq = (std::filesystem::path(pasta) / nome).string();
    // Manifests need just Salvar, already tested above; events need SalvarEvento as well.
    if (manifesto || a.SalvarEvento) FOwner.Gravar(nome, it.XML, pasta);
  }
  Msg = r.xMotivo;
  return r.cStat == 137 || r.cStat == 138;
}

std::string TDistribuicaoDFe::GerarMsgLog() {
  // Unlike TratarResposta, the log may be asked for before Clear has created the answer object,
  // and then it is empty.
  if (!retDistDFeInt) return {};
  const auto& r = *retDistDFeInt;
  return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteToStr(r.tpAmb) + " \r\nVersão Aplicativo: " +
         r.verAplic + " \r\nStatus Código: " + std::to_string(r.cStat) + " \r\nStatus Descrição: " + r.xMotivo +
         " \r\nResposta: " + nfe::FormatarDataHora(r.dhResp) + " \r\nÚltimo NSU: " + r.ultNSU +
         " \r\nMáximo NSU: " + r.maxNSU + " \r\n";
}

std::string TDistribuicaoDFe::GerarMsgErro(const std::exception&) {
  return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---- generic sender ----

void TMDFeEnvioWebService::Clear() {
  Preparar(stMDFeEnvioWebService, LayMDFeStatusServico, "", "");
  ClearSenderVersion();
}

// ---- the set ----

TWebServices::TWebServices(TFiscMDFe& AOwner)
    : TServiceSetBase(AOwner, AOwner.Manifestos(), AOwner.EventoMDFe()), ConsMDFeNaoEnc(AOwner), FOwner(AOwner) {}

// Sends the loaded manifest and, where needed, queries its receipt. The outcome is gathered in
// Retorno, so callers can read one object whichever way the answer came.
bool TWebServices::Envia(const std::string& ALote, bool ASincrono) {
  Enviar.Clear();
  // Clearing Retorno also takes the protocols of its last answer out of the manifests. It has to
  // happen before sending, or it could wipe a protocol that reception has just attached to the
  // same manifest.
  Retorno.Clear();
  Enviar.Lote = tx::TrimFisc(ALote);
  Enviar.Sincrono = ASincrono;
  auto copiar = [&] {
    Retorno.TpAmb = Enviar.TpAmb;
    Retorno.verAplic = Enviar.verAplic;
    Retorno.cStat = Enviar.cStat;
    Retorno.xMotivo = Enviar.xMotivo;
    Retorno.cUF = Enviar.cUF;
    Retorno.Msg = Enviar.Msg;
    Retorno.Recibo = Enviar.Recibo;
    Retorno.Protocolo = Enviar.Protocolo;
  };
  // Reception has failed, so there is no receipt to query. The code and message are copied first,
  // so that Retorno already holds them if GerarException throws.
  if (!Enviar.Executar()) {
    copiar();
    FOwner.GerarException(Enviar.Msg);
    return false;
  }
  // A receipt query follows when the caller asked for asynchronous sending, or when a synchronous
  // request was merely queued, that is, answered with 103 and a receipt number.
  if (!ASincrono || (!Enviar.Recibo.empty() && Enviar.cStat == 103)) {
    Retorno.Recibo = Enviar.Recibo;
    if (!Retorno.Executar()) {
      FOwner.GerarException(Retorno.Msg);
      return false;
    }
  }
  if (Enviar.Sincrono) copiar();
  return true;
}

bool TWebServices::ConsultaMDFeNaoEnc(const std::string& ACNPJCPF) {
  // Set before running, because DefinirDadosMsg puts this member into the request.
  ConsMDFeNaoEnc.CNPJCPF = ACNPJCPF;
  if (!ConsMDFeNaoEnc.Executar()) {
    FOwner.GerarException(ConsMDFeNaoEnc.Msg);
    return false;
  }
  return true;
}

}  // namespace quinvo::mdfe

// Explicit instantiation: the template's member functions are compiled here for the MDF-e types,
// so other translation units can link to them. It stands outside the namespace, hence the fully
// qualified names.
template class quinvo::dfe::TFamilyWebService<quinvo::mdfe::TFiscMDFe, quinvo::mdfe::TStatusFiscMDFe,
                                              quinvo::mdfe::stMDFeIdle, quinvo::mdfe::TLayOutMDFe,
                                              quinvo::mdfe::LayMDFeStatusServico>;
