#pragma once
// Operation tables several web-service rows share ("<service>|<element>|
// <action>|<answer path>", provider_data.h).

namespace quinvo::nfse::provedores {

// The ABRASF 2 "...Request" elements, the action without "Request", the
// answer under outputXML.
inline constexpr const char* kOperacoesRequestOutputXML = R"(
Recepcionar|RecepcionarLoteRpsRequest|RecepcionarLoteRps|outputXML/EnviarLoteRpsResposta
RecepcionarSincrono|RecepcionarLoteRpsSincronoRequest|RecepcionarLoteRpsSincrono|outputXML/EnviarLoteRpsSincronoResposta
GerarNFSe|GerarNfseRequest|GerarNfse|outputXML/GerarNfseResposta
ConsultarLote|ConsultarLoteRpsRequest|ConsultarLoteRps|outputXML/ConsultarLoteRpsResposta
ConsultarNFSePorRps|ConsultarNfsePorRpsRequest|ConsultarNfsePorRps|outputXML/ConsultarNfseRpsResposta
ConsultarNFSePorFaixa|ConsultarNfsePorFaixaRequest|ConsultarNfsePorFaixa|outputXML/ConsultarNfseFaixaResposta
ConsultarNFSeServicoPrestado|ConsultarNfseServicoPrestadoRequest|ConsultarNfseServicoPrestado|outputXML/ConsultarNfseServicoPrestadoResposta
ConsultarNFSeServicoTomado|ConsultarNfseServicoTomadoRequest|ConsultarNfseServicoTomado|outputXML/ConsultarNfseServicoTomadoResposta
Cancelar|CancelarNfseRequest|CancelarNfse|outputXML/CancelarNfseResposta
SubstituirNFSe|SubstituirNfseRequest|SubstituirNfse|outputXML/SubstituirNfseResposta
)";

}  // namespace quinvo::nfse::provedores
