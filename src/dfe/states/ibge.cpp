/*
 * Looks up Brazilian states and municipalities, with area and population, from the IBGE web
 * service and keeps them in memory and in an optional text cache. A search first makes sure the
 * states, then the needed cities, are loaded: from the cache if it has them, otherwise by a
 * request whose result is saved back. Matches are copied into fCidadesEncontradas, which every
 * search empties first. Both lists sort themselves on demand for binary search, so an index holds
 * only until the next sort or change.
 */
#include "dfe/states/ibge.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>
#include <unistd.h>

#include "platform/base/text.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"

namespace quinvo::dfe {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

std::string Trim(std::string_view s) { return text::Trim(s); }

std::string Upper(std::string_view s) { return text::UpperAscii(s); }

// Every %s or %d is replaced by the same arg, already turned into text; no other printf form is
// interpreted.
std::string Format(const char* fmt, const std::string& arg) {
  std::string out;
  for (const char* p = fmt; *p; ++p) {
    if (p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
      out += arg;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// Empty fields are kept, so n separators always give n + 1 fields and an empty input gives one
// empty field. The SetAsString methods rely on this when they check the field count.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t pos = s.find(sep, start);
    if (pos == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, pos - start));
    start = pos + 1;
  }
}

// The whole trimmed text must be a number: empty text, trailing characters and values outside 32
// bits all throw.
int32_t ParseInt(const std::string& s) {
  int32_t v = 0;
  const std::string t = Trim(s);
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) throw std::invalid_argument(s);
  return v;
}

// Takes a comma or a point as the decimal mark, so "12,5" and "12.5" are equal. Thousands
// separators are not understood: "1.234,5" becomes "1.234.5" and throws.
double ParseDouble(std::string s) {
  std::replace(s.begin(), s.end(), ',', '.');
  s = Trim(s);
  if (s.empty()) throw std::invalid_argument(s);
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) throw std::invalid_argument(s);
  return v;
}

