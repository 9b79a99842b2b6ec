// The CT-e services beyond status, reception, events and distribution: the
// receipt queries of a batch, the situation query, the number voiding, the
// registry query, the generic sender and the composite operations of the
// service set.
#include <algorithm>
#include <filesystem>

#include "cte/component/fisc_cte.h"
#include "cte/component/service_parts.h"
#include "cte/xml/cte_writer.h"
#include "dfe/base/access_key.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/validators/validator.h"
#include "nfe/documents/inut_dfe.h"
#include "platform/base/datetime.h"
#include "platform/base/text.h"

namespace quinvo::cte {

using namespace dfe;

namespace {

// The log texts of the services below are built from these lines, blank before the CRLF included,
// so a change here shows in all of them.
std::string Linha(const std::string& rotulo, const std::string& valor) { return rotulo + ": " + valor + " \r\n"; }

// The state part of an endpoint section for the emission form in use.
std::string UFPorForma(TFiscTipoEmissao forma, const std::string& uf) {
  // Only these two forms replace the state. With state "MG", teSVCRS gives "SVC-RS", while teSVCAN
  // or teDPEC still gives "MG", unlike TFiscCTe::UFDoServico, which has sections for those two as
  // well.
  if (forma == teSVCRS) return "SVC-RS";
  if (forma == teSVCSP) return "SVC-SP";
  return uf;
}

}  // namespace

// ---- reception log ----

std::string TCTeRecepcao::GerarMsgLog() {
  const auto cabecalho = [](const std::string& v, TFiscTipoAmbiente amb, const std::string& apl, int st,
                            const std::string& motivo, int uf) {
    return Linha("Versão Layout", v) + Linha("Ambiente", TipoAmbienteToStr(amb)) + Linha("Versão Aplicativo", apl) +
           Linha("Status Código", std::to_string(st)) + Linha("Status Descrição", motivo) +
           Linha("UF", CodigoUFToUF(uf));
  };
  // An asynchronous CT-e batch has just a receipt at this point, so its log shows the batch's own
  // answer. Other sendings have their result in CTeRetornoSincrono and are logged from there.
  if (FModelo == moCTe && !Sincrono)
    return cabecalho(versao, TpAmb, verAplic, cStat, xMotivo, cUF) + Linha("Recibo", Recibo) +
           Linha("Recebimento", DataHoraTexto(dhRecbto)) + Linha("Tempo Médio", std::to_string(TMed));
  // The synchronous CT-e logs its protocol's status; the other models the
  // answer's own.
  const TRetConsSitCTe& r = CTeRetornoSincrono;
  const bool doProtocolo = FModelo == moCTe;
  return cabecalho(r.versao, r.tpAmb, r.verAplic, doProtocolo ? r.protCTe.cStat : r.cStat,
                   doProtocolo ? r.protCTe.xMotivo : r.xMotivo, r.cUF) +
         Linha("dhRecbto", DataHoraTexto(r.protCTe.dhRecbto)) + Linha("chCTe", r.chCTe);
}

// ---- situation request ----

std::string TConsSitCTe::GerarXML() const {
  // tpAmb, chCTe and Versao must be set before the call. TCTeConsulta::DefinirDadosMsg does so,
  // with the key already stripped of its prefix and the version the endpoint lookup left.
  return std::string("<consSitCTe xmlns=\"") + kNamespaceCTe + "\" versao=\"" + Versao + "\"><tpAmb>" +
         TipoAmbienteToStr(tpAmb) + "</tpAmb><xServ>CONSULTAR</xServ><chCTe>" + chCTe +
         "</chCTe></consSitCTe>";
}

std::string TConsSitCTe::ObterNomeArquivo() const { return RemoverPrefixoChave(chCTe) + "-ped-sit.xml"; }

// ---- receipt queries ----

TCTeConsultaReciboBase::TCTeConsultaReciboBase(TFiscCTe& AOwner, TConhecimentos& AConhecimentos)
    : TReceiptQueryBase(AOwner), FConhecimentos(AConhecimentos) {}

// Shared reset of both receipt queries, which differ in the status alone and use the same layout
// and file suffixes. It replaces CTeRetorno, so whoever still needs the protocols of the previous
// answer has to read them before calling this.
void TCTeConsultaReciboBase::LimparConsulta(TStatusFiscCTe status) {
  Preparar(status, LayCTeRetRecepcao, "ped-rec", "pro-rec");
  ClearReceiptFields(FPConfiguracoesCTe.WebServices().Ambiente, FPConfiguracoesCTe.WebServices().UFCodigo());
  CTeRetorno = nfe::TRetConsReciDFe("CTe");
}

void TCTeConsultaReciboBase::DefinirURL() {
  HeaderElement = V4() ? "" : "cteCabecMsg";
  Layout = LayCTeRetRecepcao;
  TModeloCTe modelo = moCTe;
  std::string uf;
  double v = 0;
  // The values set above are just the starting point: what modelo, uf and v hold after this call,
  // which is given the loaded list, selects the endpoint.
  AlvoDaLista(FConhecimentos, modelo, uf, v);
  VersaoServico.clear();
  URL.clear();
  FOwner.LerServicoDeParams(Layout, uf, modelo, v, URL);
  // v goes into the lookup by reference, so the version text is formed only afterwards, from the
  // value the lookup leaves there.
  VersaoServico = Versao2(v);
}

void TCTeConsultaReciboBase::DefinirServicoEAction() {
  Servico = GetUrlWsdl() + "CteRetRecepcao";
  SoapAction = Servico + "/cteRetRecepcao";
}

void TCTeConsultaReciboBase::DefinirDadosMsg() {
  // Blanks around the receipt number are dropped here, so a value pasted with spaces still gives a
  // well-formed request; the Recibo field itself keeps them.
  WriteReceiptRequest(kNamespaceCTe, "CTe", TpAmb, text::Trim(Recibo, " "));
}

void TCTeConsultaReciboBase::LerResposta() {
  RetWS = nfe::ExtrairElementoSoap(RetornoWS, {"cteRetRecepcaoResult"});
  // A new object for each answer, since polling can come through here several times and the
  // protocols of an earlier round must not mix with those of the next.
  CTeRetorno = nfe::TRetConsReciDFe("CTe");
  // The parser gets the text with its entities decoded, while RetWS keeps the element as it came.
  CTeRetorno.XmlRetorno = texto::DecodificarEntidades(RetWS);
  CTeRetorno.LerXML();
  CopyReceiptAnswer(CTeRetorno);
}

std::string TCTeConsultaReciboBase::MsgLogBase() const {
  const auto& r = CTeRetorno;
  return Linha("Versão Layout", r.versao) + Linha("Ambiente", TipoAmbienteToStr(r.tpAmb)) +
         Linha("Versão Aplicativo", r.verAplic) + Linha("Recibo", r.nRec) +
         Linha("Status Código", std::to_string(r.cStat)) + Linha("Status Descrição", r.xMotivo) +
         Linha("UF", CodigoUFToUF(r.cUF));
}

void TCTeRetRecepcao::Clear() {
  // Clearing undoes the previous answer: every listed CT-e it named loses
  // the protocol data the answer wrote.
  for (const auto& prot : CTeRetorno.ProtDFe)
    for (int i = 0; i < FConhecimentos.Count(); ++i)
      if (Conhecimento& c = FConhecimentos.Items(i); c.NumID() == RemoverPrefixoChave(prot.chDFe))
        c.CTe().procCTe.LimparProtocolo();
  // Has to come after the loop, because it replaces CTeRetorno and with it the very list of
  // protocols the loop walks to find the CT-e to reset.
  LimparConsulta(stCTeRetRecepcao);
}

bool TCTeRetRecepcao::TratarResposta() {
  LerResposta();
  return cStat == 105;  // still in process: ask again
}

// True needs both a batch that ended as 104 and at least one confirmed CT-e in the list. The
// status is tested first, so a batch still at 105 when the polling ends, or refused, writes no
// protocol to any CT-e.
bool TCTeRetRecepcao::Executar() {
  Clear();
  FOwner.SetStatus(stCTeRetRecepcao);
  // The destructor puts the component back to idle on every way out, including the exception
  // AplicarProtocolos raises on a digest mismatch.
  struct Ocioso {
    TFiscCTe& c;
    ~Ocioso() { c.SetStatus(stCTeIdle); }
  } ocioso{FOwner};
  PollWhileInProcess(false);
  return cStat == 104 && AplicarProtocolos();
}

// Spreads the batch answer over the loaded list in three steps: match each protocol to its CT-e by
// key, collect the CT-e left unconfirmed into Msg, then take over the first protocol's key, number
// and status as the result of the service. A mismatch raised halfway leaves the protocols handled
// before it in place.
bool TCTeRetRecepcao::AplicarProtocolos() {
  const auto& prots = CTeRetorno.ProtDFe;
  // The first protocol speaks for the batch: its reason replaces the batch's own text. An answer
  // without protocols keeps that text.
  if (!prots.empty()) Msg = xMotivo = prots[0].xMotivo;
  for (const auto& p : prots) {
    Conhecimento* c = ConhecimentoDaChave(FConhecimentos, p.chDFe);
    // A protocol whose key is not in the list is passed over without an error, so the list may
    // hold fewer CT-e than the batch that was sent.
    if (!c) continue;
    nfe::TProcDFe prot;
    prot.chDFe = p.chDFe;
    prot.dhRecbto = p.dhRecbto;
    prot.nProt = p.nProt;
    prot.digVal = p.digVal;
    prot.cStat = p.cStat;
    prot.xMotivo = p.xMotivo;
    // Processed CT-e get the full treatment: fields, envelope with protocol, and file. The others
    // fall through to the plain copy below, which leaves their XML untouched, so a rejected CT-e
    // never carries an envelope.
    if (TFiscCTe::cStatProcessado(p.cStat)) {
      AnexarProtocolo(FOwner, *c, prot, p.tpAmb, p.verAplic, VersaoServico, p.XMLprotDFe);
      continue;
    }
    // AnexarProtocolo makes the same check for the processed ones; this covers the rest. The
    // comparison is exact, and an answer without a digest passes.
    if (FPConfiguracoesCTe.Geral().ValidarDigest && !p.digVal.empty() && p.digVal != c->CTe().signature.DigestValue)
      throw EFiscCTeException("DigestValue do documento " + c->NumID() + " não confere.");
    nfe::TProcDFe& d = c->CTe().procCTe;
    d.tpAmb = p.tpAmb;
    d.verAplic = p.verAplic;
    d.chDFe = p.chDFe;
    d.dhRecbto = p.dhRecbto;
    d.nProt = p.nProt;
    d.digVal = p.digVal;
    d.cStat = p.cStat;
    d.xMotivo = p.xMotivo;
  }
  bool algum = false;
  std::string naoConfirmados;
  // Walks the whole list, not just the CT-e the answer named, so one left out of the answer is
  // reported too. A CT-e numbered 12 with status 539 adds "12->539-" and its message. One
  // confirmed CT-e among fifty is enough for a true result, with the other forty-nine listed in
  // Msg.
  for (int i = 0; i < FConhecimentos.Count(); ++i) {
    Conhecimento& c = FConhecimentos.Items(i);
    if (c.Confirmado())
      algum = true;
    else
      naoConfirmados += std::to_string(c.CTe().ide.nCT) + "->" + std::to_string(c.cStat()) + "-" + c.Msg() + "\r\n";
  }
  if (!naoConfirmados.empty()) Msg += "Conhecimento(s) não confirmados:\r\n" + naoConfirmados;
  if (!prots.empty()) {
    ChaveCTe = prots[0].chDFe;
    Protocolo = prots[0].nProt;
    // From here on cStat no longer holds the batch's 104 but the first document's status, for
    // example 100. That is why Executar compares it with 104 before calling this method.
    cStat = prots[0].cStat;
  }
  return algum;
}

std::string TCTeRetRecepcao::GerarMsgLog() {
  return MsgLogBase() + Linha("cMsg", std::to_string(CTeRetorno.cMsg)) + Linha("xMsg", CTeRetorno.xMsg);
}

void TCTeRecibo::Clear() { LimparConsulta(stCTeRecibo); }

// Here true means done, the opposite sense of TCTeRetRecepcao, where true asks for another round.
// A batch still at 105 gives false, and the protocols are left in CTeRetorno without being applied
// to the list.
bool TCTeRecibo::TratarResposta() {
  LerResposta();
  return cStat == 104;
}

std::string TCTeRecibo::GerarMsgLog() { return MsgLogBase(); }

// ---- situation query ----

TCTeConsulta::TCTeConsulta(TFiscCTe& AOwner, TConhecimentos& AConhecimentos)
    : TSituationQueryBase(AOwner), FConhecimentos(AConhecimentos) {}

// Stores the bare key: "CTe" followed by 44 characters is kept as the 44 characters. A key that
// fails validation raises with the text as given and leaves the stored key unchanged. The equality
// test runs first, so an empty text passes unchecked while no key is stored.
void TCTeConsulta::SetCTeChave(const std::string& v) {
  if (v == FCTeChave) return;
  const std::string chave = RemoverPrefixoChave(v);
  if (!ValidarChaveAcesso(chave)) throw EFiscCTeException("Chave \"" + v + "\" inválida.");
  FCTeChave = chave;
}

// The reset matters for retCancCTe and procEventoCTe: TratarResposta assigns them only when the
// answer has a cancellation or events, so leftovers from an earlier key would otherwise be taken
// for this one's.
void TCTeConsulta::Clear() {
  Preparar(stCTeConsulta, LayCTeConsulta, "ped-sit", "sit");
  ClearSituationFields(FPConfiguracoesCTe.WebServices().Ambiente, FPConfiguracoesCTe.WebServices().UFCodigo());
  RetCTeDFe.clear();
  protCTe = nfe::TProcDFe();
  retCancCTe = TRetCancCTe();
  procEventoCTe.Clear();
}

void TCTeConsulta::DefinirURL() {
  HeaderElement = V4() ? "" : "cteCabecMsg";
  // The state comes from the key, not from the settings, because a CT-e is queried at the
  // authority that issued it: a key starting with 35 goes to state 35 whatever the configured
  // state is.
  cUF = ExtrairUFChaveAcesso(FCTeChave);
  bool ok = false;
  // In the key, two digits of state, four of year and month and fourteen of CNPJ come first, so
  // the model sits at offset 20. A key shorter than 22 characters counts as "57", and a model that
  // is not recognised falls back to moCTe in the lookup.
  const TModeloCTe modelo = StrToModeloCTe(ok, FCTeChave.size() >= 22 ? FCTeChave.substr(20, 2) : "57");
  // The first listed CT-e decides the environment for the query; the setting counts only when the
  // list is empty, as it is after TFiscCTe::Consultar is called with a key. The lookup and the
  // request both use this value.
  TpAmb = FConhecimentos.Count() > 0 ? FConhecimentos.Items(0).CTe().ide.tpAmb
                                     : FPConfiguracoesCTe.WebServices().Ambiente;
  double v = VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF);
  VersaoServico.clear();
  URL.clear();
  FOwner.LerServicoDeParams(Layout, UFPorForma(FPConfiguracoesCTe.Geral().FormaEmissao, CodigoUFToUF(cUF)),
                            ok ? modelo : moCTe, v, URL, TpAmb);
  VersaoServico = Versao2(v);
}

