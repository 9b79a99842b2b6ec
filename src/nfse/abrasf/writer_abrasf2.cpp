#include "nfse/abrasf/writer_abrasf2.h"

#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_group_table.h"
#include "nfse/model/code_tables.h"

#include <initializer_list>
#include <span>
#include <vector>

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
};
// Written after the rate (whose kind the layout chooses).
constexpr g::TCampo kValoresDescontos[] = {
    g::Campo<&TValores::DescontoIncondicionado>(tcDe2, "#27", "DescontoIncondicionado", 1, 15, 0,
                                                "Valor Desconto Incondicionado"),
    g::Campo<&TValores::DescontoCondicionado>(tcDe2, "#28", "DescontoCondicionado", 1, 15, 0,
                                              "Valor Desconto Condicionado"),
};

std::string Digitos(const std::string& s) { return texto::SomenteNumeros(s); }

struct TTipoNome {
  std::string_view nome;
  TFiscTipoCampo tipo;
};
constexpr TTipoNome kTipos[] = {{"tcDat", tcDat}, {"tcDatHor", tcDatHor}, {"tcDe2", tcDe2}, {"tcDe4", tcDe4},
                                {"tcDe3", tcDe3}, {"tcDe6", tcDe6}, {"tcDatVcto", tcDatVcto}};

bool LerInt(std::string_view v, int& out) {
  if (v == "-1") return out = -1, true;
  if (v == "0") return out = 0, true;
  if (v == "1") return out = 1, true;
  return false;
}

}  // namespace

