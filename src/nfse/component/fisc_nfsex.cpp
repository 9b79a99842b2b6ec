/*
 * Drives municipal service-invoice (NFS-e) operations through one provider object, chosen from the
 * component's settings. A typical operation clears its own response object in FWebService, writes
 * the request into that same object and calls a provider method that takes no arguments, so
 * request and result share one place. SetProvider has to have produced a provider first, since
 * operations reach it through ProvedorOuErro, which raises when there is none. Emitir and
 * CancelarNFSe can go on to follow-up queries, whose refusal by the provider is recorded without
 * undoing the main step. The component also keeps a two-way link with a print component and
 * reports its progress through a status event.
 */
#include "nfse/component/fisc_nfsex.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "nfse/component/provider_manager.h"
#include "nfse/component/services_table.h"
#include "nfse/model/fisc_nfsex_conversao.h"
#include "nfse/providers/hooks.h"
#include "platform/crypto/crypto.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;

namespace {

constexpr const char* kSemProvedor = "Nenhum provedor selecionado";

// Line breaks to ";" and accents removed, as a reason text travels.
std::string TratarMotivo(const std::string& s) {
  return texto::RetirarAcentos(TrocarQuebrasDeLinha(s, ";"));
}

// The shape of most operations: the response cleared, filled with the
// request, then the provider's operation.
template <class R, class F>
void Chamar(IFiscNFSeXProvider& p, R& r, void (IFiscNFSeXProvider::*op)(), F preencher) {
  // Clear has to come before the filling, or it would wipe the request just written. The operation
  // itself receives nothing: the provider finds its input in r, which belongs to FWebService.
  r.Clear();
  preencher(r);
  (p.*op)();
}

// A query that follows a send or a cancellation on its own: a provider that
// does not offer it refuses by raising, which must not turn the send or the
// cancellation already done into a failure; the refusal becomes the query's
// error (true). Any other fault still raises.
template <class F>
bool Seguimento(TNFSeWebserviceResponse& r, F consultar) {
  try {
    consultar();
    return false;
  } catch (const dfe::EFiscDFeException& e) {
    // The refusal is recognised only by this piece of the message, so the wording has to stay
    // equal, accents included, to what the provider raises. Any other text goes on to the caller
    // through the bare throw, which keeps the original exception object.
    if (std::string_view(e.what()).find("não implementado para este provedor.") == std::string_view::npos) throw;
    r.Sucesso = false;
    r.AdicionarErro("X001", e.what());
    return true;
  }
}

// The status goes back to idle when the step ends, also by an exception.
struct VoltaAoOcioso {
  // Declared as a local right after the status changes. Being a destructor, the reset also runs on
  // an early return.
  TFiscNFSeX* c;
  ~VoltaAoOcioso() { c->SetStatus(stNFSeIdle); }
};

}  // namespace

TFiscNFSeX::TFiscNFSeX(TComponent* AOwner)
    : dfe::TFiscDFe(AOwner, [](dfe::TFiscDFe* o) { return std::make_unique<TConfiguracoesNFSe>(o); }),
      FNotasFiscais(std::make_unique<TNotasFiscais>(this)),
      FWebService(std::make_unique<TWebServices>()) {
  // The wait is a replaceable function, so a host can pump its messages or skip the delay instead
  // of blocking the thread as this default does.
  Aguardar = [](unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  RegistrarTabelaServicosNFSe();
  // When the linked print is destroyed, both pointers are dropped together so that neither
  // dangles. The comparison uses the TComponent pointer, because the notification carries that
  // type and not the print interface.
  FAvisoDANFSE = TComponent::AddFreeNotification([this](TComponent* c) {
    if (FDANFSEComponente && c == FDANFSEComponente) FDANFSE = nullptr, FDANFSEComponente = nullptr;
  });
}

TFiscNFSeX::~TFiscNFSeX() {
  // The notification captured this, so it is taken back before anything else is torn down. The
  // loop below walks a copy of the owner's list, which stays valid even if a component changes the
  // list while it is being told.
  TComponent::RemoveFreeNotification(FAvisoDANFSE);
  // The owner tells its other components of the removal: a print of the
  // same owner lets go of its NFS-e link.
  if (Owner())
    for (TComponent* c : std::vector<TComponent*>(Owner()->ComponentList()))
      if (auto* d = c != this ? dynamic_cast<IFiscNFSeXDANFSe*>(c) : nullptr) d->ComponenteRemovido(this);
  // The explicit resets fix the order of destruction, whatever the order in which the members are
  // declared: notes, then responses, then provider.
  FNotasFiscais.reset();
  FWebService.reset();
  FProvider.reset();
}

// Linked both ways: the old print, when it still has a component link,
// loses it; the new one points to this component.
void TFiscNFSeX::SetDANFSE(IFiscNFSeXDANFSe* v) {
  // Setting the same print again does nothing, which also ends the recursion if LigarComponente
  // calls back here with the print already stored.
  if (v == FDANFSE) return;
  IFiscNFSeXDANFSe* antigo = FDANFSE;
  FDANFSE = v;
  // The cast gives null for a null print and for one that is not a TComponent. In the second case
  // the free notification has nothing to match, so whoever owns such a print has to unlink it with
  // a null before destroying it.
  FDANFSEComponente = dynamic_cast<TComponent*>(v);
  if (antigo && antigo->ComponenteLigado()) antigo->LigarComponente(nullptr);
  if (v) v->LigarComponente(this);
}

void TFiscNFSeX::SetStatus(TStatusFiscNFSe s) {
  // The event fires on real changes only, and after the field is updated, so a handler that reads
  // the status sees the new one.
  if (s == FStatus) return;
  FStatus = s;
  if (OnStatusChange) OnStatusChange();
}

void TFiscNFSeX::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                             const TStrings* sCC, const TStrings* Anexos, std::istream* StreamNFe,
                             const std::string& NomeArq, const TStrings* sReplyTo, const TStrings* sBCC) {
  // The base class does the sending; this override only wraps it in the e-mail status, which the
  // guard ends even if the sending raises.
  SetStatus(stNFSeEmail);
  const VoltaAoOcioso guarda{this};
  dfe::TFiscDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq, sReplyTo, sBCC);
}