void TCTeConsulta::DefinirServicoEAction() {
  // Layout 4.00 has its own service name, while the action after it stays the same for both.
  Servico = GetUrlWsdl() + (V4() ? "CTeConsultaV4" : "CteConsulta");
  SoapAction = Servico + "/cteConsultaCT";
}

void TCTeConsulta::DefinirDadosMsg() {
  // Depends on DefinirURL having run: TpAmb and VersaoServico are both settled there.
  TConsSitCTe c;
  c.tpAmb = TpAmb;
  c.chCTe = FCTeChave;
  c.Versao = VersaoServico;
  DadosMsg = c.GerarXML();
}

std::string TCTeConsulta::GerarUFSoap() { return "<cUF>" + std::to_string(cUF) + "</cUF>"; }

// Works in two halves. The first settles Protocolo, DhRecbto and Msg from the answer: a
// cancellation protocol or cancellation event takes precedence over the authorisation protocol.
// The second, reached only for a processed or cancelled status, updates the matching CT-e of the
// list and writes the files. Both halves report through the return value, where false means the
// CT-e is neither processed nor cancelled.
bool TCTeConsulta::TratarResposta() {
  RetWS = nfe::ExtrairElementoSoap(RetornoWS, {"cteConsultaCTResult"});
  TRetConsSitCTe r(VersaoServico);
  r.XmlRetorno = RetWS;
  r.LerXml();
  CopySituationAnswer(r);
  DhRecbto = r.dhRecbto;
  bool resolvido = false;
  // A status above zero shows that the answer did carry this block. A cancellation event found
  // further down still overwrites the number and time taken here.
  if (r.retCancCTe.cStat > 0) {
    retCancCTe = r.retCancCTe;
    Protocolo = r.retCancCTe.nProt;
    DhRecbto = r.retCancCTe.dhRecbto;
    resolvido = true;
  }
  protCTe = r.protCTe;
  // With no key set beforehand, the one in the protocol becomes the key that the list search and
  // the file names below work with.
  if (FCTeChave.empty()) {
    FCTeChave = RemoverPrefixoChave(r.protCTe.chDFe);
    DhRecbto = r.protCTe.dhRecbto;
  }
  if (r.procEventoCTe.Count() > 0) {
    procEventoCTe = r.procEventoCTe;
    for (const auto& ev : r.procEventoCTe)
      for (const auto& ret : ev.RetEventoCTe.retEvento) {
        const TRetInfEvento& ri = ret.RetInfEvento;
        // Other events, such as corrections, are kept in procEventoCTe but do not touch the
        // result. There is no break, so among several cancellations the last one in the answer
        // stands.
        if (ri.tpEvento != teCancelamento) continue;
        Protocolo = ri.nProt;
        DhRecbto = ri.dhRegEvento;
        Msg = ri.xMotivo;
        resolvido = true;
      }
  }
  // The authorisation data counts only when no cancellation was found; otherwise it would hide the
  // cancellation's number and time.
  if (!resolvido && !r.protCTe.nProt.empty()) {
    Protocolo = r.protCTe.nProt;
    DhRecbto = r.protCTe.dhRecbto;
    Msg = r.protCTe.xMotivo;
  }
  const bool ok = TFiscCTe::cStatProcessado(cStat) || TFiscCTe::cStatCancelado(cStat);
  if (!ok) return false;
  const bool temEventos = RetWS.find("<procEventoCTe") != std::string::npos;
  // Without a loaded list there is nothing to attach the protocol to, so at most the events are
  // filed.
  if (FConhecimentos.Count() == 0) {
    if (ExtrairEventos && FPConfiguracoesCTe.Arquivos().SalvarEvento && temEventos) SalvarEventos();
    return true;
  }
  Conhecimento* c = ConhecimentoDaChave(FConhecimentos, FCTeChave);
  // The query still succeeds for a key outside the list, but nothing is attached or written.
  if (!c) return true;
  // Decides whether the protocol is attached: it must be present and not itself a cancellation.
  // State 51 answering 101 is the exception and is attached even so.
  const bool completo = (!r.XMLprotCTe.empty() && !TFiscCTe::cStatCancelado(r.protCTe.cStat)) ||
                        (cUF == 51 && cStat == 101);
  const std::string& assinado = c->CTe().signature.DigestValue;
  // Letter case is ignored here, and an unsigned CT-e or an answer without a digest passes. It
  // runs before the first write to procCTe, so a mismatch leaves the CT-e's protocol data as it
  // was.
  if (FPConfiguracoesCTe.Geral().ValidarDigest && !r.protCTe.digVal.empty() && !assinado.empty() &&
      text::UpperAscii(r.protCTe.digVal) != text::UpperAscii(assinado))
    throw EFiscCTeException("DigestValue do documento " + c->NumID() + " não confere.");
  nfe::TProcDFe& p = c->CTe().procCTe;
  // The status is updated even when the protocol is not attached, so a cancelled CT-e shows its
  // new state while keeping its other protocol data.
  p.cStat = r.protCTe.cStat;
  const TModeloCTe modelo = FPConfiguracoesCTe.Geral().ModeloDF();
  if (completo) {
    p.Id = r.protCTe.Id;
    p.tpAmb = r.tpAmb;
    p.verAplic = r.verAplic;
    p.chDFe = r.chCTe;
    // Time and number are the ones settled above, so after a cancellation event they are the
    // event's, while digest and reason come from the authorisation protocol.
    p.dhRecbto = DhRecbto;
    p.nProt = Protocolo;
    p.digVal = r.protCTe.digVal;
    p.xMotivo = r.protCTe.xMotivo;
    const TEnvelopeModelo& m = ModeloDe(modelo);
    nfe::TProcDFe proc(VersaoServico, std::string("xmlns=\"") + kNamespaceCTe + "\"", m.envelope, m.documento);
    // An XML declaration may stand only at the very start of a document, so it is cut before the
    // signed text goes inside the envelope.
    proc.XML_DFe = SemDeclaracao(c->XMLAssinado());
    proc.XML_prot = r.XMLprotCTe;
    c->DefinirXMLOriginal(proc.GerarXML());
  }
  // The CT-e with its events, whether or not its protocol was attached now.
  RetCTeDFe.clear();
  if (temEventos) {
    // Read after the possible DefinirXMLOriginal above, so the text includes the protocol just
    // attached. What lies between the envelope's opening tag and its closing tag is taken; if
    // either is not found, the procCTe part stays empty.
    const std::string& x = c->XMLOriginal;
    const std::string env = modelo == moCTeSimp ? "cteSimpProc" : "cteProc";
    const size_t ab = x.find("<" + env), fe = x.find("</" + env + ">");
    const size_t i = ab == std::string::npos ? std::string::npos : x.find('>', ab);
    const std::string conteudo = i == std::string::npos || fe == std::string::npos ? "" : x.substr(i + 1, fe - i - 1);
    // All events are taken as one run of text, from the first one to the end of the answer
    // element, or to the end of the text when that tag is absent.
    const size_t b = RetWS.find("<procEventoCTe"), e = RetWS.find("</retConsSitCTe", b);
    RetCTeDFe = "<CTeDFe><procCTe versao=\"" + versao + "\">" + conteudo + "</procCTe><procEventoCTe versao=\"" +
                versao + "\">" + RetWS.substr(b, e == std::string::npos ? std::string::npos : e - b) +
                "</procEventoCTe></CTeDFe>";
  }
  auto& a = FPConfiguracoesCTe.Arquivos();
  if (completo && a.Salvar && (!a.SalvarApenasCTeProcessados || c->Processado())) {
    const TCTe& doc = c->CTe();
    const std::string pasta =
        a.GetPathCTe(a.EmissaoPathCTe ? doc.ide.dhEmi : DataHoraAtualDoFusoDFe(FOwner), doc.emit.CNPJ, doc.emit.IE);
    if (!RetCTeDFe.empty()) FOwner.Gravar(FCTeChave + "-CTeDFe.xml", RetCTeDFe, pasta);
    GravarProcessado(FOwner, *c);
  }
  // The events are filed as their own setting says (SalvarEvento), whatever
  // the document's files do.
  if (ExtrairEventos) SalvarEventos();
  return true;
}

