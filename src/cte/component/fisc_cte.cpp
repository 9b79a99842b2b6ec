/*
 * Drives the work on CT-e documents: it checks the loaded list, hands the request to the matching
 * object of WebServices() and turns its outcome into a result or an exception. Many refusals pass
 * through GerarException, which returns when the log handler marks them handled, so the lines
 * after such a call must cope with the refused state. Endpoint lookups meet in LerServicoDeParams,
 * which passes model, section, environment and version to the base class. The free functions at
 * the top serve the answers of the services: they find a CT-e by key, attach its protocol and
 * store the file. Printing depends on an associated DACTE, a link held on both sides and kept in
 * step by SetDACTE and the destructor.
 */
#include "cte/component/fisc_cte.h"

#include <cctype>
#include <filesystem>
#include <sstream>

#include "cte/component/service_parts.h"
#include "cte/xml/cte_reader.h"
#include "cte/xml/cte_writer.h"
#include "dfe/base/access_key.h"
#include "dfe/dsig/schema_cache.h"
#include "dfe/services/integrador.h"
#include "dfe/states/uf_codes.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfe/services/web_services.h"
#include "platform/base/text.h"
#include "platform/codec/compress.h"

namespace quinvo::cte {

using namespace dfe;

// The simplified types are recognised by tpCTe before the model number is looked at, since the
// number alone would not give moCTeSimp for them.
TModeloCTe ModeloDoCTe(const TCTe& c) {
  if (c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimpl) return moCTeSimp;
  bool ok = false;
  return StrToModeloCTe(ok, std::to_string(c.ide.modelo));
}

// Takes the key with or without prefix and returns the first match, or null when none is loaded.
// The pointer goes into the list, so it must not be kept across a Clear of that list.
Conhecimento* ConhecimentoDaChave(TConhecimentos& lista, const std::string& chave) {
  const std::string k = RemoverPrefixoChave(chave);
  for (int i = 0; i < lista.Count(); ++i)
    if (lista.Items(i).NumID() == k) return &lista.Items(i);
  return nullptr;
}

void GravarProcessado(TFiscCTe& owner, Conhecimento& c) {
  const auto& a = owner.Configuracoes().Arquivos();
  if (!a.Salvar || (a.SalvarApenasCTeProcessados && !c.Processado())) return;
  bool regravado = false;
  // The file the CT-e is known by is rewritten in place if it still exists. When the calculated
  // name differs, a second copy goes there: a CT-e read from an input folder ends up updated in
  // that folder and stored in the configured one. With equal names it is written once.
  if (!c.NomeArq.empty() && std::filesystem::exists(c.NomeArq)) {
    owner.Gravar(c.NomeArq, c.XMLOriginal);
    regravado = true;
  }
  if (!regravado || c.CalcularNomeArquivoCompleto() != c.NomeArq) c.GravarXML();
}

// The order carries the work: the digest is checked before any field changes, the protocol data
// comes next, then the envelope is built as the new XMLOriginal, and only then is the file
// written, because GravarProcessado writes that text. A mismatch therefore leaves CT-e and file as
// they were.
void AnexarProtocolo(TFiscCTe& owner, Conhecimento& c, const nfe::TProcDFe& prot, dfe::TFiscTipoAmbiente tpAmb,
                     const std::string& verAplic, const std::string& versao, const std::string& protXml) {
  if (owner.Configuracoes().Geral().ValidarDigest && !prot.digVal.empty() &&
      prot.digVal != c.CTe().signature.DigestValue)
    throw EFiscCTeException("DigestValue do documento " + c.NumID() + " não confere.");
  nfe::TProcDFe& p = c.CTe().procCTe;
  p.cStat = prot.cStat;
  p.tpAmb = tpAmb;
  p.verAplic = verAplic;
  p.chDFe = prot.chDFe;
  p.dhRecbto = prot.dhRecbto;
  p.nProt = prot.nProt;
  p.digVal = prot.digVal;
  p.xMotivo = prot.xMotivo;
  // The envelope follows the model in the settings, not the one in the CT-e, so the two have to
  // agree while answers are processed.
  const TEnvelopeModelo& m = ModeloDe(owner.Configuracoes().Geral().ModeloDF());
  nfe::TProcDFe proc(versao, std::string("xmlns=\"") + kNamespaceCTe + "\"", m.envelope, m.documento);
  proc.XML_DFe = SemDeclaracao(c.XMLAssinado());
  proc.XML_prot = protXml;
  c.DefinirXMLOriginal(proc.GerarXML());
  GravarProcessado(owner, c);
}

TFiscCTe::TFiscCTe(TComponent* AOwner)
    : dfe::TFiscDFe(AOwner,
                    [](dfe::TFiscDFe* o) -> std::unique_ptr<dfe::TConfiguracoes> {
                      return std::make_unique<TConfiguracoesCTe>(o);
                    }),
      FConhecimentos(*this) {
  RegistrarConversoresEventoCTe();
  CopiarNameSpaceParaSSL();
  // Created last, because the constructor of the service set asks this component for its list and
  // its event lot.
  FWebServices = std::make_unique<TWebServices>(*this);
}

TFiscCTe::~TFiscCTe() {
  if (FDACTE && FDACTE->FiscCTE() == this) {
    TFiscCTeDACTEClass* d = FDACTE;
    // Cleared before the DACTE is told, so a call back from it finds no link to this object any
    // more.
    FDACTE = nullptr;
    d->SetFiscCTE(nullptr);
  }
}

void TFiscCTe::SetStatus(TStatusFiscCTe s) {
  // Setting the same status again fires no event, so a handler sees changes only.
  if (s == FStatus) return;
  FStatus = s;
  if (OnStatusChange) OnStatusChange();
}

void TFiscCTe::SetDACTE(TFiscCTeDACTEClass* v) {
  if (v == FDACTE) return;
  TFiscCTeDACTEClass* antigo = FDACTE;
  // The new value is stored before either side is notified. Should SetFiscCTE call back here, the
  // equality test at the top ends the exchange instead of looping. Passing null just detaches the
  // old one.
  FDACTE = v;
  if (antigo && antigo->FiscCTE() == this) antigo->SetFiscCTE(nullptr);
  if (v && v->FiscCTE() != this) v->SetFiscCTE(this);
}

std::string TFiscCTe::GetNameSpaceURI() { return kNamespaceCTe; }

std::string TFiscCTe::GetURLQRCode(int CUF, dfe::TFiscTipoAmbiente TipoAmbiente, dfe::TFiscTipoEmissao TipoEmissao,
                                   const std::string& AChaveCTe, double Versao) {
  std::string url = LerURLDeParams("CTe", dfe::CodigoUFToUF(CUF), TipoAmbiente, "URL-QRCode", Versao);
  if (url.find('?') == std::string::npos) url += '?';
  // The key without its prefix, the letters of an alphanumeric CNPJ kept.
  const std::string chave = RemoverPrefixoChave(AChaveCTe);
  url += "chCTe=" + chave + "&tpAmb=" + dfe::TipoAmbienteToStr(TipoAmbiente);
  // Only these offline forms add a signature to the address: the SHA-1 of the bare key, signed
  // with the certificate and written in Base64. The certificate has to be loaded before the hash
  // can be signed.
  if (TipoEmissao == dfe::teContingencia || TipoEmissao == dfe::teDPEC || TipoEmissao == dfe::teFSDA) {
    SSL().CarregarCertificadoSeNecessario();
    url += "&sign=" + SSL().CalcHash(chave, dfe::dgstSHA1, dfe::outBase64, true);
  }
  return url;
}

std::string TFiscCTe::GetURLQRCode(const TCTe& FCTe) {
  return GetURLQRCode(FCTe.ide.cUF, FCTe.ide.tpAmb, FCTe.ide.tpEmis, FCTe.infCTe.Id, FCTe.infCTe.versao);
}

std::string TFiscCTe::NomeServicoToNomeSchema(const std::string& NomeServico) {
  bool ok = false;
  const TLayOutCTe l = ServicoToLayOut(ok, NomeServico);
  // The rows with no service name (QR code, consultation page) name no schema.
  return ok && LayOutToSchema(l) != schErro ? SchemaCTeToStr(LayOutToSchema(l)) : std::string();
}

namespace {

// Contingency authorities of the emission forms that name one.
constexpr struct {
  dfe::TFiscTipoEmissao forma;
  const char* secao;
} kSecoesContingencia[] = {{dfe::teSVCAN, "SVC-AN"}, {dfe::teSVCRS, "SVC-RS"}, {dfe::teSVCSP, "SVC-SP"}};

// The contingency authority of the issuer's state under the DPEC form; the
// first range holding the state code wins.
constexpr struct {
  // Code 26 lies in the first row and again in 21 to 29, so the order of the rows matters: placed
  // after that range, 26 would go to SVC-SP instead of SVC-RS.
  int de, ate;
  const char* secao;
} kSecoesDPEC[] = {{26, 26, "SVC-RS"}, {35, 35, "SVC-RS"}, {50, 51, "SVC-RS"}, {11, 17, "SVC-SP"},
                   {21, 29, "SVC-SP"}, {31, 33, "SVC-SP"}, {41, 43, "SVC-SP"}, {52, 53, "SVC-SP"}};

}  // namespace

// Picks the section by priority: a form that names an authority, then the configured state for
// everything but DPEC, then the DPEC table. Under DPEC, code 26 gives "SVC-RS" and 29 gives
// "SVC-SP"; a code outside every range, such as 0, gives an empty section.
std::string TFiscCTe::UFDoServico() {
  const auto forma = Configuracoes().Geral().FormaEmissao;
  for (const auto& k : kSecoesContingencia)
    if (k.forma == forma) return k.secao;
  if (forma != dfe::teDPEC) return Configuracoes().WebServices().UF();
  const int codigo = Configuracoes().WebServices().UFCodigo();
  for (const auto& k : kSecoesDPEC)
    if (codigo >= k.de && codigo <= k.ate) return k.secao;
  return {};
}

// Everything comes from the settings here, the contingency section included, and Versao is
// overwritten before the lookup. The overloads that name state and model expect the caller to set
// Versao first.
void TFiscCTe::LerServicoDeParams(TLayOutCTe LayOutServico, double& Versao, std::string& URL) {
  Versao = VersaoCTeToDbl(Configuracoes().Geral().VersaoDF);
  URL.clear();
  dfe::TFiscDFe::LerServicoDeParams(GetNomeModeloDFe(), UFDoServico(), Configuracoes().WebServices().Ambiente,
                                    LayOutToServico(LayOutServico), Versao, URL);
}

std::string TFiscCTe::LerVersaoDeParams(TLayOutCTe LayOutServico) {
  // Asks under the configured state itself, not under the contingency section UFDoServico would
  // give.
  const double v = dfe::TFiscDFe::LerVersaoDeParams(GetNomeModeloDFe(), Configuracoes().WebServices().UF(),
                                                    Configuracoes().WebServices().Ambiente,
                                                    LayOutToServico(LayOutServico),
                                                    VersaoCTeToDbl(Configuracoes().Geral().VersaoDF));
  return Versao2(v);
}

std::string TFiscCTe::GetURLConsulta(int CUF, dfe::TFiscTipoAmbiente TipoAmbiente, double) {
  return LerURLDeParams("CTe", dfe::CodigoUFToUF(CUF), TipoAmbiente, "URL-ConsultaCTe", 0);
}

void TFiscCTe::LerServicoDeParams(TLayOutCTe Layout, const std::string& UF, TModeloCTe Modelo, double& Versao,
                                  std::string& URL) {
  LerServicoDeParams(Layout, UF, Modelo, Versao, URL, Configuracoes().WebServices().Ambiente);
}

void TFiscCTe::LerServicoDeParams(TLayOutCTe Layout, const std::string& UF, TModeloCTe Modelo, double& Versao,
                                  std::string& URL, dfe::TFiscTipoAmbiente Ambiente) {
  // Emptied first, so the caller never goes on with the address of an earlier lookup. Versao is by
  // reference: callers hand in the configured version and read it back afterwards.
  URL.clear();
  dfe::TFiscDFe::LerServicoDeParams(ModeloCTeToPrefixo(Modelo), UF, Ambiente, LayOutToServico(Layout), Versao, URL);
}

// Checks the size, signs, validates, sends and prints, in that order. The receipt service is
// cleared at the start, so protocol data from the previous answer is gone before the CT-e are
// signed again.
bool TFiscCTe::Enviar(const std::string& ALote, bool Imprimir, bool ASincrono) {
  auto& env = WebServices().Enviar;
  env.Clear();
  WebServices().Retorno.Clear();
  const int n = Conhecimentos().Count();
  // A refusal the log handler marks handled lets the sending go on.
  if (n == 0) GerarException("ERRO: Nenhum CT-e adicionado ao Lote");
  // A synchronous call takes a single CT-e, an asynchronous one up to 50: two are refused in the
  // first case, 51 in the second.
  if (ASincrono && n > 1)
    GerarException("ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: " +
                   std::to_string(n));
  else if (n > 50)
    GerarException("ERRO: Conjunto de CT-e transmitidos (máximo de 50 CT-e) excedido. Quantidade atual: " +
                   std::to_string(n));
  // Signing comes before validation, so that the text checked is the signed one that will be sent.
  Conhecimentos().Assinar();
  Conhecimentos().Validar();
  const bool ok = Configuracoes().Geral().ModeloDF() == moCTeOS ? WebServices().EnviaOS(ALote)
                                                                 : WebServices().Envia(ALote, ASincrono);
  // A batch may confirm some CT-e though the call as a whole failed.
  if (Imprimir && FDACTE)
    for (int i = 0; i < n; ++i)
      if (Conhecimentos().Items(i).Confirmado()) FDACTE->ImprimirDACTe(&Conhecimentos().Items(i));
  return ok;
}

bool TFiscCTe::Consultar(const std::string& AChave, bool AExtrairEventos) {
  auto& c = WebServices().Consulta;
  if (Conhecimentos().Count() == 0 && AChave.empty()) GerarException("ERRO: Nenhum CT-e ou Chave Informada!");
  if (!AChave.empty()) {
    // The list is emptied on purpose: with none loaded, the query takes its environment from the
    // settings and its answer is not matched against any document.
    Conhecimentos().Clear();
    c.SetCTeChave(AChave);
    c.ExtrairEventos = AExtrairEventos;
    // The result is not passed on; the caller reads status and message from
    // WebServices().Consulta. In the loop below that object keeps just the last answer, while each
    // listed CT-e receives its own protocol data.
    c.Executar();
    return true;
  }
  for (int i = 0; i < Conhecimentos().Count(); ++i) {
    c.SetCTeChave(Conhecimentos().Items(i).NumID());
    c.ExtrairEventos = AExtrairEventos;
    c.Executar();
  }
  return true;
}

// Each CT-e gets its own query and its own lot with one event. The first failure stops the run,
// and the CT-e cancelled before it stay cancelled.
bool TFiscCTe::Cancelamento(const std::string& AJustificativa, int64_t ALote) {
  // Handled by the log handler, an empty list queries nothing and succeeds.
  if (Conhecimentos().Count() == 0) GerarException("ERRO: Nenhum CT-e Informado!");
  auto& cons = WebServices().Consulta;
  for (int i = 0; i < Conhecimentos().Count(); ++i) {
    Conhecimento& c = Conhecimentos().Items(i);
    cons.SetCTeChave(c.NumID());
    // The query supplies the protocol number the event must quote, so a CT-e whose status is
    // neither processed nor cancelled stops here. This is thrown directly and does not pass the
    // log handler.
    if (!cons.Executar()) throw quinvo::Exception(cons.Msg);
    // Emptied on every pass; otherwise the second lot would carry the first CT-e's event again.
    EventoCTe().Evento.Clear();
    TInfEvento& ev = EventoCTe().Evento.New().InfEvento;
    ev.CNPJ = c.CTe().emit.CNPJ;
    const std::string chave = cons.CTeChave();
    // The first two digits of the key name the authority: "35..." gives 35. Without two leading
    // digits it is 0, which also keeps stoi from throwing. The cast is needed because isdigit is
    // undefined for negative char values.
    ev.SetcOrgao(chave.size() >= 2 && std::isdigit(static_cast<unsigned char>(chave[0])) &&
                         std::isdigit(static_cast<unsigned char>(chave[1]))
                     ? std::stoi(chave.substr(0, 2))
                     : 0);
    ev.dhEvento = DataHoraAtualDoFusoDFe(*this);
    ev.tpEvento = dfe::teCancelamento;
    ev.chCTe = chave;
    ev.detEvento.nProt = cons.Protocolo;
    ev.detEvento.xJust = AJustificativa;
    try {
      EnviarEvento(ALote);
    } catch (const std::exception&) {
      // The reason in the event's answer replaces the text of the exception caught, whatever
      // raised it.
      throw quinvo::Exception(WebServices().EnvEvento.EventoRetorno.xMotivo);
    }
  }
  return true;
}

void TFiscCTe::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                           const TStrings* sCC, const TStrings* Anexos, std::istream* StreamCTe,
                           const std::string& NomeArq, const TStrings* sReplyTo, const TStrings* sBCC) {
  SetStatus(stCTeEmail);
  // Returns the status to idle even when the mail fails with an exception.
  struct Ocioso {
    TFiscCTe& c;
    ~Ocioso() { c.SetStatus(stCTeIdle); }
  } ocioso{*this};
  dfe::TFiscDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamCTe, NomeArq, sReplyTo, sBCC);
}

