/*
 * Runs each NF-e operation by filling a request from the loaded documents, the settings and the
 * arguments, then executing the matching web service. Cancellation and correction letters both
 * refill the one shared event list and go out through EnviarEvento, which completes missing fields
 * from the loaded documents. Schema names are found by going from layout to service to schema, and
 * service addresses come from the parameter tables by model, state and environment. The linked
 * DANFE printer is held without ownership and is forgotten when it is destroyed.
 */
#include "nfe/component/fisc_nfe.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "dfe/base/access_key.h"
#include "dfe/states/date_time.h"
#include "nfe/codes/conversions.h"
#include "dfe/states/uf_codes.h"
#include "nfe/qrcode/qrcode.h"
#include "nfe/services/web_services.h"
#include "platform/base/number.h"

namespace quinvo::nfe {

TFiscNFe::TFiscNFe(TComponent* AOwner)
    : dfe::TFiscDFe(AOwner, [](dfe::TFiscDFe* o) -> std::unique_ptr<dfe::TConfiguracoes> {
        // The base keeps the settings that this factory builds. Configuracoes() casts them to
        // TConfiguracoesNFe without a check, so the factory must go on returning that type.
        return std::make_unique<TConfiguracoesNFe>(o);
      }) {
  CopiarNameSpaceParaSSL();
  // The accessors dereference these pointers, so the documents, events and voiding data exist
  // before CriarWebServices receives this component.
  FNotasFiscais = std::make_unique<TNotasFiscais>(*this);
  FCartaCorrecao = std::make_unique<TCartaCorrecao>();
  FEventoNFe = std::make_unique<TEventoNFe>();
  FInutNFe = std::make_unique<TinutDFe>();
  FWebServices = CriarWebServices(*this);
  // A destroyed printer leaves the component unlinked.
  FFreeNoticeDANFE = TComponent::AddFreeNotification([this](TComponent* gone) {
    // The notice arrives for any component and is matched by address. The printer is not called
    // back, because it is already being destroyed.
    if (FDANFEComponente && gone == FDANFEComponente) {
      FDANFE = nullptr;
      FDANFEComponente = nullptr;
    }
  });
}

// TWebServices is only declared in the header, so the destructor has to be defined here, where the
// type is complete.
TFiscNFe::~TFiscNFe() {
  // The notice captures this, so it is withdrawn before anything else is torn down.
  TComponent::RemoveFreeNotification(FFreeNoticeDANFE);
  FNotasFiscais.reset();
  FCartaCorrecao.reset();
  FEventoNFe.reset();
  FInutNFe.reset();
  FWebServices.reset();
}

void TFiscNFe::SetDANFE(IFiscNFeDANFe* Value) {
  // Also ends the mutual calls: a printer that answers SetFiscNFe by calling SetDANFE with itself
  // stops here.
  if (Value == FDANFE) return;
  IFiscNFeDANFe* antigo = FDANFE;
  // The link is cleared before the old printer is told, so a call back with null finds nothing to
  // change. The old printer is told only if it still points here.
  FDANFE = nullptr;
  FDANFEComponente = nullptr;
  if (antigo && antigo->FiscNFe() == this) antigo->SetFiscNFe(nullptr);
  FDANFE = Value;
  // Null when the printer is not a TComponent. No removal notice can then match it, and it must be
  // unlinked before it is destroyed.
  FDANFEComponente = dynamic_cast<TComponent*>(Value);
  if (Value && Value->FiscNFe() != this) Value->SetFiscNFe(this);
}

void TFiscNFe::ImprimirEvento() {
  // The second test keeps the next call off a null pointer should GerarException return. The three
  // print methods below follow the same pattern.
  if (!FDANFE) GerarException("Componente DANFE não associado.");
  if (FDANFE) FDANFE->ImprimirEVENTO(nullptr);
}

void TFiscNFe::ImprimirEventoPDF() {
  if (!FDANFE) GerarException("Componente DANFE não associado.");
  if (FDANFE) FDANFE->ImprimirEVENTOPDF(nullptr);
}

void TFiscNFe::ImprimirInutilizacao() {
  if (!FDANFE) GerarException("Componente DANFE não associado.");
  if (FDANFE) FDANFE->ImprimirINUTILIZACAO(nullptr);
}

void TFiscNFe::ImprimirInutilizacaoPDF() {
  if (!FDANFE) GerarException("Componente DANFE não associado.");
  if (FDANFE) FDANFE->ImprimirINUTILIZACAOPDF(nullptr);
}

bool TFiscNFe::GravarStream(std::string& AStream) {
  // An XML already present is handed out as it is, even if events were changed since, so XmlEnvio
  // must be emptied to get a fresh one.
  if (EventoNFe().XmlEnvio.empty()) EventoNFe().GerarXml();
  AStream = EventoNFe().XmlEnvio;
  return true;
}

void TFiscNFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                           const TStrings* sCC, const TStrings* Anexos, std::istream* StreamNFe,
                           const std::string& NomeArq, const TStrings* sReplyTo, const TStrings* sBCC) {
  SetStatus(TStatusFiscNFe::stNFeEmail);
  try {
    // The qualified name calls the base version; without it this override would call itself.
    dfe::TFiscDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq, sReplyTo, sBCC);
  } catch (...) {
    // A failed send must also leave the component idle, and the bare throw passes the original
    // exception on. Both paths end in stIdle, whatever the status was before.
    SetStatus(TStatusFiscNFe::stIdle);
    throw;
  }
  SetStatus(TStatusFiscNFe::stIdle);
}