bool TNFSeW_ABRASFv2::DefinirOpcao(std::string_view nome, std::string_view valor) {
  struct TInt {
    std::string_view nome;
    int TNFSeW_ABRASFv2::*campo;
  };
  static constexpr TInt kInts[] = {{"NrOcorrDiscriminacao_1", &TNFSeW_ABRASFv2::NrOcorrDiscriminacao_1},
                                   {"NrOcorrDiscriminacao_2", &TNFSeW_ABRASFv2::NrOcorrDiscriminacao_2},
                                   {"NrOcorrCodigoMunic_1", &TNFSeW_ABRASFv2::NrOcorrCodigoMunic_1},
                                   {"NrOcorrCodigoMunic_2", &TNFSeW_ABRASFv2::NrOcorrCodigoMunic_2},
                                   {"NrOcorrToken", &TNFSeW_ABRASFv2::NrOcorrToken},
                                   {"NrOcorrOutrasInformacoes", &TNFSeW_ABRASFv2::NrOcorrOutrasInformacoes},
                                   {"NrOcorrAliquota", &TNFSeW_ABRASFv2::NrOcorrAliquota},
                                   {"NrOcorrCodigoCNAE", &TNFSeW_ABRASFv2::NrOcorrCodigoCNAE},
                                   {"NrOcorrCodigoPaisServico", &TNFSeW_ABRASFv2::NrOcorrCodigoPaisServico},
                                   {"NrOcorrValorDeducoes", &TNFSeW_ABRASFv2::NrOcorrValorDeducoes},
                                   {"NrOcorrValorPis", &TNFSeW_ABRASFv2::NrOcorrValorPis},
                                   {"NrOcorrValorCofins", &TNFSeW_ABRASFv2::NrOcorrValorCofins},
                                   {"NrOcorrValorInss", &TNFSeW_ABRASFv2::NrOcorrValorInss},
                                   {"NrOcorrValorIr", &TNFSeW_ABRASFv2::NrOcorrValorIr},
                                   {"NrOcorrValorCsll", &TNFSeW_ABRASFv2::NrOcorrValorCsll},
                                   {"NrOcorrOutrasRet", &TNFSeW_ABRASFv2::NrOcorrOutrasRet},
                                   {"NrOcorrValorIss", &TNFSeW_ABRASFv2::NrOcorrValorIss},
                                   {"NrOcorrDescIncond", &TNFSeW_ABRASFv2::NrOcorrDescIncond},
                                   {"NrOcorrDescCond", &TNFSeW_ABRASFv2::NrOcorrDescCond},
                                   {"NrOcorrItemListaServico", &TNFSeW_ABRASFv2::NrOcorrItemListaServico},
                                   {"NrOcorrCodigoNbs", &TNFSeW_ABRASFv2::NrOcorrCodigoNbs},
                                   {"NrOcorrcTribNac", &TNFSeW_ABRASFv2::NrOcorrcTribNac},
                                   {"NrOcorrcNBS", &TNFSeW_ABRASFv2::NrOcorrcNBS},
                                   {"NrOcorrCepTomador", &TNFSeW_ABRASFv2::NrOcorrCepTomador},
                                   {"NrOcorrCodigoPaisTomador", &TNFSeW_ABRASFv2::NrOcorrCodigoPaisTomador},
                                   {"NrOcorrProducao", &TNFSeW_ABRASFv2::NrOcorrProducao},
                                   {"NrOcorrDataPagamento", &TNFSeW_ABRASFv2::NrOcorrDataPagamento},
                                   {"NrOcorrSenha", &TNFSeW_ABRASFv2::NrOcorrSenha},
                                   {"NrOcorrFraseSecreta", &TNFSeW_ABRASFv2::NrOcorrFraseSecreta},
                                   {"NrOcorrIssRetido", &TNFSeW_ABRASFv2::NrOcorrIssRetido},
                                   {"NrOcorrRespRetencao", &TNFSeW_ABRASFv2::NrOcorrRespRetencao},
                                   {"NrOcorrExigibilidadeISS", &TNFSeW_ABRASFv2::NrOcorrExigibilidadeISS},
                                   {"NrOcorrMunIncid", &TNFSeW_ABRASFv2::NrOcorrMunIncid},
                                   {"NrOcorrCompetencia", &TNFSeW_ABRASFv2::NrOcorrCompetencia},
                                   {"NrOcorrOptanteSimplesNacional", &TNFSeW_ABRASFv2::NrOcorrOptanteSimplesNacional},
                                   {"NrOcorrIncentCultural", &TNFSeW_ABRASFv2::NrOcorrIncentCultural},
                                   {"NrOcorrCodTribMun_1", &TNFSeW_ABRASFv2::NrOcorrCodTribMun_1}};
  for (const auto& i : kInts)
    if (i.nome == nome) return LerInt(valor, this->*i.campo);
  struct TTipo {
    std::string_view nome;
    TFiscTipoCampo TNFSeW_ABRASFv2::*campo;
  };
  static constexpr TTipo kFormatos[] = {{"FormatoEmissao", &TNFSeW_ABRASFv2::FormatoEmissao},
                                        {"FormatoCompetencia", &TNFSeW_ABRASFv2::FormatoCompetencia},
                                        {"FormatoAliq", &TNFSeW_ABRASFv2::FormatoAliq}};
  for (const auto& f : kFormatos)
    if (f.nome == nome) {
      for (const auto& t : kTipos)
        if (t.nome == valor) return this->*f.campo = t.tipo, true;
      return false;
    }
  if (nome == "FormatoItemListaServico") {
    static constexpr std::pair<std::string_view, TFormatoItemListaServico> kItens[] = {
        {"filsComFormatacao", filsComFormatacao}, {"filsSemFormatacao", filsSemFormatacao},
        {"filsComFormatacaoSemZeroEsquerda", filsComFormatacaoSemZeroEsquerda},
        {"filsSemFormatacaoSemZeroEsquerda", filsSemFormatacaoSemZeroEsquerda}, {"filsNaoSeAplica", filsNaoSeAplica}};
    for (const auto& [n, f] : kItens)
      if (n == valor) return FormatoItemListaServico = f, true;
    return false;
  }
  if (nome == "PrefixoIdDeclaracao") return PrefixoIdDeclaracao = std::string(valor), true;
  if (nome == "IdDeclaracaoComSerie") {
    int b = 0;
    if (!LerInt(valor, b) || b < 0) return false;
    IdDeclaracaoComSerie = b == 1;
    return true;
  }
  if (nome == "AliquotaDoSimples") return AliquotaDoSimples = valor == "1", valor == "1" || valor == "0";
  if (nome == "IBSCBSQuandoHouver") return IBSCBSQuandoHouver = valor == "1", valor == "1" || valor == "0";
  if (nome == "CodigoPaisISO") return CodigoPaisISO = valor == "1", valor == "1" || valor == "0";
  if (nome == "IdDeclaracao") {
    int b = 0;
    if (!LerInt(valor, b) || b < 0) return false;
    IdDeclaracao = b == 1;
    return true;
  }
  if (nome == "PrefixoIdRps") return PrefixoIdRps = std::string(valor), true;
  if (nome == "IdRpsComTipo") {
    int b = 0;
    if (!LerInt(valor, b) || b < 0) return false;
    IdRpsComTipo = b == 1;
    return true;
  }
  if (nome == "TagTomador") return TagTomador = std::string(valor), !valor.empty();
  if (nome == "PaisTomadorSoNoExterior") {
    int b = 0;
    if (!LerInt(valor, b) || b < 0) return false;
    PaisTomadorSoNoExterior = b == 1;
    return true;
  }
  if (nome == "ValorIssPorIncidencia") {
    int b = 0;
    if (!LerInt(valor, b) || b < 0) return false;
    ValorIssPorIncidencia = b == 1;
    return true;
  }
  if (nome == "DivAliq100") {
    int b = 0;
    if (!LerInt(valor, b) || b < 0) return false;
    DivAliq100 = b == 1;
    return true;
  }
  return false;
}

