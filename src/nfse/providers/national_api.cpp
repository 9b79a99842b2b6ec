/*
 * Builds the texts that providers over the national DPS send and turns refusals into answers the
 * national reader understands. The event request fills in the caller's event record, then
 * assembles its XML from the issuer's settings and the provider's namespace. A bare message answer
 * is cut down to its text and wrapped in a national-style JSON error, so it goes through the same
 * reading as a regular answer. The remaining functions keep no state: they derive URLs,
 * credentials, folder paths and member texts from their arguments and the configuration.
 */
#include "nfse/providers/national_api.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "dfe/component/fisc_dfe.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "nfse/core/configuracoes_nfse.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse::provedores {

namespace texto = dfe::texto;

// The base's treatment runs first and the search looks at its result. The match is literal, so an
// answer with a space after the brace passes through unchanged.
std::string TFiscNFSeXWebserviceNacionalMessage::TratarXmlRetornado(const std::string& x) {
  const std::string s = TFiscNFSeXWebservicePadraoNacional::TratarXmlRetornado(x);
  if (s.find("{\"Message\"") == std::string::npos) return s;
  return RespostaNacionalComErro(TextoDaMensagem(s));
}

std::string UrlDoServico(TFiscNFSeXProvider& p, TMetodo m) {
  std::string url = p.GetWebServiceURL(m);
  // An empty URL is stopped here, before a request is attempted, and the text names the
  // environment whose URL is not configured.
  if (url.empty())
    throw dfe::EFiscDFeException(std::string("Não informado a URL de ") +
                                 (p.ConfigGeral().Ambiente == dfe::taHomologacao ? "Homologação" : "Produção") +
                                 ", favor entrar em contato com a Prefeitura ou Provedor.");
  return url;
}

// Changes `p` as well as reading it: the order number and the ID are overwritten. The ID is only
// key plus event code, so two requests of the same type for one NFS-e carry the same Id.
std::string PedidoRegistroEvento(IFiscNFSeX& owner, TpedRegEvento& p, TMotivosEvento motivos,
                                 const std::string& versao) {
  auto& cfg = owner.ConfiguracoesNFSe();
  // The vendors' request: the order number is always 1 and stays out of
  // the request and of its Id.
  p.nPedRegEvento = 1;
  const std::string codigo = CodigoEvento(p.tpEvento);
  p.ID = p.chNFSe + codigo;
  const auto esc = [](const std::string& s) { return texto::EscaparXml(s); };
  const std::string motivo =
      "<cMotivo>" + std::to_string(p.cMotivo) + "</cMotivo><xMotivo>" + esc(p.xMotivo) + "</xMotivo>";
  std::string grupo;
  // `grupo` stays empty for a type that takes no reason under `motivos`; the event element then
  // holds only xDesc.
  switch (p.tpEvento) {
    case teCancelamento: grupo = motivo; break;
    case teAnaliseParaCancelamento:
      if (motivos != TMotivosEvento::SoCancelamento) grupo = motivo;
      break;
    case teRejeicaoPrestador:
    case teRejeicaoTomador:
    case teRejeicaoIntermediario:
      if (motivos == TMotivosEvento::Todos) grupo = motivo;
      if (motivos == TMotivosEvento::RejeicaoEmInfRej) grupo = "<infRej>" + motivo + "</infRej>";
      break;
    case teCancelamentoSubstituicao:
      if (motivos != TMotivosEvento::SoCancelamento) {
        char c[16];
        // Reason 1 is written "01" here, while the other events write it as "1".
        std::snprintf(c, sizeof c, "%02d", p.cMotivo);
        grupo = std::string("<cMotivo>") + c + "</cMotivo><xMotivo>" + esc(p.xMotivo) + "</xMotivo><chSubstituta>" +
                esc(p.chSubstituta) + "</chSubstituta>";
      }
      break;
    default: break;
  }
  namespace dt = dfe::FiscUtil::DateTime;
  // The offset is worked out for the event's own date, not for the current moment.
  const std::string dh = dt::DateTimeToISOComFuso(p.dhEvento, dt::FusoHorarioDaUF(cfg.WebServices().UF(), p.dhEvento));
  // Without a provider the namespace is empty rather than a null access.
  const std::string xmlns = owner.Provider() ? owner.Provider()->ConfigMsgDados().EnviarEvento.xmlns : std::string();
  return "<pedRegEvento xmlns=\"" + esc(xmlns) + "\" versao=\"" + esc(versao) + "\"><infPedReg Id=\"PRE" + esc(p.ID) +
         "\"><tpAmb>" + std::to_string(p.tpAmb) + "</tpAmb><verAplic>" + esc(p.verAplic) + "</verAplic><dhEvento>" +
         dh + "</dhEvento>" + AutorDoEvento(owner, "") + "<chNFSe>" + esc(p.chNFSe) + "</chNFSe><e" + codigo +
         "><xDesc>" + tpEventoToDesc(p.tpEvento) + "</xDesc>" + grupo + "</e" + codigo + "></infPedReg></pedRegEvento>";
}