void TFiscNFSeX::Esperar(unsigned ms) {
  // An empty Aguardar means no delay at all: the polling in Emitir then runs its attempts back to
  // back.
  if (Aguardar) Aguardar(ms);
}

IFiscNFSeXProvider& TFiscNFSeX::ProvedorOuErro() {
  // Asked for on every operation and not cached, so a change of provider takes effect at the next
  // call. The reference returned is good only until SetProvider replaces the object.
  IFiscNFSeXProvider* p = Provider();
  if (!p) throw EFiscNFSeException(kSemProvedor);
  return *p;
}

void TFiscNFSeX::SetProvider() {
  // The old provider is destroyed before the new one is built, so two never exist together; if the
  // creation raises, the component is left with none.
  FProvider.reset();
  FProvider = TFiscNFSeXProviderManager::GetProvider(*this);
  // Without a provider there is nothing to copy, and the capabilities held in the settings keep
  // their previous values.
  if (!FProvider) return;
  auto& g = Configuracoes().Geral();
  TConfigGeral& pg = FProvider->ConfigGeral();
  // This value travels from the settings to the provider; the groups below go the other way,
  // publishing what the provider requires and offers.
  pg.TabServicosExt = Configuracoes().Arquivos().TabServicosExt();
  const auto& a = pg.Autenticacao;
  // The braces fill by position here and in the two groups below, so each list has to follow the
  // field order of its target. A field added in the middle of one of those types shifts the later
  // values unless it is added here at the same place.
  g.Autenticacao = {a.RequerCertificado, a.RequerLogin, a.RequerChaveAcesso, a.RequerChaveAutorizacao,
                    a.RequerFraseSecreta};
  const auto& s = pg.ServicosDisponibilizados;
  g.ServicosDisponibilizados = {s.EnviarLoteAssincrono, s.EnviarLoteSincrono, s.EnviarUnitario,
                                s.ConsultarSituacao, s.ConsultarLote, s.ConsultarRps, s.ConsultarNfse,
                                s.ConsultarFaixaNfse, s.ConsultarServicoPrestado, s.ConsultarServicoTomado,
                                s.CancelarNfse, s.SubstituirNfse, s.GerarToken, s.EnviarEvento,
                                s.ConsultarEvento, s.ConsultarDFe, s.ConsultarParam, s.ConsultarSeqRps,
                                s.ConsultarLinkNfse, s.ConsultarNfseChave, s.TestarEnvio};
  const auto& p = pg.Particularidades;
  g.Particularidades = {p.PermiteMaisDeUmServico, p.PermiteTagOutrasInformacoes, p.AtendeReformaTributaria};
}

void TFiscNFSeX::SetProvedor(TnfseProvedor aProvedor, TVersaoNFSe aVersao, bool aAPIPropria) {
  auto& g = Configuracoes().Geral();
  // Provider, version and API choice are stored before SetProvider runs, because the manager is
  // handed this component and its settings as they stand at that moment.
  g.Provedor = aProvedor;
  g.SetVersao(aVersao);
  g.SetAPIPropria(aAPIPropria);
  if (aProvedor != proNenhum) SetProvider();
}

