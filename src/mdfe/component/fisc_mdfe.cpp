/*
 * Ties the loaded manifests, the event batch and the web services together behind one component.
 * The sending and querying calls check their input, fill the matching service object, run it and
 * report a refusal through GerarException. That call may return when a handler deals with the
 * error, so it is followed by a return of false. Other methods derive schema file names, service
 * addresses and the QR code text from the configuration and the XML. Service objects are reused
 * between calls, so their input fields have to be set again each time.
 */
#include "mdfe/component/fisc_mdfe.h"

#include <sstream>

#include "dfe/base/access_key.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/fiscal_text.h"
#include "mdfe/component/web_services.h"
#include "platform/base/number.h"

namespace quinvo::mdfe {

using namespace quinvo::dfe;
namespace tx = quinvo::dfe::texto;

TFiscMDFe::TFiscMDFe(TComponent* AOwner)
    : dfe::TFiscDFe(AOwner, &TFiscMDFe::CreateConfiguracoes) {
  CopiarNameSpaceParaSSL();
  FManifestos = std::make_unique<TManifestos>(*this);
  FEventoMDFe = std::make_unique<TEventoMDFe>();
  FWebServices = std::make_unique<TWebServices>(*this);
}

TFiscMDFe::~TFiscMDFe() {
  if (FDAMDFE && FDAMDFE->FiscMDFe() == this) {
    TFiscMDFeDAMDFeClass* d = FDAMDFE;
    // Dropped before the printer is told, so SetFiscMDFe no longer finds this component pointing
    // at it and does not call back into an object under destruction.
    FDAMDFE = nullptr;
    d->SetFiscMDFe(nullptr);
  }
  FManifestos.reset();
  FEventoMDFe.reset();
  FWebServices.reset();
}

// Given to the base constructor as a function, since a virtual call made there would not yet reach
// this class.
std::unique_ptr<dfe::TConfiguracoes> TFiscMDFe::CreateConfiguracoes(dfe::TFiscDFe* AOwner) {
  return std::make_unique<TConfiguracoesMDFe>(AOwner);
}

void TFiscMDFe::Notification(TComponent* AComponent) {
  if (dynamic_cast<TFiscMDFeDAMDFeClass*>(AComponent) && FDAMDFE) FDAMDFE = nullptr;
}

// The handler runs only on a real change, and after FStatus is stored, so it already sees the new
// status.
void TFiscMDFe::SetStatus(TStatusFiscMDFe stNewStatus) {
  if (stNewStatus == FStatus) return;
  FStatus = stNewStatus;
  if (OnStatusChange) OnStatusChange();
}

void TFiscMDFe::SetDAMDFE(TFiscMDFeDAMDFeClass* Value) {
  if (Value == FDAMDFE) return;
  TFiscMDFeDAMDFeClass* antigo = FDAMDFE;
  // Assigned before either printer is called, which ends the mutual calls between this method and
  // SetFiscMDFe.
  FDAMDFE = Value;
  if (antigo && antigo->FiscMDFe() == this) antigo->SetFiscMDFe(nullptr);
  if (Value && Value->FiscMDFe() != this) Value->SetFiscMDFe(this);
}

std::string TFiscMDFe::NomeServicoToNomeSchema(const std::string& NomeServico) {
  bool ok = false;
  const TLayOutMDFe l = ServicoToLayOutMDFe(ok, NomeServico);
  // The URL layouts have no service name, so they end here as unknown and give an empty schema
  // name.
  return ok ? SchemaMDFeToStr(LayOutMDFeToSchema(l)) : std::string();
}

void TFiscMDFe::LerServicoDeParams(TLayOutMDFe LayOutServico, double& Versao, std::string& URL) {
  // The configured version goes in as the starting value, 3 for ve300, and the base lookup
  // receives it together with the emptied URL.
  Versao = VersaoMDFeToDbl(Configuracoes().Geral().VersaoDF);
  URL.clear();
  dfe::TFiscDFe::LerServicoDeParams(GetNomeModeloDFe(), Configuracoes().WebServices().UF(),
                                    Configuracoes().WebServices().Ambiente, LayOutMDFeToServico(LayOutServico),
                                    Versao, URL);
}

std::string TFiscMDFe::LerVersaoDeParams(TLayOutMDFe LayOutServico) {
  const double v = dfe::TFiscDFe::LerVersaoDeParams(GetNomeModeloDFe(), Configuracoes().WebServices().UF(),
                                                    Configuracoes().WebServices().Ambiente,
                                                    LayOutMDFeToServico(LayOutServico),
                                                    VersaoMDFeToDbl(Configuracoes().Geral().VersaoDF));
  // Two fixed decimals: 3 becomes 3.00.
  return number::FixedBinary(v, 2);
}

std::string TFiscMDFe::GerarNomeArqSchema(TLayOutMDFe ALayOut, double VersaoServico) {
  const std::string schema = NomeServicoToNomeSchema(LayOutMDFeToServico(ALayOut));
  if (schema.empty()) return {};
  double v = VersaoServico;
  return ObterArquivoSchema(schema, v);
}

namespace {
// Joins folder, schema name and version: folder /x, schevEncMDFe and 3 give
// /x/evEncMDFe_v3.00.xsd. Both kinds of slash count as an ending separator, an empty folder gives
// a bare file name, and version 0 gives no name at all.
std::string ArquivoSchema(TFiscMDFe& c, TSchemaMDFe s, double versao) {
  if (versao == 0) return {};
  std::string dir = c.Configuracoes().Arquivos().PathSchemas();
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir + SchemaMDFeToStr(s) + "_v" + number::FixedBinary(versao, 2) + ".xsd";
}
}  // namespace

std::string TFiscMDFe::GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico) {
  return ArquivoSchema(*this, IdentificaSchemaModal(AXML), VersaoServico);
}