// snprintf writes the decimal mark of the C locale in force; ParseDouble accepts either a comma or
// a point, so the text can be read back.
std::string FormatArea(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// A code of the answer; a number no code can be (outside 32 bits) reads as
// a text that is no number does: 0.
// A whole number of a figure; 0 for one no int32_t holds (or not a number).
int32_t Int32DeDouble(double d) { return d > -2147483649.0 && d < 2147483648.0 ? static_cast<int32_t>(d) : 0; }

// The unsigned case must come first: is_number_integer is also true for unsigned values, and
// reading a very large one as int64_t would wrap before the range check.
int32_t JInt(const Json& j) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<uint64_t>();
    return std::in_range<int32_t>(v) ? static_cast<int32_t>(v) : 0;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    return std::in_range<int32_t>(v) ? static_cast<int32_t>(v) : 0;
  }
  if (j.is_number()) return Int32DeDouble(j.get<double>());
  if (j.is_string()) {
    try {
      return ParseInt(j.get<std::string>());
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

std::string JStr(const Json& j) {
  if (j.is_string()) return j.get<std::string>();
  if (j.is_number()) return j.dump();
  return {};
}

// A missing member, or a j that is not an object, gives a shared null value, so calls can be
// nested without checks between them. The result refers into j, which must outlive it.
const Json& Member(const Json& j, const char* name) {
  static const Json kNull;
  if (!j.is_object()) return kNull;
  auto it = j.find(name);
  return it == j.end() ? kNull : *it;
}

double JDouble(const Json& j) {
  if (j.is_number()) return j.get<double>();
  if (j.is_string()) {
    try {
      return ParseDouble(j.get<std::string>());
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

Json ParseJson(const std::string& text) { return Json::parse(text); }

// An error creating the directory is ignored here, because the write that follows then fails and
// raises the exception.
void WriteFileAtomically(const fs::path& target, const std::string& content) {
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (!os::WriteFileAtomic(target, content))
    throw EFiscIBGEException("Não foi possível gravar o arquivo " + target.string());
}

// Latin-1 letters with accents and their plain forms, from U+00C0.
constexpr const char* kSemAcento =
    "AAAAAA*CEEEEIIII"  // C0-CF
    "DNOOOOO*OUUUUY**"  // D0-DF
    "aaaaaa*ceeeeiiii"  // E0-EF
    "dnooooo*ouuuuy*y";  // F0-FF

}  // namespace

// In UTF-8 the letters U+00C0 to U+00FF are 0xC3 plus a byte from 0x80 to 0xBF, and that byte less
// 0x80 indexes kSemAcento. "Ç" is C3 87, index 7, which gives 'C' and then 'c'. Where the table
// has '*', both bytes are copied unchanged; the final loop touches ASCII capitals only.
std::string FiscIBGESemAcentoMinusculo(std::string_view nome) {
  std::string out;
  for (size_t i = 0; i < nome.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(nome[i]);
    if ((c == 0xC3) && i + 1 < nome.size()) {
      unsigned char n = static_cast<unsigned char>(nome[i + 1]);
      if (n >= 0x80 && n <= 0xBF) {
        char plain = kSemAcento[n - 0x80];
        if (plain != '*') {
          out += plain;
          ++i;
          continue;
        }
      }
    }
    out += static_cast<char>(c);
  }
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return out;
}

// ---- TFiscIBGEUF / TFiscIBGECidade ----

std::string TFiscIBGEUF::AsString() const {
  return std::to_string(fCodUF) + "|" + fUF + "|" + fNome + "|" + fCodRegiao + "|" + fRegiao + "|" +
         FormatArea(fArea) + "|" + std::to_string(fPopulacao);
}

// Fields are parsed into a temporary, so a bad line throws and leaves this object as it was. The
// cities-loaded flag is not part of the line, so the current one is carried over.
void TFiscIBGEUF::SetAsString(std::string_view line) {
  const auto f = Split(line, '|');
  if (f.size() != 7) throw EFiscIBGEException("Linha de UF inválida: " + std::string(line));
  TFiscIBGEUF uf;
  uf.fCodUF = ParseInt(f[0]);
  uf.fUF = f[1];
  uf.fNome = f[2];
  uf.fCodRegiao = f[3];
  uf.fRegiao = f[4];
  uf.fArea = ParseDouble(f[5]);
  uf.fPopulacao = ParseInt(f[6]);
  uf.fCidadesCarregadas = fCidadesCarregadas;
  *this = uf;
}

// Copies the data fields but not fMunicipioIdx, the key that name searches compare.
void TFiscIBGECidade::Assign(const TFiscIBGECidade& CidadeOrigem) {
  fCodMunicipio = CidadeOrigem.fCodMunicipio;
  fMunicipio = CidadeOrigem.fMunicipio;
  fCodUF = CidadeOrigem.fCodUF;
  fUF = CidadeOrigem.fUF;
  fArea = CidadeOrigem.fArea;
  fPopulacao = CidadeOrigem.fPopulacao;
}

std::string TFiscIBGECidade::AsString() const {
  return std::to_string(fCodMunicipio) + "|" + fMunicipio + "|" + std::to_string(fCodUF) + "|" + fUF +
         "|" + FormatArea(fArea) + "|" + std::to_string(fPopulacao);
}

// Works like the state version, with six fields. The search key is not in the text and keeps its
// old value, so the caller must set it again for the new name.
void TFiscIBGECidade::SetAsString(std::string_view line) {
  const auto f = Split(line, '|');
  if (f.size() != 6) throw EFiscIBGEException("Linha de Cidade inválida: " + std::string(line));
  TFiscIBGECidade c;
  c.fCodMunicipio = ParseInt(f[0]);
  c.fMunicipio = f[1];
  c.fCodUF = ParseInt(f[2]);
  c.fUF = f[3];
  c.fArea = ParseDouble(f[4]);
  c.fPopulacao = ParseInt(f[5]);
  c.fMunicipioIdx = fMunicipioIdx;
  *this = c;
}

// ---- TFiscIBGEUFs ----

TFiscIBGEUF& TFiscIBGEUFs::GetObject(int index) const {
  if (index < 0 || index >= Count())
    throw quinvo::Exception("List index out of bounds (" + std::to_string(index) + ")");
  return *items_[static_cast<size_t>(index)];
}

void TFiscIBGEUFs::SetObject(int index, std::unique_ptr<TFiscIBGEUF> uf) {
  Objects(index);
  items_[static_cast<size_t>(index)] = std::move(uf);
  FSortOrder = 0;
}

// Adding marks the list as unsorted. New() hands out a blank object after that mark is set, so its
// code and name must be filled in before anything sorts the list; later changes to them are not
// noticed.
TFiscIBGEUF& TFiscIBGEUFs::Add(std::unique_ptr<TFiscIBGEUF> uf) {
  items_.push_back(std::move(uf));
  FSortOrder = 0;
  return *items_.back();
}

TFiscIBGEUF& TFiscIBGEUFs::New() { return Add(std::make_unique<TFiscIBGEUF>()); }

void TFiscIBGEUFs::Clear() {
  items_.clear();
  FSortOrder = 0;
}

// FSortOrder is 0 for no known order, 1 for code and 2 for name, and a matching value skips the
// sort. Sorting moves the pointers and not the objects, so references stay valid while indexes
// change.
void TFiscIBGEUFs::SortCodUF() {
  if (FSortOrder == 1) return;
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return a->CodUF() < b->CodUF(); });
  FSortOrder = 1;
}

void TFiscIBGEUFs::SortNome() {
  if (FSortOrder == 2) return;
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return a->Nome() < b->Nome(); });
  FSortOrder = 2;
}

