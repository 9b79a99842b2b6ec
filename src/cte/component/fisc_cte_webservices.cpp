/*
 * Builds the requests to the CT-e web services and reads their answers: service status, reception,
 * events and document distribution, plus the integrator parameters of the taxpayer query. Each
 * service supplies steps to a shared base: the endpoint, the service name and SOAP action, the
 * message, the reading of the answer. The order counts, since DefinirURL settles the layout, the
 * version and, for reception, the model that the later steps use. Request and answer travel in
 * shared fields, with DadosMsg going out and RetWS holding the part cut from RetornoWS. Reception
 * and events write results back into the caller's documents and events, while distribution fills
 * its own answer object and saves the files received.
 */
#include "cte/component/fisc_cte.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "cte/component/service_parts.h"
#include "cte/xml/cte_reader.h"
#include "cte/xml/cte_writer.h"
#include "dfe/base/access_key.h"
#include "dfe/dsig/schema_cache.h"
#include "dfe/services/integrador.h"
#include "dfe/soap/family_web_service_impl.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfe/services/web_services.h"
#include "platform/base/text.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"

namespace quinvo::cte {

using namespace dfe;

}  // namespace quinvo::cte

// Generates the base template's member code for the CT-e types in this translation unit. An
// explicit instantiation must stand in a namespace enclosing the template's own, which is why
// quinvo::cte is closed above and reopened below.
template class quinvo::dfe::TFamilyWebService<quinvo::cte::TFiscCTe, quinvo::cte::TStatusFiscCTe,
                                              quinvo::cte::stCTeIdle, quinvo::cte::TLayOutCTe,
                                              quinvo::cte::LayCTeStatusServico>;