void TFiscNFe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                                 const TStrings* sCC, const TStrings* Anexos, const TStrings* sReplyTo) {
  // The attachment is named after the first event: without one there is nothing to send.
  if (EventoNFe().Evento.Count() == 0) {
    GerarException("ERRO: Nenhum Evento adicionado ao Lote");
    return;
  }
  TStrings anexos;
  // Works on a copy, so the PDF added below does not appear in the caller's list.
  if (Anexos) anexos = *Anexos;
  std::string xml;
  GravarStream(xml);
  // Prints first because the path is read from the printer afterwards. Without a linked printer
  // this raises and no e-mail is sent.
  ImprimirEventoPDF();
  if (FDANFE && !FDANFE->ArquivoPDF().empty()) anexos.Add(FDANFE->ArquivoPDF());
  std::string nome = dfe::RemoverPrefixoChave(EventoNFe().Evento.Items(0).InfEvento.id) + "-procEventoNFe.xml";
  // The stream and its text end with this method, so the send has to finish reading them before it
  // returns.
  std::istringstream stream(xml);
  EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &stream, nome, sReplyTo, nullptr);
}

void TFiscNFe::SetStatus(TStatusFiscNFe s) {
  if (s == FStatus) return;
  // Stored before the callback, so a handler that reads Status() sees the new value. Setting the
  // same status again does not notify.
  FStatus = s;
  if (OnStatusChange) OnStatusChange();
}

std::string TFiscNFe::GetNomeModeloDFe() { return ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF()); }

std::string TFiscNFe::NomeServicoToNomeSchema(const std::string& NomeServico) {
  bool ok = false;
  TLayOut l = ServicoToLayOut(ok, NomeServico);
  // The flag is needed because an unknown service still yields a valid layout, which would
  // otherwise name the wrong schema.
  return ok ? SchemaNFeToStr(LayOutToSchema(l)) : std::string();
}

