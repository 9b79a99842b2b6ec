#include "nfse/abrasf/writer_abrasf2.h"

#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_group_table.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using namespace dfe;
namespace g = dfe::grupo;

namespace {

// The values of the service as the layout writes them by default (the
// fields a provider never sends are not listed).
constexpr g::TCampo kValores[] = {
    g::Campo<&TValores::ValorServicos>(tcDe2, "#13", "ValorServicos", 1, 15, 1, "Valor do Serviço"),
    g::Campo<&TValores::ValorDeducoes>(tcDe2, "#14", "ValorDeducoes", 1, 15, 0, "Valor das deduções para ISSQN"),
    g::Campo<&TValores::ValorPis>(tcDe2, "#15", "ValorPis", 1, 15, 0, "Valor do PIS"),
    g::Campo<&TValores::ValorCofins>(tcDe2, "#16", "ValorCofins", 1, 15, 0, "Valor do COFINS"),
    g::Campo<&TValores::ValorInss>(tcDe2, "#17", "ValorInss", 1, 15, 0, "Valor do INSS"),
    g::Campo<&TValores::ValorIr>(tcDe2, "#18", "ValorIr", 1, 15, 0, "Valor do IR"),
    g::Campo<&TValores::ValorCsll>(tcDe2, "#19", "ValorCsll", 1, 15, 0, "Valor do CSLL"),
    g::Campo<&TValores::OutrasRetencoes>(tcDe2, "#23", "OutrasRetencoes", 1, 15, 0, "Valor de Outras Retenções"),
    g::Campo<&TValores::ValorIss>(tcDe2, "#21", "ValorIss", 1, 15, 0, "Valor do Imposto sobre Serviço"),
    g::Campo<&TValores::Aliquota>(tcDe4, "#25", "Aliquota", 1, 5, 0, "Alíquota"),
    g::Campo<&TValores::DescontoIncondicionado>(tcDe2, "#27", "DescontoIncondicionado", 1, 15, 0,
                                                "Valor Desconto Incondicionado"),
    g::Campo<&TValores::DescontoCondicionado>(tcDe2, "#28", "DescontoCondicionado", 1, 15, 0,
                                              "Valor Desconto Condicionado"),
};

std::string Digitos(const std::string& s) { return texto::SomenteNumeros(s); }

}  // namespace

std::string TNFSeW_ABRASFv2::SituacaoTributariaToStr(TnfseSituacaoTributaria v) {
  switch (v) {
    case stRetencao: return "1";
    case stNormal: return "2";
    case stSubstituicao: return "3";
    default: return {};
  }
}

std::string TNFSeW_ABRASFv2::TipoRPSToStr(TTipoRPS v) {
  switch (v) {
    case trRPS: return "1";
    case trNFConjugada: return "2";
    case trCupom: return "3";
    default: return "0";
  }
}

void TNFSeW_ABRASFv2::Campo(TFiscXmlNode* pai, TFiscTipoCampo tipo, const char* id, const char* tag, int min,
                            int max, int ocorrencias, const TFiscVariant& valor, const char* descricao) {
  pai->AppendChild(AddNode(tipo, id, tag, min, max, ocorrencias, valor, descricao));
}

bool TNFSeW_ABRASFv2::GerarXml() {
  ListaDeAlertas().Clear();
  Document().Clear();
  auto raiz = CreateElement("Rps");
  // The RPS in the layout's namespace, so that its signature holds once it
  // stands inside a batch of that namespace.
  if (!FpAOwner.ConfigMsgDados().XmlRps.xmlns.empty())
    raiz->SetNamespace(FpAOwner.ConfigMsgDados().XmlRps.xmlns, PrefixoPadrao());
  auto* r = raiz.get();
  Document().SetRoot(std::move(raiz));
  r->AppendChild(GerarInfDeclaracaoPrestacaoServico());
  return true;
}

TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarCpfCnpj(const std::string& doc) {
  auto c = CreateElement("CpfCnpj");
  c->AppendChild(AddNodeCNPJCPF("#34", "#34", texto::LetrasENumerosMaiusculas(doc)));
  return c;
}

TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico() {
  auto inf = CreateElement("InfDeclaracaoPrestacaoServico");
  TFiscXmlNode* n = inf.get();
  const auto& ir = NFSe.IdentificacaoRps;
  NFSe.InfID.ID = "Dec_" + Digitos(ir.Numero) + ir.Serie;
  const std::string& idAttr = FpAOwner.ConfigGeral().Identificador;
  if (!idAttr.empty()) n->SetAttribute(idAttr, NFSe.InfID.ID);
  if (!ir.Numero.empty()) {
    auto rps = CreateElement("Rps");
    auto id = CreateElement("IdentificacaoRps");
    Campo(id.get(), tcStr, "#1", "Numero", 1, 15, 1, Digitos(ir.Numero), "Número do RPS");
    Campo(id.get(), tcStr, "#2", "Serie", 1, 5, 1, ir.Serie, "Série do RPS");
    Campo(id.get(), tcStr, "#3", "Tipo", 1, 1, 1, TipoRPSToStr(ir.Tipo), "Tipo do RPS");
    rps->AppendChild(std::move(id));
    if (NFSe.DataEmissaoRps == TDateTime{}) NFSe.DataEmissaoRps = NFSe.DataEmissao;
    Campo(rps.get(), tcDat, "#4", "DataEmissao", 10, 10, 1,
          FiscUtil::DateTime::DataHoraDoFusoUF(NFSe.Prestador.Endereco.UF, NFSe.DataEmissaoRps), "Data de Emissão");
    Campo(rps.get(), tcStr, "#5", "Status", 1, 1, 1, std::string(NFSe.StatusRps == srNormal ? "1" : "2"),
          "Status do RPS");
    n->AppendChild(std::move(rps));
  }
  Campo(n, tcDat, "#4", "Competencia", 10, 10, 1, NFSe.Competencia);
  n->AppendChild(GerarServico());
  n->AppendChild(GerarPrestador());
  if (auto t = GerarTomador()) n->AppendChild(std::move(t));
  Campo(n, tcStr, "#6", "RegimeEspecialTributacao", 1, 2, 0,
        FpAOwner.RegimeEspecialTributacaoToStr(NFSe.RegimeEspecialTributacao), "Regime Especial de Tributação do ISSQN");
  Campo(n, tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1, SimNaoToStr(NFSe.OptanteSimplesNacional),
        "Indicador do Optante pelo Simples Nacional");
  Campo(n, tcStr, "#8", "IncentivoFiscal", 1, 1, 1, SimNaoToStr(NFSe.IncentivadorCultural),
        "Indicador de Incentivador Cultural");
  return inf;
}

TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarServico() {
  const auto& s = NFSe.Servico;
  auto serv = CreateElement("Servico");
  auto val = CreateElement("Valores");
  g::Escrever(*this, val.get(), kValores, s.Valores);
  serv->AppendChild(std::move(val));
  TFiscXmlNode* n = serv.get();
  Campo(n, tcStr, "#20", "IssRetido", 1, 1, 1, SituacaoTributariaToStr(s.Valores.IssRetido), "Indicador de ISS Retido");
  if (s.Valores.IssRetido == stRetencao)
    Campo(n, tcStr, "#21", "ResponsavelRetencao", 1, 1, 0, std::string(s.ResponsavelRetencao == rtTomador ? "1" : "2"),
          "Indicador de Responsável pela Retenção");
  Campo(n, tcStr, "#29", "ItemListaServico", 1, 8, 1, s.ItemListaServico, "Código do Item da Lista Prestação de Serviços");
  Campo(n, tcStr, "#30", "CodigoCnae", 1, 9, 0, Digitos(s.CodigoCnae), "Classificação Nacional de Atividades Econômicas");
  Campo(n, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
        "Codigo de tributação pelo ISSQN do municipio");
  Campo(n, tcStr, "#32", "CodigoNbs", 1, 9, 0, s.CodigoNBS);
  Campo(n, tcStr, "#32", "Discriminacao", 1, 2000, 1,
        texto::TrocarQuebraDeLinha(s.Discriminacao, FpAOwner.ConfigGeral().QuebradeLinha), "Discriminação do Serviço");
  Campo(n, tcStr, "#33", "CodigoMunicipio", 1, 7, 1, Digitos(s.CodigoMunicipio), "Código IBGE do município");
  if (s.CodigoPais != 0 && s.CodigoPais != 1058)
    Campo(n, tcInt, "#35", "CodigoPais", 4, 4, 0, static_cast<long long>(s.CodigoPais), "Código do País");
  Campo(n, tcInt, "#36", "ExigibilidadeISS", 1, 1, 1, static_cast<long long>(s.ExigibilidadeISS + 1),
        "Indicador da Exigibilidade do ISS");
  Campo(n, tcInt, "#37", "MunicipioIncidencia", 7, 7, 0, static_cast<long long>(s.MunicipioIncidencia),
        "Municipio de Incidencia");
  Campo(n, tcStr, "#38", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso, "Número do Processo");
  return serv;
}

TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarPrestador() {
  const auto& p = NFSe.Prestador;
  auto prest = CreateElement("Prestador");
  prest->AppendChild(GerarCpfCnpj(p.IdentificacaoPrestador.CpfCnpj));
  Campo(prest.get(), tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, p.IdentificacaoPrestador.InscricaoMunicipal,
        "Inscrição Municipal");
  return prest;
}

TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarTomador() {
  const auto& t = NFSe.Tomador;
  const auto& id = t.IdentificacaoTomador;
  if (id.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() &&
      t.Contato.Email.empty())
    return nullptr;
  auto tom = CreateElement("Tomador");
  if (!id.CpfCnpj.empty() || !id.InscricaoMunicipal.empty()) {
    auto i = CreateElement("IdentificacaoTomador");
    if (!id.CpfCnpj.empty()) i->AppendChild(GerarCpfCnpj(id.CpfCnpj));
    Campo(i.get(), tcStr, "#37", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal, "Inscrição Municipal");
    tom->AppendChild(std::move(i));
  }
  Campo(tom.get(), tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome");
  const auto& e = t.Endereco;
  if (!e.Endereco.empty() || !e.Numero.empty() || !e.Bairro.empty() || !e.CodigoMunicipio.empty() || !e.CEP.empty()) {
    auto end = CreateElement("Endereco");
    Campo(end.get(), tcStr, "#39", "Endereco", 1, 125, 0, e.Endereco, "Endereço");
    Campo(end.get(), tcStr, "#40", "Numero", 1, 10, 0, e.Numero, "Número");
    Campo(end.get(), tcStr, "#41", "Complemento", 1, 60, 0, e.Complemento, "Complemento");
    Campo(end.get(), tcStr, "#42", "Bairro", 1, 60, 0, e.Bairro, "Bairro");
    Campo(end.get(), tcStr, "#43", "CodigoMunicipio", 7, 7, 0, Digitos(e.CodigoMunicipio), "Código IBGE do município");
    Campo(end.get(), tcStr, "#44", "Uf", 2, 2, 0, e.UF, "Sigla do Estado");
    Campo(end.get(), tcStr, "#45", "Cep", 8, 8, 0, Digitos(e.CEP), "CEP");
    tom->AppendChild(std::move(end));
  }
  if (!t.Contato.Telefone.empty() || !t.Contato.Email.empty()) {
    auto c = CreateElement("Contato");
    Campo(c.get(), tcStr, "#46", "Telefone", 1, 20, 0, Digitos(t.Contato.Telefone), "Telefone");
    Campo(c.get(), tcStr, "#47", "Email", 1, 80, 0, t.Contato.Email, "E-mail");
    tom->AppendChild(std::move(c));
  }
  return tom;
}

}  // namespace quinvo::nfse