std::string TFiscNFSeX::GetNumID(const TNFSe* n) {
  // Builds the text that identifies a note, from the most specific source to the plainest: the
  // identifier inside the note, then the long name if the settings ask for it, then number plus
  // series.
  if (!n) throw EFiscNFSeException("Não foi informado o objeto TNFSe para gerar a chave!");
  // Number and series are chosen as a pair, so the number of an issued NFS-e is never joined to
  // the series of its RPS. With Numero empty, RPS 15 and series A, the final fallback gives 15A.
  const bool temNumero = !n->Numero.empty();
  const std::string numero = temNumero ? n->Numero : n->IdentificacaoRps.Numero;
  const std::string serie = temNumero ? n->SeriePrestacao : n->IdentificacaoRps.Serie;
  auto& g = Configuracoes().Geral();
  // Any one of the three conditions is enough to try the identifier. A note that has none yet
  // gives an empty text and falls through to the name built from its number.
  if (g.Provedor == proPadraoNacional || g.APIPropria() || !n->infNFSe.nNFSe.empty()) {
    // The identifier without its prefix ("NFS", "DPS" ...): from its first
    // pair of consecutive digits on.
    const std::string id = RemoverPrefixoChave(n->infNFSe.ID);
    if (!id.empty()) return id;
  }
  // The series takes no part in the long name; only the numeric value of the number goes in.
  if (Configuracoes().Arquivos().NomeLongoNFSe)
    return FiscNFSeXConversao::GerarNomeLongoNFSe(
        Configuracoes().WebServices().UFCodigo(), n->DataEmissao,
        texto::LetrasENumerosMaiusculas(n->Prestador.IdentificacaoPrestador.CpfCnpj), 56, NumeroDoTexto(numero));
  return numero + serie;
}

void TFiscNFSeX::GerarLote(const std::string& aLote, int aqMaxRps, TmodoEnvio aModoEnvio) {
  Chamar(ProvedorOuErro(), FWebService->Gerar, &IFiscNFSeXProvider::GeraLote, [&](auto& r) {
    r.NumeroLote = aLote;
    r.MaxRps = aqMaxRps;
    r.ModoEnvio = aModoEnvio;
  });
}

void TFiscNFSeX::Emitir(const std::string& aLote, TmodoEnvio aModoEnvio, bool aImprimir) {
  // Sends the notes and then, as settings and provider allow, polls the situation, queries the
  // batch and prints. Each step uses its own response object, so the result of the send stays
  // readable in Emite afterwards.
  IFiscNFSeXProvider& p = ProvedorOuErro();
  auto& e = FWebService->Emite;
  e.Clear();
  e.NumeroLote = aLote;
  e.ModoEnvio = aModoEnvio;
  p.Emite();
  // An error in the send ends everything here: there is no batch to follow and nothing is printed.
  if (e.Erros().Count() > 0) return;

  auto& g = Configuracoes().Geral();
  auto& ws = Configuracoes().WebServices();
  // Mode, protocol and batch number are read from the response and not from the arguments, so
  // whatever the provider wrote there during the send counts. With both protocol and batch number
  // empty there is nothing to ask about, and the queries are skipped.
  if (g.ConsultaLoteAposEnvio && (e.ModoEnvio == meLoteAssincrono || g.APIPropria()) &&
      (!e.Protocolo.empty() || !e.NumeroLote.empty())) {
    // Remembers that the initial delay has been spent, so it is served once, before whichever
    // query comes first.
    bool esperou = false;
    if (p.ConfigGeral().ConsultaSitLote) {
      auto& s = FWebService->ConsultaSituacao;
      s.Clear();
      s.Protocolo = e.Protocolo;
      s.NumeroLote = e.NumeroLote;
      Esperar(ws.AguardarConsultaRet);
      esperou = true;
      // The test comes after the query, so at least one query is made even with Tentativas at 0.
      // With Tentativas at 3 and a situation that stays below 3, there are three queries and two
      // pauses; a situation of 3 or more, or a refusal by the provider, ends the loop at once.
      for (int tentativa = 1;; ++tentativa) {
        if (Seguimento(s, [&] { p.ConsultaSituacao(); })) break;
        if (NumeroDoTexto(s.Situacao) >= 3 || tentativa >= ws.Tentativas()) break;
        // The pause between attempts is never under 1000 ms, even if the settings give less, which
        // keeps the loop from hammering the service. The u suffix matters, as std::max needs both
        // arguments of the same type.
        Esperar(std::max(ws.IntervaloTentativas(), 1000u));
      }
    }
    // Runs however the polling ended: finished, out of attempts or refused.
    if (p.ConfigGeral().ConsultaLote) {
      auto& l = FWebService->ConsultaLoteRps;
      l.Clear();
      l.Protocolo = e.Protocolo;
      // Otherwise the batch number stays as Clear left it, and the protocol alone identifies the
      // batch.
      if (p.ConfigMsgDados().UsarNumLoteConsLote) l.NumeroLote = e.NumeroLote;
      if (!esperou) Esperar(ws.AguardarConsultaRet);
      Seguimento(l, [&] { p.ConsultaLoteRps(); });
    }
  }

  // The status passes through printing whenever a print is linked, while aImprimir decides if
  // anything is really printed. Notes not marked Confirmada are passed over.
  if (FDANFSE) {
    SetStatus(stNFSeImprimir);
    const VoltaAoOcioso guarda{this};
    if (aImprimir)
      for (int i = 0; i < FNotasFiscais->Count(); ++i)
        if (FNotasFiscais->Items(i).Confirmada) FNotasFiscais->Items(i).Imprimir();
  }
}

