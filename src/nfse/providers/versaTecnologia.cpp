// VersaTecnologia's hooks (hooks.h): its withholding codes, the 2.01 ISS
// value, the 2.04 Servico and tax-reform group, the 2.01 and 2.04
// cancellation.
#include "dfe/base/exception.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;

dfe::TFiscXmlNode* Declaracao(TNFSeWClass& w) {
  dfe::TFiscXmlNode* raiz = w.Document().Root();
  return raiz ? raiz->Childrens().FindAnyNs("InfDeclaracaoPrestacaoServico") : nullptr;
}

// 2.01: a withheld ISS stands for the ISS value when the note has none
// (written back into the note).
void AntesGerarVersa201(TFiscNFSeProviderDados&, TNFSeWClass& w) {
  auto& v = w.NFSe.Servico.Valores;
  if (v.ValorIss == 0 && v.ValorIssRetido > 0) v.ValorIss = v.ValorIssRetido;
}

// 2.04: Servico after its Valores in the vendor's order (no second
// places, no national code, the non-enforceability indicator always), then
// with GerarGrupoIBSCBS the note's tax-reform group closing the declaration.
void GeradorVersa204(TFiscNFSeProviderDados& p, TNFSeWClass& w) {
  dfe::TFiscXmlNode* inf = Declaracao(w);
  dfe::TFiscXmlNode* serv = inf ? inf->Childrens().FindAnyNs("Servico") : nullptr;
  auto* w2 = dynamic_cast<TNFSeW_ABRASFv2*>(&w);
  if (!serv || !w2) return;
  std::vector<dfe::TFiscXmlNode*> outros;
  for (dfe::TFiscXmlNode* c : serv->Childrens())
    if (c->LocalName() != "Valores") outros.push_back(c);
  for (dfe::TFiscXmlNode* c : outros) serv->Childrens().Remove(c);
  IFiscNFSeXProvider& prov = *p.Owner().Provider();
  // Off: Servico keeps its values only.
  if (w2->GerarTagServicos) {
    const auto& s = w.NFSe.Servico;
    const std::string quebra = prov.ConfigGeral().QuebradeLinha;
    using dfe::tcInt;
    using dfe::tcStr;
    // Each element under the writer's occurrence setting of its place (the
    // second places of OutrasInformacoes and InfAdicional are never written
    // by default).
    auto campo = [&](dfe::TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max, int ocorr,
                     const auto& valor, const char* descricao) {
      if (ocorr >= 0) w.EscreverCampo(serv, tipo, id, tag, min, max, ocorr, valor, descricao);
    };
    campo(tcStr, "#20", "IssRetido", 1, 1, w2->NrOcorrIssRetido, prov.SituacaoTributariaToStr(s.Valores.IssRetido),
          "Indicador de ISS Retido");
    campo(tcStr, "#21", "ResponsavelRetencao", 1, 1, w2->NrOcorrRespRetencao,
          prov.ResponsavelRetencaoToStr(s.ResponsavelRetencao), "Indicador de Responsável pela Retenção");
    campo(tcStr, "#29", "ItemListaServico", 1, 8, w2->NrOcorrItemListaServico,
          w2->FormatoItemListaServico == filsNaoSeAplica
              ? s.ItemListaServico
              : TNFSeW_ABRASFv1::FormatarItemServico(s.ItemListaServico, w2->FormatoItemListaServico),
          "Código do Item da Lista Prestação de Serviços");
    campo(tcStr, "#30", "CodigoCnae", 1, 9, w2->NrOcorrCodigoCNAE, texto::SomenteNumeros(s.CodigoCnae),
          "Classificação Nacional de Atividades Econômicas");
    campo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, w2->NrOcorrCodTribMun_1, s.CodigoTributacaoMunicipio,
          "Codigo de tributação pelo ISSQN do municipio");
    campo(tcStr, "#32", "CodigoNbs", 1, 9, w2->NrOcorrCodigoNbs, s.CodigoNBS, "Código NBS");
    campo(tcStr, "#33", "Discriminacao", 1, 2000, w2->NrOcorrDiscriminacao_1,
          TrocarQuebrasDeLinha(s.Discriminacao, quebra), "Discriminação do Serviço");
    campo(tcStr, "#34", "CodigoMunicipio", 1, 7, w2->NrOcorrCodigoMunic_1, texto::SomenteNumeros(s.CodigoMunicipio),
          "Código IBGE do município");
    campo(tcInt, "#36", "ExigibilidadeISS", w2->NrMinExigISS, w2->NrMaxExigISS, w2->NrOcorrExigibilidadeISS,
          static_cast<long long>(s.ExigibilidadeISS + 1), "Indicador da Exigibilidade do ISS");
    long long naoExig = 0;
    const std::string t = texto::TrimFisc(s.IdentifNaoExigibilidade);
    if (!t.empty() && t.size() <= 9 && t.find_first_not_of("0123456789") == std::string::npos) naoExig = std::stoll(t);
    w.EscreverCampo(serv, tcInt, "#37", "IdentifNaoExigibilidade", 1, 4, 1, naoExig,
                    "Indicador da não Exigibilidade do ISS");
    campo(tcStr, "#9", "OutrasInformacoes", 1, 255, w2->NrOcorrOutrasInformacoes_2,
          TrocarQuebrasDeLinha(w.NFSe.OutrasInformacoes, quebra), "Outras Informações");
    campo(tcInt, "#38", "MunicipioIncidencia", 7, 7, w2->NrOcorrMunIncid, static_cast<long long>(s.MunicipioIncidencia),
          "Municipio de Incidencia");
    w.EscreverCampo(serv, tcStr, "#39", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso, "Número do Processo");
    campo(tcStr, "#40", "InfAdicional", 1, 255, w2->NrOcorrInfAdicional, s.InfAdicional, "Informação Adicional");
  }
  if (!prov.ConfigGeral().Params.TemParametro("GerarGrupoIBSCBS")) return;
  const TIBSCBSDPS& g = w.NFSe.IBSCBS;
  if (g.dest.xNome.empty() && g.imovel.cCIB.empty() && g.imovel.ender.CEP.empty() &&
      g.imovel.ender.endExt.cEndPost.empty() && g.valores.trib.gIBSCBS.CST == dfe::cstNenhum)
    return;
  if (auto grupo = w.GerarXMLIBSCBS(g)) inf->AppendChild(std::move(grupo));
}

