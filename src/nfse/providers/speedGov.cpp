// SpeedGov: ABRASF 1 under the vendor's version-1 schemas, the inner groups
// of the queries under an empty default namespace, the NFS-e query by number
// or period only, its special-regime codes, and the national DPS, recipient
// and IBS/CBS groups inside its RPS and NFS-e.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/reader_abrasf1.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/provider/ini_layout.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;

// An empty default namespace cancels, for the element that carries it and its unprefixed
// descendants, the default namespace declared on the root. The leading space lets the text be
// joined straight after an element name.
constexpr const char* kVazio = " xmlns=\"\"";
// Declares only a prefix, so it leaves the default namespace alone. It goes on the roots of the
// status, batch and NFS-e queries; the query by RPS is built without it.
constexpr const char* kTipos = " xmlns:tipos=\"http://www.speedgov.com.br/tipos_v1.xsd\"";

// One table serves both directions. No regime and no code occurs twice, so writing a regime and
// reading its code back gives the same regime; a new row has to keep that.
constexpr std::pair<TnfseRegimeEspecialTributacao, const char*> kRegimes[] = {
    {retNenhum, "0"},          {retMicroempresaMunicipal, "1"},     {retEstimativa, "2"},
    {retSociedadeProfissionais, "3"}, {retCooperativa, "4"}, {retMicroempresarioIndividual, "5"},
    {retMicroempresarioEmpresaPP, "6"}};

}  // namespace

// Scans the table for the regime. One without a row gives an empty string, which differs from "0",
// the code of retNenhum.
std::string RegimeSpeedGov(TnfseRegimeEspecialTributacao v) {
  for (const auto& [r, c] : kRegimes)
    if (r == v) return c;
  return {};
}

// The reverse scan: "5" gives retMicroempresarioIndividual with ok true. Text without a row gives
// retNenhum with ok false, and since "0" also gives retNenhum, only ok tells a real "none" from an
// unknown code. The match is exact, so " 5" or "05" fails.
TnfseRegimeEspecialTributacao StrToRegimeSpeedGov(bool& ok, std::string_view s) {
  for (const auto& [r, c] : kRegimes)
    if (s == c) return ok = true, r;
  // Set only after the whole table has been tried; a match has already returned from inside the
  // loop.
  ok = false;
  return retNenhum;
}

namespace {

// The six IBS/CBS amounts of the DPS the INI form carries in IBSCBSValores.
constexpr std::pair<const char*, double Tvalorestrib::*> kValoresIBSCBSSpeedGov[] = {
    {"IbsMunicipal", &Tvalorestrib::IbsMunicipal}, {"ValorIbsMunicipal", &Tvalorestrib::ValorIbsMunicipal},
    {"IbsEstadual", &Tvalorestrib::IbsEstadual},   {"ValorIbsEstadual", &Tvalorestrib::ValorIbsEstadual},
    {"Cbs", &Tvalorestrib::Cbs},                   {"ValorCbs", &Tvalorestrib::ValorCbs},
};

// The note's amounts the INI form carries in Valores (as the ABRASF
// writers' Valores section), ISSRetido between ValorCsll and OutrasRetencoes.
constexpr std::pair<const char*, double TValores::*> kValoresSpeedGov[] = {
    {"ValorServicos", &TValores::ValorServicos},
    {"ValorDeducoes", &TValores::ValorDeducoes},
    {"ValorPis", &TValores::ValorPis},
    {"ValorCofins", &TValores::ValorCofins},
    {"ValorInss", &TValores::ValorInss},
    {"ValorIr", &TValores::ValorIr},
    {"ValorCsll", &TValores::ValorCsll},
    {nullptr, nullptr},  // ISSRetido
    {"OutrasRetencoes", &TValores::OutrasRetencoes},
    {"BaseCalculo", &TValores::BaseCalculo},
    {"Aliquota", &TValores::Aliquota},
    {"ValorIss", &TValores::ValorIss},
    {"ValorIssRetido", &TValores::ValorIssRetido},
    {"ValorLiquidoNfse", &TValores::ValorLiquidoNfse},
    {"ValorTotalNotaFiscal", &TValores::ValorTotalNotaFiscal},
    {"ValorTotalTributos", &TValores::ValorTotalTributos},
    {"RetencoesFederais", &TValores::RetencoesFederais},
};

// The layout with the vendor's IBS/CBS amounts: IBSCBSValores (when any of
// them is above zero) ahead of the DPS's value sections, inside the form's
// IBS/CBS group.
class TIniSpeedGov : public TNFSeIniWriter {
 public:
  using TNFSeIniWriter::TNFSeIniWriter;
  // Two passes over the same table. The first only asks whether an amount is above zero; the
  // second writes all the rows, zeros included. With ValorCbs at 0.90 and the rest at zero the
  // section appears with six keys, five of them zero; with everything at zero it isn't written,
  // and LerValoresIBSCBSSpeedGov then leaves the note's amounts as they were.
  void GerarSecoesValoresIBSCBS(dfe::TMemIniFile& ini, const Tvalorestrib& v) override {
    bool algum = false;
    for (const auto& [chave, campo] : kValoresIBSCBSSpeedGov) algum = algum || v.*campo > 0;
    if (algum) {
      LSecao = "IBSCBSValores";
      for (const auto& [chave, campo] : kValoresIBSCBSSpeedGov)
        ini.WriteString(LSecao, chave, ini::NumeroParaTexto(v.*campo));
      Fim(ini);
    }
    TNFSeIniWriter::GerarSecoesValoresIBSCBS(ini, v);
  }
};

// Writes the RPS as XML and as an INI form. GerarInfRps keeps the base's tree and hangs the
// vendor's groups behind it, while GerarServico and GerarValores build their groups anew without
// calling the base. The order of the calls in each method is the order of the elements, so a line
// moved here moves an element in the message.
class TNFSeW_SpeedGov : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