void TFiscNFSeX::ConsultarSituacao(const std::string& AProtocolo, const std::string& ANumLote) {
  Chamar(ProvedorOuErro(), FWebService->ConsultaSituacao, &IFiscNFSeXProvider::ConsultaSituacao, [&](auto& r) {
    r.Protocolo = AProtocolo;
    r.NumeroLote = ANumLote;
  });
}

void TFiscNFSeX::ConsultarLoteRps(const std::string& AProtocolo, const std::string& ANumLote) {
  Chamar(ProvedorOuErro(), FWebService->ConsultaLoteRps, &IFiscNFSeXProvider::ConsultaLoteRps, [&](auto& r) {
    r.Protocolo = AProtocolo;
    r.NumeroLote = ANumLote;
  });
}

void TFiscNFSeX::ConsultarNFSePorRps(const std::string& ANumRPS, const std::string& ASerie, const std::string& ATipo,
                                     const std::string& ACodVerificacao, const std::string& ACNPJTomador,
                                     const std::string& ANumLote) {
  Chamar(ProvedorOuErro(), FWebService->ConsultaNFSeporRps, &IFiscNFSeXProvider::ConsultaNFSeporRps, [&](auto& r) {
    r.NumeroRps = ANumRPS;
    r.SerieRps = ASerie;
    r.TipoRps = ATipo;
    r.CodigoVerificacao = ACodVerificacao;
    r.CNPJCPFTomador = ACNPJTomador;
    r.NumeroLote = ANumLote;
  });
}

void TFiscNFSeX::ConsultarDPSPorChave(const std::string& aChave) {
  Chamar(ProvedorOuErro(), FWebService->ConsultaNFSeporRps, &IFiscNFSeXProvider::ConsultaNFSeporRps, [&](auto& r) {
    // Shares the response object of ConsultarNFSePorRps, so the result is read from
    // ConsultaNFSeporRps and replaces that of an earlier query by RPS. The key is written to both
    // fields, number and identifier.
    r.NumeroRps = aChave;
    r.idRps = aChave;
  });
}

void TFiscNFSeX::ConsultarDPSPorNumero(const std::string& aNumero, const std::string& aSerie) {
  Chamar(ProvedorOuErro(), FWebService->ConsultaNFSeporRps, &IFiscNFSeXProvider::ConsultaNFSeporRps, [&](auto& r) {
    r.NumeroRps = aNumero;
    r.SerieRps = aSerie;
  });
}

// Nothing is cleared here: the provider works on whatever InfConsultaNFSe already holds. The other
// query methods fill it and then end in this call.
void TFiscNFSeX::ConsultarNFSe() { ProvedorOuErro().ConsultaNFSe(); }

void TFiscNFSeX::ConsultarNFSeGenerico(const TInfConsultaNFSe& a) {
  auto& r = FWebService->ConsultaNFSe;
  r.Clear();
  // The caller's structure is taken whole, so its query type and return type are the caller's
  // responsibility; ConsultarNFSePorTipo sets both itself.
  r.InfConsultaNFSe() = a;
  ConsultarNFSe();
}

// Common base of the typed queries. The type and the XML return are set before preencher runs, so
// a filler may still override them, and fields it does not touch keep their cleared values.
void TFiscNFSeX::ConsultarNFSePorTipo(TtpConsulta tipo, const std::function<void(TInfConsultaNFSe&)>& preencher) {
  auto& r = FWebService->ConsultaNFSe;
  r.Clear();
  TInfConsultaNFSe& i = r.InfConsultaNFSe();
  i.tpConsulta = tipo;
  i.tpRetorno = trXml;
  preencher(i);
  ConsultarNFSe();
}

void TFiscNFSeX::ConsultarNFSePorChave(const std::string& aChave) {
  ConsultarNFSePorTipo(tcPorChave, [&](TInfConsultaNFSe& i) { i.ChaveNFSe = aChave; });
}

void TFiscNFSeX::ConsultarNFSePorNumero(const std::string& aNumero, int aPagina) {
  // A single number travels as a range with equal ends: 120 is sent as first 120 and last 120.
  ConsultarNFSePorTipo(tcPorNumero, [&](TInfConsultaNFSe& i) {
    i.NumeroIniNFSe = aNumero;
    i.NumeroFinNFSe = aNumero;
    i.Pagina = aPagina;
  });
}