// Sorts by code before the binary search, so calling it can invalidate indexes obtained earlier.
// Returns -1 when the code is absent.
int TFiscIBGEUFs::Find(int32_t ACodUF) {
  SortCodUF();
  auto it = std::lower_bound(items_.begin(), items_.end(), ACodUF,
                             [](const auto& a, int32_t code) { return a->CodUF() < code; });
  if (it == items_.end() || (*it)->CodUF() != ACodUF) return -1;
  return static_cast<int>(it - items_.begin());
}

// A linear scan that ignores ASCII case and leaves the order alone, which is why it can be const.
int TFiscIBGEUFs::Find(std::string_view AUF) const {
  const std::string uf = Upper(AUF);
  for (size_t i = 0; i < items_.size(); ++i)
    if (Upper(items_[i]->UF()) == uf) return static_cast<int>(i);
  return -1;
}

// Replaces the whole list, including the cities-loaded flags, which start afresh on the new
// objects; ObterUFs puts them back afterwards.
void TFiscIBGEUFs::AddFromJSonStr(const std::string& AJSonStr) {
  Clear();
  const Json j = ParseJson(AJSonStr);
  if (!j.is_array()) return;
  for (const auto& e : j) {
    auto& uf = New();
    uf.SetCodUF(JInt(Member(e, "id")));
    uf.SetUF(JStr(Member(e, "sigla")));
    uf.SetNome(JStr(Member(e, "nome")));
    const Json& regiao = Member(e, "regiao");
    uf.SetCodRegiao(JStr(Member(regiao, "sigla")));
    uf.SetRegiao(JStr(Member(regiao, "nome")));
  }
}

namespace {

// Calls fn(indicator, localidade, value) for every item of a figures answer;
// the value is the last member of the item's period object.
template <class Fn>
void PercorrerEstatisticas(const std::string& text, Fn fn) {
  const Json j = ParseJson(text);
  if (!j.is_array()) return;
  for (const auto& ind : j) {
    const int32_t id = JInt(Member(ind, "id"));
    const Json& res = Member(ind, "res");
    if (!res.is_array()) continue;
    for (const auto& item : res) {
      const int32_t loc = JInt(Member(item, "localidade"));
      const Json& periodos = Member(item, "res");
      double valor = 0;
      // Json is the ordered variant, so back() is the last period as written in the answer. For
      // {"2010": "5", "2021": "7"} the value is 7. An item without periods yields 0.
      if (periodos.is_object() && !periodos.empty()) valor = JDouble(periodos.back());
      fn(id, loc, valor);
    }
  }
}

}  // namespace

// Indicator 48980 fills the area and 48985 the population of the state whose code equals the
// locality. Unknown states and other indicators are ignored.
void TFiscIBGEUFs::ParseJSonStat(const std::string& AJSonStr) {
  PercorrerEstatisticas(AJSonStr, [&](int32_t id, int32_t loc, double valor) {
    const int i = Find(loc);
    if (i < 0) return;
    if (id == 48980) Objects(i).SetArea(valor);
    if (id == 48985) Objects(i).SetPopulacao(Int32DeDouble(valor));
  });
}

// ---- TFiscIBGECidades ----

TFiscIBGECidade& TFiscIBGECidades::GetObject(int index) const {
  if (index < 0 || index >= Count())
    throw quinvo::Exception("List index out of bounds (" + std::to_string(index) + ")");
  return *items_[static_cast<size_t>(index)];
}

