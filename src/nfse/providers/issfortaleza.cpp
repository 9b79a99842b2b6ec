// ISSFortaleza: the batch's RPS under the type prefix, the vendor's short
// cancellation (issuer and NFS-e number) and its answer.
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

bool PrepararISSFortaleza(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::CancelaNFSe) return false;
  auto* can = dynamic_cast<TNFSeCancelaNFSeResponse*>(&r);
  if (!can) return false;
  const auto& i = can->InfCancelamento();
  if (i.NumeroNFSe.empty()) return r.AdicionarErro("X108", "Número da NFSe não informado."), true;
  const auto& m = p.Owner().Provider()->ConfigMsgDados();
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  std::string ns, sp, tp;
  if (!m.CancelarNFSe.xmlns.empty()) ns = DeclaracaoXmlns(m.Prefixo, m.CancelarNFSe.xmlns);
  if (!m.CancelarNFSe.xmlns.empty() && !m.Prefixo.empty()) sp = m.Prefixo + ":";
  if (!m.XmlRps.xmlns.empty() && m.XmlRps.xmlns != m.CancelarNFSe.xmlns)
    ns += DeclaracaoXmlns(m.PrefixoTS, m.XmlRps.xmlns);
  if (!m.XmlRps.xmlns.empty() && !m.PrefixoTS.empty()) tp = m.PrefixoTS + ":";
  // The vendor declares its types namespace without the schema's ending.
  for (size_t a; (a = ns.find("_v03.xsd")) != std::string::npos;) ns.erase(a, 8);
  const std::string im = e.InscMun.empty() ? std::string()
                                           : "<" + tp + "InscricaoMunicipal>" + texto::EscaparXml(e.InscMun) + "</" + tp +
                                                 "InscricaoMunicipal>";
  r.ArquivoEnvio = "<" + sp + "CancelarNfseEnvio" + ns + "><" + sp + "Prestador><" + tp + "Cnpj>" +
                   texto::LetrasENumerosMaiusculas(e.CNPJ) + "</" + tp + "Cnpj>" + im + "</" + sp + "Prestador><" + sp +
                   "NumeroNfse>" + texto::EscaparXml(i.NumeroNFSe) + "</" + sp + "NumeroNfse></" + sp +
                   "CancelarNfseEnvio>";
  return true;
}

// The cancellation's answer: its messages, Sucesso and DataHora.
bool RetornoISSFortaleza(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::CancelaNFSe) return false;
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    p.LerMensagensRetornoABRASF(raiz, r);
    r.Sucesso = r.Erros().Count() == 0;
    auto& ret = p.Owner().WebService().CancelaNFSe.RetCancelamento();
    const std::string suc = texto::TrimFisc(Texto(raiz, "Sucesso"));
    ret.Sucesso = (suc == "true" || suc == "1") ? "true" : "false";
    ret.DataHora = DataHora(raiz, "DataHora");
  });
  return true;
}

}  // namespace

const TGanchos kGanchosISSFortaleza{
    .retorno = &RetornoISSFortaleza, .preparar = &PrepararISSFortaleza};

}  // namespace quinvo::nfse::provedores