std::string TFiscMDFe::GerarNomeArqSchemaEvento(TSchemaMDFe ASchemaEventoMDFe, double VersaoServico) {
  return ArquivoSchema(*this, ASchemaEventoMDFe, VersaoServico);
}

TSchemaMDFe TFiscMDFe::IdentificaSchema(const std::string& AXML) {
  // A manifest is recognised first, and a text with neither group also counts as one. Only a text
  // with infEvento and no infMDFe goes on to the event code.
  if (AXML.find("<infMDFe") != std::string::npos || AXML.find("<infEvento") == std::string::npos) return schMDFe;
  const size_t b = AXML.find("<tpEvento>");
  const size_t e = AXML.find("</tpEvento>");
  // The 10 is the length of the opening tag. With the tag at 0 and a six-digit code, the closing
  // tag is at 16 and 16 - 0 - 10 = 6 characters are taken.
  std::string codigo = b != std::string::npos && e != std::string::npos ? AXML.substr(b + 10, e - b - 10) : "";
  bool ok = false;
  switch (StrToTipoEvento(ok, tx::TrimFisc(codigo))) {
    case teCancelamento: return schevCancMDFe;
    case teEncerramento: return schevEncMDFe;
    default: return schevIncCondutorMDFe;
  }
}

TSchemaMDFe TFiscMDFe::IdentificaSchemaModal(const std::string& AXML) {
  const size_t b = AXML.find("<infModal");
  const size_t e = AXML.find("</infModal>");
  if (b == std::string::npos || e == std::string::npos) return schErro;
  // Cuts out the modal group first, so a tag of the same name elsewhere in the document cannot
  // decide the schema. The tags are compared as exact text, closing bracket included.
  const std::string modal = AXML.substr(b, e - b);
  struct {
    const char* tag;
    TSchemaMDFe schema;
  } constexpr kModais[] = {{"<rodo>", schmdfeModalRodoviario},
                           {"<aereo>", schmdfeModalAereo},
                           {"<aquav>", schmdfeModalAquaviario},
                           {"<ferrov>", schmdfeModalFerroviario}};
  for (const auto& m : kModais)
    if (modal.find(m.tag) != std::string::npos) return m.schema;
  return schErro;
}