void TCTeConsulta::SalvarEventos() {
  auto& a = FPConfiguracoesCTe.Arquivos();
  if (!a.SalvarEvento) return;
  for (const auto& item : procEventoCTe) {
    const TRetEventoCTe& ev = item.RetEventoCTe;
    const std::string& x = ev.XML;
    // Strips the outer element, from the first ">" to the last "</", so the content can be wrapped
    // again with version and namespace. Text without both marks in that order is skipped.
    const size_t b = x.find('>'), e = x.rfind("</");
    if (b == std::string::npos || e == std::string::npos || e < b) continue;
    std::string xml = "<procEventoCTe versao=\"" + versao + "\" xmlns=\"" + kNamespaceCTe + "\">" +
                      x.substr(b + 1, e - b - 1) + "</procEventoCTe>";
    // Named by the event Id of the text (code, key, sequence), or by the
    // time when the text has none; a name that is no key names no file.
    std::string id;
    // Six characters cover Id=" and the letters ID. The rest is six digits of event code, 44 of
    // key and the sequence, which has two digits before 4.00 and three from then on: 52 or 53
    // characters. The min keeps substr from throwing on a text that ends early.
    if (const size_t p = xml.find("Id="); p != std::string::npos)
      id = xml.substr(std::min(p + 6, xml.size()), versao == "4.00" ? 53 : 52);
    else
      id = texto::FormatarDataHora(NowLocal(), "yyyymmddhhnnss");
    if (!ChaveNomeiaArquivo(id)) continue;
    // The signature loses its "ds:" prefix but stays in the signature
    // namespace (an unprefixed Signature in the CT-e namespace is none).
    for (const auto& [de, para] : {std::pair<std::string, std::string>{"<ds:", "<"}, {"</ds:", "</"},
                                   {" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"",
                                    " xmlns=\"http://www.w3.org/2000/09/xmldsig#\""}})
      for (size_t p = 0; (p = xml.find(de, p)) != std::string::npos; p += para.size()) xml.replace(p, de.size(), para);
    const std::string doc = ev.InfEvento.CNPJ;
    FOwner.Gravar(id + "-procEventoCTe.xml", xml,
                  a.GetPathEvento(ev.InfEvento.tpEvento, doc, {}, ev.InfEvento.dhEvento));
  }
}

