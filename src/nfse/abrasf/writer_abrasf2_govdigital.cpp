// The ABRASF 2 writer's groups of the GovDigital layouts: the property,
// the civil construction, foreign trade and the event activity.
#include "nfse/abrasf/writer_abrasf2.h"

#include "dfe/base/exception.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/model/code_tables.h"

#include <string>

namespace quinvo::nfse {

using namespace dfe;

namespace {

// Builds the groups the GovDigital declaration adds to the ABRASF 2 RPS: a property, a
// construction work, foreign trade data and an event. The builders share no working state: they
// read the note in NFSe, return a detached element for the caller to attach, and return null when
// their key fields are empty, so a null must be checked before appending. Fields are appended in
// the order they are to appear in the XML. Pais4 serves the optional country fields by padding
// with zeros to four digits (76 gives "0076", 1058 stays "1058") and gives an empty text for zero
// or less, which leaves the field out.
std::string Pais4(int pais) {
  std::string p = std::to_string(pais);
  return pais <= 0 ? std::string() : std::string(p.size() < 4 ? 4 - p.size() : 0, '0') + p;
}

}  // namespace

// The property is identified either by its CCIB or by its address, never both.
TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarImovelGovDigital() {
  const TDadosimovel& im = NFSe.IBSCBS.imovel;
  const TenderImovel& a = im.ender;
  // A street or a number alone does not produce the group: it takes the CCIB, a CEP or a foreign
  // postal code.
  if (im.cCIB.empty() && a.CEP.empty() && a.endExt.cEndPost.empty()) return nullptr;
  auto e = CreateElement("Imovel");
  if (!im.cCIB.empty()) {
    Campo(e.get(), tcStr, "#1", "CCIB", 1, 8, 1, im.cCIB, "Cadastro imobiliário brasileiro");
    // Returning here is what keeps the address out once the CCIB is written.
    return e;
  }
  auto en = CreateElement("Endereco");
  TFiscXmlNode* x = en.get();
  Campo(x, tcStr, "#1", "Endereco", 1, 255, 1, a.xLgr, "Logradouro");
  Campo(x, tcStr, "#1", "Numero", 1, 60, 1, a.nro, "Número");
  Campo(x, tcStr, "#1", "Complemento", 1, 156, 0, a.xCpl, "Complemento");
  Campo(x, tcStr, "#1", "Bairro", 1, 60, 1, a.xBairro, "Bairro");
  const TendExt& ex = a.endExt;
  // The foreign form needs postal code, city and region together, since its fields are all written
  // as mandatory. With one of them missing the Brazilian fields are used instead, and being
  // optional they appear only where they have a value.
  if (!ex.cEndPost.empty() && !ex.xCidade.empty() && !ex.xEstProvReg.empty()) {
    auto f = CreateElement("EndExt");
    Campo(f.get(), tcStr, "#1", "CodigoEndPost", 1, 11, 1, ex.cEndPost, "Código postal");
    Campo(f.get(), tcStr, "#1", "CidadeExterior", 1, 60, 1, ex.xCidade, "Cidade");
    Campo(f.get(), tcStr, "#1", "EstProvRegExterior", 1, 60, 1, ex.xEstProvReg, "Estado, província ou região");
    x->AppendChild(std::move(f));
  } else {
    Campo(x, tcInt, "#1", "CodigoMunicipio", 7, 7, 0, static_cast<long long>(a.CodigoMunicipio), "Município");
    Campo(x, tcStr, "#1", "Uf", 1, 2, 0, a.UF, "UF");
    Campo(x, tcStr, "#1", "CodigoPais", 4, 4, 0, Pais4(ex.cPais), "País");
    Campo(x, tcStr, "#1", "Cep", 1, 8, 0, a.CEP, "CEP");
  }
  e->AppendChild(std::move(en));
  return e;
}

// Either the work's code or the ART is enough to open the group.
TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarConstrucaoCivilGovDigital() {
  const TDadosConstrucaoCivil& c = NFSe.ConstrucaoCivil;
  if (c.CodigoObra.empty() && c.Art.empty()) return nullptr;
  auto e = CreateElement("ConstrucaoCivil");
  TFiscXmlNode* n = e.get();
  // The code and the ART trade places as the mandatory field. With CodigoObra "123" and no ART,
  // CodigoObra and IdObra are written and Art is left out; with only an ART, Art has occurrence 1
  // and both code fields drop to 0.
  const int obra = c.CodigoObra.empty() ? 0 : 1;
  Campo(n, tcStr, "#51", "CodigoObra", 1, 15, obra, c.CodigoObra, "Código da Obra");
  Campo(n, tcStr, "#52", "Art", 1, 15, c.CodigoObra.empty() ? 1 : 0, c.Art, "Anotação de Responsabilidade Técnica");
  Campo(n, tcStr, "#53", "InscImobFisc", 1, 30, 0, c.inscImobFisc, "Inscrição imobiliária fiscal");
  // IdObra repeats the value of CodigoObra, so it shares its occurrence.
  Campo(n, tcStr, "#54", "IdObra", 1, 15, obra, c.CodigoObra, "Identificação da obra");
  Campo(n, tcStr, "#54", "CCIB", 8, 8, 0, c.Cib, "Cadastro imobiliário brasileiro");
  const TEndereco& a = c.Endereco;
  // The street decides whether the address exists; a CEP or municipality without it is not
  // written.
  if (!a.Endereco.empty()) {
    auto en = CreateElement("Endereco");
    TFiscXmlNode* x = en.get();
    Campo(x, tcStr, "#53", "Endereco", 1, 125, 0, a.Endereco, "Logradouro");
    Campo(x, tcStr, "#54", "Numero", 1, 10, 0, a.Numero, "Número");
    Campo(x, tcStr, "#55", "Complemento", 1, 80, 0, a.Complemento, "Complemento");
    Campo(x, tcStr, "#56", "Bairro", 1, 60, 0, a.Bairro, "Bairro");
    Campo(x, tcStr, "#57", "CodigoMunicipio", 1, 7, 0, a.CodigoMunicipio, "Município");
    Campo(x, tcStr, "#57", "Uf", 2, 2, 0, a.UF, "UF");
    Campo(x, tcStr, "#58", "CodigoPais", 4, 4, 0, Pais4(a.CodigoPais), "País");
    Campo(x, tcStr, "#59", "Cep", 1, 8, 0, a.CEP, "CEP");
    n->AppendChild(std::move(en));
  }
  return e;
}

TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarComExtGovDigital() {
  const TComExterior& c = NFSe.Servico.comExt;
  // The currency code is the sign that the service has foreign trade data. Past this test the
  // fields are all mandatory, so the enumerations are written even when they hold their initial
  // values.
  if (c.tpMoeda < 1) return nullptr;
  auto e = CreateElement("ComExt");
  TFiscXmlNode* n = e.get();
  Campo(n, tcStr, "#1", "MdPrestacao", 1, 1, 1, mdPrestacaoToStr(c.mdPrestacao), "Modo de prestação");
  Campo(n, tcStr, "#1", "VincPrest", 1, 1, 1, vincPrestToStr(c.vincPrest), "Vínculo");
  Campo(n, tcInt, "#1", "TpMoeda", 3, 3, 1, static_cast<long long>(c.tpMoeda), "Moeda");
  Campo(n, tcDe2, "#1", "VServMoeda", 1, 15, 1, c.vServMoeda, "Valor na moeda");
  Campo(n, tcStr, "#1", "MecAFComexP", 2, 2, 1, mecAFComexPToStr(c.mecAFComexP), "Mecanismo do prestador");
  Campo(n, tcStr, "#1", "MecAFComexT", 2, 2, 1, mecAFComexTToStr(c.mecAFComexT), "Mecanismo do tomador");
  Campo(n, tcStr, "#1", "MovTempBens", 1, 1, 1, MovTempBensToStr(c.movTempBens), "Movimentação de bens");
  Campo(n, tcInt, "#1", "Mdic", 1, 1, 1, static_cast<long long>(c.mdic), "MDIC");
  return e;
}

TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarAtvEventoGovDigital() {
  const TEvento& ev = NFSe.Servico.Evento;
  // The event's name alone opens the group; its dates are then mandatory.
  if (ev.xNome.empty()) return nullptr;
  auto e = CreateElement("AtvEvento");
  TFiscXmlNode* n = e.get();
  Campo(n, tcStr, "#1", "Nome", 1, 255, 1, ev.xNome, "Nome do evento");
  Campo(n, tcDat, "#1", "DataInicio", 10, 10, 1, ev.dtIni, "Início");
  Campo(n, tcDat, "#1", "DataFim", 10, 10, 1, ev.dtFim, "Fim");
  // An activity identifier stands in place of the address, so the method ends here and the address
  // below is built only without one.
  if (!ev.idAtvEvt.empty()) {
    Campo(n, tcStr, "#1", "IdAtvEv", 1, 30, 1, ev.idAtvEvt, "Identificação da atividade");
    return e;
  }
  const TEndereco& a = ev.Endereco;
  auto en = CreateElement("Endereco");
  TFiscXmlNode* x = en.get();
  Campo(x, tcStr, "#1", "Endereco", 1, 255, 1, a.Endereco, "Logradouro");
  Campo(x, tcStr, "#1", "Numero", 1, 60, 1, a.Numero, "Número");
  Campo(x, tcStr, "#1", "Complemento", 1, 60, 0, a.Complemento, "Complemento");
  Campo(x, tcStr, "#1", "Bairro", 1, 60, 1, a.Bairro, "Bairro");
  Campo(x, tcStr, "#1", "CodigoMunicipio", 1, 7, 1, a.CodigoMunicipio, "Município");
  Campo(x, tcStr, "#1", "Uf", 1, 60, 1, a.UF, "UF");
  // The country goes out as a plain number here, without the padding of Pais4, and is mandatory
  // even when it is zero.
  Campo(x, tcInt, "#1", "CodigoPais", 1, 4, 1, static_cast<long long>(a.CodigoPais), "País");
  // A foreign address (its country other than Brazil) carries its postal
  // code, city and region; a Brazilian one its CEP.
  if (a.CodigoPais != 0 && a.CodigoPais != 1058) {
    // The foreign form reuses the ordinary address fields: CEP holds the postal code and UF the
    // region, which is also why Uf above accepts up to 60 characters. A country of 0 takes the
    // Brazilian branch.
    auto f = CreateElement("EndExt");
    Campo(f.get(), tcStr, "#1", "CodigoEndPost", 1, 11, 1, a.CEP, "Código postal");
    Campo(f.get(), tcStr, "#1", "CidadeExterior", 1, 60, 1, a.xMunicipio, "Cidade");
    Campo(f.get(), tcStr, "#1", "EstProvRegExterior", 1, 60, 1, a.UF, "Região");
    x->AppendChild(std::move(f));
  } else {
    Campo(x, tcStr, "#1", "Cep", 8, 8, 1, a.CEP, "CEP");
  }
  e->AppendChild(std::move(en));
  return e;
}

}  // namespace quinvo::nfse