  // The base's form with the vendor's keys: the issuing place and the
  // application's version, the note's amounts and the ISSQN taxation in
  // Valores, and the DPS's IBS/CBS amounts with the form's IBS/CBS sections.
  std::string GerarIni() override {
    // The base's form is generated through this writer so that its override adds the IBS/CBS
    // section. The finished text is then loaded into an INI object again, because the vendor's
    // keys have to land inside sections the base has already written.
    TIniSpeedGov w(NFSe, FpAOwner);
    dfe::TMemIniFile ini;
    ini.SetText(GerarIniCom(w));
    // LerINIIdentificacaoNFSe reads both keys back. cLocEmi matters most: GerarInfRps writes the
    // DadosDPS group only when it isn't blank, so a note that lost it on the way through the INI
    // form would also lose that group.
    ini.WriteString("IdentificacaoNFSe", "cLocEmi", NFSe.cLocEmi);
    ini.WriteString("IdentificacaoNFSe", "verAplic", NFSe.verAplic);
    const TValores& val = NFSe.Servico.Valores;
    // The row with the null key marks where ISSRetido goes. It holds no number but a situation
    // turned into text by the provider, and its member pointer is null as well, so the key has to
    // be tested before val.*campo is evaluated.
    for (const auto& [chave, campo] : kValoresSpeedGov)
      if (chave)
        ini.WriteString("Valores", chave, ini::NumeroParaTexto(val.*campo));
      else
        ini.WriteString("Valores", "ISSRetido", FpAOwner.SituacaoTributariaToStr(val.IssRetido));
    // Kept in Valores because LerINIValores looks for tribISSQN there, even though the note holds
    // it under tribMun.
    ini.WriteString("Valores", "tribISSQN", tribISSQNToStr(val.tribMun.tribISSQN));
    return ini.Text();
  }