void Conhecimento::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                               bool EnviaPDF, const TStrings* sCC, const TStrings* Anexos, const TStrings* sReplyTo,
                               bool ManterPDFSalvo, const TStrings* sBCC) {
  if (!FOwner.MAIL()) throw EFiscCTeException("Componente DIZiRare não associado");
  // The attachments are copied, so adding the PDF does not change the caller's list.
  TStrings anexos;
  if (Anexos)
    for (const auto& a : *Anexos) anexos.Add(a);
  if (XMLOriginal.empty()) GerarXML();
  std::istringstream xml(XMLOriginal);
  std::string pdf;
  // Holds the name by reference and is declared before the print, so it sees the value assigned
  // later and removes the PDF even when the mail throws. With no PDF made the name is empty and
  // nothing is deleted. The error_code form keeps the destructor from throwing.
  struct Limpeza {
    const std::string& arquivo;
    bool manter;
    ~Limpeza() {
      std::error_code ec;
      if (!manter && !arquivo.empty()) std::filesystem::remove(arquivo, ec);
    }
  } limpeza{pdf, ManterPDFSalvo};
  if (EnviaPDF && FOwner.DACTE()) {
    // The DACTE writes this CT-e's PDF under its folder and the key's name.
    FOwner.DACTE()->ImprimirDACTePDF(this);
    std::string pasta = FOwner.DACTE()->PathPDF();
    if (!pasta.empty() && pasta.back() != '/' && pasta.back() != '\\') pasta += '/';
    // The name has to match the one the DACTE gave its file. With the folder "pdf" it becomes
    // "pdf/", then the key, then "-cte.pdf".
    pdf = pasta + NumID() + "-cte.pdf";
    anexos.Add(pdf);
  }
  FOwner.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, NumID() + "-cte.xml", sReplyTo, sBCC);
}

