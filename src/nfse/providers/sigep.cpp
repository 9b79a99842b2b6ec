// Sigep's hooks (hooks.h).
#include "dfe/text/fiscal_text.h"
#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/nfse_responses.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;

// The text from `de` up to (not including) `ate` removed, when both stand
// in that order.
void Remover(std::string& x, std::string_view de, std::string_view ate) {
  const size_t a = x.find(de);
  if (a == std::string::npos) return;
  // The search for `ate` starts at `a`, so an earlier copy of it is ignored. From
  // "<Serie>1</Serie><Tipo>1</Tipo>" the call with "<Serie>" and "<Tipo>" leaves "<Tipo>1</Tipo>".
  const size_t b = x.find(ate, a);
  if (b == std::string::npos) return;
  x.erase(a, b - a);
}

// The issuer's credenciais as the first child of the message's envelope
// (user and password required; the values written as text).
bool CredenciaisSigep200(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r, TMetodo m) {
  // The result is false on every path, also after a successful rewrite; what the caller gains is
  // the changed r.
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  if (e.WSUser.empty()) return r.AdicionarErro("X119", "Emitente.WSUser não informado."), false;
  if (e.WSSenha.empty()) return r.AdicionarErro("X120", "Emitente.WSSenha não informada."), false;
  // A method without a row here leaves the message as it was.
  static constexpr std::pair<TMetodo, const char*> kEnvelopes[] = {{tmConsultarLote, "ConsultarLoteRpsEnvio"},
                                                                    {tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio"},
                                                                    {tmCancelarNFSe, "CancelarNfseEnvio"},
                                                                    {tmGerar, "GerarNfseEnvio"},
                                                                    {tmRecepcionarSincrono, "EnviarLoteRpsSincronoEnvio"}};
  const char* envelope = nullptr;
  for (const auto& [metodo, nome] : kEnvelopes)
    if (metodo == m) envelope = nome;
  if (!envelope) return false;
  std::string& x = r.ArquivoEnvio;
  const size_t abre = x.find(std::string("<") + envelope);
  // The start tag may carry attributes, so the content begins after its '>' and not after the
  // name.
  const size_t ini = abre == std::string::npos ? abre : x.find('>', abre);
  const size_t fim = x.rfind(std::string("</") + envelope + ">");
  if (ini == std::string::npos || fim == std::string::npos || fim < ini) return false;
  std::string conteudo = x.substr(ini + 1, fim - ini - 1);
  if (m == tmConsultarNFSePorRps) Remover(conteudo, "<Serie>", "<Tipo>");
  if (m == tmCancelarNFSe) {
    // Replacing the bare name changes the opening and the closing tag in one step.
    conteudo = texto::Substituir(conteudo, "MotivoCancelamento", "DescricaoCancelamento");
    // This needs the CodigoVerificacao that CodigoVerificacaoSigep200 puts in; without that tag
    // Remover finds no end and CodigoMunicipio stays.
    Remover(conteudo, "<CodigoMunicipio>", "<CodigoVerificacao>");
  }
  // WSChaveAcesso is not required above: when empty it gives an empty chavePrivada element.
  const std::string credenciais = "<credenciais><usuario>" + texto::EscaparXml(e.WSUser) + "</usuario><senha>" +
                                  texto::EscaparXml(e.WSSenha) + "</senha><chavePrivada>" +
                                  texto::EscaparXml(e.WSChaveAcesso) + "</chavePrivada></credenciais>";
  // The envelope is written anew, so attributes of the old start tag and any text outside the
  // envelope are dropped; conteudo is a copy, which lets x be overwritten here.
  x = std::string("<") + envelope + " xmlns=\"" + kNameSpaceABRASFv2 + "\">" + credenciais + conteudo + "</" +
      envelope + ">";
  return false;
}

// The cancellation identifies the NFS-e with its verification code too
// (after CodigoMunicipio, which the vendor's message then drops).
void CodigoVerificacaoSigep200(TFiscNFSeProviderDados&, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  auto* c = dynamic_cast<TNFSeCancelaNFSeResponse*>(&r);
  // The test for an existing tag keeps a second run from inserting the code twice.
  if (s != TServicoNFSe::CancelaNFSe || !c || r.ArquivoEnvio.find("<CodigoVerificacao>") != std::string::npos) return;
  const size_t p = r.ArquivoEnvio.find("</IdentificacaoNfse>");
  if (p == std::string::npos) return;
  // Inserting before the closing tag makes the code the last child of IdentificacaoNfse, behind
  // CodigoMunicipio, the order the later removal counts on. An empty code still gives the element.
  r.ArquivoEnvio.insert(p, "<CodigoVerificacao>" + texto::EscaparXml(c->InfCancelamento().CodVerificacao) +
                               "</CodigoVerificacao>");
}

// The vendor's codes of the RPS type and status (any letter case; an
// unknown text gives the table's first value with ok false).
constexpr auto kTipoRPSSigep = CodigosTabela<TTipoRPS>({"R1", "R2", "R3", ""});
// The texts stand in the order of the enum's values, so a new value needs its text at the same
// position.
constexpr auto kStatusRPSSigep = CodigosTabela<TStatusRPS>({"CO", "CA"});
std::string TipoRPSSigep(TTipoRPS v) { return kTipoRPSSigep.ToStr(v); }
TTipoRPS StrToTipoRPSSigep(bool& ok, std::string_view s) { return kTipoRPSSigep.StrTo(ok, s); }
std::string StatusRPSSigep(TStatusRPS v) { return kStatusRPSSigep.ToStr(v); }
TStatusRPS StrToStatusRPSSigep(bool& ok, std::string_view s) { return kStatusRPSSigep.StrTo(ok, s); }

}  // namespace

// The first two hooks work as a pair on the cancellation: one adds the verification code, the
// other cuts the text in front of it.
const TGanchos kGanchosSigep200{.preparo = &CodigoVerificacaoSigep200,
                                .antesValidar = &CredenciaisSigep200,
                                .tipoRpsParaTexto = &TipoRPSSigep,
                                .textoParaTipoRps = &StrToTipoRPSSigep,
                                .statusRpsParaTexto = &StatusRPSSigep,
                                .textoParaStatusRps = &StrToStatusRPSSigep};

}  // namespace quinvo::nfse::provedores
