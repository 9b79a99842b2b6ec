// EL 2.04's hooks (hooks.h): the ABRASF 2 declaration with a Servico of its
// own (fixed presences, the municipality as a seven-digit integer, the
// reason of a non-exigibility, no OutrasInformacoes), read by the ABRASF 2
// reader.
#include <string>
#include <vector>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

using namespace dfe;  // the field kinds

class TNFSeW_EL204 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;

 protected:
  TFiscXmlNodePtr GerarServico() override {
    // The base's Valores and country element, the rest as the layout has it.
    // Only the alerts of what is kept (the values, the country) stay.
    const int antes = ListaDeAlertas().Count();
    TFiscXmlNodePtr base = TNFSeW_ABRASFv2::GerarServico();
    std::vector<std::string> mantidos;
    for (int i = antes; i < ListaDeAlertas().Count(); ++i) {
      const std::string& a = ListaDeAlertas()[i];
      for (const char* t : {"/Valor", "/Aliquota", "/Desconto", "/OutrasRetencoes", "/ValTot", "/CodigoPais"})
        if (a.find(t) != std::string::npos) {
          mantidos.push_back(a);
          break;
        }
    }
    while (ListaDeAlertas().Count() > antes) ListaDeAlertas().Delete(ListaDeAlertas().Count() - 1);
    for (const std::string& a : mantidos) ListaDeAlertas().Add(a);
    const TDadosServico& s = NFSe.Servico;
    auto serv = CreateElement("Servico");
    if (const TFiscXmlNode* v = Filho(base.get(), "Valores")) serv->ImportXml(v->OuterXml());
    TFiscXmlNode* e = serv.get();
    auto campo = [&](TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max, int oc,
                     const TFiscVariant& valor) {
      if (auto x = AddNode(tipo, id, tag, min, max, oc, valor)) e->AppendChild(std::move(x));
    };
    campo(tcStr, "#20", "IssRetido", 1, 1, 1, FpAOwner.SituacaoTributariaToStr(s.Valores.IssRetido));
    if (s.ItemServico.Count() > 0 && s.ItemServico[0].ResponsavelRetencao != rtPrestador &&
        s.ItemServico[0].ResponsavelRetencao != rtNenhum)
      campo(tcStr, "#21", "ResponsavelRetencao", 1, 1, 0, FpAOwner.ResponsavelRetencaoToStr(s.ResponsavelRetencao));
    campo(tcStr, "#29", "ItemListaServico", 1, 8, 1,
          TNFSeW_ABRASFv1::FormatarItemServico(s.ItemListaServico, FormatoItemListaServico));
    campo(tcStr, "#30", "CodigoCnae", 1, 9, 0, texto::SomenteNumeros(s.CodigoCnae));
    campo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio);
    campo(tcStr, "#31", "CodigoServicoNacional", 1, 20, 0, s.CodigoServicoNacional);
    campo(tcStr, "#32", "CodigoNbs", 1, 9, 0, s.CodigoNBS);
    const std::string& marca = Opcoes().QuebraLinha();
    campo(tcStr, "#33", "Discriminacao", 1, 2000, 1,
          marca.empty() ? s.Discriminacao
                        : texto::Substituir(s.Discriminacao, marca, FpAOwner.ConfigGeral().QuebradeLinha));
    // A code that is no number is "0000000" (never cut down to its digits).
    const std::string& mun = s.CodigoMunicipio;
    campo(tcInt, "#34", "CodigoMunicipio", 7, 7, 1,
          !mun.empty() && mun.size() < 10 && texto::SomenteDigitos(mun) ? std::stoi(mun) : 0);
    if (const TFiscXmlNode* p = Filho(base.get(), "CodigoPais")) e->ImportXml(p->OuterXml());
    campo(tcInt, "#36", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS, 1,
          FpAOwner.ExigibilidadeISSToStr(s.ExigibilidadeISS));
    campo(tcStr, "#39", "IdentifNaoExigibilidade", 1, 4, 0, s.IdentifNaoExigibilidade);
    campo(tcInt, "#37", "MunicipioIncidencia", 7, 7, 0, s.MunicipioIncidencia);
    campo(tcStr, "#38", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso);
    return serv;
  }
};

// EL 2.04's documents read as the ABRASF 2 ones.
class TNFSeR_EL204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

std::unique_ptr<TNFSeWClass> GeradorEL204(TNFSe& n, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeW_EL204>(n, p);
}
std::unique_ptr<TNFSeRClass> LeitorEL204(TNFSe& n, IFiscNFSeXProvider& p) {
  auto r = std::make_unique<TNFSeR_EL204>(n, p);
  if (const auto* v2 = dynamic_cast<const TFiscNFSeProviderABRASFv2*>(&p)) v2->ConfigurarLeitor(*r);
  return r;
}

}  // namespace

const TGanchos kGanchosEL204{.gerador = &GeradorEL204, .leitor = &LeitorEL204};

}  // namespace quinvo::nfse::provedores
