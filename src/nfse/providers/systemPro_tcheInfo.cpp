// SystemPro's and TcheInfo's hooks (hooks.h).
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// SystemPro: the declaration without its Rps group unless the
// municipality's Params have GerarGrupoRps.
void GeradorSystemPro201(TFiscNFSeProviderDados& p, TNFSeWClass& w) {
  if (p.Owner().Provider()->ConfigGeral().Params.TemParametro("GerarGrupoRps")) return;
  dfe::TFiscXmlNode* raiz = w.Document().Root();
  dfe::TFiscXmlNode* inf = raiz ? raiz->Childrens().FindAnyNs("InfDeclaracaoPrestacaoServico") : nullptr;
  if (dfe::TFiscXmlNode* rps = inf ? inf->Childrens().FindAnyNs("Rps") : nullptr) inf->Childrens().Remove(rps);
}

// TcheInfo: the header with the municipality (9999999 in homologation) and
// the company's user and token of this call. The provider is chosen when the
// municipality is set, before the settings file gives the environment and
// the credentials: a header made then would carry the homologation code and
// the credentials from before the file.
void CabecalhoTcheInfo204(TFiscNFSeProviderDados& p, TServicoNFSe, TNFSeWebserviceResponse&) {
  IFiscNFSeX& o = p.Owner();
  auto& cfg = o.ConfiguracoesNFSe();
  IFiscNFSeXProvider* prov = o.Provider();
  if (!prov) return;
  const auto& e = cfg.Geral().Emitente;
  const std::string ibge =
      cfg.WebServices().AmbienteCodigo() == 1 ? std::to_string(cfg.Geral().CodigoMunicipio()) : "9999999";
  prov->ConfigMsgDados().DadosCabecalho =
      "<cabecalho versao=\"1.00\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><versaoDados>2.04</versaoDados>"
      "<CodigoIBGE>" + ibge + "</CodigoIBGE><CpfCnpj>" + dfe::texto::EscaparXml(e.WSUser) + "</CpfCnpj><Token>" +
      dfe::texto::EscaparXml(e.WSSenha) + "</Token></cabecalho>";
}

}  // namespace

const TGanchos kGanchosSystemPro201{.aposGerar = &GeradorSystemPro201};
const TGanchos kGanchosTcheInfo204{.antesPreparo = &CabecalhoTcheInfo204};

}  // namespace quinvo::nfse::provedores
