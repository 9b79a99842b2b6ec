// SimplISS's hooks (hooks.h).
#include "dfe/config/mem_ini.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_children.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/reader_abrasf1.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

constexpr const char* kNSSimplISS = "http://www.sistema.com.br/Nfse/arquivos/nfse_3.xsd";

// The vendor's special regimes: code and caption.
struct TRegimeSimplISS {
  TnfseRegimeEspecialTributacao valor;
  const char* codigo;
  const char* descricao;
};
constexpr TRegimeSimplISS kRegimesSimplISS[] = {
    {retNenhum, "", ""},
    {retMicroempresaMunicipal, "1", "1 - Microempresa municipal"},
    {retEstimativa, "2", "2 - Estimativa"},
    {retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
    {retCooperativa, "4", "4 - Cooperativa"},
    {retMicroempresarioIndividual, "5", "5 - Microempresário Individual (MEI)"},
    {retMicroempresarioEmpresaPP, "6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
    {retTribFaturamentoVariavel, "7", "7 - Tributação por Faturamento (Variável)"},
    {retFixo, "8", "8 - Fixo"},
    {retIsencao, "9", "9 - Isenção"},
    {retImune, "10", "10 - Imune"},
    {retExigibSuspensaJudicial, "11", "11 - Exigibilidade suspensa por decisão judicial"},
    {retExigibSuspensaAdm, "12", "12 - Exigibilidade suspensa por procedimento administrativo"},
};

std::string RegimeParaTextoSimplISS(TnfseRegimeEspecialTributacao v) {
  for (const auto& r : kRegimesSimplISS)
    if (r.valor == v) return r.codigo;
  return {};
}

std::string RegimeDescricaoSimplISS(TnfseRegimeEspecialTributacao v) {
  for (const auto& r : kRegimesSimplISS)
    if (r.valor == v) return r.descricao;
  return {};
}

TnfseRegimeEspecialTributacao TextoParaRegimeSimplISS(bool& ok, std::string_view s) {
  for (const auto& r : kRegimesSimplISS)
    if (s == r.codigo) return ok = true, r.valor;
  ok = false;
  return retNenhum;
}

// The INI section of an item: "Itens" and its number, at least three
// digits ("Itens001", "Itens1000").
std::string SecaoItemSimplISS(int i) {
  std::string d = std::to_string(i);
  if (d.size() < 3) d.insert(0, 3 - d.size(), '0');
  return "Itens" + d;
}

// The service items as the vendor's ItensServico, one per item.
class TNFSeW_SimplISS : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

  // The INI form with the vendor's items: one "Itens" section per item
  // holding only its description, quantity and unit value, in place of the
  // base's item sections.
  std::string GerarIni() override {
    dfe::TMemIniFile ini;
    ini.SetText(TNFSeW_ABRASFv1::GerarIni());
    ini::ApagarSecoesNumeradas(ini, "Itens", 3);
    const auto& itens = NFSe.Servico.ItemServico;
    const std::string& quebra = FpAOwner.ConfigGeral().QuebradeLinha;
    for (int i = 0; i < itens.Count(); ++i) {
      const std::string s = SecaoItemSimplISS(i + 1);
      ini.WriteString(s, "Descricao", ini::TrocarQuebra(itens[i].Descricao, quebra));
      ini.WriteString(s, "Quantidade", ini::NumeroParaTexto(itens[i].Quantidade));
      ini.WriteString(s, "ValorUnitario", ini::NumeroParaTexto(itens[i].ValorUnitario));
    }
    return ini.Text();
  }

 protected:
  std::vector<dfe::TFiscXmlNodePtr> GerarItensServico() override {
    std::vector<dfe::TFiscXmlNodePtr> r;
    const auto& itens = NFSe.Servico.ItemServico;
    if (itens.Count() > 999) AlertarOcorrencias(itens.Count(), 999, "#54", "ItensServico");
    for (int i = 0; i < itens.Count(); ++i) {
      const auto& it = itens[i];
      auto e = CreateElement("ItensServico");
      Campo(e.get(), dfe::tcStr, "#33", "Descricao", 1, 100, 1, it.Descricao, "Descrição do serviço");
      Campo(e.get(), dfe::tcDe2, "#34", "Quantidade", 1, 15, 1, it.Quantidade, "");
      Campo(e.get(), dfe::tcDe2, "#35", "ValorUnitario", 1, 15, 1, it.ValorUnitario, "");
      r.push_back(std::move(e));
    }
    return r;
  }
};

std::unique_ptr<TNFSeWClass> GeradorSimplISS(TNFSe& n, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeW_SimplISS>(n, p);
}

// The INI form read back with the vendor's items only: one "Itens" section
// per item (up to the first one missing), its description (line breaks
// folded into the provider's line-break text, as on writing), quantity and
// unit value, in place of the base's item sections.
class TNFSeR_SimplISS : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

 protected:
  void LerINIItens(const Ini& ini) override {
    for (int i = 1;; ++i) {
      const std::string s = SecaoItemSimplISS(i);
      if (!ini.SectionExists(s)) break;
      auto& it = NFSe.Servico.ItemServico.New();
      it.Descricao = DobrarQuebras(ini.ReadString(s, "Descricao", ""));
      it.Quantidade = IniDecimal(ini, s, "Quantidade");
      it.ValorUnitario = IniDecimal(ini, s, "ValorUnitario");
    }
  }
};