void TFiscIBGECidades::SetObject(int index, std::unique_ptr<TFiscIBGECidade> cidade) {
  Objects(index);
  items_[static_cast<size_t>(index)] = std::move(cidade);
  FSortOrder = 0;
}

TFiscIBGECidade& TFiscIBGECidades::Add(std::unique_ptr<TFiscIBGECidade> cidade) {
  items_.push_back(std::move(cidade));
  FSortOrder = 0;
  return *items_.back();
}

TFiscIBGECidade& TFiscIBGECidades::New() { return Add(std::make_unique<TFiscIBGECidade>()); }

TFiscIBGECidade& TFiscIBGECidades::Copy(const TFiscIBGECidade& Obj) {
  auto& c = New();
  c.Assign(Obj);
  return c;
}

void TFiscIBGECidades::Clear() {
  items_.clear();
  FSortOrder = 0;
}

void TFiscIBGECidades::SortByCodMunicipio() {
  if (FSortOrder == 1) return;
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return a->CodMunicipio() < b->CodMunicipio(); });
  FSortOrder = 1;
}

void TFiscIBGECidades::SortByMunicipio() {
  if (FSortOrder == 2) return;
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return a->MunicipioIdx() < b->MunicipioIdx(); });
  FSortOrder = 2;
}

// New keys make an order by name meaningless, so the list must be marked unsorted or the next name
// search would run on stale order.
void TFiscIBGECidades::RefazerChaves() {
  for (auto& c : items_) c->SetMunicipioIdx(FIBGE != nullptr ? FIBGE->ChaveDe(c->Municipio()) : c->Municipio());
  FSortOrder = 0;
}

// With Exact false the result is the position of the first key not below the one asked for, which
// may equal Count(); callers must check it before using it. With Exact true a miss gives -1.
int TFiscIBGECidades::Find(std::string_view AMunicipioIdx, bool Exact) {
  SortByMunicipio();
  auto it = std::lower_bound(
      items_.begin(), items_.end(), AMunicipioIdx,
      [](const auto& a, std::string_view key) { return std::string_view(a->MunicipioIdx()) < key; });
  const int idx = static_cast<int>(it - items_.begin());
  if (!Exact) return idx;
  return (it != items_.end() && (*it)->MunicipioIdx() == AMunicipioIdx) ? idx : -1;
}

// Follows the same contract as the search by name, but sorts by code, so alternating the two kinds
// of search sorts the list again each time.
int TFiscIBGECidades::Find(int32_t ACodMunicipio, bool Exact) {
  SortByCodMunicipio();
  auto it = std::lower_bound(items_.begin(), items_.end(), ACodMunicipio,
                             [](const auto& a, int32_t code) { return a->CodMunicipio() < code; });
  const int idx = static_cast<int>(it - items_.begin());
  if (!Exact) return idx;
  return (it != items_.end() && (*it)->CodMunicipio() == ACodMunicipio) ? idx : -1;
}

// Appends without clearing or checking for duplicates. Callers avoid repeats: the all-states load
// clears the list first, and the single-state load runs only for a state not yet marked as loaded.
void TFiscIBGECidades::AddFromJSonStr(const std::string& AJSonStr) {
  const Json j = ParseJson(AJSonStr);
  if (!j.is_array()) return;
  for (const auto& e : j) {
    auto& c = New();
    c.SetCodMunicipio(JInt(Member(e, "id")));
    c.SetMunicipio(JStr(Member(e, "nome")));
    // The state is reached through the microregion first; when that path gives no state id, the
    // one through the immediate region is used. Member returns null for any missing step, so
    // neither path needs checks.
    const Json* uf = &Member(Member(Member(e, "microrregiao"), "mesorregiao"), "UF");
    if (JInt(Member(*uf, "id")) == 0)
      uf = &Member(Member(Member(e, "regiao-imediata"), "regiao-intermediaria"), "UF");
    c.SetCodUF(JInt(Member(*uf, "id")));
    c.SetUF(JStr(Member(*uf, "sigla")));
    c.SetMunicipioIdx(FIBGE != nullptr ? FIBGE->ChaveDe(c.Municipio()) : c.Municipio());
  }
}

