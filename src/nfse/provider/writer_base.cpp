#include "nfse/provider/writer_base.h"

#include <cstdlib>

#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"

namespace quinvo::nfse {

dfe::TFiscXmlNode* TNFSeRClass::Carregar() {
  FDocument.LoadFromXml(Arquivo);
  return FDocument.Root();
}

const dfe::TFiscXmlNode* Filho(const dfe::TFiscXmlNode* n, std::string_view nome) {
  if (!n) return nullptr;
  for (auto* c : n->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) return c;
  return nullptr;
}

const dfe::TFiscXmlNode* Descendente(const dfe::TFiscXmlNode* n, std::string_view nome) {
  if (!n) return nullptr;
  for (auto* c : n->Childrens()) {
    if (c->NodeType() != dfe::ntElement) continue;
    if (c->LocalName() == nome) return c;
    if (const auto* d = Descendente(c, nome)) return d;
  }
  return nullptr;
}

std::string Texto(const dfe::TFiscXmlNode* n, std::string_view nome) {
  const auto* c = Filho(n, nome);
  return c ? dfe::texto::TrimFisc(c->Content()) : std::string();
}

double Decimal(const dfe::TFiscXmlNode* n, std::string_view nome) {
  const std::string t = Texto(n, nome);
  if (t.empty()) return 0;
  char* fim = nullptr;
  const double v = std::strtod(t.c_str(), &fim);
  if (!fim || *fim != '\0') throw EFiscNFSeException("Valor inválido para " + std::string(nome) + ": " + t);
  return v;
}

dfe::TDateTime DataHora(const dfe::TFiscXmlNode* n, std::string_view nome) {
  const std::string t = Texto(n, nome);
  if (t.size() < 10) return {};
  auto num = [&](size_t p, size_t len) { return std::atoi(t.substr(p, len).c_str()); };
  if (t.size() >= 19 && t[10] == 'T')
    return dfe::EncodeDateTime(num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2));
  return dfe::EncodeDateTime(num(0, 4), num(5, 2), num(8, 2));
}

}  // namespace quinvo::nfse