 protected:
  // Each extra group has its own condition on the note, so a note with none of this data comes out
  // as the base built it. When present, the groups follow the base's elements in the fixed order
  // DadosDPS, Destinatario, ControleIBSCBS, IBSCBS, DataCompetencia.
  TFiscXmlNodePtr GerarInfRps() override {
    auto inf = TNFSeW_ABRASFv1::GerarInfRps();
    // The issuing municipality decides whether the whole DPS group is written; the other DPS
    // fields have no say, even when they are filled.
    if (!texto::TrimFisc(NFSe.cLocEmi).empty()) inf->AppendChild(GerarDadosDPS());
    // Any one of document, name, city or country is enough to try the recipient. GerarDestinatario
    // may still answer null, hence the second test before the append.
    const auto& d = NFSe.IBSCBS.dest;
    if (!texto::TrimFisc(d.CNPJCPF).empty() || !texto::TrimFisc(d.xNome).empty() ||
        !texto::TrimFisc(d.ender.DescricaoMunicipio).empty() || !texto::TrimFisc(d.xPais).empty())
      if (auto g = GerarDestinatario()) inf->AppendChild(std::move(g));
    // The operation indicator alone opens the control group. A CST or cClassTrib set without it
    // isn't written by this method.
    if (!texto::TrimFisc(NFSe.IBSCBS.cIndOp).empty()) inf->AppendChild(GerarControle());
    const auto& n = NFSe.infNFSe.IBSCBS;
    // The group needs a place of incidence, by name or by a code above zero. Amounts without a
    // place don't bring it in.
    if (!texto::TrimFisc(n.xLocalidadeIncid).empty() || n.cLocalidadeIncid > 0) inf->AppendChild(GerarIBSCBSSpeedGov());
    // A default TDateTime stands for "no date", so an unset competence adds no element.
    if (NFSe.Competencia > dfe::TDateTime{})
      Campo(inf.get(), tcDat, "#30", "DataCompetencia", 1, 10, 0, NFSe.Competencia, "Data de Competência");
    return inf;
  }
  // Replaces the base's service group. The values come first, through the override below, and the
  // national fields cNBS, xDescServ and cIntContrib close the group after the municipality.
  TFiscXmlNodePtr GerarServico() override {
    const auto& s = NFSe.Servico;
    auto serv = CreateElement("Servico");
    TFiscXmlNode* n = serv.get();
    n->AppendChild(GerarValores());
    Campo(n, tcStr, "#29", "ItemListaServico", 1, 5, NrOcorrItemListaServico,
          FormatarItemServico(s.ItemListaServico, FormatoItemListaServico), "Código do Item da Lista Prestação de Serviços");
    Campo(n, tcStr, "#30", "CodigoCnae", 1, 7, NrOcorrCodigoCnae, texto::SomenteNumeros(s.CodigoCnae),
          "Classificação Nacional de Atividades Econômicas");
    Campo(n, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun, s.CodigoTributacaoMunicipio,
          "Codigo de tributação pelo ISSQN do municipio");
    Campo(n, tcStr, "#32", "Discriminacao", 1, 2000, 1, ComQuebras(s.Discriminacao), "Discriminação do Serviço");
    // The base may give no node for the municipality, so the pointer is tested before it is moved
    // into the tree.
    if (auto m = GerarCodigoMunicipioServico()) n->AppendChild(std::move(m));
    Campo(n, tcStr, "#31", "cNBS", 1, 9, 0, s.CodigoNBS, "Código NBS");
    Campo(n, tcStr, "#31", "xDescServ", 1, 2000, 0, s.Descricao, "Descrição do serviço");
    Campo(n, tcStr, "#31", "cIntContrib", 1, 2000, 0, s.CodigoInterContr, "Código interno do contribuinte");
    return serv;
  }
  // Writes the amounts in one fixed sequence. How often most of them occur comes from the NrOcorr
  // settings kept outside this method, so an element can be switched by configuration without
  // touching the order here; ValorServicos and IssRetido are always asked for once.
  TFiscXmlNodePtr GerarValores() override {
    const auto& v = NFSe.Servico.Valores;
    auto val = CreateElement("Valores");
    TFiscXmlNode* n = val.get();
    Campo(n, tcDe2, "#13", "ValorServicos", 1, 15, 1, v.ValorServicos, "Valor dos Serviços");
    Campo(n, tcDe2, "#14", "ValorDeducoes", 1, 15, NrOcorrValorDeducoes, v.ValorDeducoes, "Valor das Deduções");
    Campo(n, tcDe2, "#14", "ValorTotalRecebido", 1, 15, NrOcorrValorTotalRecebido, v.ValorTotalRecebido,
          "Valor total recebido");
    Campo(n, tcDe2, "#15", "ValorPis", 1, 15, NrOcorrValorPis, v.ValorPis, "Valor do PIS");
    Campo(n, tcDe2, "#16", "ValorCofins", 1, 15, NrOcorrValorCofins, v.ValorCofins, "Valor do COFINS");
    Campo(n, tcDe2, "#17", "ValorInss", 1, 15, NrOcorrValorInss, v.ValorInss, "Valor do INSS");
    Campo(n, tcDe2, "#18", "ValorIr", 1, 15, NrOcorrValorIr, v.ValorIr, "Valor do IR");
    Campo(n, tcDe2, "#19", "ValorCsll", 1, 15, NrOcorrValorCsll, v.ValorCsll, "Valor do CSLL");
    Campo(n, tcStr, "#20", "IssRetido", 1, 1, 1, FpAOwner.SituacaoTributariaToStr(v.IssRetido), "Indicador de ISS Retido");
    Campo(n, tcDe2, "#21", "ValorIss", 1, 15, NrOcorrValorIss, v.ValorIss, "Valor do ISS");
    // ValorIssRetido has two possible places, here and after ValorLiquidoNfse, each with its own
    // occurrence setting. The settings ending in _1 and _2 choose the position, so the two lines
    // aren't duplicates to be merged.
    Campo(n, tcDe2, "#22", "ValorIssRetido", 1, 15, NrOcorrValorISSRetido_1, v.ValorIssRetido, "Valor do ISS Retido");
    Campo(n, tcDe2, "#23", "OutrasRetencoes", 1, 15, NrOcorrOutrasRet, v.OutrasRetencoes, "Outras Retenções");
    Campo(n, tcDe2, "#24", "BaseCalculo", 1, 15, NrOcorrBaseCalc, v.BaseCalculo, "Base de Calculo");
    // The ISS rate goes through NormatizarAliquota with the DivAliq100 setting and is written in
    // the configured format. The PIS and COFINS rates further down skip both and go out as they
    // stand, as tcDe4.
    Campo(n, FormatoAliq, "#25", "Aliquota", 1, 5, NrOcorrAliquota, NormatizarAliquota(v.Aliquota, DivAliq100), "Aliquota");
    Campo(n, tcDe2, "#26", "ValorLiquidoNfse", 1, 15, NrOcorrValLiq, v.ValorLiquidoNfse, "Valor Liquido");
    Campo(n, tcDe2, "#22", "ValorIssRetido", 1, 15, NrOcorrValorISSRetido_2, v.ValorIssRetido, "Valor do ISS Retido");
    Campo(n, tcDe2, "#28", "DescontoCondicionado", 1, 15, NrOcorrDescCond, v.DescontoCondicionado, "Desconto Condicionado");
    Campo(n, tcDe2, "#27", "DescontoIncondicionado", 1, 15, NrOcorrDescIncond, v.DescontoIncondicionado,
          "Desconto Incondicionado");
    // The group by the values' PIS situation, base and withholding (the ones
    // the INI form reads); the situation written is the federal one.
    if (v.CSTPis != cstPisVazio || v.AliquotaPis > 0 || v.AliquotaCofins > 0) {
      Campo(n, tcStr, "#28", "CSTPisCofins", 2, 2, 0, CSTToStr(v.tribFed.CST), "CST do PIS/COFINS");
      const double base =
          v.BaseCalculoPisCofins > 0 && v.BaseCalculoPisCofins != v.BaseCalculo ? v.BaseCalculoPisCofins : v.BaseCalculo;
      // Falls back to the ISS base when no PIS/COFINS base was given. With a BaseCalculo of 1000,
      // a BaseCalculoPisCofins of 900 writes 900, while one of 0 writes 1000.
      Campo(n, tcDe2, "#28", "BaseCalculoPisCofins", 1, 15, 0, base, "Base de cálculo do PIS/COFINS");
      // The enumerator's numeric value is what goes into the XML, so the declaration order of that
      // enum is part of the message: inserting or moving an enumerator would change the codes
      // sent.
      Campo(n, tcInt, "#28", "TipoRetencaoPisCofins", 1, 1, 0, static_cast<long long>(v.tpRetPisCofins),
            "Tipo de retenção do PIS/COFINS");
      Campo(n, tcDe4, "#28", "AliqPis", 1, 5, 0, v.AliquotaPis, "Alíquota do PIS");
      Campo(n, tcDe4, "#28", "AliqCofins", 1, 5, 0, v.AliquotaCofins, "Alíquota do COFINS");
    }
    const auto& t = NFSe.IBSCBS.valores;
    Campo(n, tcDe2, "#28", "pTotTribFed", 1, 15, 0, t.ValorCbs, "Tributos federais");
    Campo(n, tcDe2, "#28", "pTotTribEst", 1, 15, 0, t.ValorIbsEstadual, "Tributos estaduais");
    Campo(n, tcDe2, "#28", "pTotTribMun", 1, 15, 0, t.ValorIbsMunicipal, "Tributos municipais");
    return val;
  }

