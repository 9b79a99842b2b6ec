#include "nfse/model/code_tables.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "dfe/codes/bacen_tables.h"
#include "platform/os/reference_table.h"

namespace quinvo::nfse {

namespace {

// BACEN codes that only map forward: territories carrying their country's
// ISO code (Johnston, Midway, Wake, the US Pacific islands, Madeira, the
// Netherlands Antilles, the Canary Islands, Labuan) and the older codes of
// Guernsey, Jersey and Mayotte.
constexpr int kSoCodigoParaSigla[] = {477, 1504, 1508, 1511, 3964, 4235, 4525, 4885, 4901, 5665, 8737};

bool LadoISO(const dfe::TPaisBacen& p) {
  return !p.sigla_iso.empty() &&
         std::find(std::begin(kSoCodigoParaSigla), std::end(kSoCodigoParaSigla), p.codigo) ==
             std::end(kSoCodigoParaSigla);
}

template <class Pred>
const dfe::TPaisBacen* Primeiro(const std::vector<dfe::TPaisBacen>& t, Pred pred) {
  auto it = std::find_if(t.begin(), t.end(), pred);
  return it == t.end() ? nullptr : &*it;
}

using Servico = std::pair<std::string, std::string>;

Servico LinhaServico(const std::vector<std::string>& f) { return {f[0], f[1]}; }

}  // namespace

std::string CodigoPaisToSiglaISO(int codigo) {
  const auto t = dfe::PaisesBacen();
  const auto* p = Primeiro(*t, [&](const auto& r) { return r.codigo == codigo; });
  return p ? p->sigla_iso : std::string();
}

std::string CodigoPaisToNome(int codigo) {
  const auto t = dfe::PaisesBacen();
  const auto* p = Primeiro(*t, [&](const auto& r) { return r.codigo == codigo; });
  return p ? p->nome : std::string();
}

int SiglaISOToCodigoPais(std::string_view sigla) {
  if (sigla.empty()) return 0;
  const auto t = dfe::PaisesBacen();
  const auto* p = Primeiro(*t, [&](const auto& r) { return LadoISO(r) && r.sigla_iso == sigla; });
  return p ? p->codigo : 0;
}

int CodigoPaisToISONumerico(int codigo) {
  const auto t = dfe::PaisesBacen();
  const auto* p = Primeiro(*t, [&](const auto& r) { return LadoISO(r) && r.codigo == codigo; });
  return p ? p->iso_numerico : 0;
}

int ISONumericoToCodigoPais(int iso) {
  if (iso <= 0) return 0;
  const auto t = dfe::PaisesBacen();
  const auto* p = Primeiro(*t, [&](const auto& r) { return LadoISO(r) && r.iso_numerico == iso; });
  return p ? p->codigo : 0;
}

int CodigoMoedaToISO4217(int codigo) {
  const auto t = dfe::MoedasBacen();
  auto it = std::find_if(t->begin(), t->end(), [&](const auto& m) { return m.codigo == codigo; });
  return it == t->end() ? 0 : it->iso_numerico;
}

std::string DescricaoServicoReferencia(std::string_view codigo) {
  std::string d;
  for (char c : codigo)
    if (c >= '0' && c <= '9') d += c;
  static os::CachedReferenceTable<Servico> lc116("servicos-lc116.tsv", 2, &LinhaServico);
  static os::CachedReferenceTable<Servico> nacional("servicos-nacional.tsv", 2, &LinhaServico);
  os::CachedReferenceTable<Servico>* tabela = d.size() == 4 ? &lc116 : d.size() == 6 ? &nacional : nullptr;
  if (!tabela) return {};
  const auto linhas = tabela->Rows();
  auto it = std::find_if(linhas->begin(), linhas->end(), [&](const Servico& s) { return s.first == d; });
  return it != linhas->end() ? it->second : std::string();
}

}  // namespace quinvo::nfse
