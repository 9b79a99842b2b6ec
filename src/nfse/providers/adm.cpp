/*
 * Puts the issuer's three credentials into a request that is already built, through a hook the
 * provider calls with the message and its method. The message in r.ArquivoEnvio is edited in place
 * at a text anchor chosen by method. A missing credential adds an error and leaves the message as
 * it was.
 */
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// `bloco` right before the first `ancora`; the text unchanged without it.
std::string InserirAntes(const std::string& s, const std::string& ancora, const std::string& bloco) {
  // Only the first occurrence counts, so the anchor must not appear earlier in the message.
  const size_t p = s.find(ancora);
  return p == std::string::npos ? s : s.substr(0, p) + bloco + s.substr(p);
}

}  // namespace

namespace {
void EnvioAdm201(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r, TMetodo m) {
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  // The checks stop at the first missing value, so one error is reported at a time.
  if (e.WSUser.empty()) return (void)r.AdicionarErro("X119", "Emitente.WSUser não informado.");
  if (e.WSChaveAcesso.empty()) return (void)r.AdicionarErro("X124", "Emitente.WSChaveAcesso não informada.");
  if (e.WSChaveAutoriz.empty()) return (void)r.AdicionarErro("X125", "Emitente.WSChaveAutoriz não informada.");
  // The keys are text of the message: escaped, so that no key changes its shape.
  namespace texto = dfe::texto;
  const std::string bloco = "<Key>" + texto::EscaparXml(e.WSChaveAcesso) + "</Key><Auth>" +
                            texto::EscaparXml(e.WSChaveAutoriz) + "</Auth><RequestId>" +
                            texto::EscaparXml(e.WSUser) + "</RequestId>";
  std::string& x = r.ArquivoEnvio;
  switch (m) {
    case tmRecepcionar:
    case tmRecepcionarSincrono:
      // "<QuantidadeRps>2</QuantidadeRps><ListaRps>" gets the credentials before the count and the
      // Resposta element between count and list.
      x = InserirAntes(x, "<QuantidadeRps>", bloco);
      x = InserirAntes(x, "<ListaRps>", "<Resposta>1</Resposta>");
      break;
    case tmConsultarLote:
    case tmConsultarNFSePorRps:
    case tmConsultarNFSePorFaixa:
    case tmConsultarNFSeServicoPrestado:
    // Anchoring on the closing tag makes the credentials the last children of Prestador.
    case tmConsultarNFSeServicoTomado: x = InserirAntes(x, "</Prestador>", bloco); break;
    case tmCancelarNFSe: x = InserirAntes(x, "<CodigoMunicipio>", bloco); break;
    default: break;
  }
}
}  // namespace

const TGanchos kGanchosAdm201{.envio = &EnvioAdm201};

}  // namespace quinvo::nfse::provedores