 private:
  // Collects the DPS header from the note, its RPS and the provider's configuration. LerDadosDPS
  // reads the group back under the same names, so an element renamed here has to be renamed there
  // too.
  TFiscXmlNodePtr GerarDadosDPS() {
    auto d = CreateElement("DadosDPS");
    TFiscXmlNode* n = d.get();
    // The configured municipality code gives the state: "3550308" yields 35. A code shorter than
    // two characters yields 0 instead of letting substr and atoi work on a fragment.
    const auto& g = FpAOwner.ConfigGeral();
    // The offset of the provider's state (the municipality's first two digits).
    const int cuf = g.CodIBGE.size() >= 2 ? std::atoi(g.CodIBGE.substr(0, 2).c_str()) : 0;
    Campo(n, tcStr, "#38", "TpEmit", 1, 1, 0, tpEmitToStr(NFSe.tpEmit), "Emitente da DPS");
    // Only taProducao gives "1"; any other environment value goes out as "2".
    Campo(n, tcStr, "#38", "TpAmb", 1, 1, 0, std::string(g.Ambiente == dfe::taProducao ? "1" : "2"), "Ambiente");
    // The exact length of 25 is ten characters of date, the T, eight of time and six of offset.
    // The offset is what the state code above is needed for.
    Campo(n, tcStr, "#38", "DhEmi", 25, 25, 0, dfe::FiscUtil::DateTime::DateTimeToISOComFusoCUF(NFSe.DataEmissao, cuf),
          "Data e hora da emissão");
    Campo(n, tcStr, "#38", "VerAplic", 1, 20, 0, NFSe.verAplic, "Versão do aplicativo");
    Campo(n, tcStr, "#38", "CLocEmi", 7, 7, 0, NFSe.cLocEmi, "Município emissor");
    Campo(n, tcStr, "#38", "CLocPrestacao", 7, 7, 0, NFSe.Servico.CodigoMunicipio, "Local da prestação");
    Campo(n, tcStr, "#38", "CTribNac", 6, 6, 0, NFSe.Servico.CodigoServicoNacional, "Tributação nacional");
    Campo(n, tcStr, "#38", "TribIssqn", 1, 1, 0, tribISSQNToStr(NFSe.Servico.Valores.tribMun.tribISSQN), "Tributação do ISSQN");
    Campo(n, tcStr, "#38", "TpRetIssqn", 2, 2, 0, tpRetISSQNToStr(NFSe.Servico.Valores.tribMun.tpRetISSQN),
          "Retenção do ISSQN");
    Campo(n, tcStr, "#38", "OpSimpNac", 1, 1, 0, OptanteSNToStr(NFSe.OptanteSN), "Opção pelo Simples Nacional");
    // True for a MEI or an ME/EPP whose federal and municipal taxes are both assessed under the
    // Simples Nacional. Both conditions are needed: the same taxpayer under another assessment
    // regime keeps its own special regime.
    const bool simples = (NFSe.OptanteSN == osnOptanteMEI || NFSe.OptanteSN == osnOptanteMEEPP) &&
                         NFSe.RegimeApuracaoSN == raFederaisMunicipalpeloSN;
    // Under that combination the special regime is sent as "0" whatever the note says. A
    // retCooperativa note, "4" in kRegimes, would then go out as "0", and its original regime
    // can't be recovered from the XML.
    Campo(n, tcStr, "#38", "RegEspTrib", 1, 10, 0,
          simples ? std::string("0") : FpAOwner.RegimeEspecialTributacaoToStr(NFSe.RegimeEspecialTributacao),
          "Regime especial de tributação");
    // Only an ME/EPP carries the assessment regime. LerDadosDPS applies the same condition, so the
    // two have to change together.
    if (NFSe.OptanteSN == osnOptanteMEEPP)
      Campo(n, tcStr, "#38", "RegApTribSN", 1, 1, 0, RegimeApuracaoSNToStr(NFSe.RegimeApuracaoSN),
            "Regime de apuração do Simples Nacional");
    // The DPS has no numbering of its own here: its series and number are those of the RPS, and
    // the reader puts them back there.
    Campo(n, tcStr, "#38", "serie", 1, 5, 0, NFSe.IdentificacaoRps.Serie, "Série da DPS");
    Campo(n, tcStr, "#38", "nDPS", 1, 15, 0, NFSe.IdentificacaoRps.Numero, "Número da DPS");
    Campo(n, tcDat, "#1", "dCompet", 10, 10, 0, NFSe.Competencia, "Competência");
    return d;
  }
  TFiscXmlNodePtr GerarDestinatario() {
    const auto& d = NFSe.IBSCBS.dest;
    // Without a name there is no group, even if the caller found a document, a city or a country.
    // The null return makes GerarInfRps append nothing.
    if (d.xNome.empty()) return nullptr;
    auto g = CreateElement("Destinatario");
    TFiscXmlNode* n = g.get();
    if (!NFSe.Tomador.IdentificacaoTomador.CpfCnpj.empty())
      Campo(n, tcStr, "#38", "CnpjCpf", 11, 14, 0, d.CNPJCPF, "CPF/CNPJ do destinatário");
    Campo(n, tcStr, "#38", "Nome", 1, 300, 1, d.xNome, "Nome do destinatário");
    const auto& e = d.ender;
    // The city or the country's name decides on the address as a whole; a street or postal code
    // alone doesn't. The two numeric codes are turned into text by to_string, so an unset one is
    // "0" and not empty: a recipient known only by country name gets "0" as CodMunicipio.
    if (!e.DescricaoMunicipio.empty() || !d.xPais.empty()) {
      Campo(n, tcStr, "#38", "Logradouro", 1, 255, 1, e.xLgr, "Logradouro");
      Campo(n, tcStr, "#38", "Numero", 1, 60, 1, e.nro, "Número");
      Campo(n, tcStr, "#38", "Complemento", 1, 156, 0, e.xCpl, "Complemento");
      Campo(n, tcStr, "#38", "Bairro", 1, 60, 1, e.xBairro, "Bairro");
      Campo(n, tcStr, "#38", "Cidade", 1, 60, 1, e.DescricaoMunicipio, "Cidade");
      Campo(n, tcStr, "#38", "UF", 1, 60, 1, e.UF, "UF");
      Campo(n, tcStr, "#38", "CEP", 1, 60, 1, e.endNac.CEP, "CEP");
      Campo(n, tcStr, "#38", "CodMunicipio", 1, 60, 1, std::to_string(e.endNac.cMun), "Município");
      Campo(n, tcStr, "#38", "CodPais", 1, 60, 1, std::to_string(e.endExt.cPais), "País");
    }
    Campo(n, tcStr, "#38", "Email", 1, 80, 0, d.email, "E-mail");
    Campo(n, tcStr, "#38", "Telefone", 6, 20, 0, d.fone, "Telefone");
    return g;
  }
  // Called only when cIndOp isn't blank. The codes come from the DPS side of the note, the CST and
  // classification from its gIBSCBS group.
  TFiscXmlNodePtr GerarControle() {
    const auto& g = NFSe.IBSCBS;
    auto c = CreateElement("ControleIBSCBS");
    TFiscXmlNode* n = c.get();
    Campo(n, tcStr, "#1", "finNFSe", 1, 1, 1, finNFSeToStr(g.finNFSe), "Finalidade da NFS-e");
    Campo(n, tcStr, "#1", "indFinal", 1, 1, 1, indFinalToStr(g.indFinal), "Consumidor final");
    Campo(n, tcStr, "#1", "tpOper", 1, 1, NrOcorrtpOper, tpOperGovNFSeToStr(g.tpOper), "Tipo de operação");
    Campo(n, tcStr, "#1", "tpEnteGov", 1, 1, 0, dfe::tpEnteGovToStr(g.tpEnteGov), "Ente governamental");
    Campo(n, tcStr, "#1", "indDest", 1, 1, NrOcorrindDest, indDestToStr(g.indDest), "Destinatário");
    Campo(n, tcStr, "#1", "cIndOp", 6, 6, 1, g.cIndOp, "Indicador da operação");
    Campo(n, tcStr, "#1", "CST", 3, 3, 0, dfe::CSTIBSCBSToStr(g.valores.trib.gIBSCBS.CST), "CST do IBS/CBS");
    Campo(n, tcStr, "#1", "cClassTrib", 6, 6, 0, g.valores.trib.gIBSCBS.cClassTrib, "Classificação tributária");
    return c;
  }
  // Flattens nested groups into one list. The rates and amounts come from the DPS values (d), the
  // base, reductions and effective rates from the NFS-e's own group (x), the deferral percentages
  // from the DPS's gDif, and the deferred and presumed-credit amounts from the NFS-e's totals (t).
  TFiscXmlNodePtr GerarIBSCBSSpeedGov() {
    const auto& d = NFSe.IBSCBS.valores;
    const auto& x = NFSe.infNFSe.IBSCBS;
    const auto& t = x.totCIBS;
    const auto& dif = d.trib.gIBSCBS.gDif;
    auto g = CreateElement("IBSCBS");
    TFiscXmlNode* n = g.get();
    // Shortens the many decimal fields, all with two decimals and an occurrence of 0. The tag
    // doubles as the field's description.
    auto v = [&](const char* id, const char* tag, int max, double valor) { Campo(n, tcDe2, id, tag, 1, max, 0, valor, tag); };
    v("#24", "IBSCBSBaseCalculo", 15, x.valores.vBC);
    v("#29", "IBSUFAliquota", 5, d.IbsEstadual);
    v("#29", "IBSMunAliquota", 5, d.IbsMunicipal);
    v("#29", "CBSAliquota", 5, d.Cbs);
    v("#29", "IBSUFValor", 15, d.ValorIbsEstadual);
    v("#29", "IBSMunValor", 15, d.ValorIbsMunicipal);
    v("#29", "CBSValor", 15, d.ValorCbs);
    v("#29", "IBSUFPercReducao", 15, x.valores.uf.pRedAliqUF);
    v("#29", "IBSMunPercReducao", 15, x.valores.mun.pRedAliqMun);
    v("#29", "CBSPercReducao", 15, x.valores.fed.pRedAliqCBS);
    v("#29", "IBSUFAliquotaEfetiva", 15, x.valores.uf.pAliqEfetUF);
    v("#29", "IBSMunAliquotaEfetiva", 15, x.valores.mun.pAliqEfetMun);
    v("#29", "CBSAliquotaEfetiva", 15, x.valores.fed.pAliqEfetCBS);
    v("#1", "IBSUFPercDiferimento", 15, dif.pDifUF);
    v("#1", "IBSMunPercDiferimento", 15, dif.pDifMun);
    v("#1", "CBSPercDiferimento", 15, dif.pDifCBS);
    v("#1", "IBSUFValorDiferido", 15, t.gIBS.gIBSUFTot.vDifUF);
    v("#1", "IBSMunValorDiferido", 15, t.gIBS.gIBSMunTot.vDifMun);
    v("#1", "CBSValorDiferido", 15, t.gCBS.vDifCBS);
    v("#1", "IBSCreditoPresumidoAliq", 15, t.gIBS.gIBSCredPres.pCredPresIBS);
    v("#1", "IBSCreditoPresumidoValor", 15, t.gIBS.gIBSCredPres.vCredPresIBS);
    v("#1", "CBSCreditoPresumidoAliq", 15, t.gCBS.gCBSCredPres.pCredPresCBS);
    v("#1", "CBSCreditoPresumidoValor", 15, t.gCBS.gCBSCredPres.vCredPresCBS);
    // Derived, not stored: the state and municipal IBS together, without the CBS. With 1.20 and
    // 0.80 it is 2.00. The reader doesn't take it back, since both parts are read on their own.
    v("#29", "IBSValorTotal", 15, d.ValorIbsEstadual + d.ValorIbsMunicipal);
    v("#29", "ValorTotalComTributos", 15, NFSe.Servico.Valores.ValorTotalNotaFiscal);
    // The group can be opened by the place's name alone, so the code may still be 0. It is then
    // passed as empty text, where to_string would have produced "0".
    Campo(n, tcStr, "#29", "LocalidadeIncidenciaCod", 1, 7, 0,
          x.cLocalidadeIncid > 0 ? std::to_string(x.cLocalidadeIncid) : std::string(), "Localidade de incidência");
    Campo(n, tcStr, "#29", "LocalidadeIncidenciaNome", 1, 100, 0, x.xLocalidadeIncid, "Localidade de incidência");
    v("#29", "PercRedutorCompraGov", 15, x.pRedutor);
    return g;
  }
};

