/*
 * Converts the invoice enumerations where a plain code lookup is not enough: readers that first
 * clean the text or raise their own message, and captions for screens and print. Most captions are
 * arrays read by the enumerator's ordinal, so their order must follow the enumerations declared in
 * the header; static_asserts tie three of those lengths to their enumeration. The nature of the
 * operation is searched by value instead, because its captions cover just part of the values.
 * Where a list is shorter than its enumeration, a bound check turns the remaining values into an
 * empty text. Apart from constant tables nothing is shared between calls.
 */
#include "nfse/model/nfse_types.h"

#include <array>
#include <cctype>

namespace quinvo::nfse {

namespace {

// Narrows a view and copies nothing, so the result lives only as long as the caller's text. An
// all-blank text ends as an empty view. The cast to unsigned char is needed because isspace is
// undefined for negative char values, which accented UTF-8 bytes can be.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Turns each entry of the provider list into its quoted name. The header expands the same list
// into TnfseProvedor, so position i here is the name of provider i, and the macro must be
// undefined again after use.
#define QUINVO_NFSE_PROVEDOR(name) #name,
constexpr std::string_view kNomesProvedores[] = {
#include "nfse/model/provedores.inc"
};
#undef QUINVO_NFSE_PROVEDOR
// Stops the build when the list grows past the enumerator the header counts from. It compares
// lengths only; the order agrees because both sides expand the same list.
static_assert(std::size(kNomesProvedores) == kQuantidadeProvedores);

// One caption per TMetodo value, in declaration order: tmGerar has ordinal 9 and so reads the
// tenth text, "Gerar NFSe". A new operation needs its caption at the same position.
constexpr std::string_view kCaptionsMetodo[] = {
    "Recepcionar Lote Assíncrono", "Consultar a Situacao", "Consultar o Lote de Rps", "Consultar NFSe Por Rps",
    "Consultar NFSe", "Consultar NFSe Por Faixa", "Consultar NFSe Serviço Prestado",
    "Consultar NFSe Serviço Tomado", "Cancelar NFSe", "Gerar NFSe", "Gerar Lote de RPS",
    "Recepcionar Lote Síncrono", "Substituir NFSe", "Abrir Sessão", "Fechar Sessão", "Teste", "Todos",
    "Gerar Token", "Enviar Evento", "Consultar Evento", "Consultar DFe", "Consultar Parâmetros",
    "Consultar Sequencia de Rps", "Consultar Link da NFSe", "Consultar NFSe Por Chave", "Obter DANFSE"};
// Catches a missing or extra caption but not two swapped ones. It relies on tmObterDANFSE being
// the last operation.
static_assert(std::size(kCaptionsMetodo) == tmObterDANFSE + 1);

// One description per event in TtpEvento order, parallel to kCodigosEvento in the header: position
// 8 is "Confirmação Tácita" here and "e205204" there.
constexpr std::string_view kDescricoesEvento[] = {
    "Cancelamento de NFS-e",
    "Cancelamento de NFS-e por Substituição",
    "Solicitação de Análise Fiscal para Cancelamento de NFS-e",
    "Cancelamento de NFS-e Deferido por Análise Fiscal",
    "Cancelamento de NFS-e Indeferido por Análise Fiscal",
    "Manifestação de NFS-e - Confirmação do Prestador",
    "Manifestação de NFS-e - Confirmação do Tomador",
    "Manifestação de NFS-e - Confirmação do Intermediário",
    "Confirmação Tácita",
    "Manifestação de NFS-e - Rejeição do Prestador",
    "Manifestação de NFS-e - Rejeição do Tomador",
    "Manifestação de NFS-e - Rejeição do Intermediário",
    "Anulação da Rejeição",
    "Cancelamento de NFS-e por Ofício",
    "Bloqueio de NFS-e por Ofício",
    "Desbloqueio de NFS-e por Ofício"};
// teNenhum closes the enumeration, so its ordinal is also the number of real events.
static_assert(std::size(kDescricoesEvento) == teNenhum);

}  // namespace

// " 009.1.02 " therefore reads as ntPN009v102. A text that still matches nothing gives ntPNNenhuma
// with ok false, the same value as the valid code "0", so ok is what tells them apart.
TVersaoNTPadraoNacional StrToVersaoNTPadraoNacional(bool& ok, std::string_view s) {
  return kVersaoNTPadraoNacional.StrTo(ok, Trim(s));
}

// Goes through TryStrTo, which reports failure by its result, so that this function can raise its
// own wording instead of the table's. "02" gives tabl02; "05" raises.
TtpAjusteBCLocImoveis StrTotpAjusteBCLocImoveis(std::string_view s) {
  TtpAjusteBCLocImoveis v{};
  if (!ktpAjusteBCLocImoveis.TryStrTo(s, v))
    throw EFiscException("Valor string invalido para TtpAjusteBCLocImoveis: " + std::string(s));
  return v;
}

// Same pattern as the lease adjustment above. The codes have gaps: "2" is accepted and "3" raises.
TtpAjusteBC StrTotpAjusteBC(std::string_view s) {
  TtpAjusteBC v{};
  if (!ktpAjusteBC.TryStrTo(s, v)) throw EFiscException("Valor string invalido para TtpAjusteBC: " + std::string(s));
  return v;
}

// Rebuilds the code from the digits alone, so punctuation or a different prefix does no harm, but
// extra digits do: "e101101-1" becomes "e1011011" and matches nothing. An empty text becomes a
// bare "e", also unmatched. On failure the value is teCancelamento, the first event, so callers
// must look at ok before acting on it.
TtpEvento StrTotpEvento(bool& ok, std::string_view s) {
  std::string codigo = "e";
  for (char c : s)
    if (c >= '0' && c <= '9') codigo += c;
  return ktpEvento.StrTo(ok, codigo);
}

// The comparison keeps teNenhum, which has no description, from indexing one past the end of the
// list.
std::string tpEventoToDesc(TtpEvento v) {
  return v < teNenhum ? std::string(kDescricoesEvento[v]) : std::string();
}

std::string CodigoEvento(TtpEvento v) {
  // Drops the leading "e" of the stored code: "e105102" becomes "105102". The bound is checked
  // before indexing because teNenhum has no entry.
  return v < teNenhum ? std::string(kCodigosEvento[v].substr(1)) : std::string();
}

std::string OptanteSNToDesc(TOptanteSN v) {
  static constexpr std::string_view k[] = {"Não", "MEI", "ME/EPP"};
  return std::string(k[v]);
}

// Two-way choice: whatever is not agPrefeitura is described as the national system.
std::string ambGerToDesc(TambGer v) { return v == agPrefeitura ? "Prefeitura" : "Sistema Nacional"; }

std::string finNFSeToDesc(TfinNFSe v) {
  static constexpr std::string_view k[] = {"Regular", "Crédito", "Débito"};
  // fnfsDebito is the last value with a text; a value added after it stays empty until both the
  // list and this bound are extended.
  return v <= fnfsDebito ? std::string(k[v]) : std::string();
}

// The texts follow the enumeration, where the ordinal equals the digit of the code:
// trpiscofinscsllRetido is ordinal 3, code "3" and the fourth text. trVazio comes right after the
// last text, which is why it serves as the bound.
std::string tpRetPisCofinsToDesc(TtpRetPisCofins v) {
  static constexpr std::string_view k[] = {"PIS/COFINS/CSLL Não Retidos",
                                           "PIS/COFINS Retidos",
                                           "PIS/COFINS Não Retidos",
                                           "PIS/COFINS/CSLL Retidos",
                                           "PIS/COFINS Retidos, CSLL Não Retido",
                                           "PIS Retido, COFINS/CSLL Não Retido",
                                           "COFINS Retido, PIS/CSLL Não Retido",
                                           "PIS Não Retido, COFINS/CSLL Retidos",
                                           "PIS/COFINS Não Retidos, CSLL Retido",
                                           "COFINS Não Retido, PIS/CSLL Retidos"};
  return v < trVazio ? std::string(k[v]) : std::string("-");
}

std::string MetodoToStr(TMetodo v) {
  return v <= tmObterDANFSE ? std::string(kCaptionsMetodo[v]) : std::string();
}

// Expects the name without its prefix: "ginfes" is searched as "proginfes" and finds proGinfes,
// while "proGinfes" would be searched as "proproGinfes". It is thus not the direct inverse of
// NomeProvedor, whose result keeps the prefix.
TnfseProvedor StrToProvedor(std::string_view nome) {
  if (nome.empty()) return proNenhum;
  const std::string procurado = "pro" + std::string(nome);
  // The index found is cast straight to the enumeration, which holds because names and values come
  // from the same list in the same order.
  for (int i = 0; i < kQuantidadeProvedores; ++i)
    if (dfe::SameTextFisc(kNomesProvedores[i], procurado)) return static_cast<TnfseProvedor>(i);
  return proNenhum;
}

// Returns a view of a string literal, so it stays valid for the whole program and needs no copy. A
// value past the list gives an empty view.
std::string_view NomeProvedor(TnfseProvedor p) {
  return p < kQuantidadeProvedores ? kNomesProvedores[p] : std::string_view{};
}

long long NumeroDoTexto(std::string_view s) {
  // Eighteen digits is the longest length that cannot overflow: the largest, 999999999999999999,
  // is below the 64-bit limit of about 9.22e18, whereas some nineteen-digit numbers are above it.
  // Leading zeros count towards the length.
  if (s.empty() || s.size() > 18) return 0;
  long long v = 0;
  for (char c : s) {
    // One bad character discards the whole number, so "12a" gives 0 and not 12. Since "0" gives 0
    // too, a caller cannot tell a real zero from a rejected text.
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Looks for two digits in a row, so a lone digit inside the prefix is not taken for the start of
// the key: "A1B2345" gives "2345". A text with a single digit, such as "7", gives an empty result.
std::string RemoverPrefixoChave(std::string_view id) {
  // Written as i + 1 < size() because size() - 1 would wrap around to a huge number for an empty
  // text.
  for (size_t i = 0; i + 1 < id.size(); ++i)
    if (id[i] >= '0' && id[i] <= '9' && id[i + 1] >= '0' && id[i + 1] <= '9') return std::string(id.substr(i));
  return {};
}

// Only the first four states have a text. Those from sLoteProcessadoAviso on have ordinals 4 to 7,
// fall outside the list and give an empty text.
std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps v) {
  static constexpr std::string_view kTextos[] = {"Lote Não Recebido", "Lote Não Processado",
                                                 "Lote Processado com Erro", "Lote Processado com Sucesso"};
  const auto i = static_cast<size_t>(v);
  return i < std::size(kTextos) ? std::string(kTextos[i]) : std::string();
}

// The printed number is the ordinal plus one: stNormal, ordinal 1, shows "2 - Nao". From stNenhum
// on the result is empty.
std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria v) {
  static constexpr std::string_view kTextos[] = {"1 - Sim", "2 - Nao", "3 - Substituicao"};
  const auto i = static_cast<size_t>(v);
  return i < std::size(kTextos) ? std::string(kTextos[i]) : std::string();
}

namespace {

// The caption of position v of a list (empty past its end).
template <size_t N>
std::string Legenda(const std::string_view (&textos)[N], size_t i) {
  // N is deduced from the array passed in, so the bound follows the list when texts are added and
  // no separate count has to be kept.
  return i < N ? std::string(textos[i]) : std::string();
}

// Pairs a value with its caption. Explicit pairs are used because many natures have no caption,
// and an array by ordinal would need an empty row for each of them.
struct TLegendaNatureza {
  TnfseNaturezaOperacao valor;
  std::string_view texto;
};

// The number shown is part of the text and is not built from the value: no51 shows "5.1" and no59
// shows "7". Use these for display and take the code from NaturezaOperacaoToStr.
constexpr TLegendaNatureza kLegendasNatureza[] = {
    {no1, "1 - Tributação no município"},
    {no2, "2 - Tributação fora do município"},
    {no3, "3 - Isenção"},
    {no4, "4 - Imune"},
    {no5, "5 - Exigibilidade susp. por decisão judicial"},
    {no6, "6 - Exigibilidade susp. por proced. adm."},
    {no51, "5.1 - Tributacao No Municipio com retenção de ISS"},
    {no52, "9 - Tributacao No Municipio Sem Retenção de ISS"},
    {no58, "5.8 - Não tributável"},
    {no59, "7 - Simples Nacional (Dentro Estado)"},
    {no61, "6.1 - Tributacao No Municipio Com Retenção de ISS"},
    {no62, "6.2 - Tributacao No Municipio Sem Retenção de ISS"},
    {no63, "6.3 - Tributação fora do municipio com retenção de ISS"},
    {no64, "6.4 - Tributacao fora do municipio sem retenção de ISS"},
    {no68, "6.8 - Não tributável"},
    {no69, "8 - Simples Nacional (Fora Estado)"},
    {no78, "7.8 - Não tributável"},
    {no79, "7.9 - Imposto recolhido pelo regime único de arrecadação"},
    {no101, "101 - ISS devido no município do prestador"},
    {no103, "103 - ISENTO"},
    {no106, "106 - ISS FIXO"},
    {no107, "107 - ISS devido no município do prestador com retenção"},
    {no108, "108 - ISS devido no município do tomador com retenção"},
    {no110, "110 - ISS devido no município de execução do serviço"},
    {no111, "111 - ISS devido no município de execução com retenção"},
    {no112, "112 - Não incidência"},
    {no113, "113 - Imunidade"},
    {no114, "104 - ISS devido para origem prestado outro Município"},
    {no115, "115 - Exportação de serviço"},
    {no121, "121 - ISS fixo (sociedade de profissionais)"},
    {no201, "201 - ISS retido pelo tomador ou intermediário"},
    {no301, "301 - Operação imune, isenta ou não tributada"},
    {no305, "305 - Não tributável no município"},
    {no501, "501 - ISS devido ao município (Simples Nacional)"},
    {no511, "511 - Prestação de serviço no município com ISS mensal sem retenção na fonte"},
    {no512, "512 - Prestação de serviço no município com ISS mensal com retenção na fonte"},
    {no515, "515 - Prestação de serviço no município com ISS mensal sem retenção (Simples Nacional)"},
    {no521, "521 - Prestação de serviço fora do município com ISS mensal sem retenção na fonte"},
    {no522, "522 - Prestação de serviço fora do município com ISS mensal com retenção na fonte"},
    {no539, "539 - Prestação de serviço com ISS exigibilidade suspensa"},
    {no541, "541 - MEI (Simples Nacional)"},
    {no549, "549 - Prestação de serviço isenta ou imune"},
    {no601, "601 - Prestação de serviço no município com ISS retido"},
    {no611, "611 - Prestação de serviço no município com ISS retido pelo tomador"},
    {no612, "612 - Prestação de serviço no município com ISS retido pelo intermediário"},
    {no613, "613 - Prestação de serviço no município com ISS retido (Simples Nacional)"},
    {no615, "615 - Prestação de serviço no município com ISS retido por substituição"},
    {no621, "621 - Prestação de serviço fora do município com ISS retido pelo tomador"},
    {no622, "622 - Prestação de serviço fora do município com ISS retido pelo intermediário"},
    {no701, "701 - Operação imune, isenta ou não tributada pelo ISS"},
    {no711, "711 - Prestação de serviço no município isenta ou imune"},
    {no712, "712 - Prestação de serviço fora do município isenta ou imune"},
    {no901, "901 - Prestação de serviço sem incidência de ISS"},
    {no902, "902 - Prestação de serviço com ISS devido a outro município"},
    {no911, "911 - Prestação de serviço não enquadrada nas situações anteriores"},
    {no912, "912 - Prestação de serviço com ISS recolhido por estimativa"},
    {no921, "921 - Prestação de serviço com ISS fixo"},
    {no931, "931 - Prestação de serviço com exigibilidade suspensa por decisão judicial"},
    {no951, "951 - Prestação de serviço com ISS devido no município (regime especial)"},
    {no952, "952 - Prestação de serviço com ISS devido fora do município (regime especial)"},
    {no971, "971 - Exportação de serviço"},
    {no981, "981 - Prestação de serviço para órgão público"},
    {no991, "991 - Nota Fiscal de Serviços Avulsa (ISS pago antecipadamente pelo prestador)"},
};

}  // namespace

std::string SimNaoDescricao(TnfseSimNao v) { return v == snSim ? "Sim" : "Não"; }

// rtPrestador and rtNenhum both fall to the default and give an empty text.
// ResponsavelRetencaoToStr differs: it raises for rtPrestador.
std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao v) {
  switch (v) {
    case rtTomador: return "1 - Tomador";
    case rtIntermediario: return "2 - Intermediário";
    default: return {};
  }
}