// Completes the events in place before sending: sequence, environment, CNPJ, key and, for
// cancellations, the protocol. Values already present are kept, except the environment, which
// always comes from the settings.
bool TFiscCTe::EnviarEvento(int64_t idLote) {
  const int n = EventoCTe().Evento.Count();
  if (n == 0)
    GerarException("ERRO: Nenhum Evento adicionado ao Lote");
  else if (n > 20)
    GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: " +
                   std::to_string(n));
  auto& ev = WebServices().EnvEvento;
  ev.idLote = idLote;
  for (int i = 0; i < n; ++i) {
    TInfEvento& e = EventoCTe().Evento.GetItem(i).InfEvento;
    if (e.nSeqEvento == 0) e.nSeqEvento = 1;
    e.tpAmb = Configuracoes().WebServices().Ambiente;
    // Without loaded CT-e the event goes out with the data its caller gave it, since there is
    // nowhere to take the rest from.
    if (Conhecimentos().Count() == 0) continue;
    const std::string chave = RemoverPrefixoChave(e.chCTe);
    // An event without a key is taken to belong to the first loaded CT-e and receives its key
    // below.
    Conhecimento* c = chave.empty() ? &Conhecimentos().Items(0) : ConhecimentoDaChave(Conhecimentos(), chave);
    if (!c) {
      // Handled, the event goes on without a CT-e to take its data from.
      GerarException("Não existe CTe com a chave [" + chave + "] carregado");
      continue;
    }
    if (text::TrimSpace(e.CNPJ).empty()) e.CNPJ = c->CTe().emit.CNPJ;
    if (chave.empty()) e.chCTe = c->NumID();
    // The protocol is sought in three places: the event itself, then the loaded CT-e, and last a
    // situation query at the authority, made only when the first two are empty.
    if (e.tpEvento == dfe::teCancelamento && text::TrimSpace(e.detEvento.nProt).empty()) {
      e.detEvento.nProt = c->CTe().procCTe.nProt;
      if (e.detEvento.nProt.empty()) {
        auto& cons = WebServices().Consulta;
        cons.SetCTeChave(e.chCTe);
        if (!cons.Executar()) GerarException(cons.Msg);
        e.detEvento.nProt = cons.Protocolo;
      }
    }
  }
  const bool ok = ev.Executar();
  if (!ok) GerarException(ev.Msg);
  return ok;
}