std::string TCTeConsulta::GerarMsgLog() {
  return Linha("Versão Layout", versao) + Linha("Identificador", FCTeChave) +
         Linha("Ambiente", TipoAmbienteToStr(TpAmb)) + Linha("Versão Aplicativo", verAplic) +
         Linha("Status Código", std::to_string(cStat)) + Linha("Status Descrição", XMotivo) +
         Linha("UF", CodigoUFToUF(cUF)) + Linha("Chave Acesso", FCTeChave) +
         Linha("Recebimento", DataHoraTexto(DhRecbto)) + Linha("Protocolo", Protocolo) +
         Linha("Digest Value", protCTe.digVal);
}

// ---- number voiding ----

void TCTeInutilizacao::SetJustificativa(const std::string& v) {
  // Trimmed before counting, and counted in characters rather than bytes: "Erro de número" has 14
  // characters and is refused, though it takes 15 bytes in UTF-8.
  const std::string j = text::TrimSpace(v);
  std::string erro;
  if (j.empty())
    erro = "Informar uma Justificativa para Inutilização de numeração do Conhecimento Eletronico";
  else if (text::Utf8Length(j) < 15)
    erro = "A Justificativa para Inutilização de numeração do Conhecimento Eletronico deve ter no minimo 15 caracteres";
  if (erro.empty()) {
    FJustificativa = j;
    return;
  }
  // Raised unless the log handler marks it handled; the value is not kept.
  GerarException(erro);
}