void TFiscIBGECidades::ParseJSonStat(const std::string& AJSonStr) {
  PercorrerEstatisticas(AJSonStr, [&](int32_t id, int32_t loc, double valor) {
    // The locality is the municipality's code without its check digit: one
    // of more than six digits names none.
    if (loc < 0 || loc > 999999) return;
    // The search looks for the first code not below loc * 10, and the next line confirms that it
    // differs only in the check digit. For 355030 it looks for 3550300, finds 3550308, and 3550308
    // / 10 is 355030 again. The range check above also keeps the product within 32 bits.
    const int i = Find(loc * 10, false);
    if (i >= Count() || Objects(i).CodMunicipio() / 10 != loc) return;
    if (id == 29167) Objects(i).SetArea(valor);
    if (id == 29171) Objects(i).SetPopulacao(Int32DeDouble(valor));
  });
}

// ---- TFiscIBGE ----

TFiscIBGE::TFiscIBGE(quinvo::TComponent* AOwner)
    : quinvo::TComponent(AOwner),
      fListaCidades(std::make_unique<TFiscIBGECidades>(this)),
      fCidadesEncontradas(std::make_unique<TFiscIBGECidades>(this)),
      fListaUFs(std::make_unique<TFiscIBGEUFs>(this)) {}

TFiscIBGE::~TFiscIBGE() = default;

void TFiscIBGE::SetIgnorarCaixaEAcentos(bool value) {
  if (value == fIgnorarCaixaEAcentos) return;
  fIgnorarCaixaEAcentos = value;
  // Makes the next ObterUFs read the cache again, which rebuilds the keys under the new rule.
  fCacheLido = false;
  // Lists kept without a cache file get their keys now.
  fListaCidades->RefazerChaves();
}

// Stored names and searched names must both pass through here, or they would not compare equal.
// With the option on, "São Paulo" becomes "sao paulo".
std::string TFiscIBGE::ChaveDe(std::string_view nome) const {
  return fIgnorarCaixaEAcentos ? FiscIBGESemAcentoMinusculo(nome) : std::string(nome);
}

// The default fetcher is created on the first request if none has been set. Any status outside 200
// to 299 throws, so callers only handle successful answers.
TFiscIBGEResposta TFiscIBGE::Get(const std::string& url, const std::vector<std::string>& headers) {
  if (!fetch_) fetch_ = FiscIBGEFetchPadrao(*this);
  TFiscIBGEResposta r = fetch_(url, headers);
  if (r.status < 200 || r.status > 299)
    throw EFiscIBGEHTTPError("HTTP Error: " + std::to_string(r.status) + " - " + url, r.status);
  return r;
}

TFiscIBGEResposta TFiscIBGE::GetCompactado(const std::string& url) {
  return Get(url, {"Accept-Encoding: deflate, gzip"});
}

void TFiscIBGE::Buscou() {
  if (fOnBuscaEfetuada) fOnBuscaEfetuada(this);
}

// Stores the resolved path back in fCacheArquivo. A bare file name is placed beside the
// executable, one with a backslash goes through paths::Resolve, and one with only forward slashes
// is kept. An empty name means no cache file.
std::string TFiscIBGE::NomeCache() {
  if (fCacheArquivo.empty()) return {};
  if (fCacheArquivo.find('\\') != std::string::npos) {
    fCacheArquivo = paths::Resolve(fCacheArquivo).string();
  } else if (fCacheArquivo.find('/') == std::string::npos) {
    fCacheArquivo = (paths::ExeDir() / fCacheArquivo).string();
  }
  return fCacheArquivo;
}

void TFiscIBGE::ObterUFs() {
  if (!fCacheLido) CarregarCache();
  // Brazil has 27 states, counting the Federal District, so a full list needs no request.
  if (fListaUFs->Count() >= 27) return;
  // Loading the answer replaces the list, so the codes that came from the cache are noted first
  // and marked as loaded again afterwards. If the cache held only state 35, the new list has every
  // state in the answer but only 35 counts as loaded, and the others are fetched when needed.
  std::vector<int32_t> presentes;
  for (int i = 0; i < fListaUFs->Count(); ++i) presentes.push_back(fListaUFs->Objects(i).CodUF());
  const auto r = GetCompactado(Host + "/api/v1/localidades/estados/");
  fListaUFs->AddFromJSonStr(LerRespostaTexto(r));
  for (int i = 0; i < fListaUFs->Count(); ++i) {
    auto& uf = fListaUFs->Objects(i);
    uf.SetCidadesCarregadas(std::find(presentes.begin(), presentes.end(), uf.CodUF()) != presentes.end());
  }
}