namespace quinvo::cte {

TCTeWebService::TCTeWebService(TFiscCTe& AOwner)
    : TCTeFamilyWebService(AOwner, "cteCabecMsg", "cteDadosMsg"), FPConfiguracoesCTe(AOwner.Configuracoes()) {}

// Follows the configured version, not that of the documents in a list.
bool TCTeWebService::V4() const { return FPConfiguracoesCTe.Geral().VersaoDF == ve400; }

// Chooses model, state and version for the endpoint. The settings are the fallback for an empty
// list; otherwise the first document decides for all of them, and only its environment is compared
// with the configured one. The contingency forms come last because they replace the state: a first
// document from state 35 goes to "SVC-RS" under teSVCRS.
void TCTeWebService::AlvoDaLista(TConhecimentos& lista, TModeloCTe& modelo, std::string& uf, double& versao) {
  modelo = FPConfiguracoesCTe.Geral().ModeloDF();
  uf = FPConfiguracoesCTe.WebServices().UF();
  versao = VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF);
  if (lista.Count() > 0) {
    const TCTe& c = lista.Items(0).CTe();
    modelo = ModeloDoCTe(c);
    uf = CodigoUFToUF(c.ide.cUF);
    versao = c.infCTe.versao;
    // Stops before anything is sent, so a first document made for one environment does not reach
    // the other one's endpoint.
    if (c.ide.tpAmb != FPConfiguracoesCTe.WebServices().Ambiente)
      throw EFiscCTeException(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
  }
  const auto forma = FPConfiguracoesCTe.Geral().FormaEmissao;
  if (forma == teSVCRS) uf = "SVC-RS";
  if (forma == teSVCSP) uf = "SVC-SP";
}

void TCTeStatusServico::Clear() {
  Preparar(stCTeStatusServico, LayCTeStatusServico, "ped-sta", "sta");
  ClearStatusFields(FPConfiguracoesCTe.WebServices().Ambiente, FPConfiguracoesCTe.WebServices().UFCodigo());
}

void TCTeStatusServico::DefinirURL() {
  TCTeWebService::DefinirURL();
  // Layout 4.00 sends no SOAP header. The choice is made after the base step, so it is the one
  // that stands.
  HeaderElement = V4() ? "" : "cteCabecMsg";
}

void TCTeStatusServico::DefinirServicoEAction() {
  // The letter case of the names differs between the versions ("CTe" and "Cte") and is part of the
  // service's identity, so it must not be unified.
  Servico = GetUrlWsdl() + (V4() ? "CTeStatusServicoV4" : "CteStatusServico");
  SoapAction = Servico + "/cteStatusServicoCT";
}

void TCTeStatusServico::DefinirDadosMsg() { WriteStatusRequest(V4(), V4() ? "CTe" : "Cte", kNamespaceCTe); }

bool TCTeStatusServico::TratarResposta() {
  RetWS = nfe::ExtrairElementoSoap(RetornoWS, {"cteStatusServicoCTResult"});
  // The reader expects the root with a capital T. Old and new names are both 18 characters long,
  // and the search is case-sensitive, so a replaced name no longer matches and the loop ends.
  for (std::string::size_type p; (p = RetWS.find("retConsStatServCte")) != std::string::npos;)
    RetWS.replace(p, 18, "retConsStatServCTe");
  ReadStatusAnswer("CTe");
  return cStat == 107 || cStat == 113;
}

TCTeRecepcao::TCTeRecepcao(TFiscCTe& AOwner, TConhecimentos& AConhecimentos)
    : TCTeWebService(AOwner), FConhecimentos(AConhecimentos) {}

// Drops the receipt, protocol and status of the previous transmission, so that they cannot be
// taken for results of the next one.
void TCTeRecepcao::Clear() {
  Preparar(stCTeRecepcao, LayCTeRecepcao, "env-lot", "rec");
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  Recibo.clear();
  Protocolo.clear();
  cStat = TMed = 0;
  dhRecbto = {};
  TpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
  cUF = FPConfiguracoesCTe.WebServices().UFCodigo();
  CTeRetornoSincrono = TRetConsSitCTe(VersaoServico);
}

void TCTeRecepcao::InicializarServico() {
  // Layout 4.00 has only the synchronous reception.
  if (V4()) Sincrono = true;
  TCTeWebService::InicializarServico();
}

void TCTeRecepcao::DefinirURL() {
  std::string uf;
  double v = 0;
  // The endpoint is that of the first listed CT-e's model and state; the
  // layout, the message and the reading of the answer go by the settings'.
  TModeloCTe modeloLista = moCTe;
  AlvoDaLista(FConhecimentos, modeloLista, uf, v);
  FModelo = FPConfiguracoesCTe.Geral().ModeloDF();
  // The first document's state replaces the configured one from Clear, even when a contingency
  // form has sent the endpoint elsewhere.
  if (FConhecimentos.Count() > 0) cUF = FConhecimentos.Items(0).CTe().ide.cUF;
  // Only the plain CT-e has two layouts; for the other models Sincrono makes no difference here.
  switch (FModelo) {
    case moCTeOS: Layout = LayCTeRecepcaoOS; break;
    case moCTeSimp: Layout = LayCTeRecepcaoSimp; break;
    case moGTVe: Layout = LayCTeRecepcaoGTVe; break;
    case moCTe: Layout = Sincrono ? LayCTeRecepcaoSinc : LayCTeRecepcao; break;
  }
  // In effect the header remains for just two cases before layout 4.00: the CT-e OS and the plain
  // CT-e sent as a batch.
  HeaderElement = V4() || FModelo == moCTeSimp || FModelo == moGTVe || (FModelo == moCTe && Sincrono) ? ""
                                                                                                      : "cteCabecMsg";
  TpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
  // Emptied before the lookup, so no address or version of an earlier call can be left behind.
  // VersaoServico is then formatted from v after the lookup has run.
  VersaoServico.clear();
  URL.clear();
  FOwner.LerServicoDeParams(Layout, uf, modeloLista, v, URL);
  VersaoServico = Versao2(v);
}

void TCTeRecepcao::DefinirServicoEAction() {
  // One row per model, and two for the plain CT-e, where Sincrono picks between them. Each row
  // holds the service name and action for layout 4.00 and for the earlier ones. With moGTVe on
  // 4.00, Servico ends in "CTeRecepcaoGTVeV4" and SoapAction adds "/cteRecepcaoGTVe" to it. A new
  // model needs a row here as well as a case in DefinirURL, or Servico and SoapAction keep their
  // former values.
  struct TServico {
    TModeloCTe modelo;
    bool sincrono;
    const char* v4;
    const char* antes;
    const char* acaoV4;
    const char* acaoAntes;
  };
  static constexpr TServico kServicos[] = {
      {moCTeOS, true, "CTeRecepcaoOSV4", "CteRecepcaoOS", "/cteRecepcaoOS", "/cteOSRecepcao"},
      {moCTeSimp, true, "CTeRecepcaoSimpV4", "CTeRecepcaoSimpV4", "/cteRecepcaoSimp", "/cteRecepcaoSimp"},
      {moGTVe, true, "CTeRecepcaoGTVeV4", "CTeRecepcaoGTVe", "/cteRecepcaoGTVe", "/cteRecepcaoGTVe"},
      {moCTe, true, "CTeRecepcaoSincV4", "CteRecepcaoSinc", "/cteRecepcao", "/cteRecepcaoSinc"},
      {moCTe, false, "CteRecepcao", "CteRecepcao", "/cteRecepcaoLote", "/cteRecepcaoLote"},
  };
  for (const auto& s : kServicos)
    if (s.modelo == FModelo && (FModelo != moCTe || s.sincrono == Sincrono)) {
      Servico = GetUrlWsdl() + (V4() ? s.v4 : s.antes);
      SoapAction = Servico + (V4() ? s.acaoV4 : s.acaoAntes);
      return;
    }
}

namespace {

// The element of that name as it stands in the text, its tags and attributes
// included: the document of a processed envelope, without the envelope.
// Empty when the text holds none.
std::string ElementoInteiro(const std::string& xml, const std::string& nome) {
  // The character after the name must be a closing bracket or white space: a search for "CTe"
  // would otherwise stop at "CTeOS". The first closing tag after that ends the element, so it must
  // not contain another of the same name. An opening tag with no closing tag gives an empty
  // string.
  const std::string abre = "<" + nome, fecha = "</" + nome + ">";
  for (std::size_t p = xml.find(abre); p != std::string::npos; p = xml.find(abre, p + 1)) {
    const std::size_t d = p + abre.size();
    if (d < xml.size() && xml[d] != '>' && !std::isspace(static_cast<unsigned char>(xml[d]))) continue;
    const std::size_t e = xml.find(fecha, d);
    return e == std::string::npos ? std::string() : xml.substr(p, e + fecha.size() - p);
  }
  return {};
}

}  // namespace

void TCTeRecepcao::DefinirDadosMsg() {
  // Two shapes of message. The asynchronous plain CT-e puts all signed documents into one batch;
  // every other case sends a single bare document. XMLAssinado signs documents that are not signed
  // yet, so building the message can change them.
  const int n = FConhecimentos.Count();
  if (FModelo == moCTe && !Sincrono) {
    std::string m = std::string("<enviCTe xmlns=\"") + kNamespaceCTe + "\" versao=\"" + VersaoServico + "\"><idLote>" +
                    Lote + "</idLote>";
    for (int i = 0; i < n; ++i) m += ElementoInteiro(FConhecimentos.Items(i).XMLAssinado(), "CTe");
    DadosMsg = m + "</enviCTe>";
  } else {
    // The names serve the error text only. More than one document is refused here because this
    // form of the request has no batch element to hold them.
    static constexpr struct {
      TModeloCTe modelo;
      const char* nome;
    } kNomes[] = {{moCTeOS, "CT-e OS"}, {moCTeSimp, "CT-e Simplificado"}, {moGTVe, "GTV-e"}, {moCTe, "CT-e"}};
    for (const auto& k : kNomes)
      if (k.modelo == FModelo && n > 1)
        FOwner.GerarException(std::string("ERRO: Conjunto de ") + k.nome + " transmitidos (máximo de 1 " + k.nome +
                ") excedido. Quantidade atual: " + std::to_string(n));
    // An empty list has no first item: the list's index error ends the call.
    DadosMsg = ElementoInteiro(FConhecimentos.Items(0).XMLAssinado(), ModeloDe(FModelo).documento);
    // In this branch moCTe can only be the synchronous one. Plain text is therefore left to the
    // CT-e OS and the simplified CT-e before layout 4.00.
    const bool comprimir = V4() || FModelo == moGTVe || FModelo == moCTe;
    if (comprimir) {
      // MsgUnZip keeps the readable XML, since DadosMsg is about to become compressed bytes
      // written as Base64 text, which can stand inside an XML element.
      MsgUnZip = DadosMsg;
      DadosMsg = crypto::Base64Encode(codec::GzipCompress(DadosMsg));
    }
  }
  // Characters, as the authority counts them (an accented letter is one).
  const size_t caracteres = text::Utf8Length(DadosMsg);
  if (caracteres > 512000)
    FOwner.GerarException("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
                          std::to_string(caracteres / 1024) + " Kbytes");
  // GerarPrefixoArquivo prefers the receipt when there is one, so an old receipt would give this
  // transmission's files the wrong name.
  Recibo.clear();
}

// The asynchronous batch answer brings only a receipt, with 103 as the accepted status. The
// synchronous answers can bring the protocol itself, which is attached to the document it names.
bool TCTeRecepcao::TratarResposta() {
  RetWS = nfe::ExtrairElementoSoap(RetornoWS, {"cteRecepcaoLoteResult", "cteRecepcaoOSResult", "cteOSRecepcaoResult",
                                               "cteRecepcaoOSCTResult", "cteRecepcaoSincResult",
                                               "CTeRecepcaoGTVeResult", "cteRecepcaoSimpResult", "cteRecepcaoResult"});
  if (FModelo == moCTe && !Sincrono) {
    TretEnvDFe r;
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
    Recibo = text::Trim(r.infRec.nRec, " ");
    return cStat == 103;
  }
  // The answer is read as a situation answer: its root takes that name
  // (found in any letter case; the CT-e OS answer has had three names).
  std::string lido = RetWS;
  // Lowering ASCII letters keeps the length, so a position found in the lowered text is valid in
  // the original.
  const std::string minusculo = text::LowerAscii(lido);
  std::string raiz = ModeloDe(FModelo).raizResposta;
  if (FModelo == moCTeOS)
    for (const char* nome : {"retCTeOS", "retEnviOS", "retConsReciCTe"})
      if (minusculo.find(text::LowerAscii(nome)) != std::string::npos) {
        // The first listed name that occurs wins, so the order of the names decides when an answer
        // contains more than one.
        raiz = nome;
        break;
      }
  // Every occurrence, letter case ignored.
  const std::string raizMin = text::LowerAscii(raiz);
  // The new name is 13 characters long, and the search resumes right after it. Without that step,
  // an answer whose root already has this name would be found at the same place for ever.
  for (std::string::size_type p = 0; (p = text::LowerAscii(lido).find(raizMin, p)) != std::string::npos; p += 13)
    lido.replace(p, raiz.size(), "retConsSitCTe");
  // A new object for each answer, so no field of the previous one survives where this answer is
  // silent.
  CTeRetornoSincrono = TRetConsSitCTe(VersaoServico);
  CTeRetornoSincrono.XmlRetorno = lido;
  CTeRetornoSincrono.LerXml();
  const TRetConsSitCTe& r = CTeRetornoSincrono;
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cUF = r.cUF;
  if (FModelo == moCTe) dhRecbto = r.protCTe.dhRecbto;
  // The protocol speaks for the document and the outer fields for the request, so the protocol's
  // status and reason come first. An answer without a protocol falls back to the outer ones, which
  // then explain the refusal.
  cStat = r.protCTe.cStat > 0 ? r.protCTe.cStat : r.cStat;
  xMotivo = !r.protCTe.xMotivo.empty() ? r.protCTe.xMotivo : r.xMotivo;
  Msg = xMotivo;
  // The result rests on the protocol's own status, not on cStat. With no protocol the method
  // returns false, but cStat and xMotivo are already filled.
  if (!TFiscCTe::cStatProcessado(r.protCTe.cStat)) return false;
  Protocolo = r.protCTe.nProt;
  // A protocol whose key matches no listed document is attached to nothing, and the call still
  // counts as processed.
  if (Conhecimento* c = ConhecimentoDaChave(FConhecimentos, r.protCTe.chDFe))
    AnexarProtocolo(FOwner, *c, r.protCTe, r.tpAmb, r.verAplic, VersaoServico, r.XMLprotCTe);
  return true;
}

// Besides returning the prefix, sets ArqResp for the synchronous cases: "pro-rec" with the receipt
// as prefix, or "pro-lot" with the lot number when there is no receipt.
std::string TCTeRecepcao::GerarPrefixoArquivo() {
  // Lote is read trimmed; only idLote carries it as given.
  const std::string lote = text::Trim(Lote, " \t\r\n");
  if (FModelo == moCTe && !Sincrono) return lote;
  if (!Recibo.empty()) {
    ArqResp = "pro-rec";
    return Recibo;
  }
  ArqResp = "pro-lot";
  return lote;
}

void TCTeConsultaCadastro::DefinirParamsIntegrador() {
  // The cast gives null both for no integrator and for one of another type, and then nothing needs
  // to be prepared. Otherwise the parameters of the former call are cleared before the new ones
  // are set.
  auto* i = dynamic_cast<TFiscIntegrador*>(FOwner.Integrador());
  if (!i) return;
  i->Clear();
  i->Parametros.SetValue("versaoDados", VersaoServico);
  i->NomeMetodo = "CadConsultaCadastro2Soap12";
}

namespace {

// The detail group of each event type that has one; its schema and its
// element share the name.
TSchemaCTe SchemaDoDetalhe(TFiscTipoEvento tipo) {
  // An event type without a row yields schErro, which DefinirDadosMsg takes as having no detail to
  // check. A new event type with a detail group needs a row here, or its detail goes out without
  // its own schema check.
  static constexpr struct {
    TFiscTipoEvento tipo;
    TSchemaCTe schema;
  } kDetalhes[] = {{teCCe, schevCCeCTe},
                   {teCancelamento, schevCancCTe},
                   {teEPEC, schevEPECCTe},
                   {teMultiModal, schevRegMultimodal},
                   {tePrestDesacordo, schevPrestDesacordo},
                   {teGTV, schevGTV},
                   {teComprEntrega, schevCECTe},
                   {teCancComprEntrega, schevCancCECTe},
                   {teCancPrestDesacordo, schevCancPrestDesacordo},
                   {teInsucessoEntregaCTe, schevIECTe},
                   {teCancInsucessoEntregaCTe, schevCancIECTe},
                   {teSolicApropCredPres, schevApropriaCredPres},
                   {teVinculoPgto, schevVincPgto},
                   {teCancVinculoPgto, schevCancVincPgto},
                   {teSolicEstornoApropCredPres, schevEstornoApropCredPres}};
  for (const auto& k : kDetalhes)
    if (k.tipo == tipo) return k.schema;
  return schErro;
}

// The event's detail group written as a document of its own, in the CT-e
// namespace: what its published schema validates.
std::string DocumentoDoDetalhe(const std::string& dadosMsg, const std::string& grupo) {
  // The group is cut out of the request by its content, so the namespace it inherited there is
  // declared again on the new root. Without it the schema would not recognise the elements.
  const std::string conteudo = ExtrairElementoSoap(ExtrairElementoSoap(dadosMsg, {"detEvento"}), {grupo});
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + grupo + " xmlns=\"" + kNamespaceCTe + "\">" +
         conteudo + "</" + grupo + ">";
}

}  // namespace

TCTeEnvEvento::TCTeEnvEvento(TFiscCTe& AOwner, TEventoCTe& AEvento) : TCTeWebService(AOwner), FEvento(AEvento) {}

void TCTeEnvEvento::Clear() {
  Preparar(stCTeEvento, LayCTeEvento, "ped-eve", "eve");
  cStat = 0;
  xMotivo.clear();
  TpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
  // The previous answer goes too, so that GerarMsgLog cannot report it for a call that brought
  // none.
  EventoRetorno = TRetEventoCTe{};
}

bool TCTeEnvEvento::Executar() {
  // An empty lot still makes the call: it clears the last answer and stops
  // at the list's index error when the endpoint asks for the first event,
  // so nothing unsent reads as registered.
  FAtual = 0;
  if (FEvento.Evento.Count() == 0) return TCTeWebService::Executar();
  // One complete call per event, with FAtual telling the other methods which event is current. The
  // first failure ends the batch: events already registered stay so, the later ones are not sent,
  // and FAtual is left on the event that failed.
  for (; FAtual < FEvento.Evento.Count(); ++FAtual)
    if (!TCTeWebService::Executar()) return false;
  return true;
}

void TCTeEnvEvento::DefinirURL() {
  const TInfEvento& e = FEvento.Evento.GetItem(FAtual).InfEvento;
  // The events the state of the key registers; the presumed-credit ones go
  // to the SVRS section whatever the state; every other event (the EPEC,
  // the recipient's manifestations) to the national service, whose address
  // the section of the key's state gives.
  static constexpr TFiscTipoEvento kDoEstado[] = {
      teCCe, teCancelamento, teMultiModal, tePrestDesacordo, teGTV, teComprEntrega, teCancComprEntrega,
      teCancPrestDesacordo, teInsucessoEntregaCTe, teCancInsucessoEntregaCTe, teVinculoPgto, teCancVinculoPgto};
  // Both presumed-credit events count as state events for the layout, although their section is
  // replaced further down.
  const bool credito = e.tpEvento == teSolicApropCredPres || e.tpEvento == teSolicEstornoApropCredPres;
  const bool doEstado =
      credito || std::find(std::begin(kDoEstado), std::end(kDoEstado), e.tpEvento) != std::end(kDoEstado);
  // An event type missing from the table above goes to the national layout, so a new one handled
  // by the states has to be added there.
  Layout = doEstado ? LayCTeEvento : LayCTeEventoAN;
  // Taken from the event, not from the settings; DefinirDadosMsg writes this same value into the
  // message, so message and endpoint agree.
  TpAmb = e.tpAmb;
  const std::string chave = RemoverPrefixoChave(e.chCTe);
  bool ok = false;
  // The model sits after state (2), year and month (4) and CNPJ (14), hence offset 20. A key
  // shorter than 22 characters counts as model 57, and a code that is not recognised falls back to
  // moCTe in the lookup below.
  const TModeloCTe modelo = StrToModeloCTe(ok, chave.size() >= 22 ? chave.substr(20, 2) : "57");
  std::string uf = CodigoUFToUF(ExtrairUFChaveAcesso(chave));
  const auto forma = FPConfiguracoesCTe.Geral().FormaEmissao;
  // The order of these tests sets the priority: a contingency form replaces the key's state, and
  // the presumed-credit events then replace even that.
  if (forma == teSVCRS) uf = "SVC-RS";
  if (forma == teSVCSP) uf = "SVC-SP";
  if (credito) uf = "SVRS";
  double v = VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF);
  VersaoServico.clear();
  URL.clear();
  // The endpoint of the event's own environment.
  FOwner.LerServicoDeParams(Layout, uf, ok ? modelo : moCTe, v, URL, TpAmb);
  VersaoServico = Versao2(v);
  HeaderElement = V4() ? "" : "cteCabecMsg";
}