std::string TFiscMDFe::GetURLQRCode(const TMDFe& FMDFe) {
  std::string url = LerURLDeParams(GetNomeModeloDFe(), CodigoUFToUF(FMDFe.Ide.cUF), FMDFe.Ide.tpAmb, "URL-QRCode", 0);
  // The parameters are appended directly, so the address needs its question mark first: an address
  // ending in qrCode continues as qrCode?chMDFe= and the key, then the environment.
  if (url.find('?') == std::string::npos) url += '?';
  const std::string chave = RemoverPrefixoChave(FMDFe.infMDFe.Id);
  url += "chMDFe=" + chave + "&tpAmb=" + TipoAmbienteToStr(FMDFe.Ide.tpAmb);
  // Only a manifest issued in contingency carries sign, computed with SHA-1 over the bare key and
  // written in Base64. The certificate is loaded before CalcHash is asked for it.
  if (FMDFe.Ide.tpEmis == teContingencia) {
    SSL().CarregarCertificadoSeNecessario();
    url += "&sign=" + SSL().CalcHash(chave, dgstSHA1, outBase64, true);
  }
  return url;
}

// The third argument takes no part in the lookup, which is made with version 0.
std::string TFiscMDFe::GetURLConsulta(int CUF, dfe::TFiscTipoAmbiente TipoAmbiente, double) {
  return LerURLDeParams(GetNomeModeloDFe(), CodigoUFToUF(CUF), TipoAmbiente, "URL-ConsultaMDFe", 0);
}

void TFiscMDFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                            const TStrings* sCC, const TStrings* Anexos, std::istream* StreamMDFe,
                            const std::string& NomeArq, const TStrings* sReplyTo, const TStrings* sBCC) {
  SetStatus(stMDFeEmail);
  // The destructor sets the status back to idle on every way out, also when the base raises while
  // sending.
  struct Ocioso {
    TFiscMDFe& c;
    ~Ocioso() { c.SetStatus(stMDFeIdle); }
  } ocioso{*this};
  dfe::TFiscDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamMDFe, NomeArq, sReplyTo, sBCC);
}

void TFiscMDFe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                                  const TStrings* sCC, const TStrings* Anexos, const TStrings* sReplyTo) {
  // The caller's attachments are copied, so adding the PDF leaves the original list as it was.
  TStrings anexos;
  if (Anexos) anexos = *Anexos;
  std::string xml;
  GravarStream(xml);
  // Has to come before ArquivoPDF is read. It also raises when no printer is linked, so DAMDFE()
  // is not null on the next line. The batch needs at least one event, because the attachment is
  // named after the first.
  ImprimirEventoPDF();
  anexos.Add(DAMDFE()->ArquivoPDF);
  const std::string nome =
      RemoverPrefixoChave(EventoMDFe().Evento[0].InfEvento.Id) + "-procEventoMDFe.xml";
  std::istringstream stream(xml);
  EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &stream, nome, sReplyTo, nullptr);
}

bool TFiscMDFe::GravarStream(std::string& AStream) {
  // An XmlEnvio already present is used as it stands; the XML is generated only when there is
  // none.
  if (EventoMDFe().XmlEnvio.empty()) EventoMDFe().GerarXml();
  AStream = EventoMDFe().XmlEnvio;
  return true;
}

