#pragma once
// The web services of the vendors that send every service they offer through
// one call of their own: the services named in the mask go to Chamar (by
// default the message posted as it is, with no SOAPAction and no header);
// every other one stays the base's, which refuses what it does not
// implement.
#include <cstdint>
#include <string>

#include "nfse/provider/webservice.h"

namespace quinvo::nfse {

// The services of a web service, as bits of a mask.
namespace servico_ws {
inline constexpr uint32_t Recepcionar = 1u << 0;
inline constexpr uint32_t ConsultarLote = 1u << 1;
inline constexpr uint32_t ConsultarSituacao = 1u << 2;
inline constexpr uint32_t ConsultarNFSePorRps = 1u << 3;
inline constexpr uint32_t ConsultarNFSe = 1u << 4;
inline constexpr uint32_t ConsultarNFSePorChave = 1u << 5;
inline constexpr uint32_t ConsultarNFSePorFaixa = 1u << 6;
inline constexpr uint32_t ConsultarNFSeServicoPrestado = 1u << 7;
inline constexpr uint32_t ConsultarNFSeServicoTomado = 1u << 8;
inline constexpr uint32_t ConsultarLinkNFSe = 1u << 9;
inline constexpr uint32_t Cancelar = 1u << 10;
inline constexpr uint32_t GerarNFSe = 1u << 11;
inline constexpr uint32_t RecepcionarSincrono = 1u << 12;
inline constexpr uint32_t SubstituirNFSe = 1u << 13;
inline constexpr uint32_t GerarToken = 1u << 14;
inline constexpr uint32_t TesteEnvio = 1u << 15;
inline constexpr uint32_t EnviarEvento = 1u << 16;
inline constexpr uint32_t ConsultarEvento = 1u << 17;
inline constexpr uint32_t ConsultarDFe = 1u << 18;
inline constexpr uint32_t ConsultarParam = 1u << 19;
inline constexpr uint32_t ConsultarSeqRps = 1u << 20;
inline constexpr uint32_t ObterDANFSE = 1u << 21;
}  // namespace servico_ws

template <class Base, uint32_t Servicos>
class TWebserviceDeUmaChamada : public Base {
 public:
  using Base::Base;

#define QUINVO_SERVICO_WS(nome)                                                       \
  std::string nome(const std::string& cabecalho, const std::string& m) override {    \
    return (Servicos & servico_ws::nome) ? Chamar(m) : Base::nome(cabecalho, m);      \
  }
  QUINVO_SERVICO_WS(Recepcionar)
  QUINVO_SERVICO_WS(ConsultarLote)
  QUINVO_SERVICO_WS(ConsultarSituacao)
  QUINVO_SERVICO_WS(ConsultarNFSePorRps)
  QUINVO_SERVICO_WS(ConsultarNFSe)
  QUINVO_SERVICO_WS(ConsultarNFSePorChave)
  QUINVO_SERVICO_WS(ConsultarNFSePorFaixa)
  QUINVO_SERVICO_WS(ConsultarNFSeServicoPrestado)
  QUINVO_SERVICO_WS(ConsultarNFSeServicoTomado)
  QUINVO_SERVICO_WS(ConsultarLinkNFSe)
  QUINVO_SERVICO_WS(Cancelar)
  QUINVO_SERVICO_WS(GerarNFSe)
  QUINVO_SERVICO_WS(RecepcionarSincrono)
  QUINVO_SERVICO_WS(SubstituirNFSe)
  QUINVO_SERVICO_WS(GerarToken)
  QUINVO_SERVICO_WS(TesteEnvio)
  QUINVO_SERVICO_WS(EnviarEvento)
  QUINVO_SERVICO_WS(ConsultarEvento)
  QUINVO_SERVICO_WS(ConsultarDFe)
  QUINVO_SERVICO_WS(ConsultarParam)
  QUINVO_SERVICO_WS(ConsultarSeqRps)
  QUINVO_SERVICO_WS(ObterDANFSE)
#undef QUINVO_SERVICO_WS

 protected:
  // The vendor's call of a service's message.
  virtual std::string Chamar(const std::string& m) {
    this->FPMsgOrig = m;
    return this->Executar({}, m, {}, {});
  }
};

}  // namespace quinvo::nfse
