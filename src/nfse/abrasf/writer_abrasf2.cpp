/*
 * Writes a service note as the XML of an RPS declaration. GerarXml settles the settings that
 * depend on the note, IniciarRps creates the root, and GerarInfDeclaracaoPrestacaoServico hangs
 * the groups below it in the layout's order. What goes out is governed by settings that
 * DefinirOpcao fills from text beforehand, mostly occurrence counts, where a negative one leaves
 * the element out. The group methods read the shared note NFSe and hand back a node for the caller
 * to append, null standing for a group without data. Writing also changes state: the note's
 * identifier, its RPS date and some counts are set on the way, so the order of the calls matters.
 */
#include "nfse/abrasf/writer_abrasf2.h"

#include "dfe/states/uf_codes.h"
#include "nfse/abrasf/national_groups.h"
#include "nfse/provider/ini_campos.h"

#include "dfe/base/exception.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_group_table.h"
#include "nfse/model/code_tables.h"
#include "nfse/provider/xml_texto.h"
#include "platform/base/convert.h"

#include <cctype>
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
    g::Campo<&TValores::ValorTotalTributos>(tcDe2, "#23", "ValTotTributos", 1, 15, -1, ""),
    g::Campo<&TValores::ValorIss>(tcDe2, "#21", "ValorIss", 1, 15, 0, "Valor do Imposto sobre Serviço"),
};
// Written after the rate (whose kind the layout chooses).
constexpr g::TCampo kValoresDescontos[] = {
    g::Campo<&TValores::DescontoIncondicionado>(tcDe2, "#27", "DescontoIncondicionado", 1, 15, 0,
                                                "Valor Desconto Incondicionado"),
    g::Campo<&TValores::DescontoCondicionado>(tcDe2, "#28", "DescontoCondicionado", 1, 15, 0,
                                              "Valor Desconto Condicionado"),
};

// Keeps punctuation typed in RPS numbers, CNAE and municipality codes out of the XML: a CNAE typed
// as 6201-5/01 goes out as 6201501.
std::string Digitos(const std::string& s) { return texto::SomenteNumeros(s); }

// Pairs the text a configuration row uses for a field type with the type itself.
struct TTipoNome {
  std::string_view nome;
  TFiscTipoCampo tipo;
};
// The type names DefinirOpcao accepts for its three format settings. A type missing here is
// refused by that method even if the enumeration has it, so a new format needs a row.
constexpr TTipoNome kTipos[] = {{"tcDat", tcDat}, {"tcDatHor", tcDatHor}, {"tcDe2", tcDe2}, {"tcDe4", tcDe4},
                                {"tcDe3", tcDe3}, {"tcDe6", tcDe6}, {"tcDatVcto", tcDatVcto}};

// Reads an occurrence count. Just the three exact spellings pass, so "2", "01", "+1" and an empty
// text give false and leave out as it was. The comma expression assigns first and then yields
// true.
bool LerInt(std::string_view v, int& out) {
  if (v == "-1") return out = -1, true;
  if (v == "0") return out = 0, true;
  if (v == "1") return out = 1, true;
  return false;
}

}  // namespace

// The provider's code of the ISS liability as the integer the layout writes;
// a code that is not a number stops the writing.
long long TNFSeW_ABRASFv2::ExigibilidadeISSComoInteiro(TnfseExigibilidadeISS v) {
  // The number follows the provider's own code table, not the position of the value in the
  // enumeration, so two providers may write different numbers for the same liability.
  const std::string c = FpAOwner.ExigibilidadeISSToStr(v);
  long long n = 0;
  // The exception leaves GerarXml after the root was set and the note's identifier replaced, so a
  // caller that catches it holds an incomplete document.
  if (!texto::LerInteiro(c, n)) throw EConvertError("'" + c + "' não é um valor inteiro válido");
  return n;
}

namespace {

using W = TNFSeW_ABRASFv2;

// The counts of occurrences a row sets, by name.
constexpr std::pair<std::string_view, int W::*> kOcorrencias[] = {
    {"NrOcorrDiscriminacao_1", &W::NrOcorrDiscriminacao_1},
    {"NrOcorrDiscriminacao_2", &W::NrOcorrDiscriminacao_2},
    {"NrOcorrCodigoMunic_1", &W::NrOcorrCodigoMunic_1},
    {"NrOcorrCodigoMunic_2", &W::NrOcorrCodigoMunic_2},
    {"NrOcorrToken", &W::NrOcorrToken},
    {"NrOcorrOutrasInformacoes", &W::NrOcorrOutrasInformacoes},
    {"NrOcorrAliquota", &W::NrOcorrAliquota},
    {"NrOcorrCodigoCNAE", &W::NrOcorrCodigoCNAE},
    {"NrOcorrCodigoPaisServico", &W::NrOcorrCodigoPaisServico},
    {"NrOcorrCodTribMun_1", &W::NrOcorrCodTribMun_1},
    {"NrOcorrValTotTrib", &W::NrOcorrValTotTrib},
    {"NrOcorrValorDeducoes", &W::NrOcorrValorDeducoes},
    {"NrOcorrValorPis", &W::NrOcorrValorPis},
    {"NrOcorrValorCofins", &W::NrOcorrValorCofins},
    {"NrOcorrValorInss", &W::NrOcorrValorInss},
    {"NrOcorrValorIr", &W::NrOcorrValorIr},
    {"NrOcorrValorCsll", &W::NrOcorrValorCsll},
    {"NrOcorrOutrasRet", &W::NrOcorrOutrasRet},
    {"NrOcorrValTotTrib", &W::NrOcorrValTotTrib},
    {"NrOcorrValorIss", &W::NrOcorrValorIss},
    {"NrOcorrDescIncond", &W::NrOcorrDescIncond},
    {"NrOcorrDescCond", &W::NrOcorrDescCond},
    {"NrOcorrItemListaServico", &W::NrOcorrItemListaServico},
    {"NrOcorrCodigoNbs", &W::NrOcorrCodigoNbs},
    {"NrOcorrcTribNac", &W::NrOcorrcTribNac},
    {"NrOcorrcNBS", &W::NrOcorrcNBS},
    {"NrOcorrCepTomador", &W::NrOcorrCepTomador},
    {"NrOcorrCodigoPaisTomador", &W::NrOcorrCodigoPaisTomador},
    {"NrOcorrInscMunTomador", &W::NrOcorrInscMunTomador},
    {"NrOcorrComplTomador", &W::NrOcorrComplTomador},
    {"NrOcorrFoneTomador", &W::NrOcorrFoneTomador},
    {"NrOcorrEmailTomador", &W::NrOcorrEmailTomador},
    {"NrOcorrRazaoSocialPrest", &W::NrOcorrRazaoSocialPrest},
    {"NrOcorrExigibilidadeISS", &W::NrOcorrExigibilidadeISS},
    {"NrOcorrMunIncid", &W::NrOcorrMunIncid},
    {"NrOcorrRegimeEspecialTributacao", &W::NrOcorrRegimeEspecialTributacao},
    {"NrOcorrOptanteSimplesNacional", &W::NrOcorrOptanteSimplesNacional},
    {"NrOcorrIncentCultural", &W::NrOcorrIncentCultural},
    {"NrOcorrAtualizaTomador", &W::NrOcorrAtualizaTomador},
    {"NrOcorrTomadorExterior", &W::NrOcorrTomadorExterior},
    {"NrOcorrCodTribNacional", &W::NrOcorrCodTribNacional},
    {"NrOcorrIdentifNaoExigibilidade", &W::NrOcorrIdentifNaoExigibilidade},
    {"NrOcorrCompetencia", &W::NrOcorrCompetencia},
    {"NrOcorrSerieRPS", &W::NrOcorrSerieRPS},
    {"NrOcorrTipoRPS", &W::NrOcorrTipoRPS},
    {"NrOcorrStatus", &W::NrOcorrStatus},
    {"NrOcorrUFTomador", &W::NrOcorrUFTomador},
    {"NrOcorrContatoTomador", &W::NrOcorrContatoTomador},
    {"NrOcorrProducao", &W::NrOcorrProducao},
    {"NrOcorrDataPagamento", &W::NrOcorrDataPagamento},
    {"NrOcorrSenha", &W::NrOcorrSenha},
    {"NrOcorrFraseSecreta", &W::NrOcorrFraseSecreta},
    {"NrOcorrIssRetido", &W::NrOcorrIssRetido},
    {"NrOcorrRespRetencao", &W::NrOcorrRespRetencao},
    {"NrOcorrInscEstTomador_1", &W::NrOcorrInscEstTomador_1},
    {"NrOcorrInscEstTomador_2", &W::NrOcorrInscEstTomador_2},
    {"NrOcorrCepTomador_2", &W::NrOcorrCepTomador_2},
    {"NrOcorrCidadeNome", &W::NrOcorrCidadeNome},
    {"NrOcorrCodTribMun_2", &W::NrOcorrCodTribMun_2},
    {"NrOcorrInformacoesComplemetares", &W::NrOcorrInformacoesComplemetares},
    {"NrOcorrInscEstInter", &W::NrOcorrInscEstInter},
    {"NrOcorrRazaoSocialInterm", &W::NrOcorrRazaoSocialInterm},
    {"NrOcorrcCredPres", &W::NrOcorrcCredPres},
    {"NrOcorrCodigoServicoNacional", &W::NrOcorrCodigoServicoNacional},
    {"NrOcorrInfAdicional", &W::NrOcorrInfAdicional},
    {"NrOcorrID", &W::NrOcorrID},
    {"NrOcorrNaturezaOperacao", &W::NrOcorrNaturezaOperacao},
    {"NrOcorrIdCidade", &W::NrOcorrIdCidade},
    {"NrOcorrPercCargaTrib", &W::NrOcorrPercCargaTrib},
    {"NrOcorrValorCargaTrib", &W::NrOcorrValorCargaTrib},
    {"NrOcorrPercCargaTribMun", &W::NrOcorrPercCargaTribMun},
    {"NrOcorrValorCargaTribMun", &W::NrOcorrValorCargaTribMun},
    {"NrOcorrValorCargaTribEst", &W::NrOcorrValorCargaTribEst},
    {"NrOcorrPercCargaTribEst", &W::NrOcorrPercCargaTribEst},
    {"NrOcorrTipoNota", &W::NrOcorrTipoNota},
    {"NrOcorrSiglaUF", &W::NrOcorrSiglaUF},
    {"NrOcorrEspDoc", &W::NrOcorrEspDoc},
    {"NrOcorrSerieTal", &W::NrOcorrSerieTal},
    {"NrOcorrFormaPag", &W::NrOcorrFormaPag},
    {"NrOcorrNumParcelas", &W::NrOcorrNumParcelas},
    {"NrOcorrIrrfInd", &W::NrOcorrIrrfInd},
    {"NrOcorrBaseCalcCRS", &W::NrOcorrBaseCalcCRS},
    {"NrOcorrAliquotaPis", &W::NrOcorrAliquotaPis},
    {"NrOcorrRetidoPis", &W::NrOcorrRetidoPis},
    {"NrOcorrAliquotaCofins", &W::NrOcorrAliquotaCofins},
    {"NrOcorrRetidoCofins", &W::NrOcorrRetidoCofins},
    {"NrOcorrAliquotaInss", &W::NrOcorrAliquotaInss},
    {"NrOcorrRetidoInss", &W::NrOcorrRetidoInss},
    {"NrOcorrAliquotaIr", &W::NrOcorrAliquotaIr},
    {"NrOcorrRetidoIr", &W::NrOcorrRetidoIr},
    {"NrOcorrAliquotaCsll", &W::NrOcorrAliquotaCsll},
    {"NrOcorrRetidoCsll", &W::NrOcorrRetidoCsll},
    {"NrOcorrAliquotaCpp", &W::NrOcorrAliquotaCpp},
    {"NrOcorrRetidoCpp", &W::NrOcorrRetidoCpp},
    {"NrOcorrValorCpp", &W::NrOcorrValorCpp},
    {"NrOcorrValorTTS", &W::NrOcorrValorTTS},
    {"NrOcorrQuantDiarias", &W::NrOcorrQuantDiarias},
    {"NrOcorrTipoLogradouro", &W::NrOcorrTipoLogradouro},
    {"NrOcorrLogradouro", &W::NrOcorrLogradouro},
    {"NrOcorrDDD", &W::NrOcorrDDD},
    {"NrOcorrTipoTelefone", &W::NrOcorrTipoTelefone},
    {"NrOcorrOutrasInformacoes_2", &W::NrOcorrOutrasInformacoes_2},
    {"NrOcorrTpImunidade", &W::NrOcorrTpImunidade},
    {"NrOcorrEndereco", &W::NrOcorrEndereco},
    {"NrOcorrNumProcesso", &W::NrOcorrNumProcesso},
};

// The switches a row writes "1" or "0".
constexpr std::pair<std::string_view, bool W::*> kChaves[] = {
    {"IdDeclaracaoNumeroIntegral", &W::IdDeclaracaoNumeroIntegral},
    {"AliquotaDoSimples", &W::AliquotaDoSimples},
    {"AliquotaNaRetencao", &W::AliquotaNaRetencao},
    {"LayoutGovDigital201", &W::LayoutGovDigital201},
    {"GruposNacionais", &W::GruposNacionais},
    {"ValoresIBSCBS", &W::ValoresIBSCBS},
    {"GerarQuartos", &W::GerarQuartos},
    {"PrestacaoEClassificacao", &W::PrestacaoEClassificacao},
    {"CstPisCofins", &W::CstPisCofins},
    {"TribNacional", &W::TribNacional},
    // The same switch under the name the ISSDigital family's rows give it.
    {"IBSCBSQuandoHouver", &W::IBSCBSDeclaracao},
    {"CodigoPaisISO", &W::CodigoPaisISO},
    {"CodigoPaisBrasil", &W::CodigoPaisBrasil},
    {"GerarTagServicos", &W::GerarTagServicos},
    {"PisCofinsNoServico", &W::PisCofinsNoServico},
    {"IBSCBSDeclaracao", &W::IBSCBSDeclaracao},
    {"IBSCBSNfse", &W::IBSCBSNfse},
    {"ServicoReforma", &W::ServicoReforma},
    {"ListaServicos", &W::ListaServicos},
    {"NoteIdFromRps", &W::NoteIdFromRps},
    // The groups of the tax-reform writer a layout leaves out.
    {"GerarDest", &W::GerarDest},
    {"GerarImovel", &W::GerarImovel},
    {"GerarTribRegular", &W::GerarTribRegular},
    {"GerargDif", &W::GerargDif},
    {"GerarTagRps", &W::GerarTagRps},
    {"GerarIDDeclaracao", &W::GerarIDDeclaracao},
    {"GerarIDRps", &W::GerarIDRps},
    {"GerarNSRps", &W::GerarNSRps},
};

// The switches a row writes as a whole number: on for 1, off for another
// one, refused when negative or not a number.
constexpr std::pair<std::string_view, bool W::*> kChavesInteiras[] = {
    {"IdDeclaracaoComSerie", &W::IdDeclaracaoComSerie},
    {"IdDeclaracaoComTipo", &W::IdDeclaracaoComTipo},
    {"IdDeclaracaoPrestador", &W::IdDeclaracaoPrestador},
    {"IdDeclaracao", &W::IdDeclaracao},
    {"IdRpsComTipo", &W::IdRpsComTipo},
    {"PaisTomadorSoNoExterior", &W::PaisTomadorSoNoExterior},
    {"PaisTomadorOmitidoNoBrasil", &W::PaisTomadorOmitidoNoBrasil},
    {"ValorIssPorIncidencia", &W::ValorIssPorIncidencia},
    {"DivAliq100", &W::DivAliq100},
};

}  // namespace