bool TFiscMDFe::Enviar(const std::string& ALote, bool Imprimir, bool ASincrono) {
  WebServices().Enviar.Clear();
  WebServices().Retorno.Clear();
  // A refusal stops the call even when a log handler marks it handled.
  if (Manifestos().Count() <= 0) {
    GerarException("ERRO: Nenhum MDF-e adicionado ao Lote");
    return false;
  }
  if (Manifestos().Count() > 1) {
    GerarException("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: " +
                   std::to_string(Manifestos().Count()));
    return false;
  }
  // Signing comes before validation, so what is validated is the signed document.
  Manifestos().Assinar();
  Manifestos().Validar();
  const bool ok = WebServices().Envia(ALote, ASincrono);
  if (DAMDFE() && Imprimir)
    for (int i = 0; i < Manifestos().Count(); ++i)
      if (Manifestos()[i].Confirmado()) Manifestos()[i].Imprimir();
  return ok;
}

bool TFiscMDFe::Consultar(const std::string& AChave, bool AExtrairEventos) {
  if (Manifestos().Count() == 0 && AChave.empty()) {
    GerarException("ERRO: Nenhum MDF-e ou Chave Informada!");
    return false;
  }
  auto& c = WebServices().Consulta;
  // A given key wins over the loaded manifests, which are discarded; without one, each loaded
  // manifest is queried by its own key.
  if (!AChave.empty()) {
    Manifestos().Clear();
    c.SetMDFeChave(AChave);
    c.ExtrairEventos = AExtrairEventos;
    c.Executar();
  } else {
    for (int i = 0; i < Manifestos().Count(); ++i) {
      c.SetMDFeChave(Manifestos()[i].NumID());
      c.ExtrairEventos = AExtrairEventos;
      c.Executar();
    }
  }
  return true;
}

bool TFiscMDFe::ConsultarMDFeNaoEnc(const std::string& ACNPJCPF) {
  return WebServices().ConsultaMDFeNaoEnc(ACNPJCPF);
}

// Completes the single event of the batch from the loaded manifest, then sends it. Blank fields
// are filled and filled ones are kept, except tpAmb, which always comes from the configuration.
// With no manifest loaded the event goes out with what the caller put in it.
bool TFiscMDFe::EnviarEvento(int64_t idLote) {
  auto& eventos = EventoMDFe().Evento;
  if (eventos.Count() <= 0) {
    GerarException("ERRO: Nenhum Evento adicionado ao Lote");
    return false;
  }
  if (eventos.Count() > 1) {
    GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: " +
                   std::to_string(eventos.Count()));
    return false;
  }
  auto& s = WebServices().EnvEvento;
  s.idLote = idLote;
  for (auto& item : eventos) {
    TInfEvento& ev = item.InfEvento;
    if (ev.nSeqEvento == 0) ev.nSeqEvento = 1;
    ev.tpAmb = Configuracoes().WebServices().Ambiente;
    if (Manifestos().Count() == 0) continue;
    const std::string chave = RemoverPrefixoChave(ev.chMDFe);
    TManifesto* m = nullptr;
    if (chave.empty()) {
      // An event without a key belongs to the first loaded manifest. One with a key must match a
      // loaded manifest, so m is not null once this choice is over.
      m = &Manifestos()[0];
    } else {
      for (int i = 0; i < Manifestos().Count() && !m; ++i)
        if (Manifestos()[i].NumID() == chave) m = &Manifestos()[i];
      if (!m) {
        GerarException("Não existe MDFe com a chave [" + chave + "] carregado");
        return false;
      }
    }
    if (tx::TrimFisc(ev.CNPJCPF).empty()) ev.CNPJCPF = m->MDFe().emit.CNPJCPF;
    // Set before the protocol is looked for, because the query below uses ev.chMDFe.
    if (chave.empty()) ev.chMDFe = m->NumID();
    // A cancellation needs the authorisation protocol. The event's own is preferred, then the one
    // stored with the manifest, and only when both are blank is the service queried.
    if (ev.tpEvento == teCancelamento && tx::TrimFisc(ev.detEvento.nProt).empty()) {
      ev.detEvento.nProt = m->MDFe().procMDFe.nProt;
      if (ev.detEvento.nProt.empty()) {
        auto& c = WebServices().Consulta;
        c.SetMDFeChave(ev.chMDFe);
        if (!c.Executar()) {
          GerarException(c.Msg);
          return false;
        }
        ev.detEvento.nProt = c.Protocolo;
      }
    }
  }
  const bool ok = s.Executar();
  if (!ok) {
    GerarException(s.Msg);
    return false;
  }
  return ok;
}

