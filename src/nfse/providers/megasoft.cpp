// MegaSoft 2.00: its Servico group and InfIbsCbs; the query by RPS by number.
#include <memory>

#include "dfe/text/fiscal_text.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;

// One filled field is enough: the recipient's name, one of the property's three codes, or a CST
// other than cstNenhum. GerarServico asks this before it adds the group, so a note without such
// data goes out without InfIbsCbs.
bool TemIbsCbs(const TIBSCBSDPS& g) {
  return !g.dest.xNome.empty() || !g.imovel.cCIB.empty() || !g.imovel.ender.CEP.empty() ||
         !g.imovel.ender.endExt.cEndPost.empty() || g.valores.trib.gIBSCBS.CST != dfe::cstNenhum;
}

// Servico as the vendor reads it, in place of the base's: its Valores, then
// the vendor's own elements (so only their alerts are recorded).
class TNFSeW_MegaSoft200 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;

  dfe::TFiscXmlNodePtr GerarXMLIBSCBS(const TIBSCBSDPS& g) override {
    // The group is built flat, with the CST, the classification and the operation indicator side
    // by side; the recipient and property data that TemIbsCbs looks at are not written here.
    auto ibs = CreateElement("InfIbsCbs");
    Campo(ibs.get(), dfe::tcStr, "#1", "Cst", 3, 3, 1, dfe::CSTIBSCBSToStr(g.valores.trib.gIBSCBS.CST));
    Campo(ibs.get(), dfe::tcStr, "#1", "ClassificacaoTributaria", 6, 6, 1, g.valores.trib.gIBSCBS.cClassTrib);
    Campo(ibs.get(), dfe::tcStr, "#1", "IndicadorOperacao", 6, 6, 1, g.cIndOp);
    return ibs;
  }

 protected:
  dfe::TFiscXmlNodePtr GerarServico() override {
    const auto& s = NFSe.Servico;
    auto serv = CreateElement("Servico");
    dfe::TFiscXmlNode* n = serv.get();
    // The order of the calls from here on is the order of the elements in the message, so a new
    // field has to be inserted at its place in the layout.
    n->AppendChild(GerarGrupoValores());
    Campo(n, dfe::tcStr, "#20", "IssRetido", 1, 1, 1, FpAOwner.SituacaoTributariaToStr(s.Valores.IssRetido),
          "Indicador de ISS Retido");
    // The code is reduced to its digits first, so "12.345-6" goes out as 123456.
    Campo(n, dfe::tcStr, "#33", "CodigoMunicipio", 1, 7, 1, texto::SomenteNumeros(s.CodigoMunicipio),
          "Código IBGE do município");
    Campo(n, dfe::tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
          "Codigo de tributação pelo ISSQN do municipio");
    Campo(n, dfe::tcInt, "#32", "Exigibilidade", 1, 7, 1, ExigibilidadeISSComoInteiro(s.ExigibilidadeISS),
          "Indicador da Exigibilidade do ISS");
    Campo(n, dfe::tcStr, "#32", "NumeroNbs", 1, 12, 1, s.CodigoNBS, "Código IBGE do município");
    // When present, the group stands between NumeroNbs and Discriminacao.
    if (TemIbsCbs(NFSe.IBSCBS)) n->AppendChild(GerarXMLIBSCBS(NFSe.IBSCBS));
    // Line breaks are replaced by the configured text before Campo gets the description, so the
    // limit of 2000 applies to the replaced text.
    Campo(n, dfe::tcStr, "#32", "Discriminacao", 1, 2000, 1,
          TrocarQuebrasDeLinha(s.Discriminacao, FpAOwner.ConfigGeral().QuebradeLinha),
          "Discriminação do Serviço");
    Campo(n, dfe::tcStr, "#39", "InfAdicional", 1, 255, 0, s.InfAdicional, "Informação Adicional");
    return serv;
  }
};

std::unique_ptr<TNFSeWClass> GeradorMegaSoft200(TNFSe& n, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeW_MegaSoft200>(n, p);
}

// The query by RPS goes with the RPS number only.
void PreparoMegaSoft200(TFiscNFSeProviderDados&, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::ConsultaNFSeporRps) return;
  std::string& x = r.ArquivoEnvio;
  // The cut runs from the opening of Serie up to the closing of IdentificacaoRps, which stays.
  // With Numero 12, Serie 1 and Tipo 1 in that order, Numero 12 alone is left. The end is searched
  // from Serie onwards, and if either mark is absent the message goes unchanged.
  const size_t a = x.find("<Serie>");
  const size_t b = a == std::string::npos ? std::string::npos : x.find("</IdentificacaoRps>", a);
  if (b != std::string::npos) x.erase(a, b - a);
}

}  // namespace

const TGanchos kGanchosMegaSoft200{.preparo = &PreparoMegaSoft200, .gerador = &GeradorMegaSoft200};

}  // namespace quinvo::nfse::provedores