// Looks the name up in the three tables and then among the single settings; the first match
// decides and ends the search. Names and values are compared as exact text, upper and lower case
// included. The result is true when the name is known and the value accepted, so a caller can
// report a bad row; nothing is thrown.
bool TNFSeW_ABRASFv2::DefinirOpcao(std::string_view nome, std::string_view valor) {
  // The tables hold pointers to members, so one loop serves the whole group and a new count needs
  // just a row there. A refused value keeps the count it had.
  for (const auto& [n, campo] : kOcorrencias)
    if (n == nome) return LerInt(valor, this->*campo);
  // The value is stored first and judged afterwards: "1" turns the switch on, other text turns it
  // off, and the result tells whether the text was "1" or "0".
  for (const auto& [n, campo] : kChaves)
    if (n == nome) return this->*campo = valor == "1", valor == "1" || valor == "0";
  // These switches go through LerInt, so they share its three spellings, and on a refusal the
  // switch keeps its value.
  for (const auto& [n, campo] : kChavesInteiras)
    if (n == nome) {
      int b = 0;
      // LerInt would let -1 through as a count; a switch has no such state, so the second test
      // refuses it. What remains is 0 for off and 1 for on.
      if (!LerInt(valor, b) || b < 0) return false;
      this->*campo = b == 1;
      return true;
    }
  // The exigibility code's length: one digit from 1 to 9.
  if (nome == "NrMinExigISS" || nome == "NrMaxExigISS") {
    // One character is compared and then turned into its number, "3" giving 3. The two settings
    // become the minimum and maximum length of ExigibilidadeISS in GerarCodigosServico and
    // GerarListaServicos, and each is set by its own row.
    if (valor.size() != 1 || valor[0] < '1' || valor[0] > '9') return false;
    (nome == "NrMinExigISS" ? NrMinExigISS : NrMaxExigISS) = valor[0] - '0';
    return true;
  }
  // Ties the name of a format setting to the member that holds it, so the three share one loop.
  struct TTipo {
    std::string_view nome;
    TFiscTipoCampo TNFSeW_ABRASFv2::*campo;
  };
  // FormatoAliq also serves the federal tax rates and the rate of each listed service, not just
  // the ISS rate, so changing it affects all of these elements.
  static constexpr TTipo kFormatos[] = {{"FormatoEmissao", &TNFSeW_ABRASFv2::FormatoEmissao},
                                        {"FormatoCompetencia", &TNFSeW_ABRASFv2::FormatoCompetencia},
                                        {"FormatoAliq", &TNFSeW_ABRASFv2::FormatoAliq}};
  for (const auto& f : kFormatos)
    if (f.nome == nome) {
      // The value must be one of the names in kTipos. With an unknown one the format stays as it
      // was and the false below reports it.
      for (const auto& t : kTipos)
        if (t.nome == valor) return this->*f.campo = t.tipo, true;
      return false;
    }
  if (nome == "FormatoItemListaServico") {
    // The accepted texts are the enumerators' own names. With filsNaoSeAplica GerarCodigosServico
    // writes the item exactly as the note has it; the other formats go through
    // FormatarItemServico.
    static constexpr std::pair<std::string_view, TFormatoItemListaServico> kItens[] = {
        {"filsComFormatacao", filsComFormatacao}, {"filsSemFormatacao", filsSemFormatacao},
        {"filsComFormatacaoSemZeroEsquerda", filsComFormatacaoSemZeroEsquerda},
        {"filsSemFormatacaoSemZeroEsquerda", filsSemFormatacaoSemZeroEsquerda}, {"filsNaoSeAplica", filsNaoSeAplica}};
    for (const auto& [n, f] : kItens)
      if (n == valor) return FormatoItemListaServico = f, true;
    return false;
  }
  // An empty text is accepted here: the declaration's identifier then begins directly with the
  // number or the CPF/CNPJ.
  if (nome == "PrefixoIdDeclaracao") return PrefixoIdDeclaracao = std::string(valor), true;
  // The field reference given to the second CodigoMunicipio, whose place in the layout varies; the
  // first one has its reference fixed in GerarCodigosServico.
  if (nome == "IdCodigoMunic_2") return IdCodigoMunic_2 = std::string(valor), true;
  // Lists of the layout's own codes, separated by commas, which replace the provider's. Order
  // carries the meaning: RPS, joint note and coupon for the types, normal and not normal for the
  // status.
  if (nome == "CodigosTipoRps" || nome == "CodigosStatusRps") {
    std::vector<std::string> v;
    // The condition is "up to and including the size" so that a trailing comma yields an empty
    // last entry. "1,2,3" is cut at 0, 2 and 4, then a becomes 6 and the loop ends; "1,2," also
    // gives three entries, the last one empty.
    for (size_t a = 0; a <= valor.size();) {
      size_t b = valor.find(',', a);
      if (b == std::string_view::npos) b = valor.size();
      v.emplace_back(valor.substr(a, b - a));
      a = b + 1;
    }
    // GerarRps indexes these lists without checking, 0 to 2 for the type and 0 or 1 for the
    // status, so a list of another size must not be stored. An empty text makes one entry and is
    // refused too, which means a list once set can't be cleared through here.
    if (v.size() != (nome == "CodigosTipoRps" ? 3u : 2u)) return false;
    (nome == "CodigosTipoRps" ? CodigosTipoRps : CodigosStatusRps) = std::move(v);
    return true;
  }
  // Decimals without a fraction written as whole numbers ("100" for 100.00).
  if (nome == "SuprimirDecimais") return Opcoes().SetSuprimirDecimais(valor == "1"), valor == "1" || valor == "0";
  // Chooses when ResponsavelRetencao is written; GerarCodigosServico evaluates the mode against
  // the note's ISS retention.
  if (nome == "RespRetencaoQuando") {
    static constexpr std::pair<std::string_view, TRespRetencao> kModos[] = {
        {"Retido", TRespRetencao::Retido}, {"Sempre", TRespRetencao::Sempre}, {"SeNaoNormal", TRespRetencao::SeNaoNormal}};
    for (const auto& [n, m] : kModos)
      if (n == valor) return RespRetencaoQuando = m, true;
    return false;
  }
  // The test for an empty text comes before the assignment, so a refused value leaves the element
  // name as it was; an element can't be created without a name.
  if (nome == "TagIntermediario") return !valor.empty() && (TagIntermediario = std::string(valor), true);
  // A prefix that isn't empty does more than change the text: GerarRps then writes the identifier
  // even with GerarIDRps off and makes it the note's identifier.
  if (nome == "PrefixoIdRps") return PrefixoIdRps = std::string(valor), true;
  if (nome == "TagTomador") return TagTomador = std::string(valor), !valor.empty();
  // The name matched nothing above, so no setting was changed.
  return false;
}