// Without the section the amounts stay as they are. With it every one of them is assigned, and a
// missing key counts as 0, so a partial section clears the amounts it doesn't name.
void LerValoresIBSCBSSpeedGov(const dfe::TMemIniFile& ini, Tvalorestrib& v) {
  if (!ini.SectionExists("IBSCBSValores")) return;
  for (const auto& [chave, campo] : kValoresIBSCBSSpeedGov)
    v.*campo = ini::TextoParaNumero(ini.ReadString("IBSCBSValores", chave, "0"));
}

// Reads what TNFSeW_SpeedGov writes, from the INI form and from the XML. Apart from the IBS/CBS
// amounts, each override lets the base read first and then sets the vendor's fields, so the
// vendor's values win where both touch the same one.
class TNFSeR_SpeedGov : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

  // The vendor's amounts of the INI form, then the base's sections.
  void LerINIValoresIBSCBS(const Ini& ini, Tvalorestrib& v) override {
    // The reverse of the other overrides: the vendor's section comes first and the base runs last,
    // so anything the base assigns to the same values stands.
    LerValoresIBSCBSSpeedGov(ini, v);
    TNFSeR_ABRASFv1::LerINIValoresIBSCBS(ini, v);
  }

 protected:
  void LerINIIdentificacaoNFSe(const Ini& ini) override {
    TNFSeR_ABRASFv1::LerINIIdentificacaoNFSe(ini);
    // The present value is the default, so a form without the key keeps what the note already had.
    NFSe.cLocEmi = ini.ReadString("IdentificacaoNFSe", "cLocEmi", NFSe.cLocEmi);
    NFSe.verAplic = ini.ReadString("IdentificacaoNFSe", "verAplic", NFSe.verAplic);
  }
  void LerINIValores(const Ini& ini) override {
    TNFSeR_ABRASFv1::LerINIValores(ini);
    bool ok = false;
    const char* s = "Valores";
    // Without a Valores section nothing below may run: the PIS/COFINS base would be reset to 0 by
    // its default.
    if (!ini.SectionExists(s)) return;
    auto& v = NFSe.Servico.Valores;
    v.BaseCalculoPisCofins = ini::TextoParaNumero(ini.ReadString(s, "BaseCalculoPisCofins", "0"));
    // The converter in the initializer runs before ok is tested, so each line sees its own result
    // and not the one before. An empty or unknown text leaves the field untouched, unlike the base
    // amount above, which becomes 0 when its key is missing.
    if (const auto c = StrToCSTPis(ok, ini.ReadString(s, "CSTPis", "")); ok) v.CSTPis = c;
    if (const auto t = StrTotpRetPisCofins(ok, ini.ReadString(s, "tpRetPisCofins", "")); ok) v.tpRetPisCofins = t;
    if (const auto t = StrTotribISSQN(ok, ini.ReadString(s, "tribISSQN", "")); ok) v.tribMun.tribISSQN = t;
  }
  // The base reads the ABRASF part first; the vendor's groups inside InfNfse then complete or
  // replace it. A missing InfNfse, or a missing group within it, leaves the fields of that part as
  // the base left them.
  void LerInfNfse(No n) override {
    TNFSeR_ABRASFv1::LerInfNfse(n);
    No inf = Filho(n, "InfNfse");
    if (!inf) return;
    LerDadosDPS(inf);
    LerDestinatario(inf);
    if (No c = Filho(inf, "ControleIBSCBS")) {
      auto& g = NFSe.IBSCBS;
      g.finNFSe = StrTofinNFSe(Texto(c, "FinNFSe"));
      g.indFinal = StrToindFinal(Texto(c, "IndFinal"));
      // These converters report no failure, so empty text is stopped here and the earlier value is
      // kept.
      if (const std::string t = Texto(c, "TpOper"); !t.empty()) g.tpOper = StrTotpOperGovNFSe(t);
      if (const std::string t = Texto(c, "TpEnteGov"); !t.empty()) g.tpEnteGov = dfe::StrTotpEnteGov(t);
      g.indDest = StrToindDest(Texto(c, "IndDest"));
      g.cIndOp = Texto(c, "CIndOp");
      if (const std::string t = Texto(c, "CST"); !t.empty()) g.valores.trib.gIBSCBS.CST = dfe::StrToCSTIBSCBS(t);
      g.valores.trib.gIBSCBS.cClassTrib = Texto(c, "cClassTrib");
    }
    if (No i = Filho(inf, "IBSCBS")) {
      auto& d = NFSe.IBSCBS.valores;
      auto& x = NFSe.infNFSe.IBSCBS;
      // The base amount goes to the service's values, replacing what they held, although the other
      // figures of this group go to the IBS/CBS structures. ValorTotalComTributos below is handled
      // the same way.
      NFSe.Servico.Valores.BaseCalculo = Decimal(i, "IBSCBSBaseCalculo");
      d.IbsEstadual = Decimal(i, "IBSUFAliquota");
      d.IbsMunicipal = Decimal(i, "IBSMunAliquota");
      d.Cbs = Decimal(i, "CBSAliquota");
      d.ValorIbsEstadual = Decimal(i, "IBSUFValor");
      d.ValorIbsMunicipal = Decimal(i, "IBSMunValor");
      d.ValorCbs = Decimal(i, "CBSValor");
      x.valores.uf.pRedAliqUF = Decimal(i, "IBSUFPercReducao");
      x.valores.mun.pRedAliqMun = Decimal(i, "IBSMunPercReducao");
      x.valores.fed.pRedAliqCBS = Decimal(i, "CBSPercReducao");
      x.valores.uf.pAliqEfetUF = Decimal(i, "IBSUFAliquotaEfetiva");
      x.valores.mun.pAliqEfetMun = Decimal(i, "IBSMunAliquotaEfetiva");
      x.valores.fed.pAliqEfetCBS = Decimal(i, "CBSAliquotaEfetiva");
      NFSe.Servico.Valores.ValorTotalNotaFiscal = Decimal(i, "ValorTotalComTributos");
      x.cLocalidadeIncid = static_cast<int>(NumeroDoTexto(Texto(i, "LocalidadeIncidenciaCod")));
      x.xLocalidadeIncid = Texto(i, "LocalidadeIncidenciaNome");
    }
  }
  // Looks for the group as a direct child of the node given; LerInfNfse calls it with InfNfse. If
  // the group exists its fields are all assigned, so nothing of an earlier recipient is kept on
  // purpose.
  void LerDestinatario(No n) override {
    No g = Filho(n, "Destinatario");
    if (!g) return;
    auto& d = NFSe.IBSCBS.dest;
    d.CNPJCPF = Texto(g, "CnpjCpf");
    d.xNome = Texto(g, "Nome");
    d.ender.xLgr = Texto(g, "Logradouro");
    d.ender.nro = Texto(g, "Numero");
    d.ender.xCpl = Texto(g, "Complemento");
    d.ender.xBairro = Texto(g, "Bairro");
    d.ender.DescricaoMunicipio = Texto(g, "Cidade");
    d.ender.UF = Texto(g, "UF");
    d.ender.endNac.CEP = Texto(g, "CEP");
    // The writer sends the municipality and country codes as decimal text, so both are turned back
    // into integers here.
    d.ender.endNac.cMun = static_cast<int>(NumeroDoTexto(Texto(g, "CodMunicipio")));
    d.ender.endExt.cPais = static_cast<int>(NumeroDoTexto(Texto(g, "CodPais")));
    d.email = Texto(g, "Email");
    d.fone = Texto(g, "Telefone");
  }

 private:
  void LerDadosDPS(No inf) {
    No d = Filho(inf, "DadosDPS");
    if (!d) return;
    bool ok = false;
    // As in the INI reader, a code that isn't recognised leaves the note's field alone; ok is set
    // anew by each conversion.
    if (auto v = StrTotpEmit(ok, Texto(d, "TpEmit")); ok) NFSe.tpEmit = v;
    NFSe.DataEmissaoRps = LerTextoDataHora(Texto(d, "DhEmi"));
    NFSe.verAplic = Texto(d, "VerAplic");
    NFSe.cLocEmi = Texto(d, "CLocEmi");
    NFSe.Servico.CodigoMunicipio = Texto(d, "CLocPrestacao");
    NFSe.Servico.CodigoServicoNacional = Texto(d, "CTribNac");
    if (auto v = StrTotribISSQN(ok, Texto(d, "TribIssqn")); ok) NFSe.Servico.Valores.tribMun.tribISSQN = v;
    if (auto v = StrTotpRetISSQN(ok, Texto(d, "TpRetIssqn")); ok) NFSe.Servico.Valores.tribMun.tpRetISSQN = v;
    if (auto v = StrToOptanteSN(ok, Texto(d, "OpSimpNac")); ok) NFSe.OptanteSN = v;
    // Assigned without looking at ok, so the regime follows this element in every case. The "0"
    // the writer sends for the Simples Nacional combination is retNenhum in kRegimes.
    NFSe.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Texto(d, "RegEspTrib"));
    // Depends on OptanteSN, so it has to stay after the line that reads OpSimpNac.
    if (NFSe.OptanteSN == osnOptanteMEEPP)
      if (auto v = StrToRegimeApuracaoSN(ok, Texto(d, "RegApTribSN")); ok) NFSe.RegimeApuracaoSN = v;
    // Series, number and competence replace the base's values only when the DPS really has them;
    // otherwise the identification read from the ABRASF part remains.
    if (const std::string s = Texto(d, "serie"); !s.empty()) NFSe.IdentificacaoRps.Serie = s;
    if (const std::string s = Texto(d, "nDPS"); !s.empty()) NFSe.IdentificacaoRps.Numero = s;
    if (const auto c = DataHora(d, "dCompet"); c > dfe::TDateTime{}) NFSe.Competencia = c;
  }
};

