/*
 * Tells whether the VQ edition is on and refuses an issue its external issuer serves, asking the
 * reader registered beforehand.
 */
#include "finance/billing/data/vq_edition.h"

#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/text.h"

namespace quinvo::billing {

namespace {
EmissorVQ& Leitor() {
  static EmissorVQ l;
  return l;
}
}  // namespace

void DefinirEmissorVQ(EmissorVQ leitor) { Leitor() = std::move(leitor); }

bool EdicaoVelquor() { return ExtraiCampo(1, "|", TextoCustomizacaoMenu) == "Velquor"; }

std::string RecusaEmissorVQ(const std::string& documento) {
  // The reader is tested before use because calling an empty std::function throws.
  if (!EdicaoVelquor() || !Leitor()) return {};
  const std::optional<std::string> emissor = Leitor()();
  if (!emissor || text::Trim(*emissor) != "R") return {};
  return "Não será possível acessar o emissor de " + documento + " do Sistema QUINV!";
}

}  // namespace quinvo::billing