// 2.01 and 2.04: the cancellation's InfPedidoCancelamento without the
// namespace the base puts on it (2.04 also without its Id: it is not
// signed), the configured municipality's code in place of the request's.
void CancelamentoVersa(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r, bool comId) {
  std::string& x = r.ArquivoEnvio;
  const size_t a = x.find("InfPedidoCancelamento");
  if (a == std::string::npos) return;
  const size_t ini = x.rfind('<', a), fim = x.find('>', a);
  if (ini == std::string::npos || fim == std::string::npos) return;
  const std::string tag = x.substr(ini, fim - ini);
  const std::string nome = tag.substr(0, tag.find(' '));
  std::string novo = nome;
  const std::string& idAttr = p.Owner().Provider()->ConfigGeral().Identificador;
  if (comId && !idAttr.empty()) {
    const size_t i = tag.find(" " + idAttr + "=\"");
    if (i != std::string::npos) novo += tag.substr(i, tag.find('"', i + idAttr.size() + 3) + 1 - i);
  }
  x.replace(ini, fim - ini, novo);
  const size_t m = x.find("CodigoMunicipio>");
  if (m == std::string::npos) return;
  const size_t v = m + std::string("CodigoMunicipio>").size(), f = x.find('<', v);
  if (f != std::string::npos)
    x.replace(v, f - v, std::to_string(p.Owner().ConfiguracoesNFSe().Geral().CodigoMunicipio()));
}

void PreparoVersa201(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::CancelaNFSe) CancelamentoVersa(p, r, true);
}
void PreparoVersa204(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::CancelaNFSe) CancelamentoVersa(p, r, false);
}

}  // namespace

std::string ResponsavelUmDois(TnfseResponsavelRetencao v) {
  switch (v) {
    case rtTomador: return "1";
    case rtPrestador: return "2";
    case rtNenhum: return {};
    case rtIntermediario: break;
  }
  throw dfe::EFiscException("Valor inválido para TnfseResponsavelRetencao: rtIntermediario");
}

TnfseResponsavelRetencao ResponsavelDeUmDois(bool& ok, std::string_view s) {
  ok = true;
  if (s == "1") return rtTomador;
  if (s == "2") return rtPrestador;
  if (s.empty()) return rtNenhum;
  ok = false;
  return rtTomador;
}

std::string ResponsavelUmDoisDescricao(TnfseResponsavelRetencao v) {
  return v == rtTomador ? "1 - Tomador" : v == rtPrestador ? "2 - Prestador" : std::string();
}

const TGanchos kGanchosVersaTecnologia200{.responsavelParaTexto = &ResponsavelUmDois,
                                          .textoParaResponsavel = &ResponsavelDeUmDois,
                                          .responsavelDescricao = &ResponsavelUmDoisDescricao};
const TGanchos kGanchosVersaTecnologia201{.preparo = &PreparoVersa201, .antesGerar = &AntesGerarVersa201};
const TGanchos kGanchosVersaTecnologia204{.preparo = &PreparoVersa204, .aposGerar = &GeradorVersa204};

}  // namespace quinvo::nfse::provedores