void TFiscNFSeX::ConsultarNFSePorFaixa(const std::string& aNumeroInicial, const std::string& aNumeroFinal,
                                       int aPagina) {
  ConsultarNFSePorTipo(tcPorFaixa, [&](TInfConsultaNFSe& i) {
    i.NumeroIniNFSe = aNumeroInicial;
    i.NumeroFinNFSe = aNumeroFinal;
    i.Pagina = aPagina;
  });
}

void TFiscNFSeX::ConsultarNFSePorPeriodo(dfe::TDateTime aDataInicial, dfe::TDateTime aDataFinal, int aPagina,
                                         const std::string& aNumeroLote, TtpPeriodo aTipoPeriodo) {
  ConsultarNFSePorTipo(tcPorPeriodo, [&](TInfConsultaNFSe& i) {
    i.DataInicial = aDataInicial;
    i.DataFinal = aDataFinal;
    i.tpPeriodo = aTipoPeriodo;
    i.Pagina = aPagina;
    i.NumeroLote = aNumeroLote;
  });
}

void TFiscNFSeX::ConsultarServico(TtpConsulta tipo, int aPagina, dfe::TDateTime aDataInicial,
                                  dfe::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo,
                                  const std::function<void(TInfConsultaNFSe&)>& preencher) {
  // Adds page, dates and period type to the base query, then lets the caller's filter write last.
  // The provided and taken service queries below differ only in the type and in the filter they
  // pass.
  ConsultarNFSePorTipo(tipo, [&](TInfConsultaNFSe& i) {
    i.Pagina = aPagina;
    i.DataInicial = aDataInicial;
    i.DataFinal = aDataFinal;
    i.tpPeriodo = aTipoPeriodo;
    preencher(i);
  });
}

void TFiscNFSeX::ConsultarNFSeServicoPrestadoPorNumero(const std::string& aNumero, int aPagina,
                                                       dfe::TDateTime aDataInicial, dfe::TDateTime aDataFinal,
                                                       TtpPeriodo aTipoPeriodo) {
  ConsultarServico(tcServicoPrestado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo, [&](TInfConsultaNFSe& i) {
    i.NumeroIniNFSe = aNumero;
    i.NumeroFinNFSe = aNumero;
  });
}

void TFiscNFSeX::ConsultarNFSeServicoPrestadoPorPeriodo(dfe::TDateTime aDataInicial, dfe::TDateTime aDataFinal,
                                                        int aPagina, TtpPeriodo aTipoPeriodo) {
  // The empty filter leaves page, period and type as the only criteria.
  ConsultarServico(tcServicoPrestado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo, [](TInfConsultaNFSe&) {});
}

void TFiscNFSeX::ConsultarNFSeServicoPrestadoPorTomador(const std::string& aCNPJ, const std::string& aInscMun,
                                                        int aPagina, dfe::TDateTime aDataInicial,
                                                        dfe::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo) {
  ConsultarServico(tcServicoPrestado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo, [&](TInfConsultaNFSe& i) {
    i.CNPJTomador = aCNPJ;
    i.IMTomador = aInscMun;
  });
}

void TFiscNFSeX::ConsultarNFSeServicoPrestadoPorIntermediario(const std::string& aCNPJ, const std::string& aInscMun,
                                                              int aPagina, dfe::TDateTime aDataInicial,
                                                              dfe::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo) {
  ConsultarServico(tcServicoPrestado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo, [&](TInfConsultaNFSe& i) {
    i.CNPJInter = aCNPJ;
    i.IMInter = aInscMun;
  });
}

void TFiscNFSeX::ConsultarNFSeServicoTomadoPorNumero(const std::string& aNumero, int aPagina,
                                                     dfe::TDateTime aDataInicial, dfe::TDateTime aDataFinal,
                                                     TtpPeriodo aTipoPeriodo) {
  ConsultarServico(tcServicoTomado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo, [&](TInfConsultaNFSe& i) {
    i.NumeroIniNFSe = aNumero;
    i.NumeroFinNFSe = aNumero;
  });
}

void TFiscNFSeX::ConsultarNFSeServicoTomadoPorPeriodo(dfe::TDateTime aDataInicial, dfe::TDateTime aDataFinal,
                                                      int aPagina, TtpPeriodo aTipoPeriodo) {
  ConsultarServico(tcServicoTomado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo, [](TInfConsultaNFSe&) {});
}

void TFiscNFSeX::ConsultarNFSeServicoTomadoPorPrestador(const std::string& aCNPJ, const std::string& aInscMun,
                                                        int aPagina, dfe::TDateTime aDataInicial,
                                                        dfe::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo) {
  // For services taken, the other party is the provider of the service, hence the Prestador pair
  // where the provided-service query uses the Tomador pair.
  ConsultarServico(tcServicoTomado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo, [&](TInfConsultaNFSe& i) {
    i.CNPJPrestador = aCNPJ;
    i.IMPrestador = aInscMun;
  });
}

