#include "dfe/events/event_registry.h"

#include <cctype>
#include <mutex>

#include "platform/base/text.h"

namespace quinvo::dfe {

namespace {

struct Entry {
  std::string familia;
  StrToTpEventoFn conversor;
};

std::mutex& Mutex() {
  static std::mutex m;
  return m;
}

std::vector<Entry>& Entries() {
  static std::vector<Entry> list;
  return list;
}

std::string Upper(std::string_view s) { return text::UpperAscii(s); }

}  // namespace

void RegistrarStrToTpEventoDFe(StrToTpEventoFn conversor, std::string_view familia) {
  std::string key = Upper(familia);
  std::lock_guard lock(Mutex());
  for (const auto& e : Entries())
    if (e.familia == key) return;
  Entries().push_back({std::move(key), std::move(conversor)});
}

StrToTpEventoFn ConversorTpEventoDFe(std::string_view familia) {
  std::string key = Upper(familia);
  std::lock_guard lock(Mutex());
  for (const auto& e : Entries())
    if (e.familia == key) return e.conversor;
  return {};
}

int StrToTpEventoDFe(bool& ok, std::string_view codigo, std::string_view familia) {
  ok = false;
  StrToTpEventoFn f = ConversorTpEventoDFe(familia);
  if (!f) return 0;
  return f(ok, codigo);
}

std::vector<std::string> FamiliasEventoDFe() {
  std::lock_guard lock(Mutex());
  std::vector<std::string> out;
  for (const auto& e : Entries()) out.push_back(e.familia);
  return out;
}

}  // namespace quinvo::dfe