void TCTeEnvEvento::DefinirServicoEAction() {
  Servico = GetUrlWsdl() + (V4() ? "CTeRecepcaoEventoV4" : "CteRecepcaoEvento");
  SoapAction = Servico + "/cteRecepcaoEvento";
}

void TCTeEnvEvento::DefinirDadosMsg() {
  // A batch holding just the current event. It works on a copy, so the environment set below does
  // not alter the caller's event.
  TEventoCTe um;
  um.Versao = VersaoServico;
  um.idLote = idLote;
  // The writer's options are the component's.
  auto& geral = FPConfiguracoesCTe.Geral();
  um.Opcoes().SetFormatoAlerta(geral.FormatoAlerta());
  um.Opcoes().SetRetirarAcentos(geral.RetirarAcentos);
  um.Opcoes().SetRetirarEspacos(geral.RetirarEspacos);
  um.Opcoes().SetIdentarXML(geral.IdentarXML);
  FiscUtil::DateTime::TimeZoneConfGlobal() = FPConfiguracoesCTe.WebServices().TimeZoneConf;
  auto& item = um.Evento.New();
  item.InfEvento = FEvento.Evento.GetItem(FAtual).InfEvento;
  item.InfEvento.tpAmb = TpAmb;
  um.GerarXml();
  // The Id made during generation goes back to the caller's event, because TratarResposta builds
  // the file name from it.
  FEvento.Evento.GetItem(FAtual).InfEvento.Id = item.InfEvento.Id;
  // Signing comes before the schema checks, which read the signed text from DadosMsg.
  AssinarXML(um.XmlEnvio, "eventoCTe", "infEvento", "Falha ao assinar o Envio de Evento ");
  const TSchemaCTe detalhe = SchemaDoDetalhe(item.InfEvento.tpEvento);
  Msg.clear();
  std::string erro;
  double versao = 0;
  // from_chars ignores the locale, so "4.00" gives 4 even where a comma is the decimal sign. A
  // text that is not a number leaves versao at 0.
  std::from_chars(VersaoServico.data(), VersaoServico.data() + VersaoServico.size(), versao);
  bool ok = FOwner.SSL().Validar(DadosMsg, FOwner.GerarNomeArqSchema(Layout, versao), erro);
  // The detail group alone, against its own schema. Events without a group
  // of their own (the recipient's manifestations) carry no detail to check.
  if (ok && detalhe != schErro)
    ok = FOwner.SSL().Validar(DocumentoDoDetalhe(DadosMsg, SchemaCTeToStr(detalhe)),
                              FOwner.GerarNomeArqSchemaEvento(detalhe, versao), erro);
  // Msg is set before the throw, so the reason stays on the service for a caller that catches the
  // exception.
  if (!ok) {
    Msg = erro;
    throw EFiscCTeException("Falha na validação dos dados do Evento: " + erro);
  }
}