void TCTeInutilizacao::Clear() {
  Preparar(stCTeInutilizacao, LayCTeInutilizacao, "ped-inu", "inu");
  ClearVoidingFields(FPConfiguracoesCTe.WebServices().Ambiente, FPConfiguracoesCTe.WebServices().UFCodigo());
}

void TCTeInutilizacao::DefinirURL() {
  HeaderElement = V4() ? "" : "cteCabecMsg";
  // Only these model codes can be voided; any other raises before an endpoint is looked up.
  // TFiscCTe::Inutilizar passes the code of the configured model.
  static constexpr struct {
    int codigo;
    TModeloCTe modelo;
  } kModelosInut[] = {{57, moCTe}, {64, moGTVe}, {67, moCTeOS}};
  const auto* m = std::find_if(std::begin(kModelosInut), std::end(kModelosInut),
                               [&](const auto& k) { return k.codigo == Modelo; });
  if (m == std::end(kModelosInut)) throw EFiscCTeException("Modelo Inválido: " + std::to_string(Modelo));
  double v = VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF);
  VersaoServico.clear();
  URL.clear();
  FOwner.LerServicoDeParams(Layout, FPConfiguracoesCTe.WebServices().UF(), m->modelo, v, URL);
  VersaoServico = Versao2(v);
}

