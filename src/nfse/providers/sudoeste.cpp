// Sudoeste's hooks (hooks.h).
#include "dfe/base/exception.h"
#include "dfe/codes/conversions.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_children.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// Errors only: each Erro of the list (the list itself when it has none),
// its MensagemRetorno when it holds one; the ABRASF names first, the
// vendor's Erro* names after; an entry with nothing in it is not added.
void MensagensSudoeste202(TFiscNFSeProviderDados&, const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r) {
  if (!n) return;
  const dfe::TFiscXmlNode* lista = n;
  if (const dfe::TFiscXmlNode* l = Filho(n, "ListaMensagemRetorno")) lista = l;
  std::vector<const dfe::TFiscXmlNode*> itens;
  for (const dfe::TFiscXmlNode* c : lista->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == "Erro") itens.push_back(c);
  if (itens.empty()) itens.push_back(lista);
  auto um = [](const dfe::TFiscXmlNode* m, const char* a, const char* b) {
    std::string v = Texto(m, a);
    return v.empty() ? Texto(m, b) : v;
  };
  for (const dfe::TFiscXmlNode* i : itens) {
    const dfe::TFiscXmlNode* m = Filho(i, "MensagemRetorno");
    if (!m) m = i;
    const std::string codigo = um(m, "Codigo", "ErroID"), texto = um(m, "Mensagem", "ErroMensagem"),
                      correcao = um(m, "Correcao", "ErroSolucao");
    if (!codigo.empty() || !texto.empty() || !correcao.empty()) r.AdicionarErro(codigo, texto, correcao);
  }
}

// 3.02: Servico rebuilt after its Valores in the layout's order, every
// element written whatever the writer's switches for the 2.x service say;
// the national service code after the municipality, the tax-reform codes
// closing it (each only when the note has it).
void GeradorSudoeste302(TFiscNFSeProviderDados& p, TNFSeWClass& w) {
  dfe::TFiscXmlNode* raiz = w.Document().Root();
  dfe::TFiscXmlNode* inf = raiz ? raiz->Childrens().FindAnyNs("InfDeclaracaoPrestacaoServico") : nullptr;
  dfe::TFiscXmlNode* serv = inf ? inf->Childrens().FindAnyNs("Servico") : nullptr;
  auto* w2 = dynamic_cast<TNFSeW_ABRASFv2*>(&w);
  if (!serv || !w2) return;
  std::vector<dfe::TFiscXmlNode*> outros;
  for (dfe::TFiscXmlNode* c : serv->Childrens())
    if (c->LocalName() != "Valores") outros.push_back(c);
  for (dfe::TFiscXmlNode* c : outros) serv->Childrens().Remove(c);
  IFiscNFSeXProvider& prov = *p.Owner().Provider();
  const auto& s = w.NFSe.Servico;
  namespace texto = dfe::texto;
  using dfe::tcInt;
  using dfe::tcStr;
  w.EscreverCampo(serv, tcStr, "#20", "IssRetido", 1, 1, 1, prov.SituacaoTributariaToStr(s.Valores.IssRetido),
                  "Indicador de ISS Retido");
  w.EscreverCampo(serv, tcStr, "#21", "ResponsavelRetencao", 1, 1, 0, prov.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
                  "Indicador de Responsável pela Retenção");
  w.EscreverCampo(serv, tcStr, "#29", "ItemListaServico", 1, 8, w2->NrOcorrItemListaServico,
                  w2->FormatoItemListaServico == filsNaoSeAplica
                      ? s.ItemListaServico
                      : TNFSeW_ABRASFv1::FormatarItemServico(s.ItemListaServico, w2->FormatoItemListaServico),
                  "Código do Item da Lista Prestação de Serviços");
  w.EscreverCampo(serv, tcStr, "#30", "CodigoCnae", 1, 9, w2->NrOcorrCodigoCNAE, texto::SomenteNumeros(s.CodigoCnae),
                  "Classificação Nacional de Atividades Econômicas");
  w.EscreverCampo(serv, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, w2->NrOcorrCodTribMun_1,
                  s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio");
  w.EscreverCampo(serv, tcStr, "#32", "Discriminacao", 1, 2000, 1,
                  TrocarQuebrasDeLinha(s.Discriminacao, prov.ConfigGeral().QuebradeLinha), "Discriminação do Serviço");
  w.EscreverCampo(serv, tcStr, "#33", "CodigoMunicipio", 1, 7, 1, texto::SomenteNumeros(s.CodigoMunicipio),
                  "Código IBGE do município");
  w.EscreverCampo(serv, tcStr, "#31", "CodigoServicoNacional", 1, 20, 0, s.CodigoServicoNacional,
                  "Código do serviço nacional");
  // The country as the ABRASF 2 service writes it: any country given, Brazil's included.
  if (w2->NrOcorrCodigoPaisServico >= 0 && (s.CodigoPais != 0 || w2->NrOcorrCodigoPaisServico == 1))
    w.EscreverCampo(serv, tcInt, "#35", "CodigoPais", 4, 4, w2->NrOcorrCodigoPaisServico,
                    static_cast<long long>(s.CodigoPais), "Código do País");
  // The provider's code of the ISS liability as an integer (a code that is no number stops the writing).
  const std::string exig = prov.ExigibilidadeISSToStr(s.ExigibilidadeISS);
  long long exigibilidade = 0;
  if (!texto::LerInteiro(exig, exigibilidade)) throw dfe::EConvertError("'" + exig + "' não é um valor inteiro válido");
  w.EscreverCampo(serv, tcInt, "#36", "ExigibilidadeISS", w2->NrMinExigISS, w2->NrMaxExigISS, w2->NrOcorrExigibilidadeISS,
                  exigibilidade, "Indicador da Exigibilidade do ISS");
  w.EscreverCampo(serv, tcInt, "#37", "MunicipioIncidencia", 7, 7, w2->NrOcorrMunIncid,
                  static_cast<long long>(s.MunicipioIncidencia), "Municipio de Incidencia");
  w.EscreverCampo(serv, tcStr, "#38", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso, "Número do Processo");
  const auto& g = w.NFSe.IBSCBS;
  w.EscreverCampo(serv, tcStr, "#32", "cNBS", 1, 9, 0, s.CodigoNBS, "Código NBS");
  w.EscreverCampo(serv, tcStr, "#39", "CST", 3, 3, 0, dfe::CSTIBSCBSToStr(g.valores.trib.gIBSCBS.CST),
                  "Código de Situação Tributária do IBS/CBS");
  w.EscreverCampo(serv, tcStr, "#39", "cClassTrib", 6, 6, 0, g.valores.trib.gIBSCBS.cClassTrib,
                  "Código de Classificação Tributária do IBS/CBS");
  // The operation indicator is a six-digit code: written whole.
  w.EscreverCampo(serv, tcStr, "#39", "cIndOp", 1, 6, 0, g.cIndOp, "Código Indicador da Operação");
}

}  // namespace

const TGanchos kGanchosSudoeste202{.mensagens = &MensagensSudoeste202};
const TGanchos kGanchosSudoeste302{.aposGerar = &GeradorSudoeste302};

}  // namespace quinvo::nfse::provedores