// Looks for the marker elements in a fixed order and takes the first kind found. Text with none of
// them counts as a plain NF-e.
TSchemaNFe TFiscNFe::IdentificaSchema(const std::string& AXML) {
  if (AXML.find("<infNFe") != std::string::npos) return TSchemaNFe::schNfe;
  if (AXML.find("<infCanc") != std::string::npos) return TSchemaNFe::schcancNFe;
  if (AXML.find("<infInut") != std::string::npos) return TSchemaNFe::schInutNFe;
  if (AXML.find("<infEvento") != std::string::npos) {
    size_t b = AXML.find("<tpEvento>"), e = AXML.find("</tpEvento>");
    // The opening tag has 10 characters. With it at position 0 and the closing tag at 16, the
    // result is the 6 characters from position 10, such as 110111.
    std::string t = b == std::string::npos || e == std::string::npos ? "" : AXML.substr(b + 10, e - b - 10);
    t = text::Trim(t);
    if (t == "110111") return TSchemaNFe::schEnvEventoCancNFe;
    if (t == "210200" || t == "210210" || t == "210220" || t == "210240") return TSchemaNFe::schEnvConfRecebto;
    if (t == "110140") return TSchemaNFe::schEnvEPEC;
    // An event type not listed above, or a missing one, is treated as a correction letter.
    return TSchemaNFe::schEnvCCe;
  }
  return TSchemaNFe::schNfe;
}

std::string TFiscNFe::GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico) {
  // LayNFeEventoAN, for example, becomes service RecepcaoEvento and then schema envEvento.
  std::string schema = NomeServicoToNomeSchema(LayOutToServico(ALayOut));
  if (schema.empty()) return {};
  double v = VersaoServico;
  return ObterArquivoSchema(schema, v);
}

std::string TFiscNFe::GerarNomeArqSchemaEvento(TSchemaNFe s, double VersaoServico) {
  // Version zero yields no file name at all.
  if (VersaoServico == 0) return {};
  const std::string buf = number::FixedBinary(VersaoServico, 2);
  // With folder Schemas, model NFe and version 1, schEnvEPEC gives Schemas/e110140NFe_v1.00.xsd;
  // only EPEC carries the model name. An empty folder gets no delimiter, so the name stays
  // relative.
  std::string dir = Configuracoes().Arquivos().PathSchemas();
  // A folder spelled the Windows way keeps its own delimiter.
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += dir.find('\\') != std::string::npos ? '\\' : '/';
  return dir + SchemaEventoToStr(s) + (s == TSchemaNFe::schEnvEPEC ? GetNomeModeloDFe() : "") + "_v" + buf + ".xsd";
}

std::string TFiscNFe::LerVersaoDeParams(TLayOut LayOutServico) {
  double v = dfe::TFiscDFe::LerVersaoDeParams(GetNomeModeloDFe(), Configuracoes().WebServices().UF(),
                                               Configuracoes().WebServices().Ambiente, LayOutToServico(LayOutServico),
                                               VersaoDFToDbl(Configuracoes().Geral().VersaoDF));
  return number::FixedBinary(v, 2);
}

void TFiscNFe::LerServicoDeParams(TLayOut LayOutServico, double& Versao, std::string& URL, std::string& Servico,
                                  std::string& SoapAction) {
  auto forma = Configuracoes().Geral().FormaEmissao;
  // Under SVC contingency the addresses come from the shared section instead of the configured
  // state.
  std::string uf = forma == dfe::teSVCAN   ? "SVC-AN"
                   : forma == dfe::teSVCRS ? "SVC-RS"
                                           : Configuracoes().WebServices().UF();
  // Versao goes into the lookup holding the configured version. The texts are emptied so that
  // values from an earlier call cannot remain.
  Versao = VersaoDFToDbl(Configuracoes().Geral().VersaoDF);
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  dfe::TFiscDFe::LerServicoDeParams(GetNomeModeloDFe(), uf, Configuracoes().WebServices().Ambiente,
                                    LayOutToServico(LayOutServico), Versao, URL, Servico, SoapAction);
}

TVersaoQrCode TFiscNFe::AjustarVersaoQRCode(TVersaoQrCode AVersaoQRCode, TVersaoDF AVersaoXML) {
  // The qualifier selects the free function; the bare name would find this member and recurse.
  return nfe::AjustarVersaoQRCode(AVersaoQRCode, AVersaoXML);
}