void TCTeInutilizacao::DefinirServicoEAction() {
  Servico = GetUrlWsdl() + "CteInutilizacao";
  SoapAction = Servico + "/cteInutilizacaoCT";
}

void TCTeInutilizacao::DefinirDadosMsg() {
  // Raised before anything is built or signed, so no request leaves under layout 4.00.
  if (V4()) throw EFiscCTeException("A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado.");
  nfe::TinutDFe inut(std::string("xmlns=\"") + kNamespaceCTe + "\"", "CTe", "nCTIni", "nCTFin");
  inut.tpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
  inut.cUF = FPConfiguracoesCTe.WebServices().UFCodigo();
  inut.ano = Ano;
  inut.CNPJ = CNPJ;
  inut.modelo = Modelo;
  inut.serie = Serie;
  inut.nNumIni = NumeroInicial;
  inut.nNumFin = NumeroFinal;
  inut.xJust = FJustificativa;
  inut.Versao = VersaoServico;
  AssinarXML(inut.GerarXML(), "inutCTe", "infInut", "Falha ao assinar Inutilização de numeração.");
  // Read after GerarXML has run; GerarPrefixoArquivo makes the file name from it.
  ID = inut.ID;
}

bool TCTeInutilizacao::TratarResposta() {
  RetWS = nfe::ExtrairElementoSoap(RetornoWS, {"cteInutilizacaoCTResult"});
  nfe::TRetInutDFe r("CTe", "nCTIni", "nCTFin");
  r.XmlRetorno = RetWS;
  r.LerXml();
  CopyVoidingAnswer(r);
  // Both statuses get the combined document, but only 102 counts as success. After 682 the file is
  // there and TWebServices::Inutiliza still raises the message.
  if (cStat == 102 || cStat == 682) {
    XML_procInutCTe = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutCTe versao=\"") +
                      VersaoServico + "\" xmlns=\"" + kNamespaceCTe + "\">" + SemDeclaracao(DadosMsg) + RetWS +
                      "</ProcInutCTe>";
    auto& a = FPConfiguracoesCTe.Arquivos();
    const std::string pasta = a.GetPathInu({}, a.SepararPorCNPJ ? CNPJ : std::string());
    const std::string nome = GerarPrefixoArquivo() + "-procInutCTe.xml";
    // The full name is set even when saving is switched off, so NomeArquivo alone does not prove
    // that a file exists.
    NomeArquivo = (std::filesystem::path(pasta) / nome).string();
    if (a.Salvar) FOwner.Gravar(nome, XML_procInutCTe, pasta);
  }
  return cStat == 102;
}