// The empty first text stands for retNenhum and makes position and printed number agree,
// retCooperativa being 4 in both. The list ends at retOutros, 14; later regimes give an empty
// text.
std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v) {
  static constexpr std::string_view kTextos[] = {
      "",
      "1 - Microempresa municipal",
      "2 - Estimativa",
      "3 - Sociedade de profissionais",
      "4 - Cooperativa",
      "5 - Microempresário Individual (MEI)",
      "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)",
      "7 - Lucro Real",
      "8 - Lucro Presumido",
      "9 - Simples Nacional",
      "10 - Imune",
      "11 - Empresa Individual de Resp. Limitada (EIRELI)",
      "12 - Empresa de Pequeno Porte (EPP)",
      "13 - Microempresário",
      "14 - Outros/Sem Vinculo"};
  return Legenda(kTextos, static_cast<size_t>(v));
}

// No empty first row here, so the printed number is the ordinal plus one: exiImunidade, ordinal 4,
// shows "5 - Imunidade".
std::string ExigibilidadeISSDescricao(TnfseExigibilidadeISS v) {
  static constexpr std::string_view kTextos[] = {
      "1 - Exigível", "2 - Não Incidência", "3 - Isenção", "4 - Exportação", "5 - Imunidade",
      "6 - Suspensa Decisao Judicial", "7 - Suspensa Processo Administrativo", "8 - ISS Fixo"};
  return Legenda(kTextos, static_cast<size_t>(v));
}

