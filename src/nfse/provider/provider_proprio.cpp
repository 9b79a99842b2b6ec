#include "nfse/provider/provider_proprio.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/core/notas_fiscais.h"

namespace quinvo::nfse {

void TFiscNFSeProviderProprio::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  switch (s) {
    case TServicoNFSe::Emitir: return TFiscNFSeXProvider::Preparar(s, r);
    case TServicoNFSe::ConsultaSituacao: Recusar("Consulta Situação");
    case TServicoNFSe::ConsultaLoteRps: Recusar("Consulta Lote RPS");
    case TServicoNFSe::ConsultaNFSeporRps: Recusar("ConsultaNFSe Por RPS");
    case TServicoNFSe::ConsultaNFSe: return RecusarConsultaNFSe(FAOwner.WebService().ConsultaNFSe);
    case TServicoNFSe::ConsultaLinkNFSe: Recusar("Preparar Consulta Link NFSe");
    case TServicoNFSe::CancelaNFSe: Recusar("Preparar Cancela NFSe");
    case TServicoNFSe::SubstituiNFSe: return PrepararSubstituiNFSe(FAOwner.WebService().SubstituiNFSe);
    case TServicoNFSe::GerarToken: Recusar("Preparar Gerar Token");
    case TServicoNFSe::EnviarEvento: Recusar("Preparar Enviar Evento");
    case TServicoNFSe::ConsultarEvento: Recusar("Preparar Consultar Evento");
    case TServicoNFSe::ConsultarDFe: Recusar("Preparar Consultar DFe");
    case TServicoNFSe::ConsultarParam: Recusar("Preparar Consultar Param");
    case TServicoNFSe::ConsultarSeqRps: Recusar("Preparar Consultar Seq RPS");
    case TServicoNFSe::ObterDANFSE: Recusar("Preparar Obter Danfse");
  }
  TFiscNFSeXProvider::Preparar(s, r);
}

void TFiscNFSeProviderProprio::RecusarConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  switch (r.InfConsultaNFSe().tpConsulta) {
    case tcPorFaixa:
    case tcPorPeriodo: r.Metodo = tmConsultarNFSePorFaixa; Recusar("Preparar Consulta NFSe por Faixa");
    case tcServicoPrestado:
      r.Metodo = tmConsultarNFSeServicoPrestado;
      Recusar("Preparar Consulta NFSe Servico Prestado");
    case tcServicoTomado: r.Metodo = tmConsultarNFSeServicoTomado; Recusar("Preparar Consulta NFSe Servico Tomado");
    case tcPorChave: r.Metodo = tmConsultarNFSePorChave; Recusar("Prepara Consulta NFSe por Chave");
    case tcPorCodigoVerificacao:
      r.Metodo = tmConsultarNFSe;
      r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
      return;
    default: r.Metodo = tmConsultarNFSe; Recusar("Preparar Consulta NFSe por Numero");
  }
}

void TFiscNFSeProviderProprio::Recusar(std::string_view rotulo) {
  FAOwner.SetStatus(stNFSeIdle);
  throw dfe::EFiscDFeException("Serviço " + std::string(rotulo) + " não implementado para este provedor.");
}

void TFiscNFSeProviderProprio::AssinarConsultaNFSe(TNFSeWebserviceResponse& r) {
  if (ConsultaNFSeResponse().InfConsultaNFSe().tpConsulta == tcPorChave) return AssinarConsultaNFSeporChave(r);
  TFiscNFSeXProvider::AssinarConsultaNFSe(r);
}

void TFiscNFSeProviderProprio::AssinarConsultaNFSeporChave(TNFSeWebserviceResponse& r) {
  if (!FConfigAssinar.ConsultarNFSePorChave) return;
  const std::string p = FConfigMsgDados.Prefixo.empty() ? std::string() : FConfigMsgDados.Prefixo + ":";
  AssinarXml(r, p + FConfigMsgDados.ConsultarNFSePorChave.DocElemento, FConfigMsgDados.ConsultarNFSePorChave.InfElemento);
}

void TFiscNFSeProviderProprio::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse&, const TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Substitui NFSe");
}

std::string TFiscNFSeProviderProprio::PrepararRpsProprio(TNotaFiscal& nota, bool assinar, TNFSeWebserviceResponse& r,
                                                   const std::string& prefixo2) {
  const std::string id = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : std::string("ID");
  nota.GerarXML();
  // An RPS that already declares UTF-8 keeps its own declaration; any other
  // gives way to the UTF-8 one.
  std::string cab = nota.XmlRps.substr(0, 50);
  std::transform(cab.begin(), cab.end(), cab.begin(), [](unsigned char c) { return std::tolower(c); });
  const size_t enc = cab.find("encoding");
  const bool utf8 = enc != std::string::npos && cab.find("utf-8", enc) != std::string::npos;
  std::string x = utf8 ? nota.XmlRps
                       : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + RetirarDeclaracaoXml(nota.XmlRps);
  x = ConverterQuebraDeLinha(x, "");
  // A signing failure is the certificate facade's exception: it reaches the
  // caller as raised.
  if (assinar) {
    const TDocElement& e = FConfigMsgDados.XmlRps;
    const std::string v = ObterIDSignature(x, e.DocElemento, id);
    x = FAOwner.DFe().SSL().Assinar(x, prefixo2 + e.DocElemento, e.InfElemento, {}, {}, {}, id, v);
  }
  nota.XmlRps = x;
  SalvarXmlRps(nota);
  return x;
}

void TFiscNFSeProviderProprio::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  if (r.PedCanc.empty()) {
    r.AdicionarErro("X107", "Pedido de Cancelamento não informado.");
    return;
  }
  auto& notas = FAOwner.NotasFiscais();
  if (!UmRpsParaSubstituir(r) || r.Erros().Count() > 0) return;
  const TDocElement& e = FConfigMsgDados.SubstituirNFSe;
  TNFSeParamsResponse p = Espacos(e, e.xmlns);
  TNotaFiscal& nota = notas.Items(0);
  const std::string x = PrepararRpsProprio(nota, FConfigAssinar.RpsSubstituirNFSe, r, p.Prefixo2);
  if (r.Erros().Count() > 0) return;
  p.Xml = EnvolverRps(RetirarDeclaracaoXml(x));
  if (!FConfigGeral.Identificador.empty())
    p.IdAttr = " " + FConfigGeral.Identificador + "=\"Sub_" + dfe::texto::SomenteNumeros(nota.NFSe().IdentificacaoRps.Numero) + "\"";
  GerarMsgDadosSubstituiNFSe(r, p);
}

std::string TFiscNFSeProviderProprio::ConverterQuebraDeLinha(const std::string& texto, const std::string& substituto) {
  return TrocarQuebrasDeLinha(texto, substituto);
}

}  // namespace quinvo::nfse