// Ownership of the new writer passes to the caller. The hook table stores this function's address,
// so its signature has to match the table's member; the same holds for the reader's function
// below.
std::unique_ptr<TNFSeWClass> GeradorSpeedGov(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeW_SpeedGov>(nfse, p);
}
std::unique_ptr<TNFSeRClass> LeitorSpeedGov(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeR_SpeedGov>(nfse, p);
}

// Gives the attribute with its leading space, or nothing at all when no namespace is configured,
// so callers can join it after the root's name without a test.
std::string Ns(const TDocElement& e) { return e.xmlns.empty() ? std::string() : " xmlns=\"" + e.xmlns + "\""; }

// The municipal registration's element, the registration as it stands
// (nothing without one).
std::string InscMunic(const std::string& im) {
  return im.empty() ? std::string() : "<InscricaoMunicipal>" + texto::EscaparXml(im) + "</InscricaoMunicipal>";
}

// The issuer always comes from the component's configuration, not from the note. The CNPJ is
// reduced to letters and digits and needs no escaping, while the registration is free text and is
// escaped by InscMunic. The std::string around kVazio is needed because two character pointers
// can't be added.
std::string Prestador(TFiscNFSeProviderDados& p) {
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  return "<Prestador" + std::string(kVazio) + "><Cnpj>" + texto::LetrasENumerosMaiusculas(e.CNPJ) + "</Cnpj>" +
         InscMunic(e.InscMun) + "</Prestador>";
}

