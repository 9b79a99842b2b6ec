// BWSistemas 2.00: the issuer's user and password travel in a Credenciais
// element of every message; the special-regime codes are numbers from "0".
#include <cctype>

#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;

// The credentials are text of the message: escaped, so that no value
// changes its shape.
std::string Credenciais(TFiscNFSeProviderDados& p) {
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  return "<Credenciais><UserName>" + texto::EscaparXml(e.WSUser) + "</UserName><Password>" +
         texto::EscaparXml(e.WSSenha) + "</Password></Credenciais>";
}

// The content of the message's root (the text unchanged without one), and
// the root's qualified name.
std::string Conteudo(const std::string& x, std::string& raiz) {
  const std::string s = RetirarDeclaracaoXml(x);
  const size_t a = s.find('<');
  const size_t fimNome = a == std::string::npos ? a : s.find_first_of(" />", a + 1);
  const size_t fimTag = a == std::string::npos ? a : s.find('>', a);
  if (fimNome == std::string::npos || fimTag == std::string::npos || s[fimTag - 1] == '/') return raiz.clear(), s;
  raiz = s.substr(a + 1, fimNome - a - 1);
  const size_t b = s.rfind("</" + raiz + ">");
  if (b == std::string::npos || b < fimTag) return raiz.clear(), s;
  return s.substr(fimTag + 1, b - fimTag - 1);
}

void EnvioBWSistemas200(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r, TMetodo m) {
  // Credentials only over TLS, unless the municipality allows plain HTTP.
  if (auto* prov = dynamic_cast<TFiscNFSeXProvider*>(p.Owner().Provider())) {
    const std::string url = prov->GetWebServiceURL(m);
    std::string inicio = url.substr(0, 7);
    for (char& ch : inicio) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (inicio == "http://" && !prov->ConfigGeral().Params.TemParametro("PermitirHttp"))
      return (void)r.AdicionarErro("X999", "Erro de Conexão: Credenciais do emitente não são enviadas sem TLS (http://): " +
                                               url);
  }
  const std::string c = Credenciais(p);
  std::string& x = r.ArquivoEnvio;
  std::string raiz;
  switch (m) {
    case tmGerar: {
      // The RPS right after the credentials, without a namespace or a batch.
      const std::string dentro = Conteudo(x, raiz);
      if (raiz.empty()) raiz = "GerarNfseEnvio";
      x = "<" + raiz + ">" + c + dentro + "</" + raiz + ">";
      break;
    }
    case tmCancelarNFSe: {
      // The Pedido alone, inside the vendor's own CancelarNfseEnvio.
      const std::string pedido = Conteudo(x, raiz);
      x = "<CancelarNfseEnvio>" + c + pedido + "</CancelarNfseEnvio>";
      break;
    }
    case tmConsultarNFSePorFaixa: x = c + RetirarDeclaracaoXml(x); break;
    case tmConsultarNFSePorRps: x = c + "<ConsultarNfseRpsEnvio>" + RetirarDeclaracaoXml(x) + "</ConsultarNfseRpsEnvio>"; break;
    case tmSubstituirNFSe: x = "<SubstituirNfseEnvio>" + c + RetirarDeclaracaoXml(x) + "</SubstituirNfseEnvio>"; break;
    default: break;
  }
}

constexpr std::pair<TnfseRegimeEspecialTributacao, std::string_view> kRegimes[] = {
    {retNenhum, "0"},
    {retMicroempresaMunicipal, "1"},
    {retEstimativa, "2"},
    {retSociedadeProfissionais, "3"},
    {retCooperativa, "4"},
    {retMicroempresarioIndividual, "5"},
    {retMicroempresarioEmpresaPP, "6"},
};

std::string RegimeParaTexto(TnfseRegimeEspecialTributacao v) {
  for (const auto& [r, c] : kRegimes)
    if (r == v) return std::string(c);
  return {};
}

TnfseRegimeEspecialTributacao TextoParaRegime(bool& ok, std::string_view s) {
  for (const auto& [r, c] : kRegimes)
    if (c == s) return ok = true, r;
  ok = false;
  return retNenhum;
}

}  // namespace

const TGanchos kGanchosBWSistemas200{
    .envio = &EnvioBWSistemas200, .regimeParaTexto = &RegimeParaTexto, .textoParaRegime = &TextoParaRegime};

}  // namespace quinvo::nfse::provedores
