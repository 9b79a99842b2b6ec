#pragma once
// Sample manifests of the four modals (layout 3.00, homologation, state of
// Sao Paulo) and the writing and signing of a manifest.
#include <filesystem>
#include <string>

#include "dfe/ssl/dfe_ssl.h"
#include "mdfe/model/mdfe_classes.h"

namespace quinvo::mdfe::test {

inline const std::string kCNPJEmitente = "11222333000181";

// A valid access key of the given model, series and number (March 2026).
std::string Chave(int cUF, const std::string& cnpj, int modelo, int serie, int numero);

// Road modal of an own-cargo carrier (tpEmit 2) with NF-e keys per unloading
// municipality (the first with the "NFe" prefix), a trailer, a driver, the
// ANTT registration, a CIOT, insurance and the predominant product.
void PreencherRodoviario(TMDFe& m);
// The other modals of a carrier (tpEmit 1) listing a CT-e.
void PreencherAereo(TMDFe& m);
void PreencherAquaviario(TMDFe& m);
void PreencherFerroviario(TMDFe& m);

// The writer's text of the manifest (default options).
std::string Escrever(TMDFe& m);
// Signed with ssl; the signature goes back into the model, so that the
// next writing holds it.
std::string Assinar(TMDFe& m, dfe::TDFeSSL& ssl);

// The first element `tag` of the text as a document of its own, namespace
// declared (to validate a modal group against its schema).
std::string ElementoComoDocumento(const std::string& xml, const std::string& tag);

}  // namespace quinvo::mdfe::test