// The leading letters repeat the codes of kTributacao in the same order, so a change in one list
// has to be made in the other.
std::string TributacaoDescricao(TTributacao v) {
  static constexpr std::string_view kTextos[] = {
      "C - Isenta de ISS", "E - Não Incidência no Município", "F - Imune", "K - Exigibilidade Susp.Dec.J/Proc.A",
      "N - Não Tributável", "T - Tributável", "G - Tributável Fixo", "H - Tributável S.N.",
      "M - Micro Empreendedor Individual(MEI)"};
  return Legenda(kTextos, static_cast<size_t>(v));
}

// Linear search by value, so the rows may stand in any order. Natures without a row, for example
// no0 and noNenhum, give an empty text.
std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao v) {
  for (const auto& l : kLegendasNatureza)
    if (l.valor == v) return std::string(l.texto);
  return {};
}

std::string cStatToDesc(int cStat) {
  switch (cStat) {
    case 100: return "NFS-e Gerada";
    case 101: return "NFS-e de Substituição Gerada";
    case 102: return "NFS-e de Decisão Judicial";
    case 103: return "NFS-e Avulsa";
    // An unlisted status is shown as its number, 150 as "150", so the result is never empty.
    default: return std::to_string(cStat);
  }
}

// Only ntPN009v102 overrides the layout version, with "1.02"; every other level passes the
// caller's version through unchanged.
std::string VersaoDPSPorNT(TVersaoNTPadraoNacional nt, std::string_view versao) {
  return nt == ntPN009v102 ? std::string("1.02") : std::string(versao);
}

// Names in ordinal order, used solely for the error message. rtPrestador keeps its row so that the
// rows after it stay aligned.
std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao v) {
  static constexpr std::string_view kNomes[] = {"rtTomador", "rtPrestador", "rtIntermediario", "rtNenhum"};
  // The check comes before the table lookup because a value without a code would otherwise come
  // out as an empty text, which is the valid code of rtNenhum. A value beyond the enumeration is
  // reported as "?" so that the names are not read past their end.
  if (v == rtPrestador || v > rtNenhum)
    throw EFiscException("Valor inválido para TnfseResponsavelRetencao: " +
                         std::string(v <= rtNenhum ? kNomes[v] : std::string_view("?")));
  return kResponsavelRetencao.ToStr(v);
}

}  // namespace quinvo::nfse