std::string TCTeInutilizacao::GerarMsgLog() {
  return Linha("Versão Layout", versao) + Linha("Ambiente", TipoAmbienteToStr(TpAmb)) +
         Linha("Versão Aplicativo", verAplic) + Linha("Status Código", std::to_string(cStat)) +
         Linha("Status Descrição", xMotivo) + Linha("UF", CodigoUFToUF(cUF)) +
         Linha("Recebimento", DataHoraTexto(dhRecbto));
}

// Only the digits of the Id go into a file name.
std::string TCTeInutilizacao::GerarPrefixoArquivo() {
  // The identifier from its first two digits on (the letters of an
  // alphanumeric CNPJ after them stay).
  const auto digito = [](char c) { return c >= '0' && c <= '9'; };
  // An Id such as "ID3519" gives "3519". A lone digit followed by a letter does not start the
  // name, and an Id without two digits in a row, or an empty one, is returned whole.
  for (size_t i = 0; i + 1 < ID.size(); ++i)
    if (digito(ID[i]) && digito(ID[i + 1])) return text::TrimSpace(ID.substr(i));
  return text::TrimSpace(ID);
}

// ---- taxpayer registry ----

void TCTeConsultaCadastro::Clear() {
  Preparar(stCTeCadastro, LayCTeCadastro, "ped-cad", "cad");
  ClearRegistryFields();
}