// Checks two levels: the status of the lot, then that of the event inside it. True means the lot
// was accepted; an event can still have been refused, so its own result must be read from its
// RetInfEvento.
bool TCTeEnvEvento::TratarResposta() {
  RetWS = nfe::ExtrairElementoSoap(RetornoWS, {"cteRecepcaoEventoResult"});
  VerificarSemResposta();
  EventoRetorno = TRetEventoCTe{};
  EventoRetorno.XmlRetorno = RetWS;
  EventoRetorno.LerXml();
  cStat = EventoRetorno.cStat;
  xMotivo = EventoRetorno.xMotivo;
  Msg = xMotivo;
  TpAmb = EventoRetorno.tpAmb;
  // The same three codes decide for the lot and for the single event.
  const auto registrado = [](int st) { return st == 134 || st == 135 || st == 136; };
  // A refused lot touches no event.
  if (!registrado(cStat)) return false;
  auto& item = FEvento.Evento.GetItem(FAtual);
  // The answer is matched to the current event by access key, not by position, and the first match
  // ends the search.
  for (auto& r : EventoRetorno.retEvento) {
    if (r.RetInfEvento.chCTe != item.InfEvento.chCTe) continue;
    TRetInfEvento& ri = item.RetInfEvento;
    ri.tpAmb = r.RetInfEvento.tpAmb;
    ri.nProt = r.RetInfEvento.nProt;
    ri.dhRegEvento = r.RetInfEvento.dhRegEvento;
    ri.cStat = r.RetInfEvento.cStat;
    ri.xMotivo = r.RetInfEvento.xMotivo;
    ri.chCTe = r.RetInfEvento.chCTe;
    // A refused event has its status and reason copied above but gets no processed document and no
    // file.
    if (registrado(ri.cStat)) {
      const std::string proc = DocumentoProcessado();
      auto& a = FPConfiguracoesCTe.Arquivos();
      // Named by the event Id (code, key, sequence) only.
      const std::string id = RemoverPrefixoChave(item.InfEvento.Id);
      // Without the "ID" prefix, 52 characters are event code (6), key (44) and a two-digit
      // sequence; 53 means a three-digit one. Any other length, or characters that
      // ChaveNomeiaArquivo refuses, means that no file is written.
      if (a.SalvarEvento && !proc.empty() && (id.size() == 52 || id.size() == 53) && ChaveNomeiaArquivo(id)) {
        const TInfEvento& primeiro = FEvento.Evento.GetItem(0).InfEvento;
        const std::string pasta = a.GetPathEvento(
            primeiro.tpEvento, item.InfEvento.CNPJ, item.InfEvento.detEvento.IE);
        const std::string nome = id + "-procEventoCTe.xml";
        // The path is recorded in the caller's event and in the answer only if the write
        // succeeded.
        if (FOwner.Gravar(nome, proc, pasta)) ri.NomeArquivo = r.RetInfEvento.NomeArquivo =
            (std::filesystem::path(pasta) / nome).string();
      }
      // Entities are decoded for the text kept in memory only; the file was written from proc
      // before this step.
      std::string xml = texto::DecodificarEntidades(proc);
      // Looks at the very start of the text only, so the declaration is added once at most.
      if (xml.rfind("<?xml", 0) != 0) xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml;
      ri.XML = r.RetInfEvento.XML = xml;
    }
    break;
  }
  return true;
}

