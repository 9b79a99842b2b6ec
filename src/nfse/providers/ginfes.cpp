// Ginfes: the RPS of a batch under the type prefix, the cancellation as the
// vendor reads it (no prefixes, no Id, a four-digit code).
#include <cstdio>

#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;

constexpr const char* kGinfes = "http://www.ginfes.com.br/";

}  // namespace

// Every tag of `x` without a prefix gains `prefixo` (":" included); the
// text between tags never changes (it holds no "<": it is escaped).
std::string PrefixarTags(const std::string& x, const std::string& prefixo) {
  std::string r;
  r.reserve(x.size() + x.size() / 8);
  for (size_t i = 0; i < x.size(); ++i) {
    r += x[i];
    if (x[i] != '<' || i + 1 >= x.size() || x[i + 1] == '!' || x[i + 1] == '?') continue;
    size_t ini = i + 1;
    if (x[ini] == '/') r += '/', ++ini;
    const size_t fim = x.find_first_of(" />", ini);
    const std::string nome = x.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
    // The signature keeps its own namespace.
    if (nome.find(':') == std::string::npos && nome != "Signature") r += prefixo;
    if (nome == "Signature") {
      const size_t f = x.find("</Signature>", ini);
      if (f != std::string::npos) {
        r.append(x, ini, f + 12 - ini);
        i = f + 11;
        continue;
      }
    }
    i = ini - 1;
  }
  return r;
}

namespace {

// The code as a number of four digits; text that is not a number counts as 1.
std::string CodigoCancelamentoGinfes(const std::string& c) {
  const std::string t = texto::TrimFisc(c);
  long v = 1;
  if (!t.empty() && t.size() <= 9 && t.find_first_not_of("0123456789") == std::string::npos) v = std::stol(t);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04ld", v);
  return buf;
}

void AntesPreparoGinfes(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse&) {
  auto& m = p.Owner().Provider()->ConfigMsgDados();
  const bool cancela = s == TServicoNFSe::CancelaNFSe;
  m.Prefixo = cancela ? "" : "ns3";
  m.PrefixoTS = cancela ? "" : "ns4";
}

void PreparoGinfes(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  std::string& x = r.ArquivoEnvio;
  switch (p.Metodo(s)) {
    case tmCancelarNFSe: {
      auto* prov = p.Owner().Provider();
      const auto& g = prov->ConfigGeral();
      const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
      auto* can = dynamic_cast<TNFSeCancelaNFSeResponse*>(&r);
      if (!can) return;
      const auto& i = can->InfCancelamento();
      const std::string im = e.InscMun.empty() ? std::string()
                                               : "<InscricaoMunicipal>" + texto::EscaparXml(e.InscMun) + "</InscricaoMunicipal>";
      std::string motivo;
      if (g.CancPreencherMotivo)
        motivo = "<MotivoCancelamento>" + texto::EscaparXml(texto::TrimFisc(i.MotCancelamento)) + "</MotivoCancelamento>";
      x = std::string("<CancelarNfseEnvio xmlns=\"") + kGinfes + "servico_cancelar_nfse_envio_v03.xsd\" "
          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
          "<Pedido xmlns=\"\"><InfPedidoCancelamento xmlns=\"" + kGinfes + "tipos_v03.xsd\"><IdentificacaoNfse><Numero>" +
          texto::EscaparXml(i.NumeroNFSe) + "</Numero><Cnpj>" + texto::LetrasENumerosMaiusculas(e.CNPJ) + "</Cnpj>" + im +
          "<CodigoMunicipio>" + texto::EscaparXml(g.CodIBGE) + "</CodigoMunicipio></IdentificacaoNfse>"
          "<CodigoCancelamento>" + CodigoCancelamentoGinfes(i.CodCancelamento) + "</CodigoCancelamento>" + motivo +
          "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
      break;
    }
    default: break;
  }
}

// Its documents also write "0" for no.
TnfseSimNao SimNaoGinfes(bool& ok, std::string_view s) {
  if (s == "0") return ok = true, snNao;
  return StrToSimNao(ok, s);
}

}  // namespace

const TGanchos kGanchosGinfes{
    .antesPreparo = &AntesPreparoGinfes, .preparo = &PreparoGinfes, .textoParaSimNao = &SimNaoGinfes};

}  // namespace quinvo::nfse::provedores