// Cancels every loaded manifest in turn: query it, build one event from the answer, send it. If a
// later manifest raises, the events sent for the earlier ones stand.
bool TFiscMDFe::Cancelamento(const std::string& AJustificativa, int64_t ALote) {
  if (Manifestos().Count() == 0) {
    GerarException("ERRO: Nenhum MDF-e Informado!");
    return false;
  }
  for (int i = 0; i < Manifestos().Count(); ++i) {
    TManifesto& m = Manifestos()[i];
    auto& c = WebServices().Consulta;
    c.SetMDFeChave(m.NumID());
    if (!c.Executar()) throw Exception(c.Msg);
    // Emptied on each turn because EnviarEvento refuses a batch of more than one event.
    EventoMDFe().Evento.Clear();
    TInfEvento& ev = EventoMDFe().Evento.New().InfEvento;
    ev.CNPJCPF = m.MDFe().emit.CNPJCPF;
    ev.chMDFe = c.MDFeChave();
    ev.SetcOrgao(ev.cOrgao());
    ev.dhEvento = DataHoraAtualDoFusoDFe(*this);
    ev.tpEvento = teCancelamento;
    // Taken from the query just made, so EnviarEvento does not have to query again when the answer
    // brought a protocol.
    ev.detEvento.nProt = c.Protocolo;
    ev.detEvento.xJust = AJustificativa;
    try {
      EnviarEvento(ALote);
    } catch (const std::exception&) {
      throw Exception(WebServices().EnvEvento.EventoRetorno.xMotivo);
    }
  }
  return true;
}

namespace {
bool Distribuir(TFiscMDFe& c, TDistribuicaoDFe& d, const std::string& cnpj, const std::string& ult,
                const std::string& nsu) {
  // The service object is shared by both searches, so all the criteria are written each time. A
  // search by NSU passes an empty ult, which wipes the ultNSU left by an earlier search, and the
  // other way round.
  d.CNPJCPF = cnpj;
  d.ultNSU = ult;
  d.NSU = nsu;
  d.chMDFe.clear();
  if (!d.Executar()) {
    c.GerarException(d.Msg);
    return false;
  }
  return true;
}
}  // namespace

bool TFiscMDFe::DistribuicaoDFePorUltNSU(const std::string& ACNPJCPF, const std::string& AultNSU) {
  return Distribuir(*this, WebServices().DistribuicaoDFe, ACNPJCPF, AultNSU, {});
}

bool TFiscMDFe::DistribuicaoDFePorNSU(const std::string& ACNPJCPF, const std::string& ANSU) {
  return Distribuir(*this, WebServices().DistribuicaoDFe, ACNPJCPF, {}, ANSU);
}

// Sends nothing and ignores its arguments; it reports the refusal and gives false if
// GerarException returns.
bool TFiscMDFe::DistribuicaoDFePorChaveMDFe(const std::string&, const std::string&) {
  GerarException("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
  return false;
}

void TFiscMDFe::ImprimirEvento() {
  if (!DAMDFE()) throw EFiscMDFeException("Componente DAMDFE não associado.");
  DAMDFE()->ImprimirEVENTO(nullptr);
}

void TFiscMDFe::ImprimirEventoPDF() {
  if (!DAMDFE()) throw EFiscMDFeException("Componente DAMDFE não associado.");
  DAMDFE()->ImprimirEVENTOPDF(nullptr);
}

}  // namespace quinvo::mdfe
