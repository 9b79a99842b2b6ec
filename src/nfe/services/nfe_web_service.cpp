#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "dfe/base/access_key.h"
#include "dfe/base/code_checks.h"
#include "dfe/states/uf_codes.h"
#include "nfe/codes/conversions.h"
#include "dfe/text/date_time_text.h"
#include "dfe/xml/fisc_xml_children.h"
#include "nfe/services/web_services.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace quinvo::nfe {

using namespace dfe;

std::string FormatarDataHora(TDateTime d) {
  return dfe::texto::FormatarDataHoraOuVazio(d, "dd/mm/yyyy hh:nn:ss");
}

std::string SemDeclaracaoXml(std::string x) {
  size_t b = x.find("<?xml");
  if (b != std::string::npos) {
    size_t e = x.find("?>", b);
    if (e != std::string::npos) x.erase(b, e + 2 - b);
  }
  return x;
}

unsigned WaitFromAverageTime(int tMed) {
  if (tMed <= 0) return 0;
  constexpr unsigned kMaxSeconds = std::numeric_limits<unsigned>::max() / 1000u;
  return std::min(static_cast<unsigned>(tMed), kMaxSeconds) * 1000u;
}

std::unique_ptr<TWebServices> CriarWebServices(IFiscNFe& AOwner) { return std::make_unique<TWebServices>(AOwner); }

// ---- base ----

TNFeWebService::TNFeWebService(IFiscNFe& AOwner)
    : TDFeWebService(AOwner.DFe()), FOwner(AOwner), FPConfiguracoesNFe(AOwner.Configuracoes()) {}

void TNFeWebService::Clear() {
  TDFeWebService::Clear();
  Status = TStatusFiscNFe::stIdle;
  FOwner.DFe().SSL().UseCertificateHTTP = true;
}

void TNFeWebService::InicializarServico() {
  TDFeWebService::InicializarServico();
  FOldSSLType = FOwner.DFe().SSL().SSLType;
  FOldHeaderElement = HeaderElement;
  if (FPConfiguracoesNFe.Geral().VersaoDF > TVersaoDF::ve310) HeaderElement.clear();
  FOwner.SetStatus(Status);
}

void TNFeWebService::DefinirURL() {
  double v = 0;
  VersaoServico.clear();
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  FOwner.LerServicoDeParams(Layout, v, URL, Servico, SoapAction);
  VersaoServico = Versao2(v);
}

void TNFeWebService::FinalizarServico() {
  TDFeWebService::FinalizarServico();
  FOwner.DFe().SSL().SSLType = FOldSSLType;
  if (!FOldHeaderElement.empty()) HeaderElement = FOldHeaderElement;
  FOwner.SetStatus(TStatusFiscNFe::stIdle);
}