void TCTeConsultaCadastro::DefinirEnvelopeSoap() {
  // This service has its own envelope, with no header and the message in nfeDadosMsg under the
  // service's namespace, so Servico and DadosMsg must be filled before it is built.
  EnvelopeSoap = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope " + SoapEnvelopeAtributtes +
                 "><soap12:Body><nfeDadosMsg xmlns=\"" + Servico + "\">" + DadosMsg +
                 "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
}

// ---- generic sender ----

void TCTeEnvioWebService::Clear() {
  TCTeWebService::Clear();
  // Set after the base reset, so that this status is the one that remains.
  Status = stCTeEnvioWebService;
  ArqEnv.clear();
  ArqResp.clear();
  ClearSenderVersion();
}

// ---- the service set ----

TWebServices::TWebServices(TFiscCTe& AOwner)
    : TServiceSetBase(AOwner, AOwner.Conhecimentos(), AOwner.EventoCTe()),
      Inutilizacao(AOwner),
      ConsultaCadastro(AOwner),
      FOwner(AOwner) {}

bool TWebServices::Envia(const std::string& ALote, bool ASincrono) {
  Enviar.Clear();
  // More than a reset: it also strips the protocol data that the previous receipt answer wrote to
  // CT-e still in the list. Both clears come before Lote and Sincrono are set.
  Retorno.Clear();
  Enviar.Lote = ALote;
  Enviar.Sincrono = ASincrono;
  if (!Enviar.Executar()) FOwner.GerarException(Enviar.Msg);
  // A synchronous call ends here unless it came back with a receipt.
  if (Enviar.Sincrono && !(Enviar.cStat == 103 && !Enviar.Recibo.empty())) return true;
  Retorno.Recibo = Enviar.Recibo;
  if (!Retorno.Executar()) FOwner.GerarException(Retorno.Msg);
  return true;
}

bool TWebServices::EnviaOS(const std::string& ALote) {
  Enviar.Clear();
  Retorno.Clear();
  Enviar.Lote = ALote;
  // There is no receipt step for this model: the answer to the sending is final.
  if (!Enviar.Executar()) FOwner.GerarException(Enviar.Msg);
  return true;
}

void TWebServices::Inutiliza(const std::string& ACNPJ, const std::string& AJustificativa, int Ano, int Modelo,
                             int Serie, int NumeroInicial, int NumeroFinal) {
  const std::string cnpj = texto::LetrasENumerosMaiusculas(ACNPJ);
  // An empty text from the validator means valid. The check comes before any field of Inutilizacao
  // is written, so a bad CNPJ leaves the service as it was.
  if (!FiscValidador::ValidarCNPJ(cnpj).empty()) throw EFiscCTeException("CNPJ: " + cnpj + ", inválido.");
  Inutilizacao.CNPJ = cnpj;
  Inutilizacao.Modelo = Modelo;
  Inutilizacao.Serie = Serie;
  Inutilizacao.Ano = Ano;
  Inutilizacao.NumeroInicial = NumeroInicial;
  Inutilizacao.NumeroFinal = NumeroFinal;
  Inutilizacao.SetJustificativa(AJustificativa);
  if (!Inutilizacao.Executar()) FOwner.GerarException(Inutilizacao.Msg);
}

}  // namespace quinvo::cte
