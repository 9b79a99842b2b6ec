// Tinus ABRASF 1's hooks (hooks.h).
#include "dfe/text/fiscal_text.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// A Simples Nacional optant: the rate always, ValorIss never.
void AntesGerarTinus(TFiscNFSeProviderDados&, TNFSeWClass& w) {
  auto* w1 = dynamic_cast<TNFSeW_ABRASFv1*>(&w);
  if (!w1 || w.NFSe.OptanteSimplesNacional != snSim) return;
  w1->DefinirOpcao("NrOcorrAliquota", "1");
  w1->DefinirOpcao("NrOcorrValorIss", "-1");
}

// After the schema check: in homologation the vendor's homologation host in
// the namespaces; layout 1.00 names every message's root "Arg".
void EnvioTinus(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r, TMetodo m) {
  auto& cfg = p.Owner().ConfiguracoesNFSe();
  std::string& x = r.ArquivoEnvio;
  if (cfg.WebServices().AmbienteCodigo() == 2) x = dfe::texto::Substituir(x, "www.tinus.com.br", "www2.tinus.com.br");
  if (cfg.Geral().Versao() != ve100) return;
  static constexpr std::pair<TMetodo, const char*> kRaizes[] = {
      {tmRecepcionar, "EnviarLoteRpsEnvio"},       {tmConsultarSituacao, "ConsultarSituacaoLoteRpsEnvio"},
      {tmConsultarLote, "ConsultarLoteRpsEnvio"},  {tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio"},
      {tmConsultarNFSe, "ConsultarNfseEnvio"},     {tmCancelarNFSe, "CancelarNfseEnvio"}};
  for (const auto& [metodo, raiz] : kRaizes)
    if (metodo == m) x = dfe::texto::Substituir(x, raiz, "Arg");
}

}  // namespace

const TGanchos kGanchosTinus{.envio = &EnvioTinus, .antesGerar = &AntesGerarTinus};

}  // namespace quinvo::nfse::provedores