std::string TNFeWebService::GerarVersaoDadosSoap() {
  if (VersaoServico.empty()) VersaoServico = FOwner.LerVersaoDeParams(Layout);
  return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

std::string TNFeWebService::Versao2(double v) const { return number::FixedBinary(v, 2); }

// The key as the services hold it: its 44 digits.
TModeloDF TNFeWebService::ModeloDFDaChave(const std::string& chave) const {
  if (chave.size() >= 22) {
    std::string m = chave.substr(20, 2);
    if (m == "55") return TModeloDF::moNFe;
    if (m == "65") return TModeloDF::moNFCe;
  }
  return FPConfiguracoesNFe.Geral().ModeloDF();
}

std::string TNFeWebService::ExtrairResposta(const std::vector<std::string>& nomes) const {
  return ExtrairElementoSoap(RetornoWS, nomes);
}

// ---- status ----

void TNFeStatusServico::Clear() {
  TNFeWebService::Clear();
  Status = TStatusFiscNFe::stNFeStatusServico;
  Layout = TLayOut::LayNfeStatusServico;
  ArqEnv = "ped-sta";
  ArqResp = "sta";
  ClearStatusFields(FPConfiguracoesNFe.WebServices().Ambiente, FPConfiguracoesNFe.WebServices().UFCodigo());
}

bool TNFeWebService::ServicoAntigoBA(TModeloDF modelo) const {
  auto& g = FPConfiguracoesNFe.Geral();
  return FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && modelo == TModeloDF::moNFe &&
         g.VersaoDF == TVersaoDF::ve310 && g.FormaEmissao == dfe::teNormal;
}

void TNFeStatusServico::DefinirServicoEAction() {
  std::string w = GetUrlWsdl();
  if (FPConfiguracoesNFe.Geral().VersaoDF >= TVersaoDF::ve400) {
    if (Servico.empty()) Servico = w + "NFeStatusServico4";
    if (SoapAction.empty()) SoapAction = Servico + "/nfeStatusServicoNF";
  } else if (ServicoAntigoBA(FPConfiguracoesNFe.Geral().ModeloDF())) {
    Servico = w + "NfeStatusServico";
    SoapAction = Servico + "/NfeStatusServicoNF";
  } else {
    Servico = w + "NfeStatusServico2";
    SoapAction = Servico;
  }
}

void TNFeStatusServico::DefinirDadosMsg() { WriteStatusRequest(true, "", kNFeNameSpace); }

bool TNFeStatusServico::TratarResposta() {
  RetWS = ExtrairResposta({"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult", "nfeResultMsg"});
  VerificarSemResposta();
  ReadStatusAnswer("");
  std::string url = text::UpperAscii(URL);
  if (url.find("SVRS") != std::string::npos && !dfe::texto::EhDataZero(dhRecbto)) {
    auto dif = std::chrono::abs(dhRecbto - NowLocal());
    if (dif > std::chrono::minutes(50) &&
        !FiscUtil::DateTime::EhHorarioDeVerao(CodigoUFToUF(cUF), dhRecbto))
      dhRecbto -= std::chrono::minutes(60);
  }
  // The authority's average time is outside input: its wait never wraps.
  if (FPConfiguracoesNFe.WebServices().AjustaAguardaConsultaRet)
    FPConfiguracoesNFe.WebServices().AguardarConsultaRet = WaitFromAverageTime(TMed);
  return cStat == 107;
}

std::string TNFeStatusServico::GerarMsgErro(const std::exception&) {
  return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---- set ----

TWebServices::TWebServices(IFiscNFe& AOwner)
    : FiscNFe(AOwner),
      FStatusServico(std::make_unique<TNFeStatusServico>(AOwner)),
      FEnviar(std::make_unique<TNFeRecepcao>(AOwner, AOwner.NotasFiscais())),
      FRetorno(std::make_unique<TNFeRetRecepcao>(AOwner, AOwner.NotasFiscais())),
      FRecibo(std::make_unique<TNFeRecibo>(AOwner, AOwner.NotasFiscais())),
      FConsulta(std::make_unique<TNFeConsulta>(AOwner, AOwner.NotasFiscais())),
      FInutilizacao(std::make_unique<TNFeInutilizacao>(AOwner)),
      FConsultaCadastro(std::make_unique<TNFeConsultaCadastro>(AOwner)),
      FEnvEvento(std::make_unique<TNFeEnvEvento>(AOwner, AOwner.EventoNFe())),
      FDistribuicaoDFe(std::make_unique<TDistribuicaoDFe>(AOwner)),
      FEnvioWebService(std::make_unique<TNFeEnvioWebService>(AOwner)),
      StatusServico(*FStatusServico),
      Enviar(*FEnviar),
      Retorno(*FRetorno),
      Recibo(*FRecibo),
      Consulta(*FConsulta),
      Inutilizacao(*FInutilizacao),
      ConsultaCadastro(*FConsultaCadastro),
      EnvEvento(*FEnvEvento),
      DistribuicaoDFe(*FDistribuicaoDFe),
      EnvioWebService(*FEnvioWebService) {}

// Freed in the order they were created.
TWebServices::~TWebServices() {
  FStatusServico.reset();
  FEnviar.reset();
  FRetorno.reset();
  FRecibo.reset();
  FConsulta.reset();
  FInutilizacao.reset();
  FConsultaCadastro.reset();
  FEnvEvento.reset();
  FDistribuicaoDFe.reset();
  FEnvioWebService.reset();
}

bool TWebServices::Envia(const std::string& ALote, bool ASincrono, bool AZipado) {
  Enviar.Clear();
  Retorno.Clear();
  Enviar.Lote = ALote;
  Enviar.Sincrono = ASincrono;
  Enviar.Zipado = AZipado;
  if (!Enviar.Executar()) FiscNFe.DFe().GerarException(Enviar.Msg);
  if (Enviar.Sincrono && (Enviar.Recibo.empty() || Enviar.cStat != 103)) return true;
  Retorno.Recibo = Enviar.Recibo;
  // The receipt's failure raises whatever the log handler says.
  if (!Retorno.Executar()) throw EFiscNFeException(Retorno.Msg);
  return true;
}

void TWebServices::Inutiliza(const std::string& ACNPJ, const std::string& AJustificativa, int Ano, int Modelo,
                             int Serie, int NumeroInicial, int NumeroFinal) {
  const std::string cnpj = text::UpperLettersAndDigits(ACNPJ);
  if (!EhCNPJouCPFValido(cnpj)) throw EFiscNFeException("CNPJ: " + cnpj + ", inválido.");
  Inutilizacao.CNPJ = cnpj;
  Inutilizacao.Modelo = Modelo;
  Inutilizacao.Serie = Serie;
  Inutilizacao.Ano = Ano;
  Inutilizacao.NumeroInicial = NumeroInicial;
  Inutilizacao.NumeroFinal = NumeroFinal;
  Inutilizacao.SetJustificativa(AJustificativa);
  if (!Inutilizacao.Executar()) throw EFiscNFeException(Inutilizacao.Msg);
}

}  // namespace quinvo::nfe