void TFiscNFSeX::ConsultarNFSeServicoTomadoPorTomador(const std::string& aCNPJ, const std::string& aInscMun,
                                                      int aPagina, dfe::TDateTime aDataInicial,
                                                      dfe::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo) {
  // Fills the same Tomador fields as the query of provided services by customer; only the type
  // tells the two requests apart.
  ConsultarServico(tcServicoTomado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo, [&](TInfConsultaNFSe& i) {
    i.CNPJTomador = aCNPJ;
    i.IMTomador = aInscMun;
  });
}

void TFiscNFSeX::ConsultarNFSeServicoTomadoPorIntermediario(const std::string& aCNPJ, const std::string& aInscMun,
                                                            int aPagina, dfe::TDateTime aDataInicial,
                                                            dfe::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo) {
  ConsultarServico(tcServicoTomado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo, [&](TInfConsultaNFSe& i) {
    i.CNPJInter = aCNPJ;
    i.IMInter = aInscMun;
  });
}

void TFiscNFSeX::ConsultarLinkNFSe(const TInfConsultaLinkNFSe& a) {
  Chamar(ProvedorOuErro(), FWebService->ConsultaLinkNFSe, &IFiscNFSeXProvider::ConsultaLinkNFSe, [&](auto& r) {
    r.InfConsultaLinkNFSe() = a;
  });
}

void TFiscNFSeX::CancelarNFSe(TInfCancelamento& c) {
  // Cancels a note and, if configured, queries it afterwards. The provider works on the copy held
  // in the response, where the reason is normalised and a missing number is taken from the key;
  // the caller's structure keeps its own values for both.
  IFiscNFSeXProvider& p = ProvedorOuErro();
  auto& r = FWebService->CancelaNFSe;
  r.Clear();
  // Zero means the municipality of the settings. The value is written into the caller's structure,
  // so the caller sees it after the call.
  if (c.CodMunicipio == 0) c.CodMunicipio = Configuracoes().Geral().CodigoMunicipio();
  TInfCancelamento& i = r.InfCancelamento();
  // The whole structure is copied first and the reason then replaced; in the reverse order the
  // copy would bring the untreated text back.
  i = c;
  i.MotCancelamento = TratarMotivo(c.MotCancelamento);
  // The NFS-e number of a national access key: its 13 digits at
  // positions 24 to 36.
  if (!i.ChaveNFSe.empty() && i.NumeroNFSe.empty() && i.ChaveNFSe.size() >= 36)
    i.NumeroNFSe = i.ChaveNFSe.substr(23, 13);
  // The reference i still points into the response during and after this call, so the query below
  // uses the number and batch as they stand once the provider is done.
  p.CancelaNFSe();

  // The query runs whether or not the cancellation succeeded: it shows the
  // state the NFS-e is in at the service.
  if (Configuracoes().Geral().ConsultaAposCancelar && p.ConfigGeral().ConsultaNFSe) {
    auto& q = FWebService->ConsultaNFSe;
    // The follow-up takes over the shared query response, so the result of an earlier
    // ConsultarNFSe is lost here.
    q.Clear();
    TInfConsultaNFSe& ic = q.InfConsultaNFSe();
    // Both forms carry the same number as first and last, so only the type changes for a provider
    // that queries by range.
    ic.tpConsulta = p.ConfigGeral().ConsultaPorFaixa ? tcPorFaixa : tcPorNumero;
    ic.NumeroIniNFSe = i.NumeroNFSe;
    ic.NumeroFinNFSe = i.NumeroNFSe;
    ic.NumeroLote = i.NumeroLote;
    ic.Pagina = 1;
    Seguimento(q, [&] { p.ConsultaNFSe(); });
  }
}

void TFiscNFSeX::SubstituirNFSe(const std::string& ANumNFSe, const std::string& ASerieNFSe,
                                const std::string& ACodCancelamento, const std::string& AMotCancelamento,
                                const std::string& ANumLote, const std::string& ACodVerificacao,
                                const std::string& ANumNFSeSub) {
  // A local structure is built for the other overload, which checks it and may write the
  // municipality into it; the caller's arguments are not touched.
  TInfCancelamento c;
  c.NumeroNFSe = ANumNFSe;
  c.SerieNFSe = ASerieNFSe;
  c.CodCancelamento = ACodCancelamento;
  c.MotCancelamento = AMotCancelamento;
  c.NumeroLote = ANumLote;
  c.CodVerificacao = ACodVerificacao;
  c.NumeroNFSeSubst = ANumNFSeSub;
  // This form always takes the municipality of the settings.
  c.CodMunicipio = 0;
  SubstituirNFSe(c);
}