int32_t TFiscIBGE::UFToCodUF(std::string_view AUF) {
  if (fListaUFs->Count() == 0) ObterUFs();
  const int i = fListaUFs->Find(Upper(AUF));
  return i < 0 ? -1 : fListaUFs->Objects(i).CodUF();
}

// One state without its cities is enough to fetch the whole country. The list is replaced and not
// merged, so the cities already held do not appear twice, but area and population read before are
// dropped with them.
void TFiscIBGE::ObterCidades() {
  ObterUFs();
  bool faltando = false;
  for (int i = 0; i < fListaUFs->Count(); ++i)
    if (!fListaUFs->Objects(i).CidadesCarregadas()) faltando = true;
  if (!faltando) return;
  fListaCidades->Clear();
  const auto r = Get(Host + "/api/v1/localidades/municipios", {});
  fListaCidades->AddFromJSonStr(LerRespostaTexto(r));
  for (int i = 0; i < fListaUFs->Count(); ++i) fListaUFs->Objects(i).SetCidadesCarregadas(true);
  SalvarCache();
}

// ObterUFs must come first: it may read the cache, which can already hold this state's cities and
// save the request. An unknown code throws before anything is fetched.
void TFiscIBGE::ObterCidades(int32_t ACodUF) {
  ObterUFs();
  const int i = fListaUFs->Find(ACodUF);
  if (i < 0) throw EFiscIBGEException(Format("Código da UF: %d inválido", std::to_string(ACodUF)));
  if (fListaUFs->Objects(i).CidadesCarregadas()) return;
  char id[16];
  std::snprintf(id, sizeof id, "%02d", ACodUF);
  const auto r = Get(Host + "/api/v1/localidades/estados/" + id + "/municipios", {});
  fListaCidades->AddFromJSonStr(LerRespostaTexto(r));
  fListaUFs->Objects(fListaUFs->Find(ACodUF)).SetCidadesCarregadas(true);
  SalvarCache();
}

void TFiscIBGE::ObterCidades(std::string_view AUF) {
  if (fListaUFs->Count() == 0) ObterUFs();
  const int32_t cod = UFToCodUF(AUF);
  if (cod <= 0) throw EFiscIBGEException(Format("UF: %s inválida", std::string(AUF)));
  ObterCidades(cod);
}

int TFiscIBGE::BuscarPorCodigo(int32_t ACodMun) {
  fCidadesEncontradas->Clear();
  if (ACodMun == 0) throw EFiscIBGEException("Código do Município deve ser informado");
  // The state is named by the first two digits of the code as written.
  const std::string digitos = std::to_string(ACodMun);
  // For 3550308 this loads the cities of state 35. An unknown prefix makes ObterCidades throw, so
  // a return of 0 means that the state exists but the city does not.
  ObterCidades(static_cast<int32_t>(std::stol(digitos.substr(0, 2))));
  const int i = fListaCidades->Find(ACodMun, true);
  if (i >= 0) fCidadesEncontradas->Copy(fListaCidades->Objects(i));
  Buscou();
  return fCidadesEncontradas->Count();
}

int TFiscIBGE::BuscarPorcUF(int32_t AcUF) {
  fCidadesEncontradas->Clear();
  ObterCidades(AcUF);
  // City codes start with the state's two digits followed by five more, so in code order a state's
  // cities are contiguous. For state 35 the scan starts at the first code from 3500000 on and ends
  // at the first city of another state.
  for (int i = fListaCidades->Find(AcUF * 100000, false);
       i < fListaCidades->Count() && fListaCidades->Objects(i).CodUF() == AcUF; ++i)
    fCidadesEncontradas->Copy(fListaCidades->Objects(i));
  Buscou();
  return fCidadesEncontradas->Count();
}

// An unknown abbreviation becomes -1, which ObterCidades then rejects with an exception.
int TFiscIBGE::BuscarPorUF(std::string_view AUF) { return BuscarPorcUF(UFToCodUF(Trim(AUF))); }