// procEventoCTe of the signed request and the answer: the request's
// infEvento and signature, the answer's infEvento.
std::string TCTeEnvEvento::DocumentoProcessado() const {
  // Returns the first element whose tag begins with the name, both tags included. The 3 covers the
  // opening and closing signs of the end tag. For "Signature" the element itself comes before
  // SignatureValue inside it, and the end tag is searched with its closing sign, so the inner one
  // does not match.
  const auto elemento = [](const std::string& x, const std::string& nome) -> std::string {
    const size_t b = x.find("<" + nome);
    const size_t e = b == std::string::npos ? b : x.find("</" + nome + ">", b);
    return e == std::string::npos ? std::string() : x.substr(b, e + nome.size() + 3 - b);
  };
  const std::string infEnvio = elemento(DadosMsg, "infEvento"), infResposta = elemento(RetWS, "infEvento");
  const std::string assinatura = elemento(DadosMsg, "Signature");
  const size_t abre = assinatura.find('>');
  // If a part is missing the result is empty, which TratarResposta takes as nothing to save.
  if (infEnvio.empty() || infResposta.empty() || abre == std::string::npos) return {};
  // Drops the opening tag and the 12 characters of the closing one. The opening tag is written
  // anew with the XML signature namespace, so the content has it declared whatever the request's
  // tag looked like.
  const std::string conteudoAssinatura = assinatura.substr(abre + 1, assinatura.size() - abre - 1 - 12);
  const std::string v = FOwner.LerVersaoDeParams(LayCTeEvento);
  return "<procEventoCTe versao=\"" + v + "\" xmlns=\"" + kNamespaceCTe + "\"><eventoCTe versao=\"" + v + "\">" +
         infEnvio + "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" + conteudoAssinatura +
         "</Signature></eventoCTe><retEventoCTe versao=\"" + v + "\">" + infResposta + "</retEventoCTe></procEventoCTe>";
}