void TFiscNFSeX::SubstituirNFSe(TInfCancelamento& c) {
  // The checks on number, cancellation code and loaded RPS come ahead of the provider lookup and
  // of Clear. The RPS is needed because it becomes the note that replaces the old one.
  if (c.NumeroNFSe.empty()) GerarException("ERRO: Numero da NFS-e não informada");
  if (c.CodCancelamento.empty()) GerarException("ERRO: Código de Cancelamento não informado");
  if (FNotasFiscais->Count() <= 0) GerarException("ERRO: Nenhum RPS adicionado ao Lote");
  IFiscNFSeXProvider& p = ProvedorOuErro();
  auto& r = FWebService->SubstituiNFSe;
  r.Clear();
  if (c.CodMunicipio == 0) c.CodMunicipio = Configuracoes().Geral().CodigoMunicipio();
  TInfCancelamento& i = r.InfCancelamento();
  // Copied field by field, unlike in CancelarNFSe: only the fields listed travel, and the others,
  // such as ChaveNFSe, stay as Clear left them.
  i.NumeroNFSe = c.NumeroNFSe;
  i.SerieNFSe = c.SerieNFSe;
  i.CodCancelamento = c.CodCancelamento;
  i.MotCancelamento = TratarMotivo(c.MotCancelamento);
  i.NumeroLote = c.NumeroLote;
  i.CodVerificacao = c.CodVerificacao;
  i.NumeroNFSeSubst = c.NumeroNFSeSubst;
  i.CodMunicipio = c.CodMunicipio;
  p.SubstituiNFSe();
}

void TFiscNFSeX::GerarToken() {
  IFiscNFSeXProvider& p = ProvedorOuErro();
  // There are no request fields to fill, so it is enough to clear the old result before the call;
  // ConsultarSeqRps works the same way.
  FWebService->GerarToken.Clear();
  p.GerarToken();
}

void TFiscNFSeX::ConsultarSeqRps() {
  IFiscNFSeXProvider& p = ProvedorOuErro();
  FWebService->ConsultarSeqRps.Clear();
  p.ConsultarSeqRps();
}

void TFiscNFSeX::ObterDANFSE(const std::string& aChave) {
  Chamar(ProvedorOuErro(), FWebService->ObterDANFSE, &IFiscNFSeXProvider::ObterDANFSE, [&](auto& r) {
    r.ChaveNFSe = aChave;
  });
}

void TFiscNFSeX::EnviarEvento(const TInfEvento& a) {
  Chamar(ProvedorOuErro(), FWebService->EnviarEvento, &IFiscNFSeXProvider::EnviarEvento, [&](auto& r) {
    // Only the fields listed below are taken from the caller's request; anything else in it is not
    // passed on. The reason text goes through the same treatment as in a cancellation.
    TpedRegEvento& d = r.InfEvento().pedRegEvento;
    const TpedRegEvento& s = a.pedRegEvento;
    d.tpAmb = s.tpAmb;
    d.verAplic = s.verAplic;
    d.dhEvento = s.dhEvento;
    d.chNFSe = s.chNFSe;
    d.nPedRegEvento = s.nPedRegEvento;
    d.tpEvento = s.tpEvento;
    d.cMotivo = s.cMotivo;
    d.xMotivo = TratarMotivo(s.xMotivo);
    d.chSubstituta = s.chSubstituta;
  });
}

void TFiscNFSeX::ConsultarEvento(const std::string& aChave) { ConsultarEvento(aChave, teNenhum); }

void TFiscNFSeX::ConsultarEvento(const std::string& aChave, TtpEvento atpEvento) {
  Chamar(ProvedorOuErro(), FWebService->ConsultarEvento, &IFiscNFSeXProvider::ConsultarEvento, [&](auto& r) {
    r.ChaveNFSe = aChave;
    r.tpEvento = atpEvento;
    // Zero stands for no particular sequence number. The overload with a sequence never sends it,
    // so the two kinds of query stay distinct for the provider.
    r.nSeqEvento = 0;
  });
}

void TFiscNFSeX::ConsultarEvento(const std::string& aChave, TtpEvento atpEvento, int aNumSeq) {
  Chamar(ProvedorOuErro(), FWebService->ConsultarEvento, &IFiscNFSeXProvider::ConsultarEvento, [&](auto& r) {
    r.ChaveNFSe = aChave;
    r.tpEvento = atpEvento;
    // Zero and negative sequences become 1, and 3 stays 3.
    r.nSeqEvento = aNumSeq > 0 ? aNumSeq : 1;
  });
}

