#pragma once
// What each NFS-e service sent and received and what was read from the
// answer. The component keeps one response per service (TWebServices); the
// provider clears and fills it. Failures are entries of Erros (Codigo,
// Descricao, Correcao), never exceptions; Sucesso is true only when the
// exchange ran and no error entry was recorded.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dfe/states/date_time.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/model/nfse_params.h"
#include "nfse/model/nfse_types.h"
#include "nfse/model/object_list.h"

namespace quinvo::nfse {

class TNFSeEventoCollectionItem {
 public:
  std::string Codigo, Descricao, Correcao;
};
using TNFSeEventoCollection = TFiscObjectList<TNFSeEventoCollectionItem>;

class TNFSeResumoCollectionItem {
 public:
  std::string NumeroNota, CodigoVerificacao, NumeroRps, SerieRps, Situacao, DescSituacao, Link, LinkVerificacao,
      Protocolo, SerieNota;
  TDateTime Data{};
  int NSU = 0;
  std::string ChaveDFe, TipoDoc, TipoEvento, idNota, idRps, NomeArq;
  int nSeqEvento = 0;
  std::string idEvento;
  TtpEvento tpEvento = teCancelamento;
  std::string XmlRetorno;
};
using TNFSeResumoCollection = TFiscObjectList<TNFSeResumoCollectionItem>;

class TNotasCanceladasCollectionItem {
 public:
  std::string NumeroNota, CodigoVerficacao, InscricaoMunicipalPrestador;
};
using TNotasCanceladasCollection = TFiscObjectList<TNotasCanceladasCollectionItem>;

class TNFSeCancelamento {
 public:
  TDateTime DataHora{};
  std::string Motivo;
  bool Cancelada() const;
};


class TRetCancelamento {
 public:
  std::string NumeroLote, Situacao;
  TDateTime DataHora{};
  std::string MsgCanc, Sucesso, Link, NumeroNota;
  TPedidoCancelamento& Pedido() { return FPedido; }
  TNotasCanceladasCollection& NotasCanceladas() { return FNotasCanceladas; }

 private:
  TPedidoCancelamento FPedido;
  TNotasCanceladasCollection FNotasCanceladas;
};

// The step record from a service's preparing step to its message step.
class TNFSeParamsResponse {
 public:
  std::string Xml, TagEnvio, Prefixo, Prefixo2, NameSpace, NameSpace2, IdAttr, Versao, Serie, Motivo,
      CodigoVerificacao;
  void Clear() { *this = TNFSeParamsResponse(); }
};

class TNFSeWebserviceResponse {
 public:
  TNFSeWebserviceResponse() = default;
  virtual ~TNFSeWebserviceResponse() = default;
  TNFSeWebserviceResponse(const TNFSeWebserviceResponse&) = delete;
  TNFSeWebserviceResponse& operator=(const TNFSeWebserviceResponse&) = delete;

  std::string Situacao, DescSituacao, NumeroLote;
  bool Sucesso = false;
  std::string NumeroNota, SerieNota;
  TDateTime Data{}, DataCanc{};
  bool SucessoCanc = false;
  std::string idNota, idRps, Link, LinkVerificacao;
  int Status = 0;
  std::string Protocolo, NumeroRps, SerieRps, CodigoVerificacao, idEvento;
  TtpEvento tpEvento = teCancelamento;
  int nSeqEvento = 0;
  std::string NumNotaSubstituidora, PathNome;
  TNFSeEventoCollection& Alertas() { return FAlertas; }
  TNFSeEventoCollection& Erros() { return FErros; }
  TNFSeResumoCollection& Resumos() { return FResumos; }
  const TNFSeEventoCollection& Alertas() const { return FAlertas; }
  const TNFSeEventoCollection& Erros() const { return FErros; }
  const TNFSeResumoCollection& Resumos() const { return FResumos; }
  std::string EnvelopeEnvio, EnvelopeRetorno;
  std::string ArquivoEnvio, ArquivoRetorno;
  std::string& XmlEnvio() { return ArquivoEnvio; }
  std::string& XmlRetorno() { return ArquivoRetorno; }
  const std::string& XmlEnvio() const { return ArquivoEnvio; }
  const std::string& XmlRetorno() const { return ArquivoRetorno; }
  std::string HtmlRetorno, ReqUrl, ReqMethod, ReqHeaders, ReqContentType;
  int64_t ReqContentLength = 0;
  std::string ReqContent, RespHeaders;
  int RespStatusCode = 0;
  int64_t RespContentLength = 0;
  std::string RespContent;
  int RespTime = 0;

