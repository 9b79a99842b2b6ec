#pragma once
// The five configuration objects every provider carries: general behaviour,
// endpoints of both environments, message element names, what is signed and
// which schema validates each message. Filled by the provider base from its
// defaults and the services table; read by name by writers, readers and web
// services.
#include <string>
#include <vector>

#include "dfe/codes/conversions.h"
#include "dfe/config/mem_ini.h"
#include "nfse/model/nfse_types.h"

namespace quinvo::nfse {

// The provider parameters: "key:value|flag:|list:a,b" (every ":" stored as
// "="). Assigning a text appends its entries; the list is never cleared, so
// the municipality's parameters, given first, win.
class TFiscNFSeXConfigParams {
 public:
  const std::string& AsString() const { return FAsString; }
  void SetAsString(std::string_view v);
  bool TemParametro(std::string_view nome) const;
  std::string ValorParametro(std::string_view nome) const;
  bool ParamTemValor(std::string_view nome, std::string_view valor) const;
  const std::vector<std::string>& Entradas() const { return FParams; }

 private:
  std::vector<std::string> FParams;
  std::string FAsString;
};

struct TFiscNFSeXAutenticacao {
  bool RequerCertificado = false, RequerLogin = false, RequerChaveAcesso = false, RequerChaveAutorizacao = false,
       RequerFraseSecreta = false;
};

struct TFiscNFSeXServicosDispobilizados {
  bool EnviarLoteAssincrono = false, EnviarLoteSincrono = false, EnviarUnitario = false, ConsultarSituacao = false,
       ConsultarLote = false, ConsultarRps = false, ConsultarNfse = false, ConsultarFaixaNfse = false,
       ConsultarServicoPrestado = false, ConsultarServicoTomado = false, CancelarNfse = false,
       SubstituirNfse = false, GerarToken = false, EnviarEvento = false, ConsultarEvento = false,
       ConsultarDFe = false, ConsultarParam = false, ConsultarSeqRps = false, ConsultarLinkNfse = false,
       ConsultarNfseChave = false, TestarEnvio = false, ObterDANFSE = false;
};

struct TFiscNFSeXParticularidades {
  bool PermiteMaisDeUmServico = false, PermiteTagOutrasInformacoes = false, AtendeReformaTributaria = false;
};

class TConfigGeral {
 public:
  std::string Identificador = "Id";
  std::string QuebradeLinha = ";";
  bool UseCertificateHTTP = true, UseAuthorizationHeader = false;
  int NumMaxRpsGerar = 1, NumMaxRpsEnviar = 50, NumMinRpsEnviar = 1;
  bool TabServicosExt = false;
  TmodoEnvio ModoEnvio = meAutomatico;
  bool ConsultaSitLote = false, ConsultaLote = true, ConsultaNFSe = true, ConsultaPorFaixa = false;
  bool CancPreencherMotivo = false, CancPreencherSerieNfse = false, CancPreencherCodVerificacao = false,
       ConsultaPorFaixaPreencherNumNfseFinal = false;
  TFiscNFSeXConfigParams Params;
  TnfseProvedor Provedor = proNenhum;
  TVersaoNFSe Versao = ve100;
  std::string xMunicipio;
  dfe::TFiscTipoAmbiente Ambiente = dfe::taHomologacao;
  std::string CodIBGE;
  bool DetalharServico = false;
  TLayout Layout = loABRASF;
  std::string IniTabServicos;
  TFormatoArq FormatoArqEnvio = tfaXml, FormatoArqRetorno = tfaXml, FormatoArqEnvioSoap = tfaXml,
              FormatoArqRetornoSoap = tfaXml, FormatoArqRecibo = tfaXml, FormatoArqNota = tfaXml,
              FormatoArqEvento = tfaXml;
  bool ImprimirLocalPrestServ = true;
  TFiscNFSeXAutenticacao Autenticacao;
  TFiscNFSeXServicosDispobilizados ServicosDisponibilizados;
  TFiscNFSeXParticularidades Particularidades;
  bool ImprimirOptanteSN = true;

  void LoadParams(const dfe::TMemIniFile& ini, std::string_view secao) {
    Params.SetAsString(ini.ReadString(secao, "Params", ""));
  }
};

// Endpoints of one environment.
struct TWebserviceInfo {
  std::string LinkURL, NameSpace, XMLNameSpace, Recepcionar, ConsultarLote, ConsultarNFSeRps, ConsultarSituacao,
      ConsultarNFSe, ConsultarNFSePorChave, ConsultarNFSePorFaixa, ConsultarNFSeServicoPrestado,
      ConsultarNFSeServicoTomado, ConsultarLinkNFSe, CancelarNFSe, GerarNFSe, RecepcionarSincrono, SubstituirNFSe,
      AbrirSessao, FecharSessao, TesteEnvio, SoapAction, GerarToken, EnviarEvento, ConsultarEvento, ConsultarDFe,
      ConsultarParam, ConsultarSeqRps, ObterDANFSE, VersaoNT;
};

class TConfigWebServices {
 public:
  std::string VersaoDados, VersaoAtrib, AtribVerLote;
  TWebserviceInfo Producao, Homologacao;