std::string TCTeEnvEvento::GerarMsgLog() {
  std::string r = "Versão Layout: " + EventoRetorno.versao + " \r\nAmbiente: " +
                  TipoAmbienteToStr(EventoRetorno.tpAmb) + " \r\nVersão Aplicativo: " + EventoRetorno.verAplic +
                  " \r\nStatus Código: " + std::to_string(EventoRetorno.cStat) +
                  " \r\nStatus Descrição: " + EventoRetorno.xMotivo + " \r\n";
  // An answer without events has no first item to read, so the reception line is left out.
  if (!EventoRetorno.retEvento.Empty())
    r += "Recebimento: " +
         dfe::texto::FormatarDataHoraOuVazio(EventoRetorno.retEvento.GetItem(0).RetInfEvento.dhRegEvento,
                                             "dd/mm/yyyy hh:nn:ss") +
         " \r\n";
  return r;
}

// The batch number; the further events of a batch, each sent in a call of
// its own, add their position so that their files stay apart.
std::string TCTeEnvEvento::GerarPrefixoArquivo() {
  // With idLote 7, the first three events give "7", "7-2" and "7-3".
  return FAtual == 0 ? std::to_string(idLote) : std::to_string(idLote) + "-" + std::to_string(FAtual + 1);
}

// No header; Mato Grosso reads the envelope under the prefix "soap" (the
// SOAP 1.2 namespace either way).
void TCTeEnvEvento::DefinirEnvelopeSoap() {
  const std::string p = FPConfiguracoesCTe.WebServices().UFCodigo() == 51 ? "soap" : "soap12";
  // Servico is the namespace of the body element and DadosMsg its content, so both must be set
  // before the envelope is built.
  EnvelopeSoap = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + p +
                 ":Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                 "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:" +
                 p + "=\"http://www.w3.org/2003/05/soap-envelope\"><" + p + ":Body><cteDadosMsg xmlns=\"" + Servico +
                 "\">" + DadosMsg + "</cteDadosMsg></" + p + ":Body></" + p + ":Envelope>";
}