  virtual void Clear();
  // Exchanges every field of the two responses, lists included.
  void Trocar(TNFSeWebserviceResponse& o) noexcept;
  // An error entry; returns it for the caller to fill Correcao.
  TNFSeEventoCollectionItem& AdicionarErro(std::string codigo, std::string descricao, std::string correcao = {});
  TNFSeEventoCollectionItem& AdicionarAlerta(std::string codigo, std::string descricao, std::string correcao = {});

 private:
  TNFSeEventoCollection FAlertas, FErros;
  TNFSeResumoCollection FResumos;
};

class TNFSeEmiteResponse : public TNFSeWebserviceResponse {
 public:
  int MaxRps = 0, MinRps = 0;
  TmodoEnvio ModoEnvio = meAutomatico;
  std::string CodigoVerificacao, ChaveNotaNacional, NomeArq;
  void Clear() override;
  void Trocar(TNFSeEmiteResponse& o) noexcept;
};

class TNFSeConsultaSituacaoResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
};

class TNFSeConsultaLoteRpsResponse : public TNFSeWebserviceResponse {
 public:
  TNFSeConsultaLoteRpsResponse() { Clear(); }
  std::string CodigoVerificacao;
  void Clear() override;
};

class TNFSeConsultaNFSeporRpsResponse : public TNFSeWebserviceResponse {
 public:
  std::string NumeroRps, SerieRps, TipoRps, CodigoVerificacao;
  TNFSeCancelamento& Cancelamento() { return *FCancelamento; }
  std::string CNPJCPFTomador;
  // Absent until the first Clear.
  TInfConsultaNFSe* InfConsultaNFSe() { return FInfConsultaNFSe.get(); }
  std::string ChaveAcessoNacional;
  void Clear() override;

 private:
  std::unique_ptr<TNFSeCancelamento> FCancelamento = std::make_unique<TNFSeCancelamento>();
  std::unique_ptr<TInfConsultaNFSe> FInfConsultaNFSe;
};

class TNFSeConsultaNFSeResponse : public TNFSeWebserviceResponse {
 public:
  TNFSeConsultaNFSeResponse() { Clear(); }
  TMetodo Metodo = tmConsultarNFSe;
  TInfConsultaNFSe& InfConsultaNFSe() { return *FInf; }
  void Clear() override;

 private:
  std::unique_ptr<TInfConsultaNFSe> FInf;
};

class TNFSeConsultaLinkNFSeResponse : public TNFSeWebserviceResponse {
 public:
  TNFSeConsultaLinkNFSeResponse() { Clear(); }
  TMetodo Metodo = tmConsultarLinkNFSe;
  TInfConsultaLinkNFSe& InfConsultaLinkNFSe() { return *FInf; }
  void Clear() override;

 private:
  std::unique_ptr<TInfConsultaLinkNFSe> FInf;
};

class TNFSeCancelaNFSeResponse : public TNFSeWebserviceResponse {
 public:
  TNFSeCancelaNFSeResponse() { TNFSeCancelaNFSeResponse::Clear(); }
  std::string CodigoVerificacao;
  TInfCancelamento& InfCancelamento() { return *FInf; }
  TRetCancelamento& RetCancelamento() { return *FRet; }
  void Clear() override;