  // The service addresses of one environment ("Pro" or "Hom" keys): the
  // "Recepcionar" address first, every other defaulting to it.
  static void LoadUrl(TWebserviceInfo& w, const dfe::TMemIniFile& ini, std::string_view secao,
                      std::string_view prefixo);
  // One service of the national API from the section "PadraoNacional".
  static void LoadUrlAPIPadraoNacional(TWebserviceInfo& w, const dfe::TMemIniFile& ini, std::string_view servico,
                                       std::string_view prefixo);

  // The same reads into each environment: the addresses, then one key each
  // ("ProLinkURL", "HomLinkURL" ...) with an empty default.
  void LoadUrlProducao(const dfe::TMemIniFile& ini, std::string_view secao) { LoadUrl(Producao, ini, secao, "Pro"); }
  void LoadUrlHomologacao(const dfe::TMemIniFile& ini, std::string_view secao) {
    LoadUrl(Homologacao, ini, secao, "Hom");
  }
  void LoadLinkUrlProducao(const dfe::TMemIniFile& ini, std::string_view secao);
  void LoadLinkUrlHomologacao(const dfe::TMemIniFile& ini, std::string_view secao);
  void LoadNameSpaceProducao(const dfe::TMemIniFile& ini, std::string_view secao);
  void LoadNameSpaceHomologacao(const dfe::TMemIniFile& ini, std::string_view secao);
  void LoadXMLNameSpaceProducao(const dfe::TMemIniFile& ini, std::string_view secao);
  void LoadXMLNameSpaceHomologacao(const dfe::TMemIniFile& ini, std::string_view secao);
  void LoadSoapActionProducao(const dfe::TMemIniFile& ini, std::string_view secao);
  void LoadSoapActionHomologacao(const dfe::TMemIniFile& ini, std::string_view secao);
  void LoadVersaoNTProducao(const dfe::TMemIniFile& ini, std::string_view secao);
  void LoadVersaoNTHomologacao(const dfe::TMemIniFile& ini, std::string_view secao);
  void LoadUrlProducaoAPIPadraoNacional(const dfe::TMemIniFile& ini, std::string_view servico) {
    LoadUrlAPIPadraoNacional(Producao, ini, servico, "Pro");
  }
  void LoadUrlHomologacaoAPIPadraoNacional(const dfe::TMemIniFile& ini, std::string_view servico) {
    LoadUrlAPIPadraoNacional(Homologacao, ini, servico, "Hom");
  }
};

struct TDocElement {
  std::string xmlns, InfElemento, DocElemento;
};

class TConfigMsgDados {
 public:
  std::string Prefixo, PrefixoTS, DadosCabecalho;
  TDocElement XmlRps, LoteRps, LoteRpsSincrono, ConsultarSituacao, ConsultarLote, ConsultarNFSeRps, ConsultarNFSe,
      ConsultarNFSePorChave, ConsultarNFSePorFaixa, ConsultarNFSeServicoPrestado, ConsultarNFSeServicoTomado,
      ConsultarLinkNFSe, CancelarNFSe, GerarNFSe, SubstituirNFSe, AbrirSessao, FecharSessao, GerarToken,
      EnviarEvento, ConsultarEvento, ConsultarDFe, ConsultarParam, ConsultarSeqRps, ObterDANFSE;
  bool GerarNSLoteRps = false, GerarPrestadorLoteRps = false, UsarNumLoteConsLote = false;
  // The 24 elements in their order.
  std::vector<TDocElement*> Elementos();
};

class TConfigAssinar {
 public:
  bool Rps = false, LoteRps = false, ConsultarSituacao = false, ConsultarLote = false, ConsultarNFSeRps = false,
       ConsultarNFSe = false, ConsultarNFSePorChave = false, ConsultarNFSePorFaixa = false,
       ConsultarNFSeServicoPrestado = false, ConsultarNFSeServicoTomado = false, ConsultarLinkNFSe = false,
       CancelarNFSe = false, RpsGerarNFSe = false, LoteGerarNFSe = false, RpsSubstituirNFSe = false,
       SubstituirNFSe = false, AbrirSessao = false, FecharSessao = false, GerarToken = false, EnviarEvento = false,
       ConsultarEvento = false, ConsultarDFe = false, ConsultarParam = false, ConsultarSeqRps = false;
  bool IncluirURI = true, AssinaturaAdicional = false;
  TAssinaturas Assinaturas = taConfigProvedor;
  std::string IdSignatureValue;
  bool ObterDANFSE = false;
};

class TConfigSchemas {
 public:
  std::string Recepcionar, ConsultarSituacao, ConsultarLote, ConsultarNFSeRps, ConsultarNFSe,
      ConsultarNFSePorChave, ConsultarNFSePorFaixa, ConsultarNFSeServicoPrestado, ConsultarNFSeServicoTomado,
      CancelarNFSe, GerarNFSe, RecepcionarSincrono, SubstituirNFSe, AbrirSessao, FecharSessao, Teste, GerarToken,
      EnviarEvento, ConsultarEvento, ConsultarDFe, ConsultarParam, ConsultarSeqRps, ConsultarLinkNFSe, ObterDANFSE;
  bool Validar = false;
  std::vector<std::string*> Nomes();
};

}  // namespace quinvo::nfse