TDistribuicaoDFe::TDistribuicaoDFe(TFiscCTe& AOwner) : TCTeWebService(AOwner) {
  // The parsed answer exists from the start: a fresh component reads an
  // empty one.
  retDistDFeInt = std::make_unique<nfe::TRetDistDFeInt>(&FPConfiguracoesCTe.Arquivos(), "CTe");
}

// Replaces the answer object, which ends the life of the former one: references to its documents
// do not survive a new query. ListaArqs likewise starts empty, so it lists the names of one query.
void TDistribuicaoDFe::Clear() {
  Preparar(stCTeDistDFeInt, LayCTeDistDFeInt, "con-dist-dfe", "dist-dfe");
  BodyElement = "cteDistDFeInteresse";
  HeaderElement.clear();
  retDistDFeInt = std::make_unique<nfe::TRetDistDFeInt>(&FPConfiguracoesCTe.Arquivos(), "CTe");
  ListaArqs.clear();
  NomeArq.clear();
}

void TDistribuicaoDFe::DefinirURL() {
  // The version asked for is a fixed 1.0, independent of the configured CT-e layout, and the
  // address comes from the "AN" section whatever the state.
  double v = 1.0;
  VersaoServico.clear();
  URL.clear();
  FOwner.LerServicoDeParams(Layout, "AN", FPConfiguracoesCTe.Geral().ModeloDF(), v, URL);
  VersaoServico = Versao2(v);
  HeaderElement = V4() ? "" : "cteCabecMsg";
}

void TDistribuicaoDFe::DefinirServicoEAction() {
  Servico = GetUrlWsdl() + "CTeDistribuicaoDFe";
  SoapAction = Servico + "/cteDistDFeInteresse";
}