 private:
  std::unique_ptr<TInfCancelamento> FInf;
  std::unique_ptr<TRetCancelamento> FRet;
};

class TNFSeSubstituiNFSeResponse : public TNFSeCancelaNFSeResponse {
 public:
  std::string NumeroRps, SerieRps, TipoRps, CodigoVerificacao, PedCanc, NumNotaSubstituida, NumNotaSubstituidora;
};

class TNFSeGerarTokenResponse : public TNFSeWebserviceResponse {
 public:
  std::string Token;
  TDateTime DataExpiracao{};
  void Clear() override;
};

class TNFSeEnviarEventoResponse : public TNFSeWebserviceResponse {
 public:
  std::string Token;
  TDateTime DataExpiracao{};
  TInfEvento& InfEvento() { return FInfEvento; }
  void Clear() override;

 private:
  TInfEvento FInfEvento;
};

class TNFSeConsultarEventoResponse : public TNFSeWebserviceResponse {
 public:
  std::string ChaveNFSe;
  void Clear() override;
};

class TNFSeConsultarDFeResponse : public TNFSeWebserviceResponse {
 public:
  int NSU = 0;
  std::string ChaveNFSe, Cnpj;
  void Clear() override;
};

class TNFSeConsultarParamResponse : public TNFSeWebserviceResponse {
 public:
  TParamMunic tpParamMunic = pmAliquota;
  int CodigoMunicipio = 0;
  std::string CodigoServico;
  TDateTime Competencia{};
  std::string NumeroBeneficio;
  std::vector<std::string> Parametros;
  void Clear() override;
};

class TNFSeConsultarSeqRpsResponse : public TNFSeWebserviceResponse {
 public:
  std::string CodCid, IMPrestador, CPFCNPJRemetente;
  int NroUltimoRps = 0;
  void Clear() override;
};

class TNFSeObterDANFSEResponse : public TNFSeWebserviceResponse {
 public:
  TNFSeObterDANFSEResponse() { Clear(); }
  TMetodo Metodo = tmObterDANFSE;
  std::string ChaveNFSe;
  void Clear() override;
};

// Answers of opening and closing a connection context; the providers that
// use sessions create them (the component does not hold them). Clear is the
// base one, so the session's hash survives it.
class TNFSeAbreSessaoResponse : public TNFSeWebserviceResponse {
 public:
  std::string HashIdent;
};

class TNFSeFechaSessaoResponse : public TNFSeWebserviceResponse {
 public:
  std::string HashIdent;
};

// One response per service, held by the component.
class TWebServices {
 public:
  TNFSeEmiteResponse Gerar, Emite;
  TNFSeConsultaSituacaoResponse ConsultaSituacao;
  TNFSeConsultaLoteRpsResponse ConsultaLoteRps;
  TNFSeConsultaNFSeporRpsResponse ConsultaNFSeporRps;
  TNFSeConsultaNFSeResponse ConsultaNFSe;
  TNFSeConsultaLinkNFSeResponse ConsultaLinkNFSe;
  TNFSeCancelaNFSeResponse CancelaNFSe;
  TNFSeSubstituiNFSeResponse SubstituiNFSe;
  TNFSeGerarTokenResponse GerarToken;
  TNFSeEnviarEventoResponse EnviarEvento;
  TNFSeConsultarEventoResponse ConsultarEvento;
  TNFSeConsultarDFeResponse ConsultarDFe;
  TNFSeConsultarParamResponse ConsultarParam;
  TNFSeConsultarSeqRpsResponse ConsultarSeqRps;
  TNFSeObterDANFSEResponse ObterDANFSE;
};

// The checks of a batch before it is built, each failure an error of `r`: the
// batch number (when asked), at least one RPS, at most MaxRps, and at least
// MinRps unless the RPS go one by one (when asked). True when `r` holds no
// error.
bool ConferirLoteRps(TNFSeEmiteResponse& r, int quantidade, bool numeroLote = true, bool minimo = true);

}  // namespace quinvo::nfse