// A document's element: Cnpj for 14 letters and digits (upper case), else
// Cpf; nothing without one.
std::string CpfCnpj(const std::string& doc) {
  // The length is judged after the punctuation is gone: a CNPJ typed with its usual mask has 18
  // characters and comes down to 14. Any other length that isn't zero is written as a Cpf.
  const std::string d = texto::LetrasENumerosMaiusculas(doc);
  if (d.empty()) return {};
  return d.size() == 14 ? "<Cnpj>" + d + "</Cnpj>" : "<Cpf>" + d + "</Cpf>";
}

// Zero-padded year, month and day, the form of an XML date. The result takes ten characters plus
// the terminator, which the buffer of 16 holds.
std::string Data(dfe::TDateTime d) {
  const auto p = dfe::DecodeDateTime(d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
  return buf;
}

// The queries' inner groups under the empty default namespace; the NFS-e
// query by number or period only.
bool PrepararSpeedGov(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // Returns true for each service it deals with, also when it only recorded an error and left the
  // message unbuilt, and false for the rest. A new case must therefore return true even on its
  // error paths, or the service would be reported as not handled.
  const auto& m = p.Owner().Provider()->ConfigMsgDados();
  auto& w = p.Owner().WebService();
  switch (s) {
    case TServicoNFSe::ConsultaSituacao:
    case TServicoNFSe::ConsultaLoteRps: {
      const bool situacao = s == TServicoNFSe::ConsultaSituacao;
      // The comma expression records the error and still returns true. Nothing has been written to
      // ArquivoEnvio at that point.
      if (r.Protocolo.empty()) return r.AdicionarErro("X101", "Número do Protocolo não informado."), true;
      // The status and batch queries differ only in their root and in the configuration that
      // supplies the namespace, so one body serves both. The root's name is fixed here, whereas
      // the other two queries take it from DocElemento.
      const TDocElement& e = situacao ? m.ConsultarSituacao : m.ConsultarLote;
      const std::string raiz = situacao ? "ConsultarSituacaoLoteRpsEnvio" : "ConsultarLoteRpsEnvio";
      r.ArquivoEnvio = "<" + raiz + Ns(e) + kTipos + ">" + Prestador(p) + "<Protocolo" + kVazio + ">" +
                       texto::EscaparXml(r.Protocolo) + "</Protocolo></" + raiz + ">";
      return true;
    }
    case TServicoNFSe::ConsultaNFSeporRps: {
      auto& c = w.ConsultaNFSeporRps;
      // Only the number is required; series and type are written as given, even when empty.
      if (c.NumeroRps.empty()) return r.AdicionarErro("X102", "Número do RPS/DPS não informado."), true;
      const std::string& raiz = m.ConsultarNFSeRps.DocElemento;
      r.ArquivoEnvio = "<" + raiz + Ns(m.ConsultarNFSeRps) + "><IdentificacaoRps" + kVazio + "><Numero>" +
                       texto::EscaparXml(c.NumeroRps) + "</Numero><Serie>" + texto::EscaparXml(c.SerieRps) +
                       "</Serie><Tipo>" + texto::EscaparXml(c.TipoRps) + "</Tipo></IdentificacaoRps>" + Prestador(p) +
                       "</" + raiz + ">";
      return true;
    }
    case TServicoNFSe::ConsultaNFSe: {
      auto& c = w.ConsultaNFSe;
      const auto& i = c.InfConsultaNFSe();
      // The method is set before the check below, so a refused kind of query also leaves its own
      // method in the response.
      switch (i.tpConsulta) {
        case tcPorFaixa: c.Metodo = tmConsultarNFSePorFaixa; break;
        case tcServicoPrestado: c.Metodo = tmConsultarNFSeServicoPrestado; break;
        case tcServicoTomado: c.Metodo = tmConsultarNFSeServicoTomado; break;
        case tcPorChave: c.Metodo = tmConsultarNFSePorChave; break;
        default: c.Metodo = tmConsultarNFSe; break;
      }
      // Only number and period pass. The kind of query isn't looked at again: the filters below
      // depend on which fields are filled, so a query by number that also has both dates sends
      // both filters.
      if (i.tpConsulta != tcPorNumero && i.tpConsulta != tcPorPeriodo)
        return c.AdicionarErro("X001", "Serviço não implementado pelo Provedor."), true;
      std::string xml;
      // Keeps the digits only, so "12-3" is searched as 123, and text without a digit adds no
      // filter.
      const std::string numero = texto::SomenteNumeros(i.NumeroIniNFSe);
      if (!numero.empty()) xml += "<NumeroNfse" + std::string(kVazio) + ">" + numero + "</NumeroNfse>";
      // The period needs both ends; one date alone is left out without an error.
      if (i.DataInicial > dfe::TDateTime{} && i.DataFinal > dfe::TDateTime{})
        xml += "<PeriodoEmissao" + std::string(kVazio) + "><DataInicial>" + Data(i.DataInicial) +
               "</DataInicial><DataFinal>" + Data(i.DataFinal) + "</DataFinal></PeriodoEmissao>";
      if (!i.CNPJTomador.empty())
        xml += "<Tomador" + std::string(kVazio) + "><CpfCnpj>" + CpfCnpj(i.CNPJTomador) + "</CpfCnpj>" +
               InscMunic(i.IMTomador) + "</Tomador>";
      if (!i.CNPJInter.empty())
        xml += "<IntermediarioServico" + std::string(kVazio) + ">" +
               (i.RazaoInter.empty() ? std::string() : "<RazaoSocial>" + texto::EscaparXml(i.RazaoInter) + "</RazaoSocial>") +
               "<CpfCnpj>" + CpfCnpj(i.CNPJInter) + "</CpfCnpj>" + InscMunic(i.IMInter) + "</IntermediarioServico>";
      const std::string& raiz = m.ConsultarNFSe.DocElemento;
      c.ArquivoEnvio = "<" + raiz + Ns(m.ConsultarNFSe) + kTipos + ">" + Prestador(p) + xml + "</" + raiz + ">";
      return true;
    }
    default: return false;
  }
}

// The batch's LoteRps and the cancellation's Pedido under the empty default
// namespace (the base's messages otherwise).
void PreparoSpeedGov(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // A message with errors isn't to be sent and may be incomplete, so it is left alone.
  if (r.Erros().Count() > 0) return;
  // The element's own namespace declaration, if any, becomes the empty one.
  auto vazio = [&](const std::string& tag) {
    // Works on the text of a message already built, at the first place the tag's name opens. An
    // element with a default namespace of its own has it replaced, since XML forbids the same
    // attribute twice; one without gets the empty declaration right after its name. Running it
    // again changes nothing.
    std::string& x = r.ArquivoEnvio;
    const size_t a = x.find("<" + tag);
    if (a == std::string::npos) return;
    const size_t fim = x.find('>', a);
    // The search runs to the end of the message, so the position is compared with the end of the
    // opening tag. Otherwise a declaration on a descendant would be overwritten.
    const size_t ns = x.find(" xmlns=\"", a);
    if (ns != std::string::npos && ns < fim) {
      // The searched text is 8 characters long, so ns + 8 is the first character of the value and
      // the next quote closes it. The replacement covers that quote too, hence the + 1.
      const size_t aspa = x.find('"', ns + 8);
      x.replace(ns, aspa + 1 - ns, kVazio);
    } else {
      // Position a is the "<", so for LoteRps the insertion falls 8 characters on, after the 7
      // letters of the name and before any other attribute.
      x.insert(a + tag.size() + 1, kVazio);
    }
  };
  // The synchronous batch keeps its LoteRps as built; every other sending mode gets the empty
  // namespace.
  if (s == TServicoNFSe::Emitir && p.Owner().WebService().Emite.ModoEnvio != meLoteSincrono) vazio("LoteRps");
  if (s == TServicoNFSe::CancelaNFSe) vazio("Pedido");
}

}  // namespace

// The vendor's behaviour is plugged in through these function pointers rather than a provider
// class. Designated initializers must follow the member order of TGanchos, and a member not named
// here keeps its default. preparar writes a message from nothing, while preparo corrects one that
// already exists.
const TGanchos kGanchosSpeedGov{.preparo = &PreparoSpeedGov,
                                .preparar = &PrepararSpeedGov,
                                .gerador = &GeradorSpeedGov,
                                .leitor = &LeitorSpeedGov,
                                .regimeParaTexto = &RegimeSpeedGov,
                                .textoParaRegime = &StrToRegimeSpeedGov};

}  // namespace quinvo::nfse::provedores
