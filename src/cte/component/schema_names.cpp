// Which schema validates a CT-e text, and the schema files of the services,
// modals and events.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "cte/component/fisc_cte.h"
#include "cte/component/service_parts.h"
#include "platform/base/text.h"

namespace quinvo::cte {

namespace {

// The document schema of each model.
constexpr struct {
  TModeloCTe modelo;
  TSchemaCTe schema;
} kSchemasDocumento[] = {{moGTVe, schGTVe}, {moCTeOS, schCTeOS}, {moCTeSimp, schCTeSimp}, {moCTe, schCTe}};

// Event types whose request the event envelope schema validates.
constexpr dfe::TFiscTipoEvento kEventosComSchema[] = {
    dfe::teCCe,           dfe::teCancelamento,         dfe::teEPEC,
    dfe::teMultiModal,    dfe::tePrestDesacordo,       dfe::teGTV,
    dfe::teComprEntrega,  dfe::teCancComprEntrega,     dfe::teCancPrestDesacordo,
    dfe::teSolicApropCredPres, dfe::teVinculoPgto,     dfe::teCancVinculoPgto,
    dfe::teSolicEstornoApropCredPres};

// The modal element inside infModal, in the order it is looked for.
constexpr struct {
  // The closing bracket is part of the search text: without it "<rodo" would also match "<rodoOS>"
  // and give the wrong schema.
  const char* elemento;
  TSchemaCTe schema;
} kSchemasModal[] = {{"<rodo>", schcteModalRodoviario},   {"<rodoOS>", schcteModalRodoviarioOS},
                     {"<aereo>", schcteModalAereo},       {"<aquav>", schcteModalAquaviario},
                     {"<duto>", schcteModalDutoviario},   {"<ferrov>", schcteModalFerroviario},
                     {"<multimodal>", schcteMultiModal}};

// The text between the first `abre` and the next `fecha`; empty when either
// is missing.
std::string Entre(const std::string& xml, const std::string& abre, const std::string& fecha) {
  const auto a = xml.find(abre);
  if (a == std::string::npos) return {};
  // The search for the end starts past the opening text, so a closing tag that stands earlier is
  // ignored and the length below cannot go negative.
  const auto f = xml.find(fecha, a + abre.size());
  if (f == std::string::npos) return {};
  return xml.substr(a + abre.size(), f - a - abre.size());
}

}  // namespace

// The first marker found decides, tried in the order document, voiding, event. For a document the
// text gives no model: the settings do, so "<CTeOS><infCte>" yields schCTeOS only while ModeloDF
// is moCTeOS.
TSchemaCTe TFiscCTe::IdentificaSchema(const std::string& AXML) {
  if (AXML.find("<infCte") != std::string::npos) {
    const TModeloCTe m = Configuracoes().Geral().ModeloDF();
    for (const auto& k : kSchemasDocumento)
      if (k.modelo == m) return k.schema;
    return schCTe;
  }
  if (AXML.find("<infInut") != std::string::npos) return schInutCTe;
  if (AXML.find("<infEvento") != std::string::npos) {
    bool ok = false;
    // Blanks around the code are trimmed, so " 110111 " is read as 110111.
    const dfe::TFiscTipoEvento tipo =
        StrToTpEventoCTe(ok, text::TrimSpace(Entre(AXML, "<tpEvento>", "</tpEvento>")));
    // The type must both convert and be listed: 110190 is refused because the list lacks it, and
    // ends as schErro.
    if (ok && std::find(std::begin(kEventosComSchema), std::end(kEventosComSchema), tipo) != std::end(kEventosComSchema))
      return schEventoCTe;
  }
  return schErro;
}

TSchemaCTe TFiscCTe::IdentificaSchemaModal(const std::string& AXML) {
  // The opening tag is searched without its bracket because it may carry versaoModal; the rest of
  // the tag stays in front of the modal text and does no harm.
  const std::string modal = text::TrimSpace(Entre(AXML, "<infModal", "</infModal>"));
  for (const auto& k : kSchemasModal)
    if (modal.find(k.elemento) != std::string::npos) return k.schema;
  return schErro;
}

std::string ElementoDoModal(TSchemaCTe modal) {
  // The brackets are cut off: "<rodo>" has 6 characters, so 4 are taken from position 1, giving
  // "rodo".
  for (const auto& k : kSchemasModal)
    if (k.schema == modal) return std::string(k.elemento).substr(1, std::strlen(k.elemento) - 2);
  return {};
}

TSchemaCTe TFiscCTe::IdentificaSchemaEvento(const std::string&) { return schErro; }

// Goes from layout to service to schema name. A layout without a service, such as LayCTeURLQRCode,
// ends in an empty path.
std::string TFiscCTe::GerarNomeArqSchema(TLayOutCTe ALayOut, double VersaoServico) {
  const std::string nome = NomeServicoToNomeSchema(LayOutToServico(ALayOut));
  if (nome.empty()) return {};
  return ObterArquivoSchema(nome, VersaoServico);
}

namespace {

// Only composes the path, without looking at the disk: "x" and 4.0 give
// "x/cteModalRodoviario_v4.00.xsd" for the road modal. Version 0 gives an empty path.
std::string ArquivoNaPasta(const std::string& pasta, TSchemaCTe schema, double versao) {
  if (versao == 0) return {};
  std::string p = pasta;
  // The empty test comes first because back() on an empty string is undefined.
  if (p.empty() || (p.back() != '/' && p.back() != '\\')) p += '/';
  return p + SchemaCTeToStr(schema) + "_v" + Versao2(versao) + ".xsd";
}

}  // namespace

std::string TFiscCTe::GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico) {
  return ArquivoNaPasta(Configuracoes().Arquivos().PathSchemas(), IdentificaSchemaModal(AXML), VersaoServico);
}

std::string TFiscCTe::GerarNomeArqSchemaEvento(TSchemaCTe ASchemaEventoCTe, double VersaoServico) {
  return ArquivoNaPasta(Configuracoes().Arquivos().PathSchemas(), ASchemaEventoCTe, VersaoServico);
}

}  // namespace quinvo::cte