std::string TFiscNFe::GetURLConsultaNFCe(int CUF, dfe::TFiscTipoAmbiente TipoAmbiente, double Versao) {
  bool ok = false;
  // The URL depends on the QR code version, not on the XML version directly: the XML version only
  // adjusts the configured one.
  TVersaoQrCode v = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, DblToVersaoDF(ok, Versao));
  bool nfce = Configuracoes().Geral().ModeloDF() == TModeloDF::moNFCe;
  return LerURLDeParams(nfce ? "NFCe" : "NFe", dfe::CodigoUFToUF(CUF), TipoAmbiente,
                        nfce ? "URL-ConsultaNFCe" : "URL-ConsultaNFe", static_cast<double>(v));
}

std::string TFiscNFe::GetURLQRCode(const TNFe& FNFe) {
  TParametrosQRCode p;
  // Model 55 takes QR code version 3 whatever the settings say; other models use the configured
  // version adjusted to their XML.
  if (FNFe.Ide.modelo == 55) {
    p.Versao = 3;
  } else {
    bool ok = false;
    TVersaoQrCode v = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, DblToVersaoDF(ok, FNFe.infNFe.Versao));
    p.Versao = v == TVersaoQrCode::veqr200 ? 2 : v == TVersaoQrCode::veqr300 ? 3 : 1;
  }
  // Model, state and environment come from the document itself, so a document that differs from
  // the current settings still gets its own address.
  p.URLBase = LerURLDeParams(FNFe.Ide.modelo == 55 ? "NFe" : "NFCe", dfe::CodigoUFToUF(FNFe.Ide.cUF), FNFe.Ide.tpAmb,
                             "URL-QRCode", static_cast<double>(p.Versao));
  p.IdCSC = Configuracoes().Geral().IdCSC();
  p.CSC = Configuracoes().Geral().CSC();
  // Lets the QR code generator sign text with this component's certificate, as SHA-1 in base64.
  p.Assinar = [this](const std::string& t) { return SSL().CalcHash(t, dfe::dgstSHA1, dfe::outBase64, true); };
  return GerarQRCode(FNFe, p);
}

std::string TFiscNFe::GetURLQRCode(int CUF, dfe::TFiscTipoAmbiente TipoAmbiente, const std::string& AChaveNFe,
                                   const std::string& Destinatario, TDateTime DataHoraEmissao, double ValorTotalNF,
                                   double ValorTotalICMS, const std::string& DigestValue, double Versao) {
  bool ok = false;
  TVersaoQrCode v = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, DblToVersaoDF(ok, Versao));
  TParametrosQRCode p;
  // Two numbers are kept: the URL is looked up with the exact version, while the generator gets 1
  // for anything below version 2. For veqr000 that means 0 for the lookup and 1 for the generator.
  int numero = v == TVersaoQrCode::veqr000 ? 0 : v == TVersaoQrCode::veqr100 ? 1 : v == TVersaoQrCode::veqr200 ? 2 : 3;
  // Below version 2 the query-string form; otherwise the pipe form with the code's digit.
  p.Versao = v < TVersaoQrCode::veqr200 ? 1 : numero;
  p.URLBase = LerURLDeParams("NFCe", dfe::CodigoUFToUF(CUF), TipoAmbiente, "URL-QRCode", static_cast<double>(numero));
  p.IdCSC = Configuracoes().Geral().IdCSC();
  p.CSC = Configuracoes().Geral().CSC();
  return GerarQRCode(CUF, TipoAmbiente, AChaveNFe, Destinatario, DataHoraEmissao, ValorTotalNF, ValorTotalICMS,
                     DigestValue, p);
}

std::string TFiscNFe::GerarChaveContingencia(const TNFe& FNFe) { return nfe::GerarChaveContingencia(FNFe); }

