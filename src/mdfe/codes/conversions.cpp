/*
 * Translates between the manifest's enumerations and their texts, numbers and schemas, by way of
 * small constant tables. A service name leads to a layout, the layout to a schema, and the schema
 * to the base name of its file. Lookups that can fail report it through ok or an empty result
 * instead of raising. Loading the program also registers the event code reader for the family
 * MDFe.
 */
#include "mdfe/codes/conversions.h"

#include <array>

#include "dfe/events/event_registry.h"

namespace quinvo::mdfe {

using namespace quinvo::dfe;

namespace {

struct TLayoutRow {
  TLayOutMDFe layout;
  std::string_view servico;
  TSchemaMDFe schema;
};
// Both reception layouts validate against schMDFe, so the way from schema back to layout is not
// unique.
constexpr TLayoutRow kLayouts[] = {
    {LayMDFeRecepcao, "MDFeRecepcao", schMDFe},
    {LayMDFeRetRecepcao, "MDFeRetRecepcao", schconsReciMDFe},
    {LayMDFeConsulta, "MDFeConsultaProtocolo", schconsSitMDFe},
    {LayMDFeStatusServico, "MDFeStatusServico", schconsStatServMDFe},
    {LayMDFeEvento, "RecepcaoEvento", schEventoMDFe},
    {LayMDFeConsNaoEnc, "MDFeConsNaoEnc", schconsMDFeNaoEnc},
    {LayMDFeDistDFeInt, "MDFeDistDFeInt", schdistDFeInt},
    {LayMDFeRecepcaoSinc, "MDFeRecepcaoSinc", schMDFe},
    {LayMDFeURLQRCode, "", schErro},
    {LayURLConsultaMDFe, "", schErro},
};

// Indexed by the numeric value of TSchemaMDFe, so the order must follow the enumeration exactly:
// schconsSitMDFe is 4 and finds the fifth name. A value inserted in one place has to be inserted
// at the same place in the other.
constexpr std::string_view kSchemaNames[] = {
    "schErro",
    "schMDFe",
    "schEventoMDFe",
    "schconsReciMDFe",
    "schconsSitMDFe",
    "schconsStatServMDFe",
    "schmdfeModalAereo",
    "schmdfeModalAquaviario",
    "schmdfeModalFerroviario",
    "schmdfeModalRodoviario",
    "schevCancMDFe",
    "schevEncMDFe",
    "schevIncCondutorMDFe",
    "schdistDFeInt",
    "schconsMDFeNaoEnc",
    "schevInclusaoDFeMDFe",
    "schevPagtoOperMDFe",
    "schevConfirmaServMDFe",
    "schevAlteracaoPagtoServMDFe",
};

// Paired by position with kEventoValores: 110114 is at index 3, and so is teInclusaoCondutor. The
// first pair is also the result for an unlisted code.
constexpr std::string_view kEventoCodigos[] = {"-99999", "110111", "110112", "110114", "110115",
                                               "110116", "310112", "510620", "110117", "110118"};
constexpr TFiscTipoEvento kEventoValores[] = {teNaoMapeado,       teCancelamento,         teEncerramento,
                                              teInclusaoCondutor, teInclusaoDFe,          tePagamentoOperacao,
                                              teEncerramentoFisco, teRegistroPassagemBRId, teConfirmaServMDFe,
                                              teAlteracaoPagtoServMDFe};

// The comma expression runs the registration while this unit's statics are initialised. The code
// tables are constexpr and therefore ready by then.
const bool kRegistrado = (RegistrarConversorEventosMDFe(), true);

}  // namespace

std::string VersaoMDFeToStr(TVersaoMDFe v) {
  switch (v) {
    case ve100: return "1.00";
    case ve300: return "3.00";
  }
  return {};
}

TVersaoMDFe DblToVersaoMDFe(bool& ok, double d) {
  ok = true;
  if (d == 1) return ve100;
  if (d == 3) return ve300;
  ok = false;
  return ve100;
}

double VersaoMDFeToDbl(TVersaoMDFe v) {
  switch (v) {
    case ve100: return 1;
    case ve300: return 3;
  }
  return 0;
}

std::string VersaoModalMDFeToStr(TVersaoMDFe v, TModalMDFe modal) {
  // moFerroviario is the last modal and the type is unsigned, so one comparison covers the whole
  // range.
  if (modal > moFerroviario) return {};
  return VersaoMDFeToStr(v);
}

std::string LayOutMDFeToServico(TLayOutMDFe l) {
  for (const auto& r : kLayouts)
    if (r.layout == l) return std::string(r.servico);
  return {};
}

TLayOutMDFe ServicoToLayOutMDFe(bool& ok, std::string_view servico) {
  // LayMDFeRecepcao is both a real match and the fallback, so only ok tells them apart. Rows with
  // an empty name are passed over, or an empty text would match the URL entries.
  ok = false;
  for (const auto& r : kLayouts)
    if (!r.servico.empty() && SameTextFisc(r.servico, servico)) {
      ok = true;
      return r.layout;
    }
  return LayMDFeRecepcao;
}

TSchemaMDFe LayOutMDFeToSchema(TLayOutMDFe l) {
  for (const auto& r : kLayouts)
    if (r.layout == l) return r.schema;
  return schErro;
}

std::string SchemaMDFeToStr(TSchemaMDFe s) {
  auto i = static_cast<std::size_t>(s);
  if (i >= std::size(kSchemaNames)) return {};
  return std::string(kSchemaNames[i].substr(3));
}

TFiscTipoEvento StrToTipoEvento(bool& ok, std::string_view codigo) {
  return StrToEnumerado<TFiscTipoEvento>(ok, codigo, kEventoCodigos, kEventoValores);
}

void RegistrarConversorEventosMDFe() {
  (void)kRegistrado;
  RegistrarStrToTpEventoDFe(&StrToTipoEvento, "MDFe");
}

}  // namespace quinvo::mdfe