namespace {
// All search fields are written on each call, the key emptied among them, so nothing from an
// earlier query narrows this one. The two public forms leave either the last NSU or the single NSU
// empty.
bool ConsultarDistribuicao(TFiscCTe& cte, int uf, const std::string& doc, const std::string& ult,
                           const std::string& nsu) {
  auto& d = cte.WebServices().DistribuicaoDFe;
  d.cUFAutor = uf;
  d.CNPJCPF = doc;
  d.ultNSU = ult;
  d.NSU = nsu;
  d.chCTe.clear();
  const bool ok = d.Executar();
  if (!ok) cte.GerarException(d.Msg);
  return ok;
}
}  // namespace

bool TFiscCTe::DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU) {
  return ConsultarDistribuicao(*this, AcUFAutor, ACNPJCPF, AultNSU, "");
}

bool TFiscCTe::DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU) {
  return ConsultarDistribuicao(*this, AcUFAutor, ACNPJCPF, "", ANSU);
}

bool TFiscCTe::DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                               const std::string& ANSU, const std::string& AchNFe) {
  // A search by key ends here with a message and false, even when the message is handled; no
  // request is made.
  if (!AchNFe.empty()) {
    GerarException("Aguardando a SEFAZ implementar consulta pela chave, já existente para a NF-e.");
    return false;
  }
  return ConsultarDistribuicao(*this, AcUFAutor, ACNPJCPF, AultNSU, ANSU);
}

