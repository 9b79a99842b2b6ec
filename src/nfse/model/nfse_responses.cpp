/*
 * Resets, exchanges and fills the response objects of the services. Each derived Clear first runs
 * the base one and then sets its own fields, an order that lets a derived default replace a base
 * one. Trocar swaps two responses field by field, lists included, without copying either. Errors
 * and alerts go into separate lists, and ConferirLoteRps judges a batch by the error list alone.
 */
#include "nfse/model/nfse_responses.h"

#include <utility>

#include "dfe/text/fiscal_text.h"

namespace quinvo::nfse {

// Both parts are needed: a date with a reason of blanks only does not count as cancelled.
bool TNFSeCancelamento::Cancelada() const {
  return DataHora > TDateTime{} && !dfe::texto::EhBranco(Motivo);
}

// Only the fields named here are reset. Status, PathNome and the Req and Resp fields are not among
// them and keep their values through a Clear.
void TNFSeWebserviceResponse::Clear() {
  Situacao.clear();
  DescSituacao.clear();
  NumeroLote.clear();
  Sucesso = false;
  DataCanc = {};
  SucessoCanc = false;
  NumeroNota.clear();
  SerieNota.clear();
  Data = {};
  idNota.clear();
  idRps.clear();
  Link.clear();
  Protocolo.clear();
  NumeroRps.clear();
  SerieRps.clear();
  idEvento.clear();
  // The event kind restarts as a cancellation, not as "none"; responses that need teNenhum set it
  // after calling this.
  tpEvento = teCancelamento;
  nSeqEvento = 0;
  HtmlRetorno.clear();
  FErros.Clear();
  FAlertas.Clear();
  FResumos.Clear();
  EnvelopeEnvio.clear();
  EnvelopeRetorno.clear();
  ArquivoEnvio.clear();
  ArquivoRetorno.clear();
}

// The fields are listed by hand, so a new member has to be added here too, or it stays behind with
// its old object while the rest moves.
void TNFSeWebserviceResponse::Trocar(TNFSeWebserviceResponse& o) noexcept {
  using std::swap;
  swap(Situacao, o.Situacao);
  swap(DescSituacao, o.DescSituacao);
  swap(NumeroLote, o.NumeroLote);
  swap(Sucesso, o.Sucesso);
  swap(NumeroNota, o.NumeroNota);
  swap(SerieNota, o.SerieNota);
  swap(Data, o.Data);
  swap(DataCanc, o.DataCanc);
  swap(SucessoCanc, o.SucessoCanc);
  swap(idNota, o.idNota);
  swap(idRps, o.idRps);
  swap(Link, o.Link);
  swap(LinkVerificacao, o.LinkVerificacao);
  swap(Status, o.Status);
  swap(Protocolo, o.Protocolo);
  swap(NumeroRps, o.NumeroRps);
  swap(SerieRps, o.SerieRps);
  swap(CodigoVerificacao, o.CodigoVerificacao);
  swap(idEvento, o.idEvento);
  swap(tpEvento, o.tpEvento);
  swap(nSeqEvento, o.nSeqEvento);
  swap(NumNotaSubstituidora, o.NumNotaSubstituidora);
  swap(PathNome, o.PathNome);
  swap(EnvelopeEnvio, o.EnvelopeEnvio);
  swap(EnvelopeRetorno, o.EnvelopeRetorno);
  swap(ArquivoEnvio, o.ArquivoEnvio);
  swap(ArquivoRetorno, o.ArquivoRetorno);
  swap(HtmlRetorno, o.HtmlRetorno);
  swap(ReqUrl, o.ReqUrl);
  swap(ReqMethod, o.ReqMethod);
  swap(ReqHeaders, o.ReqHeaders);
  swap(ReqContentType, o.ReqContentType);
  swap(ReqContentLength, o.ReqContentLength);
  swap(ReqContent, o.ReqContent);
  swap(RespHeaders, o.RespHeaders);
  swap(RespStatusCode, o.RespStatusCode);
  swap(RespContentLength, o.RespContentLength);
  swap(RespContent, o.RespContent);
  swap(RespTime, o.RespTime);
  swap(FAlertas, o.FAlertas);
  swap(FErros, o.FErros);
  swap(FResumos, o.FResumos);
}

// Extends the base exchange with the fields of an emission. Calling the base version on such a
// response would leave MaxRps, MinRps and ModoEnvio behind.
void TNFSeEmiteResponse::Trocar(TNFSeEmiteResponse& o) noexcept {
  TNFSeWebserviceResponse::Trocar(o);
  using std::swap;
  swap(MaxRps, o.MaxRps);
  swap(MinRps, o.MinRps);
  swap(ModoEnvio, o.ModoEnvio);
  swap(CodigoVerificacao, o.CodigoVerificacao);
  swap(ChaveNotaNacional, o.ChaveNotaNacional);
  swap(NomeArq, o.NomeArq);
}

// The reference returned is to the item inside FErros, so the caller can fill in more of it, but
// only for as long as the item stays in the list.
TNFSeEventoCollectionItem& TNFSeWebserviceResponse::AdicionarErro(std::string codigo, std::string descricao,
                                                                  std::string correcao) {
  auto& e = FErros.New();
  e.Codigo = std::move(codigo);
  e.Descricao = std::move(descricao);
  e.Correcao = std::move(correcao);
  return e;
}

// Works like AdicionarErro but on FAlertas, so an alert does not make ConferirLoteRps fail.
TNFSeEventoCollectionItem& TNFSeWebserviceResponse::AdicionarAlerta(std::string codigo, std::string descricao,
                                                                    std::string correcao) {
  auto& e = FAlertas.New();
  e.Codigo = std::move(codigo);
  e.Descricao = std::move(descricao);
  e.Correcao = std::move(correcao);
  return e;
}

void TNFSeEmiteResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  // With the limit at 0, ConferirLoteRps reports X003 even for a single RPS, so MaxRps has to be
  // set between Clear and that check.
  MaxRps = 0;
  MinRps = 0;
  ModoEnvio = meLoteAssincrono;
  CodigoVerificacao.clear();
  NomeArq.clear();
}

void TNFSeConsultaSituacaoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  // Has to follow the base Clear so that teNenhum is the value that remains.
  tpEvento = teNenhum;
}

void TNFSeConsultaLoteRpsResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  CodigoVerificacao.clear();
}

void TNFSeConsultaNFSeporRpsResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  NumeroRps.clear();
  SerieRps.clear();
  TipoRps.clear();
  CodigoVerificacao.clear();
  NumNotaSubstituidora.clear();
  CNPJCPFTomador.clear();
  ChaveAcessoNacional.clear();
  // Replacing the objects restores all their defaults, Pagina = 1 among them, without listing the
  // fields. A reference taken before Clear no longer leads to the current object.
  FCancelamento = std::make_unique<TNFSeCancelamento>();
  FInfConsultaNFSe = std::make_unique<TInfConsultaNFSe>();
}

void TNFSeConsultaNFSeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  // The base Clear does not touch Metodo, so the response puts its own method back here.
  Metodo = tmConsultarNFSe;
  FInf = std::make_unique<TInfConsultaNFSe>();
}

void TNFSeConsultaLinkNFSeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Metodo = tmConsultarLinkNFSe;
  FInf = std::make_unique<TInfConsultaLinkNFSe>();
}

void TNFSeCancelaNFSeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  FInf = std::make_unique<TInfCancelamento>();
  FRet = std::make_unique<TRetCancelamento>();
}

void TNFSeGerarTokenResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Token.clear();
  DataExpiracao = {};
}

void TNFSeEnviarEventoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Token.clear();
  DataExpiracao = {};
}

void TNFSeConsultarEventoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  ChaveNFSe.clear();
  tpEvento = teNenhum;
  nSeqEvento = 0;
}

void TNFSeConsultarDFeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  // Starts at -1 and not 0, so that an NSU of 0 can be told from one that was not set.
  NSU = -1;
  ChaveNFSe.clear();
  Cnpj.clear();
}

void TNFSeConsultarParamResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  tpParamMunic = pmConvenio;
  CodigoMunicipio = 0;
  CodigoServico.clear();
  Competencia = {};
  NumeroBeneficio.clear();
  Parametros.clear();
}

void TNFSeConsultarSeqRpsResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  CodCid.clear();
  IMPrestador.clear();
  CPFCNPJRemetente.clear();
  NroUltimoRps = 0;
}

void TNFSeObterDANFSEResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Metodo = tmObterDANFSE;
  ChaveNFSe.clear();
}

// Runs every check without stopping at the first failure, so one call can report several problems.
// With n = 0, MinRps = 2, minimo on and a mode other than meUnitario, both X002 and X005 are
// added.
bool ConferirLoteRps(TNFSeEmiteResponse& r, int n, bool numeroLote, bool minimo) {
  if (numeroLote && r.NumeroLote.empty()) r.AdicionarErro("X111", "Número do Lote não informado.");
  if (n < 1) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) + " RPS)" +
                                " excedido. Quantidade atual: " + std::to_string(n));
  // Unitary sending is exempt from the minimum, as is any caller that passes minimo as false.
  if (minimo && r.ModoEnvio != meUnitario && n < r.MinRps)
    r.AdicionarErro("X005", "Conjunto de RPS transmitidos (mínimo de " + std::to_string(r.MinRps) + " RPS)" +
                                ". Quantidade atual: " + std::to_string(n));
  // Counts all errors in r, not only those added here: one left from an earlier step makes the
  // result false even when the batch passes.
  return r.Erros().Count() == 0;
}

}  // namespace quinvo::nfse