bool TFiscNFe::Enviar(const std::string& ALote, bool Imprimir, bool Sincrono, bool Zipado) {
  // Emptied before the checks, so a call that raises does not leave the answers of an earlier lot
  // to be read.
  WebServices().Enviar.Clear();
  WebServices().Retorno.Clear();
  if (NotasFiscais().Count() <= 0) GerarException("ERRO: Nenhuma NF-e adicionada ao Lote");
  // Fifty documents pass and 51 raise.
  if (NotasFiscais().Count() > 50)
    GerarException("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: " +
                   std::to_string(NotasFiscais().Count()));
  // Signing precedes validation because the NF-e schema requires the signature element.
  NotasFiscais().Assinar();
  NotasFiscais().Validar();
  bool r = WebServices().Envia(ALote, Sincrono, Zipado);
  // Prints the confirmed documents whatever the lot's result. Without a linked printer the request
  // to print is ignored.
  if (Imprimir && FDANFE)
    for (int i = 0; i < NotasFiscais().Count(); ++i)
      if (NotasFiscais().Items(i).Confirmada()) NotasFiscais().Items(i).Imprimir();
  return r;
}

bool TFiscNFe::Consultar(const std::string& AChave, bool AExtrairEventos) {
  if (NotasFiscais().Count() == 0 && AChave.empty())
    GerarException("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");
  if (!AChave.empty()) {
    // A given key takes precedence and discards the loaded documents.
    NotasFiscais().Clear();
    WebServices().Consulta.SetNFeChave(AChave);
    WebServices().Consulta.ExtrairEventos = AExtrairEventos;
    WebServices().Consulta.Executar();
  } else {
    // All queries share one Consulta object, so after the loop it holds the last document's
    // answer.
    for (int i = 0; i < NotasFiscais().Count(); ++i) {
      WebServices().Consulta.SetNFeChave(NotasFiscais().Items(i).NumID());
      WebServices().Consulta.ExtrairEventos = AExtrairEventos;
      WebServices().Consulta.Executar();
    }
  }
  return true;
}

bool TFiscNFe::Cancelamento(const std::string& AJustificativa, int64_t ALote) {
  if (NotasFiscais().Count() == 0) GerarException("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!");
  for (int i = 0; i < NotasFiscais().Count(); ++i) {
    NotaFiscal& n = NotasFiscais().Items(i);
    auto& c = WebServices().Consulta;
    c.SetNFeChave(n.NumID());
    // The query supplies the authorization protocol that the cancellation must quote, so it runs
    // first for each document.
    if (!c.Executar()) GerarException(c.Msg);
    // Each document goes out in a lot of its own. Whatever the caller had placed in the event list
    // is lost.
    EventoNFe().Evento.Clear();
    auto& ev = EventoNFe().Evento.New().InfEvento;
    ev.CNPJ = n.NFe().Emit.CNPJCPF;
    // An access key starts with the two-digit state code: a key beginning 35 gives 35. A key
    // without leading digits makes stoi throw.
    ev.SetcOrgao(std::stoi(c.NFeChave().substr(0, 2)));
    ev.dhEvento = dfe::NowLocal();
    ev.tpEvento = dfe::teCancelamento;
    ev.chNFe = c.NFeChave();
    ev.detEvento.nProt = c.Protocolo;
    ev.detEvento.xJust = AJustificativa;
    try {
      EnviarEvento(ALote);
    } catch (const std::exception& e) {
      // A failure before any answer (signing, schema, transport) keeps its own text.
      const std::string& motivo = WebServices().EnvEvento.EventoRetorno().xMotivo;
      // Leaves the loop at the first failure: documents before this one are already cancelled,
      // later ones are not attempted.
      throw EFiscNFeException(motivo.empty() ? std::string(e.what()) : motivo);
    }
  }
  return true;
}

bool TFiscNFe::EnviarCartaCorrecao(int64_t idLote) {
  // The letter is copied into the shared list and stays intact in CartaCorrecao. An empty letter
  // leaves the list empty, which EnviarEvento rejects.
  EventoNFe().Evento.Clear();
  for (int i = 0; i < CartaCorrecao().CCe.Evento.Count(); ++i) {
    const auto& src = CartaCorrecao().CCe.Evento.Items(i).InfEvento;
    auto& ev = EventoNFe().Evento.New().InfEvento;
    ev.id = src.id;
    ev.SetcOrgao(src.cOrgao());
    ev.tpAmb = src.tpAmb;
    ev.CNPJ = src.CNPJ;
    ev.chNFe = src.chNFe;
    ev.dhEvento = src.dhEvento;
    ev.nSeqEvento = src.nSeqEvento;
    ev.versaoEvento = src.versaoEvento;
    ev.detEvento.versao = src.detEvento.versao;
    ev.detEvento.descEvento = src.detEvento.descEvento;
    ev.detEvento.SetxCondUso(src.detEvento.xCondUso());
    ev.detEvento.xCorrecao = src.detEvento.xCorrecao;
    // Set for every copy, whatever type the source event carried.
    ev.tpEvento = dfe::teCCe;
  }
  return EnviarEvento(idLote);
}

