// ISSDigital 2.00: the issuer's password and secret phrase closing the
// Prestador of four queries.
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

std::string ComCredenciaisISSDigital(const std::string& x, const std::string& senha, const std::string& frase) {
  // Text of the message: escaped once here, the whole message again by the body.
  const std::string bloco = "<Senha>" + dfe::texto::EscaparXml(senha) + "</Senha><FraseSecreta>" +
                            dfe::texto::EscaparXml(frase) + "</FraseSecreta>";
  const size_t p = x.find("</Prestador>");
  if (p == std::string::npos) return bloco + x;
  return x.substr(0, p) + bloco + x.substr(p);
}

namespace {

bool ValidarISSDigital200(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r, TMetodo m) {
  if (m != tmConsultarLote && m != tmConsultarNFSePorRps && m != tmConsultarNFSePorFaixa &&
      m != tmConsultarNFSeServicoPrestado)
    return false;
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  r.ArquivoEnvio = ComCredenciaisISSDigital(r.ArquivoEnvio, e.WSSenha, e.WSFraseSecr);
  return false;
}

}  // namespace

const TGanchos kGanchosISSDigital200{.antesValidar = &ValidarISSDigital200};

}  // namespace quinvo::nfse::provedores