namespace {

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

TFiscXmlNode* IniciarRps(TNFSeWClass& w, const std::string& xmlns) {
  w.ListaDeAlertas().Clear();
  w.Document().Clear();
  auto raiz = w.CreateElement("Rps");
  if (!xmlns.empty()) raiz->SetNamespace(xmlns, w.PrefixoPadrao());
  auto* r = raiz.get();
  w.Document().SetRoot(std::move(raiz));
  return r;
}

bool TNFSeW_ABRASFv2::GerarXml() {
  if (PaisTomadorSoNoExterior)
    NrOcorrCodigoPaisTomador = NFSe.Tomador.Endereco.CodigoMunicipio == "9999999" ? 1 : -1;
  if (ValorIssPorIncidencia) {
    const auto& s = NFSe.Servico;
    if (s.Valores.IssRetido != stRetencao &&
        NFSe.Prestador.Endereco.CodigoMunicipio == std::to_string(s.MunicipioIncidencia))
      NrOcorrValorIss = -1;
    else
      NrOcorrValorIss = NFSe.Tomador.TomadorSubstitutoTributario == snNao ? 1 : -1;
  }
  IniciarRps(*this, FpAOwner.ConfigMsgDados().XmlRps.xmlns)->AppendChild(GerarInfDeclaracaoPrestacaoServico());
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
  NFSe.InfID.ID = IdDeclaracao ? PrefixoIdDeclaracao + Digitos(ir.Numero) + (IdDeclaracaoComSerie ? ir.Serie : std::string())
                               : std::string();
  const std::string& idAttr = FpAOwner.ConfigGeral().Identificador;
  if (!idAttr.empty() && IdDeclaracao) n->SetAttribute(idAttr, NFSe.InfID.ID);
  if (!ir.Numero.empty()) {
    auto rps = CreateElement("Rps");
    if (!PrefixoIdRps.empty() && !idAttr.empty())
      rps->SetAttribute(idAttr, PrefixoIdRps + Digitos(ir.Numero) + ir.Serie + (IdRpsComTipo ? TipoRPSToStr(ir.Tipo) : ""));
    auto id = CreateElement("IdentificacaoRps");
    Campo(id.get(), tcStr, "#1", "Numero", 1, 15, 1, Digitos(ir.Numero), "Número do RPS");
    Campo(id.get(), tcStr, "#2", "Serie", 1, 5, 1, ir.Serie, "Série do RPS");
    Campo(id.get(), tcStr, "#3", "Tipo", 1, 1, 1, TipoRPSToStr(ir.Tipo), "Tipo do RPS");
    rps->AppendChild(std::move(id));
    if (NFSe.DataEmissaoRps == TDateTime{}) NFSe.DataEmissaoRps = NFSe.DataEmissao;
    Campo(rps.get(), FormatoEmissao, "#4", "DataEmissao", 10, 19, 1,
          FiscUtil::DateTime::DataHoraDoFusoUF(NFSe.Prestador.Endereco.UF, NFSe.DataEmissaoRps), "Data de Emissão");
    Campo(rps.get(), tcStr, "#5", "Status", 1, 1, 1, std::string(NFSe.StatusRps == srNormal ? "1" : "2"),
          "Status do RPS");
    n->AppendChild(std::move(rps));
  }
  if (NrOcorrCompetencia >= 0)
    Campo(n, FormatoCompetencia, "#4", "Competencia", 10, 19, NrOcorrCompetencia, NFSe.Competencia);
  n->AppendChild(GerarServico());
  n->AppendChild(GerarPrestador());
  if (auto t = GerarTomador()) n->AppendChild(std::move(t));
  Campo(n, tcStr, "#6", "RegimeEspecialTributacao", 1, 2, 0,
        FpAOwner.RegimeEspecialTributacaoToStr(NFSe.RegimeEspecialTributacao), "Regime Especial de Tributação do ISSQN");
  if (NrOcorrOptanteSimplesNacional >= 0)
    Campo(n, tcStr, "#7", "OptanteSimplesNacional", 1, 1, NrOcorrOptanteSimplesNacional,
          SimNaoToStr(NFSe.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional");
  if (NrOcorrIncentCultural >= 0)
    Campo(n, tcStr, "#8", "IncentivoFiscal", 1, 1, NrOcorrIncentCultural, SimNaoToStr(NFSe.IncentivadorCultural),
          "Indicador de Incentivador Cultural");
  if (NrOcorrOutrasInformacoes >= 0)
    Campo(n, tcStr, "#9", "OutrasInformacoes", 1, 255, NrOcorrOutrasInformacoes, NFSe.OutrasInformacoes,
          "Outras Informações");
  if (NrOcorrProducao >= 0)
    Campo(n, tcStr, "#9", "Producao", 1, 1, NrOcorrProducao, SimNaoToStr(NFSe.Producao), "Identificação do Ambiente");
  if (NrOcorrDataPagamento >= 0)
    Campo(n, tcDat, "#9", "DataPagamento", 10, 10, NrOcorrDataPagamento, NFSe.DataPagamento);
  if (IBSCBSQuandoHouver) {
    const auto& ib = NFSe.IBSCBS;
    if (!ib.dest.xNome.empty() || !ib.imovel.cCIB.empty() || !ib.imovel.ender.CEP.empty() ||
        !ib.imovel.ender.endExt.cEndPost.empty() || ib.valores.trib.gIBSCBS.CST != cstNenhum)
      n->AppendChild(GerarXMLIBSCBS(ib));
  }
  return inf;
}

TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarServico() {
  const auto& s = NFSe.Servico;
  auto serv = CreateElement("Servico");
  auto val = CreateElement("Valores");
  // The table's fields with the occurrences the layout gives them.
  auto comOcorrencias = [](std::span<const g::TCampo> t, std::initializer_list<int> ocorr) {
    std::vector<g::TCampo> r;
    auto o = ocorr.begin();
    for (const g::TCampo& c : t) {
      const int n = o == ocorr.end() ? c.ocorrencias : *o++;
      if (n < 0) continue;
      r.push_back(c);
      r.back().ocorrencias = static_cast<int8_t>(n);
    }
    return r;
  };
  g::Escrever(*this, val.get(),
              comOcorrencias(kValores, {1, NrOcorrValorDeducoes, NrOcorrValorPis, NrOcorrValorCofins, NrOcorrValorInss,
                                        NrOcorrValorIr, NrOcorrValorCsll, NrOcorrOutrasRet, NrOcorrValorIss}),
              s.Valores);
  if (NrOcorrAliquota >= 0)
    Campo(val.get(), FormatoAliq, "#25", "Aliquota", 1, 5,
        AliquotaDoSimples && NFSe.OptanteSimplesNacional == snSim ? 1 : NrOcorrAliquota, DivAliq100 ? s.Valores.Aliquota / 100 : s.Valores.Aliquota,
        "Alíquota");
  g::Escrever(*this, val.get(), comOcorrencias(kValoresDescontos, {NrOcorrDescIncond, NrOcorrDescCond}), s.Valores);
  serv->AppendChild(std::move(val));
  TFiscXmlNode* n = serv.get();
  if (NrOcorrIssRetido >= 0)
    Campo(n, tcStr, "#20", "IssRetido", 1, 1, NrOcorrIssRetido, SituacaoTributariaToStr(s.Valores.IssRetido),
          "Indicador de ISS Retido");
  if (s.Valores.IssRetido == stRetencao && NrOcorrRespRetencao >= 0)
    Campo(n, tcStr, "#21", "ResponsavelRetencao", 1, 1, NrOcorrRespRetencao, std::string(s.ResponsavelRetencao == rtTomador ? "1" : "2"),
          "Indicador de Responsável pela Retenção");
  if (NrOcorrItemListaServico >= 0)
  Campo(n, tcStr, "#29", "ItemListaServico", 1, 8, NrOcorrItemListaServico,
        FormatoItemListaServico == filsNaoSeAplica
            ? s.ItemListaServico
            : TNFSeW_ABRASFv1::FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  if (NrOcorrCodigoCNAE >= 0)
    Campo(n, tcStr, "#30", "CodigoCnae", 1, 9, NrOcorrCodigoCNAE, Digitos(s.CodigoCnae),
          "Classificação Nacional de Atividades Econômicas");
  if (NrOcorrCodTribMun_1 >= 0)
    Campo(n, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun_1, s.CodigoTributacaoMunicipio,
          "Codigo de tributação pelo ISSQN do municipio");
  if (NrOcorrCodigoNbs >= 0) Campo(n, tcStr, "#32", "CodigoNbs", 1, 9, NrOcorrCodigoNbs, s.CodigoNBS);
  const std::string discriminacao = texto::TrocarQuebraDeLinha(s.Discriminacao, FpAOwner.ConfigGeral().QuebradeLinha);
  if (NrOcorrDiscriminacao_1 >= 0)
    Campo(n, tcStr, "#32", "Discriminacao", 1, 2000, NrOcorrDiscriminacao_1, discriminacao, "Discriminação do Serviço");
  if (NrOcorrCodigoMunic_1 >= 0)
    Campo(n, tcStr, "#33", "CodigoMunicipio", 1, 7, NrOcorrCodigoMunic_1, Digitos(s.CodigoMunicipio),
          "Código IBGE do município");
  if (NrOcorrDiscriminacao_2 >= 0)
    Campo(n, tcStr, "#32", "Discriminacao", 1, 2000, NrOcorrDiscriminacao_2, discriminacao, "Discriminação do Serviço");
  if (NrOcorrCodigoMunic_2 >= 0)
    Campo(n, tcStr, "#33", "CodigoMunicipio", 1, 7, NrOcorrCodigoMunic_2, Digitos(s.CodigoMunicipio),
          "Código IBGE do município");
  if (CodigoPaisISO && NrOcorrCodigoPaisServico >= 0 && s.CodigoPais != 0)
    Campo(n, tcInt, "#35", "CodigoPais", 1, 4, NrOcorrCodigoPaisServico,
          static_cast<long long>(CodigoPaisToISONumerico(s.CodigoPais)), "Código do País");
  else if (NrOcorrCodigoPaisServico >= 0 && s.CodigoPais != 0 && s.CodigoPais != 1058)
    Campo(n, tcInt, "#35", "CodigoPais", 4, 4, 0, static_cast<long long>(s.CodigoPais), "Código do País");
  if (NrOcorrExigibilidadeISS >= 0)
    Campo(n, tcInt, "#36", "ExigibilidadeISS", 1, 1, NrOcorrExigibilidadeISS,
          static_cast<long long>(s.ExigibilidadeISS + 1), "Indicador da Exigibilidade do ISS");
  if (NrOcorrMunIncid >= 0)
    Campo(n, tcInt, "#37", "MunicipioIncidencia", 7, 7, NrOcorrMunIncid, static_cast<long long>(s.MunicipioIncidencia),
          "Municipio de Incidencia");
  Campo(n, tcStr, "#38", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso, "Número do Processo");
  if (NrOcorrcTribNac >= 0)
    Campo(n, tcStr, "#39", "cTribNac", 6, 6, NrOcorrcTribNac, s.ItemListaServico, "Código de Tributação Nacional");
  if (NrOcorrcNBS >= 0) Campo(n, tcStr, "#40", "cNBS", 1, 9, NrOcorrcNBS, s.CodigoNBS, "Código NBS");
  return serv;
}

TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarPrestador() {
  const auto& p = NFSe.Prestador;
  auto prest = CreateElement("Prestador");
  prest->AppendChild(GerarCpfCnpj(p.IdentificacaoPrestador.CpfCnpj));
  Campo(prest.get(), tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, p.IdentificacaoPrestador.InscricaoMunicipal,
        "Inscrição Municipal");
  if (NrOcorrToken >= 0) Campo(prest.get(), tcStr, "#36", "Token", 1, 255, NrOcorrToken, ChaveAutoriz, "Token");
  if (NrOcorrSenha >= 0) Campo(prest.get(), tcStr, "#36", "Senha", 1, 255, NrOcorrSenha, Senha, "Senha");
  if (NrOcorrFraseSecreta >= 0)
    Campo(prest.get(), tcStr, "#37", "FraseSecreta", 1, 255, NrOcorrFraseSecreta, FraseSecreta, "Frase Secreta");
  return prest;
}

TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarTomador() {
  const auto& t = NFSe.Tomador;
  const auto& id = t.IdentificacaoTomador;
  if (id.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() &&
      t.Contato.Email.empty())
    return nullptr;
  auto tom = CreateElement(TagTomador);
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
    if (NrOcorrCodigoPaisTomador >= 0)
      Campo(end.get(), tcInt, "#44", "CodigoPais", 4, 4, NrOcorrCodigoPaisTomador, static_cast<long long>(e.CodigoPais),
            "Código do País");
    if (NrOcorrCepTomador >= 0) Campo(end.get(), tcStr, "#45", "Cep", 8, 8, NrOcorrCepTomador, Digitos(e.CEP), "CEP");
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