int TFiscIBGE::BuscarPorNome(std::string_view ACidade, std::string_view AUF, bool Exata) {
  fCidadesEncontradas->Clear();
  if (Trim(ACidade).empty()) throw EFiscIBGEException("Nome do Município deve ser informado");

  int32_t codUF = 0;
  const std::string uf = Trim(AUF);
  if (!uf.empty()) {
    codUF = UFToCodUF(uf);
    if (codUF == -1) throw EFiscIBGEException(Format("UF %s não encontrada", uf));
    ObterCidades(codUF);
  } else {
    ObterCidades();
  }

  const std::string chave = ChaveDe(ACidade);
  // In key order all names sharing a prefix are adjacent, so the scan starts at the first
  // candidate and stops at the first key that does not match. An exact search with no match starts
  // at -1 and skips the loop.
  for (int i = fListaCidades->Find(chave, Exata); i >= 0 && i < fListaCidades->Count(); ++i) {
    const auto& c = fListaCidades->Objects(i);
    const bool confere = Exata ? c.MunicipioIdx() == chave : c.MunicipioIdx().rfind(chave, 0) == 0;
    if (!confere) break;
    // Cities of the same name exist in several states, so one in the wrong state is passed over
    // and does not end the scan. An exact search takes the first that fits.
    if (codUF != 0 && c.CodUF() != codUF) continue;
    fCidadesEncontradas->Copy(c);
    if (Exata) break;
  }
  Buscou();
  return fCidadesEncontradas->Count();
}

// Asks about the states already in the list and does not load them itself. The codes are sent as
// "11|12|", each followed by a separator.
void TFiscIBGE::ObterEstatisticasUF() {
  std::string ids;
  char id[16];
  for (int i = 0; i < fListaUFs->Count(); ++i) {
    std::snprintf(id, sizeof id, "%02d", fListaUFs->Objects(i).CodUF());
    ids += std::string(id) + "|";
  }
  const auto r = GetCompactado(Host + "/api/v1/pesquisas/indicadores/48980|48985/resultados/" + ids);
  fListaUFs->ParseJSonStat(LerRespostaTexto(r));
}

void TFiscIBGE::ObterEstatisticasCidade(int32_t ACodMunicipio) {
  ObterEstatisticasCidades(std::to_string(ACodMunicipio));
}

// ListaMunicipios holds city codes separated by '|'. Figures are stored only for cities already in
// the list, and SalvarCache then throws if the states or cities are empty.
void TFiscIBGE::ObterEstatisticasCidades(const std::string& ListaMunicipios) {
  const auto r = GetCompactado(Host + "/api/v1/pesquisas/indicadores/29167|29171/resultados/" +
                               ListaMunicipios);
  fListaCidades->ParseJSonStat(LerRespostaTexto(r));
  SalvarCache();
}

void TFiscIBGE::ObterEstatisticasCidadesUF(int32_t ACodUF) {
  ObterCidades(ACodUF);
  const std::string salvo = NomeCache();
  // With the file name cleared, SalvarCache writes no file after each batch; the name is restored
  // on both exits and the file is written once at the end. A fOnGravarCache handler is still
  // called for every batch. The cities must be loaded before this, since that step may need the
  // cache file.
  fCacheArquivo.clear();
  try {
    // All batches are built before the first request, because storing the answers can sort the
    // city list and would disturb a loop running over its indexes. With 25 codes to a batch, 60
    // cities give 25, 25 and 10.
    std::vector<std::string> lotes;
    std::string lote;
    int n = 0;
    for (int i = 0; i < fListaCidades->Count(); ++i) {
      const auto& c = fListaCidades->Objects(i);
      if (c.CodUF() != ACodUF) continue;
      lote += std::to_string(c.CodMunicipio()) + "|";
      if (++n == 25) {
        lotes.push_back(lote);
        lote.clear();
        n = 0;
      }
    }
    if (!lote.empty()) lotes.push_back(lote);
    for (const auto& l : lotes) ObterEstatisticasCidades(l);
  } catch (...) {
    fCacheArquivo = salvo;
    throw;
  }
  fCacheArquivo = salvo;
  SalvarCache();
}

void TFiscIBGE::ObterEstatisticasCidadesUF(std::string_view AUF) {
  const int32_t cod = UFToCodUF(AUF);
  if (cod > 0) ObterEstatisticasCidadesUF(cod);
}

// Sorting by code groups the cities by state, and each state's line is written once, ahead of its
// cities. States without cities in the list are left out, and CarregarLinhas depends on that when
// it marks every state it reads as loaded.
void TFiscIBGE::SalvarCidades(quinvo::TStrings& AStringList) {
  AStringList.Clear();
  fListaCidades->SortByCodMunicipio();
  int32_t ultimaUF = -1;
  for (int i = 0; i < fListaCidades->Count(); ++i) {
    const auto& c = fListaCidades->Objects(i);
    if (c.CodUF() != ultimaUF) {
      ultimaUF = c.CodUF();
      const int u = fListaUFs->Find(c.CodUF());
      if (u >= 0) AStringList.Add(fListaUFs->Objects(u).AsString());
    }
    AStringList.Add(c.AsString());
  }
}