std::unique_ptr<TNFSeRClass> LeitorSimplISS(TNFSe& n, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeR_SimplISS>(n, p);
}

// After the schema check, the six messages travel re-rooted under "sis:"
// (the content between the validated root's exact tags; empty when the
// start tag is not as the provider builds it).
void EnvioSimplISS(TFiscNFSeProviderDados&, TNFSeWebserviceResponse& r, TMetodo m) {
  static constexpr std::pair<TMetodo, const char*> kRaizes[] = {
      {tmRecepcionar, "EnviarLoteRpsEnvio"},         {tmConsultarSituacao, "ConsultarSituacaoLoteRpsEnvio"},
      {tmConsultarLote, "ConsultarLoteRpsEnvio"},    {tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio"},
      {tmConsultarNFSe, "ConsultarNfseEnvio"},       {tmCancelarNFSe, "CancelarNfseEnvio"}};
  for (const auto& [metodo, raiz] : kRaizes) {
    if (metodo != m) continue;
    const std::string& x = r.ArquivoEnvio;
    const std::string abre = std::string("<nfse:") + raiz + " xmlns:nfse=\"" + kNSSimplISS + "\">";
    const std::string fecha = std::string("</nfse:") + raiz + ">";
    std::string dentro;
    if (const size_t a = x.find(abre); a != std::string::npos) {
      const size_t ini = a + abre.size(), b = x.find(fecha, ini);
      dentro = x.substr(ini, b == std::string::npos ? std::string::npos : b - ini);
    }
    r.ArquivoEnvio = std::string("<sis:") + raiz + ">" + dentro + "</sis:" + raiz + ">";
    return;
  }
}

// 2.03: OutrasInformacoes of Servico when the note has none of its own,
// its "&lt;br&gt;" marks (a "<br>" once the document's entities are read)
// turned into the provider's line-break text and that text into CR LF. The
// text's own semicolons stay as they are.
void LeituraSimplISS203(TFiscNFSeProviderDados& p, const std::string& xml, TNFSe& nfse) {
  if (!nfse.OutrasInformacoes.empty()) return;
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(xml);
    const dfe::TFiscXmlNode* inf = Descendente(d.Root(), "InfDeclaracaoPrestacaoServico");
    const dfe::TFiscXmlNode* serv = inf ? inf->Childrens().FindAnyNs("Servico") : nullptr;
    if (!serv || !serv->Childrens().FindAnyNs("OutrasInformacoes")) return;
    const std::string& quebra = p.Owner().Provider()->ConfigGeral().QuebradeLinha;
    std::string t = Texto(serv, "OutrasInformacoes");
    if (!quebra.empty()) {
      for (const char* br : {"&lt;br&gt;", "<br>"}) t = dfe::texto::Substituir(t, br, quebra);
      t = dfe::texto::Substituir(t, quebra, "\r\n");
    }
    nfse.OutrasInformacoes = t;
  } catch (const std::exception&) {
    // The base's reading stands.
  }
}

// 2.03: the cancellation block of each returned NFS-e, in place of the
// base's: only Confirmacao > DataHoraCancelamento (neither
// ConfirmacaoCancelamento nor DataHora); the substitution is read after it.
void CancelamentoSimplISS203(TFiscNFSeProviderDados& p, const dfe::TFiscXmlNode* comp, TNFSeWebserviceResponse& r) {
  const dfe::TFiscXmlNode* c = Filho(comp, "NfseCancelamento");
  if (!c) return;
  if (const dfe::TFiscXmlNode* k = Filho(c, "Confirmacao")) {
    // In the provider's date-time format, as the base reads its DataHora.
    r.DataCanc = p.LerDataHoraABRASF(k, "DataHoraCancelamento");
    r.SucessoCanc = r.DataCanc > dfe::TDateTime{};
  }
  r.DescSituacao = r.DataCanc > dfe::TDateTime{} && r.SucessoCanc ? "Nota Cancelada" : "";
}

}  // namespace

const TGanchos kGanchosSimplISS{.envio = &EnvioSimplISS,
                                .gerador = &GeradorSimplISS,
                                .leitor = &LeitorSimplISS,
                                .regimeParaTexto = &RegimeParaTextoSimplISS,
                                .textoParaRegime = &TextoParaRegimeSimplISS,
                                .regimeDescricao = &RegimeDescricaoSimplISS};
const TGanchos kGanchosSimplISS203{.leitura = &LeituraSimplISS203,
                                   .regimeParaTexto = &RegimeParaTextoSimplISS,
                                   .textoParaRegime = &TextoParaRegimeSimplISS,
                                   .regimeDescricao = &RegimeDescricaoSimplISS,
                                   .cancelamentoNfse = &CancelamentoSimplISS203};

}  // namespace quinvo::nfse::provedores
