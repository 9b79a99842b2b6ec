#include "nfse/provider/provider_proprio.h"

#include <string>

#include "dfe/component/fisc_dfe.h"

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
    case TServicoNFSe::SubstituiNFSe: Recusar("Gerar MSG Dados Substitui NFSe");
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

void TFiscNFSeProviderProprio::Assinar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::ConsultaNFSe || FAOwner.WebService().ConsultaNFSe.InfConsultaNFSe().tpConsulta != tcPorChave)
    return TFiscNFSeXProvider::Assinar(s, r);
  if (!FConfigAssinar.ConsultarNFSePorChave) return;
  const std::string p = FConfigMsgDados.Prefixo.empty() ? std::string() : FConfigMsgDados.Prefixo + ":";
  AssinarXml(r, p + FConfigMsgDados.ConsultarNFSePorChave.DocElemento, FConfigMsgDados.ConsultarNFSePorChave.InfElemento);
}

}  // namespace quinvo::nfse