namespace {

}  // namespace

// Codes of the ISS retention: withheld 1, normal 2, substitution 3. Another value gives an empty
// text, whereas TipoRPSToStr falls back to "0".
std::string TNFSeW_ABRASFv2::SituacaoTributariaToStr(TnfseSituacaoTributaria v) {
  switch (v) {
    case stRetencao: return "1";
    case stNormal: return "2";
    case stSubstituicao: return "3";
    default: return {};
  }
}

// Codes of the RPS type, with "0" for a type outside the three. The writing methods below ask
// FpAOwner for these codes rather than calling this method, so a change made here has to be
// checked against what the provider returns.
std::string TNFSeW_ABRASFv2::TipoRPSToStr(TTipoRPS v) {
  switch (v) {
    case trRPS: return "1";
    case trNFConjugada: return "2";
    case trCupom: return "3";
    default: return "0";
  }
}

// Builds the element from its type, limits and value and hands it to pai, which owns it from then
// on. The callers below test for a negative count themselves, so what arrives here is 1 for
// mandatory or 0 for written when filled.
void TNFSeW_ABRASFv2::Campo(TFiscXmlNode* pai, TFiscTipoCampo tipo, const char* id, const char* tag, int min,
                            int max, int ocorrencias, const TFiscVariant& valor, const char* descricao) {
  pai->AppendChild(AddNode(tipo, id, tag, min, max, ocorrencias, valor, descricao));
}

// Prepares a writer for a new document and returns its root. The pointer is borrowed: the document
// owns the element, so it must not be deleted or kept beyond the document's next Clear.
TFiscXmlNode* IniciarRps(TNFSeWClass& w, const std::string& xmlns, bool comNamespace) {
  // A writer may be used again, so alerts and elements of the previous note are dropped before
  // anything new is recorded.
  w.ListaDeAlertas().Clear();
  w.Document().Clear();
  auto raiz = w.CreateElement("Rps");
  // A namespace asked for and not configured is the XML layer's refusal,
  // before the note's services are consolidated: a refused note is untouched.
  if (comNamespace || !xmlns.empty()) raiz->SetNamespace(xmlns, w.PrefixoPadrao());
  // Taken before the move, because the owning pointer is empty afterwards. The element itself
  // stays where it is, so the plain pointer remains valid once the document owns it.
  auto* r = raiz.get();
  w.Document().SetRoot(std::move(raiz));
  // Consolidation works on the note's services, so it has to happen before the groups are built
  // from them; with fdNenhum the services stay as given.
  if (w.FormatoDiscriminacao != fdNenhum) w.ConsolidarServicos();
  return r;
}

TNFSeW_ABRASFv2::TNFSeW_ABRASFv2(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider) : TNFSeWClass(ANFSe, AProvider) {
  // Both dates go out without the time unless a setting changes the format.
  FormatoEmissao = FormatoCompetencia = tcDat;
}

void TNFSeW_ABRASFv2::Configuracao() {
  TNFSeWClass::Configuracao();
  // Puts both date formats back to the plain date after the base has configured itself. A
  // FormatoEmissao or FormatoCompetencia given through DefinirOpcao must therefore come after this
  // call, or it is lost.
  FormatoEmissao = FormatoCompetencia = tcDat;
}

// Adapts the counts that depend on this note, then builds the tree. The adjustments must come
// first because the group methods read the counts as they go. It returns true whenever it reaches
// the end; trouble shows as an exception or in the list of alerts.
bool TNFSeW_ABRASFv2::GerarXml() {
  // The taker's country follows the municipality: with 9999999 the element becomes mandatory, with
  // another code such as 3550308 it is left out. The count is set anew for each note, so a
  // configured value has no effect while this switch is on.
  if (PaisTomadorSoNoExterior)
    NrOcorrCodigoPaisTomador = NFSe.Tomador.Endereco.CodigoMunicipio == "9999999" ? 1 : -1;
  // The milder variant: a taker with municipality 9999999 keeps the configured count, and for
  // others the country is left out.
  if (PaisTomadorOmitidoNoBrasil && NFSe.Tomador.Endereco.CodigoMunicipio != "9999999") NrOcorrCodigoPaisTomador = -1;
  // The ISS value is written or not according to where the tax is due and who pays it, replacing
  // the configured NrOcorrValorIss. The same count governs ValorIss in the totals of a list of
  // services.
  if (ValorIssPorIncidencia) {
    const auto& s = NFSe.Servico;
    // Without retention and with the tax due in the provider's own municipality, ValorIss is left
    // out. With provider 3550308 and incidence 3550308 the count is -1; with incidence 3304557 it
    // is 1 if the taker is marked as not being the tax substitute, otherwise -1. An incidence of 0
    // becomes the text "0", so it doesn't match an empty provider municipality.
    if (s.Valores.IssRetido != stRetencao &&
        NFSe.Prestador.Endereco.CodigoMunicipio == std::to_string(s.MunicipioIncidencia))
      NrOcorrValorIss = -1;
    else
      NrOcorrValorIss = NFSe.Tomador.TomadorSubstitutoTributario == snNao ? 1 : -1;
  }
  // The intermediary's municipality belongs to versions 2.03 and 2.04 of the layout. It is
  // recomputed on each call, so a value set in a derived constructor would not survive.
  NrOcorrCodigoMunicInterm = VersaoNFSe == ve203 || VersaoNFSe == ve204 ? 1 : -1;
  const std::string& ns = FpAOwner.ConfigMsgDados().XmlRps.xmlns;
  // With GerarNSRps off an empty namespace is passed and the root carries none. This call must
  // precede the building of the groups: it clears the document and consolidates the services they
  // read.
  TFiscXmlNode* raiz = IniciarRps(*this, GerarNSRps ? ns : std::string(), GerarNSRps);
  raiz->AppendChild(GerarInfDeclaracaoPrestacaoServico());
  return true;
}

// A free text as the layout writes it: the web-service line-break mark the
// text carries becomes the provider's, and so does a line break typed in it
// (left to the field writer it would go out as the web-service mark, which
// the provider's reader does not turn back into a line break).
std::string TNFSeW_ABRASFv2::TextoComQuebras(const std::string& texto) {
  const std::string& quebra = FpAOwner.ConfigGeral().QuebradeLinha;
  const std::string& marca = Opcoes().QuebraLinha();
  // The mark is replaced first and the typed line breaks after it, so both end as the same
  // provider text. With ";" as the mark and "|" as the provider's break, "a;b" becomes "a|b". An
  // empty mark skips the replacement, as there would be nothing to search for.
  const std::string t = marca.empty() ? texto : texto::Substituir(texto, marca, quebra);
  return TrocarQuebrasDeLinha(t, quebra);
}

// A list of services keeps in its INI form, per item, the description (its
// line breaks as the provider's break text) and the values its Servico
// carries; an item section of the general form would hold keys the layout
// never reads back.
std::string TNFSeW_ABRASFv2::GerarIni() {
  // The base writes the complete INI; only for a layout with a list of services is that text
  // loaded again and its item sections exchanged.
  std::string texto = TNFSeWClass::GerarIni();
  if (!ListaServicos) return texto;
  dfe::TMemIniFile ini;
  ini.SetText(texto);
  // The general item sections are removed before the new ones are written. Writing over them would
  // leave their other keys standing beside the six written below.
  ini::ApagarSecoesNumeradas(ini, "Itens", 3);
  const auto& itens = NFSe.Servico.ItemServico;
  const std::string& quebra = FpAOwner.ConfigGeral().QuebradeLinha;
  for (int i = 0; i < itens.Count(); ++i) {
    const auto& it = itens[i];
    // Sections count from 1 while the list counts from 0, so the first item gets number 1. The
    // width of 3 must match the one used for the removal above, or old and new sections would not
    // share names.
    const std::string s = ini::SecaoNumerada("Itens", i + 1, 3);
    ini.WriteString(s, "Descricao", ini::TrocarQuebra(it.Descricao, quebra));
    ini.WriteString(s, "ValorTotal", ini::NumeroParaTexto(it.ValorTotal));
    ini.WriteString(s, "ValorDeducoes", ini::NumeroParaTexto(it.ValorDeducoes));
    ini.WriteString(s, "ValorIss", ini::NumeroParaTexto(it.ValorISS));
    ini.WriteString(s, "Aliquota", ini::NumeroParaTexto(it.Aliquota));
    ini.WriteString(s, "BaseCalculo", ini::NumeroParaTexto(it.BaseCalculo));
  }
  return ini.Text();
}

TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarIntermediarioServico() {
  const auto& i = NFSe.Intermediario;
  // A name or a CPF/CNPJ is enough to have the group; a municipal registration or municipality
  // alone is not.
  if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
  auto e = CreateElement(TagIntermediario);
  // The identification hangs on the CPF/CNPJ. An intermediary known just by name gets the group
  // without this element, and its municipal registration is not written.
  if (!i.Identificacao.CpfCnpj.empty()) {
    auto id = CreateElement("IdentificacaoIntermediario");
    id->AppendChild(GerarCPFCNPJ(i.Identificacao.CpfCnpj));
    if (NrOcorrInscEstInter >= 0)
      Campo(id.get(), tcStr, "#50", "InscricaoMunicipal", 1, 15, NrOcorrInscEstInter, i.Identificacao.InscricaoMunicipal,
            "Inscrição Municipal");
    e->AppendChild(std::move(id));
  }
  if (NrOcorrRazaoSocialInterm >= 0)
    Campo(e.get(), tcStr, "#48", "RazaoSocial", 1, 115, NrOcorrRazaoSocialInterm, i.RazaoSocial, "Razão social ou Nome");
  // This count comes from GerarXml, which derives it from the layout version, so the method relies
  // on being reached through there.
  if (NrOcorrCodigoMunicInterm >= 0)
    Campo(e.get(), tcStr, "#49", "CodigoMunicipio", 7, 7, NrOcorrCodigoMunicInterm, i.CodigoMunicipio,
          "Código IBGE do município");
  return e;
}

// The RPS group: its Id attribute, identification, moment of issue,
// status and the RPS it replaces (none without an RPS number).
TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarRps() {
  const auto& ir = NFSe.IdentificacaoRps;
  // GerarTagRps switches the group off for the whole layout. In both cases the return comes before
  // DefinirIDRps, so the note keeps the declaration's identifier.
  if (ir.Numero.empty() || !GerarTagRps) return nullptr;
  // Writing the RPS group makes the document's identifier the RPS's.
  DefinirIDRps();
  // The name of the identifier attribute is the provider's choice; an empty name means that no
  // attribute is written, though the note's identifier is still set.
  const std::string& idAttr = FpAOwner.ConfigGeral().Identificador;
  auto rps = CreateElement("Rps");
  // GerarIDRps writes the base's identifier ("Rps_" + the number's digits
  // + the series), a prefix the layout's own; that identifier is the note's.
  if (NoteIdFromRps) {
    // Here the number is used as it stands and an empty prefix stays empty: prefix "R", number
    // "12-3" and series "A" give "R12-3A". The other branch would reduce the number to its digits.
    NFSe.InfID.ID = PrefixoIdRps + ir.Numero + ir.Serie;
    if (!idAttr.empty()) rps->SetAttribute(idAttr, NFSe.InfID.ID);
  } else {
    // Without a prefix of its own the layout gets "Rps_": number "12-3" and series "A" give
    // "Rps_123A", and with IdRpsComTipo and type code "1" the text ends as "Rps_123A1".
    const std::string idRps = (PrefixoIdRps.empty() ? std::string("Rps_") : PrefixoIdRps) + Digitos(ir.Numero) +
                              ir.Serie + (IdRpsComTipo ? FpAOwner.TipoRPSToStr(ir.Tipo) : "");
    // Just a prefix given by the layout makes this text the note's identifier; otherwise the one
    // DefinirIDRps has set stands, whatever the attribute shows.
    if (!PrefixoIdRps.empty()) NFSe.InfID.ID = idRps;
    if ((GerarIDRps || !PrefixoIdRps.empty()) && !idAttr.empty()) rps->SetAttribute(idAttr, idRps);
  }
  auto id = CreateElement("IdentificacaoRps");
  Campo(id.get(), tcStr, "#1", "Numero", 1, 15, 1, Digitos(ir.Numero), "Numero do RPS");
  if (NrOcorrSerieRPS >= 0) Campo(id.get(), tcStr, "#2", "Serie", 1, 5, NrOcorrSerieRPS, ir.Serie, "Serie do RPS");
  // The empty branch is the count that leaves Tipo out. The other two choose between the
  // provider's code and the layout's own list.
  if (NrOcorrTipoRPS < 0) {
  } else if (CodigosTipoRps.empty()) {
    Campo(id.get(), tcStr, "#3", "Tipo", 1, 1, NrOcorrTipoRPS, FpAOwner.TipoRPSToStr(ir.Tipo), "Tipo do RPS");
  } else {
    // Turns the type into its position in CodigosTipoRps. A type outside the three becomes -1 and
    // is written as an empty text, so the list is never indexed out of its range.
    const int t = ir.Tipo == trRPS ? 0 : ir.Tipo == trNFConjugada ? 1 : ir.Tipo == trCupom ? 2 : -1;
    Campo(id.get(), tcStr, "#3", "Tipo", 1, 2, NrOcorrTipoRPS, t < 0 ? std::string() : CodigosTipoRps[t],
          "Tipo do RPS");
  }
  rps->AppendChild(std::move(id));
  // A date never filled in counts as missing and takes the note's date of issue. The value is
  // stored in the note, so code that reads DataEmissaoRps afterwards sees it too.
  if (NFSe.DataEmissaoRps == TDateTime{}) NFSe.DataEmissaoRps = NFSe.DataEmissao;
  // The moment in the time zone of the issuing municipality's state.
  Campo(rps.get(), FormatoEmissao, "#4", "DataEmissao", 10, 10, 1,
        FiscUtil::DateTime::DataHoraDoFusoUF(CodigoUFToUF(CodMunEmit / 100000), NFSe.DataEmissaoRps),
        "Data e Hora de Emissão");
  // With a list of its own the layout knows two states: a normal RPS takes the first code and
  // other states the second. Those codes may have two characters, hence the larger maximum.
  if (NrOcorrStatus >= 0)
    Campo(rps.get(), tcStr, "#9", "Status", 1, CodigosStatusRps.empty() ? 1 : 2, NrOcorrStatus,
          CodigosStatusRps.empty() ? FpAOwner.StatusRPSToStr(NFSe.StatusRps)
                                   : CodigosStatusRps[NFSe.StatusRps == srNormal ? 0 : 1],
          "Indicador de Status");
  // The number decides whether there is a replaced RPS. Its three elements are mandatory, so
  // NrOcorrSerieRPS and NrOcorrTipoRPS don't apply to them.
  if (const auto& sub = NFSe.RpsSubstituido; !sub.Numero.empty()) {
    auto e = CreateElement("RpsSubstituido");
    Campo(e.get(), tcStr, "#1", "Numero", 1, 15, 1, Digitos(sub.Numero), "Numero do RPS Substituido");
    Campo(e.get(), tcStr, "#2", "Serie", 1, 5, 1, sub.Serie, "Serie do RPS Substituido");
    Campo(e.get(), tcStr, "#3", "Tipo", 1, 1, 1, FpAOwner.TipoRPSToStr(sub.Tipo), "Tipo do RPS Substituido");
    rps->AppendChild(std::move(e));
  }
  return rps;
}

// The work's code when it has one; else its technical-responsibility record
// (none without either).
TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarConstrucaoCivil() {
  const auto& c = NFSe.ConstrucaoCivil;
  if (c.CodigoObra.empty() && c.Art.empty()) return nullptr;
  auto e = CreateElement("ConstrucaoCivil");
  // The two counts are opposites, so one of the elements is mandatory: with a work code that code
  // is, and Art is written if filled; without one the roles swap, and the test above ensures that
  // Art has a value then.
  Campo(e.get(), tcStr, "#51", "CodigoObra", 1, 15, c.CodigoObra.empty() ? 0 : 1, c.CodigoObra, "Código da Obra");
  Campo(e.get(), tcStr, "#52", "Art", 1, 15, c.CodigoObra.empty() ? 1 : 0, c.Art, "Arte");
  return e;
}

