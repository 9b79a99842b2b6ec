// Tiplan 2.03's writer hook (hooks.h).
#include "dfe/text/fiscal_text.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

void GeradorTiplan203(TFiscNFSeProviderDados&, TNFSeWClass& w) {
  dfe::TFiscXmlNode* raiz = w.Document().Root();
  dfe::TFiscXmlNode* inf = raiz ? raiz->Childrens().FindAnyNs("InfDeclaracaoPrestacaoServico") : nullptr;
  dfe::TFiscXmlNode* serv = inf ? inf->Childrens().FindAnyNs("Servico") : nullptr;
  if (!serv) return;
  inf->SetNamespace("http://www.abrasf.org.br/nfse.xsd");
  const TNFSe& n = w.NFSe;
  const auto& v = n.Servico.Valores;
  using dfe::tcDe2;
  using dfe::tcStr;
  // Valores closes with the PIS/COFINS situation and rates, for a CST that levies them.
  if (dfe::TFiscXmlNode* val = serv->Childrens().FindAnyNs("Valores")) {
    const TCST cst = v.tribFed.CST;
    if (cst != cstVazio && cst != cst00 && cst != cst08 && cst != cst09) {
      w.EscreverCampo(val, tcStr, "#1", "SituacaoTributariaPISCOFINS", 2, 2, 0, CSTToStr(cst),
                      "Situação tributária do PIS/COFINS");
      w.EscreverCampo(val, tcDe2, "#1", "AliquotaPis", 1, 15, 0, v.AliquotaPis, "Alíquota do PIS");
      w.EscreverCampo(val, tcDe2, "#1", "AliquotaCofins", 1, 15, 0, v.AliquotaCofins, "Alíquota da COFINS");
    }
  }
  // CodigoNbs with its digits only.
  if (dfe::TFiscXmlNode* nbs = serv->Childrens().FindAnyNs("CodigoNbs"))
    nbs->SetText(dfe::texto::SomenteNumeros(nbs->Content()));
  // The tax-reform summary, for a destinatary or a classification.
  const TIBSCBSDPS& g = n.IBSCBS;
  if (g.dest.xNome.empty() && g.valores.trib.gIBSCBS.cClassTrib.empty()) return;
  auto grupo = w.CreateElement("IBSCBS");
  w.EscreverCampo(grupo.get(), tcStr, "#1", "OperacaoUsoConsumoPessoal", 1, 1, 1,
                  std::string(g.ConsumoPessoal == dfe::tiSim ? "1" : "0"), "Operação de uso ou consumo pessoal");
  w.EscreverCampo(grupo.get(), tcStr, "#1", "Operacao", 6, 6, 1, g.cIndOp, "Código indicador da operação");
  auto trib = w.CreateElement("ValoresTributos");
  w.EscreverCampo(trib.get(), tcStr, "#1", "SituacaoTributaria", 3, 3, 1, dfe::CSTIBSCBSToStr(g.valores.trib.gIBSCBS.CST),
                  "Situação tributária do IBS/CBS");
  w.EscreverCampo(trib.get(), tcStr, "#1", "ClassificacaoTributaria", 6, 6, 1, g.valores.trib.gIBSCBS.cClassTrib,
                  "Classificação tributária do IBS/CBS");
  grupo->AppendChild(std::move(trib));
  serv->AppendChild(std::move(grupo));
}

}  // namespace

const TGanchos kGanchosTiplan203{.aposGerar = &GeradorTiplan203};

}  // namespace quinvo::nfse::provedores