bool TFiscCTe::DistribuicaoDFePorChaveCTe(int, const std::string&, const std::string&) {
  GerarException("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
  return false;
}

bool TFiscCTe::Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                          int ANumInicial, int ANumFinal) {
  // The model is the configured one, not a parameter. Failure reaches the caller as an exception,
  // so a normal return gives true, also when the handler took the message.
  WebServices().Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(), ASerie, ANumInicial,
                          ANumFinal);
  return true;
}

void TFiscCTe::Imprimir() { DACTEAssociado().ImprimirDACTe(nullptr); }

// Gives the print methods a reference that is never null, with one message for the case where no
// DACTE is set.
TFiscCTeDACTEClass& TFiscCTe::DACTEAssociado() {
  if (!FDACTE) throw EFiscCTeException("Componente DACTE não associado.");
  return *FDACTE;
}

void TFiscCTe::ImprimirEvento() { DACTEAssociado().ImprimirEVENTO(nullptr); }
void TFiscCTe::ImprimirEventoPDF() { DACTEAssociado().ImprimirEVENTOPDF(nullptr); }
void TFiscCTe::ImprimirInutilizacao() { DACTEAssociado().ImprimirINUTILIZACAO(nullptr); }
void TFiscCTe::ImprimirInutilizacaoPDF() { DACTEAssociado().ImprimirINUTILIZACAOPDF(nullptr); }