bool TFiscNFe::EnviarEvento(int64_t idLote) {
  auto& lista = EventoNFe().Evento;
  if (lista.Count() <= 0) GerarException("ERRO: Nenhum Evento adicionado ao Lote");
  // Twenty events pass and 21 raise.
  if (lista.Count() > 20)
    GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: " +
                   std::to_string(lista.Count()));
  WebServices().EnvEvento.idLote = idLote;
  for (int i = 0; i < lista.Count(); ++i) {
    TInfEvento& ev = lista.Items(i).InfEvento;
    // Zero means that no sequence was given. The environment is always replaced by the configured
    // one, even if the event carried another.
    if (ev.nSeqEvento == 0) ev.nSeqEvento = 1;
    ev.tpAmb = Configuracoes().WebServices().Ambiente;
    // With no document loaded nothing can be completed, so the caller must supply issuer, key and
    // protocol.
    if (NotasFiscais().Count() == 0) continue;
    std::string chave = dfe::RemoverPrefixoChave(ev.chNFe);
    NotaFiscal* doc = nullptr;
    if (chave.empty()) {
      // An event without a key belongs to the first document; several such events all get that
      // same one.
      doc = &NotasFiscais().Items(0);
    } else {
      for (int j = 0; j < NotasFiscais().Count() && !doc; ++j)
        if (NotasFiscais().Items(j).NumID() == chave) doc = &NotasFiscais().Items(j);
      if (!doc) GerarException("Não existe NFe com a chave [" + chave + "] carregada");
    }
    if (!doc) continue;
    std::string cnpj = ev.CNPJ;
    if (text::Trim(cnpj).empty()) ev.CNPJ = doc->NFe().Emit.CNPJCPF;
    if (ev.chNFe.empty()) ev.chNFe = doc->NumID();
    // A cancellation needs the authorization protocol. The loaded document is tried first, and the
    // service is queried only when it has none.
    if ((ev.tpEvento == dfe::teCancelamento || ev.tpEvento == dfe::teCancSubst) && ev.detEvento.nProt.empty()) {
      ev.detEvento.nProt = doc->NFe().procNFe.nProt;
      if (ev.detEvento.nProt.empty()) {
        auto& c = WebServices().Consulta;
        c.SetNFeChave(ev.chNFe);
        if (!c.Executar()) GerarException(c.Msg);
        ev.detEvento.nProt = c.Protocolo;
      }
    }
  }
  bool r = WebServices().EnvEvento.Executar();
  if (!r) GerarException(WebServices().EnvEvento.Msg);
  return r;
}

bool TFiscNFe::Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                          int ANumInicial, int ANumFinal) {
  // The model is not an argument: the configured one decides whether NF-e or NFC-e numbers are
  // voided.
  WebServices().Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(), ASerie, ANumInicial,
                          ANumFinal);
  return true;
}

bool TFiscNFe::DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                               const std::string& ANSU, const std::string& AchNFe) {
  auto& d = WebServices().DistribuicaoDFe;
  // All fields are assigned on every call, so the empty ones erase the last search. The three
  // variants in the header each fill just one of ultNSU, NSU and chNFe.
  d.cUFAutor = AcUFAutor;
  d.CNPJCPF = ACNPJCPF;
  d.ultNSU = AultNSU;
  d.NSU = ANSU;
  d.chNFe = AchNFe;
  bool r = d.Executar();
  if (!r) GerarException(d.Msg);
  return r;
}

}  // namespace quinvo::nfe