// An alphanumeric party such as "12.abc.345/01de-35" is sent as "12ABC34501DE35".
void TDistribuicaoDFe::DefinirDadosMsg() {
  TDistDFeInt d(VersaoServico, true, "chCTe", "consChCTe", std::string("xmlns=\"") + kNamespaceCTe + "\"");
  d.tpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
  d.cUFAutor = cUFAutor;
  // The party reduced to its letters and digits in upper case, kept so.
  CNPJCPF = texto::LetrasENumerosMaiusculas(text::TrimSpace(CNPJCPF));
  d.CNPJCPF = CNPJCPF;
  d.ultNSU = ultNSU;
  d.NSU = NSU;
  // A key of blanks is no key: the query goes by the last NSU.
  d.Chave = text::TrimSpace(chCTe);
  DadosMsg = "<cteDadosMsg>" + d.GerarXML() + "</cteDadosMsg>";
}

// An empty result means that the document gets no file. That covers schemas outside these cases,
// and keys or Ids of the wrong length or with characters unfit for a file name. A valid key gives
// the 44 characters plus "-cte.xml".
std::string TDistribuicaoDFe::NomeDocumento(const nfe::TdocZipCollectionItem& it) {
  switch (it.schema) {
    case schprocCTe:
    case schprocCTeOS:
    case schprocGTVe:
    case schprocCTeSimp: {
      // Digits and, for an alphanumeric CNPJ, capital letters only.
      const std::string chave = text::Trim(it.resDFe.chDFe, " ");
      return chave.size() == 44 && ChaveNomeiaArquivo(chave) ? chave + "-cte.xml" : std::string();
    }
    case schprocEventoCTe: {
      // ID + event code (6) + key (44) + sequence (2 or 3).
      const std::string id = it.procEvento.Id;
      // Requires the prefix at the very start, so cutting two characters off below removes exactly
      // "ID".
      if (id.rfind("ID", 0) != 0) return {};
      const std::string d = id.substr(2);
      return (d.size() == 52 || d.size() == 53) && ChaveNomeiaArquivo(d) ? d + "-procEventoCTe.xml" : std::string();
    }
    default: return {};
  }
}

bool TDistribuicaoDFe::TratarResposta() {
  RetWS = nfe::ExtrairElementoSoap(RetornoWS, {"cteDistDFeInteresseResult"});
  // No answer to read: the send reports it with this service's own text.
  if (RetWS.empty()) throw std::runtime_error("Erro ao obter resposta do webservice.");
  retDistDFeInt->XmlRetorno = RetWS;
  retDistDFeInt->LerXml();
  for (auto& it : retDistDFeInt->docZip) {
    // Cleared on every turn, so after the loop it holds the last document's name, or nothing if
    // that one had none.
    NomeArq.clear();
    if (it.XML.empty()) continue;
    const std::string nome = NomeDocumento(it);
    it.Arquivo = nome;
    it.NomeArq.clear();
    if (nome.empty()) continue;
    // The name is listed even when saving is switched off, so an entry here does not prove that a
    // file exists.
    ListaArqs.push_back(nome);
    NomeArq = nome;
    auto& arquivos = FPConfiguracoesCTe.Arquivos();
    if (arquivos.Salvar) {
      // The issue date (else the event's) when the settings ask for it, else now.
      TDateTime data{};
      // Event documents may carry no issue date, hence the fallback to the event's date. If
      // neither is used, the zero date stays.
      if (arquivos.EmissaoPathCTe) {
        data = it.resDFe.dhEmi;
        if (texto::EhDataZero(data)) data = it.procEvento.dhEvento;
      }
      // Events and documents have separate download folders, and an event's folder also depends on
      // its type.
      it.Pasta = it.schema == schprocEventoCTe
                     ? arquivos.GetPathDownloadEvento(it.procEvento.tpEvento, it.resDFe.xNome, it.procEvento.CNPJ,
                                                      it.resDFe.IE, data)
                     : arquivos.GetPathDownload(it.resDFe.xNome, it.resDFe.CNPJCPF, it.resDFe.IE, data);
      it.NomeArq = (std::filesystem::path(it.Pasta) / nome).string();
      FOwner.Gravar(nome, it.XML, it.Pasta);
    }
  }
  Msg = retDistDFeInt->xMotivo;
  // Either status counts as a successful query. For any other one, Msg has already been given the
  // reason.
  return retDistDFeInt->cStat == 137 || retDistDFeInt->cStat == 138;
}

std::string TDistribuicaoDFe::GerarMsgLog() {
  // The answer object exists from construction on, so the log text can be built even before the
  // first answer.
  const auto& r = *retDistDFeInt;
  return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteToStr(r.tpAmb) +
         " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " + std::to_string(r.cStat) +
         " \r\nStatus Descrição: " + r.xMotivo +
         " \r\nResposta: " + dfe::texto::FormatarDataHoraOuVazio(r.dhResp, "dd/mm/yyyy hh:nn:ss") +
         " \r\nÚltimo NSU: " + r.ultNSU + " \r\nMáximo NSU: " + r.maxNSU + " \r\n";
}

// The exception's own text is ignored, so every error reported through here reads the same,
// including the empty answer thrown by TratarResposta.
std::string TDistribuicaoDFe::GerarMsgErro(const std::exception&) {
  return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}


// ---- the component ----

}  // namespace quinvo::cte