bool TFiscCTe::GravarStream(std::string& AStream) {
  // A text already built is handed out again as it is, so events changed afterwards do not show
  // until XmlEnvio is emptied.
  if (EventoCTe().XmlEnvio.empty()) {
    // A lot no service has sent carries the settings' layout version.
    if (EventoCTe().Versao.empty()) EventoCTe().Versao = VersaoCTeToStr(Configuracoes().Geral().VersaoDF);
    EventoCTe().GerarXml();
  }
  AStream = EventoCTe().XmlEnvio;
  return true;
}

void TFiscCTe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                                 const TStrings* sCC, const TStrings* Anexos, const TStrings* sReplyTo) {
  TStrings anexos;
  if (Anexos)
    for (const auto& a : *Anexos) anexos.Add(a);
  std::string xml;
  GravarStream(xml);
  TFiscCTeDACTEClass& dacte = DACTEAssociado();
  // Must come before ArquivoPDF is read, because the print sets that name.
  dacte.ImprimirEVENTOPDF(nullptr);
  // The file the print just wrote; a print that wrote none stops the mail
  // at the attachment instead of sending it without its PDF.
  anexos.Add(dacte.ArquivoPDF);
  // The file is named after the first event alone, whatever the lot holds. An empty lot leaves the
  // name as "-procEventoCTe.xml".
  const std::string id =
      EventoCTe().Evento.Count() > 0 ? RemoverPrefixoChave(EventoCTe().Evento.GetItem(0).InfEvento.Id) : std::string();
  std::istringstream stream(xml);
  EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &stream, id + "-procEventoCTe.xml", sReplyTo, nullptr);
}

}  // namespace quinvo::cte
