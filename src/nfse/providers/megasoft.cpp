// MegaSoft 2.00: its Servico group and InfIbsCbs; the query by RPS by number.
#include "dfe/text/fiscal_text.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;

bool TemIbsCbs(const TIBSCBSDPS& g) {
  return !g.dest.xNome.empty() || !g.imovel.cCIB.empty() || !g.imovel.ender.CEP.empty() ||
         !g.imovel.ender.endExt.cEndPost.empty() || g.valores.trib.gIBSCBS.CST != dfe::cstNenhum;
}

// Servico as the vendor reads it: the base's Valores, then its own elements.
void GeradorMegaSoft200(TFiscNFSeProviderDados& p, TNFSeWClass& w) {
  dfe::TFiscXmlNode* raiz = w.Document().Root();
  dfe::TFiscXmlNode* inf = raiz ? raiz->Childrens().FindAnyNs("InfDeclaracaoPrestacaoServico") : nullptr;
  dfe::TFiscXmlNode* serv = inf ? inf->Childrens().FindAnyNs("Servico") : nullptr;
  if (!serv) return;
  std::vector<dfe::TFiscXmlNode*> outros;
  for (dfe::TFiscXmlNode* c : serv->Childrens())
    if (c->LocalName() != "Valores") outros.push_back(c);
  for (dfe::TFiscXmlNode* c : outros) serv->Childrens().Remove(c);
  const auto& s = w.NFSe.Servico;
  const std::string quebra = p.Owner().Provider()->ConfigGeral().QuebradeLinha;
  w.EscreverCampo(serv, dfe::tcStr, "#20", "IssRetido", 1, 1, 1,
                  TNFSeW_ABRASFv2::SituacaoTributariaToStr(s.Valores.IssRetido), "Indicador de ISS Retido");
  w.EscreverCampo(serv, dfe::tcStr, "#33", "CodigoMunicipio", 1, 7, 1, texto::SomenteNumeros(s.CodigoMunicipio),
                  "Código IBGE do município");
  w.EscreverCampo(serv, dfe::tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
                  "Codigo de tributação pelo ISSQN do municipio");
  w.EscreverCampo(serv, dfe::tcInt, "#32", "Exigibilidade", 1, 7, 1, static_cast<long long>(s.ExigibilidadeISS + 1),
                  "Indicador da Exigibilidade do ISS");
  w.EscreverCampo(serv, dfe::tcStr, "#32", "NumeroNbs", 1, 12, 1, s.CodigoNBS, "Código IBGE do município");
  const TIBSCBSDPS& g = w.NFSe.IBSCBS;
  if (TemIbsCbs(g)) {
    auto ibs = w.CreateElement("InfIbsCbs");
    w.EscreverCampo(ibs.get(), dfe::tcStr, "#1", "Cst", 3, 3, 1, dfe::CSTIBSCBSToStr(g.valores.trib.gIBSCBS.CST));
    w.EscreverCampo(ibs.get(), dfe::tcStr, "#1", "ClassificacaoTributaria", 6, 6, 1, g.valores.trib.gIBSCBS.cClassTrib);
    w.EscreverCampo(ibs.get(), dfe::tcStr, "#1", "IndicadorOperacao", 6, 6, 1, g.cIndOp);
    serv->AppendChild(std::move(ibs));
  }
  w.EscreverCampo(serv, dfe::tcStr, "#32", "Discriminacao", 1, 2000, 1,
                  texto::TrocarQuebraDeLinha(s.Discriminacao, quebra), "Discriminação do Serviço");
  w.EscreverCampo(serv, dfe::tcStr, "#39", "InfAdicional", 1, 255, 0, s.InfAdicional, "Informação Adicional");
}

// The query by RPS goes with the RPS number only.
void PreparoMegaSoft200(TFiscNFSeProviderDados&, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::ConsultaNFSeporRps) return;
  std::string& x = r.ArquivoEnvio;
  const size_t a = x.find("<Serie>");
  const size_t b = a == std::string::npos ? std::string::npos : x.find("</IdentificacaoRps>", a);
  if (b != std::string::npos) x.erase(a, b - a);
}

}  // namespace

const TGanchos kGanchosMegaSoft200{.preparo = &PreparoMegaSoft200, .aposGerar = &GeradorMegaSoft200};

}  // namespace quinvo::nfse::provedores