void TFiscNFSeX::ConsultarDFe(const std::string& aCNPJ, int aNSU) {
  // Only the length is tested, and an empty CNPJ is accepted. A CNPJ written with its punctuation
  // has 18 characters and is refused, so it has to come bare. The test precedes Clear, so a
  // refused call leaves the previous response intact.
  if (!aCNPJ.empty() && aCNPJ.size() != 14) throw EFiscNFSeException("Cnpj inválido");
  IFiscNFSeXProvider& p = ProvedorOuErro();
  auto& r = FWebService->ConsultarDFe;
  r.Clear();
  r.NSU = aNSU;
  r.Cnpj = aCNPJ;
  p.ConsultarDFe();
}

void TFiscNFSeX::ConsultarDFe(int aNSU) {
  Chamar(ProvedorOuErro(), FWebService->ConsultarDFe, &IFiscNFSeXProvider::ConsultarDFe, [&](auto& r) {
    r.NSU = aNSU;
    r.ChaveNFSe.clear();
  });
}

void TFiscNFSeX::ConsultarDFe(const std::string& aChave) {
  Chamar(ProvedorOuErro(), FWebService->ConsultarDFe, &IFiscNFSeXProvider::ConsultarDFe, [&](auto& r) {
    // The -1 marks that no NSU was given, leaving the key as the criterion; the overload by NSU
    // does the reverse and empties the key.
    r.NSU = -1;
    r.ChaveNFSe = aChave;
  });
}

void TFiscNFSeX::ConsultarParametros(TParamMunic ATipoParamMunic, const std::string& ACodigoServico,
                                     dfe::TDateTime ACompetencia, const std::string& ANumeroBeneficio,
                                     int ACodigoMunicipio) {
  Chamar(ProvedorOuErro(), FWebService->ConsultarParam, &IFiscNFSeXProvider::ConsultarParam, [&](auto& r) {
    r.tpParamMunic = ATipoParamMunic;
    // Zero selects the municipality of the settings, as in the cancellation, but here the caller's
    // value is a copy and does not change.
    r.CodigoMunicipio = ACodigoMunicipio == 0 ? Configuracoes().Geral().CodigoMunicipio() : ACodigoMunicipio;
    r.CodigoServico = ACodigoServico;
    r.Competencia = ACompetencia;
    r.NumeroBeneficio = ANumeroBeneficio;
  });
}

std::string TFiscNFSeX::LinkNFSe(const std::string& ANumNFSe, const std::string& ACodVerificacao,
                                 const std::string& AChaveAcesso, const std::string& AValorServico,
                                 const std::string& AID) {
  // Assembles the link from the arguments, the provider's addresses and the issuer in the
  // settings; no provider operation is called and no response is cleared.
  IFiscNFSeXProvider& p = ProvedorOuErro();
  TLinkNFSeParam l;
  // The environment code counts from 1 and the link parameter from 0: code 1 becomes 0 and code 2
  // becomes 1. The addresses of both environments go along with it.
  l.Ambiente = Configuracoes().WebServices().AmbienteCodigo() - 1;
  l.ProLinkURL = p.ConfigWebServices().Producao.LinkURL;
  l.HomLinkURL = p.ConfigWebServices().Homologacao.LinkURL;
  l.NumNFSe = ANumNFSe;
  l.CodVerificacao = ACodVerificacao;
  l.ChaveAcesso = AChaveAcesso;
  l.ValorServico = AValorServico;
  l.ID = AID;
  l.CNPJ = Configuracoes().Geral().Emitente.CNPJ;
  l.InscMun = Configuracoes().Geral().Emitente.InscMun;
  l.xMunicipio = Configuracoes().Geral().xMunicipio;
  // With notes loaded the first one builds the link, whatever number was passed in; otherwise a
  // blank note does, and the parameters are all it has to work with.
  if (FNotasFiscais->Count() > 0) return FNotasFiscais->Items(0).NFSe().LinkNFSe(l);
  return TNFSe().LinkNFSe(l);
}

// The printable ASCII characters of the text and the access key, in the
// 8-bit code page, digested with SHA-512 by the certificate facade.
std::string TFiscNFSeX::GerarIntegridade(const std::string& AXML) {
  // Keeping only bytes 33 to 126 drops spaces, line breaks and every byte of an accented UTF-8
  // character: "<a>é 1</a>" becomes "<a>1</a>". Indentation therefore does not change the digest.
  std::string s;
  s.reserve(AXML.size());
  for (unsigned char c : AXML)
    if (c >= 33 && c <= 126) s += static_cast<char>(c);
  // The key is added after the filter and so enters whole. The conversion to the 8-bit code page
  // can alter only this part, since the filtered text is plain ASCII.
  s += Configuracoes().Geral().Emitente.WSChaveAcesso;
  std::string h = SSL().CalcHash(dfe::texto::Utf8ParaWin1252(s), dfe::dgstSHA512, dfe::outHexa);
  // The digest is returned in lower-case hexadecimal whatever case the facade gives. The unsigned
  // char parameter keeps std::tolower within the range it accepts.
  std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return h;
}

}  // namespace quinvo::nfse