// Builds the declaration by appending groups in the sequence the layout prescribes; moving a line
// moves the element in the XML. Counts and switches decide what appears, not where, except for the
// service, the work and the regimes, whose place depends on ListaServicos and LayoutGovDigital201.
TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico() {
  auto inf = CreateElement("InfDeclaracaoPrestacaoServico");
  TFiscXmlNode* n = inf.get();
  // Must run before GerarRps, which may replace the note's identifier with the RPS's. The
  // attribute and the Id element below thus carry the declaration's identifier, while the note may
  // end up with the other.
  NFSe.InfID.ID = IdentificadorDeclaracao();
  const std::string& idAttr = FpAOwner.ConfigGeral().Identificador;
  // Needs a name for the attribute and both switches. IdDeclaracao also controls the text itself:
  // with it off the identifier is empty.
  if (!idAttr.empty() && IdDeclaracao && GerarIDDeclaracao) n->SetAttribute(idAttr, NFSe.InfID.ID);
  // Some layouts want the identifier as an element. It is mandatory with up to 255 characters in
  // the 2.01 layout; elsewhere NrOcorrID decides and the maximum is 15.
  if (LayoutGovDigital201) Campo(n, tcStr, "#1", "Id", 1, 255, 1, NFSe.InfID.ID, "Identificador");
  else if (NrOcorrID >= 0) Campo(n, tcStr, "#4", "Id", 1, 15, NrOcorrID, NFSe.InfID.ID);
  if (auto rps = GerarRps()) n->AppendChild(std::move(rps));
  // A list of services goes before Competencia, whereas the single service follows it; exactly one
  // of the two forms is written.
  if (ListaServicos) n->AppendChild(GerarListaServicos());
  if (NrOcorrCompetencia >= 0) Campo(n, FormatoCompetencia, "#4", "Competencia", 10, 10, NrOcorrCompetencia, NFSe.Competencia,
                                  "Competência");
  if (!ListaServicos) n->AppendChild(GerarServico());
  // The provider is appended without a test because the declaration needs one. Taker and
  // intermediary may come back null and are then left out.
  n->AppendChild(GerarPrestador());
  if (auto t = GerarTomador()) n->AppendChild(std::move(t));
  if (auto i = GerarIntermediarioServico()) n->AppendChild(std::move(i));
  if (!LayoutGovDigital201)
    if (auto c = GerarConstrucaoCivil()) n->AppendChild(std::move(c));
  if (LayoutGovDigital201) {
    // Its own order: the work, the regimes, foreign trade and the event.
    if (auto c = GerarConstrucaoCivilGovDigital()) n->AppendChild(std::move(c));
    Campo(n, tcStr, "#6", "RegimeEspecialTributacao", 1, 2, 0,
          FpAOwner.RegimeEspecialTributacaoToStr(NFSe.RegimeEspecialTributacao), "Regime Especial de Tributação do ISSQN");
    Campo(n, tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1, FpAOwner.SimNaoToStr(NFSe.OptanteSimplesNacional),
          "Indicador do Optante pelo Simples Nacional");
    Campo(n, tcStr, "#8", "IncentivoFiscal", 1, 1, 1, FpAOwner.SimNaoToStr(NFSe.IncentivadorCultural),
          "Indicador de Incentivador Cultural");
    if (auto c = GerarComExtGovDigital()) n->AppendChild(std::move(c));
    if (auto e = GerarAtvEventoGovDigital()) n->AppendChild(std::move(e));
    // This layout ends here, so the settings handled below, such as the tax burden, the rooms and
    // the IBS/CBS groups of the declaration, have no effect on it.
    return inf;
  }
  if (NrOcorrRegimeEspecialTributacao >= 0)
    Campo(n, tcStr, "#6", "RegimeEspecialTributacao", 1, 2, NrOcorrRegimeEspecialTributacao,
          FpAOwner.RegimeEspecialTributacaoToStr(NFSe.RegimeEspecialTributacao), "Regime Especial de Tributação do ISSQN");
  if (NrOcorrNaturezaOperacao >= 0)
    Campo(n, tcStr, "#7", "NaturezaOperacao", 1, 3, NrOcorrNaturezaOperacao, NaturezaOperacaoToStr(NFSe.NaturezaOperacao),
          "Indicador de Natureza de Operação");
  if (NrOcorrOptanteSimplesNacional >= 0)
    Campo(n, tcStr, "#7", "OptanteSimplesNacional", 1, 1, NrOcorrOptanteSimplesNacional,
          FpAOwner.SimNaoToStr(NFSe.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional");
  if (NrOcorrIncentCultural >= 0)
    Campo(n, tcStr, "#8", "IncentivoFiscal", 1, 1, NrOcorrIncentCultural, FpAOwner.SimNaoToStr(NFSe.IncentivadorCultural),
          "Indicador de Incentivador Cultural");
  // The event is written when it has an identification or a name. The identification is skipped
  // when empty, so an event known by its name carries just the description.
  if (const auto& ev = NFSe.Servico.Evento; GruposNacionais && (!ev.idAtvEvt.empty() || !ev.xNome.empty())) {
    auto e = CreateElement("Evento");
    if (!ev.idAtvEvt.empty()) Campo(e.get(), tcStr, "#1", "IdentificacaoEvento", 1, 30, 1, ev.idAtvEvt, "Identificação do evento");
    Campo(e.get(), tcStr, "#2", "DescricaoEvento", 1, 255, 0, ev.xNome, "Descrição do evento");
    n->AppendChild(std::move(e));
  }
  // The tax burden as the number's general text in the regional form ("12,5").
  const std::pair<const char*, std::pair<int, double>> kCarga[] = {
      {"PercentualCargaTributaria", {NrOcorrPercCargaTrib, NFSe.PercentualCargaTributaria}},
      {"ValorCargaTributaria", {NrOcorrValorCargaTrib, NFSe.ValorCargaTributaria}},
      {"PercentualCargaTributariaMunicipal", {NrOcorrPercCargaTribMun, NFSe.PercentualCargaTributariaMunicipal}},
      {"ValorCargaTributariaMunicipal", {NrOcorrValorCargaTribMun, NFSe.ValorCargaTributariaMunicipal}},
      {"PercentualCargaTributariaEstadual", {NrOcorrPercCargaTribEst, NFSe.PercentualCargaTributariaEstadual}},
      {"ValorCargaTributariaEstadual", {NrOcorrValorCargaTribEst, NFSe.ValorCargaTributariaEstadual}}};
  // The beginning of the tag picks the maximum length: 5 characters for a percentage such as
  // "12,55", 15 for an amount. A new row must therefore keep "Percentual" at the start of a
  // percentage's tag.
  for (const auto& [tag, c] : kCarga)
    if (c.first >= 0)
      Campo(n, tcStr, "#9", tag, 1, std::string_view(tag).starts_with("Percentual") ? 5 : 15, c.first,
            convert::FormatFloat(c.second));
  if (NrOcorrOutrasInformacoes >= 0)
    Campo(n, tcStr, "#9", "OutrasInformacoes", 0, 255, NrOcorrOutrasInformacoes,
          TextoComQuebras(NFSe.OutrasInformacoes), "Outras Informações");
  if (NrOcorrInformacoesComplemetares >= 0)
    Campo(n, tcStr, "#9", "InformacoesComplementares", 0, 2000, NrOcorrInformacoesComplemetares,
          TextoComQuebras(NFSe.InformacoesComplementares));
  if (NrOcorrTipoNota >= 0) Campo(n, tcInt, "#9", "TipoNota", 1, 3, NrOcorrTipoNota, static_cast<long long>(NFSe.TipoNota));
  if (NrOcorrSiglaUF >= 0) Campo(n, tcStr, "#9", "SiglaUF", 2, 2, NrOcorrSiglaUF, NFSe.SiglaUF);
  if (NrOcorrIdCidade >= 0) {
    // The issuer's city comes from the provider's address, and the municipality of the service
    // stands in when that is empty.
    const std::string& mp = NFSe.Prestador.Endereco.CodigoMunicipio;
    Campo(n, tcStr, "#9", "IdCidade", 7, 7, NrOcorrIdCidade, mp.empty() ? NFSe.Servico.CodigoMunicipio : mp,
          "Código IBGE do município");
  }
  // The four codes of the note share type and length, so a table of tag, count and value replaces
  // four separate tests; the row order is the order in the XML.
  const std::pair<const char*, std::pair<int, int>> kNota[] = {
      {"EspecieDocumento", {NrOcorrEspDoc, NFSe.EspecieDocumento}},
      {"SerieTalonario", {NrOcorrSerieTal, NFSe.SerieTalonario}},
      {"FormaPagamento", {NrOcorrFormaPag, NFSe.FormaPagamento}},
      {"NumeroParcelas", {NrOcorrNumParcelas, NFSe.NumeroParcelas}}};
  for (const auto& [tag, c] : kNota)
    if (c.first >= 0) Campo(n, tcInt, "#9", tag, 1, 3, c.first, static_cast<long long>(c.second));
  if (NrOcorrProducao >= 0)
    Campo(n, tcStr, "#9", "Producao", 1, 1, NrOcorrProducao, FpAOwner.SimNaoToStr(NFSe.Producao), "Identificação do Ambiente");
  if (NrOcorrDataPagamento >= 0)
    Campo(n, tcDat, "#9", "DataPagamento", 10, 10, NrOcorrDataPagamento, NFSe.DataPagamento);
  // The totals of a list of services close these elements.
  if (ListaServicos) n->AppendChild(GerarValoresServico());
  // One element per deduction document, placed directly under the declaration with no group around
  // them; without documents nothing is written.
  if (GruposNacionais)
    for (int i = 0; i < NFSe.Servico.Valores.DocDeducao.Count(); ++i) n->AppendChild(GerarDeducao(NFSe.Servico.Valores.DocDeducao.Items(i)));
  if (GerarQuartos && NFSe.Quartos.Count() > 0) {
    auto qs = CreateElement("Quartos");
    // The limit raises an alert but doesn't shorten the list: with 1000 rooms the alert is
    // recorded and 1000 elements are still written.
    if (NFSe.Quartos.Count() > 999)
      wAlerta("#54", "Quarto", "Quartos", "Número de ocorrências maior que o máximo permitido - Máximo 999");
    for (int i = 0; i < NFSe.Quartos.Count(); ++i) {
      const auto& q = NFSe.Quartos.Items(i);
      auto e = CreateElement("Quarto");
      Campo(e.get(), tcInt, "#1", "CodigoInternoQuarto", 1, 9, 1, static_cast<long long>(q.CodigoInternoQuarto),
            "Código interno do quarto");
      Campo(e.get(), tcInt, "#2", "QtdHospedes", 1, 9, 1, static_cast<long long>(q.QtdHospedes), "Quantidade de hóspedes");
      Campo(e.get(), tcDat, "#3", "CheckIn", 10, 10, 1, q.CheckIn, "Data do check-in");
      Campo(e.get(), tcInt, "#3", "QtdDiaria", 1, 9, 1, static_cast<long long>(q.QtdDiarias), "Quantidade de diárias");
      Campo(e.get(), tcDe2, "#3", "ValorDiaria", 1, 15, 1, q.ValorDiaria, "Valor da diária");
      qs->AppendChild(std::move(e));
    }
    n->AppendChild(std::move(qs));
  }
  // The group appears when the note holds data for it: a recipient's name, a property's code or
  // postal code at home or abroad, or a tax situation. Without any of these it is left out
  // silently, so a note without tax-reform data can use the same layout.
  if (IBSCBSDeclaracao) {
    const TIBSCBSDPS& ib = NFSe.IBSCBS;
    const auto& im = ib.imovel;
    if (!ib.dest.xNome.empty() || !im.cCIB.empty() || !im.ender.CEP.empty() || !im.ender.endExt.cEndPost.empty() ||
        ib.valores.trib.gIBSCBS.CST != dfe::cstNenhum)
      n->AppendChild(GerarXMLIBSCBS(ib));
  }
  // Unlike the group above, this one depends on the switch alone and not on the data in the note.
  if (IBSCBSNfse) n->AppendChild(GerarXMLIBSCBSNfse());
  return inf;
}

// Computes the identifier without storing it. With IdDeclaracao off it is empty; with
// IdDeclaracaoPrestador it is the prefix and the provider's CPF/CNPJ, kept with letters since a
// CNPJ may contain them; otherwise it is built from the RPS. With prefix "D", number "12-3",
// series "A" and type code "1", both extras on, the result is "D123A1", or "D12-3A1" with
// IdDeclaracaoNumeroIntegral.
std::string TNFSeW_ABRASFv2::IdentificadorDeclaracao() const {
  const auto& ir = NFSe.IdentificacaoRps;
  return
      !IdDeclaracao ? std::string()
      : IdDeclaracaoPrestador
          ? PrefixoIdDeclaracao + texto::LetrasENumerosMaiusculas(NFSe.Prestador.IdentificacaoPrestador.CpfCnpj)
          : PrefixoIdDeclaracao + (IdDeclaracaoNumeroIntegral ? ir.Numero : Digitos(ir.Numero)) +
                (IdDeclaracaoComSerie ? ir.Serie : std::string()) +
                (IdDeclaracaoComTipo ? FpAOwner.TipoRPSToStr(ir.Tipo) : std::string());
}

void TNFSeW_ABRASFv2::GerarCodigoPaisServico(TFiscXmlNode* n) {
  const auto& s = NFSe.Servico;
  // An ISO number can be shorter than four digits once written as an integer, Brazil's 076 being
  // 76, hence the minimum length of 1. A country of 0 isn't converted and falls to the second
  // branch, which writes it just when the count is 1; with a count of 0 the element is omitted.
  if (CodigoPaisISO && NrOcorrCodigoPaisServico >= 0 && s.CodigoPais != 0)
    Campo(n, tcInt, "#35", "CodigoPais", 1, 4, NrOcorrCodigoPaisServico,
          static_cast<long long>(CodigoPaisToISONumerico(s.CodigoPais)), "Código do País");
  else if (NrOcorrCodigoPaisServico >= 0 && (s.CodigoPais != 0 || NrOcorrCodigoPaisServico == 1))
    Campo(n, tcInt, "#35", "CodigoPais", 4, 4, NrOcorrCodigoPaisServico, static_cast<long long>(s.CodigoPais),
          "Código do País");
}

// Puts the service together in three steps whose order is that of the XML: amounts, codes, then
// the national and tax-reform elements.
TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarServico() {
  auto serv = CreateElement("Servico");
  serv->AppendChild(GerarGrupoValores());
  // With GerarTagServicos off the element holds nothing but Valores, so the counts and switches of
  // the two methods below have no effect.
  if (!GerarTagServicos) return serv;
  TFiscXmlNode* n = serv.get();
  GerarCodigosServico(n);
  GerarServicoNacional(n);
  return serv;
}

// The Valores group: the amounts, the federal taxes, the rate and the
// discounts, with the national groups when the layout has them.
TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarGrupoValores() {
  const auto& s = NFSe.Servico;
  auto val = CreateElement("Valores");
  // The table's fields with the occurrences the layout gives them.
  auto comOcorrencias = [](std::span<const g::TCampo> t, std::initializer_list<int> ocorr) {
    // Rows and counts are paired by position: for the first two rows {1, -1} keeps ValorServicos
    // and drops ValorDeducoes. Rows beyond the given counts keep the table's own. The rows are
    // copied because the table is constant and shared by all writers.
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
  // The table is addressed by position from here on: 0 and 1 are services and deductions, 2 to 6
  // the federal taxes, 7 OutrasRetencoes, 8 ValTotTributos and 9 ValorIss. Inserting or moving a
  // row in kValores means adjusting these numbers.
  const std::span<const g::TCampo> valores(kValores);
  const auto& v = s.Valores;
  if (NrOcorrBaseCalcCRS >= 0) Campo(val.get(), tcDe2, "#13", "BaseCalculoCRS", 1, 15, NrOcorrBaseCalcCRS, v.BaseCalculo);
  if (NrOcorrIrrfInd >= 0) Campo(val.get(), tcDe2, "#13", "IrrfIndenizacao", 1, 15, NrOcorrIrrfInd, v.IrrfIndenizacao);
  // Up to ValorCsll, OutrasRetencoes, ValorIss: the IBS/CBS values between
  // them; each federal tax's value after its rate (unchanged) and withheld flag.
  g::Escrever(*this, val.get(), comOcorrencias(valores.first(2), {1, NrOcorrValorDeducoes}), v);
  // What surrounds the value of one federal tax: the names, counts and contents of its rate and
  // withheld flag, plus the count of the value itself, which is read from kValores.
  struct TFederal {
    const char *aliq, *retido, *descricao;
    int ocAliq, ocRetido, ocValor;
    double aliquota;
    TnfseSimNao retida;
  };
  // The order must be that of rows 2 to 6 in kValores, because the loop below finds a tax's value
  // by its index.
  const TFederal federais[] = {
      {"AliquotaPis", "RetidoPis", "PIS retido", NrOcorrAliquotaPis, NrOcorrRetidoPis, NrOcorrValorPis, v.AliquotaPis, v.RetidoPis},
      {"AliquotaCofins", "RetidoCofins", "COFINS retido", NrOcorrAliquotaCofins, NrOcorrRetidoCofins, NrOcorrValorCofins,
       v.AliquotaCofins, v.RetidoCofins},
      {"AliquotaInss", "RetidoInss", "INSS retido", NrOcorrAliquotaInss, NrOcorrRetidoInss, NrOcorrValorInss, v.AliquotaInss,
       v.RetidoInss},
      {"AliquotaIr", "RetidoIr", "IR retido", NrOcorrAliquotaIr, NrOcorrRetidoIr, NrOcorrValorIr, v.AliquotaIr, v.RetidoIr},
      {"AliquotaCsll", "RetidoCsll", "CSLL retida", NrOcorrAliquotaCsll, NrOcorrRetidoCsll, NrOcorrValorCsll, v.AliquotaCsll,
       v.RetidoCsll}};
  // Writes rate, flag and value for each tax in turn. Index 0 reads row 2, ValorPis, and index 4
  // reads row 6, ValorCsll; a layout that wants just the values leaves the other counts negative.
  for (size_t i = 0; i < std::size(federais); ++i) {
    const TFederal& f = federais[i];
    if (f.ocAliq >= 0) Campo(val.get(), FormatoAliq, "#15", f.aliq, 1, 15, f.ocAliq, f.aliquota, "Alíquota");
    if (f.ocRetido >= 0)
      Campo(val.get(), tcStr, "#15", f.retido, 1, 1, f.ocRetido, FpAOwner.SimNaoToStr(f.retida), f.descricao);
    g::Escrever(*this, val.get(), comOcorrencias(valores.subspan(2 + i, 1), {f.ocValor}), v);
  }
  // The CPP has no row in kValores, so its three elements are written one by one after the five
  // taxes.
  if (NrOcorrAliquotaCpp >= 0) Campo(val.get(), FormatoAliq, "#15", "AliquotaCpp", 1, 15, NrOcorrAliquotaCpp, v.AliquotaCpp, "Alíquota");
  if (NrOcorrRetidoCpp >= 0)
    Campo(val.get(), tcStr, "#15", "RetidoCpp", 1, 1, NrOcorrRetidoCpp, FpAOwner.SimNaoToStr(v.RetidoCpp), "CPP retida");
  if (NrOcorrValorCpp >= 0) Campo(val.get(), tcDe2, "#19", "ValorCpp", 1, 15, NrOcorrValorCpp, v.ValorCpp, "Valor da CPP");
  if (ValoresIBSCBS) {
    Campo(val.get(), tcDe2, "#19", "ValorCbs", 1, 15, 0, NFSe.IBSCBS.valores.Cbs, "Valor da CBS");
    Campo(val.get(), tcDe2, "#19", "ValorIbs", 1, 15, 0, NFSe.IBSCBS.valores.IbsMunicipal, "Valor do IBS");
  }
  g::Escrever(*this, val.get(), comOcorrencias(valores.subspan(7, 1), {NrOcorrOutrasRet}), s.Valores);
  // With the IBS/CBS values the total of taxes is optional whatever NrOcorrValTotTrib says;
  // otherwise that setting replaces the table's own count, which leaves it out.
  if (ValoresIBSCBS)
    Campo(val.get(), tcDe2, "#23", "ValTotTributos", 1, 15, 0, s.Valores.ValorTotalTributos, "Valor total dos tributos");
  else
    g::Escrever(*this, val.get(), comOcorrencias(valores.subspan(8, 1), {NrOcorrValTotTrib}), s.Valores);
  g::Escrever(*this, val.get(), comOcorrencias(valores.subspan(9, 1), {NrOcorrValorIss}), s.Valores);
  if (NrOcorrValorTTS >= 0)
    Campo(val.get(), tcDe2, "#21", "ValorTTS", 1, 15, NrOcorrValorTTS, v.ValorTaxaTurismo, "Valor Taxa Turismo");
  if (NrOcorrQuantDiarias >= 0)
    Campo(val.get(), tcDe2, "#21", "QuantDiarias", 1, 15, NrOcorrQuantDiarias, v.QtdeDiaria, "Quantidade Diaria");
  // The rate becomes mandatory for an issuer of the Simples Nacional or for withheld ISS, when the
  // matching switch is on. The outer test comes first, so a negative NrOcorrAliquota still keeps
  // the element out in both cases.
  if (NrOcorrAliquota >= 0)
    Campo(val.get(), FormatoAliq, "#25", "Aliquota", 1, 5,
        (AliquotaDoSimples && NFSe.OptanteSimplesNacional == snSim) ||
                (AliquotaNaRetencao && s.Valores.IssRetido == stRetencao)
            ? 1
            : NrOcorrAliquota, TNFSeW_ABRASFv1::NormatizarAliquota(s.Valores.Aliquota, DivAliq100),
        "Alíquota");
  if (LayoutGovDigital201) {
    Campo(val.get(), tcDe2, "#1", "AliquotaPisProprio", 1, 4, 0, s.Valores.AliquotaPis, "Alíquota do PIS");
    Campo(val.get(), tcDe2, "#1", "AliquotaCofinsProprio", 1, 4, 0, s.Valores.AliquotaCofins, "Alíquota da COFINS");
  }
  if (ValoresIBSCBS) {
    // The rates come from the data of the issued note, infNFSe, while the CBS and IBS amounts
    // above come from NFSe.IBSCBS. This v hides the outer one within the block.
    const auto& v = NFSe.infNFSe.IBSCBS.valores;
    Campo(val.get(), tcDe2, "#25", "AliquotaCbs", 1, 5, 0, v.fed.pCBS, "Alíquota da CBS");
    Campo(val.get(), tcDe2, "#25", "AliquotaIbs", 1, 5, 0, v.mun.pIBSMun, "Alíquota do IBS");
  }
  g::Escrever(*this, val.get(), comOcorrencias(kValoresDescontos, {NrOcorrDescIncond, NrOcorrDescCond}), s.Valores);
  // Both groups depend on data as well as on the switch: the first may come back null and the
  // second is tested beforehand, so the layout doesn't get empty elements.
  if (GruposNacionais) {
    if (auto t = GerarTribNacional(*this, NFSe, TLayoutNacional::Giss)) val->AppendChild(std::move(t));
    if (TemDadosIBSCBS(NFSe)) val->AppendChild(GerarXMLIBSCBS(NFSe.IBSCBS));
  }
  // The tax situation is written when at least one of the two amounts is positive; a note without
  // PIS and COFINS gets neither this code nor the retention type.
  if (CstPisCofins && (s.Valores.ValorPis > 0 || s.Valores.ValorCofins > 0)) {
    // Three sources in order of preference: the code in the service's values, the one in the
    // federal tax group, and "01" when both are empty. The text is thus filled when the number is
    // taken from it below.
    std::string cst = CSTPisToStr(s.Valores.CSTPis);
    if (cst.empty()) cst = CSTToStr(s.Valores.tribFed.CST);
    if (cst.empty()) cst = "01";
    Campo(val.get(), tcStr, "#1", "CST", 2, 2, 1, cst, "CST do PIS/COFINS");
    // A code with a character that isn't a digit counts as 0, which spares std::stoi a text it
    // would throw on. "01" gives 1 and goes on to the retention type; "08" gives 8 and stops
    // there, like 0 and 9.
    const int n = cst.find_first_not_of("0123456789") == std::string::npos ? std::stoi(cst) : 0;
    if (n != 0 && n != 8 && n != 9) {
      // The same order of sources as for the tax situation, ending in "1" so that the mandatory
      // element has a value.
      std::string ret = tpRetPisCofinsToStr(s.Valores.tpRetPisCofins);
      if (ret.empty()) ret = tpRetPisCofinsToStr(s.Valores.tribFed.tpRetPisCofins);
      if (ret.empty()) ret = "1";
      Campo(val.get(), tcStr, "#1", "TpRetPisCofins", 1, 1, 1, ret, "Tipo de retenção do PIS/COFINS");
    }
  }
  return val;
}

// The service's codes: retention, list item, CNAE, municipal and national
// codes, description, municipality, country and exigibility.
void TNFSeW_ABRASFv2::GerarCodigosServico(TFiscXmlNode* n) {
  // Some elements have two counts, ending in _1 and _2, since layouts place them differently. A
  // layout enables the count at the place it needs; with both enabled the element would be written
  // twice.
  const auto& s = NFSe.Servico;
  if (PisCofinsNoServico) {
    Campo(n, tcStr, "#39", "CodSitTribPisCofins", 1, 2, 1, CSTPisToStr(s.Valores.CSTPis),
          "Código da Situação Tributária do PIS/COFINS");
    Campo(n, tcStr, "#40", "TipoRetPisCofins", 1, 1, 1, tpRetPisCofinsToStr(s.Valores.tpRetPisCofins),
          "Tipo de Retenção do PIS/COFINS");
  }
  if (NrOcorrIssRetido >= 0)
    Campo(n, tcStr, "#20", "IssRetido", 1, 1, NrOcorrIssRetido, FpAOwner.SituacaoTributariaToStr(s.Valores.IssRetido),
          "Indicador de ISS Retido");
  // For a service under substitution, neither withheld nor normal, Retido gives no, SeNaoNormal
  // gives yes and Sempre gives yes. The mode just opens the way: NrOcorrRespRetencao must also not
  // be negative.
  const bool comResponsavel = RespRetencaoQuando == TRespRetencao::Sempre ||
                              (RespRetencaoQuando == TRespRetencao::SeNaoNormal ? s.Valores.IssRetido != stNormal
                                                                                : s.Valores.IssRetido == stRetencao);
  if (comResponsavel && NrOcorrRespRetencao >= 0)
    Campo(n, tcStr, "#21", "ResponsavelRetencao", 1, 1, NrOcorrRespRetencao, FpAOwner.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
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
  if (NrOcorrCodTribNacional >= 0)
    Campo(n, tcStr, "#31", "CodigoTributacaoNacional", 1, 20, NrOcorrCodTribNacional, s.CodigoTributacaoNacional,
          "Código de tributação nacional");
  if (NrOcorrCodigoNbs >= 0) Campo(n, tcStr, "#32", "CodigoNbs", 1, 9, NrOcorrCodigoNbs, s.CodigoNBS, "Código NBS");
  // Converted once, because either place of the description may need it.
  const std::string discriminacao = TextoComQuebras(s.Discriminacao);
  // The layout with the PIS/COFINS codes in its service group numbers the
  // description and the municipality one further.
  if (NrOcorrDiscriminacao_1 >= 0)
    Campo(n, tcStr, PisCofinsNoServico ? "#33" : "#32", "Discriminacao", 1, 2000, NrOcorrDiscriminacao_1, discriminacao,
          "Discriminação do Serviço");
  if (NrOcorrCodigoMunic_1 >= 0)
    Campo(n, tcStr, PisCofinsNoServico ? "#34" : "#33", "CodigoMunicipio", 1, 7, NrOcorrCodigoMunic_1,
          Digitos(s.CodigoMunicipio), "Código IBGE do município");
  // The second place of the municipal tax code, after the description and the municipality rather
  // than before them.
  if (NrOcorrCodTribMun_2 >= 0)
    Campo(n, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun_2, s.CodigoTributacaoMunicipio,
          "Codigo de tributação pelo ISSQN do municipio");
  if (NrOcorrCodigoServicoNacional >= 0)
    Campo(n, tcStr, "#31", "CodigoServicoNacional", 1, 20, NrOcorrCodigoServicoNacional, s.CodigoServicoNacional);
  if (NrOcorrDiscriminacao_2 >= 0)
    Campo(n, tcStr, "#33", "Discriminacao", 1, 2000, NrOcorrDiscriminacao_2, discriminacao, "Discriminação do Serviço");
  if (NrOcorrCodigoMunic_2 >= 0)
    Campo(n, tcStr, IdCodigoMunic_2.c_str(), "CodigoMunicipio", 1, 7, NrOcorrCodigoMunic_2, Digitos(s.CodigoMunicipio),
          "Código IBGE do município");
  GerarCodigoPaisServico(n);
  // The liability is converted inside the test, so a provider code that isn't a number stops just
  // the layouts that write this element.
  if (NrOcorrExigibilidadeISS >= 0)
    Campo(n, tcInt, "#36", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS, NrOcorrExigibilidadeISS,
          ExigibilidadeISSComoInteiro(s.ExigibilidadeISS), "Indicador da Exigibilidade do ISS");
  // The 2.01 layout writes the immunity type only for an immune service.
  if (LayoutGovDigital201) NrOcorrTpImunidade = s.ExigibilidadeISS == exiImunidade ? 0 : -1;
  if (NrOcorrOutrasInformacoes_2 >= 0)
    Campo(n, tcStr, "#9", "OutrasInformacoes", 0, 255, NrOcorrOutrasInformacoes_2,
          TextoComQuebras(NFSe.OutrasInformacoes), "Outras Informações");
  // Must stay after the line that settles the count for the 2.01 layout, otherwise the count of
  // the previous note would decide.
  if (NrOcorrTpImunidade >= 0)
    Campo(n, tcStr, "#40", "TpImunidade", 1, 1, NrOcorrTpImunidade, tpImunidadeToStr(s.Valores.tribMun.tpImunidade));
  if (NrOcorrIdentifNaoExigibilidade >= 0)
    Campo(n, tcInt, "#37", "IdentifNaoExigibilidade", 1, 4, NrOcorrIdentifNaoExigibilidade,
          static_cast<long long>(NumeroDoTexto(s.IdentifNaoExigibilidade)), "Indicador da não Exigibilidade do ISS");
  if (NrOcorrMunIncid >= 0)
    Campo(n, tcInt, "#37", "MunicipioIncidencia", 7, 7, NrOcorrMunIncid, static_cast<long long>(s.MunicipioIncidencia),
          "Municipio de Incidencia");
  if (NrOcorrNumProcesso >= 0)
    Campo(n, tcStr, "#38", "NumeroProcesso", 1, 30, NrOcorrNumProcesso, s.NumeroProcesso, "Número do Processo");
  if (NrOcorrInfAdicional >= 0)
    Campo(n, tcStr, "#39", "InfAdicional", 1, 255, NrOcorrInfAdicional, s.InfAdicional, "Informação Adicional");
  // This cTribNac takes the list item as it stands, without the configured format. The one written
  // under TribNacional takes CodigoTributacaoNacional, so a layout should enable one of the two.
  if (NrOcorrcTribNac >= 0)
    Campo(n, tcStr, "#39", "cTribNac", 6, 6, NrOcorrcTribNac, s.ItemListaServico, "Código de Tributação Nacional");
  if (NrOcorrcNBS >= 0) Campo(n, tcStr, "#40", "cNBS", 1, 9, NrOcorrcNBS, s.CodigoNBS, "Código NBS");
}

// The tax-reform codes, the place and classification of the service and the
// national groups the layout writes inside Servico.
void TNFSeW_ABRASFv2::GerarServicoNacional(TFiscXmlNode* n) {
  const auto& s = NFSe.Servico;
  if (ServicoReforma) {
    // The note's IBS/CBS data first, the service's own codes when it has none.
    auto ou = [](const std::string& a, const std::string& b) {
      // Blanks count as empty: a field holding just spaces gives way to the service's own code,
      // and what is written has no surrounding spaces.
      const std::string t = texto::TrimFisc(a);
      return t.empty() ? texto::TrimFisc(b) : t;
    };
    Campo(n, tcStr, "#41", "cClassTrib", 6, 6, 0, ou(NFSe.IBSCBS.valores.trib.gIBSCBS.cClassTrib, s.cClassTrib),
          "Código de Classificação Tributária do IBS/CBS");
    Campo(n, tcStr, "#42", "cIndOp", 6, 6, 0, ou(NFSe.IBSCBS.cIndOp, s.INDOP), "Código Indicador da Operação");
    // The enumeration has a value for "not informed", which is filtered out here instead of being
    // passed on as text.
    if (s.Valores.tribFed.CST != cstVazio)
      Campo(n, tcStr, "#43", "CST", 2, 2, 0, CSTToStr(s.Valores.tribFed.CST), "Código de Situação Tributária");
    Campo(n, tcStr, "#44", "tpRetPisCofins", 1, 1, 0, tpRetPisCofinsToStr(s.Valores.tribFed.tpRetPisCofins),
          "Tipo de Retenção do PIS/COFINS");
  }
  if (PrestacaoEClassificacao) {
    // 1058 is Brazil's country code in the note. It makes the municipality of the service
    // mandatory and opens the classification below; for another country the municipality is
    // written if filled.
    const bool brasil = s.CodigoPais == 1058;
    Campo(n, tcInt, "#32", "MunicipioPrestacao", 7, 7, brasil ? 1 : 0,
          static_cast<long long>(s.CodigoMunicipioLocalPrestacao), "Município da prestação");
    Campo(n, tcInt, "#41", "PaisPrestacao", 4, 4, 0, static_cast<long long>(s.CodigoPais), "País da prestação");
    Campo(n, tcStr, "#32", "CodigoNBS", 1, 9, 0, s.CodigoNBS, "Código NBS");
    Campo(n, tcStr, "#32", "CIndOp", 6, 6, 0, s.INDOP, "Código indicador da operação");
    if (brasil) {
      // The classification of regular taxation has priority. With a regular one, it goes to
      // CClassTribReg and the service's own goes to CClassTrib. Without it, the service's own code
      // takes the place of CClassTribReg and CClassTrib is not written.
      const std::string& reg = NFSe.IBSCBS.valores.trib.gIBSCBS.gTribRegular.cClassTribReg;
      Campo(n, tcStr, "#32", "CClassTribReg", 6, 6, 0, reg.empty() ? s.cClassTrib : reg, "Classificação tributária");
      if (!reg.empty()) Campo(n, tcStr, "#32", "CClassTrib", 6, 6, 0, s.cClassTrib, "Classificação tributária");
    }
  }
  if (GruposNacionais)
    if (auto c = GerarComExt(*this, s.comExt)) n->AppendChild(std::move(c));
  if (LayoutGovDigital201) {
    if (auto i = GerarImovelGovDigital()) n->AppendChild(std::move(i));
    if (NFSe.IBSCBS.tpOper != togNenhum)
      Campo(n, tcStr, "#1", "TpOper", 1, 1, 0, tpOperGovNFSeToStr(NFSe.IBSCBS.tpOper), "Tipo de operação");
  }
  if (TribNacional) {
    const auto& tm = s.Valores.tribMun;
    Campo(n, tcStr, "#1", "cTribNac", 6, 6, 1, s.CodigoTributacaoNacional, "Código de Tributação Nacional");
    Campo(n, tcStr, "#1", "cNBS", 9, 9, 0, s.CodigoNBS, "Código NBS");
    Campo(n, tcStr, "#1", "tribISSQN", 1, 1, 1, tribISSQNToStr(tm.tribISSQN), "Tributação do ISSQN");
    // The kind of immunity has meaning just for an immune operation, so a value left in the note
    // is ignored for the others.
    if (tm.tribISSQN == tiImunidade)
      Campo(n, tcStr, "#1", "tpImunidade", 1, 1, 0, tpImunidadeToStr(tm.tpImunidade), "Tipo de Imunidade");
  }
}

// Writes one Servico per item. Amounts and description come from the item, while retention, codes,
// municipality and liability come from the common NFSe.Servico and are repeated in each one, so
// items with different service codes can't be expressed here.
TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarListaServicos() {
  const auto& s = NFSe.Servico;
  auto lista = CreateElement("ListaServicos");
  // An empty list is written all the same.
  for (const auto& it : s.ItemServico) {
    auto serv = CreateElement("Servico");
    TFiscXmlNode* n = serv.get();
    auto val = CreateElement("Valores");
    // The five amounts are mandatory for each item, so zeros count as information and the settings
    // for optional values don't apply to them.
    Campo(val.get(), tcDe2, "#13", "ValorServicos", 1, 15, 1, it->ValorTotal, "Valor do Serviço");
    Campo(val.get(), tcDe2, "#14", "ValorDeducoes", 1, 15, 1, it->ValorDeducoes, "Valor das deduções para ISSQN");
    Campo(val.get(), tcDe2, "#21", "ValorIss", 1, 15, 1, it->ValorISS, "Valor do Imposto sobre Serviço");
    Campo(val.get(), FormatoAliq, "#25", "Aliquota", 1, 5, 1, it->Aliquota, "Alíquota");
    Campo(val.get(), tcDe2, "#24", "BaseCalculo", 1, 15, 1, it->BaseCalculo, "Base de Cálculo");
    serv->AppendChild(std::move(val));
    if (NrOcorrIssRetido >= 0)
      Campo(n, tcStr, "#20", "IssRetido", 1, 1, NrOcorrIssRetido, FpAOwner.SituacaoTributariaToStr(s.Valores.IssRetido),
            "Indicador de ISS Retido");
    // The list item goes out as the note has it, with at most 5 characters;
    // FormatoItemListaServico affects just the single service.
    if (NrOcorrItemListaServico >= 0)
      Campo(n, tcStr, "#29", "ItemListaServico", 1, 5, NrOcorrItemListaServico, s.ItemListaServico,
            "Código do Item da Lista Prestação de Serviços");
    if (NrOcorrCodigoCNAE >= 0)
      Campo(n, tcStr, "#30", "CodigoCnae", 1, 7, NrOcorrCodigoCNAE, Digitos(s.CodigoCnae),
            "Classificação Nacional de Atividades Econômicas");
    if (NrOcorrCodTribMun_1 >= 0)
      Campo(n, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun_1, s.CodigoTributacaoMunicipio,
            "Codigo de tributação pelo ISSQN do municipio");
    if (NrOcorrDiscriminacao_1 >= 0)
      Campo(n, tcStr, "#32", "Discriminacao", 1, 2000, NrOcorrDiscriminacao_1,
            TrocarQuebrasDeLinha(it->Descricao, FpAOwner.ConfigGeral().QuebradeLinha), "Discriminação do Serviço");
    // The municipality has no count in the list: it is mandatory for each item, independently of
    // NrOcorrCodigoMunic_1 and NrOcorrCodigoMunic_2.
    Campo(n, tcStr, "#33", "CodigoMunicipio", 1, 7, 1, Digitos(s.CodigoMunicipio), "Código IBGE do município");
    if (NrOcorrCodigoPaisServico >= 0)
      Campo(n, tcInt, "#35", "CodigoPais", 4, 4, NrOcorrCodigoPaisServico, static_cast<long long>(s.CodigoPais),
            "Código do País");
    if (NrOcorrExigibilidadeISS >= 0)
      Campo(n, tcInt, "#36", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS, NrOcorrExigibilidadeISS,
            ExigibilidadeISSComoInteiro(s.ExigibilidadeISS), "Indicador da Exigibilidade do ISS");
    if (NrOcorrMunIncid >= 0)
      Campo(n, tcInt, "#37", "MunicipioIncidencia", 7, 7, NrOcorrMunIncid, static_cast<long long>(s.MunicipioIncidencia),
            "Municipio de Incidencia");
    if (NrOcorrNumProcesso >= 0)
      Campo(n, tcStr, "#38", "NumeroProcesso", 1, 30, NrOcorrNumProcesso, s.NumeroProcesso, "Número do Processo");
    lista->AppendChild(std::move(serv));
  }
  return lista;
}

// The totals that go with GerarListaServicos. They come from the service's values and are not
// summed from the items here, so the note must already hold totals that agree with its list.
TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarValoresServico() {
  const auto& v = NFSe.Servico.Valores;
  auto e = CreateElement("ValoresServico");
  TFiscXmlNode* n = e.get();
  // The taxes share their counts with the Valores group, including the NrOcorrValorIss that
  // GerarXml may change. The net amount and the amount of the services have a fixed 1 and are
  // written for each list.
  const std::pair<const char*, std::pair<int, double>> kTotais[] = {
      {"ValorPis", {NrOcorrValorPis, v.ValorPis}},       {"ValorCofins", {NrOcorrValorCofins, v.ValorCofins}},
      {"ValorInss", {NrOcorrValorInss, v.ValorInss}},    {"ValorIr", {NrOcorrValorIr, v.ValorIr}},
      {"ValorCsll", {NrOcorrValorCsll, v.ValorCsll}},    {"ValorIss", {NrOcorrValorIss, v.ValorIss}},
      {"ValorLiquidoNfse", {1, v.ValorLiquidoNfse}},     {"ValorServicos", {1, v.ValorServicos}}};
  for (const auto& [tag, c] : kTotais)
    if (c.first >= 0) Campo(n, tcDe2, "#13", tag, 1, 15, c.first, c.second);
  return e;
}

}  // namespace quinvo::nfse