std::string AutorDoEvento(IFiscNFSeX& owner, const std::string& prefixo) {
  const std::string doc = texto::LetrasENumerosMaiusculas(owner.ConfiguracoesNFSe().Geral().Emitente.CNPJ);
  const char* tag = doc.size() >= 14 ? "CNPJAutor>" : "CPFAutor>";
  return "<" + prefixo + tag + doc + "</" + prefixo + tag;
}

std::string RespostaNacionalComErro(const std::string& descricao) {
  // The ordered type keeps the members in this sequence; the library's default object would sort
  // them by name.
  nlohmann::ordered_json j = {{"tipoAmbiente", ""}, {"versaoAplicativo", ""}, {"dataHoraProcessamento", ""},
                              {"idDps", ""},        {"chaveAcesso", ""},      {"nfseXmlGZipB64", ""}};
  j["erros"] = nlohmann::ordered_json::array(
      {nlohmann::ordered_json{{"mensagem", ""}, {"codigo", "E9999"}, {"descricao", descricao}, {"complemento", ""}}});
  // Bytes that are no UTF-8 are replaced, never a reason to lose the answer.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string TextoDaMensagem(const std::string& s) {
  // In {"Message":"abc"} the separator is found at 9, so the text starts at 12 and ends at 15,
  // giving abc. Without a closing mark the rest of the text is taken.
  const size_t a = s.find("\":\"");
  if (a == std::string::npos) return {};
  const size_t ini = a + 3, fim = s.find("\"}", ini);
  return s.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
}

std::string AutorizacaoBasica(const std::string& usuario, const std::string& senha) {
  return "Basic " + crypto::Base64Encode(texto::Utf8ParaWin1252(usuario + ":" + senha));
}

std::string ComBarra(std::string pasta) {
  if (!pasta.empty() && pasta.back() != '/' && pasta.back() != '\\') pasta += '/';
  return pasta;
}

std::string PastaSchemasApiPropria(IFiscNFSeX& owner, bool nacional) {
  auto& cfg = owner.ConfiguracoesNFSe();
  // The national folder needs both conditions; either one missing leads to the provider's own
  // folder.
  const std::string nome = nacional && cfg.Geral().APIPropria() ? std::string("PadraoNacional") : cfg.Geral().xProvedor;
  return ComBarra(ComBarra(cfg.Arquivos().PathSchemas()) + nome) + VersaoNFSeToStr(cfg.Geral().Versao()) + "/";
}

std::string JsonTexto(const nlohmann::json& j, const char* nome) {
  // Arrays, numbers and other non-objects have no members, so they give an empty text.
  if (!j.is_object()) return {};
  auto it = j.find(nome);
  if (it == j.end() || it->is_null()) return {};
  // A string is taken by value because dump would put quotes around it; an object or array comes
  // out as compact JSON.
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace quinvo::nfse::provedores