void TFiscIBGE::SalvarCidades(std::ostream& AStream) {
  quinvo::TStrings linhas;
  SalvarCidades(linhas);
  AStream << linhas.Text();
}

void TFiscIBGE::SalvarCidades(const std::string& AFile, bool Overwrite) {
  if (Trim(AFile).empty()) throw EFiscIBGEException("Nome do Arquivo não informado");
  const fs::path destino = AFile.find('\\') != std::string::npos ? paths::Resolve(AFile) : fs::path(AFile);
  // An existing target is refused before the lines are built, unless Overwrite is given.
  if (fs::exists(destino) && !Overwrite)
    throw EFiscIBGEException(Format("Arquivo %s já existente", AFile));
  quinvo::TStrings linhas;
  SalvarCidades(linhas);
  WriteFileAtomically(destino, linhas.Text());
}

void TFiscIBGE::CarregarLinhas(const quinvo::TStrings& linhas) {
  fListaUFs->Clear();
  fListaCidades->Clear();
  for (const auto& linha : linhas) {
    if (Trim(linha).empty()) continue;
    try {
      // The position of the first '|' tells the two kinds of line apart: "35|SP|" has it at 2 and
      // is a state, while "3550308|" has it at 7 and is a city.
      if (linha.find('|') == 2) {
        auto uf = std::make_unique<TFiscIBGEUF>();
        uf->SetAsString(linha);
        uf->SetCidadesCarregadas(true);
        fListaUFs->Add(std::move(uf));
      } else {
        auto c = std::make_unique<TFiscIBGECidade>();
        c->SetAsString(linha);
        // The key is not stored in the text, so it is derived here under the current case and
        // accent option.
        c->SetMunicipioIdx(ChaveDe(c->Municipio()));
        fListaCidades->Add(std::move(c));
      }
    } catch (...) {
      // a line that does not parse is dropped
    }
  }
}

void TFiscIBGE::CarregarCache() {
  // Set before anything else, so a cache that is missing, empty or expired is not tried again on
  // every call.
  fCacheLido = true;
  const std::string nome = NomeCache();
  if (nome.empty() && !fOnLerCache) return;

  quinvo::TStrings linhas;
  bool tratado = false;
  if (fOnLerCache) fOnLerCache(linhas, tratado);
  // A handler that sets tratado supplies the lines itself and the file is not read. Otherwise an
  // existing file replaces whatever the handler put in linhas.
  if (!tratado) {
    std::error_code ec;
    if (!nome.empty() && fs::exists(nome, ec)) {
      if (fCacheDiasValidade > 0) {
        const auto idade = fs::file_time_type::clock::now() - fs::last_write_time(nome, ec);
        // The division drops part days: with a validity of 7, a file aged 7 days and 23 hours is
        // kept, and one aged 8 days is removed. If the file time cannot be read, the age is
        // ignored and the file is used.
        const auto dias = std::chrono::duration_cast<std::chrono::hours>(idade).count() / 24;
        if (!ec && dias > fCacheDiasValidade) {
          fs::remove(nome, ec);
          return;
        }
      }
      std::ifstream in(nome, std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      linhas.SetText(ss.str());
    }
  }
  if (linhas.Count() > 0) CarregarLinhas(linhas);
}

void TFiscIBGE::SalvarCache() {
  const std::string nome = NomeCache();
  if (nome.empty() && !fOnGravarCache) return;
  // Empty lists throw, so a cache that exists is never overwritten with nothing. This applies only
  // when there is a cache file or a handler to save to.
  if (fListaUFs->Count() == 0) throw EFiscIBGEException("Tabelas de UF não está na memória");
  if (fListaCidades->Count() == 0) throw EFiscIBGEException("Tabelas de Cidades não está na memória");
  quinvo::TStrings linhas;
  SalvarCidades(linhas);
  bool tratado = false;
  if (fOnGravarCache) fOnGravarCache(linhas, tratado);
  // The handler runs first and can take over the saving by setting tratado; the file is written
  // only when it does not.
  if (!tratado && !nome.empty()) WriteFileAtomically(nome, linhas.Text());
}

}  // namespace quinvo::dfe
