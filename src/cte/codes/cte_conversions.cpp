/*
 * Translates CT-e models, versions, service layouts, schemas and event codes to and from text by
 * looking them up in constant tables. The hand-written lookups scan from the top, so the first
 * matching row wins. A reader reports an unmatched text by clearing ok and returning a fallback
 * member, which makes ok the only sign of failure. Initialising kRegistrado also enters the event
 * reader in the shared registry, so the decoder works without a call from the program.
 */
#include "cte/codes/cte_conversions.h"

#include <array>

#include "dfe/events/event_registry.h"

namespace quinvo::cte {

using namespace dfe;

namespace {

struct TModeloRow {
  TModeloCTe modelo;
  std::string_view codigo;
  std::string_view prefixo;
};
// Two rows share "57", so their order matters: with moCTeSimp first, every "57" would read as the
// simplified model. Only prefixo tells the two apart.
constexpr TModeloRow kModelos[] = {
    {moCTe, "57", "CTe"}, {moGTVe, "64", "GTVe"}, {moCTeOS, "67", "CTeOS"}, {moCTeSimp, "57", "CTeSimp"}};

QUINVO_CODE_PAIRS(kVersao, TVersaoCTe, {{ve200, "2.00"}, {ve300, "3.00"}, {ve400, "4.00"}});

struct TLayoutRow {
  TLayOutCTe layout;
  std::string_view servico;
  TSchemaCTe schema;
};
// Several layouts may share a schema, as LayCTeRecepcao and LayCTeRecepcaoSinc do, so a schema
// cannot be turned back into one layout.
constexpr TLayoutRow kLayouts[] = {
    {LayCTeRecepcao, "CTeRecepcao", schCTe},
    {LayCTeRetRecepcao, "CTeRetRecepcao", schconsReciCTe},
    {LayCTeCancelamento, "CTeCancelamento", schcancCTe},
    {LayCTeInutilizacao, "CTeInutilizacao", schInutCTe},
    {LayCTeConsulta, "CTeConsultaProtocolo", schconsSitCTe},
    {LayCTeStatusServico, "CTeStatusServico", schconsStatServCTe},
    {LayCTeCadastro, "CTeConsultaCadastro", schconsCad},
    {LayCTeEvento, "RecepcaoEvento", schEventoCTe},
    {LayCTeEventoAN, "RecepcaoEventoAN", schEventoCTe},
    {LayCTeDistDFeInt, "CTeDistribuicaoDFe", schdistDFeInt},
    {LayCTeRecepcaoOS, "CTeRecepcaoOS", schCTeOS},
    {LayCTeRecepcaoSinc, "CTeRecepcaoSinc", schCTe},
    {LayCTeRecepcaoGTVe, "CTeRecepcaoGTVe", schGTVe},
    {LayCTeURLQRCode, "", schErro},
    {LayURLConsultaCTe, "", schErro},
    {LayCTeRecepcaoSimp, "CTeRecepcaoSimp", schCTeSimp},
};

// Indexed directly by the TSchemaCTe value, so the names must stand in the order of the
// enumeration.
constexpr std::string_view kSchemaNomes[] = {
    "schErro", "schCTe", "schCTeOS", "schGTVe", "schcancCTe", "schInutCTe", "schEventoCTe", "schCTeSimp",
    "schconsReciCTe", "schconsSitCTe", "schconsStatServCTe", "schconsCad", "schcteModalAereo",
    "schcteModalAquaviario", "schcteModalDutoviario", "schcteModalFerroviario", "schcteModalRodoviario",
    "schcteMultiModal", "schevEPECCTe", "schevCancCTe", "schevRegMultimodal", "schevCCeCTe", "schdistDFeInt",
    "schcteModalRodoviarioOS", "schevPrestDesacordo", "schevGTV", "schevCECTe", "schevCancCECTe",
    "schevCancPrestDesacordo", "schevIECTe", "schevCancIECTe", "schevVincPgto", "schevCancVincPgto",
    "schevApropriaCredPres", "schevEstornoApropCredPres"};
// This ties the number of names to the last member, not their order: two swapped names would still
// compile.
static_assert(std::size(kSchemaNomes) == schevEstornoApropCredPres + 1);

// teNaoMapeado has to stay in the first row, because that row is what StrTo returns for an unknown
// code.
QUINVO_CODE_PAIRS(kEventosCTe, TFiscTipoEvento,
                  {{teNaoMapeado, "-99999"},
                   {teCCe, "110110"},
                   {teCancelamento, "110111"},
                   {teEPEC, "110113"},
                   {teMultiModal, "110160"},
                   {teGTV, "110170"},
                   {teComprEntrega, "110180"},
                   {teCancComprEntrega, "110181"},
                   {tePrestDesacordo, "610110"},
                   {teMDFeAutorizado2, "310610"},
                   {teMDFeCancelado2, "310611"},
                   {teCancPrestDesacordo, "610111"},
                   {teInsucessoEntregaCTe, "110190"},
                   {teCancInsucessoEntregaCTe, "110191"},
                   {teRegistroPassagemMDFe, "510630"},
                   {teVinculoPgto, "110300"},
                   {teCancVinculoPgto, "110301"},
                   {teSolicApropCredPres, "211110"},
                   {teSolicEstornoApropCredPres, "211111"}});

// Runs at program start, before any document is read.
const bool kRegistrado = (RegistrarConversoresEventoCTe(), true);

}  // namespace

std::string ModeloCTeToStr(TModeloCTe m) {
  for (const auto& r : kModelos)
    if (r.modelo == m) return std::string(r.codigo);
  return {};
}

TModeloCTe StrToModeloCTe(bool& ok, std::string_view s) {
  // The first row of a code wins: "57" is the plain CT-e.
  for (const auto& r : kModelos)
    if (r.codigo == s) {
      ok = true;
      return r.modelo;
    }
  ok = false;
  return moCTe;
}

// A value outside the table gives "CTe" here, whereas ModeloCTeToStr gives an empty text for it.
std::string ModeloCTeToPrefixo(TModeloCTe m) {
  for (const auto& r : kModelos)
    if (r.modelo == m) return std::string(r.prefixo);
  return "CTe";
}

std::string VersaoCTeToStr(TVersaoCTe v) { return kVersao.ToStr(v); }
TVersaoCTe StrToVersaoCTe(bool& ok, std::string_view s) { return kVersao.StrTo(ok, s); }

double VersaoCTeToDbl(TVersaoCTe v) {
  switch (v) {
    case ve200: return 2.0;
    case ve300: return 3.0;
    case ve400: return 4.0;
  }
  return 0;
}

// Compares with the result of VersaoCTeToDbl, so the two cannot drift apart. Plain equality is
// enough because 2, 3 and 4 are exact in a double; 3.1 matches none and ends with ok false.
TVersaoCTe DblToVersaoCTe(bool& ok, double d) {
  for (TVersaoCTe v : {ve200, ve300, ve400})
    if (VersaoCTeToDbl(v) == d) {
      ok = true;
      return v;
    }
  ok = false;
  return ve200;
}

// The range check relies on mdMultimodal being the last modal. Any version other than ve300 and
// ve400 is written as "2.00".
std::string VersaoModalToStr(TVersaoCTe v, TModal m) {
  if (m > mdMultimodal) return {};
  return v == ve300 ? "3.00" : v == ve400 ? "4.00" : "2.00";
}

std::string LayOutToServico(TLayOutCTe l) {
  for (const auto& r : kLayouts)
    if (r.layout == l) return std::string(r.servico);
  return {};
}

TLayOutCTe ServicoToLayOut(bool& ok, std::string_view s) {
  for (const auto& r : kLayouts)
    if (SameTextFisc(r.servico, s)) {
      ok = true;
      return r.layout;
    }
  ok = false;
  return LayCTeRecepcao;
}

TSchemaCTe LayOutToSchema(TLayOutCTe l) {
  for (const auto& r : kLayouts)
    if (r.layout == l) return r.schema;
  return schErro;
}

// The bound check comes before the indexing, so a value cast from outside the enumeration gives an
// empty text. Dropping three characters turns "schevCCeCTe" into "evCCeCTe".
std::string SchemaCTeToStr(TSchemaCTe s) {
  return s < std::size(kSchemaNomes) ? std::string(kSchemaNomes[s].substr(3)) : std::string();
}

TFiscTipoEvento StrToTpEventoCTe(bool& ok, std::string_view s) { return kEventosCTe.StrTo(ok, s); }

// The initialiser of kRegistrado calls this function, and later calls by hand repeat the same
// registration.
void RegistrarConversoresEventoCTe() {
  (void)kRegistrado;
  RegistrarStrToTpEventoDFe(&StrToTpEventoCTe, "CTe");
}

}  // namespace quinvo::cte
